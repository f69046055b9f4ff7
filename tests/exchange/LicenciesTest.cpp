// The licensee file and the addresses, against the stand-in of the
// federation's and the maker's hosts.

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/exchange/FisFixture.h"
#include "tests/exchange/Standins.h"

namespace {

std::string Www(const char* name) { return Env("NIVALO_WEB_FOLDER") + "/www/" + name; }
// The first test's files, behind its name on the stand-in.
std::string Own(const char* name) { return Www((std::string("licencies-") + name).c_str()); }

std::string Count(CSqlEngine& engine, const char* sql) {
  std::unique_ptr<CSqlTable> t(engine.SelectTable(sql));
  return t && t->GetNbRows() ? t->GetStringAt(0, 0).str() : "?";
}

using Licencies = FisTest;

TEST_P(Licencies, A404ChangesNothingAndANewerFileIsLoaded) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  SetAppFolder(CString(dir.path()));
  Paths::SetDataFolder(CString(dir.path()));
  // Files of its own on the stand-in: the other tests' are not seen.
  WriteProfileString("WEB", "HOST_FEDERATION", ("http://" + Env("NIVALO_WEB_HOST") + "/licencies").c_str());
  WriteProfileString("WEB", "HOST_EDITEUR", ("http://" + Env("NIVALO_WEB_HOST") + "/licencies").c_str());
  for (const char* f : {"DMAJCOUREUR.txt", "MAJ-COUREUR.zip", "LicenceAdr.txt"}) ::unlink(Own(f).c_str());
  Run({"Insert Into Coureur (Code_coureur, Nom) Values ('VSN1', 'ANCIEN')",
       "Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN1', 'Gap')"});

  // Every file missing: the host answers 404, nothing is deleted or loaded.
  {
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportLicencies());
    EXPECT_EQ(job.GetProgress()->GetLines().front().text, CString("Connexion sur le site Impossible ..."));
    EXPECT_FALSE(job.ImportLicenceAdresses());
  }
  EXPECT_EQ(Count(engine(), "Select Nom From Coureur Where Code_coureur = 'VSN1'"), "ANCIEN");
  EXPECT_EQ(Count(engine(), "Select Ville From Coureur_Adresse"), "Gap");
  EXPECT_EQ(GetProfileString("SYNCHRO", "DMAJLICENCE", ""), CString(""));

  // The date is published, the archive is not: still nothing.
  ASSERT_TRUE(Files::WriteAll(Own("DMAJCOUREUR.txt").c_str(), "2027/01/10\n"));
  {
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportLicencies());
  }
  EXPECT_EQ(Count(engine(), "Select Nom From Coureur Where Code_coureur = 'VSN1'"), "ANCIEN");

  // The archive (its last entry is the file) and the addresses.
  zipFile zip = zipOpen(Own("MAJ-COUREUR.zip").c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  const std::pair<const char*, std::string> entries[] = {
      {"LISEZMOI.TXT", "ancien"},
      {"COUREUR.TXT", "VSN1;NOUVEAU;Jean;M\r\n\r\nVSN2;D'ARC;L\xE9" "a;F\r\n"}};
  for (const auto& [name, bytes] : entries) {
    ASSERT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  ASSERT_TRUE(Files::WriteAll(Own("LicenceAdr.txt").c_str(), "VSN2|1 rue du Lac||||Annecy\n"));
  {
    CImportation job(nullptr, &base());
    EXPECT_TRUE(job.ImportLicencies());
    EXPECT_EQ(job.GetProgress()->GetLines().back().text, CString("Importation éffectuée avec success !"_w));
  }
  EXPECT_EQ(Count(engine(), "Select Nom From Coureur Where Code_coureur = 'VSN1'"), "NOUVEAU");
  EXPECT_EQ(Count(engine(), "Select Prenom From Coureur Where Code_coureur = 'VSN2'"), "L\xE9" "a");
  EXPECT_EQ(Count(engine(), "Select Count(*) From Coureur_Adresse"), "1");
  EXPECT_EQ(Count(engine(), "Select Ville From Coureur_Adresse Where Code_coureur = 'VSN2'"), "Annecy");
  EXPECT_EQ(GetProfileString("SYNCHRO", "DMAJLICENCE", ""), CString("2027/01/10"));

  // Up to date now: nothing is downloaded.
  CImportation job(nullptr, &base());
  EXPECT_TRUE(job.ImportLicencies());
  EXPECT_EQ(job.GetProgress()->GetLines().back().text, CString("Fichier Licence VSN à jour ..."_w));
  for (const char* f : {"DMAJCOUREUR.txt", "MAJ-COUREUR.zip", "LicenceAdr.txt"}) ::unlink(Own(f).c_str());
  SetAppFolder("");
  Paths::SetDataFolder("");
  SetProfileName("");
}

// A maker's host written without a scheme is reached over TLS: the address
// file carries the licensees' addresses. The stand-in over TLS answers it
// (a plain request to it would fail).
TEST_P(Licencies, TheAddressFileOfAHostWithoutSchemeComesOverTls) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  SetAppFolder(CString(dir.path()));
  Paths::SetDataFolder(CString(dir.path()));
  WriteProfileString("WEB", "HOST_EDITEUR", (Env("NIVALO_WEB_TLS_HOST") + "/tlsmaker").c_str());
  WriteProfileString("HTTP", "CA_FILE", Env("NIVALO_WEB_CA_FILE").c_str());
  ASSERT_TRUE(Files::WriteAll(Www("tlsmaker-LicenceAdr.txt").c_str(), "VSN7|2 place du Bourg||||Morzine\n"));
  {
    CImportation job(nullptr, &base());
    EXPECT_TRUE(job.ImportLicenceAdresses());
  }
  EXPECT_EQ(Count(engine(), "Select Ville From Coureur_Adresse Where Code_coureur = 'VSN7'"), "Morzine");
  ::unlink(Www("tlsmaker-LicenceAdr.txt").c_str());
  SetAppFolder("");
  Paths::SetDataFolder("");
  SetProfileName("");
}

// A page answered in the address file's place (a 200 all the same), or a
// file whose lines are not addresses, deletes nothing.
TEST_P(Licencies, AnAnswerThatIsNoAddressFileChangesNothing) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  SetAppFolder(CString(dir.path()));
  Paths::SetDataFolder(CString(dir.path()));
  WriteProfileString("WEB", "HOST_EDITEUR", ("http://" + Env("NIVALO_WEB_HOST") + "/adresses").c_str());
  Run({"Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN1', 'Gap')"});
  const struct {
    const char* text;
    const char* line;  // the error that says where
  } cases[] = {
      {"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>\n<body>Site en maintenance</body></html>\n",
       "Ligne 1 :"},
      {"VSN2|1 rue du Lac||||Annecy\r\n\r\n<p>fin | suite</p>\n", "Ligne 3 :"},
      {"VSN2|1 rue du Lac||||Annecy\n|2 rue||||Gap\n", "Ligne 2 :"},
      {"VSN2|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z\n", "Ligne 1 :"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Files::WriteAll(Www("adresses-LicenceAdr.txt").c_str(), c.text));
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportLicenceAdresses()) << c.text;
    std::vector<std::string> errors;
    for (const JobLine& l : job.GetProgress()->GetLines())
      if (l.IsError()) errors.push_back(l.text.str());
    ASSERT_EQ(errors.size(), 2u) << c.text;
    EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
    EXPECT_EQ(Count(engine(), "Select Count(*) From Coureur_Adresse"), "1") << c.text;
    EXPECT_EQ(Count(engine(), "Select Ville From Coureur_Adresse"), "Gap") << c.text;
  }
  // A line of the code alone, and a full one, are addresses.
  ASSERT_TRUE(Files::WriteAll(Www("adresses-LicenceAdr.txt").c_str(), "VSN3|\nVSN4|a|b|c|74000|Annecy|0450|x@y.fr\n"));
  {
    CImportation job(nullptr, &base());
    EXPECT_TRUE(job.ImportLicenceAdresses());
  }
  EXPECT_EQ(Count(engine(), "Select Count(*) From Coureur_Adresse"), "2");
  ::unlink(Www("adresses-LicenceAdr.txt").c_str());
  SetAppFolder("");
  Paths::SetDataFolder("");
  SetProfileName("");
}

// One engine only: the stand-in serves the same files to both.
INSTANTIATE_TEST_SUITE_P(Sqlite, Licencies, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
