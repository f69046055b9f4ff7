// The competitor entry dialog once on the X server: a competitor chosen in
// the grid and shown in the form, then the panel hidden, each shown on the
// desktop as painted headless; then the search result dialog and the
// paste dialog.
#include <gtest/gtest.h>

#include "competitors/entry/ConcurFind.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ConcurOnDisplay = display_test::OnDisplay<ConcurTest>;

TEST_P(ConcurOnDisplay, TheFormAndTheResultDialogAreShownOnTheDesktopAsPainted) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE1001", "MARTIN", "Léa"_w);
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe) Values ('2001', 'DURAND', 'Eva', 'F')",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe) Values ('2002', 'DURANT', 'Ana', 'F')"});
  int shown = -2, hidden = -2, found = -2, pasted = -2;
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        SelectCode(c, "KLE1001");
        EXPECT_EQ(d.Text(IDC_CONCUR_NOM), "MARTIN");
        shown = Shown(d.Window(), "x_concur.png");
        d.Click(IDC_CONCUR_ADRESSE_BTN);
        hidden = Shown(d.Window(), "x_concur_sans_adresse.png");
        d.Click(IDC_CONCUR_ADRESSE_BTN);
        c.ClearForm(false);
        c.m_grid.SetFocusCell(-1, -1);
        d.TypeInto(IDC_CONCUR_NOM, "DUR");
        user.ExpectDialog("Recherche Inscription = 2", [&](HWND w) {
          found = Shown(w, "x_concur_find.png");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Press(VK_F3);
        OpenClipboard(nullptr);
        EmptyClipboard();
        SetClipboardText("Code\tNom\r\n7\tPETIT\r\n");
        CloseClipboard();
        user.ExpectDialog("Col", [&](HWND w) {
          pasted = Shown(w, "x_concur_collage.png");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        c.m_grid.SetFocusCell(2, 1);
        c.m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
      },
      user);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pasted, 0);
}

NIVALO_SQLITE_ONLY(ConcurOnDisplay);

}  // namespace
