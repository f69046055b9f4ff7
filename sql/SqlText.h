// Text, blob and object values. Texts are Windows-1252 bytes; every
// comparison is a byte comparison.
#pragma once

#include "sql/SqlData.h"

// A text of fixed capacity: the buffer holds capacity + 1 bytes. Longer
// texts are cut to the capacity, whether set, appended or computed.
class CSqlChar : public CSqlData {
  DECLARE_DYNAMIC(CSqlChar)

 public:
  // The largest capacity of a fixed buffer. Capacities come from declared
  // column types and service replies; one near the 32-bit limit would
  // overflow the buffer size, and every value of the column holds a buffer.
  static constexpr int kMaxCapacity = 1 << 20;

  // A capacity below 1 is raised to 1, one above kMaxCapacity lowered to
  // it. The new value is null.
  explicit CSqlChar(int capacity);
  CSqlChar(int capacity, const char* text);
  CSqlChar(const CSqlChar& other);
  CSqlChar& operator=(const CSqlChar&) = delete;
  ~CSqlChar() override;

  using CSqlData::Set;
  using CSqlData::Compute;
  using CSqlData::GetData;

  bool IsText() const override { return true; }
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeChar; }
  int GetSize() const override { return m_capacity + 1; }
  void SetSize(int n) override;
  void* GetData() override { return m_buffer; }
  void Set(const char* text, const char* format = nullptr) override;
  void Concat(const char* text) override;
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  // A text longer than a fixed capacity is refused, never cut: what a file
  // gives is stored as it stands or not at all.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  bool FromStringChecked(const char* text) override;
  CSqlData* New() const override;
  void CopyTo(CSqlData& other) const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;

  int GetCapacity() const { return m_capacity; }
  // The text, "" when there is no buffer.
  const char* GetText() const { return m_buffer ? m_buffer : ""; }

 protected:
  // For CSqlText, which may have no buffer at all.
  struct NoBuffer {};
  explicit CSqlChar(NoBuffer) {}
  // Stores the text, cut to the capacity (CSqlText grows first).
  virtual void StoreText(const char* text);

  char* m_buffer = nullptr;
  int m_capacity = 0;
};

class CSqlVarChar : public CSqlChar {
  DECLARE_DYNAMIC(CSqlVarChar)

 public:
  explicit CSqlVarChar(int capacity) : CSqlChar(capacity) {}
  CSqlVarChar(int capacity, const char* text) : CSqlChar(capacity, text) {}
  CSqlVarChar(const CSqlVarChar& other) = default;

  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeVarChar; }
  CSqlData* New() const override;
};

// A text whose buffer grows to fit what Set stores; its capacity may be 0,
// with no buffer.
class CSqlText : public CSqlChar {
  DECLARE_DYNAMIC(CSqlText)

 public:
  explicit CSqlText(int capacity = 0);
  CSqlText(const CSqlText& other);

  using CSqlChar::Set;

  bool IsFixedSize() const override { return false; }
  CString& GetTypeName(CString& out) const override;
  void SetSize(int n) override;
  void Set(const char* text, const char* format = nullptr) override;
  CSqlData* New() const override;
  void CopyTo(CSqlData& other) const override;

 protected:
  // Grows the buffer to fit the text.
  void StoreText(const char* text) override;
};

// A platform string of unlimited length.
class CSqlString : public CSqlData {
  DECLARE_DYNAMIC(CSqlString)

 public:
  CSqlString() = default;
  explicit CSqlString(const char* text);
  CSqlString(const CSqlString& other) = default;

  using CSqlData::Set;
  using CSqlData::Compute;
  using CSqlData::GetData;

  bool IsText() const override { return true; }
  bool IsFixedSize() const override { return false; }
  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeVarChar; }
  int GetSize() const override { return m_text.GetLength() + 1; }
  void* GetData() override { return const_cast<char*>(m_text.GetString()); }
  void Set(const char* text, const char* format = nullptr) override;
  void Concat(const char* text) override;
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  CSqlData* New() const override;
  void CopyTo(CSqlData& other) const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;

  const CString& GetString() const { return m_text; }

 private:
  CString m_text;
};

// Bytes written by the engines' own binary operations; no text forms.
class CSqlBlob : public CSqlData {
  DECLARE_DYNAMIC(CSqlBlob)

 public:
  CSqlBlob() = default;
  CSqlBlob(const CSqlBlob& other);
  CSqlBlob& operator=(const CSqlBlob&) = delete;
  ~CSqlBlob() override;

  using CSqlData::GetData;

  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeBinary; }
  int GetSize() const override { return m_length; }
  // n < 1: no buffer, null; else n zero bytes, not null.
  void SetSize(int n) override;
  void* GetData() override { return m_bytes; }
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  CSqlData* New() const override;
  void CopyTo(CSqlData& other) const override;

  // As SetSize, then the n bytes copied from data when it is not null.
  void SetBytes(int n, const void* data);
  // Appends n bytes; long binary columns are read piece by piece.
  void Append(const void* data, int n);
  int GetLength() const { return m_length; }

 private:
  unsigned char* m_bytes = nullptr;
  int m_length = 0;
};

// A link to an in-memory object that the value does not own.
class CSqlObject : public CSqlData {
  DECLARE_DYNAMIC(CSqlObject)

 public:
  CSqlObject() = default;
  explicit CSqlObject(void* object);
  CSqlObject(const CSqlObject& other) = default;

  using CSqlData::GetData;

  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeBinary; }
  int GetSize() const override { return -1; }
  // The stored pointer itself.
  void* GetData() override { return m_object; }
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  CSqlData* New() const override;
  void CopyTo(CSqlData& other) const override;

  // The value is null exactly when the pointer is null.
  void SetObject(void* object);
  void* GetObject() const { return m_object; }

 private:
  void* m_object = nullptr;
};

// The byte comparison of the text classes (-1, 0, 1), which CSqlChar's
// Compare and the table's sort share.
int CompareTextBytes(const char* a, const char* b);
