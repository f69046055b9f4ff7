// The relay and team entry's export: its checks answer -1 before anything
// is opened or written, and on an event it runs the dialog over the host's
// window.
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"

namespace {

using RelayExport = AppTest;

TEST_F(RelayExport, ChecksFirstThenTheDialogOnTheHostWindow) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(showConcurRelais(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  CWnd* before = theApp.GetHostWnd();
  TestUser user;
  EXPECT_EQ(showConcurRelais(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(showConcurRelais(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(showConcurRelais(window, -1), -1);
  user.Expect(IDOK, "Aucun Evénement n°9999 !"_w);
  EXPECT_EQ(showConcurRelais(window, 9999), -1);
  EXPECT_EQ(theApp.GetHostWnd(), before) << "set only once the checks passed";
  user.ExpectDialog("Inscription des Equipes / Relais", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(showConcurRelais(window, sample::kSampleEvent), IDCANCEL);
  EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  EXPECT_EQ(user.Shown()[0].caption, "Information Relais");
  DestroyWindow(window);
}

}  // namespace
