// The list download dialog against the stand-in of the federation's host:
// the catalogue by activity, latest first, the lists valid today in green,
// and the chosen list downloaded and imported once confirmed.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ui/ImportationListeAuto.h"
#include "platform/Paths.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "sql/SqlDate.h"
#include "tests/exchange/ListImportFixture.h"
#include "tests/exchange/Standins.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

// The date `offset` days from today, as the catalogue writes it.
std::string Day(int offset) {
  CSqlDate date;
  date.SetNow();
  date.AddDays(offset);
  CString text;
  return date.Format(text, "%4Y/%2M/%2D").str();
}

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, bytes] : entries) {
    ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

// A column of the shown lists, joined by "|".
std::string Shown(const CSqlTable& table, const char* column) {
  std::string out;
  for (int r = 0; r < table.GetNbRows(); ++r) out += (r ? "|" : "") + table.GetString(column, r).str();
  return out;
}

// The text colour the grid gives a cell of a list row (from 0).
COLORREF TextColour(CImportationListeAuto& dialog, int listRow) {
  GV_DISPINFO info{};
  info.item.row = listRow + dialog.m_gridListes.GetFixedRowCount();
  info.item.col = dialog.m_gridListes.GetFixedColumnCount() + 1;
  dialog.m_gridListes.GetDisplayInfo(&info);
  return info.item.crFgClr;
}

class ListDownloadDialog : public ListImportTest {
 protected:
  void SetUp() override {
    ListImportTest::SetUp();
    ResetWindowLayer();
    SetAppFolder(CString(m_dir.path()));
    Paths::SetDataFolder(CString(m_dir.path()));
  }
  void TearDown() override {
    ResetWindowLayer();
    SetAppFolder("");
    Paths::SetDataFolder("");
    ListImportTest::TearDown();
  }
};

}  // namespace

TEST_P(ListDownloadDialog, TheListsOfAnActivityAndTheChosenOneImported) {
  NIVALO_REQUIRE_STANDINS();
  // The test's own catalogue, behind a name of its own on the stand-in.
  WriteProfileString("WEB", "HOST_FEDERATION", ("http://" + Env("NIVALO_WEB_HOST") + "/dialogue").c_str());
  const std::string www = Env("NIVALO_WEB_FOLDER") + "/www/";
  std::ofstream(www + "dialogue-listes.txt", std::ios::binary)
      << "Listes disponibles<br />"
      << "2027;5;FAU527.zip;VSN;ALPIN;" << Day(-10) << ";" << Day(100) << ";" << Day(-20) << "<br />"
      << "2027;6;NOR627.zip;VSN;NORDIQUE;" << Day(0) << ";" << Day(30) << ";" << Day(-5) << "<br />"
      << "2026;3;FAU326.zip;VSN;ALPIN;" << Day(-300) << ";" << Day(-1) << ";" << Day(-310) << "<br />"
      << "2027;7;NOR727.zip;VSN;NORDIQUE;" << Day(40) << ";" << Day(100) << ";" << Day(-2) << "<br />";
  WriteZip(www + "NOR627.zip",
           // A sectioned transfer file of the list, beside its data file.
           {{"IMP627.TXT", "[100]\n1;Club;CLUBS627.TXT;|;O;Where Code_comite = 'MB'\n[100]\n"},
            {"CLUBS627.TXT", "3001|MB|38|1|SKI AUTRANS|Ski club d'Autrans\n"}});
  Run({"Insert Into Club (Matric, Code_comite, Nom_reduit) Values (1, 'AP', 'RESTE')",
       "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (2, 'MB', 'PARTI')"});

  TestUser user;
  user.ExpectDialog("Importation des Listes ...", [&](HWND w) {
    auto& dialog = *static_cast<CImportationListeAuto*>(CWnd::FromHandlePermanent(w));
    DialogDriver driver(w);
    // Every list, the latest end first, then the latest deposit.
    EXPECT_EQ(Shown(dialog.m_tableListes, "Fichier"), "NOR727.zip|FAU527.zip|NOR627.zip|FAU326.zip");
    EXPECT_EQ(TextColour(dialog, 1), 0xC000u) << "valid today";
    EXPECT_NE(TextColour(dialog, 0), 0xC000u) << "starts later";
    EXPECT_NE(TextColour(dialog, 3), 0xC000u) << "ended yesterday";
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/list_download.png").c_str()));
    EXPECT_GT(std::filesystem::file_size(folder + "/list_download.png"), 2000u);
    // No list chosen: the import does nothing.
    EXPECT_FALSE(dialog.m_btnImporter.IsWindowEnabled());
    driver.Press(VK_F2);

    // Leaving the combo applies its activity.
    driver.Select(IDC_LISTE_ACTIVITE, "NORDIQUE");
    driver.Focus(IDC_LISTE_GRILLE);
    EXPECT_EQ(Shown(dialog.m_tableListes, "Fichier"), "NOR727.zip|NOR627.zip");
    EXPECT_EQ(TextColour(dialog, 1), 0xC000u) << "starts today";

    CRect cell;
    ASSERT_TRUE(dialog.m_gridListes.GetCellRect(dialog.m_gridListes.GetFixedRowCount() + 1, 2, &cell));
    DialogDriver(dialog.m_gridListes.m_hWnd).ClickAt(cell.CenterPoint());
    EXPECT_TRUE(dialog.m_btnImporter.IsWindowEnabled());

    user.Expect(IDNO, "Confirmation de l'importation de la liste ?");
    driver.Press(VK_F2);
    EXPECT_EQ(Column("Select Nom_reduit From Club Order By Matric"), "RESTE|PARTI");
    user.Expect(IDYES, "Confirmation de l'importation de la liste ?");
    driver.Press(VK_F2);
    // The job's lines were shown in the progress window, which stays for the person to close.
    CGridCtrlMessage* progress = nullptr;
    for (HWND top : GetTopLevelWindows())
      if (auto* window = dynamic_cast<CGridCtrlMessage*>(CWnd::FromHandlePermanent(top))) progress = window;
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->IsWindowVisible());
    EXPECT_TRUE(progress->IsFinished());
    EXPECT_EQ(progress->GetLastLine(), CString(W("Importation éffectuée avec success !")));
    EXPECT_TRUE(dialog.IsWindowEnabled());
    // The person closes it, then the dialog.
    DialogDriver(progress->m_hWnd).Press(VK_ESCAPE);
    driver.Focus(IDC_LISTE_GRILLE);
    driver.Press(VK_ESCAPE);
  });
  CImportationListeAuto dialog(nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(user.Shown().size(), 2u);
  EXPECT_EQ(user.Shown()[0].caption, CString("Information"));
  EXPECT_EQ(MessageBoxDefault(user.Shown()[0].type), IDNO);
  // The clubs of the condition went; the list's came in.
  EXPECT_EQ(Column("Select Nom_reduit From Club Order By Matric"), "RESTE|SKI AUTRANS");
  std::filesystem::remove(www + "dialogue-listes.txt");
}

TEST_P(ListDownloadDialog, WithoutTheCatalogueTheDialogOpensEmpty) {
  TestUser user;
  user.Expect(IDOK, W("Récupération des Listes par Internet Impossible !").c_str());
  user.ExpectDialog("Importation des Listes ...", [&](HWND w) {
    auto& dialog = *static_cast<CImportationListeAuto*>(CWnd::FromHandlePermanent(w));
    EXPECT_EQ(dialog.m_tableListes.GetNbRows(), 0);
    EXPECT_FALSE(dialog.m_btnImporter.IsWindowEnabled());
    DialogDriver(w).Press(VK_F2);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CImportationListeAuto dialog(nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(user.Shown()[0].caption, CString("Erreur"));
}

// One engine: the stand-in's files are shared by the test processes.
INSTANTIATE_TEST_SUITE_P(Sqlite, ListDownloadDialog, ::testing::Values(Engine::Sqlite), EngineName);
