// The job of every import and export of the exchanges. CEchange holds the
// parent window and the competition database object, makes the local
// database current for the life of the job (the previous engine is current
// again afterwards), and writes the job's progress, error and success lines.
// CImportation adds the state of the readers and of the writers.
//
// The job keeps its lines in CJobProgress: an operation that reports
// progress opens it with its title, and every line is also written to the
// standard error. A caller that has a window layer gives the job a view
// that shows the lines as they come (the toolkit's progress window); the
// jobs themselves know no window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/xml/XmlDocument.h"
#include "platform/CString.h"
#include "platform/Files.h"
#include "platform/window/WinDefs.h"

struct cJSON;
class CBase;
class CSqlField;
class CSqlRecord;
class CSqlTable;
class CSqlTableChrono;
struct ListFileColumns;

// Windows colour values; kDefaultColour keeps the window's own.
inline constexpr uint32_t kDefaultColour = 0xFF000000;
inline constexpr uint32_t kErrorText = 0xC0;
inline constexpr uint32_t kErrorBackground = 0xF2F2;
inline constexpr uint32_t kSuccessText = 0xC000;
inline constexpr uint32_t kSuccessBackground = 0xFFFFFF;

struct JobLine {
  CString text;
  uint32_t textColour = kDefaultColour;
  uint32_t background = kDefaultColour;
  bool IsError() const { return textColour == kErrorText && background == kErrorBackground; }
  bool IsSuccess() const { return textColour == kSuccessText && background == kSuccessBackground; }
};

// Shows a job's lines while it runs; told once when the job is over.
class CJobProgressView {
 public:
  virtual ~CJobProgressView() = default;
  virtual void AddLine(const JobLine& line) = 0;
  virtual void SetLastLine(const JobLine& line) = 0;
  virtual void Finished() = 0;
};

class CJobProgress {
 public:
  explicit CJobProgress(const char* title) : m_title(title) {}
  const CString& GetTitle() const { return m_title; }
  const std::vector<JobLine>& GetLines() const { return m_lines; }
  void AddLine(const CString& text, uint32_t textColour, uint32_t background);
  // Rewrites the text of the last line (the reader's line number); nothing without one.
  void SetLastLine(const CString& text);
  void SetFinished(bool finished);
  bool IsFinished() const { return m_finished; }
  void SetView(std::unique_ptr<CJobProgressView> view) { m_view = std::move(view); }

 private:
  CString m_title;
  std::vector<JobLine> m_lines;
  bool m_finished = false;
  std::unique_ptr<CJobProgressView> m_view;
};

// Makes the view of a job's progress, on the job's parent window.
using JobProgressViewMaker = std::function<std::unique_ptr<CJobProgressView>(HWND parent, const CString& title)>;

class CSqlEngine;

// Holds back the engine's own error boxes while a job reports its failures
// in its lines; the engine shows them again afterwards.
class CQuietEngine {
 public:
  explicit CQuietEngine(CSqlEngine* engine);
  ~CQuietEngine();
  CQuietEngine(const CQuietEngine&) = delete;
  CQuietEngine& operator=(const CQuietEngine&) = delete;

 private:
  CSqlEngine* m_engine;
  bool m_shown;
};

class CEchange {
 public:
  CEchange(HWND parent, CBase* base);
  ~CEchange();
  CEchange(const CEchange&) = delete;
  CEchange& operator=(const CEchange&) = delete;

  CBase* GetBase() const { return m_base; }
  HWND GetParentWindow() const { return m_parent; }
  void SetFileName(const char* path) { m_fileName = path ? path : ""; }
  const CString& GetFileName() const { return m_fileName; }

  // Lines of the progress window; without one they are dropped.
  void LogMessage(const char* text, uint32_t textColour = kDefaultColour,
                  uint32_t background = kDefaultColour);
  // The file at the URL, written beside `local` and renamed over it once
  // whole (an archive refused when it is none); a failure is said naming
  // the file and leaves it as it was.
  bool Download(const CString& url, const CString& local, bool archive);
  void LogError(const char* text);
  void LogSuccess(const char* text);
  // Opens the progress window when the job has none; true when it opened it.
  bool OpenProgress(const char* title);
  // The progress that the job opens from now on is also shown by the maker's view.
  void SetProgressView(JobProgressViewMaker maker) { m_viewMaker = std::move(maker); }
  CJobProgress* GetProgress() const { return m_progress.get(); }

  // Texts out of the XML document model: the decoded text of an element's
  // name, an attribute's value or a content, as UTF-8 (Raw) or repaired to
  // Windows-1252; empty for a null item.
  static CString GetXmlTextRaw(const XmlElement* item);
  static CString GetXmlText(const XmlElement* item);
  static CString GetXmlText(const XmlVariable* item);
  static CString GetXmlText(const XmlContent* item);
  // The first content of an element, repaired; empty without one.
  static CString GetXmlContentText(const XmlElement* element);
  // A decoded UTF-8 text (of a flat node), repaired.
  static CString GetXmlText(const char* utf8);
  static CString GetXmlVariableName(const XmlVariable* item);
  // The time of a time element of a ski-school document (its "etat" and
  // content); 0 for none.
  static int32_t GetXmlChrono(XmlElement* element);

  // The FIS XML results file of the current event, at the file name. False,
  // with its error line, when the file could not be written.
  bool WriteFisresults();

  // The ski-school competition of the current event: its circuit numbers
  // made definitive, its document at the file name and a save-file copy
  // beside it, both sent to the exchange server ([WEB] HOST_ECHANGE); true
  // when the server reports no error.
  bool SendClubKle();
  // The event's temporary circuit numbers ("KLE***...") replaced by the
  // server's; false when one could not be had.
  bool FixNumerosPistara(int code);
  // The ski-school competition document alone; false when it was not written.
  bool WriteKleCompetition();

  // The exchange server of the ski-school organisation ([WEB] HOST_ECHANGE):
  // one GET whose answer is a JSON object (the caller deletes it), null with
  // the job's error lines when there is none.
  static cJSON* RequestExchange(const char* server, const char* path, CEchange* job);
  static bool PingExchangeServer(CEchange* job);
  // A new circuit number: the server's when it gives one (fromServer set),
  // else the local counter's.
  static uint32_t GetNumeroPistara(CEchange* job, bool& fromServer);

  // The federation's list catalogue ([WEB] HOST_FEDERATION) into the table
  // (its columns made when it has none); false when it cannot be had.
  bool LoadListCatalogue(CSqlTable& catalogue);

  // Sends the file to the federation's file-transfer account ([FTP]
  // settings) over FTP with TLS, its bytes unchanged.
  bool UploadFtp(const char* path);

  // The event save file of the base's current event: to the data file while
  // the direct-to-file flag is set, else to the in-memory text. False, with
  // its error line, when the event cannot be written whole.
  bool WriteSav();
  void WriteSavLine(const char* text);
  void WriteSavTable(CSqlTable* table, const char* name);
  void WriteSavRecord(const char* name, const CSqlRecord& record, bool withHeader, int rowCount);
  // The next non-empty line of the data file or of the in-memory text into
  // the current line; false at the end.
  bool ReadSavLine(bool showProgress);
  // The save text's destination or source.
  void SetDirectToFile(bool on) { m_directToFile = on; }
  CString& GetMemoryText() { return m_memoryText; }
  CStdioFile& GetDataFile() { return m_dataFile; }
  int GetLineCounter() const { return m_lineCounter; }

 protected:
  HWND m_parent;
  CBase* m_base;
  std::unique_ptr<CJobProgress> m_progress;
  JobProgressViewMaker m_viewMaker;
  CString m_fileName;
  bool m_switched = false;
  CString m_prefix;                 // the race prefix of the FIS writer
  CSqlTableChrono* m_results = nullptr;  // the writer's results table, owned
  CStdioFile m_dataFile;
  CString m_memoryText;
  bool m_directToFile = true;
  CString m_currentLine;
  int m_lineCounter = 0;

 private:
  friend class FisWriter;
};

// The text of the answer's "start_txt", empty when absent.
CString GetStartTxt(const cJSON* answer);
// The integer of the named top-level member (any case), -1 when absent.
int GetJsonMemberInt(const cJSON* answer, const char* name);
// The integer a text begins with (blanks and a sign allowed), held to the
// int range; 0 without digits.
int LeadingInt(const char* text);
// A host of the installation's web settings ([WEB] key), trimmed; empty when unset.
CString GetExchangeHost(const char* key);
// The key of a list of the catalogue: its number times 100 plus the last
// two digits of its season (list 5 of 2021 is 521, as the catalogue's Liste).
CString ListKey(const char* saison, int numero);
// True when the key stands in the name, after its first character, and not
// inside a longer number.
bool ContainsWholeKey(const char* name, const char* key);
// A name without folder: no separator, drive or "..".
bool IsBaseFileName(const char* name);

class CImportation : public CEchange {
 public:
  CImportation(HWND parent, CBase* base) : CEchange(parent, base) {}
  ~CImportation();

  // An error line followed by the position in the file, counted.
  void LogSectionError(const char* message);
  // The last line of every refused file, once its reason is said: nothing
  // of it was written.
  void LogRefused();
  // The reason of a file's text that its column refused: one longer than
  // the column (TooLongRefusal), else one that is no number of the
  // column's type. `row` names where it was read (a line, a competitor's
  // code) when known.
  static CString RefusedValue(const CSqlField& column, const char* text, const char* row = nullptr);
  static CString RefusedNumber(const char* column, const char* text, const char* row = nullptr);
  // A competitor's record given a file's text for a column it has, checked
  // against the column's type: empty when taken, else the refusal, named
  // by the competitor's code when the record holds one.
  static CString PutRecordText(CSqlRecord& record, const char* column, const char* text);
  int GetErrorCount() const { return m_errorCount; }

  // An exchange file, its format taken from its content: a save file, an
  // XML document or else a sectioned transfer file. True when it was
  // imported without error.
  bool ImportFile(const char* path);
  // The format flags of the file (TransferFormatFlags), -1 when it cannot
  // be opened.
  int DetectFormat(const char* path);
  // The sectioned transfer file, in one transaction: undone, and reported,
  // when a section fails.
  bool ImportSections(const char* path);

  // The event save file with its progress window: true when the event was
  // stored whole; otherwise nothing of it is stored and the lines say why.
  bool ImportSav(const char* path);
  // The file's blocks into the base's cached tables only.
  bool ImportSavFile(const char* path);
  // The reader of the open data file (or of the in-memory text). The
  // calendar mode stores the event under the target code and passes over
  // events of another season; load only fills the cached tables.
  bool ReadSav(bool showProgress, bool calendar, int target, bool loadOnly);
  // For a ski-school event: whether it replaces the earlier copy of it
  // (the user is asked); the copy's code is then in the event row.
  bool AskTargetEvent(CSqlTable* evenement);

  // An XML import file, dispatched by the name of its root element.
  bool ImportXml(const char* path);
  // A FIS results document: always a new event. Its competitor lists are
  // read from flat nodes, as ImportXml loads them.
  bool ImportFisresults(XmlElement* root);
  // The elements of a FIS results document whose children are kept flat.
  static bool IsFisResultsList(const XmlElement& element);
  // A ski-school competition document: always a new event, written whole
  // or not at all.
  bool ImportKleCompetition(XmlElement* root);
  // Downloads the catalogue's list archive and imports its list file: the
  // entry whose name holds the list key whole, else the first XML entry.
  bool DownloadListe(const char* fichier, const char* key);

  // ---- Reference data of the federation: tables, ranking lists, calendar.
  // Every load is one transaction (the caller's when one is open): a file
  // that fails half-way leaves the tables as they were, and says why. Data
  // file names are base names, joined to the folder of the job's file.

  // A database table from a data file. Only the federation's reference
  // tables load this way; the delete condition is a list of column = value
  // pairs joined by And, anything else is refused.
  bool ImportTableFile(const char* table, const char* dataFile, char separator, int skipLines,
                       bool deleteFirst, const char* condition, const char* info, const char* dateMaj);
  // The ranking-list files: true when the file is absent or was loaded.
  bool ImportListeFis(const char* path, const char* liste, const char* dateSynchro);
  bool ImportListeVsnAlpine(const char* path, const char* liste, const char* dateSynchro);
  bool ImportListeVsnNordique(const char* path, const char* liste, const char* dateSynchro);
  bool ImportCorrespondance(const char* path);
  // The list's rows from its parameter line (activity "ALP" or "NOR") and
  // discipline files; false when the line is missing or too short.
  bool ImportListeParametres(const char* liste, const char* activite, const char* parametres,
                             const char* disciplinesFis, const char* disciplinesVsn);
  // Reference tables: true when the file is absent or was loaded.
  bool ImportClubs(const char* path);
  bool ImportPistesAlpines(const char* path);
  bool ImportPistes(const char* path, const char* activite);
  bool ImportCoureurEquipe(const char* path);
  bool ImportCoureurs(const char* path);
  bool ImportClassementCoureur(const char* path);
  // The federation's licensee file, when it is newer than the last update
  // ([SYNCHRO] DMAJLICENCE), then the licensees' addresses ([WEB]
  // HOST_EDITEUR), each loaded as a table data file; false when a download
  // or the load failed, with the tables as they were.
  bool ImportLicencies();
  bool ImportLicenceAdresses();
  // A federation list document (root VSN_LISTE): its tables and calendar.
  bool ImportXmlListe(XmlElement* root);
  // The calendar archive in place of the calendar events (negative codes).
  bool ImportCalendrier(const char* path);

  // The collected result tables, the positions of the columns that the
  // competitor records set (in the handlers' own order) and what each
  // competitor takes from the race: found for each results section.
  struct CollectedResults {
    bool found = false;
    CSqlTable* resultats = nullptr;
    CSqlTable* manches = nullptr;
    std::vector<int> columns, runColumns;
    int32_t evenement = 0;
    CString prefix, distance;
    bool nordique = false;
  };

 private:
  struct DataFileLoad;
  // The records of sections 80 to 100.
  bool ImportSectionTable();
  bool ImportSectionListeAlpine();
  bool ImportSectionListeNordique();
  bool ImportSectionClub();
  bool ImportSectionPistesAlpines();
  bool ImportSectionPistes();
  bool ImportSectionCalendrier();
  bool ImportSectionCoureurEquipe();
  bool ImportSectionCoureur();
  bool ImportSectionListe();
  bool ImportSectionClassement();
  bool ImportCoureursFfh(const char* dataFile, char separator, int skipLines);
  // A batch of Coureur rows merged by synchronisation date.
  bool SaveCoureurs(CSqlTable& batch, const CString& info);
  // A list file of competitors and their rankings: the fill sets a line's
  // competitor record and appends its ranking rows, through the tables'
  // columns found once.
  using ListFill = std::function<void(CSqlTable& coureurs, CSqlTable& classements, const ListFileColumns& columns,
                                      const std::vector<CString>& fields)>;
  bool LoadListFile(const char* path, const char* liste, DataFileLoad& load, const ListFill& fill);
  // One reference table from a data file: the fill sets the record of a
  // used line (all null before), which is then appended; the rows are
  // inserted, or saved by key with `save`, and the table flushed after
  // the load with `flush`.
  using RowFill = std::function<void(CSqlTable& rows, const std::vector<CString>& fields)>;
  bool LoadTableFile(const char* path, const char* table, bool save, bool flush, DataFileLoad& load,
                     const RowFill& fill);
  // A record naming one data file: too short, its message; else the loader's answer.
  bool ImportFileRecord(size_t minimum, const char* message, bool (CImportation::*loader)(const char*));
  // The file's lines through the load's steps; see DataFileLoad.h.
  bool LoadDataFile(const CString& path, DataFileLoad& load);
  // A data file named by a file the job reads: its path beside that file,
  // false (reported) when the name is not a plain file name.
  bool DataFilePath(const char* name, CString& path);
  // The failure of a statement of a load, counted; false.
  bool WriteFailed(const CString& what);

  friend class FisReader;
  // A record of the transfer file the job reads: its handler answers false
  // to stop the import.
  struct SectionHandler {
    long section;
    long sub;
    bool (CImportation::*handler)();
  };
  static const std::vector<SectionHandler>& SectionHandlers();

  // The records of the event, its race and people, its runs and results.
  bool ImportSectionSport();
  bool ImportSectionEpreuve();
  bool ImportSectionEpreuveNordique();
  bool ImportSectionCodex();
  bool ImportSectionLieu();
  bool ImportSectionOrganisateur();
  bool ImportSectionNom();
  bool ImportSectionHomologationChrono();
  bool ImportSectionPenalite();
  bool ImportSectionFacteurF();
  bool ImportSectionCodeListe();
  bool ImportSectionCourse();
  bool ImportSectionCourseNordique();
  bool CreateCourseNordique();
  bool ImportSectionManches();
  bool ImportSectionJury();
  bool ImportJuryNordique();
  bool ImportSectionTraceurs();
  bool ImportSectionOuvreurs();
  bool ImportSectionClasses();
  bool ImportSectionNonClasses();
  bool ImportSectionDonneesCoureurs();
  bool ImportSectionBiathlon();
  bool ImportSectionEntite();
  bool ImportSectionPenaliteAlpine();
  bool ImportSectionGestion();
  bool ImportSectionEpreuveTransfert();
  bool ImportSectionIntervenants();
  bool ImportSectionEvenementTransfert();
  // Room in the collected result rows for that many more competitors.
  void ReserveResults(int competitors);
  // The results and categories at the end of a sectioned file.
  bool InsertCollectedResults();
  // The text a column refused while the record was read, taken once and
  // worded as RefusedValue, with its row when given.
  static bool TakeRefusedValue(CString& reason, const char* row = nullptr);
  // False, said, when the row's bib is another competitor's of the file.
  bool CheckDossard(const CollectedResults& c, int row);
  // The official results of the imported event, recomputed and stored.
  bool FixImportedResults();
  bool ReadSavBlock(const CString& name, int rowCount);
  bool ReadSavRow(CSqlRecord& record, std::vector<CString>& fields, int saisonColumn);
  bool StoreSav(bool showProgress, bool calendar, int target);
  // One event of a calendar archive, read from its text and stored under
  // the code; the stage text is shown on the last line.
  bool ImportSavMultiple(const std::string& text, const char* stage, int code);
  const CollectedResults& Collected();
  CollectedResults m_collected;
  std::vector<long> m_sectionsOpened;
  std::vector<CString> m_fields;  // of the record being read
  int m_section = 0;
  int m_errorCount = 0;
  bool m_savPending = false;  // the save reader's current line is still to be read
  CString m_savRefused;       // why the save reader refused the row it read
  bool m_savRefusedAtLine = false;  // the reason names its line already
  // The first result row of each licence number (the code without its
  // prefix), for the competitors' data lines: built for the rows there are.
  std::unordered_map<std::string, int> m_resultatByLicence;
  // The bibs of the competitors read from the file, with their codes.
  std::unordered_map<int32_t, CString> m_dossards;
  int m_resultatIndexedRows = -1;
};

// Splits a save-file row at its bars: every piece before a bar is a field,
// the text after the last bar only when it is not empty.
void SplitSavRow(const char* line, std::vector<CString>& fields);
// The base's cached tables that the save reader empties and fills.
std::vector<CSqlTable*> SavCachedTables(CBase* base);
