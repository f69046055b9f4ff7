// The ski-school documents on the sample's ski-school event: the
// forerunners block with its base times and medal scale, the ski-school
// footer, the status headings and the single-run option.
#include "documents/ReportKle.h"

#include <algorithm>
#include <cmath>

#include "documents/ReportResultatAlpin.h"
#include "documents/ReportResultatKle.h"
#include "preview/DiagramEntity.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Each test writes a layout, changes the database where its case needs it, prints through Print
// and looks for labels on page 1.
class ReportKle : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    // The sample must be open before one of its events can be chosen, and the run is set last, on
    // that event.
    ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
    m_base->SetManche(1);
  }
  struct Label {
    std::string text;
    CRect rect;
  };
  // Reads one page, counted from 1; the dialog must exist and have that page.
  static std::vector<Label> Labels(CReportPreviewDialog* doc, int page) {
    std::vector<Label> out;
    CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
    for (int i = 0; i < p->GetSize(); ++i)
      if (p->GetAt(i)->GetType() == "report_label")
        out.push_back({cp1252::ToUtf8(p->GetAt(i)->GetText().str()), p->GetAt(i)->GetRect()});
    return out;
  }
  // Gives a pointer into labels, valid only as long as that vector lives, or null when no label is
  // exactly the text.
  static const Label* Find(const std::vector<Label>& labels, const std::string& text) {
    for (const Label& l : labels)
      if (l.text == text) return &l;
    return nullptr;
  }
  static bool Has(const std::vector<Label>& labels, const std::string& text) { return Find(labels, text) != nullptr; }
  // rfind from position 0 can match only at the start, so a text further inside a label does not
  // count.
  static bool HasPrefix(const std::vector<Label>& labels, const std::string& text) {
    return std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.text.rfind(text, 0) == 0; });
  }
  // Tps is both the sort key and the group break. The keys come last in the section, after columns
  // whose title M1 tells whether Tps1 was printed.
  void Layout(const std::string& section, const std::string& keys) {
    ProgramFile("EDITION.INI", "[" + section + "]\nEntetePlus=1\nOrderBy=Tps\nRupture=Tps\n"
                               "col1=Clt|3|Clt|R|\ncol2=Identite|22|Nom|\ncol3=Tps1|7|M1|R|\ncol4=Tps|7|Total|R|\n" +
                                   keys);
  }
  // Reads the results anew at each call, so a change made by Run beforehand shows. The dialog goes
  // to Keep and is used after the document and its table are gone.
  CReportPreviewDialog* Print(const std::string& name = "KLE_RESULTAT", bool singleRun = false) {
    auto t = Results();
    CReportResultatKle doc(false, m_base.get(), name.c_str(), "Essai", t.get(), m_parent.get(), nullptr, singleRun);
    doc.Run();
    return Keep(doc.GetDocument());
  }
  // The base time stored for a forerunner.
  long StoredBase(int code, int run) {
    // A failed query, a number of rows other than one and a null base all give -1, which no
    // expected base equals.
    auto t = Query("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = 2 And Code_manche = " +
                   std::to_string(run) + " And Code = " + std::to_string(code));
    return t && t->GetNbRows() == 1 && !t->IsNullAt(0, 0) ? t->GetLongAt(0, 0) : -1;
  }
};

TEST_F(ReportKle, ForerunnersBaseTimesAndMedalScale) {
  Layout("KLE_RESULTAT", "");
  CReportPreviewDialog* d = Print();
  const auto labels = Labels(d, 1);
  for (const char* title : {"Ouvreur", "Handicap", "Tps Réalisé", "Tps Base"}) EXPECT_TRUE(Has(labels, title)) << title;
  // Matric 12345 follows the name; a null one adds nothing; no time, no line.
  EXPECT_TRUE(Has(labels, "VIDAL Marc (N°carte:12345)"));
  EXPECT_TRUE(Has(labels, "ROUX Julie"));
  EXPECT_FALSE(HasPrefix(labels, "BLANC"));
  // Percent handicaps (the race's distance is not "EURO"): 50000 × 100 / 105
  // = 47619 → 47610 in whole hundredths; 52000 × 100 / 108 = 48148 → 48140.
  EXPECT_EQ(StoredBase(1, 1), 47610);
  EXPECT_EQ(StoredBase(2, 1), 48140);
  // The smaller of 47610 and 48140, printed in seconds; the medal times below are worked out from
  // it.
  EXPECT_TRUE(Has(labels, "Temps de Base Retenu : 47.61")) << "the smallest base";
  for (const char* medal : {"Or", "Argent", "Bronze", "Chocolat"}) EXPECT_TRUE(Has(labels, medal)) << medal;
  EXPECT_TRUE(Has(labels, "Pourcentage"));
  EXPECT_TRUE(Has(labels, "Temps"));
  for (const char* pct : {"12.00 %", "20.00 %", "30.00 %", "45.00 %"}) EXPECT_TRUE(Has(labels, pct)) << pct;
  // 47610 × 1.12 = 53323.2 → 53.32; × 1.45 = 69034.5 → 1:09.03.
  EXPECT_TRUE(Has(labels, "53.32"));
  // Above a minute the time is written with its minutes, and the half thousandth of 69034.5 does
  // not round it up.
  EXPECT_TRUE(Has(labels, "1:09.03"));
}

TEST_F(ReportKle, MedalTimesOfABaseOfSixtySeconds) {
  // One forerunner: 63000 at 5 % is a base of 60000; 12 % of it is 67200.
  Run("Update Epreuve_Alpine_Manche_Ouvreur Set Tps = 63000 Where Code_evenement = 2 And Code = 1");
  // A time of 0 means no time: the second forerunner loses his line and no longer counts for the
  // base, which leaves 63000 × 100 / 105 alone.
  Run("Update Epreuve_Alpine_Manche_Ouvreur Set Tps = 0 Where Code_evenement = 2 And Code = 2");
  Layout("KLE_RESULTAT", "");
  const auto labels = Labels(Print(), 1);
  EXPECT_TRUE(Has(labels, "Temps de Base Retenu : 1:00.00"));
  EXPECT_TRUE(Has(labels, "12.00 %"));
  EXPECT_TRUE(Has(labels, "1:07.20"));
  EXPECT_FALSE(HasPrefix(labels, "ROUX"));

  // No forerunner with a time: the titles alone.
  Run("Update Epreuve_Alpine_Manche_Ouvreur Set Tps = 0 Where Code_evenement = 2");
  // Without a time there is no smallest base, so neither the base line nor the scale that depends
  // on it is printed.
  const auto none = Labels(Print(), 1);
  EXPECT_TRUE(Has(none, "Tps Base"));
  EXPECT_FALSE(HasPrefix(none, "Temps de Base Retenu"));
  EXPECT_FALSE(Has(none, "Pourcentage"));
}

TEST_F(ReportKle, TheFooterIsCentredBetweenTheMarginsAndPiedPageZeroDropsIt) {
  // A wide left margin shows a centre that forgets it.
  Layout("KLE_RESULTAT", "LeftMargin=600\nRightMargin=100\n");
  CReportPreviewDialog* d = Print();
  const auto labels = Labels(d, 1);
  EXPECT_TRUE(Has(labels, "10/02/2027 / Serre Chevalier"));
  EXPECT_TRUE(Has(labels, " Page n°1"));
  const Label* comment = Find(labels, "Remise des médailles à 17 h au front de neige");
  ASSERT_NE(comment, nullptr);
  // Rendering the comment in the footer's font makes the dialog hold its width, which the next
  // line reads.
  d->RenderText("['Arial Narrow' S 14]Remise des médailles à 17 h au front de neige"_w);
  const int w = d->ResolvePosition(RENDERWIDTH);
  const int L = 600, R = d->GetPageWidth() - 100;
  // Positions are in tenths of a millimetre and label rectangles in pixels at 96 to the inch, 254
  // tenths. On a page 2100 wide with a text of 800, the left edge is 600 + (1400 - 800) / 2 = 900,
  // or pixel 340; centred on the whole page it would be 650, or pixel 245.
  const int expected = (L + (R - L - w) / 2) * 96 / 254;
  EXPECT_NEAR(comment->rect.left, expected, 2) << "left " << comment->rect.left;

  Layout("KLE_RESULTAT", "PiedPage=0\n");
  const auto none = Labels(Print(), 1);
  EXPECT_FALSE(HasPrefix(none, "Page n°"));
  EXPECT_FALSE(Has(none, "Remise des médailles à 17 h au front de neige"));
}

TEST_F(ReportKle, StatusHeadingsOfTheSkiSchool) {
  struct Case {
    const char* display;
    const char* school;
    const char* alpine;
  };
  // The two functions part only on "Out", which the ski school puts among the untreated. Case does
  // not matter ("abs"), and "Ipd" falls to NON TRAITES in both.
  for (const Case& c : {Case{"Abd", "ABANDONS", "ABANDONS"}, Case{"abs", "ABSENTS", "ABSENTS"},
                        Case{"Dsq", "DISQUALIFIES", "DISQUALIFIES"}, Case{"DNS", "ABSENTS", "ABSENTS"},
                        Case{"Out", "NON TRAITES", "OUT"}, Case{"Ipd", "NON TRAITES", "NON TRAITES"}}) {
    EXPECT_EQ(SchoolStatusHeading(c.display), c.school) << c.display;
    EXPECT_EQ(StatusHeading(c.display), c.alpine) << c.display;
  }
  // The sample's pupil out in run 1 (and the others without a time) get
  // their headings after the ranked pupils.
  Layout("KLE_RESULTAT", "");
  const auto labels = Labels(Print(), 1);
  bool nonTraites = false, out = false;
  for (const Label& l : labels) {
    // The text may stand anywhere in a label, so a heading with something around it is found too.
    nonTraites = nonTraites || l.text.find("NON TRAITES") != std::string::npos;
    out = out || l.text.find("OUT") != std::string::npos;
  }
  EXPECT_TRUE(nonTraites);
  EXPECT_FALSE(out);
  EXPECT_TRUE(HasPrefix(labels, "ABSENTS"));
  EXPECT_TRUE(HasPrefix(labels, "DISQUALIFIES"));
}

TEST_F(ReportKle, TheSingleRunOptionDropsTps1OnlyForAnEventOfOneRun) {
  Layout("KLE_RESULTAT_TPS_COMPENSE", "");
  EXPECT_TRUE(Has(Labels(Print("KLE_RESULTAT_TPS_COMPENSE", true), 1), "M1")) << "two runs: Tps1 stays";
  // Changes the database alone; the event is opened again so that the base holds the new number of
  // runs.
  Run("Update Epreuve Set Nombre_de_manche = 1 Where Code_evenement = 2");
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSchoolEvent));
  EXPECT_FALSE(Has(Labels(Print("KLE_RESULTAT_TPS_COMPENSE", true), 1), "M1"));
  // The column goes only when both hold, the option and a single run: here the option is off and
  // M1 stays.
  EXPECT_TRUE(Has(Labels(Print("KLE_RESULTAT_TPS_COMPENSE", false), 1), "M1"));
}

}  // namespace
