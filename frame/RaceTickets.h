// The number of a computerised race ticket: nine digits beginning with 61.
// A booklet's start number and a ticket holder's code ("TIC" and the ticket's
// number) are both checked by it, so a ticket of a booklet can be entered.
#pragma once

#include "platform/CString.h"

enum class TicketNumberFault {
  None,
  Length,  // not nine digits
  Prefix,  // nine digits not beginning with 61
};

TicketNumberFault CheckTicketNumberDigits(const CString& number);
