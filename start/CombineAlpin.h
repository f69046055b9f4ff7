// "Préparation Combiné": the numbers of the other events of an alpine
// combined and the kind of sum; on "Valider" the current race's results
// table gains one column per race, the competitors who miss a race leave
// it, the totals are ranked and the combined is printed.
#pragma once

#include "documents/EditionCourse.h"
#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CReportPreviewDialog;
class CSqlTable;
class CSqlTableChrono;

enum : UINT {
  IDD_COMBINE_ALPIN = 60,
  IDC_COMBINE_NUMEROS = 1070,
  IDC_COMBINE_TEMPS = 1859,
  IDC_COMBINE_POINTS = 1880,
};

class CCombineAlpin : public CResizingDialog {
  DECLARE_DYNAMIC(CCombineAlpin)
 public:
  CCombineAlpin(CSqlTableChrono* results, CBase* base, CWnd* parent, ReportRunOptions* options);
  ~CCombineAlpin() override;

  void OnOK() override;
  // Computes the combined into the results table and prints it; the race
  // of the results is the current one again afterwards.
  void ComputeCombined();
  // The race's Tps (or Pts) of each competitor into the new column of the
  // combined table, by Code_coureur; null for one who did not run it.
  static void MergeRaceColumn(CSqlTableChrono& combined, const CSqlTableChrono& race, bool points,
                              const CString& column);

  // The totals of races 1 to n: a competitor who misses one (no value, or
  // a status for a time) leaves the table; the rest sorted by total and
  // ranked by the total as printed (totals that print alike share a rank).
  static void TotalAndRank(CSqlTableChrono& combined, int n, bool points);

  CString m_numeros;
  int m_type = 0;  // 0 times, 1 points
  CKeyButton m_btnValider, m_btnAnnuler;
  // The print document of the last combined (the preview window keeps it).
  CReportPreviewDialog* m_document = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSqlTableChrono* m_results;
  CBase* m_base;
  ReportRunOptions* m_options;
};

