// The passage to the final's and the challenge dialogs once on the X server:
// shown on the desktop as they are painted headless, their pictures left
// under the build folder.
#include <gtest/gtest.h>

#include "start/CombineAlpin.h"
#include "start/DuplicationChallenge.h"
#include "tests/sources/DisplayFixture.h"
#include "tests/sources/SourcesFixture.h"
#include "tests/start/QualificationFinalFixture.h"

namespace {

using JobsOnDisplay = display_test::OnDisplay<QualificationFinalTest>;

TEST_P(JobsOnDisplay, TheQualificationToFinalDialogIsShownOnTheDesktopAsPainted) {
  Qualification({{"U16", "F"}, {"U16", "M"}});
  Entries("F", 10, "F", 2010, 1);
  // The check at the end wants 0, so starting from -2 makes the test fail if the handler never
  // runs and no picture is compared.
  int differing = -2;
  TestUser user;
  user.ExpectDialog(W("Paramètres Passage Qualification en Finale").c_str(), [&](HWND w) {
    differing = Shown(w, "x_passage_qualification_finale.png");
    // Escape comes after the comparison because the window must still be there to be compared, and
    // DoModal waits for it to close.
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CPassageQualificationFinaleDlg dialog(1, nullptr, &base());
  dialog.DoModal();
  EXPECT_EQ(differing, 0);
}

NIVALO_SQLITE_ONLY(JobsOnDisplay);

using ChallengeOnDisplay = display_test::OnDisplay<SourcesTest>;

TEST_P(ChallengeOnDisplay, TheChallengeDialogsAreShownOnTheDesktopAsPainted) {
  // The event goes in before its race and the race before its challenge line, and all three before
  // LoadEvenement and LoadEpreuves, which read them back from the base.
  Run({"Insert Into Evenement (Code, Nom, Code_activite) Values (100, 'Challenge', 'CHA-CMB')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_discipline) Values (100, 1, 'CHA-CMB', "
       "'CMB')",
       "Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Extra_Commentaire, Ev_Code, "
       "Date_epreuve, Code_activite, Code_entite, Code_discipline, Fichier_transfert) Values (100, 1, 'Premier', 7, "
       "'2027/01/12', 'ALP', 'VSN', 'SL', 'AMBF0123')"});
  ASSERT_TRUE(base().LoadEvenement(100));
  base().LoadEpreuves(100);
  int differing = -2;
  TestUser user;
  user.ExpectDialog(W("Duplication / Fusion : Challenge et Combiné").c_str(), [&](HWND w) {
    differing = Shown(w, "x_duplication_challenge.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CDuplicationChallenge dialog(nullptr, &base(), 100);
  dialog.DoModal();
  EXPECT_EQ(differing, 0);
  // Back to -2: the 0 left by the first dialog would otherwise let the second one pass without
  // having been compared.
  differing = -2;
  // This title ends with a space, unlike the others awaited here.
  user.ExpectDialog(W("Préparation Combiné ").c_str(), [&](HWND w) {
    differing = Shown(w, "x_combine_alpin.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CCombineAlpin combine(nullptr, &base(), nullptr, nullptr);
  // Escape is the only key the handler sends, so the result has to be IDCANCEL.
  EXPECT_EQ(combine.DoModal(), IDCANCEL);
  EXPECT_EQ(differing, 0);
}

NIVALO_SQLITE_ONLY(ChallengeOnDisplay);

}  // namespace
