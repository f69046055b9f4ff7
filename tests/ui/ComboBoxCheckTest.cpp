/*
 * Tests combo boxes whose list items carry check marks, with a select-all item at index 0 ahead of
 * the items from the table. CheckFixture puts such a combo into a host window that counts
 * selection changes, and ClickItem drives it with real mouse input. The checks compare two texts:
 * the window text, joined with ", ", and GetCheckedText, joined with "," or replaced by "@ALL@".
 */
#include "platform/window/PaintDC.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lightgrid/ComboBoxCheck.h"

namespace {

using CheckedCombo = UiTest;

class Host : public CWnd {
 public:
  Host() { CreateEx(0, "#32770", "Filtre", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == CBN_SELCHANGE) ++changes;
    return CWnd::OnCommand(wParam, lParam);
  }
  int changes = 0;
};

// Three table rows make four items, so the index in the list is the table row plus one.
struct CheckFixture {
  Host host;
  CSqlTable table{"Categ"};
  CComboBoxCheckTable combo;
  CheckFixture() {
    table.AddColumn(new CSqlField(new CSqlVarChar(10), "Code"));
    for (const char* c : {"U14", "U16", "U18"}) {
      table.AddRow();
      table.SetStringAt(0, table.GetNbRows() - 1, c);
    }
    EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 200), &host, 400));
    combo.SetTable(&table);
  }
  // Drops the list and clicks one of its items.
  void ClickItem(int item) {
    // m_listBox is set only when the list asks for its colours while painting. The paint is
    // therefore forced here, before the handle is used to find the item's rectangle.
    if (!combo.GetDroppedState()) {
      combo.SetFocus();
      combo.ShowDropDown(TRUE);
      UpdateWindow(combo.m_listBox ? combo.m_listBox : GetTopLevelWindows().back());
      SendMessage(GetTopLevelWindows().back(), WM_PAINT);
    }
    // A failure returns from ClickItem only; the calling test goes on.
    ASSERT_TRUE(combo.m_listBox) << "the list was taken over on its first colour request";
    RECT r;
    SendMessage(combo.m_listBox, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    POINT p{r.right - 5, (r.top + r.bottom) / 2};
    ClientToScreen(combo.m_listBox, &p);
    Input::LeftClick(p);
  }
  CString Text() const { return GetWindowTextString(combo.m_hWnd); }
};

// Unchecking one item also unchecks item 0, so the next click on item 0 checks all again and the
// one after it clears all. Each of the six clicks sends one change.
TEST_F(CheckedCombo, ClicksInTheListCheckItemsAndSelectAllFollows) {
  CheckFixture f;
  ASSERT_EQ(f.combo.GetCount(), 4);
  f.ClickItem(1);
  f.ClickItem(3);
  EXPECT_TRUE(f.combo.GetDroppedState()) << "the list stays open";
  EXPECT_EQ(f.Text(), "U14, U18");
  EXPECT_EQ(f.combo.GetCheckedText(), "U14,U18");
  EXPECT_FALSE(f.combo.IsChecked(0));
  f.ClickItem(2);
  EXPECT_TRUE(f.combo.IsChecked(0)) << "every item checked one by one";
  EXPECT_EQ(f.combo.GetCheckedText(), "@ALL@");
  EXPECT_EQ(f.Text(), "U14, U16, U18") << "never the select-all item";
  f.ClickItem(2);
  EXPECT_FALSE(f.combo.IsChecked(0));
  f.ClickItem(0);
  EXPECT_EQ(f.combo.GetCheckedText(), "@ALL@") << "select-all sets the opposite of its own state";
  f.ClickItem(0);
  EXPECT_EQ(f.combo.GetCheckedText(), "");
  EXPECT_EQ(f.host.changes, 6);
  f.combo.SetCurSel(2);
  f.combo.SendMessage(WM_CHAR, VK_SPACE);
  EXPECT_TRUE(f.combo.IsChecked(2)) << "space toggles the selected item";
  EXPECT_TRUE(f.combo.GetDroppedState());
}

// SetCheckedText replaces the choice and wants exact names: "U16,,u18,X" leaves only U16 checked.
// Text set on the window adds to the choice and accepts a beginning in either case.
TEST_F(CheckedCombo, TheChoiceIsReadAndWrittenAsText) {
  CheckFixture f;
  struct Case {
    const char* set;
    const char* checked;
    bool selectAll;
  } cases[] = {
      {"@ALL@", "@ALL@", true},
      {"U14,U16,U18", "U14,U16,U18", false},  // item 0 is not recomputed
      {"U16,,u18,X", "U16", false},
      {"null", "", false},
  };
  for (const Case& c : cases) {
    f.combo.SetCheckedText(c.set);
    EXPECT_EQ(f.combo.GetCheckedText(), c.checked) << c.set;
    EXPECT_EQ(f.combo.IsChecked(0) != FALSE, c.selectAll) << c.set;
  }
  f.combo.SetCheckedText("U14");
  ::SetWindowText(f.combo.m_hWnd, " u1 , U18 ,");
  // "u1" also begins U16, which stays unchecked: a piece does not check every item it fits.
  EXPECT_EQ(f.combo.GetCheckedText(), "U14,U18") << "prefix pieces checked, nothing cleared";
  char small[5];
  // The return value is the full length of "U14, U18", although only four characters and the
  // terminator fit the buffer.
  EXPECT_EQ(f.combo.SendMessage(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 8);
  EXPECT_STREQ(small, "U14,");

  CComboBoxCheckTable empty;
  empty.Create(WS_CHILD, CRect(0, 0, 50, 100), &f.host, 401);
  EXPECT_EQ(empty.GetCheckedText(), "@ALL@") << "none checked of none";
}

TEST_F(CheckedCombo, LabelsAreSortedAndBoundOnFirstUse) {
  Host host;
  CComboBoxCheckString combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 200), &host, 402));
  for (const char* l : {"Slalom", "Descente", "Géant"}) {
    combo.m_labels.AddRow();
    combo.m_labels.SetStringAt(0, combo.m_labels.GetNbRows() - 1, CString(cp1252::FromUtf8(l).c_str()));
  }
  // Labels added to m_labels do not appear by themselves; SetCheckedText fills the list, sorted
  // behind the select-all item.
  EXPECT_EQ(combo.GetCount(), 0);
  combo.SetCheckedText("Slalom");
  ASSERT_EQ(combo.GetCount(), 4);
  CString first;
  combo.GetLBText(1, first);
  EXPECT_EQ(first, "Descente");
  EXPECT_EQ(combo.GetCheckedText(), "Slalom");
}

}  // namespace
