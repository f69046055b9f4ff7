// File names of the edition files, made absolute on the program folder.
#include "editionfiles/EditionFileName.h"
#include "tests/editionfiles/EditionFilesFixture.h"

namespace {

// Resolves names against the program folder, which must be set before GetAppFolder is read. A
// leading ".\" is dropped; a name starting with a backslash or a drive, or an empty one, comes
// back unchanged.
TEST(EditionFileName, RelativeNamesAreTheProgramFolders) {
  ProgramFolder folder;
  const CString app = GetAppFolder();
  struct Case {
    CString name, resolved;
  } cases[] = {
      {".\\Edition\\Logos\\a.png", app + "Edition\\Logos\\a.png"},
      {"Edition\\H7HEAD.INI", app + "Edition\\H7HEAD.INI"},
      {"logo.png", app + "logo.png"},
      {"\\srv\\logos\\a.png", "\\srv\\logos\\a.png"},
      {"C:\\Logos\\a.png", "C:\\Logos\\a.png"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveEditionFileName(c.name), c.resolved) << c.name.str();
}

}  // namespace
