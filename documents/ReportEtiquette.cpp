/*
 * Prints one label per results row by turning each grid cell into the page's margins, so that the
 * drawing code can place text with the ordinary margin positions. Run breaks the page after each
 * full sheet and hands every row to PrintRow or PrintAddressLabel; both call StartLabel first,
 * which asks the virtual GetLabelRect for the cell. The constructor must have set the grid sizes
 * before that. The medal variant filters the table in its constructor and replaces only the cell
 * geometry and the label's content.
 */
#include "documents/ReportEtiquette.h"

#include <string>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"

const char* CReportEtiquette::BadCountMessage() {
  return "Impression impossible : le nombre de lignes et de colonnes d'étiquettes doit être d'au moins 1 ! "_w;
}

CReportEtiquette::CReportEtiquette(bool show, CBase* base, int labelsPerRow, const CString& name,
                                   const CString& title, CSqlTableChrono* results, CWnd* parent, int rowsPerPage,
                                   ReportRunOptions* options)
    : CReportSki(parent, name, title, results, base, show, options, true) {
  // Refusal leaves the object alive but without a document, and m_refused makes Run and the
  // derived constructor return at once. The grid counts then keep their defaults of 1.
  if (labelsPerRow < 1 || rowsPerPage < 1) {
    // The counts divide the page.
    AfxMessageBox(BadCountMessage(), MB_OK);
    if (m_doc) CloseDocument(m_doc);
    m_doc = nullptr;
    m_refused = true;
    return;
  }
  m_rowsPerPage = rowsPerPage;
  m_labelsPerRow = labelsPerRow;
  m_labelsPerPage = rowsPerPage * labelsPerRow;
  const int w = m_doc ? m_doc->GetPageWidth() : 0, h = m_doc ? m_doc->GetPageHeight() : 0;
  m_usableWidth = w - m_rightMargin - m_leftMargin;
  m_usableHeight = h - m_bottomMargin - m_topMargin;
  // Integer division: a usable width of 2000 with 3 labels gives 666, and the 2 left over stay
  // unused at the right.
  m_labelWidth = m_usableWidth / m_labelsPerRow;
  m_labelHeight = m_usableHeight / m_rowsPerPage;
}

CReportEtiquette::~CReportEtiquette() = default;

void CReportEtiquette::Run() {
  if (m_refused) return;
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  const int n = m_results ? m_results->GetNbRows() : 0;
  for (int i = 0; i < n; ++i) {
    // The break comes before the first label of each following sheet, so a full last sheet is not
    // followed by a blank one. With 24 labels per sheet it falls at rows 24 and 48.
    if (i > 0 && i % m_labelsPerPage == 0 && m_doc) m_doc->PageBreak();
    if (m_name == "ETIQUETTE_ADR")
      PrintAddressLabel(i);
    else
      PrintRow(i);
    // The product is formed in 64 bits so that i * 100 cannot overflow on a large row count.
    if (m_doc) m_doc->SetProgress(static_cast<int>(static_cast<long long>(i) * 100 / n));
  }
  if (m_doc) m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

void CReportEtiquette::GetLabelRect(int n, CRect& rect) {
  const int k = n % m_labelsPerPage;
  const int column = k % m_labelsPerRow, line = k / m_labelsPerRow;
  rect.left = column * m_labelWidth + m_leftMargin + 50;
  // Every sheet's grid starts at the top margin its height was measured
  // from; the following pages' margin would push the last row off the sheet.
  rect.top = line * m_labelHeight + m_topMargin;
  // As far in from the cell's right as from its left: the right-hand label
  // ends inside the page's margin.
  rect.right = rect.left + m_labelWidth - 100;
  rect.bottom = rect.top + m_labelHeight;
}

// Has to run before any margin position is resolved for the label, because LEFTMARGIN, TOPMARGIN
// and BOTTOM are meant relative to it. The right and bottom values passed are coordinates of the
// cell's edges, not margin widths.
void CReportEtiquette::StartLabel(int row) {
  CRect rect;
  GetLabelRect(row, rect);
  if (m_doc) m_doc->SetPageMargins(rect.left, rect.top, rect.right, rect.bottom);
}

void CReportEtiquette::PrintRow(int row) {
  StartLabel(row);
  const CString entite = m_base ? m_base->GetCodeEntite() : CString();
  const CString activite = m_base ? m_base->GetCodeActivite() : CString();
  const int top = Resolve(TOPMARGIN);
  DocWrite(m_doc, LEFTMARGIN, top, FREE, FREE, m_fntEveryRow + m_results->GetString("CodeReduit", row));
  CString place;
  if (activite != "ALP")
    place = m_results->GetString("Nation", row) + " " + m_results->GetString("Comite", row);
  else
    place = m_results->GetString(entite == "FIS" ? "Nation" : "Comite", row);
  // Mid(1) drops the font string's opening bracket so that its attributes continue the bracket
  // opened here.
  DocWrite(m_doc, LEFTMARGIN, top, RIGHTMARGIN, FREE, "[R " + m_fntHeader.Mid(1) + place);
  DocWrite(m_doc, LEFTMARGIN, BOTTOM, FREE, FREE, m_fntHeader + m_results->GetString("Identite", row));
  if (entite == "VSN" || entite == "KLE")
    DocWrite(m_doc, LEFTMARGIN, BOTTOM, FREE, FREE, m_fntHeader + "Points = " + m_results->GetString("Point", row));
  if (entite == "FIS") {
    // Four cells across the label's inner width, 50 in from each side.
    const int g = (m_labelWidth - 100) / 4;
    std::vector<int> columns;
    for (int i = 0; i < m_columns.GetSize(); ++i)
      if (!FisListType(m_columns[i]->m_name).IsEmpty()) columns.push_back(i);
    // Without a points column in the report's layout the ranking query is not run at all.
    if (columns.empty()) return;
    if (!m_fisPointsLoaded) LoadFisPoints();
    const CString code = m_results->GetString("Code_coureur", row);
    const int left = Resolve(LEFTMARGIN);
    // y is read once per line so that all cells share the same height, then again after the
    // headings to place the values under them.
    int y = GetY();
    for (size_t k = 0; k < columns.size(); ++k)
      DocWrite(m_doc, left + static_cast<int>(k) * g, y, -g, FREE, m_fntEveryRow + m_columns[columns[k]]->m_label);
    y = GetY();
    for (size_t k = 0; k < columns.size(); ++k) {
      // A competitor without points on a list gets a blank cell, which keeps the following values
      // under their headings.
      const auto it = m_fisPoints.find({code.str(), FisListType(m_columns[columns[k]]->m_name).str()});
      DocWrite(m_doc, left + static_cast<int>(k) * g, y, -g, FREE,
               m_fntEveryRow + (it == m_fisPoints.end() ? CString() : it->second));
    }
  }
}

// Serves both as the test for a points column and as half of the lookup key, so the values
// returned here must stay the same as those in the query of LoadFisPoints.
CString CReportEtiquette::FisListType(const CString& column) {
  if (column == "@FIS_PTS_D") return "IADH";
  if (column == "@FIS_PTS_S") return "IASL";
  if (column == "@FIS_PTS_G") return "IAGS";
  if (column == "@FIS_PTS_SG") return "IASG";
  return CString();
}

void CReportEtiquette::LoadFisPoints() {
  // Set before anything can fail, so that an absent table or column leaves the cells blank instead
  // of repeating the attempt for each label.
  m_fisPointsLoaded = true;
  m_fisPoints.clear();
  CSqlTable* classement = m_base ? m_base->GetTable("Classement_Coureur") : nullptr;
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!classement || !engine) return;
  // The event's competitors on the four discipline lists of its list, in one statement.
  CSqlTable rankings(*classement, false);
  engine->SelectInto(&rankings, "Select * From Classement_Coureur Where Code_liste = " +
                                    CString(std::to_string(m_base->GetCodeListe()).c_str()) +
                                    " And Type_Classement In ('IADH', 'IASL', 'IAGS', 'IASG')"
                                    " And Code_coureur In (Select Code_coureur From Resultat Where Code_evenement = " +
                                    CString(std::to_string(m_base->GetCodeEvenement()).c_str()) + ")");
  const int code = rankings.FindColumn("Code_coureur"), type = rankings.FindColumn("Type_Classement"),
            pts = rankings.FindColumn("Pts");
  if (code < 0 || type < 0 || pts < 0) return;
  // Null points make no entry. If a competitor has several rows for one list type, the last one
  // read wins.
  for (int r = 0; r < rankings.GetNbRows(); ++r)
    if (!rankings.IsNullAt(pts, r))
      m_fisPoints[{rankings.GetStringAt(code, r).str(), rankings.GetStringAt(type, r).str()}] =
          rankings.GetStringAt(pts, r);
}

void CReportEtiquette::PrintAddressLabel(int row) {
  // Loaded with the first label only, so printing has to start at row 0, as Run does.
  if (row == 0 && m_base) m_base->LoadTableEvenement("Resultat_Adresse", m_base->GetCodeEvenement());
  StartLabel(row);
  DocWrite(m_doc, LEFTMARGIN, TOPMARGIN, FREE, FREE, m_fntEveryRow + m_results->GetString("Identite", row));
  CSqlTable* addresses = m_base ? m_base->GetTable("Resultat_Adresse") : nullptr;
  if (!addresses) return;
  const CString code = m_results->GetString("Code_coureur", row);
  int found = -1;
  for (int r = 0; r < addresses->GetNbRows() && found < 0; ++r)
    if (addresses->GetString("Code_coureur", r) == code) found = r;
  // A competitor without an address row keeps a label with the name alone.
  if (found < 0) return;
  const int left = Resolve(LEFTMARGIN);
  int y = GetY();
  auto line = [&](const CString& text) {
    y += m_rowHeight;
    DocWrite(m_doc, left, y, FREE, FREE, m_fntEveryRow + text);
  };
  // The name stands on this line, and the helper moves down before it writes, so the first address
  // line falls one row below. Empty address parts take no space: without Adresse2, Adresse3 comes
  // two rows below the name and the town three.
  y = Resolve(TOPMARGIN);
  for (const char* column : {"Adresse1", "Adresse2", "Adresse3"}) {
    const CString text = addresses->GetString(column, found);
    if (!text.IsEmpty()) line(text);
  }
  line(addresses->GetString("Code_postal", found) + " " + addresses->GetString("Ville", found));
  line(addresses->GetString("Tel", found));
}

// ---- ski-school medal labels

CReportEtiquetteKle::CReportEtiquetteKle(const CString& name, const CString& title, CSqlTableChrono* results,
                                         CBase* base, int rowsPerPage, int labelsPerRow, bool show,
                                         ReportRunOptions* options, CWnd* parent)
    : CReportEtiquette(show, base, labelsPerRow, name, title, results, parent, rowsPerPage, options) {
  // The base constructor has already run, so a refused grid stops here before any loading or
  // filtering.
  if (m_refused || !m_base || !m_results) return;
  const int e = m_base->GetCodeEvenement();
  m_base->LoadOuvreursManche(e, -1, m_base->GetManche());
  if (CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur")) {
    int bestRow = -1;
    const int best = m_base->ComputeHandicaps(*ouvreurs, m_base->IsDistanceNonEuro(), bestRow);
    // A result below 1 counts as no base time, and m_baseTime stays empty. Otherwise the time
    // takes the format of the Tps1 column, to match the achieved time printed below it.
    if (best >= 1) {
      const int tps1 = m_results->FindColumn("Tps1");
      CSqlChrono time(best);
      time.Format(m_baseTime, tps1 >= 0 ? m_results->GetRecord().GetField(tps1)->GetFormat().GetString() : nullptr);
    }
  }
  m_date = Field("Epreuve", "Date_epreuve");
  m_station = Field("Evenement", "Station");
  const int medal = m_results->FindColumn("Medaille");
  // Only rows with a medal remain, removed from the end so that indexes stay valid; without a
  // Medaille column none do. This happens before Run counts the rows, so the labels follow each
  // other without gaps.
  for (int r = m_results->GetNbRows() - 1; r >= 0; --r)
    if (medal < 0 || m_results->IsNullAt(medal, r)) m_results->RemoveRows(r, 1);
  if (m_labelsPerRow > 3) {
    m_fntEveryRow = "[N 'Arial Narrow' S 7]";
    if (m_doc) {
      // Renders a sample character to measure the new font, because PrintRow spaces its lines by
      // m_rowHeight and its columns by m_rowWidth.
      m_doc->RenderText(m_fntEveryRow + "X");
      m_rowHeight = m_doc->ResolvePosition(RENDERHEIGHT);
      m_rowWidth = m_doc->ResolvePosition(RENDERWIDTH);
    }
  }
  if (m_rowsPerPage == 14) {
    m_labelHeight = 200;
    m_offset = 40;
  }
}

CReportEtiquetteKle::~CReportEtiquetteKle() = default;

// Unlike the base grid, columns are counted from the page's edge and the side margins are taken
// off inside each cell. With a label width of 500 and side margins of 20, column 1 runs from 520
// to 980. m_offset shifts the lines only.
void CReportEtiquetteKle::GetLabelRect(int n, CRect& rect) {
  const int k = n % m_labelsPerPage;
  const int column = k % m_labelsPerRow, line = k / m_labelsPerRow;
  rect.left = column * m_labelWidth + m_leftMargin;
  rect.top = line * m_labelHeight + m_offset + m_topMargin;
  rect.right = column * m_labelWidth + m_labelWidth - m_rightMargin;
  rect.bottom = line * m_labelHeight + m_offset + m_labelHeight - m_bottomMargin;
}

void CReportEtiquetteKle::PrintRow(int row) {
  StartLabel(row);
  // Horizontal places are multiples of the measured character width: with x0 = 100 and c = 10,
  // values start at 160 and the second caption at 230. A font change therefore moves the whole
  // layout with it.
  const int x0 = Resolve(LEFTMARGIN), c = m_rowWidth, h = m_rowHeight;
  // Without its opening bracket the row font can follow other attributes: "[N U " and "N 'Arial
  // Narrow' S 7]" join into one bracket.
  const CString F = m_fntEveryRow.Mid(1);
  int y = Resolve(TOPMARGIN);
  DocWrite(m_doc, LEFTMARGIN, y, RIGHTMARGIN, FREE, "[N B CE " + F + m_results->GetString("Identite", row));
  y += h;
  DocWrite(m_doc, x0, y, FREE, FREE, "[N U " + F + "Base :");
  DocWrite(m_doc, x0 + 6 * c, y, -6 * c, FREE, "[N R " + F + m_baseTime);
  DocWrite(m_doc, x0 + 13 * c, y, FREE, FREE, m_fntEveryRow + "le " + m_date);
  y += h;
  DocWrite(m_doc, x0, y, FREE, FREE, "[N U " + F + "Réalisé : "_w);
  DocWrite(m_doc, x0 + 6 * c, y, -6 * c, FREE, "[N R " + F + m_results->GetString("Tps1", row));
  DocWrite(m_doc, x0 + 13 * c, y, FREE, FREE, "[N U " + F + "N° :"_w);
  // Leaves out the first three characters of the code, so "ABC1234" prints as "1234".
  DocWrite(m_doc, x0 + 16 * c, y, FREE, FREE, m_fntEveryRow + m_results->GetString("Code_coureur", row).Mid(3));
  y += h;
  DocWrite(m_doc, x0, y, FREE, FREE, "[N U " + F + "Points : ");
  DocWrite(m_doc, x0 + 6 * c, y, -6 * c, FREE,
           "[N R " + F + FormatDouble("%6.2lf", m_results->GetDouble("Pts1", row)));
  DocWrite(m_doc, x0 + 13 * c, y, FREE, FREE, "[N U " + F + "Niv.:");
  DocWrite(m_doc, x0 + 17 * c, y, FREE, FREE, "[N B " + F + m_results->GetString("Medaille", row));
}
