// A race day through the library's exports as a host calls them, on a new
// SQLite file and a new MariaDB database: what the day left in the base and
// in its documents checked against the rules, worked out here from what the
// day entered, not by the code under test.
#include <gtest/gtest.h>
#include <mysql.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "frame/Base.h"
#include "results/SqlTableChrono.h"
#include "app/Exports.h"
#include "app/Nivalo_dllApp.h"
#include "host/RaceDay.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"

namespace {

class RaceDayTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    theApp.SetBase(nullptr);
    theSqlDriver.ReleaseEngines();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    raceday::Day::SetUpProfile(m_dir.path());
    m_window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    if (GetParam() == Engine::Sqlite) {
      ASSERT_EQ(sqlite3_open(m_dir.file("jour.db").c_str(), &m_sqlite), SQLITE_OK);
      CSqlSqlite writer("SQLite");
      writer.AttachHandle(m_sqlite);
      CString why;
      ASSERT_TRUE(raceday::Day::WriteReference(writer, &why)) << why.str();
      ASSERT_EQ(connectSQLite(m_sqlite), 1);
    } else {
      NIVALO_REQUIRE_MARIADB(m_settings);
      m_mariadb = std::make_unique<MariaDbDatabase>(m_settings);
      ASSERT_TRUE(m_mariadb->ok()) << m_mariadb->error();
      MYSQL* handle = m_mariadb->OpenConnection();
      ASSERT_NE(handle, nullptr);
      {
        CSqlMySqlChrono writer("MySQL");
        writer.Attach(m_mariadb->OpenConnection());
        CString why;
        ASSERT_TRUE(raceday::Day::WriteReference(writer, &why)) << why.str();
      }
      ASSERT_EQ(connectMySQL(handle), 1);
    }
  }
  void TearDown() override {
    theApp.SetBase(nullptr);
    theSqlDriver.ReleaseEngines();
    if (m_window) DestroyWindow(m_window);
    if (m_sqlite) sqlite3_close_v2(m_sqlite);
    m_mariadb.reset();
    Paths::SetProgramFolder("");
    SetProfileName("");
  }
  // The rows of a query on the library's engine, columns joined by ",".
  std::vector<std::string> Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(theSqlDriver.GetCurrentEngine()->SelectTable(sql.c_str()));
    std::vector<std::string> out;
    if (!t) return {"query failed: " + sql};
    for (int r = 0; r < t->GetNbRows(); ++r) {
      std::string line;
      for (int c = 0; c < t->GetNbColumns(); ++c) line += (c ? "," : "") + cp1252::ToUtf8(t->GetStringAt(c, r).str());
      out.push_back(line);
    }
    return out;
  }
  // Per competitor, the results as the results table shows them: bib,
  // names, rank, total and run times, points.
  std::map<std::string, std::string> Results(int code) {
    CBase& base = *theApp.GetBase();
    base.LoadEvenement(code);
    base.LoadEpreuves(code);
    base.SetManche(1);
    CSqlTableChrono table(&base, true);
    std::map<std::string, std::string> out;
    for (int r = 0; r < table.GetNbRows(); ++r) {
      std::string line;
      for (const char* c : {"Dossard", "Nom", "Prenom", "An", "Club", "Clt", "Tps", "Tps1", "Tps2", "Pts"})
        line += cp1252::ToUtf8(table.GetString(c, r).str()) + "|";
      out[table.GetString("Code_coureur", r).str()] = line;
    }
    return out;
  }
  std::string Folder() const {
    return KeptOutput("", std::string("race-day/") + (GetParam() == Engine::Sqlite ? "sqlite" : "mariadb"));
  }

  TempDir m_dir;
  HWND m_window = nullptr;
  sqlite3* m_sqlite = nullptr;
  MariaDbSettings m_settings;
  std::unique_ptr<MariaDbDatabase> m_mariadb;
};

// A time of the documents, "1:09.56", in thousandths.
long long Thousandths(const std::string& text) {
  int m = 0, sec = 0, cs = 0;
  if (std::sscanf(text.c_str(), "%d:%d.%d", &m, &sec, &cs) != 3) return -1;
  return (m * 60LL + sec) * 1000 + cs * 10;
}

std::string Hundredths(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::round(v * 100) / 100);
  return text;
}

// The first number of each line of the PDF that starts with one, in order.
std::vector<int> LeadingNumbers(const std::string& text) {
  std::vector<int> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    int n = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), " %d %c", &n, &rest) == 2) out.push_back(n);
  }
  return out;
}

// Every font of the PDF embedded, as pdffonts lists them (its "emb" column
// is the fifth word from the end of a line).
bool FontsEmbedded(const std::string& pdf, std::string& fonts) {
  fonts = Capture("pdffonts " + Quoted(pdf) + " 2>&1");
  std::istringstream lines(fonts);
  std::string line;
  int count = 0;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 6 || w[w.size() - 5] != "yes") return false;
    ++count;
  }
  return count > 0;
}

TEST_P(RaceDayTest, TheDayFromTheEventToTheFisXml) {
  raceday::Day day(m_window, Folder(), NIVALO_PICTURES);
  ASSERT_TRUE(day.ImportRankingList()) << day.Failure();
  ASSERT_TRUE(day.CreateEvent()) << day.Failure();
  const std::string event = std::to_string(day.EventCode());
  EXPECT_EQ(Rows("Select Code_discipline, Code_niveau, Sexe, Nombre_de_manche, Code_liste From Epreuve, Evenement "
                 "Where Code = Code_evenement And Code = " + event),
            std::vector<std::string>{"GS,FIS,M,2,31"});
  ASSERT_TRUE(day.EnterCompetitors()) << day.Failure();
  EXPECT_EQ(Rows("Select Nom From Resultat Where Code_coureur = 'VSN390001'"), std::vector<std::string>{"ARNAUD"});
  EXPECT_TRUE(Rows("Select Nom From Resultat Where Code_coureur = 'VSN390020'").empty());

  // Forty from the list with its points, nineteen typed without.
  std::map<std::string, double> listed;
  for (const auto& [code, points] : raceday::Day::ListedPoints()) listed[code] = points;
  std::map<std::string, double> pointed;
  int typed = 0;
  for (const std::string& row : Rows("Select Code_coureur, Point From Resultat Where Code_evenement = " + event)) {
    const std::string code = row.substr(0, row.find(',')), point = row.substr(row.find(',') + 1);
    if (listed.count(code)) {
      EXPECT_EQ(point, Hundredths(listed[code])) << code;
      pointed[code] = listed[code];
    } else {
      EXPECT_EQ(point, "") << code;
      ++typed;
    }
  }
  EXPECT_EQ(pointed.size(), 40u);
  EXPECT_EQ(typed, 19);

  // The draw: the fifteen best points take bibs 1 to 15 in any order, the
  // other pointed ones follow in the order of their points, then those without.
  ASSERT_TRUE(day.DrawBibs()) << day.Failure();
  std::map<std::string, int> bibOf;
  std::map<int, std::string> codeOf;
  for (const std::string& row : Rows("Select Code_coureur, Dossard From Resultat Where Code_evenement = " + event)) {
    const std::string code = row.substr(0, row.find(','));
    const int bib = std::atoi(row.c_str() + row.find(',') + 1);
    bibOf[code] = bib;
    codeOf[bib] = code;
  }
  ASSERT_EQ(codeOf.size(), 59u) << "one bib each, none twice";
  EXPECT_EQ(codeOf.begin()->first, 1);
  EXPECT_EQ(codeOf.rbegin()->first, 59);
  std::vector<std::pair<double, std::string>> byPoints;
  for (const auto& [code, points] : pointed) byPoints.push_back({points, code});
  std::sort(byPoints.begin(), byPoints.end());
  for (size_t i = 0; i < byPoints.size(); ++i) {
    const int bib = bibOf[byPoints[i].second];
    if (i < 15)
      EXPECT_LE(bib, 15) << byPoints[i].second;
    else
      EXPECT_EQ(bib, static_cast<int>(i) + 1) << byPoints[i].second;
  }
  for (const auto& [code, bib] : bibOf)
    if (!pointed.count(code)) { EXPECT_GT(bib, 40) << code; }
  std::vector<int> bibs(59);
  std::iota(bibs.begin(), bibs.end(), 1);
  EXPECT_EQ(LeadingNumbers(PdfText(day.GetDocuments().startList1)), bibs) << "run 1 starts in bib order";

  // Run 2: run 1's fifteen best reversed, then the others in the order of
  // their times; who did not finish or was disqualified does not start.
  const std::vector<raceday::RunTime> run1 = day.TimesOfRun(1), run2 = day.TimesOfRun(2);
  ASSERT_TRUE(day.EnterTimes(1, run1)) << day.Failure();
  ASSERT_TRUE(day.StartList(2)) << day.Failure();
  std::vector<std::pair<long long, int>> finished;
  for (const raceday::RunTime& t : run1)
    if (t.time > 0) finished.push_back({t.time, -t.bib});
  std::sort(finished.begin(), finished.end());
  std::vector<int> order;
  for (int i = 14; i >= 0; --i) order.push_back(-finished[i].second);
  for (size_t i = 15; i < finished.size(); ++i) order.push_back(-finished[i].second);
  std::vector<int> ranked;
  for (const std::string& row : Rows("Select Dossard From Resultat_Manche m, Resultat r Where m.Code_evenement = " +
                                     event + " And r.Code_evenement = m.Code_evenement And r.Code_coureur = "
                                     "m.Code_coureur And Code_manche = 2 And m.Rang Is Not Null Order By m.Rang"))
    ranked.push_back(std::atoi(row.c_str()));
  EXPECT_EQ(ranked, order);
  EXPECT_EQ(LeadingNumbers(PdfText(day.GetDocuments().startList2)), order);
  ASSERT_TRUE(day.EnterTimes(2, run2)) << day.Failure();

  // The results: worked out here from the times entered.
  ASSERT_TRUE(day.FixAndPrintResults()) << day.Failure();
  std::map<int, long long> t1, t2;
  for (const raceday::RunTime& t : run1) t1[t.bib] = t.time;
  for (const raceday::RunTime& t : run2) t2[t.bib] = t.time;
  struct Line {
    long long total;
    int bib;
  };
  std::vector<Line> classified;
  for (const auto& [bib, time] : t2)
    if (time > 0 && t1[bib] > 0) classified.push_back({t1[bib] + time, bib});
  std::sort(classified.begin(), classified.end(),
            [](const Line& a, const Line& b) { return a.total != b.total ? a.total < b.total : a.bib < b.bib; });
  ASSERT_EQ(classified.size(), 55u);
  const double best = static_cast<double>(classified[0].total);
  std::map<int, double> racePoints;
  std::map<int, int> rankOf;
  for (size_t i = 0; i < classified.size(); ++i) {
    const Line& l = classified[i];
    racePoints[l.bib] = std::round((l.total - best) * raceday::Day::kFactor / best * 100) / 100;
    rankOf[l.bib] = i > 0 && l.total == classified[i - 1].total ? rankOf[classified[i - 1].bib] : static_cast<int>(i) + 1;
  }
  // The penalty, by its five-best rule: the five best list points among the
  // first ten (A) with their race points (C), the five best list points of
  // the starters (B); (A + B - C) / 10, the level's adder, within its bounds.
  std::vector<std::pair<double, int>> topTen;
  for (size_t i = 0; i < 10; ++i) {
    const std::string& code = codeOf[classified[i].bib];
    topTen.push_back({pointed.count(code) ? std::min(pointed[code], raceday::Day::kPenaltyFlat)
                                          : raceday::Day::kPenaltyFlat,
                      classified[i].bib});
  }
  std::sort(topTen.begin(), topTen.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : rankOf[a.second] > rankOf[b.second];
  });
  // In hundredths, as the rule adds the rounded cells: no double sum's
  // rounding decides the last digit.
  auto h = [](double v) { return std::llround(v * 100); };
  long long a = 0, b = 0, c = 0;
  for (int i = 0; i < 5; ++i) {
    a += h(topTen[i].first);
    c += h(racePoints[topTen[i].second]);
  }
  std::vector<double> starters;
  for (const raceday::RunTime& t : run1)
    if (t.time != -600) {
      const std::string& code = codeOf[t.bib];
      starters.push_back(pointed.count(code) ? std::min(pointed[code], raceday::Day::kPenaltyFlat)
                                             : raceday::Day::kPenaltyFlat);
    }
  std::sort(starters.begin(), starters.end());
  for (int i = 0; i < 5; ++i) b += h(starters[i]);
  const long long sum = a + b - c;  // ten times the penalty, in hundredths
  long long calculated = sum >= 0 ? (sum + 5) / 10 : -((-sum + 5) / 10);
  double penalty = static_cast<double>(calculated + h(raceday::Day::kPenaltyAdder)) / 100;
  penalty = std::max(raceday::Day::kPenaltyMin, std::min(raceday::Day::kPenaltyMax, penalty));
  EXPECT_EQ(Rows("Select Penalite_appliquee From Epreuve Where Code_evenement = " + event),
            std::vector<std::string>{Hundredths(penalty)});

  const std::string results = PdfText(day.GetDocuments().results);
  EXPECT_NE(results.find("Résultats Officiels"), std::string::npos) << results;
  // The alpine results document: its jury block carries the race's penalty.
  EXPECT_NE(results.find("JURY DE COMPETITION"), std::string::npos) << results;
  EXPECT_NE(results.find("PENALITE DE L'EPREUVE : " + Hundredths(penalty)), std::string::npos) << results;
  int lines = 0;
  std::istringstream text(results);
  std::string line;
  while (std::getline(text, line)) {
    int rank = 0, bib = 0;
    char code[32], time1[16], time2[16], total[16], pts[16];
    if (std::sscanf(line.c_str(), " %d %d %31s", &rank, &bib, code) != 3) continue;
    // The rows of the status groups begin with the bib: no rank there.
    if (!codeOf.count(bib)) continue;
    // The three times and the race points close the line.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 7) continue;
    std::snprintf(time1, sizeof time1, "%s", w[w.size() - 4].c_str());
    std::snprintf(time2, sizeof time2, "%s", w[w.size() - 3].c_str());
    std::snprintf(total, sizeof total, "%s", w[w.size() - 2].c_str());
    std::snprintf(pts, sizeof pts, "%s", w[w.size() - 1].c_str());
    SCOPED_TRACE(line);
    ++lines;
    // The code without its federation's prefix ("VSN").
    EXPECT_EQ(code, codeOf[bib].substr(3));
    EXPECT_EQ(rank, rankOf[bib]);
    EXPECT_EQ(Thousandths(time1), t1[bib]);
    EXPECT_EQ(Thousandths(time2), t2[bib]);
    EXPECT_EQ(Thousandths(total), t1[bib] + t2[bib]);
    EXPECT_EQ(pts, Hundredths(racePoints[bib]));
  }
  EXPECT_EQ(lines, 55) << results;
  // The status groups under their headings, by bib as the times were
  // handed over: abandons 31 (run 2) and 12, disqualified 23 at gate 17,
  // absent 7.
  std::map<std::string, std::vector<int>> groups;
  {
    std::istringstream lines(results);
    std::string heading;
    for (std::string l; std::getline(lines, l);) {
      if (l == "ABANDONS" || l == "DISQUALIFIES" || l == "ABSENTS") heading = l;
      else if (l.find_first_not_of(' ') == std::string::npos) continue;
      else if (!heading.empty() && std::isdigit(static_cast<unsigned char>(l[l.find_first_not_of(' ')])))
        groups[heading].push_back(std::atoi(l.c_str()));
      else heading.clear();
    }
  }
  EXPECT_EQ(groups["ABANDONS"], (std::vector<int>{31, 12}));
  EXPECT_EQ(groups["DISQUALIFIES"], std::vector<int>{23});
  EXPECT_EQ(groups["ABSENTS"], std::vector<int>{7});
  EXPECT_NE(results.find("Porte(s) : 17"), std::string::npos) << results;
  EXPECT_NE(PdfText(day.GetDocuments().penalty).find("PENALITE DE L'EPREUVE"), std::string::npos);

  // The homologation, then the FIS XML: valid, and read back as a new event
  // with the same results.
  ASSERT_TRUE(day.Homologation()) << day.Failure();
  const std::string sheet = PdfText(day.GetDocuments().homologation);
  for (const char* part : {"HOMOLOGATION ALPINE", "Codex : ASAM0231", "FAVRE JEAN", "BOCH YVES", "Nb.Manche : 2"})
    EXPECT_NE(sheet.find(part), std::string::npos) << part << "\n" << sheet;
  EXPECT_EQ(Rows("Select Code_gestion From Epreuve Where Code_evenement = " + event), std::vector<std::string>{"12"});
  ASSERT_TRUE(day.ExportFis()) << day.Failure();
  const std::string xml = day.GetDocuments().fisXml;
  int status = -1;
  const std::string lint =
      Capture("xmllint --noout --relaxng " + Quoted(NIVALO_FIS_SCHEMA) + " " + Quoted(xml) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << lint;
  const std::map<std::string, std::string> before = Results(day.EventCode());
  {
    CImportation job(nullptr, theApp.GetBase());
    ASSERT_TRUE(job.ImportXml(xml.c_str()));
  }
  const int copy = theApp.GetBase()->GetCodeEvenement();
  ASSERT_NE(copy, day.EventCode());
  EXPECT_EQ(Results(copy), before);
  EXPECT_EQ(before.size(), 59u);

  for (const std::string& pdf : {day.GetDocuments().startList1, day.GetDocuments().startList2,
                                 day.GetDocuments().penalty, day.GetDocuments().results,
                                 day.GetDocuments().homologation}) {
    std::string fonts;
    EXPECT_TRUE(FontsEmbedded(pdf, fonts)) << pdf << "\n" << fonts;
  }
}


// The server killed in the middle of the day, with the draw's write about to
// go, then started again: what was saved before is there, the draw is whole
// or absent, the dialogs said in French that the base is gone, and the day
// goes on once the host has connected again.
TEST(RaceDayHardStop, AKilledServerLosesNothingSavedAndTheDayGoesOn) {
  PrivateServer server;
  std::string why;
  if (!server.Start("nivalo_race_day", why)) {
    if (ServersRequired()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  theApp.SetBase(nullptr);
  theSqlDriver.ReleaseEngines();
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  TempDir dir;
  raceday::Day::SetUpProfile(dir.path());
  std::vector<MYSQL*> connections;
  auto connect = [&]() -> MYSQL* {
    MYSQL* h = mysql_init(nullptr);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
    if (!mysql_real_connect(h, "127.0.0.1", "nivalo", "nivalo-test", "nivalo_race_day", server.Port(), nullptr, 0)) {
      ADD_FAILURE() << mysql_error(h);
      mysql_close(h);
      return nullptr;
    }
    connections.push_back(h);
    return h;
  };
  {
    CSqlMySqlChrono writer("MySQL");
    writer.Attach(connect());
    CString error;
    ASSERT_TRUE(raceday::Day::WriteReference(writer, &error)) << error.str();
  }
  ASSERT_EQ(connectMySQL(connect()), 1);
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  raceday::Day day(window, KeptOutput("", "race-day/hard-stop"));
  ASSERT_TRUE(day.ImportRankingList()) << day.Failure();
  ASSERT_TRUE(day.CreateEvent()) << day.Failure();
  ASSERT_TRUE(day.EnterCompetitors()) << day.Failure();

  day.BeforeDraw([&] { server.Kill(); });
  EXPECT_FALSE(day.DrawBibs());
  EXPECT_NE(day.Failure().find("MariaDB"), std::string::npos) << day.Failure();
  day.BeforeDraw(nullptr);

  // The host connects again once the server is back.
  ASSERT_TRUE(server.Restart());
  ASSERT_EQ(connectMySQL(connect()), 1);
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  auto value = [&](const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine->SelectTable(sql.c_str()));
    return t && t->GetNbRows() > 0 ? t->GetStringAt(0, 0).str() : std::string("<none>");
  };
  const std::string event = std::to_string(day.EventCode());
  EXPECT_EQ(value("Select Nom From Evenement Where Code = " + event), "Grand Prix des Arcs");
  EXPECT_EQ(value("Select Nombre_de_manche From Epreuve Where Code_evenement = " + event), "2");
  EXPECT_EQ(value("Select Count(*) From Resultat Where Code_evenement = " + event), "59");
  const std::string drawn = value("Select Count(Dossard) From Resultat Where Code_evenement = " + event);
  EXPECT_TRUE(drawn == "0" || drawn == "59") << drawn << " bibs: the draw is whole or absent";

  ASSERT_TRUE(day.DrawBibs()) << day.Failure();
  EXPECT_EQ(value("Select Count(Distinct Dossard) From Resultat Where Code_evenement = " + event), "59");
  theApp.SetBase(nullptr);
  theSqlDriver.ReleaseEngines();
  DestroyWindow(window);
  for (MYSQL* h : connections) mysql_close(h);
  Paths::SetProgramFolder("");
  SetProfileName("");
}

}  // namespace

NIVALO_BOTH_ENGINES(RaceDayTest);
