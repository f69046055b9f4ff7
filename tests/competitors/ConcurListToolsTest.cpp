// The competitor grid's context menu and its batch tools: the entries by the
// event's state, the font kept in the profile, the tools that write,
// checked row by row against values worked out by hand, all or nothing,
// and the letters of the selection printed and read back from their PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "competitors/entry/ConcurBatch.h"
#include "frame/SharedHelpers.h"
#include "print/ReportPreviewDialog.h"
#include "sources/FindCourseDlg.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/print/PrintSupport.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

// A user that keeps the menus it is shown and dismisses them.
class MenuUser : public TestUser {
 public:
  // Keeps a copy, because the test reads the menu after the dialog has closed. Returning 0 means
  // that no command was chosen.
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    menus.push_back(request);
    return 0;
  }
  std::vector<MenuRequest> menus;
};

// A user that picks the menu's command of that text.
class MenuPick : public TestUser {
 public:
  explicit MenuPick(std::string text) : m_text(std::move(text)) {}
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    // Menu texts are in Windows-1252 and the wanted text in UTF-8, so each entry is converted
    // before the comparison, which asks for the whole text.
    for (const MenuItemChoice& i : request.items)
      if (cp1252::ToUtf8(i.text.str()) == m_text) return i.command;
    // A missing entry fails the test, but the run goes on as if the menu had been dismissed, so
    // the dialog can still close normally.
    ADD_FAILURE() << "no menu entry " << m_text;
    return 0;
  }

 private:
  std::string m_text;
};

// The menu's top level as text: "-" for a separator, ">" before a sub-menu,
// "(x)" after a disabled entry.
std::string TopLevel(const MenuRequest& m) {
  // Entries are joined by line breaks with none at the end, so consecutive entries can be searched
  // as one piece of text, such as ">Modification Colonne\nTransfert des Concurrents".
  std::string out;
  for (const MenuEntry& e : m.entries) {
    if (!out.empty()) out += "\n";
    if (e.kind == MenuEntry::Separator) out += "-";
    else out += (e.kind == MenuEntry::Submenu ? ">" : "") + cp1252::ToUtf8(e.text.str()) + (e.enabled ? "" : "(x)");
  }
  return out;
}

class ListTools : public ConcurTest {
 protected:
  // Seven competitors A..G with bibs 1..7 but the fourth (none) and the
  // fifth (0).
  void Seven() {
    // A fatal assertion leaves only the function it stands in, so Seven is itself called through
    // ASSERT_NO_FATAL_FAILURE by the tests.
    ASSERT_NO_FATAL_FAILURE(Event());
    // No bib and bib 0 are separate cases: the parity tool colours 0 as even and skips the missing
    // one, and the sort puts 0 before it.
    const char* bibs[] = {"1", "2", "3", "null", "0", "6", "7"};
    for (int i = 0; i < 7; ++i) {
      // The letter serves as surname and first name, so the second competitor appears in the boxes
      // as "VSN2 B B".
      const std::string n(1, static_cast<char>('A' + i));
      Person("VSN" + std::to_string(i + 1), n, n, 2011, "01", "SC Autrans", bibs[i]);
    }
  }
  // Rows first..last of the table selected in the grid.
  static void Select(CConcur& c, int first, int last) {
    // Two grid rows come before the table's row 0, so Select(c, 1, 2) covers grid rows 3 and 4,
    // which hold VSN2 and VSN3.
    c.m_grid.SetSelectedRange(first + 2, 1, last + 2, c.m_grid.GetColumnCount() - 1);
  }
  // Makes the database refuse a write on one competitor's row, to show that a tool undoes what it
  // wrote before the refusal. The trigger's name is fixed, so it has to be dropped before another
  // call and before a write that should succeed.
  void Refuse(const char* when, const char* table, const char* code) {
    std::string sql;
    // In a trigger an insert has only the New row, while an update or a delete can read the Old
    // one.
    const std::string row = std::string(when) == "Insert" ? "New" : "Old";
    // SQLite takes the condition in a When clause and stops with Raise. MariaDB's triggers have no
    // such clause, so the test sits in the body and Signal raises the error.
    if (IsSqlite())
      sql = std::string("Create Trigger refus Before ") + when + " On " + table + " When " + row +
            ".Code_coureur = '" + code + "' Begin Select Raise(Abort, 'refus'); End";
    else
      sql = std::string("Create Trigger refus Before ") + when + " On " + table + " For Each Row Begin If " + row +
            ".Code_coureur = '" + code + "' Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End";
    ASSERT_TRUE(engine().Execute(sql.c_str())) << sql;
    engine().SetShowErrors(false);
  }
};

TEST_P(ListTools, TheMenuFollowsTheGroupingTheActivityAndTheEngine) {
  struct Case {
    const char* regroupement;
    const char* activite;
    std::vector<std::string> wanted;    // consecutive top-level lines
    std::vector<std::string> unwanted;  // lines absent
  } cases[] = {
      {"NCROS", "ALP",
       {"Recherche Licence VSN", "Impression Courrier Confirmation Ziduvu Davodevedu", "-",
        "Synchronisation des Participants vers le site club.kle.example", "-", "Réorganisation Colonnes",
        "Collage Spécial", "-", "Sélection Totale"},
       {"Compteurs Sections - Catégories"}},
      {"FORMATION", "ALP",
       {"Recherche Licence VSN", "Synchronisation des Participants vers le site club.kle.example", "-",
        "Réorganisation Colonnes"},
       {"Impression Courrier Confirmation Ziduvu Davodevedu"}},
      {"", "SS",
       {"Recherche Licence VSN", "Réorganisation Colonnes"},
       {"Synchronisation des Participants vers le site club.kle.example", "Compteurs Distances - Catégories"}},
      {"", "ALP",
       {">Modification Colonne", "Transfert des Concurrents", "Transfert des Concurrents vers le Web V.S.N.",
        "Journal Inscription Global", "Journal Inscription Individuel", "-", "Réaffectation des Rangs de départ"},
       {"Transfert des Concurrents du Web vers une course locale"}},
  };
  for (const Case& k : cases) {
    // Each case creates its event anew, so the rows of the previous one are removed first;
    // otherwise the same codes would be entered twice.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie"});
    EventSpec spec;
    spec.regroupement = k.regroupement;
    spec.activite = k.activite;
    ASSERT_NO_FATAL_FAILURE(Event(spec));
    MenuUser user;
    RunDialog([&](CConcur& c, DialogDriver&) { c.ShowContextMenu(); }, user);
    ASSERT_EQ(user.menus.size(), 1u) << "dismissed: nothing runs, no box";
    const std::string menu = TopLevel(user.menus[0]);
    // The wanted lines are joined in the same way as TopLevel joins the menu, so one search checks
    // their presence, their order and the separators between them.
    std::string run;
    for (const std::string& line : k.wanted) run += (run.empty() ? "" : "\n") + line;
    EXPECT_NE(menu.find(run), std::string::npos) << k.regroupement << "/" << k.activite << ":\n" << menu;
    for (const std::string& line : k.unwanted)
      EXPECT_EQ(menu.find("\n" + line + "\n"), std::string::npos) << line;
    // Activity SS counts by sections. The table refuses the "Distances" wording for SS and the
    // "Sections" wording for ALP, and this line asks for the entry that SS must have.
    if (std::string(k.activite) == "SS") { EXPECT_NE(menu.find("\nCompteurs Sections - Catégories\n"), std::string::npos); }
  }
}

TEST_P(ListTools, TheChosenFontIsKeptAndAppliedAtTheNextOpening) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a");
  {
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver&) {
          // Command 3 opens the font choice, which the next handler leaves with Escape.
          user.ExpectMenu(3);
          user.ExpectDialog("", [&](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
          c.ShowContextMenu();
        },
        user);
  }
  EXPECT_EQ(GetProfileString("Concur", "Font", "none"), "none") << "a cancelled choice keeps nothing";
  // The fields follow the order of LOGFONT: height first, weight fifth, italic sixth, face name
  // last. They are written straight to the profile so that the opening below has a known font to
  // read.
  WriteProfileString("Concur", "Font", "-17|0|0|0|700|1|0|0|0|0|0|0|0|DejaVu Sans");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        const LOGFONT* f = c.m_grid.GetDefaultCell(false, false)->GetFont();
        EXPECT_EQ(f->lfHeight, -17);
        EXPECT_EQ(f->lfWeight, 700);
        EXPECT_EQ(f->lfItalic, 1);
        EXPECT_STREQ(f->lfFaceName, "DejaVu Sans");
      },
      user);
  LOGFONT kept{};
  // Only two fields, the second not a number: such a text is refused instead of giving a
  // half-filled font.
  EXPECT_FALSE(ParseLogFont("12|abc", kept));
}

TEST_P(ListTools, OneValueIntoTheSelectionIsCheckedThenWrittenAllOrNothing) {
  ASSERT_NO_FATAL_FAILURE(Seven());
  // The menu's entry, the value typed, then the boxes it shows.
  auto modify = [&](CConcur& c, TestUser& user, const char* value,
                    const std::vector<std::pair<int, std::string>>& boxes) {
    // Command 5003 is the entry for the birth year. The label checked in the handler shows the
    // column that it will write, An.
    user.ExpectMenu(5003);
    user.ExpectDialog(W("Modification Année de Naissance ..."), [value](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.Text(IDC_FIND_COURSE_LABEL), "An");
      d.TypeInto(IDC_FIND_COURSE_TEXTE, value);
      d.Press(VK_F2);
    });
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    c.ShowContextMenu();
  };
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // The value is asked for even though nothing is selected; the missing selection is
        // reported only after it.
        modify(c, user, "2010", {{IDOK, "Aucune ligne d'inscription sélectionnée !"}});
        Select(c, 1, 2);
        // A word where a year goes: refused, the competitor named.
        modify(c, user, "abc", {{IDYES, "2 concurrents sélectionnés"}, {IDOK, "VSN2 B B"}});
        // Read from the dialog's own table, which must not keep a refused value either.
        EXPECT_EQ(c.Resultat()->GetString("An", 1), "2011");
        // A row the database refuses: none written, the table as it was.
        Refuse("Update", "Resultat", "VSN3");
        modify(c, user, "2009", {{IDYES, "2 concurrents sélectionnés"}, {IDOK, "rien n'a été modifié"}});
        EXPECT_EQ(c.Resultat()->GetString("An", 1), "2011");
        EXPECT_EQ(Column("Select An From Resultat Order By Code_coureur"), "2011|2011|2011|2011|2011|2011|2011");
        // With the trigger gone, the same value on the same two rows passes, which shows that the
        // refusal alone stopped the previous attempt.
        ASSERT_TRUE(engine().Execute("Drop Trigger refus"));
        modify(c, user, "2009", {{IDYES, "2 concurrents sélectionnés"}});
        EXPECT_EQ(c.Resultat()->GetString("An", 2), "2009");
      },
      user);
  EXPECT_EQ(Column("Select An From Resultat Order By Code_coureur"), "2011|2009|2009|2011|2011|2011|2011");
}

TEST_P(ListTools, CriteriaRanksAndCopiesOverTheWholeList) {
  ASSERT_NO_FATAL_FAILURE(Seven());
  // The 9 and the X are there before the tools run, so a row that a tool leaves alone can be told
  // from one it has cleared. Only VSN2 has a Clt, for the copies further down.
  Run({"Update Resultat Set Rang = 9, Critere = 'X'", "Update Resultat Set Clt = 4 Where Code_coureur = 'VSN2'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // Odd bibs give ROUGE and even ones BLEU: 1, 2, 3 become ROUGE, BLEU, ROUGE and 0 becomes
        // BLEU, while VSN4, without a bib, keeps its X.
        c.CritereFromBibParity();
        EXPECT_EQ(Column("Select Critere From Resultat Order By Code_coureur"), "ROUGE|BLEU|ROUGE|X|BLEU|BLEU|ROUGE")
            << "bib 0 is even; no bib keeps its criterion";
        user.Expect(IDYES, W("Confirmation de la Répartition Critère !"));
        // Six letters are dealt in grid order, whatever the bibs, so VSN4 gets D and the seventh
        // competitor starts again at A.
        c.CritereAlternateAF();
        EXPECT_EQ(Column("Select Critere From Resultat Order By Code_coureur"), "A|B|C|D|E|F|A");
        user.Expect(IDNO, W("Répartition"));
        c.CritereAlternateAB();
        EXPECT_EQ(Column("Select Critere From Resultat Order By Code_coureur"), "A|B|C|D|E|F|A") << "No does nothing";
        // Ranks from the order of the filtered rows only.
        ASSERT_TRUE(c.m_grid.SetFilter("Critere", "A", ""));
        c.m_grid.ApplyFilter();
        user.Expect(IDYES, W("réaffectation des rangs"));
        // The filter leaves VSN1 and VSN7, the two with A. They get ranks 1 and 2, and the five
        // hidden rows keep their 9.
        c.RanksFromGridOrder();
        // The filter is lifted before the copies, because VSN2, the only row with a value to copy,
        // is hidden by it.
        c.m_grid.RemoveFilter("Critere");
        c.m_grid.ApplyFilter();
        EXPECT_EQ(Column("Select Rang From Resultat Order By Code_coureur"), "1|9|9|9|9|9|2");
        user.Expect(IDYES, "Copie");
        c.CopyColumn("Clt", "Ordre_niveau");
        EXPECT_EQ(Column("Select Ordre_niveau From Resultat Order By Code_coureur"), "|4|||||");
        user.Expect(IDYES, "Copie");
        // Empty values are copied too: the bibs of the six others are erased and only the 4 of
        // VSN2 remains.
        c.CopyColumn("Ordre_niveau", "Dossard");
        EXPECT_EQ(Column("Select Dossard From Resultat Order By Code_coureur"), "|4|||||");
        user.Expect(IDYES, W("Rangs de départ"));
        // The ranks become null, not 0, which is why the check counts the rows that still have
        // one.
        c.ResetRanks();
        EXPECT_EQ(Column("Select Count(*) From Resultat Where Rang Is Not Null"), "0");
      },
      user);
}

TEST_P(ListTools, PointsAndTimesBecomeRunOneTimes) {
  ASSERT_NO_FATAL_FAILURE(Seven());
  // The values go into the SQL as they stand, so each brings its own quotes. The first goes to
  // VSN1, and competitors beyond the end of the list keep their criterion.
  auto critere = [&](std::vector<std::string> values) {
    for (size_t i = 0; i < values.size(); ++i)
      Run({"Update Resultat Set Critere = " + values[i] + " Where Code_coureur = 'VSN" + std::to_string(i + 1) + "'"});
  };
  critere({"'12.345'", "'1.13'", "'0.005'", "'abd'", "' 45,5 '", "'dsq'", "'10005'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // The time is 1000000 less a hundred times the points. 10005 points would give -500, the
        // very value that 'abd' gets, so the tool names the competitor and writes no run at all.
        user.Expect(IDOK, "VSN7 G G");
        c.PointsToRunTimes();
        EXPECT_EQ(Column("Select Count(*) From Resultat_Manche"), "0") << "10000 points and more: nothing written";
        Run({"Update Resultat Set Critere = '9999.99' Where Code_coureur = 'VSN7'"});
        // The criterion was changed by SQL behind the dialog, so the grid has to read it again
        // before the tool runs.
        c.ReloadGrid();
        // No question is expected here, because the first attempt left no run that could be
        // overwritten.
        c.PointsToRunTimes();
        // 1.13 points give 1000000 - 113 = 999887, and 9999.99 give 1. ' 45,5 ' is accepted with
        // its blanks and comma. 0.005, 'abd' and 'dsq' give negative values and no points. Rang
        // follows the list, not the points; PtsClt has two decimals, Medaille keeps the value as
        // entered. Adding 0 makes the times plain numbers under both engines.
        EXPECT_EQ(Rows("Select Code_coureur, Rang, Tps_chrono + 0, Tps + 0, PtsClt, Medaille From Resultat_Manche "
                       "Where Code_manche = 1 Order By Code_coureur"),
                  "VSN1,1,998766,998766,12.35,12.345|VSN2,2,999887,999887,1.13,1.13|VSN3,3,-600,-600,,|"
                  "VSN4,4,-500,-500,,|VSN5,5,995450,995450,45.50,45.5|VSN6,6,-800,-800,,|VSN7,7,1,1,9999.99,9999.99");
        // Times already there: asked first; No keeps them.
        critere({"'00:01:02.5'", "'abandon'"});
        c.ReloadGrid();
        user.Expect(IDNO, "manche 1");
        c.TimesToRunTimes();
        EXPECT_EQ(Column("Select Tps_chrono + 0 From Resultat_Manche Where Code_coureur = 'VSN1'"), "998766");
        user.Expect(IDYES, "manche 1");
        c.TimesToRunTimes();
        // One minute and 2.5 seconds are 62500 milliseconds, and 'abandon' gives the same -500 as
        // 'abd' did.
        EXPECT_EQ(Column("Select Tps_chrono + 0 From Resultat_Manche Where Code_coureur In ('VSN1', 'VSN2') "
                         "Order By Code_coureur"),
                  "62500|-500");
      },
      user);
}

TEST_P(ListTools, ResettingTimesDeletesTheRunsInTheSameTransaction) {
  ASSERT_NO_FATAL_FAILURE(Seven());
  // The same competitor has a run in event 1 and one in event 2, so a deletion that forgot the
  // event would show in the last checks.
  Run({"Update Resultat Set Tps = 61000",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 61000)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (2, 'VSN1', 1, 5)"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // The refusal strikes the update of the fifth competitor. Neither the times of the others
        // nor the deletion of the runs may remain after it.
        Refuse("Update", "Resultat", "VSN5");
        user.Expect(IDYES, W("Remise à Zéro des Temps"));
        user.Expect(IDOK, W("rien n'a été modifié"));
        c.ResetTimes();
        EXPECT_EQ(Column("Select Count(*) From Resultat_Manche"), "2") << "the runs stay with their times";
        EXPECT_EQ(c.Resultat()->GetString("Tps", 0), c.Resultat()->GetString("Tps", 1));
        // The equality above would also hold if both times had been cleared, so this line makes
        // sure that the shown time is still there.
        EXPECT_FALSE(c.Resultat()->IsNull("Tps", 0));
        ASSERT_TRUE(engine().Execute("Drop Trigger refus"));
        user.Expect(IDYES, W("Remise à Zéro des Temps"));
        user.Expect(IDOK, W("Remise à Zéro des Temps effectuée !"));
        c.ResetTimes();
        EXPECT_TRUE(c.Resultat()->IsNull("Tps", 0));
      },
      user);
  EXPECT_EQ(Column("Select Code_evenement From Resultat_Manche"), "2") << "another event's runs stay";
  EXPECT_EQ(Column("Select Count(*) From Resultat Where Tps Is Not Null"), "0");
}

TEST_P(ListTools, SortsAndCountersReadTheList) {
  ASSERT_NO_FATAL_FAILURE(Seven());
  // Clt and Critere are the same for everyone, so the bib alone decides the order. The confirmed
  // are VSN1 and VSN3, both girls; the boy VSN2 is not among them.
  Run({"Update Resultat Set Clt = 1, Critere = 'A'", "Update Resultat Set Sexe = 'M' Where Code_coureur = 'VSN2'",
       "Update Resultat Set Groupe = 'CONFIRME' Where Code_coureur In ('VSN1', 'VSN3')"});
  TestUser user;
  std::vector<std::string> counted;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.SortGrid("Clt, Critere, Dossard Desc");
        std::string order;
        for (int r = 0; r < 7; ++r) order += c.Resultat()->GetString("Code_coureur", r).str() + " ";
        EXPECT_EQ(order, "VSN7 VSN6 VSN3 VSN2 VSN1 VSN5 VSN4 ") << "highest bib first, no bib last";
        user.ExpectDialog(W("Compteurs Critère / Sexe / Catégorie"), [&](HWND w) {
          // The counters are read while their window is open and kept in a vector outside it. The
          // loops skip the fixed rows and columns, which hold no counts.
          CGridCtrl& grid = *DialogOf<CShowTableDlg>(w).m_pGrid;
          for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r) {
            std::string line;
            for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col)
              line += grid.GetItemText(r, col).str() + ",";
            counted.push_back(line);
          }
          DialogDriver(w).Press(VK_ESCAPE);
        });
        c.CountConfirmedByCritere();
      },
      user);
  // One line, for the two confirmed girls born in 2011 with criterion A. A line for boys would
  // mean that VSN2 was counted without being confirmed.
  EXPECT_EQ(counted, (std::vector<std::string>{"2,A,F,U16,"}));
}

// Each competitor is marked with the index of the race whose category's
// years (both bounds) and sex he fits: race 0 the girls of U16 (2011 to
// 2012), race 1 the boys of S (1900 to 2008); the others none.
TEST_P(ListTools, TheSortByRaceCategoriesMarksEachCompetitorWithHisRace) {
  EventSpec spec;
  spec.sexes = "FM";
  ASSERT_NO_FATAL_FAILURE(Event(spec));
  // Event gives both races the same category at first; moving race 2 to S lets the years as well
  // as the sex tell the races apart.
  Run({"Update Epreuve Set Code_categorie = 'S' Where Code_epreuve = 2"});
  // The race was changed by SQL after Event, so the base reads the races again before the dialog
  // uses them.
  base().LoadEpreuves(1);
  // The years stand on both sides of each bound: 2010 and 2013 fall outside U16, 2009 outside S.
  // VSNE and VSNH have years that fit a race of the other sex, so they stay unmarked.
  const struct {
    const char* code;
    const char* sexe;
    int an;
    const char* reserve;
  } cases[] = {{"VSNA", "F", 2010, ""},  {"VSNB", "F", 2011, "0"}, {"VSNC", "F", 2012, "0"},
               {"VSND", "F", 2013, ""},  {"VSNE", "M", 2012, ""},  {"VSNF", "M", 2008, "1"},
               {"VSNG", "M", 2009, ""},  {"VSNH", "F", 2008, ""}};
  for (const auto& c : cases) {
    Person(c.code, c.code, "p", c.an);
    Run({std::string("Update Resultat Set Sexe = '") + c.sexe + "' Where Code_coureur = '" + c.code + "'"});
  }
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.GroupByRaceCategories();
        const CSqlTable& t = *c.Resultat();
        for (const auto& k : cases) {
          // The grouping may reorder the rows, so each competitor is found by code, not by
          // position.
          const int row = t.FindRow(t.FindColumn("Code_coureur"), k.code);
          ASSERT_GE(row, 0) << k.code;
          // Index 0 is a real mark, that of the first race, so a competitor without a race must
          // have null or an empty text and not 0.
          EXPECT_EQ(t.IsNull("Reserve", row) ? std::string() : t.GetString("Reserve", row).str(), k.reserve)
              << k.code;
        }
      },
      user);
}

TEST_P(ListTools, TheLettersOfTheSelectionArePrintedFromTheOrganisationsFile) {
  EventSpec spec;
  spec.regroupement = "NCROS";
  ASSERT_NO_FATAL_FAILURE(Event(spec));
  for (const char* name : {"ARNAUD", "BLANC", "COLIN", "DUMAS"}) Person(std::string("VSN") + name[0], name, "Léa"_w);
  // The organisation's letter, in the personal editions folder.
  const std::string folder = m_dir.file("perso/KLE/Orvalis Gestion");
  std::filesystem::create_directories(folder);
  // Binary mode keeps the line ends as written, and W turns the accents into Windows-1252. The
  // letter lists Nom, Prenom and Club under a heading that is looked for in the PDF.
  std::ofstream(folder + "/Confirmation_ncross.txt", std::ios::binary)
      << W("[CONTEXT]\r\nFILENAME=THIS\r\n[EDITION]\r\nTitle=Confirmation\r\nHeaderFileName=THIS\r\n"
           "Cell1=Nom|Nom|20|||\r\nCell2=Prenom|Prénom|20|||\r\nCell3=Club|Club|20|||\r\n"
           "[Header]\r\nCell1='Confirmation des inscriptions'|0,0,max,||\r\n");
  WriteProfileString("PC", "FOLDER_EDITION_PERSO", Paths::FromNative(m_dir.file("perso")));
  // The engine is part of the name, so the run on one engine does not overwrite the PDF of the
  // other.
  const std::string pdf = KeptOutput(std::string("courrier-") + (IsSqlite() ? "sqlite" : "mariadb") + ".pdf",
                                     "competitors");
  // A PDF left by an earlier run could otherwise pass the checks although nothing was printed this
  // time.
  std::remove(pdf.c_str());
  MenuPick user("Impression Courrier Confirmation Ziduvu Davodevedu");
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // Descending names give DUMAS, COLIN, BLANC, ARNAUD, the reverse of the order of entry, so
        // the PDF can show which order was followed.
        c.SortGrid("Nom Desc");
        user.Expect(IDOK, W("Aucune ligne sélectionnée !"));
        // Clears any range still selected, so the box comes from an empty selection, and the next
        // check shows that no preview opened.
        c.m_grid.ResetSelectedRange();
        c.ShowContextMenu();
        EXPECT_EQ(OpenPreviews().GetSize(), 0);
        // DUMAS, COLIN and BLANC in the grid's order; ARNAUD left out.
        c.m_grid.SetSelectedRange(2, 1, 4, c.m_grid.GetColumnCount() - 1);
        user.Expect(IDYES, W("Confirmation de l'impression du courrier pour les 3 concurrents sélectionnés ?"));
        c.ShowContextMenu();
        // The preview stays open after the menu's call has returned, so it is taken from the list
        // of open previews, written to the PDF and closed there.
        ASSERT_EQ(OpenPreviews().GetSize(), 1);
        CString error;
        EXPECT_EQ(DocWritePdfAndClose(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(0)), pdf.c_str(), &error),
                  1)
            << error.str();
        c.SetFocus();  // the preview gone, the keys go to the dialog again
      },
      user);
  const std::string text = PdfText(pdf);
  // The places in the extracted text stand for the printed order: the heading first, then the
  // names as the grid showed them.
  const size_t heading = text.find("Confirmation des inscriptions"), dumas = text.find("DUMAS"),
               colin = text.find("COLIN"), blanc = text.find("BLANC");
  ASSERT_NE(heading, std::string::npos) << text;
  ASSERT_NE(dumas, std::string::npos) << text;
  EXPECT_LT(heading, dumas);
  EXPECT_LT(dumas, colin);
  EXPECT_LT(colin, blanc) << text;
  EXPECT_EQ(text.find("ARNAUD"), std::string::npos) << "only the selection";
  EXPECT_NE(text.find("Léa"), std::string::npos) << "Windows-1252 texts as a reader sees them";
  EXPECT_NE(text.find("SC Autrans"), std::string::npos);
}

NIVALO_BOTH_ENGINES(ListTools);

}  // namespace
