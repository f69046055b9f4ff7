// Each export that opens a dialog, called once on the X server of the test
// command on the sample event: its dialog shown on the desktop, the
// server's picture left under the build folder.
#include <gtest/gtest.h>

#include <string>

#include "host/ExportCalls.h"
#include "sql/sqlite/SqlSqlite.h"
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
  HWND window = HostWindow();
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

// The sample as the host makes it, its race parameters opened on the
// desktop and saved as they are (F2): the save goes through, each race
// keeps its own day and codex, and the header (F9) opens after its save.
TEST_F(ExportsOnDisplay, TheSampleRaceParametersSaveAsTheyAre) {
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_TRUE(host.Add(sample::AddDocumentDetails));
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  TestUser user;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    EXPECT_GE(Shown(w, "x_param_vsn_sample.png"), 0);
    TestUser inner;
    inner.Expect(IDOK, "Enregistrement Effectué ! "_w);
    inner.ExpectDialog("", [](HWND header) { DialogDriver(header).Press(VK_ESCAPE); });
    DialogDriver d(w);
    d.Press(VK_F2);
    d.Press(VK_F9);
    EXPECT_EQ(inner.Pending(), 0) << "saved, then the header shown";
    for (const MessageBoxRequest& box : inner.Shown()) EXPECT_EQ(std::string(box.caption.str()), "Information Course");
    d.Press(VK_ESCAPE);
  });
  ASSERT_EQ(host::FindExportCall("showParamVSN")->call(window, sample::kSampleEvent, "ALP"), IDCANCEL);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(host.handle(),
                               "Select Code_epreuve, Date_epreuve, Fichier_transfert, Code_saison From Epreuve "
                               "Where Code_evenement = 1 Order By Code_epreuve",
                               -1, &st, nullptr),
            SQLITE_OK);
  std::string rows;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < 4; ++i)
      rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + (i == 3 ? "\n" : " ");
  sqlite3_finalize(st);
  EXPECT_EQ(rows, "1 2027/01/16 AAPF0122 2027\n2 2027/01/17 AAPM0122 2027\n");
  DestroyWindow(window);
}

}  // namespace
