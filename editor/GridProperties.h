// The grid object's property dialog: its border, column and row dividers,
// lines per inch and columns; the modal column dialog; the column list that
// reports double clicks, the Delete key and drags to its parent.
#pragma once

#include "editor/ReportPropertyDialog.h"
#include "preview/ReportEntityGrid.h"

enum : int {
  IDC_GRID_LINES_PER_INCH = 1040,
  IDC_GRID_COLUMNS = 1041,
  IDC_GRID_ADD = 1042,
  IDC_GRID_UP = 1043,
  IDC_GRID_DOWN = 1044,
  IDC_GRID_DELETE = 1045,
  IDC_GRID_UNIT = 1046,
  // Each group: shown, thickness, style, swatch, colour button.
  IDC_GRID_BORDER = 1050,
  IDC_GRID_COLUMN_LINES = 1060,
  IDC_GRID_ROW_LINES = 1070,
  IDC_COLUMN_WIDTH = 1080,
};

// The list's unit for the canvas unit of the default settings (0 pixels,
// 1 metric): a metric canvas shows centimetres.
int GridUnitFromCanvasUnit(int canvasUnit);
// A width in screen pixels as shown in a unit; empty for an unknown unit.
CString FormatColumnWidth(int pixels, int unit);
// A typed width (its leading decimal number, 0 when none) in pixels.
int ParseColumnWidth(const CString& text, int unit);
// The list line of a column: name, tab, width; the name alone in an
// unknown unit.
CString ColumnLine(const CColumn& column, int unit);

// The registered messages of the column list, sent to its parent with the
// list's id and 0.
UINT ExListDoubleClickMessage();
UINT ExListDeleteMessage();
UINT ExListButtonUpMessage();

class CExListBox : public CListBox {
 public:
  // Widens the horizontal extent to the text (plus 16) before adding it.
  int AddLine(const CString& text);
  int m_dragged = -1;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int ItemAtY(int y) const;
  void Notify(UINT message);
};

class CColumnDialog : public CDialog {
 public:
  explicit CColumnDialog(CWnd* parent = nullptr);
  // The column edited (made on OK when none) and the unit of the width.
  CColumn* m_column = nullptr;
  int m_unit = GRID_UNIT_PIXELS;
  LOGFONT m_font;
  COLORREF m_color = 0;
  CString m_width;
  int m_alignment = 0;
  CString m_name;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFont();
  DECLARE_MESSAGE_MAP()
};

class CReportGridProperties : public CReportPropertyDialog {
 public:
  explicit CReportGridProperties(CDiagramEntity* object);
  void SetValues() override;

  struct Lines {
    int shown = 0;
    int thickness = 0;
    int style = 0;
    COLORREF color = 0;
    CColorStatic swatch;
    CComboBox styleList;
  };
  Lines m_border, m_columnLines, m_rowLines;
  int m_unit = -1;
  int m_linesPerInch = 6;
  CString m_name;
  CColumnContainer m_columns;  // the working copy
  CExListBox m_list;
  CComboBox m_unitList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RebuildList();
  void ShowUnit();
  void OnAdd();
  void OnEditSelected();
  void OnDeleteSelected();
  void OnMove(int step);
  void OnUnitChange();
  void OnColor(Lines& lines);
  CColumn* ColumnAt(int line) const;
};
