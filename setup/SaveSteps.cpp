/*
 * Runs a save of several writes as one unit: construction silences the engine and begins a
 * transaction, the caller reports its writes through Step, and Finish commits or reports the
 * refusal. If Finish is not reached, the destructor rolls back and restores the error setting. The
 * engine must outlive the object.
 */
#include "setup/SaveSteps.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

CSaveSteps::CSaveSteps(CSqlEngine* engine) : m_engine(engine) {
  m_showErrors = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->ClearErrorText();
  m_transaction = engine->Begin();
}

CSaveSteps::~CSaveSteps() {
  if (!m_finished) {
    if (m_transaction) m_engine->Rollback();
    m_engine->SetShowErrors(m_showErrors);
  }
}

bool CSaveSteps::Step(bool ok, const CString& what) {
  // After a refusal later steps fail unrecorded, so the message names the first one.
  if (!m_refused.IsEmpty()) return false;
  if (ok) m_written.push_back(what);
  else m_refused = what;
  return ok;
}

bool CSaveSteps::Finish(const char* title) {
  m_finished = true;
  // A failed commit becomes the refusal, and so takes the rollback path below.
  if (Ok() && m_transaction && !m_engine->Commit()) m_refused = "la validation";
  const CString why = m_engine->GetErrorText();
  m_engine->SetShowErrors(m_showErrors);
  if (Ok()) return true;
  const CString detail = why.IsEmpty() ? CString() : "\n" + why;
  if (m_transaction) {
    m_engine->Rollback();
    ShowMessageBox("Enregistrement impossible : "_w + m_refused +
                       " a été refusé(e) par la base de données, rien n'a été écrit !"_w + detail,
                   title, MB_OK | MB_ICONEXCLAMATION);
  } else {
    CString written;
    for (size_t i = 0; i < m_written.size(); ++i) written += (i ? ", " : "") + m_written[i];
    ShowMessageBox("Enregistrement interrompu : "_w + m_refused + " a été refusé(e) par la base de données ; déjà écrit : "_w +
                       (written.IsEmpty() ? CString("rien") : written) + detail,
                   title, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}
