// What the three homologation pages share: a scrollable child of the
// homologation container that loads the event's transfer rows and its
// officials, shows one row per race with its homologation choice, names
// the officials (some kept in the race's own row, the others in
// Evenement_Officiel) and saves all of it in one transaction.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/window/Dialog.h"
#include "setup/OfficialSearch.h"
#include "ui/dialogs/DlgScrollable.h"
#include "ui/lightgrid/ComboDate.h"
#include "ui/lightgrid/GridTable.h"

class CBase;
class CHeaderSave;
class CSqlTable;

enum : UINT {
  IDC_HOMOLO_GRILLE = 1008,
  IDC_HOMOLO_DATE = 1783,
  IDC_HOMOLO_CODEX_EVENEMENT = 1357,
  IDC_HOMOLO_NOM = 1481,
  IDC_HOMOLO_STATION = 1784,
  IDC_HOMOLO_CLUB = 1068,
  IDC_HOMOLO_COMITE = 1430,
  IDC_HOMOLO_DISCIPLINE = 1785,
  IDC_HOMOLO_COMMENTAIRE = 1708,
  IDC_HOMOLO_COMMENTAIRE2 = 1709,
  IDC_HOMOLO_COMMENTAIRE3 = 1710,
  IDC_HOMOLO_ACCIDENT_OUI = 2301,
  IDC_HOMOLO_ACCIDENT_NON = 2302,
  IDC_HOMOLO_IMPRESSION = 1971,
  IDC_HOMOLO_DATE_TRANSMISSION = 1821,
  IDC_HOMOLO_HEURE_TRANSMISSION = 1820,
  IDC_HOMOLO_MOYEN_TRANSMISSION = 1313,
  IDC_HOMOLO_TRANSMETTEUR = 1818,
  IDC_HOMOLO_REHOMOLOGATION = 1934,
};

// One official of a page: its label (0: a fixed label or none), the label
// shown by default, its name, nation and code fields, and where it is kept:
// three columns of the race's row, or a function of Evenement_Officiel (the
// occurrence is its rank among the page's rows of that function).
struct HomologationOfficial {
  UINT label;
  const char* defaultLabel;
  UINT name, nation, code;
  const char* function;   // null: kept in the columns
  const char* columns[3]; // name, nation, code
};

// The way each page shows its race rows.
enum class RaceGridVariant { Alpine, Nordic, Jumping };

class CHomologationPage : public CDlgScrollable {
  DECLARE_DYNAMIC(CHomologationPage)
 public:
  CHomologationPage(UINT templateId, CWnd* container, CBase* base, const HomologationOfficial* officials,
                    int officialCount);
  ~CHomologationPage() override;

  // Writes the page; false after the message that says why.
  virtual bool Save() = 0;

  void BuildRaceGrid(RaceGridVariant variant);
  bool LoadOfficialRow(const char* function, UINT name, UINT nation, UINT code, UINT label, int occurrence);
  bool SaveOfficialRow(UINT label, const char* function, UINT name, UINT nation, UINT code);
  bool SetTextIfEmpty(UINT id, const CString& text);
  void OnSearchOfficial();
  void OnReHomologation();
  void OnCommentMaxText();

  // The container's keys (save, print) reach it from the page's fields.
  BOOL PreTranslateMessage(MSG* msg) override;

  CSqlTable* GetRaceStatus() const { return m_status.get(); }
  int EventCode() const;

  CBase* m_base;
  int m_accident = 1;
  int m_print = 0;
  std::unique_ptr<CSqlTable> m_status;
  std::unique_ptr<CSqlTable> m_ouiNon;
  CGridTable m_grid;
  CComboDate m_comboDate;
  COfficialSearch m_search;
  const HomologationOfficial* m_officials;
  int m_officialCount;
  int m_commentLimit = 255;

 protected:
  void OnOK() override {}
  void OnCancel() override {}
  // The bound field of a column of a cached record.
  void Bind(UINT id, const char* table, const char* column);
  // The officials kept in columns of that cached record, bound.
  void BindOfficials(const char* table);
  // The officials kept in Evenement_Officiel shown, and every official's
  // fields given to the search (after the extra slots already added).
  void LoadOfficials();
  // Every race row's choice checked before anything is written: a race
  // marked "Oui" that is not to be homologated turns to "Non" and is said.
  bool CheckRaceStatuses();
  // The management code a row's choice gives.
  int StatusCode(int row) const;
  // Each race's Code_gestion and Date_calendrier.
  void WriteRaceStatuses(CHeaderSave& steps);
  // Evenement_Officiel of the event rewritten from the page's rows.
  void WriteOfficials(CHeaderSave& steps, bool withLabels);
  CString Text(UINT id) const;
  // A column of a cached record as shown: empty when null.
  static CString Shown(const CSqlRecord& record, const char* column);
  void LimitComment(UINT id);
  // Null fields shown empty (a null time would show its marker).
  void ClearNullFields();
  DECLARE_MESSAGE_MAP()
};

// A scroll bar (17 px at 96 dpi) in dialog units, rounded up.
constexpr int kScrollBarUnits = 12;

// The template builder of the pages: statics, edits and officials rows.
struct HomologationForm {
  DialogTemplate t;
  HomologationForm(UINT id, int cx, int cy);
  void Add(int id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy);
  void Label(const char* text, int x, int y, int cx, int id = -1);
  void Value(UINT id, int x, int y, int cx);
  void Edit(UINT id, int x, int y, int cx, DWORD extra = 0);
  // The officials rows from y, a row every 13 units; the next free y.
  int Officials(const HomologationOfficial* rows, int count, int x, int y);
  // The officials rows in a box titled `title` from `top`, as high as its
  // rows; the next free y.
  int OfficialsInBox(const char* title, const HomologationOfficial* rows, int count, int top);
};
