// The grid object's dialog, its column list and the column dialog.
#include "editor/GridProperties.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// The width is in pixels, the unit in which m_width is checked throughout these tests. Name and
// width are set before the dialog opens, so its first lines already show them.
CColumn* AddColumn(CReportEntityGrid& grid, const char* name, int width) {
  auto* c = new CColumn;
  c->m_name = name;
  c->m_width = width;
  grid.m_columns.Add(c);
  return c;
}

// Joining the lines with "|" lets one comparison check their number, order and text. The tab
// between name and width stays in, so a grid of one 144-pixel column reads "Temps\t144", and an
// empty list gives "".
CString Lines(CListBox& list) {
  CString all;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString t;
    list.GetText(i, t);
    all += (i ? "|" : "") + t;
  }
  return all;
}

// Takes the container rather than the grid, and joins names in index order, so a changed order
// shows as well as a missing column.
CString Names(const CColumnContainer& columns) {
  CString all;
  for (int i = 0; i < columns.GetSize(); ++i) all += (i ? "," : "") + columns.GetAt(i)->m_name;
  return all;
}

// The centre of a list line in the dialog's client coordinates.
POINT LinePoint(HWND dialog, CListBox& list, int line) {
  // GetItemRect answers in the list's own client coordinates, while the drag is played on the
  // dialog. The point therefore goes through screen coordinates, or it would be off by the list's
  // position in the dialog.
  CRect r;
  list.GetItemRect(line, &r);
  POINT p = r.CenterPoint();
  ::ClientToScreen(list.m_hWnd, &p);
  ::ScreenToClient(dialog, &p);
  return p;
}

TEST_F(PropertyDialogs, WidthsAreShownAndTypedInTheUnitOfEachEntry) {
  // At 96 pixels per inch.
  struct Case {
    // The shown text comes from 144 pixels: 144 / 96 = 1.50 inches, and 1.5 x 2.54 = 3.81
    // centimetres. Typed values go the other way, 2.54 centimetres giving 96 pixels, and 144.9
    // pixels loses its fraction. Unit 7 belongs to no entry, so it formats as nothing and parses
    // as 0.
    int unit;
    const char* shown;
    const char* typed;
    int pixels;
  } cases[] = {{GRID_UNIT_PIXELS, "144", "144.9", 144},
               {GRID_UNIT_INCHES, "1.50", "1.5", 144},
               {GRID_UNIT_CENTIMETERS, "3.81", "2.54", 96},
               {7, "", "12", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatColumnWidth(144, c.unit), c.shown) << c.unit;
    EXPECT_EQ(ParseColumnWidth(c.typed, c.unit), c.pixels) << c.unit;
    EXPECT_EQ(ParseColumnWidth("large", c.unit), 0) << "no number";
  }
  // A number too large for an int stops at INT_MAX, since converting it directly would be
  // undefined in C++.
  EXPECT_EQ(ParseColumnWidth("1e300", GRID_UNIT_PIXELS), INT_MAX);
  CColumn column;
  column.m_name = "Temps";
  column.m_width = 144;
  EXPECT_EQ(ColumnLine(column, GRID_UNIT_INCHES), "Temps\t1.50");
  // With no valid unit the width has no text, and the tab is left out too.
  EXPECT_EQ(ColumnLine(column, -1), "Temps");

  // The list opens on the canvas unit, and each entry shows its own unit.
  const struct {
    int canvasUnit;
    const char* opened;
  } canvas[] = {{0, "Pixels"}, {1, "Centimeters"}};
  for (const auto& k : canvas) {
    // Set before the dialog opens, because the entry first selected depends on it. Neither of the
    // two canvas units opens the list on Inches.
    ReportEntitySettings().unit = k.canvasUnit;
    CReportEntityGrid grid;
    AddColumn(grid, "Temps", 144);
    HWND w = Open(grid);
    ASSERT_TRUE(w);
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_GRID_UNIT), k.opened) << k.canvasUnit;
    CReportGridProperties* dialog = DialogOf<CReportGridProperties>(grid);
    const struct {
      const char* entry;
      int unit;
      const char* line;
    } entries[] = {{"Pixels", GRID_UNIT_PIXELS, "Temps\t144"},
                   {"Inches", GRID_UNIT_INCHES, "Temps\t1.50"},
                   {"Centimeters", GRID_UNIT_CENTIMETERS, "Temps\t3.81"}};
    // Each turn starts from a working width of 144 pixels, so the three lines show one width in
    // three units.
    for (const auto& e : entries) {
      d.Select(IDC_GRID_UNIT, e.entry);
      EXPECT_EQ(dialog->m_unit, e.unit) << e.entry;
      EXPECT_EQ(Lines(dialog->m_list), e.line) << e.entry;
      // The column dialog shows and reads the width in the same unit.
      dialog->m_list.SetCurSel(0);
      // The answer is registered before the double-click, because the column dialog is opened and
      // closed while that click is being handled.
      user.ExpectDialog("Add/edit column", [&](HWND c) {
        DialogDriver col(c);
        // Mid(6) drops the five letters of "Temps" and the tab, which leaves "144", "1.50" or
        // "3.81".
        EXPECT_EQ(col.Text(IDC_COLUMN_WIDTH), CString(e.line).Mid(6)) << e.entry;
        // The three texts mean the same width: 96 pixels, 1 inch and 2.54 centimetres. One
        // expected value of 96 therefore serves every entry.
        col.TypeInto(IDC_COLUMN_WIDTH, e.unit == GRID_UNIT_PIXELS ? "96" : e.unit == GRID_UNIT_INCHES ? "1" : "2.54");
        col.Click(IDOK);
      });
      d.DoubleClick(IDC_GRID_COLUMNS);
      EXPECT_EQ(grid.m_columns.GetAt(0)->m_width, 144) << "the object is changed at OK only";
      EXPECT_EQ(dialog->m_columns.GetAt(0)->m_width, 96) << e.entry;
      // Puts the working copy back to 144, or the next entry would start from 96 and its expected
      // line would not match.
      dialog->m_columns.GetAt(0)->m_width = 144;
      d.Select(IDC_GRID_UNIT, e.entry);
    }
    d.Click(IDCANCEL);
  }
}

// The grid dialog tells the preview window its unit on OK: the rulers, the
// corner box and the canvas take that entry's own unit; Cancel tells nothing.
TEST_F(PropertyDialogs, TheUnitConfirmedInAGridsDialogBecomesThePreviewWindows) {
  CReportPreviewDialog* doc = DocOpen(nullptr, "Grille");
  ASSERT_TRUE(doc);
  // A failed ASSERT returns from the test at once, so the previews are removed in a destructor,
  // which runs on that way out as well.
  struct Close {
    ~Close() { OpenPreviews().RemoveAll(); }
  } close;
  auto* grid = new CReportEntityGrid;
  grid->SetRect(20, 20, 300, 120);
  doc->GetEditor().GetPage(1)->Add(grid);
  // The rows run in order on one preview window, and each starts from what the row before left.
  // The cancelled Centimeters row therefore expects the pixels confirmed just above it. Inches and
  // centimetres share the canvas unit UNIT_10MM and differ in the rulers and the corner text.
  const struct {
    const char* entry;
    int unit;
    int canvasUnit;
    const char* corner;
    int button;
  } cases[] = {
      {"Pixels", RULER_PIXELS, UNIT_PIXEL, "px", IDOK},
      {"Centimeters", RULER_PIXELS, UNIT_PIXEL, "px", IDCANCEL},
      {"Inches", RULER_INCHES, UNIT_10MM, "po", IDOK},
      {"Centimeters", RULER_CENTIMETRES, UNIT_10MM, "cm", IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // The editor passed is the one of the preview window examined below, which is how the
    // confirmed unit can reach that window's rulers.
    grid->ShowProperties(&doc->GetEditor());
    HWND w = DialogOf<CReportGridProperties>(*grid)->m_hWnd;
    ASSERT_TRUE(w);
    DialogDriver d(w);
    d.Select(IDC_GRID_UNIT, c.entry);
    d.Click(c.button);
    EXPECT_FALSE(::IsWindowVisible(w));
    EXPECT_EQ(doc->GetRulerUnit(), c.unit);
    EXPECT_EQ(doc->GetRuler(false).GetUnit(), c.unit);
    EXPECT_EQ(doc->GetRuler(true).GetUnit(), c.unit);
    EXPECT_EQ(doc->GetCornerBox().GetUnitText(), c.corner);
    EXPECT_EQ(doc->GetEditor().m_unit, c.canvasUnit);
  }
}

TEST_F(PropertyDialogs, ColumnsAreAddedMovedDraggedAndDeletedThenStoredInTheListOrder) {
  ReportEntitySettings().unit = 0;
  CReportEntityGrid grid;
  // 48 pixels are half an inch, hence "0.50" below. The other column has width 0, which is allowed
  // as long as it is the only one.
  AddColumn(grid, "Dossard", 48);
  AddColumn(grid, "Nom", 0);
  HWND w = Open(grid);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  CReportGridProperties* dialog = DialogOf<CReportGridProperties>(grid);
  CListBox& list = dialog->m_list;
  d.Select(IDC_GRID_UNIT, "Inches");
  // Add... with its dialog; a cancelled one adds nothing.
  user.ExpectDialog("Add/edit column", [](HWND c) {
    DialogDriver col(c);
    col.TypeInto(IDC_PROP_NAME, "Temps");
    col.TypeInto(IDC_COLUMN_WIDTH, "1.5");
    col.Click(IDC_PROP_RIGHT);
    Picture(c, "column_dialog.png");
    col.Click(IDOK);
  });
  d.Click(IDC_GRID_ADD);
  user.ExpectDialog("Add/edit column", [](HWND c) { DialogDriver(c).Click(IDCANCEL); });
  d.Click(IDC_GRID_ADD);
  EXPECT_EQ(Lines(list), "Dossard\t0.50|Nom\t0.00|Temps\t1.50");
  // The added column goes to the end and becomes the selected line, so the Move down that follows
  // acts on the last line.
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(dialog->m_columns.GetAt(2)->m_width, 144);
  EXPECT_EQ(dialog->m_columns.GetAt(2)->m_justify, 2);
  // Move down on the last and up on the first change nothing.
  d.Click(IDC_GRID_DOWN);
  list.SetCurSel(0);
  d.Click(IDC_GRID_UP);
  EXPECT_EQ(Lines(list), "Dossard\t0.50|Nom\t0.00|Temps\t1.50");
  d.Click(IDC_GRID_DOWN);
  EXPECT_EQ(Lines(list), "Nom\t0.00|Dossard\t0.50|Temps\t1.50");
  EXPECT_EQ(list.GetCurSel(), 1);
  // The last line dragged onto the first.
  list.SetCurSel(2);
  // Dragging inserts the line and does not swap two: Nom, Dossard, Temps becomes Temps, Nom,
  // Dossard, where a swap would have given Temps, Dossard, Nom.
  d.Drag(LinePoint(w, list, 2), LinePoint(w, list, 0));
  EXPECT_EQ(Lines(list), "Temps\t1.50|Nom\t0.00|Dossard\t0.50");
  EXPECT_EQ(list.GetCurSel(), 0);
  // A second zero-width column keeps the dialog open with nothing applied.
  list.SetCurSel(0);
  user.ExpectDialog("Add/edit column", [](HWND c) {
    // A text that is no number is read as width 0, so Temps now has the same zero width as Nom.
    DialogDriver(c).TypeInto(IDC_COLUMN_WIDTH, "aucune");
    DialogDriver(c).Click(IDOK);
  });
  d.DoubleClick(IDC_GRID_COLUMNS);
  EXPECT_EQ(Lines(list), "Temps\t0.00|Nom\t0.00|Dossard\t0.50") << "the order survives the edit";
  user.Expect(IDOK, "You can only have one zero-width column.");
  d.Click(IDOK);
  EXPECT_TRUE(IsWindowVisible(w));
  // The check comes before anything is written, so the object still has its two first columns,
  // without Temps and in their old order.
  EXPECT_EQ(Names(grid.m_columns), "Dossard,Nom");
  // The Delete key removes the selected line.
  list.SetCurSel(1);
  // The key goes to the window that has the focus, so the list must have it first.
  d.Focus(IDC_GRID_COLUMNS);
  d.Press(VK_DELETE);
  EXPECT_EQ(Lines(list), "Temps\t0.00|Dossard\t0.50");
  // Dossard moves up into the deleted line's place and takes the selection.
  EXPECT_EQ(list.GetCurSel(), 1);
  d.Click(IDC_GRID_DELETE);
  EXPECT_EQ(list.GetCurSel(), -1) << "the last line had the selection";
  // Without a selection Delete has nothing to remove, so Temps stays.
  d.Click(IDC_GRID_DELETE);
  EXPECT_EQ(Lines(list), "Temps\t0.00");
  user.ExpectDialog("Add/edit column", [](HWND c) {
    DialogDriver(c).TypeInto(IDC_PROP_NAME, "Club");
    DialogDriver(c).TypeInto(IDC_COLUMN_WIDTH, "1");
    DialogDriver(c).Click(IDOK);
  });
  d.Click(IDC_GRID_ADD);
  list.SetCurSel(1);
  d.Click(IDC_GRID_UP);
  d.TypeInto(IDC_PROP_NAME, "Tableau");
  d.TypeInto(IDC_GRID_LINES_PER_INCH, "4");
  Picture(w, "grid_properties.png");
  // The widths stand at the list's tab stop, three quarters across it.
  CImageDC image(800, 600);
  DrawRecorder drawn;
  RenderWindow(list.m_hWnd, image, &drawn);
  CRect client;
  list.GetClientRect(&client);
  // Name and width are drawn by separate DrawText calls, with x as the first argument. If neither
  // were found, the difference would be 0 and the comparison with three quarters of the width
  // would fail.
  int nameX = -1, widthX = -1;
  for (const DrawCall& c : drawn.Calls()) {
    if (c.op != "DrawText") continue;
    if (c.text == "Club") nameX = c.args[0];
    if (c.text == "1.00") widthX = c.args[0];
  }
  // Comparing the two positions cancels whatever left margin both share.
  EXPECT_EQ(widthX - nameX, client.Width() * 3 / 4);
  EXPECT_GT(list.GetHorizontalExtent(), 16);
  d.Click(IDOK);
  EXPECT_FALSE(IsWindowVisible(w));
  // Club was added last and moved up, so this shows that OK stores the order of the list and not
  // the order of adding.
  EXPECT_EQ(Names(grid.m_columns), "Club,Temps");
  EXPECT_EQ(grid.m_columns.GetAt(0)->m_width, 96);
  EXPECT_EQ(grid.GetTitle(), "Tableau");
  EXPECT_EQ(grid.m_linesPerInch, 4);
  // The object's columns are its own, not the dialog's working copy.
  EXPECT_NE(grid.m_columns.GetAt(0), dialog->m_columns.GetAt(0));
}

TEST_F(PropertyDialogs, GridLinesGoToTheObjectAndTheNextGridButNotZeroLinesPerInch) {
  CReportEntityGrid grid;
  HWND w = Open(grid);
  ASSERT_TRUE(w);
  DialogDriver d(w);
  // The controls of a line group have consecutive numbers: the check box, then the thickness at
  // +1, the style at +2 and the colour button at +4. The row group uses the same offsets.
  d.Click(IDC_GRID_COLUMN_LINES);
  d.TypeInto(IDC_GRID_COLUMN_LINES + 1, "2");
  d.Select(IDC_GRID_COLUMN_LINES + 2, "Tiret");
  user.ExpectDialog("Couleur", TypeColor(RGB(0, 120, 0)));
  d.Click(IDC_GRID_ROW_LINES + 4);
  EXPECT_TRUE(d.IsChecked(IDC_GRID_ROW_LINES)) << "a colour ticks its group";
  d.Select(IDC_GRID_ROW_LINES + 2, "Pointillé"_w);
  // The border is on in a new grid, so this click turns it off.
  d.Click(IDC_GRID_BORDER);
  d.TypeInto(IDC_GRID_LINES_PER_INCH, "0");
  user.Expect(IDOK, "lignes par pouce");
  d.Click(IDOK);
  EXPECT_TRUE(IsWindowVisible(w));
  // The line settings typed above were valid, yet they wait too: one refused number holds back the
  // whole dialog.
  EXPECT_EQ(grid.m_colDividers, 0) << "nothing applied";
  EXPECT_EQ(grid.m_linesPerInch, 6);
  // The dialog still holds the other entries, so correcting this one number is enough for the
  // second OK to apply them all.
  d.TypeInto(IDC_GRID_LINES_PER_INCH, "8");
  d.Click(IDOK);
  EXPECT_EQ(grid.m_linesPerInch, 8);
  EXPECT_EQ(grid.m_colDividers, 1);
  EXPECT_EQ(grid.m_colDividerThickness, 2);
  EXPECT_EQ(grid.m_colDividerStyle, PS_DASH);
  EXPECT_EQ(grid.m_rowDividers, 1);
  EXPECT_EQ(grid.m_rowDividerColor, RGB(0, 120, 0));
  EXPECT_EQ(grid.m_rowDividerStyle, PS_DOT);
  EXPECT_EQ(grid.m_border, 0);
  // Built after the OK, since an object takes the defaults in its constructor. The first grid now
  // has 8 lines per inch and this one still starts with 6.
  CReportEntityGrid next;
  EXPECT_EQ(next.m_colDividers, 1);
  EXPECT_EQ(next.m_colDividerStyle, PS_DASH);
  EXPECT_EQ(next.m_rowDividerColor, RGB(0, 120, 0));
  EXPECT_EQ(next.m_border, 0);
  EXPECT_EQ(next.m_linesPerInch, 6) << "not a default setting";
}

}  // namespace
