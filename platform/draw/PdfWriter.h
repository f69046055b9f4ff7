// Internal to the drawing layer: a PDF file written as its pages are drawn.
// Each page's drawings become its content as they come; the fonts (their
// subsets, embedded), the pictures (each held once however many pages show
// it) and the file's tables are written as they are known or at the end.
// The page's units are points, y down from its top-left corner.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"

class TrueTypeFont;

class PdfWriter final : public PageCanvas {
 public:
  // Receives the file's bytes in order; false stops the writing.
  using Sink = std::function<bool(const char* data, size_t length)>;
  explicit PdfWriter(Sink sink);
  ~PdfWriter() override;
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void BeginPage(double widthPoints, double heightPoints);
  void EndPage();
  bool InPage() const { return m_inPage; }
  // Writes the fonts and the file's tables; false when anything could not
  // be written or a font could not be read (the reason, in UTF-8, in error).
  bool Finish(std::string& error);

  void OpenContext() override;
  void CloseContext() override;
  void Save() override;
  void Restore() override;
  void Scale(double sx, double sy) override;
  void Translate(double dx, double dy) override;
  void Rotate(double radians) override;
  void Rectangle(double x, double y, double width, double height) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void ClosePath() override;
  void NewPath() override;
  void Ellipse(double cx, double cy, double rx, double ry) override;
  void SetColour(COLORREF colour) override;
  void SetPen(double width, const double* dashes, int count) override;
  void Fill() override;
  void FillPreserve() override;
  void Stroke() override;
  void Clip() override;
  void ClipPreserve() override;
  void Paint() override;
  void FillExtents(double& x0, double& y0, double& x1, double& y1) override;
  void ClipExtents(double& x0, double& y0, double& x1, double& y1) override;
  void ShowGlyphs(const LOGFONT& font, const cairo_glyph_t* glyphs, int count) override;
  void FillGradient(double x, double y, double width, double height, bool horizontal, const double* from,
                    const double* to) override;
  void PaintPixels(const uint32_t* pixels, int width, int height, int stride, double x, double y, double w,
                   double h, bool smooth) override;

 private:
  // x' = a x + c y + e, y' = b x + d y + f.
  struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  };
  // What the file's graphics state holds now, so that a colour, a pen or a
  // font is set only when it changes.
  struct Written {
    COLORREF fill = 0, stroke = 0;
    double width = 1;
    std::vector<double> dash;
    int font = -1;
    double fontSize = 0;
  };
  struct State {
    Matrix ctm;
    COLORREF source = 0;
    double width = 2;
    std::vector<double> dash;
    // The clip's box, in page units.
    double clip[4] = {0, 0, 0, 0};
    // Whether the file saved its state for this level ("q"): a level saves
    // only once it changes what a restore must undo (its matrix or clip).
    bool saved = false;
    bool context = false;
    Written written;
  };
  struct Font;
  struct Sized;
  struct Picture;

  void Apply(const Matrix& m);
  void EnsureSaved();
  void PathPoint(double x, double y);
  void SetFillColour();
  void ClipToPath(bool keep);
  void Num(double v);
  void Colour(COLORREF c);
  int NewObject() { return m_nextObject++; }
  void BeginObject(int id);
  void WriteStream(int id, const std::string& dictionary, const std::string& data, int level);
  void Out(const std::string& s);
  void Flush();
  Sized* FontFor(const LOGFONT& font);
  int PictureFor(const uint32_t* pixels, int width, int height, int stride, bool smooth);
  void WriteFont(Font& font);

  Sink m_sink;
  bool m_failed = false;
  std::string m_error;
  std::string m_out;
  uint64_t m_offset = 0;
  std::vector<uint64_t> m_offsets;  // by object number
  int m_nextObject = 1;
  int m_pagesId = 0, m_resourcesId = 0;
  std::vector<int> m_pageIds;

  bool m_inPage = false;
  double m_pageWidth = 0, m_pageHeight = 0;
  std::string m_content;
  std::vector<State> m_states;
  Written m_written;
  std::string m_path;
  bool m_pathEmpty = true;
  double m_pathBox[4] = {0, 0, 0, 0};

  std::vector<std::unique_ptr<Font>> m_fonts;
  std::map<std::string, Font*> m_fontsByFile;
  std::map<std::pair<Font*, double>, std::unique_ptr<Sized>> m_sized;
  LOGFONT m_lastFont{};
  Sized* m_lastSized = nullptr;
  std::vector<std::unique_ptr<Picture>> m_pictures;
  std::vector<int> m_shadings;
};
