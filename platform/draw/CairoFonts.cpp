#include "platform/draw/CairoFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/cp1252.h"
#include "platform/draw/FontTable.h"
#include "platform/draw/TextMeasurer.h"

namespace {

std::mutex g_lock;

// Faces live as long as the process: there are only a few files.
cairo_font_face_t* FaceForFile(const std::string& file) {
  static std::map<std::string, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> guard(g_lock);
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

void SetOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  // No hinting, so that widths scale linearly and do not depend on the machine.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

void SelectCairoFont(cairo_t* cr, const LOGFONT& font) {
  cairo_set_font_face(cr, FaceForFile(FontFileFor(font.lfFaceName, font.lfWeight >= 600, font.lfItalic != 0)));
  SetOptions(cr);
  double em = FontEmPixels(font);
  if (font.lfHeight > 0) {
    // A positive height is the cell: ascent plus descent.
    cairo_set_font_size(cr, 1.0);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    if (fe.ascent + fe.descent > 0) em = font.lfHeight / (fe.ascent + fe.descent);
  }
  cairo_set_font_size(cr, em);
}

cairo_t* MeasuringContext() {
  static cairo_t* cr = [] {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* c = cairo_create(s);
    cairo_surface_destroy(s);
    return c;
  }();
  return cr;
}

namespace {

// Each letter's glyph and rounded advance in a font, read from cairo once:
// a letter is one glyph (no shaping, no kerning), so a line is laid out
// from its letters without asking cairo for its glyphs and their extents
// on every label. A font is its file and its height, all that the choice
// of the scaled font reads.
struct LetterGlyph {
  bool read = false;
  bool present = false;
  unsigned long index = 0;
  int advance = 0;
};

struct FontLetters {
  std::array<LetterGlyph, 256> letters;
};

std::mutex g_lettersLock;

const LetterGlyph& Letter(FontLetters& font, const LOGFONT& description, unsigned char c, bool& selected) {
  LetterGlyph& letter = font.letters[c];
  if (letter.read) return letter;
  cairo_t* cr = MeasuringContext();
  if (!selected) SelectCairoFont(cr, description);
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

FontLetters& LettersOf(const LOGFONT& font) {
  static std::map<std::pair<std::string, long>, FontLetters> fonts;
  return fonts[{FontFileFor(font.lfFaceName, font.lfWeight >= 600, font.lfItalic != 0), font.lfHeight}];
}

}  // namespace

int LayOutLine(const LOGFONT& font, const CString& line, std::vector<cairo_glyph_t>& glyphs) {
  glyphs.clear();
  if (line.IsEmpty()) return 0;
  std::lock_guard<std::mutex> guard(g_lettersLock);
  FontLetters& letters = LettersOf(font);
  bool selected = false;
  glyphs.reserve(line.GetLength());
  long x = 0;
  for (unsigned char c : line.str()) {
    const LetterGlyph& letter = Letter(letters, font, c, selected);
    if (!letter.present) continue;
    glyphs.push_back({letter.index, static_cast<double>(x), 0});
    x += letter.advance;
  }
  return static_cast<int>(x);
}

int LineAdvance(const LOGFONT& font, const CString& line) {
  if (line.IsEmpty()) return 0;
  std::lock_guard<std::mutex> guard(g_lettersLock);
  FontLetters& letters = LettersOf(font);
  bool selected = false;
  long x = 0;
  for (unsigned char c : line.str()) x += Letter(letters, font, c, selected).advance;
  return static_cast<int>(x);
}

std::mutex& MeasuringLock() { return g_lettersLock; }
