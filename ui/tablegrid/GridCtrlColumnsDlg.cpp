/*
 * Lets the user choose which table columns a grid shows, in what order and how wide, by editing
 * two lists built from the grid's present state. A list row holds its position in column 0, the
 * column's name in column 1, and its label in column 2, whose item data is the width in pixels.
 * Buttons and function keys move rows between the lists or swap them. The grid itself stays
 * untouched until OnOK looks the names up in the table's record and rebinds the grid.
 * ShowColumnsDialog runs the dialog modally and tells the owner about the change.
 */
#include "ui/tablegrid/GridCtrlColumnsDlg.h"

#include <cstdlib>
#include <vector>

#include "sql/SqlField.h"

IMPLEMENT_DYNAMIC(CGridCtrlColumnsDlg, CResizingDialog)

BEGIN_MESSAGE_MAP(CGridCtrlColumnsDlg, CResizingDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// These coordinates, in dialog units, give the layout at creation. OnSize places the same controls
// again in pixels, so a control added here needs its place there too.
DialogTemplate ColumnsTemplate() {
  DialogTemplate t;
  t.id = IDD_GRIDCTRLCOLUMNS;
  t.caption = "Colonnes";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 404;
  t.cy = 180;
  t.controls = {
      {static_cast<int>(IDC_COLUMNS_AVAILABLE), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 4, 126, 170},
      {static_cast<int>(IDC_COLUMNS_ADD), "Button", "@F5@ Ajouter >>", WS_TABSTOP, 134, 4, 68, 16},
      {static_cast<int>(IDC_COLUMNS_REMOVE), "Button", "<< Supprimer @F6@", WS_TABSTOP, 134, 24, 68, 16},
      {static_cast<int>(IDC_COLUMNS_ACTIVE), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 206, 4, 126, 150},
      {static_cast<int>(IDC_COLUMNS_UP), "Button", "Monter @F7@", WS_TABSTOP, 206, 160, 61, 16},
      {static_cast<int>(IDC_COLUMNS_DOWN), "Button", "Descendre @F8@", WS_TABSTOP, 271, 160, 61, 16},
      {IDOK, "Button", "Valider @F2@", WS_TABSTOP, 337, 4, 61, 16},
      {IDCANCEL, "Button", "Annuler @Esc@", WS_TABSTOP, 337, 24, 61, 16},
      {static_cast<int>(IDC_COLUMNS_WIDTH_LABEL), "Static", "Largeur en Pixel", SS_LEFT, 337, 60, 61, 10},
      {static_cast<int>(IDC_COLUMNS_WIDTH), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 337, 72, 61, 12},
  };
  return t;
}
const DialogTemplateRegistration kColumnsReg(ColumnsTemplate());

// A negative field width means that the value's size is used: width -1 with a value of size 20
// gives 20. A field without a value returns its own width, even a negative one, and OnOK later
// takes a negative width as unknown.
int FieldDisplayWidth(const CSqlField* field) {
  if (!field) return 0;
  if (field->GetWidth() >= 0 || !field->GetValue()) return field->GetWidth();
  return field->GetValue()->GetSize();
}

}  // namespace

CGridCtrlColumnsDlg::CGridCtrlColumnsDlg(CWnd* owner, CGridCtrlTable* grid)
    : CResizingDialog(IDD_GRIDCTRLCOLUMNS, owner), m_pGrid(grid) {
  // F5 to F8 run the same handlers that OnCommand calls for the buttons, so a key and a click
  // behave alike.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CGridCtrlColumnsDlg::OnAddColumns));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CGridCtrlColumnsDlg::OnRemoveColumns));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CGridCtrlColumnsDlg::OnMoveUp));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CGridCtrlColumnsDlg::OnMoveDown));
}

void CGridCtrlColumnsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_COLUMNS_UP, m_btnUp);
  DDX_Control(dx, IDC_COLUMNS_REMOVE, m_btnRemove);
  DDX_Control(dx, IDC_COLUMNS_DOWN, m_btnDown);
  DDX_Control(dx, IDC_COLUMNS_ADD, m_btnAdd);
  DDX_Control(dx, IDOK, m_btnOk);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDC_COLUMNS_AVAILABLE, m_gridAvailable);
  DDX_Control(dx, IDC_COLUMNS_ACTIVE, m_gridActive);
}

void CGridCtrlColumnsDlg::SetUpList(CGridCtrl& list, const char* title) {
  // The list must hold its own texts and item data: AppendRow writes them and OnOK reads the
  // result back from them.
  list.SetVirtualMode(false);
  list.SetEditable(false);
  list.SetHeaderSort(false);
  list.EnableDragAndDrop(false);
  list.m_bAllowRowMove = false;
  list.m_bAllowColumnMove = false;
  list.EnableSelection(true);
  list.SetTrackFocusCell(true);
  list.SetGridBkColor(list.GetDefaultCell(false, false)->GetBackClr());
  // The header is row 0, so data rows start at 1 and a row's number is also its displayed
  // position. The loops over the lists rely on this.
  list.SetRowCount(1);
  list.SetColumnCount(3);
  list.SetFixedRowCount(1);
  list.SetFixedColumnCount(1);
  list.SetItemText(0, 1, "Ref");
  list.SetItemText(0, 2, title);
}

// A width of -1 stands for unknown and is stored as it is. MoveSelected reads name, label and
// width back from these same cells, so the three must stay in step with the columns used here.
void CGridCtrlColumnsDlg::AppendRow(CGridCtrl& list, const CString& name, const CString& label, LPARAM width) {
  const int row = list.InsertRow("");
  CString position;
  position.Format("%-d", row);
  list.SetItemText(row, 0, position);
  list.SetItemFormat(row, 0, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  list.SetItemText(row, 1, name);
  list.SetItemText(row, 2, label);
  list.SetItemData(row, 2, width);
}

void CGridCtrlColumnsDlg::SizeListColumns(CGridCtrl& list) {
  list.SetColumnWidth(0, 2 * m_nEmptyExtent);
  // The name column gets no width: it is the key that OnOK searches by, while the user reads the
  // label beside it.
  list.SetColumnWidth(1, 0);
  list.ExpandColumnsToFit();
}

BOOL CGridCtrlColumnsDlg::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches the two grids; the
  // lists cannot be set up before that.
  CResizingDialog::OnInitDialog();
  SetUpList(m_gridActive, "Colonnes Actives ...");
  CSqlTable* table = m_pGrid ? m_pGrid->GetTable() : nullptr;
  const int G = m_pGrid ? m_pGrid->GetFixedColumnCount() : 0;
  const int shown = m_pGrid ? m_pGrid->GetColumns().GetSize() : 0;
  for (int i = 1; i <= shown; ++i) {
    // Skips the grid's fixed columns: with G = 2 and three shown columns, i = 1, 2, 3 gives grid
    // columns 2, 3, 4.
    const int col = G - 1 + i;
    AppendRow(m_gridActive, m_pGrid->GetColumnName(col), m_pGrid->GetColumnLabel(col),
              col < m_pGrid->GetColumnCount() ? m_pGrid->GetColumnWidth(col) : -1);
  }
  // Measured before the first SizeListColumns and before the available list is filled, since both
  // multiply by it.
  if (CGridCellBase* corner = m_gridActive.GetCell(0, 0)) m_nEmptyExtent = corner->GetTextExtent("").cx;
  SizeListColumns(m_gridActive);
  SetUpList(m_gridAvailable, "Colonnes Disponibles ...");
  // The test on table also covers a null m_pGrid, because table is then null; the body can use
  // m_pGrid freely.
  for (int c = 0; table && c < table->GetNbColumns(); ++c) {
    bool isShown = false;
    // Compares table column numbers, not names, so a column is offered on the left exactly when
    // the grid does not show it.
    for (unsigned s : m_pGrid->GetColumns()) isShown = isShown || static_cast<int>(s) == c;
    if (isShown) continue;
    AppendRow(m_gridAvailable, table->GetColumnNameAt(c), table->GetLabelAt(c),
              m_nEmptyExtent * FieldDisplayWidth(table->GetColumn(c)));
  }
  SizeListColumns(m_gridAvailable);
  UpdateWidthEdit();
  return TRUE;
}

bool CGridCtrlColumnsDlg::HasSelection(const CGridCtrl& list) {
  for (int r = list.GetFixedRowCount(); r < list.GetRowCount(); ++r)
    for (int c = 0; c < list.GetColumnCount(); ++c)
      if (list.IsCellSelected(r, c)) return true;
  return false;
}

// Deleting or swapping rows leaves old positions in column 0: removing row 2 of 3 leaves "1" and
// "3", which become "1" and "2".
void CGridCtrlColumnsDlg::Renumber(CGridCtrl& list) {
  for (int r = 1; r < list.GetRowCount(); ++r) {
    CString position;
    position.Format("%-d", r);
    list.SetItemText(r, 0, position);
  }
  list.Refresh();
}

// The lists must be two different grids, since rows are appended to one while the other is being
// walked. The moved rows keep their relative order.
void CGridCtrlColumnsDlg::MoveSelected(CGridCtrl& from, CGridCtrl& to) {
  std::vector<int> moved;
  for (int r = 1; r < from.GetRowCount(); ++r) {
    if (!from.IsCellSelected(r, 2)) continue;
    moved.push_back(r);
    AppendRow(to, from.GetItemText(r, 1), from.GetItemText(r, 2), from.GetItemData(r, 2));
  }
  // Deletes from the highest row down so that the remaining numbers stay valid. With rows 2 and 4
  // selected, deleting 2 first would turn row 4 into row 3.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) from.DeleteRow(*it);
  Renumber(from);
  Renumber(to);
  // The focus row may have moved to another column or gone, so the width shown may no longer
  // belong to it.
  UpdateWidthEdit();
}

void CGridCtrlColumnsDlg::OnAddColumns() {
  if (!HasSelection(m_gridAvailable)) {
    MessageBox("La sélection des Colonnes Disponibles est vide ! Ajout impossible !"_w, "Information Ajout colonnes",
               MB_OK);
    return;
  }
  MoveSelected(m_gridAvailable, m_gridActive);
}

void CGridCtrlColumnsDlg::OnRemoveColumns() {
  if (!HasSelection(m_gridActive)) {
    MessageBox("La sélection des Colonnes Actives est vide ! Suppression impossible !"_w,
               "Information Suppression colonnes", MB_OK);
    return;
  }
  MoveSelected(m_gridActive, m_gridAvailable);
}

void CGridCtrlColumnsDlg::OnMoveUp() {
  if (!HasSelection(m_gridActive)) {
    MessageBox("La sélection des Colonnes Actives est vide ! Déplacement impossible !"_w,
               "Information Déplacement colonnes"_w, MB_OK);
    return;
  }
  // A block touching the top moves no further.
  for (int r = 1; r < m_gridActive.GetRowCount(); ++r) {
    if (!m_gridActive.IsCellSelected(r, 2)) continue;
    // This ends the whole pass, not just this row: with rows 1 and 4 selected, row 4 stays where
    // it is too.
    if (r == 1) break;
    m_gridActive.SwapRows(r, r - 1);
  }
  Renumber(m_gridActive);
}

void CGridCtrlColumnsDlg::OnMoveDown() {
  if (!HasSelection(m_gridActive)) {
    MessageBox("La sélection des Colonnes Actives est vide ! Déplacement impossible !"_w,
               "Information Déplacement colonnes"_w, MB_OK);
    return;
  }
  // Runs from the bottom so that a selected block keeps its order: with four data rows and 2 and 3
  // selected, 3 swaps with 4, then 2 with 3. A selected last row stops the pass.
  for (int r = m_gridActive.GetRowCount() - 1; r >= 1; --r) {
    if (!m_gridActive.IsCellSelected(r, 2)) continue;
    if (r == m_gridActive.GetRowCount() - 1) break;
    m_gridActive.SwapRows(r, r + 1);
  }
  Renumber(m_gridActive);
}

// The width edit serves one row, the focused one, and only while it is selected. -1 covers the
// header, no focus, and a focus row beyond the end after rows were removed.
int CGridCtrlColumnsDlg::WidthRow() const {
  const int r = m_gridActive.GetFocusCell().row;
  if (r < 1 || r >= m_gridActive.GetRowCount() || !m_gridActive.IsCellSelected(r, 2)) return -1;
  return r;
}

void CGridCtrlColumnsDlg::UpdateWidthEdit() {
  CWnd* edit = GetDlgItem(IDC_COLUMNS_WIDTH);
  if (!edit) return;
  const int r = WidthRow();
  if (r < 0) {
    edit->SetWindowText("");
    edit->EnableWindow(FALSE);
    return;
  }
  CString text;
  // An unknown width shows as -1. Left unchanged, it is read back as -1, and OnOK still skips it.
  text.Format("%-d", static_cast<int>(m_gridActive.GetItemData(r, 2)));
  edit->SetWindowText(text);
  edit->EnableWindow(TRUE);
}

void CGridCtrlColumnsDlg::OnKillFocusWidth() {
  const int r = WidthRow();
  if (r < 0) return;
  CString text;
  GetDlgItemText(IDC_COLUMNS_WIDTH, text);
  // atoi takes the leading number, so "120px" stores 120, while an empty edit stores 0, which OnOK
  // applies as a real width.
  m_gridActive.SetItemData(r, 2, atoi(text));
}

void CGridCtrlColumnsDlg::OnOK() {
  CSqlTable* table = m_pGrid ? m_pGrid->GetTable() : nullptr;
  if (!table) {
    CDialog::OnOK();
    return;
  }
  OnKillFocusWidth();  // a width typed last counts without leaving the edit
  CDWordArray columns;
  std::vector<int> widths;
  for (int r = 1; r < m_gridActive.GetRowCount(); ++r) {
    const int c = table->GetRecord().Find(m_gridActive.GetItemText(r, 1));
    // Skipping before both additions keeps columns and widths parallel: widths[i] belongs to
    // columns[i].
    if (c < 0) continue;
    columns.Add(static_cast<unsigned>(c));
    widths.push_back(static_cast<int>(m_gridActive.GetItemData(r, 2)));
  }
  if (!columns.IsEmpty()) {
    // Widths are set after the rebinding because G + i counts the newly bound columns: with G = 1,
    // widths[0] goes to grid column 1. A negative width leaves the column as SetTable made it.
    m_pGrid->SetTable(table, &columns);
    const int G = m_pGrid->GetFixedColumnCount();
    for (size_t i = 0; i < widths.size(); ++i)
      if (widths[i] >= 0) m_pGrid->SetColumnWidth(G + static_cast<int>(i), widths[i]);
  } else {
    m_pGrid->SetTable(table);  // keeps the grid's columns and widths
  }
  CDialog::OnOK();
}

BOOL CGridCtrlColumnsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_COLUMNS_ADD: OnAddColumns(); return TRUE;
    case IDC_COLUMNS_REMOVE: OnRemoveColumns(); return TRUE;
    case IDC_COLUMNS_UP: OnMoveUp(); return TRUE;
    case IDC_COLUMNS_DOWN: OnMoveDown(); return TRUE;
    case IDC_COLUMNS_WIDTH:
      if (HIWORD(wParam) == EN_KILLFOCUS) OnKillFocusWidth();
      // The focus change still goes on to the base class, unlike the button cases, which return at
      // once.
      break;
    default:
      break;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

BOOL CGridCtrlColumnsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (wParam == IDC_COLUMNS_ACTIVE && header && header->code == GVN_SELCHANGED) {
    UpdateWidthEdit();
    *result = 0;
    return TRUE;
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

void CGridCtrlColumnsDlg::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  CWnd* ok = GetDlgItem(IDOK);
  // WM_SIZE can arrive while the dialog is being created, before the controls exist or the grids
  // are attached.
  if (!m_hWnd || !ok || !m_gridActive.m_hWnd || !m_gridAvailable.m_hWnd) return;
  CRect button;
  ok->GetWindowRect(&button);
  const int bw = button.Width(), bh = button.Height();
  // Two lists and two button columns share the width with five gaps of 4 pixels. For cx = 800 and
  // bw = 100, w is 290, the active list starts at 402, and Valider runs from 696 to 796.
  const int w = (cx - 2 * bw - 20) / 2;
  // Moves without repainting; the Invalidate at the end repaints everything once.
  auto place = [&](int id, int x, int y, int width, int height) {
    if (CWnd* control = GetDlgItem(id)) control->MoveWindow(x, y, width, height, FALSE);
  };
  place(IDC_COLUMNS_AVAILABLE, 4, 4, w, cy - 12);
  place(IDC_COLUMNS_ADD, 8 + w, 4, bw, bh);
  place(IDC_COLUMNS_REMOVE, 8 + w, 8 + bh, bw, bh);
  place(IDC_COLUMNS_ACTIVE, 12 + w + bw, 4, w, cy - bh - 12);
  place(IDC_COLUMNS_UP, 12 + w + bw, cy - 4 - bh, bw, bh);
  place(IDC_COLUMNS_DOWN, 12 + w + bw + w - bw, cy - 4 - bh, bw, bh);
  place(IDOK, 2 * w + bw + 16, 4, bw, bh);
  place(IDCANCEL, 2 * w + bw + 16, 8 + bh, bw, bh);
  // The label and the edit keep their top and height and follow the right-hand column sideways
  // only. GetWindowRect gives screen coordinates, hence the conversion before MoveWindow.
  for (int id : {static_cast<int>(IDC_COLUMNS_WIDTH_LABEL), static_cast<int>(IDC_COLUMNS_WIDTH)}) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    control->MoveWindow(2 * w + bw + 16, r.top, bw, r.Height(), FALSE);
  }
  m_gridAvailable.ExpandColumnsToFit();
  m_gridActive.ExpandColumnsToFit();
  Invalidate();
}

// Returns true when the dialog was validated. A missing owner is replaced by the grid itself,
// which then receives the notification.
bool CGridCtrlTable::ShowColumnsDialog(CWnd* owner, CGridCtrlTable* grid) {
  if (!grid) return false;
  if (!owner) owner = grid;
  CGridCtrlColumnsDlg dialog(owner, grid);
  if (dialog.DoModal() != IDOK) return false;
  // A grid without a window has still been rebound by OnOK; there is just nothing to notify or
  // redraw.
  if (grid->m_hWnd) {
    GV_DISPINFO info;
    info.hdr.hwndFrom = owner->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(grid->GetDlgCtrlID());
    info.hdr.code = GVN_COLUMNS_CHANGED;
    info.item.row = 0;
    info.item.col = 0;
    info.item.lParam = reinterpret_cast<LPARAM>(grid);
    // The owner can answer with a negative value to stop the refresh, for example when it redraws
    // the grid itself. SendMessage waits for the answer, so info may live on the stack.
    if (owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)) >= 0) grid->Refresh();
  }
  return true;
}
