// The sectioned transfer file: Windows-1252 text read line by line, "#"
// comments, sections opened by "[n]" and closed only by their own "[n]"
// written in plain decimal, records "sub;f1;f2;..." inside them. The bytes
// 0x14 and 0x15 stand for a line feed and a carriage return, so that values
// can hold line breaks.
#pragma once

#include <functional>
#include <vector>
#include <memory>

#include "platform/CString.h"
#include "platform/Files.h"
#include "platform/KeptFile.h"

// The first line of an event save file.
inline constexpr const char* kSavMarker = "\\{VSN-SKI-SAV-v1}\\";

// The flags of DetectFormat.
enum TransferFormatFlags : int {
  kFormatSav = 1,  // a line holds the save-file marker
  kFormatXml = 4,  // the first line is an XML declaration
};

inline constexpr char kEscapeLineFeed = 0x14;
inline constexpr char kEscapeCarriageReturn = 0x15;

// The fields of a record, each trimmed. An empty field between two
// separators is kept, so positions never shift; the text after the last
// separator is a field only when it is not empty.
void SplitFields(const char* text, std::vector<CString>& fields, char separator);

// The leading decimal number of the text: blanks skipped, an optional sign,
// 0 without digits; held to the range of long.
long LeadingNumber(const char* text);

// "[n]": the line that opens and closes section n.
CString SectionLine(long section);

// Reads the kept lines of a transfer file: every physical line is counted,
// blank lines and comments are passed over, escape bytes are replaced.
class CTransferReader {
 public:
  // Text mode; false when the file cannot be opened.
  bool Open(const char* path);
  void Close() { m_file.Abort(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  // The next kept line; false at the end of the file.
  bool ReadLine(CString& line);
  // The number of the last physical line read.
  int GetLineNumber() const { return m_lineNumber; }
  // The lines "sub;..." from here to the line closing the section (or the
  // end of the file), read ahead without moving the reader: what a handler
  // may reserve room for before the records come.
  int CountRecordsAhead(long section, long sub);
  // Called with the line number after each physical line (the job's
  // progress line shows it).
  std::function<void(int)> onLine;

 private:
  CStdioFile m_file;
  int m_lineNumber = 0;
};

// One record of a section, as its handler gets it.
struct TransferRecord {
  long section;
  long sub;  // the leading number of field 0
  // The handler may take them (swap): the reader refills the vector it
  // is left with for the next record.
  std::vector<CString>& fields;
  int line;  // its physical line
};

// Walks the sections of a transfer file in one pass. A record is handed to
// the handler, which answers false to stop the reading. Records of any
// section are handed: the caller's table knows which ones it reads.
class CTransferSections {
 public:
  using Handler = std::function<bool(const TransferRecord&)>;
  // Called when a section opens.
  std::function<void(long)> onSection;

  // True when the file was read to its end with every section closed and
  // no handler stopped it. Otherwise GetError() says why, at GetErrorLine()
  // (empty when a handler stopped the reading: it reports its own error).
  bool Read(CTransferReader& reader, const char* fileName, const Handler& handler);
  const CString& GetError() const { return m_error; }
  int GetErrorLine() const { return m_errorLine; }
  const std::vector<long>& GetSectionsOpened() const { return m_opened; }

 private:
  bool ReadSection(CTransferReader& reader, const char* fileName, long section, const Handler& handler);
  CString m_error;
  int m_errorLine = 0;
  std::vector<long> m_opened;
};

// Writes a transfer file the reader reads back: values with line breaks
// carry the escape bytes. Every write is checked; Close() says whether the
// whole file reached the disk; until then the file of that name stays as it was.
class CTransferWriter {
 public:
  ~CTransferWriter();
  bool Open(const char* path);
  void Comment(const char* text);
  void OpenSection(long section);
  void CloseSection(long section) { OpenSection(section); }
  // "sub;f1;f2;..."; a value's ";" would shift the fields after it, so it
  // is written ","; its blanks at either end would be lost on reading.
  void Record(long sub, const std::vector<CString>& values);
  bool Close();
  bool Failed() const { return m_failed; }
  // The value as it stands in a record.
  static CString EncodeValue(const char* value);

 private:
  void WriteLine(const CString& line);
  std::unique_ptr<KeptFile> m_file;
  bool m_failed = false;
};

// Reads the open file from its position to its end, counting every line in
// lineCounter, and returns the flags: kFormatXml when the first line
// (counter 0) is longer than five characters and begins "<?XML" in any
// case; kFormatSav, at once, when a line holds the save-file marker.
int DetectFormat(CStdioFile& file, int& lineCounter);

// True when the file's first line is the save-file marker, whole.
bool IsSavFile(const char* path);
