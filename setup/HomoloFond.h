// The homologation pages of the Nordic family: the cross-country page
// (cross-country, biathlon, roller ski, "SS" and the Nordic combined's
// cross-country part) and, built on the same save, the jumping page. Their
// race data live in race 1's Epreuve_Nordique row, made when the page opens.
#pragma once

#include "setup/HomologationPage.h"

enum : UINT {
  IDD_HOMOLO_FOND = 90,
  IDC_HOMOLO_FOND_STYLE = 1515,
  IDC_HOMOLO_FOND_DEPART = 1324,
};

class CHomoloNordicPage : public CHomologationPage {
  DECLARE_DYNAMIC(CHomoloNordicPage)
 public:
  CHomoloNordicPage(UINT templateId, CWnd* container, CBase* base, const HomologationOfficial* officials,
                    int officialCount, const char* delegateColumn);

  bool Save() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The column that must name the technical delegate.
  const char* m_delegateColumn;
};

class CHomoloFond : public CHomoloNordicPage {
  DECLARE_DYNAMIC(CHomoloFond)
 public:
  CHomoloFond(CWnd* container, CBase* base);

  // The officials, top to bottom: those kept in Epreuve_Nordique and the
  // thirteen of Evenement_Officiel.
  static const HomologationOfficial kOfficials[22];

  BOOL OnInitDialog() override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
