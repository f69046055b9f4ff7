// A race day as an organiser runs it, through the library's exports with a
// host window and an event code, a scripted user at the keyboard: the event
// set up, the entries typed and picked from the ranking list, the bibs
// drawn, the start lists, the run times as the timing hands them over, the
// results fixed and printed, the homologation sheet and the FIS XML. The
// race-day program and the tests run the same day; each step can be run on
// its own, in order, so that a test can cut the server between two of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CString.h"

class CSqlEngine;
typedef struct sqlite3 sqlite3;
class ScriptedUser;
struct HWND__;

namespace raceday {

constexpr int kRaceCompetitors = 60;  // entered, before one is deleted
constexpr int kFromList = 40;         // of them picked from the ranking list
constexpr int kBestGroup = 15;        // the best-pointed group, drawn

// The day's documents, written into the work folder.
struct Documents {
  std::string rankingList;  // the federation's list files, imported first
  std::string startList1;   // PDF (the first race's of several)
  std::string startList2;   // PDF
  std::string penalty;      // PDF, the penalty sheet
  std::string results;      // PDF, the official results (the first race's of several)
  // Every category of an event of several races: one file per race,
  // "resultats-officiels-epreuveN.pdf"; the one file otherwise.
  std::vector<std::string> resultsFiles, startList1Files, startList2Files;
  std::string homologation;  // PDF
  std::string fisXml;     // the first race's
  std::vector<std::string> fisXmlFiles;  // one per race, in name order
  // Each race of an event of several (the main job's sample): its penalty
  // sheet, run-1 start list and official results, the race chosen in the
  // category list.
  struct Race {
    int race = 0;  // Code_epreuve
    std::string penalty, startList1, results;
  };
  std::vector<Race> races;
};
using RaceDocuments = Documents::Race;

// A run's time or status for one bib as the timing hands it over:
// thousandths, or a status (negative) with the gate missed.
struct RunTime {
  int bib;
  long long time;
  int gate = 0;
};

class Day {
 public:
  // The folder takes the documents and the list files; pictures of the
  // dialogs go to `pictures` when it is not empty.
  Day(HWND__* host, const std::string& folder, const std::string& pictures = std::string());

  // What the installation's database holds before the first event: the
  // reference tables of the season, the federation's FIS level and the
  // penalty values of the points list. Written on the engine the host made.
  static bool WriteReference(CSqlEngine& engine, CString* error);
  // The installation's profile in the folder, on the season of the day;
  // before the host connects, as the database object reads it then.
  static void SetUpProfile(const std::string& folder);

  bool CreateEvent();       // showParamVSN with -1: a new two-run giant slalom
  bool ImportRankingList();  // the federation's list files
  bool EnterCompetitors();  // showConcur: 40 from the list, 20 typed, a mend, a deletion
  bool DrawBibs();          // F7 of the entry: the draw scenario of the race
  bool StartList(int run);  // startlist: the run's order, printed
  bool EnterTimes(int run, const std::vector<RunTime>& times);
  bool FixAndPrintResults();  // edition: results fixed, the official results printed
  bool Homologation();      // homologation: jury and course, the sheet printed
  bool ExportFis();         // exportXML

  // The whole day, with the run times drawn from a fixed generator.
  bool RunAll();

  // The documents of an event that exists (the main job's sample): the
  // run-1 start list and the official results to PDF, the FIS XML.
  void UseEvent(int code) { m_event = code; }
  bool PrintStartList(int run);
  bool PrintOfficialResults();
  // For each race of the event in turn: its penalty computed and printed,
  // its run-1 start list and its official results (which fix it), each a
  // PDF named by the race.
  bool PrintRaceDocuments();

  // The run times the day enters (RunAll): bibs 1..59 with three statuses
  // in run 1 and every finisher of run 1 in run 2.
  std::vector<RunTime> TimesOfRun(int run) const;

  // The federation's list the day imports: each licensee's code and points.
  static std::vector<std::pair<std::string, double>> ListedPoints();
  // The race's F factor and the level's penalty values the day installs.
  static constexpr double kFactor = 1010;
  static constexpr double kPenaltyAdder = 4, kPenaltyMin = 10, kPenaltyMax = 200, kPenaltyFlat = 165;

  // Run just before the draw's key is pressed, inside the bibs' dialog: a
  // test stops the server there, with the draw's write about to go.
  void BeforeDraw(std::function<void()> hook) { m_beforeDraw = std::move(hook); }

  int EventCode() const { return m_event; }
  const Documents& GetDocuments() const { return m_documents; }
  // What went wrong, in French as the dialogs said it, or the step's own words.
  const std::string& Failure() const { return m_failure; }
  // One line per step done, for the program's output.
  const std::vector<std::string>& Log() const { return m_log; }

 private:
  bool Fail(const std::string& what);
  // Into `written`, the files left: the PDF, or a file per race (its name
  // with "-epreuveN") when every category of several races was printed.
  bool PrintEntry(const char* key, const std::string& pdf, const std::function<void(ScriptedUser&)>& answer,
                  std::vector<std::string>* written = nullptr);
  // The event's races, by Code_epreuve.
  std::vector<int> RaceCodes() const;
  // The run's start list from the edition menu that is open: every
  // category, or the race of the category list's row into `racePdf`.
  bool PrintStartListFromMenu(int run, int raceRow = -1, std::string* racePdf = nullptr);
  // The penalty of every category or of the race of the row, its sheet to the PDF.
  bool PrintPenaltyFromMenu(int raceRow, const std::string& pdf);
  void Picture(HWND__* window, const char* name);
  std::string File(const char* name) const { return m_folder + "/" + name; }

  HWND__* m_host;
  std::string m_folder, m_pictures;
  int m_event = -1;
  Documents m_documents;
  std::string m_failure;
  std::vector<std::string> m_log;
  std::function<void()> m_beforeDraw;
};

// The host program's two roads (host/RaceDayHost.cpp): the sample's run-1
// start list, official results and FIS XML in work/documents after the
// main job's results; the race day on a new database in work/race-day.
// Both answer the program's exit code.
int PrintSampleDocuments(sqlite3* db, const std::string& work);
int RunRaceDay(const std::string& work);

}  // namespace raceday
