// What the Nordic and the speed-skiing race headers share: the jury, place
// and track of race 1 in the cached Nordic header record, and a light grid
// over the race rows of the race parameters dialog that opened them, whose
// rows become the event's races at the save (one transaction: the header,
// one race per filled row, the races beyond removed).
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"
#include "setup/OfficialSearch.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/lightgrid/GridTable.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

class CBase;
class CParamVsn;
class CSqlRecord;
class CSqlTable;

enum : UINT {
  IDC_ENTETE_RECHERCHE = 1271,
  IDC_ENTETE_LIEU = 1188,
  IDC_ENTETE_SITE = 1004,
  IDC_ENTETE_HOMOLOGATION = 1167,
  IDC_ENTETE_NOMBRE = 1493,
  IDC_ENTETE_GRILLE = 1008,
  IDC_ENTETE_INSERTION = 1359,
  IDC_ENTETE_SUPPRESSION = 1015,
};

class CEnteteRaces : public CMyDialog {
  DECLARE_DYNAMIC(CEnteteRaces)
 public:
  CEnteteRaces(UINT templateId, CParamVsn* owner);
  ~CEnteteRaces() override;

  CSqlTable* RaceRows() const;
  // F6: an empty row, not to be homologated, appended and shown.
  void OnInsertion();
  // F8: the current row, after a confirmation.
  void OnSuppression();
  void OnSearchOfficial() { m_search.OnSearchOfficial(); }
  // The track named: else a message and false.
  bool CheckPiste();
  virtual bool CheckRaceRow(int row) = 0;
  // The checks, then the writes; false after a message (the dialog stays open).
  bool Save();

  CComboGridCtrlTable m_comboPiste;
  CKeyButton m_btnSortie;
  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnInsertion;
  CKeyButton m_btnSuppression;
  CParamVsn* m_owner;
  CBase* m_base;
  CGridTable m_grid;
  COfficialSearch m_search;
  // The race's category grid as it was when the dialog opened.
  CString m_categoryGrid;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { Save(); }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 protected:

  // The steps of the row checks both headers make: category, sex, then the
  // header's own check, then the codex against the sex and the homologation.
  bool CheckRaceRowWith(int row, const std::function<bool(int row, const CString& line)>& own);
  // The race columns copied from a race row, and what the header adds to
  // its record (and to the rows) before the writes.
  virtual std::vector<const char*> RaceColumns() const = 0;
  virtual void PrepareWrite() {}
  void Bind(UINT id, const char* table, const char* column);
  void AddOfficials(const UINT (*rows)[3], int count);
  // The tracks of the place typed (and the placeholder) in the cached table.
  void LoadTracks(const char* activite);
  CString WindowTitle(const char* prefix) const;
  CSqlRecord* Record(const char* table) const;
  CString Text(UINT id) const;
  void AttachCategoryAndSex(int categoryLimit, int sexLimit);
  void AttachOuiNon();
};
