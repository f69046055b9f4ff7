// The qualification of a two-run ski-school race: the best of run 1, then
// the best of run 2 among those not yet qualified, then the best of the
// total among those still not qualified, each marked with a code in
// Critere (in the results table and in the database), printed grouped by
// those codes under their headings.
#pragma once

#include "documents/ReportResultatKle.h"

class CReportResultatQualifKle : public CReportResultatKle {
 public:
  // letterCodes: "A-1" codes, every criterion of the listed pupils cleared
  // first; otherwise "{a-1}" codes, only braced criteria cleared.
  CReportResultatQualifKle(bool show, CBase* base, const CString& name, const CString& title,
                           CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options, bool singleRun,
                           int qualifiedRun1, int qualifiedRun2, int qualifiedTotal, bool printRest,
                           bool letterCodes);
  ~CReportResultatQualifKle() override;

  void PrintRow(int row) override;

  // The rank's format for a number of places: one to four digits, zero-padded.
  static CString RankFormat(int places);
  // The code of a rank in a draw (0 run 1, 1 run 2, 2 total).
  CString Code(int draw, int rank) const;

 private:
  // One draw over the table sorted for it; the pupils qualified get their
  // code in the table and in the update.
  void Draw(int draw, const char* column, int places, std::vector<std::pair<CString, CString>>& written);

  int m_qualifiedRun1, m_qualifiedRun2, m_qualifiedTotal;
  CString m_rankFormat;
  bool m_letterCodes;
  bool m_run1HeadingDone = false, m_run2HeadingDone = false, m_totalHeadingDone = false, m_restHeadingDone = false;
  bool m_printRest;
};
