/*
 * Edits a date as text in a combo box, with a month calendar that drops under it. The calendar
 * works directly on the combo's m_date through m_target; after each change DrawDays sends the
 * combo a WM_COMMAND, and OnCommand rewrites the text from the date. Typed text goes the other
 * way, through ParseText into m_date. The focus stays in the combo while the calendar holds the
 * mouse capture, so PreTranslateMessage passes the keys to HandleKey and OnPress sees the clicks
 * made outside the calendar.
 */
#include "ui/lightgrid/ComboDate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"
#include "ui/grid/GridDefs.h"
#include "ui/lightgrid/ComboTable.h"

IMPLEMENT_DYNAMIC(CWndCalend, CWnd)
IMPLEMENT_DYNAMIC(CComboDate, CComboBox)

namespace {

CSqlDate Today() {
  CSqlDate d;
  d.SetNow();
  return d;
}

// Numbers the days from 1 for "lu" to 7 for "di", as GetDayOfWeek is used here; 0 means no day
// name. The text has to be in lower case already.
int DayNameIndex(const CString& text) {
  static const char* const names[] = {"lu", "ma", "me", "je", "ve", "sa", "di"};
  for (int i = 0; i < 7; ++i)
    if (text == names[i]) return i + 1;
  return 0;
}

// The number after a sign, as atoi reads it, held to the range of days a
// date can move without overflow.
int DaysAfterSign(const char* text) {
  const long n = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp(n, -3000000L, 3000000L));
}

}  // namespace

// ---- calendar

CWndCalend::CWndCalend() {
  WNDCLASS wc{};
  // The window class is registered by the first calendar and found by the later ones.
  if (GetClassInfo(AfxGetInstanceHandle(), "CWndCalend", &wc)) return;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive.
  wc.style = CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "CWndCalend";
  if (!RegisterClass(&wc)) AfxThrowResourceException();
}

CWndCalend::~CWndCalend() {
  // The window is created without a parent, so nothing else destroys it along with the combo.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Keeps a pointer into the owner's date, so the owner has to outlive the calendar. The window
// starts with no size; Show gives it one.
BOOL CWndCalend::Create(CComboDate* owner) {
  m_owner = owner;
  m_target = &owner->m_date;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, "CWndCalend", nullptr, WS_POPUP | WS_TABSTOP, 0, 0, 0, 0,
                  nullptr, nullptr);
}

// Finds the Monday that starts the first week and the cell of the target date. For 15 May 2024,
// the 1st is a Wednesday (3), so the grid starts 2 days earlier, on 29 April; 15 May is 16 days
// on, at row 2, column 2.
void CWndCalend::Layout() {
  m_firstDay.SetDate(m_target->GetYear(), m_target->GetMonth(), 1);
  m_firstDay.AddDays(-(m_firstDay.GetDayOfWeek() - 1));
  const int n = m_target->GetDayNumber() - m_firstDay.GetDayNumber();
  m_selectedRow = n / 7;
  m_selectedColumn = n % 7;
}

void CWndCalend::Show() {
  if (!m_hWnd || IsWindowVisible()) return;
  // Opening the calendar on a null date sets the combo's date to today.
  if (m_target->IsNull()) *m_target = Today();
  Layout();
  CRect combo;
  m_owner->GetWindowRect(&combo);
  // Seven columns share the combo's width, with at least 24 for each, so under a narrow combo the
  // calendar is wider than the combo.
  m_cellWidth = std::max((combo.Width() - 2 * m_margin - 2) / 7, 24);
  // Eight lines high: the title, the day names and six weeks. Six are enough, since at most 6 days
  // come before the 1st and 6 + 31 is under 42.
  m_windowRect = CRect(combo.left, combo.bottom + 1, combo.left + 2 * m_margin + 7 * m_cellWidth + 2,
                       combo.bottom + 1 + 8 * m_lineHeight + 2 + m_margin);
  // Not activated, so that the combo keeps the focus and the keys.
  SetWindowPos(&wndTop, m_windowRect.left, m_windowRect.top, m_windowRect.Width(), m_windowRect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  DrawDays();
}

void CWndCalend::Hide() {
  if (!m_hWnd) return;
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  ShowWindow(SW_HIDE);
}

CRect CWndCalend::PrevButton() const { return CRect(2, 2, 18, 18); }

CRect CWndCalend::NextButton() const {
  CRect c;
  GetClientRect(&c);
  return CRect(c.right - 18, 2, c.right - 2, 18);
}

void CWndCalend::Draw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (!m_font) {
    // Without a font of its own the calendar keeps the one it first drew with.
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&dc->CurrentFont());
  }
  dc->SelectObject(m_font.get());
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&client, GetSysColor(COLOR_ACTIVECAPTION));
  CSqlDate shown(m_firstDay);
  // The grid starts 0 to 6 days before the 1st, so 24 days on is between the 19th and the 25th,
  // inside the month shown. It gives the title and tells which days to grey, even when the
  // selected day belongs to a neighbouring month.
  shown.AddDays(24);
  CString title;
  shown.Format(title, "%aM %4Y");
  CRect line(0, 0, client.right, m_lineHeight);
  dc->SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
  dc->DrawText(title, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect body(2, m_lineHeight, client.right - 2, client.bottom - 2);
  dc->FillSolidRect(&body, GetSysColor(COLOR_WINDOW));
  static const char* const heads[] = {"Lu.", "Ma.", "Me.", "Je.", "Ve.", "Sa.", "Di."};
  dc->SetTextColor(GetSysColor(COLOR_ACTIVECAPTION));
  for (int k = 0; k < 7; ++k) dc->TextOut(m_margin + k * m_cellWidth + 2, m_lineHeight + 2, heads[k]);
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_ACTIVECAPTION));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(m_margin, 2 * m_lineHeight - 2);
  dc->LineTo(client.right - m_margin, 2 * m_lineHeight - 2);
  dc->SelectObject(oldPen);
  CSqlDate day(m_firstDay);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c, day.AddDays(1)) {
      CRect cell(m_margin + 2 + c * m_cellWidth, (r + 2) * m_lineHeight + 2, m_margin + 2 + (c + 1) * m_cellWidth,
                 (r + 3) * m_lineHeight + 2);
      CString number;
      number.Format("%2d", day.GetDay());
      const bool selected = r == m_selectedRow && c == m_selectedColumn;
      if (selected) {
        CBrush brush(GetSysColor(COLOR_ACTIVECAPTION));
        CPen outline(PS_SOLID, 1, GetSysColor(COLOR_ACTIVECAPTION));
        CBrush* ob = dc->SelectObject(&brush);
        CPen* op = dc->SelectObject(&outline);
        dc->Rectangle(&cell);
        // The old objects are selected again before the local brush and pen are destroyed, as a
        // device context must not keep a deleted object.
        dc->SelectObject(ob);
        dc->SelectObject(op);
      }
      CFont bold;
      CFont* previous = nullptr;
      if (selected) {
        LOGFONT lf = dc->CurrentFont();
        lf.lfWeight = 700;
        bold.CreateFontIndirect(&lf);
        previous = dc->SelectObject(&bold);
      }
      dc->SetTextColor(selected ? GetSysColor(COLOR_CAPTIONTEXT)
                                : day.GetMonth() == shown.GetMonth() ? GetSysColor(COLOR_BTNTEXT)
                                                                     : GetSysColor(COLOR_GRAYTEXT));
      dc->DrawText(number, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // Same rule for the bold font, which is destroyed at the end of each cell.
      if (previous) dc->SelectObject(previous);
    }
  CRect prev = PrevButton(), next = NextButton();
  const bool themed = AreThemesActive();
  const UINT left = DFCS_SCROLLLEFT | (m_prevPressed ? DFCS_PUSHED : 0);
  const UINT right = DFCS_SCROLLRIGHT | (m_nextPressed ? DFCS_PUSHED : 0);
  if (themed) {
    DrawThemedScrollArrow(dc, this, &prev, left);
    DrawThemedScrollArrow(dc, this, &next, right);
  } else {
    DrawFrameControl(dc, &prev, DFC_SCROLL, left);
    DrawFrameControl(dc, &next, DFC_SCROLL, right);
  }
}

void CWndCalend::DrawDays() {
  {
    CClientDC dc(this);
    Draw(&dc);
  }
  CSqlDate picked(m_firstDay);
  // The cell turned back into a date: row 2, column 2 is 16 days after the first one shown.
  picked.AddDays(7 * m_selectedRow + m_selectedColumn);
  *m_target = picked;
  // The 1 in the high word and the calendar's handle are what CComboDate::OnCommand looks for
  // before it shows the date.
  if (m_owner) m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(0, 1), reinterpret_cast<LPARAM>(m_hWnd));
}

// Clamped, so the arrow keys stop at the edges of the grid: Left on a Monday does not go to the
// week before.
void CWndCalend::SelectCell(int row, int column) {
  m_selectedRow = std::clamp(row, 0, 5);
  m_selectedColumn = std::clamp(column, 0, 6);
  DrawDays();
}

// Made for a step of one month either way: month 13 becomes January of the next year, month 0
// December of the one before.
void CWndCalend::ChangeMonth(int step) {
  int y = m_target->GetYear(), m = m_target->GetMonth() + step;
  if (m < 1) {
    m = 12;
    --y;
  } else if (m > 12) {
    m = 1;
    ++y;
  }
  // The day is cut to the length of the new month: 31 January 2024 goes to 29 February, and the
  // next step keeps 29.
  const int d = std::min(m_target->GetDay(), DaysInMonth(m, y));
  m_target->SetDate(y, m, d);
  Layout();
  DrawDays();
}

// TRUE tells PreTranslateMessage that the key is used up and must not reach the combo.
BOOL CWndCalend::HandleKey(UINT key) {
  switch (key) {
    case VK_RETURN: case VK_ESCAPE: case VK_F4: Hide(); return TRUE;
    case VK_PRIOR: ChangeMonth(-1); return TRUE;
    case VK_NEXT: ChangeMonth(1); return TRUE;
    case VK_LEFT: SelectCell(m_selectedRow, m_selectedColumn - 1); return TRUE;
    case VK_RIGHT: SelectCell(m_selectedRow, m_selectedColumn + 1); return TRUE;
    case VK_UP: SelectCell(m_selectedRow - 1, m_selectedColumn); return TRUE;
    case VK_DOWN: SelectCell(m_selectedRow + 1, m_selectedColumn); return TRUE;
    default: return FALSE;
  }
}

// The capture also brings clicks made outside the window, so the point is tested in screen
// coordinates first: days, then arrows, then the combo; a click elsewhere closes the calendar.
void CWndCalend::OnPress(CPoint point, bool doubleClick) {
  POINT screen = point;
  ClientToScreen(&screen);
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  if (window.PtInRect(screen)) {
    if (point.y >= 2 * m_lineHeight && point.x >= m_margin + 2 && point.x < client.right - m_margin - 2) {
      // The inverse of the cell layout in Draw: with a line height of 16, y = 60 gives (60 - 32 -
      // 2) / 16 = row 1. SelectCell clamps what falls beyond the last row or column.
      SelectCell((point.y - 2 * m_lineHeight - 2) / m_lineHeight, (point.x - m_margin - 2) / m_cellWidth);
      Hide();
      // The click that opened the calendar left the combo's button drawn pressed, and its release
      // went to the capture; this draws it up again.
      if (m_owner) m_owner->SendMessage(WM_LBUTTONUP, 0, 0);
      return;
    }
    if (doubleClick) return;
    if (PrevButton().PtInRect(point)) {
      m_prevPressed = 1;
      ChangeMonth(-1);
    } else if (NextButton().PtInRect(point)) {
      m_nextPressed = 1;
      ChangeMonth(1);
    }
    return;
  }
  CRect combo;
  if (m_owner) m_owner->GetWindowRect(&combo);
  if (m_owner && combo.PtInRect(screen)) {
    POINT p = screen;
    m_owner->ScreenToClient(&p);
    // Passed on in the combo's own coordinates: its click handler finds the calendar visible and
    // closes it.
    m_owner->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    return;
  }
  Hide();
}

LRESULT CWndCalend::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT: {
      // wParam is a CFont pointer here, not a font handle, as CreateCalendar sends it. The font is
      // copied, so the sender's may go; WM_GETFONT answers with a CFont pointer too.
      auto* font = reinterpret_cast<CFont*>(wParam);
      if (font) {
        m_font = std::make_unique<CFont>();
        m_font->CreateFontIndirect(&font->Description());
      }
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font.get());
    // Painted when asked as well, so that a picture of it shows its days.
    case WM_PAINT: {
      CPaintDC dc(this);
      Draw(&dc);
      return 0;
    }
    case WM_LBUTTONDOWN: OnPress(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), false); return 0;
    case WM_LBUTTONDBLCLK: OnPress(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true); return 0;
    case WM_LBUTTONUP:
      if (m_prevPressed || m_nextPressed) {
        m_prevPressed = m_nextPressed = 0;
        CClientDC dc(this);
        Draw(&dc);
      }
      return 0;
    case WM_SETFOCUS:
      // Typing belongs to the combo, so the calendar hands back any focus it gets.
      if (m_owner) m_owner->SetFocus();
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- combo

BEGIN_MESSAGE_MAP(CComboDate, CComboBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CComboDate::CComboDate() { m_date.SetNull(); }

BOOL CComboDate::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Keeps PreSubclassWindow, which runs during the creation, from making a calendar as well; it
  // makes one when the combo is attached to an existing window.
  m_createOnSubclass = 0;
  if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
  return CreateCalendar();
}

void CComboDate::PreSubclassWindow() {
  if (m_createOnSubclass) CreateCalendar();
  CComboBox::PreSubclassWindow();
}

BOOL CComboDate::CreateCalendar() {
  if (!m_calendar.Create(this)) return FALSE;
  CFont* font = GetFont();
  if (!font && GetParent()) font = GetParent()->GetFont();
  if (font) m_calendar.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  return TRUE;
}

CString CComboDate::DisplayPattern() const {
  if (m_format == "Y4MD") return "%4Y/%2M/%2D";
  if (m_format == "Y2MD") return "%2Y/%2M/%2D";
  if (m_format == "DMY2") return "%2D/%2M/%2Y";
  // Also the pattern for a format that is not one of the three above.
  return "%2D/%2M/%4Y";
}

void CComboDate::ShowDate() {
  CString text;
  if (!m_date.IsNull()) m_date.Format(text, DisplayPattern());
  // The combo's own text is not read back: a two-digit year would move.
  m_settingOwnText = true;
  ::SetWindowText(m_hWnd, text);
  m_settingOwnText = false;
  // The date shown while the person is at it is selected: what is typed
  // next replaces it.
  if (::GetFocus() == m_hWnd) SetEditSel(0, -1);
}

// Reads a day name, a signed shift, a one-letter day or a numeric date into m_date. False means
// that the text gave no date and m_date is unchanged. With reformat the text is rewritten from
// m_date in both cases, so a refused text is replaced by the previous date; without it the text
// stays as typed.
bool CComboDate::ParseText(BOOL reformat) {
  CString text;
  GetWindowText(text);
  text.Trim();
  text.MakeLower();
  // Day names and shifts count from the date already held, or from today if there is none.
  const CSqlDate base = m_date.IsNull() ? Today() : m_date;
  bool read = true;
  if (text.IsEmpty()) {
    m_date = Today();
  } else if (const int weekday = text.GetLength() == 2 ? DayNameIndex(text) : 0) {
    CSqlDate d(base);
    const int ahead = (weekday - d.GetDayOfWeek() + 7) % 7;
    // The next such day, never the base itself: from a Wednesday (3), "lu" gives (1 - 3 + 7) % 7 =
    // 5 days on, and "me" gives 0, taken as 7.
    d.AddDays(ahead ? ahead : 7);
    m_date = d;
  } else if (text[0] == '+' || text[0] == '-') {
    CSqlDate d(base);
    const int n = DaysAfterSign(text.GetString() + 1);
    d.AddDays(text[0] == '+' ? n : -n);
    m_date = d;
  } else if (text == "a" || text == "d" || text == "h") {
    CSqlDate d = Today();
    // "a" is today, "d" tomorrow and "h" yesterday, whatever date is held.
    d.AddDays(text == "d" ? 1 : text == "h" ? -1 : 0);
    m_date = d;
  } else {
    // Numbers in the order of the format's letters.
    const bool dayFirst = m_format.Left(3) == "DMY";
    // Picks the letters around the year's digit: "DMY2" gives D, M, Y from places 0, 1, 2, and
    // "Y4MD" gives Y, M, D from places 0, 2, 3.
    const char order[3] = {m_format[0], m_format[dayFirst ? 1 : 2], m_format[dayFirst ? 2 : 3]};
    const int yearDigits = m_format.Find("Y4") >= 0 ? 4 : 2;
    int fields[3] = {1, 1, 0};  // day, month, year
    int filled = 0;
    CString run;
    // The added comma closes a last number that is shorter than its field.
    const CString input = text + ",";
    auto finish = [&]() {
      const char letter = order[filled];
      int value = std::atoi(run);
      if (letter == 'Y') {
        // Years under four digits get a century: "49" becomes 2049, "50" becomes 1950, and "024"
        // is first cut to 24, then 2024.
        if (run.GetLength() == 3) value %= 100;
        if (run.GetLength() < 4) value += value < 50 ? 2000 : 1900;
        fields[2] = value;
      } else {
        fields[letter == 'D' ? 0 : 1] = value;
      }
      run.Empty();
      ++filled;
    };
    for (int i = 0; i < input.GetLength() && filled < 3; ++i) {
      const char c = input[i];
      if (c >= '0' && c <= '9') {
        run += c;
        // A full field closes by itself, so separators are optional: with "DMY4", "150524" gives
        // 15, 05 and, closed by the comma, 24 for 2024.
        if (run.GetLength() >= (order[filled] == 'Y' ? yearDigits : 2)) finish();
      } else if (!run.IsEmpty()) {
        finish();
      }
    }
    // A day the month does not have (31/02, 35/13) is refused like an
    // incomplete date: the previous date stays.
    read = filled == 3 && fields[1] >= 1 && fields[1] <= 12 && fields[0] >= 1 &&
           fields[0] <= DaysInMonth(fields[1], fields[2]);
    if (read) m_date.SetDate(fields[2], fields[1], fields[0]);
  }
  if (reformat) ShowDate();
  return read;
}

void CComboDate::ToggleCalendar() {
  if (!m_calendar.m_hWnd) return;
  if (!m_calendarEnabled) {
    m_calendar.Hide();
    return;
  }
  if (m_calendar.IsWindowVisible()) {
    m_calendar.Hide();
    return;
  }
  m_calendar.Show();
  // From here clicks go to OnPress and keys to HandleKey, until Hide releases the capture.
  m_calendar.SetCapture();
}

CRect CComboDate::GetDropButtonRect() const { return ComboDropButtonRect(this); }

void CComboDate::DrawDropButton(bool pressed) { DrawComboDropButton(this, pressed); }

void CComboDate::OnLButtonDown(UINT flags, CPoint point) {
  // Taking the focus can raise CBN_KILLFOCUS. Without this flag OnChildNotify would hide an open
  // calendar, and ToggleCalendar would then open it again instead of closing it.
  m_inOwnClick = 1;
  SetFocus();
  m_inOwnClick = 0;
  ToggleCalendar();
  DrawDropButton(true);
}

void CComboDate::OnLButtonDblClk(UINT flags, CPoint point) {
  m_inOwnClick = 1;
  SetFocus();
  m_inOwnClick = 0;
  DrawDropButton(true);
  ToggleCalendar();
}

void CComboDate::OnLButtonUp(UINT flags, CPoint point) {
  Default();
  DrawDropButton(false);
}

BOOL CComboDate::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    const UINT key = static_cast<UINT>(msg->wParam);
    // The open calendar gets the key first: F4, Return and Esc close it and go no further.
    if (m_calendar.m_hWnd && ::GetCapture() == m_calendar.m_hWnd && m_calendar.HandleKey(key)) return TRUE;
    if (key == VK_F4) {
      ToggleCalendar();
      return TRUE;
    }
    // The other function keys are the dialog's commands: the date typed is
    // read first, as when the focus leaves. A text that gives no date, or
    // none, stays as typed, for the dialog's own check to refuse.
    if (EndsEditBeforeCommand(key)) {
      m_calendar.Hide();
      CString text;
      GetWindowText(text);
      if (!text.Trim().IsEmpty() && ParseText(FALSE)) ShowDate();
    }
  }
  return CComboBox::PreTranslateMessage(msg);
}

LRESULT CComboDate::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    // The text is stored first, since ParseText reads it back from the window. It is left as
    // given, only the date follows.
    const LRESULT r = CComboBox::DefWindowProc(message, wParam, lParam);
    if (!m_settingOwnText) ParseText(FALSE);
    return r;
  }
  return CComboBox::DefWindowProc(message, wParam, lParam);
}

BOOL CComboDate::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The handle is tested as well because 1 is also the value of CBN_SELCHANGE.
  if (HIWORD(wParam) == 1 && reinterpret_cast<HWND>(lParam) == m_calendar.m_hWnd) {
    ShowDate();
    return TRUE;
  }
  return CComboBox::OnCommand(wParam, lParam);
}

BOOL CComboDate::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) {
    ParseText(TRUE);
    if (!m_inOwnClick) m_calendar.Hide();
    // FALSE lets the parent handle the loss of focus too, with the date already read and the text
    // rewritten.
    return FALSE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
