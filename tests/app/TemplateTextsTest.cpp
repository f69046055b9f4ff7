// Every dialog template of the library, its controls made and painted
// headless at 96 dpi with the shipped fonts: each text a control draws fits
// the box it is drawn in and no control passes the edge of the group box
// it starts in (TextsFit.h). The key buttons are measured without
// the icon their dialog may give them, which a dialog's own test measures
// with it. The program links every library of the system whole, so that
// each template that a static object registers is there. Each dialog's
// picture is left under the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextsFit.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/WndBanner.h"
#include "ui/grid/GridCtrl.h"
#include "ui/lightgrid/GridTable.h"

namespace {

// Windows that lay their controls out themselves: their template only names them.
bool PlacedByItsWindow(UINT templateId) { return templateId == 6013; }  // the preview's status panes

TEST(TemplateTexts, EveryControlTextFitsItsBox) {
  ResetWindowLayer();
  // The toolkit's window classes, registered by their first objects. Their
  // texts (the banners' captions, the grids' cells) are their dialogs' code's.
  { CGridCtrl grid; CGridTable table; CWndBanner banner; }
  const std::vector<const DialogTemplate*> templates = RegisteredDialogTemplates();
  EXPECT_GE(templates.size(), 96u) << "the templates of every library";
  // The pages of tabbed and scrolled dialogs are children of a window.
  HWND host = CreateWindowEx(0, "#32770", "", WS_POPUP, 0, 0, 1200, 1000, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  std::vector<std::string> cuts;
  for (const DialogTemplate* t : templates) {
    if (PlacedByItsWindow(t->id)) continue;
    DialogTemplate hidden = *t;
    hidden.style &= ~WS_VISIBLE;
    HWND dialog = CreateDialogFromTemplate(hidden, (t->style & WS_CHILD) ? host : nullptr, nullptr, nullptr);
    if (!dialog) {
      cuts.push_back("template " + std::to_string(t->id) + " (" + cp1252::ToUtf8(t->caption.str()) + "): not made");
      continue;
    }
    // The command buttons that name their key are key buttons in their dialogs.
    std::vector<std::unique_ptr<CKeyButton>> keys;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetClassNameText(c).CompareNoCase("Button") == 0 && GetWindowTextString(c).Find('@') >= 0 &&
          !CWnd::FromHandlePermanent(c)) {
        keys.push_back(std::make_unique<CKeyButton>());
        keys.back()->SubclassWindow(c);
      }
    for (const std::string& cut : TextsCut(dialog))
      cuts.push_back("template " + std::to_string(t->id) + " (" + cp1252::ToUtf8(t->caption.str()) + ") " + cut);
    for (const std::string& cut : BoxesCrossed(dialog))
      cuts.push_back("template " + std::to_string(t->id) + " (" + cp1252::ToUtf8(t->caption.str()) + ") " + cut);
    // Its picture, to look at: template_<id>.png.
    std::filesystem::create_directories(NIVALO_PICTURES);
    SaveWindowPng(dialog, (std::string(NIVALO_PICTURES) + "/template_" + std::to_string(t->id) + ".png").c_str());
    for (auto& k : keys) k->UnsubclassWindow();
    DestroyWindow(dialog);
  }
  std::string all;
  for (const std::string& c : cuts) all += c + "\n";
  EXPECT_TRUE(cuts.empty()) << cuts.size() << " texts cut:\n" << all;
  DestroyWindow(host);
  ResetWindowLayer();
}

}  // namespace
