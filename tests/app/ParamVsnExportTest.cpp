// The race parameters' export: the window and the database object checked
// first, a negative code opening an empty event, an existing one loaded,
// and the challenge activity opening the challenge parameters instead.
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "setup/ParamEditionCombine.h"
#include "setup/ParamVsn.h"
#include "sql/SqlTable.h"
#include "tests/app/AppFixture.h"

namespace {

using ParamVsnExport = AppTest;

// The refusals come first, each with one wrong argument or no connection, and then six openings
// run on one window and one base. A dialog's handler runs while showParamVSN is still inside its
// modal loop, so it reads the base's tables as the opening left them and then closes the dialog
// with Escape.
TEST_F(ParamVsnExport, ChecksThenOpensANewOrAnExistingEvent) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  // Window and event are both good here, so only the absent connection explains the -1. The call
  // has to stay above connectSQLite.
  EXPECT_EQ(showParamVSN(window, sample::kSampleEvent, "ALP"), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  CWnd* before = theApp.GetHostWnd();
  TestUser user;
  // A code of -1 is accepted further down as a new event, so the window argument is what these two
  // calls are refused for.
  EXPECT_EQ(showParamVSN(nullptr, -1, "ALP"), -1);
  EXPECT_EQ(showParamVSN(reinterpret_cast<void*>(0x1234), -1, "ALP"), -1) << "not a window";
  EXPECT_EQ(theApp.GetHostWnd(), before) << "set only once the checks passed";
  CBase* base = theApp.GetBase();
  struct Case {
    // Negative for a new event, otherwise the code of an event that the base holds.
    int code;
    // Only the exact text CHA-CMB opens the challenge parameters: CHA-CMBX, which is longer, and
    // CHA, which is shorter, must both fall to the race parameters.
    const char* activite;
    const char* caption;
    int answer;
  } cases[] = {
      {-1, "ALP", "Paramètres Course", IDCANCEL},
      {sample::kSampleEvent, "ALP", "Paramètres Course", IDCANCEL},
      {-1, "CHA-CMB", "Paramètres Challenge / Combiné", IDCANCEL},
      {sample::kSampleEvent, "CHA-CMB", "Paramètres Challenge / Combiné", IDCANCEL},
      {-1, "CHA-CMBX", "Paramètres Course", IDCANCEL},
      {-1, "CHA", "Paramètres Course", IDCANCEL},
  };
  // New and existing events alternate on the same base. The third case opens empty just after the
  // second loaded the sample, so rows left over from that loading would fail its zero counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + std::to_string(c.code));
    {
      // Registered before the call that opens the dialog, because that call returns only once the
      // handler has closed it. The captures by reference hold since the handler runs within the
      // same turn of the loop.
      user.ExpectDialog(cp1252::FromUtf8(c.caption).c_str(), [&](HWND w) {
        const CSqlTable* evenement = base->GetTable("Evenement");
        const CSqlTable* epreuve = base->GetTable("Epreuve");
        if (c.code < 0) {
          EXPECT_EQ(evenement->GetNbRows(), 0);
          EXPECT_EQ(epreuve->GetNbRows(), 0);
          // With no row in the table its record can still be read, and its fields are expected
          // null, not just blank.
          EXPECT_TRUE(evenement->GetRecord().GetValue("Code")->IsNull());
          EXPECT_TRUE(evenement->GetRecord().GetValue("Nom")->IsNull());
          // The race parameters start the race of their activity.
          if (std::string(c.activite) != "CHA-CMB") {
            // The activity sits in the record although the table counts no row, and it is kept
            // whole: CHA-CMBX must come back as CHA-CMBX.
            EXPECT_EQ(epreuve->GetRecord().GetString("Code_activite").str(), c.activite);
          }
          EXPECT_EQ(DialogDriver(w).Text(IDC_PARAM_NOM).str(), "");
        } else {
          EXPECT_EQ(evenement->GetRecord().GetString("Code").str(), std::to_string(c.code));
          EXPECT_GT(epreuve->GetNbRows(), 0);
          EXPECT_NE(DialogDriver(w).Text(IDC_PARAM_NOM).str(), "");
        }
        // Escape ends the modal loop and gives the IDCANCEL that each case expects as its answer.
        DialogDriver(w).Press(VK_ESCAPE);
      });
    }
    EXPECT_EQ(showParamVSN(window, c.code, c.activite), c.answer);
    EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  }
  DestroyWindow(window);
}


// Opened on the sample, the dialog widens for its race grid: the event's
// organiser and name stay left of the event's and the FIS codes beside them.
TEST_F(ParamVsnExport, TheWidenedDialogKeepsEachFieldClearOfTheCodesBesideIt) {
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  TestUser user;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    // Rectangles are in screen coordinates for each control, so two of them compare directly
    // without any conversion to the dialog's client area.
    auto rect = [&](int id) {
      CRect r;
      GetWindowRect(GetDlgItem(w, id), &r);
      return r;
    };
    CRect dialog;
    GetWindowRect(w, &dialog);
    const int widened = dialog.Width();
    for (int field : {IDC_PARAM_ORGANISATEUR, IDC_PARAM_NOM})
      for (int code : {IDC_PARAM_CODEX, IDC_PARAM_CODEX_FIS}) {
        CRect both;
        // IntersectRect answers true only for an overlap with some area: a field that ends at x =
        // 300 beside a code that starts at x = 300 counts as clear.
        EXPECT_FALSE(both.IntersectRect(rect(field), rect(code)))
            << field << " crosses " << code << " in a dialog " << widened << " px wide";
      }
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(showParamVSN(window, sample::kSampleEvent, "ALP"), IDCANCEL);
  DestroyWindow(window);
}

// Each Nordic event of the sample is saved as it stands, and so is its
// header (the Nordic one, or the jumping one for the jumping events): the
// races keep their grid, grouping, level, number of runs and codex.
TEST_F(ParamVsnExport, EachNordicEventOfTheSampleIsSavedAndSoIsItsHeader) {
  InstallSetupDialogs();
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_TRUE(host.Add(sample::AddNordicEvents));
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  struct Case {
    int event;
    const char* activite;
    const char* header;
    bool saidSaved;
    // Grid, grouping, level, number of runs and codex as the query joins them. The club is left
    // out because the test types it and puts it in front when comparing.
    const char* stored;
  } cases[] = {
      {sample::kNordicEvents[0], "FOND", "Entête Nordique", true, "SENIORS/SENIORS/REG/1/FMBT0271"},
      {sample::kNordicEvents[1], "FOND", "Entête Nordique", true, "SENIORS/SENIORS/REG/1/FMBT0272"},
      {sample::kNordicEvents[2], "FOND", "Entête Nordique", true, "SENIORS/SENIORS/REG/2/FMBT0273"},
      {sample::kNordicEvents[3], "BIATH", "Entête Nordique", true, "SENIORS/SENIORS/REG/1/BMBT0274"},
      {sample::kNordicEvents[4], "FOND", "Entête Nordique", true, "SENIORS/SENIORS/REG/1/FMBT0275"},
      {sample::kNordicEvents[5], "SAUT", "Entête Course Saut", false, "SENIORS/SENIORS/REG/2/SMBT0276"},
      {sample::kNordicEvents[6], "SAUT", "Entête Course Saut", false, "SENIORS/SENIORS/INT/2/NS27G"},
      {sample::kNordicEvents[7], "CN", "Entête Nordique", true, "SENIORS/SENIORS/REG/2/NMBT0278"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TestUser user;
    user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
      DialogDriver d(w);
      // A changed club shows that F2 really wrote the event, while the other columns must come
      // through untouched.
      d.TypeInto(IDC_PARAM_CLUB, "SC Les Saisies");
      user.Expect(IDOK, "Enregistrement Effectu");
      d.Press(VK_F2);
      user.ExpectDialog(cp1252::FromUtf8(c.header).c_str(), [&](HWND header) {
        if (c.saidSaved) user.Expect(IDOK, "Enregistrement Effectu");
        DialogDriver(header).Press(VK_F2);
        // The header may have closed itself on F2, so Escape is sent only to a window that is
        // still open; the same holds for the parameters after F9.
        if (DialogDriver(header).IsOpen()) DialogDriver(header).Press(VK_ESCAPE);
      });
      d.Press(VK_F9);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    showParamVSN(window, c.event, c.activite);
    // Zero means that each dialog and message announced above was shown; a header that never
    // opened would leave its entry pending.
    EXPECT_EQ(user.Pending(), 0);
    sqlite3_stmt* st = nullptr;
    const std::string sql =
        "Select Club || '/' || Code_grille_categorie || '/' || Code_regroupement || '/' || Code_niveau || '/' || "
        "Nombre_de_manche || '/' || Fichier_transfert From Evenement, Epreuve Where Code = Code_evenement And Code = " +
        std::to_string(c.event);
    // Read on the host's own handle and not through the base object, so the comparison is with
    // what was stored and not with tables held in memory.
    ASSERT_EQ(sqlite3_prepare_v2(host.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::string rows;
    // One line for each race of the event, parted by a bar. A second race would lengthen the text
    // and fail the comparison: the first case must give exactly SC Les
    // Saisies/SENIORS/SENIORS/REG/1/FMBT0271.
    while (sqlite3_step(st) == SQLITE_ROW)
      rows += (rows.empty() ? "" : "|") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    EXPECT_EQ(rows, std::string("SC Les Saisies/") + c.stored);
  }
  DestroyWindow(window);
}

}  // namespace
