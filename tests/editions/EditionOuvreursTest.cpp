// The forerunner lists as list editions of our KLE.INI: the computation of
// the edition's "Ouvreur_Challenge" runs before the rows, which print as an
// ordinary list.
#include "editions/EditionChrono.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/points/ForerunnerFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Points the application folder at NIVALO_PROGRAM_DIR, where Printed finds Edition\KLE.INI, and
// the data folder at a temporary one. Both settings outlive a test, so TearDown empties them
// again.
class OuvreurEditions : public ForerunnerTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ForerunnerTest::SetUp();
    SetAppFolder(NIVALO_PROGRAM_DIR);
    Paths::SetDataFolder(m_data.path().c_str());
  }
  void TearDown() override {
    ForerunnerTest::TearDown();
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    SetAppFolder("");
    Paths::SetDataFolder("");
  }
  std::string Printed(const char* code, const std::string& file) {
    auto table = Edition(99);
    CEditionChrono list(code, &base(), GetAppFolder() + "Edition\\KLE.INI", 1, table.get());
    const std::string pdf = KeptOutput(file, "editions");
    // Without this, a print that fails could leave the PDF of an earlier run to be read as the new
    // result.
    std::remove(pdf.c_str());
    CLytReportEnv env;
    env.m_pdfFile = pdf.c_str();
    // A failed print is reported with the edition's own error text, but the function goes on and
    // still reads the PDF.
    EXPECT_TRUE(list.Print(env)) << list.GetError().str();
    return PdfText(pdf);
  }
  static size_t At(const std::string& text, const std::string& what) { return text.find(what); }
  TempDir m_data;
};

TEST_P(OuvreurEditions, TheAlpineClassificationAndTheRecapPrintAsListEditions) {
  Event(99, "", 1, "SL", "Edition");
  Event(13, "ALPIN3", 1, "SL", "Course A");
  Instructor(1, "MF", "1", "BLANC");
  Instructor(2, "MF", "1", "[NOIR]");  // a name that looks like a style
  Instructor(3, "MF", "2", "VERT");
  Runner(13, "MON1", 1, {60000}, "FORCE", "0");
  // 3000 more than MON1's 60000 is 3000 / 60000 = 5.00 %, the figure looked for in the printed
  // list.
  Runner(13, "MON2", 2, {63000});
  Runner(13, "MON3", 3, {70000});  // 16.67 %: no group
  // An Update changes existing rows only, so the names are set once the runners are entered.
  Run({"Update Resultat Set Nom = 'BLANC' Where Code_coureur = 'MON1'",
       "Update Resultat Set Nom = '[NOIR]' Where Code_coureur = 'MON2'"});
  {
    TestUser user;
    // Both messages are answered with OK while the first edition prints. The scripted user ends
    // with the block, before the recap is printed.
    user.Expect(IDOK, "Erreur Niveau ALPIN1").Expect(IDOK, "Erreur Niveau ALPIN2");
    const std::string text = Printed("KLE_OUVREUR_ALPIN", "ouvreurs-alpins.pdf");
    EXPECT_NE(At(text, "Classement des Ouvreurs Alpins"), std::string::npos) << text;
    EXPECT_NE(At(text, "Nom Prénom"), std::string::npos);
    // These two stop the test because the order check below needs both positions: npos is the
    // largest size_t, so a missing "[NOIR] P" would pass as coming later.
    ASSERT_NE(At(text, "BLANC P"), std::string::npos) << text;
    ASSERT_NE(At(text, "[NOIR] P"), std::string::npos) << text;
    EXPECT_LT(At(text, "BLANC P"), At(text, "[NOIR] P"));
    EXPECT_NE(At(text, "Course A : Manche 1"), std::string::npos);
    EXPECT_NE(At(text, "5.00%"), std::string::npos);
  }
  const std::string r = Printed("KLE_OUVREUR_RECAPITULATIF", "ouvreurs-recapitulatif.pdf");
  EXPECT_NE(At(r, "Récapitulatif des Ouvreurs"), std::string::npos) << r;
  EXPECT_NE(At(r, "BLANC"), std::string::npos) << r;
  // VERT was entered as the third instructor, but no runner was given that name.
  EXPECT_EQ(At(r, "VERT"), std::string::npos) << "no list entry, not in the recap";
  EXPECT_NE(At(r, "6.00"), std::string::npos);
}

NIVALO_SQLITE_ONLY(OuvreurEditions);

}  // namespace
