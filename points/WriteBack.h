// The write-back of a computation: its statements in one transaction of the
// current engine, all or nothing.
#pragma once

#include <vector>

#include "platform/CString.h"

class CSqlEngine;

// Runs the statements in one transaction; on the first failure (the engine
// shows its own error) the transaction is rolled back and false returned.
// An engine that cannot open a transaction writes nothing.
bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements);

// A cell's text as an SQL value: "null" when the cell is null or empty.
CString SqlValueOrNull(const CString& text);
