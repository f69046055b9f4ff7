// The bands of an edition as ready-to-draw tables: one EditionDefinition per
// band (its edition file, section, style, cell table and condition table),
// and EditionBand for the group and page-break bands.
//
// A cell line is "Ref|Label|Position|Context|Format|Condition" (Label only
// in the row band, which is loaded with titles); Position is
// "Width,Height,X,Y" in the row band and "X,Y,Width,Height" elsewhere. A
// text beginning with ":" names a key of the same section holding the value.
#pragma once

#include <algorithm>
#include <vector>

#include "frame/SqlIniFile.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "sql/SqlTable.h"

class EditionDefinition : public CObject {
 public:
  EditionDefinition();
  ~EditionDefinition() override;
  EditionDefinition(const EditionDefinition&) = delete;
  EditionDefinition& operator=(const EditionDefinition&) = delete;

  // Sets the edition file and reads it.
  bool Open(const char* fileName) { return m_store.Open(fileName); }
  CSqlIniFile& GetStore() { return m_store; }
  const CSqlIniFile& GetStore() const { return m_store; }
  CString GetFileName() const { return m_store.GetFileName(); }
  // A key of the band's own section.
  CString GetValue(const char* key, const char* defaultValue = "") const {
    return m_store.GetValue(m_section, key, defaultValue);
  }
  bool HasKey(const char* key) const { return m_store.HasKey(m_section, key); }

  // Builds the tables when they have no columns, then appends a row per
  // cell of the section (the "Cells" keys several, the other "Cell" keys one).
  void LoadCells(bool withTitles);
  // The cell table's current row: its Position into the four dimensions.
  void SplitPosition(bool withTitles);
  // The current row's texts beginning with ":" from the key of that name.
  void ResolveReferences();
  // The condition's row in the condition table, appended when new.
  int AddExpression(const char* condition);
  // The cells back as Cell1 ... Celln; other Cell keys and "Cells" removed.
  void SaveCells();
  // The column-title band from the row band: quoted titles, and the title
  // style, or a rule under them when the style has no border.
  static void BuildTitleCells(const EditionDefinition& rowBand, EditionDefinition& titleBand,
                              const char* titleStyle);

  CString GetCellText(const char* column, int row) const;
  int GetCellLong(const char* column, int row) const;
  void SetCellText(const char* column, int row, const char* value);
  void SetCellLong(const char* column, int row, int value);
  int GetCellCount() const { return m_cells.GetNbRows(); }
  int GetExpressionCount() const { return m_conditions.GetNbRows(); }
  bool HasTitles() const { return m_cells.FindColumn("Label") >= 0; }

  CString GetStyleText() const { return m_style; }

  // The cell table's columns, found once when the table is built: the
  // layout reads every cell of every row through them.
  struct CellColumns {
    int ref = -1, context = -1, format = -1, width = -1, height = -1, x = -1, y = -1, icondition = -1;
    int expr = -1, result = -1;
  };
  const CellColumns& Columns() const { return m_columns; }
  // A text of the cell table as the cell holds it: what GetCellText gives,
  // the "%s" of the columns showing a text as it is, without formatting it.
  CString CellString(int column, int cell) const;

  // Where a cell stands in the current pass: the letter X of its context
  // and its spacings (taken when the band's context is registered), its
  // text and its rectangle.
  struct CellPlace {
    int unitWidth = 0, unitHeight = 0, spacingX = 0, spacingY = 0;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    CString text;
  };
  // The place of a cell; the places follow the cells added since.
  CellPlace& Place(int cell) {
    if (cell >= static_cast<int>(m_places.size())) m_places.resize(std::max(cell + 1, GetCellCount()));
    return m_places[cell];
  }

  CString m_section;
  CString m_style;
  // The letter X measured in the band's context and its spacings, taken
  // when the band's context is registered with the output engine.
  int m_unitWidth = 0, m_unitHeight = 0;
  int m_spacingX = 0, m_spacingY = 0;
  CSqlTable m_cells;
  CSqlTable m_conditions;

 protected:
  // A new cell row with every column null in the table's record.
  void StartCell();
  // The table's record appended as a cell.
  void AppendCell(const char* ref, const char* x, const char* y, const char* width, const char* height,
                  const char* context = nullptr);

 private:
  CSqlIniFile m_store;
  CellColumns m_columns;
  std::vector<CellPlace> m_places;
};

// A group band (or a page-break band) of a list.
class EditionBand : public EditionDefinition {
 public:
  EditionBand();

  // "BEFORE" (default 1), "LABEL" (default 0) and "RUPTURE" of the section.
  void ReadBandKeys();
  // A band of `levels` groups from "GroupBy": per level a title, the group's
  // value and its count, on one line.
  void BuildGroupCells(const CStringArray& columns, const CStringArray& titles, int levels);
  // A band that starts a page when any of the first `levels` columns changes.
  void BuildPageBreakCells(const CStringArray& columns, int levels);
  CString GetGroupKey() const { return m_groupKey; }
  void SetGroupKey(const char* key) { m_groupKey = key ? key : ""; }

  int m_before = 1;
  int m_titles = 0;
  CStringArray m_groupColumns;
  CString m_groupKey;
};

// The list generator's name for its break bands.
using EditionRupture = EditionBand;
