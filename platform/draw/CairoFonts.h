// Internal to the drawing layer: cairo font faces for font descriptions.
#pragma once

#include <cairo.h>

#include "platform/draw/Gdi.h"

// Selects the face and the pixel size of the description into the context.
void SelectCairoFont(cairo_t* cr, const LOGFONT& font);
// A context on a small surface, for measuring only.
cairo_t* MeasuringContext();
