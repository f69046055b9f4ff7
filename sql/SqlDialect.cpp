#include "sql/SqlDialect.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// First occurrence of `what` that starts outside quotes; -1 when none. The
// words looked for hold no quote character, so their first byte decides.
int FindUnquoted(const std::string& lower, const std::string& mask, const char* what) {
  for (std::string::size_type pos = lower.find(what); pos != std::string::npos; pos = lower.find(what, pos + 1))
    if (mask[pos] == 0) return static_cast<int>(pos);
  return -1;
}

}  // namespace

std::string SqlQuotedMask(const CString& sql) {
  const std::string& s = sql.str();
  std::string mask(s.size(), 0);
  char open = 0;
  char close = 0;
  for (std::string::size_type i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (open) {
      mask[i] = open;
      if (c == close) {
        if (i + 1 < s.size() && s[i + 1] == close) {
          mask[++i] = open;  // a doubled closing character stays inside
        } else {
          open = 0;
        }
      }
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      open = c;
      close = c == '[' ? ']' : c;
      mask[i] = c;
    }
  }
  return mask;
}

void RewriteTemporaryTables(SqlDialect dialect, CString& sql, const std::function<void(const CString&)>& drop) {
  // Without a "#" or a getdate there is nothing to rewrite: a grouped insert
  // of many rows is not copied and scanned for it.
  if (sql.Find('#') < 0 && sql.Find("getdate") < 0) return;
  // On SQL Server the clauses are only looked at: `text` is a working copy.
  std::string text = sql.str();
  for (;;) {
    CString lowerText(text);
    lowerText.MakeLower();
    const std::string& lower = lowerText.str();
    const std::string mask = SqlQuotedMask(lowerText);
    const int into = FindUnquoted(lower, mask, "into #");
    if (into <= 0 || !IsBlank(lower[into - 1])) break;
    const int select = FindUnquoted(lower, mask, "select");
    if (select < 0 || select > into) break;

    // The name runs to the first blank, or to a quote that would open a
    // text or a name of its own.
    const int length = static_cast<int>(text.size());
    const int nameStart = into + 6;
    int nameEnd = nameStart;
    while (nameEnd < length && !IsBlank(text[nameEnd]) && mask[nameEnd] == 0) ++nameEnd;
    const int blankEnd = nameEnd < length && IsBlank(text[nameEnd]) ? nameEnd + 1 : nameEnd;
    const CString name(text.substr(nameStart, nameEnd - nameStart));
    for (int i = into; i < blankEnd; ++i) text[i] = ' ';

    if (dialect == SqlDialect::SqlServer) {
      if (drop) drop("Drop table #" + CString(lower.substr(nameStart, nameEnd - nameStart)));
      continue;
    }
    // The "select" followed by a space that the clause belongs to.
    int head = -1;
    for (int i = into - 2; i >= 6; --i) {
      if (lower[i] == ' ' && mask[i - 6] == 0 && lower.compare(i - 6, 6, "select") == 0) {
        head = i - 6;
        break;
      }
    }
    if (head < 0) continue;  // the clause stays blanked, no table is made
    if (dialect == SqlDialect::MySql) {
      // Only a temporary table is dropped: a plain Drop Table would commit
      // the transaction that the statement may be part of. No storage engine
      // is named: the server's default for temporary tables takes every
      // column type, TEXT and BLOB included.
      if (drop) drop("Drop Temporary Table if Exists tmp" + name);
      text.insert(head, ("Create Temporary Table tmp" + name + " ").str());
    } else {
      if (drop) drop("Drop Table if Exists tmp" + name);
      text.insert(head, ("Create Temporary Table tmp" + name + " As ").str());
    }
  }
  if (dialect == SqlDialect::SqlServer) return;

  const std::string mask = SqlQuotedMask(CString(text));
  std::string out;
  out.reserve(text.size() + 16);
  for (std::string::size_type i = 0; i < text.size();) {
    if (mask[i] == 0 && text[i] == '#') {
      out += "tmp";
      ++i;
    } else if (mask[i] == 0 && text.compare(i, 7, "getdate") == 0) {
      out += "now";
      i += 7;
    } else {
      out += text[i++];
    }
  }
  sql = CString(std::move(out));
}
