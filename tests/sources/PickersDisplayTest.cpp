// The filters and pickers once on a real X server (scripts/test.sh starts
// Xvfb and names it in NIVALO_TEST_DISPLAY): each dialog, driven by the
// scripted user, is shown on the desktop exactly as it is painted headless,
// and its picture as the server has it is left under the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "frame/Base.h"
#include "platform/display/Display.h"
#include "platform/draw/DC.h"
#include "sources/Filtrage.h"
#include "sources/FiltrageTitle.h"
#include "sources/FiltreSaut.h"
#include "sources/FindCourseDlg.h"
#include "sources/GridAdherent.h"
#include "sources/ListeCateg.h"
#include "tests/sources/SourcesFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char* TestDisplay() {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  return name && *name ? name : nullptr;
}

class PickersOnDisplay : public SourcesTest {
 protected:
  void SetUp() override {
    if (!TestDisplay()) GTEST_SKIP() << "no X server (NIVALO_TEST_DISPLAY is set by scripts/test.sh)";
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int attempt = 0; attempt < 50 && !m_reader; ++attempt) {
      m_reader = XOpenDisplay(TestDisplay());
      if (!m_reader) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(m_reader);
    ASSERT_TRUE(display::Open(TestDisplay()));
  }
  void TearDown() override {
    if (display::IsOpen()) display::Close();
    if (m_reader) XCloseDisplay(m_reader);
    SourcesTest::TearDown();
  }

  // The window once the desktop shows it: the pixels that differ from its
  // headless picture (-1 when it never showed); the server's picture is saved.
  int Shown(HWND w, const char* name) {
    unsigned long window = 0;
    for (int i = 0; i < 300 && !(window && display::DesktopPaintCount(w) > 0); ++i) {
      display::ProcessEvents(5);
      display::WaitForServer();
      window = display::DesktopWindowOf(w);
    }
    if (!window) return -1;
    for (int i = 0; i < 3; ++i) display::ProcessEvents(5);
    display::WaitForServer();
    CRect r;
    GetWindowRect(w, &r);
    CImageDC picture(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
    RenderWindow(w, picture);
    XImage* image = XGetImage(m_reader, window, 0, 0, static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
    if (!image) return -1;
    CImageDC server(r.Width(), r.Height());
    int differing = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const COLORREF got = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        server.SetPixel(x, y, got);
        if (got != picture.GetBitmap().GetPixel(x, y)) ++differing;
      }
    XDestroyImage(image);
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(server.SavePng((folder + "/" + name).c_str())) << name;
    return differing;
  }

  ::Display* m_reader = nullptr;
};

TEST_P(PickersOnDisplay, EachDialogIsShownOnTheDesktopAsPainted) {
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Essai', 'FOND', "
       "'VSN', '2027')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_grille_categorie, Code_categorie, Sexe, Distance) Values (1, 1, 'FOND', 'VSN', '2027', 'G', 'U16', 'F', "
       "'5 km')",
       "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
       "An_min, An_max, Sexe) Values ('FOND', 'VSN', '2027', 'G', 'U16', 'Moins de 16', 1, 'C', 2011, 2012, 'F')",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe) Values ('VSN1', 'O''BRIEN', 'Sean', 'M')"});
  ASSERT_TRUE(base().LoadEvenement(1));
  CSqlTable competitors("Resultat");
  competitors.AddColumn(new CSqlField(new CSqlVarChar(10), "Categ"));

  struct Case {
    const char* picture;
    const char* caption;
    std::function<int()> run;
  };
  int differing = -2;
  auto act = [&](const char* picture, std::function<void(DialogDriver&)> drive) {
    return [this, picture, drive, &differing](HWND w) {
      DialogDriver d(w);
      drive(d);
      differing = Shown(w, picture);
      d.Press(VK_ESCAPE);
    };
  };
  auto none = [](DialogDriver&) {};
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
    differing = -2;
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

NIVALO_SQLITE_ONLY(PickersOnDisplay);

}  // namespace
