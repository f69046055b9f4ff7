// The alpine penalty dialog: the calculation's parameters read from the
// race's discipline, level and points list, shown for the user to check or
// change, and the penalty sheet printed on OK (F2) with the values shown.
// The dialog stays open for another try.
#pragma once

#include "points/Penalty.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;
class CSqlTableChrono;

enum : UINT {
  IDD_PENA_ALPIN = 36,
  IDC_PENA_ADDITIF = 1691,
  IDC_PENA_CORRECTION = 1693,
  IDC_PENA_FACTEUR_F = 1695,
  IDC_PENA_MINI = 1697,
  IDC_PENA_MAXI = 1699,
  IDC_PENA_FORFAIT = 1700,
  IDC_PENA_EPREUVE = 1703,
  IDC_PENA_GRILLE = 1008,
  IDC_PENA_CADRE = 1009,
};

class CPenaAlpin : public CResizingDialog {
  DECLARE_DYNAMIC(CPenaAlpin)
 public:
  // Reads every parameter; the results table is not changed.
  CPenaAlpin(CWnd* parent, CSqlTableChrono* results, CBase* base);
  ~CPenaAlpin() override;
  // A reference record without a column the parameters need shows why and
  // opens nothing (IDABORT).
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Why the parameters could not be read; empty when they were.
  const CString& GetSetupError() const { return m_setupError; }
  // The parameters as they stand (the controls' values after an OK).
  const AlpinePenaltyParameters& GetParameters() const { return m_parameters; }
  // The sheet of the last OK: its penalty, and its document (kept open).
  const AlpinePenalty& GetLastPenalty() const { return m_lastPenalty; }
  CSqlTable& GetAdderTable() { return m_adders; }

  CKeyButton m_btnValider;
  CKeyButton m_btnAnnuler;
  CGridTable m_grid;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // False, with the reason kept, when a column is missing.
  bool ReadParameters();
  void AddAdderRow(const char* entite, const char* niveau, const CString& valeur);

  CSqlTableChrono* m_results;
  CBase* m_base;
  AlpinePenaltyParameters m_parameters;
  int m_facteurF = 0;
  CString m_penaltyText;
  CString m_discipline;
  CString m_sexe;
  CString m_setupError;
  CSqlTable m_adders;
  AlpinePenalty m_lastPenalty;
};
