// Competition lists printed from our own edition files over the sample
// competition: start list and results as PDF, read back as a reader would,
// the file exports, the computations of the keys, status groups, the
// statistics table and the rank fixations written in one batch.
#include "editions/EditionChrono.h"

#include <filesystem>
#include <fstream>
#include <cmath>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "host/SampleCompetition.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/TestSupport.h"

namespace {

// A newline at the end of the text adds no empty last element, so the lines of an export can be
// compared with the expected names as whole vectors. A carriage return would stay at the end of
// its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs each test against the engine given as its parameter, over a freshly created sample
// competition. The lists receive raw pointers to m_base and to the table, so a test declares its
// table before its list: the list is then destroyed first.
class EditionChronoTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    // Whatever the code under test asks the shell to open runs a command that succeeds and does
    // nothing, so a printed file starts no viewer.
    Shell::SetOpener({"/bin/sh", "-c", "true"});
    // The edition files come from the program folder, while the data folder is a temporary
    // directory, so nothing of the program's own data is touched.
    SetAppFolder(NIVALO_PROGRAM_DIR);
    Paths::SetDataFolder(m_data.path().c_str());
    m_db.Open(GetParam(), "sample.db");
    // Opening the database can skip or fail the test, but a gtest macro returns just from the
    // function it stands in. Without this check the set-up would go on with no engine to create
    // the sample in.
    if (IsSkipped() || HasFatalFailure()) return;
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << error.str();
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
  }
  void TearDown() override {
    // Openers still running are waited for before the opener is reset and the folders are taken
    // away from under them.
    Shell::WaitForOpeners();
    Shell::SetOpener({});
    // The base is released while its database is still open, the reverse of the order in SetUp.
    m_base.reset();
    m_db.Close();
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    SetAppFolder("");
    Paths::SetDataFolder("");
  }
  // Loads the sample event, its races and the number of runs, then selects run 1, all in m_base,
  // before the results table is built from that state. Each call loads again from the database, so
  // a test that changes rows by SQL must do so before calling it. The caller keeps the returned
  // table alive for as long as the list that points to it.
  std::unique_ptr<CSqlTableChrono> Table() {
    EXPECT_TRUE(m_base->LoadEvenement(sample::kSampleEvent));
    m_base->LoadEpreuves(sample::kSampleEvent);
    m_base->GetNombreManches();
    m_base->SetManche(1);
    return std::make_unique<CSqlTableChrono>(m_base.get(), true);
  }
  // A text column of an independent query, in its order.
  std::vector<std::string> Query(const std::string& sql) {
    // Gives the expected values from the database without passing through the table under test. A
    // refused statement fails the test and gives an empty vector, so indexing the result is for
    // statements that are sure to return a row, such as a plain Count(*). GetStringAt takes the
    // column first, then the row, and the text goes from cp1252 to UTF-8.
    std::vector<std::string> out;
    std::unique_ptr<CSqlTable> rows(theSqlDriver.GetCurrentEngine()->SelectTable(sql.c_str()));
    EXPECT_TRUE(rows) << sql;
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) out.push_back(cp1252::ToUtf8(rows->GetStringAt(0, r).str()));
    return out;
  }
  std::string Pdf(CEditionChrono& list, const std::string& name) {
    // The engine's label is part of the file name, so the runs on two engines do not overwrite
    // each other's PDF.
    const std::string pdf = KeptOutput(name + "-" + EngineLabel(GetParam()) + ".pdf", "editions");
    // A file kept from an earlier run goes first; otherwise it could pass for the output of a
    // print that wrote nothing.
    std::remove(pdf.c_str());
    CLytReportEnv env;
    env.m_pdfFile = pdf.c_str();
    EXPECT_TRUE(list.Print(env)) << list.GetError().str();
    EXPECT_EQ(PdfStructureFaults(pdf), "") << name;
    return pdf;
  }
  // Each name found after the one before it.
  static void ExpectInOrder(const std::string& text, const std::vector<std::string>& names) {
    // The search resumes after the end of the name just found, so two competitors of the same name
    // need two occurrences: for AB twice in "AB x AB", the first is found at 0 and the second,
    // searched from 2, at 5. A failed ASSERT leaves this helper alone, and the calling test goes
    // on.
    size_t at = 0;
    for (const std::string& n : names) {
      const size_t found = text.find(n, at);
      ASSERT_NE(found, std::string::npos) << n << " after offset " << at << "\n" << text;
      at = found + n.size();
    }
  }
  CString File(const char* name) { return GetAppFolder() + "Edition\\" + name; }
  // Members are destroyed from the last to the first: the base, then the database, then the folder
  // that holds their files.
  TempDir m_data;
  LocalDatabase m_db;
  std::unique_ptr<CBase> m_base;
};

TEST_P(EditionChronoTest, TheStartListInBibOrderWithPageNumbersAndEmbeddedFonts) {
  auto table = Table();
  CEditionChrono list("ALP_DEPART", m_base.get(), File("ALPIN.INI"), 1, table.get());
  const std::string pdf = Pdf(list, "liste-depart");
  // Going through cp1252 and back limits the page text to the characters of that code page, which
  // is also where the names from Query come from.
  const std::string text = cp1252::ToUtf8(cp1252::FromUtf8(PdfText(pdf)));
  const auto names = Query("Select Nom From Resultat Where Code_evenement = 1 Order By Dossard");
  // The names come from Resultat alone, so this also shows that the table neither lost nor doubled
  // a competitor when it joined the runs.
  ASSERT_EQ(static_cast<int>(names.size()), table->GetNbRows());
  ExpectInOrder(text, names);
  EXPECT_NE(text.find("Liste de Départ"), std::string::npos);
  EXPECT_NE(text.find("Coupe des Écrins"), std::string::npos);
  EXPECT_NE(text.find("Concurrents : " + std::to_string(names.size())), std::string::npos) << text;
  const int pages = PdfPageCount(pdf);
  ASSERT_GE(pages, 1);
  // The text's pages, one form feed after each, each numbered of the total.
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\f')), pages);
  for (int p = 1; p <= pages; ++p)
    EXPECT_NE(text.find("Page " + std::to_string(p) + "/" + std::to_string(pages)), std::string::npos);
  // pdffonts writes two heading lines and then one line per font. More than two lines therefore
  // means at least one font, and the loop below starts at index 2.
  const std::string fonts = Capture("pdffonts " + Quoted(pdf));
  const auto lines = Lines(fonts);
  ASSERT_GT(lines.size(), 2u) << fonts;
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_NE(lines[i].find(" yes "), std::string::npos) << lines[i];
}

TEST_P(EditionChronoTest, ResultsByTotalTimeThenStatusGroupsWithTheirCounts) {
  auto table = Table();
  CEditionChrono list("ALP_RESULTAT", m_base.get(), File("ALPIN.INI"), 1, table.get());
  const std::string pdf = Pdf(list, "resultats");
  const std::string text = PdfText(pdf);
  EXPECT_EQ(list.GetStatusColumn(), "Tps");
  // A status is a negative number in Tps_chrono, so asking for more than 0 on both runs keeps the
  // competitors with a full total and drops statuses and missing times alike. Equal totals go by
  // bib, which makes the expected order unique.
  const auto ranked = Query(
      "Select r.Nom From Resultat r Join Resultat_Manche a On a.Code_evenement = r.Code_evenement And "
      "a.Code_coureur = r.Code_coureur And a.Code_manche = 1 Join Resultat_Manche b On b.Code_evenement = "
      "r.Code_evenement And b.Code_coureur = r.Code_coureur And b.Code_manche = 2 Where r.Code_evenement = 1 "
      "And a.Tps_chrono > 0 And b.Tps_chrono > 0 Order By a.Tps_chrono + b.Tps_chrono, r.Dossard");
  // Enough names for the order check to mean something; it would pass on an empty list.
  ASSERT_GT(ranked.size(), 5u);
  ExpectInOrder(text, ranked);
  // The statuses follow the ranked competitors, each group once with its count.
  const auto count = [this](int status) {
    // Counts the run rows that carry the status, on either run. Count(*) returns one row even when
    // nothing matches, so element 0 is there and reads "0".
    return Query("Select Count(*) From Resultat r Join Resultat_Manche m On m.Code_evenement = r.Code_evenement "
                 "And m.Code_coureur = r.Code_coureur Where r.Code_evenement = 1 And "
                 "m.Tps_chrono = " + std::to_string(status))[0];
  };
  struct Group {
    const char* title;
    int status;
  } groups[] = {{"ABANDONS", -500}, {"DISQUALIFIES", -800}, {"ABSENTS", -600}};
  // A heading must stand beyond this offset, that of the slowest ranked competitor.
  const size_t lastRanked = text.find(ranked.back());
  for (const Group& g : groups) {
    const std::string n = count(g.status);
    // The opening bracket is part of the search, so the bare word elsewhere on the page is not
    // taken for the heading.
    const size_t at = text.find(std::string(g.title) + " (");
    // A status that no competitor has must leave no heading at all, not one with a count of 0.
    if (n == "0") {
      EXPECT_EQ(at, std::string::npos) << g.title;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << g.title << "\n" << text;
    EXPECT_GT(at, lastRanked);
    EXPECT_NE(text.find(std::string(g.title) + " (" + n + ")"), std::string::npos) << text;
    // The first and the last occurrence at the same offset mean that there is one.
    EXPECT_EQ(text.find(std::string(g.title) + " ("), text.rfind(std::string(g.title) + " (")) << "once";
  }
  // The statistics table was read by the last band and removed after.
  EXPECT_NE(text.find("Partants : "), std::string::npos);
  EXPECT_EQ(m_base->GetTable("StatChrono"), nullptr);
}

// Times shown in English (as a FIS freestyle race shows them) group the
// abandons under "D.N.F." and the absents under "D.N.S.", each heading
// followed by its own competitors.
TEST_P(EditionChronoTest, EnglishStatusGroupsTitleTheAbandonsDnfAndTheAbsentsDns) {
  // One abandon and two absents are written on run 1 before the table is loaded, so its rows
  // already carry the statuses.
  for (const char* sql : {"Update Resultat_Manche Set Tps_chrono = -500 Where Code_evenement = 1 And "
                          "Code_manche = 1 And Code_coureur = 'VSN271007'",
                          "Update Resultat_Manche Set Tps_chrono = -600 Where Code_evenement = 1 And "
                          "Code_manche = 1 And Code_coureur In ('VSN271014', 'VSN271147')"})
    ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute(sql)) << sql;
  auto table = Table();
  const int tps = table->FindColumn("Tps");
  ASSERT_GE(tps, 0);
  // The suffix is appended to the column's own format, so the rest of that format stays as loaded.
  table->ApplyTimeFormat(table->GetFormatAt(tps) + "%en");
  CEditionChrono list("ALP_RESULTAT", m_base.get(), File("ALPIN.INI"), 1, table.get());
  const std::string text = PdfText(Pdf(list, "resultats-en"));
  // Both groups are read back from the database instead of being listed here, since the sample may
  // already hold other competitors with these statuses.
  const auto abandons = Query("Select r.Nom From Resultat r Join Resultat_Manche m On m.Code_evenement = 1 And "
                              "m.Code_coureur = r.Code_coureur And m.Code_manche = 1 Where r.Code_evenement = 1 "
                              "And m.Tps_chrono = -500");
  const auto absents = Query("Select r.Nom From Resultat r Join Resultat_Manche m On m.Code_evenement = 1 And "
                             "m.Code_coureur = r.Code_coureur And m.Code_manche = 1 Where r.Code_evenement = 1 "
                             "And m.Tps_chrono = -600");
  ASSERT_FALSE(abandons.empty());
  ASSERT_FALSE(absents.empty());
  // With different sizes, a heading put on the wrong group is caught by its count as well as by
  // its names.
  ASSERT_NE(abandons.size(), absents.size());
  for (const auto& [title, names] : {std::make_pair(std::string("D.N.F."), abandons),
                                     std::make_pair(std::string("D.N.S."), absents)}) {
    const std::string heading = title + " (" + std::to_string(names.size()) + ")";
    const size_t at = text.find(heading);
    ASSERT_NE(at, std::string::npos) << heading << "\n" << text;
    // Its competitors come before the next group's heading.
    const size_t next = text.find(" (", at + heading.size());
    // Names are searched from the heading on, so an earlier occurrence does not count. For the
    // last group there may be no further bracket: next is then npos, and any name found lies
    // before it.
    for (const std::string& name : names) {
      const size_t found = text.find(name, at);
      EXPECT_NE(found, std::string::npos) << name;
      EXPECT_LT(found, next) << title << " " << name << "\n" << text;
    }
  }
}

// A results list that asks for the qualification's final ranking of a
// skiercross builds its bracket first, unseen, for the criteria it ranks by.
TEST_P(EditionChronoTest, AQualificationFinalListWritesTheBracketsCriteria) {
  // Read and written in binary, so the line ends and the cp1252 bytes reach the copy unchanged.
  // The shipped file itself is not modified.
  std::ifstream in(std::string(NIVALO_PROGRAM_DIR) + "/Edition/SNOWBOARD.INI", std::ios::binary);
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = ini.find("[SB_RESULTAT]");
  ASSERT_NE(at, std::string::npos);
  // The key goes in just after the newline that ends the section's heading, which makes it the
  // first key of [SB_RESULTAT] and not of a neighbouring section.
  ini.insert(ini.find('\n', at) + 1, "QualifFinal=1\r\n");
  const std::string file = m_data.file("SNOWBOARD.INI");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the list reads it.
  std::ofstream(file, std::ios::binary) << ini;
  CString error;
  ASSERT_TRUE(sample::AddSchoolAndCircuitEvents(*theSqlDriver.GetCurrentEngine(), &error)) << error.str();
  // The steps of Table() are repeated here for the skiercross event, because Table() would load
  // the sample event instead.
  ASSERT_TRUE(m_base->LoadEvenement(sample::kSkiercrossEvent));
  m_base->LoadEpreuves(sample::kSkiercrossEvent);
  m_base->GetNombreManches();
  m_base->SetManche(1);
  auto table = std::make_unique<CSqlTableChrono>(m_base.get(), true);
  CEditionChrono list("SB_RESULTAT", m_base.get(), file.c_str(), 1, table.get());
  TestUser user;
  // Building the bracket asks whether the small final is to be printed; the answer here is no.
  user.Expect(IDNO, "Impression de la Petite Finale ?");
  Pdf(list, "qualif-final");
  const auto riders = Query("Select Count(*) From Resultat Where Code_evenement = 6");
  // Each side is a single count, so equality means that no competitor of the event was left
  // without a criterion.
  EXPECT_EQ(Query("Select Count(*) From Resultat Where Code_evenement = 6 And Critere Is Not Null"), riders);
  EXPECT_EQ(Query("Select Critere From Resultat Where Code_evenement = 6 And Dossard = 1"),
            std::vector<std::string>{"W0001"});
}

TEST_P(EditionChronoTest, ByClubBreaksCountTheirCompetitors) {
  auto table = Table();
  CEditionChrono list("ALP_DEPART_CLUB", m_base.get(), File("ALPIN.INI"), 1, table.get());
  const std::string text = PdfText(Pdf(list, "liste-depart-club"));
  ASSERT_FALSE(text.empty());
  // Both queries group and sort alike, so clubs[i] and counts[i] speak of the same club.
  const auto clubs = Query("Select Club From Resultat Where Code_evenement = 1 Group By Club Order By Club");
  const auto counts = Query("Select Count(*) From Resultat Where Code_evenement = 1 Group By Club Order By Club");
  ASSERT_GT(clubs.size(), 1u);
  size_t at = 0;
  for (size_t i = 0; i < clubs.size(); ++i) {
    // "Club = <club>" and its count in brackets, on one line.
    at = text.find("Club = " + clubs[i], at);
    ASSERT_NE(at, std::string::npos) << clubs[i] << "\n" << text;
    // The count is looked for up to the end of the heading's own line, so the count of another
    // club cannot satisfy the check. With no newline left, the substring runs to the end of the
    // text.
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find("(" + counts[i] + ")"), std::string::npos) << line;
    // One step past the heading just found, so the next club has to come later in the text: the
    // order of the clubs is checked too.
    ++at;
  }
}

// The results by category and sex: each heading counts its own group, the
// sex under its category, as the database holds them.
TEST_P(EditionChronoTest, GroupHeadingsCountTheirOwnGroup) {
  auto table = Table();
  CEditionChrono list("ALP_RESULTAT_CATEG", m_base.get(), File("ALPIN.INI"), 1, table.get());
  // The text with its runs of blanks as one, none before a comma.
  std::string text;
  for (char ch : PdfText(Pdf(list, "resultats-categorie-sexe"))) {
    // The PDF text pads between the pieces of a heading. "SH   (8) , Sexe" becomes "SH (8), Sexe",
    // the form in which the expected heading is built below.
    if (ch == ' ' && !text.empty() && text.back() == ' ') continue;
    if (ch == ',' && !text.empty() && text.back() == ' ') text.pop_back();
    text += ch;
  }
  ASSERT_FALSE(text.empty());
  // The five queries share their grouping and order, so index i is the same category and sex in
  // all of them.
  const auto groups = Query("Select Categ || ' ' || Sexe From Resultat Where Code_evenement = 1 "
                            "Group By Categ, Sexe Order By Categ, Sexe");
  const auto counts = Query("Select Count(*) From Resultat Where Code_evenement = 1 Group By Categ, Sexe "
                            "Order By Categ, Sexe");
  const auto categs = Query("Select Categ From Resultat Where Code_evenement = 1 Group By Categ, Sexe "
                            "Order By Categ, Sexe");
  // The inner count covers the whole category and is repeated for each of its sexes. A category of
  // 3 F and 5 M gives 8 twice, for the headings "(8), Sexe = F (3)" and "(8), Sexe = M (5)".
  const auto inCateg = Query("Select (Select Count(*) From Resultat s Where s.Code_evenement = 1 And s.Categ = "
                             "r.Categ) From Resultat r Where Code_evenement = 1 Group By Categ, Sexe "
                             "Order By Categ, Sexe");
  const auto sexes = Query("Select Sexe From Resultat Where Code_evenement = 1 Group By Categ, Sexe "
                           "Order By Categ, Sexe");
  ASSERT_GT(groups.size(), 2u);
  size_t at = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string heading = "= " + categs[i] + " (" + inCateg[i] + "), Sexe = " + sexes[i] + " (" + counts[i] + ")";
    at = text.find(heading, at);
    ASSERT_NE(at, std::string::npos) << heading << "\n" << text;
    ++at;
  }
}

// Within each category and sex, its winner's gap is nothing and each
// other's the difference of the two totals as printed.
TEST_P(EditionChronoTest, ResultsByCategoryGapsFromTheCategorysWinner) {
  auto table = Table();
  CEditionChrono list("ALP_RESULTAT_CATEG", m_base.get(), File("ALPIN.INI"), 1, table.get());
  const std::string text = PdfText(Pdf(list, "resultats-categorie-ecarts"));
  // Turns a printed time into whole hundredths: "1:35.42" gives 1 x 60 x 100 + 3542 = 9542, and
  // "0.35" gives 35. The product is rounded, not cut, because a decimal such as 35.42 is not exact
  // in binary and could fall one hundredth short.
  auto hundredths = [](const std::string& t) {
    const size_t colon = t.find(':');
    const double s = std::stod(colon == std::string::npos ? t : t.substr(colon + 1));
    return static_cast<long>((colon == std::string::npos ? 0 : std::stol(t.substr(0, colon)) * 60) * 100 +
                             std::lround(s * 100));
  };
  // The winner's total of the current group; -1 means that no row has been met since the last
  // heading.
  long first = -1;
  int groups = 0, rows = 0;
  for (const std::string& line : Lines(text)) {
    if (line.find("Sexe =") != std::string::npos) {
      first = -1;
      ++groups;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    // A result row ends with a total, which has a decimal point, and a gap, which starts with a
    // plus sign. The size is tested first because the other two tests index from the end; lines of
    // any other shape are passed over.
    if (w.size() < 3 || w.back()[0] != '+' || w[w.size() - 2].find('.') == std::string::npos) continue;
    const long total = hundredths(w[w.size() - 2]);
    const long gap = hundredths(w.back().substr(1));
    if (first < 0) {
      first = total;
      EXPECT_EQ(gap, 0) << line;
    } else {
      // Whole hundredths are compared, so the gap must match the printed totals exactly, with no
      // tolerance.
      EXPECT_EQ(gap, total - first) << line;
    }
    ++rows;
  }
  // Without these minimums, a layout whose rows are no longer recognised would pass with nothing
  // compared.
  EXPECT_GT(groups, 2);
  EXPECT_GT(rows, 10) << text;
}

// The Nordic results list ranks each competitor within his category and
// sex, the event having no category grid: BLANC (10'00) and FAVRE (10'20)
// of SH, CHEVALLIER alone of VH1.
TEST_P(EditionChronoTest, TheNordicResultsPrintEachCategoryRank) {
  CString error;
  // The Nordic events are added on top of the sample, then the first of them is loaded with the
  // same steps as in Table().
  ASSERT_TRUE(sample::AddNordicEvents(*theSqlDriver.GetCurrentEngine(), &error)) << error.str();
  ASSERT_TRUE(m_base->LoadEvenement(sample::kNordicEvents[0]));
  m_base->LoadEpreuves(sample::kNordicEvents[0]);
  m_base->GetNombreManches();
  m_base->SetManche(1);
  auto table = std::make_unique<CSqlTableChrono>(m_base.get(), true);
  CEditionChrono list("NOR_RESULTAT", m_base.get(), File("FOND.INI"), 1, table.get());
  const std::string text = PdfText(Pdf(list, "resultats-nordiques"));
  // Gives the first line that holds the name, or a text that matches no rank, so a missing
  // competitor fails with a readable message.
  auto line = [&](const std::string& name) {
    for (const std::string& l : Lines(text))
      if (l.find(name) != std::string::npos) return l;
    return std::string("(absent)");
  };
  // The blanks around a rank keep " 1/SH-M " from matching inside "11/SH-M".
  for (const auto& [name, rank] : std::vector<std::pair<std::string, std::string>>{
           {"BLANC", " 1/SH-M "}, {"FAVRE", " 2/SH-M "}, {"CHEVALLIER", " 1/VH1-M "}})
    EXPECT_NE(line(name).find(rank), std::string::npos) << line(name) << "\n" << text;
}

TEST_P(EditionChronoTest, TextHtmlAndWorkbookExportsReadBack) {
  const auto names = Query("Select Nom From Resultat Where Code_evenement = 1 Order By Dossard");
  TempDir out;
  struct Kind {
    BYTE kind;
    const char* file;
  } kinds[] = {{LYT_OUTPUT_TEXT, "liste.txt"}, {LYT_OUTPUT_HTML, "liste.html"}, {LYT_OUTPUT_XLS, "liste.xls"}};
  for (const Kind& k : kinds) {
    // A new table and a new list for each kind, so no export starts from the state that another
    // one left.
    auto table = Table();
    CEditionChrono list("ALP_DEPART", m_base.get(), File("ALPIN.INI"), 1, table.get());
    CLytReportEnv env;
    env.m_outputKind = k.kind;
    env.m_outputFile = out.file(k.file).c_str();
    // Restricted to the band of the competitors, the export holds no title or footer rows, and its
    // third column can be compared with the names as a whole.
    env.m_bandFilter.Add("ALP_DEPART");
    // Headless: the file's place is said.
    TestUser user;
    user.Expect(IDOK, cp1252::FromUtf8("Fichier enregistré : " + out.file(k.file)).c_str());
    ASSERT_TRUE(list.Print(env)) << list.GetError().str();
    // Nothing pending means that the message was really given, not just allowed.
    EXPECT_EQ(user.Pending(), 0);
    std::string text;
    if (k.kind == LYT_OUTPUT_XLS) {
      int status = -1;
      // Prints the third column (index 2) of each row of the first sheet. Python's errors are sent
      // to the same output, so a failure shows its reason.
      text = Capture("/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "for r in range(s.nrows): print(s.cell_value(r, 2))\" " + Quoted(out.file(k.file)) + " 2>&1",
                     &status);
      ASSERT_EQ(status, 0) << text;
      EXPECT_EQ(Lines(text), names);
      continue;
    }
    std::ifstream in(out.file(k.file), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (k.kind == LYT_OUTPUT_TEXT) {
      std::vector<std::string> third;
      // Cells are separated by tabs, and the third is the name, in cp1252. A line of fewer than
      // three cells is left out.
      for (const std::string& line : Lines(text)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string c; std::getline(s, c, '\t');) cells.push_back(c);
        if (cells.size() > 2) third.push_back(cp1252::ToUtf8(cells[2]));
      }
      EXPECT_EQ(third, names);
    } else {
      // Markup surrounds the names in HTML, so their order is checked and not the whole content.
      // The file is searched as read, without conversion.
      ExpectInOrder(text, names);
    }
  }
  // Every section ("Toutes les données", Excel): the data only, not the
  // file names of the shipped context's page logos.
  for (const Kind& k : kinds) {
    auto table = Table();
    CEditionChrono list("ALP_DEPART", m_base.get(), File("ALPIN.INI"), 1, table.get());
    // No band filter this time, so the sections outside the competitors' band are exported too.
    CLytReportEnv env;
    env.m_outputKind = k.kind;
    env.m_outputFile = out.file(std::string("tout-") + k.file).c_str();
    TestUser user;
    user.Expect(IDOK, "tout-");
    ASSERT_TRUE(list.Print(env)) << list.GetError().str();
    std::string text;
    if (k.kind == LYT_OUTPUT_XLS) {
      int status = -1;
      // All cells of a row are joined, so a logo's file name would show up in whichever column it
      // landed.
      text = Capture("/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "for r in range(s.nrows): print('|'.join(str(c.value) for c in s.row(r)))\" " +
                         Quoted(out.file(std::string("tout-") + k.file)) + " 2>&1",
                     &status);
      ASSERT_EQ(status, 0) << text;
    } else {
      std::ifstream in(out.file(std::string("tout-") + k.file), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
      if (k.kind == LYT_OUTPUT_TEXT) text = cp1252::ToUtf8(text);
    }
    EXPECT_EQ(text.find("Nivalo.png"), std::string::npos) << k.file << "\n" << text.substr(0, 400);
    // Dropping the logos must not cost any of the data.
    ExpectInOrder(text, names);
  }
}

// A TEST_P suite runs nothing until it is instantiated with its parameters, here the engines.
NIVALO_BOTH_ENGINES(EditionChronoTest);

}  // namespace
