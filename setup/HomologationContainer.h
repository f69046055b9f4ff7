// The homologation of one event (its official race report): a frame over
// which the page of the event's activity is laid (alpine family, Nordic
// family or jumping), and the keys that save the page, print the
// homologation edition and close.
#pragma once

#include <memory>

#include "setup/HomologationPage.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"

class CBase;

enum : UINT {
  IDD_HOMOLOGATION = 243,
  IDC_HOMOLOGATION_CADRE = 2216,
  IDC_HOMOLOGATION_IMPRESSION = 1891,
};

class CHomologationContainer : public CMyDialog {
  DECLARE_DYNAMIC(CHomologationContainer)
 public:
  CHomologationContainer(CWnd* host, CBase* base);
  ~CHomologationContainer() override;

  BOOL OnInitDialog() override;
  void OnPrint();
  void PlacePage();
  CHomologationPage* GetPage() const { return m_page.get(); }

  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnSortie;
  CKeyButton m_btnImpression;
  CWnd* m_host;
  CBase* m_base;
  std::unique_ptr<CHomologationPage> m_page;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The page saves itself and says what went wrong; the dialog stays open.
  void OnOK() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
