// The federation's list catalogue and a list download, against the
// stand-in of the federation's web host.

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "tests/exchange/ExchangeFixture.h"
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

// A download that fails, or that brings no archive, leaves the archive of
// the previous download as it was (before, the local file was emptied
// before the transfer, and a login page was said "no list in the
// archive"); an entry past the bound is refused without being read.
TEST_P(ListDownload, AFailedOrWrongDownloadKeepsThePreviousArchive) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  SetAppFolder(CString(dir.path()));
  Paths::SetDataFolder(CString(dir.path()));
  WriteProfileString("WEB", "HOST_FEDERATION", ("http://" + Env("NIVALO_WEB_HOST")).c_str());
  Race("ALP", "GS", 1);
  std::string fixture;
  ASSERT_TRUE(Files::ReadAll(FixturePath("fis-alpine.xml").c_str(), fixture));
  const std::string served = Env("NIVALO_WEB_FOLDER") + "/www/GARDE521.zip";
  const std::string local = dir.path() + "/IMPORT/GARDE521.zip";
  WriteZip(served, {{"IMP521.XML", fixture}});
  {
    CImportation job(nullptr, &base());
    ASSERT_TRUE(job.DownloadListe("GARDE521.zip", "521"));
  }
  std::string kept;
  ASSERT_TRUE(Files::ReadAll(local.c_str(), kept));
  ASSERT_FALSE(kept.empty());

  // Past the bound: a small archive declaring an entry of 257 MiB.
  auto hugeEntry = [&] {
    zipFile zip = zipOpen(served.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zipOpenNewFileInZip(zip, "IMP521.XML", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1), ZIP_OK);
    const std::string chunk(1 << 20, ' ');
    for (int i = 0; i < 257; ++i) zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
  };
  // The list's entry broken (a byte changed: its checksum is wrong) beside
  // another list, which was imported in its place.
  auto brokenEntry = [&] {
    zipFile zip = zipOpen(served.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const std::string broken = "<?xml version=\"1.0\"?><Fisresults>CASSE</Fisresults>";
    ASSERT_EQ(zipOpenNewFileInZip(zip, "IMP521.XML", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
    zipWriteInFileInZip(zip, broken.data(), static_cast<unsigned>(broken.size()));
    zipCloseFileInZip(zip);
    ASSERT_EQ(zipOpenNewFileInZip(zip, "AUTRE.XML", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(zip, fixture.data(), static_cast<unsigned>(fixture.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    std::string bytes;
    ASSERT_TRUE(Files::ReadAll(served.c_str(), bytes));
    const size_t at = bytes.find("CASSE");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'K';
    ASSERT_TRUE(Files::WriteAll(served.c_str(), bytes));
  };
  const struct {
    const char* what;
    std::function<void()> serve;
    const char* said;  // in an error line
    bool keeps;        // the previous archive stays
  } cases[] = {
      {"not found", [&] { ::unlink(served.c_str()); }, "Erreur Transfert Fichier ", true},
      {"a login page", [&] { Files::WriteAll(served.c_str(), "<!DOCTYPE html>\n<html><body>Connexion</body></html>\n"); },
       "est une page web, pas une archive ZIP", true},
      {"no archive", [&] { Files::WriteAll(served.c_str(), "Liste 521 indisponible"); }, "a envoyé pour http://",
       true},
      {"an entry past the bound", hugeEntry, "Entrée d'archive refusée : IMP521.XML dépasse 256 Mo !", false},
      {"a broken entry", brokenEntry, "Entrée d'archive illisible : IMP521.XML !", false},
  };
  const std::string before = DumpBase(base(), engine());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.serve();
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.DownloadListe("GARDE521.zip", "521"));
    bool said = false;
    for (const JobLine& line : job.GetProgress()->GetLines())
      if (line.IsError() && line.text.Find(CString(cp1252::FromUtf8(c.said))) >= 0) said = true;
    EXPECT_TRUE(said);
    const CString last = job.GetProgress()->GetLines().back().text;
    if (c.keeps) {
      EXPECT_GE(last.Find(" est resté comme avant le transfert."_w), 0) << last.GetString();
    } else {
      EXPECT_EQ(last, CString("Importation annulée ..., Erreur !!!"_w));
    }
    std::string now;
    ASSERT_TRUE(Files::ReadAll(local.c_str(), now));
    if (c.keeps) {
      EXPECT_TRUE(now == kept);
    }
    EXPECT_EQ(DumpBase(base(), engine()), before);
    // Nothing extracted stays behind.
    std::error_code error;
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir.path() + "/TMP", error))
      EXPECT_FALSE(file.is_regular_file()) << file.path();
  }
  ::unlink(served.c_str());
  SetAppFolder("");
  Paths::SetDataFolder("");
  SetProfileName("");
}

// One engine only: the stand-in's files are shared by the test processes.
INSTANTIATE_TEST_SUITE_P(Sqlite, ListDownload, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
