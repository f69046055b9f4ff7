/*
 * Defines two small dialogs, one choosing the ruler's unit and one editing four margins. Their
 * templates are built in code and registered by static objects, under the ids the constructors
 * pass to CDialog. Callers exchange values through the dialogs' members, set before the dialog
 * runs and read after OK.
 */
#include "print/EditorChromeDialogs.h"

#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "print/Rulers.h"

namespace {

DialogTemplate UnitTemplate() {
  DialogTemplate t;
  t.id = IDD_RULER_MEASUREMENTS;
  t.caption = "Règle de Mesures"_w;
  t.cx = 150;
  t.cy = 56;
  t.controls = {
      row::ComboBox(static_cast<int>(IDC_RULER_UNIT), 8, 8, 134, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
      row::Ok("OK", 24, 34),
      row::Cancel("Annuler", 80, 34),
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
  // ES_NUMBER accepts only typed digits, so no minus sign or decimal separator can be typed.
  const DWORD edit = ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL;
  t.controls = {
      row::Label("Gauche", 14, 18, 40),
      row::Edit(static_cast<int>(IDC_MARGIN_LEFT), 60, 16, 86, edit),
      row::Label("Droite", 14, 34, 40),
      row::Edit(static_cast<int>(IDC_MARGIN_RIGHT), 60, 32, 86, edit),
      row::Label("Haut", 14, 50, 40),
      row::Edit(static_cast<int>(IDC_MARGIN_TOP), 60, 48, 86, edit),
      row::Label("Bas", 14, 66, 40),
      row::Edit(static_cast<int>(IDC_MARGIN_BOTTOM), 60, 64, 86, edit),
      row::Ok("OK", 28, 82),
      row::Cancel("Annuler", 84, 82),
      // Last, so that it lies under the edits and is painted first.
      row::Group("Marges", 6, 4, 148, 76),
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
  // m_list has no window until this call, so it must precede the first AddString.
  m_list.SubclassDlgItem(IDC_RULER_UNIT, this);
  for (const UnitEntry& e : kUnits) {
    const int at = m_list.AddString(e.text);
    // The unit travels with its entry, so OnOK does not depend on the order of the list.
    m_list.SetItemData(at, static_cast<DWORD_PTR>(e.unit));
    // A unit that matches no entry leaves the list without a selection.
    if (e.unit == m_unit) m_list.SetCurSel(at);
  }
  return TRUE;
}

void CRulerMeasurementsDialog::OnOK() {
  const int at = m_list.GetCurSel();
  // Without a selection the earlier unit stays; Cancel never gets here and leaves it too.
  if (at != CB_ERR) m_unit = static_cast<int>(m_list.GetItemData(at));
  CDialog::OnOK();
}

CEditorSettingsDialog::CEditorSettingsDialog(CWnd* parent) : CDialog(IDD_EDITOR_SETTINGS, parent) {}

// Runs in both directions: members to edits when the dialog opens, edits to members on OK.
void CEditorSettingsDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_MARGIN_LEFT, m_left);
  DDX_Text(dx, IDC_MARGIN_RIGHT, m_right);
  DDX_Text(dx, IDC_MARGIN_TOP, m_top);
  DDX_Text(dx, IDC_MARGIN_BOTTOM, m_bottom);
}
