/*
 * Runs the edit box of one grid cell from its creation to its self-deletion. The keys that end the
 * edit, the loss of focus and the command keys all lead to EndEdit. It reports the text, the cell
 * and the last key to the owner in a WM_NOTIFY, then hides the box and posts WM_CLOSE.
 * PostNcDestroy frees the object, so it has to come from new and must not be used once its window
 * is gone.
 */
#include "ui/grid/InPlaceEdit.h"

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* parent, CRect& rect, DWORD style, UINT id, int row, int col, CString initText,
                           UINT firstChar)
    : m_nRow(row), m_nColumn(col), m_sInitText(initText) {
  // Started by a character the editor opens on that character and the
  // arrows leave it; started otherwise they move in the text.
  m_bExitOnArrows = firstChar != VK_LBUTTON && firstChar != 0;
  DWORD ws = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style;
  if (!Create(ws, rect, parent, id)) return;
  SetFont(parent->GetFont());
  SetWindowText(initText);
  SetFocus();
  switch (firstChar) {
    case 0: case VK_LBUTTON: case VK_RETURN:
      SetSel(0, -1);
      return;
    case VK_BACK:
      SetSel(initText.GetLength(), initText.GetLength());
      break;
    case VK_TAB: case VK_DOWN: case VK_UP: case VK_RIGHT: case VK_LEFT: case VK_NEXT: case VK_PRIOR:
    case VK_HOME: case VK_SPACE: case VK_END:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
  }
  // The character typed replaces the text.
  SendMessage(WM_CHAR, firstChar);
}

void CInPlaceEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Ctrl+Left and Ctrl+Right leave the cell even when the plain arrows move in the text.
  if ((ch == VK_PRIOR || ch == VK_NEXT || ch == VK_DOWN || ch == VK_UP ||
       ((ch == VK_RIGHT || ch == VK_LEFT) && (m_bExitOnArrows || ctrl)))) {
    m_nLastChar = ch;
    EndEdit();
    return;
  }
  Default();
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* msg) {
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
      EndsEditBeforeCommand(static_cast<UINT>(msg->wParam)))
    EndEdit();
  return CEdit::PreTranslateMessage(msg);
}

void CInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_TAB || ch == VK_RETURN || ch == VK_ESCAPE) {
    // Put back before EndEdit, which reads the window: the owner gets the initial text, with
    // VK_ESCAPE as last key.
    if (ch == VK_ESCAPE) SetWindowText(m_sInitText);
    m_nLastChar = ch;
    EndEdit();
    return;
  }
  Default();
}

// Without this a dialog would take Tab, Return and Esc for itself and OnChar would not see them.
UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
  Default();
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  if (m_bEnded) return;
  // Set before the notification: the owner's handler or the hiding below can take the focus away,
  // and OnKillFocus would report the edit a second time.
  m_bEnded = true;
  CString text;
  GetWindowText(text);
  GV_DISPINFO info;
  info.hdr.hwndFrom = m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info.hdr.code = GVN_ENDLABELEDIT;
  info.item.mask = 0;
  info.item.row = m_nRow;
  info.item.col = m_nColumn;
  info.item.strText = text;
  // 0 when the loss of focus or a command key ended the edit.
  info.item.lParam = static_cast<LPARAM>(m_nLastChar);
  CWnd* owner = GetOwner();
  if (owner) owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  // The window goes later: this may run inside one of its own handlers.
  if (!::IsWindow(m_hWnd)) return;
  ShowWindow(SW_HIDE);
  if (GetFocus() == this && GetParent()) GetParent()->SetFocus();
  PostMessage(WM_CLOSE);
}

void CInPlaceEdit::PostNcDestroy() { delete this; }
