// Template files: tokens, comments, sections, Define, Include and the lists
// of the PARAM sections.
#include <gtest/gtest.h>

#include "tests/reportlang/ReportFixture.h"

namespace {

// Checks how template text becomes stored lines: first the split into tokens, then the sections,
// defines, includes, key values and lists that a report builds from whole files. The token test
// works on strings; the others write small templates into a temporary folder, let a report read
// them and look at its sections, file list and errors. TokensOf takes its sql flag by value, so a
// change TokenizeLine makes to it is lost; where the change matters, the test calls TokenizeLine
// directly.
std::vector<std::string> TokensOf(const char* text, bool sql = false) {
  CStringArray tokens;
  TokenizeLine(tokens, text, sql);
  std::vector<std::string> out;
  for (const CString& t : tokens) out.push_back(t.str());
  return out;
}

using V = std::vector<std::string>;

// Two-character operators stay whole, but "=-" is not one, so a=-1 gives four tokens. Quoted text
// keeps its quotes, commas and spaces, a doubled quote becomes a single one, and an unclosed quote
// runs to the end of the line. A quote inside a word continues the token and its closing quote
// ends it: ab"c d"e gives two.
TEST(TemplateTokens, OperatorsPairsQuotesAndSqlLines) {
  struct Case {
    const char* text;
    V tokens;
  } cases[] = {
      {"a<=b", {"a", "<=", "b"}},
      {"a=-1", {"a", "=", "-", "1"}},
      {"x+=1", {"x", "+=", "1"}},
      {"Print 0,0,100\\R,50,\"a b\"", {"Print", "0", ",", "0", ",", "100", "\\", "R", ",", "50", ",", "\"a b\""}},
      {"\"Nom \"\"A\"\"\"", {"\"Nom \"A\"\""}},
      {"ab\"c d\"e", {"ab\"c d\"", "e"}},
      {"\"open to the end", {"\"open to the end"}},
      {"f(1,(2+3))", {"f", "(", "1", ",", "(", "2", "+", "3", ")", ")"}},
      {"a&&b||c", {"a", "&&", "b", "||", "c"}},
      {"\t a \t", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TokensOf(c.text), c.tokens) << c.text;
  // The flag carries state from line to line: "Sql" sets it, a line read while it is set stays one
  // token whatever it contains, and "EndSql" clears it.
  bool sql = false;
  CStringArray t;
  EXPECT_EQ(TokenizeLine(t, "Sql", sql), 1);
  EXPECT_TRUE(sql);
  EXPECT_EQ(TokensOf("Select a, b From T", true), V{"Select a, b From T"});
  TokenizeLine(t, "EndSql", sql);
  EXPECT_FALSE(sql);
  CStringArray joined;
  joined.Add("A");
  joined.Add("=");
  joined.Add("B");
  // A space follows each word but not the operator, hence "A =B " with a space at the end. The
  // expected lines in the tests below have the same form.
  EXPECT_EQ(JoinTokens(joined), CString("A =B "));
}

class TemplateReader : public ReportTest {};

TEST_F(TemplateReader, SectionsCommentsDefinesAndContinuations) {
  auto report = MakeReport();
  ASSERT_TRUE(report->ReadTemplate(Write("a.lyt",
                                         "ignored before any section\n"
                                         "[row:1]\n"
                                         "Int a // a note\n"
                                         "String s = \"http://x\"\n"
                                         "/* a block\n"
                                         "still comment */ Int b\n"
                                         "Define N = 5\n"
                                         "Int c N\n"
                                         "Define N = 6\n"
                                         "Int d N\n"
                                         "Int e\n"
                                         "& = 1\n"
                                         "[ROW:2]\n"
                                         "Int z\n")
                                       .c_str()));
  const auto& sections = report->GetSections();
  // Asserted first because at() throws on a missing key. The header was written as [row:1]:
  // section names are stored in capitals.
  ASSERT_EQ(sections.count("ROW:1"), 1u);
  std::vector<std::string> lines;
  for (const auto& l : sections.at("ROW:1")) lines.push_back(JoinTokens(*l).str());
  // A Define holds for the lines after it until the next one of that name, so c gets 5 and d gets
  // 6. The line starting with & is joined to "Int e", and the block comment disappears across its
  // two lines, leaving "Int b".
  EXPECT_EQ(lines, (V{"Int a ", "String s =\"http: ", "Int b ", "Int c =5 ", "Int d =6 ", "Int e =1 "}));
  // The 3 is the line in the file counted from 1: the ignored line, the header, then "Int a".
  EXPECT_EQ(sections.at("ROW:1")[0]->m_position, CString("0|3"));
  EXPECT_EQ(sections.count("ROW:2"), 1u);
  EXPECT_TRUE(report->GetErrors().empty());
}

TEST_F(TemplateReader, ALaterHeaderOfTheSameNameReplacesTheFirst) {
  auto report = MakeReport();
  // The two headers differ only in case and so name the same section.
  ASSERT_TRUE(report->ReadTemplate(Write("a.lyt", "[ROW:1]\nInt a\n[Row:1]\nInt b\n").c_str()));
  ASSERT_EQ(report->GetSections().at("ROW:1").size(), 1u);
  EXPECT_EQ((*report->GetSections().at("ROW:1")[0])[1], CString("b"));
}

TEST_F(TemplateReader, KeyValuesAreConsumedWhenRead) {
  auto report = MakeReport();
  ASSERT_TRUE(report->ReadTemplate(Write("a.lyt", "[REPORT]\nLeftMargin = 150\nTopMargin = abc\nRightMargin =\n"
                                                  "Picture = fond . png\n")
                                       .c_str()));
  EXPECT_EQ(report->GetReportInt("LeftMargin", 100), 150);
  // The first read removed the line, so the same key now gives the default.
  EXPECT_EQ(report->GetReportInt("LeftMargin", 100), 100);
  // A value that is no number gives 0, not the default; the empty value below does give the
  // default.
  EXPECT_EQ(report->GetReportInt("TopMargin", 100), 0);
  EXPECT_EQ(report->GetReportInt("RightMargin", 100), 100);
  // The value is put together again from its tokens, which explains the spaces around the dot and
  // at the end.
  EXPECT_EQ(report->GetSectionValue("REPORT", "Picture"), CString("fond . png "));
  ASSERT_EQ(report->GetSections().at("REPORT").size(), 1u);
}

TEST_F(TemplateReader, IncludesReadBesideTheTemplateAndKeepTheIncludersSection) {
  Write("inc.lyt", "lost before a header\n[HEADER]\nInt h\n");
  auto report = MakeReport();
  ASSERT_TRUE(report->ReadTemplate(Write("main.lyt", "[ROW:1]\nInt a\nInclude \"inc.lyt\"\nInt b\n"
                                                     "Include inc.lyt\n")
                                       .c_str()));
  const auto& s = report->GetSections();
  // Int a, Int b and the unquoted Include. Int b returns to ROW:1 although the included file ended
  // in HEADER, and that file's line before its first header is not added here.
  ASSERT_EQ(s.at("ROW:1").size(), 3u);
  EXPECT_EQ((*s.at("ROW:1")[1])[1], CString("b"));
  // Without quotes the include is not carried out: the line stays in the section as ordinary text
  // and is reported as an error.
  EXPECT_EQ((*s.at("ROW:1")[2])[0], CString("Include"));
  EXPECT_EQ(s.at("HEADER").size(), 1u);
  EXPECT_EQ(report->GetFileList().GetSize(), 2);
  EXPECT_NE(Errors(*report).find("Include Invalide : Include inc.lyt"), std::string::npos);
}

// An include of itself, directly or through another file, stops with an
// error instead of reading for ever.
TEST_F(TemplateReader, IncludeCyclesStopWithAnError) {
  Write("b.lyt", "[HEADER]\nInclude \"main.lyt\"\nInt x\n");
  auto report = MakeReport();
  ASSERT_TRUE(report->ReadTemplate(Write("main.lyt", "[ROW:1]\nInclude \"main.lyt\"\nInclude \"b.lyt\"\nInt a\n").c_str()));
  const std::string errors = Errors(*report);
  EXPECT_NE(errors.find("le fichier s'inclut lui-même"), std::string::npos) << errors;
  // One error for main.lyt including itself and one for b.lyt including main.lyt again. Each file
  // is listed once, and the refused includes leave no line in ROW:1, only "Int a".
  EXPECT_EQ(report->GetErrors().size(), 2u) << errors;
  EXPECT_EQ(report->GetFileList().GetSize(), 2);
  EXPECT_EQ(report->GetSections().at("ROW:1").size(), 1u);
}

TEST_F(TemplateReader, IncludesCannotLeaveTheTemplatesFolder) {
  TempDir outside;
  std::ofstream(outside.file("secret.lyt")) << "[HEADER]\nInt leaked\n";
  auto report = MakeReport();
  // Climbs out of the templates folder with ".." and down into the other temporary folder; the
  // second include names the same file by its full path. Each has to give its own error.
  const std::string escape = "Include \"../" + std::filesystem::path(outside.path()).filename().string() + "/secret.lyt\"\n";
  ASSERT_TRUE(report->ReadTemplate(Write("main.lyt", "[ROW:1]\n" + escape + "Include \"" + outside.file("secret.lyt") +
                                                         "\"\n")
                                       .c_str()));
  EXPECT_EQ(report->GetSections().count("HEADER"), 0u);
  EXPECT_EQ(report->GetErrors().size(), 2u) << Errors(*report);
  EXPECT_NE(Errors(*report).find("Include refusé hors du dossier des modèles"), std::string::npos);
}

TEST_F(TemplateReader, ParamSectionsKeepWholeLines) {
  auto report = Run("[PARAM:Liste]\nA;B\n(x, y)\nCode=A1|Nom=Durand\n[HEADER]\nInt h\n");
  // The lists are made at the run and emptied with the report afterwards:
  // read them from a fresh reading instead.
  auto fresh = MakeReport();
  // Relies on Run having written its text as essai.lyt in the program folder.
  fresh->ReadTemplate(program.file("essai.lyt").c_str());
  const auto& lines = fresh->GetSections().at("PARAM:LISTE");
  // Each line is kept as one single token: neither the semicolon, the comma and brackets nor the
  // bar splits it, as they would in another section.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ((*lines[0])[0], CString("A;B"));
  EXPECT_EQ((*lines[2])[0], CString("Code=A1|Nom=Durand"));
}

TEST_F(TemplateReader, AnUnreadableTemplateIsShownAndEndsTheRun) {
  // The expected box is announced before the run, which shows it.
  user.Expect(IDOK, "Impossible !");
  auto report = MakeReport();
  report->Run(program.file("absent.lyt").c_str());
  EXPECT_EQ(report->GetDocument(), nullptr);
}

}  // namespace
