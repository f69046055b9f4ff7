// The combo boxes whose drop-down is a table grid: one choice or ticks.
#include <memory>

#include "platform/window/ScriptedInput.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/ComboGridCtrlXTable.h"

namespace {

using GridCombo = UiTest;

// Keeps the notification code of each WM_COMMAND in the order it came. Nothing empties the list,
// so Count gives the total since the window was made; a test that wants "exactly one" therefore
// needs a fresh parent.
class Parent : public CWnd {
 public:
  // A popup without border or caption at 0,0: its client origin is the screen's origin, so a combo
  // made at y = 20 also stands at screen y = 20.
  Parent() { CreateEx(0, "#32770", "Saisie", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
  // Heard, then reflected to the combo as a dialog does.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    codes.push_back(HIWORD(wParam));
    CWnd::OnCommand(wParam, lParam);
    return TRUE;
  }
  int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
  std::vector<UINT> codes;
};

// Code (a "char" value of size 10: nine characters and the end) and Nom.
CSqlTable* Names(std::initializer_list<const char*> names) {
  auto* table = new CSqlTable("Club");
  table->AddColumn(new CSqlField(new CSqlChar(9), "Code"));
  table->AddColumn(new CSqlField(new CSqlVarChar(30), "Nom"));
  for (const char* n : names) {
    // The record is filled first and AddRow then appends it: "A" gives Code "A" and Nom "Club A".
    // An empty list leaves a table with both columns and no row.
    table->GetRecord().SetString("Code", n);
    table->GetRecord().SetString("Nom", CString("Club ") + n);
    table->AddRow();
  }
  return table;
}

struct ComboFixture {
  // Declared before the combo, so the window exists when the combo is created in it and outlives
  // the combo at the end.
  Parent parent;
  CComboGridCtrlTable combo;
  explicit ComboFixture(CSqlTable* table, int top = 20) {
    combo.Create(CBS_DROPDOWN | WS_VISIBLE | WS_TABSTOP, CRect(20, top, 220, top + 24), &parent, 200);
    // The true hands the table over: the combo drops it when another takes its place, so a test
    // must not delete it.
    combo.SetTable(table, nullptr, true, 0);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, const char* text = nullptr) {
    return combo.SendMessage(message, wParam, reinterpret_cast<LPARAM>(text));
  }
};

TEST_F(GridCombo, ComboMessagesAreAnsweredFromTheTable) {
  ComboFixture f(Names({"Dubois", "DUPONT", "Martin", "Durand"}));
  EXPECT_EQ(f.Send(CB_GETCOUNT), 4);
  char buffer[32] = {};
  EXPECT_EQ(f.combo.SendMessage(CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 6);
  EXPECT_STREQ(buffer, "DUPONT");
  EXPECT_EQ(f.Send(CB_GETLBTEXTLEN, 3), 6);
  EXPECT_EQ(f.Send(CB_GETLBTEXTLEN, 9), -1);
  struct Find {
    UINT message;
    // The search begins at the row after this one, so -1 begins at row 0. "du" from 0 skips Dubois
    // and finds DUPONT at row 1; "mar" from 2 sees Durand alone and gives -1. CB_FINDSTRING
    // compares beginnings without regard to case, CB_FINDSTRINGEXACT the whole text with it.
    int start;
    const char* text;
    int row;
  } finds[] = {
      {CB_FINDSTRING, static_cast<int>(-1), "du", 0},
      {CB_FINDSTRING, 0, "du", 1},
      {CB_FINDSTRING, 1, "MAR", 2},
      {CB_FINDSTRING, 2, "mar", -1},  // no wrap-around
      {CB_FINDSTRINGEXACT, static_cast<int>(-1), "dupont", -1},
      {CB_FINDSTRINGEXACT, static_cast<int>(-1), "DUPONT", 1},
  };
  for (const Find& c : finds)
    EXPECT_EQ(f.combo.SendMessage(c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.row)
        << c.text << " from " << c.start;
  EXPECT_EQ(f.Send(CB_SETCURSEL, 2), 2);
  EXPECT_EQ(f.combo.GetEditText(), "Martin");
  EXPECT_EQ(f.Send(CB_GETCURSEL), 2);
  EXPECT_EQ(f.Send(CB_SETCURSEL, static_cast<WPARAM>(-1)), -1);
  EXPECT_EQ(f.combo.GetEditText(), "");
  EXPECT_EQ(f.Send(CB_GETCURSEL), 2) << "the list keeps its row";
  // Four rows are numbered 0 to 3, so the added one gets 4. The text goes to the key column and
  // the other column stays null.
  EXPECT_EQ(f.Send(CB_ADDSTRING, 0, "Blanc"), 4);
  EXPECT_EQ(f.combo.GetTable()->GetString("Code", 4), "Blanc");
  EXPECT_TRUE(f.combo.GetTable()->IsNull("Nom", 4));
  EXPECT_EQ(f.Send(CB_DELETESTRING, 0), 4);
  EXPECT_EQ(f.Send(CB_DELETESTRING, 7), -1);
  CComboGridCtrlTable unbound;
  EXPECT_EQ(unbound.FindString(-1, "du"), -1);
}

TEST_F(GridCombo, TypingSelectsTheFirstRowThatBeginsWithTheText) {
  ComboFixture f(Names({"Dubois", "DUPONT", "Martin"}));
  f.combo.SetWindowText("du");
  // Typing moves the list's row and filters nothing: three rows remain. Dubois and DUPONT both
  // begin with "du" when case is ignored, and the first wins.
  EXPECT_EQ(f.combo.GetTable()->GetNbRows(), 3);
  EXPECT_EQ(f.Send(CB_GETCURSEL), 0) << "Dubois";
  EXPECT_EQ(f.combo.GetEditText(), "du") << "the typed text stays";
  f.combo.SetWindowText("x");
  EXPECT_EQ(f.Send(CB_GETCURSEL), 0) << "no match keeps the row";
  EXPECT_EQ(f.combo.GetEditText(), "x");
  f.combo.CloseDropDown();
  EXPECT_EQ(f.combo.GetEditText(), "Dubois") << "closing shows the row's whole key";
  // Choosing a row tells the parent, then shows its key.
  f.combo.m_wndList.RefreshRowCount(1);
  f.combo.OnRowChosen();
  EXPECT_EQ(f.parent.Count(CBN_SELCHANGE), 1);
  EXPECT_EQ(f.combo.GetEditText(), "DUPONT");
  // A "char" key column of size 10 limits typing to 9 characters.
  EXPECT_EQ(f.combo.GetTable()->GetColumn(0)->GetValue()->GetSize(), 10);
  f.combo.SetFocus();
  f.combo.SetWindowText("");
  Input::TypeText("ABCDEFGHIJKL");
  EXPECT_EQ(f.combo.GetEditText().GetLength(), 9);
}

// Wherever the focus goes from the combo (Tab, a click, the program), its
// list goes with it; the combo reads where the focus went as it leaves.
TEST_F(GridCombo, TheListClosesWhenTheFocusLeavesTheCombo) {
  ComboFixture f(Names({"Dubois", "DUPONT"}));
  CWnd next;
  ASSERT_TRUE(next.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 60, 220, 80), &f.parent, 201));
  f.combo.SetFocus();
  Input::PressKey(VK_F4);
  ASSERT_TRUE(f.combo.m_wndList.IsWindowVisible());
  next.SetFocus();
  EXPECT_FALSE(f.combo.m_wndList.IsWindowVisible());
  EXPECT_EQ(f.parent.Count(CBN_CLOSEUP), 1);
  // Closing the list must not call the focus back to the combo, or Tab and clicks could not leave
  // it.
  EXPECT_EQ(GetFocus(), next.m_hWnd);
}

// With the list dropped, the text selected by Shift+Home and BackSpace
// leave an empty text, where they doubled it ("JEUNJEUN").
TEST_F(GridCombo, BackspaceOverTheSelectedTextEmptiesItWithTheListDropped) {
  ComboFixture f(Names({"JEUN", "DUPONT"}));
  f.combo.SetFocus();
  f.combo.SetWindowText("JEUN");
  Input::PressKey(VK_F4);
  ASSERT_TRUE(f.combo.m_wndList.IsWindowVisible());
  // With the list open, Shift+Home must still reach the edit and select "JEUN". Were it taken by
  // the list, BackSpace would delete one letter and leave "JEU".
  Input::PressKey(VK_HOME, Input::Shift);
  Input::PressKey(VK_BACK);
  EXPECT_EQ(f.combo.GetEditText(), "");
  Input::TypeText("du");
  EXPECT_EQ(f.combo.GetEditText(), "du");
  EXPECT_EQ(f.Send(CB_GETCURSEL), 1) << "DUPONT";
}

TEST_F(GridCombo, TheDropDownOpensWhereMoreOfItFits) {
  const int H = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  struct Case {
    const char* what;
    int comboTop;
    int rows;
    bool below;
  } cases[] = {
      {"fits both ways: below", 300, 3, true},
      {"near the bottom: above", H - 60, 60, false},
      {"near the top: below", 30, 60, true},
  };
  for (const Case& c : cases) {
    std::initializer_list<const char*> none{};
    CSqlTable* table = Names(none);
    for (int i = 0; i < c.rows; ++i) {
      table->GetRecord().SetString("Code", "X");
      table->AddRow();
    }
    ComboFixture f(table, c.comboTop);
    // The parent is stretched over the screen's height, since a combo at H - 60 would otherwise
    // lie outside its 300 pixels.
    f.parent.MoveWindow(0, 0, 400, H);
    CRect combo;
    f.combo.GetWindowRect(&combo);
    f.combo.ToggleDropDown();
    EXPECT_EQ(f.parent.Count(CBN_DROPDOWN), 1);
    // In screen coordinates, like the combo's rectangle, so the two compare directly; one pixel is
    // left free between them on either side.
    const CRect& drop = f.combo.m_wndList.m_rcDrop;
    if (c.below) EXPECT_EQ(drop.top, combo.bottom + 1) << c.what;
    else EXPECT_EQ(drop.bottom, combo.top - 1) << c.what;
    EXPECT_GE(drop.Width(), combo.Width()) << c.what;
    EXPECT_TRUE(f.combo.m_wndList.IsWindowVisible());
    f.combo.ToggleDropDown();
    EXPECT_FALSE(f.combo.m_wndList.IsWindowVisible());
    EXPECT_EQ(f.parent.Count(CBN_CLOSEUP), 1);
  }
  // A list wider than the screen takes its width.
  CListBoxGridCtrlTable list;
  list.SetColumnCount(1);
  list.SetColumnWidth(0, 5000);
  const CRect wide = list.FitDropDownRect(CRect(0, 0, 1000, 500), 10, 60, true);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 1000);
}

TEST_F(GridCombo, RebindingTheSameTableKeepsIt) {
  CSqlTable* table = Names({"A", "B"});
  ComboFixture f(table);
  // The combo already holds this table. Binding must notice that the pointer is the same before it
  // deletes the old one, or KeyText below would read a deleted table.
  f.combo.SetTable(table, nullptr, true, 0);
  f.combo.SetTableColumnNames(table, 0, "Code,Nom");
  EXPECT_EQ(f.Send(CB_GETCOUNT), 2);
  EXPECT_EQ(f.combo.KeyText(1), "B");
  // Another table with the flag: the first goes, the combo keeps the new one.
  f.combo.SetTableColumnNames(Names({"C"}), 0, "Code");
  EXPECT_EQ(f.Send(CB_GETCOUNT), 1);
}

// ---- ticks

struct TickFixture {
  Parent parent;
  CComboGridCtrlXTable combo;
  explicit TickFixture(CSqlTable* table) {
    HWND h = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 20, 20, 200, 24,
                            parent.m_hWnd, reinterpret_cast<HMENU>(201), nullptr, nullptr);
    // The system's own ComboBox exists first and is then taken over, which is how a control from a
    // dialog template reaches its class. Binding a table comes after, when the window is there.
    combo.SubclassWindow(h);
    combo.SetTable(0, table);
  }
  CString Text() const {
    CString t;
    combo.GetWindowText(t);
    return t;
  }
  // Row 0 of the list is the title row and column 0 the tick boxes, so table row n stands at list
  // row n + 1: ListPoint(2, 0) is the box of "B". The result is a screen point, as the scripted
  // mouse expects.
  POINT ListPoint(int row, int col) {
    CRect r;
    combo.m_wndList.GetCellRect(row, col, &r);
    POINT p = r.CenterPoint();
    ::ClientToScreen(combo.m_wndList.m_hWnd, &p);
    return p;
  }
};

TEST_F(GridCombo, ClicksAndShiftClicksTickRowsAndTheComboShowsTheirKeys) {
  TickFixture f(Names({"A", "B", "C", "D"}));
  f.combo.ToggleDropDown();
  ASSERT_TRUE(f.combo.m_wndList.IsWindowVisible());
  Input::LeftClick(f.ListPoint(2, 0));
  // Shift ticks the rows from the last clicked one, B at 2, to this one, D at 4: three ticks.
  Input::LeftClick(f.ListPoint(4, 1), Input::Shift);
  EXPECT_EQ(f.Text(), "B, C, D");
  EXPECT_EQ(f.combo.m_wndList.GetCheckedCount(), 3);
  Input::LeftClick(f.ListPoint(1, 0), Input::Shift);  // anchor D, A not ticked
  EXPECT_EQ(f.Text(), "A, B, C, D");
  EXPECT_TRUE(f.combo.m_wndList.AllChecked());
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(f.combo.m_wndList.GetCell(0, 0))->GetCheck()) << "the corner follows";
  EXPECT_TRUE(f.combo.m_wndList.GetCell(2, 1)->IsSelected()) << "ticked rows are drawn highlighted";
  // The corner box clears all, then ticks all.
  Input::LeftClick(f.ListPoint(0, 0));
  EXPECT_EQ(f.combo.m_wndList.GetCheckedCount(), 0);
  EXPECT_EQ(f.Text(), "");
  Input::LeftClick(f.ListPoint(0, 0));
  EXPECT_EQ(f.combo.m_wndList.GetCheckedCount(), 4);
  // A title click clears the ticks and sorts.
  Input::LeftClick(f.ListPoint(0, 1));
  Input::LeftClick(f.ListPoint(0, 1));
  EXPECT_EQ(f.combo.m_wndList.GetCheckedCount(), 0);
  EXPECT_EQ(f.combo.GetTable()->GetString("Code", 0), "D") << "second click: descending";
  // The space bar ticks the focus row.
  f.combo.m_wndList.SetFocusCell(2, 1);
  f.combo.m_wndList.SetFocus();
  Input::PressKey(VK_SPACE);
  EXPECT_EQ(f.Text(), "C");
  // The caller owns the returned table, hence the unique_ptr. It carries whole rows, not just
  // keys: Nom can be read from it.
  std::unique_ptr<CSqlTable> rows(f.combo.GetCheckedRows());
  ASSERT_EQ(rows->GetNbRows(), 1);
  EXPECT_EQ(rows->GetString("Nom", 0), "Club C");
}

TEST_F(GridCombo, TheTextOfTheTicksTicksRowsAndMakesAnSqlList) {
  TickFixture f(Names({"A", "B", "C", "O'NEIL"}));
  f.combo.SetWindowText("A");
  f.combo.SetWindowText("B, Z");
  EXPECT_TRUE(f.combo.m_wndList.IsChecked(0)) << "other ticks stay";
  EXPECT_TRUE(f.combo.m_wndList.IsChecked(1));
  EXPECT_EQ(f.combo.m_wndList.GetCheckedCount(), 2) << "Z matches no row";
  struct Case {
    const char* text;
    // The list follows the text in its own order, not the table's: O'NEIL comes before C as typed.
    // An empty text gives one empty string, since standard SQL refuses an empty list. A quote
    // inside a key is doubled, and the space after a comma is optional.
    const char* list;
  } cases[] = {{"A, B", "('A','B')"}, {"", "('')"}, {"A,B", "('A','B')"}, {"O'NEIL, C", "('O''NEIL','C')"}};
  for (const Case& c : cases) {
    f.combo.SetWindowText(c.text);
    EXPECT_EQ(f.combo.GetSqlInList(), c.list) << c.text;
  }
}

TEST_F(GridCombo, TicksStayByRowNumberAcrossBindingsAndTheSameTableIsKept) {
  CSqlTable* five = Names({"A", "B", "C", "D", "E"});
  TickFixture f(five);
  f.combo.SetWindowText("A, C, E");
  f.combo.SetTable(0, five);  // the same table again: kept
  EXPECT_EQ(f.combo.KeyText(4), "E");
  f.combo.SetTable(0, Names({"X", "Y", "Z"}));
  EXPECT_TRUE(f.combo.m_wndList.IsChecked(0));
  EXPECT_FALSE(f.combo.m_wndList.IsChecked(1));
  EXPECT_TRUE(f.combo.m_wndList.IsChecked(2));
  // Ticks were on rows 0, 2 and 4; three rows remain, so the tick table is cut to three and row
  // 4's tick goes with it.
  EXPECT_EQ(f.combo.m_wndList.m_tableCheck.GetNbRows(), 3);
  // Rebuilds the text from the ticks, with the keys of the new table: rows 0 and 2 are X and Z.
  f.combo.UpdateText();
  EXPECT_EQ(f.Text(), "X, Z");
}

TEST_F(GridCombo, AComboFocusedFromTheKeyboardOpensAtTheSecondPress) {
  TickFixture f(Names({"A", "B"}));
  CRect r;
  f.combo.GetWindowRect(&r);
  const POINT centre = r.CenterPoint();
  Input::LeftClick(centre);
  EXPECT_TRUE(f.combo.m_wndList.IsWindowVisible()) << "a combo that never had the focus opens";
  Input::PressKey(VK_ESCAPE);
  EXPECT_FALSE(f.combo.m_wndList.IsWindowVisible());
  TickFixture g(Names({"A", "B"}));
  g.combo.SetFocus();
  g.combo.GetWindowRect(&r);
  Input::LeftClick(r.CenterPoint());
  EXPECT_FALSE(g.combo.m_wndList.IsWindowVisible()) << "the first press only arms it";
  Input::LeftClick(r.CenterPoint());
  EXPECT_TRUE(g.combo.m_wndList.IsWindowVisible());
}

}  // namespace
