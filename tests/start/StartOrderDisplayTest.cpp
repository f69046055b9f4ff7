// The start-order dialogs once on the X server: each shown on the desktop
// as it is painted headless, its picture left under the build folder.
#include <gtest/gtest.h>

#include "start/DepartPoursuite.h"
#include "start/ListDepartNor.h"
#include "tests/sources/DisplayFixture.h"
#include "tests/start/StartOrderFixture.h"

namespace {

using StartOrdersOnDisplay = display_test::OnDisplay<StartOrderTest>;

// Prepares an event of two runs with times for the first, then opens five dialogs one after
// another and compares each with its picture. The handlers are queued in the order of the shots,
// which must match the order of the DoModal calls; each stores its comparison result and closes
// its dialog with Escape.
TEST_P(StartOrdersOnDisplay, TheStartOrderDialogsAreShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}}, "FOND"));
  Run({"Update Epreuve Set Nombre_de_manche = 2"});
  LoadCached();
  RunTime("A", 1, 60000);
  RunTime("B", 1, 61000);
  struct Shot {
    const char* caption;
    const char* picture;
    // Starts away from 0, so a dialog that never opened fails the final check.
    int differing = -2;
  } shots[] = {{"Préparation Liste de Départ", "x_list_depart_alp.png"},
               {"Heures de Départ", "x_list_depart_nor.png"},
               {"Préparation Heures de Départ", "x_prepare_depart.png"},
               {"Combiné Nordique", "x_ecart_cn.png"},
               {"Poursuite / Liste de Départ", "x_depart_poursuite.png"}};
  TestUser user;
  for (Shot& s : shots) {
    // The pursuit dialog brings up the category list first, so the answer to it is queued ahead of
    // the picture.
    if (std::string(s.caption) == "Poursuite / Liste de Départ")
      user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Press(VK_F5); });
    user.ExpectDialog(W(s.caption).c_str(), [&s, this](HWND w) {
      s.differing = Shown(w, s.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
  }
  CListDepartAlp(nullptr, &base()).DoModal();
  CListDepartNor(nullptr, &base()).DoModal();
  CPrepareDepart(36000000, nullptr).DoModal();
  CEcartCN(10, nullptr).DoModal();
  CDepartPoursuite(nullptr, &base()).DoModal();
  for (const Shot& s : shots) EXPECT_EQ(s.differing, 0) << s.caption;
  EXPECT_EQ(user.Pending(), 0);
}

NIVALO_SQLITE_ONLY(StartOrdersOnDisplay);

}  // namespace
