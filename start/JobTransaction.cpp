/*
 * Wraps the writes of a job in one engine transaction and reports its failure in a message. Begin
 * must succeed before Execute or Commit does anything; afterwards Commit or Fail ends the job, and
 * the destructor rolls back what neither ended. m_open records whether this object has a
 * transaction to undo, and the engine's error display stays off from Begin until the job ends.
 */
#include "start/JobTransaction.h"

#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/Wnd.h"
#include "sql/SqlEngine.h"

int JobMessage(CWnd* parent, const CString& text, const char* caption, unsigned type) {
  if (parent && parent->GetSafeHwnd()) return parent->MessageBox(text, caption, type);
  return ShowMessageBox(text, caption, type);
}

JobTransaction::JobTransaction(CBase* base, CWnd* parent, const char* job, const char* caption)
    : m_base(base),
      m_parent(parent),
      m_job(job),
      m_caption(caption),
      m_engine(base ? base->GetEngine() : nullptr),
      m_run(m_engine),
      m_showErrors(m_engine ? m_engine->GetShowErrors() : true) {}

JobTransaction::~JobTransaction() {
  if (m_open) m_engine->Rollback();
  // The constructor reads the flag as well, so this holds even when Begin never ran.
  if (m_engine) m_engine->SetShowErrors(m_showErrors);
}

bool JobTransaction::Begin() {
  if (!m_engine) return false;
  m_showErrors = m_engine->GetShowErrors();
  // The errors are said once, at the end, with what the job was doing.
  m_engine->SetShowErrors(false);
  m_engine->ClearErrorText();
  if (m_engine->RefuseWritesOfFailedRun()) return Fail();
  // A transaction already open is not joined: a rollback here would undo writes that are not the
  // job's.
  if (m_engine->GetTransactionCount() == 0 && m_engine->Begin()) {
    m_open = true;
    return true;
  }
  // An engine of transactions that refused one (a lost connection) is no
  // engine without them.
  if (m_engine->GetTransactionCount() == 0 && m_engine->GetKind() != SqlEngineCloud) return Fail();
  m_engine->SetShowErrors(m_showErrors);
  JobMessage(m_parent,
             m_job + " impossible : cette base ne peut pas annuler une opération interrompue (pas de transaction). "
                     "Rien n'a été modifié."_w,
             m_caption, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool JobTransaction::Execute(const CString& sql) { return m_open && m_engine->Execute(sql); }

bool JobTransaction::Commit() {
  if (!m_open) return false;
  // Cleared first, so that Fail and the destructor do not roll back a second time.
  m_open = false;
  if (m_engine->Commit()) {
    m_engine->SetShowErrors(m_showErrors);
    return true;
  }
  // A refused commit leaves nothing of the job (the engine undoes it).
  m_engine->Rollback();
  return Fail();
}

bool JobTransaction::Fail(const CString& what) {
  // Read before the rollback, which could replace the text.
  const CString reason = m_engine ? m_engine->GetErrorText() : CString();
  if (m_open) m_engine->Rollback();
  m_open = false;
  if (m_engine) m_engine->SetShowErrors(m_showErrors);
  CString text = m_job + " refusée par la base : rien n'a été modifié !"_w;
  if (!what.IsEmpty()) text += "\n" + what;
  if (!reason.IsEmpty()) text += "\n" + reason;
  if (m_engine && m_engine->HasRunSaid()) return false;
  JobMessage(m_parent, text, m_caption, MB_OK | MB_ICONEXCLAMATION);
  if (m_engine) m_engine->FailureSaid();
  return false;
}
