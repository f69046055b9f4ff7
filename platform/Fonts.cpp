/*
 * Turns a face name and a style into the path of one fixed font file. The name is looked up in
 * kFaces, which gives a row of kFamilies; the style picks one of that row's four files; PathOf
 * then looks in the package folder first and in fontconfig's list otherwise. PathOf and
 * LocateByName each keep what they found behind a mutex of their own, and PathOf's is taken first.
 * InstalledFamilies stands apart: it lists fontconfig's families at each call and uses none of
 * these tables.
 */
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace Fonts {
namespace {

struct Family {
  const char* name;  // the fixed font's family
  const char* folder;
  const char* files[4];  // regular, bold, italic, bold italic
};

// kFaces refers to these rows by position and FamilyOf falls back on row 4, so the order must not
// change without both.
const Family kFamilies[] = {
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation/",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"Liberation Sans Narrow", "/usr/share/fonts/truetype/liberation/",
     {"LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf", "LiberationSansNarrow-Italic.ttf",
      "LiberationSansNarrow-BoldItalic.ttf"}},
    {"Liberation Serif", "/usr/share/fonts/truetype/liberation/",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Liberation Mono", "/usr/share/fonts/truetype/liberation/",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
};

// The system's face names, in the order the registry shape lists them
// ("Arial" before "Arial Narrow", so that a prefix search finds Arial).
const struct {
  const char* face;
  int family;
} kFaces[] = {
    {"Arial", 0},           {"Arial Narrow", 1},    {"Times New Roman", 2}, {"Courier New", 3},
    {"Helvetica", 0},       {"Times", 2},           {"Courier", 3},         {"Tahoma", 4},
    {"Verdana", 4},         {"MS Sans Serif", 4},   {"Microsoft Sans Serif", 4},
    {"Segoe UI", 4},        {"Calibri", 4},         {"Georgia", 5},         {"Cambria", 5},
    {"Consolas", 6},        {"Lucida Console", 6},  {"Liberation Sans", 0}, {"Liberation Sans Narrow", 1},
    {"Liberation Serif", 2}, {"Liberation Mono", 3}, {"DejaVu Sans", 4},    {"DejaVu Serif", 5},
    {"DejaVu Sans Mono", 6},
};

// In the order of Family::files. The regular style adds nothing, which gives "Arial (TrueType)".
const char* const kStyles[4] = {"", " Bold", " Italic", " Bold Italic"};

// The whole name must match once trimmed, so " arial " finds row 0 but "Arial Black" falls back.
// The result refers to the static table, which lets PathOf use its address as a key.
const Family& FamilyOf(const CString& faceName) {
  CString face = faceName;
  face.Trim();
  for (const auto& f : kFaces)
    if (face.CompareNoCase(f.face) == 0) return kFamilies[f.family];
  return kFamilies[4];
}

bool IsFile(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Files by base name as fontconfig knows them, for machines that keep the
// packages' fonts elsewhere.
std::string LocateByName(const std::string& base) {
  static std::mutex mutex;
  static std::map<std::string, std::string> byName;
  static bool scanned = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (!scanned) {
    // Set before the scan, so a fontconfig that fails to start is not tried again: the map then
    // stays empty and every lookup gives an empty path.
    scanned = true;
    if (FcInit()) {
      FcPattern* pattern = FcPatternCreate();
      FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
      // A pattern without properties matches every font.
      FcFontSet* set = FcFontList(nullptr, pattern, objects);
      for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        // The string belongs to the font set, so it is copied before the set is destroyed.
        std::string path(reinterpret_cast<const char*>(file));
        // The first path wins when several folders hold the same base name. Without a slash, npos
        // + 1 wraps to 0 and the whole string is the name.
        byName.emplace(path.substr(path.rfind('/') + 1), path);
      }
      if (set) FcFontSetDestroy(set);
      FcObjectSetDestroy(objects);
      FcPatternDestroy(pattern);
    }
  }
  auto it = byName.find(base);
  return it == byName.end() ? std::string() : it->second;
}

std::string FindPath(const Family& family, int style) {
  std::string fixed = std::string(family.folder) + family.files[style];
  return IsFile(fixed) ? fixed : LocateByName(family.files[style]);
}

// Found once: every text drawn asks for its file, and the files of the
// installation stay where they are.
std::string PathOf(const Family& family, int style) {
  static std::mutex mutex;
  static std::map<std::pair<const Family*, int>, std::string> found;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = found.find({&family, style});
  if (it != found.end()) return it->second;
  std::string path = FindPath(family, style);
  // A missing file is not remembered: the next call looks in the package folder again, though
  // fontconfig's list is read only once.
  if (!path.empty()) found.emplace(std::make_pair(&family, style), path);
  return path;
}

}  // namespace

std::vector<CString> InstalledFamilies() {
  std::set<std::string> names;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // One font can carry several family names, for example in several languages; n walks them
      // until there is none at that index.
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
        names.insert(cp1252::FromUtf8(reinterpret_cast<const char*>(family)));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  std::vector<CString> out(names.begin(), names.end());
  // The set has ordered the names by bytes, and a stable sort keeps that order among names equal
  // but for case: "ARIAL" stays before "Arial".
  std::stable_sort(out.begin(), out.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return out;
}

CString SubstituteFamily(const CString& faceName) { return FamilyOf(faceName).name; }

std::string FontFile(const CString& faceName, bool bold, bool italic) {
  // Bold adds 1 and italic 2, so Arial in bold italic asks for index 3,
  // LiberationSans-BoldItalic.ttf.
  return PathOf(FamilyOf(faceName), (bold ? 1 : 0) + (italic ? 2 : 0));
}

std::vector<RegisteredFont> RegisteredFonts() {
  std::vector<RegisteredFont> out;
  for (const auto& f : kFaces)
    for (int style = 0; style < 4; ++style) {
      std::string file = PathOf(kFamilies[f.family], style);
      // A style whose file is not found gets no entry, so a face can have fewer than four.
      if (file.empty()) continue;
      out.push_back({CString(f.face) + kStyles[style] + " (TrueType)", file});
    }
  return out;
}

}  // namespace Fonts
