// Each document class printed on the sample competition with the
// installation's own layout settings and contexts, left as a PDF and a
// picture of its first page under the build folder, and read back as a
// reader would: its text against an independent query of the sample, its
// columns' alignment, its pages, its fonts.
#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "documents/ReportEtiquette.h"
#include "documents/ReportHomoloAlpin.h"
#include "documents/ReportResultatAlpin.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"
#include "tests/documents/DocumentsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class SampleDocuments : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }

  // The women's race: the rows of the other sex left out.
  std::unique_ptr<CSqlTableChrono> Women() {
    auto t = Results();
    t->m_categ = "*";
    t->m_sexe = "F";
    for (int r = t->GetNbRows() - 1; r >= 0; --r)
      if (t->GetString("Sexe", r) != "F") t->RemoveRows(r, 1);
    return t;
  }

  struct Runner {
    int bib;
    std::string name;
    long run1 = 0, run2 = 0;
  };
  // Straight from the database: the women, their two run times (0 none).
  std::vector<Runner> WomenFromSql() {
    std::unique_ptr<CSqlTable> rows(theSqlDriver.GetCurrentEngine()->SelectTable(
        "Select r.Dossard, r.Nom, r.Prenom, m1.Tps_chrono As T1, m2.Tps_chrono As T2 From Resultat r "
        "Left Join Resultat_Manche m1 On m1.Code_evenement = r.Code_evenement And m1.Code_coureur = r.Code_coureur "
        "And m1.Code_manche = 1 "
        "Left Join Resultat_Manche m2 On m2.Code_evenement = r.Code_evenement And m2.Code_coureur = r.Code_coureur "
        "And m2.Code_manche = 2 Where r.Code_evenement = 1 And r.Sexe = 'F' Order By r.Dossard"));
    std::vector<Runner> out;
    for (int i = 0; i < rows->GetNbRows(); ++i)
      out.push_back({static_cast<int>(rows->GetLongAt(0, i)),
                     cp1252::ToUtf8((rows->GetStringAt(1, i) + " " + rows->GetStringAt(2, i)).str()),
                     rows->IsNullAt(3, i) ? 0 : rows->GetLongAt(3, i), rows->IsNullAt(4, i) ? 0 : rows->GetLongAt(4, i)});
    return out;
  }

  // The PDF, its fonts embedded, and the picture of its first page.
  std::string Kept(CReportPreviewDialog* doc, const std::string& name, int* pages = nullptr) {
    const std::string text = Pdf(doc, name + ".pdf", pages);
    EXPECT_EQ(PdfStructureFaults(KeptOutput(name + ".pdf", "documents")), "") << name;
    const std::string fonts = Capture("pdffonts " + Quoted(KeptOutput(name + ".pdf", "documents")) + " 2>/dev/null");
    std::istringstream lines(fonts);
    std::string line;
    int count = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
      if (n < 2 || line.empty()) continue;
      ++count;
      EXPECT_NE(line.find(" yes "), std::string::npos) << name << ": " << line;
    }
    EXPECT_GT(count, 0) << name;
    EXPECT_TRUE(doc->SavePagePng(1, KeptOutput(name + ".png", "documents").c_str())) << name;
    return text;
  }
};

TEST_F(SampleDocuments, TheOfficialResultsReadAsAFederationDocument) {
  auto t = Women();
  CReportResultatAlpin doc(false, m_base.get(), "ALP_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr,
                           true);
  doc.Run();
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  int pages = 0;
  const std::string text = Kept(d, "alpine-official-results", &pages);
  EXPECT_EQ(pages, d->GetPageCount());

  // Event, discipline and sex, title; the jury and course block.
  const size_t event = text.find("Coupe des Écrins");
  const size_t discipline = text.find("Slalom Dames");
  const size_t title = text.find("Résultats Officiels");
  ASSERT_NE(event, std::string::npos) << text;
  ASSERT_NE(discipline, std::string::npos) << text;
  ASSERT_NE(title, std::string::npos);
  EXPECT_LT(event, discipline);
  EXPECT_LT(discipline, title);
  for (const char* jury : {"JURY DE COMPETITION", "CARACTERISTIQUES DE LA PISTE", "ROCHE Bernard", "FAVRE Michel",
                           "GIRAUD Paul", "MARTIN Jean", "DUC Pierre", "AUBERT Léo", "DELMAS Tom", "05-123-SL",
                           "CHR-2026-14", "180 m", "F = 730", "(Liste Points N°27)", "24.55"})
    EXPECT_NE(text.find(jury), std::string::npos) << jury;

  // Who is ranked, in what order, under which heading: worked out here
  // from the runs' times.
  std::vector<Runner> women = WomenFromSql();
  ASSERT_EQ(women.size(), 20u);
  std::vector<Runner> ranked, abandons, absents, dsq;
  for (const Runner& w : women) {
    const long status = w.run1 <= 0 ? w.run1 : w.run2 <= 0 ? w.run2 : 1;
    if (status == 1) ranked.push_back(w);
    else if (status <= -800) dsq.push_back(w);
    else if (status <= -600) absents.push_back(w);
    else abandons.push_back(w);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Runner& a, const Runner& b) { return a.run1 + a.run2 < b.run1 + b.run2; });
  size_t at = title;
  for (const Runner& r : ranked) {
    const size_t here = text.find(r.name, at);
    ASSERT_NE(here, std::string::npos) << r.name << " after " << at;
    at = here;
  }
  struct Block {
    const char* heading;
    const std::vector<Runner>& runners;
  };
  for (const Block& b : {Block{"ABANDONS", abandons}, Block{"ABSENTS", absents}, Block{"DISQUALIFIES", dsq}}) {
    const size_t heading = text.find(b.heading);
    EXPECT_EQ(heading == std::string::npos, b.runners.empty()) << b.heading;
    if (b.runners.empty()) continue;
    EXPECT_GT(heading, at) << b.heading << " after the ranked";
    for (const Runner& r : b.runners) EXPECT_GT(text.find(r.name), heading) << r.name;
  }
  ASSERT_FALSE(dsq.empty()) << "the sample has its disqualified";
  EXPECT_NE(text.find("Porte(s) : 17"), std::string::npos);

  // The delegate's lines after the last row; a numbered footer on every page.
  EXPECT_GT(text.find("Le Délégué Technique"), text.find(dsq.back().name));
  EXPECT_NE(text.find("ROCHE Bernard (DT0001 - FRA )"), std::string::npos);
  for (int p = 1; p <= pages; ++p) {
    const std::string page = Capture("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                     Quoted(KeptOutput("alpine-official-results.pdf", "documents")) + " -");
    EXPECT_NE(page.find("Page n°" + std::to_string(p)), std::string::npos) << p;
    EXPECT_NE(page.find("VSN-Ski Version 21.1f"), std::string::npos) << p;
  }

  // Column alignment: the right-aligned total times end at one x, the
  // names start at one x.
  const std::string bbox = Capture("pdftotext -bbox " + Quoted(KeptOutput("alpine-official-results.pdf", "documents")) + " -");
  std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
  std::vector<double> totalRight, nameLeft;
  std::string previous;
  double previousLeft = 0;
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string w = (*it)[4];
    const double xMin = std::stod((*it)[1]), xMax = std::stod((*it)[3]);
    for (const Runner& r : ranked) {
      // A name is its two words side by side.
      if (previous + " " + w == r.name) nameLeft.push_back(previousLeft);
      char total[32];
      const long ms = r.run1 + r.run2;
      std::snprintf(total, sizeof total, "%ld:%02ld.%02ld", ms / 60000 % 100, (ms / 1000) % 60, (ms % 1000) / 10);
      if (w == total) totalRight.push_back(xMax);
    }
    previous = w;
    previousLeft = xMin;
  }
  ASSERT_GE(nameLeft.size(), ranked.size());
  ASSERT_GE(totalRight.size(), ranked.size());
  const auto [nmin, nmax] = std::minmax_element(nameLeft.begin(), nameLeft.end());
  EXPECT_LT(*nmax - *nmin, 0.5);
  const auto [tmin, tmax] = std::minmax_element(totalRight.begin(), totalRight.end());
  EXPECT_LT(*tmax - *tmin, 1.0);
}

// The bib column is three row-font letters wide: four figures fit it, and
// a bib of five is printed whole in a column widened to hold it, where it
// was cut to its last four figures and a half. The whole bib starts right
// of the ranks' column and its 2 mm gap (5.7 points); four figures leave
// every column where the sample's own bibs put it.
TEST_F(SampleDocuments, TheOfficialResultsPrintABibOfFiveFiguresWhole) {
  struct Word {
    double xMin = -1, xMax = -1;
  };
  auto page1 = [&](const std::string& name) {
    auto t = Women();
    CReportResultatAlpin doc(false, m_base.get(), "ALP_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(),
                             nullptr, true);
    doc.Run();
    const std::string bbox = Pdf(Keep(doc.GetDocument()), name + ".pdf", nullptr, "-f 1 -l 1 -bbox");
    std::map<std::string, Word> words;
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
      if (!words.count((*it)[3])) words[(*it)[3]] = {std::stod((*it)[1]), std::stod((*it)[2])};
    return words;
  };
  const double nameColumn = page1("bibs-sample")["Nom"].xMin;
  ASSERT_GT(nameColumn, 0);
  const std::string lowest = "(Select Min(Dossard) From Resultat Where Code_evenement = 1 And Sexe = 'F')";
  struct Case {
    const char* bib;
    bool columnsInPlace;
  };
  for (const Case& c : {Case{"9999", true}, Case{"12345", false}}) {
    Run("Update Resultat Set Dossard = " + std::string(c.bib) + " Where Code_evenement = 1 And Sexe = 'F' And Dossard = " +
        lowest);
    std::map<std::string, Word> words = page1(std::string("bibs-") + c.bib);
    const Word bib = words[c.bib], clt = words["Clt"], dos = words["Dos"];
    ASSERT_GT(bib.xMin, 0) << c.bib;
    EXPECT_GE(bib.xMin, clt.xMax + 5.0) << c.bib;
    EXPECT_NEAR(bib.xMax, dos.xMax, 0.5) << c.bib;
    if (c.columnsInPlace) EXPECT_NEAR(words["Nom"].xMin, nameColumn, 0.01) << c.bib;
    else EXPECT_GT(words["Nom"].xMin, nameColumn + 1.0) << c.bib;
  }
}

TEST_F(SampleDocuments, RunResultsIntermediateTimesHomologationAndLabels) {
  // Run 2's results: its finishers in the order of their run time.
  m_base->SetManche(2);
  auto t = Women();
  for (int r = t->GetNbRows() - 1; r >= 0; --r)
    if (t->GetLong("Tps2", r) == 0) t->RemoveRows(r, 1);
  CReportResultatMancheAlpin run(false, m_base.get(), "ALP_RESULTAT_MANCHE", "", t.get(), m_parent.get(), nullptr);
  run.Run();
  const std::string runText = Kept(Keep(run.GetDocument()), "alpine-run-results");
  EXPECT_NE(runText.find("Résultats de la manche N° 2"), std::string::npos) << runText;
  std::vector<Runner> women = WomenFromSql();
  std::vector<Runner> second;
  for (const Runner& w : women)
    if (w.run2 > 0) second.push_back(w);
  std::stable_sort(second.begin(), second.end(), [](const Runner& a, const Runner& b) { return a.run2 < b.run2; });
  size_t at = 0;
  for (const Runner& r : second) {
    const size_t here = runText.find(r.name, at);
    ASSERT_NE(here, std::string::npos) << r.name;
    at = here;
  }

  // The intermediate times of run 2: two points, the first sector 12 s
  // for every finisher.
  auto p = Women();
  CReportPerformance1Alpin perf(false, m_base.get(), "ALP_RESULTAT_PERFORMANCE1", "", p.get(), m_parent.get(), nullptr);
  perf.Run();
  const std::string perfText = Kept(Keep(perf.GetDocument()), "alpine-intermediate-times");
  EXPECT_NE(perfText.find("Int1"), std::string::npos);
  EXPECT_NE(perfText.find("Fin-I2"), std::string::npos);
  EXPECT_NE(perfText.find("12.00"), std::string::npos);
  EXPECT_NE(perfText.find(second.front().name), std::string::npos);

  // The homologation form.
  auto h = Results();
  CReportHomoloAlpin homologation(false, m_base.get(), "ALP_HOMOLOGATION", "", h.get(), m_parent.get(), nullptr);
  homologation.Run();
  const std::string form = Kept(Keep(homologation.GetDocument()), "alpine-homologation");
  for (const char* line : {"HOMOLOGATION ALPINE", "Codex : AAPF0122", "Nom de la piste : Aya", "DELEGUE TECHNIQUE",
                           "JUGE D'ARRIVEE", "Transmission des résultats", "Signature du D.T"})
    EXPECT_NE(form.find(line), std::string::npos) << line;

  // Competitor labels and address labels: every competitor, in bib order.
  for (const char* name : {"ETIQUETTE", "ETIQUETTE_ADR"}) {
    auto l = Results();
    CReportEtiquette labels(false, m_base.get(), 3, name, "", l.get(), m_parent.get(), 8, nullptr);
    labels.Run();
    int pages = 0;
    CReportPreviewDialog* d = Keep(labels.GetDocument());
    const std::string text = Kept(d, std::string("labels-") + name, &pages);
    EXPECT_EQ(pages, 2) << name;
    EXPECT_NE(text.find("MARTIN Léa"), std::string::npos) << name;
    EXPECT_NE(text.find("PERRIN Jérémy"), std::string::npos) << name;
  }
}

}  // namespace
