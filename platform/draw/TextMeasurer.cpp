/*
 * Turns a font description into pixel metrics and line widths in two ways: by arithmetic on the em
 * size alone, or from the extents and advances of the font itself. Both take the em from
 * FontEmPixels, so a given description has the same em in each. One shared pointer selects the
 * default measurer; it starts at the font measurer and is never null.
 */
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
  // The remainder, not a second rounding, so the two parts always add up to the em: 13 gives 10
  // and 3.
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

TEXTMETRIC FontTextMeasurer::Metrics(const LOGFONT& font) {
  const FontExtents read = FontExtentsOf(font);
  const cairo_font_extents_t& fe = read.extents;
  TEXTMETRIC tm;
  tm.tmAscent = static_cast<int>(std::ceil(fe.ascent));
  tm.tmDescent = static_cast<int>(std::ceil(fe.descent));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // Clamped because the rounded height can be smaller than the em asked for.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - FontEmPixels(font));
  tm.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(read.xAdvance)));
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
  // Null puts the font measurer back, which keeps g_default valid to dereference.
  g_default = measurer ? measurer : &g_fontMeasurer;
  return previous;
}
