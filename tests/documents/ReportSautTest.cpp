// The jumping documents on the sample's national, international and
// Nordic combined jumps: the jumping jury block and its figures, both jumps
// under the same columns, the combined's time gap, the signature lines,
// the start cards on the installation's form and the lane lists.
#include "documents/ReportDepartFiche.h"
#include "documents/ReportResultatSaut.h"
#include "documents/ReportSaut.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "sql/SqlChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Null and 0 both count as absent, -500 as retired, -800 as disqualified and a positive time as
// ranked. The four groups add up to the five registered: 2 + 1 + 1 + 1.
TEST(JumpingRules, TheBlocksFiguresCountTheOthersAsAbsent) {
  CSqlTable t;
  t.AddColumn(new CSqlField(new CSqlChrono, "Tps"));
  for (const char* v : {"125000", "-500", "-800", "null", "0"}) {
    // The current record is filled first and AddRow then appends it. Since the same record serves
    // every pass, each one has to set the field, to null or to a value.
    if (CString(v) == "null")
      t.GetRecord().SetNullAt(0);
    else
      t.GetRecord().SetLong("Tps", std::atoi(v));
    t.AddRow();
  }
  const JumpingFigures f = JumpingFigures::Of(t);
  EXPECT_EQ(f.registered, 5);
  EXPECT_EQ(f.absent, 2);
  EXPECT_EQ(f.retired, 1);
  EXPECT_EQ(f.disqualified, 1);
  EXPECT_EQ(f.ranked, 1);
}

// The gap is the points behind divided by the points per minute, in milliseconds. 250.0 - 238.0 is
// 12 points, at 15 a minute 0.8 minute or 48000. With 237.96 it is 12.04 points or 48160 ms, cut
// to 48100.
TEST(JumpingRules, TheCombinedGapIsCutToTheTenthOfASecond) {
  const struct {
    double leader, note, perMinute;
    int32_t gap;
  } cases[] = {{250.0, 238.0, 15, 48000}, {250.0, 237.96, 15, 48100}, {250.0, 250.0, 15, 0}, {120.0, 60.0, 60, 60000}};
  for (const auto& c : cases) EXPECT_EQ(CReportResultatSaut::CombinedGap(c.leader, c.note, c.perMinute), c.gap);
}

// Lanes are dealt from the first bib of the list, whatever its number. With 7 first and three
// lanes, lane 1 keeps 7, 10 and 13 and lane 3 keeps 9 and 12. A lane number above the lane count
// keeps nobody.
TEST(LaneRules, TheFirstRowsBibFallsInLaneOne) {
  const struct {
    std::vector<long> bibs;
    int lanes, lane;
    std::vector<long> kept;
  } cases[] = {{{1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, {1, 3, 5, 7}}, {{1, 2, 3, 4, 5, 6, 7, 8}, 2, 2, {2, 4, 6, 8}},
               {{5, 6, 7, 8, 9, 10, 11, 12}, 2, 1, {5, 7, 9, 11}}, {{7, 8, 9, 10, 11, 12, 13}, 3, 1, {7, 10, 13}},
               {{7, 8, 9, 10, 11, 12, 13}, 3, 3, {9, 12}},          {{1, 2, 3}, 2, 3, {}}};
  for (const auto& c : cases) {
    // The offset is computed once from the first bib and then serves the whole list. front() needs
    // a list with at least one bib.
    const int offset = CReportDepartCouloir::LaneOffset(c.bibs.front(), c.lanes);
    std::vector<long> kept;
    for (long b : c.bibs)
      if (CReportDepartCouloir::InLane(b, offset, c.lanes, c.lane)) kept.push_back(b);
    EXPECT_EQ(kept, c.kept) << c.lanes << " lanes, lane " << c.lane;
  }
}

class JumpingDocuments : public DocumentsTest {
 protected:
  // The program folder is set before the sample is opened. The wrapper passes on a failed ASSERT
  // inside OpenSample, which by itself would not stop this method.
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // Opening the event comes first, because the distance is read from the Epreuve record that is
  // then current. Each call returns a separate table, so a test may sort or trim its own.
  std::unique_ptr<CSqlTableChrono> Race(int event) {
    OpenEvent(event);
    auto t = Results();
    t->m_categ = "*";
    t->m_sexe = "T";
    t->m_distance = m_base->GetTable("Epreuve")->GetRecord().GetString("Distance");
    return t;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The search moves on past each match. This gives a meaning to short items such as "A:" or "1",
  // which could match almost anywhere if they were looked up alone.
  static ::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& items,
                                            size_t from = 0) {
    size_t at = from;
    for (const std::string& item : items) {
      const size_t here = text.find(item, at);
      if (here == std::string::npos) return ::testing::AssertionFailure() << item << " not after " << at;
      at = here + item.size();
    }
    return ::testing::AssertionSuccess();
  }
  // -999 stands for no table, no row or a null, a value that no count can take.
  long Number(const std::string& sql) {
    auto t = Query(sql);
    return t && t->GetNbRows() && !t->IsNullAt(0, 0) ? t->GetLongAt(0, 0) : -999;
  }
};

TEST_F(JumpingDocuments, TheNationalResultsShowTheJuryAndBothJumpsUnderTheSameColumns) {
  // The SQL below names this event by its code, 13, so the sample constant and the literal have to
  // change together.
  auto t = Race(sample::kNordicEvents[5]);
  CReportResultatSaut doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_SAUT", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  int pages = 0;
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  const std::string text = KeptDocument(d, "jumping-results", &pages);
  EXPECT_EQ(pages, 1);
  // The expected order alternates between the officials and the judges A to E, as the two columns
  // of the jury block are read line by line. C and D are checked by their letters alone.
  EXPECT_TRUE(InOrder(text, {"Saut des Saisies", "Saut HS 90", "JURY DE COMPETITION", "JUGES DE SAUT",
                             "Coordinateur:", "MOLLIER Denis", "A:", "JUGE Albert", "Délégué technique:",
                             "PERRET Claire", "B:", "JUGE Bernard", "(SUI)", "Assistant D.T:", "VIBERT Alain", "C:",
                             "Directeur d'épreuve:", "ROSSAT Henri", "D:", "E:", "JUGE Émile", "(GER)",
                             "Chef mesureur:", "MESURE Paul", "Tremplin:Les Bouquetins", "P = 80 m", "K = 90 m",
                             "H S = 97", "P/M = 2", "Temperature de l'air: -4", "Météo: Ensoleillé",
                             "Temperature de la neige: -7", "Inscrits: 5"}))
      << text;
  // The officials' labels of the international layout must not slip into the national one.
  for (const char* absent : {"Coordinateur FIS:", "DT FIS:", "RENSEIGNEMENTS"}) EXPECT_FALSE(Has(text, absent));
  // The figures against the database: jumpers with two, one and no jump.
  const long jumped = Number("Select Count(Distinct Code_coureur) From Resultat_Saut Where Code_evenement = 13");
  // The number of jumpers counts each one once, however many jumps he has. The absent are the five
  // registered less that number, and those with a single jump still count as ranked.
  EXPECT_TRUE(InOrder(text, {"Absents: " + std::to_string(5 - jumped), "Abandons: 0", "Disqualifiés: 0",
                             "Classés: " + std::to_string(jumped), "Pénalité: "}))
      << text;
  // The best total first, each jump on its own line under the same titles.
  auto best = Query("Select r.Nom, r.Prenom, Sum(s.Note) From Resultat r Join Resultat_Saut s On s.Code_evenement = "
                    "r.Code_evenement And s.Code_coureur = r.Code_coureur Where r.Code_evenement = 13 Group By "
                    "r.Nom, r.Prenom Order By Sum(s.Note) Desc, r.Nom");
  // The join drops competitors without a jump, so three rows are the least expected here. The
  // ASSERT protects the reading of row 0 that follows.
  ASSERT_GE(best->GetNbRows(), 3);
  const std::string leader = cp1252::ToUtf8((best->GetStringAt(0, 0) + " " + best->GetStringAt(1, 0)).str());
  EXPECT_TRUE(InOrder(text, {"Pf", "Vit.", "Long.", "A", "B", "C", "D", "E", "Style", "Saut", "Total", leader}))
      << text;
  // The two jumps and their sum: 118.0 + 120.0 = 238.0.
  EXPECT_TRUE(InOrder(text, {"BERTHET Samuel", "118.0", "120.0", "238.0"})) << text;
  EXPECT_TRUE(Has(text, "Le Délégué Technique"));
  // The time gap line belongs to the combined; a plain jumping race must not print it.
  EXPECT_FALSE(Has(text, "ECART DE TEMPS"));
}

TEST_F(JumpingDocuments, AnInternationalRaceNamesItsOfficialsAndSignsThreeTimes) {
  auto t = Race(sample::kNordicEvents[6]);
  CReportResultatSautFis doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_SAUT_FIS", "", t.get(), m_parent.get(),
                             nullptr);
  doc.Run();
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "jumping-results-fis");
  // The officials carry their FIS labels, the column titles are in English, and the three
  // signatures have to come after the table headings.
  EXPECT_TRUE(InOrder(text, {"Coordinateur FIS:", "DT FIS:", "Assistant D.T. FIS:", "Rank", "Bib", "Speed",
                             "Délégué Technique", "Directeur d'Epreuve", "Secrétaire d'Epreuve"}))
      << text;
  // The club under the name on the second line.
  EXPECT_TRUE(InOrder(text, {"CUENOT Maxime", "SC Courchevel"})) << text;
}

// Every word of both layouts' results ends inside the right margin, the
// last headings among them.
TEST_F(JumpingDocuments, BothResultsLayoutsPrintInsideTheMargins) {
  // The headings of each layout include its last column, "Points" or "Diff.", the one that a width
  // error would push over the margin first.
  const struct {
    int event;
    bool fis;
    const char* name;
    std::vector<std::string> headings;
  } cases[] = {{sample::kNordicEvents[5], false, "NOR_RESULTAT_COURSE_OFFICIEL_SAUT", {"Saut", "Total", "Points"}},
               {sample::kNordicEvents[6], true, "NOR_RESULTAT_COURSE_OFFICIEL_SAUT_FIS", {"Jump", "Total", "Diff."}}};
  // Matches the word lines that pdftotext writes with -bbox, keeping the right edge and the text.
  // The pattern depends on the order of the attributes.
  const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
  for (const auto& c : cases) {
    auto t = Race(c.event);
    // The table is declared before the document that points to it and so outlives it. One base
    // pointer lets the same loop print either layout.
    std::unique_ptr<CReportResultatSaut> doc =
        c.fis ? std::make_unique<CReportResultatSautFis>(m_base.get(), c.name, "", t.get(), m_parent.get(), nullptr)
              : std::make_unique<CReportResultatSaut>(m_base.get(), c.name, "", t.get(), m_parent.get(), nullptr);
    doc->Run();
    CReportPreviewDialog* d = Keep(doc->GetDocument());
    // The margin in points: tenths of a millimetre at 72 to the inch.
    const double margin = d->ResolvePosition(RIGHTMARGIN) * 72.0 / 254.0;
    const std::string bbox = Pdf(d, std::string(c.name) + "-margins.pdf", nullptr, "-f 1 -l 1 -bbox");
    std::vector<std::string> found;
    int words = 0;
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it) {
      const std::string w = (*it)[2];
      // Half a point, about 0.18 mm, is allowed for rounding between the two units.
      EXPECT_LE(std::stod((*it)[1]), margin + 0.5) << c.name << ": " << w;
      found.push_back(w);
      ++words;
    }
    // Were the pattern to match nothing, the margin loop would check nothing and pass; the word
    // count rules that out.
    EXPECT_GT(words, 50) << c.name;
    // The comparison is on the whole word, so a heading that is cut or split does not count as
    // found.
    for (const std::string& h : c.headings)
      EXPECT_NE(std::find(found.begin(), found.end(), h), found.end()) << c.name << ": " << h;
  }
}

TEST_F(JumpingDocuments, TheCombinedJumpGivesEachJumperHisGapToTheLeader) {
  auto t = Race(sample::kNordicEvents[7]);
  {
    CReportResultatSaut doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_SAUT", "", t.get(), m_parent.get(), nullptr);
    // The rate is known from construction, before Run. The sort below may therefore follow the
    // constructor, as long as it comes before the printing.
    EXPECT_DOUBLE_EQ(doc.GetPointsPerMinute(), 15.0);
    // The combined's jump gives no race time: the best points first.
    t->Sort("Note");
    doc.Run();
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "jumping-combined");
    // Leader 250.0, BERTHET 238.0: 12 points at 15 a minute.
    EXPECT_TRUE(InOrder(text, {"BERTHET Samuel", "ECART DE TEMPS : 00'48.0"})) << text;
  }
  // A null, zero or negative rate is replaced by 999.99, which also keeps the gap from being
  // divided by zero. Twelve points would then be worth 0.7 s instead of 48 s.
  for (const char* value : {"null", "0", "-3"}) {
    Run(std::string("Update Epreuve_Nordique Set Point_suppl = ") + value + " Where Code_evenement = 15");
    // The race is opened again after the update, so that the new document does not work on the
    // rate loaded earlier.
    auto again = Race(sample::kNordicEvents[7]);
    CReportResultatSaut doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_SAUT", "", again.get(), m_parent.get(),
                            nullptr);
    EXPECT_DOUBLE_EQ(doc.GetPointsPerMinute(), 999.99) << value;
    Keep(doc.GetDocument());
  }
}

TEST_F(JumpingDocuments, TheStartListCountsTheRegisteredAndAForcedBreakComesOnce) {
  {
    auto t = Race(sample::kNordicEvents[5]);
    CReportSaut doc(m_base.get(), "NOR_DEPART_OFFICIEL_SAUT", "", t.get(), m_parent.get(), nullptr);
    doc.Run();
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "jumping-start-list");
    EXPECT_TRUE(InOrder(text, {"Liste de Départ", "JUGES DE SAUT", "Inscrits: 5", "Dos", "AUBERT Kévin"})) << text;
    // A start list shows the registered and none of the figures that need results.
    for (const char* absent : {"Absents:", "Classés:", "Pénalité:"}) EXPECT_FALSE(Has(text, absent)) << absent;
  }
  // The race has five rows. A break repeated after every second one would give three pages, so two
  // pages show that it comes once. A break at 5 falls after the last row and adds no page, and -1
  // asks for none.
  const struct {
    int sautLigne, pages;
  } cases[] = {{2, 2}, {5, 1}, {-1, 1}};
  for (const auto& c : cases) {
    auto t = Race(sample::kNordicEvents[5]);
    CReportResultatSaut doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_SAUT", "", t.get(), m_parent.get(), nullptr);
    // Set between construction and Run, which does the page breaking.
    doc.m_sautLigne = c.sautLigne;
    doc.Run();
    EXPECT_EQ(Keep(doc.GetDocument())->GetPageCount(), c.pages) << c.sautLigne;
  }
}

TEST_F(JumpingDocuments, StartCardsGoTwoAPageOnTheForm) {
  // Three and four cards both need two pages: the third starts the second page and the fourth
  // fills it.
  for (int rows : {3, 4}) {
    auto t = Race(sample::kNordicEvents[5]);
    // Sorting comes before the trimming, which takes rows off the end, so the lowest bibs remain.
    t->Sort("Dossard");
    while (t->GetNbRows() > rows) t->RemoveRows(t->GetNbRows() - 1);
    CReportDepartFiche doc(m_base.get(), "NOR_DEPART_FICHE", "", t.get(), m_parent.get(), "FICHEMANU.TIF");
    doc.Run();
    int pages = 0;
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    const std::string text = KeptDocument(d, "jumping-cards-" + std::to_string(rows), &pages);
    EXPECT_EQ(pages, 2) << rows;
    // The form feed is the page break in the extracted text: bibs 1 and 2 stand before it and bib
    // 3 after it.
    EXPECT_TRUE(InOrder(text, {"AUBERT Kévin", "1", "BERTHET Samuel", "2", "\f", "CUENOT Maxime", "3"})) << text;
  }
  // The judges' form, blank.
  auto t = Race(sample::kNordicEvents[5]);
  // All rows are removed, and the document must still print one page of the form.
  t->RemoveRows(0, t->GetNbRows());
  CReportDepartFiche judges(m_base.get(), "NOR_DEPART_FICHE_JUGE", "", t.get(), m_parent.get(), "FICHEJUGE.TIF");
  judges.Run();
  int pages = 0;
  CReportPreviewDialog* blank = Keep(judges.GetDocument());
  Pdf(blank, "jumping-cards-judges.pdf", &pages);
  EXPECT_EQ(pages, 1);
  // Without competitors there are no names to look for, so the page is also kept as an image.
  EXPECT_TRUE(blank->SavePagePng(1, KeptOutput("jumping-cards-judges.png", "documents").c_str()));
}

TEST_F(JumpingDocuments, TheLaneListKeepsItsLanesBibsAndALaneCountBelowOneIsRefused) {
  auto t = Race(sample::kNordicEvents[5]);
  t->Sort("Dossard");
  // The last two arguments are the number of lanes, then the lane to print.
  CReportDepartCouloir doc(m_base.get(), "NOR_DEPART_COULOIR", "", t.get(), m_parent.get(), nullptr, 2, 2);
  doc.Run();
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "jumping-lane-2");
  // With bib 1 first, lane 2 of two keeps two of the five jumpers, and "Inscrits" counts those two
  // instead of the whole race.
  EXPECT_TRUE(InOrder(text, {"Liste de Départ Couloir 2", "Inscrits: 2", "BERTHET Samuel", "DESCOMBES Alexis"}))
      << text;
  for (const char* absent : {"AUBERT", "CUENOT", "ÉTIENNE"}) EXPECT_FALSE(Has(text, absent)) << absent;

  for (int lanes : {0, -2}) {
    auto again = Race(sample::kNordicEvents[5]);
    TestUser user;
    // Registered ahead of the constructor, so the message is expected whether it comes there or in
    // Run.
    user.Expect(IDOK, "le nombre de couloirs doit être d'au moins 1"_w);
    CReportDepartCouloir refused(m_base.get(), "NOR_DEPART_COULOIR", "", again.get(), m_parent.get(), nullptr, lanes,
                                 1);
    refused.Run();
    // A refusal leaves no document behind and does not filter the caller's table, which keeps its
    // five rows. Run can still be called on it.
    EXPECT_TRUE(refused.IsRefused());
    EXPECT_EQ(refused.GetDocument(), nullptr);
    EXPECT_EQ(again->GetNbRows(), 5);
  }
}

}  // namespace
