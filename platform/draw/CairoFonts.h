// Internal to the drawing layer: cairo font faces for font descriptions.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/draw/Gdi.h"

// Selects the face and the pixel size of the description into the context.
void SelectCairoFont(cairo_t* cr, const LOGFONT& font);
// A context on a small surface, for measuring only.
cairo_t* MeasuringContext();
// The glyphs of a UTF-8 line in the selected font, each advancing by its own
// advance rounded to whole pixels, as the screen's text does: the same pair of
// letters is always the same distance apart. Answers the line's width.
int LayOutGlyphs(cairo_t* cr, const char* utf8, std::vector<cairo_glyph_t>& glyphs);
