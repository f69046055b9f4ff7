// Draw scenarios: the menu of step files and scripts of the activity's
// folder, the steps (in any case) run as one transaction after every
// condition was checked, a stop or a refusal leaving the bibs as they were,
// a step on the "Action={" line refused, the scripts run on a copy of the
// base with their writes shown at once, and the scenarios installed with
// the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <numeric>

#include "frame/SharedHelpers.h"
#include "platform/Random.h"
#include "tests/start/BibsFixture.h"

namespace {

// Drives the bib dialog over a small event, with step files and scripts written into a temporary
// program folder, and compares the bibs left behind. A test creates its entries with Event, writes
// a scenario, then hands RunDialog two parts: one presses F5 in the open dialog, the other queues
// the answers to the menu and boxes that follow. Bibs() reads the database, while Bibs(table)
// reads a table of the dialog and so has to be called before the dialog closes. Tests that loop
// over cases delete the event's rows first, since the database is kept from one case to the next.
class Scenario : public BibsTest {
 protected:
  void SetUp() override {
    BibsTest::SetUp();
    SetAppFolder(m_program.path().c_str());
  }
  // The folder setting reaches past the fixture, so it must stop naming m_program before that
  // member is destroyed, which happens after TearDown. The base is torn down last, the reverse of
  // SetUp.
  void TearDown() override {
    SetAppFolder("");
    BibsTest::TearDown();
  }
  // A file of the program folder, its path in Windows form under it.
  void File(const std::string& relative, const std::string& text) {
    std::string path = m_program.path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // dialog looks for it. Opening it also empties an existing file, which lets a later case reuse
    // the same name.
    std::ofstream(path) << W(text.c_str());
  }
  // A step file's Action block from its steps.
  static std::string Steps(const std::string& title, const std::vector<std::string>& steps) {
    std::string text = "[Scenario]\nTitre=" + title + "\n; a comment\nAction={\n";
    for (const std::string& s : steps) text += "  " + s + "\n";
    return text + "}\n";
  }
  // Runs the first scenario of the menu, confirmed.
  void RunFirst(TestUser& user, const std::function<void(TestUser&)>& more = {}, unsigned command = 1) {
    // Queues the menu choice, then the confirmation, then whatever `more` adds, so `more` is the
    // place for boxes that appear once the launch was confirmed.
    RunDialog(
        user, [&](CAffectationDossard&, DialogDriver& d) { d.Press(VK_F5); },
        [&](TestUser& u) {
          u.ExpectMenu(command);
          u.Expect(IDYES, "Confirmation du lancement du Scénario"_w);
          if (more) more(u);
        });
  }
  // Builds n entries without a bib, coded prefix01 upwards, the points rising by one from
  // `points`, or null when it is 0. Group("F", 2, "F", 10) gives F01 with 10 points and F02 with
  // 11.
  static std::vector<Bib> Group(const char* prefix, int n, const char* sexe, int points = 0) {
    // Texts kept for the whole program: the entries point into them.
    static std::deque<std::string> texts;
    std::vector<Bib> out;
    for (int i = 0; i < n; ++i) {
      // Bib takes plain pointers. A deque does not move its elements when it grows at the end, so
      // these pointers stay good; in a vector a short text would move with its string and leave
      // them dangling.
      texts.push_back(std::string(prefix) + (i < 9 ? "0" : "") + std::to_string(i + 1));
      const char* code = texts.back().c_str();
      texts.push_back(points ? std::to_string(points + i) : "null");
      out.push_back({code, "null", texts.back().c_str(), "null", sexe});
    }
    return out;
  }
  TempDir m_program;
};

std::vector<Bib> Join(std::vector<Bib> a, const std::vector<Bib>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A draw numbers only the filtered entries without a bib, from the highest bib plus the step's
// number plus one. X holds 30, so TIRAGE|0 gives the women 31 to 42, and TIRAGE| with no number
// then gives the men 43 and 44. With tirage|100 the first bib is 30 + 100 + 1 = 131, which DESC
// hands to M02. After RAZ the men take 1 and 2 and keep them through the unfiltered draw, where
// the others go on from 3 and X ends at 15.
TEST_P(Scenario, DrawStepsStartAfterTheHighestBibAndTheNumber) {
  struct Case {
    const char* label;
    std::vector<std::string> steps;
    const char* expected;  // bibs of the database, sorted by code
  } cases[] = {
      {"two draws after 30",
       {"FILTRE|Sexe = 'F'", "ORDRE|Code_coureur", "TIRAGE|0", "FILTRE|Sexe = 'M'", "Ordre|Code_coureur Asc", "TIRAGE|"},
       "F01=31 F02=32 F03=33 F04=34 F05=35 F06=36 F07=37 F08=38 F09=39 F10=40 F11=41 F12=42 M01=43 M02=44 X=30"},
      {"100 after the highest",
       {"filtre|Sexe = 'M'", "ordre|Code_coureur DESC", "tirage|100"},
       "F01=- F02=- F03=- F04=- F05=- F06=- F07=- F08=- F09=- F10=- F11=- F12=- M01=132 M02=131 X=30"},
      {"RAZ then a draw from 1",
       {"RAZ", "FILTRE|Sexe = 'M'", "ORDRE|Code_coureur", "TIRAGE|0|", "FILTRE||", "ORDRE|Code_coureur", "TIRAGE|0"},
       "F01=3 F02=4 F03=5 F04=6 F05=7 F06=8 F07=9 F08=10 F09=11 F10=12 F11=13 F12=14 M01=1 M02=2 X=15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases reuse the same codes and the same essai.ini: the old rows go before Event adds new
    // ones, and the file is overwritten, so the scenario under test stays the first of the menu.
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(Join(Join(Group("F", 12, "F"), Group("M", 2, "M")), {{"X", "30", "null", "null", "X"}})));
    File("Scenario/ALP/Dossard/essai.ini", Steps("Essai", c.steps));
    TestUser user;
    RunFirst(user);
    EXPECT_EQ(Bibs(), c.expected);
  }
}

TEST_P(Scenario, RandomStepsInAnyCaseAndTheProgramsOwnExample) {
  // Points run from 10 for F01 to 26 for F17, and from 50 for M01 to 52 for M03. The highest bib
  // is X's 40, so 15 women take 41 to 55 and the men follow with 56, 57 and 58.
  ASSERT_NO_FATAL_FAILURE(Event(Join(Join(Group("F", 17, "F", 10), Group("M", 3, "M", 50)),
                                     {{"X", "40", "null", "null", "X"}})));
  SetAppFolder(NIVALO_PROGRAM);
  // With a fixed seed the draw is repeatable, so the check for a mixed order below does not depend
  // on chance.
  Random::SeedDraws(3);
  TestUser user;
  RunDialog(
      user, [&](CAffectationDossard&, DialogDriver& d) { d.Press(VK_F5); },
      [&](TestUser& u) {
        u.ExpectMenu(1);
        u.Expect(IDYES, "Confirmation du lancement du Scénario : 15 meilleures Dames"_w);
      });
  // The 15 women of best points (10 to 24) drawn at random from 41, the
  // two others none; then the men by points from 56.
  std::unique_ptr<CSqlTable> t(engine().SelectTable("Select Code_coureur, Dossard From Resultat Order By Code_coureur"));
  std::vector<int> women;
  bool ordered = true;
  for (int r = 0; r < t->GetNbRows(); ++r) {
    const std::string code = t->GetStringAt(0, r).str();
    // The rows are sorted by code: 0 to 14 are F01 to F15, and F16 and F17, whose points are too
    // high, fall on 15 and 16.
    if (code[0] == 'F' && r < 15) women.push_back(t->GetLongAt(1, r));
    if (code == "F16" || code == "F17") { EXPECT_TRUE(t->IsNullAt(1, r)) << code; }
    if (code == "M01") { EXPECT_EQ(t->GetLongAt(1, r), 56); }
    if (code == "M03") { EXPECT_EQ(t->GetLongAt(1, r), 58); }
    // Relies on the push above having run in the same pass, which makes women[r] the bib of row r.
    // The flag survives only if every bib is one more than the one before it.
    if (code[0] == 'F' && r > 0 && r < 15) ordered = ordered && women[r] == women[r - 1] + 1;
  }
  std::vector<int> sorted(women);
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> wanted(15);
  std::iota(wanted.begin(), wanted.end(), 41);
  // Compared after sorting, so any order passes but a gap, a duplicate or a bib outside 41 to 55
  // does not.
  EXPECT_EQ(sorted, wanted);
  EXPECT_FALSE(ordered) << "drawn at random";
}

// Every case has a valid draw ahead of the step that stops it, so F01 and F02 would hold 6 and 7,
// or 1 and 2 after RAZ, if that draw were kept. The last case also checks that M gets its 5 back
// after RAZ when the user leaves the best-points window with Escape.
TEST_P(Scenario, AStopLeavesTheBibsAsTheyWere) {
  struct Case {
    const char* label;
    std::vector<std::string> steps;
    std::function<void(TestUser&)> boxes;
  } cases[] = {
      {"an invalid condition after a draw",
       {"FILTRE|Sexe = 'F'", "TIRAGE|0", "FILTRE|Sexe = = 'M'", "TIRAGE|0"},
       [](TestUser& u) { u.Expect(IDOK, "Filtre invalide ! Sexe = = 'M'"); }},
      {"brackets nested past the bound",
       {"FILTRE|Sexe = 'F'", "TIRAGE|0", "FILTRE|" + std::string(50000, '(') + "Sexe = 'M'", "TIRAGE|0"},
       [](TestUser& u) {
         // The filter opens 50000 brackets against a bound of 32. Unlike the other refusals, this
         // message does not quote the filter.
         u.Expect(IDOK, "Conditions imbriquées sur plus de 32 niveaux de parenthèses : le filtre est refusé.\n"
                        "Rien n'a été modifié."_w);
       }},
      {"an unknown sort column",
       {"FILTRE|Sexe = 'F'", "TIRAGE|0", "ORDRE|Pointe", "TIRAGE|0"},
       [](TestUser& u) { u.Expect(IDOK, "Ordre invalide ! Pointe"); }},
      {"the number of best points cancelled",
       {"RAZ", "FILTRE|Sexe = 'F'", "TIRAGE|0", "FILTRE|Sexe = 'M'|point", "TIRAGE|0"},
       [](TestUser& u) { u.ExpectDialog("Prise des N meilleurs Points", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(Join(Group("F", 2, "F", 10), {{"M", "5", "3", "null", "M"}})));
    File("Scenario/ALP/Dossard/essai.ini", Steps("Essai", c.steps));
    TestUser user;
    std::string cached;
    RunDialog(
        user,
        [&](CAffectationDossard& a, DialogDriver& d) {
          d.Press(VK_F5);
          // Read while the dialog is still open, to catch a cached table that kept the draw
          // although the database did not.
          cached = Bibs(*a.m_resultat);
        },
        [&](TestUser& u) {
          u.ExpectMenu(1);
          u.Expect(IDYES, "Confirmation du lancement");
          c.boxes(u);
        });
    EXPECT_EQ(Bibs(), "F01=- F02=- M=5");
    EXPECT_EQ(cached, "F01=- F02=- M=5");
  }
}

TEST_P(Scenario, ARefusedWriteOrAStepOnTheActionLineChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Event(Group("F", 6, "F", 10)));
  File("Scenario/ALP/Dossard/a.ini", "[Scenario]\nTitre=Perdu\nAction={FILTRE|Sexe = 'M'\nTIRAGE|0\n}\n");
  {
    TestUser user;
    RunFirst(user, [](TestUser& u) { u.Expect(IDOK, "ligne 3"); });
    // Expect was given only a piece of the message, so the whole text is compared here. The
    // confirmation is Shown()[0], which puts the refusal at 1.
    EXPECT_EQ(user.Shown()[1].text, W("Scénario refusé : a.ini, ligne 3 : une étape suit \"Action={\"\nAction={FILTRE|Sexe "
                                      "= 'M'\nRien n'a été modifié."));
    EXPECT_EQ(Bibs(), "F01=- F02=- F03=- F04=- F05=- F06=-");
  }
  File("Scenario/ALP/Dossard/a.ini", Steps("Essai", {"TIRAGE|0|alea"}));
  // Six entries without a bib take 1 to 6, so one of the writes carries bib 4 whatever order the
  // random draw gives.
  RefuseBib(4);
  TestUser user;
  std::string grid;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        d.Press(VK_F5);
        grid = Bibs(*a.m_grid.GetTable());
      },
      [](TestUser& u) {
        u.ExpectMenu(1);
        u.Expect(IDYES, "Confirmation du lancement");
        u.Expect(IDOK, "aucun dossard n'a été modifié"_w);
      });
  EXPECT_EQ(Bibs(), "F01=- F02=- F03=- F04=- F05=- F06=-");
  EXPECT_EQ(grid, "F01=- F02=- F03=- F04=- F05=- F06=-");
}

// A step file that would not run as its lines say is refused before any
// step, naming the file and the line.
TEST_P(Scenario, AStepFileThatCannotRunAsWrittenIsRefusedWithItsLine) {
  const std::string count = "le nombre de TIRAGE n'est pas un nombre de dossards de 0 à 9999\n";
  // This text has a NUL in the middle, so the string below is built with a length, the array's
  // size less its closing NUL. Built from the pointer alone it would end after \x02 and lose the
  // rest of the case.
  const char binary[] = "[Scenario]\nTitre=Essai\nAction={\nTIRAGE|0\n\x01\x02\0\x03\n}\n";
  const struct {
    const char* label;
    std::string text;
    std::string message;  // after "Scénario refusé : essai.ini"
  } cases[] = {
      {"a number past any bib", Steps("Essai", {"FILTRE|Sexe = 'F'", "TIRAGE|2147483647"}),
       ", ligne 6 : " + count + "TIRAGE|2147483647"},
      {"a negative number", Steps("Essai", {"TIRAGE|-100000"}), ", ligne 5 : " + count + "TIRAGE|-100000"},
      {"not a number", Steps("Essai", {"tirage| abc |ALEA"}), ", ligne 5 : " + count + "tirage| abc |ALEA"},
      {"no Action", "[Scenario]\nTitre=Essai\n", " : pas de clé \"Action\" dans la section [Scenario]"},
      {"no closing brace", "[Scenario]\nTitre=Essai\nAction={\nTIRAGE|0\n",
       ", ligne 3 : le bloc \"Action={\" n'est pas fermé par \"}\"\nAction={"},
      {"binary content", std::string(binary, sizeof binary - 1),
       " : le fichier n'est pas un texte"},
      {"a control byte without a NUL", Steps("Essai\x05", {"TIRAGE|0"}), " : le fichier n'est pas un texte"},
      {"an end-of-file byte", Steps("Essai", {"TIRAGE|0"}) + "\x1A", " : le fichier n'est pas un texte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(Join(Group("F", 2, "F", 10), {{"M", "5", "3", "null", "M"}})));
    const std::string path = m_program.path() + "/Scenario/ALP/Dossard/essai.ini";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Written in binary and without File(), which passes its text through W, so that the control
    // bytes reach the disk as the table gives them.
    std::ofstream(path, std::ios::binary) << c.text;
    TestUser user;
    RunFirst(user, [](TestUser& u) { u.Expect(IDOK, "Scénario refusé"_w); });
    // Fatal on purpose: if the refusal did not appear, reading Shown()[1] would run past the end.
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[1].text, W(("Scénario refusé : essai.ini" + c.message + "\nRien n'a été modifié.").c_str()));
    EXPECT_EQ(Bibs(), "F01=- F02=- M=5");
  }
}

// The check and the run read a step file alike: blanks and a comment on
// the section line, a byte-order mark in front of it.
TEST_P(Scenario, AStepFileIsCheckedAsItIsRead) {
  // Starts with a line end, so each head below becomes the complete first line of the file. The
  // steps have really run when F01 and F02 get 6 and 7, following M's 5.
  const std::string steps = "\nTitre=Essai\nAction={\nORDRE|Code_coureur\nTIRAGE|0\n}\n";
  for (const std::string& head : {std::string("[ Scenario ]"), std::string("[Scenario] ; tirage"),
                                   std::string("\xEF\xBB\xBF[Scenario]"), std::string("  [scenario]\t")}) {
    SCOPED_TRACE(head);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(Join(Group("F", 2, "F", 10), {{"M", "5", "3", "null", "M"}})));
    const std::string path = m_program.path() + "/Scenario/ALP/Dossard/essai.ini";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << head + steps;
    TestUser user;
    RunFirst(user);
    EXPECT_EQ(Bibs(), "F01=6 F02=7 M=5");
  }
}

// The script is entry 2, after un.ini. If the step file of the NOR folder were listed too, entry 2
// would no longer be the script and A would not get 99.
TEST_P(Scenario, TheMenuListsStepFilesThenScriptsWhoseWritesShowAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null"}, {"B", "7"}}));
  File("Scenario/ALP/Dossard/un.ini", Steps("Premier", {"TIRAGE|0"}));
  File("Scenario/NOR/Dossard/nordique.ini", Steps("Nordique", {"TIRAGE|0"}));
  File("Scenario/ALP/Dossard/script.lua",
       "-- Dossard 99 pour A\nsql.Execute(\"Update Resultat Set Dossard = 99, Rang = 4 Where Code_coureur = 'A'\")\n");
  TestUser user;
  std::vector<std::string> items;
  std::string grid;
  user.onUnexpected = nullptr;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        d.Press(VK_F5);
        grid = Bibs(*a.m_grid.GetTable()) + " " + Bibs(*a.m_grid.GetTable(), "Rang");
      },
      [](TestUser& u) { u.ExpectMenu(2); });
  EXPECT_EQ(grid, "A=99 B=7 A=4 B=3");
  EXPECT_EQ(Bibs(), "A=99 B=7");
}

// A script scenario is one transaction: its row writes join it, and an
// error part way takes back what it wrote before.
TEST_P(Scenario, AScriptIsAllOrNothing) {
  // Writes in two ways, a row inserted through a loaded table and a direct Update, so that both
  // have to join the transaction. `ok` keeps the result of the insert for the tail of the first
  // case.
  const std::string writes =
      "sql.Load('Select Code_evenement, Code_coureur, Code_manche, Rang From Resultat_Manche Where Code_evenement "
      "= 1', 'Resultat_Manche')\n"
      "local r = sql.AddRow('Resultat_Manche')\n"
      "sql.SetCell('Resultat_Manche', 'Code_evenement', r, 1) sql.SetCell('Resultat_Manche', 'Code_coureur', r, 'A')\n"
      "sql.SetCell('Resultat_Manche', 'Code_manche', r, 1) sql.SetCell('Resultat_Manche', 'Rang', r, 5)\n"
      "ok = sql.Insert('Resultat_Manche')\n"
      "sql.Execute(\"Update Resultat Set Dossard = 42 Where Code_coureur = 'A'\")\n";
  // Each tail runs after the same writes, which survive only in the first case. MariaDB commits
  // implicitly on Create Table, so without a guard the writes before it could no longer be taken
  // back.
  const struct {
    const char* label;
    std::string tail;
    const char* bibs;
    const char* runRows;
  } cases[] = {
      {"written", "if not ok then error('refus') end\n", "A=42 B=7", "A|1|5"},
      {"an error after the writes", "error('panne')\n", "A=- B=7", ""},
      // The scenario's transaction is its own: a script cannot end it.
      {"a commit of its own", "sql.Execute('Commit')\nerror('panne')\n", "A=- B=7", ""},
      {"a statement that commits by itself", "sql.Execute('Create Table essai (x int)')\nerror('panne')\n", "A=- B=7",
       ""},
      {"a rollback of its own", "sql.Execute('Rollback')\n-- panne\n", "A=- B=7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Resultat_Manche is cleared as well, because the first case leaves its inserted row there.
    Run({"Delete From Resultat", "Delete From Resultat_Manche", "Delete From Evenement", "Delete From Epreuve",
         "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event({{"A", "null"}, {"B", "7"}}));
    File("Scenario/ALP/Dossard/script.lua", "-- Script\n" + writes + c.tail);
    TestUser user;
    user.onUnexpected = nullptr;  // the script's own error window
    std::string grid;
    RunDialog(
        user,
        [&](CAffectationDossard& a, DialogDriver& d) {
          d.Press(VK_F5);
          grid = Bibs(*a.m_grid.GetTable());
        },
        [&](TestUser& u) {
          u.ExpectMenu(1);
          // The word "panne" marks the cases that must end with the interruption box. The rollback
          // case raises no error itself and carries the word in a Lua comment just for this test.
          if (c.tail.find("panne") != std::string::npos)
            u.Expect(IDOK, "Scénario interrompu par une erreur du script : rien n'a été modifié !"_w);
        });
    EXPECT_EQ(Bibs(), c.bibs);
    std::unique_ptr<CSqlTable> run(engine().SelectTable("Select Code_coureur, Code_manche, Rang From Resultat_Manche"));
    ASSERT_TRUE(run);
    // An empty table has no row 0 to read, so it is compared as an empty text. "A|1|5" is the
    // competitor, the run and the rank.
    EXPECT_EQ(run->GetNbRows() ? run->GetRowText(0).str() : std::string(), c.runRows);
    EXPECT_EQ(grid, c.bibs) << "the grid shows what the database kept";
  }
}

TEST_P(Scenario, TheCircuitDrawRunsTheProgramsScript) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null", "2"}, {"B", "5", "1"}, {"C", "null", "1"}}, "KLE"));
  SetAppFolder(NIVALO_PROGRAM);
  TestUser user;
  RunDialog(
      user,
      [&](CAffectationDossard&, DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_DOSSARD_HEURES), "Tirage PISTARA (@F3@)");
        // The first F3 is answered No and the second Yes, in the order queued below. B keeps 5,
        // then C with 1 point takes 6 and A with 2 points takes 7.
        d.Press(VK_F3);
        d.Press(VK_F3);
      },
      [](TestUser& u) {
        u.Expect(IDNO, "Confirmation du lancement du Tirage K.L.E. ?");
        u.Expect(IDYES, "Confirmation du lancement du Tirage K.L.E. ?");
      });
  EXPECT_EQ(Bibs(), "A=7 B=5 C=6") << "the free competitors after the highest bib, by points";
}

NIVALO_BOTH_ENGINES(Scenario);

}  // namespace
