// The alpine penalty dialog: its parameters by family of race, the values
// edited and the sheet run on F2 by the scripted user, and a record without
// the columns it needs.
#include <filesystem>
#include <string>

#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "penalty/PenaAlpin.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Builds an alpine race with known level and list values, so each parameter the dialog shows can
// be traced to the row it came from.
class PenaAlpinTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    ResetWindowLayer();
  }
  void TearDown() override {
    // The sheets opened by F2 outlive the dialog, so they are removed first, before the window
    // layer is reset and the parent fixture is torn down.
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    ResultsTest::TearDown();
  }
  // An alpine race of the entity with its level (Niveau "null" for none)
  // and the points list 5 of the event, FIS and federation rows alike.
  void MakeRace(const std::string& activite, const std::string& entite, const std::string& discipline, int runs,
                const std::string& niveau) {
    // One test calls this once per case, so the rows of the previous race are removed first;
    // otherwise levels and lists would pile up.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Niveau",
         "Delete From Liste_Discipline", "Delete From Resultat", "Delete From Resultat_Manche"});
    Race(activite, discipline, runs, 730);
    // The level is pasted without quotes, so "null" becomes an SQL null and "2" a number. The
    // values are chosen to be told apart: adder 4, minimum 10, maximum 100, flat value 250 and 120
    // for the giant slalom minimum.
    Run({"Update Evenement Set Code_entite = '" + entite + "', Code_liste = 5",
         "Update Epreuve Set Code_entite = '" + entite + "', Code_niveau = 'N', Sexe = 'M'",
         "Update Discipline Set Code_entite = '" + entite + "'",
         "Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Niveau, Additif_de_circuit, Pen_min, "
         "Pen_max, Note_forfaitaire, Course_min_gs1) Values ('" + activite + "', '" + entite + "', '2027', 'N', " +
             niveau + ", 4, 10, 100, 250, 120)"});
    // The three list types get the same row: maximum 280, correction 1.5 and adders 0, 3.5, 7 and
    // 12. An adder of 3.5 in a result therefore points to the second one, and 7 to the third.
    for (const char* type : {"IAGS", "IAGS1", "FAU"})
      Run({std::string("Insert Into Liste_Discipline (Code_liste, Type_classement, Sexe, Maxpoints, Zvalue, Adder1, "
                       "Adder2, Adder3, Adder4) Values (5, '") + type + "', 'M', 280, 1.5, 0, 3.5, 7, 12)"});
  }
  // The caller owns the table and the dialog only gets a pointer to it, so the table must be
  // declared before the dialog in order to outlive it.
  std::unique_ptr<CSqlTableChrono> Chosen() {
    auto t = Load();
    t->m_categ = "*";
    t->m_sexe = "M";
    return t;
  }
};

// A federation giant slalom of one run, or one coded GS1, takes 120 as both minimum and maximum;
// with two runs it takes the level's 10 and 100. FIS races do not use the level row's figures:
// level 2 gives 8, 999 and 3.5, and level 5 falls back to 9, 255 and 5. The list supplies 280 and
// 1.5 for both FIS and ESF.
TEST_P(PenaAlpinTest, TheParametersOfEachFamilyOfRace) {
  const struct Case {
    const char* label;
    const char* activite;
    const char* entite;
    const char* discipline;
    int runs;
    const char* niveau;
    double minimum, maximum, adder, maxFlat, correction;
  } cases[] = {
      {"federation giant slalom of one run", "ALP", "VSN", "GS", 1, "2", 120, 120, 4, 250, 0},
      {"federation giant slalom of two runs", "ALP", "VSN", "GS", 2, "2", 10, 100, 4, 250, 0},
      {"a discipline coded GS1", "ALP", "VSN", "GS1", 2, "2", 120, 120, 4, 250, 0},
      {"FIS level 2", "ALP", "FIS", "GS", 2, "2", 8, 999, 3.5, 280, 1.5},
      {"FIS without a level number counts level 3", "ALP", "FIS", "GS", 2, "null", 9, 999, 7, 280, 1.5},
      {"FIS level 5 keeps the defaults", "ALP", "FIS", "GS", 2, "5", 9, 255, 5, 280, 1.5},
      {"another entity: defaults and the list", "ALP", "ESF", "GS", 2, "2", 9, 255, 5, 280, 1.5},
      {"telemark reads the level", "TM", "VSN", "GS", 2, "2", 10, 100, 4, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The race must be in the database before the entries are loaded and the dialog built, since
    // the parameters are read in the constructor. The dialog is never shown here.
    MakeRace(c.activite, c.entite, c.discipline, c.runs, c.niveau);
    auto t = Chosen();
    CPenaAlpin dialog(nullptr, t.get(), &base());
    // Checked first because the parameters mean nothing if the set-up failed.
    ASSERT_EQ(dialog.GetSetupError(), CString());
    const AlpinePenaltyParameters& p = dialog.GetParameters();
    EXPECT_EQ(p.facteurF, 730);
    EXPECT_DOUBLE_EQ(p.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(p.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(p.adder, c.adder);
    EXPECT_DOUBLE_EQ(p.maxFlat, c.maxFlat);
    EXPECT_DOUBLE_EQ(p.correction, c.correction);
  }
}

TEST_P(PenaAlpinTest, F2PrintsWithTheEditedValuesAndTheDialogStaysOpen) {
  MakeRace("ALP", "FIS", "GS", 2, "2");
  Run({"Update Epreuve Set Penalite_appliquee = 12.5"});
  // List points by bib, 1 to 12. Bib 3 has none, so the calculation also meets a missing value.
  const char* points[] = {"20", "15", "null", "30", "10", "40", "12", "50", "25", "60", "5", "8"};
  // Each place is 300 ms slower in each run, so the order of finish is the order of the bibs and
  // the totals rise by 0.60 s from 121.00 s.
  for (int i = 0; i < 12; ++i) {
    const std::string code = "FIS" + std::to_string(i + 1);
    Entry(code, i + 1, "M", 2000, "U16", "NOM" + std::to_string(i + 1));
    Run({std::string("Update Resultat Set Point = ") + points[i] + " Where Code_coureur = '" + code + "'"});
    RunTime(code, 1, 60000 + 300 * i);
    RunTime(code, 2, 61000 + 300 * i);
  }
  auto t = Chosen();
  t->Sort("Dossard Desc");  // the caller's order is not the ranking's
  const CString firstBefore = t->GetString("Code_coureur", 0);
  // Declared outside the callback so that the values edited in the dialog can still be checked
  // after it has closed.
  AlpinePenaltyParameters edited;

  TestUser user;
  user.ExpectDialog("Calcul Pénalité : GS - M - FIS / Liste n°5"_w, [&](HWND w) {
    auto& dialog = *static_cast<CPenaAlpin*>(CWnd::FromHandlePermanent(w));
    DialogDriver driver(w);
    EXPECT_EQ(driver.Text(IDC_PENA_FACTEUR_F), "730");
    EXPECT_EQ(driver.Text(IDC_PENA_ADDITIF), "3.5");
    EXPECT_EQ(driver.Text(IDC_PENA_MINI), "8");
    EXPECT_EQ(driver.Text(IDC_PENA_MAXI), "999");
    EXPECT_EQ(driver.Text(IDC_PENA_CORRECTION), "1.5");
    EXPECT_EQ(driver.Text(IDC_PENA_FORFAIT), "280");
    // The penalty stored for the race, 12.5, is shown with two decimals and two trailing spaces,
    // in a field that cannot be edited.
    EXPECT_EQ(driver.Text(IDC_PENA_EPREUVE), "12.50  ");
    EXPECT_FALSE(driver.IsEnabled(IDC_PENA_EPREUVE));
    // The adders of the FIS levels.
    CSqlTable& adders = dialog.GetAdderTable();
    // One row per adder of the list. Row 1 is level 2 with 3.50, the same figure the adder field
    // starts with.
    ASSERT_EQ(adders.GetNbRows(), 4);
    EXPECT_EQ(adders.GetString("Niveau", 1), "2");
    EXPECT_EQ(adders.GetString("Valeur", 1), "3.50");
    EXPECT_EQ(adders.GetString("Disc.", 0), "GS");
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/penalty_alpine_dialog.png").c_str()));

    // Replaces the list's 3.5, so a result of 12.32 can only come from the value typed; with 3.5
    // it would be 8.32.
    driver.TypeInto(IDC_PENA_ADDITIF, "7.5");
    driver.Press(VK_F2);
    ASSERT_EQ(OpenPreviews().GetSize(), 1);
    edited = dialog.GetParameters();
    // By hand: totals 121.00 s + 0.60 s a place, race points 0.6 x i x 730 / 121 for
    // place i + 1. A: the list points 10, 12, 15, 20 and 25 of places 5, 7, 2, 1 and
    // 9 are 82; C: their race points 14.48 + 21.72 + 3.62 + 0 + 28.96 = 68.78;
    // B: 5 + 8 + 10 + 12 + 15 = 50. (82 + 50 - 68.78) / 10 = 6.322: 6.32; plus
    // the adder 7.5, less the correction 1.5: 12.32.
    const AlpinePenalty& first = dialog.GetLastPenalty();
    // The figures below are read only once the outcome says a penalty was computed.
    ASSERT_EQ(first.outcome, AlpinePenalty::kComputed);
    const double calculated = 6.32, applied = 12.32;
    EXPECT_NEAR(first.a, 82, 1e-9);
    EXPECT_NEAR(first.b, 50, 1e-9);
    EXPECT_NEAR(first.c, 68.78, 1e-9);
    EXPECT_DOUBLE_EQ(first.calculated, calculated);
    EXPECT_DOUBLE_EQ(first.applied, applied);
    // Back in the dialog (the preview took the focus), a second OK
    // computes from the same rows.
    driver.Focus(IDC_PENA_MINI);
    driver.Press(VK_F2);
    ASSERT_EQ(OpenPreviews().GetSize(), 2);
    EXPECT_DOUBLE_EQ(dialog.GetLastPenalty().calculated, calculated);
    // The adder and the correction are applied to the calculated value, not to the last result:
    // stacking them would give 18.32.
    EXPECT_DOUBLE_EQ(dialog.GetLastPenalty().applied, applied);
    const std::string pdf = KeptOutput("penalty-alpine-dialog.pdf", "points");
    // Index 1 is the second preview; the first stays open beside it.
    ASSERT_TRUE(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(1))->ExportPdf(pdf.c_str()));
    EXPECT_NE(PdfText(pdf).find("12.32"), std::string::npos);
    driver.Focus(IDC_PENA_MINI);
    driver.Press(VK_ESCAPE);
  });
  CPenaAlpin dialog(nullptr, t.get(), &base());
  // F2 left the dialog open, so it is Escape that ends it, with IDCANCEL.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_DOUBLE_EQ(edited.adder, 7.5);
  // The ranking works without disturbing the caller's table, which is still sorted by descending
  // bib.
  EXPECT_EQ(t->GetString("Code_coureur", 0), firstBefore);
  std::unique_ptr<CSqlTable> stored(engine().SelectTable("Select Penalite_appliquee, Facteur_f From Epreuve"));
  // The penalty was written by F2 and replaces the 12.5 set at the start, even though the dialog
  // was then cancelled.
  EXPECT_DOUBLE_EQ(stored->GetDoubleAt(0, 0), 12.32);
  EXPECT_DOUBLE_EQ(CSqlTableChrono::NumberAt(*stored, 1, 0), 730);
}

TEST_P(PenaAlpinTest, AMissingLevelColumnShowsWhyAndOpensNothing) {
  MakeRace("ALP", "VSN", "GS", 2, "2");
  Run({"Alter Table Niveau Drop Column Pen_min"});
  // The base keeps its own description of the table, which the Alter statement does not touch, so
  // the column is removed there as well.
  CSqlTable* niveau = base().GetTable("Niveau");
  niveau->RemoveColumns(niveau->FindColumn("Pen_min"));
  auto t = Chosen();
  TestUser user;
  user.Expect(IDOK, "la colonne Pen_min de la table Niveau est absente");
  CPenaAlpin dialog(nullptr, t.get(), &base());
  // The message is the only thing the user meets: DoModal gives IDABORT and no sheet is opened.
  EXPECT_EQ(dialog.DoModal(), IDABORT);
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
}

NIVALO_SQLITE_ONLY(PenaAlpinTest);

}  // namespace
