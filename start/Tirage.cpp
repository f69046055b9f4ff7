/*
 * Registers the templates of two dialogs during static initialisation and implements their
 * classes. Each constructor names its template by id and binds F2 to the validation, and
 * DoDataExchange carries the values between controls and members both ways. The count prompt also
 * refuses an empty entry before it closes. The draw itself is left to the caller, who reads the
 * members once the dialog has ended.
 */
#include "start/Tirage.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"

IMPLEMENT_DYNAMIC(CTirage, CResizingDialog)
IMPLEMENT_DYNAMIC(CTirageXPointDlg, CResizingDialog)

namespace {

DialogTemplate TirageTemplate() {
  DialogTemplate t;
  t.id = IDD_TIRAGE;
  t.caption = "Tirage des Dossards";
  t.cx = 220;
  t.cy = 104;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
  // The order of the radio buttons gives the mode. WS_GROUP on the first opens their group and
  // WS_GROUP on the bib label closes it, so a button added between them shifts the numbers.
  t.controls = {
      {static_cast<int>(IDC_TIRAGE_ALEA), "Button", "Globale à la mêlée"_w, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
       10, 8, 200, 10},
      {static_cast<int>(IDC_TIRAGE_POINT), "Button", "Par Ordre de Point", BS_AUTORADIOBUTTON, 10, 22, 200, 10},
      {static_cast<int>(IDC_TIRAGE_ORDRE), "Button", "En respectant l'ordre actuel de la Liste", BS_AUTORADIOBUTTON,
       10, 36, 200, 10},
      {-1, "Static", "Numéro Premier Dossard"_w, WS_GROUP, 10, 58, 100, 10},
      {static_cast<int>(IDC_TIRAGE_PREMIER), "Edit", "", edit, 114, 56, 50, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 80, 80, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 130, 80, 80, 16},
  };
  return t;
}
const DialogTemplateRegistration kTirageReg(TirageTemplate());

DialogTemplate XPointTemplate() {
  DialogTemplate t;
  t.id = IDD_TIRAGE_XPOINT;
  t.caption = "Prise des N meilleurs Points ";
  t.cx = 180;
  t.cy = 50;
  t.controls = {
      {-1, "Static", "Valeur de N ", 0, 10, 10, 60, 10},
      {static_cast<int>(IDC_TIRAGE_XPOINT_N), "Edit", "",
       WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_RIGHT, 80, 8, 40, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 28, 76, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 94, 28, 76, 16},
  };
  return t;
}
const DialogTemplateRegistration kXPointReg(XPointTemplate());

}  // namespace

CTirage::CTirage(int firstBib, CWnd* parent) : CResizingDialog(IDD_TIRAGE, parent), m_first(firstBib) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CTirage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // Takes the first button of the group and exchanges the index of the checked one: the third
  // checked gives 2.
  DDX_Radio(dx, IDC_TIRAGE_ALEA, m_mode);
  DDX_Text(dx, IDC_TIRAGE_PREMIER, m_first);
}

CTirageXPointDlg::CTirageXPointDlg(CWnd* parent) : CResizingDialog(IDD_TIRAGE_XPOINT, parent) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CTirageXPointDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // N stays a text, so an emptied field arrives in OnOK as an empty string and not as a number.
  DDX_Text(dx, IDC_TIRAGE_XPOINT_N, m_strN);
}

void CTirageXPointDlg::OnOK() {
  // Brings the field into m_strN first; without it the test below would see the old text, "15" at
  // the start.
  if (!UpdateData(TRUE)) return;
  CString n(m_strN);
  // Only the copy is trimmed: m_strN keeps what was typed.
  n.Trim();
  if (n.IsEmpty()) {
    ShowMessageBox("Valeur Vide !", "Erreur", MB_OK);
    return;
  }
  // The values are exchanged already, so the dialog is ended directly without the base's OnOK.
  EndDialog(IDOK);
}
