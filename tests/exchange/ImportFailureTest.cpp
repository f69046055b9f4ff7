// A ranking-list import under failure: a database that cannot grow (the
// page limit of SQLite stands for a full file system) answers failure and
// keeps every row as it was; an import that succeeds leaves no error text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "sql/sqlite/SqlSqlite.h"
#include "tests/exchange/ListImportFixture.h"

namespace {

class ImportFailure : public ListImportTest {
 protected:
  void SetUp() override {
    ListImportTest::SetUp();
    Prepare({"parametres.txt", "disciplines-fis.txt", "fis.txt", "vsn.txt", "correspondance.txt", "nordique.txt",
             "listes.txt"},
            {"Insert Into Club (Matric, Code_comite, Nom_reduit) Values (12034, 'AP', 'SKI GAP')"});
  }

  // A federation list of that many licensees, the fixture's two first among
  // them under new names.
  void WriteLargeList(int licensees) {
    std::ofstream out(m_dir.file("vsn.txt"), std::ios::binary);
    for (int i = 0; i < licensees; ++i)
      out << i + 1 << "|A|" << 1001 + i << "|NOUVEAU" << i << "|Prenom|M|1995/04/02|12|34|2028/06/30|" << 50 + i % 40
          << "|" << i + 1 << "|1\n";
  }

  // Every row of every table, as text: what "exactly as before" compares.
  std::string Dump() {
    std::string all;
    std::unique_ptr<CSqlTable> tables(engine().SelectTable(
        "Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite_%' Order By name"));
    for (int t = 0; tables && t < tables->GetNbRows(); ++t) {
      const std::string name = tables->GetStringAt(0, t).str();
      std::unique_ptr<CSqlTable> rows(engine().SelectTable(("Select * From " + name).c_str()));
      std::vector<std::string> lines;
      for (int r = 0; rows && r < rows->GetNbRows(); ++r) lines.push_back(rows->GetRowText(r).str());
      std::sort(lines.begin(), lines.end());
      all += "[" + name + "]\n";
      for (const std::string& line : lines) all += line + "\n";
    }
    return all;
  }
};

}  // namespace

// Before the mend, rows went on one by one after SQLite ended the import's
// transaction: part of the new list stayed, over the old one's rankings.
TEST_P(ImportFailure, ADatabaseThatCannotGrowKeepsItsRowsAsTheyWere) {
  ASSERT_TRUE(Import(m_dir.file("listes.txt"))) << Joined();
  const std::string before = Dump();
  ASSERT_NE(before.find("DUPONT"), std::string::npos);
  WriteLargeList(20000);
  ASSERT_TRUE(engine().Execute("Vacuum"));
  std::unique_ptr<CSqlTable> pages(engine().SelectTable("PRAGMA page_count"));
  ASSERT_TRUE(pages && pages->GetNbRows() == 1);
  ASSERT_TRUE(engine().Execute(("PRAGMA max_page_count = " + pages->GetStringAt(0, 0).str()).c_str()));

  EXPECT_FALSE(Import(m_dir.file("listes.txt")));
  EXPECT_TRUE(Logged("!" + m_dir.file("vsn.txt") + W(" : l'écriture dans la base a échoué, le chargement est annulé")))
      << Joined();
  EXPECT_EQ(engine().GetTransactionCount(), 0);
  EXPECT_FALSE(engine().IsTransactionLost());
  EXPECT_TRUE(sqlite3_get_autocommit(static_cast<CSqlSqlite&>(engine()).GetHandle()));
  EXPECT_EQ(Dump(), before);

  // With room again the same import goes through whole.
  ASSERT_TRUE(engine().Execute("PRAGMA max_page_count = 1073741823"));
  ASSERT_TRUE(Import(m_dir.file("listes.txt"))) << Joined();
  EXPECT_EQ(Count("Coureur", "Code_coureur Like 'VSN%'"), 20000);
  EXPECT_EQ(Column("Select Nom From Coureur Where Code_coureur = 'VSN1001'"), "NOUVEAU0");
  EXPECT_TRUE(engine().GetErrorText().IsEmpty()) << engine().GetErrorText().GetString();
}

NIVALO_SQLITE_ONLY(ImportFailure);

namespace {

using ImportSuccess = ImportFailure;

}  // namespace

// The table flush that follows a load is refused to an ordinary account of
// the server, quietly: its text must not stay as the error of a call that
// succeeded.
TEST_P(ImportSuccess, AnImportThatSucceededLeavesNoErrorText) {
  engine().SetShowErrors(false);
  engine().Execute("Selct 1");
  ASSERT_FALSE(engine().GetErrorText().IsEmpty());
  ASSERT_TRUE(Import(m_dir.file("listes.txt"))) << Joined();
  EXPECT_TRUE(engine().GetErrorText().IsEmpty()) << engine().GetErrorText().GetString();
  EXPECT_EQ(Column("Select Nom From Coureur Where Code_coureur = 'VSN1001'"), "DUPONT");
}

NIVALO_BOTH_ENGINES(ImportSuccess);
