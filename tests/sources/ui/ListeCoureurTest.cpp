// The federation list search driven by the scripted user, headless and once
// on the X server: the lists of the activities ticked, the two checks of the
// search, the licensees with their points under the lists' headings, the
// lapsed licences in red, and the entry of the persons chosen.
#include <filesystem>
#include <memory>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/display/Display.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "print/LytReport.h"
#include "sources/VirtualCoureur.h"
#include "sources/ui/ListeCoureur.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

// The entry dialog the search is opened from.
class Owner : public CWnd {
 public:
  // Creates the window at once, under the standard Windows dialog class name, so that the modal
  // search has an owner to be opened from.
  Owner() { CreateEx(0, "#32770", "Concurrents", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr); }
};

// The dialog with its printing recorded instead of previewed.
class Recorded : public CListeCoureur {
 public:
  using CListeCoureur::CListeCoureur;
  // The title stays empty and the orientation 0 until something is printed. Printing gives 1 for
  // portrait or 2 for landscape, so a test can put 0 back to see whether a new print took place.
  CString printedTitle;
  int printedOrientation = 0;

 protected:
  // Replaces only the last step. The title and orientation are read from the environment the
  // dialog has already filled, so its own choice of both is what gets tested.
  void PrintGrid(CLytReportEnv& env) override {
    printedTitle = env.m_title;
    printedOrientation = env.m_orientation;
  }
};

// Prepares a small federation database and the helpers that drive the search dialog. A test first
// registers a handler for the dialog, then opens it with DoModal; the handler works in the open
// window and ends with Escape, which is why DoModal returns IDCANCEL.
class ListSearch : public PersonSourcesTest {
 protected:
  void SetUp() override {
    PersonSourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The window layer is reset and the profile moved to a private folder before a dialog is
    // created, so nothing kept by an earlier test reaches this one.
    ResetWindowLayer();
    SetProfileName(Paths::FromNative(m_profileDir.file("nivalo_dll.ini")));
    // List 610 has type IAU while the ranking types are IAGS and IASL, so one list has to appear
    // under several types. FIS10 and VSN1 are the same person, tied by Correspondance. VSN1's
    // licence runs to 2013/11/01 and VSN2's to 2012/12/01, one on each side of the limit. Only
    // VSN1 has a club and a committee.
    Run({"Insert Into Activite (Code, Libelle) Values ('ALP', 'Alpin')",
         "Insert Into Activite (Code, Libelle) Values ('FOND', 'Fond')",
         "Insert Into Activite (Code, Libelle) Values ('KLE', 'Ecole')",
         "Insert Into Type_Classement (Code, Libelle, Code_activite, Ordre) Values ('FAU', 'Points Alpins', 'ALP', 1)",
         "Insert Into Type_Classement (Code, Libelle, Code_activite, Ordre) Values ('IAGS', 'FIS GS', 'ALP', 3)",
         "Insert Into Type_Classement (Code, Libelle, Code_activite, Ordre) Values ('IASL', 'FIS SL', 'ALP', 2)",
         "Insert Into Type_Classement (Code, Libelle, Code_activite, Ordre) Values ('FFU', 'Fond', 'FOND', 1)",
         "Insert Into Liste (Code_liste, Type_classement) Values (512, 'FAU')",
         "Insert Into Liste (Code_liste, Type_classement) Values (610, 'IAU')",
         "Insert Into Liste (Code_liste, Type_classement) Values (700, 'FDZ')",
         "Insert Into Comite (Code, Numero, Nom) Values ('AP', 12, 'Alpes Provence')",
         "Insert Into Club (Matric, Code_comite, Numero_comite, Code_club, Nom_reduit, Code_postal, Ville) "
         "Values (12034, 'AP', 12, '34', 'SKI GAP', '05000', 'Gap')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Date_validite, Code_nation, Code_comite, "
         "Code_club) Values ('VSN1', 'ARNAUD', 'Lea', 'F', '2005/01/02', '2013/11/01', 'FRA', 'AP', '12034')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Date_validite, Code_nation) "
         "Values ('VSN2', 'BLANC', 'Tom', 'M', '2003/05/06', '2012/12/01', 'FRA')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Code_nation) Values ('FIS10', 'ARNAUD', 'Lea', 'F', 'FRA')",
         "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) Values ('VSN1', 'FAU', 512, 12.5, 1)",
         "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) Values ('VSN2', 'FAU', 512, 80, 2)",
         "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) Values ('FIS10', 'IAGS', 610, 30, 5)",
         "Insert Into Correspondance (Code1, Code2) Values ('FIS10', 'VSN1')",
         "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_liste) Values (1, 'Coupe', 'ALP', 'VSN', 512)"});
    // Loaded after the inserts, because both calls read the rows just written.
    ASSERT_TRUE(base().LoadReferenceTables());
    ASSERT_TRUE(base().LoadEvenement(1));
    CListeCoureur::SetEntryReload([this](CWnd*) { ++m_reloads; });
  }
  void TearDown() override {
    // The hook is static and holds a pointer to this fixture, so it is removed before the fixture
    // goes; a later entry would otherwise call into a destroyed object.
    CListeCoureur::SetEntryReload(nullptr);
    ResetWindowLayer();
    SetProfileName("");
    PersonSourcesTest::TearDown();
  }

  // The cast holds only because the tests here open the dialog as Recorded; a plain CListeCoureur
  // must not be passed.
  static Recorded& Dialog(HWND w) { return *static_cast<Recorded*>(CWnd::FromHandlePermanent(w)); }
  // Ticks the row whose column holds the key, then refreshes the combo's text, as setting the
  // check from code is not a user's click. The assertions end only this helper, so a key that is
  // not found fails the test without stopping it.
  static void Tick(CComboGridCtrlXTable& combo, const char* column, const char* key) {
    CSqlTable* t = combo.GetTable();
    ASSERT_NE(t, nullptr);
    const int row = t->FindRow(t->FindColumn(column), key);
    ASSERT_GE(row, 0) << key;
    combo.m_wndList.SetChecked(row, true);
    combo.UpdateText();
  }
  // Clicks a person by position among the data rows, counted from 0. The header rows are added
  // first: with two of them, person 1 is grid row 3.
  static void ClickRow(Recorded& d, int row, unsigned modifiers = Input::None) {
    CRect cell;
    ASSERT_TRUE(d.m_grid.GetCellRect(row + d.m_grid.GetFixedRowCount(), 2, &cell));
    DialogDriver(d.m_grid.m_hWnd).ClickAt(cell.CenterPoint(), modifiers);
  }
  // Takes the raw grid row, so 0 is the upper header and 1 the lower. The column is found by name
  // because its position depends on the lists ticked, and the text returned for a missing column
  // makes the failure readable.
  static std::string HeaderText(Recorded& d, int row, const char* column) {
    for (int c = d.m_grid.GetFixedColumnCount(); c < d.m_grid.GetColumnCount(); ++c)
      if (d.m_grid.GetColumnName(c) == column) return d.m_grid.GetCell(row, c)->GetText();
    return "<no column>";
  }
  // Gives -1 when the column is not shown, so the result must be checked before it is used as an
  // index.
  static int GridColumn(Recorded& d, const char* column) {
    for (int c = d.m_grid.GetFixedColumnCount(); c < d.m_grid.GetColumnCount(); ++c)
      if (d.m_grid.GetColumnName(c) == column) return c;
    return -1;
  }
  // The lists of alpine skiing ticked, Dame and Homme checked.
  static void AlpineSearch(TestUser& user, HWND w) {
    Recorded& d = Dialog(w);
    DialogDriver driver(w);
    Tick(d.m_comboActivite, "Code", "ALP");
    // Focusing the list combo fills it with the lists of the activity ticked above, so this must
    // come between the two; before it the keys below may not be found.
    driver.Focus(IDC_LC_LISTE);
    Tick(d.m_comboListe, "Code", "512-FAU");
    Tick(d.m_comboListe, "Code", "610-IAGS");
    driver.Click(IDC_LC_DAME);
    driver.Click(IDC_LC_HOMME);
    driver.Press(VK_F3);
    (void)user;
  }

  Owner m_owner;
  // Counts the calls of the reload hook, which shows how often an entry refreshed its owner.
  int m_reloads = 0;
  TempDir m_profileDir;
};

TEST_P(ListSearch, ListsChecksAndTheGridOfTheLicensees) {
  TestUser user;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    Recorded& d = Dialog(w);
    DialogDriver driver(w);
    EXPECT_EQ(Cells(*d.m_activites, "Code"), "ALP|FOND") << "the ski-school activity is none of them";
    // The single row for 610 gives two entries, IASL before IAGS because their Ordre is 2 and 3.
    EXPECT_EQ(Cells(d.m_listes, "Code"), "512-FAU|610-IASL|610-IAGS|700-FFU")
        << "points types without a Type_Classement row give no list";
    // The grid and the buttons stay disabled until a search has given rows to work on.
    EXPECT_FALSE(d.m_grid.IsWindowEnabled());
    EXPECT_FALSE(d.m_btnInscription.IsWindowEnabled());
    EXPECT_FALSE(d.m_btnPalmares.IsWindowEnabled());
    Tick(d.m_comboActivite, "Code", "ALP");
    driver.Focus(IDC_LC_LISTE);
    EXPECT_EQ(Cells(*d.m_listeCombo, "Code"), "512-FAU|610-IASL|610-IAGS");
    // The answer is registered before the key is pressed, because the message box opens and waits
    // while the key is being handled.
    user.Expect(IDOK, W("Aucune Liste n'est sélectionnée ! "));
    driver.Press(VK_F3);
    Tick(d.m_comboListe, "Code", "512-FAU");
    Tick(d.m_comboListe, "Code", "610-IAGS");
    user.Expect(IDOK, W("Aucun sexe coché ! "));
    driver.Press(VK_F3);
    // Both refused searches stopped before a source was made, so no half-built result is left.
    EXPECT_EQ(d.GetSource(), nullptr);
    driver.Click(IDC_LC_DAME);
    driver.Click(IDC_LC_HOMME);
    driver.Press(VK_F3);

    // A national list and a FIS list: federation persons, the FIS list joined.
    CVirtualCoureur* source = d.GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetTypeListe().str(), "VSN");
    // The first list supplies the persons and the second is joined to them.
    EXPECT_EQ(Cells(source->GetLists(), "Join"), "N|O");
    EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN1|VSN2");
    EXPECT_EQ(Cells(*source, "Pts_610_IAGS"), "30.00|-");
    // FIS10 is no row of its own: Correspondance ties it to VSN1, so its 30 points stand on that
    // row. VSN2 has no counterpart and gets null.
    EXPECT_EQ(Cells(*source, "Join_610_IAGS"), "FIS10|-");
    EXPECT_TRUE(d.m_grid.IsWindowEnabled());
    // Two header rows: the list's label over its three columns, the corner the row count.
    EXPECT_EQ(HeaderText(d, 0, "Pts_512_FAU"), "Points Alpins (512)");
    EXPECT_EQ(HeaderText(d, 0, "Pts_610_IAGS"), "FIS GS (610)");
    EXPECT_EQ(HeaderText(d, 1, "Pts_512_FAU"), "Pts");
    EXPECT_EQ(HeaderText(d, 1, "Date_validite"), "Date Lic.VSN");
    EXPECT_STREQ(d.m_grid.GetCell(0, 0)->GetText(), "2");
    const int pts = GridColumn(d, "Pts_512_FAU");
    ASSERT_GE(pts, 0);
    // Asking for the third column of the group must give back the first, which shows that the
    // heading is one merged cell over all three.
    EXPECT_EQ(d.m_grid.GetMergedRange(0, pts + 2).m_nMinCol, pts);
    CString heading;
    // Starts at a value the call would not give, so the -2 below must come from it. It leads from
    // the Pen column back two places to Pts, the first of its group.
    int offset = 9;
    EXPECT_TRUE(d.m_grid.GetListColumnHeading("Pen_512_FAU", heading, offset));
    EXPECT_EQ(offset, -2);
    EXPECT_FALSE(d.m_grid.GetListColumnHeading("Nom", heading, offset));
    EXPECT_EQ(d.m_grid.GetColumnWidth(0), 64);
    // The lapsed licence (2012/12/01, before 2013/10/01): white on red.
    const CGridCellBase* lapsed = d.m_grid.GetCell(d.m_grid.GetFixedRowCount() + 1, 2);
    EXPECT_EQ(lapsed->GetTextClr(), RGB(255, 255, 255));
    EXPECT_EQ(lapsed->GetBackClr(), RGB(192, 0, 0));
    // VSN1's licence, 2013/11/01, is past the limit, so that row keeps its normal colour.
    EXPECT_NE(d.m_grid.GetCell(d.m_grid.GetFixedRowCount(), 2)->GetBackClr(), RGB(192, 0, 0));
    EXPECT_FALSE(d.m_btnInscription.IsWindowEnabled()) << "no current row yet";
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/liste_coureur.png").c_str()));
    driver.Press(VK_F5);
    EXPECT_EQ(d.printedTitle.str(), "Edition Liste VSN/FIS");
    EXPECT_EQ(d.printedOrientation, 1);
    driver.Press(VK_ESCAPE);
  });
  // The handler above is already registered, as DoModal does not return before the dialog is
  // closed.
  Recorded dialog(&m_owner, basePtr());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The print button's arrow offers "Mode Portrait" and "Mode Paysage"; the
// button itself and F5 print in portrait.
TEST_P(ListSearch, ThePrintButtonsArrowChoosesTheOrientation) {
  TestUser user;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    Recorded& d = Dialog(w);
    AlpineSearch(user, w);
    ASSERT_NE(d.GetSource(), nullptr);
    DialogDriver button(d.m_btnImpression.m_hWnd);
    const CPoint arrow = d.m_btnImpression.GetArrowRect().CenterPoint();
    // Landscape comes first, so that the portrait result of the second turn has to replace a
    // different choice. The menu's command numbers are the orientations themselves.
    for (unsigned mode : {2u, 1u}) {
      d.printedOrientation = 0;
      user.ExpectMenu(mode);
      button.ClickAt(arrow);
      // Nothing pending means that the menu really opened and used up the answer; without this
      // check a direct print could pass.
      EXPECT_EQ(user.Pending(), 0) << "the menu was asked";
      EXPECT_EQ(d.printedOrientation, static_cast<int>(mode));
      EXPECT_EQ(d.printedTitle.str(), "Edition Liste VSN/FIS");
    }
    d.printedOrientation = 0;
    // The point is in the button's own coordinates and lies on its face, away from the arrow.
    button.ClickAt(POINT{10, 8});
    EXPECT_EQ(d.printedOrientation, 1) << "the face prints at once, in portrait";
    d.printedOrientation = 0;
    DialogDriver(w).Press(VK_F5);
    EXPECT_EQ(d.printedOrientation, 1);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  Recorded dialog(&m_owner, basePtr());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_P(ListSearch, CriteriaOfTheForm) {
  TestUser user;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    Recorded& d = Dialog(w);
    DialogDriver driver(w);
    Tick(d.m_comboActivite, "Code", "ALP");
    driver.Focus(IDC_LC_LISTE);
    Tick(d.m_comboListe, "Code", "512-FAU");
    driver.Click(IDC_LC_DAME);
    driver.TypeInto(IDC_LC_AN_DE, "2004");
    Tick(d.m_comboComite, "Code", "AP");
    driver.Focus(IDC_LC_CLUB);
    // The club combo is filled when it gets the focus, with the clubs of the committee ticked
    // above.
    EXPECT_EQ(Cells(*d.m_comboClub.GetTable(), "Nom_reduit"), "SKI GAP");
    driver.Press(VK_F3);
    ASSERT_NE(d.GetSource(), nullptr);
    // The text is compared exactly, double spaces and order of the conditions included. The
    // exclamation mark is declared as the escape character of Like.
    EXPECT_EQ(d.GetSource()->BuildCriteriaWhere(false).str(),
              " Where Code_coureur Like 'VSN%' Escape '!'  And Sexe = 'F'  And Year(Naissance) >= 2004  And Code_comite In ('AP') ");
    EXPECT_EQ(Cells(*d.GetSource(), "Code_coureur"), "VSN1");
    // A club ticked makes the committee irrelevant: its number is the committee's × 1000 + its own.
    Tick(d.m_comboClub, "Nom_reduit", "SKI GAP");
    driver.Press(VK_F3);
    EXPECT_EQ(d.GetSource()->BuildCriteriaWhere(false).str(),
              " Where Code_coureur Like 'VSN%' Escape '!'  And Sexe = 'F'  And Year(Naissance) >= 2004  And Code_club In (12034) ");
    // Valid licences only, points from 50.
    driver.Click(IDC_LC_DAME);
    driver.Click(IDC_LC_HOMME);
    // The form keeps its criteria from one search to the next, so the old ones are cleared by
    // hand. VSN2 was born in 2003 and has neither club nor committee, so any of them would exclude
    // him.
    driver.TypeInto(IDC_LC_AN_DE, "");
    d.m_comboClub.m_wndList.CheckAll(false);
    d.m_comboClub.UpdateText();
    d.m_comboComite.m_wndList.CheckAll(false);
    d.m_comboComite.UpdateText();
    // VSN2 has 80 points on list 512 and passes the lower bound of 50.
    driver.TypeInto(IDC_LC_PTS_DE, "50");
    driver.Press(VK_F3);
    EXPECT_EQ(Cells(*d.GetSource(), "Code_coureur"), "VSN2");
    driver.Click(IDC_LC_VALIDES);
    driver.Press(VK_F3);
    EXPECT_EQ(d.GetSource()->GetNbRows(), 0) << "VSN2's licence lapsed";
    driver.Press(VK_ESCAPE);
  });
  Recorded dialog(&m_owner, basePtr());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_P(ListSearch, EntryStartsEachPersonFromAnEmptyRecordInOneTransaction) {
  // One of them is already entered with a bib and a category the copy does not set.
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Dossard, Categ) Values (1, 'VSN1', 'ANCIEN', 7, 'U14')"});
  // The cached record holds the last competitor shown elsewhere.
  CSqlRecord& cached = Table("Resultat").GetRecord();
  // These values belong to nobody chosen below. If the entry started from this record without
  // emptying it, they would turn up in the new competitor's row.
  cached.SetNullAll(true);
  cached.SetString("Dossard", "99");
  cached.SetString("Categ", "XX");
  cached.SetString("Equipe", "AUTRE");
  TestUser user;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    Recorded& d = Dialog(w);
    DialogDriver driver(w);
    AlpineSearch(user, w);
    ASSERT_NE(d.GetSource(), nullptr);
    ClickRow(d, 0);
    EXPECT_TRUE(d.m_btnInscription.IsWindowEnabled());
    // Shift extends the selection from the row clicked before, so both persons are entered at
    // once.
    ClickRow(d, 1, Input::Shift);
    user.Expect(IDOK, "2 concurrent(s) inscrit(s)");
    driver.Press(VK_F8);
    driver.Press(VK_ESCAPE);
  });
  Recorded dialog(&m_owner, basePtr());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // One reload serves the whole entry, not one for each person.
  EXPECT_EQ(m_reloads, 1);
  EXPECT_EQ(Column("Select Code_coureur From Resultat Where Code_evenement = 1 Order By Code_coureur"), "VSN1|VSN2");
  // VSN1 was already entered and keeps his bib 7, since his row is updated and not replaced. VSN2
  // is new and has none; 99 here would come from the cached record.
  EXPECT_EQ(Column("Select Dossard From Resultat Where Code_evenement = 1 Order By Code_coureur"), "7|-");
  EXPECT_EQ(Column("Select Categ From Resultat Where Code_evenement = 1 Order By Code_coureur"), "U14|-");
  EXPECT_EQ(Column("Select Equipe From Resultat Where Code_evenement = 1 Order By Code_coureur"), "-|-");
  // The name is among the fields the copy does set, so ANCIEN gives way to ARNAUD while the bib
  // and the category stay.
  EXPECT_EQ(Column("Select Nom From Resultat Where Code_evenement = 1 Order By Code_coureur"), "ARNAUD|BLANC");
  // The points of the ticked lists, 12.5 and 80, are not carried into Point.
  EXPECT_EQ(Column("Select Point From Resultat Where Code_evenement = 1 Order By Code_coureur"), "-|-");
  // The name comes from the club row found through VSN1's club number 12034; VSN2 has no club.
  EXPECT_EQ(Column("Select Club From Resultat Where Code_evenement = 1 Order By Code_coureur"), "SKI GAP|-");
  EXPECT_EQ(Column("Select Ville From Resultat_Adresse Where Code_evenement = 1 Order By Code_coureur"), "Gap|-");
}

// The persons chosen are written in a few statements, whatever their
// number; a refusal of the database writes none of them and says so.
TEST_P(ListSearch, EntryIsWrittenInGroupedStatementsAndARefusalWritesNothing) {
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Dossard) Values (1, 'VSN1', 'ANCIEN', 7)"});
  // Only VSN2 is refused, so the update of VSN1 could succeed alone; that it is undone as well is
  // what the checks after the first F8 show. The engines need different trigger syntax.
  const std::string refusal =
      GetParam() == Engine::Sqlite ? "Create Trigger refus Before Insert On Resultat When New.Code_coureur = 'VSN2' "
                   "Begin Select Raise(Abort, 'refus'); End"
                 : "Create Trigger refus Before Insert On Resultat For Each Row Begin If New.Code_coureur = 'VSN2' "
                   "Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End";
  Run({refusal});
  TestUser user;
  size_t writes = 0;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    Recorded& d = Dialog(w);
    DialogDriver driver(w);
    AlpineSearch(user, w);
    ASSERT_NE(d.GetSource(), nullptr);
    ClickRow(d, 0);
    ClickRow(d, 1, Input::Shift);
    user.Expect(IDOK, W("Inscription impossible : aucun concurrent n'a été inscrit ! ").c_str());
    driver.Press(VK_F8);
    // The dialog is still open at this point: VSN1 has his old row and name, and no address was
    // written.
    EXPECT_EQ(Column("Select Code_coureur, Nom From Resultat"), "VSN1");
    EXPECT_EQ(Column("Select Nom From Resultat"), "ANCIEN");
    EXPECT_EQ(Column("Select Code_coureur From Resultat_Adresse"), "");
    // The obstacle is removed while the dialog stays open, so the second F8 tries the same
    // selection again.
    ASSERT_TRUE(engine().Execute("Drop Trigger refus"));
    // Forgets the statements sent so far, so that only those of the successful entry are counted.
    Sent().clear();
    user.Expect(IDOK, "2 concurrent(s) inscrit(s)");
    driver.Press(VK_F8);
    // Searching backwards from position 0 tests only the start of the text, so a statement counts
    // as a write by its first word.
    for (const std::string& sql : Sent())
      writes += sql.rfind("Insert", 0) == 0 || sql.rfind("Update", 0) == 0 || sql.rfind("Delete", 0) == 0;
    driver.Press(VK_ESCAPE);
  });
  Recorded dialog(&m_owner, basePtr());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(m_reloads, 1) << "the refused entry reloads nothing";
  EXPECT_EQ(Column("Select Nom From Resultat Order By Code_coureur"), "ARNAUD|BLANC");
  EXPECT_EQ(Column("Select Dossard From Resultat Order By Code_coureur"), "7|-");
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Adresse Order By Code_coureur"), "VSN1|VSN2");
  // The number of statements is checked for SQLite alone; the rows above are checked for both
  // engines.
  if (GetParam() == Engine::Sqlite) {
    EXPECT_EQ(writes, 3u) << "the one entered updated, the new one inserted, their addresses inserted";
  }
}

TEST_P(ListSearch, OnTheXServer) {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  if (!name || !*name) GTEST_SKIP() << "no X server (NIVALO_TEST_DISPLAY is set by scripts/test.sh)";
  // The display is opened before the dialog, so that its window is also created on the X server.
  ASSERT_TRUE(display::Open(name));
  TestUser user;
  user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
    // The X window may not be there at once, so events are handled for at most 50 rounds until it
    // appears.
    for (int i = 0; i < 50 && !display::DesktopWindowOf(w); ++i) display::ProcessEvents(5);
    EXPECT_NE(display::DesktopWindowOf(w), 0u);
    AlpineSearch(user, w);
    EXPECT_NE(Dialog(w).GetSource(), nullptr);
    display::ProcessEvents(5);
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/liste_coureur_x11.png").c_str()));
    DialogDriver(w).Press(VK_ESCAPE);
  });
  Recorded dialog(&m_owner, basePtr());
  // The result is kept so that the display is closed before it is checked.
  const INT_PTR result = dialog.DoModal();
  display::Close();
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace

NIVALO_BOTH_ENGINES(ListSearch);
