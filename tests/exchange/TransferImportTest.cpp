// The job's entry for exchange files: the format recognised by content,
// the sectioned reader's messages with their position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exchange/ExchangeFixture.h"
#include "transfer/TransferFile.h"

namespace {

class TransferImport : public ExchangeDbTest {
 protected:
  // Imports the file; the job's lines as texts, "!" before an error line.
  bool Import(const std::string& path, std::vector<std::string>& lines, int* errors = nullptr) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportFile(path.c_str());
    lines = JobLines(job);
    if (errors) *errors = job.GetErrorCount();
    return ok;
  }
};

}  // namespace

TEST_P(TransferImport, AFileWithoutSectionsImportsNothingAndSucceeds) {
  std::vector<std::string> lines;
  for (const char* text : {"", "# commentaire\n\n   \n"}) {
    int errors = -1;
    EXPECT_TRUE(Import(File(text), lines, &errors)) << text;
    EXPECT_EQ(errors, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), W("Traitement Importation Achevée ..."));
  }
}

TEST_P(TransferImport, BrokenSectionsAreReportedWithSectionAndLine) {
  std::vector<std::string> lines;
  const std::string path = File("# x\n[2]\n12;F;SL;N\n\n[6]\n");
  int errors = 0;
  EXPECT_FALSE(Import(path, lines, &errors));
  EXPECT_EQ(errors, 1);
  const std::string expected = W("!Section [2] non Fermée dans Fichier ") + path +
                               " !  : Erreur Section [2]  Ligne 5 Fichier " + path;
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
  // The heading of the section shows the line being read.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Import Section [2]  Ligne = 5"), lines.end());

  const std::string stray = File("[1]\n3;ALPIN\n[1]\n1;x\n");
  EXPECT_FALSE(Import(stray, lines));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      W("!Erreur Début Section : Erreur Section [1]  Ligne 4 Fichier ") + stray),
            lines.end());
}

TEST_P(TransferImport, TheFormatIsTakenFromTheContent) {
  std::vector<std::string> lines;
  {
    // An unreadable file opens no window of its own; a job that has one shows why.
    CImportation job(nullptr, &base());
    EXPECT_FALSE(job.ImportFile(m_dir.file("absent.txt").c_str()));
    EXPECT_EQ(job.GetProgress(), nullptr);
    job.OpenProgress("Importation");
    EXPECT_FALSE(job.ImportFile(m_dir.file("absent.txt").c_str()));
    ASSERT_EQ(job.GetProgress()->GetLines().size(), 1u);
    EXPECT_EQ(job.GetProgress()->GetLines()[0].text.str(),
              W("Le fichier d'Importation ") + m_dir.file("absent.txt") + W(" ne peut pas être ouvert !"));
  }
  // A save file is never read as sections.
  EXPECT_FALSE(Import(File(std::string("[1]\n") + kSavMarker + "\n[1]\n"), lines));
  // An XML declaration goes to the XML reader, which knows no such root.
  EXPECT_FALSE(Import(File("<?xml version=\"1.0\"?>\n<Inconnu/>\n"), lines));
}

NIVALO_BOTH_ENGINES(TransferImport);
