// Internal to the drawing layer: what a device context draws on. A bitmap
// is drawn by cairo; a PDF page is written by the layer's own PDF writer,
// which sets down each drawing as PDF operators as it comes (cairo's PDF
// surface recorded every page, replayed it twice and compressed it slowly:
// it cost the large documents more than laying them out).
//
// The calls are cairo's, in its terms: a path built then filled, stroked
// or made the clip; a state saved and restored; user coordinates moved,
// scaled and turned.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/draw/Gdi.h"

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void Scale(double sx, double sy) = 0;
  virtual void Translate(double dx, double dy) = 0;
  virtual void Rotate(double radians) = 0;

  virtual void Rectangle(double x, double y, double width, double height) = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void ClosePath() = 0;
  virtual void NewPath() = 0;
  // A whole ellipse about its centre, as a part of the path of its own.
  virtual void Ellipse(double cx, double cy, double rx, double ry) = 0;

  virtual void SetColour(COLORREF colour) = 0;
  // The pen: its width and dashes; ends cut square, corners mitred.
  virtual void SetPen(double width, const double* dashes, int count) = 0;
  virtual void Fill() = 0;
  virtual void FillPreserve() = 0;
  virtual void Stroke() = 0;
  virtual void Clip() = 0;
  virtual void ClipPreserve() = 0;
  // The colour over all that the clip shows.
  virtual void Paint() = 0;
  virtual void FillExtents(double& x0, double& y0, double& x1, double& y1) = 0;
  virtual void ClipExtents(double& x0, double& y0, double& x1, double& y1) = 0;

  // Glyphs of the font at their places (the font's baseline at each y).
  virtual void ShowGlyphs(const LOGFONT& font, const cairo_glyph_t* glyphs, int count) = 0;
  // The rectangle filled from one colour to the other (red, green and blue
  // from 0 to 1), across (horizontal) or down.
  virtual void FillGradient(double x, double y, double width, double height, bool horizontal, const double* from,
                            const double* to) = 0;
  // A picture of premultiplied ARGB pixels stretched into the rectangle;
  // smooth asks for interpolation.
  virtual void PaintPixels(const uint32_t* pixels, int width, int height, int stride, double x, double y,
                           double w, double h, bool smooth) = 0;
};

// Cairo's own context, for bitmaps.
class CairoCanvas : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : m_cr(cr) {}
  ~CairoCanvas() override { cairo_destroy(m_cr); }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void Save() override { cairo_save(m_cr); }
  void Restore() override { cairo_restore(m_cr); }
  void Scale(double sx, double sy) override { cairo_scale(m_cr, sx, sy); }
  void Translate(double dx, double dy) override { cairo_translate(m_cr, dx, dy); }
  void Rotate(double radians) override { cairo_rotate(m_cr, radians); }
  void Rectangle(double x, double y, double width, double height) override {
    cairo_rectangle(m_cr, x, y, width, height);
  }
  void MoveTo(double x, double y) override { cairo_move_to(m_cr, x, y); }
  void LineTo(double x, double y) override { cairo_line_to(m_cr, x, y); }
  void ClosePath() override { cairo_close_path(m_cr); }
  void NewPath() override { cairo_new_path(m_cr); }
  void Ellipse(double cx, double cy, double rx, double ry) override;
  void SetColour(COLORREF c) override {
    cairo_set_source_rgb(m_cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  }
  void SetPen(double width, const double* dashes, int count) override;
  void Fill() override { cairo_fill(m_cr); }
  void FillPreserve() override { cairo_fill_preserve(m_cr); }
  void Stroke() override { cairo_stroke(m_cr); }
  void Clip() override { cairo_clip(m_cr); }
  void ClipPreserve() override { cairo_clip_preserve(m_cr); }
  void Paint() override { cairo_paint(m_cr); }
  void FillExtents(double& x0, double& y0, double& x1, double& y1) override {
    cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
  }
  void ClipExtents(double& x0, double& y0, double& x1, double& y1) override {
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
  }
  void ShowGlyphs(const LOGFONT& font, const cairo_glyph_t* glyphs, int count) override;
  void FillGradient(double x, double y, double width, double height, bool horizontal, const double* from,
                    const double* to) override;
  void PaintPixels(const uint32_t* pixels, int width, int height, int stride, double x, double y, double w,
                   double h, bool smooth) override;

 private:
  cairo_t* m_cr;
};

// A canvas that is a page of a document. Contexts are opened on it one at
// a time: each starts from the page's own state and leaves it as it was.
class PageCanvas : public Canvas {
 public:
  virtual void OpenContext() = 0;
  virtual void CloseContext() = 0;
};
