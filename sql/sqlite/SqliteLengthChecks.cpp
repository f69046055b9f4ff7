// SQLite keeps a text of any length in a char(n) column, which the system
// then reads back cut: every write through this connection is checked
// against the declared lengths by triggers of the connection (temporary:
// nothing is added to the file), so that a value too long is refused by
// the statement that writes it, whichever road it came by.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DataFormat.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

constexpr const char* kTriggerPrefix = "nivalo_longueur_";
// Heads each statement of the checks' own, so that a trace can leave them out.
constexpr const char* kMark = "/* longueurs */ ";
// Three arguments a column after the three of the row.
constexpr size_t kColumnsACall = 40;

CString Quote(const CString& name) {
  CString q(name);
  q.Replace("\"", "\"\"");
  return "\"" + q + "\"";
}

CString Literal(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

int64_t SchemaVersion(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int64_t version = -1;
  if (sqlite3_prepare_v2(db, "/* longueurs */ PRAGMA main.schema_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    version = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return version;
}

struct Limited {
  CString name;
  int capacity;
};

// nivalo_too_long(table, key name, key value, column, capacity, value, ...):
// the refusal of the first value longer than its column, counted in bytes
// (the system's texts are one byte a character).
void TooLong(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto text = [&](int i) {
    const unsigned char* t = sqlite3_value_text(argv[i]);
    return CString(t ? reinterpret_cast<const char*>(t) : "");
  };
  for (int i = 3; i + 2 < argc; i += 3) {
    const int capacity = sqlite3_value_int(argv[i + 1]);
    if (sqlite3_value_type(argv[i + 2]) == SQLITE_NULL || sqlite3_value_bytes(argv[i + 2]) <= capacity) continue;
    const CString key = sqlite3_value_type(argv[2]) == SQLITE_NULL ? CString() : text(1) + " = " + text(2);
    const CString refusal = TooLongRefusal(text(0), text(i), capacity, text(i + 2), key);
    sqlite3_result_error(ctx, refusal.GetString(), refusal.GetLength());
    return;
  }
  sqlite3_result_null(ctx);
}

}  // namespace

bool IsLengthCheckStatement(const char* traced) {
  if (!traced) return false;
  const CString text(traced);
  return text.Left(static_cast<int>(std::strlen(kMark))) == kMark ||
         text.Find(CString("-- TRIGGER ") + kTriggerPrefix) == 0;
}

void CSqlSqlite::EnsureLengthChecks() {
  if (!m_db) return;
  const int64_t version = SchemaVersion(m_db);
  if (version == m_checkedSchema) return;
  sqlite3_create_function(m_db, "nivalo_too_long", -1, SQLITE_UTF8, nullptr, TooLong, nullptr, nullptr);
  // Only the tables made or changed since, or whose checks a rollback
  // undid, are looked at again: a schema is made a table at a time.
  std::map<std::string, std::vector<CString>> made;
  {
    sqlite3_stmt* s = nullptr;
    const CString sql = CString(kMark) +
                        "Select name, tbl_name From sqlite_temp_master Where type = 'trigger' And name Like '" +
                        kTriggerPrefix + "%'";
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        made[reinterpret_cast<const char*>(sqlite3_column_text(s, 1))].emplace_back(
            reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
  }
  std::map<std::string, std::string> tables;
  {
    sqlite3_stmt* s = nullptr;
    const CString sql = CString(kMark) +
                        "Select name, sql From main.sqlite_master Where type = 'table' And name Not Like 'sqlite~_%' "
                        "Escape '~'";
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 1);
        tables[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = text ? reinterpret_cast<const char*>(text) : "";
      }
    sqlite3_finalize(s);
  }
  for (auto it = m_lengthChecked.begin(); it != m_lengthChecked.end();)
    it = tables.count(it->first) ? std::next(it) : m_lengthChecked.erase(it);
  bool ok = true;
  auto run = [&](const CString& sql) { ok = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK && ok; };
  for (const auto& [tableName, definition] : tables) {
    const auto checked = m_lengthChecked.find(tableName);
    const size_t existing = made.count(tableName) ? made[tableName].size() : 0;
    if (checked != m_lengthChecked.end() && checked->second.first == definition && checked->second.second == existing)
      continue;
    for (const CString& old : made[tableName]) run(kMark + CString("Drop Trigger If Exists temp.") + Quote(old));
    const CString table(tableName.c_str());
    std::vector<Limited> limited;
    CString key;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, kMark + CString("PRAGMA main.table_info(") + Literal(table) + ")", -1, &s, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        if (!name) continue;
        if (key.IsEmpty() && sqlite3_column_int(s, 5) == 1) key = name;
        std::unique_ptr<CSqlField> field(MakeSqliteField(type ? type : "", SQLITE_TEXT, name));
        const int capacity = field ? TextColumnCapacity(*field) : 0;
        if (capacity > 0) limited.push_back({name, capacity});
      }
    sqlite3_finalize(s);
    const CString on = " On main." + Quote(table);
    const CString keyValue = key.IsEmpty() ? CString("null") : "NEW." + Quote(key);
    auto call = [&](const std::vector<Limited>& columns) {
      CString when, args = Literal(table) + ", " + Literal(key) + ", " + keyValue;
      for (const Limited& c : columns) {
        when += (when.IsEmpty() ? "" : " Or ") + CString("length(Cast(NEW.") + Quote(c.name) + " As Blob)) > ";
        when.AppendFormat("%d", c.capacity);
        args += ", " + Literal(c.name);
        args.AppendFormat(", %d, NEW.", c.capacity);
        args += Quote(c.name);
      }
      return " When " + when + " Begin Select nivalo_too_long(" + args + "); End";
    };
    int number = 0;
    auto name = [&]() { return Quote(kTriggerPrefix + table + FormatInt("_%-d", number++)); };
    if (!limited.empty()) {
      // A function takes at most 127 arguments: a wide table's insert is
      // checked by several triggers, each for a few dozen columns.
      for (size_t first = 0; first < limited.size(); first += kColumnsACall)
        run(kMark + CString("Create Temp Trigger ") + name() + " Before Insert" + on +
            call(std::vector<Limited>(limited.begin() + static_cast<std::ptrdiff_t>(first),
                                      limited.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(limited.size(), first + kColumnsACall)))));
      // One a column: a row whose other column was stored too long by an
      // older program can still be mended.
      for (const Limited& c : limited)
        run(kMark + CString("Create Temp Trigger ") + name() + " Before Update Of " + Quote(c.name) + on + call({c}));
    }
    m_lengthChecked[tableName] = {definition, static_cast<size_t>(number)};
  }
  // Made inside a transaction, they go with its rollback: looked at again then.
  m_checkedSchema = ok ? version : -1;
}
