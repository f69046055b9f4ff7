// The floor of the PDF roads: a document's own pages drawn straight onto a
// cairo PDF surface. The pages are read from the document before the clock
// starts (every text with its box, alignment and font, every rule, box and
// fill, as the page draws them); the floor then does only what any program
// drawing those pages with cairo must do: choose each label's font (the
// same font files, so the same fonts are embedded), convert its text to
// UTF-8, turn it into glyphs, set them where the document sets them and
// show them (the lines of one font and colour together, until anything
// else is drawn; a text that leaves its box cut to it); stroke the rules and
// boxes and fill the fills. No document, objects or device context stand in
// between. The document lays a line out as the screen shows it: each letter
// advances by a whole pixel, the baseline a whole pixel below the line's
// top. The same page puts its
// glyphs at those places, and cairo then writes the same positions into the
// PDF (drawn at the font's own advances, the file would hold about half the
// text operators).
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/FontTable.h"
#include "platform/draw/Image.h"
#include "print/ReportPreviewDialog.h"

// The number of pages of a PDF file, as pdfinfo reads it; 0 when it cannot.
inline int PdfPages(const std::string& pdf) {
  FILE* p = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
  if (!p) return 0;
  char line[512];
  int pages = 0;
  while (fgets(line, sizeof line, p))
    if (std::string(line).rfind("Pages:", 0) == 0) pages = std::atoi(line + 6);
  pclose(p);
  return pages;
}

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
  // A picture is read from its file once and set on every page it is on.
  std::map<std::string, std::pair<Image, cairo_surface_t*>> pictures;
  auto picture = [&pictures](const CString& path) -> std::pair<Image, cairo_surface_t*>& {
    auto& p = pictures[path.GetString()];
    if (!p.second && p.first.Load(path.GetString()) && p.first.IsValid())
      p.second = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(p.first.Pixels().data())), CAIRO_FORMAT_ARGB32,
          p.first.GetWidth(), p.first.GetHeight(), p.first.GetWidth() * 4);
    return p;
  };
  auto colour = [](cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  };
  // A line's glyphs, each advancing by its advance rounded to a pixel;
  // answers the line's width.
  std::vector<cairo_glyph_t> glyphs;
  auto layOut = [&glyphs](cairo_t* cr, const std::string& line) {
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* list = nullptr;
    int count = 0;
    glyphs.clear();
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, line.data(), static_cast<int>(line.size()), &list, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
      return 0;
    long x = 0;
    for (int i = 0; i < count; ++i) {
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(font, &list[i], 1, &te);
      glyphs.push_back({list[i].index, static_cast<double>(x), 0});
      x += std::lround(te.x_advance);
    }
    cairo_glyph_free(list);
    return static_cast<int>(x);
  };
  std::vector<cairo_glyph_t> pending;
  auto flush = [&pending](cairo_t* cr) {
    if (!pending.empty()) cairo_show_glyphs(cr, pending.data(), static_cast<int>(pending.size()));
    pending.clear();
  };
  auto show = [&glyphs, &pending](cairo_t* cr, int x, int baseline) {
    for (cairo_glyph_t& g : glyphs) {
      g.x += x;
      g.y = baseline;
    }
    pending.insert(pending.end(), glyphs.begin(), glyphs.end());
  };
  auto showLine = [&](cairo_t* cr, const std::string& line, int x, int baseline) {
    layOut(cr, line);
    show(cr, x, baseline);
  };
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  cairo_t* cr = cairo_create(surface);
  for (const FloorPage& page : pages) {
    cairo_pdf_surface_set_size(surface, page.widthPoints, page.heightPoints);
    cairo_identity_matrix(cr);
    cairo_scale(cr, 72.0 / kScreenPixelsPerInch, 72.0 / kScreenPixelsPerInch);
    const LOGFONT* chosen = nullptr;
    COLORREF shownColour = 0;
    double ascent = 0, lineHeight = 0;
    int x = 0, y = 0;
    for (const DrawCall& call : page.calls) {
      const std::vector<int>& a = call.args;
      if (call.op != "DrawText" && call.op != "TextOut") flush(cr);
      if (call.op == "DrawText" || call.op == "TextOut") {
        if (!chosen || !(*chosen == call.font) || call.textColor != shownColour) {
          flush(cr);
          shownColour = call.textColor;
        }
        if (!chosen || !(*chosen == call.font)) {
          chosen = &call.font;
          cairo_set_font_face(cr, face(call.font));
          cairo_set_font_size(cr, FontEmPixels(call.font));
          cairo_font_extents_t fe;
          cairo_font_extents(cr, &fe);
          ascent = std::ceil(fe.ascent);
          lineHeight = ascent + std::ceil(fe.descent);
        }
        colour(cr, call.textColor);
        const std::string text = cp1252::ToUtf8(call.text.str());
        if (call.op == "TextOut") {
          showLine(cr, text, a[0], a[1] + static_cast<int>(ascent));
          continue;
        }
        int top = a[1];
        if ((call.format & DT_SINGLELINE) && (call.format & DT_VCENTER))
          top = a[1] + (a[3] - a[1] - static_cast<int>(lineHeight)) / 2;
        else if ((call.format & DT_SINGLELINE) && (call.format & DT_BOTTOM))
          top = a[3] - static_cast<int>(lineHeight);
        // A text that leaves its box is cut to it, as the page cuts it.
        const size_t first = pending.size();
        bool fits = top >= a[1];
        size_t start = 0;
        while (start <= text.size()) {
          const size_t end = text.find('\n', start);
          const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          const int w = layOut(cr, line);
          const int left = call.format & DT_CENTER  ? a[0] + (a[2] - a[0] - w) / 2
                           : call.format & DT_RIGHT ? a[2] - w
                                                    : a[0];
          fits = fits && left >= a[0] && left + w <= a[2];
          show(cr, left, top + static_cast<int>(ascent));
          top += static_cast<int>(lineHeight);
          if (end == std::string::npos) break;
          start = end + 1;
        }
        if (!(call.format & DT_NOCLIP) && (!fits || top > a[3])) {
          const std::vector<cairo_glyph_t> cut(pending.begin() + static_cast<long>(first), pending.end());
          pending.resize(first);
          flush(cr);
          cairo_save(cr);
          cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
          cairo_clip(cr);
          cairo_show_glyphs(cr, cut.data(), static_cast<int>(cut.size()));
          cairo_restore(cr);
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
            // An odd width strokes on pixel centres, as the page draws it.
            const double o = call.pen.lopnWidth <= 1 || call.pen.lopnWidth % 2 ? 0.5 : 0.0;
            cairo_move_to(cr, x + o, y + o);
            cairo_line_to(cr, a[0] + o, a[1] + o);
          } else {
            cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
          }
          cairo_stroke(cr);
        }
        if (call.op == "LineTo") {
          x = a[0];
          y = a[1];
        }
      } else if (call.op == "DrawImage") {
        auto& [image, source] = picture(call.text);
        if (!source || a[2] == a[0] || a[3] == a[1]) continue;
        cairo_save(cr);
        cairo_rectangle(cr, a[0], a[1], a[2] - a[0], a[3] - a[1]);
        cairo_clip(cr);
        cairo_translate(cr, a[0], a[1]);
        cairo_scale(cr, static_cast<double>(a[2] - a[0]) / image.GetWidth(),
                    static_cast<double>(a[3] - a[1]) / image.GetHeight());
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
      } else {
        ++skipped;
      }
    }
    flush(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  for (auto& [file, f] : faces) cairo_font_face_destroy(f);
  for (auto& [path, p] : pictures)
    if (p.second) cairo_surface_destroy(p.second);
  return skipped;
}
