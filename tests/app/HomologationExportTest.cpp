// The homologation's export: the common checks first, then the container
// for the ten activities that have a homologation, -1 for the others.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"

namespace {

using HomologationExport = AppTest;

TEST_F(HomologationExport, ChecksThenOpensTheContainerOfTheActivity) {
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(homologation(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  TestUser user;
  EXPECT_EQ(homologation(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(homologation(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(homologation(window, -1), -1);
  const struct {
    const char* activite;
    int answer;
  } cases[] = {{"ALP", IDCANCEL},  {"TM", IDCANCEL},  {"FS", IDCANCEL},   {"SB", IDCANCEL},
               {"FOND", IDCANCEL}, {"BIATH", IDCANCEL}, {"ROL", IDCANCEL}, {"SS", IDCANCEL},
               {"SAUT", IDCANCEL}, {"CN", IDCANCEL},  {"KLE", -1},        {"INS", -1},
               {"CHA-CMB", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.activite);
    const std::string sql = std::string("Update Evenement Set Code_activite = '") + c.activite +
                            "' Where Code = " + std::to_string(sample::kSampleEvent);
    ASSERT_EQ(sqlite3_exec(host.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    if (c.answer == IDCANCEL)
      user.ExpectDialog("Homologation", [](HWND w) { DialogDriver(w).Click(IDCANCEL); });
    EXPECT_EQ(homologation(window, sample::kSampleEvent), c.answer);
    EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  }
  DestroyWindow(window);
}

}  // namespace
