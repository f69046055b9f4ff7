/*
 * Provides a grid cell that picks its text from a list of options, and the combo box that edits it
 * in place. The cell opens the combo box over itself and hands it to the grid for tracking. The
 * combo box fills its list, applies the key that opened it and runs until a key, a loss of focus
 * or the grid ends it. Each way out meets in EndEdit, which notifies the owner once with the text
 * and last key, then closes the window, after which the object deletes itself.
 */
#include "ui/grid/GridCellCombo.h"

#include <algorithm>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"
#include "ui/grid/GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)
IMPLEMENT_DYNAMIC(CInPlaceComboBox, CComboBox)

// ---- the cell

CGridCellCombo::CGridCellCombo() = default;

// Returns the index of an equal option, so repeated calls with one text add it once.
int CGridCellCombo::FindOrAddOption(LPCTSTR text) {
  for (int i = 0; i < m_Strings.GetSize(); ++i)
    if (m_Strings[i] == text) return i;
  return m_Strings.Add(text);
}

CSize CGridCellCombo::GetCellExtent(CDC* dc) {
  CSize s = CGridCell::GetCellExtent(dc);
  s.cx += GetSystemMetrics(SM_CXVSCROLL);
  return s;
}

BOOL CGridCellCombo::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  CGridCtrl* grid = GetGrid();
  const DWORD s = GetState();
  // The cell's own editable bit beats the grid setting, and the read-only bit blocks just the
  // latter. Without the button, the text gets the whole width.
  const bool editable = (s & GVIS_EDITABLE) || (grid && grid->IsEditable() && !(s & GVIS_READONLY));
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  if (editable && h < rect.Width() && h < rect.Height()) {
    const int b = GetSystemMetrics(SM_CXVSCROLL);
    CRect button(rect.right - b, rect.top, rect.right, rect.bottom);
    rect.right -= b;
    BOOL ok = CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
    if (AreThemesActive()) DrawThemedComboButton(dc, grid, &button, 0);
    else DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    return ok;
  }
  return CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
}

BOOL CGridCellCombo::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return FALSE;
  auto* combo = new CInPlaceComboBox(grid, rect, m_dwStyle, id, row, col, GetTextClr(), GetBackClr(), m_Strings,
                                     GetText(), ch, m_nArrowMode);
  // Without a window the combo box must be deleted by hand; with one, it deletes itself in
  // PostNcDestroy.
  if (!combo->m_hWnd) {
    delete combo;
    return FALSE;
  }
  grid->TrackEditor(this, combo);
  return TRUE;
}

void CGridCellCombo::EndEditWnd(CWnd* editor) {
  if (auto* combo = dynamic_cast<CInPlaceComboBox*>(editor)) combo->EndEdit();
}

// ---- the in-place combo box

BEGIN_MESSAGE_MAP(CInPlaceComboBox, CComboBox)
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CInPlaceComboBox::OnDropDown)
END_MESSAGE_MAP()

bool CInPlaceComboBox::ArrowEndsEdit(BYTE arrowMode, UINT key, bool ctrl) {
  // Mode 0 leaves all arrows to the combo box. Otherwise up, down and the page keys end the edit,
  // but left and right do so only with Ctrl or in mode 2.
  if (arrowMode == 0) return false;
  if (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) return true;
  return (key == VK_LEFT || key == VK_RIGHT) && (ctrl || arrowMode == 2);
}

CInPlaceComboBox::CInPlaceComboBox(CWnd* parent, CRect& rect, DWORD style, UINT id, int row, int col, COLORREF crFore,
                                   COLORREF crBack, const CStringArray& options, const CString& initText,
                                   UINT firstChar, BYTE arrowMode)
    : m_sInitText(initText), m_nRow(row), m_nCol(col), m_nArrowMode(arrowMode) {
  const int cellHeight = rect.Height();
  CRect dropRect = rect;
  // The height given to Create includes the dropped list: a cell of 20, 10 lines and a scroll bar
  // of 17 add 217 pixels.
  dropRect.bottom += GetSystemMetrics(SM_CYHSCROLL) + m_nNumLines * cellHeight;
  if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL, dropRect, parent, id)) return;
  for (int i = 0; i < options.GetSize(); ++i) AddString(options[i]);
  SetFont(parent->GetFont());
  SetItemHeight(-1, static_cast<UINT>(cellHeight));
  m_nDropWidth = GetCorrectDropWidth();
  // The low two bits hold the combo box type; the other types have an edit part that can show text
  // missing from the list.
  const bool hasEdit = (style & 0x3) != CBS_DROPDOWNLIST;
  if (SelectString(-1, initText) == CB_ERR && hasEdit) SetWindowText(initText);
  if (!hasEdit) {
    // A list without an edit part: arrows only move in the list.
    m_nArrowMode = 0;
    SetFocus();
    ShowDropDown(TRUE);
    return;
  }
  SetFocus();
  switch (firstChar) {
    // The caret goes to the end, so a backspace removes the last character of the old text.
    case VK_LBUTTON: case VK_BACK:
      SetEditSel(initText.GetLength(), -1);
      if (firstChar == VK_BACK) SendMessage(WM_CHAR, firstChar);
      ShowDropDown(TRUE);
      break;
    case VK_RETURN:
      SetEditSel(initText.GetLength(), -1);
      break;
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case 0:
      SetEditSel(0, -1);
      break;
    default:
      // The whole text is selected: the key replaces it.
      SetWindowText("");
      SendMessage(WM_CHAR, firstChar);
      ShowDropDown(TRUE);
      break;
  }
}

// The widest option plus a scroll bar and one digit, at most 200: 90 + 17 + 6 gives 113.
int CInPlaceComboBox::GetCorrectDropWidth() {
  const int maxWidth = 200;
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString s;
    GetLBText(i, s);
    width = std::max(width, static_cast<int>(dc.GetTextExtent(s).cx));
  }
  width += GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent(CString("0")).cx;
  if (old) dc.SelectObject(old);
  return std::min(width, maxWidth);
}

void CInPlaceComboBox::OnDropDown() { m_nDropWidth = GetCorrectDropWidth(); }

void CInPlaceComboBox::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ArrowEndsEdit(m_nArrowMode, ch, GetKeyState(VK_CONTROL) < 0)) {
    // Set before EndEdit, which sends it to the owner as the key that ended the edit.
    m_nLastChar = ch;
    EndEdit();
    return;
  }
  Default();
}

void CInPlaceComboBox::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  // Escape puts the starting text back first, because EndEdit reports whatever the window holds.
  if (ch == VK_ESCAPE) SetWindowText(m_sInitText);
  if (ch == VK_TAB || ch == VK_RETURN || ch == VK_ESCAPE) {
    m_nLastChar = ch;
    EndEdit();
    return;
  }
  Default();
}

// The message still goes on after the edit has ended, so the owner has the new text before the key
// is acted on.
BOOL CInPlaceComboBox::PreTranslateMessage(MSG* msg) {
  // F4 drops the list; the other function keys go on to the dialog.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam != VK_F4 &&
      EndsEditBeforeCommand(static_cast<UINT>(msg->wParam)))
    EndEdit();
  return CComboBox::PreTranslateMessage(msg);
}

void CInPlaceComboBox::OnKillFocus(CWnd* newWnd) {
  Default();
  if (newWnd != this) EndEdit();
}

// Keeps the dialog from taking Tab, Enter and Escape, which OnKeyUp needs.
UINT CInPlaceComboBox::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceComboBox::EndEdit() {
  if (m_bEnded) return;
  // Set before anything else: hiding the window and moving the focus below can lead back here
  // through OnKillFocus, and the owner must be told only once.
  m_bEnded = true;
  CString text;
  if (::IsWindow(m_hWnd)) GetWindowText(text);
  GV_DISPINFO info;
  info.hdr.hwndFrom = m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info.hdr.code = GVN_ENDLABELEDIT;
  info.item.mask = 0;
  info.item.row = m_nRow;
  info.item.col = m_nCol;
  info.item.strText = text;
  info.item.lParam = static_cast<LPARAM>(m_nLastChar);
  CWnd* owner = GetOwner();
  if (owner) owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  if (!::IsWindow(m_hWnd)) return;
  ShowDropDown(FALSE);
  ShowWindow(SW_HIDE);
  if (GetFocus() == this && GetParent()) GetParent()->SetFocus();
  // Posted rather than destroyed at once, since the calling handlers still use this object.
  PostMessage(WM_CLOSE);
}

// Requires that the object was created with new, and nothing may touch it afterwards.
void CInPlaceComboBox::PostNcDestroy() { delete this; }
