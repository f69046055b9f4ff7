#include "setup/HeaderSave.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "sql/SqlEngine.h"

const char* const kRaceTables[6] = {"Epreuve",
                                    "Epreuve_Alpine",
                                    "Epreuve_Alpine_Manche",
                                    "Epreuve_Alpine_Manche_Ouvreur",
                                    "Epreuve_Nordique",
                                    "Epreuve_Transfert"};

CHeaderSave::CHeaderSave(CSqlEngine* engine) : m_engine(engine) {
  // The engine's own box is held back: the refusal is said once, here.
  m_showErrors = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->ClearErrorText();
  m_transaction = engine->Begin();
}

// A save left without Finish (an early return) writes nothing.
CHeaderSave::~CHeaderSave() {
  if (m_finished) return;
  if (m_transaction) m_engine->Rollback();
  m_engine->SetShowErrors(m_showErrors);
}

bool CHeaderSave::Step(bool ok, const CString& what) {
  if (!m_refused.IsEmpty()) return false;
  if (ok) m_written.push_back(what);
  else m_refused = what;
  return ok;
}

bool CHeaderSave::Finish(const char* title) {
  m_finished = true;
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
    CString done;
    for (size_t i = 0; i < m_written.size(); ++i) done += (i ? ", " : "") + m_written[i];
    ShowMessageBox("Enregistrement interrompu : "_w + m_refused + " a été refusé(e) par la base de données ; déjà écrit : "_w +
                       (done.IsEmpty() ? CString("rien") : done) + detail,
                   title, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}
