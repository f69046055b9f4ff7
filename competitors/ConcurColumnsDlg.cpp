/*
 * Edits the display names of three free competitor fields in a grid with one row per field: the
 * row number, the locked field key and the editable name. Opening the dialog loads the event's
 * parameters and fills the grid from them. Validating copies each name into the base's parameters,
 * then has them inserted for the event. The parameters held in memory thus change before the
 * database has accepted them, so a refusal inside a transaction reads them again.
 */
#include "competitors/ConcurColumnsDlg.h"

#include <cstdlib>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/window/DialogRows.h"
#include "sql/SqlEngine.h"

IMPLEMENT_DYNCREATE(CGridCtrlConcurColumns, CGridCtrl)
IMPLEMENT_DYNAMIC(CConcurColumnsDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CConcurColumnsDlg, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

DialogTemplate ConcurColumnsTemplate() {
  DialogTemplate t;
  t.id = IDD_CONCUR_COLUMNS;
  t.caption = "Nom des Colonnes dans la gestion des Concurrents ...";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 240;
  t.cy = 110;
  t.controls = {
      {static_cast<int>(IDC_CONCUR_COLUMNS_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 6, 6, 228, 76},
      row::Ok("Valider (@F2@)", 6, 90, 80),
      row::Cancel("Sortie (@Esc@)", 154, 90, 80),
  };
  return t;
}
const DialogTemplateRegistration kConcurColumnsReg(ConcurColumnsTemplate());

// Each entry is the key shown in its row and, behind the prefix, the name of its parameter, as in
// "Concur_Groupe". The loop in OnInitDialog counts three of them, so a fourth entry needs that
// bound changed too.
const char* const kFields[] = {"Groupe", "Equipe", "Critere"};

}  // namespace

CConcurColumnsDlg::CConcurColumnsDlg(CWnd* parent, CBase* base)
    : CResizingDialog(IDD_CONCUR_COLUMNS, parent), m_base(base) {
  m_anchors.Add(MakeAnchor(IDC_CONCUR_COLUMNS_GRID, 0xC3));
  m_anchors.Add(MakeAnchor(IDOK, 0x09));
  m_anchors.Add(MakeAnchor(IDCANCEL, 0x0C));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CConcurColumnsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_CONCUR_COLUMNS_GRID, m_grid);
}

void CConcurColumnsDlg::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  Invalidate();
}

BOOL CConcurColumnsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 187), FALSE);
  m_btnValider.SetIcon(181, 16, 16);
  m_btnSortie.SetIcon(179, 16, 16);

  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;
  m_grid.SetFixedRowCount(1);
  m_grid.InsertColumn("");
  m_grid.SetFixedColumnCount(1);
  m_grid.InsertColumn("Référence"_w, format);
  m_grid.InsertColumn("Nom", format);
  m_grid.SetEditable(true);
  m_grid.EnableSelection(false);
  m_grid.EnableDragAndDrop(false);
  m_grid.m_bAllowRowMove = false;
  m_grid.m_bAllowColumnMove = false;

  // The loading comes before the loop, which asks for the parameters one by one. With no base,
  // each name cell shows the field key itself.
  if (m_base) m_base->LoadTableEpreuve("Evenement_Parametre", m_base->GetCodeEvenement(), -1);
  for (int i = 0; i < 3; ++i) {
    const int r = m_grid.InsertRow(FormatInt("%d", i + 1));
    m_grid.SetItemText(r, kReference, kFields[i]);
    m_grid.SetItemBkColour(r, kReference, 0xE6E6E6);
    const CString key = CString("Concur_") + kFields[i];
    m_grid.SetItemText(r, kNom, m_base ? m_base->GetParametre(key, kFields[i]) : CString(kFields[i]));
  }
  // Row 0 is the header, so the rows start at 1. The flag is or-ed in to keep the cell's other
  // state bits. The key must stay locked because OnOK builds the parameter's name from the text of
  // this cell.
  for (int r = 1; r < m_grid.GetRowCount(); ++r)
    m_grid.SetItemState(r, kReference, m_grid.GetItemState(r, kReference) | GVIS_READONLY);
  m_grid.AutoSize();
  return TRUE;
}

void CConcurColumnsDlg::OnOK() {
  if (!m_base) return CResizingDialog::OnOK();
  for (int r = 1; r < m_grid.GetRowCount(); ++r)
    m_base->SetParametre("Concur_" + m_grid.GetItemText(r, kReference), m_grid.GetItemText(r, kNom));
  // The event's parameters go in one transaction: a refusal keeps the
  // dialog open with what was typed.
  CSqlEngine* engine = m_base->GetEngine();
  // When no transaction opens, the insert runs by itself and its own answer decides the outcome.
  const bool begun = engine && engine->Begin();
  bool saved = m_base->InsertParametresEvenement(m_base->GetCodeEvenement());
  // The comma expression rolls back and then yields false, so a refused insert and a refused
  // commit both end as not saved.
  if (begun) saved = saved ? engine->Commit() : (engine->Rollback(), false);
  if (!saved) {
    // The rollback does not touch the names that SetParametre put in memory, so they are read
    // again. The grid keeps the typed text, and another validation sets them afresh.
    if (begun) m_base->LoadTableEpreuve("Evenement_Parametre", m_base->GetCodeEvenement(), -1);
    ShowMessageBox("Enregistrement des noms de colonnes impossible : rien n'a été écrit ! "_w, "Erreur");
    return;
  }
  CResizingDialog::OnOK();
}
