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
#include "tests/app/AppFixture.h"
#include "tests/print/PrintSupport.h"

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

// The export on the sample as the host calls it: the sample's menu, each of
// its editions printed from it leaving its PDF, read as a reader reads it.
TEST_F(EditionExport, EachEntryOfTheSampleMenuLeavesItsPdf) {
  // The installation's own edition files, a private data folder.
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  Paths::SetDataFolder(dir.path().c_str());
  HWND window = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  ASSERT_EQ(edition(window, sample::kSampleEvent), 1);
  auto* menu = dynamic_cast<CEditionMenu*>(theApp.GetEditionMenuSlot()->Get());
  ASSERT_NE(menu, nullptr);
  // What each edition of the sample's menu prints: its title, the event, a
  // competitor of the sample.
  const std::map<std::string, std::string> titles = {
      {"ALP_DEPART", "Liste de Départ"},
      {"ALP_DEPART_CLUB", "Liste de Départ par Club"},
      {"ALP_RESULTAT", "Résultats"},
      {"ALP_RESULTAT_CATEG", "Résultats par Catégorie"},
      {"ALP_RESULTAT_CLUB", "Résultats par Club"},
      {"ALP_RESULTAT_PENA", "Calcul de la Pénalité"},
      {"ALP_RESULTAT_COURSE_OFFICIEL", "Résultats Officiels"},
      {"ALP_HOMOLOGATION", "HOMOLOGATION ALPINE"},
  };
  int printed = 0;
  for (int row = 0; row < menu->GetRowCount(); ++row) {
    const EditionMenuEntry entry = menu->GetEntry(row);
    menu->SelectRow(row);
    if (menu->GetSelectedRow() != row) continue;  // a group of the tree
    const std::string code = entry.key.str();
    SCOPED_TRACE(code);
    const std::string pdf = KeptOutput("edition-export-" + code + ".pdf", "editions");
    std::remove(pdf.c_str());
    MenuUser user;
    EditionCallObserver observer;
    observer.reached = [&](EditionCall& call) {
      if (call.target == "CSqlReport") call.pdfOutput = pdf.c_str();
      return true;
    };
    observer.printed = [&](const EditionCall&, CReportPreviewDialog* doc) {
      if (doc) EXPECT_TRUE(doc->ExportPdf(pdf.c_str()));
    };
    const EditionCallObserver previous = SetEditionCallObserver(observer);
    menu->m_reportEnv.m_pdfFile = pdf.c_str();
    menu->m_reportEnv.m_outputKind = LYT_OUTPUT_PREVIEW;
    menu->PrintSelected(false);
    menu->m_reportEnv.m_pdfFile.Empty();
    SetEditionCallObserver(previous);
    // A sheet its dialog opens by itself (the penalty's) is in a preview:
    // written to PDF from there, as a person does.
    if (!std::filesystem::exists(pdf) && OpenPreviews().GetSize() > 0)
      EXPECT_TRUE(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1))
                      ->ExportPdf(pdf.c_str()));
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "dialogs: " << user.dialogs.size();
    ++printed;
    const std::string text = PdfText(pdf);
    ASSERT_TRUE(titles.count(code)) << text;
    // The lists name every competitor; the homologation and penalty sheets
    // the race and a few.
    const std::string competitor = code == "ALP_HOMOLOGATION" || code == "ALP_RESULTAT_PENA" ? "" : "PETIT";
    for (const std::string& part : {titles.at(code), std::string("Coupe des Écrins"), competitor})
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    OpenPreviews().RemoveAll();
  }
  EXPECT_EQ(printed, 8);
  theApp.GetEditionMenuSlot()->Reset();
  DestroyWindow(window);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}

}  // namespace
