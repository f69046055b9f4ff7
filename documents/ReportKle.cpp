/*
 * Replaces the jury block and page footer of the alpine document. PrintJury loads the forerunners
 * of the current run into the shared database object, prints a row for those with a time, then has
 * that object work out the retained base time and derives the medal limits from it. ForerunnerTime
 * turns every time computed here into text, using the format of the "Tps" column, so the
 * forerunners have to be loaded before it is of use.
 */
#include "documents/ReportKle.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"

CReportKle::CReportKle(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                       CWnd* parent, ReportRunOptions* options)
    : CReportAlpin(show, base, name, title, results, parent, options) {}

CReportKle::~CReportKle() = default;

// Zero stands for "no time" and gives an empty text, which leaves the cell blank instead of
// printing a zero time.
CString CReportKle::ForerunnerTime(int milliseconds) const {
  if (milliseconds == 0) return CString();
  // Base times are whole milliseconds: they print in the format of the
  // forerunners' own times.
  CSqlTable* ouvreurs = m_base ? m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur") : nullptr;
  CString format;
  if (ouvreurs && ouvreurs->FindColumn("Tps") >= 0)
    format = ouvreurs->GetRecord().GetField(ouvreurs->FindColumn("Tps"))->GetFormat();
  CString out;
  CSqlChrono(milliseconds).Format(out, format.IsEmpty() ? nullptr : format.GetString());
  return out;
}

// The column widths are multiples of the character width, with one left free between columns: 50
// wide from L, then 9 wide from 51, 61 and 71. Titles and rows repeat the same offsets, so change
// them together.
void CReportKle::PrintJury() {
  if (!m_base) return;
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  const int h = m_rowHeight, cw = m_rowWidth;
  const CString RF = m_fntEveryRow, tail = RowFontTail();
  if (m_doc) {
    SetY(GetY() + 50);
    m_doc->Line(L, GetY(), R, GetY());
    SetY(GetY() + 50);
    DocWrite(m_doc, L, GetY(), R, FREE, m_fntHeaderPlus);
  }
  m_base->LoadOuvreursManche(m_base->GetCodeEvenement(), -1, m_base->GetManche());
  CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur");
  const int y = GetY();
  if (m_doc) {
    DocWrite(m_doc, L, y, -50 * cw, -h, "[N U " + tail + "Ouvreur");
    DocWrite(m_doc, L + 51 * cw, y, -9 * cw, -h, "[N U R " + tail + "Handicap");
    DocWrite(m_doc, L + 61 * cw, y, -9 * cw, -h, "[N U R " + tail + "Tps Réalisé"_w);
    DocWrite(m_doc, L + 71 * cw, y, -9 * cw, -h, "[N U R " + tail + "Tps Base");
  }
  int r = y + h;
  if (!ouvreurs) return;
  for (int i = 0; m_doc && i < ouvreurs->GetNbRows(); ++i) {
    // A forerunner without a time is skipped before r moves down, so the list shows no gap for
    // him.
    if (ouvreurs->IsNull("Tps", i) || ouvreurs->GetLong("Tps", i) == 0) continue;
    CString name = ouvreurs->GetString("Nom", i) + " " + ouvreurs->GetString("Prenom", i);
    if (!ouvreurs->IsNull("Matric", i)) name += " (N°carte:"_w + ouvreurs->GetString("Matric", i) + ")";
    DocWrite(m_doc, L, r, -50 * cw, -h, RF + name);
    DocWrite(m_doc, L + 51 * cw, r, -9 * cw, -h, "[N R " + tail + ouvreurs->GetString("Handicap", i));
    DocWrite(m_doc, L + 61 * cw, r, -9 * cw, -h, "[N R " + tail + ouvreurs->GetString("Tps", i));
    // A null base becomes 0, which ForerunnerTime prints as blank.
    const int base = ouvreurs->IsNull("Base", i) ? 0 : ouvreurs->GetLong("Base", i);
    DocWrite(m_doc, L + 71 * cw, r, -9 * cw, -h, "[N R " + tail + ForerunnerTime(base));
    r += h;
  }
  int bestRow = -1;
  // This runs even without a document to print on; the return below skips only the printing. The
  // result is in milliseconds, and the medal scale appears only when it is above 0.
  const int b = m_base->ComputeHandicaps(*ouvreurs, m_base->IsDistanceNonEuro(), bestRow);
  if (!m_doc) return;
  if (b > 0) {
    DocWrite(m_doc, L, r, FREE, -h, RF + "Temps de Base Retenu : " + ForerunnerTime(b));
    m_base->LoadMedailles(m_base->GetCodeDiscipline(), m_base->GetCodeSaison());
    CSqlTable* medailles = m_base->GetTable("Medaille");
    const int count = medailles ? medailles->GetNbRows() : 0;
    // The scale stops at the first medal with an empty label, even if more rows follow. The three
    // loops share this test and the same 300 step, which keeps label, percentage and time of a
    // medal in one column.
    auto ends = [&](int m) { return medailles->GetString("Libelle", m).IsEmpty(); };
    int X = GetY();
    for (int m = 0, x = L + 300; m < count && !ends(m); ++m, x += 300)
      DocWrite(m_doc, x, X, R, -h, "[N U " + tail + medailles->GetString("Libelle", m));
    X += h;
    DocWrite(m_doc, L, X, R, FREE, "Pourcentage");
    for (int m = 0, x = L + 300; m < count && !ends(m); ++m, x += 300)
      DocWrite(m_doc, x, X, R, FREE, RF + FormatDouble("%-6.2lf%%", medailles->GetDouble("Borne_sup", m)));
    X += h;
    DocWrite(m_doc, L, X, R, FREE, "Temps");
    for (int m = 0, x = L + 300; m < count && !ends(m); ++m, x += 300) {
      // The bound is a percentage over the base time. With b = 40000 and a bound of 25, (0.25 +
      // 1.0) * 40000 gives 50000 ms; the cast then drops any fraction of a millisecond.
      const double t = (medailles->GetDouble("Borne_sup", m) / 100.0 + 1.0) * b;
      DocWrite(m_doc, x, X, R, FREE, RF + ForerunnerTime(static_cast<int>(t)));
    }
  }
  SetY(GetY() + 50);
  m_doc->Line(L, GetY(), R, GetY());
  SetY(GetY() + 50);
}

void CReportKle::PrintTrailer() {
  if (!m_doc || !m_base || m_piedPage == 0) return;
  int y = Resolve(BOTTOMMARGIN);
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  DocWrite(m_doc, L, y, R, FREE, m_fntTrailer);
  DocWrite(m_doc, L, y, R, FREE, Field("Epreuve", "Date_epreuve") + " / " + Field("Evenement", "Station"));
  DocWrite(m_doc, L, y, R, FREE, "[N R] " + FormatInt("Page n°%-ld"_w, m_doc->GetInsertPage()));
  y += m_trailerHeight;
  DocWrite(m_doc, L, y, R, FREE, m_fntRupture);
  const CString comment = Field("Evenement", "Commentaire");
  // The comment is rendered first with the font it is printed in, because RENDERWIDTH gives the
  // width of the last rendered text. With L = 100, R = 2000 and w = 500 it starts at 100 + 1400 /
  // 2 = 800.
  m_doc->RenderText(m_fntRupture + comment);
  const int w = m_doc->ResolvePosition(RENDERWIDTH);
  // Centred between the margins.
  DocWrite(m_doc, L + (R - L - w) / 2, y, R, FREE, comment);
}
