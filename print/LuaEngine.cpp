/*
 * Records window timers as pairs of id and document, and passes a tick to RunTimer only when its
 * pair is found. On destruction the engine clears itself from the open previews it owns, so that
 * none keeps a dangling pointer.
 */
#include "print/LuaEngine.h"

#include "print/ReportPreviewDialog.h"

CLuaEngine::~CLuaEngine() {
  CArrayReportPreviewDialog& open = OpenPreviews();
  for (int i = 0; i < open.GetSize(); ++i)
    if (auto* doc = dynamic_cast<CReportPreviewDialog*>(open.GetAt(i)); doc && doc->GetScriptOwner() == this)
      doc->SetScriptOwner(nullptr);
}

int CLuaEngine::AddTimer(int id, CReportPreviewDialog* document) {
  // The index holds only until an earlier record is removed.
  m_timers.push_back({id, document});
  return static_cast<int>(m_timers.size()) - 1;
}

bool CLuaEngine::RemoveTimer(int id) {
  // Ids may repeat, whatever the document; one call removes one record.
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
    if (it->id == id) {
      m_timers.erase(it);
      return true;
    }
  return false;
}

bool CLuaEngine::OnTimer(CReportPreviewDialog* document, int id) {
  for (const CLuaTimer& t : m_timers)
    if (t.id == id && t.document == document) return RunTimer(document, id);
  return false;
}

void CLuaEngine::ForgetDocument(const CReportPreviewDialog* document) {
  std::erase_if(m_timers, [document](const CLuaTimer& t) { return t.document == document; });
}
