// Editions printed from the chooser end to end on the sample competition
// with the installation's own files: each leaves its PDF under the build
// folder, read back as a reader would.
#include "documents/EditionCourse.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionMakers.h"
#include "print/ReportPreviewDialog.h"
#include "sources/ListeCateg.h"
#include "tests/editions/menu/DispatchFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

class ChooserPrinted : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    DispatchTest::TearDown();
  }
  // The PDF of what the code printed (a document or a template), its text.
  std::string Printed(CChronoEdition& chooser, const char* code, const std::string& name) {
    const std::string pdf = KeptOutput(name + ".pdf", "editions");
    std::remove(pdf.c_str());
    Reached reached(true);
    reached.onReached = [&](EditionCall& call) {
      if (call.target == "CSqlReport") call.pdfOutput = pdf.c_str();
    };
    reached.onPrinted = [&](const EditionCall&, CReportPreviewDialog* doc) {
      if (doc) EXPECT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().str();
    };
    chooser.PrintEdition(code);
    EXPECT_TRUE(std::filesystem::exists(pdf)) << code << ": " << reached.All();
    return PdfText(pdf);
  }
  TestUser user;
};

TEST_F(ChooserPrinted, EachEntryLeavesItsPdf) {
  struct Case {
    const char* code;
    const char* name;
    bool category;
    std::vector<const char*> texts;
  } cases[] = {
      {"ALP_RESULTAT_COURSE_OFFICIEL", "chooser-official-results", true, {"Coupe des Écrins", "Résultats Officiels"}},
      {"ALP_HOMOLOGATION", "chooser-homologation", false, {"Coupe des Écrins"}},
      {"CHA_LYT_CHALLENGE_DETAIL", "chooser-challenge", true, {"Challenge : détail", "Coupe des Écrins", "MARTIN"}},
      {"ALP_RESULTAT_V2_ResultatsCategories", "chooser-results-by-category", true, {"Résultats par catégorie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.category)
      user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
    CChronoEdition chooser(nullptr, m_base.get(), "ALP");
    const std::string text = Printed(chooser, c.code, c.name);
    EXPECT_EQ(user.Pending(), 0);
    for (const char* t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  }

  // The homologation sheets of the Nordic activities and the combined edition.
  GetEditionMakers().paramEditionCombine = [](CWnd*, CombineEditionValues&) { return true; };
  ASSERT_NO_FATAL_FAILURE(MakeActivity("SAUT", nullptr, 1));
  CChronoEdition jump(nullptr, m_base.get(), "SAUT");
  EXPECT_NE(Printed(jump, "NOR_HOMOLOGATION", "chooser-homologation-jumping").find("Homologation Saut"),
            std::string::npos);
  const std::string combined = Printed(jump, "RESULTAT_LYT_COMBINE", "chooser-combined");
  for (const char* part : {"Classement Combiné", "Meilleurs hommes : 2", "Meilleures dames : 1", "Ordre : Equipe"})
    EXPECT_NE(combined.find(part), std::string::npos) << part << "\n" << combined;
  GetEditionMakers().paramEditionCombine = nullptr;
}

}  // namespace
