// Deletion of whole events from the local database: one event before the
// save-file reader stores its replacement, and every calendar event (the
// negative codes) before a new calendar is stored.
#pragma once

class CBase;
class CEchange;

// Every row of the event, table by table (results first, the event row
// last), in one transaction of its own unless the caller has one open.
// False, with the job's error line and nothing deleted when the purge runs
// its own transaction, when a statement is refused.
bool PurgeEvenement(int code, CEchange* job);
// The same for every event of negative code.
bool PurgeNegativeEvents(CEchange* job);

// The event tables in the order of deletion, Evenement last.
const char* const* PurgeTables(int& count);
