// The alpine results: over all runs (CReportResultatAlpin), of one run
// (CReportResultatMancheAlpin), and the intermediate times of one run
// (CReportPerformance1Alpin). With a time column as group column, every
// block of competitors without a time gets a heading naming its status.
#pragma once

#include "documents/ReportAlpin.h"

// The heading word of a status's display text ("ABD" → "ABANDONS" ...),
// "NON TRAITES" for any other.
CString StatusHeading(const CString& displayText);

// The status heading of a results document at that row, its words given by
// heading. False when the group column is not a race time (the ordinary
// group heading applies).
bool PrintStatusGroupHeading(CReportCourse& doc, int row, CString (*heading)(const CString&));

class CReportResultatAlpin : public CReportAlpin {
 public:
  // With singleRun, an event of one run loses the first printed "Tps1".
  CReportResultatAlpin(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                       CWnd* parent, ReportRunOptions* options, bool singleRun);
  ~CReportResultatAlpin() override;
  void PrintGroupBreak(int row) override;
};

class CReportResultatMancheAlpin : public CReportAlpin {
 public:
  CReportResultatMancheAlpin(bool show, CBase* base, const CString& name, const CString& title,
                             CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options);
  ~CReportResultatMancheAlpin() override;
  void PrintGroupBreak(int row) override;
};

class CReportPerformance1Alpin : public CReportResultatAlpin {
 public:
  CReportPerformance1Alpin(bool show, CBase* base, const CString& name, const CString& title,
                           CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options);
  ~CReportPerformance1Alpin() override;

 private:
  void PrepareIntermediateTimes();
};
