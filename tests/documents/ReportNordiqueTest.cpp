// The Nordic documents' frame and lists printed on the sample's Nordic
// events with the installation's layouts, read back from their PDF: the
// jury block and its figures against the database, the labels of a FIS
// event and of a biathlon, the footer, the delegate's block, page 2, the
// start lists and the records of the database object put back.
#include "documents/ReportDepartFond.h"
#include "documents/ReportNordique.h"

#include <algorithm>

#include "sql/SqlChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// 61000 is ranked, -500 and -599 retired, -800 and -20000 disqualified: 1 + 2 + 2 = 5 starters.
// -600, 0 and the null time count among the 8 registered and nowhere else.
TEST(NordicFiguresTest, OnePassOverTheTimesCountsEachStatusOnce) {
  CSqlTable t;
  t.AddColumn(new CSqlField(new CSqlChrono, "Tps"));
  for (const char* v : {"61000", "-500", "-599", "-600", "-800", "-20000", "0", "null"}) {
    // The null has to be set as such: atoi would make a 0 of the word and repeat the case before
    // it.
    if (CString(v) == "null")
      t.GetRecord().SetNullAt(0);
    else
      t.GetRecord().SetLong("Tps", std::atoi(v));
    t.AddRow();
  }
  const NordicFigures f = NordicFigures::Of(t);
  EXPECT_EQ(f.ranked, 1);
  EXPECT_EQ(f.retired, 2);
  EXPECT_EQ(f.disqualified, 2);
  EXPECT_EQ(f.starters, 5);
  EXPECT_EQ(f.registered, 8);
}

// The hyphen appears only between two codes that are both given; the brackets stay even when both
// are empty.
TEST(NordicFiguresTest, TheFootersPlaceJoinsNationAndCommittee) {
  const struct {
    const char *nation, *comite, *expected;
  } cases[] = {{"FRA", "MB", "Les Saisies (FRA-MB) / SC"},
               {"", "MB", "Les Saisies (MB) / SC"},
               {"FRA", "", "Les Saisies (FRA) / SC"},
               {"", "", "Les Saisies () / SC"}};
  for (const auto& c : cases)
    EXPECT_EQ(CReportNordique::FooterPlace("Les Saisies", c.nation, c.comite, "SC"), c.expected) << c.expected;
}

// The tests choose a race with Race, print it and search the text of the PDF. Expected figures
// come from the sample or from a query on the same database.
class NordicDocuments : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // Points the program folder at the installation, so the documents are printed with its own
    // layouts.
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // The results of a Nordic event of the sample, its race chosen.
  std::unique_ptr<CSqlTableChrono> Race(int event) {
    // The event is opened first, because the results and the distance below are those of the
    // current event. The caller keeps the table alive while a document uses it.
    OpenEvent(event);
    auto t = Results();
    t->m_categ = "*";
    t->m_sexe = "T";
    // Taken from the current Epreuve record, so the choice matches the race just opened.
    t->m_distance = m_base->GetTable("Epreuve")->GetRecord().GetString("Distance");
    return t;
  }
  // Each item is looked for after the end of the one before. Other text may stand between them,
  // and an item listed twice must be printed twice. A from of npos fails at the first item.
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
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // where is added to the end of the query and so begins with " And". The left join keeps
  // competitors without a row for run 1: they count when where is empty, but their null time meets
  // none of the conditions.
  long Count(const std::string& where) {
    auto t = Query("Select Count(*) From Resultat r Left Join Resultat_Manche m On m.Code_evenement = r.Code_evenement "
                   "And m.Code_coureur = r.Code_coureur And m.Code_manche = 1 Where r.Code_evenement = 8" + where);
    // A failed query gives -1, which cannot pass for a count.
    return t ? t->GetLongAt(0, 0) : -1;
  }
};

TEST_F(NordicDocuments, TheOfficialResultsFrameReadsAsTheFederationsDocument) {
  auto t = Race(sample::kNordicEvents[0]);
  CReportNordique doc(false, m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr);
  // With this setting the document is expected to take exactly two pages, which the checks on page
  // 2 need.
  doc.m_sautLigne = 6;
  doc.Run();
  int pages = 0;
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  const std::string text = KeptDocument(d, "nordic-frame-results", &pages);
  EXPECT_EQ(pages, 2);
  // The jury, the course and the race information stand side by side, and the text is read across
  // the page. That is why the items pass from one block to the next instead of finishing each
  // block.
  EXPECT_TRUE(InOrder(text, {"Nordique des Saisies", "10 km Classique", "Résultats Officiels", "JURY DE COMPETITION",
                             "CARACTERISTIQUES DE LA PISTE", "RENSEIGNEMENTS", "Délégué technique:", "MOLLIER Denis",
                             "(FRA)", "Nom de la piste:", "Les Bouquetins", "Lieu:", "Les Saisies", "D.T. Adjoint :",
                             "PERRET Claire", "Distance de l'épreuve:", "10 Km", "Catégorie:", "*",
                             "Directeur d'Epreuve :", "Point le plus haut:", "1650 m", "Style: Classique", "Coeff : 800",
                             "Point le plus bas:", "1580 m", "Inscrits", "Montée totale:", "320 m", "Partants:",
                             "Montée maximale:", "45 m", "Abandons:", "Homologation:", "12/345", "Disqualifiés:",
                             "Classés:", "PENALITE DE L'EPREUVE: 42.50 Liste N°27", "F=800", "Clt", "Dos"}))
      << text;
  for (const char* absent : {"Délégué technique FIS", "Représentant FIS", "Chef de Piste", "Membre du Jury"})
    EXPECT_FALSE(Has(text, absent)) << absent;
  // The figures, counted by the database.
  const long registered = Count(""), ranked = Count(" And m.Tps_chrono > 0"),
             retired = Count(" And m.Tps_chrono Between -599 And -500"), dsq = Count(" And m.Tps_chrono <= -800");
  // Fixes the sample's own number; the other figures are only compared with what the database
  // counts.
  EXPECT_EQ(registered, 13);
  // The starters are the ranked, the retired and the disqualified together. Competitors who are
  // absent or have no time are in the 13 registered only.
  EXPECT_TRUE(InOrder(text, {"Inscrits", std::to_string(registered), "Partants:", std::to_string(ranked + retired + dsq),
                             "Abandons:", std::to_string(retired), "Disqualifiés:", std::to_string(dsq), "Classés:",
                             std::to_string(ranked)}))
      << text;
  // Page 2 begins with the header line and the titles alone.
  const size_t page2 = text.find('\f');
  ASSERT_NE(page2, std::string::npos);
  // The form feed begins page 2, so the header, printed on page 1, must not be found from here on.
  const std::string second = text.substr(page2);
  EXPECT_FALSE(Has(second, "Nordique des Saisies")) << second;
  EXPECT_FALSE(Has(second, "JURY DE COMPETITION"));
  EXPECT_TRUE(Has(second, "Clt"));
  // Footers, the delegate's block and the comment written "PRINT".
  EXPECT_TRUE(Has(text, "Les Saisies (FRA-MB) / SC Les Saisies")) << text;
  EXPECT_TRUE(Has(text, "FMBT0271 Liste N° 27 Page n°1"));
  EXPECT_TRUE(Has(text, "Page n°2"));
  EXPECT_TRUE(InOrder(text, {"Le Délégué Technique", "MOLLIER Denis (DT074 - FRA )", "Piste refaite la veille"}));
  EXPECT_TRUE(Has(text, "Remise des prix au stade de neige"));
}

TEST_F(NordicDocuments, AFisEventNamesItsOfficialsAndTheHomologationTheFederationsWay) {
  // The SQL names event 8 outright, the one of kNordicEvents[0]. Both updates come before Race,
  // which opens the event.
  Run("Update Evenement Set Code_entite = 'FIS' Where Code = 8");
  Run("Update Epreuve_Transfert Set Reserve = 'print' Where Code_evenement = 8");
  auto t = Race(sample::kNordicEvents[0]);
  CReportNordique doc(false, m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-frame-fis.pdf");
  EXPECT_TRUE(InOrder(text, {"Délégué technique FIS", "Assistant D.T. FIS", "Directeur d'Epreuve", "Chef de Piste",
                             "TRACE Pascal", "Représentant FIS", "MESURE Paul", "(SUI)"}))
      << text;
  EXPECT_TRUE(InOrder(text, {"Homologation:", "12/345"})) << text;
  EXPECT_FALSE(Has(text, "Heure de Départ")) << text;
  EXPECT_FALSE(Has(text, "D.T. Adjoint :"));
  // "print" in lower case is no order to print the comment.
  EXPECT_TRUE(Has(text, "Le Délégué Technique"));
  EXPECT_FALSE(Has(text, "Piste refaite la veille"));
}

// A second race of the same category, sex and distance: its document
// prints its own course, delegate and comment, not the first race's.
TEST_F(NordicDocuments, RaceTwosResultsPrintRaceTwosCourseAndDelegate) {
  const std::string e = std::to_string(sample::kNordicEvents[0]);
  // Race 2 is a copy of race 1 except for its number and its transfer file, so category, sex and
  // distance cannot tell the two apart.
  Run("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_niveau, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, Distance, "
      "Fichier_transfert) Select Code_evenement, 2, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_niveau, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, Distance, 'NS27A2' "
      "From Epreuve Where Code_evenement = " + e);
  // The course and the delegate are stored by event and race number; this row and the next insert
  // give race 2 values found nowhere in race 1.
  Run("Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Style, Depart, Lieu, Piste, Homologation, Nom_dt, "
      "Code_dt, Code_Nation_dt) Values (" + e + ", 2, 'C', 'I', 'Les Saisies', 'La Combe Deux', '67/890', "
      "'DEUX Delphine', 'DT002', 'ITA')");
  Run("Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Reserve, Commentaire) Values (" + e +
      ", 2, 'PRINT', 'Commentaire de la deux')");
  auto t = Race(sample::kNordicEvents[0]);
  // Rows count from 0, so this makes the second race current. It has to follow Race, which opens
  // the event; the assertion below makes sure the row is race 2.
  m_base->GetTable("Epreuve")->LoadRow(1);
  ASSERT_EQ(m_base->GetCodeEpreuve(), 2);
  CReportNordique doc(false, m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-race-two.pdf");
  EXPECT_TRUE(InOrder(text, {"Délégué technique:", "DEUX Delphine", "(ITA)", "Nom de la piste:", "La Combe Deux"}))
      << text;
  EXPECT_TRUE(InOrder(text, {"Homologation:", "67/890"})) << text;
  EXPECT_TRUE(InOrder(text, {"Le Délégué Technique", "DEUX Delphine (DT002 - ITA )", "Commentaire de la deux"}))
      << text;
  EXPECT_TRUE(Has(text, "NS27A2")) << text;
  // The first race's delegate, course, comment and transfer file: one of them here would mean a
  // record of the wrong race was read.
  for (const char* other : {"MOLLIER Denis", "Les Bouquetins", "Piste refaite la veille", "FMBT0271"})
    EXPECT_FALSE(Has(text, other)) << other;
}

TEST_F(NordicDocuments, ABiathlonNamesItsJuryAndShootingAndTheRecordsArePutBack) {
  // What the database object holds before: another event's Nordic row.
  auto t = Race(sample::kNordicEvents[3]);
  // Done after Race, so that the document finds a Nordic row that is not its own event's and has
  // to put it back.
  m_base->LoadEpreuveNordique(sample::kNordicEvents[1], 1);
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  // "99" is set only on the record in memory. Reading the race again from the database would not
  // bring it back, so the last check needs the record itself restored.
  epreuve->GetRecord().SetString("Distance", "99");
  // An alpine discipline, unlike the one a biathlon needs, so the check on "SL" shows a real
  // return.
  m_base->LoadDiscipline("ALP", "VSN", "2027", "SL");
  {
    CReportNordique doc(false, m_base.get(), "NOR_RESULTAT_COURSE_CLUB", "", t.get(), m_parent.get(), nullptr);
    doc.m_entetePlus = 1;
    // The race to print is chosen by t; its distance is given here, apart from the record's "99".
    t->m_distance = "7.5";
    doc.Run();
    const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-frame-biathlon.pdf");
    EXPECT_TRUE(InOrder(text, {"Biathlon des Saisies", "Individuel", "Membre du Jury :", "JUGE Bernard",
                               "Chef de pas de tir:", "JUGE Albert", "Type de Tirs:", "CCDD (60s)"}))
        << text;
    for (const char* absent : {"Chef de Piste", "Responsable Médical:", "Le Délégué Technique"})
      EXPECT_FALSE(Has(text, absent)) << absent;
  }
  // Checked once the document is gone, so it does not matter whether the records are put back by
  // Run or on destruction.
  EXPECT_EQ(m_base->GetTable("Epreuve_Nordique")->GetRecord().GetLong("Code_evenement"), sample::kNordicEvents[1]);
  EXPECT_EQ(m_base->GetTable("Discipline")->GetRecord().GetString("Code"), "SL");
  EXPECT_EQ(m_base->GetTable("Epreuve")->GetRecord().GetString("Distance"), "99");
}

TEST_F(NordicDocuments, StartListsCountOnlyTheRegisteredAndAMassStartListsByBib) {
  {
    // The inner block ends this document and its table before the second event is opened on the
    // same base.
    auto t = Race(sample::kNordicEvents[0]);
    CReportDepartFond doc(m_base.get(), "NOR_DEPART_OFFICIEL", "", t.get(), m_parent.get(), nullptr);
    doc.Run();
    const std::string text = KeptDocument(Keep(doc.GetDocument()), "nordic-start-list");
    EXPECT_TRUE(InOrder(text, {"Liste de Départ Officielle", "Inscrits", "13", "H.Départ", "Ecart"})) << text;
    for (const char* absent : {"Partants:", "Classés:", "PENALITE DE L'EPREUVE"})
      EXPECT_FALSE(Has(text, absent)) << absent;
    // By start time, which the sample gives by bib.
    EXPECT_TRUE(InOrder(text, {"BLANC Marc", "CHEVALLIER Luc", "DUNAND Paul", "REY Sophie"})) << text;
    // Each gap from the first start time stored; REY has none (she has no
    // run row): nothing is printed for her, and she is not the first start.
    auto starts = Query("Select r.Nom, r.Prenom, m.Heure_depart From Resultat r Left Join Resultat_Manche m On "
                        "m.Code_evenement = r.Code_evenement And m.Code_coureur = r.Code_coureur And m.Code_manche = 1 "
                        "Where r.Code_evenement = 8 Order By r.Dossard");
    // -1 stands for no start time yet; the loop then keeps the smallest of those that are not
    // null.
    long first = -1;
    for (int i = 0; i < starts->GetNbRows(); ++i)
      if (!starts->IsNullAt(2, i) && (first < 0 || starts->GetLongAt(2, i) < first)) first = starts->GetLongAt(2, i);
    ASSERT_GE(first, 0);
    int checked = 0;
    for (int i = 0; i < starts->GetNbRows(); ++i) {
      const std::string name = cp1252::ToUtf8((starts->GetStringAt(0, i) + " " + starts->GetStringAt(1, i)).str());
      const size_t at = text.find(name);
      ASSERT_NE(at, std::string::npos) << name;
      // The rest of the printed line from the name on, so another competitor's gap cannot be taken
      // for his.
      const std::string line = text.substr(at, text.find('\n', at) - at);
      if (starts->IsNullAt(2, i)) {
        EXPECT_EQ(line.find('\''), std::string::npos) << line;
        EXPECT_EQ(line.find("00h00"), std::string::npos) << line;
        continue;
      }
      // Start times are in thousandths, the gap in whole seconds. It prints as two digits of
      // minutes and two of seconds: 90 gives 01'30s.
      const long gap = (starts->GetLongAt(2, i) - first) / 1000;
      char expected[32];
      std::snprintf(expected, sizeof expected, "%02ld'%02lds", (gap / 60) % 100, gap % 60);
      EXPECT_NE(line.find(expected), std::string::npos) << expected << "\n" << line;
      ++checked;
    }
    // The 13 registered less REY; it also shows that the loop did compare gaps.
    EXPECT_EQ(checked, 12);
  }
  auto t = Race(sample::kNordicEvents[1]);
  CReportDepartFond doc(m_base.get(), "NOR_DEPART_OFFICIEL", "", t.get(), m_parent.get(), nullptr);
  doc.Run();
  const std::string text = KeptDocument(Keep(doc.GetDocument()), "nordic-start-list-mass");
  // In a mass start all leave together, so one start time in the header replaces the two columns.
  EXPECT_FALSE(Has(text, "H.Départ")) << text;
  EXPECT_FALSE(Has(text, "Ecart"));
  EXPECT_TRUE(Has(text, "Heure de Départ : ")) << text;
  auto bibs = Query("Select Nom, Prenom From Resultat Where Code_evenement = 9 Order By Dossard");
  std::vector<std::string> names;
  for (int i = 0; i < bibs->GetNbRows(); ++i)
    names.push_back(cp1252::ToUtf8((bibs->GetStringAt(0, i) + " " + bibs->GetStringAt(1, i)).str()));
  // The search starts at the title "Dos", so a name in the frame above the list is not taken for a
  // line of it.
  EXPECT_TRUE(InOrder(text, names, text.find("Dos"))) << text;
}

TEST_F(NordicDocuments, TheParticipantListAsksForPageBreaksOnlyWithAGroupColumn) {
  auto t = Race(sample::kNordicEvents[0]);
  {
    // No group column and no options: no question is expected, and no TestUser is set up.
    CReportParticipantFond plain(m_base.get(), "NOR_PARTICIPANT", "", t.get(), m_parent.get(), nullptr);
    plain.Run();
    const std::string text = KeptDocument(Keep(plain.GetDocument()), "nordic-participants");
    EXPECT_TRUE(InOrder(text, {"Liste des Participants", "Inscrits", "13", "Dos", "BLANC Marc"})) << text;
  }
  for (int answer : {IDYES, IDNO}) {
    TestUser user;
    // The document asks while it is being built, as the check of m_pageBreakRupture before Run
    // shows, so the answer is prepared first.
    user.Expect(answer, "Saut de Page entre chaque rupture ?");
    // Takes the place of the settings window that askSettings calls for. The list is sorted by the
    // column it breaks on, which keeps each category in one piece.
    m_parent->onRequest = [](CReportCourse& doc) {
      doc.m_rupture = "Categ";
      doc.m_orderBy = "Categ";
    };
    ReportRunOptions options;
    options.askSettings = 1;
    auto again = Race(sample::kNordicEvents[0]);
    CReportParticipantFond doc(m_base.get(), "NOR_PARTICIPANT", "", again.get(), m_parent.get(), &options);
    EXPECT_EQ(doc.m_pageBreakRupture, answer == IDYES ? 1 : 0);
    doc.Run();
    auto categories = Query("Select Count(Distinct Categ) From Resultat Where Code_evenement = 8");
    // After a yes each category starts a page, so there are as many pages as distinct categories,
    // provided that each fits on one.
    if (answer == IDYES) { EXPECT_EQ(Keep(doc.GetDocument())->GetPageCount(), categories->GetLongAt(0, 0)); }
  }
}

}  // namespace
