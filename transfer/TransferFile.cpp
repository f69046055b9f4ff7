/*
 * Turns sectioned text into records for a caller's handler and writes such text back.
 * CTransferSections::Read pulls kept lines from a CTransferReader, and ReadSection splits each one
 * with SplitFields until the section's closing line comes. The reader holds a single file position
 * and line count, so CountRecordsAhead has to put the position back before it returns.
 * CTransferWriter sends its lines to a KeptFile and remembers a failed write until Close answers
 * for them all. DetectFormat and IsSavFile look for the save-file marker without any of these
 * classes.
 */
#include "transfer/TransferFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/KeptFile.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"

// Null text is read as empty and gives no fields. "5; a ;;b;" gives "5", "a", an empty field and
// "b": the empty text after the last separator is dropped.
void SplitFields(const char* text, std::vector<CString>& fields, char separator) {
  fields.clear();
  for (const char* p = text ? text : "";;) {
    const char* end = p;
    while (*end && *end != separator) ++end;
    CString field(p, static_cast<int>(end - p));
    field.Trim();
    // The last field counts only when it holds something.
    if (*end || !field.IsEmpty()) fields.push_back(std::move(field));
    if (!*end) return;
    p = end + 1;
  }
}

// "12]" gives 12, which is how Read takes the number out of "[12]". A result of 0 does not tell a
// written 0 from text without digits.
long LeadingNumber(const char* text) {
  if (!text) return 0;
  // strtol saturates at the ends of long and reads 0 without digits.
  errno = 0;
  return std::strtol(text, nullptr, 10);
}

namespace {
// "sub;": the start of a record of that sub-number.
CString FormatSub(long sub) {
  // The separator is part of the text, so a count for sub 1 passes over "12;x".
  CString text;
  text.Format("%-ld;", sub);
  return text;
}
}  // namespace

// ReadSection compares this text whole: "[007]" opens section 7, but only "[7]" closes it.
CString SectionLine(long section) {
  CString line;
  line.Format("[%-ld]", section);
  return line;
}

bool CTransferReader::Open(const char* path) {
  m_lineNumber = 0;
  m_file.Abort();
  return m_file.Open(path, CFile::modeRead | CFile::typeText);
}

bool CTransferReader::ReadLine(CString& line) {
  while (m_file.ReadString(line)) {
    // Counted before the skip below, so error lines match the physical lines of the file.
    ++m_lineNumber;
    if (onLine) onLine(m_lineNumber);
    line.Trim();
    if (line.IsEmpty() || line[0] == '#') continue;
    // Replaced after the trim, which could otherwise remove a line break standing at either end.
    line.Replace(kEscapeLineFeed, '\n');
    line.Replace(kEscapeCarriageReturn, '\r');
    return true;
  }
  // Keeps a skipped comment from staying in the caller's string at the end of the file.
  line.Empty();
  return false;
}

// Matches on text, while ReadSection goes by the number: "+7;x" reaches the handler as sub 7 but
// is not counted here. Treat the result as a hint. The line count and onLine are left alone.
int CTransferReader::CountRecordsAhead(long section, long sub) {
  if (!m_file.IsOpen()) return 0;
  const uint64_t at = m_file.GetPosition();
  const CString closingText = SectionLine(section), subText = FormatSub(sub);
  const std::string_view closing(closingText.GetString()), record(subText.GetString());
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  int count = 0;
  bool closed = false;
  // Raw blocks, not lines: the reader's own text reads would cost as much
  // as the reading itself.
  std::vector<char> buffer(1 << 16);
  size_t held = 0;
  for (bool end = false; !end && !closed;) {
    unsigned n = 0;
    try {
      // New bytes go behind the held ones, which are the start of a line cut by the previous
      // block.
      n = m_file.CFile::Read(buffer.data() + held, static_cast<unsigned>(buffer.size() - held));
    } catch (const CFileException&) {
      // Only room is at stake: the reading itself meets the fault and says so.
      break;
    }
    end = n == 0;
    held += n;
    size_t start = 0;
    while (start < held) {
      const char* data = buffer.data();
      const void* lf = std::memchr(data + start, '\n', held - start);
      // A line without its line feed waits for the next block; at the end of the file it is taken
      // as it stands.
      if (!lf && !end) break;
      const size_t stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : held;
      size_t b = start, e = stop;
      while (b < e && blank(data[b])) ++b;
      while (e > b && blank(data[e - 1])) --e;
      const std::string_view line(data + b, e - b);
      if (line == closing) {
        closed = true;
        break;
      }
      if (line.substr(0, record.size()) == record) ++count;
      start = stop + 1;
    }
    // An unterminated last line leaves start at held + 1, so equality would not be enough.
    if (start >= held) {
      held = 0;
    } else {
      std::memmove(buffer.data(), buffer.data() + start, held - start);
      held -= start;
      // A line that fills the buffer needs more room: with none left, the next read would ask for
      // 0 bytes and pass for the end of the file.
      if (held == buffer.size()) buffer.resize(buffer.size() * 2);
    }
  }
  try {
    // Also reached after a read fault, when the count so far is returned.
    m_file.Seek(static_cast<int64_t>(at), CFile::begin);
  } catch (const CFileException&) {
    // The reader cannot go back to its line: it stops there as at a fault.
    m_file.Abort();
    return 0;
  }
  return count;
}

bool CTransferSections::Read(CTransferReader& reader, const char* fileName, const Handler& handler) {
  m_error.Empty();
  m_errorLine = 0;
  m_opened.clear();
  CString line;
  // A file that is empty or holds only comments is a success with no sections.
  if (!reader.ReadLine(line)) return true;
  for (;;) {
    // ReadLine never returns an empty line as kept, so line[0] exists.
    if (line[0] != '[' || line.Find(']') < 0) {
      m_error = "Erreur Début Section"_w;
      m_errorLine = reader.GetLineNumber();
      return false;
    }
    if (!ReadSection(reader, fileName, LeadingNumber(line.GetString() + 1), handler)) return false;
    if (!reader.ReadLine(line)) return true;
  }
}

// Sections do not nest: inside section 7 a line "[8]" is handed on as a record with sub 0.
bool CTransferSections::ReadSection(CTransferReader& reader, const char* fileName, long section,
                                    const Handler& handler) {
  m_opened.push_back(section);
  if (onSection) onSection(section);
  const CString closing = SectionLine(section);
  CString line;
  std::vector<CString> fields;
  while (reader.ReadLine(line)) {
    if (line == closing) return true;
    SplitFields(line, fields, ';');
    const long sub = fields.empty() ? 0 : LeadingNumber(fields[0]);
    if (!handler(TransferRecord{section, sub, fields, reader.GetLineNumber()})) return false;
  }
  // The file ended first, so the error line is the last one read, not the one that opened the
  // section.
  m_error = "Section " + closing + " non Fermée dans Fichier "_w + CString(fileName ? fileName : "") + " ! ";
  m_errorLine = reader.GetLineNumber();
  return false;
}

CTransferWriter::~CTransferWriter() = default;

// Sets m_failed afresh, so an earlier file's failure is not carried over.
bool CTransferWriter::Open(const char* path) {
  m_file = std::make_unique<KeptFile>(path ? Paths::FromNative(path) : CString());
  m_failed = !m_file->IsOpen();
  if (m_failed) m_file.reset();
  return !m_failed;
}

// One-way for ";": "a;b" becomes "a,b" and is read back so.
CString CTransferWriter::EncodeValue(const char* value) {
  CString text(value ? value : "");
  text.Replace('\n', kEscapeLineFeed);
  text.Replace('\r', kEscapeCarriageReturn);
  text.Replace(';', ',');
  return text;
}

void CTransferWriter::WriteLine(const CString& line) {
  if (!m_file) {
    m_failed = true;
    return;
  }
  const size_t n = static_cast<size_t>(line.GetLength());
  std::FILE* out = m_file->Stream();
  if (std::fwrite(line.GetString(), 1, n, out) != n || std::fputs("\r\n", out) == EOF) m_failed = true;
}

// Encoded so that a line break in the text cannot start a line without its "#".
void CTransferWriter::Comment(const char* text) {
  CString line = EncodeValue(text);
  WriteLine("# " + line);
}

void CTransferWriter::OpenSection(long section) { WriteLine(SectionLine(section)); }

// Sub 5 with "a" and an empty value gives "5;a;;", which SplitFields reads as three fields.
void CTransferWriter::Record(long sub, const std::vector<CString>& values) {
  CString line;
  line.Format("%ld", sub);
  for (const CString& value : values) line += ";" + EncodeValue(value);
  // A last empty value is a field only when a separator follows it.
  if (!values.empty() && CString(values.back()).Trim().IsEmpty()) line += ";";
  WriteLine(line);
}

// After any failed write Commit is not called. A second call repeats the first answer.
bool CTransferWriter::Close() {
  if (!m_file) return !m_failed;
  if (m_failed || !m_file->Commit()) m_failed = true;
  m_file.reset();
  return !m_failed;
}

// The marker may stand anywhere in a line, and an XML first line followed later by the marker
// gives 5. A caller passing a counter other than 0 skips the XML test.
int DetectFormat(CStdioFile& file, int& lineCounter) {
  int flags = 0;
  CString line;
  while (file.ReadString(line)) {
    if (lineCounter == 0 && line.GetLength() > 5 && line.Left(5).CompareNoCase("<?XML") == 0) flags |= kFormatXml;
    ++lineCounter;
    if (line.Find(kSavMarker) >= 0) return flags | kFormatSav;
  }
  return flags;
}

// Compares without trimming, so a blank before the marker makes the answer false.
bool IsSavFile(const char* path) {
  CStdioFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::typeText)) return false;
  CString line;
  const bool any = file.ReadString(line);
  file.Close();
  return any && line == kSavMarker;
}
