/*
 * Checks how Windows font names are replaced by free fonts on disk, so that a document gets the
 * same font files on each machine. One test follows a face name to its family and file, one checks
 * the list shaped like the Windows font registry, and one the families reported by fontconfig. The
 * font files must be installed for these to pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Fonts.h"

// Face names match regardless of case, and an unknown one falls back to DejaVu Sans, whose slanted
// style is called Oblique and not Italic.
TEST(Fonts, SystemNamesMapToFixedFontFiles) {
  struct Case {
    const char* face;
    bool bold, italic;
    const char* family;
    const char* file;
  } cases[] = {
      {"Arial", false, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
      {"arial", true, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
      {"Arial Narrow", false, true, "Liberation Sans Narrow", "LiberationSansNarrow-Italic.ttf"},
      {"Times New Roman", true, true, "Liberation Serif", "LiberationSerif-BoldItalic.ttf"},
      {"Courier New", false, false, "Liberation Mono", "LiberationMono-Regular.ttf"},
      {"Tahoma", false, true, "DejaVu Sans", "DejaVuSans-Oblique.ttf"},
      {"Nom inconnu", false, false, "DejaVu Sans", "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.family), Fonts::SubstituteFamily(c.face)) << c.face;
    std::string file = Fonts::FontFile(c.face, c.bold, c.italic);
    EXPECT_EQ(c.file, std::filesystem::path(file).filename().string()) << c.face;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}

TEST(Fonts, RegistryShapeListsArialFirstAndEveryStyle) {
  std::vector<Fonts::RegisteredFont> fonts = Fonts::RegisteredFonts();
  // ASSERT stops the test here, so the fixed positions read below exist. The four Arial styles
  // take 0 to 3, and Arial Narrow follows at 4.
  ASSERT_GE(fonts.size(), 16u);
  EXPECT_EQ(CString("Arial (TrueType)"), fonts[0].valueName);
  EXPECT_EQ(CString("Arial Bold (TrueType)"), fonts[1].valueName);
  EXPECT_EQ(CString("Arial Bold Italic (TrueType)"), fonts[3].valueName);
  EXPECT_EQ(CString("Arial Narrow (TrueType)"), fonts[4].valueName);
}

TEST(Fonts, FontconfigListsTheFixedFamiliesSorted) {
  std::vector<CString> families = Fonts::InstalledFamilies();
  auto has = [&](const char* name) { return std::find(families.begin(), families.end(), CString(name)) != families.end(); };
  EXPECT_TRUE(has("Liberation Sans"));
  EXPECT_TRUE(has("DejaVu Sans"));
  for (size_t i = 1; i < families.size(); ++i) EXPECT_LE(families[i - 1].CompareNoCase(families[i]), 0);
}
