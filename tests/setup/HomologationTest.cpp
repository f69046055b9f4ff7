// The homologation: the page each activity gets in the container, the
// container's keys and layout, the alpine page with its checks and its
// save in one transaction, the Nordic and jumping pages, and the
// re-homologation lock.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "setup/HomoloAlp.h"
#include "setup/HomoloFond.h"
#include "setup/HomoloSaut.h"
#include "editions/menu/EditionEntry.h"
#include "platform/window/ModelessSlot.h"
#include "setup/HomologationContainer.h"
#include "setup/ReHomologationDlg.h"
#include "sql/SqlDate.h"
#include "sql/SqlTable.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TextsFit.h"

namespace {

// Gives the local date as day/month/year, the form in which the race rows show Date_calendrier.
// Ten characters and the end mark fit in the buffer.
std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", std::localtime(&now));
  return text;
}

// Fixture shared by the container, alpine, Nordic and jumping tests. Open runs the container on
// the cached event, so a test that changes rows by SQL must load them again first. Fields are
// reached through a driver on the page, a child window, while the save key goes to the container.
class Homologation : public SetupTest {
 protected:
  // Opens the container on the cached event; `act` gets it with a driver of
  // its page; Escape closes it.
  void Open(std::function<void(CHomologationContainer&, DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Homologation", [&](HWND w) {
      CHomologationContainer& c = DialogOf<CHomologationContainer>(w);
      // The page is a child window made by the container, and the driver on the next line reads
      // its handle, so a missing page ends the actions here.
      ASSERT_TRUE(c.GetPage());
      DialogDriver page(c.GetPage()->m_hWnd);
      act(c, page, user);
      DialogDriver d(w);
      if (d.IsOpen()) d.Click(IDCANCEL);
    });
    CHomologationContainer dialog(nullptr, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // F2 on the container, with the page's focus.
  static void Save(CHomologationContainer& c) {
    c.GetPage()->GetDlgItem(IDC_HOMOLO_TRANSMETTEUR)->SetFocus();
    DialogDriver(c.m_hWnd).Press(VK_F2);
  }
  // Sets the choice straight in the table behind the race grid, without going through a cell
  // editor. Rows count from 0, so row 1 is race 2 in the alpine tests.
  static void Status(CHomologationContainer& c, int row, const char* status) {
    c.GetPage()->GetRaceStatus()->SetString("StatusHomologation", row, status);
  }
  // The page scrolled to its end by the wheel, as a person reaches its last fields.
  static void ScrollToEnd(CHomologationPage& page) {
    page.SetFocus();
    // One notch down is -120. Forty notches are more than the page needs, and the position stops
    // at ScrollLimit, which the callers compare it with.
    for (int i = 0; i < 40; ++i) DialogDriver(page.m_hWnd).Wheel(-120);
  }
  // The page's picture at the top and, scrolled to its end by the wheel, at
  // the bottom, under the pictures folder.
  static void Pictures(CHomologationContainer& c, const std::string& name) {
    CHomologationPage& page = *c.GetPage();
    SavePicture(c.m_hWnd, (name + "_haut.png").c_str());
    // If the page fitted its frame, top and bottom would be the same position and the scrolling
    // checks would prove nothing.
    ASSERT_GT(page.ScrollLimit(), 0) << "the page is taller than its frame";
    ScrollToEnd(page);
    EXPECT_EQ(page.GetScrollPosition(), page.ScrollLimit());
    SavePicture(c.m_hWnd, (name + "_bas.png").c_str());
    page.SendMessage(WM_VSCROLL, SB_PAGEUP);
    EXPECT_LT(page.GetScrollPosition(), page.ScrollLimit()) << "and by the bar";
    // The scroll code goes in the low word and the wanted position in the high word, so this drags
    // the bar to 0 and leaves the page at its top for the caller.
    page.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0));
    EXPECT_EQ(page.GetScrollPosition(), 0);
  }
};

// ---- the container

TEST_P(Homologation, EachActivityHasItsPageAndCaption) {
  // Combined is the one activity here whose page depends on the discipline: F gives the Nordic
  // page and S the jumping page. Speed skiing shares the Nordic page, and "INS" has the long
  // caption but the alpine page.
  const struct {
    const char* activite;
    const char* discipline;
    const char* caption;
    const char* page;
  } cases[] = {
      {"ALP", "SL", "Homologation Alpine ...", "CHomoloAlp"},
      {"TM", "SL", "Homologation Télémark ...", "CHomoloAlp"},
      {"FS", "SL", "Homologation Freestyle ...", "CHomoloAlp"},
      {"SB", "SL", "Homologation Snowboard ...", "CHomoloAlp"},
      {"INS", "SL", "Homologation Fond / Biathlon / Saut / Combiné Nordique / Roller ski", "CHomoloAlp"},
      {"FOND", "SL", "Homologation Fond / Biathlon / Roller ...", "CHomoloFond"},
      {"BIATH", "SL", "Homologation Fond / Biathlon / Roller ...", "CHomoloFond"},
      {"ROL", "SL", "Homologation Fond / Biathlon / Roller ...", "CHomoloFond"},
      {"SS", "SL", "Homologation Fond / Biathlon / Roller ...", "CHomoloFond"},
      {"CN", "F", "Homologation Fond / Biathlon / Roller ...", "CHomoloFond"},
      {"CN", "S", "Homologation Saut", "CHomoloSaut"},
      {"SAUT", "S", "Homologation Saut", "CHomoloSaut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.discipline);
    // The previous case's event and race are removed, so that each case opens on its own single
    // race.
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(c.activite, {"AMBM0123"}));
    Run({std::string("Update Epreuve Set Code_discipline = '") + c.discipline + "'"});
    // The discipline was changed by SQL behind the cache, so the races are loaded again before the
    // container picks its page.
    base().LoadEpreuves(1);
    Open([&](CHomologationContainer& dialog, DialogDriver&, TestUser&) {
      CString caption;
      dialog.GetWindowText(caption);
      EXPECT_EQ(caption, W(c.caption));
      // The pages are handled through their common base type, so the class actually created is
      // read from its runtime class.
      EXPECT_STREQ(dialog.GetPage()->GetRuntimeClass()->m_lpszClassName, c.page);
    });
  }
}

TEST_P(Homologation, ThePageCoversTheFrameAfterAResizeAndTwoSavesBothWrite) {
  ASSERT_NO_FATAL_FAILURE(Event("FS", {"FMBM0123"}));
  Open([&](CHomologationContainer& c, DialogDriver&, TestUser& user) {
    // Both rectangles are taken in screen coordinates, so the page and the frame can be compared
    // directly although they have different parents.
    auto covers = [&] {
      CRect frame, page;
      c.GetDlgItem(IDC_HOMOLOGATION_CADRE)->GetWindowRect(&frame);
      c.GetPage()->GetWindowRect(&page);
      EXPECT_EQ(page, frame);
    };
    covers();
    CRect w;
    c.GetWindowRect(&w);
    // Both sizes are reckoned from the first rectangle and do not add up: a window 800 wide would
    // become 680, then 1000. The page is thus tried in a smaller and in a larger frame.
    for (int grow : {-120, 200}) {
      c.SetWindowPos(nullptr, 0, 0, w.Width() + grow, w.Height() + grow, SWP_NOMOVE | SWP_NOZORDER);
      covers();
    }
    // A freestyle race needs only its codex.
    Save(c);
    EXPECT_TRUE(DialogDriver(c.m_hWnd).IsOpen());
    EXPECT_EQ(Rows("Select Code_gestion From Epreuve"), "11");
    // The first save's traces are wiped while the dialog stays open, so the code 11 and the eleven
    // officials found next can only come from the second save.
    Run({"Update Epreuve Set Code_gestion = 0", "Delete From Evenement_Officiel"});
    Save(c);
    EXPECT_TRUE(DialogDriver(c.m_hWnd).IsOpen());
    EXPECT_EQ(Rows("Select Code_gestion From Epreuve"), "11") << "the second save writes again";
    EXPECT_EQ(Rows("Select Count(*) From Evenement_Officiel"), "11");
    DialogDriver(c.m_hWnd).Press(VK_F8);  // the edition menu of what is stored
    // Modeless: closed here, while the database object it prints from lives.
    EditionMenuSlot().Reset();
    (void)user;
  });
}

// The page is laid out for its designed width: every control shows within
// its window beside the vertical scroll bar, there being no horizontal one,
// and a wider window gives its width to the race grid.
TEST_P(Homologation, EachPageShowsItsWholeWidthAndItsGridTakesAWiderWindow) {
  for (const char* activite : {"ALP", "FOND", "SAUT"}) {
    SCOPED_TRACE(activite);
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(activite, {"AMBM0123"}));
    Open([&](CHomologationContainer& c, DialogDriver&, TestUser&) {
      CHomologationPage& page = *c.GetPage();
      // Lists the child windows whose right edge passes the page's client width, as "id:right".
      // With none outside, the text is just " in " and the width, so a failed comparison names the
      // controls and shows the room they had.
      auto outside = [&] {
        CRect client;
        page.GetClientRect(&client);
        std::string out;
        for (HWND k = GetWindow(page.m_hWnd, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
          CRect r;
          GetWindowRect(k, &r);
          // The child's rectangle comes in screen coordinates and is brought into the page's own
          // before it is compared with the client width.
          page.ScreenToClient(&r);
          if (r.right > client.right) out += " " + std::to_string(GetDlgCtrlID(k)) + ":" + std::to_string(r.right);
        }
        return out + " in " + std::to_string(client.right);
      };
      const std::string none = " in ";
      CRect client;
      page.GetClientRect(&client);
      EXPECT_EQ(outside(), none + std::to_string(client.right));
      CRect grid, w;
      page.GetDlgItem(IDC_HOMOLO_GRILLE)->GetWindowRect(&grid);
      c.GetWindowRect(&w);
      c.SetWindowPos(nullptr, 0, 0, w.Width() + 200, w.Height(), SWP_NOMOVE | SWP_NOZORDER);
      CRect wider;
      page.GetDlgItem(IDC_HOMOLO_GRILLE)->GetWindowRect(&wider);
      // The grid takes the whole 200 the window gained, which leaves none for the other controls;
      // the list of controls outside must still be empty afterwards.
      EXPECT_EQ(wider.Width(), grid.Width() + 200);
      page.GetClientRect(&client);
      EXPECT_EQ(outside(), none + std::to_string(client.right));
    });
  }
}

// The race grid's headings read whole in their columns, on each page, and
// the grid scrolls sideways to those beyond its width.
TEST_P(Homologation, EachRaceGridHeadingReadsWholeAndTheGridScrollsToIt) {
  const struct {
    const char* activite;
    std::vector<const char*> headings;
  } cases[] = {
      {"ALP", {"Catégorie", "Sexe", "An Min", "An Max", "Codex", "Homologation", "Date Homologation", "Péna.Appl."}},
      {"FOND", {"Catégorie", "Sexe", "Distance", "Codex", "Homologation", "D.Homologation", "Péna.Appliquée"}},
      {"SAUT", {"Catégorie", "Sexe", "Distance", "Codex", "Homologation", "Date Homologation"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.activite);
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(k.activite, {"AMBM0123"}));
    Open([&](CHomologationContainer& c, DialogDriver&, TestUser&) {
      CWnd* grid = c.GetPage()->GetDlgItem(IDC_HOMOLO_GRILLE);
      ASSERT_TRUE(grid);
      // Its columns are wider than it: its horizontal bar reaches the last ones.
      c.GetPage()->UpdateWindow();
      int bars = 0;
      // The loop's k hides the case's k until the loop ends. A bar counts if it is a visible
      // ScrollBar child without the vertical style, which leaves the horizontal ones.
      for (HWND k = GetWindow(grid->m_hWnd, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
        if (GetClassNameText(k).CompareNoCase("ScrollBar") == 0 && (GetWindowLong(k, GWL_STYLE) & WS_VISIBLE) &&
            !(GetWindowLong(k, GWL_STYLE) & SBS_VERT))
          ++bars;
      EXPECT_EQ(bars, 1);
      // Wide enough for every column: what is measured is each column, not the grid.
      CRect r;
      grid->GetWindowRect(&r);
      grid->SetWindowPos(nullptr, 0, 0, 1100, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
      grid->GetWindowRect(&r);
      DrawRecorder recorder;
      CImageDC image(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
      // The grid is painted into a memory image while the recorder keeps each text call with its
      // place. The headings are then judged by what was drawn, not by the stored labels.
      RenderWindow(grid->m_hWnd, image, &recorder);
      std::string seen, cuts;
      for (const DrawCall* call : recorder.Find("DrawText")) {
        const std::string text = cp1252::ToUtf8(call->text.str());
        // Cell contents and other drawn texts are passed over. The headings are gathered in
        // drawing order, so one that is missing, repeated or out of place makes the two strings
        // differ.
        if (std::find_if(k.headings.begin(), k.headings.end(), [&](const char* h) { return text == h; }) ==
            k.headings.end())
          continue;
        seen += text + "|";
        // An empty answer means the text fits. Any other is added after the heading it concerns,
        // so one failure shows every heading that is cut and why.
        const std::string why = texts_fit::Cut(*call, CRect(0, 0, r.Width(), r.Height()));
        if (!why.empty()) cuts += " \"" + text + "\":" + why;
      }
      std::string all;
      for (const char* h : k.headings) all += std::string(h) + "|";
      EXPECT_EQ(seen, all);
      EXPECT_EQ(cuts, "");
    });
  }
}

// ---- the alpine page

class AlpineHomologation : public Homologation {
 protected:
  // One event with two races: race 1 has the track, the delegate, the judges and a single run,
  // race 2 only its codex. The officials hold the same function twice, in small letters, and one
  // row belonging to race 2, so matching by case, by occurrence and by race can each be told
  // apart.
  void SetUp() override {
    Homologation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Event("ALP", {"AMBM0123", "AMBF0124"}));
    RunW({"Update Categorie Set Type = 'C'",
         "Update Epreuve Set Codex_obligatoire = 'O' Where Code_epreuve = 1",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station, Homologation_vsn, Homologation_fis) "
         "Values ('ALP', 5, 'CHOSEAUX', 'VAL THORENS', 'V123', 'F123')",
         "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Code_dt, Nom_dt, Homologation_chrono, "
         "Nom_juge_depart, Code_Nation_juge_depart, Code_juge_depart, Nom_juge_arrivee) Values (1, 1, '123', "
         "'DELEGUE', 'H1', 'JUGE DEPART', 'MB', '55', 'JUGE ARRIVEE')",
         "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Altitude_Depart, "
         "Altitude_Arrivee, Code_piste, Nombre_de_portes, Nom_traceur) Values (1, 1, 1, 2000, 1600, 5, 50, "
         "'TRACEUR')",
         "Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite, Label_Fonction) "
         "Values (1, 0, 1, 'vsn_autre', 'PREMIER', 'Juge Départ Bis')",
         "Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite) Values (1, 0, 2, "
         "'VSN_INFORMATIQUE', 'INFO')",
         "Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite, Label_Fonction) "
         "Values (1, 0, 3, 'vsn_autre', 'SECOND', 'Aide')",
         "Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite) Values (1, 2, 4, "
         "'VSN_STARTER', 'AUTRE COURSE')",
         "Insert Into Type_Transmission (Code, Libelle) Values ('MAIL', 'Courriel')",
         "Insert Into Type_Transmission (Code, Libelle) Values ('MINITEL', 'Minitel')",
         "Insert Into Type_Transmission (Code, Libelle) Values ('FAX', 'Télécopie')"});
    // The birth years feed the year limits of the race rows: 2011 and 2012 give race 1 its An_Min
    // and An_Max, and 2010 gives race 2 its own.
    Entry("A1", 1, "M", 2011, "U16");
    Entry("A2", 2, "M", 2012, "U16");
    Entry("B1", 3, "F", 2010, "U16");
    base().LoadEpreuves(1);
  }
  // What a save writes, all of it.
  std::string Written() {
    // The rows a save touches are joined into one string, so a test compares the whole state
    // before and after with a single check. Race dates, transfers, officials, delegate and gates
    // are all in it.
    return Rows("Select Code_epreuve, Code_gestion, Date_calendrier From Epreuve Order By Code_epreuve") + " / " +
           Rows("Select Count(*) From Epreuve_Transfert") + " / " +
           Rows("Select Code_evenement, Key_hdd From Evenement_Transfert") + " / " +
           Rows("Select Ordre, Fonction, Identite From Evenement_Officiel Order By Ordre") + " / " +
           Rows("Select Nom_dt, Code_dt From Epreuve_Alpine") + " / " +
           Rows("Select Nombre_de_portes From Epreuve_Alpine_Manche");
  }
  // Passes each statement through W before it is run, because the labels in them have accents.
  void RunW(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) Run({W(s.c_str())});
  }
  // Stores a workstation key for the event. With one the races open as "Oui" or "Non"; without one
  // their status is blank, which the alpine save refuses.
  void Keyed() { Run({"Insert Into Evenement_Transfert (Code_evenement, Key_hdd) Values (1, '3 abcd')"}); }
};

TEST_P(AlpineHomologation, OpensWithTheTrackTheRunsTheOfficialsAndTheRaces) {
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser&) {
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_PISTE).str(), "CHOSEAUX");
    // The event is not a FIS one, so the track shows its VSN number; the drop below is 2000 − 1600
    // = 400 m.
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_HOMOLOGATION_PISTE).str(), "V123");
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_ALTITUDE_DEPART).str(), "2000 m");
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_ALTITUDE_ARRIVEE).str(), "1600 m");
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_DENIVELEE).str(), "400 m");
    EXPECT_EQ(d.Text(CHomoloAlp::kRuns[0][0]).str(), "50");
    EXPECT_EQ(d.Text(CHomoloAlp::kRuns[0][3]).str(), "TRACEUR");
    for (UINT id : CHomoloAlp::kRuns[1]) {
      EXPECT_FALSE(d.IsEnabled(id)) << "one run: " << id;
      EXPECT_EQ(d.Text(id).str(), "");
    }
    EXPECT_FALSE(d.IsEnabled(CHomoloAlp::kRuns[0][1])) << "no changes of direction in a slalom";
    EXPECT_EQ(d.Text(1801).str(), "DELEGUE");
    // Functions without case, by occurrence, labels stored or by default.
    EXPECT_EQ(d.Text(1808).str(), "INFO");
    EXPECT_EQ(d.Text(1809).str(), "PREMIER");
    EXPECT_EQ(d.Text(1810).str(), W("Juge Départ Bis"));
    EXPECT_EQ(d.Text(1811).str(), "SECOND");
    EXPECT_EQ(d.Text(1813).str(), "Aide");
    EXPECT_EQ(d.Text(1814).str(), "Starter");
    EXPECT_EQ(d.Text(1816).str(), "") << "race 2's starter is not the event's";
    // The judges of the header, only where no official named them.
    EXPECT_EQ(d.Text(1759).str(), "MB");
    EXPECT_EQ(d.Text(1140).str(), "55");
    EXPECT_EQ(d.Text(1831).str(), "JUGE ARRIVEE");
    const CSqlTable& races = *c.GetPage()->GetRaceStatus();
    ASSERT_EQ(races.GetNbRows(), 2);
    for (int r = 0; r < 2; ++r) {
      // With no key stored the choice is left blank for the user, while the date is already
      // proposed as today's.
      EXPECT_EQ(races.GetString("StatusHomologation", r).str(), "") << "no workstation key yet";
      EXPECT_EQ(races.GetString("Date_calendrier", r).str(), Today());
    }
    EXPECT_EQ(races.GetString("An_Min", 0).str(), "2011");
    EXPECT_EQ(races.GetString("An_Max", 0).str(), "2012");
    EXPECT_EQ(races.GetString("An_Min", 1).str(), "2010");
    CSqlTable* moyens = base().GetTable("Type_Transmission");
    EXPECT_EQ(moyens->GetNbRows(), 2) << "MINITEL left out";
    Pictures(c, "homologation_alpine");
  });
  // A FIS race shows the track's FIS number; a two-run giant slalom both
  // runs and their changes of direction; a finish as high as the start no drop.
  Keyed();
  Run({"Update Evenement Set Code_entite = 'FIS'", "Update Epreuve Set Code_entite = 'FIS', Code_discipline = 'GS', "
       "Nombre_de_manche = 2, Code_gestion = 12 Where Code_epreuve = 1",
       "Update Epreuve_Alpine_Manche Set Altitude_Arrivee = 2000",
       "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nombre_de_portes, "
       "Changement_de_directions) Values (1, 1, 2, 48, 12)"});
  // The entity was changed in both tables, so the event and its races are both loaded again before
  // the page reads them.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser&) {
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_HOMOLOGATION_PISTE).str(), "F123");
    EXPECT_EQ(d.Text(IDC_HOMOLO_ALP_DENIVELEE).str(), "");
    EXPECT_EQ(d.Text(CHomoloAlp::kRuns[1][0]).str(), "48");
    EXPECT_EQ(d.Text(CHomoloAlp::kRuns[1][1]).str(), "12");
    EXPECT_TRUE(d.IsEnabled(CHomoloAlp::kRuns[1][1]));
    const CSqlTable& races = *c.GetPage()->GetRaceStatus();
    // Code_gestion 12 is read back as "Oui" and race 2's as "Non"; a save writes the same pairs,
    // 12 for "Oui" and 11 for "Non".
    EXPECT_EQ(races.GetString("StatusHomologation", 0).str(), "Oui");
    EXPECT_EQ(races.GetString("StatusHomologation", 1).str(), "Non");
  });
}

TEST_P(AlpineHomologation, EachCheckRefusesInItsOrderAndNothingIsWritten) {
  // Each case makes one fault and its undo repairs it, so one fault at a time is present. The last
  // case changes nothing: with the rest in order, the blank status left by the missing key is what
  // stops the save.
  const struct {
    const char* sql;
    const char* undo;
    const char* message;
  } cases[] = {
      {"Update Epreuve Set Fichier_transfert = null Where Code_epreuve = 1",
       "Update Epreuve Set Fichier_transfert = 'AMBM0123' Where Code_epreuve = 1", "Le Codex est Vide !\nHomologation"},
      {"Update Epreuve_Alpine_Manche Set Altitude_Arrivee = 2000", "Update Epreuve_Alpine_Manche Set Altitude_Arrivee = 1600",
       "Le Dénivelé est Vide !\nHomologation"},
      {"Update Epreuve_Alpine_Manche Set Nombre_de_portes = null", "Update Epreuve_Alpine_Manche Set Nombre_de_portes = 50",
       "Le Nombre de portes est Vide !\nHomologation"},
      {"Update Epreuve Set Nombre_de_manche = 2", "Update Epreuve Set Nombre_de_manche = 1",
       "Le Nombre de portes est Vide en manche 2!\nHomologation"},
      {"Update Epreuve_Alpine Set Code_dt = null", "Update Epreuve_Alpine Set Code_dt = '123'",
       "Le code du D.T. est Vide !\nHomologation non autorisée !"},
      {"Update Epreuve_Alpine Set Nom_dt = null", "Update Epreuve_Alpine Set Nom_dt = 'DELEGUE'",
       "Le nom du D.T. est Vide !\nHomologation non autorisée !"},
      {"Update Epreuve Set Info = null", "Update Epreuve Set Info = null",
       "Homologation : Option Oui ou Non n'a pas été faite !\nChoisir Oui ou Non dans la colonne Homologation de la "
       "grille des courses, ligne 1 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    Run({W(c.sql)});
    // The fault was made in the database, so the races are loaded again for the page to see it.
    base().LoadEpreuves(1);
    // Taken after the fault is in place, so a difference found later can come only from opening
    // the page or from the refused save.
    const std::string before = Written();
    Open([&](CHomologationContainer& dialog, DialogDriver&, TestUser& user) {
      user.Expect(IDOK, W(c.message));
      Save(dialog);
    });
    EXPECT_EQ(Written(), before);
    Run({c.undo});
  }
  // Snowboard and freestyle need only the codex.
  Run({"Update Evenement Set Code_activite = 'FS'", "Update Epreuve Set Code_activite = 'FS'"});
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  // The status is still blank, which stopped the last alpine case, yet a freestyle save goes
  // through and turns the four stored officials into eleven.
  Open([&](CHomologationContainer& dialog, DialogDriver&, TestUser&) { Save(dialog); });
  EXPECT_EQ(Rows("Select Count(*) From Evenement_Officiel"), "11");
}

TEST_P(AlpineHomologation, TheSaveWritesEachRaceTheTransfersAndElevenOfficials) {
  Keyed();
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser& user) {
    // A race marked "Oui" that is not to be homologated: said, turned to
    // "Non", and nothing written, not even the races before it.
    Status(c, 0, "Oui");
    Status(c, 1, "Oui");
    // The codes are changed while the page is open. Both races now have 0 but only race 2 is
    // refused; race 1 is the one the fixture gave Codex_obligatoire "O".
    Run({"Update Epreuve Set Code_gestion = 0"});
    user.Expect(IDOK, W("Epreuve marquée comme non homologable et que vous essayez d'homologuer !"));
    Save(c);
    // The second row now says "Non" and the first keeps "Oui", so the save further down goes
    // through and gives the codes 12 and 11.
    EXPECT_EQ(c.GetPage()->GetRaceStatus()->GetString("StatusHomologation", 1).str(), "Non");
    EXPECT_EQ(Rows("Select Code_gestion From Epreuve Order By Code_epreuve"), "0|0");
    EXPECT_EQ(Rows("Select Count(*) From Epreuve_Transfert"), "0");
    CSqlTable& races = *c.GetPage()->GetRaceStatus();
    CSqlDate day;
    day.SetDate(2021, 3, 5);
    races.SetValueAt(races.FindColumn("Date_calendrier"), 0, day);
    // One race gets a past date and the other none. Both must be stored as they stand: today's
    // date is proposed at opening, not forced in at the save.
    races.SetNull("Date_calendrier", 1);
    // This field is the label of the second "other" official, so SECOND must come out with the new
    // label. The next one is a name with no label typed, and it is stored with its default label.
    d.TypeInto(1813, W("Chrono Départ"));
    d.TypeInto(1833, "CHRONO ARRIVEE");
    Save(c);
  });
  EXPECT_EQ(Rows("Select Code_epreuve, Code_gestion From Epreuve Order By Code_epreuve"), "1,12|2,11");
  EXPECT_EQ(Rows("Select Date_calendrier From Epreuve Where Date_calendrier Is Null"), "");
  // A row holding a null prints as an empty text, exactly like no row at all, so the count is what
  // proves that one date is null.
  EXPECT_EQ(Rows("Select Count(*) From Epreuve Where Date_calendrier Is Null"), "1");
  EXPECT_EQ(Rows("Select Code_epreuve, Date_calendrier From Epreuve Order By Code_epreuve"), "1,05/03/2021|2,");
  // Race 1 alone has a transfer row, because race 2 was left at "Non".
  EXPECT_EQ(Rows("Select Code_epreuve, Homologation, Code_DT, Codex, Declaration_accident From Epreuve_Transfert"),
            "1,Y,123,AMBM0123,N")
      << "homologated by this very save";
  // The key planted before the test is replaced by this workstation's volume id.
  EXPECT_EQ(Rows("Select Key_hdd From Evenement_Transfert"), GetVolumeIdText().str());
  // The table is counted without a condition: the four old rows, race 2's starter among them, have
  // given way to eleven numbered 1 to 11, all under race 0.
  EXPECT_EQ(Rows("Select Count(*), Min(Ordre), Max(Ordre), Max(Code_epreuve) From Evenement_Officiel"),
            "11,1,11,0");
  EXPECT_EQ(Rows("Select Fonction, Identite, Label_Fonction From Evenement_Officiel Where Ordre In (1, 2, 3, 11) "
                 "Order By Ordre"),
            "VSN_INFORMATIQUE,INFO,|VSN_AUTRE,PREMIER,Juge Départ Bis|VSN_AUTRE,SECOND,Chrono Départ|"
            "VSN_AUTRE,CHRONO ARRIVEE,Chrono manuel à l'Arrivée");
  EXPECT_EQ(Rows("Select Nombre_de_portes From Epreuve_Alpine_Manche"), "50");
}

TEST_P(AlpineHomologation, ARefusedOfficialLeavesTheEventsRowsAsTheyWere) {
  Keyed();
  // Official 5 is refused after four have been accepted, so the old list is back only if the whole
  // save is undone.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Evenement_Officiel When New.Ordre = 5 Begin Select "
         "Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Evenement_Officiel For Each Row Begin If New.Ordre = 5 Then "
         "Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  const std::string before = Written();
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser& user) {
    Status(c, 0, "Oui");
    // The delegate and the gate count are changed too, so that a write to the race or run tables
    // that outlived the refusal would show in the comparison.
    d.TypeInto(1801, "AUTRE DELEGUE");
    d.TypeInto(CHomoloAlp::kRuns[0][0], "61");
    user.Expect(IDOK, W("Enregistrement impossible : les officiels a été refusé(e) par la base de données, rien "
                        "n'a été écrit !"));
    Save(c);
  });
  EXPECT_EQ(Written(), before);
}

// ---- the Nordic and jumping pages

class NordicHomologation : public Homologation {
 protected:
  // One cross-country race and two volunteers under the same function, to show that a repeated
  // function fills its fields by occurrence. No delegate and no workstation key are stored.
  void SetUp() override {
    Homologation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Event("FOND", {"NMBM0123"}));
    Run({"Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite) Values (1, 0, 1, "
         "'VSN_BENEVOLE', 'BENEVOLE UN')",
         "Insert Into Evenement_Officiel (Code_evenement, Code_epreuve, Ordre, Fonction, Identite) Values (1, 0, 2, "
         "'VSN_BENEVOLE', 'BENEVOLE DEUX')"});
  }
};

TEST_P(NordicHomologation, TheRaceRowIsMadeAtOpeningAndTheSaveWritesThirteenOfficials) {
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser& user) {
    // The row is read from the database while the page is open and before any save, so opening
    // alone created it.
    EXPECT_EQ(Rows("Select Code_evenement, Code_epreuve From Epreuve_Nordique"), "1,1") << "made at opening";
    EXPECT_EQ(d.Text(1824).str(), "BENEVOLE UN");
    EXPECT_EQ(d.Text(1827).str(), "BENEVOLE DEUX") << "the second volunteer";
    EXPECT_EQ(d.Text(IDC_HOMOLO_FOND_DEPART).str(), "En Ligne");
    EXPECT_EQ(c.GetPage()->GetRaceStatus()->GetString("StatusHomologation", 0).str(), "Non");
    user.Expect(IDOK, W("Le D.T. n'est pas renseigné !"));
    Save(c);
    EXPECT_EQ(Rows("Select Count(*) From Evenement_Transfert"), "0") << "nothing written";
    d.TypeInto(1801, "DELEGUE");
    // The print box lies low on the page, so the page is scrolled before the box is clicked.
    ScrollToEnd(*c.GetPage());
    d.Click(IDC_HOMOLO_IMPRESSION);
    EXPECT_TRUE(d.IsChecked(IDC_HOMOLO_IMPRESSION));
    Save(c);
    EXPECT_EQ(Rows("Select Reserve From Epreuve_Transfert"), "PRINT");
    // The second save must overwrite "PRINT" with null in the same transfer row. Had it written
    // nothing for an unticked box, the old mark would remain.
    d.Click(IDC_HOMOLO_IMPRESSION);
    Save(c);
    Pictures(c, "homologation_fond");
  });
  EXPECT_EQ(Rows("Select Nom_dt From Epreuve_Nordique"), "DELEGUE");
  EXPECT_EQ(Rows("Select Count(*) From Epreuve_Transfert Where Reserve Is Null"), "1") << "unticked: null";
  EXPECT_EQ(Rows("Select Type_transmission, Key_hdd From Evenement_Transfert"), "F.T.P.," + GetVolumeIdText().str());
  EXPECT_EQ(Rows("Select Count(*), Min(Ordre), Max(Ordre) From Evenement_Officiel"), "13,1,13");
  // The volunteers were stored with orders 1 and 2 and come back as 12 and 13, because the save
  // numbers its list anew and puts them last.
  EXPECT_EQ(Rows("Select Fonction, Identite From Evenement_Officiel Where Ordre >= 12 Order By Ordre"),
            "VSN_BENEVOLE,BENEVOLE UN|VSN_BENEVOLE,BENEVOLE DEUX");
  EXPECT_EQ(Rows("Select Count(*) From Evenement_Officiel Where Label_Fonction Is Not Null"), "0");
  // A stored re-homologation password stands for the workstation; a
  // stored "PRINT" ticks the box; style and start as the race has them.
  Run({"Update Epreuve_Transfert Set Mot_de_passe = 'REH-MN3 abcd', Reserve = 'PRINT'",
       "Update Epreuve_Nordique Set Style = 'X'"});
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser&) {
    EXPECT_TRUE(d.IsChecked(IDC_HOMOLO_IMPRESSION));
    EXPECT_EQ(d.Text(IDC_HOMOLO_FOND_STYLE).str(), "CL + L");
    Save(c);
  });
  // The password stored with the race's transfer is copied as the key, in place of the volume id
  // that the first save wrote.
  EXPECT_EQ(Rows("Select Key_hdd From Evenement_Transfert"), "REH-MN3 abcd");
}

TEST_P(NordicHomologation, SpeedSkiingRenamesItsJuryLabels) {
  Run({"Update Evenement Set Code_activite = 'SS'"});
  // Only the event's activity was changed, and the race row is still a cross-country one, so the
  // jury labels follow the event.
  ASSERT_TRUE(base().LoadEvenement(1));
  Open([&](CHomologationContainer&, DialogDriver& d, TestUser&) {
    EXPECT_EQ(d.Text(2260).str(), "Arbitre");
    EXPECT_EQ(d.Text(2261).str(), "Arbitre Adjoint");
    EXPECT_EQ(d.Text(2264).str(), "Chef de Piste");
    EXPECT_FALSE(d.IsVisible(2262));
    EXPECT_FALSE(d.IsVisible(2263));
    EXPECT_TRUE(d.IsVisible(1819)) << "the row itself stays";
  });
}

TEST_P(NordicHomologation, TheJumpingPageNeedsItsDelegateAndWritesTenOfficials) {
  Run({"Update Evenement Set Code_activite = 'SAUT'", "Update Epreuve Set Code_activite = 'SAUT'"});
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  Open([&](CHomologationContainer& c, DialogDriver& d, TestUser& user) {
    // On this page field 1801 holds the coordinator, not the delegate as on the Nordic page, so
    // filling it must not satisfy the delegate check. The delegate is field 1103, stored in
    // Nom_assistant.
    d.TypeInto(1801, "COORDINATEUR");
    user.Expect(IDOK, W("Le D.T. n'est pas renseigné !"));
    Save(c);
    EXPECT_EQ(Rows("Select Count(*) From Evenement_Transfert"), "0");
    d.TypeInto(1801, "");
    d.TypeInto(1103, "DELEGUE");
    // Each comment takes 1024 characters; the 1025th is refused and said.
    for (UINT id : {IDC_HOMOLO_COMMENTAIRE, IDC_HOMOLO_COMMENTAIRE2, IDC_HOMOLO_COMMENTAIRE3}) {
      d.TypeInto(id, CString(std::string(1024, 'a').c_str()));
      EXPECT_EQ(d.Text(id).GetLength(), 1024);
      user.Expect(IDOK, "Au maximumn 1024 caractères pour ce commentaire !!!"_w);
      // One character more than the limit brings the message announced just above and leaves the
      // length at 1024.
      d.Type("b");
      EXPECT_EQ(d.Text(id).GetLength(), 1024);
    }
    // A short text replaces the 1024 letters, so the stored comment can be compared in full.
    d.TypeInto(IDC_HOMOLO_COMMENTAIRE2, "Gestion");
    Save(c);
    Pictures(c, "homologation_saut");
  });
  EXPECT_EQ(Rows("Select Nom_dt, Nom_assistant From Epreuve_Nordique"), ",DELEGUE");
  EXPECT_EQ(Rows("Select Count(*), Min(Ordre), Max(Ordre) From Evenement_Officiel"), "10,1,10");
  EXPECT_EQ(Rows("Select Commentaire2 From Epreuve_Transfert"), "Gestion");
}

// ---- the re-homologation lock

TEST_P(Homologation, TheAccessCodeComesFromTheKeyAndTheSettings) {
  // Read before the settings are changed below, so the first two codes use the default values.
  const ReHomologationKey defaults = ReHomologationSettings();
  // 1789 + 12 (M) + 31 × 1 (B) + 961 × 0 (A).
  EXPECT_EQ(ReHomologationCode("MBA", defaults), 1832u);
  // 25 × (31^8 − 1) / 30 + 1789: beyond 32 bits.
  EXPECT_EQ(ReHomologationCode("ZZZZZZZZ", defaults), 710742532989ull);
  // The three settings are written to the profile and take effect through a new call of
  // ReHomologationSettings; the object read earlier keeps its defaults.
  ASSERT_TRUE(WriteProfileString("HOMOLOGATION", "REH_ADDEND", "100"));
  ASSERT_TRUE(WriteProfileString("HOMOLOGATION", "REH_BASE", "0"));
  ASSERT_TRUE(WriteProfileString("HOMOLOGATION", "REH_RADIX", "10"));
  EXPECT_EQ(ReHomologationCode("12", ReHomologationSettings()), 121u) << "100 + 1 + 2 × 10";
  // Leading digits are enough, so "1832abc" gives 1832, while an empty text, a sign or a letter in
  // front is refused. The last two rows sit on the edge of 64 bits: the largest value is accepted,
  // and one more is refused instead of wrapping to 0.
  const struct {
    const char* typed;
    bool ok;
    unsigned long long code;
  } typed[] = {{"1832", true, 1832},
               {"1832abc", true, 1832},
               {"", false, 0},
               {"abc", false, 0},
               {"-1832", false, 0},
               {"18446744073709551615", true, 18446744073709551615ull},
               {"18446744073709551616", false, 0}};
  for (const auto& t : typed) {
    uint64_t code = 0;
    EXPECT_EQ(ParseAccessCode(t.typed, code), t.ok) << t.typed;
    // The code is compared only after a success, so nothing is required of it when the text is
    // refused.
    if (t.ok) { EXPECT_EQ(code, t.code) << t.typed; }
  }
}

TEST_P(Homologation, TheLockTakesOnlyTheRightCode) {
  ASSERT_NO_FATAL_FAILURE(Event("ALP", {"AMBM0123"}));
  base().LoadEpreuveTransfert(1, 1);
  CSqlRecord& transfert = base().GetTable("Epreuve_Transfert")->GetRecord();
  // A known old password is planted in the cached record, so the test can see that wrong codes
  // leave it and the right one replaces it.
  transfert.SetString("Mot_de_passe", "ANCIEN");
  // Opens the lock once and returns how it closed: IDOK if the code was taken, IDCANCEL if the
  // dialog was still open after the actions and Escape ended it.
  auto lock = [&](std::function<void(DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Re-Homologation", [&](HWND w) {
      DialogDriver d(w);
      act(d, user);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CReHomologationDlg dialog(nullptr, &base());
    return dialog.DoModal();
  };
  EXPECT_EQ(lock([](DialogDriver& d, TestUser& user) {
              EXPECT_EQ(d.Text(IDC_REHOMOLOGATION_COMITE), W("Comité : MB"));
              // The first code is one above the right one, 1832; the second is too long for 64
              // bits. Both get the same message, and the dialog stays open for another try.
              for (const char* wrong : {"1833", "99999999999999999999999"}) {
                d.TypeInto(IDC_REHOMOLOGATION_CODE, wrong);
                user.Expect(IDOK, "Mot de passe invalide !");
                d.Click(IDOK);
                EXPECT_TRUE(d.IsOpen());
              }
            }),
            IDCANCEL);
  EXPECT_EQ(transfert.GetString("Mot_de_passe").str(), "ANCIEN");
  EXPECT_EQ(lock([](DialogDriver& d, TestUser&) {
              d.TypeInto(IDC_REHOMOLOGATION_CODE, "1832");
              d.Click(IDOK);
            }),
            IDOK);
  const std::string password = transfert.GetString("Mot_de_passe").str();
  // Here the password takes the committee without the activity letter: "REH-MB", then the volume
  // id, cut to 15 characters in all.
  EXPECT_EQ(password, ("REH-MB" + GetVolumeIdText()).Left(15).str());
  EXPECT_LE(password.size(), 15u);
  // No committee: the key is the activity's letter alone (1789 + 0).
  base().GetTable("Evenement")->GetRecord().SetNull("Code_comite");
  EXPECT_EQ(lock([](DialogDriver& d, TestUser&) {
              EXPECT_EQ(d.Text(IDC_REHOMOLOGATION_COMITE), W("Comité : "));
              d.TypeInto(IDC_REHOMOLOGATION_CODE, "1789");
              d.Click(IDOK);
            }),
            IDOK);
  // Without a committee the activity's letter takes its place in the password as well, so it
  // starts with "REH-A".
  EXPECT_EQ(transfert.GetString("Mot_de_passe").str(), ("REH-A" + GetVolumeIdText()).Left(15).str());
}

}  // namespace

// A test written for a base fixture does not run again for the classes derived from it, so each of
// the three fixtures is listed on its own. The two that save officials run on both engines.
NIVALO_BOTH_ENGINES(AlpineHomologation);
NIVALO_BOTH_ENGINES(NordicHomologation);
NIVALO_SQLITE_ONLY(Homologation);
