// The ski-school competition document (root kle_competition): the small
// value codes its writer and its reader share.
#pragma once

#include <cstdint>

#include "platform/CString.h"

// The form of the times the document carries: hours and minutes without
// leading zeros, seconds and hundredths on two digits ("1:02.34").
inline constexpr const char* kKleTimeFormat = "[P10]%-1h%-1m%2s.%2f";

// The status text ("etat") of a time: "OK" for a time, "ABD", "ABS" or
// "DSQ" for those classes of status, "-" for anything else.
CString FormatEtatChrono(int32_t value);
// The circuit class of a discipline code: "F", "C" or "FUS" unchanged,
// anything else "HORS-PISTARA".
CString GetCircuitPistara(const char* discipline);
// The grouping code of a race from the header's circuit text.
CString GetRegroupementKle(const char* circuit);
// The competitor code split into its three-letter origin and the rest.
void SplitCodeCoureur(const char* code, CString& type, CString& rest);
