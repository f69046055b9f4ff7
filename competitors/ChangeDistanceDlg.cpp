/*
 * Registers the dialog's layout from code and lets the two distance fields be typed in only while
 * the free change is selected. The chosen radio button travels through DoDataExchange into m_mode,
 * and EnableEdits reads it from there, so the exchange has to come before each call of
 * EnableEdits.
 */
#include "competitors/ChangeDistanceDlg.h"

#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CChangeDistanceDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CChangeDistanceDlg, CResizingDialog)
  ON_BN_CLICKED(IDC_DISTANCE_PARAMETRES, &CChangeDistanceDlg::OnModeClicked)
  ON_BN_CLICKED(IDC_DISTANCE_LIBRE, &CChangeDistanceDlg::OnModeClicked)
END_MESSAGE_MAP()

namespace {

DialogTemplate ChangeDistanceTemplate() {
  DialogTemplate t;
  t.id = IDD_CHANGE_DISTANCE;
  t.caption = "Mise à Jour des Distances"_w;
  t.cx = 250;
  t.cy = 104;
  t.controls = {
      row::Group("", 6, 4, 238, 74),
      row::FirstRadio(IDC_DISTANCE_PARAMETRES, "Prise des distances en fonction des paramètres définis"_w, 14, 14,
                      222),
      row::Radio(IDC_DISTANCE_LIBRE, "Changement libre", 14, 30, 120),
      row::Label("Ancienne Distance", 26, 46, 70),
      row::Edit(IDC_DISTANCE_ANCIENNE, 100, 44, 130),
      row::Label("Nouvelle Distance", 26, 62, 70),
      row::Edit(IDC_DISTANCE_NOUVELLE, 100, 60, 130),
      row::Ok("Valider (@F2@)", 6, 84, 80),
      row::Cancel("Sortie (@Esc@)", 164, 84, 80),
  };
  return t;
}
// Built during static initialisation, so the template is registered under its id before a dialog
// is constructed with it.
const DialogTemplateRegistration kChangeDistanceReg(ChangeDistanceTemplate());

}  // namespace

CChangeDistanceDlg::CChangeDistanceDlg(CWnd* parent) : CResizingDialog(IDD_CHANGE_DISTANCE, parent) {
  m_sizeGripShown = false;
}

void CChangeDistanceDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Text(dx, IDC_DISTANCE_NOUVELLE, m_nouvelle);
  DDX_Text(dx, IDC_DISTANCE_ANCIENNE, m_ancienne);
  // Stores the position of the chosen button within its group: 0 for the parameters, 1 for the
  // free change. The buttons' order in the template must therefore match the Mode enum.
  DDX_Radio(dx, IDC_DISTANCE_PARAMETRES, m_mode);
}

BOOL CChangeDistanceDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Brings m_mode in line with the buttons, so that the fields start out enabled or disabled
  // correctly.
  ExchangeData(TRUE);
  EnableEdits();
  return TRUE;
}

void CChangeDistanceDlg::OnModeClicked() {
  ExchangeData(TRUE);
  EnableEdits();
}

void CChangeDistanceDlg::EnableEdits() {
  for (UINT id : {IDC_DISTANCE_ANCIENNE, IDC_DISTANCE_NOUVELLE})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(m_mode == FreeChange);
}
