// A combo box holding one date: typed in free form (day names, relative
// days, numbers in the order of its format) or picked in a month calendar
// that drops down under it.
#pragma once

#include <memory>

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"
#include "sql/SqlDate.h"

class CComboDate;

class CWndCalend : public CWnd {
  DECLARE_DYNAMIC(CWndCalend)
 public:
  CWndCalend();
  ~CWndCalend() override;
  using CWnd::Create;
  virtual BOOL Create(CComboDate* owner);
  void Show();
  void Hide();
  // True when the key was used.
  BOOL HandleKey(UINT key);
  void ChangeMonth(int step);
  // Selects a cell of the 7 by 6 grid and makes it the date.
  void SelectCell(int row, int column);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CComboDate* m_owner = nullptr;
  CRect m_windowRect;
  std::unique_ptr<CFont> m_font;
  CSqlDate m_firstDay;
  int m_selectedColumn = -1;
  int m_selectedRow = -1;
  CSqlDate* m_target = nullptr;
  int m_cellWidth = 24;
  int m_lineHeight = 20;
  int m_margin = 10;
  int m_prevPressed = 0;
  int m_nextPressed = 0;

 protected:
  // The grid of the target's month and the selection on the target.
  void Layout();
  void Draw(CDC* dc);
  // Redraws and makes the selected cell the date, telling the combo.
  void DrawDays();
  CRect PrevButton() const;
  CRect NextButton() const;
  void OnPress(CPoint point, bool doubleClick);
};

class CComboDate : public CComboBox {
  DECLARE_DYNAMIC(CComboDate)
 public:
  CComboDate();
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL CreateCalendar();
  // Reads the edit text into the date; with reformat the edit then shows it.
  // False when the text gives no date (the previous date stays).
  bool ParseText(BOOL reformat);
  void ToggleCalendar();
  CString DisplayPattern() const;
  void ShowDate();
  CRect GetDropButtonRect() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CWndCalend m_calendar;
  CSqlDate m_date;
  CString m_format = "DMY4";
  BYTE m_calendarEnabled = 1;
  BYTE m_inOwnClick = 0;
  BYTE m_createOnSubclass = 1;

 protected:
  void PreSubclassWindow() override;
  void DrawDropButton(bool pressed);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  bool m_settingOwnText = false;
  DECLARE_MESSAGE_MAP()
};
