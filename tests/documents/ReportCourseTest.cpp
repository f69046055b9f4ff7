// The columnar race document: layout settings, columns, grid, sorting,
// group headings, forced breaks, the footer room, the settings request and
// the ASCII edition.
#include "documents/ReportCourse.h"

#include <fstream>
#include <sstream>

#include "sql/SqlChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Runs the columnar race document against small result tables built in memory. A typical test
// writes an INI section with Layout, fills rows with Table, constructs the document, then reads
// its fields or calls Run and inspects page entities, extracted PDF text or the ASCII file. The
// constructor already reads the section and resolves the columns, so the INI text has to be in
// place before it. The document works on the caller's own table, which construction can reorder.
// Tests that need a settings answer or a parent window go through the fixture's m_parent.
class ReportCourse : public DocumentsTest {
 protected:
  // A results table of n rows: Dossard 1..n, Nom, Groupe ("G" + row / per),
  // Tps, Tps1, Tps2 as given by the caller afterwards.
  std::unique_ptr<CSqlTableChrono> Table(int n, int perGroup = 1000) {
    // The columns are built on a plain table, from which the chrono table is then constructed. The
    // fill loop addresses them by position, so inserting a column before Tps would shift the
    // indexes 0 to 3 used there.
    CSqlTable plain;
    plain.AddColumn(new CSqlField(new CSqlLong, "Dossard", nullptr, nullptr, 3));
    plain.AddColumn(new CSqlField(new CSqlChar(30), "Nom"));
    plain.AddColumn(new CSqlField(new CSqlChar(10), "Groupe"));
    plain.AddColumn(new CSqlField(new CSqlChrono, "Tps", "[P10]%-1m%2s.%2f"));
    plain.AddColumn(new CSqlField(new CSqlChrono, "Tps1", "[P10]%-1m%2s.%2f"));
    plain.AddColumn(new CSqlField(new CSqlChrono, "Tps2", "[P10]%-1m%2s.%2f"));
    auto t = std::make_unique<CSqlTableChrono>(plain);
    for (int i = 0; i < n; ++i) {
      t->AddRow();
      t->SetLongAt(0, i, i + 1);
      t->SetStringAt(1, i, ("NOM" + std::to_string(i + 1)).c_str());
      // Integer division forms the groups: with perGroup 3, rows 0 to 2 are G0, 3 to 5 are G1 and
      // 6 to 8 are G2. The default of 1000 leaves these small tables in a single group.
      t->SetStringAt(2, i, ("G" + std::to_string(i / perGroup)).c_str());
      // Times fall as bibs rise, so a sort by time has to reverse the rows: with n = 4, bib 1 gets
      // 64000 and bib 4 gets 61000. Tps1 and Tps2 stay unset.
      t->SetLongAt(3, i, 60000 + 1000 * (n - i));
    }
    return t;
  }
  void Layout(const std::string& section, const std::string& keys, const char* file = "EDITION.INI") {
    ProgramFile(file, "[" + section + "]\n" + keys);
  }
};

TEST_F(ReportCourse, ColumnEntriesCountOnlyThePiecesABarCloses) {
  // col2 leaves its title unclosed and is dropped without ending the list. The unclosed "extra" of
  // col4 is ignored while the entry itself is kept. The lone dash of col5 ends the list, so the
  // well-formed col6 is not taken. That leaves col1, col3 and col4.
  Layout("LISTE", "col1=Dossard|5|Dos.|\ncol2=Nom|20|Nom\ncol3=Nom|-300|Nom|L|\ncol4=Tps|0|Temps|R|extra\ncol5=-\ncol6=Groupe|4|G|\n");
  auto t = Table(2);
  ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
  Keep(doc.GetDocument());
  ASSERT_EQ(doc.m_columns.GetSize(), 3);
  struct Expected {
    const char *name, *title, *style;
    int width;
  };
  const Expected expected[] = {{"Dossard", "Dos.", "", 5}, {"Nom", "Nom", "L", -300}, {"Tps", "Temps", "R", 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.m_columns[i]->m_name, CString(expected[i].name)) << i;
    EXPECT_EQ(doc.m_columns[i]->m_label, CString(expected[i].title)) << i;
    EXPECT_EQ(doc.m_columns[i]->m_justification, CString(expected[i].style)) << i;
    EXPECT_EQ(doc.m_columns[i]->m_size, expected[i].width) << i;
  }
  // Widths: 5 characters, 300 units, and the table column's own width
  // (a race time is 4 bytes wide) resolved and kept.
  const int c = doc.m_rowWidth;
  // With a character width of zero the bounds below could agree without proving anything, so the
  // test stops here first.
  ASSERT_GT(c, 0);
  int left, right;
  const int L = doc.GetDocument()->ResolvePosition(LEFTMARGIN);
  ASSERT_TRUE(doc.GetColumnBounds(0, left, right));
  EXPECT_EQ(left, L);
  EXPECT_EQ(right, L + 5 * c);
  ASSERT_TRUE(doc.GetColumnBounds(1, left, right));
  // Without the grid, 20 units separate neighbours: a column's left edge is the previous right
  // edge plus 20.
  EXPECT_EQ(left, L + 5 * c + 20);
  EXPECT_EQ(right, left + 300);
  ASSERT_TRUE(doc.GetColumnBounds(2, left, right));
  EXPECT_EQ(left, L + 5 * c + 20 + 300 + 20);
  EXPECT_EQ(right, left + 4 * c);
  EXPECT_EQ(doc.m_columns[2]->m_size, 4);
  // Index 3 is one past the last column; the call answers false instead of giving bounds.
  EXPECT_FALSE(doc.GetColumnBounds(3, left, right));
}

// A layout whose width does not fit the page (the largest integer, or its
// negative units) is not taken: the column is the page's width, and the
// rows print their names.
TEST_F(ReportCourse, AWidthThatDoesNotFitThePageIsNotTaken) {
  // A positive width counts characters and a negative one counts units, so the same magnitude goes
  // through both conversions.
  for (const char* width : {"2147483647", "-2147483647"}) {
    SCOPED_TRACE(width);
    Layout("LISTE", std::string("col1=Nom|") + width + "|Nom|\ncol2=Dossard|3|Dos|\n");
    auto t = Table(3);
    ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    int left, right;
    ASSERT_TRUE(doc.GetColumnBounds(0, left, right));
    EXPECT_EQ(left, d->ResolvePosition(LEFTMARGIN));
    EXPECT_EQ(right, d->ResolvePosition(RIGHTMARGIN));
    doc.Run();
    const std::string text = Pdf(d, "liste-largeur.pdf");
    for (const char* name : {"NOM1", "NOM2", "NOM3"}) EXPECT_NE(text.find(name), std::string::npos) << name << text;
  }
}

TEST_F(ReportCourse, TheGridBoxesEveryCellAndColumnsTouch) {
  for (int grid : {0, 1}) {
    Layout("LISTE", "Quadrillage=" + std::to_string(grid) + "\ncol1=Dossard|-200|Dos.|\ncol2=Nom|-400|Nom|\n");
    auto t = Table(3);
    ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    EXPECT_EQ(doc.m_gap, grid ? 0 : 20);
    int left, right;
    ASSERT_TRUE(doc.GetColumnBounds(1, left, right));
    // The first column is 200 units wide. Without the grid the second starts after the gap, at 200
    // + 20 = 220; with it the second starts at 225, although m_gap is 0.
    EXPECT_EQ(left - d->ResolvePosition(LEFTMARGIN), grid ? 225 : 220) << grid;
    doc.Run();
    int boxes = 0, lines = 0;
    CDiagramEntityContainer* page = d->GetEditor().GetPage(1);
    for (int i = 0; i < page->GetSize(); ++i) {
      const CString type = page->GetAt(i)->GetType();
      // The comparison yields 0 or 1, so adding it counts the entities of that type.
      boxes += type == "report_box";
      lines += type == "report_line";
    }
    // Titles and three rows of two columns: 8 boxes with the grid; without
    // it no box and the titles' underline.
    EXPECT_EQ(boxes, grid ? 8 : 0) << grid;
    EXPECT_EQ(lines, grid ? 0 : 1) << grid;
  }
}

TEST_F(ReportCourse, OrderByCourseSortsByTheTotalTime) {
  Layout("LISTE", "OrderBy=@COURSE\ncol1=Dossard|3|Dos|\n");
  auto t = Table(4);
  ::CReportCourse doc("LISTE", "", t.get(), nullptr, false, nullptr);
  // The @COURSE keyword has become a real column name by the time the constructor returns.
  EXPECT_EQ(doc.m_orderBy, CString("Tps"));
  // Times were 64, 63, 62, 61 s for bibs 1..4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t->GetLong("Dossard", i), 4 - i);
}

TEST_F(ReportCourse, SautLigneBreaksOnceAfterItsRowsAndNotAtTheEnd) {
  struct Case {
    int rows, pages;
  };
  // Were the break repeated every 10 rows, 25 rows would take three pages; two pages mean it comes
  // once, with rows 11 to 25 kept together. With exactly 10 rows nothing follows the break, so no
  // empty second page is made.
  for (const Case& c : {Case{25, 2}, Case{10, 1}}) {
    Layout("LISTE", "SautLigne=10\ncol1=Dossard|3|Dos|\ncol2=Nom|20|Nom|\n");
    auto t = Table(c.rows);
    ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    doc.Run();
    EXPECT_EQ(d->GetPageCount(), c.pages) << c.rows;
    if (c.pages == 2) {
      const std::string text = Pdf(d, "saut-ligne.pdf");
      // A form feed separates the pages in the extracted text, so comparing offsets with it tells
      // which page a name is on.
      const size_t feed = text.find('\f');
      ASSERT_NE(feed, std::string::npos);
      // A missing name gives npos, the largest size_t, so this comparison fails on absence as well
      // as on the wrong page.
      EXPECT_LT(text.find("NOM10"), feed);
      EXPECT_GT(text.find("NOM11"), feed);
      // Searching from the feed onwards skips page 1's title, which would otherwise satisfy the
      // check.
      EXPECT_NE(text.find("Dos", feed), std::string::npos) << "titles again on page 2";
    }
  }
}

TEST_F(ReportCourse, GroupHeadingsAndPageBreakOnGroup) {
  Layout("LISTE", "Rupture=Groupe\nPageBreakRupture=1\ncol1=Groupe|4|Groupe|\ncol2=Nom|20|Nom|\n");
  auto t = Table(9, 3);
  ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  doc.Run();
  // The row-break test fits ten rows on one page, so nine rows on three pages come from the group
  // breaks and not from a full page.
  EXPECT_EQ(d->GetPageCount(), 3);
  const std::string text = Pdf(d, "groupes.pdf");
  const size_t first = text.find('\f');
  EXPECT_LT(text.find("Groupe = G0"), first);
  EXPECT_GT(text.find("Groupe = G1"), first);
  // The search resumes just past the first feed to find the second one, where page 3 starts.
  EXPECT_GT(text.find("Groupe = G2"), text.find('\f', first + 1));

  // A first group whose value is the "Rupture" key's own text gets no heading.
  Layout("LISTE2", "Rupture=G0\ncol1=Nom|20|Nom|\n");
  auto u = Table(6, 3);
  for (int i = 0; i < 6; ++i) u->SetStringAt(0 + 0, i, std::to_string(i + 1).c_str());
  ::CReportCourse other("LISTE2", "", u.get(), m_parent.get(), false, nullptr);
  // "G0" names no column of this table, so the group column is set by hand, after construction and
  // before Run.
  other.m_groupColumn = u->FindColumn("Groupe");
  other.Run();
  const std::string t2 = Pdf(Keep(other.GetDocument()), "groupes-cle.pdf");
  // LISTE2 prints just the Nom column, so a group value can reach the text through a heading
  // alone. G0 missing and G1 present means that the first heading was withheld and the second
  // printed.
  EXPECT_EQ(t2.find("G0"), std::string::npos) << t2;
  EXPECT_NE(t2.find("G1"), std::string::npos) << t2;
}

TEST_F(ReportCourse, OnlyPiedPageOneKeepsFooterRoom) {
  for (int footer : {1, 2, 0}) {
    Layout("LISTE", "PiedPage=" + std::to_string(footer) + "\nBottomMargin=150\ncol1=Nom|20|Nom|\n");
    auto t = Table(1);
    ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, nullptr);
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    // The bottom limit is the page height less the margin of 150. PiedPage=1 takes five trailer
    // heights more; 2 and 0 take nothing further.
    const int expected = d->GetPageHeight() - 150 - (footer == 1 ? 5 * doc.m_trailerHeight : 0);
    EXPECT_EQ(d->ResolvePosition(BOTTOMMARGIN), expected) << footer;
    // If the trailer height were zero, the three footer cases would give the same limit and the
    // check above would tell nothing.
    EXPECT_GT(doc.m_trailerHeight, 0);
  }
}

TEST_F(ReportCourse, TheParentAnswersTheSettingsRequestAndSavesTheSettings) {
  Layout("LISTE", "col1=Dossard|3|Dos|\n");
  // Called while the document is being constructed, so the added column and the new row break are
  // in place before Run lays out the page. It saves under the document's own name, which is the
  // section read back below.
  m_parent->onRequest = [](::CReportCourse& doc) {
    doc.m_columns.Add(new CEditionCourse("Nom", 20, "Nom du coureur"));
    doc.m_sautLigne = 12;
    doc.m_settingsChanged = 1;
    doc.SaveLayoutSettings(doc.GetName());
  };
  ReportRunOptions options;
  options.askSettings = 1;
  auto t = Table(2);
  ::CReportCourse doc("LISTE", "", t.get(), m_parent.get(), false, &options);
  EXPECT_EQ(m_parent->requests, 1);
  // The flag is cleared in the caller's own record, so passing the same options to another
  // document does not ask again.
  EXPECT_EQ(options.askSettings, 0) << "one record asks once";
  doc.Run();
  EXPECT_NE(Pdf(Keep(doc.GetDocument()), "demande.pdf").find("NOM2"), std::string::npos);

  // The saved section, read back by a new document.
  auto u = Table(2);
  ::CReportCourse again("LISTE", "", u.get(), nullptr, false, nullptr);
  // One column comes from the INI text and one from the callback. This document has no parent to
  // add the second again, so both must come from the saved section.
  ASSERT_EQ(again.m_columns.GetSize(), 2);
  EXPECT_EQ(again.m_columns[1]->m_label, CString("Nom du coureur"));
  EXPECT_EQ(again.m_sautLigne, 12);
  auto ini = IniDocument::Open(GetAppFolder() + "EDITION.INI");
  // Saving writes four closed pieces where the original entry had three; the empty last one is the
  // justification. With two columns saved, the ending dash goes to col3.
  EXPECT_EQ(ini->GetString("LISTE", "col1", ""), CString("Dossard|3|Dos||"));
  EXPECT_EQ(ini->GetString("LISTE", "col3", ""), CString("-"));
  // Written to the data folder: the program folder's file is left as installed.
  EXPECT_TRUE(std::filesystem::exists(m_data->file("EDITION.INI")));
}

TEST_F(ReportCourse, LayoutFilesByNameAndFamily) {
  struct Case {
    const char* name;
    int family;
    const char* file;
  };
  // Family 0 gives EDITION.PER whatever the name. In family 1 the start of the name matters:
  // XCALEND contains CALEND further in and still gets the common file.
  for (const Case& c : {Case{"ALP_RESULTAT", 1, "EDITION.INI"}, Case{"NOR_RESULTAT", 1, "EDITIONN.INI"},
                        Case{"CALENDRIER", 1, "EDITIONCALENDRIER.INI"}, Case{"ALP_RESULTAT", 0, "EDITION.PER"},
                        Case{"NOR_X", 0, "EDITION.PER"}, Case{"XCALEND", 1, "EDITION.INI"}})
    EXPECT_EQ(::CReportCourse::LayoutFileName(c.name, c.family), GetAppFolder() + c.file) << c.name;
}

TEST_F(ReportCourse, TheAsciiEditionHoldsThisPrintsRowsOnly) {
  Layout("LISTE", "col1=Dossard|3|Dos|\ncol2=Nom|20|Nom|\ncol3=Absent|3|X|\n");
  const std::string file = m_data->file("sortie.txt");
  ReportRunOptions options;
  options.asciiFile = file.c_str();
  options.asciiSeparator = ";";
  auto t = Table(3);
  // Row 1 absent in both runs: left out; row 2 absent in run 1 only: kept.
  t->SetLongAt(t->FindColumn("Tps1"), 1, -600);
  t->SetLongAt(t->FindColumn("Tps2"), 1, -600);
  t->SetLongAt(t->FindColumn("Tps1"), 2, -600);
  // Printing twice to one file shows that the second print replaces the first; appended output
  // would hold the rows twice.
  for (int print = 0; print < 2; ++print) {
    ::CReportCourse doc("LISTE", "", t.get(), nullptr, false, &options);
    doc.Run();
  }
  // Binary mode keeps the \r\n pairs as written, so the comparison sees the real line ends on
  // Windows too.
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  // The separator follows the last field too, and no title line is written. The column Absent,
  // which the table lacks, adds no field. Bib 2, in row 1, is the one left out.
  EXPECT_EQ(all.str(), "1;NOM1;\r\n3;NOM3;\r\n");

  // A file that cannot be written (its folder is a file): the message,
  // and the file already there kept.
  options.asciiFile = (file + "/sortie.txt").c_str();
  {
    TestUser user;
    user.Expect(IDOK, "Impossible !");
    ::CReportCourse doc("LISTE", "", t.get(), nullptr, false, &options);
    doc.Run();
  }
  std::ifstream kept(file, std::ios::binary);
  std::stringstream old;
  old << kept.rdbuf();
  EXPECT_EQ(old.str(), all.str());

  // From the profile: tab separated.
  WriteProfileString("EDITION_ASCII", "OUT", file.c_str());
  ::CReportCourse fromProfile("LISTE", "", t.get(), nullptr, false, nullptr);
  // No options are passed here, so the profile's OUT entry alone turns the ASCII edition on.
  fromProfile.Run();
  std::ifstream again(file, std::ios::binary);
  std::stringstream tabbed;
  tabbed << again.rdbuf();
  EXPECT_EQ(tabbed.str(), "1\tNOM1\t\r\n3\tNOM3\t\r\n");
}

}  // namespace
