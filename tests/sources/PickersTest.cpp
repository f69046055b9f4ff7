// The small pickers: the second-run starters prompt, the one-text prompt,
// the licensee grid over Coureur or a person source, and the category list
// with the current race it sets.
#include <gtest/gtest.h>

#include "frame/Base.h"
#include "sources/Filtrage.h"
#include "sources/FindCourseDlg.h"
#include "sources/FiltreSaut.h"
#include "sources/GridAdherent.h"
#include "sources/ListeCateg.h"
#include "tests/sources/SourcesFixture.h"
#include "tests/support/TextsFit.h"

namespace {

// A click in the middle of a cell of a light grid (column, row from 0).
void ClickCell(CGridTable& grid, int column, int row, unsigned modifiers = Input::None) {
  // The rectangle is relative to the grid, so the click goes through a driver on the grid's own
  // window and not on the dialog's.
  CRect cell;
  // A failed assertion returns from this helper only; the calling script carries on without the
  // click.
  ASSERT_TRUE(grid.GetCellRect(column, row, &cell));
  DialogDriver(grid.m_hWnd).ClickAt(cell.CenterPoint(), modifiers);
}

// The grid's column names, joined by ",".
std::string GridColumns(const CGridTable& grid) {
  std::string out;
  // Goes through the grid's columns in display order and finds each one's name through its index
  // in the table, so table columns the grid does not show are left out.
  for (int i = 0; i < grid.GetColumnCount(); ++i)
    out += (i ? "," : "") + grid.GetTable()->GetColumnNameAt(grid.GetColumn(i)->m_tableColumn).str();
  return out;
}

std::string Rows(const CSqlTable& table, const char* column) {
  std::string out;
  // The table holds cp1252 text; it is converted so that "Féminin" compares equal to the UTF-8
  // literals of the tests.
  for (int r = 0; r < table.GetNbRows(); ++r) out += (r ? "|" : "") + cp1252::ToUtf8(table.GetString(column, r).str());
  return out;
}

using Pickers = SourcesTest;

// The prompt opens on 9999, and Enter at once gives that number. An emptied field counts as 0. The
// letter typed after the number must be ignored, so "30" followed by "x" still gives 30.
TEST_P(Pickers, TheSecondRunPromptGivesTheTypedNumber) {
  struct Case {
    const char* typed;  // null: left as it opens
    int answer;
    int number;
  } cases[] = {{nullptr, IDOK, 9999}, {"", IDOK, 0}, {"30", IDOK, 30}, {"30", IDCANCEL, 9999}};
  for (const Case& c : cases) {
    TestUser user;
    user.ExpectDialog("Saut 2ème Manche"_w, [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.Text(IDC_FILTRE_SAUT_NOMBRE), "9999");
      if (c.typed) d.TypeInto(IDC_FILTRE_SAUT_NOMBRE, c.typed);
      d.Type("x");  // digits only
      if (c.answer == IDOK) SavePicture(w, "filtre_saut.png");
      d.Press(c.answer == IDOK ? VK_RETURN : VK_ESCAPE);
    });
    CFiltreSaut dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), c.answer);
    if (c.answer == IDOK) { EXPECT_EQ(dialog.GetNombre(), c.number) << (c.typed ? c.typed : "(as it opened)"); }
  }
}

// The label and the caption come from the caller. The text is put in upper case in the answer:
// "12b" is returned as "12B".
TEST_P(Pickers, TheTextPromptShowsTheCallersWordsAndAnswersInUpperCase) {
  TestUser user;
  user.ExpectDialog("Copie vers une Course", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_FIND_COURSE_LABEL), "Course Destination");
    d.TypeInto(IDC_FIND_COURSE_TEXTE, "12b");
    SavePicture(w, "find_course.png");
    d.Press(VK_F2);
  });
  CFindCourseDlg dialog(nullptr, "Course Destination", "Copie vers une Course");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strTexte, "12B");
}

// Two competitors share a name, O'BRIENNE extends it and OBRIEN lacks the apostrophe. Together
// they show whether a prefix is matched exactly and how equal names are sorted.
class Licensees : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Run({Person("VSN101", "O'BRIEN", "Sean"), Person("FIS202", "O'BRIEN", "Anna"), Person("VSN303", "DUPONT", "Marc"),
         Person("VSN404", "ADAM", "Lea"), Person("VSN505", "O'BRIENNE", "Ines"), Person("VSN606", "OBRIEN", "Tom")});
  }
  // Builds the insert for one competitor, doubling each apostrophe of the name for SQL.
  static std::string Person(const char* code, const char* nom, const char* prenom) {
    std::string n = nom;
    // The search resumes two characters on, past both quotes. For O'BRIEN the quote at 1 becomes a
    // pair at 1 and 2 and the search goes on from 3; starting at 2 would find the same quote again
    // without end.
    for (size_t i = n.find('\''); i != std::string::npos; i = n.find('\'', i + 2)) n.insert(i, "'");
    return std::string("Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Code_comite, Code_club) Values ('") +
           code + "', '" + n + "', '" + prenom + "', 'F', 'MB', '38')";
  }
  // The codes the dialog lists for the prefixes; it is left with Esc.
  std::string Listed(const char* code, const char* name) {
    CSqlTable* coureur = base().GetTable("Coureur");
    TestUser user;
    std::string listed;
    user.ExpectDialog("Recherche des licenciés"_w, [&](HWND w) {
      // The dialog fills the base's own Coureur table, so the rows are read from there while it is
      // open.
      listed = Rows(*coureur, "Code_coureur");
      DialogDriver(w).Press(VK_ESCAPE);
    });
    CGridAdherent dialog(nullptr, coureur, code, name);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return listed;
  }
};

TEST_P(Licensees, TheCoureurTableIsReadByNameAndCodePrefixes) {
  // FIS202 comes first because Anna sorts before Sean. VSN606 is absent: OBRIEN does not start
  // with O'BRIEN.
  EXPECT_EQ(Listed("", "O'BRIEN"), "FIS202|VSN101|VSN505") << "by name then first name";
  EXPECT_EQ(Listed("VSN", "O'BRIEN"), "VSN101|VSN505");
  // An empty name prefix does not restrict the list. The apostrophe sorts before the letters, so
  // O'BRIENNE comes ahead of OBRIEN.
  EXPECT_EQ(Listed("VSN", ""), "VSN404|VSN303|VSN101|VSN505|VSN606");
  EXPECT_EQ(Listed("", "ZZ"), "");
}

// F2 without a selection shows a message and keeps the dialog open. The click then picks the
// second row, and by name ADAM comes first and DUPONT second, hence VSN303 at index 1.
TEST_P(Licensees, ValiderNeedsASelectedRow) {
  CSqlTable* coureur = base().GetTable("Coureur");
  TestUser user;
  user.ExpectDialog("Recherche des licenciés"_w, [&](HWND w) {
    auto& dialog = DialogOf<CGridAdherent>(w);
    DialogDriver d(w);
    EXPECT_EQ(GridColumns(dialog.m_grid),
              "Code_coureur,Nom,Prenom,Sexe,Naissance,Code_comite,Code_club,Date_validite");
    EXPECT_EQ(dialog.GetSelectedRow(), -1);
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
    ClickCell(dialog.m_grid, 1, 1);
    SavePicture(w, "grid_adherent.png");
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Aucune ligne sélectionnée !!!"_w);
  CGridAdherent dialog(nullptr, coureur, "VSN", "");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(user.Shown()[0].caption, CString("Information Recherche Licenciés"_w));
  ASSERT_EQ(dialog.GetSelectedRow(), 1);
  // The selected row is an index into the caller's table, which still holds the rows after the
  // dialog has closed.
  EXPECT_EQ(coureur->GetString("Code_coureur", dialog.GetSelectedRow()), "VSN303");
}

TEST_P(Licensees, APersonSourceIsShownAsTheCallerLoadedIt) {
  CSqlTable source("VirtualTableCoureur");
  // Takes over the columns of Coureur, so the grid finds the eight it shows.
  source.InsertColumns(0, base().GetTable("Coureur")->GetRecord());
  // This person is not in the Coureur table. A read from the database would replace the row, and
  // the single row checked at the end would not be this one.
  source.GetRecord().SetString("Code_coureur", "VSN9");
  source.GetRecord().SetString("Nom", "ZOE");
  source.AddRow();
  TestUser user;
  user.ExpectDialog("Recherche des licenciés"_w, [&](HWND w) {
    auto& dialog = DialogOf<CGridAdherent>(w);
    EXPECT_EQ(dialog.m_grid.GetColumnCount(), 8);
    ClickCell(dialog.m_grid, 0, 0);
    DialogDriver(w).Press(VK_F2);
  });
  CGridAdherent dialog(nullptr, &source, "", "");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(source.GetNbRows(), 1) << "not read again";
  EXPECT_EQ(dialog.GetSelectedRow(), 0);
}

// Event fills the database and loads it into the base. CurrentRace then reads the code held by the
// record of the Epreuve table, which is how these tests see which race the dialog made current.
class CategoryList : public SourcesTest {
 protected:
  // Event 1 of the activity and entity with its races (category, sex, distance).
  void Event(const std::string& activite, const std::string& entite,
             const std::vector<std::vector<std::string>>& races) {
    // The same activity, entity and season go into the event, its races and the categories, so
    // that they belong together.
    const std::string keys = "'" + activite + "', '" + entite + "', '2027'";
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Essai', " + keys +
         ")"});
    // Races are numbered from 1 in the order given, so the codes checked in the tests are
    // positions in that list.
    int code = 0;
    for (const auto& r : races)
      Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_grille_categorie, Code_categorie, Sexe, Distance) Values (1, " + std::to_string(++code) + ", " + keys +
           ", 'G', '" + r[0] + "', '" + r[1] + "', '" + r[2] + "')"});
    // The sexes T, F and M here appear in the list only when its rows come from the categories;
    // otherwise each race brings its own.
    const char* categories[][4] = {{"U14", "Moins de 14", "T", "1"}, {"U16", "Moins de 16", "F", "2"},
                                   {"U18", "Moins de 18", "M", "3"}};
    for (const auto& c : categories)
      Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
           "An_min, An_max, Sexe) Values (" + keys + ", 'G', '" + c[0] + "', '" + c[1] + "', " + c[3] + ", 'C', 2010, " +
           "2011, '" + c[2] + "')"});
    // An assertion here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  std::string CurrentRace() { return base().GetTable("Epreuve")->GetRecord().GetField(1)->GetText().str(); }
};

// With entity VSN the rows follow the races, so U16 appears once for each sex and U14, which has
// no race, is absent. With KLE they follow the categories: U14 is listed, and each sex is the
// category's own.
TEST_P(CategoryList, OneRowPerRaceOrPerCategoryForTheSkiSchools) {
  struct Case {
    const char* activite;
    const char* entite;
    const char* codes;
    const char* sexes;
    const char* columns;
  } cases[] = {
      {"ALP", "VSN", "U16|U16|U18", "Féminin|Masculin|Mixte", "Ordre,Code,Sexe,Libelle,Libelle_sexe,An_min,An_max"},
      {"FOND", "VSN", "U16|U16|U18", "Féminin|Masculin|Mixte",
       "Ordre,Code,Sexe,Libelle,Libelle_sexe,Distance,An_min,An_max"},
      {"SS", "VSN", "U16|U16|U18", "Féminin|Masculin|Mixte",
       "Ordre,Code,Sexe,Libelle,Libelle_sexe,Distance,An_min,An_max"},
      {"ALP", "KLE", "U14|U16|U18", "Mixte|Féminin|Masculin", "Ordre,Code,Sexe,Libelle,Libelle_sexe,An_min,An_max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.entite);
    // Event inserts the same event and race codes every time, so the rows of the previous case
    // have to go first.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie"});
    // A race of a category missing from the grid gives no row.
    ASSERT_NO_FATAL_FAILURE(
        Event(c.activite, c.entite, {{"U16", "F", "5 km"}, {"U16", "M", "5 km"}, {"U18", "T", ""}, {"U21", "F", ""}}));
    TestUser user;
    user.ExpectDialog("Liste des Catégories"_w, [&](HWND w) {
      auto& dialog = DialogOf<CListeCateg>(w);
      EXPECT_EQ(Rows(*dialog.m_list, "Code"), c.codes);
      EXPECT_EQ(Rows(*dialog.m_list, "Libelle_sexe"), c.sexes);
      EXPECT_EQ(GridColumns(dialog.m_grid), c.columns);
      // The list table has this column even when the grid leaves it out, as it does for ALP; its
      // label changes to "Section" for SS.
      const int distance = dialog.m_list->FindColumn("Distance");
      EXPECT_EQ(dialog.m_list->GetLabelAt(distance), std::string(c.activite) == "SS" ? "Section" : "Distance");
      if (std::string(c.activite) == "FOND") SavePicture(w, "liste_categ.png");
      // The buttons with their icons: "Toutes les Catégories (F5" was cut.
      EXPECT_EQ(TextsCut(w), std::vector<std::string>());
      DialogDriver(w).Press(VK_ESCAPE);
    });
    CListeCateg dialog(nullptr, &base(), nullptr, 0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(CurrentRace(), "1") << "cancel leaves the current race";
  }
}

// Two races share category and sex and differ only by distance, so code and sex alone would always
// lead to the first one. One distance is stored with a leading blank, which must neither prevent
// the match nor reach the answer.
TEST_P(CategoryList, TheChosenCategoryMakesItsRaceCurrent) {
  ASSERT_NO_FATAL_FAILURE(Event("FOND", "VSN", {{"U16", "F", "5 km"}, {"U16", "F", " 10 km"}, {"U18", "M", "7 km"}}));
  TestUser user;
  user.ExpectDialog("Liste des Catégories"_w, [&](HWND w) {
    auto& dialog = DialogOf<CListeCateg>(w);
    DialogDriver d(w);
    // The grid focuses its first row while it has the focus.
    d.Focus(IDCANCEL);
    // Nothing is selected yet, so this shows the message expected below and the dialog stays open.
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen()) << "no row";
    // The rows are picked from the bottom up: U18 first, then the 10 km race with Ctrl. Selected
    // rows keep the order of the clicks, so index 0 is U18 and index 1 the 10 km race, while the
    // answer right after OK is the row clicked last.
    ClickCell(dialog.m_grid, 1, 2);
    ClickCell(dialog.m_grid, 1, 1, Input::Ctrl);
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Aucune Catégorie sélectionnée ! "_w);
  CListeCateg dialog(nullptr, &base(), nullptr, 0);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strCode, "U16");
  EXPECT_EQ(dialog.m_strSexe, "F");
  EXPECT_EQ(dialog.m_strDistance, "10 km");
  // The label joins the category's name with a word for the sex of the race.
  EXPECT_EQ(dialog.m_strLibelle, "Moins de 16 Dame");
  EXPECT_EQ(dialog.m_strFiltre, "");
  EXPECT_EQ(dialog.m_severalRows, 1);
  EXPECT_EQ(CurrentRace(), "2") << "the race of that distance";
  // Each selected row in turn, on the race of its distance.
  dialog.SelectCategory(0);
  EXPECT_EQ(dialog.m_strLibelle, "Moins de 18 Homme");
  EXPECT_EQ(CurrentRace(), "3");
  dialog.SelectCategory(1);
  EXPECT_EQ(dialog.m_strDistance, "10 km");
  EXPECT_EQ(CurrentRace(), "2") << "the 10 km row is the 10 km race, not the first U16 F";
}

// F5 in the list answers OK with every field empty, which stands for no restriction.
TEST_P(CategoryList, AllCategoriesOrAFreeFilter) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", "VSN", {{"U16", "F", ""}, {"U18", "M", ""}}));
  CSqlTable competitors("Resultat");
  competitors.AddColumn(new CSqlField(new CSqlVarChar(10), "Categ"));
  // The filter's category choices come from the competitors' rows, so a U16 row is needed for that
  // value to be ticked below.
  competitors.GetRecord().SetString("Categ", "U16");
  competitors.AddRow();
  {
    TestUser user;
    user.ExpectDialog("Liste des Catégories"_w, [&](HWND w) { DialogDriver(w).Press(VK_F5); });
    CListeCateg dialog(nullptr, &base(), &competitors, 0);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strCode + dialog.m_strSexe + dialog.m_strFiltre + dialog.m_strLibelle, "");
  }
  TestUser user;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    auto& f = DialogOf<CFiltrage>(w);
    DialogDriver d(w);
    EXPECT_TRUE(d.IsEnabled(IDC_FILTRAGE_TITRE));
    d.Click(1063);
    f.ComboOf("Categ")->SetCheckedText("U16");
    d.TypeInto(IDC_FILTRAGE_TITRE, "Les U16");
    d.Press(VK_F2);
  });
  // With 1 as the last argument the filter dialog opens in place of the list, which is why the
  // script expects no list here.
  CListeCateg dialog(nullptr, &base(), &competitors, 1);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // A single value gives an equality instead of an In list, and its trailing blank is part of the
  // text.
  EXPECT_EQ(dialog.m_strFiltre, "Categ= 'U16' ");
  EXPECT_EQ(dialog.m_strLibelle, "Les U16");
  // A free filter does not name a race, so the current one stays as it was.
  EXPECT_EQ(CurrentRace(), "1");
}

NIVALO_SQLITE_ONLY(Pickers);
// Prefixes, apostrophes and sort order must give the same rows on both engines, so this suite runs
// on each; the other two run on SQLite only.
NIVALO_BOTH_ENGINES(Licensees);
NIVALO_SQLITE_ONLY(CategoryList);

}  // namespace
