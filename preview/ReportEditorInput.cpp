/*
 * Colours the in-place input controls and passes their keys and changes on. Tab and Escape are
 * caught before the control sees them and go to its parent, the canvas; a change of the edit text
 * is reported one level higher, to the canvas's parent. The edit box answers a colour request
 * reflected to it, while the combo box answers those of its inner windows.
 */
#include "preview/ReportEditorInput.h"

#include "platform/draw/DC.h"
#include "preview/DiagramEditor.h"
#include "preview/RdiMessages.h"

namespace {

constexpr COLORREF kInputYellow = RGB(242, 242, 0);

// Tab and Escape belong to the canvas: it walks to the next editable object
// or drops the input. The control gives the focus back and hands the key on.
bool HandBackKey(CWnd& control, const MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  if (msg->wParam != VK_TAB && msg->wParam != VK_ESCAPE) return false;
  // The focus of a combo box can sit in its inner edit field, so keys of child windows count too.
  if (msg->hwnd != control.m_hWnd && !::IsChild(control.m_hWnd, msg->hwnd)) return false;
  CWnd* canvas = control.GetParent();
  if (!canvas) return false;
  // The focus moves before the key is sent: the canvas may hand it to another control while
  // handling the key, and a later SetFocus would take it away again.
  canvas->SetFocus();
  canvas->SendMessage(msg->message, msg->wParam, msg->lParam);
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportEditorEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(EN_CHANGE, &CReportEditorEdit::OnChange)
END_MESSAGE_MAP()

CReportEditorEdit::CReportEditorEdit() : m_bkColor(kInputYellow), m_textColor(RGB(0, 0, 0)) {
  // Made once from m_bkColor; a later change of that colour must rebuild the brush as well.
  m_brush.CreateSolidBrush(m_bkColor);
}

BOOL CReportEditorEdit::PreTranslateMessage(MSG* msg) {
  if (HandBackKey(*this, msg)) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

HBRUSH CReportEditorEdit::CtlColor(CDC* dc, UINT) {
  if (dc) {
    dc->SetBkColor(m_bkColor);
    dc->SetTextColor(m_textColor);
  }
  return &m_brush;
}

void CReportEditorEdit::OnChange() {
  auto* canvas = dynamic_cast<CDiagramEditor*>(GetParent());
  CWnd* owner = canvas ? canvas->GetParent() : nullptr;
  if (owner) owner->SendMessage(RDI_INPUT_CHANGE, 0, reinterpret_cast<LPARAM>(&canvas->m_input));
}

BEGIN_MESSAGE_MAP(CReportEditorComboBox, CComboBox)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CReportEditorComboBox::CReportEditorComboBox() : m_bkColor(kInputYellow), m_textColor(RGB(0, 0, 0)) {
  m_brush.CreateSolidBrush(m_bkColor);
}

BOOL CReportEditorComboBox::PreTranslateMessage(MSG* msg) {
  if (HandBackKey(*this, msg)) return TRUE;
  return CComboBox::PreTranslateMessage(msg);
}

HBRUSH CReportEditorComboBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor != CTLCOLOR_EDIT && ctlColor != CTLCOLOR_LISTBOX) return CComboBox::OnCtlColor(dc, wnd, ctlColor);
  if (dc) {
    dc->SetBkColor(m_bkColor);
    dc->SetTextColor(m_textColor);
  }
  return &m_brush;
}
