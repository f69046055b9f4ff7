/*
 * Turns an owner-drawn drop-down list into a multiple choice. The check of an item is kept in its
 * item data, item 0 stands for all, and item n shows row n - 1 of the table. The dropped list's
 * window procedure is replaced by CheckListProc, which turns clicks into ToggleItem calls on the
 * combo held in g_current; OnChildNotify sets that pointer when the list drops. Code that changes
 * checks calls Changed afterwards, which drops the cached text that WindowText rebuilds for
 * painting and for WM_GETTEXT.
 */
#include "ui/lightgrid/ComboBoxCheck.h"

#include <algorithm>
#include <cstring>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "sql/SqlText.h"
#include "ui/dialogs/Themes.h"

IMPLEMENT_DYNAMIC(CColumnComboBoxCheckTable, CObject)
IMPLEMENT_DYNAMIC(CComboBoxCheckTable, CComboBox)
IMPLEMENT_DYNAMIC(CComboBoxCheckString, CComboBoxCheckTable)

namespace {

// The combo whose list is dropped and the procedure under the lists taken
// over: one list is open at a time.
CComboBoxCheckTable* g_current = nullptr;
WNDPROC g_listProc = nullptr;

const char kAll[] = "@ALL@";

// Takes the left click away from the list, which would otherwise select the item and close. Clicks
// outside the client area, as on the scroll bar, and other messages go on to the previous
// procedure.
LRESULT CheckListProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  CComboBoxCheckTable* combo = g_current;
  if (message == WM_LBUTTONDOWN && combo && combo->m_listBox == h) {
    CRect client;
    GetClientRect(h, &client);
    const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (client.PtInRect(p)) {
      const int height = std::max(1, static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0)));
      // Counts lines from the first visible item: with item 3 on top, a line height of 18 and y =
      // 40, the index is 3 + 40 / 18 = 5. The height is held to at least 1 for this division.
      const int index = static_cast<int>(SendMessage(h, LB_GETTOPINDEX)) + p.y / height;
      CRect item;
      // Rejects a click in the blank space under the last item, where the computed index names no
      // item.
      if (SendMessage(h, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
          item.PtInRect(p)) {
        combo->ToggleItem(index);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;  // the list stays open
    }
  }
  return g_listProc ? CallWindowProc(g_listProc, h, message, wParam, lParam) : DefWindowProc(h, message, wParam, lParam);
}

}  // namespace

CComboBoxCheckTable::~CComboBoxCheckTable() {
  // The dropped list's procedure must not reach a combo that is gone.
  if (g_current == this) g_current = nullptr;
}

BOOL CComboBoxCheckTable::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  style &= ~static_cast<DWORD>(0x4 | 0x8);
  // CBS_HASSTRINGS keeps each item's text in the list itself, so GetLBText works and the item data
  // is free to hold the check.
  style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | WS_HSCROLL;
  return CComboBox::Create(style, rect, parent, id);
}

// The table is not owned and has to outlive its use here, since DrawItem reads cells from it. The
// items are filled only if the window exists, so Create comes first.
void CComboBoxCheckTable::SetTable(CSqlTable* table) {
  m_columns.clear();
  m_table = table;
  if (!table) return;
  for (int c = 0; c < table->GetNbColumns(); ++c) m_columns.push_back(std::make_unique<CColumnComboBoxCheckTable>(c));
  if (m_columns.empty() || !m_hWnd) return;
  ResetContent();
  AddString("Sélection Totale"_w);
  // The items show the first column; further columns are drawn from the table by DrawItem. Row r
  // becomes item r + 1, after the item for all.
  for (int r = 0; r < table->GetNbRows(); ++r) AddString(table->GetStringAt(m_columns[0]->m_tableColumn, r));
  Changed();
}

void CComboBoxCheckTable::SetCheck(int item, bool on) { SetItemData(item, on ? 1 : 0); }

void CComboBoxCheckTable::Changed() {
  m_textValid = 0;
  if (m_hWnd) Invalidate();
}

// Leaves the call to Changed to its callers. An empty list gives false; a list with nothing but
// item 0 counts as all checked.
bool CComboBoxCheckTable::UpdateAllItem() {
  const int count = GetCount();
  bool all = true;
  for (int i = 1; i < count && all; ++i) all = IsChecked(i) != FALSE;
  if (count == 0 || (IsChecked(0) != FALSE) == all) return false;
  SetCheck(0, all);
  return true;
}

void CComboBoxCheckTable::ToggleItem(int item) {
  const int count = GetCount();
  if (item < 0 || item >= count) return;
  if (item == 0) {
    const bool on = !IsChecked(0);
    for (int i = 0; i < count; ++i) SetCheck(i, on);
  } else {
    SetCheck(item, !IsChecked(item));
    UpdateAllItem();
  }
  // The cached text is dropped before the parent is told, so a parent that reads the text in its
  // handler gets the new choice. The notification is sent by hand because CheckListProc keeps the
  // click from the list.
  Changed();
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

CString CComboBoxCheckTable::GetCheckedText() {
  if (IsAllChecked()) return CString(kAll);
  CStringArray values;
  GetCheckedValues(values);
  CString text;
  for (int i = 0; i < values.GetSize(); ++i) text += (i ? "," : "") + values[i];
  return text;
}

// Item 0 is tested with the others, and a list without items counts as all checked, so
// GetCheckedText then gives "@ALL@".
bool CComboBoxCheckTable::IsAllChecked() {
  BindLazily();
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (!IsChecked(i)) return false;
  return true;
}

void CComboBoxCheckTable::GetCheckedValues(CStringArray& values) {
  BindLazily();
  const int count = GetCount();
  for (int i = 1; i < count; ++i) {
    if (!IsChecked(i)) continue;
    CString item;
    GetLBText(i, item);
    values.Add(item);
  }
}

// A null text is read as an empty one, and "null" clears every check. Pieces are not trimmed:
// "A,B" gives "A" and "B", but "A, B" gives "A" and " B", which has to match an item exactly.
void CComboBoxCheckTable::SetCheckedText(const char* text) {
  const CString all(text ? text : "");
  if (all == kAll) {
    for (int i = 0; i < GetCount(); ++i) SetCheck(i, true);
    Changed();
    return;
  }
  CStringArray values;
  if (all != "null") {
    int start = 0;
    // With <= the piece after the last comma is read too, even when it is empty.
    while (start <= all.GetLength()) {
      int comma = all.Find(',', start);
      if (comma < 0) comma = all.GetLength();
      values.Add(all.Mid(start, comma - start));
      start = comma + 1;
    }
  }
  SetCheckedValues(values);
}

// Clears first, then checks the first item equal to each value; values without an item are
// ignored. Item 0 is not searched, so a value cannot match its caption.
void CComboBoxCheckTable::SetCheckedValues(const CStringArray& values) {
  BindLazily();
  const int count = GetCount();
  for (int i = 0; i < count; ++i) SetCheck(i, false);
  for (int v = 0; v < values.GetSize(); ++v)
    for (int i = 1; i < count; ++i) {
      CString item;
      GetLBText(i, item);
      if (item == values[v]) {
        SetCheck(i, true);
        break;
      }
    }
  Changed();
}

// Joins the checked items with ", " and keeps the result until Changed is called. Without a window
// it returns the text last built.
const CString& CComboBoxCheckTable::WindowText() {
  if (!m_textValid && m_hWnd) {
    m_text.Empty();
    const int count = GetCount();
    for (int i = 1; i < count; ++i) {
      if (!IsChecked(i)) continue;
      CString item;
      GetLBText(i, item);
      if (!m_text.IsEmpty()) m_text += ", ";
      m_text += item;
    }
    m_textValid = 1;
  }
  return m_text;
}

LRESULT CComboBoxCheckTable::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT: {
      const CString& text = WindowText();
      if (wParam > 0 && lParam) {
        // The buffer size counts the final zero: with wParam 5, "A, B, C" is cut to "A, B" and the
        // zero.
        const size_t n = std::min(static_cast<size_t>(wParam) - 1, static_cast<size_t>(text.GetLength()));
        std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
      }
      return text.GetLength();
    }
    case WM_GETTEXTLENGTH: return WindowText().GetLength();
    // Adds checks to those already set, unlike SetCheckedValues. Pieces are trimmed, so the ", "
    // written by WindowText can be read back.
    case WM_SETTEXT: {
      BindLazily();
      const CString all(reinterpret_cast<const char*>(lParam));
      int start = 0;
      while (start <= all.GetLength()) {
        int comma = all.Find(',', start);
        if (comma < 0) comma = all.GetLength();
        CString piece = all.Mid(start, comma - start);
        piece.Trim(' ');
        if (!piece.IsEmpty()) {
          // CB_SELECTSTRING finds the first item that begins with the piece, ignoring case, and
          // also moves the current selection to it.
          const int i = static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(piece.GetString())));
          if (i >= 0) SetCheck(i, true);
        }
        start = comma + 1;
      }
      UpdateAllItem();
      Changed();
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
      // The list's handle is learned from the first colour request it sends; m_listBox being set
      // keeps this to one time.
      if (reinterpret_cast<HWND>(lParam) != m_hWnd && !m_listBox) {
        BindLazily();
        m_listBox = reinterpret_cast<HWND>(lParam);
        WNDPROC previous = SetWindowProc(m_listBox, CheckListProc);
        // If the list already runs CheckListProc, storing it as the previous procedure would make
        // it call itself without end.
        if (previous != CheckListProc) g_listProc = previous;
      }
      break;
    case WM_CHAR:
      // With no current item GetCurSel gives -1, which ToggleItem ignores.
      if (wParam == VK_SPACE) ToggleItem(GetCurSel());
      break;
    default: break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}

LRESULT CComboBoxCheckTable::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CComboBox::DefWindowProc(message, wParam, lParam);
}

BOOL CComboBoxCheckTable::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) g_current = this;
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CComboBoxCheckTable::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  CDC dc;
  if (CFont* font = GetFont()) dc.SelectObject(font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  measureItem->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 2);
  if (!m_itemHeightSet && m_hWnd) {
    // Set before the call, so that a measure request made during SetItemHeight does not start it
    // again. Index -1 is the closed field, which gets the height of the list items.
    m_itemHeightSet = 1;
    SetItemHeight(-1, measureItem->itemHeight);
  }
}

void CComboBoxCheckTable::DrawItem(LPDRAWITEMSTRUCT di) {
  CDC* dc = di->hDC;
  CRect r(di->rcItem);
  const int item = static_cast<int>(di->itemID);
  const bool selected = (di->itemState & ODS_SELECTED) != 0;
  const bool focus = (di->itemState & ODS_FOCUS) != 0;
  // The closed field shows the joined text of all checked items rather than the one item the
  // system asks for.
  if (item < 0 || (di->itemState & ODS_COMBOBOXEDIT) || !GetDroppedState()) {
    const CString& text = WindowText();
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (!IsWindowEnabled()) {
      back = GetSysColor(COLOR_BTNFACE);
      fore = GetSysColor(COLOR_GRAYTEXT);
    }
    dc->FillSolidRect(&r, back);
    dc->SetTextColor(fore);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (selected && focus) DrawFocusRect(dc, &r);
    return;
  }
  TEXTMETRIC tm;
  dc->GetTextMetrics(&tm);
  // One box width, also used as indent for the items under item 0: with a text height of 13 and no
  // leading it is 19, so item 0's box starts at 0 and the others' at 19.
  const int square = tm.tmHeight + tm.tmExternalLeading + 6;
  CRect box(item == 0 ? r.left : r.left + square, r.top + 1, (item == 0 ? r.left : r.left + square) + square, r.bottom - 1);
  dc->FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
  const UINT state = DFCS_BUTTONCHECK | (IsChecked(item) ? DFCS_CHECKED : 0);
  if (AreThemesActive()) DrawThemedCheckBox(dc, this, &box, state);
  else DrawFrameControl(dc, &box, DFC_BUTTON, state);
  // 0 is not tried yet, 1 loaded, -1 failed: a failed load is not tried again at each paint.
  if (!m_imagesLoaded) m_imagesLoaded = m_images.Create(3002, 18, 0, RGB(255, 255, 255)) ? 1 : -1;
  if (m_imagesLoaded > 0) m_images.Draw(dc, item == 0 ? 0 : 2, CPoint(box.right, r.top), ILD_TRANSPARENT);
  CRect text(box.right + (item == 0 ? 24 : 20), r.top, r.right, r.bottom);
  dc->FillSolidRect(&text, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CString label;
  GetLBText(item, label);
  if (m_table && item >= 1 && m_columns.size() >= 2) {
    int left = text.left;
    for (const auto& c : m_columns) {
      int width = c->m_width;
      if (width < 0 && c->m_tableColumn >= 0 && c->m_tableColumn < m_table->GetNbColumns()) {
        CSqlField* f = m_table->GetColumn(c->m_tableColumn);
        // A column without a set width takes its field's: 10 characters with a widest character of
        // 14 give 10 * 14 / 2 = 70.
        width = (f->GetWidth() >= 0 ? f->GetWidth() : f->GetValue()->GetSize()) * tm.tmMaxCharWidth / 2;
      }
      // Cut at the right edge, so a wide column cannot draw outside the item; the loop ends once
      // no room is left.
      CRect cell(left, text.top, std::min(left + std::max(width, 0), text.right), text.bottom);
      if (cell.Width() > 0) dc->DrawText(m_table->GetStringAt(c->m_tableColumn, item - 1), &cell, DT_LEFT);
      left = cell.right + 2;
      if (left >= text.right) break;
    }
  } else {
    dc->DrawText(" " + label, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
  if (selected && focus) DrawFocusRect(dc, &r);
}

// ---- labels

CComboBoxCheckString::CComboBoxCheckString() : m_labels("Labels") {
  m_labels.AddColumn(new CSqlField(new CSqlVarChar(255), "Label"));
}

void CComboBoxCheckString::BindLazily() {
  // Binds once: labels added after the first use do not become items.
  if (m_table) return;
  // Sorted before the items are made, since item n has to stay on row n - 1.
  m_labels.SortAt(0, 0);
  SetTable(&m_labels);
}

void CComboBoxCheckString::SetCheckedText(const char* text) {
  // "@ALL@" checks the items there are: the labels bound first.
  BindLazily();
  CComboBoxCheckTable::SetCheckedText(text);
}
