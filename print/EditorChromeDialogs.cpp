#include "print/EditorChromeDialogs.h"

#include "platform/cp1252.h"
#include "print/Rulers.h"

namespace {

DialogTemplate UnitTemplate() {
  DialogTemplate t;
  t.id = IDD_RULER_MEASUREMENTS;
  t.caption = "Règle de Mesures"_w;
  t.cx = 150;
  t.cy = 56;
  t.controls = {
      {static_cast<int>(IDC_RULER_UNIT), "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 8, 8, 134, 60},
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 24, 34, 50, 14},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 80, 34, 50, 14},
  };
  return t;
}
const DialogTemplateRegistration kUnitReg(UnitTemplate());

DialogTemplate MarginsTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITOR_SETTINGS;
  t.caption = "Marges";
  t.cx = 160;
  t.cy = 98;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL;
  t.controls = {
      {-1, "Static", "Gauche", 0, 14, 18, 40, 8},
      {static_cast<int>(IDC_MARGIN_LEFT), "Edit", "", edit, 60, 16, 86, 12},
      {-1, "Static", "Droite", 0, 14, 34, 40, 8},
      {static_cast<int>(IDC_MARGIN_RIGHT), "Edit", "", edit, 60, 32, 86, 12},
      {-1, "Static", "Haut", 0, 14, 50, 40, 8},
      {static_cast<int>(IDC_MARGIN_TOP), "Edit", "", edit, 60, 48, 86, 12},
      {-1, "Static", "Bas", 0, 14, 66, 40, 8},
      {static_cast<int>(IDC_MARGIN_BOTTOM), "Edit", "", edit, 60, 64, 86, 12},
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 28, 82, 50, 14},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 84, 82, 50, 14},
      // Last, so that it lies under the edits and is painted first.
      {-1, "Button", "Marges", BS_GROUPBOX, 6, 4, 148, 76},
  };
  return t;
}
const DialogTemplateRegistration kMarginsReg(MarginsTemplate());

// The entries of the unit list and the unit each one stands for.
struct UnitEntry {
  const char* text;
  int unit;
};
const UnitEntry kUnits[] = {{"Pixels", RULER_PIXELS}, {"Pouces", RULER_INCHES}, {"Centimètres"_w, RULER_CENTIMETRES}};

}  // namespace

CRulerMeasurementsDialog::CRulerMeasurementsDialog(CWnd* parent) : CDialog(IDD_RULER_MEASUREMENTS, parent) {}

BOOL CRulerMeasurementsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_RULER_UNIT, this);
  for (const UnitEntry& e : kUnits) {
    const int at = m_list.AddString(e.text);
    m_list.SetItemData(at, static_cast<DWORD_PTR>(e.unit));
    if (e.unit == m_unit) m_list.SetCurSel(at);
  }
  return TRUE;
}

void CRulerMeasurementsDialog::OnOK() {
  const int at = m_list.GetCurSel();
  if (at != CB_ERR) m_unit = static_cast<int>(m_list.GetItemData(at));
  CDialog::OnOK();
}

CEditorSettingsDialog::CEditorSettingsDialog(CWnd* parent) : CDialog(IDD_EDITOR_SETTINGS, parent) {}

void CEditorSettingsDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_MARGIN_LEFT, m_left);
  DDX_Text(dx, IDC_MARGIN_RIGHT, m_right);
  DDX_Text(dx, IDC_MARGIN_TOP, m_top);
  DDX_Text(dx, IDC_MARGIN_BOTTOM, m_bottom);
}
