// Login, sessions and the connection states of the cloud engine.
#include "tests/sql/cloud/CloudFixture.h"

class CloudLoginTest : public CloudServiceTest {
 protected:
  CSqlCloud engine{"CLOUD_VSN"};
};

TEST_F(CloudLoginTest, ALoginSendsTheProductNameAndKeepsTheSessionNumber) {
  service().SetNextSession(42);
  ASSERT_TRUE(engine.Connect(service().host().c_str(), "/inscription/adv/cloudVSN/", "", ""));
  EXPECT_EQ(engine.GetSession(), 42);
  EXPECT_TRUE(engine.IsConnected());
  auto requests = service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/inscription/adv/cloudVSN/cloudMain.php");
  EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"session", "cmd1"}));
  EXPECT_EQ(requests[0].Field("session"), "0");
  EXPECT_EQ(requests[0].Field("cmd1"), "6|NIVALO");

  // Every request carries the session, whose connection keeps its
  // temporary tables.
  db().Run("Create Table r (n int); Insert Into r Values (1), (2)");
  ASSERT_TRUE(engine.Execute("Select * Into #t From r"));
  CSqlRecord count;
  count.AddField(new CSqlField(new CSqlLong, "n"));
  ASSERT_TRUE(engine.Select("Select count(*) From #t", &count));
  EXPECT_EQ(count.GetValueAt(0)->GetLong(), 2);
  EXPECT_EQ(service().Requests().back().Field("session"), "42");

  // A second login is refused while logged in.
  TestUser user;
  user.Expect(IDOK, "CSqlCloud::Connect\nConnexion déja Ouverte ! \n"_w);
  EXPECT_FALSE(engine.Connect(service().host().c_str(), "/inscription/adv/cloudVSN/", "", ""));
  EXPECT_EQ(engine.GetErrorText(), "");

  // Close forgets the session without a request.
  const size_t before = service().RequestCount();
  EXPECT_TRUE(engine.Close());
  EXPECT_EQ(engine.GetSession(), -1);
  EXPECT_EQ(service().RequestCount(), before);
}

TEST_F(CloudLoginTest, ARefusedLoginLeavesTheEngineNotConnected) {
  service().SetLoginRefusal(3);
  EXPECT_FALSE(engine.Connect(service().host().c_str(), "/inscription/adv/cloudVSN/", "", ""));
  EXPECT_EQ(engine.GetSession(), -1);
  EXPECT_FALSE(engine.IsConnected());

  // The service refuses what a session it did not give sends.
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "n"));
  EXPECT_FALSE(engine.Select("Select 1", &record));

  // A host that does not answer fails the login too.
  CSqlCloud other("CLOUD_KLE");
  EXPECT_FALSE(other.Connect("127.0.0.1:1", "/adv/cloudKLE/", "", ""));
  EXPECT_EQ(other.GetSession(), -1);
}

TEST_F(CloudLoginTest, TheDllModeSendsNothingAndEveryRequestCarriesSessionZero) {
  ASSERT_TRUE(engine.Connect(service().host().c_str(), "/adv/cloudPrivate/", "dll", "dll"));
  EXPECT_EQ(service().RequestCount(), 0u);
  EXPECT_EQ(engine.GetSession(), 0);
  EXPECT_TRUE(engine.Execute("Select 1"));
  EXPECT_EQ(service().Requests().back().Field("session"), "0");
  EXPECT_TRUE(engine.Close());
  EXPECT_EQ(engine.GetSession(), 0);
  // Not logged in: a later Connect may log in.
  service().SetNextSession(7);
  EXPECT_TRUE(engine.Connect(service().host().c_str(), "/adv/cloudPrivate/", "", ""));
  EXPECT_EQ(engine.GetSession(), 7);
}

TEST_F(CloudLoginTest, WithoutTheFlagTheErrorsAccumulateInTheText) {
  service().SetNextSession(5);
  ASSERT_TRUE(engine.Connect(service().host().c_str(), "/adv/cloudKLE/", "", ""));
  engine.SetShowErrors(false);
  EXPECT_FALSE(engine.Connect(service().host().c_str(), "/adv/cloudKLE/", "", ""));
  EXPECT_FALSE(engine.Connect(service().host().c_str(), "/adv/cloudKLE/", "", ""));
  const CString once = "CSqlCloud::Connect\nConnexion déja Ouverte ! \n"_w;
  EXPECT_EQ(engine.GetErrorText(), once + once);
}
