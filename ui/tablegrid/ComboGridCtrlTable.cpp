/*
 * Gives a combo box a drop-down grid of table rows and keeps its text in step with the key column
 * of one row. Typed or set text is searched for among the keys to find a row, and a row picked by
 * key or mouse comes back through OnRowChosen, which tells the parent and writes the key into the
 * edit part. DefWindowProc answers the combo-box messages from the bound table and leaves the rest
 * to the native control. Row numbers passed between combo and list count table rows from 0,
 * whereas the grid's own row numbers also count its fixed title rows.
 */
#include "ui/tablegrid/ComboGridCtrlTable.h"

#include <algorithm>
#include <cstring>

#include "sql/SqlField.h"

IMPLEMENT_DYNAMIC(CListBoxGridCtrlTable, CGridCtrlTable)
IMPLEMENT_DYNAMIC(CComboGridCtrlTable, CComboBox)

BEGIN_MESSAGE_MAP(CComboGridCtrlTable, CComboBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// ---- the drop-down list

int CListBoxGridCtrlTable::KeyLimit(const CSqlTable* table, int keyColumn) {
  // A value size of 11 allows 10 typed characters. No table, another column type, or a missing
  // field or value gives -1, which SetTable takes as nothing to limit.
  if (!table || table->GetTypeNameAt(keyColumn) != "char") return -1;
  CSqlField* field = table->GetColumn(keyColumn);
  return field && field->GetValue() ? field->GetValue()->GetSize() - 1 : -1;
}

// The 10 by 10 rectangle has no meaning of its own, since ShowDropDown computes and sets the real
// place at each opening.
BOOL CListBoxGridCtrlTable::CreateFor(CComboBox* combo) {
  m_pComboWnd = combo;
  if (!CreatePopup(CRect(0, 0, 10, 10), combo)) return FALSE;
  SetOwner(combo);
  if (CWnd* parent = combo->GetParent())
    if (CFont* font = parent->GetFont()) SetFont(font);
  return TRUE;
}

CString CListBoxGridCtrlTable::KeyText(int keyColumn, int row) const {
  CSqlTable* table = GetTable();
  // Callers may pass the -1 of an empty selection or a failed search; it reads as an empty key
  // rather than reaching the table.
  if (!table || row < 0 || row >= table->GetNbRows()) return CString();
  return table->GetStringAt(keyColumn, row);
}

CListBoxGridCtrlTable::CListBoxGridCtrlTable() {
  SetEditable(false);
  SetTrackFocusCell(false);
  SetListMode(true);
  SetSingleRowSelection(true);
  m_bDropDownList = true;
  EnableSelection(true);
  SetHeaderSort(true);
  EnableDragAndDrop(false);
  m_bAllowRowMove = false;
  m_bAllowColumnMove = false;
  SetFixedColumnCount(0);
  // The area beyond the last cell takes the cells' background, so a list with few rows looks like
  // one surface.
  SetGridBkColor(GetDefaultCell(false, false)->GetBackClr());
}

// Sizes the list to its columns and rows plus a margin on both sides, then fits it into the area
// above or below the combo. With columns of 188 in total and a margin of 6, the width is 200.
CRect CListBoxGridCtrlTable::FitDropDownRect(const CRect& area, int comboLeft, int comboRight, bool topAligned) const {
  int width = 2 * m_nDropMargin, height = 2 * m_nDropMargin;
  for (int c = 0; c < GetColumnCount(); ++c) width += GetColumnWidth(c);
  for (int r = 0; r < GetRowCount(); ++r) height += GetRowHeight(r);
  // A list too tall for the area will scroll, so it is widened by the bar first; the width test
  // that follows then counts that bar as well.
  if (area.Height() < height) width += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
  if (area.Width() < width) height += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
  width = std::max(width, comboRight - comboLeft);
  CRect r;
  if (area.Width() >= width) {
    // The extra width is shared between both sides. For a list of 200 and a combo from 300 to 400,
    // left is 300 - 100 / 2 = 250 and right is 450. In an area ending at 1000, a combo from 880 to
    // 980 would give 830 to 1030, which is moved back to 800 to 1000.
    r.left = comboLeft - (width - (comboRight - comboLeft)) / 2;
    if (r.left < 0) r.left = area.left;
    r.right = r.left + width;
    if (r.right > area.right) {
      r.right = area.right;
      r.left = r.right - width;
    }
  } else {
    r.left = area.left;
    r.right = area.right;
  }
  if (height < area.Height()) {
    // The edge next to the combo stays put: the list hangs from the top of the lower area or
    // stands on the bottom of the upper one.
    r.top = topAligned ? area.top : area.bottom - height;
    r.bottom = r.top + height;
  } else {
    r.top = area.top;
    r.bottom = area.bottom;
  }
  return r;
}

void CListBoxGridCtrlTable::ComputeDropDownRect() {
  // The grid counts its title rows too, so a table of 20 rows under one fixed row needs 21.
  // Heights are summed from the grid's rows, hence this comes before the fitting.
  if (m_pTable && GetRowCount() != GetFixedRowCount() + m_pTable->GetNbRows())
    SetRowCount(GetFixedRowCount() + m_pTable->GetNbRows());
  // Columns of width 0 are hidden and must be skipped, as autosizing would bring them back.
  if (m_bFitColumns)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (GetColumnWidth(c) > 0) AutoSizeColumn(c);
  CRect combo;
  if (m_pComboWnd) m_pComboWnd->GetWindowRect(&combo);
  int W = GetSystemMetrics(SM_CXVIRTUALSCREEN), H = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (m_bDisplayScreen) {
    CImageDC dc(1, 1);
    W = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CXFULLSCREEN));
    H = std::min(GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  }
  const int below = combo.bottom + 1, above = combo.top - 1;
  // The flag is read through a pointer into the combo, so a change there counts from the next
  // opening. The larger side wins: with a height of 1000 and a combo from 700 to 720, 279 is left
  // below against 699 above, and the list goes up.
  if (m_pFullWidth && *m_pFullWidth) {
    m_rcDrop = H - below < above ? CRect(0, 0, W, above) : CRect(0, below, W, H);
    return;
  }
  const CRect up = FitDropDownRect(CRect(0, 0, W, above), combo.left, combo.right, false);
  const CRect down = FitDropDownRect(CRect(0, below, W, H), combo.left, combo.right, true);
  // Each rectangle is already cut to its area, so the taller one shows more rows. For a combo from
  // 700 to 720 on a height of 1000, a list of 400 gets 279 below and 400 above and goes up; a list
  // of 100 fits both ways, and the tie goes below.
  m_rcDrop = up.Height() > down.Height() ? up : down;
}

void CListBoxGridCtrlTable::ShowDropDown() {
  ComputeDropDownRect();
  if (!m_hWnd) return;
  // SWP_NOACTIVATE leaves the activation and focus where they are, so the user can go on typing in
  // the combo while the list is open.
  SetWindowPos(&wndTopMost, m_rcDrop.left, m_rcDrop.top, m_rcDrop.Width(), m_rcDrop.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Stretching the columns has to wait until the window has its new size.
  if (m_bFitColumns) ExpandColumnsToFit();
}

void CListBoxGridCtrlTable::HideDropDown() {
  if (GetCapture() == this) ReleaseCapture();
  // The visibility test makes repeated calls harmless: the parent gets one CBN_CLOSEUP for one
  // closing.
  if (m_hWnd && IsWindowVisible()) {
    ShowWindow(SW_HIDE);
    if (m_pComboWnd && m_pComboWnd->GetParent())
      m_pComboWnd->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(m_pComboWnd->GetDlgCtrlID(), CBN_CLOSEUP),
                                            reinterpret_cast<LPARAM>(m_pComboWnd->m_hWnd));
  }
}

BOOL CListBoxGridCtrlTable::PreTranslateMessage(MSG* msg) {
  // The cast gives null when the list belongs to another kind of combo, and the keys then go
  // straight to the grid.
  auto* combo = dynamic_cast<CComboGridCtrlTable*>(m_pComboWnd);
  if (combo && msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
    switch (msg->wParam) {
      case VK_BACK:
        combo->SetEditText("");
        return TRUE;
      case VK_RETURN:
        // Enter without a selected row is swallowed and the list stays open.
        if (GetSelectedRow() < 0) return TRUE;
        combo->OnRowChosen();
        [[fallthrough]];
      case VK_TAB: case VK_ESCAPE: case VK_F4:
        // The focus goes back to the combo before the popup is hidden, so that it does not rest on
        // an invisible window.
        combo->SetFocus();
        HideDropDown();
        return TRUE;
      default:
        break;
    }
  }
  return CGridCtrlTable::PreTranslateMessage(msg);
}

// ---- the combo

CComboGridCtrlTable::CComboGridCtrlTable() { m_wndList.m_pFullWidth = &m_bFullWidth; }

CComboGridCtrlTable::~CComboGridCtrlTable() {
  // The list lets go of the table before the table is deleted, so the grid has no pointer to freed
  // rows while its window is destroyed.
  m_wndList.SetTable(nullptr);
  // Bound with the delete flag, the table is the combo's to the end.
  delete m_pOwnedTable;
  m_wndList.DestroyWindow();
}

BOOL CComboGridCtrlTable::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // PreSubclassWindow also runs while a window is being created. Clearing the flag keeps it from
  // making the popup then; it is made below, once the combo's own creation has succeeded.
  m_bCreateOnSubclass = 0;
  if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
  m_wndList.m_pComboWnd = this;
  return CreateDropDown();
}

void CComboGridCtrlTable::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  m_wndList.m_pComboWnd = this;
  if (m_bCreateOnSubclass) CreateDropDown();
}

// Both ways of coming to life, Create and subclassing, may call this; a popup that exists is kept.
BOOL CComboGridCtrlTable::CreateDropDown() { return m_wndList.m_hWnd ? TRUE : m_wndList.CreateFor(this); }

void CComboGridCtrlTable::SetTable(CSqlTable* table, const CDWordArray* columns, bool deleteFlag, int keyColumn,
                                   int limit) {
  m_nKeyColumn = keyColumn;
  if (deleteFlag) {
    // Binding the same table again keeps it.
    if (m_pOwnedTable && m_pOwnedTable != table) {
      // The list is detached only if it shows the table about to be deleted; it may be showing one
      // bound without the flag.
      if (m_wndList.GetTable() == m_pOwnedTable) m_wndList.SetTable(nullptr);
      delete m_pOwnedTable;
    }
    m_pOwnedTable = table;
  } else if (m_pOwnedTable == table) {
    // Binding the owned table again without the flag hands it back to the caller. Binding a
    // different table without the flag leaves the owned one alive until the next owning bind or
    // the destructor.
    m_pOwnedTable = nullptr;
  }
  m_wndList.SetTable(table, columns);
  if (limit == -1) limit = CListBoxGridCtrlTable::KeyLimit(table, keyColumn);
  if (limit != -1 && m_hWnd) SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit));
}

void CComboGridCtrlTable::SetTableColumnNames(CSqlTable* table, int keyColumn, const char* names) {
  CDWordArray list;
  CGridCtrlTable::ColumnsNamed(table, names, list);
  // The table is bound with the delete flag, so the caller must not delete it afterwards.
  SetTable(table, &list, true, keyColumn, -1);
}

CString CComboGridCtrlTable::KeyText(int row) const { return m_wndList.KeyText(m_nKeyColumn, row); }

CString CComboGridCtrlTable::GetEditText() const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  return text;
}

// DefWindowProc of this class calls this method for WM_SETTEXT, so sending that message to the
// window from here would recurse without end.
void CComboGridCtrlTable::SetEditText(const char* text) {
  // The combo's own edit part, past the table's answer to WM_SETTEXT.
  if (m_hWnd) CComboBox::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// The search starts after the given row, so -1 covers the table from row 0, and it ends at the
// last row without wrapping. Prefixes match regardless of case: "par" finds "Paris". An empty text
// matches the first row looked at, which is why SelectFromText deals with it beforehand.
int CComboGridCtrlTable::FindString(int start, LPCTSTR text) const {
  if (m_bExactMatch) return FindStringExact(start, text);
  CSqlTable* table = GetTable();
  if (!table || !text) return -1;
  const size_t n = strlen(text);
  for (int r = std::max(0, start + 1); r < table->GetNbRows(); ++r)
    if (KeyText(r).Left(static_cast<int>(n)).CompareNoCase(text) == 0) return r;
  return -1;
}

// Compares the whole key, and case counts here.
int CComboGridCtrlTable::FindStringExact(int start, LPCTSTR text) const {
  CSqlTable* table = GetTable();
  if (!table || !text) return -1;
  for (int r = std::max(0, start + 1); r < table->GetNbRows(); ++r)
    if (KeyText(r) == text) return r;
  return -1;
}

void CComboGridCtrlTable::FocusRowInList(int row) {
  if (m_wndList.IsShown()) m_wndList.SetFocusRow(row);
}

// Returns the row found or -1, although the focus row falls back to 0 on a miss. An edit text that
// already begins with the wanted prefix is kept: "Paris" is not cut to "par".
int CComboGridCtrlTable::SelectByText(const char* text, int start) {
  const CString edit = GetEditText();
  const CString wanted = text ? text : "";
  int row = FindString(start, wanted);
  const int found = row;
  if (row >= 0) {
    const bool differs = m_bExactMatch ? edit != wanted : edit.Left(wanted.GetLength()).CompareNoCase(wanted) != 0;
    if (differs) SetEditText(wanted);
    m_wndList.RefreshRowCount(row);
  } else {
    m_wndList.RefreshRowCount(-1);
    if (edit != wanted) SetEditText(wanted);
    row = 0;
  }
  FocusRowInList(row);
  return found;
}

void CComboGridCtrlTable::SelectFromText(const char* text) {
  if (!IsBound()) return;
  const CString typed = text ? text : "";
  if (typed.IsEmpty()) {
    m_wndList.RefreshRowCount(-1);
    FocusRowInList(0);
    return;
  }
  const int selected = m_wndList.GetSelectedRow();
  // A selected row that still fits the typed prefix is kept, so typing on does not jump to an
  // earlier row with the same beginning.
  if (selected >= 0 && KeyText(selected).Left(typed.GetLength()).CompareNoCase(typed) == 0) {
    FocusRowInList(selected);
    return;
  }
  SelectByText(typed, -1);
}

void CComboGridCtrlTable::SyncFromEditText() { SelectFromText(GetEditText()); }

void CComboGridCtrlTable::NotifyParent(UINT code) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// The parent is told before the edit text changes, so its handler still reads the old text. The
// row is fetched after that call because the handler may have changed the selection.
void CComboGridCtrlTable::OnRowChosen() {
  NotifyParent(CBN_SELCHANGE);
  const int row = m_wndList.GetSelectedRow();
  if (row >= 0) {
    const CString key = KeyText(row);
    SetEditText(key);
    // The whole key is marked so that the next typed character replaces it.
    SetEditSel(0, key.GetLength());
  }
}

void CComboGridCtrlTable::CloseDropDown() {
  if (m_bKeepText) return;
  SyncFromEditText();
  // Closing normalises the text to a whole key.
  const int row = m_wndList.GetSelectedRow();
  // A typed "Par" with the row "Paris" selected becomes "Paris"; with no row selected the text is
  // emptied.
  SetEditText(row >= 0 ? KeyText(row) : CString());
}

void CComboGridCtrlTable::ToggleDropDown() {
  if (!m_wndList.m_hWnd) return;
  if (m_wndList.IsWindowVisible()) {
    m_wndList.HideDropDown();
    return;
  }
  // SendMessage returns after the parent has handled CBN_DROPDOWN, so a table filled or bound
  // there is already counted when the list is measured.
  NotifyParent(CBN_DROPDOWN);
  m_wndList.ShowDropDown();
  // This follows the showing because FocusRowInList ignores a hidden list.
  SyncFromEditText();
}

LRESULT CComboGridCtrlTable::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CSqlTable* table = GetTable();
  // A wParam of -1 becomes row -1: not valid for reading an item, but the right start for a search
  // from the first row.
  const int row = static_cast<int>(wParam);
  const bool valid = table && row >= 0 && row < table->GetNbRows();
  switch (message) {
    case WM_SETTEXT:
      SetEditText(reinterpret_cast<const char*>(lParam));
      if (table) SelectFromText(reinterpret_cast<const char*>(lParam));
      return 1;
    case CB_ADDSTRING: {
      if (!table) return -1;
      // The table's current record serves as the new row, so its former content is lost. Columns
      // other than the key stay null.
      CSqlRecord& record = table->GetRecord();
      record.SetNullAll();
      if (CSqlField* key = record.GetField(m_nKeyColumn)) key->Set(reinterpret_cast<const char*>(lParam));
      table->AddRow();
      return table->GetNbRows() - 1;
    }
    case CB_DELETESTRING:
      if (!valid) return -1;
      table->RemoveRows(row);
      return table->GetNbRows();
    case CB_GETCOUNT:
      return table ? table->GetNbRows() : 0;
    case CB_GETCURSEL:
      return table ? m_wndList.GetSelectedRow() : -1;
    case CB_GETLBTEXT: {
      if (!valid || !lParam) return -1;
      const CString key = KeyText(row);
      // The caller's buffer must hold the key and its terminating zero, that is CB_GETLBTEXTLEN
      // plus one.
      memcpy(reinterpret_cast<char*>(lParam), key.GetString(), static_cast<size_t>(key.GetLength()) + 1);
      return key.GetLength();
    }
    case CB_GETLBTEXTLEN:
      return valid ? KeyText(row).GetLength() : -1;
    case CB_FINDSTRING:
      return FindString(row, reinterpret_cast<const char*>(lParam));
    case CB_FINDSTRINGEXACT:
      return FindStringExact(row, reinterpret_cast<const char*>(lParam));
    case CB_SELECTSTRING:
      return SelectByText(reinterpret_cast<const char*>(lParam), row);
    case CB_SETCURSEL:
      if (!table) return -1;
      if (!valid) {
        SetEditText("");
        return -1;
      }
      m_wndList.RefreshRowCount(row);
      SetEditText(KeyText(row));
      return row;
    default:
      return CComboBox::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CComboGridCtrlTable::PreTranslateMessage(MSG* msg) {
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_wndList.m_hWnd) {
    const bool shown = m_wndList.IsWindowVisible();
    switch (msg->wParam) {
      case VK_RETURN:
        // With the list closed, Enter and Escape pass on, so a dialog can still use them for its
        // default and cancel buttons.
        if (!shown) break;
        OnRowChosen();
        m_wndList.HideDropDown();
        return TRUE;
      case VK_ESCAPE:
        if (!shown) break;
        m_wndList.HideDropDown();
        return TRUE;
      case VK_F4:
        ToggleDropDown();
        return TRUE;
      case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN:
        if (!shown || GetKeyState(VK_CONTROL) < 0) break;
        // The grid moves its selection within this call, so OnRowChosen then reads the new row;
        // the parent hears CBN_SELCHANGE for each such key.
        m_wndList.SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        OnRowChosen();
        return TRUE;
      default:
        break;
    }
  }
  if (msg->message == WM_MOUSEWHEEL && m_wndList.m_hWnd && m_wndList.IsWindowVisible()) {
    m_wndList.SendMessage(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

BOOL CComboGridCtrlTable::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_wndList.m_hWnd) return FALSE;
  *result = 0;
  switch (header->code) {
    case GVN_SELCHANGED:
      OnRowChosen();
      return TRUE;
    case NM_CLICK: {
      // A release over the chosen row closes the list.
      auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
      // iRow is a grid row, so it is compared with the fixed rows; a click on a title leaves the
      // list open.
      if (nm->iRow >= m_wndList.GetFixedRowCount() && m_wndList.GetSelectedRow() >= 0) {
        OnRowChosen();
        SetFocus();
        m_wndList.HideDropDown();
        *result = 1;
      }
      return TRUE;
    }
    case NM_RCLICK:
      // The chosen columns change the width needed, so the list is measured and placed again.
      if (CGridCtrlTable::ShowColumnsDialog(nullptr, &m_wndList)) m_wndList.ShowDropDown();
      return TRUE;
    case GVN_GETDISPINFO:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CComboGridCtrlTable::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    switch (HIWORD(wParam)) {
      case CBN_KILLFOCUS: {
        // Only a shown list is closed: several dialogs take a free text in
        // these combos, which closing would replace by a row's key.
        if (m_wndList.IsShown() && m_focusGoingTo != m_hWnd && m_focusGoingTo != m_wndList.m_hWnd) {
          CloseDropDown();
          m_wndList.HideDropDown();
        }
        break;
      }
      case CBN_EDITCHANGE:
        SyncFromEditText();  // still passed on to the parent
        break;
      default:
        break;
    }
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CComboGridCtrlTable::OnLButtonDown(UINT, CPoint) {
  // With the focus in the list, a press on the combo just closes it. The base handler is not
  // called on either path, which keeps the native drop-down shut.
  if (m_wndList.m_hWnd && GetFocus() == &m_wndList) {
    m_wndList.HideDropDown();
    return;
  }
  if (GetFocus() != this) SetFocus();
  ToggleDropDown();
  m_bArrowPressed = true;
  Invalidate();
}

void CComboGridCtrlTable::OnKillFocus(CWnd* newWnd) {
  // Stored before Default(), during which CBN_KILLFOCUS reaches OnChildNotify, where this handle
  // decides whether the list closes.
  m_focusGoingTo = newWnd ? newWnd->m_hWnd : nullptr;
  Default();
}

// The second press of a quick pair arrives as a double click; handling it as a press lets it
// toggle the list too.
void CComboGridCtrlTable::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CComboGridCtrlTable::OnLButtonUp(UINT, CPoint) {
  m_bArrowPressed = false;
  Invalidate();
}
