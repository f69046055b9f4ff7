// The two popups of a row or column move: the drag window, which shows the
// dragged cell and follows the mouse, and the drop marker, two red arrows
// where the row or column will land. Both exist only while the move is
// under way; each deletes its own object once its window is destroyed, so
// the grid only destroys them and forgets the pointers.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Wnd.h"

class CGridCtrl;

class CGridDragCtrl : public CWnd {
  DECLARE_DYNAMIC(CGridDragCtrl)
 public:
  CGridDragCtrl();
  // Screen coordinates; the window shows once it is placed with the show flag.
  using CWnd::Create;
  BOOL Create(int left, int top, int right, int bottom, CGridCtrl* grid, int row, int col);
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nCol; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnDraw(CDC* dc);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CGridCtrl* m_pGrid = nullptr;
  int m_nRow = -1, m_nCol = -1;
};

class CGridDropCtrl : public CWnd {
  DECLARE_DYNAMIC(CGridDropCtrl)
 public:
  // The grid forgets the marker when its window goes.
  explicit CGridDropCtrl(COLORREF colour, CGridCtrl* grid = nullptr);
  // A column marker (`vertical`: arrows above and below) or a row marker
  // (arrows left and right) around a cell of that size.
  using CWnd::Create;
  BOOL Create(int width, int height, bool vertical);
  // Stands the marker at a client point of `grid`, on top, shown.
  void MoveTo(CWnd* grid, CPoint clientPoint);
  bool IsVertical() const { return m_bVertical; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CGridCtrl* m_pGrid;
  CBrush m_brush;
  CRgn m_region;
  int m_nWidth = 0, m_nHeight = 0;
  bool m_bVertical = false;
};
