// Replies whose size or declared lengths would make the engine allocate far
// more than they hold.
#include "platform/Profile.h"
#include "tests/sql/cloud/CloudFixture.h"

namespace {

// The buffers a table's cells and column record hold.
int64_t HeldBytes(const CSqlTable& table) {
  int64_t bytes = 0;
  for (int c = 0; c < table.GetNbColumns(); ++c) {
    bytes += table.GetColumn(c)->GetValue()->GetSize();
    for (int r = 0; r < table.GetNbRows(); ++r) bytes += table.GetValueAt(c, r)->GetSize();
  }
  return bytes;
}

std::string Rows(int count, const std::string& row) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + row;
  return out;
}

}  // namespace

TEST_F(CloudEngineTest, ColumnsDeclaredLongerThanTheirDataTakeTheRoomOfTheData) {
  // 4.6 KB: two columns declared a megabyte long over 1,500 empty rows.
  const std::string reply = R"([{"return":0,"fields":[{"name":"a","type":253,"length":1048576},)"
                            R"({"name":"b","type":254,"length":1048576}],"table":[)" +
                            Rows(1500, R"(["",""])") + "]}]";
  service().QueueCannedReply(reply);
  std::unique_ptr<CSqlTable> table(engine->SelectTable("Select a, b From t"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNbColumns(), 2);
  ASSERT_EQ(table->GetNbRows(), 1500);
  EXPECT_LT(HeldBytes(*table), static_cast<int64_t>(reply.size()) * 4);
  EXPECT_EQ(table->GetString("a", 1499), "");

  // One long value among empty rows: each row holds its own text only.
  const std::string longText(200000, 'x');
  service().QueueCannedReply(R"([{"return":0,"fields":[{"name":"a","type":253,"length":1048576}],"table":[[")" +
                             longText + R"("],)" + Rows(1000, R"([""])") + "]}]");
  table.reset(engine->SelectTable("Select a From t"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNbRows(), 1001);
  EXPECT_EQ(table->GetString("a", 0).str(), longText);
  EXPECT_EQ(table->GetString("a", 1000), "");
  EXPECT_LT(HeldBytes(*table), 3 * 200000);

  // Lengths that the data fills keep their fixed class and capacity.
  service().QueueCannedReply(R"([{"return":0,"fields":[{"name":"nom","type":253,"length":20},)"
                             R"({"name":"code","type":254,"length":3}],"table":[)" +
                             Rows(2000, R"(["Dupont","ABC"])") + "]}]");
  table.reset(engine->SelectTable("Select nom, code From t"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetTypeNameAt(0), "varchar");
  EXPECT_EQ(table->GetColumn(0)->GetValue()->GetSize(), 21);
  EXPECT_EQ(table->GetTypeNameAt(1), "char");
  EXPECT_EQ(table->GetString("nom", 1999), "Dupont");
}

TEST_F(CloudEngineTest, ANullAfterALongTextDoesNotCarryItIntoItsRow) {
  // A growing text: a copy of the record takes the room its buffer has.
  CSqlTable table;
  table.AddColumn(Nullable(new CSqlField(new CSqlText, "notes")));
  const std::string longText(100000, 'y');
  service().QueueCannedReply(R"([{"return":0,"table":[[")" + longText + R"("],)" + Rows(500, "[\"\"]") + "," +
                             Rows(500, "[]") + "]}]");
  ASSERT_EQ(engine->SelectInto(&table, "Select notes From t"), 1001);
  EXPECT_EQ(table.GetString("notes", 0).str(), longText);
  EXPECT_TRUE(table.IsNull("notes", 1));
  EXPECT_TRUE(table.IsNull("notes", 1000));
  EXPECT_LT(HeldBytes(table), 3 * 100000);
}

TEST_F(CloudEngineTest, SchemaLengthsBeyondMySqlsOwnAreReadAsTextsOfAnyLength) {
  service().QueueCannedReply(
      R"J([{"return":0,"base":[{"table":"t","columns":[)J"
      R"J(["a","varchar(65535)","YES","","NULL",""],["b","varchar(1048576)","YES","","NULL",""],)J"
      R"J(["c","char(255)","YES","","NULL",""],["d","char(1048576)","YES","","NULL",""],)J"
      R"J(["e","varchar(99999999999999999999)","YES","","NULL",""]]}]}])J");
  CSqlBase base;
  engine->ReadSchema(&base, nullptr, "t");
  CSqlTable* t = base.GetTable("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->GetNbColumns(), 5);
  EXPECT_EQ(t->GetTypeNameAt(0), "varchar");
  EXPECT_EQ(t->GetColumn(0)->GetValue()->GetSize(), 65536);
  EXPECT_EQ(t->GetTypeNameAt(1), "string");
  EXPECT_EQ(t->GetTypeNameAt(2), "char");
  EXPECT_EQ(t->GetTypeNameAt(3), "string");
  EXPECT_EQ(t->GetTypeNameAt(4), "string");
}

// The reply limit is a setting of the installation, in the profile.
class CloudReplyLimitTest : public CloudEngineTest {
 protected:
  void SetUp() override {
    CloudEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
  }
  void TearDown() override {
    SetProfileName("");
    CloudEngineTest::TearDown();
  }
  TempDir m_dir;
};

TEST_F(CloudReplyLimitTest, AReplyLargerThanTheLimitIsRefusedWithItsReason) {
  WriteProfileString("HTTP", "MAX_REPLY_KB", "2");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlText, "t"));
  record.GetValueAt(0)->Set("avant");
  // Headers and body together: about 3 KB.
  service().QueueCannedReply(R"([{"return":0,"record":[")" + std::string(3000, 'z') + R"("]}])");
  EXPECT_FALSE(engine->Select("Select t From x", &record));
  EXPECT_EQ(record.GetStringAt(0), "avant");
  EXPECT_NE(engine->GetErrorText().Find("Réponse du serveur refusée : plus de 2 Ko"_w), -1)
      << engine->GetErrorText();

  // Under the limit the same engine reads its reply.
  service().QueueCannedReply(R"([{"return":0,"record":[")" + std::string(1000, 'z') + R"("]}])");
  EXPECT_TRUE(engine->Select("Select t From x", &record));
  EXPECT_EQ(record.GetStringAt(0).GetLength(), 1000);
}
