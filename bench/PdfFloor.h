// The floor of the PDF roads: a document's own pages drawn straight onto a
// cairo PDF surface. The pages are read from the document before the clock
// starts (every text with its box, alignment and font, every rule, box and
// fill, as the page draws them); the floor then does only what any program
// drawing those pages with cairo must do: choose each label's font (the
// same font files, so the same fonts are embedded), convert its text to
// UTF-8, measure it where it is centred or set right, and show it; stroke
// the rules and boxes and fill the fills. No document, objects or device
// context stand in between.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/FontTable.h"
#include "print/ReportPreviewDialog.h"

struct FloorPage {
  double widthPoints = 0, heightPoints = 0;
  std::vector<DrawCall> calls;
};

// The pages of a document as its page drawing makes them, at the screen's
// resolution.
inline std::vector<FloorPage> ReadFloorPages(CReportPreviewDialog& doc) {
  std::vector<FloorPage> pages;
  for (int n = 1; n <= doc.GetPageCount(); ++n) {
    DrawRecorder recorder;
    CDC dc;
    dc.SetPrinting(true);
    dc.SetRecorder(&recorder);
    doc.DrawPage(n, &dc, 1.0);
    FloorPage page;
    page.widthPoints = doc.GetPageWidth() * 72.0 / 254.0;
    page.heightPoints = doc.GetPageHeight() * 72.0 / 254.0;
    page.calls = recorder.Calls();
    pages.push_back(std::move(page));
  }
  return pages;
}

// Draws the pages into a PDF file; answers the number of calls it could not
// draw (none expected: a floor that skips work would flatter the ratio).
inline int DrawFloorPages(const std::string& path, const std::vector<FloorPage>& pages) {
  int skipped = 0;
  std::map<std::string, cairo_font_face_t*> faces;
  auto face = [&faces](const LOGFONT& font) {
    const std::string file = FontFileFor(font.lfFaceName, font.lfWeight >= 600, font.lfItalic != 0);
    cairo_font_face_t*& f = faces[file];
    if (!f) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
      FcPatternAddInteger(pattern, FC_INDEX, 0);
      f = cairo_ft_font_face_create_for_pattern(pattern);
      FcPatternDestroy(pattern);
    }
    return f;
  };
  auto colour = [](cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  };
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  cairo_t* cr = cairo_create(surface);
  for (const FloorPage& page : pages) {
    cairo_pdf_surface_set_size(surface, page.widthPoints, page.heightPoints);
    cairo_identity_matrix(cr);
    cairo_scale(cr, 72.0 / kScreenPixelsPerInch, 72.0 / kScreenPixelsPerInch);
    const LOGFONT* chosen = nullptr;
    double ascent = 0, lineHeight = 0;
    int x = 0, y = 0;
    for (const DrawCall& call : page.calls) {
      const std::vector<int>& a = call.args;
      if (call.op == "DrawText" || call.op == "TextOut") {
        if (!chosen || !(*chosen == call.font)) {
          chosen = &call.font;
          cairo_set_font_face(cr, face(call.font));
          cairo_set_font_size(cr, FontEmPixels(call.font));
          cairo_font_extents_t fe;
          cairo_font_extents(cr, &fe);
          ascent = fe.ascent;
          lineHeight = fe.ascent + fe.descent;
        }
        colour(cr, call.textColor);
        const std::string text = cp1252::ToUtf8(call.text.str());
        if (call.op == "TextOut") {
          cairo_move_to(cr, a[0], a[1] + ascent);
          cairo_show_text(cr, text.c_str());
          continue;
        }
        double top = a[1];
        if ((call.format & DT_SINGLELINE) && (call.format & DT_VCENTER)) top = a[1] + (a[3] - a[1] - lineHeight) / 2;
        else if ((call.format & DT_SINGLELINE) && (call.format & DT_BOTTOM)) top = a[3] - lineHeight;
        size_t start = 0;
        while (start <= text.size()) {
          const size_t end = text.find('\n', start);
          const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          double left = a[0];
          if (call.format & (DT_CENTER | DT_RIGHT)) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, line.c_str(), &te);
            left = call.format & DT_CENTER ? a[0] + (a[2] - a[0] - te.x_advance) / 2 : a[2] - te.x_advance;
          }
          cairo_move_to(cr, left, top + ascent);
          cairo_show_text(cr, line.c_str());
          if (end == std::string::npos) break;
          start = end + 1;
          top += lineHeight;
        }
      } else if (call.op == "FillSolidRect") {
        colour(cr, static_cast<COLORREF>(a[4]));
        cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
        cairo_fill(cr);
      } else if (call.op == "MoveTo") {
        x = a[0];
        y = a[1];
      } else if (call.op == "LineTo" || call.op == "Rectangle") {
        if (call.op == "Rectangle" && call.brush.lbStyle == BS_SOLID) {
          colour(cr, call.brush.lbColor);
          cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
          cairo_fill(cr);
        }
        if (call.pen.lopnStyle != PS_NULL) {
          colour(cr, call.pen.lopnColor);
          cairo_set_line_width(cr, call.pen.lopnWidth > 0 ? call.pen.lopnWidth : 1);
          if (call.op == "LineTo") {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, a[0], a[1]);
          } else {
            cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
          }
          cairo_stroke(cr);
        }
        if (call.op == "LineTo") {
          x = a[0];
          y = a[1];
        }
      } else {
        ++skipped;
      }
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  for (auto& [file, f] : faces) cairo_font_face_destroy(f);
  return skipped;
}
