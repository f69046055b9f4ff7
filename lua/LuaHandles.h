// Typed handles of the script libraries: the objects that a library hands
// a script (XML documents and their nodes, PDF documents, pages and fonts,
// workbooks, worksheets and cells, menus) reach it as full userdata of
// their kind, one per object, so that == compares them. When the object is
// freed its handles are emptied, and a later use is refused with a script
// error instead of reaching freed memory.
#pragma once

#include <lua.hpp>

enum class LuaHandleKind : int {
  XmlDocument = 1,
  XmlElement,
  XmlVariable,
  XmlContent,
  PdfDocument,
  PdfPage,
  PdfFont,
  XlsWorkbook,
  XlsWorksheet,
  XlsCell,
  Menu,
};

struct LuaHandle {
  LuaHandleKind kind;
  void* object;  // null once freed
  void* owner;   // the document or workbook the object belongs to
};

// Pushes the handle of the object (nil for null), reusing a live one.
void PushHandle(lua_State* state, LuaHandleKind kind, void* object, void* owner);
// The object of argument `index`: null for nil when `allowNil`; a value of
// another kind or a freed handle raises "invalid handle " + what.
void* CheckHandle(lua_State* state, int index, LuaHandleKind kind, const char* what, bool allowNil = true);
// The handle record of argument `index` when it is one of that kind.
LuaHandle* ToHandle(lua_State* state, int index, LuaHandleKind kind);
// Empties every handle whose object or owner is `object`.
void InvalidateHandles(lua_State* state, const void* object);
// Empties the handles of the objects `freed` answers true for.
template <class Pred>
void InvalidateHandlesIf(lua_State* state, Pred freed);
// Registers the handles' metatable; done once when the state opens.
void OpenHandles(lua_State* state);

#include "lua/LuaMachine.h"

template <class Pred>
void InvalidateHandlesIf(lua_State* state, Pred freed) {
  CLuaVirtualMachine* vm = GetMachine(state);
  if (!vm) return;
  for (LuaHandle* h : vm->m_handles)
    if (h->object && freed(h->object)) {
      h->object = nullptr;
      h->owner = nullptr;
    }
}
