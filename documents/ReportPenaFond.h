// The Nordic and jumping penalty sheet: the penalty computed
// (points/Penalty.h) and written back to the race, and its calculation
// printed on the Nordic document frame, in the columns of its edition's
// layout.
#pragma once

#include <cstdint>

#include "documents/ReportNordique.h"
#include "points/Penalty.h"

class CReportPenaFond : public CReportNordique {
 public:
  // The applied text is what the user typed (empty: the calculated penalty).
  CReportPenaFond(CBase* base, CSqlTableChrono* results, const CString& name, int32_t facteurF,
                  const CString& appliedText, CWnd* parent, ReportRunOptions* options);
  ~CReportPenaFond() override;

  // The header band, the calculation, the trailer band.
  void Run() override;
  const NordicPenalty& GetPenalty() const { return m_penalty; }
  // Why the write-back failed, in French; empty when it went through.
  const CString& GetWriteError() const { return m_writeError; }

  static constexpr const char* kEditionCode = "NOR_RESULTAT_PENA";

 protected:
  void PrintPenalty();
  void Advance();
  void Label(const CString& text, int x = -1);
  void Cell(int column, int top, const CString& text, bool box = false);
  CString PointsCell(const CSqlTable& table, const char* column, int row) const;
  void SaveAndReport();

  int32_t m_facteurF;
  CString m_appliedText;
  NordicPenalty m_penalty;
  CString m_writeError;
};
