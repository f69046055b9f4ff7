// The classifications of codes and the codes derived from them.
#include <gtest/gtest.h>

#include <vector>

#include "frame/ActivityCodes.h"
#include "platform/Clock.h"
#include "sql/SqlDate.h"

namespace {

TEST(ActivityCodes, NordicFamilyIsExact) {
  for (const char* a : {"FOND", "BIATH", "SAUT", "ROL", "CN"}) EXPECT_TRUE(IsActiviteNordique(a)) << a;
  for (const char* a : {"CNX", "cn", "ALP", ""}) EXPECT_FALSE(IsActiviteNordique(a)) << a;
}

TEST(ActivityCodes, HorsAlpinAnswersForTheActivitiesItNames) {
  for (const char* a : {"FOND", "FS", "TM", "ROL", "SB", "SS"}) EXPECT_TRUE(IsActiviteHorsAlpin(a)) << a;
  for (const char* a : {"ALP", "KLE", "BIATH", ""}) EXPECT_FALSE(IsActiviteHorsAlpin(a)) << a;
}

TEST(ActivityCodes, DisciplineFamilies) {
  EXPECT_TRUE(IsDisciplineParallele("SB", "SBX", false));
  EXPECT_FALSE(IsDisciplineParallele("SB", "PGS", false));
  EXPECT_TRUE(IsDisciplineParallele("SB", "PGS", true));
  EXPECT_TRUE(IsDisciplineParallele("BIATH", "KO", false));
  EXPECT_TRUE(IsDisciplineQualification("ROL", "SPR-QLF"));
  EXPECT_FALSE(IsDisciplineQualification("ALP", "SPR-QLF"));
  EXPECT_TRUE(IsDisciplineSlalomParallele("P", "ALP"));
  EXPECT_FALSE(IsDisciplineSlalomParallele("PGS", "ALP"));
  EXPECT_TRUE(IsDisciplineHalfPipe("SBS", "SB"));
  EXPECT_FALSE(IsDisciplineHalfPipe("SBS", "FS"));
  EXPECT_TRUE(IsNiveauTestKle("ZENDRAOR"));
  EXPECT_FALSE(IsNiveauTestKle("ZENDRA4"));
}

TEST(ActivityCodes, FinalsAndListTypes) {
  struct Case {
    const char *activite, *qualif, *finale;
  };
  for (const Case& c : std::vector<Case>{{"SB", "PSL-QLF", "PSL"}, {"SB", "SBX-QLF", "SBX"},
                                         {"ROL", "KO-2", "KO-2"}, {"ROL", "KO-QLF", "KO"},
                                         {"SAUT", "X", "KO"}, {"ALP", "X", "P"}, {"XX", "X", ""}})
    EXPECT_EQ(GetDisciplineFinale(c.activite, c.qualif).str(), c.finale) << c.activite;

  struct Type {
    const char *entite, *activite, *grille, *type;
  };
  for (const Type& t : std::vector<Type>{{"FIS", "KLE", "X", "IAU"}, {"FIS", "ALP", "FIS-MAST", "IAMASU"},
                                         {"VSN", "ALP", "", "FAU"}, {"FIS", "SB", "", "INU"},
                                         {"KLE", "SB", "", "INU"}, {"VSN", "SB", "", "FNU"},
                                         {"FIS", "FOND", "", "IFU"}, {"VSN", "CN", "", "FDZ"},
                                         {"VSN", "SS", "", "FAU"}, {"VSN", "INS", "", ""}})
    EXPECT_EQ(GetTypeClassement(t.entite, t.activite, t.grille).str(), t.type) << t.activite;
}

TEST(ActivityCodes, PointsCodesOfDisciplines) {
  struct Case {
    const char *entite, *grille, *discipline, *activite, *code;
  };
  for (const Case& c : std::vector<Case>{
           {"FIS", "FIS-MAST", "SL", "ALP", "IASLMAS"}, {"FIS", "", "GS", "ALP", "IAGS"},
           {"VSN", "", "GS", "ALP", "FAU"},            {"VSN", "", "SBS", "SB", "FNHP"},
           {"KLE", "", "SX", "SB", "" },               {"FIS", "", "BA", "SB", "INBA"},
           {"FIS", "", "KO-QLF", "FOND", "IFSP"},      {"VSN", "", "FP", "FOND", "FPU"},
           {"VSN", "", "15K", "FOND", "FFU"},          {"FIS", "", "SLSQ", "FS", "IRSS"},
           {"VSN", "", "BOX", "FS", "FRBO"},           {"FIS", "", "AE", "FS", "IRU"},
           {"FIS", "", "GS", "TM", "IMGS"},            {"VSN", "", "GS", "TM", "FMU"},
           {"VSN", "", "X", "CN", "FKU"},              {"VSN", "", "X", "XX", ""}})
    EXPECT_EQ(GetCodePointsDiscipline(c.entite, c.grille, c.discipline, c.activite).str(), c.code)
        << c.activite << " " << c.discipline;

  CStringArray codes;
  FillCodesPointsClassement("FDZ", codes);
  ASSERT_EQ(codes.GetSize(), 7);
  EXPECT_EQ(codes[4].str(), "FOU");
  EXPECT_EQ(codes[5].str(), "FOU");
  FillCodesPointsClassement("XYZ", codes);
  ASSERT_EQ(codes.GetSize(), 1);
  EXPECT_EQ(codes[0].str(), "XYZ");
}

TEST(ActivityCodes, RotatedCodes) {
  struct Case {
    const char *given, *rotated;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{" 123 ", "231", true}, {"271007", "100727", true},
                                         {"7", "", false}, {"  ", "", false}, {"0999", "9990", true}}) {
    CString code(c.given);
    EXPECT_EQ(RotateCodeText(code), c.ok) << c.given;
    EXPECT_EQ(code.str(), c.rotated) << c.given;
  }
}

TEST(ActivityCodes, TimeFormatsOfActivities) {
  EXPECT_EQ(GetFormatTempsActivite("ab", "SL", "ALP").str(), "[P10]%-1h%-1m%2s.%2f");
  EXPECT_EQ(GetFormatTempsActivite("[P10]%2s", "X", "FOND").str(), "[P10]%2s");
  EXPECT_EQ(GetFormatTempsActivite("", "SPRINT", "FOND").str(), "[P10]%-1h%2m:%2s.%2f");
  EXPECT_EQ(GetFormatTempsActivite("", "15K", "FOND").str(), "[P100]%-1h%2m:%2s.%1f");
  EXPECT_EQ(GetFormatTempsActivite("", "X", "BIATH").str(), "[P100]%-1h%2m:%2s.%1f");
  EXPECT_EQ(GetFormatTempsActivite("", "X", "CNX").str(), "[P10]%-1h%-1m%2s.%2f");
}

TEST(ActivityCodes, ProvisionalCodesFromTheClock) {
  // Day number 45000 is a multiple of 1000: one second after midnight is -10.
  CSqlDate day;
  day.SetDayNumber(45000);
  Clock::VirtualTimeScope clock(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 1);
  EXPECT_EQ(MakeCodeHorodate(), -10);
  day.AddDays(1);
  Clock::SetNow(day.GetYear(), day.GetMonth(), day.GetDay(), 1, 0, 0);
  EXPECT_EQ(MakeCodeHorodate(), -(864000 + 36000));
}

}  // namespace
