/*
 * Drives the toolkit's controls with scripted keys and window messages and checks the text, scroll
 * offset or drawing calls that result. Drawing is judged through a DrawRecorder, which has to be
 * in place before the paint it should see. The theme library is shared by the whole process, so a
 * test that swaps it puts the previous one back. The scrolling dialog comes from a template
 * registered by number during static initialisation, before a test runs.
 */
#include <filesystem>

#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/BuiltInTheme.h"
#include "ui/dialogs/DlgScrollable.h"
#include "ui/dialogs/Label.h"
#include "ui/dialogs/MaskEdit.h"
#include "ui/dialogs/Themes.h"
#include "ui/grid/GridCtrl.h"

namespace {

using Controls = UiTest;

HWND MakeHost(int cx = 300, int cy = 120) {
  return CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

// The host member comes first because the edit is created as its child. The mask is set once the
// window exists, and the edit takes the focus last so that typed keys arrive there.
struct MaskFixture {
  HWND host = MakeHost();
  CMaskEdit edit;
  MaskFixture(const char* layout, const char* mask, const char* initial) {
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), CWnd::FromHandle(host), 1);
    edit.SetMask(layout, mask, initial);
    edit.SetFocus();
  }
  CString Text() const {
    CString t;
    edit.GetWindowText(t);
    return t;
  }
  int Caret() const {
    int s = 0, e = 0;
    edit.GetSel(s, e);
    return s;
  }
};

TEST_F(Controls, AMaskedEditOverwritesAndSkipsItsFixedCharacters) {
  // The three strings line up position by position. An underscore in the layout is a place to
  // fill; the h at 2 and the quote at 5 are fixed, and the mask repeats them there.
  MaskFixture f("__h__'__", "99h59'99", "00h00'30");
  EXPECT_EQ(f.Text(), "00h00'30");
  f.edit.SetSel(0, 0);
  // The 1 and 2 overwrite positions 0 and 1, the caret passes the h at 2, and the 3 lands at
  // position 3, which leaves the caret at 4.
  Input::TypeText("123");
  EXPECT_EQ(f.Text(), "12h30'30");
  EXPECT_EQ(f.Caret(), 4) << "after the 3, the h skipped";
  f.edit.SetSel(3, 3);
  Input::TypeText("7");
  EXPECT_EQ(f.Text(), "12h30'30") << "7 is above 5";
  Input::TypeText("x");
  EXPECT_EQ(f.Text(), "12h30'30");
  // On a fixed character nothing is typed.
  f.edit.SetSel(2, 2);
  Input::TypeText("4");
  EXPECT_EQ(f.Text(), "12h30'30");
  // Backspace just after the h blanks position 1 and keeps the h.
  f.edit.SetSel(3, 3);
  Input::PressKey(VK_BACK);
  EXPECT_EQ(f.Text(), "1 h30'30");
  EXPECT_EQ(f.Caret(), 1);
  // Delete and Insert do nothing while a mask is set.
  f.edit.SetSel(0, 0);
  Input::PressKey(VK_DELETE);
  EXPECT_EQ(f.Text(), "1 h30'30");
}

TEST_F(Controls, EachMaskCharacterTakesItsClassOfCharacters) {
  // A refusal has two forms. A character of the right kind but out of range is refused silently,
  // such as 6 for the mask 5; one of the wrong kind, such as a letter there, also beeps. Some
  // masks look at the character before: after a 3, # takes 1 but not 2, while after a 2 it takes
  // 9. In the same way $ stops at 2 after a 1, and % at 3 after a 2.
  struct Case {
    const char* mask;
    const char* text;  // the text before, for the limits that look back
    int position;
    char typed;
    bool accepted;
    bool beeps;
  } cases[] = {
      {"5", " ", 0, '5', true, false},  {"5", " ", 0, '6', false, false}, {"5", " ", 0, 'a', false, true},
      {"!", " ", 0, ' ', true, false},  {"!", " ", 0, '1', false, false}, {"!", " ", 0, 'x', false, true},
      {"3#", "3 ", 1, '1', true, false}, {"3#", "3 ", 1, '2', false, false}, {"3#", "2 ", 1, '9', true, false},
      {"1$", "1 ", 1, '2', true, false}, {"1$", "1 ", 1, '3', false, false}, {"2%", "2 ", 1, '3', true, false},
      {"2%", "2 ", 1, '4', false, false}, {"#", " ", 0, 'x', false, true},
      {"?", " ", 0, 'q', true, false},  {"?", " ", 0, ' ', true, false},  {"?", " ", 0, '1', false, true},
      {"A", " ", 0, '1', true, false},  {"A", " ", 0, ' ', false, true},  {"L", " ", 0, 'Z', true, false},
      {"L", " ", 0, '1', false, true},  {"a", " ", 0, ' ', true, false},  {"[", " ", 0, '-', true, false},
      {"[", " ", 0, '1', false, true},  {"{", " ", 0, '7', true, false},  {"}", " ", 0, '~', true, false},
      {"Z", " ", 0, 'Z', false, true},  {"9", " ", 1, '1', false, true},
  };
  for (const Case& c : cases) {
    CMaskEdit edit;
    edit.SetMask(nullptr, c.mask, c.text);
    bool beep = false;
    EXPECT_EQ(edit.CheckChar(static_cast<unsigned char>(c.typed), c.position, &beep), c.accepted)
        << c.mask << " " << c.typed;
    EXPECT_EQ(beep, c.beeps) << c.mask << " " << c.typed;
  }
  // A layout shorter than the mask is dropped; an empty mask is a plain edit.
  CMaskEdit edit;
  edit.SetMask("__", "999", nullptr);
  EXPECT_EQ(edit.m_strLiteral, "");
  EXPECT_EQ(edit.m_str, "");
  edit.SetMask("__", "", nullptr);
  EXPECT_FALSE(edit.IsMaskSet());
}

TEST_F(Controls, ALabelDrawsInItsOwnColourAndFont) {
  // The parent hands the colour request back to the label.
  CWnd host;
  host.CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr);
  CreateWindowEx(0, "Static", "Patientez", WS_CHILD | WS_VISIBLE, 10, 10, 260, 40, host.m_hWnd, ControlId(4100), nullptr,
                 nullptr);
  CLabel label;
  label.SubclassDlgItem(4100, &host);
  label.m_lf.lfItalic = 1;
  label.m_lf.lfWeight = FW_BOLD;
  // A negative height asks for the character height in pixels, without the internal leading. The
  // italic and weight set directly in m_lf have to survive this call, as the checks on the
  // recorded font show.
  label.SetFontSize(-24);
  label.SetTextColor(0x0000FF);
  DrawRecorder recorder;
  {
    // UpdateWindow paints at once, inside the scope. Invalidate alone would only mark the label,
    // and the paint would come after the recorder was removed.
    ScopedPaintRecorder scope(&recorder);
    label.Invalidate();
    label.UpdateWindow();
  }
  auto texts = recorder.Find("DrawText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Patientez");
  EXPECT_EQ(texts[0]->textColor, COLORREF(0x0000FF));
  EXPECT_EQ(texts[0]->bkMode, TRANSPARENT);
  EXPECT_EQ(texts[0]->font.lfHeight, -24);
  EXPECT_EQ(texts[0]->font.lfWeight, FW_BOLD);
  EXPECT_TRUE(texts[0]->font.lfItalic);
}

// With the toolkit's own theme every helper draws its part itself; without
// it the classic frame controls are drawn.
TEST_F(Controls, TheBuiltInThemeDrawsEveryPartAndTheClassicLookStaysWithout) {
  // The lambdas give the helpers one signature, since the size grip takes no flags; having no
  // captures, they convert to plain function pointers.
  struct Part {
    const char* what;
    void (*draw)(CDC*);
  } parts[] = {
      {"check box", [](CDC* dc) { CRect r(0, 0, 13, 13); DrawThemedCheckBox(dc, nullptr, &r, DFCS_CHECKED); }},
      {"push button", [](CDC* dc) { CRect r(0, 0, 40, 20); DrawThemedPushButton(dc, nullptr, &r, DFCS_PUSHED); }},
      {"scroll arrow", [](CDC* dc) { CRect r(0, 0, 17, 17); DrawThemedScrollArrow(dc, nullptr, &r, DFCS_SCROLLDOWN); }},
      {"combo button", [](CDC* dc) { CRect r(0, 0, 17, 17); DrawThemedComboButton(dc, nullptr, &r, 0); }},
      {"size grip", [](CDC* dc) { CRect r(0, 0, 17, 17); DrawThemedSizeGrip(dc, nullptr, &r); }},
  };
  for (bool themed : {false, true}) {
    ThemeLibrary* previous = SetThemeLibrary(themed ? &BuiltInTheme() : nullptr);
    EXPECT_EQ(AreThemesActive(), themed);
    for (const Part& p : parts) {
      CImageDC dc(60, 30);
      DrawRecorder recorder;
      dc.SetRecorder(&recorder);
      p.draw(&dc);
      EXPECT_EQ(recorder.Count("DrawFrameControl") > 0, !themed) << p.what;
      // Without this check a themed helper that drew nothing would pass, as it makes no
      // DrawFrameControl call either.
      EXPECT_GT(recorder.Calls().size(), 0u) << p.what;
    }
    // The combo-box arrow of a scroll-arrow call has no theme part.
    CImageDC dc(20, 20);
    DrawRecorder recorder;
    dc.SetRecorder(&recorder);
    CRect r(0, 0, 17, 17);
    DrawThemedScrollArrowPart(&dc, nullptr, &r, DFCS_SCROLLCOMBOBOX);
    // Expected in both turns of the loop: even with the theme installed, this flag falls back to
    // the classic arrow.
    EXPECT_EQ(recorder.Count("DrawFrameControl"), 1);
    SetThemeLibrary(previous);
  }
}

TEST_F(Controls, APictureOfAThemedGrid) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  ThemeLibrary* previous = SetThemeLibrary(&BuiltInTheme());
  HWND host = MakeHost(360, 160);
  CGridCtrl grid(6, 4, 1, 1);
  grid.Create(CRect(5, 5, 355, 155), CWnd::FromHandle(host), 1);
  const char* heads[] = {"", "Nom", "Présent", "Rang"};
  for (int c = 0; c < 4; ++c) grid.SetItemText(0, c, cp1252::FromUtf8(heads[c]).c_str());
  for (int r = 1; r < 6; ++r) {
    CString n;
    n.Format("%d", r);
    grid.SetItemText(r, 0, n);
    grid.SetItemText(r, 1, r % 2 ? "Dupont" : "Martin");
    grid.SetCellType(r, 2, RUNTIME_CLASS(CGridCellCheck));
    dynamic_cast<CGridCellCheck*>(grid.GetCell(r, 2))->SetCheck(r % 2);
    grid.SetCellType(r, 3, RUNTIME_CLASS(CGridCellNumericSpin));
    grid.SetItemText(r, 3, n);
  }
  DrawRecorder recorder;
  EXPECT_TRUE(SaveWindowPng(host, (folder + "/grid_themed.png").c_str(), &recorder));
  EXPECT_EQ(recorder.Count("DrawFrameControl"), 0);
  SetThemeLibrary(previous);
}

// A dialog taller than its window: the content scrolls by the bar, the
// wheel and a drag of the background.
constexpr UINT kTallTemplate = 0x7E1;
DialogTemplate TallTemplate() {
  DialogTemplate t;
  t.id = kTallTemplate;
  t.caption = "Homologation";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 200;
  t.cy = 200;
  t.controls = {{2001, "Static", "Haut", 0, 10, 10, 80, 10}, {IDOK, "Button", "OK", WS_TABSTOP, 10, 180, 60, 14}};
  return t;
}
// The constructor enters the template during static initialisation; the name is not used again,
// but Tall refers to the template by its number.
const DialogTemplateRegistration kTallReg(TallTemplate());

class Tall : public CDlgScrollable {
 public:
  Tall() : CDlgScrollable(kTallTemplate) { m_placementOn = false; }
  BOOL OnInitDialog() override { return InitScrollable(); }
};

TEST_F(Controls, AScrollableDialogScrollsItsContentWithinItsLimit) {
  Tall dialog;
  ASSERT_TRUE(dialog.Create(kTallTemplate));
  CRect window;
  dialog.GetWindowRect(&window);
  CRect client;
  dialog.GetClientRect(&client);
  // A window 60 pixels shorter than its content (a small screen).
  dialog.m_minTrackSize = CSize(100, 50);
  // The minimum size is lowered beforehand, since it could otherwise keep the window from
  // shrinking. The width stays the same, and the 60 pixels taken from the height become the scroll
  // limit.
  dialog.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - 60, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(dialog.ScrollLimit(), 60);
  CWnd* top = dialog.GetDlgItem(2001);
  CRect before;
  top->GetWindowRect(&before);
  dialog.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(dialog.GetScrollPosition(), 5) << "60 / 20 is raised to 5";
  dialog.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(dialog.GetScrollPosition(), 11) << "60 / 10";
  CRect after;
  top->GetWindowRect(&after);
  EXPECT_EQ(after.top, before.top - 11) << "the content moved up";
  // -120 is one notch towards the user. Twenty of them go well past the 49 pixels that are left,
  // so the offset has to stop at 60.
  for (int i = 0; i < 20; ++i) dialog.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  EXPECT_EQ(dialog.GetScrollPosition(), 60) << "never beyond the limit";
  dialog.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20));
  EXPECT_EQ(dialog.GetScrollPosition(), 20);
  // The high word is 0 here; taking it for a position, as the thumb track does, would throw the
  // content back to the top.
  dialog.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0));
  EXPECT_EQ(dialog.GetScrollPosition(), 20) << "codes above the thumb track are ignored";
  // Dragging the background up by 30 pixels moves the content up by 30,
  // and no further than the limit.
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(GetCursorName(GetCursor()), "IDC_HAND_OPEN");
  dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 70));
  EXPECT_EQ(dialog.GetScrollPosition(), 50);
  dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 20));
  EXPECT_EQ(dialog.GetScrollPosition(), 60);
  dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 20));
  EXPECT_EQ(GetCursorName(GetCursor()), "IDC_HAND_CLOSE");
  // After a resize the bar shows 0 while the content keeps its offset.
  dialog.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - 50, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 0);
  EXPECT_EQ(dialog.GetScrollPosition(), 60);
  dialog.DestroyWindow();
}

TEST_F(Controls, ADialogAsTallAsItsContentDoesNotScroll) {
  Tall dialog;
  ASSERT_TRUE(dialog.Create(kTallTemplate));
  // At its created size nothing is hidden. The limit may even be negative, and clamping to it must
  // not produce a negative offset, so the line, the wheel and the drag are each tried.
  EXPECT_LE(dialog.ScrollLimit(), 0);
  dialog.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  dialog.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 40));
  dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 40));
  EXPECT_EQ(dialog.GetScrollPosition(), 0);
  dialog.DestroyWindow();
}

}  // namespace
