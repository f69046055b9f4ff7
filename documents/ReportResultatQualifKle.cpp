/*
 * Picks the qualified pupils while the report is being constructed, then prints them under one
 * heading per draw. The constructor clears the old codes, runs the three draws on the table, sends
 * the same codes to the database and sorts by them; PrintRow afterwards relies on that order and
 * on the codes. When the statements fail, the table gets its former criteria back, so that it
 * agrees with the database again. The heading flags are never reset, so one object serves one pass
 * of printing.
 */
#include "documents/ReportResultatQualifKle.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"

// The padding makes text order equal rank order, which the final sort on Critere needs: 10 + 10 +
// 5 places give "%02d", so "A-02" comes before "A-10", where "A-2" would come after it. The sum of
// the three draws sets one width for all the codes.
CString CReportResultatQualifKle::RankFormat(int n) {
  if (n <= 9) return "%01d";
  if (n <= 99) return "%02d";
  if (n <= 999) return "%03d";
  if (n <= 9999) return "%04d";
  return "%-d";
}

CString CReportResultatQualifKle::Code(int draw, int rank) const {
  static const char* const kLetters[] = {"A-", "B-", "T-"};
  static const char* const kBraced[] = {"{a-", "{b-", "{t-"};
  const CString r = FormatInt(m_rankFormat, rank);
  return m_letterCodes ? kLetters[draw] + r : kBraced[draw] + r + "}";
}

CReportResultatQualifKle::CReportResultatQualifKle(bool show, CBase* base, const CString& name, const CString& title,
                                                   CSqlTableChrono* results, CWnd* parent,
                                                   ReportRunOptions* options, bool singleRun, int qualifiedRun1,
                                                   int qualifiedRun2, int qualifiedTotal, bool printRest,
                                                   bool letterCodes)
    : CReportResultatKle(show, base, name, title, results, parent, options, singleRun),
      m_qualifiedRun1(qualifiedRun1),
      m_qualifiedRun2(qualifiedRun2),
      m_qualifiedTotal(qualifiedTotal),
      m_rankFormat(RankFormat(qualifiedRun1 + qualifiedRun2 + qualifiedTotal)),
      m_letterCodes(letterCodes),
      m_printRest(printRest) {
  if (!m_base || !m_results) return;
  CSqlTableChrono& t = *m_results;
  const int critere = t.FindColumn("Critere"), code = t.FindColumn("Code_coureur");
  if (critere < 0 || code < 0) return;
  // The criteria as they were, to take back when the database refuses.
  std::unordered_map<std::string, CString> before;
  std::unordered_map<std::string, bool> wasNull;
  // Kept by competitor code and not by row number, because the sorts below move the rows. Null is
  // noted apart from the text, so that a null criterion goes back as null and not as an empty
  // string.
  for (int row = 0; row < t.GetNbRows(); ++row) {
    before[t.GetStringAt(code, row).GetString()] = t.GetStringAt(critere, row);
    wasNull[t.GetStringAt(code, row).GetString()] = t.IsNullAt(critere, row);
  }
  const int e = m_base->GetCodeEvenement();
  const CString event = FormatInt("Code_evenement = %-d", e);
  // The first entry keeps the In (...) list valid SQL when the table has no rows.
  CString codes = "'@@@@'";
  for (int row = 0; row < t.GetNbRows(); ++row) codes += ", '" + SqlEscapeQuotes(t.GetStringAt(code, row)) + "'";
  std::vector<CString> statements;
  if (m_letterCodes) {
    t.SetColumnNull(critere);
    statements.push_back("Update Resultat Set Critere = null Where " + event + " And Code_coureur In (" + codes + ")");
  } else {
    // A criterion that does not start with a brace stays, and its pupil then takes no part in the
    // draws, which give places only to rows with a null criterion.
    for (int row = 0; row < t.GetNbRows(); ++row)
      if (!t.IsNullAt(critere, row) && t.GetStringAt(critere, row).Left(1) == "{") t.SetNullAt(critere, row);
    statements.push_back("Update Resultat Set Critere = null Where " + event + " And Code_coureur In (" + codes +
                         ") And Critere Is Not Null And Critere Like '{%'");
  }
  std::vector<std::pair<CString, CString>> written;
  // Each sort must directly precede its draw: Draw stops at the first row without a time and
  // recognises ties only between neighbours.
  t.SortByTps(1);
  Draw(0, "Tps1", m_qualifiedRun1, written);
  t.SortByTps(2);
  Draw(1, "Tps2", m_qualifiedRun2, written);
  const CString activite = m_base->GetCodeActivite();
  const bool nordic = activite == "FOND" || activite == "BIATH" || activite == "SAUT" || activite == "ROL" ||
                      activite == "CN";
  // The bib only orders equal totals; it decides no place, since Draw gives equal times the same
  // rank and takes them all.
  t.Sort(nordic ? "Tps, Dossard ASC" : "Tps, Dossard DESC");
  Draw(2, "Tps", m_qualifiedTotal, written);

  CompetitorUpdate update("Resultat", {"Critere"}, event);
  for (const auto& [who, value] : written) update.Add(who, {"'" + SqlEscapeQuotes(value) + "'"});
  for (const CString& s : update.Statements()) statements.push_back(s);
  CString error;
  if (!ExecuteAllOrNothing(m_base->GetEngine(), statements, &error)) {
    for (int row = 0; row < t.GetNbRows(); ++row) {
      const std::string who = t.GetStringAt(code, row).GetString();
      if (wasNull[who])
        t.SetNullAt(critere, row);
      else
        t.SetStringAt(critere, row, before[who]);
    }
    AfxMessageBox("Qualification impossible : la base a refusé les codes de qualification, rien n'a été "
                  "enregistré. "_w + error,
                  MB_OK);
  }
  t.Sort("Critere, Clt");
}

CReportResultatQualifKle::~CReportResultatQualifKle() = default;

// Ranks are dense and a tie on the last place lets everyone in. With 2 places and times 40, 41,
// 41, 42 the codes get ranks 1, 2, 2: the third row exceeds the places but ties, the fourth ends
// the draw. With 0 places the first timed row ends it at once.
void CReportResultatQualifKle::Draw(int draw, const char* column, int places,
                                    std::vector<std::pair<CString, CString>>& written) {
  CSqlTableChrono& t = *m_results;
  const int critere = t.FindColumn("Critere"), code = t.FindColumn("Code_coureur");
  const int c = t.FindColumn(column);
  int rank = 0, count = 0;
  int32_t previous = 0;
  for (int row = 0; row < t.GetNbRows(); ++row) {
    const int32_t time = c >= 0 && !t.IsNullAt(c, row) ? t.GetLongAt(c, row) : 0;
    if (time < 1) break;
    // An already coded pupil is passed over before the counters move, so he uses up neither a
    // place nor a rank of this draw.
    if (!t.IsNullAt(critere, row)) continue;
    const bool tie = time == previous;
    if (!tie) {
      ++rank;
      previous = time;
    }
    ++count;
    if (count > places && !tie) break;
    const CString value = Code(draw, rank);
    t.SetStringAt(critere, row, value);
    written.emplace_back(t.GetStringAt(code, row), value);
  }
}

void CReportResultatQualifKle::PrintRow(int row) {
  CSqlTableChrono& t = *m_results;
  const bool none = t.IsNull("Critere", row);
  const CString critere = none ? CString() : t.GetString("Critere", row);
  if (!m_printRest && none) return;
  if (t.GetLong("Tps1", row) == -600 && t.GetLong("Tps2", row) == -600) return;
  // Letters and digits sort before "{", so this drops the rows whose criterion was left alone by
  // the braced draws.
  if (!m_letterCodes && !critere.IsEmpty() && critere.Compare("{") < 0) return;
  const CString first = FormatInt(m_rankFormat, 1);
  const char* heading = nullptr;
  // A heading belongs to rank 1 of its draw. Several pupils can share that rank, and the flag
  // keeps the heading from being repeated for the second of them.
  if (critere == Code(0, 1) && !m_run1HeadingDone) {
    heading = "Qualifiés Manche 1";
    m_run1HeadingDone = true;
  } else if (critere == Code(1, 1) && !m_run2HeadingDone) {
    heading = "Qualifiés Manche 2";
    m_run2HeadingDone = true;
  } else if (critere == Code(2, 1) && !m_totalHeadingDone) {
    heading = "Qualifiés Au Total des 2 Manches";
    m_totalHeadingDone = true;
  } else if (critere.IsEmpty() && !m_restHeadingDone) {
    heading = "Suite Classement Total des 2 Manches";
    m_restHeadingDone = true;
  }
  (void)first;
  if (heading) {
    NeedHeight(3 * m_rowHeight);
    const int y = GetY();
    DocWrite(m_doc, LEFTMARGIN, y + m_rowHeight, RIGHTMARGIN, FREE, m_fntHeader + cp1252::FromUtf8(heading).c_str());
    SetY(y + 3 * m_rowHeight);
  }
  CReportCourse::PrintRow(row);
}
