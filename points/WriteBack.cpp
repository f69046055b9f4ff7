#include "points/WriteBack.h"

#include "sql/SqlEngine.h"

bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements) {
  if (!engine) return false;
  if (statements.empty()) return true;
  if (!engine->Begin()) return false;
  for (const CString& sql : statements) {
    if (!engine->Execute(sql)) {
      engine->Rollback();
      return false;
    }
  }
  if (!engine->Commit()) {
    engine->Rollback();
    return false;
  }
  return true;
}

CString SqlValueOrNull(const CString& text) {
  CString value(text);
  value.Trim();
  return value.IsEmpty() ? CString("null") : value;
}
