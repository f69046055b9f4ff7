// The circuit standing as a table: one row per competitor with the points
// of each circuit race in a cell, the race cells wrapping after "Coupure"
// races, and a legend page naming each race number.
#pragma once

#include "documents/ReportGroupe.h"

class CReportGroupeTableau : public CReportGroupe {
 public:
  CReportGroupeTableau(CWnd* parent, const CString& name, const CString& title, CSqlTableChrono* results,
                       CBase* base, bool show, ReportRunOptions* options, bool showAll, bool pageBreak);

  int CountCircuitRaces(const CString& code) const;
  // The race cells per line: "Coupure" of the program's Edition.Ini, 24
  // by default and for a value below 1.
  static int Cut();

  void PrintColumnTitles() override;
  void PrintRow(int row) override;
  // The legend; the current event is put back after it.
  void PrintLastRow() override;

 private:
  // The height of a table row: one row height per line of race cells.
  int RowBlockHeight() const;
};
