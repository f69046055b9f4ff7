// Edits as a person types into them: the caret placed by a click, selections
// by the mouse and the keyboard, a long text scrolled to keep the caret in
// view, and the Tab sequence of a dialog that keeps what was typed. Text is
// measured by the fixed metric (5 pixels a character for the dialog font),
// so that positions are worked out by hand.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Clock.h"

#include "platform/draw/TextMeasurer.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEdit = 100;

class Edits : public WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    host = CreateWindowEx(0, "#32770", "Saisie", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr, nullptr,
                          nullptr);
  }
  HWND Edit(const char* text, int cx = 200, DWORD style = ES_AUTOHSCROLL) {
    return CreateWindowEx(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | style, 10, 10, cx, 20, host,
                          ControlId(kEdit), nullptr, nullptr);
  }
  static std::pair<int, int> Selection(HWND edit) {
    DWORD a = 0, b = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  static int CharX(HWND edit, int index) { return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, index))); }
  // A point of the host's client area over a character boundary of the edit.
  static POINT At(int editX) { return POINT{10 + editX, 20}; }

  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope{&fixed};
  HWND host = nullptr;
};

TEST_F(Edits, AClickPutsTheCaretInsideTheTextAndTypingGoesThere) {
  HWND edit = Edit("Saint-Germain");
  DialogDriver d(host);
  // The margin is 3 pixels; "Saint" is 25 pixels: its end is at 28. A click
  // two pixels off still takes the nearest boundary.
  d.ClickAt(At(28 + 2));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(5, 5));
  d.Type("X");
  EXPECT_EQ(GetWindowTextString(edit), "SaintX-Germain");
  // Beyond the text: its end.
  d.ClickAt(At(190));
  d.Type("!");
  EXPECT_EQ(GetWindowTextString(edit), "SaintX-Germain!");
  // Before it: its start.
  d.ClickAt(At(1));
  d.Type("[");
  EXPECT_EQ(GetWindowTextString(edit), "[SaintX-Germain!");
}

TEST_F(Edits, SelectionsByMouseAndKeyboard) {
  struct Case {
    const char* what;
    std::function<void(DialogDriver&)> act;
    std::pair<int, int> selection;
    const char* typedOver;  // the text after typing "Z" over the selection
  } cases[] = {
      {"Shift+Left three times from the end",
       [](DialogDriver& d) {
         d.Press(VK_END);
         for (int i = 0; i < 3; ++i) d.Press(VK_LEFT, Input::Shift);
       },
       {10, 13}, "Saint-GermZ"},
      {"Ctrl+A", [](DialogDriver& d) { d.Press('A', Input::Ctrl); }, {0, 13}, "Z"},
      {"Home, then Shift+End", [](DialogDriver& d) { d.Press(VK_HOME); d.Press(VK_END, Input::Shift); }, {0, 13}, "Z"},
      {"a double click on a word", [](DialogDriver& d) { d.DoubleClick(kEdit); }, {6, 13}, "Saint-Z"},
      {"a drag over \"Saint\"", [](DialogDriver& d) { d.Drag(At(3), At(28)); }, {0, 5}, "Z-Germain"},
      {"a click, then a Shift+click", [](DialogDriver& d) { d.ClickAt(At(33)); d.ClickAt(At(63), Input::Shift); },
       {6, 12}, "Saint-Zn"},
      {"Ctrl+Right then Ctrl+Shift+Right from the start",
       [](DialogDriver& d) {
         d.Press(VK_HOME);
         d.Press(VK_RIGHT, Input::Ctrl);
         d.Press(VK_RIGHT, Input::Ctrl | Input::Shift);
       },
       {5, 13}, "SaintZ"},
      {"a selection and Left: the caret at its start, nothing selected",
       [](DialogDriver& d) { d.Press('A', Input::Ctrl); d.Press(VK_LEFT); }, {0, 0}, "ZSaint-Germain"},
  };
  for (const Case& c : cases) {
    HWND edit = Edit("Saint-Germain");
    DialogDriver d(host);
    d.Focus(kEdit);
    SendMessage(edit, EM_SETSEL, 13, 13);
    c.act(d);
    EXPECT_EQ(Selection(edit), c.selection) << c.what;
    d.Type("Z");
    EXPECT_EQ(GetWindowTextString(edit), c.typedOver) << c.what;
    DestroyWindow(edit);
  }
}

TEST_F(Edits, ALongTextScrollsToKeepTheCaretInView) {
  // 60 pixels wide: 54 for the text between the margins, ten characters.
  HWND edit = Edit("", 60);
  DialogDriver d(host);
  d.Focus(kEdit);
  d.Type("Saint-Germain-en-Laye");
  const int end = CharX(edit, 21);
  EXPECT_GE(end, 3);
  EXPECT_LE(end, 57) << "the caret at the end of the text shows";
  EXPECT_LT(CharX(edit, 0), 3) << "the start went out on the left";
  // The picture draws the text from its scrolled origin, clipped to the edit.
  DrawRecorder recorder;
  {
    ScopedPaintRecorder paint(&recorder);
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
  }
  auto texts = recorder.Find("DrawText");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]->args[0], CharX(edit, 0));
  d.Press(VK_HOME);
  EXPECT_EQ(CharX(edit, 0), 3);
  d.Press(VK_END);
  EXPECT_LE(CharX(edit, 21), 57);
  // A click in the scrolled text finds the character under it.
  d.ClickAt(At(CharX(edit, 18)));
  EXPECT_EQ(Selection(edit), std::make_pair(18, 18));
}

TEST_F(Edits, TheSelectionAndTheCaretAreDrawnWhileTheEditHasTheFocus) {
  HWND edit = Edit("Saint-Germain");
  auto paint = [&] {
    auto recorder = std::make_unique<DrawRecorder>();
    ScopedPaintRecorder scope(recorder.get());
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    return recorder;
  };
  DialogDriver d(host);
  d.Focus(kEdit);
  SendMessage(edit, EM_SETSEL, 6, 13);
  auto r = paint();
  bool selection = false, caret = false;
  for (const DrawCall& c : r->Calls()) {
    if (c.op != "FillSolidRect") continue;
    // "Saint-" is 30 pixels: the selection runs from 33 to 68, the caret at 68.
    if (c.args[0] == 33 && c.args[2] == 68 && static_cast<COLORREF>(c.args[4]) == GetSysColor(COLOR_HIGHLIGHT)) selection = true;
    if (c.args[0] == 68 && c.args[2] == 69) caret = true;
  }
  EXPECT_TRUE(selection);
  EXPECT_TRUE(caret);
  bool highlighted = false;
  for (const DrawCall* t : r->Find("DrawText"))
    highlighted = highlighted || (t->text == "Germain" && t->textColor == GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_TRUE(highlighted);
  // Without the focus neither shows.
  SetFocus(nullptr);
  ASSERT_NE(GetFocus(), edit);
  auto unfocused = paint();
  for (const DrawCall& c : unfocused->Calls())
    EXPECT_FALSE(c.op == "FillSolidRect" && static_cast<COLORREF>(c.args[4]) == GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(unfocused->Find("DrawText").size(), 1u);
}

TEST_F(Edits, TheCaretBlinksOnTheLayersClock) {
  Clock::VirtualTimeScope time(2026, 1, 10, 9, 0, 0);
  HWND edit = Edit("Vallée"_w);
  DialogDriver d(host);
  d.Focus(kEdit);
  auto caretDrawn = [&] {
    DrawRecorder recorder;
    ScopedPaintRecorder scope(&recorder);
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    for (const DrawCall& c : recorder.Calls())
      if (c.op == "FillSolidRect" && c.args[2] - c.args[0] == 1) return true;
    return false;
  };
  EXPECT_TRUE(caretDrawn());
  Clock::Advance(600);
  PumpWaitingMessages();
  EXPECT_FALSE(caretDrawn());
  // A key brings it back at once.
  d.Press(VK_LEFT);
  EXPECT_TRUE(caretDrawn());
}

// The edit part of a drop-down combo: the caret placed by a click in its
// text (the list stays up), moved by the arrows, selected with Shift, drawn
// and blinking while the combo has the focus.
TEST_F(Edits, TheEditPartOfAComboHasItsCaretAndSelection) {
  Clock::VirtualTimeScope time(2026, 1, 10, 9, 0, 0);
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 10, 10, 200, 120,
                              host, ControlId(kEdit), nullptr, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Annecy"));
  SetWindowText(combo, "Annecy");
  DialogDriver d(host);
  // The text starts 3 pixels in; "An" ends at 13.
  d.ClickAt(POINT{10 + 13 + 1, 20});
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a click in the text does not drop the list";
  d.Type("X");
  EXPECT_EQ(GetWindowTextString(combo), "AnXnecy");
  d.Press(VK_HOME);
  d.Press(VK_RIGHT);
  d.Press(VK_RIGHT, Input::Shift);
  d.Press(VK_RIGHT, Input::Shift);
  const DWORD sel = static_cast<DWORD>(SendMessage(combo, CB_GETEDITSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), 1);
  EXPECT_EQ(HIWORD(sel), 3);
  auto paint = [&] {
    auto recorder = std::make_unique<DrawRecorder>();
    ScopedPaintRecorder scope(recorder.get());
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    return recorder;
  };
  bool selection = false, caret = false;
  const auto lit = paint();
  for (const DrawCall& c : lit->Calls()) {
    if (c.op != "FillSolidRect") continue;
    // "A" is 5 pixels: the selection runs from 8 to 18, the caret at 18.
    if (c.args[0] == 8 && c.args[2] == 18 && static_cast<COLORREF>(c.args[4]) == GetSysColor(COLOR_HIGHLIGHT)) selection = true;
    if (c.args[0] == 18 && c.args[2] == 19) caret = true;
  }
  EXPECT_TRUE(selection);
  EXPECT_TRUE(caret);
  Clock::Advance(600);
  PumpWaitingMessages();
  bool blinked = true;
  const auto later = paint();
  for (const DrawCall& c : later->Calls())
    if (c.op == "FillSolidRect" && c.args[2] - c.args[0] == 1) blinked = false;
  EXPECT_TRUE(blinked) << "the caret blinks";
  d.Type("Z");
  EXPECT_EQ(GetWindowTextString(combo), "AZnecy");
  // The drop button still drops the list.
  RECT r;
  GetClientRect(combo, &r);
  d.ClickAt(POINT{10 + r.right - 5, 20});
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(Edits, APictureOfAnEditWithItsSelectionAndCaret) {
  ScopedTextMeasurer real(nullptr);
  HWND edit = Edit("Saint-Germain-en-Laye", 120);
  DialogDriver d(host);
  d.Focus(kEdit);
  SendMessage(edit, EM_SETSEL, 6, 13);
  std::filesystem::create_directories(NIVALO_PICTURES);
  EXPECT_TRUE(SaveWindowPng(host, (NIVALO_PICTURES + std::string("/edit_caret_selection.png")).c_str()));
}

// Name, a group of two radio buttons, first name: the Tab sequence of a form.
enum { kName = 200, kMale = 201, kFemale = 202, kFirstName = 203 };
constexpr UINT kFormTemplate = 9410;

DialogTemplate FormTemplate() {
  DialogTemplate t;
  t.id = kFormTemplate;
  t.caption = "Fiche";
  t.cx = 200;
  t.cy = 100;
  t.controls = {{kName, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12},
                {kMale, "Button", "Homme", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 30, 50, 10},
                {kFemale, "Button", "Dame", BS_AUTORADIOBUTTON, 70, 30, 50, 10},
                {kFirstName, "Edit", "", WS_TABSTOP | WS_BORDER | WS_GROUP | ES_AUTOHSCROLL, 10, 50, 100, 12},
                {IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 80, 50, 14}};
  return t;
}
const DialogTemplateRegistration kFormReg(FormTemplate());

using TabOrder = WindowLayerTest;

TEST_F(TabOrder, TabFromARadioButtonGoesOnAndKeepsWhatWasTyped) {
  TestUser user;
  user.ExpectDialog("Fiche", [](HWND w) {
    DialogDriver d(w);
    d.Type("Dupont");
    d.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), d.Control(kMale));
    d.Press(VK_RIGHT);  // among the radio buttons: Dame, checked
    EXPECT_EQ(GetFocus(), d.Control(kFemale));
    EXPECT_TRUE(d.IsChecked(kFemale));
    d.Press(VK_TAB);  // from a button that is no tab stop: the stop after it
    EXPECT_EQ(GetFocus(), d.Control(kFirstName));
    d.Type("Zoé"_w);
    EXPECT_EQ(d.Text(kName), "Dupont") << "the name typed before is kept";
    EXPECT_EQ(d.Text(kFirstName), CString("Zoé"_w));
    // Back into the group: its checked button; Shift+Tab leaves the group whole.
    d.Press(VK_TAB, Input::Shift);
    EXPECT_EQ(GetFocus(), d.Control(kFemale));
    d.Press(VK_TAB, Input::Shift);
    EXPECT_EQ(GetFocus(), d.Control(kName));
    // Tab into an edit selects its text, and the selection is drawn.
    d.Press(VK_TAB, Input::Shift);
    d.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), d.Control(kName));
    DWORD a = 0, b = 0;
    SendMessage(d.Control(kName), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 6u);
    d.Click(IDOK);
  });
  CDialog dialog(kFormTemplate);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
