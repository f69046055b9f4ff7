/*
 * Asks CUPS for its printers, names paper sizes the way IPP does and queues PDF files as print
 * jobs. The lookups turn CUPS destinations into PrinterInfo values through InfoOf, and such a
 * value later tells SubmitPrintJob which queue to use. No state is kept between calls: each list
 * or option array obtained from CUPS is freed by the function that got it.
 */
#include "print/Printing.h"

#include <cups/cups.h>

#include <cstdlib>
#include <string>

#include "platform/Paths.h"
#include "platform/cp1252.h"

namespace {

PrinterInfo InfoOf(const cups_dest_t& dest) {
  PrinterInfo printer;
  printer.name = dest.name;
  // A queue that states its resolution is drawn at it.
  if (const char* res = cupsGetOption("printer-resolution-default", dest.num_options, dest.options)) {
    // atoi reads the leading digits: "600x600dpi" gives 600, "300x600dpi" gives 300. Text that
    // starts with no number gives 0, which the range check drops, so the default of 600 stays.
    const int dpi = std::atoi(res);
    if (dpi >= 72 && dpi <= 2400) printer.resolution = dpi;
  }
  return printer;
}

}  // namespace

bool GetDefaultPrinter(PrinterInfo& printer) {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  // Filled before cupsFreeDests, since dest points into the list. Without a default queue, printer
  // keeps what the caller passed.
  if (dest) printer = InfoOf(*dest);
  cupsFreeDests(count, dests);
  return dest != nullptr;
}

std::vector<PrinterInfo> ListPrinters() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<PrinterInfo> printers;
  // The scheduler lists its queues sorted by name; an instance of a queue
  // (a saved set of options) is not a printer of its own.
  for (int i = 0; i < count; ++i)
    if (!dests[i].instance) {
      PrinterInfo info = InfoOf(dests[i]);
      if (dests[i].is_default)
        printers.insert(printers.begin(), info);
      else
        printers.push_back(info);
    }
  cupsFreeDests(count, dests);
  return printers;
}

CString MediaName(int paper, int width, int height) {
  switch (paper) {
    case 8: return "iso_a3_297x420mm";
    case 9: return "iso_a4_210x297mm";
    case 11: return "iso_a5_148x210mm";
    case 66: return "iso_a2_420x594mm";
    default: {
      CString name;
      // A width of 2159 and a height of 2794 give "custom_215.9x279.4mm".
      name.Format("custom_%d.%dx%d.%dmm", width / 10, width % 10, height / 10, height % 10);
      return name;
    }
  }
}

int SubmitPrintJob(const PrinterInfo& printer, const CString& pdfPath, const CString& title, int paper, int width,
                   int height, int orientation, int copies, CString& error) {
  cups_option_t* options = nullptr;
  int count = 0;
  if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  // IPP numbers the orientations, 4 for landscape and 3 for portrait; a value other than 2 prints
  // as portrait.
  count = cupsAddOption("orientation-requested", orientation == 2 ? "4" : "3", count, &options);
  count = cupsAddOption("media", MediaName(paper, width, height).GetString(), count, &options);
  count = cupsAddOption("document-format", "application/pdf", count, &options);
  const std::string file = Paths::ForReading(pdfPath);
  const std::string name = cp1252::ToUtf8(title.str());
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.name.GetString(), file.c_str(), name.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) {
    const char* reason = cupsLastErrorString();
    error = cp1252::FromUtf8(reason ? reason : "refus de l'imprimante");
    return 0;
  }
  return job;
}
