/*
 * Shows a page of diagram objects in a scrolling, zoomable window, for editing in design mode and
 * for clicking and filling in fields in preview mode. Objects keep virtual units, which m_zoom and
 * the scroll positions turn into client pixels. A mouse press chooses m_interactMode, TrackMouse
 * acts on it and FinishMouseAction ends it. Field input goes from RequestInput through the parent
 * to StartInputEdit or StartInputCombo and ends in EndInput. The parent is called synchronously
 * and may change the page meanwhile, so the hover and input code checks its kept pointers with
 * StillShown.
 */
#include "preview/DiagramEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityLabel.h"

IMPLEMENT_DYNAMIC(CDiagramEditor, CWnd)

BEGIN_MESSAGE_MAP(CDiagramEditor, CWnd)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_MBUTTONDOWN, &CDiagramEditor::OnMButtonDownMessage)
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_GETDLGCODE()
  ON_COMMAND(ID_EDIT_CUT, &CDiagramEditor::OnCommandCut)
  ON_COMMAND(ID_EDIT_COPY, &CDiagramEditor::OnCommandCopy)
  ON_COMMAND(ID_EDIT_PASTE, &CDiagramEditor::OnCommandPaste)
  ON_COMMAND(ID_LAYOUT_GROUP, &CDiagramEditor::OnCommandGroup)
  ON_COMMAND(ID_LAYOUT_UNGROUP, &CDiagramEditor::OnCommandUngroup)
  ON_COMMAND(ID_LAYOUT_PASTE_AT, &CDiagramEditor::OnCommandPasteAt)
  ON_COMMAND_RANGE(100, 200, &CDiagramEditor::OnObjectCommandRange)
END_MESSAGE_MAP()

namespace {

// Adding a half before the cast rounds values of zero and above to the nearest integer: 2.4 gives
// 2 and 2.5 gives 3.
int Round(double v) { return static_cast<int>(v + 0.5); }

// The high bit tells whether the key is down at this moment; the low bit is masked out because it
// speaks of earlier presses.
bool KeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

bool CDiagramEntityContainer::CanvasInDesignMode() const { return m_canvas && m_canvas->m_designMode == 1; }

// The menu is built at the first call and kept, while the enabled states are worked out anew at
// each call from the page's selection and paste buffer. The editor must not be null. The returned
// pointer stays owned by this object.
CMenu* CDiagramMenu::GetPopupMenu(CDiagramEditor* editor) {
  if (!m_menu.GetSafeHmenu()) {
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "Cut");
    m_menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "Copy");
    m_menu.AppendMenu(MF_STRING, ID_EDIT_PASTE, "Paste");
    m_menu.AppendMenu(MF_STRING, ID_LAYOUT_PASTE_AT, "Paste to position");
    m_menu.AppendMenu(MF_SEPARATOR);
    m_menu.AppendMenu(MF_STRING, ID_LAYOUT_GROUP, "Group");
    m_menu.AppendMenu(MF_STRING, ID_LAYOUT_UNGROUP, "Ungroup");
  }
  CDiagramEntityContainer* page = editor->GetPage();
  const UINT selected = editor->IsAnyObjectSelected() ? MF_ENABLED : MF_GRAYED;
  const UINT paste = page && page->ObjectsInPaste() > 0 ? MF_ENABLED : MF_GRAYED;
  const UINT group = page && page->GetSelectCount() >= 2 ? MF_ENABLED : MF_GRAYED;
  m_menu.EnableMenuItem(ID_EDIT_CUT, MF_BYCOMMAND | selected);
  m_menu.EnableMenuItem(ID_EDIT_COPY, MF_BYCOMMAND | selected);
  m_menu.EnableMenuItem(ID_EDIT_PASTE, MF_BYCOMMAND | paste);
  m_menu.EnableMenuItem(ID_LAYOUT_PASTE_AT, MF_BYCOMMAND | paste);
  m_menu.EnableMenuItem(ID_LAYOUT_GROUP, MF_BYCOMMAND | group);
  m_menu.EnableMenuItem(ID_LAYOUT_UNGROUP, MF_BYCOMMAND | group);
  return &m_menu;
}

CDiagramEditor::CDiagramEditor() {
  m_paperColor = GetSysColor(COLOR_WINDOW);
  m_backgroundColor = GetSysColor(COLOR_BTNSHADOW);
  LPCTSTR const pan[] = {IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENWSE};
  // Slots 0 to 3 hold the vertical, the rising diagonal, the horizontal and the falling diagonal
  // arrow, and 4 to 7 repeat them. DesignCursor picks by these positions, so the order of the list
  // must stay.
  for (int i = 0; i < 8; ++i) m_panCursors[i] = LoadCursor(nullptr, pan[i % 4]);
  Clear();
}

CDiagramEditor::~CDiagramEditor() {
  delete m_drawingObject;
  // The page may have been given to another editor since, so its back pointer is cleared only
  // while it still names this one.
  if (m_page && m_page->m_canvas == this) m_page->m_canvas = nullptr;
}

BOOL CDiagramEditor::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CDiagramEntityContainer* page) {
  if (!CWnd::Create(nullptr, "", style, rect, parent, id)) return FALSE;
  m_page = page;
  if (m_page) {
    m_page->m_canvas = this;
    CSize size = m_page->GetVirtualSize();
    CRect client;
    GetClientRect(&client);
    // A page without a size takes the size of the client area, separately in each direction. When
    // both are still zero, the requested window rectangle is used instead.
    if (size.cx == 0) size.cx = client.Width();
    if (size.cy == 0) size.cy = client.Height();
    if (size.cx == 0 && size.cy == 0) size = CRect(rect).Size();
    m_page->SetVirtualSize(size);
  }
  const CRect none(0, 0, 0, 0);
  // The three input controls are made once, empty and hidden, and reused for every field.
  // BeginInput moves the chosen one over its object.
  m_inputEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, none, this, 8000);
  m_inputCombo.Create(WS_CHILD | WS_BORDER | CBS_DROPDOWN, none, this, 8001);
  m_inputList.Create(WS_CHILD | WS_BORDER | CBS_DROPDOWNLIST, none, this, 8002);
  SetupScrollbars();
  return TRUE;
}

// Returns the editor to its idle state at zoom 1 without touching the page's objects. Pointers to
// objects are dropped and the drawing template is deleted. It also runs from the constructor,
// before a window exists, so the window work is guarded by m_hWnd.
void CDiagramEditor::Clear() {
  m_rubberBand.SetRectEmpty();
  m_zoom = 1.0;
  m_interactMode = IM_IDLE;
  m_paperSelected = 0;
  m_dragOffset = CSize(0, 0);
  m_anchorObject = nullptr;
  m_resizeObject = nullptr;
  m_drawRequested = 0;
  m_buttonDownPoint = CPoint(0, 0);
  m_popupPoint = CPoint(0, 0);
  m_hoverObject = nullptr;
  m_hoverLife.reset();
  if (m_panning && m_hWnd) KillTimer(m_panTimerId);
  m_panning = 0;
  delete m_drawingObject;
  m_drawingObject = nullptr;
  if (m_hWnd) {
    SetupScrollbars();
    SetHScroll(0);
    SetVScroll(0);
    Redraw();
  }
}

void CDiagramEditor::Redraw() {
  if (m_hWnd && !m_redrawOff) RedrawWindow();
}

int CDiagramEditor::GetScrollPosition(int bar) const {
  // Without the bar's style the position counts as 0, so callers can add it to coordinates without
  // asking whether a bar is shown.
  if (!m_hWnd || !(GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) return 0;
  return GetScrollPos(bar);
}

// Paints into a memory bitmap of the client's size and copies it over in one go, so the steps of
// drawing are not seen. The window origin is set to the scroll position, which lets the page be
// drawn in zoomed page coordinates from 0,0 whatever is scrolled.
void CDiagramEditor::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  const int sx = GetScrollPosition(SB_HORZ), sy = GetScrollPosition(SB_VERT);
  const CSize v = GetVirtualSize();
  CRect paper(0, 0, static_cast<int>(v.cx * m_zoom + 1), static_cast<int>(v.cy * m_zoom + 1));
  CDC memory;
  memory.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  // A bitmap needs at least one pixel each way, also when the window is shrunk to nothing.
  if (!bitmap.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()))) return;
  CBitmap* old = memory.SelectObject(&bitmap);
  // The background is filled before the origin moves, because its rectangle is in client
  // coordinates.
  EraseBackground(&memory, client);
  memory.SetWindowOrg(sx, sy);
  Draw(&memory, paper);
  // The source corner is sx, sy because the memory context reads it through its shifted origin,
  // where that point is the bitmap's first pixel.
  paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, sx, sy, SRCCOPY);
  // The bitmap must be out of the context before both are destroyed at the end of the function.
  memory.SelectObject(old);
}

// Inside a dialog, Tab, the arrows, Return and Escape would otherwise be used by the dialog and
// not reach OnKeyDown.
UINT CDiagramEditor::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// Layers are drawn from back to front: paper, grid, margins, objects, then the marks of the
// current action. The context must already have its origin at the scroll position, as OnPaint sets
// it.
void CDiagramEditor::Draw(CDC* dc, CRect paper) {
  dc->SetMapMode(MM_TEXT);
  DrawPaper(dc, paper);
  if (m_gridVisible) DrawGrid(dc, paper, m_zoom);
  if (m_marginsVisible) DrawMargins(dc, paper, m_zoom);
  DrawObjects(dc, m_zoom);
  if (m_paperResizable && m_paperSelected) DrawSelectionMarkers(dc);
  if (m_panning) DrawPanAnchor(dc);
  if (m_interactMode == IM_RUBBER_BAND) {
    CRect band = m_rubberBand;
    band.NormalizeRect();
    // The band is kept in client coordinates, while this context counts from the page's corner, so
    // the scroll position is added.
    band.OffsetRect(GetScrollPosition(SB_HORZ), GetScrollPosition(SB_VERT));
    if (!band.IsRectEmpty()) DrawFocusRect(dc, &band);
  }
}

// Draws the paper and objects alone, without grid, margins or paper markers. The selection is
// dropped first so that objects are printed unselected, and it is not restored afterwards. The
// zoom comes from the caller and m_zoom stays as it is.
void CDiagramEditor::Print(CDC* dc, CRect rect, double zoom) {
  UnselectAll();
  DrawPaper(dc, rect);
  DrawObjects(dc, zoom);
}

void CDiagramEditor::EraseBackground(CDC* dc, CRect rect) { dc->FillSolidRect(&rect, m_backgroundColor); }

void CDiagramEditor::DrawPaper(CDC* dc, CRect rect) { dc->FillSolidRect(&rect, m_paperColor); }

void CDiagramEditor::DrawGrid(CDC* dc, CRect rect, double zoom) {
  CPen pen(m_gridPenStyle, 1, m_gridColor);
  dc->SelectObject(&pen);
  const CSize v = GetVirtualSize();
  if (m_gridSize.cx > 0)
    for (int i = 0; i <= v.cx / m_gridSize.cx; ++i) {
      const int x = Round(i * m_gridSize.cx * zoom);
      dc->MoveTo(x, 0);
      dc->LineTo(x, rect.Height());
    }
  if (m_gridSize.cy > 0)
    for (int j = 0; j <= v.cy / m_gridSize.cy; ++j) {
      const int y = Round(j * m_gridSize.cy * zoom);
      dc->MoveTo(0, y);
      dc->LineTo(rect.Width(), y);
    }
  // A stock pen replaces the local one, which must not be selected in the context when it is
  // destroyed.
  dc->SelectStockObject(BLACK_PEN);
}

// The rectangle is already zoomed while the margins are in page units, so only the margins are
// multiplied. A margin of zero draws no line of its own, but still sets where the other lines end.
void CDiagramEditor::DrawMargins(CDC* dc, CRect rect, double zoom) {
  CPen pen(PS_SOLID, 0, m_marginColor);
  dc->SelectObject(&pen);
  const int L = rect.left + static_cast<int>(m_marginLeft * zoom);
  const int R = rect.right - static_cast<int>(m_marginRight * zoom);
  const int T = rect.top + static_cast<int>(m_marginTop * zoom);
  const int B = rect.bottom - static_cast<int>(m_marginBottom * zoom);
  if (m_marginLeft) { dc->MoveTo(L, T); dc->LineTo(L, B); }
  if (m_marginRight) { dc->MoveTo(R, T); dc->LineTo(R, B); }
  if (m_marginTop) { dc->MoveTo(L, T); dc->LineTo(R, T); }
  if (m_marginBottom) { dc->MoveTo(L, B); dc->LineTo(R, B); }
  dc->SelectStockObject(BLACK_PEN);
}

void CDiagramEditor::DrawObjects(CDC* dc, double zoom) {
  if (!m_page) return;
  // Kept labels are drawn through the store's reader: a page drawn makes no objects.
  for (int i = 0; i < m_page->GetSize(); ++i) {
    CDiagramEntity* obj = m_page->ReadAt(i);
    if (!obj) continue;
    // The filter is a prefix: with "ab" the sections "ab" and "abc" are drawn and "b" is not.
    if (!m_sectionFilter.IsEmpty() && obj->GetSection().Left(m_sectionFilter.GetLength()) != m_sectionFilter)
      continue;
    // An object that is not printable still appears on screen and is left out only when the
    // context is a printer's.
    if (obj->IsVisible() && (obj->IsPrintable() || !dc->IsPrinting())) obj->DrawObject(dc, zoom);
  }
}

// Gives the square of one paper marker in zoomed page coordinates, centred on a corner or the
// middle of a side. The codes 2 to 9 end up in m_subMode and are compared with the HIT_ values
// there, so the two numberings must agree. Any other code gives an empty rectangle.
CRect CDiagramEditor::GetPaperMarkerRect(int code) const {
  const CSize v = GetVirtualSize();
  const int W = Round(v.cx * m_zoom), H = Round(v.cy * m_zoom);
  CPoint c;
  switch (code) {
    case 2: c = CPoint(0, 0); break;
    case 3: c = CPoint(W / 2, 0); break;
    case 4: c = CPoint(W, 0); break;
    case 5: c = CPoint(0, H); break;
    case 6: c = CPoint(W / 2, H); break;
    case 7: c = CPoint(W, H); break;
    case 8: c = CPoint(0, H / 2); break;
    case 9: c = CPoint(W, H / 2); break;
    default: return CRect();
  }
  const int hw = m_paperMarkerSize.cx / 2, hh = m_paperMarkerSize.cy / 2;
  return CRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

void CDiagramEditor::DrawSelectionMarkers(CDC* dc) {
  dc->SelectStockObject(BLACK_BRUSH);
  for (int code : {2, 3, 4, 5, 6, 7, 9, 8}) {
    CRect r = GetPaperMarkerRect(code);
    dc->Rectangle(&r);
  }
}

// Returns 0 off the paper, 1 on it and 2 to 9 on a marker. The point comes in virtual units and is
// zoomed for the markers, which keep their size on screen at any zoom. A marker wins over the
// paper, and the highest code wins where markers overlap.
int CDiagramEditor::GetPaperHitCode(int x, int y) const {
  const CSize v = GetVirtualSize();
  int result = CRect(0, 0, v.cx, v.cy).PtInRect(CPoint(x, y)) ? 1 : 0;
  const CPoint zoomed(Round(x * m_zoom), Round(y * m_zoom));
  for (int code = 2; code <= 9; ++code)
    if (GetPaperMarkerRect(code).PtInRect(zoomed)) result = code;
  return result;
}

// The markers at the top left, top and left keep the plain arrow, since dragging them changes
// neither width nor height in TrackMouse.
HCURSOR CDiagramEditor::GetPaperCursor(int code) const {
  switch (code) {
    case 4:
    case 5: return LoadCursor(nullptr, IDC_SIZENESW);
    case 6: return LoadCursor(nullptr, IDC_SIZENS);
    case 7: return LoadCursor(nullptr, IDC_SIZENWSE);
    case 9: return LoadCursor(nullptr, IDC_SIZEWE);
    default: return LoadCursor(nullptr, IDC_ARROW);
  }
}

// The anchor is a client point, so the scroll offset is added to hold the mark still on screen
// while the page moves under it. The radius of 16 matches the distance within which OnTimer does
// not scroll.
void CDiagramEditor::DrawPanAnchor(CDC* dc) {
  CPoint p = m_panAnchor;
  p.Offset(GetScrollPosition(SB_HORZ), GetScrollPosition(SB_VERT));
  CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
  dc->SelectStockObject(WHITE_BRUSH);
  dc->SelectObject(&pen);
  dc->Ellipse(p.x - 16, p.y - 16, p.x + 16, p.y + 16);
  CRect dot(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
  dc->FillRect(&dot, static_cast<CBrush*>(GetStockObject(LTGRAY_BRUSH)));
  dc->SelectStockObject(BLACK_PEN);
}

// Holds the zoom between m_zoomMin and m_zoomMax, refits the scroll bars before painting and then
// tells the parent the percentage, cut to an integer: 1.25 is sent as 125.
void CDiagramEditor::SetZoom(double zoom) {
  if (zoom <= m_zoomMin) m_zoom = m_zoomMin;
  else m_zoom = std::min(zoom, m_zoomMax);
  SetupScrollbars();
  Redraw();
  SendToParent(RDI_ZOOM, static_cast<WPARAM>(static_cast<int>(m_zoom * 100)), 0);
}

// A direction in which the page has no size is filled from the client area, so without a fixed
// size the paper follows the window. The page itself is not changed.
CSize CDiagramEditor::GetVirtualSize() const {
  CSize size = m_page ? m_page->GetVirtualSize() : CSize(0, 0);
  if ((size.cx == 0 || size.cy == 0) && m_hWnd) {
    CRect client;
    GetClientRect(&client);
    if (size.cx == 0) size.cx = client.Width();
    if (size.cy == 0) size.cy = client.Height();
  }
  return size;
}

void CDiagramEditor::SetVirtualSize(const CSize& size) {
  // An unchanged size returns early, which spares the repaint and also keeps an open input field
  // from being closed by SetupScrollbars.
  if (!m_page || m_page->GetVirtualSize() == size) return;
  m_page->SetVirtualSize(size);
  SetupScrollbars();
  Redraw();
}

void CDiagramEditor::FitVirtualSizeToClient() {
  if (!m_page || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  m_page->SetVirtualSize(client.Size());
  m_page->SetModified(TRUE);
}

// Shows each bar only where the zoomed page is larger than the client area, with the range in
// zoomed pixels and one window as its page. For a page 1000 wide in a window of 300, the range is
// 0 to 1000 and the page 300.
void CDiagramEditor::SetupScrollbars() {
  if (!m_hWnd) return;
  // The input control stands at a fixed client position and would no longer cover its object after
  // a change of zoom or size.
  EndInput();
  CRect client;
  GetClientRect(&client);
  const CSize v = GetVirtualSize();
  const int W = Round(v.cx * m_zoom), H = Round(v.cy * m_zoom);
  DWORD add = 0, remove = 0;
  SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  SCROLLINFO vi = h;
  if (W > client.Width()) {
    add |= WS_HSCROLL;
    h.nMax = W;
    h.nPage = client.Width();
  } else {
    remove |= WS_HSCROLL;
  }
  if (H > client.Height()) {
    add |= WS_VSCROLL;
    vi.nMax = H;
    vi.nPage = client.Height();
  } else {
    remove |= WS_VSCROLL;
  }
  SetScrollInfo(SB_HORZ, &h, TRUE);
  SetScrollInfo(SB_VERT, &vi, TRUE);
  const DWORD style = GetStyle();
  const DWORD wanted = (style | add) & ~remove;
  // Adding or removing a bar changes the client area, and OnSize leads back here. Touching the
  // style only when it differs lets that repetition end.
  if (wanted != style) ModifyStyle(remove, add, SWP_FRAMECHANGED);
}

void CDiagramEditor::OnSize(UINT, int, int) { SetupScrollbars(); }

// Serves both directions: the vertical scroll codes have the same values as the horizontal ones
// named here. With a range to 1000 and a page of 300 the last position is 701.
void CDiagramEditor::ScrollTo(int bar, int code, UINT thumb) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(bar, &si);
  int pos = si.nPos;
  // The last position shows the end of the page at the window's far edge.
  const int maxPos = std::max(si.nMin, si.nMax - std::max(0, static_cast<int>(si.nPage) - 1));
  switch (code) {
    case SB_LINELEFT: pos = std::max(si.nMin, pos - 1); break;
    case SB_LINERIGHT: pos = std::min(maxPos, pos + 1); break;
    case SB_PAGELEFT: pos = std::max(si.nMin, pos - static_cast<int>(si.nPage)); break;
    case SB_PAGERIGHT: pos = std::min(maxPos, pos + static_cast<int>(si.nPage)); break;
    case SB_LEFT: pos = si.nMin; break;
    case SB_RIGHT: pos = maxPos; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = std::clamp(static_cast<int>(thumb), si.nMin, maxPos); break;
    default: break;
  }
  if (bar == SB_HORZ) SetHScroll(pos);
  else SetVScroll(pos);
  Redraw();
}

void CDiagramEditor::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollTo(SB_HORZ, code, pos); }
void CDiagramEditor::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollTo(SB_VERT, code, pos); }

// Sets the position when the bar exists and otherwise reports 0. The parent is told at every call,
// also when nothing moved, so it can keep things outside this window in step.
void CDiagramEditor::SetHScroll(int position) {
  int set = 0;
  if (m_hWnd && (GetStyle() & WS_HSCROLL)) {
    set = std::max(0, position);
    SetScrollPos(SB_HORZ, set);
  }
  // Scrolling moves the objects but not the input control, so a field being typed into is closed
  // and its text offered for saving.
  EndInput();
  SendToParent(RDI_HSCROLL, static_cast<WPARAM>(set), 0);
}

void CDiagramEditor::SetVScroll(int position) {
  int set = 0;
  if (m_hWnd && (GetStyle() & WS_VSCROLL)) {
    set = std::max(0, position);
    SetScrollPos(SB_VERT, set);
  }
  EndInput();
  SendToParent(RDI_VSCROLL, static_cast<WPARAM>(set), 0);
}

// Client pixels to page units: the scroll position is added first, then the zoom divided out.
// Client 100 at scroll 50 and zoom 2 gives 75.
CPoint CDiagramEditor::ScreenToVirtual(CPoint p) const {
  return CPoint(static_cast<int>((p.x + GetScrollPosition(SB_HORZ)) / m_zoom + 0.5),
                static_cast<int>((p.y + GetScrollPosition(SB_VERT)) / m_zoom + 0.5));
}

// The way back: page unit 75 at zoom 2 and scroll 50 gives client 100.
CPoint CDiagramEditor::VirtualToScreen(CPoint p) const {
  return CPoint(static_cast<int>(p.x * m_zoom - GetScrollPosition(SB_HORZ) + 0.5),
                static_cast<int>(p.y * m_zoom - GetScrollPosition(SB_VERT) + 0.5));
}

CRect CDiagramEditor::ScreenRectToVirtual(CRect r) const {
  // Ordered first, since a band dragged up or to the left has its corners reversed.
  r.NormalizeRect();
  return CRect(ScreenToVirtual(r.TopLeft()), ScreenToVirtual(r.BottomRight()));
}

int CDiagramEditor::SnapX(int v) const {
  if (!m_snapToGrid || m_gridSize.cx <= 0) return v;
  // On a grid of 10, 14 goes to 10 and 15 to 20. A grid size of zero is caught above, before the
  // division.
  return static_cast<int>(static_cast<double>(v) / m_gridSize.cx + 0.5) * m_gridSize.cx;
}

int CDiagramEditor::SnapY(int v) const {
  if (!m_snapToGrid || m_gridSize.cy <= 0) return v;
  return static_cast<int>(static_cast<double>(v) / m_gridSize.cy + 0.5) * m_gridSize.cy;
}

void CDiagramEditor::AddObject(CDiagramEntity* obj) {
  if (!m_page || !obj) return;
  // An object without a section gets the default one, so it can be found by section filters.
  if (obj->GetSection().IsEmpty()) obj->SetSection(m_defaultSection);
  m_page->Add(obj);
}

void CDiagramEditor::MoveObject(CDiagramEntity* obj, const CRect& r) {
  if (obj) obj->SetRectNormalized(r.left, r.top, r.right, r.bottom);
}

void CDiagramEditor::Select(CDiagramEntity* obj, BOOL selected) {
  if (m_page && obj) m_page->Select(obj, selected);
}

// The editor takes ownership of the template and clones it for each object drawn. It must not be
// the template already held, which is deleted first. Null ends drawing and returns to the idle
// state.
void CDiagramEditor::StartDrawingObject(CDiagramEntity* templateObject) {
  delete m_drawingObject;
  m_drawingObject = templateObject;
  m_drawRequested = templateObject ? 1 : 0;
  m_interactMode = templateObject ? IM_DRAW : IM_IDLE;
  ::SetCursor(LoadCursor(nullptr, templateObject ? IDC_CROSS : IDC_ARROW));
}

void CDiagramEditor::New() {
  SetRedraw(FALSE);
  // Runs before RemoveAll, while the objects still exist: it drops the pointers to them and ends
  // an open input.
  Clear();
  if (m_page) {
    m_page->RemoveAll();
    m_page->ClearUndo();
    // Both histories go as well, so Undo cannot bring back the previous page.
    m_page->ClearRedo();
    m_page->SetModified(FALSE);
  }
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::SelectAll() {
  if (!m_page) return;
  m_page->SelectAll();
  Redraw();
}

void CDiagramEditor::UnselectAll() {
  if (m_page) m_page->UnselectAll();
}

void CDiagramEditor::DeleteAllSelected() {
  if (!m_page) return;
  // Taken before the removal, since Undo returns to the state of the snapshot.
  m_page->Snapshot();
  m_page->RemoveAllSelected();
  Redraw();
}

void CDiagramEditor::SetVisibleAll(BOOL visible) {
  if (!m_page) return;
  for (int i = 0; i < m_page->GetSize(); ++i)
    if (m_page->GetAt(i)) m_page->GetAt(i)->SetVisible(visible);
  Redraw();
}

void CDiagramEditor::SetVisibleBySection(BOOL visible, const CString& text) {
  if (!m_page) return;
  for (int i = 0; i < m_page->GetSize(); ++i) {
    CDiagramEntity* obj = m_page->GetAt(i);
    // Matches the text anywhere in the section, unlike the filter in DrawObjects, which looks only
    // at its start.
    if (obj && obj->GetSection().Find(text) >= 0) obj->SetVisible(visible);
  }
  Redraw();
}

// Fits the selected objects to the first selected one in page order, not to the one clicked last.
// Codes 0 to 3 move to its left, right, top or bottom edge and keep each object's size; 4 gives
// its size and keeps the corner. With a reference ending at 200, code 1 places an object 50 wide
// at 150 to 200.
void CDiagramEditor::Align(int how) {
  if (!m_page || m_page->GetSelectCount() < 2) return;
  m_page->Snapshot();
  CDiagramEntity* ref = GetSelectedObject();
  // A copy, because the reference is itself selected and set again within the loop.
  const CRect r = ref->GetRect();
  for (int i = 0; i < m_page->GetSize(); ++i) {
    CDiagramEntity* obj = m_page->GetAt(i);
    if (!obj || !obj->IsSelected()) continue;
    const CRect o = obj->GetRect();
    const int w = o.Width(), h = o.Height();
    switch (how) {
      case 0: obj->SetRect(r.left, o.top, r.left + w, o.bottom); break;
      case 1: obj->SetRect(r.right - w, o.top, r.right, o.bottom); break;
      case 2: obj->SetRect(o.left, r.top, o.right, r.top + h); break;
      case 3: obj->SetRect(o.left, r.bottom - h, o.right, r.bottom); break;
      case 4: obj->SetRect(o.left, o.top, o.left + r.Width(), o.top + r.Height()); break;
    }
  }
  m_page->SetModified(TRUE);
  Redraw();
}

void CDiagramEditor::LeftAlignSelected() { Align(0); }
void CDiagramEditor::RightAlignSelected() { Align(1); }
void CDiagramEditor::TopAlignSelected() { Align(2); }
void CDiagramEditor::BottomAlignSelected() { Align(3); }
void CDiagramEditor::MakeSameSizeSelected() { Align(4); }

void CDiagramEditor::Cut() {
  if (!m_page) return;
  m_page->Snapshot();
  m_page->CopyAllSelected();
  DeleteAllSelected();
}

void CDiagramEditor::Copy() {
  if (!m_page) return;
  m_page->Snapshot();
  m_page->CopyAllSelected();
}

void CDiagramEditor::Paste() {
  if (!m_page) return;
  SetRedraw(FALSE);
  m_page->Snapshot();
  UnselectAll();
  m_page->Paste();
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::Undo() {
  if (!m_page) return;
  m_page->Undo();
  Redraw();
}

void CDiagramEditor::Redo() {
  if (!m_page) return;
  m_page->Redo();
  Redraw();
}

void CDiagramEditor::PasteAt(CPoint point) {
  if (!m_page) return;
  // A placed paste can be undone like any other.
  m_page->Snapshot();
  UnselectAll();
  m_page->PasteAt(point);
  Redraw();
}

void CDiagramEditor::Save(CStringArray& out) {
  if (!m_page) return;
  // The page's own line comes first and one line per object follows; LoadPaper takes the page's
  // line.
  out.Add(m_page->GetString());
  SaveObjects(out);
  m_page->SetModified(FALSE);
}

BOOL CDiagramEditor::LoadPaper(const CString& text) { return m_page ? m_page->FromString(text) : FALSE; }

void CDiagramEditor::SaveObjects(CStringArray& out) {
  if (!m_page) return;
  for (int i = 0; i < m_page->GetSize(); ++i)
    if (m_page->GetAt(i)) out.Add(m_page->GetAt(i)->GetString());
}

void CDiagramEditor::SetInteractMode(int mode, int subMode) {
  m_interactMode = mode;
  m_subMode = subMode;
}

void CDiagramEditor::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
  // SendMessage returns only after the parent has handled the message. Its handler may call back
  // into this editor or remove objects, so a caller must check a pointer it still needs
  // afterwards.
  if (CWnd* parent = m_hWnd ? GetParent() : nullptr) parent->SendMessage(message, wParam, lParam);
}

// The members are read directly and ordered here, because an object can have its edges reversed
// while it is being drawn. The result is in client pixels, to be tested against an unconverted
// mouse point.
CRect CDiagramEditor::ClientRectOf(const CDiagramEntity* obj) const {
  CRect r(obj->m_left, obj->m_top, obj->m_right, obj->m_bottom);
  r.NormalizeRect();
  return CRect(VirtualToScreen(r.TopLeft()), VirtualToScreen(r.BottomRight()));
}

bool CDiagramEditor::ReadScroll(int bar, SCROLLINFO& si) const {
  si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  // Without the bar the structure is left zeroed and false returned, so stale ranges are not used.
  if (!m_hWnd || !(GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) return false;
  return GetScrollInfo(bar, &si) != FALSE;
}

CDiagramEntity* CDiagramEditor::ReactiveObjectAt(CPoint client) const {
  if (!m_page) return nullptr;
  // From the last object to the first, because later objects are drawn on top and the topmost
  // should answer.
  for (int i = m_page->GetSize() - 1; i >= 0; --i) {
    CDiagramEntity* obj = m_page->ReadAt(i);
    if (!obj || (!obj->IsClickable() && !obj->IsEditable())) continue;
    // The search looks through ReadAt, and the object that is handed out is fetched with GetAt,
    // since callers keep its pointer and pass it to the parent.
    if (obj->GetHitCode(client, ClientRectOf(obj)) != HIT_NONE) return m_page->GetAt(i);
  }
  return nullptr;
}

void CDiagramEditor::RequestInput(CDiagramEntity* obj) {
  // The editor opens no field by itself: the owner decides and answers by calling StartInputEdit
  // or StartInputCombo.
  if (obj && obj->IsEditable()) SendToParent(RDI_INPUT_OBJECT, 0, reinterpret_cast<LPARAM>(obj));
}

void CDiagramEditor::PreviewClick(CPoint client) {
  CDiagramEntity* obj = ReactiveObjectAt(client);
  if (!obj) return;
  // An object that is both editable and clickable asks for input and sends no click.
  if (obj->IsEditable()) RequestInput(obj);
  else SendToParent(RDI_CLICK_OBJECT, 0, reinterpret_cast<LPARAM>(obj));
}

// Two tests are needed: the watch shows that the object still lives, even if another one now sits
// at its address, and the search shows that it is still on this page and not merely kept
// elsewhere.
bool CDiagramEditor::StillShown(const CDiagramEntity* obj, const std::weak_ptr<void>& life) const {
  return obj && !life.expired() && m_page && m_page->IndexOf(obj) >= 0;
}

void CDiagramEditor::LeaveHoverObject() {
  if (!m_hoverObject) return;
  CDiagramEntity* left = m_hoverObject;
  // Cleared before the parent is told, so a cursor message handled during that call does not
  // report the same leave twice.
  m_hoverObject = nullptr;
  // An object removed meanwhile is not reported: the owner would be handed
  // a deleted object.
  if (StillShown(left, m_hoverLife)) SendToParent(RDI_MOUSE_LEAVE_OBJECT, 0, reinterpret_cast<LPARAM>(left));
  m_hoverLife.reset();
}

BOOL CDiagramEditor::PreviewCursor() {
  // The position belongs to the message being handled, in screen coordinates, which is why it is
  // converted before the search.
  CPoint client(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
  ScreenToClient(&client);
  CDiagramEntity* obj = ReactiveObjectAt(client);
  if (obj) {
    if (obj != m_hoverObject) {
      // The watch is taken before any message goes out; afterwards the object may already be gone
      // and could not be asked for one.
      const std::weak_ptr<void> life = obj->Watch();
      LeaveHoverObject();
      // The object being typed into gets no hover event, as its input control lies over it.
      if (obj != m_input.object && StillShown(obj, life)) {
        m_hoverObject = obj;
        m_hoverLife = life;
        SendToParent(RDI_MOUSE_OVER_OBJECT, 0, reinterpret_cast<LPARAM>(obj));
      }
      // Either event's script may have emptied or reloaded the page: the
      // next move finds what is under the mouse now.
      if (!StillShown(obj, life)) {
        if (m_hoverObject == obj) {
          m_hoverObject = nullptr;
          m_hoverLife.reset();
        }
        return static_cast<BOOL>(Default());
      }
    }
    // The cursor is left as it is over the field being typed into.
    if (obj == m_input.object) return TRUE;
    HCURSOR cursor = obj->GetHoverCursor();
    ::SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  LeaveHoverObject();
  return static_cast<BOOL>(Default());
}

// Chooses by priority: panning, drawing, the resize markers of selected objects, then the paper's
// markers. Null means no special cursor, and OnSetCursor then uses the default one.
HCURSOR CDiagramEditor::DesignCursor() const {
  CPoint client(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
  ScreenToClient(&client);
  if (m_panning) {
    const int dx = client.x - m_panAnchor.x, dy = client.y - m_panAnchor.y;
    // Beyond 16 pixels from the anchor the arrow shows the direction: dx 40 with dy -30 gives the
    // rising diagonal, dx 40 with dy 5 the horizontal one. Within 16 pixels sideways it is the
    // vertical arrow.
    if (dx > 16) return dy > 16 ? m_panCursors[3] : (dy < -16 ? m_panCursors[1] : m_panCursors[2]);
    if (dx < -16) return dy > 16 ? m_panCursors[1] : (dy < -16 ? m_panCursors[3] : m_panCursors[2]);
    return m_panCursors[0];
  }
  if (m_interactMode == IM_DRAW) return LoadCursor(nullptr, IDC_CROSS);
  if (!m_page) return nullptr;
  HCURSOR cursor = nullptr;
  for (int i = 0; i < m_page->GetSize(); ++i) {
    CDiagramEntity* obj = m_page->GetAt(i);
    if (!obj || !obj->IsSelected()) continue;
    const int hit = obj->GetHitCode(client, ClientRectOf(obj));
    if (hit >= HIT_TOP_LEFT && hit <= HIT_RIGHT) cursor = obj->GetCursor(hit);
  }
  if (cursor) return cursor;
  const CPoint p = ScreenToVirtual(client);
  const int paperHit = m_paperSelected ? GetPaperHitCode(p.x, p.y) : 0;
  return paperHit >= 2 ? GetPaperCursor(paperHit) : nullptr;
}

BOOL CDiagramEditor::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_designMode) return PreviewCursor();
  if (HCURSOR cursor = DesignCursor()) {
    ::SetCursor(cursor);
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

void CDiagramEditor::OnLButtonDblClk(UINT, CPoint) {
  if (m_designMode && m_page && m_page->GetSelectCount() == 1) ShowSelectedProperties();
}

void CDiagramEditor::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // The text of the previous field is settled before the click is looked up. The owner may rebuild
  // the page while saving, and PreviewClick then searches the new one.
  EndInput();
  StopPanning();
  m_buttonDownPoint = point;
  if (!m_designMode) PreviewClick(point);
  else DesignButtonDown(flags, point);
}

// Decides what a press starts. In order: dragging a selection of several, drawing a new object,
// resizing the one selected object, picking the object under the mouse, resizing the paper, and
// the rubber band. Each step runs only if the ones before left the mode open, so their order is
// the priority.
void CDiagramEditor::DesignButtonDown(UINT flags, CPoint point) {
  // With the mouse captured, moves and the release arrive here even outside the window.
  // OnLButtonUp gives it back.
  SetCapture();
  const CPoint p = ScreenToVirtual(point);
  const bool ctrl = (flags & MK_CONTROL) != 0;
  // Drawing mode was chosen before the press and must survive it; any other mode is a leftover of
  // an earlier action.
  if (m_interactMode != IM_DRAW) {
    m_interactMode = IM_IDLE;
    m_subMode = 0;
    m_resizeObject = nullptr;
  }
  m_paperSelected = 0;
  m_anchorObject = nullptr;
  if (!m_page) return;
  // The distance from the object's corner to the mouse, in client pixels. TrackMouse subtracts it
  // so that the object does not jump with its corner to the pointer.
  const auto dragOffsetOf = [&](const CDiagramEntity* obj) {
    const CPoint corner = VirtualToScreen(CPoint(obj->m_left, obj->m_top));
    return CSize(point.x - corner.x, point.y - corner.y);
  };

  // A press on any object of a selection of several drags them all.
  if (m_page->GetSelectCount() > 1 && !ctrl) {
    for (int i = 0; i < m_page->GetSize(); ++i) {
      CDiagramEntity* obj = m_page->GetAt(i);
      if (!obj || !obj->IsSelected() || obj->GetHitCode(p) != HIT_BODY) continue;
      m_interactMode = IM_MOVE;
      // No break: where selected objects overlap, the last one in page order becomes the anchor.
      m_anchorObject = obj;
      m_dragOffset = dragOffsetOf(obj);
    }
    if (m_interactMode == IM_MOVE) {
      ::SetCursor(m_anchorObject->GetCursor(HIT_BODY));
      m_page->Snapshot();
    }
  }

  if (m_interactMode == IM_DRAW) {
    if (IsOutsideRestraint(p.x, p.y)) {
      m_interactMode = IM_IDLE;
      return;
    }
    m_page->Snapshot();
    UnselectAll();
    // Needs a template, which StartDrawingObject sets together with the mode. The new object
    // starts with no extent at the snapped point and is drawn out by resizing its bottom right
    // corner, so the moves need no drawing case of their own.
    CDiagramEntity* obj = m_drawingObject->Clone();
    const int x = SnapX(p.x), y = SnapY(p.y);
    obj->SetRectNormalized(x, y, x, y);
    obj->Select(TRUE);
    AddObject(obj);
    m_interactMode = IM_RESIZE;
    m_subMode = HIT_BOTTOM_RIGHT;
    m_resizeObject = obj;
  }

  if (m_interactMode == IM_IDLE) {
    CDiagramEntity* only = m_page->GetSelectCount() == 1 ? GetSelectedObject() : nullptr;
    // The markers of the one selected object are tested before the other objects, so it can be
    // resized even where another one lies over them.
    const int onlyHit = only ? only->GetHitCode(point, ClientRectOf(only)) : HIT_NONE;
    if (onlyHit >= HIT_TOP_LEFT && onlyHit <= HIT_RIGHT) {
      m_interactMode = IM_RESIZE;
      m_subMode = onlyHit;
      m_resizeObject = only;
    } else {
      if (!ctrl) UnselectAll();
      for (int i = m_page->GetSize() - 1; i >= 0; --i) {
        CDiagramEntity* obj = m_page->GetAt(i);
        if (!obj || !obj->IsDockable()) continue;
        const int hit = obj->GetHitCode(point, ClientRectOf(obj));
        if (hit == HIT_NONE) continue;
        if (ctrl) {
          // Ctrl only changes the selection and starts no move, so several objects can be gathered
          // without shifting them.
          obj->Select(!obj->IsSelected());
        } else {
          obj->Select(TRUE);
          if (hit == HIT_BODY) {
            ::SetCursor(obj->GetCursor(HIT_BODY));
            m_interactMode = IM_MOVE;
            m_dragOffset = dragOffsetOf(obj);
            // An anchor is set only for several selected objects. Without one TrackMouse moves the
            // single selected object by its rectangle.
            if (m_page->GetSelectCount() > 1) m_anchorObject = obj;
          } else {
            m_interactMode = IM_RESIZE;
            m_subMode = hit;
            m_resizeObject = obj;
          }
        }
        // Only the topmost object under the mouse is picked.
        break;
      }
    }
    // Taken when the action is known and before the first move changes anything, so the whole drag
    // is one step to undo.
    if (m_interactMode != IM_IDLE) m_page->Snapshot();
    if (m_page->GetSelectCount() == 0) {
      const CSize v = GetVirtualSize();
      // On a paper 1000 wide with a hot zone of 10, a press at 990 to 1000 counts as near the
      // right edge.
      const bool nearRight = p.x >= v.cx - m_paperHotZone && p.x <= v.cx;
      const bool nearBottom = p.y >= v.cy - m_paperHotZone && p.y <= v.cy;
      if (m_paperResizable && (nearRight || nearBottom)) {
        m_paperSelected = 1;
        const int hit = GetPaperHitCode(p.x, p.y);
        if (hit >= HIT_TOP_LEFT) {
          m_interactMode = IM_PAPER_RESIZE;
          m_subMode = hit;
          m_page->Snapshot();
        }
        Redraw();
      }
      if (m_interactMode == IM_IDLE) {
        // Kept in client pixels and not in page units; TrackMouse corrects the start corner when
        // the page scrolls.
        m_rubberBand = CRect(point, point);
        m_interactMode = IM_RUBBER_BAND;
      }
    }
  }
  HideUnselectedProperties();
  if (m_interactMode != IM_IDLE) Redraw();
}

void CDiagramEditor::OnMouseMove(UINT, CPoint point) {
  if (m_designMode || m_interactMode == IM_MOVE) TrackMouse(point);
}

// Applies a mouse move to the action begun by DesignButtonDown. The snapped point p serves the
// resizing cases; moving works from the raw point, because there the object's corner must fall on
// the grid and not the mouse.
void CDiagramEditor::TrackMouse(CPoint point) {
  if (m_interactMode == IM_IDLE || m_interactMode == IM_DRAW || !m_page) return;
  const CPoint raw = ScreenToVirtual(point);
  const CPoint p(SnapX(raw.x), SnapY(raw.y));
  switch (m_interactMode) {
    case IM_PAPER_RESIZE: {
      const int x = std::max(1, p.x), y = std::max(1, p.y);
      CSize size = GetVirtualSize();
      if (m_subMode == HIT_TOP_RIGHT || m_subMode == HIT_RIGHT || m_subMode == HIT_BOTTOM_RIGHT) size.cx = x;
      if (m_subMode == HIT_BOTTOM_LEFT || m_subMode == HIT_BOTTOM || m_subMode == HIT_BOTTOM_RIGHT) size.cy = y;
      const CSize extent = GetObjectsExtent();
      // The paper cannot be made smaller than what lies on it. With objects reaching to 300 and a
      // right margin of 20, the width stays at 320 or more in margin mode.
      if (m_restraint == RESTRAIN_PAPER) {
        size.cx = std::max<int>(size.cx, extent.cx);
        size.cy = std::max<int>(size.cy, extent.cy);
      } else if (m_restraint == RESTRAIN_MARGINS) {
        size.cx = std::max({static_cast<int>(size.cx), static_cast<int>(extent.cx) + m_marginRight,
                            m_marginLeft + m_marginRight});
        size.cy = std::max({static_cast<int>(size.cy), static_cast<int>(extent.cy) + m_marginBottom,
                            m_marginTop + m_marginBottom});
      }
      SetVirtualSize(size);
      m_page->SetModified(TRUE);
      break;
    }
    case IM_RESIZE: {
      CDiagramEntity* obj = m_resizeObject ? m_resizeObject : GetSelectedObject();
      if (!obj) return;
      const CRect before = obj->GetRect();
      int l = before.left, t = before.top, r = before.right, b = before.bottom;
      const int m = m_subMode;
      const bool left = m == HIT_TOP_LEFT || m == HIT_BOTTOM_LEFT || m == HIT_LEFT;
      const bool right = m == HIT_TOP_RIGHT || m == HIT_BOTTOM_RIGHT || m == HIT_RIGHT;
      const bool top = m == HIT_TOP_LEFT || m == HIT_TOP || m == HIT_TOP_RIGHT;
      const bool bottom = m == HIT_BOTTOM_LEFT || m == HIT_BOTTOM || m == HIT_BOTTOM_RIGHT;
      const CSize lo = obj->GetMinimumSize(), hi = obj->GetMaximumSize();
      // Each moved edge, measured from the opposite one, stays within the
      // object's sizes.
      const auto limit = [](int edge, int opposite, int sign, int minimum, int maximum) {
        long long extent = sign * (0LL + edge - opposite);
        if (minimum != -1 && extent < minimum) extent = minimum;
        if (maximum != -1 && extent > maximum) extent = maximum;
        return HoldToInt(opposite + sign * extent);
      };
      if (left) l = limit(p.x, r, -1, lo.cx, hi.cx);
      if (right) r = limit(p.x, l, 1, lo.cx, hi.cx);
      if (top) t = limit(p.y, b, -1, lo.cy, hi.cy);
      if (bottom) b = limit(p.y, t, 1, lo.cy, hi.cy);
      int cx = left ? l : r, cy = top ? t : b;
      // Only moved edges are copied back below; the edges standing in for the others are
      // discarded.
      RestrainPoint(cx, cy);
      if (left) l = cx;
      if (right) r = cx;
      if (top) t = cy;
      if (bottom) b = cy;
      obj->SetRect(l, t, r, b);
      // Read back, so the other selected objects follow what the object really took and not what
      // the mouse asked for. Each of their edges shifts by the same amount as the matching edge
      // here.
      const CRect after = obj->GetRect();
      if (after != before) {
        for (int i = 0; i < m_page->GetSize(); ++i) {
          CDiagramEntity* other = m_page->GetAt(i);
          if (!other || other == obj || !other->IsSelected()) continue;
          other->SetRect(other->m_left + after.left - before.left, other->m_top + after.top - before.top,
                         other->m_right + after.right - before.right, other->m_bottom + after.bottom - before.bottom);
        }
      }
      break;
    }
    case IM_RUBBER_BAND: {
      const CSize scrolled = AutoScroll(point);
      // The start corner must stay on the same spot of the page: when the view scrolls 10 pixels
      // right, that spot lies 10 pixels further left in the window.
      m_rubberBand.left -= scrolled.cx;
      m_rubberBand.top -= scrolled.cy;
      m_rubberBand.right = point.x;
      m_rubberBand.bottom = point.y;
      DrawRubberBand();
      // Returns here because scrolling and repainting are already done; the common ending would
      // scroll a second time.
      return;
    }
    case IM_MOVE: {
      // The grab offset is in client pixels and divided by the zoom: 30 pixels at zoom 2 are 15
      // units.
      const int x = SnapX(raw.x - static_cast<int>(m_dragOffset.cx / m_zoom));
      const int y = SnapY(raw.y - static_cast<int>(m_dragOffset.cy / m_zoom));
      if (m_anchorObject) {
        int dx = x - m_anchorObject->m_left, dy = y - m_anchorObject->m_top;
        // Held back once for the whole selection, before anything moves. All objects then take the
        // same offset and keep their distances.
        RestrainOffset(dx, dy);
        m_anchorObject->MoveRect(dx, dy);
        for (int i = 0; i < m_page->GetSize(); ++i) {
          CDiagramEntity* obj = m_page->GetAt(i);
          if (obj && obj != m_anchorObject && obj->IsSelected()) obj->MoveRect(dx, dy);
        }
      } else if (CDiagramEntity* obj = GetSelectedObject()) {
        int l = x, t = y, r = HoldToInt(0LL + x + obj->m_right - obj->m_left),
            b = HoldToInt(0LL + y + obj->m_bottom - obj->m_top);
        RestrainRect(l, t, r, b);
        obj->SetRect(l, t, r, b);
      }
      break;
    }
    default: return;
  }
  AutoScroll(point);
  Redraw();
}

void CDiagramEditor::DrawRubberBand() {
  // The layer has no exclusive-or drawing: the band is drawn with the page
  // at each paint instead of being drawn and drawn again to erase it.
  Redraw();
}

void CDiagramEditor::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() == this) ReleaseCapture();
  // A move begun in design mode is finished even if the mode was switched off meanwhile.
  if (m_designMode || m_interactMode == IM_MOVE) FinishMouseAction(point);
}

void CDiagramEditor::FinishMouseAction(CPoint point) {
  if (!m_page) return;
  // A click without movement must not pull an object onto the grid.
  const bool moved = point != m_buttonDownPoint;
  switch (m_interactMode) {
    case IM_MOVE:
      for (int i = 0; i < m_page->GetSize(); ++i) {
        CDiagramEntity* obj = m_page->GetAt(i);
        if (!obj || !obj->IsSelected()) continue;
        CRect r = obj->GetRect();
        if (m_snapToGrid && moved) {
          // Both edges shift by the same amount, so snapping keeps the size.
          const int dx = SnapX(r.left) - r.left, dy = SnapY(r.top) - r.top;
          r.OffsetRect(dx, dy);
        }
        MoveObject(obj, r);
        // The parent gets the address of a local rectangle, valid only while it handles the
        // message.
        SendToParent(RDI_SELECTED_OBJECT_MOVED, reinterpret_cast<WPARAM>(&r), reinterpret_cast<LPARAM>(obj));
      }
      m_page->SetModified(TRUE);
      break;
    case IM_RESIZE:
      if (m_snapToGrid && moved) {
        const int m = m_subMode;
        for (int i = 0; i < m_page->GetSize(); ++i) {
          CDiagramEntity* obj = m_page->GetAt(i);
          if (!obj || !obj->IsSelected()) continue;
          int l = obj->m_left, t = obj->m_top, r = obj->m_right, b = obj->m_bottom;
          // Only the edges that were dragged are snapped; the opposite ones stay where they were,
          // even off the grid.
          if (m == HIT_TOP_LEFT || m == HIT_BOTTOM_LEFT || m == HIT_LEFT) l = SnapX(l);
          if (m == HIT_TOP_RIGHT || m == HIT_BOTTOM_RIGHT || m == HIT_RIGHT) r = SnapX(r);
          if (m == HIT_TOP_LEFT || m == HIT_TOP || m == HIT_TOP_RIGHT) t = SnapY(t);
          if (m == HIT_BOTTOM_LEFT || m == HIT_BOTTOM || m == HIT_BOTTOM_RIGHT) b = SnapY(b);
          obj->SetRectNormalized(l, t, r, b);
        }
      }
      m_page->SetModified(TRUE);
      break;
    case IM_RUBBER_BAND: {
      UnselectAll();
      CRect band = ScreenRectToVirtual(m_rubberBand);
      // A click without dragging leaves an empty band; widened by one unit each way it can still
      // hit. A click at 50,50 becomes 49 to 51.
      if (band.Width() == 0 && band.Height() == 0) band.InflateRect(1, 1);
      for (int i = 0; i < m_page->GetSize(); ++i) {
        CDiagramEntity* obj = m_page->GetAt(i);
        if (obj && obj->IsDockable() && obj->BodyInRect(band)) obj->Select(TRUE);
      }
      m_rubberBand.SetRectEmpty();
      break;
    }
    default: break;
  }
  // With multiple drawing the template stays in use and the next press draws another object.
  // Otherwise one object ends the drawing.
  if (m_multiDraw && m_drawRequested && m_drawingObject) {
    m_interactMode = IM_DRAW;
  } else {
    m_drawRequested = 0;
    m_interactMode = IM_IDLE;
  }
  m_resizeObject = nullptr;
  m_subMode = 0;
  Redraw();
}

// Gives the area objects may occupy in page units, or false without touching it when there is no
// restraint. With margins of 20 on a paper 1000 wide it runs from 20 to 980.
bool CDiagramEditor::RestraintArea(CRect& area) const {
  const CSize v = GetVirtualSize();
  if (m_restraint == RESTRAIN_PAPER) area = CRect(0, 0, v.cx, v.cy);
  else if (m_restraint == RESTRAIN_MARGINS)
    area = CRect(m_marginLeft, m_marginTop, v.cx - m_marginRight, v.cy - m_marginBottom);
  else return false;
  return true;
}

// Shortens an offset so that the whole selection stays within the area. It takes the bounds of all
// selected objects as they would be after the move and gives back what sticks out: objects ending
// at 950, moved by 80 in an area ending at 1000, would reach 1030, so the offset becomes 50.
void CDiagramEditor::RestrainOffset(int& dx, int& dy) const {
  CRect area;
  if (!m_page || !RestraintArea(area)) return;
  bool first = true;
  long long l = 0, t = 0, r = 0, b = 0;
  for (int i = 0; i < m_page->GetSize(); ++i) {
    const CDiagramEntity* obj = m_page->GetAt(i);
    if (!obj || !obj->IsSelected()) continue;
    const long long x0 = 0LL + obj->m_left + dx, x1 = 0LL + obj->m_right + dx;
    const long long y0 = 0LL + obj->m_top + dy, y1 = 0LL + obj->m_bottom + dy;
    if (first) {
      l = x0, r = x1, t = y0, b = y1;
      first = false;
    }
    // Both edges go into the minimum and maximum, because an object may have left and right
    // reversed.
    l = std::min({l, x0, x1});
    r = std::max({r, x0, x1});
    t = std::min({t, y0, y1});
    b = std::max({b, y0, y1});
  }
  // Without a selection there are no bounds, and the offset stays as given.
  if (first) return;
  long long ndx = dx, ndy = dy;
  if (l < area.left) ndx += area.left - l;
  if (t < area.top) ndy += area.top - t;
  if (r > area.right) ndx -= r - area.right;
  if (b > area.bottom) ndy -= b - area.bottom;
  dx = HoldToInt(ndx);
  dy = HoldToInt(ndy);
}

// Shifts a rectangle back into the area and keeps its width and height: in an area from 0 to 100,
// 80 to 120 becomes 60 to 100. Each edge is tested against both limits, since the rectangle may
// come with its edges reversed.
void CDiagramEditor::RestrainRect(int& left, int& top, int& right, int& bottom) const {
  CRect area;
  if (!RestraintArea(area)) return;
  const int w = std::abs(right - left), h = std::abs(bottom - top);
  if (left < area.left) left = area.left, right = area.left + w;
  if (top < area.top) top = area.top, bottom = area.top + h;
  if (right < area.left) right = area.left, left = area.left + w;
  if (bottom < area.top) bottom = area.top, top = area.top + h;
  if (right > area.right) right = area.right, left = right - w;
  if (bottom > area.bottom) bottom = area.bottom, top = bottom - h;
  if (left > area.right) left = area.right, right = left - w;
  if (top > area.bottom) top = area.bottom, bottom = top - h;
}

void CDiagramEditor::RestrainPoint(int& x, int& y) const {
  CRect area;
  if (!RestraintArea(area)) return;
  // When the margins together exceed the paper, the area's right lies before its left. std::clamp
  // needs ordered bounds, so the upper one is raised to the lower.
  x = std::clamp<int>(x, area.left, std::max<int>(area.left, area.right));
  y = std::clamp<int>(y, area.top, std::max<int>(area.top, area.bottom));
}

BOOL CDiagramEditor::IsOutsideRestraint(int x, int y) const {
  CRect area;
  if (!RestraintArea(area)) return FALSE;
  // Points exactly on the edge still count as inside.
  return x < area.left || x > area.right || y < area.top || y > area.bottom;
}

// Scrolls by up to 10 pixels for each move outside the window and returns what was really
// scrolled, which the rubber band needs to correct its corner.
CSize CDiagramEditor::AutoScroll(CPoint point) {
  CRect client;
  GetClientRect(&client);
  CSize moved(0, 0);
  if (point.x > client.right) moved.cx = ScrollHorz(10);
  else if (point.x < client.left) moved.cx = ScrollHorz(-10);
  if (point.y > client.bottom) moved.cy = ScrollVert(10);
  else if (point.y < client.top) moved.cy = ScrollVert(-10);
  return moved;
}

int CDiagramEditor::ScrollHorz(int delta) { return ScrollBy(SB_HORZ, delta); }
int CDiagramEditor::ScrollVert(int delta) { return ScrollBy(SB_VERT, delta); }

int CDiagramEditor::ScrollBy(int bar, int delta) {
  CRect client;
  GetClientRect(&client);
  const bool horizontal = bar == SB_HORZ;
  const CSize v = GetVirtualSize();
  const int shown = horizontal ? client.Width() : client.Height();
  SCROLLINFO si;
  if (shown >= ZoomRound((horizontal ? v.cx : v.cy) * m_zoom) || !ReadScroll(bar, si)) return 0;
  if (horizontal) SetHScroll(si.nPos + delta);
  else SetVScroll(si.nPos + delta);
  // The position is read back because Windows holds it within the bar's range. Near the end a
  // request for 10 may move by 4, and 4 is returned.
  const int moved = GetScrollPosition(bar) - si.nPos;
  if (moved != 0) Redraw();
  return moved;
}

// Moves the selected objects, or with Shift changes their right and bottom edges. The caller must
// have checked that there is a page. Without a grid the step is about one pixel on screen: 2 units
// at zoom 0.5, and at least 1 at zoom 4.
void CDiagramEditor::ArrowKey(int key, bool shift) {
  const int xs = std::max(1, static_cast<int>((m_snapToGrid ? m_gridSize.cx : 1) / m_zoom));
  const int ys = std::max(1, static_cast<int>((m_snapToGrid ? m_gridSize.cy : 1) / m_zoom));
  int dx = 0, dy = 0;
  if (key == VK_DOWN) dy = ys;
  else if (key == VK_UP) dy = -ys;
  else if (key == VK_RIGHT) dx = xs;
  else if (key == VK_LEFT) dx = -xs;
  if (!shift) {
    RestrainOffset(dx, dy);
    m_page->Snapshot();
  } else {
    m_page->Snapshot();
    RestrainOffset(dx, dy);
  }
  for (int i = 0; i < m_page->GetSize(); ++i) {
    CDiagramEntity* obj = m_page->GetAt(i);
    if (!obj || !obj->IsSelected()) continue;
    if (!shift) {
      // The size is taken before snapping and added to the snapped corner, so moving does not
      // change it.
      const int w = obj->m_right - obj->m_left, h = obj->m_bottom - obj->m_top;
      int l = SnapX(HoldToInt(0LL + obj->m_left + dx)), t = SnapY(HoldToInt(0LL + obj->m_top + dy));
      int r = HoldToInt(0LL + l + w), b = HoldToInt(0LL + t + h);
      RestrainRect(l, t, r, b);
      MoveObject(obj, CRect(l, t, r, b));
    } else {
      obj->SetRect(obj->m_left, obj->m_top, SnapX(HoldToInt(0LL + obj->m_right + dx)),
                   SnapY(HoldToInt(0LL + obj->m_bottom + dy)));
    }
    m_page->SetModified(TRUE);
  }
}

void CDiagramEditor::OnRButtonDown(UINT, CPoint point) {
  if (m_designMode) StopPanning();
  if (m_page) {
    // Kept in page units for the popup's commands, since the mouse will have moved on by the time
    // one is chosen.
    m_popupPoint = ScreenToVirtual(point);
    for (int i = 0; i < m_page->GetSize(); ++i) {
      CDiagramEntity* obj = m_page->GetAt(i);
      // A press on an object that is not selected makes it the whole selection before the menu
      // opens. Where several overlap, each hit replaces the one before, so the topmost remains.
      if (obj && !obj->IsSelected() && obj->GetHitCode(m_popupPoint) == HIT_BODY) {
        UnselectAll();
        obj->Select(TRUE);
      }
    }
    Redraw();
  }
  m_interactMode = IM_IDLE;
  m_drawRequested = 0;
}

void CDiagramEditor::OnRButtonUp(UINT, CPoint point) {
  if (!m_designMode) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  const CPoint p = ScreenToVirtual(point);
  CDiagramEntity* obj = m_page && m_page->GetSelectCount() == 1 ? GetSelectedObject() : nullptr;
  // The object's own menu appears only when it is the single selection and lies under the mouse;
  // otherwise the editor's menu is shown.
  if (obj && obj->GetHitCode(p) == HIT_BODY) obj->ShowPopup(screen.x, screen.y, this);
  else ShowEditorPopup(screen.x, screen.y);
}

void CDiagramEditor::OnKeyDown(UINT key, UINT, UINT) {
  if (!m_designMode) {
    OnKeyNavigate(key);
    return;
  }
  StopPanning();
  const int k = static_cast<int>(key);
  const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
  // Each group of keys works only if its bit in m_keyInterface is set. The test for a page is
  // included, so ArrowKey can rely on one.
  const auto wants = [this](int bit) { return m_page && (m_keyInterface & bit) != 0; };
  bool acted = true;
  // The first matching branch acts. Delete removes and Shift+Delete cuts; Insert duplicates and
  // Shift+Insert pastes.
  if ((k == VK_DOWN || k == VK_UP || k == VK_LEFT || k == VK_RIGHT) && wants(KI_ARROWS)) ArrowKey(k, shift);
  else if (k == VK_DELETE && wants(KI_DELETE)) shift ? Cut() : DeleteAllSelected();
  else if (k == VK_INSERT && wants(KI_INSERT)) shift ? Paste() : DuplicateSelected();
  else if (ctrl && k == VK_RETURN && wants(KI_CONTROL_KEYS)) ShowSelectedProperties();
  else if (ctrl && k == 'A' && wants(KI_CONTROL_KEYS)) SelectAll();
  else if (ctrl && k == 'X' && wants(KI_CONTROL_KEYS)) Cut();
  else if (ctrl && k == 'V' && wants(KI_CONTROL_KEYS)) Paste();
  else if (ctrl && k == 'C' && wants(KI_CONTROL_KEYS)) Copy();
  else if (ctrl && k == 'Z' && wants(KI_CONTROL_KEYS)) Undo();
  else if (ctrl && k == 'Y' && wants(KI_CONTROL_KEYS)) Redo();
  else if (k == VK_NEXT && wants(KI_PAGE_KEYS)) ctrl ? MoveSelectedToBack() : MoveSelectedDown();
  else if (k == VK_PRIOR && wants(KI_PAGE_KEYS)) ctrl ? MoveSelectedToFront() : MoveSelectedUp();
  else acted = false;
  if (acted) Redraw();
  if (k == VK_ESCAPE && (m_keyInterface & KI_ESCAPE)) {
    m_interactMode = IM_IDLE;
    m_drawRequested = 0;
  }
  if (m_keyInterface & KI_ZOOM_KEYS) {
    if (k == VK_ADD) SetZoom(m_zoom + m_zoomStep);
    if (k == VK_SUBTRACT) SetZoom(m_zoom - m_zoomStep);
  }
}

void CDiagramEditor::OnChar(UINT ch, UINT, UINT) {
  // Preview mode zooms by the typed character, whichever key gives it; design mode uses the keypad
  // keys in OnKeyDown instead.
  if (!m_designMode) OnZoomKey(ch);
}

void CDiagramEditor::OnZoomKey(UINT ch) {
  if (ch == '+') SetZoom(m_zoom + m_zoomStep);
  else if (ch == '-') SetZoom(m_zoom - m_zoomStep);
}

void CDiagramEditor::OnKeyNavigate(UINT key) {
  const int k = static_cast<int>(key);
  SCROLLINFO si;
  switch (k) {
    case VK_TAB: {
      if (!m_page) return;
      // Tab goes on from the field being typed into, or starts at the first editable object;
      // Shift+Tab goes backwards and starts at the last.
      CDiagramEntity* next;
      if (KeyHeld(VK_SHIFT))
        next = m_input.object ? m_page->FindPreviousEditable(m_input.object) : m_page->FindLastEditable();
      else
        next = m_input.object ? m_page->FindNextEditable(m_input.object) : m_page->FindFirstEditable();
      if (next) {
        // Scrolling must come first, because it ends the current input and would close a field
        // opened before it.
        EnsureVisible(next);
        RequestInput(next);
      }
      return;
    }
    case VK_ESCAPE: CancelInput(); return;
    case VK_PRIOR:
    // Paging belongs to the parent, which gets the key code.
    case VK_NEXT: SendToParent(RDI_NAVIGATION, static_cast<WPARAM>(k), 0); return;
    // Sent as a scroll message so that the limits in ScrollTo apply.
    case VK_END: SendMessage(WM_VSCROLL, SB_BOTTOM, 0); return;
    case VK_HOME: SendMessage(WM_VSCROLL, SB_TOP, 0); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const bool horizontal = k == VK_LEFT || k == VK_RIGHT;
      if (!ReadScroll(horizontal ? SB_HORZ : SB_VERT, si)) return;
      // One key press scrolls a twelfth of the range: 100 for a range of 1200.
      const int step = (si.nMax - si.nMin) / 12;
      const int pos = std::clamp(si.nPos + (k == VK_LEFT || k == VK_UP ? -step : step), si.nMin, si.nMax);
      SendMessage(horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)), 0);
      return;
    }
    default: Default(); return;
  }
}

BOOL CDiagramEditor::OnMouseWheel(UINT flags, short delta, CPoint) {
  if (flags & MK_CONTROL) {
    SetZoom(delta < 1 ? m_zoom - m_zoomStep : m_zoom + m_zoomStep);
    return TRUE;
  }
  const bool horizontal = (flags & MK_SHIFT) != 0;
  SCROLLINFO si;
  if (!ReadScroll(horizontal ? SB_HORZ : SB_VERT, si) || si.nMax == 0) return static_cast<BOOL>(Default());
  // One notch is a delta of 120. Turned away from the user over a range of 1200 it gives 1 * 1200
  // / -12, so the position falls by 100 and the view goes up. Deltas smaller than a notch divide
  // to 0.
  const int pos = std::clamp(si.nPos + (delta / 120) * (si.nMax - si.nMin) / -12, si.nMin, si.nMax);
  SendMessage(horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)), 0);
  return TRUE;
}

LRESULT CDiagramEditor::OnMButtonDownMessage(WPARAM wParam, LPARAM lParam) {
  // The coordinates are taken as signed values, as they can be negative on a screen left of or
  // above the main one.
  OnMButtonDown(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}

void CDiagramEditor::OnMButtonDown(UINT, CPoint point) {
  // A second press ends the panning, so the button need not be held down.
  if (m_panning) {
    StopPanning();
    return;
  }
  SCROLLINFO si;
  // Panning starts only if at least one direction can scroll.
  if (ReadScroll(SB_HORZ, si) || ReadScroll(SB_VERT, si)) {
    m_panAnchor = point;
    m_panning = 1;
    SetTimer(m_panTimerId, 10);
  }
  Redraw();
}

void CDiagramEditor::StopPanning() {
  if (!m_panning) return;
  if (m_hWnd) KillTimer(m_panTimerId);
  m_panning = 0;
  Redraw();
}

void CDiagramEditor::OnTimer(UINT_PTR id) {
  if (id != static_cast<UINT_PTR>(m_panTimerId) || !m_panning) {
    Default();
    return;
  }
  // Stopped during the work and started again after the redraw, so the pause of 10 milliseconds
  // counts from its end, however long painting takes.
  KillTimer(m_panTimerId);
  CPoint mouse;
  ::GetCursorPos(&mouse);
  ScreenToClient(&mouse);
  // The speed grows with the distance from the anchor: 80 pixels away scroll 5 per tick, and less
  // than 16 divides to 0.
  SetHScroll(GetScrollPosition(SB_HORZ) + (mouse.x - m_panAnchor.x) / 16);
  SetVScroll(GetScrollPosition(SB_VERT) + (mouse.y - m_panAnchor.y) / 16);
  Redraw();
  SetTimer(m_panTimerId, 10);
}

void CDiagramEditor::OnKillFocus(CWnd*) {
  StopPanning();
  Default();
}

void CDiagramEditor::ShowEditorPopup(int x, int y) {
  if (!m_popupMenu) m_popupMenu = std::make_unique<CDiagramMenu>();
  m_popupMenu->GetPopupMenu(this)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, this);
}

void CDiagramEditor::OnObjectCommand(UINT id) {
  if (!m_page) return;
  m_page->Snapshot();
  // Copying, showing properties and selecting a group leave the page's content alone, so they are
  // sent without the modified mark.
  const BOOL mark = id != OBJCMD_COPY && id != OBJCMD_PROPERTIES && id != OBJCMD_SELECT_GROUP;
  m_page->SendMessageToObjects(static_cast<int>(id), TRUE, nullptr, this, mark);
  Redraw();
}

BOOL CDiagramEditor::IsAnyObjectSelected() const { return m_page && m_page->GetSelectCount() > 0; }

// Gives the first selected object in page order, or null. Callers that use it without a test have
// checked the selection count before.
CDiagramEntity* CDiagramEditor::GetSelectedObject() const {
  if (!m_page) return nullptr;
  for (int i = 0; i < m_page->GetSize(); ++i)
    if (m_page->GetAt(i) && m_page->GetAt(i)->IsSelected()) return m_page->GetAt(i);
  return nullptr;
}

void CDiagramEditor::DuplicateSelected() {
  if (!m_page || m_page->GetSelectCount() != 1) return;
  m_page->Snapshot();
  CDiagramEntity* obj = GetSelectedObject();
  m_page->Duplicate(obj);
  obj->Select(FALSE);
  Redraw();
}

// The four order methods act on exactly one selected object. Page order is drawing order, so they
// decide what covers what and which object a click finds first.
void CDiagramEditor::MoveSelectedUp() {
  if (m_page && m_page->GetSelectCount() == 1) { m_page->Up(GetSelectedObject()); Redraw(); }
}
void CDiagramEditor::MoveSelectedDown() {
  if (m_page && m_page->GetSelectCount() == 1) { m_page->Down(GetSelectedObject()); Redraw(); }
}
void CDiagramEditor::MoveSelectedToFront() {
  if (m_page && m_page->GetSelectCount() == 1) { m_page->ToFront(GetSelectedObject()); Redraw(); }
}
void CDiagramEditor::MoveSelectedToBack() {
  if (m_page && m_page->GetSelectCount() == 1) { m_page->ToBack(GetSelectedObject()); Redraw(); }
}

void CDiagramEditor::ShowSelectedProperties() {
  if (m_designMode && m_page && m_page->GetSelectCount() == 1) GetSelectedObject()->ShowProperties(this, TRUE);
}

void CDiagramEditor::HideUnselectedProperties() {
  if (!m_page) return;
  // Property windows of objects no longer selected are closed, so those left open belong to the
  // selection.
  for (int i = 0; i < m_page->GetSize(); ++i)
    if (m_page->GetAt(i) && !m_page->GetAt(i)->IsSelected()) m_page->GetAt(i)->ShowProperties(this, FALSE);
}

void CDiagramEditor::Group() {
  if (!m_page) return;
  SetRedraw(FALSE);
  m_page->Snapshot();
  m_page->Group();
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::Ungroup() {
  if (!m_page) return;
  SetRedraw(FALSE);
  m_page->Snapshot();
  m_page->Ungroup();
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::ZoomToFitObjects() {
  if (!m_page || !m_hWnd) return;
  SetRedraw(FALSE);
  const CPoint origin = m_page->GetObjectsOrigin();
  const CSize size = m_page->GetObjectsSize();
  if (m_page->GetSize() > 0 && size.cx != 0 && size.cy != 0) {
    CRect client;
    GetClientRect(&client);
    // The smaller ratio wins so that both directions fit, with room for one marker on each side. A
    // client of 800 by 600, objects of 380 by 180 and markers of 10 give 600/200 = 3 and 800/400 =
    // 2, so the zoom is 2. It is set directly, without the limits of SetZoom or a message to the
    // parent.
    m_zoom = std::min(static_cast<double>(client.Height()) / (size.cy + 2 * m_paperMarkerSize.cy),
                      static_cast<double>(client.Width()) / (size.cx + 2 * m_paperMarkerSize.cx));
    // The bars must exist for the new zoom before the positions are set, as SetHScroll ignores a
    // position without its bar.
    SetupScrollbars();
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (GetScrollInfo(SB_HORZ, &si)) {
      SetHScroll(Round((origin.x - m_paperMarkerSize.cx) * m_zoom));
      SetVScroll(Round((origin.y - m_paperMarkerSize.cy) * m_zoom));
    }
  }
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::ZoomToFitWidth() {
  if (!m_hWnd) return;
  SetRedraw(FALSE);
  CRect client;
  GetClientRect(&client);
  const CSize v = GetVirtualSize();
  // One percent is left free beside the page: a client 1000 wide and a page of 500 give a zoom of
  // 1.98 and a drawn width of 990.
  if (v.cx > 0) m_zoom = static_cast<double>(client.Width()) / v.cx * 0.99;
  SetupScrollbars();
  SetHScroll(0);
  SetVScroll(0);
  SetRedraw(TRUE);
  Redraw();
}

void CDiagramEditor::EnsureVisible(CDiagramEntity* obj) {
  if (!obj || !m_hWnd) return;
  const CRect r(Round(obj->m_left * m_zoom), Round(obj->m_top * m_zoom), Round(obj->m_right * m_zoom),
                Round(obj->m_bottom * m_zoom));
  SCROLLINFO h{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0}, v = h;
  GetScrollInfo(SB_HORZ, &h);
  GetScrollInfo(SB_VERT, &v);
  const int cy = r.CenterPoint().y, cx = r.CenterPoint().x;
  // Judged by the object's centre: one that is cut off at the edge but has its centre in view does
  // not make the page jump.
  const bool vOut = (GetStyle() & WS_VSCROLL) && (cy < v.nPos || cy > v.nPos + static_cast<int>(v.nPage));
  const bool hOut = (GetStyle() & WS_HSCROLL) && (cx < h.nPos || cx > h.nPos + static_cast<int>(h.nPage));
  if (vOut || hOut) CenterOnObject(obj);
  else Redraw();
}

void CDiagramEditor::CenterOnObject(CDiagramEntity* obj) {
  if (!obj || !m_hWnd) return;
  const CPoint c(Round((obj->m_left + obj->m_right) / 2.0 * m_zoom), Round((obj->m_top + obj->m_bottom) / 2.0 * m_zoom));
  SCROLLINFO h{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0}, v = h;
  GetScrollInfo(SB_HORZ, &h);
  GetScrollInfo(SB_VERT, &v);
  // Half a window is taken off the centre, not going below 0: a centre at 900 in a window of 400
  // scrolls to 700.
  if (GetStyle() & WS_HSCROLL) SetHScroll(c.x < static_cast<int>(h.nPage) / 2 ? 0 : c.x - static_cast<int>(h.nPage) / 2);
  if (GetStyle() & WS_VSCROLL) SetVScroll(c.y < static_cast<int>(v.nPage) / 2 ? 0 : c.y - static_cast<int>(v.nPage) / 2);
  Redraw();
}

// Draws one object straight onto the window, without a full repaint. Nothing is erased beneath it,
// and objects lying above it are painted over.
void CDiagramEditor::RedrawObject(CDiagramEntity* obj) {
  if (!obj || !m_hWnd) return;
  CClientDC dc(this);
  dc.SetWindowOrg(GetScrollPosition(SB_HORZ), GetScrollPosition(SB_VERT));
  obj->DrawObject(&dc, m_zoom);
}

CSize CDiagramEditor::GetObjectsExtent() const { return m_page ? m_page->GetExtent() : CSize(0, 0); }

// ------------------------------------------------------- in-place input

BOOL CDiagramEditor::GetObjectScreenRect(const CDiagramEntity* obj, CRect& rect) const {
  if (!obj) return FALSE;
  const int sx = GetScrollPosition(SB_HORZ), sy = GetScrollPosition(SB_VERT);
  rect = CRect(ZoomRound(obj->m_left * m_zoom) - sx, ZoomRound(obj->m_top * m_zoom) - sy,
               ZoomRound(obj->m_right * m_zoom) - sx, ZoomRound(obj->m_bottom * m_zoom) - sy);
  return TRUE;
}

void CDiagramEditor::SetInputFont(CDiagramEntity* obj) {
  auto* label = dynamic_cast<CReportEntityLabel*>(obj);
  // Only labels carry a font to imitate; for other objects the control keeps the font it has.
  if (!label || !m_input.control || !m_hWnd) return;
  CClientDC dc(this);
  // The size at which one line of text fills the object's height.
  const int size = std::max(3, label->GetFittedFontSize(&dc, ClientRectOf(obj), "X"));
  LOGFONT lf = label->MakeLogFont(size);
  m_inputFont.DeleteObject();
  m_inputFont.CreateFontIndirect(&lf);
  // The control uses the font without owning it, so it lives in a member and not in a local.
  m_input.control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&m_inputFont), TRUE);
}

void CDiagramEditor::BeginInput(CWnd& control, CDiagramEntity* obj) {
  // The previous field is settled first. EndInput empties m_input, so the new pair can be stored
  // only after it.
  EndInput();
  m_input.control = &control;
  m_input.object = obj;
  m_inputLife = obj ? obj->Watch() : std::weak_ptr<void>();
  CRect r;
  GetObjectScreenRect(obj, r);
  control.MoveWindow(&r, FALSE);
  // Comes after m_input is set, because the font goes to the control stored there.
  SetInputFont(obj);
}

BOOL CDiagramEditor::StartInputEdit(CDiagramEntity* obj, int style, int limit) {
  if (!obj || !m_hWnd) return FALSE;
  BeginInput(m_inputEdit, obj);
  m_inputEdit.SetWindowText(obj->GetText());
  // A negative style means following the label's alignment, with 1 for centred, 2 for right and
  // anything else for left.
  if (style < 0) {
    const auto* label = dynamic_cast<const CReportEntityLabel*>(obj);
    const int align = label ? label->m_align : 0;
    style = align == 1 ? ES_CENTER : (align == 2 ? ES_RIGHT : ES_LEFT);
  }
  // The low word holds the styles special to an edit control; it is replaced as a whole because
  // the control is reused and still has those of the last field.
  m_inputEdit.ModifyStyle(0xFFFF, static_cast<DWORD>(style & 0xFFFF) | WS_BORDER, SWP_FRAMECHANGED);
  if (limit >= 0) m_inputEdit.LimitText(limit);
  m_inputEdit.ShowWindow(SW_SHOW);
  m_inputEdit.SetFocus();
  return TRUE;
}

BOOL CDiagramEditor::StartInputCombo(const CStringArray& items, CDiagramEntity* obj, int style) {
  if (!obj || !m_hWnd) return FALSE;
  // The low two bits give the combo's kind. Windows fixes that kind at creation, hence two
  // controls.
  CReportEditorComboBox& combo = (style & 3) == CBS_DROPDOWNLIST ? m_inputList : m_inputCombo;
  BeginInput(combo, obj);
  combo.ResetContent();
  for (int i = 0; i < items.GetSize(); ++i) combo.AddString(items[i]);
  const CString text = obj->GetText();
  // An object's text that matches no item is still shown in a combo that allows free text.
  if (combo.SelectString(-1, text) == CB_ERR) combo.SetWindowText(text);
  combo.ShowWindow(SW_SHOW);
  combo.SetFocus();
  return TRUE;
}

BOOL CDiagramEditor::ChangeInput(const CString& text) {
  if (!m_input.control) return FALSE;
  m_input.control->SetWindowText(text);
  // An empty selection from the end of the text puts the caret behind the last character, so
  // typing goes on there.
  if (m_input.control == &m_inputEdit) m_inputEdit.SetSel(text.GetLength(), -1);
  return TRUE;
}

// Closes the open field and stores its text if the parent agrees. The parent is asked even when no
// field is open. Its answer may change everything here, so the pair is read again after the call,
// cleared before the control is hidden, and the object checked once more before its text is set.
void CDiagramEditor::EndInput() {
  if (!m_page) return;
  // An object removed from the page while typed into (cleared, cut, undone)
  // is gone: there is nothing to ask about and nowhere to put the text.
  if (m_input.object && !StillShown(m_input.object, m_inputLife)) CancelInput();
  const LRESULT keep = m_hWnd && GetParent()
                           ? GetParent()->SendMessage(RDI_INPUT_SAVE, 0, reinterpret_cast<LPARAM>(&m_input))
                           : 0;
  // The owner's answer may itself have ended the input, or emptied or
  // reloaded the page ("save, then redraw the list"): the object may be gone.
  CWnd* control = m_input.control;
  CDiagramEntity* obj = m_input.object;
  const std::weak_ptr<void> life = m_inputLife;
  // From here on a nested call finds no input and cannot store the text a second time.
  m_input = InputPair();
  m_inputLife.reset();
  if (!control) return;
  if (control->m_hWnd) control->ShowWindow(SW_HIDE);
  // Zero from the parent drops the typed text. The same happens if the control's window or the
  // object has gone in the meantime.
  if (!keep || !control->m_hWnd || !StillShown(obj, life)) return;
  CString text;
  control->GetWindowText(text);
  // An unchanged text is not written back, which spares the object a change and the window a
  // repaint.
  if (text != obj->GetText()) {
    obj->SetText(text);
    Redraw();
  }
}

// Hides the control and forgets the pair without asking the parent, so the object keeps its old
// text. It does not touch the object, and can therefore be used when that is already deleted.
BOOL CDiagramEditor::CancelInput() {
  if (!m_input.control) return FALSE;
  if (m_input.control->m_hWnd) m_input.control->ShowWindow(SW_HIDE);
  m_input = InputPair();
  m_inputLife.reset();
  return TRUE;
}
