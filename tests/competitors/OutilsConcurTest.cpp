// The competitor tools dialog and its column and distance dialogs: the
// buttons, the menus, the column replacement and the column names.
#include <gtest/gtest.h>

#include "competitors/ChangeDistanceDlg.h"
#include "competitors/ConcurColumnsDlg.h"
#include "competitors/ToolsConcurColumnDlg.h"
#include "tests/competitors/OutilsFixture.h"

namespace {

using Outils = OutilsTest;

TEST_P(Outils, F12OfTheEntryDialogOpensTheToolsWithTheirButtonsAndMenus) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Lou");
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        EXPECT_EQ(o.Concur()->GetBase(), &base());
        EXPECT_EQ(Info(d), "");
        for (UINT id : {IDC_OUTILS_MAJ_VSN, IDC_OUTILS_DISTANCES, IDC_OUTILS_FIX_TICKETS, IDC_OUTILS_UNFIX_TICKETS,
                        IDC_OUTILS_MAJ_KLE, IDC_OUTILS_EXT_KLE, IDC_OUTILS_POINT_OPEN, IDC_OUTILS_SUPPRESSION,
                        IDC_OUTILS_IMPORT, IDC_OUTILS_EXPORT, IDC_OUTILS_CODES, IDC_OUTILS_COLONNES,
                        IDC_OUTILS_LIBELLES, IDC_OUTILS_NORDIC, IDC_OUTILS_EQUIPES, IDC_OUTILS_TRONQUER})
          EXPECT_TRUE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(o.m_btnMajVsn.IsDropDown());
        EXPECT_TRUE(o.m_btnTronquer.IsDropDown());
        EXPECT_FALSE(o.m_btnExport.IsDropDown());
        // The dialog text is converted from cp1252 because the literal with its accents is UTF-8.
        EXPECT_EQ(cp1252::ToUtf8(d.Text(IDC_OUTILS_MAJ_KLE).str()), "Mise à Jour K.L.E.  (@F4@)");
        SavePicture(d.Window(), "outils_concur.png");
      },
      user);
}

// One column replaced in every competitor, the value compared exactly.
TEST_P(Outils, TheColumnToolReplacesExactValuesAndCountsTheLastRun) {
  // The clubs A, a and B tell an exact comparison from one that ignores case: replacing A must
  // leave VSN2 alone.
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Lou", 2011, "01", "A");
  Person("VSN2", "COLIN", "Eva", 2011, "01", "a");
  Person("VSN3", "DUPUY", "Zoe", 2011, "01", "B");
  // Only VSN1 gets a team, which leaves VSN2 and VSN3 to be found later by an empty old value.
  Run({"Update Resultat Set Equipe = 'X' Where Code_coureur = 'VSN1'"});
  TestUser user;
  // Runs one replacement in the open column dialog. A null column keeps the current selection. The
  // answer to the question is queued before F2, since the question comes up while the key is being
  // handled.
  auto replace = [&](DialogDriver& c, const char* column, const char* from, const char* to, bool yes = true) {
    if (column) c.Select(IDC_TOOLS_COLUMN_COLONNE, column);
    c.TypeInto(IDC_TOOLS_COLUMN_ANCIENNE, from);
    c.TypeInto(IDC_TOOLS_COLUMN_NOUVELLE, to);
    user.Expect(yes ? IDYES : IDNO, "Confirmation Traitement ?");
    c.Press(VK_F2);
  };
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        user.ExpectDialog("Modification des Colonnes", [&](HWND w) {
          DialogDriver c(w);
          EXPECT_FALSE(o.IsWindowEnabled()) << "the tools take no input under the column tool";
          // A click on a tool under it runs nothing: no question, no deletion.
          const int asked = static_cast<int>(user.Shown().size());
          d.Click(IDC_OUTILS_SUPPRESSION);
          EXPECT_EQ(static_cast<int>(user.Shown().size()), asked);
          // No column is selected yet, so F2 brings this message in place of the confirmation.
          user.Expect(IDOK, "Aucune colonne n'a été sélectionnée"_w);
          c.Press(VK_F2);
          // Answering No leaves the counter empty and the clubs as they were, so the same
          // replacement still finds its row below.
          replace(c, "Club", "A", "B", false);
          EXPECT_EQ(c.Text(IDC_TOOLS_COLUMN_COMPTEUR), "");
          // Only VSN1 holds a capital A, so one row changes and the clubs become B, a, B.
          replace(c, "Club", "A", "B");
          EXPECT_EQ(cp1252::ToUtf8(c.Text(IDC_TOOLS_COLUMN_COMPTEUR).str()), "Ligne(s) Modifiées = 1");
          // VSN1 and VSN3 now both hold B. The counter reads 2 and not 3, as it starts again with
          // each run.
          replace(c, nullptr, "B", "C");
          EXPECT_EQ(cp1252::ToUtf8(c.Text(IDC_TOOLS_COLUMN_COMPTEUR).str()), "Ligne(s) Modifiées = 2");
          // An empty old value matches the competitors without a team: VSN2 and VSN3 get Y, VSN1
          // keeps X.
          replace(c, "Equipe", "", "Y");
          EXPECT_EQ(cp1252::ToUtf8(c.Text(IDC_TOOLS_COLUMN_COMPTEUR).str()), "Ligne(s) Modifiées = 2");
          // A value longer than the column would be cut: refused, nothing asked.
          c.Select(IDC_TOOLS_COLUMN_COLONNE, "Nation");
          c.TypeInto(IDC_TOOLS_COLUMN_ANCIENNE, "");
          c.TypeInto(IDC_TOOLS_COLUMN_NOUVELLE, "SUISSE");
          // SUISSE has 6 characters for a column of 3. Only this message is expected, and Nation
          // is still empty in the final rows.
          user.Expect(IDOK, "La Nouvelle Valeur SUISSE est trop longue pour la colonne Nation (3 caractères au plus) !"_w);
          c.Press(VK_F2);
          SavePicture(w, "outils_colonnes.png");
          c.Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_COLONNES);
        EXPECT_TRUE(o.IsWindowEnabled());
      },
      user);
  // Club traced through the runs: VSN1 goes A, B, C; VSN3 goes B, C; VSN2 keeps its small a
  // throughout.
  EXPECT_EQ(Rows("Select Code_coureur, Club, Equipe, Nation From Resultat Order By 1"), "VSN1,C,X,|VSN2,a,Y,|VSN3,C,Y,");
}

TEST_P(Outils, AColumnReplacementTheDatabaseRefusesWritesNothingAndNamesTheRow) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Lou", 2011, "01", "A");
  Person("VSN2", "COLIN", "Eva", 2011, "01", "A");
  // The refusal concerns the second competitor only. VSN1 could be updated on its own, so finding
  // A in both rows at the end shows that the replacement is kept whole or not at all.
  ASSERT_NO_FATAL_FAILURE(Refuse("Update", "Resultat", "VSN2"));
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        user.ExpectDialog("Modification des Colonnes", [&](HWND w) {
          DialogDriver c(w);
          c.Select(IDC_TOOLS_COLUMN_COLONNE, "Club");
          c.TypeInto(IDC_TOOLS_COLUMN_ANCIENNE, "A");
          c.TypeInto(IDC_TOOLS_COLUMN_NOUVELLE, "B");
          // Two boxes are expected in this order: the confirmation, then the error, whose text has
          // to contain the name of the refused competitor.
          user.Expect(IDYES, "Confirmation Traitement ?");
          user.Expect(IDOK, "COLIN");
          c.Press(VK_F2);
          // The failure does not close the column dialog; Escape is still needed to return to the
          // tools.
          EXPECT_TRUE(c.IsOpen());
          c.Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_COLONNES);
        CSqlTable* t = o.Resultat();
        // This reads the table the tools hold in memory; the query after the dialogs checks the
        // database itself.
        EXPECT_EQ(t->GetString("Club", RowOf(*t, "VSN1")), "A") << "the list reloaded";
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Club From Resultat Order By 1"), "VSN1,A|VSN2,A");
  // The size is asserted first because the next line indexes the second box, the error shown after
  // the confirmation. COLIN is the second competitor, hence "ligne 2".
  ASSERT_GE(user.Shown().size(), 2u);
  EXPECT_NE(user.Shown()[1].text.Find("ligne 2"), -1) << user.Shown()[1].text.str();
}

TEST_P(Outils, TheColumnNamesAreEventParametersThatTheEntryDialogShows) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Only the Groupe name is stored. Equipe and Critere have no parameter, so the dialog must
  // propose the column's own name for them.
  Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Code_param, Valeur, Ordre) "
       "Values (1, -1, 'Concur_Groupe', 'Public', 1)"});
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        // Cancel still refreshes the captions.
        user.ExpectDialog("Nom des Colonnes", [&](HWND w) {
          CConcurColumnsDlg& c = DialogOf<CConcurColumnsDlg>(w);
          // Row 0 holds the headings, so three columns make four rows.
          EXPECT_EQ(c.m_grid.GetRowCount(), 4);
          EXPECT_EQ(cp1252::ToUtf8(c.m_grid.GetItemText(0, 1).str()), "Référence");
          const char* names[] = {"Public", "Equipe", "Critere"};
          const char* refs[] = {"Groupe", "Equipe", "Critere"};
          for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(c.m_grid.GetItemText(r, 1), refs[r - 1]);
            EXPECT_EQ(c.m_grid.GetItemText(r, 2), names[r - 1]);
            // The reference in column 1 is fixed; only the name in column 2 can be typed over.
            EXPECT_FALSE(c.m_grid.IsCellEditable(r, 1));
            EXPECT_TRUE(c.m_grid.IsCellEditable(r, 2));
          }
          // The caption is blanked under the open dialog, so finding "Public" after Escape proves
          // that it was written again on return.
          o.Concur()->SetDlgItemText(IDC_CONCUR_LABEL_GROUPE, "");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_LIBELLES);
        // A missing label gives an empty string here, which fails the comparison without reading a
        // control that does not exist.
        EXPECT_EQ(o.Concur()->GetDlgItem(IDC_CONCUR_LABEL_GROUPE) ? DialogDriver(o.Concur()->m_hWnd).Text(IDC_CONCUR_LABEL_GROUPE) : CString(), "Public");
        user.ExpectDialog("Nom des Colonnes", [&](HWND w) {
          CConcurColumnsDlg& c = DialogOf<CConcurColumnsDlg>(w);
          // Row 2 is Equipe, and column 2 is its displayed name.
          c.m_grid.SetItemText(2, 2, "Club sportif");
          SavePicture(w, "outils_libelles.png");
          DialogDriver(w).Press(VK_F2);
        });
        d.Click(IDC_OUTILS_LIBELLES);
        EXPECT_EQ(DialogDriver(o.Concur()->m_hWnd).Text(IDC_CONCUR_LABEL_EQUIPE), "Club sportif");
      },
      user);
  // F2 stores all three names, not just the edited one: Critere had no row before and now has one
  // holding its default name.
  EXPECT_EQ(Rows("Select Code_param, Valeur From Evenement_Parametre Where Code_evenement = 1 Order By 1"),
            "Concur_Critere,Critere|Concur_Equipe,Club sportif|Concur_Groupe,Public");
}

// The dialog is opened directly, with no parent and no event, since it only collects a mode and
// two texts.
TEST_P(Outils, TheDistanceDialogEnablesItsTextsForTheFreeChangeOnly) {
  TestUser user;
  user.ExpectDialog("Mise à Jour des Distances"_w, [&](HWND w) {
    DialogDriver d(w);
    EXPECT_TRUE(d.IsChecked(IDC_DISTANCE_PARAMETRES));
    EXPECT_FALSE(d.IsEnabled(IDC_DISTANCE_ANCIENNE));
    EXPECT_FALSE(d.IsEnabled(IDC_DISTANCE_NOUVELLE));
    d.Click(IDC_DISTANCE_LIBRE);
    EXPECT_TRUE(d.IsEnabled(IDC_DISTANCE_ANCIENNE));
    EXPECT_TRUE(d.IsEnabled(IDC_DISTANCE_NOUVELLE));
    // The old distance is typed before switching modes back and forth, to check that disabling the
    // field keeps its text.
    d.TypeInto(IDC_DISTANCE_ANCIENNE, "5 km");
    d.Click(IDC_DISTANCE_PARAMETRES);
    EXPECT_FALSE(d.IsEnabled(IDC_DISTANCE_ANCIENNE));
    EXPECT_EQ(d.Text(IDC_DISTANCE_ANCIENNE), "5 km");
    d.Click(IDC_DISTANCE_LIBRE);
    d.TypeInto(IDC_DISTANCE_NOUVELLE, "7,5 km");
    SavePicture(w, "outils_distances.png");
    // Enter accepts the dialog. The mode and both texts are then read from its members, as the
    // window is gone once DoModal returns.
    d.Press(VK_RETURN);
  });
  CChangeDistanceDlg dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_mode, CChangeDistanceDlg::FreeChange);
  EXPECT_EQ(dialog.m_ancienne, "5 km");
  EXPECT_EQ(dialog.m_nouvelle, "7,5 km");
}

NIVALO_BOTH_ENGINES(Outils);

}  // namespace
