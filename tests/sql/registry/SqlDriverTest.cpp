/*
 * Checks the registry of engines against a cloud service run by the test, whose requests are
 * counted and read back. Connecting creates an engine and keeps it only if that succeeds; the Use
 * methods connect when needed and then make the engine current. Row operations go to the current
 * engine and, through the service, reach the test's database. Most tests use a registry of their
 * own, but some functions read the global one, which then has to be set up and put back.
 */
#include "sql/registry/SqlDriver.h"

#include "platform/Profile.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/cloud/SqlCloud.h"
#include "tests/support/CloudService.h"
#include "tests/support/TestSupport.h"

namespace {

// A registry of its own, with the service hosts set in a profile of the test.
class SqlDriverTest : public CloudServiceTest {
 protected:
  void SetUp() override {
    CloudServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The profile name comes first, since the settings below are written to whichever profile is
    // named at that moment.
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
    WriteProfileString("CLOUD", "HOST_KLE", service().host().c_str());
    WriteProfileString("CLOUD", "HOST_VSN", service().host().c_str());
  }
  void TearDown() override {
    // The profile name outlives the fixture, while its directory does not, so it is reset for the
    // tests that follow.
    SetProfileName("");
    CloudServiceTest::TearDown();
  }
  size_t Logins() const {
    size_t n = 0;
    for (const auto& r : m_service->Requests())
      if (r.Field("cmd1").rfind("6|", 0) == 0) ++n;
    return n;
  }

  TempDir m_dir;
  CSqlDriver driver;
};

}  // namespace

TEST_F(SqlDriverTest, UseCloudKleTwiceConnectsOnce) {
  service().SetNextSession(42);
  driver.UseCloudKle();
  ASSERT_NE(driver.GetCloudKle(), nullptr);
  EXPECT_EQ(driver.GetCurrentEngine(), driver.GetCloudKle());
  EXPECT_EQ(driver.GetCloudKle()->GetSession(), 42);
  EXPECT_EQ(driver.GetCloudKle()->GetConnectionName(), "CLOUD_KLE");
  EXPECT_EQ(driver.GetCloudKle()->GetKind(), SqlEngineCloud);
  // With no current engine, the second use has to set it again, and the request count shows that
  // it does so without a new login.
  driver.SetCurrentEngine(nullptr);
  driver.UseCloudKle();
  EXPECT_EQ(driver.GetCurrentEngine(), driver.GetCloudKle());
  EXPECT_EQ(service().RequestCount(), 1u);
  auto request = service().Requests()[0];
  EXPECT_EQ(request.path, "/adv/cloudKLE/cloudMain.php");
  EXPECT_EQ(request.FieldNames(), (std::vector<std::string>{"session", "cmd1"}));
  EXPECT_EQ(request.Field("cmd1"), "6|NIVALO");

  // The private service shares the host, never logs in, and has its path.
  driver.ConnectCloudPrivateKle();
  ASSERT_NE(driver.GetCloudPrivateKle(), nullptr);
  EXPECT_EQ(driver.GetCloudPrivateKle()->GetSession(), 0);
  EXPECT_EQ(driver.GetCloudPrivateKle()->GetServicePath(), "/adv/cloudPrivate/");
  // The count is still the one login of the first engine.
  EXPECT_EQ(service().RequestCount(), 1u);
}

TEST_F(SqlDriverTest, TheProductNameSentAtLoginIsASetting) {
  WriteProfileString("CLOUD", "PRODUCT", "AUTRE");
  driver.ConnectCloudVsn(false);
  ASSERT_NE(driver.GetCloudVsn(), nullptr);
  // The name written to the profile takes the place of NIVALO, which is sent when there is no such
  // setting.
  EXPECT_EQ(service().Requests().back().Field("cmd1"), "6|AUTRE");
  EXPECT_EQ(service().Requests().back().path, "/inscription/adv/cloudVSN/cloudMain.php");
}

TEST_F(SqlDriverTest, AFailedConnectShowsTheServiceMessageAndKeepsNoEngine) {
  // This engine is never connected; it only has to be a different object that must stay current
  // when the connection fails.
  CSqlEngine* local = new CSqlCloud("LOCAL");
  driver.SetLocalEngine(local);
  driver.SetCurrentEngine(local);
  service().SetLoginRefusal(3);
  {
    TestUser user;
    // One message is expected for each of the two UseCloudVsn calls below.
    user.Expect(IDOK, "ERREUR : Connexion à la Base Cloud VSN Impossible ! "_w);
    user.Expect(IDOK, "ERREUR : Connexion à la Base Cloud VSN Impossible ! "_w);
    driver.UseCloudVsn();
    EXPECT_EQ(driver.GetCloudVsn(), nullptr);
    EXPECT_EQ(driver.GetCloudVsnName(), "");
    EXPECT_EQ(driver.GetCurrentEngine(), local);
    // The next use tries again.
    driver.UseCloudVsn();
    // Two logins show that a failure is not remembered.
    EXPECT_EQ(Logins(), 2u);
  }
  // No host setting: nothing to reach, whatever the mode.
  WriteProfileString("CLOUD", "HOST_KLE", nullptr);
  TestUser user;
  // Both services take their host from HOST_KLE, so removing that one setting makes both fail.
  user.Expect(IDOK, "ERREUR : Connexion à la Base Cloud KLE Impossible ! "_w);
  user.Expect(IDOK, "ERREUR : Connexion à la Base Cloud KLE Private Impossible ! "_w);
  driver.ConnectCloudKle(true);
  driver.ConnectCloudPrivateKle();
  EXPECT_EQ(driver.GetCloudKle(), nullptr);
  EXPECT_EQ(driver.GetCloudPrivateKle(), nullptr);
}

// Restoring empties the previous engine in either case, but changes the current one only if the
// previous was a cloud engine of the registry. With local as previous, the KLE engine stays
// current.
TEST_F(SqlDriverTest, RestorePreviousEngineGivesTheRoleBackToACloudEngineOnly) {
  CSqlEngine* local = new CSqlCloud("LOCAL");
  driver.SetLocalEngine(local);
  driver.ConnectCloudKle(true);
  ASSERT_NE(driver.GetCloudKle(), nullptr);

  driver.SetCurrentEngine(local);
  driver.SetPreviousEngine(driver.GetCloudKle());
  driver.RestorePreviousEngine();
  EXPECT_EQ(driver.GetCurrentEngine(), driver.GetCloudKle());
  EXPECT_EQ(driver.GetPreviousEngine(), nullptr);

  driver.SetPreviousEngine(local);
  driver.RestorePreviousEngine();
  EXPECT_EQ(driver.GetCurrentEngine(), driver.GetCloudKle());
  EXPECT_EQ(driver.GetPreviousEngine(), nullptr);

  // The federation engine comes back through UseCloudVsn; connecting it
  // again keeps the engine that may be current.
  driver.ConnectCloudVsn(true);
  CSqlCloud* vsn = driver.GetCloudVsn();
  driver.ConnectCloudVsn(false);
  // The same pointer shows that no second engine was made, so a pointer held as current remains
  // valid.
  EXPECT_EQ(driver.GetCloudVsn(), vsn);
  driver.SetCurrentEngine(local);
  driver.SetPreviousEngine(driver.GetCloudVsn());
  driver.RestorePreviousEngine();
  EXPECT_EQ(driver.GetCurrentEngine(), driver.GetCloudVsn());
}

TEST_F(SqlDriverTest, CloudNamesAreTheUserTextsOfTheFederationAndSkiSchoolEngines) {
  // GetCloudName reads the global registry.
  theSqlDriver.ConnectCloudKle(true);
  theSqlDriver.ConnectCloudPrivateKle();
  ASSERT_NE(theSqlDriver.GetCloudKle(), nullptr);
  theSqlDriver.GetCloudKle()->SetIdentity("moniteur", "ESF", "01,02");
  theSqlDriver.GetCloudPrivateKle()->SetIdentity("prive", "", "");
  theSqlDriver.UseCloudKle();
  EXPECT_EQ(CSqlDriver::GetCloudName(), "moniteur");
  theSqlDriver.SetCurrentEngine(theSqlDriver.GetCloudPrivateKle());
  // The private engine has the user text "prive", yet it does not count for the cloud name.
  EXPECT_EQ(CSqlDriver::GetCloudName(), "");
  theSqlDriver.SetCurrentEngine(nullptr);
  EXPECT_EQ(theSqlDriver.GetCloudVsnName(), "");
}

TEST_F(SqlDriverTest, RowOperationsRunOnTheCurrentEngine) {
  db().Run("Create Table Club (Code int primary key, Nom varchar(20)); "
           "Insert Into Club Values (2, 'B'), (1, 'A')");
  driver.UseCloudKle();
  ASSERT_NE(driver.GetCurrentEngine(), nullptr);
  CSqlTable table("Club");
  table.AddColumn(new CSqlField(new CSqlLong, "Code"));
  table.AddColumn(new CSqlField(new CSqlVarChar(20), "Nom"));
  // The list holds column positions and ends with -1, so Code alone is the key.
  const int keys[] = {0, -1};
  table.SetKeyColumns(keys);
  EXPECT_EQ(driver.LoadTable(&table), 2);
  // Code 2 was inserted first, but row 0 is Code 1: the rows come in key order.
  EXPECT_EQ(table.GetString("Nom", 0), "A");

  table.SetString("Nom", 1, "Bis");
  // The new text is set in the table first; UpdateColumn then writes that cell to the row found by
  // its key.
  EXPECT_TRUE(driver.UpdateColumn(&table, 1, 1));
  EXPECT_EQ(db().Value("Select Nom From Club Where Code = 2"), "Bis");
  EXPECT_TRUE(driver.DeleteRow(&table, 0));
  EXPECT_EQ(db().Value("Select count(*) From Club"), "1");

  CSqlTable unnamed;
  // A table without a name gives 0 rows or false.
  EXPECT_EQ(driver.LoadTable(&unnamed), 0);
  EXPECT_FALSE(driver.DeleteRow(&unnamed, 0));

  std::unique_ptr<CSqlRecord> record;
  {
    // SqlSelectRecord works on the global registry, so that registry borrows this test's engine.
    // The old one is put back because the borrowed engine belongs to the test's own registry.
    CSqlEngine* saved = theSqlDriver.GetCurrentEngine();
    theSqlDriver.SetCurrentEngine(driver.GetCurrentEngine());
    record.reset(SqlSelectRecord("Select Code, Nom From Club Where Code = 99"));
    ASSERT_NE(record, nullptr);
    // No row matches, yet a record with its two fields comes back, and an index out of range reads
    // as null.
    EXPECT_EQ(record->GetFieldCount(), 2);
    EXPECT_TRUE(record->IsNullAt(-1));
    record.reset(SqlSelectRecord("Select Code, Nom From Club"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetStringAt(1), "Bis");
    theSqlDriver.SetCurrentEngine(saved);
  }
}
