// What the tests of the pickers and filters share: the results fixture's
// database with a private profile and window layer, the event's entries,
// the pictures folder and a dialog found from its window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"

inline std::string W(const char* utf8) { return cp1252::FromUtf8(utf8); }

template <class Dialog>
Dialog& DialogOf(HWND w) {
  return *static_cast<Dialog*>(CWnd::FromHandlePermanent(w));
}

// Leaves the window's picture under the build folder.
inline void SavePicture(HWND w, const char* name) {
  const std::string folder = NIVALO_PICTURES;
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name;
  EXPECT_TRUE(SaveWindowPng(w, path.c_str())) << path;
  EXPECT_GT(std::filesystem::file_size(path), 1500u) << path;
}

class SourcesTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    ResetWindowLayer();
    SetProfileName(Paths::FromNative(m_dir.file("nivalo_dll.ini")));
  }
  void TearDown() override {
    ResetWindowLayer();
    SetProfileName("");
    ResultsTest::TearDown();
  }
  // The first column of every row of the query, joined by "|".
  std::string Column(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) out += (r ? "|" : "") + t->GetStringAt(0, r).str();
    return out;
  }
  TempDir m_dir;
};
