// The export that opens the edition menu: the window, the database object
// and the code checked first; on the sample event the menu of its edition
// type, held by the application object over the host's window, and a second
// call leaving one menu, of the second competition.
#include <gtest/gtest.h>

#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/frame/app/AppFixture.h"

namespace {

using EditionExport = AppTest;

TEST_F(EditionExport, ChecksThenOpensTheMenuOfTheEventOverTheHost) {
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(edition(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  CWnd* before = theApp.GetHostWnd();
  EXPECT_EQ(edition(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(edition(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(edition(window, -1), -1);
  EXPECT_EQ(theApp.GetHostWnd(), before) << "set only once the checks passed";
  EXPECT_EQ(theApp.GetEditionMenuSlot()->Get(), nullptr);

  EXPECT_EQ(edition(window, sample::kSampleEvent), 1);
  EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  auto* first = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetEditionType().str(), "ALPIN");
  EXPECT_EQ(first->GetBase(), theApp.GetBase());
  ASSERT_NE(first->m_hWnd, nullptr);
  EXPECT_TRUE(IsWindowVisible(first->m_hWnd));
  EXPECT_EQ(GetParent(first->m_hWnd), window);
  HWND firstWindow = first->m_hWnd;

  // The event becomes a registration event: the second call replaces the menu.
  host.Run("Update Evenement Set Code_calendrier = 'INS'");
  EXPECT_EQ(edition(window, sample::kSampleEvent), 1);
  EXPECT_FALSE(IsWindow(firstWindow));
  auto* second = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetEditionType().str(), "INSCRIPTION");
  theApp.GetEditionMenuSlot()->Reset();
  DestroyWindow(window);
}

}  // namespace
