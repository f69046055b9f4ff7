// The knock-out bracket of a parallel-duel race on one page: a column per
// round, a box per match with its two competitors and their heats, the
// small final, the podium and a legend; each competitor's classification
// criterion ("Resultat"."Critere") is written for the bracket's order.
#pragma once

#include "editions/EditionChrono.h"
#include "results/WriteBack.h"

class CEditionChronoDuel : public CEditionChrono {
 public:
  CEditionChronoDuel(CBase* base, CSqlTableChrono* table);

  void Header() override {}
  void PageTrailer() override {}
  // Refuses, in French, a field that is not a power of two from 2 to 32.
  bool Prepare(CLytReportEnv* env) override;
  void EveryRow() override;

  struct Geometry {
    int x = 0, y = 0, x2 = 0, y2 = 0;      // the match's cell
    int bx = 0, by = 0, bx2 = 0, by2 = 0;  // its box
    int Mid() const { return (by + by2) / 2; }
  };
  int GetRoundCount() const;
  CString FormatSequence(int slot) const;
  void FindParallelResult(int round, int match, int slot, CString& code, CString& info) const;
  bool GetCompetitorText(const CString& code, CString& bib, CString& name) const;
  Geometry GetMatchGeometry(int round, int match) const;
  // "Z0001": the letter of the round, then the place with four digits.
  static CString FormatCritere(int place, int round, bool smallFinal);

  int m_race = 1;
  CString m_raceLabel;
  CString m_comment;
  int m_boxHeightPercent = 50;
  int m_boxWidthPercent = 80;
  int m_indent = 15;
  bool m_withinMargins = false;
  bool m_frameCells = false;
  int m_fontSize = 10;
  CString m_fontName = "Arial Narrow";
  CString m_extraColumn;
  bool m_smallFinal = true;

 protected:
  void PrintTitle();
  void PrintRound(int round);
  void PrintMatch(int round, int match);
  void WriteCritere(const char* place, const CString& code, int round, bool smallFinal);
  void PrintPodium();
  void PrintLegend();
  // The heats of slot 1 padded to the round's count.
  CString PaddedInfo(int round, const CString& info) const;
  int Write(int left, int top, int right, const CString& text, int height = -1);

  int m_usableWidth = 0, m_usableHeight = 0, m_left = 0, m_top = 0;
  std::unique_ptr<CompetitorUpdate> m_criteria;
};
