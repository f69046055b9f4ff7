// The race day and the sample's documents as the host program runs them:
// the library's code in the host's process, its window a window of the
// same window layer, no person at the desk (the day's own scripted user).
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frame/Base.h"
#include "app/Exports.h"
#include "app/Nivalo_dllApp.h"
#include "host/ExportCalls.h"
#include "host/RaceDay.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/Window.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace raceday {
namespace {

// The work folder is where this run writes. The library's code in the host's
// process writes what falls under its program folder into its data folder
// instead (the installation's files stay as shipped): the build folder
// holds both the library and the main job's work folder, so the data folder
// is the work folder for the run.
void WriteIntoWorkFolder(const std::string& work) {
  std::error_code error;
  Paths::SetDataFolder(Paths::FromNative(std::filesystem::absolute(work, error).string()));
}

}  // namespace

int PrintSampleDocuments(sqlite3* db, const std::string& work) {
  WriteIntoWorkFolder(work);
  if (::connectSQLite(db) != 1) {
    std::fprintf(stderr, "nivalo_host: connectSQLite refused the sample database\n");
    return 1;
  }
  const std::string folder = work + "/documents";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The jobs' lines go to their journal in the folder, not to the terminal
  // the results were printed on.
  const std::string journal = folder + "/journal.txt";
  std::fflush(stderr);
  const int terminal = dup(2);
  const int file = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0) {
    dup2(file, 2);
    close(file);
  }
  HWND window = host::MakeHostWindow();
  Day day(window, folder);
  day.UseEvent(sample::kSampleEvent);
  const bool ok = day.PrintRaceDocuments() && day.ExportFis();
  host::ReleaseLibrary(window);
  std::fflush(stderr);
  if (terminal >= 0) {
    dup2(terminal, 2);
    close(terminal);
  }
  if (!ok) {
    std::fprintf(stderr, "nivalo_host: the sample's documents: %s (journal: %s)\n", day.Failure().c_str(),
                 journal.c_str());
    return 1;
  }
  for (const RaceDocuments& race : day.GetDocuments().races)
    std::printf("race %d: penalty %s\nrace %d: start list %s\nrace %d: official results %s\n", race.race,
                race.penalty.c_str(), race.race, race.startList1.c_str(), race.race, race.results.c_str());
  for (const std::string& xml : day.GetDocuments().fisXmlFiles) std::printf("FIS XML: %s\n", xml.c_str());
  return 0;
}

int RunRaceDay(const std::string& work) {
  WriteIntoWorkFolder(work);
  const std::string folder = work + "/race-day";
  const std::string path = folder + "/jour.db";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A new day each time: the day's own database is made again.
  std::filesystem::remove(path, error);
  Day::SetUpProfile(folder);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "nivalo_host: cannot open %s: %s\n", path.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  {
    CSqlSqlite writer("SQLite");
    writer.AttachHandle(db);
    writer.SetShowErrors(false);
    CString why;
    if (!Day::WriteReference(writer, &why)) {
      std::fprintf(stderr, "nivalo_host: %s: %s\n", path.c_str(), cp1252::ToUtf8(why.str()).c_str());
      sqlite3_close(db);
      return 1;
    }
  }
  std::printf("race day: database %s\n", path.c_str());
  int rc = 1;
  if (::connectSQLite(db) == 1) {
    HWND window = host::MakeHostWindow();
    Day day(window, folder);
    const bool ok = day.RunAll();
    for (const std::string& line : day.Log()) std::printf("  %s\n", line.c_str());
    if (ok) {
      std::printf("race day: its documents are in %s\n", folder.c_str());
      rc = 0;
    } else {
      std::fprintf(stderr, "nivalo_host: the race day stopped: %s\n", day.Failure().c_str());
    }
    host::ReleaseLibrary(window);
  } else {
    std::fprintf(stderr, "nivalo_host: connectSQLite refused %s\n", path.c_str());
  }
  sqlite3_close_v2(db);
  SetProfileName("");
  return rc;
}

}  // namespace raceday
