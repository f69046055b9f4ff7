// The Nordic and jumping penalty dialog: the F value, the circuit grid of
// Nordic-combined events, and the typed penalty applied on F2.
#include <memory>
#include <string>

#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "penalty/PenaFond.h"
#include "print/ReportPreviewDialog.h"
#include "tests/results/ResultsFixture.h"

namespace {

class PenaFondTest : public ResultsTest {
 protected:
  // The base fixture is set up first and torn down last, so the window layer is reset while the
  // test database is in place.
  void SetUp() override {
    ResultsTest::SetUp();
    ResetWindowLayer();
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    ResultsTest::TearDown();
  }
  // Builds a race of six men, with VSN2 left without points (SQL null). Times rise by 500 with the
  // bib, 60000 for VSN1 up to 62500 for VSN6, so the finishing order is known in advance.
  void Field(const std::string& activite) {
    Race(activite, "10K", 1, 800);
    const char* points[] = {"30", "null", "10", "20", "40", "5"};
    for (int i = 0; i < 6; ++i) {
      const std::string code = "VSN" + std::to_string(i + 1);
      Entry(code, i + 1, "M");
      Run({std::string("Update Resultat Set Point = ") + points[i] + " Where Code_coureur = '" + code + "'"});
      RunTime(code, 1, 60000 + 500 * i);
    }
  }
  // Reads the column from the first race row. A database null comes back as -1, so a penalty that
  // was not saved can be told from a saved one.
  double Stored(const char* column) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable((std::string("Select ") + column + " From Epreuve").c_str()));
    return t->IsNullAt(0, 0) ? -1 : CSqlTableChrono::NumberAt(*t, 0, 0);
  }
};

TEST_P(PenaFondTest, TheTypedPenaltyIsAppliedAndOnlyCombinedEventsHaveCircuits) {
  const struct {
    const char* activite;
    const char* typed;
    int circuits;
    double applied;
  } cases[] = {{"CN", "35", 5, 35.0}, {"FOND", "", 0, 16.0}, {"FOND", "35,5", 0, 35.5}};
  // The cases share one database and Field inserts the same codes every time, so the tables are
  // emptied first. An empty typed text leaves the field alone, and the calculated 16.0 is then
  // applied; "35,5" is read with its decimal comma as 35.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.activite);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche"});
    Field(c.activite);
    auto t = Load();
    t->m_categ = "*";
    t->m_sexe = "T";
    TestUser user;
    // The script must be registered before DoModal, which does not return until the dialog closes;
    // the lambda runs inside that call.
    user.ExpectDialog("Calcul de la Pénalité"_w, [&](HWND w) {
      auto& dialog = *static_cast<CPenaFond*>(CWnd::FromHandlePermanent(w));
      DialogDriver driver(w);
      EXPECT_EQ(driver.Text(IDC_PENA_FOND_FACTEUR_F), "800");
      ASSERT_EQ(dialog.GetCircuitTable().GetNbRows(), c.circuits);
      if (c.circuits) { EXPECT_EQ(dialog.GetCircuitTable().GetString("Circuit", 1), "Coupe de France A"); }
      if (*c.typed) driver.TypeInto(IDC_PENA_FOND_APPLIQUEE, c.typed);
      driver.Press(VK_F2);
    });
    CPenaFond dialog(nullptr, t.get(), &base());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(dialog.GetDocument(), nullptr);
    // The calculated value stays 16.0 even where another penalty was typed: only the applied one
    // changes.
    EXPECT_DOUBLE_EQ(Stored("Penalite_calculee"), 16.0);
    EXPECT_DOUBLE_EQ(Stored("Penalite_appliquee"), c.applied);
    EXPECT_DOUBLE_EQ(Stored("Facteur_f"), 800.0);
  }
}

// What is not a number is refused where it was typed; the dialog stays.
TEST_P(PenaFondTest, APenaltyThatIsNoNumberIsRefused) {
  Field("FOND");
  auto t = Load();
  t->m_categ = "*";
  t->m_sexe = "T";
  TestUser user;
  user.ExpectDialog("Calcul de la Pénalité"_w, [&](HWND w) {
    DialogDriver driver(w);
    driver.TypeInto(IDC_PENA_FOND_APPLIQUEE, "35 pts");
    driver.Press(VK_F2);
    // F2 must leave the window open after the message; Escape then ends the dialog, which is why
    // DoModal gives IDCANCEL, no document is made and the column is still null.
    EXPECT_TRUE(IsWindow(w));
    driver.Press(VK_ESCAPE);
  });
  user.Expect(IDOK, "Entrez un nombre.");
  CPenaFond dialog(nullptr, t.get(), &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetDocument(), nullptr);
  EXPECT_DOUBLE_EQ(Stored("Penalite_appliquee"), -1);
}

NIVALO_SQLITE_ONLY(PenaFondTest);

}  // namespace
