// Editions printed from the chooser end to end on the sample competition
// with the installation's own files: each leaves its PDF under the build
// folder, read back as a reader would.
#include <regex>

#include "documents/EditionCourse.h"
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionMakers.h"
#include "print/ReportPreviewDialog.h"
#include "sources/ListeCateg.h"
#include "tests/editions/menu/DispatchFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/SampleRaces.h"

namespace {

class ChooserPrinted : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    ASSERT_NO_FATAL_FAILURE(OpenSample());
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    DispatchTest::TearDown();
  }
  // The PDF of what the code printed (a document or a template), its text.
  std::string Printed(CChronoEdition& chooser, const char* code, const std::string& name) {
    const std::string pdf = KeptOutput(name + ".pdf", "editions");
    std::remove(pdf.c_str());
    Reached reached(true);
    reached.onReached = [&](EditionCall& call) {
      if (call.target == "CSqlReport") call.pdfOutput = pdf.c_str();
    };
    reached.onPrinted = [&](const EditionCall&, CReportPreviewDialog* doc) {
      if (doc) { EXPECT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().str(); }
    };
    chooser.PrintEdition(code);
    EXPECT_TRUE(std::filesystem::exists(pdf)) << code << ": " << reached.All();
    return PdfText(pdf);
  }
  TestUser user;
};

TEST_F(ChooserPrinted, EachEntryLeavesItsPdf) {
  struct Case {
    const char* code;
    const char* name;
    bool category;
    std::vector<const char*> texts;
  } cases[] = {
      {"ALP_RESULTAT_COURSE_OFFICIEL", "chooser-official-results", true, {"Coupe des Écrins", "Résultats Officiels"}},
      {"ALP_HOMOLOGATION", "chooser-homologation", false, {"Coupe des Écrins"}},
      {"CHA_LYT_CHALLENGE_DETAIL", "chooser-challenge", true, {"Challenge : détail", "Coupe des Écrins", "MARTIN"}},
      {"ALP_RESULTAT_V2_ResultatsCategories", "chooser-results-by-category", true, {"Résultats par catégorie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.category)
      user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
    CChronoEdition chooser(nullptr, m_base.get(), "ALP");
    const std::string text = Printed(chooser, c.code, c.name);
    EXPECT_EQ(user.Pending(), 0);
    for (const char* t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  }

  // The homologation sheets of the Nordic activities and the combined edition.
  GetEditionMakers().paramEditionCombine = [](CWnd*, CombineEditionValues&) { return true; };
  ASSERT_NO_FATAL_FAILURE(MakeActivity("SAUT", nullptr, 1));
  CChronoEdition jump(nullptr, m_base.get(), "SAUT");
  EXPECT_NE(Printed(jump, "NOR_HOMOLOGATION", "chooser-homologation-jumping").find("Homologation Saut"),
            std::string::npos);
  const std::string combined = Printed(jump, "RESULTAT_LYT_COMBINE", "chooser-combined");
  for (const char* part : {"Classement Combiné", "Meilleurs hommes : 2", "Meilleures dames : 1", "Ordre : Equipe"})
    EXPECT_NE(combined.find(part), std::string::npos) << part << "\n" << combined;
  GetEditionMakers().paramEditionCombine = nullptr;
}

// The Nordic, speed and jumping homologation sheets name the race's
// delegate and director as its header holds them (the jumping form keeps
// its delegate and director in other columns).
TEST_F(ChooserPrinted, TheHomologationTemplatesNameTheDelegateAndTheDirector) {
  CString error;
  ASSERT_TRUE(sample::AddNordicEvents(*theSqlDriver.GetCurrentEngine(), &error)) << cp1252::ToUtf8(error.str());
  const int interval = sample::kNordicEvents[0], jump = sample::kNordicEvents[5];
  Run("Update Epreuve_Nordique Set Nom_assistant = 'SAUTEUR Delphine', Nom_chef_piste = 'TREMPLIN Marc' "
      "Where Code_evenement = " + std::to_string(jump));
  struct Case {
    int event;
    const char* activity;
    const char *title, *delegate, *director;
  } cases[] = {
      {interval, "FOND", "Homologation Fond / Biathlon", "MOLLIER Denis", "VIBERT Alain"},
      {jump, "SAUT", "Homologation Saut", "SAUTEUR Delphine", "TREMPLIN Marc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activity);
    Run("Update Evenement Set Code_activite = '" + std::string(c.activity) + "' Where Code = " + std::to_string(c.event));
    ASSERT_NO_FATAL_FAILURE(OpenEvent(c.event));
    CChronoEdition chooser(nullptr, m_base.get(), c.activity);
    const std::string text = std::regex_replace(
        Printed(chooser, "NOR_HOMOLOGATION", std::string("homologation-") + c.activity), std::regex(" +"), " ");
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Délégué technique : ") + c.delegate), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Directeur d'épreuve : ") + c.director), std::string::npos) << text;
  }
}

// The Nordic and jumping documents, the mixed teams and the jumping start
// cards and lanes, each reached from the chooser on the sample's Nordic
// events and read back from its PDF.
TEST_F(ChooserPrinted, TheNordicAndJumpingDocumentsLeaveTheirPdf) {
  CString error;
  ASSERT_TRUE(sample::AddNordicEvents(*theSqlDriver.GetCurrentEngine(), &error)) << cp1252::ToUtf8(error.str());
  const int interval = sample::kNordicEvents[0], biathlon = sample::kNordicEvents[3], relay = sample::kNordicEvents[4],
            jump = sample::kNordicEvents[5], international = sample::kNordicEvents[6];
  // The documents' own questions (page breaks, competitors not treated)
  // take their default answers.
  user.AllowAny();
  struct Case {
    int event;
    const char* code;
    const char* document;
    const char* name;
    std::vector<const char*> inOrder;  // texts found, each after the one before
    std::vector<const char*> absent;
    std::string before = "";  // a change of the event first
  } cases[] = {
      // Participants and the start list by bib.
      {interval, "NOR_PARTICIPANT", "CReportParticipantFond", "nordic-participants",
       {"Nordique des Saisies", "BLANC", "CHEVALLIER"}, {}},
      {interval, "NOR_DEPART_OFFICIEL", "CReportDepartFond", "nordic-start-list", {"BLANC", "CHEVALLIER"}, {}},
      // The best of groups A, B and C of each team: Beaufortain 9'30 + 11'00 + 12'00, Arly 10'20 + 10'40 + 11'40.
      {interval, "EQUIPE_KLE_MIXTE", "CReportEquipeMixte", "nordic-mixed-teams",
       {"Beaufortain : 32:30.0", "CHEVALLIER", "Arly : 32:40.0"}, {}},
      // By time: LACROIX 23'00, KLEIN 23'20, MOREL 24'10.
      {biathlon, "NOR_RESULTAT_COURSE_OFFICIEL", "CReportResultatFond", "biathlon-official-results",
       {"Biathlon des Saisies", "LACROIX", "KLEIN", "MOREL"}, {}},
      // Savoie 1 (30'30) before Mont-Blanc 1 (31'00).
      {relay, "NOR_RESULTAT_COURSE_OFFICIEL", "CReportRelais", "nordic-relay-results",
       {"Savoie 1", "30:30.0", "Mont-Blanc 1", "31:00.0"}, {}},
      {jump, "NOR_DEPART_OFFICIEL", "CReportSaut", "jumping-start-list", {"AUBERT", "BERTHET", "CUENOT"}, {}},
      // The official results once the jumper without a jump is withdrawn:
      // 250.0 points for AUBERT and CUENOT, 238.0 for BERTHET.
      {international, "NOR_RESULTAT_COURSE_OFFICIEL", "CReportResultatSautFis", "jumping-results-fis",
       {"Saut international de Courchevel", "BERTHET"}, {"ÉTIENNE"},
       "Delete From Resultat Where Code_evenement = " + std::to_string(international) + " And Code_coureur = 'NOR0505'"},
      // The same event of a national level: the federation's results.
      {international, "NOR_RESULTAT_COURSE_OFFICIEL", "CReportResultatSaut", "jumping-results",
       {"Saut international de Courchevel", "AUBERT"}, {},
       "Update Epreuve Set Code_niveau = 'REG' Where Code_evenement = " + std::to_string(international)},
      {jump, "NOR_DEPART_FICHE", "CReportDepartFiche", "jumping-start-cards", {"AUBERT", "BERTHET"}, {}},
      // Two lanes, the first: the odd bibs 1, 3 and 5.
      {jump, "NOR_DEPART_COULOIR", "CReportDepartCouloir", "jumping-lane-1", {"AUBERT", "CUENOT", "ÉTIENNE"},
       {"BERTHET", "DESCOMBES"}},
      // A Nordic combined event: its race's start list is the cross-country one.
      {interval, "NOR_DEPART_OFFICIEL", "CReportDepartFond", "combined-start-list", {"BLANC", "CHEVALLIER"}, {},
       "Update Evenement Set Code_activite = 'CN' Where Code = " + std::to_string(interval)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " on event " + std::to_string(c.event));
    if (!c.before.empty()) Run(c.before);
    ASSERT_NO_FATAL_FAILURE(OpenEvent(c.event));
    if (std::string(c.document) == "CReportDepartCouloir")
      user.ExpectDialog("Information Couloirs", [](HWND w) {
        DialogDriver d(w);
        d.TypeInto(IDC_COULOIR_NOMBRE, "2");
        d.TypeInto(IDC_COULOIR_EN_COURS, "1");
        d.Press(VK_RETURN);
      });
    user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
    CChronoEdition chooser(nullptr, m_base.get(), m_base->GetCodeActivite());
    std::vector<std::string> documents;
    const std::string pdf = KeptOutput(std::string(c.name) + ".pdf", "editions");
    std::remove(pdf.c_str());
    {
      Reached reached(true);
      reached.onReached = [&](EditionCall& call) { documents.push_back(call.target.str()); };
      reached.onPrinted = [&](const EditionCall&, CReportPreviewDialog* doc) {
        if (doc) { EXPECT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().str(); }
      };
      chooser.PrintEdition(c.code);
      EXPECT_EQ(user.Pending(), 0) << reached.All();
    }
    EXPECT_NE(std::find(documents.begin(), documents.end(), c.document), documents.end())
        << c.document << " " << (user.Shown().empty() ? std::string() : cp1252::ToUtf8(user.Shown().back().text.str()));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = PdfText(pdf);
    size_t at = 0;
    for (const char* t : c.inOrder) {
      at = text.find(t, at);
      EXPECT_NE(at, std::string::npos) << t << "\n" << text;
      if (at == std::string::npos) break;
    }
    for (const char* t : c.absent) EXPECT_EQ(text.find(t), std::string::npos) << t << "\n" << text;
    OpenPreviews().RemoveAll();
  }
}

// "Toutes les Catégories" on the sample with a third race, mixed U12, whose
// children also fit the ladies' or the men's race: a document per race,
// each listing its own competitors once, the children on the U12 race's.
TEST_F(ChooserPrinted, EachRacesOfficialResultsListItsOwnCompetitorsOnce) {
  for (const std::string& sql : sample_races::U12RaceStatements()) Run(sql);
  ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSampleEvent));
  user.AllowAny();
  user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
  CChronoEdition chooser(nullptr, m_base.get(), "ALP");
  std::vector<std::string> texts;
  {
    Reached reached(true);
    reached.onPrinted = [&](const EditionCall&, CReportPreviewDialog* doc) {
      if (!doc) return;
      const std::string pdf = KeptOutput("race-" + std::to_string(texts.size() + 1) + "-results.pdf", "editions");
      EXPECT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().str();
      texts.push_back(PdfText(pdf));
    };
    chooser.PrintEdition("ALP_RESULTAT_COURSE_OFFICIEL");
  }
  ASSERT_EQ(texts.size(), 3u);
  auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  for (int bib = 41; bib <= 52; ++bib) {
    const std::string name = "ENFANT" + std::to_string(bib);
    EXPECT_EQ(count(texts[0], name), 0) << name;
    EXPECT_EQ(count(texts[1], name), 0) << name;
    EXPECT_EQ(count(texts[2], name), 1) << name << "\n" << texts[2];
  }
  // A lady and a man of the sample, each on his own race's.
  EXPECT_EQ(std::vector<int>({count(texts[0], "BERTRAND"), count(texts[1], "BERTRAND"), count(texts[2], "BERTRAND")}),
            std::vector<int>({1, 0, 0}));
  EXPECT_EQ(std::vector<int>({count(texts[0], "GIRARD"), count(texts[1], "GIRARD"), count(texts[2], "GIRARD")}),
            std::vector<int>({0, 1, 0}));
}

}  // namespace
