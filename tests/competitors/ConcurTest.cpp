// The competitor entry dialog: the codes' rename over every result table and
// the provisional codes, the dialog's opening state (prefix, list, counters,
// filters), the form's exchange of the code and the birth year, and adding,
// modifying and deleting competitors with their checks.
#include <gtest/gtest.h>

#include "competitors/CompetitorCodes.h"
#include "platform/window/PaintDC.h"
#include "start/AffectationDossard.h"
#include "sources/ui/ListeInscription.h"
#include "tests/competitors/ConcurFixture.h"

namespace {

using Concur = ConcurTest;

// A refusal of the database on a statement of the table when the code is
// the one given.
void Refuse(ConcurTest& t, CSqlEngine& engine, bool sqlite, const char* when, const char* table, const char* code) {
  // An insert has no Old row and a delete has no New one. For an update the test is on Old, so a
  // rename of EXT7 to VSN9 is refused by naming EXT7, the code the row still has when the trigger
  // fires.
  const std::string row = std::string(when) == "Update" || std::string(when) == "Delete" ? "Old" : "New";
  std::string sql;
  // Each engine has its own trigger syntax: SQLite takes a When clause and Raise(Abort), the other
  // needs For Each Row with an If that signals an error state. Both triggers are called refus, so
  // "Drop Trigger refus" works on either engine, and one must be dropped before the next is
  // created in the same test.
  if (sqlite)
    sql = std::string("Create Trigger refus Before ") + when + " On " + table + " When " + row +
          ".Code_coureur = '" + code + "' Begin Select Raise(Abort, 'refus'); End";
  else
    sql = std::string("Create Trigger refus Before ") + when + " On " + table + " For Each Row Begin If " + row +
          ".Code_coureur = '" + code + "' Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End";
  // A fatal assertion leaves only this helper, which is why it returns void. The statement's text
  // goes into the failure message, since it differs by engine.
  ASSERT_TRUE(engine.Execute(sql.c_str())) << sql;
  // The errors to come are wanted ones, so showing them is switched off only once the trigger
  // itself has been created with errors still shown. Nothing here switches it on again.
  engine.SetShowErrors(false);
}

// The eight tables that hold the competitor in a Code_coureur column, so that one query shape
// serves them all. Resultat_Parallele is left out because it holds two codes per row, in
// Code_coureur1 and Code_coureur2, and is checked on its own.
const char* const kTables[] = {"Resultat", "Resultat_Manche", "Resultat_Inter", "Resultat_Saut",
                               "Resultat_Notation", "Resultat_Equipe", "Resultat_Adresse", "Resultat_Qualif"};

// One row of the code in each result table of the event.
void RowsEverywhere(ConcurTest& t, const std::function<void(const std::vector<std::string>&)>& run, int event,
                    const std::string& code, int manche = 1) {
  // The code is put between quotes as it is, so a quote inside it must come in already doubled:
  // "X''Y" stores the code X'Y. The run number given by manche reaches the Resultat_Manche row
  // alone; the other tables that have a run get 1.
  const std::string e = std::to_string(event), c = "'" + code + "'", m = std::to_string(manche);
  run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (" + e + ", " + c + ", 'X')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (" + e + ", " + c + ", " + m + ")",
       "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter) Values (" + e + ", " + c +
           ", 1, 1)",
       "Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche) Values (" + e + ", " + c + ", 1)",
       "Insert Into Resultat_Notation (Code_evenement, Code_coureur, Code_course, Code_manche, Code_juge) Values (" +
           e + ", " + c + ", 1, 1, 1)",
       "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero) Values (" + e + ", " + c + ", 'A')",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur) Values (" + e + ", " + c + ")",
       "Insert Into Resultat_Qualif (Code_evenement, Code_coureur) Values (" + e + ", " + c + ")"});
}

// The same code goes through three attempts: a taken target, a refusal by the database, then a
// success. The first two must leave the rows as they were, or the third would not start from one
// EXT7 row in each table.
TEST_P(Concur, ARenameCoversEveryResultTableOfTheEventAllOrNothing) {
  // RowsEverywhere is a free function, so it reaches the fixture's Run through this lambda.
  auto run = [&](const std::vector<std::string>& s) { Run(s); };
  RowsEverywhere(*this, run, 1, "EXT7");
  // The same code in event 2 is the control: an update that forgot the event in its condition
  // would rename this row too, and the last loop would find no EXT7 left there.
  RowsEverywhere(*this, run, 2, "EXT7");
  RowsEverywhere(*this, run, 1, "VSN5");
  // One row carries both codes, each in its own column. Renaming EXT7 must change the first column
  // and leave VSN5 in the second.
  Run({"Insert Into Resultat_Parallele (Code_evenement, Code_tour, Code_niveau, Code_sequence, Code_coureur1, "
       "Code_coureur2) Values (1, 1, 1, 1, 'EXT7', 'VSN5')"});
  // The count comes back as text, hence the comparisons with "0" and "1" below.
  auto count = [&](const char* table, int event, const char* code) {
    return Rows(std::string("Select Count(*) From ") + table + " Where Code_evenement = " + std::to_string(event) +
                " And Code_coureur = '" + code + "'");
  };
  // A code that the event has already.
  CodeRename r = RenameCompetitorCode(&engine(), 1, "EXT7", "VSN5");
  // VSN5 is a competitor of event 1 already; going on would merge two competitors' results under
  // one code.
  EXPECT_EQ(r.outcome, CodeRename::Taken);
  EXPECT_EQ(r.Message("VSN5"), W("Code Coureur VSN5 déjà présent ! \nModification Impossible ..."));
  for (const char* table : kTables) EXPECT_EQ(count(table, 1, "EXT7"), "1") << table;

  // A failure midway changes nothing.
  Refuse(*this, engine(), IsSqlite(), "Update", "Resultat_Qualif", "EXT7");
  // VSN9 is free, so the trigger is the only cause of failure. Updates of other tables that went
  // through before the one on Resultat_Qualif must be undone, which is why the loop counts all
  // eight tables and not just the refused one.
  r = RenameCompetitorCode(&engine(), 1, "EXT7", "VSN9");
  EXPECT_EQ(r.outcome, CodeRename::Failed);
  // After a failure, written must not name work that was rolled back.
  EXPECT_TRUE(r.written.empty());
  for (const char* table : kTables) EXPECT_EQ(count(table, 1, "EXT7"), "1") << table;
  // The trigger must go before the same rename is tried again, as it would refuse it once more.
  Run({"Drop Trigger refus"});

  r = RenameCompetitorCode(&engine(), 1, "EXT7", "VSN9");
  ASSERT_EQ(r.outcome, CodeRename::Renamed);
  for (const char* table : kTables) {
    EXPECT_EQ(count(table, 1, "EXT7"), "0") << table;
    EXPECT_EQ(count(table, 1, "VSN9"), "1") << table;
    // Together the three counts tell a rename from a copy (EXT7 still there), a loss (no VSN9) and
    // an update that went beyond event 1.
    EXPECT_EQ(count(table, 2, "EXT7"), "1") << table << ": another event keeps its code";
  }
  EXPECT_EQ(Rows("Select Code_coureur1, Code_coureur2 From Resultat_Parallele"), "VSN9,VSN5");
}

// The results come back in the order of the pairs, so each outcome is read by index. Every call
// starts from the codes the call before left behind, so the expected lists have to be followed
// from top to bottom.
TEST_P(Concur, ManyRenamesGoAsOneAndEachPairIsJudgedAfterTheEarlierOnes) {
  auto run = [&](const std::vector<std::string>& s) { Run(s); };
  // Seven codes, each with a row in every table. The last one is X'Y, its quote doubled because
  // RowsEverywhere writes it straight into the SQL.
  for (const char* code : {"EXT1", "EXT2", "EXT3", "VSN5", "A", "B", "X''Y"}) RowsEverywhere(*this, run, 1, code);
  RowsEverywhere(*this, run, 2, "EXT1");
  // All codes of a table come back as one sorted text joined by bars, so a single comparison
  // catches a missing, an extra and a wrongly renamed code.
  auto codes = [&](const char* table, int event) {
    return Rows(std::string("Select Code_coureur From ") + table + " Where Code_evenement = " + std::to_string(event) +
                " Order By Code_coureur");
  };
  using Pairs = std::vector<std::pair<CString, CString>>;
  // EXT2 to VSN5 meets a code of the event, EXT3 to VSN8 one an earlier
  // pair took; VSN5 to VSN6 frees VSN5 too late for EXT2; the quote is
  // written as a quote; an empty new code is no rename.
  const Pairs pairs = {{"EXT1", "VSN8"}, {"EXT2", "VSN5"}, {"EXT3", "VSN8"}, {"X'Y", "VSN'9"}, {"A", ""}, {"B", "B"}};
  // Here the quote in X'Y is single, unlike in the inserts above: the function gets the plain code
  // and has to escape it itself.
  std::vector<CodeRename> done = RenameCompetitorCodes(&engine(), 1, pairs);
  ASSERT_EQ(done.size(), pairs.size());
  // By index: EXT1 gets VSN8; EXT2 finds VSN5 in the event; EXT3 finds VSN8, just given to EXT1;
  // X'Y becomes VSN'9; the empty code fails; B to B counts as renamed. A pair turned down for its
  // own codes does not stop the others, unlike a refusal by the database further down.
  const CodeRename::Outcome expected[] = {CodeRename::Renamed, CodeRename::Taken,   CodeRename::Taken,
                                          CodeRename::Renamed, CodeRename::Failed,  CodeRename::Renamed};
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(done[i].outcome, expected[i]) << pairs[i].first;
  // Only two codes have changed, EXT1 into VSN8 and X'Y into VSN'9, so seven codes remain in event
  // 1. Event 2 keeps its EXT1.
  for (const char* table : kTables) {
    EXPECT_EQ(codes(table, 1), "A|B|EXT2|EXT3|VSN'9|VSN5|VSN8") << table;
    EXPECT_EQ(codes(table, 2), "EXT1") << table << ": another event keeps its code";
  }

  // A code given up by one pair and taken by another, either way round,
  // ends as one rename after the other would.
  done = RenameCompetitorCodes(&engine(), 1, {{"VSN8", "VSN1"}, {"A", "VSN8"}, {"VSN1", "C"}});
  // Step by step: VSN8 becomes VSN1 and frees VSN8, A takes VSN8, then VSN1 becomes C. The old
  // VSN8 row ends as C and the old A row as VSN8. Judged against the codes at the start, A to VSN8
  // would be taken and VSN1 would not exist.
  for (const CodeRename& r : done) EXPECT_EQ(r.outcome, CodeRename::Renamed);
  for (const char* table : kTables) EXPECT_EQ(codes(table, 1), "B|C|EXT2|EXT3|VSN'9|VSN5|VSN8") << table;

  // One refused row: none of the renames is written.
  Refuse(*this, engine(), IsSqlite(), "Update", "Resultat_Inter", "EXT3");
  // The trigger touches EXT3 alone. EXT2 to VSN2 would be fine by itself but shares the
  // transaction, so it must be undone and reported as Failed too.
  done = RenameCompetitorCodes(&engine(), 1, {{"EXT2", "VSN2"}, {"EXT3", "VSN3"}});
  for (const CodeRename& r : done) EXPECT_EQ(r.outcome, CodeRename::Failed);
  for (const char* table : kTables) EXPECT_EQ(codes(table, 1), "B|C|EXT2|EXT3|VSN'9|VSN5|VSN8") << table;
  Run({"Drop Trigger refus"});

  // Writes that go with the renames run in their transaction, under the new
  // codes; an unchanged code is among those handed to them, a taken one not.
  std::vector<size_t> handed;
  // The callback gets the indexes of the accepted pairs, not the codes, and returns the extra
  // writes. They are kept in handed so that the test can check them after the call.
  auto nameThem = [&](const std::vector<size_t>& accepted) {
    handed = accepted;
    // The values are SQL literals with their own quotes. VSN2 exists only once EXT2 has been
    // renamed, so its name is written only if these updates run after the renames.
    CompetitorUpdate names("Resultat", {"Nom"}, "Code_evenement = 1");
    names.Add("VSN2", {"'Deux'"});
    names.Add("B", {"'Bee'"});
    return names.Writes(&engine());
  };
  done = RenameCompetitorCodes(&engine(), 1, {{"EXT2", "VSN2"}, {"B", "B"}, {"EXT3", "VSN5"}}, nameThem);
  // Pair 2, EXT3 to VSN5, meets a taken code and is left out; pair 1, B to B, changes no code but
  // is still accepted, so its name gets written.
  EXPECT_EQ(handed, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(done[0].outcome, CodeRename::Renamed);
  EXPECT_EQ(done[1].outcome, CodeRename::Renamed);
  EXPECT_EQ(done[2].outcome, CodeRename::Taken);
  EXPECT_EQ(Rows("Select Code_coureur, Nom From Resultat Where Code_evenement = 1 And Nom In ('Deux', 'Bee') "
                 "Order By Code_coureur"),
            "B,Bee|VSN2,Deux");
  // Refused, they leave the renames unwritten too, and every pair failed.
  Refuse(*this, engine(), IsSqlite(), "Update", "Resultat", "C");
  // The trigger watches C, so the rename of EXT3 passes it and the extra update of C's name is
  // what it refuses. That late error has to take the rename back with it: EXT3 is still in the
  // list below and VSN3 is not.
  done = RenameCompetitorCodes(&engine(), 1, {{"EXT3", "VSN3"}, {"C", "C"}}, [&](const std::vector<size_t>&) {
    return SqlWrites({"Update Resultat Set Nom = 'Cee' Where Code_evenement = 1 And Code_coureur = 'C'"});
  });
  for (const CodeRename& r : done) EXPECT_EQ(r.outcome, CodeRename::Failed);
  for (const char* table : kTables) EXPECT_EQ(codes(table, 1), "B|C|EXT3|VSN'9|VSN2|VSN5|VSN8") << table;
  Run({"Drop Trigger refus"});
}

// A provisional code is the prefix followed by the counter's new value plus the machine's number.
TEST_P(Concur, ProvisionalCodesAddTheMachineNumberInSixtyFourBits) {
  // The machine's number is the identifier's first eight digits: 0x7fffffff.
  MachineId::Set("7fffffff000000000000000000000000");
  // Two rows use up the counter values 1 and 2, so the first code asked for gets 3.
  Run({"Insert Into Compteur (Info) Values (1)", "Insert Into Compteur (Info) Values (1)"});
  // The third counter value: 3 + 2147483647 does not fit 32 bits.
  EXPECT_EQ(NewProvisionalCode(base(), "EXT"), "EXT2147483650");
  // The counter is shared by the prefixes: TMP gets the fourth value, 4 + 2147483647 = 2147483651,
  // and does not start again at 1.
  EXPECT_EQ(NewProvisionalCode(base(), "TMP"), "TMP2147483651");
  MachineId::Set("0000002a000000000000000000000000");
  // 0x2a is 42 and this is the fifth value, so 42 + 5 = 47. The machine's number is read again for
  // each code, as the change made just above counts at once.
  EXPECT_EQ(NewProvisionalCode(base(), "EXT"), "EXT47");
}

TEST_P(Concur, TheDefaultPrefixFollowsTheEvent) {
  // Each case gives the event's settings and the prefix expected from them. With the same FIS
  // entity, the activity picks the prefix (FOND gives IFO, TM gives ITM), the grid FIS-MAST turns
  // an alpine event's FIS into IMA, and the grouping FFH wins over the activity. With VSN the
  // activity SB changes nothing.
  struct Case {
    const char* activite;
    const char* entite;
    const char* grille;
    const char* regroupement;
    const char* prefix;
  } cases[] = {
      {"ALP", "VSN", "G", "", "VSN"},        {"FOND", "FIS", "G", "", "IFO"},
      {"ALP", "FIS", "FIS-MAST", "", "IMA"}, {"ALP", "FIS", "G", "", "FIS"},
      {"TM", "FIS", "G", "", "ITM"},         {"FS", "FIS", "G", "", "IFS"},
      {"SB", "FIS", "G", "", "ISB"},         {"ALP", "FFME", "G", "", "LIC"},
      {"FOND", "FIS", "G", "FFH", "FFH"},    {"SB", "VSN", "G", "", "VSN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.entite + " " + c.grille + " " + c.regroupement);
    // Each pass starts without the event, races and categories of the pass before, so the prefix
    // can only come from the settings of this case.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie"});
    EventSpec e;
    e.activite = c.activite;
    e.entite = c.entite;
    e.grille = c.grille;
    e.regroupement = c.regroupement;
    // A fatal failure inside Event leaves only that helper; this wrapper stops the test as well,
    // before a dialog is built on a half-made event.
    ASSERT_NO_FATAL_FAILURE(Event(e));
    // No window is opened: the prefix must be known as soon as the object is constructed, and the
    // event must therefore be in place before it.
    CConcur dialog(nullptr, &base());
    EXPECT_EQ(dialog.m_prefix, c.prefix);
  }
  // The races' sex: mixed races give "T".
  for (const auto& [sexes, expected] : std::vector<std::pair<std::string, std::string>>{
           {"F", "F"}, {"FF", "F"}, {"MF", "T"}, {"FT", "T"}, {"T", "T"}}) {
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie"});
    EventSpec e;
    e.sexes = sexes;
    ASSERT_NO_FATAL_FAILURE(Event(e));
    CConcur dialog(nullptr, &base());
    // Races that agree keep their letter, so "FF" gives "F"; a difference, as in "MF", or a race
    // already marked T gives "T".
    EXPECT_EQ(dialog.m_sexeEpreuves, expected) << sexes;
  }
}

TEST_P(Concur, TheCodeInTwoPartsAndTheBirthYearOrDate) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN12345", "DUPONT", "Léa"_w);
  // This code is the bare prefix with nothing after it, the shortest case for the split into combo
  // and number field.
  Person("VSN", "NOCODE", "Ana");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "VSN12345");
        EXPECT_EQ(d.Text(IDC_CONCUR_NUMERO), "12345");
        EXPECT_EQ(c.m_comboPrefix.GetEditText(), "VSN");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "DUPONT");
        // Selecting it after VSN12345 also shows that the number field is emptied and does not
        // keep 12345 from the row before.
        SelectCode(c, "VSN");
        EXPECT_EQ(c.m_comboPrefix.GetEditText(), "VSN");
        EXPECT_EQ(d.Text(IDC_CONCUR_NUMERO), "");
        // The years as typed, at the end of 2026.
        CSqlRecord& record = c.Resultat()->GetRecord();
        // Two digits up to the current year fall in this century and later ones in the last: 26
        // gives 2026, 27 gives 1927. One digit follows the same rule, 7 giving 2007. Four digits
        // are kept as typed.
        struct Year {
          const char* typed;
          const char* an;
        } years[] = {{"1987", "1987"}, {"95", "1995"}, {"20", "2020"}, {"26", "2026"},
                     {"27", "1927"},   {"21", "2021"}, {"7", "2007"},  {"1900", "1900"}, {"", ""}};
        for (const Year& y : years) {
          d.TypeInto(IDC_CONCUR_AN, y.typed);
          // TRUE carries the form into the record. The check then reads the record, so it sees
          // what would be stored and not what the field shows.
          c.ExchangeData(TRUE);
          // A null year is read here as an empty text, which is what the empty entry at the end of
          // the list expects.
          EXPECT_EQ(record.IsNullAt(record.Find("An")) ? CString() : record.GetString("An"), y.an) << y.typed;
        }
      },
      user);
}

TEST_P(Concur, FullBirthDatesAreReadAsDaysMonthsAndYears) {
  // With this setting the birth field takes a whole date and fills both An and Date_naissance. It
  // is written before the dialog opens.
  WriteProfileInt("PC", "DATEAN", 1);
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        CSqlRecord& record = c.Resultat()->GetRecord();
        // The day comes first: 5/6/98 is 5 June 1998. A year alone stands for its first of
        // January, so 09 gives 01/01/2009, by the same century rule as the plain year field.
        // 29/02/2012 is a real day, 2012 being a leap year.
        struct Date {
          const char* typed;
          const char* an;
          const char* date;
        } dates[] = {{"12/03/2009", "2009", "12/03/2009"}, {"09", "2009", "01/01/2009"},
                     {"85", "1985", "01/01/1985"},         {"29/02/2012", "2012", "29/02/2012"},
                     {"5/6/98", "1998", "05/06/1998"}};
        for (const Date& t : dates) {
          d.TypeInto(IDC_CONCUR_AN, t.typed);
          // A wrong refusal ends the lambda here, because the record would still hold the date
          // before and the checks below would compare stale values.
          ASSERT_TRUE(c.ExchangeData(TRUE)) << t.typed;
          EXPECT_EQ(record.GetString("An"), t.an) << t.typed;
          CString date;
          record.GetValue("Date_naissance")->Format(date, "%2D/%2M/%4Y");
          EXPECT_EQ(date, t.date) << t.typed;
        }
        // A date that no calendar has: said, and the record keeps its year.
        d.TypeInto(IDC_CONCUR_AN, "31/02/2009");
        // The exchange reports the refusal through its return value and a message. 1998 is the
        // year left by the last good date of the loop, 5/6/98, so the record was not touched.
        EXPECT_FALSE(c.ExchangeData(TRUE));
        EXPECT_EQ(record.GetString("An"), "1998");
      },
      user, {{IDOK, "Année de Naissance non valide !"}});
}

// Three competitors, each set up to fall on a different side of the two filters: ALBERT fails the
// category, BERNARD passes it but fails the distance, CARON passes both.
TEST_P(Concur, TheListItsCountersAndItsFilters) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc", 2011, "01", "SC Autrans", "3");
  Person("VSN2", "ALBERT", "Zoé"_w, 2005, "02", "SC Megeve", "1");
  Person("VSN3", "CARON", "Eva", 2012, "03", "SC Arolla");
  // The two values share their start, so a filter that compared by prefix would keep both rows
  // where equality keeps one.
  Run({"Update Resultat Set Distance = '5' Where Code_coureur = 'VSN3'",
       "Update Resultat Set Distance = '5 km' Where Code_coureur = 'VSN1'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        CSqlTable* t = c.Resultat();
        ASSERT_EQ(t->GetNbRows(), 3);
        // ALBERT was inserted second; it comes first through the sort on the name and not through
        // the order of insertion.
        EXPECT_EQ(t->GetString("Nom", 0), "ALBERT") << "ordered by name";
        EXPECT_EQ(c.m_bannerCounter.m_caption, W("Total = 3 / Sélection = 0"));
        EXPECT_EQ(c.m_grid.GetColumnName(1), "Dossard");
        // A category of the races is a range of birth years, whatever Categ holds.
        ASSERT_TRUE(c.m_grid.SetFilter("Categ", "U16", ""));
        // U16 covers the birth years 2011 and 2012 here, which keeps BERNARD (2011) and CARON
        // (2012) and drops ALBERT (2005).
        EXPECT_EQ(c.m_grid.BuildFilter(), "An >= 2011 AND An <= 2012");
        ASSERT_TRUE(c.m_grid.SetFilter("Distance", "5", ""));
        // Filters on different columns are joined by AND, and this one compares by equality: '5
        // km' does not match '5', so only CARON is left.
        EXPECT_EQ(c.m_grid.BuildFilter(), "An >= 2011 AND An <= 2012 AND Distance='5'");
        // Setting a filter only prepares its text; the rows change with ApplyFilter and the banner
        // with UpdateCounters, in that order, since the banner counts the rows still shown.
        c.m_grid.ApplyFilter();
        c.UpdateCounters();
        EXPECT_EQ(c.m_grid.GetVisibleRowCount(), 1);
        // Find returning 0 means the caption starts with this text. What follows the bracket is
        // not checked.
        EXPECT_EQ(c.m_bannerCounter.m_caption.Find(W("Filtre = 1 / Total = 3 / Sélection = 0 (").c_str()), 0)
            << c.m_bannerCounter.m_caption.str();
        c.m_grid.RemoveFilter("Distance");
        c.m_grid.RemoveFilter("Categ");
        // A category that no race has compares the column as any text.
        ASSERT_TRUE(c.m_grid.SetFilter("Categ", "S", ""));
        EXPECT_EQ(c.m_grid.BuildFilter(), "Categ LIKE 'S'");
        SavePicture(c.m_hWnd, "concur.png");
      },
      user);
}

// The code prefixes of the federation's list, each read whole in the combo
// between its left margin and its drop button, in the dialog's font at 96 dpi.
TEST_P(Concur, TheCodePrefixComboShowsEachPrefixWhole) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Six prefixes, the number the combo must list further down.
  Run({"Insert Into Categorie_Coureur (Code, Libelle) Values ('VSN', 'Licencié'), ('FIS', 'Coureur FIS'), "
       "('EXT', 'Extérieur'), ('KLE', 'Ecole'), ('MON', 'Moniteur'), ('TIC', 'Ticket')"});
  // The reference tables are read again because the rows above were inserted by SQL; this has to
  // happen before the dialog fills its combo.
  ASSERT_TRUE(base().LoadReferenceTables());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        ASSERT_NE(c.m_comboPrefix.GetTable(), nullptr);
        ASSERT_EQ(c.m_comboPrefix.GetCount(), 6);
        CRect client;
        c.m_comboPrefix.GetClientRect(&client);
        // The drop button is as wide as a scroll bar unless the combo is too low for that. With a
        // client area of 60 by 20 and a scroll bar of 17, side is min(17, 18) = 17 and the text
        // has 60 - 17 - 5 = 38 pixels.
        const int side = std::min(GetSystemMetrics(SM_CXVSCROLL), client.Height() - 2);
        const int box = client.Width() - side - 5;
        const LOGFONT font = WindowFont(c.m_comboPrefix.m_hWnd);
        for (int i = 0; i < 6; ++i) {
          CString prefix;
          c.m_comboPrefix.GetLBText(i, prefix);
          EXPECT_LE(DefaultTextMeasurer().TextWidth(font, prefix), box) << prefix.str();
        }
        c.m_comboPrefix.SetEditText("MON");
        SavePicture(c.m_hWnd, "concur_prefixe.png");
      },
      user);
}

// F7 of an alpine event opens the bib assignment of this layer's start lists
// on the dialog's own competitors; its bibs are what the list shows after.
TEST_P(Concur, F7OpensTheBibAssignmentOnTheEventsCompetitors) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc", 2011, "01", "SC Autrans");
  Person("VSN2", "ALBERT", "Zoé"_w, 2005, "02", "SC Megeve");
  TestUser user;
  // Stays at -1 if the bib dialog never opens or has no table, so the final check for 2 proves
  // both that it opened and that it saw the two competitors.
  int shown = -1;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // The handler is registered before F7 is pressed, as the second dialog runs and closes
        // while that key press is being handled.
        user.ExpectDialog("Affectation des Dossards", [&](HWND w) {
          CAffectationDossard& bibs = DialogOf<CAffectationDossard>(w);
          shown = bibs.m_resultat ? bibs.m_resultat->GetNbRows() : -1;
          // The bib goes straight into the table the second dialog was given. If that were a copy,
          // closing with Escape would leave the list without the 7.
          bibs.m_resultat->SetString("Dossard", 0, "7");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Press(VK_F7);
        EXPECT_EQ(c.Resultat()->GetString("Dossard", 0), "7") << "the list shows the table the dialog changed";
      },
      user);
  EXPECT_EQ(shown, 2);
}

// One form goes through three refusals and then a success, in the order of the messages listed at
// the end. What each refusal leaves in the fields is the start of the next step.
TEST_P(Concur, AddingChecksFirstAndWritesTheCompetitorWithItsAddress) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc", 2011, "01", "SC Autrans", "3");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // No code at all.
        c.m_comboPrefix.SetEditText("");
        d.Press(VK_F5);
        // A code that is there already: the person fields are cleared.
        c.m_comboPrefix.SetEditText("VSN");
        // The code is put together from the two parts, VSN and 1, and so meets the VSN1 already in
        // the event.
        d.TypeInto(IDC_CONCUR_NUMERO, "1");
        d.TypeInto(IDC_CONCUR_NOM, "AUTRE");
        d.TypeInto(IDC_CONCUR_SEXE, "F");
        d.Press(VK_F5);
        // After a duplicate code the person's fields are emptied, so the steps below have to type
        // the name and sex again.
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "");
        // A bib that is taken.
        d.TypeInto(IDC_CONCUR_NUMERO, "2");
        d.TypeInto(IDC_CONCUR_NOM, "MARTIN");
        d.TypeInto(IDC_CONCUR_SEXE, "F");
        // Bib 3 belongs to BERNARD, while the code VSN2 is free: only the bib can cause this
        // refusal.
        d.TypeInto(IDC_CONCUR_DOSSARD, "3");
        d.Press(VK_F5);
        // Then a new one with its address.
        d.TypeInto(IDC_CONCUR_NUMERO, "2");
        d.TypeInto(IDC_CONCUR_NOM, "MARTIN");
        d.TypeInto(IDC_CONCUR_PRENOM, "Léa"_w);
        d.TypeInto(IDC_CONCUR_SEXE, "F");
        d.TypeInto(IDC_CONCUR_AN, "11");
        d.TypeInto(IDC_CONCUR_DOSSARD, "0");
        d.TypeInto(IDC_CONCUR_VILLE, "Autrans");
        d.TypeInto(IDC_CONCUR_PAYS, "FRA");
        d.Press(VK_F5);
        EXPECT_EQ(c.Resultat()->GetNbRows(), 2);
        // The added row stands first in the table, although MARTIN comes after BERNARD by name.
        EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN2");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "") << "ready for the next";
        EXPECT_EQ(c.m_comboPrefix.GetEditText(), "VSN") << "the prefix stays";
        EXPECT_EQ(c.m_bannerCounter.m_caption, W("Total = 2 / Sélection = 0"));
      },
      user,
      {{IDOK, "Code Coureur Vide !"},
       {IDOK, "Le Code coureur VSN1 a déjà été inscrit ! "},
       {IDOK, "Le Dossard 3 a déjà été inscrit !"}});
  EXPECT_EQ(user.Shown()[0].caption, "Ajout Impossible!");
  // The two digits 11 were stored as 2011 and the bib 0 as 0, not as null.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom, An, Dossard From Resultat Order By Code_coureur"),
            "VSN1,BERNARD,Luc,2011,3|VSN2,MARTIN," + W("Léa") + ",2011,0");
  // Only the competitor added through the form has an address row. Tel was left blank and comes
  // back empty.
  EXPECT_EQ(Rows("Select Code_coureur, Ville, Pays, Tel From Resultat_Adresse"), "VSN2,Autrans,FRA,");
}

TEST_P(Concur, ANewCompetitorCarriesOnlyWhatWasTypedAndNoOtherRowsResults) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc");
  // VSN1 is loaded with a time, a rank, points, a group, a team and states. Any of these turning
  // up in a new row would mean that the insert started from values left by another row.
  Run({"Update Resultat Set Tps = 61230, Clt = 3, Pts = 12.5, Groupe = 'G1', Equipe = 'E1', Code_qualif = 'Q', "
       "Etat_inscription = 4 Where Code_coureur = 'VSN1'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        auto add = [&](const char* number, const char* nom) {
          d.TypeInto(IDC_CONCUR_NUMERO, number);
          d.TypeInto(IDC_CONCUR_NOM, nom);
          d.TypeInto(IDC_CONCUR_SEXE, "F");
          d.Press(VK_F5);
        };
        // A row looked at, then no row: the form is a new entry's.
        SelectCode(c, "VSN1");
        // Both the focus and the selection have to be cleared before ShowSelectedRow, so that it
        // finds no row and sets the form up for a new entry.
        c.m_grid.SetFocusCell(-1, -1);
        c.m_grid.ResetSelectedRange();
        c.ShowSelectedRow();
        add("2", "APRES");
        // A box ticked on a row while the next entry is typed.
        d.TypeInto(IDC_CONCUR_NUMERO, "3");
        d.TypeInto(IDC_CONCUR_NOM, "COCHE");
        d.TypeInto(IDC_CONCUR_SEXE, "F");
        CSqlTable* t = c.Resultat();
        // This writes VSN1's row between the typing and F5. The insert that follows must still
        // take its values from the form and not from the row just written.
        EXPECT_TRUE(c.WriteRegistration(t->FindRow(t->FindColumn("Code_coureur"), "VSN1"), 0));
        d.Press(VK_F5);
        // A team typed for an entry stays for the next one, as the form shows it.
        d.TypeInto(IDC_CONCUR_EQUIPE, "E2");
        add("4", "EQUIPE");
        // The team stays in the form after the add, so VSN5 gets E2 without typing it, while VSN2
        // and VSN3, added earlier, have none.
        EXPECT_EQ(d.Text(IDC_CONCUR_EQUIPE), "E2");
        add("5", "SUIVANT");
      },
      user);
  // 1: null.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Groupe, Equipe, Tps Is Null, Clt Is Null, Pts Is Null, "
                 "Code_qualif Is Null, Etat_inscription Is Null From Resultat Where Code_coureur <> 'VSN1' "
                 "Order By Code_coureur"),
            "VSN2,APRES,,,1,1,1,1,1|VSN3,COCHE,,,1,1,1,1,1|VSN4,EQUIPE,,E2,1,1,1,1,1|VSN5,SUIVANT,,E2,1,1,1,1,1");
}

TEST_P(Concur, ATicketHolderOfABundleIsModifiedUnderTheCodeItHas) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The competitor and its address are inserted directly, along with a bundle for event 1, so the
  // row has the code of a ticket before the dialog opens.
  Run({"Insert Into Evenement_TicketCourse (Code_evenement, Liasse, Numero_Depart) Values (1, 5, 1)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Nation) "
       "Values (1, 'TIC620000000001', 'TICKET', 'Ana', 'F', 2011, 'FRA')",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Code_postal, Ville) "
       "Values (1, 'TIC620000000001', '38880', 'Autrans')"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "TIC620000000001");
        d.TypeInto(IDC_CONCUR_NOM, "TICKETTE");
        // Only the name was changed with the row selected, so F5 modifies it: one row remains,
        // with the same code, instead of a second one under a new code.
        d.Press(VK_F5);
        EXPECT_EQ(c.Resultat()->GetNbRows(), 1);
        EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "TIC620000000001");
        EXPECT_EQ(c.Resultat()->GetString("Nom", 0), "TICKETTE");
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nom From Resultat"), "TIC620000000001,TICKETTE");
  // The postal code and town were not retyped; the modification must write them back as they were
  // loaded.
  EXPECT_EQ(Rows("Select Code_coureur, Code_postal, Ville From Resultat_Adresse"), "TIC620000000001,38880,Autrans");
}

// A bib beyond 32 bits or a text longer than its column is refused as typed,
// where the column would keep another number or a cut text.
TEST_P(Concur, TheFormRefusesNumbersTextsAndCodesItCannotStoreAsTyped) {
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // Fills the fields and presses F5. All four are typed each time, so a case does not depend
        // on what a refusal left behind.
        auto typed = [&](const char* number, const std::string& nom, const char* dossard) {
          d.TypeInto(IDC_CONCUR_NUMERO, number);
          d.TypeInto(IDC_CONCUR_NOM, nom.c_str());
          d.TypeInto(IDC_CONCUR_SEXE, "F");
          d.TypeInto(IDC_CONCUR_DOSSARD, dossard);
          d.Press(VK_F5);
        };
        // 99999999999 is far above 2147483647, the largest signed 32-bit number.
        typed("1", "GRAND", "99999999999");
        // 51 characters, one more than the column takes; the last case below uses exactly 50 and
        // passes, which fixes the limit on both sides.
        typed("1", std::string(51, 'N'), "1");
        typed("12345678901234567890", "CODE", "1");  // 23 characters with its prefix
        EXPECT_EQ(c.Resultat()->GetNbRows(), 0);
        // The federation's prefix alone: the number is asked for, nothing is made up.
        typed("", "SANSNUMERO", "");
        EXPECT_EQ(c.Resultat()->GetNbRows(), 0);
        // The code VSN1 was tried twice above and refused for other fields. It is still free here,
        // so those refusals wrote nothing.
        typed("1", std::string(50, 'N'), "12");
        EXPECT_EQ(c.Resultat()->GetNbRows(), 1);
      },
      user,
      {{IDOK, "Zone Dossard non valide !"},
       {IDOK, "Zone Nom trop longue (50 caractères au plus) !"},
       {IDOK, "Zone Code Coureur trop longue (20 caractères au plus) !"},
       {IDOK, "Le Numéro du Code Coureur est vide ! "}});
  EXPECT_EQ(Rows("Select Code_coureur, Dossard, Nom From Resultat"), "VSN1,12," + std::string(50, 'N'));
}

// Another support list chosen: the licences are marked again for it, not
// the title alone.
TEST_P(Concur, AnotherSupportListMarksTheLicencesAgain) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The event starts on list 27, and list 28 is the one to change to. The licence in Coureur ran
  // out on 2020-06-30, so marking it again must give a visible result.
  Run({"Update Evenement Set Code_liste = 27 Where Code = 1",
       "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (27, 'FAU', 'Liste 27', '2026-10-01')",
       "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (28, 'FAU', 'Liste 28', '2026-11-01')",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite) Values ('VSN1', 'BERNARD', 'Luc', 'F', "
       "'2020-06-30')"});
  // Code_liste was changed by SQL after the event had been set up, so the event is loaded again
  // before the dialog reads it.
  ASSERT_TRUE(base().LoadEvenement(1));
  Person("VSN1", "BERNARD", "Luc");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        user.ExpectDialog("Choix Liste", [&](HWND w) {
          auto& choice = DialogOf<CListeInscription>(w);
          // The rows count from 0, so 1 is the second list, 28. F2 confirms the choice.
          choice.m_grid.m_selectedRow = 1;
          DialogDriver(w).Press(VK_F2);
        });
        d.Press(VK_F10);
        EXPECT_EQ(c.m_liste, "28");
      },
      user);
  // The licence expired before the season: "D".
  EXPECT_EQ(Rows("Select Code_coureur, Modif_manuel From Resultat"), "VSN1,D");
}

TEST_P(Concur, AFailedInsertShowsNoRowAndLeavesNothing) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // The address is refused for VSN8, a code no row has yet, hence a trigger on the new row. The
  // competitor's own row in Resultat is not refused and has to be undone with the address.
  Refuse(*this, engine(), IsSqlite(), "Insert", "Resultat_Adresse", "VSN8");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        d.TypeInto(IDC_CONCUR_NUMERO, "8");
        d.TypeInto(IDC_CONCUR_NOM, "REFUS");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        d.Press(VK_F5);
        // The row must not stay in the dialog's table either, or the list would show a competitor
        // that the database does not have.
        EXPECT_EQ(c.Resultat()->GetNbRows(), 0);
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "REFUS") << "what was typed stays";
      },
      user, {{IDOK, "Enregistrement impossible : rien n'a été écrit ! "}});
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
}

// One competitor is modified three times: under its own code, towards a taken code, then towards a
// free one. It is selected again before each step, which loads the form from the row and drops
// what the refused step had typed.
TEST_P(Concur, ModifyingKeepsTheCodeOrRenamesItEverywhere) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc");
  Person("VSN2", "ALBERT", "Zoé"_w);
  auto run = [&](const std::vector<std::string>& s) { Run(s); };
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (1, 'VSN1', 1)",
       "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter) Values (1, 'VSN1', 1, 1)"});
  (void)run;
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "VSN1");
        // The button tells what F5 will do: modify while a row is loaded in the form, add
        // otherwise. After a successful modification it is back to adding.
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        d.TypeInto(IDC_CONCUR_NOM, "BERNARDI");
        d.Press(VK_F5);
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
        // To a code that another competitor has: refused.
        SelectCode(c, "VSN1");
        // Only the number changes, so the new code is VSN2, which ALBERT has.
        d.TypeInto(IDC_CONCUR_NUMERO, "2");
        d.Press(VK_F5);
        // To a free one: renamed in every result table and marked.
        SelectCode(c, "VSN1");
        d.TypeInto(IDC_CONCUR_NUMERO, "77");
        d.Press(VK_F5);
        CSqlTable* t = c.Resultat();
        EXPECT_GE(t->FindRow(t->FindColumn("Code_coureur"), "VSN77"), 0);
      },
      user, {{IDOK, "Code Coureur VSN2 déjà présent ! \nModification Impossible ..."}});
  // VSN2 keeps its name and has no mark: the refused rename did not touch the competitor it ran
  // into. The name BERNARDI from the first step has followed the rename to VSN77.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Modif_manuel From Resultat Order By Code_coureur"),
            "VSN2,ALBERT,|VSN77,BERNARDI,X");
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Manche"), "VSN77");
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Inter"), "VSN77");
}

TEST_P(Concur, DeletingRemovesEveryResultRowButTheQualifyingRuns) {
  ASSERT_NO_FATAL_FAILURE(Event());
  auto run = [&](const std::vector<std::string>& s) { Run(s); };
  // Three competitors with a run 1 in the tables that have runs. VSN1 gets a run 100 as well, the
  // one that has to survive.
  RowsEverywhere(*this, run, 1, "VSN1");
  RowsEverywhere(*this, run, 1, "VSN2");
  RowsEverywhere(*this, run, 1, "VSN3");
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (1, 'VSN1', 100)",
       "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter) Values (1, 'VSN1', 100, 1)",
       "Update Resultat Set Nom = Code_coureur"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // Without a selection F8 only says so; no confirmation is asked for.
        d.Press(VK_F8);  // nothing selected
        // Two rows: one question, then both go.
        c.m_grid.SetSelectedRange(2, 1, 3, c.m_grid.GetColumnCount() - 1);
        // Grid rows 2 and 3 are table rows 0 and 1. The names were set equal to the codes, so the
        // sort by name puts VSN1 and VSN2 there and leaves VSN3 alone.
        d.Press(VK_F8);
        EXPECT_EQ(c.Resultat()->GetNbRows(), 1);
        EXPECT_EQ(c.m_bannerCounter.m_caption, W("Total = 1 / Sélection = 0"));
      },
      user,
      {{IDOK, "Aucune ligne d'inscription sélectionnée !"},
       {IDYES, "Confirmation de la suppression des 2 concurrents sélectionnés ? "}});
  // Resultat_Manche and Resultat_Inter are not in this list because VSN1 keeps a row in each; they
  // are checked below with the run number.
  for (const char* table : {"Resultat", "Resultat_Saut", "Resultat_Notation", "Resultat_Equipe",
                            "Resultat_Adresse", "Resultat_Qualif"})
    EXPECT_EQ(Rows(std::string("Select Code_coureur From ") + table), "VSN3") << table;
  // A qualifying run keeps its intermediate times.
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche From Resultat_Manche Order By 1, 2"), "VSN1,100|VSN3,1");
  // VSN1's run 1 is gone and its run 100 remains, so the deletion goes by run number in these
  // tables and not by code alone.
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche From Resultat_Inter Order By 1, 2"), "VSN1,100|VSN3,1");
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Saut"), "VSN3");
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Notation"), "VSN3");
}

TEST_P(Concur, AFailedDeletionKeepsEveryRowAndTheGrid) {
  ASSERT_NO_FATAL_FAILURE(Event());
  auto run = [&](const std::vector<std::string>& s) { Run(s); };
  RowsEverywhere(*this, run, 1, "VSN1");
  RowsEverywhere(*this, run, 1, "VSN2");
  // Only VSN1 is refused, and in one table only. The rows of VSN2 and those of the other tables
  // must still all be there afterwards, since the two deletions stand or fall together.
  Refuse(*this, engine(), IsSqlite(), "Delete", "Resultat_Qualif", "VSN1");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        c.m_grid.SetSelectedRange(2, 1, 3, c.m_grid.GetColumnCount() - 1);
        d.Press(VK_F8);
        EXPECT_EQ(c.Resultat()->GetNbRows(), 2);
      },
      user,
      {{IDYES, "Confirmation de la suppression des 2 concurrents sélectionnés ? "},
       {IDOK, "Suppression impossible : rien n'a été supprimé ! "}});
  // Two rows per table, one for each competitor, as inserted.
  for (const char* table : kTables) EXPECT_EQ(Rows(std::string("Select Count(*) From ") + table), "2") << table;
}

TEST_P(Concur, TheRegistrationBoxAndTheCellsAreWrittenAsModifications) {
  EventSpec e;
  // The event uses the registration box, which the last test shows by the contrast with an event
  // that does not.
  e.etat = "4";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("VSN1", "BERNARD", "Luc");
  Person("EXT2", "EXTERNE", "Ana");
  Run({"Update Resultat Set Etat_inscription = 6 Where Code_coureur = 'VSN1'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        CSqlTable* t = c.Resultat();
        const int row = t->FindRow(t->FindColumn("Code_coureur"), "VSN1");
        // The tick is one bit of the state and the others must be kept: 6 is 4 + 2, the exclusive
        // or takes the 4 away, and 2 is left.
        EXPECT_TRUE(c.WriteRegistration(row, 6 ^ RegistrationTicked));
        EXPECT_EQ(t->GetLong("Etat_inscription", row), 2);
        // The cells: an outside person's name, any competitor's team.
        const int nom = 3, code = 2;
        ASSERT_EQ(c.m_grid.GetColumnName(nom), "Nom");
        // Two grid rows come before the competitors, the heading and the filter row, so table row
        // 0 is grid row 2. The same offset is taken off again when the table is written below.
        const int ext = t->FindRow(t->FindColumn("Code_coureur"), "EXT2") + 2;
        const int vsn = row + 2;
        // 1 lets the cell be edited and -1 refuses it. The name is open for the EXT competitor and
        // closed for the VSN one, and the code is closed even for EXT.
        EXPECT_EQ(c.CanEditCell(ext, nom), 1);
        EXPECT_EQ(c.CanEditCell(ext, code), -1);
        EXPECT_EQ(c.CanEditCell(vsn, nom), -1);
        EXPECT_EQ(c.CanEditCell(1, nom), 1) << "the filter row";
        // The value is in the table before SaveCellEdit is called, which then writes it to the
        // database. The quote in O'NEIL would break a statement that did not escape it.
        t->SetString("Nom", ext - 2, "O'NEIL");
        EXPECT_EQ(c.SaveCellEdit(ext, nom), 1);
        // Saving applies the same rule as CanEditCell, so a name that may not be edited cannot be
        // written by calling the save directly.
        EXPECT_EQ(c.SaveCellEdit(vsn, nom), -1);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Etat_inscription, Nom From Resultat Order By 1"),
            "EXT2,,O'NEIL|VSN1,2,BERNARD");
}

// A click where the box is drawn ticks it; where no box is drawn (the event
// does not use it) it changes nothing.
TEST_P(Concur, TheRegistrationBoxTicksOnlyWhereItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        CDWordArray list;
        // The list of columns puts the box in column 1, so the cell at row 2, column 1 is the
        // first competitor's box.
        CGridCtrlTable::ColumnsNamed(c.Resultat(), "Etat_inscription, Code_coureur, Nom", list);
        c.m_grid.SetTable(c.Resultat(), &list, nullptr, &c);
        c.m_grid.SetColumnCellType("Etat_inscription", RUNTIME_CLASS(CGridCellConcurInscription));
        c.m_grid.Refresh();
        // Tries both ways to tick, the mouse and the keyboard, in one go. That only suits the case
        // where neither may change anything: with the box in use the second would undo the first.
        auto click = [&] {
          auto* cell = dynamic_cast<CGridCellConcurInscription*>(c.m_grid.GetCell(2, 1));
          ASSERT_TRUE(cell);
          CRect rect;
          ASSERT_TRUE(c.m_grid.GetCellRect(2, 1, &rect));
          // The point is measured from the cell's own margin, so it falls where the box is drawn,
          // halfway down the row.
          cell->OnClick(CPoint(2 * static_cast<int>(cell->GetMargin()) + 24, rect.Height() / 2), 2, 1);
          cell->OnToggleKey(2, 1);
        };
        click();
        EXPECT_EQ(Rows("Select Etat_inscription From Resultat"), "") << "no box: nothing ticked";
        // The event's record is changed in memory while the dialog is open, so the cell must look
        // at the setting at each click and not once at the start.
        c.GetBase()->GetTable("Evenement")->GetRecord().SetLong("Etat_inscription", RegistrationTicked);
        auto* cell = dynamic_cast<CGridCellConcurInscription*>(c.m_grid.GetCell(2, 1));
        ASSERT_TRUE(cell);
        CRect rect;
        ASSERT_TRUE(c.m_grid.GetCellRect(2, 1, &rect));
        // Only the mouse this time: one tick turns the empty state into 4, and a toggle after it
        // would clear it again.
        cell->OnClick(CPoint(2 * static_cast<int>(cell->GetMargin()) + 24, rect.Height() / 2), 2, 1);
        EXPECT_EQ(Rows("Select Etat_inscription From Resultat"), "4") << "the drawn box ticks";
      },
      user);
}

// The tests above are parameterised and run only through this line, once for each database engine;
// IsSqlite tells them which one they are on.
NIVALO_BOTH_ENGINES(Concur);

}  // namespace
