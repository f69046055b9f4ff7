/*
 * Plays a whole race event through the application's own dialogs with scripted answers, and
 * gathers the files this produces. Day::RunAll chains the steps, and later ones rely on what
 * earlier ones left in the connected base and in m_event. A step queues the dialogs it expects on
 * a DayUser, then calls an exported function such as showConcur; the queued lambdas type and press
 * keys while that call runs. Printing goes through PrintEntry, which needs the edition menu open
 * in theApp's slot. The first failure stays in m_failure, and RunAll stops there.
 */
#include "host/RaceDay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurFind.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "app/Exports.h"
#include "app/Nivalo_dllApp.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Wnd.h"
#include "setup/EnteteAlpin.h"
#include "setup/ParamVsn.h"
#include "sources/ui/ListeInscription.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/EditionMenu.h"
#include "platform/window/ModelessSlot.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "setup/HomoloAlp.h"
#include "setup/HomologationContainer.h"
#include "sources/ListeCateg.h"
#include "start/ListDepartAlp.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"
#include "platform/window/CommandIds.h"
#include "sql/SqlData.h"
#include "editor/ReportPropertyDialog.h"
#include "print/ReportPreviewGridDialog.h"
#include "setup/ParamEditionCombine.h"
#include "start/AffectationDossard.h"
#include "start/ValueDialogs.h"

namespace raceday {
namespace {

// The cast is unchecked: Dialog must be the real class of the window, and w must already have its
// permanent CWnd, because the pointer is dereferenced at once.
template <class Dialog>
Dialog& DialogOf(HWND w) {
  return *static_cast<Dialog*>(CWnd::FromHandlePermanent(w));
}

std::string Utf8(const CString& s) { return cp1252::ToUtf8(s.str()); }

// The scripted user of one step: what the day did not expect is kept as the
// step's failure instead of being answered at random.
class DayUser : public ScriptedUser {
 public:
  // The callback captures this, so a DayUser must stay where it was built; the steps keep it as a
  // local of the block whose dialogs it answers. Only the first surprise is kept, as later ones
  // may merely follow from it.
  DayUser() {
    onUnexpected = [this](const CString& what) {
      if (unexpected.empty()) unexpected = Utf8(what);
    };
  }
  // Picks the menu's item whose text holds this, when it is set.
  CString menuText;
  // Takes the first enabled item that contains menuText. Without a match it records the failure in
  // unexpected and answers 0, so the step reports it instead of running some other command. An
  // empty menuText leaves the choice to ScriptedUser.
  unsigned ChooseMenuCommand(const MenuRequest& request) override {
    if (menuText.IsEmpty()) return ScriptedUser::ChooseMenuCommand(request);
    for (const MenuItemChoice& item : request.items)
      if (item.enabled && item.text.Find(menuText) >= 0) return item.command;
    if (unexpected.empty()) unexpected = "pas d'entrée [" + Utf8(menuText) + "] dans le menu";
    return 0;
  }
  // Empty while the step goes as scripted. A dialog that was expected but never came does not show
  // here; it remains counted in Pending(), so a step that needs both facts tests both.
  std::string unexpected;
};

// The men of the federation's list: ten names for each of the four letters
// the organiser searches, and eight more that he leaves.
struct Listee {
  const char* nom;
  const char* prenom;
};
// A man's place i in the table gives his number 310001 + i, his points ListPoints(i) and his rank
// i + 1, so inserting a name renumbers those after it. A new name starting with B, C, D or M would
// also break the count of ten that EnterCompetitors expects from each search.
const Listee kListees[] = {
    {"BAILLY", "Hugo"},    {"BARBIER", "Théo"},   {"BARON", "Lucas"},     {"BENOIT", "Nathan"},
    {"BERGER", "Enzo"},    {"BLANCHARD", "Noé"},  {"BOUCHER", "Louis"},   {"BOURGEOIS", "Jules"},
    {"BRUN", "Arthur"},    {"BRUNET", "Maël"},    {"CARON", "Paul"},      {"CARPENTIER", "Sacha"},
    {"CHARLES", "Évan"},   {"CHEVALIER", "Adrien"}, {"CLEMENT", "Baptiste"}, {"COLIN", "Jérémy"},
    {"COLLET", "Léo"},     {"CORDIER", "Tom"},    {"COSTE", "Robin"},     {"COUSIN", "Axel"},
    {"DANIEL", "Martin"},  {"DELMAS", "Simon"},   {"DENIS", "Victor"},    {"DESCHAMPS", "Antoine"},
    {"DEVAUX", "Clément"}, {"DIDIER", "Romain"},  {"DUMAS", "Quentin"},   {"DUPUIS", "Maxime"},
    {"DURET", "Valentin"}, {"DUVAL", "Florian"},  {"MAILLARD", "Kylian"}, {"MALLET", "Nolan"},
    {"MARCHAND", "Ethan"}, {"MARECHAL", "Aaron"}, {"MARIE", "Tristan"},   {"MARTY", "Bastien"},
    {"MASSON", "Corentin"}, {"MATHIEU", "Dylan"}, {"MEUNIER", "Loïc"},    {"MEYER", "Rémi"},
    {"RENARD", "Yanis"},   {"REY", "Mathéo"},     {"RIVIERE", "Gaël"},    {"ROCHE", "Samuel"},
    {"SANCHEZ", "Eliott"}, {"SCHMITT", "Noah"},   {"TESSIER", "Côme"},    {"VIDAL", "Marius"},
};
constexpr int kListeeCount = static_cast<int>(sizeof kListees / sizeof kListees[0]);
// Typed one at a time into the name field; four searches of ten men give the 40 entries taken from
// the list.
const char* const kSearched[] = {"B", "C", "D", "M"};

// The men typed at the desk: not on the list, so without points.
const Listee kTyped[] = {
    {"ARNAUD", "Pierre"},  {"AUBERT", "Jean"},   {"GAUTHIER", "Marc"},  {"GILLET", "Luc"},
    {"HUBERT", "Éric"},    {"JACOB", "Yann"},    {"JOLY", "Rémy"},      {"LACROIX", "Alban"},
    {"LEBLANC", "Basile"}, {"LEMAIRE", "Cyril"}, {"LOPEZ", "Damien"},   {"NOEL", "Fabien"},
    {"OLIVIER", "Gilles"}, {"PERROT", "Hervé"},  {"PICARD", "Igor"},    {"POULAIN", "Jonas"},
    {"RENAUD", "Kévin"},   {"ROGER", "Lionel"},  {"THIBAULT", "Morgan"}, {"VASSEUR", "Olivier"},
};

// The list's points: 18.40 for the first, each next a little more.
double ListPoints(int i) { return 18.40 + i * 3.17 + (i % 3) * 0.41; }

// The same code goes into the written list files, selects the row in the "Choix Liste" window and
// is compared with the event's Code_liste at the end of CreateEvent.
constexpr int kListCode = 31;
// The draw of the race, installed with the program.
const char kDrawTitle[] = "15 meilleurs aux points au hasard, puis les autres aux points";

}  // namespace

// An empty pictures path turns the pictures off: no folder is made for them and Picture does
// nothing.
Day::Day(HWND host, const std::string& folder, const std::string& pictures)
    : m_host(host), m_folder(folder), m_pictures(pictures) {
  // What the shared library's layers register as it loads.
  InstallStartDialogs();
  InstallSetupDialogs();
  InstallReportPropertyDialogs();
  InstallGridPreview();
  std::filesystem::create_directories(folder);
  if (!pictures.empty()) std::filesystem::create_directories(pictures);
}

// Gives the code and points of each listed man for comparison with the base. The points pass
// through the same two-decimal text as in vsn.txt and are read back, so they equal the file's
// value and not the raw double. For i = 1, 18.40 + 3.17 + 0.41 becomes "21.98".
std::vector<std::pair<std::string, double>> Day::ListedPoints() {
  std::vector<std::pair<std::string, double>> out;
  for (int i = 0; i < kListeeCount; ++i) {
    char points[16];
    std::snprintf(points, sizeof points, "%.2f", ListPoints(i));
    out.push_back({"VSN" + std::to_string(310001 + i), std::atof(points)});
  }
  return out;
}

// Keeps the first failure only, and returns false so that a step can end with return Fail(...).
// When an inner method such as PrintEntry has already failed, its precise message therefore
// outlives the broader one that the step builds around it.
bool Day::Fail(const std::string& what) {
  if (m_failure.empty()) m_failure = what;
  return false;
}

// Without a picture folder or a window this does nothing, so the steps can call it
// unconditionally.
void Day::Picture(HWND window, const char* name) {
  if (!m_pictures.empty() && window) SaveWindowPng(window, (m_pictures + "/" + name).c_str());
}

// The ini file must be named first so that the season lands in it. 2027 agrees with the dates of
// the imported list and with the Code_saison of the level that WriteReference inserts.
void Day::SetUpProfile(const std::string& folder) {
  std::filesystem::create_directories(folder);
  SetProfileName(Paths::FromNative(folder + "/nivalo_dll.ini"));
  WriteProfileInt(CBase::kSeasonSection, CBase::kSeasonKey, 2027);
}

// Adds one level to the sample reference data, the one CreateEvent sets as the race's Code_niveau.
// The first statement that fails ends the work, and the engine's text goes to error when the
// caller passed one.
bool Day::WriteReference(CSqlEngine& engine, CString* error) {
  if (!sample::CreateReferenceData(engine, error)) return false;
  // The federation's FIS races are a level of its own calendar.
  const char* const rows[] = {
      "Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Sexe, Niveau, "
      "Code_calendrier, Officiel, Additif_de_circuit, Pen_min, Pen_max, Note_forfaitaire) Values ('ALP', 'VSN', "
      "'2027', 'FIS', 'Course FIS', 3, 'T', 3, 'VSN', 'O', 4, 10, 200, 165)",  // the values below
  };
  for (const char* sql : rows)
    if (!engine.Execute(sql, nullptr)) {
      if (error) *error = engine.GetErrorText();
      return false;
    }
  return true;
}

// Writes the list as files under m_folder/liste and imports them with CImportation, so the men
// reach the base through the application's own reader. A connected base is needed, but this is
// tested only once the files are written.
bool Day::ImportRankingList() {
  // The list files as the federation sends them: the list record, its
  // parameters and penalty bounds, its disciplines, its licensees.
  const std::string folder = m_folder + "/liste";
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, const std::string& utf8) {
    // The strings are UTF-8 here and cp1252 in the files; binary mode keeps the line ends as
    // written. The temporary stream closes at the end of the statement, so each file is complete
    // before the import opens it.
    std::ofstream(folder + "/" + name, std::ios::binary) << cp1252::FromUtf8(utf8.c_str());
  };
  const std::string code = std::to_string(kListCode);
  // The file names in this record must match those written below into the same folder; renaming
  // one means changing both places.
  write("listes.txt", "# Liste de la saison\n[80]\n1;parametres.txt;" + code +
                          ";fis.txt;;vsn.txt;;correspondance.txt;;;disciplines-vsn.txt;2027/01/05\n[80]\n");
  // These five values are fields 0 to 4, which is why the loop starts at 5; the finished line has
  // 57 fields.
  std::string parameters = code + "|Liste " + code + "|2026/07/01|2027/06/30|2026/06/15";
  // Fields 5 to 56: the penalty bounds at 15/16, 19/20, 23/24, 27/28.
  for (int f = 5; f < 57; ++f) {
    // Fields 15 and 19 become 15, fields 16 and 20 become 1000, and the loop's other fields, 23/24
    // and 27/28 among them, stay 0.
    const char* value = f == 15 ? "15" : f == 16 ? "1000" : f == 19 ? "15" : f == 20 ? "1000" : "0";
    parameters += std::string("|") + value;
  }
  write("parametres.txt", parameters + "\n");
  write("disciplines-vsn.txt",
        "Liste\tNumero\tType\tDiscipline\tSexe\tX\tY\tZ\n"
        "VSN\t" + code + "\tA\tGS\tM\t0\t0\t0\t15\t1000\t1010\t990\t15\t45\t30\tv3\t0\t0\t0\t0\t0\t0\t0\n");
  // This file and correspondance.txt have no rows to give, but listes.txt names them, so they are
  // created empty.
  write("fis.txt", "");
  write("correspondance.txt", "");
  std::string vsn;
  for (int i = 0; i < kListeeCount; ++i) {
    char points[16];
    std::snprintf(points, sizeof points, "%.2f", ListPoints(i));
    const int year = 2007 + i % 4;
    // Clubs 7301, 7302, 7401, 3801 and 7403 of the reference, in turn.
    const char* const clubs[][2] = {{"7", "301"}, {"7", "302"}, {"7", "401"}, {"3", "801"}, {"7", "403"}};
    // The remainders keep the birth dates valid: months run from 1 to 9 and days from 10 to 19.
    // For i = 13 the line holds number 310014, birth date 2008/05/13, club 3|801, 60.02 points and
    // rank 14.
    vsn += std::to_string(i + 1) + "|A|" + std::to_string(310001 + i) + "|" + kListees[i].nom + "|" +
           kListees[i].prenom + "|M|" + std::to_string(year) + "/0" + std::to_string(1 + i % 9) + "/1" +
           std::to_string(i % 10) + "|" + clubs[i % 5][0] + "|" + clubs[i % 5][1] + "|2027/06/30|" + points + "|" +
           std::to_string(i + 1) + "|1\n";
  }
  write("vsn.txt", vsn);
  m_documents.rankingList = folder + "/listes.txt";

  CBase* base = theApp.GetBase();
  if (!base) return Fail("pas de base connectée");
  DayUser user;
  // Message boxes do not decide the outcome here: only ImportFile's answer does, and on a refusal
  // the job's progress lines are added to the failure to explain it.
  user.AllowAny();
  CImportation job(nullptr, base);
  const bool ok = job.ImportFile(m_documents.rankingList.c_str());
  if (!ok) {
    std::string lines;
    if (job.GetProgress())
      for (const JobLine& l : job.GetProgress()->GetLines()) lines += "\n  " + Utf8(l.text);
    return Fail("import de la liste refusé :" + lines);
  }
  m_log.push_back("liste n°" + code + " importée : " + std::to_string(kListeeCount) + " licenciés");
  return true;
}

// Runs the event dialog once: the fields and race row, the save, then the points list and the
// alpine header. Each of the last three has a block with its own DayUser. saved starts false, is
// set by the save and is put back to false by either later block, so it ends true only when all
// three went as scripted.
bool Day::CreateEvent() {
  DayUser user;
  bool saved = false;
  user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
    DialogDriver d(w);
    CParamVsn& p = DialogOf<CParamVsn>(w);
    d.Select(IDC_PARAM_ENTITE, "VSN");
    d.Focus(IDC_PARAM_GRILLE);
    d.Select(IDC_PARAM_GRILLE, "JEUNES");
    d.TypeInto(IDC_PARAM_DATE, "23/01/2027");
    d.Select(IDC_PARAM_COMITE, "SA");
    d.TypeInto(IDC_PARAM_CLUB, "SC Les Arcs");
    d.TypeInto(IDC_PARAM_STATION, "LES ARCS");
    d.TypeInto(IDC_PARAM_ORGANISATEUR, "Ski Club des Arcs");
    d.TypeInto(IDC_PARAM_NOM, "Grand Prix des Arcs");
    // The race row, as chosen in the grid's lists.
    CSqlTable& races = *p.GetRaceRows();
    races.SetString("Code_discipline", 0, "GS");
    races.SetString("Code_regroupement", 0, "JEUNES");
    races.SetString("Code_niveau", 0, "FIS");
    races.SetString("Categorie", 0, "*");
    races.SetString("Sexe", 0, "M");
    races.SetString("Fichier_transfert", 0, "ASAM0231");
    races.SetString("Codex_obligatoire", 0, "O");
    Picture(w, "race_day_1_param_vsn.png");
    {
      DayUser inner;
      inner.Expect(IDOK, "Enregistrement Effectué ! "_w);
      d.Press(VK_F2);
      saved = inner.Pending() == 0 && inner.unexpected.empty();
      if (!saved) m_failure = "enregistrement de l'événement : " + inner.unexpected;
    }
    // The points list of the event.
    {
      DayUser inner;
      inner.ExpectDialog("Choix Liste", [&](HWND l) {
        CListeInscription& list = DialogOf<CListeInscription>(l);
        const CSqlTable* shown = list.m_grid.GetTable();
        // The row is looked up by its code because its place in the window is not fixed here. With
        // no match the selection stays as it was and F2 confirms that; the Code_liste check after
        // the dialog then catches a wrong list.
        for (int r = 0; shown && r < shown->GetNbRows(); ++r)
          if (shown->GetString("Code_liste", r) == std::to_string(kListCode).c_str()) list.m_grid.m_selectedRow = r;
        DialogDriver(l).Press(VK_F2);
      });
      d.Click(IDC_PARAM_LISTE);
      if (!inner.unexpected.empty() || inner.Pending() != 0) {
        saved = false;
        m_failure = "choix de la liste : " + inner.unexpected;
      }
    }
    // The race's header: two runs, the track, the timing's homologation, the jury.
    {
      DayUser inner;
      inner.ExpectDialog("Paramètres Entête Alpine"_w, [&](HWND h) {
        DialogDriver e(h);
        e.TypeInto(IDC_ALPIN_MANCHES, "2");
        e.TypeInto(IDC_ALPIN_PISTE, "BOSSE");
        e.TypeInto(IDC_ALPIN_HOMOLOGATION_PISTE, "SA-0231");
        // Queued from inside the dialog, before the next field is typed, so that the question
        // about adding the track finds its answer ready when it comes.
        inner.Expect(IDYES, "Confirmation Ajout de cette Piste ? ");
        e.TypeInto(IDC_ALPIN_DEPART, "2150");
        e.TypeInto(IDC_ALPIN_ARRIVEE, "1820");
        e.TypeInto(IDC_ALPIN_LONGUEUR, "1250");
        e.TypeInto(IDC_ALPIN_HOMOLOGATION_CHRONO, "H-2027-118");
        e.TypeInto(CEnteteAlpin::kJury[0][1], "FAVRE Jean");
        e.TypeInto(CEnteteAlpin::kJury[1][1], "MOLLARD Anne");
        e.TypeInto(CEnteteAlpin::kJury[2][1], "RAVIER Paul");
        Picture(h, "race_day_1_entete_alpin.png");
        inner.Expect(IDOK, "Enregistrement Effectué ! "_w);
        e.Press(VK_F2);
        e.Press(VK_ESCAPE);
      });
      d.Press(VK_F9);
      // A remaining Pending means that F9 did not open the header, or that the track question or
      // the save message never came. Either one fails the step, even if nothing unexpected
      // appeared.
      if (!inner.unexpected.empty() || inner.Pending() != 0) {
        saved = false;
        m_failure = "entête alpine : " + inner.unexpected;
      }
    }
    d.Press(VK_ESCAPE);
  });
  // The callback queued above runs inside this call. saved and m_failure hold its outcome on
  // return, so they are read only from here on.
  const int answer = showParamVSN(m_host, -1, "ALP");
  if (!user.unexpected.empty()) return Fail("paramètres de l'événement : " + user.unexpected);
  // When a block above has set m_failure, passing it to Fail changes nothing, as the first message
  // stays. The other text serves when no block left one.
  if (answer < 0 || !saved) return Fail(m_failure.empty() ? "showParamVSN a répondu -1" : m_failure);
  CBase* base = theApp.GetBase();
  // Takes the code of the event just saved, on which the later steps work. The checks that follow
  // read the number of runs and the list back from the base, so values typed into the dialogs but
  // not stored are noticed.
  m_event = base ? base->GetCodeEvenement() : -1;
  if (m_event <= 0) return Fail("aucun événement créé");
  base->LoadEpreuves(m_event);
  if (std::atoi(base->GetEpreuveText("Nombre_de_manche")) != 2) return Fail("l'épreuve n'a pas deux manches");
  if (Utf8(base->GetEvenementText("Code_liste")) != std::to_string(kListCode))
    return Fail("la liste n'est pas celle de l'événement");
  m_log.push_back("événement n°" + std::to_string(m_event) + " créé : Grand Prix des Arcs, géant en deux manches");
  return true;
}

// Enters 40 men by search and 20 by hand, mends one and removes one, all within a single
// showConcur dialog. The callback cannot end the step by itself, so the first trouble is kept in
// problem and reported once the dialog has closed.
bool Day::EnterCompetitors() {
  DayUser user;
  std::string problem;
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    DialogDriver d(w);
    CConcur& c = DialogOf<CConcur>(w);
    Picture(w, "race_day_2_concur.png");
    // Forty from the list, by the first letters of their names.
    for (const char* letter : kSearched) {
      DayUser inner;
      inner.ExpectDialog("Recherche Inscription", [&](HWND f) {
        CConcurFind& find = DialogOf<CConcurFind>(f);
        // Covers all the rows below the fixed ones, so everyone found is taken at once. The
        // selection is made in code and not by a click, so the OK button is brought up to date
        // explicitly before F2 confirms.
        find.m_grid.SetSelectedRange(find.m_grid.GetFixedRowCount(), 1, find.m_grid.GetRowCount() - 1,
                                     find.m_grid.GetColumnCount() - 1);
        find.UpdateOkButton();
        DialogDriver(f).Press(VK_F2);
      });
      // Queued after the search window because it comes when that window is confirmed. The number
      // is part of the expected text, so a search that finds nine or eleven men fails the step.
      inner.Expect(IDYES, "Confirmation Inscription des 10 concurrents"_w);
      c.ClearForm(false);
      d.TypeInto(IDC_CONCUR_NOM, letter);
      d.Press(VK_F3);
      if ((!inner.unexpected.empty() || inner.Pending() != 0) && problem.empty())
        problem = std::string("recherche ") + letter + " : " + inner.unexpected;
    }
    // Twenty typed; the first name is mistyped, then mended.
    c.m_comboPrefix.SetEditText("VSN");
    int number = 0;
    for (const Listee& t : kTyped) {
      DayUser inner;
      c.ClearForm(false);
      // number is raised here, before the other fields use it. The first man gets 390001, sees
      // number == 1 and so receives the mistyped name and the year 2008; the second gets 390002
      // and 2009.
      d.TypeInto(IDC_CONCUR_NUMERO, std::to_string(390001 + number++).c_str());
      d.TypeInto(IDC_CONCUR_NOM, number == 1 ? "ARNAUTD" : t.nom);
      d.TypeInto(IDC_CONCUR_PRENOM, cp1252::FromUtf8(t.prenom).c_str());
      d.TypeInto(IDC_CONCUR_SEXE, "M");
      d.TypeInto(IDC_CONCUR_AN, number % 2 ? "2008" : "2009");
      d.TypeInto(IDC_CONCUR_NATION, "FRA");
      d.TypeInto(IDC_CONCUR_CLUB, "SC Les Arcs");
      d.Press(VK_F5);
      if (!inner.unexpected.empty() && problem.empty()) problem = "ajout " + std::string(t.nom) + " : " + inner.unexpected;
    }
    // Finds a man in the table by his code and selects his whole grid row. Grid rows include the
    // fixed ones, so with one fixed row, table row 0 is grid row 1. ShowSelectedRow then loads him
    // into the form, which the keys pressed next act on. An absent code returns false and leaves
    // the selection alone.
    auto select = [&](const char* code) {
      CSqlTable* t = c.Resultat();
      const int row = t->FindRow(t->FindColumn("Code_coureur"), code);
      if (row < 0) return false;
      c.m_grid.SetFocusCell(row + c.m_grid.GetFixedRowCount(), 1);
      c.m_grid.SetSelectedRange(row + c.m_grid.GetFixedRowCount(), 1, row + c.m_grid.GetFixedRowCount(),
                                c.m_grid.GetColumnCount() - 1);
      c.ShowSelectedRow();
      return true;
    };
    {
      DayUser inner;
      if (!select("VSN390001") && problem.empty()) problem = "VSN390001 absent";
      d.TypeInto(IDC_CONCUR_NOM, "ARNAUD");
      // The same key as for adding, but the form now holds the selected man, so the new name goes
      // to him. Were a second man made instead, the count after the dialog would be one too high.
      d.Press(VK_F5);
      if (!inner.unexpected.empty() && problem.empty()) problem = "correction : " + inner.unexpected;
    }
    // One of the typed withdraws before the draw.
    {
      DayUser inner;
      // 390001 + 19 is the twentieth and last man typed, so removing him leaves no gap in the
      // typed numbers.
      if (!select("VSN390020") && problem.empty()) problem = "VSN390020 absent";
      d.Press(VK_F8);
      if (!inner.unexpected.empty() && problem.empty()) problem = "suppression : " + inner.unexpected;
    }
    Picture(w, "race_day_2_concur_entered.png");
    d.Press(VK_ESCAPE);
  });
  const int answer = showConcur(m_host, m_event);
  if (!user.unexpected.empty()) return Fail("inscriptions : " + user.unexpected);
  if (!problem.empty()) return Fail("inscriptions : " + problem);
  if (answer < 0) return Fail("showConcur a répondu -1");
  CBase* base = theApp.GetBase();
  // 40 found and 20 typed, less the one withdrawn, make 59. kRaceCompetitors still counts the man
  // who withdrew, which is why this check and the bibs in TimesOfRun use one less.
  const int entered = base->GetTable("Resultat")->GetNbRows();
  if (entered != kRaceCompetitors - 1)
    return Fail("inscriptions : " + std::to_string(entered) + " concurrents au lieu de " +
                std::to_string(kRaceCompetitors - 1));
  m_log.push_back(std::to_string(entered) + " concurrents inscrits (" + std::to_string(kFromList) +
                  " de la liste, " + std::to_string(kRaceCompetitors - kFromList) + " saisis, un corrigé, un retiré)");
  return true;
}

namespace {

// The edition menu the application holds once `edition` or a print key
// opened it.
CEditionMenu* HeldMenu() {
  // Null when there is no slot, when it is empty or when it holds another kind of window;
  // PrintEntry turns that into a failure.
  CModelessSlot* slot = theApp.GetEditionMenuSlot();
  return slot ? dynamic_cast<CEditionMenu*>(slot->Get()) : nullptr;
}

// Every category at once in the category list the editions open first.
void ExpectAllCategories(ScriptedUser& user) {
  user.ExpectDialog("Liste des Catégories"_w, [](HWND c) { DialogDriver(c).Click(IDC_LISTE_CATEG_TOUTES); });
}

// The race of the list's row (one row per race, in race order) chosen in
// the category list; every category for a negative row.
void ExpectRace(ScriptedUser& user, int row) {
  if (row < 0) {
    ExpectAllCategories(user);
    return;
  }
  user.ExpectDialog("Liste des Catégories"_w, [row](HWND c) {
    CListeCateg& list = DialogOf<CListeCateg>(c);
    CRect cell;
    // The cell's rectangle is in the grid's coordinates, so the click is sent to the grid's own
    // window and not to the dialog around it.
    if (list.m_grid.GetCellRect(1, row, &cell)) DialogDriver(list.m_grid.m_hWnd).ClickAt(cell.CenterPoint());
    DialogDriver(c).Press(VK_F2);
  });
}

// The file of one race of several: "name-epreuveN.pdf" beside "name.pdf".
std::string RaceFile(const std::string& pdf, int race) {
  const size_t dot = pdf.rfind('.');
  const size_t slash = pdf.rfind('/');
  // A dot counts as an extension only after the last slash. For race 2, "out/penalite.pdf" gives
  // "out/penalite-epreuve2.pdf", while "out.d/penalite" has its dot in the folder and gives
  // "out.d/penalite-epreuve2".
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string suffix = "-epreuve" + std::to_string(race);
  return extension ? pdf.substr(0, dot) + suffix + pdf.substr(dot) : pdf + suffix;
}

// The previews the documents opened, exported: one to the PDF, or one per
// race of the event, in race order, to the race's file; the previews closed.
bool ExportPreviews(const std::string& pdf, const std::vector<int>& races, std::vector<std::string>& written,
                    std::string& why) {
  CArrayReportPreviewDialog& previews = OpenPreviews();
  const int count = previews.GetSize();
  if (count == 0) {
    why = "aucun aperçu ouvert";
    return false;
  }
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    auto* doc = static_cast<CReportPreviewDialog*>(previews.GetAt(i));
    // With as many previews as races, preview i belongs to race i and takes its code; otherwise
    // the code cannot be told and the position from 1 is used. Three previews for races 1, 2 and 5
    // end in -epreuve1, -epreuve2 and -epreuve5. A single preview takes the plain name below.
    const int race = static_cast<size_t>(count) == races.size() ? races[static_cast<size_t>(i)] : i + 1;
    const std::string file = count == 1 ? pdf : RaceFile(pdf, race);
    std::remove(file.c_str());
    ok = doc->ExportPdf(file.c_str());
    if (ok) written.push_back(file);
    else why = Utf8(doc->GetLastError());
  }
  // Closes the previews after a failed export too, so they are not mistaken for the output of the
  // next entry. Files already exported stay listed in written.
  previews.RemoveAll();
  return ok;
}

}  // namespace

// Prints the menu's entry; `answer` scripts the dialogs it opens. The list
// editions write the menu's PDF, the documents open a preview, exported.
bool Day::PrintEntry(const char* key, const std::string& pdf, const std::function<void(ScriptedUser&)>& answer,
                     std::vector<std::string>* written) {
  CEditionMenu* menu = HeldMenu();
  if (!menu) return Fail("le menu des éditions n'est pas ouvert");
  int row = -1;
  for (int r = 0; r < menu->GetRowCount(); ++r)
    if (menu->GetEntry(r).key == key) row = r;
  if (row < 0 || !menu->SelectRow(row)) return Fail(std::string("pas d'entrée ") + key + " dans le menu");
  // Every category of an event of several races prints a document per
  // race: each is left in its preview, exported to the race's own file.
  const std::vector<int> races = RaceCodes();
  // After printing, a file that exists is taken as this entry's output. Files of an earlier print
  // and previews still open are therefore removed first, or they would pass for new ones.
  std::remove(pdf.c_str());
  for (int race : races) std::remove(RaceFile(pdf, race).c_str());
  OpenPreviews().RemoveAll();
  // With one race the menu can write straight to the PDF. With several, a single path would have
  // to serve a document per race, so it is left unset and the files come from the previews. An
  // empty race list is treated like one race.
  if (races.size() <= 1) menu->m_reportEnv.m_pdfFile = pdf.c_str();
  {
    DayUser user;
    if (answer) answer(user);
    menu->PrintSelected(false);
    // The two failures differ: first a window that nobody scripted, then a scripted one that never
    // opened. Either means that the entry did not take the expected path, so no file is accepted.
    if (!user.unexpected.empty()) return Fail(std::string(key) + " : " + user.unexpected);
    if (user.Pending() != 0) return Fail(std::string(key) + " : une fenêtre attendue n'est pas venue");
  }
  // Cleared so that the menu does not send a later print to this same file.
  menu->m_reportEnv.m_pdfFile.Empty();
  std::vector<std::string> files;
  // The output is looked for in three places: the PDF itself, one file for each race, which a
  // callback such as the penalty's may already have exported, and last the previews still open.
  // The second needs every race's file, so a partial set does not count.
  bool everyRace = races.size() > 1;
  for (int race : races) everyRace = everyRace && std::filesystem::exists(RaceFile(pdf, race));
  if (std::filesystem::exists(pdf)) {
    files.push_back(pdf);
  } else if (everyRace) {
    for (int race : races) files.push_back(RaceFile(pdf, race));
  } else {
    std::string why;
    if (!ExportPreviews(pdf, races, files, why)) return Fail(std::string(key) + " : rien d'imprimé (" + why + ")");
  }
  OpenPreviews().RemoveAll();
  if (written) *written = files;
  return true;
}

// Ascending codes give the race order by which previews are matched to races and rows of the
// category list are chosen. Without an engine, or when the query fails, the list is empty.
std::vector<int> Day::RaceCodes() const {
  std::vector<int> codes;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return codes;
  std::unique_ptr<CSqlTable> races(engine->SelectTable(
      ("Select Code_epreuve From Epreuve Where Code_evenement = " + std::to_string(m_event) + " Order By Code_epreuve")
          .c_str()));
  for (int r = 0; races && r < races->GetNbRows(); ++r) codes.push_back(races->GetLong("Code_epreuve", r));
  return codes;
}

// Works three levels deep: showConcur opens the competitors, F7 opens the bibs over them, and F5
// there runs the draw. Each level has its own DayUser, and problem carries the first trouble out
// to the step. The start list of run 1 is printed while the bibs are still open.
bool Day::DrawBibs() {
  DayUser user;
  std::string problem;
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    DialogDriver d(w);
    DayUser inner;
    inner.ExpectDialog("Affectation des Dossards", [&](HWND b) {
      DialogDriver bibs(b);
      DayUser scenario;
      // F5 offers a menu of draws, and the title picks the right one wherever it stands. The title
      // is UTF-8 here, so it is converted before being compared with the menu's cp1252 text.
      scenario.menuText = cp1252::FromUtf8(kDrawTitle).c_str();
      scenario.Expect(IDYES, "Confirmation du lancement du Scénario"_w);
      // An optional hook for the caller, run with the competitors entered and the bibs window open
      // but the draw not yet started.
      if (m_beforeDraw) m_beforeDraw();
      bibs.Press(VK_F5);
      if ((!scenario.unexpected.empty() || scenario.Pending() != 0) && problem.empty())
        problem = "scénario : " + scenario.unexpected;
      Picture(b, "race_day_3_dossards.png");
      // The run-1 start list, from the bibs' print key.
      bibs.Press(VK_F11);
      if (!PrintStartListFromMenu(1) && problem.empty()) problem = m_failure;
      // Emptying the slot closes the menu opened by F11, which has to happen before the bibs
      // window under it takes the focus again and is left.
      if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
      // The menu had the focus: back to the bibs before leaving them.
      ::SetFocus(b);
      bibs.Press(VK_ESCAPE);
    });
    d.Press(VK_F7);
    if ((!inner.unexpected.empty() || inner.Pending() != 0) && problem.empty())
      problem = "F7 : " + inner.unexpected + (inner.Pending() ? " (la fenêtre des dossards ne s'est pas ouverte)" : "");
    d.Press(VK_ESCAPE);
  });
  const int answer = showConcur(m_host, m_event);
  if (!user.unexpected.empty()) return Fail("dossards : " + user.unexpected);
  if (!problem.empty()) return Fail("dossards : " + problem);
  if (answer < 0) return Fail("showConcur a répondu -1");
  m_log.push_back("dossards tirés (" + std::string(kDrawTitle) + "), liste de départ de la manche 1 : " +
                  m_documents.startList1);
  return true;
}

bool Day::StartList(int run) {
  // DrawBibs has already printed the list of run 1, so nothing is prepared here for it.
  if (run < 2) return Fail("la liste de la manche 1 vient du tirage des dossards");
  DayUser user;
  user.ExpectDialog("Préparation Liste de Départ"_w, [&](HWND w) {
    DialogDriver d(w);
    // Who did not finish or was disqualified does not start run 2.
    if (!d.IsChecked(IDC_ALP_ELIM_ABD)) d.Click(IDC_ALP_ELIM_ABD);
    d.TypeInto(IDC_ALP_BIBO, std::to_string(kBestGroup).c_str());
    Picture(w, "race_day_4_depart_manche2.png");
    // Queued while the dialog is open and just before F2, the key that raises this question.
    user.Expect(IDYES, "Confirmation Preparation de la liste de départ ?"_w);
    d.Press(VK_F2);
    // F2 may already have closed the dialog, and Escape is sent only to one that is still open.
    if (d.IsOpen()) d.Press(VK_ESCAPE);
  });
  const int answer = startlist(m_host, m_event);
  if (!user.unexpected.empty()) return Fail("liste de départ : " + user.unexpected);
  if (answer < 0) return Fail("startlist a répondu -1");
  if (!PrintStartList(2)) return false;
  m_log.push_back("liste de départ de la manche 2 (les " + std::to_string(kBestGroup) +
                  " premiers inversés) : " + m_documents.startList2);
  return true;
}

// Opens the menu, prints, and empties the slot whether or not the print succeeded, so the next
// step does not find an old menu. DrawBibs calls PrintStartListFromMenu directly because its F11
// has opened the menu already.
bool Day::PrintStartList(int run) {
  if (edition(m_host, m_event) != 1) return Fail("edition a répondu -1");
  const bool ok = PrintStartListFromMenu(run);
  if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
  return ok;
}

// Needs the menu open. Without racePdf the path is built here and kept in m_documents, with all
// the files written beside it. With racePdf the caller's path is used and the event's own start
// list entries stay untouched, as PrintRaceDocuments needs.
bool Day::PrintStartListFromMenu(int run, int raceRow, std::string* racePdf) {
  std::string& pdf = racePdf ? *racePdf : run == 1 ? m_documents.startList1 : m_documents.startList2;
  if (!racePdf) pdf = File(run == 1 ? "depart-manche1.pdf" : "depart-manche2.pdf");
  const std::string number = std::to_string(run);
  std::vector<std::string>& files = run == 1 ? m_documents.startList1Files : m_documents.startList2Files;
  const bool ok = PrintEntry(
      "ALP_DEPART", pdf,
      [&](ScriptedUser& u) {
        u.ExpectDialog("Sélection de la Manche"_w, [&](HWND m) {
          DialogDriver c(m);
          c.TypeInto(IDC_CHOIX_MANCHE_NUMERO, number.c_str());
          c.Press(VK_F2);
        });
        // The expectations are queued in the order the windows come: the run first, then the
        // category list.
        ExpectRace(u, raceRow);
      },
      racePdf ? nullptr : &files);
  // pdf refers to the m_documents entry, so that entry ends up naming a file that exists. With
  // races 1 and 2 exported separately, it becomes the -epreuve1 file.
  if (ok && !racePdf && !files.empty()) pdf = files.front();
  return ok;
}

bool Day::PrintOfficialResults() {
  if (edition(m_host, m_event) != 1) return Fail("edition a répondu -1");
  m_documents.results = File("resultats-officiels.pdf");
  const bool ok = PrintEntry(
      "ALP_RESULTAT_COURSE_OFFICIEL", m_documents.results, [](ScriptedUser& u) { ExpectAllCategories(u); },
      &m_documents.resultsFiles);
  // The path asked for gives way to the first file really written, since an event of several races
  // may leave only files with a race suffix.
  if (ok && !m_documents.resultsFiles.empty()) m_documents.results = m_documents.resultsFiles.front();
  if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
  return ok;
}

// Prints the penalty for one row of the category list, or for all categories when raceRow is
// negative. The sheet comes from a calculation window that stays open after F2, so its previews
// are exported from inside the callback, before that window is closed.
bool Day::PrintPenaltyFromMenu(int raceRow, const std::string& pdf) {
  return PrintEntry("ALP_RESULTAT_PENA", pdf, [&](ScriptedUser& u) {
    ExpectRace(u, raceRow);
    u.ExpectDialog("Calcul Pénalité"_w, [&](HWND p) {
      if (raceRow < 0) Picture(p, "race_day_6_penalite.png");
      DialogDriver d(p);
      d.Press(VK_F2);
      std::string why;
      std::vector<std::string> sheets;
      // The answer is not needed: PrintEntry looks for the files afterwards, and if none are there
      // it tries the export itself and reports why it failed. One preview goes to pdf, several go
      // to files for each race.
      ExportPreviews(pdf, RaceCodes(), sheets, why);
      // The sheet's preview had the focus.
      ::SetFocus(p);
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
  });
}

// Prints three documents for each race of the event into files of its own. A race joins
// m_documents.races only when all three succeeded, so after a failure the list holds just the
// races completed before it.
bool Day::PrintRaceDocuments() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return Fail("pas de base connectée");
  std::unique_ptr<CSqlTable> races(engine->SelectTable(
      ("Select Code_epreuve From Epreuve Where Code_evenement = " + std::to_string(m_event) + " Order By Code_epreuve")
          .c_str()));
  if (!races || races->GetNbRows() == 0) return Fail("pas d'épreuve : " + Utf8(engine->GetErrorText()));
  m_documents.races.clear();
  // row serves twice, as the row of this query and as the row clicked in the category list. That
  // works only while both are in race order, so the Order By must stay.
  for (int row = 0; row < races->GetNbRows(); ++row) {
    RaceDocuments race;
    race.race = races->GetLong("Code_epreuve", row);
    const std::string name = "epreuve" + std::to_string(race.race) + ".pdf";
    race.penalty = File(("penalite-" + name).c_str());
    race.startList1 = File(("depart-manche1-" + name).c_str());
    race.results = File(("resultats-officiels-" + name).c_str());
    // The penalty first: it heads the official results, which fix the race.
    for (int step = 0; step < 3; ++step) {
      // The menu is opened afresh for each document and closed after it, so no setting of one
      // print carries over to the next.
      if (edition(m_host, m_event) != 1) return Fail("edition a répondu -1");
      bool ok = false;
      if (step == 0) ok = PrintPenaltyFromMenu(row, race.penalty);
      if (step == 1) ok = PrintStartListFromMenu(1, row, &race.startList1);
      if (step == 2)
        ok = PrintEntry("ALP_RESULTAT_COURSE_OFFICIEL", race.results, [row](ScriptedUser& u) { ExpectRace(u, row); });
      if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
      if (!ok) return false;
    }
    m_documents.races.push_back(race);
  }
  return true;
}

// Makes up the run's times in milliseconds from the bib and run alone, so repeated calls agree.
// For bib 1 in run 1, 68000 + 41 + 112648 % 2300 = 70289, cut to 70280, or 1:10.28. Negative
// values are statuses that EnterTimes turns into words, and bibs count from 1 without gaps.
std::vector<RunTime> Day::TimesOfRun(int run) const {
  std::vector<RunTime> out;
  for (int bib = 1; bib <= kRaceCompetitors - 1; ++bib) {
    // Around 1:10 in run 1, 1:12 in run 2; the best bibs a little faster.
    long long t = (run == 1 ? 68000 : 70500) + bib * 41 + ((bib * 7919 + run * 104729) % 2300);
    t -= t % 10;  // the timing's hundredths
    if (run == 1 && bib == 7) t = -600;      // did not start
    if (run == 1 && bib == 12) t = -500;     // did not finish
    if (run == 1 && bib == 23) t = -800;     // disqualified
    if (run == 2 && bib == 31) t = -500;
    // The three men who dropped out in run 1 get no record at all, so 59 bibs give 56 entries in
    // run 2. Bib 31 keeps his record, since he starts and does not finish.
    if (run == 2 && (bib == 7 || bib == 12 || bib == 23)) continue;  // not on run 2's list
    out.push_back({bib, t, run == 1 && bib == 23 ? 17 : 0});
  }
  return out;
}

// Turns the times into tab-separated text, pastes it into the competitors' grid through the
// clipboard and then stores the missed gates by SQL. Bibs must have been drawn before, since the
// bib is the only link from a time to a competitor's code.
bool Day::EnterTimes(int run, const std::vector<RunTime>& times) {
  // The timing knows the start list: bib and code.
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return Fail("pas de base connectée");
  std::unique_ptr<CSqlTable> resultat(engine->SelectTable(
      ("Select Code_coureur, Dossard From Resultat Where Code_evenement = " + std::to_string(m_event)).c_str()));
  if (!resultat) return Fail("liste de départ illisible : " + Utf8(engine->GetErrorText()));
  std::map<int, CString> codeOfBib;
  for (int r = 0; resultat && r < resultat->GetNbRows(); ++r)
    codeOfBib[static_cast<int>(resultat->GetLong("Dossard", r))] = resultat->GetString("Code_coureur", r);
  // The timing's hand-over, pasted into the entry: code, then the run's time or status.
  std::string text = "Code\tTemps\r\n";
  std::vector<std::pair<CString, int>> gates;
  for (const RunTime& t : times) {
    auto it = codeOfBib.find(t.bib);
    // A bib without a competitor ends the step before the dialog is opened, so no part of the run
    // is entered.
    if (it == codeOfBib.end()) return Fail("dossard " + std::to_string(t.bib) + " introuvable");
    CString time;
    // Statuses are tested first because the format below suits only real times. 70280 splits into
    // 70280 / 60000 = 1, 70 % 60 = 10 and 7028 % 100 = 28, giving "1:10.28".
    if (t.time == -600) time = "ABS";
    else if (t.time == -500) time = "ABD";
    else if (t.time <= -800) time = "DSQ";
    else time.Format("%lld:%02lld.%02lld", t.time / 60000, t.time / 1000 % 60, t.time / 10 % 100);
    text += Utf8(it->second) + "\t" + time.str() + "\r\n";
    // Gates are not part of the pasted text; they wait here until the times are in. Zero means
    // that no gate was missed.
    if (t.gate > 0) gates.push_back({it->second, t.gate});
  }
  DayUser user;
  std::string problem;
  user.ExpectDialog("Inscription des Concurrents", [&](HWND w) {
    CConcur& c = DialogOf<CConcur>(w);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardText(text.c_str());
    CloseClipboard();
    DayUser paste;
    paste.ExpectDialog("Col", [&](HWND p) {
      auto& dialog = DialogOf<CGridCtrlPasteDlg>(p);
      CSqlTable* t = c.Resultat();
      // The two preview columns are labelled to say where they go: the first as the grid's own
      // code column, the second as the time of this run, for example "Tps.Manche1". This replaces
      // the choice a user would make in the paste window.
      dialog.m_tablePreview.SetLabelAt(0, t->GetLabelAt(t->FindColumn("Code_coureur")));
      dialog.m_tablePreview.SetLabelAt(1, CString("Tps.Manche") + std::to_string(run).c_str());
      if (run == 1) Picture(p, "race_day_5_collage_temps.png");
      DialogDriver(p).Press(VK_F2);
      if (DialogDriver(p).IsOpen()) DialogDriver(p).Press(VK_ESCAPE);
    });
    c.m_grid.SetFocusCell(c.m_grid.GetFixedRowCount(), 1);
    // SendMessage returns only when the paste command has been handled, so the paste window has
    // come and gone before its outcome is tested.
    c.m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    if (!paste.unexpected.empty() || paste.Pending() != 0) problem = "collage : " + paste.unexpected;
    DialogDriver(w).Press(VK_ESCAPE);
  });
  const int answer = showConcur(m_host, m_event);
  if (!user.unexpected.empty()) return Fail("temps : " + user.unexpected);
  if (!problem.empty()) return Fail("temps de la manche " + std::to_string(run) + " : " + problem);
  if (answer < 0) return Fail("showConcur a répondu -1");
  // The gate missed comes with the disqualification from the judges' report.
  for (const auto& [code, gate] : gates) {
    // An Update changes only rows that exist, so this has to follow the paste that enters the run.
    // The code stands between quotes in the statement, so quotes inside it are escaped.
    CString sql;
    sql.Format("Update Resultat_Manche Set Dsq = '%d' Where Code_evenement = %d And Code_manche = %d And "
               "Code_coureur = '%s'",
               gate, m_event, run, SqlEscapeQuotes(code).GetString());
    if (!engine->Execute(sql, nullptr)) return Fail("porte du disqualifié : " + Utf8(engine->GetErrorText()));
  }
  m_log.push_back("temps de la manche " + std::to_string(run) + " saisis : " + std::to_string(times.size()) +
                  " concurrents");
  return true;
}

// The -1 asks for the penalty of all categories. The menu is closed in between because
// PrintOfficialResults opens its own.
bool Day::FixAndPrintResults() {
  if (edition(m_host, m_event) != 1) return Fail("edition a répondu -1");
  // The race's penalty first: it heads the official results.
  m_documents.penalty = File("penalite.pdf");
  bool ok = PrintPenaltyFromMenu(-1, m_documents.penalty);
  if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
  if (!ok || !PrintOfficialResults()) return false;
  m_log.push_back("pénalité calculée, résultats fixés, résultats officiels : " + m_documents.results);
  return true;
}

// Fills in the homologation page, saves it and prints its sheet, all while the container is open.
// A missing page ends the callback early through problem, since the rest works on that page.
bool Day::Homologation() {
  DayUser user;
  std::string problem;
  user.ExpectDialog("Homologation", [&](HWND w) {
    CHomologationContainer& c = DialogOf<CHomologationContainer>(w);
    if (!c.GetPage()) {
      problem = "pas de page d'homologation";
      return;
    }
    DialogDriver page(c.GetPage()->m_hWnd);
    const struct {
      UINT id;
      const char* text;
    } fields[] = {
        {CHomoloAlp::kOfficials[0].name, "FAVRE Jean"},     {CHomoloAlp::kOfficials[0].nation, "FRA"},
        {CHomoloAlp::kOfficials[0].code, "73021"},          {CHomoloAlp::kOfficials[1].name, "MOLLARD Anne"},
        {CHomoloAlp::kOfficials[1].nation, "FRA"},          {CHomoloAlp::kOfficials[2].name, "RAVIER Paul"},
        {CHomoloAlp::kOfficials[3].name, "BLANC Luc"},      {CHomoloAlp::kOfficials[4].name, "GIROD Marie"},
        {CHomoloAlp::kRuns[0][0], "48"},                    {CHomoloAlp::kRuns[0][1], "46"},
        {CHomoloAlp::kRuns[0][3], "BOCH Yves"},             {CHomoloAlp::kRuns[1][0], "47"},
        {CHomoloAlp::kRuns[1][1], "45"},                    {CHomoloAlp::kRuns[1][3], "COTTET Eric"},
    };
    for (const auto& f : fields) page.TypeInto(f.id, cp1252::FromUtf8(f.text).c_str());
    // Marks each race shown on the page as homologated before F2 saves them together.
    for (int r = 0; r < c.GetPage()->GetRaceStatus()->GetNbRows(); ++r)
      c.GetPage()->GetRaceStatus()->SetString("StatusHomologation", r, "Oui");
    Picture(w, "race_day_7_homologation.png");
    {
      DayUser save;
      c.GetPage()->GetDlgItem(IDC_HOMOLO_TRANSMETTEUR)->SetFocus();
      DialogDriver(w).Press(VK_F2);
      if (!save.unexpected.empty()) problem = "enregistrement : " + save.unexpected;
    }
    // The sheet, from the container's print key.
    DialogDriver(w).Press(VK_F8);
    m_documents.homologation = File("homologation.pdf");
    if (!PrintEntry("ALP_HOMOLOGATION", m_documents.homologation, [](ScriptedUser& u) {
          u.ExpectDialog("Choix des Epreuves", [](HWND e) { DialogDriver(e).Press(VK_F2); });
        }) &&
        problem.empty())
      problem = m_failure;
    if (CModelessSlot* slot = theApp.GetEditionMenuSlot()) slot->Reset();
    DialogDriver d(w);
    if (d.IsOpen()) d.Click(IDCANCEL);
  });
  const int answer = homologation(m_host, m_event);
  if (!user.unexpected.empty()) return Fail("homologation : " + user.unexpected);
  if (!problem.empty()) return Fail("homologation : " + problem);
  if (answer < 0) return Fail("homologation a répondu -1");
  m_log.push_back("homologation enregistrée, feuille : " + m_documents.homologation);
  return true;
}

// Exports the results as XML and records the files by looking into the folder, since the names are
// not known beforehand.
bool Day::ExportFis() {
  const std::string folder = m_folder + "/fis";
  // The folder is emptied first because any .xml found there later is taken as written by this
  // export.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DayUser user;
  user.AllowAny();  // the job's own closing line
  const int answer = exportXML(m_host, m_event, (folder + "/resultats.xml").c_str());
  if (answer != 1) return Fail("exportXML a répondu " + std::to_string(answer));
  // The writer names each race's file by the event's nation and the race's
  // codex; the first race's comes first in name order.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".xml") files.push_back(e.path().string());
  if (files.empty()) return Fail("aucun fichier XML écrit");
  // A directory is read in no fixed order, so the names are sorted to make fisXml the same file on
  // each run.
  std::sort(files.begin(), files.end());
  m_documents.fisXml = files.front();
  m_documents.fisXmlFiles = files;
  std::string names;
  for (const std::string& f : files) names += (names.empty() ? "" : ", ") + f;
  m_log.push_back("FIS XML : " + names);
  return true;
}

// The && chain ends at the first step that fails, so no step works on a half-made event. The order
// is fixed by the data: the list before the event that uses it, bibs before times, and run 1's
// times before the start list of run 2, which leaves out those who dropped out.
bool Day::RunAll() {
  return ImportRankingList() && CreateEvent() && EnterCompetitors() && DrawBibs() && EnterTimes(1, TimesOfRun(1)) &&
         StartList(2) && EnterTimes(2, TimesOfRun(2)) && FixAndPrintResults() && Homologation() && ExportFis();
}

}  // namespace raceday
