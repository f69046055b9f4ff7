/*
 * Drives a grid with scripted mouse and keys and checks its cells, editors, notifications and
 * drawing. GridFixture puts a grid in a NotifyHost and fills it with texts that name their own
 * place, "C1" being column 2, row 1, so a moved cell is known by its text. The host records the
 * notifications and returns the answers a test has set, which lets a test refuse an edit or a
 * move. The mouse works in screen points; an open editor is reached through m_pEditWnd, and its
 * handle is kept where its end is checked.
 */
#include <filesystem>
#include <functional>
#include <map>

#include "platform/draw/Image.h"
#include "platform/window/FontDialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/grid/GridCellCombo.h"
#include "ui/grid/GridCtrl.h"
#include "ui/grid/GridDragWnd.h"

namespace {

using Grid = UiTest;

// The grid's parent: records the notifications and answers them as told.
class NotifyHost : public CWnd {
 public:
  NotifyHost() { CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr); }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
    codes.push_back(nm->hdr.code);
    // No cell is kept for a GVN_GETDISPINFO request. Until one comes, codes and cells have the
    // same length, and an index means the same notification in both.
    if (nm->hdr.code != GVN_GETDISPINFO) cells.push_back(CCellID(nm->iRow, nm->iColumn));
    // A code without an answer gets 0, which the grid takes as consent: edits are kept, moves go
    // ahead, header clicks sort.
    auto it = answers.find(nm->hdr.code);
    *result = it == answers.end() ? 0 : it->second;
    return TRUE;
  }
  // A dialog's key commands, which see the keys before the focused control.
  BOOL PreTranslateMessage(MSG* msg) override { return keyCommand && keyCommand(msg); }
  int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
  std::function<bool(MSG*)> keyCommand;
  std::vector<UINT> codes;
  std::vector<CCellID> cells;
  std::map<UINT, LRESULT> answers;
};

struct GridFixture {
  // Made before the grid and destroyed after it, because the grid is its child window.
  NotifyHost host;
  CGridCtrl grid;
  explicit GridFixture(int rows = 6, int cols = 5, int fixedRows = 1, int fixedCols = 1) {
    grid.Create(CRect(10, 10, 610, 390), &host, 100);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        CString t;
        t.Format("%c%d", 'A' + c, r);
        grid.SetItemText(r, c, t);
      }
  }
  // The screen point of a client point of the grid.
  POINT Screen(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(grid.m_hWnd, &p);
    return p;
  }
  // A negative offset means the centre in that direction; otherwise the offset counts from the
  // cell's left or top edge. CellPoint(6, 0, 5, 30) lies 5 pixels in and 30 down, even beyond the
  // cell's own height.
  POINT CellPoint(int row, int col, int dx = -1, int dy = -1) const {
    CRect r;
    grid.GetCellRect(row, col, &r);
    return Screen(dx < 0 ? r.CenterPoint().x : r.left + dx, dy < 0 ? r.CenterPoint().y : r.top + dy);
  }
  void Click(int row, int col, int dx = -1, int dy = -1) { Input::LeftClick(CellPoint(row, col, dx, dy)); }
};

TEST_F(Grid, MovingAndSwappingFollowTheTableOfCases) {
  struct Case {
    const char* what;
    // The moved column goes in front of `to` as counted before the move. Going right, its own
    // removal shifts the target by one: 2 to 5 lands at 4. Going left nothing shifts: 5 to 2 lands
    // at 2. A `to` equal to the column count is refused.
    int from, to;
    bool ok;
    int landsAt;  // where column/row `from` ends, -1 when nothing moves
  } columns[] = {
      {"2 to 5 of seven", 2, 5, true, 4},
      {"5 to 2", 5, 2, true, 2},
      {"onto itself", 3, 3, true, 3},
      {"a fixed column", 0, 3, false, -1},
      {"to the column count", 2, 8, false, -1},
  };
  for (const Case& c : columns) {
    GridFixture f(3, 8, 1, 1);  // one fixed column and seven that scroll
    // An unusual width marks the column, so the test sees that the width travels with the texts
    // and the header.
    f.grid.SetColumnWidth(c.from, 33);
    CString moved = f.grid.GetItemText(1, c.from);
    EXPECT_EQ(f.grid.MoveColumn(c.from, c.to), c.ok) << c.what;
    if (c.landsAt >= 0) {
      EXPECT_EQ(f.grid.GetItemText(1, c.landsAt), moved) << c.what;
      EXPECT_EQ(f.grid.GetItemText(0, c.landsAt), moved.Left(1) + "0") << c.what;
      EXPECT_EQ(f.grid.GetColumnWidth(c.landsAt), 33) << c.what;
    } else {
      EXPECT_EQ(f.grid.GetItemText(1, c.from), moved) << c.what;
    }
  }
  GridFixture f(6, 3, 1, 1);
  f.grid.SetRowHeight(2, 41);
  EXPECT_TRUE(f.grid.SwapRows(2, 2));
  EXPECT_EQ(f.grid.GetItemText(2, 1), "B2");
  EXPECT_FALSE(f.grid.SwapRows(0, 0)) << "a fixed row, even with itself";
  EXPECT_FALSE(f.grid.MoveRow(0, 3));
  EXPECT_TRUE(f.grid.MoveRow(2, 5));
  EXPECT_EQ(f.grid.GetItemText(4, 1), "B2");
  EXPECT_EQ(f.grid.GetRowHeight(4), 41);
  EXPECT_TRUE(f.grid.SwapColumns(1, 2));
  EXPECT_EQ(f.grid.GetItemText(1, 1), "C1");
  // In virtual mode the texts come from the parent, so there is nothing in the grid to move: each
  // of the four calls must refuse. The counts are set again after the switch.
  f.grid.SetVirtualMode(true);
  f.grid.SetRowCount(6);
  f.grid.SetColumnCount(3);
  EXPECT_FALSE(f.grid.SwapRows(2, 3));
  EXPECT_FALSE(f.grid.SwapColumns(1, 2));
  EXPECT_FALSE(f.grid.MoveRow(2, 3));
  EXPECT_FALSE(f.grid.MoveColumn(1, 2));
}

TEST_F(Grid, AnEditEndedWithDownOpensTheEditorOfTheNextRow) {
  GridFixture f;
  f.Click(1, 2);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(1, 2));
  Input::PressKey(VK_F2);
  ASSERT_TRUE(f.grid.IsEditing());
  // The handle is kept and not the pointer: the editor deletes itself once it has ended, and
  // IsWindow can still be asked about a handle.
  HWND first = f.grid.m_pEditWnd->m_hWnd;
  EXPECT_EQ(GetWindowTextString(first), "C1");
  Input::TypeText("Dupont");
  // One key has four effects: the text is written, the parent is told, the focus goes to row 2,
  // and a new editor opens there.
  Input::PressKey(VK_DOWN);
  EXPECT_EQ(f.grid.GetItemText(1, 2), "Dupont");
  EXPECT_EQ(f.host.Count(GVN_ENDLABELEDIT), 1);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
  ASSERT_TRUE(f.grid.IsEditing()) << "the next row's editor is open at once";
  EXPECT_NE(f.grid.m_pEditWnd->m_hWnd, first);
  EXPECT_EQ(GetWindowTextString(f.grid.m_pEditWnd->m_hWnd), "C2");
  EXPECT_EQ(GetFocus(), f.grid.m_pEditWnd->m_hWnd);
  // Return ends it and opens none; the text is unchanged: no notification.
  Input::PressKey(VK_RETURN);
  EXPECT_FALSE(f.grid.IsEditing());
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(f.host.Count(GVN_ENDLABELEDIT), 1);
  EXPECT_EQ(GetFocus(), f.grid.m_hWnd);
  PumpWaitingMessages();
  EXPECT_FALSE(IsWindow(first)) << "the editors delete themselves";
  // Unchanged text of a GVIS_EDITABLE cell is reported all the same.
  f.grid.SetItemState(2, 2, f.grid.GetItemState(2, 2) | GVIS_EDITABLE);
  Input::PressKey(VK_F2);
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.host.Count(GVN_ENDLABELEDIT), 2);
  // A typed character opens the editor on that character; Esc puts the text back.
  Input::TypeText("X");
  ASSERT_TRUE(f.grid.IsEditing());
  EXPECT_EQ(GetWindowTextString(f.grid.m_pEditWnd->m_hWnd), "X");
  Input::PressKey(VK_ESCAPE);
  EXPECT_EQ(f.grid.GetItemText(2, 2), "C2");
}

// The key that opens the editor decides where the typing goes: Backspace
// keeps the text and deletes its last character with the caret at the end,
// a letter replaces the text, Enter and F2 select the text whole.
TEST_F(Grid, TheFirstKeyDecidesHowTheEditStarts) {
  struct Case {
    const char* name;
    int key;  // a virtual key pressed, or 0 for the letter "Z" typed
    const char* opened;
    const char* afterTyping;
  } cases[] = {
      {"Backspace", VK_BACK, "C", "CX"},
      {"letter", 0, "Z", "ZX"},
      {"Enter", VK_RETURN, "C1", "X"},
      {"F2", VK_F2, "C1", "X"},
  };
  for (const Case& c : cases) {
    GridFixture f;
    f.Click(1, 2);
    if (c.key) Input::PressKey(c.key);
    else Input::TypeText("Z");
    ASSERT_TRUE(f.grid.IsEditing()) << c.name;
    EXPECT_EQ(GetWindowTextString(f.grid.m_pEditWnd->m_hWnd), c.opened) << c.name;
    // The X shows where the caret and the selection were. After Backspace it follows the kept "C"
    // and gives "CX"; after F2 the whole "C1" was selected, so "X" replaces it.
    Input::TypeText("X");
    Input::PressKey(VK_RETURN);
    EXPECT_EQ(f.grid.GetItemText(1, 2), c.afterTyping) << c.name;
  }
}

TEST_F(Grid, AParentThatRefusesAnEditGetsTheOldTextBack) {
  GridFixture f;
  // For the two edit notifications -1 refuses: at the end the old "B1" comes back, at the
  // beginning no editor opens.
  f.host.answers[GVN_ENDLABELEDIT] = -1;
  f.Click(1, 1);
  Input::TypeText("Z");
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.grid.GetItemText(1, 1), "B1");
  f.host.answers[GVN_BEGINLABELEDIT] = -1;
  Input::TypeText("Z");
  EXPECT_FALSE(f.grid.IsEditing());
}

TEST_F(Grid, OpeningAnEditorEndsTheTrackedOneFirst) {
  GridFixture f;
  f.Click(1, 1);
  Input::PressKey(VK_F2);
  Input::TypeText("Neuf");
  CWnd* older = f.grid.m_pEditWnd;
  ASSERT_TRUE(older);
  // Called directly, without the click or key that would have ended the first edit. The grid must
  // write "Neuf" before m_pEditWnd points to the new editor, or the text would be lost.
  f.grid.OnEditCell(3, 3, CPoint(-1, -1), VK_LBUTTON);
  EXPECT_EQ(f.grid.GetItemText(1, 1), "Neuf");
  ASSERT_TRUE(f.grid.IsEditing());
  EXPECT_NE(f.grid.m_pEditWnd, older);
  f.grid.EndEditing();
  EXPECT_FALSE(f.grid.IsEditing());
}

TEST_F(Grid, ASpinCellStepsWithinItsRangeAndRefusesWhatIsOutside) {
  struct Case {
    // A text that is no number counts as 0, so "abc" steps up to "1" and becomes "0" downwards.
    // The range is 0 to 100, and a step past either end leaves the end value.
    const char* text;
    bool up;
    const char* expected;
  } cases[] = {
      {"abc", false, "0"}, {"abc", true, "1"}, {"0", false, "0"}, {"100", true, "100"}, {"41", true, "42"}, {"41", false, "40"},
  };
  for (const Case& c : cases) {
    GridFixture f;
    f.grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCellNumericSpin));
    f.grid.SetItemText(2, 2, c.text);
    CRect r;
    f.grid.GetCellRect(2, 2, &r);
    // Inside the arrows at the cell's right edge: 3 pixels from the top hits the upper one, 4 from
    // the bottom the lower one.
    const int x = r.Width() - 4, y = c.up ? 3 : r.Height() - 4;
    f.Click(2, 2, x, y);
    EXPECT_EQ(f.grid.GetItemText(2, 2), c.expected) << c.text << (c.up ? " up" : " down");
    // Once focused, a click on the arrows still steps and opens no editor.
    f.grid.SetItemText(2, 2, c.text);
    f.Click(2, 2, x, y);
    EXPECT_EQ(f.grid.GetItemText(2, 2), c.expected) << c.text << " on the focus cell";
    EXPECT_FALSE(f.grid.IsEditing());
  }
  GridFixture f;
  f.grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCellNumericSpin));
  f.grid.SetItemText(2, 2, "7");
  f.Click(2, 2, 5, 5);
  Input::PressKey(VK_F2);
  ASSERT_TRUE(f.grid.IsEditing());
  EXPECT_TRUE(f.grid.m_pEditWnd->GetStyle() & ES_NUMBER);
  Input::TypeText("150");
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.grid.GetItemText(2, 2), "7") << "150 is outside 0..100";
  // The range is checked before the parent is asked, so a refused value sends no notification.
  EXPECT_EQ(f.host.Count(GVN_ENDLABELEDIT), 0);
}

TEST_F(Grid, TheEditButtonTellsTheParentWhenPressedAndOpensNoEditor) {
  GridFixture f;
  f.grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCellEditButton));
  f.grid.SetItemText(2, 2, "Club");
  CRect r;
  f.grid.GetCellRect(2, 2, &r);
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  for (const char* when : {"first click", "on the focus cell"}) {
    // Counted from here, because the second round adds to the same record.
    const int before = f.host.Count(NM_RETURN);
    Input::LeftDown(f.CellPoint(2, 2, r.Width() - 4, r.Height() / 2));
    EXPECT_EQ(f.host.Count(NM_RETURN), before + 1) << when << ": told at the press";
    Input::LeftUp(f.CellPoint(2, 2, r.Width() - 4, r.Height() / 2));
    // The reverse iterator's base stands one past the element it names, so one is taken off: with
    // NM_RETURN last at index 4, base gives 5. The index then serves for cells, which holds
    // because no display request was recorded.
    const size_t at = std::find(f.host.codes.rbegin(), f.host.codes.rend(), NM_RETURN).base() - f.host.codes.begin() - 1;
    EXPECT_EQ(f.host.cells[at], CCellID(2, 2)) << when;
    EXPECT_FALSE(f.grid.IsEditing()) << when;
  }
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 2));
  // Beside the button the cell edits any text, in an editor that leaves the button free.
  f.Click(2, 2, 5, 5);
  ASSERT_TRUE(f.grid.IsEditing());
  CRect editor;
  f.grid.m_pEditWnd->GetWindowRect(&editor);
  // The button is as wide as a vertical scroll bar. An editor over the whole cell would cover it
  // and take its clicks.
  EXPECT_EQ(editor.Width(), r.Width() - b);
  EXPECT_FALSE(f.grid.m_pEditWnd->GetStyle() & ES_NUMBER);
  Input::TypeText("CS 1");
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.grid.GetItemText(2, 2), "CS 1");
  DrawRecorder recorder;
  CImageDC image(640, 400);
  RenderWindow(f.grid.m_hWnd, image, &recorder);
  const auto dots = recorder.Find("DrawText");
  EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const DrawCall* c) { return c->text == "..."; }));
}

TEST_F(Grid, ASpaceOnAReadOnlyCheckCellTogglesItWithTwoNotifications) {
  GridFixture f;
  f.grid.SetEditable(false);
  f.grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck));
  auto* check = dynamic_cast<CGridCellCheck*>(f.grid.GetCell(2, 1));
  ASSERT_TRUE(check);
  f.grid.SetFocusCell(2, 1);
  f.grid.SetFocus();
  // Moving the focus may have sent notifications of its own; emptied here, the record holds the
  // space bar's two and their order can be compared.
  f.host.codes.clear();
  f.host.cells.clear();
  Input::TypeText(" ");
  EXPECT_TRUE(check->GetCheck());
  EXPECT_FALSE(f.grid.IsEditing());
  ASSERT_EQ(f.host.codes, (std::vector<UINT>{GVN_CHECKCHANGED, GVN_TOGGLEKEY}));
  EXPECT_EQ(f.host.cells[0], CCellID(2, 1));
  EXPECT_EQ(f.host.cells[1], CCellID(2, 1));
  // A click in the box toggles it back; one beside it does not.
  CRect cell;
  f.grid.GetCellRect(2, 1, &cell);
  CRect text = cell;
  // GetCheckRect takes no cell, so the box is asked for after GetTextRect has been given this
  // cell's rectangle.
  check->GetTextRect(&text);
  CRect box = check->GetCheckRect();
  f.Click(2, 1, box.CenterPoint().x - cell.left, box.CenterPoint().y - cell.top);
  EXPECT_FALSE(check->GetCheck());
  f.Click(2, 1, cell.Width() - 3, 5);
  EXPECT_FALSE(check->GetCheck());
  // Too narrow for a box: no box.
  f.grid.SetColumnWidth(1, GetSystemMetrics(SM_CXHSCROLL));
  f.grid.GetCellRect(2, 1, &cell);
  text = cell;
  check->GetTextRect(&text);
  EXPECT_EQ(check->GetCheckRect().Width(), 0);
}

// Dragging the divider of a header merged over three columns sizes the block
// as a whole; only the pressed column changes.
TEST_F(Grid, AMergedThreeColumnHeaderSizesAsAWhole) {
  struct Case {
    // The drag gives the block's new width and the last column takes the difference: 210 - 60 - 60
    // = 90, and 150 gives 30. At 100 nothing would be left, 100 - 120 = -20, so the column keeps
    // its 60.
    int total;     // the width asked for the whole block
    int expected;  // of the pressed (last) column; the others keep 60
  } cases[] = {{210, 90}, {150, 30}, {100, 60}};
  for (const Case& c : cases) {
    GridFixture f(4, 6, 1, 1);
    for (int col = 0; col < 6; ++col) f.grid.SetColumnWidth(col, 60);
    f.grid.MergeCells(CCellRange(0, 1, 0, 3));
    CRect first, last;
    f.grid.GetCellRect(0, 1, &first);
    f.grid.GetCellRect(0, 3, &last);
    // One pixel inside the last merged column's right edge, near enough to count as the divider.
    // The move comes first, since hovering already sets the mode and the cursor.
    POINT from = f.Screen(last.right - 1, last.CenterPoint().y);
    Input::MouseMove(from);
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_OVER_COL_DIVIDE);
    EXPECT_EQ(GetCursorName(GetCursor()), "IDC_SPLITH");
    Input::LeftDown(from);
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_SIZING_COL);
    POINT to = f.Screen(first.left + c.total, last.CenterPoint().y);
    Input::MouseMove(to);
    Input::LeftUp(to);
    EXPECT_EQ(f.grid.GetColumnWidth(1), 60) << c.total;
    EXPECT_EQ(f.grid.GetColumnWidth(2), 60) << c.total;
    EXPECT_EQ(f.grid.GetColumnWidth(3), c.expected) << c.total;
    EXPECT_EQ(f.grid.GetColumnWidth(4), 60) << c.total;
    EXPECT_EQ(f.host.Count(NM_CLICK), 0) << "a resize is not a click";
  }
}

TEST_F(Grid, ATitleTipShowsOnlyForATextTooLongForItsCell) {
  GridFixture f;
  f.grid.SetFocus();
  CGridCellBase* cell = f.grid.GetCell(2, 2);
  const int margin = static_cast<int>(cell->GetMargin());
  CFont font;
  font.CreateFontIndirect(cell->GetFont());
  CImageDC dc(1, 1);
  dc.SelectObject(&font);
  const CString text = "Vallée"_w;
  // The tip shows the text with a space on each side, so that is what is measured. A column of
  // this width plus both margins holds it exactly; one more letter does not fit and brings the
  // tip.
  const int fits = dc.GetTextExtent(CString(" ") + text + " ").cx;
  struct Case {
    CString text;
    bool shows;
  } cases[] = {{text, false}, {text + "s", true}};
  for (const Case& c : cases) {
    f.grid.GetTitleTip().Hide();
    f.grid.SetColumnWidth(2, fits + 2 * margin);
    f.grid.SetItemText(2, 2, c.text);
    Input::MouseMove(f.CellPoint(2, 2));
    CGridTitleTip& tip = f.grid.GetTitleTip();
    // The tip's window need not exist before it has something to show, so the handle is tested
    // first.
    const bool shown = tip.m_hWnd && tip.IsWindowVisible();
    EXPECT_EQ(shown, c.shows) << c.text;
    if (shown) {
      CRect r;
      tip.GetWindowRect(&r);
      EXPECT_EQ(r.Width(), dc.GetTextExtent(CString(" ") + c.text + " ").cx);
      EXPECT_EQ(tip.GetShownText(), CString(" ") + c.text + " ");
      // The mouse leaving the cell hides it.
      Input::MouseMove(f.CellPoint(4, 1));
      EXPECT_FALSE(tip.IsWindowVisible());
    }
    // Leaves the cell, so that the next round's move enters it afresh.
    Input::MouseMove(f.CellPoint(4, 4));
  }
}

TEST_F(Grid, ClipboardKeysCopyCutAndPaste) {
  GridFixture f;
  Input::LeftDown(f.CellPoint(1, 1));
  Input::MouseMove(f.CellPoint(2, 2));
  Input::LeftUp(f.CellPoint(2, 2));
  EXPECT_EQ(f.grid.GetSelectedCount(), 4);
  Input::PressKey('C', Input::Ctrl);
  // Cells of a row are parted by tabs and each row ends with CR LF, the last one too.
  EXPECT_EQ(GetClipboardText(), "B1\tC1\r\nB2\tC2\r\n");
  // A grid whose owner chose no paste mode takes no paste.
  f.grid.SetSelectedRange(3, 3, 3, 3);
  Input::PressKey('V', Input::Ctrl);
  EXPECT_EQ(f.grid.GetItemText(3, 3), "D3");
  // Ctrl+Insert pastes (it does not copy), as Shift+Insert does, at the
  // top left of the selection.
  f.grid.m_nPasteMode = 2;
  Input::PressKey(VK_INSERT, Input::Ctrl);
  EXPECT_EQ(f.grid.GetItemText(3, 3), "B1");
  EXPECT_EQ(f.grid.GetItemText(4, 4), "C2");
  // The pasted cells are selected, down to the last pasted line.
  EXPECT_EQ(f.grid.GetSelectedCount(), 4);
  EXPECT_TRUE(f.grid.IsCellSelected(4, 3));
  EXPECT_TRUE(f.grid.IsCellSelected(4, 4));
  // The clipboard must be opened and emptied before text is set, and closed again, or the grid's
  // own attempt to open it could fail.
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardText("Été"_w);
  CloseClipboard();
  // Without a selection, at the focus cell.
  f.grid.ResetSelectedRange();
  f.grid.SetFocusCell(5, 1);
  Input::PressKey(VK_INSERT, Input::Shift);
  EXPECT_EQ(f.grid.GetItemText(5, 1), "Été"_w);
  EXPECT_EQ(GetClipboardUtf8(), "Été");
  f.grid.SetSelectedRange(1, 1, 1, 2);
  Input::PressKey('X', Input::Ctrl);
  EXPECT_EQ(GetClipboardText(), "B1\tC1\r\n");
  EXPECT_EQ(f.grid.GetItemText(1, 1), "");
  Input::PressKey('A', Input::Ctrl);
  // Five scrolling rows by four scrolling columns: Ctrl+A leaves the fixed row and the fixed
  // column out.
  EXPECT_EQ(f.grid.GetSelectedCount(), 5 * 4);
}

// Pasting into the cells: a cell whose editor is open takes the text in its
// editor, where the caret is; a grid that cannot be edited takes nothing.
TEST_F(Grid, APasteIntoTheCellBeingTypedGoesToItsEditor) {
  GridFixture f;
  f.grid.m_nPasteMode = 2;
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardText("Laye");
  CloseClipboard();
  f.Click(2, 2);
  Input::PressKey(VK_F2);
  ASSERT_TRUE(f.grid.IsEditing());
  // F2 selected all of "C2"; End drops that selection and puts the caret behind it. Without it the
  // paste would replace the text and leave "Laye".
  Input::PressKey(VK_END);
  f.grid.OnEditPaste();
  ASSERT_TRUE(f.grid.IsEditing());
  EXPECT_EQ(GetWindowTextString(f.grid.m_pEditWnd->m_hWnd), "C2Laye");
  EXPECT_EQ(f.grid.GetItemText(3, 2), "C3") << "nothing pasted below";
  Input::PressKey(VK_ESCAPE);
  f.grid.SetEditable(false);
  f.grid.SetSelectedRange(1, 1, 1, 1);
  f.grid.OnEditPaste();
  EXPECT_EQ(f.grid.GetItemText(1, 1), "B1");
}

TEST_F(Grid, HeaderClicksAreReportedAtReleaseAndMayBeVetoed) {
  GridFixture f;
  f.grid.SetHeaderSort(true);
  f.grid.SetItemText(1, 2, "Z");
  f.grid.SetItemText(3, 2, "A");
  f.host.answers[NM_CLICK] = 1;
  f.Click(0, 2);
  EXPECT_EQ(f.host.Count(NM_CLICK), 1);
  EXPECT_EQ(f.grid.GetItemText(1, 2), "Z") << "the parent consumed the click";
  f.host.answers[NM_CLICK] = 0;
  f.Click(0, 2);
  // Column 2 held Z, C2, A, C4, C5; sorted upwards it is A, C2, C4, C5, Z, with the header left in
  // place.
  EXPECT_EQ(f.grid.GetItemText(1, 2), "A");
  EXPECT_EQ(f.grid.GetItemText(5, 2), "Z");
  f.Click(0, 2);
  EXPECT_EQ(f.grid.GetItemText(1, 2), "Z") << "a second click sorts the other way";
}

TEST_F(Grid, DraggingAHeaderMovesItsColumnUnlessTheParentRefuses) {
  for (LRESULT answer : {0, 1}) {
    GridFixture f(4, 6, 1, 1);
    for (int col = 0; col < 6; ++col) f.grid.SetColumnWidth(col, 60);
    f.host.answers[GVN_MOVECOLUMN] = answer;
    CRect target;
    f.grid.GetCellRect(0, 4, &target);
    Input::LeftDown(f.CellPoint(0, 1));
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_PREPARE_COL_MOVE);
    POINT from = f.CellPoint(0, 1);
    // Three moves of 60 pixels carry the mouse from the middle of column 1 to the middle of column
    // 4, each column being 60 wide. Moving is what turns the prepared drag into a real one.
    for (int step = 1; step <= 3; ++step) Input::MouseMove(POINT{from.x + step * 60, from.y});
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_MOVING_COL);
    // The drag window shows the header where the mouse took it; the marker
    // is as high as the header plus 20 and stands 10 above it, at column 4.
    ASSERT_NE(f.grid.m_pDragWnd, nullptr);
    ASSERT_NE(f.grid.m_pDropWnd, nullptr);
    CRect header, drag, marker;
    f.grid.GetCellRect(0, 1, &header);
    f.grid.m_pDragWnd->GetWindowRect(&drag);
    f.grid.m_pDropWnd->GetWindowRect(&marker);
    EXPECT_TRUE(f.grid.m_pDragWnd->IsWindowVisible());
    EXPECT_EQ(drag.left, f.Screen(header.left + 180, 0).x);
    EXPECT_EQ(drag.Width(), header.Width());
    EXPECT_EQ(marker.Height(), std::max(16, header.Height()) + 20);
    EXPECT_EQ(marker.top, f.Screen(0, header.top).y - 10);
    EXPECT_EQ(marker.left, f.Screen(target.left, 0).x - 6);
    Input::LeftUp(POINT{from.x + 180, from.y});
    EXPECT_EQ(f.grid.m_pDragWnd, nullptr);
    EXPECT_EQ(f.grid.m_pDropWnd, nullptr);
    EXPECT_EQ(f.host.Count(NM_CLICK), 0) << "a move is not a click";
    ASSERT_EQ(f.host.Count(GVN_MOVECOLUMN), 1);
    // The notification uses the cell's row for the source and its column for the target, so (1, 4)
    // means column 1 to before column 4.
    EXPECT_EQ(f.host.cells.back(), CCellID(1, 4)) << "the marker stood before column 4";
    // Column 1 taken out shifts the target back by one, so the header lands at 3; refused, column
    // 3 keeps "D0".
    EXPECT_EQ(f.grid.GetItemText(0, 3), answer == 0 ? "B0" : "D0");
  }
  // Pressed and released without a move: an ordinary click, nothing moves.
  GridFixture f(4, 6, 1, 1);
  f.Click(0, 2);
  EXPECT_EQ(f.host.Count(GVN_MOVECOLUMN), 0);
  EXPECT_EQ(f.host.Count(NM_CLICK), 1);
  EXPECT_EQ(f.grid.GetSelectedCount(), 3) << "the column is selected";
}

// A row dragged by its fixed cell lands in front of the row under the
// release; the parent may refuse; below the last row there is no target.
TEST_F(Grid, DraggingARowByItsFixedCellMovesItUnlessTheParentRefuses) {
  struct Case {
    const char* what;
    int dropRow;  // -1: below the last row
    LRESULT answer;
    int target;   // the target the parent hears
    int landsAt;  // where "B2" ends
  } cases[] = {
      {"onto row 5", 5, 0, 5, 4},
      {"refused", 5, 1, 5, 2},
      {"upwards onto row 1", 1, 0, 1, 1},
      {"below the last row", -1, 0, -1, 2},
  };
  for (const Case& c : cases) {
    GridFixture f(7, 3, 1, 1);
    // A known, small height for the last row: the point 30 pixels below its top, used for "below
    // the last row", is then surely beneath it.
    f.grid.SetRowHeight(6, 20);
    f.host.answers[GVN_MOVEROW] = c.answer;
    CRect cell;
    f.grid.GetCellRect(2, 0, &cell);
    Input::LeftDown(f.CellPoint(2, 0));
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_PREPARE_ROW_MOVE) << c.what;
    EXPECT_TRUE(f.grid.GetItemState(2, 0) & GVIS_DROPHILITED) << c.what;
    POINT to = c.dropRow >= 0 ? f.CellPoint(c.dropRow, 0) : f.CellPoint(6, 0, 5, 30);
    POINT from = f.CellPoint(2, 0);
    // The way is walked in four equal parts, because a drag is made of several moves; the fourth
    // ends exactly on the target.
    for (int step = 1; step <= 4; ++step)
      Input::MouseMove(POINT{from.x, from.y + (to.y - from.y) * step / 4});
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_MOVING_ROW) << c.what;
    ASSERT_NE(f.grid.m_pDragWnd, nullptr) << c.what;
    CRect drag;
    f.grid.m_pDragWnd->GetWindowRect(&drag);
    EXPECT_EQ(drag.Size(), cell.Size()) << c.what;
    EXPECT_EQ(drag.CenterPoint().y, to.y) << c.what << ": centred on the mouse";
    if (c.dropRow >= 0) {
      ASSERT_NE(f.grid.m_pDropWnd, nullptr) << c.what;
      EXPECT_FALSE(f.grid.m_pDropWnd->IsVertical());
      CRect marker;
      f.grid.m_pDropWnd->GetWindowRect(&marker);
      EXPECT_EQ(marker.Width(), std::max(16, cell.Width()) + 20) << c.what;
      EXPECT_EQ(marker.left, f.Screen(cell.left, 0).x - 10) << c.what;
      // Only the two arrows belong to the marker: the right-pointing one at
      // the left and the left-pointing one at the right.
      CRgn shape;
      // The region is in window coordinates. The marker's window is a wide strip, but its middle
      // must be outside the shape, so that what lies under it stays visible.
      ASSERT_TRUE(GetWindowRgn(f.grid.m_pDropWnd->m_hWnd, &shape));
      EXPECT_TRUE(shape.PtInRegion(2, 6));
      EXPECT_TRUE(shape.PtInRegion(marker.Width() - 2, 6));
      EXPECT_FALSE(shape.PtInRegion(marker.Width() / 2, 6));
    } else {
      EXPECT_EQ(f.grid.m_pDropWnd, nullptr) << c.what << ": no marker outside the rows";
    }
    Input::LeftUp(to);
    ASSERT_EQ(f.host.Count(GVN_MOVEROW), 1) << c.what;
    EXPECT_EQ(f.host.cells.back(), CCellID(2, c.target)) << c.what;
    EXPECT_EQ(f.grid.GetItemText(c.landsAt, 1), "B2") << c.what;
    EXPECT_EQ(f.host.Count(NM_CLICK), 0) << c.what << ": a move is not a click";
    EXPECT_EQ(f.grid.m_pDragWnd, nullptr) << c.what;
    EXPECT_EQ(f.grid.m_pDropWnd, nullptr) << c.what;
    EXPECT_FALSE(f.grid.GetItemState(2, 0) & GVIS_DROPHILITED) << c.what;
  }
}

// The marker is drawn in its colour inside its two arrows only.
TEST_F(Grid, TheDropMarkerIsShapedAsTwoArrows) {
  auto* marker = new CGridDropCtrl(RGB(255, 0, 0));
  // Asked for 40 by 18, it becomes 40 by 38. The extra 20 is split in use, 10 at either end, so
  // that the arrows stick out beyond the header.
  ASSERT_TRUE(marker->Create(40, 18, true));
  CRect w;
  marker->GetWindowRect(&w);
  EXPECT_EQ(w.Size(), CSize(40, 38));
  // Painted green first, so a pixel that the marker leaves alone can be told from one it paints
  // red.
  CImageDC image(w.Width(), w.Height(), RGB(0, 255, 0));
  RenderWindow(marker->m_hWnd, image);
  EXPECT_EQ(image.GetBitmap().GetPixel(6, 2), RGB(255, 0, 0)) << "the downward arrow at the top";
  EXPECT_EQ(image.GetBitmap().GetPixel(6, w.Height() - 2), RGB(255, 0, 0)) << "the upward arrow at the bottom";
  EXPECT_EQ(image.GetBitmap().GetPixel(6, w.Height() / 2), RGB(0, 255, 0)) << "nothing between them";
  EXPECT_EQ(image.GetBitmap().GetPixel(30, 2), RGB(0, 255, 0));
  marker->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(WindowFromPoint(POINT{w.left + 6, w.top + 2}), marker->m_hWnd);
  EXPECT_NE(WindowFromPoint(POINT{w.left + 6, w.top + w.Height() / 2}), marker->m_hWnd) << "the mouse goes through";
  marker->DestroyWindow();  // deletes itself
}

TEST_F(Grid, AFontChosenInTheDialogGoesToTheDefaultCellsAndResizesTheGrid) {
  GridFixture f;
  // Fits the rows and columns to the present font first, so the larger sizes at the end come from
  // the new font alone.
  f.grid.AutoSize();
  const int height = f.grid.GetRowHeight(2), width = f.grid.GetColumnWidth(2);
  {
    TestUser user;
    CString proposed;
    // The script for the dialog is set before ChooseFont, which does not return until the dialog
    // has closed.
    user.ExpectDialog("Police", [&](HWND dialog) {
      DialogDriver d(dialog);
      proposed = d.Text(IDC_FONT_FACE);
      d.Click(IDCANCEL);
    });
    EXPECT_FALSE(f.grid.ChooseFont());
    EXPECT_EQ(proposed, f.grid.GetDefaultCell(false, false)->GetFont()->lfFaceName) << "the default cell's font";
    EXPECT_EQ(f.grid.GetRowHeight(2), height);
  }
  TestUser user;
  user.ExpectDialog("Police", [](HWND dialog) {
    DialogDriver d(dialog);
    d.Select(IDC_FONT_FACE, "Times New Roman");
    d.TypeInto(IDC_FONT_SIZE, "20");
    d.Click(IDOK);
  });
  EXPECT_TRUE(f.grid.ChooseFont());
  for (CGridDefaultCell* d : {f.grid.GetDefaultCell(false, false), f.grid.GetDefaultCell(true, false),
                              f.grid.GetDefaultCell(false, true), f.grid.GetDefaultCell(true, true),
                              f.grid.GetSelectedDefaultCell()}) {
    EXPECT_STREQ(d->GetFont()->lfFaceName, "Times New Roman");
    // 20 points at 96 pixels an inch are 20 * 96 / 72 = 26.7, rounded to 27; the minus sign means
    // character height without the internal leading.
    EXPECT_EQ(d->GetFont()->lfHeight, -27);
  }
  EXPECT_GT(f.grid.GetRowHeight(2), height);
  EXPECT_GT(f.grid.GetColumnWidth(2), width);
}

// A change of the system colours reaches the default cells that still hold
// the old system colours; the colours set by hand, the second background
// colours and the selected cells' colours stay.
TEST_F(Grid, SystemColourChangesReachTheDefaultCellsThatFollowedThem) {
  GridFixture f;
  CGridDefaultCell* cell = f.grid.GetDefaultCell(false, false);
  CGridDefaultCell* fixedRow = f.grid.GetDefaultCell(true, false);
  CGridDefaultCell* selected = f.grid.GetSelectedDefaultCell();
  fixedRow->SetTextClr(RGB(0, 0, 200));
  const COLORREF selectedText = selected->GetTextClr(), selectedBack = selected->GetBackClr();
  const int indices[] = {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
  const COLORREF colours[] = {RGB(0, 128, 0), RGB(30, 30, 30), RGB(200, 0, 0), RGB(0, 0, 0)};
  // SetSysColors announces the change to the top-level windows. A default colour that still equals
  // the old system colour takes the new one; one that differs is left as it is.
  ASSERT_TRUE(SetSysColors(4, indices, colours));
  EXPECT_EQ(cell->GetTextClr(), RGB(0, 128, 0));
  EXPECT_EQ(cell->GetBackClr(), RGB(30, 30, 30));
  EXPECT_EQ(cell->GetBackClr2(), RGB(255, 255, 255)) << "the second background keeps its value";
  EXPECT_EQ(fixedRow->GetTextClr(), RGB(0, 0, 200)) << "set by hand";
  EXPECT_EQ(fixedRow->GetBackClr(), RGB(30, 30, 30)) << "white was the window colour";
  EXPECT_EQ(fixedRow->GetBackClr2(), RGB(200, 200, 216));
  EXPECT_EQ(f.grid.GetDefaultCell(false, true)->GetTextClr(), RGB(0, 128, 0)) << "black was the window text";
  EXPECT_EQ(selected->GetTextClr(), selectedText);
  EXPECT_EQ(selected->GetBackClr(), selectedBack);
  // A second change follows from the colours seen last.
  const COLORREF again[] = {RGB(1, 2, 3)};
  // The count of 1 takes only the first index, COLOR_WINDOWTEXT. The cell follows because its
  // green is now the remembered window text; comparing with black again would miss it.
  ASSERT_TRUE(SetSysColors(1, indices, again));
  EXPECT_EQ(cell->GetTextClr(), RGB(1, 2, 3));
  EXPECT_EQ(fixedRow->GetTextClr(), RGB(0, 0, 200));
}

// The selected texts B1 and B2 dragged and dropped: a move clears the
// dragged cells the drop did not write, Ctrl makes a copy, and a grid that
// takes no drops leaves everything as it was.
TEST_F(Grid, CellTextDragsWithinAGridAndToAnother) {
  struct Case {
    const char* what;
    bool toOther;
    int row, col;  // the cell under the drop
    unsigned keys;
    bool otherTakesDrops;
    // The "one row down" case overlaps itself: B1 is dropped on B2's cell and B2 below it, so the
    // cell at row 1 is the one that was not written and is emptied.
    const char* source[2];  // B1 and B2 afterwards
    const char* target[2];  // the drop cell and the one below afterwards
  } cases[] = {
      {"move within", false, 3, 3, 0, true, {"", ""}, {"B1", "B2"}},
      {"copy within", false, 3, 3, MK_CONTROL, true, {"B1", "B2"}, {"B1", "B2"}},
      {"move one row down", false, 2, 1, 0, true, {"", "B1"}, {"B1", "B2"}},
      {"move to another grid", true, 2, 2, 0, true, {"", ""}, {"B1", "B2"}},
      {"to a grid that takes no drops", true, 2, 2, 0, false, {"B1", "B2"}, {"C2", "C3"}},
  };
  for (const Case& c : cases) {
    GridFixture f, other;
    // Moved right by the first host's width, so the two grids do not cover each other and the drop
    // point belongs to one of them.
    other.host.SetWindowPos(nullptr, 640, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    f.grid.EnableDragAndDrop(true);
    other.grid.EnableDragAndDrop(c.otherTakesDrops);
    GridFixture& to = c.toOther ? other : f;
    f.grid.SetSelectedRange(1, 1, 2, 1);
    TestUser user;
    const POINT drop = to.CellPoint(c.row, c.col);
    // Told in advance where and with which keys the drop will be, because the drag starts with the
    // move that follows.
    user.ExpectDrop(drop.x, drop.y, c.keys);
    const POINT from = f.CellPoint(1, 1);
    Input::LeftDown(from);
    Input::MouseMove(POINT{from.x + 3, from.y + 1});
    Input::LeftUp(drop);  // where the text was let go
    EXPECT_EQ(f.host.Count(GVN_BEGINDRAG), 1) << c.what;
    EXPECT_EQ(f.host.Count(NM_CLICK), 0) << c.what << ": a drag is not a click";
    EXPECT_EQ(f.grid.GetItemText(1, 1), c.source[0]) << c.what;
    EXPECT_EQ(f.grid.GetItemText(2, 1), c.source[1]) << c.what;
    EXPECT_EQ(to.grid.GetItemText(c.row, c.col), c.target[0]) << c.what;
    EXPECT_EQ(to.grid.GetItemText(c.row + 1, c.col), c.target[1]) << c.what;
    EXPECT_FALSE(to.grid.GetItemState(c.row, c.col) & GVIS_DROPHILITED) << c.what;
    EXPECT_EQ(f.grid.GetMouseMode(), MOUSE_NOTHING) << c.what;
  }
}

// Moved one row up, the text lands over the cell it left: that cell, the
// last line of the paste, keeps what was dropped; only the one left behind
// is emptied.
TEST_F(Grid, CellTextMovedOneRowUpKeepsItsLastPastedLine) {
  GridFixture f;
  f.grid.EnableDragAndDrop(true);
  f.grid.SetSelectedRange(2, 1, 3, 1);
  TestUser user;
  const POINT drop = f.CellPoint(1, 1);
  user.ExpectDrop(drop.x, drop.y, 0);
  const POINT from = f.CellPoint(2, 1);
  Input::LeftDown(from);
  Input::MouseMove(POINT{from.x + 3, from.y + 1});
  Input::LeftUp(drop);
  // B2 and B3 land one row higher. Row 2 was both a source and a target and keeps "B3"; row 3 was
  // a source alone and is emptied.
  EXPECT_EQ(f.grid.GetItemText(1, 1), "B2");
  EXPECT_EQ(f.grid.GetItemText(2, 1), "B3");
  EXPECT_EQ(f.grid.GetItemText(3, 1), "");
}

// At the right edge the grid scrolls one column per move and pulls the
// cursor back one drag-window width; with column moving off a drag is only
// a press and a release.
TEST_F(Grid, DraggingAHeaderToTheRightEdgeScrollsAndPullsTheCursorBack) {
  GridFixture f(4, 20, 1, 1);
  // Twenty columns of 80 make 1600 pixels in a grid 600 wide, so there is something to scroll to.
  for (int col = 0; col < 20; ++col) f.grid.SetColumnWidth(col, 80);
  CRect client;
  f.grid.GetClientRect(&client);
  const POINT from = f.CellPoint(0, 2);
  Input::LeftDown(from);
  POINT edge = f.Screen(client.right - 30, client.top + 5);
  // A short move first starts the drag, so that the next one, straight to the edge, is handled as
  // part of it and scrolls.
  Input::MouseMove(POINT{from.x + 10, from.y});
  Input::MouseMove(POINT{edge.x, from.y});
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell().col, 2) << "one column scrolled";
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, f.Screen(client.right - 1 - 80, 0).x) << "pulled back by the drag window's width";
  Input::LeftUp(cursor);
  EXPECT_EQ(f.grid.m_pDragWnd, nullptr);

  GridFixture g(4, 6, 1, 1);
  g.grid.m_bAllowColumnMove = false;
  const POINT head = g.CellPoint(0, 2);
  Input::LeftDown(head);
  for (int step = 1; step <= 3; ++step) Input::MouseMove(POINT{head.x + step * 30, head.y});
  EXPECT_EQ(g.grid.m_pDragWnd, nullptr);
  Input::LeftUp(POINT{head.x + 90, head.y});
  EXPECT_EQ(g.host.Count(GVN_MOVECOLUMN), 0);
  EXPECT_EQ(g.host.Count(NM_CLICK), 1) << "the release is an ordinary click";
  EXPECT_EQ(g.grid.GetItemText(0, 2), "C0");
}

TEST_F(Grid, KeyboardMovesTheFocusAndKeepsItVisible) {
  GridFixture f(200, 40, 1, 1);
  f.Click(1, 1);
  Input::PressKey(VK_END, Input::Ctrl);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(199, 39));
  EXPECT_TRUE(f.grid.IsCellVisible(199, 39));
  Input::PressKey(VK_HOME, Input::Ctrl);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(1, 1));
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell(), CCellID(1, 1));
  Input::PressKey(VK_NEXT);
  EXPECT_GT(f.grid.GetFocusCell().row, 10);
  EXPECT_TRUE(f.grid.IsCellVisible(f.grid.GetFocusCell().row, 1));
  // Shift extends from the focus cell, so the cell left and the cell reached are both selected.
  Input::PressKey(VK_RIGHT, Input::Shift);
  EXPECT_EQ(f.grid.GetSelectedCount(), 2);
}

TEST_F(Grid, AVirtualGridAsksItsParentForTheText) {
  NotifyHost host;
  CGridCtrl grid;
  grid.Create(CRect(0, 0, 300, 200), &host, 100);
  grid.SetVirtualMode(true);
  grid.SetRowCount(1000);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  DrawRecorder recorder;
  // Anything asked while the grid was being set up is dropped, so the count below belongs to one
  // painting.
  host.codes.clear();
  {
    ScopedPaintRecorder scope(&recorder);
    // Invalidate marks the whole grid and UpdateWindow paints it at once, while the recorder is
    // still in scope.
    grid.Invalidate();
    grid.UpdateWindow();
  }
  // The grid has 1000 * 3 = 3000 cells but is 200 pixels high, so a count under 100 proves that
  // the unseen rows were left alone.
  const int asked = host.Count(GVN_GETDISPINFO);
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 100) << "only the visible cells are asked for";
}

TEST_F(Grid, APictureOfAGridWithAHeaderAnEditedCellAndASelection) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  GridFixture f(12, 6, 2, 1);
  const char* names[] = {"Dupont", "Martin", "Bernard", "Durand", "Lefèvre", "Moreau", "Girard", "André", "Mercier", "Blanc"};
  f.grid.SetItemText(0, 1, "Concurrent");
  f.grid.MergeCells(CCellRange(0, 1, 0, 3));
  f.grid.SetItemFormat(0, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  f.grid.SetItemText(0, 4, "Résultat"_w);
  f.grid.MergeCells(CCellRange(0, 4, 0, 5));
  const char* heads[] = {"", "Nom", "Club", "Catégorie", "Présent", "Rang"};
  for (int c = 0; c < 6; ++c) f.grid.SetItemText(1, c, CString(cp1252::FromUtf8(heads[c]).c_str()));
  // Rows 0 and 1 are fixed headers, so the data start at 2: row 2 is numbered "1" and takes
  // names[0].
  for (int r = 2; r < 12; ++r) {
    CString n;
    n.Format("%d", r - 1);
    f.grid.SetItemText(r, 0, n);
    f.grid.SetItemText(r, 1, CString(cp1252::FromUtf8(names[r - 2]).c_str()));
    f.grid.SetItemText(r, 2, "CS Vallée"_w);
    f.grid.SetItemText(r, 3, r % 2 ? "U14" : "U16");
    f.grid.SetCellType(r, 4, RUNTIME_CLASS(CGridCellCheck));
    dynamic_cast<CGridCellCheck*>(f.grid.GetCell(r, 4))->SetCheck(r % 3 != 0);
    f.grid.SetCellType(r, 5, RUNTIME_CLASS(CGridCellNumericSpin));
    f.grid.SetItemText(r, 5, n);
  }
  f.grid.SetColumnWidth(0, 30);
  f.grid.SetColumnWidth(1, 110);
  f.grid.SetItemBkColour(3, 3, RGB(255, 230, 200), RGB(255, 190, 120));
  f.Click(4, 1);
  Input::PressKey(VK_F2);
  Input::TypeText("Rossi");
  Input::PressKey(VK_RETURN);
  f.Click(5, 2);
  Input::PressKey(VK_F2);
  // This edit is left open without a Return, so the picture has a live editor beside the finished
  // one.
  Input::TypeText("SC Mont");
  f.grid.SetSelectedRange(7, 1, 9, 3);
  DrawRecorder recorder;
  ASSERT_TRUE(SaveWindowPng(f.host.m_hWnd, (folder + "/grid.png").c_str(), &recorder));
  EXPECT_GT(std::filesystem::file_size(folder + "/grid.png"), 2000u);
  bool header = false, edited = false, editor = false;
  for (const DrawCall& c : recorder.Calls()) {
    header = header || (c.op == "DrawText" && c.text == "Concurrent");
    edited = edited || (c.op == "DrawText" && c.text == "Rossi");
    // The editor is a window of its own, so its text is accepted from whatever drawing call made
    // it.
    editor = editor || c.text == "SC Mont";
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(edited);
  EXPECT_TRUE(editor);
}

TEST_F(Grid, AComboCellFindsOrAddsItsOptionsExactly) {
  CGridCellCombo cell;
  EXPECT_EQ(cell.FindOrAddOption("ABC"), 0);
  EXPECT_EQ(cell.FindOrAddOption("abc"), 1) << "the comparison keeps the case";
  EXPECT_EQ(cell.FindOrAddOption("ABC"), 0);
  // Three calls, two options: the repeated "ABC" was found and not added.
  EXPECT_EQ(cell.m_Strings.GetSize(), 2);
}

struct ComboFixture : GridFixture {
  CGridCellCombo* cell = nullptr;
  explicit ComboFixture(BYTE arrowMode = 0, DWORD style = CBS_DROPDOWN) {
    // Rows 1 to 3 of column 2 become combo cells with the same three options; the tests use the
    // middle one, so Down has a combo cell to go to.
    for (int r = 1; r < 4; ++r) {
      grid.SetCellType(r, 2, RUNTIME_CLASS(CGridCellCombo));
      auto* c = dynamic_cast<CGridCellCombo*>(grid.GetCell(r, 2));
      c->m_nArrowMode = arrowMode;
      c->SetStyle(style);
      for (const char* o : {"U14", "U16", "Senior"}) c->FindOrAddOption(o);
    }
    grid.SetItemText(2, 2, "U16");
    cell = dynamic_cast<CGridCellCombo*>(grid.GetCell(2, 2));
  }
  // Null both when nothing is being edited and when the open editor is not a combo, so ASSERT_TRUE
  // covers the two.
  CInPlaceComboBox* Combo() const { return dynamic_cast<CInPlaceComboBox*>(grid.m_pEditWnd); }
};

TEST_F(Grid, AnInPlaceComboOpensByItsFirstKey) {
  {
    ComboFixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.SetFocus();
    // A letter replaces the cell's "U16" and drops the list, whereas Return, in the next block,
    // keeps the text and leaves the list closed.
    Input::TypeText("a");
    ASSERT_TRUE(f.Combo());
    EXPECT_EQ(GetWindowTextString(f.Combo()->m_hWnd), "a");
    EXPECT_TRUE(f.Combo()->GetDroppedState());
    EXPECT_LE(f.Combo()->GetDroppedWidth(), 200);
  }
  {
    ComboFixture f;
    f.grid.SetFocusCell(2, 2);
    f.grid.SetFocus();
    f.grid.OnEditCell(2, 2, CPoint(-1, -1), VK_RETURN);
    ASSERT_TRUE(f.Combo());
    EXPECT_EQ(GetWindowTextString(f.Combo()->m_hWnd), "U16");
    EXPECT_FALSE(f.Combo()->GetDroppedState());
  }
  {
    ComboFixture f;
    f.Click(2, 2, 5, 5);
    f.Click(2, 2, 5, 5);
    ASSERT_TRUE(f.Combo()) << "a click on the focus cell opens it";
    EXPECT_TRUE(f.Combo()->GetDroppedState());
    EXPECT_EQ(GetWindowTextString(f.Combo()->m_hWnd), "U16");
  }
}

TEST_F(Grid, TheArrowModeDecidesWhichArrowsEndAComboEdit) {
  struct Case {
    // 0 leaves the arrows to the combo, even with Ctrl. 1 lets Down end the edit, and Right with
    // Ctrl. 2 lets Right end it by itself, but not in a CBS_DROPDOWNLIST combo, where the arrows
    // stay with the list.
    BYTE mode;
    DWORD style;
    int key;
    unsigned modifiers;
    bool ends;
  } cases[] = {
      {0, CBS_DROPDOWN, VK_DOWN, Input::None, false},   {0, CBS_DROPDOWN, VK_DOWN, Input::Ctrl, false},
      {1, CBS_DROPDOWN, VK_DOWN, Input::None, true},    {1, CBS_DROPDOWN, VK_RIGHT, Input::None, false},
      {1, CBS_DROPDOWN, VK_RIGHT, Input::Ctrl, true},   {2, CBS_DROPDOWN, VK_RIGHT, Input::None, true},
      {2, CBS_DROPDOWNLIST, VK_RIGHT, Input::None, false}, {2, CBS_DROPDOWNLIST, VK_DOWN, Input::None, false},
  };
  for (const Case& c : cases) {
    ComboFixture f(c.mode, c.style);
    f.grid.SetFocusCell(2, 2);
    f.grid.SetFocus();
    f.grid.OnEditCell(2, 2, CPoint(-1, -1), VK_RETURN);
    ASSERT_TRUE(f.Combo());
    CWnd* first = f.Combo();
    Input::PressKey(c.key, c.modifiers);
    // Compared with the first editor and not with null, because an arrow that ends the edit opens
    // an editor in the neighbour, and m_pEditWnd is then set again.
    const bool ended = f.grid.m_pEditWnd != first;
    EXPECT_EQ(ended, c.ends) << int(c.mode) << " " << c.key << " " << c.modifiers;
    if (ended && c.key == VK_RIGHT) {
      EXPECT_EQ(f.grid.GetFocusCell(), CCellID(2, 3));
      EXPECT_TRUE(f.grid.IsEditing()) << "the neighbour's editor opens";
    }
    if (ended && c.key == VK_DOWN) {
      EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 2));
    }
  }
}

TEST_F(Grid, EscPutsTheComboCellsOldValueBack) {
  ComboFixture f;
  f.grid.SetFocusCell(2, 2);
  f.grid.SetFocus();
  Input::TypeText("Sen");
  ASSERT_TRUE(f.Combo());
  Input::PressKey(VK_ESCAPE);
  EXPECT_FALSE(f.grid.IsEditing());
  EXPECT_EQ(f.grid.GetItemText(2, 2), "U16");
  // "Vet" is none of the three options; a CBS_DROPDOWN cell takes a free text all the same.
  Input::TypeText("Vet");
  Input::PressKey(VK_RETURN);
  EXPECT_EQ(f.grid.GetItemText(2, 2), "Vet");
}

// A dialog's command on a function key finds the cell being typed already
// written, as after a click elsewhere; F4 still drops a combo's list.
TEST_F(Grid, AFunctionKeyWritesTheCellBeingEditedBeforeTheDialogsCommand) {
  for (const bool combo : {false, true}) {
    SCOPED_TRACE(combo ? "combo" : "edit");
    ComboFixture f;
    if (!combo) f.grid.SetCellType(2, 2, RUNTIME_CLASS(CGridCell));
    std::vector<CString> seen;  // the cell's text when each command ran
    // Runs before the key reaches the editor, so what it reads is what a dialog's command would
    // find. F4 is below F5 and passes through to the combo.
    f.host.keyCommand = [&](MSG* msg) {
      if (msg->message != WM_KEYDOWN || msg->wParam < VK_F5 || msg->wParam > VK_F12) return false;
      seen.push_back(f.grid.GetItemText(2, 2));
      return true;
    };
    f.grid.SetFocusCell(2, 2);
    f.grid.SetFocus();
    Input::TypeText("Vet");
    ASSERT_TRUE(f.grid.IsEditing());
    if (combo) {
      Input::PressKey(VK_F4);
      EXPECT_TRUE(f.grid.IsEditing()) << "F4 drops the list";
    }
    Input::PressKey(VK_F5);
    // One entry, "Vet": the command ran once and the cell had been written by then.
    EXPECT_EQ(seen, std::vector<CString>{"Vet"});
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetItemText(2, 2), "Vet");
    PumpWaitingMessages();
  }
}

TEST_F(Grid, AComboCellShowsItsDropButtonOnlyWhenItCanBeEdited) {
  struct Case {
    bool gridEditable;
    // A column as narrow as a scroll bar has no room for the button beside the text, so none is
    // drawn.
    int width;
    int buttons;  // drop buttons drawn
  } cases[] = {{true, 80, 1}, {false, 80, 0}, {true, GetSystemMetrics(SM_CYHSCROLL), 0}};
  for (const Case& c : cases) {
    ComboFixture f;
    f.grid.SetEditable(c.gridEditable);
    f.grid.SetColumnWidth(2, c.width);
    CImageDC dc(200, 40);
    DrawRecorder recorder;
    dc.SetRecorder(&recorder);
    // Drawn straight into a memory image with its own recorder, so the frame controls counted are
    // this cell's alone.
    f.cell->Draw(&dc, 2, 2, CRect(0, 0, c.width, 20));
    EXPECT_EQ(recorder.Count("DrawFrameControl"), c.buttons) << c.gridEditable << " " << c.width;
  }
}

}  // namespace

namespace {

// An auto-sized column holds its widest text whole: what the drawing takes
// off the cell for the grid line is in the measure.
TEST_F(Grid, AnAutoSizedColumnHoldsItsTextUnclipped) {
  for (int lines : {GVL_BOTH, GVL_NONE}) {
    GridFixture f;
    f.grid.SetGridLines(lines);
    f.grid.SetItemText(2, 2, "Saint-Germain-en-Laye");
    f.grid.SetItemText(3, 2, "Vallée"_w);
    f.grid.AutoSizeColumn(2);
    DrawRecorder recorder;
    {
      ScopedPaintRecorder scope(&recorder);
      f.grid.Invalidate();
      f.grid.UpdateWindow();
    }
    int checked = 0, widest = 0;
    for (const DrawCall* t : recorder.Find("DrawText")) {
      if (t->text != "Saint-Germain-en-Laye" && t->text != CString("Vallée"_w)) continue;
      ++checked;
      // Measured with the font the text was drawn in, so the expected width follows whatever font
      // the cell has.
      const int width = DefaultTextMeasurer().TextWidth(t->font, t->text);
      widest = std::max(widest, width);
      // args[0] and args[2] are the left and right of the drawing rectangle; less room than the
      // text needs would clip it.
      EXPECT_GE(t->args[2] - t->args[0], width) << t->text << " " << lines;
    }
    // Both texts must have been drawn, or the comparison in the loop proved nothing.
    EXPECT_EQ(checked, 2) << lines;
    // The width is the widest text, the cell's margin on each side and the
    // grid line when there is one.
    const int margin = static_cast<int>(f.grid.GetCell(2, 2)->GetMargin());
    EXPECT_EQ(f.grid.GetColumnWidth(2), widest + 2 * margin + ((lines & GVL_VERT) ? 1 : 0)) << lines;
  }
}

}  // namespace

namespace {

// The grid's own scroll bar, taken by the mouse: the arrow scrolls a row,
// the track below the thumb a page, and the thumb dragged to the end of the
// track shows the last rows.
TEST_F(Grid, AGridOf300RowsIsScrolledByItsArrowTrackAndThumb) {
  GridFixture f(300, 3);
  ASSERT_TRUE(f.grid.GetStyle() & WS_VSCROLL) << "the rows do not fit: the bar shows";
  EXPECT_FALSE(f.grid.GetStyle() & WS_HSCROLL) << "the columns fit";
  CRect client;
  f.grid.GetClientRect(&client);
  POINT origin{0, 0};
  ::ClientToScreen(f.grid.m_hWnd, &origin);
  // Screen x, 8 pixels to the right of the client area: inside the vertical bar, which lies
  // outside the client.
  const int barX = origin.x + client.right + 8, top = origin.y, bottom = origin.y + client.bottom;
  auto topRow = [&] { return f.grid.GetTopleftNonFixedCell().row; };
  auto page = [&] {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    f.grid.GetScrollInfo(SB_VERT, &si);
    return static_cast<int>(si.nPage);
  };
  EXPECT_EQ(topRow(), 1);
  Input::LeftClick(POINT{barX, bottom - 8});  // the down arrow
  EXPECT_EQ(topRow(), 2);
  const int shown = page();
  ASSERT_GT(shown, 10);
  // Above the down arrow and, with the thumb near the top, below the thumb: a press there moves a
  // page, so row 2 becomes 2 + page.
  Input::LeftClick(POINT{barX, bottom - 30});  // the track under the thumb
  EXPECT_EQ(topRow(), 2 + shown);
  Input::LeftClick(POINT{barX, top + 8});  // the up arrow
  EXPECT_EQ(topRow(), 1 + shown);

  // The thumb, held and dragged past the end of the track.
  f.grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0));
  // Position 0 shows row 1 at the top, because row 0 is fixed and does not scroll.
  ASSERT_EQ(topRow(), 1);
  const int thumbY = top + 17 + 4;
  Input::LeftDown(POINT{barX, thumbY});
  // Goes past the bottom in steps of 40, with the button held: leaving the bar must not let go of
  // the thumb.
  for (int y = thumbY; y < bottom + 40; y += 40) Input::MouseMove(POINT{barX, y});
  Input::MouseMove(POINT{barX, bottom + 40});
  Input::LeftUp(POINT{barX, bottom + 40});
  // With 300 rows the last is 299. The first row shown plus a page less one is the last row shown.
  EXPECT_GE(topRow() + page() - 1, 299) << "the last row shows";
  CRect last;
  EXPECT_TRUE(f.grid.GetCellRect(299, 0, &last));
  // Half way back: about the middle rows.
  Input::LeftDown(POINT{barX, bottom - 17 - 4});
  Input::MouseMove(POINT{barX, (top + bottom) / 2});
  Input::LeftUp(POINT{barX, (top + bottom) / 2});
  // The middle of the track stands for the middle of 300 rows, 150, and half a page above it is
  // the top row. The 25 allows for the thumb's size and rounding.
  EXPECT_NEAR(topRow(), 150 - page() / 2, 25);
  // Pressing anywhere else again clicks cells, not the bar.
  f.Click(topRow() + 1, 1);
  EXPECT_EQ(f.grid.GetFocusCell().row, topRow() + 1);
}

TEST_F(Grid, APictureOfAGridWithItsScrollBars) {
  GridFixture f(300, 12);
  // Eleven columns of 90 are 990 pixels, more than the grid's 600, so the horizontal bar appears
  // as well.
  for (int c = 1; c < 12; ++c) f.grid.SetColumnWidth(c, 90);
  ASSERT_TRUE(f.grid.GetStyle() & WS_VSCROLL);
  ASSERT_TRUE(f.grid.GetStyle() & WS_HSCROLL);
  f.grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99));
  f.grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
  std::filesystem::create_directories(NIVALO_PICTURES);
  const std::string path = std::string(NIVALO_PICTURES) + "/grid_scrollbars.png";
  ASSERT_TRUE(SaveWindowPng(f.grid.m_hWnd, path.c_str()));
  Image shown;
  ASSERT_TRUE(shown.Load(path.c_str()));
  CRect window, client;
  f.grid.GetWindowRect(&window);
  f.grid.GetClientRect(&client);
  POINT origin{0, 0};
  ::ClientToScreen(f.grid.m_hWnd, &origin);
  // The picture begins at the window's corner, not the screen's, so window.left is taken off the
  // screen position.
  const int barX = origin.x - window.left + client.right + 8;
  // Track colour somewhere on the bar, and the thumb a third of the way down.
  int track = 0, face = 0;
  // The pixels near either end are skipped, since the arrow buttons there could be counted as
  // thumb.
  for (int y = origin.y - window.top + 20; y < origin.y - window.top + client.bottom - 20; ++y) {
    const COLORREF c = shown.GetPixel(barX, y);
    track += c == GetSysColor(COLOR_SCROLLBAR);
    face += c == GetSysColor(COLOR_BTNFACE);
  }
  EXPECT_GT(track, 0) << "the track is drawn";
  EXPECT_GT(face, 5) << "the thumb is drawn";
}

}  // namespace
