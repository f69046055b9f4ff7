// The alpine race document: the race's title block on the first page, the
// block of the competition jury and the course, the page footer with the
// race's identification and page number, and on the official results the
// technical delegate's lines.
#pragma once

#include "documents/ReportSki.h"

class CSqlRecord;

class CReportAlpin : public CReportSki {
 public:
  CReportAlpin(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
               CWnd* parent, ReportRunOptions* options);
  ~CReportAlpin() override;

  void PrintHeader() override;
  void PrintTrailer() override;
  void PrintLastRow() override;
  virtual void PrintJury();

  // The message of an event without any race, whose header cannot be made.
  static const char* NoRaceMessage();

 protected:
  // The text from x1 to x2 at y with a free bottom.
  void Text(int x1, int y, int x2, const CString& text);
  int EventCode() const;

 private:
  // The event's races are read by the first page's header; the pages that
  // follow find the category's race among the same rows.
  bool m_racesLoaded = false;
  // The race the document was made for: its pages head with it.
  int m_race = 1;
};
