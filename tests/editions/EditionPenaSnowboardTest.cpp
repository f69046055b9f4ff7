// The snowboard penalty edition: the counted riders as a list of our
// SNOWBOARD.INI, then the scale or the reasons there is none, read back from
// the PDF.
#include "editions/EditionPenaSnowboard.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Enters a field of riders, prints the penalty edition to a PDF and hands back its text. The
// application and data folders are set for each test and emptied afterwards, because they are
// settings shared by the whole process.
class PenaSnowboard : public ResultsTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ResultsTest::SetUp();
    SetAppFolder(NIVALO_PROGRAM_DIR);
    Paths::SetDataFolder(m_data.path().c_str());
  }
  void TearDown() override {
    ResultsTest::TearDown();
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    SetAppFolder("");
    Paths::SetDataFolder("");
  }
  // Riders C1.. in finishing order with their list points.
  void Field(const std::vector<const char*>& points) {
    // The bib numbers the code, the name and the time alike: the third point "90" belongs to
    // VSNC3, named NOM3, with a time of 60000 + 250 * 3 = 60750. Times grow with the bib, so the
    // order of the list is the finishing order.
    int bib = 1;
    for (const char* point : points) {
      const std::string code = "VSNC" + std::to_string(bib);
      Entry(code, bib, "M", 2000, "U16", "NOM" + std::to_string(bib));
      // The point goes into the statement unquoted, so the strings given to Field must be SQL
      // numbers; the row must exist first, hence Entry before it.
      Run({std::string("Update Resultat Set Point = ") + point + " Where Code_coureur = '" + code + "'"});
      RunTime(code, 1, 60000 + 250 * bib);
      ++bib;
    }
  }
  std::string Printed(const std::string& name) {
    // The table is loaded anew on each call, so a second print sees what the test changed in the
    // database in between.
    auto table = Load();
    CEditionPenaSnowboard edition(&base(), GetAppFolder() + "Edition\\SNOWBOARD.INI", "SB_RESULTAT_PENA",
                                  table.get());
    const std::string pdf = KeptOutput(name, "editions");
    CLytReportEnv env;
    env.m_pdfFile = pdf.c_str();
    EXPECT_TRUE(edition.Print(env)) << edition.GetError().str();
    return PdfText(pdf);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  TempDir m_data;
};

TEST_P(PenaSnowboard, TheScaleAfterTheCountedRidersOrTheReasons) {
  Race("SB", "GS", 1);
  // The first five finishers count: 120.4 + 100.5 + 90 + 80 + 70 = 460.9, and 460.9 / 5 = 92.18,
  // printed as 92. The sixth rider has the lowest points, so counting him by mistake would change
  // the mean.
  Field({"120.4", "100.5", "90", "80", "70", "60"});
  Run({"Update Evenement Set Code_liste = 3"});
  const std::string text = Printed("penalite-snowboard.pdf");
  for (const char* part : {"Calcul de la Pénalité", "Moyenne des 5 Meilleurs Classés ayant pris le départ : 92",
                           "Echelle de Point calculée : 95", "Echelle de Point appliquée : 95", "NOM5"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  EXPECT_FALSE(Has(text, "NOM6")) << "the sixth is not counted";
  EXPECT_LT(text.find("NOM5"), text.find("Moyenne")) << "the block after the rows";
  // Printing also stores the penalty in the race's row. GetDoubleAt takes the column first, then
  // the row.
  std::unique_ptr<CSqlTable> race(engine().SelectTable("Select Penalite_calculee, Penalite_appliquee From Epreuve"));
  ASSERT_TRUE(race && race->GetNbRows() == 1);
  EXPECT_DOUBLE_EQ(race->GetDoubleAt(0, 0), 95);
  EXPECT_DOUBLE_EQ(race->GetDoubleAt(1, 0), 95);

  // Takes away both conditions at once: without the times of riders 5 and 6 only four are left,
  // and the event no longer names a list. The page must give both reasons.
  Run({"Update Evenement Set Code_liste = null",
       "Update Resultat_Manche Set Tps_chrono = null Where Code_coureur In ('VSNC5', 'VSNC6')"});
  const std::string reasons = Printed("penalite-snowboard-impossible.pdf");
  for (const char* part : {"Calcul de la Pénalité Impossible !", "Il n'y que 4 Partants",
                           "Aucune Liste Support n'a été choisie !"})
    EXPECT_TRUE(Has(reasons, part)) << part << "\n" << reasons;
  EXPECT_FALSE(Has(reasons, "coureurs ayant fini"));
  // The first print left 95 in this row, so a null here shows that the impossible calculation
  // cleared the old value.
  std::unique_ptr<CSqlTable> cleared(engine().SelectTable("Select Count(*) From Epreuve Where Penalite_calculee Is Null"));
  EXPECT_EQ(cleared->GetStringAt(0, 0), "1");
}

NIVALO_SQLITE_ONLY(PenaSnowboard);

}  // namespace
