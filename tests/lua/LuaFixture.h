// Scripts written for one test and run by a script report.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "lua/LuaReport.h"
#include "platform/ScriptReports.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/GridCtrlMessage.h"

class LuaTest : public ::testing::Test {
 protected:
  ~LuaTest() override {
    // As at unload: the documents first, then the reports.
    OpenPreviews().RemoveAll();
    ScriptReports().RemoveAll();
  }

  // Writes a UTF-8 script as a Windows-1252 file.
  std::string Write(const std::string& name, const std::string& utf8) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << cp1252::FromUtf8(utf8);
    return path;
  }

  // A report on a script text (none for an empty text), over a fresh base.
  CLuaReport* Load(const std::string& script, CBase* base = nullptr) {
    const std::string path = script.empty() ? std::string() : Write("essai.lua", script);
    return new CLuaReport(base ? base : new CBase(), nullptr, path.c_str());
  }

  // Runs a chunk in the report's state as the script's own code would run:
  // protected, errors reported. The stack is left as it was.
  static bool Run(CLuaReport* report, const std::string& chunk) {
    lua_State* L = report->GetMachine()->GetState();
    if (luaL_loadstring(L, cp1252::FromUtf8(chunk).c_str()) != LUA_OK) {
      report->GetMachine()->GetDebugger()->ReportError(LUA_ERRSYNTAX);
      lua_pop(L, 1);
      return false;
    }
    return report->GetMachine()->Call(0, 0);
  }

  // The value of a global of the report's state, as text ("nil" for nil).
  static std::string Global(CLuaReport* report, const char* name) {
    lua_State* L = report->GetMachine()->GetState();
    lua_getglobal(L, name);
    std::string text = lua_isnil(L, -1) ? "nil"
                       : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                       : lua_tostring(L, -1) ? cp1252::ToUtf8(lua_tostring(L, -1)) : "?";
    lua_pop(L, 1);
    return text;
  }

  // The lines of the report's message window, in UTF-8.
  static std::vector<std::string> Lines(CLuaReport* report) {
    std::vector<std::string> lines;
    CGridCtrlMessage* w = GetMessageWindow(report->GetMachine()->GetState(), false);
    if (!w) return lines;
    for (int r = 0; r < w->m_grid.GetRowCount(); ++r) lines.push_back(cp1252::ToUtf8(w->m_grid.GetItemText(r, 0).str()));
    return lines;
  }

  static int Top(CLuaReport* report) { return lua_gettop(report->GetMachine()->GetState()); }

  TempDir dir;
  TestUser user;
};
