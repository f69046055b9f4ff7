// Page context files: the three-place lookup, the context file choice, the
// page set-up, logos and their anchoring, and the translation file.
#include "editionfiles/EditionContext.h"
#include "editionfiles/EditionTranslation.h"
#include "print/LytReport.h"
#include "tests/editionfiles/EditionFilesFixture.h"

namespace {

constexpr const char* kContext =
    "[MARGIN]\nLEFT=50\nTOPFIRST=30\n"
    "[ALP_DEPART::MARGIN]\nLEFT=60\n"
    "[PAGE]\nORIENTATION=2\n"
    "[CONTEXT]\nHeader='Arial' B S 20\n";
constexpr const char* kDefinition =
    "[CONTEXT]\nFILENAME=CxtTest\n"
    "[MARGIN]\nLEFT=999\n"
    "[ALP_RESULTAT::MARGIN]\nLEFT=80\n"
    "[ALP_DEPART::MARGIN]\nLEFT=70\n"
    "[ALP_DEPART::CONTEXT]\nHeader='Arial' S 9\n";

TEST(EditionContext, EachPlaceOverridesTheOneBefore) {
  ProgramFolder prog;
  prog.Write("Edition/CxtTest.INI", kContext);
  prog.Write("Edition/ALPIN.INI", kDefinition);
  CSqlIniFile definition(prog.Path("Edition/ALPIN.INI"));
  EditionContext context;
  ASSERT_TRUE(context.Load(prog.Path("Edition/CxtTest.INI")));
  context.SetParent(&definition);
  struct Case {
    const char* prefix;
    int left;
    const char* header;
  } cases[] = {
      {"", 50, "'Arial' B S 20"},                  // plain section only
      {"ALP_RESULTAT::", 80, "'Arial' B S 20"},    // the definition's prefixed section
      {"ALP_DEPART::", 60, "'Arial' S 9"},         // the context's prefixed section wins
      {"ALP_AUTRE::", 50, "'Arial' B S 20"},       // nothing prefixed: the plain value
  };
  for (const Case& c : cases) {
    context.SetPrefix(c.prefix);
    EXPECT_EQ(context.GetLeft(), c.left) << c.prefix;
    EXPECT_EQ(context.GetHeaderFont(), c.header) << c.prefix;
    // The parent's plain section ("LEFT=999") is never read; absent keys default.
    EXPECT_EQ(context.GetRight(), 100) << c.prefix;
    EXPECT_EQ(context.GetTrailerFont(), "'Arial Narrow' S 6 I") << c.prefix;
  }
}

TEST(EditionContext, PageSetupFromTheMarginsPaperAndOrientation) {
  ProgramFolder prog;
  prog.Write("Edition/CxtTest.INI", kContext);
  EditionContext context;
  context.Load(prog.Path("Edition/CxtTest.INI"));
  CLytReportEnv env;
  context.GetPageSetup(env);
  EXPECT_EQ(env.m_pageLeft, 100);  // LEFTFIRST absent
  EXPECT_EQ(env.m_pageTop, 30);
  EXPECT_EQ(env.m_outputLeft, 50);
  EXPECT_EQ(env.m_outputTop, 100);
  EXPECT_EQ(env.m_orientation, 2);
  EXPECT_EQ(env.m_paper, 9);
}

TEST(EditionContext, AValueEqualToThePlainOneRemovesThePrefixedKey) {
  ProgramFolder prog;
  prog.Write("Edition/CxtTest.INI", "[MARGIN]\nLEFT=50\n[ALP_RESULTAT::MARGIN]\nLEFT=70\n");
  {
    EditionContext context;
    context.Load(prog.Path("Edition/CxtTest.INI"));
    context.SetPrefix("ALP_RESULTAT::");
    context.SetLeft(50);   // equal to the plain value: the prefixed key goes
    context.SetRight(100); // equal to the default of an absent key: nothing written
    context.SetTop(40);    // differs: written in the prefixed section
    context.SetHeaderFont("'Times New Roman' B S 14");  // the default style: nothing written
    context.GetStore().Save();
  }
  std::string text = prog.Read("Edition/CxtTest.INI");
  std::erase(text, '\r');
  EXPECT_EQ(text.find("LEFT=70"), std::string::npos) << text;
  EXPECT_EQ(text.find("RIGHT"), std::string::npos) << text;
  EXPECT_EQ(text.find("Header"), std::string::npos) << text;
  EXPECT_NE(text.find("[ALP_RESULTAT::MARGIN]\nTOP=40"), std::string::npos) << text;
  EditionContext again;
  again.Load(prog.Path("Edition/CxtTest.INI"));
  again.SetPrefix("ALP_RESULTAT::");
  EXPECT_EQ(again.GetLeft(), 50);
  EXPECT_EQ(again.GetTop(), 40);
  // Without a prefix the plain section is written.
  again.SetPrefix("");
  again.SetLeft(55);
  EXPECT_EQ(again.GetStore().GetValue("MARGIN", "LEFT"), "55");
}

TEST(EditionContext, AFileOfItsOwnKeepsItsOwnValues) {
  // Every personal edition is "EDITION": the context file's [EDITION::MARGIN]
  // is every one's, and is not read for any of them.
  ProgramFolder prog;
  prog.Write("Edition/CxtTest.INI", "[MARGIN]\nLEFT=50\nTOP=30\n[EDITION::MARGIN]\nLEFT=70\nTOP=75\n");
  prog.Write("Edition/Perso/Edition1.txt", "[EDITION::MARGIN]\nLEFT=80\n");
  CSqlIniFile own(prog.Path("Edition/Perso/Edition1.txt"));
  EditionContext context;
  context.Load(prog.Path("Edition/CxtTest.INI"));
  context.SetPrefix("EDITION::");
  context.SetOwnFile(&own);
  EXPECT_EQ(context.GetLeft(), 80);
  EXPECT_EQ(context.GetTop(), 30);
  context.SetLeft(50);  // the plain value: its own key goes
  context.SetTop(40);   // written in its own file
  EXPECT_FALSE(context.GetStore().IsDirty()) << "the context file is not written";
  ASSERT_TRUE(own.Save());
  std::string text = prog.Read("Edition/Perso/Edition1.txt");
  std::erase(text, '\r');
  EXPECT_EQ(text, "[EDITION::MARGIN]\nTOP=40\n");
  CSqlIniFile again(prog.Path("Edition/Perso/Edition1.txt"));
  context.SetOwnFile(&again);
  EXPECT_EQ(context.GetLeft(), 50);
  EXPECT_EQ(context.GetTop(), 40);
  // Without the file of its own, the context file's section is read.
  context.SetOwnFile(nullptr);
  context.SetParent(nullptr);
  EXPECT_EQ(context.GetLeft(), 70);
}

TEST(EditionContext, TheContextFileOfADefinitionFile) {
  ProgramFolder prog;
  prog.Write("Edition/ALPIN.INI", "[CONTEXT]\nFILENAME=CxtAlpin\n");
  prog.Write("Edition/ALPIN.PERSO.INI", "[MENU::]\n");
  prog.Write("Edition/LOWER.INI", "[CONTEXT]\nFILENAME=_auto_\n");
  prog.Write("Edition/NONE.INI", "[MENU::]\n");
  prog.Write("Edition/AUTO.INI", "[CONTEXT]\nFILENAME=_AUTO_\n");
  struct Case {
    const char* file;
    const char* context;
  } cases[] = {
      {"Edition/ALPIN.INI", "Edition/CxtAlpin.INI"},
      {"Edition/ALPIN.PERSO.INI", "Edition/CxtAlpin.INI"},  // the main file's
      {"Edition/LOWER.INI", "Edition/_auto_.INI"},          // only "_AUTO_" is automatic
      {"Edition/NONE.INI", "Edition/CxtDefault.INI"},
      {"Edition/AUTO.INI", "Edition/CxtDefault.INI"},       // no base, no type
  };
  for (const Case& c : cases) {
    CSqlIniFile definition(prog.Path(c.file));
    EXPECT_EQ(EditionContext::ChooseFileName(definition, nullptr), prog.Path(c.context)) << c.file;
  }
}

TEST(EditionContext, LogosAndTheirAnchors) {
  ProgramFolder prog;
  prog.Write("Edition/CxtLogo.INI",
             "[DEFAULT]\n"
             "Name=Jeu A\n"
             "LOGO1=.\\Images\\Logo.bmp|10|5|20%|||\n"
             "LOGO2=b.png|10|5|20%||3|\n"
             "logo3=c.png|10||||2|\n"          // no width, centred
             "LOGO4=d.png|10|5|%20|||\n"      // "%" first: not a percentage
             "MYLOGO=e.png|1|1|1|1|\n"        // not a logo key
             "LOGO5=f.png|10|20|400|100|9|NOBORDER\n"
             "LOGO6=g.png|10|20|400|10%|5|\n"
             "LOGO7=h.png|10|20||100|4|\n");
  EditionContext context;
  context.Load(prog.Path("Edition/CxtLogo.INI"));
  context.GetLogo("DEFAULT");
  context.GetLogoGeometry(2000, 3000);
  const CSqlTable& logos = context.GetLogoTable();
  struct Expected {
    int x, y, x2, y2;
  } expected[] = {
      {10, 5, 410, 999990},
      {1590, 5, 1990, 999990},  // right: x = 2000 - 410, x2 = 2000 - 10
      {10, 0, 1990, 999990},    // centre without width: x2 = W - x
      {10, 5, 999990, 999990},
      // centre of (10,410) on 2000: d = (2000 + 10 - 410) / 2 = 800; of (20,120) on 3000: d = 1450
      {810, 1470, 1210, 1570},
      // right, bottom: y2 = 20 + 300 = 320 -> y = 2680, y2 = 2980
      {1590, 2680, 1990, 2980},
      // right without width: x stays, x2 = W - x; vertical centre of (20,120): d = 1450
      {10, 1470, 1990, 1570},
  };
  ASSERT_EQ(logos.GetNbRows(), 7);
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(logos.GetLong("x", r), expected[r].x) << r;
    EXPECT_EQ(logos.GetLong("y", r), expected[r].y) << r;
    EXPECT_EQ(logos.GetLong("x2", r), expected[r].x2) << r;
    EXPECT_EQ(logos.GetLong("y2", r), expected[r].y2) << r;
  }
  EXPECT_EQ(logos.GetString("Ref", 0), GetAppFolder() + "Images\\Logo.bmp");
  EXPECT_EQ(logos.GetString("Context", 4), "NOBORDER");
  // A second read replaces the rows.
  context.GetLogo("DEFAULT");
  EXPECT_EQ(logos.GetNbRows(), 7);
  EXPECT_EQ(context.GetLogoPage1(), "DEFAULT");
}

TEST(EditionTranslation, TrimmedTextsReplacedInTheLanguagesSection) {
  ProgramFolder prog;
  prog.Write("Edition/Traduction.ini", "[ENG]\n'TEMPS'='Time'\n'Nom'=Name\n'Vide'=\n'Q'=''\n");
  EditionTranslation translation;
  CString text = " Temps ";
  EXPECT_FALSE(translation.Translate(text));
  EXPECT_EQ(text, " Temps ");  // no language: left as it is
  translation.SetLanguage("ENG");
  struct Case {
    const char* in;
    bool replaced;
    const char* out;
  } cases[] = {
      {" Temps ", true, "Time"}, {"nom", true, "Name"}, {" Vide ", false, "Vide"},
      {"Q", true, ""}, {" Absent ", false, "Absent"},
  };
  for (const Case& c : cases) {
    CString t = c.in;
    EXPECT_EQ(translation.Translate(t), c.replaced) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

}  // namespace
