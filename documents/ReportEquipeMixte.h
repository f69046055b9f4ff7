// The mixed-team ranking: a team's members sorted into the groups A, B and
// C by category, the team's time the sum of its best time in each group;
// only the teams with a member in each group are printed, best total
// first, each as a heading and its three members.
#pragma once

#include "documents/ReportNordique.h"

class CReportEquipeMixte : public CReportNordique {
 public:
  CReportEquipeMixte(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                     CWnd* parent, ReportRunOptions* options);
  ~CReportEquipeMixte() override;

  void PrintRow(int row) override;

  // The group of a category: "A", "B", "C" or empty.
  static CString GroupOf(const CString& categ);
  int GetTeamCount() const { return m_teams; }

 protected:
  void PrepareTable();

  int m_teams = 0;
};
