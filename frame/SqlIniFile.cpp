/*
 * Keeps an ini file in memory in two linked forms: m_lines holds the lines to be written, and
 * m_sections holds one table of keys and values per section, whose Id column leads back to the
 * line. Load fills both and the getters read the sections; the setters update a line or mark it
 * deleted, and note the change in m_changes. Save first compares the file with the lines last read
 * or written, and if they differ it loads again and replays the changes before writing. Free
 * functions at the end also turn tables into brace-enclosed text and back.
 */
#include "frame/SqlIniFile.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/draw/Image.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";

CString Trimmed(const char* text) {
  CString t(text);
  t.Trim(kBlanks);
  return t;
}

// Keys are stored in this form, and lookups by key or section convert to it, so an exact
// comparison still ignores case.
CString KeyName(const char* text) {
  CString t = Trimmed(text);
  t.MakeUpper();
  return t;
}

// A line whose first "=" is directly followed by "{" opens a table value.
bool OpensTableValue(const CString& line) {
  int eq = line.Find('=');
  return eq >= 0 && line[eq + 1] == '{';
}

bool IsHeader(const CString& line) {
  CString name;
  return ReadIniSectionLine(line, name);
}

bool IsBlankOrComment(const CString& line) { return line.IsEmpty() || line[0] == ';'; }

bool ClosesTableValue(const CString& line) { return line[0] == '}' && !OpensTableValue(line); }

}  // namespace

CSqlIniFile::CSqlIniFile() { InitLineTable(); }

CSqlIniFile::CSqlIniFile(const char* fileName) {
  InitLineTable();
  Open(fileName);
}

CSqlIniFile::~CSqlIniFile() {
  // Pending changes are written even without a call to Save, but the result is not seen here; call
  // Save to learn it.
  if (m_dirty) Save();
}

// IdSection is the position of the section in m_sections, -1 for lines in front of the first one.
// Delete is 1 for a line that Save must leave out.
void CSqlIniFile::InitLineTable() {
  m_lines.AddColumn(new CSqlField(new CSqlLong, "IdSection"));
  m_lines.AddColumn(new CSqlField(new CSqlLong, "Id"));
  m_lines.AddColumn(new CSqlField(new CSqlString, "Line"));
  m_lines.AddColumn(new CSqlField(new CSqlShort, "Delete"));
  m_dirty = false;
}

void CSqlIniFile::Clear() {
  m_lines.RemoveAllRows();
  m_sections.RemoveAll();
  m_readLines.clear();
  m_changes.clear();
}

bool CSqlIniFile::Open(const char* fileName) {
  m_fileName = fileName ? fileName : "";
  return Load();
}

// The Id is the number of rows so far. It stays unique because rows are only marked as deleted,
// never taken out one by one; after Clear the count starts again at 0.
int CSqlIniFile::AddLine(int section, const char* text) {
  CSqlRecord& record = m_lines.GetRecord();
  int id = m_lines.GetNbRows();
  record.SetLong("IdSection", section);
  record.SetLong("Id", id);
  record.SetString("Line", text);
  record.GetField(record.Find("Delete"))->Set(int16_t(0));
  m_lines.AddRow();
  return id;
}

CSqlTable* CSqlIniFile::NewSection(const char* name) {
  auto* table = new CSqlTable(name);
  table->AddColumn(new CSqlField(new CSqlLong, "Id"));
  table->AddColumn(new CSqlField(new CSqlString, "Key"));
  table->AddColumn(new CSqlField(new CSqlString, "Value"));
  m_sections.AddTable(table);
  return table;
}

namespace {

void AddKeyRow(CSqlTable& section, int id, const char* key, const char* value) {
  CSqlRecord& record = section.GetRecord();
  record.SetLong("Id", id);
  record.SetString("Key", key);
  record.SetString("Value", value);
  section.AddRow();
}

}  // namespace

bool CSqlIniFile::Load() {
  Clear();
  // What was not saved is forgotten: nothing is left to write back.
  m_dirty = false;
  if (m_fileName.IsEmpty()) return false;
  m_document = IniDocument::Open(m_fileName);
  if (!m_document->FileExists()) return false;

  std::vector<CString> lines = m_document->GetLines();
  // The lines are kept untrimmed here, because Save compares them with what GetLines gives; the
  // parsing below works on trimmed copies.
  m_readLines = lines;
  for (CString& line : lines) line.Trim(kBlanks);
  const int n = static_cast<int>(lines.size());

  CString pending;
  bool inValue = false;
  // Lines of a table value that can never be completed (in front of the
  // first section, without a key, or never closed) are kept as they are,
  // so that saving the file again loses none of them.
  int keepUntil = -1;

  for (int i = 0; i < n; ++i) {
    const CString& line = lines[i];
    const int current = m_sections.GetSize() - 1;

    if (i <= keepUntil) {
      AddLine(current, line);
      continue;
    }
    // This comes before the test for an open table value, so a comment inside one becomes a line
    // of its own. Its Id is lower than that of the value, and Save writes it in front.
    if (IsBlankOrComment(line)) {
      AddLine(current, line);
      continue;
    }
    if (OpensTableValue(line)) {
      // Looks ahead for the closing "}" before anything is taken in. Another opening line or a
      // section header stops the search, and end is then the last line of the unfinished value:
      // for "T={", "a|", "[X]" it is "a|", and "[X]" is read normally.
      int close = -1;
      int end = i;
      for (int j = i + 1; j < n; ++j) {
        if (IsBlankOrComment(lines[j])) continue;
        if (OpensTableValue(lines[j]) || IsHeader(lines[j])) break;
        end = j;
        if (ClosesTableValue(lines[j])) {
          close = j;
          break;
        }
      }
      if (close >= 0 && current >= 0 && line.Find('=') > 0) {
        pending = line + "\n";
        inValue = true;
      } else {
        keepUntil = close >= 0 ? close : end;
        AddLine(current, line);
      }
      continue;
    }
    if (inValue && line[0] == '}' && current >= 0) {
      pending += line;
      int at = pending.Find("={");
      CString key = at > 0 ? KeyName(pending.Left(at)) : CString();
      if (!key.IsEmpty()) {
        int id = AddLine(current, pending);
        // From "T={", "a|b|", "}" the pending text is "T={\na|b|\n}"; the key is "T" and the value
        // starts at the brace, in the form ParseTableText reads.
        AddKeyRow(*m_sections.GetTableAt(current), id, key, pending.Mid(at + 1));
        pending.Empty();
        inValue = false;
        continue;
      }
    }
    if (inValue) {
      pending += line + "\n";
      continue;
    }
    CString name;
    if (ReadIniSectionLine(line, name)) {
      name.MakeUpper();
      NewSection(name);
      AddLine(m_sections.GetSize() - 1, line);
      continue;
    }
    int eq = line.Find('=');
    if (eq > 0 && current >= 0) {
      CString key = KeyName(line.Left(eq));
      if (!key.IsEmpty()) {
        int id = AddLine(current, line);
        // The first "=" separates, so "a = b=c" gives the key "A" and the value "b=c". The line
        // itself keeps its own spelling until SetValue rewrites it.
        AddKeyRow(*m_sections.GetTableAt(current), id, key, Trimmed(line.Mid(eq + 1)));
      }
    }
  }
  return true;
}

bool CSqlIniFile::Save() {
  if (m_fileName.IsEmpty()) return false;
  if (!m_document) m_document = IniDocument::Open(m_fileName);
  // The file is shared with the profile functions: when it changed since it
  // was read, this store's changes go over its new content, not over it.
  if (m_document->GetLines() != m_readLines) {
    // Moved out first, because Load clears m_changes. The setters called by Replay note the
    // changes again, so they are still there if the write fails.
    std::vector<Change> changes = std::move(m_changes);
    Load();
    for (const Change& change : changes) Replay(change);
  }
  m_lines.Sort("IdSection, Id");
  std::vector<CString> out;
  for (int r = 0; r < m_lines.GetNbRows(); ++r) {
    if (m_lines.GetShort("Delete", r) != 0) continue;
    // A table value is one kept line holding its own line breaks.
    CString text = m_lines.GetString("Line", r);
    int start = 0;
    for (int at; (at = text.Find('\n', start)) >= 0; start = at + 1)
      out.push_back(text.Mid(start, at - start));
    out.push_back(text.Mid(start));
  }
  // The old file is not deleted first: the store writes the new text beside
  // it and renames it over, so a failed write leaves the old file whole.
  if (!m_document->SetLines(out)) return false;
  // The lines just written are what the next Save compares with. After a failed write this is not
  // reached, so the changes stay pending for another try.
  m_readLines = std::move(out);
  m_changes.clear();
  m_dirty = false;
  return true;
}

void CSqlIniFile::Replay(const Change& change) {
  switch (change.kind) {
    case Change::kSet: SetValue(change.section, change.key, change.value); break;
    case Change::kDeleteKey: DeleteKey(change.section, change.key); break;
    case Change::kDeleteSection: DeleteSection(change.section); break;
  }
}

CSqlTable* CSqlIniFile::FindSection(const char* section) const {
  if (!section) return nullptr;
  return m_sections.GetTable(KeyName(section));
}

int CSqlIniFile::FindKeyRow(const CSqlTable& table, const CString& key, bool exact) {
  for (int r = 0; r < table.GetNbRows(); ++r) {
    CString k = table.GetString("Key", r);
    if (exact ? k == key : k.CompareNoCase(key) == 0) return r;
  }
  return -1;
}

CString CSqlIniFile::GetValue(const char* section, const char* key, const char* defaultValue) const {
  CSqlTable* table = FindSection(section);
  int row = table && key ? FindKeyRow(*table, KeyName(key), true) : -1;
  if (row < 0) return CString(defaultValue ? defaultValue : "");
  return table->GetString("Value", row);
}

bool CSqlIniFile::HasKey(const char* section, const char* key) const {
  if (!section || !key) return false;
  CSqlTable* table = FindSection(section);
  // Keys are stored trimmed, so a key given with blanks around it is
  // trimmed too rather than never found.
  return table && FindKeyRow(*table, Trimmed(key), false) >= 0;
}

bool CSqlIniFile::SetValue(const char* section, const char* key, const char* value) {
  if (!section || !key) return false;
  if (!value) value = "";
  // An unchanged value does not mark the store as changed. HasKey is asked as well because
  // GetValue gives "" for a missing key too: without it, setting an empty value would never create
  // the key.
  if (HasKey(section, key) && GetValue(section, key) == value) return true;
  m_dirty = true;
  m_changes.push_back({Change::kSet, section, key, value});

  CSqlTable* table = FindSection(section);
  if (!table) {
    CString name = KeyName(section);
    table = NewSection(name);
    if (!table) return false;
    AddLine(m_sections.GetSize() - 1, CString("[") + name + "]");
  }
  int sectionIndex = -1;
  for (int i = 0; i < m_sections.GetSize(); ++i)
    if (m_sections.GetTableAt(i) == table) sectionIndex = i;

  CString keyName = KeyName(key);
  CString line = keyName + "=" + value;
  int row = FindKeyRow(*table, keyName, true);
  if (row >= 0) {
    table->SetString("Value", row, value);
    int at = FindLineById(table->GetLong("Id", row));
    if (at < 0) return false;
    m_lines.SetString("Line", at, line);
    m_lines.SetShort("Delete", at, 0);
    return true;
  }
  // The Id given here is the one AddLine is about to assign, so no line may be added between the
  // two calls.
  AddKeyRow(*table, m_lines.GetNbRows(), keyName, value);
  AddLine(sectionIndex, line);
  return true;
}

void CSqlIniFile::GetValueList(const char* section, const char* key, CStringArray& list) const {
  SplitString(GetValue(section, key), list, '|', true);
}

bool CSqlIniFile::SetFilterList(const CStringArray& list) {
  CString text;
  for (int i = 0; i < list.GetSize(); ++i) text += list[i] + "|";
  return SetValue("FILTER", "lstId", text);
}

// An empty value counts as missing here, unlike in GetValue, while a text that does not begin with
// a number gives 0, not the default.
int CSqlIniFile::GetInt(const char* section, const char* key, int defaultValue) const {
  CString text = GetValue(section, key);
  return text.IsEmpty() ? defaultValue : atoi(text);
}

bool CSqlIniFile::SetInt(const char* section, const char* key, int value) {
  CString text;
  text.Format("%-d", value);
  return SetValue(section, key, text);
}

void CSqlIniFile::GetSectionNames(CStringArray& list) const {
  list.RemoveAll();
  for (int i = 0; i < m_sections.GetSize(); ++i) list.Add(m_sections.GetTableAt(i)->GetName());
}

void CSqlIniFile::GetSectionKeys(const char* section, CStringArray& list) const {
  list.RemoveAll();
  CSqlTable* table = FindSection(section);
  if (!table) return;
  for (int r = 0; r < table->GetNbRows(); ++r) list.Add(table->GetString("Key", r));
}

void CSqlIniFile::GetSectionLines(const char* section, CStringArray& list) const {
  list.RemoveAll();
  CSqlTable* table = FindSection(section);
  if (!table) return;
  for (int r = 0; r < table->GetNbRows(); ++r)
    list.Add(table->GetString("Key", r) + "=" + table->GetString("Value", r));
}

bool CSqlIniFile::DeleteKey(const char* section, const char* key) {
  CSqlTable* table = FindSection(section);
  if (!table || !key) return true;
  int row = FindKeyRow(*table, Trimmed(key), false);
  if (row < 0) return true;
  int at = FindLineById(table->GetLong("Id", row));
  if (at < 0) return false;
  // Marked, not removed: AddLine takes its Ids from the number of rows, and removing one would let
  // the same Id be given twice.
  m_lines.SetShort("Delete", at, 1);
  m_dirty = true;
  m_changes.push_back({Change::kDeleteKey, section, key, ""});
  return true;
}

bool CSqlIniFile::DeleteSection(const char* section) {
  CSqlTable* table = FindSection(section);
  if (!table) return true;
  int index = -1;
  for (int i = 0; i < m_sections.GetSize(); ++i)
    if (m_sections.GetTableAt(i) == table) index = i;
  for (int r = 0; r < m_lines.GetNbRows(); ++r) {
    if (m_lines.GetLong("IdSection", r) != index) continue;
    // Blank lines and comments stay in the file; at the next reading they belong to whatever
    // section then stands before them.
    if (IsBlankOrComment(m_lines.GetString("Line", r))) continue;
    m_lines.SetShort("Delete", r, 1);
  }
  // Renamed in the table only: the name map still finds it under its name.
  table->SetName(table->GetName() + "@DELETE");
  m_dirty = true;
  m_changes.push_back({Change::kDeleteSection, section, "", ""});
  return true;
}

int CSqlIniFile::FindLineById(int id) const {
  for (int r = 0; r < m_lines.GetNbRows(); ++r)
    if (m_lines.GetLong("Id", r) == id) return r;
  return -1;
}

// A file that is not there counts as deleted. Otherwise the call can block for about half a
// second: five tries, each failure followed by a wait of 100 ms.
bool DeleteFileRetry(const char* fileName) {
  if (!fileName || !Files::FileExists(fileName)) return true;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Files::RemoveFile(fileName)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Each cell is followed by "|" and each row by a line break: "{\na|b|\nc|d|\n}". Column names are
// not written and nothing is escaped, so cells must hold neither bars nor line breaks to be read
// back as they were.
CString FormatTableText(const CSqlTable& table) {
  CString text = "{\n";
  for (int r = 0; r < table.GetNbRows(); ++r) {
    for (int c = 0; c < table.GetNbColumns(); ++c) text += table.GetStringAt(c, r) + "|";
    text += "\n";
  }
  text += "}";
  return text;
}

bool SetTableCellText(CSqlTable& table, int row, int column, const char* text) {
  if (row < 0 || column < 0) return false;
  // Computed in 64 bits, since row + 1 and the product can both exceed an int. The check comes
  // before any growth, so a refused call leaves the table as it was.
  const int64_t rows = std::max<int64_t>(table.GetNbRows(), int64_t{row} + 1);
  const int64_t columns = std::max<int64_t>(table.GetNbColumns(), int64_t{column} + 1);
  if (rows * columns > kMaxTableTextCells) return false;
  while (table.GetNbColumns() <= column) {
    CString name;
    name.Format("Col%d", table.GetNbColumns());
    table.AddColumn(new CSqlField(new CSqlString, name));
  }
  if (table.GetNbRows() <= row) {
    // Nulls the record that AddRow uses, so the rows added to fill the gap start out empty instead
    // of repeating earlier values.
    table.GetRecord().SetNullAll(true);
    while (table.GetNbRows() <= row) table.AddRow();
  }
  table.SetStringAt(column, row, text);
  return true;
}

CSqlTable* ParseTableText(const char* text, CString* error) {
  if (error) error->Empty();
  auto* table = new CSqlTable;
  CString all(text);
  if (all.GetLength() <= 3) return table;
  // Drops the leading "{" and line break and the final "}": "{\na|b|\nc|\n}" leaves "a|b|\nc|\n",
  // which gives the cells a and b in row 0 and c in row 1.
  CString body = all.Mid(2, all.GetLength() - 3);

  // The cells the text holds, gathered first: the table is a full grid of
  // its longest row by its last row, which a short text of ragged lines
  // can make enormous, so its size is known before anything is built.
  struct Cell {
    int row, column;
    CString text;
  };
  std::vector<Cell> cells;
  CString cell;
  int row = 0, column = 0;
  int64_t rows = 0, columns = 0;
  auto keep = [&](const CString& t) {
    cells.push_back({row, column, t});
    rows = std::max<int64_t>(rows, int64_t{row} + 1);
    columns = std::max<int64_t>(columns, int64_t{column} + 1);
  };
  for (int i = 0; i < body.GetLength(); ++i) {
    char ch = body[i];
    if (ch == '|') {
      keep(Trimmed(cell));
      cell.Empty();
      ++column;
    } else if (ch == '\n') {
      if (!cell.IsEmpty()) keep(Trimmed(cell));
      cell.Empty();
      ++row;
      column = 0;
    } else {
      cell += ch;
    }
  }
  if (rows * columns > kMaxTableTextCells) {
    if (error)
      error->Format("Table trop grande : %lld lignes sur %lld colonnes (au plus %lld cases).",
                    static_cast<long long>(rows), static_cast<long long>(columns),
                    static_cast<long long>(kMaxTableTextCells));
    // The table returned is empty, not null; only error tells this case from an empty text.
    return table;
  }
  for (const Cell& c : cells) SetTableCellText(*table, c.row, c.column, c.text);
  return table;
}

CString GetTableCellText(const char* defaultValue, const CSqlTable& table, int row, int column) {
  if (row >= 0 && row < table.GetNbRows() && column >= 0 && column < table.GetNbColumns())
    return table.GetStringAt(column, row);
  return CString(defaultValue ? defaultValue : "");
}

void GetImageSize(const char* fileName, int& width, int& height) {
  // Set first, so that 0 by 0 means the image could not be loaded.
  width = height = 0;
  CString path(fileName);
  if (path.Left(2) == ".\\") path = ResolveAppRelativePath(path);
  Image image;
  if (image.Load(Paths::ForReading(path).c_str()) && image.IsValid()) {
    width = image.GetWidth();
    height = image.GetHeight();
  }
}
