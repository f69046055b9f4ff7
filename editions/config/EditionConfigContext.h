// The pages that edit the page context of an edition rather than its
// definition: "Mise en page " (margins, orientation, paper) and "Police"
// (the band fonts and their grids). With the edition's menu key the values
// are stored as that edition's own, under the prefix "<key>::", and with the
// edition they show and keep its definition's "[<key>::MARGIN]" and
// "[<key>::CONTEXT]" values, as the print reads them; a personal edition
// file keeps its own values there.
#pragma once

#include "editions/config/EditionConfig.h"
#include "platform/window/CommonControls.h"

class CEditionInterface;

enum : UINT {
  IDD_EDITION_CONFIG_MARGIN = 148,
  IDD_EDITION_CONFIG_FONT = 153,
  IDC_MARGIN_PORTRAIT = 2029,
  IDC_MARGIN_LANDSCAPE = 2030,
  IDC_MARGIN_A3 = 2156,
  IDC_MARGIN_A4 = 2157,
  IDC_MARGIN_A5 = 2159,
};

class CEditionConfigMargin : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigMargin)
 public:
  // The edition (not owned) may be null.
  CEditionConfigMargin(CWnd* parent, const char* contextFile, const char* key, CEditionInterface* edition = nullptr);
  BOOL OnInitDialog() override;
  void Apply() override;
  EditionContext& GetContext();

  // Edit, spin and value of each margin: top, bottom, left, right of the
  // first page, then of the following pages.
  struct Margin {
    UINT edit, spin;
  };
  static const Margin kMargins[8];
  int m_margins[8] = {};
  int m_orientation = 0;  // 0 "Portrait", 1 "Paysage"
  int m_format = 1;       // 0 "A3", 1 "A4", 2 "A5"
  CString m_fileName, m_prefix;
  CEditionInterface* m_edition;
  CSpinButtonCtrl m_spins[8];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CEditionConfigFont : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigFont)
 public:
  CEditionConfigFont(CWnd* parent, const char* contextFile, const char* key, CEditionInterface* edition = nullptr);
  BOOL OnInitDialog() override;
  void Apply() override;
  void OnChooseFont(int row);
  void OnBorderCheck(int row);
  EditionContext& GetContext();

  struct Band {
    UINT edit, button, check;
  };
  static const Band kBands[5];
  CString m_texts[5];
  int m_borders[5] = {};
  CString m_fileName, m_prefix;
  CEditionInterface* m_edition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
