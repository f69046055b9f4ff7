// The Nordic and biathlon race header: its layout by activity, the start
// mode by discipline, the race grid over the race parameters' rows, the row
// checks, and the save, which writes the header and one race per filled row
// all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "setup/EnteteFond.h"
#include "setup/ParamVsn.h"
#include "tests/setup/SetupFixture.h"

namespace {

// Opens the Nordic header over the race rows of a CParamVsn that is not shown, and compares the
// form, those rows and the database. The header edits its owner's table directly, so a test
// prepares rows with Fill or ClearRow, runs the dialog and finds the changes in Races()
// afterwards. NordicEvent makes the owner and has to come before RunHeader, Races or a header
// built by hand; calling it again replaces the owner and its rows.
class NordicHeader : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Nordic tracks are stored under NOR, whatever the event's own activity. The ALP track lies at
    // the same station, so it would be listed if the activity were not filtered, and the track
    // coded -1 is the placeholder.
    Run({W("Insert Into Activite (Code, Libelle, Lettre_identification) Values ('BIATH', 'Biathlon', 'B')"),
         W("Insert Into Activite (Code, Libelle, Lettre_identification) Values ('ROL', 'Ski-roues', 'R')"),
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station, Homologation_vsn) Values ('NOR', 7, "
         "'LA BOUCLE', 'VAL THORENS', 'N55')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station) Values ('ALP', 8, 'CHOSEAUX', "
         "'VAL THORENS')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station) Values ('NOR', -1, 'AUCUNE', '')",
         "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
         "('FOND', 'VSN', '2027', 'MT1', 'Mini-tour', 1)"});
    // The activities were inserted by SQL, so the reference tables are read again to contain them.
    ASSERT_TRUE(base().LoadReferenceTables());
    m_host = std::make_unique<HostWindow>();
  }
  void TearDown() override {
    // The owner was given the host window as its parent and a pointer to base(), so it goes before
    // both.
    m_owner.reset();
    m_host.reset();
    SetupTest::TearDown();
  }
  // Event 1 of that activity, its first race of that discipline, and the
  // race parameters dialog (not shown) that opens the header.
  void NordicEvent(const std::string& activite, const std::string& discipline,
                   const std::vector<std::string>& codexes = {"NMBM0123", "NMBF0124"}) {
    ASSERT_NO_FATAL_FAILURE(Event(activite, codexes));
    // The discipline is set on the races by SQL after Event has made them. The event and its races
    // are then loaded again, and the owner is made from what was loaded.
    Run({"Update Epreuve Set Code_discipline = '" + discipline + "'"});
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
    m_owner = std::make_unique<CParamVsn>(m_host.get(), &base(), activite.c_str());
    // The dialog is not shown, so its race rows are built by this direct call; the header works on
    // them.
    m_owner->InitRaceGrid();
  }
  // The lambda runs inside the header's modal loop, registered before DoModal blocks. Saving
  // leaves the dialog open, so Escape ends it and the result is IDCANCEL either way.
  void RunHeader(std::function<void(CEnteteFond&, DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Entête Nordique"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CEnteteFond>(w), d, user);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CEnteteFond header(m_owner.get());
    EXPECT_EQ(header.DoModal(), IDCANCEL);
  }
  // The headings of the grid's columns, joined by ",".
  static std::string Headings(CEnteteFond& h) {
    std::string out;
    // A grid column knows the index of its table column, and the heading is that column's label.
    // Labels are in code page 1252 and are converted to match the UTF-8 literals of the tests.
    for (const auto& c : h.m_grid.m_columns)
      out += (out.empty() ? "" : ",") + cp1252::ToUtf8(h.RaceRows()->GetLabelAt(c->m_tableColumn).str());
    return out;
  }
  CSqlTable& Races() { return *m_owner->GetRaceRows(); }
  void Fill(int row, const char* categorie, const char* sexe, const char* codex, const char* homologable = "N") {
    CSqlTable& t = Races();
    // A null pointer stores a database null and not an empty text. Columns other than the four set
    // below keep what they held, so a loop over cases has to reset the others itself.
    auto set = [&](const char* column, const char* value) {
      if (value) t.SetString(column, row, value);
      else t.SetNull(column, row);
    };
    set("Categorie", categorie);
    set("Sexe", sexe);
    set("Fichier_transfert", codex);
    set("Codex_obligatoire", homologable);
  }
  void ClearRow(int row) {
    // A row with nulls throughout counts as not filled: the save passes over it, and the race it
    // stood for disappears.
    for (int c = 0; c < Races().GetNbColumns(); ++c) Races().SetNullAt(c, row);
  }
  // Made once the window layer of the test is up.
  std::unique_ptr<HostWindow> m_host;
  // Declared after the host window and so destroyed before it, even when TearDown has not reset
  // them.
  std::unique_ptr<CParamVsn> m_owner;
};

TEST_P(NordicHeader, TheJuryRowsAndTheGridColumnsFollowTheActivity) {
  const char* const common = "Catégorie,Sexe,Distance,Point Haut,Point Bas,Montée Tot,Montée Maxi";
  // FOND appears twice because the medical box depends on the discipline too: enabled for FP,
  // disabled for SL. ROL with the same SL has it enabled and has no start times, so neither
  // activity nor discipline decides alone.
  const struct {
    const char* activite;
    const char* discipline;
    bool jury;
    const char* medicalLabel;
    bool medicalEnabled;
    const char* medicalName;  // judge A in biathlon, the doctor elsewhere
    bool shooting;
    bool enLigne;  // a cross-country race outside the one-by-one disciplines
  } cases[] = {
      {"BIATH", "IND", true, "Chef Pas de Tir", true, "TIREUR", true, false},
      {"FOND", "FP", false, "Resp. Médical :", true, "DOCTEUR", false, true},
      {"FOND", "SL", false, "Resp. Médical :", false, "DOCTEUR", false, true},
      {"ROL", "SL", false, "Resp. Médical :", true, "DOCTEUR", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.discipline);
    // The cases share one database, so the previous event is removed first. JugeA and Nom_medecin
    // get different names because one box shows either of them, and the name shown tells which
    // column was read.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Epreuve_Nordique",
         "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, JugeA, Nom_medecin, JugeB) Values (1, 1, "
         "'TIREUR', 'DOCTEUR', 'MEMBRE')"});
    ASSERT_NO_FATAL_FAILURE(NordicEvent(c.activite, c.discipline, {"", ""}));
    RunHeader([&](CEnteteFond& h, DialogDriver& d, TestUser&) {
      CString title;
      CWnd::FromHandle(d.Window())->GetWindowText(title);
      EXPECT_EQ(cp1252::ToUtf8(title.str()), std::string("Entête Nordique : (") + c.activite + "-VSN-" +
                                                  c.discipline + " : Liste = ?\?\?) VAL THORENS le 12/01/2027");
      EXPECT_EQ(d.IsVisible(IDC_FOND_LABEL_JURY), c.jury);
      for (UINT id : CEnteteFond::kJury[3]) EXPECT_EQ(d.IsVisible(id), c.jury) << id;
      // MEMBRE is stored in each case, but the box is filled in biathlon alone; elsewhere it is
      // hidden and left empty.
      EXPECT_EQ(d.Text(CEnteteFond::kJury[3][1]).str(), c.jury ? "MEMBRE" : "");
      EXPECT_EQ(cp1252::ToUtf8(d.Text(IDC_FOND_LABEL_MEDICAL).str()), c.medicalLabel);
      for (UINT id : CEnteteFond::kJury[4]) EXPECT_EQ(d.IsEnabled(id), c.medicalEnabled) << id;
      EXPECT_EQ(d.Text(CEnteteFond::kJury[4][1]).str(), c.medicalName);
      EXPECT_EQ(d.Text(IDC_ENTETE_LIEU).str(), "VAL THORENS") << "the station when the place is empty";
      // The shooting columns come between the common ones and the codex, and the start times come
      // last. For BIATH the list therefore ends in "Type de Tirs,Pénalité Tir,Codex,Epreuve
      // Homologable".
      EXPECT_EQ(Headings(h), std::string(common) + (c.shooting ? ",Type de Tirs,Pénalité Tir" : "") +
                                 ",Codex,Epreuve Homologable" + (c.enLigne ? ",Heures de Départ" : ""));
      EXPECT_EQ(h.m_search.GetSlotCount(), 5);
    });
  }
  // The place's Nordic tracks and the placeholder; a chosen track brings its
  // homologation number when the combo is left.
  RunHeader([&](CEnteteFond& h, DialogDriver& d, TestUser&) {
    // The event is still the last case's, ROL. It gets LA BOUCLE and the placeholder out of the
    // three seeded tracks, and the mini-tour although that one is stored under FOND.
    ASSERT_TRUE(h.m_comboPiste.GetTable());
    EXPECT_EQ(h.m_comboPiste.GetTable()->GetNbRows(), 2);
    ASSERT_TRUE(h.m_comboMinitour.GetTable());
    EXPECT_EQ(h.m_comboMinitour.GetTable()->GetNbRows(), 1);
    d.Select(IDC_ENTETE_SITE, "LA BOUCLE");
    d.Focus(IDC_ENTETE_LIEU);
    EXPECT_EQ(d.Text(IDC_ENTETE_HOMOLOGATION).str(), "N55");
  });
}

TEST_P(NordicHeader, TheStartModeFollowsTheDisciplineAndEnLigneShowsTheStartTimes) {
  // With nothing stored, the discipline decides within FOND: POURS, SPR-QU and "FOND S" start one
  // by one and SL starts in line, while SL in biathlon is individual. A stored mode wins over that
  // rule, as the last case shows: POURS alone gives individual, but "A" gives the alpine mode.
  const struct {
    const char* activite;
    const char* discipline;
    const char* stored;
    UINT checked;
  } cases[] = {
      {"FOND", "POURS", nullptr, IDC_FOND_INDIVIDUEL}, {"FOND", "SPR-QU", nullptr, IDC_FOND_INDIVIDUEL},
      {"FOND", "FOND S", nullptr, IDC_FOND_INDIVIDUEL}, {"FOND", "SL", nullptr, IDC_FOND_EN_LIGNE},
      {"BIATH", "SL", nullptr, IDC_FOND_INDIVIDUEL},    {"FOND", "POURS", "A", IDC_FOND_MODE_ALPIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.discipline);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Epreuve_Nordique"});
    // Without this row there is no stored mode at all, which is the situation the first five cases
    // need.
    if (c.stored)
      Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart) Values (1, 1, '" +
           std::string(c.stored) + "')"});
    ASSERT_NO_FATAL_FAILURE(NordicEvent(c.activite, c.discipline, {""}));
    RunHeader([&](CEnteteFond&, DialogDriver& d, TestUser&) {
      // The three buttons are compared one by one, so two checked together would fail as well as
      // the wrong one.
      for (UINT id : {IDC_FOND_INDIVIDUEL, IDC_FOND_EN_LIGNE, IDC_FOND_MODE_ALPIN})
        EXPECT_EQ(d.IsChecked(id), id == c.checked) << id;
    });
  }
  // "En Ligne" adds the start times, "Individuel" takes them away; the
  // values stay in the table either way.
  Races().SetString("Heure_depart", 0, "10h30:00");
  RunHeader([&](CEnteteFond& h, DialogDriver& d, TestUser&) {
    // The last case opened in alpine mode, so this click is a real change of mode. Clicking
    // rebuilds the grid's columns at once, without waiting for the focus to move.
    d.Click(IDC_FOND_EN_LIGNE);
    EXPECT_NE(Headings(h).find("Heures de Départ"), std::string::npos) << Headings(h);
    d.Click(IDC_FOND_INDIVIDUEL);
    EXPECT_EQ(Headings(h).find("Heures de Départ"), std::string::npos) << Headings(h);
    EXPECT_EQ(Races().GetString("Heure_depart", 0).str(), "10h30:00");
  });
}

TEST_P(NordicHeader, RowsAddedHereStayInTheRaceParameters) {
  ASSERT_NO_FATAL_FAILURE(NordicEvent("FOND", "SL"));
  ASSERT_EQ(Races().GetNbRows(), 2);
  RunHeader([&](CEnteteFond& h, DialogDriver& d, TestUser& user) {
    CRect cell;
    // The cell is column 0 of row 1. The rectangle is in the grid's own coordinates, so the click
    // goes through a driver made for the grid's window and not for the dialog.
    ASSERT_TRUE(h.m_grid.GetCellRect(0, 1, &cell));
    DialogDriver(h.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    // The click's messages must be handled before the focused row is read.
    PumpWaitingMessages();
    ASSERT_EQ(h.m_grid.m_focus->m_row, 1);
    // F8 asks before it removes the row; after No the table still has its two rows.
    user.Expect(IDNO, "Confirmation Suppression ?");
    d.Press(VK_F8);
    EXPECT_EQ(Races().GetNbRows(), 2) << "No removes nothing";
    d.Press(VK_F6);
    // The new row goes at the end, index 2. It starts with "N" for homologation and a null
    // category, so its codex may stay empty but the row does not pass the check until a category
    // is given.
    ASSERT_EQ(Races().GetNbRows(), 3);
    EXPECT_EQ(Races().GetString("Codex_obligatoire", 2).str(), "N");
    EXPECT_TRUE(Races().IsNull("Categorie", 2));
  });
  EXPECT_EQ(Races().GetNbRows(), 3) << "Escape keeps the new row in the owner's table";
  EXPECT_EQ(Column("Select Count(*) From Epreuve"), "2") << "nothing written";
}

TEST_P(NordicHeader, EachRowIsCheckedInOrder) {
  ASSERT_NO_FATAL_FAILURE(NordicEvent("FOND", "SL"));
  // A penalty is a number or two numbers around a slash; spaces and what follows a second slash do
  // not matter, so "3/4/x" passes and "3/x" does not. In a VSN codex the fourth letter is the sex:
  // NMBM0123 goes with M and is refused for F. NMBM01 is refused for its length. An empty codex
  // passes when homologation is "N", and a null there counts like "O".
  const struct {
    const char* categorie;
    const char* sexe;
    const char* penalite;
    const char* codex;
    const char* homologable;
    const char* message;  // null: the row passes
  } cases[] = {
      {"U16", "M", "12", "NMBM0123", "N", nullptr},
      {"U16", "M", "-1", "NMBM0123", "O", nullptr},
      {"U16", "M", "3 / 4", nullptr, "N", nullptr},
      {"U16", "M", "3/4/x", nullptr, "N", nullptr},
      {"U16", "M", "a", "NMBM0123", "N", "Pénalité Tir non correcte !!!"},
      {"U16", "M", "3/x", "NMBM0123", "N", "Pénalité Tir non correcte !!!"},
      {"U16", "M", "x/3", "NMBM0123", "N", "Pénalité Tir non correcte !!!"},
      {nullptr, "M", nullptr, nullptr, "N", "Catégorie vide en ligne 1 !"},
      {"U16", "X", nullptr, nullptr, "N", "Sexe vide ou incorrecte en ligne 1 !"},
      {"U16", nullptr, nullptr, nullptr, "N", "Sexe vide ou incorrecte en ligne 1 !"},
      {"U16", "F", nullptr, "NMBM0123", "N", "Codex Invalide (Code Sexe incohérent) en ligne 1 !"},
      {"U16", "M", nullptr, "NMBM01", "N", "Longueur Codex VSN Invalide !"},
      {"U16", "M", nullptr, nullptr, "O", "Codex Vide alors que l'épreuve est à homologuer en ligne 1 !"},
      {"U16", "M", nullptr, nullptr, nullptr, "Codex Vide alors que l'épreuve est à homologuer en ligne 1 !"},
  };
  // The header is built but not opened: the row check reads the owner's table and needs no window
  // of its own.
  CEnteteFond header(m_owner.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.penalite ? c.penalite : "-") + " " + (c.codex ? c.codex : "-"));
    Fill(0, c.categorie, c.sexe, c.codex, c.homologable);
    if (c.penalite) Races().SetString("Penalite_tir", 0, c.penalite);
    else Races().SetNull("Penalite_tir", 0);
    // A fresh user for each case keeps one case's expected message from answering for the next.
    TestUser user;
    if (c.message) user.Expect(IDOK, W(c.message));
    EXPECT_EQ(header.CheckRaceRow(0), c.message == nullptr);
  }
  // A high point below the low point is refused; a flat course passes.
  for (const char* bas : {"1450", "1200"}) {
    SCOPED_TRACE(bas);
    // 1200 over 1450 is refused as 250 too low; 1200 over 1200 has no climb and passes, so the
    // comparison refuses a high point strictly below the low one.
    Fill(0, "U16", "M", "NMBM0123", "N");
    Races().SetString("Point_haut", 0, "1200");
    Races().SetString("Point_bas", 0, bas);
    TestUser user;
    const bool refused = std::string(bas) == "1450";
    if (refused) user.Expect(IDOK, W("Point Haut inférieur au Point Bas en ligne 1 !"));
    EXPECT_EQ(header.CheckRaceRow(0), !refused);
  }
  Races().SetNull("Point_haut", 0);
  Races().SetNull("Point_bas", 0);
  // Another entity's codex is not examined.
  base().GetTable("Epreuve")->GetRecord().SetString("Code_entite", "FIS");
  // "XXXM" has 4 characters and an M against sex F, so under VSN it would break both the length
  // and the sex rule. With the entity set to FIS neither is applied.
  Fill(0, "U16", "F", "XXXM", "N");
  TestUser user;
  EXPECT_TRUE(header.CheckRaceRow(0));
}

TEST_P(NordicHeader, TheSaveWritesTheHeaderAndOneRacePerFilledRow) {
  ASSERT_NO_FATAL_FAILURE(
      NordicEvent("BIATH", "IND", {"BMBM0121", "BMBF0122", "BMBM0123", "BMBF0124", "BMBM0125"}));
  // Race 4 is about to be cleared, so its row should go with it. Race 5 stays but moves up, so its
  // row should change number and not disappear.
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve) Values (1, 4)",
       "Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve) Values (1, 5)"});
  // Clearing rows 1 and 3 leaves rows 0, 2 and 4, which the save numbers without gaps as races 1,
  // 2 and 3.
  ClearRow(1);
  ClearRow(3);
  Races().SetString("Penalite_tir", 0, "3 / 4");
  Races().SetString("Distance", 4, "12.5");
  RunHeader([&](CEnteteFond&, DialogDriver& d, TestUser& user) {
    d.TypeInto(CEnteteFond::kJury[0][1], "DELEGUE");
    // In biathlon this box is the shooting range's chief and is saved in JugeA, not in the
    // doctor's column.
    d.TypeInto(CEnteteFond::kJury[4][1], "CHEF TIR");
    d.Click(IDC_FOND_L_CL);
    d.Click(IDC_FOND_EN_LIGNE);
    // An emptied track stops the save before it writes. The one row counted next is the one
    // inserted above for race 4, still in place.
    d.TypeInto(IDC_ENTETE_SITE, "");
    user.Expect(IDOK, "La Piste n'est pas renseignée !!!");
    d.Press(VK_F2);
    EXPECT_EQ(Column("Select Count(*) From Epreuve_Nordique"), "1") << "nothing written";
    d.TypeInto(IDC_ENTETE_SITE, "LA BOUCLE");
    // The second save starts from races already renumbered; it must give the same three and not
    // shift the linked rows again.
    for (int i = 0; i < 2; ++i) {
      user.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen());
    }
  });
  // Old race 5 is now race 3 and has brought its 12.5 along. A penalty left empty is written as 0,
  // and one that was typed keeps its spelling.
  EXPECT_EQ(Rows("Select Code_epreuve, Fichier_transfert, Sexe, Penalite_tir, Distance, Code_categorie From Epreuve "
                 "Order By Code_epreuve"),
            "1,BMBM0121,M,3 / 4,,U16|2,BMBM0123,M,0,,U16|3,BMBM0125,M,0,12.5,U16");
  // The header is stored once, on race 1, and the row of the removed race 4 is gone.
  EXPECT_EQ(Rows("Select Code_epreuve, Style, Depart, Nom_dt, JugeA, Piste, Lieu From Epreuve_Nordique"),
            "1,Y,L,DELEGUE,CHEF TIR,LA BOUCLE,VAL THORENS");
  EXPECT_EQ(Column("Select Code_epreuve From Epreuve_Transfert"), "3") << "race 5's rows follow it";
  // F2 was pressed three times, but the refused save told the host nothing: there is one message
  // per completed save.
  EXPECT_EQ(m_host->messages, (std::vector<UINT>{0x467, 0x467}));
  EXPECT_EQ(base().GetTable("Epreuve")->GetNbRows(), 3) << "the races reloaded";
  // A grid without a filled row is refused, nothing written.
  for (int r = 0; r < Races().GetNbRows(); ++r) ClearRow(r);
  RunHeader([&](CEnteteFond&, DialogDriver& d, TestUser& user) {
    user.Expect(IDOK, W("Il doit exister au moins une ligne dans la grille des catégories !"));
    d.Press(VK_F2);
  });
  // Three races remain and the host's count is still two, so an empty grid does not end up
  // deleting the event's races.
  EXPECT_EQ(Column("Select Count(*) From Epreuve"), "3");
  EXPECT_EQ(m_host->messages.size(), 2u);
}

TEST_P(NordicHeader, ARefusedSecondRaceLeavesTheRacesAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(NordicEvent("FOND", "SL", {"NMBM0121", "NMBF0122", "NMBM0123"}));
  // Race 2 may be written by an insert or by an update, so a trigger stands on both; the refusal
  // then does not depend on how the save stores its rows.
  for (const char* when : {"Insert", "Update"}) {
    const std::string name = std::string("refus_") + when;
    if (IsSqlite())
      Run({"Create Trigger " + name + " Before " + when +
           " On Epreuve When New.Code_epreuve = 2 Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger " + name + " Before " + when +
           " On Epreuve For Each Row Begin If New.Code_epreuve = 2 Then Signal Sqlstate '45000' Set Message_text = "
           "'refus'; End If; End"});
  }
  // Race 1 gets a change that the database would accept, and the next line drops race 3. Both must
  // be undone once race 2 is refused.
  Races().SetString("Distance", 0, "10");
  ClearRow(2);
  RunHeader([&](CEnteteFond&, DialogDriver& d, TestUser& user) {
    d.TypeInto(IDC_ENTETE_SITE, "LA BOUCLE");
    user.Expect(IDOK, W("Enregistrement impossible : la course 2 a été refusé(e) par la base de données, rien n'a été "
                        "écrit !"));
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
  });
  // Race 1 has no distance and race 3 is still there: neither the accepted write nor the removal
  // outlived the refusal. The host is told nothing either.
  EXPECT_EQ(Rows("Select Code_epreuve, Distance From Epreuve Order By Code_epreuve"), "1,|2,|3,");
  EXPECT_EQ(Column("Select Count(*) From Epreuve_Nordique"), "0");
  EXPECT_TRUE(m_host->messages.empty());
}

// The race parameters open this header for the Nordic activities but jumping.
TEST_P(NordicHeader, TheRaceParametersOpenItForANordicEvent) {
  ASSERT_NO_FATAL_FAILURE(NordicEvent("FOND", "SL"));
  // NordicEvent's owner is not needed here: this test opens a race parameters dialog of its own
  // and reaches the header through it.
  m_owner.reset();
  TestUser user;
  // Set inside the inner dialog and checked at the end; it shows that F9 did open the Nordic
  // header.
  bool opened = false;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    DialogDriver d(w);
    // The header runs in a modal loop nested in the first one, so its user is set up inside the
    // outer lambda, before F9 opens it.
    TestUser inner;
    inner.ExpectDialog("Entête Nordique : (FOND"_w, [&](HWND h) {
      opened = true;
      DialogDriver(h).Press(VK_F6);
      DialogDriver(h).Press(VK_ESCAPE);
    });
    d.Press(VK_F9);
    // Two races and the row added with F6 in the header: the outer dialog sees the third one
    // although the header was left with Escape.
    EXPECT_EQ(DialogOf<CParamVsn>(w).GetRaceRows()->GetNbRows(), 3);
    d.Press(VK_ESCAPE);
  });
  CParamVsn dialog(m_host.get(), &base(), "FOND");
  dialog.DoModal();
  EXPECT_TRUE(opened);
}

}  // namespace

// Runs the TEST_P tests above on both database engines; without an instantiation they would not
// run.
NIVALO_BOTH_ENGINES(NordicHeader);
