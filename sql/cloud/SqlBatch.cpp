#include "sql/cloud/SqlBatch.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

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
  const int count = cJSON_GetArraySize(array);
  for (int j = 0; j < record->GetFieldCount() && j < count; ++j) {
    const cJSON* item = cJSON_GetArrayItem(array, j);
    const char* text = cJSON_IsString(item) && item->valuestring ? item->valuestring : "";
    CSqlField* field = record->GetField(j);
    if (!*text && field->HasFlag(SqlFieldNullable)) continue;
    CString repaired;
    RepairUtf8Text(text, repaired);
    CSqlData* value = field->GetValue();
    value->FromString(repaired);
    // An empty text in a column without nulls is a value, not a null.
    if (!*text && value->IsText()) value->SetNull(false);
  }
}

void ReadJsonRows(const cJSON* array, CSqlTable* table) {
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, array) {
    ReadJsonRecord(row, &table->GetRecord());
    table->AddRow(nullptr, table->GetNbRows());
  }
}

void ReadJsonFields(const cJSON* array, CSqlTable* table) {
  const cJSON* column = nullptr;
  cJSON_ArrayForEach(column, array) {
    const int length = GetJsonInt(column, "length");
    const int capacity = length >= 1 ? length : 1;
    CSqlData* value;
    switch (GetJsonInt(column, "type")) {
      case 2: value = new CSqlShort(); break;
      case 3:
      case 8: value = new CSqlLong(); break;
      case 4:
      case 5: value = new CSqlDouble(); break;
      case 7: value = new CSqlSmallDatetime(); break;
      case 10: value = new CSqlDate(); break;
      case 12: value = new CSqlDatetime(); break;
      case 253: value = new CSqlVarChar(capacity); break;
      default: value = new CSqlChar(capacity); break;
    }
    table->AddColumn(new CSqlField(value, GetJsonText(column, "name")));
  }
}

namespace {

bool StartsWith(const CString& text, const char* prefix) {
  return text.Left(static_cast<int>(std::strlen(prefix))) == prefix;
}

int SizeAfterParenthesis(const CString& type) {
  const int n = std::atoi(type.Mid(type.Find('(') + 1));
  return n >= 1 ? n : 1;
}

// The value class of a column of the service's listing, or null.
CSqlData* SchemaValue(const CString& type, const CString& column) {
  if (StartsWith(type, "char(")) return new CSqlChar(SizeAfterParenthesis(type));
  if (StartsWith(type, "varchar(")) return new CSqlVarChar(SizeAfterParenthesis(type));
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
