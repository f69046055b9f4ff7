// The platform's 8-bit string: Windows-1252 bytes with the semantics the
// system's code expects (0-based indexes, neutral answers out of range,
// case folding that knows the accented Windows-1252 letters).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "cp1252.h"

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? n : 0) : std::string()) {}
  CString(char ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
  CString(const std::string& s) : m_s(s) {}
  CString(std::string&& s) : m_s(std::move(s)) {}
  CString(std::string_view s) : m_s(s) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }

  // Out of range reads give 0, as the neutral character.
  char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[i] : '\0'; }
  void SetAt(int i, char c) {
    if (i >= 0 && i < GetLength()) m_s[i] = c;
  }
  char operator[](int i) const { return GetAt(i); }
  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }

  // Out of line: inlined, GCC sees the copy of a literal into the buffer as
  // a possible overlap and warns (a false alarm of its string code).
  CString& operator=(const char* s);
  CString& operator=(char c) { m_s.assign(1, c); return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char c) { m_s += c; return *this; }
  void Append(const char* s, int n) { if (s && n > 0) m_s.append(s, n); }
  void AppendChar(char c) { m_s += c; }

  // Byte-wise (unsigned) comparison: negative, 0 or positive.
  int Compare(const char* s) const;
  // Comparison with the Windows-1252 letters folded to lower case.
  int CompareNoCase(const char* s) const;
  int Collate(const char* s) const { return Compare(s); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char c);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char c);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char c);
  CString& TrimRight(const char* set);

  int Replace(char oldC, char newC);
  int Replace(const char* oldS, const char* newS);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  int Find(char c, int start = 0) const;
  int Find(const char* s, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  // Successive tokens separated by any of the characters of `tokens`; empty
  // tokens are skipped. start becomes -1 after the last token.
  CString Tokenize(const char* tokens, int& start) const;

  // printf formatting for formats written in the code. Data-driven formats
  // go through the checked formatter (format.h) instead.
  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list args);

  // Direct buffer access, as the platform offers it.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_s;
};

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

// Windows-1252 case folding of one byte.
char ToUpper1252(char c);
char ToLower1252(char c);
