// The SQL Server idiom of the system's statements, rewritten for SQLite: a
// select whose into clause names a #table creates a temporary table tmp...,
// later #names refer to it, and getdate is now.
//
// A "#" or a getdate inside a quoted literal is data ('Club #1'), never a
// table name or a call: the literals are left as they were written.
#include <cstring>
#include <vector>

#include "sql/sqlite/SqlSqlite.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Marks the bytes inside single-quoted literals, quotes included. A doubled
// quote inside a literal closes and reopens it, which marks it the same.
std::vector<bool> LiteralMask(const CString& s) {
  std::vector<bool> mask(s.GetLength(), false);
  bool inside = false;
  for (int i = 0; i < s.GetLength(); ++i) {
    if (s[i] == '\'') {
      mask[i] = true;
      inside = !inside;
    } else {
      mask[i] = inside;
    }
  }
  return mask;
}

// The first "into #" outside the literals.
int FindIntoHash(const CString& lower, const std::vector<bool>& mask) {
  for (int pos = lower.Find("into #"); pos >= 0; pos = lower.Find("into #", pos + 1))
    if (!mask[pos + 5]) return pos;
  return -1;
}

}  // namespace

void RewriteSqliteDialect(CSqlEngine* engine, CString& s) {
  CString l(s);
  l.MakeLower();
  for (;;) {
    std::vector<bool> mask = LiteralMask(s);
    int into = FindIntoHash(l, mask);
    if (into <= 0 || !IsSpace(l[into - 1])) break;
    int select = l.Find("select");
    if (select < 0 || select > into) break;

    const int nameStart = into + 6;
    int end = nameStart;
    while (end < s.GetLength() && s[end] != ' ' && s[end] != '\t' && s[end] != '\n') ++end;
    CString name = s.Mid(nameStart, end - nameStart);
    // "into #", the name and the character that ended it become blanks.
    const int blankEnd = std::min(end + 1, s.GetLength());
    for (int i = into; i < blankEnd; ++i) {
      s.SetAt(i, ' ');
      l.SetAt(i, ' ');
    }

    int head = -1;
    for (int i = into - 2; i >= 6; --i) {
      if (l[i] == ' ' && strncmp(l.GetString() + i - 6, "select", 6) == 0) {
        head = i - 6;
        break;
      }
    }
    if (head < 0) continue;

    engine->Execute("Drop Table if Exists tmp" + name);
    CString create = "Create Temporary Table tmp" + name + " As ";
    s.Insert(head, create);
    l.Insert(head, create);
  }

  std::vector<bool> mask = LiteralMask(s);
  CString out;
  for (int i = 0; i < s.GetLength(); ++i) {
    if (mask[i]) {
      out += s[i];
    } else if (s[i] == '#') {
      out += "tmp";
    } else if (std::strncmp(s.GetString() + i, "getdate", 7) == 0) {
      out += "now";
      i += 6;
    } else {
      out += s[i];
    }
  }
  s = out;
}
