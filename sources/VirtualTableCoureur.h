// A person source: an in-memory table of the people who can be entered as
// competitors of an event (licensees with their list points, ski-school
// pupils, instructors), with its search criteria, their WHERE text and the
// name of the column whose value becomes the competitor's points.
//
// The column record doubles as the current record: the caller copies the
// chosen row into it before CopyToResultat.
#pragma once

#include "platform/Collections.h"
#include "platform/CString.h"
#include "sql/SqlTable.h"

class CBase;
class CSqlRecord;

class CVirtualTableCoureur : public CSqlTable {
 public:
  // The template's columns without its rows; none without a template.
  CVirtualTableCoureur(CBase* base, const CSqlTable* model);
  ~CVirtualTableCoureur() override;

  // Appends a criterion (IsString "O" or "N"); returns its row.
  int AddCriterion(const char* field, const char* op, const char* data, bool isString);
  // " Where " or " And ", Field, Op and the data of each criterion: a string
  // quoted with its quotes doubled; a number, or a parenthesised list of
  // numbers and quoted texts, as it stands. Any other data of a non-string
  // criterion is written Null, which matches nobody.
  CString BuildCriteriaWhere(bool whereWritten) const;
  // True when a non-string criterion holds data that is neither a number nor
  // such a list: the sources then load nobody and send no statement.
  bool HasUnsafeCriterion() const;
  // The first "Code" criterion renamed, typed and prefixed; false without one.
  bool RenameCodeCriterion(const char* column, bool isString, const char* prefix);
  CString GetCriterionData(const char* field) const;
  CString GetPointColumn() const { return m_pointColumn; }
  void SetPointColumn(const char* column) { m_pointColumn = column ? column : ""; }
  CSqlTable& GetCriteria() { return m_criteria; }
  CBase* GetBase() const { return m_base; }

  // Fills the rows from the criteria; the number of rows.
  virtual int Load() = 0;
  // True when a search makes no sense without a ranking-list code.
  virtual bool NeedsSupportList() const = 0;
  // The current record into the competitor's Resultat and Resultat_Adresse records.
  virtual void CopyToResultat(CSqlRecord& resultat, CSqlRecord& adresse) = 0;
  // Appends the columns to show (this table's fields, not owned), in order,
  // with their labels, widths and formats set.
  virtual void GetGridColumns(CObArray& columns) = 0;

 protected:
  // The column of that name appended to the array, when there is one.
  CSqlField* AddGridColumn(CObArray& columns, const char* name);
  void SetWidth(const char* name, int width);

  CBase* m_base;
  CSqlTable m_criteria;
  CString m_pointColumn;
};

// A new source for the list type ("KLE" pupils, "MON" instructors, any other
// the licensees of that family), with the support list's lists and points
// column for the activity and discipline; owned by the caller.
CVirtualTableCoureur* CreateVirtualCoureurTable(CBase* base, const char* codeListe, const char* typeListe,
                                                const char* activite, const char* discipline, bool validity);

// One person by competitor code into the current record of the cached
// Pistara ("KLE..."), Moniteur ("MON...") or Coureur table, which is
// returned found or not; null when that table is not cached.
CSqlRecord* LoadPersonTableByCode(CBase* base, const char* code);

// Shared by the sources: a record's text, "" without the column; the
// column set from a text when the record has it.
CString FieldText(const CSqlRecord& record, const char* column);
void SetFieldText(CSqlRecord& record, const char* column, const char* text);
bool HasField(const CSqlRecord& record, const char* column);
// True for an optional sign followed by digits only.
bool IsWholeNumber(const char* text);
