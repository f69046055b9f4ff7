// The header of a speed-skiing event: its jury, place and track (with the
// track's homologation number), the number of runs, over the race rows of
// the race parameters dialog, where a race's section and its distance in
// metres are kept in the Distance and Point_haut columns.
#pragma once

#include "setup/EnteteRaces.h"

enum : UINT {
  IDD_ENTETE_VITESSE = 252,
};

class CEnteteVitesse : public CEnteteRaces {
  DECLARE_DYNAMIC(CEnteteVitesse)
 public:
  explicit CEnteteVitesse(CParamVsn* owner);

  // The jury rows (code, name, nation): delegate, referee, assistant
  // referee, race director, chief of course.
  static const UINT kJury[5][3];

  BOOL OnInitDialog() override;
  void InitRaceGrid();
  void UpdateTitle();
  void OnPisteSetFocus();
  void OnPisteKillFocus();
  bool CheckRaceRow(int row) override;

 protected:
  std::vector<const char*> RaceColumns() const override;
  DECLARE_MESSAGE_MAP()

 private:
  bool CheckDistance(int row, const CString& line);
};
