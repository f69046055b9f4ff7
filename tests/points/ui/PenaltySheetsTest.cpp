// The penalty sheets drawn into a windowless print document, saved as PDF
// and read back as text, as a reader would.
#include <string>

#include "points/ui/PenaltySheets.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

class PenaltySheets : public ResultsTest {
 protected:
  // Competitors C1.. in finishing order, with their list points ("null"
  // for none), each with a first run and a total.
  void Field(const std::vector<const char*>& points, const char* sexe = "M") {
    int bib = 1;
    for (const char* point : points) {
      const std::string code = "VSNC" + std::to_string(bib);
      Entry(code, bib, sexe, 2000, "U16", "NOM" + std::to_string(bib));
      Run({std::string("Update Resultat Set Point = ") + point + " Where Code_coureur = '" + code + "'"});
      RunTime(code, 1, 60000 + 250 * bib);
      ++bib;
    }
  }
  // Runs the sheet into a new document and answers the text of its PDF.
  template <class Sheet>
  std::string Printed(Sheet& sheet, const std::string& name) {
    sheet.Run();
    const std::string pdf = KeptOutput(name, "points");
    CString error;
    EXPECT_EQ(DocWritePdfAndClose(sheet.GetDocument(), pdf.c_str(), &error), 1) << error.str();
    return PdfText(pdf);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_P(PenaltySheets, TheNordicSheetPrintsTheTypedPenalty) {
  Race("FOND", "10K", 1, 800);
  Field({"30", "null", "10", "20", "40", "5"});
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  CReportPenaFond sheet(DocOpenWindowless("nordic"), t.get(), &base(), 800, "35");
  const std::string text = Printed(sheet, "penalty-nordic.pdf");
  for (const char* part : {"5 MEILLEURS A L'ARRIVEE", "TOTAL", "60.00", "3.75", "PENALITE CALCULEE", "16.00",
                           "PENALITE APPLIQUEE", "35.00", "300.00"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  EXPECT_DOUBLE_EQ(sheet.GetPenalty().applied, 35.0);

  // A race the database refuses to write: the sheet says so.
  Run({"Create Trigger Refus Before Update On Epreuve Begin Select Raise(Abort, 'refus'); End"});
  auto again = Load();
  again->m_categ = "*";
  again->m_sexe = "T";
  CReportPenaFond refused(DocOpenWindowless("nordic"), again.get(), &base(), 800, "");
  const std::string said = Printed(refused, "penalty-nordic-refused.pdf");
  EXPECT_TRUE(Has(said, "Enregistrement de la pénalité de l'épreuve impossible")) << said;
  EXPECT_FALSE(refused.GetWriteError().IsEmpty());
}

NIVALO_SQLITE_ONLY(PenaltySheets);

}  // namespace
