// Replies of the cloud SQL service, which come over the network: the input
// is the JSON body. Each command's members are read as the engine reads
// them, into a record, an existing table, a new table and a table set.
#include <cjson/cJSON.h>

#include <memory>

#include "fuzz/FuzzInput.h"
#include "sql/SqlBase.h"
#include "sql/SqlValues.h"
#include "sql/cloud/SqlBatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cJSON* reply = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
  if (!cJSON_IsArray(reply)) {
    cJSON_Delete(reply);
    return 0;
  }
  const cJSON* object = nullptr;
  cJSON_ArrayForEach(object, reply) {
    if (!cJSON_IsObject(object)) continue;
    GetJsonText(object, "msg");
    GetJsonInt(object, "return");
    GetJsonInt(object, "autoincrement");
    if (const cJSON* record = cJSON_GetObjectItem(object, "record")) {
      CSqlRecord target;
      target.Add(new CSqlField(new CSqlLong, "Code"));
      target.Add(new CSqlField(new CSqlString, "Nom"));
      target.Add(new CSqlField(new CSqlChrono, "Tps"));
      ReadJsonRecord(record, &target);
    }
    if (const cJSON* rows = cJSON_GetObjectItem(object, "table")) {
      CSqlTable existing("Coureur");
      existing.AddColumn(new CSqlField(new CSqlLong, "Code"));
      existing.AddColumn(new CSqlField(new CSqlChar(20), "Nom"));
      ReadJsonRows(rows, &existing);
      CSqlTable fresh("Reponse");
      if (const cJSON* fields = cJSON_GetObjectItem(object, "fields")) ReadJsonFields(fields, rows, &fresh);
      ReadJsonRows(rows, &fresh);
    }
    if (const cJSON* base = cJSON_GetObjectItem(object, "base")) {
      CSqlBase tables;
      ReadJsonBase(base, &tables);
    }
  }
  cJSON_Delete(reply);
  return 0;
}
