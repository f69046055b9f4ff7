// The event interface of a print document's script owner: the document
// calls it for its window timers, object clicks, typing, mouse hover,
// context menu, size and save. The script report of the scripting layer
// implements it; the base answers "not handled" to every event.
#pragma once

#include <vector>

#include "platform/CObject.h"
#include "platform/CString.h"

class CReportPreviewDialog;
class CDiagramEntity;

struct CLuaTimer {
  int id;
  CReportPreviewDialog* document;
};

class CLuaEngine : public CObject {
 public:
  CLuaEngine() = default;
  CLuaEngine(const CLuaEngine&) = delete;
  CLuaEngine& operator=(const CLuaEngine&) = delete;
  // Forgets itself as the owner of every open document.
  ~CLuaEngine() override;

  // Appends a timer record; answers its index.
  virtual int AddTimer(int id, CReportPreviewDialog* document);
  // Deletes the first record with that id; false when there is none.
  virtual bool RemoveTimer(int id);
  // A window timer of the document: false when no record of that id and
  // document exists (the window's default handling then runs).
  virtual bool OnTimer(CReportPreviewDialog* document, int id);
  virtual bool OnClickObject(CReportPreviewDialog*, CDiagramEntity*) { return false; }
  virtual bool OnInputObject(CReportPreviewDialog*, CDiagramEntity*) { return false; }
  virtual bool OnInputChange(CReportPreviewDialog*, CDiagramEntity*, const CString&) { return false; }
  virtual bool OnInputSave(CReportPreviewDialog*, CDiagramEntity*, const CString&) { return false; }
  virtual bool OnMouseOverObject(CReportPreviewDialog*, CDiagramEntity*) { return false; }
  virtual bool OnMouseLeaveObject(CReportPreviewDialog*, CDiagramEntity*) { return false; }
  virtual bool OnContextMenu(CReportPreviewDialog*) { return false; }
  virtual bool OnSize(CReportPreviewDialog*) { return false; }
  virtual bool OnSave(CReportPreviewDialog*) { return false; }
  virtual bool OnCloseReport(CReportPreviewDialog*) { return false; }

  // Drops the records of a document that closes, so none outlives it.
  void ForgetDocument(const CReportPreviewDialog* document);
  const std::vector<CLuaTimer>& GetTimers() const { return m_timers; }

 protected:
  // Runs the timer of a matched record; the base has nothing to run.
  virtual bool RunTimer(CReportPreviewDialog* document, int id) { return false; }

  std::vector<CLuaTimer> m_timers;
};
