// The header of a cross-country, biathlon or roller-ski event: its jury,
// place, site and homologation, the mini-tour bonus grid, the weather, the
// style and the start mode, over the race rows of the race parameters
// dialog (category, sex, distance, heights, climbs, shooting, start time).
#pragma once

#include "setup/EnteteRaces.h"

enum : UINT {
  IDD_ENTETE_FOND = 12,
  IDC_FOND_LABEL_JURY = 1932,
  IDC_FOND_LABEL_MEDICAL = 1262,
  IDC_FOND_MINITOUR = 2273,
  IDC_FOND_METEO = 2276,
  IDC_FOND_CLASSIQUE = 1280,
  IDC_FOND_LIBRE = 1290,
  IDC_FOND_CL_L = 1282,
  IDC_FOND_L_CL = 1284,
  IDC_FOND_INDIVIDUEL = 1491,
  IDC_FOND_EN_LIGNE = 1487,
  IDC_FOND_MODE_ALPIN = 1489,
};

class CEnteteFond : public CEnteteRaces {
  DECLARE_DYNAMIC(CEnteteFond)
 public:
  explicit CEnteteFond(CParamVsn* owner);

  // The jury rows (code, name, nation): delegate, assistant, race director,
  // jury member, medical officer (shooting range chief in biathlon).
  static const UINT kJury[5][3];

  BOOL OnInitDialog() override;
  void InitRaceGrid();
  void UpdateTitle();
  void OnStartModeClicked();
  void OnTrackSetFocus();
  void OnTrackKillFocus();
  bool CheckRaceRow(int row) override;
  bool IsBiathlon() const;

  CComboGridCtrlTable m_comboMinitour;
  int m_startMode = 0;
  int m_style = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  std::vector<const char*> RaceColumns() const override;
  void PrepareWrite() override;
  DECLARE_MESSAGE_MAP()

 private:
  bool CheckPenalty(int row, const CString& line);
};
