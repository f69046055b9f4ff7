// The Lua machine of a script report: one Lua 5.2 state (compiled as C++,
// so that a Lua error unwinds our frames with their destructors), its error
// count and reporter, the loaded script with its function table, and the
// helpers that every script library uses.
//
// The objects a library works on (the machine, the report's competition
// database copy, its parent window, the report, the message window, the
// INI file list) are kept by the machine and found through the state's
// allocator data, never as Lua values: a script cannot overwrite them to
// make a library dereference a pointer of its choosing.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <unordered_set>

#include "platform/CString.h"
#include "platform/Collections.h"

class CBase;
class CWnd;
class CGridCtrlMessage;
class CLuaDebugger;
class CLuaReport;
class CSqlIniFile;
struct LuaHandle;

// Colours of the error lines of the message window.
inline constexpr unsigned kLuaErrorText = 0x0000C0;        // RGB(192, 0, 0)
inline constexpr unsigned kLuaErrorBackground = 0x00F2F2;  // RGB(242, 242, 0)

class CLuaVirtualMachine {
 public:
  CLuaVirtualMachine();
  CLuaVirtualMachine(const CLuaVirtualMachine&) = delete;
  CLuaVirtualMachine& operator=(const CLuaVirtualMachine&) = delete;
  virtual ~CLuaVirtualMachine();
  virtual bool IsOpen() const { return m_open != 0; }

  // Creates the state with the standard and the system's libraries.
  bool Open();
  // Protected call of the function below the arguments, with a traceback;
  // on failure the error is reported and the stack is put back as it was
  // before the function was pushed.
  bool Call(int argumentCount, int resultCount);
  // Puts the script's message window in its finished state, if it has one.
  void EndCall();

  lua_State* GetState() const { return m_state; }
  int GetErrorCount() const { return m_errors; }
  void AddError() { ++m_errors; }
  CLuaDebugger* GetDebugger() const { return m_debugger; }
  void SetDebugger(CLuaDebugger* debugger) { m_debugger = debugger; }

  // What the libraries find again through the state.
  CBase* m_base = nullptr;
  CWnd* m_parent = nullptr;
  CLuaReport* m_report = nullptr;
  // The INI files of the ini library; a closed file leaves a null place.
  std::vector<std::unique_ptr<CSqlIniFile>> m_iniFiles;
  // The script's message window, while it lives (the person may close it
  // at any pump: it deletes itself).
  CGridCtrlMessage* m_message = nullptr;
  std::weak_ptr<void> m_messageLife;
  // The live typed handles of the libraries (see LuaHandles.h).
  std::unordered_set<LuaHandle*> m_handles;
  // Objects of the libraries that the machine releases with the state.
  std::vector<std::unique_ptr<class LuaOwned>> m_owned;

 private:
  void Close();
  lua_State* m_state = nullptr;
  CLuaDebugger* m_debugger = nullptr;
  unsigned char m_open = 0;
  int m_errors = 0;
};

// Something a library keeps for the life of the state (pdf documents, xls
// workbooks, menus); deleted before the state closes.
class LuaOwned {
 public:
  virtual ~LuaOwned() = default;
};

// The machine of a state (the allocator data), or null.
CLuaVirtualMachine* GetMachine(lua_State* state);

class CLuaDebugger {
 public:
  explicit CLuaDebugger(CLuaVirtualMachine* machine);
  CLuaDebugger(const CLuaDebugger&) = delete;
  CLuaDebugger& operator=(const CLuaDebugger&) = delete;
  virtual ~CLuaDebugger();
  // Shows the error on top of the stack under its status's header line.
  void ReportError(int status);
  void InstallLineHook();

 private:
  int m_hookCount = 10;
  CLuaVirtualMachine* m_machine;
};

// Sets the state's stack top back when it goes out of scope.
class CLuaRestoreStack {
 public:
  explicit CLuaRestoreStack(lua_State* state) : m_state(state), m_top(state ? lua_gettop(state) : 0) {}
  ~CLuaRestoreStack() {
    if (m_state) lua_settop(m_state, m_top);
  }
  CLuaRestoreStack(const CLuaRestoreStack&) = delete;
  CLuaRestoreStack& operator=(const CLuaRestoreStack&) = delete;

 private:
  lua_State* m_state;
  int m_top;
};

class CLuaScript {
 public:
  CLuaScript(CLuaVirtualMachine* machine, const char* name);
  CLuaScript(const CLuaScript&) = delete;
  CLuaScript& operator=(const CLuaScript&) = delete;
  virtual ~CLuaScript();

  bool HasFunction(const char* name);
  // Pushes the function and resets the argument count; false (nothing
  // pushed) when the entry is not a function.
  bool SelectFunction(const char* name);
  void PushString(const char* text);
  void PushNumber(int value);
  void PushPointer(void* pointer);
  // Reads and pops the value on top: a boolean gives 0 or 1, a number its
  // integer part; any other value gives 0 and false.
  bool GetBoolResult(int& out);
  int GetArgumentCount() const { return m_argumentCount; }
  CLuaVirtualMachine* GetMachine() const { return m_machine; }
  const CString& GetName() const { return m_name; }

 protected:
  CLuaVirtualMachine* m_machine;
  int m_tableRef = LUA_NOREF;
  CString m_name;
  int m_argumentCount = 0;
};

class CReportPreviewDialog;

class CLuaScriptReport : public CLuaScript {
 public:
  using CLuaScript::CLuaScript;
  // Publishes the function table, loads and runs the file; the chunk's
  // results stay on the stack. False (and reported) on any failure.
  bool LoadFile(const char* path);
  CString GetScriptFileName() const { return m_fileName; }
  CReportPreviewDialog* m_document = nullptr;

 private:
  CString m_fileName;
};

// ---- helpers of the libraries

// The script's message window, created when asked and there is none.
CGridCtrlMessage* GetMessageWindow(lua_State* state, bool create);
// Counts the error, shows it in the message window and raises it as a Lua
// error: the running script function ends with it.
[[noreturn]] void RaiseLibraryError(const char* message, lua_State* state);
CBase* GetScriptBase(lua_State* state);
// Sets the global variable to the calling function's fourth argument.
void SetGlobalFromArgument(lua_State* state, const char* name);
// The string values of the third argument when it is a table.
bool ReadStringTable(lua_State* state, CStringArray& array);
// Adds one line in the error colours to the message window.
void AddErrorLine(lua_State* state, const char* text);

// Argument readers of the libraries: numbers cut toward zero to 32 bits,
// texts through Lua's string conversion ("" for other values).
int ArgInt(lua_State* state, int index, int ifAbsent = 0);
double ArgDouble(lua_State* state, int index, double ifAbsent = 0);
CString ArgText(lua_State* state, int index, const char* ifAbsent = "");
void PushText(lua_State* state, const CString& text);
// Raises "wrong number of arguments" unless the count rule holds.
void CheckArgs(lua_State* state, bool ok, const char* message = "wrong number of arguments");
