// A static control that draws its text with its own colour and font on a
// transparent background.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"

class CLabel : public CStatic {
  DECLARE_DYNCREATE(CLabel)
 public:
  CLabel();
  CLabel& SetTextColor(COLORREF colour);
  CLabel& SetFontBold(bool bold);
  CLabel& SetFontItalic(bool italic);
  CLabel& SetFontSize(int height);
  CLabel& SetFontName(LPCTSTR face);
  COLORREF m_crText;
  CBrush m_hBrush;
  LOGFONT m_lf;
  CFont m_font;

 protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void ReconstructFont();
};
