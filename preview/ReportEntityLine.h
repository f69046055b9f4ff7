// Lines of the report canvas: the start point in left and top, the end
// point in right and bottom, unordered.
#pragma once

#include "preview/DiagramEntity.h"

class CReportEntityLine : public CDiagramLine {
  DECLARE_DYNAMIC(CReportEntityLine)
 public:
  CReportEntityLine();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;

  int m_thickness;  // canvas pixels
  int m_style;
  COLORREF m_color;
};
