#include "sql/SqlDialect.h"

#include <algorithm>
#include <cctype>
#include <vector>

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

bool EndsTransaction(const CString& sql) {
  const std::string& s = sql.str();
  const std::string mask = SqlQuotedMask(sql);
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    // One statement: its words up to the next ";" outside quotes, comments skipped.
    std::vector<std::string> words;
    for (; i < n && !(s[i] == ';' && !mask[i]); ++i) {
      if (mask[i]) continue;
      // "#" opens a comment on MariaDB; after a word it may name a "#" table.
      if ((s[i] == '-' && i + 1 < n && s[i + 1] == '-') || (s[i] == '#' && words.empty())) {
        while (i < n && s[i] != '\n') ++i;
        if (i == n) break;
        continue;
      }
      if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
        const size_t end = s.find("*/", i + 2);
        i = end == std::string::npos ? n - 1 : end + 1;
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_') {
        std::string word;
        while (i < n && !mask[i] && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
          word += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
        --i;
        if (words.size() < 3 || word == "AUTOCOMMIT") words.push_back(word);
      }
    }
    ++i;
    if (words.empty()) continue;
    const std::string& first = words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    static const char* const kEnding[] = {"BEGIN",   "START",   "COMMIT",   "END",     "XA",     "RENAME",
                                          "TRUNCATE", "LOCK",    "UNLOCK",   "GRANT",   "REVOKE", "FLUSH",
                                          "LOAD",     "ANALYZE", "OPTIMIZE", "REPAIR",  "CHECK",  "INSTALL",
                                          "UNINSTALL", "RESET",  "PURGE",    "CHANGE",  "CACHE",  "VACUUM"};
    for (const char* word : kEnding)
      if (first == word) return true;
    if (first == "ROLLBACK") {
      const bool toSavepoint = second == "TO" || (second == "WORK" && words.size() > 2 && words[2] == "TO");
      if (!toSavepoint) return true;
    }
    if ((first == "CREATE" || first == "DROP" || first == "ALTER") && second != "TEMPORARY") return true;
    if (first == "SET" && std::find(words.begin(), words.end(), "AUTOCOMMIT") != words.end()) return true;
  }
  return false;
}
