// Grids of the report canvas: a table frame with a border, column and row
// dividers and titled columns; or, bound to a grid control, a block of that
// control's cells printed into the object's rectangle.
#pragma once

#include <vector>

#include "platform/draw/Gdi.h"
#include "preview/CellBlockSource.h"
#include "preview/DiagramEntity.h"

class CFont;

// The units of the widths in the grid's property dialog, the entries of its
// "Measurements:" list (each entry holds its own unit), which the dialog
// also tells the preview window.
enum GridWidthUnit : int { GRID_UNIT_PIXELS = 0, GRID_UNIT_INCHES = 1, GRID_UNIT_CENTIMETERS = 2 };

class CColumn : public CObject {
 public:
  // Font, colour and justification from the default settings.
  CColumn();
  CColumn* Clone() const;
  // "width#font#size#italic#underline#bold#strikeout#colour#justify#title#charset",
  // the width in inches; the font name and the title escaped.
  CString GetString() const;
  void FromString(const CString& text);
  CString GetFontName() const { return m_fontName; }
  void SetFontName(const CString& name) { m_fontName = name; }
  void SetName(const CString& name) { m_name = name; }

  CString m_name;
  int m_width = 0;  // canvas pixels; 0 takes the rest of the grid
  CString m_fontName;
  int m_fontSize = 120;  // tenths of a point
  int m_italic = 0;
  int m_underline = 0;
  int m_bold = 0;
  int m_strikeOut = 0;
  COLORREF m_textColor = 0;
  int m_justify = 0;  // 0 left, 1 centre, 2 right
  int m_charset = 0;
};

// The owned, ordered columns of a grid.
class CColumnContainer {
 public:
  CColumnContainer() = default;
  ~CColumnContainer() { RemoveAll(); }
  CColumnContainer(const CColumnContainer&) = delete;
  CColumnContainer& operator=(const CColumnContainer&) = delete;

  void RemoveAll();
  // Deletes the column when it is one of the list's.
  void Remove(CColumn* column);
  void Copy(const CColumnContainer& other);
  // One column per piece between "|"; an empty text gives one empty column.
  void FromString(const CString& text);
  CString GetString() const;

  int GetSize() const { return static_cast<int>(m_columns.size()); }
  CColumn* GetAt(int index) const { return m_columns[static_cast<size_t>(index)]; }
  int IndexOf(const CColumn* column) const;
  void Add(CColumn* column) { m_columns.push_back(column); }
  void InsertAt(int index, CColumn* column);
  // Hands the column back to the caller without deleting it.
  CColumn* Detach(int index);

 private:
  std::vector<CColumn*> m_columns;
};

class CReportEntityGrid : public CDiagramEntity {
  DECLARE_DYNAMIC(CReportEntityGrid)
 public:
  CReportEntityGrid();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;

  // The column's font at the current zoom.
  void CreateColumnFont(const CColumn& column, CFont& font) const;
  void DrawBoundCells(CDC* dc, const CRect& rect);
  // Refuses a value below 1 (the row dividers' step divides by it).
  bool SetLinesPerInch(int linesPerInch);

  // Binding to the control whose cells a preview page prints; not part of
  // the layout line nor of copies.
  CCellBlockSource* m_gridCtrl = nullptr;
  int m_firstRow = -1, m_lastRow = -1;
  int m_firstCol = -1, m_lastCol = -1;
  int m_targetWidth = 1;
  int m_blockWidth = 1;
  int m_targetHeight = 1;
  int m_blockHeight = 1;

  int m_border;
  int m_borderThickness;  // canvas pixels
  int m_borderStyle;
  COLORREF m_borderColor;
  int m_colDividers;
  int m_colDividerThickness;
  int m_colDividerStyle;
  COLORREF m_colDividerColor;
  int m_rowDividers;
  int m_rowDividerThickness;
  int m_rowDividerStyle;
  COLORREF m_rowDividerColor;
  int m_linesPerInch = 6;  // at least 1
  CColumnContainer m_columns;

 private:
  void DrawDesign(CDC* dc, const CRect& rect);
};
