// The text dialogs of the layout editor: the field's property dialog, the
// label dialog (a label's property window, and a modal form of the script
// library) and the modal one-line editor of the scripts.
#pragma once

#include "editor/ReportPropertyDialog.h"

enum : int {
  IDC_LABEL_NAME = 1020,
  IDC_LABEL_TEXT = 1021,
  IDC_LABEL_WIDTH = 1022,
  IDC_LABEL_FORMAT = 1023,
  IDC_ZRT_TEXT = 1030,
};

class CReportFieldProperties : public CReportPropertyDialog {
 public:
  explicit CReportFieldProperties(CDiagramEntity* object);
  void SetValues() override;

  CString m_name;
  int m_justify = 0;  // 0 left, 1 centre, 2 right
  LOGFONT m_font;     // height in tenths of a point
  COLORREF m_color = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnFont();
  DECLARE_MESSAGE_MAP()
};

class CReportLabelProperties : public CReportPropertyDialog {
 public:
  // A label's property window (object set), or the scripts' modal form.
  explicit CReportLabelProperties(CDiagramEntity* object, CWnd* parent = nullptr);
  void SetValues() override;

  CString m_name, m_label, m_width, m_format;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // As a property window OK gives the label its typed text; Cancel
  // changes nothing.
  void OnOK() override;
  void OnCancel() override;
};

// The summary line of a label shown in "Nom".
CString LabelSummaryLine(const CDiagramEntity& label);

class CZrtProperties : public CDialog {
 public:
  explicit CZrtProperties(CWnd* parent = nullptr);
  CString m_title;
  CString m_text;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};
