// The configuration dialog's tests: a program folder of their own with the
// edition files each test writes, a clean window layer, a scripted user
// that keeps every popup menu it was shown, and a parent window that counts
// the update messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editions/EditionInterface.h"
#include "editions/config/EditionConfig.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "ui/grid/GridCtrl.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Window.h"
#include "tests/editionfiles/EditionFilesFixture.h"

// A scripted user that keeps the menus it was shown.
class MenuUser : public TestUser {
 public:
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    menus.push_back(request);
    return TestUser::ChooseMenuCommand(request);
  }
  // The entry of the last menu whose text begins with `text`.
  const MenuEntry* Entry(const CString& text) const {
    if (menus.empty()) return nullptr;
    for (const MenuEntry& e : menus.back().entries)
      if (e.text.Find(text) == 0) return &e;
    return nullptr;
  }
  std::vector<MenuRequest> menus;
};

enum : UINT { IDD_TEST_CONFIG_PARENT = 9411 };

// The edition menu's place: a window that counts "EDITION_UPDATE".
class UpdateCounter : public CDialog {
 public:
  UpdateCounter() : CDialog(IDD_TEST_CONFIG_PARENT) {}
  LRESULT OnUpdate(WPARAM, LPARAM lParam) {
    ++updates;
    last = lParam;
    return 0;
  }
  // The logo page's notification of a saved file (-138, from control 0).
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == 0 && header->code == 0U - 138U) ++logoSaved;
    return CDialog::OnNotify(wParam, lParam, result);
  }
  int updates = 0;
  int logoSaved = 0;
  LPARAM last = 0;
  DECLARE_MESSAGE_MAP()
};

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    Input::Reset();
  }
  void TearDown() override { ResetWindowLayer(); }

  // A list edition loaded from Edition\<file> (section `section`).
  std::unique_ptr<CEditionInterface> Edition(const std::string& file, const char* section) {
    auto edition = std::make_unique<CEditionInterface>(nullptr);
    edition->Load(folder.Path("Edition/" + file), section);
    return edition;
  }
  static std::string Picture(const std::string& name) {
    std::filesystem::create_directories(NIVALO_PICTURES);
    return std::string(NIVALO_PICTURES) + "/" + name;
  }
  // A right click on a cell of a grid, through the input queue.
  static void RightClickCell(CGridCtrl& grid, int row, int col) {
    CRect r;
    ASSERT_TRUE(grid.GetCellRect(row, col, &r));
    CPoint p = r.CenterPoint();
    grid.ClientToScreen(&p);
    Input::RightClick(p);
  }
  // The Linux path of a file of the program folder.
  static std::string Native(const std::string& name) { return Paths::ProgramFolder() + name; }
  ProgramFolder folder;
};
