// Cell coordinates, ranges, the display record of the grid's notifications
// and the grid's state bits, notification codes and mouse modes.
#pragma once

#include <algorithm>

#include "platform/CString.h"
#include "platform/draw/Gdi.h"
#include "platform/window/CommandIds.h"
#include "platform/window/ImageList.h"

// True for the function keys: a dialog's commands, which must find the cell
// being edited already written, as after a click elsewhere. Every in-place
// editor ends its edit on them and lets them go on to the dialog.
inline bool EndsEditBeforeCommand(UINT key) { return key >= VK_F1 && key <= VK_F1 + 23; }

class CCellID {
 public:
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CCellID& o) const { return !(*this == o); }
};

class CCellRange {
 public:
  CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
      : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol) {}
  bool IsValid() const { return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol; }
  bool InRange(int row, int col) const {
    return IsValid() && row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  bool InRange(const CCellID& c) const { return InRange(c.row, c.col); }
  int Count() const { return IsValid() ? (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1) : 0; }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  bool operator==(const CCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
  }
  int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

// CLR_DEFAULT (no colour of the cell's own: the default cell's colour is
// used) is the window layer's.

struct GV_ITEM {
  int row = -1;
  int col = -1;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  int iImage = -1;
  COLORREF crFgClr = CLR_DEFAULT;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crBkClr2 = CLR_DEFAULT;
  int nGradient = 1;
  LPARAM lParam = 0;
  LOGFONT lfFont;
  UINT nMargin = 0;
  CString strText;
};

struct GV_DISPINFO {
  NMHDR hdr;
  GV_ITEM item;
};

struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

typedef RECT* LPRECT;
typedef POINT* LPPOINT;

// Cell state bits.
inline constexpr UINT GVIS_FOCUSED = 0x01;
inline constexpr UINT GVIS_SELECTED = 0x02;
inline constexpr UINT GVIS_DROPHILITED = 0x04;
inline constexpr UINT GVIS_READONLY = 0x08;
inline constexpr UINT GVIS_FIXED = 0x10;
inline constexpr UINT GVIS_FIXEDROW = 0x20;
inline constexpr UINT GVIS_FIXEDCOL = 0x40;
inline constexpr UINT GVIS_MODIFIED = 0x80;
inline constexpr UINT GVIS_EDITABLE = 0x100;
inline constexpr UINT GVIS_CENTERIMAGE = 0x400;
inline constexpr UINT GVIS_HOT = 0x800;
inline constexpr UINT GVIS_CUSTOMDRAW = 0x1000;

// Notifications.
inline constexpr UINT GVN_SELCHANGING = 0U - 100U;
inline constexpr UINT GVN_SELCHANGED = 0U - 101U;
inline constexpr UINT GVN_BEGINLABELEDIT = 0U - 105U;
inline constexpr UINT GVN_ENDLABELEDIT = 0U - 106U;
inline constexpr UINT GVN_BEGINDRAG = 0U - 109U;
inline constexpr UINT GVN_MOVEROW = 0U - 130U;
inline constexpr UINT GVN_MOVECOLUMN = 0U - 131U;
inline constexpr UINT GVN_TOGGLEKEY = 0U - 133U;
inline constexpr UINT GVN_CHECKCHANGED = 0U - 140U;
inline constexpr UINT GVN_MOUSEENTER = 0U - 142U;
inline constexpr UINT GVN_MOUSELEAVE = 0U - 143U;
inline constexpr UINT GVN_GETDISPINFO = 0U - 150U;

// The control id of the in-place editors.
inline constexpr UINT IDC_INPLACE_CONTROL = 8;

// Grid lines.
inline constexpr int GVL_NONE = 0;
inline constexpr int GVL_HORZ = 1;
inline constexpr int GVL_VERT = 2;
inline constexpr int GVL_BOTH = 3;

enum GridMouseMode {
  MOUSE_NOTHING = 0,
  MOUSE_SELECT_ALL = 1,
  MOUSE_SELECT_COL = 2,
  MOUSE_SELECT_ROW = 3,
  MOUSE_SELECT_CELLS = 4,
  MOUSE_SCROLLING_CELLS = 5,
  MOUSE_OVER_ROW_DIVIDE = 6,
  MOUSE_SIZING_ROW = 7,
  MOUSE_OVER_COL_DIVIDE = 8,
  MOUSE_SIZING_COL = 9,
  MOUSE_PREPARE_EDIT = 10,
  MOUSE_PREPARE_ROW_MOVE = 11,
  MOUSE_MOVING_ROW = 12,
  MOUSE_PREPARE_COL_MOVE = 13,
  MOUSE_MOVING_COL = 14,
  MOUSE_PREPARE_DRAG = 15,
  MOUSE_DRAGGING = 16,
};
