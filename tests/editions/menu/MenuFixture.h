// The edition menu's tests: a program folder of their own holding the menu
// fixture (tests/fixtures/editions/menu: the type TESTMENU's menu file, its
// personal menu file and its personal folder), a clean window layer, and the
// tree read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/support/TestSupport.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    Input::Reset();
    std::filesystem::copy(FixturePath("editions/menu"), Paths::ProgramFolder(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    EditionConfigSlot().Reset();
    EditionMenuSlot().Reset();
    ResetWindowLayer();
  }
  // A menu of the fixture type with its window.
  std::unique_ptr<CEditionMenu> Open(const CString& filter = CString(), CBase* base = nullptr) {
    auto menu = std::make_unique<CEditionMenu>(base, "TESTMENU", filter);
    EXPECT_TRUE(menu->Create(IDD_EDITION_MENU, nullptr));
    return menu;
  }
  // Every tree item in display order: depth, a "+" for a node, the label.
  static std::vector<std::string> TreeLines(CTreeCtrl& tree) {
    std::vector<std::string> lines;
    Walk(tree, tree.GetRootItem(), 0, lines);
    return lines;
  }
  static void Walk(CTreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::string>& lines) {
    for (; item; item = tree.GetNextSiblingItem(item)) {
      const bool node = tree.GetItemData(item) >= kEditionMenuNodeFlag;
      lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + (node ? "+" : "") +
                      cp1252::ToUtf8(tree.GetItemText(item).str()));
      Walk(tree, tree.GetChildItem(item), depth + 1, lines);
    }
  }
  static int RowOfLabel(CEditionMenu& menu, const char* utf8) {
    for (int r = 0; r < menu.GetRowCount(); ++r)
      if (menu.GetEntry(r).label == CString(cp1252::FromUtf8(utf8).c_str())) return r;
    return -1;
  }
  static std::string Picture(const std::string& name) {
    std::filesystem::create_directories(NIVALO_PICTURES);
    return std::string(NIVALO_PICTURES) + "/" + name;
  }
  // The Linux path of a file of the program folder.
  static std::string Native(const std::string& name) { return Paths::ProgramFolder() + name; }
  ProgramFolder folder;
};
