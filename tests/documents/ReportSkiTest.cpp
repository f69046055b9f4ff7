// The ski race document: column macros, gaps, category ranks, logos and
// label translation.
#include "documents/ReportSki.h"

#include "sql/SqlChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// The reports here work on tables built in memory and a small layout file, with a null first
// argument and a plain base that supplies the current run.
class ReportSki : public DocumentsTest {
 protected:
  // Rows: Dossard, Categ, Sexe, Cltc, Cltc2, Tps, Tps2 (times in ms, 0 none).
  struct Row {
    int bib;
    const char *categ, *sexe;
    int cltc, cltc2, tps, tps2;
  };
  // The columns are built on a plain table that the timing table is constructed from. Their order
  // matters, as the rows are filled by index 0 to 6. A time of 0 is not stored, while a negative
  // status such as -800 is.
  std::unique_ptr<CSqlTableChrono> Table(const std::vector<Row>& rows) {
    CSqlTable plain;
    plain.AddColumn(new CSqlField(new CSqlLong, "Dossard"));
    plain.AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
    plain.AddColumn(new CSqlField(new CSqlChar(1), "Sexe"));
    plain.AddColumn(new CSqlField(new CSqlClt, "Cltc"));
    plain.AddColumn(new CSqlField(new CSqlClt, "Cltc2"));
    plain.AddColumn(new CSqlField(new CSqlChrono, "Tps", "[P10]%-1m%2s.%2f"));
    plain.AddColumn(new CSqlField(new CSqlChrono, "Tps2", "[P10]%-1m%2s.%2f"));
    auto t = std::make_unique<CSqlTableChrono>(plain);
    for (const Row& r : rows) {
      const int i = t->GetNbRows();
      t->AddRow();
      t->SetLongAt(0, i, r.bib);
      t->SetStringAt(1, i, r.categ);
      t->SetStringAt(2, i, r.sexe);
      t->SetLongAt(3, i, r.cltc);
      t->SetLongAt(4, i, r.cltc2);
      if (r.tps) t->SetLongAt(5, i, r.tps);
      if (r.tps2) t->SetLongAt(6, i, r.tps2);
    }
    return t;
  }
  // The section carries the name given to the reports, "SKI". It has to be written before a report
  // is built, since the tests read the resulting columns straight after construction.
  void Layout(const std::string& keys) { ProgramFile("EDITION.INI", "[SKI]\n" + keys); }
  // The reports receive its address; as a member it outlives those built inside a test.
  CBase m_plainBase;
};

TEST_F(ReportSki, RunMacrosTakeTheCurrentRunAndFillCategoryRanks) {
  // The run is set before the report is built, because the _MANCHE macros take their suffix from
  // it: @TPS_MANCHE becomes Tps2, while the _TOTAL macros get no number.
  m_plainBase.SetManche(2);
  Layout("OrderBy=Dossard\ncol1=@TPS_MANCHE|5|T|\ncol2=@CLTCAT_MANCHE|8|C|\ncol3=@CLTCATSMALL_TOTAL|8|S|\n"
         "col4=@CLT_MANCHE|3|R|\ncol5=@RANG_MANCHE|3|R|\n");
  auto t = Table({{2, "U16", "F", 4, 3, 90000, 45000}, {1, "U14", "M", 1, -1, 80000, 0}});
  ::CReportSki doc(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
  const char* names[] = {"Tps2", "CltCat2", "CltCatS", "Clt2", "Rang2"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.m_columns[i]->m_name, CString(names[i])) << i;
  // Sorted by bib: row 0 is bib 1.
  EXPECT_EQ(t->GetString("CltCat2", 0), CString("/U14-M"));
  // Bib 2 has 3 in Cltc2 and 4 in Cltc. The run column therefore shows 3 with category and sex,
  // the small total column 4 with the category alone. Bib 1 has -1 in Cltc2, so its text starts at
  // the slash with no rank.
  EXPECT_EQ(t->GetString("CltCat2", 1), CString("3/U16-F"));
  EXPECT_EQ(t->GetString("CltCatS", 0), CString("1/U14"));
  EXPECT_EQ(t->GetString("CltCatS", 1), CString("4/U16"));
}

// The macro still becomes the column CltCat, but its text stays empty although the row has a rank
// of 2.
TEST_F(ReportSki, WithoutOrderByNoCategoryRankIsFilled) {
  Layout("col1=@CLTCAT_TOTAL|8|C|\n");
  auto t = Table({{1, "U16", "F", 2, 0, 80000, 0}});
  ::CReportSki doc(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
  EXPECT_EQ(doc.m_columns[0]->m_name, CString("CltCat"));
  EXPECT_TRUE(t->GetString("CltCat", 0).IsEmpty());
}

TEST_F(ReportSki, GapsOfTheTotalAndByCategory) {
  // No one timed: the whole gap column is null.
  Layout("col1=@ECART_TOTAL|6|E|\n");
  // One row has no time and the other only a status, so there is no best time to measure from.
  // Even the -800 is not carried over here.
  auto none = Table({{1, "U16", "F", 0, 0, 0, 0}, {2, "U16", "F", 0, 0, -800, 0}});
  ::CReportSki blank(nullptr, "SKI", "", none.get(), &m_plainBase, false, nullptr, false);
  EXPECT_TRUE(none->IsNull("Ecart", 0));
  EXPECT_TRUE(none->IsNull("Ecart", 1));

  auto t = Table({{1, "U16", "F", 0, 0, 61500, 0}, {2, "U16", "F", 0, 0, -800, 0}, {3, "U16", "F", 0, 0, 60000, 0}});
  ::CReportSki gaps(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
  // The best time is 60000, wherever it stands in the table: 61500 - 60000 = 1500.
  EXPECT_EQ(t->GetLong("Ecart", 0), 1500);
  EXPECT_EQ(t->GetLong("Ecart", 1), -800) << "a disqualified keeps his status";
  EXPECT_EQ(t->GetLong("Ecart", 2), 0);

  // Category gaps, run 2: the table is left by category, sex and time.
  m_plainBase.SetManche(2);
  Layout("col1=@ECART_CATEG|6|E|\n");
  auto c = Table({{1, "U16", "F", 0, 0, 0, 47000}, {2, "U14", "F", 0, 0, 0, 50000}, {3, "U16", "F", 0, 0, 0, 45000},
                  {4, "U14", "F", 0, 0, 0, 52500}});
  ::CReportSki categ(nullptr, "SKI", "", c.get(), &m_plainBase, false, nullptr, false);
  // U14 comes before U16, and each category starts again from its own best: 52500 - 50000 = 2500
  // and 47000 - 45000 = 2000. The report reorders the caller's table, so rows must be found by bib
  // afterwards.
  const int bibs[] = {2, 4, 3, 1};
  const int expected[] = {0, 2500, 0, 2000};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c->GetLong("Dossard", i), bibs[i]) << i;
    EXPECT_EQ(c->GetLong("EcartCateg2", i), expected[i]) << i;
  }
}

TEST_F(ReportSki, NoteOnATableThatHasOneRenamesOnly) {
  Layout("col1=@NOTE|6|N|\n");
  auto t = Table({{1, "U16", "F", 0, 0, 60000, 0}});
  // The column exists before the report is built. The macro then takes its name and must leave the
  // 12.5 as it was.
  t->AddColumn(new CSqlField(new CSqlDouble, "Note"));
  t->SetDoubleAt(t->FindColumn("Note"), 0, 12.5);
  ::CReportSki doc(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
  EXPECT_EQ(doc.m_columns[0]->m_name, CString("Note"));
  EXPECT_DOUBLE_EQ(t->GetDouble("Note", 0), 12.5);
}

TEST_F(ReportSki, LabelsTranslateInTheLanguageOfThePrintedLabels) {
  Layout("col1=Dossard|3|Dos|\n");
  // The quotes keep the trailing space of the first key, which is part of the text looked up. A
  // translation may be written with or without quotes.
  ProgramFile("Edition/Traduction.ini", "[ENG]\n'Le délégué technique '='Technical delegate'\n'PISTE'=TRACK\n");
  auto t = Table({});
  {
    ::CReportSki french(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
    EXPECT_EQ(french.Translate("PISTE"), CString("PISTE"));
  }
  // The language changes after the first report is gone, and a new report is built to pick it up.
  WriteProfileString("PC", "LANGUAGE_EDITION", "ENG");
  ::CReportSki english(nullptr, "SKI", "", t.get(), &m_plainBase, false, nullptr, false);
  EXPECT_EQ(english.Translate("Le délégué technique "_w), CString("Technical delegate"));
  EXPECT_EQ(english.Translate("PISTE"), CString("TRACK"));
  EXPECT_EQ(english.Translate("ARRIVEE"), CString("ARRIVEE")) << "a missing key gives the text back";
}

}  // namespace
