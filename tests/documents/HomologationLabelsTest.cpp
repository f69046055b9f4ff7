// The homologation form and the label sheets, on the sample competition.
#include <algorithm>
#include <regex>

#include "documents/ReportEtiquette.h"
#include "documents/ReportHomoloAlpin.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Fixture for the homologation form and both label reports: it opens the sample competition before
// each test and gives helpers that read the finished document back as plain label texts, so a test
// changes the database, prints and looks for strings.
class Sheets : public DocumentsTest {
 protected:
  // A fatal failure inside OpenSample would only return from that function. The macro passes it
  // on, so SetUp stops and googletest skips the test body instead of running it on a half-opened
  // event.
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // Reads one page, counted from 1, in the order of its container. Entities of another type, such
  // as pictures, are passed over. The texts are stored in code page 1252 and converted, because
  // the expected strings here are UTF-8.
  static std::vector<std::string> Labels(CReportPreviewDialog* doc, int page) {
    std::vector<std::string> texts;
    CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
    for (int i = 0; i < p->GetSize(); ++i)
      if (p->GetAt(i)->GetType() == "report_label") texts.push_back(cp1252::ToUtf8(p->GetAt(i)->GetText().str()));
    return texts;
  }
  // Joins the pages in order, so a test need not know on which page a text has landed.
  static std::vector<std::string> AllLabels(CReportPreviewDialog* doc) {
    std::vector<std::string> all;
    for (int p = 1; p <= doc->GetPageCount(); ++p) {
      auto page = Labels(doc, p);
      all.insert(all.end(), page.begin(), page.end());
    }
    return all;
  }
  // Compares whole labels, not parts of them. Blanks count, which is why some expected strings
  // hold several in a row or end in one.
  static bool Has(const std::vector<std::string>& texts, const std::string& what) {
    return std::find(texts.begin(), texts.end(), what) != texts.end();
  }
  // Writes the layout section first, since the report is built from that section's name. The
  // results table and the report end with this function; callers work on the preview document that
  // Keep returns. The layout argument is added line by line below the section header, so each line
  // needs its own newline.
  CReportPreviewDialog* Homologation(const std::string& layout = "") {
    ProgramFile("EDITION.INI", "[ALP_HOMOLOGATION]\n" + layout);
    auto t = Results();
    CReportHomoloAlpin doc(false, m_base.get(), "ALP_HOMOLOGATION", "Homologation", t.get(), m_parent.get(), nullptr);
    doc.Run();
    return Keep(doc.GetDocument());
  }
};

TEST_F(Sheets, TheHomologationFormOfTheSample) {
  // A header without altitudes: the track's.
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = Null, Altitude_Arrivee = Null");
  // These give the printed drop: 2450 - 1980 = 470 m.
  Run("Update Pistes Set Altitude_depart = 2450, Altitude_arrivee = 1980");
  // The lower-case letter is expected to print as NON further down.
  Run("Update Epreuve_Transfert Set Declaration_accident = 'o'");
  // Everyone gets 2008 before bib 5 is set to 0; the other way round, the 0 would be overwritten.
  // The lowest year is then 0 and prints as blanks, the highest as 2008.
  Run("Update Resultat Set An = 2008");
  Run("Update Resultat Set An = 0 Where Dossard = 5");
  // Official 2 loses his function label, and his name, PETIT Marc, must then be missing from the
  // form.
  Run("Update Evenement_Officiel Set Label_Fonction = '' Where Ordre = 2");
  // An extra official whose heading comes from his own Label_Fonction, SECOURS.
  Run("Insert Into Evenement_Officiel (Code_evenement, Ordre, Fonction, Identite, Label_Fonction) "
      "Values (1, 4, 'vsn_autre', 'NOIR Paul', 'SECOURS')");
  const auto labels = AllLabels(Homologation());
  EXPECT_TRUE(Has(labels, "HOMOLOGATION ALPINE"));
  EXPECT_TRUE(Has(labels, "Altitude départ : 2450 m    Arrivée : 1980 m"));
  EXPECT_TRUE(Has(labels, "Dénivelée : 470 m"));
  EXPECT_TRUE(Has(labels, "Cet événement a t-il fait l'objet d'une déclaration d'accident : NON"));
  EXPECT_TRUE(Has(labels, "Epreuve à homologuer : OUI"));
  EXPECT_TRUE(Has(labels, "Année de naissance des coureurs :   à  2008"));
  // Gates first, then changes of direction, in one label.
  EXPECT_TRUE(Has(labels, "Nbre de portes : 52 - 50")) << "a slalom adds the changes of direction";
  EXPECT_TRUE(Has(labels, "2ème Manche  : "));
  EXPECT_TRUE(Has(labels, "Nom du traceur : DUC Pierre"));
  // Officials: the empty label is skipped, the others printed under theirs.
  EXPECT_TRUE(Has(labels, "JUGE D'ARRIVEE"));
  EXPECT_TRUE(Has(labels, "SECOURS"));
  EXPECT_FALSE(Has(labels, "PETIT Marc"));
  EXPECT_TRUE(Has(labels, "DURAND Luc"));
  EXPECT_TRUE(Has(labels, "Additif de circuit :   0.00"));
  EXPECT_TRUE(Has(labels, "Pénalité appliquée :  24.55"));
}

// Covers the branches the sample itself does not take: another activity in the title, a finish
// altitude that is missing, a race not to be homologated, and a single run.
TEST_F(Sheets, HomologationCasesOfActivityAltitudesAndRuns) {
  Run("Update Evenement Set Code_activite = 'TM' Where Code = 1");
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = Null, Altitude_Arrivee = Null");
  // A missing finish stays blank in the altitude line but counts as 0 in the drop, so 2450 - 0
  // prints as 2450 m.
  Run("Update Pistes Set Altitude_depart = 2450, Altitude_arrivee = Null");
  Run("Update Epreuve Set Nombre_de_manche = 1, Code_gestion = 11");
  // The SQL above went straight to the tables. The event and its races are loaded again so that
  // m_base, from which the report is built, has the new activity, run count and Code_gestion.
  ASSERT_TRUE(m_base->LoadEvenement(1));
  m_base->LoadEpreuves(1);
  auto labels = AllLabels(Homologation());
  EXPECT_TRUE(Has(labels, "HOMOLOGATION TELEMARK"));
  EXPECT_TRUE(Has(labels, "Altitude départ : 2450 m    Arrivée : "));
  EXPECT_TRUE(Has(labels, "Dénivelée : 2450 m"));
  EXPECT_TRUE(Has(labels, "Epreuve à homologuer : NON"));
  // With Nombre_de_manche at 1 the second run's line is left out altogether, not printed empty.
  EXPECT_FALSE(Has(labels, "2ème Manche  : "));

  // The start now lies below the finish. The difference would be 1900 - 2000 = -100, and the label
  // is expected without any number.
  Run("Update Pistes Set Altitude_depart = 1900, Altitude_arrivee = 2000");
  labels = AllLabels(Homologation());
  EXPECT_TRUE(Has(labels, "Dénivelée : "));
}

// What the race header stores is printed, and nothing for what it does not:
// the altitudes of run 1 when the track has none, no start time for a run
// without one, no hour for a transmission without one.
TEST_F(Sheets, TheSheetPrintsWhatIsStoredAndNothingForWhatIsNot) {
  Run("Update Pistes Set Altitude_depart = Null, Altitude_arrivee = Null");
  // With the track's altitudes null, run 1's are the source: 2150 - 1820 = 330 m.
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 2150, Altitude_Arrivee = 1820 Where Code_manche = 1");
  Run("Update Epreuve_Alpine_Manche Set Heure_depart = Null Where Code_manche = 2");
  Run("Update Evenement_Transfert Set Heure_transmission = Null");
  // This test searches the document's text as a whole, so the checks look for parts of lines
  // rather than for complete labels.
  const std::string text = KeptDocument(Homologation(), "homologation-stored");
  // Returns the text from the first occurrence of start to the end of its line, or "(none)". On a
  // last line without a newline, find gives npos and the count becomes huge, which substr cuts to
  // the end of the text.
  auto line = [&](const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? std::string("(none)") : text.substr(at, text.find('\n', at) - at);
  };
  // Start and finish are looked for separately, so the number of blanks between them in the
  // extracted text does not matter.
  const std::string altitudes = line("Altitude départ");
  EXPECT_NE(altitudes.find("Altitude départ : 2150 m"), std::string::npos) << text;
  EXPECT_NE(altitudes.find("Arrivée : 1820 m"), std::string::npos) << altitudes;
  EXPECT_NE(text.find("Dénivelée : 330 m"), std::string::npos) << text;
  // Run 1 at 9 h as stored; run 2 has no start time.
  EXPECT_NE(line("1ière Manche").find("Heure départ : 09h00:00"), std::string::npos) << line("1ière Manche");
  const std::string run2 = line("2ème Manche");
  // Must stop the test when the heading is missing: the next statement adds a length to the found
  // position, and npos plus 15 would wrap round to 14. The length is taken from the string because
  // the é fills two bytes in UTF-8, making 15 bytes of 14 characters.
  ASSERT_NE(run2.find("Heure départ :"), std::string::npos) << text;
  EXPECT_EQ(run2.substr(run2.find("Heure départ :") + std::string("Heure départ :").size()).find_first_not_of(' '),
            std::string::npos)
      << run2;
  // A null time must not come out as midnight, in any place of the document.
  EXPECT_EQ(text.find("00h00:00"), std::string::npos) << text;
  // The transmission's date as stored, no hour after it.
  const size_t block = text.find("Transmission des résultats");
  ASSERT_NE(block, std::string::npos) << text;
  // The search starts at the transmission block, so an earlier "Heure :" cannot be taken for this
  // one.
  const size_t hour = text.find("Heure :", block);
  ASSERT_NE(hour, std::string::npos) << text;
  // "Heure :" is 7 bytes long, so this is the remainder of its line. With the newline 20 bytes
  // after hour, 20 - 7 = 13 bytes are kept, and they must all be blanks.
  const std::string rest = text.substr(hour + 7, text.find('\n', hour) - hour - 7);
  EXPECT_EQ(rest.find_first_not_of(' '), std::string::npos) << rest;
}

// Each race's sheet: its own header's course (the altitudes typed there
// before the track's), its own officials and its own competitors' years.
TEST_F(Sheets, RaceTwosSheetPrintsRaceTwosHeader) {
  // The track's altitudes act as a decoy. Both headers have their own, so a drop of 2140 - 1960 =
  // 180 m would show that the track was used.
  Run("Update Pistes Set Altitude_depart = 2140, Altitude_arrivee = 1960");
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 2200, Altitude_Arrivee = 1850, Nom_traceur = 'TRACEUR UN' "
      "Where Code_epreuve = 1");
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 2300, Altitude_Arrivee = 1900, Nom_traceur = 'TRACEUR DEUX' "
      "Where Code_epreuve = 2");
  Run("Update Epreuve_Alpine Set Nom_dt = 'DELEGUE UN' Where Code_epreuve = 1");
  Run("Update Epreuve_Alpine Set Nom_dt = 'DELEGUE DEUX' Where Code_epreuve = 2");
  // The two birth years tell the races apart: race 1's sheet expects 2010 from the women, race 2's
  // expects 2012 from the men. With one year per race, the lowest and highest are the same.
  Run("Update Resultat Set An = 2010 Where Sexe = 'F'");
  Run("Update Resultat Set An = 2012 Where Sexe = 'M'");
  // At least two races must be loaded, because row 1 is selected below.
  ASSERT_GT(m_base->LoadEpreuves(1), 1);
  // The row is zero-based, so row 1 is race 2. The field other holds the other race's course
  // setter, which must not appear on this sheet.
  struct Case {
    int row;
    const char *altitudes, *drop, *setter, *other, *delegate, *years;
  };
  // Race 2 comes first and race 1 after it, so the sheet has to follow the selected row in both
  // directions. The expected strings have single blanks, to match the text once its runs of blanks
  // are reduced.
  for (const Case& c : {Case{1, "Altitude départ : 2300 m Arrivée : 1900 m", "Dénivelée : 400 m",
                             "Nom du traceur : TRACEUR DEUX", "Nom du traceur : TRACEUR UN", "DELEGUE DEUX",
                             "Année de naissance des coureurs : 2012 à 2012"},
                        Case{0, "Altitude départ : 2200 m Arrivée : 1850 m", "Dénivelée : 350 m",
                             "Nom du traceur : TRACEUR UN", "Nom du traceur : TRACEUR DEUX", "DELEGUE UN",
                             "Année de naissance des coureurs : 2010 à 2010"}}) {
    SCOPED_TRACE(c.row);
    // The report takes no race argument. The row loaded here makes that race the current one in
    // m_base, so this must come before Homologation.
    m_base->GetTable("Epreuve")->LoadRow(c.row);
    // The page's words, one blank between them.
    const std::string text = std::regex_replace(
        Pdf(Homologation(), "homologation-race" + std::to_string(c.row + 1) + ".pdf"), std::regex(" +"), " ");
    for (const char* what : {c.altitudes, c.drop, c.setter, c.delegate, c.years})
      EXPECT_NE(text.find(what), std::string::npos) << what << "\n" << text;
    EXPECT_EQ(text.find(c.other), std::string::npos) << c.other;
  }
}

TEST_F(Sheets, AFormLongerThanThePageGoesOnOnTheNext) {
  CReportPreviewDialog* doc = Homologation("BottomMargin=1800\nPiedPage=0\n");
  // With a single page, the position checks below would say nothing about the break.
  ASSERT_GE(doc->GetPageCount(), 2);
  // The margin is deliberately large: on an A4 page 2970 high, content may start no lower than
  // 2970 - 1800 = 1170, which forces the form onto a further page.
  const int limit = doc->GetPageHeight() - 1800;
  for (int p = 1; p <= doc->GetPageCount(); ++p) {
    CDiagramEntityContainer* page = doc->GetEditor().GetPage(p);
    // The entities keep their rectangles in pixels, while the limit is in document units, hence
    // the conversion. It is the top that is checked: an entity may start at the limit and reach
    // below it.
    for (int i = 0; i < page->GetSize(); ++i)
      EXPECT_LE(doc->GetEditor().FromPixels(page->GetAt(i)->GetRect().top), limit) << p;
  }
  EXPECT_TRUE(Has(Labels(doc, doc->GetPageCount()), "Signature :"));
}

TEST_F(Sheets, LabelsFillEachSheetRowByRow) {
  ProgramFile("EDITION.INI",
              "[ETIQUETTE]\nLeftMargin=100\nRightMargin=100\nTopMargin=100\nTopMargin2=50\nBottomMargin=100\n"
              "OrderBy=Dossard\n");
  // The report takes the labels per row, 3, early in its arguments and the rows per sheet, 8, near
  // the end. The sizes and GetLabelRect are usable straight after construction, before Run.
  auto t = Results();
  CReportEtiquette doc(false, m_base.get(), 3, "ETIQUETTE", "Etiquettes", t.get(), m_parent.get(), 8, nullptr);
  // A4 is 2100 x 2970: labels 633 wide and (2970 - 100 - 100) / 8 = 346
  // high, from the top margin 100; the following pages' 50 moves none, and
  // the last row ends at 100 + 8 x 346 = 2868, inside the bottom margin.
  EXPECT_EQ(doc.m_labelWidth, 633);
  EXPECT_EQ(doc.m_labelHeight, 346);
  // n is the label's index from 0 over the whole print; left and top are in tenths of a
  // millimetre.
  struct Case {
    int n, left, top;
  };
  // Labels run left to right, then down. Label 4 is row 1, column 1: left 100 + 633 + 50 = 783,
  // top 100 + 346 = 446. Label 23 is the last of the sheet: 100 + 2 x 633 + 50 = 1416 and 100 + 7
  // x 346 = 2522. Label 24 opens the next sheet at the first position again.
  for (const Case& c : {Case{0, 150, 100}, Case{1, 783, 100}, Case{4, 783, 446}, Case{23, 1416, 2522},
                        Case{24, 150, 100}}) {
    CRect r;
    doc.GetLabelRect(c.n, r);
    EXPECT_EQ(r.left, c.left) << c.n;
    EXPECT_EQ(r.top, c.top) << c.n;
    EXPECT_EQ(r.right, c.left + 533) << c.n << ": 50 in from each side of the cell";
    EXPECT_EQ(r.bottom, c.top + 346) << c.n;
  }
  doc.Run();
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  EXPECT_EQ(d->GetPageCount(), 2) << "40 competitors on sheets of 24";
  // On paper: each row of labels' first line starts at its label's top, the
  // first at 100, the eighth at 2522 (document units from points).
  Pdf(d, "labels-rows.pdf");
  // With -bbox, pdftotext lists each word with its box in points, measured from the top left of
  // the page. Only page 1 is asked for, since rows of a second sheet would mix with these heights.
  const std::string bbox =
      Capture("pdftotext -bbox -f 1 -l 1 " + Quoted(KeptOutput("labels-rows.pdf", "documents")) + " -");
  std::vector<double> tops;
  const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"");
  // A point is 1/72 inch and an inch is 254 tenths of a millimetre, so 28.35 points become about
  // 100 units.
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
    tops.push_back(std::stod((*it)[1]) * 254 / 72);
  // The minimum and maximum below are dereferenced, which is undefined on an empty list, so the
  // test has to stop here if no word was found.
  ASSERT_FALSE(tops.empty());
  EXPECT_NEAR(*std::min_element(tops.begin(), tops.end()), 100, 8);
  // The lowest word on the page. It must lie below 2522 and above 2522 + 173 = 2695, so no text
  // may stray under the last row either.
  const double lastRow = *std::max_element(tops.begin(), tops.end());
  EXPECT_GT(lastRow, 2522);
  EXPECT_LT(lastRow, 2522 + 346 / 2) << "the eighth row's text within the first half of its label";
  EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [](double y) { return y > 2522 - 8 && y < 2522 + 8; }));
  const auto first = Labels(d, 1);
  EXPECT_TRUE(Has(first, "MARTIN Léa")) << "bib 1 on the first label";
  // rfind with position 0 matches only at the start, so any text beginning with "Points = " will
  // do, whatever number follows.
  EXPECT_TRUE(Has(first, "Points = ") || std::any_of(first.begin(), first.end(), [](const std::string& l) {
                return l.rfind("Points = ", 0) == 0;
              }));
}

TEST_F(Sheets, FisLabelsPrintEachDisciplinesPointsInsideTheirLabel) {
  Run("Update Evenement Set Code_entite = 'FIS' Where Code = 1");
  // Opens the event again after the entity was changed in the table, before the results are built
  // for FIS.
  OpenEvent(sample::kSampleEvent);
  // Gives the competitor code for a bib, or an empty string when the query fails or does not find
  // exactly one row. The asserts below then stop the test before points are stored under an empty
  // code.
  auto code = [&](int bib) {
    auto q = Query("Select Code_coureur From Resultat Where Code_evenement = 1 And Dossard = " + std::to_string(bib));
    return q && q->GetNbRows() == 1 ? std::string(q->GetString("Code_coureur", 0).str()) : std::string();
  };
  const std::string first = code(1), third = code(3);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(third.empty());
  // The value goes in as text, so the SQL holds exactly the decimals written here.
  auto pts = [&](const std::string& who, const char* type, int list, const char* value) {
    Run("Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('" + who + "', '" +
        type + "', " + std::to_string(list) + ", " + value + ")");
  };
  // Five different values, so a printed number shows which discipline and which bib it belongs to.
  // Bib 3 has one in SG alone, which tests the fourth cell of the third label.
  pts(first, "IADH", 27, "12.25");
  pts(first, "IASL", 27, "34.75");
  pts(first, "IAGS", 27, "56.5");
  pts(first, "IASG", 27, "78.25");
  pts(first, "IASL", 26, "99.99");  // another list
  pts(third, "IASG", 27, "101.5");
  ProgramFile("EDITION.INI",
              "[ETIQUETTE]\nLeftMargin=100\nRightMargin=100\nTopMargin=100\nTopMargin2=0\nBottomMargin=100\n"
              "OrderBy=Dossard\ncol1=@FIS_PTS_D|5|DH|\ncol2=@FIS_PTS_S|5|SL|\ncol3=@FIS_PTS_G|5|GS|\n"
              "col4=@FIS_PTS_SG|5|SG|\n");
  auto t = Results();
  CReportEtiquette doc(false, m_base.get(), 3, "ETIQUETTE", "Etiquettes", t.get(), m_parent.get(), 8, nullptr);
  doc.Run();
  Pdf(Keep(doc.GetDocument()), "labels-fis.pdf");
  const std::string bbox =
      Capture("pdftotext -bbox -f 1 -l 1 " + Quoted(KeptOutput("labels-fis.pdf", "documents")) + " -");
  // Words in document units (0.1 mm) from PDF points.
  struct Word {
    std::string text;
    double left, right;
  };
  // Filled once and not changed afterwards, so the pointers that find returns stay valid to the
  // end of the test.
  std::vector<Word> words;
  // Captures the left edge, the right edge and the text; the vertical positions are matched but
  // not kept.
  std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[3], std::stod((*it)[1]) * 254 / 72, std::stod((*it)[2]) * 254 / 72});
  // Returns the first word with exactly this text, or null when there is none.
  auto find = [&](const std::string& text) {
    const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
  };
  // Labels 633 wide (1900 / 3), their text 50 in from each side of the
  // cell: four points cells of (633 - 100) / 4 = 133 from 150, 783, 1416.
  struct Case {
    const char* value;
    int cellLeft;
  };
  // Equal widths of 5 in the layout give equal cells: 150, 150 + 133 = 283, then 416 and 549. Bib
  // 3 is on the third label, so its SG cell starts at 1416 + 399 = 1815. The stored 56.5 is
  // expected with two decimals.
  for (const Case& c : {Case{"12.25", 150}, Case{"34.75", 283}, Case{"56.50", 416}, Case{"78.25", 549},
                        Case{"101.50", 1416 + 3 * 133}}) {
    const Word* w = find(c.value);
    // Records the failure and goes on, so the null is not dereferenced and the other values are
    // still checked.
    if (!w) {
      ADD_FAILURE() << c.value << " not printed";
      continue;
    }
    // The 5 units, half a millimetre, allow for rounding between points and document units.
    EXPECT_GE(w->left, c.cellLeft - 5) << c.value;
    EXPECT_LE(w->right, c.cellLeft + 133 + 5) << c.value << " within its cell";
  }
  EXPECT_EQ(find("99.99"), nullptr) << "another list's points";
  for (const char* title : {"DH", "SL", "GS", "SG"}) EXPECT_NE(find(title), nullptr) << title;
  // The nation, right-aligned on each label: the right-hand column's ends
  // 50 inside the cell, at 1949, within the page's margin (2000).
  double right = 0;
  // Keeps the rightmost nation. A value above 1900 proves it is on the third label, because the
  // middle one ends at 783 + 533 = 1316.
  for (const Word& w : words)
    if (w.text == "FRA") right = std::max(right, w.right);
  EXPECT_GT(right, 1900);
  EXPECT_LE(right, 1949 + 5);
}

TEST_F(Sheets, LabelCountsBelowOneAreRefused) {
  ProgramFile("EDITION.INI", "[ETIQUETTE]\nOrderBy=Dossard\n");
  // Zero per row, zero rows, and both negative.
  for (const auto& [perRow, rows] : {std::pair<int, int>{0, 8}, {3, 0}, {-1, -1}}) {
    auto t = Results();
    TestUser user;
    // The message is expected from each refused report, so the expectation is set before
    // construction.
    user.Expect(IDOK, "étiquettes"_w);
    const int before = OpenPreviews().GetSize();
    CReportEtiquette doc(false, m_base.get(), perRow, "ETIQUETTE", "E", t.get(), m_parent.get(), rows, nullptr);
    // A refused report has no document, and calling Run on it must not open a preview either; the
    // count taken before construction covers both steps.
    EXPECT_EQ(doc.GetDocument(), nullptr);
    doc.Run();
    EXPECT_EQ(OpenPreviews().GetSize(), before);
  }
}

TEST_F(Sheets, SkiSchoolMedalLabelsOfFourteenRows) {
  ProgramFile("EDITION.INI",
              "[KLE_ETIQUETTE]\nLeftMargin=100\nRightMargin=100\nTopMargin=100\nBottomMargin=100\nOrderBy=Dossard\n");
  auto t = Results();
  const int medal = t->FindColumn("Medaille");
  ASSERT_GE(medal, 0);
  // Clears the medals the results may already have, so that rows 0 and 3 are the only winners.
  for (int r = 0; r < t->GetNbRows(); ++r) t->SetNullAt(medal, r);
  t->SetStringAt(medal, 0, "Or");
  t->SetStringAt(medal, 3, "Bronze");
  // The constructor removes the rows without a medal from the caller's own table, as the next
  // check on t shows. A caller that still needs the full results must hand over another table.
  CReportEtiquetteKle doc("KLE_ETIQUETTE", "Médailles"_w, t.get(), m_base.get(), 14, 3, false, nullptr, m_parent.get());
  EXPECT_EQ(t->GetNbRows(), 2) << "only the medal winners get a label";
  EXPECT_EQ(doc.m_labelHeight, 200);
  // Cells of 633 (1900 / 3) by 200, 40 below the sheet grid's top, each
  // narrowed by the margins.
  CRect r;
  // With three labels per row, label 4 is row 1, column 1. It runs from 633 + 100 = 733 to 1266 -
  // 100 = 1166 across.
  doc.GetLabelRect(4, r);
  EXPECT_EQ(r, CRect(633 + 100, 200 + 40 + 100, 633 + 633 - 100, 200 + 40 + 200 - 100));
  doc.Run();
  const auto labels = Labels(Keep(doc.GetDocument()), 1);
  EXPECT_TRUE(Has(labels, "Or"));
  EXPECT_TRUE(Has(labels, "Bronze"));
  EXPECT_TRUE(Has(labels, "Réalisé : "));
}

TEST_F(Sheets, AddressLabelsCloseUpAnEmptyLine) {
  // Bib 1's second address line is empty and the third is filled, so the third has to move up
  // directly under the club.
  Run("Update Resultat_Adresse Set Adresse2 = '', Adresse3 = 'Le Bourg' Where Code_coureur = 'VSN271007'");
  // Bib 2 loses the whole address row, which is a different case from a row with empty lines.
  Run("Delete From Resultat_Adresse Where Code_coureur = 'VSN271014'");
  ProgramFile("EDITION.INI", "[ETIQUETTE_ADR]\nOrderBy=Dossard\n");
  auto t = Results();
  CReportEtiquette doc(false, m_base.get(), 2, "ETIQUETTE_ADR", "Adresses", t.get(), m_parent.get(), 7, nullptr);
  doc.Run();
  const auto labels = Labels(Keep(doc.GetDocument()), 1);
  // Bib 1: name, club (Adresse1), Le Bourg one line lower, post code and town, phone.
  auto at = [&](const std::string& what) { return std::find(labels.begin(), labels.end(), what) - labels.begin(); };
  const long name = at("MARTIN Léa");
  // If the name is not found, at returns the size of the list, and this check fails as well. It
  // thus guards the indexing below against both a missing name and a short label.
  ASSERT_LT(name + 4, static_cast<long>(labels.size()));
  EXPECT_EQ(labels[name + 2], "Le Bourg");
  EXPECT_EQ(labels[name + 3], "05240 La Salle-les-Alpes");
  EXPECT_EQ(labels[name + 4], "04 92 24 71 00");
  // Bib 2 has no address: the name alone, then bib 3's label.
  const long second = at("BERNARD Chloé");
  // The same guard for the single text read after bib 2's name.
  ASSERT_LT(second + 1, static_cast<long>(labels.size()));
  EXPECT_EQ(labels[second + 1], "DUBOIS Manon");
}

}  // namespace
