// The speed-skiing race header: the place and its track, the section and
// distance of each race row, and the save, which writes the header and one
// race per filled row all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "setup/EnteteVitesse.h"
#include "setup/ParamVsn.h"
#include "tests/setup/SetupFixture.h"

namespace {

// Fixture for the speed-skiing header: one event of three races, whose distances 100, 200 and 300
// are put in the owner's grid rows but not in the database. A distance found in Epreuve afterwards
// was therefore written by a save.
class SpeedHeader : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Run({"Insert Into Activite (Code, Libelle, Lettre_identification) Values ('SS', 'Ski de vitesse', 'V')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station, Homologation_vsn) Values ('SS', 9, "
         "'CHAMOIS', 'VAL THORENS', 'V9')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station) Values ('NOR', -1, 'AUCUNE', '')"});
    // The activity and the tracks were just inserted by SQL, so the reference tables are loaded
    // again before the event and the header look them up.
    ASSERT_TRUE(base().LoadReferenceTables());
    m_host = std::make_unique<HostWindow>();
    ASSERT_NO_FATAL_FAILURE(Event("SS", {"VMBM0121", "VMBF0122", "VMBM0123"}));
    m_owner = std::make_unique<CParamVsn>(m_host.get(), &base(), "SS");
    // The race rows must exist before Races() is used, here and in the tests, since it
    // dereferences the owner's pointer.
    m_owner->InitRaceGrid();
    for (int r = 0; r < 3; ++r) Races().SetLong("Point_haut", r, 100 * (r + 1));
  }
  void TearDown() override {
    m_owner.reset();
    m_host.reset();
    SetupTest::TearDown();
  }
  void RunHeader(std::function<void(CEnteteVitesse&, DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Entête Ski de Vitesse"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CEnteteVitesse>(w), d, user);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CEnteteVitesse header(m_owner.get());
    EXPECT_EQ(header.DoModal(), IDCANCEL);
  }
  // These are the owner's live rows, not a copy: a test alters them before the header opens and
  // reads in them what the header's grid changed.
  CSqlTable& Races() { return *m_owner->GetRaceRows(); }
  std::unique_ptr<HostWindow> m_host;
  std::unique_ptr<CParamVsn> m_owner;
};

TEST_P(SpeedHeader, OpensOnThePlaceItsTracksAndTheSectionColumns) {
  RunHeader([&](CEnteteVitesse& h, DialogDriver& d, TestUser&) {
    CString title;
    CWnd::FromHandle(d.Window())->GetWindowText(title);
    // The backslashes break up the question marks, because two of them followed by a closing
    // parenthesis form a trigraph that some compiler modes turn into a bracket.
    EXPECT_EQ(title, W("Entête Ski de Vitesse : (SS-VSN-SL : Liste = ?\?\?) VAL THORENS le 12/01/2027"));
    EXPECT_EQ(d.Text(IDC_ENTETE_LIEU).str(), "VAL THORENS");
    EXPECT_EQ(d.Text(IDC_ENTETE_NOMBRE).str(), "1");
    std::string headings;
    // A grid column knows its table column by index, so the heading is looked up through
    // m_tableColumn. Labels are held in code page 1252 and converted to match the UTF-8 literal.
    for (const auto& c : h.m_grid.m_columns)
      headings += (headings.empty() ? "" : ",") + cp1252::ToUtf8(Races().GetLabelAt(c->m_tableColumn).str());
    EXPECT_EQ(headings, "Catégorie,Sexe,Section,Distance (m),Codex,Epreuve Homologable");
    EXPECT_EQ(h.m_search.GetSlotCount(), 5);
    EXPECT_EQ(h.m_search.m_codes[3], h.GetDlgItem(CEnteteVitesse::kJury[4][0])) << "the chief of course fourth";
    ASSERT_TRUE(h.m_comboPiste.GetTable());
    EXPECT_EQ(h.m_comboPiste.GetTable()->GetNbRows(), 2);
    d.TypeInto(IDC_ENTETE_HOMOLOGATION, "H1");
    d.TypeInto(IDC_ENTETE_SITE, "PISTE LIBRE");
    d.Focus(IDC_ENTETE_LIEU);
    EXPECT_EQ(d.Text(IDC_ENTETE_HOMOLOGATION).str(), "H1") << "a typed track changes nothing";
    // Choosing from the list fills the field with the track's Matricule, 9, and not its
    // Homologation_vsn, "V9"; free text that matches no track left "H1" in place.
    d.Select(IDC_ENTETE_SITE, "CHAMOIS");
    d.Focus(IDC_ENTETE_LIEU);
    EXPECT_EQ(d.Text(IDC_ENTETE_HOMOLOGATION).str(), "9") << "the track's number";
  });
}

TEST_P(SpeedHeader, EachRowIsCheckedAndTheSaveSkipsEmptyRows) {
  const struct {
    int row;
    const char* column;
    const char* value;
    const char* message;
  } refusals[] = {
      {1, "Sexe", "X", "Sexe vide ou incorrecte en ligne 2 !"},
      {2, "Point_haut", "0", "Distance vide ou incorrecte en ligne 3 !"},
      {2, "Point_haut", nullptr, "Distance vide ou incorrecte en ligne 3 !"},
      {0, "Fichier_transfert", "VMBF0121", "Codex Invalide (Code Sexe incohérent) en ligne 1 !"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    // The case spoils the live rows, so a full copy is put back after it. Otherwise an earlier
    // fault could be the one reported in the next case.
    CSqlTable kept(Races(), true);
    if (c.value) Races().SetString(c.column, c.row, c.value);
    else Races().SetNull(c.column, c.row);
    RunHeader([&](CEnteteVitesse&, DialogDriver& d, TestUser& user) {
      // An empty track is refused too, so it is filled in here to let the save reach the row
      // checks.
      d.TypeInto(IDC_ENTETE_SITE, "CHAMOIS");
      user.Expect(IDOK, W(c.message));
      d.Press(VK_F2);
    });
    Races().RemoveAllRows();
    kept.CopyRowsTo(Races(), 0);
  }
  EXPECT_EQ(Column("Select Count(*) From Epreuve_Nordique"), "0") << "nothing written";
  // The middle row emptied: two races, race 3 now race 2 with its own rows.
  for (int race : {2, 3})
    Run({"Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Commentaire) Values (1, " +
         std::to_string(race) + ", 'T" + std::to_string(race) + "')"});
  // Every column of the middle row is nulled to make it an empty row. The save then numbers the
  // third row as race 2, its transfer text "T3" moves with it, and "T2" disappears with the race
  // it belonged to.
  for (int c = 0; c < Races().GetNbColumns(); ++c) Races().SetNullAt(c, 1);
  Races().SetString("Distance", 2, "S2");
  RunHeader([&](CEnteteVitesse&, DialogDriver& d, TestUser& user) {
    d.TypeInto(CEnteteVitesse::kJury[4][1], "CHEF PISTE");
    d.TypeInto(IDC_ENTETE_SITE, "");
    user.Expect(IDOK, "La Piste n'est pas renseignée !!!");
    d.Press(VK_F2);
    d.TypeInto(IDC_ENTETE_SITE, "CHAMOIS");
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code_epreuve, Fichier_transfert, Distance, Point_haut From Epreuve Order By Code_epreuve"),
            "1,VMBM0121,,100|2,VMBM0123,S2,300");
  EXPECT_EQ(Rows("Select Code_epreuve, Piste, Lieu, Nom_medecin From Epreuve_Nordique"), "1,CHAMOIS,VAL THORENS,CHEF PISTE");
  EXPECT_EQ(Rows("Select Code_epreuve, Commentaire From Epreuve_Transfert"), "2,T3");
  // One message for the one save that succeeded; the refused attempts sent none.
  EXPECT_EQ(m_host->messages, std::vector<UINT>{0x467});
}

// A race of every category ("*") typed in a row's category is kept and
// saved, though the grid has no such category.
TEST_P(SpeedHeader, ARaceMayBeOfEveryCategory) {
  RunHeader([&](CEnteteVitesse& h, DialogDriver& d, TestUser& user) {
    int column = -1;
    // The column's place is found by name through the table, so the test does not depend on the
    // grid's column order. It stays -1 if the name is missing, which the assertion below catches.
    for (size_t i = 0; i < h.m_grid.m_columns.size(); ++i)
      if (Races().GetColumnNameAt(h.m_grid.m_columns[i]->m_tableColumn) == "Categorie")
        column = static_cast<int>(i);
    ASSERT_GE(column, 0);
    CRect cell;
    ASSERT_TRUE(h.m_grid.GetCellRect(column, 1, &cell));
    DialogDriver(h.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    PumpWaitingMessages();
    // If the click left the focus on the grid, the cell is opened explicitly. The text below goes
    // to whichever window has the focus, so that must be the editor by then and not the grid.
    if (::GetFocus() == h.m_grid.m_hWnd) h.m_grid.ActivateCell(column, 1);
    ASSERT_NE(::GetFocus(), h.m_grid.m_hWnd) << "the category's editor";
    ::SetWindowText(::GetFocus(), "*");
    // Tab leaves the editor, and the waiting messages are run so that "*" has reached the race row
    // before it is read.
    Input::PressKey(VK_TAB);
    PumpWaitingMessages();
    EXPECT_EQ(Races().GetString("Categorie", 1).str(), "*");
    d.TypeInto(IDC_ENTETE_SITE, "CHAMOIS");
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Code_epreuve, Code_categorie From Epreuve Order By Code_epreuve"), "1,U16|2,*|3,U16");
}

TEST_P(SpeedHeader, ARefusedSecondRaceLeavesTheRacesAsTheyWere) {
  // Race 2 is refused whether the save inserts or updates it, and the two triggers need different
  // names to exist together.
  for (const char* when : {"Insert", "Update"}) {
    const std::string name = std::string("refus_") + when;
    if (IsSqlite())
      Run({"Create Trigger " + name + " Before " + when +
           " On Epreuve When New.Code_epreuve = 2 Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger " + name + " Before " + when +
           " On Epreuve For Each Row Begin If New.Code_epreuve = 2 Then Signal Sqlstate '45000' Set Message_text = "
           "'refus'; End If; End"});
  }
  RunHeader([&](CEnteteVitesse&, DialogDriver& d, TestUser& user) {
    d.TypeInto(IDC_ENTETE_SITE, "CHAMOIS");
    user.Expect(IDOK, W("Enregistrement impossible : la course 2 a été refusé(e) par la base de données, rien n'a été "
                        "écrit !"));
    d.Press(VK_F2);
  });
  // Race 1 passes the triggers, so its distance of 100 would show here if the save had not been
  // undone as a whole.
  EXPECT_EQ(Rows("Select Code_epreuve, Point_haut From Epreuve Order By Code_epreuve"), "1,|2,|3,");
  EXPECT_EQ(Column("Select Count(*) From Epreuve_Nordique"), "0");
  EXPECT_TRUE(m_host->messages.empty());
}

}  // namespace

NIVALO_BOTH_ENGINES(SpeedHeader);
