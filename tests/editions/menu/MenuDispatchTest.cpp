// The edition menu's dispatch: the order of the template, script, bracket,
// activity and kind branches as a table of codes and activities, each
// reaching the document, list, template or dialog its row names; the run
// asked of start and result lists, the lane
// start list's run, and the export of an edition to a file.
#include <fstream>
#include <sstream>

#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/EditionActivityDispatch.h"
#include "editions/menu/EditionMakers.h"
#include "editions/menu/EditionMenu.h"
#include "frame/SharedHelpers.h"
#include "platform/ScriptReports.h"
#include "print/LuaEngine.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sources/ListeCateg.h"
#include "tests/editions/menu/DispatchFixture.h"

namespace {

struct Step {
  const char* caption;  // a dialog; null for a message box
  int key;
  const char* text = "";
};
constexpr const char* kCateg = "Liste des Catégories";
constexpr const char* kManche = "Sélection de la Manche";

class MenuDispatch : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    m_makers = GetEditionMakers();
    // Every code of the table in one menu; two definitions say whether the run is needed.
    ProgramFile("Edition/TESTDISP.INI",
                "[MENU::]\n"
                "X_LYT_MODELE=Modèle\nSKIERCROSS_TABLEAU_critere=Tableau\nRES_LUA_script=Script\n"
                "ALP_RESULTAT_PENA=Pénalité alpine\nALP_RESULTAT_QUALIF=Qualification\nALP_RESULTAT_COMBINE=Combiné\n"
                "ALP_RESULTAT_PERFORMANCE1=Inters\nSB_RESULTAT_PENA=Pénalité snowboard\n"
                "SB_RESULTAT_PERFORMANCE1=Inters snowboard\nNOR_RESULTAT_PENA=Pénalité nordique\n"
                "NOR_DEPART_COULOIR=Couloirs\nNOR_DEPART_FICHE=Fiches\nNOR_HOMOLOGATION=Homologation nordique\n"
                "EQUIPE_KLE_MIXTE=Mixte\nEQUIPE_CLUB=Equipes\nETIQUETTE_KLE=Etiquettes élèves\nETIQUETTE=Etiquettes\n"
                "KLE_RESULTAT_QUALIF=Qualif KLE\nKLE_RESULTAT_B_QUALIF=Qualif B\nKLE_RESULTAT_TPS_COMPENSE=Compensé\n"
                "KLE_RESULTAT_PERFORMANCE=Performance\nALP_HOMOLOGATION=Homologation\nGROUPE_GP_CLUB=Circuit clubs\n"
                "GROUPE_GP_INDI=Circuit\nCHRONO_LIST_START1=Départ chrono\nALP_DEPART=Départ\nALP_RESULTAT=Résultats\n"
                "ALP_DEPART_SANS=Départ sans manche\nALP_RESULTAT_MANCHE_ACTIVE=Résultats par manche\n"
                "ALP_RESULTAT_COURSE_OFFICIEL=Officiels\nNOR_PARTICIPANT=Participants\nETIQUETTE_ADR=Adresses\n"
                "[ALP_DEPART_SANS]\nNeedActiveRun=0\n[ALP_RESULTAT_MANCHE_ACTIVE]\nNeedActiveRun=1\n"
                // The lists have a definition; the other codes name documents.
                "[ALP_DEPART]\nTitle=Départ\n[ALP_RESULTAT]\nTitle=Résultats\n[ALP_RESULTAT_PENA]\nTitle=Pénalité\n"
                "[ETIQUETTE]\nTitle=Etiquettes\n");
  }
  void TearDown() override {
    GetEditionMakers() = m_makers;
    DispatchTest::TearDown();
  }
  void Script(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.caption) {
        const int key = s.key;
        user.ExpectDialog(CString(cp1252::FromUtf8(s.caption).c_str()), [key](HWND w) { DialogDriver(w).Press(key); });
      } else {
        user.Expect(s.key, CString(cp1252::FromUtf8(s.text).c_str()));
      }
    }
  }
  // The row of the menu whose key is the code.
  static int RowOf(CEditionMenu& menu, const char* code) {
    for (int r = 0; r < menu.GetRowCount(); ++r)
      if (menu.GetEntry(r).key == code) return r;
    return -1;
  }
  std::string Print(const char* code) {
    CEditionMenu menu(m_base.get(), "TESTDISP", "");
    menu.FillMenu();
    const int row = RowOf(menu, code);
    std::string keys;
    for (int r = 0; r < menu.GetRowCount(); ++r) keys += " " + menu.GetEntry(r).key.str();
    EXPECT_GE(row, 0) << code << ":" << keys;
    menu.SelectRow(row);
    Reached reached;
    menu.PrintSelected(false);
    EXPECT_EQ(user.Pending(), 0) << code;
    return reached.All();
  }
  TestUser user;
  EditionMakers m_makers;
};

TEST_F(MenuDispatch, EachCodeReachesWhatItsActivityAndKindCallFor) {
  const std::string app = cp1252::ToUtf8(GetAppFolder().str());
  const std::string menuFile = app + "Edition\\TESTDISP.INI";
  struct Case {
    const char* activite;
    const char* discipline;
    int runs;
    const char* code;
    std::vector<Step> steps;
    const char* reached;
  } cases[] = {
      {"SB", "SBX", 1, "X_LYT_MODELE", {}, "CSqlReport:@{app}MODELE.LYT"},
      {"ALP", nullptr, 1, "ALP_RESULTAT_PENA", {{kCateg, VK_ESCAPE}}, "CListeCateg:"},
      {"ALP", nullptr, 1, "ALP_RESULTAT_PENA", {{kCateg, VK_F5}}, "CListeCateg: / CPenaAlpin:ALP_RESULTAT_PENA"},
      {"TM", nullptr, 1, "ALP_RESULTAT_PENA", {{kCateg, VK_F5}}, "CListeCateg: / CPenaAlpin:ALP_RESULTAT_PENA"},
      // An ordinary list there; every category of the sample's two races is a list per race.
      {"FOND", "FCL", 1, "ALP_RESULTAT_PENA", {{kCateg, VK_F5}},
       "CListeCateg: / CEditionChrono:ALP_RESULTAT_PENA@{menu}|* F / CEditionChrono:ALP_RESULTAT_PENA@{menu}|* M"},
      {"ALP", nullptr, 1, "ALP_RESULTAT_QUALIF", {}, "CQualifKle:ALP_RESULTAT_QUALIF"},
      {"ALP", nullptr, 1, "ALP_RESULTAT_COMBINE", {}, "CCombineAlpin:ALP_RESULTAT_COMBINE"},
      {"ALP", nullptr, 2, "ALP_RESULTAT_PERFORMANCE1", {{kCateg, VK_F5}, {kManche, VK_F2}},
       "CListeCateg: / CChoixManche:ALP_RESULTAT_PERFORMANCE1 / CReportPerformance1Alpin:ALP_RESULTAT_PERFORMANCE1 / "
       "CReportPerformance1Alpin:ALP_RESULTAT_PERFORMANCE1"},
      {"SB", "GS", 1, "SB_RESULTAT_PENA", {{kCateg, VK_F5}},
       "CListeCateg: / CEditionPenaSnowboard:SB_RESULTAT_PENA@{menu}"},
      {"FS", "SX", 1, "SB_RESULTAT_PENA", {{kCateg, VK_F5}},
       "CListeCateg: / CEditionPenaSnowboard:SB_RESULTAT_PENA@{menu}"},
      // One run: no run choice is shown.
      {"SB", "GS", 1, "SB_RESULTAT_PERFORMANCE1", {{kCateg, VK_F5}},
       "CListeCateg: / CChoixManche:SB_RESULTAT_PERFORMANCE1 / CReportPerformance1Alpin:SB_RESULTAT_PERFORMANCE1 / "
       "CReportPerformance1Alpin:SB_RESULTAT_PERFORMANCE1"},
      {"FOND", "FCL", 1, "NOR_RESULTAT_PENA", {{kCateg, VK_F5}}, "CListeCateg: / CPenaFond:NOR_RESULTAT_PENA"},
      {"BIATH", "IND", 1, "NOR_RESULTAT_PENA", {{kCateg, VK_F5}}, "CListeCateg: / CPenaFond:NOR_RESULTAT_PENA"},
      {"CN", "S", 1, "NOR_DEPART_FICHE", {{kCateg, VK_F5}},
       "CListeCateg: / CReportDepartFiche:NOR_DEPART_FICHE|FICHEMANU.TIF|Fiches Manuelles / "
       "CReportDepartFiche:NOR_DEPART_FICHE|FICHEMANU.TIF|Fiches Manuelles"},
      {"FOND", "FCL", 1, "EQUIPE_KLE_MIXTE", {{kCateg, VK_F5}}, "CListeCateg: / CReportEquipeMixte:EQUIPE_KLE_MIXTE"},
      {"ALP", nullptr, 1, "EQUIPE_CLUB", {}, "CReportEquipe:EQUIPE_CLUB"},
      {"ALP", nullptr, 1, "EQUIPE_KLE_MIXTE", {}, "CReportEquipeMixte:EQUIPE_KLE_MIXTE"},
      {"ALP", nullptr, 1, "ETIQUETTE", {{kCateg, VK_F5}}, "CListeCateg: / CEditionChronoEtiquette:ETIQUETTE@{menu}"},
      {"KLE", nullptr, 1, "KLE_RESULTAT_B_QUALIF", {}, "CQualifKle:KLE_RESULTAT_B_QUALIF"},
      {"KLE", nullptr, 1, "KLE_RESULTAT_TPS_COMPENSE", {{kCateg, VK_F5}},
       "CListeCateg: / CReportResultatKle:KLE_RESULTAT_TPS_COMPENSE / CReportResultatKle:KLE_RESULTAT_TPS_COMPENSE"},
      {"KLE", nullptr, 1, "KLE_RESULTAT_PERFORMANCE", {}, "CReportChallengePerformance:KLE_RESULTAT_PERFORMANCE"},
      {"ALP", nullptr, 1, "ALP_HOMOLOGATION", {{"Choix des Epreuves", VK_F2}},
       "CChoixEpreuve:ALP_HOMOLOGATION / CReportHomoloAlpin:ALP_HOMOLOGATION"},
      {"ALP", nullptr, 1, "ALP_HOMOLOGATION", {{"Choix des Epreuves", VK_ESCAPE}}, "CChoixEpreuve:ALP_HOMOLOGATION"},
      {"SAUT", nullptr, 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloSaut.lyt"},
      {"FOND", "FCL", 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloFond.lyt"},
      {"SS", nullptr, 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloSS.lyt"},
      {"KLE", nullptr, 1, "NOR_HOMOLOGATION", {}, ""},
      {"ALP", nullptr, 1, "GROUPE_GP_CLUB", {}, "CReportGroupeClub:GROUPE_GP_CLUB"},
      {"ALP", nullptr, 1, "GROUPE_GP_INDI", {{nullptr, IDYES, "Saut de Page entre chaque rupture ?"}},
       "CReportGroupe:GROUPE_GP_INDI|0|1"},
      {"ALP", nullptr, 1, "CHRONO_LIST_START1", {{kCateg, VK_F5}}, "CListeCateg:"},
      // The generic list and the run it needs.
      {"ALP", nullptr, 2, "ALP_DEPART", {{kManche, VK_F2}, {kCateg, VK_F5}},
       "CChoixManche:ALP_DEPART / CListeCateg: / CEditionChrono:ALP_DEPART@{menu}|* F / "
       "CEditionChrono:ALP_DEPART@{menu}|* M"},
      {"ALP", nullptr, 2, "ALP_DEPART", {{kManche, VK_ESCAPE}}, "CChoixManche:ALP_DEPART"},
      {"ALP", nullptr, 2, "ALP_DEPART_SANS", {{kCateg, VK_F5}},
       "CListeCateg: / CEditionChrono:ALP_DEPART_SANS@{menu}|* F / CEditionChrono:ALP_DEPART_SANS@{menu}|* M"},
      {"ALP", nullptr, 2, "ALP_RESULTAT", {{kCateg, VK_F5}},
       "CListeCateg: / CEditionChrono:ALP_RESULTAT@{menu}|* F / CEditionChrono:ALP_RESULTAT@{menu}|* M"},
      {"ALP", nullptr, 2, "ALP_RESULTAT_MANCHE_ACTIVE", {{kManche, VK_F2}, {kCateg, VK_F5}},
       "CChoixManche:ALP_RESULTAT_MANCHE_ACTIVE / CListeCateg: / CEditionChrono:ALP_RESULTAT_MANCHE_ACTIVE@{menu}|* F / "
       "CEditionChrono:ALP_RESULTAT_MANCHE_ACTIVE@{menu}|* M"},
      {"ALP", nullptr, 1, "ALP_DEPART", {{kCateg, VK_ESCAPE}}, "CListeCateg:"},
      // Without a definition of its own an edition is the chooser's document
      // of its code: the category step (a cancel keeps every row), then it.
      {"ALP", nullptr, 2, "ALP_RESULTAT_COURSE_OFFICIEL", {{kCateg, VK_ESCAPE}},
       "CListeCateg: / CReportResultatAlpin:ALP_RESULTAT_COURSE_OFFICIEL"},
      {"FOND", "FCL", 1, "NOR_PARTICIPANT", {{kCateg, VK_F5}}, "CListeCateg: / CReportParticipantFond:NOR_PARTICIPANT"},
      {"ALP", nullptr, 1, "ETIQUETTE_ADR", {{"Configuration des Etiquettes", VK_RETURN}, {kCateg, VK_F5}},
       "CEtiqPage:ETIQUETTE_ADR / CListeCateg: / CReportEtiquette:ETIQUETTE_ADR|5|1"},
      {"TM", nullptr, 1, "ALP_RESULTAT_COURSE_OFFICIEL", {}, ""},  // no document of the chooser there
      // A relay prints every code through the relay document (one for each
      // of the sample's two races), its official results under the relay's
      // name; a Nordic relay's homologation is the homologation's, a
      // biathlon relay's the relay document's.
      {"FOND", "RELAIS", 1, "NOR_RESULTAT_PENA", {{kCateg, VK_F5}}, "CListeCateg: / CReportRelais:NOR_RESULTAT_PENA / CReportRelais:NOR_RESULTAT_PENA"},
      {"FOND", "RELAIS", 1, "ALP_RESULTAT_COURSE_OFFICIEL", {{kCateg, VK_F5}},
       "CListeCateg: / CReportRelais:NOR_RESULTAT_COURSE_OFFICIEL_RELAIS / "
       "CReportRelais:NOR_RESULTAT_COURSE_OFFICIEL_RELAIS"},
      {"FOND", "RELAIS", 1, "NOR_HOMOLOGATION", {}, "CSqlReport:@{app}HomoloFond.lyt"},
      {"BIATH", "RELAIS", 1, "NOR_HOMOLOGATION", {{kCateg, VK_F5}},
       "CListeCateg: / CReportRelais:NOR_HOMOLOGATION / CReportRelais:NOR_HOMOLOGATION"},
  };
  // A relay: a discipline of sex "R", under the race's own keys.
  Run("Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Sexe) Select Distinct "
      "Code_activite, Code_entite, Code_saison, 'RELAIS', 'Relais', 'R' From Epreuve Where Code_evenement = " +
      std::to_string(m_base->GetCodeEvenement()));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activite) + " " + c.code);
    ASSERT_NO_FATAL_FAILURE(MakeActivity(c.activite, c.discipline, c.runs));
    Script(c.steps);
    std::string expected = c.reached;
    for (size_t at; (at = expected.find("{app}")) != std::string::npos;) expected.replace(at, 5, app);
    for (size_t at; (at = expected.find("{menu}")) != std::string::npos;) expected.replace(at, 6, menuFile);
    EXPECT_EQ(Print(c.code), expected);
  }
}

TEST_F(MenuDispatch, TheLaneStartListPrintsOnTheLastRunAndLeavesRunOne) {
  ASSERT_NO_FATAL_FAILURE(MakeActivity("FOND", "FCL", 2));
  int runWhilePrinting = 0;
  Script({{"Information Couloirs", VK_RETURN}, {kCateg, VK_F5}});
  CEditionMenu menu(m_base.get(), "TESTDISP", "");
  menu.FillMenu();
  menu.SelectRow(RowOf(menu, "NOR_DEPART_COULOIR"));
  Reached reached;
  reached.onReached = [&](EditionCall& call) {
    if (call.target == "CReportDepartCouloir") runWhilePrinting = m_base->GetManche();
  };
  menu.PrintSelected(false);
  // A lane list per race of the sample's two.
  EXPECT_EQ(reached.All(), "CCouloir:NOR_DEPART_COULOIR / CListeCateg: / CReportDepartCouloir:NOR_DEPART_COULOIR|2|1 / "
                           "CReportDepartCouloir:NOR_DEPART_COULOIR|2|1");
  EXPECT_EQ(runWhilePrinting, 2);
  EXPECT_EQ(m_base->GetManche(), 1);
}

TEST_F(MenuDispatch, TheExportWritesUnderTmpWithItsSeparatorAndSections) {
  CEditionMenu menu(m_base.get(), "TESTDISP", "");
  ASSERT_TRUE(menu.Create(IDD_EDITION_MENU, nullptr));
  menu.SelectRow(RowOf(menu, "ALP_DEPART_SANS"));
  const std::string tmp = cp1252::ToUtf8(GetAppFolder().str()) + "Tmp\\ALP_DEPART_SANS";
  auto sections = [&] {
    std::string out;
    for (int i = 0; i < menu.m_reportEnv.m_bandFilter.GetSize(); ++i)
      out += (i ? "," : "") + cp1252::ToUtf8(menu.m_reportEnv.m_bandFilter[i].str());
    return out;
  };
  struct Case {
    unsigned command;
    int kind;
    char separator;
    const char* sections;
    const char* extension;
  } cases[] = {
      {104, 8, ';', "ALP_DEPART_SANS,ALP_DEPART_SANS::LABEL,Header", ".txt"},
      {100, 8, '\t', "ALP_DEPART_SANS", ".txt"},
      {105, 8, ';', "", ".txt"},
      {201, 5, ';', "ALP_DEPART_SANS,ALP_DEPART_SANS::LABEL,Header", ".html"},  // the separator stays
      {301, 7, ';', "", ".xls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    user.ExpectMenu(c.command);
    Script({{kCateg, VK_F5}});
    Reached reached;
    menu.ExportSelected();
    EXPECT_EQ(menu.m_reportEnv.m_outputKind, c.kind);
    EXPECT_EQ(menu.m_reportEnv.m_separator, c.separator);
    EXPECT_EQ(sections(), c.sections);
    EXPECT_EQ(cp1252::ToUtf8(menu.m_reportEnv.m_outputFile.str()), tmp + c.extension);
    EXPECT_NE(reached.All().find("CEditionChrono:ALP_DEPART_SANS"), std::string::npos) << reached.All();
  }
  menu.DestroyWindow();
}

// The bibs and names of an exported text file ("Données brutes", TAB), in
// its order, as "bib name".
std::vector<std::string> ExportedRows(const CString& file) {
  std::ifstream in(Paths::ForReading(file), std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string bib, nom;
    std::istringstream fields(line);
    std::getline(fields, bib, '\t');
    std::getline(fields, nom, '\t');
    bib.erase(0, bib.find_first_not_of(' '));
    if (!bib.empty()) rows.push_back(bib + " " + cp1252::ToUtf8(nom));
  }
  return rows;
}

class MenuExport : public MenuDispatch {
 protected:
  void SetUp() override {
    MenuDispatch::SetUp();
    ProgramFile("Edition/EXPORT.INI",
                "[MENU::]\nALP_EXPORT=Export\n[ALP_EXPORT]\nOrderBy=Dossard\nCell1=Dossard|Dos.|5|R||\nCell2=Nom|Nom|20|||\n");
  }
  // The event's bibs and names as the database holds them, by bib.
  std::vector<std::string> Rows(const std::string& where = "") {
    std::vector<std::string> out;
    std::unique_ptr<CSqlTable> rows(theSqlDriver.GetCurrentEngine()->SelectTable(
        cp1252::FromUtf8("Select Dossard, Nom From Resultat Where Code_evenement = 1" + where + " Order By Dossard")
            .c_str()));
    for (int r = 0; rows && r < rows->GetNbRows(); ++r)
      out.push_back(std::to_string(rows->GetLong("Dossard", r)) + " " + cp1252::ToUtf8(rows->GetString("Nom", r).str()));
    return out;
  }
};

// The installation has no Tmp\ folder: the export makes it (in the data
// folder) and writes its file there; a file that cannot be made is told.
TEST_F(MenuExport, AnExportWithoutTheTmpFolderIsWrittenAndAFailureIsTold) {
  std::filesystem::remove_all(m_program->file("Tmp"));
  CEditionMenu menu(m_base.get(), "EXPORT", "");
  ASSERT_TRUE(menu.Create(IDD_EDITION_MENU, nullptr));
  menu.SelectRow(RowOf(menu, "ALP_EXPORT"));
  user.ExpectMenu(100);
  // Headless, no program opens the files: each one's place is said, the
  // data folder's, where the person finds it.
  const std::string women = "Fichier enregistré : " + m_data->file("Tmp") + "/ALP_EXPORT_F.txt";
  const std::string men = "Fichier enregistré : " + m_data->file("Tmp") + "/ALP_EXPORT_M.txt";
  Script({{kCateg, VK_F5}, {nullptr, IDOK, women.c_str()}, {nullptr, IDOK, men.c_str()}});
  menu.ExportSelected();
  EXPECT_EQ(user.Pending(), 0);
  // Every category of the sample's two races: a file per race, named by its
  // sex (its category is every one).
  EXPECT_EQ(ExportedRows(GetAppFolder() + "Tmp\\ALP_EXPORT_F.txt"), Rows(" And Sexe = 'F'"));
  EXPECT_EQ(ExportedRows(GetAppFolder() + "Tmp\\ALP_EXPORT_M.txt"), Rows(" And Sexe = 'M'"));
  EXPECT_EQ(Rows(" And Sexe = 'F'").size() + Rows(" And Sexe = 'M'").size(), 40u);
  EXPECT_FALSE(std::filesystem::exists(m_program->file("Tmp"))) << "the program folder is left as installed";

  // A file where the folder should be: nothing can be written, and it is said.
  std::filesystem::remove_all(m_data->file("Tmp"));
  std::ofstream(m_data->file("Tmp")) << "";
  user.ExpectMenu(100);
  Script({{kCateg, VK_F5}, {nullptr, IDOK, "Création du fichier"}});
  menu.ExportSelected();
  EXPECT_EQ(user.Pending(), 0);
  menu.DestroyWindow();
}

// Several categories exported at once: a file for each, named after it,
// holding its own competitors.
TEST_F(MenuExport, SeveralCategoriesExportAFileEach) {
  Run("Update Epreuve Set Code_categorie = 'U14' Where Code_evenement = 1 And Code_epreuve = 1");
  Run("Update Epreuve Set Code_categorie = 'U16' Where Code_evenement = 1 And Code_epreuve = 2");
  ASSERT_NO_FATAL_FAILURE(MakeActivity("ALP", nullptr, 1));
  CEditionMenu menu(m_base.get(), "EXPORT", "");
  ASSERT_TRUE(menu.Create(IDD_EDITION_MENU, nullptr));
  menu.SelectRow(RowOf(menu, "ALP_EXPORT"));
  user.ExpectMenu(100);
  user.ExpectDialog(CString(cp1252::FromUtf8(kCateg).c_str()), [](HWND w) {
    auto* dialog = dynamic_cast<CListeCateg*>(CWnd::FromHandlePermanent(w));
    ASSERT_NE(dialog, nullptr);
    for (int row : {0, 1}) {
      CRect cell;
      ASSERT_TRUE(dialog->m_grid.GetCellRect(1, row, &cell)) << row;
      DialogDriver(dialog->m_grid.m_hWnd).ClickAt(cell.CenterPoint(), row == 0 ? Input::None : Input::Ctrl);
    }
    DialogDriver(w).Press(VK_F2);
  });
  user.Expect(IDOK, "ALP_EXPORT_U14_F.txt"_w).Expect(IDOK, "ALP_EXPORT_U16_M.txt"_w);
  menu.ExportSelected();
  EXPECT_EQ(user.Pending(), 0);
  const std::vector<std::string> women = ExportedRows(GetAppFolder() + "Tmp\\ALP_EXPORT_U14_F.txt");
  const std::vector<std::string> men = ExportedRows(GetAppFolder() + "Tmp\\ALP_EXPORT_U16_M.txt");
  EXPECT_EQ(women, Rows(" And Categ = 'U14' And Sexe = 'F'"));
  EXPECT_EQ(men, Rows(" And Categ = 'U16' And Sexe = 'M'"));
  EXPECT_FALSE(women.empty());
  EXPECT_FALSE(men.empty());
  menu.DestroyWindow();
}

// Several categories chosen at once: one list for each, in the order chosen,
// each on its own category.
TEST_F(MenuDispatch, ThreeCategoriesChosenPrintThreeLists) {
  // Three races of their own categories: the category list's three rows.
  Run("Update Epreuve Set Code_categorie = 'U14' Where Code_evenement = 1 And Code_epreuve = 1");
  Run("Update Epreuve Set Code_categorie = 'U16' Where Code_evenement = 1 And Code_epreuve = 2");
  Run("Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) "
      "Values (1, 3, 'ALP', 'VSN', '2027', 'SL', 'JEUNES', 'U18', 'F', 1)");
  ASSERT_NO_FATAL_FAILURE(MakeActivity("ALP", nullptr, 1));
  user.ExpectDialog(CString(cp1252::FromUtf8(kCateg).c_str()), [](HWND w) {
    auto* dialog = dynamic_cast<CListeCateg*>(CWnd::FromHandlePermanent(w));
    ASSERT_NE(dialog, nullptr);
    for (int row : {0, 1, 2}) {
      CRect cell;
      ASSERT_TRUE(dialog->m_grid.GetCellRect(1, row, &cell)) << row;
      DialogDriver(dialog->m_grid.m_hWnd).ClickAt(cell.CenterPoint(), row == 0 ? Input::None : Input::Ctrl);
    }
    DialogDriver(w).Press(VK_F2);
  });
  const std::string list = "CEditionChrono:ALP_RESULTAT@" + GetAppFolder().str() + "Edition\\TESTDISP.INI|";
  EXPECT_EQ(Print("ALP_RESULTAT"), "CListeCateg: / " + list + "U14 F / " + list + "U16 M / " + list + "U18 F");
}

// Each script edition runs on its own report and copy of the base, held by
// the application's script reports while one of its windows is open; those
// whose windows were all closed are released at the next script edition.
TEST_F(MenuDispatch, AScriptEditionIsReleasedOnceItsWindowsAreClosed) {
  ProgramFile("Edition/SCRIPT.LUA", "function report.print(label, doc)\n  return rdi.Open(label)\nend\n");
  const int before = ScriptReports().GetSize();
  auto printScript = [&] {
    // Clicked: the keys would go to the script's window, which is active.
    user.ExpectDialog(CString(cp1252::FromUtf8(kCateg).c_str()),
                      [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
    const std::string reached = Print("RES_LUA_SCRIPT");
    EXPECT_NE(reached.find("CLuaReport:RES_LUA_SCRIPT@"), std::string::npos) << reached;
  };
  auto scriptWindows = [] {
    int n = 0;
    for (int i = 0; i < OpenPreviews().GetSize(); ++i)
      n += static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(i))->GetScriptOwner() != nullptr;
    return n;
  };
  printScript();
  printScript();
  EXPECT_EQ(ScriptReports().GetSize(), before + 2) << "both windows open: both reports kept";
  EXPECT_EQ(scriptWindows(), 2);
  CObject* second = ScriptReports().GetAt(before + 1);
  const CLuaEngine* secondEngine = dynamic_cast<CLuaEngine*>(second);
  ASSERT_NE(secondEngine, nullptr);
  // The first report's window is closed.
  for (int i = 0; i < OpenPreviews().GetSize(); ++i) {
    auto* doc = static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(i));
    if (doc->GetScriptOwner() && doc->GetScriptOwner() != secondEngine) {
      OpenPreviews().RemoveDialog(doc);
      break;
    }
  }
  printScript();
  ASSERT_EQ(ScriptReports().GetSize(), before + 2) << "the first released, the second kept, the third made";
  EXPECT_EQ(ScriptReports().GetAt(before), second);
  OpenPreviews().RemoveAll();
  printScript();
  EXPECT_EQ(ScriptReports().GetSize(), before + 1) << "only the last one made stays";
  OpenPreviews().RemoveAll();
}

}  // namespace
