// The ski-school challenge between centres and the qualification draws, on
// SQLite and MariaDB: scores and codes written in one transaction, a race
// without event left for later, a refusing database leaving nothing
// half-written.
#include "documents/ReportChallengePerformance.h"

#include <algorithm>

#include "documents/ReportResultatQualifKle.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Each test runs on a fresh copy of the sample competition with the school event open and run 1
// current. Its helpers write rows or a layout, have the document code work on them, then read back
// the database or the drawn labels.
class SchoolDraws : public DocumentsTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // A fatal failure inside a helper only leaves that helper, so the wrapper is what stops SetUp
    // before it uses a base that was not opened.
    ASSERT_NO_FATAL_FAILURE(OpenSample(GetParam()));
    // On a skip OpenSample returns early and m_base stays null; OpenEvent would dereference it.
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
    m_base->SetManche(1);
  }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  // One cell of a query as text, "" for null or no row.
  std::string Db(const std::string& sql) {
    // Null, no row and an empty text all give "", so a test that must know whether rows exist
    // counts them instead. Feeding "" to std::stod throws, which ends the test as a failure.
    auto t = Query(sql);
    if (!t || t->GetNbRows() == 0 || t->IsNullAt(0, 0)) return std::string();
    return cp1252::ToUtf8(t->GetStringAt(0, 0).str());
  }
  // Makes the database reject each row that a `when` statement touches in the table, so that the
  // code under test meets a refusal in mid-transaction. Rows the test itself needs there must be
  // written before this call. The trigger name is fixed, so one call per database.
  void Refuse(const char* table, const char* when) {
    // The two engines raise an error from a trigger differently: SQLite by Raise(Abort), MariaDB
    // by a Signal with the state for user-defined errors.
    if (IsSqlite())
      Run(std::string("Create Trigger refuse Before ") + when + " On " + table +
          " Begin Select Raise(Abort, 'refus'); End");
    else
      Run(std::string("Create Trigger refuse Before ") + when + " On " + table +
          " For Each Row Begin Signal Sqlstate '45000' Set Message_text = 'refus'; End");
  }
  // Registers a race that counts for the challenge; "?" for sexe or categ stands for all of them.
  // Traitement is not given, so the race starts unmarked and is still to be scored. The correction
  // goes in unquoted as a number, and the texts are not escaped, so they must hold no apostrophe.
  void CountingRace(const char* code, int event, const char* libelle, const char* sexe, const char* categ,
                    const char* correction) {
    Run(std::string("Insert Into Evenement_Performance (Code_epreuve, Code_evenement, Libelle, Sexe, Categ, "
                    "Correction) Values ('") +
        code + "', " + std::to_string(event) + ", '" + libelle + "', '" + sexe + "', '" + categ + "', " + correction +
        ")");
  }
  // Replaces the whole EDITION.INI, so a second call drops the section of the first. A test that
  // needs two sections writes them in one ProgramFile call.
  void Layout(const std::string& section, const std::string& columns) {
    ProgramFile("EDITION.INI", "[" + section + "]\nEntetePlus=0\n" + columns);
  }
  // The labels of every page in drawing order.
  static std::vector<std::string> Labels(CReportPreviewDialog* doc) {
    std::vector<std::string> texts;
    // Pages are numbered from 1, the entities on them from 0. A null document gives an empty list,
    // so the checks on its labels fail rather than crash.
    for (int page = 1; doc && page <= doc->GetPageCount(); ++page) {
      CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
      for (int i = 0; i < p->GetSize(); ++i)
        if (p->GetAt(i)->GetType() == "report_label") texts.push_back(cp1252::ToUtf8(p->GetAt(i)->GetText().str()));
    }
    return texts;
  }
  // Position of the first label equal to the whole text, or -1. The match is exact: the padding
  // before a total, as in "   71.43", is part of it.
  static int Index(const std::vector<std::string>& texts, const std::string& what) {
    auto it = std::find(texts.begin(), texts.end(), what);
    return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
  }
};

// ---- challenge

TEST_P(SchoolDraws, CountingRacesScoredIntoTheBestPupilOfEachCentre) {
  // Both sexes of U12: 7 starters (the abandon and the disqualified count),
  // 100 − 100 r / 7 for ranks 1 to 5. The girls of every category: 5
  // starters (the absent does not count), 5 + 100 − 100 r / 5.
  CountingRace("CH1", 2, "Flocons U12", "?", "U12", "0");
  CountingRace("CH2", 2, "Flocons filles", "F", "?", "5");
  // No event 99 is there to score from, which brings up the message box expected below.
  CountingRace("CH9", 99, "Épreuve fantôme", "?", "?", "0");
  Layout("KLE_RESULTAT_PERFORMANCE", "col1=Identite|25|Nom|\ncol2=Epreuve|20|Epreuve|\ncol3=Pts|7|Pts|R|\n");
  TestUser user;
  user.Expect(IDOK, CReportChallengePerformance::MissingEventMessage());
  // Forgets the statements of the setup, so that the count further down sees the scoring alone.
  m_db.Sent().clear();
  auto t = CReportChallengePerformance::ChallengeTable(m_base.get());
  CReportChallengePerformance doc(false, m_base.get(), "KLE_RESULTAT_PERFORMANCE", "Challenge", t.get(),
                                  m_parent.get(), nullptr);
  struct Stored {
    const char* race;
    const char* centre;
    const char* coureur;
    const char* pts;
  };
  // Ranks behind the points: in CH1, C02 has rank 1 (100 − 100/7 = 85.71), C03 rank 2 (71.43) and
  // C01 rank 3 (57.14); in CH2, C01 has rank 1 (105 − 20 = 85) and C02 rank 3 (105 − 60 = 45).
  // These are read before doc.Run(), so scoring must be finished once the document is constructed.
  for (const Stored& s : {Stored{"CH1", "C01", "KLE0101", "57.14"}, Stored{"CH1", "C02", "KLE0102", "85.71"},
                          Stored{"CH1", "C03", "KLE0104", "71.43"}, Stored{"CH2", "C01", "KLE0101", "85"},
                          Stored{"CH2", "C02", "KLE0105", "45"}}) {
    const std::string where = std::string(" From Resultat_Performance Where Code_epreuve = '") + s.race +
                              "' And Code_kle = '" + s.centre + "'";
    EXPECT_EQ(Db("Select Code_coureur" + where), s.coureur) << s.race << " " << s.centre;
    EXPECT_NEAR(std::stod(Db("Select Pts" + where)), std::stod(s.pts), 0.001) << s.race << " " << s.centre;
  }
  EXPECT_EQ(Db("Select Count(*) From Resultat_Performance"), "5");
  EXPECT_EQ(Db("Select Traitement From Evenement_Performance Where Code_epreuve = 'CH1'"), "X");
  EXPECT_EQ(Db("Select Traitement From Evenement_Performance Where Code_epreuve = 'CH2'"), "X");
  EXPECT_EQ(Db("Select Traitement From Evenement_Performance Where Code_epreuve = 'CH9'"), "")
      << "a race without its event is left for later";
  // Scoring must leave the current event of the base as it found it.
  EXPECT_EQ(m_base->GetCodeEvenement(), sample::kSchoolEvent);
  if (IsSqlite()) {
    // Per race one delete at most, one insert and the mark: no statement per pupil.
    int writes = 0;
    for (const std::string& s : m_db.Sent())
      if (s.rfind("Insert Into Resultat_Performance", 0) == 0 || s.rfind("Update Evenement_Performance", 0) == 0)
        ++writes;
    // Two scored races, each with one insert for all its centres and one mark: 2 × 2 = 4. CH9 adds
    // nothing.
    EXPECT_EQ(writes, 4);
  }

  // 57.14 + 85 = 142.14; 85.71 + 45 = 130.71; 71.43.
  doc.Run();
  const auto labels = Labels(Keep(doc.GetDocument()));
  const int first = Index(labels, "1) ESF Serre Chevalier :  142.14");
  const int second = Index(labels, "2) ESI Briançon :  130.71");
  const int third = Index(labels, "3) ESF Montgenèvre :   71.43");
  // Stops here when the heading is missing, since -1 would make the lookups below read the wrong
  // labels. The three labels after the heading are the columns of the first result, in layout
  // order.
  ASSERT_GE(first, 0);
  EXPECT_GT(second, first);
  EXPECT_GT(third, second);
  EXPECT_EQ(labels[first + 1], "ARNAUD Lina") << "its best result first";
  EXPECT_EQ(labels[first + 2], "Flocons filles");
  EXPECT_DOUBLE_EQ(std::stod(labels[first + 3]), 85.0);
}

TEST_P(SchoolDraws, EightBestOfElevenRoundedTotalsCutNamesAndASecondPrint) {
  // Stored results only: the centre C09 has 11 of them (10 to 20 points),
  // C08 one of 153.456.
  for (int i = 0; i < 11; ++i) {
    // Races P10 to P20 carry 10 to 20 points. They are already marked 'X', so they are not scored
    // again and the stored points stand.
    const std::string race = "P" + std::to_string(10 + i);
    Run("Insert Into Evenement_Performance (Code_epreuve, Code_evenement, Libelle, Sexe, Categ, Correction, "
        "Traitement) Values ('" + race + "', 2, 'Course " + race + "', '?', '?', 0, 'X')");
    Run("Insert Into Resultat_Performance (Code_epreuve, Code_kle, Code_coureur, Nom, Prenom, Kle, Pts) Values ('" +
        race + "', 'C09', 'ABC0457', 'DE LA FONTAINE-BEAUREGARD', 'Marie-Hélène', 'ESF Vars', " +
        std::to_string(10 + i) + ")");
  }
  Run("Insert Into Resultat_Performance (Code_epreuve, Code_kle, Code_coureur, Nom, Prenom, Kle, Pts) Values "
      "('P10', 'C08', 'KLE0042', 'ROUX', 'Lou', 'ESF Risoul', 153.456)");
  Layout("KLE_RESULTAT_PERFORMANCE", "col1=Identite|32|Nom|\ncol2=CodeReduit|5|N|R|\ncol3=Pts|7|Pts|R|\n");
  const std::string ascii = m_data->file("challenge.txt");
  // The second print works on the same rows and the same file: totals must not grow and the file
  // must not be appended to.
  for (int print = 0; print < 2; ++print) {
    ReportRunOptions options;
    options.asciiFile = ascii.c_str();
    auto t = CReportChallengePerformance::ChallengeTable(m_base.get());
    CReportChallengePerformance doc(false, m_base.get(), "KLE_RESULTAT_PERFORMANCE", "Challenge", t.get(),
                                    m_parent.get(), &options);
    // 153.456 is kept as 153.46; 20 + 19 + ... + 13 = 132.
    int c08 = -1, c09 = -1;
    // A centre has one row per result, so the first row of each is kept; row 0 belonging to C08
    // shows the order by total.
    for (int r = 0; r < t->GetNbRows(); ++r) {
      if (t->GetString("Code_kle", r) == "C08" && c08 < 0) c08 = r;
      if (t->GetString("Code_kle", r) == "C09" && c09 < 0) c09 = r;
    }
    ASSERT_EQ(c08, 0) << "the best total first";
    EXPECT_DOUBLE_EQ(t->GetDouble("PtsTotal", c08), 153.46);
    EXPECT_DOUBLE_EQ(t->GetDouble("PtsTotal", c09), 132.0);
    // 25 characters of name, a space and the first 4 of the first name make 30, although the
    // column is 32 wide.
    EXPECT_EQ(t->GetString("Identite", c09), "DE LA FONTAINE-BEAUREGARD Mari") << "30 characters";
    // ABC0457 becomes the number 457, without its letters and leading zero.
    EXPECT_EQ(t->GetLong("CodeReduit", c09), 457);
    doc.Run();
    const auto labels = Labels(Keep(doc.GetDocument()));
    EXPECT_GE(Index(labels, "1) ESF Risoul :  153.46"), 0) << print;
    EXPECT_GE(Index(labels, "2) ESF Vars :  132.00"), 0) << print;
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "DE LA FONTAINE-BEAUREGARD Mari"), 8)
        << "the eight best results only";
    // The ASCII edition: this print's lines, the 8 best of each centre.
    std::ifstream in(ascii, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("1)|ESF Risoul| :  153.46\r\n"), std::string::npos) << text;
    // 13 points is the eighth best of 20 down to 10, so it is the last line kept and 12 must not
    // appear.
    EXPECT_NE(text.find("DE LA FONTAINE-BEAUREGARD Mari|457|13.00|\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("|12.00|"), std::string::npos);
    // Nine result lines, 8 for C09 and 1 for C08, plus two more lines for each of the two centres:
    // 13. An appended second print would give 26.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * 2 + 9) << "one print only";
  }
  // The chooser's preview-only choice writes no file.
  std::remove(ascii.c_str());
  ReportRunOptions off;
  off.asciiFile = ascii.c_str();
  // The switch must win over the file name, which is still set. The old file was removed first, so
  // its existence would prove a new write.
  off.asciiOff = 1;
  auto t = CReportChallengePerformance::ChallengeTable(m_base.get());
  CReportChallengePerformance doc(false, m_base.get(), "KLE_RESULTAT_PERFORMANCE", "Challenge", t.get(),
                                  m_parent.get(), &off);
  doc.Run();
  Keep(doc.GetDocument());
  EXPECT_FALSE(std::filesystem::exists(ascii));
}

TEST_P(SchoolDraws, ARefusedRaceWritesNeitherScoresNorMark) {
  CountingRace("CH1", 2, "Flocons U12", "?", "U12", "0");
  // Only the inserts of scores are refused; the mark itself could still be written. Finding none
  // shows that scores and mark stand or fall together.
  Refuse("Resultat_Performance", "Insert");
  TestUser user;
  user.Expect(IDOK, "Challenge : l'épreuve CH1 n'a pas pu être enregistrée, rien n'a été écrit pour elle."_w);
  auto t = CReportChallengePerformance::ChallengeTable(m_base.get());
  CReportChallengePerformance doc(false, m_base.get(), "KLE_RESULTAT_PERFORMANCE", "Challenge", t.get(),
                                  m_parent.get(), nullptr);
  Keep(doc.GetDocument());
  EXPECT_EQ(Db("Select Count(*) From Resultat_Performance"), "0");
  EXPECT_EQ(Db("Select Traitement From Evenement_Performance Where Code_epreuve = 'CH1'"), "");
}

// ---- qualification

struct Qualified {
  // Run 1 times in thousandths of a second for KLE0101 to KLE0103; `codes` follows the same order,
  // with "" for a pupil not qualified.
  std::vector<long> run1;
  int places;
  std::vector<std::string> codes;
};

// Places are counted in pupils, codes by dense rank. With 2 places, a tie for first fills both, so
// the third pupil gets nothing although the next rank would be 2. A tie for second begins inside
// the cut, so both are taken and three pupils qualify.
TEST_P(SchoolDraws, DenseRanksAndTiesAtTheCut) {
  // Three pupils of run 1 only; the others slower.
  for (const Qualified& q : {Qualified{{50100, 50100, 50300}, 2, {"A-1", "A-1", ""}},
                             Qualified{{50100, 50300, 50300}, 2, {"A-1", "A-2", "A-2"}}}) {
    // Puts everyone with a time behind the three pupils and wipes the times of the previous case,
    // so it must come before the loop. Pupils without a positive time are left as they are.
    Run("Update Resultat_Manche Set Tps_chrono = 59000 Where Code_evenement = 2 And Code_manche = 1 And Tps_chrono > 0");
    for (int i = 0; i < 3; ++i)
      Run("Update Resultat_Manche Set Tps_chrono = " + std::to_string(q.run1[i]) +
          " Where Code_evenement = 2 And Code_manche = 1 And Code_coureur = 'KLE010" + std::to_string(i + 1) + "'");
    Layout("KLE_RESULTAT_QUALIF", "col1=Critere|5|Q|\ncol2=Identite|20|Nom|\n");
    // Loaded after the updates, so that the table holds the new times.
    auto t = Results();
    CReportResultatQualifKle doc(false, m_base.get(), "KLE_RESULTAT_QUALIF", "Q", t.get(), m_parent.get(), nullptr,
                                 false, q.places, 0, 0, false, true);
    Keep(doc.GetDocument());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Db("Select Critere From Resultat Where Code_evenement = 2 And Code_coureur = 'KLE010" +
                   std::to_string(i + 1) + "'"),
                q.codes[i])
          << i;
  }
}

TEST_P(SchoolDraws, ThreeDrawsHandSetCodesHeadingsAndTheRest) {
  // Run 1: 50.10 ARNAUD and BARRE tie, then CHABERT 50.30; run 2: DUMAS 49.80,
  // BARRE 50.50 (already A-), ARNAUD 51.00 (already A-), ...; total: BARRE
  // 1:40.60, DUMAS, ARNAUD, CHABERT 1:42.30, EYMARD 1:45.00.
  Run("Update Resultat Set Critere = 'X' Where Code_evenement = 2 And Code_coureur = 'KLE0112'");
  ProgramFile("EDITION.INI", "[KLE_RESULTAT_QUALIF]\ncol1=Critere|5|Q|\ncol2=Identite|20|Nom|\n"
                             "[KLE_RESULTAT_B_QUALIF]\ncol1=Critere|5|Q|\ncol2=Identite|20|Nom|\n");
  struct Expected {
    const char* code;
    const char* coureur;
  };
  {
    auto t = Results();
    CReportResultatQualifKle doc(false, m_base.get(), "KLE_RESULTAT_QUALIF", "Q", t.get(), m_parent.get(), nullptr,
                                 false, 1, 1, 2, false, true);
    doc.Run();
    // The places are 1 for run 1, 1 for run 2 and 2 for the total. The tie gives two A-1. In the
    // total BARRE, DUMAS and ARNAUD already hold a code, so the places pass to CHABERT and EYMARD.
    // The 'X' set by hand on KLE0112 is cleared in this draw.
    for (const Expected& e : {Expected{"A-1", "KLE0101"}, Expected{"A-1", "KLE0102"}, Expected{"B-1", "KLE0104"},
                              Expected{"T-1", "KLE0103"}, Expected{"T-2", "KLE0105"}, Expected{"", "KLE0106"},
                              Expected{"", "KLE0112"}})
      EXPECT_EQ(Db(std::string("Select Critere From Resultat Where Code_evenement = 2 And Code_coureur = '") +
                   e.coureur + "'"),
                e.code)
          << e.coureur;
    const auto labels = Labels(Keep(doc.GetDocument()));
    const int m1 = Index(labels, "Qualifiés Manche 1"), m2 = Index(labels, "Qualifiés Manche 2"),
              total = Index(labels, "Qualifiés Au Total des 2 Manches");
    ASSERT_GE(m1, 0);
    EXPECT_EQ(labels[m1 + 1], "A-1");
    // BARRE's total, 50.10 + 50.50 = 1:40.60, beats ARNAUD's 50.10 + 51.00 = 1:41.10.
    EXPECT_EQ(labels[m1 + 2], "BARRE Tom") << "the tied by their rank";
    EXPECT_GT(m2, m1);
    EXPECT_GT(total, m2);
    EXPECT_EQ(Index(labels, "Suite Classement Total des 2 Manches"), -1);
    EXPECT_EQ(Index(labels, "FABRE Noah"), -1) << "printRest off";
  }
  {
    // Braced codes keep a criterion set by hand; printRest adds the others,
    // never the pupil absent in both runs.
    Run("Update Resultat Set Critere = null Where Code_evenement = 2");
    // Comes after the clearing, which would wipe it too; the table is then read again so the draw
    // starts from these codes.
    Run("Update Resultat Set Critere = 'X' Where Code_evenement = 2 And Code_coureur = 'KLE0112'");
    auto t = Results();
    CReportResultatQualifKle doc(false, m_base.get(), "KLE_RESULTAT_B_QUALIF", "Q", t.get(), m_parent.get(), nullptr,
                                 false, 1, 1, 2, true, false);
    doc.Run();
    EXPECT_EQ(Db("Select Critere From Resultat Where Code_evenement = 2 And Code_coureur = 'KLE0101'"), "{a-1}");
    EXPECT_EQ(Db("Select Critere From Resultat Where Code_evenement = 2 And Code_coureur = 'KLE0104'"), "{b-1}");
    EXPECT_EQ(Db("Select Critere From Resultat Where Code_evenement = 2 And Code_coureur = 'KLE0112'"), "X");
    const auto labels = Labels(Keep(doc.GetDocument()));
    EXPECT_GE(Index(labels, "Suite Classement Total des 2 Manches"), 0);
    EXPECT_GE(Index(labels, "FABRE Noah"), 0);
    EXPECT_EQ(Index(labels, "MICHEL Sam"), -1) << "a hand-set code that sorts before {";
    EXPECT_EQ(Index(labels, "ISNARD Léna"), -1) << "absent in both runs";
  }
}

TEST_P(SchoolDraws, RankFormatsByNumberOfPlacesAndARefusalTakesTheCodesBack) {
  for (const auto& [places, code] : std::vector<std::pair<int, const char*>>{
           {9, "7"}, {10, "07"}, {25, "07"}, {100, "007"}, {1000, "0007"}, {10000, "7"}}) {
    // The rank is padded to the digits of the number of places, so that codes sort as text in rank
    // order: 2 digits from 10, 3 from 100, 4 from 1000. At 10000 the padding is dropped.
    EXPECT_EQ(FormatInt(CReportResultatQualifKle::RankFormat(places), 7), code) << places;
  }
  Run("Update Resultat Set Critere = 'Z' Where Code_evenement = 2");
  Layout("KLE_RESULTAT_QUALIF", "col1=Critere|5|Q|\ncol2=Identite|20|Nom|\n");
  auto t = Results();
  // Installed last, because the trigger would also refuse the update that sets 'Z'.
  Refuse("Resultat", "Update");
  TestUser user;
  user.Expect(IDOK, "Qualification impossible : la base a refusé les codes de qualification, rien n'a été "
                    "enregistré."_w);
  CReportResultatQualifKle doc(false, m_base.get(), "KLE_RESULTAT_QUALIF", "Q", t.get(), m_parent.get(), nullptr,
                               false, 50, 50, 0, true, true);
  Keep(doc.GetDocument());
  EXPECT_EQ(Db("Select Count(*) From Resultat Where Code_evenement = 2 And Critere = 'Z'"), "12");
  // Rolling back the database does not touch the table in memory, so its codes must be put back as
  // well.
  for (int r = 0; r < t->GetNbRows(); ++r) EXPECT_EQ(t->GetString("Critere", r), "Z") << r;
}

NIVALO_BOTH_ENGINES(SchoolDraws);

}  // namespace
