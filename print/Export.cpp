// Writing a document to files: PDF through cairo's PDF surface from the same
// drawing calls as the screen and the PNG pictures, HTML of the labels, and
// an Excel workbook of the labels.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/PdfDC.h"
#include "platform/window/CommonDialogs.h"
#include "print/CellText.h"
#include "print/Printing.h"
#include "print/ReportPreviewDialog.h"
#include "print/XlsWorkbook.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ScreenResolution.h"

namespace {

// Points of a length in tenths of a millimetre.
double Points(int tenths) { return tenths * 72.0 / 254.0; }

// A private file of the process's temporary folder, made empty.
std::string TemporaryFile(const char* suffix) {
  // An unset or empty TMPDIR falls back to /tmp. The name sits in a vector because mkstemps writes
  // the real characters over the six X's in place and needs a writable, null-terminated buffer.
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/nivalo-XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // The suffix length tells mkstemps where the X's end. The call also creates the file, so the
  // caller has to remove it; an empty string answers a failure.
  const int fd = mkstemps(name.data(), static_cast<int>(std::strlen(suffix)));
  if (fd < 0) return std::string();
  close(fd);
  return name.data();
}

// The HTML and workbook exports share this test; a null, hidden or non-printing object is skipped.
bool Printed(const CDiagramEntity* obj) { return obj && obj->IsVisible() && obj->IsPrintable(); }

}  // namespace

// The answer is false in every case, so that a caller can end with "return Failure(...)". The text
// is kept in m_lastError even when no box is shown.
bool CReportPreviewDialog::Failure(const CString& text, const CString& title, bool interactive) {
  m_lastError = text;
  if (interactive) ShowMessageBox(text, title, MB_OK | MB_ICONERROR);
  return false;
}

// The editor draws only the page attached to it, so page n is attached for the call and the shown
// one put back afterwards. A page out of range or a null dc draws nothing.
void CReportPreviewDialog::DrawPage(int n, CDC* dc, double zoom) {
  if (n < 1 || n > GetPageCount() || !dc) return;
  const int shown = m_editor.m_shownPage;
  m_editor.AttachPage(n);
  const COLORREF paper = m_editor.m_paperColor;
  // The paper is white for the time of the drawing, so that the editor's own paper colour does not
  // reach the file or the printer.
  m_editor.m_paperColor = RGB(255, 255, 255);
  const int w = m_editor.ToPixels(GetPageWidth()), h = m_editor.ToPixels(GetPageHeight());
  // Adding 0.5 before the cast rounds to the nearest pixel: 793 pixels at zoom 1.5 give 1189.5,
  // hence 1190.
  const CRect rect(0, 0, static_cast<int>(w * zoom + 0.5), static_cast<int>(h * zoom + 0.5));
  m_editor.Print(dc, rect, zoom);
  m_editor.m_paperColor = paper;
  m_editor.AttachPage(shown);
}

bool CReportPreviewDialog::SavePagePng(int n, const CString& path, double zoom) {
  if (n < 1 || n > GetPageCount()) return false;
  // The size is rounded exactly as in DrawPage, so that the page fills the picture to its last
  // pixel. A tiny zoom may round to 0, which the picture below raises to 1.
  const int w = static_cast<int>(m_editor.ToPixels(GetPageWidth()) * zoom + 0.5);
  const int h = static_cast<int>(m_editor.ToPixels(GetPageHeight()) * zoom + 0.5);
  CImageDC dc(std::max(1, w), std::max(1, h));
  dc.SetPrinting(true);
  DrawPage(n, &dc, zoom);
  return dc.SavePng(Paths::ForWriting(path).c_str());
}

void CReportPreviewDialog::Export() {
  CFileDialog dialog(FALSE, nullptr, "*.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Fichier PDF|*.pdf|Fichier Excel|*.xls|Fichier HTML|*.html||", this);
  dialog.m_ofn.lpstrTitle = "Enregistrer Sous ...";
  // The person's own documents, not the program's folder.
  const CString documents = Paths::FromNative(Paths::DocumentsFolder());
  dialog.m_ofn.lpstrInitialDir = documents;
  if (dialog.DoModal() != IDOK) return;
  CString path = dialog.GetPathName();
  // A dot counts as an extension only after the last separator of either kind. In "/a.b/report"
  // the dot is at 2 and the slash at 4, so ".pdf" is added; with neither, both are -1 and it is
  // added too.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  const int dot = path.ReverseFind('.');
  if (dot <= slash) path += ".pdf";
  // Read after the possible addition, so a dot is always found. Lower case makes ".XLS" and ".xls"
  // the same; an extension that is neither .html nor .xls leads to the PDF export.
  CString extension = path.Mid(path.ReverseFind('.'));
  extension.MakeLower();
  if (extension == ".html") ExportHtml(path, true);
  else if (extension == ".xls") ExportXls(path, true);
  else ExportPdf(path, true);
}

bool CReportPreviewDialog::ExportPdf(const CString& path, bool interactive) {
  m_lastError.Empty();
  const int ppi = GetScreenPpi();
  CPdfDC pdf(ppi);
  if (!pdf.Open(path))
    return Failure("Création du fichier "_w + path + " Impossible ! (" + pdf.GetError() + ")", "Erreur", interactive);
  // A document without pages still gives a PDF of one blank page: DrawPage refuses page 1 when the
  // count is 0, but the page has been started.
  const int pages = std::max(1, GetPageCount());
  for (int n = 1; n <= pages; ++n) {
    // Every page at the document's real paper size and orientation.
    pdf.StartPage(Points(GetPageWidth()), Points(GetPageHeight()));
    // The surface was made at the screen's resolution, so zoom 1.0 puts the editor's pixels at
    // their true size on paper. The page itself is in points: 2100 tenths of a millimetre are
    // about 595.3.
    DrawPage(n, &pdf, 1.0);
    pdf.EndPage();
  }
  // Closing can fail even when every page was drawn, so its answer decides; the file is opened
  // only after that.
  if (!pdf.Close())
    return Failure("Ecriture du fichier "_w + path + " Impossible ! (" + pdf.GetError() + ")", "Erreur PDF",
                   interactive);
  if (interactive) Shell::Open(path);
  return true;
}

bool CReportPreviewDialog::ExportHtml(const CString& path, bool interactive) {
  m_lastError.Empty();
  const int ppi = GetScreenPpi();
  // Pixels to whole millimetres, cut off and not rounded: at 96 ppi, 400 pixels give 1058 tenths,
  // then 105. The long long parameter keeps the product by 254 from overflowing an int.
  auto mm = [ppi](long long pixels) {
    CString v;
    v.Format("%-d", static_cast<int>(pixels * 254 / ppi / 10));
    return v;
  };
  CString out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
  out += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
  out += "<head>\n";
  out += "<title>" + HtmlEscape(path) + "</title>\n";
  out += "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\" />\n";
  out += "</head>\n";
  out += "<body>\n";
  CString pageSize;
  pageSize.Format("width: %dmm; height: %dmm;", GetPageWidth() / 10, GetPageHeight() / 10);
  for (int n = 1; n <= GetPageCount(); ++n) {
    if (n > 1)
      out += "<p style=\"page-break-after: always;  height: 1px; margin-top: 5px; margin-bottom: 5px\" />";
    out += "<div style=\"" + pageSize + " margin: 0px; position: relative;\">\n";
    CDiagramEntityContainer* page = m_editor.GetPage(n);
    for (int i = 0; i < page->GetSize(); ++i) {
      CDiagramEntity* obj = page->ReadAt(i);
      // Labels alone go into the page; objects of other types leave no trace in the HTML.
      if (!Printed(obj) || obj->GetType() != "report_label") continue;
      out += "<p style=\"position:absolute;";
      out += "left:" + mm(obj->m_left) + "mm;";
      out += "top:" + mm(obj->m_top) + "mm;";
      // The right and bottom edges belong to the label, hence the + 1: from 10 to 109 is 100
      // pixels wide.
      out += "width:" + mm(static_cast<long long>(obj->m_right) - obj->m_left + 1) + "mm;";
      out += "height:" + mm(static_cast<long long>(obj->m_bottom) - obj->m_top + 1) + "mm;";
      out += "\">" + HtmlEscape(obj->GetText()) + "</p>\n";
    }
    out += "</div>\n";
  }
  out += "</body>\n";
  out += "</html>\n";
  // Written as UTF-8, as declared; line ends as the system's text files have them.
  std::string utf8 = cp1252::ToUtf8(out.str());
  std::string bytes;
  // Adding the CR after the conversion is harmless to accented letters, since no byte of a
  // multi-byte UTF-8 character equals a line feed.
  for (char c : utf8) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  CString error;
  if (!WriteWholeFile(path, bytes, error))
    return Failure("Création du fichier "_w + path + " Impossible ! (" + error + ")", "Erreur", interactive);
  return true;
}

// The first pass over the pages collects the labels and their left edges, the second fills the
// rows. They can't be merged: a column's number is known only when the edges of the whole document
// have been seen.
bool CReportPreviewDialog::ExportXls(const CString& path, bool interactive) {
  m_lastError.Empty();
  // The columns are the left edges of the document's labels (empty ones
  // too, within a millimetre counted as one): a cell goes under the column
  // it starts in, so that a missing value leaves its column empty. The
  // labels of one printed line, whatever their sizes, make one row; a page
  // starts a new block of rows.
  std::vector<std::vector<CReportEntityLabel*>> pages;
  std::vector<int> lefts;
  for (int n = 1; n <= GetPageCount(); ++n) {
    CDiagramEntityContainer* page = m_editor.GetPage(n);
    pages.emplace_back();
    for (int i = 0; i < page->GetSize(); ++i) {
      CDiagramEntity* obj = page->GetAt(i);
      // The static_cast below relies on this type test.
      if (!Printed(obj) || obj->GetType() != "report_label") continue;
      pages.back().push_back(static_cast<CReportEntityLabel*>(obj));
      lefts.push_back(static_cast<int>(obj->m_left));
    }
  }
  // Both the merging of near edges and the upper_bound in columnOf need ascending order.
  std::sort(lefts.begin(), lefts.end());
  // An inch is 25.4 mm, so this is about a millimetre in pixels: 3 at 96 ppi, and never below 1.
  const int near = std::max(1, GetScreenPpi() / 25);
  std::vector<int> columns;
  // Each edge is compared with the first edge of its column, not with its neighbour, so a column
  // can't drift. With near at 3, the edges 100, 102 and 104 give the columns 100 and 104.
  for (int left : lefts)
    if (columns.empty() || left - columns.back() > near) columns.push_back(left);
  // Finds the last column that starts at or before the edge: with columns 100 and 104, an edge at
  // 102 goes to column 0.
  auto columnOf = [&columns](int left) {
    const auto after = std::upper_bound(columns.begin(), columns.end(), left);
    return after == columns.begin() ? 0 : static_cast<int>(after - columns.begin()) - 1;
  };

  CXlsWorkbook book;
  // Not reset from page to page, so that later pages go below earlier ones and not over them.
  int row = 0;
  for (std::vector<CReportEntityLabel*>& labels : pages) {
    // The grouping below looks at consecutive labels and stops at the first that does not fit, so
    // they must come from top to bottom.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const CReportEntityLabel* a, const CReportEntityLabel* b) { return a->m_top < b->m_top; });
    size_t first = 0;
    while (first < labels.size()) {
      // A line: the labels whose middle lies within the first one's height,
      // or whose height holds its middle.
      const double top = labels[first]->m_top, bottom = labels[first]->m_bottom;
      // For a first label from 100 to 120 the middle is 110. A label from 105 to 135 has its
      // middle at 120 and joins the line; one from 118 to 138 fails both tests and starts the
      // next. Comparing with the first label only keeps a line from creeping down the page.
      const double middle = (top + bottom) / 2;
      size_t end = first + 1;
      while (end < labels.size()) {
        const double t = labels[end]->m_top, b = labels[end]->m_bottom, m = (t + b) / 2;
        if (!((m >= top && m <= bottom) || (middle >= t && middle <= b))) break;
        ++end;
      }
      std::vector<CReportEntityLabel*> line(labels.begin() + first, labels.begin() + end);
      std::stable_sort(line.begin(), line.end(),
                       [](const CReportEntityLabel* a, const CReportEntityLabel* b) { return a->m_left < b->m_left; });
      bool any = false;
      for (CReportEntityLabel* label : line) {
        if (label->GetText().IsEmpty()) continue;
        // The low two bits hold the horizontal alignment: 1 is centre, 2 is right, and 0 or 3
        // falls to general.
        const int align = label->m_align & 3;
        const int xlsAlign = align == 1 ? CXlsWorkbook::ALIGN_CENTRE
                                        : (align == 2 ? CXlsWorkbook::ALIGN_RIGHT : CXlsWorkbook::ALIGN_GENERAL);
        PutSheetCell(book, row, columnOf(static_cast<int>(label->m_left)), label->GetText(), xlsAlign);
        any = true;
      }
      // A line of empty labels uses no row of the sheet.
      if (any) ++row;
      first = end;
    }
  }
  CString error;
  if (!book.Save(path, error))
    return Failure("Création du fichier "_w + path + " Impossible ! (" + error + ")", "Erreur", interactive);
  if (interactive) Shell::Open(path);
  return true;
}

// ---------------------------------------------------------------- printing

void CReportPreviewDialog::Print(bool showDialog) {
  // A document without a window prints in batch: no dialog, no box.
  const bool interactive = HasWindow();
  m_lastError.Empty();
  PrinterInfo printer;
  // Needed even when the dialog follows: the default printer is preselected there and stays in use
  // if the chosen name matches none in the list.
  if (!GetDefaultPrinter(printer)) {
    Failure("Aucune Imprimante par défaut n'est définie !"_w, "Erreur", interactive);
    return;
  }
  int first = 1, last = GetPageCount(), copies = 1;
  if (showDialog && interactive) {
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_NOSELECTION, this);
    const std::vector<PrinterInfo> printers = ListPrinters();
    std::vector<CString> names;
    for (const PrinterInfo& p : printers) names.push_back(p.name);
    dialog.SetPrinters(names, printer.name);
    dialog.m_pd.nMinPage = 1;
    dialog.m_pd.nMaxPage = static_cast<WORD>(std::max(1, GetPageCount()));
    dialog.m_pd.nFromPage = 1;
    dialog.m_pd.nToPage = dialog.m_pd.nMaxPage;
    // Cancelling is no failure: nothing is printed and m_lastError stays empty.
    if (dialog.DoModal() != IDOK) return;
    if (dialog.PrintRange()) {
      first = dialog.GetFromPage() == 0 ? 1 : dialog.GetFromPage();
      last = dialog.GetToPage();
    }
    copies = dialog.GetCopies();
    for (const PrinterInfo& p : printers)
      if (p.name == dialog.GetDeviceName()) printer = p;
  }
  PrintPages(printer, first, last, interactive, copies);
}

bool CReportPreviewDialog::PrintPages(const PrinterInfo& printer, int first, int last, bool interactive, int copies) {
  m_lastError.Empty();
  // The range is cut to the document: 0 to 99 of five pages becomes 1 to 5, while 7 to 9 becomes 7
  // to 5 and is refused.
  if (first < 1) first = 1;
  last = std::min(last, GetPageCount());
  if (first > last) return Failure("Aucune page à imprimer", "Erreur", interactive);
  // The pages go to the queue as one PDF drawn at the printer's resolution.
  const std::string native = TemporaryFile(".pdf");
  if (native.empty()) return Failure("Impression impossible : pas de fichier temporaire", "Erreur", interactive);
  const CString spool = Paths::FromNative(native);
  // The editor works in screen pixels, the spool file in printer dots: 600 dpi over 96 ppi is
  // 6.25, so 100 pixels become 625 dots.
  const double scale = static_cast<double>(printer.resolution) / GetScreenPpi();
  bool drawn;
  CString reason;
  {
    // The block ends the PDF object before the file is handed over. A failed Open skips both the
    // pages and Close, and the reason is copied out while the object still exists.
    CPdfDC pdf(printer.resolution);
    drawn = pdf.Open(spool);
    for (int n = first; drawn && n <= last; ++n) {
      pdf.StartPage(Points(GetPageWidth()), Points(GetPageHeight()));
      DrawPage(n, &pdf, scale);
      pdf.EndPage();
    }
    drawn = drawn && pdf.Close();
    reason = pdf.GetError();
  }
  CString error;
  const int job = drawn ? SubmitPrintJob(printer, spool, AfxGetAppName(), m_editor.m_paper, m_editor.GetPaperWidth(),
                                         m_editor.GetPaperHeight(), m_editor.m_orientation, copies, error)
                        : 0;
  // Removed before either failure is reported, so that no path leaves the spool file behind.
  // SubmitPrintJob must therefore be done with the file when it returns.
  Files::RemoveFile(spool);
  if (!drawn) return Failure("Impression impossible : "_w + reason, "Erreur", interactive);
  if (!job) return Failure("Impression refusée par "_w + printer.name + " : " + error, "Erreur", interactive);
  return true;
}
