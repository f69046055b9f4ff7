/*
 * Opens the handle metatable and cache first, then the libraries in a fixed order.
 */
#include "lua/LuaLibraries.h"

#include "lua/LuaHandles.h"

void OpenScriptLibraries(lua_State* state) {
  OpenHandles(state);
  OpenSqlLibrary(state);
  OpenIniLibrary(state);
  OpenMsgLibrary(state);
  OpenRdiLibrary(state);
  OpenXmlLibrary(state);
  OpenXlsLibrary(state);
  OpenPdfLibrary(state);
}
