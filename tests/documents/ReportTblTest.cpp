// The band loop of every competition document: band order, band names,
// progress, and the page-space check.
#include "documents/ReportTbl.h"

#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "tests/support/TestSupport.h"

namespace {

// A document whose bands write down their calls, the band name in force
// and, in the row band, the progress the loop showed before the row.
class Recorder : public CReportTbl {
 public:
  // Without a document m_doc is null, which the recording methods test before they use it.
  Recorder(CSqlTable* table, bool withDocument) : CReportTbl("TEST", "Essai", table, nullptr) {
    if (withDocument) m_doc = DocOpenWindowless("essai");
  }
  // The recorder opened the document itself, so it also closes it, even when a test stops early.
  ~Recorder() override {
    if (m_doc) CloseDocument(m_doc);
  }
  void PrintHeader() override { Log("header"); }
  void PrintTrailer() override { Log("trailer"); }
  void PrintRow(int row) override {
    Log("row(" + std::to_string(row) + ")");
    if (m_doc) progress.push_back(m_doc->GetProgress());
  }
  void PrintBeforeGroup(int level, int row) override {
    Log("before(" + std::to_string(level) + "," + std::to_string(row) + ")");
  }
  void PrintAfterGroup(int level, int row) override {
    Log("after(" + std::to_string(level) + "," + std::to_string(row) + ")");
  }
  void PrintLastRow() override {
    Log("last");
    if (m_doc) progress.push_back(m_doc->GetProgress());
  }
  // Both lists grow by one entry per call, so an index in one matches the same index in the other.
  // Without a document the name is empty.
  void Log(const std::string& what) {
    calls.push_back(what);
    bands.push_back(m_doc ? std::string(m_doc->GetSection().GetString()) : std::string());
  }
  using CReportTbl::m_doc;

  std::vector<std::string> calls, bands;
  std::vector<int> progress;
};

// Each GroupBy call adds one index on column 0, the list ending at -1. The codes all differ, so
// each row is a group of its own and sets off the group bands of each level.
CSqlTable Rows(int n, int groupIndexes) {
  CSqlTable table;
  table.AddColumn(new CSqlField(new CSqlLong, "Code"));
  for (int i = 0; i < n; ++i) {
    table.AddRow();
    table.SetLongAt(0, i, i);
  }
  const int columns[] = {0, -1};
  for (int g = 0; g < groupIndexes; ++g) table.GroupBy(columns);
  return table;
}

class ReportTbl : public ::testing::Test {
 protected:
  // The window layer is shared between tests, so it is reset on both sides of each one.
  void SetUp() override { ResetWindowLayer(); }
  void TearDown() override { ResetWindowLayer(); }
};

TEST_F(ReportTbl, BandsComeInOrderWithTheirNamesAndTheProgressOfEachRow) {
  // Three rows and two group levels give 18 calls: the header, five for each row, the last row and
  // the trailer. Levels run upwards both before and after a row; the closing bands are not
  // reversed.
  CSqlTable table = Rows(3, 2);
  Recorder doc(&table, true);
  doc.Run();
  const std::vector<std::string> expected = {
      "header",     "before(0,0)", "before(1,0)", "row(0)",      "after(0,0)", "after(1,0)", "before(0,1)",
      "before(1,1)", "row(1)",     "after(0,1)", "after(1,1)",  "before(0,2)", "before(1,2)", "row(2)",
      "after(0,2)", "after(1,2)",  "last",       "trailer"};
  EXPECT_EQ(doc.calls, expected);
  const std::vector<std::string> bands = {
      "Header",     "BeforeGroup", "BeforeGroup", "EveryRow",   "AfterGroup", "AfterGroup", "BeforeGroup",
      "BeforeGroup", "EveryRow",   "AfterGroup", "AfterGroup", "BeforeGroup", "BeforeGroup", "EveryRow",
      "AfterGroup", "AfterGroup",  "LastRow",    "Trailer"};
  EXPECT_EQ(doc.bands, bands);
  // Rows 1 and 2 see the progress set after the row before; the last-row
  // band sees the one of row 2: 0, 33, 66, never 100.
  EXPECT_EQ(doc.progress, (std::vector<int>{0, 0, 33, 66}));
  // Run has to put the status text back and hide the progress once the bands are done.
  EXPECT_EQ(doc.m_doc->GetStateText(), CString("Prêt"_w));
  EXPECT_FALSE(doc.m_doc->IsProgressShown());
}

TEST_F(ReportTbl, WithoutRowsOrWithoutDocument) {
  CSqlTable empty = Rows(0, 1);
  // The table has a group index but no row, so no group band runs while the header, last-row and
  // trailer bands still do.
  Recorder none(&empty, true);
  none.Run();
  EXPECT_EQ(none.calls, (std::vector<std::string>{"header", "last", "trailer"}));

  CSqlTable one = Rows(1, 0);
  Recorder single(&one, true);
  single.Run();
  // The progress set after a row counts the rows before it, so a single row leaves it at 0 for the
  // last-row band.
  EXPECT_EQ(single.progress, (std::vector<int>{0, 0}));

  // No document: every band still runs, nothing is named.
  CSqlTable two = Rows(2, 1);
  Recorder blind(&two, false);
  blind.Run();
  // The header and trailer make 2, each of the two rows has a group band on either side for 3, and
  // the last-row band adds 1: nine in all.
  EXPECT_EQ(blind.calls.size(), 2u + 2u * 3u + 1u);
  for (const std::string& band : blind.bands) EXPECT_EQ(band, "");
}

TEST_F(ReportTbl, NeedHeightBreaksOnlyPastTheLimitAndKeepsTheBandName) {
  CSqlTable table = Rows(1, 0);
  Recorder doc(&table, true);
  CReportPreviewDialog* d = doc.m_doc;
  d->SetPageMargins(100, 100, d->GetPageWidth() - 100, 2000);
  d->SetSection("EveryRow");
  d->SetPosition(BOTTOM, 1500);
  // The heights tested below depend on this limit, so the test stops if the margin is not at 2000.
  ASSERT_EQ(d->ResolvePosition(BOTTOMMARGIN), 2000);

  doc.NeedHeight(500);  // 1500 + 500 = 2000: it fits
  EXPECT_TRUE(doc.calls.empty());
  EXPECT_EQ(d->GetPageCount(), 1);

  // One unit more ends at 2001 and breaks the page: the trailer closes the old page, then the
  // header opens the new one.
  doc.NeedHeight(501);
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"trailer", "header"}));
  EXPECT_EQ(doc.bands, (std::vector<std::string>{"Trailer", "Header"}));
  EXPECT_EQ(d->GetPageCount(), 2);
  // The trailer and header bands change the section name, so NeedHeight has to restore that of the
  // band that was interrupted.
  EXPECT_EQ(d->GetSection(), CString("EveryRow"));

  // AdvanceHeight moves the position by the height after the check.
  d->SetPosition(BOTTOM, 300);
  // 300 + 40 is far from the limit, so no page break interferes and the position moves to 340.
  doc.AdvanceHeight(40);
  EXPECT_EQ(d->ResolvePosition(BOTTOM), 340);
}

}  // namespace
