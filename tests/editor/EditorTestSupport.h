// What the tests of the property dialogs share: a clean window layer, the
// dialogs installed, the default settings of a fresh library, an editor
// window to own the dialogs, and the dialog of an object.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/ReportPropertyDialog.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/DiagramEntity.h"
#include "preview/ReportEntitySettings.h"
#include "tests/support/TestSupport.h"

class PropertyDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    InstallReportPropertyDialogs();
    ReportEntitySettings() = CReportEntitySettings();
    editor.CreateEx(0, "#32770", "Editeur", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
  }
  void TearDown() override {
    ReportEntitySettings() = CReportEntitySettings();
    ResetWindowLayer();
  }
  // Shows the object's properties as a double click does; the dialog's window.
  HWND Open(CDiagramEntity& object) {
    object.ShowProperties(&editor);
    auto* dialog = dynamic_cast<CDialog*>(object.m_propertyDialog);
    return dialog ? dialog->m_hWnd : nullptr;
  }
  template <class Dialog>
  static Dialog* DialogOf(CDiagramEntity& object) {
    return dynamic_cast<Dialog*>(object.m_propertyDialog);
  }
  // The picture of a dialog, left under the build folder.
  static void Picture(HWND window, const char* name) {
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(window, (folder + "/" + name).c_str()));
  }
  // The colour dialog answered with a typed colour.
  static std::function<void(HWND)> TypeColor(COLORREF c) {
    return [c](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_COLOR_RED, CString(std::to_string(GetRValue(c)).c_str()));
      d.TypeInto(IDC_COLOR_GREEN, CString(std::to_string(GetGValue(c)).c_str()));
      d.TypeInto(IDC_COLOR_BLUE, CString(std::to_string(GetBValue(c)).c_str()));
      d.Click(IDOK);
    };
  }
  TestUser user;
  CWnd editor;
};
