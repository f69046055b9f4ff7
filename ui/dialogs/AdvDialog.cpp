/*
 * Runs a dialog whose messages go to member functions registered at run time and whose controls
 * are placed again when its size changes. Handlers stand in two event tables: PreTranslateMessage
 * asks one, OnWndMsg and DefWindowProc ask the other, and the first handler that accepts a message
 * ends its search. The layout keeps a design rectangle for each control and works out places from
 * the growth since OnInitDialog recorded the client size, so no layout is useful before that.
 * Mouse moves seen in PreTranslateMessage also drive the hover messages, which come back through
 * the same event table.
 */
#include "ui/dialogs/AdvDialog.h"

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "ui/dialogs/Themes.h"
#include "ui/tablegrid/GridCtrlTable.h"

IMPLEMENT_DYNAMIC(advDialog, CDialog)

BEGIN_MESSAGE_MAP(advDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Raised before use, so the first id given is 3001; all dialogs draw from this one counter.
UINT g_lastControlId = 3000;

DialogTemplate EmptyTemplate() {
  DialogTemplate t;
  t.id = IDD_ADVDIALOG;
  t.caption = "";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 200;
  t.cy = 120;
  return t;
}
// Constructed during static initialisation, with the id that the advDialog constructor passes to
// CDialog.
const DialogTemplateRegistration kAdvReg(EmptyTemplate());

}  // namespace

UINT NextControlId() { return ++g_lastControlId; }

// The number is assigned at run time, the same for the same string across the session, so it
// cannot be a compile-time constant; OnWndMsg compares it with if.
UINT TrackMouseMessage() {
  static const UINT message = RegisterWindowMessage("TRACK_MOUSE");
  return message;
}
UINT SplitterMovingMessage() {
  static const UINT message = RegisterWindowMessage("SPLITTER_MOVING");
  return message;
}
UINT SplitterMovedMessage() {
  static const UINT message = RegisterWindowMessage("SPLITTER_MOVED");
  return message;
}

// ---- events

bool advEventControl::Handle(advDialog* dialog, WPARAM wParam, LPARAM lParam, LRESULT*) {
  // WM_COMMAND carries the control's handle in lParam and the notification code in the high word
  // of wParam. Answering false lets Dispatch try the next row.
  if (!dialog || !m_pControl || reinterpret_cast<HWND>(lParam) != m_pControl->m_hWnd ||
      HIWORD(wParam) != static_cast<WORD>(m_nCode))
    return false;
  (dialog->*m_handler)();
  // The result is not written, so the sender gets the 1 preset by OnWndMsg or DefWindowProc.
  return true;
}

bool advEventGridCtrl::Handle(advDialog* dialog, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!dialog || !m_pControl || !header || wParam != static_cast<WPARAM>(m_pControl->GetDlgCtrlID()) ||
      header->code != static_cast<UINT>(m_nCode))
    return false;
  // PreTranslateMessage dispatches with a null result; the handler still gets a place to write.
  LRESULT ignored = 0;
  (dialog->*m_handler)(header, result ? result : &ignored);
  return true;
}

// The other methods reach these columns by index, 0 and 1, so their order must stay.
CSqlTableEvent::CSqlTableEvent() {
  AddColumn(new CSqlField(new CSqlLong, "Message"));
  AddColumn(new CSqlField(new CSqlObject, "Event"));
}

// The table owns its events. They are deleted while the rows still exist, because EventAt finds
// them through the rows.
CSqlTableEvent::~CSqlTableEvent() {
  for (int r = 0; r < GetNbRows(); ++r) delete EventAt(r);
  RemoveAllRows();
}

advEventRoot* CSqlTableEvent::EventAt(int row) const {
  CSqlData* value = GetValueAt(1, row);
  return value ? static_cast<advEventRoot*>(value->GetData()) : nullptr;
}

// Keeps the rows in descending order of message. With 300, 200, 200, 100 and a new 200, the
// position is 1, ahead of its equals, so the handler added last is asked first.
void CSqlTableEvent::AddEvent(UINT message, advEventRoot* event) {
  int at = 0;
  while (at < GetNbRows() && static_cast<UINT>(GetLongAt(0, at)) > message) ++at;
  GetRecord().SetLong("Message", static_cast<int32_t>(message));
  GetRecord().GetField(1)->SetValue(new CSqlObject(event));
  AddRow(nullptr, at);
}

// Relies on the order kept by AddEvent: rows of one message stand together, and the search ends at
// the first different one.
bool CSqlTableEvent::Dispatch(advDialog* dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  int row = 0;
  while (row < GetNbRows() && static_cast<UINT>(GetLongAt(0, row)) != message) ++row;
  for (; row < GetNbRows() && static_cast<UINT>(GetLongAt(0, row)) == message; ++row)
    if (advEventRoot* event = EventAt(row))
      if (event->Handle(dialog, wParam, lParam, result)) return true;
  return false;
}

// ---- layout

advControlLayout::~advControlLayout() {
  // The containers returned by Append and FindContainer belong to the layout and end with it.
  for (CObjectContainer* item : m_items) delete item;
}

// The control's window must exist already, since the font is sent to it; the Add methods call
// Create first for this reason.
CObjectContainer* advControlLayout::Append(CWnd* control, const RECT& design) {
  if (m_pOwner) {
    LRESULT font = m_pOwner->SendMessage(WM_GETFONT);
    control->SendMessage(WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  }
  auto* item = new CObjectContainer(control, 0, design);
  m_items.push_back(item);
  return item;
}

CButton* advControlLayout::AddCheckBox(const RECT& design, const char* caption) {
  auto* button = new CButton;
  button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, design, m_pOwner, NextControlId());
  Append(button, design);
  return button;
}

CKeyButton* advControlLayout::AddKeyButton(const RECT& design, const char* caption) {
  auto* button = new CKeyButton;
  button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, design, m_pOwner, NextControlId());
  Append(button, design);
  return button;
}

CGridCtrlTable* advControlLayout::AddGridCtrlTable(const RECT& design) {
  auto* grid = new CGridCtrlTable;
  grid->Create(design, m_pOwner, NextControlId());
  Append(grid, design);
  return grid;
}

CObjectContainer* advControlLayout::FindContainer(const CWnd* control) const {
  for (CObjectContainer* item : m_items)
    if (item->m_pControl == control) return item;
  return nullptr;
}

// Starts from the design rectangle each time, so rounding does not build up over many resizes.
// With a design client 200 wide and now 260, dx is 60: flag 0x04 moves the item by 60, 0x40 widens
// it by 60. Without flags the design place stands.
CRect advControlLayout::PlaceItem(const CObjectContainer& item, const CRect& client) const {
  CRect r = item.m_rcDesign;
  const WORD flags = item.m_nFlags;
  if (flags == 0) return r;
  CRect frame = client;
  int dx = client.Width() - m_rcDesignClient.Width(), dy = client.Height() - m_rcDesignClient.Height();
  // With a reference, the design position counts from the reference's top left corner and growth
  // is the reference's own. If it now starts at x 50 and has grown from 100 to 120 wide, an item
  // designed at x 10 starts at 60 and dx is 20.
  if (item.m_pReference && item.m_pReference->m_pControl && item.m_pReference->m_pControl->m_hWnd) {
    item.m_pReference->m_pControl->GetWindowRect(&frame);
    // GetWindowRect answers in screen coordinates, while the places are in the owner's client
    // coordinates.
    if (m_pOwner) m_pOwner->ScreenToClient(&frame);
    r.OffsetRect(frame.left, frame.top);
    dx = frame.Width() - item.m_pReference->m_rcDesign.Width();
    dy = frame.Height() - item.m_pReference->m_rcDesign.Height();
  }
  auto* dialog = dynamic_cast<advDialog*>(m_pOwner);
  // The transform replaces the other horizontal flags. If the owner is not an advDialog, neither
  // branch runs and the rectangle stays as it is.
  if ((flags & ADV_TRANSFORM_X) && dialog) {
    r.left = dialog->TransformX(client, item.m_rcDesign.left);
    r.right = dialog->TransformX(client, item.m_rcDesign.right);
  } else if (!(flags & ADV_TRANSFORM_X)) {
    if (flags & 0x04) r.OffsetRect(dx, 0);
    // Stretching alone widens (unlike the resizing dialog's anchors).
    if (flags & 0x40) {
      // The shift has already moved both edges; taking the left one back leaves 10..50 with dx 60
      // at 10..110.
      if (flags & 0x04) r.left -= dx;
      else r.right += dx;
    }
    // Comes last, so it centres the stretched width and overrides any shift: a width of 40 in a
    // frame 0..260 starts at 110.
    if (flags & 0x10) {
      const int w = r.Width();
      r.left = frame.left + (frame.right - w - frame.left) / 2;
      r.right = r.left + w;
    }
  }
  if ((flags & ADV_TRANSFORM_Y) && dialog) {
    r.top = dialog->TransformY(client, item.m_rcDesign.top);
    r.bottom = dialog->TransformY(client, item.m_rcDesign.bottom);
    return r;
  }
  if (flags & ADV_TRANSFORM_Y) return r;
  // From here the vertical flags follow the same steps as the horizontal ones.
  if (flags & 0x08) r.OffsetRect(0, dy);
  if (flags & 0x80) {
    if (flags & 0x08) r.top -= dy;
    else r.bottom += dy;
  }
  if (flags & 0x20) {
    const int h = r.Height();
    r.top = frame.top + (frame.bottom - h - frame.top) / 2;
    r.bottom = r.top + h;
  }
  return r;
}

void advControlLayout::Layout() {
  if (!m_pOwner || !m_pOwner->m_hWnd) return;
  CRect client;
  m_pOwner->GetClientRect(&client);
  // Every place first, then every move: references are read as they were.
  std::vector<CRect> places;
  // Controls without a window get a place too, so that both lists keep the same indexes.
  for (CObjectContainer* item : m_items) places.push_back(PlaceItem(*item, client));
  for (size_t i = 0; i < m_items.size(); ++i)
    if (CWnd* control = m_items[i]->m_pControl; control && control->m_hWnd)
      control->SetWindowPos(nullptr, places[i].left, places[i].top, places[i].Width(), places[i].Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where controls overlap, the one appended first wins. Hidden and disabled controls are never
// found.
CWnd* advControlLayout::ControlAt(POINT screen) const {
  for (CObjectContainer* item : m_items) {
    CWnd* control = item->m_pControl;
    if (!control || !control->m_hWnd || !control->IsWindowVisible() || !control->IsWindowEnabled()) continue;
    CRect r;
    control->GetWindowRect(&r);
    if (r.PtInRect(screen)) return control;
  }
  return nullptr;
}

// Sends only on a change, the leave before the enter. The high word of wParam is 0 for leaving and
// 1 for entering, which advEventControl::Handle compares with its code.
void advControlLayout::TrackHover() {
  POINT cursor;
  GetCursorPos(&cursor);
  CWnd* now = ControlAt(cursor);
  if (now == m_pHovered || !m_pOwner) return;
  if (m_pHovered && m_pHovered->m_hWnd)
    m_pOwner->SendMessage(TrackMouseMessage(), 0, reinterpret_cast<LPARAM>(m_pHovered->m_hWnd));
  if (now) m_pOwner->SendMessage(TrackMouseMessage(), 0x10000, reinterpret_cast<LPARAM>(now->m_hWnd));
  m_pHovered = now;
}

// ---- the dialog

advDialog::advDialog(CWnd* parent) : CDialog(IDD_ADVDIALOG, parent), m_layout(this) {}

advDialog::~advDialog() = default;

LRESULT advDialog::OnSplitterMoving(WPARAM, LPARAM) { return 1; }

LRESULT advDialog::OnSplitterMoved(WPARAM, LPARAM) {
  Invalidate();
  return 1;
}

BOOL advDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_toolTipCtrl.Create(this);
  m_toolTip.SetOwnerDialog(this);
  // Until this is set OnSize does no layout, as the design size is not yet known.
  m_bInitialised = true;
  // Must precede Layout: growth is then 0, and items without a reference or transform keep their
  // design size.
  GetClientRect(&m_layout.m_rcDesignClient);
  m_layout.Layout();
  return TRUE;
}

// Messages for child controls pass here too, so hovering is noticed over them and not just over
// the bare dialog. An event that accepts the message keeps it from being dispatched.
BOOL advDialog::PreTranslateMessage(MSG* msg) {
  if (m_toolTipCtrl.m_hWnd) m_toolTipCtrl.RelayEvent(msg);
  if (msg->message == WM_MOUSEMOVE) m_layout.TrackHover();
  if (m_preTranslateEvents.Dispatch(this, msg->message, msg->wParam, msg->lParam, nullptr)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// The Default() calls in OnSize, OnPaint and OnGetMinMaxInfo lead here, so table events for those
// messages still run. An event that accepts keeps CDialog's own handling from running.
LRESULT advDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 1;
  if (m_events.Dispatch(this, message, wParam, lParam, &result)) return result;
  return CDialog::DefWindowProc(message, wParam, lParam);
}

BOOL advDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == SplitterMovingMessage()) {
    *result = OnSplitterMoving(wParam, lParam);
    return TRUE;
  }
  if (message == SplitterMovedMessage()) {
    *result = OnSplitterMoved(wParam, lParam);
    return TRUE;
  }
  // Controls' notifications reach their events through the window procedure.
  if (message == WM_COMMAND || message == WM_NOTIFY || message == TrackMouseMessage()) {
    LRESULT answer = 1;
    // Asked ahead of the message map. A refused message goes on to CDialog and may be offered
    // again in DefWindowProc, so a Handle that refuses should change nothing.
    if (m_events.Dispatch(this, message, wParam, lParam, &answer)) {
      *result = answer;
      return TRUE;
    }
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void advDialog::ShowCentered(int cx, int cy) {
  CImageDC dc(1, 1);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // On a 1920 by 1080 screen, 600 by 400 is placed at 660, 340.
  MoveWindow((w - cx) / 2, (h - cy) / 2, cx, cy);
  // The opening size becomes the smallest one the user can drag to, through OnGetMinMaxInfo.
  m_layout.m_minTrackSize = CSize(cx, cy);
  ShowWindow(SW_SHOW);
  // Carries a size of 0 by 0, so OnSize skips the layout and just refreshes the grip, if shown.
  PostMessage(WM_SIZE, 0, 0);
}

void advDialog::OnSize(UINT type, int cx, int cy) {
  Default();
  // A minimised window reports 0 by 0; laying out against that would shrink or misplace the
  // controls.
  if (cx > 0 && cy > 0 && m_bInitialised) m_layout.Layout();
  if (m_bSizeGripShown) {
    CRect c;
    GetClientRect(&c);
    m_rcGrip = CRect(c.right - GetSystemMetrics(SM_CXHSCROLL), c.bottom - GetSystemMetrics(SM_CYVSCROLL), c.right, c.bottom);
    InvalidateRect(&m_rcGrip);
  }
}

// A minimum below 1 leaves the system's limit on that axis. The limits are written before
// Default(), so events for this message see them.
void advDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  bool changed = false;
  if (m_layout.m_minTrackSize.cx >= 1 && m_layout.m_minTrackSize.cx != info->ptMinTrackSize.x) {
    info->ptMinTrackSize.x = m_layout.m_minTrackSize.cx;
    changed = true;
  }
  if (m_layout.m_minTrackSize.cy > 0 && m_layout.m_minTrackSize.cy != info->ptMinTrackSize.y) {
    info->ptMinTrackSize.y = m_layout.m_minTrackSize.cy;
    changed = true;
  }
  if (changed) Default();
}

void advDialog::OnPaint() {
  Default();
  if (!m_bSizeGripShown) return;
  CRect c;
  GetClientRect(&c);
  // Worked out again here, so that painting does not depend on an earlier OnSize.
  m_rcGrip = CRect(c.right - GetSystemMetrics(SM_CXHSCROLL), c.bottom - GetSystemMetrics(SM_CYVSCROLL), c.right, c.bottom);
  // Default() has already dealt with the update region, so the grip is drawn over the result
  // through a client DC.
  CClientDC dc(this);
  if (AreThemesActive()) DrawThemedSizeGrip(&dc, this, &m_rcGrip);
  else DrawFrameControl(&dc, &m_rcGrip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}
