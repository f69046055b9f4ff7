/*
 * Hands C++ objects to scripts as userdata records that can be emptied when the object goes away.
 * A record is reachable from the script, from a weak registry cache keyed by object address, and
 * from the machine's m_handles set. PushHandle fills the last two, and collection or invalidation
 * undoes that. OpenHandles must run first, since the other functions rely on its metatable and
 * cache.
 */
#include "lua/LuaHandles.h"

namespace {

const char kMeta[] = "nivalo.handle";
// Registry table object pointer -> handle, weak in its values, so that a
// handle the script dropped is collected.
const char kCache[] = "nivalo.handles";

// Lua frees the record after this call, so it must leave m_handles or InvalidateHandles would walk
// into released memory.
int CollectHandle(lua_State* state) {
  auto* h = static_cast<LuaHandle*>(luaL_checkudata(state, 1, kMeta));
  if (CLuaVirtualMachine* vm = GetMachine(state)) vm->m_handles.erase(h);
  return 0;
}

int HandleText(lua_State* state) {
  auto* h = static_cast<LuaHandle*>(luaL_checkudata(state, 1, kMeta));
  lua_pushfstring(state, "handle: %p", h->object);
  return 1;
}

void Forget(lua_State* state, const void* object) {
  lua_getfield(state, LUA_REGISTRYINDEX, kCache);
  lua_pushlightuserdata(state, const_cast<void*>(object));
  lua_pushnil(state);
  lua_rawset(state, -3);
  lua_pop(state, 1);
}

}  // namespace

void OpenHandles(lua_State* state) {
  luaL_newmetatable(state, kMeta);
  lua_pushcfunction(state, CollectHandle);
  lua_setfield(state, -2, "__gc");
  lua_pushcfunction(state, HandleText);
  lua_setfield(state, -2, "__tostring");
  // Scripts can neither read nor replace the metatable.
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_pop(state, 1);
  lua_newtable(state);
  lua_newtable(state);
  lua_pushstring(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  lua_setfield(state, LUA_REGISTRYINDEX, kCache);
}

void PushHandle(lua_State* state, LuaHandleKind kind, void* object, void* owner) {
  if (!object) {
    lua_pushnil(state);
    return;
  }
  lua_getfield(state, LUA_REGISTRYINDEX, kCache);
  lua_pushlightuserdata(state, object);
  lua_rawget(state, -2);
  // The comparison turns down a cached record that was emptied, and one of another kind at the
  // same address; a new record then replaces it.
  if (auto* h = static_cast<LuaHandle*>(luaL_testudata(state, -1, kMeta));
      h && h->object == object && h->kind == kind) {
    lua_remove(state, -2);
    return;
  }
  lua_pop(state, 1);
  auto* h = static_cast<LuaHandle*>(lua_newuserdata(state, sizeof(LuaHandle)));
  *h = LuaHandle{kind, object, owner};
  luaL_setmetatable(state, kMeta);
  if (CLuaVirtualMachine* vm = GetMachine(state)) vm->m_handles.insert(h);
  lua_pushlightuserdata(state, object);
  lua_pushvalue(state, -2);
  lua_rawset(state, -4);
  lua_remove(state, -2);
}

LuaHandle* ToHandle(lua_State* state, int index, LuaHandleKind kind) {
  auto* h = static_cast<LuaHandle*>(luaL_testudata(state, index, kMeta));
  return h && h->kind == kind ? h : nullptr;
}

void* CheckHandle(lua_State* state, int index, LuaHandleKind kind, const char* what, bool allowNil) {
  if (allowNil && lua_isnoneornil(state, index)) return nullptr;
  LuaHandle* h = ToHandle(state, index, kind);
  if (!h || !h->object) {
    CString message = CString("invalid handle ") + what;
    // This does not return, so the line below it sees a live record.
    RaiseLibraryError(message, state);
  }
  return h->object;
}

void InvalidateHandles(lua_State* state, const void* object) {
  CLuaVirtualMachine* vm = GetMachine(state);
  if (!vm || !object) return;
  // Records are emptied but stay in the set, because Lua owns their memory and CollectHandle
  // removes them.
  for (LuaHandle* h : vm->m_handles)
    if (h->object == object || h->owner == object) {
      if (h->object) Forget(state, h->object);
      h->object = nullptr;
      h->owner = nullptr;
    }
}
