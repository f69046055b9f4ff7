// The one transaction of a duplication or merge job: everything the job
// writes goes through, or nothing does, and what failed is said in French
// with the database's own text.
#pragma once

#include "platform/CString.h"
#include "sql/SqlEngine.h"

class CBase;
class CSqlEngine;
class CWnd;

// A message box on the host window, or on the desktop without one.
int JobMessage(CWnd* parent, const CString& text, const char* caption, unsigned type);

class JobTransaction {
 public:
  // `job` names the job in the messages ("Duplication", "Fusion").
  JobTransaction(CBase* base, CWnd* parent, const char* job, const char* caption);
  ~JobTransaction();
  JobTransaction(const JobTransaction&) = delete;
  JobTransaction& operator=(const JobTransaction&) = delete;

  // False, with a message and nothing written, when the engine cannot open
  // a transaction (the cloud services apply each statement as it comes),
  // refuses to, or when a read of the job failed before (see SqlRun).
  bool Begin();
  // Commits; false, everything undone and said, when the database refused.
  bool Commit();
  // Undoes everything; says what failed with the database's last error,
  // unless the engine said the failure already in the job.
  bool Fail(const CString& what = CString());
  CSqlEngine* Engine() const { return m_engine; }
  bool Execute(const CString& sql);

 private:
  CBase* m_base;
  CWnd* m_parent;
  CString m_job, m_caption;
  CSqlEngine* m_engine;
  SqlRun m_run;
  bool m_open = false;
  bool m_showErrors = true;
};
