// The menu file's working copy: what the configuration reads and writes,
// and what its commit makes of the menu file.
#include "editionfiles/EditionWorkingCopy.h"

#include <filesystem>

#include "platform/Files.h"
#include "tests/editionfiles/EditionFilesFixture.h"

namespace {

const char* const kMenu = "[MENU::]\r\nALP_DEPART=Liste de Départ\r\n";
const char* const kValidated = "[MENU::]\r\nALP_DEPART=Départs du Jour\r\n";

TEST(EditionWorkingCopy, TheCopyIsMadeCommittedOrRefusedWithoutLosingTheMenuFile) {
  ProgramFolder folder;
  folder.Write("Edition/ALPIN.INI", kMenu);
  const CString menu = folder.Path("Edition/ALPIN.INI");

  // Made: the copy's name, holding the menu file's text.
  ASSERT_EQ(MakeWorkingCopy(menu), WorkingCopyName(menu));
  EXPECT_EQ(folder.Read("Edition/ALPIN.INI.BAK"), cp1252::FromUtf8(kMenu));

  // Committed: the menu file holds what was validated in the copy.
  folder.Write("Edition/ALPIN.INI.BAK", kValidated);
  EXPECT_TRUE(CommitWorkingCopy(menu));
  EXPECT_EQ(folder.Read("Edition/ALPIN.INI"), cp1252::FromUtf8(kValidated));

  // No copy: the commit answers false, and the menu file stays as it was.
  ASSERT_TRUE(Files::RemoveFile(WorkingCopyName(menu)));
  EXPECT_FALSE(CommitWorkingCopy(menu));
  EXPECT_EQ(folder.Read("Edition/ALPIN.INI"), cp1252::FromUtf8(kValidated));
  EXPECT_FALSE(std::filesystem::exists(Paths::ForReading(WorkingCopyName(menu))));
}

TEST(EditionWorkingCopy, ACopyThatCannotBeMadeGivesTheMenuFileItself) {
  ProgramFolder folder;
  folder.Write("Edition/ALPIN.INI", kMenu);
  const CString menu = folder.Path("Edition/ALPIN.INI");
  // Something that is not a file stands where the copy goes.
  std::filesystem::create_directories(Paths::ForWriting(WorkingCopyName(menu)) + "/x");
  EXPECT_EQ(MakeWorkingCopy(menu), menu);
  EXPECT_EQ(folder.Read("Edition/ALPIN.INI"), cp1252::FromUtf8(kMenu));
}

}  // namespace
