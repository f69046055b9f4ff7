// The dropped list of a combo box is a window of its own.
#include <utility>
#include <vector>

#include "platform/window/Controls.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace {

using ComboList = WindowLayerTest;

// Filled by HostProc while the list paints and cleared by the test just before that paint, so that
// requests made while the list was dropping do not count.
std::vector<std::pair<UINT, HWND>> g_colours;

// Each entry pairs the message with the window that asks, taken from lParam. The message still
// goes on to DefWindowProc, so the list gets the default answer and draws as usual.
LRESULT HostProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORLISTBOX) g_colours.push_back({message, reinterpret_cast<HWND>(lParam)});
  return DefWindowProc(h, message, wParam, lParam);
}

TEST_F(ComboList, TheDroppedListIsAPopupThatAsksForColoursAndPicksAnItem) {
  // A class of its own lets HostProc see the messages that reach the combo's parent. The later
  // tests need no such hook and use the dialog class "#32770".
  WNDCLASS wc{};
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "ComboHost";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, "ComboHost", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 150, host,
                              ControlId(5), nullptr, nullptr);
  for (const char* s : {"Un", "Deux", "Trois"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // Counted before the drop, so the check does not depend on how many top-level windows there are
  // already. Dropping must add exactly one.
  const size_t before = GetTopLevelWindows().size();
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE);
  const std::vector<HWND> tops = GetTopLevelWindows();
  ASSERT_EQ(tops.size(), before + 1);
  // The list is expected at the end of the top-level windows, and its class name is checked next
  // to be sure it is the right one.
  HWND list = tops.back();
  EXPECT_EQ(GetClassNameText(list), "ComboLBox");
  EXPECT_TRUE(IsWindowVisible(list));
  CRect box, dropped;
  // Both rectangles are in screen coordinates, so they compare directly although one window is a
  // child and the other a popup. The top of the list must touch the bottom of the closed combo,
  // whatever height the combo was created with.
  GetWindowRect(combo, &box);
  GetWindowRect(list, &dropped);
  EXPECT_EQ(dropped.top, box.bottom);
  EXPECT_EQ(dropped.left, box.left);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT), 3);
  g_colours.clear();
  // UpdateWindow sends a paint only if part of the list is invalid, so a WM_PAINT is also sent
  // directly below.
  UpdateWindow(list);
  {
    CClientDC dc(list);
    SendMessage(list, WM_PAINT);
  }
  ASSERT_FALSE(g_colours.empty()) << "the list asks for its colours through the combo";
  RECT item;
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), 0);
  // Five pixels into the third row and halfway down it. LB_GETITEMRECT answers in the list's
  // client coordinates, while the click is given in screen coordinates, hence the conversion.
  POINT p{item.left + 5, (item.top + item.bottom) / 2};
  ClientToScreen(list, &p);
  Input::LeftClick(p);
  // The click lands in the list window, but the choice has to arrive in the combo: row 2 is
  // "Trois". The same click also closes the list.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
  // A hidden window still counts for IsWindow, so the visibility check above does not show that
  // the list is gone. Destroying the combo has to take it along.
  DestroyWindow(combo);
  EXPECT_FALSE(IsWindow(list)) << "the list goes with its combo";
}

TEST_F(ComboList, AnOwnerDrawnComboWithStringsKeepsItsTexts) {
  HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  // CBS_HASSTRINGS makes an owner-drawn combo keep a copy of the letters. Without it the combo
  // would store the pointer as item data, and asking for the text would give that value back.
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 10,
                              10, 120, 150, host, ControlId(6), nullptr, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Slalom"));
  char text[16] = {};
  // The answer is the length without the ending null: 6 for "Slalom", which fits the 16 bytes with
  // its null.
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_STREQ(text, "Slalom");
  // A start of -1 searches from the first item. The whole text must match but case does not count,
  // so "slalom" finds item 0.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("slalom")), 0);
}

}  // namespace

namespace {

// Typing into the edit part of a combo replaces its selection or goes in at
// the caret; a new text puts the caret at its end.
TEST_F(ComboList, TypingReplacesTheEditSelection) {
  // In "Annecy" the range 1 to 3 covers "nn", so typing Z leaves "AZecy", whichever end is given
  // first. A backspace at caret 2 removes the letter before it. An end of -1 means the end of the
  // text, and a start of -1 drops the selection without moving the caret, so the end given with it
  // is ignored.
  struct Case {
    const char* what;
    int start, end;  // CB_SETEDITSEL; start -2: none sent
    const char* typed;
    const char* result;
  } cases[] = {
      {"a new text: the caret at its end", -2, 0, "xy", "Annecyxy"},
      {"all selected", 0, -1, "Lyon", "Lyon"},
      {"caret at the start", 0, 0, "St ", "St Annecy"},
      {"a part selected", 1, 3, "Z", "AZecy"},
      {"backspace over the selection", 0, 3, "\b", "ecy"},
      {"backspace at a caret", 2, 2, "\b", "Anecy"},
      {"selection given backwards", 3, 1, "Z", "AZecy"},
      {"no selection: the caret where it ended", -1, 0, "!", "Annecy!"},
  };
  for (const Case& c : cases) {
    // The windows of a case are not destroyed by the loop, so each case starts from a reset window
    // layer.
    ResetWindowLayer();
    HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 150, host,
                                ControlId(5), nullptr, nullptr);
    // The focus comes before the text because its arrival selects the whole text. In the other
    // order the first case would replace "Annecy" and leave "xy".
    SetFocus(combo);
    SetWindowText(combo, "Annecy");
    // MAKELPARAM keeps 16 bits of each number, so -1 travels as 0xFFFF and the combo must read it
    // as signed.
    if (c.start != -2) SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(c.start, c.end));
    // The characters go to the combo's own window, which must bring them to its edit part. The
    // cast keeps a byte above 127 from becoming negative in wParam.
    for (const char* p = c.typed; *p; ++p) SendMessage(combo, WM_CHAR, static_cast<unsigned char>(*p), 0);
    EXPECT_EQ(GetWindowTextString(combo), c.result) << c.what;
  }
}

// A selection made leftwards with Shift (its caret before its anchor) is
// replaced as any other: BackSpace over "Annecy" selected by Shift+Home
// left "AnnecyAnnecy".
TEST_F(ComboList, ASelectionMadeLeftwardsIsReplacedByWhatIsTyped) {
  struct Case {
    const char* what;
    // Each pair is a virtual key and its modifiers. A modifier of 0 moves the caret and drops the
    // selection.
    std::vector<std::pair<int, unsigned>> keys;
    const char* typed;
    const char* result;
    int from, to;  // CB_GETEDITSEL before typing
  } cases[] = {
      {"Shift+Home, BackSpace", {{VK_HOME, Input::Shift}}, "\b", "", 0, 6},
      {"Shift+Home, a letter", {{VK_HOME, Input::Shift}}, "L", "L", 0, 6},
      {"two Shift+Left, a letter", {{VK_LEFT, Input::Shift}, {VK_LEFT, Input::Shift}}, "Z", "AnneZ", 4, 6},
      {"Home, Shift+End, BackSpace", {{VK_HOME, 0}, {VK_END, Input::Shift}}, "\b", "", 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindowLayer();
    HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 150, host,
                                ControlId(5), nullptr, nullptr);
    SetFocus(combo);
    SetWindowText(combo, "Annecy");
    for (const auto& [key, modifiers] : c.keys) Input::PressKey(key, modifiers);
    // The low word is the start and the high word the end, in text order even when the caret is at
    // the left. Two Shift+Left from the end of "Annecy" give 4 and 6.
    const DWORD sel = static_cast<DWORD>(SendMessage(combo, CB_GETEDITSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), c.from);
    EXPECT_EQ(HIWORD(sel), c.to);
    Input::TypeText(c.typed);
    EXPECT_EQ(GetWindowTextString(combo), c.result);
  }
}

// Delete, Ctrl+X, Ctrl+C and Ctrl+V work on the edit part as in an edit:
// Delete was ignored and a paste did nothing.
TEST_F(ComboList, DeleteCutCopyAndPasteEditTheText) {
  struct Case {
    const char* what;
    const char* clipboard;
    std::vector<std::pair<int, unsigned>> keys;
    // 0 sends no limit. With 8, "Annecy" already takes six places, so only "-l" of the pasted text
    // goes in.
    int limit;
    const char* result;
    const char* clipboardAfter;
  } cases[] = {
      {"Delete at the caret", "", {{VK_HOME, 0}, {VK_DELETE, 0}}, 0, "nnecy", ""},
      {"Delete at the end", "", {{VK_END, 0}, {VK_DELETE, 0}}, 0, "Annecy", ""},
      {"Delete over a selection", "", {{VK_END, 0}, {VK_LEFT, Input::Shift}, {VK_LEFT, Input::Shift}, {VK_DELETE, 0}},
       0, "Anne", ""},
      {"Ctrl+V over the whole text", "Lyon", {{'V', Input::Ctrl}}, 0, "Lyon", "Lyon"},
      {"Ctrl+V at the caret keeps the first line", "-le-Vieux\r\nx", {{VK_END, 0}, {'V', Input::Ctrl}}, 0,
       "Annecy-le-Vieux", "-le-Vieux\r\nx"},
      {"Ctrl+V within the limit", "-le-Vieux", {{VK_END, 0}, {'V', Input::Ctrl}}, 8, "Annecy-l", "-le-Vieux"},
      {"Ctrl+X, End, Ctrl+V", "", {{VK_HOME, 0}, {VK_RIGHT, Input::Shift}, {'X', Input::Ctrl}, {VK_END, 0},
                                   {'V', Input::Ctrl}}, 0, "nnecyA", "A"},
      {"Ctrl+C leaves the text", "", {{VK_HOME, 0}, {VK_END, Input::Shift}, {'C', Input::Ctrl}}, 0, "Annecy",
       "Annecy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindowLayer();
    HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 150, host,
                                ControlId(5), nullptr, nullptr);
    if (c.limit) SendMessage(combo, CB_LIMITTEXT, c.limit);
    // Each case sets its own clipboard, empty text included, so that a cut or copy of the case
    // before cannot reach its result. It is closed before the keys are pressed because the combo
    // has to open it for itself.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(c.clipboard);
    CloseClipboard();
    SetFocus(combo);
    SetWindowText(combo, "Annecy");
    // Taking the focus away and back selects the whole text. That is why the Ctrl+V case turns
    // "Annecy" into "Lyon" without a selecting key, and why the others start with Home or End.
    SetFocus(host);
    SetFocus(combo);
    for (const auto& [key, modifiers] : c.keys) Input::PressKey(key, modifiers);
    EXPECT_EQ(GetWindowTextString(combo), c.result);
    EXPECT_EQ(std::string(GetClipboardText()), c.clipboardAfter);
  }
}

// The focus coming to a combo selects its whole text, and so does Ctrl+A:
// what is typed then replaces the text rather than follows it.
TEST_F(ComboList, TheFocusAndCtrlASelectTheWholeText) {
  HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 150, host,
                              ControlId(5), nullptr, nullptr);
  // A second control gives the focus somewhere to come from, so that the combo gains it after its
  // text is set.
  HWND other = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 50, 120, 20, host, ControlId(6), nullptr, nullptr);
  SetWindowText(combo, "16/01/2027");
  SetFocus(other);
  SetFocus(combo);
  // The first character replaces the selected date and the rest must follow it. If the selection
  // came back after each one, a single character would be left.
  Input::TypeText("20/01/");
  EXPECT_EQ(GetWindowTextString(combo), "20/01/");
  // Home drops the selection first, so the replacement below can come only from Ctrl+A. Without it
  // the result would be "Lyon20/01/".
  Input::PressKey(VK_HOME);
  Input::PressKey('A', Input::Ctrl);
  Input::TypeText("Lyon");
  EXPECT_EQ(GetWindowTextString(combo), "Lyon");
}

}  // namespace

namespace {

// The row under the pointer is lit as the pointer moves over the dropped
// list; the choice is made only by the click.
TEST_F(ComboList, TheDroppedListLightsTheRowUnderThePointer) {
  HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 150, host,
                              ControlId(5), nullptr, nullptr);
  for (const char* s : {"Un", "Deux", "Trois"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SETCURSEL, 0);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE);
  HWND list = GetTopLevelWindows().back();
  // Repaints the whole list under a recorder and returns the text drawn in the highlight text
  // colour, or an empty text if there is none. The list is invalidated first because UpdateWindow
  // would otherwise have nothing to paint.
  auto lit = [&] {
    DrawRecorder recorder;
    ScopedPaintRecorder scope(&recorder);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    CString text;
    for (const DrawCall* t : recorder.Find("DrawText"))
      if (t->textColor == GetSysColor(COLOR_HIGHLIGHTTEXT)) text = t->text;
    return text;
  };
  EXPECT_EQ(lit(), "Un");
  RECT third;
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  POINT over{third.left + 10, (third.top + third.bottom) / 2};
  ClientToScreen(list, &over);
  Input::MouseMove(over);
  EXPECT_EQ(lit(), "Trois");
  // The lit row belongs to the list and the selection to the combo: "Trois" is lit while the combo
  // still answers 0, the item set before the drop.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 0) << "not chosen yet";
  Input::LeftClick(over);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);
  EXPECT_FALSE(IsWindowVisible(list));
}

}  // namespace
