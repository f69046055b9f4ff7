// The header of a ski-jumping competition (or of the jumping part of a
// Nordic combined): the jury and the judges, the hill and its values, the
// weather, the number of jumps, and the gate compensation with its gate
// platforms and the compensation factor worked out from the hill.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "setup/OfficialSearch.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CBase;
class CParamVsn;
class CSqlRecord;
class CSqlTable;

enum : UINT {
  IDD_ENTETE_SAUT = 13,
  IDC_SAUT_TREMPLIN = 1744,
  IDC_SAUT_COMPETITION = 1745,
  IDC_SAUT_ENTRAINEMENT = 1746,
  IDC_SAUT_NOMBRE = 1653,
  IDC_SAUT_POINT_P = 1649,
  IDC_SAUT_POINT_K = 1333,
  IDC_SAUT_POINT_METRE = 1648,
  IDC_SAUT_POINT_JURY = 1651,
  IDC_SAUT_POINT_MINUTE = 1650,
  IDC_SAUT_TEMPERATURE_AIR = 1747,
  IDC_SAUT_TEMPERATURE_NEIGE = 1276,
  IDC_SAUT_METEO = 1748,
  IDC_SAUT_COMPENSATION = 2250,
  IDC_SAUT_FACTEUR = 2253,
  IDC_SAUT_PLATEFORMES = 2252,
};

class CEnteteSaut : public CMyDialog {
  DECLARE_DYNAMIC(CEnteteSaut)
 public:
  explicit CEnteteSaut(CParamVsn* owner);
  ~CEnteteSaut() override;

  // The officials (code, name, nation): coordinator, delegate, assistant,
  // race director, secretary, judges A to E, chief of measurement.
  static const UINT kOfficiels[11][3];
  static constexpr int kPlatforms = 50;

  BOOL OnInitDialog() override;
  // The save; false after the message that names a refusal.
  bool Save();
  void OnSearchOfficial() { m_search.OnSearchOfficial(); }
  void OnPointKKillFocus();
  void OnPointJuryKillFocus() { UpdateCompensationFactor(); }
  void OnCompensation();
  void UpdateCompensationFactor();
  bool IsNordicCombinedJump() const;
  CSqlTable* GetPlatforms() const { return m_platforms.get(); }

  CComboGridCtrlTable m_comboPointMetre;
  CComboGridCtrlTable m_comboPointMinute;
  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnSortie;
  CGridCtrlTable m_grid;
  COfficialSearch m_search;
  int m_style = 0;
  int m_compensation = 0;
  CParamVsn* m_owner;
  CBase* m_base;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { Save(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  CSqlRecord* Record(const char* table) const;
  int EventCode() const;
  // Race 1's gate platforms, in the order of their labels.
  void LoadPlatforms();
  // The platforms live in a table of their own: the cached event parameters
  // are the other parameters' and stay as they are.
  std::unique_ptr<CSqlTable> m_platforms;
};
