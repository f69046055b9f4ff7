/*
 * Asks for a title and closes with IDOK only when one was typed. The template is registered under
 * IDD_FILTRAGE_TITRE, the ID that the constructor passes to the base dialog. DoDataExchange
 * carries the text into m_strTitre, where the caller finds it after DoModal.
 */
#include "sources/FiltrageTitle.h"

#include "platform/UserInterface.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CFiltrageTitle, CResizingDialog)

namespace {

DialogTemplate FiltrageTitleTemplate() {
  DialogTemplate t;
  t.id = IDD_FILTRAGE_TITRE;
  t.caption = "Nouveau Filtre des Concurrents";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 260;
  t.cy = 52;
  t.controls = {
      {-1, "Static", "Titre", 0, 6, 9, 30, 10},
      {static_cast<int>(IDC_FILTRAGE_TITRE_TEXTE), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 38, 7, 216, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 6, 30, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 164, 30, 90, 16},
  };
  return t;
}
const DialogTemplateRegistration kFiltrageTitleReg(FiltrageTitleTemplate());

}  // namespace

CFiltrageTitle::CFiltrageTitle(CWnd* parent) : CResizingDialog(IDD_FILTRAGE_TITRE, parent) {
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CFiltrageTitle::OnOK));
  m_anchors.Add(MakeAnchor(IDC_FILTRAGE_TITRE_TEXTE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
}

BOOL CFiltrageTitle::OnInitDialog() {
  // Attaches the two buttons through the data exchange, so the icons can be set only after it.
  CResizingDialog::OnInitDialog();
  m_btnValider.SetIcon(181);
  m_btnAnnuler.SetIcon(179);
  return TRUE;
}

void CFiltrageTitle::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_FILTRAGE_TITRE_TEXTE, m_strTitre);
}

void CFiltrageTitle::OnOK() {
  UpdateData(TRUE);
  if (m_strTitre.IsEmpty()) {
    ShowMessageBox("Titre Vide !", "Erreur");
    // Returns without the base OnOK, so the dialog stays open for another try.
    return;
  }
  CResizingDialog::OnOK();
}
