/*
 * Lets scripted users answer message boxes: expected boxes get their answers in order and are
 * recorded, while an unexpected one is reported once and gets its default button.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

TEST(UserInterface, ScriptedUserAnswersInOrderAndKeepsWhatWasShown) {
  TestUser user;
  user.Expect(IDNO, "Supprimer").Expect(IDOK);
  EXPECT_EQ(ShowMessageBox("Supprimer l'épreuve ?"_w, "Information"_w, MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox("Terminé"_w), IDOK);
  ASSERT_EQ(user.Shown().size(), 2u);
  EXPECT_EQ(user.Shown()[0].caption, "Information");
  EXPECT_EQ(user.Shown()[1].caption, AfxGetAppName());
  EXPECT_EQ(user.Pending(), 0);
}

TEST(UserInterface, UnexpectedBoxesAreReportedAndGetTheDefaultButton) {
  ScriptedUser user;
  std::vector<CString> unexpected;
  user.onUnexpected = [&](const CString& what) { unexpected.push_back(what); };
  // MB_DEFBUTTON2 picks the second of Yes, No and Cancel, hence IDNO.
  EXPECT_EQ(ShowMessageBox("?", "T", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(unexpected.size(), 1u);
  user.AllowAny();
  EXPECT_EQ(ShowMessageBox("?", "T", MB_OKCANCEL), IDOK);
  EXPECT_EQ(unexpected.size(), 1u);
}
