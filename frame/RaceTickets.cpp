/*
 * Tests length, then digits, then the leading 61, so 12a456789 gives Length and 123456789 gives
 * Prefix.
 */
#include "frame/RaceTickets.h"

TicketNumberFault CheckTicketNumberDigits(const CString& number) {
  if (number.GetLength() != 9) return TicketNumberFault::Length;
  for (int i = 0; i < number.GetLength(); ++i)
    if (number[i] < '0' || number[i] > '9') return TicketNumberFault::Length;
  return number.Left(2) == "61" ? TicketNumberFault::None : TicketNumberFault::Prefix;
}
