// An ordered list of fields, which it owns: the column list of an in-memory
// table (whose values double as its current row) or one fetched row.
//
// Names are matched exactly (byte by byte, case-sensitive); the first field
// of a name wins. Name-based getters and setters raise CInvalidArgException
// for a name that no field bears, so callers test with Find first when a
// column may be absent.
#pragma once

#include "platform/Collections.h"
#include "sql/SqlField.h"

class CSqlRecord : public CObArray {
 public:
  CSqlRecord() = default;
  CSqlRecord(const CSqlRecord& other);
  CSqlRecord& operator=(const CSqlRecord& other);
  ~CSqlRecord() override;

  // Deletes every field.
  void RemoveAll();
  // Takes ownership of the field.
  int AddField(CSqlField* field) { return Add(field); }
  CSqlField* GetField(int i) const { return static_cast<CSqlField*>(GetAt(i)); }
  int GetFieldCount() const { return GetSize(); }

  // Index of the first field of that exact name, or -1.
  int Find(const char* name) const;

  CSqlData* GetValue(const char* name) const;
  CSqlData* GetValueAt(int i) const;
  int32_t GetLong(const char* name) const;
  double GetDouble(const char* name) const;
  CString GetString(const char* name) const;
  CString GetStringAt(int i) const;
  virtual CString GetSqlValueAt(int i) const;
  int GetTypeAt(int i) const;
  CString GetTypeNameAt(int i) const;
  CString GetFormatAt(int i) const;

  // Through the field's Set, so its display format governs parsing.
  void SetLong(const char* name, int32_t value);
  void SetDouble(const char* name, double value);
  void SetString(const char* name, const char* text);
  // Through the field's SetChecked: false when the value refuses the text.
  bool SetChecked(const char* name, const char* text);
  // Nothing when no field has that name.
  void SetNull(const char* name);
  // An index out of range means every field.
  void SetNullAt(int i, bool flag = true);
  void SetNullAll(bool flag = true);
  // An index out of range (-1): true when every field is null.
  bool IsNullAt(int i) const;

  // Field i of the other into field i of this, over the shorter count.
  void CopyValues(const CSqlRecord& other);
  // Each field of the other into this record's field of the same name.
  void CopyValuesByName(const CSqlRecord& other);
  // As CopyValuesByName, through the storage text, so classes may differ.
  void CopyValuesByNameAsText(const CSqlRecord& other);
  // Every field's text, separated by "<>".
  CString JoinTexts() const;
  // The start time of day column shown as hours "h" minutes ":" seconds.
  void SetHeureDepartFormat();

 private:
  // The field of the name; CInvalidArgException when there is none.
  CSqlField* FieldByName(const char* name) const { return GetField(Find(name)); }
};
