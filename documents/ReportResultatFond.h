// The Nordic results (cross-country, roller ski, biathlon): the rows in the
// layout's columns on the Nordic frame with the status headings of the
// results, the competitors without a time left out on request, handicap
// times for a handisport race, and on the official results each printed
// competitor's rank, points, time and medal written back to Resultat in
// one transaction after the printing, all or nothing.
#pragma once

#include <vector>

#include "documents/ReportNordique.h"

class CompetitorUpdate;

class CReportResultatFond : public CReportNordique {
 public:
  CReportResultatFond(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                      CWnd* parent, ReportRunOptions* options, bool fix);
  ~CReportResultatFond() override;

  void Run() override;
  void PrintRow(int row) override;
  void PrintGroupBreak(int row) override;

  bool PrintsNonProcessed() const { return m_printNonProcessed; }
  // Why the write-back failed, in French; empty when it went through.
  const CString& GetWriteError() const { return m_writeError; }

  // A handisport time: the percentage of the raw time, truncated to the ms.
  static int32_t HandicapTime(double percent, int32_t raw);

 protected:
  void PrepareHandisport();

  bool m_fix;
  bool m_printNonProcessed = true;
  CString m_writeError;
  std::unique_ptr<CompetitorUpdate> m_update;
};
