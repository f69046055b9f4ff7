// The ski-school results. With a time column as group column, every block
// of pupils without a time gets a heading naming their status; the Nordic
// and jumping results share that heading.
#pragma once

#include "documents/ReportKle.h"

// The heading word of a status's display text for the ski-school, Nordic
// and jumping results: the alpine words without "OUT".
CString SchoolStatusHeading(const CString& displayText);

class CReportResultatKle : public CReportKle {
 public:
  // With singleRun, an event of one run loses the first printed "Tps1".
  CReportResultatKle(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                     CWnd* parent, ReportRunOptions* options, bool singleRun);
  ~CReportResultatKle() override;
  void PrintGroupBreak(int row) override;

  // The group heading of the ski-school, Nordic and jumping results.
  static void PrintStatusGroupBreak(CReportCourse& doc, int row);
};
