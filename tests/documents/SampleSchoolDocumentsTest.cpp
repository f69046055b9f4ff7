// The ski-school, team and circuit documents printed on the sample with
// the installation's layout settings, left as PDF under the build folder
// and as a picture of their first page under build/pictures, and read back
// as a reader would against independent queries of the sample.
#include <algorithm>

#include "documents/ReportResultatKle.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

class SampleSchoolDocuments : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // Finds each text after the one before; false at the first missing.
  static ::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& items,
                                            size_t from = 0) {
    size_t at = from;
    for (const std::string& item : items) {
      const size_t here = text.find(item, at);
      if (here == std::string::npos) return ::testing::AssertionFailure() << item << " not after " << at;
      at = here + item.size();
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SampleSchoolDocuments, TheSkiSchoolResultsReadAsTheSchoolsDocument) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  m_base->SetManche(1);
  auto t = Results();
  CReportResultatKle doc(false, m_base.get(), "KLE_RESULTAT", "", t.get(), m_parent.get(), nullptr, false);
  doc.Run();
  int pages = 0;
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  const std::string text = KeptDocument(d, "school-results", &pages);
  EXPECT_EQ(pages, d->GetPageCount());
  EXPECT_TRUE(InOrder(text, {"Flocons et Étoiles", "Géant École de Ski", "Résultats École de Ski", "Ouvreur",
                             "VIDAL Marc (N°carte:12345)", "Temps de Base Retenu", "Or", "Argent", "Pourcentage",
                             "Temps"}))
      << text;

  // The pupils with two runs by their total, worked out by the database.
  auto ranked = Query(
      "Select r.Nom, r.Prenom From Resultat r Join Resultat_Manche a On a.Code_evenement = r.Code_evenement And "
      "a.Code_coureur = r.Code_coureur And a.Code_manche = 1 Join Resultat_Manche b On b.Code_evenement = "
      "r.Code_evenement And b.Code_coureur = r.Code_coureur And b.Code_manche = 2 Where r.Code_evenement = 2 And "
      "a.Tps_chrono > 0 And b.Tps_chrono > 0 Order By a.Tps_chrono + b.Tps_chrono");
  ASSERT_EQ(ranked->GetNbRows(), 8);
  std::vector<std::string> names;
  for (int i = 0; i < ranked->GetNbRows(); ++i)
    names.push_back(cp1252::ToUtf8((ranked->GetStringAt(0, i) + " " + ranked->GetStringAt(1, i)).str()));
  const size_t first = text.find("Clt");
  EXPECT_TRUE(InOrder(text, names, first)) << text;
  // Those without a total come after them, under their status.
  const size_t last = text.find(names.back());
  EXPECT_GT(text.find("ABSENTS"), last);
  EXPECT_GT(text.find("ISNARD Léna"), text.find("ABSENTS"));
  EXPECT_NE(text.find("DISQUALIFIES"), std::string::npos);
  EXPECT_EQ(text.find("OUT"), std::string::npos);
  for (int p = 1; p <= pages; ++p)
    EXPECT_NE(text.find("Page n°" + std::to_string(p)), std::string::npos) << p;
  EXPECT_NE(text.find("Remise des médailles à 17 h au front de neige"), std::string::npos);
}

}  // namespace
