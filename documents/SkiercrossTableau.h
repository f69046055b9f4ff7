// The knock-out bracket of a head-to-head race (skiercross heats of four
// or six, duels): round 1 as a column of heats, each later round a column
// to the right whose heats sit between the two that feed them, joined by
// lines, then the final's ranking and, on request, the small final. Each
// competitor's heat criterion (the round reached and the place there) goes
// into Critere of the results table and of Resultat, in one transaction.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editionfiles/EditionContext.h"
#include "platform/CString.h"

class CBase;
class CReportPreviewDialog;
class CSqlTableChrono;
class CWnd;

// The criterion of a place text in round n: the letter 90 − n and the place
// on four digits (999 for no place), 1000 more in the small final.
CString HeatCriterion(const CString& placeText, int round, bool smallFinal);

// The message of a field size that has no knock-out format.
CString SkiercrossFieldMessage(int riders);

struct SkiercrossTableau {
  CReportPreviewDialog* document = nullptr;
  CSqlTableChrono* results = nullptr;
  CBase* base = nullptr;
  CWnd* parent = nullptr;
  CString fontStyle;
  CString bibStyle = "[ N B R TO ";
  CString resultStyle = "[ N R ";
  int rowHeight = 0;
  int textHeight = 0, charWidth = 0;
  CString titleStyle = "[N CE 'Times New Roman' S 12]";
  CString header;
  CString suffixColumns;
  bool smallFinal = false;
  EditionContext context;
  int rounds = 0, heatSize = 4, gap = 100, width = 0;
  // The lowest bottom of the page's logos; 0 without logos.
  int logosBottom = 0;
  // The criteria of this printout by competitor code, written at the end.
  std::map<std::string, CString> criteria;

  CString Mid() const { return fontStyle.Mid(1); }
  void WriteHeatCriterion(const CString& placeText, int row, int round, bool smallFinal);
  CString GetCompetitorSuffix(int row, int round) const;
  CString GetPreviousRoundResult(int row, int round) const;
  void DrawTableauLogos();
  void DrawTableauTitle();
  void DrawFirstRound();
  void DrawRound(int round, int previousRight, const std::vector<std::pair<int, int>>& previous);
  // The three boxes of a competitor (or empty ones for row -1).
  void DrawBoxes(int x, int y, int row, int round);
  // Every criterion in one transaction; false, the reason shown and the
  // table's criteria taken back, when the database refuses.
  bool WriteCriteria();
};

// Builds the bracket of the results table, whose rounds are computed
// (CSqlTableChrono::ComputeDuels). With show the document stays on
// screen; without, it is discarded and only the criteria remain. False,
// with a message and nothing drawn or written, for a field size without a
// knock-out format.
bool PrintSkiercrossTableau(const CString& title, CSqlTableChrono* results, CBase* base, CWnd* parent,
                            const CString& suffixColumns, const CString& header, bool show);
