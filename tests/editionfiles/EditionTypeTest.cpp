// The edition type of a competition, rule by rule, and the kinds of codes.
#include "editionfiles/EditionType.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Checks how a race's codes choose its edition type, and how the code of an edition gives its
// kind. Each case of the first test writes one race, loads the event and then its races, and asks
// for the type with the flag on and off. The kind test needs no database and sets the menu's
// reading of a code beside the dispatcher's.
class EditionTypeTest : public ResultsTest {};

TEST_P(EditionTypeTest, EveryRuleInItsOrder) {
  struct Case {
    const char* activite;
    const char* discipline;
    const char* regroupement;
    const char* calendrier;
    const char* sexeDiscipline;  // "R" or "P": a relay
    // With the flag, the calendar or the discipline can go ahead of the activity: ALP, SL and
    // calendar INS give INSCRIPTION with it, ALPIN without.
    const char* withFlag;
    const char* withoutFlag;
  } cases[] = {
      {"ALP", "SL", "", "INS", "", "INSCRIPTION", "ALPIN"},
      {"FS", "SX", "", "", "", "SKIERCROSS", "FS"},
      {"SB", "SBX", "", "", "", "SKIERCROSS", "SNOWBOARD"},
      {"KLE", "NSXP", "", "", "", "SKIERCROSS", "KLE"},
      {"ALP", "KO-2", "", "", "", "DUEL", "ALPIN"},
      {"KLE", "SL", "", "", "", "KLE", "KLE"},
      {"TM", "SL", "", "", "", "TELEMARK", "TELEMARK"},
      {"FOND", "10", "NOR.CHA", "", "R", "FOND_NC", "FOND_NC"},  // grouping before relay
      {"FOND", "10", "POP", "", "", "FOND_POP", "FOND_POP"},
      {"FOND", "RL", "", "", "R", "RELAIS", "RELAIS"},
      {"FOND", "RP", "", "", "P", "RELAIS", "RELAIS"},
      {"FOND", "10", "", "", "", "FOND", "FOND"},
      {"BIATH", "IN", "", "", "", "BIATHLON", "BIATHLON"},
      {"SAUT", "HS", "", "", "", "SAUT", "SAUT"},
      {"CN", "S", "", "", "", "SAUT", "SAUT"},
      {"CN", "F", "", "", "", "FOND", "FOND"},
      {"ROL", "RL", "", "", "R", "RELAIS", "RELAIS"},
      {"ROL", "10", "", "", "", "ROLLERSKI", "ROLLERSKI"},
      {"CHA-CMB", "X", "", "", "", "CHALLENGE", "CHALLENGE"},
      {"SS", "S1", "", "", "", "VITESSE", "VITESSE"},
      {"alp", "SL", "", "", "", "", ""},  // compared case-sensitively
      {"XYZ", "SL", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so event 1 can be written again and the updates below, which have no
    // Where, reach this case's rows only.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    Race(c.activite, c.discipline, 1, 0, c.sexeDiscipline);
    Run({std::string("Update Evenement Set Code_calendrier = '") + c.calendrier + "'",
         std::string("Update Epreuve Set Code_regroupement = '") + c.regroupement + "'"});
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
    EXPECT_EQ(GetEditionType(&base(), true), c.withFlag) << c.activite << " " << c.discipline;
    EXPECT_EQ(GetEditionType(&base(), false), c.withoutFlag) << c.activite << " " << c.discipline;
  }
  // Without a base the type is empty, as for an unknown activity.
  EXPECT_EQ(GetEditionType(nullptr, true), "");
}

NIVALO_SQLITE_ONLY(EditionTypeTest);

TEST(EditionKind, MenuTakesTheFirstWordDispatcherTheLast) {
  struct Case {
    const char* code;
    // For EQUIPE_RESULTAT the dispatcher keeps the opening word and the menu takes RESULTAT, so
    // one function cannot replace the other.
    int menu, dispatch;
  } cases[] = {
      {"ALP_DEPART_RESULTAT", kEditionDepart, kEditionResultat},
      {"ALP_ETIQUETTE", kEditionEtiquette, kEditionEtiquette},
      {"EQUIPE_RESULTAT", kEditionResultat, kEditionEquipe},
      {"ALP_EQUIPE", kEditionOther, kEditionOther},  // "EQUIPE" counts only at the start
      {"CHRONO_LISTE", kEditionChrono, kEditionChrono},
      {"GROUPE_PARTICIPANT", kEditionParticipant, kEditionGroupe},
      {"ALP_HOMOLOGATION", kEditionHomologation, kEditionHomologation},
      {"ALP_liste", kEditionOther, kEditionOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetEditionKindMenu(c.code), c.menu) << c.code;
    EXPECT_EQ(GetEditionKindDispatch(c.code), c.dispatch) << c.code;
  }
}

}  // namespace
