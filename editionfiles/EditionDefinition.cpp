/*
 * Turns the cell lines of an edition file's section into a cell table and a condition table, and
 * writes edited cells back as lines. LoadCells prepares each line in the cell table's shared
 * record, through SplitPosition and ResolveReferences, and appends it only then. Each distinct
 * condition has one row in the second table, and a cell holds that row's number, or -1 for none.
 * The title, group and page-break bands are built in code, on top of what LoadCells finds in their
 * section. The file and m_section have to be set before loading, as nothing here sets them.
 */
#include "editionfiles/EditionDefinition.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/cp1252.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "preview/LytContext.h"

namespace {

// A column of the cell table. The columns up to Condition are also the fields of a cell line,
// filled by index, so their order is part of the file format; Width to Y are derived from Position
// and icondition from Condition.
struct CellColumn {
  const char* name;
  const char* title;
  bool isLong;
};
// In table order; Label is left out of a band without titles.
constexpr CellColumn kCellColumns[] = {
    {"Ref", "Référence"_w, false}, {"Label", "Libellé"_w, false}, {"Position", "Positions", false},
    {"Context", "Contexte", false}, {"Format", "Format", false}, {"Condition", "Condition", false},
    {"Width", "Width", false}, {"Height", "Height", false}, {"X", "X", false}, {"Y", "Y", false},
    {"icondition", "icondition", true},
};
// The fields of a cell line, in order.
constexpr int kLineFieldsWithTitles = 6;

}  // namespace

EditionDefinition::EditionDefinition() = default;
EditionDefinition::~EditionDefinition() = default;

// The record is shared by all cells, so a short line would otherwise keep fields of the cell
// before.
void EditionDefinition::StartCell() { m_cells.GetRecord().SetNullAll(); }

// withTitles counts only on the first call, while the table has no columns. Later calls append to
// the existing rows.
void EditionDefinition::LoadCells(bool withTitles) {
  if (m_cells.GetNbColumns() == 0) {
    for (const CellColumn& c : kCellColumns) {
      if (!withTitles && CString(c.name) == "Label") continue;
      CSqlData* value = c.isLong ? static_cast<CSqlData*>(new CSqlLong) : new CSqlString;
      const int at = m_cells.AddColumn(new CSqlField(value, c.name, "%s"));
      m_cells.SetLabelAt(at, c.title);
    }
  }
  if (m_conditions.GetNbColumns() == 0) {
    m_conditions.AddColumn(new CSqlField(new CSqlString, "expr"));
    m_conditions.AddColumn(new CSqlField(new CSqlLong, "result"));
  }
  m_columns = {m_cells.FindColumn("Ref"),   m_cells.FindColumn("Context"), m_cells.FindColumn("Format"),
               m_cells.FindColumn("Width"), m_cells.FindColumn("Height"),  m_cells.FindColumn("X"),
               m_cells.FindColumn("Y"),     m_cells.FindColumn("icondition"), m_conditions.FindColumn("expr"),
               m_conditions.FindColumn("result")};
  // The table is asked rather than withTitles, since the columns may come from an earlier call.
  // Without Label a line has five fields.
  const bool titles = HasTitles();
  const int fields = titles ? kLineFieldsWithTitles : kLineFieldsWithTitles - 1;
  const int first = m_cells.GetNbRows();
  CSqlRecord& record = m_cells.GetRecord();

  CStringArray keys;
  m_store.GetSectionKeys(m_section, keys);
  std::set<std::string> seen;
  for (int k = 0; k < keys.GetSize(); ++k) {
    CString key = keys[k];
    key.MakeUpper();
    if (key.Find("CELL") != 0) continue;
    // A key written twice is read once, with its first value.
    if (!seen.insert(std::string(key)).second) continue;
    const CString value = m_store.GetValue(m_section, key);
    // This test has to come first, as a "CELLS" key also passes the "CELL" test above. Its value
    // is a whole table, one row per cell.
    if (key.Find("CELLS") == 0) {
      std::unique_ptr<CSqlTable> lines(ParseTableText(value));
      if (!lines) continue;
      for (int r = 0; r < lines->GetNbRows(); ++r) {
        StartCell();
        for (int i = 0; i < lines->GetNbColumns() && i < fields; ++i)
          record.SetString(m_cells.GetColumnNameAt(i), lines->GetString(lines->GetColumnNameAt(i), r));
        SplitPosition(titles);
        ResolveReferences();
        m_cells.AddRow();
      }
      continue;
    }
    CStringArray parts;
    SplitString(value, parts, '|', false);
    if (parts.GetSize() == 0) continue;
    StartCell();
    for (int i = 0; i < parts.GetSize() && i < fields; ++i) record.SetString(m_cells.GetColumnNameAt(i), parts[i]);
    // Splitting before resolving lets each dimension be a reference of its own: ":W,1" in the row
    // band gives Width ":W", which is then replaced by the value of the key ":W". A reference in
    // Position thus stands for one dimension, not for the whole list.
    SplitPosition(titles);
    ResolveReferences();
    m_cells.AddRow();
  }
  // Runs after the references are resolved, so the condition table gets the final texts. Rows from
  // earlier calls are left as they are.
  for (int r = first; r < m_cells.GetNbRows(); ++r) {
    const CString condition = m_cells.GetString("Condition", r);
    m_cells.SetLong("icondition", r, condition.IsEmpty() ? -1 : AddExpression(condition));
  }
}

// In the row band "20,1,0,5" is Width 20, Height 1, X 0, Y 5; in another band it is X 20, Y 1,
// Width 0, Height 5. Missing parts become null.
void EditionDefinition::SplitPosition(bool withTitles) {
  CSqlRecord& record = m_cells.GetRecord();
  static const char* const kRowBand[] = {"Width", "Height", "X", "Y"};
  static const char* const kOtherBand[] = {"X", "Y", "Width", "Height"};
  const char* const* order = withTitles ? kRowBand : kOtherBand;
  CStringArray parts;
  SplitString(record.GetString("Position"), parts, ',', true);
  for (int i = 0; i < 4; ++i) {
    if (i < parts.GetSize())
      record.SetString(order[i], parts[i]);
    else
      record.SetNull(order[i]);
  }
}

void EditionDefinition::ResolveReferences() {
  CSqlRecord& record = m_cells.GetRecord();
  for (int i = 0; i < record.GetFieldCount(); ++i) {
    if (record.IsNullAt(i) || m_cells.GetColumn(i)->GetValue()->GetType() != CSqlString().GetType()) continue;
    const CString text = record.GetStringAt(i);
    if (text.IsEmpty() || text[0] != ':') continue;
    // The key is looked up with its colon. An unknown one leaves the text unchanged, and a value
    // that itself begins with ":" is not followed further.
    if (m_store.HasKey(m_section, text)) record.SetString(m_cells.GetColumnNameAt(i), m_store.GetValue(m_section, text));
  }
}

// Texts are compared exactly, so two spellings of one condition take two rows. Rows are only
// appended, which keeps the numbers already held by cells valid.
int EditionDefinition::AddExpression(const char* condition) {
  const CString text(condition ? condition : "");
  for (int r = 0; r < m_conditions.GetNbRows(); ++r)
    if (m_conditions.GetString("expr", r) == text) return r;
  CSqlRecord& record = m_conditions.GetRecord();
  record.SetString("expr", text);
  record.SetLong("result", 0);
  m_conditions.AddRow();
  return m_conditions.GetNbRows() - 1;
}

// Dimensions are saved through the Position text alone; a change made only in Width, Height, X or
// Y is not written. References already resolved in the other fields are saved as their values.
void EditionDefinition::SaveCells() {
  const bool titles = HasTitles();
  const int n = m_cells.GetNbRows();
  for (int r = 0; r < n; ++r) {
    CString line;
    for (const char* column : {"Ref", "Label", "Position", "Context", "Format", "Condition"}) {
      if (!titles && CString(column) == "Label") continue;
      line += m_cells.GetString(column, r) + "|";
    }
    CString key;
    key.Format("Cell%-d", r + 1);
    m_store.SetValue(m_section, key, line);
  }
  // With three cells left of five, Cell1 to Cell3 have just been rewritten, and Cell4, Cell5 and
  // any "Cells" key are deleted. Names are compared in capitals, as the file may spell them either
  // way.
  std::set<std::string> kept;
  for (int r = 0; r < n; ++r) {
    CString key;
    key.Format("CELL%-d", r + 1);
    kept.insert(std::string(key));
  }
  CStringArray keys;
  m_store.GetSectionKeys(m_section, keys);
  for (int k = 0; k < keys.GetSize(); ++k) {
    CString key = keys[k];
    key.MakeUpper();
    if (key.Find("CELL") == 0 && !kept.count(std::string(key))) m_store.DeleteKey(m_section, keys[k]);
  }
}

// The row band has to be loaded with titles, and the title band needs its style beforehand, since
// the style is extended and tested for a border here.
void EditionDefinition::BuildTitleCells(const EditionDefinition& rowBand, EditionDefinition& titleBand,
                                        const char* titleStyle) {
  titleBand.LoadCells(true);
  CSqlTable& cells = titleBand.m_cells;
  const CSqlTable& source = rowBand.m_cells;
  for (int r = 0; r < source.GetNbRows(); ++r) {
    cells.GetRecord().SetNullAll();
    cells.AddRow();
    const int at = cells.GetNbRows() - 1;
    for (int c = 0; c < cells.GetNbColumns(); ++c) {
      const int from = source.FindColumn(cells.GetColumnNameAt(c));
      if (from >= 0) cells.SetValueAt(c, at, source, from, r);
    }
  }
  // The copied icondition values are row numbers of the row band's table. Adding the texts in the
  // same order to an empty table gives them the same numbers here.
  for (int r = 0; r < rowBand.m_conditions.GetNbRows(); ++r)
    titleBand.AddExpression(rowBand.m_conditions.GetString("expr", r));

  titleBand.m_style += " B ";
  const bool border = CLytContext::StyleHasBorder(titleBand.m_style);
  const CString style(titleStyle ? titleStyle : "");
  bool anyBorder = false;
  for (int r = 0; r < cells.GetNbRows(); ++r) {
    // The quotes make the title a literal text instead of a column reference.
    cells.SetString("Ref", r, "'" + cells.GetString("Label", r) + "'");
    const CString context = cells.GetString("Context", r);
    if (context.Find("BORDER") >= 0) anyBorder = true;
    if (border && context.Find("NOBORDER") < 0) cells.SetString("Context", r, context + " " + style + " ");
  }
  // The rule is appended after the loop, so its own texts are neither quoted as a title nor given
  // the title style.
  if (!border && !anyBorder) {
    titleBand.StartCell();
    titleBand.AppendCell("''", "0", "1", "max", "0", "PS 4 LINE ");
  }
}

// Writes only these fields of the record; StartCell has to come first to clear the others. A null
// argument leaves its column null.
void EditionDefinition::AppendCell(const char* ref, const char* x, const char* y, const char* width,
                                   const char* height, const char* context) {
  CSqlRecord& record = m_cells.GetRecord();
  record.SetString("Ref", ref);
  for (auto [name, value] : {std::pair<const char*, const char*>{"X", x}, {"Y", y}, {"Width", width},
                             {"Height", height}, {"Context", context}}) {
    if (value)
      record.SetString(name, value);
    else
      record.SetNull(name);
  }
  // LoadCells has already run its condition pass, so the cell needs its "no condition" mark here.
  record.SetLong("icondition", -1);
  m_cells.AddRow();
}

// Takes column numbers, as held by Columns(), which saves the search by name for each cell; a null
// value gives an empty text.
CString EditionDefinition::CellString(int column, int cell) const {
  const CSqlData* value = m_cells.ViewAt(column, cell);
  CString text;
  if (value) value->Format(text, nullptr);
  return text;
}

// An unknown column, such as Label in a band without titles, or a row out of range gives an empty
// text.
CString EditionDefinition::GetCellText(const char* column, int row) const {
  if (m_cells.FindColumn(column) < 0 || row < 0 || row >= m_cells.GetNbRows()) return CString();
  return m_cells.GetString(column, row);
}

int EditionDefinition::GetCellLong(const char* column, int row) const {
  if (m_cells.FindColumn(column) < 0 || row < 0 || row >= m_cells.GetNbRows()) return 0;
  return m_cells.GetLong(column, row);
}

void EditionDefinition::SetCellText(const char* column, int row, const char* value) {
  if (m_cells.FindColumn(column) < 0 || row < 0 || row >= m_cells.GetNbRows()) return;
  m_cells.SetString(column, row, value);
}

// Ignores an unknown column or a row out of range, as SetCellText does.
void EditionDefinition::SetCellLong(const char* column, int row, int value) {
  if (m_cells.FindColumn(column) < 0 || row < 0 || row >= m_cells.GetNbRows()) return;
  m_cells.SetLong(column, row, value);
}

EditionBand::EditionBand() = default;

void EditionBand::ReadBandKeys() {
  m_before = GetStore().GetInt(m_section, "BEFORE", 1);
  m_titles = GetStore().GetInt(m_section, "LABEL", 0);
  SplitString(GetStore().GetValue(m_section, "RUPTURE"), m_groupColumns, ',', true);
}

void EditionBand::BuildGroupCells(const CStringArray& columns, const CStringArray& titles, int levels) {
  m_before = 1;
  LoadCells(false);
  for (int b = 0; b < levels && b < columns.GetSize(); ++b) {
    m_groupColumns.Add(columns[b]);
    // A level without a title of its own shows its column name.
    const CString title = b < titles.GetSize() ? titles[b] : columns[b];
    StartCell();
    // Only the very first cell has an x; the others leave it null for the layout. Columns Club and
    // Cat give "Club =", the club, its count, then ", Cat =", the category and its count.
    AppendCell(b == 0 ? "'" + title + " ='" : "', " + title + " ='", b == 0 ? "0" : nullptr, "1", nullptr, "1");
    StartCell();
    AppendCell(columns[b], nullptr, "1", nullptr, "1");
    StartCell();
    AppendCell("@COUNT_" + columns[b], nullptr, "1", nullptr, "1");
  }
}

void EditionBand::BuildPageBreakCells(const CStringArray& columns, int levels) {
  m_before = 0;
  LoadCells(false);
  // The columns passed in replace any the band already had, cut to the number of levels.
  m_groupColumns.RemoveAll();
  for (int b = 0; b < levels && b < columns.GetSize(); ++b) m_groupColumns.Add(columns[b]);
  StartCell();
  // The cell shows nothing; it is there to carry the PAGENEXT context.
  AppendCell("''", "0", "0", nullptr, nullptr, " PAGENEXT ");
}
