// A resizing dialog whose content is taller than the window: it keeps its
// designed height and scrolls vertically by the scroll bar, the wheel and
// a drag of the background (hand cursors).
#pragma once

#include "ui/dialogs/ResizingDialog.h"

class CDlgScrollable : public CResizingDialog {
  DECLARE_DYNAMIC(CDlgScrollable)
 public:
  explicit CDlgScrollable(UINT templateId, CWnd* parent = nullptr) : CResizingDialog(templateId, parent) {}
  // Called by the derived dialogs' OnInitDialog.
  BOOL InitScrollable();
  int GetScrollPosition() const { return m_nScrollPos; }
  // The scroll limit: content height less client height.
  int ScrollLimit() const { return m_nContentHeight - m_nCurHeight; }

  HCURSOR m_hCursorClose = nullptr;
  HCURSOR m_hCursorOpen = nullptr;
  CRect m_rcOriginal;
  bool m_bDragging = false;
  CPoint m_ptDragPoint;
  int m_nScrollPos = 0;
  int m_nCurHeight = 0;
  // The client height at initialisation: the window's frame is not
  // content, so it is not counted in the scroll range.
  int m_nContentHeight = 0;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnKillFocus(CWnd* newWnd);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void ScrollBy(int d);
  void EndDrag();
};
