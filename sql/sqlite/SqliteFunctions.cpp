// SQL functions that the statements written for the other back ends use
// (positions and pieces of texts, parts of dates, concatenation), so that
// they run on SQLite too. Positions and lengths count bytes; a wrong
// argument gives NULL, never an error.
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <string_view>

#include "sql/SqlDate.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

bool IsNumberLike(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT || t == SQLITE_TEXT;
}

const char* TextOf(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? reinterpret_cast<const char*>(t) : "";
}

std::string_view ViewOf(sqlite3_value* v) {
  const char* t = TextOf(v);
  return std::string_view(t, static_cast<size_t>(sqlite3_value_bytes(v)));
}

// INTEGER unchanged, FLOAT truncated toward zero, TEXT as atoi reads it.
long long NumberOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    case SQLITE_FLOAT: return static_cast<long long>(sqlite3_value_double(v));
    default: return atoi(TextOf(v));
  }
}

void ResultText(sqlite3_context* ctx, std::string_view text) {
  // An empty view may have no data at all, which SQLite would take for NULL.
  sqlite3_result_text(ctx, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Instr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_type(argv[1]) != SQLITE_TEXT)
    return sqlite3_result_null(ctx);
  std::string_view text = ViewOf(argv[0]);
  std::string_view part = ViewOf(argv[1]);
  size_t pos = text.find(part);
  sqlite3_result_int(ctx, pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1);
}

void Substring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT || !IsNumberLike(argv[1]))
    return sqlite3_result_null(ctx);
  long long start = NumberOf(argv[1]);
  if (start < 0) return sqlite3_result_null(ctx);
  long long length = argc >= 3 && IsNumberLike(argv[2]) ? NumberOf(argv[2]) : -1;
  std::string_view text = ViewOf(argv[0]);
  size_t begin = start == 0 ? 0 : static_cast<size_t>(start - 1);
  if (begin >= text.size()) return ResultText(ctx, {});
  ResultText(ctx, length < 0 ? text.substr(begin) : text.substr(begin, static_cast<size_t>(length)));
}

void LeftOrRight(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
  if (argc != 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT || !IsNumberLike(argv[1]))
    return sqlite3_result_null(ctx);
  long long n = NumberOf(argv[1]);
  if (n <= 0) return sqlite3_result_null(ctx);
  std::string_view text = ViewOf(argv[0]);
  if (static_cast<size_t>(n) >= text.size()) return ResultText(ctx, text);
  ResultText(ctx, left ? text.substr(0, n) : text.substr(text.size() - n));
}

void LeftString(sqlite3_context* ctx, int argc, sqlite3_value** argv) { LeftOrRight(ctx, argc, argv, true); }
void RightString(sqlite3_context* ctx, int argc, sqlite3_value** argv) { LeftOrRight(ctx, argc, argv, false); }

// A part of a stored date "yyyy?mm?dd": `first` and `count` bytes, in a text
// of at least `minLength` bytes.
void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv, int first, int count, int minLength) {
  if (argc != 1) return sqlite3_result_null(ctx);
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: return sqlite3_result_int64(ctx, static_cast<long long>(sqlite3_value_double(argv[0])));
    case SQLITE_TEXT: break;
    default: return sqlite3_result_null(ctx);
  }
  std::string_view text = ViewOf(argv[0]);
  if (first == 0 && text.size() < 4) return sqlite3_result_int(ctx, atoi(std::string(text).c_str()));
  if (static_cast<int>(text.size()) < minLength) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, atoi(std::string(text.substr(first, count)).c_str()));
}

void Year(sqlite3_context* ctx, int argc, sqlite3_value** argv) { DatePart(ctx, argc, argv, 0, 4, 4); }
void Month(sqlite3_context* ctx, int argc, sqlite3_value** argv) { DatePart(ctx, argc, argv, 5, 2, 7); }
void Day(sqlite3_context* ctx, int argc, sqlite3_value** argv) { DatePart(ctx, argc, argv, 8, 2, 10); }

void Concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out;
  char number[64];
  for (int i = 0; i < argc; ++i) {
    switch (sqlite3_value_type(argv[i])) {
      case SQLITE_INTEGER:
        snprintf(number, sizeof number, "%lld", static_cast<long long>(sqlite3_value_int64(argv[i])));
        out += number;
        break;
      case SQLITE_FLOAT:
        snprintf(number, sizeof number, "%f", sqlite3_value_double(argv[i]));
        out += number;
        break;
      case SQLITE_TEXT:
        out += ViewOf(argv[i]);
        break;
      default:
        break;
    }
  }
  ResultText(ctx, out);
}

// getdate of the other back ends, which the dialect rewrite calls now: the
// platform clock's local date and time, in the storage form of a date-time.
void Now(sqlite3_context* ctx, int, sqlite3_value**) {
  CSqlDatetime now;
  now.SetNow();
  CString text;
  now.ToString(text);
  ResultText(ctx, text.str());
}

}  // namespace

void RegisterSqliteFunctions(sqlite3* db) {
  struct Function {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Function functions[] = {
      {"instr", 2, Instr},       {"substring", -1, Substring}, {"leftstring", 2, LeftString},
      {"rightstring", 2, RightString}, {"year", 1, Year},      {"month", 1, Month},
      {"day", 1, Day},           {"concat", -1, Concat},
  };
  for (const Function& f : functions)
    sqlite3_create_function(db, f.name, f.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.call,
                            nullptr, nullptr);
  // Not deterministic: each statement reads the clock again. Under both
  // names, since the INSERT heads of the bound paths are not rewritten.
  for (const char* name : {"now", "getdate"})
    sqlite3_create_function(db, name, 0, SQLITE_UTF8, nullptr, Now, nullptr, nullptr);
}
