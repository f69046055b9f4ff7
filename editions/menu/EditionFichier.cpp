/*
 * Asks for an output file, its kind and a delimiter, and hands the answers to an edition request.
 * The layout is registered under the dialog's id when the program loads, and the constructor
 * refers to it by that id. While the dialog is open its handlers only enable controls or fill in
 * the file name; the members are read from the controls on OK, where the separator text is also
 * worked out. CopyTo is therefore meant to follow a DoModal that returned IDOK.
 */
#include "editions/menu/EditionFichier.h"

#include "platform/cp1252.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CEditionFichier, CResizingDialog)

namespace {


DialogTemplate EditionFichierTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_FICHIER;
  t.caption = "Edition Fichier";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 230;
  t.cy = 150;
  t.controls = {
      row::Label("Nom du fichier de Sortie", 8, 8, 150),
      row::Edit(IDC_FICHIER_NOM, 8, 20, 150),
      row::Button(IDC_FICHIER_CHOIX, "Fichier (@F4@)", 164, 19, 58),
      row::Group("Type Fichier", 8, 38, 214, 26),
      row::FirstRadio(IDC_FICHIER_ASCII, "Fichier ASCII", 16, 50, 90),
      row::Radio(IDC_FICHIER_VPE, "Fichier Electronique VPE", 112, 50, 104),
      row::Group("Paramètres ASCII"_w, 8, 68, 214, 58),
      row::FirstRadio(IDC_FICHIER_TABULATION, "Délimiteur Tabulation"_w, 16, 80, 100),
      row::Radio(IDC_FICHIER_ESPACE, "Délimiteur Espace"_w, 120, 80, 96),
      row::Radio(IDC_FICHIER_POINT_VIRGULE, "Délimiteur Point Virgule"_w, 16, 94, 100),
      row::Radio(IDC_FICHIER_AUTRE_DELIMITEUR, "Autre Délimiteur"_w, 16, 108, 80),
      row::Edit(IDC_FICHIER_AUTRE, 100, 106, 40),
      row::Ok("Valider (@F2@)", 8, 132, 70),
      row::Cancel("Annuler (@Esc@)", 152, 132, 70),
  };
  return t;
}
const DialogTemplateRegistration kEditionFichierReg(EditionFichierTemplate());

// The four delimiter buttons, enabled and disabled together when the file kind changes.
constexpr int kDelimiterButtons[] = {IDC_FICHIER_TABULATION, IDC_FICHIER_ESPACE, IDC_FICHIER_POINT_VIRGULE,
                                     IDC_FICHIER_AUTRE_DELIMITEUR};

}  // namespace

BEGIN_MESSAGE_MAP(CEditionFichier, CResizingDialog)
  ON_BN_CLICKED(IDC_FICHIER_TABULATION, &CEditionFichier::OnFixedDelimiter)
  ON_BN_CLICKED(IDC_FICHIER_ESPACE, &CEditionFichier::OnFixedDelimiter)
  ON_BN_CLICKED(IDC_FICHIER_POINT_VIRGULE, &CEditionFichier::OnFixedDelimiter)
  ON_BN_CLICKED(IDC_FICHIER_AUTRE_DELIMITEUR, &CEditionFichier::OnOtherDelimiter)
  ON_BN_CLICKED(IDC_FICHIER_ASCII, &CEditionFichier::OnAscii)
  ON_BN_CLICKED(IDC_FICHIER_VPE, &CEditionFichier::OnPreviewOnly)
  ON_BN_CLICKED(IDC_FICHIER_CHOIX, &CEditionFichier::OnChooseFile)
END_MESSAGE_MAP()

CEditionFichier::CEditionFichier(CWnd* parent) : CResizingDialog(IDD_EDITION_FICHIER, parent) {
  m_sizeGripShown = false;
  // F2 and F4 do the work of the buttons whose captions show them; F4 calls the same handler as
  // the click.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F4, 0, 0, 0, &CEditionFichier::OnChooseFile));
}

void CEditionFichier::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_FICHIER_CHOIX, m_btnFichier);
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_FICHIER_NOM, m_fileName);
  // A radio group is exchanged as the zero-based position of the checked button, counted from the
  // id given here. The order of the buttons in the template therefore fixes the numbers that OnOK
  // switches on: tab 0, blank 1, semicolon 2, other 3.
  DDX_Radio(dx, IDC_FICHIER_TABULATION, m_delimiter);
  DDX_Radio(dx, IDC_FICHIER_ASCII, m_fileKind);
  DDX_Text(dx, IDC_FICHIER_AUTRE, m_other);
}

BOOL CEditionFichier::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The free text field starts disabled, in step with the default delimiter 0, the tab.
  if (CWnd* other = GetDlgItem(IDC_FICHIER_AUTRE)) other->EnableWindow(FALSE);
  return TRUE;
}

void CEditionFichier::OnFixedDelimiter() {
  if (CWnd* other = GetDlgItem(IDC_FICHIER_AUTRE)) other->EnableWindow(FALSE);
}

void CEditionFichier::OnOtherDelimiter() {
  if (CWnd* other = GetDlgItem(IDC_FICHIER_AUTRE)) other->EnableWindow(TRUE);
}

void CEditionFichier::OnAscii() {
  for (int id : kDelimiterButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
}

void CEditionFichier::OnPreviewOnly() {
  // The choice stays; only the buttons are disabled.
  for (int id : kDelimiterButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
}

// The path goes into the edit control, not into m_fileName, which receives it when OnOK reads the
// controls. Cancelling the file dialog leaves the name as it was.
void CEditionFichier::OnChooseFile() {
  CFileDialog dialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY, "Tous les Fichiers (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Selection du Fichier ASCII d'Edition";
  if (dialog.DoModal() != IDOK) return;
  SetDlgItemText(IDC_FICHIER_NOM, dialog.GetPathName());
}

// If the controls cannot be read the dialog stays open. Otherwise the position becomes text: 2
// gives ";", and 3 takes whatever was typed in the free field, even nothing.
void CEditionFichier::OnOK() {
  if (!UpdateData(TRUE)) return;
  switch (m_delimiter) {
    case 0: m_separator = "\t"; break;
    case 1: m_separator = " "; break;
    case 2: m_separator = ";"; break;
    default: m_separator = m_other; break;
  }
  EndDialog(IDOK);
}

void CEditionFichier::CopyTo(EditionRequest& request) const {
  request.asciiFile = m_fileName;
  // The kind doubles as an off switch: 0, text file, leaves asciiOff at 0, and 1, preview only,
  // sets it.
  request.asciiOff = m_fileKind;
  request.asciiSeparator = m_separator;
}
