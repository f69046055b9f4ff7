// The persons that a support-list search found, for the user to register
// one or several of them as competitors of the entry dialog; for the
// pupils, the merge of a duplicate pupil into the one kept.
#pragma once

#include "sources/ui/ListeCoureur.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CConcur;
class CVirtualTableCoureur;

enum : UINT {
  IDD_CONCUR_FIND = 155,
  IDC_CONCUR_FIND_GRID = 1008,
};

// The licensees' grid keeps the list headings of the federation search.
class CGridCtrlConcurFind : public CGridCtrlCoureur {};

class CConcurFind : public CResizingDialog {
  DECLARE_DYNAMIC(CConcurFind)
 public:
  CConcurFind(CConcur* parent, CVirtualTableCoureur* found);
  ~CConcurFind() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void UpdateOkButton();
  void ShowContextMenu();
  void OnGetDispInfo(GV_DISPINFO* info);
  // The current row's pupil merged into the marked one, in one transaction.
  void MergeDuplicatePupil();

  CKeyButton m_btnInscrire, m_btnAnnuler;
  CGridCtrlConcurFind m_grid;
  CConcur* m_concur;
  CVirtualTableCoureur* m_found;
  int m_keptRow = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
