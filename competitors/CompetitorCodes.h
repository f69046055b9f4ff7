// What every competitor tool does with a competitor's code: the provisional
// codes of outside persons and ticket holders, the rename of a code over
// every result table of an event, and the list of those tables.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "results/WriteBack.h"

class CBase;
class CSqlEngine;

// The tables that hold rows of a competitor of an event, Resultat first.
const std::vector<const char*>& CompetitorResultTables();

// The prefix followed by a new counter value plus the machine's number, summed
// in 64 bits so that the code never turns negative; empty when the counter
// gave no value.
CString NewProvisionalCode(CBase& base, const char* prefix);
// count such codes, with a few statements whatever the count; fewer (maybe
// none) when the database refuses to draw numbers.
std::vector<CString> NewProvisionalCodes(CBase& base, const char* prefix, int count);

struct CodeRename {
  enum Outcome { Renamed, Taken, Failed };
  Outcome outcome = Failed;
  // On an engine without transactions, the tables written before a failure.
  std::vector<CString> written;
  // The text to show the user for a result other than Renamed.
  CString Message(const CString& newCode) const;
};

// Renames the competitor of the event in Resultat and in every result table,
// all or nothing, once the new code is found free in the event's Resultat rows
// of the database. `resultatUpdate`, when given, is the statement that writes
// the Resultat row (its new code included) in place of the plain rename.
// On an engine that opens no transaction (the cloud services) the check
// comes first and the statements run one by one; a failure stops them and
// the result names what was written.
CodeRename RenameCompetitorCode(CSqlEngine* engine, int event, const CString& oldCode, const CString& newCode,
                                const CString& resultatUpdate = CString());

// Many renames of the event as one: the codes checked by one select, then
// one update per table for them all, all or nothing, each pair judged as if
// the earlier ones were done (a new code taken in the event, or by an
// earlier pair, is refused; a code an earlier pair gave up is free). The
// outcomes are in the order of the pairs. On an engine without
// transactions the pairs go a few hundred at a time, a failure stopping them.
// `alsoWrite`, when given, makes the writes that go with the renames (under
// the new codes) from the indices of the pairs to be renamed, an unchanged
// code included: they run in the renames' transaction, and a failure leaves
// every one of those pairs Failed.
using RenameAlsoWrites = std::function<SqlWrites(const std::vector<size_t>& accepted)>;
std::vector<CodeRename> RenameCompetitorCodes(CSqlEngine* engine, int event,
                                              const std::vector<std::pair<CString, CString>>& renames,
                                              const RenameAlsoWrites& alsoWrite = {});
