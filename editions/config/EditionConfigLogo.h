// The "Logo" page: the logo forms of an edition's context file (sections
// "LOGO<code>" with their "Name" and image lines), the images of one form
// in a grid, the forms of the first and following pages, and the placement
// window on the current form.
#pragma once

#include "editions/config/EditionConfig.h"
#include "sql/SqlTable.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/GridCtrlTable.h"

enum : UINT {
  IDD_EDITION_CONFIG_LOGO = 151,
  IDC_LOGO_GRAPHIC = 2072,
  IDC_LOGO_DELETE = 1015,
  IDC_LOGO_ADD = 1009,
  IDC_LOGO_FORM = 2032,
  IDC_LOGO_PAGE1 = 2041,
  IDC_LOGO_PAGE2 = 2042,
  IDC_LOGO_GRID = 1008,
  // The groups and labels that follow the page's edges.
  IDC_LOGO_FORM_GROUP = 2300,
  IDC_LOGO_PAGES_GROUP = 2301,
  IDC_LOGO_PAGE1_LABEL = 2302,
  IDC_LOGO_PAGE2_LABEL = 2303,
};

// The image grid: the anchor column shows and takes the anchors' texts.
class CGridCtrlLogoParam : public CGridCtrlTable {
  DECLARE_DYNCREATE(CGridCtrlLogoParam)
 public:
  CGridCellBase* GetCell(int row, int col) const override;
  BOOL SetItemText(int row, int col, LPCTSTR text) override;
  // "Haut, Gauche" ... "Centré, Centré" for the codes 1 to 9.
  static CString AnchorText(const CString& code);
  static CString AnchorCode(const CString& text);
};

class CEditionConfigLogo : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigLogo)
 public:
  CEditionConfigLogo(CWnd* parent, const char* contextFile);
  ~CEditionConfigLogo() override;

  BOOL OnInitDialog() override;
  bool CanApply() override;
  void Apply() override;
  void Reload() override;

  void LoadLogoItems(const CString& code);
  // The images shown, into the form of that row of the form list; the file
  // is written at once (`now`) or by the dialog's save of the apply.
  void StoreLogoItems(int row, bool now = true);
  void OnFormChanged();
  void OnAddForm();
  void OnDeleteForm();
  void OnGraphicMode();
  void ShowItemMenu(int row);

  // The images shown can be written as image lines: no field holds the
  // lines' separator "|" (the refusal is told in French).
  bool CanStoreImages();
  // The row chosen in a combo of the form list, -1 for none.
  int ChosenForm(const CComboGridCtrlTable& combo) const;
  EditionContext& GetContext() { return Context(m_fileName, ""); }

  CKeyButton m_btnGraphic, m_btnDelete, m_btnAdd;
  CComboGridCtrlTable m_form, m_page1, m_page2;
  CGridCtrlLogoParam m_grid;
  CSqlTable m_forms;
  CSqlTable m_images;
  CString m_fileName;
  int m_current = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void SelectForm(CComboGridCtrlTable& combo, int row);
  void EnableForm(bool enable);
  void ChooseImageFile(int row);
};
