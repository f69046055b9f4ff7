// The progress window that the application hands down to the competition
// database object: a forerunner classification shows its lines in it over
// the calling window, which gets the focus back when the window goes.
#include <filesystem>
#include <string>

#include "platform/window/PaintDC.h"
#include "platform/window/Wnd.h"
#include "results/SqlTableChrono.h"
#include "tests/app/AppFixture.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

// The calling window: when it is given back, it reads the progress window
// that still stands over it.
class CallingWindow : public CWnd {
 public:
  CallingWindow() { CreateEx(0, "#32770", "Editions", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr); }
  // WM_ENABLE carries zero when the window is disabled and nonzero when it is enabled again. The
  // second is the moment to look, because the progress window is complete by then and not yet
  // closed.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_ENABLE) {
      if (wParam) ReadTheProgressWindow();
      else ++disabled;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
  void ReadTheProgressWindow() {
    for (HWND w = ::GetTopWindow(::GetDesktopWindow()); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      // Other top-level windows give a null cast and are passed over. GetParent answers the owner
      // for a popup, which ties the progress window to this caller.
      auto* progress = dynamic_cast<CGridCtrlMessage*>(CWnd::FromHandle(w));
      if (!progress || ::GetParent(w) != m_hWnd) continue;
      window = w;
      caption = GetWindowTextString(w);
      // Rows are appended, each with its line end, so an empty row leaves a bare line end, and a
      // second reading would double the text and fail the comparison.
      for (int r = 0; r < progress->m_grid.GetRowCount(); ++r)
        lines += std::string(progress->m_grid.GetItemText(r, 0).str()) + "\n";
      const std::string folder = NIVALO_PICTURES;
      std::filesystem::create_directories(folder);
      pictured = SaveWindowPng(w, (folder + "/forerunner_progress_window.png").c_str());
    }
  }
  int disabled = 0;
  HWND window = nullptr;
  CString caption;
  std::string lines;
  bool pictured = false;
};

// The window layer is reset before the application is set up and again after it is torn down, so
// windows of one test do not reach the next. The host window is cleared while the application
// still stands.
class ProgressWindow : public AppTest {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    AppTest::SetUp();
  }
  void TearDown() override {
    theApp.SetHostWnd(nullptr);
    AppTest::TearDown();
    ResetWindowLayer();
  }
};

TEST_F(ProgressWindow, TheSeasonClassificationWritesItsLinesOverTheCallingWindow) {
  HostSqlite db(dir.file("season.db"), true);
  db.Run("Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values "
         "(901, 'Course', 'ALP', 'VSN', '2027')");
  // The season's only race is of level ALPIN3 with one run, which is why the last progress line
  // reads 1/1.
  db.Run("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_niveau, Nombre_de_manche) Values (901, 1, 'ALP', 'VSN', '2027', 'SL', 'ALPIN3', 1)");
  db.Run("Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Niveau, Ordre_niveau) Values "
         "(901, 'MON1', 1, 'UN', 'FORCE', 0), (901, 'MON2', 2, 'DEUX', null, null)");
  db.Run("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values "
         "(901, 'MON1', 1, 60000), (901, 'MON2', 1, 63000)");
  db.Run("Insert Into Moniteur (Matric, Nom, Diplome, Kle) Values (1, 'UN', 'MF', '1'), (2, 'DEUX', 'MF', '1')");
  ASSERT_EQ(connectSQLite(db.handle()), 1);
  CBase* base = theApp.GetBase();
  // Same season as the rows inserted above, set before the event is loaded.
  base->SetCodeSaisonBase("2027");
  ASSERT_TRUE(base->LoadEvenement(901));
  base->LoadEpreuves(901);
  // Declared before the table that is given its handle, so it is destroyed after it.
  CallingWindow editions;
  CSqlTableChrono table(base, false);
  table.SetCallingWindow(editions.m_hWnd);
  TestUser user;
  // Two messages are answered in this order, ALPIN1 then ALPIN2, the levels for which the season
  // has no race.
  user.Expect(IDOK, "ALPIN1").Expect(IDOK, "ALPIN2");
  table.ComputeOuvreursAlpins(false);

  EXPECT_EQ(editions.disabled, 1) << "disabled while the computation runs";
  EXPECT_TRUE(editions.IsWindowEnabled());
  EXPECT_EQ(editions.caption, "Calcul des Ouvreurs Alpins ...");
  EXPECT_EQ(editions.lines,
            "Traitement Grande Finale (Niveau 1) Ok ...\n"
            "Traitement des 2 Demi-Finales (Niveau 2) Ok ...\n"
            "\n"
            "Traitement des courses de Niveau 3 : 1/1\n");
  EXPECT_TRUE(editions.pictured);
  // Waiting messages are run first, so that the checks of the window and of the focus see the
  // state after closing.
  PumpWaitingMessages();
  EXPECT_FALSE(::IsWindow(editions.window)) << "closed at the end";
  EXPECT_EQ(::GetFocus(), editions.m_hWnd);
  EXPECT_EQ(table.GetNbRows(), 2);
}

}  // namespace
