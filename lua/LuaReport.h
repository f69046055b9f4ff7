// A script report: one Lua machine with the system's libraries, one loaded
// script, the competition database copy it works on, and the timers it
// started. The print documents the script opened call it back for their
// object events and timers. Every report is kept by the application's list
// of script reports, which deletes it at unload.
#pragma once

#include <memory>

#include "lua/LuaMachine.h"
#include "print/LuaEngine.h"

class CBase;
class CWnd;

class CLuaReport : public CLuaEngine {
 public:
  // Takes the base over; an empty path loads nothing.
  CLuaReport(CBase* base, CWnd* parent, const char* path, const char* name = "report");
  ~CLuaReport() override;

  // Calls the script's "print" entry with the text and its current
  // document; true when it ran and returned normally.
  bool Print(const char* text);

  bool OnClickObject(CReportPreviewDialog* doc, CDiagramEntity* obj) override;
  bool OnInputObject(CReportPreviewDialog* doc, CDiagramEntity* obj) override;
  bool OnInputChange(CReportPreviewDialog* doc, CDiagramEntity* obj, const CString& text) override;
  bool OnInputSave(CReportPreviewDialog* doc, CDiagramEntity* obj, const CString& text) override;
  bool OnMouseOverObject(CReportPreviewDialog* doc, CDiagramEntity* obj) override;
  bool OnMouseLeaveObject(CReportPreviewDialog* doc, CDiagramEntity* obj) override;
  bool OnContextMenu(CReportPreviewDialog* doc) override;
  bool OnSize(CReportPreviewDialog* doc) override;
  bool OnSave(CReportPreviewDialog* doc) override;

  CLuaVirtualMachine* GetMachine() const { return m_machine.get(); }
  CLuaScriptReport* GetScript() const { return m_script.get(); }
  CBase* GetBase() const { return m_base.get(); }
  CWnd* GetParent() const { return m_parent; }

 protected:
  bool RunTimer(CReportPreviewDialog* doc, int id) override;

 private:
  // The events without an answer of the script (0 results).
  bool NotifyEvent(const char* name, CReportPreviewDialog* doc, CDiagramEntity* obj, bool withObject);
  // The events whose answer is the script's boolean (1 result).
  bool AskEvent(const char* name, CReportPreviewDialog* doc, CDiagramEntity* obj, const CString* text);

  // Released in this order: base, script, debugger, machine.
  std::unique_ptr<CLuaVirtualMachine> m_machine;
  std::unique_ptr<CLuaDebugger> m_debugger;
  std::unique_ptr<CLuaScriptReport> m_script;
  std::unique_ptr<CBase> m_base;
  CWnd* m_parent;
};

CString GetScriptFileName(CLuaScriptReport* script);
// The number of a layout object in its document, -1 when it has none.
int ObjectNumber(CReportPreviewDialog* doc, CDiagramEntity* obj);
