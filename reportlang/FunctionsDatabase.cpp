// The database functions, and the substitution of variables and fields into
// the SQL texts of Sql blocks.
#include <cctype>

#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"

namespace {

// The cast to unsigned char comes first because isalnum is undefined for negative char values.
// From 0xC0 up, Latin-1 holds accented letters, except 0xD7 and 0xF7, the multiplication and
// division signs.
bool IsNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '#' || c == '_' || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Gives the index just past the name, or from itself when no name starts there. A dot ends the
// name, so ExpandSqlText gets "T" out of "$T.F" and needs a second call for the field.
int NameEnd(const CString& text, int from) {
  int i = from;
  while (i < text.GetLength() && IsNameChar(text[i])) ++i;
  return i;
}

// A value put into SQL without quotes must be a number or a name, so that
// it cannot carry SQL of its own.
bool IsNumberOrName(const CString& value) {
  // An empty value passes and leaves nothing in place of the reference.
  if (value.IsEmpty()) return true;
  const char* p = value.GetString();
  if (*p == '-' || *p == '+') ++p;
  // "-12.5" has one point and three digits and passes; "1.2.3" has two points, "." no digit and
  // "1e5" a letter, so they fail. A sign before anything else goes on to IsName, which sees the
  // whole value and refuses the sign.
  if (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) {
    int points = 0, digits = 0;
    for (; *p; ++p) {
      if (*p == '.')
        ++points;
      else if (std::isdigit(static_cast<unsigned char>(*p)))
        ++digits;
      else
        return false;
    }
    return points <= 1 && digits > 0;
  }
  return IsName(value);
}

}  // namespace

// Accepts dots, unlike IsNameChar, so a qualified "base.table" counts as one name. FnNumber
// depends on this test for the names it joins into SQL without quotes.
bool IsName(const CString& text) {
  if (text.IsEmpty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!IsNameChar(text[i]) && text[i] != '.') return false;
  return true;
}

void CSqlReport::ExpandSqlText(CString& sql, CSqlReportBand* band) { ExpandSqlText(sql, band, 0); }

// An error ends the whole substitution: references before it are already replaced in sql, the rest
// stays as written. Callers get no result, the error is only recorded.
void CSqlReport::ExpandSqlText(CString& sql, CSqlReportBand* band, int depth) {
  // The search goes on after each inserted value, so a value that holds a
  // reference (even to itself) is never substituted again.
  int from = 0;
  for (;;) {
    if (sql.IsEmpty()) return;
    const int dollar = sql.Find('$', from);
    if (dollar < 0) return;
    const int nameEnd = NameEnd(sql, dollar + 1);
    const CString name = sql.Mid(dollar + 1, nameEnd - dollar - 1);
    CString value;
    int end = nameEnd;
    // Takes the text between the bracket at position at and the first ']' after it, and moves end
    // past that ']' so that the final replacement swallows the option too.
    auto readOption = [&](int at, CString& option, const CString& shown) {
      const int close = sql.Find(']', at + 1);
      if (close < 0) {
        RecordError(shown + " non terminé !"_w, band);
        return false;
      }
      option = sql.Mid(at + 1, close - at - 1);
      end = close + 1;
      // An option may hold references of its own, which are expanded first. The depth limit bounds
      // the recursion: from depth 8 on they stay as written.
      if (option.Find('$') >= 0 && depth < 8) ExpandSqlText(option, band, depth + 1);
      return true;
    };
    auto noquote = [&](const CString& raw) {
      if (IsNumberOrName(raw)) {
        value = raw;
        return true;
      }
      RecordError("$" + name + "[noquote] : la valeur " + raw + " n'est ni un nombre ni un nom ! ", band);
      return false;
    };
    // Variables are looked up before tables, so a variable hides a table of the same name.
    if (CSqlReportVariable* v = FindVariable(name, band)) {
      if (sql.GetAt(nameEnd) == '[') {
        CString option;
        if (!readOption(nameEnd, option, "$" + name + "[' ")) return;
        if (option.Find("noquote") == 0) {
          if (!noquote(v->Format())) return;
        } else {
          // The escaping adds no enclosing quotes, so the SQL text must carry them around the
          // reference itself.
          value = SqlEscapeQuotes(v->Format(option));
        }
      } else {
        value = SqlEscapeQuotes(v->Format());
      }
    } else if (FindTable(name)) {
      const CString fieldError = "$" + name + ".'Field' , Evaluation du champ impossible ! " + sql;
      if (sql.GetAt(nameEnd) != '.') {
        RecordError(fieldError, band);
        return;
      }
      const int fieldEnd = NameEnd(sql, nameEnd + 1);
      const CString fieldName = sql.Mid(nameEnd + 1, fieldEnd - nameEnd - 1);
      CSqlField* field = FindField(name, fieldName);
      if (!field) {
        RecordError(fieldError, band);
        return;
      }
      // Must come before the option is read, since readOption moves end further when a bracket
      // follows the field.
      end = fieldEnd;
      if (sql.GetAt(fieldEnd) == '[') {
        CString option;
        if (!readOption(fieldEnd, option, "$" + name + "." + fieldName + "[")) return;
        if (option.Find("noquote") == 0) {
          if (!noquote(field->GetValue()->Text(nullptr))) return;
        } else {
          value = SqlEscapeQuotes(field->GetValue()->Text(option));
        }
      } else {
        value = SqlEscapeQuotes(field->GetText());
      }
    } else {
      RecordError("$" + name + " n'est pas une table Sql ! ", band);
      return;
    }
    sql = sql.Left(dollar) + value + sql.Mid(end);
    // With "a=$x b=$y" and x worth "$y", the text becomes "a=$y b=$y" and from is 2 + 2 = 4, so
    // the next reference found is the one at 7, not the inserted one.
    from = dollar + value.GetLength();
  }
}

namespace {

// The row of argument 1, or -1; false for a row the table does not have.
bool RowArgument(const ReportArgs& args, CSqlTable& table, int& row) {
  row = args.size() >= 2 ? ArgLong(args, 1) : -1;
  return row == -1 || (row >= 0 && row < table.GetNbRows());
}

// One write of a row in its own transaction: refused by the engine, it is
// rolled back and answers 0, so nothing half-done is kept.
ResultPtr WriteRow(CSqlReport& report, ReportArgs& args, CSqlReportBand* band, const char* name,
                   bool (*write)(CSqlReport&, CSqlEngine&, CSqlTable&, int)) {
  CSqlTable* table = args.empty() ? nullptr : report.FindTable(ArgString(args, 0));
  int row = -1;
  CSqlEngine* engine = report.GetEngine();
  // RowArgument stands last because it dereferences table, which the first test has shown to be
  // present.
  if (!table || !engine || !RowArgument(args, *table, row)) return WrongArguments(report, band, name);
  const bool began = engine->Begin();
  const bool ok = write(report, *engine, *table, row);
  // A failed Commit falls through to the Rollback below and answers 0, just like a refused write.
  if (ok && began && engine->Commit()) return MakeLongResult(1);
  if (began) engine->Rollback();
  // When Begin gave false there is no transaction of this function's own to commit, so a
  // successful write already counts as done.
  if (ok && !began) return MakeLongResult(1);
  report.RecordError(CString("Fonction ") + name + " : la base a refusé l'écriture, rien n'a été écrit."_w, band);
  return MakeLongResult(0);
}

ResultPtr FnInsert(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return WriteRow(r, a, b, "Insert", [](CSqlReport&, CSqlEngine& e, CSqlTable& t, int row) { return e.InsertRow(&t, row); });
}
ResultPtr FnUpdate(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return WriteRow(r, a, b, "Update", [](CSqlReport&, CSqlEngine& e, CSqlTable& t, int row) { return e.Update(&t, row, -1); });
}
ResultPtr FnFlush(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return WriteRow(r, a, b, "Flush", [](CSqlReport&, CSqlEngine& e, CSqlTable& t, int row) { return e.Save(&t, row); });
}
ResultPtr FnDelete(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return WriteRow(r, a, b, "Delete", [](CSqlReport& rep, CSqlEngine&, CSqlTable& t, int row) {
    // Deleting goes through the driver rather than the engine; without a driver it counts as a
    // refused write.
    return rep.GetDriver() && rep.GetDriver()->DeleteRow(&t, row);
  });
}

// The first value of a query in a one-field record of the function's type.
template <typename Value>
ResultPtr SelectValue(CSqlReport& report, ReportArgs& args, CSqlReportBand* band, const char* name, Value* value,
                      ResultPtr (*make)(CSqlField&)) {
  // Holds the value so that the early return for wrong arguments frees it; release then hands it
  // to the new field.
  std::unique_ptr<Value> owned(value);
  if (args.size() != 1 || !report.GetEngine()) return WrongArguments(report, band, name);
  CSqlRecord record;
  record.AddField(new CSqlField(owned.release(), "Value"));
  CSqlEngine& engine = *report.GetEngine();
  // Clears text left by an earlier query, because the test after Select takes any error text as a
  // failure of this one. A Select that gives false with no text is no error, and the field is
  // converted as it stands.
  engine.ClearErrorText();
  const CString sql = ArgString(args, 0);
  if (!engine.Select(sql, &record) && !engine.GetErrorText().IsEmpty()) {
    report.RecordError(CString("Fonction ") + name + " : Error Execution Sql :" + sql, band);
    return nullptr;
  }
  return make(*record.GetField(0));
}

ResultPtr FnSelectInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return SelectValue(r, a, b, "SelectInt", new CSqlLong, [](CSqlField& f) { return MakeLongResult(f.GetValue()->GetLong()); });
}
ResultPtr FnSelectDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return SelectValue(r, a, b, "SelectDouble", new CSqlDouble,
                     [](CSqlField& f) { return MakeDoubleResult(f.GetValue()->GetDouble()); });
}
ResultPtr FnSelectString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return SelectValue(r, a, b, "SelectString", new CSqlChar(255), [](CSqlField& f) { return MakeStringResult(f.GetText()); });
}

// Loads the table, sorts it by the third argument and writes the ranks 1, 2, 3... into the column,
// one Update per row found by its key. Keys should be unique: two rows sharing one would both end
// with the later number.
ResultPtr FnNumber(CSqlReport& report, ReportArgs& args, CSqlReportBand* band) {
  const CString table = ArgString(args, 0), column = ArgString(args, 1), key = ArgString(args, 3);
  CSqlEngine* engine = report.GetEngine();
  if (args.size() != 4 || !engine) return WrongArguments(report, band, "Number");
  if (!IsName(table) || !IsName(column) || !IsName(key)) {
    report.RecordError("Fonction Number : nom de table ou de colonne incorrect : " + table + ", " + column + ", " + key,
                       band);
    return nullptr;
  }
  std::unique_ptr<CSqlTable> rows(engine->SelectTable("Select * From " + table, kSqlDefaultOption));
  // Without a row set nothing is numbered, and no error is recorded here.
  if (!rows) return nullptr;
  rows->Sort(ArgString(args, 2));
  const int keyColumn = rows->FindColumn(key);
  for (int i = 0; i < rows->GetNbRows(); ++i) {
    CString sql;
    sql.Format("Update %s Set %s = %d Where %s = '", table.GetString(), column.GetString(), i + 1, key.GetString());
    engine->Execute(sql + SqlEscapeQuotes(rows->GetStringAt(keyColumn, i)) + "'");
  }
  return nullptr;
}

}  // namespace

// The two numbers are the least and greatest argument counts, and Signature takes the result type
// before the argument types. They must agree with the tests in the functions: the row of Insert is
// optional, hence 1 to 2.
void AddDatabaseFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, d = kValueDouble;
  rows.insert(rows.end(), {
      {"Insert", FnInsert, 1, 2, Signature(i, {s, i})},
      {"Update", FnUpdate, 1, 2, Signature(i, {s, i})},
      {"Flush", FnFlush, 1, 2, Signature(i, {s, i})},
      {"Delete", FnDelete, 1, 2, Signature(i, {s, i})},
      {"SelectInt", FnSelectInt, 1, 1, Signature(i, {s})},
      {"SelectDouble", FnSelectDouble, 1, 1, Signature(d, {s})},
      {"SelectString", FnSelectString, 1, 1, Signature(s, {s})},
      {"Number", FnNumber, 4, 4, Signature(kValueNone, {s, s, s, s})},
  });
}
