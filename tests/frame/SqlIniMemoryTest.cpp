#include "frame/SqlIniMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/Paths.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "tests/support/TestSupport.h"

namespace {

std::string ReadFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(IniMemory, BuiltOverItsOwnInMemoryEngine) {
  CSqlIniMemory store;
  CSqlEngine* engine = store.GetDriver().GetCurrentEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine, store.GetDriver().GetLocalEngine());
  EXPECT_EQ(engine->GetKind(), SqlEngineSqlite);
  EXPECT_EQ(store.GetDriver().GetLocalInstalled(), 0);
  EXPECT_FALSE(store.IsDirty());
  // Every column accepts null: a line with only its number goes in.
  EXPECT_TRUE(engine->Execute("Insert Into Ini (Id) Values (1)"));
  std::unique_ptr<CSqlTable> rows(engine->SelectTable("Select * From Ini"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetNbRows(), 1);
  EXPECT_EQ(rows->GetNbColumns(), 5);
}

TEST(IniMemory, WritesTheLinesInTheOrderOfTheirNumbers) {
  TempDir tmp;
  std::string native = tmp.file("memory.ini");
  CSqlIniMemory store;
  CSqlEngine* engine = store.GetDriver().GetCurrentEngine();
  ASSERT_TRUE(engine->Execute(
      "Insert Into Ini (Id, Data, Type, Section, Key) Values "
      "(3, 'b=2', 'K', 'S', 'B'), (1, '[S]', 'S', 'S', null), (2, 'a=1', 'K', 'S', 'A')"));
  EXPECT_FALSE(store.Save());  // no file name yet
  store.SetFileName(Paths::FromNative(native));
  store.SetDirty(true);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(ReadFile(native), "[S]\r\na=1\r\nb=2\r\n");
}

TEST(IniMemory, AFailedSaveLeavesTheOldFileAndADirtyStoreSavesOnDestruction) {
  TempDir tmp;
  std::string native = tmp.file("memory.ini");
  {
    CSqlIniMemory store;
    store.GetDriver().GetCurrentEngine()->Execute("Insert Into Ini (Id, Data) Values (1, 'x=1')");
    store.SetFileName(Paths::FromNative(native));
    store.SetDirty(true);
  }
  EXPECT_EQ(ReadFile(native), "x=1\r\n");

  CSqlIniMemory store;
  store.SetFileName(Paths::FromNative(native));
  store.GetTables().RemoveTable("Ini");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(native), "x=1\r\n");
}

}  // namespace
