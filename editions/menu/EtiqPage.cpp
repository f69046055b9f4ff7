/*
 * Asks for two counts in a small modal dialog and hands them back through references. The template
 * is registered under its dialog id, which the constructor passes to the base class along with the
 * starting counts. DoDataExchange then moves the counts between the edit fields and the members
 * that AskLabelSheetSize reads.
 */
#include "editions/menu/EtiqPage.h"

#include "platform/Profile.h"
#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CEtiqPage, CResizingDialog)

namespace {

DialogTemplate EtiqPageTemplate() {
  DialogTemplate t;
  t.id = IDD_ETIQ_PAGE;
  t.caption = "Configuration des Etiquettes";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 136;
  t.cy = 65;
  t.controls = {
      row::Label("Nombre de Lignes", 8, 10, 80),
      row::Edit(IDC_ETIQ_LIGNES, 90, 8, 38, ES_NUMBER | ES_RIGHT),
      row::Label("Nombre de Colonnes", 8, 28, 80),
      row::Edit(IDC_ETIQ_COLONNES, 90, 26, 38, ES_NUMBER | ES_RIGHT),
      row::Ok("Valider (@F2@)", 6, 46, 60),
      row::Cancel("Annuler (@Esc@)", 70, 46, 60),
  };
  return t;
}
const DialogTemplateRegistration kEtiqPageReg(EtiqPageTemplate());

}  // namespace

CEtiqPage::CEtiqPage(CWnd* parent, int rows, int columns)
    : CResizingDialog(IDD_ETIQ_PAGE, parent), m_lignes(rows), m_colonnes(columns) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CEtiqPage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // The label documents divide the page by both counts: none is refused.
  DDX_Text(dx, IDC_ETIQ_LIGNES, m_lignes);
  // The check reads the member, so it must follow the transfer that fills it: 0 and 1000 are
  // rejected, 1 and 999 pass.
  DDV_MinMaxInt(dx, m_lignes, 1, 999);
  DDX_Text(dx, IDC_ETIQ_COLONNES, m_colonnes);
  DDV_MinMaxInt(dx, m_colonnes, 1, 999);
}

bool AskLabelSheetSize(CWnd* parent, int& rows, int& columns) {
  CEtiqPage dialog(parent, GetProfileInt("Etiquette_Pistara", "ligne", 10),
                   GetProfileInt("Etiquette_Pistara", "colonne", 3));
  // Leaving here keeps the caller's counts and the stored profile values as they were.
  if (dialog.DoModal() != IDOK) return false;
  rows = dialog.m_lignes;
  columns = dialog.m_colonnes;
  WriteProfileInt("Etiquette_Pistara", "ligne", rows);
  WriteProfileInt("Etiquette_Pistara", "colonne", columns);
  return true;
}
