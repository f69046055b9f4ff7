#include "platform/draw/CairoFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/cp1252.h"
#include "platform/draw/FontTable.h"
#include "platform/draw/TextMeasurer.h"

namespace {

// Faces live as long as the process: there are only a few files.
cairo_font_face_t* FaceForFile(const std::string& file) {
  static std::mutex lock;
  static std::map<std::string, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> guard(lock);
  auto it = faces.find(file);
  if (it != faces.end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  // The file's outlines as they are, on every machine.
  FcPatternAddBool(pattern, FC_HINTING, FcFalse);
  FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
  FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  faces[file] = face;
  return face;
}

const cairo_font_options_t* Options() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    // No hinting, so that widths scale linearly and do not depend on the machine.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    return o;
  }();
  return options;
}

// A context on a small surface, for measuring only.
cairo_t* MeasuringContext() {
  static cairo_t* cr = [] {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* c = cairo_create(s);
    cairo_surface_destroy(s);
    return c;
  }();
  return cr;
}

struct LetterGlyph {
  bool read = false;
  bool present = false;
  unsigned long index = 0;
  int advance = 0;
};

// All that is read of a font description, once: its face and pixel size,
// its extents, and each letter's glyph and rounded advance. Every label
// drawn or measured asks for these, and finding the font's file, choosing
// it on a context and asking cairo for the glyphs of a text cost more than
// drawing it. A letter is one glyph (no shaping, no kerning), so a line is
// laid out from its letters. A description is its face name, weight,
// slant and height: all that the choice of the font reads.
struct FontRecord {
  std::string file;
  cairo_font_face_t* face = nullptr;
  double em = 0;
  bool extentsRead = false;
  FontExtents extents;
  std::array<LetterGlyph, 256> letters;
};

struct FontKey {
  char face[LF_FACESIZE];
  int height;
  bool bold, italic;
  bool operator<(const FontKey& o) const {
    if (height != o.height) return height < o.height;
    if (bold != o.bold) return bold < o.bold;
    if (italic != o.italic) return italic < o.italic;
    return std::strncmp(face, o.face, LF_FACESIZE) < 0;
  }
};

// Guards the records and the measuring context.
std::mutex g_fontsLock;

void Select(cairo_t* cr, const FontRecord& record) {
  cairo_set_font_face(cr, record.face);
  cairo_set_font_options(cr, Options());
  cairo_set_font_size(cr, record.em);
}

// Called with the lock held.
FontRecord& RecordOf(const LOGFONT& font) {
  static std::map<FontKey, FontRecord> records;
  // A label asks for its font several times (metrics, layout, choice), and
  // labels come in runs of one font: the last record answers most asks.
  static FontKey lastKey{};
  static FontRecord* last = nullptr;
  if (last && lastKey.height == font.lfHeight && lastKey.bold == (font.lfWeight >= 600) &&
      lastKey.italic == (font.lfItalic != 0) && std::strncmp(lastKey.face, font.lfFaceName, LF_FACESIZE - 1) == 0)
    return *last;
  FontKey key{};
  std::memcpy(key.face, font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE - 1));
  key.height = font.lfHeight;
  key.bold = font.lfWeight >= 600;
  key.italic = font.lfItalic != 0;
  auto [it, added] = records.try_emplace(key);
  FontRecord& record = it->second;
  lastKey = key;
  last = &record;
  if (!added) return record;
  record.file = FontFileFor(font.lfFaceName, key.bold, key.italic);
  record.face = FaceForFile(record.file);
  record.em = FontEmPixels(font);
  if (font.lfHeight > 0) {
    // A positive height is the cell: ascent plus descent.
    cairo_t* cr = MeasuringContext();
    cairo_set_font_face(cr, record.face);
    cairo_set_font_options(cr, Options());
    cairo_set_font_size(cr, 1.0);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    if (fe.ascent + fe.descent > 0) record.em = font.lfHeight / (fe.ascent + fe.descent);
  }
  return record;
}

const LetterGlyph& Letter(FontRecord& record, unsigned char c, bool& selected) {
  LetterGlyph& letter = record.letters[c];
  if (letter.read) return letter;
  cairo_t* cr = MeasuringContext();
  if (!selected) Select(cr, record);
  selected = true;
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
  const std::string utf8 = cp1252::ToUtf8(std::string(1, static_cast<char>(c)));
  cairo_glyph_t* list = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.c_str(), -1, &list, &count, nullptr, nullptr, nullptr) ==
          CAIRO_STATUS_SUCCESS &&
      count == 1) {
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(scaled, list, 1, &te);
    letter.present = true;
    letter.index = list[0].index;
    letter.advance = static_cast<int>(std::lround(te.x_advance));
  }
  if (list) cairo_glyph_free(list);
  letter.read = true;
  return letter;
}

}  // namespace

void SelectCairoFont(cairo_t* cr, const LOGFONT& font) {
  std::unique_lock<std::mutex> guard(g_fontsLock);
  const FontRecord& record = RecordOf(font);
  guard.unlock();
  Select(cr, record);
}

int LayOutLine(const LOGFONT& font, const CString& line, std::vector<cairo_glyph_t>& glyphs) {
  glyphs.clear();
  if (line.IsEmpty()) return 0;
  std::lock_guard<std::mutex> guard(g_fontsLock);
  FontRecord& record = RecordOf(font);
  bool selected = false;
  glyphs.reserve(line.GetLength());
  long x = 0;
  for (unsigned char c : line.str()) {
    const LetterGlyph& letter = Letter(record, c, selected);
    if (!letter.present) continue;
    glyphs.push_back({letter.index, static_cast<double>(x), 0});
    x += letter.advance;
  }
  return static_cast<int>(x);
}

int LineAdvance(const LOGFONT& font, const CString& line) {
  if (line.IsEmpty()) return 0;
  std::lock_guard<std::mutex> guard(g_fontsLock);
  FontRecord& record = RecordOf(font);
  bool selected = false;
  long x = 0;
  for (unsigned char c : line.str()) x += Letter(record, c, selected).advance;
  return static_cast<int>(x);
}

FontExtents FontExtentsOf(const LOGFONT& font) {
  std::lock_guard<std::mutex> guard(g_fontsLock);
  FontRecord& record = RecordOf(font);
  if (!record.extentsRead) {
    cairo_t* cr = MeasuringContext();
    Select(cr, record);
    cairo_font_extents(cr, &record.extents.extents);
    cairo_text_extents_t x;
    cairo_text_extents(cr, "x", &x);
    record.extents.xAdvance = x.x_advance;
    record.extentsRead = true;
  }
  return record.extents;
}

FontFace FontFaceOf(const LOGFONT& font) {
  std::lock_guard<std::mutex> guard(g_fontsLock);
  const FontRecord& record = RecordOf(font);
  return FontFace{record.file, record.em};
}

unsigned char LetterOfGlyph(const LOGFONT& font, unsigned long glyph) {
  std::lock_guard<std::mutex> guard(g_fontsLock);
  const FontRecord& record = RecordOf(font);
  for (int c = 1; c < 256; ++c) {
    const LetterGlyph& letter = record.letters[c];
    if (letter.read && letter.present && letter.index == glyph) return static_cast<unsigned char>(c);
  }
  return 0;
}
