// The on-line check of the selected competitors' federation licences: the
// request of their names and licences, the reply turned into pairs of rows
// (what the event holds, what the federation knows) and the window that
// shows them, coloured by validity.
#pragma once

#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CBase;
class CConcur;
class CSqlTable;

enum : UINT {
  IDD_VERIF_LICENCE = 254,
  IDC_VERIF_LICENCE_GRID = 1008,
  IDC_VERIF_LICENCE_PROBLEMES = 2282,
  IDC_VERIF_LICENCE_PRINT = 1011,
};

// The label of the federation's rows in the origin column.
inline constexpr const char* kLicenceServiceLabel = "VSN-WEB";

CString GetLicenceStatusText(int code);
CString GetLicenceFieldErrorText(int bits);

// The two rows of a licence share their validity, codes and type.
class CGridCtrlVerifCoureur : public CGridCtrlTable {
  DECLARE_DYNCREATE(CGridCtrlVerifCoureur)
 public:
  CGridCellBase* GetCell(int row, int col) const override;
};

class CVerifOnlineLicenceVsn : public CResizingDialog {
  DECLARE_DYNAMIC(CVerifOnlineLicenceVsn)
 public:
  CVerifOnlineLicenceVsn(CWnd* parent, CSqlTable* table);
  BOOL OnInitDialog() override;
  void OnPrint();
  // Hides or shows the pairs of valid licences and renumbers the rest.
  void ApplyProblemFilter();

  CGridCtrlVerifCoureur m_grid;
  CKeyButton m_btnPrint, m_btnClose;
  int m_problemsOnly = 0;
  CSqlTable* m_table;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// The request's lines: code (its federation code when it has one), sex,
// surname, first name, birth year, "|" between, CR LF after each. The
// mapping table gets a row (Code_nivalo, Code_www) per code sent in place
// of another.
std::string BuildLicenceRequest(CBase* base, const CSqlTable& entries, const CDWordArray& rows, CSqlTable& mapping);
// An empty mapping table.
std::unique_ptr<CSqlTable> NewLicenceMapping();
// The working table of a reply; null when the reply is not JSON, its
// "fichierValidite" is not 1 or it has no "fichierDonnees".
std::unique_ptr<CSqlTable> BuildLicenceCheckTable(CSqlTable& mapping, const CSqlTable& entries, const CString& discipline,
                                                  const char* reply);
// The working table of the reply shown in the window; false when the reply
// was ignored (no window then).
bool ParseLicenceCheckReply(CSqlTable& mapping, CConcur& dialog, const char* reply);
