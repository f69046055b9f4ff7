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

TEST_P(PenaltySheets, TheAlpineSheetShowsTheSumsThePenaltyAndTheDelegate) {
  Race("ALP", "GS", 1, 730);
  Field({"20", "15", "null", "30", "10.005", "40", "12", "50", "25", "60", "5", "8"});
  Run({"Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Nom_dt, Code_dt, Code_Nation_dt) "
       "Values (1, 1, 'DELEGUE Jean', 'D12', 'FRA')"});
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  AlpinePenaltyParameters p;
  p.facteurF = 730;
  p.adder = 5;
  p.maxFlat = 300;
  p.minimum = 9;
  p.maximum = 255;
  CReportPenaAlpin sheet(DocOpenWindowless("alpine"), t.get(), &base(), p);
  const std::string text = Printed(sheet, "penalty-alpine.pdf");
  const AlpinePenalty& pen = sheet.GetPenalty();
  ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
  EXPECT_EQ(sheet.GetWriteError(), "");
  for (const char* part : {"10 MEILLEURS A L'ARRIVEE", "5 MEILLEURS POINTS LISTE AU DEPART", "TOTAL:",
                           "(B) POINTS LISTE DES 5 MEILLEURS AU DEPART", "ADDITIF DE CIRCUIT", "VALEUR DE CORRECTION",
                           "PENALITE DE L'EPREUVE", "Le délégué technique", "DELEGUE Jean (D12 - FRA )"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  // By hand: times 60.25 s + 0.25 s a place, race points 0.25 x i x 730 / 60.25
  // for place i + 1. A: the list points 10.01, 12, 15, 20 and 25 of places 5, 7,
  // 2, 1 and 9 are 82.01; C: their race points 12.12 + 18.17 + 3.03 + 0 + 24.23
  // = 57.55; B: 5 + 8 + 10.01 + 12 + 15 = 50.01. (82.01 + 50.01 - 57.55) / 10 =
  // 7.447: 7.45; plus the adder 5: 12.45.
  EXPECT_NEAR(pen.a, 82.01, 1e-9);
  EXPECT_NEAR(pen.b, 50.01, 1e-9);
  EXPECT_NEAR(pen.c, 57.55, 1e-9);
  EXPECT_DOUBLE_EQ(pen.calculated, 7.45);
  EXPECT_DOUBLE_EQ(pen.applied, 12.45);
  EXPECT_TRUE(Has(text, "12.45")) << text;
  EXPECT_TRUE(Has(text, "10.01")) << "list points rounded to two decimals";
  // The ten finishers in order, the eleventh only among the starters.
  size_t at = 0;
  for (int i = 1; i <= 10; ++i) {
    const size_t next = text.find("NOM" + std::to_string(i) + " ", at);
    ASSERT_NE(next, std::string::npos) << i;
    at = next;
  }
}

TEST_P(PenaltySheets, AnAlpineSheetWithTooFewFinishersSaysSoAndClearsTheRace) {
  Race("ALP", "GS", 1, 730);
  Field({"20", "15", "30", "10"});
  Run({"Update Epreuve Set Penalite_appliquee = 12"});
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  CReportPenaAlpin sheet(DocOpenWindowless("alpine"), t.get(), &base(), AlpinePenaltyParameters());
  const std::string text = Printed(sheet, "penalty-alpine-refused.pdf");
  EXPECT_TRUE(Has(text, "Calcul de la pénalité impossible : Il n'y a pas 5 coureurs à l'arrivée !")) << text;
  EXPECT_FALSE(Has(text, "PENALITE DE L'EPREUVE"));
  std::unique_ptr<CSqlTable> stored(engine().SelectTable("Select Penalite_appliquee From Epreuve"));
  EXPECT_TRUE(stored->IsNullAt(0, 0));
}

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
