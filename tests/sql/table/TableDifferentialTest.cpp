// The in-memory table against a plain model of its rows and against SQLite.
//
// Random cases, each a list of operations: columns of every kind (numbers,
// reals, fixed and variable texts with accents and quotes, dates,
// date-times), many nulls, columns of one value that change late, columns
// added to a table with rows, rows inserted anywhere and removed, cells set
// through every setter and through row objects, copies and selections.
// After each operation every cell is read against the model; sorts are
// checked against the heap sort of the model (ties included) and against
// SQLite's Order By, groupings, distinct values, ranks and filters against
// SQLite's answers on the same rows.
//
// Where the table differs from SQL on purpose, SQLite is asked the table's
// own rule: nulls sort last in both directions; a filter compares with the
// table's null rule (two nulls equal, a null before every value), reads ''
// as the empty text of a text column, and joins its conditions from left to
// right; LIKE is a prefix, ignoring the case of
// the Windows-1252 letters; an aggregate over a group holding a null is
// null, and an average divides by every row of the group. Texts are bytes
// (BLOBs in SQLite), compared byte by byte as the table compares them
// without an engine's collation.
//
// The CI run is fixed; by hand, NIVALO_TABLE_DIFF_SEED and
// NIVALO_TABLE_DIFF_OPS (operations in all) run other and longer ones.
// A difference prints its seed and the shortest list of operations that
// still shows it.
#include <sqlite3.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// ---------------------------------------------------------------- values

enum Kind { kLong, kDouble, kChar, kString, kDate, kDatetime, kKinds };
// Indexed by Kind, so the names follow the order of the enumeration; kKinds is the number of kinds
// and has no name here.
const char* const kKindNames[] = {"long", "double", "char", "string", "date", "datetime"};

// One cell as the model keeps it. A value fills the members of its own kind and leaves the others
// at zero, which is what lets the equality below compare them all without knowing the kind.
struct Value {
  bool null = true;
  int32_t l = 0;
  double d = 0;
  std::string s;
  int p[6] = {};  // year, month, day, hour, minute, second

  // Two nulls are equal whatever else they hold, and a null never equals a set value, not even 0.
  // Reals are compared exactly, so a setter that passes through text has to bring back the very
  // same double.
  bool operator==(const Value& o) const {
    if (null || o.null) return null == o.null;
    return l == o.l && d == o.d && s == o.s && std::equal(p, p + 6, o.p);
  }
};

// What the generator knows of a column: how its values are made and how often they are null. The
// position in Model::columns is also the position in the table and the number in SQLite's c0, c1
// and so on.
struct Column {
  Kind kind;
  int capacity;  // of a fixed text
  std::string name;
  int nullRate;       // percent
  // A seed for MakeValue, not the value itself; at the column's null rate it gives null, and then
  // the column holds nulls until `late`.
  uint64_t constant;  // the one value of the column before `late`
  // Compared with the index of the running operation in its list, so it counts operations of the
  // case and not writes to the column.
  int late;           // the operation from which it takes any value; -1 never constant
};

// The mixing step of splitmix64. Each of its steps can be undone, so different inputs give
// different outputs: neighbouring numbers such as seed + n become distinct case seeds that look
// unrelated.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A generator whose numbers depend on its seed alone, so that a case can be run again from its
// seed, and a value made again from its own.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_state(seed) {}
  uint64_t Next() { return m_state = Mix(m_state); }
  // From 0 to n - 1. For n of 0 or less the answer is 0 and no number is drawn, so the state stays
  // as it was.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t m_state;
};

// Words with accents, quotes, cases and prefixes of one another.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    // The source texts are UTF-8 and become Windows-1252, one byte a letter, so lengths and cuts
    // below count letters. The literals split before an "a" need it: a hexadecimal escape takes
    // every hexadecimal digit that follows, and "a" is one.
    for (const char* u : {"L'Alpe", "l'alpe", "\xc3\x89lo\xc3\xafse", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "Zo\xc3\xa9",
                          "zoe", "\xc5\x92uvre", "\xc5\x93uvre", "a", "A", "ab", "abc", "abcdefghijklmno", "\xc3\x87" "a",
                          "\xc3\xa7" "a", "M\xc3\xbcller", "M\xc3\x9cLLER", "d'Or", "x'y''z", "\xc3\xbf", "\xc5\xb8",
                          "\xc5\xa1", "\xc5\xa0", "Durand", "DURAND", "du", "Petit", "p", "''", "Saint-\xc3\x89tienne"})
      w.push_back(cp1252::FromUtf8(u));
    return w;
  }();
  return words;
}

// The value a cell of the column takes from a seed: null at the column's
// rate, else one of few values (ties) or of many.
Value MakeValue(const Column& c, uint64_t seed) {
  // The value depends on the column and the seed alone. ValueFor relies on it: the same seed for
  // every cell makes a column of one value.
  Rng r(seed);
  Value v;
  if (r.Below(100) < c.nullRate) return v;
  v.null = false;
  const bool few = r.Below(2) == 0;
  switch (c.kind) {
    // Few gives -3 to 3, many gives -100000 to 100000. With the 40 rows a table may have, a sum
    // stays near 4 million and fits 32 bits.
    case kLong: v.l = few ? r.Below(7) - 3 : r.Below(200001) - 100000; break;
    // Few gives the quarters from -1.00 to 1.00, many gives -500.00 to 500.00. There are at most
    // two decimals, which is why FilterLiteral and SetCell can write a real with "%.2f" and lose
    // nothing.
    case kDouble: v.d = (few ? (r.Below(9) - 4) * 25 : r.Below(100001) - 50000) / 100.0; break;
    case kChar:
    case kString:
      v.s = Words()[r.Below(static_cast<int>(Words().size()))];
      if (!few) v.s += Words()[r.Below(static_cast<int>(Words().size()))];
      // Cut as the table cuts a fixed text, so the value can be expected back as it is.
      if (c.kind == kChar) v.s = v.s.substr(0, c.capacity);
      if (v.s.empty()) v.null = true;
      break;
    case kDate:
    case kDatetime:
      // Days stop at 28, so that each month and year drawn with them makes a real date.
      v.p[0] = 2020 + r.Below(few ? 2 : 7);
      v.p[1] = 1 + r.Below(few ? 2 : 12);
      v.p[2] = 1 + r.Below(few ? 2 : 28);
      // A plain date draws no time; its last three parts stay zero, and comparisons and Put use
      // them as such.
      if (c.kind == kDatetime) {
        v.p[3] = r.Below(few ? 2 : 24);
        v.p[4] = r.Below(60);
        v.p[5] = r.Below(few ? 2 : 60);
      }
      break;
    default: break;
  }
  return v;
}

// A value as the table's column keeps it: a fixed text cut to its capacity,
// an empty text null.
Value Stored(const Column& c, Value v) {
  // A fresh null rather than v itself, so that a null in the model carries no left-over members.
  if (v.null) return Value();
  if (c.kind == kChar) v.s = v.s.substr(0, c.capacity);
  if ((c.kind == kChar || c.kind == kString) && v.s.empty()) return Value();
  return v;
}

// Year first is the form for storage, filters and SQLite; day first is the form SetCell types in.
// The zeros in front matter: SQLite holds dates as texts, and "2020/02/01" sorts before
// "2020/10/01" as the dates do.
std::string DateText(const Value& v, Kind kind, bool dayFirst = false) {
  char buffer[64];
  if (dayFirst)
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", v.p[2], v.p[1], v.p[0]);
  else
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", v.p[0], v.p[1], v.p[2]);
  std::string text = buffer;
  if (kind == kDatetime) {
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", v.p[3], v.p[4], v.p[5]);
    text += buffer;
  }
  return text;
}

// The storage text of a value of the column (FromString reads it back).
std::string StorageText(const Column& c, const Value& v) {
  // Null has no text of its own. SetThroughRow calls SetNull for a null and does not send this
  // empty text to FromString.
  if (v.null) return std::string();
  char buffer[64];
  switch (c.kind) {
    case kLong: std::snprintf(buffer, sizeof buffer, "%d", v.l); return buffer;
    case kDouble: std::snprintf(buffer, sizeof buffer, "%.6f", v.d); return buffer;
    case kChar:
    case kString: return v.s;
    default: return DateText(v, c.kind);
  }
}

// The object belongs to the caller: SetCell holds it in a unique_ptr, AddColumn gives it to the
// new field.
CSqlData* NewData(const Column& c) {
  switch (c.kind) {
    case kLong: return new CSqlLong;
    case kDouble: return new CSqlDouble;
    case kChar: return new CSqlChar(c.capacity);
    case kString: return new CSqlString;
    case kDate: return new CSqlDate;
    default: return new CSqlDatetime;
  }
}

// The object must be of the column's class, as NewData makes it; the cast of the date kinds rests
// on that. Null is handled first because a null Value still has zeros in its members, and these
// would be stored as a set value.
void Put(const Column& c, const Value& v, CSqlData& data) {
  if (v.null) {
    data.SetNull(true);
    return;
  }
  switch (c.kind) {
    case kLong: data.Set(v.l); break;
    case kDouble: data.Set(v.d); break;
    case kChar:
    case kString: data.Set(v.s.c_str()); break;
    default: static_cast<CSqlGenericDate&>(data).SetDate(v.p[0], v.p[1], v.p[2], v.p[3], v.p[4], v.p[5], 0); break;
  }
}

// What a cell of the table holds, read as the model holds it.
Value Read(const Column& c, const CSqlData& data) {
  // The inverse of Put. Only the members of the column's kind are filled, so the result can be
  // compared with a model value by ==.
  Value v;
  if (data.IsNull()) return v;
  v.null = false;
  switch (c.kind) {
    case kLong: v.l = data.GetLong(); break;
    case kDouble: v.d = data.GetDouble(); break;
    case kChar:
    case kString: v.s = data.Text().str(); break;
    default: {
      // A cast by reference throws when the cell is not a date, so a cell of the wrong class stops
      // the test instead of being read as something else.
      const auto& date = dynamic_cast<const CSqlGenericDate&>(data);
      const int parts[6] = {date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(),
                            date.GetSecond()};
      std::copy(parts, parts + 6, v.p);
      // The model has no fractions of a second. A second of -1 exists in no model value, so a
      // stray fraction shows up as a difference.
      if (date.GetFraction() != 0) v.p[5] = -1;
      break;
    }
  }
  return v;
}

// For messages only. Texts are quoted, which tells the empty text '' from null, and turned back to
// UTF-8 for the console.
std::string Show(const Column& c, const Value& v) {
  if (v.null) return "null";
  if (c.kind == kChar || c.kind == kString) return "'" + cp1252::ToUtf8(v.s) + "'";
  return StorageText(c, v);
}

// The table's comparison of two set values of a column.
int CompareValues(Kind kind, const Value& a, const Value& b) {
  // Answers -1, 0 or 1; K turns the sign round by the direction. Both values must be set, since a
  // null would be compared as 0 or as the empty text: K deals with nulls before it calls this.
  switch (kind) {
    case kLong: return a.l < b.l ? -1 : a.l > b.l;
    case kDouble: return a.d < b.d ? -1 : a.d > b.d;
    case kChar:
    case kString: {
      const int r = std::strcmp(a.s.c_str(), b.s.c_str());  // unsigned bytes
      return r < 0 ? -1 : r > 0;
    }
    default:
      // From the year down to the second, the first part that differs decides; for a plain date
      // the last three are equal zeros.
      for (int i = 0; i < 6; ++i)
        if (a.p[i] != b.p[i]) return a.p[i] < b.p[i] ? -1 : 1;
      return 0;
  }
}

// ---------------------------------------------------------------- model

struct Model {
  // The expected contents of a table. Each row has one value for each column, so a change of the
  // columns must go through all the rows. In the runner's own model, column 0 is the Id, set in
  // each row and different in each.
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
  // Ids only go up and are not given again after a removal, so an Id names one row for the whole
  // run, wherever sorts and insertions move it.
  int nextId = 1;

  // The position of the row with this Id, or -1. A plain search will do for tables of at most 40
  // rows.
  int Find(int id) const {
    for (size_t r = 0; r < rows.size(); ++r)
      if (!rows[r][0].null && rows[r][0].l == id) return static_cast<int>(r);
    return -1;
  }
};

// One sort key: a column position, the same in the model, the table and SQLite, and its direction.
struct Key {
  int column;
  bool descending;
};

// The sort's row comparison: K > 0 puts b after a.
int K(const Model& m, const std::vector<Key>& keys, const std::vector<Value>& a, const std::vector<Value>& b) {
  // The first key that tells the rows apart decides; 0 means a tie on all of them.
  for (const Key& k : keys) {
    const Value& x = a[k.column];
    const Value& y = b[k.column];
    // Nulls are settled before the direction is looked at, so a set value precedes a null for a
    // descending key too. Two nulls tie, and the next key is asked.
    if (!x.null && y.null) return 1;
    if (x.null && !y.null) return -1;
    if (x.null) continue;
    const int r = CompareValues(m.columns[k.column].kind, x, y);
    // Ascending, 1 against 2: the comparison gives -1 and K gives 1, so 2 goes after 1.
    // Descending, the same pair gives -1.
    if (r != 0) return k.descending ? r : -r;
  }
  return 0;
}

// The heap sort, step by step as the table's order of equal rows is defined.
void HeapSort(Model& m, const std::vector<Key>& keys) {
  // Heap sort does not keep the order of equal rows, but the order it gives them is fixed by its
  // steps. Two equal rows A, B come out as B, A: the first sift leaves them, then the root is
  // swapped to the end. Another sort, or a <= for a < below, would give other ties, and the cell
  // check would fail.
  auto& rows = m.rows;
  const int n = static_cast<int>(rows.size());
  // Positions count from 1, so that the children of a node are at 2 * node and 2 * node + 1.
  auto row = [&](int position) -> std::vector<Value>& { return rows[position - 1]; };
  // Moves a row down until neither child belongs after it. The root thus ends as the row that
  // comes last in the sort's order.
  auto sift = [&](int node, int size) {
    while (node <= size / 2) {
      const int l = 2 * node, r = 2 * node + 1;
      // The last parent of an even size has a left child only; reading a right one would go past
      // the heap. That child has no children, so the sift ends here.
      if (size == l) {
        if (K(m, keys, row(node), row(l)) > 0) std::swap(row(node), row(l));
        return;
      }
      // The row changes places with the child that belongs later. When the children tie, the left
      // one is taken, and this choice shows in the final order of equal rows.
      if (K(m, keys, row(node), row(l)) > 0 && K(m, keys, row(l), row(r)) <= 0) {
        std::swap(row(node), row(l));
        node = l;
      } else if (K(m, keys, row(node), row(r)) > 0 && K(m, keys, row(r), row(l)) <= 0) {
        std::swap(row(node), row(r));
        node = r;
      } else {
        return;
      }
    }
  };
  // Builds the heap from the last parent back to the root, so that the heaps below a node are
  // ready when it is sifted. With no row or one row, neither loop runs.
  for (int node = n / 2; node >= 1; --node) sift(node, n);
  // The root is the last of the rows still in the heap: it goes to the end, and the heap shrinks
  // by one. The keys 2, 1, 3 become 3, 1, 2 as a heap, then 2, 1, 3 and at last 1, 2, 3.
  for (int i = n - 1; i >= 1; --i) {
    std::swap(rows[0], rows[i]);
    sift(1, i);
  }
}

// ---------------------------------------------------------------- SQLite

// Windows-1252 upper case, as LIKE compares.
void Upper1252(sqlite3_context* context, int, sqlite3_value** args) {
  // A null cell stays null; the LIKE condition also asks for IS NOT NULL before it looks at the
  // text.
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const unsigned char* p = static_cast<const unsigned char*>(sqlite3_value_blob(args[0]));
  std::string out(reinterpret_cast<const char*>(p), sqlite3_value_bytes(args[0]));
  for (char& ch : out) {
    const unsigned char u = static_cast<unsigned char>(ch);
    // The accented letters lie 32 above their capitals, as a to z do; 0xF7 is the division sign
    // and has no capital. The tests read u, the byte before any change, so one rule cannot act on
    // the result of another.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) ch = static_cast<char>(u - 32);
    // The letters š, œ and ž lie 16 above their capitals, outside the regular range, and ÿ has its
    // capital at 0x9F. Each stays one byte, so the text keeps its length and substr can cut it by
    // the prefix's size.
    if (u == 0x9A || u == 0x9C || u == 0x9E) ch = static_cast<char>(u - 0x10);
    if (u == 0xFF) ch = static_cast<char>(0x9F);
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `out` ends with this function.
  // The result is a BLOB like the cells; SQLite never finds a text equal to a BLOB.
  sqlite3_result_blob(context, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// A BLOB literal, in which quotes and accents need no escape: d'Or becomes X'64274F72'. SQLite
// compares BLOBs byte by byte, unsigned, as CompareValues does.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "X'";
  // Unsigned, or an accented letter could give a negative index into the digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out + "'";
}

// The value as SQLite is to hold it: an integer, a real, a BLOB for a text, or a quoted year-first
// text for a date. Load and the filters both use it, so that a cell and a literal meet in the same
// storage class.
std::string SqlLiteral(const Column& c, const Value& v) {
  if (v.null) return "NULL";
  char buffer[64];
  switch (c.kind) {
    case kLong: return std::to_string(v.l);
    case kDouble:
      // A real for SQLite too, so that its quotients are not whole.
      std::snprintf(buffer, sizeof buffer, "%.17e", v.d);
      return buffer;
    case kChar:
    case kString: return Hex(v.s);
    default: return "'" + DateText(v, c.kind) + "'";
  }
}

// An in-memory database that answers the same questions as the table. Errors are not thrown: their
// text is kept, and the runner asks for Error() after its queries, since a failed query gives no
// rows and would look like an empty answer.
class Sqlite {
 public:
  Sqlite() {
    sqlite3_open(":memory:", &m_db);
    // The name "maj" is the one MakeFilter writes into its LIKE conditions.
    sqlite3_create_function(m_db, "maj", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Upper1252, nullptr,
                            nullptr);
  }
  ~Sqlite() { sqlite3_close(m_db); }
  // Two copies would close the same database handle twice.
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // The model's rows as the table "t": pos, then c0, c1 ... untyped.
  void Load(const Model& m) {
    // The table is dropped and made anew, so it follows the model through added columns and
    // removed rows. A later change of the model is not seen until the next Load.
    Exec("DROP TABLE IF EXISTS t");
    // Columns without a type have no affinity: SQLite converts nothing on the way in, and a real,
    // a BLOB or a date text stays what its literal made it.
    std::string create = "CREATE TABLE t (pos";
    for (size_t c = 0; c < m.columns.size(); ++c) create += ", c" + std::to_string(c);
    Exec(create + ")");
    // One transaction for all the rows rather than one for each insert.
    Exec("BEGIN");
    for (size_t r = 0; r < m.rows.size(); ++r) {
      // The position lets a query give rows back in the order the table holds them; SQL promises
      // none without an Order By.
      std::string insert = "INSERT INTO t VALUES (" + std::to_string(r);
      for (size_t c = 0; c < m.columns.size(); ++c) insert += ", " + SqlLiteral(m.columns[c], m.rows[r][c]);
      Exec(insert + ")");
    }
    Exec("COMMIT");
  }

  // Each row of the query, its columns as the model's values of the kinds.
  std::vector<std::vector<Value>> Query(const std::string& sql, const std::vector<Kind>& kinds) {
    // The kinds must match the query's columns in number and order, because SQLite's columns here
    // have no kind of their own.
    std::vector<std::vector<Value>> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      m_error = sql + ": " + sqlite3_errmsg(m_db);
      return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<Value> row;
      for (size_t i = 0; i < kinds.size(); ++i) {
        Value v;
        const int column = static_cast<int>(i);
        // A null is left as the default Value; the readers below would turn it into 0 or into a
        // null pointer.
        if (sqlite3_column_type(statement, column) != SQLITE_NULL) {
          v.null = false;
          switch (kinds[i]) {
            case kLong: v.l = sqlite3_column_int(statement, column); break;
            case kDouble: v.d = sqlite3_column_double(statement, column); break;
            case kChar:
            case kString:
              v.s.assign(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                         sqlite3_column_bytes(statement, column));
              break;
            default: {
              const char* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
              // A plain date fills the first three parts and leaves the time at zero, as MakeValue
              // does.
              std::sscanf(t, "%d/%d/%d %d:%d:%d", &v.p[0], &v.p[1], &v.p[2], &v.p[3], &v.p[4], &v.p[5]);
            }
          }
        }
        row.push_back(v);
      }
      out.push_back(row);
    }
    // Frees the statement; sqlite3_close refuses to close a database that still has one open.
    sqlite3_finalize(statement);
    return out;
  }
  const std::string& Error() const { return m_error; }

 private:
  void Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // The statement is cut to 200 characters because an insert can carry many literals. SQLite
      // allocates the message, so it goes back through sqlite3_free.
      m_error = sql.substr(0, 200) + ": " + (message ? message : "");
      sqlite3_free(message);
    }
  }
  sqlite3* m_db = nullptr;
  std::string m_error;
};

std::string OrderBy(const std::vector<Key>& keys) {
  // "IS NULL" is 0 for a set cell and 1 for a null, so as a first key it sends nulls to the end in
  // both directions; SQLite alone puts them first when ascending. Column 2 descending becomes "c2
  // IS NULL, c2 DESC".
  std::string out;
  for (const Key& k : keys)
    out += (out.empty() ? "" : ", ") + ("c" + std::to_string(k.column)) + " IS NULL, c" + std::to_string(k.column) +
           (k.descending ? " DESC" : " ASC");
  return out;
}

// ---------------------------------------------------------------- filters

struct Filter {
  // In the filter syntax of the table, with its column names and texts in Windows-1252; a message
  // needs it turned to UTF-8 first.
  std::string text;  // for the table
  std::string sql;   // the same condition for SQLite, the table's rules spelled out
};

std::string FilterLiteral(const Column& c, const Value& v) {
  // The filter's way to write null; MakeFilter gives SQLite the matching literal, which depends on
  // the kind of the column.
  if (v.null) return "''";
  switch (c.kind) {
    case kLong: return std::to_string(v.l);
    case kDouble: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.2f", v.d);
      return buffer;
    }
    case kChar:
    case kString: {
      std::string out = "'";
      // A quote inside the text is doubled, or it would end the literal: d'Or is written 'd''Or'.
      for (char ch : v.s) out += ch == '\'' ? std::string("''") : std::string(1, ch);
      return out + "'";
    }
    default: return "'" + DateText(v, c.kind) + "'";
  }
}

// The table's comparison of the column with a value, as an SQL number.
std::string SqlCompare(const std::string& column, const std::string& literal) {
  // The number is -1, 0 or 1 and never NULL, so the conditions built on it are true or false even
  // under NOT and OR. A null cell against 5 gives -1: it passes "< 5" and "!= 5", where plain SQL
  // would drop the row.
  return "(CASE WHEN " + column + " IS NULL AND " + literal + " IS NULL THEN 0 WHEN " + column +
         " IS NULL THEN -1 WHEN " + literal + " IS NULL THEN 1 WHEN " + column + " < " + literal + " THEN -1 WHEN " +
         column + " > " + literal + " THEN 1 ELSE 0 END)";
}

Filter MakeFilter(const Model& m, uint64_t seed) {
  // The same condition is built twice in parallel, once in the table's words and once in SQLite's.
  // The choices are drawn once and serve both; a draw made for one side alone would make them ask
  // different things.
  Rng r(seed);
  Filter f;
  const int conditions = 1 + r.Below(3);
  static const char* const ops[] = {"=", "!=", ">", "<", ">=", "<="};
  for (int i = 0; i < conditions; ++i) {
    // Column 0 is allowed here: a filter reads the Id and does not change it.
    const int column = r.Below(static_cast<int>(m.columns.size()));
    const Column& c = m.columns[column];
    const std::string name = c.name, sql = "c" + std::to_string(column);
    Value v = Stored(c, MakeValue(c, r.Next()));
    std::string text, condition;
    const int choice = r.Below(10);
    // Whole numbers can be matched by their digits; reals and dates cannot, and with the same draw
    // they get the comparison with '' in the last branch.
    const bool likeable = c.kind == kLong || c.kind == kChar || c.kind == kString;
    const bool textual = c.kind == kChar || c.kind == kString;
    // '' is the empty text for a text column (before every other text, after
    // a null), the null value for the others.
    const std::string nothing = textual ? "X''" : "NULL";
    // Of ten draws, five give a comparison, two an IN, one a NOT IN and two a LIKE or its
    // substitute.
    if (choice < 5) {
      const char* op = ops[r.Below(6)];
      text = name + " " + op + " " + FilterLiteral(c, v);
      // The operator is applied to the comparison's number: "C1 >= 5" becomes "(CASE ...) >= 0".
      condition = SqlCompare(sql, v.null ? nothing : SqlLiteral(c, v)) + " " + (std::string(op) == "!=" ? "<>" : op) +
                  " 0";
    } else if (choice < 8) {
      const bool in = choice < 7;
      std::string items, any;
      const int n = 1 + r.Below(3);
      for (int k = 0; k < n; ++k) {
        Value item = Stored(c, MakeValue(c, r.Next()));
        // A null item is replaced by a value made at a null rate of 0, so a list holds no '' item.
        if (item.null) item = Stored(c, MakeValue(Column{c.kind, c.capacity, "", 0, 0, -1}, r.Next()));
        // A quoted item is read as it stands, its doubled quotes one.
        items += (k ? ", " : "") + FilterLiteral(c, item);
        // IN means equal to one of the items, so one comparison with 0 for each, joined by OR.
        any += (any.empty() ? "" : " OR ") + SqlCompare(sql, SqlLiteral(c, item)) + " = 0";
      }
      if (any.empty()) any = "0";
      text = name + (in ? " IN (" : " NOT IN (") + items + ")";
      // As no comparison is NULL, a null cell passes NOT IN here: it differs from every item.
      // SQL's own NOT IN would give NULL and leave the row out.
      condition = in ? "(" + any + ")" : "NOT (" + any + ")";
    } else if (likeable) {
      std::string prefix;
      if (c.kind == kLong) {
        // The first one to three characters of the number. The prefix goes unquoted into the
        // filter and must read as a number, so the lone "-" that -45 can give is replaced by 1.
        prefix = v.null ? std::string() : std::to_string(v.l).substr(0, 1 + r.Below(3));
        if (prefix == "-" || (prefix.size() > 1 && prefix[0] == '0') || (prefix.rfind("-0", 0) == 0)) prefix = "1";
      } else {
        // From none to three letters. An empty prefix is wanted as well: it makes LIKE ''.
        prefix = v.null ? std::string() : v.s.substr(0, r.Below(4));
        // The case of the prefix's letters does not count.
        for (char& ch : prefix)
          if (r.Below(2) && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      }
      // A passing value and a text column, made only so that FilterLiteral quotes the prefix and
      // doubles its quotes.
      Value p;
      p.null = prefix.empty();
      p.s = prefix;
      const std::string literal = c.kind == kLong ? prefix : FilterLiteral(Column{kString, 0, "", 0, 0, -1}, p);
      text = name + " LIKE " + (prefix.empty() ? std::string("''") : literal);
      // A number is matched by its decimal digits taken as bytes: 1234 is X'31323334'. Text cells
      // are bytes already.
      const std::string cell = c.kind == kLong ? "CAST(CAST(" + sql + " AS TEXT) AS BLOB)" : sql;
      // An empty prefix takes every row, those with a null cell too. Otherwise both sides go
      // through maj, so the case counts on neither, and a null cell does not match.
      condition = prefix.empty() ? std::string("1")
                                 : "(" + sql + " IS NOT NULL AND substr(maj(" + cell + "), 1, " +
                                       std::to_string(prefix.size()) + ") = maj(" + Hex(prefix) + "))";
    } else {
      // The comparison with '': no cell of a text column is the empty text
      // (an empty cell is null); the null cells of another column, or its
      // set ones.
      const bool equal = r.Below(2) == 0;
      text = name + (equal ? " = ''" : " != ''");
      condition = SqlCompare(sql, nothing) + (equal ? " = 0" : " <> 0");
    }
    if (i == 0) {
      f.text = text;
      f.sql = condition;
    } else {
      const bool both = r.Below(2) == 0;
      f.text += both ? " AND " : " OR ";
      f.text += text;
      // The brackets round what came before force the reading from left to right. A OR B AND C
      // becomes ((A) OR (B)) AND (C), where SQL by itself would do the AND first.
      f.sql = "(" + f.sql + ")" + (both ? " AND " : " OR ") + "(" + condition + ")";
    }
  }
  return f;
}

// ---------------------------------------------------------------- cases

enum OpKind {
  // The weights in MakeCase stand in this order, and Describe prints the number, so a new
  // operation needs its weight at the same position.
  kAddColumn,
  kInsertRow,
  kAddNullRow,
  kRemoveRows,
  kSetCell,
  kSetThroughRow,
  kCopyCell,
  kSort,
  kReorder,
  kCopy,
  kSelect,
  kMark,
  kGroup,
  kDistinct,
  kRank,
  kOpKinds
};

// The three numbers are raw draws. Each operation cuts them to the rows and columns there are when
// it runs, so an operation still makes sense after Shrink has removed some before it.
struct Op {
  OpKind kind;
  uint64_t a, b, c;
};

// One case run: the table and the model side by side; the first difference
// is kept, with the calls made up to it.
class Runner {
 public:
  // Runs one list from an empty table and gives the first difference, or the empty text if there
  // was none. Nothing of the table or the model passes from one run to the next, which is what
  // lets Shrink try list after list on one runner.
  std::string Run(const std::vector<Op>& ops, bool log) {
    m_log.clear();
    m_logging = log;
    m_table = std::make_unique<CSqlTable>("T");
    m_model = Model();
    // The pointers belonged to the rows of the table just replaced.
    m_objects.clear();
    m_columnCount = 0;
    // The identity column, never set by the operations.
    AddColumn(Column{kLong, 0, "Id", 0, 0, -1}, Value(), -1);
    // The run stops at the first difference, since table and model have parted and later ones
    // would say nothing new. The check of all cells after each operation ties a fault to the
    // operation that made it.
    for (size_t i = 0; i < ops.size() && m_failure.empty(); ++i) {
      m_index = static_cast<int>(i);
      Apply(ops[i]);
      if (m_failure.empty()) CheckCells(*m_table, m_model, "after " + Describe(ops[i]));
    }
    std::string failure;
    // The exchange empties m_failure as well; a failure left there would end the next run before
    // its first operation.
    failure.swap(m_failure);
    return failure;
  }
  const std::vector<std::string>& Log() const { return m_log; }

 private:
  void Fail(const std::string& what) {
    // The first difference is kept; those that follow are often its consequences.
    if (m_failure.empty()) m_failure = what;
  }
  void Note(const std::string& call) {
    if (m_logging) m_log.push_back(call);
  }
  static std::string Describe(const Op& op) { return "operation " + std::to_string(op.kind); }

  int Rows() const { return static_cast<int>(m_model.rows.size()); }
  int Columns() const { return static_cast<int>(m_model.columns.size()); }
  // A column other than the identity, or -1 when there is none.
  int DataColumn(uint64_t seed) const { return Columns() < 2 ? -1 : 1 + static_cast<int>(seed % (Columns() - 1)); }
  // The search starts at 1, so the Id is never chosen and Rank cannot write over it. Gives -1 when
  // no column is of the kind, and callers must test for it.
  int ColumnOfKind(uint64_t seed, Kind kind) const {
    std::vector<int> found;
    for (int c = 1; c < Columns(); ++c)
      if (m_model.columns[c].kind == kind) found.push_back(c);
    return found.empty() ? -1 : found[seed % found.size()];
  }
  // The value an operation gives a cell: the column's one value while it is
  // constant.
  Value ValueFor(int column, uint64_t seed) const {
    const Column& c = m_model.columns[column];
    // Until operation `late`, the seed asked for gives way to the column's own, so all cells
    // written meanwhile get one value. A column added at operation 5 with 12 drawn has late = 5 +
    // 10 + 12 = 27: operation 27 is the first that can write something else.
    if (c.late >= 0 && m_index < c.late) seed = c.constant;
    return Stored(c, MakeValue(c, seed));
  }

  // Compares a table with its expected contents through several readers: the value object,
  // IsNullAt, and GetLongAt for whole numbers. It also serves for copies and results, each with a
  // model of its own.
  void CheckCells(const CSqlTable& t, const Model& m, const std::string& where) {
    // The sizes come first because the loops below run over the model's rows and columns and read
    // the table at the same positions.
    if (t.GetNbRows() != static_cast<int>(m.rows.size()) || t.GetNbColumns() != static_cast<int>(m.columns.size()))
      return Fail(where + ": " + std::to_string(t.GetNbRows()) + " rows, " + std::to_string(t.GetNbColumns()) +
                  " columns; the model " + std::to_string(m.rows.size()) + ", " + std::to_string(m.columns.size()));
    for (size_t r = 0; r < m.rows.size(); ++r)
      for (size_t c = 0; c < m.columns.size(); ++c) {
        const int row = static_cast<int>(r), column = static_cast<int>(c);
        const Value got = Read(m.columns[c], *t.ViewAt(column, row));
        const Value& want = m.rows[r][c];
        if (!(got == want) || t.IsNullAt(column, row) != want.null)
          return Fail(where + ": row " + std::to_string(r) + " column " + m.columns[c].name + " (" +
                      kKindNames[m.columns[c].kind] + ") holds " + Show(m.columns[c], got) + ", the model " +
                      Show(m.columns[c], want));
        if (m.columns[c].kind == kLong && !want.null && t.GetLongAt(column, row) != want.l)
          return Fail(where + ": GetLongAt of row " + std::to_string(r) + " column " + m.columns[c].name);
      }
    // The row objects kept by the runner belong to its own table; a copy or a result has none to
    // compare.
    if (&t != m_table.get()) return;
    // The row objects asked for stay their rows' objects, with their cells.
    for (const auto& [id, object] : m_objects) {
      const int r = m.Find(id);
      if (r < 0) continue;
      // The same pointer is expected, not merely equal contents: an object handed out must stay
      // with its row when rows are sorted, inserted or removed around it.
      if (t.GetRow(r) != object) return Fail(where + ": row " + std::to_string(r) + " has another object");
      // A record with the table's fields for CopyTo to fill. It gives a second way to read a row,
      // so cell and object are both held to the model.
      CSqlRecord record(t.GetRecord());
      object->CopyTo(record);
      for (size_t c = 0; c < m.columns.size(); ++c)
        if (!(Read(m.columns[c], *record.GetValueAt(static_cast<int>(c))) == m.rows[r][c]))
          return Fail(where + ": the object of row " + std::to_string(r) + " reads " +
                      Show(m.columns[c], Read(m.columns[c], *record.GetValueAt(static_cast<int>(c)))) +
                      " in column " + m.columns[c].name + ", the model " + Show(m.columns[c], m.rows[r][c]));
    }
  }

  void AddColumn(const Column& column, const Value& fill, int position) {
    auto* field = new CSqlField(NewData(column), column.name.c_str());
    // The value put in the field is the one the rows already there are expected to show in the new
    // column, as the model does below.
    Put(column, fill, *field->GetValue());
    // Negative, or at the end: the column is appended by AddColumn. Other positions go through
    // InsertColumn, so both calls are tried.
    if (position < 0 || position >= Columns()) {
      Note("AddColumn " + column.name + " " + kKindNames[column.kind] + " = " + Show(column, fill));
      m_table->AddColumn(field);
      position = Columns();
    } else {
      Note("InsertColumn " + std::to_string(position) + " " + column.name + " " + kKindNames[column.kind] + " = " +
           Show(column, fill));
      if (!m_table->InsertColumn(position, field)) return Fail("InsertColumn refused");
    }
    // The model changes at the same position, in the list of columns and in each row; one without
    // the other would shift the values under the wrong columns.
    m_model.columns.insert(m_model.columns.begin() + position, column);
    for (auto& row : m_model.rows) row.insert(row.begin() + position, Stored(column, fill));
  }

  void Apply(const Op& op) {
    // For operations that need more draws than three. It is seeded from the operation alone, so
    // they come out the same when the list is run again.
    Rng r(op.a ^ (op.b << 1) ^ (op.c << 2));
    CSqlTable& t = *m_table;
    switch (op.kind) {
      case kAddColumn: {
        // At most ten columns with the Id, and below at most 40 rows. Past the limit the operation
        // does nothing, and the case stays quick to check.
        if (Columns() >= 10) return;
        Column c;
        c.kind = static_cast<Kind>(op.a % kKinds);
        c.capacity = 4 + static_cast<int>(op.b % 8);
        // The count only goes up within a run, so no name comes twice and the setters by name find
        // one column.
        c.name = "C" + std::to_string(++m_columnCount);
        c.nullRate = 30 + static_cast<int>((op.b >> 8) % 41);
        c.constant = op.c;
        // One column in three or so starts with one value and is set free 10 to 49 operations
        // later.
        c.late = op.c % 3 == 0 ? m_index + 10 + static_cast<int>((op.c >> 8) % 40) : -1;
        // Added to a table with rows: null, or the column's first value.
        const Value fill = (op.c >> 20) % 2 ? Value() : Stored(c, MakeValue(c, op.c));
        // The position runs from 1 to the number of columns, so nothing is put before the Id: the
        // model finds its rows by column 0. The highest one means the end.
        AddColumn(c, fill, (op.a >> 8) % 2 ? -1 : 1 + static_cast<int>((op.a >> 16) % Columns()));
        return;
      }
      case kInsertRow: {
        if (Rows() >= 40) return;
        // The whole record, or its first fields only (the others null).
        const int fields = (op.b % 4 == 0) ? 1 + static_cast<int>((op.b >> 4) % Columns()) : Columns();
        // A record built from copies of the table's first fields. The Id is among them at least,
        // so the new row can be found.
        CSqlRecord shorter;
        for (int c = 0; c < fields; ++c) shorter.AddField(new CSqlField(*t.GetColumn(c)));
        std::vector<Value> row(Columns());
        row[0].null = false;
        row[0].l = m_model.nextId++;
        for (int c = 0; c < Columns(); ++c) {
          if (c > 0) row[c] = c < fields ? ValueFor(c, r.Next()) : Value();
          if (c < fields) Put(m_model.columns[c], row[c], *shorter.GetValueAt(c));
        }
        int position = static_cast<int>(op.a % (Rows() + 1));
        // Now and then the position asked for is out of range. The table is expected to take a
        // negative one as the start and one past the end as the end, and the model is given that
        // position.
        const int asked = op.c % 10 == 0 ? -5 : op.c % 10 == 1 ? 1000 : position;
        if (asked < 0) position = 0;
        if (asked > Rows()) position = Rows();
        Note("AddRow at " + std::to_string(asked) + " of " + std::to_string(fields) + " fields, Id " +
             std::to_string(row[0].l));
        // With no record given, AddRow takes the table's own. It is used for full rows only, and
        // each field is set, nulls included, so that nothing left there by an earlier use gets
        // into the row.
        if (fields == Columns() && op.c % 2) {
          for (int c = 0; c < Columns(); ++c) Put(m_model.columns[c], row[c], *t.GetRecord().GetValueAt(c));
          t.AddRow(nullptr, asked);
        } else {
          t.AddRow(&shorter, asked);
        }
        m_model.rows.insert(m_model.rows.begin() + position, row);
        return;
      }
      case kAddNullRow: {
        if (Rows() >= 40) return;
        const int id = m_model.nextId++;
        Note("AddNullRow, Id " + std::to_string(id));
        // The model has not grown yet, so its row count is the position the new row should get,
        // the last.
        const int row = t.AddNullRow();
        if (row != Rows()) return Fail("AddNullRow gave row " + std::to_string(row));
        // The new row is null throughout and needs its Id at once, or the model could not find it
        // again.
        t.SetLongAt(0, row, id);
        std::vector<Value> values(Columns());
        values[0].null = false;
        values[0].l = id;
        m_model.rows.push_back(values);
        return;
      }
      case kRemoveRows: {
        if (Rows() == 0) return;
        const int position = static_cast<int>(op.a % Rows());
        // One to three rows, cut so as not to pass the end: at the last row the smaller of 3 and 1
        // leaves a count of 1.
        const int count = 1 + static_cast<int>(op.b % std::min(3, Rows() - position));
        Note("RemoveRows " + std::to_string(position) + ", " + std::to_string(count));
        // Before the model loses the rows, since their Ids are read from it. The objects go with
        // the rows, and a pointer kept here would be followed by the next check.
        for (int k = position; k < position + count; ++k) m_objects.erase(m_model.rows[k][0].l);
        t.RemoveRows(position, count);
        m_model.rows.erase(m_model.rows.begin() + position, m_model.rows.begin() + position + count);
        return;
      }
      case kSetCell: return SetCell(op);
      case kSetThroughRow: {
        const int column = DataColumn(op.b);
        if (Rows() == 0 || column < 0) return;
        const int row = static_cast<int>(op.a % Rows());
        const Column& c = m_model.columns[column];
        const Value v = ValueFor(column, op.c);
        CSqlRow* object = t.GetRow(row);
        // Kept so that the later checks ask whether the row still has this object.
        m_objects[m_model.rows[row][0].l] = object;
        if (op.c % 3 == 0) {
          Note("GetRow(" + std::to_string(row) + ")->CopyFrom a record with " + c.name + " = " + Show(c, v));
          CSqlRecord record(t.GetRecord());
          // The record takes the row's present cells first. CopyFrom writes a whole record back,
          // and the other columns must come out unchanged.
          object->CopyTo(record);
          Put(c, v, *record.GetValueAt(column));
          object->CopyFrom(record);
        } else {
          Note("GetRow(" + std::to_string(row) + ")->GetValueAt(" + c.name + ")->FromString " + Show(c, v));
          // Two ways to the same cell object, each taken in turn by the draw.
          CSqlData* cell = op.c % 3 == 1 ? object->GetValueAt(column) : object->GetCell(column).GetValue();
          if (v.null)
            cell->SetNull(true);
          else
            cell->FromString(StorageText(c, v).c_str());
        }
        m_model.rows[row][column] = v;
        return;
      }
      case kCopyCell: {
        const int column = DataColumn(op.c);
        if (Rows() == 0 || column < 0) return;
        const int from = static_cast<int>(op.a % Rows()), to = static_cast<int>(op.b % Rows());
        if (op.c % 2) {
          Note("SetValueAt(" + m_model.columns[column].name + ", " + std::to_string(to) + ", the table itself, row " +
               std::to_string(from) + ")");
          // The table is source and target at once, and both rows can be the same one.
          t.SetValueAt(column, to, t, column, from);
          m_model.rows[to][column] = m_model.rows[from][column];
        } else {
          // A copy's cells, row by row, as a reader fills a column.
          const CSqlTable copy(t, true);
          std::vector<std::pair<int, int>> pairs;
          // Each pair is the row to write here and the row to read in the copy. A row may come
          // several times, and the last pair for it wins.
          for (int k = 0; k < 1 + r.Below(3); ++k) pairs.emplace_back(r.Below(Rows()), r.Below(Rows()));
          Note("SetValuesAt(" + m_model.columns[column].name + ") from a copy, " + std::to_string(pairs.size()) +
               " pairs");
          t.SetValuesAt(column, copy, column, pairs);
          // The source is a copy, so the pairs read the cells as they were before the first write.
          // (0, 1) and (1, 0) exchange two cells; reading the changing model would give both the
          // same value.
          const Model before = m_model;
          for (const auto& [here, there] : pairs) m_model.rows[here][column] = before.rows[there][column];
        }
        return;
      }
      case kSort: return Sort(op);
      case kReorder: {
        std::vector<int> order(Rows());
        for (int i = 0; i < Rows(); ++i) order[i] = i;
        // A Fisher-Yates shuffle, so each row number stays in the list exactly once.
        for (int i = Rows() - 1; i > 0; --i) std::swap(order[i], order[r.Below(i + 1)]);
        Note("ReorderRows, a permutation of " + std::to_string(Rows()));
        t.ReorderRows(order);
        const auto rows = m_model.rows;
        // The list says which old row comes to each place: 2, 0, 1 puts the third row first.
        for (int i = 0; i < Rows(); ++i) m_model.rows[i] = rows[order[i]];
        return;
      }
      case kCopy: return Copy(op);
      case kSelect:
      case kMark: return Select(op);
      case kGroup: return Group(op);
      case kDistinct: {
        const int column = static_cast<int>(op.a % Columns());
        const Column& c = m_model.columns[column];
        Note("SelectDistinct(" + c.name + ")");
        // The result is a new table that the caller must delete, as with the other selections held
        // in a unique_ptr here.
        std::unique_ptr<CSqlTable> distinct(t.SelectDistinct(column));
        m_sqlite.Load(m_model);
        const std::string sql = "c" + std::to_string(column);
        // Ascending with nulls last is the order expected of the table. Distinct counts all nulls
        // as one value, so there is at most one null row.
        const auto want = m_sqlite.Query("SELECT DISTINCT " + sql + " FROM t ORDER BY " + sql + " IS NULL, " + sql,
                                         {c.kind});
        Model expected;
        expected.columns = {c};
        expected.rows = want;
        if (!m_sqlite.Error().empty()) return Fail(m_sqlite.Error());
        CheckCells(*distinct, expected, "SelectDistinct(" + c.name + ") against SQLite");
        return;
      }
      case kRank: return Rank(op);
      default: return;
    }
  }

  void SetCell(const Op& op) {
    // Never the Id: a changed one would break the link between a row, its model and its object.
    const int column = DataColumn(op.b);
    if (Rows() == 0 || column < 0) return;
    CSqlTable& t = *m_table;
    const int row = static_cast<int>(op.a % Rows());
    const Column& c = m_model.columns[column];
    const Value v = ValueFor(column, op.c);
    const char* name = c.name.c_str();
    // From the high bits of the draw. A null has three ways in: by position, by name, or, for 2
    // and 3, through a null value object. A set value goes by object for 2, by name for 3, and by
    // position or as text for 0 and 1.
    const int setter = static_cast<int>((op.c >> 32) % 4);
    std::string call;
    bool done = true;
    if (v.null && setter == 0) {
      call = "SetNullAt";
      done = t.SetNullAt(column, row);
    } else if (v.null && setter == 1) {
      call = "SetNull";
      done = t.SetNull(name, row);
    } else if (setter == 2 || v.null) {
      // A value object of the column's class.
      std::unique_ptr<CSqlData> value(NewData(c));
      Put(c, v, *value);
      call = "SetValueAt";
      done = t.SetValueAt(column, row, *value);
    } else {
      const bool byName = setter == 3;
      switch (c.kind) {
        case kLong:
          call = byName ? "SetLong" : "SetLongAt";
          done = byName ? t.SetLong(name, row, v.l) : t.SetLongAt(column, row, v.l);
          break;
        case kDouble:
          call = byName ? "SetDouble" : "SetString with a comma";
          if (byName) {
            done = t.SetDouble(name, row, v.d);
          } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", v.d);
            // The decimal comma of a typed number; the table must read "1,25" as 1.25.
            std::replace(text, text + std::strlen(text), '.', ',');
            done = t.SetStringAt(column, row, text);
          }
          break;
        case kChar:
        case kString:
          call = byName ? "SetString" : "SetStringAt";
          done = byName ? t.SetString(name, row, v.s.c_str()) : t.SetStringAt(column, row, v.s.c_str());
          break;
        default:
          // The entry of a person: day first.
          call = "SetStringAt day first";
          done = t.SetStringAt(column, row, DateText(v, c.kind, true).c_str());
          break;
      }
    }
    Note(call + "(" + c.name + ", " + std::to_string(row) + ", " + Show(c, v) + ")");
    // Each of these cells exists and each value suits its column, so a refusal is a difference in
    // itself.
    if (!done) return Fail(call + " answered false");
    m_model.rows[row][column] = v;
  }

  // Sort keys for an operation: the Id one time in eight or when there is no other column, else a
  // data column. `except` is the column Rank is about to fill, which must not be a key; the Id
  // takes its place. A column may come twice.
  std::vector<Key> Keys(Rng& r, int count, int except = -1) const {
    std::vector<Key> keys;
    for (int k = 0; k < count; ++k) {
      int column = r.Below(8) == 0 ? 0 : DataColumn(r.Next());
      if (column < 0 || column == except) column = 0;
      keys.push_back({column, r.Below(2) == 0});
    }
    return keys;
  }
  // The keys as a sort list for the table, with the direction in either case and ASC sometimes
  // left out, so that its reader meets the different spellings.
  std::string SortList(const std::vector<Key>& keys, Rng& r) const {
    std::string list;
    for (const Key& k : keys)
      list += (list.empty() ? "" : ", ") + m_model.columns[k.column].name +
              (k.descending ? (r.Below(2) ? " DESC" : " desc") : (r.Below(2) ? " ASC" : ""));
    return list;
  }

  // The keys of the model's rows in order, against SQLite's Order By.
  void CheckOrder(const std::vector<Key>& keys, const std::string& what) {
    // Holds the model's own heap sort against SQLite. Only the keys are compared, because SQLite
    // may put equal rows in another order; the order of ties is checked when the table's cells are
    // read against the model.
    std::vector<Kind> kinds;
    std::string columns;
    for (const Key& k : keys) {
      kinds.push_back(m_model.columns[k.column].kind);
      columns += (columns.empty() ? "" : ", ") + ("c" + std::to_string(k.column));
    }
    const auto want = m_sqlite.Query("SELECT " + columns + " FROM t ORDER BY " + OrderBy(keys), kinds);
    if (!m_sqlite.Error().empty()) return Fail(m_sqlite.Error());
    for (int r = 0; r < Rows(); ++r)
      for (size_t k = 0; k < keys.size(); ++k)
        if (!(m_model.rows[r][keys[k].column] == want[r][k]))
          return Fail(what + ": row " + std::to_string(r) + " has " +
                      Show(m_model.columns[keys[k].column], m_model.rows[r][keys[k].column]) + " where SQLite orders " +
                      Show(m_model.columns[keys[k].column], want[r][k]));
  }

  void Sort(const Op& op) {
    Rng r(op.a);
    const std::vector<Key> keys = Keys(r, 1 + r.Below(3));
    CSqlTable& t = *m_table;
    const std::string list = SortList(keys, r);
    // The calls on arrays take them ended by -1, with 1 for descending and 0 for ascending.
    std::vector<int> columns, directions;
    for (const Key& k : keys) {
      columns.push_back(k.column);
      directions.push_back(k.descending ? 1 : 0);
    }
    columns.push_back(-1);
    directions.push_back(-1);
    // Four ways to the same order: the text list, the arrays, an order computed and then applied,
    // and a single column. All must give the rows, ties included, as HeapSort leaves the model.
    switch (op.b % 4) {
      case 0:
        Note("Sort \"" + list + "\"");
        t.Sort(list.c_str());
        break;
      case 1:
        Note("HeapSortRows on \"" + list + "\"");
        t.HeapSortRows(columns.data(), directions.data());
        break;
      case 2:
        Note("ReorderRows(SortedOrder) on \"" + list + "\"");
        t.ReorderRows(t.SortedOrder(columns.data(), directions.data()));
        break;
      default:
        Note("SortAt(" + m_model.columns[keys[0].column].name + ")");
        t.SortAt(keys[0].column, directions[0]);
        break;
    }
    // SortAt knows the first key alone. Sorting the model on all of them would break ties the
    // table leaves.
    const std::vector<Key> used = op.b % 4 == 3 ? std::vector<Key>{keys[0]} : keys;
    m_sqlite.Load(m_model);
    HeapSort(m_model, used);
    CheckOrder(used, "the sort on \"" + list + "\"");
  }

  void Copy(const Op& op) {
    CSqlTable& t = *m_table;
    switch (op.a % 4) {
      case 0: {
        Note("a copy with its rows");
        const CSqlTable copy(t, true);
        CheckCells(copy, m_model, "the copy");
        return;
      }
      case 1: {
        Rng r(op.b);
        std::vector<int> list;
        Model expected;
        // Columns may be picked twice and in any order, the Id included. The limit is drawn again
        // at each pass, so the number varies from one to at most the number of columns.
        for (int k = 0; k < 1 + r.Below(Columns()); ++k) {
          list.push_back(r.Below(Columns()));
          expected.columns.push_back(m_model.columns[list.back()]);
        }
        for (const auto& row : m_model.rows) {
          std::vector<Value> picked;
          for (int c : list) picked.push_back(row[c]);
          expected.rows.push_back(picked);
        }
        list.push_back(-1);
        Note("SelectColumns of " + std::to_string(list.size() - 1));
        std::unique_ptr<CSqlTable> selected(t.SelectColumns(list.data()));
        CheckCells(*selected, expected, "SelectColumns");
        return;
      }
      case 2: {
        Note("CloneStructure and CopyRowsTo twice");
        std::unique_ptr<CSqlTable> clone(t.CloneStructure());
        t.CopyRowsTo(*clone, 0);
        // The second copy goes into the midst of the first: with rows A and B and position 1, the
        // clone holds A, A, B, B.
        t.CopyRowsTo(*clone, static_cast<int>(op.b % (Rows() + 1)));
        Model expected = m_model;
        expected.rows.insert(expected.rows.begin() + static_cast<int>(op.b % (Rows() + 1)), m_model.rows.begin(),
                             m_model.rows.end());
        CheckCells(*clone, expected, "CopyRowsTo");
        return;
      }
      default:
        // The copy goes on in place of the table: its cells were made anew.
        Note("the table replaced by its copy");
        // The copy is complete before the old table is destroyed by the assignment. From then on
        // `t` refers to a table that is gone and must not be used.
        m_table = std::make_unique<CSqlTable>(t, true);
        // The objects went with the old table; the new one makes its own.
        m_objects.clear();
        return;
    }
  }

  std::vector<int> SqliteIds(const std::string& where, const std::string& order = "pos") {
    // The rows that pass a condition, by Id, in the order of the table unless another is asked
    // for.
    std::vector<int> ids;
    for (const auto& row : m_sqlite.Query("SELECT c0 FROM t WHERE " + where + " ORDER BY " + order, {kLong}))
      ids.push_back(row[0].l);
    if (!m_sqlite.Error().empty()) Fail(m_sqlite.Error());
    return ids;
  }
  static std::string Ids(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  }

  void Select(const Op& op) {
    CSqlTable& t = *m_table;
    const Filter f = MakeFilter(m_model, op.a);
    m_sqlite.Load(m_model);
    const std::vector<int> want = SqliteIds(f.sql);
    // A query SQLite refused gives no Ids, and comparing the table with that would hide the real
    // message.
    if (!m_failure.empty()) return;
    const std::string label = "\"" + cp1252::ToUtf8(f.text) + "\"";
    if (op.kind == kSelect) {
      Note("Select " + label);
      std::unique_ptr<CSqlTable> selected(t.Select(f.text.c_str()));
      // No table at all means the filter was not understood, which is different from a table
      // without rows.
      if (!selected) return Fail("Select " + label + " did not parse");
      Model expected;
      expected.columns = m_model.columns;
      for (int id : want) expected.rows.push_back(m_model.rows[m_model.Find(id)]);
      CheckCells(*selected, expected, "Select " + label + " against SQLite's " + Ids(want));
      return;
    }
    Note("MarkRows " + label);
    const int marked = t.MarkRows(f.text.c_str());
    std::vector<int> got;
    for (int r = 0; r < Rows(); ++r) {
      // Asking for each row also makes its object known to the later checks.
      CSqlRow* object = t.GetRow(r);
      m_objects[m_model.rows[r][0].l] = object;
      if (object->IsMarked()) got.push_back(m_model.rows[r][0].l);
    }
    // The count MarkRows answers and the marks on the rows are checked apart. Both lists are in
    // row order, so they can be compared as they stand.
    if (marked != static_cast<int>(want.size()) || got != want)
      Fail("MarkRows " + label + " marked " + std::to_string(marked) + " rows: " + Ids(got) + "; SQLite " + Ids(want));
  }

  void Group(const Op& op) {
    Rng r(op.a);
    CSqlTable& t = *m_table;
    // With the Id alone there is no data column to group on or to sum.
    if (Columns() < 2) return;
    const std::vector<Key> keys = Keys(r, 1 + r.Below(2));
    const std::string list = SortList(keys, r);
    Note("Sort \"" + list + "\", GroupBy and GroupAggregate");
    t.Sort(list.c_str());
    m_sqlite.Load(m_model);
    // The table stays sorted after this operation, so the model is sorted too, and the results can
    // be compared group by group in the order of the keys.
    HeapSort(m_model, keys);
    std::vector<int> groupColumns;
    for (const Key& k : keys) groupColumns.push_back(k.column);
    groupColumns.push_back(-1);
    const int index = t.GroupBy(groupColumns.data());

    // A count, then aggregates of a long, a real and a text or date column
    // where the table has them.
    std::vector<int> operations = {SqlAggregateCount}, columns = {0};
    // The operations, their columns, the kinds and SQLite's select list grow together: first the
    // keys, then the count, then the aggregates. One added to a single list would shift all the
    // comparisons after it.
    std::vector<Kind> kinds;
    std::string select, group;
    for (const Key& k : keys) {
      kinds.push_back(m_model.columns[k.column].kind);
      select += (select.empty() ? "" : ", ") + ("c" + std::to_string(k.column));
      group += (group.empty() ? "" : ", ") + ("c" + std::to_string(k.column));
    }
    select += ", count(*)";
    kinds.push_back(kLong);
    // count(c) leaves out nulls and count(*) does not, so a smaller count(c) betrays a null. For
    // 4, null, 6 it is 2 against 3 and the answer is null, where SQL's own sum would be 10.
    auto nullOrAll = [](const std::string& column, const std::string& value) {
      return ", CASE WHEN count(" + column + ") < count(*) THEN NULL ELSE " + value + " END";
    };
    const int whole = ColumnOfKind(r.Next(), kLong), real = ColumnOfKind(r.Next(), kDouble);
    const int other = ColumnOfKind(r.Next(), r.Below(2) ? kString : (r.Below(2) ? kChar : kDate));
    if (whole >= 0) {
      const std::string c = "c" + std::to_string(whole);
      // In the order of the select list below. SQLite divides whole numbers towards zero, so a sum
      // of -7 over 2 rows gives -3.
      for (int aggregate : {SqlAggregateSum, SqlAggregateAvg, SqlAggregateMax, SqlAggregateMin}) {
        operations.push_back(aggregate);
        columns.push_back(whole);
        kinds.push_back(kLong);
      }
      // An integer average is the truncated quotient.
      select += nullOrAll(c, "sum(" + c + ")") + nullOrAll(c, "sum(" + c + ") / count(*)") +
                nullOrAll(c, "max(" + c + ")") + nullOrAll(c, "min(" + c + ")");
    }
    if (real >= 0) {
      const std::string c = "c" + std::to_string(real);
      for (int aggregate : {SqlAggregateSum, SqlAggregateAvg, SqlAggregateMin}) {
        operations.push_back(aggregate);
        columns.push_back(real);
        kinds.push_back(kDouble);
      }
      select += nullOrAll(c, "sum(" + c + ")") + nullOrAll(c, "sum(" + c + ") / count(*)") +
                nullOrAll(c, "min(" + c + ")");
    }
    if (other >= 0) {
      const std::string c = "c" + std::to_string(other);
      for (int aggregate : {SqlAggregateMax, SqlAggregateMin}) {
        operations.push_back(aggregate);
        columns.push_back(other);
        kinds.push_back(m_model.columns[other].kind);
      }
      select += nullOrAll(c, "max(" + c + ")") + nullOrAll(c, "min(" + c + ")");
    }
    // The -1 ends the list of columns; the operations have no end mark and are as many as the
    // columns before it.
    columns.push_back(-1);
    std::unique_ptr<CSqlTable> result(t.GroupAggregate(index, operations.data(), columns.data()));
    const auto want = m_sqlite.Query("SELECT " + select + " FROM t GROUP BY " + group + " ORDER BY " + OrderBy(keys),
                                     kinds);
    if (!m_sqlite.Error().empty()) return Fail(m_sqlite.Error());
    const std::string what = "GroupAggregate on \"" + list + "\"";
    if (!result || result->GetNbRows() != static_cast<int>(want.size()))
      return Fail(what + ": " + std::to_string(result ? result->GetNbRows() : -1) + " groups, SQLite " +
                  std::to_string(want.size()));
    for (size_t g = 0; g < want.size(); ++g)
      for (size_t k = 0; k < kinds.size(); ++k) {
        // Read and Show look at the kind only, so the other members are fillers.
        const Column c{kinds[k], 99, "", 0, 0, -1};
        const Value got = Read(c, *result->ViewAt(static_cast<int>(k), static_cast<int>(g)));
        const Value& expected = want[g][k];
        // The table and SQLite may add the reals in different orders or ways and round differently
        // in the last digits, hence the margin for set reals. A null against a number still counts
        // as a difference.
        const bool same = kinds[k] == kDouble && !got.null && !expected.null
                              ? std::fabs(got.d - expected.d) < 1e-6
                              : got == expected;
        if (!same)
          return Fail(what + ": group " + std::to_string(g) + " column " + result->GetColumnNameAt(static_cast<int>(k)).str() +
                      " holds " + Show(c, got) + ", SQLite " + Show(c, expected));
      }
    // The grouping was made for this operation; removing it keeps groupings from piling up on the
    // table.
    t.GetGroupIndexes().RemoveIndex(index);
  }

  void Rank(const Op& op) {
    Rng r(op.a);
    CSqlTable& t = *m_table;
    const int target = ColumnOfKind(op.b, kLong);
    if (target < 0) return;
    const std::vector<Key> keys = Keys(r, 1 + r.Below(2), target);
    const std::string list = SortList(keys, r);
    const bool keep = op.c % 2 == 0;
    const bool filtered = (op.c >> 1) % 2 == 0;
    // Without a filter, SQLite's condition is 1, which every row passes.
    const Filter f = filtered ? MakeFilter(m_model, op.c) : Filter{"", "1"};
    Note("Rank(" + m_model.columns[target].name + ", \"" + list + "\", " + (keep ? "keep order" : "sorted") +
         (filtered ? ", \"" + cp1252::ToUtf8(f.text) + "\")" : ")"));
    t.Rank(target, list.c_str(), keep, filtered ? f.text.c_str() : nullptr);
    // The model still has the values from before the ranks. SQLite needs those, since the filter
    // may test the very column that Rank has just filled in the table.
    m_sqlite.Load(m_model);
    // Equal keys share a rank and the next one skips: 10, 10, 20 rank 1, 1, 3.
    const auto ranks = m_sqlite.Query("SELECT c0, rank() OVER (ORDER BY " + OrderBy(keys) + ") FROM t WHERE " + f.sql,
                                      {kLong, kLong});
    if (!m_sqlite.Error().empty()) return Fail(m_sqlite.Error());
    // Unless asked to keep the order, the table is left sorted on the keys, all rows of it and not
    // just the filtered ones.
    if (!keep) HeapSort(m_model, keys);
    // Rows outside the filter are not in the answer and keep the value they had.
    for (const auto& row : ranks) {
      Value& cell = m_model.rows[m_model.Find(row[0].l)][target];
      cell.null = false;
      cell.l = row[1].l;
    }
  }

  std::unique_ptr<CSqlTable> m_table;
  Model m_model;
  Sqlite m_sqlite;
  // The pointers are borrowed from the table. They are dropped when their row is removed, when the
  // table is replaced and when a run starts.
  std::map<int, CSqlRow*> m_objects;  // by Id
  int m_columnCount = 0;
  int m_index = 0;
  std::string m_failure;
  bool m_logging = false;
  std::vector<std::string> m_log;
};

// A case: a few columns, rows, then operations of every kind.
std::vector<Op> MakeCase(uint64_t seed, int length) {
  Rng r(seed);
  std::vector<Op> ops;
  // The limits are drawn again at each pass: two to five columns, then up to 24 rows, perhaps
  // none. The columns come first so that the rows have something to hold.
  for (int i = 0; i < 2 + r.Below(4); ++i) ops.push_back({kAddColumn, r.Next(), r.Next(), r.Next()});
  for (int i = 0; i < r.Below(25); ++i) ops.push_back({kInsertRow, r.Next(), r.Next(), r.Next()});
  // Cell changes most often, the queries between them.
  static const int weights[kOpKinds] = {2, 8, 2, 4, 16, 6, 3, 5, 2, 3, 4, 2, 3, 2, 3};
  int total = 0;
  for (int w : weights) total += w;
  while (static_cast<int>(ops.size()) < length) {
    // A draw falls in the span of one weight. The weights add up to 65; a draw of 11 passes 2,
    // then 8, and the 1 that is left falls in the third span, kAddNullRow.
    int pick = r.Below(total), kind = 0;
    while (pick >= weights[kind]) pick -= weights[kind++];
    ops.push_back({static_cast<OpKind>(kind), r.Next(), r.Next(), r.Next()});
  }
  return ops;
}

// The shortest list of operations that still fails: chunks removed while
// the case fails without them.
std::vector<Op> Shrink(Runner& runner, std::vector<Op> ops) {
  // Large pieces first, then halves down to single operations: 100 operations are tried by 50, 25,
  // 12, 6, 3 and 1.
  for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t start = 0; start + chunk <= ops.size();) {
      std::vector<Op> fewer(ops.begin(), ops.begin() + start);
      fewer.insert(fewer.end(), ops.begin() + start + chunk, ops.end());
      // A difference of whatever kind counts, so the one shown at the end may not be the one first
      // met. After a removal `start` stays where it is, as the next piece has moved there.
      if (!runner.Run(fewer, false).empty())
        ops = fewer;
      else
        start += chunk;
    }
  }
  return ops;
}

// The number in the environment, or the given one when the variable is unset or empty. Base 0 also
// takes hexadecimal with 0x, and reads a leading 0 as octal.
uint64_t EnvNumber(const char* name, uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : otherwise;
}

TEST(SqlTableDifferential, RandomTablesAgainstTheModelAndSqlite) {
  TestUser user;
  const uint64_t seed = EnvNumber("NIVALO_TABLE_DIFF_SEED", 20261230);
  const uint64_t budget = EnvNumber("NIVALO_TABLE_DIFF_OPS", 40000);
  std::cout << "table differential: seed " << seed << ", " << budget << " operations" << std::endl;
  Runner runner;
  uint64_t done = 0;
  // Whole cases are run until the budget is reached, so the last one may go a little past it.
  for (uint64_t n = 0; done < budget; ++n) {
    const uint64_t caseSeed = Mix(seed + n);
    // From 40 to 159 operations. The case seed decides both the length and the contents, so the
    // seed and the case number are enough to find a case again.
    const std::vector<Op> ops = MakeCase(caseSeed, 40 + static_cast<int>(caseSeed % 120));
    done += ops.size();
    const std::string failure = runner.Run(ops, false);
    if (failure.empty()) continue;
    const std::vector<Op> smallest = Shrink(runner, ops);
    // The search ran without a log; this last run gathers the calls and the message for the
    // shortest list.
    const std::string shown = runner.Run(smallest, true);
    std::ostringstream calls;
    for (const std::string& call : runner.Log()) calls << "  " << call << "\n";
    // FAIL leaves the test, so the first failing case is the only one reported.
    FAIL() << "seed " << seed << ", case " << n << " (" << ops.size() << " operations, shrunk to "
           << smallest.size() << "):\n"
           << calls.str() << shown;
  }
}

}  // namespace
