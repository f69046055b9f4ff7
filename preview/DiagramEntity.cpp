/*
 * Models one item on a layout page: a base entity drawn as a rectangle, and a line derived from
 * it. The base changes its edges through SetRect, which applies the size limits and refreshes a
 * property dialog. DrawObject scales the stored edges by the zoom, calls Draw and puts the
 * selection markers on top, while hit tests take a rectangle that must be in the same units as the
 * point. GetString writes an item as one text line and ReadHead takes its head apart again,
 * leaving any payload to the caller. DoCommand passes clipboard, stacking and duplicate commands
 * to the container in m_parent.
 */
#include "preview/DiagramEntity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/draw/DC.h"
#include "platform/window/Menu.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/DiagramPropertyDlg.h"
#include "preview/LytContext.h"

IMPLEMENT_DYNAMIC(CDiagramEntity, CObject)
IMPLEMENT_DYNAMIC(CDiagramLine, CDiagramEntity)

namespace {

// The classic highlight colour, used for selected objects outside design mode.
constexpr COLORREF kHighlight = RGB(0, 0, 128);

// The head of a line is split at ":" and ",", and ends with ";", so a title may hold none of them
// in plain form. The backslash in front keeps the words apart: "\colon" is not found inside
// "\semicolon".
const char* const kHeadEscapes[][2] = {{":", "\\colon"}, {";", "\\semicolon"}, {",", "\\comma"}, {"\r\n", "\\newline"}};
const char* const kTextEscapes[][2] = {{":", "\\colon"}, {";", "\\semicolon"}, {",", "\\comma"},
                                       {"|", "\\bar"},   {"#", "\\hash"},      {"\r\n", "\\newline"}};

template <size_t N>
CString Escape(CString text, const char* const (&table)[N][2]) {
  for (const auto& e : table) text.Replace(e[0], e[1]);
  return text;
}

template <size_t N>
CString Unescape(CString text, const char* const (&table)[N][2]) {
  for (const auto& e : table) text.Replace(e[1], e[0]);
  return text;
}

}  // namespace

CString EscapeLayoutText(const CString& text) { return Escape(text, kTextEscapes); }
CString UnescapeLayoutText(const CString& text) { return Unescape(text, kTextEscapes); }

// Empty pieces are kept, so field positions stay fixed: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty piece. An empty separator returns the whole text as one piece.
void Tokenize(const CString& text, const CString& separator, CStringArray& pieces) {
  pieces.RemoveAll();
  if (separator.IsEmpty()) {
    pieces.Add(text);
    return;
  }
  int start = 0;
  for (;;) {
    int at = text.Find(separator, start);
    if (at < 0) break;
    pieces.Add(text.Mid(start, at - start));
    start = at + separator.GetLength();
  }
  pieces.Add(text.Mid(start));
}

// Stops at the first character that is not a digit, so "12.750000" gives 12, and text without a
// leading number gives 0. This is how the edges written with "%f" come back as whole numbers.
int LeadingInt(const CString& text) {
  int i = 0;
  while (text[i] == ' ' || text[i] == '\t') ++i;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(text[i]))) {
    v = v * 10 + (text[i++] - '0');
    // Held inside the loop, not after it, so that a digit string of any length cannot overflow the
    // 64-bit value either.
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  return static_cast<int>(negative ? -v : v);
}

// The range is symmetric and leaves out the lowest int, so a held value can be negated without
// overflow. Callers start their sums with 0LL, which widens the arithmetic before it can overflow
// and also picks this overload over the one for double.
int HoldToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, -2147483647LL, 2147483647LL));
}

namespace {

int HoldToInt(double value) {
  // NaN passes through a clamp unchanged, and converting it to int is undefined, so it is turned
  // into 0 first.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

}  // namespace

int LayoutLengthPixels(const CString& text, double pixelsPerUnit) {
  // Rounded half away from zero, so that a negative length written and read
  // again keeps its value instead of moving by a pixel each time.
  return HoldToInt(std::round(pixelsPerUnit * std::atof(text.GetString())));
}

// Halves go up for positive values and towards zero for negative ones: 2.5 gives 3, but -2.5 gives
// -2. LayoutLengthPixels rounds the latter to -3, so the two are not interchangeable.
int ZoomRound(double value) { return HoldToInt(std::trunc(value + 0.5)); }

// ------------------------------------------------------------------ entity

CDiagramEntity::CDiagramEntity() {
  m_type = "basic";
  Clear();
}

namespace {
PropertyDialogMaker g_propertyDialogMaker = nullptr;
}  // namespace

// Hands back the maker that was set before, so a caller can put it back later. With a null maker
// ShowProperties creates no new dialogs.
PropertyDialogMaker SetPropertyDialogMaker(PropertyDialogMaker maker) {
  PropertyDialogMaker previous = g_propertyDialogMaker;
  g_propertyDialogMaker = maker;
  return previous;
}

PropertyDialogMaker GetPropertyDialogMaker() { return g_propertyDialogMaker; }

CDiagramEntity::~CDiagramEntity() {
  // The dialog goes first: its window may still be shown over the editor.
  m_propertyDialog = nullptr;
  m_ownPropertyDialog.reset();
}

// The parent is dropped before Select runs, and group, visibility and background are not reset
// here. The constructor relies on this for its starting limits: at least 1 by 1, with -1 meaning
// no upper limit.
void CDiagramEntity::Clear() {
  m_masterIndex = -1;
  m_parent = nullptr;
  SetRect(0, 0, 0, 0);
  m_markerSize = CSize(8, 8);
  SetConstraints(1, 1, -1, -1);
  Select(FALSE);
  SetTitle("");
}

CDiagramEntity* CDiagramEntity::Clone() {
  auto* obj = new CDiagramEntity;
  obj->Copy(this);
  return obj;
}

// The source must be another object, since Clear runs first and would wipe the values to be
// copied. The limits are set before the rectangle because SetRect applies them.
void CDiagramEntity::Copy(CDiagramEntity* source) {
  if (!source) return;
  Clear();
  m_parent = source->m_parent;
  m_markerSize = source->m_markerSize;
  SetConstraints(source->m_minimumSize.cx, source->m_minimumSize.cy, source->m_maximumSize.cx,
                 source->m_maximumSize.cy);
  // Assigned directly, because Select would also select the rest of the group.
  m_selected = source->m_selected;
  SetType(source->GetType());
  SetTitle(source->GetTitle());
  m_group = source->m_group;
  SetRect(source->m_left, source->m_top, source->m_right, source->m_bottom);
  m_visible = source->m_visible;
  m_clickable = source->m_clickable;
  m_editable = source->m_editable;
  m_printable = source->m_printable;
  m_dockable = source->m_dockable;
  m_bkMode = source->m_bkMode;
  m_bkColor = source->m_bkColor;
  m_bkColorStart = source->m_bkColorStart;
  m_bkColorEnd = source->m_bkColorEnd;
}

void CDiagramEntity::SetFromContext(const CLytContext* context) {
  if (!context) return;
  m_section = context->m_section;
  m_bkMode = context->m_bkMode;
  m_bkColor = context->m_bkColor;
  m_bkColorStart = context->m_gradientStart;
  m_bkColorEnd = context->m_gradientEnd;
}

BOOL CDiagramEntity::FromString(const CString& text) {
  CString data = text;
  return ReadHead(data);
}

CString CDiagramEntity::Export() { return CString(); }

CString CDiagramEntity::GetString() { return GetDefaultGetString() + ";"; }

CRect CDiagramEntity::GetRect() const { return CRect(m_left, m_top, m_right, m_bottom); }

void CDiagramEntity::SetRect(int left, int top, int right, int bottom) {
  SetLeft(left);
  SetTop(top);
  SetRight(right);
  SetBottom(bottom);
  // In 64 bits: a damaged line may hold edges a whole int range apart.
  const long long l = m_left, t = m_top, w = 0LL + m_right - l, h = 0LL + m_bottom - t;
  // Left and top stay put and only right or bottom gives way; -1 switches a limit off. With a
  // minimum width of 1, edges 50 and 20 give a width of -30, so right becomes 51. Edges that may
  // be crossed therefore belong in SetRectNormalized.
  if (m_minimumSize.cx != -1 && w < m_minimumSize.cx) SetRight(HoldToInt(l + m_minimumSize.cx));
  if (m_minimumSize.cy != -1 && h < m_minimumSize.cy) SetBottom(HoldToInt(t + m_minimumSize.cy));
  if (m_maximumSize.cx != -1 && m_maximumSize.cx < w) SetRight(HoldToInt(l + m_maximumSize.cx));
  if (m_maximumSize.cy != -1 && m_maximumSize.cy < h) SetBottom(HoldToInt(t + m_maximumSize.cy));
  if (m_propertyDialog) m_propertyDialog->SetValues();
}

void CDiagramEntity::SetRectNormalized(int left, int top, int right, int bottom) {
  SetRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// All four edges move by the same amount, but each is held to the int range by itself, so the size
// can change at the very end of that range.
void CDiagramEntity::MoveRect(int dx, int dy) {
  SetRect(HoldToInt(0LL + m_left + dx), HoldToInt(0LL + m_top + dy), HoldToInt(0LL + m_right + dx),
          HoldToInt(0LL + m_bottom + dy));
}

void CDiagramEntity::SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  m_minimumSize = CSize(minWidth, minHeight);
  m_maximumSize = CSize(maxWidth, maxHeight);
}

// Selecting one member of a group selects the others through the container; group 0 means no
// group. Unselecting does not spread.
void CDiagramEntity::Select(BOOL selected) {
  m_selected = selected ? 1 : 0;
  if (selected && m_group != 0 && m_parent)
    m_parent->SendMessageToObjects(OBJCMD_SELECT_GROUP, FALSE, this, nullptr, FALSE);
}

BOOL CDiagramEntity::BodyInRect(const CRect& rect) const {
  CRect mine = GetRect(), other = rect, cut;
  mine.NormalizeRect();
  other.NormalizeRect();
  // An empty intersection counts as no hit, so rectangles that only share an edge do not meet, and
  // neither does one without width or height.
  return cut.IntersectRect(mine, other);
}

int CDiagramEntity::GetHitCode(const CPoint& point, const CRect& rect) const {
  if (!m_visible) return HIT_NONE;
  int result = rect.PtInRect(point) ? HIT_BODY : HIT_NONE;
  // Markers are tried after the body and the last match wins, so the HIT_ codes must stay
  // consecutive. For a rectangle 10,10,110,60 and markers of 8, the right marker covers 106 to 114
  // across and 31 to 39 down, so the point 112,35 hits it although it lies outside the body.
  for (int code = HIT_TOP_LEFT; code <= HIT_RIGHT; ++code)
    if (GetSelectionMarkerRect(code, rect).PtInRect(point)) result = code;
  return result;
}

int CDiagramEntity::GetHitCode(const CPoint& point) const { return GetHitCode(point, GetRect()); }

CRect CDiagramEntity::GetSelectionMarkerRect(UINT marker, const CRect& rect) const {
  const long long hw = m_markerSize.cx / 2, hh = m_markerSize.cy / 2;
  const long long l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  long long x, y;
  switch (marker) {
    case HIT_TOP_LEFT: x = l, y = t; break;
    case HIT_TOP: x = l + (r - l) / 2, y = t; break;
    case HIT_TOP_RIGHT: x = r, y = t; break;
    case HIT_BOTTOM_LEFT: x = l, y = b; break;
    case HIT_BOTTOM: x = l + (r - l) / 2, y = b; break;
    case HIT_BOTTOM_RIGHT: x = r, y = b; break;
    case HIT_LEFT: x = l, y = t + (b - t) / 2; break;
    case HIT_RIGHT: x = r, y = t + (b - t) / 2; break;
    default: return rect;
  }
  return CRect(HoldToInt(x - hw), HoldToInt(y - hh), HoldToInt(x + hw), HoldToInt(y + hh));
}

bool CDiagramEntity::InDesignMode() const { return m_parent && m_parent->CanvasInDesignMode(); }

void CDiagramEntity::DrawSelectionMarkers(CDC* dc, const CRect& rect) const {
  if (!m_selected || !InDesignMode() || !dc) return;
  dc->SelectStockObject(BLACK_BRUSH);
  for (int code : {2, 3, 4, 5, 6, 7, 9, 8}) {
    CRect r = GetSelectionMarkerRect(code, rect);
    dc->Rectangle(&r);
  }
}

BOOL CDiagramEntity::DoCommand(int command, CDiagramEntity* sender, CWnd* window) {
  switch (command) {
    case OBJCMD_CUT:
    case OBJCMD_COPY:
    case OBJCMD_UP:
    case OBJCMD_DOWN:
    case OBJCMD_TO_FRONT:
    case OBJCMD_TO_BACK:
    case OBJCMD_DUPLICATE: {
      // Commands reach selected objects only, and FALSE tells the sender that nothing was done.
      // Apart from the duplicate case, no member is used after the call into the page.
      if (!m_selected || !m_parent) return FALSE;
      CDiagramEntityContainer* page = m_parent;
      switch (command) {
        case OBJCMD_CUT: page->Cut(this); break;
        case OBJCMD_COPY: page->Copy(this); break;
        case OBJCMD_UP: page->Up(this); break;
        case OBJCMD_DOWN: page->Down(this); break;
        case OBJCMD_TO_FRONT: page->ToFront(this); break;
        case OBJCMD_TO_BACK: page->ToBack(this); break;
        case OBJCMD_DUPLICATE:
          page->Duplicate(this);
          // Copy takes over the selected state, so the original may only be unselected after the
          // page has duplicated it.
          Select(FALSE);
          break;
      }
      return TRUE;
    }
    case OBJCMD_PROPERTIES:
      if (!m_selected) return FALSE;
      ShowProperties(window, TRUE);
      return TRUE;
    case OBJCMD_SELECT_GROUP:
      // Sets the flag directly: calling Select here would send the group message again and never
      // come to an end.
      if (sender && sender != this && sender->m_group == m_group) m_selected = 1;
      return FALSE;
    default:
      return FALSE;
  }
}

void CDiagramEntity::ShowProperties(CWnd* parent, BOOL show) {
  // A dialog is made on the first request to show one and then reused; hiding never creates one.
  // An already set m_propertyDialog takes precedence over the maker.
  if (!m_propertyDialog && show && g_propertyDialogMaker) {
    m_ownPropertyDialog = g_propertyDialogMaker(*this);
    m_propertyDialog = m_ownPropertyDialog.get();
  }
  if (!m_propertyDialog) return;
  if (show) {
    if (!m_propertyDialog->HasWindow()) m_propertyDialog->Create(m_propertyDialogId, parent);
    m_propertyDialog->Show(TRUE);
    m_propertyDialog->SetValues();
    m_propertyDialog->Focus();
  } else if (m_propertyDialog->HasWindow()) {
    m_propertyDialog->Show(FALSE);
  }
}

// The menu only sends the chosen OBJCMD_ id to the window as a command; the window has to route it
// back to DoCommand.
void CDiagramEntity::ShowPopup(int x, int y, CWnd* window) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, OBJCMD_CUT, "Cut");
  menu.AppendMenu(MF_STRING, OBJCMD_COPY, "Copy");
  menu.AppendMenu(MF_STRING, OBJCMD_DUPLICATE, "Duplicate");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, OBJCMD_UP, "Up");
  menu.AppendMenu(MF_STRING, OBJCMD_DOWN, "Down");
  menu.AppendMenu(MF_STRING, OBJCMD_TO_FRONT, "To front");
  menu.AppendMenu(MF_STRING, OBJCMD_TO_BACK, "To back");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, OBJCMD_PROPERTIES, "Properties");
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, window);
}

HCURSOR CDiagramEntity::GetCursor(int hit) const {
  switch (hit) {
    case HIT_BODY: return LoadCursor(nullptr, IDC_SIZEALL);
    case HIT_TOP_LEFT:
    case HIT_BOTTOM_RIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HIT_TOP:
    case HIT_BOTTOM: return LoadCursor(nullptr, IDC_SIZENS);
    case HIT_TOP_RIGHT:
    case HIT_BOTTOM_LEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    case HIT_LEFT:
    case HIT_RIGHT: return LoadCursor(nullptr, IDC_SIZEWE);
    default: return nullptr;
  }
}

void CDiagramEntity::Draw(CDC* dc, const CRect& rect) {
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
  dc->Rectangle(&rect);
}

void CDiagramEntity::DrawObject(CDC* dc, double zoom) {
  if (!m_visible || !dc) return;
  m_zoom = zoom;
  // Each edge is rounded by itself instead of rounding a width, so neighbours that share an edge
  // still meet: edge 11 at zoom 1.5 is 16.5 and becomes 17 for both.
  CRect r(ZoomRound(m_left * zoom), ZoomRound(m_top * zoom), ZoomRound(m_right * zoom), ZoomRound(m_bottom * zoom));
  Draw(dc, r);
  DrawSelectionMarkers(dc, r);
}

CString CDiagramEntity::GetDefaultGetString() const {
  CString s;
  s.Format("%s:%f,%f,%f,%f,%s,%i", GetType().GetString(), static_cast<double>(m_left), static_cast<double>(m_top),
           static_cast<double>(m_right), static_cast<double>(m_bottom),
           Escape(GetTitle(), kHeadEscapes).GetString(), m_group);
  return s;
}

CString CDiagramEntity::GetHeaderFromString(CString& text) const {
  CStringArray pieces;
  Tokenize(text, ":", pieces);
  // Exactly one colon is allowed, so a payload must escape its own. On failure the text is left
  // alone; on success it loses the type and the colon.
  if (pieces.GetSize() != 2) return CString();
  CString type = pieces[0];
  type.Trim();
  text = pieces[1];
  text.Trim();
  return type;
}

BOOL CDiagramEntity::GetDefaultFromString(CString& text) {
  CString data = text;
  if (data.Right(1) == ";") data = data.Left(data.GetLength() - 1);
  CStringArray pieces;
  Tokenize(data, ",", pieces);
  // Six fields are a whole head: a base object or a plain line writes no
  // payload and must read its own line back.
  if (pieces.GetSize() < 6) return FALSE;
  SetRect(LeadingInt(pieces[0]), LeadingInt(pieces[1]), LeadingInt(pieces[2]), LeadingInt(pieces[3]));
  SetTitle(Unescape(pieces[4], kHeadEscapes));
  m_group = LeadingInt(pieces[5]);
  CString rest = pieces.GetSize() > 6 ? pieces[6] : CString();
  // Puts the payload back together, since its own commas were split too: "10,20,110,40,A\comma
  // B,3,x,y;" gives the title "A, B", group 3 and leaves "x,y" in the text.
  for (int i = 7; i < pieces.GetSize(); ++i) rest += "," + pieces[i];
  text = rest;
  return TRUE;
}

BOOL CDiagramEntity::ReadHead(CString& text) {
  // The type is already cut from the text when the comparison fails, so a caller that wants to try
  // another type needs a fresh copy, as FromString makes.
  if (GetHeaderFromString(text) != GetType()) return FALSE;
  return GetDefaultFromString(text);
}

void CDiagramEntity::DrawBackground(CDC* dc, const CRect& rect) const {
  // Outside design mode no markers are drawn, so the highlight shows the selection, even over a
  // transparent background.
  if (m_selected && !InDesignMode()) {
    dc->FillSolidRect(&rect, kHighlight);
    return;
  }
  if (m_bkMode == 'T') return;
  if (m_bkMode == 'S') dc->FillSolidRect(&rect, m_bkColor);
  else FillGradient(dc, rect);
}

void CDiagramEntity::FillGradient(CDC* dc, const CRect& rect) const {
  // Vertex colours have 16 bits a channel, so each 8-bit value moves to the high byte: 0x80
  // becomes 0x8000.
  TRIVERTEX v[2] = {{rect.left, rect.top, static_cast<WORD>(GetRValue(m_bkColorStart) << 8),
                     static_cast<WORD>(GetGValue(m_bkColorStart) << 8),
                     static_cast<WORD>(GetBValue(m_bkColorStart) << 8), 0},
                    {rect.right, rect.bottom, static_cast<WORD>(GetRValue(m_bkColorEnd) << 8),
                     static_cast<WORD>(GetGValue(m_bkColorEnd) << 8), static_cast<WORD>(GetBValue(m_bkColorEnd) << 8),
                     0}};
  GRADIENT_RECT mesh{0, 1};
  DWORD mode = GRADIENT_FILL_RECT_H;
  if (m_bkMode == 'R') mode = GRADIENT_FILL_RECT_V;
  else if (m_bkMode == 'E') mode = GRADIENT_FILL_TRIANGLE;
  dc->GradientFill(v, 2, &mesh, 1, mode);
}

// -------------------------------------------------------------------- line

bool LineVisitsBox(int x0, int y0, int x1, int y1, long long left, long long top, long long right,
                   long long bottom) {
  const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return false;
  // Along the major axis step i stands exactly at start + i (or - i): only the
  // steps inside the box on that axis can hit, so a line of any length costs
  // no more than the box's width.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long start = xMajor ? x0 : y0, lo = xMajor ? left : top, hi = xMajor ? right : bottom;
  const bool forward = (xMajor ? dx : dy) > 0;
  const long long first = std::max(forward ? lo - start : start - hi, 0LL);
  // The end point is not a step, so the walk stops at steps - 1. For a line from 0,0 to 100,50 and
  // a box from 40,19 to 42,21, only steps 40 to 42 are tried, and step 40 hits at 40,20.
  const long long last = std::min(forward ? hi - start : start - lo, steps - 1);
  for (long long i = first; i <= last; ++i) {
    // Integer steps along the major axis, rounded along the other.
    const double t = static_cast<double>(i) / static_cast<double>(steps);
    const long long x = std::llround(x0 + static_cast<double>(dx) * t);
    const long long y = std::llround(y0 + static_cast<double>(dy) * t);
    if (x >= left && x <= right && y >= top && y <= bottom) return true;
  }
  return false;
}

CDiagramLine::CDiagramLine() {
  SetType("line");
  // The base constructor has just set a minimum of 1 by 1, which would force a line running left
  // or up to the right and down. Without limits SetRect keeps its direction.
  SetConstraints(-1, -1, -1, -1);
}

CDiagramEntity* CDiagramLine::Clone() {
  auto* obj = new CDiagramLine;
  obj->Copy(this);
  return obj;
}

// Keeps the ends as given, because sorting them would change the line: 10,50 to 60,20 would turn
// into the other diagonal, 10,20 to 60,50.
void CDiagramLine::SetRectNormalized(int left, int top, int right, int bottom) {
  SetLeft(left);
  SetTop(top);
  SetRight(right);
  SetBottom(bottom);
}

BOOL CDiagramLine::BodyInRect(const CRect& rect) const {
  // A CRect leaves out its right and bottom edge while LineVisitsBox includes them, hence the
  // minus 1. Unlike the base, this does not normalise the rectangle, and a reversed one never
  // hits.
  return LineVisitsBox(m_left, m_top, m_right, m_bottom, rect.left, rect.top, rect.right - 1LL, rect.bottom - 1LL);
}

int CDiagramLine::GetHitCode(const CPoint& point, const CRect& rect) const {
  if (!m_visible) return HIT_NONE;
  CRect r = rect;
  if (m_top > m_bottom) std::swap(r.top, r.bottom);
  if (m_left > m_right) std::swap(r.left, r.right);
  // A box of one unit around the point makes a thin line easier to hit. A line without length has
  // no body here, but its end markers can still be hit.
  int result = LineVisitsBox(r.left, r.top, r.right, r.bottom, point.x - 1LL, point.y - 1LL, point.x + 1LL,
                             point.y + 1LL)
                   ? HIT_BODY
                   : HIT_NONE;
  if (GetSelectionMarkerRect(HIT_TOP_LEFT, r).PtInRect(point)) result = HIT_TOP_LEFT;
  if (GetSelectionMarkerRect(HIT_BOTTOM_RIGHT, r).PtInRect(point)) result = HIT_BOTTOM_RIGHT;
  return result;
}

int CDiagramLine::GetHitCode(const CPoint& point) const { return GetHitCode(point, GetRect()); }

void CDiagramLine::DrawSelectionMarkers(CDC* dc, const CRect& rect) const {
  if (!m_selected || !InDesignMode() || !dc) return;
  dc->SelectStockObject(BLACK_BRUSH);
  for (int code : {HIT_TOP_LEFT, HIT_BOTTOM_RIGHT}) {
    CRect r = GetSelectionMarkerRect(code, rect);
    dc->Rectangle(&r);
  }
}

void CDiagramLine::Draw(CDC* dc, const CRect& rect) {
  dc->SelectStockObject(BLACK_PEN);
  dc->MoveTo(rect.left, rect.top);
  // LineTo leaves out the last pixel, just as LineVisitsBox leaves out the end point.
  dc->LineTo(rect.right, rect.bottom);
}

HCURSOR CDiagramLine::GetCursor(int hit) const {
  return hit == HIT_BODY || hit == HIT_TOP_LEFT || hit == HIT_BOTTOM_RIGHT ? LoadCursor(nullptr, IDC_SIZEALL) : nullptr;
}
