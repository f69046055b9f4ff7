// The alpine penalty sheet on the alpine document frame: its calculation
// printed in the columns of its edition's layout, read back from its PDF.
#include "documents/ReportPenaAlpin.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/DataFormat.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/documents/DocumentsFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

class AlpinePenaltySheet : public ResultsTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    parent = std::make_unique<DocumentParent>();
    ResultsTest::SetUp();
  }
  void TearDown() override {
    ResultsTest::TearDown();
    OpenPreviews().RemoveAll();
    parent.reset();
    ResetWindowLayer();
  }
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
  // Runs the sheet and answers the text of its PDF.
  std::string Printed(CReportPenaAlpin& sheet, const std::string& name) {
    sheet.Run();
    const std::string pdf = KeptOutput(name, "documents");
    EXPECT_NE(sheet.GetDocument(), nullptr);
    if (!sheet.GetDocument()) return std::string();
    EXPECT_TRUE(sheet.GetDocument()->ExportPdf(pdf.c_str()));
    return PdfText(pdf);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The line that holds a label, its runs of spaces made one.
  static std::string LineOf(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::string();
    const size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string line = text.substr(begin, text.find('\n', at) - begin);
    std::string squeezed;
    for (char c : line)
      if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    return squeezed;
  }
  std::unique_ptr<DocumentParent> parent;
};

TEST_P(AlpinePenaltySheet, TheAlpineSheetShowsTheSumsThePenaltyAndTheDelegate) {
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
  CReportPenaAlpin sheet(parent.get(), t.get(), CReportPenaAlpin::kEditionCode, "", &base(), nullptr, p);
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
  // Each sum printed on its own label's line.
  for (const auto& [label, sum] : std::vector<std::pair<std::string, std::string>>{
           {"(B) POINTS LISTE DES 5 MEILLEURS AU DEPART", "50.01"},
           {"(A) POINTS LISTE DES 5 MEILLEURS DANS LES 10 PREMIERS", "82.01"},
           {"(C) POINTS COMPETITION DE CES CONCURRENTS", "57.55"},
           {"TOTAL (A+B-C) = 74.47 : 10", "7.45"},
           {"PENALITE DE L'EPREUVE", "12.45"}})
    EXPECT_EQ(LineOf(text, label), label + " " + sum) << text;
  // The ten finishers in order, the eleventh only among the starters.
  size_t at = 0;
  for (int i = 1; i <= 10; ++i) {
    const size_t next = text.find("NOM" + std::to_string(i) + " ", at);
    ASSERT_NE(next, std::string::npos) << i;
    at = next;
  }
}

TEST_P(AlpinePenaltySheet, AnAlpineSheetWithTooFewFinishersSaysSoAndClearsTheRace) {
  Race("ALP", "GS", 1, 730);
  Field({"20", "15", "30", "10"});
  Run({"Update Epreuve Set Penalite_appliquee = 12"});
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  CReportPenaAlpin sheet(parent.get(), t.get(), CReportPenaAlpin::kEditionCode, "", &base(), nullptr,
                         AlpinePenaltyParameters());
  const std::string text = Printed(sheet, "penalty-alpine-refused.pdf");
  EXPECT_TRUE(Has(text, "Calcul de la pénalité impossible : Il n'y a pas 5 coureurs à l'arrivée !")) << text;
  EXPECT_FALSE(Has(text, "PENALITE DE L'EPREUVE"));
  std::unique_ptr<CSqlTable> stored(engine().SelectTable("Select Penalite_appliquee From Epreuve"));
  EXPECT_TRUE(stored->IsNullAt(0, 0));
}


NIVALO_SQLITE_ONLY(AlpinePenaltySheet);

}  // namespace
