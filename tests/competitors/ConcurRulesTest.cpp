// Rules of the entry dialog as tables: the name cell's colours, the race
// ticket numbers, the handisport pieces, and the search among the entries
// that finds a row the filter hides; the relay dialog's key that opens it.
#include <gtest/gtest.h>

#include <algorithm>

#include "competitors/relay/RelayMakers.h"
#include "tests/competitors/ConcurFixture.h"

namespace {

using ConcurRules = ConcurTest;

// The colours depend on the activity, the entity, the code and the flags together. "AF" colours a
// VSN event but not a KLE one, and a code starting with EXT is coloured for FIS without any flag
// but not under ROL.
TEST_P(ConcurRules, TheNameCellIsColouredByTheLicenceChecks) {
  struct Case {
    const char* activite;
    const char* entite;
    const char* code;
    const char* flags;
    // A COLORREF holds blue, green and red from the high byte down, so 0x0080FF is orange and
    // 0x0000C0 a dark red. The letter case of the flag counts: "d" gives the first, "D" the
    // second.
    COLORREF second;  // CLR_DEFAULT: not coloured
  } cases[] = {
      {"ALP", "VSN", "VSN1", "d", 0x0080FF},  {"ALP", "VSN", "VSN1", "X", CLR_DEFAULT},
      {"ALP", "VSN", "VSN1", "AF", 0x0000C0}, {"ALP", "VSN", "VSN1", "", CLR_DEFAULT},
      {"ALP", "FIS", "EXT1", "", 0x0000C0},   {"ALP", "KLE", "VSN1", "AF", CLR_DEFAULT},
      {"ROL", "VSN", "EXT1", "", CLR_DEFAULT}, {"ROL", "VSN", "VSN1", "D", 0x0000C0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.activite) + " " + k.entite + " " + k.code + " " + k.flags);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie", "Delete From Resultat"});
    EventSpec e;
    e.activite = k.activite;
    e.entite = k.entite;
    ASSERT_NO_FATAL_FAILURE(Event(e));
    Person(k.code, "NOM", "Prenom");
    // No condition is needed, since the tables were emptied and this person is the one row.
    Run({std::string("Update Resultat Set Modif_manuel = '") + k.flags + "'"});
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver&) {
          GV_DISPINFO info;
          // The cell holding the name of that single competitor. The column is checked by its name
          // first, so a change in the column order fails here and not as a wrong colour.
          info.item.row = 2;
          info.item.col = 3;
          ASSERT_EQ(c.m_grid.GetColumnName(3), "Nom");
          // Called directly instead of through painting, so the colours can be read from the
          // structure it fills in.
          c.OnGetDispInfo(&info);
          EXPECT_EQ(info.item.crBkClr2, k.second);
          if (k.second != CLR_DEFAULT) {
            // A coloured cell starts from white and has no gradient; for the others just the
            // second colour is checked.
            EXPECT_EQ(info.item.crBkClr, RGB(255, 255, 255));
            EXPECT_EQ(info.item.nGradient, 0);
          }
        },
        user);
  }
}

// The numbers are checked first, then the text of pieces separated by "|". Just two boxes are
// expected: one for a number that does not start with 61, one for a number that is too short.
TEST_P(ConcurRules, TicketNumbersAndHandisportPieces) {
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        EXPECT_EQ(c.CheckTicketNumber("TIC612345678"), 1);
        EXPECT_EQ(c.CheckTicketNumber("TIC621234567"), 0);
        EXPECT_EQ(c.CheckTicketNumber("TIC61"), 0);
        WriteProfileInt("PC", "TICKET_COURSE", 0);
        // "TIC62" has a wrong start and a wrong length, so accepting it shows that neither check
        // ran.
        EXPECT_EQ(c.CheckTicketNumber("TIC62"), 1) << "no check when the setting is off";
        CSqlRecord& record = c.Resultat()->GetRecord();
        struct Piece {
          const char* discipline;
          const char* info;
          const char* critere;
        } pieces[] = {{"SC", "E|G|12.5|3|4|5|C6|C7|C8|C9", "C9/C6"},
                      {"GS", "E|G|12.5|3|4|5|C6|C7|C8|C9", "C7"},
                      {"SL", "E|G|12.5|3|4|5|C6|C7", "C6"},
                      {"SC", "E|G|12.5|3|4|5|C6", ""}};
        // Counting from 0, SC takes pieces 9 and 6, GS piece 7 and SL piece 6. The record is the
        // same throughout, so the last case, SC without a piece 9, also shows that the "C6" of the
        // case before it is cleared.
        for (const Piece& p : pieces) {
          c.m_discipline = p.discipline;
          c.ApplyHandisportInfo(p.info);
          EXPECT_EQ(record.GetString("Critere"), p.critere) << p.discipline << " " << p.info;
          EXPECT_EQ(record.GetString("Equipe"), "E");
          EXPECT_EQ(record.GetString("Groupe"), "G");
        }
      },
      user,
      {{IDOK, "Le Numéro de Ticket Course est invalide (doit commencer par 61 !)"},
       {IDOK, "La longueur du Numéro de Ticket Course est invalide !"}});
}

// A ticket of the event's booklets (nine digits from 61) is entered as
// "TIC" and its number; a code the entry would refuse is refused before
// "Confirmation Création Coureur ?" is asked, and nothing is written.
TEST_P(ConcurRules, ATicketOfABookletIsEnteredAndARefusalAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(Event());
  const struct {
    const char* label;
    const char* prefix;
    const char* number;
    const char* prenom;
    // With a bundle the empty number is accepted and the entry goes on to the next check, the
    // missing nation; without one the same empty number is refused for its length.
    bool bundle;
    const char* message;  // "" when written
  } cases[] = {
      {"a booklet's ticket", "TIC", "612345678", "Ana", false, ""},
      {"a number from 62", "TIC", "621234567", "Ana", false,
       "Le Numéro de Ticket Course est invalide (doit commencer par 61 !)"},
      {"eight digits", "TIC", "61234567", "Ana", false, "La longueur du Numéro de Ticket Course est invalide !"},
      {"no number", "TIC", "", "Ana", false, "La longueur du Numéro de Ticket Course est invalide !"},
      {"a bundle's holder without a nation", "TIC", "", "Ana", true, "La zone Nation est vide !"},
      {"a new pupil without a first name", "KLE", "", "", false, "Le Prénom est vide ! "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    TestUser user;
    std::vector<std::pair<int, std::string>> boxes;
    // A refused case scripts its message alone, so a confirmation asked as well would be one box
    // too many for the count below.
    if (*k.message) boxes.push_back({IDOK, k.message});
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          c.m_noTicketBundle = !k.bundle;
          c.m_comboPrefix.SetEditText(k.prefix);
          d.TypeInto(IDC_CONCUR_NUMERO, k.number);
          d.TypeInto(IDC_CONCUR_NOM, "TICKET");
          d.TypeInto(IDC_CONCUR_PRENOM, k.prenom);
          d.TypeInto(IDC_CONCUR_SEXE, "F");
          d.TypeInto(IDC_CONCUR_AN, "2011");
          d.Press(VK_F5);
        },
        user, boxes);
    EXPECT_EQ(user.Shown().size(), boxes.size()) << "no question before a refusal";
    EXPECT_EQ(Rows("Select Code_coureur From Resultat"), *k.message ? "" : "TIC612345678");
    // The first case does write its ticket. Left there, it would show up in the later cases, which
    // expect an empty table.
    Run({"Delete From Resultat", "Delete From Resultat_Adresse"});
  }
}

// The club-site button of a ski-school event runs the update of every row.
TEST_P(ConcurRules, TheClubSiteButtonUpdatesEveryCompetitor) {
  // The activity and the entity both have to be the ski school's here. The event has no
  // competitor, so the message shows that the click reached the update, which found no row to work
  // on.
  ConcurTest::EventSpec e;
  e.activite = e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  TestUser user;
  RunDialog(
      [&](CConcur&, DialogDriver& d) {
        EXPECT_TRUE(d.IsEnabled(IDC_CONCUR_MAJ_CLUB));
        d.Click(IDC_CONCUR_MAJ_CLUB);
      },
      user, {{IDOK, "Aucun Concurrent"}});
}

// The grid's filter list offers the clubs as the engine tells them apart;
// the club chosen shows every row it stands for.
TEST_P(ConcurRules, TheFilterListOffersTheValuesAsTheEngineTellsThemApart) {
  // The two pairs differ in letter case and in an accent. SQLite compares them as different texts,
  // while MariaDB's collation takes each pair as equal and offers one value for it.
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a", 2011, "01", "CS Val");
  Person("VSN2", "B", "b", 2011, "01", "cs val");
  Person("VSN3", "C", "c", 2011, "01", W("Arêches"));
  Person("VSN4", "D", "d", 2011, "01", "Areches");
  const bool sqlite = GetParam() == Engine::Sqlite;
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        int club = -1;
        for (int col = 0; col < c.m_grid.GetColumnCount(); ++col)
          if (c.m_grid.GetColumnName(col) == "Club") club = col;
        ASSERT_GE(club, 0);
        ASSERT_TRUE(c.m_grid.PrepareFilterList(club));
        std::vector<std::string> offered;
        for (const CString& o : c.m_grid.m_cellFilter.m_Strings) offered.push_back(o.str());
        // The order in which the engine returns the values does not matter here. The expected
        // lists must be written in byte order, capitals before small letters and "e" before "ê".
        std::sort(offered.begin(), offered.end());
        const std::vector<std::string> values =
            sqlite ? std::vector<std::string>{"Areches", W("Arêches"), "CS Val", "cs val"}
                   : std::vector<std::string>{"Areches", "CS Val"};
        EXPECT_EQ(offered, values);
        // Each shows the rows it stands for: on MariaDB both spellings.
        ASSERT_TRUE(c.m_grid.SetColumnFilter(club, "Areches"));
        EXPECT_EQ(c.m_grid.GetVisibleRowCount(), sqlite ? 1 : 2);
        ASSERT_TRUE(c.m_grid.SetColumnFilter(club, "CS Val"));
        // Two rows on both engines: choosing "CS Val" brings "cs val" along on SQLite too,
        // although the list offers them separately there. An accent, as the check above shows,
        // still separates them.
        EXPECT_EQ(c.m_grid.GetVisibleRowCount(), 2);
      },
      user);
}

TEST_P(ConcurRules, TheSearchAmongTheEntriesFindsARowTheFilterHides) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1234", "BERNARD", "Luc", 2011);
  Person("VSN5678", "ALBERT", "Jean", 1990);
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // The filter keeps category S, so BERNARD, born in 2011, is hidden and only ALBERT, born
        // in 1990, is visible.
        ASSERT_TRUE(c.m_grid.SetFilter("Categ", "S", ""));
        c.m_grid.ApplyFilter();
        // The start of a number is enough: "12" matches 1234 and not 5678. The row found becomes
        // the current one and fills the form, which switches to modifying.
        d.TypeInto(IDC_CONCUR_NUMERO, "12");
        d.Press(VK_F3, Input::Ctrl);
        ASSERT_GE(c.CurrentRow(), 0);
        EXPECT_EQ(c.Resultat()->GetString("Code_coureur", c.CurrentRow()), "VSN1234");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "BERNARD");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        // Empties the form between searches; otherwise BERNARD's number and name would still be
        // among the criteria.
        c.OnReset();
        d.TypeInto(IDC_CONCUR_PRENOM, "Jea");
        d.Press(VK_F3, Input::Ctrl);
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "ALBERT");
        c.OnReset();
        d.TypeInto(IDC_CONCUR_NOM, "Z");
        d.Press(VK_F3, Input::Ctrl);
      },
      user, {{IDOK, "Aucun coureur inscrit ne correspond aux critères de recherche !"}});
}

TEST_P(ConcurRules, TheRelayDialogsF12OpensTheEntryDialog) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc");
  RegisterConcurWithLowerLayers();
  ASSERT_TRUE(GetRelayMakers().showCompetitors);
  // Stays at -1 if the entry dialog does not open, which the final check tells apart from a dialog
  // without rows.
  int rows = -1;
  TestUser user;
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    rows = DialogOf<CConcur>(w).Resultat()->GetNbRows();
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // The call returns after the dialog has closed, so the row count set by the script is ready for
  // the next line.
  GetRelayMakers().showCompetitors(nullptr, &base());
  EXPECT_EQ(rows, 1);
  // The makers are shared by the whole program, so they are put back to empty ones; otherwise
  // later tests would find the registered functions still in place.
  GetRelayMakers() = RelayMakers();
}

NIVALO_BOTH_ENGINES(ConcurRules);

}  // namespace
