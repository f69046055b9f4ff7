/*
 * Runs a combo box whose drop-down list is a grid over a table in memory, and its variant that
 * edits one grid cell in place. The combo's edit text and the list's selected row are kept in
 * step: typed text goes through the searches to a row, and a chosen row is written back as its key
 * text. While the list is open it holds the mouse capture, so clicks reach it first, while keys
 * are caught by the combo and passed to it. Standard combo messages are answered from the table,
 * and the parent receives the usual notifications. The in-place variant also reports the end of
 * the edit, once, with the key that caused it.
 */
#include "ui/lightgrid/ComboTable.h"

#include <algorithm>
#include <memory>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"

IMPLEMENT_DYNAMIC(CListBoxTable, CGridTable)
IMPLEMENT_DYNAMIC(CComboTable, CComboBox)
IMPLEMENT_DYNAMIC(CInputComboTable, CComboTable)
IMPLEMENT_DYNAMIC(CInputInfoComboTable, CInputInfo)

namespace {
// An empty prefix matches every text, so callers must deal with empty input themselves. "Paris"
// matches "pa" because its first two characters are compared without case.
bool StartsNoCase(const CString& text, const CString& prefix) {
  return text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}
}  // namespace

// ---- the list

BEGIN_MESSAGE_MAP(CListBoxTable, CGridTable)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CListBoxTable::PlaceDropDown() {
  CRect combo;
  m_owner->GetWindowRect(&combo);
  const int screenRight = GetSystemMetrics(SM_CXVIRTUALSCREEN), screenBottom = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Starts with all the room below and to the right of the combo; the steps below trim it to the
  // grid. With a screen of 1920 by 1080, a combo at left 100 and bottom 500, and a grid of 300 by
  // 400, the start is (100, 501, 1920, 1080) and the result (100, 501, 400, 901).
  m_dropRect = CRect(m_owner->m_dropAtScreenLeft ? 0 : combo.left, combo.bottom + 1, screenRight, screenBottom);
  if (!m_table) return;
  const int width = TotalColumnsWidth() + 2 * (GetSystemMetrics(SM_CXFRAME) + m_border);
  int height = TotalHeight() + 2 * m_border + 2 * GetSystemMetrics(SM_CYFRAME);
  // The list drops from the combo's left edge, under its cell, however wide
  // it is; it moves left only as far as the screen's right edge needs.
  const int wanted = width + (m_dropRect.Height() >= height ? 0 : 15);
  // A list wider than the screen starts at 0 and stays too narrow, which is the only way to reach
  // the case of !wide below.
  if (m_dropRect.left + wanted > screenRight) m_dropRect.left = std::max(0, screenRight - wanted);
  const bool wide = m_dropRect.Width() >= width, high = m_dropRect.Height() >= height;
  if (wide && high) {
    m_dropRect.right = m_dropRect.left + width;
    m_dropRect.bottom = m_dropRect.top + height;
  }
  if (!wide) {
    height += 15;
    if (m_dropRect.top + height <= screenBottom) m_dropRect.bottom = m_dropRect.top + height;
  }
  // A list too tall keeps the screen's bottom as its own and gets 15 pixels more width. In the
  // example above a height of 800 gives a right edge of 415 and a bottom of 1080.
  if (!high && m_dropRect.left + width + 15 <= screenRight) m_dropRect.right = m_dropRect.left + width + 15;
}

void CListBoxTable::ComputeColumnWidths() {
  CGridTable::ComputeColumnWidths();
  if (m_headerHidden || !m_table) return;
  CDC measure;
  measure.SelectObject(&m_font);
  for (auto& c : m_columns) {
    // Columns that show no table column have no heading to measure. Row -1 of the table gives the
    // heading, and a width only ever grows: a heading of 31 pixels needs 37, so a width of 20
    // becomes 37 and one of 50 stays.
    if (c->m_tableColumn < 0) continue;
    // The text is drawn 3 pixels inside each edge of its cell.
    const int heading = measure.GetTextExtent(m_table->GetStringAt(c->m_tableColumn, -1)).cx + 6;
    c->m_width = std::max(c->m_width, heading);
  }
}

// The place is computed at each opening because the combo or the table may have changed since the
// last one. The window is shown without being activated, so typing goes on in the combo.
void CListBoxTable::Open() {
  PlaceDropDown();
  SetWindowPos(&wndTop, m_dropRect.left, m_dropRect.top, m_dropRect.Width(), m_dropRect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (m_table && m_table->GetNbRows() >= VisibleRowCount() && m_vertical.m_hWnd) m_vertical.SetScrollPos(0);
  Redraw(nullptr);
}

// The capture is given back even when the list is already hidden. The visibility test then makes a
// repeated call silent, so CBN_CLOSEUP goes out once for each opening.
void CListBoxTable::Close() {
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  if (!m_hWnd || !IsWindowVisible()) return;
  ShowWindow(SW_HIDE);
  if (m_owner) m_owner->SendNotification(CBN_CLOSEUP);
}

void CListBoxTable::OnLButtonDown(UINT flags, CPoint point) {
  if (m_dragMode) return;
  CRect client;
  GetClientRect(&client);
  // The capture brings clicks made elsewhere on the screen here too; such a click closes the list
  // without committing a row.
  if (!client.PtInRect(point)) {
    Close();
    return;
  }
  for (CScrollBar* bar : {&m_horizontal, &m_vertical}) {
    if (!bar->m_hWnd || !bar->IsWindowVisible()) continue;
    CRect r;
    bar->GetWindowRect(&r);
    ScreenToClient(&r);
    if (!r.PtInRect(point)) continue;
    // The capture also keeps clicks from the scroll bars. It is released so that the bar can track
    // the mouse itself, the click is passed on in the bar's own coordinates (x 205 on a bar
    // starting at 200 becomes 5), and the capture is taken back afterwards.
    ReleaseCapture();
    bar->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x - r.left, point.y - r.top));
    SetCapture();
    return;
  }
  OnClick(flags, point.x, point.y, FALSE);
  int column = -1, row = -1;
  CRect band;
  CellFromPoint(&column, &row, &band, point.x, point.y);
  if (!m_owner) return;
  // Only a click on a row commits and closes. Any other spot, such as the heading, leaves the list
  // open and selects again the row that fits the edit text.
  if (row >= 0) {
    m_owner->CommitSelection();
    Close();
  } else {
    m_owner->MatchTypedText();
  }
}

void CListBoxTable::OnMouseMove(UINT flags, CPoint point) {
  CGridTable::OnMouseMove(flags, point);
  int column = -1, row = -1;
  SetHitCursor(HitTest(point.x, point.y, &column, &row, nullptr));
}

BOOL CListBoxTable::OnMouseWheel(UINT flags, short delta, CPoint point) { return CGridTable::OnMouseWheel(flags, delta, point); }

void CListBoxTable::OnSetFocus(CWnd*) {
  // The list never keeps the focus, so that keys continue to go to the combo.
  if (m_owner) m_owner->SetFocus();
}

// ---- the combo

BEGIN_MESSAGE_MAP(CComboTable, CComboBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CComboTable::CComboTable() { m_list.m_owner = this; }

CComboTable::~CComboTable() {
  // The list's window has to go while m_list, the object behind it, still exists.
  if (m_list.m_hWnd && ::IsWindow(m_list.m_hWnd)) m_list.DestroyWindow();
}

BOOL CComboTable::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
  SetUpList();
  return TRUE;
}

void CComboTable::PreSubclassWindow() {
  SetUpList();
  CComboBox::PreSubclassWindow();
}

void CComboTable::SetUpList() {
  // Creation, subclassing and the in-place set-up can all lead here; the first call does the work
  // and later ones return.
  if (m_list.m_hWnd) return;
  m_list.m_owner = this;
  m_list.m_cellColor = m_list.m_altCellColor = GetSysColor(COLOR_WINDOW);
  m_list.m_backColor = RGB(255, 255, 255);
  m_list.CreatePopup(CRect(0, 0, 0, 0), this);
  if (CWnd* parent = GetParent())
    if (CFont* font = parent->GetFont()) m_list.SetGridFont(font->Description());
}

void CComboTable::SetTable(CSqlTable* table, int keyColumn, const CUIntArray* columnIndexes) {
  m_keyColumn = keyColumn;
  m_list.SetTable(table, TRUE, TRUE, columnIndexes);
  if (table) {
    m_list.m_selectionList.clear();
    m_list.m_selectedRow = m_list.m_selectedColumn = -1;
  }
  m_list.m_selectionMode = GridTableHoverRow;
  // The limit needs an existing window, so a table bound earlier sets none. A "char" key whose
  // value has size 11 allows 10 typed characters.
  if (table && TableHasColumn(table, keyColumn) && table->GetTypeNameAt(keyColumn) == "char" && m_hWnd)
    LimitText(table->GetColumn(keyColumn)->GetValue()->GetSize() - 1);
}

CString CComboTable::KeyText(int row) const {
  return m_list.m_table ? m_list.m_table->GetStringAt(m_keyColumn, row) : CString();
}

void CComboTable::SendNotification(UINT code) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CComboTable::SetEditText(const CString& text) { ::SetWindowText(m_hWnd, text); }

// ---- searches

int CComboTable::FindTextExact(const char* text, int start) const {
  CSqlTable* table = m_list.m_table;
  if (!table || !text) return -1;
  // The search begins after start and does not wrap: -1 covers the whole table, 4 begins at row 5.
  // The comparison is case-sensitive.
  for (int r = std::max(start + 1, 0); r < table->GetNbRows(); ++r)
    if (KeyText(r) == text) return r;
  return -1;
}

int CComboTable::FindText(int start, const char* text) const {
  // An exact match further down wins over an earlier prefix match. With the rows "ABC" and "AB",
  // "AB" finds row 1, while "ab" has no exact match and finds row 0 by its prefix.
  const int exact = FindTextExact(text, start);
  if (exact >= 0 || m_exactOnly || !m_list.m_table || !text) return exact;
  const CString wanted(text);
  for (int r = std::max(start + 1, 0); r < m_list.m_table->GetNbRows(); ++r)
    if (StartsNoCase(KeyText(r), wanted)) return r;
  return -1;
}

int CComboTable::FindAndSelect(const char* text, int start) {
  const int i = FindText(start, text);
  if (i < 0) {
    // Without a match the text still goes into the edit, and no row is selected.
    m_list.m_selectedRow = -1;
    SetEditText(text);
    if (!m_list.EnsureVisible(0, m_list.m_selectedColumn)) m_list.DrawCells(nullptr);
    return i;
  }
  CString current;
  GetWindowText(current);
  // Text that already begins with the searched text is left alone, so a search for what is being
  // typed does not rewrite the edit under the user.
  if (m_exactOnly || !StartsNoCase(current, text)) SetEditText(text);
  m_list.m_selectedRow = i;
  m_list.m_focus->MoveTo(i, std::max(m_list.m_focus->m_column, 0));
  if (!m_list.EnsureVisible(i, std::max(m_list.m_focus->m_column, 0))) m_list.DrawCells(nullptr);
  return i;
}

void CComboTable::SelectByText(const char* text) {
  const CString t(text);
  // Empty text must be handled before the search, where it would be a prefix of the first row.
  if (t.IsEmpty()) {
    m_list.m_selectedRow = -1;
    if (!m_list.EnsureVisible(0, -1)) m_list.DrawCells(nullptr);
    return;
  }
  // Several rows may share a key. Keeping the chosen row avoids jumping back to the first of them
  // when its own text is searched again.
  const int row = m_list.m_selectedRow;
  // The row already chosen stays while it still fits, unless another row
  // is exactly what was typed.
  if (m_list.m_table && TableHasRow(m_list.m_table, row) && StartsNoCase(KeyText(row), t) &&
      (KeyText(row) == t || FindTextExact(t, -1) < 0)) {
    m_list.EnsureVisible(row, -1);
    return;
  }
  FindAndSelect(t, -1);
}

void CComboTable::MatchTypedText() {
  CString text;
  GetWindowText(text);
  SelectByText(text);
}

// ---- opening and closing

void CComboTable::ToggleDropDown() {
  if (m_list.IsWindowVisible()) {
    m_list.Close();
    return;
  }
  // The parent is told before the list is placed, so a table it fills or binds in its handler is
  // the one measured and shown.
  SendNotification(CBN_DROPDOWN);
  m_list.SetCapture();
  m_list.Open();
  MatchTypedText();
}

void CComboTable::CommitSelection() {
  // The parent hears of the change before the edit does: in its handler CB_GETCURSEL already gives
  // the new row, but the window text is still the old one. The notification goes out even when no
  // row is selected, and the text then stays.
  SendNotification(CBN_SELCHANGE);
  if (m_list.m_selectedRow >= 0) {
    SetEditText(KeyText(m_list.m_selectedRow));
    SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

void CComboTable::ApplySelection() {
  // With m_keepText free text is allowed and stays. Otherwise the edit ends up with a whole key or
  // empty: "pa" becomes "Paris" if that row matches, and text that fits no row is cleared.
  if (m_keepText) return;
  MatchTypedText();
  SetEditText(m_list.m_selectedRow >= 0 ? KeyText(m_list.m_selectedRow) : CString());
}

CRect ComboDropButtonRect(const CWnd* combo) {
  CRect w;
  combo->GetWindowRect(&w);
  combo->ScreenToClient(&w);
  // The button is as wide as the largest of these metrics. With edges of 2 and thumbs of 17 that
  // is max(10, 17, 10, 17) = 17, so a window ending at x 120 has its button from 101 to 118.
  const int width = std::max({5 * GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CXHTHUMB),
                              5 * GetSystemMetrics(SM_CYEDGE), GetSystemMetrics(SM_CYVTHUMB)});
  const int right = w.right - GetSystemMetrics(SM_CXEDGE);
  return CRect(right - width, w.top + GetSystemMetrics(SM_CYEDGE), right, w.bottom - GetSystemMetrics(SM_CYEDGE));
}

void DrawComboDropButton(CWnd* combo, bool pressed) {
  CRect r = ComboDropButtonRect(combo);
  CClientDC dc(combo);
  const UINT state = DFCS_SCROLLCOMBOBOX | (pressed ? DFCS_PUSHED : 0);
  if (AreThemesActive()) DrawThemedComboButton(&dc, combo, &r, state);
  else DrawFrameControl(&dc, &r, DFC_SCROLL, state);
}

CRect CComboTable::GetDropButtonRect() const { return ComboDropButtonRect(this); }

void CComboTable::DrawDropButton(bool pressed) { DrawComboDropButton(this, pressed); }

void CComboTable::OnLButtonDown(UINT flags, CPoint point) {
  // The flag covers the focus change only: a CBN_KILLFOCUS arriving meanwhile applies the
  // selection but does not close the list.
  m_inOwnClick = 1;
  SetFocus();
  m_inOwnClick = 0;
  ToggleDropDown();
  DrawDropButton(true);
}

void CComboTable::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CComboTable::OnLButtonUp(UINT flags, CPoint point) {
  Default();
  DrawDropButton(false);
}

void CComboTable::OnKillFocus(CWnd* newWnd) {
  // Must be stored before Default(), which raises the CBN_KILLFOCUS that OnChildNotify judges by
  // this window.
  m_focusGoingTo = newWnd ? newWnd->m_hWnd : nullptr;
  Default();
}

// ---- messages

LRESULT CComboTable::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CSqlTable* table = m_list.m_table;
  // Callers pass -1 for "no row" or "from the start"; the casts bring it back from the unsigned
  // wParam.
  const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case CB_GETCURSEL: return table ? m_list.m_selectedRow : CB_ERR;
    case CB_GETLBTEXT:
      if (!TableHasRow(table, i)) return CB_ERR;
      // The caller's buffer must hold the text and its ending zero; CB_GETLBTEXTLEN gives the
      // length without that zero.
      if (lParam) std::strcpy(reinterpret_cast<char*>(lParam), KeyText(i).GetString());
      return KeyText(i).GetLength();
    case CB_GETLBTEXTLEN: return TableHasRow(table, i) ? KeyText(i).GetLength() : CB_ERR;
    case CB_FINDSTRING: return FindText(i, reinterpret_cast<const char*>(lParam));
    case CB_SELECTSTRING: return FindAndSelect(reinterpret_cast<const char*>(lParam), i);
    case CB_FINDSTRINGEXACT: return FindTextExact(reinterpret_cast<const char*>(lParam), i);
    case CB_SETCURSEL:
      if (!table) break;
      // An index that is not a row, such as -1, clears both the selection and the edit. No
      // CBN_SELCHANGE is sent in either case.
      if (TableHasRow(table, i)) {
        m_list.m_selectedRow = i;
        m_list.m_focus->MoveTo(i, std::max(m_list.m_focus->m_column, 0));
        SetEditText(KeyText(i));
      } else {
        m_list.m_selectedRow = -1;
        SetEditText("");
      }
      return 0;
    default: break;
  }
  return CComboBox::DefWindowProc(message, wParam, lParam);
}

BOOL CComboTable::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return CComboBox::PreTranslateMessage(msg);
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool open = m_list.m_hWnd && m_list.IsWindowVisible();
  const bool captured = m_list.m_hWnd && ::GetCapture() == m_list.m_hWnd;
  switch (key) {
    case VK_ESCAPE:
      // Escape on an open list closes it without committing. Otherwise it shares the path of
      // Return, which does nothing special unless the list holds the capture.
      if (open) {
        m_list.Close();
        return TRUE;
      }
      [[fallthrough]];
    case VK_RETURN:
      if (!captured) break;
      CommitSelection();
      ToggleDropDown();
      return TRUE;
    case VK_F4: ToggleDropDown(); return TRUE;
    case VK_UP: case VK_DOWN:
      // Ctrl with an arrow is swallowed here. A plain arrow opens a closed list, and in an open
      // one goes on to the navigation below.
      if (GetKeyState(VK_CONTROL) < 0) return TRUE;
      if (!open) {
        ToggleDropDown();
        return TRUE;
      }
      break;
    default: break;
  }
  if (captured && m_list.HandleNavigationKey(key)) {
    // Each key the list uses commits at once, so the edit and the parent follow the selection
    // while it moves.
    CommitSelection();
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

BOOL CComboTable::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITCHANGE) {
    if (m_list.IsWindowVisible()) MatchTypedText();
    const int length = GetWindowTextLength();
    // Puts the caret after the last character.
    SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(length, -1));
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) {
    // Focus passing between the combo and its own list does not count as leaving.
    if (m_focusGoingTo != m_hWnd && m_focusGoingTo != m_list.m_hWnd) {
      ApplySelection();
      if (!m_inOwnClick) m_list.Close();
    }
    return FALSE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---- the in-place combo

BEGIN_MESSAGE_MAP(CInputComboTable, CComboTable)
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CInputInfoComboTable::CInputInfoComboTable(int maxLength, CSqlTable* table, int keyColumn, const CUIntArray* columns,
                                           BYTE keepText)
    : m_maxLength(maxLength), m_table(table), m_keyColumn(keyColumn), m_keepText(keepText) {
  // The indexes are copied, but the table is kept as a pointer and must live as long as editors
  // are created from this object.
  if (columns) m_columns.Copy(*columns);
}

CWnd* CInputInfoComboTable::CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) {
  auto editor = std::make_unique<CInputComboTable>();
  editor->m_row = row;
  editor->m_column = column;
  editor->m_initialText = text;
  editor->m_cellRect = cell;
  editor->m_parentGrid = grid;
  // The base class Create is called directly and PreSubclassWindow is empty in this class, so the
  // list is built only in SetUp, when the editor's fields are filled. On failure the unique_ptr
  // deletes the editor.
  if (!editor->CComboBox::Create(m_style | WS_VISIBLE | CBS_DROPDOWN, cell, grid, kInPlaceEditorId)) return nullptr;
  // From here the window owns the object: PostNcDestroy deletes it.
  CInputComboTable* e = editor.release();
  e->SetUp(*this);
  return e;
}

void CInputComboTable::SetUp(const CInputInfoComboTable& info) {
  SetUpList();
  // The grid's table is not the combo's to delete: nothing was bound before.
  SetTable(info.m_table, info.m_keyColumn, info.m_columns.IsEmpty() ? nullptr : &info.m_columns);
  // Comes after SetTable so that an explicit limit replaces the one taken from the key column.
  if (info.m_maxLength > 0) LimitText(info.m_maxLength);
  if (m_parentGrid) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_parentGrid->GetFont()), TRUE);
  SetEditText(m_initialText);
  SelectByText(m_initialText);
  SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
  m_keepText = info.m_keepText;
  // Focus comes last, when the text, the row and m_keepText are in place, because losing it again
  // already applies the selection.
  SetFocus();
}

void CInputComboTable::EndWithKey(int key) {
  // Set before ApplySelection, which ends the edit for a non-zero key even while the focus is
  // still here. With key 0 the edit ends through the loss of focus, when the grid takes it below.
  m_endKey = key;
  if (m_list.IsWindowVisible()) m_list.Close();
  ApplySelection();
  if (::GetFocus() == m_hWnd && m_parentGrid) m_parentGrid->SetFocus();
}

BOOL CInputComboTable::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool open = m_list.IsWindowVisible();
    // Tab is reported as a right arrow and Shift+Tab as a left one, so the receiver sees only
    // directions.
    if (key == VK_TAB) {
      EndWithKey(GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT);
      return TRUE;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && ctrl) {
      EndWithKey(static_cast<int>(key));
      return TRUE;
    }
    // With the list closed these keys leave the cell, so here, unlike in the base class, a plain
    // arrow does not open it. With the list open and no Ctrl they move within it.
    if ((key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) && (ctrl || !open)) {
      EndWithKey(static_cast<int>(key));
      return TRUE;
    }
    // F4 drops the list; the other function keys go on to the dialog.
    if (key != VK_F4 && EndsEditBeforeCommand(key)) {
      EndWithKey(0);
      // The edit is finished first, then the key goes on to be handled as a command.
      return FALSE;
    }
  }
  return CComboTable::PreTranslateMessage(msg);
}

void CInputComboTable::ApplySelection() {
  CComboTable::ApplySelection();
  // While the focus is being lost the window receiving it is known from OnKillFocus; otherwise the
  // current focus decides. Focus on the combo or one of its children keeps the edit going.
  const HWND focus = m_focusGoingTo ? m_focusGoingTo : ::GetFocus();
  if (m_endKey || (focus != m_hWnd && !::IsChild(m_hWnd, focus))) EndEdit();
}

void CInputComboTable::EndEdit() {
  // One ending can come here twice, from EndWithKey itself and from the focus change it causes;
  // only the first is reported.
  if (m_ended) return;
  m_ended = 1;
  SendEndEdit(this, m_column, m_row, m_endKey);
}
