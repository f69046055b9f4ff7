/*
 * Combines the results of the current race with those of other events typed by number, adding
 * times or points for each competitor, then prints the ranking. Validating the dialog reads its
 * controls and runs ComputeCombined, which adds one column per race to the caller's table through
 * MergeRaceColumn and has TotalAndRank turn these columns into totals and ranks. The caller's
 * table is changed in place: incomplete competitors leave it, and its time or points column ends
 * up holding the total. The shared base is moved from event to event meanwhile and must be back on
 * its own event before the report runs.
 */
#include "start/CombineAlpin.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "documents/ReportCombineAlpin.h"
#include "documents/ReportCourse.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "start/StartOrderCommon.h"

IMPLEMENT_DYNAMIC(CCombineAlpin, CResizingDialog)

namespace {

CString W(const char* utf8) { return cp1252::FromUtf8(utf8).c_str(); }

DialogTemplate CombineAlpinTemplate() {
  DialogTemplate t;
  t.id = IDD_COMBINE_ALPIN;
  t.caption = W("Préparation Combiné ");
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 300;
  t.cy = 112;
  auto& c = t.controls;
  c.push_back(row::Label(W("Numéro(s) des courses supplémentaires pour le Combiné"), 8, 8, 284));
  c.push_back(row::Edit(IDC_COMBINE_NUMEROS, 8, 20, 284));
  c.push_back(row::Label("(Si plusieurs courses, séparer les numéros par une virgule)"_w, 8, 36, 284));
  c.push_back(row::Group("Type", 8, 50, 284, 34));
  // DDX_Radio numbers the buttons of the group in this order, so m_type is 0 for times and 1 for
  // points; swapping the two would swap the computation.
  c.push_back(row::FirstRadio(IDC_COMBINE_TEMPS, "Addition des Temps", 16, 64, 120));
  c.push_back(row::Radio(IDC_COMBINE_POINTS, "Addition des Points", 150, 64, 120));
  // WS_GROUP starts a new group here and so ends that of the radio buttons.
  c.push_back({IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | WS_GROUP, 8, 92, 90, 16});
  c.push_back(row::Button(IDCANCEL, "Annuler (@Esc@)", 202, 92, 90, 16));
  return t;
}
const DialogTemplateRegistration kCombineAlpinReg(CombineAlpinTemplate());

// The value of a race column: a time, or points with two decimals.
CSqlField* RaceField(const CSqlTableChrono& combined, bool points, const CString& name) {
  if (points) return new CSqlField(new CSqlDouble, name, "%7.2lf");
  // The race columns take the format of the table's own time column, so the partial times print
  // like the total.
  return new CSqlField(new CSqlChrono, name, combined.GetFormat("Tps"));
}

}  // namespace

CCombineAlpin::CCombineAlpin(CSqlTableChrono* results, CBase* base, CWnd* parent, ReportRunOptions* options)
    : CResizingDialog(IDD_COMBINE_ALPIN, parent), m_results(results), m_base(base), m_options(options) {
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CCombineAlpin::OnKeyOk));
}

CCombineAlpin::~CCombineAlpin() = default;

void CCombineAlpin::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_COMBINE_NUMEROS, m_numeros);
  DDX_Radio(dx, IDC_COMBINE_TEMPS, m_type);
}

LRESULT CCombineAlpin::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A document printed for this dialog asks its parent for its settings.
  if (message == kReportSettingsRequest && GetParent()) GetParent()->SendMessage(message, wParam, lParam);
  return CResizingDialog::DefWindowProc(message, wParam, lParam);
}

void CCombineAlpin::OnOK() {
  // When the controls cannot be read, the dialog stays open and nothing is computed.
  if (!UpdateData(TRUE)) return;
  ComputeCombined();
  EndDialog(IDOK);
}

// Adds `column` to `combined` and fills it by competitor code from the race's points or times. A
// competitor the race does not have, or has without a value, is left null, which TotalAndRank
// takes as incomplete.
void CCombineAlpin::MergeRaceColumn(CSqlTableChrono& combined, const CSqlTableChrono& race, bool points,
                                    const CString& column) {
  // `race` may be the same table as `combined`, as for the first race. The column is therefore
  // added before the other positions are looked up, so that they hold for the widened table.
  const int to = combined.AddColumn(RaceField(combined, points, column));
  const int code = combined.FindColumn("Code_coureur");
  const int raceCode = race.FindColumn("Code_coureur");
  const int from = race.FindColumn(points ? "Pts" : "Tps");
  std::unordered_map<std::string, int> rowOf;
  for (int r = 0; raceCode >= 0 && r < race.GetNbRows(); ++r) rowOf.emplace(race.GetStringAt(raceCode, r).str(), r);
  for (int r = 0; r < combined.GetNbRows(); ++r) {
    combined.SetNullAt(to, r);
    if (code < 0 || from < 0) continue;
    auto it = rowOf.find(combined.GetStringAt(code, r).str());
    if (it == rowOf.end() || race.IsNullAt(from, it->second)) continue;
    if (points) combined.SetDoubleAt(to, r, race.GetDoubleAt(from, it->second));
    else combined.SetLongAt(to, r, race.GetLongAt(from, it->second));
  }
}

// Keeps only the competitors with a value in each of the n race columns. A race column that cannot
// be found counts as a missing value, so it empties the table.
void CCombineAlpin::TotalAndRank(CSqlTableChrono& combined, int n, bool points) {
  std::vector<int> columns;
  for (int k = 1; k <= n; ++k) columns.push_back(combined.FindColumn(FormatInt(points ? "PtsEpreuve%-ld" : "TpsEpreuve%-ld", k)));
  const int total = combined.FindColumn(points ? "Pts" : "Tps");
  // The row number advances only for a row that is kept: after a removal the next row has moved
  // into the same place.
  for (int r = 0; total >= 0 && r < combined.GetNbRows();) {
    bool complete = true;
    double sumPoints = 0;
    int64_t sumTimes = 0;
    for (int c : columns) {
      if (c < 0 || combined.IsNullAt(c, r)) {
        complete = false;
        break;
      }
      if (points) {
        // Each race is rounded before the sum, so the total agrees with the two decimals printed:
        // 10.004 and 10.004 give 10.00 + 10.00 = 20.00, where the bare sum would print 20.01.
        sumPoints += RoundTo2Decimals(combined.GetDoubleAt(c, r));
      } else {
        const int32_t t = combined.GetLongAt(c, r);
        // Times below 1 do not count as a time, and the competitor is dropped as if the cell were
        // null.
        if (t < 1) {
          complete = false;
          break;
        }
        sumTimes += t;
      }
    }
    if (!complete) {
      combined.RemoveRows(r);
      continue;
    }
    // This overwrites the race's own points or time, which is why ComputeCombined first copies it
    // into a column of its own.
    if (points) combined.SetDoubleAt(total, r, RoundTo2Decimals(sumPoints));
    else combined.SetLongAt(total, r, static_cast<int32_t>(sumTimes));
    ++r;
  }
  combined.Sort(points ? "Pts ASC" : "Tps ASC");
  // Totals that print alike share their rank.
  const int clt = combined.FindColumn("Clt");
  CString previous;
  int rank = 1;
  for (int r = 0; clt >= 0 && total >= 0 && r < combined.GetNbRows(); ++r) {
    const CString shown = combined.GetStringAt(total, r);
    // Totals of 20.00, 20.00 and 21.50 get the ranks 1, 1 and 3: the rank after a tie is the row's
    // place, not the next number.
    if (r > 0 && shown != previous) rank = r + 1;
    previous = shown;
    combined.SetLongAt(clt, r, rank);
  }
}

void CCombineAlpin::ComputeCombined() {
  if (!m_results || !m_base || !m_base->GetEngine()) return;
  start_order::WaitCursor wait;
  CSqlTableChrono& combined = *m_results;
  const bool points = m_type == 1;
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  if (!epreuves) return;
  // The race of the results, current again at the end.
  const int event = m_base->GetCodeEvenement();
  const int race = std::max(1, static_cast<int>(epreuves->GetRecord().GetLong("Code_epreuve")));
  auto races = std::make_unique<CSqlTable>("Epreuve");
  // The record is copied now, because the loads below replace what the base's own table holds.
  races->InsertColumns(0, epreuves->GetRecord());
  races->AddRow(&epreuves->GetRecord());

  // The points must exist before they are copied into the first race column on the next line.
  if (points) combined.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  MergeRaceColumn(combined, combined, points, points ? "PtsEpreuve1" : "TpsEpreuve1");

  // The typed events: whole numbers only reach the statement, and only
  // their first races are read.
  CStringArray pieces;
  SplitString(m_numeros, pieces, ',', false);
  std::vector<CString> typed;
  CString list;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CString piece = pieces[i];
    piece.Trim();
    typed.push_back(piece);
    // Nine digits at most keep the number within an int, 999999999 being below 2147483647, so the
    // later atoi cannot overflow. From "12, abc, 15" the list becomes "12,15".
    if (piece.IsEmpty() || !IsAllDigits(piece) || piece.GetLength() > 9) continue;
    list += (list.IsEmpty() ? "" : ",") + piece;
  }
  std::unordered_map<std::string, int> found;
  auto sources = std::make_unique<CSqlTable>("Epreuve");
  sources->InsertColumns(0, epreuves->GetRecord());
  if (!list.IsEmpty()) {
    m_base->GetEngine()->SelectInto(sources.get(),
                                    "Select * From Epreuve Where Code_epreuve = 1 And Code_evenement In (" + list + ")",
                                    true);
    const int ev = sources->FindColumn("Code_evenement");
    for (int r = 0; ev >= 0 && r < sources->GetNbRows(); ++r) found.emplace(sources->GetStringAt(ev, r).str(), r);
  }
  // The race already in the table is number 1, so the first event found becomes column 2.
  int n = 1;
  // Goes by the order typed, not the order the database answered in. An event not found is skipped
  // without raising n, so the column numbers have no gaps.
  for (const CString& piece : typed) {
    auto it = found.find(piece.str());
    if (it == found.end()) continue;
    ++n;
    const int code = std::atoi(piece);
    // The results table below is built from the base, so the base must first be on this event and
    // its first race.
    m_base->LoadEvenement(code);
    m_base->LoadEpreuves(code);
    m_base->LoadEpreuve(code, 1);
    CSqlTableChrono results(m_base, true);
    if (points) results.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
    MergeRaceColumn(combined, results, points, FormatInt(points ? "PtsEpreuve%-ld" : "TpsEpreuve%-ld", n));
    sources->LoadRow(it->second);
    races->AddRow(&sources->GetRecord());
  }
  // Puts the base back on the event and race saved at the start, which the report and the caller
  // rely on.
  m_base->LoadEvenement(event);
  m_base->LoadEpreuves(event);
  m_base->LoadEpreuve(event, race);

  TotalAndRank(combined, n, points);
  // The report takes over the list of races, whose rows follow the order of the race columns: the
  // current race, then the others as typed.
  CReportCombineAlpin report(GetParent(), "ALP_RESULTAT_COMBINE", &combined, m_base, std::move(races), m_options);
  report.Run();
  m_document = report.GetDocument();
}
