// The race set-up dialogs once on a real X server (scripts/test.sh starts
// Xvfb and names it in NIVALO_TEST_DISPLAY): each dialog, driven by the
// scripted user, is shown on the desktop exactly as it is painted headless,
// and its picture as the server has it is left under the build folder.
#include <gtest/gtest.h>

#include <functional>

#include "setup/EnteteAlpin.h"
#include "setup/EnteteFond.h"
#include "setup/EnteteSaut.h"
#include "setup/EnteteVitesse.h"
#include "setup/ParamChallenge.h"
#include "setup/ParamTelemark.h"
#include "setup/ParamVsn.h"
#include "setup/TicketCourseDlg.h"
#include "start/IntervenantInfo.h"
#include "tests/setup/SetupFixture.h"
#include "tests/sources/DisplayFixture.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

#include <X11/keysym.h>

namespace {

using SetupOnDisplay = display_test::OnDisplay<SetupTest>;

// Each case carries a function that builds its dialog and runs it modally, so a dialog exists just
// for its own turn of the loop. The owner is never shown here; it is only what the alpine header
// is constructed with, and it outlives the cases because their functions capture it by reference.
TEST_P(SetupOnDisplay, EachDialogIsShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {"AMBM0123", "AMBF0124"}));
  CParamVsn owner(nullptr, &base(), "ALP");
  struct Case {
    const char* picture;
    const char* caption;
    std::function<INT_PTR()> run;
  };
  const Case cases[] = {
      {"x_param_vsn.png", "Paramètres Course",
       [&] {
         CParamVsn dialog(nullptr, &base(), "ALP");
         return dialog.DoModal();
       }},
      {"x_entete_alpin.png", "Paramètres Entête Alpine",
       [&] {
         CEnteteAlpin dialog(&owner);
         return dialog.DoModal();
       }},
      {"x_param_telemark.png", "Paramètres Télémark",
       [&] {
         CParamTelemark dialog(nullptr, 1000, 4);
         return dialog.DoModal();
       }},
      {"x_ticket_course.png", "Gestion des Tickets Courses",
       [&] {
         CTicketCourseDlg dialog(nullptr, &base(), 1);
         return dialog.DoModal();
       }},
      {"x_param_challenge.png", "Paramètres Challenge / Combiné",
       [&] {
         CParamChallenge dialog(nullptr, &base());
         return dialog.DoModal();
       }},
      {"x_intervenant_info.png", "Intervenant",
       [&] {
         CIntervenantInfo dialog(nullptr, "Club des Sports\r\n\r\nTel1 : 04 79 00 00 00\r\n");
         return dialog.DoModal();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // A start value no match can give: if the dialog never opens, the callback never runs, -2
    // stays and the check for 0 below fails.
    int differing = -2;
    TestUser user;
    // Registered before the dialog runs, since DoModal returns only once the dialog is closed. The
    // callback therefore has to end it, here with Escape, which is why IDCANCEL is expected.
    user.ExpectDialog(W(c.caption), [&](HWND w) {
      differing = Shown(w, c.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

// Same check as for the alpine dialogs, but each header needs an event of its own activity, so the
// event and its owner are rebuilt on each turn. The owner is handed to the case's function as an
// argument because it does not exist yet when the table is written.
TEST_P(SetupOnDisplay, TheNordicFamilyHeadersAreShownOnTheDesktopAsPainted) {
  const struct {
    const char* activite;
    const char* picture;
    const char* caption;
    std::function<INT_PTR(CParamVsn*)> run;
  } cases[] = {
      {"BIATH", "x_entete_fond.png", "Entête Nordique",
       [](CParamVsn* owner) {
         CEnteteFond dialog(owner);
         return dialog.DoModal();
       }},
      {"SAUT", "x_entete_saut.png", "Entête Course Saut",
       [](CParamVsn* owner) {
         CEnteteSaut dialog(owner);
         return dialog.DoModal();
       }},
      {"SS", "x_entete_vitesse.png", "Entête Ski de Vitesse",
       [](CParamVsn* owner) {
         CEnteteVitesse dialog(owner);
         return dialog.DoModal();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // Event always writes event 1 with races from 1, so the rows of the previous turn go first.
    // Otherwise a second event with the same code would be inserted beside them.
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(c.activite, {"", ""}));
    CParamVsn owner(nullptr, &base(), c.activite);
    // The owner never runs DoModal here, so the test makes this call itself before the header
    // dialog receives it.
    owner.InitRaceGrid();
    int differing = -2;
    TestUser user;
    user.ExpectDialog(W(c.caption), [&](HWND w) {
      differing = Shown(w, c.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(c.run(&owner), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

// The person's keys on the server's keyboard: F4 opens the Entité list over
// the fields below, Tab goes on to Grille Catégorie and the list goes with
// the focus, from the layer and from the desktop.
TEST_P(SetupOnDisplay, TabClosesTheDropDownListTheFocusLeaves) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {"AMBM0123", "AMBF0124"}));
  CParamVsn dialog(nullptr, &base(), "ALP");
  TestUser user;
  user.ExpectDialog(W("Paramètres Course"), [&](HWND w) {
    // Any count from 0 up is enough: the picture is not what this test is about, and the same
    // dialog is held to an exact match above.
    ASSERT_GE(Shown(w, "x_param_vsn_tab.png"), 0);
    // Keys pressed on the server go to the window that has its focus, so F4 must wait until the
    // server has given it to the dialog.
    ASSERT_TRUE(WaitOnServer([&] { return FocusedOnServer(w); }));
    // The cast gives null both when no window object is attached to the handle and when the
    // control is of another type; the assertion below covers both.
    auto* entite = dynamic_cast<CComboGridCtrlTable*>(CWnd::FromHandlePermanent(GetDlgItem(w, IDC_PARAM_ENTITE)));
    ASSERT_NE(entite, nullptr);
    entite->SetFocus();
    PressOnServer(XK_F4);
    HWND list = entite->m_wndList.m_hWnd;
    ASSERT_TRUE(entite->m_wndList.IsWindowVisible());
    // The layer's own state is read at once, while the server's is polled because it follows
    // later. The same pair of checks is made after Tab.
    EXPECT_TRUE(WaitOnServer([&] { return ViewableOnServer(list); })) << "the list shown on the desktop";
    PressOnServer(XK_Tab);
    EXPECT_EQ(GetFocus(), GetDlgItem(w, IDC_PARAM_GRILLE));
    EXPECT_FALSE(entite->m_wndList.IsWindowVisible()) << "the list went with the focus";
    EXPECT_TRUE(WaitOnServer([&] { return !ViewableOnServer(list); })) << "and left the desktop";
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

NIVALO_SQLITE_ONLY(SetupOnDisplay);

}  // namespace
