// In-memory table, cell and field functions.
#include "reportlang/SqlReport.h"

namespace {

using Fn = ResultPtr (*)(CSqlReport&, ReportArgs&, CSqlReportBand*);

// Null when the report finds no table of the name in the first argument. Callers check the
// argument count first, and most then report a wrong count and an unknown table through the same
// null test.
CSqlTable* TableArg(CSqlReport& report, const ReportArgs& args) { return report.FindTable(ArgString(args, 0)); }

// Rows count from 0, so an empty table has no valid row.
bool RowInside(const CSqlTable& t, int row) { return row >= 0 && row < t.GetNbRows(); }

ResultPtr FnGetNbRows(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 1 ? TableArg(r, a) : nullptr;
  return t ? MakeLongResult(t->GetNbRows()) : WrongArguments(r, b, "GetNbRows");
}

ResultPtr FnGetNbColumns(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 1 ? TableArg(r, a) : nullptr;
  return t ? MakeLongResult(t->GetNbColumns()) : WrongArguments(r, b, "GetNbColumns");
}

// The three-argument form reads the cell by column name through the table's own getter. The
// four-argument form takes a format and goes to the value object itself.
ResultPtr FnGetCell(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() >= 3 ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, "GetCell");
  const CString column = ArgString(a, 1);
  const int row = ArgLong(a, 2);
  if (a.size() == 3) return MakeStringResult(t->GetString(column, row));
  const int c = t->FindColumn(column);
  // GetValueAt takes a column index and its result is dereferenced at once, so both the column and
  // the row must be known to exist here.
  if (c < 0 || !RowInside(*t, row)) return WrongArguments(r, b, "GetCell");
  return MakeStringResult(t->GetValueAt(c, row)->Text(ArgString(a, 3)));
}

// The typed readers leave the column and row to the table's getters; only the count and the table
// are checked here.
ResultPtr FnGetCellInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 3 ? TableArg(r, a) : nullptr;
  return t ? MakeLongResult(t->GetLong(ArgString(a, 1), ArgLong(a, 2))) : WrongArguments(r, b, "GetCellInt");
}

ResultPtr FnGetCellDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 3 ? TableArg(r, a) : nullptr;
  return t ? MakeDoubleResult(t->GetDouble(ArgString(a, 1), ArgLong(a, 2))) : WrongArguments(r, b, "GetCellDouble");
}

ResultPtr FnIsCellNull(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 3 ? TableArg(r, a) : nullptr;
  return t ? MakeLongResult(t->IsNull(ArgString(a, 1), ArgLong(a, 2)) ? 1 : 0) : WrongArguments(r, b, "IsCellNull");
}

// The cell writers: an unknown column changes nothing and reports nothing;
// a row outside the table is refused, since the table would throw.
template <int Kind>
ResultPtr CellWriter(CSqlReport& r, ReportArgs& a, CSqlReportBand* b, const char* name, size_t count) {
  // Kind selects the setter: 0 text, 1 integer, 2 double, 3 null. The count is that of the whole
  // call, with table, column and row included.
  CSqlTable* t = a.size() == count ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, name);
  const CString column = ArgString(a, 1);
  const int row = ArgLong(a, 2);
  // Tested before the row, so an unknown column stays silent even when the row is outside the
  // table too.
  if (t->FindColumn(column) < 0) return nullptr;
  if (!RowInside(*t, row)) return WrongArguments(r, b, name);
  // These are ordinary conditions on a constant: every branch is compiled for every Kind and must
  // stay valid for all of them, though only one runs.
  if (Kind == 0) t->SetString(column, row, ArgString(a, 3));
  if (Kind == 1) t->SetLong(column, row, ArgLong(a, 3));
  if (Kind == 2) t->SetDouble(column, row, ArgDouble(a, 3));
  if (Kind == 3) t->SetNull(column, row);
  return nullptr;
}
ResultPtr FnSetCell(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return CellWriter<0>(r, a, b, "SetCell", 4); }
ResultPtr FnSetCellInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return CellWriter<1>(r, a, b, "SetCellInt", 4); }
ResultPtr FnSetCellDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return CellWriter<2>(r, a, b, "SetCellDouble", 4);
}
// Three arguments instead of four, since a null needs no value.
ResultPtr FnSetCellNull(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return CellWriter<3>(r, a, b, "SetCellNull", 3); }

// Copies one row into the table's record, the single object that GetRecord returns;
// CopyRecordToRow goes the other way. The row is checked first because the result of GetRow is
// dereferenced.
ResultPtr FnCopyRowToRecord(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 2 ? TableArg(r, a) : nullptr;
  if (!t || !RowInside(*t, ArgLong(a, 1))) return WrongArguments(r, b, "CopyRowToRecord");
  t->GetRow(ArgLong(a, 1))->CopyTo(t->GetRecord());
  return nullptr;
}

ResultPtr FnCopyRecordToRow(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 2 ? TableArg(r, a) : nullptr;
  if (!t || !RowInside(*t, ArgLong(a, 1))) return WrongArguments(r, b, "CopyRecordToRow");
  t->GetRow(ArgLong(a, 1))->CopyFrom(t->GetRecord());
  return nullptr;
}

// Returns no value, unlike AddRow: the script chose the position itself.
ResultPtr FnInsertRowAt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 2 ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, "InsertRowAt");
  t->AddRow(nullptr, ArgLong(a, 1));
  return nullptr;
}

ResultPtr FnAddRow(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 1 ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, "AddRow");
  // The count before the insertion is the index of the new row: a table of 3 rows gets row 3, and
  // 3 is returned for use with SetCell and the like.
  const int row = t->GetNbRows();
  t->AddRow(nullptr, row);
  return MakeLongResult(row);
}

ResultPtr FnRemoveRowAt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() >= 2 ? TableArg(r, a) : nullptr;
  const int row = ArgLong(a, 1);
  const int count = a.size() >= 3 ? ArgLong(a, 2) : 1;
  // Comparing count with the rows left avoids adding row and count, which could overflow: with 10
  // rows, row 5 and count 2147483647, 5 rows are left and the call is refused. A row past the end
  // leaves a negative number, which refuses every count. A count of 0 at the very end is accepted.
  if (!t || row < 0 || count < 0 || count > t->GetNbRows() - row) return WrongArguments(r, b, "RemoveRowAt");
  t->RemoveRows(row, count);
  return nullptr;
}

ResultPtr FnRemoveAllRows(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 1 ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, "RemoveAllRows");
  t->RemoveAllRows();
  return nullptr;
}

// The second argument is the sort order, handed to the table as it stands. Sorting moves rows, so
// row numbers a script noted earlier may then designate other rows.
ResultPtr FnOrderBy(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlTable* t = a.size() == 2 ? TableArg(r, a) : nullptr;
  if (!t) return WrongArguments(r, b, "OrderBy");
  t->Sort(ArgString(a, 1));
  return nullptr;
}

// Writes 1, 2, 3 and so on into the named column, following the present row order; a script that
// wants numbers in sorted order calls OrderBy first. A wrong count is an error, but an unknown
// table or column is passed over in silence.
ResultPtr FnNumberRAM(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "NumberRAM");
  CSqlTable* t = TableArg(r, a);
  if (!t) return nullptr;
  const int c = t->FindColumn(ArgString(a, 1));
  if (c < 0) return nullptr;
  for (int i = 0; i < t->GetNbRows(); ++i) t->SetLongAt(c, i, i + 1);
  return nullptr;
}

// The field functions look in the outside table first, then in the
// report's own table of that name.
CSqlField* FieldArg(CSqlReport& r, const ReportArgs& a) {
  // Read for every row: names held as plain texts are looked up as they
  // are, short quoted ones from copies on the stack.
  const auto* plainTable = a.size() >= 2 && a[0] && a[0]->GetKind() == CResultExpr::kString
                               ? static_cast<const CResultStringExpr&>(*a[0]).PlainText()
                               : nullptr;
  // Looked at only once the table name has proved plain, since the direct lookup needs both. The
  // kind is tested before the cast, which is valid only for a string expression.
  const auto* plainField = plainTable && a[1] && a[1]->GetKind() == CResultExpr::kString
                               ? static_cast<const CResultStringExpr&>(*a[1]).PlainText()
                               : nullptr;
  if (plainField) return r.FindField(plainTable, plainField);
  // Room for 63 characters and the terminating zero; a name of 64 or more takes the CString path
  // below.
  char table[64], field[64];
  // A view carries no terminating zero, which the lookup by char pointer needs, hence the copies.
  const std::string_view t = ArgView(a, 0), f = ArgView(a, 1);
  if (t.size() >= sizeof table || f.size() >= sizeof field) return r.FindField(ArgString(a, 0), ArgString(a, 1));
  t.copy(table, t.size());
  // string_view::copy writes no terminator: for a name of 6 characters it fills 0 to 5, and the
  // zero goes to index 6.
  table[t.size()] = 0;
  f.copy(field, f.size());
  field[f.size()] = 0;
  return r.FindField(table, field);
}

// A field has no row argument: the function reads the value the field holds at the time of the
// call. An unknown field is an error, as is a wrong count.
ResultPtr FnIsFieldNull(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlField* f = a.size() == 2 ? FieldArg(r, a) : nullptr;
  return f ? MakeLongResult(f->GetValue()->IsNull() ? 1 : 0) : WrongArguments(r, b, "IsFieldNull");
}

ResultPtr FnGetField(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlField* f = a.size() >= 2 ? FieldArg(r, a) : nullptr;
  if (!f) return WrongArguments(r, b, "GetField");
  // Two arguments give the field's own text; a third is a format applied to its value.
  return MakeStringResult(a.size() == 2 ? f->GetText() : f->GetValue()->Text(ArgString(a, 2)));
}

ResultPtr FnGetFieldInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlField* f = a.size() == 2 ? FieldArg(r, a) : nullptr;
  return f ? MakeLongResult(f->GetValue()->GetLong()) : WrongArguments(r, b, "GetFieldInt");
}

ResultPtr FnGetFieldDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlField* f = a.size() == 2 ? FieldArg(r, a) : nullptr;
  return f ? MakeDoubleResult(f->GetValue()->GetDouble()) : WrongArguments(r, b, "GetFieldDouble");
}

// The field counterpart of CellWriter, with the same Kind numbers. It differs on unknown names: a
// field that is not found is reported, where an unknown column is ignored.
template <int Kind>
ResultPtr FieldWriter(CSqlReport& r, ReportArgs& a, CSqlReportBand* b, const char* name, size_t count) {
  CSqlField* f = a.size() == count ? FieldArg(r, a) : nullptr;
  if (!f) return WrongArguments(r, b, name);
  // The cast picks the Set overload for text; the CString temporary lives until the end of the
  // statement.
  if (Kind == 0) f->Set(static_cast<const char*>(ArgString(a, 2)));
  if (Kind == 1) f->Set(ArgLong(a, 2));
  if (Kind == 2) f->Set(ArgDouble(a, 2));
  if (Kind == 3) f->GetValue()->SetNull();
  return nullptr;
}
ResultPtr FnSetField(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return FieldWriter<0>(r, a, b, "SetField", 3); }
ResultPtr FnSetFieldInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return FieldWriter<1>(r, a, b, "SetFieldInt", 3); }
ResultPtr FnSetFieldDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return FieldWriter<2>(r, a, b, "SetFieldDouble", 3);
}
// Two arguments, table and field, as there is no value to pass.
ResultPtr FnSetFieldNull(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return FieldWriter<3>(r, a, b, "SetFieldNull", 2); }

}  // namespace

void AddTableFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, d = kValueDouble, n = kValueNone;
  // The signatures list the optional last argument of GetCell, RemoveRowAt and GetField too; the
  // smaller of the two counts is what makes it optional. AddRow is the one row-changing function
  // declared with a result.
  rows.insert(rows.end(), {
      {"GetNbRows", FnGetNbRows, 1, 1, Signature(i, {s})},
      {"GetNbColumns", FnGetNbColumns, 1, 1, Signature(i, {s})},
      {"GetCell", FnGetCell, 3, 4, Signature(s, {s, s, i, s})},
      {"GetCellInt", FnGetCellInt, 3, 3, Signature(i, {s, s, i})},
      {"GetCellDouble", FnGetCellDouble, 3, 3, Signature(d, {s, s, i})},
      {"SetCell", FnSetCell, 4, 4, Signature(n, {s, s, i, s})},
      {"SetCellInt", FnSetCellInt, 4, 4, Signature(n, {s, s, i, i})},
      {"SetCellDouble", FnSetCellDouble, 4, 4, Signature(n, {s, s, i, d})},
      {"IsCellNull", FnIsCellNull, 3, 3, Signature(i, {s, s, i})},
      {"SetCellNull", FnSetCellNull, 3, 3, Signature(n, {s, s, i})},
      {"CopyRowToRecord", FnCopyRowToRecord, 2, 2, Signature(n, {s, i})},
      {"CopyRecordToRow", FnCopyRecordToRow, 2, 2, Signature(n, {s, i})},
      {"InsertRowAt", FnInsertRowAt, 2, 2, Signature(n, {s, i})},
      {"AddRow", FnAddRow, 1, 1, Signature(i, {s})},
      {"RemoveRowAt", FnRemoveRowAt, 2, 3, Signature(n, {s, i, i})},
      {"RemoveAllRows", FnRemoveAllRows, 1, 1, Signature(n, {s})},
      {"OrderBy", FnOrderBy, 2, 2, Signature(n, {s, s})},
      {"NumberRAM", FnNumberRAM, 2, 2, Signature(n, {s, s})},
      {"IsFieldNull", FnIsFieldNull, 2, 2, Signature(i, {s, s})},
      {"GetField", FnGetField, 2, 3, Signature(s, {s, s, s})},
      {"GetFieldInt", FnGetFieldInt, 2, 2, Signature(i, {s, s})},
      {"GetFieldDouble", FnGetFieldDouble, 2, 2, Signature(d, {s, s})},
      {"SetField", FnSetField, 3, 3, Signature(n, {s, s, s})},
      {"SetFieldInt", FnSetFieldInt, 3, 3, Signature(n, {s, s, i})},
      {"SetFieldDouble", FnSetFieldDouble, 3, 3, Signature(n, {s, s, d})},
      {"SetFieldNull", FnSetFieldNull, 2, 2, Signature(n, {s, s})},
  });
}
