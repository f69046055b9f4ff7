/*
 * Draws a whole knock-out bracket in one EveryRow call and collects the classification criterion
 * that each decided match gives its two competitors. EveryRow first sets the usable page size, the
 * criteria collector and the reloaded parallel results, because the printing methods read all
 * three. Positions come from GetMatchGeometry, which derives a match's cell and box from its round
 * and match number. Competitors come from the seeding in round 0 and from "Resultat_Parallele"
 * afterwards. The criteria are written to the database in one go, once the drawing is done.
 */
#include "editions/EditionChronoDuel.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "preview/ReportEditor.h"
#include "print/ReportPreviewDialog.h"
#include "results/KoSeeding.h"
#include "results/SqlTableChrono.h"

namespace {

// A null table counts as an empty field, which IsBracketSize refuses, so the callers need no null
// check of their own.
int FieldSize(const CSqlTableChrono* table) { return table ? table->GetNbRows() : 0; }

bool IsBracketSize(int n) { return n == 2 || n == 4 || n == 8 || n == 16 || n == 32; }

}  // namespace

// The race label and comment are read here, once. With a null base they stay empty, and EveryRow
// then prints nothing.
CEditionChronoDuel::CEditionChronoDuel(CBase* base, CSqlTableChrono* table)
    : CEditionChrono("", base, "", 1, table) {
  m_name = "CEditionChronoDuel";
  if (base) {
    m_raceLabel = base->GetLibelleEpreuve();
    m_comment = base->GetEvenementText("Commentaire");
  }
}

bool CEditionChronoDuel::Prepare(CLytReportEnv* env) {
  // The bracket divides the page by the rounds and has seed tables for
  // these sizes only.
  if (!IsBracketSize(FieldSize(m_table))) {
    AfxMessageBox(FormatInt("Tableau impossible : %-d concurrents, il en faut 2, 4, 8, 16 ou 32 !", FieldSize(m_table)),
                  MB_OK);
    return false;
  }
  // The base preparation runs only for an accepted field, so a refused edition stops before it.
  return CEditionChrono::Prepare(env);
}

// Returns the exponent of the field size: 8 competitors give 3 rounds, 32 give 5. Any other size
// gives 0, which the callers use as the sign to stop before dividing by the round count.
int CEditionChronoDuel::GetRoundCount() const {
  const int n = FieldSize(m_table);
  if (!IsBracketSize(n)) return 0;
  int r = 0;
  while ((1 << r) < n) ++r;
  return r;
}

// Race 1, slot 2 gives "10002". FindParallelResult builds the same number for its search, so the
// two formulas must change together.
CString CEditionChronoDuel::FormatSequence(int slot) const { return FormatInt("%-d", 10000 * m_race + slot); }

// Takes the first row that matches round, match and sequence. The code is emptied at the start and
// so stays empty when nothing is found, but info is left as the caller passed it.
void CEditionChronoDuel::FindParallelResult(int round, int match, int slot, CString& code, CString& info) const {
  code.Empty();
  CSqlTable* results = m_base ? m_base->GetTable("Resultat_Parallele") : nullptr;
  if (!results) return;
  const int sequence = 10000 * m_race + slot;
  for (int r = 0; r < results->GetNbRows(); ++r) {
    if (results->GetLong("Code_tour", r) != round || results->GetLong("Code_niveau", r) != match ||
        results->GetLong("Code_sequence", r) != sequence)
      continue;
    code = results->GetString("Code_coureur", r);
    info = results->GetString("Info", r);
    return;
  }
}

// A linear search by competitor code. On failure bib and name are left untouched, so callers pass
// fresh strings and print blanks for an unknown competitor.
bool CEditionChronoDuel::GetCompetitorText(const CString& code, CString& bib, CString& name) const {
  if (!m_table) return false;
  const int column = m_table->FindColumn("Code_coureur");
  if (column < 0) return false;
  for (int r = 0; r < m_table->GetNbRows(); ++r) {
    if (m_table->GetStringAt(column, r) != code) continue;
    bib = m_table->GetString("Dossard", r);
    name = m_table->GetString("Nom", r) + " " + m_table->GetString("Prenom", r);
    // The extra column is optional: a name that the table does not have is ignored rather than
    // failing the line.
    if (!m_extraColumn.IsEmpty() && m_table->FindColumn(m_extraColumn) >= 0)
      name += " (" + m_table->GetString(m_extraColumn, r) + ")";
    return true;
  }
  return false;
}

CEditionChronoDuel::Geometry CEditionChronoDuel::GetMatchGeometry(int round, int match) const {
  const int rounds = GetRoundCount();
  const int n = FieldSize(m_table);
  Geometry g;
  if (rounds == 0) return g;
  // The small final has no cell of its own. It takes the final's geometry and moves the box down
  // by one and a half box heights, which leaves half a box between the two: a final at 875 to 1125
  // puts it at 1250 to 1500.
  if (round == rounds - 1 && match == 1) {
    g = GetMatchGeometry(rounds - 1, 0);
    const int d = (g.by2 - g.by) * 3 / 2;
    g.by += d;
    g.by2 += d;
    return g;
  }
  // A first-round match has the height s, and a cell doubles in height each round, so its middle
  // falls on the border between the two matches that feed it. With 8 competitors on a height of
  // 2000, s is 500; round 1, match 1 spans 1000 to 2000 with its middle at 1500, halfway between
  // the middles 1250 and 1750 of matches 2 and 3.
  const int s = m_usableHeight / (n / 2);
  const int c = m_usableWidth / rounds;
  const int span = s * (1 << round);
  g.x = round * c + (m_withinMargins ? m_left : 0);
  g.x2 = g.x + c;
  g.y = span * match + (m_withinMargins ? m_top : 0);
  g.y2 = g.y + span;
  const int bw = c * m_boxWidthPercent / 100;
  g.bx = g.x + (c - bw) / 2;
  g.bx2 = g.bx + bw;
  // Taken from s and not from span, so boxes keep one height in all rounds.
  const int bh = s * m_boxHeightPercent / 100;
  g.by = g.y + (span - bh) / 2;
  g.by2 = g.by + bh;
  return g;
}

// The letter goes backwards as rounds advance, so in text order later rounds come first. With 8
// competitors the final gives X0001 and X0002, the small final X1001 and X1002, then come the
// semi-final losers with Y0002 and the first-round losers with Z0002. The added 1000 keeps the
// small final behind the final, whose letter it shares.
CString CEditionChronoDuel::FormatCritere(int place, int round, bool smallFinal) {
  CString text;
  text.Format("%c%04d", 'Z' - round, place + (smallFinal ? 1000 : 0));
  return text;
}

// The width is the number of heats in the round, or one without a base. Callers read the last
// character as the deciding heat, so a blank there means the match is still open.
CString CEditionChronoDuel::PaddedInfo(int round, const CString& info) const {
  const int heats = m_base ? m_base->GetPositionTir(round, GetRoundCount(), m_race) : 1;
  CString padded = info;
  FitTextWidth(padded, heats, ' ', true, true);
  return padded;
}

int CEditionChronoDuel::Write(int left, int top, int right, const CString& text, int height) {
  CReportPreviewDialog* doc = m_engine ? m_engine->GetDocument() : nullptr;
  if (!doc) return 0;
  // A negative height asks for a measurement: the text is rendered first and its height read back.
  // This depends on the font set at that moment, so SetFont must come before.
  const int h = height >= 0 ? height : (DocRender(doc, text), doc->GetEditor().GetPosition(RENDERHEIGHT));
  DocWrite(doc, left, top, right, -h, text);
  return h;
}

// Does nothing for an empty code, as in a match whose competitor is not known yet, or when no
// collector exists, which is the case outside EveryRow.
void CEditionChronoDuel::WriteCritere(const char* place, const CString& code, int round, bool smallFinal) {
  if (code.IsEmpty() || !m_criteria) return;
  m_criteria->Add(code, {"'" + SqlEscapeQuotes(FormatCritere(atoi(place), round, smallFinal)) + "'"});
}

void CEditionChronoDuel::EveryRow() {
  const int rounds = GetRoundCount();
  if (rounds == 0 || !m_base) return;
  Check();
  m_usableWidth = m_engine->GetPageWidth();
  m_usableHeight = m_engine->GetPageHeight();
  m_left = m_engine->GetLeftMargin();
  m_top = m_engine->GetTopMargin();
  if (m_withinMargins) {
    m_usableWidth -= m_left + m_engine->GetRightMargin();
    m_usableHeight -= m_top + m_engine->GetBottomMargin();
  }
  m_criteria = std::make_unique<CompetitorUpdate>(
      "Resultat", std::vector<CString>{"Critere"}, "Code_evenement = " + FormatInt("%-d", m_base->GetCodeEvenement()));
  PrintTitle();
  m_base->LoadResultatParallele(m_base->GetCodeEvenement());
  // Rounds go in ascending order because a competitor who advances is given a criterion again, and
  // the one from the later round has to come last.
  for (int r = 0; r < rounds; ++r) PrintRound(r);
  // With 2 competitors there is one round and no semi-final losers, so no small final is drawn.
  if (m_smallFinal && rounds > 1) PrintMatch(rounds - 1, 1);
  PrintPodium();
  PrintLegend();
  CString reason;
  // An empty collection is skipped, so a bracket without decided matches touches nothing. A
  // refusal is reported after the page has been drawn, and the drawing stays.
  if (!m_criteria->IsEmpty() && !ExecuteAllOrNothing(m_base->GetEngine(), m_criteria->Statements(), &reason))
    AfxMessageBox("Les critères du tableau n'ont pas été enregistrés, rien n'a été écrit : "_w + reason, MB_OK);
  m_criteria.reset();
}

void CEditionChronoDuel::PrintTitle() {
  CReportPreviewDialog* doc = m_engine->GetDocument();
  const Geometry first = GetMatchGeometry(0, 0);
  int top = first.by;
  if (!doc) return;
  doc->SetFont(m_fontName, m_fontSize + 2);
  const int h1 = Write(m_usableWidth / 2, top, m_usableWidth, "[N B CE]" + m_raceLabel);
  doc->SetFont(m_fontName, m_fontSize);
  if (!m_comment.IsEmpty()) {
    top += h1 + 50;
    Write(m_usableWidth / 2, top, m_usableWidth, "[N B CE]" + m_comment);
  }
}

void CEditionChronoDuel::PrintRound(int round) {
  // With 8 competitors this gives 4, 2 and 1 matches.
  const int matches = FieldSize(m_table) / (1 << (round + 1));
  for (int m = 0; m < matches; ++m) PrintMatch(round, m);
}

void CEditionChronoDuel::PrintMatch(int round, int match) {
  const int rounds = GetRoundCount();
  const int n = FieldSize(m_table);
  CString code1, code2, info, unused;
  FindParallelResult(round, match, 1, code1, info);
  FindParallelResult(round, match, 2, code2, unused);
  // The first round takes its competitors from the seeding, by row position in the table, and
  // overrides the codes found in the results. The heats still come from the result row of slot 1.
  if (round == 0) {
    const int seed1 = GetKoSeedPosition(2 * match, n), seed2 = GetKoSeedPosition(2 * match + 1, n);
    if (seed1 >= 0 && seed1 < n) code1 = m_table->GetString("Code_coureur", seed1);
    if (seed2 >= 0 && seed2 < n) code2 = m_table->GetString("Code_coureur", seed2);
  }
  CString bib1, name1, bib2, name2;
  GetCompetitorText(code1, bib1, name1);
  GetCompetitorText(code2, bib2, name2);
  const Geometry g = GetMatchGeometry(round, match);
  const bool smallFinal = round == rounds - 1 && match == 1;
  const CString padded = PaddedInfo(round, info);
  Check();
  // Without a document only the drawing is skipped; the criteria below are still collected.
  if (CReportPreviewDialog* doc = m_engine->GetDocument()) {
    CLytContext& c = doc->Context();
    if (m_frameCells) {
      c.m_penSize = 2;
      c.m_penColor = 0xFF0000;
      doc->Box(g.x, g.y, g.x2, g.y2);
    }
    c.m_penSize = 4;
    c.m_penColor = 0;
    doc->Box(g.bx, g.by, g.bx2, g.by2);
    const int mid = g.Mid();
    if (round < rounds - 1 && !smallFinal) {
      doc->Line(g.bx2, mid, g.x2, mid);
      // The even match of a pair draws the vertical link down to its neighbour's middle. The next
      // round's incoming line starts at this same x, halfway along the link.
      if (match % 2 == 0) doc->Line(g.x2, mid, g.x2, GetMatchGeometry(round, match + 1).Mid());
    }
    if (round > 0) doc->Line(g.x, mid, g.bx, mid);
    doc->Line(g.bx, mid, g.bx2, mid);
    doc->SetFont(m_fontName, m_fontSize);
    const CString text1 = bib1 + " - " + name1;
    DocRender(doc, text1);
    const int h = doc->GetEditor().GetPosition(RENDERHEIGHT);
    // Centres the text in the upper half of the box: with a box height of 250 and a text height of
    // 45 it starts 40 below the top edge. The lower half does the same from the middle line and
    // reuses the measured height.
    const int top1 = g.by + ((g.by2 - g.by) / 2 - h) / 2;
    Write(g.bx + m_indent, top1, g.bx2, text1, h);
    // The heats are stored once, as the winning slot of each heat, and are turned into letters for
    // both sides: "21" reads "DV" for slot 1 and "VD" for slot 2, and its last heat gives slot 1
    // the match.
    CString heats1 = padded, heats2 = padded;
    heats1.Replace('1', 'V');
    heats1.Replace('2', 'D');
    heats2.Replace('1', 'D');
    heats2.Replace('2', 'V');
    Write(g.bx + m_indent, top1, g.bx2 - m_indent, "[N R]" + heats1, h);
    const int top2 = mid + ((g.by2 - g.by) / 2 - h) / 2;
    Write(g.bx + m_indent, top2, g.bx2, bib2 + " - " + name2, h);
    Write(g.bx + m_indent, top2, g.bx2 - m_indent, "[N R]" + heats2, h);
  }
  // A match not yet decided gives no place: its competitors keep the
  // criterion of their last decided match.
  const char decider = padded.IsEmpty() ? ' ' : padded[padded.GetLength() - 1];
  if (decider == '1') {
    WriteCritere("1", code1, round, smallFinal);
    WriteCritere("2", code2, round, smallFinal);
  } else if (decider == '2') {
    WriteCritere("2", code1, round, smallFinal);
    WriteCritere("1", code2, round, smallFinal);
  }
}

void CEditionChronoDuel::PrintPodium() {
  CReportPreviewDialog* doc = m_engine->GetDocument();
  const int rounds = GetRoundCount();
  Geometry small = GetMatchGeometry(rounds - 1, 0);
  // The same shift as in GetMatchGeometry, so the podium starts half a box below the small final's
  // place, even when that match is not printed. Both shifts must change together.
  const int d = (small.by2 - small.by) * 3 / 2;
  small.by += d;
  small.by2 += d;
  const int left = small.bx + m_indent;
  int top = small.by2 + (small.by2 - small.by) / 2;
  // Works out winner and loser of a last-round match from the stored results. It answers false
  // while the deciding heat is blank, and the podium then leaves out those places.
  auto places = [this, rounds](int match, CString& winner, CString& loser) {
    CString code1, code2, info, unused;
    FindParallelResult(rounds - 1, match, 1, code1, info);
    FindParallelResult(rounds - 1, match, 2, code2, unused);
    const CString padded = PaddedInfo(rounds - 1, info);
    const char decider = padded.IsEmpty() ? ' ' : padded[padded.GetLength() - 1];
    if (decider == ' ') return false;
    CString bib1, name1, bib2, name2;
    GetCompetitorText(code1, bib1, name1);
    GetCompetitorText(code2, bib2, name2);
    winner = decider == '1' ? name1 : name2;
    loser = decider == '1' ? name2 : name1;
    return true;
  };
  CString first, second;
  if (!places(0, first, second) || !doc) return;
  const CString heading = "Podium : ";
  DocRender(doc, heading);
  // One height, measured on the heading, sets the line step for the whole podium.
  const int h = doc->GetEditor().GetPosition(RENDERHEIGHT);
  DocWrite(doc, left, top, FREE, -h, "[N B U C Blue]" + heading);
  top += h;
  for (const CString& line : {"1 - " + first, "2 - " + second}) {
    DocWrite(doc, left, top, FREE, -h, "[N B C Blue]" + line);
    top += h;
  }
  CString third, fourth;
  if (!m_smallFinal || rounds < 2 || !places(1, third, fourth)) return;
  for (const CString& line : {"3 - " + third, "4 - " + fourth}) {
    DocWrite(doc, left, top, FREE, -h, "[N B C Blue]" + line);
    top += h;
  }
}

void CEditionChronoDuel::PrintLegend() {
  CReportPreviewDialog* doc = m_engine->GetDocument();
  if (!doc) return;
  // The last first-round match, number 3 for 8 competitors, is the lowest box of the first column;
  // the legend ends level with its bottom edge.
  const Geometry g = GetMatchGeometry(0, FieldSize(m_table) / 2 - 1);
  doc->SetFont(m_fontName, m_fontSize - 2);
  const CString legend = "Légende : V=Victoire, D=Défaite"_w;
  DocRender(doc, legend);
  const int h = doc->GetEditor().GetPosition(RENDERHEIGHT);
  DocWrite(doc, m_usableWidth / 2, g.by2 - h, m_usableWidth, -h, "[N B C Green]" + legend);
  // Puts back the normal size after the smaller legend font.
  doc->SetFont(m_fontName, m_fontSize);
}
