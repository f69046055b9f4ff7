#include "print/XlsWorkbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "print/CellText.h"
#include "platform/cp1252.h"

namespace {

// Little-endian writers.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned long v) {
  Put16(out, static_cast<unsigned>(v & 0xFFFF));
  Put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}
void PutDouble(std::string& out, double v) {
  unsigned char b[8];
  std::memcpy(b, &v, 8);
  out.append(reinterpret_cast<const char*>(b), 8);
}
void Set32(std::string& out, size_t at, unsigned long v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The UTF-16 code units of a Windows-1252 text.
std::vector<unsigned> Utf16(const CString& text) {
  const std::string utf8 = cp1252::ToUtf8(text.str());
  std::vector<unsigned> units;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned cp = c;
    int extra = 0;
    if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(0xD800 + (cp >> 10));
      units.push_back(0xDC00 + (cp & 0x3FF));
    } else {
      units.push_back(cp);
    }
  }
  return units;
}

constexpr size_t kMaxRecordData = 8224;

void Record(std::string& out, unsigned type, const std::string& data) {
  Put16(out, type);
  Put16(out, static_cast<unsigned>(data.size()));
  out += data;
}

// A short string of the workbook globals (sheet and font names): a
// one-byte length, then 16-bit characters.
std::string ShortString(const CString& text) {
  std::vector<unsigned> u = Utf16(text);
  if (u.size() > 255) u.resize(255);
  std::string s;
  s += static_cast<char>(u.size());
  s += static_cast<char>(1);
  for (unsigned c : u) Put16(s, c);
  return s;
}

// The shared strings, cut into SST and CONTINUE records. A string whose
// characters run past a record goes on in the next one, which begins with
// its option byte again, as the format has it.
void SharedStrings(std::string& out, const std::vector<CString>& strings, unsigned long total) {
  std::vector<std::string> records(1);
  Put32(records[0], total);
  Put32(records[0], static_cast<unsigned long>(strings.size()));
  for (const CString& text : strings) {
    const std::vector<unsigned> u = Utf16(text);
    // The head (length and option byte) is never cut.
    if (records.back().size() + 3 + 2 > kMaxRecordData) records.emplace_back();
    Put16(records.back(), static_cast<unsigned>(u.size()));
    records.back() += static_cast<char>(1);
    for (size_t i = 0; i < u.size(); ++i) {
      if (records.back().size() + 2 > kMaxRecordData) {
        records.emplace_back();
        records.back() += static_cast<char>(1);
      }
      Put16(records.back(), u[i]);
    }
  }
  for (size_t i = 0; i < records.size(); ++i) Record(out, i == 0 ? 0x00FC : 0x003C, records[i]);
}

std::string Bof(unsigned kind) {
  std::string d;
  Put16(d, 0x0600);
  Put16(d, kind);
  Put16(d, 0x0DBB);
  Put16(d, 0x07CC);
  Put32(d, 0);
  Put32(d, 0x06);
  return d;
}

std::string Font(const char* name) {
  std::string d;
  Put16(d, 200);     // 10 points
  Put16(d, 0);       // attributes
  Put16(d, 0x7FFF);  // automatic colour
  Put16(d, 400);     // normal weight
  Put16(d, 0);       // escapement
  d += '\0';         // underline
  d += '\0';         // family
  d += '\0';         // character set
  d += '\0';
  d += ShortString(name);
  return d;
}

std::string Xf(bool style, int align) {
  std::string d;
  Put16(d, 0);                             // font
  Put16(d, 0);                             // number format: General
  Put16(d, style ? 0xFFF5 : 0x0001);       // locked; a style has no parent
  d += static_cast<char>(0x20 | (align & 7));  // bottom, horizontal alignment
  d += '\0';                               // rotation
  d += '\0';                               // indent
  d += static_cast<char>(style ? 0x00 : 0x10);  // the alignment is the cell's own
  Put32(d, 0);                             // borders
  Put32(d, 0);                             // border colours, fill pattern
  Put16(d, 0x20C0);                        // pattern colours: automatic
  return d;
}

// The OLE2 compound file holding one stream, "Workbook", of 4096 bytes at
// least so that it lives in regular sectors.
bool CompoundFile(std::string stream, std::string& file, CString& error) {
  if (stream.size() < 4096) stream.resize(4096, '\0');
  const size_t streamSize = stream.size();
  stream.resize((streamSize + 511) / 512 * 512, '\0');
  const unsigned long streamSectors = static_cast<unsigned long>(stream.size() / 512);
  unsigned long fatSectors = 1;
  while (streamSectors + 1 + fatSectors > fatSectors * 128) ++fatSectors;
  if (fatSectors > 109) {
    error = "classeur trop grand pour le format Excel 97 (plus de 7 Mo)";
    return false;
  }
  const unsigned long directorySector = streamSectors;
  const unsigned long firstFat = streamSectors + 1;
  const unsigned long kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD;

  std::string header;
  header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(16, '\0');
  Put16(header, 0x003E);
  Put16(header, 0x0003);
  Put16(header, 0xFFFE);
  Put16(header, 9);
  Put16(header, 6);
  header.append(6, '\0');
  Put32(header, 0);
  Put32(header, fatSectors);
  Put32(header, directorySector);
  Put32(header, 0);
  Put32(header, 4096);
  Put32(header, kEnd);
  Put32(header, 0);
  Put32(header, kEnd);
  Put32(header, 0);
  for (unsigned long i = 0; i < 109; ++i) Put32(header, i < fatSectors ? firstFat + i : kFree);

  std::string directory;
  auto entry = [&directory](const char* name, int type, unsigned long child, unsigned long start,
                            unsigned long size) {
    std::string e;
    size_t n = 0;
    for (; name && name[n]; ++n) Put16(e, static_cast<unsigned char>(name[n]));
    e.resize(64, '\0');
    Put16(e, name && n ? static_cast<unsigned>((n + 1) * 2) : 0);
    e += static_cast<char>(type);
    e += static_cast<char>(type ? 1 : 0);
    Put32(e, 0xFFFFFFFF);
    Put32(e, 0xFFFFFFFF);
    Put32(e, child);
    e.append(16 + 4 + 16, '\0');
    Put32(e, start);
    Put32(e, size);
    Put32(e, 0);
    directory += e;
  };
  entry("Root Entry", 5, 1, kEnd, 0);
  entry("Workbook", 2, 0xFFFFFFFF, 0, static_cast<unsigned long>(streamSize));
  entry(nullptr, 0, 0xFFFFFFFF, 0, 0);
  entry(nullptr, 0, 0xFFFFFFFF, 0, 0);

  std::string fat;
  for (unsigned long i = 0; i < streamSectors; ++i) Put32(fat, i + 1 < streamSectors ? i + 1 : kEnd);
  Put32(fat, kEnd);
  for (unsigned long i = 0; i < fatSectors; ++i) Put32(fat, kFat);
  while (fat.size() < fatSectors * 512) Put32(fat, kFree);

  header.resize(512, '\0');
  file = header + stream + directory + fat;
  return true;
}

}  // namespace

CXlsWorkbook::CXlsWorkbook(const CString& sheetName) { m_sheets.push_back(Sheet{sheetName, {}, {}, {}}); }

int CXlsWorkbook::GetCellCount() const {
  size_t n = 0;
  for (const Sheet& s : m_sheets) n += s.cells.size();
  return static_cast<int>(n);
}

CXlsWorkbook::Cell* CXlsWorkbook::At(int sheet, int row, int column) {
  if (sheet < 0 || sheet >= GetSheetCount()) return nullptr;
  if (row < 0 || column < 0 || row >= kMaxRows || column >= kMaxColumns) {
    m_outOfRange = true;
    return nullptr;
  }
  return &m_sheets[sheet].cells[{row, column}];
}

void CXlsWorkbook::SetNumber(int row, int column, double value, int align) {
  if (Cell* c = At(0, row, column)) {
    c->number = true;
    c->value = value;
    c->text.Empty();
    c->align = align;
  }
}

void CXlsWorkbook::SetText(int row, int column, const CString& text, int align) {
  if (Cell* c = At(0, row, column)) {
    c->number = false;
    c->text = text;
    c->align = align;
  }
}

int CXlsWorkbook::AddSheet(const CString& name, int position) {
  CString chosen = name;
  for (int n = 1; chosen.IsEmpty(); ++n) {
    CString candidate;
    candidate.Format("Feuil%d", n);
    bool taken = false;
    for (const Sheet& s : m_sheets) taken = taken || s.name.CompareNoCase(candidate) == 0;
    if (!taken) chosen = candidate;
  }
  if (position < 0 || position > GetSheetCount()) position = GetSheetCount();
  m_sheets.insert(m_sheets.begin() + position, Sheet{chosen, {}, {}, {}});
  return position;
}

CString CXlsWorkbook::GetSheetName(int sheet) const {
  return sheet >= 0 && sheet < GetSheetCount() ? m_sheets[sheet].name : CString();
}

void CXlsWorkbook::SetSheetName(int sheet, const CString& name) {
  if (sheet >= 0 && sheet < GetSheetCount()) m_sheets[sheet].name = name;
}

void CXlsWorkbook::SetSheetNumber(int sheet, int row, int column, double value) {
  if (Cell* c = At(sheet, row, column)) {
    c->number = true;
    c->value = value;
    c->text.Empty();
  }
}

void CXlsWorkbook::SetSheetText(int sheet, int row, int column, const CString& text) {
  if (Cell* c = At(sheet, row, column)) {
    c->number = false;
    c->text = text;
  }
}

void CXlsWorkbook::SetColumnWidth(int sheet, int column, int width) {
  if (sheet < 0 || sheet >= GetSheetCount() || column < 0 || column >= kMaxColumns) return;
  m_sheets[sheet].widths[column] = std::clamp(width, 0, 65535);
}

void CXlsWorkbook::MergeCells(int sheet, int row, int column, int rows, int columns) {
  if (sheet < 0 || sheet >= GetSheetCount() || rows < 1 || columns < 1) return;
  const long long lastRow = static_cast<long long>(row) + rows - 1, lastColumn = static_cast<long long>(column) + columns - 1;
  if (row < 0 || column < 0 || lastRow >= kMaxRows || lastColumn >= kMaxColumns) {
    m_outOfRange = true;
    return;
  }
  m_sheets[sheet].merges.push_back(Merge{row, static_cast<int>(lastRow), column, static_cast<int>(lastColumn)});
}

bool CXlsWorkbook::Build(std::string& bytes, CString& error) const {
  if (m_outOfRange) {
    error.Format("le classeur dépasse les limites du format Excel 97 (%d lignes, %d colonnes)"_w, kMaxRows,
                 kMaxColumns);
    return false;
  }
  std::vector<CString> strings;
  std::map<std::string, unsigned long> index;
  unsigned long textCells = 0;
  for (const Sheet& sheet : m_sheets)
    for (const auto& [key, cell] : sheet.cells) {
      if (cell.number) continue;
      ++textCells;
      if (index.emplace(cell.text.str(), static_cast<unsigned long>(strings.size())).second)
        strings.push_back(cell.text);
    }

  std::string globals;
  Record(globals, 0x0809, Bof(0x0005));
  {
    std::string d;
    Put16(d, 1200);
    Record(globals, 0x0042, d);
  }
  {
    std::string d;
    Put16(d, 0);
    Put16(d, 0);
    Put16(d, 0x4000);
    Put16(d, 0x2000);
    Put16(d, 0x0038);
    Put16(d, 0);
    Put16(d, 0);
    Put16(d, 1);
    Put16(d, 0x0258);
    Record(globals, 0x003D, d);
  }
  for (int i = 0; i < 5; ++i) Record(globals, 0x0031, Font("Arial"));
  for (int i = 0; i < 16; ++i) Record(globals, 0x00E0, Xf(true, ALIGN_GENERAL));
  // Cell formats 16 to 19: general, left, centred, right.
  for (int a = 0; a < 4; ++a) Record(globals, 0x00E0, Xf(false, a));
  {
    std::string d;
    Put16(d, 0x8000);
    d += '\0';
    d += static_cast<char>(0xFF);
    Record(globals, 0x0293, d);
  }
  std::vector<size_t> sheetOffsetAt;
  for (const Sheet& sheet : m_sheets) {
    sheetOffsetAt.push_back(globals.size() + 4);
    std::string d;
    Put32(d, 0);
    Put16(d, 0);
    d += ShortString(sheet.name);
    Record(globals, 0x0085, d);
  }
  SharedStrings(globals, strings, textCells);
  Record(globals, 0x000A, std::string());

  std::string stream = globals;
  for (size_t s = 0; s < m_sheets.size(); ++s) {
    const Sheet& source = m_sheets[s];
    Set32(stream, sheetOffsetAt[s], static_cast<unsigned long>(stream.size()));
    std::string sheet;
    Record(sheet, 0x0809, Bof(0x0010));
    for (const auto& [column, width] : source.widths) {
      std::string d;
      Put16(d, static_cast<unsigned>(column));
      Put16(d, static_cast<unsigned>(column));
      Put16(d, static_cast<unsigned>(width));
      Put16(d, 15);
      Put16(d, 0);
      Put16(d, 0);
      Record(sheet, 0x007D, d);
    }
    {
      int lastRow = -1, lastColumn = -1;
      for (const auto& [key, cell] : source.cells) {
        lastRow = std::max(lastRow, key.first);
        lastColumn = std::max(lastColumn, key.second);
      }
      std::string d;
      Put32(d, 0);
      Put32(d, static_cast<unsigned long>(lastRow + 1));
      Put16(d, 0);
      Put16(d, static_cast<unsigned>(lastColumn + 1));
      Put16(d, 0);
      Record(sheet, 0x0200, d);
    }
    for (const auto& [key, cell] : source.cells) {
      std::string d;
      Put16(d, static_cast<unsigned>(key.first));
      Put16(d, static_cast<unsigned>(key.second));
      Put16(d, static_cast<unsigned>(16 + (cell.align & 3)));
      if (cell.number) {
        PutDouble(d, cell.value);
        Record(sheet, 0x0203, d);
      } else {
        Put32(d, index[cell.text.str()]);
        Record(sheet, 0x00FD, d);
      }
    }
    {
      std::string d;
      Put16(d, s == 0 ? 0x06B6 : 0x04B6);  // only the first sheet is selected
      Put16(d, 0);
      Put16(d, 0);
      Put16(d, 64);
      Put16(d, 0);
      Put16(d, 0);
      Put16(d, 0);
      Put32(d, 0);
      Record(sheet, 0x023E, d);
    }
    // At most 1,026 ranges per record.
    for (size_t first = 0; first < source.merges.size(); first += 1026) {
      const size_t count = std::min<size_t>(1026, source.merges.size() - first);
      std::string d;
      Put16(d, static_cast<unsigned>(count));
      for (size_t m = first; m < first + count; ++m) {
        Put16(d, static_cast<unsigned>(source.merges[m].firstRow));
        Put16(d, static_cast<unsigned>(source.merges[m].lastRow));
        Put16(d, static_cast<unsigned>(source.merges[m].firstColumn));
        Put16(d, static_cast<unsigned>(source.merges[m].lastColumn));
      }
      Record(sheet, 0x00E5, d);
    }
    Record(sheet, 0x000A, std::string());
    stream += sheet;
  }
  return CompoundFile(std::move(stream), bytes, error);
}

bool CXlsWorkbook::Save(const CString& path, CString& error) const {
  std::string bytes;
  return Build(bytes, error) && WriteWholeFile(path, bytes, error);
}
