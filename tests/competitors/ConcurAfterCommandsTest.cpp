// The entry form after the commands that change rows behind it: it shows
// the competitor it showed, read again from the base, or nothing; the next
// F5 writes what the person typed to the row shown, and nothing else.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/window/CommonDialogs.h"
#include "sources/ui/ListeInscription.h"
#include "start/AffectationDossard.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"
#include "tests/competitors/OutilsFixture.h"

namespace {

class AfterCommands : public OutilsTest {
 protected:
  // The next case's base as the first found it.
  void Reset() {
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie", "Delete From Resultat",
         "Delete From Resultat_Adresse", "Delete From Liste", "Delete From Coureur", "Delete From Coureur_Equipe",
         "Delete From Coureur_Adresse", "Delete From Pistara"});
  }
  // A click on the competitor's name in the grid, as the organiser does.
  static void ClickRow(CConcur& c, const char* code) {
    CSqlTable* t = c.Resultat();
    const int row = t->FindRow(t->FindColumn("Code_coureur"), code);
    ASSERT_GE(row, 0) << code;
    int col = -1;
    for (int k = 0; k < c.m_grid.GetColumnCount(); ++k)
      if (c.m_grid.GetColumnName(k) == "Nom") col = k;
    ASSERT_GE(col, 0);
    CRect cell;
    ASSERT_TRUE(c.m_grid.GetCellRect(row + c.m_grid.GetFixedRowCount(), col, &cell));
    DialogDriver(c.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    ASSERT_EQ(CurrentCode(c), code);
  }
  static std::string CurrentCode(CConcur& c) {
    const int row = c.CurrentRow();
    return row < 0 ? std::string() : c.Resultat()->GetString("Code_coureur", row).str();
  }
  // F12, then the tools dialog driven by `act` and closed by Esc.
  static void Tools(TestUser& user, DialogDriver& d, const std::function<void(DialogDriver&)>& act) {
    user.ExpectDialog("Gestion des Concurrents / Outils", [&](HWND tools) {
      DialogDriver t(tools);
      act(t);
      if (t.IsOpen()) t.Press(VK_ESCAPE);
    });
    d.Press(VK_F12);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(m_dir.file(name), std::ios::binary) << text;
  }
  void Choose(TestUser& user, const char* title, const std::string& name) {
    const CString path = Paths::FromNative(m_dir.file(name));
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
  Write("un.txt", "VSN5|F|BBB|Bea|2011|\r\n");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        ASSERT_NO_FATAL_FAILURE(ClickRow(c, "VSN2"));
        Tools(user, d, [&](DialogDriver& t) {
          Choose(user, "Importation Concurrents", "un.txt");
          t.Press(VK_F11);
        });
        EXPECT_EQ(CurrentCode(c), "VSN2");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "CCC");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
        d.TypeInto(IDC_CONCUR_NUMERO, "7");
        d.Press(VK_F5);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Prenom From Resultat Order By Nom"), "VSN5,BBB,Bea|VSN7,CCC,Cloe");
}

// A command writes the shown competitor's row; the form shows what it
// wrote, and a first name corrected then keeps it.
TEST_P(AfterCommands, WhatACommandWroteOnTheShownRowIsShownAndKeptByTheNextF5) {
  struct Case {
    const char* name;
    std::vector<std::string> setup;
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
           t->SetString("Dossard", t->FindRow(t->FindColumn("Code_coureur"), "VSN1"), "7");
           user.Expect(IDYES, "Confirmation Enregistrement ?");
           DialogDriver(w).Press(VK_F2);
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
         SetClipboardText("Code\tPoint\r\n1\t12,5\r\n");
         CloseClipboard();
         user.ExpectDialog("Col", [&](HWND w) {
           auto& paste = DialogOf<CGridCtrlPasteDlg>(w);
           paste.m_tablePreview.SetLabelAt(0, c.Resultat()->GetLabelAt(c.Resultat()->FindColumn("Code_coureur")));
           DialogDriver(w).Press(VK_F2);
         });
         c.m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
         EXPECT_EQ(d.Text(IDC_CONCUR_POINT), "12.50");
       },
       "Select Prenom, Point From Resultat", "Lucas,12.50"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_NO_FATAL_FAILURE(Event());
    Run({"Update Evenement Set Code_liste = 27 Where Code = 1",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) "
         "Values (27, 'FAU', 'Liste 27', '2026-10-01')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite) "
         "Values ('VSN1', 'BERNARD', 'Luc', 'F', '2020-06-30')"});
    ASSERT_TRUE(base().LoadEvenement(1));
    Person("VSN1", "BERNARD", "Luc");
    if (!k.setup.empty()) Run(k.setup);
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          ASSERT_NO_FATAL_FAILURE(ClickRow(c, "VSN1"));
          k.command(user, c, d);
          EXPECT_EQ(CurrentCode(c), "VSN1");
          EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Modifier (@F5@)");
          d.TypeInto(IDC_CONCUR_PRENOM, "Lucas");
          d.Press(VK_F5);
        },
        user);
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
  };
  EventSpec kle;
  kle.activite = kle.entite = "KLE";
  const Case cases[] = {
      {"F8, the one row selected", EventSpec(), "VSN1", [](TestUser&, DialogDriver& d) { d.Press(VK_F8); }},
      {"Ctrl+F8, with the pupil", kle, "KLE60",
       [](TestUser& user, DialogDriver& d) {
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
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_NO_FATAL_FAILURE(Event(k.event));
    Person(k.code, "BERNARD", "Luc");
    Run({std::string("Update Resultat Set Tps = 61230, Clt = 1 Where Code_coureur = '") + k.code + "'"});
    TestUser user;
    RunDialog(
        [&](CConcur& c, DialogDriver& d) {
          ASSERT_NO_FATAL_FAILURE(ClickRow(c, k.code));
          k.command(user, d);
          EXPECT_EQ(c.CurrentRow(), -1);
          EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "");
          EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
          user.Expect(IDOK, "Le Nom est vide ! ");
          d.Press(VK_F5);
        },
        user);
    EXPECT_EQ(Rows("Select Count(*) From Resultat"), "0");
  }
}

// The rows are read through the table's record: the form opens empty, and
// an entry being typed stays its own across an import that reloads the
// list, on every engine.
TEST_P(AfterCommands, TheFormOpensEmptyAndAnImportLeavesTheEntryBeingTypedAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "ALBERT", "Ana", 2011, "07", "CS VILLARD");
  Person("VSN2", "ZOLA", "Zoe", 2011, "09", "US LANS");
  Run({"Update Resultat Set Tps = 61230, Clt = 3, Nation = 'SUI'"});
  Write("un.txt", "VSN4|F|YVES|Ida|2011|\r\n");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        for (int id : {IDC_CONCUR_NOM, IDC_CONCUR_COMITE, IDC_CONCUR_CLUB, IDC_CONCUR_NATION, IDC_CONCUR_CATEG})
          EXPECT_EQ(d.Text(id), "") << id;
        d.TypeInto(IDC_CONCUR_NUMERO, "3");
        d.TypeInto(IDC_CONCUR_NOM, "NOUVEAU");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        Tools(user, d, [&](DialogDriver& t) {
          Choose(user, "Importation Concurrents", "un.txt");
          t.Press(VK_F11);
        });
        EXPECT_EQ(c.CurrentRow(), -1);
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "NOUVEAU");
        EXPECT_EQ(d.Text(IDC_CONCUR_AJOUTER), "Ajouter (@F5@)");
        d.Press(VK_F5);
      },
      user);
  EXPECT_EQ(Rows("Select Nom, Comite Is Null, Club Is Null, Nation Is Null, Tps Is Null, Clt Is Null From Resultat "
                 "Where Code_coureur = 'VSN3'"),
            "NOUVEAU,1,1,1,1,1");
}

NIVALO_BOTH_ENGINES(AfterCommands);

}  // namespace
