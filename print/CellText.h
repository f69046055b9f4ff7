// What the file outputs share: texts escaped for HTML, whole files written
// or reported, and the typing of a cell text in a workbook.
#pragma once

#include <string>

#include "platform/CString.h"

class CXlsWorkbook;

// "&", "<", ">" and both quotes as entities (Windows-1252 in and out).
CString HtmlEscape(const CString& text);
// Writes the bytes as the whole file; false with the reason otherwise, and
// no partial file is left.
bool WriteWholeFile(const CString& path, const std::string& bytes, CString& error);
// The cell's type from its text: the exact decimal form of an integer is
// that integer, a text whose trimmed form is the two-decimal form of its
// value is that value ("12.50" is 12.5), anything else stays text ("007",
// "12.5", " 5").
void PutSheetCell(CXlsWorkbook& book, int row, int column, const CString& text, int align);
