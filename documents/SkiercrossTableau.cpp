/*
 * Draws a knockout bracket, from the first heats at the left to the final at the right, and stores
 * ranking keys for the competitors on the way. The entry function at the end derives heat size,
 * column width and font from the number of rows, then draws logos, title and first round in that
 * order. The first round hands the top and bottom of its heats to the next one, which places its
 * own heats between them and passes those on until the last round. The keys gather in a map during
 * the drawing and reach the database together afterwards.
 */
#include "documents/SkiercrossTableau.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "editionfiles/EditionType.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "results/WriteBack.h"
#include "print/ReportPreviewDialog.h"
#include "results/KoSeeding.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"

namespace {

// Builds the name of a per-round column: "Tps_chrono" with 2 gives "Tps_chrono2".
CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// The column's display text, empty when the table has no such column.
CString Cell(const CSqlTableChrono& t, const CString& column, int row) {
  const int c = t.FindColumn(column);
  return c >= 0 && row >= 0 && row < t.GetNbRows() ? t.GetStringAt(c, row) : CString();
}

}  // namespace

// Builds a text key that sorts upwards from best to worst. The letter falls as the round rises (Y
// for round 1, X for 2, W for 3), so whoever went further comes first, and within a round the
// four-digit place decides. Third place in round 2 gives X0003.
CString HeatCriterion(const CString& placeText, int round, bool smallFinal) {
  int v = std::atoi(placeText);
  // Empty, non-numeric, zero and negative places all become 999, behind the real places of the
  // heat.
  if (v < 1) v = 999;
  // Puts the whole small final behind the final of the same round: an unplaced finalist has 0999,
  // the small final's winner 1001.
  if (smallFinal) v += 1000;
  CString out;
  out.Format("%c%04d", static_cast<char>(90 - round), v);
  return out;
}

CString SkiercrossFieldMessage(int riders) {
  return FormatInt("Tableau impossible : %-d concurrents, le tableau se fait pour 4, 6, 8, 12, 16, 24, 30, 32, 48, 64 "
                   "ou 128 concurrents !"_w,
                   riders);
}

// Puts the key into the table's row and into the map. The map is keyed by competitor code, so it
// survives a later sort of the rows, and a second call for the same competitor replaces the key.
// As rounds are drawn in rising order, the key of the last round reached remains.
void SkiercrossTableau::WriteHeatCriterion(const CString& placeText, int row, int round, bool small) {
  if (!results || row < 0 || row >= results->GetNbRows()) return;
  const CString criterion = HeatCriterion(placeText, round, small);
  const int c = results->FindColumn("Critere");
  if (c >= 0) results->SetStringAt(c, row, criterion);
  const CString code = Cell(*results, "Code_coureur", row);
  if (!code.IsEmpty()) criteria[code.GetString()] = criterion;
}

// Saves the gathered keys, limited to the current event. The statements succeed or fail together,
// so a failure leaves no half-updated ranking. Without a base or without keys there is nothing to
// do, which counts as success.
bool SkiercrossTableau::WriteCriteria() {
  if (!base || criteria.empty()) return true;
  CompetitorUpdate update("Resultat", {"Critere"}, FormatInt("Code_evenement = %-d", base->GetCodeEvenement()));
  for (const auto& [code, criterion] : criteria) update.Add(code.c_str(), {"'" + SqlEscapeQuotes(criterion) + "'"});
  CString error;
  if (ExecuteAllOrNothing(base->GetEngine(), update.Statements(), &error)) return true;
  AfxMessageBox("Tableau : les critères des concurrents n'ont pas pu être enregistrés, rien n'a été écrit. "_w + error,
                MB_OK);
  return false;
}

CString SkiercrossTableau::GetCompetitorSuffix(int row, int n) const {
  if (suffixColumns.IsEmpty()) return CString();
  CString list = suffixColumns;
  // The two per-round names get the round number before the list is parsed: in round 2, "Penalite"
  // is read from "Penalite2". Other column names stay the same for all rounds.
  list.Replace("Penalite", Run("Penalite", n));
  list.Replace("Tps_chrono", Run("Tps_chrono", n));
  std::vector<int> columns = results->ParseColumnList(list);
  CString text;
  // The first column the parser could not find (a negative position) ends the suffix; the columns
  // after it are not printed either.
  for (size_t i = 0; i < columns.size() && columns[i] >= 0; ++i) {
    if (i) text += "-";
    text += results->GetStringAt(columns[i], row);
  }
  return text.IsEmpty() ? CString() : " (" + text + ")";
}

// Looks at round n - 1, so n must be at least 2. A non-blank Info text takes precedence over the
// Tps_chrono value: boxes of round 2 show Info1, or else Tps_chrono1.
CString SkiercrossTableau::GetPreviousRoundResult(int row, int n) const {
  CString info = Cell(*results, Run("Info", n - 1), row);
  info.Trim();
  if (!info.IsEmpty()) return info;
  return Cell(*results, Run("Tps_chrono", n - 1), row);
}

void SkiercrossTableau::DrawTableauLogos() {
  CReportPreviewDialog* doc = document;
  const CString set = context.GetText("PAGE", doc->GetInsertPage() == 1 ? "LogoPage1" : "LogoPage2", "");
  if (set.IsEmpty()) return;
  context.GetLogo(set);
  context.GetLogoGeometry(doc->GetPageWidth(), doc->GetPageHeight());
  CSqlTable& logos = context.GetLogoTable();
  if (logos.GetNbRows() == 0) return;
  // The logos are placed freely on the page, so the position, pen, section and picture fit are
  // noted here and put back after the loop; otherwise they would affect what is drawn next.
  const int bottom = doc->ResolvePosition(BOTTOM);
  const CLytContext& c = doc->Context();
  const int pen = c.m_penSize, penStyle = c.m_penStyle;
  const COLORREF penColour = c.m_penColor;
  const CString section = doc->GetSection();
  const int fit = c.m_pictureFit;
  doc->SetSection("LOGO");
  doc->SetPen(0, penStyle, penColour);
  for (int r = 0; r < logos.GetNbRows(); ++r) {
    const int x = logos.GetLong("x", r), y = logos.GetLong("y", r);
    const int x2 = logos.GetLong("x2", r), y2 = logos.GetLong("y2", r);
    const CString file = logos.GetString("Ref", r);
    // A y2 of 999990 leaves the height free, and an x2 of 999990 along with it leaves the width
    // free too. The lowest edge of the pictures is kept in logosBottom for the first round.
    if (y2 != 999990) {
      doc->SetPictureFit(2);
      logosBottom = std::max(logosBottom, DocPicture(doc, x, y, x2, y2, file));
    } else if (x2 == 999990) {
      doc->SetPictureFit(3);
      logosBottom = std::max(logosBottom, DocPicture(doc, x, y, FREE, FREE, file));
    } else {
      doc->SetPictureFit(2);
      logosBottom = std::max(logosBottom, DocPicture(doc, x, y, x2, FREE, file));
    }
  }
  doc->SetPictureFit(fit);
  doc->SetPen(pen, penStyle, penColour);
  doc->SetPosition(BOTTOM, bottom);
  doc->SetSection(section);
}

void SkiercrossTableau::DrawTableauTitle() {
  // The caller's header wins; the event's name is used only when it is empty.
  if (header.IsEmpty()) header = base ? base->GetEvenementText("Nom") : CString();
  const bool portrait = results->GetNbRows() == 64;
  DocWrite(document, portrait ? 1000 : 1505, 100, portrait ? 1900 : 2890, FREE, titleStyle + header);
}

// Draws one rider line as three adjoining boxes: bib, identity with suffix, and previous result.
// The outer two are four characters wide. A negative row draws the same boxes empty, so a place in
// the heat not yet filled keeps its line.
void SkiercrossTableau::DrawBoxes(int x, int y, int row, int round) {
  const int cw4 = 4 * charWidth;
  const bool found = row >= 0;
  CString identity = found ? Cell(*results, "Identite", row) + GetCompetitorSuffix(row, round) : CString();
  DocWriteBox(document, x, y, -cw4, -rowHeight, bibStyle + Mid() + (found ? Cell(*results, "Dossard", row) : ""));
  DocWriteBox(document, x + cw4, y, x + width - cw4, -rowHeight, fontStyle + identity);
  DocWriteBox(document, x + width - cw4, y, x + width, -rowHeight,
              resultStyle + Mid() + (found ? GetPreviousRoundResult(row, round) : ""));
}

void SkiercrossTableau::DrawFirstRound() {
  CReportPreviewDialog* doc = document;
  CSqlTableChrono& t = *results;
  // Measures a sample in the chosen font, boxed for the row height and plain for the character
  // width and text height. Later rounds reuse these values, so this must come before any heat is
  // drawn.
  doc->RenderBoxText(fontStyle + "X");
  rowHeight = doc->ResolvePosition(RENDERHEIGHT);
  if (t.GetNbRows() == 32) rowHeight -= 2;
  DocRender(doc, fontStyle + "X");
  charWidth = doc->ResolvePosition(RENDERWIDTH);
  textHeight = doc->ResolvePosition(RENDERHEIGHT);

  t.Sort("Rang1");
  // The first heat below the page's logos, which would hide it.
  int y = std::max(rounds == 1 ? 280 : 80, logosBottom > 0 ? logosBottom + 25 : 0);
  std::vector<std::pair<int, int>> heats;
  int start = y;
  const int duel = t.FindColumn("Duel1");
  for (int i = 0; i < t.GetNbRows(); ++i) {
    // A heat ends where Duel1 changes from one row to the next. This relies on the sort by Rang1
    // keeping the riders of a heat together.
    if (i > 0 && t.GetLongAt(duel, i, 0) != t.GetLongAt(duel, i - 1, 0)) {
      heats.push_back({start, y});
      y += 25;
      start = y;
    }
    WriteHeatCriterion(Cell(t, "Tps_chrono1", i), i, 1, false);
    CString identity = Cell(t, "Identite", i) + GetCompetitorSuffix(i, 1);
    CString bib = Cell(t, "Dossard", i);
    // An identity starting with "..." marks an empty place: its boxes are drawn blank.
    if (identity.Left(3) == "...") identity = bib = CString();
    DocWriteBox(doc, 80, y, -4 * charWidth, -rowHeight, bibStyle + Mid() + bib);
    DocWriteBox(doc, 80 + 4 * charWidth, y, 80 + width, -rowHeight, fontStyle + identity);
    y += rowHeight;
  }
  heats.push_back({start, y});
  if (rounds >= 2) {
    DrawRound(2, 80 + width, heats);
    return;
  }
  // With a single round there is no next column, so the ranking goes below the heat. The new row
  // order does no harm to the keys, which are already gathered by competitor code.
  t.Sort("Tps_chrono1");
  y += 50;
  for (int i = 0; i < heatSize && i < t.GetNbRows(); ++i) {
    DocWrite(doc, 80, y, -4 * charWidth, FREE, "[N B C Red R " + Mid() + Cell(t, "Tps_chrono1", i) + ")");
    DocWrite(doc, 80 + 4 * charWidth, y, 80 + width, FREE,
             "[N B C Red " + Mid() + Cell(t, "Identite", i) + GetCompetitorSuffix(i, 1));
    y += textHeight;
  }
}

// Draws round d to the right of the column ending at e, then calls itself for the next round. Each
// pair of previous heats feeds one heat here, so four spans give two heats, then one.
void SkiercrossTableau::DrawRound(int d, int e, const std::vector<std::pair<int, int>>& previous) {
  CReportPreviewDialog* doc = document;
  CSqlTableChrono& t = *results;
  const int x = e + gap;
  const int heats = static_cast<int>(previous.size()) / 2;
  std::vector<std::pair<int, int>> mine;
  for (int h = 0; h < heats; ++h) {
    const auto& a = previous[2 * h];
    const auto& b = previous[2 * h + 1];
    // Centres the heat between its two feeders. With spans 100-300 and 325-525, four riders and
    // rows of 50, the centre is 312 and the heat starts at 312 - 100 = 212.
    int y = (a.first + b.second) / 2 - heatSize * rowHeight / 2;
    const int top = y;
    for (int m = 1; m <= heatSize; ++m) {
      const int row = t.FindDuelRow(d, h + 1, m);
      DrawBoxes(x, y, row, d);
      if (row >= 0) WriteHeatCriterion(Cell(t, Run("Tps_chrono", d), row), row, d, false);
      y += rowHeight;
    }
    mine.push_back({top, y});
    const int middle = (top + y) / 2;
    doc->Line(e, (a.first + a.second) / 2, x, middle);
    doc->Line(e, (b.first + b.second) / 2, x, middle);
    // What follows belongs to the final alone, which is the first heat of the last round.
    if (d != rounds || h != 0) continue;

    // The final: its ranking, then the small final's.
    std::unique_ptr<CSqlTable> final = t.BuildDuelTable(rounds, true);
    int finalists = 0;
    if (final) {
      DocWrite(doc, x + 5 * charWidth, y + 50, FREE, -textHeight, "[N B U C Red " + Mid() + "GRANDE FINALE");
      y += 50 + textHeight;
      for (int r = 0; r < final->GetNbRows(); ++r) {
        const int row = final->GetLong("Index", r);
        if (row < 0 || row >= t.GetNbRows()) continue;
        const CString place = Cell(t, Run("Tps_chrono", rounds), row);
        DocWrite(doc, x, y, -4 * charWidth, FREE, "[N B C Red R " + Mid() + place + ")");
        DocWrite(doc, x + 5 * charWidth, y, x + width, FREE,
                 "[N B C Red " + Mid() + Cell(t, "Dossard", row) + "-" + Cell(t, "Identite", row) +
                     GetCompetitorSuffix(row, rounds));
        WriteHeatCriterion(place, row, rounds, false);
        ++finalists;
        y += textHeight;
      }
      std::unique_ptr<CSqlTable> small = smallFinal ? t.BuildDuelTable(rounds, false) : nullptr;
      if (small) {
        DocWrite(doc, x + 5 * charWidth, y + 50, FREE, -textHeight, "[N B U C Blue " + Mid() + "PETITE FINALE");
        y += 50 + textHeight;
        for (int r = 0; r < small->GetNbRows(); ++r) {
          const int row = small->GetLong("Index", r);
          if (row < 0 || row >= t.GetNbRows()) continue;
          const CString placeText = Cell(t, Run("Tps_chrono", rounds), row);
          const int place = std::atoi(placeText);
          // Places in the small final continue after the riders listed in the final: with 4
          // finalists, its winner is shown as "5)". A rider without a place gets no number.
          const CString shown = place > 0 ? FormatInt("%-d)", place + finalists) : CString();
          DocWrite(doc, x, y, -4 * charWidth, FREE, "[N B C Blue R " + Mid() + shown);
          DocWrite(doc, x + 5 * charWidth, y, x + width, FREE,
                   "[N B C Blue " + Mid() + Cell(t, "Dossard", row) + "-" + Cell(t, "Identite", row) +
                       GetCompetitorSuffix(row, rounds));
          // The criterion keeps the place in the small final (W1002 for its second).
          WriteHeatCriterion(placeText, row, rounds, true);
          y += textHeight;
        }
      }
    } else if (smallFinal) {
      // Without a final table, the small final is drawn as a start list instead of a ranking. A
      // lane with no rider draws nothing but still takes up its row.
      DocWrite(doc, x + 5 * charWidth, y + 50, FREE, -rowHeight, "[N B U " + Mid() + "DEPART PETITE FINALE");
      y += 50 + rowHeight;
      for (int lane = 1; lane <= heatSize; ++lane) {
        const int row = t.FindLaneRow(rounds, lane);
        if (row >= 0) DrawBoxes(x, y, row, rounds);
        y += rowHeight;
      }
    }
  }
  if (rounds >= d + 1) DrawRound(d + 1, x + width, mine);
}

bool PrintSkiercrossTableau(const CString& title, CSqlTableChrono* results, CBase* base, CWnd* parent,
                            const CString& suffixColumns, const CString& header, bool show) {
  if (!results) return false;
  const int riders = results->GetNbRows();
  SkiercrossTableau s;
  s.results = results;
  s.base = base;
  s.parent = parent;
  s.suffixColumns = suffixColumns;
  s.header = header;
  s.rounds = GetKoRoundCount(riders);
  // An unsupported field size stops here, before any question is asked or a document opened.
  if (s.rounds < 1) {
    AfxMessageBox(SkiercrossFieldMessage(riders), MB_OK);
    return false;
  }
  // Fields divisible by 6, such as 12, 24 or 48, run in heats of six; others, such as 8, 16 or 32,
  // in heats of four.
  s.heatSize = riders % 6 == 0 ? 6 : 4;
  s.gap = riders == 64 || riders == 128 ? 50 : 100;
  if (riders == 64)
    s.width = (38 - (s.rounds - 1)) * 50 / s.rounds;
  else if (riders == 128)
    s.width = (80 - (s.rounds - 1)) * 50 / s.rounds;
  else
    s.width = (2810 - 100 * (s.rounds - 1)) / s.rounds;
  s.fontStyle = riders == 32   ? "[N 'Arial Narrow' S 8]"
                : riders == 48 ? "[N 'Arial Narrow' S 6]"
                : riders == 64 ? "[N 'Arial Narrow' S 5]"
                : riders == 128 ? "[N 'Arial' B S 5]"
                                : "[N 'Arial Narrow' S 9]";

  // The small final is offered unless the activity is "FOND", also when there is no base. The
  // default button is No.
  if (!base || base->GetCodeActivite() != "FOND") {
    const UINT flags = MB_YESNO | MB_DEFBUTTON2;
    const int answer = parent && parent->m_hWnd
                           ? parent->MessageBox("Impression de la Petite Finale ? ", "Information Skiercross", flags)
                           : AfxMessageBox("Impression de la Petite Finale ? ", flags);
    s.smallFinal = answer == IDYES;
  }
  const CString type = GetEditionType(base);
  if (!type.IsEmpty()) {
    // The edition type's file only names the context file, which is then loaded from the same
    // folder.
    const CString file = IniDocument::Open(GetAppFolder() + "Edition\\" + type + ".INI")->GetString("CONTEXT", "FILENAME", "");
    s.context.Load(GetAppFolder() + "Edition\\" + file + ".INI");
  } else {
    s.context.Load(GetAppFolder() + "Edition\\CxtFs.Ini");
  }
  s.document = DocOpen(parent ? parent->m_hWnd : nullptr, title);
  if (!s.document) return false;
  CReportPreviewDialog* doc = s.document;
  if (show && doc->HasWindow()) {
    doc->CenterOnScreen();
    doc->GetEditor().SetZoom(1.0);
  }
  // Paper and orientation are set before drawing, because the logo layout reads the page's width
  // and height.
  if (riders == 128) {
    doc->SetPageOrientation(1);
    doc->SetPaper(66);
  } else {
    doc->SetPageOrientation(riders == 64 ? 1 : 2);
  }
  s.DrawTableauLogos();
  s.DrawTableauTitle();
  s.DrawFirstRound();
  DocWrite(doc, LEFTMARGIN, doc->GetPageHeight() - 100, RIGHTMARGIN, FREE, "['Arial Narrow' B 12']" + CString(' ', 19));
  // Must follow the drawing, which fills the map. A failed save shows its own message and does not
  // change the result returned here.
  s.WriteCriteria();
  if (show) {
    if (doc->HasWindow()) doc->ShowWindow(SW_SHOW);
    doc->RefreshObject(nullptr);
  } else {
    CloseDocument(doc);
  }
  return true;
}
