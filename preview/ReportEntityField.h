// Fields, the placeholders of the layout editor: a field name shown in a
// font. The name is the object's title.
#pragma once

#include "preview/DiagramEntity.h"

class CReportEntityField : public CDiagramEntity {
  DECLARE_DYNAMIC(CReportEntityField)
 public:
  CReportEntityField();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;
  CString GetFontName() const { return m_fontName; }

  CString m_fontName;
  int m_fontSize;  // tenths of a point
  int m_bold;
  int m_italic, m_underline, m_strikeOut;
  COLORREF m_textColor;
  int m_justify;  // 0 left, 1 centre, 2 right
  int m_charset;
};
