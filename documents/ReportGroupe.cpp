/*
 * Computes and prints a circuit's standing by category and sex. Run measures a cell, has
 * ComputePlacePoints gather the points, sorts them and prints row by row. ComputePlacePoints loads
 * the points grid first, then has AddEvent load each circuit event and AddEventPoints turn ranks
 * into points appended to m_points, and totals them last. Printing relies on the sort: PrintRow is
 * called for every row but prints a competitor's whole block at its first one, using m_groupText,
 * m_lastCompetitor and m_rank as memory between calls. Derived reports reuse the computing half
 * and replace parts of the printing.
 */
#include "documents/ReportGroupe.h"

#include <set>
#include <string>
#include <vector>

#include "documents/CurrentEvent.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"

namespace {

// The one list serves both m_points and the rows taken from each event, so what CopyRowsTo appends
// has the columns the target was built with. PointPlace is in it because AddEventPoints adds that
// column before selecting.
const char* const kPointColumns =
    "Code_evenement,Code_coureur,CodeReduit,Identite,Sexe,An,Categ,Comite,Club,Tps,Cltc,PointPlace";

// Place points are whole in the grids: they print without decimals, and
// a fraction when a grid has one.
int AddDouble(CSqlTable& t, const char* name) {
  // A column already there is reused, so calling this again on the same table adds no second
  // column of that name.
  const int c = t.FindColumn(name);
  return c >= 0 ? c : t.AddColumn(new CSqlField(new CSqlDouble, name, "%-.6lg"));
}

// SelectColumns gets a bare int pointer without a count, so the list has to end with -1. The empty
// test comes first because back() on an empty vector is undefined.
std::vector<int> Listed(const CSqlTable& t, const char* list) {
  std::vector<int> columns = t.ParseColumnList(list);
  if (columns.empty() || columns.back() != -1) columns.push_back(-1);
  return columns;
}

}  // namespace

CReportGroupe::CReportGroupe(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results,
                             CBase* base, bool show, ReportRunOptions* options, bool showAll, bool pageBreak)
    : CReportSki(parent, name, title, results, base, show, options, true), m_showAll(showAll) {
  m_pageBreakRupture = pageBreak ? 1 : 0;
}

CReportGroupe::~CReportGroupe() = default;

bool CReportGroupe::AskPageBreak(CWnd* parent) {
  // Without a live window to own the box, AfxMessageBox asks instead. The second button is the
  // default, so pressing Enter answers No and the groups follow one another without page breaks.
  const int answer = parent && parent->m_hWnd
                         ? parent->MessageBox("Saut de Page entre chaque rupture ?", "", MB_YESNO | MB_DEFBUTTON2)
                         : AfxMessageBox("Saut de Page entre chaque rupture ?", MB_YESNO | MB_DEFBUTTON2);
  return answer == IDYES;
}

// Needs a base and a results table; without either, m_points is left as it was and Run stops on a
// null one. The grid is loaded before the events because AddEventPoints reads "Place_Valeur" for
// each of them, and the totals come last because they need all the races.
void CReportGroupe::ComputePlacePoints() {
  if (!m_base || !m_results) return;
  CurrentEventKeeper keep(m_base);
  m_gridCode = kGridCode;
  const CString season = m_base->GetCodeSaisonBase();
  m_base->LoadGrillePointPlace(m_gridCode, season, "CHA-CMB", "VSN");
  m_base->LoadPlaceValeur(season, "CHA-CMB", m_gridCode);

  // The results table is emptied and serves only as the model for the columns, so m_points starts
  // with the right structure and no rows.
  m_results->RemoveAllRows();
  std::vector<int> columns = Listed(*m_results, kPointColumns);
  m_points.reset(m_results->SelectColumns(columns.data()));
  AddDouble(*m_points, "PointPlace");

  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  m_circuit = std::make_unique<CSqlTable>();
  // The copy has the columns of "Epreuve" but its own rows, so filling it leaves the base's table
  // of current races alone.
  if (epreuve) m_circuit.reset(epreuve->CloneStructure());
  // The grid is the base's season's: so are the races.
  if (CSqlEngine* engine = m_base->GetEngine())
    engine->SelectInto(m_circuit.get(),
                       "Select * From Epreuve Where Code_gestion >= 11 And Code_saison = '" + SqlEscapeQuotes(season) +
                           "' Order By Date_epreuve ",
                       true, -1, 10);
  // The selection holds the season's races of all circuits, not just this one. Code that walks
  // m_circuit must therefore test Code_regroupement or look up a known event.
  const int n = m_circuit->GetNbRows();
  std::set<int> added;
  for (int i = 0; i < n; ++i) {
    // An event of two circuit races (women and men) holds all its results once.
    const int code = m_circuit->GetLong("Code_evenement", i);
    // The order of the two tests matters: a code enters the set only once a race of the circuit is
    // found, so an earlier race of the same event outside the circuit does not block it. If event
    // 120 has two circuit rows, the first insert succeeds and the second returns false, so its
    // results are added once.
    if (m_circuit->GetString("Code_regroupement", i) == m_gridCode && added.insert(code).second) AddEvent(code);
    if (m_doc) m_doc->SetProgress(i * 100 / n);
  }
  ComputeCompetitorTotals();
}

// Makes the event current in the base, then builds its results from that base. The loads must come
// first, and they change the current event, which is why ComputePlacePoints holds a
// CurrentEventKeeper around the whole loop.
void CReportGroupe::AddEvent(int code) {
  m_base->LoadEpreuve(code, 1);
  m_base->LoadEvenement(code);
  m_base->LoadEpreuves(code);
  m_base->GetNombreManches();
  CSqlTableChrono results(m_base, true);
  AddEventPoints(results);
}

// Gives each result row the "Valeur" of the grid line whose "Place" equals its rank, then appends
// the rows to m_points. The value is 0, not null, when there is no rank column, the rank is 0, the
// grid is absent or the rank is beyond its last place.
void CReportGroupe::AddEventPoints(CSqlTableChrono& t) {
  const int points = AddDouble(t, "PointPlace");
  const int cltc = t.FindColumn("Cltc");
  CSqlTable* grid = m_base ? m_base->GetTable("Place_Valeur") : nullptr;
  for (int row = 0; row < t.GetNbRows(); ++row) {
    const int place = cltc >= 0 ? t.GetLongAt(cltc, row, 0) : 0;
    double value = 0;
    for (int g = 0; place > 0 && grid && g < grid->GetNbRows(); ++g)
      if (grid->GetLong("Place", g) == place) {
        value = grid->GetDouble("Valeur", g);
        break;
      }
    t.SetDoubleAt(points, row, value);
  }
  std::vector<int> columns = Listed(t, kPointColumns);
  std::unique_ptr<CSqlTable> rows(t.SelectColumns(columns.data()));
  // The current row count is the insertion point, so each event goes after those already
  // collected.
  rows->CopyRowsTo(*m_points, m_points->GetNbRows());
}

// The sort puts a competitor's rows together with the best first, so the first four are the ones
// to add: 100, 80, 60, 50 and 40 give 290 and the 40 is left out. With fewer than four races, what
// there is gets summed. The table stays in this order on return, so callers sort again for their
// own needs.
void CReportGroupe::FourBestTotals(CSqlTable& points) {
  const int total = AddDouble(points, "PointPlaceTotal");
  points.Sort("Code_coureur, PointPlace DESC");
  const int code = points.FindColumn("Code_coureur"), place = points.FindColumn("PointPlace");
  for (int row = 0; row < points.GetNbRows();) {
    const CString who = points.GetStringAt(code, row);
    int end = row;
    double sum = 0;
    // Walks to the end of the competitor's rows even after four, because end must mark where the
    // next competitor starts.
    for (; end < points.GetNbRows() && points.GetStringAt(code, end) == who; ++end)
      if (end - row < 4 && !points.IsNullAt(place, end)) sum += points.GetDoubleAt(place, end);
    // The total goes on every row of the competitor, which lets a later sort by total keep the
    // rows together. This loop is also what moves row on to the next competitor.
    for (; row < end; ++row) points.SetDoubleAt(total, row, sum);
  }
}

void CReportGroupe::ComputeCompetitorTotals() {
  if (m_points) FourBestTotals(*m_points);
}

// The printing steps are virtual, so a derived report changes the layout and keeps this sequence.
// The cell width is measured before anything prints, since rendering the sample sets RENDERWIDTH
// and the table layout sizes its race cells from it.
void CReportGroupe::Run() {
  if (!m_doc) return;
  m_doc->OpenProgressBar("En cours ...");
  // Three digits: the grids give up to 100 points a race.
  m_doc->RenderBoxText(m_fntEveryRow + "999");
  m_raceCellWidth = m_doc->ResolvePosition(RENDERWIDTH);
  ComputePlacePoints();
  if (!m_points) return;
  // Code_coureur after the total separates competitors with equal totals. Without it, two
  // competitors with 100 and 80 each would come out mixed as 100, 100, 80, 80, and PrintRow, which
  // remembers only the last competitor, could print them twice.
  m_points->Sort("Categ, Sexe, PointPlaceTotal DESC, Code_coureur, PointPlace DESC ");
  PrintHeader();
  const int n = m_points->GetNbRows();
  for (int i = 0; i < n; ++i) {
    PrintRow(i);
    m_doc->SetProgress(i * 100 / n);
  }
  PrintLastRow();
  PrintTrailer();
  m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

// The title lines belong to page 1, while the column titles are printed at each call.
void CReportGroupe::PrintHeader() {
  if (!m_doc) return;
  if (m_doc->GetInsertPage() == 1) {
    const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
    // Mid(1) drops the first character of the font text so that "[N CE " can open it instead. The
    // other cells build their fonts the same way.
    const CString P = "[N CE " + m_fntHeader.Mid(1);
    DocWrite(m_doc, L, GetY(), R, FREE, P + m_title);
    DocWrite(m_doc, L, GetY(), R, FREE, P + "Classement Complet par Catégories"_w);
    SetY(GetY() + m_rowHeight);
  }
  PrintColumnTitles();
}

// A boxed cell is 25 wider than asked, and x advances by that too. With x = 100, width 200 and a
// gap of 10, x becomes 335 when boxed and 310 when not. Callers chain cells through x, so the
// width given must not already include the 25.
void CReportGroupe::WriteCell(int height, int y, int& x, int width, const CString& text) {
  if (m_quadrillage) {
    DocWriteBox(m_doc, x, y, -(width + 25), -height, text);
    x += width + 25 + m_gap;
  } else {
    DocWrite(m_doc, x, y, -width, -height, text);
    x += width + m_gap;
  }
}

bool CReportGroupe::ColumnAt(int k, int& left, int& width) {
  int right = 0;
  if (!GetColumnBounds(k, left, right)) return false;
  width = right - left;
  return true;
}

void CReportGroupe::PrintColumnTitles() {
  // Room is asked for both title lines and one more row, so the titles do not end a page alone.
  // The position is read only afterwards, as the request may change it.
  NeedHeight(m_smallHeight + 2 * m_rowHeight);
  const int y = GetY();
  const CString F = RowFontTail();
  const char* const kTitles[] = {"Clt", "Cat.", "S.", "Matric.", "Nom - Prénom", "Cr", "Club", "Total"};
  for (int k = 0; k < 8; ++k) {
    int x = 0, w = 0;
    // A layout of fewer columns leaves the last titles out.
    if (!ColumnAt(k, x, w)) break;
    WriteCell(m_rowHeight, y, x, w, CString(k == 0 ? "[N R B " : "[N L B ") + F + cp1252::FromUtf8(kTitles[k]).c_str());
  }
  const CString S = FontTail(m_fntEveryRowSmall);
  // These offsets and widths are the ones PrintRow gives the race lines; a change here has to be
  // made there too, or the titles no longer stand over their columns.
  int x = Resolve(LEFTMARGIN) + 100;
  const int ys = y + m_rowHeight;
  WriteCell(m_smallHeight, ys, x, 12 * m_smallWidth, "[N L " + S + "CodeX");
  WriteCell(m_smallHeight, ys, x, 10 * m_smallWidth, "[N L " + S + "Date");
  WriteCell(m_smallHeight, ys, x, 7 * m_smallWidth, "[N R " + S + "Temps");
  WriteCell(m_smallHeight, ys, x, 4 * m_smallWidth, "[N R " + S + "Clt");
  WriteCell(m_smallHeight, ys, x, 5 * m_smallWidth, "[N R " + S + "Point");
  SetY(y + m_rowHeight + m_smallHeight);
}

// Rows must arrive sorted by category and sex, since a group is recognised only by its text
// differing from the previous one. m_groupText is empty before the first group, which is how that
// group avoids a page break. The rank starts again at 1 in each group.
void CReportGroupe::PrintGroupBreak(int row) {
  const CString text = m_points->GetString("Categ", row) + " - " + m_points->GetString("Sexe", row);
  if (text == m_groupText) return;
  if (!m_pageBreakRupture) {
    NeedHeight(2 * m_groupHeight);
  } else if (!m_groupText.IsEmpty()) {
    NewPage();
  }
  m_groupText = text;
  m_rank = 1;
  // The last of a group may head the next one too.
  m_lastCompetitor.Empty();
  const int y = GetY() + m_groupHeight;
  DocWrite(m_doc, Resolve(LEFTMARGIN), y, FREE, FREE, m_fntRupture + text);
  SetY(y + 2 * m_groupHeight);
}

bool CReportGroupe::SameBlock(int a, int r) const {
  const CSqlTable& p = *m_points;
  return p.GetString("Code_coureur", r) == p.GetString("Code_coureur", a) &&
         p.GetString("Categ", r) == p.GetString("Categ", a) && p.GetString("Sexe", r) == p.GetString("Sexe", a);
}

int CReportGroupe::CircuitRowOf(int event) const {
  for (int r = 0; m_circuit && r < m_circuit->GetNbRows(); ++r)
    if (m_circuit->GetLong("Code_evenement", r) == event) return r;
  return -1;
}

// The group break runs first because it clears m_lastCompetitor; otherwise a competitor ending one
// group and heading the next would be taken for already printed.
void CReportGroupe::PrintRow(int a) {
  CSqlTable& p = *m_points;
  PrintGroupBreak(a);
  const CString who = p.GetString("Code_coureur", a);
  if (who == m_lastCompetitor) return;
  // Remembered before the points test, so the other rows of a competitor left out for having no
  // points are skipped as well. Such a competitor uses up no rank.
  m_lastCompetitor = who;
  if (!(p.GetDouble("PointPlaceTotal", a) > 0 || m_showAll)) return;
  NeedHeight(m_rowHeight);
  const int y = GetY();
  const CString F = RowFontTail();
  const char* const kCells[] = {"Categ", "Sexe", "CodeReduit", "Identite", "Comite", "Club", "PointPlaceTotal"};
  // Column 0 is the rank, so column k takes kCells[k - 1]: k = 7 reads PointPlaceTotal.
  for (int k = 0; k < 8; ++k) {
    int x = 0, w = 0;
    if (!ColumnAt(k, x, w)) break;
    if (k == 0)
      WriteCell(m_rowHeight, y, x, w, "[N R " + F + FormatInt("%-d", m_rank++));
    else
      WriteCell(m_rowHeight, y, x, w, "[N L " + F + p.GetString(kCells[k - 1], a));
  }
  SetY(y + m_rowHeight);
  const CString S = FontTail(m_fntEveryRowSmall);
  // Looks ahead from the competitor's first row to print the races; Run still calls PrintRow for
  // those rows, and they return at the m_lastCompetitor test.
  for (int r = a; r < p.GetNbRows() && SameBlock(a, r); ++r) {
    NeedHeight(m_smallHeight);
    const int yr = GetY();
    int x = Resolve(LEFTMARGIN) + 100;
    // An event not found in the circuit table leaves its codex and date blank but still prints
    // time, rank and points.
    const int c = CircuitRowOf(p.GetLong("Code_evenement", r));
    const CString fichier = c >= 0 ? m_circuit->GetString("Fichier_transfert", c) : CString();
    const CString date = c >= 0 ? m_circuit->GetString("Date_epreuve", c) : CString();
    WriteCell(m_smallHeight, yr, x, 12 * m_smallWidth, "[N L " + S + fichier);
    WriteCell(m_smallHeight, yr, x, 10 * m_smallWidth, "[N L " + S + date);
    WriteCell(m_smallHeight, yr, x, 7 * m_smallWidth, "[N R " + S + p.GetString("Tps", r));
    WriteCell(m_smallHeight, yr, x, 4 * m_smallWidth, "[N R " + S + p.GetString("Cltc", r));
    WriteCell(m_smallHeight, yr, x, 5 * m_smallWidth, "[N R " + S + p.GetString("PointPlace", r));
    SetY(yr + m_smallHeight);
  }
}

void CReportGroupe::PrintTrailer() {
  if (!m_doc || m_piedPage == 0) return;
  int y = Resolve(BOTTOMMARGIN);
  const int t = m_trailerHeight;
  // The footer lies below the normal bottom margin, so this page's margin is reduced before
  // anything is drawn there. With a page height of 2970, the margin at 2800 and a trailer height
  // of 40, the new margin is 90: it ends at 2880, with the rule at 2840.
  m_doc->SetPageBottomMargin(m_doc->GetPageHeight() - y - 2 * t, m_doc->GetInsertPage());
  y += t;
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  m_doc->Line(L, y, R, y);
  DocWrite(m_doc, L, y, R, FREE, "[N R " + m_fntTrailer.Mid(1) + FormatInt("Page n°%-ld"_w, m_doc->GetInsertPage()));
}
