/*
 * Draws the compound shapes, text, gradients and pictures of a bitmap canvas through one cairo
 * context, whose current path, source and transform carry over from call to call.
 */
#include "platform/draw/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/CairoFonts.h"

void CairoCanvas::Ellipse(double cx, double cy, double rx, double ry) {
  cairo_save(m_cr);
  cairo_translate(m_cr, cx, cy);
  cairo_scale(m_cr, rx, ry);
  cairo_new_sub_path(m_cr);
  cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its stretched shape, while a later stroke gets an even pen width because the
  // scale is gone.
  cairo_restore(m_cr);
}

void CairoCanvas::SetPen(double width, const double* dashes, int count) {
  cairo_set_line_width(m_cr, width);
  cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_dash(m_cr, dashes, count, 0);
}

void CairoCanvas::ShowGlyphs(const LOGFONT& font, const cairo_glyph_t* glyphs, int count) {
  if (count <= 0) return;
  SelectCairoFont(m_cr, font);
  cairo_show_glyphs(m_cr, glyphs, count);
}

void CairoCanvas::FillGradient(double x, double y, double width, double height, bool horizontal,
                               const double* from, const double* to) {
  // The colours run from x to x + width even when width is negative: x 10 and width -4 put the
  // first colour at 10 and the last at 6, while the filled rectangle spans 6 to 10.
  cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(x, 0, x + width, 0)
                                  : cairo_pattern_create_linear(0, y, 0, y + height);
  cairo_pattern_add_color_stop_rgb(p, 0, from[0], from[1], from[2]);
  cairo_pattern_add_color_stop_rgb(p, 1, to[0], to[1], to[2]);
  cairo_set_source(m_cr, p);
  cairo_rectangle(m_cr, std::min(x, x + width), std::min(y, y + height), std::abs(width), std::abs(height));
  cairo_fill(m_cr);
  cairo_pattern_destroy(p);
}

void CairoCanvas::PaintPixels(const uint32_t* pixels, int width, int height, int stride, double x, double y,
                              double w, double h, bool smooth) {
  if (!pixels || width <= 0 || height <= 0 || w == 0 || h == 0) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_save(m_cr);
  cairo_rectangle(m_cr, x, y, w, h);
  cairo_clip(m_cr);
  cairo_translate(m_cr, x, y);
  // A negative size mirrors: 10 pixels across with w -20 scale by -2, running leftwards from x.
  cairo_scale(m_cr, w / width, h / height);
  cairo_set_source_surface(m_cr, s, 0, 0);
  // The filter belongs to the pattern just made as source, so it must be set after it.
  cairo_pattern_set_filter(cairo_get_source(m_cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  cairo_surface_destroy(s);
}
