/*
 * Escapes cell texts for HTML, writes finished output to disk and decides whether a workbook cell
 * holds a number or text.
 */
#include "print/CellText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/KeptFile.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "print/XlsWorkbook.h"

// One pass over the source, so the "&" of an entity just added is not escaped again.
CString HtmlEscape(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += text[i];
    }
  }
  return out;
}

bool WriteWholeFile(const CString& path, const std::string& bytes, CString& error) {
  return Files::WriteKept(path, [&](CStdioFile& f) {
    f.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    return true;
  }, CFile::typeBinary, &error);
}

void PutSheetCell(CXlsWorkbook& book, int row, int column, const CString& text, int align) {
  const char* s = text.GetString();
  char* end = nullptr;
  // strtol reports overflow only through errno, which must be cleared first. The int bounds matter
  // where long has 64 bits.
  errno = 0;
  const long whole = std::strtol(s, &end, 10);
  if (!text.IsEmpty() && errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX) {
    CString form;
    form.Format("%-d", static_cast<int>(whole));
    // Formatting back and comparing rejects what strtol tolerates, such as "12abc", which it reads
    // as 12.
    if (form == text) {
      book.SetNumber(row, column, static_cast<double>(whole), align);
      return;
    }
  }
  CString trimmed = text;
  trimmed.Trim();
  if (!trimmed.IsEmpty()) {
    const double value = std::strtod(trimmed.GetString(), &end);
    if (end && *end == '\0') {
      CString form;
      form.Format("%-.2lf", value);
      // "1e2" parses as 100 but stays text, because its form would be "100.00".
      if (form == trimmed) {
        book.SetNumber(row, column, value, align);
        return;
      }
    }
  }
  // The untrimmed text, so that outer spaces are kept.
  book.SetText(row, column, text, align);
}
