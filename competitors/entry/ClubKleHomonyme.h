// The competitors brought up to date from the ski-school organisation's
// club site, where pupils are registered under an identity key; the
// homonym window in which the organiser picks one of several pupils of one
// key; and the key's address of a pupil's results page.
#pragma once

#include "platform/CString.h"
#include "platform/Collections.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CSqlTable;

enum : UINT { IDD_CLUB_KLE_HOMONYME = 255, IDC_CLUB_KLE_HOMONYME_GRID = 1008 };

// SimplifyNameKey of the surname and of the first name, the sex and the
// year, joined by "|".
CString ClubSiteKey(const CSqlTable& table, int row);
// The rows of the pupils whose Key_Open is the key, in order.
void FindKeyOpenRows(const CString& key, CDWordArray& rows, const CSqlTable& pupils);
// The candidates' rows removed from the pupils, the last first.
void RemoveCandidateRows(CDWordArray& rows, CSqlTable& pupils);
// The lower of two points; an empty one never replaces the other.
CString LowerPoints(const CString& entry, const CString& pupil);
// The results page of the key on the exchange server, the key encoded.
CString ClubPalmaresAddress(const CString& server, const CString& key);

class CClubKleHomonyme : public CResizingDialog {
  DECLARE_DYNAMIC(CClubKleHomonyme)
 public:
  CClubKleHomonyme(CWnd* parent, CSqlTable* homonyms);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void UpdateValidate();

  CGridCtrlTable m_grid;
  CKeyButton m_btnValider, m_btnAnnuler;
  CSqlTable* m_table;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  int FocusedDataRow() const;
};
