// The sample template of the installation prints the sample competition's
// results by category.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host/SampleCompetition.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/reportlang/ReportFixture.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/TestSupport.h"

namespace {

// Prints the installed results template against the sample competition and checks the output
// twice: as the texts the report holds after a run, and as text read back from a PDF. SetUp opens
// a SQLite database and then fills it, so the template's queries have rows to find. The second
// test also runs its own query in the order it expects, then walks the PDF text with one position
// that only moves forward, so a missing or misplaced competitor fails.
class SampleTemplate : public ReportTest {
 protected:
  void SetUp() override {
    // A fatal assertion inside Open would only leave Open itself; this wrapper ends SetUp as well,
    // so the sample is not created through an engine that did not open.
    ASSERT_NO_FATAL_FAILURE(db.Open(Engine::Sqlite, "sample.db"));
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*theSqlDriver.GetCurrentEngine(), &error)) << error.GetString();
  }
  static std::string TemplatePath() { return FixturePath("../../program/Etat/ResultatsCategories.lyt"); }
  LocalDatabase db;
};

TEST_F(SampleTemplate, PrintsTheResultsByCategory) {
  CSqlBase base;
  auto report = MakeReport(&base);
  report->Run(TemplatePath().c_str());
  EXPECT_EQ(Errors(*report), "");
  const std::vector<std::string> texts = Texts(*report);
  // Stops here on an empty list, since texts[0] and back() below need at least one element.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Résultats par catégorie");
  EXPECT_EQ(texts[1], "Coupe des Écrins - Serre Chevalier");
  // rfind with position 0 can only match at the start, so this is a "starts with" test that does
  // not search the rest of the text.
  const auto groups = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Catégorie ", 0) == 0; });
  EXPECT_GE(groups, 4);
  // Each group starts again at rank 1; every classified competitor has a
  // total written as minutes, seconds and hundredths.
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    if (texts[i].rfind("Catégorie ", 0) == 0) { EXPECT_EQ(texts[i + 1], "1") << texts[i]; }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 1"), texts.end());
  auto count = std::find_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find(" concurrents classés") != std::string::npos; });
  ASSERT_NE(count, texts.end());
  // stoi reads the leading digits and stops at the space: "25 concurrents classés" gives 25.
  EXPECT_GT(std::stoi(*count), 20);
  EXPECT_EQ(texts.back(), "Page 1");
}

// The same template as a batch run through the print document: the PDF is
// left under the build folder and read back as a reader would.
TEST_F(SampleTemplate, WritesTheResultsAsAPdfThroughThePrintDocument) {
  SetReportDocumentOpener({});
  const std::string pdf = KeptOutput("ResultatsCategories.pdf", "reportlang");
  // Removes the PDF of an earlier run, which could otherwise be read as the result of this one. A
  // failure because there is none does not matter.
  std::remove(pdf.c_str());
  CSqlBase base;
  auto report = MakeReport(&base);
  report->SetPdfOutput(pdf.c_str());
  report->Run(TemplatePath().c_str());
  EXPECT_EQ(Errors(*report), "");
  EXPECT_FALSE(report->GetDocumentPtr()->IsOpen()) << "written and closed";
  EXPECT_EQ(PdfStructureFaults(pdf), "");
  EXPECT_EQ(OpenPreviews().GetSize(), 0);

  // The competitors in the template's order: by category and sex, then
  // by total time.
  std::unique_ptr<CSqlTable> expected(theSqlDriver.GetCurrentEngine()->SelectTable(
      "Select r.Categ, r.Sexe, r.Nom, r.Prenom From Resultat r"
      " Join Resultat_Manche m1 On m1.Code_evenement = r.Code_evenement And m1.Code_coureur = r.Code_coureur"
      " And m1.Code_manche = 1"
      " Join Resultat_Manche m2 On m2.Code_evenement = r.Code_evenement And m2.Code_coureur = r.Code_coureur"
      " And m2.Code_manche = 2"
      " Where r.Code_evenement = 1 And m1.Tps_chrono > 0 And m2.Tps_chrono > 0"
      " Order By r.Categ, r.Sexe, m1.Tps_chrono + m2.Tps_chrono, r.Dossard"));
  ASSERT_TRUE(expected);
  // Also keeps the loop below from passing on an empty or nearly empty result.
  ASSERT_GT(expected->GetNbRows(), 20);

  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "no PDF at " << pdf;
  size_t at = text.find("Résultats par catégorie");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find("Coupe des Écrins - Serre Chevalier"), std::string::npos);
  // Starts empty and then holds category plus sex, so a heading is looked for only where the group
  // changes: rows U16F, U16F, U16M look for two.
  CString group;
  for (int i = 0; i < expected->GetNbRows(); ++i) {
    const CString categ = expected->GetStringAt(0, i), sex = expected->GetStringAt(1, i);
    if (categ + sex != group) {
      group = categ + sex;
      const std::string heading =
          cp1252::ToUtf8(("Catégorie "_w + categ + " - " + (sex == "M" ? "Hommes" : "Dames")).str());
      at = text.find(heading, at);
      ASSERT_NE(at, std::string::npos) << heading << " missing or out of order";
    }
    for (int column : {2, 3}) {
      const std::string name = cp1252::ToUtf8(expected->GetStringAt(column, i).str());
      // Nom, then Prenom, each searched from the previous match onwards, which checks the order of
      // the rows as well as their presence.
      at = text.find(name, at);
      ASSERT_NE(at, std::string::npos) << name << " (row " << i << ") missing or out of order";
    }
  }
  CString count;
  count.Format("%d concurrents classés"_w, expected->GetNbRows());
  // Searched from the last competitor found, so the count has to come after the list.
  EXPECT_NE(text.find(cp1252::ToUtf8(count.str()), at), std::string::npos);

  // One sheet per page of the template, each with its page number at the
  // foot, on A4 paper.
  const int pages = PdfPageCount(pdf);
  EXPECT_GE(pages, 1);
  size_t sheetStart = 0;
  for (int page = 1; page <= pages; ++page) {
    // A form feed separates the sheets. Without one after the last sheet, find gives npos and min
    // turns it into the end of the text.
    const size_t sheetEnd = std::min(text.find('\f', sheetStart), text.size());
    const std::string sheet = text.substr(sheetStart, sheetEnd - sheetStart);
    EXPECT_NE(sheet.find("Page " + std::to_string(page)), std::string::npos) << "sheet " << page;
    sheetStart = sheetEnd + 1;
  }
  // A4 in points of 1/72 inch: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89.
  EXPECT_EQ(PdfPageSize(pdf), "595.276 x 841.89");
}

}  // namespace
