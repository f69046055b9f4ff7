/*
 * Drives the light grid, its cell editors and the table combo with scripted mouse and keyboard
 * input, then checks their fields, the bound table and what the owner window was told. GridFixture
 * and ComboFixture build an owner, a control and a table of known content, and Cell turns a column
 * and row into the screen point the input calls take. Command codes reach the owner through the
 * message queue, so tests pump waiting messages before reading them and clear the records between
 * steps. An open editor holds the keyboard focus, and the tests find it that way.
 */
#include <filesystem>
#include <functional>
#include <map>

#include "platform/window/CommonDialogs.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lightgrid/ComboTable.h"
#include "ui/lightgrid/GridTable.h"
#include "ui/lightgrid/InputEdit.h"

namespace {

using LightGrid = UiTest;

// The grid's owner: records the WM_COMMAND codes and the private messages.
class Owner : public CWnd {
 public:
  Owner() { CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 700, 420, nullptr, nullptr); }
  // Recording does not consume anything: the base class still handles the message afterwards. A
  // command counts only when lParam is the watched control's handle, so grid must be set before
  // notices are expected. For the private messages, which are matched as one contiguous range of
  // numbers, lParam is kept and wParam is dropped.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == grid) commands.push_back(HIWORD(wParam));
    if (message >= GRIDTABLE_EDITOR_OPENED && message <= GRIDTABLE_END_EDIT_FORWARD)
      messages.push_back({message, static_cast<int>(lParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Counts since the last Clear, so a test that forgets to clear also sees the notices of its
  // earlier steps.
  int Count(UINT message) const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](auto& m) { return m.first == message; }));
  }
  void Clear() {
    commands.clear();
    messages.clear();
  }
  HWND grid = nullptr;
  std::vector<int> commands;
  std::vector<std::pair<UINT, int>> messages;
};

// A table of competitors: Nom (text, width 12), Dossard (number), Club.
std::unique_ptr<CSqlTable> Competitors(int rows) {
  // The content follows from the row number, so tests can predict any cell: row 2 is BERNARD2, 98,
  // SC Mont. Even rows have SC Mont and odd rows CS Vallée. The numbers fall as the rows rise, so
  // an ascending sort on Dossard visibly reverses the table.
  auto t = std::make_unique<CSqlTable>("Coureurs");
  t->AddColumn(new CSqlField(new CSqlVarChar(30), "Nom", nullptr, "Nom", 12));
  t->AddColumn(new CSqlField(new CSqlLong(), "Dossard", nullptr, "Dos.", 5));
  // The width of -1 makes the grid fall back on the size of the value, here 20 characters; the
  // geometry test relies on it.
  t->AddColumn(new CSqlField(new CSqlVarChar(20), "Club", nullptr, "Club", -1));
  const char* names[] = {"DUPONT", "MARTIN", "BERNARD", "DURAND", "PETIT", "ROUX", "FAURE", "BLANC"};
  for (int r = 0; r < rows; ++r) {
    t->AddRow();
    CString n;
    // The row number is appended because the eight names repeat: rows 0 and 8 are DUPONT0 and
    // DUPONT8.
    n.Format("%s%d", names[r % 8], r);
    t->SetStringAt(0, r, n);
    t->SetLongAt(1, r, 100 - r);
    t->SetStringAt(2, r, r % 2 ? "CS Vallée"_w : "SC Mont");
  }
  return t;
}

// A grid bound to its own table, ready for input. The default place ends at x = 610 in an owner
// 700 wide, which leaves room at x = 620 for the edit controls that some tests use to take the
// focus away.
struct GridFixture {
  Owner owner;
  CGridTable grid;
  std::unique_ptr<CSqlTable> table;
  explicit GridFixture(int rows = 30, int mode = GridTableSingleRow, CRect place = CRect(10, 10, 610, 330)) {
    table = Competitors(rows);
    HWND placeholder = CreateWindowEx(0, "CGridTable", "", WS_CHILD | WS_VISIBLE, place.left, place.top, place.Width(),
                                      place.Height(), owner.m_hWnd, ControlId(100), nullptr, nullptr);
    // The grid object takes over a window that already exists instead of creating one, so the
    // handle is known only from here on and the owner is told about it next.
    EXPECT_TRUE(grid.Attach(placeholder));
    owner.grid = grid.m_hWnd;
    grid.m_selectionMode = mode;
    grid.SetTable(table.get());
    // Whatever the set-up posted is delivered and then forgotten, so that a test counts from zero.
    PumpWaitingMessages();
    owner.Clear();
  }
  // Gives a point in screen coordinates. GetCellRect answers relative to the data area, hence the
  // shift by the data rectangle before the conversion. With dx negative the point is the cell's
  // centre; otherwise it lies dx pixels right of the cell's left edge at mid height. Row -1 is the
  // header. The cell must be scrolled into view, or the expectation fails.
  POINT Cell(int column, int row, int dx = -1) const {
    CRect r, d;
    EXPECT_TRUE(grid.GetCellRect(column, row, &r)) << column << "," << row;
    grid.GetDataRect(&d);
    r.OffsetRect(d.left, d.top);
    POINT p{dx < 0 ? r.CenterPoint().x : r.left + dx, r.CenterPoint().y};
    ::ClientToScreen(grid.m_hWnd, &p);
    return p;
  }
  void Click(int column, int row, unsigned modifiers = Input::None) { Input::LeftClick(Cell(column, row), modifiers); }
  // Returns the window that has the focus. That is the editor while one is open, but the grid or
  // another window otherwise, so tests also check the opened notice or the type.
  CWnd* Editor() const { return CWnd::FromHandle(::GetFocus()); }
};

TEST_F(LightGrid, ColumnsAndGeometryFollowTheFieldsAndTheWindow) {
  GridFixture f(30);
  CDC measure;
  measure.SelectObject(&f.grid.m_font);
  // Dividing the width of 26 capitals by 20 gives 1.3 times their average width. The grid must
  // measure with the same font and the same integer division, or the column widths checked below
  // differ by some pixels.
  const int charWidth = measure.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ").cx / 20;
  EXPECT_EQ(f.grid.m_charWidth, charWidth);
  ASSERT_EQ(f.grid.GetColumnCount(), 3);
  EXPECT_EQ(f.grid.GetColumn(0)->m_width, 12 * charWidth) << "display width of the field";
  EXPECT_EQ(f.grid.GetColumn(2)->m_width, f.table->GetColumn(2)->GetValue()->GetSize() * charWidth)
      << "negative width: the value's size";
  // Position 99 ends on the last column, 2, and not on a null pointer.
  EXPECT_EQ(f.grid.GetColumn(99), f.grid.GetColumn(2)) << "positions are clamped";

  CUIntArray some;
  some.Add(2);
  // An entry that matches no table column still yields a grid column, of width 0, so positions in
  // the list and in the grid stay in step.
  some.Add(static_cast<unsigned>(-1));
  f.grid.SetTable(f.table.get(), TRUE, FALSE, &some);
  ASSERT_EQ(f.grid.GetColumnCount(), 2);
  EXPECT_EQ(f.grid.GetColumn(0)->m_tableColumn, 2);
  EXPECT_EQ(f.grid.GetColumn(1)->m_width, 0) << "a column of no table column";
  // Binding without a list brings back the three columns that the rest of the test needs.
  f.grid.SetTable(f.table.get());

  // Scroll bars: page down moves ten rows whatever the height; a resize
  // scrolls back to the top.
  EXPECT_TRUE(f.grid.m_vertical.IsWindowVisible());
  // The sequence is 0, then 10 after the page, then 9 after one line up. The bar is a control of
  // its own, so its handle travels in lParam.
  f.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(f.grid.m_vertical.m_hWnd));
  EXPECT_EQ(f.grid.TopRow(), 10);
  f.grid.SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(f.grid.m_vertical.m_hWnd));
  EXPECT_EQ(f.grid.TopRow(), 9);
  CRect first;
  EXPECT_FALSE(f.grid.GetCellRect(0, 8, &first)) << "above the top row";
  // With row 9 on top, row 8 has no rectangle and row 9 starts one row height down, just below the
  // header.
  EXPECT_TRUE(f.grid.GetCellRect(0, 9, &first));
  EXPECT_EQ(first.top, f.grid.m_rowHeight) << "the first row under the header";
  // The wheel distance is a signed value in the high word of wParam; the cast keeps its sixteen
  // bits when it is negative.
  f.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  EXPECT_EQ(f.grid.TopRow(), 10) << "a wheel step towards the user: one row down";
  f.grid.MoveWindow(10, 10, 500, 300);
  EXPECT_EQ(f.grid.TopRow(), 0);

  f.grid.m_headerHidden = 1;
  EXPECT_TRUE(f.grid.GetCellRect(0, 0, &first));
  EXPECT_EQ(first.top, 0);
  CRect corner;
  // The header is still hidden here. The corner cell belongs to both the header and the row
  // numbers, so switching on the numbers alone does not produce it.
  f.grid.m_rowNumbers = 1;
  EXPECT_FALSE(f.grid.GetRowHeaderRect(-1, &corner)) << "no corner without header";

  GridFixture empty(0);
  EXPECT_GE(empty.grid.VisibleRowCount(), 1);
  // Five pixels are too low for a full row, yet the count stays at one.
  empty.grid.MoveWindow(10, 10, 100, 5);
  EXPECT_EQ(empty.grid.VisibleRowCount(), 1) << "never below one";
}

TEST_F(LightGrid, PaintingShowsLabelsAlignsNumbersAndDrawsOnlyVisibleRows) {
  GridFixture f(500);
  DrawRecorder recorder;
  {
    ScopedPaintRecorder scope(&recorder);
    // Draws directly instead of waiting for a paint message, so the calls all fall inside the
    // recorder's scope.
    f.grid.DrawCells(nullptr);
  }
  // Keyed by text, so a text drawn several times, such as a club name, keeps the format of its
  // last drawing. The texts looked up below occur once in the table or the header.
  std::map<CString, UINT> drawn;
  for (const DrawCall& c : recorder.Calls())
    if (c.op == "DrawText") drawn[c.text] = c.format;
  ASSERT_TRUE(drawn.count("Dos.")) << "the header shows the labels";
  // DT_LEFT is zero and cannot be tested as a bit; the absence of DT_RIGHT stands for it.
  EXPECT_EQ(drawn["Dos."] & DT_RIGHT, 0u) << "header left-aligned";
  EXPECT_EQ(drawn["100"] & DT_RIGHT, DT_RIGHT) << "numbers right-aligned in data rows";
  EXPECT_EQ(drawn["DUPONT0"] & DT_RIGHT, 0u);
  // 400 % 8 is 0, so row 400 would be drawn as DUPONT400 if the loop ran over the whole table.
  EXPECT_FALSE(drawn.count("DUPONT400")) << "rows below the window are not visited";
  // Three columns per row, with two rows of margin over the visible count: the header takes one
  // and a partly visible last row may take the other.
  EXPECT_LE(recorder.Count("DrawText"), 3 * (f.grid.VisibleRowCount() + 2));
}

TEST_F(LightGrid, SingleRowModeSelectsTogglesAndActivates) {
  GridFixture f(30, GridTableSingleRow);
  f.Click(0, 2);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectedRow, 2);
  // Code 1 reports a change of the selection, whether a row is selected or deselected; code 2
  // reports an activation, by double click or by Return.
  EXPECT_EQ(f.owner.commands, std::vector<int>({1}));
  f.Click(1, 2);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectedRow, -1) << "the selected row clicked again";
  EXPECT_EQ(f.owner.commands, std::vector<int>({1, 1}));
  f.owner.Clear();
  // The two presses act as two clicks: the first selects row 4 and the second deselects it, giving
  // 1 and 1, and then the activation adds 2.
  Input::LeftDoubleClick(f.Cell(0, 4));
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectedRow, -1) << "a double click leaves the selection as it was";
  EXPECT_EQ(f.owner.commands, std::vector<int>({1, 1, 2}));
  f.owner.Clear();
  Input::PressKey(VK_RETURN);
  PumpWaitingMessages();
  EXPECT_EQ(f.owner.commands, std::vector<int>({2}));
}

TEST_F(LightGrid, MultiRowModeTakesShiftRangesAndCtrlToggles) {
  GridFixture f(30, GridTableMultiRows);
  f.Click(0, 3, Input::Shift);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectionList, std::vector<int>({3})) << "Shift on an empty list is a plain click";
  f.owner.Clear();
  // The range runs from row 3, the one already in the list, to the clicked row, both ends
  // included.
  f.Click(0, 6, Input::Shift);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectionList, std::vector<int>({3, 4, 5, 6}));
  EXPECT_TRUE(f.owner.commands.empty()) << "a Shift range posts nothing";
  // Ctrl on a row of the list takes it out and leaves the others in place; unlike the Shift range
  // this is reported to the owner.
  f.Click(0, 4, Input::Ctrl);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectionList, std::vector<int>({3, 5, 6}));
  // In this mode the selection lives in m_selectionList, and m_selectedRow stays at -1.
  EXPECT_EQ(f.grid.m_selectedRow, -1);
  EXPECT_EQ(f.owner.commands, std::vector<int>({1}));
  COLORREF text, back;
  // The colours follow the list at once: row 5 is still in it, row 4 has just left it.
  f.grid.GetCellColors(0, 5, &text, &back);
  EXPECT_EQ(back, f.grid.m_highlightColor);
  f.grid.GetCellColors(0, 4, &text, &back);
  EXPECT_EQ(back, f.grid.m_cellColor);
}

TEST_F(LightGrid, KeysMoveTheFocusCellWithinTheTable) {
  GridFixture f(30, GridTableSingleCell);
  f.grid.SetFocus();
  ASSERT_EQ(f.grid.m_focus->m_row, 0) << "gaining the focus puts it on the first cell";
  // Each step starts where the one before ended, so the order matters. Page keys move by ten rows
  // and stop at the table's end: 20 + 10 would be 30, but the last row is 29. Down on row 29 and
  // Left on column 0 stay where they are.
  struct Step {
    int key;
    int row, column;
  } steps[] = {{VK_END, 0, 2}, {VK_HOME, 0, 0}, {VK_NEXT, 10, 0}, {VK_NEXT, 20, 0}, {VK_NEXT, 29, 0},
               {VK_DOWN, 29, 0}, {VK_PRIOR, 19, 0}, {VK_RIGHT, 19, 1}, {VK_UP, 18, 1}, {VK_LEFT, 18, 0},
               {VK_LEFT, 18, 0}};
  for (const Step& s : steps) {
    Input::PressKey(s.key);
    EXPECT_EQ(f.grid.m_focus->m_row, s.row) << s.key;
    EXPECT_EQ(f.grid.m_focus->m_column, s.column) << s.key;
  }
  // In single cell mode the selection has followed the focus cell.
  EXPECT_EQ(f.grid.m_selectedRow, 18);
  // The row may at worst be the last fully visible one: with 8 visible rows, for example, the top
  // row must be at least 11.
  EXPECT_GE(f.grid.TopRow(), 18 - f.grid.VisibleRowCount() + 1) << "the focus row is scrolled into view";

  CWnd away;
  away.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 620, 10, 60, 20, f.owner.m_hWnd, nullptr);
  away.SetFocus();
  // The selection is changed while the focus is elsewhere, so a grid that merely remembered its
  // old focus cell, row 18, would fail here. Without a selection the focus starts on the first
  // cell, as checked at the top.
  f.grid.m_selectedRow = 3;
  f.grid.m_selectedColumn = 1;
  f.grid.SetFocus();
  EXPECT_EQ(f.grid.m_focus->m_row, 3) << "the focus comes back on the selected cell";
  EXPECT_EQ(f.grid.m_focus->m_column, 1);

  // With no rows there is no cell to stand on: the focus row stays at -1 and a navigation key is
  // reported as not handled.
  GridFixture none(0, GridTableSingleCell);
  none.grid.SetFocus();
  EXPECT_FALSE(none.grid.HandleNavigationKey(VK_DOWN));
  EXPECT_EQ(none.grid.m_focus->m_row, -1);
}

TEST_F(LightGrid, TheFocusCellReportsRowsAndChangesToTheOwner) {
  GridFixture f(10, GridTableCellEdit);
  f.grid.SetFocus();
  ASSERT_EQ(f.grid.m_focus->m_row, 0);
  // Gaining the focus reports both the row and the cell, once each.
  EXPECT_EQ(f.owner.Count(GRIDTABLE_ENTER_ROW), 1);
  EXPECT_EQ(f.owner.Count(GRIDTABLE_FOCUS_CELL), 1);
  f.owner.Clear();
  // The program changes the focus row behind the grid's back.
  f.table->SetStringAt(2, 0, "ES Cimes");
  CWnd other;
  other.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 620, 10, 60, 20, f.owner.m_hWnd, nullptr);
  // Leaving compares the row with what it held on entry. The change is in column 2 while the focus
  // cell is in column 0, so the row counts as changed and the cell does not.
  other.SetFocus();
  EXPECT_EQ(f.grid.m_focus->m_row, -1) << "losing the focus clears the focus cell";
  EXPECT_EQ(f.owner.Count(GRIDTABLE_ROW_CHANGED), 1);
  EXPECT_EQ(f.owner.Count(GRIDTABLE_LEAVE_ROW), 1);
  EXPECT_EQ(f.owner.Count(GRIDTABLE_LEAVE_CELL), 1);
  EXPECT_EQ(f.owner.Count(GRIDTABLE_CELL_CHANGED), 0) << "the focus cell itself is the name, unchanged";
}

TEST_F(LightGrid, HeaderClicksSortAndToggleTheDirection) {
  GridFixture f(8, GridTableSingleRow);
  CRect header;
  ASSERT_TRUE(f.grid.GetCellRect(1, -1, &header));
  // The first click on a column sorts by its direction flag as it stands, and a further click on
  // the same column flips the flag first. Flag 1 is descending, so 100 stays on top; flag 0 is
  // ascending and brings up 93, the number of the eighth row.
  f.Click(1, -1);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_sortColumn, 1);
  EXPECT_EQ(f.table->GetLongAt(1, 0), 100) << "the direction flag of creation, 1";
  f.Click(1, -1);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.GetColumn(1)->m_sortDirection, 0);
  EXPECT_EQ(f.table->GetLongAt(1, 0), 93) << "toggled";
  EXPECT_EQ(f.owner.commands, std::vector<int>({1, 1}));
  // This bit of m_options allows sorting by a header click. With it off, the click on column 0
  // leaves column 1 as the sort column.
  f.grid.m_options &= ~2;
  f.Click(0, -1);
  EXPECT_EQ(f.grid.m_sortColumn, 1) << "sorting by click switched off";
}

TEST_F(LightGrid, ColumnBordersResizeOnlyWhenAllowed) {
  GridFixture f(8, GridTableSingleRow);
  const int width = f.grid.GetColumn(0)->m_width;
  CRect cell, d;
  f.grid.GetCellRect(0, 3, &cell);
  f.grid.GetDataRect(&d);
  // Two pixels inside the right edge is close enough to grab the border. Row 3 is a data row, so
  // borders can be dragged there too and not just in the header.
  POINT edge{d.left + cell.right - 2, d.top + cell.CenterPoint().y};
  POINT screen = edge;
  ::ClientToScreen(f.grid.m_hWnd, &screen);
  Input::LeftDown(screen);
  // The press alone starts the drag; the width follows the mouse and the release sets the mode
  // back to 0.
  EXPECT_EQ(f.grid.m_dragMode, GridTableHitRightEdge);
  screen.x += 25;
  Input::MouseMove(screen);
  Input::LeftUp(screen);
  EXPECT_EQ(f.grid.GetColumn(0)->m_width, width + 25);
  EXPECT_EQ(f.grid.m_dragMode, 0);
  EXPECT_EQ(f.grid.m_selectedRow, -1) << "a press on a border selects nothing";

  // This bit of m_options allows resizing of columns.
  f.grid.m_options &= ~4;
  // Column 0 is now 25 pixels wider, so its edge must be asked for again.
  f.grid.GetCellRect(0, 3, &cell);
  screen = {d.left + cell.right - 2, d.top + cell.CenterPoint().y};
  ::ClientToScreen(f.grid.m_hWnd, &screen);
  Input::LeftClick(screen);
  PumpWaitingMessages();
  EXPECT_EQ(f.grid.m_selectedRow, -1) << "near a border nothing happens when resizing is off";
  EXPECT_TRUE(f.owner.commands.empty());
}

TEST_F(LightGrid, TheTitleTipShowsOnlyForTextsWiderThanTheirCell) {
  GridFixture f(8, GridTableSingleRow);
  // 25 characters in a column made for 12, so the text cannot fit.
  f.table->SetStringAt(0, 1, "UN NOM BIEN TROP LONG ICI");
  f.grid.SetFocus();
  CRect cell;
  f.grid.GetCellRect(0, 0, &cell);
  // The points at half the cell's width are well away from both borders, so in rows 0 and 1 the
  // length of the text decides; at 5 pixels the nearness of the border does.
  Input::MouseMove(f.Cell(0, 0, cell.Width() / 2));
  EXPECT_FALSE(f.grid.m_titleTip.IsWindowVisible()) << "the text fits";
  Input::MouseMove(f.Cell(0, 1, 5));
  EXPECT_FALSE(f.grid.m_titleTip.IsWindowVisible()) << "within ten pixels of the border";
  Input::MouseMove(f.Cell(0, 1, cell.Width() / 2));
  ASSERT_TRUE(f.grid.m_titleTip.IsWindowVisible());
  // The tip adds a blank on either side of the cell's text.
  EXPECT_EQ(f.grid.m_titleTip.GetShownText(), " UN NOM BIEN TROP LONG ICI ");
  Input::MouseMove(f.Cell(1, 4));
  EXPECT_FALSE(f.grid.m_titleTip.IsWindowVisible());
  // A hidden tip must not keep the mouse capture, or the grid would get no further mouse input.
  EXPECT_NE(::GetCapture(), f.grid.m_titleTip.m_hWnd);
}

TEST_F(LightGrid, TheContextMenuChangesColoursAndTellsTheOwner) {
  GridFixture f(8, GridTableSingleRow);
  TestUser user;
  // Menu and dialog are modal, so their answers have to be queued before the right click, which
  // returns after both have closed.
  user.ExpectMenu(5);
  user.ExpectDialog("Couleur", [](HWND w) {
    DialogDriver d(w);
    d.Click(IDC_COLOR_FIRST_SWATCH + 13);
    d.Press(VK_RETURN);
  });
  Input::RightClick(f.Cell(0, 2));
  EXPECT_EQ(f.grid.m_cellColor, CColorDialog::BasicColors()[13]);
  EXPECT_EQ(f.owner.Count(GRIDTABLE_COLORS_CHANGED), 1);
  // Item 7 leads to the colour of the alternate rows. Escape leaves it at its initial grey, and
  // the count of notices stays at the 1 of the first choice.
  user.ExpectMenu(7);
  user.ExpectDialog("Couleur", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  Input::RightClick(f.Cell(0, 2));
  EXPECT_EQ(f.grid.m_altCellColor, RGB(230, 230, 230)) << "a cancelled dialog changes nothing";
  EXPECT_EQ(f.owner.Count(GRIDTABLE_COLORS_CHANGED), 1);
  f.grid.m_contextMenuEnabled = 0;
  Input::RightClick(f.Cell(0, 2));  // no menu: the scripted user would fail the test
}

// ---- editors

TEST_F(LightGrid, ThePlainEditorCommitsAndMovesFromCellToCell) {
  GridFixture f(10, GridTableCellEdit);
  // Descriptors are tied to columns by name. A name that no column has, as in the third call, is
  // ignored.
  f.grid.SetColumnInput("Nom", new CInputInfoEdit(ES_UPPERCASE, 20));
  f.grid.SetColumnInput("Club", new CInputInfoEdit());
  f.grid.SetColumnInput("Inconnu", new CInputInfoEdit());
  f.Click(0, 2);
  ASSERT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 1);
  CEdit* editor = dynamic_cast<CEdit*>(f.Editor());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->GetDlgCtrlID(), 8);
  int start = 0, end = 0;
  editor->GetSel(start, end);
  EXPECT_EQ(end - start, CString("BERNARD2").GetLength()) << "the whole text selected";
  // Opening selected the old text, so typing replaces BERNARD2 instead of adding to it;
  // ES_UPPERCASE turns the letters into capitals as they arrive.
  Input::TypeText("Rossi");
  Input::PressKey(VK_TAB);
  EXPECT_EQ(f.table->GetStringAt(0, 2), "ROSSI");
  EXPECT_EQ(f.owner.Count(GRIDTABLE_CELL_CHANGED), 1);
  EXPECT_EQ(f.grid.m_focus->m_column, 1) << "Tab moves right";
  EXPECT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 1) << "the number column has no editor";
  // Column 1 has no descriptor, so the grid itself handles this key and moves to Club, where the
  // second editor opens.
  Input::PressKey(VK_RIGHT);
  ASSERT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 2);
  Input::PressKey(VK_TAB, Input::Shift);
  EXPECT_EQ(f.grid.m_focus->m_column, 1) << "Shift+Tab moves left";
  // From column 1, Down reaches row 3 and Left reaches the name, where the third editor opens.
  Input::PressKey(VK_DOWN);
  Input::PressKey(VK_LEFT);
  ASSERT_EQ(f.grid.m_focus->m_row, 3);
  ASSERT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 3);
  f.owner.Clear();
  // In an open editor the plain arrow belongs to the text; Ctrl is needed to leave the cell with
  // it, as shown further down.
  Input::PressKey(VK_LEFT);
  EXPECT_EQ(f.grid.m_focus->m_column, 0) << "Left alone moves the caret";
  Input::TypeText("X");
  // The X was typed but not yet written, so after Escape the table holds the old name and no
  // change is reported.
  Input::PressKey(VK_ESCAPE);
  EXPECT_EQ(f.table->GetStringAt(0, 3), "DURAND3") << "Escape writes back the text it started with";
  EXPECT_EQ(f.owner.Count(GRIDTABLE_CELL_CHANGED), 0);
  EXPECT_EQ(::GetFocus(), f.grid.m_hWnd);
  f.Click(0, 4);
  Input::PressKey(VK_RIGHT, Input::Ctrl);
  EXPECT_EQ(f.grid.m_focus->m_column, 1) << "Ctrl+Right leaves the cell";
  PumpWaitingMessages();
  // A record marked for forwarding goes to the owner instead of moving on.
  GridTableEndEdit record;
  record.column = 0;
  record.row = 5;
  record.text = "FORWARD";
  record.endKey = VK_DOWN;
  record.forward = 1;
  // The text is written to the row named in the record, 5, while the focus stays on row 4: with
  // forward set, the end key VK_DOWN is left to the owner.
  f.grid.SendMessage(GRIDTABLE_END_EDIT, 8, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(f.table->GetStringAt(0, 5), "FORWARD");
  EXPECT_EQ(f.owner.Count(GRIDTABLE_END_EDIT_FORWARD), 1);
  EXPECT_EQ(f.grid.m_focus->m_row, 4);
}

TEST_F(LightGrid, AFunctionKeyWritesTheCellBeingEditedBeforeTheDialogsCommand) {
  // The same sequence runs on two kinds of editor. A function makes each descriptor, so one is
  // created only when its case is reached. In the masked case the colon is fixed by the mask, so
  // the four digits 1230 become 12:30.
  const struct {
    const char* name;
    std::function<CInputInfo*()> make;
    const char* typed;
    const char* written;
  } cases[] = {{"plain", [] { return new CInputInfoEdit(ES_UPPERCASE, 20); }, "Rossi", "ROSSI"},
               {"masked", [] { return new CInputInfoMaskEdit("99:99", "__:__", "00:00"); }, "1230", "12:30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f(4, GridTableCellEdit);
    f.grid.SetColumnInput("Club", c.make());
    f.Click(2, 1);
    ASSERT_TRUE(f.Editor());
    Input::TypeText(c.typed);
    Input::PressKey(VK_F2);
    // Checked before the queue is pumped: the write must happen during the key press itself, so
    // that a command posted by the same key finds the new value. The editor may close later, which
    // is why its end is checked after the pump.
    EXPECT_EQ(f.table->GetStringAt(2, 1), c.written);
    PumpWaitingMessages();
    EXPECT_EQ(::GetFocus(), f.grid.m_hWnd) << "the editor closed";
  }
}

TEST_F(LightGrid, TheEditorWidensToItsTextUpToTheGridEdge) {
  // A grid 390 pixels wide leaves little room right of the Club column, so the long text is sure
  // to reach the edge.
  GridFixture f(4, GridTableCellEdit, CRect(10, 10, 400, 200));
  f.grid.SetColumnInput("Club", new CInputInfoEdit());
  f.Click(2, 1);
  CWnd* editor = f.Editor();
  CRect before;
  editor->GetWindowRect(&before);
  Input::TypeText(" ET ASSOCIATION SPORTIVE DES MONTAGNES DU HAUT");
  CRect after, client;
  editor->GetWindowRect(&after);
  f.grid.GetClientRect(&client);
  // Window rectangles are in screen coordinates, so the grid's client area has to be converted
  // before the right edges can be compared.
  f.grid.ClientToScreen(&client);
  EXPECT_GT(after.Width(), before.Width());
  // The left edge stays on the cell; growth goes to the right.
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, client.right) << "never beyond the grid";
  Input::PressKey(VK_RETURN);
  PumpWaitingMessages();
}

// PrepareText fills a short text up to the length of the default 00:00. Padding on the right
// appends the default's tail, so 12 gives 12:00; otherwise the default's head goes in front,
// giving 00:12. A longer text is cut to five characters. The text is not checked against the mask:
// 1: becomes 00:1:.
TEST_F(LightGrid, TheMaskedEditorCompletesItsTextAndTabOnlyCloses) {
  CInputInfoMaskEdit info("99:99", "__:__", "00:00");
  struct Case {
    const char* cell;
    BYTE padRight;
    const char* opens;
  } cases[] = {{"", 1, "00:00"}, {"12", 1, "12:00"}, {"12", 0, "00:12"}, {"12:345", 1, "12:34"}, {"1:", 0, "00:1:"}};
  for (const Case& c : cases) {
    info.m_padRight = c.padRight;
    EXPECT_EQ(info.PrepareText(c.cell), c.opens) << c.cell;
  }
  GridFixture f(4, GridTableCellEdit);
  f.table->SetStringAt(2, 1, "8");
  f.grid.SetColumnInput("Club", new CInputInfoMaskEdit("99:99", "__:__", "00:00"));
  f.Click(2, 1);
  CEdit* editor = dynamic_cast<CEdit*>(f.Editor());
  ASSERT_TRUE(editor);
  // The descriptor here keeps its initial padding, to the right: 8 followed by the default from
  // its second character on, 0:00.
  EXPECT_EQ(GetWindowTextString(editor->m_hWnd), "80:00");
  int start = -1, end = -1;
  editor->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0) << "the caret at the start";
  // Unlike the plain editor, which goes on to the next cell, this one closes and hands the focus
  // back to the grid.
  Input::PressKey(VK_TAB);
  EXPECT_EQ(f.grid.m_focus->m_column, 2) << "Tab does not move the focus";
  EXPECT_EQ(::GetFocus(), f.grid.m_hWnd);
  PumpWaitingMessages();
}

// ---- table combo

struct ComboFixture {
  // A combo over a table of two columns: the key, and a name made of Club and the key. Column 0 is
  // bound as the key, so it supplies the text shown and searched.
  Owner owner;
  CComboTable combo;
  CSqlTable* table;
  explicit ComboFixture(std::vector<const char*> keys, CRect place = CRect(200, 20, 320, 40)) {
    table = new CSqlTable("Clubs");
    table->AddColumn(new CSqlField(new CSqlVarChar(10), "Code", nullptr, "Code", 6));
    table->AddColumn(new CSqlField(new CSqlVarChar(40), "Nom", nullptr, "Nom", 20));
    for (size_t r = 0; r < keys.size(); ++r) {
      table->AddRow();
      table->SetStringAt(0, static_cast<int>(r), keys[r]);
      table->SetStringAt(1, static_cast<int>(r), CString("Club ") + keys[r]);
    }
    EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, place, &owner, 200));
    combo.SetTable(table, 0);
  }
  // Destroying the combo leaves its current table alone, so the fixture deletes it, and does so
  // after the window that uses it is gone. A test that binds another table must store it in the
  // table member, since the combo deletes the table it replaces.
  ~ComboFixture() {
    combo.DestroyWindow();
    delete table;
  }
  CString Text() const { return GetWindowTextString(combo.m_hWnd); }
};

TEST_F(LightGrid, TheTableComboSearchesExactFirstThenByPrefix) {
  {
    // Row 0 also matches as a prefix without regard to case. Row 1 can win only if the whole table
    // is searched for an exact match before any prefix is tried.
    ComboFixture f({"Abc", "ab"});
    f.combo.SetFocus();
    f.combo.ToggleDropDown();
    Input::TypeText("ab");
    EXPECT_EQ(f.combo.m_list.m_selectedRow, 1) << "the exact match first";
  }
  {
    ComboFixture f({"xyz", "Abc"});
    f.combo.SetFocus();
    f.combo.ToggleDropDown();
    Input::TypeText("ab");
    EXPECT_EQ(f.combo.m_list.m_selectedRow, 1) << "a prefix, any case";
    EXPECT_EQ(f.Text(), "ab") << "the typed text stays until the choice is applied";
    Input::PressKey(VK_TAB);
    // Moving the focus away is what applies the choice: the typed prefix is replaced by the row's
    // full key.
    f.owner.SetFocus();
    EXPECT_EQ(f.Text(), "Abc");
    EXPECT_FALSE(f.combo.m_list.IsWindowVisible());
  }
  {
    ComboFixture f({"A1", "B2", "C3", "D4", "E5"});
    f.combo.SetFocus();
    ::SetWindowText(f.combo.m_hWnd, "zz");
    // No key was typed here, so the search is called directly; it finds nothing and clears the
    // selection.
    f.combo.MatchTypedText();
    EXPECT_EQ(f.combo.m_list.m_selectedRow, -1);
    f.owner.SetFocus();
    EXPECT_EQ(f.Text(), "") << "text that matches no row is cleared";
    // The search starts after the given row and stops at the end: from 3 it looks at row 4 alone,
    // so B2 in row 1 is not found. Starting at -1 covers the table from row 0.
    EXPECT_EQ(f.combo.FindString(3, "b"), -1) << "no wrap-around";
    EXPECT_EQ(f.combo.FindString(3, "e"), 4);
    EXPECT_EQ(f.combo.FindString(-1, "c"), 2);
    EXPECT_EQ(f.combo.FindStringExact(-1, "c3"), -1) << "exact is case-sensitive";
    CString text;
    f.combo.GetLBText(3, text);
    EXPECT_EQ(text, "D4");
    // Row 9 is past the five rows and answers with the error code instead of a length.
    EXPECT_EQ(f.combo.GetLBTextLen(9), CB_ERR);
    // The return value is 0 and not the chosen index, unlike the standard combo box; GetCurSel
    // gives the index.
    EXPECT_EQ(f.combo.SetCurSel(1), 0);
    EXPECT_EQ(f.combo.GetCurSel(), 1);
    EXPECT_EQ(f.Text(), "B2");
  }
}

TEST_F(LightGrid, TheDropDownIsPlacedUnderTheComboAndKeptOnTheScreen) {
  // Fixes the right edge at 1024 for the last block. The list's width comes from the table's
  // columns and is about the same in the four blocks; what varies is the combo's width, 400 or 20
  // pixels, and its place.
  SetVirtualScreen(0, 0, 1024, 768);
  {
    ComboFixture f({"A", "B"}, CRect(100, 20, 500, 40));
    f.combo.ToggleDropDown();
    CRect combo, list;
    f.combo.GetWindowRect(&combo);
    f.combo.m_list.GetWindowRect(&list);
    EXPECT_LT(list.Width(), combo.Width());
    EXPECT_EQ(list.left, combo.left) << "narrower than the combo: its left edge";
    EXPECT_EQ(list.top, combo.bottom + 1);
    f.combo.ToggleDropDown();
  }
  {
    ComboFixture f({"A", "B"}, CRect(10, 20, 30, 40));
    f.combo.ToggleDropDown();
    CRect combo, list;
    f.combo.GetWindowRect(&combo);
    f.combo.m_list.GetWindowRect(&list);
    EXPECT_GT(list.Width(), 40);
    EXPECT_EQ(list.left, combo.left) << "wider than the combo: from its left edge";
    f.combo.ToggleDropDown();
  }
  {
    ComboFixture f({"A", "B"}, CRect(400, 20, 420, 40));
    f.combo.ToggleDropDown();
    CRect combo, list;
    f.combo.GetWindowRect(&combo);
    f.combo.m_list.GetWindowRect(&list);
    EXPECT_GT(list.Width(), combo.Width());
    EXPECT_EQ(list.left, combo.left) << "wider than the combo: still from its left edge, under it";
    f.combo.ToggleDropDown();
  }
  {
    // The combo starts 24 pixels from the screen's edge and the list is wider than 40, so it
    // cannot keep the combo's left edge.
    ComboFixture f({"A", "B"}, CRect(1000, 20, 1020, 40));
    f.combo.ToggleDropDown();
    CRect combo, list;
    f.combo.GetWindowRect(&combo);
    f.combo.m_list.GetWindowRect(&list);
    EXPECT_EQ(list.right, 1024) << "moved left only as far as the screen's edge needs";
    EXPECT_LT(list.left, combo.left);
    EXPECT_GT(list.Width(), 40) << "as wide as it is, not cut by the screen";
    f.combo.ToggleDropDown();
  }
}

TEST_F(LightGrid, TheOpenListFollowsTheArrowsAndCommitsEachMove) {
  ComboFixture f({"A1", "B2", "C3"});
  f.combo.SetFocus();
  Input::PressKey(VK_DOWN);
  ASSERT_TRUE(f.combo.m_list.IsWindowVisible()) << "Down opens the list";
  // The owner now listens to the combo instead of a grid, and the notices from opening the list
  // are dropped.
  f.owner.grid = f.combo.m_hWnd;
  f.owner.Clear();
  // The first Down only opened the list, with no row chosen, so this one lands on row 0.
  Input::PressKey(VK_DOWN);
  EXPECT_EQ(f.Text(), "A1");
  Input::PressKey(VK_DOWN);
  EXPECT_EQ(f.Text(), "B2");
  Input::PressKey(VK_UP, Input::Ctrl);
  EXPECT_EQ(f.Text(), "B2") << "Ctrl+Up does nothing";
  // Two moves, to A1 and to B2, give two notices. Other codes may be recorded as well, so this one
  // is counted rather than the whole list compared.
  EXPECT_EQ(std::count(f.owner.commands.begin(), f.owner.commands.end(), CBN_SELCHANGE), 2);
  Input::PressKey(VK_RETURN);
  EXPECT_FALSE(f.combo.m_list.IsWindowVisible());
  EXPECT_EQ(f.Text(), "B2");
  // A click on a row of the open list takes it.
  Input::PressKey(VK_F4);
  ASSERT_TRUE(f.combo.m_list.IsWindowVisible());
  CRect cell, d;
  // The list is itself a grid: its cell rectangle is relative to its data area and is shifted
  // before the conversion to screen coordinates.
  f.combo.m_list.GetCellRect(0, 2, &cell);
  f.combo.m_list.GetDataRect(&d);
  POINT p = cell.CenterPoint();
  p.x += d.left;
  p.y += d.top;
  ::ClientToScreen(f.combo.m_list.m_hWnd, &p);
  Input::LeftClick(p);
  EXPECT_EQ(f.Text(), "C3");
  EXPECT_FALSE(f.combo.m_list.IsWindowVisible());
}

TEST_F(LightGrid, RebindingTheSameTableKeepsIt) {
  ComboFixture f({"A1", "B2"});
  // Binding a different table deletes the old one, so the same pointer must be recognised first,
  // or the combo would go on with a deleted table.
  f.combo.SetTable(f.table, 0);
  EXPECT_EQ(f.combo.GetTable(), f.table);
  EXPECT_EQ(f.combo.KeyText(1), "B2") << "the table is still alive";
  CSqlTable* other = new CSqlTable(*f.table);
  // Key column 1 makes the names the keys, hence the longer text below.
  f.combo.SetTable(other, 1);
  f.table = other;  // the combo deleted the first one
  EXPECT_EQ(f.combo.KeyText(0), "Club A1");
}

TEST_F(LightGrid, TheInPlaceComboLeavesWithTabAndTheArrows) {
  GridFixture f(6, GridTableCellEdit);
  auto clubs = std::make_unique<CSqlTable>("Clubs");
  clubs->AddColumn(new CSqlField(new CSqlVarChar(20), "Club", nullptr, "Club", 12));
  for (const char* c : {"CS Vallée", "SC Mont", "ES Cimes"}) {
    clubs->AddRow();
    // The é takes two bytes in UTF-8 and one in cp1252, so the text is converted before it goes
    // into the table.
    clubs->SetStringAt(0, clubs->GetNbRows() - 1, CString(cp1252::FromUtf8(c).c_str()));
  }
  f.grid.SetColumnInput("Club", new CInputInfoComboTable(20, clubs.get(), 0, nullptr, 0));
  f.Click(2, 2);
  ASSERT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 1);
  ASSERT_TRUE(dynamic_cast<CInputComboTable*>(f.Editor()));
  EXPECT_EQ(GetWindowTextString(::GetFocus()), "SC Mont");
  ::SetWindowText(::GetFocus(), "es");
  // The text es was set without choosing a row. Ending the edit looks it up by prefix, regardless
  // of case, and writes the full key; with the list closed, Up then moves the grid's focus and the
  // editor of row 1 opens.
  Input::PressKey(VK_UP);
  EXPECT_EQ(f.table->GetStringAt(2, 2), "ES Cimes") << "the choice is applied as the edit ends";
  EXPECT_EQ(f.grid.m_focus->m_row, 1) << "Up with the list closed: the cell above";
  ASSERT_EQ(f.owner.Count(GRIDTABLE_EDITOR_OPENED), 2);
  Input::PressKey(VK_TAB, Input::Shift);
  EXPECT_EQ(f.grid.m_focus->m_column, 1);
  PumpWaitingMessages();
  // Two editors have come and gone by now. Each must work on a table of its own, since this one is
  // owned by the test and has to outlive them.
  EXPECT_EQ(clubs->GetNbRows(), 3) << "the descriptor's table is not the editor's";
}

TEST_F(LightGrid, APictureOfALightGridWithAnOpenEditor) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  GridFixture f(14, GridTableCellEdit, CRect(10, 10, 520, 300));
  f.grid.m_rowNumbers = 1;
  // The row numbers were switched on by setting a field, so the layout is brought up to date by
  // hand.
  f.grid.UpdateScrollBars();
  f.grid.SetColumnInput("Nom", new CInputInfoEdit(ES_UPPERCASE, 30));
  // Marks the header without sorting: the rows keep their order and the click lands on DURAND3.
  f.grid.m_sortColumn = 1;
  f.Click(0, 3);
  Input::TypeText("LEFEVRE");
  DrawRecorder recorder;
  ASSERT_TRUE(SaveWindowPng(f.owner.m_hWnd, (folder + "/light_grid.png").c_str(), &recorder));
  // A size above 2000 bytes shows that the file holds more than a bare header.
  EXPECT_GT(std::filesystem::file_size(folder + "/light_grid.png"), 2000u);
  bool header = false, editor = false, number = false;
  for (const DrawCall& c : recorder.Calls()) {
    header = header || (c.op == "DrawText" && c.text == "Nom");
    // Searched as a part of the drawn text, while the header label and row number must match
    // exactly.
    editor = editor || (c.op == "DrawText" && c.text.Find("LEFEVRE") >= 0);
    // No cell can draw a lone 4, as the fourteen numbers run from 100 down to 87, so it must come
    // from the row numbers.
    number = number || (c.op == "DrawText" && c.text == "4");
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(editor);
  EXPECT_TRUE(number) << "the row numbers";
  Input::PressKey(VK_RETURN);
  PumpWaitingMessages();
}

}  // namespace
