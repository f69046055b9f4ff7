// The run, race and lane choices: which run the dialog opens on, the
// prompts of alpine and Nordic events, the refusals of wrong numbers under
// their two titles, what OK writes into the database object and the
// profile, the race grid's code column and the race it makes current, and
// the lanes refused at 0.
#include "editions/menu/ChoiceDialogs.h"
#include "tests/editions/menu/DispatchFixture.h"

namespace {

// Each test gets the sample competition open and a scripted user. DoModal returns only when its
// window has closed, so what the user will meet (dialogs and messages) has to be queued on the
// user before the call; the handlers then run from inside DoModal.
class ChoiceDialogs : public DispatchTest {
 protected:
  // The base fixture is set up first because OpenSample builds on it. A fatal failure here makes
  // GoogleTest skip the test body, so the tests can use m_base without checking it.
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  TestUser user;
};

// The cases share one database and run in table order. The statement of the second clears one
// time, that of the third deletes the rows of Resultat_Manche, and the Nordic case that follows
// has no statement of its own, so a case added or moved must take the earlier statements into
// account.
TEST_F(ChoiceDialogs, TheRunOfferedFollowsTheRaceAndItsTimes) {
  // The sample: two runs, every competitor of run 1 timed or with a status.
  struct Case {
    const char* what;
    const char* activite;
    int runs;
    const char* sql;  // run before the dialog, may be empty
    // Checked twice: as the text of the number field when the window opens, and as the run of the
    // database object after OK with nothing typed.
    int opensOn;
    const char* prompt;
  } cases[] = {
      {"run 1 complete", "ALP", 2, "", 2, "Entrer le Numéro de Manche (1-2) : "},
      {"one time missing in run 1", "ALP", 2,
       "Update Resultat_Manche Set Tps_chrono = Null Where Code_manche = 1 And Code_coureur = 'VSN271007'", 1,
       "Entrer le Numéro de Manche (1-2) : "},
      {"no time in run 1", "ALP", 2, "Delete From Resultat_Manche", 1, "Entrer le Numéro de Manche (1-2) : "},
      {"three Nordic races", "FOND", 3, "", 3, "Entrer le Numéro de l'Epreuve (1-3) : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.sql) { ASSERT_NO_FATAL_FAILURE(Run(c.sql)); }
    ASSERT_NO_FATAL_FAILURE(MakeActivity(c.activite, nullptr, c.runs));
    user.ExpectDialog("Sélection de la Manche"_w, [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.Text(IDC_CHOIX_MANCHE_NUMERO), std::to_string(c.opensOn).c_str());
      EXPECT_EQ(d.Text(IDC_CHOIX_MANCHE_PROMPT), CString(cp1252::FromUtf8(c.prompt).c_str()));
      // The pursuit box belongs to the Nordic case alone; the other two boxes stay hidden in every
      // case because this test leaves m_showInter and m_showBaseTemps alone.
      EXPECT_EQ(d.IsVisible(IDC_CHOIX_MANCHE_POURSUITE), std::string(c.activite) == "FOND");
      EXPECT_FALSE(d.IsVisible(IDC_CHOIX_MANCHE_INTER_SUPPL));
      EXPECT_FALSE(d.IsVisible(IDC_CHOIX_MANCHE_BASE_TEMPS));
      d.Press(VK_F2);
    });
    // Starting from run 1 shows that a 2 or a 3 read back afterwards was written by the dialog.
    m_base->SetManche(1);
    CChoixManche dialog(m_base.get(), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_base->GetManche(), c.opensOn);
    EXPECT_EQ(m_base->GetInterSelection(), -1) << "no intermediate time without the box";
  }
}

TEST_F(ChoiceDialogs, ASingleRunRaceNeedsNoWindow) {
  ASSERT_NO_FATAL_FAILURE(MakeActivity("ALP", nullptr, 1));
  // Run 2 does not exist in a race of one run, so the 1 read below can only come from the
  // constructor, which settles the choice before DoModal is called. DoModal then answers IDOK
  // without a window, and a caller can treat it like a choice the user made.
  m_base->SetManche(2);
  CChoixManche dialog(m_base.get(), nullptr);
  EXPECT_FALSE(dialog.m_needed);
  EXPECT_EQ(m_base->GetManche(), 1);
  EXPECT_EQ(dialog.DoModal(), IDOK);  // no dialog expected by the user
}

TEST_F(ChoiceDialogs, WrongNumbersAreRefusedAndTheChoiceIsWrittenBack) {
  // The profile starts at 0, so the 1 read at the end comes from the box ticked in the dialog.
  WriteProfileInt("CHRONO_ONLINE", "CHRONO", 0);
  user.ExpectDialog("Sélection de la Manche"_w, [&](HWND w) {
    DialogDriver d(w);
    Picture(w, "choix_manche.png");
    // Leaving the run field with 0: the message of the field.
    d.TypeInto(IDC_CHOIX_MANCHE_NUMERO, "0");
    d.Focus(IDC_CHOIX_MANCHE_INTER_SUPPL);
    // Valider with 3: the message of OK, the dialog stays.
    d.TypeInto(IDC_CHOIX_MANCHE_NUMERO, "3");
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
    // Run 2 has two intermediate times: 3 is refused, 2 taken.
    d.TypeInto(IDC_CHOIX_MANCHE_NUMERO, "2");
    d.Focus(IDC_CHOIX_MANCHE_INTER_SUPPL);
    EXPECT_EQ(d.Text(IDC_CHOIX_MANCHE_INTER_PROMPT),
              CString(cp1252::FromUtf8("Entrer le Numéro du Temps Intermédiaire (1-2) : ").c_str()));
    // The number field of the intermediate time appears only once its box is ticked, though the
    // prompt already carries the range of run 2.
    EXPECT_FALSE(d.IsVisible(IDC_CHOIX_MANCHE_INTER));
    d.Click(IDC_CHOIX_MANCHE_INTER_SUPPL);
    EXPECT_TRUE(d.IsVisible(IDC_CHOIX_MANCHE_INTER));
    d.TypeInto(IDC_CHOIX_MANCHE_INTER, "3");
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_CHOIX_MANCHE_INTER, "2");
    d.Click(IDC_CHOIX_MANCHE_BASE_TEMPS);
    d.Press(VK_F2);
  });
  // The messages are queued in the order they come up: leaving the field with 0, OK with run 3,
  // then OK with intermediate time 3. The first two have the same text, and only their captions,
  // compared below, tell the field's check from that of OK.
  user.Expect(IDOK, "Numéro de Manche incorrect !"_w);
  user.Expect(IDOK, "Numéro de Manche incorrect !"_w);
  user.Expect(IDOK, "Valeur Temps Intermédiaire incorrect !"_w);
  m_base->SetManche(1);
  CChoixManche dialog(m_base.get(), nullptr);
  // Both flags are set between construction and DoModal; without them the two boxes clicked above
  // would stay hidden.
  dialog.m_showInter = dialog.m_showBaseTemps = true;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(user.Shown().size(), 3u);
  EXPECT_EQ(user.Shown()[0].caption, "Information Séléction Manche"_w) << "the field's title, as spelled";
  EXPECT_EQ(user.Shown()[1].caption, "Information Sélection Manche"_w);
  EXPECT_EQ(user.Shown()[2].caption, "Information Sélection Manche"_w);
  EXPECT_EQ(m_base->GetManche(), 2);
  EXPECT_EQ(m_base->GetInterSelection(), 2);
  EXPECT_EQ(GetProfileInt("CHRONO_ONLINE", "CHRONO", 0), 1);
}

// The intermediate times offered are the current race's run's: race 2's
// run 2 has four, race 1's two.
TEST_F(ChoiceDialogs, TheIntermediateTimesAreThoseOfTheCurrentRace) {
  ASSERT_NO_FATAL_FAILURE(
      Run("Update Epreuve_Alpine_Manche Set Nb_temps_inter = 4 Where Code_epreuve = 2 And Code_manche = 2"));
  // Rows count from 0, so row 1 is the second race; the next line makes sure of its code before
  // the dialog relies on it.
  m_base->GetTable("Epreuve")->LoadRow(1);
  ASSERT_EQ(m_base->GetCodeEpreuve(), 2);
  user.ExpectDialog("Sélection de la Manche"_w, [&](HWND w) {
    DialogDriver d(w);
    d.TypeInto(IDC_CHOIX_MANCHE_NUMERO, "2");
    d.Focus(IDC_CHOIX_MANCHE_INTER_SUPPL);
    EXPECT_EQ(d.Text(IDC_CHOIX_MANCHE_INTER_PROMPT),
              CString(cp1252::FromUtf8("Entrer le Numéro du Temps Intermédiaire (1-4) : ").c_str()));
    d.Click(IDC_CHOIX_MANCHE_INTER_SUPPL);
    // 4 lies within this race's range but outside the 1-2 of race 1. No message is queued for the
    // user, so it has to be accepted at once.
    d.TypeInto(IDC_CHOIX_MANCHE_INTER, "4");
    d.Press(VK_F2);
  });
  m_base->SetManche(1);
  CChoixManche dialog(m_base.get(), nullptr);
  dialog.m_showInter = true;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(m_base->GetInterSelection(), 4);
  EXPECT_EQ(user.Pending(), 0);
}

TEST_F(ChoiceDialogs, CancelLeavesTheRunAndPursuitIsOnlyForNordicEventsWithoutBaseTime) {
  ASSERT_NO_FATAL_FAILURE(MakeActivity("FOND", nullptr, 2));
  WriteProfileInt("CHRONO_ONLINE", "CHRONO", 1);
  user.ExpectDialog("Sélection de la Manche"_w, [&](HWND w) {
    DialogDriver d(w);
    EXPECT_TRUE(d.IsChecked(IDC_CHOIX_MANCHE_BASE_TEMPS)) << "from the profile";
    EXPECT_FALSE(d.IsEnabled(IDC_CHOIX_MANCHE_POURSUITE));
    // Base time and pursuit exclude each other: the box ticked from the profile keeps pursuit
    // disabled, and unticking it frees the pursuit box.
    d.Click(IDC_CHOIX_MANCHE_BASE_TEMPS);
    EXPECT_TRUE(d.IsEnabled(IDC_CHOIX_MANCHE_POURSUITE));
    d.Click(IDC_CHOIX_MANCHE_POURSUITE);
    // At this point both boxes differ from their opening state, so the checks after DoModal show
    // that cancelling writes neither the pursuit setting nor the profile, which still holds 1.
    d.Press(VK_ESCAPE);
  });
  m_base->SetManche(1);
  CChoixManche dialog(m_base.get(), nullptr);
  dialog.m_showBaseTemps = true;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(m_base->GetManche(), 1);
  EXPECT_FALSE(m_base->GetEcartsPoursuite());
  EXPECT_EQ(GetProfileInt("CHRONO_ONLINE", "CHRONO", 0), 1);
}

TEST_F(ChoiceDialogs, TheRaceGridShowsTheCodeOfItsEntityAndMakesTheChosenRaceCurrent) {
  const int event = m_base->GetCodeEvenement();
  // The code of each race is built from its number, so race 2 gets NAT2 in one column and INT2 in
  // the other.
  ASSERT_NO_FATAL_FAILURE(Run("Update Epreuve Set Fichier_transfert = 'NAT' || Code_epreuve, "
                              "Fichier_transfert_int = 'INT' || Code_epreuve Where Code_evenement = " +
                              std::to_string(event)));
  for (const char* entite : {"VSN", "FIS"}) {
    SCOPED_TRACE(entite);
    ASSERT_NO_FATAL_FAILURE(Run("Update Epreuve Set Code_entite = '" + std::string(entite) + "'"));
    user.ExpectDialog("Choix des Epreuves", [&](HWND w) {
      // FromHandlePermanent gives the C++ object already attached to the window, never a temporary
      // wrapper, which is what makes the downcast to the dialog class valid here.
      auto& dialog = *static_cast<CChoixEpreuve*>(CWnd::FromHandlePermanent(w));
      ASSERT_EQ(dialog.m_grid.GetColumnCount(), 3);
      CSqlTable* t = dialog.m_grid.GetTable();
      const char* code = std::string(entite) == "FIS" ? "Fichier_transfert_int" : "Fichier_transfert";
      // Grid columns and table columns are numbered separately: m_tableColumn leads from the first
      // grid column to its table column, whose name must be Fichier_transfert_int for FIS and
      // Fichier_transfert for VSN.
      EXPECT_EQ(t->GetColumn(static_cast<int>(dialog.m_grid.GetColumn(0)->m_tableColumn))->GetName(), code);
      EXPECT_EQ(t->GetLabelAt(t->FindColumn("Code_categorie")), "Catégorie"_w);
      EXPECT_EQ(t->GetLabelAt(t->FindColumn(code)), "CodeX");
      DialogDriver d(w);
      EXPECT_TRUE(d.IsEnabled(IDOK)) << "the first race is selected";
      Picture(w, "choix_epreuve.png");
      // The second argument is the row, from 0: this picks the second race, the men's race with
      // code 2 that is expected to be current after OK.
      dialog.m_grid.SelectRow(0, 1, FALSE);
      d.Press(VK_F2);
    });
    CChoixEpreuve dialog(nullptr, m_base.get());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CSqlTable* epreuves = m_base->GetTable("Epreuve");
    EXPECT_EQ(epreuves->GetRecord().GetValue("Code_epreuve")->GetLong(), 2);
    EXPECT_EQ(epreuves->GetRecord().GetString("Sexe"), "M");
  }
}

TEST_F(ChoiceDialogs, ARaceGridWithNothingSelectedDoesNotClose) {
  user.ExpectDialog("Choix des Epreuves", [&](HWND w) {
    auto& dialog = *static_cast<CChoixEpreuve*>(CWnd::FromHandlePermanent(w));
    dialog.m_grid.SelectRow(0, 0, FALSE);  // the selected row again: nothing selected
    DialogDriver d(w);
    // The state of OK is read only after the waiting messages have been handled, so that an update
    // still queued by the change of selection counts.
    PumpWaitingMessages();
    EXPECT_FALSE(d.IsEnabled(IDOK));
    // Calling the handler directly goes past the disabled button and shows that OnOK itself keeps
    // the dialog open when no race is selected.
    dialog.OnOK();
    EXPECT_TRUE(d.IsOpen());
    d.Press(VK_ESCAPE);
  });
  CChoixEpreuve dialog(nullptr, m_base.get());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The fields keep their text after a refusal, so each attempt builds on the last: a count of 0,
// then lane 5 of 4, then a lane that is not a number, and at last lane 3 with the count of 4 still
// in place. The three refusals match the three messages queued below, in that order.
TEST_F(ChoiceDialogs, NoLaneOrALaneOutsideTheCountIsRefused) {
  user.ExpectDialog("Information Couloirs", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_COULOIR_NOMBRE), "2");
    EXPECT_EQ(d.Text(IDC_COULOIR_EN_COURS), "1");
    Picture(w, "couloir.png");
    d.TypeInto(IDC_COULOIR_NOMBRE, "0");
    d.Press(VK_RETURN);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_COULOIR_NOMBRE, "4");
    d.TypeInto(IDC_COULOIR_EN_COURS, "5");
    d.Press(VK_RETURN);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_COULOIR_EN_COURS, "x");
    d.Press(VK_RETURN);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_COULOIR_EN_COURS, "3");
    d.Press(VK_RETURN);
  });
  user.Expect(IDOK, "nombre de couloirs");
  user.Expect(IDOK, "couloir en cours");
  user.Expect(IDOK);  // the data exchange's own message
  CCouloir dialog(nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The choice is read from the dialog object, which outlives its window; this dialog is given no
  // database object to write to.
  EXPECT_EQ(dialog.m_nombre, 4);
  EXPECT_EQ(dialog.m_enCours, 3);
  EXPECT_EQ(user.Shown()[0].caption, "Information Couloirs");
}

}  // namespace
