// The arrange-columns dialog of the light grid.
#include <memory>

#include "platform/window/ScriptedInput.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lightgrid/ArrangeGridColumns.h"
#include "ui/lightgrid/GridTable.h"

namespace {

using ArrangeColumns = UiTest;

// Stands in for the window around the grid and counts the messages the grid sends it after its
// columns were rearranged.
class Owner : public CWnd {
 public:
  Owner() { CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 700, 420, nullptr, nullptr); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == GRIDTABLE_COLUMNS_ARRANGED) ++arranged;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int arranged = 0;
};

// A grid over a table of four fields, of which the first two are shown. Members are destroyed in
// reverse order, so the grid goes before the window that contains it.
struct Fixture {
  Owner owner;
  CGridTable grid;
  CSqlTable table{"Coureurs"};
  Fixture() {
    table.AddColumn(new CSqlField(new CSqlVarChar(30), "Nom", nullptr, "Nom", 12));
    table.AddColumn(new CSqlField(new CSqlLong(), "Dossard", nullptr, "Dos.", 5));
    // With -1 as its width, this field of 20 characters is expected to give a column of 21
    // character widths.
    table.AddColumn(new CSqlField(new CSqlVarChar(20), "Club", nullptr, "Club", -1));
    table.AddColumn(new CSqlField(new CSqlVarChar(20), "Cache", nullptr, "Caché"_w, 4));
    table.GetColumn(3)->SetFlags(table.GetColumn(3)->GetFlags() & ~0x01);  // not offered
    table.AddRow();
    // The grid object takes over an existing child window, and this must happen before SetTable
    // fills it.
    HWND placeholder = CreateWindowEx(0, "CGridTable", "", WS_CHILD | WS_VISIBLE, 10, 10, 600, 300, owner.m_hWnd,
                                      ControlId(100), nullptr, nullptr);
    EXPECT_TRUE(grid.Attach(placeholder));
    CUIntArray shown;
    shown.Add(0);
    shown.Add(1);
    grid.SetTable(&table, TRUE, FALSE, &shown);
  }
  // FromHandlePermanent yields null for a handle without a C++ object, and the cast is unchecked,
  // so the id must belong to a list box the dialog has wrapped.
  static CListBox* List(HWND w, int id) { return static_cast<CListBox*>(CWnd::FromHandlePermanent(GetDlgItem(w, id))); }
  static CString Items(CListBox* list) {
    CString all;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      all += (i ? "," : "") + t;
    }
    return all;
  }
};

// F5 moves the selected item to the active list, F6 moves it back, F7 moves it up, F8 down, and F2
// accepts. Active goes from "Nom,Dos." to "Dos.", then "Dos.,Nom", "Dos.,Nom,Club" and, after F7,
// "Dos.,Club,Nom".
TEST_F(ArrangeColumns, TheChoiceRebuildsTheColumnsKeepingWhatStays) {
  Fixture f;
  f.grid.GetColumn(0)->m_width = 77;
  // Kept to show later that a column taken out and put back is the same object, not a new one with
  // an equal width.
  CInfoColumn* nom = f.grid.GetColumn(0);
  TestUser user;
  user.ExpectDialog("Colonnes", [&](HWND w) {
    CListBox* available = Fixture::List(w, IDC_ARRANGE_AVAILABLE);
    CListBox* active = Fixture::List(w, IDC_ARRANGE_ACTIVE);
    EXPECT_EQ(Fixture::Items(active), "Nom,Dos.");
    EXPECT_EQ(Fixture::Items(available), "Club") << "shown columns and hidden fields are not offered";
    // Nothing is selected yet, so F5 brings up a message. The answer has to be registered before
    // the key is pressed, because the box opens during the key press.
    user.Expect(IDOK, "Aucune Colonne");
    DialogDriver(w).Press(VK_F5);
    // Nom out and back in: it keeps its width; Club is new.
    active->SetCurSel(0);
    DialogDriver(w).Press(VK_F6);
    EXPECT_EQ(Fixture::Items(available), "Club,Nom");
    available->SetCurSel(1);
    DialogDriver(w).Press(VK_F5);
    EXPECT_EQ(available->GetCurSel(), 0) << "the selection moves to the new last item";
    DialogDriver(w).Press(VK_F5);
    EXPECT_EQ(available->GetCount(), 0);
    EXPECT_EQ(Fixture::Items(active), "Dos.,Nom,Club");
    EXPECT_EQ(active->GetCurSel(), 2);
    DialogDriver(w).Press(VK_F8);  // the last: a beep, nothing moves
    DialogDriver(w).Press(VK_F7);
    EXPECT_EQ(Fixture::Items(active), "Dos.,Club,Nom");
    DialogDriver(w).Press(VK_F2);
  });
  f.grid.ArrangeColumns();
  ASSERT_EQ(f.grid.GetColumnCount(), 3);
  // Columns are compared by their index in the table: "Dos." is 1, "Club" 2 and "Nom" 0.
  EXPECT_EQ(f.grid.GetColumn(0)->m_tableColumn, 1);
  EXPECT_EQ(f.grid.GetColumn(1)->m_tableColumn, 2);
  EXPECT_EQ(f.grid.GetColumn(1)->m_width, 21 * f.grid.m_charWidth) << "a new column: its field's width";
  EXPECT_EQ(f.grid.GetColumn(2), nom) << "the same descriptor";
  EXPECT_EQ(f.grid.GetColumn(2)->m_width, 77);
  EXPECT_EQ(f.owner.arranged, 1);
  // Removing every column leaves the grid without columns; cancelling changes nothing.
  user.ExpectDialog("Colonnes", [&](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  f.grid.ArrangeColumns();
  EXPECT_EQ(f.grid.GetColumnCount(), 3);
  user.ExpectDialog("Colonnes", [&](HWND w) {
    CListBox* active = Fixture::List(w, IDC_ARRANGE_ACTIVE);
    while (active->GetCount() > 0) {
      // Each removal shortens the list, so the first item is selected anew before every F6.
      active->SetCurSel(0);
      DialogDriver(w).Press(VK_F6);
    }
    DialogDriver(w).Press(VK_F2);
  });
  f.grid.ArrangeColumns();
  EXPECT_EQ(f.grid.GetColumnCount(), 0);
}

}  // namespace
