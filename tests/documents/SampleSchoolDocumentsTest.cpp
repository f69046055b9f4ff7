// The ski-school, team and circuit documents printed on the sample with
// the installation's layout settings, left as PDF under the build folder
// and as a picture of their first page under build/pictures, and read back
// as a reader would against independent queries of the sample.
#include <algorithm>
#include <sstream>
#include <utility>

#include "documents/ReportChallengePerformance.h"
#include "documents/ReportEquipe.h"
#include "documents/ReportEtiquette.h"
#include "documents/ReportGroupe.h"
#include "documents/ReportGroupeClub.h"
#include "documents/ReportGroupeTableau.h"
#include "documents/SkiercrossTableau.h"
#include "platform/UserInterface.h"
#include "documents/ReportResultatKle.h"
#include "documents/ReportResultatQualifKle.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Runs each school, team, circuit or bracket document over a results table and checks the text
// extracted from its PDF. A test first puts m_base, the context shared by table and document, on
// the right event, run or season, and only then asks for its table, since the document works from
// both. The expected lines are mostly rebuilt from SQL into a list in reading order, and InOrder
// walks the text with that list. Queries on data a document stores, such as challenge points and
// qualification codes, have to follow that document's Run().
class SampleSchoolDocuments : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    // A fatal assertion inside OpenSample only leaves OpenSample; the macro makes it end SetUp
    // too, and the test body is then not run on a sample that failed to open.
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // Finds each text after the one before; false at the first missing.
  static ::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& items,
                                            size_t from = 0) {
    // The search position moves past each match, so an item listed twice needs two occurrences:
    // "AB", "AB" is found in "ABAB" at 0 and 2, but fails on "AB". Other text may stand between
    // items. A start of npos finds nothing, so a failed search can be passed as from and is
    // reported as a failure.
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
  // Only times above 0 count, because a run without a time holds zero or a negative status. The
  // fixed count keeps an empty or shortened query from making the order check below pass on too
  // few names.
  ASSERT_EQ(ranked->GetNbRows(), 8);
  std::vector<std::string> names;
  for (int i = 0; i < ranked->GetNbRows(); ++i)
    names.push_back(cp1252::ToUtf8((ranked->GetStringAt(0, i) + " " + ranked->GetStringAt(1, i)).str()));
  // The ranking is searched from the first "Clt" on, so a pupil's name higher up the page can't
  // stand in for his row. If "Clt" is missing, first is npos and InOrder fails.
  const size_t first = text.find("Clt");
  EXPECT_TRUE(InOrder(text, names, first)) << text;
  // Those without a total come after them, under their status.
  const size_t last = text.find(names.back());
  EXPECT_GT(text.find("ABSENTS"), last);
  EXPECT_GT(text.find("ISNARD Léna"), text.find("ABSENTS"));
  EXPECT_NE(text.find("DISQUALIFIES"), std::string::npos);
  // The search is case-sensitive and covers the whole text: "Ouvreur" in the heading doesn't trip
  // it, but "OUT" in capitals anywhere would.
  EXPECT_EQ(text.find("OUT"), std::string::npos);
  for (int p = 1; p <= pages; ++p)
    EXPECT_NE(text.find("Page n°" + std::to_string(p)), std::string::npos) << p;
  EXPECT_NE(text.find("Remise des médailles à 17 h au front de neige"), std::string::npos);
}

// Each pupil with a run timed gets his label with the medal of his best
// run against the forerunners' best base time, VIDAL's 49.00 s of run 2 at
// 5 %: 46.66 s. ARNAUD 50.10 is 7.37 % behind (Or, up to 12 %), FABRE
// 52.50 12.51 % (Argent, up to 20 %), GAUTIER, out in run 2, 54.00 on run
// 1: 15.73 %.
TEST_F(SampleSchoolDocuments, EveryClassifiedPupilGetsHisMedalLabel) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  m_base->SetManche(1);
  auto t = Results();
  CReportEtiquetteKle doc("ETIQUETTE_KLE", "Etiquettes élèves"_w, t.get(), m_base.get(), 8, 1, false, nullptr,
                          m_parent.get());
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "school-medal-labels.pdf");
  // The pupils are grouped by medal and not by label order. Each name is searched from the start
  // of the text, so the order in which the labels print doesn't matter here.
  const std::pair<const char*, const char*> kMedals[] = {
      {"ARNAUD Lina", "Or"},      {"BARRE Tom", "Or"},     {"CHABERT Eva", "Or"},      {"DUMAS Léo", "Or"},
      {"EYMARD Rose", "Or"},      {"FABRE Noah", "Argent"}, {"JOUBERT Axel", "Argent"}, {"MICHEL Sam", "Argent"},
      {"GAUTIER Alba", "Argent"}};
  for (const auto& [name, medal] : kMedals) {
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << name << "\n" << text;
    // Searching from the name's position takes the first level printed after that name, which ties
    // the medal to this pupil's label and not to an earlier one.
    const size_t level = text.find("Niv.:", at);
    ASSERT_NE(level, std::string::npos) << name;
    // "Niv.:" is five bytes long, so level + 5 is the first character after it. Reading with >>
    // skips the spaces and stops at the next one, so the whole word is compared and a longer word
    // beginning with "Or" would not pass.
    std::istringstream rest(text.substr(level + 5));
    std::string word;
    rest >> word;
    EXPECT_EQ(word, medal) << name;
  }
  for (const char* none : {"HUGUES", "ISNARD", "LAGIER"}) EXPECT_EQ(text.find(none), std::string::npos) << none;
}

TEST_F(SampleSchoolDocuments, TheChallengeAndTheQualificationOfTheSchools) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  // The statement holds accented letters and the database text is read back as cp1252, so it is
  // converted before it is run. Both races are inserted before ChallengeTable is called on the
  // event.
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
    // Rank with name and total are separate items, so the layout may put anything between them: a
    // first centre with 123.4 points gives "1) Name :" and then "123.40".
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
  // The codes are read after qualif.Run(), so they are the ones standing once the document has
  // been made. The count also guards against an empty list, which would leave only the headings to
  // check.
  ASSERT_EQ(codes->GetNbRows(), 5);
  std::vector<std::string> order = {"Qualifiés Manche 1"};
  for (int i = 0; i < codes->GetNbRows(); ++i) {
    const std::string code = cp1252::ToUtf8(codes->GetStringAt(0, i).str());
    // The rows come sorted by code, so each section's heading goes in just before the code that
    // opens it; codes sorted ahead of B-1 fall under the run 1 heading already in the list.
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
  // Rows are removed from the last to the first, so a removal shifts only rows already visited;
  // going upwards would skip the row after each one removed.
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
  // The outer loop has no step of its own: the inner one moves i past all rows of the club. This
  // relies on the query's order by club, which keeps each club in one block, and it always
  // advances because the first row matches itself.
  for (int i = 0; i < women->GetNbRows();) {
    const CString club = women->GetStringAt(0, i);
    std::vector<int> rows;
    for (; i < women->GetNbRows() && women->GetStringAt(0, i) == club; ++i) rows.push_back(i);
    // Within a club the rows are in order of total time, so the fastest three form the first team.
    // Seven women give teams at k = 0 and k = 3, and the seventh is left out; a club with fewer
    // than three has no team.
    for (size_t k = 0; k + 3 <= rows.size(); k += 3) {
      // The committee in the heading is the one of the team's fastest member, rows[k].
      Team team{cp1252::ToUtf8((club + " - " + women->GetStringAt(1, rows[k])).str()), 0, {}};
      for (size_t m = k; m < k + 3; ++m) {
        team.total += women->GetLongAt(4, rows[m]);
        team.members.push_back(cp1252::ToUtf8((women->GetStringAt(2, rows[m]) + " " + women->GetStringAt(3, rows[m])).str()));
      }
      teams.push_back(team);
    }
  }
  ASSERT_FALSE(teams.empty());
  // A stable sort keeps teams with equal totals in the order they were built, by club and then by
  // speed.
  std::stable_sort(teams.begin(), teams.end(), [](const Team& a, const Team& b) { return a.total < b.total; });
  std::vector<std::string> order;
  for (size_t k = 0; k < teams.size(); ++k) {
    order.push_back(std::to_string(k + 1) + ") " + teams[k].heading);
    for (const std::string& m : teams[k].members) order.push_back(m);
    char total[32];
    const long ms = teams[k].total;
    // Hundredths are cut and not rounded, and minutes run on past the hour: 312,349 ms gives
    // 5:12.34 and 3,723,450 ms gives 62:03.45.
    std::snprintf(total, sizeof total, "%ld:%02ld.%02ld", ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10);
    order.push_back(total);
  }
  EXPECT_TRUE(InOrder(text, order)) << text;
  EXPECT_NE(text.find("Page n°1"), std::string::npos);
}

TEST_F(SampleSchoolDocuments, TheCircuitStandingsByCategoryByClubAndAsATable) {
  // The season is set before any table is made, and it has to match the '2027' written into the
  // queries below, or the documents and the expected standing would cover different races.
  m_base->SetCodeSaisonBase("2027");
  // The standing worked out from the database: each 2027 circuit race's
  // timed competitors ranked by time in their category, the grid's points
  // for the place, the four best per competitor.
  auto times = Query(
      "Select r.Code_evenement, r.Code_coureur, r.Categ, r.Nom, r.Prenom, r.Club, r.Sexe, m.Tps_chrono From Resultat r "
      "Join Resultat_Manche m On m.Code_evenement = r.Code_evenement And m.Code_coureur = r.Code_coureur Join "
      "Epreuve e On e.Code_evenement = r.Code_evenement Where e.Code_regroupement = 'GPMB' And e.Code_saison = '2027' "
      "And m.Tps_chrono > 0 Order By r.Code_evenement, r.Categ, m.Tps_chrono");
  auto grid = Query("Select Place, Valeur From Place_Valeur Where Code_grille = 'GPMB' And Code_saison = '2027'");
  std::map<long, double> pointsOf;
  for (int i = 0; i < grid->GetNbRows(); ++i) pointsOf[grid->GetLongAt(0, i)] = grid->GetDoubleAt(1, i);
  struct Who {
    std::string name, categ, club, sexe;
    std::vector<double> points;
  };
  std::map<std::string, Who> who;
  for (int i = 0; i < times->GetNbRows(); ++i) {
    int place = 1;
    // The place is found by counting back over rows of the same race and category, which the query
    // keeps together in time order. With a block starting at row 5, row 7 steps back over 6 and 5,
    // stops at 4 and gets place 3.
    while (i - place >= 0 && times->GetLongAt(0, i - place) == times->GetLongAt(0, i) &&
           times->GetStringAt(2, i - place) == times->GetStringAt(2, i))
      ++place;
    // One entry per competitor code gathers the points of all races. Name, category, club and sex
    // are overwritten at each race, so those of the highest event code stay.
    Who& w = who[times->GetStringAt(1, i).GetString()];
    w.name = cp1252::ToUtf8((times->GetStringAt(3, i) + " " + times->GetStringAt(4, i)).str());
    w.categ = times->GetStringAt(2, i).GetString();
    w.club = cp1252::ToUtf8(times->GetStringAt(5, i).str());
    w.sexe = times->GetStringAt(6, i).GetString();
    // A place the grid doesn't list still adds a race, worth 0 points.
    w.points.push_back(pointsOf.count(place) ? pointsOf[place] : 0);
  }
  struct Ranked {
    std::string code, name, categ, club, sexe;
    double total;
  };
  std::vector<Ranked> ranked;
  for (auto& [code, w] : who) {
    // Sorting from high to low makes the first four the best four: 100, 80, 60, 50 and 40 total
    // 290. With fewer races, all of them count.
    std::sort(w.points.begin(), w.points.end(), std::greater<double>());
    double total = 0;
    for (size_t k = 0; k < w.points.size() && k < 4; ++k) total += w.points[k];
    ranked.push_back({code, w.name, w.categ, w.club, w.sexe, total});
  }
  // Category goes up and total goes down; the competitor code settles equal totals, so the
  // expected order is the same at every run.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.categ != b.categ ? a.categ < b.categ : a.total != b.total ? a.total > b.total : a.code < b.code;
  });
  {
    auto t = Results();
    CReportGroupe doc(m_parent.get(), "GROUPE_GP_INDI", "", t.get(), m_base.get(), false, nullptr, false, false);
    doc.Run();
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "circuit-standing");
    std::vector<std::string> order = {"Grand Prix du Mont-Blanc", "Classement Complet par Catégories"};
    // Competitors whose total is 0 are not looked for in the document, though they stay in ranked
    // for the club sums.
    for (const Ranked& r : ranked)
      if (r.total > 0) order.push_back(r.name);
    EXPECT_TRUE(InOrder(text, order)) << text;
    EXPECT_NE(text.find("Page n°1"), std::string::npos);
  }
  {
    // Clubs: two best women and four best men.
    std::map<std::string, std::vector<double>> women, men;
    for (const Ranked& r : ranked) (r.sexe == "F" ? women : men)[r.club].push_back(r.total);
    std::map<std::string, double> score;
    for (auto* side : {&women, &men})
      for (auto& [club, totals] : *side) {
        std::sort(totals.begin(), totals.end(), std::greater<double>());
        // The limit depends on which map is being walked. Women's totals of 90, 70 and 30 add 160,
        // men's of 100, 80, 60, 40 and 20 add 280, so the club scores 440. A club with one sex
        // only still gets a score.
        for (size_t k = 0; k < totals.size() && k < (side == &women ? 2u : 4u); ++k) score[club] += totals[k];
      }
    std::vector<std::pair<double, std::string>> clubs;
    // The score is negated so that the plain ascending sort of pairs puts the highest first: 440
    // and 390 become -440 and -390. Equal scores fall back to the club's name.
    for (auto& [club, s] : score) clubs.push_back({-s, club});
    std::sort(clubs.begin(), clubs.end());
    auto t = Results();
    CReportGroupeClub doc(m_parent.get(), "GROUPE_GP_CLUB", "", t.get(), m_base.get(), false, nullptr, false, false);
    doc.Run();
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "circuit-clubs");
    std::vector<std::string> order = {"Classement par Club"};
    // Because the search moves on after each match, every club needs its own men's, women's and
    // total lines after its name; one set can't serve two clubs.
    for (size_t k = 0; k < clubs.size(); ++k) {
      order.push_back(std::to_string(k + 1) + ")");
      order.push_back(clubs[k].second);
      order.push_back("HOMMES");
      order.push_back("DAMES");
      order.push_back("TOTAL");
    }
    EXPECT_TRUE(InOrder(text, order)) << text;
  }
  {
    auto t = Results();
    CReportGroupeTableau doc(m_parent.get(), "GROUPE_GP_TABLEAU", "", t.get(), m_base.get(), false, nullptr, false,
                             false);
    doc.Run();
    int pages = 0;
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "circuit-table", &pages);
    EXPECT_EQ(pages, 2) << "the table, then its legend";
    std::vector<std::string> order;
    for (const Ranked& r : ranked)
      if (r.total > 0) order.push_back(r.name);
    // The legend follows the last ranked name in the list, so a race code printed above or among
    // the names doesn't count as its legend entry.
    for (const char* legend : {"GP27A", "Grand Prix du Mont-Blanc, Megève", "GP27B", "GP27C", "SC Les Arcs"})
      order.push_back(legend);
    EXPECT_TRUE(InOrder(text, order)) << text;
    // The circuit spans several events, yet the shared context must still be on the sample's own
    // event once the document has run.
    EXPECT_EQ(m_base->GetCodeEvenement(), sample::kSampleEvent);
  }
}

TEST_F(SampleSchoolDocuments, TheSkiercrossBracketOfSixteen) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSkiercrossEvent));
  auto t = Results();
  ASSERT_TRUE(t->ComputeDuels());
  TestUser user;
  // The answer is prepared before the printing call that asks the question. Yes is needed because
  // the small final is checked below.
  user.Expect(IDYES, "Impression de la Petite Finale ?");
  ASSERT_TRUE(PrintSkiercrossTableau("Tableau", t.get(), m_base.get(), m_parent.get(), "", "", true));
  // The printing function returns only success or failure, so its document is taken as the last of
  // the open previews. The assertion above stops the test before this if nothing was printed.
  CReportPreviewDialog* d = Keep(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1)));
  int pages = 0;
  const std::string text = KeptDocument(d, "skiercross-bracket", &pages);
  EXPECT_EQ(pages, 1);
  EXPECT_NE(text.find("Skicross des Écrins"), std::string::npos) << text;
  // The final: the riders placed first or second in round 2, by their place
  // in round 3; the small final: those placed third or fourth.
  for (const char* places : {"<= 2", ">= 3"}) {
    // For a bracket round the time column holds the place times 1000, so "<= 2" becomes a limit of
    // 2000 and takes places 1 and 2, while ">= 3" takes 3000 and up.
    auto riders = Query(std::string("Select r.Dossard, r.Nom, r.Prenom From Resultat r Join Resultat_Manche b On "
                                    "b.Code_evenement = 6 And b.Code_coureur = r.Code_coureur And b.Code_manche = 2 "
                                    "Join Resultat_Manche c On c.Code_evenement = 6 And c.Code_coureur = "
                                    "r.Code_coureur And c.Code_manche = 3 Where r.Code_evenement = 6 And "
                                    "b.Tps_chrono ") + places + " * 1000 Order By c.Tps_chrono");
    // Four riders per final are required here because the loop below reads rows 0 to 3 without
    // asking for the count again.
    ASSERT_EQ(riders->GetNbRows(), 4) << places;
    std::vector<std::string> order = {places[0] == '<' ? "GRANDE FINALE" : "PETITE FINALE"};
    for (int i = 0; i < 4; ++i)
      order.push_back(riders->GetStringAt(0, i).GetString() + std::string("-") +
                      cp1252::ToUtf8((riders->GetStringAt(1, i) + " " + riders->GetStringAt(2, i)).str()));
    // Each final is searched from the start of the text, so its riders must follow its own heading
    // in order, but either final may come first on the page.
    EXPECT_TRUE(InOrder(text, order)) << text;
  }
}

}  // namespace
