// The property dialogs of the shape objects: boxes and ellipses (fill and
// border), lines (thickness, style, colour).
#pragma once

#include "editor/ReportPropertyDialog.h"

// The public members are a working copy between object and controls: SetValues fills them, OnOK
// writes them back.
class CReportBoxProperties : public CReportPropertyDialog {
 public:
  explicit CReportBoxProperties(CDiagramEntity* object, UINT templateId = IDD_BOX_PROPERTIES);
  void SetValues() override;

  CString m_name;
  // An int, not a bool, because DDX_Check exchanges the check state through an int.
  int m_fill = 0;
  int m_border = 0;
  int m_borderThickness = 0;
  COLORREF m_borderColor = 0;
  COLORREF m_fillColor = 0;
  // Not exchanged by DoDataExchange; OnOK replaces it only when the list has a selection.
  int m_borderStyle = 0;
  CColorStatic m_fillSwatch, m_borderSwatch;
  CComboBox m_styleList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFillColor();
  void OnBorderColor();
  DECLARE_MESSAGE_MAP()
};

// Inherits the box's values and handlers unchanged; only the template id differs.
class CReportEllipseProperties : public CReportBoxProperties {
 public:
  explicit CReportEllipseProperties(CDiagramEntity* object) : CReportBoxProperties(object, IDD_ELLIPSE_PROPERTIES) {}
};

class CReportLineProperties : public CReportPropertyDialog {
 public:
  explicit CReportLineProperties(CDiagramEntity* object);
  void SetValues() override;

  CString m_name;
  int m_thickness = 0;
  COLORREF m_color = 0;
  // A pen style code, not an index into the list.
  int m_style = 0;
  CColorStatic m_swatch;
  CComboBox m_styleList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnColor();
  DECLARE_MESSAGE_MAP()
};
