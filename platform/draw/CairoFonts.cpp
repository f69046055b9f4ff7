#include "platform/draw/CairoFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>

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

int LayOutGlyphs(cairo_t* cr, const char* utf8, std::vector<cairo_glyph_t>& glyphs) {
  glyphs.clear();
  if (!utf8 || !*utf8) return 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* list = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8, -1, &list, &count, nullptr, nullptr, nullptr) !=
      CAIRO_STATUS_SUCCESS)
    return 0;
  glyphs.reserve(count);
  long x = 0;
  for (int i = 0; i < count; ++i) {
    cairo_glyph_t g = list[i];
    g.x = static_cast<double>(x);
    g.y = 0;
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(font, &list[i], 1, &te);
    x += std::lround(te.x_advance);
    glyphs.push_back(g);
  }
  cairo_glyph_free(list);
  return static_cast<int>(x);
}
