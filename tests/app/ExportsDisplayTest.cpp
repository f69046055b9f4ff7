// Each export that opens a dialog, called once on the X server of the test
// command on the sample event: its dialog shown on the desktop, the
// server's picture left under the build folder.
#include <gtest/gtest.h>

#include <string>

#include "host/ExportCalls.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ExportsOnDisplay = display_test::OnDisplay<AppTest>;

TEST_F(ExportsOnDisplay, EachDialogExportShowsItsDialogOnTheDesktop) {
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The exports whose answer on the sample is a dialog of their own (the
  // jobs show their progress, not a dialog; the relay entry needs a relay).
  const struct {
    const char* name;
    const char* text;
    const char* box;  // said before the dialog opens
  } cases[] = {{"showParamVSN", "ALP", nullptr},
               {"showParamVSN", "CHA-CMB", nullptr},
               {"showConcur", "", nullptr},
               {"listDownload", "", "Récupération des Listes par Internet Impossible !"},
               {"dupliFusion", "", nullptr},
               {"homologation", "", nullptr},
               {"startlist", "", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.text);
    const host::ExportCall* call = host::FindExportCall(c.name);
    ASSERT_NE(call, nullptr);
    TestUser user;
    int shown = -1;
    if (c.box) user.Expect(IDOK, cp1252::FromUtf8(c.box).c_str());
    user.ExpectDialog("", [&](HWND w) {
      shown = Shown(w, ("x_export_" + std::string(c.name) + (*c.text ? std::string("_") + c.text : "") + ".png").c_str());
      ::SetFocus(w);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    call->call(window, sample::kSampleEvent, c.text);
    EXPECT_GE(shown, 0) << "shown on the desktop";
  }
  // The edition menu stays open beside the host: its window is the picture.
  ASSERT_EQ(host::FindExportCall("edition")->call(window, sample::kSampleEvent, ""), 1);
  CWnd* menu = theApp.GetEditionMenuSlot()->Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(Shown(menu->m_hWnd, "x_export_edition.png"), 0);
  theApp.GetEditionMenuSlot()->Reset();
  DestroyWindow(window);
}

}  // namespace
