// A program that links the results computation and nothing of the points
// library by name still gets race points: the classification reaches the
// points computations through the link, with no set-up call.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "frame/Base.h"
#include "host/SampleCompetition.h"
#include "results/SqlTableChrono.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

TEST(ResultsAlone, TheClassificationComputesPoints) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  auto* engine = new CSqlSqlite("SQLite");
  engine->AttachHandle(db);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetCurrentEngine(engine);
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << error.str();
  {
    CBase base;
    engine->ReadSchema(&base);
    ASSERT_TRUE(base.LoadReferenceTables()) << base.GetSchemaError().str();
    base.LoadEvenement(sample::kSampleEvent);
    base.LoadEpreuves(sample::kSampleEvent);
    CSqlTableChrono table(&base, true);
    table.m_filtre = " Sexe = 'F' ";
    table.ApplyCategFilter();
    // Bib 7 wins the U14 women's slalom with 18.31 points (see SampleRaceTest).
    const int winner = table.FindRow(table.FindColumn("Dossard"), "7");
    ASSERT_GE(winner, 0);
    EXPECT_EQ(table.GetString("Pts", winner).str(), " 18.31");
  }
  theSqlDriver.SetLocalEngine(nullptr);
  theSqlDriver.SetCurrentEngine(nullptr);
  sqlite3_close(db);
}

}  // namespace
