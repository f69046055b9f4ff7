// The alpine penalty sheet: the penalty computed (points/Penalty.h) and
// written back to the race, and its calculation printed on the alpine
// document frame, in the columns of its edition's layout.
#pragma once

#include "documents/ReportAlpin.h"
#include "points/Penalty.h"

class CReportPenaAlpin : public CReportAlpin {
 public:
  CReportPenaAlpin(CWnd* parent, CSqlTableChrono* results, const CString& name, const CString& title, CBase* base,
                   ReportRunOptions* options, const AlpinePenaltyParameters& parameters);
  ~CReportPenaAlpin() override;

  // The header band, the calculation, the trailer band.
  void Run() override;
  AlpinePenalty& GetPenalty() { return m_penalty; }
  // Why the write-back failed, in French; empty when it went through.
  const CString& GetWriteError() const { return m_writeError; }

  // The edition code the penalty dialog prints.
  static constexpr const char* kEditionCode = "ALP_RESULTAT_PENA";

 protected:
  void PrintPenalty();
  void PrintSheetRow(const CSqlTableChrono& table, int row, bool starters);
  void Advance();
  void Label(const CString& text, int x = -1);
  void Cell(int column, int top, const CString& text, bool box = false);
  CString PointsCell(const CSqlTable& table, const char* column, int row) const;
  void SaveAndReport();

  AlpinePenaltyParameters m_parameters;
  AlpinePenalty m_penalty;
  CString m_writeError;
};
