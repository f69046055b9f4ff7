// The sample's event of two races through the edition menu as the main job
// prints it, on SQLite and on MariaDB: each race penalised, listed and
// fixed on its own, against the results worked out by hand from the
// sample's run times (tests/support/SampleRaces.h); then the two FIS XML
// files, each with its own race and penalty.
#include <gtest/gtest.h>
#include <mysql.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Exports.h"
#include "frame/Base.h"
#include "app/Nivalo_dllApp.h"
#include "host/RaceDay.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "sql/SqlTable.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/SampleRaces.h"
#include "tests/support/TestSupport.h"

namespace {

using sample_races::Result;

class SampleRacesTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    theApp.SetBase(nullptr);
    theSqlDriver.ReleaseEngines();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    Paths::SetDataFolder(m_dir.path().c_str());
    SetProfileName(m_dir.file("nivalo_dll.ini").c_str());
    m_window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    auto sample = [](CSqlEngine& writer) {
      writer.SetShowErrors(false);
      CString why;
      ASSERT_TRUE(sample::CreateSampleCompetition(writer, &why)) << why.str();
      ASSERT_TRUE(sample::AddDocumentDetails(writer, &why)) << why.str();
    };
    if (GetParam() == Engine::Sqlite) {
      ASSERT_EQ(sqlite3_open(m_dir.file("sample.db").c_str(), &m_sqlite), SQLITE_OK);
      CSqlSqlite writer("SQLite");
      writer.AttachHandle(m_sqlite);
      ASSERT_NO_FATAL_FAILURE(sample(writer));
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
        ASSERT_NO_FATAL_FAILURE(sample(writer));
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
    Paths::SetDataFolder("");
    SetProfileName("");
  }
  std::vector<std::string> Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(theSqlDriver.GetCurrentEngine()->SelectTable(sql.c_str()));
    std::vector<std::string> out;
    if (!t) return {"query failed: " + sql};
    for (int r = 0; r < t->GetNbRows(); ++r) {
      std::string line;
      for (int c = 0; c < t->GetNbColumns(); ++c) {
        CString cell = t->GetStringAt(c, r);
        cell.Trim();
        line += (c ? "," : "") + cp1252::ToUtf8(cell.str());
      }
      out.push_back(line);
    }
    return out;
  }
  // A folder of each test's own: the cases run side by side, and each
  // reads back the documents its own race day left.
  std::string Folder() const {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    test = test.substr(0, test.find('/'));
    return KeptOutput("", std::string("sample-races/") + (GetParam() == Engine::Sqlite ? "sqlite" : "mariadb") + "/" +
                              test);
  }

  TempDir m_dir;
  HWND m_window = nullptr;
  sqlite3* m_sqlite = nullptr;
  MariaDbSettings m_settings;
  std::unique_ptr<MariaDbDatabase> m_mariadb;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ranked lines of an official results PDF, by bib: "rank|points".
std::map<int, std::string> RankedLines(const std::string& text) {
  std::map<int, std::string> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    int rank = 0, bib = 0, code = 0;
    if (w.size() < 8 || std::sscanf(w[0].c_str(), "%d", &rank) != 1 || std::sscanf(w[1].c_str(), "%d", &bib) != 1 ||
        std::sscanf(w[2].c_str(), "%d", &code) != 1 || code < 271000)
      continue;
    out[bib] = std::to_string(rank) + "|" + w.back();
  }
  return out;
}

// The element's text of each <name> of the XML, in order.
std::vector<std::string> Elements(const std::string& xml, const std::string& name) {
  std::vector<std::string> out;
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t end = xml.find(close, at);
    out.push_back(xml.substr(at + open.size(), end - at - open.size()));
  }
  return out;
}

TEST_P(SampleRacesTest, EachRaceIsPenalisedListedAndFixedOnItsOwn) {
  raceday::Day day(m_window, Folder());
  day.UseEvent(sample::kSampleEvent);
  ASSERT_TRUE(day.PrintRaceDocuments()) << day.Failure();
  const auto& races = day.GetDocuments().races;
  ASSERT_EQ(races.size(), 2u);
  const std::vector<Result>* hand[] = {&sample_races::Ladies(), &sample_races::Men()};
  const sample_races::Penalty penalty[] = {sample_races::kLadiesPenalty, sample_races::kMenPenalty};

  // Each race's penalty in its own Epreuve row, the F value of its slalom.
  EXPECT_EQ(Rows("Select Code_epreuve, Penalite_calculee, Penalite_appliquee, Facteur_f From Epreuve "
                 "Where Code_evenement = 1 Order By Code_epreuve"),
            (std::vector<std::string>{std::string("1,") + penalty[0].calculated + "," + penalty[0].applied + ",730.00",
                                      std::string("2,") + penalty[1].calculated + "," + penalty[1].applied + ",730.00"}));
  EXPECT_EQ(Rows("Select Code_epreuve, Additif_pena From Epreuve_Alpine Where Code_evenement = 1 Order By Code_epreuve"),
            (std::vector<std::string>{"1,4.00", "2,4.00"}));

  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("race " + std::to_string(races[i].race));
    EXPECT_EQ(races[i].race, static_cast<int>(i) + 1);
    const std::string sheet = PdfText(races[i].penalty);
    EXPECT_NE(sheet.find(penalty[i].applied), std::string::npos) << sheet;

    // The official results: the race's own competitors only, ranked and
    // scored among themselves, under the race's heading, with its penalty
    // and its F value.
    const std::string results = PdfText(races[i].results);
    std::map<int, std::string> expected;
    for (const Result& r : *hand[i])
      if (r.clt > 0) expected[r.bib] = std::to_string(r.clt) + "|" + r.pts;
    EXPECT_EQ(RankedLines(results), expected) << results;
    EXPECT_NE(results.find(i == 0 ? "Slalom Dames" : "Slalom Hommes"), std::string::npos) << results;
    EXPECT_NE(results.find(std::string("PENALITE DE L'EPREUVE : ") + penalty[i].applied), std::string::npos)
        << results;
    EXPECT_NE(results.find("F = 730"), std::string::npos) << results;

    // The run-1 start list: the race's twenty, none of the other race.
    std::set<int> bibs;
    for (const Result& r : *hand[i]) bibs.insert(r.bib);
    std::istringstream lines(PdfText(races[i].startList1));
    std::set<int> listed;
    for (std::string line; std::getline(lines, line);) {
      int bib = 0;
      char code[16];
      if (std::sscanf(line.c_str(), " %d VSN%15s", &bib, code) == 2) listed.insert(bib);
    }
    EXPECT_EQ(listed, bibs);
  }

  // The fixing stored each race's ranks and points, never the other's.
  std::map<std::string, std::string> fixed;
  // No rank is -1, which one engine's rank column shows as nothing.
  for (const std::string& row : Rows("Select Dossard, Clt, Pts From Resultat Where Code_evenement = 1")) {
    std::istringstream cells(row);
    std::string bib, clt, pts;
    std::getline(cells, bib, ',');
    std::getline(cells, clt, ',');
    std::getline(cells, pts);
    fixed[bib] = (clt == "-1" ? "" : clt) + "," + pts;
  }
  ASSERT_EQ(fixed.size(), 40u);
  for (const auto* race : hand)
    for (const Result& r : *race)
      EXPECT_EQ(fixed[std::to_string(r.bib)], (r.clt > 0 ? std::to_string(r.clt) : "") + "," + r.pts) << r.bib;

  // The two FIS XML files: each its race's competitors, ranks and penalty.
  ASSERT_TRUE(day.ExportFis()) << day.Failure();
  const auto& files = day.GetDocuments().fisXmlFiles;
  ASSERT_EQ(files.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    const std::string xml = ReadFile(files[i]);
    EXPECT_EQ(Elements(xml, "Appliedpenalty"), std::vector<std::string>{penalty[i].applied});
    EXPECT_EQ(Elements(xml, "Calculatedpenalty"), std::vector<std::string>{penalty[i].calculated});
    int ranked = 0;
    for (const Result& r : *hand[i]) ranked += r.clt > 0 ? 1 : 0;
    EXPECT_EQ(Elements(xml, "Rank").size(), static_cast<size_t>(ranked));
    EXPECT_EQ(Elements(xml, "Rank").front(), "1");
    EXPECT_EQ(Elements(xml, "Bib").size(), hand[i]->size());
  }
}

// "Toutes les Catégories" on the sample's two races, as the host's race day
// prints them: the run-1 start list and the official results of each race
// in a file of its own, named by the race, each read back with its race's
// competitors alone.
TEST_P(SampleRacesTest, EveryCategoryLeavesAFilePerRace) {
  raceday::Day day(m_window, Folder());
  day.UseEvent(sample::kSampleEvent);
  ASSERT_TRUE(day.PrintStartList(1)) << day.Failure();
  ASSERT_TRUE(day.PrintOfficialResults()) << day.Failure();
  const raceday::Documents& documents = day.GetDocuments();
  auto names = [](const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(std::filesystem::path(f).filename().string());
    return out;
  };
  EXPECT_EQ(names(documents.resultsFiles),
            (std::vector<std::string>{"resultats-officiels-epreuve1.pdf", "resultats-officiels-epreuve2.pdf"}));
  EXPECT_EQ(names(documents.startList1Files),
            (std::vector<std::string>{"depart-manche1-epreuve1.pdf", "depart-manche1-epreuve2.pdf"}));
  ASSERT_EQ(documents.resultsFiles.size(), 2u);
  ASSERT_EQ(documents.startList1Files.size(), 2u);
  const std::vector<Result>* hand[] = {&sample_races::Ladies(), &sample_races::Men()};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("race " + std::to_string(i + 1));
    const std::string results = PdfText(documents.resultsFiles[i]);
    std::map<int, std::string> expected;
    for (const Result& r : *hand[i])
      if (r.clt > 0) expected[r.bib] = std::to_string(r.clt) + "|" + r.pts;
    EXPECT_EQ(RankedLines(results), expected) << results;
    EXPECT_NE(results.find(i == 0 ? "Slalom Dames" : "Slalom Hommes"), std::string::npos) << results;
    std::set<int> bibs;
    for (const Result& r : *hand[i]) bibs.insert(r.bib);
    std::istringstream lines(PdfText(documents.startList1Files[i]));
    std::set<int> listed;
    for (std::string line; std::getline(lines, line);) {
      int bib = 0;
      char code[16];
      if (std::sscanf(line.c_str(), " %d VSN%15s", &bib, code) == 2) listed.insert(bib);
    }
    EXPECT_EQ(listed, bibs);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(documents.resultsFiles[0]).parent_path() /
                                       "resultats-officiels.pdf"));
}

NIVALO_BOTH_ENGINES(SampleRacesTest);

}  // namespace
