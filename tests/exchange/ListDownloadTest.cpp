// The federation's list catalogue and a list download, against the
// stand-in of the federation's web host.

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/exchange/FisFixture.h"
#include "tests/exchange/Standins.h"

namespace {

// A ZIP archive of the entries, in order, as the federation's host serves it.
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

TEST(ListKeys, AreMatchedWhole) {
  EXPECT_EQ(ListKey("2021", 5), CString("521"));
  EXPECT_EQ(ListKey("1", 5), CString("501"));
  struct Case { const char* name; const char* key; bool found; } cases[] = {
      {"IMP521.XML", "521", true}, {"IMP1521.XML", "521", false}, {"IMP5210.XML", "521", false},
      {"IMP_521_FAU.TXT", "521", true}, {"521IMP.XML", "521", false},  // never at the first character
      {"IMP521.XML", "", false}};
  for (const Case& c : cases) EXPECT_EQ(ContainsWholeKey(c.name, c.key), c.found) << c.name << " " << c.key;
  for (const char* bad : {"../x.zip", "/etc/passwd", "a\\b.zip", "..", "", "c:x.zip"})
    EXPECT_FALSE(IsBaseFileName(bad)) << bad;
  EXPECT_TRUE(IsBaseFileName("FAU521.zip"));
}

using ListDownload = FisTest;

TEST_P(ListDownload, TheCatalogueAndAListOfIt) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  SetAppFolder(CString(dir.path()));
  Paths::SetDataFolder(CString(dir.path()));
  WriteProfileString("WEB", "HOST_FEDERATION", ("http://" + Env("NIVALO_WEB_HOST")).c_str());
  Race("ALP", "GS", 1);

  CSqlTable catalogue;
  {
    CImportation job(nullptr, &base());
    ASSERT_TRUE(job.LoadListCatalogue(catalogue));
  }
  ASSERT_EQ(catalogue.GetNbRows(), 2);  // the heading and the broken line are passed over
  EXPECT_EQ(catalogue.GetString("Numero_liste", 0), CString("5"));
  EXPECT_EQ(catalogue.GetString("Liste", 0), CString("521"));
  EXPECT_EQ(catalogue.GetString("Fichier", 0), CString("FAU521.zip"));
  EXPECT_EQ(catalogue.GetString("Liste", 1), CString("621"));
  EXPECT_EQ(catalogue.GetRecord().GetField(1)->GetLabel(), CString("Numéro"_w));

  // The archive holds the list, a list of another key whose number contains
  // it, and an entry that would land outside the extraction folder.
  std::string fixture;
  ASSERT_TRUE(Files::ReadAll(FixturePath("fis-alpine.xml").c_str(), fixture));
  WriteZip(Env("NIVALO_WEB_FOLDER") + "/www/FAU521.zip",
           {{"IMP521.XML", fixture}, {"IMP1521.XML", "<?xml version=\"1.0\"?><broken>"}, {"../evil.txt", "x"}});
  CImportation job(nullptr, &base());
  EXPECT_TRUE(job.DownloadListe("FAU521.zip", ListKey("2021", 5)));
  EXPECT_FALSE(Files::Exists((dir.path() + "/evil.txt").c_str()));
  EXPECT_FALSE(Files::Exists((dir.path() + "/TMP/evil.txt").c_str()));
  EXPECT_TRUE(Files::FileExists((dir.path() + "/IMPORT/FAU521.zip").c_str()));
  bool refused = false;
  for (const JobLine& line : job.GetProgress()->GetLines())
    if (line.text.Find("../evil.txt") >= 0 && line.IsError()) refused = true;
  EXPECT_TRUE(refused);
  EXPECT_EQ(job.GetProgress()->GetLines().back().text, CString("Importation éffectuée avec success !"_w));
  EXPECT_EQ(base().GetEvenementText("Station"), CString("Crans-Montana"));

  // A missing archive (a 404) and a name with a path are failures.
  CImportation missing(nullptr, &base());
  EXPECT_FALSE(missing.DownloadListe("ABSENT.zip", "521"));
  EXPECT_FALSE(missing.DownloadListe("../FAU521.zip", "521"));
  SetAppFolder("");
  Paths::SetDataFolder("");
  SetProfileName("");
}

// One engine only: the stand-in's files are shared by the test processes.
INSTANTIATE_TEST_SUITE_P(Sqlite, ListDownload, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
