// The system's script libraries, each registered as a global table.
#pragma once

#include <lua.hpp>

// Registers every library in its order: sql, ini, msg, rdi, xml, xls, pdf.
void OpenScriptLibraries(lua_State* state);

void OpenSqlLibrary(lua_State* state);
void OpenIniLibrary(lua_State* state);
void OpenMsgLibrary(lua_State* state);
void OpenRdiLibrary(lua_State* state);
void OpenXmlLibrary(lua_State* state);
void OpenXlsLibrary(lua_State* state);
void OpenPdfLibrary(lua_State* state);
