// The alpine documents on the sample competition: the header, the jury
// and course block by discipline, the footer, the delegate's lines, the
// status headings of the results, the run results and the intermediate
// times.
#include "documents/ReportAlpin.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "documents/ReportResultatAlpin.h"
#include "preview/ReportEntityPicture.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Fixture for the alpine documents. Tests alter the sample by SQL, write a layout section, build a
// report on m_base and compare the labels, columns or table values that result.
class ReportAlpin : public DocumentsTest {
 protected:
  // Without the macro, a fatal failure in OpenSample would leave SetUp running and the test body
  // would start on an event that is not open.
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  // The label texts of a page in drawing order.
  static std::vector<std::string> Labels(CReportPreviewDialog* doc, int page) {
    // Texts are converted from code page 1252 to UTF-8 to match the literals in this file. Tests
    // that read a value beside its heading depend on the order being kept.
    std::vector<std::string> texts;
    CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
    for (int i = 0; i < p->GetSize(); ++i)
      if (p->GetAt(i)->GetType() == "report_label") texts.push_back(cp1252::ToUtf8(p->GetAt(i)->GetText().str()));
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& what) {
    return std::find(texts.begin(), texts.end(), what) != texts.end();
  }
  // Position of the first exact match, or -1. Callers check for -1 before they index with the
  // result.
  static int Index(const std::vector<std::string>& texts, const std::string& what) {
    auto it = std::find(texts.begin(), texts.end(), what);
    return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
  }
  // Writes EDITION.INI with one section. Its name must be the same as the code given to the
  // report, or the report would not find these keys.
  void Layout(const std::string& section, const std::string& keys) {
    ProgramFile("EDITION.INI", "[" + section + "]\n" + keys);
  }
  // The jury block of a document of that name: the labels of page 1.
  std::vector<std::string> Jury(const std::string& name) {
    // The name chooses both the layout section and the kind of document, so the same database can
    // be printed as a start list or as results. Each call builds a new results table and a new
    // report.
    Layout(name, "EntetePlus=1\nOrderBy=Dossard\ncol1=Dossard|3|Dos|\n");
    auto t = Results();
    ::CReportAlpin doc(false, m_base.get(), name.c_str(), "Essai", t.get(), m_parent.get(), nullptr);
    doc.Run();
    return Labels(Keep(doc.GetDocument()), 1);
  }
  // The sample has slalom and giant slalom; others are added.
  void Discipline(const char* code, int runs) {
    // SL and GS are already in the sample, so inserting them would give a duplicate. Another code
    // may be passed once per test for the same reason.
    if (std::string(code) != "SL" && std::string(code) != "GS")
      Run(std::string("Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Facteur_f) "
                    "Values ('ALP', 'VSN', '2027', '") +
        code + "', 'Discipline " + code + "', 1250)");
    // Changes every race of event 1, not just the current one.
    Run(std::string("Update Epreuve Set Code_discipline = '") + code + "', Nombre_de_manche = " +
        std::to_string(runs) + " Where Code_evenement = 1");
    // Loads the races again so that m_base sees the new discipline and run count. A failed assert
    // here only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_GT(m_base->LoadEpreuves(1), 0);
    m_base->GetNombreManches();
  }
};

TEST_F(ReportAlpin, DownhillOfOneRunListsTenForerunnersOnTwoColumns) {
  ASSERT_NO_FATAL_FAILURE(Discipline("DH", 1));
  // The sample's forerunners go first, so the ten inserted below are the whole list and their
  // letters run from A to J.
  Run("Delete From Epreuve_Alpine_Manche_Ouvreur");
  for (int i = 1; i <= 10; ++i)
    Run("Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
        "Values (1, 1, 1, " + std::to_string(i) + ", 'OUVREUR" + std::to_string(i) + "', 'FRA')");
  Run("Update Epreuve_Alpine Set Nom_arbitre_assistant = 'ASSISTANT Luc', Nom_dt = 'ROCHE Bernard' Where Code_evenement = 1");
  const auto labels = Jury("ALP_RESULTAT");
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(Has(labels, "OUVREUR" + std::to_string(i))) << i;
  // Five per column: A to E stand on the left with a blank before the dash, F to J on the right
  // without one. The first and last letter of each column mark its bounds.
  for (const char* letter : {"- A -", "- E -"}) EXPECT_TRUE(Has(labels, std::string(" ") + letter)) << letter;
  for (const char* letter : {"- F -", "- J -"}) EXPECT_TRUE(Has(labels, letter)) << letter;
  EXPECT_TRUE(Has(labels, "ARBITRE ASSISTANT"));
  EXPECT_TRUE(Has(labels, "ASSISTANT Luc"));
  // A single run leaves no heading for a second one.
  EXPECT_FALSE(Has(labels, "2ème MANCHE"));
  EXPECT_FALSE(Has(labels, "NB DE CHANG. DE DIRECTION"));
  EXPECT_TRUE(Has(labels, "DELEGUE VSN"));
  EXPECT_TRUE(Has(labels, "ROCHE Bernard"));
  EXPECT_TRUE(Has(labels, "(FRA)"));
}

TEST_F(ReportAlpin, GiantSlalomPrintsDirectionChangesASlalomDoesNot) {
  ASSERT_NO_FATAL_FAILURE(Discipline("GS", 2));
  // Gates and direction changes differ in both runs, so 42 and 43 can only come from the direction
  // changes.
  Run("Update Epreuve_Alpine_Manche Set Nombre_de_portes = 44, Changement_de_directions = 42 Where Code_manche = 1");
  Run("Update Epreuve_Alpine_Manche Set Nombre_de_portes = 46, Changement_de_directions = 43 Where Code_manche = 2");
  // Leaves run 2 with a single forerunner, whose name then identifies the right-hand column.
  Run("Delete From Epreuve_Alpine_Manche_Ouvreur Where Code_manche = 2");
  Run("Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 2, 1, 'SECONDE Run', 'SUI')");
  auto gs = Jury("ALP_RESULTAT");
  EXPECT_TRUE(Has(gs, "NB DE CHANG. DE DIRECTION"));
  EXPECT_TRUE(Has(gs, "42"));
  EXPECT_TRUE(Has(gs, "43"));
  EXPECT_TRUE(Has(gs, "2ème MANCHE"));
  EXPECT_TRUE(Has(gs, "SECONDE Run")) << "the right column holds run 2's forerunners";
  EXPECT_FALSE(Has(gs, "ARBITRE ASSISTANT"));

  // Sets two runs under an added code, and the next statement turns the races into SL. The races
  // are loaded once more after that, because the helper's own load still saw SLX.
  ASSERT_NO_FATAL_FAILURE(Discipline("SLX", 2));
  Run("Update Epreuve Set Code_discipline = 'SL' Where Code_evenement = 1");
  m_base->LoadEpreuves(1);
  auto sl = Jury("ALP_RESULTAT");
  EXPECT_FALSE(Has(sl, "NB DE CHANG. DE DIRECTION"));
  // A row takes three texts: its heading, run 1 and run 2. The start time's heading is therefore
  // expected at gates + 3; a row of direction changes in between would push it to gates + 6.
  const int gates = Index(sl, "NB DE PORTES"), start = Index(sl, "HEURE DE DEPART");
  ASSERT_GE(gates, 0);
  ASSERT_GE(start, 0);
  // The start time's row follows the gates' directly: four texts apart
  // (label, run 1, run 2, then the next label).
  EXPECT_EQ(start, gates + 3);
  EXPECT_TRUE(Has(sl, "TEMPS : Ensoleillé"));
}

// The course block prints run 1's start and finish altitudes, and the drop
// from the one to the other beside "DENIVELEE".
TEST_F(ReportAlpin, TheVerticalDropIsTheStartAboveTheFinish) {
  // Run 1 gives 2100 - 1650 = 450 m and run 2 would give 1900 - 1700 = 200 m, so the expected drop
  // shows which run was used.
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 2100, Altitude_Arrivee = 1650 Where Code_manche = 1");
  Run("Update Epreuve_Alpine_Manche Set Altitude_Depart = 1900, Altitude_Arrivee = 1700 Where Code_manche = 2");
  const auto labels = Jury("ALP_RESULTAT");
  for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
           {"DEPART", "2100 m"}, {"ARRIVEE", "1650 m"}, {"DENIVELEE", "450 m"}}) {
    // The value is the label drawn directly after its heading. The second assert keeps at + 1
    // inside the list when the heading is the last text.
    const int at = Index(labels, label);
    ASSERT_GE(at, 0) << label;
    ASSERT_LT(at + 1, static_cast<int>(labels.size())) << label;
    EXPECT_EQ(labels[at + 1], value) << label;
  }
}

// Prints the same data under two document names. The start list keeps the penalty line with its
// list number but leaves blanks where the results show 24.55.
TEST_F(ReportAlpin, AStartListPrintsNoWeatherAndNoPenalty) {
  auto labels = Jury("ALP_DEPART_MANCHE_");
  // Searches within each label, since the weather text follows the heading in the same label.
  for (const std::string& l : labels) EXPECT_EQ(l.find("TEMPS : "), std::string::npos) << l;
  EXPECT_TRUE(Has(labels, "PENALITE DE L'EPREUVE :      (Liste Points N°27)"));
  auto results = Jury("ALP_RESULTAT");
  EXPECT_TRUE(Has(results, "PENALITE DE L'EPREUVE :  24.55    (Liste Points N°27)"));
}

// Race 2's document heads with race 2's jury, course setter and
// forerunners, not race 1's.
TEST_F(ReportAlpin, EachRacesDocumentPrintsItsOwnJuryAndForerunners) {
  // Both races start without forerunners, so a name on the page can only be one of the two
  // inserted next.
  Run("Delete From Epreuve_Alpine_Manche_Ouvreur");
  Run("Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Nation) "
      "Values (1, 1, 1, 1, 'OUVREUR UN', 'FRA'), (1, 2, 1, 1, 'OUVREUR DEUX', 'ITA')");
  Run("Update Epreuve_Alpine Set Nom_dt = 'DELEGUE UN' Where Code_evenement = 1 And Code_epreuve = 1");
  Run("Update Epreuve_Alpine Set Nom_dt = 'DELEGUE DEUX' Where Code_evenement = 1 And Code_epreuve = 2");
  Run("Update Epreuve_Alpine_Manche Set Nom_traceur = 'TRACEUR UN' Where Code_evenement = 1 And Code_epreuve = 1");
  Run("Update Epreuve_Alpine_Manche Set Nom_traceur = 'TRACEUR DEUX' Where Code_evenement = 1 And Code_epreuve = 2");
  // Two races are needed because row 1 is selected below. The load comes after the updates so that
  // it picks them up.
  ASSERT_GT(m_base->LoadEpreuves(1), 1);
  // Race 2 is printed first, then race 1, so a document that kept to the first or to the last race
  // would fail in one of the passes.
  for (int row : {1, 0}) {
    SCOPED_TRACE(row);
    // Selects the race for the report, which has no argument for it. Row 1 is race 2.
    m_base->GetTable("Epreuve")->LoadRow(row);
    const auto labels = Jury("ALP_RESULTAT");
    const std::string own = row == 1 ? "DEUX" : "UN", other = row == 1 ? "UN" : "DEUX";
    // Each prefix is completed with UN or DEUX: the race's own name must be present and the other
    // race's absent.
    for (const char* what : {"DELEGUE ", "OUVREUR ", "TRACEUR "}) {
      EXPECT_TRUE(Has(labels, what + own)) << what;
      EXPECT_FALSE(Has(labels, what + other)) << what;
    }
  }
}

TEST_F(ReportAlpin, FooterOnEveryPageAndTheDelegateOnTheOfficialResults) {
  // SautLigne=5 breaks the page after five rows, which gives the several pages the footer check
  // needs.
  Layout("ALP_RESULTAT_COURSE_OFFICIEL", "SautLigne=5\nOrderBy=Dossard\ncol1=Dossard|3|Dos|\ncol2=Identite|25|Nom|\n");
  auto t = Results();
  ::CReportAlpin doc(false, m_base.get(), "ALP_RESULTAT_COURSE_OFFICIEL", "Résultats"_w, t.get(), m_parent.get(),
                     nullptr);
  doc.Run();
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  ASSERT_GE(d->GetPageCount(), 2);
  // The footer must be on each page with that page's own number, while the delegate's lines are
  // looked for on the last page.
  for (int page = 1; page <= d->GetPageCount(); ++page) {
    const auto labels = Labels(d, page);
    const std::string number = " AAPF0122 (Liste N° 27)   Page n°" + std::to_string(page);
    EXPECT_TRUE(Has(labels, number)) << page;
    EXPECT_TRUE(Has(labels, "VSN-Ski Version 21.1f (nivalo, pour la fédération VSN et les écoles de ski KLE)")) << page;
    EXPECT_TRUE(Has(labels, "16/01/2027 / Serre Chevalier (FRA-AP-05012) / Ski Club de Serre Chevalier")) << page;
  }
  const auto last = Labels(d, d->GetPageCount());
  EXPECT_TRUE(Has(last, "Le Délégué Technique"));
  EXPECT_TRUE(Has(last, "ROCHE Bernard (DT0001 - FRA )"));

  // The ski-school entity: no delegate's lines.
  Run("Update Evenement Set Code_entite = 'KLE' Where Code = 1");
  // The entity was changed in the table alone; the event has to be loaded again before the second
  // report is built.
  ASSERT_TRUE(m_base->LoadEvenement(1));
  auto u = Results();
  ::CReportAlpin kle(false, m_base.get(), "ALP_RESULTAT_COURSE_OFFICIEL", "R", u.get(), m_parent.get(), nullptr);
  kle.Run();
  CReportPreviewDialog* k = Keep(kle.GetDocument());
  EXPECT_FALSE(Has(Labels(k, k->GetPageCount()), "Le Délégué Technique"));
}

TEST_F(ReportAlpin, PageLogosOfTheFirstAndTheFollowingPages) {
  // The second pass leaves LogoPage2 empty. The following pages must then have no logos at all,
  // and not fall back on those of page 1.
  for (bool second : {true, false}) {
    // The PAGE section names the section to use for page 1 and the one for the pages after it;
    // each of these sections lists its pictures by number.
    ProgramFile("Edition/CxtAlpin.Ini", std::string("[PAGE]\nLogoPage1=LOGO1\nLogoPage2=") + (second ? "LOGO2" : "") +
                                            "\n[LOGO1]\nLOGO1=.\\un.png|0|0|200|100|1|\n"
                                            "LOGO2=.\\deux.png|0|0|10%||3|\n[LOGO2]\nLOGO1=.\\trois.png|0|0|||9|\n");
    Layout("ALP_RESULTAT", "SautLigne=3\nOrderBy=Dossard\ncol1=Dossard|3|Dos|\n");
    auto t = Results();
    // Removes from the end upwards, so the indexes still to come do not shift. At most twelve rows
    // remain.
    for (int r = t->GetNbRows() - 1; r >= 12; --r) t->RemoveRows(r, 1);
    ::CReportAlpin doc(false, m_base.get(), "ALP_RESULTAT", "Logos", t.get(), m_parent.get(), nullptr);
    // Three pages: the break after three rows, then two full pages forced
    // by the rows' own height.
    doc.Run();
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    // A page break is followed by PrintHeader, as the logos are checked on the new page after both
    // calls.
    d->PageBreak();
    doc.PrintHeader();
    d->PageBreak();
    doc.PrintHeader();
    ASSERT_GE(d->GetPageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
      std::vector<std::string> files;
      CDiagramEntityContainer* p = d->GetEditor().GetPage(page);
      // Only pictures of the LOGO section count. The type check is also what makes the cast to
      // CReportEntityPicture below valid.
      for (int i = 0; i < p->GetSize(); ++i)
        if (p->GetAt(i)->GetType() == "picture" && p->GetAt(i)->GetSection() == "LOGO") {
          const std::string file = cp1252::ToUtf8(static_cast<CReportEntityPicture*>(p->GetAt(i))->GetFileName().str());
          // Keeps the name after the last slash or backslash. Without either, npos + 1 is 0 and
          // the whole string is kept.
          files.push_back(file.substr(file.find_last_of("\\/") + 1));
        }
      if (page == 1)
        EXPECT_EQ(files, (std::vector<std::string>{"un.png", "deux.png"})) << second;
      else if (second)
        EXPECT_EQ(files, (std::vector<std::string>{"trois.png"})) << page;
      else
        EXPECT_TRUE(files.empty()) << page;
    }
  }
}

TEST_F(ReportAlpin, AnEventWithoutRaceGivesAMessageAndNoDocument) {
  Run("Delete From Epreuve");
  // Loading again after the deletion leaves m_base without a race.
  m_base->LoadEpreuves(1);
  Layout("ALP_RESULTAT", "col1=Dossard|3|Dos|\n");
  auto t = Results();
  TestUser user;
  // Set before the report is built, because the message comes from the constructor: Run is called
  // only after the document is found to be null.
  user.Expect(IDOK, "aucune épreuve"_w);
  const int before = OpenPreviews().GetSize();
  ::CReportAlpin doc(false, m_base.get(), "ALP_RESULTAT", "R", t.get(), m_parent.get(), nullptr);
  EXPECT_EQ(doc.GetDocument(), nullptr);
  EXPECT_EQ(OpenPreviews().GetSize(), before);
  // Run on a report without a document must simply return.
  doc.Run();
}

TEST_F(ReportAlpin, TheSingleRunOptionDropsTps1OnlyForOneRun) {
  // printed is the number of columns left out of the three in the layout.
  struct Case {
    int runs;
    const char* column;
    int printed;
  };
  // One run with Tps1 leaves 2 columns, as the run's time and the total would say the same. Two
  // runs keep all 3, and so does tps1 in lower case: the column name is compared with regard to
  // case.
  for (const Case& c : {Case{1, "Tps1", 2}, Case{2, "Tps1", 3}, Case{1, "tps1", 3}}) {
    ASSERT_NO_FATAL_FAILURE(Discipline("GS", c.runs));
    Layout("ALP_RESULTAT", std::string("col1=Clt|3|Clt|\ncol2=") + c.column + "|6|M1|\ncol3=Tps|6|Total|\n");
    auto t = Results();
    // The last argument turns the option on. The columns are final after construction, so Run is
    // not needed here.
    CReportResultatAlpin doc(false, m_base.get(), "ALP_RESULTAT", "R", t.get(), nullptr, nullptr, true);
    EXPECT_EQ(doc.m_columns.GetSize(), c.printed) << c.runs << c.column;
  }
}

TEST_F(ReportAlpin, StatusHeadingsOfEveryStatusWord) {
  struct Case {
    const char *text, *word;
  };
  // Upper and lower case do not matter, as ABS and dsq show. Dns shares the heading of the absent,
  // and a word that is not known, or an empty one, falls under NON TRAITES.
  for (const Case& c : {Case{"Abd", "ABANDONS"}, Case{"ABS", "ABSENTS"}, Case{"dsq", "DISQUALIFIES"},
                        Case{"Dns", "ABSENTS"}, Case{"Out", "OUT"}, Case{"", "NON TRAITES"}, Case{"Nq", "NON TRAITES"},
                        Case{"Chute", "NON TRAITES"}})
    EXPECT_EQ(StatusHeading(c.text), CString(c.word)) << c.text;

  // On the sample: a heading per status block, none among the timed.
  Run("Update Resultat_Manche Set Tps_chrono = -500 Where Code_coureur In ('VSN271014', 'VSN271021') And Code_manche = 1");
  // The two competitors keep only run 1 with its negative time, which puts them among the
  // ABANDONS.
  Run("Delete From Resultat_Manche Where Code_coureur In ('VSN271014', 'VSN271021') And Code_manche = 2");
  // Sorted and grouped by Tps, so both land in one block and share its heading.
  Layout("ALP_RESULTAT", "OrderBy=Tps\nRupture=Tps\ncol1=Clt|3|Clt|\ncol2=Identite|25|Nom|\ncol3=Tps|8|Total|\n");
  auto t = Results();
  CReportResultatAlpin doc(false, m_base.get(), "ALP_RESULTAT", "R", t.get(), m_parent.get(), nullptr, false);
  doc.Run();
  CReportPreviewDialog* d = Keep(doc.GetDocument());
  // Counts over all pages: two headings would mean one per competitor, none that the group was not
  // recognised.
  int abandons = 0;
  for (int p = 1; p <= d->GetPageCount(); ++p)
    for (const std::string& l : Labels(d, p)) abandons += l == "ABANDONS";
  EXPECT_EQ(abandons, 1);
}

TEST_F(ReportAlpin, TheRunNumberFollowsTheTitle) {
  // Run 12 makes sure that a number of two digits is printed in full.
  for (int run : {2, 12}) {
    // The title comes from the layout, and replaces the one given.
    Layout("ALP_RESULTAT_MANCHE", "Titre=Résultats de la manche\ncol1=Dossard|3|Dos|\n");
    auto t = Results();
    // The run is set before construction, since the title is read without calling Run.
    m_base->SetManche(run);
    CReportResultatMancheAlpin doc(false, m_base.get(), "ALP_RESULTAT_MANCHE", "autre", t.get(), nullptr, nullptr);
    EXPECT_EQ(doc.GetTitle(), CString("Résultats de la manche N° "_w) + std::to_string(run).c_str());
  }
}

// The document of race 2 shows race 2's points of the run: two, where race
// 1 has none.
TEST_F(ReportAlpin, IntermediateTimesAreThoseOfTheDocumentsRace) {
  m_base->SetManche(2);
  // Race 1 gets no intermediate points, so columns for points could not come from it.
  Run("Update Epreuve_Alpine_Manche Set Nb_temps_inter = 0 Where Code_epreuve = 1");
  // Replaces race 2's row for run 2 with one that has two points, whatever the sample held.
  Run("Delete From Epreuve_Alpine_Manche Where Code_epreuve = 2 And Code_manche = 2");
  Run("Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter) Values (1, 2, 2, "
      "2)");
  Layout("ALP_RESULTAT_PERFORMANCE1_DOSSARD", "OrderBy=Dossard\ncol1=Dossard|3|Dos|\ncol2=Tps2|6|M2|\n");
  ASSERT_GT(m_base->LoadEpreuves(1), 1);
  auto t = Results();
  // Must come before the report is built: the constructor lays out the columns from the current
  // race's number of points. The assert below confirms that row 1 is race 2.
  m_base->GetTable("Epreuve")->LoadRow(1);
  ASSERT_EQ(m_base->GetCodeEpreuve(), 2);
  CReportPerformance1Alpin doc(false, m_base.get(), "ALP_RESULTAT_PERFORMANCE1_DOSSARD", "Inter", t.get(), nullptr,
                               nullptr);
  std::vector<std::string> names;
  // The layout's Tps2 is preceded by four columns per point: the time, its rank, the sector to the
  // next point or the finish, and the sector's rank. With Dossard and Tps2 that makes 2 x 4 + 2 =
  // 10.
  for (int i = 0; i < doc.m_columns.GetSize(); ++i) names.push_back(doc.m_columns[i]->m_name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"Dossard", "Tps2 Inter1", "CltI1", "I2-I1", "CltI2-I1", "Tps2 Inter2",
                                             "CltI2", "Fin-I2", "CltFin-I2", "Tps2"}));
}

TEST_F(ReportAlpin, IntermediateTimesOfRunTwoWithThreePoints) {
  m_base->SetManche(2);
  Run("Update Epreuve_Alpine_Manche Set Nb_temps_inter = 3 Where Code_manche = 2");
  // Removes all stored intermediate times, so the ranks below are computed among the three bibs
  // inserted here.
  Run("Delete From Resultat_Inter");
  // Bibs 1, 2, 3: the first two share the time at point 1.
  struct Inter {
    const char* code;
    int point, time;
  };
  // Times are in milliseconds from the start. Bib 3 has no time at point 2, which leaves a gap
  // between two points that are known.
  const Inter inters[] = {{"VSN271007", 1, 20000}, {"VSN271014", 1, 20000}, {"VSN271021", 1, 21000},
                          {"VSN271007", 2, 40000}, {"VSN271014", 2, 39000}, {"VSN271007", 3, 61000},
                          {"VSN271014", 3, 60000}, {"VSN271021", 3, 62000}};
  for (const Inter& i : inters)
    Run(std::string("Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
                    "Values (1, '") + i.code + "', 2, " + std::to_string(i.point) + ", " + std::to_string(i.time) + ")");
  // Run 2's finish times are replaced for these three; bib 3 gets a negative time, meaning no
  // finish.
  Run("Delete From Resultat_Manche Where Code_manche = 2 And Code_coureur In ('VSN271007', 'VSN271014', 'VSN271021')");
  for (const auto& [code, time] : {std::pair<const char*, int>{"VSN271007", 75500}, {"VSN271014", 74000},
                                   {"VSN271021", -500}})
    Run(std::string("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '") +
        code + "', 2, " + std::to_string(time) + ")");
  Layout("ALP_RESULTAT_PERFORMANCE1_DOSSARD", "OrderBy=Dossard\ncol1=Dossard|3|Dos|\ncol2=Tps2|6|M2|\n");
  // The constructor also writes the computed sectors and ranks into this table, which is why the
  // checks read them from t without a call to Run.
  auto t = Results();
  CReportPerformance1Alpin doc(false, m_base.get(), "ALP_RESULTAT_PERFORMANCE1_DOSSARD", "Inter", t.get(), nullptr,
                               nullptr);
  const char* printed[] = {"Dossard",     "Tps2 Inter1", "CltI1",       "I2-I1",  "CltI2-I1", "Tps2 Inter2", "CltI2",
                           "I3-I2",       "CltI3-I2",    "Tps2 Inter3", "CltI3",  "Fin-I3",   "CltFin-I3",   "Tps2"};
  // Three points give 3 x 4 + 2 = 14 columns. The count is asserted first because the loop below
  // indexes up to 13.
  ASSERT_EQ(doc.m_columns.GetSize(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(doc.m_columns[i]->m_name, CString(printed[i])) << i;
  // The time column is headed Int1 and its rank column has no heading.
  EXPECT_EQ(doc.m_columns[1]->m_label, CString("Int1"));
  EXPECT_TRUE(doc.m_columns[2]->m_label.IsEmpty());
  EXPECT_EQ(doc.m_columns[1]->m_justification, CString("R"));
  // Bib order kept (the code ending in _DOSSARD), ranks computed by time.
  ASSERT_EQ(t->GetLong("Dossard", 0), 1);
  ASSERT_EQ(t->GetLong("Dossard", 1), 2);
  ASSERT_EQ(t->GetLong("Dossard", 2), 3);
  // The last sector is the finish time less the last point: 75500 - 61000 = 14500.
  EXPECT_EQ(t->GetLong("Fin-I3", 0), 14500);
  // Equal times at point 1 share rank 1; the next takes place 3.
  EXPECT_EQ(t->GetLong("CltI1", 0), 1);
  EXPECT_EQ(t->GetLong("CltI1", 1), 1);
  EXPECT_EQ(t->GetLong("CltI1", 2), 3);
  // Bib 3 has no point 2: no sectors around it, no rank there.
  EXPECT_TRUE(t->IsNull("I2-I1", 2));
  // Both sectors that touch the missing point stay null instead of being computed from 0.
  EXPECT_TRUE(t->IsNull("I3-I2", 2));
  EXPECT_TRUE(t->IsNull("CltI2", 2));
  // Bib 3 did not finish: no last sector; his points are still ranked.
  EXPECT_TRUE(t->IsNull("Fin-I3", 2));
  EXPECT_TRUE(t->IsNull("CltFin-I3", 2));
  // At point 3 the times are 60000, 61000 and 62000 for bibs 2, 1 and 3, so bib 3 is third
  // although he did not finish.
  EXPECT_EQ(t->GetLong("CltI3", 2), 3);
  // Sectors: bib 1 20 s then 21 s; bib 2 19 s then 21 s.
  EXPECT_EQ(t->GetLong("I2-I1", 0), 20000);
  // Bib 2 takes 39000 - 20000 = 19000 from point 1 to point 2, against 20000 for bib 1, and is
  // therefore ranked first in the sector.
  EXPECT_EQ(t->GetLong("I2-I1", 1), 19000);
  EXPECT_EQ(t->GetLong("CltI2-I1", 0), 2);
  EXPECT_EQ(t->GetLong("CltI2-I1", 1), 1);
}

}  // namespace

// Checks two rules at once: the gap is measured from the best of the competitor's own race, and it
// is taken between the printed hundredths, not the stored milliseconds.
TEST_F(ReportAlpin, OnATableOfBothRacesEachGapIsFromItsOwnRacesBest) {
  // Everyone slower than the three set below; the ladies' best total
  // 1:40.009, printed 1:40.00, the men's 1:30.00, the second lady's
  // 1:41.238, printed 1:41.23: 1.23 behind her winner as printed.
  auto ladies = Query("Select Code_coureur, Nom From Resultat Where Code_evenement = 1 And Sexe = 'F' Order By Dossard");
  auto men = Query("Select Code_coureur, Nom From Resultat Where Code_evenement = 1 And Sexe = 'M' Order By Dossard");
  // The rows read below, two women and one man, must exist.
  ASSERT_GE(ladies->GetNbRows(), 2);
  ASSERT_GE(men->GetNbRows(), 1);
  // Comes before the three times are set, or they would be shifted as well. The condition leaves
  // negative status values as they are.
  Run("Update Resultat_Manche Set Tps_chrono = Tps_chrono + 20000 Where Tps_chrono > 0");
  // Replaces both runs of a competitor, so nothing from the sample remains in the total.
  auto times = [&](const CString& code, int run1, int run2) {
    Run("Delete From Resultat_Manche Where Code_coureur = '" + code.str() + "'");
    Run("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '" +
        code.str() + "', 1, " + std::to_string(run1) + "), (1, '" + code.str() + "', 2, " + std::to_string(run2) +
        ")");
  };
  // The totals are 100009, 101238 and 90000. The stored difference of the women is 1229, which
  // would print as 1.22; between the printed times it is 101.23 - 100.00 = 1.23. Measured from the
  // man's 90.00, the first woman would show 10.00 instead of 0.00.
  times(ladies->GetString("Code_coureur", 0), 50009, 50000);
  times(ladies->GetString("Code_coureur", 1), 50000, 51238);
  times(men->GetString("Code_coureur", 0), 45000, 45000);
  Layout("ALP_RESULTAT", "OrderBy=Tps\ncol1=Clt|3|Clt|\ncol2=Nom|20|Nom|\ncol3=Tps|8|Total|\ncol4=@ECART_TOTAL|8|Ecart|\n");
  auto t = Results();
  CReportResultatAlpin doc(false, m_base.get(), "ALP_RESULTAT", "R", t.get(), m_parent.get(), nullptr, false);
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "gaps-of-both-races.pdf");
  // The last column of the competitor's line, its leading zeros dropped.
  auto gap = [&](const CString& name) {
    std::istringstream in(text);
    // Goes through the extracted text line by line and stops at the competitor's row.
    for (std::string l; std::getline(in, l);) {
      std::istringstream words(l);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
      // A row reads rank, name, total, gap, so the name is the second word and at least four are
      // needed. This relies on names of a single word.
      if (w.size() < 4 || w[1] != cp1252::ToUtf8(name.str())) continue;
      // The gap is the last word. Zeros are dropped from the front while a digit follows, so 01.23
      // becomes 1.23 and 0.00 keeps its zero.
      std::string g = w.back();
      while (g.size() > 1 && g[0] == '0' && g[1] != '.') g.erase(0, 1);
      return g;
    }
    // A text that no gap can equal, so a missing competitor shows up as such in the failure
    // message.
    return std::string("(absent)");
  };
  EXPECT_EQ(gap(men->GetString("Nom", 0)), "0.00");
  EXPECT_EQ(gap(ladies->GetString("Nom", 0)), "0.00");
  EXPECT_EQ(gap(ladies->GetString("Nom", 1)), "1.23");
}
