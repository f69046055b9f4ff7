// A table printed as a list on the print document, read back from its PDF.
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "print/TableList.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(TableList, ALongListBreaksItsPagesWithTheHeadingsOnEach) {
  ResetWindowLayer();
  CSqlTable table;
  table.AddColumn(new CSqlField(new CSqlLong, "Code"));
  table.AddColumn(new CSqlField(new CSqlChar(40), "Nom"));
  // Codes start at 1 while row indexes start at 0, hence k - 1. The setters take the column first,
  // then the row.
  for (int k = 1; k <= 130; ++k) {
    table.AddRow();
    table.SetLongAt(0, k - 1, k);
    table.SetStringAt(1, k - 1, ("Nom" + std::to_string(k)).c_str());
  }
  CReportPreviewDialog* doc = DocOpenWindowless("liste");
  const char* numero = "Numéro"_w;
  EXPECT_EQ(PrintTableList(doc, table, "Liste", {{"Code", numero, 200, true}, {"Nom", "Nom", 500}}), 130);
  // Read before the PDF is written, because that call also closes the document and `doc` can't be
  // used afterwards.
  const int pages = doc->GetPageCount();
  const std::string pdf = KeptOutput("liste-longue.pdf", "print");
  ASSERT_EQ(DocWritePdfAndClose(doc, pdf.c_str()), 1);
  EXPECT_GE(pages, 3);
  EXPECT_EQ(PdfPageCount(pdf), pages);
  EXPECT_EQ(PdfStructureFaults(pdf), "");
  for (int p = 1; p <= pages; ++p) {
    // Each page is extracted on its own; a search through the whole text would pass with the
    // heading on the first page alone.
    const std::string page = Capture("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                     Quoted(pdf) + " - 2>/dev/null");
    EXPECT_NE(page.find("Numéro"), std::string::npos) << "page " << p;
  }
  const std::string text = PdfText(pdf);
  // First, middle and last row. The newline ends the match: without it "Nom1" would also be found
  // in "Nom10" or "Nom130".
  for (int k : {1, 65, 130}) EXPECT_NE(text.find("Nom" + std::to_string(k) + "\n"), std::string::npos) << k;
}

}  // namespace
