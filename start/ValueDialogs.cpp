/*
 * Builds and registers the templates of three modal dialogs and moves their values between the
 * controls and public members. The two qualification dialogs share the rows of CountRows, and with
 * them the ids of the three count fields. A caller may set the members before DoModal; the
 * exchange shows them on opening and reads them back on validation. No rule between the fields is
 * checked, for instance that the total fits the two runs.
 */
#include "start/ValueDialogs.h"

#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CQualifKle, CResizingDialog)
IMPLEMENT_DYNAMIC(QualifMancheSprint, CResizingDialog)
IMPLEMENT_DYNAMIC(CInversionCoureurRelais, CDialog)

namespace {

// The three counts, one per line, under the caption both dialogs share.
std::vector<DialogControl> CountRows() {
  // The fields stand 18 units apart, at 8, 26 and 44, so a dialog adds its own controls from 64
  // down. The order of the list is also the order of the Tab key.
  return {
      row::Label("Manche 1", 8, 10, 90),
      row::Edit(IDC_QUALIF_MANCHE1, 100, 8, 40, ES_NUMBER | ES_RIGHT),
      row::Label("Manche 2", 8, 28, 90),
      row::Edit(IDC_QUALIF_MANCHE2, 100, 26, 40, ES_NUMBER | ES_RIGHT),
      row::Label("Total des 2 Manches", 8, 46, 90),
      row::Edit(IDC_QUALIF_TOTAL, 100, 44, 40, ES_NUMBER | ES_RIGHT),
  };
}

DialogTemplate QualifKleTemplate() {
  DialogTemplate t;
  t.id = IDD_QUALIF_KLE;
  t.caption = "Prise des Valeurs de Qualification";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 200;
  t.cy = 104;
  t.controls = CountRows();
  t.controls.push_back(row::Check(IDC_QUALIF_SUITE, "Suite des Classements ", 8, 64, 180));
  t.controls.push_back(row::Ok("Valider (@F2@)", 8, 84, 80));
  t.controls.push_back(row::Cancel("Annuler (@Esc@)", 112, 84, 80));
  return t;
}

DialogTemplate QualifSprintTemplate() {
  DialogTemplate t;
  t.id = IDD_QUALIF_MANCHE_SPRINT;
  t.caption = "Prise des Valeurs de Qualification";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 260;
  t.cy = 118;
  t.controls = CountRows();
  // The source text is UTF-8 while the dialogs work in code page 1252, so the accented captions
  // are converted first.
  t.controls.push_back(
      row::Check(IDC_QUALIF_PRIORITE, cp1252::FromUtf8("Priorité aux temps de manches puis au temps total").c_str(), 8, 64, 244));
  t.controls.push_back(row::Check(
      IDC_QUALIF_FIXATION, cp1252::FromUtf8("Fixation du Classement Manche Sprint dans la zone Critère").c_str(), 8, 78, 244));
  t.controls.push_back(row::Ok("Valider (@F2@)", 8, 98, 80));
  t.controls.push_back(row::Cancel("Annuler (@Esc@)", 172, 98, 80));
  return t;
}

DialogTemplate InversionTemplate() {
  DialogTemplate t;
  t.id = IDD_INVERSION_RELAIS;
  t.caption = "Inversion Coureur";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 180;
  t.cy = 56;
  // ES_UPPERCASE turns a typed "b" into "B", so letters typed here reach the caller as capitals.
  t.controls = {
      row::Label("Inversion du", 8, 12, 46),
      row::Edit(IDC_INVERSION_PREMIER, 56, 10, 16, ES_UPPERCASE | ES_CENTER),
      row::Label("En", 80, 12, 14),
      row::Edit(IDC_INVERSION_SECOND, 96, 10, 16, ES_UPPERCASE | ES_CENTER),
      row::Ok("Valider", 8, 34, 70),
      row::Cancel("Annuler", 102, 34, 70),
  };
  return t;
}

// These stand at namespace scope so that the templates are known before any dialog is constructed;
// the constructors below pass nothing but the id.
const DialogTemplateRegistration kQualifKleReg(QualifKleTemplate());
const DialogTemplateRegistration kQualifSprintReg(QualifSprintTemplate());
const DialogTemplateRegistration kInversionReg(InversionTemplate());

}  // namespace

CQualifKle::CQualifKle(CWnd* parent) : CResizingDialog(IDD_QUALIF_KLE, parent) {
  m_sizeGripShown = false;
  // F2 runs the same OnOK as the Valider button, so both take the values through the same
  // exchange.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CQualifKle::OnOK));
}

// One function serves both directions: on opening, the default 8, 8 and 16 go into the fields, and
// on validation the fields go back into the members.
void CQualifKle::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_QUALIF_MANCHE1, m_manche1);
  DDX_Text(dx, IDC_QUALIF_MANCHE2, m_manche2);
  DDX_Text(dx, IDC_QUALIF_TOTAL, m_total);
  // DDX_Check works on an int of 0 or 1, which is why the flag is not a bool.
  DDX_Check(dx, IDC_QUALIF_SUITE, m_suite);
}

// allowFixing is just kept here, since the check box has no window before OnInitDialog.
QualifMancheSprint::QualifMancheSprint(CWnd* parent, bool allowFixing)
    : CResizingDialog(IDD_QUALIF_MANCHE_SPRINT, parent), m_allowFixing(allowFixing) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &QualifMancheSprint::OnOK));
}

void QualifMancheSprint::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_QUALIF_MANCHE1, m_manche1);
  DDX_Text(dx, IDC_QUALIF_MANCHE2, m_manche2);
  DDX_Text(dx, IDC_QUALIF_TOTAL, m_total);
  DDX_Check(dx, IDC_QUALIF_PRIORITE, m_priorite);
  DDX_Check(dx, IDC_QUALIF_FIXATION, m_fixation);
}

BOOL QualifMancheSprint::OnInitDialog() {
  // The base comes first: its exchange fills the controls from the members before one of them is
  // disabled.
  CResizingDialog::OnInitDialog();
  // Disabling the box does not clear it. The exchange still reads it, so m_fixation comes back as
  // the caller set it, 0 by default.
  if (!m_allowFixing)
    if (CWnd* fixing = GetDlgItem(IDC_QUALIF_FIXATION)) fixing->EnableWindow(FALSE);
  return TRUE;
}

CInversionCoureurRelais::CInversionCoureurRelais(CWnd* parent) : CDialog(IDD_INVERSION_RELAIS, parent) {}

BOOL CInversionCoureurRelais::OnInitDialog() {
  CDialog::OnInitDialog();
  // One letter each: the leg.
  for (int id : {static_cast<int>(IDC_INVERSION_PREMIER), static_cast<int>(IDC_INVERSION_SECOND)})
    SendDlgItemMessage(id, EM_LIMITTEXT, 1, 0);
  return TRUE;
}

void CInversionCoureurRelais::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_INVERSION_PREMIER, m_premier);
  // A length check has to follow the exchange of its own field directly, because a failure is
  // reported on the field exchanged last. It sets a maximum only: an empty field passes, and so do
  // two equal letters, which leaves those cases to the caller.
  DDV_MaxChars(dx, m_premier, 1);
  DDX_Text(dx, IDC_INVERSION_SECOND, m_second);
  DDV_MaxChars(dx, m_second, 1);
}
