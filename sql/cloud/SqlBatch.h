// The cloud SQL protocol: one queued command of the cloud engine, the text
// escaping of its statements, and the reading of the service's JSON reply
// into records, tables and table sets.
//
// A request is a multipart form post of the field "session" and one field
// "cmd<n>" per command, "<type>|<statement in UTF-8, escaped>"; the reply is
// a JSON array of one object per command, with "return" (0 for success),
// "msg" on failure, and the members of the command's type.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

struct cJSON;
class CSqlBase;
class CSqlRecord;
class CSqlTable;

enum SqlCloudCommand : int {
  SqlCloudExecute = 1,      // run a statement; "autoincrement"
  SqlCloudSelect = 2,       // one row into a record; "record"
  SqlCloudSelectInto = 3,   // rows into an existing table; "table"
  SqlCloudSelectTable = 4,  // rows and their columns into a new table; "fields", "table"
  SqlCloudSchema = 5,       // the database's tables and columns; "base"
  SqlCloudLogin = 6,        // the product name; "session"
};

class CSqlBatch : public CObject {
  DECLARE_DYNAMIC(CSqlBatch)

 public:
  CSqlBatch(int type, const char* text) : m_type(type), m_text(text) {}
  CSqlBatch(int type, const char* text, CSqlTable* table, int rowLimit)
      : m_type(type), m_text(text), m_table(table), m_rowLimit(rowLimit) {}
  CSqlBatch(const char* text, CSqlRecord* record)
      : m_type(SqlCloudSelect), m_text(text), m_record(record) {}
  CSqlBatch(const char* text, CSqlBase* base) : m_type(SqlCloudSchema), m_text(text), m_base(base) {}

  int m_type;
  CString m_text;
  // The targets belong to the caller and must live until the reply is read.
  CSqlTable* m_table = nullptr;
  CSqlRecord* m_record = nullptr;
  CSqlBase* m_base = nullptr;
  int m_rowLimit = -1;  // type 3: the most rows the table keeps; -1 none
  // Set by the send: whether the service answered this command with success.
  bool m_succeeded = false;
};

// The escape table of the protocol applied byte by byte: " # & ' + - = ? |
// become |DQ| |DI| |AND| |SQ| |PL| |MI| |EQ| |QU| |OR|; every other byte,
// UTF-8 sequences included, is copied.
CString EscapeSqlText(const char* text);

// The member's string repaired from UTF-8; empty when absent. Names are
// compared regardless of case.
CString GetJsonText(const cJSON* object, const char* name);
// The member's integer; -1 when absent or not a number.
int GetJsonInt(const cJSON* object, const char* name);

// A row of strings into the record's fields by position: the record is set
// null first; an empty string leaves a nullable field null, and a text left
// null is emptied.
void ReadJsonRecord(const cJSON* array, CSqlRecord* record);
// One array per row, each appended to the table as a new last row; with a
// limit of 1 or more, the reading stops once the table holds that many rows.
void ReadJsonRows(const cJSON* array, CSqlTable* table, int rowLimit = -1);
// Result columns ("name", MySQL "type" code, "length") appended to the
// table. A text column keeps its declared length as capacity unless the rows
// of the reply (the "table" array that comes with the fields) hold far less
// than fixed buffers of that length would take: it is then a text of
// unlimited length, each value taking its own size.
void ReadJsonFields(const cJSON* array, const cJSON* rows, CSqlTable* table);
// One table per object ("table", and "columns" as the server's column
// listing gives them) added to the set.
void ReadJsonBase(const cJSON* array, CSqlBase* base);
