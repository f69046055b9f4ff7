/*
 * Hosts the Lua scripts: the machine owns the state, a script object keeps its functions in a
 * registry table, and errors are counted and shown in a message window. A call runs in steps that
 * share the Lua stack: LoadFile defines the functions, SelectFunction leaves one on the stack, the
 * Push methods add arguments, Call runs it, and GetBoolResult takes the result. Nothing else may
 * be left on the stack between these steps. Free functions get from a lua_State back to its
 * machine through GetMachine.
 */
#include "lua/LuaMachine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/SqlIniFile.h"
#include "lua/LuaHandles.h"
#include "lua/LuaLibraries.h"
#include "platform/Paths.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

// The default allocator's work, with the machine as allocator data.
void* Allocate(void*, void* block, size_t, size_t size) {
  // Size 0 is Lua's request to free the block, and it expects null back. A null block with a size
  // makes realloc act as malloc.
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

// An error outside every protected call. The machine calls the script only
// through protected calls, so this is a fault of ours: it is counted and
// shown, then Lua ends the program as it must.
int LuaPanic(lua_State* state) {
  if (CLuaVirtualMachine* vm = GetMachine(state)) {
    vm->AddError();
    const char* text = lua_tostring(state, -1);
    CString line;
    line.Format("Panic : Error: %s", text ? text : "");
    AddErrorLine(state, line);
  }
  return 0;
}

int Trace(lua_State* state) {
  lua_Debug ar{};
  const char* source = "";
  int line = 0;
  // Level 0 is this function itself, so level 1 is the script code that called trace.
  if (lua_getstack(state, 1, &ar) && lua_getinfo(state, "Sl", &ar)) {
    source = ar.source ? ar.source : "";
    line = ar.currentline;
  }
  const char* text = lua_tostring(state, 1);
  std::printf("script: %s -- at %s(%d)\n", text ? text : "", source, line);
  std::fflush(stdout);
  return 0;
}

void LineHook(lua_State* state, lua_Debug* ar) {
  lua_Debug here{};
  if (lua_getstack(state, 0, &here)) lua_getinfo(state, "Sl", &here);
}

}  // namespace

// The machine is the allocator data given to lua_newstate. Coroutines share it with the main
// state, so their lua_State works here too. A state created any other way must not be passed.
CLuaVirtualMachine* GetMachine(lua_State* state) {
  if (!state) return nullptr;
  void* data = nullptr;
  lua_getallocf(state, &data);
  return static_cast<CLuaVirtualMachine*>(data);
}

CLuaVirtualMachine::CLuaVirtualMachine() = default;

CLuaVirtualMachine::~CLuaVirtualMachine() { Close(); }

// May be called again, as a closed machine returns at once. The handle set has to outlive
// lua_close, because the collection of each handle erases itself from it.
void CLuaVirtualMachine::Close() {
  if (!m_state) return;
  // The files are written back when they hold changes.
  m_iniFiles.clear();
  m_owned.clear();
  lua_close(m_state);  // collects the handles, which leave m_handles
  m_handles.clear();
  // The window deletes itself when closed by hand, so the pointer may be used only while its life
  // token has not expired.
  if (m_message && !m_messageLife.expired()) m_message->DestroyWindow();
  m_message = nullptr;
  m_messageLife.reset();
  m_state = nullptr;
  m_open = 0;
}

bool CLuaVirtualMachine::Open() {
  Close();
  m_state = lua_newstate(Allocate, this);
  if (!m_state) return false;
  m_open = 1;
  luaL_openlibs(m_state);
  OpenScriptLibraries(m_state);
  lua_register(m_state, "trace", Trace);
  lua_atpanic(m_state, LuaPanic);
  // Call works out positions from the top of the stack, so whatever the opening left there is
  // dropped.
  lua_settop(m_state, 0);
  return true;
}

// Expects the function below its arguments at the top of the stack. On success the results take
// their place; on failure nothing of the call remains.
bool CLuaVirtualMachine::Call(int argumentCount, int resultCount) {
  if (!m_state) return false;
  // With the function at 1 and two arguments above it, the top is 3 and 3 - 2 gives 1. A result
  // below 1 means that fewer values were pushed than announced.
  const int function = lua_gettop(m_state) - argumentCount;
  if (function < 1 || !lua_isfunction(m_state, function)) {
    // Nothing to call: the arguments (and what stands in for the function)
    // leave the stack all the same.
    lua_settop(m_state, function >= 1 ? function - 1 : 0);
    return false;
  }
  lua_getglobal(m_state, "debug");
  if (lua_istable(m_state, -1)) {
    lua_getfield(m_state, -1, "traceback");
    lua_remove(m_state, -2);
  }
  // The traceback handler goes under the function, which moves up by one. The position `function`
  // then names the handler, and that is the slot removed after success.
  lua_insert(m_state, function);
  const int status = lua_pcall(m_state, argumentCount, resultCount, function);
  if (status == LUA_OK) {
    lua_remove(m_state, function);
    return true;
  }
  // The message must be reported before the stack is cut, as ReportError reads it from the top.
  if (m_debugger) m_debugger->ReportError(status);
  else ++m_errors;
  lua_settop(m_state, function - 1);
  return false;
}

void CLuaVirtualMachine::EndCall() {
  if (!m_state) return;
  // Asks for an existing window only, so a script that showed nothing does not open one at its
  // end.
  CGridCtrlMessage* window = GetMessageWindow(m_state, false);
  if (!window) return;
  window->SetFinished(true);
  window->ReleaseOwner();
  window->SetFocus();
}

// ------------------------------------------------------------ debugger

CLuaDebugger::CLuaDebugger(CLuaVirtualMachine* machine) : m_machine(machine) {
  if (m_machine && m_machine->IsOpen()) {
    m_machine->SetDebugger(this);
    // An event mask of 0 leaves the hook off; InstallLineHook turns it on.
    lua_sethook(m_machine->GetState(), LineHook, 0, m_hookCount);
  }
}

CLuaDebugger::~CLuaDebugger() {
  if (m_machine && m_machine->GetState()) lua_sethook(m_machine->GetState(), LineHook, 0, m_hookCount);
  // Another debugger may have registered since, and it must stay in place.
  if (m_machine && m_machine->GetDebugger() == this) m_machine->SetDebugger(nullptr);
}

void CLuaDebugger::InstallLineHook() {
  if (m_machine && m_machine->GetState()) lua_sethook(m_machine->GetState(), LineHook, LUA_MASKLINE, m_hookCount);
}

// Leaves the message on the stack for the caller to remove. The header and each line of the
// message count as one error apiece, so a message of two lines adds three.
void CLuaDebugger::ReportError(int status) {
  lua_State* state = m_machine ? m_machine->GetState() : nullptr;
  if (!state) return;
  const char* text = lua_tostring(state, -1);
  CString header;
  switch (status) {
    case LUA_ERRRUN: header = "ERROR : LUA_ERRRUN"; break;
    case LUA_ERRMEM: header = "ERROR : LUA_ERRMEM"; break;
    case LUA_ERRERR: header = "ERROR : LUA_ERRERR"; break;
    // Catches a syntax error from LoadFile, among others.
    default: header.Format("ERROR n\xB0%d", status); break;
  }
  m_machine->AddError();
  AddErrorLine(state, header);
  CString message = text ? text : "";
  int start = 0;
  // The <= lets an empty message, or the empty rest after a final newline, still produce a line.
  while (start <= message.GetLength()) {
    int end = message.Find('\n', start);
    if (end < 0) end = message.GetLength();
    m_machine->AddError();
    AddErrorLine(state, message.Mid(start, end - start));
    start = end + 1;
  }
}

// -------------------------------------------------------------- script

CLuaScript::CLuaScript(CLuaVirtualMachine* machine, const char* name) : m_machine(machine), m_name(name) {
  lua_State* state = m_machine && m_machine->IsOpen() ? m_machine->GetState() : nullptr;
  if (!state) return;
  lua_newtable(state);
  lua_pushlightuserdata(state, this);
  // Slot 0 ties the table to this object, and the registry reference below keeps the table from
  // being collected.
  lua_rawseti(state, -2, 0);
  m_tableRef = luaL_ref(state, LUA_REGISTRYINDEX);
}

CLuaScript::~CLuaScript() {
  lua_State* state = m_machine ? m_machine->GetState() : nullptr;
  if (!state || m_tableRef == LUA_NOREF) return;
  lua_rawgeti(state, LUA_REGISTRYINDEX, m_tableRef);
  // A script may still reach the table through its global name, so the pointer to this object is
  // cleared before the reference is released.
  lua_pushnil(state);
  lua_rawseti(state, -2, 0);
  lua_pop(state, 1);
  luaL_unref(state, LUA_REGISTRYINDEX, m_tableRef);
}

bool CLuaScript::HasFunction(const char* name) {
  lua_State* state = m_machine && m_machine->IsOpen() ? m_machine->GetState() : nullptr;
  if (!state || m_tableRef == LUA_NOREF) return false;
  CLuaRestoreStack restore(state);
  lua_rawgeti(state, LUA_REGISTRYINDEX, m_tableRef);
  lua_getfield(state, -1, name);
  return lua_isfunction(state, -1);
}

// On success the function stays on the stack for the Push methods and Call; on failure the stack
// is as it was before. The argument count restarts at 0 in both cases.
bool CLuaScript::SelectFunction(const char* name) {
  m_argumentCount = 0;
  lua_State* state = m_machine && m_machine->IsOpen() ? m_machine->GetState() : nullptr;
  if (!state || m_tableRef == LUA_NOREF) return false;
  lua_rawgeti(state, LUA_REGISTRYINDEX, m_tableRef);
  lua_getfield(state, -1, name);
  // Takes the table out from under the function, so that the arguments follow the function
  // directly.
  lua_remove(state, -2);
  if (!lua_isfunction(state, -1)) {
    lua_pop(state, 1);
    return false;
  }
  return true;
}

void CLuaScript::PushString(const char* text) {
  if (!m_machine || !m_machine->IsOpen()) return;
  lua_pushstring(m_machine->GetState(), text ? text : "");
  ++m_argumentCount;
}

void CLuaScript::PushNumber(int value) {
  if (!m_machine || !m_machine->IsOpen()) return;
  lua_pushnumber(m_machine->GetState(), value);
  ++m_argumentCount;
}

void CLuaScript::PushPointer(void* pointer) {
  if (!m_machine || !m_machine->IsOpen()) return;
  // This is a bare light userdata and not a handle record, so ToHandle does not accept it.
  if (pointer) lua_pushlightuserdata(m_machine->GetState(), pointer);
  else lua_pushnil(m_machine->GetState());
  ++m_argumentCount;
}

// Takes the top value off the stack whatever its type. True gives 1, and 2.9 gives 2; a string
// such as "1" is refused and leaves 0.
bool CLuaScript::GetBoolResult(int& out) {
  out = 0;
  lua_State* state = m_machine && m_machine->IsOpen() ? m_machine->GetState() : nullptr;
  if (!state || lua_gettop(state) < 1) return false;
  bool ok = true;
  if (lua_isboolean(state, -1)) out = lua_toboolean(state, -1);
  else if (lua_type(state, -1) == LUA_TNUMBER) out = static_cast<int>(std::trunc(lua_tonumber(state, -1)));
  else ok = false;
  lua_pop(state, 1);
  return ok;
}

bool CLuaScriptReport::LoadFile(const char* path) {
  m_fileName = path;
  lua_State* state = m_machine && m_machine->IsOpen() ? m_machine->GetState() : nullptr;
  if (!state) return false;
  // The table becomes a global before the file runs, so that the file can put its functions into
  // the same table SelectFunction searches.
  lua_rawgeti(state, LUA_REGISTRYINDEX, m_tableRef);
  lua_setglobal(state, m_name);
  // The edition's path is in the system's form (a program or data file).
  const std::string file = Paths::ForReading(path ? path : "");
  int status = luaL_loadfilex(state, file.c_str(), nullptr);
  // Loading and running both leave one message on failure, which is why a single pop further down
  // serves both.
  if (status == LUA_OK) status = lua_pcall(state, 0, LUA_MULTRET, 0);
  if (status == LUA_OK) return true;
  if (CLuaDebugger* debugger = m_machine->GetDebugger()) debugger->ReportError(status);
  else m_machine->AddError();
  lua_pop(state, 1);
  return false;
}

// ------------------------------------------------------------- helpers

CGridCtrlMessage* GetMessageWindow(lua_State* state, bool create) {
  CLuaVirtualMachine* vm = GetMachine(state);
  if (!vm) return nullptr;
  if (vm->m_message && vm->m_messageLife.expired()) {
    // The person closed it: the window deleted itself.
    vm->m_message = nullptr;
    vm->m_messageLife.reset();
  }
  if (vm->m_message || !create) return vm->m_message;
  CWnd* parent = CWnd::GetActiveWindow();
  auto* window = new CGridCtrlMessage(parent, "Informations ...", true);
  if (!window->m_hWnd) return nullptr;  // it deleted itself
  window->SetWindowText("Informations ...");
  window->ShowWindow(SW_SHOW);
  window->ReleaseOwner();
  window->SetFinished(true);
  vm->m_message = window;
  vm->m_messageLife = window->Watch();
  return window;
}

void AddErrorLine(lua_State* state, const char* text) {
  if (CGridCtrlMessage* window = GetMessageWindow(state, true))
    window->AddLine(text, kLuaErrorBackground, kLuaErrorText);
}

// Counts and shows the error before raising it. If the script does not catch it, the error ends in
// Call, which counts and reports it again.
void RaiseLibraryError(const char* message, lua_State* state) {
  if (CLuaVirtualMachine* vm = GetMachine(state)) vm->AddError();
  AddErrorLine(state, message);
  lua_pushstring(state, message);
  lua_error(state);
  std::abort();  // lua_error does not return
}

CBase* GetScriptBase(lua_State* state) {
  CLuaVirtualMachine* vm = GetMachine(state);
  return vm ? vm->m_base : nullptr;
}

void SetGlobalFromArgument(lua_State* state, const char* name) {
  // The value is expected as the fourth argument; setglobal pops its value, so a copy is pushed.
  lua_pushvalue(state, 4);
  lua_setglobal(state, name);
}

// Reads the third argument and collects its string values, leaving out numbers and other types.
// Lua does not guarantee the order of the walk.
bool ReadStringTable(lua_State* state, CStringArray& array) {
  if (!lua_istable(state, 3)) return false;
  lua_pushnil(state);
  while (lua_next(state, 3)) {
    if (lua_type(state, -1) == LUA_TSTRING) array.Add(lua_tostring(state, -1));
    // Removes the value but keeps the key, which lua_next needs to find the next pair.
    lua_pop(state, 1);
  }
  return true;
}

// Absent or nil gives `ifAbsent`, while text that is no number gives 0. The range is checked
// before the cast, which would be undefined outside int: 3e9 becomes 2147483647, and -2.7 becomes
// -2.
int ArgInt(lua_State* state, int index, int ifAbsent) {
  if (lua_gettop(state) < index || lua_isnoneornil(state, index)) return ifAbsent;
  const double value = lua_tonumber(state, index);
  if (!std::isfinite(value)) return 0;
  const double cut = std::trunc(value);
  if (cut >= 2147483647.0) return 2147483647;
  if (cut <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(cut);
}

double ArgDouble(lua_State* state, int index, double ifAbsent) {
  if (lua_gettop(state) < index || lua_isnoneornil(state, index)) return ifAbsent;
  return lua_tonumber(state, index);
}

// The default applies to an absent or nil argument only; a table or boolean gives an empty text.
// The length comes from Lua, not from a search for a terminator.
CString ArgText(lua_State* state, int index, const char* ifAbsent) {
  if (lua_gettop(state) < index || lua_isnoneornil(state, index)) return ifAbsent;
  size_t length = 0;
  const char* text = lua_type(state, index) == LUA_TSTRING || lua_type(state, index) == LUA_TNUMBER
                         ? lua_tolstring(state, index, &length)
                         : nullptr;
  return text ? CString(text, static_cast<int>(length)) : CString();
}

void PushText(lua_State* state, const CString& text) { lua_pushlstring(state, text, text.GetLength()); }

// Does not return when `ok` is false, so the caller can go on as if the arguments were checked.
void CheckArgs(lua_State* state, bool ok, const char* message) {
  if (!ok) RaiseLibraryError(message, state);
}
