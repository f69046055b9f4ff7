/*
 * Lets the user pick and order the columns of a grid through two lists, and changes the grid only
 * when the dialog is accepted. OnInitDialog fills the lists, the buttons and function keys move
 * labels between or within them, and OnOK reads the active list from top to bottom to rebuild the
 * grid's columns. The lists hold labels and nothing else, so LabelOf serves both ways: to show a
 * column and to find it again in OnOK.
 */
#include "ui/lightgrid/ArrangeGridColumns.h"

#include <algorithm>

#include "sql/SqlField.h"

IMPLEMENT_DYNAMIC(CArrangeGridColumns, CResizingDialog)

namespace {

DialogTemplate ArrangeTemplate() {
  DialogTemplate t;
  t.id = IDD_ARRANGECOLUMNS;
  t.caption = "Colonnes";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 404;
  t.cy = 153;
  // No LBS_SORT here: the order of the active list is the display order that OnOK reads back.
  const DWORD list = WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY;
  // The function keys named between @ signs match the key bindings made in the constructor; change
  // both together.
  t.controls = {
      {static_cast<int>(IDC_ARRANGE_AVAILABLE), "ListBox", "", list, 7, 7, 126, 139},
      {static_cast<int>(IDC_ARRANGE_ADD), "Button", "@F5@ Ajouter >>", WS_TABSTOP, 135, 7, 68, 18},
      {static_cast<int>(IDC_ARRANGE_REMOVE), "Button", "<< Supprimer @F6@", WS_TABSTOP, 135, 27, 68, 18},
      {static_cast<int>(IDC_ARRANGE_ACTIVE), "ListBox", "", list, 206, 7, 126, 117},
      {static_cast<int>(IDC_ARRANGE_UP), "Button", "Monter @F7@", WS_TABSTOP, 206, 128, 61, 18},
      {static_cast<int>(IDC_ARRANGE_DOWN), "Button", "Descendre @F8@", WS_TABSTOP, 271, 128, 61, 18},
      {IDOK, "Button", "Valider @F2@", WS_TABSTOP, 336, 7, 61, 18},
      {IDCANCEL, "Button", "Annuler @Esc@", WS_TABSTOP, 336, 28, 61, 18},
  };
  return t;
}
const DialogTemplateRegistration kArrangeReg(ArrangeTemplate());

const CString kNothingChosen = "Aucune Colonne sélectionnée ! "_w;

}  // namespace

CArrangeGridColumns::CArrangeGridColumns(CGridTable* grid, CWnd* parent)
    : CResizingDialog(IDD_ARRANGECOLUMNS, parent), m_pGrid(grid) {
  m_anchors.Add(MakeAnchor(IDC_ARRANGE_AVAILABLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_ARRANGE_ACTIVE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_ARRANGE_UP, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_ARRANGE_DOWN, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_TOP | ANCHOR_RIGHT));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_TOP | ANCHOR_RIGHT));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CArrangeGridColumns::OnAdd));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CArrangeGridColumns::OnRemove));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CArrangeGridColumns::OnMoveUp));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CArrangeGridColumns::OnMoveDown));
}

void CArrangeGridColumns::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ARRANGE_AVAILABLE, m_listAvailable);
  DDX_Control(dx, IDC_ARRANGE_ACTIVE, m_listActive);
  DDX_Control(dx, IDC_ARRANGE_ADD, m_btnAdd);
  DDX_Control(dx, IDC_ARRANGE_REMOVE, m_btnRemove);
  DDX_Control(dx, IDC_ARRANGE_UP, m_btnUp);
  DDX_Control(dx, IDC_ARRANGE_DOWN, m_btnDown);
  DDX_Control(dx, IDOK, m_btnOk);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

CString CArrangeGridColumns::LabelOf(int column) const {
  CSqlTable* table = m_pGrid ? m_pGrid->GetTable() : nullptr;
  if (!table) return CString();
  CString label = table->GetLabelAt(column);
  return label.IsEmpty() ? table->GetColumnNameAt(column) : label;
}

BOOL CArrangeGridColumns::OnInitDialog() {
  // The base goes first: the list controls are attached through DoDataExchange there, and
  // AddString needs their windows.
  CResizingDialog::OnInitDialog();
  CSqlTable* table = m_pGrid ? m_pGrid->GetTable() : nullptr;
  if (!table) return TRUE;
  // A column already in the grid is listed whatever its visible flag; the flag is tested below for
  // the available ones.
  for (const auto& column : m_pGrid->m_columns)
    if (column->m_tableColumn >= 0) m_listActive.AddString(LabelOf(column->m_tableColumn));
  for (int c = 0; c < table->GetNbColumns(); ++c) {
    CSqlField* field = table->GetColumn(c);
    if (!field || !(field->GetFlags() & 0x01)) continue;  // only the columns marked visible are offered
    const CString label = LabelOf(c);
    if (m_listActive.FindStringExact(-1, label) == LB_ERR) m_listAvailable.AddString(label);
  }
  return TRUE;
}

// Moves the selected label to the end of the other list and selects it there, so that a column
// just added can be moved up or down at once.
void CArrangeGridColumns::MoveSelected(CListBox& from, CListBox& to) {
  const int index = from.GetCurSel();
  if (index < 0) {
    MessageBox(kNothingChosen, "Information", MB_OK);
    return;
  }
  CString label;
  from.GetText(index, label);
  to.SetCurSel(to.AddString(label));
  from.DeleteString(static_cast<UINT>(index));
  // Keeps a selection so that the command can be repeated: removing item 1 of 5 selects the next
  // one, now at 1; removing item 4, the last, selects 3.
  if (from.GetCount() > 0) from.SetCurSel(index < from.GetCount() ? index : from.GetCount() - 1);
}

void CArrangeGridColumns::OnAdd() { MoveSelected(m_listAvailable, m_listActive); }

void CArrangeGridColumns::OnRemove() { MoveSelected(m_listActive, m_listAvailable); }

void CArrangeGridColumns::Exchange(int offset) {
  const int index = m_listActive.GetCurSel();
  if (index < 0) {
    MessageBox(kNothingChosen, "Information", MB_OK);
    return;
  }
  const int other = index + offset;
  if (other < 0 || other >= m_listActive.GetCount()) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  CString moved;
  m_listActive.GetText(index, moved);
  m_listActive.DeleteString(static_cast<UINT>(index));
  // The index is right in both directions although the item was taken out first: with A B C D and
  // C selected, down deletes C and inserts it at 3, giving A B D C; up inserts it at 1, giving A C
  // B D.
  m_listActive.InsertString(other, moved);
  m_listActive.SetCurSel(other);
}

void CArrangeGridColumns::OnMoveUp() { Exchange(-1); }

void CArrangeGridColumns::OnMoveDown() { Exchange(1); }

void CArrangeGridColumns::OnOK() {
  CSqlTable* table = m_pGrid ? m_pGrid->GetTable() : nullptr;
  if (!table) {
    CDialog::OnOK();
    return;
  }
  std::vector<std::unique_ptr<CInfoColumn>> columns;
  for (int i = 0; i < m_listActive.GetCount(); ++i) {
    CString label;
    m_listActive.GetText(i, label);
    int tableColumn = -1;
    // The first table column with this label wins, and the search stops there.
    for (int c = 0; c < table->GetNbColumns() && tableColumn < 0; ++c)
      if (LabelOf(c) == label) tableColumn = c;
    if (tableColumn < 0) continue;
    auto kept = std::find_if(m_pGrid->m_columns.begin(), m_pGrid->m_columns.end(),
                             [&](const std::unique_ptr<CInfoColumn>& c) { return c && c->m_tableColumn == tableColumn; });
    if (kept != m_pGrid->m_columns.end()) {
      columns.push_back(std::move(*kept));  // its width and editor stay
      // The emptied pointer is erased at once, so that the search for the next label does not meet
      // it.
      m_pGrid->m_columns.erase(kept);
      continue;
    }
    auto column = std::make_unique<CInfoColumn>(tableColumn);
    CSqlField* field = table->GetColumn(tableColumn);
    int chars = field ? field->GetWidth() : 0;
    // A negative field width gives way to the size of the field's value. The count of characters
    // is then scaled: 10 characters with an m_charWidth of 7 make a width of 70; without a field
    // the width is 0.
    if (field && chars < 0 && field->GetValue()) chars = field->GetValue()->GetSize();
    column->m_width = chars * m_pGrid->m_charWidth;
    columns.push_back(std::move(column));
  }
  // The columns not taken over are still in the old vector, and this assignment frees them.
  m_pGrid->m_columns = std::move(columns);
  CDialog::OnOK();
}

// Button clicks run the same methods as the function keys; IDOK, IDCANCEL and the rest go on to
// the base.
BOOL CArrangeGridColumns::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ARRANGE_ADD: OnAdd(); return TRUE;
      case IDC_ARRANGE_REMOVE: OnRemove(); return TRUE;
      case IDC_ARRANGE_UP: OnMoveUp(); return TRUE;
      case IDC_ARRANGE_DOWN: OnMoveDown(); return TRUE;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}
