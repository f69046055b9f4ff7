/*
 * Checks what the toolkit's buttons, banner, themed parts and titled dialog draw, mostly by
 * comparing recorded drawing calls with expected texts, rectangles, fonts and colours. For a
 * button, a native control is created, a toolkit object is attached to it, and a forced paint
 * fills the recorder that the test then reads. Menus and modal dialogs are answered by a user
 * object, which must be installed before the click or the DoModal that needs it. The current user,
 * the theme library and the registered icons are shared beyond a single test, so the order of
 * set-up and removal matters.
 */
#include <functional>
#include <filesystem>

#include "platform/draw/Image.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "preview/ReportEditor.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/dialogs/RichToolTip.h"
#include "ui/dialogs/Themes.h"
#include "ui/dialogs/WndBanner.h"

namespace {

using Toolkit = UiTest;

// The pointers lead into the recorder, so it must be held in a variable for as long as they are
// used; a temporary from Paint would leave them dangling.
std::vector<const DrawCall*> Texts(const DrawRecorder& r) { return r.Find("DrawText"); }

// A popup at the origin without caption or border, so that its client and screen coordinates are
// the same.
HWND MakeHost(int cx = 300, int cy = 100) {
  return CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

// A 120 by 24 button at (10, 10) with control number 1. The coordinates expected of its drawing
// are relative to its own corner.
struct ButtonFixture {
  HWND host = MakeHost();
  CKeyButton button;
  explicit ButtonFixture(const char* caption) {
    CreateWindowEx(0, "Button", caption, WS_CHILD | WS_VISIBLE, 10, 10, 120, 24, host, ControlId(1), nullptr, nullptr);
    button.SubclassDlgItem(1, CWnd::FromHandle(host));
  }
  // Returns the calls of one complete repaint. The scope ends with the function, so later paints
  // are not added to the returned recorder.
  DrawRecorder Paint() {
    DrawRecorder recorder;
    ScopedPaintRecorder scope(&recorder);
    button.Invalidate();
    button.UpdateWindow();
    return recorder;
  }
};

TEST_F(Toolkit, KeyCaptionsAreCutAtTheirMarks) {
  // Each @ switches between plain text and key text, and empty pieces are left out. In "A@B" the
  // mark is not closed, so B is key text to the end; "@@Fermer" opens and closes at once and gives
  // a single plain piece. An empty caption gives no piece.
  struct Case {
    const char* caption;
    std::vector<std::pair<const char*, bool>> segments;
  } cases[] = {
      {"Valider (@F2@)", {{"Valider (", false}, {"F2", true}, {")", false}}},
      {"@F2@", {{"F2", true}}},
      {"A@B", {{"A", false}, {"B", true}}},
      {"@@Fermer", {{"Fermer", false}}},
      {"Fermer @Esc@", {{"Fermer ", false}, {"Esc", true}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    auto got = CKeyButton::SplitCaption(c.caption);
    ASSERT_EQ(got.size(), c.segments.size()) << c.caption;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.segments[i].first) << c.caption;
      EXPECT_EQ(got[i].key, c.segments[i].second) << c.caption;
    }
  }
}

TEST_F(Toolkit, TheKeyOfACaptionIsDrawnInBoldInTheCaptionColour) {
  ButtonFixture f("Valider (@F2@)");
  DrawRecorder r = f.Paint();
  auto texts = Texts(r);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, "Valider (");
  EXPECT_EQ(texts[1]->text, "F2");
  EXPECT_EQ(texts[2]->text, ")");
  EXPECT_EQ(texts[0]->font.lfWeight, FW_NORMAL);
  EXPECT_EQ(texts[1]->font.lfWeight, FW_BOLD);
  EXPECT_EQ(texts[2]->font.lfWeight, FW_NORMAL);
  EXPECT_EQ(texts[1]->textColor, GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(texts[0]->textColor, GetSysColor(COLOR_BTNTEXT));
  // One after the other, centred as a block.
  EXPECT_EQ(texts[1]->args[0], texts[0]->args[2]);
  EXPECT_EQ(texts[2]->args[0], texts[1]->args[2]);
  EXPECT_NEAR(texts[0]->args[0], 120 - texts[2]->args[2], 1);
  for (const DrawCall* t : texts) EXPECT_FALSE(t->format & DT_CENTER);
  // The kit's gradient face, inset by one pixel.
  auto gradients = r.Find("GradientFill");
  ASSERT_EQ(gradients.size(), 1u);
  // The order is direction, top left corner, its colour, bottom right corner, its colour. The 120
  // by 24 face less one pixel on each side runs from (1, 1) to (119, 23).
  EXPECT_EQ(gradients[0]->args, (std::vector<int>{GRADIENT_FILL_RECT_V, 1, 1, 255, 255, 255, 119, 23, 0xC8, 0xC8, 0xD8}));
}

TEST_F(Toolkit, ADisabledKeyButtonIsEngravedWithoutBold) {
  ButtonFixture f("Valider (@F2@)");
  f.button.EnableButton(FALSE);
  DrawRecorder r = f.Paint();
  auto texts = Texts(r);
  // The marks are taken out and the caption is drawn twice as one text: first the highlight, one
  // pixel to the right, then the grey text over it. In the other order the highlight would cover
  // the grey.
  ASSERT_EQ(texts.size(), 2u);
  for (const DrawCall* t : texts) {
    EXPECT_EQ(t->text, "Valider (F2)");
    EXPECT_EQ(t->font.lfWeight, FW_NORMAL);
  }
  EXPECT_EQ(texts[0]->textColor, GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(texts[1]->textColor, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(texts[0]->args[0], texts[1]->args[0] + 1);
}

// The pointer lights a key button; leaving it, to the dialog or off every
// window, puts the light out and repaints the face.
TEST_F(Toolkit, AHoveredKeyButtonIsNoLongerLitOnceThePointerLeaves) {
  ButtonFixture f("Valider (@F2@)");
  DialogDriver d(f.host);
  // The first point is still on the host but off the button, which ends at (130, 34); the second
  // is outside every window the test makes.
  for (POINT away : {POINT{200, 80}, POINT{2000, 2000}}) {
    d.MoveOver(1);
    EXPECT_TRUE(f.button.IsHot());
    // Clears the repaint that lighting the button asked for, so that an update region found
    // afterwards comes from the pointer leaving.
    ValidateRect(f.button.m_hWnd, nullptr);
    Input::MouseMove(away);
    EXPECT_FALSE(f.button.IsHot());
    CRect update;
    EXPECT_TRUE(GetUpdateRect(f.button.m_hWnd, &update, FALSE)) << "the face is drawn again";
  }
  // The lit face is the kit's hot gradient.
  d.MoveOver(1);
  DrawRecorder lit = f.Paint();
  ASSERT_EQ(lit.Count("GradientFill"), 1);
  EXPECT_EQ(lit.Find("GradientFill")[0]->args[8], GetRValue(f.button.m_faceBottomHot));
}

TEST_F(Toolkit, AnIconByNumberIsDrawnLeftOfTheCaption) {
  ButtonFixture f("Valider (@F2@)");
  ASSERT_TRUE(f.button.SetIcon(181, 16, 16));
  DrawRecorder r = f.Paint();
  auto icons = r.Find("DrawIcon");
  ASSERT_EQ(icons.size(), 1u);
  // 4 pixels in from the left, centred on the 24 pixels of the height.
  EXPECT_EQ(icons[0]->args, (std::vector<int>{4, 4, 16, 16}));
  auto texts = Texts(r);
  ASSERT_EQ(texts.size(), 3u);
  // The caption is centred in what the icon leaves: from 20 to 120.
  EXPECT_GE(texts[0]->args[0], 20);
  // The icon takes 4 + 16 pixels and 4 more of space, hence 20. The free space on either side of
  // the caption is measured from there and not from the button's edge.
  EXPECT_NEAR(texts[0]->args[0] - 20, 120 - texts[2]->args[2], 1);

  // Pressed, icon and caption move one pixel right and down.
  f.button.SetState(TRUE);
  DrawRecorder pressed = f.Paint();
  ASSERT_EQ(pressed.Count("DrawIcon"), 1);
  EXPECT_EQ(pressed.Find("DrawIcon")[0]->args, (std::vector<int>{5, 5, 16, 16}));
  f.button.SetState(FALSE);

  // A caption without marks gives the kit's text the same room.
  ButtonFixture plain("Imprimer");
  plain.button.SetIcon(177);
  DrawRecorder p = plain.Paint();
  ASSERT_EQ(Texts(p).size(), 1u);
  EXPECT_EQ(Texts(p)[0]->args[0], 20);
  EXPECT_EQ(Texts(p)[0]->args[2], 120);
}

TEST_F(Toolkit, ButtonIconsOfEveryNumberTheDialogsNameArePictures) {
  for (UINT id : {174u, 176u, 177u, 178u, 179u, 180u, 181u, 182u, 183u, 185u, 186u, 192u, 193u, 194u, 230u, 232u}) {
    HICON icon = LoadIcon(AfxGetResourceHandle(), id);
    ASSERT_TRUE(icon) << id;
    EXPECT_GE(GetIconSize(icon).cx, 16) << id;
    // Drawn, not blank: some pixels are opaque and some are not the key colour.
    int opaque = 0;
    for (int y = 0; y < icon->image.GetHeight(); ++y)
      for (int x = 0; x < icon->image.GetWidth(); ++x) opaque += icon->image.GetPixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(opaque, 20) << id;
  }
}

TEST_F(Toolkit, AnIconNumberWithoutAPictureLeavesTheCaptionWholeUntilOneIsRegistered) {
  ButtonFixture f("Imprimer");
  // Nothing has registered 64999 yet, so the call fails and the caption keeps its full width. The
  // entry made further down is not removed, so another test must not count on this number being
  // free.
  EXPECT_FALSE(f.button.SetIcon(64999));
  DrawRecorder none = f.Paint();
  EXPECT_EQ(none.Count("DrawIcon"), 0);
  ASSERT_EQ(Texts(none).size(), 1u);
  EXPECT_EQ(Texts(none)[0]->args[0], 0);

  Image red;
  red.Create(16, 16, RGB(200, 0, 0));
  RegisterIconResource(64999, red);
  EXPECT_TRUE(f.button.SetIcon(64999));
  EXPECT_EQ(f.Paint().Count("DrawIcon"), 1);
}

TEST_F(Toolkit, ADisabledButtonsIconIsGreyed) {
  ButtonFixture f("Valider (@F2@)");
  Image green;
  green.Create(16, 16, RGB(0, 200, 0));
  RegisterIconResource(64998, green);
  f.button.SetIcon(64998);
  f.button.EnableButton(FALSE);
  const std::string path = NIVALO_PICTURES + std::string("/disabled_key_button.png");
  std::filesystem::create_directories(NIVALO_PICTURES);
  ASSERT_TRUE(SaveWindowPng(f.button.m_hWnd, path.c_str()));
  Image shown;
  ASSERT_TRUE(shown.Load(path.c_str()));
  // The button is saved by itself, so these are its own coordinates: the icon covers 4 to 20 both
  // ways and (12, 12) is its middle. The source picture has no red, so a red value above 60 comes
  // from the grey mixed in.
  const COLORREF c = shown.GetPixel(12, 12);
  EXPECT_NE(c, RGB(0, 200, 0));
  EXPECT_GT(GetRValue(c), 60) << "faded towards grey";
}

// The user of a menu button: keeps what was asked and picks one command.
struct MenuRecorder : UserInterface {
  // Takes the place of the current user for the object's lifetime and gives it back in the
  // destructor, so such objects must be nested. previous is the last member, so the others are
  // ready when SetCurrentUser receives this.
  MenuRecorder() : previous(SetCurrentUser(this)) {}
  ~MenuRecorder() override { SetCurrentUser(previous); }
  int MessageBox(const MessageBoxRequest&) override { return IDOK; }
  // The request is kept first, then during runs while the button still waits for its menu, and
  // answer is read last. A test can therefore look at the button with the menu open; an empty
  // during is skipped.
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    asked.push_back(request);
    if (during) during();
    return answer;
  }
  unsigned answer = 0;
  std::function<void()> during;
  std::vector<MenuRequest> asked;
  UserInterface* previous;
};

// A window holding a menu button, as the tools dialog's: a click opens the
// menu under the button when the click fell on the arrow (or always, for a
// whole menu button), and writes down the answer.
class MenuButtonHost : public CWnd {
 public:
  // The click arrives as BN_CLICKED from control 1, the number ButtonFixture gives its button.
  // TrackMenu returns once the menu is answered, with 0 if it was dismissed. The drop-down state
  // is cleared only after that, because IsArrowClicked depends on it.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1 && HIWORD(wParam) == BN_CLICKED) {
      if (!arrowOnly || button->IsArrowClicked()) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 1, "Mode Portrait");
        menu.AppendMenu(MF_STRING, 2, "Mode Paysage");
        answers.push_back(static_cast<int>(button->TrackMenu(&menu)));
        button->ClearDropDownState();
      } else {
        answers.push_back(-1);  // the button itself
      }
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
  CKeyButton* button = nullptr;
  bool arrowOnly = true;
  std::vector<int> answers;
};

TEST_F(Toolkit, AMenuButtonShowsItsMenuUnderItselfAndAnswersTheCommand) {
  ButtonFixture f("Impression (@F5@)");
  MenuButtonHost host;
  host.SubclassWindow(f.host);
  host.button = &f.button;
  f.button.SetDropDown(true);
  EXPECT_EQ(f.button.GetArrowRect(), CRect(106, 0, 120, 24));
  MenuRecorder user;
  DialogDriver d(f.host);

  user.answer = 2;
  bool pressed = false;
  user.during = [&] { pressed = f.button.IsPressed(); };
  // 10 is the button's offset in the host; 113 lies between 106 and 120 and so hits the arrow,
  // whereas the 40 used further down hits the face.
  d.ClickAt(POINT{10 + 113, 10 + 12});  // on the arrow
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_TRUE(pressed) << "drawn pressed while its menu is open";
  const MenuRequest& asked = user.asked[0];
  CRect button;
  f.button.GetWindowRect(&button);
  EXPECT_TRUE(asked.placed);
  EXPECT_EQ(asked.x, button.left);
  EXPECT_EQ(asked.y, button.bottom);
  ASSERT_EQ(asked.entries.size(), 2u);
  EXPECT_EQ(asked.entries[1].text, "Mode Paysage");
  EXPECT_EQ(host.answers, (std::vector<int>{2}));
  EXPECT_FALSE(f.button.IsArrowClicked());
  EXPECT_FALSE(f.button.IsPressed());

  // On the face: the button's own action, no menu.
  d.ClickAt(POINT{10 + 40, 10 + 12});
  EXPECT_EQ(user.asked.size(), 1u);
  // Dismissed: 0.
  user.answer = 0;
  d.ClickAt(POINT{10 + 113, 10 + 12});
  EXPECT_EQ(host.answers, (std::vector<int>{2, -1, 0}));

  // A whole menu button opens its menu wherever it is clicked.
  host.arrowOnly = false;
  user.answer = 1;
  d.ClickAt(POINT{10 + 40, 10 + 12});
  EXPECT_EQ(host.answers.back(), 1);
  // host is destroyed before f, which still has a button in this window, so it lets go of the
  // window first.
  host.UnsubclassWindow();
}

TEST_F(Toolkit, TheDropDownArrowIsDrawnAndTheCaptionKeepsClearOfIt) {
  ButtonFixture f("Impression (@F5@)");
  f.button.SetDropDown(true);
  DrawRecorder r = f.Paint();
  auto polygons = r.Find("Polygon");
  ASSERT_EQ(polygons.size(), 1u);
  auto texts = Texts(r);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_LE(texts[2]->args[2], 106);
  for (const DrawCall* p : polygons)
    for (size_t i = 0; i + 1 < p->args.size(); i += 2) EXPECT_GE(p->args[i], 106);
}

TEST_F(Toolkit, APictureOfKeyButtonsWithIconsAndAMenuButton) {
  HWND host = MakeHost(420, 60);
  struct Spec {
    const char* caption;
    UINT icon;
    bool dropDown;
  } specs[] = {{"Valider (@F2@)", 181, false}, {"Annuler (@Esc@)", 179, false}, {"Impression (@F5@)", 177, true}};
  CKeyButton buttons[3];
  for (int i = 0; i < 3; ++i) {
    CreateWindowEx(0, "Button", specs[i].caption, WS_CHILD | WS_VISIBLE, 10 + i * 135, 16, 128, 26, host,
                   ControlId(1 + i), nullptr, nullptr);
    buttons[i].SubclassDlgItem(1 + i, CWnd::FromHandle(host));
    buttons[i].SetIcon(specs[i].icon);
    buttons[i].SetDropDown(specs[i].dropDown);
  }
  std::filesystem::create_directories(NIVALO_PICTURES);
  DrawRecorder r;
  EXPECT_TRUE(SaveWindowPng(host, (NIVALO_PICTURES + std::string("/key_buttons_icons.png")).c_str(), &r));
  EXPECT_EQ(r.Count("DrawIcon"), 3);
}

TEST_F(Toolkit, ACaptionWithoutMarksIsTheKitsOwn) {
  ButtonFixture f("Imprimer");
  DrawRecorder r = f.Paint();  // the calls live in the recorder: keep it
  auto texts = Texts(r);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Imprimer");
  EXPECT_TRUE(texts[0]->format & DT_CENTER);
}

// One row of the placement table: the band, the corner expected for the icon, and what is left for
// the caption. In the first row an icon of 16 in a band 40 high sits 5 from the left and (40 - 16)
// / 2 = 12 down, and the caption starts at 5 + 16 = 21. On a left band the same icon value leads
// to the bottom, 200 - 16 - 3 = 181.
struct BannerCase {
  int position, icon;
  CRect band;
  int x, y;
  CRect captionRect;
};

TEST_F(Toolkit, TheBannerPlacesItsIconByTheTable) {
  // The banner's own icon, a module resource of 16 by 16.
  HICON flag = LoadIcon(AfxGetResourceHandle(), 5663);
  ASSERT_TRUE(flag);
  ASSERT_EQ(GetIconSize(flag), CSize(16, 16));
  const BannerCase cases[] = {
      {BANNER_TOP, 0x05, CRect(0, 0, 200, 40), 5, 12, CRect(21, 0, 200, 40)},
      {BANNER_TOP, 0x0A, CRect(0, 0, 200, 40), 179, 1, CRect(0, 0, 179, 40)},
      {BANNER_TOP, 0x12, CRect(0, 0, 200, 40), 179, 23, CRect(0, 0, 179, 40)},
      {BANNER_LEFT, 0x05, CRect(0, 0, 40, 200), 12, 181, CRect(0, 0, 40, 181)},
      {BANNER_LEFT, 0x12, CRect(0, 0, 40, 200), 23, 3, CRect(0, 3, 40, 200)},
      {BANNER_RIGHT, 0x09, CRect(0, 0, 40, 200), 24, 3, CRect(0, 19, 40, 200)},
      {BANNER_RIGHT, 0x12, CRect(0, 0, 40, 200), 1, 181, CRect(0, 0, 40, 181)},
  };
  for (const BannerCase& c : cases) {
    CWndBanner banner;
    ASSERT_TRUE(banner.SetIcon(flag));
    // SetIcon makes the banner the owner. The flag is reused by each row, so ownership is taken
    // back before the banner's destructor could free it.
    banner.m_iconOwned = false;
    banner.m_position = c.position;
    banner.m_iconPosition = c.icon;
    DrawRecorder r;
    CDC dc;
    dc.SetRecorder(&r);
    // A copy, because DrawBandIcon cuts the icon's share off the rectangle it is given.
    CRect rect = c.band;
    banner.DrawBandIcon(&dc, rect);
    auto icons = r.Find("DrawIcon");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->args, (std::vector<int>{c.x, c.y, 16, 16})) << c.position << "/" << c.icon;
    EXPECT_EQ(rect, c.captionRect) << c.position << "/" << c.icon;
  }
}

TEST_F(Toolkit, BannerBackgroundsAndCaptions) {
  CWndBanner banner;
  banner.m_caption = "Liste des concurrents inscrits à l'épreuve"_w;
  DrawRecorder r;
  CDC dc;
  dc.SetRecorder(&r);
  // Equal colours make a flat band.
  banner.m_color1 = banner.m_color2 = RGB(1, 2, 3);
  banner.DrawBackground(&dc, CRect(0, 0, 100, 20));
  EXPECT_EQ(r.Count("FillSolidRect"), 1);
  EXPECT_EQ(r.Count("GradientFill"), 0);
  // A left band runs from colour 2 at the top to colour 1 at the bottom.
  r.Clear();
  banner.m_color1 = 0xFF8000;
  banner.m_color2 = 0x800000;
  banner.m_position = BANNER_LEFT;
  banner.DrawBackground(&dc, CRect(0, 0, 20, 100));
  auto g = r.Find("GradientFill");
  ASSERT_EQ(g.size(), 1u);
  // COLORREF holds blue in the highest of its three colour bytes: 0x800000 gives (0, 0, 0x80) at
  // the top and 0xFF8000 gives (0, 0x80, 0xFF) at the bottom.
  EXPECT_EQ(g[0]->args, (std::vector<int>{GRADIENT_FILL_RECT_V, 0, 0, 0, 0, 0x80, 20, 100, 0, 0x80, 0xFF}));
  // and its caption reads upwards from the bottom-left corner.
  r.Clear();
  banner.DrawCaption(&dc, CRect(0, 0, 20, 100));
  auto out = r.Find("TextOut");
  ASSERT_EQ(out.size(), 1u);
  // 5 in from the left and 3 up from the bottom at 100. The escapement is in tenths of a degree,
  // so 900 turns the text by a quarter to read upwards.
  EXPECT_EQ(out[0]->args, (std::vector<int>{5, 97}));
  EXPECT_EQ(out[0]->font.lfEscapement, 900);
  // A top band cuts a long caption with an ellipsis inside its margins.
  r.Clear();
  banner.m_position = BANNER_TOP;
  banner.DrawCaption(&dc, CRect(0, 0, 60, 20));
  auto t = r.Find("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->format, 0x8025u);
  EXPECT_EQ(t[0]->args, (std::vector<int>{5, 3, 55, 17}));
}

TEST_F(Toolkit, ASecondIconFreesTheFirst) {
  Image picture;
  picture.Create(16, 16, RGB(0, 0, 255));
  CWndBanner banner;
  // Two handles to equal pictures, so each can be followed alone. The banner owns what it is
  // given, and a DestroyIcon that fails shows the handle is already gone; setting a null icon
  // frees the current one too.
  HICON first = CreateIconFromImage(picture);
  HICON second = CreateIconFromImage(picture);
  EXPECT_TRUE(banner.SetIcon(first));
  EXPECT_TRUE(banner.SetIcon(second));
  EXPECT_FALSE(DestroyIcon(first));  // already freed by the banner
  EXPECT_TRUE(banner.SetIcon(nullptr));
  EXPECT_FALSE(DestroyIcon(second));
}

// Acts as the theme library and notes the part and state of each drawing. The object returns
// itself as the handle, because a null handle would mean that the class has no theme data; closing
// it therefore frees nothing.
class RecordingThemes : public ThemeLibrary {
 public:
  bool active = true;
  std::vector<std::vector<int>> drawn;
  CString lastClass;
  bool IsThemeActive() override { return active; }
  void* OpenThemeData(HWND, const char* themeClass) override {
    lastClass = themeClass;
    return this;
  }
  void CloseThemeData(void*) override {}
  void DrawThemeBackground(void*, CDC*, int part, int state, const RECT*) override { drawn.push_back({part, state}); }
};

TEST_F(Toolkit, ThemedPartsUseTheirPartAndStateOrTheClassicDrawing) {
  RecordingThemes themes;
  SetThemeLibrary(&themes);
  DrawRecorder r;
  CDC dc;
  dc.SetRecorder(&r);
  CRect rect(0, 0, 16, 16);
  // Arrows have four states per direction: flag 1 starts at 1 * 4 + 1 = 5, pushed adds 2 to give
  // 7, and flag 3 when inactive gives 3 * 4 + 4 = 16. Inactive wins over pushed, and checked adds
  // 4 to a check box state, so 4 becomes 8.
  struct Case {
    void (*draw)(CDC*, CWnd*, const RECT*, UINT);
    UINT flags;
    std::vector<int> partState;  // empty: drawn the classic way
  } cases[] = {
      {DrawThemedScrollArrow, 1, {1, 5}},
      {DrawThemedScrollArrow, 1 | DFCS_PUSHED, {1, 7}},
      {DrawThemedScrollArrow, 3 | DFCS_PUSHED | DFCS_INACTIVE, {1, 16}},
      {DrawThemedScrollArrow, DFCS_SCROLLCOMBOBOX, {}},
      {DrawThemedComboButton, DFCS_PUSHED, {1, 3}},
      {DrawThemedFrame, DFCS_CHECKED | DFCS_PUSHED, {3, 7}},
      {DrawThemedCheckBox, DFCS_INACTIVE | DFCS_PUSHED, {3, 4}},
      {DrawThemedCheckBox, DFCS_INACTIVE | DFCS_PUSHED | DFCS_CHECKED, {3, 8}},
      {DrawThemedPushButton, DFCS_INACTIVE, {1, 4}},
  };
  for (const Case& c : cases) {
    themes.drawn.clear();
    r.Clear();
    c.draw(&dc, nullptr, &rect, c.flags);
    if (c.partState.empty()) {
      EXPECT_TRUE(themes.drawn.empty()) << c.flags;
      EXPECT_EQ(r.Count("DrawFrameControl"), 1) << c.flags;
    } else {
      ASSERT_EQ(themes.drawn.size(), 1u) << c.flags;
      EXPECT_EQ(themes.drawn[0], c.partState) << c.flags;
    }
  }
  // Themes switched off: the functions that test the flag draw the classic part.
  themes.active = false;
  SetThemeLibrary(&themes);
  themes.drawn.clear();
  r.Clear();
  DrawThemedScrollArrow(&dc, nullptr, &rect, 1);
  DrawThemedFrame(&dc, nullptr, &rect, DFCS_CHECKED);
  EXPECT_TRUE(themes.drawn.empty());
  EXPECT_EQ(r.Count("DrawFrameControl"), 2);
  // No theme library at all (Linux): everything is classic.
  SetThemeLibrary(nullptr);
  r.Clear();
  DrawThemedPushButton(&dc, nullptr, &rect, 0);
  DrawThemedSizeGrip(&dc, nullptr, &rect);
  EXPECT_EQ(r.Count("DrawFrameControl"), 2);
  EXPECT_EQ(PrefixSpace("U14"), " U14");
}

// A sample titled dialog with function-key buttons and a title band.
constexpr UINT kSampleTemplate = 0x7F0;
enum { kBand = 2001, kName = 2002, kTools = 2003 };

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.id = kSampleTemplate;
  t.caption = "Saisie des concurrents";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 260;
  t.cy = 120;
  t.controls = {
      {kBand, "Static", "", 0, 0, 0, 260, 20},
      {-1, "Static", "Nom", 0, 8, 32, 40, 10},
      {kName, "Edit", "DUPONT", WS_TABSTOP | WS_BORDER, 50, 30, 120, 12},
      {kTools, "Button", "Outils (@F12@)", WS_TABSTOP, 8, 100, 70, 14},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 110, 100, 70, 14},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 185, 100, 70, 14},
  };
  return t;
}
const DialogTemplateRegistration kSampleReg(SampleTemplate());

class SampleTitled : public CMyDialog {
 public:
  // Anchors and key bindings are entered before DoModal creates the window. F2 is tied to OnKeyOk
  // here, which is how the resize test ends with IDOK.
  SampleTitled() : CMyDialog(kSampleTemplate) {
    m_placementOn = false;
    m_anchors.Add(MakeAnchor(kBand, 0x43));
    m_anchors.Add(MakeAnchor(IDOK, 0x0C));
    m_anchors.Add(MakeAnchor(IDCANCEL, 0x0C));
    m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kBand, band);
    DDX_Control(dx, kTools, tools);
    DDX_Control(dx, IDOK, ok);
    DDX_Control(dx, IDCANCEL, cancel);
  }
  BOOL OnInitDialog() override {
    // Must come first: the lines below use the attached band and the title that m_banner holds by
    // then.
    CMyDialog::OnInitDialog();
    band.m_position = BANNER_TOP;
    band.m_color1 = 0xFF8000;
    band.m_color2 = 0x800000;
    band.m_captionColor = 0x00FFFF;
    band.m_font.lfHeight = -14;
    band.m_font.lfWeight = FW_BOLD;
    band.m_caption = m_banner.m_title;
    band.SetIcon(LoadIcon(AfxGetResourceHandle(), 5663));
    band.m_iconOwned = false;
    return TRUE;
  }
  CWndBanner band;
  CKeyButton tools, ok, cancel;
};

TEST_F(Toolkit, TheTitledDialogKeepsItsTitleAndRepaintsEverythingOnResize) {
  TestUser user;
  SampleTitled dialog;
  user.ExpectDialog("Saisie", [&](HWND w) {
    EXPECT_EQ(dialog.m_banner.m_title, "Saisie des concurrents");
    EXPECT_EQ(dialog.m_banner.m_subtitle, "NIVALO Version 21.1f");
    EXPECT_EQ(dialog.m_banner.m_iconPosition, 5);
    // With nothing left to repaint, the update region read below comes from the resize alone.
    // Widening by 40 would by itself expose only the new strip; the dialog must ask for its whole
    // client area.
    ValidateRect(w, nullptr);
    CRect r;
    GetWindowRect(w, &r);
    SetWindowPos(w, nullptr, 0, 0, r.Width() + 40, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CRect update, client;
    GetUpdateRect(w, &update, FALSE);
    GetClientRect(w, &client);
    EXPECT_EQ(update, client);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(Toolkit, APictureOfTheSampleDialogAndItsTooltip) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  TestUser user;
  SampleTitled dialog;
  DrawRecorder recorder;
  user.ExpectDialog("Saisie", [&](HWND w) {
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/titled_dialog.png").c_str(), &recorder));
    dialog.m_richToolTip.ShowText("[B] Dossard 12\nCatégorie U14"_w);
    ASSERT_TRUE(dialog.m_richToolTip.m_hWnd);
    EXPECT_TRUE(dialog.m_richToolTip.IsWindowVisible());
    DrawRecorder tip;
    EXPECT_TRUE(SaveWindowPng(dialog.m_richToolTip.m_hWnd, (folder + "/rich_tooltip.png").c_str(), &tip));
    // The canvas, a child of the popup, draws the text.
    bool text = false;
    for (const DrawCall& c : tip.Calls()) text = text || c.text.Find("Dossard 12") >= 0;
    EXPECT_TRUE(text);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  dialog.DoModal();
  EXPECT_TRUE(std::filesystem::file_size(folder + "/titled_dialog.png") > 1000);
  // The band's caption and the buttons' keys are in the picture's calls.
  bool key = false, title = false;
  for (const DrawCall& c : recorder.Calls()) {
    // F12 as a bold text of its own shows that the caption was cut at its marks inside a real
    // dialog too. The recorder keeps the calls after the window is gone.
    if (c.op == "DrawText" && c.text == "F12" && c.font.lfWeight == FW_BOLD) key = true;
    if (c.op == "DrawText" && c.text == "Saisie des concurrents") title = true;
  }
  EXPECT_TRUE(key);
  EXPECT_TRUE(title);
}

}  // namespace
