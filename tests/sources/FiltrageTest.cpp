// The competitor filter dialog: the condition of the checked criteria,
// written as the callers read it, selects the same competitors as SQL on
// each engine and as the in-memory filter; a missing or wrong value keeps
// the dialog open with what was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sources/Filtrage.h"
#include "tests/sources/SourcesFixture.h"

namespace {

TEST(FilterCondition, ListsAreCutAtCommasAndQuotedForSql) {
  struct Case {
    const char* column;
    const char* text;
    const char* condition;
  } cases[] = {
      {"Categ", "U16", "Categ= 'U16' "},
      {"Categ", "U16, U18", "Categ In ('U16', 'U18')"},
      {"Club", "A , B", "Club In ('A', 'B')"},
      {"Club", "O'NEIL", "Club= 'O''NEIL' "},
      {"Club", "  SC Autrans  ", "Club= 'SC Autrans' "},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildListCondition(c.column, c.text), c.condition) << c.text;
  CStringArray pieces;
  SplitCommaList("", pieces);
  ASSERT_EQ(pieces.GetSize(), 1);
  EXPECT_EQ(pieces[0], "");
  pieces.RemoveAll();
  SplitCommaList("A,", pieces);
  ASSERT_EQ(pieces.GetSize(), 2) << "the piece after the last comma is kept";
  EXPECT_EQ(pieces[1], "");
}

class Filtrage : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Race("ALP", "SL", 2);
    // code, name, sex, year, category, nation, committee, club, points, bib, criterion
    Run({Insert("VSN1", "DUPONT", "F", "2010", "U16", "FRA", "MB", "'O''NEIL'", "10", "1", "'X'"),
         Insert("VSN2", "MARTIN", "F", "2008", "U18", "ITA", "MB", "'CS Val'", "50", "2", "'Y'"),
         Insert("VSN3", "BERNARD", "M", "2009", "U16", "FRA", "AP", "'cs val'", "30", "3", "'X'"),
         Insert("VSN4", "PETIT", "F", "2011", "U14", "SUI", "AP", "'O''NEIL'", "12.5", "10", "null"),
         Insert("FIS5", "ROUX", "F", "2008", "U18", "FRA", "MB", "null", "60", "null", "'X'"),
         Insert("VSN6", "SIMON", "M", "2012", "U21", "FRA", "AP", "'SC (Autrans)'", "55", "null", "null")});
    m_table.reset(engine().SelectTable(
        "Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r Where r.Code_evenement = 1"));
    ASSERT_TRUE(m_table);
  }
  static std::string Insert(const char* code, const char* nom, const char* sexe, const char* an, const char* categ,
                            const char* nation, const char* comite, const char* club, const char* point,
                            const char* dossard, const char* critere) {
    return std::string("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Nation, "
                       "Comite, Club, Point, Dossard, Critere) Values (1, '") +
           code + "', '" + nom + "', 'P', '" + sexe + "', " + an + ", '" + categ + "', '" + nation + "', '" + comite +
           "', " + club + ", " + point + ", " + dossard + ", " + critere + ")";
  }

  // The condition of a run of the dialog driven by `act` before F2.
  std::string Condition(const std::function<void(CFiltrage&, DialogDriver&)>& act) {
    TestUser user;
    std::string condition = "(cancelled)";
    user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CFiltrage>(w), d);
      d.Press(VK_F2);
      EXPECT_FALSE(d.IsOpen());
    });
    CFiltrage dialog(nullptr, m_table.get(), 0);
    if (dialog.DoModal() == IDOK) condition = dialog.m_strCondition.str();
    return condition;
  }

  // The codes the condition selects, sorted: through SQL (the origin
  // prefix provided as the bib assignment does) and in memory.
  std::string BySql(const std::string& condition) {
    return Column("Select Code_coureur From (Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r "
                  "Where r.Code_evenement = 1) t Where " + condition + " Order By Code_coureur");
  }
  std::string InMemory(const std::string& condition) {
    std::unique_ptr<CSqlTable> rows(m_table->Select(condition.c_str()));
    if (!rows) return "(refused)";
    std::vector<std::string> codes;
    for (int r = 0; r < rows->GetNbRows(); ++r) codes.push_back(rows->GetString("Code_coureur", r).str());
    std::sort(codes.begin(), codes.end());
    std::string out;
    for (const std::string& c : codes) out += (out.empty() ? "" : "|") + c;
    return out;
  }

  std::unique_ptr<CSqlTable> m_table;
};

TEST_P(Filtrage, EachConditionSelectsTheSameCompetitorsAsSqlAndInMemory) {
  struct Case {
    const char* what;
    std::function<void(CFiltrage&, DialogDriver&)> act;
    const char* condition;
    const char* codes;
  } cases[] = {
      {"nothing checked", [](CFiltrage&, DialogDriver&) {}, "", ""},
      {"one criterion",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1115);
         f.ComboOf("Critere")->SetCheckedText("X");
       },
       "Critere= 'X' ", "FIS5|VSN1|VSN3"},
      {"points, sex and two categories",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1029);
         d.TypeInto(1347, "10");
         d.TypeInto(1361, "50");
         d.Click(1058);
         d.Click(1847);
         d.Click(1063);
         f.ComboOf("Categ")->SetCheckedText("U16,U18");
       },
       " Point >= 10 AND Point <= 50 And  Sexe = 'F'  And Categ In ('U16', 'U18')", "VSN1|VSN2"},
      {"an apostrophe",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1080);
         f.ComboOf("Club")->SetCheckedText("O'NEIL");
       },
       "Club= 'O''NEIL' ", "VSN1|VSN4"},
      {"decimal comma",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1029);
         d.TypeInto(1347, "12,5");
         d.TypeInto(1361, " 30 ");
       },
       " Point >= 12.5 AND Point <= 30", "VSN3|VSN4"},
      {"clubs differing in letter case",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1080);
         f.ComboOf("Club")->SetCheckedText("CS Val,cs val");
       },
       // On MariaDB one club stands for both.
       GetParam() == Engine::Sqlite ? "Club In ('CS Val', 'cs val')" : "Club= 'CS Val' ", "VSN2|VSN3"},
      {"a bracket in a value of a list",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1080);
         f.ComboOf("Club")->SetCheckedText("O'NEIL,SC (Autrans)");
       },
       "Club In ('O''NEIL', 'SC (Autrans)')", "VSN1|VSN4|VSN6"},
      {"bibs and a typed name",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1042);
         d.TypeInto(1351, "1");
         d.TypeInto(1469, "3");
         d.Click(1049);
         d.TypeInto(1355, "martin");
       },
       " Dossard >= 1 AND Dossard <= 3 And Nom= 'MARTIN' ", "VSN2"},
      {"years, nation and origin",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1152);
         d.TypeInto(1349, "2008");
         d.TypeInto(1437, "2010");
         d.Click(1067);
         f.ComboOf("Nation")->SetCheckedText("@ALL@");
         d.Click(1046);
         f.ComboOf("CodeOrigine")->SetCheckedText("VSN");
       },
       " An >= 2008 AND An <= 2010 And Nation In ('FRA', 'ITA', 'SUI') And CodeOrigine= 'VSN' ", "VSN1|VSN2|VSN3"},
      // The empty value offered for ROUX, who has no club, is ROUX's.
      {"the empty club",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1080);
         f.ComboOf("Club")->SetCheckedText("");
       },
       "(Club Is Null Or Club= '' )", "FIS5"},
      {"women of no club or of SC (Autrans)",
       [](CFiltrage& f, DialogDriver& d) {
         d.Click(1058);
         d.Click(1847);
         d.Click(1080);
         f.ComboOf("Club")->SetCheckedText(",SC (Autrans)");
       },
       " Sexe = 'F'  And (Club Is Null Or Club In ('SC (Autrans)', ''))", "FIS5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string condition = Condition(c.act);
    EXPECT_EQ(condition, c.condition);
    if (condition.empty() || condition != c.condition) continue;
    EXPECT_EQ(BySql(condition), c.codes);
    EXPECT_EQ(InMemory(condition), c.codes);
  }
}

// A chosen value is kept as a value: a club with a comma in its name is
// one club, through SQL and in memory.
TEST_P(Filtrage, ACheckedValueWithACommaStaysOneValue) {
  Run({Insert("VSN7", "VIRGULE", "M", "1990", "S", "GER", "MB", "'SKI CLUB, MEGEVE'", "70", "null", "null"),
       Insert("VSN8", "SKI", "M", "1990", "S", "GER", "MB", "'SKI CLUB'", "70", "null", "null"),
       Insert("VSN9", "MEGEVE", "M", "1990", "S", "GER", "MB", "'MEGEVE'", "70", "null", "null")});
  m_table.reset(engine().SelectTable(
      "Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r Where r.Code_evenement = 1"));
  ASSERT_TRUE(m_table);
  auto check = [](CFiltrage& f, const std::vector<std::string>& clubs) {
    CComboBoxCheckString& combo = *f.ComboOf("Club");
    combo.SetCheckedText("null");
    for (int i = 1; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      if (std::find(clubs.begin(), clubs.end(), text.str()) != clubs.end()) combo.ToggleItem(i);
    }
  };
  const std::string one = Condition([&](CFiltrage& f, DialogDriver& d) {
    d.Click(1080);
    check(f, {"SKI CLUB, MEGEVE"});
  });
  EXPECT_EQ(one, "Club= 'SKI CLUB, MEGEVE' ");
  EXPECT_EQ(BySql(one), "VSN7");
  EXPECT_EQ(InMemory(one), "VSN7");
  const std::string two = Condition([&](CFiltrage& f, DialogDriver& d) {
    d.Click(1080);
    check(f, {"SKI CLUB, MEGEVE", "MEGEVE"});
  });
  EXPECT_EQ(two.substr(0, 9), "Club In (") << two;
  EXPECT_EQ(BySql(two), "VSN7|VSN9");
  EXPECT_EQ(InMemory(two), "VSN7|VSN9");
}

// A club stored empty and a club stored null are both "no club": the empty
// value selects both through SQL and in memory, also in a list of values;
// a quoted value keeps its blanks as SQL keeps them.
TEST_P(Filtrage, TheEmptyValueSelectsAnEmptyClubAndANullOne) {
  Run({Insert("VSN7", "VIDE", "M", "1990", "S", "GER", "MB", "''", "70", "null", "null"),
       Insert("VSN8", "BLANC", "M", "1990", "S", "GER", "MB", "'X '", "70", "null", "null")});
  m_table.reset(engine().SelectTable(
      "Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r Where r.Code_evenement = 1"));
  ASSERT_TRUE(m_table);
  const struct {
    const char* clubs;
    const char* condition;
    const char* codes;
  } cases[] = {
      {"", "(Club Is Null Or Club= '' )", "FIS5|VSN7"},
      {",SC (Autrans)", "(Club Is Null Or Club In ('SC (Autrans)', ''))", "FIS5|VSN6|VSN7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    const std::string condition = Condition([&](CFiltrage& f, DialogDriver& d) {
      d.Click(1080);
      f.ComboOf("Club")->SetCheckedText(c.clubs);
    });
    EXPECT_EQ(condition, c.condition);
    EXPECT_EQ(BySql(condition), c.codes);
    EXPECT_EQ(InMemory(condition), c.codes);
  }
  // A club "X " with its blank: trailing blanks count on SQLite, not in
  // MariaDB's collation.
  const std::pair<const char*, const char*> blanks[] = {
      {"Club In ('X ', 'Y')", "VSN8"},
      {"Club In ('X', 'Y')", GetParam() == Engine::Sqlite ? "" : "VSN8"},
  };
  for (const auto& [condition, codes] : blanks) {
    EXPECT_EQ(BySql(condition), codes) << condition;
    EXPECT_EQ(InMemory(condition), codes) << condition;
  }
}

// A value list filled as it first drops down (on its first colour request)
// drops down tall enough for its values: it was sized for none, one line
// showing only "Sélection Totale".
TEST_P(Filtrage, AValueListDropsDownWithEveryValueShown) {
  Condition([&](CFiltrage& f, DialogDriver& d) {
    d.Click(1080);
    CComboBoxCheckString& combo = *f.ComboOf("Club");
    combo.SetFocus();
    combo.ShowDropDown(TRUE);
    HWND list = GetTopLevelWindows().back();
    UpdateWindow(list);
    SendMessage(list, WM_PAINT, 0, 0);
    // "Sélection Totale", the four clubs (three on MariaDB, where "cs val"
    // is "CS Val") and the empty value.
    ASSERT_EQ(combo.GetCount(), GetParam() == Engine::Sqlite ? 6 : 5);
    ASSERT_EQ(combo.m_listBox, list);
    RECT client, last;
    GetClientRect(list, &client);
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(combo.GetCount() - 1), reinterpret_cast<LPARAM>(&last));
    EXPECT_GT(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom) << "the last value inside the list";
    combo.ShowDropDown(FALSE);
    combo.SetCheckedText("CS Val");
  });
}

// A chosen value selects in memory what it selects through SQL, as the
// engine compares: MariaDB's collation (latin1_swedish_ci) ignores case, the
// accent of "é" and trailing blanks; SQLite compares the bytes.
TEST_P(Filtrage, AValueSelectsInMemoryWhatTheEngineSelects) {
  Run({Insert("VSN7", "ACCENT", "M", "1990", "S", "GER", "MB", W("'Méribel'").c_str(), "70", "null", "null"),
       Insert("VSN8", "CAPITALES", "M", "1990", "S", "GER", "MB", "'MERIBEL'", "70", "null", "null"),
       Insert("VSN9", "BLANC", "M", "1990", "S", "GER", "MB", "'meribel '", "70", "null", "null")});
  m_table.reset(engine().SelectTable(
      "Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r Where r.Code_evenement = 1"));
  ASSERT_TRUE(m_table);
  const std::string condition = Condition([&](CFiltrage& f, DialogDriver& d) {
    d.Click(1080);
    f.ComboOf("Club")->SetCheckedText(W("Méribel").c_str());
  });
  EXPECT_EQ(condition, W("Club= 'Méribel' "));
  const char* selected = GetParam() == Engine::Sqlite ? "VSN7" : "VSN7|VSN8|VSN9";
  EXPECT_EQ(BySql(condition), selected);
  EXPECT_EQ(InMemory(condition), selected);
  // Ordered as the engine orders: "meribel " is before "O" there, after it
  // in bytes, and "cs val" is not after "CS Val".
  const char* between = GetParam() == Engine::Sqlite ? "VSN7|VSN8" : "VSN7|VSN8|VSN9";
  EXPECT_EQ(BySql("Club > 'CS Val' And Club < 'O'"), between);
  EXPECT_EQ(InMemory("Club > 'CS Val' And Club < 'O'"), between);
}

// A club the list offers selects every club that its value stands for:
// told apart as the engine compares ("Arêches" and "Areches" are one club
// on MariaDB, two on SQLite), through SQL and in memory.
TEST_P(Filtrage, EachOfferedValueSelectsWhatItStandsFor) {
  Run({Insert("VSN7", "ACCENT", "M", "1990", "S", "GER", "MB", W("'Arêches'").c_str(), "70", "null", "null"),
       Insert("VSN8", "SANS", "M", "1990", "S", "GER", "MB", "'Areches'", "70", "null", "null")});
  m_table.reset(engine().SelectTable(
      "Select r.*, substr(r.Code_coureur, 1, 3) As CodeOrigine From Resultat r Where r.Code_evenement = 1"));
  ASSERT_TRUE(m_table);
  const bool sqlite = GetParam() == Engine::Sqlite;
  std::vector<std::string> offered;
  Condition([&](CFiltrage& f, DialogDriver&) {
    CSqlTable& clubs = f.ComboOf("Club")->m_labels;
    for (int r = 0; r < clubs.GetNbRows(); ++r) offered.push_back(clubs.GetStringAt(0, r).str());
  });
  std::sort(offered.begin(), offered.end());
  const std::vector<std::string> expected =
      sqlite ? std::vector<std::string>{"", "Areches", W("Arêches"), "CS Val", "O'NEIL", "SC (Autrans)", "cs val"}
             : std::vector<std::string>{"", W("Arêches"), "CS Val", "O'NEIL", "SC (Autrans)"};
  EXPECT_EQ(offered, expected);
  for (const std::string& club : offered) {
    if (club.empty()) continue;
    SCOPED_TRACE(club);
    const std::string condition = "Club= '" + SqlEscapeQuotes(club.c_str()).str() + "' ";
    const std::string codes = BySql(condition);
    EXPECT_EQ(InMemory(condition), codes);
    // What the club stands for on MariaDB: both spellings.
    if (!sqlite && club == W("Arêches")) {
      EXPECT_EQ(codes, "VSN7|VSN8");
    }
    if (!sqlite && club == "CS Val") {
      EXPECT_EQ(codes, "VSN2|VSN3");
    }
  }
}

TEST_P(Filtrage, TheListsComeFromTheTableInFirstAppearanceAndTheDistanceMayBeASection) {
  m_table->SetLabel("Distance", "Section");
  TestUser user;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    auto& f = DialogOf<CFiltrage>(w);
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_FILTRAGE_CADRE_DISTANCE), "Par Section");
    // Every value once, in letter case as written, as the engine tells them
    // apart: MariaDB's collation takes "cs val" for "CS Val", the first
    // written; the missing club is an empty value.
    CSqlTable& clubs = f.ComboOf("Club")->m_labels;
    std::vector<std::string> labels;
    for (int r = 0; r < clubs.GetNbRows(); ++r) labels.push_back(clubs.GetStringAt(0, r).str());
    std::sort(labels.begin(), labels.end());
    if (GetParam() == Engine::Sqlite)
      EXPECT_EQ(labels, (std::vector<std::string>{"", "CS Val", "O'NEIL", "SC (Autrans)", "cs val"}));
    else
      EXPECT_EQ(labels, (std::vector<std::string>{"", "CS Val", "O'NEIL", "SC (Autrans)"}));
    EXPECT_EQ(f.ComboOf("CodeOrigine")->m_labels.GetNbRows(), 2) << "VSN and FIS";
    // Value controls follow their check.
    EXPECT_FALSE(d.IsEnabled(1347));
    EXPECT_FALSE(d.IsEnabled(1842));
    d.Click(1029);
    EXPECT_TRUE(d.IsEnabled(1347));
    EXPECT_TRUE(d.IsEnabled(1361));
    d.Click(1058);
    EXPECT_TRUE(d.IsEnabled(1845));
    EXPECT_FALSE(d.IsEnabled(IDC_FILTRAGE_TITRE)) << "title not editable for this caller";
    SavePicture(w, "filtrage.png");
    d.Press(VK_ESCAPE);
  });
  CFiltrage dialog(nullptr, m_table.get(), 0);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_P(Filtrage, AMissingOrWrongValueKeepsTheDialogOpenWithWhatWasTyped) {
  struct Case {
    const char* what;
    std::function<void(CFiltrage&, DialogDriver&)> act;
    const char* message;
  } cases[] = {
      {"no upper bound",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1029);
         d.TypeInto(1347, "10");
       },
       "Zone Point Max Vide !"},
      {"no lower bound",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1042);
         d.TypeInto(1469, "10");
       },
       "Zone Dossard Min Vide !"},
      {"points not a number",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1029);
         d.TypeInto(1347, "dix");
         d.TypeInto(1361, "50");
       },
       "Zone Point Min : nombre attendu !"},
      {"a year with decimals",
       [](CFiltrage&, DialogDriver& d) {
         d.Click(1152);
         d.TypeInto(1349, "2008");
         d.TypeInto(1437, "2010.5");
       },
       "Zone Année de Naissance Max : nombre entier attendu !"},
      {"an empty list",
       [](CFiltrage&, DialogDriver& d) { d.Click(1075); },
       "Zone Comité Vide !"},
      {"an empty name",
       [](CFiltrage&, DialogDriver& d) { d.Click(1049); },
       "Zone Nom Vide !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestUser user;
    user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
      DialogDriver d(w);
      c.act(DialogOf<CFiltrage>(w), d);
      const CString from = d.Text(1347), to = d.Text(1361);
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen());
      EXPECT_EQ(d.Text(1347), from);
      EXPECT_EQ(d.Text(1361), to);
      d.Press(VK_ESCAPE);
    });
    user.Expect(IDOK, W(c.message).c_str());
    CFiltrage dialog(nullptr, m_table.get(), 0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString(W(c.message)));
    EXPECT_EQ(user.Shown()[0].caption, "Information Filtrage");
  }
}

NIVALO_BOTH_ENGINES(Filtrage);

}  // namespace
