/*
 * Checks small helpers for rounding, years, texts, paths, the profile, fonts, the machine number
 * and a stored date, mostly through tables of inputs and expected results. HelpersTest gives the
 * cases that touch files or the profile a program folder, a data folder and a profile inside a
 * TempDir. Those settings, like the clock and the machine identifier set by other cases, act
 * beyond the object that sets them. The fixture and the clock scopes therefore put theirs back
 * when they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame/SharedHelpers.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MachineId.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "sql/SqlDate.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"
#include "tests/support/TestSupport.h"

namespace {

// The temporary stream is destroyed at the end of the statement, which closes the file, so the
// bytes can be read right after the call.
void Put(const std::string& native, const std::string& bytes) { std::ofstream(native, std::ios::binary) << bytes; }

// A program folder, a data folder and a profile of their own.
class HelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the program folder is created here. The data folder is left to GetCommonAppDataFolder,
    // which a case below expects to create it.
    std::filesystem::create_directories(tmp.file("prog"));
    SetAppFolder(tmp.file("prog").c_str());
    Paths::SetDataFolder(tmp.file("data").c_str());
    SetProfileName(Paths::FromNative(tmp.file("test.ini")));
  }
  void TearDown() override {
    SetAppFolder("");
    Paths::SetDataFolder("");
    SetProfileName("");
  }
  TempDir tmp;
};

}  // namespace

TEST(Rounding, TwoDecimalsHalfAwayFromZeroOverTheWholeRange) {
  struct Case {
    double x, expected;
  } cases[] = {
      {1.235, 1.24},  // stored as 1.2349999...
      {1.2345, 1.23},
      {1.239, 1.24},
      {0.004, 0.0},
      {2.675, 2.68},  // stored as 2.67499999...
      {0.005, 0.01},
      {12.0, 12.0},
      {-1.235, -1.24},
      {-1.2345, -1.23},
      {-0.004, 0.0},
      {21474836.475, 21474836.48},  // beyond 2^31 thousandths
      {3000000000.125, 3000000000.13},
      {-3000000000.125, -3000000000.13},
      {1e16, 1e16},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.expected, RoundTo2Decimals(c.x)) << c.x;
  // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign of the zero needs a check of its
  // own.
  EXPECT_FALSE(std::signbit(RoundTo2Decimals(-0.004)));
  EXPECT_TRUE(std::isnan(RoundTo2Decimals(NAN)));
}

// Every hundredth from 0 to 999.99 with a third decimal just below and at
// the half, and with the binary form of its text (some lie just below
// their decimal value, others just above): 8.004 gives 8.00, 8.005 8.01.
// A thousandths digit 4 followed by 999999 counts as a 5.
TEST(Rounding, TwoDecimalsJustAroundEveryHalfHundredth) {
  // The tail is appended to the two decimals. For 800 hundredths "4999990" gives 8.004999990 and
  // must stay 8.00, while "4999999" gives 8.004999999 and must become 8.01.
  const struct {
    const char* tail;  // after the two decimals
    int up;            // hundredths added
  } tails[] = {{"4", 0}, {"49", 0}, {"4999990", 0}, {"4999999", 1}, {"5", 1}, {"50001", 1}, {"0", 0}, {"9", 1}};
  int wrong = 0;
  for (int hundredths = 0; hundredths < 100000; ++hundredths) {
    for (const auto& t : tails) {
      char text[32];
      std::snprintf(text, sizeof text, "%d.%02d%s", hundredths / 100, hundredths % 100, t.tail);
      const double x = std::strtod(text, nullptr);
      const double expected = (hundredths + t.up) / 100.0;
      if (RoundTo2Decimals(x) != expected || RoundTo2Decimals(-x) != (expected == 0 ? 0.0 : -expected)) {
        // 800000 texts are tried, so only the first ten failures are reported and the rest are
        // merely counted.
        if (++wrong <= 10) ADD_FAILURE() << text << " gives " << RoundTo2Decimals(x);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  const struct {
    double x, expected;
  } below[] = {{8.004, 8.00}, {12.344, 12.34}, {2.054, 2.05}, {0.584, 0.58}, {1.005, 1.01}};
  for (const auto& c : below) EXPECT_EQ(RoundTo2Decimals(c.x), c.expected) << c.x;
}

TEST(Rounding, IntegersAndFloors) {
  struct Case {
    // The value is rounded once, not first to hundredths: 2.4995 would become 2.50 and then 3, but
    // 2 is expected. Halves go away from zero, so -2.5 gives -3.
    double x, expected;
  } toInt[] = {
      {2.4995, 2}, {2.5, 3}, {2.999, 3}, {0.4, 0}, {-2.5, -3}, {-2.4995, -2}, {-0.4, 0},
      {3000000000.5, 3000000001.0}, {-3000000000.5, -3000000001.0}, {1e17, 1e17},
  };
  for (const Case& c : toInt) EXPECT_DOUBLE_EQ(c.expected, RoundToInt(c.x)) << c.x;
  EXPECT_FALSE(std::signbit(RoundToInt(-0.4)));
  EXPECT_DOUBLE_EQ(1.23, FloorTo2Decimals(1.239));
  // The floor goes towards minus infinity, not towards zero: -1.231 gives -1.24.
  EXPECT_DOUBLE_EQ(-1.24, FloorTo2Decimals(-1.231));
}

TEST(ExpandYear, TwoDigitBirthYearsNeverLieInTheFuture) {
  {
    // Fixes today's date for this block, so the results do not depend on the day of the run. In
    // 2025 the year 25 can still be 2025, but 26 would lie ahead and becomes 1926. 105 counts from
    // 1900 and gives 2005; four-digit years stay.
    Clock::VirtualTimeScope now(2025, 6, 1);
    struct Case {
      int y, expected;
    } cases[] = {
        {21, 2021}, {25, 2025}, {26, 1926}, {20, 2020}, {0, 2000},
        {99, 1999}, {105, 2005}, {1985, 1985}, {1921, 1921}, {2010, 2010},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ExpandYear(c.y)) << c.y;
  }
  Clock::VirtualTimeScope earlier(2019, 12, 31);
  EXPECT_EQ(2019, ExpandYear(19));
  EXPECT_EQ(1920, ExpandYear(20));
}

TEST(Texts, WidthsDigitsNumbersAndAddresses) {
  // The width pads short texts, on the left unless padRight is set. A longer text keeps its full
  // length unless cut is set: "12345678" at width 6 stays whole or becomes "123456".
  struct Fit {
    const char* in;
    int width;
    bool cut, padRight;
    const char* out;
  } fits[] = {
      {"1234", 6, false, false, "001234"}, {"1234", 6, false, true, "123400"},
      {"12345678", 6, false, false, "12345678"}, {"12345678", 6, true, false, "123456"},
      {"123456", 6, true, true, "123456"},
  };
  for (const Fit& f : fits) {
    CString s(f.in);
    FitTextWidth(s, f.width, '0', f.cut, f.padRight);
    EXPECT_EQ(CString(f.out), s) << f.in;
  }
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_FALSE(IsAllDigits("-12"));

  // Compared as numbers, since as texts "12.5" would sort before "3". The chosen text is returned
  // as written, and an empty one gives way to the other.
  EXPECT_EQ(CString("3"), MinNumericText("12.5", "3"));
  EXPECT_EQ(CString("7"), MinNumericText("", "7"));
  EXPECT_EQ(CString("7"), MinNumericText("7", ""));
  EXPECT_EQ(CString("3.0"), MinNumericText("3", "3.0"));  // b on a tie

  // The largest 32-bit value; formatted as signed it would read -1.
  EXPECT_EQ(CString("4294967295"), FormatUnsigned(4294967295u));

  // An address needs something before the "@", and after it a dot with something behind it.
  struct Mail {
    const char* text;
    bool ok;
  } mails[] = {
      {"a@b.fr", true}, {"@b.fr", false}, {"jean.dupont@club", false},
      {"jean@club.", false}, {"x@y.z", true}, {"", false},
  };
  for (const Mail& m : mails) EXPECT_EQ(m.ok, IsEmailAddress(m.text)) << m.text;
}

// A column that the record lacks reads as an empty text, never as an error.
TEST(Texts, RecordColumnsAsText) {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Code"));
  record.AddField(new CSqlField(new CSqlString, "Nom"));
  record.SetLong("Code", 12);
  EXPECT_EQ(RecordText(record, "Code"), CString("12"));
  EXPECT_EQ(RecordText(record, "Nom"), CString());
  EXPECT_EQ(RecordText(record, "Absente"), CString());
}

TEST(Texts, NameKeysIgnoreAccentsAndPunctuation) {
  struct Case {
    const char* in;
    const char* key;
  } cases[] = {
      {"Lefèvre-D'Aubigné", "LEFEVREDAUBIGNE"},
      {"Müller, Jean-François", "MULLERJEANFRANCOIS"},
      {"N° 12 & \"Cie\" = x_y.z:w", "N12CIEXYZW"},
      {"Île Ôté Ûr Çà", "ILEOTEURCA"},
  };
  // Both texts are converted from UTF-8 to Windows-1252 first, the form in which the helper is
  // tested. Spaces, quotes and signs such as "°" and "_" vanish, so "x_y.z:w" ends as "XYZW".
  for (const Case& c : cases)
    EXPECT_EQ(CString(cp1252::FromUtf8(c.key)), SimplifyNameKey(cp1252::FromUtf8(c.in).c_str())) << c.in;
}

TEST(PathParts, SplitAsThePlatformDoes) {
  EXPECT_EQ(CString("C:\\Prog\\"), GetDriveAndDir("C:\\Prog\\Lib.dll"));
  // A drive without a folder gives just "C:", with no backslash added; with a folder the closing
  // backslash is kept.
  EXPECT_EQ(CString("C:"), GetDriveAndDir("C:Lib.dll"));
  EXPECT_EQ(CString(""), GetDriveAndDir("Lib.dll"));
  EXPECT_EQ(CString("Lib"), GetFileTitle("C:\\Prog\\Lib.dll", false));
  EXPECT_EQ(CString("Lib.dll"), GetFileTitle("C:\\Prog\\Lib.dll", true));
  // Only the last dot of the file name counts, so "archive.tar.gz" gives ".gz". The dot in the
  // folder "a.b" does not make an extension in the next check.
  EXPECT_EQ(CString(".gz"), GetFileExtension("\\a.b\\archive.tar.gz"));
  EXPECT_EQ(CString(""), GetFileExtension("\\a.b\\archive"));
  EXPECT_EQ(CString("archive"), GetFileTitle("\\a.b\\archive", false));
}

TEST_F(HelpersTest, AppRelativePathsNameTheSameFile) {
  CString app = GetAppFolder();
  EXPECT_EQ(Paths::FromNative(tmp.file("prog/")), app);
  ASSERT_TRUE(EnsureDirectory(app + "Etat"));
  CString file = app + "Etat\\Résultats.lyt"_w;
  ASSERT_TRUE(Files::WriteAll(file, "-- titre\n"));

  CString relative = MakeAppRelativePath(file);
  EXPECT_EQ(CString(".\\Etat\\Résultats.lyt"_w), relative);
  CString back = ResolveAppRelativePath(relative);
  // The leading "." is replaced by the program folder, which already ends in a backslash, so the
  // separator appears twice. FileExists shows that the path still names the file.
  EXPECT_EQ(app + "\\Etat\\Résultats.lyt"_w, back);
  EXPECT_TRUE(Files::FileExists(back));
  // Compared in lower case; paths elsewhere are left alone.
  CString upper = file;
  upper.MakeUpper();
  EXPECT_EQ(CString(".\\ETAT\\RÉSULTATS.LYT"_w), MakeAppRelativePath(upper));
  EXPECT_EQ(CString("\\ailleurs\\x.lyt"), MakeAppRelativePath("\\ailleurs\\x.lyt"));
  EXPECT_EQ(app, MakeAppRelativePath(app));
  // Without the leading ".\\" a path is returned unchanged, even when it is relative.
  EXPECT_EQ(CString("Etat\\x"), ResolveAppRelativePath("Etat\\x"));

  ASSERT_TRUE(SetCurrentDirToAppFolder());
  EXPECT_EQ(std::filesystem::path(tmp.file("prog")), std::filesystem::current_path());
}

TEST_F(HelpersTest, TextFilesAndHeaderComments) {
  CString app = GetAppFolder();
  // CRLF becomes LF on loading. The header comment is the first "--" line, found here after a
  // blank line and behind leading spaces, and is returned without dashes and outer spaces.
  Put(tmp.file("prog/modele.lyt"), "\r\n   --  Liste des résultats  \r\n-- second\r\n");
  CString text;
  ASSERT_TRUE(LoadTextFile(app + "modele.lyt", text));
  EXPECT_EQ(CString("\n   --  Liste des résultats  \n-- second\n"), text);
  EXPECT_EQ(CString("Liste des résultats"), ReadFileHeaderComment(app + "MODELE.LYT"));
  Put(tmp.file("prog/vide.lyt"), "pas de commentaire\n");
  EXPECT_EQ(CString(""), ReadFileHeaderComment(app + "vide.lyt"));
  // The text still holds the earlier file, so this also shows that a failed load empties it.
  EXPECT_FALSE(LoadTextFile(app + "absent.lyt", text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(CString(""), ReadFileHeaderComment(app + "absent.lyt"));

  // The closing backslash is optional, and a folder that already exists counts as success, as the
  // second call shows.
  EXPECT_TRUE(EnsureDirectory(app + "TMP\\"));
  EXPECT_TRUE(EnsureDirectory(app + "TMP"));
  EXPECT_FALSE(EnsureDirectory(app + "a\\b\\c"));  // one level only

  CString common = GetCommonAppDataFolder();
  EXPECT_EQ(Paths::FromNative(tmp.file("data")), common);
  EXPECT_TRUE(std::filesystem::is_directory(tmp.file("data")));
}

TEST_F(HelpersTest, ProfileFoldersAndBrowser) {
  // The profile is still empty here, so both getters return their defaults.
  EXPECT_EQ(GetAppFolder() + "Edition\\Perso\\", GetEditionPersoFolder());
  EXPECT_EQ(CString("IEXPLORE.EXE"), GetBrowserName());
  ASSERT_TRUE(WriteProfileString("PC", "FOLDER_EDITION_PERSO", "D:\\Mes editions"));
  ASSERT_TRUE(WriteProfileString("PC", "NAVIGATOR", "firefox"));
  // The backslash is added when the setting lacks it and, as the last check shows, not doubled
  // when it is there.
  EXPECT_EQ(CString("D:\\Mes editions\\"), GetEditionPersoFolder());
  EXPECT_EQ(CString("firefox"), GetBrowserName());
  ASSERT_TRUE(WriteProfileString("PC", "FOLDER_EDITION_PERSO", "D:\\Perso\\"));
  EXPECT_EQ(CString("D:\\Perso\\"), GetEditionPersoFolder());
}

TEST(FontsHelpers, LogFontTextAndFontFiles) {
  LOGFONT f;
  f.lfHeight = -16;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.lfCharSet = 0;
  f.lfPitchAndFamily = 34;
  std::strcpy(f.lfFaceName, "Arial");
  // The fields follow the order of the LOGFONT structure, with the face name last; those not set
  // above appear as 0.
  EXPECT_EQ(CString("-16|0|0|0|700|1|0|0|0|0|0|0|34|Arial"), FormatLogFont(f));

  CString file, value;
  ASSERT_TRUE(FindFontFile("arial", file, value));
  EXPECT_EQ(CString("Arial (TrueType)"), value);
  EXPECT_TRUE(file.str().ends_with("LiberationSans-Regular.ttf"));
  // The start of a name is enough: "Arial N" finds "Arial Narrow". The exact name "arial", in
  // whatever case, gives plain Arial above.
  ASSERT_TRUE(FindFontFile("Arial N", file, value));
  EXPECT_EQ(CString("Arial Narrow (TrueType)"), value);
  ASSERT_TRUE(FindFontFile("Times New Roman Bold", file, value));
  EXPECT_TRUE(file.str().ends_with("LiberationSerif-Bold.ttf"));
  EXPECT_FALSE(FindFontFile("Wingdings", file, value));
}

TEST(Identity, TheMachineIdentifierStandsForTheDriveSerial) {
  MachineId::Set("8f3b2c1d00aa4e5f9b7c6d5e4f3a2b1c");
  EXPECT_EQ(CString("3 8f3b2c1d"), GetVolumeIdText());
  // The first eight hex digits are read as a signed 32-bit number and a negative one is negated,
  // so the result is not negative.
  EXPECT_EQ(0x70c4d3e3, GetVolumeIdNumber());  // -(int32)0x8f3b2c1d
  MachineId::Set("1234abcd");
  EXPECT_EQ(0x1234abcd, GetVolumeIdNumber());
  // This is the smallest 32-bit integer, whose negation does not fit, so the largest one is
  // returned instead.
  MachineId::Set("80000000");
  EXPECT_EQ(INT32_MAX, GetVolumeIdNumber());
  MachineId::Set("");
  EXPECT_GE(GetVolumeIdNumber(), 0);
}

TEST_F(HelpersTest, LicenceListDateKeepsTheLaterDay) {
  CSqlDate d;
  EXPECT_FALSE(GetDateMajLicences(d));
  EXPECT_TRUE(d.IsNull());
  // A null date is not stored, and the return value says so.
  EXPECT_FALSE(SaveDateMajLicences(d));

  CSqlDate a(2024, 3, 5), b(2023, 12, 31), none;
  ASSERT_TRUE(SaveDateMajLicences(a));
  EXPECT_EQ(CString("2024/03/05"), GetProfileString("SYNCHRO", "DMAJLICENCE"));
  ASSERT_TRUE(GetDateMajLicences(d));
  EXPECT_EQ(a.GetDayNumber(), d.GetDayNumber());

  struct Case {
    const CSqlDate *a, *b;
    const char* saved;
  } cases[] = {
      {&a, &b, "2024/03/05"}, {&b, &a, "2024/03/05"}, {&none, &b, "2023/12/31"},
      {&b, &none, "2023/12/31"}, {&b, &b, "2023/12/31"},
  };
  for (const Case& c : cases) {
    // Clears the stored date so that a result cannot be left over from the previous case.
    WriteProfileString("SYNCHRO", "DMAJLICENCE", "");
    // The order of the two dates does not matter, and a null date loses to a real one: none with
    // 2023/12/31 stores 2023/12/31. When both are null the call returns false.
    KeepLaterDate(*c.a, *c.b);
    EXPECT_EQ(CString(c.saved), GetProfileString("SYNCHRO", "DMAJLICENCE"));
  }
  EXPECT_FALSE(KeepLaterDate(none, none));
}
