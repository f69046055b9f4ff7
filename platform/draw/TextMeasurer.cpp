#include "platform/draw/TextMeasurer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/CairoFonts.h"
#include "platform/draw/FontTable.h"

int FontEmPixels(const LOGFONT& font) {
  if (font.lfHeight == 0) return 13;
  // INT_MIN has no positive counterpart.
  return font.lfHeight == INT_MIN ? INT_MAX : std::abs(font.lfHeight);
}

TEXTMETRIC FixedTextMeasurer::Metrics(const LOGFONT& font) {
  TEXTMETRIC tm;
  const int em = FontEmPixels(font);
  tm.tmHeight = em;
  // In 64 bits: a damaged layout can ask for sizes near the int limit.
  tm.tmAscent = static_cast<int>(int64_t{em} * 4 / 5);
  tm.tmDescent = em - tm.tmAscent;
  tm.tmAveCharWidth = std::max(1, em / 2);
  tm.tmMaxCharWidth = tm.tmAveCharWidth;
  tm.tmWeight = font.lfWeight;
  return tm;
}

int FixedTextMeasurer::TextWidth(const LOGFONT& font, const CString& text) {
  const int64_t width = int64_t{text.GetLength()} * std::max(1, FontEmPixels(font) / 2);
  return static_cast<int>(std::min<int64_t>(width, INT_MAX));
}

namespace {

// What the measuring context gives for a font, kept: every label drawn asks
// for its font's metrics, and choosing the font on the context cost more
// than drawing. A font is its file and its height (all that the choice
// reads); the letters' advances are kept beside the glyphs that draw them.
struct MeasuredFont {
  cairo_font_extents_t extents{};
  double xAdvance = 0;
};

MeasuredFont& Measured(const LOGFONT& font, bool& read) {
  static std::map<std::pair<std::string, long>, MeasuredFont> fonts;
  auto [it, added] = fonts.try_emplace({FontFileFor(font.lfFaceName, font.lfWeight >= 600, font.lfItalic != 0), font.lfHeight});
  read = !added;
  return it->second;
}

}  // namespace

TEXTMETRIC FontTextMeasurer::Metrics(const LOGFONT& font) {
  cairo_font_extents_t fe;
  double xAdvance;
  {
    std::lock_guard<std::mutex> guard(MeasuringLock());
    bool read = false;
    MeasuredFont& measured = Measured(font, read);
    if (!read) {
      cairo_t* cr = MeasuringContext();
      SelectCairoFont(cr, font);
      cairo_font_extents(cr, &measured.extents);
      cairo_text_extents_t x;
      cairo_text_extents(cr, "x", &x);
      measured.xAdvance = x.x_advance;
    }
    fe = measured.extents;
    xAdvance = measured.xAdvance;
  }
  TEXTMETRIC tm;
  tm.tmAscent = static_cast<int>(std::ceil(fe.ascent));
  tm.tmDescent = static_cast<int>(std::ceil(fe.descent));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - FontEmPixels(font));
  tm.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(xAdvance)));
  tm.tmMaxCharWidth = static_cast<int>(std::ceil(fe.max_x_advance));
  tm.tmWeight = font.lfWeight;
  return tm;
}

int FontTextMeasurer::TextWidth(const LOGFONT& font, const CString& text) { return LineAdvance(font, text); }

namespace {
FontTextMeasurer g_fontMeasurer;
TextMeasurer* g_default = &g_fontMeasurer;
}  // namespace

TextMeasurer& DefaultTextMeasurer() { return *g_default; }

TextMeasurer* SetDefaultTextMeasurer(TextMeasurer* measurer) {
  TextMeasurer* previous = g_default;
  g_default = measurer ? measurer : &g_fontMeasurer;
  return previous;
}
