// The relay and team entry once on the X server: a team chosen in the
// grid, its legs in the form, shown on the desktop as painted headless.
#include <gtest/gtest.h>

#include "tests/competitors/RelayFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using RelayOnDisplay = display_test::OnDisplay<RelayTest>;

TEST_P(RelayOnDisplay, TheTeamFormIsShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "4", "'Club'"));
  Team("EQU1", "DUPONT/MARTIN", {{"A", "DUPONT Jean", "SC Autrans"}, {"B", "MARTIN Paul", "SC Megeve"}});
  int differing = -2;
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        SelectRow(r.m_gridTeams, "Code_coureur", "EQU1");
        EXPECT_EQ(d.Text(CConcurRelais::kZoneIds[1]), "SC Megeve");
        differing = Shown(d.Window(), "x_concur_relais.png");
      },
      user);
  EXPECT_EQ(differing, 0);
}

NIVALO_SQLITE_ONLY(RelayOnDisplay);

}  // namespace
