// Integer, floating-point, rank and mark values. Number texts always use a
// point as decimal separator.
#pragma once

#include "sql/SqlData.h"

// The one reader of numbers from the text of a file. A whole number is
// digits with an optional sign; a decimal may add a point or a comma and
// its decimals. Blanks around are skipped; anything else (a letter, an
// exponent, "nan", "inf", a second separator) or a number that does not fit
// makes the text refused: false, the output left as it was.
bool ReadWholeNumber(const char* text, int64_t lowest, int64_t highest, int64_t& out);
bool ReadShortNumber(const char* text, int16_t& out);
bool ReadLongNumber(const char* text, int32_t& out);
// Finite only: a decimal of more digits than a double holds is refused.
bool ReadDecimalNumber(const char* text, double& out);
// A text of blanks only, or none: a null cell.
bool IsBlankText(const char* text);

class CSqlShort : public CSqlData {
  DECLARE_DYNAMIC(CSqlShort)

 public:
  CSqlShort() = default;
  explicit CSqlShort(int16_t value) : m_value(value) { m_null = 0; }
  CSqlShort(const CSqlShort&) = default;

  using CSqlData::Set;
  using CSqlData::GetData;

  bool IsNumeric() const override { return true; }
  // A null number is 0, whatever it held before.
  void SetNull(bool flag = true) override;
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeShort; }
  int GetSize() const override { return 2; }
  void* GetData() override { return &m_value; }
  int16_t GetShort() const override { return m_value; }
  int32_t GetLong() const override { return m_value; }
  void Set(int16_t value, const char* format = nullptr) override;
  void Set(const char* text, const char* format = nullptr) override;
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  // An empty or blank text makes the value null.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  bool FromStringChecked(const char* text) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, double b) override;
  void Compute(char op, const CSqlData& a, int32_t b) override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;

 private:
  void ComputeValues(char op, int16_t a, int16_t b);

  int16_t m_value = 0;
};

class CSqlLong : public CSqlData {
  DECLARE_DYNAMIC(CSqlLong)

 public:
  CSqlLong() = default;
  explicit CSqlLong(int32_t value) : m_value(value) { m_null = 0; }
  CSqlLong(const CSqlLong&) = default;
  CSqlLong& operator=(const CSqlLong&) = default;

  using CSqlData::Set;
  using CSqlData::GetData;

  bool IsNumeric() const override { return true; }
  // A null number is 0, whatever it held before: a row read after another
  // never keeps that row's number in a null cell.
  void SetNull(bool flag = true) override;
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeLong; }
  int GetSize() const override { return 4; }
  void* GetData() override { return &m_value; }
  int32_t GetLong() const override { return m_value; }
  void Set(int32_t value, const char* format = nullptr) override;
  void Set(const char* text, const char* format = nullptr) override;
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  // An empty or blank text makes the value null.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  bool FromStringChecked(const char* text) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, double b) override;
  void Compute(char op, const CSqlData& a, int32_t b) override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;

 protected:
  // Stores a op b; a null result for an unknown code, a division by zero or
  // a quotient that does not fit 32 bits.
  void ComputeValues(char op, int32_t a, int32_t b);

  int32_t m_value = 0;
};

// A rank, 1 first. Every number below 1 means no rank; null is -1.
class CSqlClt : public CSqlLong {
  DECLARE_DYNAMIC(CSqlClt)

 public:
  CSqlClt() { m_value = -1; }
  explicit CSqlClt(int32_t value) : CSqlLong(value) {}
  CSqlClt(const CSqlClt&) = default;
  CSqlClt& operator=(const CSqlClt&) = default;

  void SetNull(bool flag = true) override;
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& GetTypeName(CString& out) const override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
};

class CSqlDouble : public CSqlData {
  DECLARE_DYNAMIC(CSqlDouble)

 public:
  CSqlDouble() = default;
  explicit CSqlDouble(double value) : m_value(value) { m_null = 0; }
  CSqlDouble(const CSqlDouble&) = default;
  CSqlDouble& operator=(const CSqlDouble&) = default;

  using CSqlData::Set;
  using CSqlData::GetData;

  bool IsNumeric() const override { return true; }
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeDouble; }
  int GetSize() const override { return 8; }
  void* GetData() override { return &m_value; }
  // -9999.99 when null.
  double GetDouble() const override;
  void Set(double value, const char* format = nullptr) override;
  void Set(const char* text, const char* format = nullptr) override;
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  // An empty or blank text makes the value null.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  bool FromStringChecked(const char* text) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, double b) override;
  void Compute(char op, const CSqlData& a, int32_t b) override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;

 protected:
  double m_value = 0.0;
};

// A judge's mark or score. -100000 is the empty mark; a status is stored as
// -100000 plus a negative race-time status (-100600 absent, ...).
class CSqlNote : public CSqlDouble {
  DECLARE_DYNAMIC(CSqlNote)

 public:
  static constexpr double kNoMark = -100000.0;

  CSqlNote() { m_value = kNoMark; }
  explicit CSqlNote(double value) : CSqlDouble(value) {}
  CSqlNote(const CSqlNote&) = default;
  CSqlNote& operator=(const CSqlNote&) = default;

  void SetNull(bool flag = true) override;
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& GetTypeName(CString& out) const override;
  // -900 when null.
  double GetDouble() const override;
  CString& ToString(CString& out) const override;
  // Both read back the words that ToString writes ("Abs" ...) as their
  // marks, and the numbers as CSqlDouble's do.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  bool FromStringChecked(const char* text) override;
  CSqlData* New() const override;
  // Larger marks first.
  int Compare(const CSqlData& other) const override;
};

// The comparisons of the numeric classes on raw values of two set cells,
// read by sign: each class's Compare and the table's sort share them.
int CompareShortValues(int16_t a, int16_t b);
int CompareLongValues(int32_t a, int32_t b);
// Ranks below 1 (no rank) after every rank.
int CompareRankValues(int32_t a, int32_t b);
int CompareDoubleValues(double a, double b);
// Larger mark first.
int CompareNoteValues(double a, double b);
