// The competitor tools when the MariaDB server goes during their run: on a
// private server of the tests' own (the test command's server is shared),
// killed and started again by its process id.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "competitors/ToolsConcurColumnDlg.h"
#include "sql/mysql/SqlMySql.h"
#include "tests/competitors/OutilsFixture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ServerSupport.h"

namespace {

const char* const kDatabase = "nivalo_outils_perte";

// The scripted user, and a step of the test run once when a box holding
// the text shows (the server started again while the tool reads).
class HookedUser : public TestUser {
 public:
  void When(const char* textPart, std::function<void()> step) {
    m_part = W(textPart);
    m_step = std::move(step);
  }
  int MessageBox(const MessageBoxRequest& request) override {
    const int answer = TestUser::MessageBox(request);
    if (m_step && request.text.Find(m_part) >= 0) std::exchange(m_step, nullptr)();
    return answer;
  }

 private:
  CString m_part;
  std::function<void()> m_step;
};

// The fixture's event on the private server, through an engine that opens
// its own connection (it can open it again once the server is back).
class OutilsServerLoss : public OutilsTest {
 protected:
  static void SetUpTestSuite() {
    s_server = new PrivateServer;
    if (!s_server->Start(kDatabase, s_why)) {
      delete s_server;
      s_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    OutilsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!s_server) {
      if (ServersRequired()) FAIL() << s_why;
      GTEST_SKIP() << s_why;
    }
    std::string why;
    ASSERT_TRUE(s_server->Root(std::string("DROP DATABASE IF EXISTS ") + kDatabase, why)) << why;
    ASSERT_TRUE(s_server->Root(std::string("CREATE DATABASE ") + kDatabase + " CHARACTER SET latin1", why)) << why;
    auto* engine = new CSqlMySqlChrono("MySQL");
    ASSERT_TRUE(engine->Connect(s_server->Address().c_str(), kDatabase, "nivalo", "nivalo-test"))
        << engine->GetErrorText().str();
    ASSERT_NO_FATAL_FAILURE(MoveTo(engine));
    ASSERT_NO_FATAL_FAILURE(Event());
    // What the total update would write: the nation of a licensee, his
    // birth year from his licence.
    Person("VSN1", "A", "a");
    Run({"Update Resultat Set Nation = 'SUI'",
         "Insert Into Coureur (Code_coureur, Naissance) Values ('VSN1', '2005-03-12')"});
  }
  void TearDown() override {
    if (s_server) s_server->Restart();
    OutilsTest::TearDown();
  }
  // The event's row read on a connection of its own, once the server is back.
  static std::string Written() {
    CSqlMySqlChrono reader("MySQL");
    reader.SetShowErrors(false);
    if (!reader.Connect(s_server->Address().c_str(), kDatabase, "nivalo", "nivalo-test")) return "<no connection>";
    std::unique_ptr<CSqlTable> t(reader.SelectTable("Select Code_coureur, Nation, An From Resultat"));
    if (!t || t->GetNbRows() != 1) return "<error>";
    return t->GetStringAt(0, 0).str() + "," + t->GetStringAt(1, 0).str() + "," + t->GetStringAt(2, 0).str();
  }

  static PrivateServer* s_server;
  static std::string s_why;
};

PrivateServer* OutilsServerLoss::s_server = nullptr;
std::string OutilsServerLoss::s_why;

// Before, the engine said the loss, then the tool its "Traitement
// interrompu", and the status line was left empty.
TEST_P(OutilsServerLoss, ALossDuringTheTotalUpdateIsOneBoxAndTheStatusLineSaysIt) {
  HookedUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        s_server->Kill();
        user.ExpectMenu(255)
            .Expect(IDYES, "Confirmation Mise à Jour ?"_w)
            .Expect(IDOK, "La connexion au serveur MariaDB n'a pas pu être rétablie !"_w);
        d.Press(VK_F2);
        EXPECT_EQ(Info(d), "Traitement interrompu : rien n'a été écrit ! ");
      },
      user);
  EXPECT_EQ(user.Shown().size(), 2u) << Boxes(user);
  ASSERT_TRUE(s_server->Restart());
  EXPECT_EQ(Written(), "VSN1,SUI,2011");
}

// The server back between the reads and the writes: the reads of the
// licensees had failed, and the writes went through without the birth year
// they would have given (the nation written, the year not).
TEST_P(OutilsServerLoss, ARunWhoseReadsFailedWritesNothingWhenTheServerIsBack) {
  HookedUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        s_server->Kill();
        user.When("n'a pas pu être rétablie", [&] { ASSERT_TRUE(s_server->Restart()); });
        user.ExpectMenu(255)
            .Expect(IDYES, "Confirmation Mise à Jour ?"_w)
            .Expect(IDOK, "n'a pas pu être rétablie"_w)
            .Expect(IDOK, "elle a été rétablie."_w);
        d.Press(VK_F2);
        EXPECT_EQ(Info(d), "Traitement interrompu : rien n'a été écrit ! ");
      },
      user);
  EXPECT_EQ(user.Shown().size(), 3u) << Boxes(user);
  EXPECT_EQ(Written(), "VSN1,SUI,2011");
}

// The column tool reads nothing before its write: the write's refusal, then
// the list read again, each said the loss.
TEST_P(OutilsServerLoss, ALossDuringTheColumnToolIsOneBox) {
  HookedUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        user.ExpectDialog("Modification des Colonnes", [&](HWND w) {
          DialogDriver c(w);
          c.Select(IDC_TOOLS_COLUMN_COLONNE, "Nation");
          c.TypeInto(IDC_TOOLS_COLUMN_ANCIENNE, "SUI");
          c.TypeInto(IDC_TOOLS_COLUMN_NOUVELLE, "ITA");
          s_server->Kill();
          user.Expect(IDYES, "Confirmation Traitement ?").Expect(IDOK, "Connexion au serveur MariaDB perdue"_w);
          c.Press(VK_F2);
          c.Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_COLONNES);
      },
      user);
  EXPECT_EQ(user.Shown().size(), 2u) << Boxes(user);
  ASSERT_TRUE(s_server->Restart());
  EXPECT_EQ(Written(), "VSN1,SUI,2011");
}

// The fixture starts on SQLite and moves to the private server.
INSTANTIATE_TEST_SUITE_P(PrivateServer, OutilsServerLoss, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
