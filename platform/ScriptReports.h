// The application's list of running script reports, in the order they were
// made. The list owns them: the application object empties it when the
// library unloads, after its print documents, deleting each report in list
// order. The reports are objects of the scripting layer, above this one.
#pragma once

#include "platform/CObject.h"
#include "platform/Collections.h"

class CLuaArrayReport {
 public:
  CLuaArrayReport() = default;
  ~CLuaArrayReport() { RemoveAll(); }
  CLuaArrayReport(const CLuaArrayReport&) = delete;
  CLuaArrayReport& operator=(const CLuaArrayReport&) = delete;
  void Add(CObject* report);
  bool Contains(const CObject* report) const;
  // Takes the report out of the list without deleting it.
  void Remove(const CObject* report);
  // Deletes every report, first made first, and empties the list.
  void RemoveAll();
  int GetSize() const { return m_reports.GetSize(); }
  CObject* GetAt(int i) const { return m_reports[i]; }

 private:
  CArrayOf<CObject*> m_reports;
};

// The application object's list while it exists, else one of the process's
// own (programs without an application object, tests).
CLuaArrayReport& ScriptReports();
