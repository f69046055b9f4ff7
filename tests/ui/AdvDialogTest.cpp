// The dialog base of run-time controls, and the table window.
#include <memory>

#include "platform/window/ScriptedInput.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/AdvDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

using AdvDialog = UiTest;

// A dialog that builds its controls in OnInitDialog instead of taking them from a resource. The
// layout creates them, and each event entry ties a message, a control and a notification code to a
// member function. The handlers only write to log, so a test can compare which ran and in what
// order.
class Sample : public advDialog {
 public:
  BOOL OnInitDialog() override {
    // The base class comes first, before controls and events are added to m_layout and m_events.
    advDialog::OnInitDialog();
    a = m_layout.AddCheckBox(CRect(10, 10, 110, 30), "Alpha");
    b = m_layout.AddKeyButton(CRect(10, 40, 110, 60), "Valider (@F2@)");
    grid = m_layout.AddGridCtrlTable(CRect(120, 10, 300, 150));
    m_events.AddEvent(WM_COMMAND, new advEventControl(a, BN_CLICKED, &Sample::OnA));
    m_events.AddEvent(WM_COMMAND, new advEventControl(b, BN_CLICKED, &Sample::OnB));
    m_events.AddEvent(TrackMouseMessage(), new advEventControl(nullptr, 0, &Sample::OnA));
    return TRUE;
  }
  void OnA() { log.push_back("A"); }
  void OnB() { log.push_back("B"); }
  // Code 5 means 8 pixels inside the right edge of the client area, and any other code gives x =
  // 8.
  int TransformX(const CRect& client, int code) override { return code == 5 ? client.right - 8 : 8; }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // Recorded before the base class dispatches the message, so the entry is made whether or not
    // an event handles it. A nonzero wParam marks entering a control and zero leaving it; lParam
    // carries its window handle.
    if (message == TrackMouseMessage())
      hover.push_back((wParam ? "+" : "-") + CString(GetWindowTextString(reinterpret_cast<HWND>(lParam))));
    return advDialog::OnWndMsg(message, wParam, lParam, result);
  }
  CButton* a = nullptr;
  CKeyButton* b = nullptr;
  CGridCtrlTable* grid = nullptr;
  std::vector<CString> log;
  std::vector<CString> hover;
};

// Rows are sorted by message, highest first, and a new entry goes before older ones of the same
// message. Adding 273, 78, 273 therefore gives the rows 273, 273, 78, and the later 273 is asked
// first. Dispatch goes on while handlers return false, and returns false itself when none matches.
TEST_F(AdvDialog, EventsAreKeptNewestFirstInDescendingMessagesAndTheFirstMatchEndsTheDispatch) {
  CSqlTableEvent events;
  // Notes its id on each call and writes the result only when it matches. It never uses the
  // dialog, which is why Dispatch can be given a null one here.
  struct Probe : advEventRoot {
    Probe(int id, std::vector<int>* seen, bool match) : advEventRoot(nullptr, 0), id(id), seen(seen), match(match) {}
    bool Handle(advDialog*, WPARAM, LPARAM, LRESULT* result) override {
      seen->push_back(id);
      if (match && result) *result = 42;
      return match;
    }
    int id;
    std::vector<int>* seen;
    bool match;
  };
  std::vector<int> seen;
  events.AddEvent(273, new Probe(1, &seen, true));
  events.AddEvent(78, new Probe(2, &seen, false));
  events.AddEvent(273, new Probe(3, &seen, false));
  ASSERT_EQ(events.GetNbRows(), 3);
  EXPECT_EQ(events.GetLongAt(0, 0), 273);
  EXPECT_EQ(events.GetLongAt(0, 1), 273);
  EXPECT_EQ(events.GetLongAt(0, 2), 78);
  LRESULT result = 1;
  EXPECT_TRUE(events.Dispatch(nullptr, 273, 0, 0, &result));
  EXPECT_EQ(seen, (std::vector<int>{3, 1})) << "the newest first, the match ends it";
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(events.Dispatch(nullptr, 78, 0, 0, &result));
  EXPECT_FALSE(events.Dispatch(nullptr, 500, 0, 0, &result));
}

TEST_F(AdvDialog, ControlsMadeAtRunTimeReachTheirHandlersAndReportTheHover) {
  Sample dialog;
  ASSERT_TRUE(dialog.Create(IDD_ADVDIALOG));
  dialog.ShowWindow(SW_SHOW);
  ASSERT_NE(dialog.a, nullptr);
  EXPECT_GT(dialog.a->GetDlgCtrlID(), 3000);
  EXPECT_EQ(dialog.b->GetDlgCtrlID(), dialog.a->GetDlgCtrlID() + 1);
  DialogDriver(dialog.m_hWnd).Click(dialog.a->GetDlgCtrlID());
  DialogDriver(dialog.m_hWnd).Click(dialog.b->GetDlgCtrlID());
  EXPECT_EQ(dialog.log, (std::vector<CString>{"A", "B"}));
  // Starts from a point off both buttons, and the list is cleared after it, so earlier mouse
  // positions leave no entry in the comparison.
  DialogDriver(dialog.m_hWnd).MoveAt(POINT{60, 100});
  dialog.hover.clear();
  DialogDriver(dialog.m_hWnd).MoveOver(dialog.a->GetDlgCtrlID());
  DialogDriver(dialog.m_hWnd).MoveOver(dialog.b->GetDlgCtrlID());
  DialogDriver(dialog.m_hWnd).MoveAt(POINT{60, 100});
  EXPECT_EQ(dialog.hover, (std::vector<CString>{"+Alpha", "-Alpha", "+Valider (@F2@)", "-Valider (@F2@)"}));
  dialog.hover.clear();
  dialog.a->EnableWindow(FALSE);
  DialogDriver(dialog.m_hWnd).MoveOver(dialog.a->GetDlgCtrlID());
  EXPECT_TRUE(dialog.hover.empty()) << "a disabled control is never hovered";
  dialog.DestroyWindow();
}

// The client area grows by 100 in width and 40 in height, and the item is designed at x 10 to 60,
// y 10 to 30. With 0x04 both x edges move by 100, to 110 and 160; with 0x44 only the right one
// does. With 0x88 only the bottom moves, from 30 to 70.
TEST_F(AdvDialog, ItemsFollowTheResizeByTheirFlags) {
  Sample dialog;
  ASSERT_TRUE(dialog.Create(IDD_ADVDIALOG));
  advControlLayout& layout = dialog.m_layout;
  const CRect design(10, 10, 60, 30);
  CObjectContainer item(nullptr, 0, design);
  const CRect grown(0, 0, layout.m_rcDesignClient.Width() + 100, layout.m_rcDesignClient.Height() + 40);
  struct Case {
    WORD flags;
    CRect expected;
  } cases[] = {
      {0x00, design},
      {0x40, CRect(10, 10, 160, 30)},      // stretching alone widens
      {0x04, CRect(110, 10, 160, 30)},     // moves with the right edge
      {0x44, CRect(10, 10, 160, 30)},      // both: the left stays, the right follows
      {0x88, CRect(10, 10, 60, 70)},
      {0x08, CRect(10, 50, 60, 70)},
      {0x10, CRect((grown.Width() - 50) / 2, 10, (grown.Width() - 50) / 2 + 50, 30)},
      {0x1000, CRect(8, 10, 8, 30)},       // codes mapped by the dialog
  };
  for (const Case& c : cases) {
    item.m_nFlags = c.flags;
    // PlaceItem works from the design rectangle and leaves the item as it was, so one item serves
    // all cases.
    EXPECT_EQ(layout.PlaceItem(item, grown), c.expected) << std::hex << c.flags;
  }
  // Under 0x1000 the design coordinates are codes for TransformX. The right edge 5 gives the
  // client's right minus 8, whereas 10 and 60 in the last case above both gave 8.
  CObjectContainer five(nullptr, 0x1000, CRect(0, 0, 5, 20));
  EXPECT_EQ(layout.PlaceItem(five, grown).right, grown.right - 8);
  item.m_pControl = nullptr;
  five.m_pControl = nullptr;
  // The layout moves the controls on a resize.
  CObjectContainer* grid = layout.FindContainer(dialog.grid);
  ASSERT_NE(grid, nullptr);
  // Stretches in both directions. Made 180 wide and 140 high, the grid must gain exactly the 30
  // and 20 pixels that the window gains.
  grid->m_nFlags = 0xC0;
  CRect window;
  dialog.GetWindowRect(&window);
  dialog.MoveWindow(window.left, window.top, window.Width() + 30, window.Height() + 20);
  CRect r;
  dialog.grid->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 180 + 30);
  EXPECT_EQ(r.Height(), 140 + 20);
  dialog.DestroyWindow();
}

TEST_F(AdvDialog, TheTableWindowShowsTheChosenColumns) {
  CSqlTable table("Journal");
  table.AddColumn(new CSqlField(new CSqlVarChar(20), "Nom"));
  table.AddColumn(new CSqlField(new CSqlVarChar(20), "Club"));
  // The value is put into the table's current record first; AddRow then makes a row of it.
  table.GetRecord().SetString("Nom", "DUPONT");
  table.AddRow();
  TestUser user;
  // A value no grid can have, so a callback that did not run fails the check.
  int columns = -1;
  user.ExpectDialog("Journal", [&](HWND w) {
    auto* grid = static_cast<CGridCtrlTable*>(CWnd::FromHandlePermanent(GetDlgItem(w, IDC_SHOWTABLE_GRID)));
    columns = grid->GetColumnCount();
    // Row 1 of the grid holds the table's first row.
    EXPECT_EQ(grid->GetItemText(1, 0), "DUPONT");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // A name that is not a column of the table is left out without an error, so one column remains.
  // The empty list further down shows all columns.
  CShowTableDlg(&table, nullptr, "Nom,Inconnu");
  EXPECT_EQ(columns, 1);
  user.ExpectDialog("Journal", [&](HWND w) {
    columns = static_cast<CGridCtrlTable*>(CWnd::FromHandlePermanent(GetDlgItem(w, IDC_SHOWTABLE_GRID)))->GetColumnCount();
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CShowTableDlg(&table, nullptr, "");
  EXPECT_EQ(columns, 2);
}

}  // namespace
