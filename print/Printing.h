// The printers of the system, through the CUPS scheduler (the one named by
// CUPS_SERVER, else the local one).
#pragma once

#include <vector>

#include "platform/CString.h"

struct PrinterInfo {
  CString name;
  // Pixels per inch the pages are drawn at.
  int resolution = 600;
};

// The default printer; false when none is defined.
bool GetDefaultPrinter(PrinterInfo& printer);

// Every queue of the scheduler, the default first, then by name.
std::vector<PrinterInfo> ListPrinters();

// The IPP name of a paper code ("iso_a4_210x297mm" ...), custom sizes as
// "custom_WxHmm"; widths and heights in tenths of a millimetre.
CString MediaName(int paper, int width, int height);

// Hands a PDF file to the printer's queue as one job; answers the job number,
// or 0 with the reason.
int SubmitPrintJob(const PrinterInfo& printer, const CString& pdfPath, const CString& title, int paper, int width,
                   int height, int orientation, int copies, CString& error);
