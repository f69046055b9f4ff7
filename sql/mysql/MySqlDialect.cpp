#include "sql/mysql/MySqlDialect.h"

#include <string>

#include "sql/SqlEngine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// First occurrence of `what` in `lower` at or after `from` that starts
// outside any quoted text; -1 when there is none.
int FindUnquoted(const std::string& lower, const std::string& mask, const char* what, int from = 0) {
  std::string::size_type pos = from;
  while ((pos = lower.find(what, pos)) != std::string::npos) {
    if (mask[pos] == 0) return static_cast<int>(pos);
    ++pos;
  }
  return -1;
}

// Replaces, outside quoted texts, every `from` by `to` (case-sensitive).
void ReplaceUnquoted(CString& sql, const char* from, const char* to) {
  const std::string s = sql.str();
  const std::string mask = MySqlQuotedMask(sql);
  const std::string f = from;
  std::string out;
  out.reserve(s.size());
  for (std::string::size_type i = 0; i < s.size();) {
    if (mask[i] == 0 && s.compare(i, f.size(), f) == 0) {
      out += to;
      i += f.size();
    } else {
      out += s[i++];
    }
  }
  sql = CString(std::move(out));
}

}  // namespace

std::string MySqlQuotedMask(const CString& sql) {
  const std::string& s = sql.str();
  std::string mask(s.size(), 0);
  char quote = 0;
  for (std::string::size_type i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      mask[i] = quote;
      if (c == quote) {
        if (i + 1 < s.size() && s[i + 1] == quote) {
          mask[++i] = quote;  // a doubled quote stays inside
        } else {
          quote = 0;
        }
      }
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      mask[i] = c;
    }
  }
  return mask;
}

void RewriteMySqlDialect(CString& sql, const std::function<void(const CString&)>& execute) {
  for (;;) {
    CString lowerText(sql);
    lowerText.MakeLower();
    const std::string lower = lowerText.str();
    const std::string mask = MySqlQuotedMask(sql);
    const int into = FindUnquoted(lower, mask, "into #");
    if (into <= 0 || !IsBlank(lower[into - 1])) break;
    const int select = FindUnquoted(lower, mask, "select");
    if (select < 0 || select > into) break;

    const int nameStart = into + 6;
    int nameEnd = nameStart;
    const int length = sql.GetLength();
    while (nameEnd < length && sql[nameEnd] != ' ' && sql[nameEnd] != '\t' && sql[nameEnd] != '\n')
      ++nameEnd;
    const CString name = sql.Mid(nameStart, nameEnd - nameStart);
    const int blankEnd = nameEnd < length ? nameEnd + 1 : nameEnd;
    std::string text = sql.str();
    for (int i = into; i < blankEnd; ++i) text[i] = ' ';

    // The "select" (followed by a space) that the clause belongs to.
    int head = -1;
    for (int i = into - 2; i >= 6; --i) {
      if (lower[i] == ' ' && mask[i] == 0 && lower.compare(i - 6, 6, "select") == 0) {
        head = i - 6;
        break;
      }
    }
    if (head >= 0) {
      // Only a temporary table is dropped: a plain Drop Table would commit
      // the transaction that the statement may be part of.
      if (execute) execute("Drop Temporary Table if Exists tmp" + name);
      // No storage engine is named: the server's default for temporary
      // tables takes every column type, TEXT and BLOB included.
      text.insert(head, ("Create Temporary Table tmp" + name + " ").str());
    }
    sql = CString(std::move(text));
  }
  ReplaceUnquoted(sql, "#", "tmp");
  ReplaceUnquoted(sql, "getdate", "now");
}

void DoubleMySqlBackslashes(CString& sql) {
  if (sql.Find('\\') < 0) return;
  const std::string& s = sql.str();
  const std::string mask = MySqlQuotedMask(sql);
  std::string out;
  out.reserve(s.size() + 8);
  for (std::string::size_type i = 0; i < s.size(); ++i) {
    out += s[i];
    if (s[i] == '\\' && (mask[i] == '\'' || mask[i] == '"')) out += '\\';
  }
  sql = CString(std::move(out));
}

void RewriteMySqlDialect(CSqlEngine* engine, CString& sql) {
  RewriteMySqlDialect(sql, [engine](const CString& drop) {
    if (engine) engine->Execute(drop);
  });
}
