// The computations that an edition's keys switch on before the rows, the
// row variables, the statistics table and the rank fixations, on small
// races of each test.
#include "editions/EditionChrono.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "sql/SqlChrono.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Adds to the results fixture a program folder in which each test writes its own small edition
// definition.
class EditionComputations : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    // The inherited set-up may have skipped or failed, which does not by itself stop this
    // function.
    if (IsSkipped() || HasFatalFailure()) return;
    m_prog = std::make_unique<ProgramFolder>();
  }
  void TearDown() override {
    m_prog.reset();
    ResultsTest::TearDown();
  }
  // The list of a definition written for the test, prepared as a run does.
  std::unique_ptr<CEditionChrono> Prepared(const std::string& definition, const char* section,
                                           CSqlTableChrono& table) {
    // The same file is written at each call, so a test can prepare several definitions in turn.
    // BeforeRun does the computations without printing anything. The list keeps a pointer to the
    // caller's table, which must outlive it.
    m_prog->Write("Edition/TEST.INI", definition);
    auto list = std::make_unique<CEditionChrono>(section, &base(), m_prog->Path("Edition/TEST.INI"), 1, &table);
    list->BeforeRun();
    return list;
  }
  // First column of the first row. "(none)" means that no row came back, which stays distinct from
  // the empty text of a null value.
  std::string Db(const std::string& sql) {
    std::unique_ptr<CSqlTable> rows(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(rows) << sql;
    return rows && rows->GetNbRows() ? rows->GetStringAt(0, 0).str() : std::string("(none)");
  }
  std::unique_ptr<ProgramFolder> m_prog;
};

TEST_P(EditionComputations, OnlyTheLowestBitOfFixationOfficielOrTheOfficialCodeFixes) {
  Race("ALP", "SL", 1);
  Entry("A", 1);
  RunTime("A", 1, Ms("45.10"));
  struct Case {
    const char* section;
    const char* key;
    bool fixed;
  } cases[] = {
      {"ALP_RESULTAT", "2", false}, {"ALP_RESULTAT", "1", true}, {"ALP_RESULTAT", "3", true},
      {"ALP_RESULTAT_OFFICIEL", "0", true}, {"ALP_RESULTAT", "", false},
  };
  for (const Case& c : cases) {
    // Clears the total written by the case before, which would otherwise pass for this one's.
    Run({"Update Resultat Set Tps = null"});
    auto table = Load();
    // The returned list is dropped at once: the total is written during BeforeRun.
    Prepared(std::string("[") + c.section + "]\nFixationOfficiel=" + c.key + "\n", c.section, *table);
    EXPECT_EQ(Db("Select Count(*) From Resultat Where Code_coureur = 'A' And Tps = 45100"), c.fixed ? "1" : "0")
        << c.section << c.key;
  }
}

// An edition of race 2 reads race 2's jury, runs and forerunners.
TEST_P(EditionComputations, TheCurrentRacesCourseAndJury) {
  Race("ALP", "SL", 2);
  Entry("A", 1);
  // The values name their race and run, so a wrong row shows at once: DEUX-2 is race 2, run 2.
  Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
       "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 2, 'ALP', 'VSN', '2027', 'SL', 'G', "
       "'*', 'M', 2)",
       "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_dt) Values (1, 1, 'DT UN'), (1, 2, 'DT DEUX')",
       "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nom_traceur) Values "
       "(1, 1, 1, 'UN-1'), (1, 1, 2, 'UN-2'), (1, 2, 1, 'DEUX-1'), (1, 2, 2, 'DEUX-2')",
       "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) Values "
       "(1, 1, 1, 1, 'OUVREUR UN'), (1, 2, 1, 1, 'OUVREUR DEUX'), (1, 2, 2, 1, 'OUVREUR DEUX-2')"});
  ASSERT_TRUE(base().LoadEvenement(1));
  ASSERT_EQ(base().LoadEpreuves(1), 2);
  // Rows count from 0, so row 1 is the second race.
  base().GetTable("Epreuve")->LoadRow(1);
  base().GetNombreManches();
  auto table = Load();
  // Race 2 is made current again after Load(), because the current row of Epreuve at the time of
  // BeforeRun decides which race is read.
  base().GetTable("Epreuve")->LoadRow(1);
  auto list = Prepared("[L]\n", "L", *table);
  auto text = [&](const char* t, const char* column) {
    CSqlTable* table = base().GetTable(t);
    return table ? table->GetRecord().GetString(column).str() : std::string("(none)");
  };
  EXPECT_EQ(text("Epreuve_Alpine", "Nom_dt"), "DT DEUX");
  // The first run's data keep the plain table name; the second run's are in a table with the
  // suffix _2.
  EXPECT_EQ(text("Epreuve_Alpine_Manche", "Nom_traceur"), "DEUX-1");
  EXPECT_EQ(text("Epreuve_Alpine_Manche_2", "Nom_traceur"), "DEUX-2");
  CSqlTable* ouvreurs = base().GetTable("Epreuve_Alpine_Manche_Ouvreur");
  ASSERT_TRUE(ouvreurs);
  ASSERT_GE(ouvreurs->GetNbRows(), 1);
  EXPECT_EQ(ouvreurs->GetString("Nom", 0).str(), "OUVREUR DEUX");
  CSqlTable* second = base().GetTable("Epreuve_Alpine_Manche_Ouvreur_2");
  ASSERT_TRUE(second);
  ASSERT_GE(second->GetNbRows(), 1);
  EXPECT_EQ(second->GetString("Nom", 0).str(), "OUVREUR DEUX-2");
}

TEST_P(EditionComputations, EmptyBibsAndRowsWithoutTime) {
  Race("ALP", "SL", 1);
  // Bib 0 gives N an empty bib, and the gap between 2 and 5 is what EmptyBib has to fill.
  for (auto [code, bib] : {std::pair<const char*, int>{"A", 1}, {"B", 2}, {"E", 5}, {"N", 0}}) Entry(code, bib);
  RunTime("A", 1, Ms("45.10"));
  RunTime("B", 1, -500);
  auto table = Load();
  auto list = Prepared("[L]\nEmptyBib=1\n", "L", *table);
  std::vector<std::string> rows;
  for (int r = 0; r < table->GetNbRows(); ++r)
    rows.push_back(table->GetString("Dossard", r).str() + ":" + table->GetString("Nom", r).str());
  // 3 and 4 filled in between 2 and 5; the row without a bib (sorted first
  // or last by the engine's nulls) stops the scan where it stands.
  std::vector<std::string> filled;
  for (const std::string& r : rows)
    if (r != ":N") filled.push_back(r);
  EXPECT_EQ(filled, (std::vector<std::string>{"1:A", "2:B", "3:....", "4:....", "5:E"}));

  // Loaded again, so the rows without time are removed from the database's rows and not from the
  // list already filled with empty bibs.
  auto timed = Load();
  Prepared("[L]\nRemoveNT=1\n", "L", *timed);
  std::vector<std::string> kept;
  for (int r = 0; r < timed->GetNbRows(); ++r) kept.push_back(timed->GetString("Code_coureur", r).str());
  // Sorted because the question here is who stays, not in which order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"A", "B"})) << "the abandon stays, the competitors without time go";
}

TEST_P(EditionComputations, StatisticsOfTheRows) {
  Race("ALP", "SL", 1);
  int n = 0;
  // Bibs and codes run on from one call to the next. A time of 0 writes no run at all, which makes
  // the competitor an absent.
  auto add = [&](int count, int ms) {
    for (int i = 0; i < count; ++i) {
      const std::string code = "C" + std::to_string(++n);
      Entry(code, n);
      if (ms != 0) RunTime(code, 1, ms);
    }
  };
  add(40, Ms("50.00"));
  add(3, -500);
  add(2, -800);
  add(5, 0);
  auto table = Load();
  auto list = Prepared("[L]\n", "L", *table);
  CSqlTable* stat = base().GetTable("StatChrono");
  ASSERT_NE(stat, nullptr);
  const CSqlRecord& r = stat->GetRecord();
  // The table has no rows: the figures are in its current record, where the variables of a band
  // can read them.
  EXPECT_EQ(stat->GetNbRows(), 0);
  EXPECT_EQ(r.GetLong("Total"), 50);
  // The starters are the ranked, the abandons and the disqualified: 40 + 3 + 2 = 45. The 5 without
  // a time complete the total of 50.
  EXPECT_EQ(r.GetLong("Partant"), 45);
  EXPECT_EQ(r.GetLong("Abandon"), 3);
  EXPECT_EQ(r.GetLong("Disqualifie"), 2);
  EXPECT_EQ(r.GetLong("Classe"), 40);
  EXPECT_EQ(r.GetLong("Absent"), 5);
  list->Finish();
  EXPECT_EQ(base().GetTable("StatChrono"), nullptr);
}

TEST_P(EditionComputations, RowVariables) {
  Race("ALP", "SL", 2);
  Category("BEN", "C", "T", 2012, 2012, 1);
  Category("POU", "C", "T", 2013, 2013, 2);
  Entry("A", 1, "F", 2012, "BEN");
  Entry("B", 2, "F", 2012, "BEN");
  Entry("C", 3, "F", 2012, "BEN");
  Entry("D", 4, "M", 2013, "POU");
  // Totals are 91.00 for A, 89.00 for B and 95.00 for C, while D is disqualified. C is therefore
  // third of the three in BEN.
  RunTime("A", 1, Ms("45.00"));
  RunTime("A", 2, Ms("46.00"));
  RunTime("B", 1, Ms("44.00"));
  RunTime("B", 2, Ms("45.00"));
  RunTime("C", 1, Ms("47.00"));
  RunTime("C", 2, Ms("48.00"));
  RunTime("D", 1, -800);
  Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) Values (1, 0, 1, 'NB_COURSE', '4')"});
  auto table = Load();
  base().LoadTableEpreuve("Evenement_Parametre", 1, -1);
  auto list = Prepared("[L]\nOrderBy=@COURSE\nCell1=@CLTCAT|Cat.||||\n", "L", *table);
  const int c = RowOf(*table, "C");
  ASSERT_GE(c, 0);
  // The variables read the row set here, as they do for the row being printed.
  list->m_currentRow = c;
  // A null output means that the reference has to be known, whatever its value. In
  // @EVENEMENTPARAMETRE the second argument is the value for a missing parameter: NB_COURSE is
  // stored as 4 and ignores the 1, ABSENT is not stored and takes it.
  struct Case {
    const char* reference;
    const char* output;
  } cases[] = {
      {"@CLTCAT", "3/BEN-F"},
      {"@CLTCATSMALL", "3/BEN"},
      {"@ROWID", nullptr},
      {"@COUNT_Categ", "(3)"},
      {"@MANCHE", "1"},
      {"@LABELPISTARACATEG", "Benjamine"},
      {"@EVENEMENTPARAMETRE(NB_COURSE, 1)", "4"},
      {"@EVENEMENTPARAMETRE(ABSENT, 1)", "1"},
      {"@EVENEMENTPARAMETRE(NB_COURSE)", ""},
      {"Dossard[%s%n]", "3"},  // a refused format: the value's own text
      {"Dossard[%03d]", "003"},
      {"@LASTROW", nullptr},
  };
  for (const Case& k : cases) {
    CString out;
    EXPECT_TRUE(list->ExpandVariables(k.reference, "", list->m_main, out)) << k.reference;
    if (k.output) {
      EXPECT_EQ(out, k.output) << k.reference;
    }
  }
  CString out;
  list->ExpandVariables("@ROWID", "", list->m_main, out);
  // The printed row number counts from 1: C is at index 2 and prints 3.
  EXPECT_EQ(out, FormatInt("%-d", c + 1));
  // The ranked order: B, A, C, then the disqualified D.
  EXPECT_EQ(RowOf(*table, "B"), 0);
  EXPECT_EQ(RowOf(*table, "D"), 3);
  // Each value its own count, and the counts follow the rows.
  list->m_currentRow = RowOf(*table, "D");
  EXPECT_TRUE(list->ExpandVariables("@COUNT_Categ", "", list->m_main, out));
  EXPECT_EQ(out, "(1)");
  // Without A, two rows of BEN remain, so a count kept from before would still say 3. C has also
  // moved up by one, hence the new search for its row.
  table->RemoveRows(RowOf(*table, "A"));
  list->m_currentRow = RowOf(*table, "C");
  EXPECT_TRUE(list->ExpandVariables("@COUNT_Categ", "", list->m_main, out));
  EXPECT_EQ(out, "(2)");
  // With no current row there is no value to count, and the variable is refused.
  list->m_currentRow = -1;
  EXPECT_FALSE(list->ExpandVariables("@COUNT_Categ", "", list->m_main, out));
}

// The forerunners' base time of the test: 45.678 s.
struct WithBaseTime : CEditionChrono {
  using CEditionChrono::CEditionChrono;
  int ForerunnersBaseTime() override { return 45678; }
};

TEST_P(EditionComputations, MedalTimesFromTheForerunnersBaseTime) {
  for (const char* discipline : {"SL", "SAUT"}) {
    // Both disciplines use the same event and competitor codes, so the first pass is cleared away
    // before the second writes them again.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat"});
    Race("KLE", discipline, 1);
    Entry("A", 1);
    auto table = Load();
    m_prog->Write("Edition/TEST.INI", "[L]\n");
    WithBaseTime list("L", &base(), m_prog->Path("Edition/TEST.INI"), 1, table.get());
    auto* medailles = new CSqlTable("Medaille");
    medailles->AddColumn(new CSqlField(new CSqlDouble, "Borne_sup"));
    // The bound is a percentage on top of the base time, or below it for jumping: 12 gives the
    // factors 1.12 and 0.88.
    medailles->GetRecord().SetDouble("Borne_sup", 12);
    medailles->AddRow();
    // A Medaille table already in the base is removed first, so the variable finds the one built
    // here.
    base().RemoveTable("Medaille");
    base().AddTable(medailles);
    CString out;
    ASSERT_TRUE(list.ExpandVariables("@TEMPS_MEDAILLE0", "", list.m_main, out));
    // 1.12 x 45678 = 51159.36: 51159 ms, cut to 51150; jumping 0.88 x 45678 = 40196.64: 40190.
    EXPECT_EQ(out, CString(discipline) == "SAUT" ? "40.19" : "51.15") << discipline;
    // The number in the variable is the index of the bound, and the table has a single row.
    EXPECT_FALSE(list.ExpandVariables("@TEMPS_MEDAILLE1", "", list.m_main, out)) << "no second bound";
  }
}

TEST_P(EditionComputations, FixedRanksGoInOneBatchOrNotAtAll) {
  Race("ALP", "SL", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  RunTime("A", 1, Ms("46.00"));
  RunTime("B", 1, Ms("45.00"));
  RunTime("C", 1, -500);
  {
    auto table = Load();
    auto list = Prepared("[L]\nOrderBy=@COURSE\nFixationClt=1\n", "L", *table);
    EXPECT_TRUE(list->WriteFixations());
    // B has 45.00 and A 46.00; C abandoned and comes after them.
    EXPECT_EQ(Db("Select Clt From Resultat Where Code_coureur = 'B'"), "1");
    EXPECT_EQ(Db("Select Clt From Resultat Where Code_coureur = 'A'"), "2");
    EXPECT_EQ(Db("Select Clt From Resultat Where Code_coureur = 'C'"), "3") << "the status too";
  }
  // A database that refuses one competitor's write keeps every rank as it was.
  Run({"Update Resultat Set Clt = null"});
  // The trigger refuses C alone, in each engine's own syntax. A and B could be written, so their
  // empty ranks at the end show that the whole batch was undone.
  if (IsSqlite())
    Run({"Create Trigger refuse Before Update On Resultat When New.Code_coureur = 'C' "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refuse Before Update On Resultat For Each Row Begin If New.Code_coureur = 'C' Then "
         "Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  auto table = Load();
  auto list = Prepared("[L]\nOrderBy=@COURSE\nFixationClt=1\nFixationOrdreNiveau=1\n", "L", *table);
  TestUser user;
  user.Expect(IDOK, "Les classements de la liste n'ont pas été enregistrés, rien n'a été écrit"_w);
  // The failure is both told to the user and returned to the caller.
  EXPECT_FALSE(list->WriteFixations());
  for (const char* code : {"A", "B", "C"})
    EXPECT_EQ(Db(std::string("Select Clt From Resultat Where Code_coureur = '") + code + "'"), "") << code;
}

TEST_P(EditionComputations, AConditionSharedByTheRowsIsOneStatementPerText) {
  Race("ALP", "SL", 1);
  // Odd bibs are F and even ones M, three of each, so a condition's text comes back on several
  // rows.
  for (int i = 1; i <= 6; ++i) Entry("C" + std::to_string(i), i, i % 2 ? "F" : "M");
  auto table = Load();
  auto list = Prepared("[L]\nCell1=Nom|Nom||||@IF '{Sexe}' = 'F'|\n", "L", *table);
  std::vector<bool> shown;
  // Marks the end of the statements sent so far, to leave those of the loading and preparation out
  // of the count.
  const size_t before = Sent().size();
  for (int r = 0; r < table->GetNbRows(); ++r) {
    list->m_currentRow = r;
    // Conditions are evaluated for the current row before the cell's visibility is asked, so the
    // two calls go in this order after m_currentRow is set.
    list->EvaluateConditions(list->m_main);
    shown.push_back(list->IsCellVisible(list->m_main, 0));
    EXPECT_EQ(shown.back(), table->GetString("Sexe", r) == "F") << r;
  }
  if (IsSqlite()) {
    int conditions = 0;
    // {Sexe} is replaced by the row's value before the condition is sent, so six rows give two
    // different texts. More than two statements would mean that an answer was not reused.
    for (size_t i = before; i < Sent().size(); ++i) conditions += Sent()[i].find("Case When") != std::string::npos;
    EXPECT_EQ(conditions, 2) << "one statement for 'F', one for 'M'";
  }
}

// Gives the suite its engines, without which none of its tests would run.
NIVALO_BOTH_ENGINES(EditionComputations);

}  // namespace
