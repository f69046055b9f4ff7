// The homologation report of an alpine or telemark race: the form that the
// technical delegate signs (race, track, runs, jury and officials, points
// list and penalty, comments, signature box, transmission), written in one
// pass; a form longer than the page goes on on the next.
#pragma once

#include "documents/ReportAlpin.h"

class CReportHomoloAlpin : public CReportAlpin {
 public:
  CReportHomoloAlpin(bool show, CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                     CWnd* parent, ReportRunOptions* options);
  ~CReportHomoloAlpin() override;

  void Run() override;
  void PrintSheet();

  struct Official {
    CString identite, nation, code, label;
  };
  // The k-th (from 1) official of that function, ignoring case; empty when none.
  Official FindOfficial(const CString& function, int k) const;
  void PrintOfficialRow(const CString& prefix, const CString& label, const CString& name, const CString& nation,
                        const CString& code);

 private:
  // The current position, on a new page when a line of that height no longer fits.
  int LineTop(int height);
  void Rule(int gap);
  void At(int x, int y, const CString& text);
  // A field by name regardless of case (track columns are spelt both ways).
  CString Value(const char* table, const char* column) const;
};
