// Internal to the drawing layer: cairo font faces for font descriptions.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/draw/Gdi.h"

// Selects the face and the pixel size of the description into the context.
void SelectCairoFont(cairo_t* cr, const LOGFONT& font);
// The glyphs of a Windows-1252 line in a font, each advancing by its own
// advance rounded to whole pixels, as the screen's text does: the same pair of
// letters is always the same distance apart. Answers the line's width.
int LayOutLine(const LOGFONT& font, const CString& line, std::vector<cairo_glyph_t>& glyphs);
// The width of a line as LayOutLine lays it, without its glyphs.
int LineAdvance(const LOGFONT& font, const CString& line);
// The font's extents and the advance of its "x", in pixels.
struct FontExtents {
  cairo_font_extents_t extents{};
  double xAdvance = 0;
};
FontExtents FontExtentsOf(const LOGFONT& font);
// The font file of a description and the em size in pixels its glyphs are
// laid out at.
struct FontFace {
  std::string file;
  double em = 0;
};
FontFace FontFaceOf(const LOGFONT& font);
// The Windows-1252 letter that LayOutLine laid out as this glyph of the
// font, or 0 when it laid out none.
unsigned char LetterOfGlyph(const LOGFONT& font, unsigned long glyph);
