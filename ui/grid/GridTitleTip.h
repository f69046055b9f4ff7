// The small popup that shows the whole text of a grid cell whose text does
// not fit, over the cell, while the mouse rests on it.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Wnd.h"

class CGridTitleTip : public CWnd {
  DECLARE_DYNAMIC(CGridTitleTip)
 public:
  CGridTitleTip();
  ~CGridTitleTip() override;
  using CWnd::Create;
  BOOL Create(CWnd* parent);
  BOOL DestroyWindow() override;
  // `rectTitle` and `hover` are in the parent's client coordinates; nothing
  // shows when the text fits in `rectTitle`.
  void Show(CRect rectTitle, LPCTSTR text, CRect hover = CRect(), const LOGFONT* font = nullptr,
            COLORREF textColour = 0xFF000000, COLORREF backColour = 0xFF000000);
  void Hide();
  void SetParentWnd(CWnd* parent) { m_pParentWnd = parent; }
  const CString& GetShownText() const { return m_text; }

 protected:
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void PassOn(UINT message, UINT flags, CPoint point);
  CWnd* m_pParentWnd = nullptr;
  CRect m_rectTitle;
  CRect m_rectHover;
  DWORD m_dwLastLButtonDown = 0xFFFFFFFF;
  DWORD m_dwDblClickMsecs = 500;
  bool m_bCreated = false;
  CString m_text;
  LOGFONT m_font;
  COLORREF m_textColour = 0xFF000000;
  COLORREF m_backColour = 0xFF000000;
};
