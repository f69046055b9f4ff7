// The Nordic results on the sample: the official results written back as
// printed, in one transaction that a refusing database takes back whole
// while the document still prints (SQLite and MariaDB); the question on
// the competitors without a time; the handisport times.
#include "documents/ReportResultatFond.h"

#include "platform/UserInterface.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// A result that is not whole is cut, not rounded: 50 % of 3 ms is 1.5 ms and gives 1. The other
// rows come out whole, such as 85 % of 600000, which is 510000, so an error in the double
// arithmetic that fell just short would show as one millisecond less.
TEST(NordicResultsRules, HandisportTimesAreThePercentageTruncatedToTheMillisecond) {
  const struct {
    double percent;
    int32_t raw, expected;
  } cases[] = {{85, 600000, 510000}, {50, 3, 1}, {100, 61234, 61234}, {33, 1000, 330}};
  for (const auto& c : cases) EXPECT_EQ(CReportResultatFond::HandicapTime(c.percent, c.raw), c.expected) << c.raw;
}

class NordicResults : public DocumentsTest, public ::testing::WithParamInterface<Engine> {
 protected:
  // The base fixture comes first, then the program folder, then the sample for the engine under
  // test. An ASSERT or a skip inside OpenSample leaves that function alone, so both outcomes are
  // tested here before any SQL runs.
  void SetUp() override {
    DocumentsTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample(GetParam()));
    if (IsSkipped()) return;
    // Event 8 loses its stored ranks, points and times, so that a value found there after a
    // document has run was written by that document.
    Run("Update Resultat Set Clt = null, Cltc = null, Pts = null, Tps = null, Medaille = null Where Code_evenement = 8");
  }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  // The event is opened before its results are read and before the distance is taken from the
  // current Epreuve record. The caller owns the table while the documents get a bare pointer to
  // it, so the tests declare the table ahead of the document.
  std::unique_ptr<CSqlTableChrono> Race(int event) {
    OpenEvent(event);
    auto t = Results();
    t->m_categ = "*";
    t->m_sexe = "T";
    t->m_distance = m_base->GetTable("Epreuve")->GetRecord().GetString("Distance");
    return t;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // Each search starts where the previous match ended, so an item listed twice must be printed
  // twice, and a name found only ahead of its heading fails.
  static ::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& items) {
    size_t at = 0;
    for (const std::string& item : items) {
      const size_t here = text.find(item, at);
      if (here == std::string::npos) return ::testing::AssertionFailure() << item << " not after " << at;
      at = here + item.size();
    }
    return ::testing::AssertionSuccess();
  }
  // Joins the first two columns with a space and converts them to UTF-8, the form in which the
  // expected names of the printed text are written. A query that gives no table yields an empty
  // list.
  std::vector<std::string> Names(const std::string& sql) {
    auto t = Query(sql);
    std::vector<std::string> names;
    for (int i = 0; t && i < t->GetNbRows(); ++i)
      names.push_back(cp1252::ToUtf8((t->GetStringAt(0, i) + " " + t->GetStringAt(1, i)).str()));
    return names;
  }
  // A failed query, an empty result and a null all give -999, so none of them can pass for an
  // expected count of 0.
  long Number(const std::string& sql) {
    auto t = Query(sql);
    return t && t->GetNbRows() && !t->IsNullAt(0, 0) ? t->GetLongAt(0, 0) : -999;
  }
};

TEST_P(NordicResults, TheOfficialResultsAreWrittenBackAsPrinted) {
  auto t = Race(sample::kNordicEvents[0]);
  // "OFFICIEL": no question (the scripted user fails on one).
  TestUser user;
  CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr, true);
  // Read before Run: whether the runners without a result are printed is already settled by the
  // constructor.
  EXPECT_TRUE(doc.PrintsNonProcessed());
  doc.Run();
  EXPECT_TRUE(doc.GetWriteError().IsEmpty()) << doc.GetWriteError().str();
  const std::string text = IsSqlite() ? KeptDocument(Keep(doc.GetDocument()), "nordic-official-results")
                                      : Pdf(Keep(doc.GetDocument()), "nordic-official-results-mariadb.pdf");
  // The ranked by their written rank, then the others under their status.
  const std::vector<std::string> ranked =
      Names("Select Nom, Prenom From Resultat Where Code_evenement = 8 And Clt > 0 Order By Clt");
  // An ASSERT, since front() on an empty list would be undefined.
  ASSERT_EQ(ranked.size(), 9u);
  EXPECT_EQ(ranked.front(), "CHEVALLIER Luc");
  // The expected text is built from the database: the nine names in written rank order, then each
  // status heading followed by a runner listed under it, then the signature line.
  std::vector<std::string> order = ranked;
  for (const char* s : {"ABANDONS", "LAURENT Éric", "DISQUALIFIES", "NOVEL Alain", "ABSENTS", "PERRIN Guy",
                        "NON TRAITES", "REY Sophie", "Le Délégué Technique"})
    order.push_back(s);
  EXPECT_TRUE(InOrder(text, order)) << text;
  // The times written are the race's, statuses included.
  EXPECT_EQ(Number("Select Count(*) From Resultat r Join Resultat_Manche m On m.Code_evenement = r.Code_evenement And "
                   "m.Code_coureur = r.Code_coureur Where r.Code_evenement = 8 And r.Tps = m.Tps_chrono"),
            12);
  // In SQL a comparison with null is not true, so the count above leaves out a runner with a null
  // on either side. NOR0113 is looked up apart and must hold a written 0, not a null.
  EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_coureur = 'NOR0113' And Code_evenement = 8 And Tps = 0"),
            1);
  // Nine ranked runners with points and four without make thirteen, the four matching the one name
  // expected under each of the four status headings.
  EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_evenement = 8 And Pts Is Null"), 4);
  EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_evenement = 8 And Pts Is Not Null And Clt > 0"), 9);
  EXPECT_EQ(Number("Select Clt From Resultat Where Code_coureur = 'NOR0101' And Code_evenement = 8"), 2);
}

TEST_P(NordicResults, ARefusedRowLeavesNoneWrittenAndTheDocumentStillPrints) {
  // The trigger refuses a single runner, NOR0105, in the dialect of each engine. The error undoes
  // the failing statement but not the earlier ones of the transaction, so rows already updated
  // disappear only if the writer rolls back.
  if (IsSqlite())
    Run("Create Trigger refuse Before Update On Resultat When new.Code_coureur = 'NOR0105' Begin Select "
        "Raise(Abort, 'refus'); End");
  else
    Run("Create Trigger refuse Before Update On Resultat For Each Row Begin If new.Code_coureur = 'NOR0105' Then "
        "Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End");
  auto t = Race(sample::kNordicEvents[0]);
  TestUser user;
  // The message is announced to the scripted user ahead of the document, which raises it while
  // writing.
  user.Expect(IDOK, "Enregistrement des résultats officiels impossible"_w);
  CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr, true);
  doc.Run();
  EXPECT_FALSE(doc.GetWriteError().IsEmpty());
  // The Or also catches a row of which just the rank or just the time was left behind.
  EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_evenement = 8 And (Clt Is Not Null Or Tps Is Not Null)"),
            0);
  const std::string text = Pdf(Keep(doc.GetDocument()), IsSqlite() ? "nordic-refused.pdf" : "nordic-refused-m.pdf");
  // Names from the ranked part and from the non-processed at the end show that printing went on
  // through the whole list after the refusal.
  EXPECT_TRUE(InOrder(text, {"CHEVALLIER Luc", "FAVRE Jean", "REY Sophie"})) << text;
}

TEST_P(NordicResults, AFisCommitteeKeepsTheFederationsResults) {
  // The committee is changed before Race opens the event, so that the document finds FIS there.
  // Its arguments are those of the official test, which does write; the committee alone makes the
  // difference.
  Run("Update Evenement Set Code_comite = 'FIS' Where Code = 8");
  auto t = Race(sample::kNordicEvents[0]);
  CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr, true);
  doc.Run();
  Keep(doc.GetDocument());
  EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_evenement = 8 And (Clt Is Not Null Or Tps Is Not Null)"),
            0);
}

TEST_P(NordicResults, ClubResultsAskWhetherToLeaveOutTheNonProcessed) {
  if (!IsSqlite()) GTEST_SKIP() << "printing only";
  // Each answer gets a new table, user and document, so nothing of the first pass carries over
  // into the second.
  for (int answer : {IDYES, IDNO}) {
    auto t = Race(sample::kNordicEvents[0]);
    TestUser user;
    // The question comes from the constructor, as PrintsNonProcessed already reflects the answer
    // before Run. The expectation therefore has to be registered first.
    user.Expect(answer, "Ne pas Imprimer les coureurs Non-Traités (NT) ?"_w);
    CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_CLUB", "", t.get(), m_parent.get(), nullptr, false);
    EXPECT_EQ(doc.PrintsNonProcessed(), answer == IDNO);
    doc.Run();
    const std::string text = Pdf(Keep(doc.GetDocument()), answer == IDYES ? "nordic-club-nt.pdf" : "nordic-club.pdf");
    // The answer concerns the non-processed alone: LAURENT Éric, who abandoned, is printed in both
    // cases, while REY Sophie and her heading go with IDYES.
    EXPECT_TRUE(Has(text, "LAURENT Éric")) << text;
    EXPECT_EQ(Has(text, "REY Sophie"), answer == IDNO) << text;
    EXPECT_EQ(Has(text, "NON TRAITES"), answer == IDNO);
    // Club results write nothing.
    EXPECT_EQ(Number("Select Count(*) From Resultat Where Code_evenement = 8 And Clt Is Not Null"), 0);
  }
}

TEST_P(NordicResults, HandisportRanksTheCalculatedTimesAndABiathlonAddsItsPenaltyToTheFinalOnly) {
  if (!IsSqlite()) GTEST_SKIP() << "printing only";
  Run("Update Epreuve Set Code_grille_categorie = 'HANDI' Where Code_evenement In (8, 11)");
  // Point holds the percentage. The general update to 100 has to precede the one for NOR0101, or
  // it would overwrite the 85.
  Run("Update Resultat Set Point = 100 Where Code_evenement = 8");
  Run("Update Resultat Set Point = 85 Where Code_coureur = 'NOR0101' And Code_evenement = 8");
  Run("Update Resultat Set Point = 50 Where Code_evenement = 11");
  {
    auto t = Race(sample::kNordicEvents[0]);
    CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL", "", t.get(), m_parent.get(), nullptr,
                            false);
    // These values are read before Run, so the constructor has already calculated and ranked. A
    // Tps_calcul of 510000 is 85 % of 600000, and it lifts NOR0101 from rank 2 in the official
    // test to rank 1.
    const int row = t->FindRow(t->FindColumn("Code_coureur"), "NOR0101");
    ASSERT_GE(row, 0);
    EXPECT_EQ(t->GetLong("Tps_calcul", row), 510000);
    EXPECT_EQ(t->GetLong("Tps", row), 510000);
    EXPECT_EQ(t->GetLong("Clt", row), 1);
    EXPECT_TRUE(t->IsNull("Tps_calcul", t->FindRow(t->FindColumn("Code_coureur"), "NOR0109")));
    doc.Run();
    const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-handisport.pdf");
    // CHEVALLIER Luc, first in the official results, now follows BLANC Marc. The calculated time
    // has its own columns and the gap column is gone.
    EXPECT_TRUE(InOrder(text, {"Tps réel", "%", "Tps Calc", "BLANC Marc", "CHEVALLIER Luc"})) << text;
    EXPECT_FALSE(Has(text, "Ecart")) << text;
  }
  auto t = Race(sample::kNordicEvents[3]);
  CReportResultatFond doc(m_base.get(), "NOR_RESULTAT_COURSE_OFFICIEL_BIATHLON", "", t.get(), m_parent.get(), nullptr,
                          false);
  const int row = t->FindRow(t->FindColumn("Code_coureur"), "NOR0401");
  ASSERT_GE(row, 0);
  // The percentage applies to the race time alone. The penalty is added afterwards in full, so Tps
  // is 700000 plus the penalty and not half of their sum.
  EXPECT_EQ(t->GetLong("Tps_calcul", row), 700000);
  const int32_t penalty = t->GetPenalite(row, 1);
  // With a penalty of 0 the next check could not tell whether it had been added.
  EXPECT_GT(penalty, 0);
  EXPECT_EQ(t->GetLong("Tps", row), 700000 + penalty);
  doc.Run();
  const std::string text = Pdf(Keep(doc.GetDocument()), "nordic-handisport-biathlon.pdf");
  EXPECT_TRUE(InOrder(text, {"Tps Calc", "Tps Final"})) << text;
}

// Parameterized tests run only once instantiated; this gives each of them a run per engine.
NIVALO_BOTH_ENGINES(NordicResults);

}  // namespace
