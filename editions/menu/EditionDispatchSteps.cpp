/*
 * Prepares what editions need before they print: answers from dialogs, layout files and reshaped
 * tables. Some dialogs are reached through functions registered in GetEditionMakers; one that
 * isn't registered is reported and then treated like a cancelled dialog. The row helpers change
 * the caller's table in place. Ownership differs between the two table makers:
 * PrepareChallengeTable hands its table to the base, MakePerformanceTable leaves it to the caller.
 */
#include "editions/menu/EditionDispatchSteps.h"

#include <memory>

#include "editions/menu/EditionDocuments.h"
#include "editions/menu/EtiqPage.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "sources/ListeCateg.h"
#include "platform/UserInterface.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"

namespace {

// The cell as an integer: 0 for a null cell or a missing column.
int32_t IntegerOf(const CSqlTable* table, int column, int row) {
  if (column < 0) return 0;
  return table->GetLongAt(column, row, 0);
}

}  // namespace

EditionMakers& GetEditionMakers() {
  // Built on the first call, so code that registers a dialog during start-up finds it ready
  // whatever the order of initialisation.
  static EditionMakers makers;
  return makers;
}

bool RunTemplateEdition(CWnd* parent, CBase* base, const CString& c, const CString& title) {
  const int lyt = c.Find("_LYT_");
  if (lyt < 0) return false;
  const CString app = GetAppFolder();
  // The layout's name is what follows the marker: "RESULTAT_LYT_COMBINE" gives COMBINE.LYT in the
  // application folder. Once the marker is found the function returns true, even if a dialog is
  // cancelled.
  CString file = app + c.Mid(lyt + 5) + ".LYT";
  if (c.Find("RESULTAT_LYT_COMBINE") == 0) {
    CombineEditionValues values;
    if (AskCombineParameters(parent, c, values))
      RunTemplate(parent, base, title, file, {values.bestMen, values.bestWomen, values.order});
  } else if (c.Find("CHA_LYT_CHALLENGE") >= 0) {
    CSqlTable* challenge = PrepareChallengeTable(base);
    if (!challenge || !ReachDialog("CListeCateg", CString())) return true;
    CListeCateg dialog(parent, base, challenge, 0);
    if (dialog.DoModal() != IDOK) return true;
    CString first = "1";
    // Without this case the code would look for CHALLENGE_DETAIL.LYT. The detail shares
    // CHALLENGE.LYT with the plain challenge and differs by its first parameter, "2" instead of
    // "1".
    if (c == "CHA_LYT_CHALLENGE_DETAIL") {
      first = "2";
      file = app + "CHALLENGE.LYT";
    } else if (c == "CHA_LYT_CHALLENGE_NORDIC") {
      first = "2";
      file = app + "CHALLENGE_PAYSAGE.LYT";
    }
    RunTemplate(parent, base, title, file, {first, dialog.m_strFiltre, dialog.m_strLibelle});
  } else {
    RunTemplate(parent, base, title, file);
  }
  return true;
}

bool ReachDialog(const char* dialog, const CString& code) {
  return ReachList(dialog, code, CString());
}

bool AskCombineParameters(CWnd* parent, const CString& code, CombineEditionValues& values) {
  if (!GetEditionMakers().paramEditionCombine) {
    TellUnregistered("CParamEditionCombine", code);
    return false;
  }
  if (!ReachDialog("CParamEditionCombine", code)) return false;
  return GetEditionMakers().paramEditionCombine(parent, values);
}

void RunCombineAlpin(CWnd* parent, CSqlTableChrono* table, CBase* base, ReportRunOptions* options,
                     const CString& code) {
  if (!GetEditionMakers().combineAlpin) {
    TellUnregistered("CCombineAlpin", code);
    return;
  }
  if (ReachDialog("CCombineAlpin", code)) GetEditionMakers().combineAlpin(parent, table, base, options);
}

bool AskQualification(CWnd* parent, const CString& code, QualifEditionValues& values) {
  if (!GetEditionMakers().qualifKle) {
    TellUnregistered("CQualifKle", code);
    return false;
  }
  if (!ReachDialog("CQualifKle", code)) return false;
  return GetEditionMakers().qualifKle(parent, values);
}

bool AskLabelSheet(CWnd* parent, const CString& code, int& rows, int& columns) {
  if (!ReachDialog("CEtiqPage", code)) return false;
  // The ski-school sheet keeps its size in the profile.
  if (code == "ETIQUETTE_KLE") return AskLabelSheetSize(parent, rows, columns);
  // The caller's rows and columns are the dialog's starting values and change only on OK.
  CEtiqPage dialog(parent, rows, columns);
  if (dialog.DoModal() != IDOK) return false;
  rows = dialog.m_lignes;
  columns = dialog.m_colonnes;
  return true;
}

bool AskPageBreak(CWnd*) {
  // The second button is the default, so pressing Enter answers No and gives no page breaks.
  return ShowMessageBox("Saut de Page entre chaque rupture ?", AfxGetAppName(), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

CSqlTable* PrepareChallengeTable(CBase* base) {
  CSqlTable* resultat = base ? base->GetTable("Resultat") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // Tested before anything is allocated, so this exit leaves the base's "CHRONO" table untouched.
  if (!resultat || !engine) return nullptr;
  auto* table = new CSqlTable("CHRONO");
  table->InsertColumns(0, resultat->GetRecord());
  CString sql;
  sql.Format("Select * From Resultat Where Code_evenement = %-d", base->GetCodeEvenement());
  engine->SelectInto(table, sql, true, -1, 10);
  base->RemoveTable("CHRONO");
  base->AddTable(table);
  return table;
}

int CountWithoutTime(CSqlTable* table) {
  if (!table) return 0;
  // If the Tps column is missing, each cell reads as 0 and every row counts: five rows give 5.
  const int tps = table->FindColumn("Tps");
  int count = 0;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (IntegerOf(table, tps, r) == 0) ++count;
  return count;
}

void RemoveRowsWithoutRunTime(CSqlTable* table, int run) {
  CString name;
  name.Format("Tps%-ld", static_cast<long>(run));
  const int column = table->FindColumn(name);
  // Rows are removed from the last to the first, so a removal doesn't shift those still to be
  // read. Run 2 reads "Tps2"; if that column is missing, the table ends up empty.
  for (int r = table->GetNbRows() - 1; r >= 0; --r)
    if (IntegerOf(table, column, r) == 0) table->RemoveRows(r, 1);
}

void KeepFirstRoundRanks(CSqlTable* table, int count) {
  const int clt1 = table->FindColumn("Clt1");
  for (int r = table->GetNbRows() - 1; r >= 0; --r) {
    const int32_t rank = IntegerOf(table, clt1, r);
    // With a count of 16, ranks 1 to 16 stay while 0 (unranked) and 17 go. Two competitors tied at
    // 16 both stay, so more than 16 rows can remain.
    if (rank <= 0 || rank > count) table->RemoveRows(r, 1);
  }
}

void ReverseFirstRoundOrder(CSqlTable* table) {
  // The best rank comes last: with ranks 1 to 4, rank 4 gets Reserve 1 and rank 1 gets Reserve 4.
  // Equal ranks are ordered by descending bib. Without a Reserve column only the sort remains.
  table->Sort("Clt1 DESC, Dossard DESC");
  const int reserve = table->FindColumn("Reserve");
  if (reserve < 0) return;
  for (int r = 0; r < table->GetNbRows(); ++r) table->SetLongAt(reserve, r, r + 1);
}

CSqlTableChrono* MakePerformanceTable(CBase* base) {
  CSqlTable* source = base ? base->GetTable("Resultat_Performance") : nullptr;
  if (!source) return nullptr;
  CSqlTable columns(source->GetRecord());
  // The caller must delete this table. It takes the columns of Resultat_Performance and adds four
  // of its own after them.
  auto* table = new CSqlTableChrono(columns);
  table->AddColumn(new CSqlField(new CSqlVarChar(30), "Identite"));
  table->AddColumn(new CSqlField(new CSqlLong(), "CodeReduit"));
  table->AddColumn(new CSqlField(new CSqlVarChar(30), "Epreuve"));
  table->AddColumn(new CSqlField(new CSqlDouble(), "PtsTotal", "%6.2lf"));
  return table;
}

CString RelayDocumentCode(const CString& code) {
  // A start list holds "_OFFICIEL" too: it is not the results.
  const bool results = code.Find("_OFFICIEL") >= 0 && code.Find("DEPART") < 0;
  return results ? CString("NOR_RESULTAT_COURSE_OFFICIEL_RELAIS") : code;
}
