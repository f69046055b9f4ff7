// The pages that edit the page context of an edition rather than its
// definition: "Mise en page " (margins, orientation, paper) and "Police"
// (the band fonts and their grids). With the edition's menu key the values
// are stored as that edition's own, under the prefix "<key>::", and with the
// edition's definition file they show and keep its "[<key>::MARGIN]" and
// "[<key>::CONTEXT]" values, as the print reads them.
#pragma once

#include "editions/config/EditionConfig.h"
#include "platform/window/CommonControls.h"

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
  CEditionConfigMargin(CWnd* parent, const char* contextFile, const char* key,
                       const CSqlIniFile* definition = nullptr);
  BOOL OnInitDialog() override;
  void Apply() override;
  EditionContext& GetContext() { return Context(m_fileName, m_prefix, m_definition); }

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
  const CSqlIniFile* m_definition;
  CSpinButtonCtrl m_spins[8];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CEditionConfigFont : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigFont)
 public:
  CEditionConfigFont(CWnd* parent, const char* contextFile, const char* key, const CSqlIniFile* definition = nullptr);
  BOOL OnInitDialog() override;
  void Apply() override;
  void OnChooseFont(int row);
  void OnBorderCheck(int row);
  EditionContext& GetContext() { return Context(m_fileName, m_prefix, m_definition); }

  struct Band {
    UINT edit, button, check;
  };
  static const Band kBands[5];
  CString m_texts[5];
  int m_borders[5] = {};
  CString m_fileName, m_prefix;
  const CSqlIniFile* m_definition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
