// The performance challenge between ski-school centres: each counting race
// not yet processed is scored (a pupil's points from the rank among the
// starters of the race's category and sex) and each centre keeps its best
// pupil of the race; the centres are ranked on the sum of their 8 best race
// scores and printed as a heading each with their 8 best results, then
// copied into the ASCII edition.
#pragma once

#include <memory>

#include "documents/ReportKle.h"

class CSqlRecord;

class CReportChallengePerformance : public CReportKle {
 public:
  // Scores the counting races, then reads, totals and sorts the stored
  // results into the results table (ChallengeTable's columns).
  CReportChallengePerformance(bool show, CBase* base, const CString& name, const CString& title,
                              CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options);
  ~CReportChallengePerformance() override;

  // The results table the document is built on: the columns of
  // Resultat_Performance, then Identite, CodeReduit, Epreuve and PtsTotal.
  static std::unique_ptr<CSqlTableChrono> ChallengeTable(CBase* base);

  // Scores one counting race into Resultat_Performance with its mark, in
  // one transaction; false with a message when its event is missing or the
  // database refused the writes (nothing is then written for the race).
  bool CollectRace(const CSqlRecord& race);
  void SetCentreTotal(const CString& centre, double total);
  void PrintRow(int row) override;
  void Run() override;

  static const char* MissingEventMessage() { return "Non Concordance Evenement et Evenement_Performance !!!"; }

 private:
  CString AsciiRow(int row, const CString& separator) const;

  CString m_currentCentre;
  int m_centreRank = 0;
  int m_centreRowCount = 0;
};
