// The homologation's export: the common checks first, then the container
// for the ten activities that have a homologation, -1 for the others.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "editions/menu/EditionMenu.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "print/ReportPreviewDialog.h"
#include "setup/HomoloAlp.h"
#include "setup/HomoloFond.h"
#include "setup/HomologationContainer.h"
#include "setup/ParamEditionCombine.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/app/AppFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

// The first column of every row the host's database answers, in UTF-8.
std::vector<std::string> Column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  // A null statement after a failed prepare returns an empty list, so a query that does not
  // compile shows up as a mismatch with the expected rows, not as a crash.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    // A null column is kept as an empty string. In SQLite `||` gives null as soon as one part is
    // null, so a joined query answers "" when any of its fields was never filled in.
    const unsigned char* text = sqlite3_column_text(st, 0);
    out.push_back(cp1252::ToUtf8(text ? reinterpret_cast<const char*>(text) : ""));
  }
  sqlite3_finalize(st);
  return out;
}

using HomologationExport = AppTest;

TEST_F(HomologationExport, ChecksThenOpensTheContainerOfTheActivity) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  // This call has to come before connectSQLite: the window and the event code are both good here,
  // so only the absent connection can explain the -1.
  EXPECT_EQ(homologation(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  TestUser user;
  EXPECT_EQ(homologation(nullptr, sample::kSampleEvent), -1);
  // The handle is not null, so a plain null test would let it through; the export has to find out
  // that no window stands behind it.
  EXPECT_EQ(homologation(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(homologation(window, -1), -1);
  // The ten activities with a container answer IDCANCEL because the scripted person cancels it.
  // The last three answer -1, and no dialog is expected for them.
  const struct {
    const char* activite;
    int answer;
  } cases[] = {{"ALP", IDCANCEL},  {"TM", IDCANCEL},  {"FS", IDCANCEL},   {"SB", IDCANCEL},
               {"FOND", IDCANCEL}, {"BIATH", IDCANCEL}, {"ROL", IDCANCEL}, {"SS", IDCANCEL},
               {"SAUT", IDCANCEL}, {"CN", IDCANCEL},  {"KLE", -1},        {"INS", -1},
               {"CHA-CMB", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.activite);
    // The activity is changed in the database between calls on the same connection, so each call
    // has to read it afresh: a value kept from the pass before would open a container for KLE.
    const std::string sql = std::string("Update Evenement Set Code_activite = '") + c.activite +
                            "' Where Code = " + std::to_string(sample::kSampleEvent);
    ASSERT_EQ(sqlite3_exec(host.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    if (c.answer == IDCANCEL)
      user.ExpectDialog("Homologation", [](HWND w) { DialogDriver(w).Click(IDCANCEL); });
    EXPECT_EQ(homologation(window, sample::kSampleEvent), c.answer);
    // Checked after the -1 answers as well: an activity without a homologation still leaves the
    // caller's window as the application's host window.
    EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  }
  DestroyWindow(window);
}

// What is typed in the form and saved after the sheet was printed from the
// container reaches the database: the print reloads the base's cached
// records the page's fields are bound to (the alpine sheet race by race,
// the Nordic one through its documents' kept records), and the page keeps
// them. The men's race has a track of its own, which the first race's
// row must not take.
TEST_F(HomologationExport, WhatIsTypedIsSavedAfterTheSheetWasPrinted) {
  InstallSetupDialogs();
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_TRUE(host.Add(sample::AddNordicEvents));
  // With no Where clause this reaches the races of the Nordic event and of the sample event alike,
  // so both cases below start with the same codex settings.
  host.Run("Update Epreuve Set Fichier_transfert = 'AFBM0123', Codex_obligatoire = 'O'");
  // Race 2 gets values that differ from race 1 in all three fields. If the save wrote the first
  // race's track over it, the stored rows would read Aya/2140/1960 twice instead of ending with
  // Bletton/1800/1650.
  host.Run("Update Epreuve_Alpine Set Nom_piste = 'Bletton', Altitude_depart = 1800, Altitude_arrivee = 1650 "
           "Where Code_epreuve = 2");
  // The runs get the same altitudes as their race, 2140 to 1960 here and 1800 to 1650 for race 2,
  // so run and race agree before the form opens.
  host.Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 2140, Altitude_Arrivee = 1960 Where Code_epreuve = 1");
  host.Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 1800, Altitude_Arrivee = 1650 Where Code_epreuve = 2");
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  const int fond = sample::kNordicEvents[0];
  const std::string ev = std::to_string(fond);
  // One pass through the form: `shown` is read before anything is typed, `typed` goes in before
  // the print, and `stored` pairs a query with the rows it must answer once the form is closed.
  // Start times are stored in milliseconds: 09h30 is 9.5 x 3,600,000 = 34200000, and the untouched
  // 12h00 stays 43200000.
  struct Case {
    int event;
    const char* edition;
    const char* asked;  // the dialog the print opens first, confirmed by F2
    std::vector<std::pair<UINT, const char*>> shown;
    std::vector<std::pair<UINT, const char*>> typed;
    std::vector<std::pair<std::string, std::vector<std::string>>> stored;
  } cases[] = {
      {fond,
       "NOR_HOMOLOGATION",
       nullptr,
       {},
       {{CHomoloFond::kOfficials[0].name, "GIROD MARIE"}, {CHomoloFond::kOfficials[0].code, "38044"},
        {IDC_HOMOLO_TRANSMETTEUR, "Tel 0476"}},
       {{"Select Nom_dt || '/' || Code_dt From Epreuve_Nordique Where Code_evenement = " + ev + " And Code_epreuve = 1",
         {"GIROD MARIE/38044"}},
        {"Select Qualite_transmetteur From Evenement_Transfert Where Code_evenement = " + ev, {"Tel 0476"}}}},
      {sample::kSampleEvent,
       "ALP_HOMOLOGATION",
       "Choix des Epreuves",
       // The runs start at 9 and 12 o'clock: hours of the day.
       {{CHomoloAlp::kRuns[0][2], "09h00:00"}, {CHomoloAlp::kRuns[1][2], "12h00:00"}},
       {{CHomoloAlp::kOfficials[0].name, "FAVRE JEAN"}, {CHomoloAlp::kOfficials[0].code, "73021"},
        {CHomoloAlp::kRuns[0][0], "48"}, {CHomoloAlp::kRuns[1][0], "47"},
        {CHomoloAlp::kRuns[0][2], "09h30:00"}, {IDC_HOMOLO_TRANSMETTEUR, "Tel 0492"}},
       {{"Select Nom_dt || '/' || Code_dt From Epreuve_Alpine Where Code_evenement = 1 And Code_epreuve = 1",
         {"FAVRE JEAN/73021"}},
        {"Select Nom_piste || '/' || Altitude_depart || '/' || Altitude_arrivee From Epreuve_Alpine Where "
         "Code_evenement = 1 Order By Code_epreuve",
         {"Aya/2140/1960", "Bletton/1800/1650"}},
        {"Select Nombre_de_portes || '/' || Heure_depart From Epreuve_Alpine_Manche Where Code_evenement = 1 And "
         "Code_epreuve = 1 Order By Code_manche",
         {"48/34200000", "47/43200000"}},
        {"Select Qualite_transmetteur From Evenement_Transfert Where Code_evenement = 1", {"Tel 0492"}},
        {"Select Code_gestion From Epreuve Where Code_evenement = 1 Order By Code_epreuve", {"12", "12"}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edition);
    TestUser user;
    // Filled inside the dialog's lambda and read after the export has returned, hence declared
    // outside it.
    std::string printed;
    user.ExpectDialog("Homologation", [&](HWND w) {
      auto& c = *static_cast<CHomologationContainer*>(CWnd::FromHandlePermanent(w));
      ASSERT_TRUE(c.GetPage());
      DialogDriver page(c.GetPage()->m_hWnd);
      for (const auto& [id, text] : k.shown) EXPECT_EQ(page.Text(id).str(), text);
      for (const auto& [id, text] : k.typed) page.TypeInto(id, text);
      // Each race is set to "Oui", which the alpine case finds again as Code_gestion 12 for both
      // races.
      for (int r = 0; r < c.GetPage()->GetRaceStatus()->GetNbRows(); ++r)
        c.GetPage()->GetRaceStatus()->SetString("StatusHomologation", r, "Oui");
      DialogDriver(w).Press(VK_F8);
      // The cast gives null both for an empty slot and for a window of another class, so the one
      // check below covers the two.
      auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
      ASSERT_NE(menu, nullptr);
      int row = -1;
      for (int r = 0; r < menu->GetRowCount(); ++r)
        if (menu->GetEntry(r).key == k.edition) row = r;
      ASSERT_TRUE(menu->SelectRow(row));
      // Emptied first, so that a preview found after the print can only come from this print.
      OpenPreviews().RemoveAll();
      {
        // This second scripted person lives only for the print and answers the choice of races;
        // for the Nordic sheet `asked` is null and no dialog is expected.
        TestUser races;
        if (k.asked) races.ExpectDialog(k.asked, [](HWND e) { DialogDriver(e).Press(VK_F2); });
        menu->PrintSelected(false);
      }
      ASSERT_GT(OpenPreviews().GetSize(), 0);
      auto* doc = static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1));
      const std::string pdf = dir.file("homologation.pdf");
      EXPECT_TRUE(doc->ExportPdf(pdf.c_str()));
      printed = PdfText(pdf);
      // Lower case lets the search below match whatever capitals the sheet uses. The cast to
      // unsigned char is needed because tolower is undefined for negative values, which accented
      // bytes can be.
      for (char& ch : printed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      OpenPreviews().RemoveAll();
      theApp.GetEditionMenuSlot()->Reset();
      // Focus returns to a field of the page before F2, after the print has reloaded the records.
      // The typed text must have outlived that reload, since nothing is typed again.
      c.GetPage()->GetDlgItem(IDC_HOMOLO_TRANSMETTEUR)->SetFocus();
      DialogDriver(w).Press(VK_F2);
      // F2 has already saved, so leaving by Cancel must not undo it; the export answers IDCANCEL
      // all the same.
      DialogDriver(w).Click(IDCANCEL);
    });
    EXPECT_EQ(homologation(window, k.event), IDCANCEL);
    EXPECT_NE(printed.find("omologation"), std::string::npos) << printed;
    for (const auto& [sql, rows] : k.stored) EXPECT_EQ(Column(host.handle(), sql), rows) << sql;
  }
  DestroyWindow(window);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}


// A race's status chosen in its cell's list and saved at once by F2, the
// list's editor still open: the save takes what the cell shows, as after a
// click elsewhere, and refuses nothing.
TEST_F(HomologationExport, AStatusChosenInItsCellIsSavedByTheFunctionKey) {
  InstallSetupDialogs();
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  // The course, the runs and the jury a homologation needs.
  ASSERT_TRUE(host.Add(sample::AddDocumentDetails));
  host.Run("Update Epreuve Set Codex_obligatoire = 'O'");
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  TestUser user;
  user.ExpectDialog("Homologation", [&](HWND w) {
    auto& c = *static_cast<CHomologationContainer*>(CWnd::FromHandlePermanent(w));
    ASSERT_TRUE(c.GetPage());
    CHomologationPage& page = *c.GetPage();
    CSqlTable* status = page.GetRaceStatus();
    ASSERT_EQ(status->GetNbRows(), 2);
    // Race 1 is set straight in the table, while race 2 goes through the cell's editor below, so
    // the two ways of setting a status end up in one save.
    status->SetString("StatusHomologation", 0, "Oui");
    // The grid column is looked up by the table column it shows, so the test does not depend on
    // the order in which the grid displays its columns.
    int column = -1;
    for (int i = 0; i < page.m_grid.GetColumnCount(); ++i)
      if (page.m_grid.GetColumn(i)->m_tableColumn == status->FindColumn("StatusHomologation")) column = i;
    ASSERT_GE(column, 0);
    ::SetFocus(page.m_grid.m_hWnd);
    page.m_grid.ActivateCell(column, 1);
    // Waiting messages are handled before the focus is read, because the keys below go to
    // whichever window holds it at that moment.
    PumpWaitingMessages();
    // The list dropped, "Non" under "Oui", taken with Enter.
    DialogDriver cell(::GetFocus());
    cell.Press(VK_F4);
    cell.Press(VK_DOWN);
    cell.Press(VK_DOWN);
    cell.Press(VK_RETURN);
    // The focused window is still the list's editor after Enter, so the choice has been made but
    // the cell has not been left.
    EXPECT_EQ(GetWindowTextString(::GetFocus()).str(), "Non");
    // F2 goes to the container and not to the cell, so the save itself has to bring the open
    // editor's value into the table.
    DialogDriver(w).Press(VK_F2);
    EXPECT_EQ(status->GetString("StatusHomologation", 1).str(), "Non");
    DialogDriver(w).Click(IDCANCEL);
  });
  EXPECT_EQ(homologation(window, sample::kSampleEvent), IDCANCEL);
  // Code_gestion is 12 for "Oui" and 11 for "Non". A save that missed the open editor would not
  // give 11 for the second race.
  EXPECT_EQ(Column(host.handle(), "Select Code_gestion From Epreuve Where Code_evenement = 1 Order By Code_epreuve"),
            (std::vector<std::string>{"12", "11"}));
  DestroyWindow(window);
}

}  // namespace
