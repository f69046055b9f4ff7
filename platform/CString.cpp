/*
 * Implements the string over a std::string, clamping indexes and counts rather than failing on
 * them. Searches answer -1 when nothing is found, and null text is mostly taken as empty.
 * Character tests and comparisons go through unsigned bytes, so accented letters (0x80 and above)
 * sort after ASCII. Editing methods change the string in place; extracting methods return a new
 * one.
 */
#include "CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

unsigned char U(char c) { return static_cast<unsigned char>(c); }

// strchr also matches a set's terminator, so a zero byte is excluded explicitly. A null set
// contains nothing.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

bool IsBlank(char c) {
  unsigned char u = U(c);
  return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\v' || u == '\f';
}

}  // namespace

char ToUpper1252(char c) {
  unsigned char u = U(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // Accented letters lie 32 apart like ASCII ones, except 0xF7, the division sign, which has no
  // case. 0xFF is outside the range because its capital is 0x9F, handled below.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

char ToLower1252(char c) {
  unsigned char u = U(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // 0xD7 is the multiplication sign and must stay as it is.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

CString& CString::operator=(const char* s) {
  m_s = s ? s : "";
  return *this;
}

// Stops at the first zero byte, whereas operator== on two CStrings compares their whole lengths.
int CString::Compare(const char* s) const {
  const char* a = m_s.c_str();
  const char* b = s ? s : "";
  for (;; ++a, ++b) {
    if (U(*a) != U(*b)) return U(*a) < U(*b) ? -1 : 1;
    if (*a == '\0') return 0;
  }
}

int CString::CompareNoCase(const char* s) const {
  const char* a = m_s.c_str();
  const char* b = s ? s : "";
  for (;; ++a, ++b) {
    unsigned char ca = U(ToLower1252(*a));
    unsigned char cb = U(ToLower1252(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == '\0') return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  // Compared by subtraction because first + count could overflow when count is very large. On
  // "abcdef", Mid(4, 10) gives "ef".
  if (count > GetLength() - first) count = GetLength() - first;
  return CString(m_s.substr(first, count));
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(m_s.substr(0, std::min(count, GetLength())));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(m_s.substr(GetLength() - count));
}

// With a null set this returns an empty string, while SpanExcluding returns the whole text.
CString CString::SpanIncluding(const char* set) const {
  int i = 0;
  while (i < GetLength() && InSet(m_s[i], set)) ++i;
  return Left(i);
}

CString CString::SpanExcluding(const char* set) const {
  int i = 0;
  while (i < GetLength() && !InSet(m_s[i], set)) ++i;
  return Left(i);
}

CString& CString::MakeUpper() {
  for (char& c : m_s) c = ToUpper1252(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = ToLower1252(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsBlank(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char c) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == c) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  size_t i = 0;
  while (i < m_s.size() && InSet(m_s[i], set)) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_s.size();
  while (n > 0 && IsBlank(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(char c) {
  size_t n = m_s.size();
  while (n > 0 && m_s[n - 1] == c) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t n = m_s.size();
  while (n > 0 && InSet(m_s[n - 1], set)) --n;
  m_s.resize(n);
  return *this;
}

int CString::Replace(char oldC, char newC) {
  int n = 0;
  for (char& c : m_s)
    if (c == oldC) { c = newC; ++n; }
  return n;
}

// Builds the result in a separate buffer and resumes after each match, so inserted text is never
// searched again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(const char* oldS, const char* newS) {
  if (!oldS || !*oldS) return 0;
  // Copies are taken, so either argument may point into this very string.
  const std::string from(oldS);
  const std::string to(newS ? newS : "");
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(m_s, pos, std::string::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(char c) {
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert(m_s.begin() + index, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (s) m_s.insert(index, s);
  return GetLength();
}

// A count running past the end removes just what is there. The return value is the new length, not
// the number removed.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_s.erase(index, count);
  return GetLength();
}

int CString::Find(char c, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t p = m_s.find(c, start);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const {
  if (!s) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is allowed, unlike in the single-character search: an empty string
  // is found there.
  if (start > GetLength()) return -1;
  size_t p = m_s.find(s, start);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = m_s.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_s[i], set)) return i;
  return -1;
}

// With ";" on "a;;b", the calls return "a" (start 2), then "b" (start 5), then an empty string
// with start -1. The -1 thus comes one call after the last token, so a loop should test start
// after each call.
CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0) return CString();
  int i = start;
  while (i < GetLength() && InSet(m_s[i], tokens)) ++i;
  if (i >= GetLength()) {
    start = -1;
    return CString();
  }
  int j = i;
  while (j < GetLength() && !InSet(m_s[j], tokens)) ++j;
  start = j + 1;
  return Mid(i, j - i);
}

void CString::FormatV(const char* fmt, va_list args) {
  va_list copy;
  // The measuring pass consumes its argument list, so it works on a copy and leaves the original
  // for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) {
    m_s.clear();
    return;
  }
  // One extra byte holds the terminator that vsnprintf writes; it is not part of the stored
  // length.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  m_s.assign(buf.data(), n);
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  // Formatting into a separate string first lets an argument point at this string's own text.
  CString tail;
  va_list args;
  va_start(args, fmt);
  tail.FormatV(fmt, args);
  va_end(args);
  m_s += tail.m_s;
}

// The string really grows to minLength, padded with zeros, and GetLength reports that size until
// ReleaseBuffer cuts it back. The pointer is valid only until the next change that reallocates.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(minLength, '\0');
  return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
  m_s.resize(length > 0 ? length : 0, '\0');
  return m_s.data();
}

// A negative length means up to the first zero byte. The length is capped at the current size, so
// this call can shorten the string but never extend it.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
  if (newLength > GetLength()) newLength = GetLength();
  m_s.resize(newLength);
}
