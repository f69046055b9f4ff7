// The competitor tools of the entry dialog's F12: batch updates of the
// event's competitors from the reference tables, code transformations,
// race tickets, text files, distances, teams, run times, deletion, and the
// column dialogs. Each tool works on the entry dialog's cached Resultat rows
// and writes in one transaction: when the database refuses, nothing is
// written, the list is reloaded and the refused row is named.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/Controls.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CConcur;
class CSqlEngine;
class CSqlTable;
class SqlWrites;

enum : UINT {
  IDD_OUTILS_CONCUR = 48,
  IDC_OUTILS_MAJ_VSN = 1988,
  IDC_OUTILS_DISTANCES = 1518,
  IDC_OUTILS_FIX_TICKETS = 1527,
  IDC_OUTILS_UNFIX_TICKETS = 1529,
  IDC_OUTILS_MAJ_KLE = 1432,
  IDC_OUTILS_EXT_KLE = 1434,
  IDC_OUTILS_POINT_OPEN = 1478,
  IDC_OUTILS_SUPPRESSION = 1470,
  IDC_OUTILS_IMPORT = 1445,
  IDC_OUTILS_EXPORT = 1401,
  IDC_OUTILS_CODES = 1522,
  IDC_OUTILS_COLONNES = 1408,
  IDC_OUTILS_LIBELLES = 1534,
  IDC_OUTILS_NORDIC = 1531,
  IDC_OUTILS_EQUIPES = 1433,
  IDC_OUTILS_TRONQUER = 1520,
  IDC_OUTILS_INFO = 1782,
};

// The writes of one tool: the changed columns of Resultat rows of the event,
// grouped into few statements, and the statements of other tables that
// belong to a row. Run answers true when everything was written; otherwise
// nothing is, and the refused row (its index in the cached table, -1 when
// the database names none) comes back.
class ToolWrites {
 public:
  ToolWrites(int event, std::vector<CString> columns);
  // SQL values, one per column.
  void Change(int row, const CString& code, std::vector<CString> values);
  void Statement(int row, const CString& sql);
  bool IsEmpty() const { return m_rows.empty(); }
  bool Run(CSqlEngine* engine, int* refusedRow, CString* error) const;
  // The grouped writes, in the form the engine runs best.
  SqlWrites Writes(const CSqlEngine* engine) const;
  // The writes again one row at a time, in the caller's transaction: false
  // at the first the database refuses, its row in `refusedRow`.
  bool RunRowByRow(CSqlEngine* engine, int* refusedRow) const;
  // The writes of that row alone, in the caller's transaction.
  bool RunRow(CSqlEngine* engine, int row) const;

 private:
  struct Item {
    int row;
    CString code;
    std::vector<CString> values;
    std::vector<CString> statements;
  };
  CString RowUpdate(const Item& item) const;
  bool RunItem(CSqlEngine* engine, const Item& item) const;
  int m_event;
  std::vector<CString> m_columns;
  std::vector<Item> m_rows;
};

// The writes of several tools run as one (the federation's updates of one
// menu choice): all written in one transaction, or nothing, the refused
// row found as ToolWrites finds it.
class ToolBatch {
 public:
  void Add(ToolWrites writes);
  // Writes that belong to no single row.
  void Add(const SqlWrites& writes);
  bool IsEmpty() const { return m_steps.empty(); }
  bool Run(CSqlEngine* engine, int* refusedRow, CString* error) const;

 private:
  struct Step {
    std::shared_ptr<ToolWrites> rows;  // null for writes of no row
    std::shared_ptr<SqlWrites> other;
  };
  std::vector<Step> m_steps;
};

// The hourglass from the start of a tool's work to its end.
class ToolWaitCursor {
 public:
  ToolWaitCursor();
  ~ToolWaitCursor();
  ToolWaitCursor(const ToolWaitCursor&) = delete;
  ToolWaitCursor& operator=(const ToolWaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

// A Yes/No question whose default is No: true for Yes.
bool AskYesNo(const CString& text, const char* caption = nullptr);

// The engine's flush after a tool, its error held back (what it flushes is
// written already).
void FlushQuietly(CSqlEngine* engine);
// The truncation of positive run times to a multiple of the unit (10 or
// 100 milliseconds) in the engine's integer division.
CString TruncationStatement(int engineKind, int event, int unit);

// Runs a tool's writes: true when all were written; otherwise the user is
// told which row was refused and the entry dialog's list is reloaded from
// the database, so that no cached cell shows what was not written. In an
// engine's run (SqlRun) whose reads failed nothing is written. The refusal
// goes to the status line when one is given, and to a box unless the
// engine said the failure already in the run.
bool WriteOrReload(CConcur* concur, const ToolWrites& writes, CWnd* status = nullptr);
bool WriteOrReload(CConcur* concur, const ToolBatch& batch, CWnd* status = nullptr);
// The same for statements that belong to no single row.
bool RunOrReload(CConcur* concur, const std::vector<CString>& statements, CWnd* status = nullptr);
bool RunOrReload(CConcur* concur, const SqlWrites& writes, CWnd* status = nullptr);
// A tool's refusal said once: the list reloaded, the text in the status
// line when one is given, and in a box with the engine's reason unless the
// engine showed the failure already in the run (a lost connection said by
// the engine, then the tool's box, was two boxes for one failure).
void SayRefusal(CConcur* concur, const CString& text, const CString& error, CWnd* status,
                const char* caption = "Erreur");
// A refused update told as above, and the list reloaded.
void ReportAndReload(CConcur* concur, const CString& error, CWnd* status = nullptr);

// Runs `head` followed by " In (...)" over the keys (SQL values), a few
// hundred keys a statement; `row` takes each row of each answer.
void SelectByKeys(CSqlEngine* engine, const CString& head, const std::vector<CString>& keys,
                  const std::function<void(const CSqlTable&, int)>& row);
// The same, the rows added to `table`, whose columns take the answer's by
// position.
void SelectByKeysInto(CSqlEngine* engine, CSqlTable& table, const CString& head, const std::vector<CString>& keys);

// The federation's licensee of each competitor of the table: his own code
// for a "VSN" code, else the one the correspondences give; the licensees
// read once for all.
class FederationLookup {
 public:
  struct Licensee {
    CString code, nation, comite, club, info, dirLic, birthYear;
    int clubKle = -1;
    bool hasValidity = false;
    int validity = 0;  // day number
  };
  struct Membership {
    CString club, comite;
  };
  FederationLookup(CBase* base, const CSqlTable& resultat);
  // The Coureur row of the code itself; null when there is none.
  const Licensee* Own(const CString& code) const;
  // The licensee the competitor is; null when none is found.
  const Licensee* Of(const CString& code) const;
  // The memberships of the base's season of the licensees found, by
  // number, read at the first call.
  const std::unordered_map<int, Membership>& Memberships() const;

 private:
  CBase* m_base = nullptr;
  std::unordered_map<std::string, Licensee> m_licensees;
  // The licensee of each competitor's code, into m_licensees.
  std::unordered_map<std::string, const Licensee*> m_of;
  mutable std::unique_ptr<std::unordered_map<int, Membership>> m_memberships;
};

// The licence-validity marks (Modif_manuel) of the cached competitors, from
// the licensees and the list: "D" expired, "d" a manager, "F" an
// international competitor the list does not confirm; written in one
// transaction. False, nothing written, with the reason in `error`.
// `lookup`, when given, holds the licensees already read for the cached rows.
bool UpdateLicenceValidity(CBase* base, const CString& liste, CWnd* window, CString* error = nullptr,
                           const FederationLookup* lookup = nullptr);
// The same marks put into the cached rows, their writes answered.
ToolWrites LicenceValidityWrites(CBase* base, const CString& liste, CWnd* window, const FederationLookup& lookup);

class COutilsConcur : public CResizingDialog {
  DECLARE_DYNAMIC(COutilsConcur)
 public:
  explicit COutilsConcur(CConcur* parent);
  ~COutilsConcur() override;
  BOOL OnInitDialog() override;

  CBase* Base() const;
  CSqlTable* Resultat() const;
  int EventCode() const;
  CConcur* Concur() const { return m_concur; }

  // The menu of a drop-down button: the chosen identifier, 0 for none.
  UINT ChooseFromMenu(CKeyButton& button, const std::vector<std::pair<UINT, CString>>& items);
  void Progress(int row);
  void Info(const CString& text);
  // The status line, where a refusal is said.
  CWnd* Status();
  // Renames the row's competitor everywhere in the event, all or nothing;
  // the cached code follows. False (the user told, except for a taken code
  // when `quietIfTaken`) when it was not renamed.
  enum class Rename { Done, Taken, Failed };
  Rename RenameRow(int row, const CString& newCode, bool quietIfTaken = false);
  // The provisional codes numbered as tickets after `last` in one batch;
  // those it could not rename keep their code.
  void RenameTicketsAtOnce(long long last);
  // The rows' competitors renamed together (rows[i] takes renames[i]); the
  // codes not renamed go to `refused`, the user told why.
  void RenameRows(const std::vector<int>& rows, const std::vector<std::pair<CString, CString>>& renames,
                  std::vector<CString>& refused);
  // The end of a tool that went through every row: "Traitement Effectué
  // ..." when none was refused, else the refused rows named in a box.
  void Finish(const std::vector<CString>& refused);

  // The code transformations.
  void TransformVsnToFis();
  void TransformFisToVsn();
  void TransformVsnToUnionCard();
  void TransformUnionCardToVsn();
  // The international prefix of the event's activity.
  static CString InternationalPrefix(const CString& activite);
  // The federation and ski-school updates: false when the database refused
  // (the user was told, the list reloaded).
  // The licensees of the cached rows, read once for a run of the
  // federation's updates.
  const FederationLookup& Licensees();
  bool UpdateNations();
  bool UpdateComites();
  bool UpdateClubs();
  bool UpdateAddresses();
  // The address rows written (into the run's batch when one is open).
  bool WriteAddresses(const SqlWrites& writes);
  // An update's writes: gathered into the run's batch when one is open,
  // else written at once (false when refused, the user told).
  bool Write(const ToolWrites& writes);
  bool Write(const SqlWrites& writes);
  bool UpdateBirthYears();
  void UpdateKleSchools();
  // The text files.
  void ImportFile(const CString& path);
  void ImportSaveFile(const CString& path);
  // The distances, run times, tickets.
  void UpdateDistancesByRace();
  void TruncateTimesHundredths();
  void TruncateTimesTenths();
  void TruncateTimes(int unit, const char* question);
  // The tickets: refused (the user told) when the event's tickets go by bundle.
  bool TicketsAllowed(const char* text);

  // The buttons.
  void OnUpdateVsn();
  void OnUpdateDistances();
  void OnFixTickets();
  void OnUnfixTickets();
  void OnUpdateKle();
  void OnTransformExtToKle();
  void OnFixPointOpen();
  void OnDeleteAll();
  void OnImport();
  void OnExport();
  void OnTransformCodes();
  void OnColumnTools();
  void OnColumnLabels();
  void OnNordicChallengeMarking();
  void OnUpdateTeams();
  void OnTruncateTimes();

  CKeyButton m_btnMajVsn, m_btnDistances, m_btnFixTickets, m_btnUnfixTickets, m_btnMajKle, m_btnExtKle,
      m_btnPointOpen, m_btnSuppression, m_btnImport, m_btnExport, m_btnCodes, m_btnColonnes, m_btnLibelles,
      m_btnNordic, m_btnEquipes, m_btnTronquer;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  CConcur* m_concur;
  std::unique_ptr<FederationLookup> m_licensees;
  // The writes of the federation's updates of one menu choice, written at
  // its end; null outside such a run.
  ToolBatch* m_batch = nullptr;
};
