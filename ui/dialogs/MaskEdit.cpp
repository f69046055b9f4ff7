/*
 * Filters typing one character at a time against a mask. SetMask stores the mask, the layout of
 * fixed characters and a copy of the text in m_str; OnChar asks CheckChar, overwrites the
 * character at the caret and then steps over fixed positions. m_str has to follow the control's
 * text, because some mask characters depend on the digit before them.
 */
#include "ui/dialogs/MaskEdit.h"

#include <cctype>

IMPLEMENT_DYNAMIC(CMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CMaskEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
bool IsDigit(UINT c) { return c >= '0' && c <= '9'; }
// The range test comes first because the ctype functions are undefined for values beyond unsigned
// char.
bool IsAlpha(UINT c) { return c < 256 && std::isalpha(static_cast<unsigned char>(c)); }
bool IsPrint(UINT c) { return c < 256 && std::isprint(static_cast<unsigned char>(c)); }
}  // namespace

void CMaskEdit::SetMask(LPCTSTR layout, LPCTSTR mask, LPCTSTR initialText) {
  m_bMaskSet = false;
  if (!mask || !*mask) return;
  m_strMask = mask;
  m_strLiteral = layout && CString(layout).GetLength() == m_strMask.GetLength() ? CString(layout) : CString();
  if (initialText) {
    m_str = initialText;
  } else {
    m_str = m_strLiteral;
    // Input positions start as blanks: "__/__" becomes "  /  ".
    m_str.Replace("_", " ");
  }
  m_bMaskSet = true;
  if (m_hWnd) {
    m_bInternalUpdate = true;
    SetWindowText(m_str);
    m_bInternalUpdate = false;
  }
}

bool CMaskEdit::CheckChar(UINT c, int p, bool* beep) const {
  *beep = false;
  if (p >= m_strMask.GetLength()) {
    *beep = true;
    return false;
  }
  if (!m_strLiteral.IsEmpty() && m_strLiteral[p] != '_') return false;
  const char m = m_strMask[p];
  auto refuse = [&](bool warn) {
    *beep = warn;
    return false;
  };
  // A mask digit is the highest digit allowed: '3' takes 0 to 3, refuses 4 silently and beeps at a
  // letter.
  if (m >= '0' && m <= '9') {
    if (!IsDigit(c)) return refuse(true);
    return c <= static_cast<UINT>(m) || refuse(false);
  }
  if (m == '!') {
    if (c == ' ') return true;
    return refuse(!IsDigit(c));
  }
  if (m >= '"' && m <= '+' && m != ',') {
    if (!IsDigit(c) || c == 0xB2) return refuse(true);
    const int q = p > 0 ? p - 1 : 0;
    if (q < m_str.GetLength() && m_str[q] == m_strMask[q]) {
      // The limit applies only when the previous character equals its own mask digit. With the
      // mask "2%", '%' is 37 and 37 + 14 = 51, which is '3': after a 2 the second digit stops at
      // 3, while after a 1 any digit passes.
      const UINT limit = static_cast<UINT>(m) + 14;
      if (c > limit) return refuse(false);
    }
    return true;
  }
  switch (m) {
    case '?': return (IsAlpha(c) || c == ' ') || refuse(true);
    case 'A': return (IsAlpha(c) || IsDigit(c)) || refuse(true);
    case 'L': return IsAlpha(c) || refuse(true);
    case 'a': return (IsAlpha(c) || IsDigit(c) || c == ' ') || refuse(true);
    case '[': return (c == ' ' || c == '+' || c == '-') || refuse(true);
    case '{': return (IsDigit(c) || c == ' ' || c == '+' || c == '-') || refuse(true);
    case '}': return IsPrint(c) || refuse(true);
    default: return refuse(true);
  }
}

void CMaskEdit::SkipFixedCharacters() {
  if (m_strLiteral.IsEmpty()) return;
  int start = 0, end = 0;
  GetSel(start, end);
  m_bInternalUpdate = true;
  for (int p = start; p < m_strLiteral.GetLength() && m_strLiteral[p] != '_'; ++p) {
    // Replacing each fixed character with itself moves the caret past it and restores it if it was
    // altered.
    SetSel(p, p + 1);
    char fixed[2] = {m_strLiteral[p], 0};
    ReplaceSel(fixed);
  }
  m_bInternalUpdate = false;
}

void CMaskEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_bMaskSet || m_bInternalUpdate) {
    Default();
    return;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  if (ch == VK_BACK) {
    GetWindowText(m_str);
    if (start != end || start == 0 || start > m_str.GetLength()) {
      MessageBeep(0);
      return;
    }
    int q = start - 1;
    // Walks back to the nearest input position. With layout "__/__", text "12/34" and the caret at
    // 3, it passes the '/' and blanks position 1, giving "1 /34".
    while (q > 0 && !m_strLiteral.IsEmpty() && m_strLiteral[q] != '_') {
      SendMessage(WM_KEYDOWN, VK_LEFT, 1);
      --q;
    }
    if (!m_strLiteral.IsEmpty() && m_strLiteral[q] != '_') return;  // only fixed characters before
    SetSel(q, q + 1);
    m_bInternalUpdate = true;
    ReplaceSel(" ");
    m_bInternalUpdate = false;
    if (q < m_str.GetLength()) m_str.SetAt(q, ' ');
    SetSel(q, q);
    return;
  }
  if (!IsPrint(ch)) {
    Default();
    return;
  }
  SetSel(start, start);
  const int p = start;
  bool beep = false;
  if (!CheckChar(ch, p, &beep)) {
    if (beep) MessageBeep(0);
    return;
  }
  // Removing the old character before Default inserts the new one makes typing overwrite, so the
  // fixed characters after it keep their places.
  SetSel(p, p + 1);
  Clear();
  if (p < m_str.GetLength()) m_str.SetAt(p, static_cast<char>(ch));
  SetSel(p, p);
  Default();
  SkipFixedCharacters();
  GetWindowText(m_str);
}

void CMaskEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // Delete would pull the following text left, fixed characters included, and Shift+Insert would
  // paste past the mask.
  if (m_bMaskSet && (ch == VK_DELETE || ch == VK_INSERT)) return;
  Default();
}
