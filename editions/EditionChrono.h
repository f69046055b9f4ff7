// The competition list generator: a list of a race's results table (start
// list, results, forerunners, challenges ...) printed from an edition
// definition, with the computations its keys ask for before the rows, the
// row variables and computed columns, status groups and the last row.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "editions/EditionInterface.h"

class CSqlTableChrono;
class CWnd;

// What the sprint qualification dialog answers: the qualified of run 1,
// of run 2 and on the total, then its two checks.
struct SprintQualifValues {
  int run1 = 0, run2 = 0, total = 0;
  bool runsFirst = false, fixCritere = false;
};
// The dialogs of higher layers, registered by them; false is a cancel.
using SprintQualifDialogMaker = std::function<bool(CWnd* parent, SprintQualifValues& values)>;
using JumpFilterDialogMaker = std::function<bool(HWND parent, CString& value)>;
void SetSprintQualifDialogMaker(SprintQualifDialogMaker maker);
void SetJumpFilterDialogMaker(JumpFilterDialogMaker maker);

// Fixes the official results of the table; when nothing could be written
// (a refused write, rows that could not be read) says why and answers false,
// and the edition stops there.
bool FixOfficielOrSay(CSqlTableChrono* table);

class CEditionChrono : public CEditionInterface {
 public:
  // Menu type 1: the type's edition file, 2: its personal file, 3: a file
  // of its own. The table is not owned and may be null.
  CEditionChrono(const char* section, CBase* base, const char* fileName, int menuType, CSqlTableChrono* table);
  ~CEditionChrono() override;
  int GetMenuType() const { return m_menuType; }

  bool Prepare(CLytReportEnv* env) override;
  void BeforeRun() override;
  void EveryRow() override;
  void LastRow() override;
  void Finish() override;
  CString GetContextFileName() override;
  // A file of its own: every such file's section is "EDITION".
  bool KeepsOwnContextValues() const override { return m_menuType == 3; }
  CString GetHeaderFileName() override;
  CString GetFirstHeaderFileName() override;
  CString GetTrailerFileName() override;
  void PrintRupture(EditionRupture& band) override;
  bool ExpandVariables(const CString& reference, const CString& format, EditionDefinition& band,
                       CString& output) override;
  CString GetLabelText(const CString& reference) override;

  void RemoveNotTimed();
  void FillEmptyBibs();
  void BuildStatChrono();
  void AddComputedColumns();
  void ApplyOrderBy();
  void ResolveStatusColumn();
  void ComputeHandiCourseTime();
  void PrintStatusGroupHeading();
  bool HighlightManualNames(CStringArray& contexts);
  void RestoreManualNames(CStringArray& contexts);
  // The ranks that the fixation keys write, in one transaction; false, with
  // the refusal shown and nothing written, when the database refused.
  bool WriteFixations();

  CSqlTableChrono* GetTable() const { return m_table; }
  const CString& GetStatusColumn() const { return m_statusColumn; }

 protected:
  // The table of the current row, or -1 before and after the row pass.
  int CurrentRow() const;
  bool ExpandColumn(const CString& name, const CString& format, CString& output);
  bool ExpandCltCat(const CString& name, CString& output);
  bool ExpandCount(const CString& name, CString& output);
  // The base time of the forerunners in milliseconds.
  virtual int ForerunnersBaseTime();
  CString RowText(const char* column) const;
  // A key of the definition file for menu type 3, or the type's own file.
  CString TypeFileName(bool withEventTypes);
  CString FileKey(const char* key);

  CSqlTableChrono* m_table = nullptr;
  CString m_statusColumn;
  CString m_statusGroup;
  int m_menuType = 1;
  // The rows of each value of a column, by column, for the group counts;
  // taken for a table of m_valueCountRows rows.
  std::map<int, std::unordered_map<std::string, int>> m_valueCounts;
  int m_valueCountRows = -1;
};

// The time of day formatted with strftime; empty when it cannot be.
CString FormatLocalTime(const char* pattern, time_t when);
