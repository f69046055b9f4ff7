/*
 * Fills and shows a one-row choice list. The name of the caller's table decides the work in
 * OnInitDialog: Coureur is first queried with the prefixes, a VirtualTableCoureur is shown with
 * the rows it has, and for another table, or none, the grid is given nothing to show. The table
 * stays the caller's and must outlive the dialog, since the chosen row is an index into it.
 */
#include "sources/GridAdherent.h"

#include "sources/VirtualTableCoureur.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CGridAdherent, CResizingDialog)

namespace {

// The order here is the order on screen; a column the table lacks is skipped.
const char* const kColumns[] = {"Code_coureur", "Nom",         "Prenom",    "Sexe",
                                "Naissance",    "Code_comite", "Code_club", "Date_validite"};

DialogTemplate GridAdherentTemplate() {
  DialogTemplate t;
  t.id = IDD_GRID_ADHERENT;
  t.caption = "Recherche des licenciés"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 400;
  t.cy = 220;
  t.controls = {
      {static_cast<int>(IDC_GRID_ADHERENT_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 4, 392, 190},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 200, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 306, 200, 90, 16},
  };
  return t;
}
const DialogTemplateRegistration kGridAdherentReg(GridAdherentTemplate());

}  // namespace

CGridAdherent::CGridAdherent(CWnd* parent, CSqlTable* table, const char* codePrefix, const char* namePrefix)
    : CResizingDialog(IDD_GRID_ADHERENT, parent),
      m_table(table),
      m_strCodePrefix(codePrefix ? codePrefix : ""),
      m_strNamePrefix(namePrefix ? namePrefix : "") {
  m_anchors.Add(MakeAnchor(IDC_GRID_ADHERENT_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // F2 goes through this class's OnOK, so it meets the same selection check as the button.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CGridAdherent::OnOK));
}

CGridAdherent::~CGridAdherent() {
  // m_grid is destroyed before the base destructor runs, so its window is closed here while the
  // object still exists.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CGridAdherent::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  // The exchange can run more than once; the handle test attaches the grid on the first pass only.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_GRID_ADHERENT_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

BOOL CGridAdherent::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  const CString name = m_table ? m_table->GetName() : CString();
  const bool coureur = name == "Coureur", source = name == "VirtualTableCoureur";
  if (coureur) {
    CString sql = "Select * From Coureur Where " + SqlBeginsWith("Nom", m_strNamePrefix);
    // An empty code prefix adds no condition, so the name alone then selects.
    if (!m_strCodePrefix.IsEmpty()) sql += " And " + SqlBeginsWith("Code_coureur", m_strCodePrefix);
    sql += " Order By Nom, Prenom";
    // Without a current engine the table keeps the rows it came with.
    if (CSqlEngine* engine = theSqlDriver.GetCurrentEngine()) engine->SelectInto(m_table, sql, true, -1, 10);
  }
  if (coureur || source) {
    CUIntArray columns;
    for (const char* column : kColumns) {
      const int c = m_table->FindColumn(column);
      if (c >= 0) columns.Add(static_cast<UINT>(c));
    }
    // A loaded person source shows its list points as a ninth column.
    if (const auto* persons = dynamic_cast<const CVirtualTableCoureur*>(m_table))
      if (!persons->GetPointColumn().IsEmpty()) {
        const int c = m_table->FindColumn(persons->GetPointColumn());
        if (c >= 0) columns.Add(static_cast<UINT>(c));
      }
    m_grid.SetTable(m_table, TRUE, FALSE, &columns);
  }
  m_grid.SetSelectionMode(GridTableSingleRow, TRUE);
  return TRUE;
}

void CGridAdherent::OnOK() {
  if (GetSelectedRow() < 0) {
    ShowMessageBox("Aucune ligne sélectionnée !!!"_w, "Information Recherche Licenciés"_w);
    // Returning without the base call keeps the dialog open.
    return;
  }
  CResizingDialog::OnOK();
}
