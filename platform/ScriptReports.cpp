/*
 * Keeps a duplicate-free, ordered list of report pointers that it owns, and picks which list the
 * process uses.
 */
#include "platform/ScriptReports.h"

#include "platform/WinApp.h"

void CLuaArrayReport::Add(CObject* report) {
  // A report held twice would be deleted twice by RemoveAll.
  if (report && !Contains(report)) m_reports.Add(report);
}

bool CLuaArrayReport::Contains(const CObject* report) const {
  for (int i = 0; i < m_reports.GetSize(); ++i)
    if (m_reports[i] == report) return true;
  return false;
}

void CLuaArrayReport::Remove(const CObject* report) {
  for (int i = 0; i < m_reports.GetSize(); ++i)
    if (m_reports[i] == report) {
      m_reports.RemoveAt(i);
      return;
    }
}

void CLuaArrayReport::RemoveAll() {
  // A report's release may reach the list again: take them one at a time.
  while (m_reports.GetSize() > 0) {
    CObject* report = m_reports[0];
    // Taken out before it is deleted, so a destructor that calls Remove no longer finds itself
    // here.
    m_reports.RemoveAt(0);
    delete report;
  }
}

CLuaArrayReport& ScriptReports() {
  static CLuaArrayReport own;
  CWinApp* app = AfxGetApp();
  CLuaArrayReport* list = app ? app->GetScriptReports() : nullptr;
  return list ? *list : own;
}
