// The Nordic and jumping penalty sheet on the Nordic document frame: its
// calculation printed in the columns of its edition's layout, read back
// from its PDF; a race the database refuses to write is said on the sheet.
#include "documents/ReportPenaFond.h"

#include <string>

#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/documents/DocumentsFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Each test fills a race through Field, runs a sheet and searches the text of its PDF; the parent
// window lives as long as the test because the sheets receive it as a raw pointer.
class NordicPenaltySheet : public ResultsTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    parent = std::make_unique<DocumentParent>();
    ResultsTest::SetUp();
  }
  void TearDown() override {
    ResultsTest::TearDown();
    // The list of open previews outlasts the sheets, which are locals of the test, so it is
    // emptied while the parent still exists.
    OpenPreviews().RemoveAll();
    parent.reset();
    ResetWindowLayer();
  }
  // Competitors C1.. in finishing order, with their list points ("null"
  // for none).
  void Field(const std::vector<const char*>& points) {
    int bib = 1;
    for (const char* point : points) {
      const std::string code = "VSNC" + std::to_string(bib);
      Entry(code, bib, "M", 2000, "U16", "NOM" + std::to_string(bib));
      // The points go into the SQL unquoted, so "null" becomes a real NULL; the row must already
      // exist for the update to reach it.
      Run({std::string("Update Resultat Set Point = ") + point + " Where Code_coureur = '" + code + "'"});
      // Each place is 250 ms behind the one before: bib 1 has 60.25 s, bib 6 has 61.50 s.
      RunTime(code, 1, 60000 + 250 * bib);
      ++bib;
    }
  }
  std::string Printed(CReportPenaFond& sheet, const std::string& name) {
    sheet.Run();
    const std::string pdf = KeptOutput(name, "documents");
    EXPECT_NE(sheet.GetDocument(), nullptr);
    // EXPECT_NE does not stop the function, so this keeps a null document from being dereferenced;
    // the empty text then fails the caller's searches.
    if (!sheet.GetDocument()) return std::string();
    EXPECT_TRUE(sheet.GetDocument()->ExportPdf(pdf.c_str()));
    return PdfText(pdf);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::unique_ptr<DocumentParent> parent;
};

TEST_P(NordicPenaltySheet, TheNordicSheetPrintsTheTypedPenaltyAndARefusal) {
  Race("FOND", "10K", 1, 800);
  Field({"30", "null", "10", "20", "40", "5"});
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Nom_dt, Code_Nation_dt) "
       "Values (1, 1, 'DELEGUE Jean', 'FRA')"});
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  CReportPenaFond sheet(&base(), t.get(), CReportPenaFond::kEditionCode, 800, "35", parent.get(), nullptr);
  const std::string text = Printed(sheet, "penalty-nordic.pdf");
  // By hand: the first five hold 30, none, 10, 20 and 40; the three lowest make 60.00, and 60.00 /
  // 3.75 = 16.00. The 5 of the sixth finisher stays out. The typed 35 is applied in place of the
  // 16.00.
  for (const char* part : {"Calcul de la Pénalité", "5 MEILLEURS A L'ARRIVEE", "TOTAL", "60.00", "3.75",
                           "PENALITE CALCULEE", "16.00", "PENALITE APPLIQUEE", "35.00", "300.00",
                           "DELEGUE Jean (FRA )", "Page n°1"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  EXPECT_DOUBLE_EQ(sheet.GetPenalty().applied, 35.0);

  // From here every update of an Epreuve row aborts, so the trigger has to come after the first
  // sheet has run.
  Run({"Create Trigger Refus Before Update On Epreuve Begin Select Raise(Abort, 'refus'); End"});
  auto again = Load();
  again->m_categ = "*";
  again->m_sexe = "T";
  CReportPenaFond refused(&base(), again.get(), CReportPenaFond::kEditionCode, 800, "", parent.get(), nullptr);
  const std::string said = Printed(refused, "penalty-nordic-refused.pdf");
  EXPECT_TRUE(Has(said, "Enregistrement de la pénalité de l'épreuve impossible")) << said;
  EXPECT_FALSE(refused.GetWriteError().IsEmpty());
}

NIVALO_SQLITE_ONLY(NordicPenaltySheet);

}  // namespace
