// Fonts. Text is measured and drawn with fixed font files, not whatever the
// machine has, so that layouts are the same everywhere: the system's font
// names map to Debian's fonts-liberation (metric-compatible with Arial,
// Times New Roman and Courier New; Liberation Sans Narrow for Arial Narrow)
// and fonts-dejavu-core for every other name.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

namespace Fonts {

// The font families that fontconfig knows on this machine, sorted, each once.
std::vector<CString> InstalledFamilies();

// The family of the fixed font that stands for a face name ("Arial" gives
// "Liberation Sans"); names compared regardless of case; an unknown name
// gives "DejaVu Sans".
CString SubstituteFamily(const CString& faceName);
// The Linux path of the fixed font file for a face name and style; empty
// when the font package is missing.
std::string FontFile(const CString& faceName, bool bold, bool italic);

// The fonts in the shape of the platform's font registry, in table order:
// value names such as "Arial Bold (TrueType)" with the path of their file.
struct RegisteredFont {
  CString valueName;
  std::string file;
};
std::vector<RegisteredFont> RegisteredFonts();

}  // namespace Fonts
