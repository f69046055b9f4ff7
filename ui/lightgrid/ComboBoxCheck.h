// Drop-down lists whose items carry check boxes, to pick several values at
// once: one item per row of a table (or per label), after "Sélection
// Totale" which checks or clears them all. The choice is read and written
// as a comma-separated text in which "@ALL@" stands for every item.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/Controls.h"
#include "platform/window/ImageList.h"
#include "sql/SqlTable.h"

class CColumnComboBoxCheckTable : public CObject {
  DECLARE_DYNAMIC(CColumnComboBoxCheckTable)
 public:
  explicit CColumnComboBoxCheckTable(int tableColumn) : m_tableColumn(tableColumn) {}
  int m_tableColumn;
  int m_width = -1;
  int m_unused = -1;
};

class CComboBoxCheckTable : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxCheckTable)
 public:
  ~CComboBoxCheckTable() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetTable(CSqlTable* table);
  CString GetCheckedText();
  virtual void SetCheckedText(const char* text);
  // The checked items' texts, each whole: a text may hold a comma.
  void GetCheckedValues(CStringArray& values);
  // Checks the items of these texts, and only them.
  void SetCheckedValues(const CStringArray& values);
  // Every item checked, "Sélection Totale" with them.
  bool IsAllChecked();
  BOOL IsChecked(int item) const { return GetItemData(item) == 1; }
  // The user's check of an item: "Sélection Totale" sets every item to the
  // opposite of its own state; the parent is told.
  void ToggleItem(int item);
  // Item 0 follows the others; true when it changed.
  bool UpdateAllItem();

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  HWND m_listBox = nullptr;
  CString m_text;
  int m_textValid = 0;
  int m_itemHeightSet = 0;
  CSqlTable* m_table = nullptr;
  std::vector<std::unique_ptr<CColumnComboBoxCheckTable>> m_columns;
  CImageList m_images;
  int m_imagesLoaded = 0;

 protected:
  // Binds a table before the first use when the control fills itself.
  virtual void BindLazily() {}
  const CString& WindowText();
  void Changed();
  void SetCheck(int item, bool on);
};

// The same control over its own one-column table of labels.
class CComboBoxCheckString : public CComboBoxCheckTable {
  DECLARE_DYNAMIC(CComboBoxCheckString)
 public:
  CComboBoxCheckString();
  void SetCheckedText(const char* text) override;
  // The labels, filled by the owner before the first use.
  CSqlTable m_labels;

 protected:
  void BindLazily() override;
};
