// The circuit standings on the sample's circuit GPMB (three races of 2027,
// one of 2026): place points of the grid, four best, by category, by club
// (two women, four men), as a table wrapped at "Coupure" with its legend;
// the current event put back afterwards.
#include "documents/ReportGroupe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "documents/ReportGroupeClub.h"
#include "documents/ReportGroupeTableau.h"
#include "platform/UserInterface.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// The tests share one pattern: build a document on a fresh Results() table, Run it, hand its
// dialog to Keep, then compare printed labels or PDF text with figures worked out by hand. The
// computing steps, FourBestTotals and ComputeClubScores, are also tested alone on small tables
// built in memory.
class Circuit : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    // The expected totals are those of the 2027 races, so the season is set before a document is
    // built.
    m_base->SetCodeSaisonBase("2027");
    Layout("");
  }
  // Writes EDITION.INI with the same title and columns for the four circuit documents. keys goes
  // at the end of each section, so one call sets an option for all four. It has to end with a
  // newline, because the next section's header follows it directly. A test that needs other
  // options calls this again before it builds its document.
  void Layout(const std::string& keys) {
    std::string text;
    for (const char* name : {"GROUPE_GP_INDI", "GROUPE_GP_INDI_DETAIL", "GROUPE_GP_CLUB", "GROUPE_GP_TABLEAU"})
      text += std::string("[") + name + "]\nTitre=Grand Prix\ncol1=A|3|A|\ncol2=B|4|B|\ncol3=C|2|C|\ncol4=D|6|D|\n"
              "col5=E|20|E|\ncol6=F|3|F|\ncol7=G|14|G|\ncol8=H|6|H|\n" + keys;
    ProgramFile("EDITION.INI", text);
  }
  // One printed text: UTF-8, its rectangle, and its page counted from 1.
  struct Label {
    std::string text;
    CRect rect;
    int page;
  };
  // Collects the labels page by page, in the order each page holds them. The tests lean on that
  // order: they step from a name to its neighbours by index, such as the rank four labels before
  // it and the total three after.
  static std::vector<Label> Labels(CReportPreviewDialog* doc) {
    std::vector<Label> out;
    // A null dialog gives an empty list, since doc is tested before its page count is asked for.
    for (int page = 1; doc && page <= doc->GetPageCount(); ++page) {
      CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
      for (int i = 0; i < p->GetSize(); ++i)
        if (p->GetAt(i)->GetType() == "report_label")
          out.push_back({cp1252::ToUtf8(p->GetAt(i)->GetText().str()), p->GetAt(i)->GetRect(), page});
    }
    return out;
  }
  // Looks for a label equal to the whole text, from itself included, and gives -1 when there is
  // none. A negative from, such as the -1 of an earlier search, becomes a huge size_t, so the loop
  // does not run and the answer is -1 again.
  static int Index(const std::vector<Label>& labels, const std::string& text, int from = 0) {
    for (size_t i = from; i < labels.size(); ++i)
      if (labels[i].text == text) return static_cast<int>(i);
    return -1;
  }
  // Each competitor's total of the points table.
  static std::map<std::string, double> Totals(const CSqlTable& points) {
    // A competitor has one row per result, and each row overwrites the one before: the map keeps
    // the total of his last row.
    std::map<std::string, double> out;
    for (int r = 0; r < points.GetNbRows(); ++r)
      out[points.GetString("Code_coureur", r).GetString()] = points.GetDouble("PointPlaceTotal", r);
    return out;
  }
};

// A has five results, of which 100 + 80 + 60 + 50 = 290 count. The fifth, 45, stays in the table
// without adding to the total, and B's only result is his total.
TEST_F(Circuit, TheFourBestResultsMakeTheTotal) {
  CSqlTable points;
  points.AddColumn(new CSqlField(new CSqlText(20), "Code_coureur"));
  points.AddColumn(new CSqlField(new CSqlDouble, "PointPlace"));
  // The rows come unsorted, with B's in the middle of A's, so the result shows both the grouping
  // by competitor and the sort by points.
  for (const auto& [who, pts] : std::vector<std::pair<const char*, double>>{
           {"A", 60}, {"A", 100}, {"B", 30}, {"A", 45}, {"A", 80}, {"A", 50}}) {
    // One record serves for all the rows; emptying it first keeps a value of the previous row from
    // slipping into the next.
    points.GetRecord().SetNullAll();
    points.GetRecord().GetField(0)->Set(who);
    points.GetRecord().GetField(1)->Set(pts);
    points.AddRow(&points.GetRecord());
  }
  // The table goes in without a PointPlaceTotal column; the call works on it in place, and the
  // column is read from it afterwards.
  CReportGroupe::FourBestTotals(points);
  ASSERT_EQ(points.GetNbRows(), 6) << "every result stays listed";
  // The total is repeated on A's five rows, the one of 45 included, so a reader of the table may
  // take it from whichever row he is on.
  for (int r = 0; r < 5; ++r) EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotal", r), 290.0) << r;
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlace", 0), 100.0) << "best first";
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlace", 4), 45.0);
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotal", 5), 30.0);
}

TEST_F(Circuit, TheStandingOfTheSeasonByCategoryAndTheCurrentEventPutBack) {
  // Men U16 over the three 2027 races (100, 80, 60, 50, 45 for places 1 to 5;
  // the 2026 race, won by ALLARD, does not count).
  auto t = Results();
  CReportGroupe doc(m_parent.get(), "GROUPE_GP_INDI", "", t.get(), m_base.get(), false, nullptr, false, false);
  doc.Run();
  // The document goes through the circuit's other events while it runs. The event code and the
  // loaded Epreuve row are checked apart, since one could be put back without the other.
  EXPECT_EQ(m_base->GetCodeEvenement(), sample::kSampleEvent) << "the current event is the one before";
  EXPECT_EQ(m_base->GetTable("Epreuve")->GetLong("Code_evenement", 0), sample::kSampleEvent);
  const auto totals = Totals(*doc.GetPoints());
  // GPM0101 has 100 + 80 + 100 = 280 and GPM0102 80 + 100 + 80 = 260. GPM0103 (60 + 50) and
  // GPM0104 (50 + 60) tie at 110, which gives the numbering below its case of equal totals.
  // GPM0107 finished sixth in his race, past the last place that scores, and has 0.
  const std::map<std::string, double> expected = {
      {"GPM0101", 280}, {"GPM0102", 260}, {"GPM0103", 110}, {"GPM0104", 110}, {"GPM0105", 105}, {"GPM0106", 95},
      {"GPM0107", 0},   {"GPF0101", 280}, {"GPF0102", 260}, {"GPF0103", 120}, {"GPF0104", 110}};
  // The maps must match entry for entry, so a competitor too many fails as well as a wrong total.
  // The one with 0 is in the points table even though the standing does not print him.
  EXPECT_EQ(totals, expected);
  const auto labels = Labels(Keep(doc.GetDocument()));
  const int men = Index(labels, "U16 - M"), women = Index(labels, "U18 - F");
  ASSERT_GE(men, 0);
  ASSERT_GE(women, 0);
  // Equal totals are numbered apart, by competitor code; the one without
  // points is left out.
  int at = men;
  int rank = 1;
  for (const char* name : {"ALLARD Jules", "BESSON Paul", "CARREL Tom", "DELON Marc", "ESTIENNE Luc", "FAVRE Noé"}) {
    const int here = Index(labels, name, at);
    // Each search starts at the previous name, so this one check covers a missing name (-1) and a
    // name out of order. It has to stop the test, as the next line indexes from here.
    ASSERT_GT(here, at) << name;
    // A competitor's line reads rank, category, sex, bib, name: the rank is four labels before the
    // name.
    EXPECT_EQ(labels[here - 4].text, std::to_string(rank++)) << name;
    at = here;
  }
  EXPECT_EQ(Index(labels, "GAY Rémi"), -1);
  // ALLARD's three races, best first: 100 (GP27A), 100 (GP27C), 80 (GP27B).
  const int allard = Index(labels, "ALLARD Jules");
  EXPECT_EQ(Index(labels, "GP26C"), -1);
  EXPECT_LT(Index(labels, "GP27B", allard), Index(labels, "BESSON Paul"));

  // The detail lists who has no points, with 0.
  auto d = Results();
  // The detail differs from the standing in its layout name and in the seventh argument, true
  // here.
  CReportGroupe detail(m_parent.get(), "GROUPE_GP_INDI_DETAIL", "", d.get(), m_base.get(), false, nullptr, true,
                       false);
  detail.Run();
  const auto all = Labels(Keep(detail.GetDocument()));
  const int gay = Index(all, "GAY Rémi");
  ASSERT_GE(gay, 0);
  // Six men have points, so the one without follows them as seventh.
  EXPECT_EQ(all[gay - 4].text, "7");
}

TEST_F(Circuit, APageBreakAnsweredYesStartsEachLaterGroupOnANewPage) {
  TestUser user;
  // The question must be announced before AskPageBreak is called, which puts it to the user at
  // once.
  user.Expect(IDYES, "Saut de Page entre chaque rupture ?");
  const bool pageBreak = CReportGroupe::AskPageBreak(m_parent.get());
  EXPECT_TRUE(pageBreak);
  auto t = Results();
  // The answer reaches the document as its last argument; the document is told whether to break
  // and does not ask again.
  CReportGroupe doc(m_parent.get(), "GROUPE_GP_INDI", "", t.get(), m_base.get(), false, nullptr, false, pageBreak);
  doc.Run();
  const auto labels = Labels(Keep(doc.GetDocument()));
  const int men = Index(labels, "U16 - M"), women = Index(labels, "U18 - F");
  ASSERT_GE(men, 0);
  ASSERT_GE(women, 0);
  EXPECT_EQ(labels[men].page, 1);
  EXPECT_EQ(labels[women].page, 2);
  // The search starts up to twenty labels before the women's heading, and not below 0, so that it
  // meets the titles printed near that heading rather than those at the head of page 1.
  EXPECT_EQ(labels[Index(labels, "Clt", women - 20 > 0 ? women - 20 : 0)].page, 2) << "column titles head it";
}

// A page that ends at a group break, or before the table's legend, ends with
// its footer and its number, as every other page does.
TEST_F(Circuit, EveryPageEndsWithItsFooterAndNumber) {
  // Turns the footer on in the four sections, before either document is built.
  Layout("PiedPage=1\n");
  // Cuts the PDF's text at its form feeds. A piece of spaces and newlines alone is dropped, so the
  // form feed that closes the last page does not add an empty one: "a\fb\f\n" gives "a" and "b".
  auto pagesOf = [](const std::string& text) {
    std::vector<std::string> pages;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\f', start);
      if (end == std::string::npos) end = text.size();
      // On a blank piece the first other character is the form feed at end, or there is none
      // (npos); neither is below end.
      if (text.find_first_not_of(" \n", start) < end) pages.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return pages;
  };
  auto check = [&](CReportPreviewDialog* d, const std::string& name) {
    const std::vector<std::string> pages = pagesOf(Pdf(d, name));
    // With a single page there would be no page closed early by a break or by the legend, and the
    // check would show nothing.
    ASSERT_GE(pages.size(), 2u) << name;
    for (size_t p = 0; p < pages.size(); ++p)
      EXPECT_NE(pages[p].find("Page n°" + std::to_string(p + 1)), std::string::npos) << name << " page " << p + 1
                                                                                       << "\n" << pages[p];
  };
  auto t = Results();
  // The last argument asks for a page per group, so the men's page ends at a group break.
  CReportGroupe groups(m_parent.get(), "GROUPE_GP_INDI", "", t.get(), m_base.get(), false, nullptr, false, true);
  groups.Run();
  check(Keep(groups.GetDocument()), "circuit-group-pages.pdf");
  auto u = Results();
  // No page break is asked for here: the second page comes from the legend, which has a page of
  // its own.
  CReportGroupeTableau table(m_parent.get(), "GROUPE_GP_TABLEAU", "", u.get(), m_base.get(), false, nullptr, false,
                             false);
  table.Run();
  check(Keep(table.GetDocument()), "circuit-table-pages.pdf");
}

TEST_F(Circuit, ClubsOnTheirTwoBestWomenAndFourBestMen) {
  CSqlTable points;
  for (const char* c : {"Code_coureur", "Club", "Sexe", "Categ", "Identite"})
    points.AddColumn(new CSqlField(new CSqlText(40), c));
  points.AddColumn(new CSqlField(new CSqlDouble, "PointPlaceTotal"));
  struct Row {
    const char* code;
    const char* club;
    const char* sexe;
    double total;
  };
  // Club A: women 90, 70, 60 and men 100, 90, 80, 70, 50 → 160 + 340 = 500;
  // club B: men only, 40 + 30 + 20 + 10 of five → 100. A competitor's second
  // row (another race) does not count twice.
  for (const Row& r : std::vector<Row>{{"F1", "A", "F", 90}, {"F2", "A", "F", 70}, {"F3", "A", "F", 60},
                                       {"M1", "A", "M", 100}, {"M2", "A", "M", 90}, {"M3", "A", "M", 80},
                                       {"M4", "A", "M", 70}, {"M5", "A", "M", 50}, {"M1", "A", "M", 100},
                                       {"N1", "B", "M", 40}, {"N2", "B", "M", 30}, {"N3", "B", "M", 20},
                                       {"N4", "B", "M", 10}, {"N5", "B", "M", 5}}) {
    points.GetRecord().SetNullAll();
    points.GetRecord().GetField(0)->Set(r.code);
    // Fields go by position in the order the columns were added, with 5 the total. Categ and
    // Identite, 3 and 4, stay null.
    points.GetRecord().GetField(1)->Set(r.club);
    points.GetRecord().GetField(2)->Set(r.sexe);
    points.GetRecord().GetField(5)->Set(r.total);
    points.AddRow(&points.GetRecord());
  }
  // Adds the women's, men's and club's totals to the table in place, sorts it by club and leaves
  // one row per competitor.
  CReportGroupeClub::ComputeClubScores(points);
  // Fourteen rows go in and M1's second one goes out. F3, M5 and N5 remain although they are
  // beyond the two women and four men who count.
  ASSERT_EQ(points.GetNbRows(), 13);
  EXPECT_EQ(points.GetString("Club", 0), "A");
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotalClubF", 0), 160);
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotalClubM", 0), 340);
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotalClub", 0), 500);
  EXPECT_EQ(points.GetString("Sexe", 0), "F") << "the women first within a club";
  EXPECT_EQ(points.GetString("Club", 12), "B");
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotalClub", 12), 100);
  // A club without women reads 0 for them, and its total is the men's alone.
  EXPECT_DOUBLE_EQ(points.GetDouble("PointPlaceTotalClubF", 12), 0);
}

TEST_F(Circuit, TheTableWrapsAtTheCutAndItsLegendPutsTheEventBack) {
  struct Case {
    const char* coupure;
    bool wrapped;
  };
  // Coupure=2 puts two races on a line, so race 3 drops to a second one. No key, zero and a
  // negative value all leave the races on one line.
  for (const Case& c : {Case{"", false}, Case{"Coupure=2\n", true}, Case{"Coupure=0\n", false},
                        Case{"Coupure=-3\n", false}}) {
    Layout(c.coupure);
    auto t = Results();
    CReportGroupeTableau doc(m_parent.get(), "GROUPE_GP_TABLEAU", "", t.get(), m_base.get(), false, nullptr, false,
                             false);
    doc.Run();
    EXPECT_EQ(m_base->GetCodeEvenement(), sample::kSampleEvent) << c.coupure;
    CReportPreviewDialog* d = Keep(doc.GetDocument());
    const auto labels = Labels(d);
    // The first "1" is race 1's number in the column titles, and "3" is looked for from there on.
    const int one = Index(labels, "1"), three = Index(labels, "3", one);
    ASSERT_GE(one, 0) << c.coupure;
    ASSERT_GE(three, 0) << c.coupure;
    if (c.wrapped)
      EXPECT_GT(labels[three].rect.top, labels[one].rect.top) << "race 3 on the second line";
    else
      EXPECT_EQ(labels[three].rect.top, labels[one].rect.top) << c.coupure;
    // The legend on its own last page: number, date, file, club and event.
    const int last = d->GetPageCount();
    // The event's name closes its legend line, so the other parts are found by stepping back: club
    // at -1, file at -2, date at -3, number at -4.
    const int legend = Index(labels, "Grand Prix du Mont-Blanc, Les Arcs");
    ASSERT_GE(legend, 0);
    EXPECT_EQ(labels[legend].page, last);
    EXPECT_EQ(labels[legend - 1].text, "SC Les Arcs");
    EXPECT_EQ(labels[legend - 2].text, "GP27C");
    EXPECT_EQ(labels[legend - 4].text, "3");
    // ALLARD's cells: 100, 80, 100 in circuit order.
    const int allard = Index(labels, "ALLARD Jules");
    ASSERT_GE(allard, 0);
    // Committee and club stand between the name and the total. Only three characters are compared,
    // which leaves open what follows the total in its cell.
    EXPECT_EQ(labels[allard + 3].text.substr(0, 3), "280");
  }
}

// ALLARD Jules, entered U14 at the first race (a birth year since
// corrected), ran the two others as U16. The standing follows him into his
// second category: a block in each, with that category's races and his one
// total. His U14 race ranks him first of one (100); the U16 men of that
// race move up a place: BESSON 100, CARREL 80, DELON 60, ESTIENNE 50, GAY 45.
TEST_F(Circuit, ACompetitorWhoseCategoryChangedIsStandingInBothWithEachCategorysRaces) {
  // Changes his result at the first race only. It has to come before Results() and the documents,
  // which read the database.
  Run("Update Resultat Set Categ = 'U14', An = 2014 Where Code_evenement = 3 And Code_coureur = 'GPM0101'");
  // A word of the PDF with its left and right edges, its top and its page.
  struct Word {
    std::string text;
    double x0, x1, y;
    int page;
  };
  // The printed words, line by line down each page.
  auto lines = [](const std::string& pdf) {
    const std::string boxes = PdfText(pdf, "-bbox");
    // Reads the attribute key of the tag at from: atof starts just after the opening quote and
    // stops at the closing one.
    auto number = [&](size_t from, const char* key) {
      return std::atof(boxes.c_str() + boxes.find(key, from) + std::strlen(key));
    };
    std::vector<Word> words;
    int page = 0;
    // Goes from one "<" to the next. An opening page tag raises the page number, so the first page
    // is 1, and a word tag adds a word; other tags are passed over.
    for (size_t at = 0; (at = boxes.find('<', at)) != std::string::npos; ++at) {
      if (boxes.compare(at, 6, "<page ") == 0) ++page;
      if (boxes.compare(at, 6, "<word ") != 0) continue;
      const size_t text = boxes.find('>', at) + 1;
      words.push_back({boxes.substr(text, boxes.find('<', text) - text), number(at, "xMin=\""),
                       number(at, "xMax=\""), number(at, "yMin=\""), page});
    }
    // Sorts by page, then from top to bottom, then from left to right. Tops up to 2 apart belong
    // to one line and go by x: 100 and 101.5 are side by side, 100 and 103 one below the other.
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
      return a.page != b.page ? a.page < b.page : a.y + 2 < b.y ? true : b.y + 2 < a.y ? false : a.x0 < b.x0;
    });
    std::vector<std::vector<Word>> out;
    for (const Word& w : words) {
      // A new line starts on a new page, or when the top is more than 2 away from that of the
      // line's first word.
      if (out.empty() || out.back()[0].page != w.page || std::abs(out.back()[0].y - w.y) > 2) out.emplace_back();
      out.back().push_back(w);
    }
    return out;
  };
  auto join = [](auto from, auto to) {
    std::string text;
    for (auto w = from; w != to; ++w) text += (text.empty() ? "" : " ") + w->text;
    return text;
  };
  const std::vector<std::string> groups = {"U14 - M", "U16 - M", "U18 - F"};
  // A competitor's line and, under it, his race lines (the standing) or his
  // cells by race (the table), by group in printed order.
  using Block = std::pair<std::string, std::vector<std::string>>;
  using Standing = std::map<std::string, std::vector<Block>>;
  // Reads a document back line by line, keeping the current group as its state: a group heading
  // changes it, a line that begins with a digit opens a competitor's block, and what belongs to
  // him goes into the last block opened. The women's heading is noted, but their lines are not
  // read.
  auto read = [&](const std::string& pdf, bool table, std::vector<std::string>& headings) {
    Standing out;
    std::string group;
    std::vector<double> races;  // the table's race numbers, centre of each
    // Stays beyond the page for the standing, where no race columns are looked for: the whole line
    // is then the competitor's text.
    double racesFrom = 1e9;
    for (const std::vector<Word>& line : lines(pdf)) {
      const std::string text = join(line.begin(), line.end());
      if (std::find(groups.begin(), groups.end(), text) != groups.end()) {
        headings.push_back(group = text);
      } else if (table && line[0].text == "Clt" && races.empty()) {
        // Only the first title line is used, as later pages may repeat it. The race numbers are
        // its words that begin with a digit.
        for (const Word& w : line)
          if (std::isdigit(static_cast<unsigned char>(w.text[0]))) races.push_back((w.x0 + w.x1) / 2);
        // The cells begin half a column before the first race's centre: with centres at 400 and
        // 430, at 385.
        if (races.size() >= 2) racesFrom = races[0] - (races[1] - races[0]) / 2;
      } else if (!group.empty() && group != "U18 - F" && std::isdigit(static_cast<unsigned char>(line[0].text[0]))) {
        auto cells = std::find_if(line.begin(), line.end(), [&](const Word& w) { return w.x0 > racesFrom; });
        out[group].push_back({join(line.begin(), cells), {}});
        if (!table) continue;
        // One place per race, empty until a word falls in it, so a race without points shows as
        // "".
        std::vector<std::string> byRace(races.size());
        for (auto w = cells; w != line.end(); ++w) {
          // A printed cell carries no race number, so it goes to the race with the nearest centre:
          // with 400, 430 and 460, a word centred at 433 is race 2's.
          size_t k = 0;
          for (size_t r = 1; r < races.size(); ++r)
            if (std::abs(races[r] - (w->x0 + w->x1) / 2) < std::abs(races[k] - (w->x0 + w->x1) / 2)) k = r;
          byRace[k] = w->text;
        }
        out[group].back().second = byRace;
      } else if (!table && out.count(group) && line[0].text.rfind("GP27", 0) == 0) {
        // The group has a block by now, so back() is valid. The women's group never gets one,
        // which keeps their race lines out.
        out[group].back().second.push_back(text);
      }
    }
    return out;
  };

  auto t = Results();
  CReportGroupe doc(m_parent.get(), "GROUPE_GP_INDI", "", t.get(), m_base.get(), false, nullptr, false, false);
  doc.Run();
  // Called for the PDF it writes; read then opens that output by the same name.
  Pdf(Keep(doc.GetDocument()), "circuit-category-changed.pdf");
  std::vector<std::string> headings;
  Standing standing = read(KeptOutput("circuit-category-changed.pdf", "documents"), false, headings);
  EXPECT_EQ(headings, groups);
  // Best first; races of equal points in either order.
  for (auto& [group, blocks] : standing)
    for (Block& b : blocks) {
      // The points are the last word of a race line: "GP27B 06/02/2027 1:01.00 2 80" gives 80. The
      // printed order is checked here, before the sort below loses it.
      for (size_t r = 1; r < b.second.size(); ++r)
        EXPECT_GE(std::stoi(b.second[r - 1].substr(b.second[r - 1].rfind(' '))),
                  std::stoi(b.second[r].substr(b.second[r].rfind(' '))))
            << b.first;
      // Sorted by text, thus by race file, so the order of races with equal points does not matter
      // to the comparison.
      std::sort(b.second.begin(), b.second.end());
    }
  // ALLARD's 280 is 100 as U14 plus 80 and 100 as U16, and stands whole in both blocks. BESSON now
  // has 280 too (100 + 100 + 80); ALLARD comes first by competitor code.
  const Standing expected = {
      {"U14 - M", {{"1 U14 M 101 ALLARD Jules MB SC Megève 280", {"GP27A 23/01/2027 1:00.00 1 100"}}}},
      {"U16 - M",
       {{"1 U16 M 101 ALLARD Jules MB SC Megève 280",
         {"GP27B 06/02/2027 1:01.00 2 80", "GP27C 06/03/2027 59.00 1 100"}},
        {"2 U16 M 102 BESSON Paul MB CS La Clusaz 280",
         {"GP27A 23/01/2027 1:00.50 1 100", "GP27B 06/02/2027 1:00.00 1 100", "GP27C 06/03/2027 1:00.10 2 80"}},
        {"3 U16 M 103 CARREL Tom SA SC Les Arcs 130",
         {"GP27A 23/01/2027 1:01.00 2 80", "GP27B 06/02/2027 1:02.00 4 50"}},
        {"4 U16 M 104 DELON Marc MB SC Megève 120",
         {"GP27A 23/01/2027 1:02.00 3 60", "GP27B 06/02/2027 1:01.50 3 60"}},
        {"5 U16 M 105 ESTIENNE Luc MB CS La Clusaz 110",
         {"GP27A 23/01/2027 1:03.00 4 50", "GP27B 06/02/2027 Abd 0", "GP27C 06/03/2027 1:02.00 3 60"}},
        {"6 U16 M 106 FAVRE Noé DA SC Chamrousse 95",
         {"GP27A 23/01/2027 Abs 0", "GP27B 06/02/2027 1:03.00 5 45", "GP27C 06/03/2027 1:03.00 4 50"}},
        {"7 U16 M 107 GAY Rémi DA SC Chamrousse 45", {"GP27A 23/01/2027 1:05.00 5 45"}}}}};
  EXPECT_EQ(standing, expected);

  // The table: points by race in circuit order (GP27A, GP27B, GP27C), empty
  // where he did not score or ran in his other category.
  auto u = Results();
  CReportGroupeTableau table(m_parent.get(), "GROUPE_GP_TABLEAU", "", u.get(), m_base.get(), false, nullptr, false,
                             false);
  table.Run();
  Pdf(Keep(table.GetDocument()), "circuit-table-category-changed.pdf");
  // read appends to headings, so those of the standing must go first.
  headings.clear();
  const Standing cells = read(KeptOutput("circuit-table-category-changed.pdf", "documents"), true, headings);
  EXPECT_EQ(headings, groups);
  // ESTIENNE's and FAVRE's races without a result, printed with 0 in the standing, are empty cells
  // here.
  const Standing expectedCells = {
      {"U14 - M", {{"1 U14 M 101 ALLARD Jules MB SC Megève 280", {"100", "", ""}}}},
      {"U16 - M",
       {{"1 U16 M 101 ALLARD Jules MB SC Megève 280", {"", "80", "100"}},
        {"2 U16 M 102 BESSON Paul MB CS La Clusaz 280", {"100", "100", "80"}},
        {"3 U16 M 103 CARREL Tom SA SC Les Arcs 130", {"80", "50", ""}},
        {"4 U16 M 104 DELON Marc MB SC Megève 120", {"60", "60", ""}},
        {"5 U16 M 105 ESTIENNE Luc MB CS La Clusaz 110", {"50", "", "60"}},
        {"6 U16 M 106 FAVRE Noé DA SC Chamrousse 95", {"", "45", "50"}},
        {"7 U16 M 107 GAY Rémi DA SC Chamrousse 45", {"45", "", ""}}}}};
  EXPECT_EQ(cells, expectedCells);
}

}  // namespace
