// The forerunner lists printed through the print document, read back from
// the PDF as a reader would.
#include "documents/OuvreurEditions.h"
#include "platform/window/Window.h"
#include "points/Ouvreurs.h"
#include "print/ReportPreviewDialog.h"
#include "print/TableList.h"
#include "tests/points/ForerunnerFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs a forerunner list through the print document and reads the PDF back as text. The window
// layer is reset before the base fixture starts and after it has ended, so no window state passes
// from one test to the next.
class OuvreurEditions : public ForerunnerTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ForerunnerTest::SetUp();
  }
  void TearDown() override {
    ForerunnerTest::TearDown();
    ResetWindowLayer();
  }
  // The text of the list printed into a PDF kept under the build folder.
  std::string Printed(const CSqlTableChrono& table, const char* mode, const std::string& file,
                      int* pages = nullptr) {
    CReportPreviewDialog* doc = DocOpenWindowless("ouvreurs");
    PrintOuvreurEdition(doc, table, mode, false);
    const std::string pdf = KeptOutput(file, "documents");
    // A PDF left by an earlier run would otherwise be read if writing failed. The result is
    // ignored, as a missing file is fine.
    std::remove(pdf.c_str());
    // This closes the document, so doc must not be used afterwards; the page count is therefore
    // taken from the file.
    EXPECT_EQ(DocWritePdfAndClose(doc, pdf.c_str()), 1);
    if (pages) *pages = PdfPageCount(pdf);
    return PdfText(pdf);
  }
  static size_t At(const std::string& text, const std::string& what) { return text.find(what); }
};

TEST_P(OuvreurEditions, TheAlpineClassificationAndTheRecapPrintAsLists) {
  Event(99, "", 1, "SL", "Edition");
  Event(13, "ALPIN3", 1, "SL", "Course A");
  Instructor(1, "MF", "1", "BLANC");
  Instructor(2, "MF", "1", "[NOIR]");  // a name that looks like a style
  Instructor(3, "MF", "2", "VERT");
  // Against the best time of 60000, 63000 is 3000 / 60000 = 5.00 % behind, the figure looked for
  // in the printed list.
  Runner(13, "MON1", 1, {60000}, "FORCE", "0");
  Runner(13, "MON2", 2, {63000});
  Runner(13, "MON3", 3, {70000});  // 16.67 %: no group
  // Gives two runners the names of instructors 1 and 2. VERT gets no such runner.
  Run({"Update Resultat Set Nom = 'BLANC' Where Code_coureur = 'MON1'",
       "Update Resultat Set Nom = '[NOIR]' Where Code_coureur = 'MON2'"});
  auto t = Edition(99);
  TestUser user;
  // The race set up above is ALPIN3, and a message for each of the other two levels is expected.
  user.Expect(IDOK, "Erreur Niveau ALPIN1").Expect(IDOK, "Erreur Niveau ALPIN2");
  RunOuvreurChallengeMode(*t, "1", false);
  const std::string text = Printed(*t, "1", "ouvreurs-alpins.pdf");
  EXPECT_NE(At(text, "Classement des Ouvreurs Alpins (saison 2028)"), std::string::npos) << text;
  EXPECT_NE(At(text, "Nom Prénom"), std::string::npos);
  // Both names must be present before their positions are compared, since npos would make the
  // order meaningless.
  ASSERT_NE(At(text, "BLANC P"), std::string::npos) << text;
  ASSERT_NE(At(text, "[NOIR] P"), std::string::npos) << text;
  EXPECT_LT(At(text, "BLANC P"), At(text, "[NOIR] P"));
  EXPECT_NE(At(text, "Course A : Manche 1"), std::string::npos);
  EXPECT_NE(At(text, "5.00%"), std::string::npos);

  // The recap gets a table of its own, apart from the one the classification has worked on.
  auto recap = Edition(99);
  RunOuvreurChallengeMode(*recap, "KLE_OUVREUR_RECAP", false);
  const std::string r = Printed(*recap, "KLE_OUVREUR_RECAP", "ouvreurs-recapitulatif.pdf");
  EXPECT_NE(At(r, "Récapitulatif des Ouvreurs (saison 2028)"), std::string::npos) << r;
  EXPECT_NE(At(r, "BLANC"), std::string::npos) << r;
  EXPECT_EQ(At(r, "VERT"), std::string::npos) << "no list entry, not in the recap";
  EXPECT_NE(At(r, "6.00"), std::string::npos);
}

TEST_P(OuvreurEditions, ALongListBreaksItsPagesWithTheHeadingsOnEach) {
  CSqlTable table;
  table.AddColumn(new CSqlField(new CSqlLong, "Code"));
  table.AddColumn(new CSqlField(new CSqlChar(40), "Nom"));
  for (int k = 1; k <= 130; ++k) {
    table.AddRow();
    // Rows count from 0 and the codes from 1, so row 0 holds Nom1 and row 129 Nom130.
    table.SetLongAt(0, k - 1, k);
    table.SetStringAt(1, k - 1, ("Nom" + std::to_string(k)).c_str());
  }
  CReportPreviewDialog* doc = DocOpenWindowless("liste");
  const char* numero = "Numéro"_w;
  EXPECT_EQ(PrintTableList(doc, table, "Liste", {{"Code", numero, 200, true}, {"Nom", "Nom", 500}}), 130);
  // Read before the document is written and closed, then compared with the page count of the file.
  const int pages = doc->GetPageCount();
  const std::string pdf = KeptOutput("liste-longue.pdf", "documents");
  ASSERT_EQ(DocWritePdfAndClose(doc, pdf.c_str()), 1);
  EXPECT_GE(pages, 3);
  EXPECT_EQ(PdfPageCount(pdf), pages);
  for (int p = 1; p <= pages; ++p) {
    // Extracts one page at a time, so a heading on page 1 cannot stand in for a missing one on
    // page 2.
    const std::string page = Capture("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                     Quoted(pdf) + " - 2>/dev/null");
    EXPECT_NE(page.find("Numéro"), std::string::npos) << "page " << p;
  }
  const std::string text = PdfText(pdf);
  // The newline ends the name; without it, Nom1 would also be found in Nom10. It works because the
  // name is the last column.
  for (int k : {1, 65, 130}) EXPECT_NE(text.find("Nom" + std::to_string(k) + "\n"), std::string::npos) << k;
}

NIVALO_SQLITE_ONLY(OuvreurEditions);

}  // namespace
