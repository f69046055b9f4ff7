/*
 * Keeps a job's message window responsive while the job itself occupies the thread. Writing a line
 * first runs the shared message pump and then fills the grid, so paints, clicks and closes are
 * handled between the job's steps. m_jobHolds decides whether a close is posted at once or waits
 * for ReleaseOwner. Destruction goes through the private kCloseNow message, whose handler destroys
 * the window and with it the object. The adapter at the end offers the same window to callers that
 * know only CProgressLog.
 */
#include "ui/dialogs/GridCtrlMessage.h"

#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CGridCtrlMessage, CResizingDialog)

BEGIN_MESSAGE_MAP(CGridCtrlMessage, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

bool CGridCtrlMessage::s_pumping = false;

namespace {
// Posted to the window itself: it goes once the job is back in the host loop.
const UINT kCloseNow = WM_APP + 0x109;

DialogTemplate MessageTemplate() {
  DialogTemplate t;
  t.id = IDD_GRIDCTRLMESSAGE;
  t.caption = "Message";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 280;
  t.cy = 180;
  t.controls = {
      {static_cast<int>(IDC_GRIDMESSAGE_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 10, 14, 260, 134},
      {IDCANCEL, "Button", "Annuler @Esc@", WS_TABSTOP, 4, 160, 70, 16},
      // Last, so that it lies under the grid and is painted first.
      {static_cast<int>(IDC_GRIDMESSAGE_GROUP), "Button", "Message", BS_GROUPBOX, 4, 2, 272, 152},
  };
  return t;
}
const DialogTemplateRegistration kMessageReg(MessageTemplate());

// Paint and timer messages do not count as input, so PumpFor still delivers them to other windows.
bool IsInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}
}  // namespace

UINT CGridCtrlMessage::DestroyMessage() {
  static const UINT message = RegisterWindowMessage("GRIDCTRLMESSAGE_DESTROY");
  return message;
}

CGridCtrlMessage::CGridCtrlMessage(CWnd* owner, LPCTSTR title, bool buttonAlwaysEnabled)
    : CResizingDialog(0, owner), m_title(title), m_buttonAlwaysEnabled(buttonAlwaysEnabled) {
  m_templateId = IDD_GRIDCTRLMESSAGE;
  m_anchors.Add(MakeAnchor(IDC_GRIDMESSAGE_GRID, 0xC3));
  m_anchors.Add(MakeAnchor(IDC_GRIDMESSAGE_GROUP, 0xC3));
  m_anchors.Add(MakeAnchor(IDCANCEL, 0x09));
  m_sizeGripShown = true;
  // The safe owner: the top-level window above the given one.
  HWND top = owner && owner->m_hWnd ? GetAncestorTopLevel(owner->m_hWnd) : nullptr;
  m_owner = top;
  // Only an owner found enabled is disabled and remembered, so one that something else had already
  // disabled stays disabled after ReleaseOwner.
  if (top && ::IsWindowEnabled(top)) {
    ::EnableWindow(top, FALSE);
    m_ownerDisabled = true;
  }
  if (!Create(IDD_GRIDCTRLMESSAGE, owner)) {
    ReleaseOwner();
    return;
  }
  CRect client;
  GetClientRect(&client);
  // Repeats the current size now that OnInitDialog has given the grid its one column, so that
  // OnSize widens it to the grid.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

CGridCtrlMessage::~CGridCtrlMessage() = default;

void CGridCtrlMessage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDCANCEL, m_btnClose);
  DDX_Control(dx, IDC_GRIDMESSAGE_GRID, m_grid);
}

BOOL CGridCtrlMessage::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CenterWindow();
  SetWindowText(m_title);
  m_finished = false;
  m_btnClose.SetWindowText("Annuler @Esc@");
  m_btnClose.Invalidate();
  m_btnClose.EnableButton(m_buttonAlwaysEnabled);
  m_grid.DeleteAllItems();
  m_grid.SetEditable(false);
  m_grid.SetListMode(true);
  m_grid.EnableSelection(true);
  m_grid.SetSingleRowSelection(false);
  m_grid.SetFixedColumnSelection(false);
  m_grid.EnableDragAndDrop(false);
  m_grid.m_bAllowRowMove = false;
  m_grid.m_bAllowColumnMove = false;
  m_grid.SetFixedRowCount(0);
  m_grid.SetColumnCount(1);
  m_grid.SetGridBkColor(GetSysColor(COLOR_WINDOW));
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CGridCtrlMessage::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  if (m_grid.m_hWnd && m_grid.GetColumnCount() == 1) {
    CRect r;
    m_grid.GetClientRect(&r);
    m_grid.SetColumnWidth(0, r.Width());
    m_grid.Refresh();
  }
}

void CGridCtrlMessage::PumpMessages() {
  if (m_hWnd) PumpFor(m_hWnd);
}

void CGridCtrlMessage::PumpFor(HWND window) {
  // The flag is shared by the whole class: a handler dispatched below that writes a line to a
  // progress window writes it without starting a second loop.
  if (s_pumping) return;
  s_pumping = true;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // With a null window all input is dropped; otherwise it passes only for the window itself or
    // one of its children.
    if (IsInput(msg.message) && (!window || (msg.hwnd != window && !::IsChild(window, msg.hwnd)))) continue;
    // A message dispatched earlier in the loop may have destroyed the window, so it is tested
    // again each time.
    if (::IsWindow(window) && ::IsDialogMessage(window, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  s_pumping = false;
}

void CGridCtrlMessage::WriteLine(int row, LPCTSTR text, COLORREF background, COLORREF textColour) {
  m_grid.SetItemText(row, 0, text);
  // CLR_DEFAULT skips the colour call, so ModifyLine without colours makes no change to those set
  // by AddLine.
  if (background != CLR_DEFAULT) m_grid.SetItemBkColour(row, 0, background, background);
  if (textColour != CLR_DEFAULT) m_grid.SetItemFgColour(row, 0, textColour);
  m_grid.EnsureVisible(row, 0);
  m_grid.RedrawCell(row, 0);
}

bool CGridCtrlMessage::PumpAndLive() {
  // Copied to the stack because the pump may delete this object, after which no member can be
  // read.
  const std::weak_ptr<void> life = m_life;
  PumpMessages();
  return !life.expired();
}

int CGridCtrlMessage::AddLine(LPCTSTR text, COLORREF background, COLORREF textColour) {
  if (!PumpAndLive()) return -1;
  // Read after the pump, whose handlers may have changed the grid. With 3 rows present, the new
  // line goes to row 3 and 3 is returned.
  const int row = m_grid.GetRowCount();
  m_grid.SetRowCount(row + 1);
  WriteLine(row, text, background, textColour);
  return row;
}

void CGridCtrlMessage::ModifyLine(LPCTSTR text, COLORREF background, COLORREF textColour) {
  if (!PumpAndLive()) return;
  const int row = m_grid.GetRowCount() - 1;
  if (row < 0) return;
  WriteLine(row, text, background, textColour);
}

CString CGridCtrlMessage::GetLastLine() const {
  const int row = m_grid.GetRowCount() - 1;
  return row < 0 ? CString() : m_grid.GetItemText(row, 0);
}

void CGridCtrlMessage::SetFinished(bool finished) {
  m_finished = finished;
  if (!m_btnClose.m_hWnd) return;
  m_btnClose.SetWindowText(finished ? "Fermer @Esc@" : "Annuler @Esc@");
  m_btnClose.Invalidate();
  if (!m_buttonAlwaysEnabled) m_btnClose.EnableButton(finished);
}

void CGridCtrlMessage::ReleaseOwner() {
  if (m_ownerDisabled && m_owner && ::IsWindow(m_owner)) ::EnableWindow(m_owner, TRUE);
  m_ownerDisabled = false;
  m_jobHolds = false;
  // Posted rather than sent, so the object outlives this call and the job can still call
  // SetFinished.
  if (m_closePending && m_hWnd) PostMessage(kCloseNow);
}

void CGridCtrlMessage::CloseNow() {
  // The owner is enabled before the window goes, because Windows would otherwise pass the
  // activation to some other window.
  ReleaseOwner();
  m_finished = true;
  EndDialog(IDCANCEL);
  // Sent rather than posted: the object is deleted before this returns, so no statement that uses
  // it may follow.
  SendMessage(kCloseNow);
}

void CGridCtrlMessage::EnablePasteIntoCells() {
  m_grid.SetListMode(true);
  m_grid.EnableSelection(true);
  m_grid.m_nPasteMode = 2;
}

void CGridCtrlMessage::OnCancel() {
  // With an always enabled button, the first press only marks the window finished, which the job
  // can read through IsFinished, and a second press closes it. Otherwise Esc does nothing until
  // SetFinished(true).
  if (!m_finished) {
    if (m_buttonAlwaysEnabled) SetFinished(true);
    return;
  }
  Close();
}

void CGridCtrlMessage::Close() {
  EndDialog(IDCANCEL);
  if (m_jobHolds) {
    m_closePending = true;
    return;
  }
  PostMessage(kCloseNow);
}

BOOL CGridCtrlMessage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kCloseNow) {
    // The owner is told while the object still exists; the pointer it receives must not be kept
    // after the call.
    if (m_owner && ::IsWindow(m_owner))
      ::SendMessage(m_owner, DestroyMessage(), 0, reinterpret_cast<LPARAM>(this));
    // This path does not keep the window's placement.
    m_placementOn = false;
    // Leads to PostNcDestroy, which deletes this object, so only parameters and locals are used
    // from here on.
    DestroyWindow();
    *result = 0;
    return TRUE;
  }
  return CResizingDialog::OnWndMsg(message, wParam, lParam, result);
}

void CGridCtrlMessage::PostNcDestroy() { delete this; }

namespace {
// It never marks its window finished and leaves the button disabled, so the person cannot close
// the window and m_window stays valid until the destructor.
class GridCtrlMessageLog : public CProgressLog {
 public:
  GridCtrlMessageLog(CWnd* parent, const CString& title)
      : m_parent(parent ? parent->m_hWnd : nullptr), m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {
    m_window = new CGridCtrlMessage(parent, title);
    if (!m_window->m_hWnd) {
      delete m_window;
      m_window = nullptr;
    }
  }
  ~GridCtrlMessageLog() override {
    if (m_window) m_window->CloseNow();
    // CloseNow has to come first: it enables the owner again, and a disabled window cannot take
    // the focus.
    if (m_parent && ::IsWindow(m_parent)) ::SetFocus(m_parent);
    SetCursor(m_cursor);
  }
  void AddLine(const CString& text) override {
    if (m_window) m_window->AddLine(text);
  }
  void ModifyLine(const CString& text) override {
    if (m_window) m_window->ModifyLine(text);
  }

 private:
  HWND m_parent;
  HCURSOR m_cursor;
  CGridCtrlMessage* m_window = nullptr;
};
}  // namespace

std::unique_ptr<CProgressLog> MakeGridCtrlMessageLog(CWnd* parent, const CString& title) {
  return std::make_unique<GridCtrlMessageLog>(parent, title);
}
