/*
 * Runs one Lua script for a print report and turns the events and timers of its preview documents
 * into calls of the script's functions. The constructor builds machine, debugger and script in
 * that order and loads the file. Later, events go through NotifyEvent or AskEvent, which push the
 * document and the event's details, make the call and close it with EndCall. Once the machine has
 * counted an error, Print, the events and the timers stop calling the script.
 */
#include "lua/LuaReport.h"

#include "frame/Base.h"
#include "platform/ScriptReports.h"
#include "preview/DiagramEntity.h"
#include "print/ReportPreviewDialog.h"

CLuaReport::CLuaReport(CBase* base, CWnd* parent, const char* path, const char* name)
    : m_machine(std::make_unique<CLuaVirtualMachine>()), m_base(base), m_parent(parent) {
  m_machine->Open();
  m_machine->m_base = m_base.get();
  m_machine->m_parent = parent;
  m_machine->m_report = this;
  m_debugger = std::make_unique<CLuaDebugger>(m_machine.get());
  m_debugger->InstallLineHook();
  m_script = std::make_unique<CLuaScriptReport>(m_machine.get(), name ? name : "report");
  // The report is already listed while LoadFile runs. The machine's base, parent and report
  // pointers set above are in place by then too.
  ScriptReports().Add(this);
  if (path && *path) m_script->LoadFile(path);
}

CLuaReport::~CLuaReport() {
  // The machine's plain pointer is cleared before the base is deleted, so it does not dangle
  // during the teardown. Script and debugger were built on the raw machine pointer and must go
  // before the machine.
  m_machine->m_base = nullptr;
  m_base.reset();
  m_script.reset();
  m_debugger.reset();
  m_machine.reset();
  m_timers.clear();
}

CString GetScriptFileName(CLuaScriptReport* script) { return script ? script->GetScriptFileName() : CString(); }

int ObjectNumber(CReportPreviewDialog* doc, CDiagramEntity* obj) {
  if (!doc || !obj) return -1;
  return doc->GetEditor().m_master.IndexOf(obj);
}

bool CLuaReport::Print(const char* text) {
  if (!m_script || m_machine->GetErrorCount() > 0 || !m_script->SelectFunction("print")) return false;
  lua_State* state = m_machine->GetState();
  m_script->PushString(text);
  // A document the person closed meanwhile is passed as nil.
  if (m_script->m_document && !OpenPreviews().Contains(m_script->m_document)) m_script->m_document = nullptr;
  m_script->PushPointer(m_script->m_document);
  const bool ran = m_machine->Call(m_script->GetArgumentCount(), 1);
  m_machine->EndCall();
  if (!ran) return false;
  // A light userdata answer becomes the current document; any other answer leaves it unchanged.
  // The pointer is looked up among the open previews before the cast, because dynamic_cast on a
  // destroyed window would read freed memory.
  if (lua_islightuserdata(state, -1)) {
    auto* pointer = static_cast<CWnd*>(lua_touserdata(state, -1));
    m_script->m_document =
        OpenPreviews().Contains(pointer) ? dynamic_cast<CReportPreviewDialog*>(pointer) : nullptr;
  }
  lua_pop(state, 1);
  return true;
}

// True means the script has a function of this name, even when the call fails or is skipped after
// an earlier error.
bool CLuaReport::NotifyEvent(const char* name, CReportPreviewDialog* doc, CDiagramEntity* obj, bool withObject) {
  if (!m_script || !doc || (withObject && !obj)) return false;
  if (!m_script->HasFunction(name)) return false;
  if (m_machine->GetErrorCount() > 0) return true;
  m_script->SelectFunction(name);
  m_script->PushPointer(doc);
  if (withObject) {
    m_script->PushNumber(ObjectNumber(doc, obj));
  } else if (CString(name) == "OnSize") {
    CRect client(0, 0, 0, 0);
    if (doc->GetEditor().m_hWnd) doc->GetEditor().GetClientRect(&client);
    m_script->PushNumber(client.Width());
    m_script->PushNumber(client.Height());
  }
  m_machine->Call(m_script->GetArgumentCount(), 0);
  m_machine->EndCall();
  return true;
}

// A script without the function agrees by default, while an earlier error or a failed call answers
// false.
bool CLuaReport::AskEvent(const char* name, CReportPreviewDialog* doc, CDiagramEntity* obj, const CString* text) {
  if (!m_script || !doc || !obj) return false;
  if (!m_script->HasFunction(name)) return true;
  if (m_machine->GetErrorCount() > 0) return false;
  m_script->SelectFunction(name);
  m_script->PushPointer(doc);
  m_script->PushNumber(ObjectNumber(doc, obj));
  if (text) m_script->PushString(*text);
  const bool ran = m_machine->Call(m_script->GetArgumentCount(), 1);
  m_machine->EndCall();
  if (!ran) return false;
  int result = 0;
  m_script->GetBoolResult(result);
  // Only the lowest bit counts: 1 gives true, 2 gives false, and the initial 0 stands when no
  // result is filled in.
  return (result & 1) != 0;
}

bool CLuaReport::OnClickObject(CReportPreviewDialog* doc, CDiagramEntity* obj) {
  return NotifyEvent("OnClickObject", doc, obj, true);
}
bool CLuaReport::OnInputObject(CReportPreviewDialog* doc, CDiagramEntity* obj) {
  return NotifyEvent("OnInputObject", doc, obj, true);
}
bool CLuaReport::OnInputChange(CReportPreviewDialog* doc, CDiagramEntity* obj, const CString& text) {
  return AskEvent("OnInputChange", doc, obj, &text);
}
bool CLuaReport::OnInputSave(CReportPreviewDialog* doc, CDiagramEntity* obj, const CString& text) {
  return AskEvent("OnInputSave", doc, obj, &text);
}
bool CLuaReport::OnMouseOverObject(CReportPreviewDialog* doc, CDiagramEntity* obj) {
  return AskEvent("OnMouseOverObject", doc, obj, nullptr);
}
bool CLuaReport::OnMouseLeaveObject(CReportPreviewDialog* doc, CDiagramEntity* obj) {
  return AskEvent("OnMouseLeaveObject", doc, obj, nullptr);
}
bool CLuaReport::OnContextMenu(CReportPreviewDialog* doc) { return NotifyEvent("OnContextMenu", doc, nullptr, false); }
bool CLuaReport::OnSize(CReportPreviewDialog* doc) { return NotifyEvent("OnSize", doc, nullptr, false); }
bool CLuaReport::OnSave(CReportPreviewDialog* doc) { return NotifyEvent("OnSave", doc, nullptr, false); }

// Id 3 calls the global global_timer3. A missing function still gives true; false is kept for a
// machine that is closed or has errors.
bool CLuaReport::RunTimer(CReportPreviewDialog* doc, int id) {
  if (m_machine->GetErrorCount() > 0 || !m_machine->IsOpen()) return false;
  lua_State* state = m_machine->GetState();
  CString name;
  name.Format("global_timer%d", id);
  lua_getglobal(state, name);
  if (!lua_isfunction(state, -1)) {
    lua_pop(state, 1);
    return true;
  }
  // Protected, as every call of the script: an error in the callback is a
  // script error, and the state stays usable.
  lua_pushlightuserdata(state, doc);
  m_machine->Call(1, 0);
  m_machine->EndCall();
  return true;
}
