// What the set-up dialogs share to read the cached records of the
// competition database and the numbers typed in their fields.
#pragma once

#include <cstdlib>

#include "frame/Base.h"
#include "platform/CString.h"
#include "sql/SqlTable.h"

// The current record of a cached table; null without it.
inline CSqlRecord* RecordOf(CBase* base, const char* table) {
  CSqlTable* t = base ? base->GetTable(table) : nullptr;
  return t ? &t->GetRecord() : nullptr;
}

// The integer a text begins with, optionally signed; 0 when none.
inline long LeadingInt(const CString& text) { return std::strtol(text.GetString(), nullptr, 10); }
