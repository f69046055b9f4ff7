#include "print/TableList.h"

#include "preview/ReportEditor.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlTable.h"

namespace {

constexpr int kLine = 50;  // one line, 5 mm
constexpr int kGap = 20;   // between a right-aligned cell and the next column

// A style prefix of its own on every text, so that a cell beginning with
// "[" is printed as it is, and the context is restored after it.
CString Styled(const char* style, const CString& text) { return CString("[N ") + style + "]" + text; }

int WriteHeadings(CReportPreviewDialog* doc, int left, int top, const std::vector<TableListColumn>& columns) {
  int x = left;
  for (const TableListColumn& c : columns) {
    DocWrite(doc, x, top, x + c.width - (c.right ? kGap : 0), top + kLine, Styled(c.right ? "B R" : "B L", c.title));
    x += c.width;
  }
  doc->Line(left, top + kLine, x, top + kLine);
  return top + kLine + 10;
}

}  // namespace

int PrintTableList(CReportPreviewDialog* doc, const CSqlTable& table, const CString& title,
                   const std::vector<TableListColumn>& columns) {
  if (!doc) return 0;
  const int left = doc->ResolvePosition(LEFTMARGIN);
  const int top = doc->ResolvePosition(TOPMARGIN);
  const int bottom = doc->ResolvePosition(BOTTOMMARGIN);
  std::vector<int> at;
  for (const TableListColumn& c : columns) at.push_back(table.FindColumn(c.name));
  int y = DocWrite(doc, left, top, doc->ResolvePosition(RIGHTMARGIN), top + 2 * kLine, Styled("B S14 L", title));
  y = WriteHeadings(doc, left, y + 20, columns);
  for (int r = 0; r < table.GetNbRows(); ++r) {
    if (y + kLine > bottom) {
      doc->PageBreak();
      y = WriteHeadings(doc, left, top, columns);
    }
    int x = left;
    for (size_t k = 0; k < columns.size(); ++k) {
      const CString text = at[k] < 0 ? CString() : table.GetStringAt(at[k], r);
      DocWrite(doc, x, y, x + columns[k].width - (columns[k].right ? kGap : 0), y + kLine,
               Styled(columns[k].right ? "R" : "L", text));
      x += columns[k].width;
    }
    y += kLine;
  }
  return table.GetNbRows();
}
