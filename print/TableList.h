// A list printed from the rows of an in-memory table: a title, the column
// titles at the top of every page and one line per row, each cell the
// display text of its column, through the print document.
#pragma once

#include <vector>

#include "platform/CString.h"

class CReportPreviewDialog;
class CSqlTable;

struct TableListColumn {
  const char* name;   // the table's column; a missing one prints empty
  const char* title;  // its heading
  int width;          // tenths of a millimetre
  bool right = false; // numbers: aligned right
};

// Writes the list from the document's top margin down, breaking pages at
// its bottom margin; answers the number of lines printed (0 without a
// document).
int PrintTableList(CReportPreviewDialog* doc, const CSqlTable& table, const CString& title,
                   const std::vector<TableListColumn>& columns);
