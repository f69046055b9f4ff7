#include "sql/SqlText.h"

#include <algorithm>
#include <cstring>

#include "platform/DataFormat.h"

IMPLEMENT_DYNAMIC(CSqlChar, CSqlData)
IMPLEMENT_DYNAMIC(CSqlVarChar, CSqlChar)
IMPLEMENT_DYNAMIC(CSqlText, CSqlChar)
IMPLEMENT_DYNAMIC(CSqlString, CSqlData)
IMPLEMENT_DYNAMIC(CSqlBlob, CSqlData)
IMPLEMENT_DYNAMIC(CSqlObject, CSqlData)

namespace {

// The display of a text: a format given by the data applies only when the
// checked formatter accepts it; otherwise the text itself is shown.
CString& FormatTextValue(CString& out, bool isNull, const char* text, const char* format) {
  if (isNull) {
    out.Empty();
  } else if (format && *format) {
    if (!TryFormatText(out, format, text)) out = text;
  } else {
    out = text;
  }
  return out;
}

CString& QuoteText(CString& out, bool isNull, const char* text) {
  if (isNull) {
    out = "null";
  } else {
    out = "'";
    out += SqlEscapeQuotes(text);
    out += "'";
  }
  return out;
}

int CompareBytes(const char* a, const char* b) { return CompareTextBytes(a, b); }

// The text of an operand: the buffer of a text value, else its display.
CString OperandText(const CSqlData& value) {
  if (const auto* c = dynamic_cast<const CSqlChar*>(&value)) return CString(c->GetText());
  if (const auto* s = dynamic_cast<const CSqlString*>(&value)) return s->GetString();
  return value.Text();
}

// "M" keeps the larger of a and b, "m" the smaller; false for other codes
// or a null operand.
bool ChooseText(char op, const CSqlData& a, const CSqlData& b, CString& chosen) {
  if (a.IsNull() || b.IsNull() || (op != 'M' && op != 'm')) return false;
  CString ta = OperandText(a), tb = OperandText(b);
  int c = CompareBytes(ta, tb);
  if (op == 'M')
    chosen = c < 0 ? tb : ta;
  else
    chosen = c >= 0 ? tb : ta;
  return true;
}

}  // namespace

int CompareTextBytes(const char* a, const char* b) {
  int r = std::strcmp(a, b);  // strcmp compares as unsigned char
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- CSqlChar

CSqlChar::CSqlChar(int capacity) : m_capacity(std::clamp(capacity, 1, kMaxCapacity)) {
  m_buffer = new char[m_capacity + 1];
  m_buffer[0] = '\0';
}

CSqlChar::CSqlChar(int capacity, const char* text) : CSqlChar(capacity) { Set(text); }

CSqlChar::CSqlChar(const CSqlChar& other) : CSqlData(other), m_capacity(other.m_capacity) {
  if (other.m_buffer) {
    m_buffer = new char[m_capacity + 1];
    std::memcpy(m_buffer, other.m_buffer, m_capacity + 1);
  }
}

CSqlChar::~CSqlChar() { delete[] m_buffer; }

CString& CSqlChar::Format(CString& out, const char* format) const {
  return FormatTextValue(out, IsNull(), GetText(), format);
}

CString& CSqlChar::FormatSql(CString& out) const { return QuoteText(out, IsNull(), GetText()); }

CString& CSqlChar::GetTypeName(CString& out) const { return out = "char"; }

void CSqlChar::SetSize(int n) {
  if (n < 1) return;
  n = std::min(n, kMaxCapacity);
  delete[] m_buffer;
  m_buffer = new char[n + 1];
  m_buffer[0] = '\0';
  m_capacity = n;
  m_null = 1;
}

void CSqlChar::StoreText(const char* text) {
  size_t n = std::min(std::strlen(text), static_cast<size_t>(m_capacity));
  std::memmove(m_buffer, text, n);
  m_buffer[n] = '\0';
}

void CSqlChar::Set(const char* text, const char*) {
  if (!text || !*text) {
    m_buffer[0] = '\0';
    m_null = 1;
    return;
  }
  StoreText(text);
  m_null = 0;
}

void CSqlChar::Concat(const char* text) {
  CString joined(GetText());
  joined += text;
  StoreText(joined);
  m_null = 0;
}

CString& CSqlChar::ToString(CString& out) const { return Format(out, nullptr); }

void CSqlChar::FromString(const char* text) { Set(text, nullptr); }

bool CSqlChar::SetChecked(const char* text, const char* format) {
  if (IsFixedSize() && text && std::strlen(text) > static_cast<size_t>(m_capacity)) return false;
  Set(text, format);
  return true;
}

bool CSqlChar::FromStringChecked(const char* text) { return CSqlChar::SetChecked(text, nullptr); }

CSqlData* CSqlChar::New() const { return new CSqlChar(*this); }

void CSqlChar::CopyTo(CSqlData& other) const {
  if (&other == this) return;
  if (auto* c = dynamic_cast<CSqlChar*>(&other)) {
    // Of one column both have the same capacity; a smaller fixed target is
    // cut, a growing one grows.
    c->StoreText(GetText());
    c->SetNull(IsNull());
    return;
  }
  CSqlData::CopyTo(other);
}

int CSqlChar::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  return CompareBytes(GetText(), OperandText(other));
}

void CSqlChar::Compute(char op, const CSqlData& a, const CSqlData& b) {
  CString chosen;
  if (!ChooseText(op, a, b, chosen)) {
    SetNull(true);
    return;
  }
  StoreText(chosen);
  m_null = 0;
}

// ---- CSqlVarChar

CString& CSqlVarChar::GetTypeName(CString& out) const { return out = "varchar"; }

CSqlData* CSqlVarChar::New() const { return new CSqlVarChar(*this); }

// ---- CSqlText

CSqlText::CSqlText(int capacity) : CSqlChar(NoBuffer{}) {
  if (capacity > 0) {
    // Only the first buffer is bounded: the text grows past it to fit.
    m_capacity = std::min(capacity, kMaxCapacity);
    m_buffer = new char[m_capacity + 1];
    m_buffer[0] = '\0';
  }
}

CSqlText::CSqlText(const CSqlText& other) = default;

CString& CSqlText::GetTypeName(CString& out) const { return out = "text"; }

void CSqlText::SetSize(int n) {
  delete[] m_buffer;
  m_buffer = nullptr;
  m_null = 1;
  if (n > 0) {
    m_capacity = n;
    m_buffer = new char[n + 1];
    m_buffer[0] = '\0';
    m_null = 0;
  } else {
    m_capacity = 0;
  }
}

void CSqlText::StoreText(const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  if (n > m_capacity || !m_buffer) {
    // Grow to exactly the text; copy first, as the text may be our own buffer.
    char* grown = new char[std::max(n, 1) + 1];
    std::memcpy(grown, text, n + 1);
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = std::max(n, 1);
    return;
  }
  std::memmove(m_buffer, text, n + 1);
}

void CSqlText::Set(const char* text, const char*) {
  if (!text || !*text) {
    delete[] m_buffer;
    m_capacity = 1;
    m_buffer = new char[2];
    m_buffer[0] = '\0';
    m_null = 0;
    return;
  }
  StoreText(text);
  m_null = 0;
}

CSqlData* CSqlText::New() const { return new CSqlText(*this); }

void CSqlText::CopyTo(CSqlData& other) const {
  if (&other == this) return;
  if (auto* t = dynamic_cast<CSqlText*>(&other)) {
    if (m_buffer) {
      t->SetSize(m_capacity);
      std::memcpy(t->m_buffer, m_buffer, m_capacity + 1);
    } else {
      t->SetSize(0);
    }
    t->SetNull(IsNull());
    return;
  }
  CSqlChar::CopyTo(other);
}

// ---- CSqlString

CSqlString::CSqlString(const char* text) { Set(text); }

CString& CSqlString::Format(CString& out, const char* format) const {
  return FormatTextValue(out, IsNull(), m_text, format);
}

CString& CSqlString::FormatSql(CString& out) const { return QuoteText(out, IsNull(), m_text); }

CString& CSqlString::GetTypeName(CString& out) const { return out = "string"; }

void CSqlString::Set(const char* text, const char*) {
  if (!text) {
    m_text.Empty();
    m_null = 1;
    return;
  }
  m_text = text;
  m_null = m_text.IsEmpty() ? 1 : 0;
}

void CSqlString::Concat(const char* text) {
  m_text += text;
  m_null = 0;
}

CString& CSqlString::ToString(CString& out) const { return Format(out, nullptr); }

void CSqlString::FromString(const char* text) { Set(text, nullptr); }

CSqlData* CSqlString::New() const {
  auto* copy = new CSqlString;
  copy->m_text = Text();
  copy->m_null = m_null;
  return copy;
}

void CSqlString::CopyTo(CSqlData& other) const {
  if (&other == this) return;
  if (auto* s = dynamic_cast<CSqlString*>(&other)) {
    s->m_text = m_text;
    s->m_null = m_null;
    return;
  }
  other.FromString(m_text);
  if (IsNull()) other.SetNull(true);
}

int CSqlString::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  return m_text.Compare(other.Text());
}

void CSqlString::Compute(char op, const CSqlData& a, const CSqlData& b) {
  CString chosen;
  if (!ChooseText(op, a, b, chosen)) {
    SetNull(true);
    return;
  }
  m_text = chosen;
  m_null = 0;
}

// ---- CSqlBlob

CSqlBlob::CSqlBlob(const CSqlBlob& other) : CSqlData(other) {
  m_length = other.m_length;
  if (m_length > 0) {
    m_bytes = new unsigned char[m_length]();
    if (other.m_bytes) std::memcpy(m_bytes, other.m_bytes, m_length);
  }
}

CSqlBlob::~CSqlBlob() { delete[] m_bytes; }

CString& CSqlBlob::Format(CString& out, const char*) const {
  out.Empty();
  return out;
}

CString& CSqlBlob::FormatSql(CString& out) const {
  if (IsNull())
    out = "null";
  else
    out.Empty();
  return out;
}

CString& CSqlBlob::GetTypeName(CString& out) const { return out = "blob"; }

void CSqlBlob::SetSize(int n) {
  delete[] m_bytes;
  m_bytes = nullptr;
  m_length = 0;
  m_null = 1;
  if (n >= 1) {
    m_bytes = new unsigned char[n]();
    m_length = n;
    m_null = 0;
  }
}

void CSqlBlob::SetBytes(int n, const void* data) {
  SetSize(n);
  if (data && m_bytes) std::memcpy(m_bytes, data, n);
}

void CSqlBlob::Append(const void* data, int n) {
  if (n <= 0 || !data) return;
  if (!m_bytes || m_length <= 0) {
    SetBytes(n, data);
    return;
  }
  auto* joined = new unsigned char[static_cast<size_t>(m_length) + n];
  std::memcpy(joined, m_bytes, m_length);
  std::memcpy(joined + m_length, data, n);
  delete[] m_bytes;
  m_bytes = joined;
  m_length += n;
  m_null = 0;
}

CString& CSqlBlob::ToString(CString& out) const {
  out.Empty();
  return out;
}

void CSqlBlob::FromString(const char*) {}

CSqlData* CSqlBlob::New() const { return new CSqlBlob(*this); }

void CSqlBlob::CopyTo(CSqlData& other) const {
  if (&other == this) return;
  auto* b = dynamic_cast<CSqlBlob*>(&other);
  if (!b) return;
  if (IsNull() || !m_bytes) {
    b->SetSize(0);
    return;
  }
  b->SetBytes(m_length, m_bytes);
}

// ---- CSqlObject

CSqlObject::CSqlObject(void* object) { SetObject(object); }

CString& CSqlObject::Format(CString& out, const char*) const {
  out.Empty();
  return out;
}

CString& CSqlObject::FormatSql(CString& out) const {
  if (IsNull())
    out = "null";
  else
    out.Empty();
  return out;
}

CString& CSqlObject::GetTypeName(CString& out) const { return out = "object"; }

CString& CSqlObject::ToString(CString& out) const {
  out.Empty();
  return out;
}

void CSqlObject::FromString(const char*) {}

CSqlData* CSqlObject::New() const { return new CSqlObject(*this); }

void CSqlObject::CopyTo(CSqlData& other) const {
  if (auto* o = dynamic_cast<CSqlObject*>(&other)) o->SetObject(m_object);
}

void CSqlObject::SetObject(void* object) {
  m_object = object;
  m_null = object ? 0 : 1;
}
