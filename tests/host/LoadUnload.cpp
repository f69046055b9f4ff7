// Loads the library, connects it to SQLite files as a host does, replaces
// its engine and base a few times and unloads it: run under valgrind, what
// the library made and did not free shows as lost.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "host/LibraryLoader.h"
#include "host/SampleCompetition.h"
#include "sql/sqlite/SqlSqlite.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: host_load_unload library folder\n");
    return 2;
  }
  std::string folder = argv[2];
  sqlite3* a = nullptr;
  sqlite3* b = nullptr;
  sqlite3_open((folder + "/a.db").c_str(), &a);
  sqlite3_open((folder + "/b.db").c_str(), &b);
  for (sqlite3* db : {a, b}) {
    CSqlSqlite writer("SQLite");
    writer.AttachHandle(db);
    if (!sample::CreateSampleCompetition(writer)) return 3;
  }
  NivaloLibrary library;
  std::string error;
  if (!library.Load(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 4;
  }
  int answers = library.connectSQLite(a) + library.connectSQLite(b) + library.connectMySQL(nullptr) +
                library.connectSQLite(a) + library.connectODBC(nullptr, nullptr) + library.connectSQLite(b);
  sqlite3_close_v2(a);
  sqlite3_close_v2(b);
  library.Unload();
  if (NivaloLibrary::IsMapped(argv[1])) return 5;
  return answers == 4 ? 0 : 6;
}
