/*
 * Prints Nordic results and, when asked to fix them, stores what was printed. The constructor
 * settles what will be shown: whether rows not processed appear and, for the "HANDI" category
 * grid, recalculated times, ranks and columns. Run then creates m_update, PrintRow queues each row
 * in it as it prints, and Run sends the whole batch after the last page. An empty m_update pointer
 * is how PrintRow knows that nothing is to be saved.
 */
#include "documents/ReportResultatFond.h"

#include "documents/ReportResultatKle.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"

// The fraction is cut off, not rounded: 87.5 percent of 1001 is 875.875 and gives 875.
int32_t CReportResultatFond::HandicapTime(double percent, int32_t raw) {
  return static_cast<int32_t>(percent * raw / 100);
}

CReportResultatFond::CReportResultatFond(CBase* base, const CString& name, const CString& title,
                                         CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options, bool fix)
    : CReportNordique(false, base, name, title, results, parent, options), m_fix(fix) {
  if (m_name.Find("OFFICIEL") < 0) {
    const char* question = "Ne pas Imprimer les coureurs Non-Traités (NT) ?"_w;
    const unsigned type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    // No is both the default button and the answer when there is no window to ask in, so rows are
    // left out only on an explicit Yes.
    int answer = IDNO;
    if (m_doc && m_doc->HasWindow())
      answer = m_doc->MessageBox(question, "Confirmation", type);
    else if (m_parent && m_parent->m_hWnd)
      answer = m_parent->MessageBox(question, "Confirmation", type);
    if (answer == IDYES) m_printNonProcessed = false;
  }
  if (m_base && m_results && m_base->GetCodeGrilleCategorie() == "HANDI") PrepareHandisport();
  // The base class was constructed with show off, so the window appears only here, once the
  // question is answered and the columns are final.
  if (m_show && m_doc && m_doc->HasWindow()) m_doc->ShowWindow(SW_SHOW);
}

CReportResultatFond::~CReportResultatFond() = default;

void CReportResultatFond::PrepareHandisport() {
  CSqlTableChrono& t = *m_results;
  if (t.FindColumn("Tps_calcul") < 0)
    t.InsertColumn(t.GetNbColumns(), new CSqlField(new CSqlChrono, "Tps_calcul", t.GetFormat("Tps1")));
  const int calcul = t.FindColumn("Tps_calcul"), chrono = t.FindColumn("Tps_chrono"), point = t.FindColumn("Point"),
            tps = t.FindColumn("Tps");
  const bool biathlon = m_base->GetCodeActivite() == "BIATH";
  for (int r = 0; r < t.GetNbRows(); ++r) {
    t.SetNullAt(calcul, r);
    const int32_t raw = chrono >= 0 && !t.IsNullAt(chrono, r) ? t.GetLongAt(chrono, r) : 0;
    // Rows without a raw time keep their Tps, so a status there survives.
    if (raw <= 0 || tps < 0) continue;
    const double percent = point >= 0 && !t.IsNullAt(point, r) ? t.GetDoubleAt(point, r) : 0;
    const int32_t c = HandicapTime(percent, raw);
    t.SetLongAt(calcul, r, c);
    // The result is derived from Tps_chrono, not from Tps, so running this twice does not apply
    // the percentage twice. In biathlon the penalty is added unreduced: 510000 plus 30000 gives
    // 540000.
    t.SetLongAt(tps, r, biathlon ? c + t.GetPenalite(r, 1) : c);
  }
  // Order and ranks must follow the new Tps, so both come after the loop.
  t.SortByTps(0);
  t.RankColumnByName("Clt", "Tps", "", "", false);
  // The index advances only past a column that is kept, since a removal brings the next one to i.
  // Gap and points columns go because their values are not recalculated here.
  for (int i = 0; i < m_columns.GetSize();) {
    CEditionCourse& column = *m_columns[i];
    if (column.m_name.Left(10) == "Tps_chrono") {
      column.m_name = "Tps_chrono";
      column.m_label = "Tps réel"_w;
      ++i;
    } else if (column.m_name.Left(5) == "Ecart" || column.m_name.Left(3) == "Pts") {
      m_columns.RemoveAt(i);
    } else {
      ++i;
    }
  }
  m_columns.Add(new CEditionCourse("Point", 4, "%", "R"));
  // Only the display is whole: 86.7 shows as 87 while the calculation used the full value.
  t.SetFormat("Point", "%4.0lf");
  // In biathlon the calculated and final times differ by the penalty, so both are shown; otherwise
  // they are equal and one column is enough.
  if (biathlon) {
    m_columns.Add(new CEditionCourse("Tps_calcul", 8, "Tps Calc", "R"));
    m_columns.Add(new CEditionCourse("Tps", 8, "Tps Final", "R"));
  } else {
    m_columns.Add(new CEditionCourse("Tps", 8, "Tps Calc", "R"));
  }
}

void CReportResultatFond::PrintGroupBreak(int row) { CReportResultatKle::PrintStatusGroupBreak(*this, row); }

void CReportResultatFond::Run() {
  if (!m_fix || !m_base) {
    CReportNordique::Run();
    return;
  }
  // A FIS event of the Nordic activities keeps the federation's results.
  const CString comite = Field("Evenement", "Code_comite");
  const bool write = !(comite == "FIS" && m_base->GetCodeActivite() != "ALP");
  std::vector<CString> columns = {"Pts", "Tps", "Medaille"};
  // PrintRow must push its values in this same order: Clt, Cltc, Pts, Tps, Medaille, without the
  // first two for FIS.
  if (comite != "FIS") columns.insert(columns.begin(), {"Clt", "Cltc"});
  // The update must exist before the base class prints, since PrintRow fills it during that call.
  if (write)
    m_update = std::make_unique<CompetitorUpdate>("Resultat", columns,
                                                  FormatInt("Code_evenement = %-d", m_base->GetCodeEvenement()));
  CReportNordique::Run();
  if (!m_update || m_update->IsEmpty()) return;
  CString error;
  if (!ExecuteAllOrNothing(m_base->GetEngine(), m_update->Statements(), &error)) {
    m_writeError = "Enregistrement des résultats officiels impossible : la base a refusé une ligne, rien n'a été "
                   "enregistré. "_w +
                   error;
    AfxMessageBox(m_writeError, MB_OK | MB_ICONERROR);
  }
  // Dropping the batch keeps a later print from queueing rows into it.
  m_update.reset();
}

void CReportResultatFond::PrintRow(int row) {
  CSqlTableChrono& t = *m_results;
  const int tps = t.FindColumn("Tps");
  // Leaving here also keeps the row out of the update: a competitor who is not printed is not
  // saved.
  if (!m_printNonProcessed && tps >= 0 && t.GetLongAt(tps, row) == 0) return;
  CReportNordique::PrintRow(row);
  if (!m_update) return;
  // A missing column or an empty cell becomes the SQL word null, unquoted.
  auto integer = [&](const char* name) {
    const int c = t.FindColumn(name);
    return c >= 0 && !t.IsNullAt(c, row) ? FormatInt("%-d", t.GetLongAt(c, row)) : CString("null");
  };
  std::vector<CString> values;
  if (Field("Evenement", "Code_comite") != "FIS") {
    values.push_back(integer("Clt"));
    values.push_back(integer("Cltc"));
  }
  const int pts = t.FindColumn("Pts");
  values.push_back(pts >= 0 && !t.IsNullAt(pts, row) ? FormatDouble("%.6f", t.GetDoubleAt(pts, row))
                                                     : CString("null"));
  // A time or a status; 0 for the not processed, whose cell reads null.
  values.push_back(FormatInt("%-d", tps >= 0 ? t.GetLongAt(tps, row) : 0));
  const int medaille = t.FindColumn("Medaille");
  // The medal is text, so it is quoted and its own quotes escaped; a missing column gives an empty
  // string, not null.
  values.push_back("'" + SqlEscapeQuotes(medaille >= 0 ? t.GetStringAt(medaille, row) : CString()) + "'");
  m_update->Add(t.GetString("Code_coureur", row), values);
}
