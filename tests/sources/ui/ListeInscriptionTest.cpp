// The points-list choice driven by the scripted user, headless and once on
// the X server: the lists of the event's type in start-date order, the
// current one marked, the choice written into the event only when the
// database took it.
#include <filesystem>
#include <memory>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WinApp.h"
#include "platform/display/Display.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "sources/ui/ListeInscription.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

// Seeds one event and four points lists, then drives the modal choice dialog through scripted
// input and checks what it leaves behind. DoModal blocks, so each test first queues a handler for
// "Choix Liste" and then opens the dialog; the handler clicks or presses keys while DoModal runs.
// Results are read in two places, the database row through EventList and the record in memory
// through CachedList, because both must change together or not at all. The suite is parameterized,
// so its tests run only through the macro at the end.
class ListChoice : public PersonSourcesTest {
 protected:
  void SetUp() override {
    PersonSourcesTest::SetUp();
    // A skip or fatal failure inside the base SetUp ends only that function, so it has to be
    // tested here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetWindowLayer();
    SetProfileName(Paths::FromNative(m_profileDir.file("nivalo_dll.ini")));
    // A ski-school event: it is shown the federation's alpine lists.
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_liste) Values (1, 'Coupe', 'KLE', 'KLE', 27)",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_discipline, Code_grille_categorie) "
         "Values (1, 1, 'SL', 'KLE')",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (28, 'FAU', 'Liste 28', '2013/10/01')",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (27, 'FAU', 'Liste 27', '2013/10/01')",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (26, 'FAU', 'Liste 26', '2013/06/01')",
         "Insert Into Liste (Code_liste, Type_classement, Commentaire, Validfrom) Values (5, 'IAU', 'FIS 5', '2013/01/01')"});
    // Loading comes after the inserts because CachedList reads the record held in memory, not the
    // database.
    ASSERT_TRUE(base().LoadEvenement(1));
    ASSERT_EQ(base().LoadEpreuves(1), 1);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp returned early, so these resets must also work
    // when nothing was set up.
    ResetWindowLayer();
    SetProfileName("");
    PersonSourcesTest::TearDown();
  }

  // The cast is unchecked: pass only the handle of an open points-list dialog.
  static CListeInscription& Dialog(HWND w) { return *static_cast<CListeInscription*>(CWnd::FromHandlePermanent(w)); }
  static std::string Shown(CListeInscription& d) { return Cells(*d.m_grid.GetTable(), "Code_liste"); }
  // Rows count from 0 in display order, so with the seeded lists 0 is 26, 1 is 27 and 2 is 28. A
  // failed ASSERT leaves only this helper; the calling handler carries on.
  static void ClickRow(CListeInscription& d, int row, bool twice = false) {
    CRect cell;
    ASSERT_TRUE(d.m_grid.GetCellRect(0, row, &cell));
    DialogDriver grid(d.m_grid.m_hWnd);
    if (twice) {
      // The double click is given in screen coordinates, whereas ClickAt takes the grid's own.
      POINT p = cell.CenterPoint();
      ::ClientToScreen(d.m_grid.m_hWnd, &p);
      Input::LeftDoubleClick(p);
      PumpWaitingMessages();
    } else {
      grid.ClickAt(cell.CenterPoint());
    }
  }
  std::string EventList() { return Column("Select Code_liste From Evenement Where Code = 1"); }
  std::string CachedList() { return Table("Evenement").GetRecord().GetString("Code_liste").str(); }

  TempDir m_profileDir;
};

TEST_P(ListChoice, TheCurrentListIsMarkedAndValiderKeepsIt) {
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    CListeInscription& d = Dialog(w);
    // List 26 starts on 2013/06/01; 27 and 28 both start on 2013/10/01 and were inserted with 28
    // first, so 27 before 28 proves the second sort key.
    EXPECT_EQ(Shown(d), "26|27|28") << "start date, then list code; the FIS list is of another type";
    EXPECT_EQ(d.m_grid.m_selectedRow, 1);
    EXPECT_EQ(d.m_grid.GetColumnCount(), 2);
    EXPECT_EQ(d.m_grid.GetTable()->GetLabelAt(d.m_grid.GetTable()->FindColumn("Commentaire")), W("Libellé"));
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/liste_inscription.png").c_str()));
    DialogDriver(w).Press(VK_F2);
  });
  CListeInscription dialog(nullptr, basePtr(), "27");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetCodeListe().str(), "27");
  EXPECT_EQ(EventList(), "27");
}

TEST_P(ListChoice, AnotherListIsWrittenIntoTheEvent) {
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    CListeInscription& d = Dialog(w);
    ClickRow(d, 0);
    EXPECT_EQ(d.m_grid.m_selectedRow, 0);
    DialogDriver(w).Press(VK_F2);
  });
  CListeInscription dialog(nullptr, basePtr(), "27");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetCodeListe().str(), "26");
  EXPECT_EQ(EventList(), "26");
  EXPECT_EQ(CachedList(), "26");
  // A double click chooses as well.
  user.ExpectDialog("Choix Liste", [&](HWND w) { ClickRow(Dialog(w), 2, true); });
  // The first choice made 26 the event's list, so the second dialog starts from it; the double
  // click on row 2 closes it with 28, without F2.
  CListeInscription again(nullptr, basePtr(), "26");
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(EventList(), "28");
  EXPECT_EQ(CachedList(), "28");
}

TEST_P(ListChoice, NoCurrentRowValiderWaitsAndCancelChangesNothing) {
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    CListeInscription& d = Dialog(w);
    EXPECT_EQ(d.m_grid.m_selectedRow, -1) << "the event's list is not among them";
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(::IsWindowVisible(w)) << "Valider without a row does nothing";
    // Selecting a row must not write anything by itself: after Escape the dialog still returns the
    // "99" it was given.
    ClickRow(d, 1);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CListeInscription dialog(nullptr, basePtr(), "99");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetCodeListe().str(), "99");
  EXPECT_EQ(EventList(), "27");
  EXPECT_EQ(CachedList(), "27");
}

TEST_P(ListChoice, AFailedUpdateLeavesTheCachedEventAsItWas) {
  // With the table renamed the update fails, while the lists can still be read and the event is
  // already in memory.
  Run({"Alter Table Evenement Rename To Evenement_ailleurs"});
  engine().SetShowErrors(false);
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    ClickRow(Dialog(w), 0);
    // The message appears while F2 is being handled, so it has to be expected before the key is
    // pressed.
    user.Expect(IDOK, W("Mise à jour de la liste de l'épreuve impossible !"));
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(::IsWindowVisible(w));
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CListeInscription dialog(nullptr, basePtr(), "27");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(CachedList(), "27");
  EXPECT_EQ(Column("Select Code_liste From Evenement_ailleurs"), "27");
}

TEST_P(ListChoice, F3OpensTheListDownload) {
  struct App : CWinApp {
    int ShowListDownload() override { return ++calls; }
    int calls = 0;
  } app;
  ASSERT_EQ(AfxGetApp(), &app);
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    DialogDriver(w).Press(VK_F3);
    EXPECT_EQ(app.calls, 1);
    EXPECT_EQ(Shown(Dialog(w)), "26|27|28");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CListeInscription dialog(nullptr, basePtr(), "27");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_P(ListChoice, OnTheXServer) {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  if (!name || !*name) GTEST_SKIP() << "no X server (NIVALO_TEST_DISPLAY is set by scripts/test.sh)";
  ASSERT_TRUE(display::Open(name));
  TestUser user;
  user.ExpectDialog("Choix Liste", [&](HWND w) {
    // The desktop window may appear late; the loop stops after 50 rounds so that a missing one
    // fails the check below instead of hanging.
    for (int i = 0; i < 50 && !display::DesktopWindowOf(w); ++i) display::ProcessEvents(5);
    EXPECT_NE(display::DesktopWindowOf(w), 0u);
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/liste_inscription_x11.png").c_str()));
    ClickRow(Dialog(w), 2);
    DialogDriver(w).Press(VK_F2);
  });
  CListeInscription dialog(nullptr, basePtr(), "27");
  const INT_PTR result = dialog.DoModal();
  display::Close();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(EventList(), "28");
}

}  // namespace

NIVALO_BOTH_ENGINES(ListChoice);
