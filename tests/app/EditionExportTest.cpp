// The export that opens the edition menu: the window, the database object
// and the code checked first; on the sample event the menu of its edition
// type, held by the application object over the host's window, and a second
// call leaving one menu, of the second competition.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editions/menu/EditionDocuments.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "print/ReportPreviewDialog.h"
#include "sources/ListeCateg.h"
#include "setup/ParamEditionCombine.h"
#include "sql/sqlite/SqlSqlite.h"
#include "start/ValueDialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

using EditionExport = AppTest;

TEST_F(EditionExport, ChecksThenOpensTheMenuOfTheEventOverTheHost) {
  HWND window = HostWindow();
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

// The person at the menu: every category at once in the category list, OK
// (Enter) in the other dialogs, each box's default button.
class MenuUser : public UserInterface {
 public:
  MenuUser() : m_previous(SetCurrentUser(this)) {}
  ~MenuUser() override { SetCurrentUser(m_previous); }
  int MessageBox(const MessageBoxRequest& request) override { return MessageBoxDefault(request.type); }
  bool ActOnModal(const ModalRequest& request) override {
    dialogs.push_back(request.caption.str());
    DialogDriver d(request.window);
    if (request.caption.Find("Liste des Cat") == 0) {
      d.Click(IDC_LISTE_CATEG_TOUTES);
    } else if (request.caption.Find("Calcul P") == 0) {
      // The penalty: computed once, its sheet printed, then left (it stays
      // open for another computation).
      d.Press(VK_F2);
      ::SetFocus(request.window);
      d.Press(VK_ESCAPE);
    } else {
      d.Press(VK_RETURN);
    }
    return true;
  }
  std::vector<std::string> dialogs;

 private:
  UserInterface* m_previous;
};

// What the host's database answers: the first column of every row, in UTF-8.
std::vector<std::string> Column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, cp1252::FromUtf8(sql).c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out.push_back(cp1252::ToUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0) ? sqlite3_column_text(st, 0) : reinterpret_cast<const unsigned char*>(""))));
  sqlite3_finalize(st);
  return out;
}

// The sample event of each edition type as the host calls the export on
// it: the menu of that type from the installation's own files, each entry
// printed from it leaving its PDF, read as a reader reads it. Every PDF
// names the event or one of its competitors, as the database holds them.
TEST_F(EditionExport, EveryEditionTypeOpensItsMenuAndEachEntryLeavesItsPdf) {
  // The dialogs of the higher layers, as the library installs them when it loads.
  InstallStartDialogs();
  InstallSetupDialogs();
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_TRUE(host.Add(sample::AddDocumentDetails));
  ASSERT_TRUE(host.Add(sample::AddSchoolAndCircuitEvents));
  ASSERT_TRUE(host.Add(sample::AddNordicEvents));
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  // The season of the sample, as the host's settings give it.
  theApp.GetBase()->SetCodeSaisonBase("2027");
  const int fond = sample::kNordicEvents[0], mass = sample::kNordicEvents[1], pursuit = sample::kNordicEvents[2],
            biathlon = sample::kNordicEvents[3], relay = sample::kNordicEvents[4], jump = sample::kNordicEvents[5];
  auto activity = [](int event, const char* code) {
    return "Update Evenement Set Code_activite = '" + std::string(code) + "' Where Code = " + std::to_string(event);
  };
  auto race = [](int event, const char* set) {
    return "Update Epreuve Set " + std::string(set) + " Where Code_evenement = " + std::to_string(event);
  };
  struct Case {
    const char* type;
    int event;
    std::vector<std::string> before;  // the event made of that type
    int entries;                      // printable entries of its menu
    std::string section = "";         // only the entries of this sub-menu; "-" before it: all but them
  } cases[] = {
      {"ALPIN", sample::kSampleEvent, {}, 13, "-MENU::CIRCUIT"},
      // The circuit's standings on an event of the circuit.
      {"ALPIN", sample::kCircuitEvents[2], {}, 8, "MENU::CIRCUIT"},
      {"KLE", sample::kSchoolEvent, {}, 19},
      {"SKIERCROSS", sample::kSkiercrossEvent, {}, 3},
      // The official results are refused while a skier has no time.
      {"FOND", fond, {"Delete From Resultat Where Code_evenement = " + std::to_string(fond) + " And Code_coureur = 'NOR0113'"}, 14},
      {"BIATHLON", biathlon, {}, 6},
      {"RELAIS", relay, {}, 3},
      {"SAUT", jump, {"Delete From Resultat Where Code_evenement = " + std::to_string(jump) + " And Code_coureur = 'NOR0505'"}, 7},
      {"FOND_NC", mass, {race(mass, "Code_regroupement = 'NOR.CHA'"),
                         "Delete From Resultat Where Code_evenement = " + std::to_string(mass) + " And Code_coureur = 'NOR0206'"}, 5},
      {"FOND_POP", mass, {race(mass, "Code_regroupement = 'POP'")}, 5},
      {"ROLLERSKI", pursuit, {activity(pursuit, "ROL")}, 6},
      {"DUEL", sample::kSkiercrossEvent, {race(sample::kSkiercrossEvent, "Code_discipline = 'KO-2'")}, 3},
      {"KLE_ZENDRA", sample::kSchoolEvent, {race(sample::kSchoolEvent, "Code_discipline = 'ZENDRA1'")}, 4},
      {"TELEMARK", sample::kSampleEvent, {activity(sample::kSampleEvent, "TM")}, 5},
      {"SNOWBOARD", sample::kSampleEvent, {activity(sample::kSampleEvent, "SB")}, 6},
      {"FS", sample::kSampleEvent, {activity(sample::kSampleEvent, "FS")}, 6},
      {"VITESSE", sample::kSampleEvent, {activity(sample::kSampleEvent, "SS")}, 3},
      {"CHALLENGE", sample::kSampleEvent, {activity(sample::kSampleEvent, "CHA-CMB")}, 4},
      {"INSCRIPTION", sample::kSampleEvent, {activity(sample::kSampleEvent, "ALP"),
                                             "Update Evenement Set Code_calendrier = 'INS' Where Code = 1"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (const std::string& sql : c.before) host.Run(sql.c_str());
    ASSERT_EQ(edition(window, c.event), 1);
    auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetEditionType().str(), c.type);
    const std::string event = Column(host.handle(), "Select Nom From Evenement Where Code = " + std::to_string(c.event))[0];
    const std::vector<std::string> competitors =
        Column(host.handle(), "Select Nom From Resultat Where Code_evenement = " + std::to_string(c.event));
    int printed = 0;
    for (int row = 0; row < menu->GetRowCount(); ++row) {
      const EditionMenuEntry entry = menu->GetEntry(row);
      menu->SelectRow(row);
      if (menu->GetSelectedRow() != row) continue;  // a group of the tree
      if (!c.section.empty() && (c.section[0] == '-') == (entry.section.str() == c.section.substr(c.section[0] == '-')))
        continue;
      const std::string code = entry.key.str();
      SCOPED_TRACE(code);
      const std::string pdf = KeptOutput("edition-" + std::string(c.type) + "-" + code + ".pdf", "editions");
      std::remove(pdf.c_str());
      MenuUser user;
      EditionCallObserver observer;
      observer.reached = [&](EditionCall& call) {
        if (call.target == "CSqlReport") call.pdfOutput = pdf.c_str();
        return true;
      };
      observer.printed = [&](const EditionCall&, CReportPreviewDialog* doc) {
        if (doc && !std::filesystem::exists(pdf)) { EXPECT_TRUE(doc->ExportPdf(pdf.c_str())); }
      };
      const EditionCallObserver previous = SetEditionCallObserver(observer);
      menu->m_reportEnv.m_pdfFile = pdf.c_str();
      menu->m_reportEnv.m_outputKind = LYT_OUTPUT_PREVIEW;
      menu->PrintSelected(false);
      menu->m_reportEnv.m_pdfFile.Empty();
      SetEditionCallObserver(previous);
      // A sheet its dialog opens by itself (the penalty's) is in a preview:
      // written to PDF from there, as a person does.
      if (!std::filesystem::exists(pdf) && OpenPreviews().GetSize() > 0) {
        EXPECT_TRUE(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1))
                        ->ExportPdf(pdf.c_str()));
      }
      OpenPreviews().RemoveAll();
      ASSERT_TRUE(std::filesystem::exists(pdf)) << "dialogs: " << user.dialogs.size();
      ++printed;
      const std::string text = PdfText(pdf);
      // The judges' cards are blank forms; the pupils' labels are those of
      // the medal winners, whom the sample's race table does not give.
      if (code == "NOR_DEPART_FICHE_JUGE" || code == "ETIQUETTE_KLE") continue;
      // A list of one race of the sample's two names it under the event:
      // the men's start list, the last of the two printed.
      if (c.event == sample::kSampleEvent && code == "ALP_DEPART" && std::string(c.type) == "ALPIN") {
        const size_t heading = text.find("Toutes catégories Homme");
        EXPECT_NE(heading, std::string::npos) << text;
        EXPECT_LT(text.find(event), heading) << text;
      }
      // The relay's start list is the teams and their legs, no time; its
      // official results rank them by time (Savoie 1 in 30'30).
      if (std::string(c.type) == "RELAIS" && code == "NOR_DEPART_OFFICIEL_RELAIS") {
        EXPECT_NE(text.find("Savoie 1"), std::string::npos) << text;
        EXPECT_EQ(text.find("Résultats Officiels"), std::string::npos) << text;
        EXPECT_EQ(text.find("30:30.0"), std::string::npos) << text;
      }
      if (std::string(c.type) == "RELAIS" && code == "NOR_RESULTAT_COURSE_OFFICIEL") {
        EXPECT_NE(text.find("30:30.0"), std::string::npos) << text;
      }
      bool named = text.find(event) != std::string::npos;
      for (const std::string& nom : competitors) named = named || (!nom.empty() && text.find(nom) != std::string::npos);
      EXPECT_TRUE(named) << text;
    }
    EXPECT_EQ(printed, c.entries);
  }
  theApp.GetEditionMenuSlot()->Reset();
  DestroyWindow(window);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}

// The official results of an alpine race are the alpine results document:
// its jury block names the forerunners of each run, as the database holds
// them, above the ranking. Every category of the sample's two races prints
// a document per race, each under its race's heading.
TEST_F(EditionExport, TheAlpineOfficialResultsPrintTheJuryBlock) {
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HWND window = HostWindow();
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_TRUE(host.Add(sample::AddDocumentDetails));
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  ASSERT_EQ(edition(window, sample::kSampleEvent), 1);
  auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  ASSERT_NE(menu, nullptr);
  int row = -1;
  for (int r = 0; r < menu->GetRowCount(); ++r)
    if (menu->GetEntry(r).key == "ALP_RESULTAT_COURSE_OFFICIEL") row = r;
  ASSERT_TRUE(menu->SelectRow(row));
  const std::string pdf[] = {KeptOutput("edition-official-results-jury-1.pdf", "editions"),
                              KeptOutput("edition-official-results-jury-2.pdf", "editions")};
  for (const std::string& p : pdf) std::remove(p.c_str());
  MenuUser user;
  EditionCallObserver observer;
  std::vector<std::string> targets;
  observer.reached = [&](EditionCall& call) {
    targets.push_back(call.target.str());
    return true;
  };
  size_t printed = 0;
  observer.printed = [&](const EditionCall&, CReportPreviewDialog* doc) {
    if (doc && printed < 2) { EXPECT_TRUE(doc->ExportPdf(pdf[printed].c_str())); }
    ++printed;
  };
  const EditionCallObserver previous = SetEditionCallObserver(observer);
  menu->PrintSelected(false);
  SetEditionCallObserver(previous);
  EXPECT_EQ(targets, (std::vector<std::string>{"CListeCateg", "CReportResultatAlpin", "CReportResultatAlpin"}));
  ASSERT_EQ(printed, 2u);
  const char* heading[] = {"Slalom Dames", "Slalom Hommes"};
  const char* other[] = {"Slalom Hommes", "Slalom Dames"};
  for (int race = 1; race <= 2; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    const std::string text = PdfText(pdf[race - 1]);
    const size_t jury = text.find("JURY DE COMPETITION");
    ASSERT_NE(jury, std::string::npos) << text;
    for (const std::string& name :
         Column(host.handle(), "Select Nom From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = 1 And "
                               "Code_epreuve = " + std::to_string(race) + " Order By Code_manche, Code"))
      EXPECT_NE(text.find(name, jury), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("Résultats Officiels"), std::string::npos) << text;
    EXPECT_NE(text.find(heading[race - 1]), std::string::npos) << text;
    EXPECT_EQ(text.find(other[race - 1]), std::string::npos) << text;
    // The race's own competitors only, below the ranking's titles.
    const size_t ranking = text.find("Clt", jury);
    ASSERT_NE(ranking, std::string::npos) << text;
    for (const std::string& name : Column(host.handle(), "Select Nom From Resultat Where Code_evenement = 1 And "
                                                          "Sexe = '" + std::string(race == 1 ? "M" : "F") + "'"))
      EXPECT_EQ(text.find(" " + name + " ", ranking), std::string::npos) << name << "\n" << text;
  }
  EXPECT_FALSE(Column(host.handle(), "Select Nom From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = 1").empty());
  OpenPreviews().RemoveAll();
  theApp.GetEditionMenuSlot()->Reset();
  DestroyWindow(window);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}

}  // namespace
