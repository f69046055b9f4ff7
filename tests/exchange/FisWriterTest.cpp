/*
 * Tests the writing of FIS XML results and the small translations of codes and times behind it.
 * The translations are checked from tables, without a database. The export tests fill a database,
 * call Export of the fixture, then read the file back through XmlDocument and mostly have xmllint
 * judge it against the schema. An event gives one file per race, and its name depends on the
 * codex, so a test either sets Fichier_transfert or tells Export how many empty codex boxes to
 * answer. The last tests cover files that cannot be written and the save file carried inside.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "exchange/FisCodes.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "transfer/TransferFile.h"
#include "tests/exchange/FisFixture.h"
#include "tests/support/SampleRaces.h"

namespace {

// The two directions are not inverses of each other: several national codes share one FIS code,
// and some values have no way back.
TEST(FisCodes, TranslateBothWaysAsTheirTables) {
  // The category grid matters for alpine: ALP is AL with the grid JEUNES but MA with FIS-MAST.
  struct Sector { const char *activite, *grille, *sector; } sectors[] = {
      {"ALP", "FIS-MAST", "MA"}, {"ALP", "JEUNES", "AL"}, {"FOND", "", "CC"}, {"BIATH", "", "BH"},
      {"SAUT", "", "JP"}, {"CN", "", "NK"}, {"SB", "", "SB"}, {"FS", "", "FS"}, {"TM", "", "TM"},
      {"SS", "", "SS"}, {"ROL", "", "ROL"}};
  for (const auto& s : sectors) EXPECT_EQ(GetFisSector(s.activite, s.grille), CString(s.sector)) << s.activite;
  // AL and MA both come back as ALP, so the masters' distinction is lost on the way. A sector the
  // table doesn't know gives an empty text, and case counts: "al" is unknown.
  struct Back { const char *sector, *activite; } backs[] = {
      {"AL", "ALP"}, {"MA", "ALP"}, {"CC", "FOND"}, {"BH", "BIATH"}, {"JP", "SAUT"}, {"NK", "CN"},
      {"SB", "SB"}, {"FS", "FS"}, {"TM", "TM"}, {"SS", ""}, {"al", ""}};
  for (const auto& b : backs) EXPECT_EQ(GetActiviteFromFisSector(b.sector), CString(b.activite)) << b.sector;
  // The same discipline code depends on the activity: KO stays KO in alpine but is the sprint SP
  // in cross-country, where a code that merely begins with KO, such as KOX, is one too.
  struct Disc { const char *discipline, *activite, *fis; } disciplines[] = {
      {"BO", "FS", "MO"}, {"SL", "ALP", "SL"}, {"KO", "ALP", "KO"}, {"KO", "FOND", "SP"}, {"KOX", "FOND", "SP"},
      {"TEAM", "FOND", "Tsp"}, {"RELAIS3", "FOND", "TE"}, {"MASS", "FOND", "Mar"}, {"FP15", "FOND", "Mar"},
      {"15C", "FOND", "DI"}};
  for (const auto& d : disciplines)
    EXPECT_EQ(GetFisDiscipline(d.discipline, d.activite), CString(d.fis)) << d.discipline << " " << d.activite;
  // Four answers are joined into one text: M, F and T give M, L and A, and X adds nothing. In the
  // next check too, four codes give three letters.
  EXPECT_EQ(GetFisSex("M") + GetFisSex("F") + GetFisSex("T") + GetFisSex("X"), CString("MLA"));
  EXPECT_EQ(GetSexeFromFisSex("M") + GetSexeFromFisSex("L") + GetSexeFromFisSex("T") + GetSexeFromFisSex("A"),
            CString("MFT"));
  // Any positive time counts as qualified and 0 as not started. -651 and -652 carry the run's
  // digit into NPS1 and NPS2, and negative values without a code of their own, here -400 and -1,
  // end as DNQ.
  struct Status { int status; const char* text; } statuses[] = {
      {45000, "QLF"}, {1, "QLF"}, {0, "DNS"}, {-600, "DNS"}, {-500, "DNF"}, {-800, "DSQ"},
      {-650, "NPS"}, {-651, "NPS1"}, {-652, "NPS2"}, {-400, "DNQ"}, {-1, "DNQ"}};
  for (const auto& s : statuses) EXPECT_EQ(GetFisStatus(s.status), CString(s.text)) << s.status;
  struct Chrono { const char* text; int status; } chronos[] = {
      {"QLF", 1}, {"DNS", -600}, {"DNF", -500}, {"DSQ", -800}, {"NPS1", -651}, {"NPS2", -652},
      {"NPS", -650}, {"DNQ", -600}, {"", -600}, {"qlf", -600}};
  for (const auto& c : chronos) EXPECT_EQ(GetChronoFromFisStatus(c.text), c.status) << c.text;
  // From 100 on, the last two digits are dropped: 1234 gives 12 and 100 gives 1, while 99 stays
  // whole. The leading number is read past a blank and up to the first letter, and a text without
  // a number comes back unchanged.
  struct List { const char *code, *number; } lists[] = {
      {"1234", "12"}, {"99", "99"}, {"100", "1"}, {"abc", "abc"}, {"", ""}, {" 1520x", "15"}, {"20", "20"}};
  for (const auto& l : lists) EXPECT_EQ(GetFisListNumber(l.code), CString(l.number)) << l.code;
  // Reading stops at the dot, which leaves out 567, and letters before it are skipped rather than
  // ending the number, as 12a3 giving 123 shows.
  EXPECT_EQ(GetCodexDigits("FRA1234.567"), CString("1234"));
  EXPECT_EQ(GetCodexDigits("12a3"), CString("123"));
}

using FisExport = FisTest;

// The elements of that name among the element's children.
std::vector<XmlElement*> Children(XmlElement* e, const char* name) {
  // Looks at direct children only and keeps their order in the document. A null element gives an
  // empty list, so a missing parent shows up as a wrong count instead of a crash.
  std::vector<XmlElement*> out;
  for (int i = 0; e && i < e->GetElementCount(); ++i)
    if (e->GetElement(i)->GetElementName() == name) out.push_back(e->GetElement(i));
  return out;
}

// The sample's women's file byte for byte as the writer wrote it before
// its speed work: a faster road writes the same document.
TEST_P(FisExport, TheSampleEventsFileIsTheSameByteForByte) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  std::string written, expected;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), written));
  // The comparison includes blanks and line ends, so a wanted change in the writer's output needs
  // this fixture changed with it.
  ASSERT_TRUE(Files::ReadAll(FixturePath("fis-sample-women.xml").c_str(), expected));
  // Compared as a truth value so that a failure prints the two sizes instead of both documents.
  EXPECT_TRUE(written == expected) << "written " << written.size() << " bytes, expected " << expected.size();
}

// The homologation's transmission hour is an hour of the day: 18:00 is
// written "18:00" (not as a run time, "1800:00.000") and read back as
// 18 h; no hour is written as nothing and read back as none.
TEST_P(FisExport, TheTransmissionHourIsWrittenAndReadAsAnHour) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  const std::string event = std::to_string(sample::kSampleEvent);
  struct Case {
    const char* stored;  // the column's milliseconds, or null
    const char* written;
    const char* readBack;
  };
  // 18 * 3600000 is 64800000. The word null goes into the statement without quotes and so becomes
  // an SQL null, which Rows shows as an empty cell.
  for (const Case& c : {Case{"64800000", "18:00", "64800000"}, Case{"null", "", ""}}) {
    SCOPED_TRACE(c.stored);
    // The table may already hold a row for the event; removing it leaves the inserted hour as the
    // only one the export can find.
    Run({"Delete From Evenement_Transfert Where Code_evenement = " + event,
         "Insert Into Evenement_Transfert (Code_evenement, Heure_transmission) Values (" + event + ", " + c.stored + ")"});
    ASSERT_TRUE(Export(sample::kSampleEvent, 2));
    XmlDocument doc(m_path.c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    XmlElement* header = doc.GetRootElement()->FindElementZ("Raceheader");
    ASSERT_NE(header, nullptr);
    // Child answers "" both for an empty element and for an absent one, so the element's presence
    // needs a check of its own.
    ASSERT_NE(header->FindElementZ("VSN_Homologation_Heure_transmission"), nullptr);
    EXPECT_EQ(Child(header, "VSN_Homologation_Heure_transmission"), c.written);
    CImportation job(nullptr, &base());
    ASSERT_TRUE(job.ImportXml(m_path.c_str()));
    // The import has made the new event current; its row, not the one inserted above, is the one
    // to read.
    const std::string code = std::to_string(base().GetCodeEvenement());
    EXPECT_EQ(Rows(engine(), "Select Heure_transmission + 0 From Evenement_Transfert Where Code_evenement = " + code),
              (std::vector<std::string>{c.readBack}));
  }
}

TEST_P(FisExport, TheSampleEventGivesOneValidFilePerRace) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  // Neither race has a codex: the first keeps the file's name, the second
  // takes its race number.
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  ASSERT_FALSE(m_lines.empty());
  EXPECT_TRUE(m_lines.back().IsSuccess());
  EXPECT_EQ(m_lines.back().text, CString("Exportation XML OK ..."));
  const std::string men = m_dir.file("out_2.xml");
  // Counts the job lines that announce one of the two files; each must be announced once, so a
  // file named twice fails as well as one left out.
  int named = 0;
  for (const JobLine& line : m_lines)
    named += line.text == CString(("Fichier " + m_path).c_str()) || line.text == CString(("Fichier " + men).c_str());
  EXPECT_EQ(named, 2);

  struct Race {
    std::string path;
    const char *sexe, *fisSex, *day;
  } races[] = {{m_path, "F", "L", "16"}, {men, "M", "M", "17"}};
  size_t total = 0;
  for (const Race& race : races) {
    SCOPED_TRACE(race.sexe);
    EXPECT_EQ(SchemaErrors(race.path), "");
    XmlDocument doc(race.path.c_str());
    XmlElement* root = doc.GetRootElement();
    ASSERT_NE(root, nullptr) << doc.GetError();
    XmlElement* header = root->FindElementZ("Raceheader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetVariable("Sector"), CString("AL"));
    EXPECT_EQ(header->GetVariable("Sex"), CString(race.fisSex));
    EXPECT_EQ(header->GetVariable("VSN_Homologation"), CString("NON"));
    EXPECT_EQ(Child(header, "Eventname"), "Coupe des \xC3\x89" "crins");  // UTF-8 in the file
    EXPECT_EQ(Child(header->FindElementZ("Racedate"), "Day"), race.day);
    EXPECT_EQ(Child(header->FindElementZ("Racedate"), "Month"), "01");
    EXPECT_EQ(Child(header, "Discipline"), "SL");
    XmlElement* block = root->FindElementZ("AL_race");
    ASSERT_NE(block, nullptr);
    // The runs start at 9:00 and 12:00, written as result files do.
    const std::vector<XmlElement*> courses = Children(block, "Course");
    // An ASSERT and not an EXPECT, as the two lines below index the vector.
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(Child(courses[0], "Starttime"), "09:00");
    EXPECT_EQ(Child(courses[1], "Starttime"), "12:00");

    // Only the race's competitors, ranked among themselves.
    XmlElement* classified = block->FindElementZ("AL_classified");
    XmlElement* notClassified = block->FindElementZ("AL_notclassified");
    ASSERT_TRUE(classified && notClassified);
    const auto entered = Rows(engine(), "Select Count(*) From Resultat Where Code_evenement = " +
                                            std::to_string(sample::kSampleEvent) + " And Sexe = '" + race.sexe + "'");
    const int count = classified->GetElementCount() + notClassified->GetElementCount();
    // Classified and not classified together make up the competitors entered for that sex, so
    // nobody is dropped and nobody of the other race slips in.
    EXPECT_EQ(std::to_string(count), entered.at(0));
    total += count;
    EXPECT_GT(classified->GetElementCount(), 10);
    std::vector<int> ranks;
    for (XmlElement* e : Children(classified, "AL_ranked")) {
      ranks.push_back(std::atoi(Child(e, "Rank").c_str()));
      EXPECT_EQ(e->FindElementZ("Competitor")->FindElementZ("Sex")->GetVariable("Sex"), CString(race.fisSex));
    }
    // Sorted ranks must run from 1 to the number of ranked competitors. A tie inside passes, as 1,
    // 2, 2, 4 ends at 4, but a tie for the last place, 1, 2, 3, 3, would not, so the sample must
    // have none there.
    std::sort(ranks.begin(), ranks.end());
    ASSERT_FALSE(ranks.empty());
    EXPECT_EQ(ranks.front(), 1);
    EXPECT_EQ(ranks.back(), static_cast<int>(ranks.size()));
    // Someone who has no time in run 1 is not ranked in run 1, with his gate.
    for (int i = 0; i < notClassified->GetElementCount(); ++i) {
      XmlElement* e = notClassified->GetElement(i);
      EXPECT_NE(e->GetVariable("Status"), CString("QLF"));
      EXPECT_NE(e->FindElementZ("Gate"), nullptr);
      EXPECT_EQ(e->FindElementZ("Competitor")->FindElementZ("Sex")->GetVariable("Sex"), CString(race.fisSex));
      const std::string run = Child(e, "Run");
      EXPECT_TRUE(run == "1" || run == "2") << run;
      // Whoever goes out in run 2 has finished run 1, and that time must still be in the entry.
      if (run == "2") { EXPECT_NE(e->FindElementZ("VSN_Timerun1"), nullptr); }
    }
    XmlElement* first = classified->GetElement(0);
    EXPECT_EQ(first->GetVariable("Status"), CString("QLF"));
    XmlElement* fiscode = first->FindElementZ("Competitor")->FindElementZ("Fiscode");
    EXPECT_EQ(fiscode->GetVariable("VSN_Origine"), CString("VSN"));
    EXPECT_EQ(fiscode->GetContent(0)->GetElementName().GetLength(), 6);
  }
  // Over both files, the entries add up to the sample's whole field.
  EXPECT_EQ(total, static_cast<size_t>(sample::kSampleCompetitors));

  // The same export again gives the same files.
  std::string once, twice, menOnce, menTwice;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), once));
  ASSERT_TRUE(Files::ReadAll(men.c_str(), menOnce));
  // Written over the files of the first export: the result must not depend on what was there, nor
  // on the moment of writing.
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), twice));
  ASSERT_TRUE(Files::ReadAll(men.c_str(), menTwice));
  EXPECT_EQ(once, twice);
  EXPECT_EQ(menOnce, menTwice);
  // The races are all the base's again.
  EXPECT_EQ(base().GetTable("Epreuve")->GetNbRows(), 2);
}

// The schema checks the writer: the sample's file passes, and each change
// of a name or of a value's form fails.
// The race's penalty goes as a plain decimal, and every competitor goes
// whatever run the last start list or edition left active (a later run's
// table keeps only its starters).
TEST_P(FisExport, EveryCompetitorAndThePenaltyWhateverTheActiveRun) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  Run({"Update Epreuve Set Penalite_appliquee = 33.78, Penalite_calculee = 29.78 Where Code_epreuve = 1"});
  // Set after the sample is created and just before the export, so that the writer finds a later
  // run active and has to go back to the whole field by itself.
  base().SetManche(2);
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  EXPECT_EQ(base().GetManche(), 2) << "the active run is put back";
  EXPECT_EQ(SchemaErrors(m_path), "");
  XmlDocument doc(m_path.c_str());
  XmlElement* race = doc.GetRootElement() ? doc.GetRootElement()->FindElementZ("AL_race") : nullptr;
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(Child(race->FindElementZ("AL_raceinfo"), "Appliedpenalty"), "33.78");
  EXPECT_EQ(Child(race->FindElementZ("AL_raceinfo"), "Calculatedpenalty"), "29.78");
  const size_t written = Children(race->FindElementZ("AL_classified"), "AL_ranked").size() +
                         Children(race->FindElementZ("AL_notclassified"), "AL_notranked").size();
  // The file at m_path is that of the women's race, so the entries are counted against the women
  // alone.
  EXPECT_EQ(std::vector<std::string>{std::to_string(written)}, Rows(engine(), "Select Count(*) From Resultat Where Sexe = 'F'"));
}

// Two races typed with one codex keep a file each: the later no longer
// overwrites the earlier.
TEST_P(FisExport, TwoRacesOfOneCodexKeepAFileEach) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  ASSERT_TRUE(sample::AddDocumentDetails(engine(), &error)) << error.str();
  ASSERT_TRUE(engine().Execute("Update Epreuve Set Fichier_transfert = 'AF0123' Where Code_evenement = 1"));
  // Both races have a codex, so no empty codex box is expected. The first keeps the plain name and
  // the second gets _2 added.
  ASSERT_TRUE(Export(sample::kSampleEvent, 0));
  const std::string paths[] = {m_dir.file("FRAAF0123.xml"), m_dir.file("FRAAF0123_2.xml")};
  const char* const sexes[] = {"L", "M"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(paths[i]);
    XmlDocument doc(paths[i].c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    EXPECT_EQ(doc.GetRootElement()->FindElementZ("Raceheader")->GetVariable("Sex").str(), std::string(sexes[i]));
  }
}

// Gives the empty answers of SchemaErrors in the other tests their worth: a schema that let these
// changes through would prove little about a file it accepts.
TEST_P(FisExport, TheSchemaRefusesWhatTheWriterDoesNotWrite) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  std::string written;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), written));
  ASSERT_EQ(SchemaErrors(m_path), "");
  // The search goes on after the inserted text, so a replacement that contains its own pattern
  // can't loop for ever. A pattern like Totaltime> has no opening bracket and so takes both the
  // opening and the closing tag.
  auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // A pattern that is absent leaves the text as it was; the loop below catches that by comparing
  // each case with the file written.
  auto replaceFirst = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // The first ranked competitor's total, as it stands in the file.
  const size_t total = written.find("<Totaltime>");
  ASSERT_NE(total, std::string::npos);
  // The 12 is the length of the closing tag </Totaltime>, so the piece runs from the opening tag
  // to the end of the closing one.
  const std::string totalElement = written.substr(total, written.find("</Totaltime>", total) + 12 - total);
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a result renamed", replaceAll(written, "AL_result>", "AL_resultat>")},
      {"a total renamed", replaceAll(written, "Totaltime>", "TotalTime>")},
      {"a run time renamed", replaceAll(written, "VSN_Timerun1>", "VSN_Time1>")},
      {"points renamed", replaceAll(written, "Racepoints>", "Points>")},
      {"a gate renamed", replaceAll(written, "Gate>", "Porte>")},
      {"a rank renamed", replaceAll(written, "Rank>", "Rang>")},
      {"a competitor renamed", replaceAll(written, "Competitor>", "Coureur>")},
      {"a ranked entry renamed", replaceAll(written, "AL_ranked>", "AL_classe>")},
      {"an hour written with h", replaceFirst(written, totalElement, "<Totaltime>2h05:12.3</Totaltime>")},
      {"a start time of the display", replaceFirst(written, "<Starttime>09:00</Starttime>",
                                                   "<Starttime>0900:00.000</Starttime>")},
      {"a rank that is no number", replaceFirst(written, "<Rank>", "<Rank>x")},
      {"a jury function cut", replaceFirst(written, "\"AssistantReferee\"", "\"AssistantRefere\"")},
  };
  const std::string changed = m_dir.file("changed.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A change that found nothing would leave a valid file, and the failure would then wrongly
    // point at the schema.
    ASSERT_NE(c.text, written);
    ASSERT_TRUE(Files::WriteAll(changed.c_str(), c.text));
    EXPECT_NE(SchemaErrors(changed), "");
  }
}

// Times as public FIS result files write them, worked out by hand.
TEST(FisTimes, HoursMinutesAndSecondsPartedByColons) {
  // Digits beyond the decimals asked for are cut, not rounded: 3912345 ms with two decimals is
  // 1:05:12.34, and 59999 with one is 59.9. Leading units that are zero are left out, and zero or
  // a negative status gives an empty text.
  struct Time { int32_t ms; int decimals; const char* text; } times[] = {
      {3912300, 1, "1:05:12.3"}, {3912345, 2, "1:05:12.34"}, {3600000, 2, "1:00:00.00"}, {99870, 2, "1:39.87"},
      {45678, 3, "45.678"},      {45670, 2, "45.67"},        {59999, 1, "59.9"},          {600000, 0, "10:00"},
      {7, 3, "0.007"},           {0, 2, ""},                 {-500, 2, ""},
      {39605010, 2, "11:00:05.01"}, {754321, 1, "12:34.3"}};
  for (const Time& t : times) EXPECT_EQ(FormatFisTime(t.ms, t.decimals), CString(t.text)) << t.ms;
  // Start times keep hours and minutes only, so 13:30:15 becomes 13:30. Zero counts as no time,
  // not as midnight.
  struct Start { int32_t ms; const char* text; } starts[] = {
      {9 * 3600000, "09:00"}, {13 * 3600000 + 30 * 60000 + 15000, "13:30"}, {0, ""}};
  for (const Start& s : starts) EXPECT_EQ(FormatFisStartTime(s.ms), CString(s.text)) << s.ms;
  // The hour may have one digit, but the minutes need two and must stay below 60. Text before the
  // hour, an hour of 24 or a time in the display's form gives -1, which no valid hour can be.
  struct Read { const char* text; int32_t ms; } reads[] = {
      {"09:00", 9 * 3600000}, {"9:05", 9 * 3600000 + 5 * 60000}, {"23:59", 23 * 3600000 + 59 * 60000},
      {"0900:00.000", -1},    {"24:00", -1},                     {"9:5", -1},
      {"9:60", -1},           {"", -1},                          {"a9:00", -1}};
  for (const Read& r : reads) EXPECT_EQ(ParseFisStartTime(r.text), r.ms) << r.text;
}

TEST_P(FisExport, HeaderCodesOfAFisRace) {
  Race("ALP", "GS", 1, 1010);
  // The values are chosen for their translation: list 1520, codex SUI1234.567, sex T, a name with
  // characters XML must escape, and a competitor whose code is the bare prefix FIS. The doubled
  // quote in D''Or is SQL's way to write one.
  Run({"Update Evenement Set Code_entite = 'FIS', Code_liste = 1520, Code_nation = 'SUI'",
       "Update Discipline Set Code_entite = 'FIS'",
       "Update Epreuve Set Code_entite = 'FIS', Fichier_transfert = 'SUI1234.567', Codex_obligatoire = 'O', "
       "Code_gestion = 11, Sexe = 'T'",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'FIS', 1, 'Court', 'M')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'FIS51234', 2, 'D''Or & <Fils>', 'F')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'FIS51234', 1, 61230)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Dsq) Values (1, 'FIS', 1, -800, '12')"});
  ASSERT_TRUE(Export(1, 0));
  // The file is named from the nation and the codex, beside the one asked for.
  const std::string named = m_dir.file("SUI1234.xml");
  // The name asked for must not exist as well, or a reader could pick up a second file for the
  // same race.
  EXPECT_FALSE(Files::Exists(m_path.c_str()));
  EXPECT_EQ(SchemaErrors(named), "");
  XmlDocument doc(named.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  XmlElement* header = doc.GetRootElement()->FindElementZ("Raceheader");
  EXPECT_EQ(Child(header, "Codex"), "1234");
  EXPECT_EQ(header->GetVariable("VSN_Homologation"), CString("NON"));  // obligatory but management 11
  EXPECT_EQ(header->GetVariable("Sex"), CString("A"));
  XmlElement* block = doc.GetRootElement()->FindElementZ("AL_race");
  // The list code 1520 loses its last two digits, as GetFisListNumber does it.
  EXPECT_EQ(Child(block->FindElementZ("AL_raceinfo"), "Usedfislist"), "15");
  // The 1010 given to Race above comes out as the F value.
  EXPECT_EQ(Child(block->FindElementZ("AL_raceinfo"), "Fvalue"), "1010");
  XmlElement* ranked = block->FindElementZ("AL_classified")->GetElement(0);
  ASSERT_NE(ranked, nullptr);
  // Read back through the parser, so this checks that & and < were escaped in the file and came
  // back as typed.
  EXPECT_EQ(Child(ranked->FindElementZ("Competitor"), "Lastname"), "D'Or & <Fils>");
  EXPECT_EQ(Child(ranked->FindElementZ("Competitor"), "Fiscode"), "51234");
  XmlElement* result = ranked->FindElementZ("AL_result");
  // 61230 ms is one minute, 1 second and 230 ms, shown to the hundredth.
  EXPECT_EQ(Child(result, "Totaltime"), "1:01.23");
  EXPECT_EQ(result->FindElementZ("Timerun2"), nullptr);  // one run only
  EXPECT_NE(result->FindElementZ("VSN_Timerun1"), nullptr);
  EXPECT_EQ(result->FindElementZ("VSN_Chrono1"), nullptr);  // only in biathlon
  XmlElement* out = block->FindElementZ("AL_notclassified")->GetElement(0);
  ASSERT_NE(out, nullptr);
  // The stored -800 gives the status, and the text in Dsq gives the gate.
  EXPECT_EQ(out->GetVariable("Status"), CString("DSQ"));
  EXPECT_EQ(Child(out, "Run"), "1");
  EXPECT_EQ(Child(out, "Gate"), "12");
  XmlElement* shortCode = out->FindElementZ("Competitor")->FindElementZ("Fiscode");
  EXPECT_EQ(shortCode->GetVariable("VSN_Origine"), CString("FIS"));
  // The code FIS51234 gives the text 51234; the bare code FIS leaves nothing after its prefix, so
  // the element keeps its origin and has no content.
  EXPECT_EQ(shortCode->GetContentCount(), 0);
}

TEST_P(FisExport, BlocksOfTheOtherFamilies) {
  // A moguls race without marks ranks nobody: its competitor is a moguls entry.
  struct Case { const char *activite, *discipline, *block, *entry; } cases[] = {
      {"FOND", "15C", "CC_race", "CC_ranked"}, {"BIATH", "IND", "BH_race", "BH_ranked"},
      {"SB", "GS", "SB_race", "SB_ranked"},    {"FS", "BO", "FS_race", "FS_notranked"},
      {"SAUT", "HS", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activite);
    // All cases share one database and each creates event 1 anew, so what the case before left has
    // to go first.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche"});
    Race(c.activite, c.discipline, 1, 500);
    // Setting a codex keeps the empty codex box away, which Export(1, 0) does not expect. The file
    // still has the name in m_path.
    Run({"Update Epreuve Set Fichier_transfert = 'X12'",
         "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'VSN1', 1, 'Un', 'M')",
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 91230)"});
    ASSERT_TRUE(Export(1, 0));
    EXPECT_EQ(SchemaErrors(m_path), "");
    XmlDocument doc(m_path.c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    // Jumping has no result block, yet the export succeeds and the header alone is valid against
    // the schema.
    if (!c.block) {
      EXPECT_EQ(doc.GetRootElement()->GetElementCount(), 1);  // the header alone
      continue;
    }
    XmlElement* block = doc.GetRootElement()->FindElementZ(c.block);
    ASSERT_NE(block, nullptr);
    // The two lists are named after their family, CC_, BH_ and so on, so they are taken by place:
    // the block ends with the classified, then the not classified.
    XmlElement* classified = block->GetElement(block->GetElementCount() - 2);
    XmlElement* notClassified = block->GetElement(block->GetElementCount() - 1);
    ASSERT_TRUE(classified && notClassified);
    XmlElement* list = CString(c.entry).Find("notranked") >= 0 ? notClassified : classified;
    ASSERT_EQ(list->GetElementCount(), 1);
    // With one entry found in the expected list, a sum of one means that the other list is empty.
    EXPECT_EQ(classified->GetElementCount() + notClassified->GetElementCount(), 1);
    EXPECT_EQ(list->GetElement(0)->GetElementName(), CString(c.entry));
  }
}

TEST_P(FisExport, ACrossCountryRaceOfAnHourWithItsJury) {
  Race("FOND", "30C", 1, 800, "", "[P100]%-1h%2m:%2s.%1f");
  Run({"Update Epreuve Set Fichier_transfert = 'X12'",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Nom_directeur_epreuve, Nom_assistant) "
       "Values (1, 1, 'BLANC Paul', 'NOIR Marie')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'VSN1', 1, 'Un', 'M')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 3912300)"});
  ASSERT_TRUE(Export(1, 0));
  EXPECT_EQ(SchemaErrors(m_path), "");
  XmlDocument doc(m_path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  XmlElement* block = doc.GetRootElement()->FindElementZ("CC_race");
  ASSERT_NE(block, nullptr);
  const std::vector<XmlElement*> jury = Children(block, "Jury");
  // The order is part of the check: the director comes before the assistant.
  ASSERT_EQ(jury.size(), 2u);
  EXPECT_EQ(jury[0]->GetVariable("Function"), CString("RaceDirector"));
  EXPECT_EQ(jury[1]->GetVariable("Function"), CString("RaceDirectorAssistant"));
  EXPECT_EQ(Child(jury[1], "Jurylastname"), "NOIR Marie");
  XmlElement* result = block->FindElementZ("CC_classified")->GetElement(0)->FindElementZ("CC_result");
  ASSERT_NE(result, nullptr);
  // 3912300 ms is one hour (3600000), five minutes (300000) and 12.3 seconds. With a single run,
  // the total is the same time.
  EXPECT_EQ(Child(result, "Timerun1"), "1:05:12.3");
  EXPECT_EQ(Child(result, "Totaltime"), "1:05:12.3");
}

// A sprint is ranked by its heats, not by its qualification times: the
// winner of the final (stage A) was the slower qualifier.
TEST_P(FisExport, ASprintIsRankedByItsHeats) {
  // Bib 1 qualified in 180000 ms and bib 2 in 185000, but bib 2 is at stage A and bib 1 at B.
  // Ranking by time would turn the two expected ranks round.
  Race("FOND", "KO", 1, 800);
  Run({"Update Epreuve Set Fichier_transfert = 'X12'",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe, Critere) Values (1, 'VSN1', 1, 'Vite', 'M', 'B')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe, Critere) Values (1, 'VSN2', 2, 'Final', 'M', 'A')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 180000)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN2', 1, 185000)"});
  ASSERT_TRUE(Export(1, 0));
  EXPECT_EQ(SchemaErrors(m_path), "");
  XmlDocument doc(m_path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  XmlElement* classified = doc.GetRootElement()->FindElementZ("CC_race")->FindElementZ("CC_classified");
  // Keyed by bib, so the check holds whatever the order of the entries in the file.
  std::map<std::string, std::string> rankOfBib;
  for (XmlElement* e : Children(classified, "CC_ranked")) rankOfBib[Child(e, "Bib")] = Child(e, "Rank");
  EXPECT_EQ(rankOfBib, (std::map<std::string, std::string>{{"1", "2"}, {"2", "1"}}));
}

// The first element of that name anywhere under the element.
XmlElement* Deep(XmlElement* e, const char* name) {
  // Goes down into each child before moving on to the next, so first means first in document
  // order. A null element ends the loop at once and gives null.
  for (int i = 0; e && i < e->GetElementCount(); ++i) {
    XmlElement* child = e->GetElement(i);
    if (child->GetElementName() == name) return child;
    if (XmlElement* found = Deep(child, name)) return found;
  }
  return nullptr;
}

// The course setter's name is split at its first blank: the part before it
// is the first name, the rest the last name; a name without a blank is all
// first name.
TEST_P(FisExport, TheCourseSetterIsSplitAtTheFirstBlank) {
  struct Case {
    const char *name, *first, *last;
  } cases[] = {
      {"Jean Dupont", "Jean", "Dupont"},
      {"Marie Claire De La Tour", "Marie", "Claire De La Tour"},
      {"Dupont", "Dupont", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Epreuve_Alpine_Manche is emptied too: the setter of the case before sits there under the
    // same event, race and run.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Epreuve_Alpine_Manche"});
    Race("ALP", "SL", 1);
    Run({"Update Epreuve Set Fichier_transfert = 'X12'",
         std::string("Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nom_traceur) "
                     "Values (1, 1, 1, '") + c.name + "')"});
    ASSERT_TRUE(Export(1, 0));
    XmlDocument doc(m_path.c_str());
    // Searched at any depth, so the test doesn't depend on where in the block the setter stands.
    XmlElement* setter = Deep(doc.GetRootElement(), "Coursesetter");
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(Child(setter, "Firstname"), c.first);
    // For the name without a blank this accepts an empty last name as well as no such element,
    // since Child gives "" for both.
    EXPECT_EQ(Child(setter, "Lastname"), c.last);
  }
}

// An official's function is typed text: its accents go to the file in
// UTF-8 like every other text, or the file could not be read at all.
TEST_P(FisExport, AnAccentedFunctionOfAnOfficialStaysReadable) {
  Race("ALP", "SL", 1);
  // The text goes into the base in Windows-1252, where \xE9 is one byte. The literal is split
  // before curit because c is a hexadecimal digit and would be read as part of the escape.
  Run({"Update Epreuve Set Fichier_transfert = 'X12'",
       "Insert Into Evenement_Officiel (Code_evenement, Ordre, Code_epreuve, Fonction, Identite) "
       "Values (1, 1, 0, 'D\xE9l\xE9gu\xE9 & s\xE9" "curit\xE9', 'ROSSI')"});
  ASSERT_TRUE(Export(1, 0));
  EXPECT_EQ(SchemaErrors(m_path), "");
  XmlDocument doc(m_path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  std::vector<std::string> functions;
  for (XmlElement* o : Children(doc.GetRootElement()->FindElementZ("AL_race"), "VSN_Officiel"))
    if (Child(o, "VSN_Identite") == "ROSSI") functions.push_back(o->GetVariable("VSN_Fonction").str());
  // Each \xE9 has become the two bytes C3 A9, and the ampersand, which must be escaped in the
  // file, is read back as one character.
  EXPECT_EQ(functions, std::vector<std::string>{"D\xC3\xA9l\xC3\xA9gu\xC3\xA9 & s\xC3\xA9" "curit\xC3\xA9"});
}

// A race's file names the event's officials and its own, not another race's.
TEST_P(FisExport, EachRaceNamesItsOwnOfficials) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  ASSERT_TRUE(sample::AddDocumentDetails(engine(), &error)) << error.str();
  ASSERT_TRUE(engine().Execute("Update Epreuve Set Fichier_transfert = 'AF0123' Where Code_evenement = 1"));
  // Only the three officials inserted next may remain, or others under the same function could
  // join the names compared below.
  ASSERT_TRUE(engine().Execute("Delete From Evenement_Officiel"));
  // The third value is the race: 0 for the whole event, then races 1 and 2. So TOUS belongs in
  // both files, UN in the first and DEUX in the second.
  ASSERT_TRUE(engine().Execute("Insert Into Evenement_Officiel (Code_evenement, Ordre, Code_epreuve, Fonction, Identite) "
                               "Values (1, 1, 0, 'Jury', 'TOUS'), (1, 2, 1, 'Jury', 'UN'), (1, 3, 2, 'Jury', 'DEUX')"));
  ASSERT_TRUE(Export(sample::kSampleEvent, 0));
  const std::string paths[] = {m_dir.file("FRAAF0123.xml"), m_dir.file("FRAAF0123_2.xml")};
  const char* const named[] = {"TOUS UN", "TOUS DEUX"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(paths[i]);
    XmlDocument doc(paths[i].c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    // Names are joined in the order of the file, so the event's official must also come before the
    // race's own.
    std::string names;
    for (XmlElement* o : Children(doc.GetRootElement()->FindElementZ("AL_race"), "VSN_Officiel"))
      if (o->GetVariable("VSN_Fonction").str() == "Jury") names += (names.empty() ? "" : " ") + Child(o, "VSN_Identite");
    EXPECT_EQ(names, named[i]);
  }
}

// A third race, mixed U12, whose children also fit the ladies' or the
// men's race: each child is in the U12 race's file only.
TEST_P(FisExport, AChildOfTheU12RaceIsInItsFileAlone) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  for (const std::string& sql : sample_races::U12RaceStatements()) ASSERT_TRUE(engine().Execute(sql.c_str())) << sql;
  // With the U12 race the event has three races without a codex, hence three boxes to answer.
  ASSERT_TRUE(Export(sample::kSampleEvent, 3));
  const std::string paths[] = {m_path, m_dir.file("out_2.xml"), m_dir.file("out_3.xml")};
  // First and last bib expected in each file, both included: 41 to 52 are the twelve children of
  // the third race.
  const std::pair<int, int> bibs[] = {{1, 20}, {21, 40}, {41, 52}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(paths[i]);
    XmlDocument doc(paths[i].c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    XmlElement* block = doc.GetRootElement()->FindElementZ("AL_race");
    ASSERT_NE(block, nullptr);
    std::vector<int> found;
    for (const char* list : {"AL_classified", "AL_notclassified"})
      if (XmlElement* e = block->FindElementZ(list))
        for (int k = 0; k < e->GetElementCount(); ++k) found.push_back(std::atoi(Child(e->GetElement(k), "Bib").c_str()));
    // Entries stand by rank and in two lists, so the bibs are sorted first. Comparing whole
    // vectors then catches a missing bib, a foreign one and one written twice.
    std::sort(found.begin(), found.end());
    std::vector<int> expected;
    for (int b = bibs[i].first; b <= bibs[i].second; ++b) expected.push_back(b);
    EXPECT_EQ(found, expected);
  }
}

TEST_P(FisExport, AFileThatCannotBeWrittenIsAFailure) {
  Race("ALP", "SL", 1);
  Run({"Update Epreuve Set Fichier_transfert = 'X12'"});
  // The folder is never created, so the file can't be opened. Export reads m_path when it is
  // called, which is why changing it here is enough.
  m_path = m_dir.file("missing-folder/out.xml");
  EXPECT_FALSE(Export(1, 0));
  ASSERT_FALSE(m_lines.empty());
  EXPECT_TRUE(m_lines.back().IsError());
  // A success line anywhere would contradict the failure, even with the error as the last line.
  for (const JobLine& line : m_lines) EXPECT_NE(line.text, CString("Exportation XML OK ..."));
}

// A file that cannot be written whole leaves the one written before as it
// was: it was removed before the new one was written, and a full disk then
// left no file at all.
TEST_P(FisExport, AFullDiskKeepsTheFileWrittenBefore) {
  SmallDisk disk(256 * 1024);
  if (!disk.ready()) GTEST_SKIP() << "no tmpfs can be mounted here";
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  // Only the exported file moves to the small disk; the first export must succeed there before the
  // disk is filled.
  m_path = disk.file("out.xml");
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  std::string before;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), before));
  ASSERT_FALSE(before.empty());
  // The disk filled but for one page; the new file, with the event's save
  // file inside, is larger than it and the old file together.
  struct statvfs fs {};
  ASSERT_EQ(statvfs(disk.path().c_str(), &fs), 0);
  const size_t room = static_cast<size_t>(fs.f_bavail) * fs.f_bsize;
  // The sizes are unsigned: with less than a page free, room - 4096 would wrap round to a huge
  // number.
  ASSERT_GT(room, 4096u);
  ASSERT_TRUE(Files::WriteAll(disk.file("plein").c_str(), std::string(room - 4096, 'x')));
  // The profile lies in a folder of its own and not on the full disk, where it could not be
  // written.
  TempDir profile;
  SetProfileName(CString(profile.file("nivalo_dll.ini")));
  WriteProfileString("XML", "CDATA", "1");
  EXPECT_FALSE(Export(sample::kSampleEvent, 2));
  // The profile's name is set by a free function and outlives the fixture, so it is put back by
  // hand, before the ASSERTs that could leave the test early.
  SetProfileName("");
  std::string after;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), after));
  // Compared byte for byte: a file cut short or partly rewritten fails as well as one that is
  // gone.
  EXPECT_TRUE(after == before) << after.size() << " bytes, " << before.size() << " before";
  ASSERT_FALSE(m_lines.empty());
  EXPECT_TRUE(m_lines.back().IsError());
}

TEST_P(FisExport, TheEventsSaveFileCopyTravelsInsideWhenTheProfileAsks) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  TempDir profile;
  SetProfileName(CString(profile.file("nivalo_dll.ini")));
  auto reserve = [&] { return Rows(engine(), "Select Reserve From Evenement Where Code = " +
                                              std::to_string(sample::kSampleEvent)); };
  const std::vector<std::string> before = reserve();
  // First with a profile that asks for nothing: no copy in the file, and the export leaves the
  // event's Reserve column alone.
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  EXPECT_EQ(XmlDocument(m_path.c_str()).GetRootElement()->FindElementZ("nivalo"), nullptr);
  EXPECT_EQ(reserve(), before);

  WriteProfileString("XML", "CDATA", "1");
  ASSERT_TRUE(Export(sample::kSampleEvent, 2));
  // Put back as soon as the second export is done, since the checks that follow no longer need the
  // setting.
  SetProfileName("");
  EXPECT_EQ(SchemaErrors(m_path), "");
  // Each race's file carries the copy; the last written names race 2.
  EXPECT_EQ(reserve(), std::vector<std::string>{"2"});
  XmlDocument document(m_path.c_str());
  ASSERT_NE(document.GetRootElement(), nullptr) << document.GetError();
  XmlElement* copy = document.GetRootElement()->FindElementZ("nivalo");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetCDataCount(), 1);
  // The whole save file, its accents kept through the file's UTF-8.
  const std::string sav = cp1252::FromUtf8(copy->GetCData(0)->GetText().str());
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the marker.
  EXPECT_EQ(sav.rfind(kSavMarker, 0), 0u);
  EXPECT_NE(sav.find(cp1252::FromUtf8("Coupe des Écrins")), std::string::npos);
  CImportation job(nullptr, &base());
  // The save file is made once more, this time kept in memory, to have a length to compare with.
  job.SetDirectToFile(false);
  ASSERT_TRUE(job.WriteSav());
  // Only the lengths are compared, both in Windows-1252 bytes; in UTF-8 each accented letter would
  // count twice and the copy would look too long.
  EXPECT_EQ(sav.size(), job.GetMemoryText().str().size());
}

// Gives the FisExport tests their engines. FisCodes and FisTimes are plain TESTs that use no
// database, so they run once.
NIVALO_BOTH_ENGINES(FisExport);

}  // namespace
