/*
 * Lets a static control choose its own text colour and font by answering the colour request that
 * its parent reflects back to it. The setters change m_crText or one field of m_lf, rebuild the
 * font where needed and repaint at once; they return the label so that calls can be chained.
 */
#include "ui/dialogs/Label.h"

#include "platform/draw/DC.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNCREATE(CLabel, CStatic)

BEGIN_MESSAGE_MAP(CLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CLabel::CLabel() : m_crText(GetSysColor(COLOR_WINDOWTEXT)) {
  m_hBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // Starting from a complete font description lets each setter change one field and keep the
  // others.
  static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT))->GetLogFont(&m_lf);
  m_font.CreateFontIndirect(&m_lf);
}

HBRUSH CLabel::CtlColor(CDC* dc, UINT ctlColor) {
  if (ctlColor != CTLCOLOR_STATIC || !dc) return nullptr;
  dc->SelectObject(&m_font);
  dc->SetTextColor(m_crText);
  dc->SetBkMode(TRANSPARENT);
  return &m_hBrush;
}

void CLabel::ReconstructFont() {
  // The old GDI font is released first, so that m_font is free to take the new one.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&m_lf);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CLabel& CLabel::SetTextColor(COLORREF colour) {
  m_crText = colour;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return *this;
}

CLabel& CLabel::SetFontBold(bool bold) {
  m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  ReconstructFont();
  return *this;
}

CLabel& CLabel::SetFontItalic(bool italic) {
  m_lf.lfItalic = italic ? 1 : 0;
  ReconstructFont();
  return *this;
}

CLabel& CLabel::SetFontSize(int height) {
  // Passed on unconverted as lfHeight: a negative value sets the character height, a positive one
  // the cell height.
  m_lf.lfHeight = height;
  ReconstructFont();
  return *this;
}

CLabel& CLabel::SetFontName(LPCTSTR face) {
  m_lf.SetFaceName(face);
  ReconstructFont();
  return *this;
}
