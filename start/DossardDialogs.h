// The small dialogs of the start lists: one competitor's start rank and
// reserve value, the bib range to clear, and the first bib and start time
// of a pursuit start.
#pragma once

#include "platform/window/Controls.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MaskEdit.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CSqlTable;

enum : UINT {
  IDD_INSERT_DOSSARD = 232,
  IDC_INSERT_DOSSARD = 1730,
  IDC_INSERT_RANG = 1731,
  IDC_INSERT_ZENDRA = 1732,
  IDD_REMOVE_DOSSARD = 233,
  IDC_REMOVE_DEBUT = 1735,
  IDC_REMOVE_FIN = 1736,
  IDD_START_DOSSARD = 234,
  IDC_START_DOSSARD = 1740,
  IDC_START_HEURE = 1741,
  IDC_START_TRONQUER = 1742,
};

class CInsertDossard : public CResizingDialog {
  DECLARE_DYNAMIC(CInsertDossard)
 public:
  // The competitor is a row of the list shown (not owned).
  CInsertDossard(CBase* base, CWnd* parent, CSqlTable* table, int row);
  // Writes the rank and the reserve value; stays open on a refusal.
  void OnOK() override;

  int m_bib = 0;
  int m_rang = 0;
  CString m_reserve;
  CBase* m_base;
  CSqlTable* m_table;
  int m_row;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CRemoveDossard : public CResizingDialog {
  DECLARE_DYNAMIC(CRemoveDossard)
 public:
  CRemoveDossard(int proposedLast, CWnd* parent);
  int m_first = 1;
  int m_last;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CStartDossard : public CResizingDialog {
  DECLARE_DYNAMIC(CStartDossard)
 public:
  CStartDossard(int firstBib, int firstStartMs, CWnd* parent);
  BOOL OnInitDialog() override;
  int m_first;
  int m_startMs;
  CString m_time;
  int m_truncate = 0;
  CMaskEdit m_editTime;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
