// The relay and team results and start lists of the Nordic activities: a
// row per team from the layout's columns and under it a line per leg with
// the member, and on results the leg and cumulated times and ranks. A team
// and its legs stay on one page.
#pragma once

#include <cstdint>
#include <vector>

#include "documents/ReportNordique.h"

class CReportRelais : public CReportNordique {
 public:
  CReportRelais(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results, CWnd* parent,
                ReportRunOptions* options, bool show = false);
  ~CReportRelais() override;

  void PrintRow(int row) override;

  // The cumulated times after each leg: the sum of the leg times, or the
  // first leg value that is no time (its status, or 0).
  static std::vector<int32_t> CumulatedTimes(const std::vector<int32_t>& legs);

 protected:
  // The legs of the race (Equipe of its Nordic record).
  int LegCount() const;
};
