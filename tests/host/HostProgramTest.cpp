// The host program as a newcomer runs it: bad options, work folders and
// database files it must not use or must not touch, and what it prints.
#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/HostTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

struct HostRun {
  int status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the host in `cwd` with its data folder in `dir`; stdin is empty.
// Unprivileged, a process run by root runs as the user nobody, for whom
// file permissions hold.
HostRun RunHost(const TempDir& dir, const std::vector<std::string>& args, const std::string& cwd = "",
                bool unprivileged = false) {
  const std::string out = dir.file("host.out"), err = dir.file("host.err");
  std::vector<std::string> argv = {NIVALO_HOST};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    setenv("NIVALO_DATA_DIR", dir.file("data").c_str(), 1);
    if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(122);
    execv(raw[0], raw.data());
    _exit(121);
  }
  HostRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

// A PDF's text, as pdftotext reads it.
std::string Text(const std::string& pdf) {
  std::string out;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(HostProgram, AWorkFolderThatCannotBeMadeIsRefusedWithOneLine) {
  TempDir dir;
  std::ofstream(dir.file("a-file")) << "x";
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("a-file"), "cannot create the work folder"},
      {dir.file("a-file") + "/below", "cannot create the work folder"},
      {"", "the work folder has no name"},
      {"/proc/nivalo-work/sub", "cannot create the work folder"},
  };
  for (const auto& [work, message] : cases) {
    HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
    EXPECT_EQ(run.status, 1) << work << "\n" << run.err;
    EXPECT_EQ(Occurrences(run.err, message), 1) << work << "\n" << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

TEST(HostProgram, HelpAnswersZeroAndABadOptionTwo) {
  TempDir dir;
  HostRun help = RunHost(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: nivalo_host"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  HostRun bad = RunHost(dir, {"--wrok", "x"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("usage: nivalo_host"), std::string::npos) << bad.err;
  HostRun missing = RunHost(dir, {"--work"});
  EXPECT_EQ(missing.status, 2);
}

TEST(HostProgram, MariaDbParametersThatAreNotNumbersOrKeysAreRefused) {
  TempDir dir;
  const std::pair<std::string, std::string> cases[] = {
      {"host=127.0.0.1;port=abc", "abc"},   {"port=3306x", "3306x"},
      {"port=70000", "70000"},              {"port=-1", "-1"},
      {"host=127.0.0.1;prot=3306", "prot"}, {"host", "host"},
  };
  for (const auto& [parameters, named] : cases) {
    HostRun run = RunHost(dir, {"--library", kLibraryFile, "--mysql", parameters});
    EXPECT_EQ(run.status, 1) << parameters;
    // Refused before any connection is tried, naming what is wrong.
    EXPECT_EQ(run.err.find("cannot connect"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"" + named + "\""), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

TEST(HostProgram, ALibraryNamedInTheCurrentFolderIsThatFile) {
  TempDir dir;
  const std::filesystem::path library(kLibraryFile);
  HostRun run = RunHost(dir, {"--library", library.filename().string(), "--work", dir.file("work")},
                        library.parent_path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("connectSQLite : 1"), std::string::npos) << run.out;
}

// What a file holds, to see that the host left it alone.
std::string Snapshot(const std::string& path) { return ReadFile(path); }

TEST(HostProgram, ADatabaseThatIsNotTheSampleIsLeftAsItIs) {
  TempDir dir;
  const std::string work = dir.file("work");
  std::filesystem::create_directories(work);
  const std::string file = work + "/sample.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "Create Table Mine (a); Insert Into Mine Values (42)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = Snapshot(file);
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Occurrences(run.err, "not the sample competition"), 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_EQ(Snapshot(file), before);

  // The sample's own event table with another event is not the sample either.
  {
    HostSqliteFile sample(file, true);
    ASSERT_TRUE(sample.ok());
    ASSERT_EQ(sqlite3_exec(sample.handle(), "Insert Into Evenement (Code, Nom) Values (2, 'Mon club')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  const std::string mine = Snapshot(file);
  run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Snapshot(file), mine);
}

// The sample is made once: what a person saved in it (a name mended here,
// as a dialog of --export saves it) is there at the next start, and only
// --new-sample makes it again.
TEST(HostProgram, TheSampleIsMadeOnceAndAgainOnlyWhenAsked) {
  TempDir dir;
  const std::string work = dir.file("work");
  const std::string file = work + "/sample.db";
  auto names = [&] {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "Select Count(*) From Resultat Where Nom = 'SAISI'", -1, &st, nullptr);
      if (sqlite3_step(st) == SQLITE_ROW) out = std::to_string(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  };
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "Update Resultat Set Nom = 'SAISI' Where Code_coureur = (Select Min(Code_coureur) From Resultat)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(names(), "1");
  run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(names(), "1") << "the saved name stays";
  run = RunHost(dir, {"--library", kLibraryFile, "--work", work, "--new-sample"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(names(), "0") << "the sample made again";
}

// A mixed race is titled for both sexes, and its competitors are headed
// under their own sex, where the ranks are. The ladies' race keeps its U21
// only: the other girls run the mixed race.
TEST(HostProgram, AMixedRaceIsTitledAndHeadedByEachSex) {
  TempDir dir;
  const std::string work = dir.file("work");
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  ASSERT_EQ(run.status, 0) << run.err;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((work + "/sample.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "Update Epreuve Set Sexe = 'T' Where Code_epreuve = 2", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "Update Epreuve Set Code_categorie = 'U21' Where Code_epreuve = 1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t race2 = run.out.find("\xC3\x89preuve 2 : ");
  ASSERT_NE(race2, std::string::npos) << run.out;
  const std::string section = run.out.substr(race2);
  EXPECT_EQ(section.find("\xC3\x89preuve 2 : SL Hommes & Dames, "), 0u) << section.substr(0, 80);
  EXPECT_NE(section.find(" Dames\n"), std::string::npos) << "the girls under their own heading";
  EXPECT_NE(section.find(" Hommes\n"), std::string::npos) << "the boys under theirs";
}

TEST(HostProgram, AFileThatIsNotADatabaseSaysSoOnce) {
  TempDir dir;
  const std::string work = dir.file("work");
  std::filesystem::create_directories(work);
  std::ofstream(work + "/sample.db") << "Liste des coureurs, pas une base\n";
  const std::string before = Snapshot(work + "/sample.db");
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Occurrences(run.err, "is not a SQLite database"), 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_EQ(Snapshot(work + "/sample.db"), before);
}

TEST(HostProgram, ADatabaseThatCannotBeOpenedGivesTheReasonOnce) {
  TempDir dir;
  // A folder that exists and where no file can be made.
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", "/proc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Occurrences(run.err, "cannot open /proc/sample.db: "), 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  // The reason is the system's, not SQLite's general one.
  EXPECT_EQ(run.err.find("unable to open database file"), std::string::npos) << run.err;
}

TEST(HostProgram, FilesAndFoldersWithoutWritePermissionGiveTheReasonOnce) {
  TempDir dir;
  // Every folder on the way can be entered; the data folder can be written.
  chmod(dir.path().c_str(), 0755);
  std::filesystem::create_directories(dir.file("data"));
  chmod(dir.file("data").c_str(), 0777);
  const std::string locked = dir.file("locked"), readOnly = dir.file("read-only");
  std::filesystem::create_directories(locked);
  std::filesystem::create_directories(readOnly);
  {
    HostSqliteFile sample(readOnly + "/sample.db", true);
    ASSERT_TRUE(sample.ok());
  }
  // A file that may be written in a folder that may not: its journal could not be made.
  const std::string lockedWithFile = dir.file("locked-with-file");
  std::filesystem::create_directories(lockedWithFile);
  std::filesystem::copy_file(readOnly + "/sample.db", lockedWithFile + "/sample.db");
  chmod((lockedWithFile + "/sample.db").c_str(), 0666);
  chmod(lockedWithFile.c_str(), 0555);
  const std::string before = ReadFile(readOnly + "/sample.db");
  chmod(locked.c_str(), 0555);
  chmod(readOnly.c_str(), 0777);
  chmod((readOnly + "/sample.db").c_str(), 0444);
  const std::pair<std::string, std::string> cases[] = {
      {locked, "cannot open " + locked + "/sample.db: permission denied"},
      {readOnly, "cannot open " + readOnly + "/sample.db: permission denied"},
      {locked + "/below", "cannot create the work folder " + locked + "/below: permission denied"},
      {lockedWithFile, "cannot open " + lockedWithFile + "/sample.db: permission denied"},
  };
  for (const auto& [work, message] : cases) {
    HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work}, "", true);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Occurrences(run.err, message), 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
  EXPECT_EQ(ReadFile(readOnly + "/sample.db"), before);
  EXPECT_EQ(ReadFile(lockedWithFile + "/sample.db"), before);
  chmod(locked.c_str(), 0755);
  chmod(lockedWithFile.c_str(), 0755);
}

// After the results, each race of the sample's event leaves its penalty
// sheet, run-1 start list and official results, a file each named by the
// race, and its FIS XML, their paths printed; the jobs' lines go to their
// journal there, not to the terminal. What the files rank agrees with the
// console: the ladies' winner is first with 0.00 in both, and no man is in
// the ladies' files.
TEST(HostProgram, TheMainJobLeavesEachRacesDocuments) {
  TempDir dir;
  const std::string work = dir.file("work");
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string documents = work + "/documents/";
  for (const char* race : {"1", "2"}) {
    const std::string name = std::string("epreuve") + race + ".pdf";
    for (const std::string& line : {"race " + std::string(race) + ": penalty " + documents + "penalite-" + name + "\n",
                                    "race " + std::string(race) + ": start list " + documents + "depart-manche1-" + name + "\n",
                                    "race " + std::string(race) + ": official results " + documents +
                                        "resultats-officiels-" + name + "\n"})
      EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  for (const std::string& line : {"FIS XML: " + documents + "fis/FRAAAPF0122.xml\n",
                                  "FIS XML: " + documents + "fis/FRAAAPM0122.xml\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_NE(Text(documents + "depart-manche1-epreuve1.pdf").find("Liste de Départ"), std::string::npos);
  const std::string ladies = Text(documents + "resultats-officiels-epreuve1.pdf");
  EXPECT_NE(ladies.find("Résultats Officiels"), std::string::npos);
  // Bib 19, 1:34.50, wins the ladies' slalom; bib 27, 1:32.38, the men's.
  EXPECT_NE(ladies.find("VINCENT"), std::string::npos) << ladies;
  EXPECT_EQ(ladies.find("BONNET"), std::string::npos) << ladies;
  EXPECT_NE(run.out.find("   1   19  VINCENT Agathe "), std::string::npos) << run.out;
  EXPECT_NE(Text(documents + "resultats-officiels-epreuve2.pdf").find("BONNET"), std::string::npos);
  EXPECT_NE(ReadFile(documents + "journal.txt").find("Exportation XML OK ..."), std::string::npos);
}

// --race-day runs the scripted day on a new database of the work folder and
// says where its documents are; each run starts it again.
TEST(HostProgram, TheRaceDayRunsOnANewDatabase) {
  TempDir dir;
  const std::string work = dir.file("work");
  for (int pass = 0; pass < 2; ++pass) {
    HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", work, "--race-day"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("race day: its documents are in " + work + "/race-day\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("59 concurrents inscrits"), std::string::npos) << run.out;
  }
  for (const char* pdf : {"depart-manche1.pdf", "depart-manche2.pdf", "penalite.pdf", "resultats-officiels.pdf",
                          "homologation.pdf"})
    EXPECT_GT(Text(work + "/race-day/" + pdf).size(), 100u) << pdf;
  EXPECT_TRUE(std::filesystem::exists(work + "/race-day/fis/resultats.xml"));
  EXPECT_NE(RunHost(dir, {"--help"}).out.find("--race-day"), std::string::npos);
  EXPECT_EQ(RunHost(dir, {"--race-day", "--odbc", "DSN=x"}).status, 2);
}

TEST(HostProgram, EachCategoryHasItsColumnHeadings) {
  TempDir dir;
  HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", dir.file("work")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string heading =
      " Clt  Dos  Nom                      Club                An  Manche 1 Manche 2     Total  Points\n";
  EXPECT_EQ(Occurrences(run.out, "U14 Dames\n" + heading), 1) << run.out;
  EXPECT_EQ(Occurrences(run.out, heading), 8) << run.out;
}

}  // namespace

// --export calls the library's export on the sample event in the host's
// process; without a desktop each dialog it opens is cancelled, and the
// terminal shows its caption.
TEST(HostProgram, AnExportOpensItsDialogOnTheSampleEvent) {
  TempDir dir;
  const char* headless = std::getenv("NIVALO_HEADLESS");
  const std::string wasHeadless = headless ? headless : "";
  setenv("NIVALO_HEADLESS", "1", 1);
  HostRun help = RunHost(dir, {"--help"});
  for (const char* name : {"showParamVSN", "showConcur", "showConcurRelais", "listDownload", "edition", "dupliFusion",
                           "homologation", "startlist", "sendClubKLE", "ftpVSN", "exportXML"})
    EXPECT_NE(help.out.find(std::string(name) + (std::string(name) == "exportXML" ? "." : ",")), std::string::npos)
        << name << "\n" << help.out;
  const struct {
    std::string option, answer, shown;
  } cases[] = {
      {"homologation", "homologation : 2", "[Homologation Alpine ...] (fenêtre annulée)"},
      {"showConcur", "showConcur : 2", "[Inscription des Concurrents : (ALP-VSN-SL-F : Liste = 27)"},
      {"showParamVSN", "showParamVSN : 2", "[Paramètres Course : ALP-VSN-SL"},
      {"showParamVSN=CHA-CMB", "showParamVSN : 2", "[Paramètres Challenge / Combiné] (fenêtre annulée)"},
      // The sample's menu, left open: read from the installation beside the library.
      {"edition", "edition : 1", "[Editions ...]\n  Listes de départ\n    Liste de départ\n"},
      {"startlist", "startlist : 2", "[Préparation Liste de Départ ...] (fenêtre annulée)"},
      {"dupliFusion", "dupliFusion : -1", "[Duplication / Fusion ] (fenêtre annulée)"},
  };
  for (const auto& c : cases) {
    // As the main job runs it: the library named, its folder the installation's.
    HostRun run = RunHost(dir, {"--library", kLibraryFile, "--work", dir.file("work"), "--export", c.option});
    EXPECT_EQ(run.status, c.answer.find("-1") == std::string::npos ? 0 : 1) << c.option << "\n" << run.err;
    EXPECT_NE(run.out.find(c.answer + "\n"), std::string::npos) << c.option << "\n" << run.out;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << c.option << "\n" << run.err;
    EXPECT_EQ(run.out.find("library"), std::string::npos) << "the library file is not loaded for an export";
  }
  // A job's file lands where its text says.
  HostRun xml = RunHost(dir, {"--work", dir.file("work"), "--export", "exportXML=" + dir.file("work/fis.xml")});
  EXPECT_NE(xml.out.find("exportXML : 1\n"), std::string::npos) << xml.out << xml.err;
  EXPECT_NE(xml.err.find("Exportation XML OK ..."), std::string::npos) << xml.err;
  // Without a file, ftpVSN sends the sample's own FIS file: written first
  // (before, the upload looked for a file nothing wrote).
  HostRun ftp = RunHost(dir, {"--work", dir.file("work"), "--export", "ftpVSN"});
  EXPECT_NE(ftp.err.find("Exportation XML OK ..."), std::string::npos) << ftp.err;
  EXPECT_NE(ftp.err.find("Fichier " + dir.file("work/FRAAAPF0122.xml") + "\n"), std::string::npos) << ftp.err;
  EXPECT_EQ(ftp.err.find("ne peut pas être lu"), std::string::npos) << ftp.err;
  // An unknown export, or one asked on another database, is a bad option.
  EXPECT_EQ(RunHost(dir, {"--export", "showConcurs"}).status, 2);
  EXPECT_EQ(RunHost(dir, {"--export", "edition", "--odbc", "DSN=x"}).status, 2);
  if (headless) setenv("NIVALO_HEADLESS", wasHeadless.c_str(), 1);
  else unsetenv("NIVALO_HEADLESS");
}
