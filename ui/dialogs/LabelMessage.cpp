/*
 * Shows a short message over a disabled owner while a job holds the thread. CreateModeless
 * disables the owner's top-level window and DestroyWindow gives it back, with m_ownerDisabled
 * recording whether there is anything to give back. LabelMessageBox wraps this for callers of
 * CWaitingBox: it opens, sizes and fills the box, then pumps once.
 */
#include "ui/dialogs/LabelMessage.h"

#include "ui/dialogs/GridCtrlMessage.h"

IMPLEMENT_DYNAMIC(CLabelMessage, CResizingDialog)

BEGIN_MESSAGE_MAP(CLabelMessage, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
DialogTemplate LabelTemplate() {
  DialogTemplate t;
  t.id = IDD_LABELMESSAGE;
  t.caption = "Information";
  t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
  t.cx = 220;
  t.cy = 60;
  t.controls = {{static_cast<int>(IDC_LABELMESSAGE_TEXT), "Static", "", SS_CENTER, 6, 6, 208, 48}};
  return t;
}
const DialogTemplateRegistration kLabelReg(LabelTemplate());
}  // namespace

CLabelMessage::CLabelMessage() : CResizingDialog(IDD_LABELMESSAGE, nullptr) {
  m_anchors.Add(MakeAnchor(IDC_LABELMESSAGE_TEXT, 0xC3));
  m_sizeGripShown = false;
  m_placementOn = false;
}

CLabelMessage::~CLabelMessage() {
  // Goes through this class's own DestroyWindow, so the owner is enabled again even if nobody
  // closed the box.
  if (m_hWnd) DestroyWindow();
}

BOOL CLabelMessage::CreateModeless(CWnd* parent) {
  HWND top = parent && parent->m_hWnd ? GetAncestorTopLevel(parent->m_hWnd) : nullptr;
  m_owner = top;
  if (top && ::IsWindowEnabled(top)) {
    ::EnableWindow(top, FALSE);
    m_ownerDisabled = true;
  }
  if (Create(IDD_LABELMESSAGE, parent)) return TRUE;
  // Without a window DestroyWindow may never be called, so the owner is given back here.
  if (m_ownerDisabled && ::IsWindow(m_owner)) ::EnableWindow(m_owner, TRUE);
  m_ownerDisabled = false;
  return FALSE;
}

// Shares the pump and its flag with the grid window, so it does nothing while either kind of
// window is already pumping.
void CLabelMessage::PumpMessages() { CGridCtrlMessage::PumpFor(m_hWnd); }

BOOL CLabelMessage::DestroyWindow() {
  // Comes before the window is destroyed, so that the activation can return to the owner.
  if (m_ownerDisabled && m_owner && ::IsWindow(m_owner)) ::EnableWindow(m_owner, TRUE);
  m_ownerDisabled = false;
  return m_hWnd ? CResizingDialog::DestroyWindow() : FALSE;
}

void CLabelMessage::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LABELMESSAGE_TEXT, m_label); }

BOOL CLabelMessage::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetWindowText(m_title);
  // Italic and weight are written straight into m_lf; the SetFontSize call below then rebuilds the
  // font once for all three settings.
  m_label.m_lf.lfItalic = 1;
  m_label.m_lf.lfWeight = FW_BOLD;
  m_label.SetFontSize(-24);
  m_label.SetTextColor(0x0000FF);
  CenterWindow();
  return TRUE;
}

void CLabelMessage::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  Invalidate();
}

namespace {
class LabelMessageBox : public CWaitingBox {
 public:
  explicit LabelMessageBox(CWnd* owner) : m_owner(owner) {}
  bool Open(const CString& message, int width) override {
    // A box that is already open refuses a second message; after Close it can be opened again.
    if (m_box.m_hWnd || !m_box.CreateModeless(m_owner)) return false;
    CRect client;
    m_box.GetClientRect(&client);
    m_box.SetWindowPos(nullptr, 0, 0, width, client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // OnInitDialog centred the box at its template size, so the new width calls for centring
    // again.
    m_box.CenterWindow();
    m_box.m_message = message;
    // The label gets its text before the pump, so that the box shows it
    // while the job holds the thread.
    m_box.m_label.SetWindowText(m_box.m_message);
    m_box.ShowWindow(SW_SHOW);
    // Handles the waiting paint messages before the caller goes back to its job.
    m_box.PumpMessages();
    return true;
  }
  void Close() override { m_box.DestroyWindow(); }

 private:
  CWnd* m_owner;
  CLabelMessage m_box;
};
}  // namespace

std::unique_ptr<CWaitingBox> MakeLabelMessageBox(CWnd* owner) { return std::make_unique<LabelMessageBox>(owner); }
