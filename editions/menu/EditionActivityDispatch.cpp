/*
 * Runs the editions that one sport handles in its own way. PrintActivityEdition picks a function
 * from the activity, that function compares the edition code, and a Branch method then asks the
 * questions, prepares the race table and prints. The branch carries one document request through
 * these steps, so a document that reads the race table needs Table() to have succeeded first. True
 * ends the menu's dispatch even if the user cancelled; false hands the edition on to the next
 * step.
 */
#include "editions/menu/EditionActivityDispatch.h"

#include <memory>

#include "editions/EditionPenaSnowboard.h"
#include "editions/menu/ChoiceDialogs.h"
#include "editions/menu/EditionDispatchSteps.h"
#include "editions/menu/EditionDocuments.h"
#include "editions/menu/EditionMenu.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "penalty/PenaAlpin.h"
#include "penalty/PenaFond.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlTable.h"

namespace {

bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }
bool Begins(const CString& text, const char* part) { return text.Find(part) == 0; }

// One branch's view of the menu: its table preparation and its documents.
class Branch {
 public:
  // The edition is kept by reference, so it must outlive the branch. Both live only for the
  // duration of one PrintActivityEdition call.
  Branch(CEditionMenu& menu, const MenuEdition& e) : m_menu(menu), m_e(e), m_base(menu.GetBase()) {
    m_doc.base = m_base;
    m_doc.parent = &menu;
    m_doc.code = e.code;
  }
  // With the category choice; false when it was cancelled.
  bool Table(bool withChoice) {
    // The prepared table is handed to the base under the name "CHRONO"; the branch only borrows
    // the pointer and must not delete it. The races are filled in only once a category choice is
    // confirmed.
    m_doc.table = m_menu.PrepareRaceTable(withChoice, &m_doc.races);
    return m_doc.table != nullptr;
  }
  void Print(const char* document, const DocumentValues& values = {}) { PrintDocument(document, m_doc, values); }
  void Print(const char* document, const CString& code, const DocumentValues& values = {}) {
    // The replacement code holds for this one document. The menu's code is put back so that a
    // later Print on the same branch doesn't inherit it.
    m_doc.code = code;
    PrintDocument(document, m_doc, values);
    m_doc.code = m_e.code;
  }
  // A document whose context is the ski school's.
  void PrintKle(const char* document, const DocumentValues& values = {}) {
    DocumentValues v = values;
    v.context = GetAppFolder() + "Edition\\CxtKle.Ini";
    Print(document, v);
  }

  bool PenaAlpin() {
    // A cancelled choice still returns true; false would let the dispatch go on and print the same
    // code through a later step.
    if (!Table(true) || !ReachDialog("CPenaAlpin", m_e.code)) return true;
    CPenaAlpin dialog(&m_menu, m_doc.table, m_base);
    dialog.DoModal();
    return true;
  }
  bool PenaFond() {
    if (!Table(true) || !ReachDialog("CPenaFond", m_e.code)) return true;
    CPenaFond dialog(&m_menu, m_doc.table, m_base);
    dialog.DoModal();
    return true;
  }
  bool Combine() {
    if (!Table(false)) return true;
    // The ranking is computed on the whole race, without a category choice, before the combined
    // dialog receives the table.
    m_doc.table->ComputeClassement();
    RunCombineAlpin(&m_menu, m_doc.table, m_base, nullptr, m_e.code);
    return true;
  }
  bool Qualif(int flag) {
    QualifEditionValues q;
    // The questions come before the table, so cancelling them leaves the base's current "CHRONO"
    // table in place.
    if (!AskQualification(&m_menu, m_e.code, q) || !Table(true)) return true;
    DocumentValues v;
    v.qualif1 = q.run1;
    v.qualif2 = q.run2;
    v.qualifTotal = q.total;
    v.suite = q.suite;
    v.qualifFlag = flag;
    if (m_base->GetCodeActivite() == "KLE") PrintKle("CReportResultatQualifKle", v);
    else Print("CReportResultatQualifKle", v);
    return true;
  }
  bool Relay() {
    if (!Table(true)) return true;
    // The code is translated for the print alone: an official result code becomes the relay
    // results code, a start list keeps its own. FixOfficielOrSay then works on the same table,
    // after the document.
    Print("CReportRelais", RelayDocumentCode(m_e.code));
    FixOfficielOrSay(m_doc.table);
    return true;
  }
  // The lane start list; the current run is the last while it prints, then 1.
  bool Lanes(bool setRun) {
    if (!ReachDialog("CCouloir", m_e.code)) return true;
    CCouloir dialog(&m_menu);
    if (dialog.DoModal() != IDOK) return true;
    if (setRun) {
      m_base->GetNombreManches();
      // In a race of two runs this makes run 2 current. PrepareRaceTable switches to run 1 while
      // it builds the table but restores the run it found, so the document still sees run 2.
      m_base->SetManche(m_base->GetNbManches());
    }
    if (Table(true)) {
      DocumentValues v;
      v.lanes = dialog.m_nombre;
      v.lane = dialog.m_enCours;
      Print("CReportDepartCouloir", v);
    }
    // Also reached when the category choice is cancelled, so the last run doesn't stay current
    // after a print that never took place.
    if (setRun) m_base->SetManche(1);
    return true;
  }
  // The intermediate times of a run; with onlyWhenChoice the run choice is
  // shown only when it has several runs to offer.
  bool Performance1(bool onlyWhenChoice) {
    if (!Table(true)) return true;
    if (!ReachDialog("CChoixManche", m_e.code)) return true;
    CChoixManche choice(m_base, &m_menu);
    if (!onlyWhenChoice || choice.m_needed) {
      if (choice.DoModal() != IDOK) return true;
    }
    Print("CReportPerformance1Alpin");
    return true;
  }
  bool PenaSnowboard() {
    if (!Table(true) || !ReachList("CEditionPenaSnowboard", m_e.code, m_e.file)) return true;
    // This edition is a list and not a document: it goes through the menu's PrintList, which uses
    // the menu's output settings and shows the error if printing fails.
    CEditionPenaSnowboard list(m_base, m_e.file, m_e.code, m_doc.table);
    m_menu.PrintList(list);
    return true;
  }

  CEditionMenu& m_menu;
  const MenuEdition& m_e;
  CBase* m_base;
  DocumentRequest m_doc;
};

bool Alpine(Branch& b, const CString& c) {
  if (c == "ALP_RESULTAT_PENA") return b.PenaAlpin();
  if (Contains(c, "ALP_RESULTAT_QUALIF")) return b.Qualif(1);
  if (c == "ALP_RESULTAT_COMBINE") return b.Combine();
  // The run choice is shown here even when m_needed is false, unlike the snowboard branch, which
  // passes true to Performance1.
  if (Begins(c, "ALP_RESULTAT_PERFORMANCE1")) {
    if (!b.Table(true) || !ReachDialog("CChoixManche", c)) return true;
    CChoixManche choice(b.m_base, &b.m_menu);
    if (choice.DoModal() != IDOK) return true;
    b.Print("CReportPerformance1Alpin");
    return true;
  }
  return false;
}

bool Nordic(Branch& b, const CString& c) {
  if (IsRelayRace(b.m_menu)) {
    // A relay race sends every code to the relay document except homologation, which returns false
    // to reach the branch of its kind. The tests below therefore apply to races that aren't
    // relays.
    if (c == "NOR_HOMOLOGATION") return false;
    return b.Relay();
  }
  if (c == "NOR_RESULTAT_PENA") return b.PenaFond();
  if (c == "ALP_RESULTAT_COMBINE") return b.Combine();
  if (c == "NOR_DEPART_COULOIR") return b.Lanes(true);
  if (c == "EQUIPE_KLE_MIXTE") {
    if (b.Table(true)) b.Print("CReportEquipeMixte");
    return true;
  }
  return false;
}

bool Biathlon(Branch& b, const CString& c) {
  if (IsRelayRace(b.m_menu)) return b.Relay();
  if (c == "NOR_RESULTAT_PENA") return b.PenaFond();
  if (c == "NOR_DEPART_COULOIR") return b.Lanes(false);
  return false;
}

bool Jumping(Branch& b, const CString& c) {
  if (c == "NOR_RESULTAT_PENA") return b.PenaFond();
  if (c == "NOR_DEPART_FICHE") {
    if (!b.Table(true)) return true;
    DocumentValues v;
    v.picture = "FICHEMANU.TIF";
    v.title = "Fiches Manuelles";
    b.Print("CReportDepartFiche", v);
    return true;
  }
  return false;
}

bool Snowboard(Branch& b, const CString& c) {
  if (c == "SB_RESULTAT_PENA") return b.PenaSnowboard();
  if (Begins(c, "SB_RESULTAT_PERFORMANCE1")) return b.Performance1(true);
  return false;
}

bool SkiSchool(Branch& b, const CString& c) {
  if (c == "ETIQUETTE_KLE") {
    int rows = 0, columns = 0;
    if (!AskLabelSheet(&b.m_menu, c, rows, columns)) return true;
    if (!b.Table(true)) return true;
    DocumentValues v;
    v.rows = rows;
    v.columns = columns;
    b.Print("CReportEtiquetteKle", v);
    return true;
  }
  // The order of these two tests is free: "KLE_RESULTAT_B_QUALIF" doesn't contain
  // "KLE_RESULTAT_QUALIF", so neither code can fall into the other's branch.
  if (Contains(c, "KLE_RESULTAT_QUALIF")) return b.Qualif(1);
  if (Contains(c, "KLE_RESULTAT_B_QUALIF")) return b.Qualif(0);
  if (c == "KLE_RESULTAT_TPS_COMPENSE") {
    if (!b.Table(true)) return true;
    b.m_doc.table->ComputeTempsCompense();
    b.m_doc.table->SortByTps(2);
    b.PrintKle("CReportResultatKle");
    return true;
  }
  if (Contains(c, "KLE_RESULTAT_PERFORMANCE")) {
    // This table belongs to the local pointer and not to the base. The request is cleared after
    // printing so that the branch doesn't keep a pointer to a table about to be destroyed.
    std::unique_ptr<CSqlTableChrono> performance(MakePerformanceTable(b.m_base));
    if (!performance) return true;
    b.m_doc.table = performance.get();
    b.PrintKle("CReportChallengePerformance");
    b.m_doc.table = nullptr;
    return true;
  }
  return false;
}

}  // namespace

bool IsRelayRace(CEditionMenu& menu) {
  CBase* base = menu.GetBase();
  CSqlTable* epreuve = base ? base->GetTable("Epreuve") : nullptr;
  // Loading the discipline of the current race must come before the "Discipline" table is read. A
  // missing base or table, or a failed load, counts as not a relay.
  if (!epreuve || !base->LoadDisciplineEpreuve(epreuve->GetRecord())) return false;
  CSqlTable* discipline = base->GetTable("Discipline");
  if (!discipline) return false;
  const CString sexe = discipline->GetRecord().GetString("Sexe");
  return sexe == "R" || sexe == "P";
}

bool PrintActivityEdition(CEditionMenu& menu, const MenuEdition& e) {
  CBase* base = menu.GetBase();
  const CString activite = base->GetCodeActivite();
  const CString discipline = base->GetCodeDiscipline();
  Branch b(menu, e);
  const CString& c = e.code;
  if (activite == "ALP") return Alpine(b, c);
  // "CN" is split by discipline: "S" goes to Jumping, everything else to Nordic.
  if (activite == "FOND" || activite == "ROL" || (activite == "CN" && discipline != "S")) return Nordic(b, c);
  if (activite == "BIATH") return Biathlon(b, c);
  if (activite == "SAUT" || (activite == "CN" && discipline == "S")) return Jumping(b, c);
  if (activite == "SB") return Snowboard(b, c);
  // PenaSnowboard always returns true, so the result is false only when the code differs. "TM"
  // below works the same way with the alpine penalty code.
  if (activite == "FS") return c == "SB_RESULTAT_PENA" && b.PenaSnowboard();
  if (activite == "TM") return c == "ALP_RESULTAT_PENA" && b.PenaAlpin();
  if (activite == "KLE") return SkiSchool(b, c);
  return false;
}
