// The ODBC engine's scroll cursors: rowsets of a keyset-driven result,
// moves inside and between them, and positioned writes of the current row.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sql/SqlValues.h"
#include "sql/odbc/SqlOdbc.h"

// Cursors are found by their number, not their list position, because closing one shifts those
// behind it. An unknown number gives null, which the fetch and write methods turn into null or
// false.
CScrollCursorOdbc* CSqlOdbc::FindScrollCursor(int number) const {
  for (int i = 0; i < m_scrollCursors.GetSize(); ++i)
    if (m_scrollCursors.GetAt(i)->m_number == number) return m_scrollCursors.GetAt(i);
  return nullptr;
}

// Runs the query as a keyset cursor and binds field i of the record to result column i + 1, so the
// record must already have its fields, in column order. The cursor keeps the record pointer, and
// later fetches and writes go through it: the record must stay alive and keep its field count
// until then. Returns the cursor's number, or -1 on failure.
int CSqlOdbc::OpenScrollCursor(const char* sql, CSqlRecord* record, int rowsetSize) {
  if (rowsetSize < 1) rowsetSize = 1;
  void* statement = AllocHstmt();
  if (!statement) return -1;
  // These options must be set before the statement runs. The default concurrency is read-only,
  // which would refuse the positioned writes.
  SQLSetStmtOption(statement, SQL_CONCURRENCY, SQL_CONCUR_ROWVER);
  SQLSetStmtOption(statement, SQL_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN);
  // SQLExtendedFetch takes its row count from SQL_ROWSET_SIZE, so this must equal the number of
  // rows the buffers below are sized for.
  SQLSetStmtOption(statement, SQL_ROWSET_SIZE, static_cast<SQLULEN>(rowsetSize));
  // Only a plain SQL_SUCCESS opens the cursor; SQL_SUCCESS_WITH_INFO, as when the driver
  // substitutes another cursor type, also ends in -1.
  if (SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS) != SQL_SUCCESS) {
    ReportDiagnostic(CString("Erreur Exécution SQLExecDirect dans la Requete : \n "_w) + sql,
                     "CSqlOdbc::OpenScrollCursor", SQL_HANDLE_STMT, statement);
    return -1;
  }
  auto* cursor = new CScrollCursorOdbc();
  cursor->m_record = record;
  cursor->m_statement = statement;
  cursor->m_rowsetSize = rowsetSize;
  const int count = record->GetFieldCount();
  cursor->m_slotSizes.resize(count);
  cursor->m_buffers.resize(count);
  cursor->m_indicators.resize(count);
  for (int i = 0; i < count; ++i) {
    CSqlData* value = record->GetValueAt(i);
    // Size 0 marks a field without a slot: loading leaves it null and storing passes over it.
    const int size = value->GetSize() > 0 && !dynamic_cast<CSqlObject*>(value) ? value->GetSize() : 0;
    cursor->m_slotSizes[i] = size;
    cursor->m_indicators[i].assign(static_cast<size_t>(rowsetSize), SQL_NULL_DATA);
    if (size == 0) continue;  // nothing to bind a column into
    // Each column has one contiguous array, with row r at byte r * size: with size 20, row 3
    // starts at byte 60. The driver keeps the bound addresses, so neither these buffers nor the
    // indicators may be reallocated while the statement is in use.
    cursor->m_buffers[i].assign(static_cast<size_t>(rowsetSize) * size, 0);
    SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), static_cast<SQLSMALLINT>(GetTypeOdbc(value)),
               cursor->m_buffers[i].data(), size, cursor->m_indicators[i].data());
  }
  cursor->m_rowStatus.assign(static_cast<size_t>(rowsetSize), SQL_ROW_NOROW);
  cursor->m_number = ++m_lastCursor;
  m_scrollCursors.Add(cursor);
  return cursor->m_number;
}

bool CSqlOdbc::CloseScrollCursor(int number) {
  for (int i = 0; i < m_scrollCursors.GetSize(); ++i) {
    if (m_scrollCursors.GetAt(i)->m_number != number) continue;
    m_scrollCursors.RemoveAt(i);  // releases the statement and the buffers
    return true;
  }
  return false;
}

// Copies one buffered row, counted from 0, into the record. All fields are nulled first, so
// skipped columns, or a row outside those held, never show values of the previous row.
void CSqlOdbc::LoadRowsetRow(CScrollCursorOdbc& cursor, int row) {
  CSqlRecord* record = cursor.m_record;
  record->SetNullAll();
  if (row < 0 || row >= cursor.m_rowsHeld) return;
  for (int i = 0; i < record->GetFieldCount(); ++i) {
    const int size = cursor.m_slotSizes[i];
    // An empty text (length 0) is a text, not a null.
    if (size == 0 || cursor.m_indicators[i][row] == SQL_NULL_DATA) continue;
    CSqlData* value = record->GetValueAt(i);
    // A length of 0 is a value only for a text; any other type stays null.
    if (cursor.m_indicators[i][row] == 0 && !value->IsText()) continue;
    const char* slot = reinterpret_cast<const char*>(cursor.m_buffers[i].data()) + static_cast<size_t>(row) * size;
    if (value->IsText()) {
      // Through the setter: a text's buffer may have been replaced by a
      // smaller one since the cursor was opened.
      value->Set(std::string(slot, strnlen(slot, static_cast<size_t>(size))).c_str());
    } else {
      // The smaller of the two sizes bounds the copy, so it neither reads past the slot nor writes
      // past the value.
      std::memcpy(value->GetData(), slot, static_cast<size_t>(std::min(size, value->GetSize())));
    }
    value->SetNull(false);
  }
}

// The reverse of LoadRowsetRow: puts the record into the bound buffers, from which SQLSetPos takes
// its data. The limit is the rowset size, not the rows held, because ScrollInsert stores into row
// 0 before any fetch.
void CSqlOdbc::StoreRowsetRow(CScrollCursorOdbc& cursor, int row) {
  if (row < 0 || row >= cursor.m_rowsetSize) return;
  if (cursor.m_rowStatus[row] == SQL_ROW_NOROW) cursor.m_rowStatus[row] = SQL_ROW_ADDED;
  CSqlRecord* record = cursor.m_record;
  for (int i = 0; i < record->GetFieldCount(); ++i) {
    const int size = cursor.m_slotSizes[i];
    if (size == 0) continue;
    CSqlData* value = record->GetValueAt(i);
    if (record->IsNullAt(i)) {
      cursor.m_indicators[i][row] = SQL_NULL_DATA;
      continue;
    }
    char* slot = reinterpret_cast<char*>(cursor.m_buffers[i].data()) + static_cast<size_t>(row) * size;
    if (value->IsText()) {
      // Every text ends at its terminator, inside the slot: the text may
      // have grown or shrunk since the cursor was opened.
      const CString text = value->StorageText();
      // One byte is kept for the terminator: a text of 15 characters in a slot of 11 is cut to 10,
      // with the terminator at index 10.
      const size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(size) - 1);
      std::memcpy(slot, text.GetString(), n);
      slot[n] = '\0';
      // SQL_NTS makes the driver find the length from the terminator, so a length left by an
      // earlier fetch no longer counts.
      cursor.m_indicators[i][row] = SQL_NTS;
    } else {
      std::memcpy(slot, value->GetData(), static_cast<size_t>(std::min(size, value->GetSize())));
      cursor.m_indicators[i][row] = size;
    }
  }
}

// Moves inside the held rowset where it can and calls the driver only when the move leaves it. The
// result is the cursor's own record, overwritten by the next fetch. Null means either no row,
// after which the cursor can still be moved, or a failure, after which it is out of use.
CSqlRecord* CSqlOdbc::Fetch(int number, int fetchType, int row) {
  CScrollCursorOdbc* cursor = FindScrollCursor(number);
  if (!cursor || !cursor->m_held) return nullptr;
  SQLUSMALLINT operation = 0;
  SQLLEN offset = 0;
  switch (fetchType) {
    case 1:
      // With 10 rows held, a current row of 0 to 8 moves on in memory; from row 9 the next rowset
      // is fetched and entered at its first row.
      if (cursor->m_rowsHeld > 0 && cursor->m_currentRow < cursor->m_rowsHeld - 1) {
        LoadRowsetRow(*cursor, ++cursor->m_currentRow);
        return cursor->m_record;
      }
      operation = SQL_FETCH_NEXT;
      cursor->m_currentRow = 0;
      break;
    case 2:
      if (cursor->m_rowsHeld > 0 && cursor->m_currentRow > 0) {
        LoadRowsetRow(*cursor, --cursor->m_currentRow);
        return cursor->m_record;
      }
      operation = SQL_FETCH_PRIOR;
      // Moving back enters the earlier rowset at its last row.
      cursor->m_currentRow = cursor->m_rowsetSize - 1;
      break;
    case 3:
      operation = SQL_FETCH_FIRST;
      cursor->m_currentRow = 0;
      break;
    case 4:
      operation = SQL_FETCH_LAST;
      // Aims at the last slot; the clamp after the fetch corrects a short rowset. With a rowset
      // size of 10 and only 4 rows fetched, 9 becomes 3.
      cursor->m_currentRow = cursor->m_rowsetSize - 1;
      break;
    case 5:
      // Offset 0 fetches the same rowset again, and the current row keeps its place.
      operation = SQL_FETCH_RELATIVE;
      break;
    case 6:
      operation = SQL_FETCH_RELATIVE;
      // The offset counts from the start of the present rowset, not from the current row: if the
      // rowset starts at row 21, an offset of 3 gives one starting at row 24.
      offset = row;
      cursor->m_currentRow = 0;
      break;
    case 7:
      // The rowset starts at the asked row, which is its first.
      operation = SQL_FETCH_ABSOLUTE;
      offset = row;
      cursor->m_currentRow = 0;
      break;
    default:
      // With m_held false, every later fetch, update, insert, delete or refresh on this cursor
      // returns at once, so the cleared statement is not used again.
      cursor->m_held = false;
      ReportDiagnostic("Paramètre fetchType non pris en compte "_w, "CSqlOdbc::Fetch", SQL_HANDLE_STMT,
                       cursor->m_statement);
      cursor->m_statement = nullptr;
      cursor->m_rowsHeld = 0;
      return nullptr;
  }
  SQLULEN fetched = 0;
  const SQLRETURN rc =
      SQLExtendedFetch(cursor->m_statement, operation, offset, &fetched, cursor->m_rowStatus.data());
  if (rc == SQL_NO_DATA) {
    // Holding no rows makes the next move go to the driver, and keeps updates, deletes and
    // refreshes from acting on a stale row.
    cursor->m_rowsHeld = 0;
    return nullptr;
  }
  if (!SQL_SUCCEEDED(rc)) {
    cursor->m_held = false;
    ReportDiagnostic("Erreur Exécution SQLExtendedFetch "_w, "CSqlOdbc::Fetch", SQL_HANDLE_STMT,
                     cursor->m_statement);
    cursor->m_statement = nullptr;
    cursor->m_rowsHeld = 0;
    return nullptr;
  }
  cursor->m_rowsHeld = static_cast<int>(fetched);
  if (cursor->m_rowsHeld <= 0) {
    cursor->m_rowsHeld = 0;
    return nullptr;
  }
  if (cursor->m_currentRow >= cursor->m_rowsHeld) cursor->m_currentRow = cursor->m_rowsHeld - 1;
  LoadRowsetRow(*cursor, cursor->m_currentRow);
  return cursor->m_record;
}

// Carries out one positioned operation; the row counts from 1 here, while m_currentRow counts from
// 0. With successOnly, SQL_SUCCESS_WITH_INFO is a failure too, as for updates and inserts; deletes
// and refreshes fail only on SQL_ERROR. A failure puts the cursor out of use.
bool CSqlOdbc::SetPos(CScrollCursorOdbc& cursor, int row, int operation, bool successOnly,
                      const char* place) {
  const SQLRETURN rc = SQLSetPos(cursor.m_statement, static_cast<SQLSETPOSIROW>(row),
                                 static_cast<SQLUSMALLINT>(operation), SQL_LOCK_NO_CHANGE);
  const bool failed = successOnly ? rc != SQL_SUCCESS : rc == SQL_ERROR;
  if (!failed) return true;
  cursor.m_held = false;
  ReportDiagnostic("Erreur Exécution SQLSetPos "_w, place, SQL_HANDLE_STMT, cursor.m_statement);
  cursor.m_statement = nullptr;
  cursor.m_rowsHeld = 0;
  return false;
}

namespace {

// Row 0 of SQLSetPos means every row of the rowset: an update, delete or
// refresh without a current row must not reach the driver.
bool HasCurrentRow(const CScrollCursorOdbc& cursor) {
  return cursor.m_currentRow >= 0 && cursor.m_currentRow < cursor.m_rowsHeld;
}

}  // namespace

bool CSqlOdbc::ScrollUpdate(int number) {
  CScrollCursorOdbc* cursor = FindScrollCursor(number);
  if (!cursor || !cursor->m_held || !HasCurrentRow(*cursor)) return false;
  StoreRowsetRow(*cursor, cursor->m_currentRow);
  return SetPos(*cursor, cursor->m_currentRow + 1, SQL_UPDATE, true, "CSqlOdbc::Update (ScrollCursor)");
}

// Needs no fetched row, unlike the other writes. The number of rows held does not change, so after
// an insert before any fetch there is still no current row to update or delete.
bool CSqlOdbc::ScrollInsert(int number) {
  CScrollCursorOdbc* cursor = FindScrollCursor(number);
  if (!cursor || !cursor->m_held) return false;
  cursor->m_currentRow = 0;
  // The record goes into the first row's buffers even before any fetch, so
  // that the row added is the record.
  StoreRowsetRow(*cursor, 0);
  return SetPos(*cursor, 1, SQL_ADD, true, "CSqlOdbc::Insert (ScrollCursor)");
}

// The current row and the rows held stay as they are, so a following fetch of type 1 goes on to
// the row after the deleted one.
bool CSqlOdbc::ScrollDelete(int number) {
  CScrollCursorOdbc* cursor = FindScrollCursor(number);
  if (!cursor || !cursor->m_held || !HasCurrentRow(*cursor)) return false;
  if (!SetPos(*cursor, cursor->m_currentRow + 1, SQL_DELETE, false, "CSqlOdbc::Delete (ScrollCursor)"))
    return false;
  StoreRowsetRow(*cursor, cursor->m_currentRow);
  return true;
}

bool CSqlOdbc::ScrollRefresh(int number) {
  CScrollCursorOdbc* cursor = FindScrollCursor(number);
  if (!cursor || !cursor->m_held || !HasCurrentRow(*cursor)) return false;
  if (!SetPos(*cursor, cursor->m_currentRow + 1, SQL_REFRESH, false, "CSqlOdbc::Refresh (ScrollCursor)"))
    return false;
  // The record receives the row as the data source has it now.
  LoadRowsetRow(*cursor, cursor->m_currentRow);
  return true;
}
