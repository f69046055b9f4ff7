// The two small dialogs of the preview's chrome: the unit of the rulers,
// opened from the corner box, and the four margins.
#pragma once

#include "platform/CString.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"

enum : UINT {
  IDD_RULER_MEASUREMENTS = 6005,
  IDD_EDITOR_SETTINGS = 6009,
  IDC_RULER_UNIT = 6010,
  IDC_MARGIN_LEFT = 6011,
  IDC_MARGIN_RIGHT = 6012,
  IDC_MARGIN_TOP = 6013,
  IDC_MARGIN_BOTTOM = 6014,
};

// The unit list: each entry carries its own unit, so that what is chosen
// is what the rulers and the canvas use.
class CRulerMeasurementsDialog : public CDialog {
 public:
  explicit CRulerMeasurementsDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_unit = 1;
  CComboBox m_list;
};

// Margins as whole numbers typed in four edits that take digits only.
class CEditorSettingsDialog : public CDialog {
 public:
  explicit CEditorSettingsDialog(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

  CString m_left, m_right, m_top, m_bottom;
};
