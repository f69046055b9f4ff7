// The base of every typed value that the database layer holds: a table
// cell, a field of a record, a column of a fetched row. The rest of the
// system reads and writes values only through these virtual operations.
//
// Every value has three text forms that must not be confused:
//  - the display text (Format, with a display format; empty when null),
//  - the SQL literal (FormatSql; "null" when null, texts and dates quoted),
//  - the storage text (ToString / FromString; format-free, read back exactly).
//
// The system's "long" is 32 bits: int32_t throughout, int16_t for "short".
#pragma once

#include <cstdint>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Exceptions.h"

// Type codes as GetType returns them. Finer distinctions (race time against
// plain long, mark against double) are made by the type name.
enum SqlDataType : int {
  SqlTypeChar = 1,           // fixed or growing text
  SqlTypeVarChar = 2,        // variable text
  SqlTypeShort = 3,
  SqlTypeLong = 4,           // also race times and ranks
  SqlTypeDouble = 5,         // also marks
  SqlTypeDate = 6,
  SqlTypeSmallDatetime = 7,
  SqlTypeDatetime = 8,
  SqlTypePeriod = 9,
  SqlTypeBinary = 10,        // blob or object
};

class CSqlData : public CObject {
  DECLARE_DYNAMIC(CSqlData)

 public:
  ~CSqlData() override = default;

  bool IsNull() const { return m_null != 0; }

  virtual void SetNull(bool flag = true);
  virtual bool IsText() const { return false; }
  virtual bool IsNumeric() const { return false; }
  virtual bool IsDate() const { return false; }
  virtual bool IsFixedSize() const { return true; }
  // An absent or empty format means the class's default.
  virtual CString& Format(CString& out, const char* format = nullptr) const = 0;
  virtual CString& FormatSql(CString& out) const = 0;
  virtual CString& GetTypeName(CString& out) const = 0;
  virtual int GetType() const = 0;
  virtual int GetSize() const = 0;
  virtual void SetSize(int n);
  // The raw value: a text buffer, bytes, the stored pointer, or the address
  // of the number or of the date's or period's parts.
  virtual void* GetData() = 0;
  virtual int16_t GetShort() const;
  virtual int32_t GetLong() const;
  virtual double GetDouble() const;
  virtual void Set(double value, const char* format = nullptr);
  virtual void Set(int32_t value, const char* format = nullptr);
  virtual void Set(int16_t value, const char* format = nullptr);
  virtual void Set(const char* text, const char* format = nullptr);
  virtual void Concat(const char* text);
  virtual CString& ToString(CString& out) const = 0;
  virtual void FromString(const char* text) = 0;
  // Set (text) and FromString for a text read from a file: false, the value
  // left as it was, for a text that is not a value of the column's type or
  // does not fit it (a number's class checks it; the others read as Set and
  // FromString do).
  virtual bool SetChecked(const char* text, const char* format = nullptr);
  virtual bool FromStringChecked(const char* text);
  // A new copy on the heap, owned by the caller.
  virtual CSqlData* New() const;
  // Between two values of one column (same class, same capacity).
  virtual void CopyTo(CSqlData& other) const;
  // Read by its sign: negative before, 0 equal, positive after.
  virtual int Compare(const CSqlData& other) const;
  // This value becomes a op b; a may be this value itself.
  // Codes: '*', '+', '-', '/', 'M' (larger), 'm' (smaller).
  virtual void Compute(char op, const CSqlData& a, double b);
  virtual void Compute(char op, const CSqlData& a, int32_t b);
  virtual void Compute(char op, const CSqlData& a, const CSqlData& b);

  const void* GetData() const { return const_cast<CSqlData*>(this)->GetData(); }

  // The three text forms as return values, for callers that want no out text.
  CString Text(const char* format = nullptr) const { CString s; Format(s, format); return s; }
  CString SqlText() const { CString s; FormatSql(s); return s; }
  CString StorageText() const { CString s; ToString(s); return s; }
  CString TypeName() const { CString s; GetTypeName(s); return s; }

 protected:
  CSqlData() = default;
  CSqlData(const CSqlData&) = default;
  CSqlData& operator=(const CSqlData&) = default;

  // Null before set, two nulls equal; *decided is false when both are set.
  int CompareNulls(const CSqlData& other, bool* decided) const;

  // A table's column arrays keep the flag of each cell.
  friend class CSqlColumnStore;
  uint8_t m_null = 1;
};

// The quoting of a text for an SQL literal: every quote is doubled, every
// other character (a backslash too) kept. The caller adds the quotes.
CString SqlEscapeQuotes(const char* text);
// The condition that a column begins with the text as typed, the same on
// every engine: "%" and "_" are letters there, and a backslash too (MariaDB's
// default escape), the pattern's escape being named.
CString SqlBeginsWith(const char* column, const char* text);

// Removes the blanks at the end of a zero-terminated buffer, in place.
void TrimTrailingBlanks(char* buffer);

// What an engine throws (by pointer) instead of reporting, when told to.
class CSqlEngineException : public CException {
 public:
  CSqlEngineException(const char* message, const char* location, const char* serverMessage,
                      int nativeError, const char* sqlState);
  CString GetErrorMessage() const override { return m_message; }

  CString m_message;
  CString m_location;       // class name, "::", operation
  CString m_serverMessage;  // the server's or driver's own text
  int m_nativeError;
  CString m_sqlState;       // five characters
};
