#include "results/WriteBack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "sql/SqlTable.h"
#include "tests/support/LocalDatabase.h"

namespace {

class CompetitorUpdateTest : public ::testing::TestWithParam<Engine> {
 protected:
  static constexpr int kFillers = 60;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(m_db.Open(GetParam(), "writes.db"));
    if (IsSkipped()) return;
    ASSERT_TRUE(engine().Execute(
        "Create Table T (Code_evenement integer, Code_coureur varchar(20), N integer, S varchar(20), D double)"));
    ASSERT_TRUE(engine().Execute("Insert Into T Values (1, 'A', 1, 'a', 1.5), (1, 'B''x', 2, 'b', 2.5), "
                                 "(1, 'C', 3, 'c', 3.5), (1, 'D', 4, 'd', 4.5), (2, 'A', 5, 'e', 5.5)"));
    // Enough competitors for SQLite to take bound rows.
    std::string fillers;
    for (int i = 0; i < kFillers; ++i) fillers += (i ? ", " : "") + std::string("(1, 'F") + std::to_string(i) + "', " + std::to_string(1000 + i) + ", 'f', 0)";
    ASSERT_TRUE(engine().Execute(("Insert Into T Values " + fillers).c_str()));
    m_db.Sent().clear();
  }
  CSqlEngine& engine() { return *theSqlDriver.GetCurrentEngine(); }

  // "code n s d" of each row of the table, nulls as "-", in code order.
  std::string Rows() {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        "Select Code_evenement, Code_coureur, N, S, D From T Where Code_coureur Not Like 'F%' "
        "Order By Code_evenement, Code_coureur"));
    std::string rows;
    // An empty text is read as null on one engine, as '' on the other.
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      for (int c = 0; c < 5; ++c)
        rows += (c ? " " : "") + (t->IsNullAt(c, r) || t->GetStringAt(c, r).IsEmpty()
                                      ? std::string("-")
                                      : "[" + t->GetStringAt(c, r).str() + "]");
      rows += "\n";
    }
    return rows;
  }

  // A statement count of the MariaDB session, as the server keeps it.
  long SessionCount(const char* name) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        ("Select Variable_value From information_schema.Session_status Where Variable_name = '" + std::string(name) +
         "'").c_str()));
    return t && t->GetNbRows() == 1 ? std::atol(t->GetStringAt(0, 0)) : -1;
  }

  bool SentContains(const char* text) {
    for (const std::string& s : m_db.Sent())
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  LocalDatabase m_db;
};

// Whole numbers, quoted texts (a doubled quote, an empty text that stays a
// value) and nulls: on SQLite bound to one prepared statement, on MariaDB
// in grouped statements, the same rows; a code given again takes its last
// values; other events and codes are left alone.
TEST_P(CompetitorUpdateTest, PlainValuesGoThroughOnePreparedStatement) {
  const bool server = GetParam() != Engine::Sqlite;
  const long updates = server ? SessionCount("COM_UPDATE") : 0, joined = server ? SessionCount("COM_UPDATE_MULTI") : 0;
  CompetitorUpdate update("T", {"N", "S"}, "Code_evenement = 1");
  update.Add("A", {"7", "'l''eau'"});
  update.Add("B'x", {"null", "''"});
  update.Add("C", {"-12", "NULL"});
  update.Add("A", {"8", "'x'"});
  for (int i = 0; i < kFillers; ++i) update.Add(("F" + std::to_string(i)).c_str(), {std::to_string(i).c_str(), "'g'"});
  ASSERT_TRUE(ExecuteAllOrNothing(&engine(), update.Writes(&engine())));
  EXPECT_EQ(Rows(),
            "[1] [A] [8] [x] [1.50]\n"
            "[1] [B'x] - - [2.50]\n"
            "[1] [C] [-12] - [3.50]\n"
            "[1] [D] [4] [d] [4.50]\n"
            "[2] [A] [5] [e] [5.50]\n");
  // The table reads an empty text as null: the database tells them apart.
  std::unique_ptr<CSqlTable> empty(engine().SelectTable("Select Code_coureur From T Where S = ''"));
  ASSERT_TRUE(empty && empty->GetNbRows() == 1);
  EXPECT_EQ(empty->GetStringAt(0, 0), "B'x");
  std::unique_ptr<CSqlTable> fillers(
      engine().SelectTable("Select Count(*), Min(N), Max(N) From T Where Code_coureur Like 'F%' And S = 'g'"));
  ASSERT_TRUE(fillers && fillers->GetNbRows() == 1);
  EXPECT_EQ(fillers->GetStringAt(0, 0) + " " + fillers->GetStringAt(1, 0) + " " + fillers->GetStringAt(2, 0), "60 0 59");
  if (server) {
    // One update joined with the values, none of the grouped statements.
    EXPECT_EQ(SessionCount("COM_UPDATE") - updates, 0);
    EXPECT_EQ(SessionCount("COM_UPDATE_MULTI") - joined, 1);
    return;
  }
  EXPECT_TRUE(SentContains("Update T Set N = ?, S = ? Where Code_evenement = 1 And Code_coureur = ?"));
  EXPECT_FALSE(SentContains("Case"));
  std::unique_ptr<CSqlTable> types(
      engine().SelectTable("Select typeof(N), typeof(S) From T Where Code_evenement = 1 And Code_coureur = 'A'"));
  ASSERT_TRUE(types && types->GetNbRows() == 1);
  EXPECT_EQ(types->GetStringAt(0, 0) + " " + types->GetStringAt(1, 0), "integer text");
}

// Start times of a large event pass nine digits (1,500,000,000 ms is the
// 50,000th start at 30 s intervals): still bound, a row each, on SQLite;
// past the 32-bit numbers, the grouped statements.
TEST_P(CompetitorUpdateTest, TenDigitWholeNumbersAreBoundToo) {
  CompetitorUpdate update("T", {"N"}, "Code_evenement = 1");
  update.Add("A", {"2147483647"});
  update.Add("B'x", {"-2147483648"});
  update.Add("C", {"1500000000"});
  for (int i = 0; i < kFillers; ++i) update.Add(("F" + std::to_string(i)).c_str(), {std::to_string(1000000000 + i).c_str()});
  ASSERT_TRUE(ExecuteAllOrNothing(&engine(), update.Writes(&engine())));
  EXPECT_EQ(Rows(),
            "[1] [A] [2147483647] [a] [1.50]\n"
            "[1] [B'x] [-2147483648] [b] [2.50]\n"
            "[1] [C] [1500000000] [c] [3.50]\n"
            "[1] [D] [4] [d] [4.50]\n"
            "[2] [A] [5] [e] [5.50]\n");
  std::unique_ptr<CSqlTable> fillers(engine().SelectTable("Select Min(N), Max(N) From T Where Code_coureur Like 'F%'"));
  ASSERT_TRUE(fillers && fillers->GetNbRows() == 1);
  EXPECT_EQ(fillers->GetStringAt(0, 0) + " " + fillers->GetStringAt(1, 0), "1000000000 1000000059");
  if (GetParam() != Engine::Sqlite) return;
  size_t bound = 0, grouped = 0;
  for (const std::string& s : m_db.Sent()) {
    if (s.find("Update T Set N = ? Where Code_evenement = 1 And Code_coureur = ?") != std::string::npos) ++bound;
    if (s.find("Case") != std::string::npos) ++grouped;
  }
  EXPECT_EQ(bound, 3u + kFillers) << "one bound row per competitor";
  EXPECT_EQ(grouped, 0u);
  m_db.Sent().clear();
  update.Add("C", {"2147483648"});
  update.Writes(&engine()).Run(&engine());
  EXPECT_TRUE(SentContains("Case Code_coureur"));
}

// A column of decimals (the points) is bound too on SQLite, each read as
// SQLite reads its literal: the same double in a number column, the
// double's own text in a text column.
TEST_P(CompetitorUpdateTest, DecimalsAreBoundAsTheirLiterals) {
  CompetitorUpdate update("T", {"D", "S"}, "Code_evenement = 1");
  update.Add("A", {"0.10", "12.50"});
  update.Add("B'x", {"null", "-3.25"});
  update.Add("C", {"-1.05", "null"});
  for (int i = 0; i < kFillers; ++i) update.Add(("F" + std::to_string(i)).c_str(), {"2.75", "7.5"});
  ASSERT_TRUE(ExecuteAllOrNothing(&engine(), update.Writes(&engine())));
  std::unique_ptr<CSqlTable> exact(engine().SelectTable(
      "Select Code_coureur From T Where Code_evenement = 1 And (D = 0.1 Or D = -1.05) Order By Code_coureur"));
  ASSERT_TRUE(exact && exact->GetNbRows() == 2) << "the literal's own double";
  EXPECT_EQ(exact->GetStringAt(0, 0) + " " + exact->GetStringAt(0, 1), "A C");
  std::unique_ptr<CSqlTable> nulls(engine().SelectTable("Select Code_coureur From T Where D Is Null"));
  ASSERT_TRUE(nulls && nulls->GetNbRows() == 1);
  EXPECT_EQ(nulls->GetStringAt(0, 0), "B'x");
  if (GetParam() != Engine::Sqlite) return;
  EXPECT_TRUE(SentContains("Update T Set D = Cast(? As Real), S = Cast(? As Real) Where Code_evenement = 1"));
  EXPECT_FALSE(SentContains("Case"));
  std::unique_ptr<CSqlTable> texts(
      engine().SelectTable("Select S, typeof(D) From T Where Code_evenement = 1 And Code_coureur In ('A', 'B''x') "
                           "Order By Code_coureur"));
  ASSERT_TRUE(texts && texts->GetNbRows() == 2);
  EXPECT_EQ(texts->GetStringAt(0, 0) + " " + texts->GetStringAt(1, 0) + " " + texts->GetStringAt(0, 1), "12.5 real -3.25");
}

// A value that is no plain literal keeps the grouped statements' texts,
// which write the same rows.
TEST_P(CompetitorUpdateTest, OtherValuesKeepTheGroupedStatements) {
  const struct {
    const char* what;
    const char* first;
    const char* second;
    const char* rows;
  } cases[] = {
      {"a decimal beside a whole number", "12.25", "1", "[1] [A] [12.25]\n[1] [B'x] [1.00]\n"},
      {"an expression", "N * 2", "null", "[1] [A] [2.00]\n[1] [B'x] -\n"},
      {"a number and a text in one column", "'7'", "8", "[1] [A] [7.00]\n[1] [B'x] [8.00]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_db.Sent().clear();
    const long updates = GetParam() != Engine::Sqlite ? SessionCount("COM_UPDATE") : 0;
    CompetitorUpdate update("T", {"D"}, "Code_evenement = 1");
    update.Add("A", {c.first});
    update.Add("B'x", {c.second});
    for (int i = 0; i < kFillers; ++i) update.Add(("F" + std::to_string(i)).c_str(), {"0"});
    ASSERT_TRUE(ExecuteAllOrNothing(&engine(), update.Writes(&engine())));
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        "Select Code_evenement, Code_coureur, D From T Where Code_evenement = 1 And Code_coureur In ('A', 'B''x') "
        "Order By Code_coureur"));
    std::string rows;
    for (int r = 0; t && r < t->GetNbRows(); ++r)
      for (int col = 0; col < 3; ++col)
        rows += (col ? " " : "") + (t->IsNullAt(col, r) ? std::string("-") : "[" + t->GetStringAt(col, r).str() + "]") +
                (col == 2 ? "\n" : "");
    EXPECT_EQ(rows, c.rows);
    if (GetParam() == Engine::Sqlite) {
      EXPECT_TRUE(SentContains("Case Code_coureur"));
    } else {
      // An expression reads the row it is written to: the grouped statements.
      EXPECT_EQ(SessionCount("COM_UPDATE") - updates, std::string(c.what) == "an expression" ? 1 : 0);
    }
  }
}

// A refused row takes the whole write back with it.
TEST_P(CompetitorUpdateTest, ARefusedRowLeavesEveryRowAsItWas) {
  ASSERT_TRUE(engine().Execute("Create Unique Index T_N On T (N)"));
  const std::string before = Rows();
  CompetitorUpdate update("T", {"N"}, "Code_evenement = 1");
  update.Add("A", {"9"});
  for (int i = 1; i < kFillers; ++i) update.Add(("F" + std::to_string(i)).c_str(), {std::to_string(100 + i).c_str()});
  update.Add("C", {"4"});  // D's number
  CString error;
  EXPECT_FALSE(ExecuteAllOrNothing(&engine(), update.Writes(&engine()), &error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(Rows(), before);
  // What the refused write left in the session does not stop the next one.
  update.Add("C", {"30"});
  ASSERT_TRUE(ExecuteAllOrNothing(&engine(), update.Writes(&engine())));
  EXPECT_EQ(Rows(),
            "[1] [A] [9] [a] [1.50]\n"
            "[1] [B'x] [2] [b] [2.50]\n"
            "[1] [C] [30] [c] [3.50]\n"
            "[1] [D] [4] [d] [4.50]\n"
            "[2] [A] [5] [e] [5.50]\n");
}

// A text longer than its column (21 characters into S, a varchar(20)) is
// refused, naming the column, by the grouped statements and by the bound
// rows alike; the rows stay as they were.
TEST_P(CompetitorUpdateTest, ATextLongerThanItsColumnIsRefusedWholeNamingTheColumn) {
  const std::string before = Rows();
  const std::string longer = "ABCDEFGHIJKLMNOPQRSTU";
  for (int competitors : {3, kFillers}) {
    SCOPED_TRACE(competitors);
    CompetitorUpdate update("T", {"S"}, "Code_evenement = 1");
    update.Add("A", {"'court'"});
    for (int i = 1; i < competitors; ++i) update.Add(("F" + std::to_string(i)).c_str(), {"'g'"});
    update.Add("C", {("'" + longer + "'").c_str()});
    CString error;
    EXPECT_FALSE(ExecuteAllOrNothing(&engine(), update.Writes(&engine()), &error));
    EXPECT_TRUE(error.Find("trop longue pour la colonne T.S (20 caract") >= 0 ||
                error.Find("trop longue pour la colonne S !") >= 0)
        << error.GetString();
    EXPECT_EQ(Rows(), before);
  }
  std::unique_ptr<CSqlTable> whole(engine().SelectTable("Select Count(*) From T Where S = 'g'"));
  ASSERT_TRUE(whole && whole->GetNbRows() == 1);
  EXPECT_EQ(whole->GetStringAt(0, 0), "0");
}

NIVALO_BOTH_ENGINES(CompetitorUpdateTest);

}  // namespace
