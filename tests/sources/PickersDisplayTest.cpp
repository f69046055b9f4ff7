// The filters and pickers once on a real X server (scripts/test.sh starts
// Xvfb and names it in NIVALO_TEST_DISPLAY): each dialog, driven by the
// scripted user, is shown on the desktop exactly as it is painted headless,
// and its picture as the server has it is left under the build folder.
#include <gtest/gtest.h>

#include <functional>

#include "frame/Base.h"
#include "sources/Filtrage.h"
#include "sources/FiltrageTitle.h"
#include "sources/FiltreSaut.h"
#include "sources/FindCourseDlg.h"
#include "sources/GridAdherent.h"
#include "sources/ListeCateg.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using PickersOnDisplay = display_test::DialogOnDisplay;

// Each dialog is opened as its caller would open it, compared with its painted picture while it is
// on screen, then left with Esc.
TEST_P(PickersOnDisplay, EachDialogIsShownOnTheDesktopAsPainted) {
  // One event, one race, its category and one competitor give the licensee grid and the category
  // list a row to draw. The doubled quote is SQL's way of writing O'BRIEN.
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Essai', 'FOND', "
       "'VSN', '2027')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_grille_categorie, Code_categorie, Sexe, Distance) Values (1, 1, 'FOND', 'VSN', '2027', 'G', 'U16', 'F', "
       "'5 km')",
       "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
       "An_min, An_max, Sexe) Values ('FOND', 'VSN', '2027', 'G', 'U16', 'Moins de 16', 1, 'C', 2011, 2012, 'F')",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe) Values ('VSN1', 'O''BRIEN', 'Sean', 'M')"});
  ASSERT_TRUE(base().LoadEvenement(1));
  // Has a category column but no rows.
  CSqlTable competitors("Resultat");
  competitors.AddColumn(new CSqlField(new CSqlVarChar(10), "Categ"));

  struct Case {
    const char* picture;
    const char* caption;
    std::function<int()> run;
  };
  // Set by the script while the dialog is open and read after it closes. The value -2 remains if
  // the script never ran, so the check against 0 fails then too.
  int differing = -2;
  auto act = [&](const char* picture, std::function<void(DialogDriver&)> drive) {
    // The picture name and the action are copied, because the returned script runs after act has
    // returned. The result is held by reference so that the loop can read it.
    return [this, picture, drive, &differing](HWND w) {
      DialogDriver d(w);
      drive(d);
      // Has to come before Esc, while the window still exists.
      differing = Shown(w, picture);
      d.Press(VK_ESCAPE);
    };
  };
  auto none = [](DialogDriver&) {};
  // The captions are only parts of the real ones, enough to recognise each dialog.
  const Case cases[] = {
      {"x_filtrage.png", "Filtrage des Concurrents",
       [&] {
         CFiltrage dialog(nullptr, &competitors, 1);
         return dialog.DoModal();
       }},
      {"x_filtrage_titre.png", "Nouveau Filtre",
       [&] {
         CFiltrageTitle dialog(nullptr);
         return dialog.DoModal();
       }},
      {"x_filtre_saut.png", "Saut"_w,
       [&] {
         CFiltreSaut dialog(nullptr);
         return dialog.DoModal();
       }},
      {"x_find_course.png", "Course",
       [&] {
         CFindCourseDlg dialog(nullptr, "Numéro"_w, "Course");
         return dialog.DoModal();
       }},
      {"x_grid_adherent.png", "Recherche",
       [&] {
         CGridAdherent dialog(nullptr, base().GetTable("Coureur"), "VSN", "O'B");
         return dialog.DoModal();
       }},
      {"x_liste_categ.png", "Liste des",
       [&] {
         CListeCateg dialog(nullptr, &base(), &competitors, 0);
         return dialog.DoModal();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    TestUser user;
    user.ExpectDialog(c.caption, act(c.picture, none));
    // Without this reset, the 0 of the previous dialog would hide a script that did not run.
    differing = -2;
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

NIVALO_SQLITE_ONLY(PickersOnDisplay);

}  // namespace
