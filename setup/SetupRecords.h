// What the set-up dialogs share to read the cached records of the
// competition database and the numbers typed in their fields.
#pragma once

#include <cstdlib>

#include "frame/Base.h"
#include "platform/CString.h"
#include "sql/SqlTable.h"

// The integer a text begins with, optionally signed; 0 when none.
inline long LeadingInt(const CString& text) { return std::strtol(text.GetString(), nullptr, 10); }
