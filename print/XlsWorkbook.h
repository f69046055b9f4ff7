// A workbook written as an Excel 97 file (BIFF8 records in an OLE2 compound
// file): worksheets with number and text cells, a horizontal alignment per
// cell, column widths and merged cells: what the spreadsheet outputs and
// the scripts' xls library need, and no more.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CXlsWorkbook {
 public:
  // Horizontal alignments of the format.
  enum Align : int { ALIGN_GENERAL = 0, ALIGN_LEFT = 1, ALIGN_CENTRE = 2, ALIGN_RIGHT = 3 };
  // The format's limits.
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;

  // A workbook of one worksheet.
  explicit CXlsWorkbook(const CString& sheetName = "Feuil1");
  // Cells of the first worksheet.
  void SetNumber(int row, int column, double value, int align = ALIGN_GENERAL);
  // Texts are Windows-1252.
  void SetText(int row, int column, const CString& text, int align = ALIGN_GENERAL);
  int GetCellCount() const;

  // Worksheets, from 0. A new one goes at the position (appended for a
  // position outside the list); an empty name gives "Feuil" and the first
  // number no worksheet has. Answers its position.
  int AddSheet(const CString& name, int position = -1);
  int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
  CString GetSheetName(int sheet) const;
  // Nothing for a sheet that does not exist.
  void SetSheetName(int sheet, const CString& name);
  void SetSheetNumber(int sheet, int row, int column, double value);
  void SetSheetText(int sheet, int row, int column, const CString& text);
  // A width in 256ths of the width of the character "0" (the format's unit).
  void SetColumnWidth(int sheet, int column, int width);
  // The cell at (row, column) spans rows by columns cells.
  void MergeCells(int sheet, int row, int column, int rows, int columns);
  // False with the reason when the file cannot be written whole or the
  // cells lie beyond the format's limits; a partial file is removed.
  bool Save(const CString& path, CString& error) const;
  // The bytes of the file.
  bool Build(std::string& bytes, CString& error) const;

 private:
  struct Cell {
    bool number = false;
    double value = 0;
    CString text;
    int align = ALIGN_GENERAL;
  };
  struct Merge {
    int firstRow, lastRow, firstColumn, lastColumn;
  };
  struct Sheet {
    CString name;
    std::map<std::pair<int, int>, Cell> cells;
    std::map<int, int> widths;
    std::vector<Merge> merges;
  };
  Cell* At(int sheet, int row, int column);
  std::vector<Sheet> m_sheets;
  bool m_outOfRange = false;
};
