// The common controls, each played by the scripted user's hand and checked by
// what its parent hears.
#include <filesystem>
#include <map>

#include "platform/Clock.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/CommonControls.h"
#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using CommonControls = WindowLayerTest;

// What a parent heard: notifications with their records, commands, scrolls.
struct Heard {
  UINT message;
  UINT code;      // notification code, command id or scroll code
  int id;         // control id
  // The meaning follows the message: position and step for a spin, the cause of the change for a
  // tree, the part for a status bar click, and the high word of wParam for commands and scrolls.
  int a = 0, b = 0;
  // The item a tree selects or expands; null for other messages.
  HTREEITEM item = nullptr;
};

// A parent window that writes down what its controls tell it, in order of arrival, and gives the
// answers a test has prepared. A test clears the record, acts, then compares.
class Listener : public CWnd {
 public:
  std::vector<Heard> heard;
  // A code without an entry is answered with 0, which lets a change go ahead. A test puts 1 under
  // a code such as TCN_SELCHANGING to refuse it.
  std::map<UINT, LRESULT> answers;  // by notification code
  CString tipText = "Aide";
  // A popup without border or caption at the screen's origin, so a child's rectangle in it has the
  // same numbers on the screen. Several tests compare the two directly.
  BOOL Make(int cx = 500, int cy = 400) {
    return CreateEx(0, "AfxWnd", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
  }
  std::vector<UINT> Codes(UINT message) const {
    std::vector<UINT> codes;
    for (const Heard& h : heard)
      if (h.message == message) codes.push_back(h.code);
    return codes;
  }
  void Clear() { heard.clear(); }

 protected:
  // Notifications are answered here and do not reach CWnd. Commands and scrolls are recorded, then
  // passed on.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      // Every notification record begins with an NMHDR, and its code tells which larger record may
      // be read behind it. The values are copied out because the record belongs to the sender.
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      Heard h{message, header->code, static_cast<int>(header->idFrom)};
      if (header->code == UDN_DELTAPOS) {
        // iPos is the position before the step and iDelta the step proposed, so a refused step is
        // recorded like one that goes ahead.
        h.a = reinterpret_cast<NMUPDOWN*>(lParam)->iPos;
        h.b = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
      } else if (header->code == TVN_SELCHANGING || header->code == TVN_SELCHANGED ||
                 header->code == TVN_ITEMEXPANDING || header->code == TVN_ITEMEXPANDED) {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
        h.a = static_cast<int>(tv->action);
        h.item = tv->itemNew.hItem;
      } else if (header->code == NM_CLICK && ::GetClassNameText(header->hwndFrom) == "msctls_statusbar32") {
        // The class is checked first because a tree also sends NM_CLICK, but with a bare NMHDR.
        // Reading it as an NMMOUSE would run past its end.
        h.a = static_cast<int>(reinterpret_cast<NMMOUSE*>(lParam)->dwItemSpec);
      } else if (header->code == TTN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        CString text;
        text.Format("%s %d", tipText.GetString(), static_cast<int>(header->idFrom));
        // The text is written into the record's own buffer because the local string is gone on
        // return. snprintf cuts a longer text and still ends it with a null.
        std::snprintf(info->szText, sizeof info->szText, "%s", text.GetString());
      }
      // Recorded before the answer is looked up, so notifications that get a refusal are in the
      // list too.
      heard.push_back(h);
      auto it = answers.find(header->code);
      return it == answers.end() ? 0 : it->second;
    }
    // A command has its id in the low word of wParam, which serves here as both code and id. The
    // high word, the control's notification code, goes into a.
    if (message == WM_COMMAND) heard.push_back(Heard{message, LOWORD(wParam), LOWORD(wParam), HIWORD(wParam)});
    if (message == WM_VSCROLL || message == WM_HSCROLL)
      heard.push_back(Heard{message, LOWORD(wParam), ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The scripted mouse takes screen coordinates, while the tests know a place within a control.
POINT ScreenPoint(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return p;
}

TEST_F(CommonControls, TheProgressBarHoldsItsPositionToTheRange) {
  Listener parent;
  ASSERT_TRUE(parent.Make());
  CProgressCtrl bar;
  // 202 pixels wide less a one-pixel edge on each side leaves 200 inside, one pixel for each step
  // of the range set below.
  ASSERT_TRUE(bar.Create(WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 212, 30), &parent, 6565));
  bar.SetRange32(0, 200);
  struct Case {
    const char* what;
    std::function<int()> act;
    // The answer is the position before the call. The cases run on one bar, so each answer is the
    // pos of the case above: 250 is held to 200, then -5 answers 200 and leaves 0.
    int answer, pos;
  } cases[] = {
      {"set", [&] { return bar.SetPos(50); }, 0, 50},
      {"beyond the end", [&] { return bar.SetPos(250); }, 50, 200},
      {"below the start", [&] { return bar.SetPos(-5); }, 200, 0},
      {"offset", [&] { return bar.OffsetPos(30); }, 0, 30},
      {"step", [&] { return bar.StepIt(); }, 30, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.act(), c.answer) << c.what;
    EXPECT_EQ(bar.GetPos(), c.pos) << c.what;
  }
  // Setting a position stops at the ends, but stepping goes round: 40 + 170 = 210 is 10 past the
  // end, and the bar goes on from the start at 10.
  bar.SetStep(170);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 10) << "past the end it starts again";
  int lo = 0, hi = 0;
  bar.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 200);
  // Drawn: the filled part is the position's share of the inside.
  bar.SetPos(100);
  DrawRecorder recorder;
  CImageDC image(300, 100);
  RenderWindow(bar.m_hWnd, image, &recorder);
  auto fills = recorder.Find("FillSolidRect");
  // Two fills are needed before the second is read: it is the filled part, with its left edge in
  // args[0], its right edge in args[2] and its colour in args[4].
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1]->args[2] - fills[1]->args[0], 100) << "half of the 200 pixels inside the edge";
  EXPECT_EQ(fills[1]->args[4], static_cast<int>(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_TRUE(parent.heard.empty()) << "a progress bar tells nothing";
}

TEST_F(CommonControls, TheSpinStepsItsBuddyAndThePartentMayRefuse) {
  Listener parent;
  ASSERT_TRUE(parent.Make());
  CEdit buddy;
  // The edit must be created before the spin, because UDS_AUTOBUDDY takes the window just before
  // it as the buddy.
  buddy.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 30), &parent, 10);
  CSpinButtonCtrl spin;
  // The position given here does not last. The spin moves to the right end of its buddy, and the
  // edit gives up the width, so that both together still end at 110.
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_AUTOBUDDY,
                          CRect(0, 0, 16, 20), &parent, 11));
  EXPECT_EQ(spin.GetBuddy()->m_hWnd, buddy.m_hWnd) << "the window before it";
  CRect b, s;
  buddy.GetWindowRect(&b);
  spin.GetWindowRect(&s);
  EXPECT_EQ(b.right, s.left) << "placed at the right of its buddy, inside its old width";
  EXPECT_EQ(s.right, 110);
  spin.SetRange32(0, 10);
  spin.SetPos(0);
  // The upper half of the spin steps up and the lower half down, so y = 3 and y = 17 in a height
  // of 20 fall on different arrows.
  const POINT up = ScreenPoint(spin.m_hWnd, 8, 3), down = ScreenPoint(spin.m_hWnd, 8, 17);
  struct Case {
    const char* what;
    POINT at;
    const char* typed;  // into the buddy first (null: nothing)
    LRESULT veto;
    const char* shown;
    // The position is the one before the step. For "down" it is 2 with a step of -1, and the edit
    // then shows 1.
    int notifiedPos, notifiedDelta;
    bool scrolled;
  } cases[] = {
      {"up", up, nullptr, 0, "1", 0, 1, true},
      {"up again", up, nullptr, 0, "2", 1, 1, true},
      {"down", down, nullptr, 0, "1", 2, -1, true},
      {"refused", up, nullptr, 1, "1", 1, 1, false},
      {"from a typed number", up, "7", 0, "8", 7, 1, true},
      {"at the top it stays", up, "10", 0, "10", 10, 1, false},
  };
  // The position carries over from case to case: 0, 1, 2, 1, then 1 again after the refusal. At 10
  // a step up would give 11, outside the range, so the parent is asked but nothing moves.
  for (const Case& c : cases) {
    // The spin must start from what its buddy shows and not from its last position: with "7" typed
    // it announces 7 and goes to 8.
    if (c.typed) buddy.SetWindowText(c.typed);
    // Cleared after the typing, since an edit tells its parent of a new text with a command, and
    // heard[0] has to be the spin's question.
    parent.Clear();
    parent.answers[UDN_DELTAPOS] = c.veto;
    Input::LeftClick(c.at);
    EXPECT_EQ(GetWindowTextString(buddy.m_hWnd), c.shown) << c.what;
    ASSERT_FALSE(parent.Codes(WM_NOTIFY).empty()) << c.what;
    EXPECT_EQ(parent.heard[0].code, UDN_DELTAPOS) << c.what;
    EXPECT_EQ(parent.heard[0].a, c.notifiedPos) << c.what;
    EXPECT_EQ(parent.heard[0].b, c.notifiedDelta) << c.what;
    const std::vector<UINT> scrolls = parent.Codes(WM_VSCROLL);
    // A step that was made is followed by SB_THUMBPOSITION and SB_ENDSCROLL. A refused or
    // impossible step sends neither.
    EXPECT_EQ(scrolls, c.scrolled ? (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL}) : std::vector<UINT>{}) << c.what;
  }
  parent.answers.clear();
  // With UDS_WRAP the top goes round to the bottom.
  spin.ModifyStyle(0, UDS_WRAP);
  // The edit still shows 10 from the last case, so one step up passes the top and arrives at 0.
  Input::LeftClick(up);
  EXPECT_EQ(GetWindowTextString(buddy.m_hWnd), "0");
  // The keyboard: the arrows step the focused spin.
  spin.SetFocus();
  Input::PressKey(VK_UP);
  Input::PressKey(VK_UP);
  Input::PressKey(VK_DOWN);
  // From 0, two steps up and one down leave 1.
  EXPECT_EQ(spin.GetPos(), 1);
  // A buddy that holds no number of the range says so.
  buddy.SetWindowText("abc");
  // UDM_GETPOS answers with the position in the low word and an error mark in the high word. "99"
  // is a number but lies outside 0 to 10, so it is marked as "abc" is.
  EXPECT_NE(HIWORD(spin.SendMessage(UDM_GETPOS)), 0);
  buddy.SetWindowText("99");
  EXPECT_NE(HIWORD(spin.SendMessage(UDM_GETPOS)), 0);
}

TEST_F(CommonControls, TheTabControlAsksBeforeChangingAndTellsAfter) {
  Listener parent;
  ASSERT_TRUE(parent.Make());
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 410, 210), &parent, 1937));
  CImageList images;
  images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
  for (COLORREF c : {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)}) {
    Image i;
    i.Create(16, 16, c);
    ImageList_AddImage(images, i);
  }
  tabs.SetImageList(&images);
  // The count before the insertion is both the place of the new tab and the number of its picture,
  // so the tabs take pictures 0, 1 and 2.
  for (const char* caption : {"Rupture", "Tri", "Options"}) tabs.InsertItem(tabs.GetItemCount(), caption, tabs.GetItemCount());
  EXPECT_EQ(tabs.GetItemCount(), 3);
  // Nothing has been selected by hand: the first tab inserted becomes the current one.
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(tabs.GetItemText(1), "Tri");
  auto clickTab = [&](int i) {
    CRect r;
    tabs.GetItemRect(i, &r);
    Input::LeftClick(ScreenPoint(tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
  };
  // The cases share one control and each goes on from the tab the last one left. Arrow keys at the
  // end and SetCurSel change nothing the parent is told about.
  struct Case {
    const char* what;
    std::function<void()> act;
    LRESULT veto;
    std::vector<UINT> codes;
    int selected;
  } cases[] = {
      {"a click on the second tab", [&] { clickTab(1); }, 0, {TCN_SELCHANGING, TCN_SELCHANGE}, 1},
      {"a click on the selected tab", [&] { clickTab(1); }, 0, {}, 1},
      {"refused", [&] { clickTab(2); }, 1, {TCN_SELCHANGING}, 1},
      {"the right arrow", [&] { Input::PressKey(VK_RIGHT); }, 0, {TCN_SELCHANGING, TCN_SELCHANGE}, 2},
      {"past the last", [&] { Input::PressKey(VK_RIGHT); }, 0, {}, 2},
      {"set by the program", [&] { tabs.SetCurSel(0); }, 0, {}, 0},
  };
  for (const Case& c : cases) {
    parent.Clear();
    // A nonzero answer to TCN_SELCHANGING keeps the old tab, and TCN_SELCHANGE must then not
    // follow.
    parent.answers[TCN_SELCHANGING] = c.veto;
    c.act();
    // Other notifications of a click or a key are left out, so that the comparison covers just the
    // question and the report.
    std::vector<UINT> codes;
    for (UINT code : parent.Codes(WM_NOTIFY))
      if (code == TCN_SELCHANGING || code == TCN_SELCHANGE) codes.push_back(code);
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(tabs.GetCurSel(), c.selected) << c.what;
  }
  // The display area lies under the tabs, inside the edge, and back.
  CRect area(0, 0, 400, 200);
  // FALSE turns the control's rectangle into the display area and TRUE does the reverse. Going
  // there and back must give the same numbers.
  tabs.AdjustRect(FALSE, &area);
  EXPECT_TRUE(area.top > 20 && area.left > 0 && area.right < 400 && area.bottom < 200);
  tabs.AdjustRect(TRUE, &area);
  EXPECT_EQ(area, CRect(0, 0, 400, 200));
  TCHITTESTINFO hit{POINT{5000, 5}, 0};
  EXPECT_EQ(tabs.HitTest(&hit), -1);
  EXPECT_EQ(hit.flags, TCHT_NOWHERE);
}

// The edition chooser's kind of tree: groups and their editions.
struct EditionTree {
  // Declared before the tree, so that the tree object is destroyed first, while its parent still
  // exists.
  Listener parent;
  CTreeCtrl tree;
  // Plain handles that are not reset when items are deleted. A test uses the stale ones to check
  // that the tree refuses them.
  HTREEITEM alpine = nullptr, slalom = nullptr, giant = nullptr, nordic = nullptr, sprint = nullptr;
  EditionTree() {
    parent.Make();
    tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                CRect(10, 10, 210, 310), &parent, 1005);
    alpine = tree.InsertItem("Alpin");
    slalom = tree.InsertItem("Slalom", alpine);
    giant = tree.InsertItem("Géant"_w, alpine);
    nordic = tree.InsertItem("Nordique");
    sprint = tree.InsertItem("Sprint", nordic);
    tree.SetItemData(slalom, 7);
  }
  // The item must be shown, since GetItemRect fails for a child of a collapsed group. TRUE asks
  // for the label alone, and the point lies three pixels inside it.
  POINT OnLabel(HTREEITEM item) {
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    return ScreenPoint(tree.m_hWnd, r.left + 3, r.CenterPoint().y);
  }
  // The button stands left of the label. With no image list there is no picture between them, and
  // 12 pixels to the left falls on the button.
  POINT OnButton(HTREEITEM item) {
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    return ScreenPoint(tree.m_hWnd, r.left - 12, r.CenterPoint().y);
  }
};

TEST_F(CommonControls, TheTreeSelectsExpandsAndTellsItsParent) {
  EditionTree t;
  CTreeCtrl& tree = t.tree;
  // Items hidden in collapsed groups count too: two groups and three editions.
  EXPECT_EQ(tree.GetCount(), 5u);
  EXPECT_EQ(tree.GetRootItem(), t.alpine);
  EXPECT_EQ(tree.GetChildItem(t.alpine), t.slalom);
  EXPECT_EQ(tree.GetNextSiblingItem(t.slalom), t.giant);
  EXPECT_EQ(tree.GetParentItem(t.giant), t.alpine);
  EXPECT_EQ(tree.GetNextSiblingItem(t.giant), nullptr);
  EXPECT_EQ(tree.GetItemData(t.slalom), 7u);
  EXPECT_EQ(tree.GetItemText(t.giant), "Géant"_w);
  // Collapsed: the editions are not shown.
  CRect r;
  EXPECT_FALSE(tree.GetItemRect(t.slalom, &r, TRUE));
  struct Case {
    const char* what;
    // Run when its case comes up, so that the places of the labels are looked up in the tree as
    // the earlier cases have left it. An edition has a place only once its group is open.
    std::function<void()> act;
    std::vector<UINT> codes;
    HTREEITEM selected;
    bool alpineOpen;
  } cases[] = {
      {"a click on a group's label", [&] { Input::LeftClick(t.OnLabel(t.alpine)); },
       {TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}, t.alpine, false},
      {"a click on its button", [&] { Input::LeftClick(t.OnButton(t.alpine)); }, {TVN_ITEMEXPANDING, TVN_ITEMEXPANDED},
       t.alpine, true},
      {"down to the first edition", [&] { Input::PressKey(VK_DOWN); }, {TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED},
       t.slalom, true},
      {"a click on an edition", [&] { Input::LeftClick(t.OnLabel(t.giant)); },
       {TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}, t.giant, true},
      {"left goes to the group", [&] { Input::PressKey(VK_LEFT); }, {TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED},
       t.alpine, true},
      {"left again closes it", [&] { Input::PressKey(VK_LEFT); }, {TVN_KEYDOWN, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED},
       t.alpine, false},
      // The first click of the two finds the group selected already.
      {"a double click opens", [&] { Input::LeftDoubleClick(t.OnLabel(t.alpine)); },
       {NM_CLICK, NM_DBLCLK, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}, t.alpine, true},
  };
  for (const Case& c : cases) {
    t.parent.Clear();
    c.act();
    // Focus and drawing notifications are left out: they depend on activation and painting, not on
    // the action tested.
    std::vector<UINT> codes;
    for (UINT code : t.parent.Codes(WM_NOTIFY))
      if (code != NM_SETFOCUS && code != NM_KILLFOCUS && code != NM_CUSTOMDRAW) codes.push_back(code);
    EXPECT_EQ(tree.GetSelectedItem(), c.selected) << c.what;
    EXPECT_EQ((tree.GetItemState(t.alpine, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, c.alpineOpen) << c.what;
    EXPECT_EQ(codes, c.codes) << c.what;
  }
  // What the parent heard says how and what.
  t.parent.Clear();
  // The double click left the group selected, so this is a real change: TVN_SELCHANGING comes
  // first and TVN_SELCHANGED is at index 1.
  Input::LeftClick(t.OnLabel(t.giant));
  ASSERT_GE(t.parent.heard.size(), 2u);
  EXPECT_EQ(t.parent.heard[1].code, TVN_SELCHANGED);
  EXPECT_EQ(t.parent.heard[1].a, static_cast<int>(TVC_BYMOUSE));
  EXPECT_EQ(t.parent.heard[1].item, t.giant);
  // The parent may refuse a selection.
  t.parent.answers[TVN_SELCHANGING] = 1;
  // The refused click leaves "Géant" selected, the item chosen just before.
  Input::LeftClick(t.OnLabel(t.slalom));
  EXPECT_EQ(tree.GetSelectedItem(), t.giant);
  t.parent.answers.clear();
  // EnsureVisible opens the branch; a hit test names the part under a point.
  tree.EnsureVisible(t.sprint);
  EXPECT_TRUE(tree.GetItemState(t.nordic, TVIS_EXPANDED));
  UINT flags = 0;
  POINT label = t.OnLabel(t.sprint);
  // OnLabel gives a screen point for the mouse, but HitTest expects one in the tree's client area.
  ScreenToClient(tree.m_hWnd, &label);
  EXPECT_EQ(tree.HitTest(label, &flags), t.sprint);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  // A deleted item is gone, with its children; its handle is refused.
  tree.DeleteItem(t.alpine);
  // "Alpin" goes with its two editions, so 5 - 3 = 2 items are left. The selected item was one of
  // them, and no other takes its place.
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_EQ(tree.GetRootItem(), t.nordic);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetItemText(t.slalom), "");
  EXPECT_FALSE(tree.SelectItem(t.giant));
}

// A tree's owner may colour its items (custom draw, item pre-paint).
class ColouringListener : public Listener {
 protected:
  // Custom draw is answered here and does not reach Listener, so it appears in stages and not in
  // heard.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
      stages.push_back(cd->nmcd.dwDrawStage);
      // The tree announces its items and the end of the painting only if this first answer asks
      // for them. Without the flags stages would hold a single entry.
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      // Groups are at level 0 and editions at level 1. The colour is written into the tree's
      // record, which it reads back before it draws the item.
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->iLevel == 1) cd->clrText = RGB(0, 0, 255);
      return CDRF_DODEFAULT;
    }
    return Listener::WindowProc(message, wParam, lParam);
  }

 public:
  std::vector<DWORD> stages;
};

TEST_F(CommonControls, TheTreeAnnouncesItsItemsToCustomDraw) {
  ColouringListener parent;
  ASSERT_TRUE(parent.Make());
  CTreeCtrl tree;
  tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &parent, 5);
  HTREEITEM group = tree.InsertItem("Alpin");
  tree.InsertItem("Slalom", group);
  // Opened so that "Slalom" is drawn as well, which accounts for the second CDDS_ITEMPREPAINT
  // expected below.
  tree.Expand(group, TVE_EXPAND);
  DrawRecorder recorder;
  CImageDC image(200, 200);
  RenderWindow(tree.m_hWnd, image, &recorder);
  // The stages are kept from the creation of the parent on, so the painting by RenderWindow has to
  // be the first one the tree does.
  EXPECT_EQ(parent.stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT}));
  for (const DrawCall* c : recorder.Find("DrawText"))
    EXPECT_EQ(c->textColor, c->text == "Slalom" ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT)) << c->text;
}

TEST_F(CommonControls, TheStatusBarKeepsItsPartsAlongTheBottom) {
  Listener parent;
  ASSERT_TRUE(parent.Make(400, 300));
  CStatusBarCtrl status;
  // The empty rectangle is no mistake in the test: the bar finds its own place along the bottom
  // and takes the full width of the parent.
  ASSERT_TRUE(status.Create(WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 7));
  CRect w;
  status.GetWindowRect(&w);
  EXPECT_EQ(w.bottom, 300);
  EXPECT_EQ(w.Width(), 400);
  // Right edges and not widths: the parts run from 0 to 64, from 64 to 144, and from there to the
  // end of the bar.
  const int rights[] = {64, 144, -1};
  status.SetParts(3, rights);
  status.SetText("100 %", 0);
  status.SetText("Page 1/3", 1);
  status.SetText("Prêt"_w, 2);
  EXPECT_EQ(status.GetText(1), "Page 1/3");
  CRect last;
  status.GetRect(2, &last);
  EXPECT_EQ(last.right, 400) << "-1 runs to the edge";
  // The parent grows: the bar follows its bottom edge when told.
  parent.MoveWindow(0, 0, 500, 350);
  // The bar does not follow its parent by itself. A WM_SIZE without any size is enough, as the bar
  // measures the parent again.
  status.SendMessage(WM_SIZE);
  status.GetWindowRect(&w);
  EXPECT_EQ(w.bottom, 350);
  EXPECT_EQ(w.Width(), 500);
  CRect second;
  // Looked up after the resize, so that the click falls on the part where it is now.
  status.GetRect(1, &second);
  parent.Clear();
  Input::LeftClick(ScreenPoint(status.m_hWnd, second.CenterPoint().x, second.CenterPoint().y));
  ASSERT_EQ(parent.Codes(WM_NOTIFY), std::vector<UINT>{NM_CLICK});
  EXPECT_EQ(parent.heard[0].a, 1) << "the part clicked";
  DrawRecorder recorder;
  CImageDC image(500, 30);
  RenderWindow(status.m_hWnd, image, &recorder);
  std::vector<CString> texts;
  for (const DrawCall* c : recorder.Find("DrawText")) texts.push_back(c->text);
  EXPECT_EQ(texts, (std::vector<CString>{"100 %", "Page 1/3", "Prêt"_w}));
}

TEST_F(CommonControls, ToolbarButtonsSendTheirCommandsAndShowTheirTips) {
  // Virtual time lets the tip's delay pass without waiting. The scope has to last until the tip
  // has been checked.
  Clock::VirtualTimeScope time(2024, 1, 15, 10, 0, 0);
  Listener parent;
  ASSERT_TRUE(parent.Make());
  // A command of 0 is a separator, and it takes an index like a button. That puts 50026 at index
  // 5.
  RegisterToolBarResource(ToolBarResource{9020, 16, 16, {50056, 50024, 0, 50030, 50054, 50026, 50001}});
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS));
  ASSERT_TRUE(bar.LoadToolBar(9020));
  EXPECT_FALSE(bar.LoadToolBar(9999)) << "no such resource";
  // The first button becomes a zero-width separator, another a 128-pixel one.
  bar.SetButtonInfo(0, 50056, TBBS_SEPARATOR, 0);
  // The last number depends on the style: for a separator it is the width in pixels, for a button
  // the number of its picture.
  bar.SetButtonInfo(4, 50054, TBBS_SEPARATOR, 128);
  bar.SetButtonInfo(6, 50001, TBBS_CHECKBOX, 5);
  CRect first, search;
  bar.GetItemRect(0, &first);
  bar.GetItemRect(4, &search);
  EXPECT_EQ(first.Width(), 0);
  EXPECT_EQ(search.Width(), 128);
  EXPECT_EQ(bar.CommandToIndex(50026), 5);
  // The button is found by its command at the moment of the click, so the table does not depend on
  // indexes or on the widths set above.
  auto click = [&](UINT command) {
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(command), &r);
    Input::LeftClick(ScreenPoint(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    // The commands the parent must hear. The disabled state set by one case lasts until the next
    // turns the button on again.
    std::vector<UINT> commands;
  } cases[] = {
      {"a button", [&] { click(50024); }, {50024}},
      {"a disabled button", [&] { bar.EnableButton(50030, FALSE); click(50030); }, {}},
      {"enabled again", [&] { bar.EnableButton(50030, TRUE); click(50030); }, {50030}},
      {"a separator", [&] { click(50054); }, {}},
      {"a check button", [&] { click(50001); }, {50001}},
  };
  for (const Case& c : cases) {
    parent.Clear();
    c.act();
    EXPECT_EQ(parent.Codes(WM_COMMAND), c.commands) << c.what;
  }
  EXPECT_TRUE(bar.IsButtonChecked(50001));
  // The table has already clicked the check button once, so this second click clears it.
  click(50001);
  EXPECT_FALSE(bar.IsButtonChecked(50001));
  // Resting on a button shows its tip, whose text its owner gives.
  parent.tipText = "Page Suivante";
  CRect next;
  bar.GetItemRect(5, &next);
  Input::MouseMove(ScreenPoint(bar.m_hWnd, next.CenterPoint().x, next.CenterPoint().y));
  // The move starts the wait for the tip. 600 ms are more than its delay, and the pump then
  // delivers what has come due.
  Clock::Advance(600);
  PumpWaitingMessages();
  CToolTipCtrl* tips = bar.GetToolTips();
  ASSERT_TRUE(tips);
  EXPECT_TRUE(tips->IsWindowVisible());
  // The tip asks its owner through TTN_GETDISPINFO, and Listener answers with tipText and the id
  // of the button.
  EXPECT_EQ(GetWindowTextString(tips->m_hWnd), "Page Suivante 50026");
}

TEST_F(CommonControls, ImageListsCutTheirPicturesAndKeepTheMaskTransparent) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1));
  Image strip;
  // 48 pixels cut into widths of 16 make three pictures. The list was created for two and has to
  // grow.
  strip.Create(48, 16, RGB(255, 255, 255));
  Image red;
  red.Create(10, 10, RGB(255, 0, 0));
  strip.Paste(red, 19, 3);  // inside the second image
  EXPECT_EQ(ImageList_AddImage(list, strip, RGB(255, 255, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  const Image* second = ImageList_GetImage(list, 1);
  ASSERT_TRUE(second);
  // The red square starts at 19 - 16 = 3 in the second picture, so (5, 5) is inside it while (0,
  // 0) is still the white named as mask colour.
  EXPECT_EQ(second->GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(second->GetPixel(0, 0), 0xFFFFFFFFu) << "the mask colour is transparent";
  // An icon of another size is fitted to the list.
  Image big;
  big.Create(32, 32, RGB(0, 0, 255));
  HICON icon = CreateIconFromImage(big);
  EXPECT_EQ(list.Add(icon), 3);
  EXPECT_EQ(ImageList_GetImage(list, 3)->GetWidth(), 16);
  // Adding an icon does not hand it over to the list, so the test destroys it.
  DestroyIcon(icon);
  // Drawn where asked, over what is there.
  CImageDC dc(40, 20, RGB(0, 255, 0));
  EXPECT_TRUE(list.Draw(&dc, 1, POINT{20, 2}, ILD_TRANSPARENT));
  // Drawn at (20, 2), the point (25, 8) is (5, 6) in the picture, inside the red. The picture's
  // corner is transparent and leaves the green below it.
  EXPECT_EQ(dc.GetPixel(25, 8), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(20, 2), RGB(0, 255, 0));
  EXPECT_FALSE(list.Draw(&dc, 9, POINT{0, 0}, ILD_NORMAL)) << "no such image";
  // The raw handle is kept because the wrapper gives it up on deletion. Asking about it afterwards
  // must answer 0.
  HIMAGELIST handle = list.GetSafeHandle();
  list.DeleteImageList();
  EXPECT_EQ(ImageList_GetImageCount(handle), 0) << "a destroyed list is refused, not read";
}

// A dialog holding every control, for a person to look at.
class Showcase : public CDialog {
 public:
  // The number is that of the template registered by kShowcase, from which the dialog and most of
  // its controls are made.
  Showcase() : CDialog(9301) {}
  CToolBar bar;
  // The toolbar, the tabs and the tree all draw from this one list by its handle, so it has to
  // live as long as their windows.
  CImageList images;
  CStatusBarCtrl status;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1);
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 40, 200), RGB(220, 160, 0)};
    for (COLORREF c : colours) {
      Image i;
      // The white border of two pixels is also the mask colour, so just the 12 by 12 square shows
      // on a control.
      i.Create(16, 16, RGB(255, 255, 255));
      Image inner;
      inner.Create(12, 12, c);
      i.Paste(inner, 2, 2);
      ImageList_AddImage(images, i, RGB(255, 255, 255));
    }
    RegisterToolBarResource(ToolBarResource{9021, 16, 16, {50024, 50030, 0, 50028, 50027, 50026, 50029}});
    bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
    bar.LoadToolBar(9021);
    bar.SetImageList(&images);
    bar.EnableButton(50027, FALSE);
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(1937));
    ::SendMessage(tabs->m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    for (const char* t : {"Rupture", "Tri", "Options"}) tabs->InsertItem(tabs->GetItemCount(), t, tabs->GetItemCount());
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(1005));
    ::SendMessage(tree->m_hWnd, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    // The first number is the usual picture of the item, the second the one shown while it is
    // selected.
    HTREEITEM alpine = tree->InsertItem("Alpin", 0, 1);
    tree->InsertItem("Slalom", 2, 3, alpine);
    HTREEITEM giant = tree->InsertItem("Géant"_w, 2, 3, alpine);
    tree->InsertItem("Nordique", 0, 1);
    tree->Expand(alpine, TVE_EXPAND);
    tree->SelectItem(giant);
    SendDlgItemMessage(6565, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(6565, PBM_SETPOS, 60);
    SendDlgItemMessage(6566, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(6566, PBM_SETPOS, 35);
    // The spin's buddy is the edit just before it in the template, so the position set here
    // appears there as a number.
    SendDlgItemMessage(1011, UDM_SETRANGE32, 0, 999);
    SendDlgItemMessage(1011, UDM_SETPOS32, 0, 12);
    for (const char* t : {"Rouge", "Vert", "Bleu", "Jaune"}) SendDlgItemMessage(1020, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendDlgItemMessage(1020, LB_SETCURSEL, 1);
    for (const char* t : {"U12", "U14", "U16"}) SendDlgItemMessage(1030, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendDlgItemMessage(1030, CB_SETCURSEL, 1);
    // The status bar, like the toolbar, is not in the template and is created by hand. Its empty
    // rectangle lets it settle along the bottom.
    status.Create(WS_VISIBLE | SBARS_SIZEGRIP, CRect(0, 0, 0, 0), this, 7);
    const int parts[] = {80, 180, -1};
    status.SetParts(3, parts);
    status.SetText("Zoom 100 %", 0);
    status.SetText("Page 1/3", 1);
    status.SetText("Prêt"_w, 2);
    return TRUE;
  }
  // WM_DRAWITEM comes from the colour list, the one owner-drawn control of the template. Other
  // messages go to CDialog.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_DRAWITEM) {
      // The colour list: a swatch and its name.
      auto* di = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      CDC* dc = di->hDC;
      CRect r(di->rcItem);
      const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 40, 200), RGB(220, 160, 0)};
      const bool selected = (di->itemState & ODS_SELECTED) != 0;
      // The whole row is filled first, in the colour of its state, because the text is drawn
      // without a background of its own.
      dc->FillSolidRect(&r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      CRect swatch(r.left + 2, r.top + 2, r.left + 22, r.bottom - 2);
      // The colours are in the order of the names added to the list. The remainder keeps the index
      // within the four entries.
      dc->FillSolidRect(&swatch, colours[di->itemID % 4]);
      // LB_GETTEXT is not told the size of the buffer. The names added to this list have at most
      // five letters, far below the 31 that fit.
      char text[32] = {};
      ::SendMessage(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text));
      CRect t(r.left + 26, r.top, r.right, r.bottom);
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      dc->DrawText(text, -1, &t, DT_SINGLELINE | DT_VCENTER);
      *result = TRUE;
      return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
};

DialogTemplate ShowcaseTemplate() {
  DialogTemplate t;
  t.id = 9301;
  t.caption = "Contrôles communs"_w;
  t.cx = 330;
  t.cy = 200;
  // The order matters: it sets the tab order and which control lies above another, and the spin
  // finds its buddy as the control just before it.
  t.controls = {
      {IDC_STATIC, "Static", "Édition"_w, SS_LEFT, 170, 16, 60, 9},
      {1005, "SysTreeView32", "", WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
       170, 26, 80, 80},
      {1020, "ListBox", "", WS_TABSTOP | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 256, 16, 70, 58},
      {1030, "ComboBox", "", WS_TABSTOP | CBS_DROPDOWNLIST, 256, 80, 70, 60},
      {IDC_STATIC, "Static", "Dossard", SS_LEFT, 10, 40, 40, 9},
      {1010, "Edit", "", WS_TABSTOP | WS_BORDER | ES_NUMBER, 52, 38, 50, 12},
      {1011, "msctls_updown32", "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 10, 12},
      {1040, "Button", "Inscrit", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 58, 60, 10},
      {1050, "Static", "C:\\Nivalo\\Edition\\Résultats\\liste des concurrents.txt"_w, SS_LEFT | SS_PATHELLIPSIS, 10, 74, 148, 9},
      {6565, "msctls_progress32", "", PBS_SMOOTH, 4, 112, 160, 10},
      {6566, "msctls_progress32", "", 0, 170, 112, 156, 10},
      {IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 220, 160, 50, 14},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 274, 160, 50, 14},
      // Last, so that the controls on it are above it.
      {1937, "SysTabControl32", "", WS_TABSTOP, 4, 16, 160, 90},
  };
  return t;
}

// Built before the tests run, so that the dialog's number can be found when DoModal looks for it.
const DialogTemplateRegistration kShowcase(ShowcaseTemplate());

TEST_F(CommonControls, APictureOfADialogHoldingEveryControl) {
  const std::string folder = NIVALO_PICTURES;
  // The folder must exist before the picture is saved. One that is there already is no error.
  std::filesystem::create_directories(folder);
  TestUser user;
  Showcase dialog;
  // Set up before DoModal, which does not return until the dialog is closed. The steps run while
  // it is open.
  user.ExpectDialog("Contrôles"_w, [&](HWND w) {
    DialogDriver d(w);
    d.MoveOver(1040);
    d.Click(1040);
    EXPECT_TRUE(d.IsChecked(1040));
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/common_controls.png").c_str()));
    // Escape ends the dialog with IDCANCEL. Without a closing step DoModal would go on waiting.
    d.Press(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // A lower limit on the size is all that is checked of the picture; how the controls look is left
  // to the person who opens it.
  EXPECT_GT(std::filesystem::file_size(folder + "/common_controls.png"), 2000u);
}

}  // namespace
