/*
 * Provides what the property dialogs share: a colour swatch, helpers for line styles, colours and
 * fonts, and a base dialog that is hidden instead of destroyed. Create records the editor window,
 * and HideAndRedraw hides the dialog and repaints that editor.
 */
#include "editor/ReportPropertyDialog.h"

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/FontDialog.h"
#include "platform/window/PaintDC.h"
#include "preview/ScreenResolution.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CColorStatic::SetColor(COLORREF color) {
  m_color = color;
  // Repaints at once. Before the window exists the colour is only stored, and the first paint uses
  // it.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColorStatic::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CBrush brush;
  brush.CreateSolidBrush(m_color);
  dc.SelectObject(&brush);
  dc.SelectStockObject(BLACK_PEN);
  dc.Rectangle(&r);
  // The local brush is destroyed on return, so it must no longer be selected in the DC.
  dc.SelectStockObject(WHITE_BRUSH);
}

// Appends on each call, so callers check that the list is empty first. The pen style travels as
// item data, independent of the entry's position.
void FillLineStyleList(CComboBox& list) {
  static const struct {
    const char* name;
    int style;
  } kStyles[] = {{"Plein", PS_SOLID}, {"Tiret", PS_DASH}, {"Pointillé"_w, PS_DOT}};
  for (const auto& s : kStyles) {
    const int i = list.AddString(s.name);
    list.SetItemData(i, static_cast<DWORD_PTR>(s.style));
  }
}

void SelectLineStyle(CComboBox& list, int style) {
  int found = -1;
  for (int i = 0; i < list.GetCount() && found < 0; ++i)
    if (static_cast<int>(list.GetItemData(i)) == style) found = i;
  list.SetCurSel(found);
}

// On false, style is left untouched, so the caller can keep its current one.
bool SelectedLineStyle(const CComboBox& list, int& style) {
  const int i = list.GetCurSel();
  if (i < 0) return false;
  style = static_cast<int>(list.GetItemData(i));
  return true;
}

bool ChooseColor(CWnd* owner, COLORREF& color) {
  CColorDialog dialog(color, CC_FULLOPEN, owner);
  if (dialog.DoModal() != IDOK) return false;
  color = dialog.GetColor();
  return true;
}

bool ChooseFontInTenths(CWnd* owner, LOGFONT& font, COLORREF& color) {
  const int tenths = font.lfHeight;
  const double ppi = GetScreenPpi();
  // The font dialog expects pixels, negative for character height. At 96 pixels per inch, 100
  // tenths give 96 / 72 * 10 + 0.5 = 13.8, hence -13. Cancelling puts the tenths back.
  font.lfHeight = -static_cast<int>(ppi / 72.0 * (tenths / 10) + 0.5);
  CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS, nullptr, owner);
  dialog.m_cf.rgbColors = color;
  if (dialog.DoModal() != IDOK) {
    font.lfHeight = tenths;
    return false;
  }
  dialog.GetCurrentFont(&font);
  // GetCurrentFont has just overwritten lfHeight with pixels. GetSize returns tenths of a point,
  // which restores the convention callers rely on.
  font.lfHeight = dialog.GetSize();
  color = dialog.GetColor();
  return true;
}

CReportPropertyDialog::CReportPropertyDialog(UINT templateId, CDiagramEntity* object, CWnd* parent)
    : CDialog(templateId, parent), m_object(object) {}

BOOL CReportPropertyDialog::Create(UINT templateId, CWnd* parent) {
  m_editor = parent;
  m_pParentWnd = parent;
  return CDialog::Create(templateId, parent);
}

void CReportPropertyDialog::Show(BOOL show) {
  if (m_hWnd) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CReportPropertyDialog::Focus() {
  if (m_hWnd) SetActiveWindow();
}

void CReportPropertyDialog::Redraw() {
  if (m_editor && m_editor->m_hWnd) m_editor->RedrawWindow();
}

void CReportPropertyDialog::OnCancel() {
  // The base version would end a modal loop, but this dialog is modeless and is kept for reuse.
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CReportPropertyDialog::ShowValues() {
  if (m_hWnd) UpdateData(FALSE);
}

void CReportPropertyDialog::HideAndRedraw() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  Redraw();
}
