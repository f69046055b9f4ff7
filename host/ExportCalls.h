// The library's dialog and job exports as the host calls them: one table of
// the eleven, and the host's road that opens one of them on the sample
// event (--export NAME) for a person on a desktop. The host runs them in its
// own process, linked with the library's code, so that its window is a
// window of the same window layer as the library's dialogs.
#pragma once

#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;
struct HWND__;

namespace host {

struct ExportCall {
  const char* name;
  // A negative event code is refused (-1) before anything is done.
  bool checksCode;
  // What its text argument is (an activity, a ski school, a file), null
  // when it takes none.
  const char* text;
  // The export, its arguments spread from one shape; those it does not take
  // are not passed on.
  int (*call)(void* window, int code, const char* text);
};

// The eleven, in the order of the version script.
const std::vector<ExportCall>& ExportCalls();
// The row of that name; null when there is none.
const ExportCall* FindExportCall(const std::string& name);
// "showParamVSN, showConcur, ..." for the host's usage text.
std::string ExportNames();

// Connects the library to the open sample database, makes the host's
// window, calls the export on the sample event with the text (or, empty,
// the sample's own: the event's activity, the event's FIS file in the work
// folder) and, on a desktop, waits until the person closed every window it
// left open. Prints "NAME : answer" and returns the export's answer.
// The host's window for the library's dialogs, and what the host lets go of
// after its calls: the windows the library holds, the database object, the
// engines, the window.
HWND__* MakeHostWindow();
void ReleaseLibrary(HWND__* window);

int CallExportOnSample(const ExportCall& call, sqlite3* db, const std::string& work, const std::string& text);

}  // namespace host
