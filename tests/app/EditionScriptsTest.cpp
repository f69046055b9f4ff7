// The editions' script store of the application object and its INI store.
#include <gtest/gtest.h>

#include "frame/SqlIniMemory.h"
#include "app/Nivalo_dllApp.h"

namespace {

TEST(EditionScripts, CarryAnEmptyInMemoryIniStoreOverItsOwnEngine) {
  auto* store = dynamic_cast<CSqlIniMemory*>(theApp.GetEditionScripts().GetIniStore());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsDirty());
  EXPECT_TRUE(store->GetFileName().IsEmpty());
  ASSERT_NE(store->GetDriver().GetCurrentEngine(), nullptr);
  EXPECT_NE(store->GetDriver().GetCurrentEngine(), theSqlDriver.GetCurrentEngine());
}

}  // namespace
