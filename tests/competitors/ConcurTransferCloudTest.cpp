// Copies of competitors to and from the federation's web base (the loopback
// cloud service over the test's MariaDB database): the user's committees,
// a closed competition, an unknown race, the journal of what was written,
// and the local base current again with its own event afterwards.
#include <gtest/gtest.h>

#include "sources/FindCourseDlg.h"
#include "sql/cloud/SqlCloud.h"
#include "tests/competitors/ConcurFixture.h"
#include "tests/support/CloudService.h"

namespace {

class MenuSeen : public TestUser {
 public:
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    for (const MenuItemChoice& i : request.items) items.push_back({cp1252::ToUtf8(i.text.str()), i.enabled});
    return 0;
  }
  std::vector<std::pair<std::string, bool>> items;
};

class TransferCloud : public ConcurTest {
 protected:
  void SetUp() override {
    ConcurTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const MariaDbDatabase* db = Database().MariaDb();
    ASSERT_TRUE(db);
    m_service = std::make_unique<LoopbackCloudService>(db->settings(), db->name());
    std::string error;
    ASSERT_TRUE(m_service->Start(error)) << error;
    WriteProfileString("CLOUD", "HOST_VSN", m_service->host().c_str());
    m_local = theSqlDriver.GetCurrentEngine();
    theSqlDriver.ConnectCloudVsn(true);
    ASSERT_TRUE(theSqlDriver.GetCloudVsn());
    theSqlDriver.GetCloudVsn()->SetShowErrors(false);
    theSqlDriver.SetCurrentEngine(m_local);
  }
  void TearDown() override {
    if (m_local) theSqlDriver.SetCurrentEngine(m_local);
    ConcurTest::TearDown();
    theSqlDriver.ReleaseEngines();
    m_service.reset();
  }
  // The number typed, then the boxes shown.
  void Transfer(CConcur& c, TestUser& user, const char* title, const char* number, void (CConcur::*command)(),
                const std::vector<std::pair<int, std::string>>& boxes) {
    user.ExpectDialog(W(title), [number](HWND w) {
      DialogDriver d(w);
      d.TypeInto(IDC_FIND_COURSE_TEXTE, number);
      d.Press(VK_F2);
    });
    for (const auto& [answer, text] : boxes) user.Expect(answer, W(text.c_str()).c_str());
    (c.*command)();
  }
  std::unique_ptr<LoopbackCloudService> m_service;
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
        user.Expect(IDOK, W("Vous Devez être identité sur le WEB V.S.N. !"));
        c.TransferToVsnWeb();
        theSqlDriver.GetCloudVsn()->SetIdentity("dupont", "CR", "01, 02");
        c.m_grid.SetSelectedRange(2, 1, 4, c.m_grid.GetColumnCount() - 1);
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "9", &CConcur::TransferToVsnWeb,
                 {{IDYES, "vers la Base WEB V.S.N. dans la course 9 ?"},
                  {IDOK, "La course 9 n'existe pas sur le Web V.S.N. !"}});
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "2", &CConcur::TransferToVsnWeb,
                 {{IDYES, "Transfert des 3 concurrents sélectionnés vers la Base WEB V.S.N. dans la course 2 ?"},
                  {IDOK, "2 Concurrent(s) Transféré(s)!"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
        EXPECT_EQ(base().GetEvenementText("Code"), "1") << "the event shown is loaded again";
        EXPECT_EQ(c.Resultat()->GetString("Code_evenement", 0), "1");
        // A closed competition takes nobody.
        Run({"Update Evenement Set Etat_inscription = 1 Where Code = 2"});
        Transfer(c, user, "Recherche Numéro Course sur le Web VSN ...", "2", &CConcur::TransferToVsnWeb,
                 {{IDYES, "dans la course 2 ?"}, {IDOK, "La compétition est Fermée ! Ajout Impossible !"}});
        EXPECT_EQ(theSqlDriver.GetCurrentEngine(), m_local);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Comite From Resultat Where Code_evenement = 2 Order By 1"), "VSN1,01|VSN2,02");
  EXPECT_EQ(Rows("Select Code_coureur, Identite, Type_action, Utilisateur From Resultat_Journal Where Code_evenement = 2 "
                 "Order By 1"),
            "VSN1,A a,A,dupont|VSN2,B b,A,dupont");
}

TEST_P(TransferCloud, OnTheWebBaseTheMenuOffersTheCopyToALocalRace) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Run({"Insert Into Evenement (Code, Nom) Values (3, 'Locale')"});
  Person("VSN1", "A", "a", 2011, "01");
  theSqlDriver.GetCloudVsn()->SetIdentity("dupont", "VSN", "");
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
  auto item = [&](const char* text) {
    for (const auto& [t, enabled] : user.items)
      if (t == text) return enabled ? 1 : 0;
    return -1;
  };
  EXPECT_EQ(item("Collage Spécial"), 0) << "shown, not to be chosen";
  EXPECT_EQ(item("Transfert des Concurrents du Web vers une course locale"), 1);
  EXPECT_EQ(item("Transfert des Concurrents"), -1);
  EXPECT_EQ(Rows("Select Code_evenement, Code_coureur From Resultat Order By 1"), "1,VSN1|3,VSN1");
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferCloud, ::testing::Values(Engine::MySql), EngineName);

}  // namespace
