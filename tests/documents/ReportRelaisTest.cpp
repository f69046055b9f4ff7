// The relay results and the mixed-team ranking on the sample: a team row
// and its legs with leg and cumulated times and ranks, the start list and
// a team race of pairs without them; the mixed teams' totals from the best
// member of each group.
#include <algorithm>
#include <sstream>

#include "documents/ReportEquipeMixte.h"
#include "documents/ReportRelais.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

TEST(RelayRules, CumulatedTimesStopAtTheFirstLegWithoutATime) {
  const struct {
    std::vector<int32_t> legs, expected;
  } cases[] = {{{600000, 620000, -500}, {600000, 1220000, -500}},
               {{0, 620000}, {0, 0}},
               {{600000, -800, 610000}, {600000, -800, -800}},
               {{}, {}}};
  for (const auto& c : cases) EXPECT_EQ(CReportRelais::CumulatedTimes(c.legs), c.expected);
}

TEST(MixedTeamRules, CategoriesFallIntoThreeGroups) {
  const struct {
    const char *categ, *group;
  } cases[] = {{"SH", "A"}, {"VH1", "A"}, {"VH2", "A"}, {"VH3", "B"}, {"VH7", "B"}, {"SD", "C"},
               {"D1", "C"}, {"D5", "C"}, {"U20", ""},  {"vh1", ""},  {"VH8", ""}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CReportEquipeMixte::GroupOf(c.categ), c.group) << c.categ;
}

class NordicTeams : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  std::unique_ptr<CSqlTableChrono> Race(int event) {
    OpenEvent(event);
    auto t = Results();
    t->m_categ = "*";
    t->m_sexe = "T";
    t->m_distance = m_base->GetTable("Epreuve")->GetRecord().GetString("Distance");
    return t;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static ::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& items) {
    size_t at = 0;
    for (const std::string& item : items) {
      const size_t here = text.find(item, at);
      if (here == std::string::npos) return ::testing::AssertionFailure() << item << " not after " << at;
      at = here + item.size();
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(NordicTeams, TheRelayResultsShowEachLegUnderItsTeam) {
  auto t = Race(sample::kNordicEvents[4]);
  CReportRelais doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_RELAIS", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  int pages = 0;
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "nordic-relay-results", &pages);
  EXPECT_EQ(pages, 1);
  // The teams by their time, worked out by the database from the legs.
  auto teams = Query("Select r.Nom From Resultat r Join Resultat_Manche m On m.Code_evenement = r.Code_evenement "
                     "And m.Code_coureur = r.Code_coureur Where r.Code_evenement = 12 And m.Tps_chrono > 0 Order By "
                     "m.Tps_chrono");
  ASSERT_EQ(teams->GetNbRows(), 2);
  EXPECT_TRUE(InOrder(text, {"Résultats Officiels du Relais", cp1252::ToUtf8(teams->GetStringAt(0, 0).str()),
                             cp1252::ToUtf8(teams->GetStringAt(0, 1).str()), "Dauphiné 1"}))
      << text;
  // Savoie 1: 10:00.0, 10:20.0, 10:10.0; cumulated 20:20.0 and 30:30.0.
  EXPECT_TRUE(InOrder(text, {"Savoie 1", "A -", "BLANC Marc", "10:00.0", "B -", "CHEVALLIER Luc", "10:20.0",
                             "20:20.0", "C -", "DUNAND Paul", "10:10.0", "30:30.0"}))
      << text;
  // Each leg's club held to its cell, its category a word of its own after it.
  auto legs = Query("Select Nom, Club, Categ From Resultat_Equipe Where Code_evenement = 12 Order By Matric");
  ASSERT_EQ(legs->GetNbRows(), 9);
  for (int i = 0; i < legs->GetNbRows(); ++i) {
    const std::string nom = cp1252::ToUtf8(legs->GetStringAt(0, i).str()),
                      club = cp1252::ToUtf8(legs->GetStringAt(1, i).str()),
                      categ = cp1252::ToUtf8(legs->GetStringAt(2, i).str());
    const size_t at = text.find(nom);
    ASSERT_NE(at, std::string::npos) << nom;
    std::istringstream words(text.substr(at + nom.size(), text.find('\n', at) - at - nom.size()));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    const auto categAt = std::find(w.begin(), w.end(), categ);
    ASSERT_NE(categAt, w.end()) << nom << ": " << text.substr(at, 120);
    std::string before;
    for (auto it = w.begin(); it != categAt; ++it) before += (before.empty() ? "" : " ") + *it;
    EXPECT_FALSE(before.empty()) << nom;
    EXPECT_EQ(club.rfind(before, 0), 0u) << "a beginning of " << club << ", not " << before;
  }
  // Dauphiné 1's last leg retired: its cumulated time is the status.
  EXPECT_TRUE(InOrder(text, {"Dauphiné 1", "MARTIN Julie", "Abd", "Abd"})) << text;
  EXPECT_TRUE(InOrder(text, {"(1)", "(1)"}));

  // The start list and a race of pairs print the members without times.
  for (const char* name : {"NOR_DEPART_OFFICIEL_RELAIS", "NOR_RESULTAT_COURSE_OFFICIEL_RELAIS"}) {
    if (CString(name).Find("RESULTAT") >= 0) Run("Update Discipline Set Sexe = 'P' Where Code = 'RL'");
    auto s = Race(sample::kNordicEvents[4]);
    CReportRelais list(m_base.get(), name, "", s.get(), m_parent.get(), nullptr);
    list.Run();
    const std::string members = Pdf(Keep(list.GetDocument()), std::string("nordic-relay-") + name + ".pdf");
    EXPECT_TRUE(InOrder(members, {"Savoie 1", "A -", "BLANC Marc", "C -", "DUNAND Paul"})) << members;
    EXPECT_FALSE(Has(members, "20:20.0")) << name << members;
    EXPECT_FALSE(Has(members, "(1)")) << name;
  }
}

TEST_F(NordicTeams, AnotherTeamThatDoesNotFitMovesWholeToTheNextPage) {
  auto t = Race(sample::kNordicEvents[4]);
  CReportRelais doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_RELAIS", "", t.get(), m_parent.get(), nullptr);
  // The page holds the header and one team with its legs, not two.
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  ASSERT_NE(d, nullptr);
  d->SetPageBottomMargin(d->GetPageHeight() - 1300, 1);
  doc.m_piedPage = 0;
  doc.Run();
  const std::string text = Pdf(d, "nordic-relay-pages.pdf");
  const size_t page2 = text.find('\f');
  ASSERT_NE(page2, std::string::npos) << text;
  const struct {
    const char *team, *lastLeg;
  } teams[] = {{"Savoie 1", "DUNAND Paul"}, {"Mont-Blanc 1", "HUDRY Marie"}, {"Dauphiné 1", "MARTIN Julie"}};
  for (const auto& [name, lastLeg] : teams) {
    const size_t team = text.find(name);
    ASSERT_NE(team, std::string::npos) << name;
    // The team and its last leg on the same page.
    const size_t last = text.find(lastLeg, team);
    ASSERT_NE(last, std::string::npos) << name;
    EXPECT_EQ(text.find('\f', team) == std::string::npos || text.find('\f', team) > last, true) << name << text;
  }
}

TEST_F(NordicTeams, MixedTeamsAddTheBestOfEachGroupAndPrintOnlyCompleteTeams) {
  auto t = Race(sample::kNordicEvents[0]);
  CReportEquipeMixte doc(m_base.get(), "EQUIPE_KLE_MIXTE", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  EXPECT_EQ(doc.GetTeamCount(), 2);
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "nordic-mixed-teams");
  // Beaufortain: VH1 9:30.0 (not SH 10:00.0) + VH4 11:00.0 + D2 12:00.0.
  EXPECT_TRUE(InOrder(text, {"1) Beaufortain : 32:30.0", "CHEVALLIER Luc", "DUNAND Paul", "EXCOFFIER Anne",
                             "2) Arly : 32:40.0", "FAVRE Jean", "GRANGE Pierre", "HUDRY Marie"}))
      << text;
  // Tarentaise has no group B member left: not printed, not numbered.
  for (const char* absent : {"Tarentaise", "BLANC Marc", "3)", "JACQUEMOUD"}) EXPECT_FALSE(Has(text, absent)) << absent;
}

TEST_F(NordicTeams, EqualTotalsGoByTeamNameAndAMemberOfNoGroupIsNotInTheTotal) {
  // Arly's SD member now makes 32:30.0 too; Tarentaise has its B member
  // (LAURENT 10:50.0) and a timed member of no group (NOVEL, U20, 1:40.0).
  Run("Update Resultat_Manche Set Tps_chrono = 690000 Where Code_coureur = 'NOR0107'");
  Run("Update Resultat_Manche Set Tps_chrono = 100000 Where Code_coureur = 'NOR0111'");
  Run("Update Resultat_Manche Set Tps_chrono = 650000 Where Code_coureur = 'NOR0109'");
  auto t = Race(sample::kNordicEvents[0]);
  CReportEquipeMixte doc(m_base.get(), "EQUIPE_KLE_MIXTE", "", t.get(), m_parent.get(), nullptr);
  // Tarentaise: VH2 10:10.0 + VH5 10:50.0 + D1 11:30.0, what it prints.
  const int jacquemoud = t->FindRow(t->FindColumn("Code_coureur"), "NOR0108");
  ASSERT_GE(jacquemoud, 0);
  EXPECT_EQ(t->GetLong("TpsTotal", jacquemoud), 610000 + 650000 + 690000);
  EXPECT_LT(t->FindRow(t->FindColumn("Code_coureur"), "NOR0111"), 0);
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-mixed-equal.pdf");
  EXPECT_TRUE(InOrder(text, {"1) Arly : 32:30.0", "2) Beaufortain : 32:30.0", "3) Tarentaise : 32:30.0",
                             "JACQUEMOUD Yves", "LAURENT Éric", "MARTIN Julie"}))
      << text;
  EXPECT_FALSE(Has(text, "NOVEL")) << text;
}

TEST_F(NordicTeams, ATeamWithoutItsGroupBIsNeitherRankedNorPrinted) {
  // Tarentaise's B member abandoned; its member of no group is timed
  // (NOVEL, 1:40.0): two groups and a third member, not a team.
  Run("Update Resultat_Manche Set Tps_chrono = 100000 Where Code_coureur = 'NOR0111'");
  auto t = Race(sample::kNordicEvents[0]);
  CReportEquipeMixte doc(m_base.get(), "EQUIPE_KLE_MIXTE", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  EXPECT_EQ(doc.GetTeamCount(), 2);
  const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-mixed-without-b.pdf");
  EXPECT_TRUE(InOrder(text, {"1) Beaufortain : 32:30.0", "2) Arly : 32:40.0"})) << text;
  for (const char* absent : {"Tarentaise", "NOVEL", "JACQUEMOUD", "3)"}) EXPECT_FALSE(Has(text, absent)) << absent;
}

}  // namespace
