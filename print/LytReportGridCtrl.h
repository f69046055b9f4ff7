// The grid printer: the cells of a grid control as a layout report, a title
// line, the fixed rows in red bold on light grey, then every data row, with
// column widths in proportion to the longest text of each column and a font
// size fitted to each, and "Page n°x/y" at the foot of every page once the
// document is complete.
#pragma once

#include <vector>

#include "print/LytReport.h"

class CGridCtrl;

class CLytReportGridCtrl : public CLytReport {
 public:
  explicit CLytReportGridCtrl(CGridCtrl* grid);
  ~CLytReportGridCtrl() override;

  void Header() override;
  void PageTrailer() override;
  void EveryRow() override;
  void BeforeRun() override;
  void Finish() override;

  // The largest size (from the engine's font size) at which `count`
  // letters X fit `width`.
  int FitFontSize(int count, int width);

  struct Column {
    int id;  // grid column
    CString name;
    int maxChar = 0;
    int width = 0;     // document units
    int fontSize = 0;  // points
  };
  const std::vector<Column>& GetColumns() const { return m_columns; }
  int GetLineHeight() const { return m_lineHeight; }

  bool m_widthsFromContent = true;
  bool m_includeFixedRows = true;
  bool m_fontPerColumn = true;
  COLORREF m_headerTextColour = RGB(192, 0, 0);
  COLORREF m_headerBackColour = RGB(230, 230, 230);

 private:
  void Layout();
  void HeaderRows();
  int ColumnIndex(int gridColumn) const;
  void Apply(const CLytContext& context);

  CGridCtrl* m_grid;
  std::vector<Column> m_columns;
  CLytContext m_printer;
  int m_lineHeight = -1;
};
