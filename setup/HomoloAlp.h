// The homologation page of the alpine family (alpine, telemark, freestyle,
// snowboard and any activity that is neither Nordic nor jumping): the
// event and its track, one row per race with its homologation choice, the
// two runs, the jury and the other officials, the delegate's comment, the
// accident declaration and the transmission of the results.
#pragma once

#include "setup/HomologationPage.h"
#include "setup/RunStartTimes.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

enum : UINT {
  IDD_HOMOLO_ALP = 49,
  IDC_HOMOLO_ALP_PISTE = 1113,
  IDC_HOMOLO_ALP_HOMOLOGATION_PISTE = 1225,
  IDC_HOMOLO_ALP_ALTITUDE_DEPART = 1141,
  IDC_HOMOLO_ALP_ALTITUDE_ARRIVEE = 1155,
  IDC_HOMOLO_ALP_DENIVELEE = 1159,
  IDC_HOMOLO_ALP_HOMOLOGATION_CHRONO = 1790,
  IDC_HOMOLO_ALP_MANCHES = 1786,
  IDC_HOMOLO_ALP_LISTE = 1164,
};

class CHomoloAlp : public CHomologationPage {
  DECLARE_DYNAMIC(CHomoloAlp)
 public:
  CHomoloAlp(CWnd* container, CBase* base);
  ~CHomoloAlp() override;

  // The jury rows kept in Epreuve_Alpine, then the eleven officials.
  static const HomologationOfficial kOfficials[16];
  // The fields of the two runs: gates, changes of direction, start time,
  // course setter's name and code.
  static const UINT kRuns[2][5];

  BOOL OnInitDialog() override;
  bool Save() override;
  bool CheckBeforeSave();

  CComboGridCtrlTable m_comboMoyen;
  RunStartsAsTimesOfDay m_startTimes;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
