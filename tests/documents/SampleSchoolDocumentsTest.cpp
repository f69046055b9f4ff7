// The ski-school, team and circuit documents printed on the sample with
// the installation's layout settings, left as PDF under the build folder
// and as a picture of their first page under build/pictures, and read back
// as a reader would against independent queries of the sample.
#include <algorithm>

#include "documents/ReportChallengePerformance.h"
#include "documents/ReportEquipe.h"
#include "documents/ReportResultatKle.h"
#include "documents/ReportResultatQualifKle.h"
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

TEST_F(SampleSchoolDocuments, TheChallengeAndTheQualificationOfTheSchools) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  Run(cp1252::FromUtf8("Insert Into Evenement_Performance (Code_epreuve, Code_evenement, Libelle, Sexe, Categ, "
                       "Correction) Values ('FE1', 2, 'Flocons et Étoiles U12', '?', 'U12', 0)"));
  Run(cp1252::FromUtf8("Insert Into Evenement_Performance (Code_epreuve, Code_evenement, Libelle, Sexe, Categ, "
                       "Correction) Values ('FE2', 2, 'Flocons et Étoiles U10', '?', 'U10', 0)"));
  auto t = CReportChallengePerformance::ChallengeTable(m_base.get());
  CReportChallengePerformance challenge(false, m_base.get(), "KLE_RESULTAT_PERFORMANCE", "", t.get(),
                                        m_parent.get(), nullptr);
  challenge.Run();
  int pages = 0;
  const std::string text = KeptDocument(Keep(challenge.GetDocument()), "school-challenge", &pages);
  EXPECT_EQ(pages, 1);
  // The centres by the sum of their best pupil of each race, recomputed
  // from what the database stored.
  auto centres = Query("Select Kle, Sum(Pts) From Resultat_Performance Group By Kle Order By Sum(Pts) Desc");
  ASSERT_EQ(centres->GetNbRows(), 3);
  std::vector<std::string> headings;
  for (int i = 0; i < centres->GetNbRows(); ++i) {
    char total[32];
    std::snprintf(total, sizeof total, "%.2f", centres->GetDoubleAt(1, i));
    headings.push_back(std::to_string(i + 1) + ") " + cp1252::ToUtf8(centres->GetStringAt(0, i).str()) + " :");
    headings.push_back(total);
  }
  EXPECT_TRUE(InOrder(text, headings)) << text;
  EXPECT_NE(text.find("Challenge Performance des Écoles"), std::string::npos);

  // The qualification: one place per run and two on the total.
  auto q = Results();
  CReportResultatQualifKle qualif(false, m_base.get(), "KLE_RESULTAT_QUALIF", "", q.get(), m_parent.get(), nullptr,
                                  false, 1, 1, 2, true, true);
  qualif.Run();
  const std::string qtext = KeptDocument(Keep(qualif.GetDocument()), "school-qualification");
  auto codes = Query("Select Critere, Nom, Prenom From Resultat Where Code_evenement = 2 And Critere Is Not Null "
                     "Order By Critere, Nom");
  ASSERT_EQ(codes->GetNbRows(), 5);
  std::vector<std::string> order = {"Qualifiés Manche 1"};
  for (int i = 0; i < codes->GetNbRows(); ++i) {
    const std::string code = cp1252::ToUtf8(codes->GetStringAt(0, i).str());
    if (code == "B-1") order.push_back("Qualifiés Manche 2");
    if (code == "T-1") order.push_back("Qualifiés Au Total des 2 Manches");
    order.push_back(code);
  }
  order.push_back("Suite Classement Total des 2 Manches");
  EXPECT_TRUE(InOrder(qtext, order)) << qtext;
}

TEST_F(SampleSchoolDocuments, TheClubTeamsOfTheWomensRace) {
  auto t = Results();
  t->m_categ = "*";
  t->m_sexe = "F";
  for (int r = t->GetNbRows() - 1; r >= 0; --r)
    if (t->GetString("Sexe", r) != "F") t->RemoveRows(r, 1);
  CReportEquipe doc(m_parent.get(), "EQUIPE_CLUB", "", t.get(), m_base.get(), false, nullptr);
  doc.Run();
  int pages = 0;
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "teams-club", &pages);
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(InOrder(text, {"Coupe des Écrins", "Slalom Dames", "Classement par Équipes de Club"})) << text;

  // The teams worked out from the database: each club's timed women by
  // their total, in threes; a team of three has the sum of its times.
  auto women = Query(
      "Select r.Club, r.Comite, r.Nom, r.Prenom, a.Tps_chrono + b.Tps_chrono From Resultat r Join Resultat_Manche a "
      "On a.Code_evenement = r.Code_evenement And a.Code_coureur = r.Code_coureur And a.Code_manche = 1 Join "
      "Resultat_Manche b On b.Code_evenement = r.Code_evenement And b.Code_coureur = r.Code_coureur And "
      "b.Code_manche = 2 Where r.Code_evenement = 1 And r.Sexe = 'F' And a.Tps_chrono > 0 And b.Tps_chrono > 0 "
      "Order By r.Club, a.Tps_chrono + b.Tps_chrono");
  struct Team {
    std::string heading;
    long total;
    std::vector<std::string> members;
  };
  std::vector<Team> teams;
  for (int i = 0; i < women->GetNbRows();) {
    const CString club = women->GetStringAt(0, i);
    std::vector<int> rows;
    for (; i < women->GetNbRows() && women->GetStringAt(0, i) == club; ++i) rows.push_back(i);
    for (size_t k = 0; k + 3 <= rows.size(); k += 3) {
      Team team{cp1252::ToUtf8((club + " - " + women->GetStringAt(1, rows[k])).str()), 0, {}};
      for (size_t m = k; m < k + 3; ++m) {
        team.total += women->GetLongAt(4, rows[m]);
        team.members.push_back(cp1252::ToUtf8((women->GetStringAt(2, rows[m]) + " " + women->GetStringAt(3, rows[m])).str()));
      }
      teams.push_back(team);
    }
  }
  ASSERT_FALSE(teams.empty());
  std::stable_sort(teams.begin(), teams.end(), [](const Team& a, const Team& b) { return a.total < b.total; });
  std::vector<std::string> order;
  for (size_t k = 0; k < teams.size(); ++k) {
    order.push_back(std::to_string(k + 1) + ") " + teams[k].heading);
    for (const std::string& m : teams[k].members) order.push_back(m);
    char total[32];
    const long ms = teams[k].total;
    std::snprintf(total, sizeof total, "%ld:%02ld.%02ld", ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10);
    order.push_back(total);
  }
  EXPECT_TRUE(InOrder(text, order)) << text;
  EXPECT_NE(text.find("Page n°1"), std::string::npos);
}

}  // namespace
