// The Nordic and jumping penalty dialog: the race's F value, and the
// penalty to apply typed or chosen in the circuit grid (Nordic-combined
// events only); on OK (F2) the dialog closes and the sheet is printed.
#pragma once

#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

class CBase;
class CReportPreviewDialog;
class CSqlTableChrono;

enum : UINT {
  IDD_PENA_FOND = 41,
  IDC_PENA_FOND_FACTEUR_F = 1695,
  IDC_PENA_FOND_APPLIQUEE = 2246,
};

class CPenaFond : public CResizingDialog {
  DECLARE_DYNAMIC(CPenaFond)
 public:
  CPenaFond(CWnd* parent, CSqlTableChrono* results, CBase* base);
  ~CPenaFond() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CSqlTable& GetCircuitTable() { return m_circuits; }
  // The document of the sheet printed on OK (it stays open), null before.
  CReportPreviewDialog* GetDocument() const { return m_doc; }

  CKeyButton m_btnValider;
  CKeyButton m_btnAnnuler;
  CComboGridCtrlTable m_comboPenalite;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  CSqlTableChrono* m_results;
  CBase* m_base;
  int m_facteurF = 0;
  CSqlTable m_circuits;
  CReportPreviewDialog* m_doc = nullptr;
};
