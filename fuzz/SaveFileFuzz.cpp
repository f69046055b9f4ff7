// Event save files from another installation: the input is the save text.
// It is read into an in-memory SQLite database; the reading is whole or
// nothing (a refused file leaves no event), and an event it stored is
// purged again to no rows.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "exchange/Echange.h"
#include "exchange/Purge.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "fuzz/FuzzInput.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

struct Database {
  Database() {
    sqlite3_open(":memory:", &db);
    auto* engine = new CSqlSqlite("SQLite");
    engine->AttachHandle(db);
    engine->SetShowErrors(false);
    theSqlDriver.SetLocalEngine(engine);
    theSqlDriver.SetCurrentEngine(engine);
    if (!schema::CreateReferenceSchema(*engine)) std::abort();
    base = std::make_unique<CBase>();
    engine->ReadSchema(base.get());
    if (!base->LoadReferenceTables()) std::abort();
  }
  int Count(const char* table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (std::string("Select count(*) From ") + table).c_str(), -1, &s, nullptr);
    sqlite3_step(s);
    const int n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
  }
  sqlite3* db = nullptr;
  std::unique_ptr<CBase> base;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Database database;
  CImportation job(nullptr, database.base.get());
  job.SetDirectToFile(false);
  job.GetMemoryText() = InputText(data, size);
  const bool stored = job.ReadSav(false, false, 0, false);
  const int events = database.Count("Evenement");
  if (!stored) {
    if (events != 0 || database.Count("Resultat") != 0 || database.Count("Epreuve") != 0) std::abort();
    return 0;
  }
  if (events != 1) std::abort();
  if (!PurgeEvenement(database.base->GetCodeEvenement(), &job)) std::abort();
  if (database.Count("Evenement") + database.Count("Resultat") + database.Count("Resultat_Manche") +
          database.Count("Epreuve") !=
      0)
    std::abort();
  return 0;
}
