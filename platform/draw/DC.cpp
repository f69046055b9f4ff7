/*
 * Keeps a GDI-style drawing context on top of a Canvas: selected pens, brushes, fonts, colours,
 * origins and clip live in m_state, and each drawing call turns them into canvas operations. A
 * call is first handed to the optional recorder, then drawn between Begin and End, which pick
 * either the context kept open on a page or a fresh one on the selected bitmap. Text is laid out
 * by LayoutTextLines and EllipsizeLine and ends in ShowTextLine, which may hold glyphs back so
 * that several lines go out in one call. Glyphs held back must be flushed before anything else is
 * drawn on the kept context, or the stacking order changes.
 */
#include "platform/draw/DC.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/cp1252.h"
#include "platform/draw/CairoFonts.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Image.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

// ---------------------------------------------------------------- recording

std::string DrawCall::ToString() const {
  // Gives one line such as TextOut(5,7) "OK": the arguments joined by commas, then the text in
  // quotes if there is some. The text is held in Windows-1252 and is converted to UTF-8 here.
  std::string s = op + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(args[i]);
  }
  s += ")";
  if (!text.IsEmpty()) s += " \"" + cp1252::ToUtf8(text.str()) + "\"";
  return s;
}

std::vector<const DrawCall*> DrawRecorder::Find(const std::string& op) const {
  // The pointers refer to the recorder's own entries, so use them before the recorder changes or
  // goes away.
  std::vector<const DrawCall*> found;
  for (const DrawCall& c : m_calls)
    if (c.op == op) found.push_back(&c);
  return found;
}

std::vector<std::string> DrawRecorder::Lines() const {
  std::vector<std::string> lines;
  for (const DrawCall& c : m_calls) lines.push_back(c.ToString());
  return lines;
}

// ------------------------------------------------------------ stock objects

namespace {

struct StockObjects {
  CBrush white, ltgray, gray, dkgray, black, null;
  CPen whitePen, blackPen, nullPen;
  CFont ansiVar, defaultGui;
  StockObjects() {
    white.CreateSolidBrush(RGB(255, 255, 255));
    ltgray.CreateSolidBrush(RGB(192, 192, 192));
    gray.CreateSolidBrush(RGB(128, 128, 128));
    dkgray.CreateSolidBrush(RGB(64, 64, 64));
    black.CreateSolidBrush(RGB(0, 0, 0));
    null.CreateBrushIndirect(LOGBRUSH{BS_NULL, 0, 0});
    whitePen.CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    blackPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    nullPen.CreatePen(PS_NULL, 0, 0);
    // Both fonts are made from this one structure, so they differ only in the height and face name
    // set before each creation.
    LOGFONT lf;
    // A negative height asks for the character height, not the height of the whole line cell.
    lf.lfHeight = -13;
    lf.SetFaceName("MS Sans Serif");
    ansiVar.CreateFontIndirect(&lf);
    lf.lfHeight = -11;
    lf.SetFaceName("MS Shell Dlg");
    defaultGui.CreateFontIndirect(&lf);
  }
};

StockObjects& Stock() {
  // Built on first use, so a context that is itself a global can be constructed before any other
  // global here without meeting unmade objects.
  static StockObjects objects;
  return objects;
}

// A single & marks a shortcut letter and is dropped, while a doubled one stands for a real
// ampersand: "Save && E&xit" becomes "Save & Exit".
CString StripPrefixes(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c == '&') {
      if (text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

// The objects are shared by all callers and stay owned by Stock(), so a caller must not delete
// them. An index not listed gives null.
CGdiObject* GetStockObject(int index) {
  StockObjects& s = Stock();
  switch (index) {
    case WHITE_BRUSH: return &s.white;
    case LTGRAY_BRUSH: return &s.ltgray;
    case GRAY_BRUSH: return &s.gray;
    case DKGRAY_BRUSH: return &s.dkgray;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.null;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case ANSI_VAR_FONT: return &s.ansiVar;
    case DEFAULT_GUI_FONT: return &s.defaultGui;
    default: return nullptr;
  }
}

// ----------------------------------------------------------------- layout

std::vector<CString> LayoutTextLines(TextMeasurer& measurer, const LOGFONT& font, const CString& text, int width,
                                     UINT format) {
  std::vector<CString> lines;
  // Empty text has no lines at all, so DrawText gives it a height of 0.
  if (text.IsEmpty()) return lines;
  // Line breaks are removed, not replaced by blanks: "a\nb" becomes "ab".
  if (format & DT_SINGLELINE) {
    CString line = text;
    line.Remove('\r');
    line.Remove('\n');
    lines.push_back(std::move(line));
    return lines;
  }
  int start = 0;
  // The test includes the text length so that a final line break still yields an empty last line:
  // "a\n" has length 2, start becomes 2, and the result is "a" and "".
  while (start <= text.GetLength()) {
    int end = text.Find('\n', start);
    CString paragraph = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    paragraph.Remove('\r');
    if (!(format & DT_WORDBREAK)) {
      lines.push_back(std::move(paragraph));
    } else {
      // Greedy wrap at blanks; a word wider than the line stands alone.
      CString line;
      int pos = 0;
      // Tells a line with no word yet from one whose words so far are empty. Two blanks in a row
      // produce an empty word, and joining it with a blank keeps the spacing as written.
      bool any = false;
      while (pos < paragraph.GetLength()) {
        int blank = paragraph.Find(' ', pos);
        CString word = blank < 0 ? paragraph.Mid(pos) : paragraph.Mid(pos, blank - pos);
        pos = blank < 0 ? paragraph.GetLength() : blank + 1;
        CString candidate = any ? line + " " + word : word;
        // The first word of a paragraph is taken without measuring. If 7 characters fit in a
        // fixed-width font, "one two three" grows to "one two", the third word overflows it, and
        // "three" starts the next line.
        if (any && measurer.TextWidth(font, candidate) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        any = true;
      }
      // Also runs for an empty paragraph, so a blank line in the text keeps its height.
      lines.push_back(std::move(line));
    }
    if (end < 0) break;
    start = end + 1;
  }
  return lines;
}

namespace {
constexpr char kEllipsis = '\x85';  // "…" in Windows-1252
}

// Shortens a line that is too wide, trying the path rule first, then the word rule, then a cut at
// any character. Each loop starts with the longest candidate, so the first one that fits keeps the
// most text.
CString EllipsizeLine(TextMeasurer& measurer, const LOGFONT& font, const CString& line, int width, UINT format) {
  if (!(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) return line;
  if (measurer.TextWidth(font, line) <= width) return line;
  const CString dots(kEllipsis);
  auto fits = [&](const CString& t) { return measurer.TextWidth(font, t) <= width; };
  if (format & DT_PATH_ELLIPSIS) {
    // The last part of the path stays whole; the start gives way.
    int slash = std::max(line.ReverseFind('\\'), line.ReverseFind('/'));
    // A separator at position 0 leaves nothing before it to give way, so such a line goes on to
    // the rules below.
    if (slash > 0) {
      const CString tail = line.Mid(slash);
      // With "C:\dir\file.txt" the last separator is at 6, so the first try keeps 5 characters:
      // "C:\di…\file.txt". Each further try drops one more character before the dots.
      for (int keep = slash - 1; keep >= 0; --keep) {
        CString candidate = line.Left(keep) + dots + tail;
        if (fits(candidate)) return candidate;
      }
      CString cut = dots + tail;
      if (fits(cut)) return cut;
      // Even the last part is too wide: cut it at its end.
      return EllipsizeLine(measurer, font, cut, width, DT_END_ELLIPSIS);
    }
  }
  if (format & DT_WORD_ELLIPSIS) {
    // Walks back from blank to blank: "Open the file" is tried as "Open the…" and then as "Open…".
    // If neither fits, the character cut below takes over.
    for (int end = line.GetLength() - 1; end > 0; --end) {
      if (line[end] != ' ') continue;
      CString candidate = line.Left(end);
      candidate.TrimRight();
      candidate += dots;
      if (fits(candidate)) return candidate;
    }
  }
  for (int keep = line.GetLength() - 1; keep > 0; --keep) {
    CString candidate = line.Left(keep) + dots;
    if (fits(candidate)) return candidate;
  }
  // The dots are returned even when they are wider than the space, so a shortened line is never
  // empty.
  return dots;
}

// ------------------------------------------------------------ the context

CDC::CDC() {
  // Starting with stock objects means the first SelectObject already returns an object the caller
  // can select again later. Drawing uses the copied description; the pointer serves only as that
  // return value.
  m_state.pen = Stock().blackPen.Description();
  m_state.penObject = &Stock().blackPen;
  m_state.brush = Stock().white.Description();
  m_state.brushObject = &Stock().white;
  m_state.font = Stock().ansiVar.Description();
  m_state.fontObject = &Stock().ansiVar;
}

// Text buffers kept between calls: glyphs is the work space for the line being laid out, while
// pending holds finished positions in logical coordinates, so lines from different places can
// share one call. The font and colour belong to pending and may differ from those now selected.
struct ShownGlyphs {
  std::vector<cairo_glyph_t> glyphs;
  // The lines of one font and colour waiting on the kept context, shown in
  // one call: the same text operators for them, but a page of labels each
  // shown by itself spent most of its time in the handling of each call.
  std::vector<cairo_glyph_t> pending;
  LOGFONT font{};
  COLORREF colour = 0;
};

// Closing the kept context also shows the glyphs still waiting; without this the last text drawn
// on a page would be lost.
CDC::~CDC() { DropKept(); }

// Takes over the recorder and measurer, so drawing off screen is recorded in the same list and
// measured the same way. No bitmap is selected yet, and until one is, drawing calls are recorded
// but paint nothing.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (dc) {
    m_recorder = dc->m_recorder;
    m_measurer = dc->m_measurer;
    m_printing = dc->m_printing;
  }
  return TRUE;
}

BOOL CDC::DeleteDC() {
  m_bitmap = nullptr;
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return m_pixelsPerInch;
    case HORZRES:
      // A device size set explicitly wins over the size of the selected bitmap; with neither, the
      // answer is 0.
      return m_deviceSize.cx ? m_deviceSize.cx : (m_bitmap ? m_bitmap->GetSize().cx : 0);
    case VERTRES:
      return m_deviceSize.cy ? m_deviceSize.cy : (m_bitmap ? m_bitmap->GetSize().cy : 0);
    default: return 0;
  }
}

// Null leaves the selection as it is and just returns the current pen. The brush, font and bitmap
// versions below work the same way.
CPen* CDC::SelectObject(CPen* pen) {
  CPen* previous = m_state.penObject;
  if (pen) {
    m_state.pen = pen->Description();
    m_state.penObject = pen;
  }
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* previous = m_state.brushObject;
  if (brush) {
    m_state.brush = brush->Description();
    m_state.brushObject = brush;
  }
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* previous = m_state.fontObject;
  if (font) {
    m_state.font = font->Description();
    m_state.fontObject = font;
  }
  return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* previous = m_bitmap;
  // The bitmap is kept outside m_state, so SaveDC and RestoreDC do not touch it.
  if (bitmap) m_bitmap = bitmap;
  return previous;
}

CGdiObject* CDC::SelectStockObject(int index) {
  CGdiObject* object = GetStockObject(index);
  // The casts pick the matching SelectObject overload. An unknown index gives a null object, for
  // which all three casts fail, so nothing is selected.
  if (auto* pen = dynamic_cast<CPen*>(object)) return SelectObject(pen);
  if (auto* brush = dynamic_cast<CBrush*>(object)) return SelectObject(brush);
  if (auto* font = dynamic_cast<CFont*>(object)) return SelectObject(font);
  return nullptr;
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color); }
int CDC::SetBkMode(int mode) { return std::exchange(m_state.bkMode, mode); }
// The mapping mode is fixed: one logical unit is one pixel, which is why ToDevice only shifts and
// never scales.
int CDC::SetMapMode(int) { return MM_TEXT; }
CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_state.windowOrg, CPoint(x, y)); }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_state.viewportOrg, CPoint(x, y)); }

int CDC::SaveDC() {
  // Slots left behind by RestoreDC are overwritten before the stack grows; m_savedCount, not the
  // vector's size, says how many are in use.
  if (m_savedCount < m_saved.size()) m_saved[m_savedCount] = m_state;
  else m_saved.push_back(m_state);
  return static_cast<int>(++m_savedCount);
}

BOOL CDC::RestoreDC(int saved) {
  if (m_savedCount == 0) return FALSE;
  // A negative number counts back from the newest save. With three saves, -1 gives level 3 and
  // restores m_saved[2]; a positive number names the level SaveDC returned.
  int level = saved < 0 ? static_cast<int>(m_savedCount) + 1 + saved : saved;
  if (level < 1 || level > static_cast<int>(m_savedCount)) return FALSE;
  m_state = m_saved[level - 1];
  // Dropping to level - 1 discards the restored save and all newer ones, so a level can be
  // restored once.
  m_savedCount = level - 1;
  return TRUE;
}

// Maps logical to device coordinates: with a window origin of 10 and a viewport origin of 3, x =
// 15 becomes 8.
CPoint CDC::ToDevice(int x, int y) const {
  return CPoint(x - m_state.windowOrg.x + m_state.viewportOrg.x, y - m_state.windowOrg.y + m_state.viewportOrg.y);
}

int CDC::SelectClipRgn(CRgn* region) {
  if (!region) {
    // The flag separates having no clip at all from having an empty one: clipped with an empty
    // list means nothing may be drawn.
    m_state.clipped = false;
    m_state.clip.clear();
    return SIMPLEREGION;
  }
  m_state.clipped = true;
  // The region's rectangles are taken as device coordinates, unlike the logical ones given to
  // IntersectClipRect. Later origin changes therefore do not move the clip.
  m_state.clip = region->Rects();
  return m_state.clip.empty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
  CPoint a = ToDevice(l, t), z = ToDevice(r, b);
  CRect cut(a.x, a.y, z.x, z.y);
  std::vector<CRect> result;
  if (!m_state.clipped) {
    if (!cut.IsRectEmpty()) result.push_back(cut);
  } else {
    // The clip is a list of rectangles, so each is cut separately and those left empty are
    // dropped. The list can only shrink here; SelectClipRgn is the way to widen the clip again.
    for (const CRect& c : m_state.clip) {
      CRect x;
      if (x.IntersectRect(c, cut)) result.push_back(x);
    }
  }
  m_state.clipped = true;
  m_state.clip = std::move(result);
  return m_state.clip.empty() ? NULLREGION : SIMPLEREGION;
}

int CDC::GetClipBox(RECT* box) const {
  CRect device;
  if (m_state.clipped) {
    // UnionRect ignores an empty rectangle, so starting from an empty box does not pull the result
    // towards 0,0.
    for (const CRect& c : m_state.clip) device.UnionRect(device, c);
  } else if (m_bitmap) {
    device = CRect(CPoint(0, 0), m_bitmap->GetSize());
  }
  // The reverse of the shift in ToDevice, because the caller expects logical coordinates.
  const int dx = m_state.windowOrg.x - m_state.viewportOrg.x, dy = m_state.windowOrg.y - m_state.viewportOrg.y;
  device.OffsetRect(dx, dy);
  if (box) *box = device;
  return device.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

void CDC::Record(const char* op, std::initializer_list<int> args, const CString& text, UINT format) {
  // Tests the recorder before building the vector, so drawing without one does not pay for the
  // copy.
  if (m_recorder) Record(op, std::vector<int>(args), text, format);
}

void CDC::Record(const char* op, std::vector<int> args, const CString& text, UINT format) {
  if (!m_recorder) return;
  DrawCall call;
  call.op = op;
  call.args = std::move(args);
  call.text = text;
  call.format = format;
  // The attributes are copied at the moment of the call. A method that changes the state for its
  // own drawing must do so before recording, as FillSolidRect and FillRect do.
  call.pen = m_state.pen;
  call.brush = m_state.brush;
  call.font = m_state.font;
  call.textColor = m_state.textColor;
  call.bkColor = m_state.bkColor;
  call.bkMode = m_state.bkMode;
  m_recorder->Add(std::move(call));
}

// Shows the waiting glyphs with their own font and colour, not those now selected. It leaves its
// colour set on the canvas, so later drawing must set its own.
void CDC::FlushGlyphs() {
  if (!m_kept || !m_glyphs || m_glyphs->pending.empty()) return;
  ShownGlyphs& s = *m_glyphs;
  m_kept->SetColour(s.colour);
  m_kept->ShowGlyphs(s.font, s.pending.data(), static_cast<int>(s.pending.size()));
  s.pending.clear();
}

// Returns the page's open context, reusing it while page, scale, clip and origin are the same as
// when it was set up. It neither saves the state nor flushes waiting glyphs; Begin does both.
// Without a page it returns null.
Canvas* CDC::Kept() {
  if (!m_page) return nullptr;
  const CPoint origin(m_state.viewportOrg.x - m_state.windowOrg.x, m_state.viewportOrg.y - m_state.windowOrg.y);
  const KeptFor& k = m_keptFor;
  if (m_kept && k.page == m_page && k.scale == m_targetScale && k.clipped == m_state.clipped &&
      (!k.clipped || k.clip == m_state.clip) && k.origin == origin)
    return m_kept;
  // Comes before the new set-up because waiting glyphs have to be shown under the clip and origin
  // they were placed for.
  DropKept();
  m_page->OpenContext();
  m_kept = m_page;
  if (m_targetScale != 1.0) m_kept->Scale(m_targetScale, m_targetScale);
  if (m_state.clipped) {
    // The clip is in device coordinates, so it has to be set before the origin is moved.
    for (const CRect& c : m_state.clip) m_kept->Rectangle(c.left, c.top, c.Width(), c.Height());
    // With no rectangles the path would be empty; the zero-size one states plainly that the clip
    // lets nothing through.
    if (m_state.clip.empty()) m_kept->Rectangle(0, 0, 0, 0);
    m_kept->Clip();
  }
  m_kept->Translate(origin.x, origin.y);
  m_keptFor = KeptFor{m_page, m_targetScale, m_state.clipped, m_state.clipped ? m_state.clip : std::vector<CRect>(), origin};
  // Read after the move of the origin, so the visible box is in logical coordinates and InsideKept
  // can compare text positions with it directly.
  m_kept->ClipExtents(m_keptFor.visible[0], m_keptFor.visible[1], m_keptFor.visible[2], m_keptFor.visible[3]);
  return m_kept;
}

bool CDC::InsideKept(double left, double top, double right, double bottom) const {
  // A clip of several rectangles is not one box.
  if (m_keptFor.clipped && m_keptFor.clip.size() > 1) return false;
  const double* v = m_keptFor.visible;
  return left >= v[0] && right <= v[2] && top >= v[1] && bottom <= v[3];
}

// The flush has to come first, since it needs m_kept and an open context.
void CDC::DropKept() {
  FlushGlyphs();
  if (m_kept) m_page->CloseContext();
  m_kept = nullptr;
}

// Opens a drawing step that must be closed by End if the result is not null. End tells a kept
// context from a temporary one by comparing with m_kept, so nothing in between may drop or replace
// the kept context.
Canvas* CDC::Begin() {
  if (Canvas* kept = Kept()) {
    // What was drawn before stays under what is drawn now.
    FlushGlyphs();
    kept->Save();
    return kept;
  }
  cairo_surface_t* surface = m_bitmap ? m_bitmap->Surface() : nullptr;
  // Neither page nor bitmap to draw on: callers skip the painting but still update their state and
  // return as usual.
  if (!surface) return nullptr;
  Canvas* canvas = new CairoCanvas(cairo_create(surface));
  if (m_targetScale != 1.0) canvas->Scale(m_targetScale, m_targetScale);
  if (m_state.clipped) {
    for (const CRect& c : m_state.clip) canvas->Rectangle(c.left, c.top, c.Width(), c.Height());
    if (m_state.clip.empty()) canvas->Rectangle(0, 0, 0, 0);
    canvas->Clip();
  }
  canvas->Translate(m_state.viewportOrg.x - m_state.windowOrg.x, m_state.viewportOrg.y - m_state.windowOrg.y);
  return canvas;
}

void CDC::End(Canvas* canvas) {
  if (!canvas) return;
  if (canvas != m_kept) {
    delete canvas;
    return;
  }
  // The path is not part of the saved state: a path left unfilled would
  // join the next drawing's.
  canvas->NewPath();
  canvas->Restore();
}

// Callers test for PS_NULL first, because a style not listed here is drawn as a solid line. A
// width of 0 or less means one pixel. The dash tables alternate drawn and empty lengths.
void CDC::ApplyPen(Canvas* canvas, const LOGPEN& pen) {
  canvas->SetColour(pen.lopnColor);
  const double width = pen.lopnWidth <= 0 ? 1.0 : pen.lopnWidth;
  static const double dash[] = {18, 6};
  static const double dot[] = {3, 3};
  static const double dashDot[] = {9, 6, 3, 6};
  static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (pen.lopnStyle) {
    case PS_DASH: canvas->SetPen(width, dash, 2); break;
    case PS_DOT: canvas->SetPen(width, dot, 2); break;
    case PS_DASHDOT: canvas->SetPen(width, dashDot, 4); break;
    case PS_DASHDOTDOT: canvas->SetPen(width, dashDotDot, 6); break;
    default: canvas->SetPen(width, nullptr, 0); break;
  }
}

namespace {

// Offset that puts odd-width strokes on pixel centres.
double StrokeOffset(const LOGPEN& pen) {
  // A stroke is centred on its path: one pixel wide at x = 10 it would half cover two columns,
  // while at 10.5 it fills column 10 exactly. At width 2, x = 10 already covers columns 9 and 10
  // in full.
  const int w = pen.lopnWidth <= 0 ? 1 : pen.lopnWidth;
  return (w % 2) ? 0.5 : 0.0;
}

// Fills the current path. A null brush paints nothing, and a solid fill keeps the path so that the
// caller can stroke the same outline.
void FillWithBrush(Canvas* canvas, const LOGBRUSH& brush, int bkMode, COLORREF bkColor) {
  if (brush.lbStyle == BS_NULL) return;
  if (brush.lbStyle == BS_SOLID) {
    canvas->SetColour(brush.lbColor);
    canvas->FillPreserve();
    return;
  }
  double x0, y0, x1, y1;
  // The extents have to be read here, before NewPath discards the shape they come from.
  canvas->FillExtents(x0, y0, x1, y1);
  canvas->Save();
  canvas->ClipPreserve();
  // In opaque mode the gaps between hatch lines get the background colour; otherwise what lies
  // beneath shows through.
  if (bkMode == OPAQUE) {
    canvas->SetColour(bkColor);
    canvas->Paint();
  }
  canvas->SetColour(brush.lbColor);
  canvas->SetPen(1.0, nullptr, 0);
  canvas->NewPath();
  const double span = (x1 - x0) + (y1 - y0);
  const int h = brush.lbHatch;
  for (double d = -span; d <= span; d += 8) {
    if (h == HS_HORIZONTAL || h == HS_CROSS) {
      canvas->MoveTo(x0, y0 + d + 0.5);
      canvas->LineTo(x1, y0 + d + 0.5);
    }
    if (h == HS_VERTICAL || h == HS_CROSS) {
      canvas->MoveTo(x0 + d + 0.5, y0);
      canvas->LineTo(x0 + d + 0.5, y1);
    }
    if (h == HS_FDIAGONAL || h == HS_DIAGCROSS) {
      canvas->MoveTo(x0 + d, y0);
      canvas->LineTo(x0 + d + span, y0 + span);
    }
    if (h == HS_BDIAGONAL || h == HS_DIAGCROSS) {
      canvas->MoveTo(x0 + d, y1);
      canvas->LineTo(x0 + d + span, y1 - span);
    }
  }
  canvas->Stroke();
  canvas->Restore();
}

}  // namespace

void CDC::RenderLine(Canvas* canvas, double x0, double y0, double x1, double y1) {
  if (m_state.pen.lopnStyle == PS_NULL) return;
  const double o = StrokeOffset(m_state.pen);
  ApplyPen(canvas, m_state.pen);
  canvas->MoveTo(x0 + o, y0 + o);
  canvas->LineTo(x1 + o, y1 + o);
  canvas->Stroke();
}

CPoint CDC::MoveTo(int x, int y) {
  Record("MoveTo", {x, y});
  // The position is stored in logical coordinates, so a later change of origin also moves where
  // the next line starts.
  return std::exchange(m_state.position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
  Record("LineTo", {x, y});
  if (Canvas* canvas = Begin()) {
    RenderLine(canvas, m_state.position.x, m_state.position.y, x, y);
    End(canvas);
  }
  // The position moves on even when there was nothing to draw on.
  m_state.position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::vector<int> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  Record("Polyline", args);
  if (Canvas* canvas = Begin()) {
    // Each segment is stroked by itself, so a dash pattern starts again at every point. The
    // current position is neither used nor changed.
    for (int i = 1; i < count; ++i) RenderLine(canvas, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    End(canvas);
  }
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::vector<int> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  Record("Polygon", args);
  if (Canvas* canvas = Begin()) {
    const double o = StrokeOffset(m_state.pen);
    canvas->MoveTo(points[0].x + o, points[0].y + o);
    for (int i = 1; i < count; ++i) canvas->LineTo(points[i].x + o, points[i].y + o);
    canvas->ClosePath();
    // The fill goes first so that the outline lies on top of it.
    FillWithBrush(canvas, m_state.brush, m_state.bkMode, m_state.bkColor);
    if (m_state.pen.lopnStyle != PS_NULL) {
      ApplyPen(canvas, m_state.pen);
      canvas->Stroke();
    }
    End(canvas);
  }
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  Record("Rectangle", {l, t, r, b});
  if (Canvas* canvas = Begin()) {
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    const bool pen = m_state.pen.lopnStyle != PS_NULL;
    // The outline runs on the last pixel inside the right and bottom edges.
    const double o = StrokeOffset(m_state.pen);
    // For 0,0,10,10 and a one-pixel pen the path runs from 0.5 to 9.5, so the stroke covers pixels
    // 0 to 9. Without a pen the fill is 9 by 9.
    if (pen) canvas->Rectangle(rc.left + o, rc.top + o, rc.Width() - 1, rc.Height() - 1);
    else canvas->Rectangle(rc.left, rc.top, rc.Width() - 1, rc.Height() - 1);
    FillWithBrush(canvas, m_state.brush, m_state.bkMode, m_state.bkColor);
    if (pen) {
      ApplyPen(canvas, m_state.pen);
      canvas->Stroke();
    }
    End(canvas);
  }
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  Record("Ellipse", {l, t, r, b});
  if (Canvas* canvas = Begin()) {
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    // The lower limit of 1 keeps both radii above zero when the box is empty or one pixel wide.
    const double w = std::max(1, rc.Width() - 1), h = std::max(1, rc.Height() - 1);
    // For a box from 0 to 11, w is 10: centre 5.5, radius 5, and the path runs from 0.5 to 10.5.
    canvas->Ellipse(rc.left + 0.5 + w / 2, rc.top + 0.5 + h / 2, w / 2, h / 2);
    FillWithBrush(canvas, m_state.brush, m_state.bkMode, m_state.bkColor);
    if (m_state.pen.lopnStyle != PS_NULL) {
      ApplyPen(canvas, m_state.pen);
      canvas->Stroke();
    }
    End(canvas);
  }
  return TRUE;
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
  if (r) FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // As on the platform, the fill leaves its colour as the background colour.
  m_state.bkColor = color;
  Record("FillSolidRect", {x, y, x + cx, y + cy, static_cast<int>(color)});
  if (Canvas* canvas = Begin()) {
    canvas->SetColour(color);
    canvas->Rectangle(x, y, cx, cy);
    canvas->Fill();
    End(canvas);
  }
}

void CDC::FillRect(const RECT* r, CBrush* brush) {
  if (!r || !brush) return;
  const LOGBRUSH saved = m_state.brush;
  // The brush is put in the state for the length of the call, so the recorder sees the one really
  // used; the selected brush comes back at the end.
  m_state.brush = brush->Description();
  Record("FillRect", {r->left, r->top, r->right, r->bottom});
  if (Canvas* canvas = Begin()) {
    canvas->Rectangle(r->left, r->top, r->right - r->left, r->bottom - r->top);
    FillWithBrush(canvas, m_state.brush, m_state.bkMode, m_state.bkColor);
    End(canvas);
  }
  m_state.brush = saved;
}

void CDC::FrameRect(const RECT* r, CBrush* brush) {
  if (!r || !brush) return;
  const LOGBRUSH saved = m_state.brush;
  m_state.brush = brush->Description();
  Record("FrameRect", {r->left, r->top, r->right, r->bottom});
  if (Canvas* canvas = Begin()) {
    canvas->SetColour(brush->Description().lbColor);
    canvas->SetPen(1.0, nullptr, 0);
    // Half a pixel inwards on every side, so the one-pixel frame stays inside the rectangle: 0 to
    // 10 is framed on pixels 0 and 9.
    canvas->Rectangle(r->left + 0.5, r->top + 0.5, r->right - r->left - 1, r->bottom - r->top - 1);
    canvas->Stroke();
    End(canvas);
  }
  m_state.brush = saved;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  Record("SetPixel", {x, y, static_cast<int>(color)});
  if (Canvas* canvas = Begin()) {
    canvas->SetColour(color);
    canvas->Rectangle(x, y, 1, 1);
    canvas->Fill();
    End(canvas);
  }
  // Returns the colour asked for, not the pixel's earlier one.
  return color;
}

COLORREF CDC::GetPixel(int x, int y) const {
  // This is CLR_INVALID, the platform's answer for a pixel that cannot be read.
  if (!m_bitmap) return 0xFFFFFFFF;
  CPoint d = ToDevice(x, y);
  return m_bitmap->GetPixel(d.x, d.y);
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, UINT vertexCount, const GRADIENT_RECT* mesh, UINT meshCount,
                       DWORD mode) {
  if (!vertices || !mesh) return FALSE;
  std::vector<int> args{static_cast<int>(mode)};
  for (UINT i = 0; i < vertexCount; ++i) {
    const TRIVERTEX& v = vertices[i];
    // Channels have 16 bits, with the visible value in the high byte: 0xFF00 is recorded as 255.
    // The painting below uses the full range, scaled to 0 to 1.
    args.insert(args.end(), {v.x, v.y, v.Red >> 8, v.Green >> 8, v.Blue >> 8});
  }
  Record("GradientFill", args);
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return TRUE;
  Canvas* canvas = Begin();
  if (!canvas) return TRUE;
  for (UINT m = 0; m < meshCount; ++m) {
    // The mesh refers to vertices by index; a pair pointing past the array is skipped and the
    // others are still drawn.
    if (mesh[m].UpperLeft >= vertexCount || mesh[m].LowerRight >= vertexCount) continue;
    const TRIVERTEX& a = vertices[mesh[m].UpperLeft];
    const TRIVERTEX& b = vertices[mesh[m].LowerRight];
    const double from[3] = {a.Red / 65535.0, a.Green / 65535.0, a.Blue / 65535.0},
                 to[3] = {b.Red / 65535.0, b.Green / 65535.0, b.Blue / 65535.0};
    canvas->FillGradient(a.x, a.y, b.x - a.x, b.y - a.y, mode == GRADIENT_FILL_RECT_H, from, to);
  }
  End(canvas);
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  if (!source || rop != SRCCOPY) return FALSE;
  // The name follows the sizes, not the method called: a StretchBlt with equal sizes is recorded
  // as BitBlt. A call is recorded even if no source pixels turn out to be available.
  Record(srcWidth == width && srcHeight == height ? "BitBlt" : "StretchBlt",
         {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight});
  if (!source->m_bitmap || !source->m_bitmap->Surface() || srcWidth == 0 || srcHeight == 0) return TRUE;
  cairo_surface_t* from = source->m_bitmap->Surface();
  // Cairo requires a flush before the pixels are read directly, so that pending drawing has
  // reached memory.
  cairo_surface_flush(from);
  const int fromWidth = cairo_image_surface_get_width(from), fromHeight = cairo_image_surface_get_height(from);
  const int stride = cairo_image_surface_get_stride(from);
  const unsigned char* data = cairo_image_surface_get_data(from);
  // The source rectangle within the bitmap; what lies outside it is not
  // drawn, and the destination shrinks with it.
  const CPoint s = source->ToDevice(xSrc, ySrc);
  const double sx = static_cast<double>(width) / srcWidth, sy = static_cast<double>(height) / srcHeight;
  int left = s.x, top = s.y, right = s.x + srcWidth, bottom = s.y + srcHeight;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Cutting the source must also shift the target. Stretching 50 source pixels from -10 to a width
  // of 100 gives a scale of 2: left becomes 0, right 40, and the part is drawn 20 units further
  // right and 80 wide.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, fromWidth), bottom = std::min(bottom, fromHeight);
  if (!data || right <= left || bottom <= top) return TRUE;
  Canvas* canvas = Begin();
  if (!canvas) return TRUE;
  canvas->Save();
  canvas->Rectangle(x, y, width, height);
  canvas->Clip();
  // The stride counts bytes but left counts pixels, so the row is found on the byte pointer and
  // left is added after the cast.
  canvas->PaintPixels(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(top) * stride) + left,
                      right - left, bottom - top, stride, x + (left - s.x) * sx, y + (top - s.y) * sy,
                      (right - left) * sx, (bottom - top) * sy, false);
  canvas->Restore();
  End(canvas);
  return TRUE;
}

void CDC::DrawImage(const Image& image, const CRect& rect) {
  // Recorded before the checks, so an image that cannot be drawn still shows up in the recording.
  Record("DrawImage", {rect.left, rect.top, rect.right, rect.bottom}, image.GetPath());
  if (!image.IsValid() || rect.Width() == 0 || rect.Height() == 0) return;
  Canvas* canvas = Begin();
  if (!canvas) return;
  canvas->PaintPixels(image.Pixels().data(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, rect.left,
                      rect.top, rect.Width(), rect.Height(), true);
  End(canvas);
}

// ------------------------------------------------------------------- text

void CDC::ShowTextLine(Canvas* canvas, const CString& line, int x, int y, bool mayWait) {
  // Here x and y give the top left corner of the line; glyphs stand on the baseline, tm.tmAscent
  // below it.
  const LOGFONT& font = m_state.font;
  TEXTMETRIC tm = GetTextMeasurer().Metrics(font);
  // The width only for what is drawn beside the glyphs.
  const bool besides = m_state.bkMode == OPAQUE || font.lfUnderline || font.lfStrikeOut;
  const int width = besides ? GetTextMeasurer().TextWidth(font, line) : 0;
  // On the kept context an upright line is placed by its coordinates, not
  // by moving the origin.
  const bool placed = canvas != m_kept || font.lfEscapement != 0;
  const double left = placed ? 0 : x, top = placed ? 0 : y;
  if (!m_glyphs) m_glyphs = std::make_unique<ShownGlyphs>();
  std::vector<cairo_glyph_t>& glyphs = m_glyphs->glyphs;
  const int advance = LayOutLine(font, line, glyphs);
  // Only a line wholly inside what the kept context shows waits: it is
  // shown whole, by itself or with others.
  if (mayWait && !placed && !besides && InsideKept(left, top, left + advance, top + tm.tmHeight)) {
    // Waiting glyphs share a single font and colour, so a change in either shows the old ones
    // first.
    ShownGlyphs& s = *m_glyphs;
    if (!s.pending.empty() && (!(s.font == font) || s.colour != m_state.textColor)) FlushGlyphs();
    s.font = font;
    s.colour = m_state.textColor;
    for (const cairo_glyph_t& g : glyphs) s.pending.push_back({g.index, g.x + left, top + tm.tmAscent});
    return;
  }
  // This line is drawn at once, so text that has been waiting must go out before it to stay
  // underneath.
  FlushGlyphs();
  if (placed) {
    canvas->Save();
    canvas->Translate(x, y);
    // Escapement is in tenths of a degree, counterclockwise, while the canvas has y pointing down,
    // hence the minus: 900 turns the line by a quarter circle upwards.
    if (font.lfEscapement != 0) canvas->Rotate(-font.lfEscapement * M_PI / 1800.0);
  }
  if (m_state.bkMode == OPAQUE) {
    canvas->SetColour(m_state.bkColor);
    canvas->Rectangle(left, top, width, tm.tmHeight);
    canvas->Fill();
  }
  canvas->SetColour(m_state.textColor);
  for (cairo_glyph_t& g : glyphs) {
    g.x += left;
    g.y = top + tm.tmAscent;
  }
  if (!glyphs.empty()) canvas->ShowGlyphs(font, glyphs.data(), static_cast<int>(glyphs.size()));
  if (font.lfUnderline || font.lfStrikeOut) {
    // A fourteenth of the font size but at least one pixel: 28 pixels give 2, 11 pixels give 1.
    const double thickness = std::max(1.0, FontEmPixels(font) / 14.0);
    if (font.lfUnderline) canvas->Rectangle(left, top + tm.tmAscent + thickness, width, thickness);
    if (font.lfStrikeOut) canvas->Rectangle(left, top + tm.tmAscent - tm.tmAscent / 3.0, width, thickness);
    canvas->Fill();
  }
  if (placed) canvas->Restore();
}

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format) {
  return DrawText(count < 0 ? CString(text) : CString(text, count), rect, format);
}

int CDC::DrawText(CString& text, RECT* rect, UINT format) {
  // The cast selects the overload for constant text; without it this method would call itself
  // without end.
  const int height = DrawText(static_cast<const CString&>(text), rect, format);
  if (rect && (format & DT_MODIFYSTRING) && !(format & DT_CALCRECT)) {
    const CString shown = (format & DT_NOPREFIX) ? text : StripPrefixes(text);
    const std::vector<CString> lines = LayoutTextLines(GetTextMeasurer(), m_state.font, shown, rect->right - rect->left, format);
    // Only text that comes out as one line is replaced by what was shown; with several lines the
    // caller's string is left alone.
    if (lines.size() == 1) text = EllipsizeLine(GetTextMeasurer(), m_state.font, lines[0], rect->right - rect->left, format);
  }
  return height;
}

int CDC::DrawText(const CString& text, RECT* rect, UINT format) {
  if (!rect) return 0;
  TextMeasurer& measurer = GetTextMeasurer();
  CString stripped;
  if (!(format & DT_NOPREFIX)) stripped = StripPrefixes(text);
  const CString& shown = (format & DT_NOPREFIX) ? text : stripped;
  const CRect box(*rect);
  std::vector<CString> lines = LayoutTextLines(measurer, m_state.font, shown, box.Width(), format);
  const int lineHeight = measurer.Metrics(m_state.font).tmHeight;
  const int height = static_cast<int>(lines.size()) * lineHeight;
  // Measuring only: the rectangle is fitted to the text and returned before anything is recorded
  // or drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const CString& l : lines) widest = std::max(widest, measurer.TextWidth(m_state.font, l));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  // The text is recorded as passed in, with its & marks.
  Record("DrawText", {box.left, box.top, box.right, box.bottom}, text, format);
  // On a page Kept is used directly because Begin would flush, and then no line could wait for the
  // next one.
  Canvas* canvas = m_page ? Kept() : Begin();
  if (!canvas) return height;
  int y = box.top;
  // The platform places single lines only vertically.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = box.top + (box.Height() - height) / 2;
    else if (format & DT_BOTTOM) y = box.bottom - height;
  }
  struct Placed {
    CString line;
    int x, y;
  };
  std::vector<Placed> placed;
  placed.reserve(lines.size());
  // The box cuts the text only where the text leaves it: a clip around
  // text that fits changes nothing drawn but costs every page a clip path.
  bool fits = y >= box.top && y + height <= box.bottom;
  for (CString& text : lines) {
    CString line = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
                       ? EllipsizeLine(measurer, m_state.font, text, box.Width(), format)
                       : std::move(text);
    const int w = measurer.TextWidth(m_state.font, line);
    int x = box.left;
    // Text wider than the box gets a negative shift and sticks out on both sides: 120 in 100
    // starts 10 to the left. The check below then asks for a clip.
    if (format & DT_CENTER) x = box.left + (box.Width() - w) / 2;
    else if (format & DT_RIGHT) x = box.right - w;
    if (x < box.left || x + w > box.right) fits = false;
    placed.push_back({std::move(line), x, y});
    y += lineHeight;
  }
  const bool clip = !(format & DT_NOCLIP) && !fits;
  if (clip) {
    FlushGlyphs();
    // The kept context outlives this call, so its clip has to be undone by the Restore in End. A
    // temporary canvas is deleted there and needs no saving.
    if (canvas == m_kept) canvas->Save();
    canvas->Rectangle(box.left, box.top, box.Width(), box.Height());
    canvas->Clip();
  }
  // Lines under this clip may not wait: they would be shown after it is gone, and cut by nothing.
  for (const Placed& p : placed) ShowTextLine(canvas, p.line, p.x, p.y, !clip);
  // A kept context without a clip was not saved here, so calling End would restore a state that
  // this method never stored.
  if (canvas != m_kept || clip) End(canvas);
  return height;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  Record("TextOut", {x, y}, text);
  if (Canvas* canvas = m_page ? Kept() : Begin()) {
    // The text is drawn as it stands: & marks stay visible and line breaks are not interpreted.
    ShowTextLine(canvas, text, x, y);
    if (canvas != m_kept) End(canvas);
  }
  return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const {
  TextMeasurer& m = GetTextMeasurer();
  // The height is that of one line whatever the text contains; DrawText with DT_CALCRECT measures
  // several.
  return CSize(m.TextWidth(m_state.font, text), m.Metrics(m_state.font).tmHeight);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!metrics) return FALSE;
  *metrics = GetTextMeasurer().Metrics(m_state.font);
  return TRUE;
}

// -------------------------------------------------------------- image DC

CImageDC::CImageDC(int width, int height, COLORREF background) {
  m_own.CreateBitmap(width, height);
  // The bitmap has to be selected before the fill, which would otherwise find no surface to paint
  // on.
  SelectObject(&m_own);
  FillSolidRect(0, 0, width, height, background);
  // FillSolidRect left the fill colour as the background colour, so white is set again here for
  // opaque text and hatches.
  SetBkColor(RGB(255, 255, 255));
}
