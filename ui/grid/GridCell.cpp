/*
 * Paints, measures and edits the cells of a grid, from plain text cells to check boxes, button
 * cells and number spinners. A cell stores only what was set on it and asks the grid's default
 * cell for the rest, so most lookups need a grid pointer and fall back to fixed values without
 * one. Painting runs from a subclass's Draw, which takes the room for its buttons off the
 * rectangle, into CGridCellBase::Draw, which calls the virtual GetTextRect to place the text.
 * Editors open through OpenEdit and are handed to the grid for tracking. Clicks arrive with points
 * relative to the cell, and changes go out as grid notifications.
 */
#include "ui/grid/GridCell.h"

#include <cstdlib>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"
#include "ui/grid/GridCtrl.h"
#include "ui/grid/InPlaceEdit.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNAMIC(CGridDefaultCell, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNumeric, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNumericSpin, CGridCellNumeric)
IMPLEMENT_DYNCREATE(CGridCellEditButton, CGridCellNumeric)

int LeadingInteger(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  char* end = nullptr;
  // strtol stops at the first character that is no digit, so "12abc" gives 12, while "abc" leaves
  // end at the start and gives 0.
  long v = std::strtol(text, &end, 10);
  if (end == text) return 0;
  // These limits matter where long is wider than int: "3000000000" then gives 2147483647 instead
  // of wrapping in the cast.
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

// ---- CGridCellBase

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  // The fixed-row and fixed-column state bits pick which default cell applies, so changing those
  // bits changes the inherited look.
  CGridCtrl* grid = GetGrid();
  if (!grid) return nullptr;
  return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

DWORD CGridCellBase::GetFormat() const {
  CGridDefaultCell* d = GetDefaultCell();
  return d ? d->GetFormat() : (DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

const LOGFONT* CGridCellBase::GetFont() const {
  CGridDefaultCell* d = GetDefaultCell();
  return d ? d->GetFont() : nullptr;
}

UINT CGridCellBase::GetMargin() const {
  CGridDefaultCell* d = GetDefaultCell();
  return d ? d->GetMargin() : 3;
}

// Goes through the virtual setters, so a subclass stores just what it has room for. The merge
// range and merge origin are not copied.
void CGridCellBase::operator=(const CGridCellBase& other) {
  if (this == &other) return;
  SetGrid(other.GetGrid());
  SetText(other.GetText());
  SetImage(other.GetImage());
  SetData(other.GetData());
  SetState(other.GetState());
  SetFormat(other.GetFormat());
  SetTextClr(other.GetTextClr());
  SetBackClr(other.GetBackClr());
  SetBackClr2(other.GetBackClr2());
  SetGradient(other.GetGradient());
  // A cell without a font of its own passes null on, so the copy keeps following the default font
  // instead of freezing its present value.
  SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
  SetMargin(other.GetMargin());
}

void CGridCellBase::Reset() {
  m_nState = 0;
  m_MergeRange = CCellRange();
  m_bMerged = false;
  m_MergeOrigin = CCellID();
}

// Equal colours give a plain fill. Otherwise a nonzero gradient runs from c1 at the top to c2 at
// the bottom, and zero runs from left to right.
void CGridCellBase::FillBackground(CDC* dc, const CRect& rect, COLORREF c1, COLORREF c2, int gradient) {
  if (c1 == c2) {
    dc->FillSolidRect(&rect, c1);
    return;
  }
  // TRIVERTEX channels have 16 bits, so each 8-bit channel moves to the high byte: 255 becomes
  // 65280.
  TRIVERTEX v[2] = {{rect.left, rect.top, static_cast<WORD>(GetRValue(c1) << 8), static_cast<WORD>(GetGValue(c1) << 8),
                     static_cast<WORD>(GetBValue(c1) << 8), 0},
                    {rect.right, rect.bottom, static_cast<WORD>(GetRValue(c2) << 8), static_cast<WORD>(GetGValue(c2) << 8),
                     static_cast<WORD>(GetBValue(c2) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  dc->GradientFill(v, 2, &mesh, 1, gradient ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Takes the margin off the left and right only. The rectangle is written back even on FALSE: with
// a margin of 3, a width of 4 comes back as -2.
BOOL CGridCellBase::GetTextRect(LPRECT rect) {
  CRect r(*rect);
  int m = static_cast<int>(GetMargin());
  r.DeflateRect(m, 0);
  *rect = r;
  return r.Width() >= 0;
}

// Measures on a one-pixel scratch DC when the caller has none. The margin counts on all four sides
// here: text of 40 by 13 with a margin of 3 gives 46 by 19.
CSize CGridCellBase::GetTextExtent(LPCTSTR text, CDC* dc) {
  CImageDC scratch(1, 1);
  CDC* use = dc ? dc : &scratch;
  CFont font;
  const LOGFONT* lf = GetFont();
  CFont* old = nullptr;
  if (lf) {
    font.CreateFontIndirect(lf);
    old = use->SelectObject(&font);
  }
  CSize size = use->GetTextExtent(CString(text ? text : ""));
  // The font must leave the DC before the local CFont is destroyed; GDI does not delete a font
  // that is still selected.
  if (old) use->SelectObject(old);
  int m = static_cast<int>(GetMargin());
  return CSize(size.cx + 2 * m, size.cy + 2 * m);
}

CSize CGridCellBase::GetCellExtent(CDC* dc) { return GetTextExtent(GetText(), dc); }

// The lines lie on the last pixel row and column inside the rectangle, so each cell draws its own
// bottom and right edge.
void CGridCellBase::DrawGridLines(CDC* dc, CGridCtrl* grid, const CRect& rect) {
  if (!grid || grid->GetGridLines() == GVL_NONE) return;
  CPen pen(PS_SOLID, 0, grid->GetGridLineColor());
  CPen* old = dc->SelectObject(&pen);
  if (grid->GetGridLines() & GVL_HORZ) {
    dc->MoveTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.right, rect.bottom - 1);
  }
  if (grid->GetGridLines() & GVL_VERT) {
    dc->MoveTo(rect.right - 1, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom);
  }
  dc->SelectObject(old);
}

void CGridCellBase::DrawHotGradient(CDC* dc, const CRect& rect) {
  FillBackground(dc, rect, RGB(255, 255, 0), RGB(255, 192, 0), 0);
}

void CGridCellBase::DrawFocusFrame(CDC* dc, const CRect& rect, COLORREF color) {
  CPen pen(PS_DOT, 1, color);
  CPen* oldPen = dc->SelectObject(&pen);
  // The null brush keeps Rectangle from filling the frame and covering what is already painted.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
  dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(static_cast<CBrush*>(oldBrush));
}

// Paints from back to front: background, grid lines, hot gradient, focus frame, image, text. A
// later step covers an earlier one, so the order matters. Returns FALSE with nothing painted when
// there is no grid or default cell.
BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return FALSE;
  CGridDefaultCell* def = GetDefaultCell();
  if (!def) return FALSE;
  const CCellRange& merge = GetMergeRange();
  // In list mode the origin of a merged block loses its selected bit for good, not just for this
  // paint, and must do so before IsSelected is read below.
  if (grid->GetListMode() && merge.Count() > 1) SetState(GetState() & ~GVIS_SELECTED);

  const bool selected = IsSelected() && !IsFixed();
  // Selection overrides the cell's own colours as well as the defaults; fixed cells don't show it.
  CGridDefaultCell* look = selected ? grid->GetSelectedDefaultCell() : def;
  COLORREF bk = selected || GetBackClr() == CLR_DEFAULT ? look->GetBackClr() : GetBackClr();
  // A cell with its own first colour but no second one uses the first for both, which makes
  // FillBackground paint it solid rather than blend into the default's second colour.
  COLORREF bk2 = selected || GetBackClr2() == CLR_DEFAULT ? (GetBackClr() == CLR_DEFAULT || selected ? look->GetBackClr2() : bk)
                                                          : GetBackClr2();
  COLORREF fg = selected || GetTextClr() == CLR_DEFAULT ? look->GetTextClr() : GetTextClr();
  int gradient = GetBackClr() == CLR_DEFAULT || selected ? look->GetGradient() : GetGradient();

  if (eraseBkgnd) FillBackground(dc, rect, bk, bk2, gradient);
  DrawGridLines(dc, grid, rect);
  CRect inner = rect;
  // Leaves out the pixels the grid lines use, so the hot gradient and focus frame don't cover
  // them.
  if (grid->GetGridLines() & GVL_VERT) inner.right--;
  if (grid->GetGridLines() & GVL_HORZ) inner.bottom--;
  if (IsHot() && grid->m_bHotGradient) DrawHotGradient(dc, inner);
  if (IsFocused() && grid->GetFrameFocusCell() && !IsFixed()) DrawFocusFrame(dc, inner, RGB(0, 0, 0));

  CRect text = inner;
  GetTextRect(&text);
  // Moves text.left past the image, so it has to run before the text is drawn.
  DrawImage(dc, grid, text, &text.left, false);
  CFont font;
  const LOGFONT* lf = GetFont();
  CFont* oldFont = nullptr;
  if (lf) {
    font.CreateFontIndirect(lf);
    oldFont = dc->SelectObject(&font);
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(fg);
  CString s = GetText();
  // DT_NOPREFIX is forced whatever the cell's format says, so an ampersand shows as itself instead
  // of underlining the next letter.
  if (!s.IsEmpty()) dc->DrawText(s, &text, GetFormat() | DT_NOPREFIX);
  if (oldFont) dc->SelectObject(oldFont);
  return TRUE;
}

void CGridCellBase::OnMouseEnter(int row, int col) {
  if (GetGrid()) GetGrid()->SendMessageToParent(row, col, GVN_MOUSEENTER);
}

void CGridCellBase::OnMouseLeave(int row, int col) {
  if (GetGrid()) GetGrid()->SendMessageToParent(row, col, GVN_MOUSELEAVE);
}

BOOL CGridCellBase::OnSetCursor() {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// ---- CGridCell

CGridCell::CGridCell() = default;

void CGridCell::SetFont(const LOGFONT* lf) {
  if (lf && m_plfFont) *m_plfFont = *lf;  // shared cells take a font at every paint
  else if (lf) m_plfFont = std::make_unique<LOGFONT>(*lf);
  else m_plfFont.reset();
}

// The default cell's font is looked up at each call, so cells without their own font follow a
// change of the default at once.
const LOGFONT* CGridCell::GetFont() const { return m_plfFont ? m_plfFont.get() : CGridCellBase::GetFont(); }

DWORD CGridCell::GetFormat() const {
  // All bits set means that no format was given. Zero can't serve for this, as DT_LEFT is 0 and so
  // a valid format.
  return m_nFormat == static_cast<DWORD>(-1) ? CGridCellBase::GetFormat() : m_nFormat;
}

UINT CGridCell::GetMargin() const {
  return m_nMargin < 0 ? CGridCellBase::GetMargin() : static_cast<UINT>(m_nMargin);
}

// Gives the cell a font of its own to modify. From then on it no longer follows the default font,
// even after SetBold(false), until SetFont(nullptr) or Reset.
void CGridCell::CopyLogFontFromDefault() {
  if (m_plfFont) return;
  const LOGFONT* lf = CGridCellBase::GetFont();
  m_plfFont = std::make_unique<LOGFONT>(lf ? *lf : LOGFONT());
}

void CGridCell::SetBold(bool on) {
  CopyLogFontFromDefault();
  m_plfFont->lfWeight = on ? FW_BOLD : FW_NORMAL;
}

void CGridCell::SetItalic(bool on) {
  CopyLogFontFromDefault();
  m_plfFont->lfItalic = on ? 1 : 0;
}

void CGridCell::SetUnderline(bool on) {
  CopyLogFontFromDefault();
  m_plfFont->lfUnderline = on ? 1 : 0;
}

void CGridCell::operator=(const CGridCellBase& other) {
  CGridCellBase::operator=(other);
  // GetTipText returns the text itself when no tip is set. Storing an empty tip in that case lets
  // the copy's tip follow later changes of its text.
  SetTipText(other.GetTipText() == other.GetText() ? "" : other.GetTipText());
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_strTipText.Empty();
  m_nImage = -1;
  m_nFormat = static_cast<DWORD>(-1);
  m_crFgClr = m_crBkClr = m_crBkClr2 = CLR_DEFAULT;
  m_nGradient = 1;
  m_plfFont.reset();
  m_nMargin = -1;
}

// Shared by the subclasses' Edit methods, which differ in the style and rectangle they pass. Right
// alignment is tested before centre, so it wins if both bits are set.
BOOL CGridCell::OpenEdit(int row, int col, CRect rect, UINT id, UINT ch, DWORD style) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return FALSE;
  DWORD format = GetFormat();
  DWORD align = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  CWnd* editor = new CInPlaceEdit(grid, rect, align | style, id, row, col, GetText(), ch);
  // An editor that got no window is deleted here and never reaches the grid; the caller sees
  // FALSE.
  if (!editor->m_hWnd) {
    delete editor;
    return FALSE;
  }
  grid->TrackEditor(this, editor);
  return TRUE;
}

BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  return OpenEdit(row, col, rect, id, ch, 0);
}

void CGridCell::EndEditWnd(CWnd* editor) {
  // The cast ignores a null pointer and editors of another class.
  if (auto* edit = dynamic_cast<CInPlaceEdit*>(editor)) edit->EndEdit();
}

// ---- CGridDefaultCell

CGridDefaultCell::CGridDefaultCell() {
  // GetFormat of this class returns the member as it is, so the "not set" value of a plain cell
  // must be replaced here; other cells inherit this one.
  m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  LOGFONT lf;
  lf.lfHeight = -11;
  lf.SetFaceName("MS Shell Dlg");
  SetFont(&lf);
  m_Size = CSize(70, 20);
}

// Null is ignored, so the previous font stays. The margin becomes the width of a space in the new
// font, which replaces an earlier SetMargin; set a special margin after the font.
void CGridDefaultCell::SetFont(const LOGFONT* lf) {
  if (!lf) return;
  m_lf = *lf;
  m_Font.CreateFontIndirect(&m_lf);
  CImageDC dc(1, 1);
  CFont* old = dc.SelectObject(&m_Font);
  m_nMargin = dc.GetTextExtent(CString(" ")).cx;
  dc.SelectObject(old);
}

// ---- CGridCellCheck

BOOL CGridCellCheck::SetCheck(BOOL checked) {
  BOOL was = m_bChecked;
  m_bChecked = checked;
  return was;
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
  CSize s = CGridCell::GetCellExtent(dc);
  // Reserves the width that GetTextRect takes off for the box: with a margin of 3 and a box of 17,
  // that is 23 pixels more.
  s.cx += 2 * static_cast<int>(GetMargin()) + GetSystemMetrics(SM_CXHSCROLL);
  return s;
}

// Lays out box and text together and keeps the box in m_Rect, which Draw and OnClick then use.
BOOL CGridCellCheck::GetTextRect(LPRECT rect) {
  // Emptied first, so a cell too narrow for the box neither draws one nor reacts to clicks.
  m_Rect = CRect();
  if (!CGridCell::GetTextRect(rect)) return FALSE;
  CRect text(*rect);
  const int box = GetSystemMetrics(SM_CXHSCROLL);
  const int m = static_cast<int>(GetMargin());
  int a = box + 2 * m;
  // With a margin of 3 and a box of 17, a is 23: text space of 23 pixels or less keeps the text
  // and drops the box.
  if (a >= text.Width()) return TRUE;
  CRect r = text;
  const DWORD format = GetFormat();
  // A centred box does not shorten the text. With 60 pixels and a box of 17, it starts (60 - 17) /
  // 2 = 21 pixels in.
  if ((GetState() & GVIS_CENTERIMAGE)) {
    if (format & DT_CENTER) {
      r.left += (text.Width() - box) / 2;
      a = box;
    }
    r.right = r.left + a - 1;
  } else if (m_bCheckLeft) {
    r.right = r.left + a - 1;
    text.left += a;
  } else {
    r.left = r.right - a + 1;
    text.right -= a;
  }
  if (format & DT_VCENTER) {
    if (r.Height() >= box) {
      r.top += (r.Height() - box) / 2;
      r.bottom = r.top + box;
    }
  } else {
    r.bottom = std::min(static_cast<int>(r.bottom), static_cast<int>(r.top + box - 1));
  }
  m_Rect = r;
  *rect = text;
  return TRUE;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  // The base Draw calls GetTextRect, which sets m_Rect for this rectangle; the box can be drawn
  // only afterwards, on top of the background.
  BOOL ok = CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
  if (ok && m_Rect.Width() > 0) {
    CRect box = m_Rect;
    UINT flags = DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0);
    if (AreThemesActive()) DrawThemedCheckBox(dc, nullptr, &box, flags);
    else DrawFrameControl(dc, &box, DFC_BUTTON, flags);
  }
  return ok;
}

void CGridCellCheck::Toggle(int row, int col) {
  m_bChecked = !m_bChecked;
  if (GetGrid()) GetGrid()->RedrawCell(row, col);
}

void CGridCellCheck::OnClick(CPoint point, int row, int col) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return;
  CRect cell;
  if (!grid->GetCellRect(row, col, &cell)) return;
  // The box is measured while the cell lays out its text.
  CRect text = cell;
  GetTextRect(&text);
  // The point is relative to the cell while m_Rect is in the grid's coordinates, so the cell's
  // corner is added before the hit test.
  point.Offset(cell.left, cell.top);
  if (!m_Rect.PtInRect(point)) return;
  // The state changes before the notification, so a handler that calls GetCheck sees the new
  // value.
  m_bChecked = !m_bChecked;
  grid->SendMessageToParent(row, col, GVN_CHECKCHANGED);
  grid->RedrawCell(row, col);
}

void CGridCellCheck::OnToggleKey(int row, int col) {
  Toggle(row, col);
  if (GetGrid()) GetGrid()->SendMessageToParent(row, col, GVN_CHECKCHANGED);
}

// ---- CGridCellNumeric

BOOL CGridCellNumeric::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
  return OpenEdit(row, col, rect, id, ch, ES_NUMBER);
}

bool CGridCellNumeric::InButtonStrip(CPoint point, int row, int col) const {
  CGridCtrl* grid = GetGrid();
  CRect cell;
  // Without a grid or cell rectangle the answer is false, so after true a caller may use the grid
  // unchecked.
  if (!grid || !grid->GetCellRect(row, col, &cell)) return false;
  // In a cell 100 wide with a strip of 17, the strip starts at x = 83.
  return point.x >= cell.Width() - GetSystemMetrics(SM_CXVSCROLL);
}

BOOL CGridCellNumeric::EditBesideButtonStrip(int row, int col, CRect rect, CPoint point, UINT id, UINT ch,
                                             DWORD style) {
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  const int fullWidth = rect.Width();
  if (b < fullWidth) rect.right -= b;
  // rect is already narrowed here, so its width is where the strip begins. A point with x or y at
  // 0 or below opens the editor instead of counting as a click.
  if (point.x > 0 && point.y > 0 && point.x >= rect.Width() && b < fullWidth) {
    OnClick(point, row, col);
    return FALSE;
  }
  return OpenEdit(row, col, rect, id, ch, style);
}

CSize CGridCellNumeric::ExtentWithButtonStrip(CDC* dc) {
  // The qualified call avoids endless recursion: the subclasses' GetCellExtent is what calls this
  // method.
  CSize s = CGridCellNumeric::GetCellExtent(dc);
  s.cx += GetSystemMetrics(SM_CXVSCROLL);
  return s;
}

// ---- CGridCellEditButton

BOOL CGridCellEditButton::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
  return EditBesideButtonStrip(row, col, rect, point, id, ch, 0);
}

// Shrinks the caller's rectangle by the strip so that the text is painted beside it; a cell no
// wider than the strip gets no button and keeps its full width.
void CGridCellEditButton::DrawButton(CDC* dc, CRect& rect, bool pressed) {
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  if (b >= rect.Width()) return;
  CRect button(rect.right - b + 1, rect.top, rect.right, rect.bottom);
  const UINT flags = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0);
  if (AreThemesActive()) DrawThemedPushButton(dc, nullptr, &button, flags);
  else DrawFrameControl(dc, &button, DFC_BUTTON, flags);
  COLORREF colour = GetSysColor(COLOR_BTNTEXT);
  if (IsFocused()) colour = GetTextClr() != CLR_DEFAULT ? GetTextClr() : GetSysColor(COLOR_HIGHLIGHT);
  CFont font;
  font.CreateFontIndirect(GetFont());
  CFont* old = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->SetTextColor(colour);
  dc->DrawText("...", &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
  dc->SelectObject(old);
  rect.right -= b;
}

BOOL CGridCellEditButton::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  DrawButton(dc, rect, false);
  return CGridCellNumeric::Draw(dc, row, col, rect, eraseBkgnd);
}

void CGridCellEditButton::OnClickDown(CPoint point, int row, int col) {
  if (!InButtonStrip(point, row, col)) return;
  CGridCtrl* grid = GetGrid();
  CRect cell;
  grid->GetCellRect(row, col, &cell);
  CClientDC dc(grid);
  DrawButton(&dc, cell, true);
  grid->SendMessageToParent(row, col, NM_RETURN);
}

void CGridCellEditButton::OnClick(CPoint, int row, int col) {
  // Repainting shows the button released again after OnClickDown drew it pressed.
  if (CGridCtrl* grid = GetGrid()) grid->RedrawCell(row, col);
}

// ---- CGridCellNumericSpin

BOOL CGridCellNumericSpin::Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) {
  // The unit is typed after the digits: the editor cannot take digits only.
  return EditBesideButtonStrip(row, col, rect, point, id, ch, m_unit.IsEmpty() ? ES_NUMBER : 0);
}

// With the unit "%", "50%" passes as 50, while "5x%", "-5%" and a lone "%" fail and blank text
// passes. Without a unit, blank text counts as 0 and must lie in the range.
BOOL CGridCellNumericSpin::ValidateEdit(LPCTSTR text) {
  if (!m_unit.IsEmpty()) {
    CString value = text ? text : "";
    value.Trim();
    if (value.GetLength() > m_unit.GetLength() && value.Right(m_unit.GetLength()) == m_unit)
      value = value.Left(value.GetLength() - m_unit.GetLength());
    // An empty value is no value; otherwise digits alone before the unit.
    if (value.IsEmpty()) return TRUE;
    if (value.SpanIncluding("0123456789") != value) return FALSE;
  }
  int v = LeadingInteger(text);
  return v >= m_nMin && v <= m_nMax;
}

// pressed is 1 for the up arrow, 2 for the down arrow and 0 for neither. The rectangle shrinks as
// in DrawButton, or stays whole when the cell is too small.
void CGridCellNumericSpin::DrawArrows(CDC* dc, CRect& rect, int pressed) {
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  if (GetSystemMetrics(SM_CYHSCROLL) >= rect.Width() || GetSystemMetrics(SM_CYHSCROLL) >= rect.Height()) return;
  const int mid = (rect.top + rect.bottom) / 2;
  CRect up(rect.right - b + 1, rect.top, rect.right, mid);
  CRect down(rect.right - b + 1, mid, rect.right, rect.bottom);
  UINT upFlags = DFCS_SCROLLUP | (pressed == 1 ? DFCS_PUSHED : 0);
  UINT downFlags = DFCS_SCROLLDOWN | (pressed == 2 ? DFCS_PUSHED : 0);
  if (AreThemesActive()) {
    DrawThemedScrollArrowPart(dc, nullptr, &up, upFlags);
    DrawThemedScrollArrowPart(dc, nullptr, &down, downFlags);
  } else {
    DrawFrameControl(dc, &up, DFC_SCROLL, upFlags);
    DrawFrameControl(dc, &down, DFC_SCROLL, downFlags);
  }
  rect.right -= b;
}

BOOL CGridCellNumericSpin::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  DrawArrows(dc, rect, 0);
  return CGridCellNumeric::Draw(dc, row, col, rect, eraseBkgnd);
}

void CGridCellNumericSpin::OnClickDown(CPoint point, int row, int col) {
  if (!InButtonStrip(point, row, col)) return;
  CGridCtrl* grid = GetGrid();
  CRect cell;
  grid->GetCellRect(row, col, &cell);
  CClientDC dc(grid);
  DrawArrows(&dc, cell, point.y > cell.Height() / 2 ? 2 : 1);
}

void CGridCellNumericSpin::OnClick(CPoint point, int row, int col) {
  CGridCtrl* grid = GetGrid();
  if (!grid) return;
  CRect cell;
  if (!grid->GetCellRect(row, col, &cell)) return;
  // Comes before the strip test, so a pressed arrow is released even if the click ended elsewhere
  // in the cell.
  grid->RedrawCell(row, col);
  if (!InButtonStrip(point, row, col)) return;
  const CString current = GetText();
  const int v = LeadingInteger(current);
  int value;
  // The limit is tested before the step, so a value at the int limit can't overflow: at a maximum
  // of 100, the up arrow leaves 100.
  if (point.y > cell.Height() / 2) value = v <= m_nMin ? m_nMin : v - 1;
  else value = v >= m_nMax ? m_nMax : v + 1;
  CString text;
  text.Format("%-d", value);
  // A step changes the number, not what it measures.
  if (!m_unit.IsEmpty() && current.Find(m_unit) >= 0) text += m_unit;
  grid->OnEndEditCell(row, col, text);
}
