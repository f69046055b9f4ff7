// The homologation page of ski jumping and of the Nordic combined's jump:
// the Nordic page's data and save, its own officials and three comments.
#pragma once

#include "setup/HomoloFond.h"

enum : UINT {
  IDD_HOMOLO_SAUT = 251,
  IDC_HOMOLO_SAUT_TREMPLIN = 1744,
  IDC_HOMOLO_SAUT_POINT_K = 2230,
  IDC_HOMOLO_SAUT_POINT_JURY = 2231,
};

class CHomoloSaut : public CHomoloNordicPage {
  DECLARE_DYNAMIC(CHomoloSaut)
 public:
  CHomoloSaut(CWnd* container, CBase* base);

  static const HomologationOfficial kOfficials[21];

  BOOL OnInitDialog() override;
};
