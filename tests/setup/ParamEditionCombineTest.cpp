// The combined list's three questions: the defaults, a choice from the lists
// and a count typed as the organiser typed it; leaving keeps nothing.
#include <gtest/gtest.h>

#include "editions/menu/EditionMakers.h"
#include "setup/ParamEditionCombine.h"
#include "tests/setup/SetupFixture.h"

namespace {

struct Answers {
  INT_PTR result;
  std::string hommes, dames, ordre;
};

Answers Ask(const std::function<void(DialogDriver&)>& act) {
  TestUser user;
  user.ExpectDialog(W("Configuration Combiné "), [&](HWND w) {
    DialogDriver d(w);
    act(d);
    if (d.IsOpen()) d.Press(VK_ESCAPE);
  });
  CParamEditionCombine dialog(nullptr);
  const INT_PTR result = dialog.DoModal();
  return {result, dialog.m_hommes.str(), dialog.m_dames.str(), dialog.m_ordre.str()};
}

TEST(CombinedListSettings, DefaultsChoicesAndTypedCountsReachTheList) {
  const Answers defaults = Ask([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_COMBINE_HOMMES).str(), "2");
    EXPECT_EQ(d.Text(IDC_COMBINE_DAMES).str(), "1");
    EXPECT_EQ(d.Text(IDC_COMBINE_ORDRE).str(), "Equipe");
    SavePicture(d.Window(), "param_edition_combine.png");
    d.Press(VK_F2);
  });
  EXPECT_EQ(defaults.result, IDOK);
  EXPECT_EQ(defaults.hommes + "," + defaults.dames + "," + defaults.ordre, "2,1,Equipe");

  const Answers chosen = Ask([](DialogDriver& d) {
    d.Select(IDC_COMBINE_ORDRE, "Critere");
    d.Select(IDC_COMBINE_DAMES, "0");
    d.TypeInto(IDC_COMBINE_HOMMES, "7");
    d.Press(VK_F2);
  });
  EXPECT_EQ(chosen.result, IDOK);
  EXPECT_EQ(chosen.hommes + "," + chosen.dames + "," + chosen.ordre, "7,0,Critere");

  const Answers left = Ask([](DialogDriver& d) {
    d.Select(IDC_COMBINE_ORDRE, "Nation");
    d.Press(VK_ESCAPE);
  });
  EXPECT_EQ(left.result, IDCANCEL);
  EXPECT_EQ(left.ordre, "Equipe") << "nothing taken on leaving";
}

// The texts become the list's arguments: a count other than 0 to 9 or a
// column other than the six offered is refused on its combo, the dialog
// stays open, and a corrected text goes through.
TEST(CombinedListSettings, TextsOutsideTheOfferedChoicesAreRefused) {
  const struct {
    UINT id;
    const char* typed;
    const char* message;
  } cases[] = {
      {IDC_COMBINE_HOMMES, "12", "Le nombre des meilleurs hommes doit être de 0 à 9 !"},
      {IDC_COMBINE_HOMMES, "", "Le nombre des meilleurs hommes doit être de 0 à 9 !"},
      {IDC_COMBINE_DAMES, "-1", "Le nombre des meilleures dames doit être de 0 à 9 !"},
      {IDC_COMBINE_ORDRE, "Equipe'; --", "L'ordre doit être Equipe, Nation, Comite, Club, Groupe ou Critere !"},
      {IDC_COMBINE_ORDRE, "equipe", "L'ordre doit être Equipe, Nation, Comite, Club, Groupe ou Critere !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Answers answers = Ask([&](DialogDriver& d) {
      d.TypeInto(c.id, c.typed);
      {
        TestUser inner;
        inner.Expect(IDOK, W(c.message));
        d.Press(VK_F2);
        EXPECT_EQ(inner.Pending(), 0);
      }
      ASSERT_TRUE(d.IsOpen()) << "refused, still open";
      d.TypeInto(c.id, c.id == IDC_COMBINE_ORDRE ? "Club" : "3");
      d.Press(VK_F2);
    });
    EXPECT_EQ(answers.result, IDOK);
    const std::string expected = c.id == IDC_COMBINE_HOMMES ? "3,1,Equipe"
                                 : c.id == IDC_COMBINE_DAMES ? "2,3,Equipe"
                                                             : "2,1,Club";
    EXPECT_EQ(answers.hommes + "," + answers.dames + "," + answers.ordre, expected);
  }
}

// The editions reach the dialog through their maker: the values they hand in
// are shown, the chosen ones come back only on OK.
TEST(CombinedListSettings, TheEditionsAskThroughTheirMaker) {
  InstallSetupDialogs();
  ASSERT_TRUE(GetEditionMakers().paramEditionCombine);
  struct Case {
    int key;
    bool confirmed;
    const char* values;
  } cases[] = {{VK_F2, true, "3,1,Club"}, {VK_ESCAPE, false, "2,0,Nation"}};
  for (const Case& c : cases) {
    CombineEditionValues values;
    values.bestWomen = "0";
    values.order = "Nation";
    TestUser user;
    user.ExpectDialog(W("Configuration Combiné "), [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.Text(IDC_COMBINE_ORDRE).str(), "Nation");
      d.TypeInto(IDC_COMBINE_HOMMES, "3");
      d.Select(IDC_COMBINE_DAMES, "1");
      d.Select(IDC_COMBINE_ORDRE, "Club");
      d.Press(c.key);
    });
    EXPECT_EQ(GetEditionMakers().paramEditionCombine(nullptr, values), c.confirmed);
    EXPECT_EQ((values.bestMen + "," + values.bestWomen + "," + values.order).str(), c.values);
  }
}

}  // namespace
