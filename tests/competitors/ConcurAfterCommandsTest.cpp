// The entry form after the commands that change rows behind it: it shows
// the competitor it showed, read again from the base, or nothing; the next
// F5 writes what the person typed to the row shown, and nothing else.
#include <gtest/gtest.h>

#include <fstream>

#include "competitors/entry/ConcurFind.h"
#include "editions/menu/EditionEntry.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/ModelessSlot.h"
#include "sources/FindCourseDlg.h"
#include "sources/VirtualCoureur.h"
#include "sources/ui/ListeCoureur.h"
#include "sources/ui/ListeInscription.h"
#include "start/AffectationDossard.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"
#include "tests/competitors/OutilsFixture.h"

namespace {

// Fixture for commands that rewrite the entry form's rows while it is open. A test fills the base
// with Event and Person, opens the form through RunDialog, picks a competitor by clicking in the
// grid, runs the command, and checks the form. F5 then writes, and Rows reads the base to show
// which row received the typing. Modal dialogs and boxes must be announced to TestUser before the
// key that opens them, because the key press returns only after they are closed.
class AfterCommands : public OutilsTest {
 protected:
  // The next case's base as the first found it.
  void Reset() {
    // Needed by the tests that loop over cases, since the fixture prepares the base once per test
    // and not once per case. Rows left in Resultat would change the grid's order and the row
    // counts of the next case.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie", "Delete From Resultat",
         "Delete From Resultat_Adresse", "Delete From Liste", "Delete From Coureur", "Delete From Coureur_Equipe",
         "Delete From Coureur_Adresse", "Delete From Pistara"});
  }
  // A click on the competitor's name in the grid, as the organiser does.
  static void ClickRow(CConcur& c, const char* code) {
    CSqlTable* t = c.Resultat();
    // The row is looked up by code and not assumed, since the grid's order changes with names and
    // sorts.
    const int row = t->FindRow(t->FindColumn("Code_coureur"), code);
    ASSERT_GE(row, 0) << code;
    // Found by name, so the click does not depend on the position of the column; -1 stays when the
    // grid has no such column and stops the helper.
    int col = -1;
    for (int k = 0; k < c.m_grid.GetColumnCount(); ++k)
      if (c.m_grid.GetColumnName(k) == "Nom") col = k;
    ASSERT_GE(col, 0);
    CRect cell;
    // Table rows start below the grid's fixed rows: with one header row, table row 2 is grid row
    // 3.
    ASSERT_TRUE(c.m_grid.GetCellRect(row + c.m_grid.GetFixedRowCount(), col, &cell));
    DialogDriver(c.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    // An assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // their own test as well.
    ASSERT_EQ(CurrentCode(c), code);
  }
  // Answers an empty code when no row is current, which no competitor's code equals, so a lost
  // selection fails the comparison instead of reading row -1.
  static std::string CurrentCode(CConcur& c) {
    const int row = c.CurrentRow();
    return row < 0 ? std::string() : c.Resultat()->GetString("Code_coureur", row).str();
  }
  // F12, then the tools dialog driven by `act` and closed by Esc.
  static void Tools(TestUser& user, DialogDriver& d, const std::function<void(DialogDriver&)>& act) {
    // Some commands close the tools dialog themselves, hence the test before Escape. Taking act by
    // reference is enough, as the handler runs inside the F12 press below.
    user.ExpectDialog("Gestion des Concurrents / Outils", [&](HWND tools) {
      DialogDriver t(tools);
      act(t);
      if (t.IsOpen()) t.Press(VK_ESCAPE);
    });
    d.Press(VK_F12);
  }
  // The edition menu F11 opened beside the dialog, closed.
  static void CloseEditions() {
    EXPECT_NE(EditionMenuSlot().Get(), nullptr) << "the edition menu was opened";
    // The menu is modeless and outlives the key press that opened it, so it has to be released
    // here or it would stand into the next case.
    EditionMenuSlot().Reset();
  }
  static void Tick(CComboGridCtrlXTable& combo, const char* column, const char* key) {
    CSqlTable* t = combo.GetTable();
    ASSERT_NE(t, nullptr);
    const int row = t->FindRow(t->FindColumn(column), key);
    ASSERT_GE(row, 0) << key;
    // Ticking the row in the list does not go through a click, so the combo's text is brought up
    // to date by hand on the next line.
    combo.m_wndList.SetChecked(row, true);
    combo.UpdateText();
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends of the text as given; text mode on Windows would turn each
    // \r\n into \r\r\n.
    std::ofstream(m_dir.file(name), std::ios::binary) << text;
  }
  void Choose(TestUser& user, const char* title, const std::string& name) {
    const CString path = Paths::FromNative(m_dir.file(name));
    // The path is captured by value because the handler runs after this helper has returned; a
    // reference to the local would dangle.
    user.ExpectDialog(title, [path](HWND w) {
      DialogDriver f(w);
      f.TypeInto(IDC_FILE_NAME, path);
      f.Click(IDOK);
    });
  }
};

TEST_P(AfterCommands, AnImportThatSortsARowBeforeTheShownOneLeavesHimShownAndCurrent) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN2", "CCC", "Cloe");
  // The name BBB sorts before CCC, so the imported competitor takes row 0 and pushes the shown one
  // to row 1.
  Write("un.txt", "VSN5|F|BBB|Bea|2011|\r\n");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        ASSERT_NO_FATAL_FAILURE(ClickRow(c, "VSN2"));
        Tools(user, d, [&](DialogDriver& t) {
          // The file dialog is announced before F11, which in the tools dialog starts the import.
          Choose(user, "Importation Concurrents", "un.txt");
          t.Press(VK_F11);
        });
        // A form that remembered the row number instead of the competitor would now stand on VSN5.
        EXPECT_EQ(CurrentCode(c), "VSN2");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "CCC");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        // On a row being modified, a new number recodes the competitor: VSN2 becomes VSN7. Had F5
        // gone to the wrong row, VSN5 would have lost its code instead.
        d.TypeInto(IDC_CONCUR_NUMERO, "7");
        d.Press(VK_F5);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom From Resultat Order By Nom"), "VSN5,BBB,Bea|VSN7,CCC,Cloe");
}

// A command writes the shown competitor's row, or moves him to another row
// of the grid; he stays current, the form shows what the base holds, and a
// first name corrected then keeps it and changes no one else.
TEST_P(AfterCommands, WhatACommandWroteOnTheShownRowIsShownAndKeptByTheNextF5) {
  struct Case {
    const char* name;
    // Run after the event and the competitor are in the base, so an update of Resultat finds his
    // row.
    std::vector<std::string> setup;
    // Called with the form open on VSN1. It announces its own dialogs, triggers the command and
    // may check what the form shows before F5 is pressed.
    std::function<void(TestUser&, CConcur&, DialogDriver&)> command;
    const char* query;
    const char* expected;  // after the first name Lucas
  } cases[] = {
      {"F10, another list",
       {"Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) "
        "Values (28, 'FAU', 'Liste 28', '2026-11-01')"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectDialog("Choix Liste", [&](HWND w) {
           DialogOf<CListeInscription>(w).m_grid.m_selectedRow = 1;
           DialogDriver(w).Press(VK_F2);
         });
         d.Press(VK_F10);
       },
       "Select Prenom, Modif_manuel From Resultat", "Lucas,D"},
      {"F12, the validity update",
       {},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         Tools(user, d, [&](DialogDriver& t) {
           // The menu's choice comes first and the confirmation after it, in the order in which F2
           // asks for them.
           user.ExpectMenu(64).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
           t.Press(VK_F2);
         });
       },
       "Select Prenom, Modif_manuel From Resultat", "Lucas,D"},
      {"F12, the total update",
       {"Update Coureur Set Code_nation = 'FRA', Code_comite = '05', Code_club = '0', Naissance = '2005-03-12' "
        "Where Code_coureur = 'VSN1'",
        "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (1, '2027', 'SC MEAUDRE', '06')",
        "Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN1', 'Autrans')"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         // The sources disagree on purpose: the runner has committee 05 and club 0, while his team
         // row for season 2027 has 06 and SC MEAUDRE. The team row must win. The year 2005 comes
         // from the birth date and the town from the address table.
         Tools(user, d, [&](DialogDriver& t) {
           user.ExpectMenu(255).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
           t.Press(VK_F2);
         });
         EXPECT_EQ(d.Text(IDC_CONCUR_CLUB), "SC MEAUDRE");
         EXPECT_EQ(d.Text(IDC_CONCUR_VILLE), "Autrans");
       },
       "Select Prenom, Comite, Club, An, Ville From Resultat r Left Join Resultat_Adresse a "
       "On a.Code_evenement = r.Code_evenement And a.Code_coureur = r.Code_coureur",
       "Lucas,06,SC MEAUDRE,2005,Autrans"},
      {"the context menu's copy of the bibs",
       {"Update Resultat Set Dossard = 3, Ordre_niveau = 9"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5060).Expect(IDYES, "Confirmation de la Copie !");
         // The right click opens the menu, which answers with the command announced above. The bib
         // 3 then replaces the rank 9, in the form as well as in the base.
         d.RightClick(IDC_CONCUR_GRID);
         EXPECT_EQ(d.Text(IDC_CONCUR_ORDRE_NIVEAU), "3");
       },
       "Select Prenom, Ordre_niveau, Dossard From Resultat", "Lucas,3,3"},
      {"F7, the bibs saved",
       {},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectDialog("Affectation des Dossards", [&](HWND w) {
           CSqlTable* t = DialogOf<CAffectationDossard>(w).m_grid.GetTable();
           ASSERT_TRUE(t);
           // The bib is put straight into the dialog's table, without typing in a cell; nothing
           // reaches the entry form before F2 is confirmed.
           t->SetString("Dossard", t->FindRow(t->FindColumn("Code_coureur"), "VSN1"), "7");
           user.Expect(IDYES, "Confirmation Enregistrement ?");
           DialogDriver(w).Press(VK_F2);
           // Saving leaves the bibs dialog open, so it still has to be closed before F7 returns to
           // the form.
           DialogDriver(w).Press(VK_ESCAPE);
         });
         d.Press(VK_F7);
         EXPECT_EQ(d.Text(IDC_CONCUR_DOSSARD), "7");
       },
       "Select Prenom, Dossard From Resultat", "Lucas,7"},
      {"the registration box ticked",
       {},
       [](TestUser&, CConcur& c, DialogDriver&) {
         CSqlTable* t = c.Resultat();
         // Takes a row of the table, unlike SaveCellEdit in the next case, which takes a row of
         // the grid. The ticked state is stored as 4.
         EXPECT_TRUE(c.WriteRegistration(t->FindRow(t->FindColumn("Code_coureur"), "VSN1"), RegistrationTicked));
       },
       "Select Prenom, Etat_inscription From Resultat", "Lucas,4"},
      {"a cell of the grid, the group",
       {},
       [](TestUser&, CConcur& c, DialogDriver& d) {
         CSqlTable* t = c.Resultat();
         const int row = t->FindRow(t->FindColumn("Code_coureur"), "VSN1");
         int col = -1;
         for (int k = 0; k < c.m_grid.GetColumnCount(); ++k)
           if (c.m_grid.GetColumnName(k) == "Groupe") col = k;
         ASSERT_GE(col, 0);
         // The new value goes into the table first, as an edit in the grid would leave it;
         // SaveCellEdit then stores that cell and answers 1.
         t->SetString("Groupe", row, "G2");
         EXPECT_EQ(c.SaveCellEdit(row + c.m_grid.GetFixedRowCount(), col), 1);
         EXPECT_EQ(d.Text(IDC_CONCUR_GROUPE), "G2");
       },
       "Select Prenom, Groupe From Resultat", "Lucas,G2"},
      {"the context menu's paste of the points",
       {},
       [](TestUser& user, CConcur& c, DialogDriver& d) {
         OpenClipboard(nullptr);
         EmptyClipboard();
         // Tab-separated text with a heading line, as a spreadsheet copies it. The decimal comma
         // of 12,5 must be understood, since the form and the base are both expected to give
         // 12.50.
         SetClipboardText("Code\tPoint\r\n1\t12,5\r\n");
         CloseClipboard();
         user.ExpectDialog("Col", [&](HWND w) {
           auto& paste = DialogOf<CGridCtrlPasteDlg>(w);
           // Column 0 of the pasted text gets the grid's own label for Code_coureur, so that its
           // values are taken as the competitor's code.
           paste.m_tablePreview.SetLabelAt(0, c.Resultat()->GetLabelAt(c.Resultat()->FindColumn("Code_coureur")));
           DialogDriver(w).Press(VK_F2);
         });
         c.m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
         EXPECT_EQ(d.Text(IDC_CONCUR_POINT), "12.50");
       },
       "Select Prenom, Point From Resultat", "Lucas,12.50"},
      {"the context menu's change of a column, the group",
       {},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5005);
         user.ExpectDialog("Modification Groupe ...", [](HWND w) {
           DialogDriver(w).TypeInto(IDC_FIND_COURSE_TEXTE, "G3");
           DialogDriver(w).Press(VK_F2);
         });
         user.Expect(IDYES, W("des 1 concurrents sélectionnés").c_str());
         d.RightClick(IDC_CONCUR_GRID);
         EXPECT_EQ(d.Text(IDC_CONCUR_GROUPE), "G3");
       },
       "Select Prenom, Groupe From Resultat", "Lucas,G3"},
      {"the context menu's criteria from the bibs' parity",
       {"Update Resultat Set Dossard = 3"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5041);
         d.RightClick(IDC_CONCUR_GRID);
         // Bib 3 is odd, which gives the criterion ROUGE.
         EXPECT_EQ(d.Text(IDC_CONCUR_CRITERE), "ROUGE");
       },
       "Select Prenom, Critere From Resultat", "Lucas,ROUGE"},
      {"the context menu's criteria A,B",
       {"Update Resultat Set Critere = 'Z'"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5070).Expect(IDYES, W("Confirmation de la Répartition Critère !").c_str());
         d.RightClick(IDC_CONCUR_GRID);
         // A lone competitor takes the first letter of the A,B distribution, and the Z he had
         // before is replaced.
         EXPECT_EQ(d.Text(IDC_CONCUR_CRITERE), "A");
       },
       "Select Prenom, Critere From Resultat", "Lucas,A"},
      {"the context menu's identity update from the code",
       {"Update Coureur Set Nom = 'BERNARDI', Naissance = '2010-04-02' Where Code_coureur = 'VSN1'"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5045).Expect(IDYES, W("mise à jour des Identités pour les 1 concurrents").c_str());
         d.RightClick(IDC_CONCUR_GRID);
         // Name and year come from the runner's record, BERNARDI and 2010. The first name is on
         // record as Luc, yet a Lucas typed before the command must survive the update.
         EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "BERNARDI");
         EXPECT_EQ(d.Text(IDC_CONCUR_AN), "2010");
       },
       "Select Nom, Prenom, An From Resultat", "BERNARDI,Lucas,2010"},
      {"the context menu's identity check",
       {"Update Coureur Set Nom = 'BERNARDI', Naissance = '2011-04-02' Where Code_coureur = 'VSN1'"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         // Checking differs from updating: the runner's record says BERNARDI, but the competitor
         // keeps BERNARD and only receives the mark I.
         user.ExpectMenu(5046).Expect(IDYES, W("vérification des Identités pour les 1 concurrents").c_str());
         d.RightClick(IDC_CONCUR_GRID);
       },
       "Select Nom, Prenom, Modif_manuel From Resultat", "BERNARD,Lucas,I"},
      {"the context menu's start ranks from the grid's order",
       {"Update Resultat Set Rang = 5"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         // He is alone in the grid, so his rank 5 becomes 1, and Clt_best is written with it.
         user.ExpectMenu(5018).Expect(IDYES, W("réaffectation des rangs de départ").c_str());
         d.RightClick(IDC_CONCUR_GRID);
       },
       "Select Prenom, Rang, Clt_best From Resultat", "Lucas,1,1"},
      {"the context menu's reset of the start ranks",
       {"Update Resultat Set Rang = 5"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         user.ExpectMenu(5019).Expect(IDYES, W("Remise à Zéro des Rangs de départ").c_str());
         d.RightClick(IDC_CONCUR_GRID);
       },
       "Select Prenom, Rang Is Null From Resultat", "Lucas,1"},
      {"the context menu's reset of the times",
       {"Update Resultat Set Tps = 61230"},
       [](TestUser& user, CConcur&, DialogDriver& d) {
         // Two boxes in a row, the question and then the notice that it is done; the query accepts
         // a time set to null as well as to zero.
         user.ExpectMenu(5020)
             .Expect(IDYES, W("Confirmation de la Remise à Zéro des Temps").c_str())
             .Expect(IDOK, W("Remise à Zéro des Temps effectuée !").c_str());
         d.RightClick(IDC_CONCUR_GRID);
       },
       "Select Prenom, Coalesce(Tps, 0) From Resultat", "Lucas,0"},
      // Those that move the shown competitor to another row of the grid.
      {"the context menu's sort by club",
       {"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, Club) "
        "Values (1, 'VSN2', 'ALBERT', 'Ana', 'F', 'US LANS')"},
       [](TestUser& user, CConcur& c, DialogDriver& d) {
         // ALBERT stands first in name order, so the shown BERNARD starts on row 1 and the sort by
         // club brings him to row 0.
         user.ExpectMenu(5035);
         d.RightClick(IDC_CONCUR_GRID);
         EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN1") << "SC Autrans before US LANS";
       },
       "Select Code_coureur, Prenom From Resultat Order By 1", "VSN1,Lucas|VSN2,Ana"},
      {"the context menu's order by the races' categories",
       {"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Clt) "
        "Values (1, 'VSN2', 'ALBERT', 'Ana', 'F', 2011, 2)",
        "Update Resultat Set Clt = 1 Where Code_coureur = 'VSN1'"},
       [](TestUser& user, CConcur& c, DialogDriver& d) {
         user.ExpectMenu(5081);
         d.RightClick(IDC_CONCUR_GRID);
         EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN1") << "ranked first";
       },
       "Select Code_coureur, Prenom From Resultat Order By 1", "VSN1,Lucas|VSN2,Ana"},
      {"the context menu's refresh after a row added elsewhere",
       {},
       [this](TestUser& user, CConcur& c, DialogDriver& d) {
         // Written straight to the base while the form is open, so the form cannot know of either
         // change before the refresh. The new ALBERT then pushes the shown competitor from row 0
         // to row 1.
         Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe) "
              "Values (1, 'VSN2', 'ALBERT', 'Ana', 'F')",
              "Update Resultat Set Groupe = 'G9' Where Code_coureur = 'VSN1'"});
         user.ExpectMenu(5017);
         d.RightClick(IDC_CONCUR_GRID);
         EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN2");
         EXPECT_EQ(d.Text(IDC_CONCUR_GROUPE), "G9");
       },
       "Select Code_coureur, Prenom, Groupe From Resultat Order By 1", "VSN1,Lucas,G9|VSN2,Ana,"},
      {"F11, the editions, after a sort",
       {"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, Club) "
        "Values (1, 'VSN2', 'ALBERT', 'Ana', 'F', 'US LANS')"},
       [](TestUser& user, CConcur& c, DialogDriver& d) {
         user.ExpectMenu(5035);
         d.RightClick(IDC_CONCUR_GRID);
         ASSERT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN1");
         // The shown competitor moves twice: the sort by club brings him from row 1 to row 0, and
         // the reload made by F11 drops that sort and returns him to row 1.
         d.Press(VK_F11);
         CloseEditions();
         EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN2") << "read again in name order";
       },
       "Select Code_coureur, Prenom From Resultat Order By 1", "VSN1,Lucas|VSN2,Ana"},
      {"Ctrl+F12, the runners list's entry",
       // Run twice: the tables the fixture's reset leaves are emptied first.
       {"Delete From Activite", "Delete From Type_Classement", "Delete From Classement_Coureur",
        "Insert Into Activite (Code, Libelle) Values ('ALP', 'Alpin')",
        "Insert Into Type_Classement (Code, Libelle, Code_activite, Ordre) Values ('FAU', 'Points Alpins', 'ALP', 1)",
        "Update Coureur Set Code_nation = 'SUI' Where Code_coureur = 'VSN1'",
        "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite) "
        "Values ('VSN2', 'ALBERT', 'Ana', 'F', '2026-06-30')",
        "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
        "Values ('VSN1', 'FAU', 27, 25.5, 1)",
        "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
        "Values ('VSN2', 'FAU', 27, 30, 2)"},
       [](TestUser& user, CConcur& c, DialogDriver& d) {
         user.ExpectDialog("Listes V.S.N.", [&](HWND w) {
           auto& list = DialogOf<CListeCoureur>(w);
           DialogDriver l(w);
           Tick(list.m_comboActivite, "Code", "ALP");
           l.Focus(IDC_LC_LISTE);
           // The key joins the list number and the ranking type, 27 and FAU. The activity is
           // ticked before it.
           Tick(list.m_comboListe, "Code", "27-FAU");
           l.Click(IDC_LC_DAME);
           l.Press(VK_F3);
           ASSERT_NE(list.GetSource(), nullptr);
           ASSERT_EQ(list.GetSource()->GetNbRows(), 2);
           list.m_grid.SetFocusCell(list.m_grid.GetFixedRowCount(), 2);
           // The range runs from the first row under the headings to the last one, so both runners
           // are selected before F8 enters them.
           list.m_grid.SetSelectedRange(list.m_grid.GetFixedRowCount(), 1, list.m_grid.GetRowCount() - 1,
                                        list.m_grid.GetColumnCount() - 1);
           list.UpdateButtons();
           // Both runners are counted although VSN1 is already entered: he is not doubled, and the
           // base ends with two competitors.
           user.Expect(IDOK, "2 concurrent(s) inscrit(s)");
           l.Press(VK_F8);
           l.Press(VK_ESCAPE);
         });
         // Its button (Ctrl+F12 holds Ctrl down over the whole list).
         d.Click(IDC_CONCUR_COUREUR);
         EXPECT_EQ(c.Resultat()->GetString("Code_coureur", 0), "VSN2");
         // The nation stands only in the runner's record, so seeing SUI here shows that the entry
         // was rewritten and read again into the form.
         EXPECT_EQ(d.Text(IDC_CONCUR_NATION), "SUI");
       },
       "Select Code_coureur, Prenom, Nation From Resultat Order By 1", "VSN1,Lucas,SUI|VSN2,Ana,"},
  };
  // The first name typed after the command, and before it: what was typed
  // stays in the form through the command.
  for (const Case& k : cases)
  for (const bool typedFirst : {false, true}) {
    SCOPED_TRACE(std::string(k.name) + (typedFirst ? ", typed before" : ""));
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_NO_FATAL_FAILURE(Event());
    // The list and the runner behind the competitor are common to all cases; a case's own setup
    // comes later and may alter them.
    Run({"Update Evenement Set Code_liste = 27 Where Code = 1",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) "
         "Values (27, 'FAU', 'Liste 27', '2026-10-01')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite) "
         "Values ('VSN1', 'BERNARD', 'Luc', 'F', '2020-06-30')"});
    // Loaded again because the list number was just written by direct SQL, which the event already
    // held in memory does not see.
    ASSERT_TRUE(base().LoadEvenement(1));
    Person("VSN1", "BERNARD", "Luc");
    if (!k.setup.empty()) Run(k.setup);
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          ASSERT_NO_FATAL_FAILURE(ClickRow(c, "VSN1"));
          if (typedFirst) d.TypeInto(IDC_CONCUR_PRENOM, "Lucas");
          k.command(user, c, d);
          EXPECT_EQ(CurrentCode(c), "VSN1");
          EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
          // Both turns end in the same stored row. When Lucas was typed before the command, the
          // form must still hold it; otherwise it is typed now.
          if (typedFirst) EXPECT_EQ(d.Text(IDC_CONCUR_PRENOM), "Lucas");
          else d.TypeInto(IDC_CONCUR_PRENOM, "Lucas");
          d.Press(VK_F5);
        },
        user);
    // The query names the column that the command wrote along with the first name, so an F5 that
    // put back an older value from the form would show.
    EXPECT_EQ(Rows(k.query), k.expected);
  }
}

// The shown competitor deleted: a cleared form, no row current; F5 then
// is an entry of its own, refused here for its empty name.
TEST_P(AfterCommands, AShownCompetitorDeletedLeavesAClearedFormThatAddsNothingOfHim) {
  struct Case {
    const char* name;
    EventSpec event;
    const char* code;
    std::function<void(TestUser&, DialogDriver&)> command;
    // Empty when the command leaves no competitor at all; only the recoded one of the last case
    // remains.
    const char* left = "";  // the event's competitors after, code and name
    // The F5 of the cleared form: its name refused, or, the prefix kept
    // for an external code, its creation declined.
    std::pair<int, const char*> f5 = {IDOK, "Le Nom est vide ! "};
  };
  // Activity and entity are both set to KLE, which goes with the competitor's code KLE60.
  EventSpec kle;
  kle.activite = kle.entite = "KLE";
  const Case cases[] = {
      {"F8, the one row selected", EventSpec(), "VSN1", [](TestUser&, DialogDriver& d) { d.Press(VK_F8); }},
      {"Ctrl+F8, with the pupil", kle, "KLE60",
       [](TestUser& user, DialogDriver& d) {
         // With Ctrl a confirmation is asked first, whereas the plain F8 of the case above goes
         // ahead without a question.
         user.Expect(IDYES, "Confirmation Suppression ?");
         d.Press(VK_F8, Input::Ctrl);
       }},
      {"F12, the deletion of all", EventSpec(), "VSN1",
       [](TestUser& user, DialogDriver& d) {
         Tools(user, d, [&](DialogDriver& t) {
           user.Expect(IDYES, "Confirmation Suppression de tous les concurrents");
           t.Press(VK_F10);
         });
       }},
      {"the context menu's search of the licence, which recodes him", EventSpec(), "EXT1",
       [this](TestUser& user, DialogDriver& d) {
         // Same name, first name and sex as the competitor entered as EXT1, so the search can find
         // the licence VSN9. His row then goes on under that code, and the code the form was
         // showing no longer exists.
         Run({"Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance) "
              "Values ('VSN9', 'BERNARD', 'Luc', 'F', '2011-05-02')"});
         user.ExpectMenu(5194);
         d.RightClick(IDC_CONCUR_GRID);
       },
       "VSN9,BERNARD", {IDNO, "Confirmation Création Coureur ?"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_NO_FATAL_FAILURE(Event(k.event));
    Person(k.code, "BERNARD", "Luc");
    // A time and a rank make the row more than a bare entry before it is deleted.
    Run({std::string("Update Resultat Set Tps = 61230, Clt = 1 Where Code_coureur = '") + k.code + "'"});
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          ASSERT_NO_FATAL_FAILURE(ClickRow(c, k.code));
          k.command(user, d);
          EXPECT_EQ(c.CurrentRow(), -1);
          EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "");
          EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
          // Announced only after the command, so the box belongs to F5 and cannot be taken by a
          // question of the deletion itself.
          user.Expect(k.f5.first, W(k.f5.second).c_str());
          d.Press(VK_F5);
        },
        user);
    // F5 must have added nothing: for a deleted competitor the text is empty, and for the recoded
    // one it is still the single row VSN9,BERNARD.
    EXPECT_EQ(Rows("Select Code_coureur, Nom From Resultat"), k.left);
  }
}

// A duplicate pupil merged from the search's list: his row leaves the
// grid, the competitor shown after him stays shown and current, read
// again, and takes the first name corrected.
TEST_P(AfterCommands, AMergeOfDuplicatePupilsKeepsTheShownCompetitorShownAndCurrent) {
  EventSpec kle;
  kle.activite = kle.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(kle));
  // Two pupils with the same first name, sex and birth date, whose names differ by the last
  // letter. Each is entered in the event under KLE and the pupil's code.
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1001', 'MARTIN', 'Lea', 'F', '2011-05-02')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Naissance) Values ('1002', 'MARTIM', 'Lea', 'F', '2011-05-02')"});
  Person("KLE1001", "MARTIN", "Lea");
  Person("KLE1002", "MARTIM", "Lea");
  Person("KLE1003", "NOEL", "Noa");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        ASSERT_NO_FATAL_FAILURE(ClickRow(c, "KLE1003"));
        // Name order puts MARTIM on row 0, MARTIN on row 1 and NOEL on row 2. Once the duplicate
        // is gone NOEL stands on row 1, so a remembered row number would no longer point to him.
        ASSERT_EQ(c.CurrentRow(), 2);
        // The search's criteria typed over the form.
        d.TypeInto(IDC_CONCUR_NUMERO, "");
        d.TypeInto(IDC_CONCUR_PRENOM, "");
        // MARTI is the part that both names share, hence the count of 2 in the caption. Number and
        // first name were emptied so that they do not narrow the search.
        d.TypeInto(IDC_CONCUR_NOM, "MARTI");
        user.ExpectDialog("Recherche Inscription = 2", [&](HWND w) {
          auto& find = DialogOf<CConcurFind>(w);
          // The pupil to keep is set by his row in the table, and the one to remove by the grid's
          // focus, where 1 is added for the heading row.
          find.m_keptRow = find.m_found->FindRow(find.m_found->FindColumn("Code"), "1001");
          find.m_grid.SetFocusCell(find.m_found->FindRow(find.m_found->FindColumn("Code"), "1002") + 1, 1);
          find.MergeDuplicatePupil();
          DialogDriver(w).Press(VK_ESCAPE);
        });
        // Asked from inside the merge while the search dialog is open, so it has to be announced
        // before F3.
        user.Expect(IDYES, W("Confirmation de la Suppression du Doublon").c_str());
        d.Press(VK_F3);
        EXPECT_EQ(CurrentCode(c), "KLE1003");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "NOEL");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        // The form still held the search's criteria when F3 was pressed. Correcting the first name
        // now must change NOEL's row and leave MARTIN's alone.
        d.TypeInto(IDC_CONCUR_PRENOM, "Noam");
        d.Press(VK_F5);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom From Resultat Order By 1"), "KLE1001,MARTIN,Lea|KLE1003,NOEL,Noam");
}

// The rows are read through the table's record: the form opens empty, and
// an entry being typed stays its own across an import that reloads the
// list, on every engine.
TEST_P(AfterCommands, TheFormOpensEmptyAndAnImportLeavesTheEntryBeingTypedAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "ALBERT", "Ana", 2011, "07", "CS VILLARD");
  Person("VSN2", "ZOLA", "Zoe", 2011, "09", "US LANS");
  // Both rows get a time, a rank and a nation, so that a value slipping from an existing row into
  // the new entry would show up as not null.
  Run({"Update Resultat Set Tps = 61230, Clt = 3, Nation = 'SUI'"});
  // YVES sorts between ALBERT and ZOLA, so the reload changes the rows while the entry is being
  // typed.
  Write("un.txt", "VSN4|F|YVES|Ida|2011|\r\n");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        // Two competitors are in the grid, but none has been clicked, so no field may show what
        // belongs to the first row.
        for (int id : {IDC_CONCUR_NOM, IDC_CONCUR_COMITE, IDC_CONCUR_CLUB, IDC_CONCUR_NATION, IDC_CONCUR_CATEG})
          EXPECT_EQ(d.Text(id), "") << id;
        d.TypeInto(IDC_CONCUR_NUMERO, "3");
        d.TypeInto(IDC_CONCUR_NOM, "NOUVEAU");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        Tools(user, d, [&](DialogDriver& t) {
          Choose(user, "Importation Concurrents", "un.txt");
          t.Press(VK_F11);
        });
        // The reload must not select a row: with one current, F5 would modify that competitor
        // instead of adding the new one.
        EXPECT_EQ(c.CurrentRow(), -1);
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "NOUVEAU");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
        d.Press(VK_F5);
      },
      user);
  // The number 3 typed in the form makes the code VSN3. Each 1 after the name stands for a column
  // that is null, so nothing was taken over from the other rows.
  EXPECT_EQ(Rows("Select Nom, Comite Is Null, Club Is Null, Nation Is Null, Tps Is Null, Clt Is Null From Resultat "
                 "Where Code_coureur = 'VSN3'"),
            "NOUVEAU,1,1,1,1,1");
}

// The context menu's tools leave an entry being typed as it is, with no
// row current.
TEST_P(AfterCommands, TheContextMenusToolsLeaveTheEntryBeingTypedAsItIs) {
  struct Case {
    const char* name;
    unsigned command;
    // The questions the tool asks, with the answer to give to each; the sort asks none.
    std::vector<std::pair<int, std::string>> boxes;
  } cases[] = {
      {"the reset of the start ranks", 5019, {{IDYES, "Remise à Zéro des Rangs de départ"}}},
      {"the sort by club", 5035, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_NO_FATAL_FAILURE(Event());
    // The clubs run against the names: the sort by club puts ZOLA of CS VAL before ALBERT of US
    // LANS, so the rows really change places behind the entry.
    Person("VSN1", "ALBERT", "Ana", 2011, "07", "US LANS");
    Person("VSN2", "ZOLA", "Zoe", 2011, "09", "CS VAL");
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          d.TypeInto(IDC_CONCUR_NUMERO, "3");
          d.TypeInto(IDC_CONCUR_NOM, "NOUVEAU");
          d.TypeInto(IDC_CONCUR_SEXE, "M");
          user.ExpectMenu(k.command);
          // All boxes are announced before the right click, during which the tool runs to its end.
          for (const auto& [answer, text] : k.boxes) user.Expect(answer, W(text.c_str()).c_str());
          d.RightClick(IDC_CONCUR_GRID);
          EXPECT_EQ(c.CurrentRow(), -1);
          EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "NOUVEAU");
          EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
          d.Press(VK_F5);
        },
        user);
    // The entry is added as a third competitor, and the two already there keep their names: F5
    // modified neither of them.
    EXPECT_EQ(Rows("Select Code_coureur, Nom, Sexe From Resultat Order By 1"),
              "VSN1,ALBERT,F|VSN2,ZOLA,F|VSN3,NOUVEAU,M");
  }
}

// Tests written with TEST_P run only once their suite is instantiated, so without this line none
// of the tests above would be executed.
NIVALO_BOTH_ENGINES(AfterCommands);

}  // namespace
