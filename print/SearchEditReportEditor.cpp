#include "print/SearchEditReportEditor.h"

#include "platform/draw/DC.h"
#include "platform/window/CommonControls.h"
#include "platform/window/UserDraw.h"

namespace {
// The toolbar's search buttons that the box enables.
constexpr UINT kSearchNext = 50052, kSearchPrevious = 50053;
}  // namespace

BEGIN_MESSAGE_MAP(CSearchEditReportEditor, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, &CSearchEditReportEditor::OnChange)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CSearchEditReportEditor::CSearchEditReportEditor()
    : m_bkColor(GetSysColor(COLOR_INACTIVECAPTION)), m_textColor(GetSysColor(COLOR_GRAYTEXT)) {
  m_brush.CreateSolidBrush(m_bkColor);
}

HBRUSH CSearchEditReportEditor::CtlColor(CDC* dc, UINT) {
  if (dc) {
    dc->SetBkColor(m_bkColor);
    dc->SetTextColor(m_textColor);
  }
  return &m_brush;
}

void CSearchEditReportEditor::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (!m_hintShown) return;
  m_hintShown = false;
  SetWindowText("");
  SetSel(0, -1);
  m_bkColor = GetSysColor(COLOR_INFOBK);
  m_textColor = GetSysColor(COLOR_INFOTEXT);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_bkColor);
  RedrawWindow();
}

BOOL CSearchEditReportEditor::OnChange() {
  const BOOL enable = !m_hintShown && GetWindowTextLength() > 0;
  if (enable) m_textChanged = true;
  if (CWnd* bar = GetParent()) {
    bar->SendMessage(TB_ENABLEBUTTON, kSearchNext, enable);
    bar->SendMessage(TB_ENABLEBUTTON, kSearchPrevious, enable);
  }
  return FALSE;
}

BOOL CSearchEditReportEditor::PreTranslateMessage(MSG* msg) {
  // Enter searches on, as the toolbar's next button does.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
    CWnd* bar = GetParent();
    if (CWnd* window = bar ? bar->GetParent() : nullptr) window->SendMessage(WM_COMMAND, kSearchNext, 0);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}
