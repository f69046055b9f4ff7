// The ski-jumping results: two lines per competitor, the layout's columns
// with the first jump, then the second jump's values under the same
// columns (national and international layouts); for the jump of a Nordic
// combined the time gap to the leader from the points difference; the
// signature lines of the official results.
#pragma once

#include "documents/ReportSaut.h"

class CReportResultatSaut : public CReportSaut {
 public:
  CReportResultatSaut(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                      CWnd* parent, ReportRunOptions* options);
  ~CReportResultatSaut() override;

  void PrintRow(int row) override;
  void PrintLastRow() override;
  void PrintGroupBreak(int row) override;
  void PrintColumnTitles() override;

  double GetPointsPerMinute() const { return m_pointsPerMinute; }
  // The Nordic combined's gap to the leader in ms: the points difference
  // at points-per-minute, truncated to the tenth of a second.
  static int32_t CombinedGap(double leader, double note, double pointsPerMinute);
  // The gap as printed ("48.1" for 48100 ms); empty for 0.
  static CString GapText(int32_t gap);

 protected:
  // A second-line cell over list columns first to last.
  struct SecondCell {
    int first, last;
    bool right;
    const char* column;
  };
  bool Training() const { return m_name.Left(32) == "NOR_RESULTAT_COURSE_ENTRAINEMENT"; }
  // The first line of row i; false when a status cut it.
  void PrintFirstLine(int row, int y);
  void PrintSecondLine(int row, int y, const SecondCell* cells, int count);
  void BreakAfter(int row);
  // The cell writer: boxed with the grid; x advances past it.
  void Cell(int& x, int y, int width, const CString& text);
  CString RowValue(const char* column, int row) const;
  double Note(int row) const;

  double m_pointsPerMinute = 999.99;
};

class CReportResultatSautFis : public CReportResultatSaut {
 public:
  CReportResultatSautFis(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                         CWnd* parent, ReportRunOptions* options);
  ~CReportResultatSautFis() override;

  void PrintRow(int row) override;
  void PrintLastRow() override;
};
