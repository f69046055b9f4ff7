#include "ui/lightgrid/InputEdit.h"

#include <algorithm>
#include <memory>

#include "platform/window/PaintDC.h"

IMPLEMENT_DYNAMIC(CInputInfoEdit, CInputInfo)
IMPLEMENT_DYNAMIC(CInputInfoMaskEdit, CInputInfo)
IMPLEMENT_DYNAMIC(CInputEdit, CEdit)
IMPLEMENT_DYNAMIC(CInputMaskEdit, CMaskEdit)

namespace {
constexpr UINT kScrollCaret = 0x00B7;
constexpr DWORD kEditorStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;

}  // namespace

bool EndsEditOnKeyDown(UINT ch) {
  return ch == VK_UP || ch == VK_DOWN || ch == VK_PRIOR || ch == VK_NEXT ||
         ((ch == VK_LEFT || ch == VK_RIGHT) && GetKeyState(VK_CONTROL) < 0);
}

void SendEndEdit(CWnd* editor, int column, int row, int endKey) {
  GridTableEndEdit record;
  record.column = column;
  record.row = row;
  editor->GetWindowText(record.text);
  record.endKey = endKey;
  record.editor = editor;
  if (CWnd* parent = editor->GetParent())
    parent->SendMessage(GRIDTABLE_END_EDIT, static_cast<WPARAM>(editor->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&record));
  if (::IsWindow(editor->m_hWnd)) editor->PostMessage(WM_CLOSE);
}

void GrowToText(CWnd* editor, CRect& cellRect) {
  CString text;
  editor->GetWindowText(text);
  CClientDC dc(editor);
  if (CFont* font = editor->GetFont()) dc.SelectObject(font);
  const int width = dc.GetTextExtent(text + "  ").cx;
  if (width <= cellRect.Width()) return;
  CRect client;
  if (CWnd* parent = editor->GetParent()) parent->GetClientRect(&client);
  cellRect.right = std::min(cellRect.left + width, client.right);
  editor->MoveWindow(&cellRect);
}

// ---- plain editor

CWnd* CInputInfoEdit::CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) {
  auto editor = std::make_unique<CInputEdit>();
  editor->m_row = row;
  editor->m_column = column;
  editor->m_initialText = text;
  editor->m_cellRect = cell;
  if (!editor->Create(kEditorStyle | m_style, cell, grid, kInPlaceEditorId)) return nullptr;
  CInputEdit* e = editor.release();
  e->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(grid->GetFont()), TRUE);
  e->SetWindowText(text);
  e->SetFocus();
  if (m_maxLength > 0) e->LimitText(m_maxLength);
  e->SetSel(0, -1);
  e->SendMessage(kScrollCaret);
  return e;
}

BEGIN_MESSAGE_MAP(CInputEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CInputEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  switch (ch) {
    case VK_RETURN: EndWithKey(VK_RETURN); return;
    case VK_TAB: EndWithKey(GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT); return;
    case VK_ESCAPE:
      SetWindowText(m_initialText);
      EndWithKey(VK_ESCAPE);
      return;
    default:
      Default();
      GrowToText(this, m_cellRect);
  }
}

// ---- masked editor

CString CInputInfoMaskEdit::PrepareText(const CString& text) const {
  const int length = m_blankText.GetLength();
  if (text.IsEmpty()) return m_blankText;
  CString t = text.GetLength() > length ? text.Left(length) : text;
  if (t.GetLength() < length) {
    if (m_padRight) t += m_blankText.Mid(t.GetLength());
    else t = m_blankText.Left(length - t.GetLength()) + t;
  }
  return t;
}

CWnd* CInputInfoMaskEdit::CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) {
  auto editor = std::make_unique<CInputMaskEdit>();
  editor->m_row = row;
  editor->m_column = column;
  editor->m_cellRect = cell;
  if (!editor->Create(kEditorStyle, cell, grid, kInPlaceEditorId)) return nullptr;
  CInputMaskEdit* e = editor.release();
  e->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(grid->GetFont()), TRUE);
  e->m_initialText = PrepareText(text);
  e->SetWindowText(e->m_initialText);
  e->SetMask(m_template, m_mask, e->m_initialText);
  e->SetFocus();
  e->SetSel(0, 0);
  e->SendMessage(kScrollCaret);
  return e;
}

BEGIN_MESSAGE_MAP(CInputMaskEdit, CMaskEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CInputMaskEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  switch (ch) {
    case VK_ESCAPE:
      SetWindowText(m_initialText);
      EndWithKey(VK_ESCAPE);
      return;
    case VK_TAB: EndWithKey(VK_TAB); return;
    case VK_RETURN: EndWithKey(VK_RETURN); return;
    default:
      CMaskEdit::OnChar(ch, repeat, flags);
      GrowToText(this, m_cellRect);
  }
}

