#include "sql/SqlData.h"

#include <cstring>

#include "platform/UserInterface.h"

IMPLEMENT_DYNAMIC(CSqlData, CObject)

namespace {

// What a caller meets when it uses an operation that the value's class does
// not provide: a programming error, shown and otherwise ignored.
void NotProvided(const char* operation) {
  CString text = CString("CSqlData::") + operation + " Fonction virtuelle pure !";
  AfxMessageBox(text, MB_OK);
}

}  // namespace

void CSqlData::SetNull(bool flag) { m_null = flag ? 1 : 0; }

void CSqlData::SetSize(int) { NotProvided("SetSize"); }

int16_t CSqlData::GetShort() const {
  NotProvided("GetShort");
  return 0;
}

int32_t CSqlData::GetLong() const {
  NotProvided("GetLong");
  return 0;
}

double CSqlData::GetDouble() const {
  NotProvided("GetDouble");
  return 0.0;
}

void CSqlData::Set(double, const char*) { NotProvided("Set"); }
void CSqlData::Set(int32_t, const char*) { NotProvided("Set"); }
void CSqlData::Set(int16_t, const char*) { NotProvided("Set"); }
void CSqlData::Set(const char*, const char*) { NotProvided("Set"); }

bool CSqlData::SetChecked(const char* text, const char* format) {
  Set(text, format);
  return true;
}

bool CSqlData::FromStringChecked(const char* text) {
  FromString(text);
  return true;
}
void CSqlData::Concat(const char*) { NotProvided("Concat"); }

CSqlData* CSqlData::New() const {
  NotProvided("New");
  return nullptr;
}

void CSqlData::CopyTo(CSqlData& other) const {
  if (&other == this) return;
  // A text of another class keeps its terminator and its capacity only
  // through its own setter: raw bytes would overrun or unterminate it.
  if (other.IsText()) {
    other.FromString(StorageText());
    other.SetNull(IsNull());
    return;
  }
  const int size = GetSize();
  if (IsFixedSize()) {
    void* target = other.GetData();
    const void* source = GetData();
    // Two values of one column have the same size; never copy more than the
    // smaller of the two holds.
    const int n = size < other.GetSize() ? size : other.GetSize();
    if (target && source && n > 0) std::memmove(target, source, n);
  } else if (GetData() != nullptr) {
    other.SetSize(size);
    void* target = other.GetData();
    const int n = size < other.GetSize() ? size : other.GetSize();
    if (target && n > 0) std::memmove(target, GetData(), n);
  } else {
    other.SetSize(0);
  }
  other.SetNull(IsNull());
}

int CSqlData::CompareNulls(const CSqlData& other, bool* decided) const {
  *decided = true;
  if (IsNull()) return other.IsNull() ? 0 : -1;
  if (other.IsNull()) return 1;
  *decided = false;
  return 0;
}

int CSqlData::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  // Two set values of a class without an order are never equal.
  return decided ? r : 10;
}

void CSqlData::Compute(char, const CSqlData&, double) { SetNull(true); }
void CSqlData::Compute(char, const CSqlData&, int32_t) { SetNull(true); }
void CSqlData::Compute(char, const CSqlData&, const CSqlData&) { SetNull(true); }

CString SqlEscapeQuotes(const char* text) {
  // A backslash is kept: the bound paths store it, so the literal must too.
  CString s(text);
  s.Replace("'", "''");
  return s;
}

CString SqlBeginsWith(const char* column, const char* text) {
  CString pattern;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '!' || *p == '%' || *p == '_') pattern += '!';
    pattern += *p;
  }
  return CString(column) + " Like '" + SqlEscapeQuotes(pattern) + "%' Escape '!'";
}

void TrimTrailingBlanks(char* buffer) {
  if (!buffer) return;
  size_t n = std::strlen(buffer);
  while (n > 0 && buffer[n - 1] == ' ') buffer[--n] = '\0';
}

CSqlEngineException::CSqlEngineException(const char* message, const char* location,
                                         const char* serverMessage, int nativeError,
                                         const char* sqlState)
    : m_message(message),
      m_location(location),
      m_serverMessage(serverMessage),
      m_nativeError(nativeError),
      m_sqlState(sqlState) {}
