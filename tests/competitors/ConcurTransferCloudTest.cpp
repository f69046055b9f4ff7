// Copies of competitors to and from the federation's and the ski schools'
// web bases (the loopback cloud service over the test's MariaDB database):
// the user's committees or club, a closed competition, an unknown race, a
// private race, a copy the web base refuses, the journal of what was
// written, and the local base current again with its own event and races
// afterwards, whatever the way out.
#include <gtest/gtest.h>

#include "sources/FindCourseDlg.h"
#include "sql/cloud/SqlCloud.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/support/CloudService.h"

namespace {

// Keeps each item's text with its enabled flag, converted from Windows-1252 to UTF-8 so that it
// compares with this source's literals.
class MenuSeen : public TestUser {
 public:
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    for (const MenuItemChoice& i : request.items) items.push_back({cp1252::ToUtf8(i.text.str()), i.enabled});
    // With 0 as the answer no transfer starts from the menu; the test calls the command itself
    // afterwards.
    return 0;
  }
  std::vector<std::pair<std::string, bool>> items;
};

// The service opens the same database as the local engine, so the "web" and the local base share
// their tables and only the event code tells the races apart: 1 is the event shown, 2 and above
// are the targets. Rows() can therefore read on the local engine what a transfer wrote through the
// service.
class TransferCloud : public ConcurTest {
 protected:
  void SetUp() override {
    ConcurTest::SetUp();
    // A skip or a fatal failure in the base class returns from that function alone, so it is
    // tested here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    const MariaDbDatabase* db = Database().MariaDb();
    ASSERT_TRUE(db);
    m_service = std::make_unique<LoopbackCloudService>(db->settings(), db->name());
    std::string error;
    ASSERT_TRUE(m_service->Start(error)) << error;
    // The host goes into the profile before the connection, since ConnectCloudVsn is given no
    // address.
    WriteProfileString("CLOUD", "HOST_VSN", m_service->host().c_str());
    // The local engine is noted before connecting and made current again below, so that Event,
    // Person and Run write through it whatever the connection selected.
    m_local = theSqlDriver.GetCurrentEngine();
    theSqlDriver.ConnectCloudVsn(true);
    ASSERT_TRUE(theSqlDriver.GetCloudVsn());
    // The scripted users expect the commands' own boxes, not one from the engine for a refused
    // statement.
    theSqlDriver.GetCloudVsn()->SetShowErrors(false);
    theSqlDriver.SetCurrentEngine(m_local);
  }
  void TearDown() override {
    // The base class tears down on the local engine even when a test stopped on the web one. The
    // pointer is null if SetUp ended early.
    if (m_local) theSqlDriver.SetCurrentEngine(m_local);
    ConcurTest::TearDown();
    // The engines go before the service they are connected to; resetting the service first would
    // leave them connected to nothing.
    theSqlDriver.ReleaseEngines();
    m_service.reset();
  }
  // The number typed, then the boxes shown.
  void Transfer(CConcur& c, TestUser& user, const char* title, const char* number, void (CConcur::*command)(),
                const std::vector<std::pair<int, std::string>>& boxes) {
    // The dialog and the boxes are queued before the command runs, because the command opens them
    // itself and returns after they are answered.
    user.ExpectDialog(W(title), [number](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_FIND_COURSE_TEXTE, number);
      d.Press(VK_F2);
    });
    // Each text is a fragment of the box's message, and the boxes are answered in the order of the
    // list.
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    (c.*command)();
  }
  // Back on the local engine with event 1 and its one race loaded.
  void ExpectLocalAgain(CConcur& c, const char* after) {
    EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local) << after;
    EXPECT_EQ(base().GetEvenementText("Code"), "1") << after;
    CSqlTable* races = base().GetTable("Epreuve");
    ASSERT_TRUE(races);
    // The count alone does not tell the races apart, as races 2 and 3 also have one row each. The
    // code does, and so does Info, which would still read "PRIVE" if race 3 had stayed loaded.
    ASSERT_EQ(races->GetNbRows(), 1) << after;
    EXPECT_EQ(races->GetString("Code_evenement", 0), "1") << after;
    EXPECT_EQ(races->GetString("Info", 0), "") << after;
    EXPECT_EQ(c.Resultat()->GetString("Code_evenement", 0), "1") << after;
  }
  std::unique_ptr<LoopbackCloudService> m_service;
  // Borrowed from the driver, not owned; null until SetUp has passed its first checks.
  CSqlEngine* m_local = nullptr;
};

TEST_P(TransferCloud, ACommitteeUserCopiesItsCommitteesOnlyAndComesBackToItsEvent) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Run({"Insert Into Evenement (Code, Nom, Etat_inscription) Values (2, 'Web', 0)"});
  Person("VSN1", "A", "a", 2011, "01");
  Person("VSN2", "B", "b", 2011, "02");
  Person("VSN3", "C", "c", 2011, "03");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        // No number dialog is queued here: without an identity the command must stop at this box.
        user.Expect(IDOK, W("Vous Devez être identité sur le WEB V.S.N. !"));
        c.TransferToVsnWeb();
        // The access list has a blank after its comma, and VSN2 of committee 02 must still match.
        theSqlDriver.GetCloudVsn()->SetIdentity("dupont", "CR", "01, 02");
        // The competitors begin at grid row 2, so rows 2 to 4 are the three of them.
        c.m_grid.SetSelectedRange(2, 1, 4, c.m_grid.GetColumnCount() - 1);
        // The question comes before the race is looked up, so even an unknown number is confirmed
        // first.
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "9", &CConcur::TransferToVsnWeb,
                 {{IDYES, "vers la Base WEB V.S.N. dans la course 9 ?"},
                  {IDOK, "La course 9 n'existe pas sur le Web V.S.N. !"}});
        // The question counts the 3 selected, the last box the 2 copied: VSN3 belongs to committee
        // 03, which is not in the list.
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "2", &CConcur::TransferToVsnWeb,
                 {{IDYES, "Transfert des 3 concurrents sélectionnés vers la Base WEB V.S.N. dans la course 2 ?"},
                  {IDOK, "2 Concurrent(s) Transféré(s)!"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
        EXPECT_EQ(base().GetEvenementText("Code"), "1") << "the event shown is loaded again";
        EXPECT_EQ(c.Resultat()->GetString("Code_evenement", 0), "1");
        // A closed competition takes nobody.
        Run({"Update Evenement Set Etat_inscription = 1 Where Code = 2"});
        // The event was closed while the entry stayed open, so its state has to be read again at
        // this transfer.
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "2", &CConcur::TransferToVsnWeb,
                 {{IDYES, "dans la course 2 ?"}, {IDOK, "La compétition est Fermée ! Ajout Impossible !"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Comite From Resultat Where Code_evenement = 2 Order By 1"), "VSN1,01|VSN2,02");
  // One journal row per copy, with surname and first name joined and the name given to SetIdentity
  // as the user.
  EXPECT_EQ(Rows("Select Code_coureur, Identite, Type_action, Utilisateur From Resultat_Journal Where Code_evenement = 2 "
                 "Order By 1"),
            "VSN1,A a,A,dupont|VSN2,B b,A,dupont");
}

TEST_P(TransferCloud, OnTheWebBaseTheMenuOffersTheCopyToALocalRace) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Run({"Insert Into Evenement (Code, Nom) Values (3, 'Locale')"});
  Person("VSN1", "A", "a", 2011, "01");
  theSqlDriver.GetCloudVsn()->SetIdentity("dupont", "VSN", "");
  // The web engine is current before the entry opens, so event 1 is the web race here and event 3
  // plays the local one.
  theSqlDriver.SetCurrentEngine(theSqlDriver.GetCloudVsn());
  MenuSeen user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.ShowContextMenu();
        SelectCode(c, "VSN1");
        Transfer(c, user, "Numéro Course Locale ...", "3", &CConcur::TransferFromWebToLocal,
                 {{IDYES, "de la base Web dans la course locale 3 ?"}, {IDOK, "1 Concurrent(s) Transféré(s)!"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
      },
      user);
  // Gives 1 for an enabled item, 0 for a disabled one and -1 for one that is absent.
  auto item = [&](const char* text) {
    for (const auto& [t, enabled] : user.items)
      if (t == text) return enabled ? 1 : 0;
    return -1;
  };
  EXPECT_EQ(item("Collage Spécial"), 0) << "shown, not to be chosen";
  EXPECT_EQ(item("Transfert des Concurrents du Web vers une course locale"), 1);
  // The comparison is on the whole text, so the longer web-to-local label does not count as this
  // one.
  EXPECT_EQ(item("Transfert des Concurrents"), -1);
  // The competitor is copied, not moved: race 1 keeps its row.
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur From Resultat Order By 1"), "1,VSN1|3,VSN1");
}

TEST_P(TransferCloud, TheSchoolsWebBaseTakesTheUsersSchoolUnlessPrivateAndNamesWhatItRefused) {
  ASSERT_NO_FATAL_FAILURE(Event());
  WriteProfileString("CLOUD", "HOST_KLE", m_service->host().c_str());
  theSqlDriver.ConnectCloudKle(true);
  ASSERT_TRUE(theSqlDriver.GetCloudKle());
  theSqlDriver.GetCloudKle()->SetShowErrors(false);
  theSqlDriver.SetCurrentEngine(m_local);
  // Race 4 has no Epreuve row and must be answered like the unknown race 9.
  Run({"Insert Into Kle (Code, Nom) Values ('038', 'ESF Autrans')",
       "Insert Into Evenement (Code, Nom) Values (2, 'Web')", "Insert Into Evenement (Code, Nom) Values (3, 'Privee')",
       "Insert Into Evenement (Code, Nom) Values (4, 'Sans epreuve')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Info) Values (2, 1, null)",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Info) Values (3, 1, 'PRIVE')",
       // The web base refuses one competitor of race 2.
       "Create Trigger refuse_kle2 Before Insert On Resultat For Each Row If New.Code_coureur = 'KLE2' And "
       "New.Code_evenement = 2 Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If"});
  Person("KLE1", "A", "a");
  Person("KLE2", "B", "b");
  Person("KLE3", "C", "c");
  // The braces must reach the web base unchanged.
  Run({"Update Resultat Set Critere = 'x{t-3}' Where Code_coureur = 'KLE3'"});
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        const char* title = "Recherche Numéro Course sur le Web KLE ...";
        user.Expect(IDOK, W("Vous Devez être identité sur le WEB K.L.E. !"));
        c.TransferToKleWeb();
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local) << "refused before any visit";
        theSqlDriver.GetCloudKle()->SetIdentity("moniteur", "KLE", "038, 099");
        c.m_grid.SetSelectedRange(2, 1, 4, c.m_grid.GetColumnCount() - 1);
        for (const char* missing : {"9", "4"})
          Transfer(c, user, title, missing, &CConcur::TransferToKleWeb,
                   {{IDYES, std::string("vers la Base WEB K.L.E. dans la course ") + missing + " ?"},
                    {IDOK, std::string("La course ") + missing + " n'existe pas sur le Web K.L.E. !"}});
        ExpectLocalAgain(c, "an unknown race, a race without its races");
        // KLE3 comes after the refused KLE2 and is still copied, so one refusal does not end the
        // loop. The closing box names the refused competitor instead of giving a count.
        Transfer(c, user, title, "2", &CConcur::TransferToKleWeb,
                 {{IDYES, "Transfert des 3 concurrents sélectionnés vers la Base WEB K.L.E. dans la course 2 ?"},
                  {IDOK, "Concurrents non transférés : KLE2 B b"}});
        ExpectLocalAgain(c, "a copy refused");
        // With nothing refused this command shows no closing box, so the question is the one box
        // queued.
        Transfer(c, user, title, "3", &CConcur::TransferToKleWeb, {{IDYES, "dans la course 3 ?"}});
        ExpectLocalAgain(c, "every copy written");
        // School and team are set on the copies alone; the rows in the grid keep their own values.
        EXPECT_EQ(c.Resultat()->GetString("Critere", 2), "x{t-3}") << "the rows shown stay as they were";
        EXPECT_EQ(c.Resultat()->GetString("Centre", 0), "");
      },
      user);
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur, Centre, Equipe, Critere From Resultat Where Code_evenement > 1 "
                 "Order By 1, 2"),
            "2,KLE1,038,ESF Autrans,|2,KLE3,038,ESF Autrans,x{t-3}|3,KLE1,,,|3,KLE2,,,|3,KLE3,,,x{t-3}")
      << "the user's first school, but not on a private race";
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur, Utilisateur From Resultat_Journal Order By 1, 2"),
            "2,KLE1,moniteur|2,KLE3,moniteur|3,KLE1,moniteur|3,KLE2,moniteur|3,KLE3,moniteur")
      << "a refused copy leaves no journal row";
}

// Access is by club number: 12 stands for the pair "01" and "SC Autrans", and both must match.
// VSN2 has the committee without the club, VSN3 the club without the committee, so 1 of the 4
// goes.
TEST_P(TransferCloud, AClubUserCopiesTheCompetitorsOfItsClubsOnly) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Run({"Insert Into Evenement (Code, Nom, Etat_inscription) Values (2, 'Web', 0)",
       "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (12, '01', 'SC Autrans')",
       "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (13, '02', 'SC Meaudre')"});
  Person("VSN1", "A", "a", 2011, "01", "SC Autrans");
  Person("VSN2", "B", "b", 2011, "01", "SC Meaudre");  // the club's name under another committee
  Person("VSN3", "C", "c", 2011, "02", "SC Autrans");
  Person("VSN4", "D", "d", 2011, "03", "SC Lans");  // a club outside the access list
  theSqlDriver.GetCloudVsn()->SetIdentity("club", "CLUB", "12");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver&) {
        c.m_grid.SetSelectedRange(2, 1, 5, c.m_grid.GetColumnCount() - 1);
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "2", &CConcur::TransferToVsnWeb,
                 {{IDYES, "Transfert des 4 concurrents"}, {IDOK, "1 Concurrent(s) Transféré(s)!"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
        EXPECT_EQ(base().GetEvenementText("Code"), "1");
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Club From Resultat Where Code_evenement = 2"), "VSN1,SC Autrans");
}

// SetUp needs a MariaDB database to put behind the service, so SQLite is left out.
INSTANTIATE_TEST_SUITE_P(Engines, TransferCloud, ::testing::Values(Engine::MySql), EngineName);

}  // namespace
