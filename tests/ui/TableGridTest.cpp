// The grids bound to in-memory tables: the table grid, the filter grid,
// the columns and paste dialogs and the grid's printing in blocks.
#include <filesystem>
#include <map>
#include <memory>

#include "platform/draw/Image.h"
#include "platform/window/ImageList.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/tablegrid/GridCtrlColumnsDlg.h"
#include "ui/tablegrid/GridCtrlFilterTable.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"

namespace {

using TableGrid = UiTest;

// The grid's owner: records what it hears, answers as told.
class Owner : public CWnd {
 public:
  // The window exists as soon as the object does, so the fixtures can pass &owner to the grid's
  // Create in their own constructors.
  Owner() { CreateEx(0, "#32770", "Liste", WS_POPUP | WS_VISIBLE, 0, 0, 700, 420, nullptr, nullptr); }
  // Each notification is reported as handled. Display requests are counted apart: they reach
  // neither codes nor onNotify, so repainting does not disturb the counts the tests compare.
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == GVN_GETDISPINFO) {
      ++displayRequests;
      *result = 0;
      return TRUE;
    }
    // Recorded before the callback runs, so Count called from inside onNotify already includes the
    // current notification.
    codes.push_back(header->code);
    // The callback comes before the lookup of the answer, so it may change the answer to the very
    // notification it is handling.
    if (onNotify) onNotify(header);
    auto it = answers.find(header->code);
    *result = it == answers.end() ? 0 : it->second;
    return TRUE;
  }
  // Counts since the object was built; codes is not cleared by a table change, so tests compare
  // with an earlier count where more than one step can notify.
  int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
  std::vector<UINT> codes;
  // An answer stays in force for each later notification of that code until a test changes it. A
  // code with no entry is answered 0, which the paste dialog takes as a refusal.
  std::map<UINT, LRESULT> answers;
  std::function<void(NMHDR*)> onNotify;
  // Reset by the test that measures painting, since binding and the first paint may already have
  // asked for cells.
  int displayRequests = 0;
};

// A null text or a negative bib leaves that field null in the row, as for Bernard, who has no club
// in the sample.
struct Person {
  int bib;
  const char* name;
  const char* first;
  const char* club;
  const char* categ;
};

// Dossard, Nom, Prenom, Club, Categ.
std::unique_ptr<CSqlTable> Competitors(std::initializer_list<Person> people) {
  // The order of the AddColumn calls gives the field indexes 0 to 4 that the tests use. The last
  // argument is the display width in characters; Club is given neither label nor width, to show
  // what the grid falls back on.
  auto table = std::make_unique<CSqlTable>("Resultat");
  table->AddColumn(new CSqlField(new CSqlLong, "Dossard", nullptr, "Dos.", 4));
  table->AddColumn(new CSqlField(new CSqlVarChar(30), "Nom", nullptr, "Nom", 20));
  table->AddColumn(new CSqlField(new CSqlVarChar(20), "Prenom", nullptr, "Prénom"_w, 12));
  table->AddColumn(new CSqlField(new CSqlVarChar(20), "Club"));
  table->AddColumn(new CSqlField(new CSqlChar(10), "Categ", nullptr, "Cat.", 5));
  for (const Person& p : people) {
    // Rows are filled through the table's own record, which AddRow then appends. It is cleared
    // first so that a field skipped below does not carry over the previous person's value.
    CSqlRecord& r = table->GetRecord();
    r.SetNullAll();
    if (p.bib >= 0) r.SetLong("Dossard", p.bib);
    if (p.name) r.SetString("Nom", p.name);
    if (p.first) r.SetString("Prenom", p.first);
    if (p.club) r.SetString("Club", p.club);
    if (p.categ) r.SetString("Categ", p.categ);
    table->AddRow();
  }
  return table;
}

// Many expected numbers rest on these rows and their order: two names start with "du" in different
// cases, one name holds a quote, one club is null, and two rows share each of CS Vallée, SC Mont,
// U14 and U16.
std::unique_ptr<CSqlTable> Sample() {
  return Competitors({{12, "DUPONT", "Jean", "CS Vallée", "U14"},
                      {3, "Martin", "Léa", "SC Mont", "U16"},
                      {27, "Durand", "Paul", "CS Vallée", "U14"},
                      {8, "O'NEIL", "Kate", "SC Mont", "U12"},
                      {15, "Bernard", "Luc", nullptr, "U16"}});
}

// A grid bound to a table inside a live owner window. The owner is declared first because the grid
// is created as its child, and the fixture owns the table while the grid gets a plain pointer.
// With one fixed row, table row r is grid row r + 1; the filter grid takes two, for titles and
// filters, so there it is r + 2.
template <class Grid>
struct Fixture {
  Owner owner;
  Grid grid;
  std::unique_ptr<CSqlTable> table;
  explicit Fixture(std::unique_ptr<CSqlTable> t = Sample(), int fixedRows = 1) : table(std::move(t)) {
    grid.Create(CRect(10, 10, 690, 410), &owner, 100);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(fixedRows);
    grid.SetTable(table.get());
  }
  // Gives the centre of a cell in screen coordinates, which the scripted mouse takes. It does not
  // scroll, so the cell must already be in view.
  POINT CellPoint(int row, int col) const {
    CRect r;
    grid.GetCellRect(row, col, &r);
    POINT p = r.CenterPoint();
    ::ClientToScreen(grid.m_hWnd, &p);
    return p;
  }
  CString Text(int row, int col) const { return CString(grid.GetCell(row, col)->GetText()); }
};

TEST_F(TableGrid, ShowsTheTableThroughItsColumnsWithTitlesNumbersAndShading) {
  // Starts from a table with columns but no rows, then binds a full one, so both the empty state
  // and the change of table are covered.
  Fixture<CGridCtrlTable> f(Competitors({}));
  EXPECT_EQ(f.grid.GetRowCount(), 1) << "an empty table shows its title row only";
  EXPECT_EQ(f.Text(0, 0), "");
  // The assignment frees the table the grid is bound to, so the new one is bound on the next line,
  // before the grid is asked for anything.
  f.table = Sample();
  f.grid.SetTable(f.table.get());
  // Five people and the title row make 6 rows; five fields and the number column make 6 columns.
  // Grid column c shows field c - 1 here.
  ASSERT_EQ(f.grid.GetRowCount(), 6);
  ASSERT_EQ(f.grid.GetColumnCount(), 6);
  EXPECT_EQ(f.Text(0, 2), "Nom");
  EXPECT_EQ(f.Text(0, 3), "Prénom"_w);
  EXPECT_EQ(f.Text(2, 0), "2");
  EXPECT_EQ(f.Text(2, 2), "Martin");
  EXPECT_EQ(f.Text(1, 1), "12");
  EXPECT_EQ(f.grid.GetCell(1, 1)->GetFormat() & DT_RIGHT, static_cast<DWORD>(DT_RIGHT)) << "numbers to the right";
  EXPECT_EQ(f.grid.GetCell(1, 2)->GetFormat() & DT_RIGHT, 0u);
  EXPECT_EQ(f.grid.GetCell(0, 2)->GetFont()->lfWeight, FW_BOLD);
  // The first data row is white, the second fades from grey to white.
  EXPECT_EQ(f.grid.GetCell(1, 2)->GetBackClr(), RGB(255, 255, 255));
  // Shading alternates by row and is held as two background colours; a plain row can be told by
  // its first colour alone.
  CGridCellBase* second = f.grid.GetCell(2, 2);
  EXPECT_EQ(second->GetBackClr(), RGB(230, 230, 230));
  EXPECT_EQ(second->GetBackClr2(), RGB(255, 255, 255));
  // Widths: the character width times each field's display width.
  const int unit = f.grid.GetColumnWidth(1) / 4;
  // Dossard declares a width of 4, so a quarter of its column is the width of one character. Nom
  // declares 20 and must come out five times as wide as Dossard.
  EXPECT_GT(unit, 0);
  EXPECT_EQ(f.grid.GetColumnWidth(2), 20 * unit);
  // Grid column 4 is field 3, Club, because column 0 holds the row numbers.
  EXPECT_EQ(f.grid.GetColumnWidth(4), f.table->GetColumn(3)->GetValue()->GetSize() * unit)
      << "no width of its own: the value's size";
  // The number column is no field, so its width does not follow the character width.
  EXPECT_EQ(f.grid.GetColumnWidth(0), 32);
  // Another table bound without a list keeps the columns and widths.
  f.grid.SetColumnWidth(2, 77);
  // Same fields, other object: the 77 set by hand must survive the binding, where a reset would
  // give 20 units again.
  auto other = Sample();
  f.grid.SetTable(other.get());
  EXPECT_EQ(f.grid.GetColumnWidth(2), 77);
  // The list holds the fields shown, without the number column, hence 5 and not 6.
  EXPECT_EQ(f.grid.GetColumns().GetSize(), 5);
  // The focus row's number is bold.
  f.grid.SetFocusCell(3, 2);
  // The weight follows the focus cell: row 3 is bold while row 2, another ordinary row, is not.
  EXPECT_EQ(f.grid.GetCell(3, 0)->GetFont()->lfWeight, FW_BOLD);
  EXPECT_NE(f.grid.GetCell(2, 0)->GetFont()->lfWeight, FW_BOLD);
}

TEST_F(TableGrid, ColumnLayoutsAreReadAndWrittenAsTheirTexts) {
  // A layout is a run of "name,width|" entries. In the first case Inconnu is skipped as no field
  // of the table, Prenom is kept with width 0, and Club is dropped for want of a comma. In the
  // second, "Nom," is kept with width 0 because its comma is there, while "Club|" goes. The same
  // name twice gives two columns.
  struct Case {
    const char* text;
    const char* columns;  // names shown, in order
    std::vector<int> widths;
  } cases[] = {
      {"Nom,120|Inconnu,50|Prenom,0|Club", "Nom,Prenom", {120, 0}},
      {"Nom,|Club|Dossard,40|", "Nom,Dossard", {0, 40}},
      {"Nom,90|Nom,60|", "Nom,Nom", {90, 60}},
      {"Inconnu,50|", "", {}},
  };
  for (const Case& c : cases) {
    // A fresh grid for each case, since a binding without a usable layout may keep the columns of
    // the one before.
    Fixture<CGridCtrlTable> f;
    // Written before SetTable, which reads it at binding when given a section. The key is "Grid:"
    // followed by the table's name.
    WriteProfileString("Liste", "Grid:Resultat", c.text);
    f.grid.SetTable(f.table.get(), nullptr, "Liste");
    CString shown;
    // Starts at 1 because column 0 is the number column and has no field name.
    for (int col = 1; col < f.grid.GetColumnCount(); ++col) shown += (col > 1 ? "," : "") + f.grid.GetColumnName(col);
    EXPECT_EQ(shown, c.columns) << c.text;
    // Widths are compared from grid column 1 on, so widths[0] belongs to the first field shown. An
    // empty list checks the names only.
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(f.grid.GetColumnWidth(1 + static_cast<int>(i)), c.widths[i]) << c.text;
  }
  Fixture<CGridCtrlTable> f;
  // The list holds field indexes, not grid columns: 0 is Dossard and 1 is Nom, shown in grid
  // columns 1 and 2.
  CDWordArray two;
  two.Add(0);
  two.Add(1);
  f.grid.SetTable(f.table.get(), &two);
  f.grid.SetColumnWidth(1, 60);
  f.grid.SetColumnWidth(2, 180);
  // Writes what is on display now, with a bar after the last entry too. The reading cases show
  // that an entry keeps its place by its comma.
  f.grid.SaveColumnLayout("Liste");
  EXPECT_EQ(GetProfileString("Liste", "Grid:Resultat"), "Dossard,60|Nom,180|");
  // No section: the saved layout is not read.
  f.grid.SetTableColumnNames(f.table.get(), " Club , Inconnu,Nom");
  EXPECT_EQ(f.grid.GetColumnName(1), "Club");
  EXPECT_EQ(f.grid.GetColumnName(2), "Nom");
  EXPECT_EQ(f.grid.GetColumnCount(), 3);
  EXPECT_TRUE(f.grid.SetColumnWidthByName("Nom", 44));
  EXPECT_EQ(f.grid.GetColumnWidth(2), 44);
  EXPECT_FALSE(f.grid.SetColumnWidthByName("Prenom", 44)) << "not shown";
  // A negative width is refused even for a column that is shown, while 0 is a valid width that
  // hides it.
  EXPECT_FALSE(f.grid.SetColumnWidthByName("Nom", -1));
}

TEST_F(TableGrid, EditsRowsAndMovesActOnTheTable) {
  Fixture<CGridCtrlTable> f;
  // Grid row 2 is table row 1: the text is parsed into the field's type and stored in the table
  // itself.
  EXPECT_TRUE(f.grid.SetItemText(2, 1, "41"));
  EXPECT_EQ(f.table->GetLong("Dossard", 1), 41);
  EXPECT_TRUE(f.grid.SetItemText(2, 1, "abc")) << "a text that does not parse still answers true";
  EXPECT_FALSE(f.grid.SetItemText(0, 1, "x")) << "a title";
  // Typed in the in-place editor, the text reaches the table.
  f.grid.SetEditable(true);
  // The click must come first: it gives the cell the focus, and F2 then opens the editor on the
  // focus cell.
  Input::LeftClick(f.CellPoint(3, 2));
  Input::PressKey(VK_F2);
  ASSERT_TRUE(f.grid.IsEditing());
  Input::TypeText("Rossi");
  // Return ends the edit. The text reaches the table and the owner hears of it once.
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.table->GetString("Nom", 2), "Rossi");
  EXPECT_EQ(f.owner.Count(GVN_ENDLABELEDIT), 1);

  // Both numbers are grid rows, and the row lands before the one that stood at `to`. Moving 1 to 4
  // puts DUPONT before O'NEIL, so it ends in grid row 3; moving 4 to 1 puts O'NEIL first. A move
  // onto itself succeeds and changes nothing.
  struct Move {
    int from, to;
    const char* order;  // names in table order afterwards
  } moves[] = {
      {1, 4, "Martin,Durand,DUPONT,O'NEIL,Bernard"},
      {4, 1, "O'NEIL,DUPONT,Martin,Durand,Bernard"},
      {2, 2, "DUPONT,Martin,Durand,O'NEIL,Bernard"},
  };
  for (const Move& m : moves) {
    // Each move starts from the sample order, apart from the grid above whose rows were edited.
    Fixture<CGridCtrlTable> g;
    EXPECT_TRUE(g.grid.MoveRow(m.from, m.to));
    CString order;
    for (int r = 0; r < g.table->GetNbRows(); ++r) order += (r ? "," : "") + g.table->GetString("Nom", r);
    EXPECT_EQ(order, m.order) << m.from << " to " << m.to;
  }
  // The title row belongs to no table row, so it cannot be moved.
  EXPECT_FALSE(f.grid.MoveRow(0, 2));
  // Inserting takes the column record's values; deleting removes the row.
  f.table->GetRecord().SetNullAll();
  f.table->GetRecord().SetString("Nom", "Neuf");
  // Returns the grid row of the new record. Asked for row 2, the record becomes table row 1 and
  // Martin goes down to table row 2.
  EXPECT_EQ(f.grid.InsertRow("", 2), 2);
  EXPECT_EQ(f.table->GetString("Nom", 1), "Neuf");
  EXPECT_EQ(f.grid.GetRowCount(), 7);
  // Without a position the row goes to the end: six records and the title fill grid rows 0 to 6,
  // so the new one is row 7.
  EXPECT_EQ(f.grid.InsertRow(""), 7);
  EXPECT_EQ(f.table->GetNbRows(), 7);
  // Takes out the inserted "Neuf", so table row 1 is Martin again.
  EXPECT_TRUE(f.grid.DeleteRow(2));
  EXPECT_EQ(f.table->GetString("Nom", 1), "Martin");
  EXPECT_FALSE(f.grid.DeleteRow(0));
  // The rule that insertions and deletions must keep: one grid row for each table row, and one for
  // the titles.
  EXPECT_EQ(f.grid.GetRowCount(), f.table->GetNbRows() + 1);
  // A column and its width move together, landing before the column at `to`.
  f.grid.SetColumnWidth(1, 33);
  // Dossard lands before Club, which stood in column 4. Its own departure shifts the columns in
  // between one to the left, so it ends in column 3.
  EXPECT_TRUE(f.grid.MoveColumn(1, 4));
  EXPECT_EQ(f.grid.GetColumnName(3), "Dossard");
  EXPECT_EQ(f.grid.GetColumnWidth(3), 33);
  // With 6 columns, 6 is one past the last and means the end, so Dossard becomes column 5. The
  // number column does not move, and 7 is out of range.
  EXPECT_TRUE(f.grid.MoveColumn(3, 6));
  EXPECT_EQ(f.grid.GetColumnName(5), "Dossard");
  EXPECT_FALSE(f.grid.MoveColumn(0, 3));
  EXPECT_FALSE(f.grid.MoveColumn(2, 7));
}

TEST_F(TableGrid, HeaderClicksSortTheTableAndCellObjectsDrawTheirCells) {
  Fixture<CGridCtrlTable> f;
  // A click on a title sorts the table itself, not just the view: the smallest bib, 3, becomes
  // table row 0. The second click on the same title turns the order round and brings 27 there.
  Input::LeftClick(f.CellPoint(0, 1));
  EXPECT_EQ(f.table->GetLong("Dossard", 0), 3) << "first click: ascending";
  EXPECT_EQ(f.Text(1, 1), "3");
  Input::LeftClick(f.CellPoint(0, 1));
  EXPECT_EQ(f.table->GetLong("Dossard", 0), 27);
  // Clicking titles gives no cell the focus; the focus cell still equals a default CCellID.
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID());
  // Objects of a cell or of a whole column; the grid owns them.
  EXPECT_TRUE(f.grid.SetColumnCellType("Categ", RUNTIME_CLASS(CGridCellCheck)));
  EXPECT_TRUE(f.grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCellCombo)));
  EXPECT_FALSE(f.grid.SetCellType(0, 2, RUNTIME_CLASS(CGridCellCombo))) << "a title";
  EXPECT_FALSE(f.grid.SetColumnCellType("Inconnu", RUNTIME_CLASS(CGridCellCheck)));
  EXPECT_FALSE(f.grid.SetColumnCellType("Nom", RUNTIME_CLASS(CSqlTable))) << "not a cell";
  // Row 3 was not named in any call: its object comes from the type set for the whole Categ
  // column.
  EXPECT_NE(dynamic_cast<CGridCellCheck*>(f.grid.GetCellByName(3, "Categ")), nullptr);
  EXPECT_NE(dynamic_cast<CGridCellCombo*>(f.grid.GetCell(2, 2)), nullptr);
  EXPECT_EQ(f.Text(2, 2), f.table->GetString("Nom", 1)) << "the object shows the table's text";
  // The neighbour below in the same column gets no combo, so SetCellType touched one cell only.
  EXPECT_EQ(dynamic_cast<CGridCellCombo*>(f.grid.GetCell(3, 2)), nullptr);
  EXPECT_EQ(f.grid.GetCellByName(1, "Prenom")->GetText(), f.table->GetString("Prenom", 0));
  // Extra state bits stay with the cell, the tracked ones do not.
  f.grid.SetItemState(2, 3, GVIS_MODIFIED | GVIS_READONLY | 0x2000);
  // The mask keeps just the three bits that were set, so whatever else the state holds cannot
  // disturb the comparison. GVIS_READONLY is the one not given back.
  EXPECT_EQ(f.grid.GetItemState(2, 3) & (GVIS_MODIFIED | GVIS_READONLY | 0x2000), GVIS_MODIFIED | 0x2000u);
}

TEST_F(TableGrid, SelectionFollowsTheTableRows) {
  Fixture<CGridCtrlTable> f;
  EXPECT_EQ(f.grid.GetSelectedRow(), -1);
  // Takes a table row: 2 selects grid row 3, all across the fields. GetSelectedRow answers in
  // table rows as well, with -1 for none.
  f.grid.RefreshRowCount(2);
  EXPECT_TRUE(f.grid.IsCellSelected(3, 1));
  EXPECT_TRUE(f.grid.IsCellSelected(3, 5));
  EXPECT_FALSE(f.grid.IsCellSelected(2, 1));
  EXPECT_EQ(f.grid.GetSelectedRow(), 2);
  Input::LeftClick(f.CellPoint(5, 2));
  EXPECT_EQ(f.grid.GetSelectedRow(), 4) << "a click selects through the same road";
  // Takes out the selected row behind the grid's back. Refresh is needed for the grid to count
  // again: four rows and the title make 5, and the selection of the vanished row is gone.
  f.table->RemoveRows(4);
  f.grid.Refresh();
  EXPECT_EQ(f.grid.GetRowCount(), 5);
  EXPECT_EQ(f.grid.GetSelectedRow(), -1);
  f.grid.SetAllSelected(true);
  // Four remaining rows by five fields; the title row and the number column are not counted as
  // selected.
  EXPECT_EQ(f.grid.GetSelectedCount(), 4 * 5);
  f.grid.SetAllSelected(false);
  EXPECT_EQ(f.grid.GetSelectedCount(), 0);
  // Also given as a table row, so 3 puts the focus in grid row 4.
  f.grid.SetFocusRow(3);
  EXPECT_EQ(f.grid.GetFocusCell().row, 4);
}

TEST_F(TableGrid, FiveThousandRowsAreBoundWithoutCopyingAndOnlyVisibleCellsAreAsked) {
  std::unique_ptr<CSqlTable> big = Competitors({});
  // The record is not cleared between rows, as both fields are written again on each turn.
  for (int i = 0; i < 5000; ++i) {
    big->GetRecord().SetLong("Dossard", i + 1);
    big->GetRecord().SetString("Nom", i % 2 ? "Martin" : "Durand");
    big->AddRow();
  }
  Fixture<CGridCtrlTable> f(std::move(big));
  EXPECT_EQ(f.grid.GetRowCount(), 5001);
  // Leaves the requests made while binding out of the count.
  f.owner.displayRequests = 0;
  // Scrolls to the middle of the table, so the paint is measured far from the first rows.
  f.grid.EnsureVisible(2500, 1);
  // UpdateWindow paints at once instead of waiting for the message loop. With the full repaint
  // that follows, the bound of 1000 covers two paints, well under one request for each of the 5000
  // rows.
  f.grid.UpdateWindow();
  f.grid.Invalidate();
  f.grid.UpdateWindow();
  EXPECT_GT(f.owner.displayRequests, 0);
  EXPECT_LT(f.owner.displayRequests, 1000) << "only the visible cells";
  // Written straight into the table with no word to the grid. Arguments are field, then row; table
  // row 2499 is grid row 2500, whose text is fetched when asked for.
  f.table->SetLongAt(0, 2499, 99999);
  EXPECT_EQ(f.Text(2500, 1), "99999") << "what the grid shows is the table's content";
}

// ---- the filter grid

TEST_F(TableGrid, FiltersBecomeTheFilterTextOfTheTable) {
  // One filter at a time with its operator, its bounds, the text it must build and the rows left.
  // Operator 1 gives LIKE on a text field and = on a number; operator 3 uses both values as an
  // inclusive range, so U12 to U14 keeps O'NEIL, DUPONT and Durand. No wildcard is written, yet
  // LIKE 'DU' matches the longer names DUPONT and Durand.
  struct Case {
    const char* name;
    int op;
    const char* first;
    const char* second;
    const char* filter;
    const char* shown;
    int visible;
  } cases[] = {
      {"Nom", 1, "DU", "", "Nom LIKE 'DU'", "DU", 2},
      {"Nom", 1, "DUP", "", "Nom LIKE 'DUP'", "DUP", 1},
      // A number too is quoted: whatever was typed stays one value.
      {"Dossard", 1, "12", "", "Dossard='12'", "12", 1},
      {"Categ", 3, "U12", "U14", "Categ>='U12' AND Categ<='U14'", "de U12 à U14", 3},
      // Quotes of the value are doubled: the row narrows to that name.
      {"Nom", 1, "O'NEIL", "", "Nom LIKE 'O''NEIL'", "O'NEIL", 1},
  };
  for (const Case& c : cases) {
    Fixture<CGridCtrlFilterTable> f(Sample(), 2);
    // Creates the filter's record in m_tableFilter. The operator is then written over in row 0,
    // which is this filter because the grid is fresh; BuildFilter must come after both.
    f.grid.SetFilter(c.name, c.first, c.second);
    f.grid.m_tableFilter.SetShort("Operator", 0, static_cast<int16_t>(c.op));
    EXPECT_EQ(f.grid.BuildFilter(), c.filter) << c.name;
    // Applies the filter to the rows; writing into m_tableFilter directly does not go through the
    // grid, so the visible count is read after this.
    f.grid.Refresh();
    EXPECT_EQ(f.grid.m_nVisibleRows, c.visible) << c.filter;
    // The expected texts are UTF-8 in the source while the grid's are in code page 1252, so the
    // "à" of a range must be converted before comparing.
    EXPECT_EQ(f.grid.GetFilterText(c.name), CString(cp1252::FromUtf8(c.shown).c_str()));
    // FindColumn counts fields from 0 and the number column takes grid column 0, hence the 1
    // added. The filter row itself is grid row 1, under the titles.
    const int col = f.table->FindColumn(c.name) + 1;
    EXPECT_EQ(f.Text(1, col), CString(cp1252::FromUtf8(c.shown).c_str())) << "shown in the filter row";
    EXPECT_EQ(f.grid.GetCell(1, col)->GetFont()->lfWeight, FW_BOLD);
  }
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  EXPECT_EQ(f.grid.GetFilterDescription(), "");
  f.grid.SetFilter("Nom", "D", "");
  f.grid.SetFilter("Club", "CS", "");
  // Filters of several columns are joined by AND, in the order they were set.
  EXPECT_EQ(f.grid.BuildFilter(), "Nom LIKE 'D' AND Club LIKE 'CS'");
  EXPECT_EQ(f.grid.GetFilterDescription(), "Nom : D,Club : CS");
  // Setting a filter on a column that has one replaces it instead of adding a second.
  f.grid.SetFilter("Nom", "B", "");
  EXPECT_EQ(f.grid.m_tableFilter.GetNbRows(), 2) << "one filter per column";
  EXPECT_TRUE(f.grid.RemoveFilter("Nom"));
  // Removing a filter that is not there answers false, so a caller can tell whether anything
  // changed.
  EXPECT_FALSE(f.grid.RemoveFilter("Nom"));
}

// What is typed in a number column's filter is a number or is refused: it
// never widens the filter, nor leaves a filter that looks set and filters nothing.
TEST_F(TableGrid, ANumberColumnsFilterTakesANumberOnly) {
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  const int col = f.table->FindColumn("Dossard") + 1;
  TestUser user;
  // The first two begin with a valid number and go on with a condition; the last has the letter O
  // in place of a zero. Reading just the leading digits would accept them.
  for (const char* typed : {"12 OR Dossard=3", "12) OR (1=1", "1O"}) {
    // Announced before the call, because the message is shown and must be answered while
    // SetColumnFilter runs.
    user.Expect(IDOK, "Filtre refusé : la colonne Dossard attend un nombre ! "_w);
    EXPECT_FALSE(f.grid.SetColumnFilter(col, typed)) << typed;
    // A refusal leaves no record behind, so the grid neither shows nor applies a filter and all
    // five rows stay.
    EXPECT_EQ(f.grid.m_tableFilter.GetNbRows(), 0) << typed;
    EXPECT_EQ(f.grid.m_nVisibleRows, 5) << typed;
  }
  // Blanks around a number are no reason to refuse it; the one row with bib 12 is left.
  EXPECT_TRUE(f.grid.SetColumnFilter(col, " 12 "));
  EXPECT_EQ(f.grid.m_nVisibleRows, 1);
}

TEST_F(TableGrid, TheFilterRowDropsDownTheValuesAndHidesTheRowsThatFail) {
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  // The owner may add its own options while the drop-down is being prepared. They come before the
  // values taken from the column.
  f.owner.onNotify = [&](NMHDR* h) {
    if (h->code == GVN_FILTER_DROPDOWN) f.grid.m_cellFilter.FindOrAddOption("Du");
  };
  Input::LeftClick(f.CellPoint(1, 2));
  EXPECT_EQ(f.owner.Count(GVN_FILTER_DROPDOWN), 1);
  ASSERT_TRUE(f.grid.IsEditing()) << "the filter cell opens its combo";
  const CStringArray& options = f.grid.m_cellFilter.m_Strings;
  // "Du" and the five names of the sample.
  ASSERT_EQ(options.GetSize(), 6);
  EXPECT_EQ(options[0], "Du") << "the owner's options first";
  // The values follow in sorted order: Bernard is the last row of the table but the first value.
  EXPECT_EQ(options[1], "Bernard");
  // The club column holds a null: an empty option.
  f.grid.PrepareFilterList(4);
  bool empty = false;
  for (const CString& o : f.grid.m_cellFilter.m_Strings) empty = empty || o.IsEmpty();
  EXPECT_TRUE(empty);
  // Closes the combo opened by the click, so the filter below is set with no edit in progress.
  f.grid.EndEditing();
  f.grid.SetColumnFilter(2, "Du");
  EXPECT_EQ(f.grid.m_nVisibleRows, 2) << "DUPONT and Durand, any case";
  EXPECT_GT(f.owner.Count(GVN_FILTER_CHANGED), 0);
  // Data begins in grid row 2, so row 2 is DUPONT and row 3 Martin. Hiding a row means giving it
  // height 0; it keeps its index, and table rows and grid rows stay in step.
  EXPECT_GT(f.grid.GetRowHeight(2), 0);
  EXPECT_EQ(f.grid.GetRowHeight(3), 0) << "Martin is hidden";
  EXPECT_EQ(f.table->GetNbRows(), 5) << "hidden rows stay in the table";
  // Sorting keeps the hidden rows hidden.
  f.grid.SortItems(2, TRUE);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(f.grid.GetRowHeight(2 + r) > 0, f.table->GetString("Nom", r).Left(2).CompareNoCase("du") == 0) << r;
  // Select all counts the visible rows only.
  const int changed = f.owner.Count(GVN_SELCHANGED);
  f.grid.OnEditSelectAll();
  // Counts rows, not cells: the two that pass the filter. Hidden rows must stay out, as a command
  // on the selection would otherwise act on records the user cannot see.
  EXPECT_EQ(f.grid.GetSelectedVisibleCount(), f.grid.m_nVisibleRows);
  CDWordArray rows;
  f.grid.GetSelectedVisibleRows(rows);
  EXPECT_EQ(rows.GetSize(), 2);
  // One notification for the whole selection and not one for each row or cell.
  EXPECT_EQ(f.owner.Count(GVN_SELCHANGED), changed + 1);
  // The empty option removes the column's filter.
  f.grid.SetColumnFilter(2, "");
  EXPECT_EQ(f.grid.m_nVisibleRows, 5);
  // The filter icon asks before it removes every filter.
  f.grid.SetColumnFilter(3, "L");
  {
    // Lives for this block only, covering the two questions asked by the clicks on the icon.
    TestUser user;
    user.Expect(IDNO, "Confirmation de la suppression du filtrage");
    // Row 1, column 0 is the corner of the filter row, where the icon sits. Answering no must
    // leave the filter set just above.
    Input::LeftClick(f.CellPoint(1, 0));
    EXPECT_EQ(f.grid.m_tableFilter.GetNbRows(), 1);
    user.Expect(IDYES, "Confirmation de la suppression du filtrage");
    Input::LeftClick(f.CellPoint(1, 0));
    EXPECT_EQ(f.grid.m_tableFilter.GetNbRows(), 0);
  }
  EXPECT_EQ(f.grid.m_nVisibleRows, 5);
  // Binding a table removes the filters.
  f.grid.SetColumnFilter(2, "Du");
  // The new table has the same fields, so the filter on Nom would still fit; it is dropped all the
  // same.
  auto other = Sample();
  f.grid.SetTable(other.get());
  EXPECT_EQ(f.grid.m_tableFilter.GetNbRows(), 0);
  f.grid.Refresh();
  // Row 3 held a hidden record before. Equal heights show that it came back to full size rather
  // than staying at 0.
  EXPECT_EQ(f.grid.GetRowHeight(3), f.grid.GetRowHeight(2));
}

TEST_F(TableGrid, AFilterChosenInTheDropDownFiltersTheGrid) {
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  Input::LeftClick(f.CellPoint(1, 4));
  ASSERT_TRUE(f.grid.IsEditing());
  // The list drops with its first value; the next one is chosen.
  Input::PressKey(VK_DOWN);
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.grid.BuildFilter(), "Club LIKE 'SC Mont'");
  // SC Mont is the club of Martin and O'NEIL.
  EXPECT_EQ(f.grid.m_nVisibleRows, 2);
  EXPECT_EQ(f.Text(1, 4), "SC Mont");
}

TEST_F(TableGrid, APictureOfATableGridWithAFilterRow) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  // Keeps DUPONT and Durand, whose club begins with "CS", so Martin's name must not be drawn.
  f.grid.SetColumnFilter(4, "CS");
  f.grid.SetFocusCell(2, 2);
  DrawRecorder recorder;
  // One rendering gives both the picture and the record of its drawing calls; the checks below
  // read the calls, not the pixels.
  ASSERT_TRUE(SaveWindowPng(f.owner.m_hWnd, (folder + "/table_grid_filter.png").c_str(), &recorder));
  EXPECT_GT(std::filesystem::file_size(folder + "/table_grid_filter.png"), 2000u);
  bool title = false, filter = false, hidden = false;
  for (const DrawCall& c : recorder.Calls()) {
    // Texts are compared whole, so the "CS" looked for below is the filter's own cell and not the
    // start of "CS Vallée".
    title = title || (c.op == "DrawText" && c.text == "Nom");
    filter = filter || (c.op == "DrawText" && c.text == "CS");
    hidden = hidden || (c.op == "DrawText" && c.text == "Martin");
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(filter);
  EXPECT_FALSE(hidden) << "a filtered-out row is not drawn";
}

// ---- the columns dialog

TEST_F(TableGrid, TheColumnsDialogChoosesOrdersAndSizesTheColumns) {
  Fixture<CGridCtrlTable> f;
  // Field indexes in the order shown: Nom, Dossard, Nom again.
  CDWordArray shown;
  shown.Add(1);
  shown.Add(0);
  shown.Add(1);
  f.grid.SetTable(f.table.get(), &shown);
  f.grid.SetColumnWidth(1, 90);
  // FromHandlePermanent finds the C++ object already attached to the control. The downcast depends
  // on that, since a temporary wrapper would be a plain CWnd.
  auto grid = [](HWND w, int id) { return static_cast<CGridCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(w, id))); };
  TestUser user;
  // The script is handed over first and runs while ShowColumnsDialog is open further down. It
  // holds references to locals of the test, so they must outlive that call.
  user.ExpectDialog("Colonnes", [&](HWND w) {
    CGridCtrl* active = grid(w, IDC_COLUMNS_ACTIVE);
    CGridCtrl* available = grid(w, IDC_COLUMNS_AVAILABLE);
    // Three columns shown and the title row.
    ASSERT_EQ(active->GetRowCount(), 4) << "a column shown twice is listed twice";
    EXPECT_EQ(active->GetItemText(1, 1), "Nom");
    // The width travels as the item data of the second column.
    EXPECT_EQ(active->GetItemData(1, 2), 90);
    // Prenom, Club and Categ with the title row: fields already shown are not offered.
    EXPECT_EQ(available->GetRowCount(), 4);
    EXPECT_EQ(available->GetItemText(1, 2), "Prénom"_w);
    // Nothing selected: a message.
    user.Expect(IDOK, "La sélection des Colonnes Actives est vide"_w);
    DialogDriver(w).Press(VK_F7);
    // The first row with others does not move up.
    active->SetSelectedRange(1, 1, 2, 2);
    DialogDriver(w).Press(VK_F7);
    EXPECT_EQ(active->GetItemText(1, 1), "Nom");
    // F8 moves both rows down one, and the third row, the second Nom, passes above them: Nom,
    // Dossard, Nom becomes Nom, Nom, Dossard.
    DialogDriver(w).Press(VK_F8);
    EXPECT_EQ(active->GetItemText(2, 1), "Nom");
    EXPECT_EQ(active->GetItemText(1, 1), "Nom");
    EXPECT_EQ(active->GetItemText(3, 1), "Dossard");
    // Club comes over with its width from its field.
    available->SetSelectedRange(2, 1, 2, 2);
    DialogDriver(w).Press(VK_F5);
    EXPECT_EQ(active->GetItemText(4, 1), "Club");
    EXPECT_EQ(available->GetRowCount(), 3);
    EXPECT_EQ(available->GetItemText(2, 0), "2") << "renumbered";
    // Width 0 for Dossard hides it.
    active->SetSelectedRange(3, 1, 3, 2);
    // The width box serves the focus row, so the focus is put on Dossard and the box then
    // refreshed by hand.
    active->SetFocusCell(3, 2);
    auto* dialog = static_cast<CGridCtrlColumnsDlg*>(CWnd::FromHandlePermanent(w));
    dialog->UpdateWidthEdit();
    CString width;
    // The grid itself is untouched until the dialog is accepted, so Dossard is still its column 2
    // here although it is row 3 in the list.
    width.Format("%d", f.grid.GetColumnWidth(2));
    EXPECT_EQ(GetWindowTextString(GetDlgItem(w, IDC_COLUMNS_WIDTH)), width);
    SetWindowText(GetDlgItem(w, IDC_COLUMNS_WIDTH), "0");
    // F2 accepts the dialog with the width just typed, with no need to leave the box first.
    DialogDriver(w).Press(VK_F2);
  });
  // Zero is what the owner answers anyway; with it the dialog's choice is applied to the grid.
  f.owner.answers[GVN_COLUMNS_CHANGED] = 0;
  EXPECT_TRUE(CGridCtrlTable::ShowColumnsDialog(&f.owner, &f.grid));
  EXPECT_EQ(f.owner.Count(GVN_COLUMNS_CHANGED), 1);
  // Nom, Nom, Dossard and Club with the number column.
  ASSERT_EQ(f.grid.GetColumnCount(), 5);
  EXPECT_EQ(f.grid.GetColumnName(1), "Nom");
  EXPECT_EQ(f.grid.GetColumnName(3), "Dossard");
  EXPECT_EQ(f.grid.GetColumnWidth(3), 0);
  EXPECT_EQ(f.grid.GetColumnName(4), "Club");
  f.grid.SaveColumnLayout("Liste");
  // A hidden column is saved with its 0, which the layout reader accepts, so it comes back hidden
  // instead of disappearing from the list.
  EXPECT_NE(GetProfileString("Liste", "Grid:Resultat").Find("Dossard,0|"), -1);

  // Removing every active column leaves the grid as it was.
  user.ExpectDialog("Colonnes", [&](HWND w) {
    CGridCtrl* active = grid(w, IDC_COLUMNS_ACTIVE);
    active->SetSelectedRange(1, 1, active->GetRowCount() - 1, 2);
    // F6 takes the selected columns out of the active list, here every one, leaving the title row.
    DialogDriver(w).Press(VK_F6);
    EXPECT_EQ(active->GetRowCount(), 1);
    DialogDriver(w).Press(VK_F2);
  });
  // True tells that the dialog was accepted, not that the columns changed; after Escape it is
  // false.
  EXPECT_TRUE(CGridCtrlTable::ShowColumnsDialog(&f.owner, &f.grid));
  EXPECT_EQ(f.grid.GetColumnCount(), 5);
  user.ExpectDialog("Colonnes", [&](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_FALSE(CGridCtrlTable::ShowColumnsDialog(&f.owner, &f.grid));
}

// ---- the paste dialog

struct PasteCase {
  // Names the case in the failure messages, since the loop runs them all from the same lines.
  const char* what;
  const char* text;
  bool semicolon;
  // Null leaves the box for other separators clear. Each character of the text is a separator by
  // itself: with ",|" the line "a,b|c" splits in three.
  const char* other;
  bool headers;
  // Counts of the preview after empty rows and columns are dropped; a header line is not counted
  // as a row.
  int rows, columns;
  // Null skips the check, for the header line without data that gives neither rows nor columns.
  const char* firstLabel;
  const char* lastCell;  // last row, last column
};

TEST_F(TableGrid, ThePastedTextIsSplitByTheTickedSeparators) {
  // The tab needs no setting: the first cases split on it with the other separators clear. In
  // "a\rb\n\nc\r\n" the line between b and c is empty and goes, leaving 3 rows. Quotes do not
  // protect a tab, so the quoted text becomes two fields that keep one quote each.
  const PasteCase cases[] = {
      {"three lines of four tab fields", "Nom\tPrenom\tClub\tAn\r\nDUPONT\tJean\tCSV\t2010\r\nMartin\tLea\tSCM\t2011\r\n",
       false, nullptr, true, 2, 4, "Nom", "2011"},
      {"without the final break", "Nom\tPrenom\tClub\tAn\r\nDUPONT\tJean\tCSV\t2010\r\nMartin\tLea\tSCM\t2011", false,
       nullptr, true, 2, 4, "Nom", "2011"},
      {"tabs and semicolons", "a;b\tc\nd;e\tf\n", true, nullptr, false, 2, 3, "Col.1", "f"},
      {"other separators", "a,b|c\nd,e|f\n", false, ",|", false, 2, 3, "Col.1", "f"},
      {"an empty column goes", "a\t\tc\nd\t\tf\n", false, nullptr, false, 2, 2, "Col.1", "f"},
      {"a single header line", "Nom\tClub\n", false, nullptr, true, 0, 0, nullptr, nullptr},
      {"CR, LF and CRLF end lines; empty rows go", "a\rb\n\nc\r\n", false, nullptr, false, 3, 1, "Col.1", "c"},
      {"quotes are kept and split", "\"a\tb\"\n", false, nullptr, false, 1, 2, "Col.1", "b\""},
  };
  for (const PasteCase& c : cases) {
    // The dialog is never opened: it is built around the text, its option members are set
    // directly, and BuildPreview then fills m_tablePreview from them. The options must be set
    // before that call.
    CGridCtrlPasteDlg dialog(nullptr, c.text);
    dialog.m_bSemicolon = c.semicolon;
    dialog.m_bOther = c.other != nullptr;
    dialog.m_strOther = c.other ? c.other : "";
    dialog.m_bHeaders = c.headers;
    dialog.BuildPreview();
    const CSqlTable& t = dialog.m_tablePreview;
    EXPECT_EQ(t.GetNbRows(), c.rows) << c.what;
    EXPECT_EQ(t.GetNbColumns(), c.columns) << c.what;
    if (c.firstLabel) { EXPECT_EQ(t.GetLabelAt(0), c.firstLabel) << c.what; }
    // Without rows there is no last cell, and the index would be -1. Arguments are column, then
    // row.
    if (c.lastCell && t.GetNbRows() > 0) {
      EXPECT_EQ(t.GetStringAt(t.GetNbColumns() - 1, t.GetNbRows() - 1), c.lastCell) << c.what;
    }
  }
  // Kept while the boxes are clear: the empty column and the empty row.
  CGridCtrlPasteDlg dialog(nullptr, "a\t\tc\n\nd\t\tf\n");
  // The first line is then data, so the columns get made-up names: "Col3" is the name, whereas the
  // label is written with a dot, as in "Col.1".
  dialog.m_bHeaders = FALSE;
  dialog.m_bDropEmptyColumns = FALSE;
  dialog.m_bDropEmptyRows = FALSE;
  dialog.BuildPreview();
  EXPECT_EQ(dialog.m_tablePreview.GetNbColumns(), 3);
  // The two lines of fields and the empty line between them.
  EXPECT_EQ(dialog.m_tablePreview.GetNbRows(), 3);
  EXPECT_EQ(dialog.m_tablePreview.GetColumnNameAt(2), "Col3");
  EXPECT_EQ(dialog.m_tablePreview.GetStringAt(1, 0), "");
}

TEST_F(TableGrid, PasteThroughTheDialogLetsTheOwnerNameColumnsAndPaste) {
  Fixture<CGridCtrlTable> f;
  // With this mode the grid's Paste command opens the dialog instead of writing the text into the
  // cells.
  f.grid.m_nPasteMode = 1;
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardText("Nom\tClub\r\nRossi\tSC Mont\r\n");
  // The clipboard must be closed before the command is sent, since the grid has to open it to read
  // the text.
  CloseClipboard();
  CString pasted;
  f.owner.onNotify = [&](NMHDR* h) {
    auto* info = reinterpret_cast<GV_DISPINFO*>(h);
    // The owner names the clicked column by filling strText; the name counts once the owner also
    // answers 1.
    if (h->code == GVN_PASTE_COLUMN) info->item.strText = "Nom";
    if (h->code == GVN_PASTE_VALIDATE) {
      // For this notification lParam carries the dialog itself, which is still open, so the
      // preview can be read. The values are copied into a string that outlives it.
      auto* dialog = reinterpret_cast<CGridCtrlPasteDlg*>(info->item.lParam);
      pasted = dialog->m_tablePreview.GetLabelAt(1) + "=" + dialog->m_tablePreview.GetStringAt(1, 0);
    }
  };
  TestUser user;
  user.ExpectDialog("Coller", [&](HWND w) {
    auto* preview = static_cast<CGridCtrlTable*>(CWnd::FromHandlePermanent(GetDlgItem(w, IDC_PASTE_PREVIEW)));
    EXPECT_EQ(preview->GetRowCount(), 2);
    EXPECT_EQ(preview->GetItemText(0, 2), "Club");
    // Set only now; until then the owner's answer to a column click would be 0.
    f.owner.answers[GVN_PASTE_COLUMN] = 1;
    CRect cell;
    preview->GetCellRect(1, 2, &cell);
    // The rectangle is in the preview's client coordinates while the click is given in those of
    // the dialog, so the point goes through the screen from one to the other.
    POINT p = cell.CenterPoint();
    ::ClientToScreen(preview->m_hWnd, &p);
    ::ScreenToClient(w, &p);
    DialogDriver(w).ClickAt(p);
    EXPECT_EQ(f.owner.Count(GVN_PASTE_COLUMN), 1);
    EXPECT_EQ(preview->GetItemText(0, 2), "Nom") << "the owner named the column";
    // Refused by the owner: the dialog stays.
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(IsWindowVisible(w));
    f.owner.answers[GVN_PASTE_VALIDATE] = 1;
    DialogDriver(w).Press(VK_F2);
  });
  f.grid.SetFocusCell(1, 1);
  f.grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);  // the context menu's Paste
  EXPECT_EQ(f.owner.Count(GVN_PASTE_INIT), 1);
  // One refused attempt and one accepted.
  EXPECT_EQ(f.owner.Count(GVN_PASTE_VALIDATE), 2);
  // The label is the one the owner gave to the second column, with the value pasted under "Club".
  EXPECT_EQ(pasted, "Nom=SC Mont");
  EXPECT_EQ(f.table->GetString("Nom", 0), "DUPONT") << "the dialog itself writes nothing";
}

// ---- printing in blocks

struct PrintFixture {
  // A plain grid with a device context whose drawing calls are recorded, so printing can be
  // checked without a printer.
  Owner owner;
  CGridCtrl grid;
  CDC dc;
  DrawRecorder recorder;
  PrintFixture(int rows, int cols, int fixedRows, int fixedCols) {
    grid.Create(CRect(0, 0, 600, 400), &owner, 101);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int r = 0; r < rows; ++r) {
      grid.SetRowHeight(r, 20);
      for (int c = 0; c < cols; ++c) {
        CString t;
        // Each text tells its own place, a letter for the column and a number for the row: "C2" is
        // column 2, row 2, both counted from 0.
        t.Format("%c%d", 'A' + c, r);
        grid.SetItemText(r, c, t);
      }
    }
    // The area printed on: 1000 by 1000 units, starting away from zero so that a forgotten offset
    // shows in the results.
    grid.m_rcPrint = CRect(100, 200, 1100, 1200);
    dc.SetRecorder(&recorder);
  }
  // Finds the drawings of one exact text, so the size of the result tells how many times a cell
  // was printed. The pointers refer to the recorder's own calls, not to copies.
  std::vector<const DrawCall*> Texts(const char* text) const {
    std::vector<const DrawCall*> found;
    for (const DrawCall& c : recorder.Calls())
      if (c.op == "DrawText" && c.text == text) found.push_back(&c);
    return found;
  }
};

TEST_F(TableGrid, PrintBoundariesShareGridLinesAndPagesKeepAReserve) {
  PrintFixture f(6, 2, 0, 0);
  f.grid.SetColumnWidth(0, 50);
  f.grid.SetColumnWidth(1, 60);
  // Called for its effect: it works out the column and row boundaries read below. The arguments
  // are first column, last column and first row.
  f.grid.GetPageLastRow(0, 1, 0);
  EXPECT_EQ(f.grid.GetPrintColX(0), 100);
  // Each column starts on the last line of the one before: 100 + 50 - 1 = 149, then 149 + 60 - 1 =
  // 208.
  EXPECT_EQ(f.grid.GetPrintColX(1), 149);
  EXPECT_EQ(f.grid.GetPrintColX(2), 208);
  EXPECT_EQ(f.grid.GetPrintRowY(0), 200);
  EXPECT_EQ(f.grid.GetPrintRowY(1), 220);
  EXPECT_EQ(f.grid.GetPrintRowY(2), 240);
  EXPECT_EQ(f.grid.GetPageLastRow(0, 1, 0), 5) << "all rows fit";
  // Each row reserves five of its own heights at the bottom: 200 + 20 n <= 1200 - 100.
  PrintFixture tall(80, 2, 0, 0);
  // 45 rows end at 200 + 45 x 20 = 1100, just on the limit, and the last of them is row 44.
  EXPECT_EQ(tall.grid.GetPageLastRow(0, 1, 0), 44);
  // The next page starts at the top again: 35 rows end at 900, so it goes to the last row.
  EXPECT_EQ(tall.grid.GetPageLastRow(0, 1, 45), 79);
  tall.grid.SetRowHeight(3, 400);
  // At 400 high the reserve alone is 2000, more than the page. A result below the first row asked
  // for means that nothing fits.
  EXPECT_EQ(tall.grid.GetPageLastRow(0, 1, 3), 2) << "a first row too tall gives the row before it";
  // Printed once per block over the whole merge, fixed parts beside it.
  PrintFixture m(8, 5, 1, 1);
  // Merges rows 2 to 3 and columns 2 to 3. The text belongs to the origin, C2.
  m.grid.MergeCells(CCellRange(2, 2, 3, 3));
  // A row or column of size 0 counts as hidden, and its cells must not be printed.
  m.grid.SetRowHeight(5, 0);
  m.grid.SetColumnWidth(4, 0);
  // Prints columns 3 to 4 and rows 3 to 6. The block meets the merge at D3 only, which is enough
  // for the merged cell to be printed in full.
  m.grid.DrawCellBlock(&m.dc, 3, 4, 3, 6);
  auto merged = m.Texts("C2");
  ASSERT_EQ(merged.size(), 1u) << "the origin lies outside the block";
  EXPECT_EQ(merged[0]->args[1], m.grid.GetPrintRowY(2)) << "over its whole area";
  // The merge ends with row 3, so its bottom is one unit short of where row 4 starts.
  EXPECT_EQ(merged[0]->args[3], m.grid.GetPrintRowY(4) - 1);
  EXPECT_EQ(m.Texts("A3").size(), 1u) << "the fixed column of a block row";
  EXPECT_EQ(m.Texts("D0").size(), 1u) << "the fixed row of a block column";
  EXPECT_EQ(m.Texts("A0").size(), 1u) << "the corner";
  EXPECT_TRUE(m.Texts("D5").empty()) << "a hidden row";
  EXPECT_TRUE(m.Texts("E4").empty()) << "a hidden column";
  EXPECT_TRUE(m.Texts("B3").empty()) << "outside the block";
  EXPECT_EQ(m.Texts("D6").size(), 1u);
}

TEST_F(TableGrid, PrintedCellsScaleTheirFontsLinesAndMargins) {
  // Fonts and lines follow num/den, margins their own factor. At 2/1 the height -13 becomes -26
  // and the pen 2 wide; at 1/3 it becomes -4, the fraction dropped, and the pen stays at 1 rather
  // than vanishing. The margin of 3 becomes 6 only where its factor is 2.0.
  struct Case {
    int num, den;
    double marginScale;
    int lfHeight, penWidth, margin;
  } cases[] = {{2, 1, 2.0, -26, 2, 6}, {1, 3, 1.0, -4, 1, 3}, {1, 1, 1.0, -13, 1, 3}};
  for (const Case& c : cases) {
    PrintFixture f(2, 2, 0, 0);
    // Works on a copy of the font and puts it back with SetFont, so the cells that take their font
    // from the default cell share the known height.
    LOGFONT lf = *f.grid.GetDefaultCell(false, false)->GetFont();
    lf.lfHeight = -13;
    f.grid.GetDefaultCell(false, false)->SetFont(&lf);
    f.grid.GetDefaultCell(false, false)->SetMargin(3);
    f.grid.m_nPrintScaleXNum = f.grid.m_nPrintScaleYNum = c.num;
    f.grid.m_nPrintScaleXDen = f.grid.m_nPrintScaleYDen = c.den;
    f.grid.m_dPrintMarginScale = c.marginScale;
    EXPECT_EQ(f.grid.GetCell(1, 1)->GetScaledMargin(&f.grid), c.margin);
    f.grid.DrawCellBlock(&f.dc, 0, 1, 0, 1);
    auto text = f.Texts("B1");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->font.lfHeight, c.lfHeight) << c.num << "/" << c.den;
    const int left = f.grid.GetPrintColX(1);
    // The text starts at the column's boundary plus the scaled margin, so both must use the same
    // scale.
    EXPECT_EQ(text[0]->args[0], left + c.margin);
    int lines = 0;
    for (const DrawCall& call : f.recorder.Calls())
      if (call.op == "LineTo") {
        EXPECT_EQ(call.pen.lopnWidth, c.penWidth);
        ++lines;
      }
    // Two lines for each of the four cells.
    EXPECT_EQ(lines, 2 * 4);
  }
  // Two background colours print a gradient; default colours come from the default cell.
  PrintFixture f(2, 2, 0, 0);
  f.grid.SetItemBkColour(1, 1, RGB(255, 0, 0), RGB(0, 0, 255));
  f.grid.DrawCellBlock(&f.dc, 0, 1, 0, 1);
  EXPECT_EQ(f.recorder.Count("GradientFill"), 1);
  const COLORREF def = f.grid.GetDefaultCell(false, false)->GetBackClr();
  const COLORREF def2 = f.grid.GetDefaultCell(false, false)->GetBackClr2();
  // One fill for each of the four cells, whichever way it is painted, so no background is missed
  // or painted twice.
  EXPECT_EQ(f.recorder.Count("FillSolidRect") + f.recorder.Count("GradientFill"), 4);
  if (def == def2) { EXPECT_EQ(f.recorder.Count("FillSolidRect"), 3); }
}

}  // namespace

namespace {

// A 16 x 16 picture of one colour in an image list of the grid.
struct ImageCells {
  // The picture is a plain square so that its place and size can be read from the recorded calls.
  // It is image 0 of the list.
  CImageList list;
  ImageCells() {
    list.Create(16, 16, ILC_COLOR24, 1, 1);
    Image red;
    red.Create(16, 16, RGB(220, 0, 0));
    ImageList_AddImage(list.GetSafeHandle(), red);
  }
};

// The drawing calls of pictures, in the order they were made.
std::vector<const DrawCall*> Images(const DrawRecorder& r) { return r.Find("DrawImage"); }

// The image part of a cell on screen: its own size, at the text's start or
// centred (GVIS_CENTERIMAGE with a centred format), the text after it.
TEST_F(TableGrid, CellsShowTheirImagesOnScreen) {
  PrintFixture f(4, 3, 1, 1);
  ImageCells pictures;
  f.grid.SetImageList(&pictures.list);
  f.grid.SetColumnWidth(1, 80);
  f.grid.SetColumnWidth(2, 80);
  CGridCellBase* plain = f.grid.GetCell(1, 1);
  plain->SetImage(0);
  // DT_LEFT puts the picture at the start of the text; the other cell needs both the state bit and
  // the centred format to get it in the middle.
  plain->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  CGridCellBase* centred = f.grid.GetCell(2, 2);
  centred->SetImage(0);
  // The bit is added to the present state, so the cell keeps its other flags.
  centred->SetState(centred->GetState() | GVIS_CENTERIMAGE);
  centred->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawRecorder recorder;
  {
    // Window paints are recorded while this object lives, so the repaint is forced inside the
    // block.
    ScopedPaintRecorder scope(&recorder);
    f.grid.Invalidate();
    f.grid.UpdateWindow();
  }
  auto images = Images(recorder);
  // Two cells have a picture. The size is asserted because the lines below index the list, where
  // the cell of row 1 comes before that of row 2.
  ASSERT_EQ(images.size(), 2u);
  CRect one, two;
  f.grid.GetCellRect(1, 1, &one);
  f.grid.GetCellRect(2, 2, &two);
  const int m = static_cast<int>(plain->GetMargin());
  // Left at the text's start (the cell less its margin), centred in 20 pixels of height.
  EXPECT_EQ(images[0]->args, (std::vector<int>{one.left + m, one.top + (19 - 16) / 2, one.left + m + 16, one.top + (19 - 16) / 2 + 16}));
  // Centred across what the margins leave (the grid line is off the cell).
  const int inner = two.Width() - 1 - 2 * m;
  // The spare width is shared on both sides of the 16-pixel picture, starting from the left
  // margin.
  EXPECT_EQ(images[1]->args[0], two.left + m + (inner - 16) / 2);
  // The text of the plain cell starts past the image and a margin.
  for (const DrawCall* t : recorder.Find("DrawText"))
    if (t->text == "B1") { EXPECT_EQ(t->args[0], one.left + m + m + 16); }
}

// Printed at the block's scale: twice the size when the grid prints twice as large.
TEST_F(TableGrid, CellImagesArePrintedAtTheBlocksScale) {
  PrintFixture f(4, 3, 1, 1);
  ImageCells pictures;
  f.grid.SetImageList(&pictures.list);
  f.grid.SetColumnWidth(1, 80);
  CGridCellBase* cell = f.grid.GetCell(1, 1);
  cell->SetImage(0);
  cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // At 2/1 the 16-pixel picture must be drawn 32 wide and 32 high.
  f.grid.m_nPrintScaleXNum = f.grid.m_nPrintScaleYNum = 2;
  f.grid.m_nPrintScaleXDen = f.grid.m_nPrintScaleYDen = 1;
  // Columns 1 to 2 and rows 1 to 3, which include the cell with the picture.
  f.grid.DrawCellBlock(&f.dc, 1, 2, 1, 3);
  auto images = Images(f.recorder);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->args[2] - images[0]->args[0], 32);
  EXPECT_EQ(images[0]->args[3] - images[0]->args[1], 32);
  auto texts = f.Texts("B1");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->args[0], images[0]->args[0] + 32 + cell->GetScaledMargin(&f.grid)) << "the text starts past the image";
  // A cell too small for its image draws none and keeps its text where it was.
  PrintFixture small(4, 3, 1, 1);
  small.grid.SetImageList(&pictures.list);
  // Six pixels cannot hold a picture of 16, and it is left out rather than cut or shrunk.
  small.grid.SetColumnWidth(1, 6);
  small.grid.GetCell(1, 1)->SetImage(0);
  small.grid.DrawCellBlock(&small.dc, 1, 2, 1, 3);
  EXPECT_TRUE(Images(small.recorder).empty());
}

TEST_F(TableGrid, TheFilterRowShowsTheFilterIcon) {
  Fixture<CGridCtrlFilterTable> f(Sample(), 2);
  // The filter grid brings its own image list, so a program need not give it one for the icon to
  // show.
  ASSERT_EQ(f.grid.GetImageList(), &f.grid.m_imageList);
  ASSERT_EQ(f.grid.m_imageList.GetImageCount(), 2) << "the filter and information icons";
  // The corner of the filter row refers to the first image of that list, the filter icon.
  EXPECT_EQ(f.grid.GetCell(f.grid.GetFilterRow(), 0)->GetImage(), 0);
  DrawRecorder recorder;
  {
    ScopedPaintRecorder scope(&recorder);
    f.grid.Invalidate();
    f.grid.UpdateWindow();
  }
  CRect corner;
  f.grid.GetCellRect(f.grid.GetFilterRow(), 0, &corner);
  bool drawn = false;
  // Any picture that lies within the sides of the corner cell and does not start above it will do;
  // one pixel is allowed on the right for the grid line.
  for (const DrawCall* i : Images(recorder)) drawn = drawn || (i->args[0] >= corner.left && i->args[2] <= corner.right + 1 && i->args[1] >= corner.top);
  EXPECT_TRUE(drawn);
  std::filesystem::create_directories(NIVALO_PICTURES);
  EXPECT_TRUE(SaveWindowPng(f.grid.m_hWnd, (std::string(NIVALO_PICTURES) + "/filter_grid_icon.png").c_str()));
}

TEST_F(TableGrid, APictureOfAGridWithImagesInItsCells) {
  PrintFixture f(6, 4, 1, 1);
  ImageCells pictures;
  // The icons are added after the red square, so they are images 1 to 3.
  for (UINT icon : {181u, 179u, 193u}) pictures.list.Add(LoadIcon(AfxGetResourceHandle(), icon));
  f.grid.SetImageList(&pictures.list);
  for (int c = 1; c < 4; ++c) f.grid.SetColumnWidth(c, 110);
  for (int r = 1; r < 6; ++r) {
    CGridCellBase* cell = f.grid.GetCell(r, 1);
    // Goes round the three icons and never takes image 0: rows 1, 2 and 3 get images 2, 3 and 1.
    cell->SetImage(1 + (r % 3));
    cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CGridCellBase* centred = f.grid.GetCell(r, 3);
    // One step ahead of column 1, so the two pictures of a row differ: row 1 has image 2 there and
    // image 3 here.
    centred->SetImage(1 + ((r + 1) % 3));
    // With no text the cell shows its centred picture alone.
    centred->SetText("");
    centred->SetState(centred->GetState() | GVIS_CENTERIMAGE);
    centred->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  f.grid.SetItemText(1, 2, "Vallée"_w);
  std::filesystem::create_directories(NIVALO_PICTURES);
  // Checks only that the file could be written; the picture itself is there to be looked at.
  EXPECT_TRUE(SaveWindowPng(f.grid.m_hWnd, (std::string(NIVALO_PICTURES) + "/grid_cell_images.png").c_str()));
}

}  // namespace
