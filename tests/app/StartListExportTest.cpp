// The start-list export: the common checks, then the dialog of the race's
// activity, discipline, runs and Nordic start mode, or the message of a
// jumping race.
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "tests/app/AppFixture.h"

namespace {

using StartListExport = AppTest;

// One event is rewritten before each call, so a single base serves all the rows of the table. Each
// row changes what the choice depends on, and the answer tells the outcome: IDCANCEL for a dialog
// left by Escape, 1 for a message, -1 for a refusal.
TEST_F(StartListExport, ChecksThenOpensTheStartListOfTheRace) {
  HWND window = HostWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(startlist(window, sample::kSampleEvent), -1) << "no connect yet";
  HostSqlite host(dir.file("host.db"), true);
  ASSERT_EQ(connectSQLite(host.handle()), 1);
  TestUser user;
  EXPECT_EQ(startlist(nullptr, sample::kSampleEvent), -1);
  EXPECT_EQ(startlist(reinterpret_cast<void*>(0x1234), sample::kSampleEvent), -1) << "not a window";
  EXPECT_EQ(startlist(window, -1), -1);
  // Only the unknown event brings a message; the refusals above are expected to be silent.
  user.Expect(IDOK, "Aucun Evénement n°9999 !"_w);
  EXPECT_EQ(startlist(window, 9999), -1);
  const std::string event = std::to_string(sample::kSampleEvent);
  // Whatever Nordic row the event had goes first, so that its race 1 has exactly one start mode
  // for the loop to change.
  host.Run(("Delete From Epreuve_Nordique Where Code_evenement = " + event).c_str());
  host.Run(("Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart) Values (" + event + ", 1, 'A')")
               .c_str());
  struct Case {
    const char* activite;
    const char* discipline;
    // For FOND in discipline F with mode A, one run opens the start times and two runs open the
    // start list.
    int runs;
    // Decides between FOND races of two runs: A gives the start list, P the list of categories.
    const char* depart;
    // Null when nothing may appear, as for INS, which is refused without a word.
    const char* shown;  // a dialog's caption, or a message
    bool message;
    int answer;
  } cases[] = {
      {"ALP", "SL", 2, "A", "Préparation Liste de Départ", false, IDCANCEL},
      {"SKI", "SL", 1, "A", "Préparation Liste de Départ", false, IDCANCEL},
      {"RAQ", "SL", 1, "A", "Préparation Liste de Départ", false, IDCANCEL},
      {"SAUT", "S", 1, "A", "Pas de Préparation de Liste de Départ en Saut ? ", true, 1},
      {"CN", "S", 1, "A", "Pas de Préparation de Liste de Départ en Combiné-Nordique Saut ? ", true, 1},
      {"INS", "SL", 1, "A", nullptr, false, -1},
      {"CHA-CMB", "SL", 1, "A", "Duplication / Fusion : Challenge et Combiné", false, IDCANCEL},
      {"FOND", "F", 1, "A", "Heures de Départ", false, IDCANCEL},
      {"FOND", "F", 2, "A", "Préparation Liste de Départ", false, IDCANCEL},
      {"FOND", "F", 2, "P", "Liste des Catégories", false, IDCANCEL},
      {"FOND", "FCN", 1, "A", "Combiné Nordique", false, IDCANCEL},
      {"CN", "F", 1, "A", "Combiné Nordique", false, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.discipline + " " + std::to_string(c.runs) + " " + c.depart);
    const std::string set = std::string("Set Code_activite = '") + c.activite + "'";
    // Event and race both take the activity, so the two tables never disagree about it.
    host.Run(("Update Evenement " + set + " Where Code = " + event).c_str());
    host.Run(("Update Epreuve " + set + ", Code_discipline = '" + c.discipline + "', Nombre_de_manche = " +
              std::to_string(c.runs) + " Where Code_evenement = " + event)
                 .c_str());
    host.Run((std::string("Update Epreuve_Nordique Set Depart = '") + c.depart + "'").c_str());
    if (c.shown && c.message) user.Expect(IDOK, cp1252::FromUtf8(c.shown).c_str());
    if (c.shown && !c.message)
      user.ExpectDialog(cp1252::FromUtf8(c.shown).c_str(), [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    // Closing this dialog is not the end of the call: the list of categories follows and needs an
    // Escape of its own.
    if (c.shown && std::string(c.shown) == "Combiné Nordique")
      user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    EXPECT_EQ(startlist(window, sample::kSampleEvent), c.answer);
    EXPECT_EQ(user.Pending(), 0);
    // Set from the first row on, it must also stay after the -1 of INS.
    EXPECT_EQ(theApp.GetHostWnd()->m_hWnd, window);
  }
  DestroyWindow(window);
}

}  // namespace
