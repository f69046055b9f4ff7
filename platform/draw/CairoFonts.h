// Internal to the drawing layer: cairo font faces for font descriptions.
#pragma once

#include <cairo.h>

#include <mutex>
#include <vector>

#include "platform/CString.h"
#include "platform/draw/Gdi.h"

// Selects the face and the pixel size of the description into the context.
void SelectCairoFont(cairo_t* cr, const LOGFONT& font);
// A context on a small surface, for measuring only.
cairo_t* MeasuringContext();
// The glyphs of a Windows-1252 line in a font, each advancing by its own
// advance rounded to whole pixels, as the screen's text does: the same pair of
// letters is always the same distance apart. Answers the line's width.
int LayOutLine(const LOGFONT& font, const CString& line, std::vector<cairo_glyph_t>& glyphs);
// The width of a line as LayOutLine lays it, without its glyphs.
int LineAdvance(const LOGFONT& font, const CString& line);
// Held by whoever uses the measuring context.
std::mutex& MeasuringLock();
