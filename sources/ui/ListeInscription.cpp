/*
 * Offers the ranking lists that suit one event and carries the chosen code back to the caller and
 * into the event. The constructor reads the event's codes from the base, and OnInitDialog turns
 * them into a list type, fills the base's own Liste table by query and shows it in the grid. OK,
 * F2 and a double click in the grid all end in OnValider, which updates the database before the
 * cached event record and closes the dialog only when both steps are through.
 */
#include "sources/ui/ListeInscription.h"

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "platform/window/Dialog.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"

IMPLEMENT_DYNAMIC(CListeInscription, CResizingDialog)

BEGIN_MESSAGE_MAP(CListeInscription, CResizingDialog)
  ON_BN_CLICKED(IDC_LISTE_INSCRIPTION_IMPORT, &CListeInscription::OnImportation)
END_MESSAGE_MAP()

namespace {

DialogTemplate ListeInscriptionTemplate() {
  DialogTemplate t;
  t.id = IDD_LISTE_INSCRIPTION;
  t.caption = "Choix Liste";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 260;
  t.cy = 220;
  t.controls = {
      {static_cast<int>(IDC_LISTE_INSCRIPTION_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 4, 252, 186},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 198, 70, 16},
      {static_cast<int>(IDC_LISTE_INSCRIPTION_IMPORT), "Button", "Importation Internet (@F3@)", WS_TABSTOP, 80, 198,
       100, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 186, 198, 70, 16},
  };
  return t;
}
// Registered during static initialisation, so the template is in place before a constructor passes
// its id to the base class.
const DialogTemplateRegistration kListeInscriptionReg(ListeInscriptionTemplate());

// Yields an empty string for a null base or an absent table, which lets the constructor run
// without either.
CString RecordTextOf(CBase* base, const char* table, const char* column) {
  CSqlTable* t = base ? base->GetTable(table) : nullptr;
  return t ? FieldText(t->GetRecord(), column) : CString();
}

}  // namespace

CListeInscription::CListeInscription(CWnd* parent, CBase* base, const char* codeListe)
    : CResizingDialog(IDD_LISTE_INSCRIPTION, parent), m_base(base), m_codeListe(codeListe ? codeListe : "") {
  m_activite = RecordTextOf(base, "Evenement", "Code_activite");
  // An event coded KLE looks for its lists as ALP, and below an entity KLE counts as VSN. Only the
  // members change; the event record keeps its own codes.
  if (m_activite == "KLE") m_activite = "ALP";
  m_entite = RecordTextOf(base, "Evenement", "Code_entite");
  if (m_entite == "KLE") m_entite = "VSN";
  m_discipline = base ? base->GetCodeDiscipline() : CString();
  m_grille = base ? base->GetCodeGrilleCategorie() : CString();
  m_anchors.Add(MakeAnchor(IDC_LISTE_INSCRIPTION_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_LISTE_INSCRIPTION_IMPORT, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CListeInscription::OnValider));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CListeInscription::OnImportation));
}

CListeInscription::~CListeInscription() {
  // The window goes while m_grid is still whole, ahead of the member and base destructors.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CListeInscription::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDC_LISTE_INSCRIPTION_IMPORT, m_btnImportation);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // The exchange can run more than once, so the grid takes over the placeholder's window only
  // while it has none.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_LISTE_INSCRIPTION_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

BOOL CListeInscription::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CSqlTable* listes = m_base ? m_base->GetTable("Liste") : nullptr;
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  // The dialog still opens here, but with no table on the grid there is nothing for OnValider to
  // accept.
  if (!listes || !engine) return TRUE;
  const CString type = GetTypeClassement(m_entite, m_activite, m_grille);
  engine->SelectInto(listes, "Select * From Liste Where Type_classement = '" + SqlEscapeQuotes(type) +
                                 "' Order By Validfrom, Code_liste", true, -1);
  const int code = listes->FindColumn("Code_liste");
  const int commentaire = listes->FindColumn("Commentaire");
  if (listes->FindColumn("Type_classement") >= 0) listes->SetLabel("Type_classement", "Type");
  if (code < 0 || commentaire < 0) return TRUE;
  listes->SetLabel("Code_liste", "Liste");
  listes->SetLabel("Commentaire", "Libellé"_w);
  listes->GetColumn(code)->SetWidth(5);
  listes->GetColumn(commentaire)->SetWidth(30);
  // Column indexes of the table, in display order: the grid shows the code, then the label, and
  // leaves the other columns of the query out.
  CUIntArray columns;
  columns.Add(static_cast<UINT>(code));
  columns.Add(static_cast<UINT>(commentaire));
  m_grid.SetSelectionMode(GridTableSingleRow, FALSE);
  m_grid.SetTable(listes, TRUE, FALSE, &columns);
  // Marks the list the caller passed in. The selection is set directly on the member, so scrolling
  // to the row and repainting it must follow here; a code that matches no row leaves the selection
  // as it was.
  for (int r = 0; r < listes->GetNbRows(); ++r)
    if (listes->GetStringAt(code, r) == m_codeListe) {
      m_grid.m_selectedRow = r;
      m_grid.EnsureVisible(r, 0);
      m_grid.DrawRow(r);
      break;
    }
  return TRUE;
}

BOOL CListeInscription::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_LISTE_INSCRIPTION_GRILLE && HIWORD(wParam) == GRIDTABLE_ACTIVATE) {
    // The grid's double click toggles the row it chose off again: the row
    // under the pointer is the one chosen.
    POINT p;
    int column = -1, row = -1;
    CRect cell;
    // The pointer is consulted only when no row is selected. The bounds test drops a hit outside
    // the data rows, and OnValider then returns without closing.
    if (m_grid.m_selectedRow < 0 && ::GetCursorPos(&p) && ::ScreenToClient(m_grid.m_hWnd, &p) &&
        m_grid.CellFromPoint(&column, &row, &cell, p.x, p.y) && m_grid.GetTable() && row >= 0 &&
        row < m_grid.GetTable()->GetNbRows())
      m_grid.m_selectedRow = row;
    OnValider();
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CListeInscription::OnValider() {
  CSqlTable* listes = m_grid.GetTable();
  const int row = m_grid.m_selectedRow;
  // Without a valid row the dialog simply stays open. Past this test m_base needs no check, since
  // OnInitDialog gives the grid a table only after finding it through m_base.
  if (!listes || row < 0 || row >= listes->GetNbRows()) return;
  const CString code = listes->GetString("Code_liste", row);
  if (!code.IsEmpty()) {
    CSqlTable* evenement = m_base->GetTable("Evenement");
    const CString event = evenement ? FieldText(evenement->GetRecord(), "Code") : CString();
    // A new event is written by its own dialog; an existing one at once, and
    // the cached event follows only what the database took.
    if (!event.IsEmpty()) {
      CSqlEngine* engine = m_base->GetEngine();
      // Both codes enter the statement unquoted, so each must be a whole number. On refusal or a
      // failed update the dialog stays open, with the cached event and m_codeListe unchanged.
      if (!IsWholeNumber(code) || !IsWholeNumber(event) || !engine ||
          !engine->Execute("Update Evenement Set Code_liste = " + code + " Where Code = " + event)) {
        ShowMessageBox("Mise à jour de la liste de l'épreuve impossible !"_w, "Erreur", MB_ICONERROR);
        return;
      }
    }
    if (evenement) SetFieldText(evenement->GetRecord(), "Code_liste", code);
  }
  m_codeListe = code;
  EndDialog(IDOK);
}

void CListeInscription::OnImportation() {
  if (CWinApp* app = AfxGetApp()) app->ShowListDownload();
}
