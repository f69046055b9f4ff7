// Boxes and ellipses of the report canvas.
#pragma once

#include "preview/DiagramEntity.h"

class CReportEntityBox : public CDiagramEntity {
  DECLARE_DYNAMIC(CReportEntityBox)
 public:
  CReportEntityBox();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;

  int m_border;
  int m_borderThickness;  // canvas pixels; 0 draws one device pixel
  int m_borderStyle;
  COLORREF m_borderColor;
  int m_fill;
  COLORREF m_fillColor;

 protected:
  // Selects the outline pen and the fill brush; the caller draws the shape.
  void SelectPenAndBrush(CDC* dc, class CPen& pen, class CBrush& brush) const;
};

class CReportEntityEllipse : public CReportEntityBox {
  DECLARE_DYNAMIC(CReportEntityEllipse)
 public:
  CReportEntityEllipse();
  CDiagramEntity* Clone() override;
  void Draw(CDC* dc, const CRect& rect) override;
};

// Lengths in layout lines: pixels as inches at the screen resolution (read
// back with LayoutLengthPixels).
CString PixelsAsInches(int pixels);
