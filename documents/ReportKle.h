// The ski-school race document: the alpine document with, in place of the
// jury block, the forerunners of the run with their handicaps, times and
// base times, the retained base time and the medal scale, and the
// ski-school page footer. The ski-school documents derive from it.
#pragma once

#include "documents/ReportAlpin.h"

class CReportKle : public CReportAlpin {
 public:
  CReportKle(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
             CWnd* parent, ReportRunOptions* options);
  ~CReportKle() override;

  void PrintTrailer() override;
  void PrintJury() override;

  // A race time in the forerunner table's time format; empty for 0.
  CString ForerunnerTime(int milliseconds) const;
};
