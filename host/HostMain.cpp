// The host program: what an organiser runs. It is not part of the library:
// it loads libnivalo_dll.so, opens the database itself (a SQLite file, or a
// MariaDB server or an ODBC data source when asked) and hands the library
// its connection. For now it reads the competition through the competition
// database object directly, as the library's exports will.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frame/Base.h"
#include "host/HostConnect.h"
#include "host/LibraryLoader.h"
#include "host/SampleCompetition.h"
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

struct Options {
  std::string library = "libnivalo_dll.so";
  std::string work = ".";
  std::string mysql;  // MariaDB server parameters, when asked
  std::string odbc;   // ODBC connection string, when asked
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--library" && i + 1 < argc) o.library = argv[++i];
    else if (a == "--work" && i + 1 < argc) o.work = argv[++i];
    else if (a == "--mysql" && i + 1 < argc) o.mysql = argv[++i];
    else if (a == "--odbc" && i + 1 < argc) o.odbc = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: nivalo_host [--library libnivalo_dll.so] [--work folder]\n"
                   "                   [--mysql host=...;port=...;socket=...;user=...;database=...]\n"
                   "                   [--odbc DSN=...;...]\n");
      return false;
    }
  }
  return true;
}

// The system's texts are Windows-1252; the terminal speaks UTF-8.
std::string Out(const CString& s) { return cp1252::ToUtf8(s.str()); }
std::string Out(const CSqlData& v, const char* format = nullptr) { return Out(v.Text(format)); }

// Pads in Windows-1252, where one character is one byte, then converts.
std::string Cell(const CString& s, int width) {
  CString padded = s;
  int fill = (width < 0 ? -width : width) - s.GetLength();
  if (fill > 0) padded = width < 0 ? s + CString(' ', fill) : CString(' ', fill) + s;
  return Out(padded);
}

// The race's results: its category, sex, ranks, times in the race's format
// and points, computed by the results table of the event narrowed to the
// race's sex.
void PrintRace(CBase& base, const CString& sex) {
  CSqlTableChrono table(&base, true);
  table.m_filtre = " Sexe = '" + sex + "' ";
  table.ApplyCategFilter();
  PrepareOrderBy(table, "OrderCateg, Cltc, Dossard");
  // A run without a time prints "-".
  table.SetChronoFormats();
  CString title;
  for (int r = 0; r < table.GetNbRows(); ++r) {
    CString categ = table.GetString("Categ", r) + (sex == "F" ? " Dames" : " Hommes");
    if (categ != title) {
      title = categ;
      std::printf("\n%s\n", Out(title).c_str());
    }
    std::printf("%s %s  %s %s %s  %s %s %s %s\n", Cell(table.GetString("Cltc", r), 4).c_str(),
                Cell(table.GetString("Dossard", r), 4).c_str(), Cell(table.GetString("Identite", r), -24).c_str(),
                Cell(table.GetString("Club", r), -16).c_str(), Cell(table.GetString("An", r), 5).c_str(),
                Cell(table.GetString("Tps1", r), 8).c_str(), Cell(table.GetString("Tps2", r), 8).c_str(),
                Cell(table.GetString("Tps", r), 9).c_str(), Cell(table.GetString("Pts", r), 7).c_str());
  }
}

int PrintCompetition(CBase& base, int code) {
  if (!base.LoadEvenement(code)) {
    std::fprintf(stderr, "nivalo_host: the sample event cannot be read\n");
    return 1;
  }
  const CSqlRecord& event = base.GetTable("Evenement")->GetRecord();
  std::printf("%s - %s\n", Out(*event.GetValue("Nom")).c_str(), Out(*event.GetValue("Station")).c_str());
  std::printf("du %s au %s\n\n", Out(*event.GetValue("Date_debut"), "%aD %2D %aM %4Y").c_str(),
              Out(*event.GetValue("Date_fin"), "%aD %2D %aM %4Y").c_str());

  // Every entry takes its category from its birth year and its points from
  // the event's list, as the entry dialog does on opening.
  base.LoadEpreuves(code);
  CSqlTable* races = base.GetTable("Epreuve");
  base.UpdateCategoriesEvenement(races->GetRecord());
  base.LoadPointsCoureursListe();

  for (int i = 0; i < races->GetNbRows(); ++i) {
    CString sex = races->GetString("Sexe", i);
    CSqlDate day;
    day.FromString(races->GetValue("Date_epreuve", i)->StorageText());
    CSqlChrono start(races->GetLong("Heure_depart", i));
    std::printf("%s %d : %s %s, %d manches, %s, %s %s\n", Out(CString("Épreuve"_w)).c_str(),
                races->GetLong("Code_epreuve", i), Out(races->GetString("Code_discipline", i)).c_str(),
                sex == "F" ? "Dames" : "Hommes", races->GetLong("Nombre_de_manche", i),
                Out(day, "%a3D %2D/%2M").c_str(), Out(CString("départ"_w)).c_str(),
                Out(start, "[P1000]%ok0%2hh%2m:%2s").c_str());
    PrintRace(base, sex);
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;
  NivaloLibrary library;
  std::string loadError;
  if (!library.Load(o.library, loadError)) {
    std::fprintf(stderr, "nivalo_host: cannot load %s: %s\n", o.library.c_str(), loadError.c_str());
    return 1;
  }
  std::printf("library %s loaded\n", o.library.c_str());
  if (!o.mysql.empty()) return host::ConnectMySql(library, o.mysql);
  if (!o.odbc.empty()) return host::ConnectOdbc(library, o.odbc);
  std::filesystem::create_directories(o.work);
  std::string path = o.work + "/sample.db";
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "nivalo_host: cannot open %s\n", path.c_str());
    return 1;
  }
  // The host's connection, handed to an engine as the connect function does.
  auto* engine = new CSqlSqlite("SQLite");
  engine->AttachHandle(db);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetLocalInstalled(1);
  theSqlDriver.SetCurrentEngine(engine);

  CString why;
  if (!sample::CreateSampleCompetition(*engine, &why)) {
    std::fprintf(stderr, "nivalo_host: sample competition not created: %s\n", Out(why).c_str());
    theSqlDriver.SetLocalEngine(nullptr);
    sqlite3_close(db);
    return 1;
  }
  std::printf("database %s\n", path.c_str());
  int answer = library.connectSQLite(db);
  host::ReportConnect("connectSQLite", answer);
  std::printf("\n");
  int rc = 1;
  if (answer == 1) {
    CBase base;
    engine->ReadSchema(&base);
    if (!base.LoadReferenceTables())
      std::fprintf(stderr, "nivalo_host: the database lacks %s\n", Out(base.GetSchemaError()).c_str());
    else
      rc = PrintCompetition(base, sample::kSampleEvent);
  }
  theSqlDriver.SetLocalEngine(nullptr);
  // The library keeps its SQL functions on the connection: it is unloaded
  // once the connection is closed.
  sqlite3_close_v2(db);
  library.Unload();
  return rc;
}
