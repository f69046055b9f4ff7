// The alpine combined's results: the alpine document with, after the
// edition's columns, one column per race of the combined and the total, and
// a heading that names each race by its date, discipline and sex.
#pragma once

#include <memory>

#include "documents/ReportAlpin.h"

class CSqlTable;

class CReportCombineAlpin : public CReportAlpin {
 public:
  // The races table holds one row per race of the combined, in order.
  CReportCombineAlpin(CWnd* parent, const CString& name, CSqlTableChrono* combined, CBase* base,
                      std::unique_ptr<CSqlTable> races, ReportRunOptions* options);
  ~CReportCombineAlpin() override;

  void PrintHeader() override;

 private:
  std::unique_ptr<CSqlTable> m_races;
};
