// The standing of a circuit: races of several events tied by the
// regroupement code "GPMB". Every competitor earns points in each circuit
// race from the rank in the category through the points-per-place grid
// "GPMB"; the circuit total is the sum of the four best results. Listed by
// category and sex, best total first, each competitor with a line per race.
// The base of the club ranking and of the circuit table.
#pragma once

#include <memory>

#include "documents/ReportSki.h"

class CSqlTable;

class CReportGroupe : public CReportSki {
 public:
  // showAll prints those without points too; pageBreak starts every group
  // but the first on a new page.
  CReportGroupe(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results, CBase* base,
                bool show, ReportRunOptions* options, bool showAll, bool pageBreak);
  ~CReportGroupe() override;

  // The menu's question before a standing by groups: true for a page break
  // between groups.
  static bool AskPageBreak(CWnd* parent);

  // Builds the points table of the circuit's races and the totals; the
  // current event and races are put back afterwards.
  void ComputePlacePoints();
  void AddEvent(int code);
  void AddEventPoints(CSqlTableChrono& results);
  void ComputeCompetitorTotals();
  // The sum of each competitor's four best "PointPlace" into
  // "PointPlaceTotal" (added), the table sorted by competitor.
  static void FourBestTotals(CSqlTable& points);

  void Run() override;
  void PrintHeader() override;
  void PrintTrailer() override;
  void PrintRow(int row) override;
  void PrintGroupBreak(int row) override;
  void PrintColumnTitles() override;

  CSqlTable* GetPoints() const { return m_points.get(); }
  CSqlTable* GetCircuit() const { return m_circuit.get(); }

  static constexpr const char* kGridCode = "GPMB";

 protected:
  // A cell at (x, y), boxed with the grid; x moves past it and the gap.
  void WriteCell(int height, int y, int& x, int width, const CString& text);
  // Column k of the layout; false when there is none.
  bool ColumnAt(int k, int& left, int& width);
  // The circuit-table row of an event, -1 for none.
  int CircuitRowOf(int event) const;
  // Whether points row r goes on the block begun at row a: the same
  // competitor in the same group. A competitor whose category or sex changed
  // during the season has a block in each group, with that group's races.
  bool SameBlock(int a, int r) const;
  CString FontTail(const CString& font) const { return font.Mid(1); }

  CString m_gridCode = kGridCode;
  CString m_lastCompetitor;
  CString m_lastClub;
  std::unique_ptr<CSqlTable> m_points;
  std::unique_ptr<CSqlTable> m_circuit;
  int m_rank = 1;
  bool m_showAll;
  int m_raceCellWidth = 0;
};
