// The duel bracket: its geometry, its heats and podium on the page, the
// criteria written in one batch, and the fields it refuses.
#include "editions/EditionChronoDuel.h"

#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

// The bracket on a usable area given by the test.
struct Bracket : CEditionChronoDuel {
  using CEditionChronoDuel::CEditionChronoDuel;
  // Sets the two usable extents directly, so the geometry can be checked with round numbers and
  // without opening a report.
  void SetArea(int w, int h) {
    m_usableWidth = w;
    m_usableHeight = h;
  }
};

class DuelBracket : public ResultsTest {
 protected:
  // The base set-up can skip or fail, and returning from it doesn't stop this one, hence the test
  // before any statement is run. Eight entries D1 to D8 then make a full bracket of three rounds
  // (8, 4, 2).
  void SetUp() override {
    ResetWindowLayer();
    ResultsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Race("ALP", "KO-2", 1);
    Run({"Update Epreuve Set Tir = '113'"});
    for (int i = 1; i <= 8; ++i) Entry("D" + std::to_string(i), i, "F", 2010, "U16", "NOM" + std::to_string(i));
  }
  void TearDown() override {
    ResultsTest::TearDown();
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  // A slot of a match: its competitor and, for slot 1, the heats.
  void Slot(int round, int match, int slot, const std::string& code, const std::string& info = "") {
    // Rounds and matches count from 0 but slots from 1, and slot 1 is stored as sequence 10001.
    // The info text has one digit per heat, the number of the slot that won it: "121" gives heats
    // 1 and 3 to slot 1.
    Run({"Insert Into Resultat_Parallele (Code_evenement, Code_tour, Code_niveau, Code_sequence, Code_coureur, "
         "Info) Values (1, " + std::to_string(round) + ", " + std::to_string(match) + ", " +
         std::to_string(10000 + slot) + ", '" + code + "', '" + info + "')"});
  }
  void Played(bool finalRun = true) {
    // First round by seeds 1-8, 5-4, 3-6, 7-2: seeds 1, 4, 3 and 2 go on.
    Slot(0, 0, 1, "D1", "1");
    // D5 sits in slot 1 and the info is "2", so its opponent, seed 4, goes on. First-round
    // opponents get no row here; D4 appears only from round 1.
    Slot(0, 1, 1, "D5", "2");
    Slot(0, 2, 1, "D3", "1");
    Slot(0, 3, 1, "D7", "2");
    Slot(1, 0, 1, "D1", "1");
    Slot(1, 0, 2, "D4");
    Slot(1, 1, 1, "D3", "2");
    Slot(1, 1, 2, "D2");
    // Without a final run, both finalists still have their rows and only the heats are left empty.
    // The small final below is played in either case.
    Slot(2, 0, 1, "D1", finalRun ? "121" : "");
    Slot(2, 0, 2, "D2");
    Slot(2, 1, 1, "D4", "212");
    Slot(2, 1, 2, "D3");
  }
  // Prints the bracket and returns the text of its PDF. The engine's label in the name keeps the
  // outputs of the two engines apart, and the old file is removed first so that a print that
  // writes nothing can't pass on the text of an earlier run.
  std::string Print(const std::string& name) {
    auto table = Load();
    // Bib order puts D1 to D8 in the order of the seeds that Played counts on.
    table->Sort("Dossard");
    CEditionChronoDuel duel(&base(), table.get());
    const std::string pdf = KeptOutput(name + "-" + EngineLabel(GetParam()) + ".pdf", "editions");
    std::remove(pdf.c_str());
    CLytReportEnv env;
    env.m_orientation = 2;
    env.m_pdfFile = pdf.c_str();
    duel.Run(&env);
    return PdfText(pdf);
  }
  // "(none)" stands for a competitor without a row, so a test that expects an empty criterion
  // can't pass on a missing entry.
  std::string Critere(const char* code) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        (std::string("Select Critere From Resultat Where Code_coureur = '") + code + "'").c_str()));
    return t && t->GetNbRows() ? t->GetStringAt(0, 0).str() : "(none)";
  }
};

TEST_P(DuelBracket, GeometryOfABracketOfEight) {
  auto table = Load();
  Bracket b(&base(), table.get());
  // Three rounds share the width, 2970 / 3 = 990 each, and the four first matches share the
  // height, 2100 / 4 = 525. A box is inset by a tenth of its column (99) and is half a first-round
  // match high (262); the final's box keeps that height, centred on 1050.
  b.SetArea(2970, 2100);
  EXPECT_EQ(b.GetRoundCount(), 3);
  struct Case {
    int round, match, x, y, x2, y2, bx, by, bx2, by2;
  } cases[] = {
      {0, 0, 0, 0, 990, 525, 99, 131, 891, 393},
      {0, 1, 0, 525, 990, 1050, 99, 656, 891, 918},
      {2, 0, 1980, 0, 2970, 2100, 2079, 919, 2871, 1181},
      {2, 1, 1980, 0, 2970, 2100, 2079, 1312, 2871, 1574},  // the small final, 3/2 of a box lower
  };
  for (const Case& c : cases) {
    const auto g = b.GetMatchGeometry(c.round, c.match);
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.x2, g.y2, g.bx, g.by, g.bx2, g.by2}),
              (std::vector<int>{c.x, c.y, c.x2, c.y2, c.bx, c.by, c.bx2, c.by2}))
        << c.round << "," << c.match;
  }
  // The middle of the first box: (131 + 393) / 2 = 262.
  EXPECT_EQ(b.GetMatchGeometry(0, 0).Mid(), 262);
  // The podium block: small final's box left + indent, its bottom + half a box.
  const auto small = b.GetMatchGeometry(2, 1);
  EXPECT_EQ(small.bx + b.m_indent, 2094);
  EXPECT_EQ(small.by2 + (small.by2 - small.by) / 2, 1705);
  // The letter goes back from Z by one for each round, the last digits are the first argument, and
  // the flag puts a 1 in the thousands: round 2 gives X, so 2 with the flag gives X1002.
  EXPECT_EQ(CEditionChronoDuel::FormatCritere(1, 0, false), "Z0001");
  EXPECT_EQ(CEditionChronoDuel::FormatCritere(2, 2, true), "X1002");
}

TEST_P(DuelBracket, HeatsPodiumAndCriteria) {
  Played();
  const std::string text = Print("tableau-duel");
  // The final's "121" reads VDV for D1 and DVD for D2. In the small final "212" gives D3 two heats
  // of three, which makes it third ahead of D4.
  EXPECT_NE(text.find("VDV"), std::string::npos) << text;
  EXPECT_NE(text.find("DVD"), std::string::npos);
  EXPECT_NE(text.find("Podium"), std::string::npos);
  EXPECT_NE(text.find("1 - NOM1 P"), std::string::npos);
  EXPECT_NE(text.find("2 - NOM2 P"), std::string::npos);
  EXPECT_NE(text.find("3 - NOM3 P"), std::string::npos);
  EXPECT_NE(text.find("4 - NOM4 P"), std::string::npos);
  EXPECT_NE(text.find("Légende : V=Victoire, D=Défaite"), std::string::npos);
  struct Case {
    const char* code;
    const char* critere;
  } cases[] = {{"D1", "X0001"}, {"D2", "X0002"}, {"D3", "X1001"}, {"D4", "X1002"},
               {"D5", "Z0002"}, {"D6", "Z0002"}, {"D7", "Z0002"}, {"D8", "Z0002"}};
  // Criteria sort from the final outwards: X0001 and X0002 for the finalists, X1001 and X1002 for
  // the small final, then one shared Z0002 for the four beaten in round 0.
  for (const Case& c : cases) EXPECT_EQ(Critere(c.code), c.critere) << c.code;
}

TEST_P(DuelBracket, AFinalNotYetRunDecidesNobody) {
  Played(false);
  const std::string text = Print("tableau-duel-sans-finale");
  EXPECT_EQ(text.find("Podium"), std::string::npos);
  // The finalists keep the criterion of their semi-final.
  EXPECT_EQ(Critere("D1"), "Y0001");
  // Both won their semi-final, so they share Y0001 until the final separates them, while D3
  // already has the result of the small final.
  EXPECT_EQ(Critere("D2"), "Y0001");
  EXPECT_EQ(Critere("D3"), "X1001");
}

TEST_P(DuelBracket, FieldsThatAreNotABracketAreRefused) {
  // A ninth entry is enough to break the power of two. The matches are still recorded, so the
  // refusal comes from the count and not from absent results.
  Entry("D9", 9);
  TestUser user;
  user.Expect(IDOK, "Tableau impossible : 9 concurrents, il en faut 2, 4, 8, 16 ou 32 !");
  Played();
  Print("tableau-refuse");
  // A first-round winner, a loser and the extra entry: none may have received a criterion.
  for (const char* code : {"D1", "D5", "D9"}) EXPECT_EQ(Critere(code), "") << code;
}

TEST_P(DuelBracket, ARefusingDatabaseKeepsEveryCriterion) {
  Played();
  // The trigger refuses D8 alone, in the syntax of each engine, so the updates of the other
  // competitors would be accepted on their own.
  if (IsSqlite())
    Run({"Create Trigger refuse Before Update On Resultat When New.Code_coureur = 'D8' "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refuse Before Update On Resultat For Each Row Begin If New.Code_coureur = 'D8' Then "
         "Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  TestUser user;
  user.Expect(IDOK, "Les critères du tableau n'ont pas été enregistrés, rien n'a été écrit"_w);
  Print("tableau-refus-base");
  // D1 and D2 must be empty too, which shows that one refused row undoes the whole batch.
  for (const char* code : {"D1", "D2", "D8"}) EXPECT_EQ(Critere(code), "") << code;
}

NIVALO_BOTH_ENGINES(DuelBracket);

}  // namespace
