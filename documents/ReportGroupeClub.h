// The clubs of a circuit: a club's score is the sum of the circuit totals
// of its two best women and its four best men; clubs best first, each with
// its scoring men, its scoring women and its total.
#pragma once

#include "documents/ReportGroupe.h"

class CReportGroupeClub : public CReportGroupe {
 public:
  CReportGroupeClub(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results, CBase* base,
                    bool show, ReportRunOptions* options, bool showAll, bool pageBreak);

  // One row per competitor of the points table, with the club's women's,
  // men's and whole scores, sorted best club first.
  static void ComputeClubScores(CSqlTable& points);

  void Run() override;
  void PrintHeader() override;
  void PrintRow(int row) override;
};
