// The dialogs as the organiser opens them on the sample event: after their
// own code has filled them, each text, tab label and value they show reads
// whole in the font it is drawn in (TextsFit.h), on every page they hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "competitors/entry/Concur.h"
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
#include "sql/SqlTable.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TextsFit.h"
#include "ui/lightgrid/ComboTable.h"
#include "ui/lightgrid/GridTable.h"

namespace {

std::string Caption(HWND w) { return cp1252::ToUtf8(GetWindowTextString(w).str()); }

// A grid shows each heading and value whole in its column, whose text is
// drawn 3 pixels inside each edge.
void ColumnsCut(CGridTable& grid, const std::string& name, std::vector<std::string>& cuts) {
  CSqlTable* table = grid.GetTable();
  if (!table) return;
  for (int i = 0; i < grid.GetColumnCount(); ++i) {
    const CInfoColumn* column = grid.GetColumn(i);
    if (column->m_tableColumn < 0) continue;
    for (int row = grid.m_headerHidden ? 0 : -1; row < table->GetNbRows(); ++row) {
      const CString text = table->GetStringAt(column->m_tableColumn, row);
      const int width = DefaultTextMeasurer().TextWidth(WindowFont(grid.m_hWnd), text);
      if (width + 6 > column->m_width)
        cuts.push_back(name + " column " + std::to_string(i) + (row < 0 ? " heading" : "") + " \"" +
                       cp1252::ToUtf8(text.str()) + "\": " + std::to_string(width) + " px wide in " +
                       std::to_string(column->m_width));
    }
  }
}

// A grid shows its rows whole, and, where `sideBySide`, every column side
// by side (others scroll sideways); a table combo's list shows its rows
// whole too.
void GridsCut(HWND dialog, bool sideBySide, std::vector<std::string>& cuts) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetClassNameText(c) == "#32770") GridsCut(c, sideBySide, cuts);
    if (!(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    CWnd* control = CWnd::FromHandlePermanent(c);
    if (auto* combo = dynamic_cast<CComboTable*>(control); combo && combo->m_list.m_hWnd)
      ColumnsCut(combo->m_list, "list of " + std::to_string(GetDlgCtrlID(c)), cuts);
    auto* grid = dynamic_cast<CGridTable*>(control);
    if (!grid || !grid->GetTable()) continue;
    const std::string name = "grid " + std::to_string(GetDlgCtrlID(c));
    CRect data;
    grid->GetDataRect(&data);
    if (sideBySide && grid->TotalColumnsWidth() > data.Width())
      cuts.push_back(name + ": its columns take " + std::to_string(grid->TotalColumnsWidth()) + " px in " +
                     std::to_string(data.Width()));
    ColumnsCut(*grid, name, cuts);
  }
}

// The lists that a grid's cells drop, each opened as the person opens it
// and closed again as the focus goes back to the grid.
void CellListsCut(HWND dialog, std::vector<std::string>& cuts) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetClassNameText(c) == "#32770") CellListsCut(c, cuts);
    auto* grid = dynamic_cast<CGridTable*>(CWnd::FromHandlePermanent(c));
    if (!grid || !grid->GetTable() || grid->GetTable()->GetNbRows() == 0 ||
        !(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE))
      continue;
    for (int column = 0; column < grid->GetColumnCount(); ++column) {
      ::SetFocus(c);
      grid->ActivateCell(column, 0);
      PumpWaitingMessages();
      const HWND focus = ::GetFocus();
      auto* combo = dynamic_cast<CComboTable*>(CWnd::FromHandlePermanent(focus));
      if (!combo && focus) combo = dynamic_cast<CComboTable*>(CWnd::FromHandlePermanent(::GetParent(focus)));
      if (combo && combo->m_list.m_hWnd)
        ColumnsCut(combo->m_list, "grid " + std::to_string(GetDlgCtrlID(c)) + " list of column " +
                                      std::to_string(column), cuts);
      ::SetFocus(c);
      PumpWaitingMessages();
    }
  }
}

void Collect(std::vector<std::string>& cuts, HWND w, bool sideBySide = false) {
  CellListsCut(w, cuts);
  for (const std::string& cut : ShownCut(w)) cuts.push_back(Caption(w) + ": " + cut);
  std::vector<std::string> grids;
  GridsCut(w, sideBySide, grids);
  for (const std::string& cut : grids) cuts.push_back(Caption(w) + ": " + cut);
}

using DialogTexts = AppTest;

TEST_F(DialogTexts, EveryDialogOfTheSampleShowsItsTextsAndValuesWhole) {
  InstallSetupDialogs();
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  HWND window = HostWindow();
  std::vector<std::string> cuts;
  // Each with what the person types of the longest values its fields take:
  // a competitor's code of nine digits after its prefix. The race grid of
  // the race parameters shows its columns side by side.
  const struct {
    const char* name;
    const char* text;
    std::vector<std::pair<int, const char*>> typed;
    bool sideBySide;
  } exports[] = {{"showParamVSN", "ALP", {}, true},
                 {"showConcur", "", {{IDC_CONCUR_NUMERO, "123456789"}, {IDC_CONCUR_NOM, "BERTHOD-MARTIN"}, {IDC_CONCUR_PRENOM, "Jean-Baptiste"}}, false},
                 {"dupliFusion", "", {}, false},
                 {"homologation", "", {}, false},
                 {"startlist", "", {}, false}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    TestUser user;
    user.ExpectDialog("", [&](HWND w) {
      for (const auto& [id, text] : e.typed) DialogDriver(w).TypeInto(id, text);
      Collect(cuts, w, e.sideBySide);
      ::SetFocus(w);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    host::FindExportCall(e.name)->call(window, sample::kSampleEvent, e.text);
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
