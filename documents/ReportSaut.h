// The ski-jumping documents' base and, on its own, the jumping start list:
// the Nordic frame with the jumping jury block (the officials, the five
// style judges, the hill, the weather and the race figures).
#pragma once

#include "documents/ReportNordique.h"

// The jumping block's figures: the absent are the registered less the
// ranked, the retired and the disqualified.
struct JumpingFigures : NordicFigures {
  long absent = 0;
  static JumpingFigures Of(const CSqlTable& results);
};

class CReportSaut : public CReportNordique {
 public:
  CReportSaut(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results, CWnd* parent,
              ReportRunOptions* options);
  ~CReportSaut() override;

  void PrintJury() override;

  // Not a start, participant, training or first-jump document.
  bool IsResultsDocument() const;
};
