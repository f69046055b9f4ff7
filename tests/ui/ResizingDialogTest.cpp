/*
 * Opens resizable dialogs from templates registered in memory and checks anchoring, the stored
 * placement, the size grip, key bindings and bound columns. DoModal blocks until the dialog ends,
 * so a test first queues a function with TestUser; it runs on the open dialog and closes it by a
 * key. TestDialog adds its anchors and bindings in its constructor, before the window exists, and
 * counts the handlers that ran. Results that outlast the dialog, such as profile entries and
 * counters, are checked after DoModal.
 */
#include <filesystem>

#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/ResizingDialog.h"

namespace {

enum { kGrid = 1000, kA = 1001, kB = 1002, kC = 1003, kBib = 1004, kChild = 1005 };
// 0x3E8 is 1000, the same number as kGrid; template ids and control ids are looked up separately
// and do not clash. The placement section is named after this id in lower-case hexadecimal, hence
// 3e8_v2 below.
constexpr UINT kTemplate = 0x3E8;
constexpr UINT kChildTemplate = 0x3E9;

// Client area 300 x 130 dialog units = 450 x 211 pixels.
DialogTemplate Template() {
  // A horizontal unit is 1.5 pixels and a vertical one 1.625: 300 x 1.5 = 450, and 130 x 1.625 =
  // 211.25, cut to 211.
  DialogTemplate t;
  t.id = kTemplate;
  t.caption = "Concurrents";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 300;
  t.cy = 130;
  t.controls = {
      {kGrid, "Static", "", SS_BLACKFRAME, 4, 4, 200, 80},
      {kA, "Button", "A", WS_TABSTOP, 4, 90, 40, 14},
      {kB, "Button", "B", WS_TABSTOP, 50, 90, 40, 14},
      {kC, "Button", "C", WS_TABSTOP, 96, 90, 40, 14},
      {kBib, "Edit", "", WS_TABSTOP | WS_BORDER, 210, 4, 40, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 110, 60, 14},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 230, 110, 60, 14},
  };
  return t;
}

DialogTemplate ChildTemplate() {
  DialogTemplate t;
  t.id = kChildTemplate;
  t.style = WS_CHILD | DS_CONTROL;
  t.x = 210;
  t.y = 30;
  t.cx = 80;
  t.cy = 40;
  // The id, 1104, is not used in the parent template, so focus and lookups cannot confuse the two
  // edit controls.
  t.controls = {{kBib + 100, "Edit", "", WS_TABSTOP | WS_BORDER, 4, 4, 40, 12}};
  return t;
}

// Built during static initialization, so the templates are registered before a test opens a dialog
// by id.
const DialogTemplateRegistration kReg(Template());
const DialogTemplateRegistration kChildReg(ChildTemplate());

// A dialog nested in TestDialog with its own F2 binding, used to show which of the two gets the
// key. It takes no part in storing the placement.
class KeyedChild : public CResizingDialog {
 public:
  KeyedChild() : CResizingDialog(kChildTemplate) {
    m_placementOn = false;
    m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &KeyedChild::OnF2));
  }
  void OnF2() { ++f2; }
  int f2 = 0;
};

class TestDialog : public CResizingDialog {
 public:
  explicit TestDialog(UINT id = kTemplate) : CResizingDialog(id) {
    // As the resize test shows, the frame stretches to the right and downwards, OK moves down, and
    // Cancel moves both right and down.
    m_anchors.Add(MakeAnchor(kGrid, 0xC3));
    m_anchors.Add(MakeAnchor(IDOK, 0x09));
    m_anchors.Add(MakeAnchor(IDCANCEL, 0x0C));
    // The 1 asks for Ctrl. The modifiers must match exactly, so this binding and the plain F2
    // after it never compete for one key press.
    m_keyBindings.Add(new CKeyDialog(VK_F2, 1, 0, 0, &TestDialog::OnCtrlF2));
    m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
    m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, nullptr));
  }
  void OnCtrlF2() { ++ctrlF2; }
  void OnOK() override {
    ++ok;
    CResizingDialog::OnOK();
  }
  BOOL OnInitDialog() override {
    CResizingDialog::OnInitDialog();
    // The child needs its parent's window, which exists by this point; withChild therefore has to
    // be set before DoModal.
    if (withChild) child.Create(kChildTemplate, this);
    return TRUE;
  }
  int ctrlF2 = 0;
  int ok = 0;
  bool withChild = false;
  KeyedChild child;
};

CRect RectOf(HWND dialog, int id) {
  CRect r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // A rectangle is laid out as two points, top left and bottom right, and each is converted by its
  // own call. The control must exist.
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
  return r;
}

// Sets the client size of a resizable dialog (4-pixel frame, 19-pixel caption).
void SetClientSize(HWND dialog, int cx, int cy) {
  CRect w;
  GetWindowRect(dialog, &w);
  // Client sizes are turned into window sizes: 460 x 220 becomes 468 x 247, with 4 pixels of frame
  // on each side and the caption on top. The position is kept.
  SetWindowPos(dialog, nullptr, w.left, w.top, cx + 8, cy + 8 + 19, SWP_NOZORDER);
}

using ResizingDialog = UiTest;

TEST_F(ResizingDialog, PlacementSectionsFollowTheTemplateIdAndTheName) {
  struct Case {
    UINT id;
    const char* name;
    const char* section;
  } cases[] = {{93, "", "5d_v2"}, {0x3E8, "", "3e8_v2"}, {0x3E8, "v1", "3e8"}, {0x3E8, "V1", "V1"}, {0x3E8, "v2015", "v2015"}};
  for (const Case& c : cases) {
    CResizingDialog dialog(c.id);
    dialog.m_placementName = c.name;
    CString section;
    dialog.GetPlacementSection(section);
    EXPECT_EQ(section, c.section) << c.id << " " << c.name;
  }
}

TEST_F(ResizingDialog, AnchoredControlsFollowTheResize) {
  TestUser user;
  user.ExpectDialog("Concurrents", [](HWND w) {
    // Taken before the resize, so the expected values are differences and do not depend on
    // rounding of dialog units.
    CRect grid = RectOf(w, kGrid), ok = RectOf(w, IDOK), cancel = RectOf(w, IDCANCEL);
    CRect client;
    GetClientRect(w, &client);
    SetClientSize(w, client.Width() + 50, client.Height() + 30);
    EXPECT_EQ(RectOf(w, kGrid), CRect(grid.left, grid.top, grid.right + 50, grid.bottom + 30));
    EXPECT_EQ(RectOf(w, IDOK), CRect(ok.left, ok.top + 30, ok.right, ok.bottom + 30));
    EXPECT_EQ(RectOf(w, IDCANCEL), CRect(cancel.left + 50, cancel.top + 30, cancel.right + 50, cancel.bottom + 30));
    // Never below the size it was created with.
    SetClientSize(w, 100, 100);
    CRect now;
    GetClientRect(w, &now);
    EXPECT_EQ(now.Size(), client.Size());
    DialogDriver(w).Press(VK_ESCAPE);
  });
  TestDialog dialog;
  // Escape ends the dialog with IDCANCEL, and the placement is stored all the same.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Resized: the placement is kept.
  EXPECT_NE(GetProfileInt("3e8_v2", "CX", 0), 0);
}

TEST_F(ResizingDialog, AProportionalGroupOfThreeSharesTheLayoutWidth) {
  TestUser user;
  user.ExpectDialog("Concurrents", [](HWND w) {
    SetClientSize(w, 460, 220);
    SetClientSize(w, 301, 220);  // the minimum is lifted below: only the layout counts
    // The three buttons get 99, 98 and 97 pixels with one pixel between neighbours, and end at 296
    // of the 301 available.
    EXPECT_EQ(RectOf(w, kA).left, 0);
    EXPECT_EQ(RectOf(w, kA).right, 99);
    EXPECT_EQ(RectOf(w, kB).left, 100);
    EXPECT_EQ(RectOf(w, kB).right, 198);
    EXPECT_EQ(RectOf(w, kC).left, 199);
    EXPECT_EQ(RectOf(w, kC).right, 296);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // Without the grip the layout is as wide as the client area. Placement is off so that no stored
  // size interferes.
  struct Group : TestDialog {
    Group() {
      m_sizeGripShown = false;
      m_placementOn = false;
      m_anchors.Add(MakeAnchor(kA, 0x300));
      m_anchors.Add(MakeAnchor(kB, 0x100));
      m_anchors.Add(MakeAnchor(kC, 0x100));
    }
    BOOL OnInitDialog() override {
      TestDialog::OnInitDialog();
      // Cleared after the base call, which would otherwise leave a minimum in force; 301 pixels is
      // less than the template's 450.
      m_minTrackSize = CSize();
      return TRUE;
    }
  } dialog;
  dialog.DoModal();
}

TEST_F(ResizingDialog, TheGripShrinksTheLayoutAndAnswersTheCorner) {
  TestUser user;
  user.ExpectDialog("Concurrents", [](HWND w) {
    // The permanent map returns the dialog object itself, so the cast is valid; FromHandle could
    // have made a temporary CWnd.
    auto* d = static_cast<CResizingDialog*>(CWnd::FromHandlePermanent(w));
    CRect layout;
    d->GetLayoutRect(&layout);
    CRect client;
    GetClientRect(w, &client);
    EXPECT_EQ(layout.Width(), client.Width() - GetSystemMetrics(SM_CXHSCROLL));
    CRect win;
    GetWindowRect(w, &win);
    // Nine pixels in from the corner is past the 4-pixel frame, so this answer comes from the grip
    // and disappears with it.
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(win.right - 9, win.bottom - 9)), HTBOTTOMRIGHT);
    d->m_sizeGripShown = false;
    d->GetLayoutRect(&layout);
    EXPECT_EQ(layout.Width(), client.Width());
    EXPECT_NE(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(win.right - 9, win.bottom - 9)), HTBOTTOMRIGHT);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  TestDialog dialog;
  dialog.DoModal();
}

TEST_F(ResizingDialog, AMoveWithoutResizeWritesNothing) {
  TestUser user;
  user.ExpectDialog("Concurrents", [](HWND w) {
    CRect r;
    GetWindowRect(w, &r);
    MoveWindow(w, r.left + 40, r.top + 40, r.Width(), r.Height());
    DialogDriver(w).Press(VK_ESCAPE);
  });
  TestDialog dialog;
  dialog.DoModal();
  EXPECT_FALSE(std::filesystem::exists(tmp.file("nivalo_dll.ini")));
  // The default of -1 tells a missing entry from a stored position.
  EXPECT_EQ(GetProfileInt("3e8_v2", "X", -1), -1);
}

TEST_F(ResizingDialog, AStoredPlacementIsAppliedWithinFourThirdsOfTheVirtualScreen) {
  SetScreenSize(1024, 768);
  struct Case {
    int x, cx;
    // Four thirds of 1024 is 1365. The right edge decides: 1000 + 365 = 1365 is just accepted,
    // 1100 + 300 = 1400 is not, and a negative left edge is allowed.
    bool applied;
  } cases[] = {{-50, 400, true},
               {1000, 365, true},
               {1100, 300, false},
               // A damaged profile: the sum would wrap round to a small number.
               {2000000000, 2000000000, false}};
  for (const Case& c : cases) {
    // Written anew for each case, since a dialog can store its own placement as it closes.
    WriteProfileInt("3e8_v2", "X", c.x);
    WriteProfileInt("3e8_v2", "Y", 10);
    WriteProfileInt("3e8_v2", "CX", c.cx);
    WriteProfileInt("3e8_v2", "CY", 300);
    TestUser user;
    CRect seen;
    user.ExpectDialog("Concurrents", [&](HWND w) {
      GetWindowRect(w, &seen);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    TestDialog dialog;
    dialog.DoModal();
    if (c.applied) {
      EXPECT_EQ(seen.left, c.x);
      // A stored width below the created one is raised to it, while the position is still taken
      // from the profile.
      EXPECT_EQ(seen.Width(), std::max(c.cx, dialog.m_initialSize.cx));
    } else {
      EXPECT_EQ(seen.Width(), dialog.m_initialSize.cx) << c.x;
    }
  }
}

TEST_F(ResizingDialog, FunctionKeysReachTheirBindingsByModifiers) {
  TestUser user;
  TestDialog dialog;
  user.ExpectDialog("Concurrents", [&](HWND w) {
    DialogDriver d(w);
    d.Press(VK_F2, Input::Ctrl);
    EXPECT_EQ(dialog.ctrlF2, 1);
    EXPECT_EQ(dialog.ok, 0);
    d.Press(VK_F2, Input::Ctrl | Input::Shift);  // neither binding: the dialog manager has it
    d.Press(VK_F5);                              // bound without a handler: eaten
    EXPECT_EQ(dialog.ctrlF2, 1);
    EXPECT_TRUE(d.IsOpen());
    // Plain F2 runs OnKeyOk, which ends in OnOK and closes the dialog, so it has to come last.
    d.Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.ok, 1);
}

TEST_F(ResizingDialog, AKeyInANestedChildDialogGoesToItsOwnBindings) {
  TestUser user;
  TestDialog dialog;
  dialog.withChild = true;
  user.ExpectDialog("Concurrents", [&](HWND w) {
    DialogDriver d(w);
    HWND inner = GetDlgItem(dialog.child.m_hWnd, kBib + 100);
    ASSERT_TRUE(inner);
    // The focus decides who gets the key: inside the child F2 runs the child's handler and the
    // parent's OK stays untouched. Back in the parent's own edit control, the same key closes the
    // dialog.
    SetFocus(inner);
    d.Press(VK_F2);
    EXPECT_EQ(dialog.child.f2, 1);
    EXPECT_EQ(dialog.ok, 0);
    d.Focus(kBib);
    d.Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.child.f2, 1);
}

TEST_F(ResizingDialog, BoundColumnsAreExchangedWithTheirControls) {
  // Declared before the dialog, which holds a pointer to it, so the field outlives the dialog.
  CSqlField bib(new CSqlLong(17), "Dossard");
  TestUser user;
  user.ExpectDialog("Concurrents", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(kBib), "17");
    d.TypeInto(kBib, "42");
    // TRUE copies from the controls into the fields. It is called by hand because the dialog is
    // then left with Escape; the opening has already copied 17 the other way.
    static_cast<CResizingDialog*>(CWnd::FromHandlePermanent(w))->ExchangeData(TRUE);
    d.Press(VK_ESCAPE);
  });
  TestDialog dialog;
  dialog.m_boundFields.Add(new CControlField(kBib, &bib));
  dialog.m_boundFields.Add(new CControlField(4242, &bib));  // no such control: skipped
  dialog.DoModal();
  EXPECT_EQ(bib.GetText(), "42");
}

}  // namespace
