// The skiercross bracket of the sample's race of 16 (three rounds of heats
// of four) and of fields cut down from it: the columns' geometry, the
// final's and the small final's rankings, the small final's start list,
// each rider's heat criterion written in one transaction on SQLite and
// MariaDB, a field size without a format refused.
#include "documents/SkiercrossTableau.h"

#include <algorithm>
#include <regex>
#include <string>

#include "platform/UserInterface.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

class Skiercross : public DocumentsTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample(GetParam()));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSkiercrossEvent));
  }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  std::unique_ptr<CSqlTableChrono> Rounds() {
    auto t = Results();
    EXPECT_TRUE(t->ComputeDuels());
    return t;
  }
  // Keeps the first riders by bib only.
  void Field(int riders) {
    Run("Delete From Resultat_Manche Where Code_evenement = 6 And Code_coureur In (Select Code_coureur From "
        "Resultat Where Code_evenement = 6 And Dossard > " + std::to_string(riders) + ")");
    Run("Delete From Resultat Where Code_evenement = 6 And Dossard > " + std::to_string(riders));
  }
  std::string Db(const std::string& sql) {
    auto t = Query(sql);
    if (!t || t->GetNbRows() == 0 || t->IsNullAt(0, 0)) return std::string();
    return cp1252::ToUtf8(t->GetStringAt(0, 0).str());
  }
  std::string CritereOf(int bib) {
    return Db("Select Critere From Resultat Where Code_evenement = 6 And Dossard = " + std::to_string(bib));
  }
  struct Label {
    std::string text;
    CRect rect;
  };
  static std::vector<Label> Labels(CReportPreviewDialog* doc) {
    std::vector<Label> out;
    CDiagramEntityContainer* p = doc->GetEditor().GetPage(1);
    for (int i = 0; i < p->GetSize(); ++i)
      if (p->GetAt(i)->GetType() == "report_label")
        out.push_back({cp1252::ToUtf8(p->GetAt(i)->GetText().str()), p->GetAt(i)->GetRect()});
    return out;
  }
  static const Label* Find(const std::vector<Label>& labels, const std::string& text) {
    for (const Label& l : labels)
      if (l.text == text) return &l;
    return nullptr;
  }
  // The print document's pixels of a position in tenths of a millimetre.
  static int Pixels(int v) { return v * 96 / 254 + 1; }
  // The bracket kept on screen, the small final asked for or not.
  CReportPreviewDialog* Shown(CSqlTableChrono& t, int smallFinal) {
    const int before = OpenPreviews().GetSize();
    TestUser user;
    user.Expect(smallFinal, "Impression de la Petite Finale ?");
    EXPECT_TRUE(PrintSkiercrossTableau("Tableau", &t, m_base.get(), m_parent.get(), "", "", true));
    EXPECT_EQ(OpenPreviews().GetSize(), before + 1);
    return Keep(static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(OpenPreviews().GetSize() - 1)));
  }
};

TEST_P(Skiercross, CriteriaOfEachRoundsPlaces) {
  struct Case {
    const char* place;
    int round;
    bool small;
    const char* criterion;
  };
  for (const Case& c : {Case{"1", 1, false, "Y0001"}, Case{"", 2, false, "X0999"}, Case{"0", 3, false, "W0999"},
                        Case{"2", 3, true, "W1002"}, Case{"3)", 1, false, "Y0003"}, Case{"12", 5, false, "U0012"}})
    EXPECT_EQ(HeatCriterion(c.place, c.round, c.small), c.criterion) << c.place << " " << c.round;

  // The bracket of 16 built for its criteria only: the last round each
  // rider reached and his place there.
  auto t = Rounds();
  TestUser user;
  user.Expect(IDYES, "Impression de la Petite Finale ?");
  const int before = OpenPreviews().GetSize();
  ASSERT_TRUE(PrintSkiercrossTableau("Tableau", t.get(), m_base.get(), m_parent.get(), "", "", false));
  EXPECT_EQ(OpenPreviews().GetSize(), before) << "not shown: discarded";
  struct Expected {
    int bib;
    const char* criterion;
  };
  for (const Expected& e : {Expected{1, "W0001"}, Expected{11, "W0002"}, Expected{5, "W0003"}, Expected{2, "W0004"},
                            Expected{3, "W1001"}, Expected{8, "W1002"}, Expected{4, "W1003"}, Expected{10, "W1004"},
                            Expected{16, "Y0004"}, Expected{12, "Y0003"}, Expected{6, "Y0003"}})
    EXPECT_EQ(CritereOf(e.bib), e.criterion) << e.bib;
  for (int r = 0; r < t->GetNbRows(); ++r)
    EXPECT_EQ(t->GetString("Critere", r), CString(CritereOf(t->GetLong("Dossard", r)).c_str())) << r;
}

TEST_P(Skiercross, ARefusingDatabaseKeepsEveryCriterion) {
  auto t = Rounds();
  if (IsSqlite())
    Run("Create Trigger refuse Before Update On Resultat When New.Dossard = 9 Begin Select Raise(Abort, 'refus'); End");
  else
    Run("Create Trigger refuse Before Update On Resultat For Each Row Begin If New.Dossard = 9 Then Signal Sqlstate "
        "'45000' Set Message_text = 'refus'; End If; End");
  TestUser user;
  user.Expect(IDNO, "Impression de la Petite Finale ?");
  user.Expect(IDOK, "les critères des concurrents n'ont pas pu être enregistrés, rien n'a été écrit"_w);
  PrintSkiercrossTableau("Tableau", t.get(), m_base.get(), m_parent.get(), "", "", false);
  EXPECT_EQ(Db("Select Count(*) From Resultat Where Code_evenement = 6 And Critere Is Not Null"), "0");
}

// The drawing is the same on every engine.
class SkiercrossDrawing : public Skiercross {};

TEST_P(SkiercrossDrawing, AFieldWithoutAFormatIsRefusedAndNothingDrawnOrWritten) {
  Field(10);
  auto t = Results();
  TestUser user;
  user.Expect(IDOK, "Tableau impossible : 10 concurrents");
  const int before = OpenPreviews().GetSize();
  EXPECT_FALSE(PrintSkiercrossTableau("Tableau", t.get(), m_base.get(), m_parent.get(), "", "", true));
  EXPECT_EQ(OpenPreviews().GetSize(), before);
  EXPECT_EQ(Db("Select Count(*) From Resultat Where Code_evenement = 6 And Critere Is Not Null"), "0");
}

TEST_P(SkiercrossDrawing, SixteenRidersOnThreeColumnsWithBothFinals) {
  auto t = Rounds();
  CReportPreviewDialog* d = Shown(*t, IDYES);
  EXPECT_EQ(d->GetOrientation(), 2);
  const auto labels = Labels(d);
  // Columns 870 wide at x 80, 1050 and 2020: the identity boxes start 4
  // characters in; the round-1 boxes of the bib start at 80.
  const Label* first = Find(labels, "ARVIN Théo");
  ASSERT_NE(first, nullptr);
  std::vector<int> lefts;
  for (const Label& l : labels)
    if (l.text == "ARVIN Théo") lefts.push_back(l.rect.left);
  ASSERT_EQ(lefts.size(), 3u) << "in each round";
  const int bib = Find(labels, "1")->rect.left;
  // A boxed text sits a few pixels inside its box.
  EXPECT_NEAR(bib, Pixels(80), 4);
  EXPECT_NEAR(lefts[1] - lefts[0], Pixels(1050) - Pixels(80), 1);
  EXPECT_NEAR(lefts[2] - lefts[1], Pixels(2020) - Pixels(1050), 1);
  const Label* grande = Find(labels, "GRANDE FINALE");
  const Label* petite = Find(labels, "PETITE FINALE");
  ASSERT_NE(grande, nullptr);
  ASSERT_NE(petite, nullptr);
  EXPECT_GT(petite->rect.top, grande->rect.top);
  // The final's ranking by place, then the small final's from place 5.
  const Label* winner = Find(labels, "1-ARVIN Théo");
  const Label* fourth = Find(labels, "2-BAUD Eliot");
  const Label* fifth = Find(labels, "3-COLLET Ugo");
  ASSERT_NE(winner, nullptr);
  ASSERT_NE(fourth, nullptr);
  ASSERT_NE(fifth, nullptr);
  EXPECT_GT(winner->rect.top, grande->rect.top);
  EXPECT_GT(fourth->rect.top, winner->rect.top);
  EXPECT_GT(fifth->rect.top, petite->rect.top);
  EXPECT_NE(Find(labels, "5)"), nullptr);
  EXPECT_NE(Find(labels, "8)"), nullptr);
  EXPECT_EQ(CritereOf(8), "W1002");
}

// With the installation's context the first page carries its logos at
// the top: every rider's name, in every round, prints below them.
TEST_P(SkiercrossDrawing, TheBracketStartsBelowTheFirstPagesLogos) {
  Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
  auto t = Rounds();
  CReportPreviewDialog* d = Shown(*t, IDNO);
  int logos = 0, bottom = 0;
  CDiagramEntityContainer* page = d->GetEditor().GetPage(1);
  for (int i = 0; i < page->GetSize(); ++i)
    if (page->GetAt(i)->GetType() == "picture") {
      ++logos;
      bottom = std::max(bottom, static_cast<int>(page->GetAt(i)->GetRect().bottom));
    }
  ASSERT_GT(logos, 0);
  // The page's pixels at 96 to the inch, the PDF's points at 72.
  const double logosBottom = bottom * 72.0 / 96.0;
  const std::string bbox = Pdf(d, "skiercross-logos.pdf", nullptr, "-f 1 -l 1 -bbox");
  const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>");
  int names = 0;
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string w = (*it)[2];
    if (w.find("ARVIN") == std::string::npos && w.find("HOURS") == std::string::npos) continue;
    EXPECT_GT(std::stod((*it)[1]), logosBottom) << w;
    ++names;
  }
  EXPECT_GE(names, 4);
}

TEST_P(SkiercrossDrawing, TwelveInHeatsOfSixSixInOneHeatAndTheSmallFinalsStartList) {
  {
    // The final not run yet: the small final's riders as a start list.
    Run("Delete From Resultat_Manche Where Code_evenement = 6 And Code_manche = 3");
    auto t = Rounds();
    const auto labels = Labels(Shown(*t, IDYES));
    EXPECT_NE(Find(labels, "DEPART PETITE FINALE"), nullptr);
    EXPECT_EQ(Find(labels, "GRANDE FINALE"), nullptr);
    EXPECT_EQ(Find(labels, "PETITE FINALE"), nullptr);
  }
  {
    // 12: heats of 6 over two columns of (2810 − 100) / 2 = 1355.
    Field(12);
    auto t = Rounds();
    const auto labels = Labels(Shown(*t, IDNO));
    std::vector<int> lefts;
    for (const Label& l : labels)
      if (l.text == "ARVIN Théo") lefts.push_back(l.rect.left);
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_NEAR(lefts[1] - lefts[0], Pixels(80 + 1355 + 100) - Pixels(80), 1);
  }
  {
    // 6: one heat at y 280, then the ranking in red by place.
    Field(6);
    auto t = Rounds();
    const auto labels = Labels(Shown(*t, IDNO));
    const Label* top = Find(labels, "ARVIN Théo");
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->rect.top, Pixels(280), 4);
  }
  {
    // No question in a Nordic event.
    Run("Update Evenement Set Code_activite = 'FOND' Where Code = 6");
    ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSkiercrossEvent));
    auto t = Rounds();
    TestUser user;
    EXPECT_TRUE(PrintSkiercrossTableau("Tableau", t.get(), m_base.get(), m_parent.get(), "", "", false));
  }
}

NIVALO_BOTH_ENGINES(Skiercross);
NIVALO_SQLITE_ONLY(SkiercrossDrawing);

}  // namespace
