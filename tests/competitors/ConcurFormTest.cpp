// The entry form while the user types, the address panel, paste special,
// the support-list search with its result dialog and the pupils' merge.
#include <gtest/gtest.h>

#include "competitors/entry/ConcurFind.h"
#include "sources/VirtualTableCoureur.h"
#include "platform/window/Window.h"
#include "tests/competitors/ConcurFixture.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"

namespace {

using ConcurForm = ConcurTest;

// The tests call the kill-focus handlers directly after typing, so each check runs at a known
// moment. The two boxes are expected in the order the fields fail: the sex first, then the points.
TEST_P(ConcurForm, FieldsAreCheckedAndReformattedAsTheyAreLeft) {
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // A lower-case "m" is refused rather than turned into "M": the box appears and the field
        // is emptied.
        d.TypeInto(IDC_CONCUR_SEXE, "m");
        c.OnKillFocusSexe();
        EXPECT_EQ(d.Text(IDC_CONCUR_SEXE), "");
        d.TypeInto(IDC_CONCUR_SEXE, "F");
        // The category follows the year through the grid written by Event(): 2011 falls in U16
        // (2011 to 2012) and 1990 in S (1900 to 2008).
        d.TypeInto(IDC_CONCUR_AN, "2011");
        c.OnKillFocusAn();
        EXPECT_EQ(d.Text(IDC_CONCUR_CATEG), "U16");
        d.TypeInto(IDC_CONCUR_AN, "1990");
        c.OnKillFocusAn();
        EXPECT_EQ(d.Text(IDC_CONCUR_CATEG), "S");
        struct Points {
          const char* typed;
          const char* shown;
        } points[] = {{"12,5", " 12.50"}, {"7", "  7.00"}, {"3,456", "  3.46"}, {"abc", ""}};
        // Points are shown with two decimals, padded on the left to six characters, and a comma is
        // accepted as the decimal sign: "3,456" is rounded to "  3.46". Text that is no number
        // empties the field after a box.
        for (const Points& p : points) {
          d.TypeInto(IDC_CONCUR_POINT, p.typed);
          c.OnKillFocusPoint();
          EXPECT_EQ(d.Text(IDC_CONCUR_POINT), p.shown) << p.typed;
        }
        // The code number follows the prefix: "TMP" codes are made, never typed.
        for (const auto& [prefix, enabled] : std::vector<std::pair<const char*, bool>>{
                 {"TMP", false}, {"TIC", true}, {"VSN", true}}) {
          c.ApplyPrefixRule(prefix);
          EXPECT_EQ(d.IsEnabled(IDC_CONCUR_NUMERO), enabled) << prefix;
        }
        // The flag is the one change from the TIC case of the loop, where the number could be
        // typed; with it off, the same prefix locks the field.
        c.m_noTicketBundle = false;
        c.ApplyPrefixRule("TIC");
        EXPECT_FALSE(d.IsEnabled(IDC_CONCUR_NUMERO)) << "a bundle numbers its tickets";
      },
      user, {{IDOK, "Zone Sexe non valide !"}, {IDOK, "Zone Point non valide !"}});
}

TEST_P(ConcurForm, TheAddressPanelHidesAndComesBackToItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  // These rectangles are taken in the first dialog and outlive it, because the second opening is
  // compared with them too. They are in screen coordinates, so both dialogs have to open at the
  // same place.
  CRect nom, grid;
  auto place = [](CConcur& c, UINT id) {
    CRect r;
    c.GetDlgItem(id)->GetWindowRect(&r);
    return r;
  };
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        auto place = [&](UINT id) {
          CRect r;
          c.GetDlgItem(id)->GetWindowRect(&r);
          return r;
        };
        nom = place(IDC_CONCUR_NOM);
        grid = place(IDC_CONCUR_GRID);
        d.Click(IDC_CONCUR_ADRESSE_BTN);
        EXPECT_FALSE(d.IsVisible(IDC_CONCUR_VILLE));
        EXPECT_EQ(d.Text(IDC_CONCUR_ADRESSE_BTN), "Afficher Adresse");
        // Hiding the panel moves the form down and gives the freed height to the grid.
        EXPECT_GT(place(IDC_CONCUR_NOM).top, nom.top);
        EXPECT_GT(place(IDC_CONCUR_GRID).Height(), grid.Height());
        SavePicture(c.m_hWnd, "concur_sans_adresse.png");
        d.Click(IDC_CONCUR_ADRESSE_BTN);
        EXPECT_TRUE(d.IsVisible(IDC_CONCUR_VILLE));
        // Position and size must come back exactly; a shift of one pixel per toggle would fail
        // here.
        EXPECT_EQ(place(IDC_CONCUR_NOM), nom);
        EXPECT_EQ(place(IDC_CONCUR_GRID), grid);
        // This third click leaves the panel hidden, so that closing the dialog has a state to
        // store that differs from the one it opened with.
        d.Click(IDC_CONCUR_ADRESSE_BTN);
      },
      user);
  // The default passed is 1, so a 0 can only come from a stored value.
  EXPECT_EQ(GetProfileInt("PC", "CONCUR_ADR", 1), 0) << "written when the dialog closes";
  // The next opening follows it, laid out as the panel left it: shown
  // again, the panel and the form take their places.
  TestUser again;
  // A new dialog starts with the panel hidden and has not laid it out visible before. Showing it
  // must still lead to the rectangles measured in the first dialog.
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        EXPECT_FALSE(d.IsVisible(IDC_CONCUR_VILLE));
        EXPECT_GT(place(c, IDC_CONCUR_NOM).top, nom.top);
        d.Click(IDC_CONCUR_ADRESSE_BTN);
        EXPECT_TRUE(d.IsVisible(IDC_CONCUR_VILLE));
        EXPECT_EQ(place(c, IDC_CONCUR_NOM), nom);
        EXPECT_EQ(place(c, IDC_CONCUR_GRID), grid);
      },
      again);
}

// The paste dialog on the clipboard's text; `name` gives each pasted
// column's target (empty: as its header says), then F2.
void Paste(CConcur& c, TestUser& user, const char* text, std::vector<std::string> targets = {},
           const char* box = nullptr, const char* picture = nullptr) {
  // The clipboard has to be opened and emptied before text is set, and closed again so that the
  // paste command can open it.
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardText(text);
  CloseClipboard();
  // Its caption is the entry dialog's once it has opened.
  user.ExpectDialog("Col", [&c, &user, targets, box, picture](HWND w) {
    // This runs while the paste dialog is open. The labels are set before F2, which starts the
    // paste, and targets[i] belongs to the i-th pasted column.
    auto& dialog = DialogOf<CGridCtrlPasteDlg>(w);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, W("Collage Spécial / Inscription des Concurrents"));
    // A target named by its column takes that column's label.
    for (size_t i = 0; i < targets.size(); ++i) {
      if (targets[i].empty()) continue;
      CSqlTable* t = c.Resultat();
      // A name that is a column of the table is replaced by its label. Others, such as
      // "Tps.Manche1", give -1 and are used as they stand.
      const int column = t->FindColumn(targets[i].c_str());
      dialog.m_tablePreview.SetLabelAt(static_cast<int>(i),
                                       column >= 0 ? t->GetLabelAt(column) : CString(W(targets[i].c_str()).c_str()));
    }
    if (picture) SavePicture(w, picture);
    // The box is expected just before F2 because F2 is what raises it.
    if (box) user.Expect(IDOK, W(box).c_str());
    DialogDriver(w).Press(VK_F2);
    // A refused paste can leave the dialog open; Esc then closes it, otherwise the modal loop
    // would go on and the SendMessage below would not return.
    if (DialogDriver(w).IsOpen()) DialogDriver(w).Press(VK_ESCAPE);
  });
  // The dialog expected above opens inside this SendMessage, so it has to be announced first. When
  // the call returns the paste is over, and the caller can check the result at once.
  c.m_grid.SetFocusCell(2, 1);
  c.m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
}

// Three kinds of line are pasted together: code 1 meets the existing VSN1, code 22 creates VSN22,
// and the line without a code becomes an outside person with a made code.
TEST_P(ConcurForm, PasteSpecialWritesEachRowWithItsAddressAndOneRowPerRun) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Luc", 2011, "01", "SC Autrans", "3");
  Run({"Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville, Tel) Values (1, 'VSN1', 'Lans', '0476')"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // The town "Villard, Haut" contains a comma, which must stay in the value: columns are
        // split at tabs. The two time columns go to runs 1 and 2 through their targets.
        Paste(c, user,
              "Code\tNom\tPrenom\tSexe\tPoint\tVille\tT1\tT2\r\n"
              "1\tBERNARD\tLuc\tM\t12,5\tVillard, Haut\t1:02,50\t\r\n"
              "22\tDURAND\tAna\tF\t\t\t\t1:05.10\r\n"
              "\tEXTERNE\tEva\tF\t\t\t\t\r\n",
              {"Code_coureur", "", "", "", "", "", "Tps.Manche1", "Tps.Manche2"}, nullptr, "concur_collage.png");
        EXPECT_EQ(c.Resultat()->GetNbRows(), 3) << "the grid reloaded";
      },
      user);
  // VSN1 takes the pasted sex M and points 12.50 but keeps bib 3 and its club, for which the paste
  // has no column. VSN22 is new, so its missing values stay empty.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Sexe, Point, Dossard, Club From Resultat Where Code_coureur Like 'VSN%' "
                 "Order By 1"),
            "VSN1,BERNARD,M,12.50,3,SC Autrans|VSN22,DURAND,F,,,")
      << "an existing competitor keeps what the paste does not name";
  EXPECT_EQ(Rows("Select Nom From Resultat Where Code_coureur Like 'EXT%'"), "EXTERNE");
  // The new outside person's code: the first counter value and the machine's number 42.
  EXPECT_EQ(Rows("Select Code_coureur, Ville, Tel From Resultat_Adresse Order By 1"),
            "EXT43,,|VSN1,Villard, Haut,0476|VSN22,,");
  // Times are stored in milliseconds: 1:02,50 is 62.5 seconds, so 62500, and 1:05.10 with a point
  // gives 65100. An empty time cell makes no row, hence one row each for VSN1 and VSN22 and none
  // for the outside person.
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche, Tps_chrono + 0 From Resultat_Manche Order By 1, 2"),
            "VSN1,1,62500|VSN22,2,65100")
      << "run 1's time stays in run 1";
}

TEST_P(ConcurForm, APasteThatFailsOnALineWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Event());
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        Paste(c, user,
              "Code\tNom\tDossard\r\n"
              "1\tUN\t1\r\n"
              "2\tDEUX\tdeux\r\n",
              {"Code_coureur", "Nom", "Dossard"}, "Collage Spécial interrompu à la ligne 2 : rien n'a été écrit !");
        // A column that names nothing stops the paste before anything.
        Paste(c, user, "Code\tQuoi\r\n3\tx\r\n", {"Code_coureur"},
              "La colonne \"Quoi\" n°2 n'est pas une colonne de Concurrents !");
      },
      user);
  // One count covers both pastes: the line that failed and the column that was not recognised.
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
}

// The lines are written together; a refusal by the database still names the
// first line it refused (line 2's address before line 3's entry) and
// leaves nothing written.
TEST_P(ConcurForm, APasteTheDatabaseRefusesNamesTheFirstRefusedLine) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Makes a trigger that refuses the insertion of one code into one table, in the syntax of the
  // engine under test. The ASSERT inside leaves the lambda alone, so the calls are wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  auto refuse = [&](const char* name, const char* table, const char* code) {
    const std::string sql =
        GetParam() == Engine::Sqlite
            ? std::string("Create Trigger ") + name + " Before Insert On " + table + " When New.Code_coureur = '" +
                  code + "' Begin Select Raise(Abort, 'refus'); End"
            : std::string("Create Trigger ") + name + " Before Insert On " + table +
                  " For Each Row Begin If New.Code_coureur = '" + code +
                  "' Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End";
    ASSERT_TRUE(engine().Execute(sql.c_str())) << sql;
  };
  ASSERT_NO_FATAL_FAILURE(refuse("refus_entree", "Resultat", "VSN3"));
  ASSERT_NO_FATAL_FAILURE(refuse("refus_adresse", "Resultat_Adresse", "VSN2"));
  // The refusals are wanted here, so the engine's own error display is turned off; the user script
  // expects the paste's box alone.
  engine().SetShowErrors(false);
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        Paste(c, user,
              "Code\tNom\tVille\r\n"
              "1\tUN\tLans\r\n"
              "2\tDEUX\tAutrans\r\n"
              "3\tTROIS\tMeaudre\r\n",
              {"Code_coureur", "Nom", ""}, "Collage Spécial interrompu à la ligne 2 : rien n'a été écrit !");
      },
      user);
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Adresse"), "0");
}

TEST_P(ConcurForm, TheSupportListSearchFillsTheFormOrListsThePersonsToRegister) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  // "DUR" matches one of these pupils and "MART" two, which leads to the two outcomes tested: a
  // filled form or the result dialog.
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1001', 'MARTIN', 'Lea', 'F', '2011-05-02')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1002', 'MARTINEZ', 'Ana', 'F', '2012-01-09')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1003', 'DURAND', 'Eva', 'F', '2011-03-03')"});
  Person("KLE9", "AUTRE", "Zoé");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        d.Press(VK_F3);  // nothing to search
        d.TypeInto(IDC_CONCUR_NOM, "DUR");
        d.Press(VK_F3);
        EXPECT_EQ(d.Text(IDC_CONCUR_PRENOM), "Eva") << "one person fills the form";
        EXPECT_EQ(d.Text(IDC_CONCUR_NUMERO), "1003");
        EXPECT_EQ(c.Resultat()->GetNbRows(), 1) << "nothing saved yet";
        c.ClearForm(false);
        // The grid's current competitor does not turn the entries into modifications.
        SelectCode(c, "KLE9");
        // Selecting KLE9 has put its data in the form. The number and first name are emptied so
        // that the search goes by the name "MART" alone.
        d.TypeInto(IDC_CONCUR_NUMERO, "");
        d.TypeInto(IDC_CONCUR_NOM, "MART");
        d.TypeInto(IDC_CONCUR_PRENOM, "");
        // The caption ends with the number of persons found, so expecting "= 2" also checks the
        // search.
        user.ExpectDialog("Recherche Inscription = 2", [&](HWND w) {
          auto& find = DialogOf<CConcurFind>(w);
          DialogDriver f(w);
          EXPECT_FALSE(f.IsEnabled(IDOK));
          // Row 0 is the header, so rows 1 and 2 are the two persons. The button is refreshed by
          // hand after the selection is set from code.
          find.m_grid.SetSelectedRange(1, 1, 2, find.m_grid.GetColumnCount() - 1);
          find.UpdateOkButton();
          EXPECT_TRUE(f.IsEnabled(IDOK));
          SavePicture(w, "concur_find.png");
          f.Press(VK_F2);
        });
        user.Expect(IDYES, W("Confirmation Inscription des 2 concurrents sélectionnés !").c_str());
        d.Press(VK_F3);
      },
      user, {{IDOK, "Toutes les zones de Recherche (Code, Nom, Prénom) sont vides ! "}});
  // The year comes from the birth date, 2012-01-09 giving 2012. DURAND is absent because the form
  // was cleared without saving, and KLE9 is unchanged although it was the current row.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, An From Resultat Order By 1"),
            "KLE1001,MARTIN,2011|KLE1002,MARTINEZ,2012|KLE9,AUTRE,2011");
}

// The federation's licensees found by name: the picker lists them with the
// list's points, and those chosen are entered with their points.
TEST_P(ConcurForm, SeveralLicenseesFoundAreListedWithTheirPointsAndEntered) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // List 9 is set on the event and both ranking rows belong to it, which is how the picker finds
  // the points 45.5 and 80.
  Run({"Update Evenement Set Code_liste = 9 Where Code = 1",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Code_nation, Code_comite, Club) Values "
       "('VSN700', 'PETIT', 'Anne', 'F', '2011-03-01', 'FRA', 'DA', 'SC Vercors')",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Code_nation, Code_comite, Club) Values "
       "('VSN701', 'PETITJEAN', 'Lise', 'F', '2012-05-02', 'FRA', 'MB', 'SC Autrans')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN700', 'FAU', 9, 45.5)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN701', 'FAU', 9, 80)"});
  // A competitor with results, looked at before the search: nothing of it goes to the persons entered.
  Person("VSN1", "BERNARD", "Luc");
  // The group and the time give VSN1 values that would show up in the new rows if the entry copied
  // from the competitor last displayed.
  Run({"Update Resultat Set Groupe = 'G1', Tps = 61230 Where Code_coureur = 'VSN1'"});
  // The list number was written after Event() had loaded the event, so it is loaded again before
  // the dialog uses it.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        user.ExpectDialog("Recherche Inscription = 2", [&](HWND w) {
          auto& find = DialogOf<CConcurFind>(w);
          // Every cell of the picker is drawn (its grid asks the dialog for each).
          for (int r = 0; r < find.m_grid.GetRowCount(); ++r)
            for (int col = 0; col < find.m_grid.GetColumnCount(); ++col) {
              GV_DISPINFO info{};
              info.item.row = r;
              info.item.col = col;
              find.m_grid.GetDisplayInfo(&info);
            }
          // The selection runs from the first row below the header to the last, so both licensees
          // are taken.
          find.m_grid.SetSelectedRange(find.m_grid.GetFixedRowCount(), 1, find.m_grid.GetRowCount() - 1,
                                       find.m_grid.GetColumnCount() - 1);
          find.UpdateOkButton();
          DialogDriver(w).Press(VK_F2);
        });
        user.Expect(IDYES, W("Confirmation Inscription des 2 concurrents sélectionnés !").c_str());
        // VSN1 is displayed first, then the search fields are overwritten, so the rest of its data
        // is still in the dialog when F3 searches for "PETIT".
        SelectCode(c, "VSN1");
        d.TypeInto(IDC_CONCUR_NUMERO, "");
        d.TypeInto(IDC_CONCUR_PRENOM, "");
        d.TypeInto(IDC_CONCUR_NOM, "PETIT");
        d.Press(VK_F3);
        EXPECT_EQ(c.Resultat()->GetNbRows(), 3);
      },
      user);
  // Both new rows have their own points with two decimals, an empty group and a null time, while
  // VSN1 keeps G1 and its time.
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Point, Groupe, Tps Is Null From Resultat Order By 1"),
            "VSN1,BERNARD,,G1,0|VSN700,PETIT,45.50,,1|VSN701,PETITJEAN,80.00,,1");
}

// Merging depends on the event: where both codes are entered the duplicate's rows are deleted, and
// where it stands alone they take the kept code.
TEST_P(ConcurForm, AMergedPupilLeavesTheSharedEventsAndIsRenamedElsewhere) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  // The town and country are known for the kept pupil 1001 alone, so their presence in the merged
  // address shows whose data was used.
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance, Ville, Pays) Values ('1001', 'MARTIN', 'Lea', 'F', "
       "'2011-05-02', 'Lans', 'FRA')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1002', 'MARTIM', 'Lea', 'F', '2011-05-02')"});
  // Both in event 1; the duplicate alone in event 2.
  for (const char* sql :
       {"Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (1, 'KLE1001', 'MARTIN')",
        "Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (1, 'KLE1002', 'MARTIM')",
        "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (1, 'KLE1002', 1)",
        "Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (2, 'KLE1002', 'MARTIM')",
        "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Values (2, 'KLE1002', 1)",
        "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter) Values (2, 'KLE1002', 1, 1)",
        "Insert Into Resultat_Adresse (Code_evenement, Code_coureur) Values (2, 'KLE1002')"})
    Run({sql});
  TestUser user;
  RunDialog(
      [&](CConcur&, DialogDriver& d) {
        d.TypeInto(IDC_CONCUR_NOM, "MARTI");
        user.ExpectDialog("Recherche Inscription = 2", [&](HWND w) {
          auto& find = DialogOf<CConcurFind>(w);
          // The rows are looked up by code, so the test does not depend on the order of the search
          // result. The grid row is the table row plus 1, for the header.
          const int kept = find.m_found->FindRow(find.m_found->FindColumn("Code"), "1001");
          const int dup = find.m_found->FindRow(find.m_found->FindColumn("Code"), "1002");
          // The kept row and the focused row are the same here, which must be refused with a box
          // and leave both pupils in the list.
          find.m_grid.SetFocusCell(kept + 1, 1);
          find.m_keptRow = kept;
          find.MergeDuplicatePupil();  // the same pupil: refused
          // The kept row is set again before the second attempt, and the focus moves to the
          // duplicate: the focused pupil is the one that disappears.
          find.m_keptRow = kept;
          find.m_grid.SetFocusCell(dup + 1, 1);
          find.MergeDuplicatePupil();
          EXPECT_EQ(find.m_found->GetNbRows(), 1);
          DialogDriver(w).Press(VK_ESCAPE);
        });
        // Both boxes are announced before F3 opens the result dialog, in the order of the two
        // merge attempts.
        user.Expect(IDOK, W("Tentative de Fusion du même Coureur !").c_str());
        user.Expect(IDYES, W("Confirmation de la Suppression du Doublon").c_str());
        d.Press(VK_F3);
      },
      user);
  // In event 1 the duplicate is gone. In event 2 its entry has become KLE1001 and its name MARTIM
  // has been corrected to MARTIN.
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur, Nom From Resultat Order By 1, 2"),
            "1,KLE1001,MARTIN|2,KLE1001,MARTIN");
  // The duplicate's run in event 1 is deleted, not handed to KLE1001, who had none there; the run
  // in event 2 follows the rename.
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur From Resultat_Manche Order By 1"), "2,KLE1001");
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur From Resultat_Inter"), "2,KLE1001");
  // The address row of event 2 was empty apart from its keys; the merge has filled it with the
  // kept pupil's town and country.
  EXPECT_EQ(Rows("Select Code_coureur, Ville, Pays From Resultat_Adresse"), "KLE1001,Lans,FRA");
  EXPECT_EQ(Rows("Select Code From Pistara"), "1001");
}

NIVALO_BOTH_ENGINES(ConcurForm);

}  // namespace
