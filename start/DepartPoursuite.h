// A pursuit start: the competitors start behind the first with the gap of
// an earlier result, the Nordic-combined kind from the jump marks at a
// number of points per minute, the two-run kind from the run-1 times.
// Nobody is removed from the event but by F7, asked; those who cannot start
// the pursuit are left out of the list. Each write is one transaction.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;
class CSqlTableChrono;

enum : UINT {
  IDD_DEPART_POURSUITE = 43,
  IDD_ECART_CN = 55,
  IDC_POURSUITE_RAZ = 1383,
  IDC_ECART_CN_POINTS = 1472,
};

// The gap behind the best mark in milliseconds, cut to the second.
int32_t PursuitGapFromPoints(double best, double mark, double pointsPerMinute);
// A run time cut to the second.
inline int32_t TruncateToSecond(int32_t ms) { return ms / 1000 * 1000; }

class CEcartCN : public CResizingDialog {
  DECLARE_DYNAMIC(CEcartCN)
 public:
  CEcartCN(double proposed, CWnd* parent);
  // Refuses 0 or less.
  void OnOK() override;
  double m_points;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CDepartPoursuite : public CResizingDialog {
  DECLARE_DYNAMIC(CDepartPoursuite)
 public:
  CDepartPoursuite(CWnd* parent, CBase* base);
  ~CDepartPoursuite() override;
  BOOL OnInitDialog() override;

  void OnEnregistrer();
  void OnCategorie();
  void OnPreparation();
  void OnSuppression();
  void OnRaz();
  void OnEdition();

  // The rows that cannot start the pursuit left out of the results table.
  void RemoveNonStarters();
  // False when cancelled; the value is then as it was.
  bool AskPointsPerMinute();
  void InitGrid();
  void RebuildShownTable();
  void ComputeEcartDepart();
  int GetMaxRang() const;
  int32_t GetMaxStartTime() const;
  bool PrepareFromJumpPoints(int32_t firstStart, int firstBib);
  bool PrepareFromRunTimes(int32_t firstStart, int firstBib, bool truncate);
  CSqlTableChrono* Shown() const;

  CBase* m_base;
  int m_run = 2;
  double m_pointsPerMinute = 0;
  bool m_cancelled = false;
  std::unique_ptr<CSqlTableChrono> m_results;
  std::unique_ptr<CSqlTableChrono> m_shown;
  CString m_title;
  CGridTable m_grid;
  CKeyButton m_btnEnregistrer, m_btnCategorie, m_btnPreparation, m_btnSuppression, m_btnEdition, m_btnRaz,
      m_btnSortie;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CString EventCode() const;
  CString RunColumn(const char* name) const;
  void SetTitle(const CString& text);
  void ShowTable(const CString& title);
  // The pursuit's writes: each row's start time, rank and bib.
  bool WritePursuit(const std::vector<int>& rows, const std::vector<int32_t>& starts, int firstBib,
                    std::vector<CString> extra);
  bool Refused(const CString& what, const CString& error);
};
