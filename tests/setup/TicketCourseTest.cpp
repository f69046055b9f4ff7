// The race tickets of an event: the booklet kind and range shown and saved,
// the computerised start number's checks, and the kind locked once the
// control run's timing began.
#include <gtest/gtest.h>

#include <functional>

#include "setup/ParamTelemark.h"
#include "setup/TicketCourseDlg.h"
#include "tests/setup/SetupFixture.h"

namespace {

using RaceTickets = SetupTest;

// Opens the ticket dialog of event 1 once, lets act work in it and checks what DoModal answers.
// Each call builds a new dialog, so what a later call shows comes from the database, not from the
// earlier dialog. The event must have been written before.
void RunTickets(CBase* base, std::function<void(CTicketCourseDlg&, DialogDriver&, TestUser&)> act,
                INT_PTR answer) {
  TestUser user;
  user.ExpectDialog("Gestion des Tickets Courses", [&](HWND w) {
    DialogDriver d(w);
    act(DialogOf<CTicketCourseDlg>(w), d, user);
    // When F2 has saved, the dialog is already closed; when it was refused, Escape closes it so
    // that DoModal can return. The answer is thus IDOK after a save and IDCANCEL otherwise.
    if (d.IsOpen()) d.Press(VK_ESCAPE);
  });
  CTicketCourseDlg dialog(nullptr, base, 1);
  EXPECT_EQ(dialog.DoModal(), answer);
}

// Three stages on one event, each relying on the row the one before left: a first save of the
// defaults, the computerised kind with two refused numbers and a good one, then the return to the
// other kind.
TEST_P(RaceTickets, TheKindAndRangeAreShownCheckedAndSaved) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {""}));
  RunTickets(
      &base(),
      [&](CTicketCourseDlg& t, DialogDriver& d, TestUser&) {
        EXPECT_TRUE(d.IsChecked(IDC_TICKET_AUTRE)) << "no ticket row yet";
        EXPECT_EQ(d.Text(IDC_TICKET_DEPART).str(), "0");
        EXPECT_EQ(d.Text(IDC_TICKET_NOMBRE).str(), "0");
        EXPECT_FALSE(d.IsEnabled(IDC_TICKET_DEPART));
        // The last number is start plus count minus one, so 0 and 0 give -1.
        EXPECT_EQ(t.m_banner.m_caption, W("Plage de 0 à -1"));
        d.Press(VK_F2);
      },
      IDOK);
  EXPECT_EQ(Rows("Select Code_evenement, Liasse, Numero_Depart, Nb_Ticket From Evenement_TicketCourse"), "1,0,0,0");

  // The first number has eight digits. The second has nine but begins with 71, so it passes the
  // length check and meets the next one. The third satisfies both.
  const struct {
    const char* depart;
    const char* message;  // "" when saved
  } cases[] = {
      {"61234567", "Erreur : Longueur Numéro de Départ Incorrect ! (9 Chiffres) "},
      {"712345678", "Erreur : Numéro de Départ doit commencer par 61 ! "},
      {"612345678", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depart);
    RunTickets(
        &base(),
        [&](CTicketCourseDlg& t, DialogDriver& d, TestUser& user) {
          // The kind comes first: the start field is disabled under the other one, as checked
          // above.
          d.Click(IDC_TICKET_INFORMATISE);
          EXPECT_TRUE(d.IsEnabled(IDC_TICKET_DEPART));
          d.TypeInto(IDC_TICKET_DEPART, c.depart);
          d.TypeInto(IDC_TICKET_NOMBRE, "50");
          // Takes the focus out of the count just typed before the banner is read.
          d.Focus(IDC_TICKET_DEPART);
          // 50 tickets from 612345678 end on 612345727, since the first number counts as one of
          // them, hence 49.
          EXPECT_EQ(t.m_banner.m_caption, W(("Plage de " + std::string(c.depart) + " à " +
                                             std::to_string(std::atol(c.depart) + 49)).c_str()));
          // Announced before F2, because the message comes up while that key is being handled.
          if (*c.message) user.Expect(IDOK, W(c.message));
          d.Press(VK_F2);
          EXPECT_EQ(d.IsOpen(), *c.message != 0);
        },
        *c.message ? IDCANCEL : IDOK);
  }
  // The refused numbers left no trace, and Liasse is 1 for the computerised kind.
  EXPECT_EQ(Rows("Select Liasse, Numero_Depart, Nb_Ticket From Evenement_TicketCourse"), "1,612345678,50");
  // "Autre" saves whatever is shown, unchecked.
  RunTickets(
      &base(),
      [&](CTicketCourseDlg&, DialogDriver& d, TestUser&) {
        // The new dialog finds the kind in the saved row. Changing it back leaves the start number
        // and the count as they were, and only Liasse becomes 0.
        EXPECT_TRUE(d.IsChecked(IDC_TICKET_INFORMATISE));
        d.Click(IDC_TICKET_AUTRE);
        d.Press(VK_F2);
      },
      IDOK);
  EXPECT_EQ(Rows("Select Liasse, Numero_Depart, Nb_Ticket From Evenement_TicketCourse"), "0,612345678,50");
}

// A field that is not a number is refused once, the focus on it, and the
// dialog neither closes nor writes.
TEST_P(RaceTickets, ARefusedFieldIsSaidOnceAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {""}));
  // This row makes the dialog open on the computerised kind, and it is also what must still be
  // there unchanged after each refusal.
  Run({"Insert Into Evenement_TicketCourse (Code_evenement, Liasse, Numero_Depart, Nb_Ticket) "
       "Values (1, 1, 612345678, 50)"});
  // The two cases differ in where the focus is when F2 is pressed. The count is typed last, so in
  // the first case the focus has to move back to the start number, while in the second it is
  // already on the refused field.
  const struct {
    const char* label;
    const char* depart;
    const char* nombre;
    int refused;  // the field the message points to
  } cases[] = {
      {"empty start number, the focus in the count", "", "50", IDC_TICKET_DEPART},
      {"a new start number, an empty count", "612345600", "", IDC_TICKET_NOMBRE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RunTickets(
        &base(),
        [&](CTicketCourseDlg&, DialogDriver& d, TestUser& user) {
          ASSERT_TRUE(d.IsChecked(IDC_TICKET_INFORMATISE));
          user.AllowAny();  // leaving an empty field says so too
          d.TypeInto(IDC_TICKET_DEPART, c.depart);
          d.TypeInto(IDC_TICKET_NOMBRE, c.nombre);
          user.AllowAny(false);
          // Messages raised while typing are already in the list, so only those that F2 adds are
          // counted.
          const size_t before = user.Shown().size();
          user.Expect(IDOK, "Entrez un nombre entier.");
          d.Press(VK_F2);
          // Leaving a field and saving can each complain about it; together they may do so only
          // once.
          EXPECT_EQ(user.Shown().size(), before + 1) << "one message";
          EXPECT_TRUE(d.IsOpen());
          EXPECT_EQ(::GetFocus(), d.Control(c.refused)) << "the focus where the message points";
        },
        IDCANCEL);
    // In the second case the new start number 612345600 was acceptable in itself, yet it must not
    // be written without its count.
    EXPECT_EQ(Rows("Select Liasse, Numero_Depart, Nb_Ticket From Evenement_TicketCourse"), "1,612345678,50");
  }
}

// A computerised range holds at least one ticket and ends on a number of
// nine digits; its banner is worked out without overflow.
TEST_P(RaceTickets, ARangeThatDoesNotFitItsNumbersIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {""}));
  // The last number decides. 619999999 with 2000000000 tickets ends on 2619999998, more than a
  // signed 32-bit integer can hold. With 380000002 it ends on 1000000000, one digit too many, and
  // with one ticket fewer on 999999999, the highest accepted. A count of 0 puts the end below the
  // start and has its own message.
  const struct {
    const char* depart;
    const char* nombre;
    const char* banner;
    const char* message;  // "" when saved
  } cases[] = {
      {"619999999", "2000000000", "Plage de 619999999 à 2619999998", "Plage de Tickets Incorrecte"},
      {"619999999", "380000002", "Plage de 619999999 à 1000000000", "Plage de Tickets Incorrecte"},
      {"612345678", "0", "Plage de 612345678 à 612345677", "Nombre de Tickets Incorrect"},
      {"619999999", "380000001", "Plage de 619999999 à 999999999", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nombre);
    // Each case starts without a row, so the count at the end, 0 or 1, tells of this case alone.
    Run({"Delete From Evenement_TicketCourse"});
    RunTickets(
        &base(),
        [&](CTicketCourseDlg& t, DialogDriver& d, TestUser& user) {
          d.Click(IDC_TICKET_INFORMATISE);
          d.TypeInto(IDC_TICKET_DEPART, c.depart);
          d.TypeInto(IDC_TICKET_NOMBRE, c.nombre);
          d.Focus(IDC_TICKET_DEPART);
          EXPECT_EQ(t.m_banner.m_caption, W(c.banner));
          if (*c.message) user.Expect(IDOK, W(c.message));
          d.Press(VK_F2);
          // A refusal keeps the dialog open with the focus on the count, even when it is the end
          // of the range that does not fit. RunTickets then cancels it.
          if (*c.message) {
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(::GetFocus(), d.Control(IDC_TICKET_NOMBRE));
          }
        },
        *c.message ? IDCANCEL : IDOK);
    EXPECT_EQ(Column("Select Count(*) From Evenement_TicketCourse"), *c.message ? "0" : "1");
  }
}

TEST_P(RaceTickets, TheKindIsLockedOnceTheControlRunIsTimed) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {""}));
  // Neither a null time nor a time of 0 counts as timed, so one runner of each leaves the kind
  // free.
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'A', 1, null)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'B', 1, 0)"});
  // Not timed yet: the kind may change.
  RunTickets(
      &base(),
      [&](CTicketCourseDlg&, DialogDriver& d, TestUser&) {
        d.Click(IDC_TICKET_INFORMATISE);
        EXPECT_TRUE(d.IsChecked(IDC_TICKET_INFORMATISE));
      },
      IDCANCEL);
  // One runner with a time other than 0 is enough to lock the kind; the other still has none.
  Run({"Update Resultat_Manche Set Tps_chrono = 61230 Where Code_coureur = 'B'"});
  // RunTickets is not used here because the first message comes before the dialog does and must be
  // announced ahead of it.
  TestUser user;
  const char* locked = "Le changement du Type de Ticket Course n'est plus autorisé apres le chronométrage !";
  user.Expect(IDOK, W(locked));  // at the opening already
  user.ExpectDialog("Gestion des Tickets Courses", [&](HWND w) {
    DialogDriver d(w);
    // The click raises the message a second time, so it needs an expectation of its own.
    user.Expect(IDOK, W(locked));
    d.Click(IDC_TICKET_INFORMATISE);
    // No ticket row exists, since the earlier run was cancelled, and without one the dialog stands
    // on IDC_TICKET_AUTRE.
    EXPECT_TRUE(d.IsChecked(IDC_TICKET_AUTRE)) << "back to the stored kind";
    EXPECT_FALSE(d.IsChecked(IDC_TICKET_INFORMATISE));
    d.Press(VK_ESCAPE);
  });
  CTicketCourseDlg dialog(nullptr, &base(), 1);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Column("Select Count(*) From Evenement_TicketCourse"), "0") << "cancel writes nothing";
}

// No event is needed: the two values go in through the constructor and are read from the members
// after DoModal has returned IDOK. Both are changed, so a value that was merely left in place
// would show.
TEST_P(RaceTickets, TelemarkSettingsShownAndReadBack) {
  TestUser user;
  user.ExpectDialog("Paramètres Télémark"_w, [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_TELEMARK_VALEUR).str(), "1000");
    EXPECT_EQ(d.Text(IDC_TELEMARK_NOMBRE).str(), "4");
    d.TypeInto(IDC_TELEMARK_VALEUR, "2000");
    d.TypeInto(IDC_TELEMARK_NOMBRE, "6");
    d.Press(VK_F2);
  });
  CParamTelemark dialog(nullptr, 1000, 4);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_valeur, 2000);
  EXPECT_EQ(dialog.m_nombre, 6);
}

}  // namespace

// The bodies above are parameterised and run only for the parameters a suite is instantiated with,
// so the suite has to be named here.
NIVALO_BOTH_ENGINES(RaceTickets);
