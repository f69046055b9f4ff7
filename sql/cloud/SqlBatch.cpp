#include "sql/cloud/SqlBatch.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

IMPLEMENT_DYNAMIC(CSqlBatch, CObject)

CString EscapeSqlText(const char* text) {
  CString out;
  for (const char* p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '"': out += "|DQ|"; break;
      case '#': out += "|DI|"; break;
      case '&': out += "|AND|"; break;
      case '\'': out += "|SQ|"; break;
      case '+': out += "|PL|"; break;
      case '-': out += "|MI|"; break;
      case '=': out += "|EQ|"; break;
      case '?': out += "|QU|"; break;
      case '|': out += "|OR|"; break;
      default: out += *p; break;
    }
  }
  return out;
}

CString GetJsonText(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItem(object, name);
  CString out;
  if (cJSON_IsString(item) && item->valuestring) RepairUtf8Text(item->valuestring, out);
  return out;
}

int GetJsonInt(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItem(object, name);
  return cJSON_IsNumber(item) ? item->valueint : -1;
}

void ReadJsonRecord(const cJSON* array, CSqlRecord* record) {
  record->SetNullAll();
  // The elements are walked in step with the fields: a lookup by position
  // would walk the list again for each field.
  const cJSON* item = cJSON_IsArray(array) ? array->child : nullptr;
  for (int j = 0; j < record->GetFieldCount(); ++j, item = item ? item->next : nullptr) {
    CSqlField* field = record->GetField(j);
    CSqlData* value = field->GetValue();
    const char* text = cJSON_IsString(item) && item->valuestring ? item->valuestring : "";
    if (!item || (!*text && field->HasFlag(SqlFieldNullable))) {
      // A null text keeps no earlier row's text: the rows are copies of the
      // record.
      if (value->IsText()) {
        value->Set("");
        value->SetNull(true);
      }
      continue;
    }
    CString repaired;
    RepairUtf8Text(text, repaired);
    value->FromString(repaired);
    // An empty text in a column without nulls is a value, not a null.
    if (!*text && value->IsText()) value->SetNull(false);
  }
}

void ReadJsonRows(const cJSON* array, CSqlTable* table, int rowLimit) {
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, array) {
    if (rowLimit >= 1 && table->GetNbRows() >= rowLimit) break;
    ReadJsonRecord(row, &table->GetRecord());
    table->AddRow(nullptr, table->GetNbRows());
  }
}

namespace {

// The bytes that the rows of a reply hold in each of the first `columns`
// columns: at least two for each value present (its quotes, or a value and
// its comma), plus its text.
std::vector<int64_t> ReceivedBytes(const cJSON* rows, int columns) {
  std::vector<int64_t> received(static_cast<size_t>(columns), 0);
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, rows) {
    int j = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, row) {
      if (j >= columns) break;
      received[j] += 2;
      if (cJSON_IsString(item) && item->valuestring) received[j] += static_cast<int64_t>(std::strlen(item->valuestring));
      ++j;
    }
  }
  return received;
}

// Whether fixed buffers of the declared capacity, one per row and one for
// the column record, stay within a small multiple of what the reply holds
// in that column. A declared length is only a claim of the service: two
// columns declared a megabyte long over 1,500 empty rows would take 3 GB.
bool DeclaredCapacityFits(int capacity, int64_t rows, int64_t received) {
  constexpr int64_t kFactor = 32;
  constexpr int64_t kSlack = 4096;
  const int64_t fixed = (rows + 1) * (static_cast<int64_t>(std::min(capacity, CSqlChar::kMaxCapacity)) + 1);
  return fixed <= kFactor * received + kSlack;
}

}  // namespace

void ReadJsonFields(const cJSON* array, const cJSON* rows, CSqlTable* table) {
  const int64_t rowCount = cJSON_IsArray(rows) ? cJSON_GetArraySize(rows) : 0;
  const std::vector<int64_t> received = ReceivedBytes(rows, cJSON_GetArraySize(array));
  const cJSON* column = nullptr;
  int index = 0;
  cJSON_ArrayForEach(column, array) {
    const int length = GetJsonInt(column, "length");
    const int capacity = length >= 1 ? length : 1;
    const int type = GetJsonInt(column, "type");
    CSqlData* value;
    switch (type) {
      case 2: value = new CSqlShort(); break;
      case 3:
      case 8: value = new CSqlLong(); break;
      case 4:
      case 5: value = new CSqlDouble(); break;
      case 7: value = new CSqlSmallDatetime(); break;
      case 10: value = new CSqlDate(); break;
      case 12: value = new CSqlDatetime(); break;
      default:
        // A text whose declared room the data does not justify keeps each
        // value at its own length.
        if (!DeclaredCapacityFits(capacity, rowCount, received[index]))
          value = new CSqlString();
        else if (type == 253)
          value = new CSqlVarChar(capacity);
        else
          value = new CSqlChar(capacity);
        break;
    }
    table->AddColumn(new CSqlField(value, GetJsonText(column, "name")));
    ++index;
  }
}

namespace {

constexpr int kMySqlMaxChar = 255;
constexpr int kMySqlMaxVarChar = 65535;

bool StartsWith(const CString& text, const char* prefix) {
  return text.Left(static_cast<int>(std::strlen(prefix))) == prefix;
}

int SizeAfterParenthesis(const CString& type) {
  // strtol saturates where atoi would overflow.
  const long n = std::strtol(type.Mid(type.Find('(') + 1), nullptr, 10);
  return n < 1 ? 1 : n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

// The value class of a column of the service's listing, or null.
CSqlData* SchemaValue(const CString& type, const CString& column) {
  // Beyond MySQL's own limits a length is not one a real column has: such a
  // column is read as a text of unlimited length rather than given fixed
  // buffers of that size in every row.
  if (StartsWith(type, "char(")) {
    const int n = SizeAfterParenthesis(type);
    return n <= kMySqlMaxChar ? static_cast<CSqlData*>(new CSqlChar(n)) : new CSqlString();
  }
  if (StartsWith(type, "varchar(")) {
    const int n = SizeAfterParenthesis(type);
    return n <= kMySqlMaxVarChar ? static_cast<CSqlData*>(new CSqlVarChar(n)) : new CSqlString();
  }
  if (type == "text") return new CSqlString();
  if (type == "int" || StartsWith(type, "int(")) {
    if (StartsWith(column, "Tps")) return new CSqlChrono();
    if (StartsWith(column, "Heure")) return new CSqlChronoOk0();
    if (StartsWith(column, "Duree")) return new CSqlChronoOk0();
    if (StartsWith(column, "Clt")) return new CSqlClt();
    return new CSqlLong();
  }
  if (StartsWith(type, "tinyint")) return new CSqlShort();
  if (StartsWith(type, "smallint")) return new CSqlShort();
  if (StartsWith(type, "mediumint")) return new CSqlLong();
  if (StartsWith(type, "bigint")) return new CSqlLong();
  if (type == "double" || StartsWith(type, "double(")) return new CSqlDouble();
  if (type == "float" || StartsWith(type, "float(")) return new CSqlDouble();
  if (type == "date") return new CSqlDate();
  if (type == "datetime") return new CSqlDatetime();
  if (StartsWith(type, "timestamp")) return new CSqlDatetime();
  if (StartsWith(type, "varbinary")) return new CSqlString();
  return nullptr;
}

CString StringAt(const cJSON* array, int i) {
  const cJSON* item = cJSON_GetArrayItem(array, i);
  return cJSON_IsString(item) && item->valuestring ? CString(item->valuestring) : CString();
}

}  // namespace

void ReadJsonBase(const cJSON* array, CSqlBase* base) {
  const cJSON* object = nullptr;
  cJSON_ArrayForEach(object, array) {
    const CString tableName = GetJsonText(object, "table");
    CSqlTable* table = new CSqlTable(tableName);
    base->AddTable(table);
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, cJSON_GetObjectItem(object, "columns")) {
      const CString name = StringAt(entry, 0);
      const CString type = StringAt(entry, 1);
      int32_t flags = 0;
      if (StringAt(entry, 2) == "YES") flags |= SqlFieldNullable;
      if (StringAt(entry, 5) == "auto_increment") flags |= SqlFieldAutoIncrement;
      if (StringAt(entry, 3) == "PRI") flags |= SqlFieldPrimaryKey;
      CSqlData* value = SchemaValue(type, name);
      if (!value) {
        AfxMessageBox("Table " + tableName + " Colonne " + name + " Type " + type +
                      " non pris en compte ! " + " / Cloud : GetBase");
        continue;
      }
      CSqlField* field = new CSqlField(value, name);
      field->SetFlags(field->GetFlags() | flags);
      const CString defaultValue = StringAt(entry, 4);
      if (defaultValue != "NULL") field->SetDefaultValue(defaultValue);
      table->AddColumn(field);
    }
  }
}
