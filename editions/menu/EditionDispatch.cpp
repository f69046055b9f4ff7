// What printing the selected edition of the menu runs, in this order: its
// template, its script, its bracket, the branch of the competition's
// activity, then the branch of its kind or the generic list of its
// definition.
#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "documents/SkiercrossTableau.h"
#include "editions/EditionChrono.h"
#include "editions/EditionChronoDuel.h"
#include "editions/EditionChronoEtiquette.h"
#include "editionfiles/EditionType.h"
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/CourseEdition.h"
#include "editions/menu/EditionActivityDispatch.h"
#include "editions/menu/EditionDispatchSteps.h"
#include "editions/menu/EditionDocuments.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "frame/SqlIniFile.h"
#include "lua/LuaReport.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/ScriptReports.h"
#include "platform/WinApp.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sources/ListeCateg.h"

namespace {

bool Begins(const CString& text, const char* part) { return text.Find(part) == 0; }

// The category's five texts into the table, and its filter.
void TakeCategory(CSqlTableChrono* table, const CListeCateg& dialog) { TakeCategoryChoice(table, dialog.Choice()); }

// The script reports this menu started; the application's list owns them.
std::vector<CLuaReport*>& ScriptEditions() {
  static std::vector<CLuaReport*> reports;
  return reports;
}

// A script report whose windows are all closed is released (with its copy
// of the base) rather than kept until the library unloads.
void ReleaseClosedScriptEditions() {
  CLuaArrayReport& reports = ScriptReports();
  auto& mine = ScriptEditions();
  for (auto it = mine.begin(); it != mine.end();) {
    CLuaReport* report = *it;
    // The pointer is only compared here, not followed: a report that has left the application's
    // list may already be destroyed, so it is just forgotten.
    if (!reports.Contains(report)) {
      it = mine.erase(it);
      continue;
    }
    // One open preview is enough to keep the report, because the window still refers to it as its
    // script owner.
    bool open = false;
    for (int i = 0; i < OpenPreviews().GetSize() && !open; ++i)
      open = static_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(i))->GetScriptOwner() == report;
    if (open) {
      ++it;
      continue;
    }
    // The report leaves the application's list before it is deleted, so that list never holds a
    // dangling pointer. erase returns the next element, which is why only the kept case advances
    // the iterator.
    reports.Remove(report);
    delete report;
    it = mine.erase(it);
  }
}

// Takes the script from the edition's file when that ends in .LUA in any case, otherwise from the
// code. "CHA_LUA_POINTS|3" gives "POINTS|3" after the marker, then "POINTS" once cut at the bar,
// hence Edition\POINTS.LUA. With no script it returns false and the dispatch goes on.
bool PrintScriptEdition(CEditionMenu& menu, const MenuEdition& e) {
  CBase* base = menu.GetBase();
  CString script;
  if (e.file.GetLength() > 4 && e.file.Right(4).CompareNoCase(".LUA") == 0) {
    script = e.file;
  } else {
    const int at = e.code.Find("_LUA_");
    if (at >= 0) {
      CString name = e.code.Mid(at + 5);
      const int bar = name.Find('|');
      if (bar > 0) name = name.Left(bar);
      if (!name.IsEmpty()) script = GetAppFolder() + "Edition\\" + name + ".LUA";
    }
  }
  if (script.IsEmpty()) return false;
  // Closed reports are released when the next script edition starts, not when their window closes.
  ReleaseClosedScriptEditions();
  CSqlTableChrono* table = menu.PrepareRaceTable(true);
  if (!table) return true;
  // The combined challenge is computed here before the script runs, unless the profile sets
  // LUA_CALCUL to 0. The challenge event and its races must be loaded first.
  if (base->GetCodeActivite() == "CHA-CMB" && GetProfileInt("PC", "LUA_CALCUL", 1) != 0) {
    base->LoadEvenementChallenge(base->GetCodeEvenement());
    base->LoadEpreuvesEvenementChallenge(base->GetCodeEvenement());
    table->ComputeChallengeCombine();
  }
  if (!ReachList("CLuaReport", e.code, script)) return true;
  CWinApp* app = AfxGetApp();
  CWnd* host = app ? app->GetHostWnd() : nullptr;
  // The report gets its own copy of the base, taken once the table is prepared and computed. It
  // lives on the heap because its previews may stay open after this function returns.
  auto* report = new CLuaReport(new CBase(*base), host, script, "report");
  ScriptEditions().push_back(report);
  // A script that failed to load prints nothing, but its report is already recorded. With no
  // preview of its own, it is dropped when the next script edition starts.
  if (report->GetMachine() && report->GetScript()) report->Print(e.label);
  return true;
}

bool PrintBracketEdition(CEditionMenu& menu, const MenuEdition& e) {
  if (!Begins(e.code, "SKIERCROSS_TABLEAU_")) return false;
  CBase* base = menu.GetBase();
  // The prefix is 19 characters long, so "SKIERCROSS_TABLEAU_CLUB" leaves "CLUB". The loop then
  // takes the spelling of the matching Resultat column, for instance "Club"; without a match the
  // text of the code is kept.
  CString column = e.code.Mid(19);
  if (CSqlTable* resultat = base->GetTable("Resultat"))
    for (int c = 0; c < resultat->GetNbColumns(); ++c)
      if (resultat->GetColumn(c)->GetName().CompareNoCase(column) == 0) column = resultat->GetColumn(c)->GetName();
  CSqlTableChrono* table = menu.PrepareRaceTable(true);
  if (!table) return true;
  if (base->GetCodeDiscipline() != "KO-2") {
    if (!ReachList("PrintSkiercrossTableau", e.code, CString(), {column})) return true;
    table->ComputeDuels();
    PrintSkiercrossTableau(e.label, table, base, &menu, column, "", true);
  } else {
    if (!ReachList("CEditionChronoDuel", e.code, CString(), {column, "2"})) return true;
    CEditionChronoDuel duel(base, table);
    // This environment is separate from the menu's, so a duel bracket opens as a preview even when
    // the menu is set to export.
    CLytReportEnv env;
    env.m_outputKind = LYT_OUTPUT_PREVIEW;
    env.m_orientation = 2;
    env.m_parent = &menu;
    env.m_app = AfxGetApp();
    duel.Run(&env);
  }
  return true;
}

// An edition that a menu file lists without a definition of its own names a
// document rather than a list: it prints as the chooser prints that code
// (the official results of an alpine race are the alpine results document,
// with its jury). Homologation, teams, groups and race-table lists keep
// their own branch.
bool PrintDocumentEdition(CEditionMenu& menu, const MenuEdition& e) {
  if (e.type != kMenuEdition && e.type != kMenuPersoEdition) return false;
  // The test relies on the order of the kinds: one added before kEditionResultat would print as a
  // document, one added after it would go to the branch of its kind.
  if (e.kind > kEditionResultat) return false;
  const CSqlIniFile& file = e.type == kMenuEdition ? menu.GetMenuFile() : menu.GetPersoMenuFile();
  // The section is looked up in the menu file that lists the edition, general or personal. If it
  // exists, the edition has a definition and is left to the list branches.
  if (file.FindSection(e.code)) return false;
  ReportRunOptions request;
  request.menuLabel = e.label;
  PrintChronoEdition(&menu, menu.GetBase(), request, e.code);
  return true;
}

// The file of one category beside the export's file: its name followed by
// the category (none for a race of every category, "*"), the sex and the
// distance, kept to letters and digits so that no text of the database
// changes the folder written to.
CString CategoryFile(const CString& file, const CString& categ, const CString& sexe, const CString& distance) {
  const int dot = file.ReverseFind('.');
  const int slash = file.ReverseFind('\\');
  // A dot counts as an extension only after the last backslash: in "C:\v1.2\liste" it belongs to
  // the folder. Without either character both positions are -1 and there is no extension.
  const bool extension = dot > slash;
  CString name = extension ? file.Left(dot) : file;
  for (const CString& part : {categ, sexe, distance}) {
    if (part.IsEmpty() || part == "*") continue;
    name += '_';
    for (int i = 0; i < part.GetLength(); ++i) {
      // The cast to unsigned is needed because isalnum is undefined for negative values, which
      // accented characters can have. "U16/U18" becomes "U16_U18", so "liste.csv" with sex "F" and
      // no distance gives "liste_U16_U18_F.csv".
      const unsigned char c = static_cast<unsigned char>(part[i]);
      name += std::isalnum(c) || c == '-' ? static_cast<char>(c) : '_';
    }
  }
  return extension ? name + file.Mid(dot) : name;
}

// Prints a list from its definition, once or once per selected category. It prepares the table
// without the built-in category choice because its own dialog must stay available to step through
// several rows.
void PrintGenericList(CEditionMenu& menu, const MenuEdition& e) {
  CBase* base = menu.GetBase();
  const bool activeRun = menu.NeedsActiveRun(e.file, e.code, e.kind);
  if (activeRun) {
    if (!ReachDialog("CChoixManche", e.code)) return;
    CChoixManche choice(base, &menu);
    if (choice.DoModal() != IDOK) return;
  }
  CSqlTableChrono* table = menu.PrepareRaceTable(false);
  if (!table) return;
  if (activeRun) table->SetRunOrder();
  if (!ReachDialog("CListeCateg", CString())) return;
  CListeCateg dialog(&menu, base, table, 0);
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_severalRows) {
    const int count = static_cast<int>(dialog.m_grid.m_selectionList.size());
    // An export writes a file per category, named after it.
    const CString file = menu.m_reportEnv.m_outputFile;
    const bool toFile = menu.m_reportEnv.m_outputKind != LYT_OUTPUT_PREVIEW && menu.m_reportEnv.m_outputKind != 255;
    for (int n = 0; n < count; ++n) {
      dialog.SelectCategory(n);
      // Each category filters a fresh copy, since a filter set on the shared table would carry
      // over to the next one. The copy lives until the end of this round, longer than the list
      // that prints it.
      CSqlTableChrono copy(*table, true);
      TakeCategory(&copy, dialog);
      // A refusal here skips this category alone, whereas a failed print below ends the whole
      // series.
      if (!ReachList("CEditionChrono", e.code, e.file, {copy.m_categ + " " + copy.m_sexe})) continue;
      if (toFile) menu.m_reportEnv.m_outputFile = CategoryFile(file, copy.m_categ, copy.m_sexe, copy.m_distance);
      CEditionChrono list(e.code, base, e.file, e.type, &copy);
      const bool printed = menu.PrintList(list);
      // The chosen file name is put back before the result is tested, so that even after a failure
      // the menu's next export isn't named after a category.
      menu.m_reportEnv.m_outputFile = file;
      if (!printed) return;
    }
    return;
  }
  TakeCategory(table, dialog);
  table->SetCallingWindow(menu.m_hWnd);
  if (!ReachList("CEditionChrono", e.code, e.file, {table->m_categ + " " + table->m_sexe})) return;
  CEditionChrono list(e.code, base, e.file, e.type, table);
  menu.PrintList(list);
}

void PrintKindEdition(CEditionMenu& menu, const MenuEdition& e) {
  CBase* base = menu.GetBase();
  const CString activite = base->GetCodeActivite();
  DocumentRequest doc;
  doc.base = base;
  doc.parent = &menu;
  doc.code = e.code;
  switch (e.kind) {
    case kEditionEtiquette: {
      CSqlTableChrono* table = menu.PrepareRaceTable(true);
      if (!table || !ReachList("CEditionChronoEtiquette", e.code, e.file)) return;
      CEditionChronoEtiquette labels(e.code, base, e.file, e.type, table);
      menu.PrintList(labels);
      return;
    }
    case kEditionHomologation:
      if (activite == "SAUT") {
        RunTemplate(&menu, base, "Homologation Saut", GetAppFolder() + "HomoloSaut.lyt");
      } else if (IsActiviteNordique(activite)) {
        RunTemplate(&menu, base, "Homologation Fond / Biathlon", GetAppFolder() + "HomoloFond.lyt");
      } else if (activite == "SS") {
        // An activity that none of these tests matches prints nothing. The alpine form prepares
        // its table only once the race choice is confirmed.
        RunTemplate(&menu, base, "Homologation Ski de Vitesse", GetAppFolder() + "HomoloSS.lyt");
      } else if (activite == "ALP" || activite == "TM" || activite == "SB") {
        if (!ReachDialog("CChoixEpreuve", e.code)) return;
        CChoixEpreuve choice(&menu, base);
        if (choice.DoModal() != IDOK) return;
        doc.table = menu.PrepareRaceTable(false);
        PrintDocument("CReportHomoloAlpin", doc);
      }
      return;
    case kEditionEquipe:
      menu.PrintTeamEdition(false);
      return;
    case kEditionGroupe: {
      doc.table = menu.PrepareRaceTable(false);
      DocumentValues v;
      const CString& c = e.code;
      // Three of the group codes ask about page breaks; the club document doesn't. A group code
      // outside the four below prints nothing.
      if (c == "GROUPE_GP_INDI" || c == "GROUPE_GP_INDI_DETAIL" || c == "GROUPE_GP_TABLEAU")
        v.pageBreak = AskPageBreak(&menu) ? 1 : 0;
      if (c == "GROUPE_GP_INDI") {
        PrintDocument("CReportGroupe", doc, v);
      } else if (c == "GROUPE_GP_INDI_DETAIL") {
        v.detail = 1;
        PrintDocument("CReportGroupe", doc, v);
      } else if (c == "GROUPE_GP_CLUB") {
        PrintDocument("CReportGroupeClub", doc, v);
      } else if (c == "GROUPE_GP_TABLEAU") {
        PrintDocument("CReportGroupeTableau", doc, v);
      }
      return;
    }
    case kEditionChrono:
      menu.PrepareRaceTable(true);
      return;
    default:
      PrintGenericList(menu, e);
      return;
  }
}

}  // namespace

// Fills the edition once, then offers it to each step until one returns true. The kind is derived
// from code, file and type, so those come first. "RESULTAT_LYT_COMBINE", for example, stops at the
// template step whatever the activity.
void CEditionMenu::PrintSelected(bool useWorkingCopy) {
  const int row = GetSelectedRow();
  if (row < 0 || !m_base) return;
  m_reportEnv.m_parent = this;
  m_reportEnv.m_app = AfxGetApp();
  const EditionMenuEntry entry = GetEntry(row);
  MenuEdition e;
  e.code = entry.key;
  e.type = entry.type;
  e.file = GetEditionFile(row, useWorkingCopy, false);
  e.kind = GetEditionKind(e.code, e.file, e.type);
  e.label = GetSelectedLabel();
  if (RunTemplateEdition(this, m_base, e.code, e.label)) return;
  if (PrintScriptEdition(*this, e)) return;
  if (PrintBracketEdition(*this, e)) return;
  // The sport's branch comes before the document step, otherwise a code with its own dialog, such
  // as a penalty, could print directly as a plain document.
  if (PrintActivityEdition(*this, e)) return;
  if (PrintDocumentEdition(*this, e)) return;
  PrintKindEdition(*this, e);
}

// False means the user has already seen the error, so callers only need to stop. The parent and
// application in m_reportEnv are set by PrintSelected beforehand.
bool CEditionMenu::PrintList(CEditionInterface& list) {
  if (list.Print(m_reportEnv)) return true;
  ShowMessageBox(list.GetError(), "Editions ...", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Replaces the base's "CHRONO" table, so a pointer from an earlier call is no longer the base's
// table. Null means there is no base or the category choice wasn't confirmed; in the second case
// the new, unfiltered table is already in the base.
CSqlTableChrono* CEditionMenu::PrepareRaceTable(bool withCategoryChoice, std::vector<CategoryChoice>* races) {
  if (!m_base) return nullptr;
  const int run = m_base->GetManche();
  // The table is built with run 1 current, then the caller's run is restored. Lanes and the run
  // choice of the generic list rely on that.
  m_base->SetManche(1);
  auto* table = new CSqlTableChrono(m_base, true);
  table->SetName("CHRONO");
  m_base->RemoveTable("CHRONO");
  m_base->AddTable(table);
  m_base->SetManche(run);
  if (!withCategoryChoice) return table;
  if (!ReachDialog("CListeCateg", CString())) return nullptr;
  CListeCateg dialog(this, m_base, table, 0);
  if (dialog.DoModal() != IDOK) return nullptr;
  if (races) *races = dialog.EveryRace();
  TakeCategory(table, dialog);
  table->AddOrderCateg();
  return table;
}

bool CEditionMenu::NeedsActiveRun(const CString& file, const CString& code, int kind) {
  if (!m_base) return false;
  m_base->GetNombreManches();
  if (m_base->GetNbManches() <= 1) return false;
  CSqlIniFile definition(file);
  // Without a NeedActiveRun entry, a start list asks for the run and other kinds don't; an entry
  // of 0 or 1 in the definition overrides this. A race of a single run has already returned false.
  return definition.GetInt(code, "NeedActiveRun", kind == kEditionDepart ? 1 : 0) != 0;
}

void CEditionMenu::PrintTeamEdition(bool askLayout) {
  const int row = GetSelectedRow();
  if (row < 0 || !m_base) return;
  const CString code = GetEntry(row).key;
  DocumentRequest doc;
  doc.base = m_base;
  doc.parent = this;
  doc.code = code;
  doc.table = PrepareRaceTable(false);
  // The request only points to these options, which end with this function, so they must stay
  // declared beside the call that uses them.
  ReportRunOptions options;
  options.askSettings = askLayout ? 1 : 0;
  options.settingsFamily = 1;
  options.asciiSeparator = "|";
  doc.options = &options;
  PrintDocument(code == "EQUIPE_KLE_MIXTE" ? "CReportEquipeMixte" : "CReportEquipe", doc);
}

void RunEditionChooser(const CString& filter, CBase* base, CWnd* parent) {
  if (!base) return;
  CChronoEdition chooser(parent, base, base->GetCodeActivite());
  // The preselection must be set before DoModal, which doesn't return until the chooser is closed.
  chooser.m_preselect = filter;
  chooser.DoModal();
}
