/*
 * Builds the challenge in two stages. The constructor passes each race without its mark to
 * CollectRace, which stores one result per centre, then reads all stored results back, totals them
 * by centre and sorts them. Run prints those rows through PrintRow and goes over them again for
 * the ASCII text. Both passes open a heading when the centre changes and stop at 8 rows, so they
 * depend on the constructor's last sort: a centre's rows together, best points first.
 */
#include "documents/ReportChallengePerformance.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "documents/CurrentEvent.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"

namespace {

// Text values go into the statements through here, so that an apostrophe in a name does not end
// the literal.
CString Literal(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }



}  // namespace

// The four added columns are not in the database table; the constructor fills them once the stored
// rows are read. Without a base the table has these four alone.
std::unique_ptr<CSqlTableChrono> CReportChallengePerformance::ChallengeTable(CBase* base) {
  CSqlTable* stored = base ? base->GetTable("Resultat_Performance") : nullptr;
  CSqlTable plain = stored ? CSqlTable(*stored, false) : CSqlTable();
  auto table = std::make_unique<CSqlTableChrono>(plain);
  table->AddColumn(new CSqlField(new CSqlText(80), "Identite"));
  table->AddColumn(new CSqlField(new CSqlLong, "CodeReduit"));
  table->AddColumn(new CSqlField(new CSqlText(80), "Epreuve"));
  table->AddColumn(new CSqlField(new CSqlDouble, "PtsTotal", "%6.2lf"));
  return table;
}

CReportChallengePerformance::CReportChallengePerformance(bool show, CBase* base, const CString& name,
                                                         const CString& title, CSqlTableChrono* results,
                                                         CWnd* parent, ReportRunOptions* options)
    : CReportKle(show, base, name, title, results, parent, options) {
  if (!m_base || !m_results) return;
  CSqlEngine* engine = m_base->GetEngine();
  CSqlTable* races = m_base->GetTable("Evenement_Performance");
  if (!engine || !races) return;
  engine->SelectInto(races, "Select * From Evenement_Performance ", true, -1, 10);
  {
    // CollectRace loads each race's event into the base, so the keeper's scope covers just this
    // loop and ends before the results are read.
    CurrentEventKeeper keep(m_base);
    for (int r = 0; r < races->GetNbRows(); ++r) {
      if (races->GetString("Traitement", r) == "X") continue;
      races->LoadRow(r);
      // Repeats in memory the mark that CollectRace stored. A race that failed stays unmarked and
      // is tried again when the document is next made.
      if (CollectRace(races->GetRecord())) races->SetString("Traitement", r, "X");
    }
  }

  CSqlTableChrono& t = *m_results;
  t.GetRecord().SetNullAll();
  engine->SelectInto(&t, "Select * From Resultat_Performance ", true, -1, 10);
  const int identite = t.FindColumn("Identite"), reduit = t.FindColumn("CodeReduit"), epreuve = t.FindColumn("Epreuve");
  for (int row = 0; row < t.GetNbRows(); ++row) {
    CString who = t.GetString("Nom", row) + " " + t.GetString("Prenom", row);
    if (who.GetLength() > 30) who = who.Left(30);
    if (identite >= 0) t.SetStringAt(identite, row, who);
    const CString code = t.GetString("Code_coureur", row);
    // The number behind the first three characters: ABC0127 gives 127. A code of three characters
    // or fewer gives 0.
    if (reduit >= 0) t.SetLongAt(reduit, row, code.GetLength() > 3 ? std::atoi(code.Mid(3)) : 0);
    CString label;
    for (int r = 0; r < races->GetNbRows(); ++r)
      if (races->GetString("Code_epreuve", r) == t.GetString("Code_epreuve", row)) label = races->GetString("Libelle", r);
    if (epreuve >= 0) t.SetStringAt(epreuve, row, label);
  }
  // This first sort serves the totals: the loop below needs each centre's rows in one block with
  // the best points on top.
  t.Sort("Code_kle, Pts DESC");
  const int kle = t.FindColumn("Code_kle"), pts = t.FindColumn("Pts");
  // The inner loop moves row on, and always by at least one since the block's first row matches
  // its own centre. With ten results the first 8 are added and the last two passed over; a null
  // among the 8 uses a place and adds nothing.
  for (int row = 0; kle >= 0 && row < t.GetNbRows();) {
    const CString centre = t.GetStringAt(kle, row);
    double total = 0;
    int n = 0;
    for (; row < t.GetNbRows() && t.GetStringAt(kle, row) == centre; ++row, ++n)
      if (n < 8 && pts >= 0 && !t.IsNullAt(pts, row)) total += t.GetDoubleAt(pts, row);
    SetCentreTotal(centre, total);
  }
  // The centre's code comes second so that two centres with equal totals do not mix their rows,
  // which would repeat headings and upset the ranks.
  t.Sort("PtsTotal DESC,Code_kle, Pts DESC");
  // A value meant to differ from the first row's centre, so that this row opens a heading.
  m_currentCentre = "???";
  m_centreRank = 0;
  m_centreRowCount = 0;
}

CReportChallengePerformance::~CReportChallengePerformance() = default;

void CReportChallengePerformance::SetCentreTotal(const CString& centre, double total) {
  // The stored total is the sum in two decimals, as its text shows it.
  const CString text = FormatDouble("%07.2lf", total);
  CSqlTableChrono& t = *m_results;
  const int kle = t.FindColumn("Code_kle"), column = t.FindColumn("PtsTotal");
  if (kle < 0 || column < 0) return;
  // Each row of the centre receives the same total, which is what keeps the block together when
  // sorting on PtsTotal.
  for (int row = 0; row < t.GetNbRows(); ++row)
    if (t.GetStringAt(kle, row) == centre) t.SetStringAt(column, row, text);
}

bool CReportChallengePerformance::CollectRace(const CSqlRecord& race) {
  CSqlEngine* engine = m_base->GetEngine();
  const int code = std::atoi(RecordText(race, "Code_evenement"));
  const CString epreuve = RecordText(race, "Code_epreuve");
  // The event is looked up by a query first, and loaded just when it exists.
  std::unique_ptr<CSqlTable> found(engine->SelectTable(FormatInt("Select Code From Evenement Where Code = %-d", code)));
  if (!found || found->GetNbRows() == 0 || !m_base->LoadEvenement(code)) {
    // Left unprocessed, so that it is scored once its event is there.
    AfxMessageBox(MissingEventMessage(), MB_OK);
    return false;
  }
  const double correction = std::atof(RecordText(race, "Correction"));
  m_base->LoadEpreuves(code);
  m_base->GetNombreManches();
  CSqlTableChrono results(m_base, true);
  const CString sexe = RecordText(race, "Sexe"), categ = RecordText(race, "Categ");
  // A question mark lifts the restriction on sex or category.
  const bool allSexes = sexe == "?", allCategs = categ == "?";
  if (!allSexes || !allCategs) {
    // Goes from the last row up, because a removal shifts the rows behind it. The ranks are then
    // computed again, since those of the whole field no longer hold, and the points are calculated
    // after that.
    for (int row = results.GetNbRows() - 1; row >= 0; --row)
      if ((!allSexes && results.GetString("Sexe", row) != sexe) ||
          (!allCategs && results.GetString("Categ", row) != categ))
        results.RemoveRows(row, 1);
    results.ComputeClassement();
  }
  results.CalculPtsPralon(allSexes, allCategs, correction);

  // What the race already holds, by centre.
  std::map<std::string, double> stored;
  std::unique_ptr<CSqlTable> held(engine->SelectTable(
      "Select Code_kle, Pts From Resultat_Performance Where Code_epreuve = " + Literal(epreuve)));
  // A stored null counts as 0, so any score kept below can replace it.
  for (int r = 0; held && r < held->GetNbRows(); ++r)
    stored[held->GetStringAt(0, r).GetString()] = held->IsNullAt(1, r) ? 0.0 : held->GetDoubleAt(1, r);
  // The centre's best pupil of the race: the first one of the table's
  // order stays on equal points.
  struct Best {
    int row;
    double pts;
  };
  std::map<std::string, Best> best;
  std::vector<std::string> order;
  const int ptsColumn = results.FindColumn("Pts");
  for (int row = 0; ptsColumn >= 0 && row < results.GetNbRows(); ++row) {
    // Null or zero points are no score: a centre with nothing better gets no new row.
    if (results.IsNullAt(ptsColumn, row) || results.GetDoubleAt(ptsColumn, row) <= 0) continue;
    // Rounded before comparing, as the stored points have two decimals. Otherwise 12.344 would
    // beat its own stored 12.34 and replace it each time.
    const double p = RoundTo2Decimals(results.GetDoubleAt(ptsColumn, row));
    const std::string centre = results.GetString("Centre", row).GetString();
    auto known = best.find(centre);
    if (known == best.end()) {
      // A stored row gives way only to strictly more points.
      if (stored.count(centre) && !(stored[centre] < p)) continue;
      best[centre] = {row, p};
      // Keeps the centres in the order of the results table, which the map would lose.
      order.push_back(centre);
    } else if (known->second.pts < p) {
      known->second = {row, p};
    }
  }
  std::vector<CString> statements;
  CString replaced, values;
  int pending = 0;
  // Closes the current group of values as one insert. With 450 centres there are three, of 200,
  // 200 and 50; an empty group adds none, since an insert needs values.
  auto flush = [&] {
    if (pending == 0) return;
    statements.push_back("Insert Into Resultat_Performance (Code_epreuve, Code_kle, Code_coureur, Nom, Prenom, Sexe, "
                         "An, Categ, Kle, Pts) Values " + values);
    values.Empty();
    pending = 0;
  };
  for (const std::string& centre : order) {
    auto it = best.find(centre);
    if (it == best.end()) continue;
    const int row = it->second.row;
    // Only centres that gave way to a better score are listed for deletion; the others' stored
    // rows stay.
    if (stored.count(centre)) replaced += (replaced.IsEmpty() ? "" : ", ") + Literal(centre.c_str());
    const CString an = results.IsNull("An", row) ? CString("null") : FormatInt("%-d", results.GetLong("An", row));
    values += (pending ? ", (" : "(") + Literal(epreuve) + ", " + Literal(centre.c_str()) + ", " +
              Literal(results.GetString("Code_coureur", row)) + ", " + Literal(results.GetString("Nom", row)) + ", " +
              Literal(results.GetString("Prenom", row)) + ", " + Literal(results.GetString("Sexe", row)) + ", " + an +
              ", " + Literal(results.GetString("Categ", row)) + ", " + Literal(results.GetString("Equipe", row)) +
              ", " + FormatDouble("%.2lf", it->second.pts) + ")";
    if (++pending == 200) flush();
  }
  flush();
  // The deletion has to run first: after the inserts it would remove the new rows too, as they
  // have the same race and centres.
  if (!replaced.IsEmpty())
    statements.insert(statements.begin(), "Delete From Resultat_Performance Where Code_epreuve = " + Literal(epreuve) +
                                              " And Code_kle In (" + replaced + ")");
  // The mark travels with the scores, so that one is not stored without the other. It is added
  // even when no centre scored, and the race then counts as processed.
  statements.push_back("Update Evenement_Performance Set Traitement = 'X' Where Code_epreuve = " + Literal(epreuve));
  CString error;
  if (!ExecuteAllOrNothing(engine, statements, &error)) {
    AfxMessageBox("Challenge : l'épreuve "_w + epreuve + " n'a pas pu être enregistrée, rien n'a été écrit pour elle. "_w +
                      error,
                  MB_OK);
    return false;
  }
  return true;
}

// Keeps the centre, its rank and its row count between calls, so the rows must come once each and
// in table order.
void CReportChallengePerformance::PrintRow(int row) {
  CSqlTableChrono& t = *m_results;
  const CString c = t.GetString("Code_kle", row);
  if (c != m_currentCentre) {
    m_currentCentre = c;
    ++m_centreRank;
    m_centreRowCount = 0;
    // Room is asked for before the position is read, as a page change would move it.
    NeedHeight(m_rowHeight + m_groupHeight);
    const int y = GetY() + m_rowHeight;
    DocWrite(m_doc, LEFTMARGIN, y, FREE, -m_groupHeight,
             m_fntRupture + FormatInt("%-d) ", m_centreRank) + t.GetString("Kle", row) +
                 FormatDouble(" : %7.2lf", std::atof(t.GetString("PtsTotal", row))));
    SetY(y + m_rowHeight + m_groupHeight);
  }
  // Rows past the eighth are counted but not printed.
  if (++m_centreRowCount <= 8) CReportCourse::PrintRow(row);
}

// Follows the printed columns. One missing from the table is left out with its separator; each of
// the others ends with a separator, the last one included.
CString CReportChallengePerformance::AsciiRow(int row, const CString& separator) const {
  CSqlTableChrono& t = *m_results;
  CString line;
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const CString& name = m_columns[i]->m_name;
    const int c = t.FindColumn(name);
    if (c < 0) continue;
    CString value;
    // The first three letters of the column's name choose the format, so PtsTotal is written like
    // Pts. Rank 7 gives 7) and a rank of 0 stays blank, as do null points.
    if (name.Left(3) == "Clt") {
      if (t.GetLongAt(c, row) > 0) value = FormatInt("%-ld)", t.GetLongAt(c, row));
    } else if (name.Left(3) == "Pts") {
      if (!t.IsNullAt(c, row)) value = FormatDouble("%6.2lf", t.GetDoubleAt(c, row));
    } else {
      value = t.GetStringAt(c, row);
    }
    value.Trim();
    line += value + separator;
  }
  return line + "\r\n";
}

void CReportChallengePerformance::Run() {
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  PrintHeader();
  const int n = m_results ? m_results->GetNbRows() : 0;
  for (int i = 0; i < n; ++i) {
    PrintRow(i);
    // An empty table does not enter the loop, so n is not 0 here. Row 10 of 40 shows 25.
    if (m_doc) m_doc->SetProgress(i * 100 / n);
  }
  PrintTrailer();
  if (m_doc) m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();

  CString path, separator;
  if (!AsciiDestination(path, separator) || !m_results) return;
  CString text;
  // Counted afresh in local variables, since the printing has already taken the members to the
  // last centre.
  CString centre = "???";
  int rank = 0, count = 0;
  for (int j = 0; j < n; ++j) {
    if (m_results->GetString("Code_kle", j) != centre) {
      centre = m_results->GetString("Code_kle", j);
      ++rank;
      count = 0;
      text += "\r\n" + FormatInt("%-d)", rank) + separator + m_results->GetString("Kle", j) + separator +
              FormatDouble(" : %7.2lf", std::atof(m_results->GetString("PtsTotal", j))) + "\r\n";
    }
    if (++count <= 8) text += AsciiRow(j, separator);
  }
  WriteAsciiFile(path, text);
}
