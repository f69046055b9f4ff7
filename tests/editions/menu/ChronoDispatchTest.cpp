// The chooser's dispatcher: the template road, the kind of a code, the
// alpine, Nordic and ski-school rows as a table of codes and activities,
// each reaching the document, template or dialog its row names; the run
// choice that keeps only the chosen run's times, the Nordic start lists'
// suffixes, the official refusal, the jump start order and the label
// sheet kept in the profile.
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionDispatchSteps.h"
#include "editions/menu/EditionMakers.h"
#include "editions/menu/EtiqPage.h"
#include "frame/SharedHelpers.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sources/FiltreSaut.h"
#include "tests/editions/menu/DispatchFixture.h"

namespace {

// What the user does in one dialog or box of a dispatch.
struct Step {
  const char* caption;  // a dialog's caption; null for a message box
  int key;              // the key pressed in the dialog, or the box's answer
  // Compared only for a message box; a dialog step ignores it, so the default lets such a step be
  // written with two values.
  const char* text = "";  // part of the box's text
};

// These captions are UTF-8 literals while the windows carry cp1252 text, so an accented one must
// go through cp1252::FromUtf8 before it can match. kEtiq is plain ASCII and reads the same either
// way.
constexpr const char* kCateg = "Liste des Catégories";
constexpr const char* kManche = "Sélection de la Manche";
constexpr const char* kEtiq = "Configuration des Etiquettes";

// Fixture shared by the dispatcher's cases. Each case opens the sample event, queues the user's
// answers with Script, lets a CChronoEdition print a code, then compares what a Reached recorded
// with the expected calls. The table of makers is global, so it is saved and put back around each
// case.
class ChronoDispatch : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // A fatal assertion inside a helper leaves only that helper; the wrapper makes SetUp stop too,
    // so no case body runs on a base that failed to open.
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    // A whole copy, taken before a case replaces single makers such as paramEditionCombine or
    // qualifKle. TearDown writes it back so that a replacement does not leak into the next case.
    m_makers = GetEditionMakers();
  }
  void TearDown() override {
    GetEditionMakers() = m_makers;
    DispatchTest::TearDown();
  }
  // Queues the answers ahead of the print, because PrintEdition does not return until its dialogs
  // and boxes have been answered. The steps must be listed in the order in which the dispatcher
  // opens them.
  void Script(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.caption) {
        // Copied so that the lambda holds the key by value: it runs when the dialog opens, long
        // after this loop and the vector of steps are gone.
        const int key = s.key;
        user.ExpectDialog(CString(cp1252::FromUtf8(s.caption).c_str()), [key](HWND w) { DialogDriver(w).Press(key); });
      } else {
        user.Expect(s.key, CString(cp1252::FromUtf8(s.text).c_str()));
      }
    }
  }
  // Counts the rows of the chooser's working table. -1 stands for no table at all, which keeps
  // that apart from a table left empty by a filter. It has to be called while the chooser is
  // alive, since its end removes the table.
  int Rows() {
    CSqlTable* t = m_base->GetTable("CHRONO");
    return t ? t->GetNbRows() : -1;
  }
  TestUser user;
  EditionMakers m_makers;
};

// Runs the whole table through one body. A row fails if the wrong document is reached, if a
// scripted dialog never opens, or if the working table outlives the chooser.
TEST_F(ChronoDispatch, EachCodeReachesTheDocumentOfItsActivity) {
  struct Case {
    const char* activite;
    const char* discipline;  // null: unchanged
    int runs;                // 0: unchanged (2)
    // The code given to PrintEdition. The one that reaches the document may carry a suffix:
    // NOR_DEPART_OFFICIEL in FOND with discipline FCN becomes NOR_DEPART_OFFICIEL_FCN_POURSUITE
    // with two runs, but stays as it is with one.
    const char* code;
    std::vector<Step> steps;
    // Each call reads "class:code", followed by its arguments after bars. The answer to a box can
    // be one of them: GROUPE_GP_TABLEAU answered with IDNO on the page break ends in "|0". An
    // empty string means that no document, template or further dialog is reached.
    const char* reached;  // the calls besides the category and run choices, " / " between
  } cases[] = {
      // Alpine.
      {"ALP", nullptr, 0, "ALP_RESULTAT_COURSE_OFFICIEL", {{kCateg, VK_ESCAPE}},
       "CReportResultatAlpin:ALP_RESULTAT_COURSE_OFFICIEL"},
      {"ALP", nullptr, 0, "ALP_RESULTAT_MANCHE", {{kCateg, VK_ESCAPE}, {kManche, VK_ESCAPE}}, ""},
      {"ALP", nullptr, 0, "ALP_RESULTAT_PERFORMANCE1", {{kCateg, VK_ESCAPE}, {kManche, VK_F2}},
       "CReportPerformance1Alpin:ALP_RESULTAT_PERFORMANCE1"},
      {"ALP", nullptr, 0, "ALP_RESULTAT_PENA", {{kCateg, VK_ESCAPE}}, "CPenaAlpin:ALP_RESULTAT_PENA"},
      {"FS", nullptr, 0, "ALP_RESULTAT_COMBINE", {{kCateg, VK_ESCAPE}}, "CCombineAlpin:ALP_RESULTAT_COMBINE"},
      {"ALP", nullptr, 0, "ALP_RESULTAT_V2_ResultatsCategories", {{kCateg, VK_ESCAPE}},
       "CSqlReport:@{app}Etat\\ResultatsCategories.lyt"},
      {"ALP", nullptr, 0, "ALP_DEPART_RESULTAT", {{kCateg, VK_ESCAPE}},
       "CReportResultatAlpin:ALP_DEPART_RESULTAT"},  // a result, not a start list
      {"ALP", nullptr, 0, "ALP_DEPART", {}, ""},
      {"ALP", nullptr, 0, "ALP_PARTICIPANT", {}, ""},
      {"ALP", nullptr, 0, "ALP_HOMOLOGATION", {}, "CReportHomoloAlpin:ALP_HOMOLOGATION"},
      {"ALP", nullptr, 0, "ETIQUETTE", {{kEtiq, VK_RETURN}, {kCateg, VK_ESCAPE}},
       "CEtiqPage:ETIQUETTE / CReportEtiquette:ETIQUETTE|5|1"},
      {"ALP", nullptr, 0, "ETIQUETTE", {{kEtiq, VK_ESCAPE}}, "CEtiqPage:ETIQUETTE"},
      {"ALP", nullptr, 0, "CHRONO_LIST_START1", {{kCateg, VK_ESCAPE}}, ""},
      {"ALP", nullptr, 0, "GROUPE_GP_INDI_DETAIL", {{kCateg, VK_ESCAPE}, {nullptr, IDYES, "Saut de Page"}},
       "CReportGroupe:GROUPE_GP_INDI_DETAIL|1|1"},
      {"ALP", nullptr, 0, "GROUPE_GP_CLUB", {{kCateg, VK_ESCAPE}}, "CReportGroupeClub:GROUPE_GP_CLUB"},
      {"ALP", nullptr, 0, "GROUPE_GP_TABLEAU", {{kCateg, VK_ESCAPE}, {nullptr, IDNO, "Saut de Page"}},
       "CReportGroupeTableau:GROUPE_GP_TABLEAU|0"},
      // Teams in every activity, also with RESULTAT in the code.
      {"SB", nullptr, 0, "EQUIPE_RESULTAT_CLUB", {{kCateg, VK_ESCAPE}}, "CReportEquipe:EQUIPE_RESULTAT_CLUB"},
      {"ALP", nullptr, 0, "EQUIPE_KLE_MIXTE", {{kCateg, VK_ESCAPE}}, "CReportEquipeMixte:EQUIPE_KLE_MIXTE"},
      // Another activity reaches only the templates and the teams.
      {"SB", nullptr, 0, "SB_RESULTAT", {}, ""},
      // Nordic.
      {"FOND", "FCN", 2, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}},
       "CReportDepartFond:NOR_DEPART_OFFICIEL_FCN_POURSUITE"},
      {"FOND", "FCL", 1, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportDepartFond:NOR_DEPART_OFFICIEL"},
      {"BIATH", "FCN", 1, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportDepartFond:NOR_DEPART_OFFICIEL"},
      {"FOND", nullptr, 1, "NOR_DEPART_FICHE", {{kCateg, VK_ESCAPE}}, "CReportDepartFiche:NOR_DEPART_FICHE|FICHEMANU.TIF"},
      {"FOND", nullptr, 1, "NOR_DEPART_FICHE_JUGE", {}, "CReportDepartFiche:NOR_DEPART_FICHE_JUGE|FICHEJUGE.TIF"},
      {"FOND", nullptr, 1, "NOR_DEPART_COULOIR", {{"Information Couloirs", VK_RETURN}, {kCateg, VK_ESCAPE}},
       "CCouloir:NOR_DEPART_COULOIR / CReportDepartCouloir:NOR_DEPART_COULOIR|2|1"},
      {"FOND", nullptr, 1, "NOR_DEPART_COULOIR", {{"Information Couloirs", VK_ESCAPE}}, "CCouloir:NOR_DEPART_COULOIR"},
      {"FOND", nullptr, 1, "NOR_PARTICIPANT", {{kCateg, VK_ESCAPE}}, "CReportParticipantFond:NOR_PARTICIPANT"},
      {"SAUT", nullptr, 1, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportSaut:NOR_DEPART_OFFICIEL_SAUT"},
      {"SAUT", nullptr, 1, "NOR_DEPART_OFFICIEL_SP", {{kCateg, VK_ESCAPE}}, "CReportSaut:NOR_DEPART_OFFICIEL_SP_SAUT"},
      // The Nordic combined: its race as cross-country, its jump as jumping.
      {"CN", "FCL", 1, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportDepartFond:NOR_DEPART_OFFICIEL"},
      {"CN", "S", 1, "NOR_DEPART_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportSaut:NOR_DEPART_OFFICIEL_SAUT"},
      {"CN", "FCL", 1, "NOR_RESULTAT_COURSE", {{kCateg, VK_ESCAPE}}, "CReportResultatFond:NOR_RESULTAT_COURSE|0|1"},
      {"FOND", "FCL", 1, "NOR_RESULTAT_COURSE_CLUB", {{kCateg, VK_ESCAPE}},
       "CReportResultatFond:NOR_RESULTAT_COURSE_CLUB|0|0"},
      {"FOND", "FCN", 1, "NOR_RESULTAT_COURSE", {{kCateg, VK_ESCAPE}}, "CReportResultatFond:NOR_RESULTAT_COURSE_FCN|0|1"},
      {"BIATH", nullptr, 1, "NOR_RESULTAT_COURSE", {{kCateg, VK_ESCAPE}},
       "CReportResultatFond:NOR_RESULTAT_COURSE_BIATHLON|0|1"},
      {"SAUT", nullptr, 1, "NOR_RESULTAT_COURSE", {{kCateg, VK_ESCAPE}}, "CReportResultatSaut:NOR_RESULTAT_COURSE_SAUT"},
      {"FOND", nullptr, 1, "NOR_RESULTAT_PENA",
       {{kCateg, VK_ESCAPE}, {nullptr, IDOK, "Vous devez sélectionner une ligne 'Catégorie / Sexe'"}}, ""},
      {"SAUT", nullptr, 1, "NOR_RESULTAT_PENA", {{kCateg, VK_ESCAPE}}, "CPenaFond:NOR_RESULTAT_PENA"},
      {"FOND", nullptr, 1, "ALP_RESULTAT_COMBINE", {{kCateg, VK_ESCAPE}}, "CCombineAlpin:ALP_RESULTAT_COMBINE"},
      {"SAUT", nullptr, 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloSaut.lyt"},
      {"ROL", nullptr, 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloFond.lyt"},
      // Ski school.
      {"KLE", nullptr, 0, "ETIQUETTE_ADR", {{kEtiq, VK_RETURN}, {kCateg, VK_ESCAPE}},
       "CEtiqPage:ETIQUETTE_ADR / CReportEtiquette:ETIQUETTE_ADR|4|1"},
      {"KLE", nullptr, 0, "KLE_PARTICIPANT", {{kCateg, VK_ESCAPE}}, "CReportKle:KLE_PARTICIPANT"},
      {"KLE", nullptr, 0, "KLE_RESULTAT_TPS_COMPENSE", {{kCateg, VK_ESCAPE}},
       "CReportResultatKle:KLE_RESULTAT_TPS_COMPENSE"},
      {"KLE", nullptr, 0, "KLE_RESULTAT_PERFORMANCE", {{kCateg, VK_ESCAPE}},
       "CReportChallengePerformance:KLE_RESULTAT_PERFORMANCE"},
      {"KLE", nullptr, 0, "KLE_RESULTAT_QUALIF", {{kCateg, VK_ESCAPE}}, "CQualifKle:KLE_RESULTAT_QUALIF"},
      {"KLE", nullptr, 0, "KLE_RESULTAT_OFFICIEL", {{kCateg, VK_ESCAPE}}, "CReportResultatKle:KLE_RESULTAT_OFFICIEL"},
  };
  // The program folder is known only at run time, so the rows write "{app}" and it is filled in
  // below. It is turned into UTF-8 to compare with the literals of this source.
  const std::string app = cp1252::ToUtf8(GetAppFolder().str());
  for (const Case& c : cases) {
    // Names the activity and the code in any failure below, since all rows share the same lines.
    SCOPED_TRACE(std::string(c.activite) + " " + c.code);
    ASSERT_NO_FATAL_FAILURE(MakeActivity(c.activite, c.discipline, c.runs));
    Script(c.steps);
    // A new record for each row, so that the calls of one row cannot appear in the next one's.
    Reached reached;
    {
      // The chooser lives in an inner block because its destructor has to run before the check
      // that CHRONO is gone.
      CChronoEdition chooser(nullptr, m_base.get(), c.activite);
      chooser.PrintEdition(c.code);
      // A step still pending means that a dialog or box expected by the row did not open; without
      // this check, a missing category choice would go unnoticed, as Printed leaves it out.
      EXPECT_EQ(user.Pending(), 0);
    }
    std::string expected = c.reached;
    // Replaces one "{app}", five characters long, on each pass until none is found.
    // "CSqlReport:@{app}HomoloSaut.lyt" thus becomes the same text with the real folder after the
    // "@".
    for (size_t at; (at = expected.find("{app}")) != std::string::npos;) expected.replace(at, 5, app);
    EXPECT_EQ(reached.Printed(), expected);
    EXPECT_EQ(m_base->GetTable("CHRONO"), nullptr) << "the chooser's end removes the working table";
  }
}

// Codes containing "_LYT_" go to a template file whatever the activity: the chooser is opened for
// ALP, yet a code beginning with SB is printed. All() is compared instead of Printed(), so the
// category choice appears in the expected text as "CListeCateg:".
TEST_F(ChronoDispatch, TemplateCodesRunTheirFileWithTheirParametersAndNoWorkingTable) {
  const std::string app = cp1252::ToUtf8(GetAppFolder().str());
  CChronoEdition chooser(nullptr, m_base.get(), "ALP");
  {
    Reached reached;
    chooser.PrintEdition("SB_LYT_CLASSEMENT");
    EXPECT_EQ(reached.All(), "CSqlReport:@" + app + "CLASSEMENT.LYT");
    // This template needs no results, so no working table is built even while the chooser is still
    // alive. The challenge templates further down do fill one.
    EXPECT_EQ(m_base->GetTable("CHRONO"), nullptr);
  }
  {
    // Not registered: the combined parameters print nothing.
    GetEditionMakers().paramEditionCombine = nullptr;
    Reached reached;
    chooser.PrintEdition("RESULTAT_LYT_COMBINE");
    // The call is recorded even though no maker answers it, but no template follows: without
    // parameters the edition stops there.
    EXPECT_EQ(reached.All(), "CParamEditionCombine:RESULTAT_LYT_COMBINE");
  }
  {
    // The maker first checks the values proposed, then changes two of the three. The expected
    // "|3|1|Club" therefore shows both that changes reach the template and that bestWomen, left
    // alone, keeps its 1. Returning true is what lets the print go on.
    GetEditionMakers().paramEditionCombine = [](CWnd*, CombineEditionValues& v) {
      EXPECT_EQ(v.bestMen, "2");
      EXPECT_EQ(v.bestWomen, "1");
      EXPECT_EQ(v.order, "Equipe");
      v.bestMen = "3";
      v.order = "Club";
      return true;
    };
    Reached reached;
    chooser.PrintEdition("RESULTAT_LYT_COMBINE");
    EXPECT_EQ(reached.All(), "CParamEditionCombine:RESULTAT_LYT_COMBINE / CSqlReport:@" + app + "COMBINE.LYT|3|1|Club");
  }
  {
    // The challenge: the event's results as "CHRONO", the category chosen.
    struct Case {
      const char* code;
      const char* file;
      // The first argument passed to the template: "1" for the club challenge, "2" for the other
      // two. The two arguments after it are expected empty, hence the "||" that ends the text
      // compared.
      const char* first;
    } cases[] = {{"CHA_LYT_CHALLENGE_DETAIL", "CHALLENGE.LYT", "2"},
                 {"CHA_LYT_CHALLENGE_NORDIC", "CHALLENGE_PAYSAGE.LYT", "2"},
                 {"CHA_LYT_CHALLENGE_CLUB", "CHALLENGE_CLUB.LYT", "1"}};
    for (const Case& c : cases) {
      user.ExpectDialog(CString(cp1252::FromUtf8(kCateg).c_str()), [](HWND w) { DialogDriver(w).Press(VK_F5); });
      Reached reached;
      chooser.PrintEdition(c.code);
      EXPECT_EQ(reached.All(), std::string("CListeCateg: / CSqlReport:@") + app + c.file + "|" + c.first + "||");
      // No competitor is filtered out here: the table holds the whole sample, and it can still be
      // counted because the chooser outlives the loop.
      EXPECT_EQ(Rows(), sample::kSampleCompetitors);
    }
    // Escape stops a challenge, whereas in the table of the first case the same key on the
    // category list still leads to the document.
    user.ExpectDialog(CString(cp1252::FromUtf8(kCateg).c_str()), [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    Reached reached;
    chooser.PrintEdition("CHA_LYT_CHALLENGE_DETAIL");
    EXPECT_EQ(reached.All(), "CListeCateg:") << "a cancelled category prints nothing";
  }
}

// The expected count is read from the database, not written as a number, so the case follows the
// sample's data.
TEST_F(ChronoDispatch, TheRunChosenKeepsOnlyThatRunsTimes) {
  // Run 2 of the sample: those who finished run 1 have a time or a status.
  std::unique_ptr<CSqlTable> withRun2(theSqlDriver.GetCurrentEngine()->SelectTable(
      "Select count(*) From Resultat_Manche Where Code_evenement = 1 And Code_manche = 2 And Tps_chrono <> 0"));
  ASSERT_TRUE(withRun2);
  const int expected = withRun2->GetLongAt(0, 0);
  // The two bounds keep the case meaningful: with a count of zero an empty table would pass, and
  // with a count equal to the whole sample a missing filter would pass.
  ASSERT_GT(expected, 0);
  ASSERT_LT(expected, sample::kSampleCompetitors);
  Script({{kCateg, VK_ESCAPE}});
  user.ExpectDialog(CString(cp1252::FromUtf8(kManche).c_str()), [](HWND w) {
    DialogDriver d(w);
    // The dialog must already propose run 2; F2 then accepts it unchanged.
    EXPECT_EQ(d.Text(IDC_CHOIX_MANCHE_NUMERO), "2");
    d.Press(VK_F2);
  });
  Reached reached;
  CChronoEdition chooser(nullptr, m_base.get(), "ALP");
  chooser.PrintEdition("ALP_RESULTAT_MANCHE");
  EXPECT_EQ(reached.Printed(), "CReportResultatMancheAlpin:ALP_RESULTAT_MANCHE");
  // The run chosen is also left in the base, where the code that follows the dialog can read it.
  EXPECT_EQ(m_base->GetManche(), 2);
  EXPECT_EQ(Rows(), expected);
}

// Prints the same official code twice with one chooser: refused while a competitor has no result,
// accepted once the result is there. The second print must therefore read the results again and
// not reuse the first table.
TEST_F(ChronoDispatch, OfficialNordicResultsAreRefusedWhileACompetitorHasNoTime) {
  ASSERT_NO_FATAL_FAILURE(MakeActivity("FOND", "FCL", 1));
  ASSERT_NO_FATAL_FAILURE(
      Run("Delete From Resultat_Manche Where Code_evenement = 1 And Code_coureur = 'VSN271007'"));
  Script({{kCateg, VK_ESCAPE},
          {nullptr, IDOK, "L'Edition Officielle de la course n'est pas possible \nIl reste encore 1 concurrents non traités !!!"}});
  Reached reached;
  CChronoEdition chooser(nullptr, m_base.get(), "FOND");
  chooser.PrintEdition("NOR_RESULTAT_COURSE_OFFICIEL");
  EXPECT_EQ(reached.Printed(), "");
  // Only message boxes are counted here: the category dialog was answered as well, yet the size is
  // 1.
  ASSERT_EQ(user.Shown().size(), 1u);
  EXPECT_EQ(user.Shown()[0].caption, "Information Edition");

  // Everybody timed: the official results, flag 1.
  ASSERT_NO_FATAL_FAILURE(Run("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                              "Values (1, 'VSN271007', 1, 50000)"));
  Script({{kCateg, VK_ESCAPE}});
  reached.Clear();
  chooser.PrintEdition("NOR_RESULTAT_COURSE_OFFICIEL");
  // The first argument is 1 here, against 0 for the plain NOR_RESULTAT_COURSE in the table of the
  // first case.
  EXPECT_EQ(reached.Printed(), "CReportResultatFond:NOR_RESULTAT_COURSE_OFFICIEL|1|1");
}

// The level of the event changes both the class and the code: the table of the first case expects
// CReportResultatSaut and "_SAUT" for the same request, while "FIS-INT" gives
// CReportResultatSautFis and "_SAUT_FIS". No run dialog is scripted, so run 2 is set by the
// dispatcher itself.
TEST_F(ChronoDispatch, JumpingResultsOfAnInternationalLevelAreTheFisOnes) {
  ASSERT_NO_FATAL_FAILURE(Run("Update Epreuve Set Code_niveau = 'FIS-INT' Where Code_evenement = 1"));
  ASSERT_NO_FATAL_FAILURE(MakeActivity("SAUT", nullptr, 2));
  Script({{kCateg, VK_ESCAPE}});
  Reached reached;
  CChronoEdition chooser(nullptr, m_base.get(), "SAUT");
  chooser.PrintEdition("NOR_RESULTAT_COURSE");
  EXPECT_EQ(reached.Printed(), "CReportResultatSautFis:NOR_RESULTAT_COURSE_SAUT_FIS");
  EXPECT_EQ(m_base->GetManche(), 2) << "results of a race of two runs are those of run 2";
}

// Checks the two helpers first on a table built by hand, where each row can be predicted, then the
// same rules through the dispatcher on the sample.
TEST_F(ChronoDispatch, TheSecondRoundStartsInReverseOrderOfTheFirstUpToTheCount) {
  // 40 jumpers: ranks 1 to 36 with a tie at 30 (bibs 31 and 32), four without a rank.
  CSqlTable table("CHRONO");
  table.AddColumn(new CSqlField(new CSqlLong(), "Dossard"));
  table.AddColumn(new CSqlField(new CSqlLong(), "Clt1"));
  table.AddColumn(new CSqlField(new CSqlLong(), "Reserve"));
  for (int bib = 1; bib <= 40; ++bib) {
    // Bibs 1 to 30 have their own number as rank, bib 31 shares rank 30, bibs 32 to 36 have ranks
    // 31 to 35, and bibs 37 to 40 have 0, meaning no rank.
    const int rank = bib <= 30 ? bib : bib == 31 ? 30 : bib <= 36 ? bib - 1 : 0;
    table.AddRow();
    // Rows count from 0 and bibs from 1, hence bib - 1.
    table.SetLong("Dossard", bib - 1, bib);
    table.SetLong("Clt1", bib - 1, rank);
  }
  // The limit applies to the rank and not to the number of rows: both jumpers ranked 30 stay, so
  // 31 rows remain. Those ranked 31 or more go, and so do the zeros, although 0 is below the
  // limit. This comes before the reversal so that the start numbers run over the kept rows without
  // a gap.
  KeepFirstRoundRanks(&table, 30);
  ReverseFirstRoundOrder(&table);
  // Fatal on purpose: the checks below read rows up to 30.
  ASSERT_EQ(table.GetNbRows(), 31);
  // The tie first, the higher bib first; the winner of the first round last.
  EXPECT_EQ(table.GetLong("Dossard", 0), 31);
  EXPECT_EQ(table.GetLong("Dossard", 1), 30);
  // Reserve receives the new start position, which is the row plus one.
  EXPECT_EQ(table.GetLong("Reserve", 0), 1);
  EXPECT_EQ(table.GetLong("Reserve", 1), 2);
  EXPECT_EQ(table.GetLong("Dossard", 30), 1);
  EXPECT_EQ(table.GetLong("Reserve", 30), 31);
  // After the tie the bibs simply count down: row 2 holds bib 29 and row 30 holds bib 1.
  for (int r = 2; r < 31; ++r) EXPECT_EQ(table.GetLong("Dossard", r), 31 - r) << r;

  // Through the dispatcher: the jump filter asked, then the category.
  ASSERT_NO_FATAL_FAILURE(MakeActivity("SAUT", nullptr, 2));
  user.ExpectDialog("", [](HWND w) {
    DialogDriver d(w);
    d.TypeInto(IDC_FILTRE_SAUT_NOMBRE, "30");
    d.Press(VK_RETURN);
  });
  // Queued after the filter dialog because the dispatcher opens them in that order.
  Script({{kCateg, VK_ESCAPE}});
  Reached reached;
  CChronoEdition chooser(nullptr, m_base.get(), "SAUT");
  chooser.PrintEdition("NOR_DEPART_OFFICIEL_SAUT_2M");
  EXPECT_EQ(reached.Printed(), "CFiltreSaut:NOR_DEPART_OFFICIEL_SAUT_2M / CReportSaut:NOR_DEPART_OFFICIEL_SAUT_2M");
  CSqlTable* chrono = m_base->GetTable("CHRONO");
  ASSERT_TRUE(chrono);
  // Without this an empty table would pass the loop below without a single check.
  ASSERT_GT(chrono->GetNbRows(), 0);
  for (int r = 0; r < chrono->GetNbRows(); ++r) {
    // A rank of 0 would fail here, which shows that jumpers without a first-round rank were
    // removed.
    EXPECT_GE(chrono->GetLong("Clt1", r), 1);
    EXPECT_LE(chrono->GetLong("Clt1", r), 30);
    EXPECT_EQ(chrono->GetLong("Reserve", r), r + 1);
  }
}

// One chooser prints four times, so each print has to read the sheet from the profile afresh and
// not remember the previous one.
TEST_F(ChronoDispatch, TheSkiSchoolLabelSheetIsKeptInTheProfile) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  CChronoEdition chooser(nullptr, m_base.get(), "KLE");
  Script({{kEtiq, VK_RETURN}, {kCateg, VK_ESCAPE}});
  {
    Reached reached;
    chooser.PrintEdition("ETIQUETTE_KLE");
    // The last two numbers are the rows and columns of the sheet: 10 by 3 is what the dialog
    // offers before this case has written either key.
    EXPECT_EQ(reached.Printed(), "CEtiqPage:ETIQUETTE_KLE / CReportEtiquetteKle:ETIQUETTE_KLE|10|3");
  }
  // Accepting the dialog stores the sheet even when nothing was changed. The default of 0 would
  // show up if the key had not been written.
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "ligne", 0), 10);
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "colonne", 0), 3);
  // Changed directly in the profile, behind the chooser's back; the next print must give 8 by 2.
  WriteProfileInt("Etiquette_Pistara", "ligne", 8);
  WriteProfileInt("Etiquette_Pistara", "colonne", 2);
  Script({{kEtiq, VK_RETURN}, {kCateg, VK_ESCAPE}});
  {
    Reached reached;
    chooser.PrintEdition("ETIQUETTE_KLE");
    EXPECT_EQ(reached.Printed(), "CEtiqPage:ETIQUETTE_KLE / CReportEtiquetteKle:ETIQUETTE_KLE|8|2");
  }
  // The sheet typed in the dialog prints and stays for the next time; a
  // cancelled dialog prints nothing and keeps the profile.
  user.ExpectDialog(kEtiq, [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_ETIQ_LIGNES), "8");
    d.TypeInto(IDC_ETIQ_LIGNES, "7");
    d.TypeInto(IDC_ETIQ_COLONNES, "4");
    d.Press(VK_RETURN);
  });
  Script({{kCateg, VK_ESCAPE}});
  {
    Reached reached;
    chooser.PrintEdition("ETIQUETTE_KLE");
    EXPECT_EQ(reached.Printed(), "CEtiqPage:ETIQUETTE_KLE / CReportEtiquetteKle:ETIQUETTE_KLE|7|4");
  }
  // Only the label dialog is scripted: once it is cancelled the category list must not open.
  Script({{kEtiq, VK_ESCAPE}});
  Reached reached;
  chooser.PrintEdition("ETIQUETTE_KLE");
  EXPECT_EQ(reached.Printed(), "CEtiqPage:ETIQUETTE_KLE");
  // Still the 7 by 4 typed before, neither cleared nor replaced by the cancelled dialog.
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "ligne", 0), 7);
  EXPECT_EQ(GetProfileInt("Etiquette_Pistara", "colonne", 0), 4);
}

TEST_F(ChronoDispatch, TheQualificationFlagFollowsTheCode) {
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  // Stands in for the qualification dialog and sets only two values. In the expected "|6|8|16|1|"
  // the 6 and the 1 come from here, while the 8 and 16 are values it leaves untouched. Returning
  // true lets the report follow; in the first case's table only CQualifKle is reached.
  GetEditionMakers().qualifKle = [](CWnd*, QualifEditionValues& v) {
    v.run1 = 6;
    v.suite = 1;
    return true;
  };
  CChronoEdition chooser(nullptr, m_base.get(), "KLE");
  for (const char* code : {"KLE_RESULTAT_QUALIF", "KLE_RESULTAT_B_QUALIF"}) {
    // Queued again on each pass, since an expected dialog is used up once it has been answered.
    Script({{kCateg, VK_ESCAPE}});
    Reached reached;
    chooser.PrintEdition(code);
    // The last argument is the only one that differs between the two codes: 1 for
    // KLE_RESULTAT_QUALIF, 0 for KLE_RESULTAT_B_QUALIF.
    const std::string flag = std::string(code) == "KLE_RESULTAT_QUALIF" ? "1" : "0";
    EXPECT_EQ(reached.Printed(),
              "CQualifKle:" + std::string(code) + " / CReportResultatQualifKle:" + code + "|6|8|16|1|" + flag);
  }
}

}  // namespace
