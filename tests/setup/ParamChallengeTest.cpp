// The challenge parameters: the season's disciplines and points grids on
// offer, the settings read back into the radios, a challenge refused without
// its grid, and the save, which writes the event, its race 1 and its
// settings all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "setup/ParamChallenge.h"
#include "sql/SqlEngine.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TextsFit.h"

namespace {

// Seeds the season's disciplines and points grids, then drives the modal challenge dialog through
// Open and compares what it shows and saves with SQL read back. Existing stores event 5 and loads
// it into base(); tests of a new event call NewEvent instead. The dialog is built on the same
// base(), so either step has to come before Open. Tests with a host window also check what it was
// told: 0x466 after a save that creates the event, 0x467 after one that updates it.
class ChallengeParameters : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function only, so it has to be
    // tested here; otherwise the inserts would run on a setup that did not finish.
    if (IsSkipped() || HasFatalFailure()) return;
    // Of these four disciplines only GS is expected in the lists: the others differ by the code
    // '-', the activity SKI or the season 2026. The grids go in as G1 then G0, so the expected G0,
    // G1 cannot be the order of insertion, and OLD, with the lowest Ordre, would show up at once
    // if the season were not filtered.
    Run({"Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle) Values ('SB', 'VSN', "
         "'2027', 'GS', 'Géant')",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle) Values ('ALP', 'VSN', "
         "'2027', '-', 'Aucune')",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle) Values ('SKI', 'VSN', "
         "'2027', 'XX', 'Autre activité')",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle) Values ('ALP', 'VSN', "
         "'2026', 'DH', 'Descente')",
         "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
         "('CHA-CMB', 'VSN', '2027', 'G1', 'Grille 1', 2)",
         "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
         "('CHA-CMB', 'VSN', '2027', 'G0', 'Grille 0', 1)",
         "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
         "('CHA-CMB', 'VSN', '2026', 'OLD', 'Ancienne', 0)"});
  }

  // DoModal blocks until the dialog closes, so the work to do inside it is registered first and
  // runs when the dialog with that title appears. Escape closes a dialog that act left open. The
  // result is IDCANCEL even after a successful save, because saving does not close the dialog.
  void Open(CWnd* host, const std::function<void(CParamChallenge&, DialogDriver&)>& act) {
    TestUser user;
    user.ExpectDialog(W("Paramètres Challenge / Combiné"), [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CParamChallenge>(w), d);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CParamChallenge dialog(host, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }

  // A challenge event 5 with its settings as a test writes them.
  void Existing(const std::string& settings) {
    // The settings text is spliced in as the last seven values, in the order grid, first
    // discipline list, Style, Calcul, Categ, elimination, first maximum; it therefore has to bring
    // its own quotes and nulls. The race starts with 0 runs, so that a count written by a save can
    // be seen.
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (5, 'Challenge', "
         "'CHA-CMB', 'VSN', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_discipline, Nombre_de_manche, "
         "Date_epreuve) Values (5, 1, 'CHA-CMB', 'CHA', 0, '2027/02/01')",
         "Insert Into Evenement_Challenge (Code_evenement, Code_grille_point_place, List_discipline1, Style, Calcul, "
         "Categ, Elimination_inf_quota, Max_epreuve1) Values (5, " + settings + ")"});
    // The load follows the inserts, as the dialog is handed base() and not the rows written above.
    ASSERT_TRUE(base().LoadEvenement(5));
    base().LoadEpreuves(5);
  }
};

// One exact letter turns each setting on: B for a combined, T for times, C for by category, O for
// the elimination. Null, another letter or the same letter in lower case falls back to the other
// choice, as the last two cases show with nulls and with 'Z', 'X', 'c', 'o'.
TEST_P(ChallengeParameters, OnlyTheSeasonsDisciplinesAndGridsAreOfferedAndTheSettingsComeBack) {
  const struct {
    const char* settings;
    bool combine, temps, parCateg, elimination;
    const char* grille;
  } cases[] = {
      {"'G1', 'SL', 'B', 'T', 'C', 'O', 3", true, true, true, true, "G1"},
      {"'G0', 'GS, SL', 'A', 'P', 'X', 'N', 3", false, false, false, false, "G0"},
      {"null, null, null, null, null, null, null", false, false, false, false, ""},
      {"'G1', '*', 'Z', 'X', 'c', 'o', 1", false, false, false, false, "G1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    // The cases all use event 5, so the rows of the previous one have to go before Existing
    // inserts them again.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Evenement_Challenge"});
    Existing(c.settings);
    Open(nullptr, [&](CParamChallenge& p, DialogDriver& d) {
      // Both radios of a pair are read, so a pair with neither or both checked fails too.
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_COMBINE), c.combine);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_CHALLENGE), !c.combine);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_TEMPS), c.temps);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_POINTS), !c.temps);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_PAR_CATEG), c.parCateg);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_TOUTES), !c.parCateg);
      EXPECT_EQ(d.IsChecked(IDC_CHALLENGE_ELIMINATION), c.elimination);
      // A combined adds up, a challenge takes its points from the grid.
      EXPECT_EQ(d.IsEnabled(IDC_CHALLENGE_TEMPS), c.combine);
      EXPECT_EQ(d.IsEnabled(IDC_CHALLENGE_POINTS), c.combine);
      EXPECT_EQ(d.IsEnabled(IDC_CHALLENGE_GRILLE), !c.combine);
      EXPECT_EQ(d.Text(IDC_CHALLENGE_GRILLE).str(), c.grille);
      EXPECT_EQ(d.Text(IDC_CHALLENGE_NOM).str(), "Challenge");
      // The "*" row is not among the inserted disciplines, yet it must come first in each of the
      // five lists. The codes are joined with a bar and compared as one text, which checks
      // content, order and absence of extra rows together.
      for (int i = 0; i < 5; ++i) {
        const CSqlTable* offered = p.m_comboDisciplines[i].GetTable();
        ASSERT_NE(offered, nullptr);
        std::string codes;
        for (int r = 0; r < offered->GetNbRows(); ++r) codes += (r ? "|" : "") + offered->GetString("Code", r).str();
        EXPECT_EQ(codes, "*|GS|SL") << "line " << i + 1;
        EXPECT_EQ(offered->GetString("Libelle", 0).str(), "Toutes les Disciplines");
      }
      // The tables are compared by address: two lines sharing one table would fail even with the
      // same rows in it.
      EXPECT_NE(p.m_comboDisciplines[0].GetTable(), p.m_comboDisciplines[1].GetTable()) << "each line its own list";
      // Cuts the second value out of the settings. In "'G0', 'GS, SL', 'A'..." the first comma is
      // at 4, so the text from 6 on starts with "'GS, SL'".
      const std::string line1 = std::string(c.settings).substr(std::string(c.settings).find(',') + 2);
      CString shown;
      p.m_comboDisciplines[0].GetWindowText(shown);
      // A settings text that starts with null must show an empty line. Otherwise the text between
      // the first two quotes is expected: for "'GS, SL'" the closing quote is at 7, so 6
      // characters are taken from position 1. The comma inside the list stays.
      EXPECT_EQ(shown.str(), line1.rfind("null", 0) == 0 ? "" : line1.substr(1, line1.find('\'', 1) - 1));
      const CSqlTable* grilles = p.m_comboGrille.GetTable();
      ASSERT_NE(grilles, nullptr);
      EXPECT_EQ(grilles->GetNbRows(), 2);
      EXPECT_EQ(grilles->GetString("Code", 0).str() + "|" + grilles->GetString("Code", 1).str(), "G0|G1");
      // Changing the kind turns the other controls on and off at once.
      d.Click(c.combine ? IDC_CHALLENGE_CHALLENGE : IDC_CHALLENGE_COMBINE);
      EXPECT_EQ(d.IsEnabled(IDC_CHALLENGE_TEMPS), !c.combine);
      EXPECT_EQ(d.IsEnabled(IDC_CHALLENGE_GRILLE), c.combine);
      EXPECT_EQ(TextsCut(d.Window()), std::vector<std::string>()) << "each text reads whole, enabled or not";
    });
  }
}

// The same form is first refused as a challenge without a grid, then accepted as a combined, still
// without one: the grid is required for a challenge only.
TEST_P(ChallengeParameters, ANewChallengeNeedsItsGridAndANewCombinedIsCreatedThenUpdated) {
  NewEvent();
  HostWindow host;
  Open(&host, [&](CParamChallenge& p, DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(IDC_CHALLENGE_CHALLENGE)) << "a new event opens as a challenge";
    d.TypeInto(IDC_CHALLENGE_NOM, "Combiné des Neiges"_w);
    d.TypeInto(IDC_CHALLENGE_ORGANISATEUR, "CS Val");
    {
      // The inner user lives for this one key press, and Pending at 0 proves that the box really
      // came up rather than that nothing happened.
      TestUser inner;
      inner.Expect(IDOK, "Grille Point Place Vide !");
      d.Press(VK_F2);
      EXPECT_EQ(inner.Pending(), 0);
    }
    // The refusal must come before anything is written and before the host is told.
    EXPECT_EQ(Column("Select Count(*) From Evenement"), "0");
    EXPECT_TRUE(host.messages.empty());
    d.Click(IDC_CHALLENGE_COMBINE);
    d.Click(IDC_CHALLENGE_POINTS);
    d.Click(IDC_CHALLENGE_PAR_CATEG);
    d.Click(IDC_CHALLENGE_ELIMINATION);
    // The text is set directly because "GS, SL" names two disciplines and matches no single row of
    // the list.
    p.m_comboDisciplines[0].SetWindowText("GS, SL");
    p.m_comboDisciplines[1].SetWindowText("*");
    d.TypeInto(IDC_CHALLENGE_MAX1, "2");
    d.TypeInto(IDC_CHALLENGE_MAX2, "1");
    SavePicture(d.Window(), "param_challenge.png");
    // The first pass creates the event and the second updates it. That is why the host gets 0x466
    // then 0x467, and why the queries below still find a single row.
    for (int save = 0; save < 2; ++save) {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
      EXPECT_EQ(inner.Pending(), 0);
      EXPECT_TRUE(d.IsOpen()) << "the dialog stays open";
    }
  });
  EXPECT_EQ(host.messages, (std::vector<UINT>{0x466, 0x467}));
  EXPECT_EQ(Rows("Select Nom, Organisateur, Code_activite, Code_entite, Code_saison, Code_origine, Code_gestion "
                 "From Evenement"),
            "Combiné des Neiges,CS Val,CHA-CMB,VSN,2027,VSN,11");
  // The event's code is given at the save, so it is read back and used to build the expected rows.
  const std::string code = Column("Select Code From Evenement");
  // A combined gets a race 1 of discipline CMB, where the stored challenge of the other test has
  // CHA. Its number of runs is 0, as no race is attached to it.
  EXPECT_EQ(Rows("Select Code_evenement, Code_epreuve, Code_discipline, Nombre_de_manche, Sexe, Code_categorie, "
                 "Code_niveau, Code_regroupement, Code_grille_categorie, Code_gestion, Code_activite, Code_entite, "
                 "Code_origine From Epreuve"),
            code + ",1,CMB,0,T,*,-,-,-,11,CHA-CMB,VSN,VSN");
  EXPECT_EQ(Column("Select Count(*) From Epreuve Where Date_epreuve Is Null"), "0");
  // The comma in "GS, SL" belongs to the first list. After it come "*", an empty third list, the
  // maxima 2 and 1, an empty third one, the four letters, and an empty grid at the end.
  EXPECT_EQ(Rows("Select Code_evenement, List_discipline1, List_discipline2, List_discipline3, Max_epreuve1, "
                 "Max_epreuve2, Max_epreuve3, Style, Calcul, Categ, Elimination_inf_quota, Code_grille_point_place "
                 "From Evenement_Challenge"),
            code + ",GS, SL,*,,2,1,,B,P,C,O,");
}

TEST_P(ChallengeParameters, AnEditedChallengeKeepsItsGridAndCountsItsRaces) {
  Existing("'G0', 'SL', 'A', 'P', 'X', 'N', 3");
  // Two attached races: the save must bring the run count of race 1 from the 0 that Existing wrote
  // to 2.
  Run({"Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve) Values (5, 1)",
       "Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve) Values (5, 2)"});
  HostWindow host;
  Open(&host, [&](CParamChallenge&, DialogDriver& d) {
    d.TypeInto(IDC_CHALLENGE_GRILLE, "G1");
    d.Click(IDC_CHALLENGE_TOUTES);
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(host.messages, std::vector<UINT>{0x467});
  EXPECT_EQ(Column("Select Count(*) From Evenement"), "1");
  // The date inserted as 2027/02/01 reads back as 01/02/2027, so the save left the race's day
  // alone.
  EXPECT_EQ(Rows("Select Code_discipline, Nombre_de_manche, Date_epreuve From Epreuve"), "CHA,2,01/02/2027");
  // The first maximum was not touched in the form, and its 3 must survive the update.
  EXPECT_EQ(Rows("Select Style, Categ, Code_grille_point_place, Max_epreuve1 From Evenement_Challenge"), "A,X,G1,3");
}

// A refusal of the database leaves nothing behind: no event, no race, no
// settings, the event still new and the host not told; once the database
// takes it, the same form is saved.
TEST_P(ChallengeParameters, ARefusedSettingsRowLeavesNoEventBehind) {
  // Only the settings row is refused, so the event and its race could go in by themselves; finding
  // all three tables empty shows that the save is undone as a whole. The two engines need their
  // own trigger syntax to raise an error.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Evenement_Challenge Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Evenement_Challenge For Each Row Signal Sqlstate '45000' Set "
         "Message_text = 'refus'"});
  NewEvent();
  HostWindow host;
  Open(&host, [&](CParamChallenge&, DialogDriver& d) {
    d.TypeInto(IDC_CHALLENGE_NOM, "Challenge");
    d.Click(IDC_CHALLENGE_COMBINE);
    {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement impossible : le paramétrage du challenge a été refusé(e) par la base de "
                           "données, rien n'a été écrit !"));
      d.Press(VK_F2);
      EXPECT_EQ(inner.Pending(), 0);
    }
    for (const char* table : {"Evenement", "Epreuve", "Evenement_Challenge"})
      EXPECT_EQ(Column(std::string("Select Count(*) From ") + table), "0") << table;
    // A code left in the cached record would make the next save an update of an event that does
    // not exist. The single 0x466 checked at the end depends on this null.
    EXPECT_TRUE(base().GetTable("Evenement")->GetRecord().GetValue("Code")->IsNull()) << "still a new event";
    EXPECT_TRUE(host.messages.empty());
    // The trigger is dropped while the dialog is still open, so the second F2 saves the very form
    // that was refused, with nothing typed again.
    Run({"Drop Trigger refus"});
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(host.messages, std::vector<UINT>{0x466});
  EXPECT_EQ(Column("Select Count(*) From Evenement_Challenge"), "1");
  EXPECT_EQ(Column("Select Count(*) From Evenement"), "1");
}

}  // namespace

// The TEST_P cases run only once their suite is instantiated.
NIVALO_BOTH_ENGINES(ChallengeParameters);
