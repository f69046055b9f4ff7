// The host program: what an organiser runs. It is not part of the library:
// it loads libnivalo_dll.so, opens the database itself (a SQLite file, or a
// MariaDB server or an ODBC data source when asked) and hands the library
// its connection. For now it reads the competition through the competition
// database object directly, as the library's exports will.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frame/Base.h"
#include "platform/Paths.h"
#include "host/DesktopSamples.h"
#include "host/ExportCalls.h"
#include "host/HostConnect.h"
#include "host/LibraryLoader.h"
#include "host/RaceDay.h"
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
  bool dialog = false;  // a sample dialog on the desktop
  bool editor = false;  // the report editor on a sample page
  std::string exportName;  // a library export called on the sample event
  std::string exportText;  // its text argument, when given
  bool raceDay = false;    // the scripted race day on a new database
  bool newSample = false;  // the sample made again over the one the folder holds
};

const char kUsage[] =
    "usage: nivalo_host [--library libnivalo_dll.so] [--work folder]\n"
    "                   [--mysql host=...;port=...;socket=...;user=...;database=...]\n"
    "                   [--odbc DSN=...;...] [--dialog | --editor | --export NAME[=TEXT]]\n"
    "                   [--race-day] [--new-sample]\n"
    "The sample competition is made in folder/sample.db the first time (a database\n"
    "there that is not the sample is left alone; what was saved in the sample stays\n"
    "until --new-sample makes it again), its results are printed, and each race's\n"
    "penalty sheet, run-1 start list and official results (PDF, a file each named\n"
    "by the race) and FIS XML are left in folder/documents; with\n"
    "--mysql or --odbc the host connects to that database instead and reports the\n"
    "answer. --race-day runs a scripted race day through the library's exports on a\n"
    "new database, folder/race-day/jour.db, and leaves its documents there.\n"
    "On a desktop ($DISPLAY), --dialog shows a sample entry dialog and --editor\n"
    "the report editor on a sample page, for a person to try. --export NAME\n"
    "calls that export of the library on the sample event and shows what it\n"
    "opens (without a desktop each dialog is cancelled); TEXT is its text\n"
    "argument (showParamVSN: the activity, sendClubKLE: the ski school,\n"
    "ftpVSN and exportXML: the file), the sample's own when not given\n"
    "(ftpVSN writes the sample's FIS file first, then sends it).\n"
    "The exports: %s.\n";

enum class Parsed { Run, Help, Bad };

Parsed ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") return Parsed::Help;
    if (a == "--library" && i + 1 < argc) o.library = argv[++i];
    else if (a == "--work" && i + 1 < argc) o.work = argv[++i];
    else if (a == "--mysql" && i + 1 < argc) o.mysql = argv[++i];
    else if (a == "--odbc" && i + 1 < argc) o.odbc = argv[++i];
    else if (a == "--dialog") o.dialog = true;
    else if (a == "--editor") o.editor = true;
    else if (a == "--race-day") o.raceDay = true;
    else if (a == "--new-sample") o.newSample = true;
    else if (a == "--export" && i + 1 < argc) {
      const std::string value = argv[++i];
      const size_t equal = value.find('=');
      o.exportName = value.substr(0, equal);
      if (equal != std::string::npos) o.exportText = value.substr(equal + 1);
      if (!host::FindExportCall(o.exportName)) return Parsed::Bad;
    }
    else return Parsed::Bad;
  }
  // An export and the race day run on SQLite files of the host's only.
  if ((!o.exportName.empty() || o.raceDay) && (!o.mysql.empty() || !o.odbc.empty())) return Parsed::Bad;
  if (!o.exportName.empty() && o.raceDay) return Parsed::Bad;
  return Parsed::Run;
}

// A system reason as the host prints it after a colon ("permission denied").
std::string Reason(const std::string& text) {
  std::string r = text;
  if (!r.empty() && r[0] >= 'A' && r[0] <= 'Z' && (r.size() < 2 || !(r[1] >= 'A' && r[1] <= 'Z')))
    r[0] = static_cast<char>(r[0] - 'A' + 'a');
  return r;
}

bool MakeWorkFolder(const std::string& work) {
  if (work.empty()) {
    std::fprintf(stderr, "nivalo_host: the work folder has no name (--work)\n");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(work, error);
  if (!error && !std::filesystem::is_directory(work, error) && !error)
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    std::fprintf(stderr, "nivalo_host: cannot create the work folder %s: %s\n", work.c_str(),
                 Reason(error.message()).c_str());
    return false;
  }
  return true;
}

// A library named without a folder is the file of that name in the current
// folder when there is one; dlopen would only search the system's folders.
std::string LibraryPath(const std::string& name) {
  std::error_code error;
  if (name.find('/') == std::string::npos && std::filesystem::is_regular_file(name, error))
    return "./" + name;
  return name;
}

// The installation's files (editions, draw scenarios) sit beside the library.
CString ProgramFolderOf(const std::string& library) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(LibraryPath(library), error);
  return Paths::FromNative(path.parent_path().string());
}

// Why SQLite could not do what was asked: the system's reason when there
// is one, else SQLite's.
std::string SqliteReason(sqlite3* db) {
  if (!db) return "out of memory";
  const int code = sqlite3_system_errno(db);
  return code != 0 ? Reason(std::strerror(code)) : sqlite3_errmsg(db);
}

// Why the database file cannot be read and written, or made, before SQLite
// tries: SQLite falls back to reading and then reports the reason of its
// last attempt ("no such file" for a file it could not create), and its
// journal is made beside the file. Empty when nothing stands in the way.
std::string AccessProblem(const std::string& path, const std::string& folder) {
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), R_OK | W_OK) != 0)
    return Reason(std::strerror(errno));
  if (access(folder.c_str(), W_OK | X_OK) != 0) return Reason(std::strerror(errno));
  return "";
}

enum class Found { Empty, Sample, Other, NotADatabase, Unreadable };

// What the file of the work folder already holds: the sample is only ever
// made again over an empty database or over the sample itself.
Found Inspect(sqlite3* db, std::string& reason) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "Select Count(*) From sqlite_master", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  const int tables = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  if (rc == SQLITE_NOTADB) return Found::NotADatabase;
  if (rc != SQLITE_ROW) {
    reason = SqliteReason(db);
    return Found::Unreadable;
  }
  if (tables == 0) return Found::Empty;
  // The sample holds its own event and no other.
  if (sqlite3_prepare_v2(db, "Select Code, Nom From Evenement", -1, &st, nullptr) != SQLITE_OK)
    return Found::Other;
  int events = 0;
  bool sample = true;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++events;
    const char* nom = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sample = sample && sqlite3_column_int(st, 0) == sample::kSampleEvent && nom &&
             cp1252::ToUtf8(nom) == sample::kSampleEventName;
  }
  sqlite3_finalize(st);
  return sample && events == 1 ? Found::Sample : Found::Other;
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

// One line of a race's table: rank in the category, bib, name, club, year,
// the two runs, the total and the points.
void PrintLine(const std::vector<CString>& cells) {
  std::printf("%s %s  %s %s %s  %s %s %s %s\n", Cell(cells[0], 4).c_str(), Cell(cells[1], 4).c_str(),
              Cell(cells[2], -24).c_str(), Cell(cells[3], -16).c_str(), Cell(cells[4], 5).c_str(),
              Cell(cells[5], 8).c_str(), Cell(cells[6], 8).c_str(), Cell(cells[7], 9).c_str(),
              Cell(cells[8], 7).c_str());
}

// The race's results: its category, sex, ranks, times in the race's format
// and points, computed by the results table of the event narrowed to the
// race's category, sex and distance, as the editions' category list does.
const char* SexTitle(const CString& sex) { return sex == "F" ? " Dames" : sex == "M" ? " Hommes" : " Hommes & Dames"; }

void PrintRace(CBase& base, int race) {
  CSqlTable* races = base.GetTable("Epreuve");
  races->LoadRow(race);
  const CString sex = races->GetString("Sexe", race);
  CSqlTableChrono table(&base, true);
  table.m_categ = races->GetString("Code_categorie", race);
  table.m_sexe = sex;
  table.m_distance = races->GetString("Distance", race);
  table.m_distance.TrimLeft(" ");
  table.m_race = race;
  table.ApplyCategFilter();
  PrepareOrderBy(table, sex == "T" ? "OrderCateg, Sexe, Cltc, Dossard" : "OrderCateg, Cltc, Dossard");
  // A run without a time prints "-".
  table.SetChronoFormats();
  CString title;
  for (int r = 0; r < table.GetNbRows(); ++r) {
    // A mixed race heads each competitor under his own sex: ranks are by category and sex.
    const CString own = sex == "T" ? table.GetString("Sexe", r) : sex;
    CString categ = table.GetString("Categ", r) + SexTitle(own);
    if (categ != title) {
      title = categ;
      std::printf("\n%s\n", Out(title).c_str());
      PrintLine({"Clt", "Dos", "Nom", "Club", "An", "Manche 1", "Manche 2", "Total", "Points"});
    }
    PrintLine({table.GetString("Cltc", r), table.GetString("Dossard", r), table.GetString("Identite", r),
               table.GetString("Club", r), table.GetString("An", r), table.GetString("Tps1", r),
               table.GetString("Tps2", r), table.GetString("Tps", r), table.GetString("Pts", r)});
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
                SexTitle(sex) + 1, races->GetLong("Nombre_de_manche", i),
                Out(day, "%a3D %2D/%2M").c_str(), Out(CString("départ"_w)).c_str(),
                Out(start, "[P1000]%ok0%2hh%2m:%2s").c_str());
    PrintRace(base, i);
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  switch (ParseOptions(argc, argv, o)) {
    case Parsed::Help:
      std::printf(kUsage, host::ExportNames().c_str());
      return 0;
    case Parsed::Bad:
      std::fprintf(stderr, kUsage, host::ExportNames().c_str());
      return 2;
    case Parsed::Run:
      break;
  }
  // Every road reads the installation's files (the edition menus, the
  // draw scenarios) from the folder of the library.
  Paths::SetProgramFolder(ProgramFolderOf(o.library));
  if (o.dialog) return host::ShowSampleDialog();
  if (o.editor) return host::ShowSampleEditor();
  if (o.raceDay) {
    if (!MakeWorkFolder(o.work)) return 1;
    return raceday::RunRaceDay(o.work);
  }
  // What the host can check on its own is checked before the library loads.
  if (o.mysql.empty() && o.odbc.empty() && !MakeWorkFolder(o.work)) return 1;
  NivaloLibrary library;
  std::string loadError;
  // An export runs on the library's code linked in the host (see ExportCalls.h).
  if (o.exportName.empty() && !library.Load(LibraryPath(o.library), loadError)) {
    std::fprintf(stderr, "nivalo_host: cannot load %s: %s\n", o.library.c_str(), loadError.c_str());
    return 1;
  }
  if (o.exportName.empty()) std::printf("library %s loaded\n", o.library.c_str());
  if (!o.mysql.empty()) return host::ConnectMySql(library, o.mysql);
  if (!o.odbc.empty()) return host::ConnectOdbc(library, o.odbc);
  std::string path = o.work + "/sample.db";
  const std::string problem = AccessProblem(path, o.work);
  if (!problem.empty()) {
    std::fprintf(stderr, "nivalo_host: cannot open %s: %s\n", path.c_str(), problem.c_str());
    return 1;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_db_readonly(db, "main") == 1) {
    const bool readOnly = sqlite3_errcode(db) == SQLITE_OK;
    std::fprintf(stderr, "nivalo_host: cannot open %s: %s\n", path.c_str(),
                 readOnly ? "permission denied" : SqliteReason(db).c_str());
    sqlite3_close(db);
    return 1;
  }
  std::string reason;
  const Found found = Inspect(db, reason);
  if (found != Found::Empty && found != Found::Sample) {
    if (found == Found::NotADatabase)
      std::fprintf(stderr, "nivalo_host: %s is not a SQLite database; it is left as it is\n", path.c_str());
    else if (found == Found::Other)
      std::fprintf(stderr,
                   "nivalo_host: %s holds a database that is not the sample competition; it is left as it "
                   "is (choose another --work folder)\n",
                   path.c_str());
    else
      std::fprintf(stderr, "nivalo_host: cannot read %s: %s\n", path.c_str(), reason.c_str());
    sqlite3_close(db);
    return 1;
  }
  // The host's connection, handed to an engine as the connect function does.
  auto* engine = new CSqlSqlite("SQLite");
  engine->AttachHandle(db);
  // A failure is printed once, by the host, with the engine's reason.
  engine->SetShowErrors(false);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetLocalInstalled(1);
  theSqlDriver.SetCurrentEngine(engine);

  // The sample is made once: what a person saved in it through an export
  // is there at the next start, unless they ask for it anew.
  CString why;
  const bool make = found == Found::Empty || o.newSample;
  if (make && (!sample::CreateSampleCompetition(*engine, &why) || !sample::AddDocumentDetails(*engine, &why))) {
    std::fprintf(stderr, "nivalo_host: sample competition not created: %s\n", Out(why).c_str());
    theSqlDriver.SetLocalEngine(nullptr);
    sqlite3_close(db);
    return 1;
  }
  std::printf("database %s\n", path.c_str());
  if (!o.exportName.empty()) {
    theSqlDriver.SetLocalEngine(nullptr);
    const int answer = host::CallExportOnSample(*host::FindExportCall(o.exportName), db, o.work, o.exportText);
    sqlite3_close_v2(db);
    return answer == -1 ? 1 : 0;
  }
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
  // Then its documents, made by the library's code in the host's process.
  if (rc == 0) rc = raceday::PrintSampleDocuments(db, o.work);
  // The library keeps its SQL functions on the connection: it is unloaded
  // once the connection is closed.
  sqlite3_close_v2(db);
  library.Unload();
  return rc;
}
