// The preview's search box: it shows a grey hint until it is first
// focused, then takes the tooltip colours, and enables the two search
// buttons of its toolbar while it holds a text.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"

class CSearchEditReportEditor : public CEdit {
 public:
  CSearchEditReportEditor();
  BOOL PreTranslateMessage(MSG* msg) override;

  bool m_textChanged = true;
  CBrush m_brush;
  COLORREF m_bkColor;
  COLORREF m_textColor;
  bool m_hintShown = true;

 protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  BOOL OnChange();
  void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()
};
