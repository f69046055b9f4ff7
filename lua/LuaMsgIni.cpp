// The msg library (lines of the script's message window) and the ini
// library (INI files, and tables kept in them as one multi-line value).
#include <memory>

#include "frame/Base.h"
#include "frame/SqlIniFile.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"
#include "lua/LuaLibraries.h"
#include "lua/LuaMachine.h"
#include "platform/window/ImageList.h"
#include "platform/window/Window.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

// ---- msg

CGridCtrlMessage* Window(lua_State* L) {
  // Passing true lets msg.AddLine and its kin bring the window up on first use. RaiseLibraryError
  // does not return, so callers may use the result without a null check.
  CGridCtrlMessage* window = GetMessageWindow(L, true);
  if (!window) RaiseLibraryError("nil msg_getgridctrlmessage ", L);
  return window;
}

// A colour argument; absent means the window's default. A nil before a
// given colour counts as 0.
COLORREF Colour(lua_State* L, int index) {
  // AddLine("x") has a stack top of 1, so both colours become CLR_DEFAULT. AddLine("x", nil, 255)
  // has a top of 3: the nil reads as 0, which is black, and 255 is pure red.
  if (lua_gettop(L) < index) return CLR_DEFAULT;
  // The step through int64_t keeps negative numbers defined, since casting a negative double
  // straight to an unsigned type is undefined in C++. A script's -1 becomes 0xFFFFFFFF.
  return static_cast<COLORREF>(static_cast<uint32_t>(static_cast<int64_t>(lua_tonumber(L, index))));
}

int AddLine(lua_State* L) {
  CheckArgs(L, lua_gettop(L) >= 1);
  const CString text = ArgText(L, 1);
  Window(L)->AddLine(text, Colour(L, 2), Colour(L, 3));
  return 0;
}

int AddLineKo(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 1);
  // The background colour goes before the text colour, so a script's second argument to
  // msg.AddLine is the background and its third the text.
  Window(L)->AddLine(ArgText(L, 1), kLuaErrorBackground, kLuaErrorText);
  return 0;
}

int AddLineOk(lua_State* L) {
  CheckArgs(L, lua_gettop(L) == 1);
  Window(L)->AddLine(ArgText(L, 1), RGB(255, 255, 255), RGB(0, 192, 0));
  return 0;
}

int ModifyLine(lua_State* L) {
  CheckArgs(L, lua_gettop(L) >= 1);
  const CString text = ArgText(L, 1);
  Window(L)->ModifyLine(text, Colour(L, 2), Colour(L, 3));
  return 0;
}

// Does not create a window just to finish it. Stop() and Stop(1) pass true to SetFinished, Stop(0)
// passes false; the owner is released in both cases.
int Stop(lua_State* L) {
  CGridCtrlMessage* window = GetMessageWindow(L, false);
  if (!window) return 0;
  window->SetFinished(lua_gettop(L) < 1 || ArgInt(L, 1) != 0);
  window->ReleaseOwner();
  return 0;
}

int Close(lua_State* L) {
  if (CGridCtrlMessage* window = GetMessageWindow(L, false)) window->DestroyWindow();
  if (CLuaVirtualMachine* vm = GetMachine(L)) {
    // Both fields are cleared even when no window was found, so no stale pointer stays behind and
    // a later msg.AddLine starts with a new window.
    vm->m_message = nullptr;
    vm->m_messageLife.reset();
  }
  return 0;
}

const luaL_Reg kMsg[] = {
    {"AddLine", AddLine}, {"AddLineKo", AddLineKo}, {"AddLineOk", AddLineOk}, {"ModifyLine", ModifyLine},
    {"Stop", Stop},       {"Close", Close},         {nullptr, nullptr},
};

// ---- ini

std::vector<std::unique_ptr<CSqlIniFile>>& Files(lua_State* L) {
  // The reference is to the machine's own list, so a push through it is seen by later calls from
  // the script.
  CLuaVirtualMachine* vm = GetMachine(L);
  if (!vm) RaiseLibraryError("memory problem", L);
  return vm->m_iniFiles;
}

// An ini handle is an index into the machine's list. After Open gives 0 and 1 and the script
// closes 0, handle 0 is refused because its place is null, while 1 still finds its file. A missing
// argument reads as -1 and is refused too.
CSqlIniFile* File(lua_State* L) {
  auto& files = Files(L);
  const int handle = ArgInt(L, 1, -1);
  if (handle < 0 || handle >= static_cast<int>(files.size()) || !files[handle])
    RaiseLibraryError("wrong handle ini", L);
  return files[handle].get();
}

// The write functions call this after each change, so a value reaches the file without waiting for
// ini.Close.
void SaveIfChanged(CSqlIniFile* file) {
  if (file->IsDirty()) file->Save();
}

int Open(lua_State* L) {
  auto& files = Files(L);
  CheckArgs(L, lua_gettop(L) == 1);
  files.push_back(std::make_unique<CSqlIniFile>(ArgText(L, 1)));
  // The new file's index is its handle: the first Open returns 0, the second 1. Closed places are
  // not reused, so an old handle cannot come to mean another file.
  lua_pushnumber(L, static_cast<double>(files.size() - 1));
  return 1;
}

int CloseIni(lua_State* L) {
  auto& files = Files(L);
  CheckArgs(L, lua_gettop(L) == 1);
  // Unlike File, this accepts a bad or already closed handle without raising; resetting a null
  // place does nothing.
  const int handle = ArgInt(L, 1, -1);
  // Destroying the store writes it back when it holds changes.
  if (handle >= 0 && handle < static_cast<int>(files.size())) files[handle].reset();
  return 0;
}

int GetString(lua_State* L) {
  // Called for its check alone: a state without a machine is reported before the argument count is
  // looked at.
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 3);
  CSqlIniFile* file = File(L);
  // The fourth argument is the default value, and an empty text when the script leaves it out.
  PushText(L, file->GetValue(ArgText(L, 2), ArgText(L, 3), ArgText(L, 4)));
  return 1;
}

int GetInt(lua_State* L) {
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 3);
  CSqlIniFile* file = File(L);
  lua_pushnumber(L, file->GetInt(ArgText(L, 2), ArgText(L, 3), ArgInt(L, 4, 0)));
  return 1;
}

int WriteString(lua_State* L) {
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 4);
  CSqlIniFile* file = File(L);
  file->SetValue(ArgText(L, 2), ArgText(L, 3), ArgText(L, 4));
  SaveIfChanged(file);
  return 0;
}

int WriteInt(lua_State* L) {
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 4);
  CSqlIniFile* file = File(L);
  file->SetInt(ArgText(L, 2), ArgText(L, 3), ArgInt(L, 4));
  SaveIfChanged(file);
  return 0;
}

CBase* MatrixBase(lua_State* L) {
  CBase* base = GetScriptBase(L);
  if (!base) RaiseLibraryError("nil base", L);
  return base;
}

int GetMatrix(lua_State* L) {
  CBase* base = MatrixBase(L);
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 4);
  CSqlIniFile* file = File(L);
  const CString section = ArgText(L, 2), key = ArgText(L, 3);
  const int columns = ArgInt(L, 4);
  // The unique_ptr holds the parsed table until AddTable, so an exception on the way does not leak
  // it.
  std::unique_ptr<CSqlTable> table(ParseTableText(file->GetValue(section, key)));
  CString name;
  // Handle 0, section Teams and key List give MATRIX_0_Teams_List.
  name.Format("MATRIX_%d_%s_%s", ArgInt(L, 1), static_cast<const char*>(section), static_cast<const char*>(key));
  table->SetName(name);
  // Widens a narrow table but does not cut a wide one. Two parsed columns with 4 asked for gain
  // Col2 and Col3, numbered from 0 by their position.
  while (table->GetNbColumns() < columns) {
    CString column;
    column.Format("Col%d", table->GetNbColumns());
    table->AddColumn(new CSqlField(new CSqlString(), column));
  }
  // A second GetMatrix for the same value builds the same name, so the earlier table must go
  // before the new one is added.
  base->RemoveTable(name);
  // The base takes over the table here; the script gets its name, not a handle.
  base->AddTable(table.release());
  PushText(L, name);
  return 1;
}

int WriteMatrix(lua_State* L) {
  CBase* base = MatrixBase(L);
  Files(L);
  CheckArgs(L, lua_gettop(L) >= 4);
  CSqlIniFile* file = File(L);
  // The fourth argument is a table name in the report's base, such as the one GetMatrix returned,
  // where GetMatrix itself takes a column count in that place.
  CSqlTable* table = base->GetTable(ArgText(L, 4));
  if (!table) RaiseLibraryError("invalid matrix", L);
  file->SetValue(ArgText(L, 2), ArgText(L, 3), FormatTableText(*table));
  SaveIfChanged(file);
  return 0;
}

// Close maps to CloseIni because the msg library already uses the name Close in this namespace.
// The null pair ends the list for luaL_newlib.
const luaL_Reg kIni[] = {
    {"Open", Open},           {"Close", CloseIni},     {"GetString", GetString},
    {"GetInt", GetInt},       {"GetMatrix", GetMatrix}, {"WriteString", WriteString},
    {"WriteInt", WriteInt},   {"WriteMatrix", WriteMatrix}, {nullptr, nullptr},
};

}  // namespace

void OpenMsgLibrary(lua_State* L) {
  // luaL_newlib leaves the new table on the stack and lua_setglobal pops it, so the stack ends as
  // it began.
  luaL_newlib(L, kMsg);
  lua_setglobal(L, "msg");
}

void OpenIniLibrary(lua_State* L) {
  luaL_newlib(L, kIni);
  lua_setglobal(L, "ini");
}
