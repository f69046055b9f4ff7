// The copy of result tables on the cloud engine: the loopback service runs
// it on a database of the MariaDB server.
#include "frame/Base.h"
#include "host/SampleCompetition.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "tests/support/CloudService.h"
#include "tests/support/TestSupport.h"

namespace {

class CopyCloudTest : public CloudServiceTest {
 protected:
  void SetUp() override {
    CloudServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CSqlMySqlChrono mysql("MySQL");
    mysql.Attach(db().OpenConnection());
    ASSERT_TRUE(sample::CreateSampleCompetition(mysql));
    ASSERT_TRUE(cloud.Connect(service().host().c_str(), "/adv/cloudKLE/", "dll", "dll"));
    previous = theSqlDriver.GetCurrentEngine();
    theSqlDriver.SetCurrentEngine(&cloud);
    cloud.ReadSchema(&base);
  }
  void TearDown() override {
    theSqlDriver.SetCurrentEngine(previous);
    CloudServiceTest::TearDown();
  }

  CSqlCloud cloud{"CLOUD_KLE"};
  CSqlEngine* previous = nullptr;
  CBase base;
};

TEST_F(CopyCloudTest, ResultTablesAreCopiedOnTheServiceSide) {
  EXPECT_TRUE(base.CopyTableEvenement("Resultat", 1, 90));
  EXPECT_EQ(db().Value("Select Count(*) From Resultat Where Code_evenement = 90"),
            std::to_string(sample::kSampleCompetitors));
  // Every entry as it was, under the new code.
  EXPECT_EQ(db().Value("Select Count(*) From Resultat a Join Resultat b On b.Code_coureur = a.Code_coureur And "
                       "b.Nom <=> a.Nom And b.Dossard <=> a.Dossard And b.Club <=> a.Club And b.An <=> a.An "
                       "Where a.Code_evenement = 1 And b.Code_evenement = 90"),
            std::to_string(sample::kSampleCompetitors));
  // Queued in a batch, the statements go when the copy ends its batch.
  cloud.BeginBatch();
  EXPECT_TRUE(base.CopyTableEvenement("Resultat_Manche", 1, 90));
  EXPECT_EQ(db().Value("Select Count(*) From Resultat_Manche Where Code_evenement = 90"),
            db().Value("Select Count(*) From Resultat_Manche Where Code_evenement = 1"));
  // A copy the service refuses, or of a table the base does not hold, is said failed.
  db().Run("Drop Table Resultat_Chrono");
  EXPECT_FALSE(base.CopyTableEvenement("Resultat_Chrono", 1, 90));
  EXPECT_FALSE(base.CopyTableEvenement("Pas_De_Table", 1, 90));
}

// The service applies each statement as it comes: no transaction can hold
// an event copy together, and one that failed part way would stay half
// written.
TEST_F(CopyCloudTest, WithoutTransactionsAnEventCopyIsRefusedBeforeAnythingIsWritten) {
  CBase full;
  cloud.ReadSchema(&full);
  ASSERT_TRUE(full.LoadReferenceTables()) << full.GetSchemaError().str();
  // A copy with its results would fail at this table, after the others.
  db().Run("Drop Table Resultat_Chrono");
  const char* const tables[] = {"Evenement", "Epreuve", "Epreuve_Alpine", "Epreuve_Alpine_Manche",
                                "Evenement_Parametre", "Resultat", "Resultat_Manche"};
  auto counts = [&] {
    std::vector<std::string> out;
    for (const char* t : tables) out.push_back(db().Value(std::string("Select Count(*) From ") + t));
    return out;
  };
  const std::vector<std::string> before = counts();
  service().ClearRequests();
  {
    TestUser user;
    user.Expect(IDOK, "Copie de l'événement impossible"_w);
    EXPECT_EQ(full.CopyEvenement(1, 60, true, false), -1);
  }
  EXPECT_EQ(counts(), before);
  // Only reads went to the service.
  for (const CloudRequest& r : service().Requests())
    for (const auto& field : r.fields) EXPECT_NE(field.second.rfind("1|", 0), 0u) << field.second;
}

}  // namespace
