// A workbook of one sheet written as an Excel 97 file (BIFF8 records in an
// OLE2 compound file), with number and text cells and a horizontal
// alignment per cell: what the spreadsheet outputs need, and no more.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/CString.h"

class CXlsWorkbook {
 public:
  // Horizontal alignments of the format.
  enum Align : int { ALIGN_GENERAL = 0, ALIGN_LEFT = 1, ALIGN_CENTRE = 2, ALIGN_RIGHT = 3 };
  // The format's limits.
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;

  explicit CXlsWorkbook(const CString& sheetName = "Feuil1");
  void SetNumber(int row, int column, double value, int align = ALIGN_GENERAL);
  // Texts are Windows-1252.
  void SetText(int row, int column, const CString& text, int align = ALIGN_GENERAL);
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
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
  CString m_sheetName;
  std::map<std::pair<int, int>, Cell> m_cells;
  bool m_outOfRange = false;
};
