/*
 * Translates codes through short fixed tables and string comparisons, and converts run times and
 * times of day between milliseconds and text. The functions keep no state and do not depend on one
 * another, so they can be called in any order. Codes are compared exactly, letter case included,
 * and a null code is taken as empty. A code outside a table gets a fallback that differs by
 * function: the code itself, an empty text, or a status such as DNS or DNQ.
 */
#include "exchange/FisCodes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
bool Is(const char* a, const char* b) { return std::strcmp(a ? a : "", b) == 0; }
bool Begins(const char* a, const char* prefix) {
  return std::strncmp(a ? a : "", prefix, std::strlen(prefix)) == 0;
}
}  // namespace

CString GetFisSector(const char* activite, const char* grille) {
  static const struct {
    const char* activite;
    const char* sector;
  } kSectors[] = {{"FOND", "CC"}, {"BIATH", "BH"}, {"SAUT", "JP"}, {"CN", "NK"}, {"SB", "SB"},
                  {"FS", "FS"},   {"TM", "TM"},    {"SS", "SS"}};
  // ALP is taken out of the table because its sector also depends on the category grid.
  if (Is(activite, "ALP")) return Is(grille, "FIS-MAST") ? "MA" : "AL";
  for (const auto& s : kSectors)
    if (Is(activite, s.activite)) return s.sector;
  return activite ? activite : "";
}

CString GetActiviteFromFisSector(const char* sector) {
  static const struct {
    const char* sector;
    const char* activite;
  } kActivites[] = {{"AL", "ALP"}, {"MA", "ALP"}, {"CC", "FOND"}, {"BH", "BIATH"}, {"JP", "SAUT"},
                    {"NK", "CN"},  {"SB", "SB"},  {"FS", "FS"},   {"TM", "TM"}};
  for (const auto& a : kActivites)
    if (Is(sector, a.sector)) return a.activite;
  return "";
}

CString GetFisDiscipline(const char* discipline, const char* activite) {
  // Must come before the next line, which passes the discipline of any activity but FOND through
  // unchanged.
  if (Is(activite, "FS") && Is(discipline, "BO")) return "MO";
  if (!Is(activite, "FOND")) return discipline ? discipline : "";
  if (Begins(discipline, "KO")) return "SP";
  if (Begins(discipline, "TEA")) return "Tsp";
  if (Begins(discipline, "RELAIS")) return "TE";
  if (Begins(discipline, "MASS") || Begins(discipline, "FP")) return "Mar";
  return "DI";
}

CString GetFisSex(const char* sexe) {
  if (Is(sexe, "M")) return "M";
  if (Is(sexe, "F")) return "L";
  if (Is(sexe, "T")) return "A";
  return "";
}

CString GetSexeFromFisSex(const char* sex) {
  if (Is(sex, "M")) return "M";
  if (Is(sex, "L")) return "F";
  if (Is(sex, "T")) return "T";
  return "";
}

CString GetFisStatus(int status) {
  // A run time in milliseconds is a positive status too, so 99870 gives QLF.
  if (status >= 1) return "QLF";
  switch (status) {
    case 0:
    case -600: return "DNS";
    case -500: return "DNF";
    case -800: return "DSQ";
    case -650: return "NPS";
    case -651: return "NPS1";
    case -652: return "NPS2";
    default: return "DNQ";
  }
}

int GetChronoFromFisStatus(const char* text) {
  static const struct {
    const char* text;
    int status;
  } kStatuses[] = {{"QLF", 1},     {"DNS", -600},   {"DNF", -500}, {"DSQ", -800},
                   {"NPS1", -651}, {"NPS2", -652},  {"NPS", -650}};
  for (const auto& s : kStatuses)
    if (Is(text, s.text)) return s.status;
  return -600;
}

CString GetFisListNumber(const char* liste) {
  if (!liste || !*liste) return "";
  // The leading integer, as strtol reads it (blanks, a sign, digits), held to the int range.
  long value = std::strtol(liste, nullptr, 10);
  // "12345" gives "123"; text without a leading number reads as 0 and so comes back as written.
  if (value < 100) return liste;
  CString text;
  text.Format("%ld", value / 100);
  return text;
}

CString GetCodexDigits(const char* text) {
  CString digits;
  for (const char* p = text ? text : ""; *p && *p != '.'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
  return digits;
}

CString FormatFisTime(int32_t value, int decimals) {
  if (value <= 0) return CString();
  // 99870 splits into 0 hours, 1 minute and 39 seconds; with two decimals the 870 left over gives
  // 87, hence "1:39.87".
  const int hours = value / 3600000, minutes = value % 3600000 / 60000, seconds = value % 60000 / 1000;
  // Digits put by hand: a results file formats every time of every competitor.
  char text[32];
  int length = 0;
  auto put = [&](int number, int width) {
    char digits[12];
    int count = 0;
    // The digits come out last first, so they are padded and then copied backwards; the do-while
    // lets 0 still give one digit.
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count < width) digits[count++] = '0';
    while (count > 0) text[length++] = digits[--count];
  };
  if (hours > 0) {
    put(hours, 1);
    text[length++] = ':';
    put(minutes, 2);
    text[length++] = ':';
    put(seconds, 2);
  } else if (minutes > 0) {
    put(minutes, 1);
    text[length++] = ':';
    put(seconds, 2);
  } else {
    put(seconds, 1);
  }
  if (decimals > 0) {
    static const int kUnits[] = {1, 100, 10, 1};
    text[length++] = '.';
    // The width keeps leading zeros: 45067 with two decimals gives "45.06".
    put(value % 1000 / kUnits[decimals], decimals);
  }
  return CString(text, length);
}

CString FormatFisStartTime(int32_t value) {
  if (value <= 0) return CString();
  CString text;
  text.Format("%02d:%02d", value / 3600000, value % 3600000 / 60000);
  return text;
}

int32_t ParseFisStartTime(const char* text) {
  const CString s(text ? text : "");
  const int colon = s.Find(':');
  // One or two digits of hours and exactly two of minutes, so "9:5" and "09:00:00" give -1.
  if (colon < 1 || colon > 2 || s.GetLength() != colon + 3) return -1;
  for (int i = 0; i < s.GetLength(); ++i)
    if (i != colon && !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
  const int hours = std::atoi(s.Left(colon)), minutes = std::atoi(s.Mid(colon + 1));
  if (hours > 23 || minutes > 59) return -1;
  return hours * 3600000 + minutes * 60000;
}
