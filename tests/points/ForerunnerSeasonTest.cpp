// The forerunners' season: last season's list carried over, the diploma
// rule, and the alpine classification over a season's events written as
// next season's list, on both engines.
#include "platform/Profile.h"
#include "platform/window/ProgressLog.h"
#include "points/Ouvreurs.h"
#include "tests/points/ForerunnerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The lines the computation wrote, as its progress window would show them.
class RecordedLog : public CProgressLog {
 public:
  explicit RecordedLog(std::vector<std::string>* lines) : m_lines(lines) {}
  ~RecordedLog() override { m_lines->push_back("<closed>"); }
  void AddLine(const CString& text) override { m_lines->push_back(cp1252::ToUtf8(text.str())); }
  void ModifyLine(const CString& text) override {
    if (!m_lines->empty()) m_lines->back() = cp1252::ToUtf8(text.str());
  }

 private:
  std::vector<std::string>* m_lines;
};

class ForerunnerSeason : public ForerunnerTest {
 protected:
  void SetUp() override {
    ForerunnerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetProgressLogMaker([this](HWND, const CString& title) {
      m_lines.push_back("[" + cp1252::ToUtf8(title.str()) + "]");
      return std::make_unique<RecordedLog>(&m_lines);
    });
  }
  std::vector<std::string> m_lines;
};

TEST_P(ForerunnerSeason, LastSeasonsEarnedEntriesAreCarriedOnce) {
  for (int m : {1, 2, 3, 4, 5}) Instructor(m, "MF", m == 4 ? "4" : "1");
  ListEntry("MON1", "KLE_ALP", 2027, "6");         // carried, marked "*"
  ListEntry("MON2", "KLE_ALP", 2027, "6", "'*'");  // carried already: not again
  ListEntry("MON3", "KLE_ALP", 2027, "6.5");
  ListEntry("MON4", "KLE_ALP", 2027, "3");         // school "4"
  ListEntry("MON5", "KLE_FON", 2027, "2");         // another discipline
  ListEntry("MON9", "KLE_ALP", 2028, "1");         // the new list is rebuilt whole
  OuvreurSeasonList list(&base(), "KLE_ALP");
  EXPECT_EQ(list.GetListe(), "2028");
  ASSERT_TRUE(list.CarryOverPreviousList());
  ASSERT_TRUE(list.Write());
  EXPECT_EQ(List("KLE_ALP"), "MON1=6*");
  EXPECT_EQ(List("KLE_FON"), "");
  EXPECT_EQ(List("KLE_ALP", 2027), "MON1=6 MON2=6* MON3=6.5 MON4=3");
}

// A refused insert leaves the list of before in place, and says so.
TEST_P(ForerunnerSeason, AFailedWriteKeepsTheListOfBefore) {
  Instructor(1);
  ListEntry("MON1", "KLE_ALP", 2027, "4");
  ListEntry("MON7", "KLE_ALP", 2028, "2");
  if (IsSqlite()) {
    Run({"Create Trigger refuse Before Insert On Classement_Coureur When new.Code_coureur = 'MON1' "
         "Begin Select Raise(Abort, 'refus'); End"});
  } else {
    Run({"Create Trigger refuse Before Insert On Classement_Coureur For Each Row Begin "
         "If new.Code_coureur = 'MON1' Then Signal SqlState '45000' Set Message_Text = 'refus'; End If; End"});
  }
  OuvreurSeasonList list(&base(), "KLE_ALP");
  ASSERT_TRUE(list.CarryOverPreviousList());
  TestUser user;
  user.Expect(IDOK, "liste précédente reste en place"_w);
  EXPECT_FALSE(list.Write());
  EXPECT_EQ(List("KLE_ALP"), "MON7=2");
}

TEST(ForerunnerDiplomas, TheProfileListIsSplitTrimmedAndComparedExactly) {
  EXPECT_FALSE(IsDiplomeOuvreurAllowed(""));
  EXPECT_FALSE(IsDiplomeOuvreurAllowed("NN"));  // the default list
  EXPECT_TRUE(IsDiplomeOuvreurAllowed("MF"));
  WriteProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", "SA,  AF ,");
  EXPECT_FALSE(IsDiplomeOuvreurAllowed("SA"));
  EXPECT_FALSE(IsDiplomeOuvreurAllowed("AF"));
  EXPECT_TRUE(IsDiplomeOuvreurAllowed("SN"));
  EXPECT_TRUE(IsDiplomeOuvreurAllowed("sa"));
  EXPECT_EQ(DiplomesOuvreurExclus().size(), 2u);
  WriteProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", nullptr);
}

// A season: the grand final, two semi-finals, two races and last season's
// list; the table is left as the classification, the list written, and the
// edition's event is current again.
TEST_P(ForerunnerSeason, AlpineSeasonClassificationAndNextSeasonsList) {
  Event(99, "", 1, "SL", "Edition");
  Event(10, "ALPIN1", 2, "GS", "Grande Finale");
  Event(11, "ALPIN2", 2, "GS", "Demi 1");
  Event(12, "ALPIN2", 2, "GS", "Demi 2");
  Event(13, "ALPIN3", 1, "SL", "Course A\r\nStation");
  Event(14, "ALPIN3", 1, "SL", "Course B");
  Event(15, "ALPIN3", 1, "SL", "Autre saison", "2026");
  // Grand final: 17 runners in order; MON117 is 17th of the total but 3rd of run 1.
  for (int k = 1; k <= 17; ++k) {
    Instructor(100 + k);
    Runner(10, "MON" + std::to_string(100 + k), k, {50000 + k * 1000 - (k == 17 ? 14000 : 0), 50000 + k * 1000 + (k == 17 ? 30000 : 0)});
  }
  // Semi-finals: MON102 (Elite) stays Elite; MON116 (Gr.1 by the final) stays Gr.1;
  // MON201 is 2nd of a run; MON202 has no place.
  Instructor(201);
  Instructor(202);
  Runner(11, "MON102", 1, {50000, 50000});
  Runner(11, "MON201", 2, {51000, 51000});
  Runner(11, "MON202", 3, {-600, -600});
  Runner(12, "MON116", 1, {50000, 50000});
  // Races: MON301 the base forerunner; MON302 12 % then 11 %; MON303 (school 3) 12 % then 15 %.
  Instructor(301);
  Instructor(302);
  Instructor(303, "MF", "3");
  Instructor(304, "SA");  // a refused diploma
  Runner(13, "MON301", 1, {60000}, "FORCE", "0");
  Runner(13, "MON302", 2, {67200});
  Runner(13, "MON303", 3, {67200});
  Runner(13, "MON304", 4, {61000});
  Runner(14, "MON301", 1, {60000}, "FORCE", "0");
  Runner(14, "MON302", 2, {66600});
  Runner(14, "MON303", 3, {69000});
  Runner(15, "MON305", 1, {60000}, "FORCE", "0");  // not of the season
  // Last season's list: MON401 carried with 4; MON302's 3 beats his 6.
  Instructor(401, "MF", "2", "DURAND");
  ListEntry("MON401", "KLE_ALP", 2027, "4");
  ListEntry("MON302", "KLE_ALP", 2027, "3");

  auto t = Edition(99);
  t->ComputeOuvreursAlpins(false);
  EXPECT_EQ(base().GetCodeEvenement(), 99);
  EXPECT_EQ(base().GetEpreuveText("Code_evenement"), "99");

  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON101"), "Elite");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON101"), "Grande-Finale entre 1 et 15 (1 Total)");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON117"), "Grande-Finale entre 1 et 15 (3 Manche 1)");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON116"), "Gr.1");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON116"), "Demi-Finale entre 1 et 10 sur une Manche (1)");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON102"), "Elite");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON201"), "Demi-Finale entre 1 et 10 sur une Manche (2)");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON202"), "Gr.4");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON202"), "Demi-Finale (10ième et au delà)");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON303"), "Course A : Manche 1");
  EXPECT_EQ(Text(*t, "Pourcentage", "MON303"), "12.00%");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON302"), "Gr.3");
  EXPECT_EQ(Text(*t, "Flag_Pena", "MON302"), "*");
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON302"), "Handicap Saison précédente");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON401"), "Gr.4");
  EXPECT_EQ(Text(*t, "Identite", "MON401"), "DURAND Moni");
  EXPECT_EQ(Text(*t, "Centre", "MON401"), "2");
  EXPECT_EQ(Long(*t, "An", "MON401"), 1985);
  // A refused diploma is written to the list before the table drops it.
  EXPECT_EQ(RowOf(*t, "MON304"), -1);
  EXPECT_EQ(RowOf(*t, "MON305"), -1) << "another season";
  // Ranked by handicap: every forerunner of handicap 0 shares the first rank.
  EXPECT_EQ(t->GetString("Critere", 0), "1/1");
  EXPECT_EQ(t->GetString("Critere", 2), "3/1");

  EXPECT_EQ(List("KLE_ALP"),
            "MON101=0 MON102=0 MON103=0 MON104=0 MON105=0 MON106=0 MON107=0 MON108=0 MON109=0 MON110=0 "
            "MON111=0 MON112=0 MON113=0 MON114=0 MON115=0 MON116=1 MON117=0 MON201=1 MON202=4 MON301=6 "
            "MON302=3* MON304=6 MON401=4*");
  EXPECT_EQ(m_lines.front(), "[Calcul des Ouvreurs Alpins ...]");
  EXPECT_EQ(m_lines[m_lines.size() - 2], "Traitement des courses de Niveau 3 : 2/2");
  EXPECT_EQ(m_lines.back(), "<closed>");

  // Again: the same list from the same races.
  auto again = Edition(99);
  again->ComputeOuvreursAlpins(false);
  EXPECT_EQ(List("KLE_ALP"),
            "MON101=0 MON102=0 MON103=0 MON104=0 MON105=0 MON106=0 MON107=0 MON108=0 MON109=0 MON110=0 "
            "MON111=0 MON112=0 MON113=0 MON114=0 MON115=0 MON116=1 MON117=0 MON201=1 MON202=4 MON301=6 "
            "MON302=3* MON304=6 MON401=4*");

  // The school summary counts each school's forerunners by group.
  Run({"Insert Into Kle (Code, Nom) Values ('1', 'Ecole 1'), ('2', 'Ecole 2')"});
  auto schools = Edition(99);
  schools->ComputeOuvreursAlpins(true);
  EXPECT_EQ(Column(*schools, {"Code", "GR0", "GR1", "GR3", "GR4", "GR6", "Total"}), "1|16|2|1|1|1|21\n2|0|0|0|1|0|1");
}

NIVALO_BOTH_ENGINES(ForerunnerSeason);

}  // namespace
