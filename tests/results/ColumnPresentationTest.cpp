// Display formats and labels of the results columns, and intermediate times.
#include "tests/results/ResultsFixture.h"

namespace {

using ColumnPresentation = ResultsTest;

// The format given to the race reaches the time columns, while points and start times have formats
// of their own. Labels tell the scope of a column: M1 or M2 for a run, Total for the whole race.
TEST_P(ColumnPresentation, TheRaceFormatLabelsAndPointsFormats) {
  Race("ALP", "GS", 2, 1010, "", "[P10]%-1m%2s.%2f");
  Entry("A", 1);
  RunTime("A", 1, Ms("1:02.30"));
  auto t = Load();
  EXPECT_EQ(t->GetFormatTemps().str(), "[P10]%-1m%2s.%2f");
  EXPECT_EQ(t->GetFormat("Tps_chrono1").str(), "[P10]%-1m%2s.%2f");
  EXPECT_EQ(t->GetFormat("Tps").str(), "[P10]%-1m%2s.%2f");
  EXPECT_EQ(t->GetFormat("Pts").str(), "%6.2lf");
  EXPECT_EQ(t->GetFormat("Point").str(), "%6.2lf");
  EXPECT_EQ(t->GetFormat("Heure_depart1").str(), "[P1000]%ok0%2hh%2m:%2s");
  struct Label {
    const char *column, *label;
  } labels[] = {{"Prenom", "Prénom"},         {"Identite", "Nom - Prénom"}, {"CodeReduit", "Matric"},
                {"Tps", "Tps Total"},         {"Tps_chrono", "Chrono Total"}, {"Cltc", "Clt/Cat Total"},
                {"Pts", "Point Course"},      {"Point", "Point Inscription"}, {"Tps_chrono2", "Chrono M2"},
                {"Cltc1", "Clt/Cat M1"},      {"Pts2", "Point M2"},         {"Modif_manuel1", "M1"},
                {"Heure_depart2", "H.Départ M2"}, {"Rang1", "Rang M1"},     {"Distance", "Distance"}};
  // Labels are held in Windows-1252, so they are converted before the comparison with the UTF-8
  // literals; accented ones such as Prénom would differ otherwise.
  for (const Label& l : labels)
    EXPECT_EQ(cp1252::ToUtf8(t->GetColumn(t->FindColumn(l.column))->GetLabel().str()), l.label)
        << l.column;
  EXPECT_EQ(t->GetColumn(t->FindColumn("Identite"))->GetWidth(), 20);

  // A discipline without its own format takes the activity's.
  Run({"Update Discipline Set Format_temps = ''"});
  // The table was loaded before the update and is not loaded again: the new format reaches it
  // through base(), whose disciplines are read afresh here.
  base().LoadDiscipline("", "", "", "");
  EXPECT_EQ(t->GetFormatTemps().str(), "[P10]%-1h%-1m%2s.%2f");
}

// SetChronoFormats edits the formats already in place, so it comes after the calls that set them.
// The %-nt mark goes behind a leading [P10] block, as in Tps1, or at the very front when there is
// none, as in Tps_chrono.
TEST_P(ColumnPresentation, ChronoFormatsPrintADashForNoTime) {
  Race("ALP", "GS", 1);
  Entry("A", 1);
  auto t = Load(false);
  t->ApplyTimeFormat("[P10]%-1h%-1m%2s.%2f");
  t->SetFormat("Tps_chrono", "%2m:%2s");
  t->SetChronoFormats();
  EXPECT_EQ(t->GetFormat("Tps1").str(), "[P10]%-nt%-1h%-1m%2s.%2f");
  EXPECT_EQ(t->GetFormat("Tps_chrono").str(), "%-nt%2m:%2s");
  EXPECT_EQ(t->GetString("Tps1", 0).str(), "-");
}

// The %inv mark changes the value class of the time columns to CSqlChronoInv, and the class
// carries the reversed comparison: a plain Sort then puts 98000 before 90000.
TEST_P(ColumnPresentation, AnInverseFormatSortsTheLargestFirst) {
  Race("ALP", "GS", 1);
  Entry("SHORT", 1);
  Entry("LONG", 2);
  RunTime("SHORT", 1, 90000);
  RunTime("LONG", 1, 98000);
  auto t = Load(false);
  t->ApplyTimeFormat("[P100]%inv%2s.%1f");
  EXPECT_EQ(t->GetColumn(t->FindColumn("Tps_chrono1"))->GetValue()->GetRuntimeClass(),
            RUNTIME_CLASS(CSqlChronoInv));
  t->Sort("Tps_chrono1");
  EXPECT_EQ(t->GetString("Code_coureur", 0).str(), "LONG");
  EXPECT_EQ(t->GetLong("Tps_chrono1", 0), 98000);  // values kept by the change of type
}

// The point number is added to each stored time, so a value tells which point it was read from: A
// has 20001 at point 1 and 20003 at point 3. B and C tie at 19003 and share rank 1, A is then 3,
// and D, without a time, has no rank.
TEST_P(ColumnPresentation, IntermediateTimesOfTheSelectedPoint) {
  Race("ALP", "GS", 1);
  for (const char* code : {"A", "B", "C", "D"}) Entry(code, code[0] - 'A' + 1);
  const std::pair<const char*, int> inter[] = {{"A", 20000}, {"B", 19000}, {"C", 19000}};
  for (const auto& [code, ms] : inter)
    for (int point : {1, 3})
      Run({"Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
           "Values (1, '" + std::string(code) + "', 1, " + std::to_string(point) + ", " +
           std::to_string(ms + point) + ")"});
  // The selection has to be made before Load, which creates the columns of the chosen point.
  base().SetInterSelection(3);
  auto t = Load(false);
  ASSERT_GE(t->FindColumn("Tps_inter3"), 0);
  EXPECT_EQ(t->GetColumn(t->FindColumn("Clt_inter3"))->GetLabel().str(), "Clt Inter3");
  EXPECT_EQ(Long(*t, "Tps_inter3", "A"), 20003);
  EXPECT_EQ(Long(*t, "Clt_inter3", "B"), 1);
  EXPECT_EQ(Long(*t, "Clt_inter3", "C"), 1);
  EXPECT_EQ(Long(*t, "Clt_inter3", "A"), 3);
  EXPECT_TRUE(t->IsNull("Clt_inter3", RowOf(*t, "D")));

  // Loading a point directly fills columns without a number in their name; 19001 for B shows that
  // point 1 was read, not the selected 3.
  t->LoadInterTime(1, 1, 1);
  EXPECT_GE(t->FindColumn("Tps_inter"), 0);
  EXPECT_EQ(t->GetColumn(t->FindColumn("Tps_inter"))->GetLabel().str(), "Tps Inter");
  EXPECT_EQ(Long(*t, "Tps_inter", "B"), 19001);
}

// Reserve holds the number of intermediate points of the event. With 2 there, the third stored
// time of A gets no column, and no selection is needed for the first two.
TEST_P(ColumnPresentation, NordicIntermediateTimesUpToTheEventsCount) {
  Race("FOND", "CL", 1);
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Reserve) Values (1, 1, 2)"});
  Entry("A", 1);
  Entry("B", 2);
  for (int point : {1, 2, 3})
    Run({"Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
         "Values (1, 'A', 1, " + std::to_string(point) + ", " + std::to_string(point * 10000) + ")"});
  auto t = Load(false);
  EXPECT_EQ(Long(*t, "Tps_inter1", "A"), 10000);
  EXPECT_EQ(Long(*t, "Tps_inter2", "A"), 20000);
  EXPECT_EQ(t->FindColumn("Tps_inter3"), -1);  // above the event's count
  EXPECT_TRUE(t->IsNull("Tps_inter1", RowOf(*t, "B")));
}

NIVALO_SQLITE_ONLY(ColumnPresentation);

}  // namespace
