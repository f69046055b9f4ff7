// The alpine race header: what it opens with (race 1, its track, runs and
// forerunners by position), the fields that follow one another, the timing
// devices' file, a track added from its homologation number, the telemark
// settings, and the save, which writes race 1 all at once or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "setup/EnteteAlpin.h"
#include "setup/ParamTelemark.h"
#include "setup/ParamVsn.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/PaintDC.h"
#include "tests/setup/SetupFixture.h"

namespace {

// Drives the alpine header as a user would and then reads the database to see what was written.
// SetUp seeds event 1 with two races, three tracks and two forerunners, and makes the CParamVsn
// that the header is opened from. RunHeader opens the modal dialog, hands it to the test's lambda
// and closes it with Escape, so a test looks at the form inside the lambda and at the saved rows
// after it. Rows written by plain SQL once the event is loaded need a LoadEpreuves before the
// header sees a change to the races.
class AlpineHeader : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so this one
    // has to stop by itself before it seeds a database that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Event("ALP", {"AMBM0123", "AMBF0124"}));
    // The rows are chosen to tell right from wrong: track 5 has a different number in each
    // homologation column, track 6 belongs to another station, the track coded -1 is the
    // placeholder, race 1's one forerunner has code 3 rather than 1, and race 2 has a forerunner
    // that saving race 1 must leave alone.
    Run({"Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station, Homologation_vsn, Homologation_fis, "
         "Categorie) Values ('ALP', 5, 'CHOSEAUX', 'VAL THORENS', 'V123', 'F123', 'A')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station) Values ('ALP', -1, 'AUCUNE', '')",
         "Insert Into Pistes (Code_activite, Matricule, Nom_piste, Nom_station) Values ('ALP', 6, 'ARCS', 'LES ARCS')",
         "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Altitude_Depart, "
         "Altitude_Arrivee, Code_piste) Values (1, 1, 1, 2100, 1650, 5)",
         "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Matric) "
         "Values (1, 1, 1, 3, 'TROISIEME', '303')",
         "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) Values "
         "(1, 2, 1, 1, 'AUTRE COURSE')"});
    m_owner = std::make_unique<CParamVsn>(nullptr, &base(), "ALP");
    // The header looks for HomoloChrono.txt in the program folder; pointing that at the test's own
    // directory lets a test write or remove the file.
    SetAppFolder(m_dir.path().c_str());
  }
  void TearDown() override {
    // The folder is set through a free function and so outlives the fixture; it is emptied for the
    // next test. The owner goes before the base TearDown because it was given a pointer to base().
    SetAppFolder("");
    m_owner.reset();
    SetupTest::TearDown();
  }
  // DoModal blocks until the dialog closes, so what the user will do is registered first and runs
  // inside the modal loop. A failed ASSERT in the lambda leaves the lambda alone, and Escape still
  // follows. A save with F2 leaves the dialog open, which is why the result is IDCANCEL even after
  // a successful one.
  void RunHeader(std::function<void(CEnteteAlpin&, DialogDriver&, TestUser&)> act) {
    TestUser user;
    user.ExpectDialog("Paramètres Entête Alpine"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CEnteteAlpin>(w), d, user);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CEnteteAlpin header(m_owner.get());
    EXPECT_EQ(header.DoModal(), IDCANCEL);
  }
  // Columns are joined by "," and rows by "|", with a null shown as nothing. No race is filtered
  // out, so a save of race 1 that touched race 2's forerunner would show here.
  std::string Forerunners() {
    return Rows("Select Code_epreuve, Code_manche, Code, Nom, Matric From Epreuve_Alpine_Manche_Ouvreur Order By "
                "Code_epreuve, Code_manche, Code");
  }
  std::unique_ptr<CParamVsn> m_owner;
};

TEST_P(AlpineHeader, OpensOnRaceOneItsTrackAndItsForerunnersByPosition) {
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser&) {
    CString title;
    CWnd::FromHandle(d.Window())->GetWindowText(title);
    EXPECT_EQ(title, W("Paramètres Entête Alpine : (ALP-VSN-SL-M : Liste = ?\?\?) VAL THORENS le 12/01/2027"));
    EXPECT_EQ(d.Text(IDC_ALPIN_PISTE).str(), "CHOSEAUX");
    EXPECT_EQ(d.Text(IDC_ALPIN_HOMOLOGATION_PISTE).str(), "V123") << "the federation's number on a VSN event";
    EXPECT_EQ(d.Text(IDC_ALPIN_DENIVELEE).str(), "450");
    // The boxes are filled by rank in Code order, not at the row the code names: code 3 lands in
    // row 0. Index 1 of a row is the name and index 0 the Matric.
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurs1[0][1]).str(), "TROISIEME") << "code 3 alone comes back first";
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurs1[0][0]).str(), "303");
    // The second column changes meaning with the number of runs. With one run it continues run 1
    // and is lettered F to J; with two it is run 2's own list, lettered A to E.
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurLabels2[0]).str(), "-F-");
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurLabels2[4]).str(), "-J-");
    // With a single run the boxes of run 2 are disabled, but the second column of forerunners
    // stays open because it still belongs to run 1.
    for (UINT id : {IDC_ALPIN_TRACEUR_NOM2, IDC_ALPIN_PORTES2, IDC_ALPIN_HEURE2, IDC_ALPIN_INTER2})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsEnabled(CEnteteAlpin::kOuvreurs2[0][1])) << "forerunners 6 to 10 of run 1";
    EXPECT_TRUE(d.IsEnabled(IDC_ALPIN_DIRECTIONS1)) << "a slalom";
    EXPECT_FALSE(d.IsVisible(IDC_ALPIN_TELEMARK));
    // The number of runs takes effect when its box is left, hence the move of the focus before the
    // labels and boxes are looked at again.
    d.TypeInto(IDC_ALPIN_MANCHES, "2");
    d.Focus(IDC_ALPIN_DEPART);
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurLabels2[0]).str(), "-A-");
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurLabels2[4]).str(), "-E-");
    for (UINT id : {IDC_ALPIN_TRACEUR_NOM2, IDC_ALPIN_PORTES2, IDC_ALPIN_HEURE2, IDC_ALPIN_INTER2,
                    IDC_ALPIN_DIRECTIONS2})
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    // The drop is start minus finish, an empty box counting as 0 and text being read up to its
    // first non-digit: "" and 1650 give 0 - 1650 = -1650, "2100m" and "" give 2100 - 0 = 2100, and
    // -5 and 10 give -15. Negative drops are shown as they come.
    const struct {
      const char* depart;
      const char* arrivee;
      const char* denivelee;
    } drops[] = {{"2100", "1650", "450"}, {"", "1650", "-1650"}, {"2100m", "", "2100"}, {"-5", "10", "-15"}};
    for (const auto& c : drops) {
      d.TypeInto(IDC_ALPIN_DEPART, c.depart);
      d.TypeInto(IDC_ALPIN_ARRIVEE, c.arrivee);
      d.Focus(IDC_ALPIN_LONGUEUR);
      EXPECT_EQ(d.Text(IDC_ALPIN_DENIVELEE).str(), c.denivelee) << c.depart << " " << c.arrivee;
    }
  });
  // A FIS event whose codex has a point starts with the delegate's code after it.
  const struct {
    const char* codex;
    const char* delegue;
  } cases[] = {{"FRA1234.5678", "5678"}, {"FRA1234", ""}};
  // Entity and codex are changed in the loaded records, without an Update: the header reads them
  // there. "FRA1234.5678" gives "5678" for the delegate and "FRA1234", with no point, gives an
  // empty box. The track's number now comes from Homologation_fis.
  for (const auto& c : cases) {
    base().GetTable("Evenement")->GetRecord().SetString("Code_entite", "FIS");
    base().GetTable("Epreuve")->GetRecord().SetString("Code_entite", "FIS");
    base().GetTable("Epreuve")->GetRecord().SetString("Codex", c.codex);
    RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser&) {
      EXPECT_EQ(d.Text(CEnteteAlpin::kJury[0][0]).str(), c.delegue) << c.codex;
      EXPECT_EQ(d.Text(IDC_ALPIN_LABEL_DELEGUE).str(), "DELEGUE FIS");
      EXPECT_EQ(d.Text(IDC_ALPIN_HOMOLOGATION_PISTE).str(), "F123");
    });
  }
}

// A parallel race ("P") names its referees by the courses' colours and
// takes neither a number of runs nor intermediate times; a slalom keeps
// them all.
// A start time is an hour of the day: 9 o'clock shows as 09h00:00, whole
// in its edit, on both runs; one typed so is stored in milliseconds.
TEST_P(AlpineHeader, TheStartTimesShowAsHoursOfTheDayAndAreReadBackSo) {
  // The Update has no run in its Where, so it must come before the Insert, or run 2 would get run
  // 1's hour. 9 h is 9 x 3 600 000 = 32 400 000 ms, and 13 h 30 is 13.5 x 3 600 000 = 48 600 000
  // ms.
  Run({"Update Epreuve Set Nombre_de_manche = 2",
       "Update Epreuve_Alpine_Manche Set Heure_depart = 32400000",
       "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Heure_depart) Values (1, 1, 2, "
       "48600000)"});
  // The SQL above went past the loaded races; without this reload the header would still see one
  // run, and run 2's boxes would be disabled.
  base().LoadEpreuves(1);
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    const struct {
      UINT id;
      const char* shown;
    } runs[] = {{IDC_ALPIN_HEURE1, "09h00:00"}, {IDC_ALPIN_HEURE2, "13h30:00"}};
    for (const auto& run : runs) {
      EXPECT_EQ(d.Text(run.id).str(), run.shown);
      // The room needed is the text's width in the edit's own font plus two pixels on either side,
      // compared with the client area, which leaves out the border.
      HWND edit = GetDlgItem(d.Window(), static_cast<int>(run.id));
      CRect client;
      GetClientRect(edit, &client);
      // The edit's text starts two pixels in from its border.
      EXPECT_LE(DefaultTextMeasurer().TextWidth(WindowFont(edit), run.shown) + 4, client.Width()) << run.shown;
    }
    SavePicture(d.Window(), "entete_alpin_heures.png");
    // A save is refused while this box is empty, so the tests that save fill it first.
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    d.TypeInto(IDC_ALPIN_HEURE1, "10h15:00");
    // The message box opens while F2 is being handled, so the answer has to be queued before the
    // key is pressed.
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  // 10 h 15 is 36 900 000 ms; 13 h 30, 48 600 000.
  EXPECT_EQ(Rows("Select Code_manche, Heure_depart + 0 From Epreuve_Alpine_Manche Where Code_epreuve = 1 "
                 "Order By Code_manche"),
            "1,36900000|2,48600000");
}

TEST_P(AlpineHeader, AParallelRaceHasBlueAndRedRefereesAndNoRunsOrIntermediates) {
  const struct {
    const char* discipline;
    const char* arbitre;
    const char* adjoint;
    bool enabled;
  } cases[] = {{"P", "Arbitre BLEU", "Arbitre ROUGE", false}, {"SL", "ARBITRE", "ARBITRE ADJOINT", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.discipline);
    base().GetTable("Epreuve")->GetRecord().SetString("Code_discipline", c.discipline);
    // With a single run the second intermediate would be disabled for a slalom as well; two runs
    // make the discipline the sole reason for the difference between the two cases.
    base().GetTable("Epreuve")->GetRecord().SetLong("Nombre_de_manche", 2);
    RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser&) {
      EXPECT_EQ(d.Text(IDC_ALPIN_LABEL_ARBITRE).str(), c.arbitre);
      EXPECT_EQ(d.Text(IDC_ALPIN_LABEL_ADJOINT).str(), c.adjoint);
      for (UINT id : {IDC_ALPIN_MANCHES, IDC_ALPIN_INTER1, IDC_ALPIN_INTER2})
        EXPECT_EQ(d.IsEnabled(id), c.enabled) << id;
    });
  }
}

TEST_P(AlpineHeader, TimingDevicesComeFromTheProgramFolderFile) {
  // 26 letters and 5 digits make 31 characters, one more than the 30 kept of a device's name.
  const std::string name31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
  // Six lines give five rows. The carriage return is dropped, the line without a semicolon is
  // skipped, a third field is ignored, an empty number becomes null, and a number is cut at 10
  // characters: "NUMERO-TROP-LONG" becomes "NUMERO-TRO".
  ASSERT_TRUE(Files::WriteAll(GetAppFolder() + "HomoloChrono.txt",
                              "H123;CHRONOLUX 500\r\nsans point virgule\nH9;TAG;en trop\n;sans numero\nH7;" + name31 +
                                  "\nNUMERO-TROP-LONG;X\n"));
  auto devices = CEnteteAlpin::MakeTimingDeviceTable();
  ASSERT_TRUE(CEnteteAlpin::ReadTimingDevices(GetAppFolder() + "HomoloChrono.txt", *devices));
  std::string rows;
  // A null number is spelled out as "null" so that it cannot be mistaken for an empty string in
  // the joined text.
  for (int r = 0; r < devices->GetNbRows(); ++r)
    rows += (r ? "|" : "") + std::string(devices->IsNullAt(0, r) ? "null" : devices->GetStringAt(0, r).str()) + "," +
            devices->GetStringAt(1, r).str();
  EXPECT_EQ(rows, "H123,CHRONOLUX 500|H9,TAG|null,sans numero|H7," + name31.substr(0, 30) + "|NUMERO-TRO,X");
  RunHeader([&](CEnteteAlpin& h, DialogDriver& d, TestUser&) {
    EXPECT_FALSE(h.m_comboChrono.GetTable()) << "read when the combo first gets the focus";
    d.Select(IDC_ALPIN_HOMOLOGATION_CHRONO, "H9");
    ASSERT_TRUE(h.m_comboChrono.GetTable());
    EXPECT_EQ(h.m_comboChrono.GetTable()->GetNbRows(), 5);
    EXPECT_EQ(d.Text(IDC_ALPIN_HOMOLOGATION_CHRONO).str(), "H9");
  });
  // The file is removed before the header is opened afresh. The combo then still gets a table,
  // with no rows in it, which differs from the missing table seen before the first focus.
  Files::RemoveFile(GetAppFolder() + "HomoloChrono.txt");
  RunHeader([&](CEnteteAlpin& h, DialogDriver& d, TestUser&) {
    d.Focus(IDC_ALPIN_HOMOLOGATION_CHRONO);
    ASSERT_TRUE(h.m_comboChrono.GetTable());
    EXPECT_EQ(h.m_comboChrono.GetTable()->GetNbRows(), 0) << "no file, no device";
  });
}

TEST_P(AlpineHeader, ATrackIsChosenOrAddedByItsHomologationNumber) {
  RunHeader([&](CEnteteAlpin& h, DialogDriver& d, TestUser& user) {
    // This is the combo's own table and the additions below go into it, so the pointer can be used
    // for counting as long as the dialog is open.
    CSqlTable* pistes = h.m_comboPiste.GetTable();
    ASSERT_EQ(pistes->GetNbRows(), 2) << "the station's tracks and the placeholder";
    // With the name emptied, a known number is enough to find the track: leaving the number box
    // puts CHOSEAUX back without a question.
    d.TypeInto(IDC_ALPIN_PISTE, "");
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_PISTE, "V123");
    d.Focus(IDC_ALPIN_LONGUEUR);
    EXPECT_EQ(d.Text(IDC_ALPIN_PISTE).str(), "CHOSEAUX");
    d.TypeInto(IDC_ALPIN_PISTE, "NOUVELLE");
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_PISTE, "V999");
    // An unknown number asks before it adds. After No the list is still at two rows, and the same
    // V999 can be offered again further down.
    user.Expect(IDNO, "Confirmation Ajout de cette Piste ? ");
    d.Focus(IDC_ALPIN_LONGUEUR);
    EXPECT_EQ(pistes->GetNbRows(), 2);
    // The working record holds another track's columns: the new one starts clear.
    pistes->GetRecord().SetString("Categorie", "XX");
    // Two tracks are added one right after the other to show that their generated codes differ.
    // The codes lie below -1, the placeholder's own, which is how the queries further down pick
    // out the added tracks.
    for (const char* number : {"V998", "V999"}) {
      d.TypeInto(IDC_ALPIN_PISTE, number);
      d.TypeInto(IDC_ALPIN_HOMOLOGATION_PISTE, number);
      user.Expect(IDYES, "Confirmation Ajout de cette Piste ? ");
      d.Focus(IDC_ALPIN_LONGUEUR);
      EXPECT_EQ(d.Text(IDC_ALPIN_PISTE).str(), number);
    }
    EXPECT_EQ(pistes->GetNbRows(), 4);
  });
  // The typed number goes into both homologation columns and the station comes from the event. The
  // empty Categorie at the end shows that the "XX" left in the working record did not reach the
  // new rows.
  EXPECT_EQ(Rows("Select Nom_piste, Nom_station, Homologation_fis, Homologation_vsn, Code_comite, Nation, Remarque, "
                 "Code_activite, Categorie From Pistes Where Matricule < -1 Order By Nom_piste"),
            "V998,VAL THORENS,V998,V998,MB,FRA,AJOUT MANUEL,ALP,|V999,VAL THORENS,V999,V999,MB,FRA,AJOUT MANUEL,ALP,");
  EXPECT_EQ(Column("Select Count(Distinct Matricule) From Pistes Where Matricule < -1"), "2")
      << "two additions within a second get two codes";
  // A track the database refuses is not listed.
  if (!IsSqlite()) return;
  Run({"Create Trigger refus Before Insert On Pistes Begin Select Raise(Abort, 'refus'); End"});
  // The trigger makes the insert fail on purpose; the engine's own error display is turned off, so
  // what the user answers is the question and the header's message.
  engine().SetShowErrors(false);
  RunHeader([&](CEnteteAlpin& h, DialogDriver& d, TestUser& user) {
    // The count is taken at opening because the list already holds the two tracks added above;
    // what matters is that the refused one does not change it.
    const int before = h.m_comboPiste.GetTable()->GetNbRows();
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_PISTE, "V777");
    user.Expect(IDYES, "Confirmation Ajout de cette Piste ? ");
    user.Expect(IDOK, "Ajout de la Piste impossible !");
    d.Focus(IDC_ALPIN_LONGUEUR);
    EXPECT_EQ(h.m_comboPiste.GetTable()->GetNbRows(), before);
  });
}

TEST_P(AlpineHeader, TheSaveWritesRaceOneItsRunsAndItsForerunnersByPosition) {
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    // The check on the timing device's number comes before the first write: Epreuve_Alpine is
    // still empty after this refusal.
    user.Expect(IDOK, "La zone Homologation Chrono est vide !!!");
    d.Press(VK_F2);
    EXPECT_EQ(Column("Select Count(*) From Epreuve_Alpine"), "0") << "nothing written";
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    d.TypeInto(CEnteteAlpin::kJury[1][1], "ARBITRE");
    // First column: rows A and C; the third row alone keeps its place.
    d.TypeInto(CEnteteAlpin::kOuvreurs1[0][1], "");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[0][0], "");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[2][1], "OUVREUR C");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[2][0], "33");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[3][0], "44");  // a code without a name is not kept
    // With one run the second column starts at position 6, so its row 1 is saved with code 5 + 1 +
    // 1 = 7.
    d.TypeInto(CEnteteAlpin::kOuvreurs2[1][1], "OUVREUR G");
    d.TypeInto(CEnteteAlpin::kOuvreurs2[1][2], "FRA");
    d.TypeInto(IDC_ALPIN_LONGUEUR, "640");
    // The second save meets the rows of the first. The counts below would double, or the insert
    // would fail on its key, if the save added to them instead of replacing them.
    for (int i = 0; i < 2; ++i) {
      user.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
      EXPECT_TRUE(d.IsOpen());
    }
  });
  EXPECT_EQ(Forerunners(), "1,1,3,OUVREUR C,33|1,1,7,OUVREUR G,|2,1,1,AUTRE COURSE,")
      << "one run: the second column is run 1's 6 to 10; race 2 keeps its own";
  EXPECT_EQ(Rows("Select Code_epreuve, Homologation_chrono, Nom_arbitre From Epreuve_Alpine"), "1,H123,ARBITRE");
  EXPECT_EQ(Rows("Select Code_manche, Longueur, Code_piste From Epreuve_Alpine_Manche"), "1,640,5");
  // Reopened, they come back by position in Code order; then two runs.
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    // Codes 3 and 7 come back in rows 0 and 1: the gaps are not kept on screen. The next save
    // numbers by row, so OUVREUR C goes from code 3 to code 1.
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurs1[0][1]).str(), "OUVREUR C");
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurs1[1][1]).str(), "OUVREUR G");
    EXPECT_EQ(d.Text(CEnteteAlpin::kOuvreurs2[1][1]).str(), "");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[1][1], "");
    d.TypeInto(CEnteteAlpin::kOuvreurs2[1][1], "OUVREUR G");
    d.TypeInto(IDC_ALPIN_MANCHES, "2");
    // Leaving the box enables run 2's fields, which must happen before anything can be typed into
    // them.
    d.Focus(IDC_ALPIN_LONGUEUR);
    d.TypeInto(IDC_ALPIN_TRACEUR_NOM2, "TRACEUR DEUX");
    d.TypeInto(IDC_ALPIN_PORTES2, "45");
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  // The second column now belongs to run 2 and counts from 1 again, so its row 1 is run 2's code
  // 2, where the same box gave run 1's code 7 before.
  EXPECT_EQ(Forerunners(), "1,1,1,OUVREUR C,33|1,2,2,OUVREUR G,|2,1,1,AUTRE COURSE,");
  EXPECT_EQ(Rows("Select Code_manche, Longueur, Code_piste, Nom_traceur, Nombre_de_portes From "
                 "Epreuve_Alpine_Manche Order By Code_manche"),
            "1,640,5,,|2,640,5,TRACEUR DEUX,45")
      << "run 2 has run 1's altitudes, length and track";
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "2|2") << "copied to race 2";
}

// Run 2's own values the form does not show stay its own, run 1's stay
// run 1's, save after save; a race of its own number of runs keeps it.
TEST_P(AlpineHeader, EachRunAndEachRaceKeepsWhatTheFormDoesNotShow) {
  // Nombre_portes and Traceur are separate columns from the Nombre_de_portes and Nom_traceur that
  // the form edits. The two runs get different values so that a copy from one to the other would
  // show. The Update comes before run 2 exists and so reaches run 1 alone.
  Run({"Update Epreuve Set Nombre_de_manche = 2",
       "Update Epreuve_Alpine_Manche Set Nombre_portes = 50, Traceur = 'UN'",
       "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nombre_portes, Traceur, "
       "Nombre_de_portes) Values (1, 1, 2, 48, 'DEUX', 47)",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Nombre_de_manche, "
       "Sexe, Code_categorie) Values (1, 3, 'ALP', 'VSN', '2027', 1, 'T', 'U12')"});
  base().LoadEpreuves(1);
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    EXPECT_EQ(d.Text(IDC_ALPIN_PORTES2).str(), "47");
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    // Saving twice catches a value that leaks between the working record and the table in one save
    // and is written by the next.
    for (int i = 0; i < 2; ++i) {
      user.Expect(IDOK, W("Enregistrement Effectué ! "));
      d.Press(VK_F2);
    }
  });
  // Run 2 takes run 1's altitude and track, 2100 and 5, but keeps its own 48, DEUX and 47; run 1's
  // Nombre_de_portes stays empty.
  EXPECT_EQ(Rows("Select Code_manche, Nombre_portes, Traceur, Nombre_de_portes, Altitude_Depart, Code_piste From "
                 "Epreuve_Alpine_Manche Order By Code_manche"),
            "1,50,UN,,2100,5|2,48,DEUX,47,2100,5");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "2|2|1")
      << "race 3's one run is its own";
}

// A finish above the start is refused at the save, before anything is
// written; a finish below it is saved.
TEST_P(AlpineHeader, AFinishAboveTheStartIsRefusedWhereItIsTyped) {
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    // 1650 - 2010 = -360: the form shows such a drop, but the save refuses it. The table still
    // holds 2100 and 1650 afterwards, so the check comes before the first write.
    d.TypeInto(IDC_ALPIN_DEPART, "1650");
    d.TypeInto(IDC_ALPIN_ARRIVEE, "2010");
    user.Expect(IDOK, W("L'altitude d'arrivée est au-dessus de l'altitude de départ : rien n'a été enregistré !"));
    d.Press(VK_F2);
    EXPECT_EQ(Rows("Select Altitude_Depart, Altitude_Arrivee From Epreuve_Alpine_Manche"), "2100,1650");
    EXPECT_EQ(Column("Select Count(*) From Epreuve_Alpine"), "0");
    // The dialog is still open with what was typed, so correcting the finish is enough: 1650 -
    // 1200 = 450 is accepted.
    d.TypeInto(IDC_ALPIN_ARRIVEE, "1200");
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F2);
  });
  EXPECT_EQ(Rows("Select Altitude_Depart, Altitude_Arrivee From Epreuve_Alpine_Manche"), "1650,1200");
}

TEST_P(AlpineHeader, ARefusedForerunnerLeavesTheRaceAsItWas) {
  // The two engines write the same trigger differently. It lets the other codes through and fails
  // on code 2, so the refusal can come after part of the race has been written.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Epreuve_Alpine_Manche_Ouvreur When New.Code = 2 Begin Select "
         "Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Epreuve_Alpine_Manche_Ouvreur For Each Row Begin If New.Code = 2 "
         "Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    // The number of runs is changed too, so that a save undone halfway would show in Epreuve as a
    // 3.
    d.TypeInto(IDC_ALPIN_MANCHES, "3");
    d.TypeInto(CEnteteAlpin::kOuvreurs1[1][1], "REFUSE");
    user.Expect(IDOK, W("Enregistrement impossible : l'ouvreur 2 de la manche 1 a été refusé(e)"));
    d.Press(VK_F2);
  });
  // TROISIEME stands in row 0 and would have been saved as code 1. Finding it still at code 3
  // shows that the deletion of the old rows was undone along with the new ones.
  EXPECT_EQ(Forerunners(), "1,1,3,TROISIEME,303|2,1,1,AUTRE COURSE,");
  EXPECT_EQ(Column("Select Count(*) From Epreuve_Alpine"), "0");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Order By Code_epreuve"), "1|1");
}

TEST_P(AlpineHeader, TelemarkSettingsOnlyForATelemarkRace) {
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser&) {
    // No dialog is expected from the user here, in contrast with the telemark race below.
    d.Press(VK_F5);  // a slalom: nothing opens
  });
  Run({"Update Epreuve Set Code_discipline = 'TELE'"});
  base().LoadEpreuves(1);
  RunHeader([&](CEnteteAlpin&, DialogDriver& d, TestUser& user) {
    EXPECT_TRUE(d.IsVisible(IDC_ALPIN_TELEMARK));
    d.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H123");
    // The first visit is left with Escape, and no save message is expected after it. The second is
    // confirmed with F2, and the header then saves itself without an F2 of its own, which is why
    // the timing device's number is filled in beforehand.
    user.ExpectDialog("Paramètres Télémark"_w, [](HWND w) {
      DialogDriver t(w);
      EXPECT_EQ(t.Text(IDC_TELEMARK_VALEUR).str(), "1000");
      EXPECT_EQ(t.Text(IDC_TELEMARK_NOMBRE).str(), "4");
      t.Press(VK_ESCAPE);
    });
    d.Press(VK_F5);
    user.ExpectDialog("Paramètres Télémark"_w, [](HWND w) {
      DialogDriver t(w);
      t.TypeInto(IDC_TELEMARK_VALEUR, "1500");
      t.Press(VK_F2);
    });
    user.Expect(IDOK, W("Enregistrement Effectué ! "));
    d.Press(VK_F5);
  });
  // The value is stored in Point_haut and the number in Point_bas. The 4 was shown and not typed,
  // yet it is written with the 1500.
  EXPECT_EQ(Rows("Select Point_haut, Point_bas From Epreuve Where Code_epreuve = 1"), "1500,4");
}

}  // namespace

// TEST_P tests need an instantiation to run; this one runs them on both database engines, which
// IsSqlite() tells apart where the trigger syntax differs.
NIVALO_BOTH_ENGINES(AlpineHeader);
