// The common controls, each driven by the scripted user's hand and checked by
// what its parent receives.
#include <algorithm>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Controls.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Controls = WindowLayerTest;

// A window class that notes the mouse-tracking messages it gets.
struct Heard {
  HWND hwnd;
  UINT message;
  // Taken from lParam for both messages, but the tests read it just for the hover message, where
  // it is the pointer in client coordinates.
  POINT point;
};
// Global because a window procedure is a free function with no object to write to. It outlives
// each test, so a test clears it before it counts.
std::vector<Heard> g_heard;

// Notes the two tracking messages and still passes everything on, so the probe otherwise behaves
// as a plain window.
LRESULT ProbeProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSELEAVE || message == WM_MOUSEHOVER)
    g_heard.push_back(Heard{h, message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
  return DefWindowProc(h, message, wParam, lParam);
}

HWND Probe(HWND parent, int x, int y, int cx, int cy) {
  WNDCLASS wc{};
  // The class is registered on the first call; later calls find it and skip this, as a second
  // registration under the same name would fail.
  if (!GetClassInfo(nullptr, "Probe", &wc)) {
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "Probe";
    RegisterClass(&wc);
  }
  return CreateWindowEx(0, "Probe", "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
}

// Pumping before returning lets a message that the request causes at once reach g_heard, which the
// test of a window away from the pointer depends on.
void Track(HWND h, DWORD flags, DWORD hover = HOVER_DEFAULT) {
  TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), flags, h, hover};
  TrackMouseEvent(&t);
  PumpWaitingMessages();
}

// A popup at (0, 0) without a border, so its client coordinates are also screen coordinates. The
// tests use this: screen point (30, 30) is (20, 20) inside a probe placed at (10, 10).
HWND Host(int cx = 400, int cy = 300) {
  return CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr, nullptr,
                        nullptr);
}

// The text of an edit stands off its border by the margins, on both sides.
TEST_F(Controls, EditTextStandsOffItsBorderByTheMargins) {
  HWND host = Host();
  HWND edit = CreateWindowEx(0, "Edit", "DUPONT", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT, 10, 10, 120, 20, host,
                             ControlId(100), nullptr, nullptr);
  DrawRecorder recorder;
  ScopedPaintRecorder scope(&recorder);
  // Forces a fresh paint and returns the rectangle given to the first DrawText. An empty rectangle
  // means that no text was drawn.
  auto textRect = [&] {
    // Without this, calls[0] would still be the text of an earlier paint, and a margin change
    // would go unseen.
    recorder.Clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    auto calls = recorder.Find("DrawText");
    return calls.empty() ? CRect() : CRect(calls[0]->args[0], calls[0]->args[1], calls[0]->args[2], calls[0]->args[3]);
  };
  CRect client;
  GetClientRect(edit, &client);
  // Both margins travel in one value, the left in the low word and the right in the high word.
  EXPECT_EQ(SendMessage(edit, EM_GETMARGINS), MAKELONG(3, 3));
  EXPECT_EQ(textRect(), CRect(3, 1, client.right - 3, client.bottom - 1));
  // The high word is 0, yet the right margin must stay 3, because EC_RIGHTMARGIN is not among the
  // flags.
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(6, 0));
  EXPECT_EQ(textRect().left, 6);
  EXPECT_EQ(textRect().right, client.right - 3) << "only the margin asked for changes";
  // EC_USEFONTINFO asks for the margins that suit the font, which brings the left one back from 6
  // to 3.
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO));
  EXPECT_EQ(textRect(), CRect(3, 1, client.right - 3, client.bottom - 1));
}

TEST_F(Controls, TheTooltipIsPaintedInTheTooltipColour) {
  HWND host = Host();
  SetFocus(host);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(host)));
  CWnd* owner = CWnd::FromHandle(host);
  CRect tool(0, 0, 100, 100);
  tip.AddTool(owner, "Dossard du concurrent", &tool, 1);
  // The pointer has to be inside the tool's rectangle, 0 to 100 both ways, for Popup to find a
  // text to show.
  SetCursorPos(20, 20);
  tip.Popup();
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect w;
  tip.GetWindowRect(&w);
  CImageDC image(w.Width(), w.Height(), RGB(255, 255, 255));
  RenderWindow(tip.m_hWnd, image);
  // Two opposite corners, each one pixel in from the edge, show that the colour fills the whole
  // tip and not just the part behind the text.
  EXPECT_EQ(image.GetPixel(1, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(image.GetPixel(w.Width() - 2, w.Height() - 2), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(tip.GetTipBkColor(), GetSysColor(COLOR_INFOBK));
}

// Each request gives one WM_MOUSELEAVE, when the pointer leaves the client
// area (to a sibling, to the parent, off every window), or at once when it is
// not on the window; a cancelled request gives none.
TEST_F(Controls, MouseTrackingTellsWhenThePointerLeaves) {
  HWND host = Host();
  // On the screen a covers 10 to 60 across and b 100 to 150, both 10 to 60 down. So (120, 30) is
  // on b, while (80, 80) is on the host alone.
  HWND a = Probe(host, 10, 10, 50, 50), b = Probe(host, 100, 10, 50, 50);
  struct Case {
    const char* what;
    POINT to;  // screen
    bool cancel;
    int leaves;
  } cases[] = {
      {"to a sibling", {120, 30}, false, 1},
      {"to the parent", {80, 80}, false, 1},
      {"off every window", {900, 900}, false, 1},
      {"within the window", {40, 40}, false, 0},
      {"after a cancel", {120, 30}, true, 0},
  };
  for (const Case& c : cases) {
    g_heard.clear();
    // The pointer is put on the window before the request; otherwise the leave message would come
    // at once and not because of the move under test.
    Input::MouseMove(POINT{30, 30});
    Track(a, TME_LEAVE);
    if (c.cancel) Track(a, TME_LEAVE | TME_CANCEL);
    Input::MouseMove(c.to);
    // A second move, one pixel further, shows that a request is used up by its first message: the
    // count must still be 1.
    Input::MouseMove(POINT{c.to.x + 1, c.to.y});
    EXPECT_EQ(static_cast<int>(g_heard.size()), c.leaves) << c.what;
    for (const Heard& h : g_heard) EXPECT_TRUE(h.hwnd == a && h.message == WM_MOUSELEAVE) << c.what;
    // In the case that stays within the window the request is still pending here. Moving away ends
    // it now, and the next round clears what it left in g_heard.
    Input::MouseMove(POINT{900, 900});
  }
  g_heard.clear();
  // The pointer is on b while a asks, so a has already been left and hears without another move.
  Input::MouseMove(POINT{120, 30});
  Track(a, TME_LEAVE);
  ASSERT_EQ(g_heard.size(), 1u) << "a window the pointer is not on hears at once";
  EXPECT_EQ(g_heard[0].hwnd, a);
  TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
  // The pointer is still at (120, 30), on b, so this request stays pending and the query can
  // report its window and flags.
  Track(b, TME_LEAVE);
  TrackMouseEvent(&query);
  EXPECT_EQ(query.hwndTrack, b);
  EXPECT_EQ(query.dwFlags, TME_LEAVE);
  // The request of b is pending when the window goes. The move away afterwards would have
  // triggered its message.
  DestroyWindow(b);
  g_heard.clear();
  Input::MouseMove(POINT{900, 900});
  EXPECT_TRUE(g_heard.empty()) << "a destroyed window hears nothing";
}

TEST_F(Controls, MouseTrackingTellsWhenThePointerRests) {
  // Time moves just when the test advances it, so the waits are exact and the test does not sleep.
  Clock::VirtualTimeScope time(2024, 1, 15, 10, 0, 0);
  HWND host = Host();
  HWND a = Probe(host, 10, 10, 50, 50);
  g_heard.clear();
  Input::MouseMove(POINT{30, 30});
  // The wait is 200. After 150, a move and another 150, the request is 300 old but the pointer has
  // rested for 150, so nothing is heard. The last 60 make 210, which is enough.
  Track(a, TME_HOVER, 200);
  Clock::Advance(150);
  Input::MouseMove(POINT{31, 32});  // a move starts the wait again
  Clock::Advance(150);
  PumpWaitingMessages();
  EXPECT_TRUE(g_heard.empty());
  Clock::Advance(60);
  PumpWaitingMessages();
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].message, WM_MOUSEHOVER);
  // The message gives client coordinates: the probe stands at (10, 10), so (31, 32) on the screen
  // becomes (21, 22).
  POINT expected{31 - 10, 32 - 10};
  EXPECT_EQ(g_heard[0].point.x, expected.x);
  EXPECT_EQ(g_heard[0].point.y, expected.y);
  Clock::Advance(1000);
  PumpWaitingMessages();
  EXPECT_EQ(g_heard.size(), 1u) << "once per request";
}

// A parent that colours its statics and edits and draws its owner-drawn
// items, noting every request.
class ColourParent : public CWnd {
 public:
  // One entry for each request, in the order of painting.
  std::vector<UINT> kinds;
  // Copies and not pointers, since the structure belongs to the sender and is good just during the
  // message.
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<UINT> measured;
  // A member, so that the brush is still alive when the control paints with it after the handler
  // has returned.
  CBrush yellow{RGB(255, 255, 0)};
  BOOL Make() {
    return CreateEx(0, "AfxWnd", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
  }

 protected:
  // Notes each request before deciding. The static with id 1 gets red on yellow; the others go to
  // the base class, which gives the default colours or lets the control choose its own.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    kinds.push_back(kind);
    if (kind == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == 1) {
      dc->SetTextColor(RGB(255, 0, 0));
      return &yellow;
    }
    return CWnd::OnCtlColor(dc, wnd, kind);
  }
  void OnDrawItem(int id, LPDRAWITEMSTRUCT di) {
    drawn.push_back(*di);
    // Passing the item on lets a list with its own object draw it. Without this call
    // NotedList::DrawItem would not be reached.
    CWnd::OnDrawItem(id, di);
  }
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mi) {
    measured.push_back(mi->itemID);
    // For the list with id 5, even items are 20 high and odd ones 30, so positions cannot be
    // worked out from one common height.
    if (id == 5) mi->itemHeight = 20 + 10 * (mi->itemID % 2);
    else CWnd::OnMeasureItem(id, mi);
  }
  DECLARE_MESSAGE_MAP()
};

// The handlers are reached through this map; one without its entry here would compile and never be
// called.
BEGIN_MESSAGE_MAP(ColourParent, CWnd)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

// A label that chooses its own colours, over the parent's.
class BlueLabel : public CStatic {
 public:
  CBrush white{RGB(255, 255, 255)};
 protected:
  // Reached through the parent: its handler passes this label on to CWnd::OnCtlColor, which
  // reflects the request to the control. Returning a brush makes the label's choice stand.
  HBRUSH CtlColor(CDC* dc, UINT kind) {
    dc->SetTextColor(RGB(0, 0, 255));
    return &white;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BlueLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

const DrawCall* TextCall(const DrawRecorder& r, const char* text) {
  for (const DrawCall& c : r.Calls())
    if (c.op == "DrawText" && c.text == text) return &c;
  // No such text was drawn. The tooltip test relies on this null to tell that the default drawing
  // was skipped.
  return nullptr;
}

TEST_F(Controls, ParentsColourTheirControls) {
  ColourParent parent;
  ASSERT_TRUE(parent.Make());
  HWND red = CreateWindowEx(0, "Static", "Rouge", WS_CHILD | WS_VISIBLE, 10, 10, 80, 16, parent.m_hWnd, ControlId(1),
                            nullptr, nullptr);
  HWND plain = CreateWindowEx(0, "Static", "Simple", WS_CHILD | WS_VISIBLE, 10, 30, 80, 16, parent.m_hWnd,
                              ControlId(2), nullptr, nullptr);
  BlueLabel label;
  label.Create("Bleu", WS_VISIBLE, CRect(10, 50, 90, 66), &parent, 3);
  HWND edit = CreateWindowEx(0, "Edit", "Saisie", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 70, 80, 20, parent.m_hWnd,
                             ControlId(4), nullptr, nullptr);
  HWND check = CreateWindowEx(0, "Button", "Case", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 100, 80, 16,
                              parent.m_hWnd, ControlId(6), nullptr, nullptr);
  DrawRecorder recorder;
  CImageDC image(400, 300);
  // One rendering of the parent paints its children too, so the recorder and the parent's notes
  // cover all five controls.
  RenderWindow(parent.m_hWnd, image, &recorder);
  struct Case {
    const char* text;
    COLORREF color;
  } cases[] = {{"Rouge", RGB(255, 0, 0)},
               {"Simple", GetSysColor(COLOR_WINDOWTEXT)},
               {"Bleu", RGB(0, 0, 255)},
               {"Saisie", GetSysColor(COLOR_WINDOWTEXT)},
               {"Case", GetSysColor(COLOR_WINDOWTEXT)}};
  for (const Case& c : cases) {
    const DrawCall* call = TextCall(recorder, c.text);
    ASSERT_TRUE(call) << c.text;
    EXPECT_EQ(call->textColor, c.color) << c.text;
  }
  // Backgrounds, away from the letters.
  EXPECT_EQ(image.GetPixel(85, 24), RGB(255, 255, 0)) << "the red static's background is the parent's brush";
  // The label covers 10 to 90 across and 50 to 66 down, so this pixel is near its lower right
  // corner, clear of the short text at the left.
  EXPECT_EQ(image.GetPixel(85, 64), RGB(255, 255, 255)) << "the label's own brush";
  EXPECT_EQ(image.GetPixel(85, 44), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.GetPixel(85, 86), GetSysColor(COLOR_WINDOW)) << "edits are on the window colour";
  // What the parent was asked: statics, the label (reflected to it, yet
  // the parent asked first), the check box as a static, the edit.
  std::vector<UINT> expected{CTLCOLOR_EDIT, CTLCOLOR_STATIC, CTLCOLOR_STATIC, CTLCOLOR_STATIC, CTLCOLOR_STATIC};
  // Sorted because the order in which the children paint is not under test. The edit's value is
  // the smallest and comes first, followed by the four statics.
  std::sort(parent.kinds.begin(), parent.kinds.end());
  EXPECT_EQ(parent.kinds, expected);
  // A disabled or read-only edit is coloured as a static.
  parent.kinds.clear();
  SendMessage(edit, EM_SETREADONLY, TRUE);
  // The edit is rendered alone, so the parent gets a single request, now of the static kind.
  RenderWindow(edit, image);
  EXPECT_EQ(parent.kinds, std::vector<UINT>{CTLCOLOR_STATIC});
  (void)red, (void)plain, (void)check;
}

// An owner-drawn list asks its parent for the height of each item and to
// draw it; a click falls on the item under it whatever the heights.
class NotedList : public CListBox {
 public:
  std::vector<int> drawnItems;
  // Notes the index and draws nothing; the test is about who is asked, not about the pixels.
  void DrawItem(LPDRAWITEMSTRUCT di) override { drawnItems.push_back(static_cast<int>(di->itemID)); }
};

TEST_F(Controls, OwnerDrawnListsAndCombosAskTheirParent) {
  ColourParent parent;
  ASSERT_TRUE(parent.Make());
  // LBS_OWNERDRAWVARIABLE makes the list ask for a height per item, and LBS_HASSTRINGS makes it
  // keep the added texts. There is no sort style, so indexes follow the order of adding.
  HWND list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                             10, 10, 120, 200, parent.m_hWnd, ControlId(5), nullptr, nullptr);
  for (const char* t : {"zéro", "un", "deux", "trois"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // Each item is measured once, while it is added and before any painting.
  EXPECT_EQ(parent.measured, (std::vector<UINT>{0, 1, 2, 3}));
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1), 30);
  CRect item;
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  // Items 0 and 1 take 20 + 30, so item 2 starts at 50 and, being 20 high, ends at 70.
  EXPECT_EQ(item.top, 50);
  EXPECT_EQ(item.bottom, 70);
  // A click at y 55 of the list is on item 2 (20 + 30 above it).
  POINT p{20, 55};
  ClientToScreen(list, &p);
  Input::LeftClick(p);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 2);
  // The click may already have caused drawing; clearing makes the count below that of one
  // rendering.
  parent.drawn.clear();
  // The image is a temporary that lives until the end of the statement, long enough for the
  // rendering. The test looks at the requests, not at the pixels.
  RenderWindow(list, *std::make_unique<CImageDC>(200, 300));
  ASSERT_EQ(parent.drawn.size(), 4u);
  EXPECT_EQ(parent.drawn[2].CtlType, ODT_LISTBOX);
  EXPECT_EQ(parent.drawn[2].itemState & ODS_SELECTED, ODS_SELECTED);
  // The click gave the list the focus as well as the selection, so item 2 carries both states.
  EXPECT_EQ(parent.drawn[2].itemState & ODS_FOCUS, ODS_FOCUS);
  EXPECT_EQ(parent.drawn[1].itemState & ODS_SELECTED, 0u);
  // Item 3 starts where item 2 ends, at 70, and its height of 30 takes it to 100.
  EXPECT_EQ(CRect(parent.drawn[3].rcItem), CRect(0, 70, item.right, 100));

  // The list's own object draws, when it has one.
  NotedList noted;
  noted.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(150, 10, 250, 100), &parent, 7);
  noted.AddString("a");
  noted.AddString("b");
  parent.drawn.clear();
  RenderWindow(noted.m_hWnd, *std::make_unique<CImageDC>(200, 300));
  // Both items reach the list's own DrawItem, passed on by the parent's handler through the base
  // class.
  EXPECT_EQ(noted.drawnItems, (std::vector<int>{0, 1}));
  EXPECT_TRUE(parent.drawn.size() == 2) << "the parent's handler saw them first";

  // An owner-drawn combo draws its selection field with ODS_COMBOBOXEDIT.
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 220,
                              120, 100, parent.m_hWnd, ControlId(8), nullptr, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, 42);  // without strings the value is the item's data
  SendMessage(combo, CB_SETCURSEL, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0), 42);
  parent.drawn.clear();
  RenderWindow(combo, *std::make_unique<CImageDC>(200, 100));
  // The combo is closed, so the selection field is the one thing to draw.
  ASSERT_EQ(parent.drawn.size(), 1u);
  EXPECT_EQ(parent.drawn[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(parent.drawn[0].itemID, 0u);
  EXPECT_EQ(parent.drawn[0].itemData, 42u);
  EXPECT_TRUE(parent.drawn[0].itemState & ODS_COMBOBOXEDIT);
}

// The tooltip announces its paint: an owner that asks for the post-paint
// stage is called after the tip's own drawing; one that skips the default
// leaves the tip undrawn.
class TipOwner : public CWnd {
 public:
  std::vector<DWORD> stages;
  // Given to the pre-paint stage alone; at the later stage the owner replies with the default.
  LRESULT answer = CDRF_DODEFAULT;
 protected:
  void OnDraw(NMHDR* header, LRESULT* result) {
    // The header is the first member of NMCUSTOMDRAW, so the pointer can be read as the larger
    // structure for this notification.
    stages.push_back(reinterpret_cast<NMCUSTOMDRAW*>(header)->dwDrawStage);
    *result = reinterpret_cast<NMCUSTOMDRAW*>(header)->dwDrawStage == CDDS_PREPAINT ? answer : CDRF_DODEFAULT;
  }
  DECLARE_MESSAGE_MAP()
};

// The entry listens for id 1, the same id that AddTool is given below.
BEGIN_MESSAGE_MAP(TipOwner, CWnd)
  ON_NOTIFY(NM_CUSTOMDRAW, 1, &TipOwner::OnDraw)
END_MESSAGE_MAP()

TEST_F(Controls, TheTooltipAnnouncesItsPaintStages) {
  TipOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, "AfxWnd", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner));
  CRect tool(0, 0, 100, 100);
  tip.AddTool(&owner, "Dossard", &tool, 1);
  SetCursorPos(20, 20);
  tip.Popup();
  // The owner's answer to the first stage decides the rest: whether a second stage is announced,
  // and whether the tip draws its text at all.
  struct Case {
    LRESULT answer;
    std::vector<DWORD> stages;
    bool drawn;
  } cases[] = {
      {CDRF_DODEFAULT, {CDDS_PREPAINT}, true},
      {CDRF_NOTIFYPOSTPAINT, {CDDS_PREPAINT, CDDS_POSTPAINT}, true},
      {CDRF_SKIPDEFAULT, {CDDS_PREPAINT}, false},
  };
  for (const Case& c : cases) {
    // Stages and recorder start empty in each round, so a text or stage left from the previous
    // answer cannot pass for this one's.
    owner.stages.clear();
    owner.answer = c.answer;
    DrawRecorder recorder;
    CImageDC image(200, 50);
    RenderWindow(tip.m_hWnd, image, &recorder);
    EXPECT_EQ(owner.stages, c.stages) << c.answer;
    EXPECT_EQ(TextCall(recorder, "Dossard") != nullptr, c.drawn) << c.answer;
  }
}

}  // namespace
