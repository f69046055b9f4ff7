// The alpine combined: the numbers typed read as events, one column per race
// merged by competitor, a competitor who misses a race left out, points
// rounded one by one before they are added, ranks by the printed total, the
// race of the results current again afterwards, and the combined read back
// from its PDF as a reader would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "editions/menu/EditionMakers.h"
#include "platform/Paths.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlChrono.h"
#include "start/CombineAlpin.h"
#include "start/ValueDialogs.h"
#include "tests/print/PrintSupport.h"
#include "tests/sources/SourcesFixture.h"

namespace {

// Combines the race of event 1 with those whose numbers are typed in the dialog, and checks the
// merged results table, the base's current event and the printed document. SetUp writes three
// events with one run each; Combine loads the results of event 1, answers the dialog and collects
// the previews left open, which stay open until TearDown. The combined works on the results table
// in place, adding one column per race and dropping competitors without a value in one of them.
// TotalAndRank is also tested alone on tables in memory, without a database.
class AlpineCombined : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    // The base's SetUp may have skipped or failed the test; a return in there doesn't stop this
    // method, so it has to stop itself.
    if (IsSkipped() || HasFatalFailure()) return;
    Paths::SetProgramFolder(NIVALO_PROGRAM);
    Paths::SetDataFolder(m_dir.path().c_str());
    m_parent = std::make_unique<CWnd>();
    m_parent->CreateEx(0, "#32770", "Editions", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr);
    base().SetCodeSaisonBase("2027");
    Run({"Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Facteur_f) Values ('ALP', "
         "'VSN', '2027', 'SL', 'Slalom', 1000)",
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Facteur_f) Values ('ALP', "
         "'VSN', '2027', 'GS', 'Géant', 1000)"});
    // Event 1 the race of the results, 1234 and 1250 the others.
    Event(1, "SL", "2027/01/12", {{"A", 60000}, {"B", 59500}, {"C", 58000}, {"D", 59000}});
    // C is disqualified here and has no entry at all in event 1250, which gives the two ways of
    // missing a race.
    Event(1234, "GS", "2027/01/13", {{"A", 58000}, {"B", 59000}, {"C", ChronoDsq}, {"D", 59000}});
    Event(1250, "SL", "2027/01/14", {{"A", 61000}, {"B", 62000}, {"D", 63000}});
  }
  void TearDown() override {
    // The previews the combined left open.
    OpenPreviews().RemoveAll();
    // The parent window goes after the previews have been removed, and the folders are reset last.
    // They are set through static calls and would otherwise carry over into the tests that follow.
    if (m_parent && m_parent->m_hWnd) m_parent->DestroyWindow();
    m_parent.reset();
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
    SourcesTest::TearDown();
  }
  // Writes one event with a single race of one run. The times are milliseconds, or a status such
  // as ChronoDsq in their place.
  void Event(int code, const char* discipline, const char* date, const std::vector<std::pair<const char*, int>>& times) {
    const std::string ev = std::to_string(code);
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (" + ev +
             ", 'Course " + ev + "', 'ALP', 'VSN', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve) Values (" +
             ev + ", 1, 'ALP', 'VSN', '2027', '" + discipline + "', 'G', '*', 'M', 1, '" + date + "')"});
    for (const auto& [who, ms] : times)
      Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ) Values (" + ev + ", '" +
               who + "', '" + who + "', 'P', 'M', 2000, 'SEN')",
           "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (" + ev +
               ", '" + who + "', 1, " + std::to_string(ms) + ")"});
  }

  // The combined of event 1 with the numbers typed and the kind chosen, as
  // the editions open it; the results table afterwards.
  std::unique_ptr<CSqlTableChrono> Combine(const char* numeros, bool points = false) {
    auto results = Load();
    // Event 1 is ranked on its own before the combined is opened; the combined's total and rank
    // then take the place of this ranking in the same table.
    results->ComputeClassement();
    InstallStartDialogs();
    TestUser user;
    user.ExpectDialog(W("Préparation Combiné "), [&](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_COMBINE_NUMEROS, numeros);
      if (points) d.Click(IDC_COMBINE_POINTS);
      // One picture per test is enough: the test of the typed numbers opens this dialog six times.
      if (!m_pictured) SavePicture(w, "combine_alpin.png");
      m_pictured = true;
      d.Press(VK_F2);
      EXPECT_FALSE(d.IsOpen());
    });
    GetEditionMakers().combineAlpin(m_parent.get(), results.get(), &base(), nullptr);
    EXPECT_EQ(user.Pending(), 0);
    m_documents.clear();
    // The pointers are borrowed from the list of open previews and hold until TearDown empties it.
    // The list isn't emptied between two calls, so counting documents makes sense after a single
    // Combine.
    for (int i = 0; i < OpenPreviews().GetSize(); ++i)
      if (auto* doc = dynamic_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(i))) m_documents.push_back(doc);
    return results;
  }
  // "code=value" of a column, by code (the order of a tie is no rule).
  static std::string ColumnText(const CSqlTable& t, const char* column) {
    std::map<std::string, std::string> values;
    // A column that doesn't exist reads "?" and a null value "-", so the two can't be confused in
    // a failure.
    const int c = t.FindColumn(column);
    for (int r = 0; r < t.GetNbRows(); ++r)
      values[t.GetString("Code_coureur", r).str()] =
          c < 0 ? std::string("?") : t.IsNullAt(c, r) ? std::string("-") : t.GetStringAt(c, r).str();
    std::string out;
    for (const auto& [code, value] : values) out += (out.empty() ? "" : " ") + code + "=" + value;
    return out;
  }
  // The other races are read through the same base, which must have event 1 and its race cached
  // again afterwards; code that goes on with the results relies on that.
  void ExpectRaceOfResultsCurrent() {
    EXPECT_EQ(base().GetCodeEvenement(), 1);
    EXPECT_GT(base().GetTable("Epreuve")->GetNbRows(), 0) << "the cached races are there again";
    EXPECT_EQ(base().GetTable("Epreuve")->GetRecord().GetString("Code_evenement").str(), "1");
    EXPECT_EQ(base().GetTable("Evenement")->GetNbRows(), 1);
  }

  std::unique_ptr<CWnd> m_parent;
  bool m_pictured = false;
  std::vector<CReportPreviewDialog*> m_documents;
};

TEST_P(AlpineCombined, TheNumbersTypedAreTheEventsOfTheLaterRaces) {
  // Races come in the order typed, with spaces around a number ignored. Of "1234,abc,99999, 12 34"
  // one number adds a race: abc is no number, 99999 no event here, and " 12 34" isn't joined into
  // a second 1234. Typing 1 repeats the race of the results, so A's 1:00.00 appears twice. Without
  // a number the combined consists of the first race alone.
  const struct {
    const char* numeros;
    int races;
    const char* a;  // A's time in each race
  } cases[] = {
      {"1234, 1250", 3, "1:00.00|58.00|1:01.00"},
      {" 1250 ,1234", 3, "1:00.00|1:01.00|58.00"},
      {",,", 1, "1:00.00"},
      {"", 1, "1:00.00"},
      {"1234,abc,99999, 12 34", 2, "1:00.00|58.00"},
      {"1", 2, "1:00.00|1:00.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.numeros + "]");
    auto results = Combine(c.numeros);
    std::string a;
    // A is looked up by code, since the sort by total can move its row.
    const int row = RowOf(*results, "A");
    ASSERT_GE(row, 0);
    for (int n = 1; n <= c.races; ++n)
      a += (n > 1 ? "|" : "") + results->GetString(("TpsEpreuve" + std::to_string(n)).c_str(), row).str();
    EXPECT_EQ(a, c.a);
    // The column after the last expected one must be missing, which shows that no further race
    // slipped in.
    EXPECT_LT(results->FindColumn(("TpsEpreuve" + std::to_string(c.races + 1)).c_str()), 0);
    ExpectRaceOfResultsCurrent();
  }
}

TEST_P(AlpineCombined, TimesAddUpAndTheCombinedIsPrintedRaceByRace) {
  auto results = Combine("1234");
  // A 1:00.00 + 58.00 and D 59.00 + 59.00 print alike; C disqualified in
  // the second race is left out.
  EXPECT_EQ(ColumnText(*results, "Tps"), "A=1:58.00 B=1:58.50 D=1:58.00");
  // A and D share 118.00 s and rank 1; the next rank is 3, not 2.
  EXPECT_EQ(ColumnText(*results, "Clt"), "A=1 B=3 D=1");
  // B is last whichever way the tie between A and D is ordered, so its row can be given by number.
  EXPECT_EQ(results->GetString("Code_coureur", 2).str(), "B") << "sorted by total";
  ExpectRaceOfResultsCurrent();
  ASSERT_EQ(m_documents.size(), 1u) << "one preview";
  const std::string pdf = KeptOutput("combine_alpin.pdf", "start");
  // A PDF left by an earlier run must not be read in place of one that wasn't written.
  std::remove(pdf.c_str());
  ASSERT_TRUE(m_documents[0]->ExportPdf(pdf.c_str()));
  const std::string text = PdfText(pdf);
  for (const char* line : {"Classement du Combiné", "Epreuve 1 : le 12/01/2027 (SL-M)",
                           "Epreuve 2 : le 13/01/2027 (GS-M)", "Epreuve 1", "Epreuve 2", "Total"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Each competitor's line: rank, the two races and the total; C left out.
  std::vector<std::string> rows;
  // Splits the text into lines and keeps those with the category SEN, which every entry has.
  // Without a final line break `end` becomes the size of the text, and `at` then passes it and
  // ends the loop.
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find("SEN") != std::string::npos) rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 3u) << text;
  // Looks for the parts in order, each one after the end of the part before, so that a total can't
  // stand in for a race's time.
  auto has = [](const std::string& line, std::initializer_list<const char*> parts) {
    size_t from = 0;
    for (const char* p : parts) {
      from = line.find(p, from);
      if (from == std::string::npos) return false;
      from += std::strlen(p);
    }
    return true;
  };
  // The tie leaves A on the first or second line; 1:00.00 occurs on A's line alone, since D has
  // 59.00 twice.
  const std::string a = rows[0].find("1:00.00") != std::string::npos ? rows[0] : rows[1];
  EXPECT_TRUE(has(a, {"1 ", "1:00.00", "58.00", "1:58.00"})) << a;
  EXPECT_TRUE(has(rows[2], {"3 ", "59.50", "59.00", "1:58.50"})) << rows[2];
}

TEST_P(AlpineCombined, PointsAreTheRacePointsAdded) {
  // Points of 1000 × (t − best) / best: race 1 best C 58.00, race 2 best A
  // 58.00 (C disqualified has none).
  auto results = Combine("1234", true);
  // A's first race gives 1000 × (60000 − 58000) / 58000 = 34.48. C has the best time there and
  // sets the scale, but is missing from the text because its row was dropped.
  EXPECT_EQ(ColumnText(*results, "PtsEpreuve1"), "A=  34.48 B=  25.86 D=  17.24");
  EXPECT_EQ(ColumnText(*results, "PtsEpreuve2"), "A=   0.00 B=  17.24 D=  17.24");
  EXPECT_EQ(ColumnText(*results, "Clt"), "A=1 B=3 D=1");
  EXPECT_EQ(results->GetString("Code_coureur", 2).str(), "B") << "sorted by total";
  // B has 25.86 + 17.24 = 43.10, behind the 34.48 shared by A and D.
  EXPECT_DOUBLE_EQ(results->GetDouble("Pts", 2), 43.10);
  ExpectRaceOfResultsCurrent();
}

// The totals on their own: each value rounded half up to 2 decimals first,
// a missing value or a status leaving the competitor out.
TEST(CombinedTotals, EachValueIsRoundedBeforeTheSumAndTheRanksFollowThePrintedTotal) {
  CSqlTableChrono points = MemoryTable({"Code_coureur:c", "PtsEpreuve1:d", "PtsEpreuve2:d", "Pts:d", "Clt:r"});
  points.SetFormat("Pts", "%7.2lf");
  const struct {
    // The values lie where rounding late would show. a has 12.35 + 7.65 = 20.00 and ties with d,
    // though the raw sum is 19.999. 1.005 is stored as a double slightly below itself, so b's 1.01
    // needs a rounding that allows for that.
    const char* code;
    double first, second;  // a negative second: none
  } rows[] = {{"a", 12.345, 7.654}, {"b", 1.005, 1.005}, {"c", 3.0, -1}, {"d", 20.0, 0.0}};
  for (const auto& r : rows) {
    const int at = points.GetNbRows();
    points.AddRow();
    points.SetString("Code_coureur", at, r.code);
    points.SetDouble("PtsEpreuve1", at, r.first);
    if (r.second >= 0) points.SetDouble("PtsEpreuve2", at, r.second);
    else points.SetNull("PtsEpreuve2", at);
  }
  // The table is changed in place: c loses its row, and the rows are then read in order of total.
  CCombineAlpin::TotalAndRank(points, 2, true);
  std::string out;
  for (int r = 0; r < points.GetNbRows(); ++r)
    out += (r ? " " : "") + points.GetString("Code_coureur", r).str() + "=" + points.GetString("Clt", r).str();
  EXPECT_TRUE(out == "b=1 a=2 d=2" || out == "b=1 d=2 a=2") << out;
  EXPECT_DOUBLE_EQ(points.GetDouble("Pts", 0), 2.02) << "1.01 + 1.01, not 2.01";
  EXPECT_DOUBLE_EQ(points.GetDouble("Pts", 1), 20.0) << "12.35 + 7.65";
  EXPECT_DOUBLE_EQ(points.GetDouble("Pts", 2), 20.0);

  CSqlTableChrono times = MemoryTable({"Code_coureur:c", "TpsEpreuve1:t", "TpsEpreuve2:t", "Tps:t", "Clt:r"});
  // d has the fastest first run but a second of 0, which is entered below as null, so it is left
  // out like the disqualified c.
  const struct {
    const char* code;
    int first, second;
  } runs[] = {{"a", Ms("1:00.00"), Ms("58.00")}, {"b", Ms("59.50"), Ms("59.00")}, {"c", Ms("58.00"), ChronoDsq},
              {"d", Ms("57.00"), 0}};
  for (const auto& r : runs) {
    const int at = times.GetNbRows();
    times.AddRow();
    times.SetString("Code_coureur", at, r.code);
    times.SetLong("TpsEpreuve1", at, r.first);
    if (r.second != 0) times.SetLong("TpsEpreuve2", at, r.second);
    else times.SetNull("TpsEpreuve2", at);
  }
  CCombineAlpin::TotalAndRank(times, 2, false);
  out.clear();
  for (int r = 0; r < times.GetNbRows(); ++r)
    out += (r ? " " : "") + times.GetString("Code_coureur", r).str() + "=" +
           std::to_string(times.GetLong("Tps", r)) + "/" + times.GetString("Clt", r).str();
  // 60000 + 58000 = 118000 and 59500 + 59000 = 118500; the total is kept in milliseconds.
  EXPECT_EQ(out, "a=118000/1 b=118500/2");
}

}  // namespace

// This covers the tests of the class; the plain TEST of the totals needs no engine and runs once
// by itself.
NIVALO_BOTH_ENGINES(AlpineCombined);
