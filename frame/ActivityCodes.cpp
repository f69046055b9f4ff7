/*
 * Sorts activity, discipline and entity codes into classes and derives other codes from them by
 * fixed chains of string tests; only MakeCodeHorodate reads anything else, the clock. In a chain
 * the first match wins, so the order of overlapping tests matters. GetTypeClassement names a kind
 * of ranking, which FillCodesPointsClassement spells out as points lists, while
 * GetCodePointsDiscipline picks the single list of one discipline.
 */
#include "frame/ActivityCodes.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sql/SqlDate.h"

namespace {

// A null text counts as an empty one, so the callers can pass codes that were never set.
bool Is(const char* text, const char* code) { return std::strcmp(text ? text : "", code) == 0; }

bool IsOneOf(const char* text, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (Is(text, c)) return true;
  return false;
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text ? text : "", prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool IsActiviteNordique(const char* activite) {
  return IsOneOf(activite, {"FOND", "BIATH", "SAUT", "ROL", "CN"});
}

// etendu widens the answer by one case only, PGS of SB.
bool IsDisciplineParallele(const char* activite, const char* discipline, bool etendu) {
  if (Is(activite, "KLE") && Is(discipline, "NSXP")) return true;
  if (Is(activite, "FS") && Is(discipline, "SX")) return true;
  if (Is(activite, "SB") && Is(discipline, "SBX")) return true;
  if (etendu && Is(activite, "SB") && Is(discipline, "PGS")) return true;
  return IsActiviteNordique(activite) && Is(discipline, "KO");
}

bool IsDisciplineQualification(const char* activite, const char* discipline) {
  if (Is(activite, "KLE") && IsOneOf(discipline, {"SX", "NSX", "SXF"})) return true;
  if (Is(activite, "FS") && Is(discipline, "SXQUALIF")) return true;
  if (Is(activite, "SB") && IsOneOf(discipline, {"SBX-QLF", "PGS-QLF", "PSL-QLF"})) return true;
  return IsActiviteNordique(activite) && IsOneOf(discipline, {"KO-QLF", "SPR-QLF"});
}

// The discipline comes first here, unlike in the two functions above. Both are plain texts, so a
// swapped call still compiles and simply answers wrongly.
bool IsDisciplineSlalomParallele(const char* discipline, const char* activite) {
  if (Is(discipline, "P")) return IsOneOf(activite, {"KLE", "ALP"});
  return Is(activite, "SB") && IsOneOf(discipline, {"PGS", "PSL"});
}

bool IsDisciplineHalfPipe(const char* discipline, const char* activite) {
  if (Is(activite, "FS")) return IsOneOf(discipline, {"HP", "SLS"});
  if (Is(activite, "SB")) return IsOneOf(discipline, {"HP", "BA", "SBS"});
  return false;
}

bool IsNiveauTestKle(const char* niveau) {
  return IsOneOf(niveau, {"TARVIK", "MIRALD", "ZENDRA1", "ZENDRA2", "ZENDRA3", "ZDOR", "ZDBRONZE",
                          "ZENDRAOR", "SNOWBDA", "SNOWBD1", "SNOWBD2", "SNOWBD3"});
}

bool IsActiviteHorsAlpin(const char* activite) {
  return IsOneOf(activite, {"FOND", "FS", "TM", "ROL", "SB", "SS"});
}

CString GetDisciplineFinale(const char* activite, const char* disciplineQualif) {
  if (Is(activite, "KLE")) return "NSXP";
  if (Is(activite, "FS")) return "SX";
  if (Is(activite, "SB")) {
    if (Is(disciplineQualif, "PGS-QLF")) return "PGS";
    if (Is(disciplineQualif, "PSL-QLF")) return "PSL";
    return "SBX";
  }
  if (Is(activite, "ALP")) return "P";
  // Tested before the nordic activities: ROL is one of them and would otherwise always give KO.
  if (Is(activite, "ROL") && Is(disciplineQualif, "KO-2")) return "KO-2";
  if (IsActiviteNordique(activite)) return "KO";
  return CString();
}

CString GetTypeClassement(const char* entite, const char* activite, const char* grille) {
  const bool fis = Is(entite, "FIS");
  if (IsOneOf(activite, {"ALP", "KLE"})) {
    if (!fis) return "FAU";
    return Is(grille, "FIS-MAST") ? "IAMASU" : "IAU";
  }
  if (Is(activite, "FOND")) return fis ? "IFU" : "FDZ";
  if (IsOneOf(activite, {"BIATH", "SAUT", "CN"})) return "FDZ";
  if (Is(activite, "ROL")) return "FOU";
  if (Is(activite, "FS")) return fis ? "IRU" : "FRU";
  if (Is(activite, "SB")) return Is(entite, "VSN") ? "FNU" : "INU";
  if (Is(activite, "TM")) return Is(entite, "VSN") ? "FMU" : "IMU";
  if (Is(activite, "SS")) return "FAU";
  return CString();
}

// Starts from the entity and activity, then looks at the discipline where the lists are split by
// it. A null discipline is read as an empty text.
CString GetCodePointsDiscipline(const char* entite, const char* grille, const char* discipline,
                                const char* activite) {
  const bool fis = Is(entite, "FIS");
  const CString d = discipline ? discipline : "";
  if (Is(activite, "ALP")) {
    if (!fis) return "FAU";
    // The list code is built around the discipline: GS gives IAGS, or IAGSMAS with the FIS-MAST
    // grid.
    return "IA" + d + (Is(grille, "FIS-MAST") ? "MAS" : "");
  }
  if (Is(activite, "FOND")) {
    if (fis) return StartsWith(d, "KO") ? "IFSP" : "IFDI";
    return d == "FP" ? "FPU" : "FFU";
  }
  if (Is(activite, "BIATH")) return "FBU";
  if (Is(activite, "SAUT")) return "FTU";
  if (Is(activite, "ROL")) return "FOU";
  if (Is(activite, "TM")) return Is(entite, "VSN") ? CString("FMU") : "IM" + d;
  if (Is(activite, "FS")) {
    // The prefix tells the entity, but two endings differ as well: BO gives IRMO or FRBO, and SLS
    // gives IRSS or FRSLS.
    const char* prefix = fis ? "IR" : "FR";
    if (StartsWith(d, "BO")) return CString(prefix) + (fis ? "MO" : "BO");
    if (StartsWith(d, "SLS")) return CString(prefix) + (fis ? "SS" : "SLS");
    if (StartsWith(d, "SX")) return CString(prefix) + "SX";
    if (StartsWith(d, "HP")) return CString(prefix) + "HP";
    return CString(prefix) + "U";
  }
  if (Is(activite, "SB")) {
    if (Is(entite, "VSN")) {
      if (StartsWith(d, "SBX")) return "FNBR";
      if (StartsWith(d, "HP") || StartsWith(d, "SBS")) return "FNHP";
      return "FNPAR";
    }
    if (fis) {
      if (StartsWith(d, "SBX")) return "INSBX";
      if (StartsWith(d, "HP")) return "INHP";
      if (StartsWith(d, "SBS")) return "INSBS";
      if (StartsWith(d, "BA")) return "INBA";
      return "INPAR";
    }
    // For SB an entity other than VSN and FIS has no list.
    return CString();
  }
  if (Is(activite, "CN")) return "FKU";
  return CString();
}

// Replaces the content of codes, so nothing of an earlier call remains.
void FillCodesPointsClassement(const char* typeClassement, CStringArray& codes) {
  codes.RemoveAll();
  struct Entry {
    const char* type;
    std::initializer_list<const char*> codes;
  };
  static const Entry kEntries[] = {
      {"IAU", {"IADH", "IASL", "IAGS", "IASG", "IASC"}},
      {"IAMASU", {"IASLMAS", "IAGSMAS", "IASGMAS"}},
      {"FNU", {"FNBR", "FNHP", "FNPAR"}},
      {"FDZ", {"FFU", "FPU", "FBU", "FTU", "FOU", "FOU", "FKU"}},
      {"INU", {"INSBX", "INHP", "INSBS", "INBA", "INPAR"}},
      {"IRU", {"IRSX", "IRMO", "IRSS", "IRHP", "IRAE"}},
      {"FRU", {"FRBO", "FRHP", "FRSLS", "FRSX"}},
  };
  for (const Entry& e : kEntries) {
    if (Is(typeClassement, e.type)) {
      for (const char* c : e.codes) codes.Add(c);
      return;
    }
  }
  // A type without an entry stands for its own single list: FAU gives just FAU. A null type still
  // adds one empty code.
  codes.Add(typeClassement ? typeClassement : "");
}

bool RotateCodeText(CString& code) {
  code.Trim();
  if (code.GetLength() < 2) {
    code.Empty();
    return false;
  }
  // 123 becomes 231 and 1234 becomes 3412. The test is on the number, not the length, so 0123
  // counts as 123 and becomes 1230; a text that starts with a letter reads as 0 and moves one
  // character.
  int moved = std::atoi(code) < 1000 ? 1 : 2;
  code = code.Mid(moved) + code.Left(moved);
  return true;
}

CString GetFormatTempsActivite(const char* format, const char* discipline, const char* activite) {
  // A null or shorter format falls through to the defaults below.
  if (format && std::strlen(format) >= 3) return format;
  if (Is(activite, "FOND"))
    return StartsWith(discipline, "SPR") ? "[P10]%-1h%2m:%2s.%2f" : "[P100]%-1h%2m:%2s.%1f";
  if (IsOneOf(activite, {"BIATH", "SAUT", "CN", "ROL"})) return "[P100]%-1h%2m:%2s.%1f";
  return "[P10]%-1h%-1m%2s.%2f";
}

int32_t MakeCodeHorodate() {
  CSqlDatetime now;
  now.SetNow();
  // Keeping the day below 1000 bounds the result: the largest day part is 999 * 864000 =
  // 863136000, well inside 32 bits.
  int64_t day = now.GetDayNumber() % 1000;
  int64_t seconds = now.GetHour() * 3600 + now.GetMinute() * 60 + now.GetSecond();
  // Counts in tenths of a second, 864000 to a day. Day 123 of the cycle at 01:00:00 gives
  // -(106272000 + 36000) = -106308000.
  return static_cast<int32_t>(-(864000 * day + 10 * seconds + now.GetFraction() / 100));
}
