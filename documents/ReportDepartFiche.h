// The jumping start documents: start cards printed on a scanned card form,
// two competitors a landscape page, and the start list of one lane, whose
// competitors a rotation of the bibs puts into that lane.
#pragma once

#include "documents/ReportSaut.h"

class CReportDepartFiche : public CReportSaut {
 public:
  // The form is a file of the program folder.
  CReportDepartFiche(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                     CWnd* parent, const CString& form);
  ~CReportDepartFiche() override;

  void PrintHeader() override;
  void PrintRow(int row) override;
};

class CReportDepartCouloir : public CReportSaut {
 public:
  // A lane count below 1 is refused with a message; nothing is printed.
  CReportDepartCouloir(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                       CWnd* parent, ReportRunOptions* options, int lanes, int lane);
  ~CReportDepartCouloir() override;

  void Run() override;
  bool IsRefused() const { return m_refused; }

  // Whether a bib falls in the lane (1-based) of n lanes, with the first
  // row's bib in lane 1.
  static int LaneOffset(long firstBib, int lanes);
  static bool InLane(long bib, int offset, int lanes, int lane);
  static const char* RefusalMessage();

 private:
  bool m_refused = false;
};
