// The race parameters dialog: its defaults, its race rows, the checks of the
// form and of each row in their order, the codexes, and the save, which
// writes the event and its races all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "setup/ParamVsn.h"
#include "ui/lightgrid/ComboTable.h"
#include "sql/SqlEngine.h"
#include "tests/setup/SetupFixture.h"

namespace {

using RaceParameters = SetupTest;

// Opens the race parameters on what base already holds and runs act while the dialog is up. The
// expectation is registered before DoModal, which returns only when the dialog closes. Act gets
// the dialog object for direct calls and the driver for keys and clicks. Escape closes a dialog
// that act left open, and since a save does not close it either, IDCANCEL is the result expected
// from each run.
void RunParamVsn(CBase* base, CWnd* host, const char* activite, std::function<void(CParamVsn&, DialogDriver&)> act) {
  TestUser user;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    DialogDriver d(w);
    act(DialogOf<CParamVsn>(w), d);
    if (d.IsOpen()) d.Press(VK_ESCAPE);
  });
  CParamVsn dialog(host, base, activite);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A row of the race table filled as the organiser chooses it.
void FillRow(CSqlTable& races, int row, const char* sexe, const char* codex, const char* homologable = "N") {
  // Fills the columns that the row checks look at, so that a test can then spoil just one of them.
  // The row has to exist already: a second race needs OnInserer first, unless the event was loaded
  // with it.
  races.SetString("Code_discipline", row, "SL");
  races.SetString("Code_regroupement", row, "A");
  races.SetString("Code_niveau", row, "N1");
  races.SetString("Categorie", row, "U16");
  races.SetString("Sexe", row, sexe);
  // No codex is stored as null, not as an empty text.
  if (*codex) races.SetString("Fichier_transfert", row, codex);
  else races.SetNull("Fichier_transfert", row);
  races.SetString("Codex_obligatoire", row, homologable);
}

// The defaults come from the constructor alone: no dialog is opened here, and the records of
// base() are read as soon as the object exists.
TEST_P(RaceParameters, ANewEventStartsFromItsDefaultsAndTheFisCodexFromTheRaceCodex) {
  NewEvent();
  {
    CParamVsn dialog(nullptr, &base(), "ALP");
    const CSqlRecord& epreuve = base().GetTable("Epreuve")->GetRecord();
    EXPECT_EQ(epreuve.GetString("Code_activite").str(), "ALP");
    EXPECT_EQ(epreuve.GetString("Code_gestion").str(), "11");
    EXPECT_EQ(epreuve.GetString("Codex_obligatoire").str(), "N");
    EXPECT_EQ(epreuve.GetString("Code_saison").str(), "2027");
    EXPECT_EQ(base().GetTable("Evenement")->GetRecord().GetString("Code_gestion").str(), "11");
  }
  NewEvent();
  // With the option off the management code becomes 1 instead of 11. It is set back to true before
  // the codex cases below.
  base().SetManagementOption(false);
  {
    CParamVsn dialog(nullptr, &base(), "FOND");
    EXPECT_EQ(base().GetTable("Epreuve")->GetRecord().GetString("Code_gestion").str(), "1");
    EXPECT_EQ(base().GetTable("Epreuve")->GetRecord().GetString("Code_activite").str(), "FOND");
  }
  base().SetManagementOption(true);
  // The international codex is built for the entity FIS only. A numeric race codex is trimmed and
  // prefixed, so " 123 " gives FRA123, and one that already starts with FRA is copied. "A12" and
  // "0" give nothing. A value already there is kept when it starts with FRA, as FRA9.1, but 456 is
  // replaced by FRA77.
  const struct {
    const char* entite;
    const char* codex;
    const char* fis;
    const char* expected;
  } cases[] = {
      {"FIS", " 123 ", "", "FRA123"},     {"FIS", "FRA5678", "", "FRA5678"}, {"FIS", "A12", "", ""},
      {"FIS", "0", "", ""},               {"FIS", " 77", "456", "FRA77"},    {"FIS", "123", "FRA9.1", "FRA9.1"},
      {"VSN", "123", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entite) + " [" + c.codex + "] [" + c.fis + "]");
    // Each case starts from a new event, so the international codex built by the previous one
    // cannot pass for this one's result.
    NewEvent();
    CSqlRecord& epreuve = base().GetTable("Epreuve")->GetRecord();
    epreuve.SetString("Code_entite", c.entite);
    epreuve.SetString("Fichier_transfert", c.codex);
    // Left untouched when the case has none, instead of being set to an empty text.
    if (*c.fis) epreuve.SetString("Fichier_transfert_int", c.fis);
    // The constructor works on base()'s own record, to which epreuve refers, so the result is read
    // through that same reference.
    CParamVsn dialog(nullptr, &base(), "ALP");
    EXPECT_EQ(epreuve.GetString("Fichier_transfert_int").str(), c.expected);
  }
}

// Each step presses F2, expects the one refusal that is next in order, then repairs that field
// only. The next press thus gets exactly one check further, and the order of the table is the
// order of the checks.
TEST_P(RaceParameters, TheFormIsCheckedInOrderEachRefusalOnItsField) {
  NewEvent();
  HostWindow host;
  // The boxes raised while the dialog is open are queued on the same user that is waiting for the
  // dialog.
  TestUser* outer = nullptr;
  TestUser user;
  outer = &user;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    DialogDriver d(w);
    CParamVsn& p = DialogOf<CParamVsn>(w);
    EXPECT_EQ(p.GetRaceRows()->GetNbRows(), 1) << "one empty race row";
    EXPECT_TRUE(p.GetRaceRows()->IsRowNull(0));
    // The last step has no control of its own, hence its -1. An empty race row reports its first
    // missing column, and one FillRow then satisfies the remaining row checks, so no further step
    // is needed.
    const struct {
      const char* message;
      int field;
      std::function<void()> fill;
    } steps[] = {
        {"La zone Entité est invalide !", IDC_PARAM_ENTITE, [&] { d.Select(IDC_PARAM_ENTITE, "VSN"); }},
        {"La zone Grille de Catégorie est invalide !", IDC_PARAM_GRILLE,
         [&] {
           d.Focus(IDC_PARAM_GRILLE);
           d.Select(IDC_PARAM_GRILLE, "G");
         }},
        {"La Date doît être renseignée !", IDC_PARAM_DATE, [&] { d.TypeInto(IDC_PARAM_DATE, "12/01/2027"); }},
        {"La zone Comité est invalide !", IDC_PARAM_COMITE, [&] { d.Select(IDC_PARAM_COMITE, "MB"); }},
        {"La zone Club est vide !", IDC_PARAM_CLUB, [&] { d.TypeInto(IDC_PARAM_CLUB, "CS VAL"); }},
        {"La zone Station est vide !", IDC_PARAM_STATION, [&] { d.TypeInto(IDC_PARAM_STATION, "LES ARCS"); }},
        {"L'Organisateur n'est pas renseigné !", IDC_PARAM_ORGANISATEUR,
         [&] { d.TypeInto(IDC_PARAM_ORGANISATEUR, "CS Val"); }},
        {"Le nom de l'Evénement n'est pas renseigné !", IDC_PARAM_NOM, [&] { d.TypeInto(IDC_PARAM_NOM, "Coupe"); }},
        {"Discipline vide en ligne 1 !", -1, [&] { FillRow(*p.GetRaceRows(), 0, "M", ""); }},
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(s.message);
      outer->Expect(IDOK, W(s.message));
      d.Press(VK_F2);
      if (s.field > 0) {
        // In a combo the focus may sit in its inner edit, so a child of the expected control
        // counts as well.
        HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == d.Control(s.field) || ::IsChild(d.Control(s.field), focus)) << "the focus on the field";
      }
      s.fill();
    }
    EXPECT_EQ(Column("Select Count(*) From Evenement"), "0") << "nothing written by a refusal";
    // An entity typed past the row still chosen is no entity; one typed in
    // other letters is the row's own.
    d.TypeInto(IDC_PARAM_ENTITE, "VSNZZ");
    outer->Expect(IDOK, W("La zone Entité est invalide !"));
    d.Press(VK_F2);
    EXPECT_EQ(Column("Select Count(*) From Evenement"), "0") << "the mistyped entity not saved";
    // Typed in lower case, the entity must still be stored as the row's own VSN, which the query
    // after the dialog checks.
    d.TypeInto(IDC_PARAM_ENTITE, "vsn");
    EXPECT_TRUE(host.messages.empty());
    outer->Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
    d.Press(VK_ESCAPE);
  });
  // The dialog is created here rather than through RunParamVsn, so the callback above has to press
  // Escape itself for DoModal to return.
  CParamVsn dialog(&host, &base(), "ALP");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Rows("Select Nom, Organisateur, Station, Club, Code_comite, Code_activite, Code_entite, Code_saison, "
                 "Code_origine From Evenement"),
            "Coupe,CS Val,LES ARCS,CS VAL,MB,ALP,VSN,2027,VSN")
      << "a station or club that is not in the lists is kept as typed";
}

// Each case takes a valid row and makes one change, then calls CheckRaceRow directly, so neither
// the checks of the form nor a save can interfere. The argument counts rows from 0 while the
// messages count from 1: row 0 is "ligne 1".
TEST_P(RaceParameters, EachRaceRowIsCheckedInOrderOfItsRules) {
  Event("ALP", {""});
  // In a codex such as AMBM0123 the second and third characters are the committee, MB, and the
  // fourth is the sex. AMBF0123 is therefore refused on a row of sex M, AZZM0123 for the committee
  // ZZ, and AF0123 for its 6 characters instead of 8.
  const struct {
    const char* activite;
    std::function<void(CSqlTable&)> change;
    const char* message;  // "" when the row passes
  } cases[] = {
      {"ALP", [](CSqlTable& t) { t.SetNull("Code_discipline", 0); }, "Discipline vide en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetNull("Code_regroupement", 0); }, "Regroupement vide en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetNull("Code_niveau", 0); }, "Niveau vide en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetNull("Categorie", 0); }, "Catégorie vide en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetString("Sexe", 0, "X"); }, "Sexe vide ou incorrecte en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetNull("Sexe", 0); }, "Sexe vide ou incorrecte en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetString("Fichier_transfert", 0, "AMBF0123"); },
       "Codex Invalide (Code Sexe incohérent) en ligne 1 !"},
      {"ALP", [](CSqlTable& t) { t.SetString("Fichier_transfert", 0, "AMBM0123"); }, ""},
      // The codex check's refusal says which race and which column.
      {"ALP", [](CSqlTable& t) { t.SetString("Fichier_transfert", 0, "AF0123"); },
       "Longueur Codex VSN Invalide !\nCodex de la course 1 (colonne Codex, ligne 1)"},
      {"ALP", [](CSqlTable& t) { t.SetString("Fichier_transfert", 0, "AZZM0123"); },
       "Codex VSN Invalide , Clé Comité ZZ Incorrecte ! \nCodex de la course 1 (colonne Codex, ligne 1)"},
      {"ALP", [](CSqlTable& t) { t.SetString("Codex_obligatoire", 0, "O"); },
       "Codex Vide alors que l'épreuve est à homologuer en ligne 1 !"},
      // A mixed race to homologate: the alpine activity only.
      {"ALP",
       [](CSqlTable& t) {
         t.SetString("Sexe", 0, "T");
         t.SetString("Fichier_transfert", 0, "AMBT0123");
         t.SetString("Codex_obligatoire", 0, "O");
       },
       ""},
      {"FOND",
       [](CSqlTable& t) {
         // Same row as the case after it, apart from the homologation. That one passes, so the
         // refusal comes from the sex T and the "O" together, not from the mixed race alone.
         t.SetString("Sexe", 0, "T");
         t.SetString("Fichier_transfert", 0, "NMBT0123");
         t.SetString("Codex_obligatoire", 0, "O");
       },
       "Homologation non autorisée d'une course mixte (Sexe=T) en ligne 1 !"},
      {"FOND",
       [](CSqlTable& t) {
         t.SetString("Sexe", 0, "T");
         t.SetString("Fichier_transfert", 0, "NMBT0123");
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunParamVsn(&base(), nullptr, c.activite, [&](CParamVsn& p, DialogDriver&) {
      // FillRow sets again each column that a case may change, so no change can reach the next
      // case even though they all use the same event.
      FillRow(*p.GetRaceRows(), 0, "M", "");
      c.change(*p.GetRaceRows());
      TestUser inner;
      if (*c.message) inner.Expect(IDOK, W(c.message));
      // The check must return true exactly when the case has no message.
      EXPECT_EQ(p.CheckRaceRow(0), !*c.message);
    });
  }
}

// Two codexes of one event may differ in the fourth character, the sex, and in the eighth.
// AMBM0123 and ASAM0123 differ by committee, and AMBM0123 and AMBM0223 in the sixth character, so
// both pairs are refused. A missing codex is neither a duplicate nor incoherent.
TEST_P(RaceParameters, CodexesMustBeUniqueAndBelongToOneEvent) {
  Event("ALP", {"", ""});
  const struct {
    const char* first;
    const char* second;
    const char* message;
  } cases[] = {
      {"AMBM0123", "AMBF0123", ""},
      {"AMBM0123", "AMBM0124", ""},  // the 8th character is the race's own
      {"AMBM0123", "", ""},
      {"AMBM0123", "AMBM0123", "Codex non unique !!!"},
      {"AMBM0123", "ASAM0123", "Les Codex ne sont pas Cohérents !!!"},
      {"AMBM0123", "AMBM0223", "Les Codex ne sont pas Cohérents !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn& p, DialogDriver&) {
      FillRow(*p.GetRaceRows(), 0, "M", c.first);
      FillRow(*p.GetRaceRows(), 1, "F", c.second);
      TestUser inner;
      if (*c.message) inner.Expect(IDOK, W(c.message));
      // The second check runs only if the first passes, so a duplicate brings up a single box.
      EXPECT_EQ(p.CheckCodexUnique() && p.CheckCodexCoherent(), !*c.message);
      if (!*c.message) {
        // The event's codex is that of its races with T as the fourth character and 0 as the last:
        // AMBM0123 gives AMBT0120. The result is the same when the second race has no codex.
        p.SetEventCodex();
        EXPECT_EQ(base().GetTable("Evenement")->GetRecord().GetString("Codex").str(), "AMBT0120");
      }
    });
  }
}

TEST_P(RaceParameters, ANewEventIsCreatedThenUpdatedAndTheHostIsToldEachTime) {
  Event("ALP", {"AMBM0123"});
  // Event fills both the database and the cached records. Deleting the rows and clearing the
  // record's code leaves a form that is already filled in for an event that does not exist yet,
  // which spares typing each field again.
  Run({"Delete From Evenement", "Delete From Epreuve"});
  // The cached records keep what the form shows; the event is new.
  base().GetTable("Evenement")->GetRecord().SetNull("Code");
  base().GetTable("Evenement")->RemoveAllRows();
  base().GetTable("Epreuve")->RemoveAllRows();
  HostWindow host;
  RunParamVsn(&base(), &host, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    FillRow(*p.GetRaceRows(), 0, "M", "AMBM0123");
    // Adds the second row, which has to exist before FillRow can write to row 1.
    p.OnInserer();
    FillRow(*p.GetRaceRows(), 1, "F", "AMBF0124", "O");
    // Set on the first race only. The second must be stored with 0, which shows that the value was
    // not spread over the rows.
    p.GetRaceRows()->SetString("Penalite_tir", 0, "12");
    {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
    EXPECT_EQ(host.messages, std::vector<UINT>{0x466});
    const std::string code = Column("Select Code From Evenement");
    ASSERT_FALSE(code.empty());
    // The races are numbered from 1 in the order of their rows. The same query checks what the
    // form gives to each of them, such as the activity, the entity and the management code.
    EXPECT_EQ(Rows("Select Code_evenement, Code_epreuve, Sexe, Fichier_transfert, Codex_obligatoire, Penalite_tir, "
                   "Code_categorie, Code_activite, Code_entite, Code_gestion, Nombre_de_manche From Epreuve Order By "
                   "Code_epreuve"),
              code + ",1,M,AMBM0123,N,12,U16,ALP,VSN,11,1|" + code + ",2,F,AMBF0124,O,0,U16,ALP,VSN,11,1");
    // The codex is derived from AMBM0123 and AMBF0124 and must reach both the database and the
    // field still on screen.
    EXPECT_EQ(Column("Select Codex From Evenement"), "AMBT0120");
    EXPECT_EQ(d.Text(IDC_PARAM_CODEX).str(), "AMBT0120");
    d.TypeInto(IDC_PARAM_NOM, W("Coupe de Noël").c_str());
    {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
    // One message for each save, in order: created, then updated.
    EXPECT_EQ((host.messages), (std::vector<UINT>{0x466, 0x467}));
    EXPECT_EQ(Rows("Select Code, Nom From Evenement"), code + ",Coupe de Noël");
    // The second save must find its two races again. Inserting them anew would leave four.
    EXPECT_EQ(Column("Select Count(*) From Epreuve"), "2");
  });
}

// Removes the last of three races and follows its rows in the tables that hang on a race, down to
// the openers of a run. Race 2 is given no such rows, so after the save only those of race 1 may
// be left.
TEST_P(RaceParameters, RacesBeyondTheLastRowGoWithTheirRows) {
  Event("ALP", {"AMBM0123", "AMBF0124", "AMBM0125"});
  for (const char* table : {"Epreuve_Alpine", "Epreuve_Nordique", "Epreuve_Transfert"})
    for (int race : {1, 3})
      Run({"Insert Into " + std::string(table) + " (Code_evenement, Code_epreuve) Values (1, " +
           std::to_string(race) + ")"});
  for (int race : {1, 3})
    Run({"Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche) Values (1, " +
             std::to_string(race) + ", 1)",
         "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) Values "
         "(1, " + std::to_string(race) + ", 1, 1, 'OUVREUR')"});
  HostWindow host;
  RunParamVsn(&base(), &host, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    ASSERT_EQ(p.GetRaceRows()->GetNbRows(), 3);
    EXPECT_EQ(p.GetRaceRows()->GetString("Fichier_transfert", 2).str(), "AMBM0125");
    // GetCellRect takes the column first, then the row: this is the first cell of the third race.
    CRect cell;
    ASSERT_TRUE(p.m_grid.GetCellRect(0, 2, &cell));
    DialogDriver(p.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    PumpWaitingMessages();
    // F8 must act on the grid's current row, so the focus is put back on the grid if the click
    // moved it elsewhere, for instance into a cell's editor.
    if (::GetFocus() != p.m_grid.m_hWnd) ::SetFocus(p.m_grid.m_hWnd);
    // Checked before the removal, because F8 on another row would delete the wrong race and the
    // failures below would be hard to read.
    ASSERT_EQ(p.m_grid.m_focus->m_row, 2);
    {
      TestUser inner;
      inner.Expect(IDNO, "Confirmation Suppression ?");
      d.Press(VK_F8);
    }
    EXPECT_EQ(p.GetRaceRows()->GetNbRows(), 3) << "No removes nothing";
    {
      TestUser inner;
      inner.Expect(IDYES, "Confirmation Suppression ?");
      d.Press(VK_F8);
    }
    EXPECT_EQ(p.GetRaceRows()->GetNbRows(), 2);
    EXPECT_EQ(Column("Select Count(*) From Epreuve"), "3") << "removed from the database at the save only";
    {
      // A table without rows has no current row.
      CSqlTable kept(*p.GetRaceRows(), true);
      p.GetRaceRows()->RemoveAllRows();
      p.RefreshRaceGrid();
      TestUser inner;
      inner.Expect(IDOK, W("Aucune Ligne sélectionnée ! "));
      d.Press(VK_F8);
      kept.CopyRowsTo(*p.GetRaceRows(), 0);
      p.RefreshRaceGrid();
    }
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Column("Select Code_epreuve From Epreuve Order By Code_epreuve"), "1|2");
  for (const char* table : {"Epreuve_Alpine", "Epreuve_Alpine_Manche", "Epreuve_Alpine_Manche_Ouvreur",
                            "Epreuve_Nordique", "Epreuve_Transfert"})
    EXPECT_EQ(Column("Select Code_epreuve From " + std::string(table)), "1") << table;
  EXPECT_EQ(host.messages, std::vector<UINT>{0x467});
}

// A save that changes nothing writes back what each race holds: its own
// homologation status and its texts at their full width.
TEST_P(RaceParameters, ASaveThatChangesNothingKeepsEachRaceAsItWas) {
  Event("ALP", {"AMBM0123", "AMBF0124", "AMBM0125"});
  // The level and the group of race 2 are exactly 20 characters long: a form that held them in
  // less would write them back cut.
  Run({"Update Epreuve Set Code_gestion = 12, Codex_obligatoire = 'O' Where Code_epreuve In (1, 3)",
       "Update Epreuve Set Distance = '15 KM CLASSIQUE', Code_niveau = 'NIVEAU DE VINGT CARA', "
       "Code_regroupement = 'REGROUPEMENT LONG 20', Nombre_de_manche = 2, Code_grille_categorie = 'U12', "
       "Date_epreuve = '2027/01/13' Where Code_epreuve = 2"});
  // Event ran before the updates, so the cached records are loaded again; the dialog would
  // otherwise start from the old values.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn&, DialogDriver& d) {
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code_epreuve, Code_gestion, Codex_obligatoire, Distance, Code_niveau, Code_regroupement "
                 "From Epreuve Order By Code_epreuve"),
            "1,12,O,,N1,A|2,11,N,15 KM CLASSIQUE,NIVEAU DE VINGT CARA,REGROUPEMENT LONG 20|3,12,O,,N1,A");
  EXPECT_EQ(Rows("Select Code_epreuve, Nombre_de_manche, Code_grille_categorie, Date_epreuve From Epreuve Order By "
                 "Code_epreuve"),
            "1,1,G,12/01/2027|2,2,U12,13/01/2027|3,1,G,12/01/2027")
      << "each race keeps its own runs, grid and day";
}

// Each race has its own day, typed in its row; moving the event's day (the
// form's) moves every race by as many days.
TEST_P(RaceParameters, EachRaceHasItsDayAndTheEventsMoveMovesThemAll) {
  // The event's day is 12/01. Race 2 is put on the next day and race 3 on none, which covers a
  // race that differs from the event and one that has no day to move.
  Event("ALP", {"AMBM0123", "AMBF0124", "AMBM0125"});
  Run({"Update Epreuve Set Date_epreuve = '2027/01/13' Where Code_epreuve = 2",
       "Update Epreuve Set Date_epreuve = Null Where Code_epreuve = 3"});
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    EXPECT_EQ(p.GetRaceRows()->GetString("Date_epreuve", 1).str(), "13/01/2027");
    // From 12/01 to 19/01 is a move of 7 days: race 1 goes to 19/01 and race 2 from 13/01 to
    // 20/01. Race 3, with nothing to add the days to, takes 19/01 itself.
    d.TypeInto(IDC_PARAM_DATE, "19/01/2027");
    {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
    EXPECT_EQ(Column("Select Date_epreuve From Epreuve Order By Code_epreuve"), "19/01/2027|20/01/2027|19/01/2027")
        << "a week later, each race; a race without a day takes the event's";
    // Race 2 alone moved, then saved again unchanged.
    p.GetRaceRows()->SetString("Date_epreuve", 1, "25/01/2027");
    // The second save must not move anything again: the event's day has not changed since the last
    // save, so the move is zero and race 2 stays on 25/01.
    for (int save = 0; save < 2; ++save) {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
  });
  EXPECT_EQ(Column("Select Date_epreuve From Epreuve Order By Code_epreuve"), "19/01/2027|25/01/2027|19/01/2027");
}

// Race 2 of three removed: race 3 becomes race 2 with its own rows; a new
// race is not homologated and has no rows of another race.
TEST_P(RaceParameters, RemovingAMiddleRaceRenumbersTheOthersWithTheirRows) {
  Event("ALP", {"AMBM0123", "AMBF0124", "AMBM0125"});
  // The race's number is written into the content of each of its rows (T3, P3, M3 and so on). Once
  // the races are renumbered, the content still tells which race a row came from. Race 3 alone has
  // management code 12 and "O", so those can be followed too.
  for (int race : {1, 2, 3}) {
    const std::string n = std::to_string(race);
    Run({"Update Epreuve Set Date_calendrier = '2027/01/0" + n + "', Code_gestion = " + (race == 3 ? "12" : "11") +
             ", Codex_obligatoire = '" + (race == 3 ? "O" : "N") + "' Where Code_epreuve = " + n,
         "Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Commentaire) Values (1, " + n + ", 'T" + n +
             "')",
         "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_piste) Values (1, " + n + ", 'P" + n + "')",
         "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Traceur) Values (1, " + n +
             ", 1, 'M" + n + "')",
         "Insert Into Epreuve_Intervenant_Fonction (Code_evenement, Code_epreuve, Code_fonction, Code_intervenant) "
         "Values (1, " + n + ", 'DT', 'I" + n + "')",
         "Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Ev_Nom) Values (1, " + n + ", 'C" + n +
             "')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (1, " + n +
             ", 1, 'P', 'V" + n + "')",
         "Insert Into Evenement_Officiel (Code_evenement, Ordre, Code_epreuve, Nom) Values (1, " + n + ", " + n +
             ", 'O" + n + "')"});
  }
  // The event's own rows belong to no race.
  Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (1, -1, 1, "
       "'P', 'EV')",
       "Insert Into Evenement_Officiel (Code_evenement, Ordre, Code_epreuve, Nom) Values (1, 9, 0, 'OEV')"});
  // Event ran before the updates and inserts above, so the records are read again before the
  // dialog opens.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    // Makes the second race the current row, the one that F8 removes.
    CRect cell;
    ASSERT_TRUE(p.m_grid.GetCellRect(0, 1, &cell));
    DialogDriver(p.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    PumpWaitingMessages();
    if (::GetFocus() != p.m_grid.m_hWnd) ::SetFocus(p.m_grid.m_hWnd);
    ASSERT_EQ(p.m_grid.m_focus->m_row, 1);
    {
      TestUser inner;
      inner.Expect(IDYES, "Confirmation Suppression ?");
      d.Press(VK_F8);
    }
    // Saved twice: the second save finds the races where the first put them.
    for (int save = 0; save < 2; ++save) {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
    // After the removal two rows are left, so the inserted one has index 2 and becomes race 3, the
    // number that the moved race has just given up.
    p.OnInserer();
    FillRow(*p.GetRaceRows(), 2, "F", "AMBF0126");
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  // The former race 3 is now race 2, with its codex, its 03/01 and its 12. The new race 3 has 11
  // and "N", which shows that it inherits nothing from the race that used to have its number.
  EXPECT_EQ(Rows("Select Code_epreuve, Fichier_transfert, Date_calendrier, Code_gestion, Codex_obligatoire From "
                 "Epreuve Order By Code_epreuve"),
            "1,AMBM0123,01/01/2027,11,N|2,AMBM0125,03/01/2027,12,O|3,AMBF0126,01/01/2027,11,N")
      << "a new race takes the event's date, as race 1 holds it";
  // In each of these tables the rows of the removed race are gone and those of race 3 now stand
  // under 2. Nothing may be left under 3: a row forgotten there would become the new race's.
  EXPECT_EQ(Rows("Select Code_epreuve, Commentaire From Epreuve_Transfert Order By Code_epreuve"), "1,T1|2,T3");
  EXPECT_EQ(Rows("Select Code_epreuve, Nom_piste From Epreuve_Alpine Order By Code_epreuve"), "1,P1|2,P3");
  EXPECT_EQ(Rows("Select Code_epreuve, Traceur From Epreuve_Alpine_Manche Order By Code_epreuve"), "1,M1|2,M3");
  EXPECT_EQ(Rows("Select Code_epreuve, Code_intervenant From Epreuve_Intervenant_Fonction Order By Code_epreuve"),
            "1,I1|2,I3");
  EXPECT_EQ(Rows("Select Code_epreuve, Ev_Nom From EpreuveEvenement_Challenge Order By Code_epreuve"), "1,C1|2,C3");
  // The event's own rows, under -1 here and 0 for the officials, must be neither renumbered nor
  // deleted.
  EXPECT_EQ(Rows("Select Code_epreuve, Valeur From Evenement_Parametre Order By Code_epreuve"), "-1,EV|1,V1|2,V3");
  EXPECT_EQ(Rows("Select Code_epreuve, Nom From Evenement_Officiel Order By Code_epreuve"), "0,OEV|1,O1|2,O3");
}

// A new race may be of every category ("*"), which the grid's list offers
// though the category grid has no such row.
TEST_P(RaceParameters, ANewRaceMayBeOfEveryCategory) {
  Event("ALP", {"AMBM0123"});
  RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    p.OnInserer();
    FillRow(*p.GetRaceRows(), 1, "T", "");
    // The category that FillRow set is cleared, so the "*" found later can come only from the
    // cell's editor.
    p.GetRaceRows()->SetNull("Categorie", 1);
    CRect cell;
    ASSERT_TRUE(p.m_grid.GetCellRect(3, 1, &cell));
    DialogDriver(p.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    PumpWaitingMessages();
    // A click may only select the cell. If the focus is still on the grid, the editor is opened
    // explicitly, since the text below is written to the window that has the focus.
    if (::GetFocus() == p.m_grid.m_hWnd) p.m_grid.ActivateCell(3, 1);
    ASSERT_NE(::GetFocus(), p.m_grid.m_hWnd) << "the category's editor";
    ::SetWindowText(::GetFocus(), "*");
    // Leaving the cell with Tab is what takes the text over into the race table; it is checked
    // there before the save.
    Input::PressKey(VK_TAB);
    PumpWaitingMessages();
    EXPECT_EQ(p.GetRaceRows()->GetString("Categorie", 1).str(), "*");
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code_epreuve, Code_categorie, Sexe From Epreuve Order By Code_epreuve"), "1,U16,M|2,*,T");
}

// The discipline's list drops under its cell, inside the dialog, and goes
// away with the focus, whichever way the person leaves it.
TEST_P(RaceParameters, TheDisciplineListOpensUnderItsCellAndClosesWithTheFocus) {
  Event("ALP", {"AMBM0123"});
  RunParamVsn(&base(), nullptr, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    for (const char* leave : {"Tab", "click"}) {
      SCOPED_TRACE(leave);
      CRect cell;
      ASSERT_TRUE(p.m_grid.GetCellRect(0, 0, &cell));
      DialogDriver(p.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
      PumpWaitingMessages();
      // Opens the editor if the click has only selected the cell.
      if (::GetFocus() == p.m_grid.m_hWnd) p.m_grid.ActivateCell(0, 0);
      // The focus may be in the combo's inner edit or on the combo itself, so the parent is tried
      // first, then the window. Either lookup gives null for a window that is not a CComboTable,
      // and the assertion below catches the case where both do.
      auto* combo = dynamic_cast<CComboTable*>(CWnd::FromHandlePermanent(::GetParent(::GetFocus())));
      if (!combo) combo = dynamic_cast<CComboTable*>(CWnd::FromHandlePermanent(::GetFocus()));
      ASSERT_TRUE(combo) << "the discipline's editor";
      Input::PressKey(VK_F4);
      PumpWaitingMessages();
      ASSERT_TRUE(combo->m_list.IsWindowVisible());
      CRect list, dialog;
      combo->m_list.GetWindowRect(&list);
      p.GetWindowRect(&dialog);
      CRect data;
      p.m_grid.GetDataRect(&data);
      // The cell's rectangle is relative to the grid's data area, while the list's is in screen
      // coordinates. It is moved by the corner of the data area, then converted to the screen,
      // before the two are compared.
      cell.OffsetRect(data.left, data.top);
      p.m_grid.ClientToScreen(&cell);
      EXPECT_EQ(list.left, cell.left) << "under its cell";
      EXPECT_GE(list.top, cell.bottom);
      EXPECT_GE(list.left, dialog.left) << "inside the dialog";
      // The handle is kept because closing the editor may destroy the combo and its list. After
      // that, combo must not be used any more, but a handle can still be tested.
      const HWND open = combo->m_list.m_hWnd;
      if (std::string(leave) == "Tab") {
        Input::PressKey(VK_TAB);
      } else {
        // The other way out: a click on a field outside the grid takes the focus away without any
        // key reaching the editor.
        CWnd* name = p.GetDlgItem(IDC_PARAM_NOM);
        CRect r;
        name->GetClientRect(&r);
        DialogDriver(name->m_hWnd).ClickAt(r.CenterPoint());
      }
      PumpWaitingMessages();
      // Either outcome counts as closed: the list's window destroyed, or only hidden.
      EXPECT_TRUE(!::IsWindow(open) || !::IsWindowVisible(open)) << "closed";
    }
  });
}

TEST_P(RaceParameters, ARefusedRaceLeavesTheEventAndItsRacesAsTheyWere) {
  // Only race 2 is refused, so the event and race 1 can go in before the error; an empty database
  // afterwards proves that they were taken back.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Epreuve When New.Code_epreuve = 2 Begin Select Raise(Abort, "
         "'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Epreuve For Each Row Begin If New.Code_epreuve = 2 Then Signal "
         "Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  // A new event: nothing is written, it stays new.
  Event("ALP", {"AMBM0123"});
  // Leaves the form filled in for an event that has no row and no code, so that the save is a
  // creation.
  Run({"Delete From Evenement", "Delete From Epreuve"});
  base().GetTable("Evenement")->GetRecord().SetNull("Code");
  base().GetTable("Evenement")->RemoveAllRows();
  base().GetTable("Epreuve")->RemoveAllRows();
  HostWindow host;
  RunParamVsn(&base(), &host, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    FillRow(*p.GetRaceRows(), 0, "M", "AMBM0123");
    p.OnInserer();
    FillRow(*p.GetRaceRows(), 1, "F", "AMBF0124");
    // The second attempt must fail in just the same way. If the first left a code in the record or
    // a row in the database, this one would act as an update or find the event already there.
    for (int attempt = 0; attempt < 2; ++attempt) {
      TestUser inner;
      inner.Expect(IDOK, W("Enregistrement impossible : la course 2 a été refusé(e) par la base de données, rien n'a "
                           "été écrit !"));
      d.Press(VK_F2);
      EXPECT_EQ(Column("Select Count(*) From Evenement"), "0");
      EXPECT_EQ(Column("Select Count(*) From Epreuve"), "0");
      EXPECT_TRUE(base().GetTable("Evenement")->GetRecord().GetValue("Code")->IsNull()) << "still a new event";
      EXPECT_EQ(p.GetRaceRows()->GetNbRows(), 2) << "the form as typed";
      EXPECT_EQ(d.Text(IDC_PARAM_NOM).str(), "Coupe");
    }
  });
  EXPECT_TRUE(host.messages.empty());
  // An event of one race given a second: its name and race stay as they were.
  Event("ALP", {"AMBM0123"});
  // The trigger is still in place, now for an event that exists. The new name is typed so that the
  // update of the event has something to undo: after the refusal the database must still say
  // "Coupe".
  RunParamVsn(&base(), &host, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    d.TypeInto(IDC_PARAM_NOM, "Renommée");
    p.OnInserer();
    FillRow(*p.GetRaceRows(), 1, "F", "AMBF0124");
    TestUser inner;
    // Only the beginning of the message is given here; the first half of the test has its whole
    // text.
    inner.Expect(IDOK, W("Enregistrement impossible : la course 2"));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code, Nom From Evenement"), "1,Coupe");
  EXPECT_EQ(Column("Select Code_epreuve From Epreuve"), "1");
  EXPECT_TRUE(host.messages.empty());
}

// The races removed from the grid go at the save; a refusal names that
// removal in French and writes nothing.
TEST_P(RaceParameters, ARefusedRemovalOfRacesIsNamedAndWritesNothing) {
  Event("ALP", {"AMBM0123", "AMBF0124"});
  // The removal of race 2 is refused by the database itself, and not when the row is taken out of
  // the grid: F8 succeeds below and the error comes at the save.
  if (IsSqlite())
    Run({"Create Trigger refus Before Delete On Epreuve When Old.Code_epreuve = 2 Begin Select Raise(Abort, "
         "'refus'); End"});
  else
    Run({"Create Trigger refus Before Delete On Epreuve For Each Row Begin If Old.Code_epreuve = 2 Then Signal "
         "Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  HostWindow host;
  RunParamVsn(&base(), &host, "ALP", [&](CParamVsn& p, DialogDriver& d) {
    // Selects the second race, whose deletion the trigger refuses.
    CRect cell;
    ASSERT_TRUE(p.m_grid.GetCellRect(0, 1, &cell));
    DialogDriver(p.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    PumpWaitingMessages();
    if (::GetFocus() != p.m_grid.m_hWnd) ::SetFocus(p.m_grid.m_hWnd);
    ASSERT_EQ(p.m_grid.m_focus->m_row, 1);
    {
      TestUser inner;
      inner.Expect(IDYES, "Confirmation Suppression ?");
      d.Press(VK_F8);
    }
    ASSERT_EQ(p.GetRaceRows()->GetNbRows(), 1);
    // A change to the event in the same save, to show that it is undone along with the refused
    // removal.
    d.TypeInto(IDC_PARAM_NOM, "Renommée");
    TestUser inner;
    inner.Expect(IDOK, W("Enregistrement impossible : la suppression des courses retirées a été refusé(e)"));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code, Nom From Evenement"), "1,Coupe");
  // Both races are still stored, although the grid had only one left when the save was tried.
  EXPECT_EQ(Column("Select Code_epreuve From Epreuve Order By Code_epreuve"), "1|2");
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace

// Outside the anonymous namespace, like the same line of the challenge tests; without an
// instantiation the suite's cases would not run.
NIVALO_BOTH_ENGINES(RaceParameters);
