#include <gtest/gtest.h>

#include "exchange/FisCodes.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "transfer/TransferFile.h"
#include "tests/exchange/FisFixture.h"

namespace {

TEST(FisCodes, TranslateBothWaysAsTheirTables) {
  struct Sector { const char *activite, *grille, *sector; } sectors[] = {
      {"ALP", "FIS-MAST", "MA"}, {"ALP", "JEUNES", "AL"}, {"FOND", "", "CC"}, {"BIATH", "", "BH"},
      {"SAUT", "", "JP"}, {"CN", "", "NK"}, {"SB", "", "SB"}, {"FS", "", "FS"}, {"TM", "", "TM"},
      {"SS", "", "SS"}, {"ROL", "", "ROL"}};
  for (const auto& s : sectors) EXPECT_EQ(GetFisSector(s.activite, s.grille), CString(s.sector)) << s.activite;
  struct Back { const char *sector, *activite; } backs[] = {
      {"AL", "ALP"}, {"MA", "ALP"}, {"CC", "FOND"}, {"BH", "BIATH"}, {"JP", "SAUT"}, {"NK", "CN"},
      {"SB", "SB"}, {"FS", "FS"}, {"TM", "TM"}, {"SS", ""}, {"al", ""}};
  for (const auto& b : backs) EXPECT_EQ(GetActiviteFromFisSector(b.sector), CString(b.activite)) << b.sector;
  struct Disc { const char *discipline, *activite, *fis; } disciplines[] = {
      {"BO", "FS", "MO"}, {"SL", "ALP", "SL"}, {"KO", "ALP", "KO"}, {"KO", "FOND", "SP"}, {"KOX", "FOND", "SP"},
      {"TEAM", "FOND", "Tsp"}, {"RELAIS3", "FOND", "TE"}, {"MASS", "FOND", "Mar"}, {"FP15", "FOND", "Mar"},
      {"15C", "FOND", "DI"}};
  for (const auto& d : disciplines)
    EXPECT_EQ(GetFisDiscipline(d.discipline, d.activite), CString(d.fis)) << d.discipline << " " << d.activite;
  EXPECT_EQ(GetFisSex("M") + GetFisSex("F") + GetFisSex("T") + GetFisSex("X"), CString("MLA"));
  EXPECT_EQ(GetSexeFromFisSex("M") + GetSexeFromFisSex("L") + GetSexeFromFisSex("T") + GetSexeFromFisSex("A"),
            CString("MFT"));
  struct Status { int status; const char* text; } statuses[] = {
      {45000, "QLF"}, {1, "QLF"}, {0, "DNS"}, {-600, "DNS"}, {-500, "DNF"}, {-800, "DSQ"},
      {-650, "NPS"}, {-651, "NPS1"}, {-652, "NPS2"}, {-400, "DNQ"}, {-1, "DNQ"}};
  for (const auto& s : statuses) EXPECT_EQ(GetFisStatus(s.status), CString(s.text)) << s.status;
  struct Chrono { const char* text; int status; } chronos[] = {
      {"QLF", 1}, {"DNS", -600}, {"DNF", -500}, {"DSQ", -800}, {"NPS1", -651}, {"NPS2", -652},
      {"NPS", -650}, {"DNQ", -600}, {"", -600}, {"qlf", -600}};
  for (const auto& c : chronos) EXPECT_EQ(GetChronoFromFisStatus(c.text), c.status) << c.text;
  struct List { const char *code, *number; } lists[] = {
      {"1234", "12"}, {"99", "99"}, {"100", "1"}, {"abc", "abc"}, {"", ""}, {" 1520x", "15"}, {"20", "20"}};
  for (const auto& l : lists) EXPECT_EQ(GetFisListNumber(l.code), CString(l.number)) << l.code;
  EXPECT_EQ(GetCodexDigits("FRA1234.567"), CString("1234"));
  EXPECT_EQ(GetCodexDigits("12a3"), CString("123"));
}

using FisExport = FisTest;

TEST_P(FisExport, TheSampleRaceIsAValidFileWithEveryCompetitor) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  ASSERT_TRUE(Export(sample::kSampleEvent, true));
  EXPECT_EQ(SchemaErrors(m_path), "");
  ASSERT_FALSE(m_lines.empty());
  EXPECT_TRUE(m_lines.back().IsSuccess());
  EXPECT_EQ(m_lines.back().text, CString("Exportation XML OK ..."));

  XmlDocument doc(m_path.c_str());
  XmlElement* root = doc.GetRootElement();
  ASSERT_NE(root, nullptr) << doc.GetError();
  XmlElement* header = root->FindElementZ("Raceheader");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetVariable("Sector"), CString("AL"));
  EXPECT_EQ(header->GetVariable("Sex"), CString("L"));  // the first race is the women's
  EXPECT_EQ(header->GetVariable("VSN_Homologation"), CString("NON"));
  EXPECT_EQ(Child(header, "Eventname"), "Coupe des \xC3\x89" "crins");  // UTF-8 in the file
  EXPECT_EQ(Child(header->FindElementZ("Racedate"), "Day"), "16");
  EXPECT_EQ(Child(header->FindElementZ("Racedate"), "Month"), "01");
  EXPECT_EQ(Child(header, "Discipline"), "SL");
  XmlElement* block = root->FindElementZ("AL_race");
  ASSERT_NE(block, nullptr);
  int courses = 0;
  for (int i = 0; i < block->GetElementCount(); ++i)
    if (block->GetElement(i)->GetElementName() == "Course") ++courses;
  EXPECT_EQ(courses, 2);
  XmlElement* classified = block->FindElementZ("AL_classified");
  XmlElement* notClassified = block->FindElementZ("AL_notclassified");
  ASSERT_TRUE(classified && notClassified);
  EXPECT_EQ(classified->GetElementCount() + notClassified->GetElementCount(), sample::kSampleCompetitors);
  EXPECT_GT(classified->GetElementCount(), 25);
  // Someone who has no time in run 1 is not ranked in run 1, with his gate.
  for (int i = 0; i < notClassified->GetElementCount(); ++i) {
    XmlElement* e = notClassified->GetElement(i);
    EXPECT_NE(e->GetVariable("Status"), CString("QLF"));
    EXPECT_NE(e->FindElementZ("Gate"), nullptr);
    const std::string run = Child(e, "Run");
    EXPECT_TRUE(run == "1" || run == "2") << run;
    if (run == "2") { EXPECT_NE(e->FindElementZ("VSN_Timerun1"), nullptr); }
  }
  XmlElement* first = classified->GetElement(0);
  EXPECT_EQ(first->GetVariable("Status"), CString("QLF"));
  XmlElement* fiscode = first->FindElementZ("Competitor")->FindElementZ("Fiscode");
  EXPECT_EQ(fiscode->GetVariable("VSN_Origine"), CString("VSN"));
  EXPECT_EQ(fiscode->GetContent(0)->GetElementName().GetLength(), 6);

  // The same export again gives the same file.
  std::string once, twice;
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), once));
  ASSERT_TRUE(Export(sample::kSampleEvent, true));
  ASSERT_TRUE(Files::ReadAll(m_path.c_str(), twice));
  EXPECT_EQ(once, twice);
}

TEST_P(FisExport, HeaderCodesOfAFisRace) {
  Race("ALP", "GS", 1, 1010);
  Run({"Update Evenement Set Code_entite = 'FIS', Code_liste = 1520, Code_nation = 'SUI'",
       "Update Discipline Set Code_entite = 'FIS'",
       "Update Epreuve Set Code_entite = 'FIS', Fichier_transfert = 'SUI1234.567', Codex_obligatoire = 'O', "
       "Code_gestion = 11, Sexe = 'T'",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'FIS', 1, 'Court', 'M')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'FIS51234', 2, 'D''Or & <Fils>', 'F')",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'FIS51234', 1, 61230)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Dsq) Values (1, 'FIS', 1, -800, '12')"});
  ASSERT_TRUE(Export(1, false));
  EXPECT_EQ(SchemaErrors(m_path), "");
  XmlDocument doc(m_path.c_str());
  ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
  XmlElement* header = doc.GetRootElement()->FindElementZ("Raceheader");
  EXPECT_EQ(Child(header, "Codex"), "1234");
  EXPECT_EQ(header->GetVariable("VSN_Homologation"), CString("NON"));  // obligatory but management 11
  EXPECT_EQ(header->GetVariable("Sex"), CString("A"));
  XmlElement* block = doc.GetRootElement()->FindElementZ("AL_race");
  EXPECT_EQ(Child(block->FindElementZ("AL_raceinfo"), "Usedfislist"), "15");
  EXPECT_EQ(Child(block->FindElementZ("AL_raceinfo"), "Fvalue"), "1010");
  XmlElement* ranked = block->FindElementZ("AL_classified")->GetElement(0);
  ASSERT_NE(ranked, nullptr);
  EXPECT_EQ(Child(ranked->FindElementZ("Competitor"), "Lastname"), "D'Or & <Fils>");
  EXPECT_EQ(Child(ranked->FindElementZ("Competitor"), "Fiscode"), "51234");
  XmlElement* result = ranked->FindElementZ("AL_result");
  EXPECT_EQ(result->FindElementZ("Timerun2"), nullptr);  // one run only
  EXPECT_NE(result->FindElementZ("VSN_Timerun1"), nullptr);
  EXPECT_EQ(result->FindElementZ("VSN_Chrono1"), nullptr);  // only in biathlon
  XmlElement* out = block->FindElementZ("AL_notclassified")->GetElement(0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetVariable("Status"), CString("DSQ"));
  EXPECT_EQ(Child(out, "Run"), "1");
  EXPECT_EQ(Child(out, "Gate"), "12");
  XmlElement* shortCode = out->FindElementZ("Competitor")->FindElementZ("Fiscode");
  EXPECT_EQ(shortCode->GetVariable("VSN_Origine"), CString("FIS"));
  EXPECT_EQ(shortCode->GetContentCount(), 0);
}

TEST_P(FisExport, BlocksOfTheOtherFamilies) {
  // A moguls race without marks ranks nobody: its competitor is a moguls entry.
  struct Case { const char *activite, *discipline, *block, *entry; } cases[] = {
      {"FOND", "15C", "CC_race", "CC_ranked"}, {"BIATH", "IND", "BH_race", "BH_ranked"},
      {"SB", "SBX", "SB_race", "SB_ranked"},   {"FS", "BO", "FS_race", "FS_notranked"},
      {"SAUT", "HS", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activite);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche"});
    Race(c.activite, c.discipline, 1, 500);
    Run({"Update Epreuve Set Fichier_transfert = 'X12'",
         "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Sexe) Values (1, 'VSN1', 1, 'Un', 'M')",
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'VSN1', 1, 91230)"});
    ASSERT_TRUE(Export(1, false));
    EXPECT_EQ(SchemaErrors(m_path), "");
    XmlDocument doc(m_path.c_str());
    ASSERT_NE(doc.GetRootElement(), nullptr) << doc.GetError();
    if (!c.block) {
      EXPECT_EQ(doc.GetRootElement()->GetElementCount(), 1);  // the header alone
      continue;
    }
    XmlElement* block = doc.GetRootElement()->FindElementZ(c.block);
    ASSERT_NE(block, nullptr);
    XmlElement* classified = block->GetElement(block->GetElementCount() - 2);
    XmlElement* notClassified = block->GetElement(block->GetElementCount() - 1);
    ASSERT_TRUE(classified && notClassified);
    XmlElement* list = CString(c.entry).Find("notranked") >= 0 ? notClassified : classified;
    ASSERT_EQ(list->GetElementCount(), 1);
    EXPECT_EQ(classified->GetElementCount() + notClassified->GetElementCount(), 1);
    EXPECT_EQ(list->GetElement(0)->GetElementName(), CString(c.entry));
  }
}

TEST_P(FisExport, AFileThatCannotBeWrittenIsAFailure) {
  Race("ALP", "SL", 1);
  Run({"Update Epreuve Set Fichier_transfert = 'X12'"});
  m_path = m_dir.file("missing-folder/out.xml");
  EXPECT_FALSE(Export(1, false));
  ASSERT_FALSE(m_lines.empty());
  EXPECT_TRUE(m_lines.back().IsError());
  for (const JobLine& line : m_lines) EXPECT_NE(line.text, CString("Exportation XML OK ..."));
}

TEST_P(FisExport, TheEventsSaveFileCopyTravelsInsideWhenTheProfileAsks) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  TempDir profile;
  SetProfileName(CString(profile.file("nivalo_dll.ini")));
  auto reserve = [&] { return Rows(engine(), "Select Reserve From Evenement Where Code = " +
                                              std::to_string(sample::kSampleEvent)); };
  const std::vector<std::string> before = reserve();
  ASSERT_TRUE(Export(sample::kSampleEvent, true));
  EXPECT_EQ(XmlDocument(m_path.c_str()).GetRootElement()->FindElementZ("nivalo"), nullptr);
  EXPECT_EQ(reserve(), before);

  WriteProfileString("XML", "CDATA", "1");
  ASSERT_TRUE(Export(sample::kSampleEvent, true));
  SetProfileName("");
  EXPECT_EQ(SchemaErrors(m_path), "");
  EXPECT_EQ(reserve(), std::vector<std::string>{"1"});
  XmlDocument document(m_path.c_str());
  ASSERT_NE(document.GetRootElement(), nullptr) << document.GetError();
  XmlElement* copy = document.GetRootElement()->FindElementZ("nivalo");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetCDataCount(), 1);
  // The whole save file, its accents kept through the file's UTF-8.
  const std::string sav = cp1252::FromUtf8(copy->GetCData(0)->GetText().str());
  EXPECT_EQ(sav.rfind(kSavMarker, 0), 0u);
  EXPECT_NE(sav.find(cp1252::FromUtf8("Coupe des Écrins")), std::string::npos);
  CImportation job(nullptr, &base());
  job.SetDirectToFile(false);
  ASSERT_TRUE(job.WriteSav());
  EXPECT_EQ(sav.size(), job.GetMemoryText().str().size());
}

NIVALO_BOTH_ENGINES(FisExport);

}  // namespace
