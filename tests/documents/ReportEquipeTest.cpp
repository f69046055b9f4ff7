// The team rankings: teams formed from consecutive rows of one key, slots
// best first, the operators and the average, the unique key, competition
// ranks, the value column that is missing, and the ASCII edition.
#include "documents/ReportEquipe.h"

#include <algorithm>
#include <fstream>

#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "tests/documents/DocumentsFixture.h"

namespace {

// Checks how team rankings are computed from a results table and how they are printed. Settings
// writes the INI section, Rows cuts the sample's results down to a few rows with chosen keys and
// values, and the report's constructor forms the teams, so most checks read GetTeams through
// Column without calling Run. Run is needed for the printed labels, which Labels collects, and for
// the ASCII file. Settings must come before construction. A team's rows refer back to the results
// table by row index, so that table has to stay alive beside the report.
class ReportEquipe : public DocumentsTest {
 protected:
  // The base fixture comes first, as the sample is opened on top of it. A fatal failure inside
  // OpenSample would just leave that function; the macro passes it on, so SetUp stops and the test
  // body is skipped.
  void SetUp() override {
    DocumentsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  struct Member {
    const char* key;
    int value;
  };
  // The sample's first rows, given a key in Equipe and a value in the long
  // column Valeur, in this order.
  std::unique_ptr<CSqlTableChrono> Rows(const std::vector<Member>& members) {
    auto t = Results();
    // Keeps the first members.size() rows and removes the rest, so the sample must hold at least
    // that many. The other columns, such as Identite, keep the sample's own content.
    t->RemoveRows(static_cast<int>(members.size()), t->GetNbRows() - static_cast<int>(members.size()));
    const int v = t->AddColumn(new CSqlField(new CSqlLong, "Valeur"));
    for (size_t i = 0; i < members.size(); ++i) {
      t->SetString("Equipe", static_cast<int>(i), members[i].key);
      t->SetLongAt(v, static_cast<int>(i), members[i].value);
    }
    return t;
  }
  void Settings(const std::string& keys) {
    // The number of slots is left out here, so a test that does not set Group_NbCompute gets
    // three. The keys passed in are added to the end of the same section.
    ProgramFile("EDITION.INI", "[EQUIPE]\nGroup_ColumnsRupture=Equipe\nGroup_ColumnsDisplay=Equipe\n"
                               "Group_ColumnCompute=Valeur\ncol1=Identite|20|Nom|\ncol2=Valeur|5|Val|R|\n" +
                                   keys);
  }
  std::vector<long> Column(const CSqlTable& t, const char* name) {
    std::vector<long> out;
    const int c = t.FindColumn(name);
    // -99 marks a null. It cannot be mistaken for a result here, since the lowest real total
    // expected in these tests is -7.
    for (int r = 0; r < t.GetNbRows(); ++r) out.push_back(t.IsNullAt(c, r) ? -99 : t.GetLongAt(c, r));
    return out;
  }
  static std::vector<std::string> Labels(CReportPreviewDialog* doc) {
    std::vector<std::string> texts;
    // Pages count from 1, and a null document gives an empty list. Labels keep their order on the
    // page, which the average test relies on when it looks at the following label.
    for (int page = 1; doc && page <= doc->GetPageCount(); ++page) {
      CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
      for (int i = 0; i < p->GetSize(); ++i)
        if (p->GetAt(i)->GetType() == "report_label") texts.push_back(cp1252::ToUtf8(p->GetAt(i)->GetText().str()));
    }
    return texts;
  }
};

TEST_F(ReportEquipe, AClubOfSevenMakesThreeTeamsAndTheUniqueKey) {
  struct Case {
    const char* unique;
    std::vector<long> totals;
  };
  // Sum, ascending, N = 3: members 1–3, 4–6 and a team of one without value.
  for (const Case& c : {Case{"N", {6, 15, -99}}, Case{"oui", {6, 15, -99}}, Case{"o", {6}}, Case{"O", {6}}}) {
    Settings(std::string("Group_OrderCompute=A\nGroup_RuptureUnique=") + c.unique + "\n");
    auto t = Rows({{"CLUB", 1}, {"CLUB", 2}, {"CLUB", 3}, {"CLUB", 4}, {"CLUB", 5}, {"CLUB", 6}, {"CLUB", 7}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    Keep(doc.GetDocument());
    // 1 + 2 + 3 = 6 and 4 + 5 + 6 = 15; member 7 is alone in three slots, so its total is null.
    // Just "o" or "O" keeps a key to its first team: "oui" is compared as a whole and changes
    // nothing.
    EXPECT_EQ(Column(*doc.GetTeams(), "ValueTotal"), c.totals) << c.unique;
    if (c.totals.size() == 3) {
      // A team without a total is still ranked, here last with 3, and its Value1 still holds the
      // member it has.
      EXPECT_EQ(Column(*doc.GetTeams(), "Clt"), (std::vector<long>{1, 2, 3}));
      EXPECT_EQ(Column(*doc.GetTeams(), "Value1"), (std::vector<long>{1, 4, 7}));
    }
  }
}

TEST_F(ReportEquipe, SlotsBestFirstInEitherOrder) {
  struct Case {
    const char* order;
    std::vector<long> values, indexes;
  };
  // Indexes are zero-based rows of the results table: 12, 9 and 15 sit in rows 0, 1 and 2, so
  // ascending order gives 1, 0, 2. The order key is case-sensitive: "d" sorts ascending, as an
  // empty value does.
  for (const Case& c : {Case{"A", {9, 12, 15}, {1, 0, 2}}, Case{"D", {15, 12, 9}, {2, 0, 1}},
                        Case{"", {9, 12, 15}, {1, 0, 2}}, Case{"d", {9, 12, 15}, {1, 0, 2}}}) {
    Settings(std::string("Group_OrderCompute=") + c.order + "\n");
    auto t = Rows({{"E", 12}, {"E", 9}, {"E", 15}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    Keep(doc.GetDocument());
    const CSqlTable& teams = *doc.GetTeams();
    ASSERT_EQ(teams.GetNbRows(), 1) << c.order;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(teams.GetLong(("Value" + std::to_string(k + 1)).c_str(), 0), c.values[k]) << c.order << k;
      EXPECT_EQ(teams.GetLong(("Index" + std::to_string(k + 1)).c_str(), 0), c.indexes[k]) << c.order << k;
    }
    // 9 + 12 + 15 = 36 in either direction, as order does not affect a sum.
    EXPECT_EQ(teams.GetLong("ValueTotal", 0), 36);
  }
}

TEST_F(ReportEquipe, CompetitionRanksOperatorsAndTheAverage) {
  {
    Settings("Group_NbCompute=1\n");
    auto t = Rows({{"A", 30}, {"B", 28}, {"C", 30}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    Keep(doc.GetDocument());
    // With the order key left out altogether, the highest total comes first, unlike the empty key
    // of the previous test. The two teams at 30 share rank 1 and the next gets 3, not 2.
    EXPECT_EQ(Column(*doc.GetTeams(), "ValueTotal"), (std::vector<long>{30, 30, 28}));
    EXPECT_EQ(Column(*doc.GetTeams(), "Clt"), (std::vector<long>{1, 1, 3}));
  }
  {
    // Slots 10 then 3: the slot's value on the left, 3 − 10.
    Settings("Group_NbCompute=2\nGroup_TypeCompute=-\n");
    auto t = Rows({{"A", 3}, {"A", 10}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    Keep(doc.GetDocument());
    // Subtracting the other way round, 10 - 3, would give 7, so the sign shows which operand comes
    // first.
    EXPECT_EQ(Column(*doc.GetTeams(), "ValueTotal"), (std::vector<long>{-7}));
  }
  {
    // 2 of 3 slots: 31 in all, 2 counted, 31 / 2 = 15 in whole numbers.
    Settings("Group_Average=1\n");
    auto t = Rows({{"A", 10}, {"A", 21}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    // Two members in three slots still give a total here, whereas the team of one in the first
    // test, whose settings leave Group_Average out, has none.
    EXPECT_EQ(Column(*doc.GetTeams(), "ValueTotal"), (std::vector<long>{31}));
    EXPECT_EQ(Column(*doc.GetTeams(), "Nb"), (std::vector<long>{2}));
    EXPECT_EQ(Column(*doc.GetTeams(), "ValueAvg"), (std::vector<long>{15}));
    doc.Run();
    const auto labels = Labels(Keep(doc.GetDocument()));
    // Matches a whole label equal to "15", not a part of a longer text. The label right after it
    // must spell out the division.
    const auto at = std::find(labels.begin(), labels.end(), "15");
    ASSERT_NE(at, labels.end());
    EXPECT_EQ(*(at + 1), " = 31 / 2");
  }
  {
    // No slot, no team.
    Settings("Group_NbCompute=0\n");
    auto t = Rows({{"A", 10}, {"A", 21}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
    Keep(doc.GetDocument());
    // The teams table still exists when there are no slots; it is simply empty.
    EXPECT_EQ(doc.GetTeams()->GetNbRows(), 0);
  }
}

TEST_F(ReportEquipe, AStatusNeverJoinsATeam) {
  // One key for all the women, 40 slots on the total time: the team holds
  // the women with a time, as the database counts them.
  ProgramFile("EDITION.INI", "[EQUIPE]\nGroup_ColumnsRupture=Sexe\nGroup_ColumnCompute=Tps\nGroup_NbCompute=40\n"
                             "Group_OrderCompute=A\nGroup_Average=1\nOrderBy=Sexe\ncol1=Tps|7|Tps|R|\n");
  auto t = Results();
  // Goes from the last row up, so that a removal does not shift rows still to be checked.
  for (int r = t->GetNbRows() - 1; r >= 0; --r)
    if (t->GetString("Sexe", r) != "F") t->RemoveRows(r, 1);
  ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
  Keep(doc.GetDocument());
  // The expected count is worked out apart from the report: women with a time above zero in
  // exactly two runs.
  auto timed = Query("Select Count(*) From Resultat r Where r.Code_evenement = 1 And r.Sexe = 'F' And 2 = (Select "
                     "Count(*) From Resultat_Manche m Where m.Code_evenement = 1 And m.Code_coureur = r.Code_coureur "
                     "And m.Tps_chrono > 0)");
  // A single team is expected as long as the timed women fit in its 40 slots; a 41st would start a
  // second one.
  ASSERT_EQ(doc.GetTeams()->GetNbRows(), 1);
  EXPECT_EQ(doc.GetTeams()->GetLong("Nb", 0), timed->GetLongAt(0, 0));
}

TEST_F(ReportEquipe, AValueColumnThatIsMissingGivesAMessageAndNoDocument) {
  ProgramFile("EDITION.INI", "[EQUIPE]\nGroup_ColumnsRupture=Club\nGroup_ColumnCompute=Tps9\n");
  TestUser user;
  user.Expect(IDOK, "la clé Group_ColumnCompute (« Tps9 ») ne nomme aucune colonne"_w);
  auto t = Results();
  ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, nullptr);
  EXPECT_EQ(doc.GetDocument(), nullptr);
  // Run is called although there is no document, and no further message is expected.
  doc.Run();
}

TEST_F(ReportEquipe, TheAsciiEditionHoldsThisPrintsTeamsUnlessTurnedOff) {
  Settings("Group_OrderCompute=A\n");
  const std::string file = m_data->file("teams.txt");
  // The second pass writes to the same file, so the line count below would double if the output
  // were appended.
  for (int print = 0; print < 2; ++print) {
    ReportRunOptions options;
    options.asciiFile = file.c_str();
    auto t = Rows({{"A", 2}, {"A", 1}, {"A", 3}, {"B", 5}});
    ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, &options);
    doc.Run();
    Keep(doc.GetDocument());
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Team A: its members best first, then the team line with only the value;
    // team B without value is written too.
    const std::string a = t->GetString("Identite", 1).GetString();
    // The text must start at offset 0, so no title line comes before the first team. Row 1 holds
    // the value 1, the lowest, and leads in ascending order. No separator is set in the options,
    // and the fields come out divided by bars.
    EXPECT_EQ(text.find("1) |A\r\n|" + a + "|1|\r\n"), 0u) << text;
    EXPECT_NE(text.find("||6|\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2) |B\r\n"), std::string::npos) << text;
    // Team A takes a heading, three members and a team line, 5 in all; team B takes a heading, one
    // member and a team line, 3.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 3) << "this print's lines only";
  }
  // The file from the loop has to go first, or the existence check at the end would find it.
  std::remove(file.c_str());
  ReportRunOptions off;
  off.asciiFile = file.c_str();
  // The off flag wins even though a file name is given.
  off.asciiOff = 1;
  auto t = Rows({{"A", 2}});
  ::CReportEquipe doc(m_parent.get(), "EQUIPE", "Equipes", t.get(), m_base.get(), false, &off);
  doc.Run();
  Keep(doc.GetDocument());
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
