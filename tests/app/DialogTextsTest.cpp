// The dialogs as the organiser opens them on the sample event: after their
// own code has filled them, each text, tab label and value they show reads
// whole in the font it is drawn in (TextsFit.h), on every page they hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editions/config/EditionConfig.h"
#include "editions/menu/EditionMenu.h"
#include "host/ExportCalls.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "setup/HomoloAlp.h"
#include "setup/ParamEditionCombine.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TextsFit.h"

namespace {

std::string Caption(HWND w) { return cp1252::ToUtf8(GetWindowTextString(w).str()); }

void Collect(std::vector<std::string>& cuts, HWND w) {
  for (const std::string& cut : ShownCut(w)) cuts.push_back(Caption(w) + ": " + cut);
}

using DialogTexts = AppTest;

TEST_F(DialogTexts, EveryDialogOfTheSampleShowsItsTextsAndValuesWhole) {
  InstallSetupDialogs();
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  std::vector<std::string> cuts;
  const char* exports[][2] = {{"showParamVSN", "ALP"}, {"showConcur", ""}, {"dupliFusion", ""},
                              {"homologation", ""}, {"startlist", ""}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e[0]);
    TestUser user;
    user.ExpectDialog("", [&](HWND w) {
      Collect(cuts, w);
      ::SetFocus(w);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    host::FindExportCall(e[0])->call(window, sample::kSampleEvent, e[1]);
  }
  // The homologation form as the jury and the setters are typed in: names
  // and codes of their usual length.
  {
    TestUser user;
    user.ExpectDialog("Homologation", [&](HWND w) {
      HWND page = nullptr;
      for (HWND c = GetWindow(w, GW_CHILD); c && !page; c = GetWindow(c, GW_HWNDNEXT))
        if (GetClassNameText(c) == "#32770" && GetDlgItem(c, static_cast<int>(CHomoloAlp::kRuns[0][3]))) page = c;
      ASSERT_NE(page, nullptr);
      DialogDriver form(page);
      for (const auto& run : CHomoloAlp::kRuns) {
        form.TypeInto(run[3], "MARTIN JEAN-BAPTISTE");
        form.TypeInto(run[4], "1902345");
      }
      for (const HomologationOfficial& o : CHomoloAlp::kOfficials) {
        form.TypeInto(o.name, "MARTIN JEAN-BAPTISTE");
        form.TypeInto(o.nation, "SAV");
        form.TypeInto(o.code, "1902345");
      }
      Collect(cuts, w);
      ::SetFocus(w);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    host::FindExportCall("homologation")->call(window, sample::kSampleEvent, "");
  }
  // The configuration of an edition of the menu, page by page.
  ASSERT_EQ(host::FindExportCall("edition")->call(window, sample::kSampleEvent, ""), 1);
  auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  ASSERT_NE(menu, nullptr);
  Collect(cuts, menu->m_hWnd);
  for (int row = 0; row < menu->GetRowCount(); ++row)
    if (menu->GetEntry(row).type == kMenuEdition && menu->SelectRow(row)) break;
  DialogDriver(menu->m_hWnd).Press(VK_F4);
  auto* config = dynamic_cast<CEditionConfig*>(theApp.GetEditionConfigSlot()->Get());
  EXPECT_NE(config, nullptr);
  for (int i = 0; config && i < config->GetPageCount(); ++i) {
    config->ShowPage(i);
    Collect(cuts, config->m_hWnd);
  }
  theApp.GetEditionConfigSlot()->Reset();
  theApp.GetEditionMenuSlot()->Reset();
  std::string all;
  for (const std::string& c : cuts) all += c + "\n";
  EXPECT_TRUE(cuts.empty()) << cuts.size() << " cut:\n" << all;
  DestroyWindow(window);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}

}  // namespace
