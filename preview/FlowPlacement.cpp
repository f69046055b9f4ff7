// Flow placement on the report canvas: texts, pictures and lines placed one
// after another from the box of the last object and the cursor, with
// symbolic positions, measured with the current context's font.
#include <vector>

#include "frame/SqlIniFile.h"
#include "platform/window/PaintDC.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ScreenResolution.h"
#include "sql/SqlTable.h"

namespace {

// The segments of a text: each "[" after the first character starts one,
// unless a backslash stands before it, which then becomes that "[".
std::vector<CString> CutSegments(const CString& text) {
  // An empty text still gives one empty segment, so callers get at least one. "a[b" gives "a" and
  // "[b", while "a\[b" stays the single segment "a[b".
  std::vector<CString> segments;
  CString segment;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    // A bracket at index 0 opens the first segment itself; cutting there would put an empty
    // segment in front.
    if (i > 0 && c == '[') {
      if (text[i - 1] == '\\') {
        segment.SetAt(segment.GetLength() - 1, '[');
        continue;
      }
      segments.push_back(segment);
      segment.Empty();
    }
    segment += c;
  }
  segments.push_back(segment);
  return segments;
}

// The sum is formed in 64 bits so that two large ints cannot overflow it; the division drops the
// fraction, so 3 and 4 give 3.
int Half(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

}  // namespace

// Ends a style begun with ApplyStylePrefix. A null pointer means there is nothing to put back, and
// the reset at the end makes a second call do nothing.
void CReportEditor::RestoreContext(std::unique_ptr<CLytContext>& saved) {
  if (!saved) return;
  // A copy always takes the fitting 3; no style token changes the fitting,
  // so the current one is the one from before the style.
  const BYTE fit = m_context.m_pictureFit;
  saved->CopyTo(m_context);
  m_context.m_pictureFit = fit;
  saved.reset();
}

// Turns a symbolic code into a coordinate or size. Any other number comes back unchanged, so one
// int parameter can carry either. A negative last edge counts as not set: TOP, LEFT and RIGHT then
// take the margin and store it, while BOTTOM becomes FREE.
int CReportEditor::GetPosition(int code) {
  switch (code) {
    case BOTTOMMARGIN: return GetPageHeight() - InsertPage()->m_marginBottom;
    case TOPMARGIN: return InsertPage()->m_marginTop;
    case BOTTOM:
      if (m_lastBottom < 0) m_lastBottom = FREE;
      return m_lastBottom;
    case TOP:
      if (m_lastTop < 0) m_lastTop = InsertPage()->m_marginTop;
      return m_lastTop;
    case RIGHTMARGIN: return GetPageWidth() - InsertPage()->m_marginRight;
    case LEFTMARGIN: return InsertPage()->m_marginLeft;
    case RIGHT:
      if (m_lastRight < 0) m_lastRight = GetPageWidth() - InsertPage()->m_marginRight;
      return m_lastRight;
    case LEFT:
      if (m_lastLeft < 0) m_lastLeft = InsertPage()->m_marginLeft;
      return m_lastLeft;
    case FREE: return FREE;
    case WIDTH: return m_lastRight - m_lastLeft;
    case HEIGHT: return m_lastBottom - m_lastTop;
    case RENDERWIDTH: return m_renderWidth;
    case RENDERHEIGHT: return m_renderHeight;
    case XCURSOR: return GetCursorX();
    case YCURSOR: return GetCursorY();
    default: return code;
  }
}

// The reverse of GetPosition for the codes that can be set; others, such as WIDTH or a plain
// number, are ignored. Margins go both to the context and to the insertion page.
void CReportEditor::SetPosition(int code, int value) {
  switch (code) {
    case BOTTOMMARGIN:
      // The value is a position, but margins are kept as distances from the edge: on a page 2970
      // high, position 2820 stores a bottom margin of 150.
      m_context.m_marginBottom = GetPageHeight() - value;
      SetPageBottomMargin(m_context.m_marginBottom, m_insertPage);
      break;
    case TOPMARGIN:
      m_context.m_marginTop = value;
      SetPageTopMargin(value, m_insertPage);
      break;
    case RIGHTMARGIN:
      m_context.m_marginRight = GetPageWidth() - value;
      SetPageRightMargin(m_context.m_marginRight, m_insertPage);
      break;
    case LEFTMARGIN:
      m_context.m_marginLeft = value;
      SetPageLeftMargin(value, m_insertPage);
      break;
    case BOTTOM: m_lastBottom = value; break;
    case TOP: m_lastTop = value; break;
    case RIGHT: m_lastRight = value; break;
    case LEFT: m_lastLeft = value; break;
    case RENDERWIDTH: m_renderWidth = value; break;
    case RENDERHEIGHT: m_renderHeight = value; break;
    case XCURSOR: m_cursorX = value; break;
    case YCURSOR: m_cursorY = value; break;
    default: break;
  }
}

// Places the cursor from the last box, so callers set the last edges first. A mode outside the
// list leaves the cursor where it is.
void CReportEditor::UpdateCursor(int mode) {
  if (mode == CURSOR_CONTEXT) mode = m_context.m_cursorMode;
  switch (mode) {
    case CURSOR_LEFTTOP: m_cursorX = m_lastLeft; m_cursorY = m_lastTop; break;
    case CURSOR_RIGHTTOP: m_cursorX = m_lastRight; m_cursorY = m_lastTop; break;
    case CURSOR_LEFTBOTTOM: m_cursorX = m_lastLeft; m_cursorY = m_lastBottom; break;
    case CURSOR_RIGHTBOTTOM: m_cursorX = m_lastRight; m_cursorY = m_lastBottom; break;
    case CURSOR_NEWLN: m_cursorX = GetPosition(LEFTMARGIN); m_cursorY = m_lastBottom; break;
    default: break;
  }
}

// Answers FREE for codes that need the object's width; AlignX finishes those once it is known.
// Signed texts are offsets from the cursor: at 200, "+50" gives 250. The empty text is handled
// first because later tests read the first character.
int CReportEditor::ResolveX(const CString& text) {
  if (text.IsEmpty()) return GetPosition(XCURSOR);
  if (text == "XL") return GetPosition(LEFT);
  if (text == "XR" || text == "XC" || text == "XRM" || text == "XCM") return FREE;
  if (text == "XLM") return GetPosition(LEFTMARGIN);
  if (text[0] == '+') return GetPosition(XCURSOR) + LeadingInt(text.Mid(1));
  if (text[0] == '-') return GetPosition(XCURSOR) - LeadingInt(text.Mid(1));
  return LeadingInt(text);
}

// Accepts the other codes too, since they fall through to ResolveX. With margins at 150 and 1950
// and a width of 300, XC gives 1050 - 150 = 900.
int CReportEditor::AlignX(const CString& text, int width) {
  if (text == "XR") return GetPosition(RIGHT) - width;
  if (text == "XRM") return GetPosition(RIGHTMARGIN) - width;
  if (text == "XC" || text == "XCM") return (GetPosition(LEFTMARGIN) + GetPosition(RIGHTMARGIN)) / 2 - width / 2;
  return ResolveX(text);
}

// YC is the middle of the last box and needs no height, so it is settled here, whereas XC waits
// for AlignX. YBM and YCM answer FREE until AlignY has the height.
int CReportEditor::ResolveY(const CString& text) {
  if (text.IsEmpty()) return GetPosition(YCURSOR);
  if (text == "YT") return GetPosition(TOP);
  if (text == "YB") return GetPosition(BOTTOM);
  if (text == "YC") return Half(GetPosition(TOP), GetPosition(BOTTOM));
  if (text == "YTM") return GetPosition(TOPMARGIN);
  if (text == "YBM" || text == "YCM") return FREE;
  if (text[0] == '+') return GetPosition(YCURSOR) + LeadingInt(text.Mid(1));
  if (text[0] == '-') return GetPosition(YCURSOR) - LeadingInt(text.Mid(1));
  return LeadingInt(text);
}

int CReportEditor::AlignY(const CString& text, int height) {
  if (text == "YBM") return GetPosition(BOTTOMMARGIN) - height;
  if (text == "YCM") return (GetPosition(TOPMARGIN) + GetPosition(BOTTOMMARGIN)) / 2 - height / 2;
  return ResolveY(text);
}

// The extent of a text in dc; a text with line feeds is its lines stacked,
// as wide as the widest (empty lines count).
CSize MultiLineTextExtent(TextMeasurer& measurer, const LOGFONT& font, const CString& text) {
  const int lineHeight = measurer.Metrics(font).tmHeight;
  if (text.Find('\n') < 0) return CSize(measurer.TextWidth(font, text), lineHeight);
  CSize size;
  CStringArray lines;
  SplitString(text, lines, '\n', false);
  for (int i = 0; i < lines.GetSize(); ++i) {
    size.cx = std::max(size.cx, measurer.TextWidth(font, lines[i]));
    size.cy += lineHeight;
  }
  return size;
}

CSize MultiLineTextExtent(CDC& dc, const CString& text) {
  return MultiLineTextExtent(dc.GetTextMeasurer(), dc.CurrentFont(), text);
}

// Measures a text in layout units and also leaves the result in m_renderWidth and m_renderHeight,
// where PlaceText reads it. A style prefix counts for this measurement only.
CSize CReportEditor::RenderText(const CString& text) {
  CString copy = text;
  std::unique_ptr<CLytContext> saved = ApplyStylePrefix(copy);
  LOGFONT lf;
  lf.SetFaceName(m_context.m_fontName);
  // A negative height asks for the character height without internal leading. In UNIT_10MM the
  // size is in points: 9 at 96 pixels per inch gives -12.
  lf.lfHeight = m_unit == UNIT_10MM ? -MulDiv(m_context.m_fontSize, GetScreenPpi(), 72) : -m_context.m_fontSize;
  lf.lfWeight = m_context.m_bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = m_context.m_italic;
  lf.lfUnderline = m_context.m_underline;
  lf.lfCharSet = 1;
  CFont font;
  font.CreateFontIndirect(&lf);
  // Declared after the font, so the device context is destroyed first, while the font it has
  // selected still exists.
  CClientDC dc(this);
  dc.SelectObject(&font);
  CSize size = MultiLineTextExtent(dc, copy);
  size.cx = FromPixels(size.cx);
  size.cy = FromPixels(size.cy);
  m_renderWidth = size.cx;
  m_renderHeight = size.cy;
  RestoreContext(saved);
  return size;
}

// Settles x, width, y and height in that order, because a full width runs from x to the right
// margin and a full height from y to the bottom margin. Whatever is still FREE sets measure and is
// completed from the rendered size.
int CReportEditor::PlaceText(const CString& text, int width, int height, int x, int y, int mode) {
  CString label = text;
  std::unique_ptr<CLytContext> saved = ApplyStylePrefix(label);
  bool measure = false;

  x = GetPosition(x);
  // As a coordinate, MAX means the cursor; FREE hands over to the context's code, which may itself
  // answer FREE when it needs the width.
  if (x == MAX) x = GetPosition(XCURSOR);
  else if (x == FREE) x = ResolveX(m_context.m_xCode);
  measure = measure || x == FREE;

  // A full width needs x; when x waits for the measured width, the full
  // width is taken once x is aligned.
  width = GetPosition(width);
  const bool fullWidth = width == MAX;
  if (fullWidth && x != FREE) width = GetPageWidth() - InsertPage()->m_marginRight - x;
  measure = measure || width == FREE;

  y = GetPosition(y);
  if (y == MAX) y = GetPosition(YCURSOR);
  else if (y == FREE) y = ResolveY(m_context.m_yCode);
  measure = measure || y == FREE;

  height = GetPosition(height);
  const bool fullHeight = height == MAX;
  if (fullHeight && y != FREE) height = GetPageHeight() - InsertPage()->m_marginBottom - y;
  measure = measure || height == FREE;

  // An unresolved x or y has set measure, so a width or height of MAX that waited for it is
  // replaced in this block and never reaches CreateLabel.
  if (m_context.m_vAlign != 'T' || measure) {
    RenderText(label);
    if (x == FREE) {
      x = AlignX(m_context.m_xCode, m_renderWidth);
      if (fullWidth) width = GetPageWidth() - InsertPage()->m_marginRight - x;
    }
    if (y == FREE) {
      y = AlignY(m_context.m_yCode, m_renderHeight);
      if (fullHeight) height = GetPageHeight() - InsertPage()->m_marginBottom - y;
    }
    const BYTE borders = m_context.m_border;
    if (width == FREE) {
      width = m_renderWidth;
      if (borders == 0) {
        width += 2 * ToPixels(m_context.m_spacingX);
      } else {
        if (borders & 1) width += ToPixels(m_context.m_borderSpacingX) + ToPixels(m_context.m_penSize);
        if (borders & 2) width += ToPixels(m_context.m_borderSpacingX) + ToPixels(m_context.m_penSize);
      }
    }
    if (height == FREE) {
      height = m_renderHeight;
      if (borders == 0) {
        height += 2 * ToPixels(m_context.m_spacingY);
      } else {
        if (borders & 4) height += m_context.m_borderSpacingY + m_context.m_penSize;
        if (borders & 8) height += m_context.m_borderSpacingY + m_context.m_penSize;
      }
    }
  }

  // The label reads its font, pen and alignment from m_context, so it is made before the style is
  // undone. The last box is updated even when a simulation creates nothing, so the cursor still
  // advances.
  const int number = CreateLabel(label, width, height, x, y);
  RestoreContext(saved);
  m_lastLeft = x;
  m_lastRight = x + width;
  m_lastTop = y;
  m_lastBottom = y + height;
  // Runs after RestoreContext, so CURSOR_CONTEXT takes the mode in force outside the style applied
  // here.
  UpdateCursor(mode);
  return number;
}

int CReportEditor::CreateLabel(const CString& text, int width, int height, int x, int y) {
  if (m_simulation) return -1;
  auto* label = new CReportEntityLabel;
  label->SetText(text);
  // Both edges are converted, not the width, so boxes that touch in layout units also touch in
  // pixels.
  const int left = ToPixels(x), right = ToPixels(x + width);
  const int top = ToPixels(y), bottom = ToPixels(y + height);
  label->SetRect(left, top, right, bottom);
  // The width converted alone can differ from the distance between the edges, and the difference
  // is kept: edges at 10 and 31 with a width of 20 give 1.
  label->m_allowX = right - ToPixels(width) - left;
  label->m_allowY = bottom - ToPixels(height) - top;
  const CLytContext& c = m_context;
  label->SetFontName(c.m_fontName);
  label->m_fitText = c.m_fontFit;
  label->m_fontSize = c.m_fontSize;
  label->m_bold = c.m_bold;
  label->m_italic = c.m_italic;
  label->m_underline = c.m_underline;
  label->m_rotation = c.m_rotation;
  label->m_strikeOut = 0;
  label->m_charset = 1;
  label->m_textColor = c.m_textColor;
  label->SetFromContext(&c);
  label->m_borders = c.m_border;
  label->m_padding = ToPixels(c.m_borderSpacingX);
  label->m_penSize = c.m_penSize;
  label->m_penStyle = c.m_penStyle;
  label->m_penColor = c.m_penColor;
  label->m_spacingX = ToPixels(c.m_spacingX);
  label->m_spacingY = ToPixels(c.m_spacingY);
  const int horizontal = c.m_hAlign == 'C' ? 1 : (c.m_hAlign == 'R' ? 2 : 0);
  const int vertical = c.m_vAlign == 'B' ? 8 : (c.m_vAlign == 'C' ? 4 : 0);
  // The horizontal part is 0 to 2 and the vertical part 0, 4 or 8, so the sum keeps them apart:
  // centred at the bottom is 1 + 8 = 9.
  label->m_align = horizontal + vertical;
  InsertPage()->Add(label);
  return label->m_masterIndex;
}

// Answers how many objects were added, taken from the master's growth, so a simulation answers 0.
int CReportEditor::AddText(const CString& text) {
  const int before = m_master.GetSize();
  for (const CString& segment : CutSegments(text)) AddTextSegment(segment);
  return m_master.GetSize() - before;
}

// Makes labels whatever the context's object type. The segments all get the same arguments: fixed
// coordinates put them in one place, while MAX for x and y starts each at the cursor left by the
// one before.
int CReportEditor::Text(const CString& text, int width, int height, int x, int y, int mode) {
  const int before = m_master.GetSize();
  for (const CString& segment : CutSegments(text)) PlaceText(segment, width, height, x, y, mode);
  return m_master.GetSize() - before;
}

int CReportEditor::AddTextSegment(const CString& segment) {
  // The segment's own style may change the kind of object it makes.
  CString copy = segment;
  // This copy only serves to learn the object type. The segment is passed on with its prefix, and
  // PlaceText or Picture applies the style again for itself.
  std::unique_ptr<CLytContext> saved = ApplyStylePrefix(copy);
  int number = -1;
  switch (m_context.m_objectType) {
    case 1: number = PlaceText(segment, FREE, FREE, FREE, FREE, CURSOR_CONTEXT); break;
    case 2: number = Picture(segment, FREE, FREE, FREE, FREE, CURSOR_CONTEXT); break;
    case 3: number = Line(FREE, FREE, FREE, FREE); break;
    default: break;
  }
  RestoreContext(saved);
  return number;
}

// Unlike a text, a picture with FREE coordinates starts at the cursor and ignores the context's
// position codes. x and y come before the sizes, since a full size is measured from them.
int CReportEditor::Picture(const CString& file, int width, int height, int x, int y, int mode) {
  CString name = file;
  std::unique_ptr<CLytContext> saved = ApplyStylePrefix(name);
  x = GetPosition(x);
  if (x == FREE || x == MAX) x = GetPosition(XCURSOR);
  width = GetPosition(width);
  if (width == MAX) width = GetPageWidth() - InsertPage()->m_marginRight - x;
  y = GetPosition(y);
  if (y == FREE || y == MAX) y = GetPosition(YCURSOR);
  height = GetPosition(height);
  if (height == MAX) height = GetPageHeight() - InsertPage()->m_marginBottom - y;
  if (width == FREE || height == FREE) {
    int pixelsWide = 0, pixelsHigh = 0;
    GetImageSize(name, pixelsWide, pixelsHigh);
    if (width == FREE) width = FromPixels(pixelsWide);
    if (height == FREE) height = FromPixels(pixelsHigh);
  }
  const int number = CreatePicture(name, width, height, x, y);
  RestoreContext(saved);
  m_lastLeft = x;
  m_lastRight = x + width;
  m_lastTop = y;
  m_lastBottom = y + height;
  UpdateCursor(mode);
  return number;
}

int CReportEditor::CreatePicture(const CString& file, int width, int height, int x, int y) {
  int right = width > 0 ? x + width : x;
  int bottom = height > 0 ? y + height : y;
  if (m_simulation) return -1;
  if (right < 0) right = x - right;
  if (bottom < 0) bottom = y - bottom;
  auto* picture = new CReportEntityPicture;
  picture->SetRect(ToPixels(x), ToPixels(y), ToPixels(right), ToPixels(bottom));
  picture->SetFileName(file);
  const CLytContext& c = m_context;
  if (c.m_penSize > 0) {
    picture->m_border = 1;
    picture->m_borderThickness = c.m_penSize;
    picture->m_borderStyle = c.m_penStyle;
    picture->m_borderColor = c.m_penColor;
  } else {
    picture->m_border = 0;
  }
  picture->SetFromContext(&c);
  picture->m_adjust = c.m_pictureFit;
  // A missing size overrides the context's fitting. With both sizes zero or less, the height mode
  // wins because it is set last.
  if (width <= 0) picture->m_adjust = ADJUST_PICTURE_WIDTH;
  if (height <= 0) picture->m_adjust = ADJUST_PICTURE_HEIGHT;
  InsertPage()->Add(picture);
  return picture->m_masterIndex;
}

// Records no last box and does not move the cursor, so the next object flows on as if the line
// were not there.
int CReportEditor::Line(int x1, int y1, int x2, int y2) {
  // A start that needs a width to align (XR, YBM ...) has none for a line:
  // it starts at the cursor rather than at the code's own value.
  if (x1 == FREE) x1 = ResolveX(m_context.m_xCode);
  if (x1 == FREE) x1 = GetPosition(XCURSOR);
  if (y1 == FREE) y1 = ResolveY(m_context.m_yCode);
  if (y1 == FREE) y1 = GetPosition(YCURSOR);
  // The width code is a length added to the start: "300" with x1 at 150 ends the line at 450.
  if (x2 == FREE) {
    const int w = ResolveX(m_context.m_wCode);
    if (w != FREE) x2 = w + x1;
  }
  if (y2 == FREE) {
    const int h = ResolveY(m_context.m_hCode);
    if (h != FREE) y2 = h + y1;
  }
  // With no usable width, the given point becomes the end and the line starts at the cursor:
  // cursor 150 and x1 500 draw from 150 to 500. x2 must take x1 before x1 is overwritten.
  if (x2 == FREE) {
    x2 = x1;
    x1 = GetPosition(XCURSOR);
  }
  if (y2 == FREE) {
    y2 = y1;
    y1 = GetPosition(YCURSOR);
  }
  return CreateLine(x1, y1, x2, y2);
}

int CReportEditor::CreateLine(int x1, int y1, int x2, int y2) {
  if (m_simulation) return -1;
  auto* line = new CReportEntityLine;
  line->SetRect(ToPixels(x1), ToPixels(y1), ToPixels(x2), ToPixels(y2));
  line->m_thickness = ToPixels(m_context.m_penSize);
  line->m_style = m_context.m_penStyle;
  line->m_color = m_context.m_penColor;
  InsertPage()->Add(line);
  return line->m_masterIndex;
}
