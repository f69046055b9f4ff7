// Device contexts. A device context keeps the selected pen, brush and font,
// colours, origins and clipping; it draws with cairo into the bitmap
// selected into it (memory and image contexts), or on the page of a
// document of a subclass (PDF files), and, when a recorder is
// attached, records every drawing call as it was made, so that tests can
// assert exact calls instead of pixels. A context without a bitmap draws
// nothing and only records and measures.
//
// The screen resolution is pinned: 96 pixels per inch.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"
#include "platform/draw/TextMeasurer.h"

class Canvas;
class PageCanvas;
class Image;
struct ShownGlyphs;

constexpr int kScreenPixelsPerInch = 96;

// One drawing call as it was made: its name, its integer arguments in
// logical coordinates, its text and the state it was drawn with.
struct DrawCall {
  std::string op;
  std::vector<int> args;
  CString text;
  UINT format = 0;
  LOGPEN pen;
  LOGBRUSH brush;
  LOGFONT font;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = OPAQUE;
  // "op(a,b,c)" and, with a text, ` "text"`.
  std::string ToString() const;
};

class DrawRecorder {
 public:
  void Add(DrawCall call) { m_calls.push_back(std::move(call)); }
  const std::vector<DrawCall>& Calls() const { return m_calls; }
  std::vector<const DrawCall*> Find(const std::string& op) const;
  int Count(const std::string& op) const { return static_cast<int>(Find(op).size()); }
  std::vector<std::string> Lines() const;
  void Clear() { m_calls.clear(); }

 private:
  std::vector<DrawCall> m_calls;
};

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  CDC();
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory context like `dc`: it shares its recorder, measurer and
  // printing flag and draws once a bitmap is selected.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  void SetRecorder(DrawRecorder* recorder) { m_recorder = recorder; }
  DrawRecorder* GetRecorder() const { return m_recorder; }
  // Null returns to the process's default measurer.
  void SetTextMeasurer(TextMeasurer* measurer) { m_measurer = measurer; }
  TextMeasurer& GetTextMeasurer() const { return m_measurer ? *m_measurer : DefaultTextMeasurer(); }
  void SetPrinting(bool printing) { m_printing = printing; }
  BOOL IsPrinting() const { return m_printing; }
  // The size reported as HORZRES and VERTRES; the bitmap's size by default.
  void SetDeviceSize(const CSize& size) { m_deviceSize = size; }
  int GetDeviceCaps(int index) const;

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  const LOGPEN& CurrentPen() const { return m_state.pen; }
  const LOGBRUSH& CurrentBrush() const { return m_state.brush; }
  const LOGFONT& CurrentFont() const { return m_state.font; }
  CBitmap* GetSelectedBitmap() const { return m_bitmap; }

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_state.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  int SetMapMode(int mode);
  int GetMapMode() const { return MM_TEXT; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(const POINT& p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const { return m_state.windowOrg; }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(const POINT& p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const { return m_state.viewportOrg; }
  CPoint GetCurrentPosition() const { return m_state.position; }

  // The state stack: SaveDC returns a level, RestoreDC(-1) the last one.
  int SaveDC();
  BOOL RestoreDC(int saved);

  // Clipping, in logical coordinates at the time of the call.
  int SelectClipRgn(CRgn* region);
  int IntersectClipRect(int l, int t, int r, int b);
  int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int GetClipBox(RECT* box) const;

  CPoint MoveTo(int x, int y);
  CPoint MoveTo(const POINT& p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(const POINT& p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  // Outlined with the pen and filled with the brush; right and bottom are
  // outside, as on the platform.
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(const RECT* r, CBrush* brush);
  void FrameRect(const RECT* r, CBrush* brush);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  // Rectangle gradients only (horizontal and vertical); the triangle mode
  // with a rectangle mesh draws nothing, as on the platform.
  BOOL GradientFill(const TRIVERTEX* vertices, UINT vertexCount, const GRADIENT_RECT* mesh, UINT meshCount,
                    DWORD mode);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);
  void DrawImage(const Image& image, const CRect& rect);

  // Text is Windows-1252. DrawText returns the height of the text; with
  // DT_CALCRECT it only measures (nothing is drawn or recorded) and sets
  // the rectangle's right and bottom edges.
  int DrawText(const CString& text, RECT* rect, UINT format);
  int DrawText(const char* text, int count, RECT* rect, UINT format);
  // With DT_MODIFYSTRING the text becomes the line as shown (cut with its
  // ellipsis), as the platform writes it back.
  int DrawText(CString& text, RECT* rect, UINT format);
  BOOL TextOut(int x, int y, const CString& text);
  CSize GetTextExtent(const CString& text) const;
  CSize GetTextExtent(const char* text, int count) const { return GetTextExtent(CString(text, count)); }
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

 protected:
  struct State {
    LOGPEN pen;
    LOGBRUSH brush;
    LOGFONT font;
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    CPoint windowOrg;
    CPoint viewportOrg;
    CPoint position;
    bool clipped = false;
    std::vector<CRect> clip;  // device coordinates
  };

  // A drawing told to the recorder, if there is one; the list form builds
  // no vector when there is none (every label of a page is a drawing).
  void Record(const char* op, std::initializer_list<int> args, const CString& text = CString(), UINT format = 0);
  void Record(const char* op, std::vector<int> args, const CString& text = CString(), UINT format = 0);
  // Begins a drawing (clip and origin applied); null when there is
  // nothing to draw on.
  Canvas* Begin();
  void End(Canvas* canvas);
  // On a page, the context of the drawings kept from one call to the next
  // while the clip and origin stay: a context made, clipped and given its
  // font for every label cost the PDF pages more than their text. Begin
  // saves its state and End restores it; text is drawn on it as it is, so
  // that its font stays chosen. Null on a bitmap.
  Canvas* Kept();
  // Forgets the kept context (the page is finished or changes), its
  // waiting lines shown first.
  void DropKept();
  // Shows the lines waiting on the kept context.
  void FlushGlyphs();
  // Whether a box of the kept context's coordinates lies inside what it shows.
  bool InsideKept(double left, double top, double right, double bottom) const;
  void ApplyPen(Canvas* canvas, const LOGPEN& pen);
  CPoint ToDevice(int x, int y) const;
  void RenderLine(Canvas* canvas, double x0, double y0, double x1, double y1);
  // With mayWait, a line on the kept context may wait to be shown with the
  // lines after it (FlushGlyphs); without, it is shown at once.
  void ShowTextLine(Canvas* canvas, const CString& line, int x, int y, bool mayWait = true);

  State m_state;
  // The saved states, the first m_savedCount of them in use: the others
  // keep their clip's room for the next save (a label saves and restores).
  std::vector<State> m_saved;
  size_t m_savedCount = 0;
  // The glyphs of the line being shown, kept for the next line.
  std::unique_ptr<ShownGlyphs> m_glyphs;
  DrawRecorder* m_recorder = nullptr;
  TextMeasurer* m_measurer = nullptr;
  bool m_printing = false;
  CSize m_deviceSize;
  CBitmap* m_bitmap = nullptr;
  // The page of a subclass drawn on in place of a bitmap (vector output),
  // and the scale from this context's pixels to that page's units.
  PageCanvas* m_page = nullptr;
  double m_targetScale = 1.0;
  Canvas* m_kept = nullptr;
  struct KeptFor {
    const PageCanvas* page = nullptr;
    double scale = 1.0;
    bool clipped = false;
    std::vector<CRect> clip;
    CPoint origin;
    double visible[4] = {0, 0, 0, 0};  // the clip's extents, in its coordinates
  } m_keptFor;
  int m_pixelsPerInch = kScreenPixelsPerInch;
};

// A context that draws into its own bitmap, filled with a background.
class CImageDC : public CDC {
 public:
  CImageDC(int width, int height, COLORREF background = RGB(255, 255, 255));
  CBitmap& GetBitmap() { return m_own; }
  bool SavePng(const char* path) const { return m_own.SavePng(path); }

 private:
  CBitmap m_own;
};

// The text lines that DrawText lays out: the text split at line breaks and,
// with DT_WORDBREAK, wrapped at blanks to the width. Shared with the callers
// that must know where text breaks.
std::vector<CString> LayoutTextLines(TextMeasurer& measurer, const LOGFONT& font, const CString& text, int width,
                                     UINT format);

// A line cut to the width with an ellipsis ("…") as the format asks:
// DT_END_ELLIPSIS cuts at the end, DT_WORD_ELLIPSIS after the last whole
// word, DT_PATH_ELLIPSIS in the middle of a path, keeping its last part. A
// line that fits, or a format without these flags, comes back unchanged.
CString EllipsizeLine(TextMeasurer& measurer, const LOGFONT& font, const CString& line, int width, UINT format);

// Stock objects of the platform.
CGdiObject* GetStockObject(int index);
