// The pages that bind plain controls to keys of the edition's definition:
// "En-Tête && Pied de Page" (the bands), "Avancé" (titles and computation
// options) and "Etiquette" (the labels of a sheet).
#pragma once

#include "editions/config/EditionConfig.h"
#include "platform/window/CommonControls.h"

class CEditionInterface;

enum : UINT {
  IDD_EDITION_CONFIG_HEADER = 152,
  IDD_EDITION_CONFIG_ADVANCED = 159,
  IDD_EDITION_CONFIG_LABEL = 154,
  IDC_HEADER_TITLE = 2037,
  IDC_HEADER_FIRST = 2038,
  IDC_HEADER_LABELS = 2040,
  IDC_HEADER_TRAILER = 2036,
  IDC_HEADER_FIRST_PAGE = 2021,
  IDC_HEADER_ALL_PAGES = 2023,
  IDC_ADVANCED_TITLE = 2051,
  IDC_ADVANCED_MENU_TITLE = 2054,
  IDC_ADVANCED_FILE = 2053,
  IDC_ADVANCED_OPEN = 2226,
  IDC_LABEL_ROWS = 1382,
  IDC_LABEL_ROWS_SPIN = 2055,
  IDC_LABEL_COLUMNS = 2052,
  IDC_LABEL_COLUMNS_SPIN = 2056,
};

class CEditionConfigHeader : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigHeader)
 public:
  CEditionConfigHeader(CWnd* parent, CEditionInterface* edition);
  BOOL OnInitDialog() override;
  void Apply() override;

  int m_header = 1, m_firstHeader = 1, m_label = 1, m_trailer = 1, m_headerAllPages = 0;
  CEditionInterface* m_edition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CEditionConfigAdvanced : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigAdvanced)
 public:
  CEditionConfigAdvanced(CWnd* parent, CEditionInterface* edition);
  BOOL OnInitDialog() override;
  void Apply() override;
  void OnOpenFile();

  // The check boxes: control id and key, in the order they are written.
  struct Option {
    UINT id;
    const char* key;
  };
  static const Option kOptions[17];

  CString m_title, m_menuTitle, m_file;
  int m_options[17] = {};
  // The menu section that lists the edition (empty: none does).
  CString m_menuSection;
  bool m_fileEdition = false;
  CKeyButton m_btnOpen;
  CEditionInterface* m_edition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CEditionConfigLabel : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigLabel)
 public:
  CEditionConfigLabel(CWnd* parent, CEditionInterface* edition);
  BOOL OnInitDialog() override;
  bool CanApply() override;
  void Apply() override;

  int m_rows = 1, m_columns = 1;
  CSpinButtonCtrl m_rowsSpin, m_columnsSpin;
  CEditionInterface* m_edition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
