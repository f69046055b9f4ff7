/*
 * Lets the user tick several rows in a drop-down grid and shows their keys as one text such as "A,
 * C". The ticks live in a separate one-column table that runs parallel to the bound table, so the
 * same row number serves both. UpdateText turns ticks into text, which the native combo holds as
 * its single item, and SetCheckedFromText finds the rows for a text and ticks them. GetCheckedRows
 * and GetSqlInList hand the choice on as a table or as an SQL list.
 */
#include "ui/tablegrid/ComboGridCtrlXTable.h"

#include <algorithm>

#include "sql/SqlField.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CListBoxGridCtrlXTable, CListBoxGridCtrlTable)
IMPLEMENT_DYNAMIC(CComboGridCtrlXTable, CComboBox)

BEGIN_MESSAGE_MAP(CComboGridCtrlXTable, CComboBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

// ---- the list with its check column

CListBoxGridCtrlXTable::CListBoxGridCtrlXTable() {
  // These settings run after the base constructor and replace its single-choice ones: a fixed row
  // for the titles and a fixed column for the boxes.
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  SetEditable(false);
  SetTrackFocusCell(true);
  SetListMode(false);
  SetFixedRowSelection(false);
  m_bDropDownList = false;
  SetSingleRowSelection(false);
  EnableSelection(false);  // the ticks replace the selection
  SetHeaderSort(true);
  EnableDragAndDrop(false);
  m_bAllowRowMove = false;
  m_bAllowColumnMove = false;
  m_bDisplayScreen = true;
  m_cellCheck.SetGrid(this);
}

bool CListBoxGridCtrlXTable::IsChecked(int tableRow) const {
  // Rows outside the tick table read as unticked, so the grid may ask about a row that has no tick
  // entry.
  return tableRow >= 0 && tableRow < m_tableCheck.GetNbRows() && m_tableCheck.GetStringAt(0, tableRow) == "X";
}

void CListBoxGridCtrlXTable::SetChecked(int tableRow, bool on) {
  if (tableRow >= 0 && tableRow < m_tableCheck.GetNbRows()) m_tableCheck.SetStringAt(0, tableRow, on ? "X" : "");
}

void CListBoxGridCtrlXTable::CheckAll(bool on) {
  for (int r = 0; r < m_tableCheck.GetNbRows(); ++r) SetChecked(r, on);
}

int CListBoxGridCtrlXTable::GetCheckedCount() const {
  int count = 0;
  for (int r = 0; r < m_tableCheck.GetNbRows(); ++r) count += IsChecked(r);
  return count;
}

bool CListBoxGridCtrlXTable::AllChecked() const {
  // With no rows the loop finds nothing unticked, so the answer is true.
  for (int r = 0; r < m_tableCheck.GetNbRows(); ++r)
    if (!IsChecked(r)) return false;
  return true;
}

// Hands the grid the real cell for data columns and a check box for the fixed column. One shared
// m_cellCheck stands for every box, so a returned pointer describes its cell only until the next
// call for that column.
CGridCellBase* CListBoxGridCtrlXTable::GetCell(int row, int col) const {
  CGridCellBase* cell = CGridCtrlTable::GetCell(row, col);
  if (!cell) return nullptr;
  const int F = GetFixedRowCount();
  if (col >= GetFixedColumnCount()) {
    // Ticked rows are drawn highlighted.
    if (row >= F) cell->SetState(IsChecked(row - F) ? cell->GetState() | GVIS_SELECTED : cell->GetState() & ~GVIS_SELECTED);
    return cell;
  }
  m_cellCheck.SetState(cell->GetState() | GVIS_CENTERIMAGE);
  m_cellCheck.SetText("");
  m_cellCheck.SetFormat(DT_CENTER | DT_VCENTER);
  m_cellCheck.SetImage(cell->GetImage());
  m_cellCheck.SetTextClr(cell->GetTextClr());
  m_cellCheck.SetBackClr(cell->GetBackClr());
  m_cellCheck.SetBackClr2(cell->GetBackClr2());
  m_cellCheck.SetGradient(cell->GetGradient());
  m_cellCheck.SetData(cell->GetData());
  m_cellCheck.SetFont(cell->IsDefaultFont() ? nullptr : cell->GetFont());
  m_cellCheck.SetMargin(cell->GetMargin());
  m_cellCheck.SetGrid(const_cast<CListBoxGridCtrlXTable*>(this));
  // The box in the title row stands for the whole list and is ticked when no row is left unticked.
  m_cellCheck.SetCheck(row < F ? AllChecked() : IsChecked(row - F));
  return &m_cellCheck;
}

BOOL CListBoxGridCtrlXTable::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
    switch (msg->wParam) {
      case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_F4:
        // Giving the combo the focus runs its OnSetFocus, which hides the list as well.
        // HideDropDown then finds it hidden and sends no second CBN_CLOSEUP.
        if (m_pComboWnd) m_pComboWnd->SetFocus();
        HideDropDown();
        return TRUE;
      default: {
        // Keys act in the data area.
        CCellID focus = GetFocusCell();
        // With one fixed row and column, a focus at (0, 0) moves to (1, 1) before the grid handles
        // the key; a focus already among the data stays.
        if (focus.row < GetFixedRowCount() || focus.col < GetFixedColumnCount())
          SetFocusCell(std::max(focus.row, GetFixedRowCount()), std::max(focus.col, GetFixedColumnCount()));
        break;
      }
    }
  }
  return CGridCtrlTable::PreTranslateMessage(msg);
}

// ---- the combo

CComboGridCtrlXTable::CComboGridCtrlXTable() {
  m_wndList.m_pFullWidth = &m_bFullWidth;
  // The tick column has to exist before SetTable gives the tick table its rows. A tick is the text
  // "X", no tick is an empty one.
  m_wndList.m_tableCheck.AddColumn(new CSqlField(new CSqlChar(1), "Check"));
}

CComboGridCtrlXTable::~CComboGridCtrlXTable() {
  // The grid must drop its pointer to the table before the table goes.
  m_wndList.SetTable(nullptr);
  delete m_pOwnedTable;
  m_wndList.DestroyWindow();
}

void CComboGridCtrlXTable::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  if (m_wndList.CreateFor(this)) m_wndList.SetColumnWidth(0, 16);
}

// The combo takes over the table given here and deletes it when another is bound or the combo
// ends. Passing null just drops the present one.
void CComboGridCtrlXTable::SetTable(int keyColumn, CSqlTable* table, const CDWordArray* columns) {
  m_nKeyColumn = keyColumn;
  // Binding the table that is already bound keeps it: deleting it would
  // leave the list on freed rows.
  if (m_pOwnedTable && m_pOwnedTable != table) {
    m_wndList.SetTable(nullptr);
    delete m_pOwnedTable;
  }
  m_pOwnedTable = table;
  m_wndList.SetTable(table, columns);
  if (!table) return;
  m_wndList.SetColumnWidth(0, 16);
  const int limit = CListBoxGridCtrlTable::KeyLimit(table, keyColumn);
  if (limit != -1 && m_hWnd) SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit));
  // One tick entry for each table row keeps the row numbers of both tables the same.
  m_wndList.m_tableCheck.SetNbRows(table->GetNbRows());
}

void CComboGridCtrlXTable::SetTableColumnNames(CSqlTable* table, int keyColumn, const char* names) {
  CDWordArray list;
  CGridCtrlTable::ColumnsNamed(table, names, list);
  SetTable(keyColumn, table, &list);
}

CString CComboGridCtrlXTable::KeyText(int row) const { return m_wndList.KeyText(m_nKeyColumn, row); }

// Returns a new table with the ticked rows in table order, empty if there are none, or null
// without a bound table. The combo keeps no pointer to it, so the caller has to delete it.
CSqlTable* CComboGridCtrlXTable::GetCheckedRows() const {
  CSqlTable* table = GetTable();
  if (!table) return nullptr;
  CSqlTable* checked = table->CloneStructure();
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (!m_wndList.IsChecked(r)) continue;
    // The bound table's current record carries the rows across, so whatever it held before is
    // overwritten.
    table->GetRow(r)->CopyTo(table->GetRecord());
    checked->AddRow(&table->GetRecord());
  }
  return checked;
}

// Works from the shown text, not from the ticks. "A1, B2" becomes ('A1','B2'), and an empty text
// gives ('') because the outer quotes are written regardless, which keeps the list valid SQL.
CString CComboGridCtrlXTable::GetSqlInList() const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  CStringArray pieces;
  SplitString(text, pieces, ',', false);
  CString list = "('";
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CString piece = pieces[i];
    if (piece.GetLength() > 0 && piece[0] == ' ') piece = piece.Mid(1);  // ", " separates as "," does
    if (i > 0) list += "','";
    // Quotes inside a key are escaped piece by piece, before the list's own quotes could be
    // confused with them.
    list += SqlEscapeQuotes(piece);
  }
  return list + "')";
}

// Keys appear in table order, whatever the order of ticking: rows A, B and C with C ticked before
// A give "A, C".
void CComboGridCtrlXTable::UpdateText() {
  CString text;
  CSqlTable* table = GetTable();
  for (int r = 0; table && r < table->GetNbRows(); ++r) {
    if (!m_wndList.IsChecked(r)) continue;
    if (!text.IsEmpty()) text += ", ";
    text += KeyText(r);
  }
  if (!m_hWnd) return;
  // The calls go to the base class to reach the native control's own list. The old item is removed
  // first, so there is at most one, and selecting it makes it the text shown.
  if (CComboBox::DefWindowProc(CB_GETCOUNT, 0, 0) > 0) CComboBox::DefWindowProc(CB_DELETESTRING, 0, 0);
  CComboBox::DefWindowProc(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  CComboBox::DefWindowProc(CB_SETCURSEL, 0, 0);
}

// Each piece ticks the first row whose key equals it, case included; pieces without such a row are
// passed over. A null text counts as empty.
void CComboGridCtrlXTable::SetCheckedFromText(const char* text) {
  CSqlTable* table = GetTable();
  if (!table) return;
  m_wndList.SetAllSelected(false);
  CStringArray pieces;
  SplitString(text ? text : "", pieces, ',', true);
  for (const CString& piece : pieces)
    for (int r = 0; r < table->GetNbRows(); ++r)
      if (KeyText(r) == piece) {
        m_wndList.SetChecked(r, true);
        break;
      }
  if (m_wndList.m_hWnd && m_wndList.IsWindowVisible()) m_wndList.Refresh();
}

void CComboGridCtrlXTable::SyncChecksFromText() {
  // The native item is the source here; before a first text has been set there is none, and the
  // ticks stay as they are.
  if (!m_hWnd || CComboBox::DefWindowProc(CB_GETCOUNT, 0, 0) <= 0) return;
  CString item;
  GetLBText(0, item);
  SetCheckedFromText(item);
}

void CComboGridCtrlXTable::CloseDropDown() { SyncChecksFromText(); }

// Takes a grid row. The title row ticks the whole list, or clears it if it was fully ticked.
// Another row flips its own tick or, when extending, gives a whole range the clicked row's new
// state.
void CComboGridCtrlXTable::ToggleCheck(int gridRow, bool extend) {
  const int F = m_wndList.GetFixedRowCount();
  if (gridRow < F) {
    m_wndList.CheckAll(!m_wndList.AllChecked());
    m_wndList.Refresh();
    UpdateText();
    return;
  }
  const int r = gridRow - F;
  const bool was = m_wndList.IsChecked(r);
  if (extend && m_wndList.m_nLastCheckRow >= 0) {
    // With the last change at row 2 and an extending click on unticked row 5, rows 2 to 5 are
    // ticked; had row 5 been ticked, they would all be cleared. Taking the smaller and larger row
    // lets the range run upwards as well.
    const int from = std::min(m_wndList.m_nLastCheckRow, r), to = std::max(m_wndList.m_nLastCheckRow, r);
    for (int i = from; i <= to; ++i) m_wndList.SetChecked(i, !was);
    m_wndList.Refresh();
  } else {
    m_wndList.SetChecked(r, !was);
    m_wndList.RedrawCell(gridRow, 0);
    for (int c = 0; c < m_wndList.GetColumnCount(); ++c) m_wndList.RedrawCell(gridRow, c);
    m_wndList.RedrawCell(0, 0);  // the corner box follows
  }
  // The next extended click starts from here. Clicks on the title row return earlier and leave
  // this start alone.
  m_wndList.m_nLastCheckRow = r;
  UpdateText();
}

void CComboGridCtrlXTable::HideList() {
  if (GetCapture() == &m_wndList) ReleaseCapture();
  // Several paths lead here for one closing, among them OnSetFocus, so a list already hidden is
  // left alone.
  if (!m_wndList.m_hWnd || !m_wndList.IsWindowVisible()) return;
  m_wndList.HideDropDown();
  // The popup may vanish from under a pointer that does not move, so the cursor is asked for
  // again.
  SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(HTCLIENT, 0));
}

void CComboGridCtrlXTable::ToggleDropDown() {
  if (!m_wndList.m_hWnd) return;
  if (m_wndList.IsWindowVisible()) {
    HideList();
    return;
  }
  // The parent hears CBN_DROPDOWN before the list is measured and can still fill or bind the
  // table.
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_DROPDOWN), reinterpret_cast<LPARAM>(m_hWnd));
  m_wndList.ShowDropDown();
  // This list takes the focus, so keys go to the grid. The combo's loss of focus is not taken as
  // leaving, since OnChildNotify exempts the list.
  m_wndList.SetFocus();
  SyncChecksFromText();
}

LRESULT CComboGridCtrlXTable::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Setting the text replaces the native single item and ticks the matching rows. Without a bound
  // table the text is still shown, but no row is ticked.
  if (message == WM_SETTEXT) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (CComboBox::DefWindowProc(CB_GETCOUNT, 0, 0) > 0) CComboBox::DefWindowProc(CB_DELETESTRING, 0, 0);
    CComboBox::DefWindowProc(CB_ADDSTRING, 0, lParam);
    SetCheckedFromText(text);
    CComboBox::DefWindowProc(CB_SETCURSEL, 0, 0);
    return 1;
  }
  return CComboBox::DefWindowProc(message, wParam, lParam);
}

BOOL CComboGridCtrlXTable::PreTranslateMessage(MSG* msg) {
  const bool shown = m_wndList.m_hWnd && m_wndList.IsWindowVisible();
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
        // With the list closed, Enter and Escape pass on to the dialog.
        if (!shown) break;
        UpdateText();
        HideList();
        return TRUE;
      case VK_ESCAPE:
        if (!shown) break;
        HideList();
        return TRUE;
      case VK_F4:
        ToggleDropDown();
        return TRUE;
      case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN:
        if (!shown || GetKeyState(VK_CONTROL) < 0) break;
        // The message is sent straight to the list's window, so it does not pass through the
        // list's own PreTranslateMessage.
        m_wndList.SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        UpdateText();
        return TRUE;
      default:
        break;
    }
  }
  // A blank goes to the grid instead of into the combo's text.
  if (msg->message == WM_CHAR && msg->wParam == ' ' && m_wndList.m_hWnd) {
    m_wndList.SendMessage(WM_CHAR, msg->wParam, msg->lParam);
    return TRUE;
  }
  if (msg->message == WM_MOUSEWHEEL && shown) {
    m_wndList.SendMessage(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

BOOL CComboGridCtrlXTable::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_wndList.m_hWnd) return FALSE;
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  *result = 0;
  switch (header->code) {
    case GVN_TOGGLEKEY:
      ToggleCheck(nm->iRow, false);
      return TRUE;
    case NM_CLICK:
      // With one fixed row and column, (3, 2) toggles table row 2 and the corner (0, 0) toggles
      // the whole list, while (0, 2) is a column title and falls through to the sort.
      if (nm->iRow >= m_wndList.GetFixedRowCount() || nm->iColumn < m_wndList.GetFixedColumnCount()) {
        ToggleCheck(nm->iRow, GetKeyState(VK_SHIFT) < 0);
        *result = 1;  // no fixed-cell click behind it
        return TRUE;
      }
      // A title: the ticks go before the sort, which would scramble them.
      m_wndList.CheckAll(false);
      UpdateText();
      return TRUE;
    case NM_RCLICK:
      if (CGridCtrlTable::ShowColumnsDialog(nullptr, &m_wndList)) m_wndList.ShowDropDown();
      return TRUE;
    case GVN_GETDISPINFO:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CComboGridCtrlXTable::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) {
    CWnd* focus = GetFocus();
    // Opening the list moves the focus to it; without the exemption for the list, that would close
    // it again at once.
    if (focus != this && focus != &m_wndList) {
      CloseDropDown();
      HideList();
    }
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CComboGridCtrlXTable::OnLButtonDown(UINT, CPoint) {
  if (m_wndList.m_hWnd && GetFocus() == &m_wndList) {
    HideList();
    return;
  }
  // After the focus has come without the mouse button down, the first press just sets the flag
  // again, and the next one opens the list.
  if (!m_bClickOpens) {
    m_bClickOpens = 1;
    return;
  }
  // Taking the focus runs OnSetFocus, which hides the list, so it must come before the toggle.
  if (GetFocus() != this) SetFocus();
  ToggleDropDown();
  Invalidate();
}

void CComboGridCtrlXTable::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CComboGridCtrlXTable::OnSetFocus(CWnd* old) {
  HideList();
  // The focus that a press on the combo brings is not the keyboard's.
  if (GetKeyState(VK_LBUTTON) >= 0) m_bClickOpens = 0;
  CComboBox::OnSetFocus(old);
}
