// The competitor entry's export: its checks answer -1 before anything is
// opened, and on an event it runs the dialog over the host's window.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"

namespace {

using ConcurExport = AppTest;

TEST_F(ConcurExport, ChecksFirstThenTheDialogOnTheHostWindow) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(showConcur(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  CWnd* before = theApp.GetHostWnd();
  TestUser user;
  EXPECT_EQ(showConcur(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(showConcur(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(showConcur(window, -1), -1);
  user.Expect(IDOK, "Aucun Evénement n°9999 !"_w);
  EXPECT_EQ(showConcur(window, 9999), -1);
  EXPECT_EQ(theApp.GetHostWnd(), before) << "set only once the checks passed";
  int rows = -1;
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    auto* grid = reinterpret_cast<CWnd*>(CWnd::FromHandlePermanent(GetDlgItem(w, 1065)));
    EXPECT_TRUE(grid);
    rows = theApp.GetBase()->GetTable("Resultat")->GetNbRows();
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(showConcur(window, sample::kSampleEvent), IDCANCEL);
  EXPECT_GT(rows, 0) << "the sample event's competitors";
  EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  EXPECT_EQ(user.Shown()[0].caption, "Information Concurrent");
  // An error inside the dialog is told and answered -1, as any failed export.
  user.ExpectDialog("Inscription des Concurrents", [](HWND) { throw std::runtime_error("panne"); });
  user.Expect(IDOK, "Erreur interne dans showConcur : panne");
  EXPECT_EQ(showConcur(window, sample::kSampleEvent), -1);
  DestroyWindow(window);
}

}  // namespace
