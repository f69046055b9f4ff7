#include "host/ExportCalls.h"

#include <sqlite3.h>

#include <cstdio>

#include "frame/Base.h"
#include "app/Exports.h"
#include "app/Nivalo_dllApp.h"
#include "editions/menu/EditionMenu.h"
#include "host/SampleCompetition.h"
#include "platform/cp1252.h"
#include "platform/display/Display.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/Window.h"
#include "sql/registry/SqlDriver.h"

namespace host {

const std::vector<ExportCall>& ExportCalls() {
  static const std::vector<ExportCall> calls = {
      {"showParamVSN", false, "activité",
       [](void* w, int code, const char* text) { return ::showParamVSN(w, code, text); }},
      {"showConcur", true, nullptr, [](void* w, int code, const char*) { return ::showConcur(w, code); }},
      {"showConcurRelais", true, nullptr, [](void* w, int code, const char*) { return ::showConcurRelais(w, code); }},
      {"listDownload", false, nullptr, [](void* w, int, const char*) { return ::listDownload(w); }},
      {"edition", true, nullptr, [](void* w, int code, const char*) { return ::edition(w, code); }},
      {"dupliFusion", true, nullptr, [](void* w, int code, const char*) { return ::dupliFusion(w, code); }},
      {"homologation", true, nullptr, [](void* w, int code, const char*) { return ::homologation(w, code); }},
      {"startlist", true, nullptr, [](void* w, int code, const char*) { return ::startlist(w, code); }},
      {"sendClubKLE", true, "école", [](void* w, int code, const char* text) { return ::sendClubKLE(w, code, text); }},
      {"ftpVSN", false, "fichier", [](void* w, int, const char* text) { return ::ftpVSN(w, text); }},
      {"exportXML", true, "fichier", [](void* w, int code, const char* text) { return ::exportXML(w, code, text); }},
  };
  return calls;
}

const ExportCall* FindExportCall(const std::string& name) {
  for (const ExportCall& c : ExportCalls())
    if (name == c.name) return &c;
  return nullptr;
}

std::string ExportNames() {
  std::string names;
  for (const ExportCall& c : ExportCalls()) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}

namespace {

// The event's activity as the host reads it from its own database.
std::string EventActivity(sqlite3* db, int code) {
  std::string activity;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "Select Code_activite From Evenement Where Code = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, code);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      activity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  return activity;
}

// The FIS file exportXML writes for the event's first race: named by the
// event's nation and the race's codex.
std::string FirstRaceFisFile(sqlite3* db, int code, const std::string& work) {
  std::string name;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "Select e.Code_nation || p.Fichier_transfert From Evenement e, Epreuve p "
                         "Where e.Code = ? And p.Code_evenement = e.Code Order By p.Code_epreuve Limit 1",
                         -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, code);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  return work + "/" + name + ".xml";
}

std::string SampleText(const ExportCall& call, sqlite3* db, const std::string& work, HWND window) {
  const std::string name = call.name;
  if (name == "showParamVSN") return EventActivity(db, sample::kSampleEvent);
  // The FIS file goes to the work folder (exportXML names it by the race's codex).
  if (name == "exportXML") return work + "/sample_fis.xml";
  // The sample's own file to send: its first race's FIS file, written first.
  if (name == "ftpVSN") {
    ::exportXML(window, sample::kSampleEvent, (work + "/sample_fis.xml").c_str());
    return FirstRaceFisFile(db, sample::kSampleEvent, work);
  }
  return "";
}

// Without a desktop the menu left open is shown on the terminal: its
// caption, then its entries as the tree nests them.
void ShowOpenMenu() {
  auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  if (!menu || !menu->m_hWnd) return;
  CString caption;
  menu->GetWindowText(caption);
  std::fprintf(stderr, "[%s]\n", cp1252::ToUtf8(caption.str()).c_str());
  for (int row = 0; row < menu->GetRowCount(); ++row) {
    const EditionMenuEntry entry = menu->GetEntry(row);
    std::fprintf(stderr, "%*s%s\n", 2 + 2 * entry.level, "", cp1252::ToUtf8(entry.label.str()).c_str());
  }
}

}  // namespace

int CallExportOnSample(const ExportCall& call, sqlite3* db, const std::string& work, const std::string& text) {
  if (::connectSQLite(db) != 1) {
    std::fprintf(stderr, "nivalo_host: connectSQLite refused the sample database\n");
    return -1;
  }
  HWND window = MakeHostWindow();
  // The command line's text is UTF-8; the library's texts are Windows-1252.
  const std::string argument = cp1252::FromUtf8(text.empty() ? SampleText(call, db, work, window) : text);
  const int answer = call.call(window, sample::kSampleEvent, argument.c_str());
  // What stays open (the edition menu, a job's progress window) is the
  // person's until they close it.
  if (display::IsOpen()) display::RunUntilNoWindowShown();
  else ShowOpenMenu();
  std::printf("%s : %d\n", call.name, answer);
  ReleaseLibrary(window);
  return answer;
}

HWND__* MakeHostWindow() {
  // The host's own window, hidden: the library's dialogs stand over it.
  return CreateWindowEx(0, "#32770", cp1252::FromUtf8("Nivalo — hôte").c_str(), WS_POPUP, 0, 0, 320, 200, nullptr,
                        nullptr, nullptr, nullptr);
}

void ReleaseLibrary(HWND__* window) {
  theApp.GetEditionMenuSlot()->Reset();
  theApp.GetEditionConfigSlot()->Reset();
  theApp.SetBase(nullptr);
  theSqlDriver.ReleaseEngines();
  if (window && IsWindow(window)) DestroyWindow(window);
}

}  // namespace host
