// The header of an alpine race: its jury, its track, its runs with their
// course setters and forerunners, the weather and the timing equipment. It
// always describes race 1 of the event; its save writes race 1, its header,
// runs and forerunners, and gives the other races the same number of runs.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "setup/OfficialSearch.h"
#include "setup/RunStartTimes.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

class CBase;
class CParamVsn;
class CSqlRecord;
class CSqlTable;

enum : UINT {
  IDD_ENTETE_ALPIN = 24,
  IDC_ALPIN_LABEL_DELEGUE = 1762,
  IDC_ALPIN_LABEL_ARBITRE = 1242,
  IDC_ALPIN_LABEL_ADJOINT = 1244,
  IDC_ALPIN_PISTE = 1004,
  IDC_ALPIN_DEPART = 1327,
  IDC_ALPIN_ARRIVEE = 1337,
  IDC_ALPIN_DENIVELEE = 1340,
  IDC_ALPIN_LONGUEUR = 1654,
  IDC_ALPIN_HOMOLOGATION_PISTE = 1335,
  IDC_ALPIN_HOMOLOGATION_CHRONO = 1982,
  IDC_ALPIN_MANCHES = 1596,
  IDC_ALPIN_INTER1 = 1830,
  IDC_ALPIN_INTER2 = 1831,
  IDC_ALPIN_TRACEUR_CODE1 = 1536,
  IDC_ALPIN_TRACEUR_NOM1 = 1595,
  IDC_ALPIN_TRACEUR_NATION1 = 1597,
  IDC_ALPIN_TRACEUR_CODE2 = 1502,
  IDC_ALPIN_TRACEUR_NOM2 = 1600,
  IDC_ALPIN_TRACEUR_NATION2 = 1603,
  IDC_ALPIN_PORTES1 = 1064,
  IDC_ALPIN_PORTES2 = 1083,
  IDC_ALPIN_DIRECTIONS1 = 1833,
  IDC_ALPIN_DIRECTIONS2 = 1834,
  IDC_ALPIN_HEURE1 = 1069,
  IDC_ALPIN_HEURE2 = 1094,
  IDC_ALPIN_METEO = 1076,
  IDC_ALPIN_NEIGE = 1110,
  IDC_ALPIN_TEMPERATURE_DEPART = 1122,
  IDC_ALPIN_TEMPERATURE_ARRIVEE = 1144,
  IDC_ALPIN_TELEMARK = 1521,
};

class CEnteteAlpin : public CMyDialog {
  DECLARE_DYNAMIC(CEnteteAlpin)
 public:
  explicit CEnteteAlpin(CParamVsn* owner);
  ~CEnteteAlpin() override;

  // The jury rows (code, name, nation), in their order on the form.
  static const UINT kJury[7][3];
  // The forerunner rows of the first and second columns (code, name, nation).
  static const UINT kOuvreurs1[5][3];
  static const UINT kOuvreurs2[5][3];
  // The labels of the second column's rows.
  static const UINT kOuvreurLabels2[5];

  BOOL OnInitDialog() override;
  // The save; false when nothing or not everything was written (a message
  // says why). The dialog stays open.
  bool Save();
  void OnSearchOfficial();
  void OnTelemark();
  void OnAltitudeKillFocus();
  void OnRunCountKillFocus();
  void OnTrackKillFocus();
  void OnTrackHomologationKillFocus();
  void OnChronoSetFocus();
  void SelectTrackOfRun();
  void UpdateVerticalDrop();
  void LoadSecondRun();
  void LoadForerunners();
  void UpdateTitle();

  // The timing devices of a "HomoloChrono.txt" file: "Numéro;Chronomètre"
  // a line; lines without ";" skipped. False when the file cannot be read.
  static bool ReadTimingDevices(const CString& path, CSqlTable& devices);
  static std::unique_ptr<CSqlTable> MakeTimingDeviceTable();

  CComboGridCtrlTable m_comboChrono;
  CComboGridCtrlTable m_comboPiste;
  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnSortie;
  CKeyButton m_btnTelemark;
  COfficialSearch m_search;
  CParamVsn* m_owner;
  CBase* m_base;
  RunStartsAsTimesOfDay m_startTimes;
  std::unique_ptr<CSqlTable> m_devices;
  // Run 2 as loaded, beside run 1's record, which the form edits.
  std::unique_ptr<CSqlRecord> m_run2;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { Save(); }
  DECLARE_MESSAGE_MAP()

 private:
  CString Text(UINT id) const;
  CSqlTable* Table(const char* name) const;
  int EventCode() const;
  bool AddTrack(const CString& homologation);
};
