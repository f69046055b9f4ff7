/*
 * Tests a date combo that reads dates typed in free form and opens a calendar under the edit. The
 * tests run on a virtual clock set to Friday 15/03/2024, so texts and keys that depend on today
 * have fixed results. Input goes through simulated keys and clicks or through the window text. The
 * checks then compare the text shown with m_date, because the two may differ until the typed text
 * is read and written back.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/window/PaintDC.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lightgrid/ComboDate.h"

namespace {

using DateCombo = UiTest;

// The clock is the first member, so the virtual time is in force while the combo is built and
// until it is destroyed.
struct DateFixture {
  Clock::VirtualTimeScope now{2024, 3, 15};  // a Friday
  CWnd host;
  CComboDate combo;
  DateFixture() {
    host.CreateEx(0, "#32770", "Dates", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(20, 20, 200, 40), &host, 300));
  }
  // Reads the stored date, not the edit, and gives an empty text for a null date.
  CString Date() const {
    CString out;
    if (!combo.m_date.IsNull()) combo.m_date.Format(out, "%2D/%2M/%4Y");
    return out;
  }
  CString Text() const { return GetWindowTextString(combo.m_hWnd); }
};

// A weekday means the next one after today, so "ve" on a Friday gives the 22nd, not the 15th.
// Two-digit years split at 50: 49 is 2049 and 50 is 1950. An impossible or incomplete date leaves
// the stored one, here 01/01/2020, in place.
TEST_F(DateCombo, TypedTextsBecomeDatesByTheRulesOfTheFormat) {
  struct Case {
    const char* format;
    const char* typed;
    const char* date;  // from Friday 15/03/2024
  } cases[] = {
      {"DMY4", "ve", "22/03/2024"},        {"DMY4", "lu", "18/03/2024"},
      {"DMY4", " +3 ", "18/03/2024"},      {"DMY4", "-15", "29/02/2024"},
      {"DMY4", "+", "15/03/2024"},         {"DMY4", " A", "15/03/2024"},
      {"DMY4", "d", "16/03/2024"},         {"DMY4", "H ", "14/03/2024"},
      {"DMY4", "", "15/03/2024"},          {"DMY4", "1/2/3", "01/02/2003"},
      {"DMY4", "12052023", "12/05/2023"},  {"DMY4", "5.6.49", "05/06/2049"},
      {"DMY4", "5.6.50", "05/06/1950"},    {"DMY4", "1/2/123", "01/02/2023"},
      {"DMY4", "12/05", "01/01/2020"},     {"DMY4", "29/02/2024", "29/02/2024"},
      {"DMY4", "31/02/2023", "01/01/2020"}, {"DMY4", "35/13/2023", "01/01/2020"},
      {"DMY4", "29/02/2023", "01/01/2020"}, {"DMY4", "0/5/2023", "01/01/2020"},
      {"DMY2", "010203", "01/02/2003"},    {"Y4MD", "2023/5/12", "12/05/2023"},
      {"Y2MD", "230512", "12/05/2023"},
  };
  DateFixture f;
  for (const Case& c : cases) {
    f.combo.m_format = c.format;
    // This date lies far from the clock's, so a refused text is recognised by it. It also shows
    // that "d" and the empty text count from today, since they give 2024 dates.
    f.combo.m_date.SetDate(2020, 1, 1);
    if (CString(c.typed).GetLength() == 2 || CString(c.typed).Find('+') >= 0 || CString(c.typed).Find('-') >= 0)
      f.combo.m_date.SetDate(2024, 3, 15);
    ::SetWindowText(f.combo.m_hWnd, c.typed);
    EXPECT_EQ(f.Date(), c.date) << c.format << " [" << c.typed << "]";
  }
  f.combo.m_format = "Y4MD";
  ::SetWindowText(f.combo.m_hWnd, "2023/5/12");
  // Setting the window text changes only the date; ParseText(TRUE) also rewrites the text in the
  // combo's format.
  f.combo.ParseText(TRUE);
  EXPECT_EQ(f.Text(), "2023/05/12");
  f.combo.m_format = "DMY2";
  // 1949 is shown as 49, which would be 2049 if typed, so ShowDate must not lead to the text being
  // parsed again.
  f.combo.m_date.SetDate(1949, 5, 5);
  f.combo.ShowDate();
  EXPECT_EQ(f.Text(), "05/05/49");
  EXPECT_EQ(f.Date(), "05/05/1949") << "the combo's own text is not read back as 2049";
  f.combo.m_format = "DMY4";
  ::SetWindowText(f.combo.m_hWnd, "12/05/2023");
  ::SetWindowText(f.combo.m_hWnd, "31/02/2023");
  f.combo.ParseText(TRUE);
  EXPECT_EQ(f.Text(), "12/05/2023") << "a refused date shows the previous one again";
}

TEST_F(DateCombo, TheCalendarOpensOnTodayAndEveryMoveSetsTheDate) {
  DateFixture f;
  f.combo.SetFocus();
  Input::PressKey(VK_F4);
  ASSERT_TRUE(f.combo.m_calendar.IsWindowVisible());
  EXPECT_EQ(f.Date(), "15/03/2024") << "a null date becomes today";
  EXPECT_EQ(f.combo.m_calendar.m_firstDay.GetDayOfWeek(), 1);
  CString first;
  f.combo.m_calendar.m_firstDay.Format(first, "%2D/%2M/%4Y");
  // 1 March 2024 is a Friday, so the grid starts four days earlier.
  EXPECT_EQ(first, "26/02/2024") << "the Monday on or before the first of the month";
  Input::PressKey(VK_RIGHT);
  EXPECT_EQ(f.Text(), "16/03/2024") << "the edit follows at once";
  Input::PressKey(VK_DOWN);
  EXPECT_EQ(f.Date(), "23/03/2024");
  Input::PressKey(VK_NEXT);
  EXPECT_EQ(f.Date(), "23/04/2024");
  Input::PressKey(VK_ESCAPE);
  EXPECT_FALSE(f.combo.m_calendar.IsWindowVisible());
  EXPECT_EQ(f.Date(), "23/04/2024") << "Escape keeps the date reached";

  // The 31st does not exist in February, so the day becomes 29 and stays 29 when going back to
  // January and December.
  f.combo.m_date.SetDate(2024, 1, 31);
  Input::PressKey(VK_F4);
  Input::PressKey(VK_NEXT);
  EXPECT_EQ(f.Date(), "29/02/2024") << "the day held to the new month";
  Input::PressKey(VK_PRIOR);
  Input::PressKey(VK_PRIOR);
  EXPECT_EQ(f.Date(), "29/12/2023") << "January goes back to December";
  // A click on a day cell picks it and closes.
  CWndCalend& cal = f.combo.m_calendar;
  // Aims at the fourth column of the first row of days, which begins two line heights down. The
  // grid of December 2023 starts on Monday 27 November, so this cell is the 30th.
  POINT p{cal.m_margin + 2 + 3 * cal.m_cellWidth + 5, 2 * cal.m_lineHeight + 2 + cal.m_lineHeight / 2};
  ::ClientToScreen(cal.m_hWnd, &p);
  Input::LeftClick(p);
  EXPECT_FALSE(cal.IsWindowVisible());
  EXPECT_EQ(f.Date(), "30/11/2023") << "the Thursday of the first row";
  // The combo's button opens it; a press on the combo while it is open goes
  // through the calendar's capture and closes it; a press elsewhere too.
  const POINT button = Input::CenterOf(f.combo.m_hWnd);
  Input::LeftClick(button);
  EXPECT_TRUE(cal.IsWindowVisible());
  EXPECT_EQ(::GetCapture(), cal.m_hWnd);
  Input::LeftClick(button);
  EXPECT_FALSE(cal.IsWindowVisible());
  Input::LeftClick(button);
  Input::LeftClick(POINT{390, 390});
  EXPECT_FALSE(cal.IsWindowVisible());
  // The capture must be given back on closing, or the hidden calendar would go on receiving the
  // mouse.
  EXPECT_EQ(::GetCapture(), nullptr);
}

// What a person types into the date shown replaces it, whether he came by
// the mouse (the calendar opening shows the date again) or by Tab, and
// Ctrl+A selects the whole date.
TEST_F(DateCombo, TypingReplacesTheDateShownAndCtrlASelectsIt) {
  DateFixture f;
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 60, 100, 20, f.host.m_hWnd,
                             reinterpret_cast<HMENU>(301)));
  f.combo.m_date.SetDate(2027, 1, 16);
  f.combo.ShowDate();
  // The focus has to be elsewhere first, so that the click is what brings it to the combo.
  other.SetFocus();
  Input::LeftClick(Input::CenterOf(f.combo.m_hWnd));
  ASSERT_TRUE(f.combo.m_calendar.IsWindowVisible());
  Input::PressKey(VK_ESCAPE);
  Input::TypeText("20/01/2027");
  EXPECT_EQ(f.Text(), "20/01/2027");
  // Leaving the combo is what makes it read the typed text.
  other.SetFocus();
  EXPECT_EQ(f.Date(), "20/01/2027");
  f.combo.SetFocus();
  Input::TypeText("21/01/2027");
  EXPECT_EQ(f.Text(), "21/01/2027") << "the focus coming by the keyboard selects the date too";
  // End removes any selection, so only Ctrl+A can cause the replacement that follows.
  Input::PressKey(VK_END);
  Input::PressKey('A', Input::Ctrl);
  Input::TypeText("22/01/2027");
  EXPECT_EQ(f.Text(), "22/01/2027");
}

// A dialog's command on a function key (F2, the save) finds the date typed
// in free form read and shown, as after the focus left the combo; F4 still
// opens the calendar.
TEST_F(DateCombo, AFunctionKeyReadsTheTypedDateBeforeTheDialogsCommand) {
  struct KeyHost : CWnd {
    std::function<bool(MSG*)> keyCommand;
    // Sees a key message before it is dispatched; returning true ends its handling. Without a
    // keyCommand nothing is held back.
    BOOL PreTranslateMessage(MSG* msg) override { return keyCommand && keyCommand(msg); }
  };
  Clock::VirtualTimeScope now{2024, 3, 15};  // a Friday
  KeyHost host;
  host.CreateEx(0, "#32770", "Dates", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
  CComboDate combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(20, 20, 200, 40), &host, 300));
  std::vector<CString> seen;  // the combo's text when each command ran
  host.keyCommand = [&](MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_F2) return false;
    // The text is taken at the moment the command runs. A combo that read its date only afterwards
    // would leave "+3" here.
    seen.push_back(GetWindowTextString(combo.m_hWnd));
    return true;
  };
  combo.m_date.SetDate(2024, 3, 15);
  combo.ShowDate();
  combo.SetFocus();
  Input::TypeText("+3");
  Input::PressKey(VK_F2);
  EXPECT_EQ(seen, std::vector<CString>{"18/03/2024"});
  CString date;
  combo.m_date.Format(date, "%2D/%2M/%4Y");
  EXPECT_EQ(date, "18/03/2024");
  Input::PressKey(VK_F4);
  EXPECT_TRUE(combo.m_calendar.IsWindowVisible());
  Input::PressKey(VK_F2);
  EXPECT_FALSE(combo.m_calendar.IsWindowVisible()) << "the calendar closes as on a click elsewhere";
  // What gives no date stays as typed, and so does an emptied field.
  for (const char* typed : {"lundi", ""}) {
    ::SetWindowText(combo.m_hWnd, "");
    // Set after the text was emptied, because an empty text makes the date today's. The 18th
    // differs from today, so a second reading on F2 would be noticed.
    combo.m_date.SetDate(2024, 3, 18);
    Input::TypeText(typed);
    seen.clear();
    Input::PressKey(VK_F2);
    EXPECT_EQ(seen, std::vector<CString>{typed});
    combo.m_date.Format(date, "%2D/%2M/%4Y");
    EXPECT_EQ(date, "18/03/2024") << typed;
  }
}

TEST_F(DateCombo, APictureOfAnOpenCalendar) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  DateFixture f;
  // 1 June 2024 is a Saturday, so the first row starts on Monday 27 May.
  f.combo.m_date.SetDate(2024, 6, 1);  // a month whose grid starts in May
  f.combo.SetFocus();
  Input::PressKey(VK_F4);
  DrawRecorder recorder;
  ASSERT_TRUE(SaveWindowPng(f.combo.m_calendar.m_hWnd, (folder + "/calendar.png").c_str(), &recorder));
  EXPECT_GT(std::filesystem::file_size(folder + "/calendar.png"), 1000u);
  CString title;
  // The first of the month falls within the first seven days of the grid, so its 24th day always
  // lies in the month shown. Here it is 19 June, although the grid starts in May.
  CSqlDate(2024, 6, 1).Format(title, "%aM %4Y");
  bool titled = false, heads = false;
  for (const DrawCall& c : recorder.Calls()) {
    titled = titled || (c.op == "DrawText" && c.text == title);
    heads = heads || c.text == "Lu.";
  }
  EXPECT_TRUE(titled) << "the month of the 24th day of the grid: " << title.GetString();
  EXPECT_TRUE(heads);
}

}  // namespace
