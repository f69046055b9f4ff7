// A band of colour with a caption and an optional icon: title bands of the
// large dialogs and labels beside their fields.
#pragma once

#include "platform/draw/DC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Wnd.h"

// Registers the window class a window needs, once.
class CWndUtil {
 public:
  explicit CWndUtil(const char* className) : m_className(className) {}
  virtual ~CWndUtil() = default;
  // TRUE when the class exists or was registered; a failed registration
  // raises the resource exception.
  virtual BOOL RegisterWndClass();
  CString m_className;
};

enum : int { BANNER_LEFT = 0x01, BANNER_TOP = 0x02, BANNER_RIGHT = 0x04, BANNER_BOTTOM = 0x08 };
enum : int { BANNER_SOLID = 0x01, BANNER_GRADIENT = 0x02, BANNER_PATTERN = 0x04 };
enum : int {
  BANNER_ICON_FAR = 0x01, BANNER_ICON_NEAR = 0x02, BANNER_ICON_CENTER = 0x04, BANNER_ICON_START = 0x08,
  BANNER_ICON_END = 0x10,
};

class CWndBanner : public CWnd, public CWndUtil {
  DECLARE_DYNAMIC(CWndBanner)
 public:
  CWndBanner();
  ~CWndBanner() override;
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Takes the icon as owned; a null icon answers true.
  bool SetIcon(HICON icon);

  virtual void DrawBackground(CDC* dc, CRect rect);
  virtual void DrawCaption(CDC* dc, CRect rect);
  virtual void DrawBorder(CDC* dc, int left, int top, int right, int bottom);
  virtual void DrawBandIcon(CDC* dc, CRect& rect);

  int m_position = 0;
  int m_style = BANNER_GRADIENT;
  int m_iconPosition = BANNER_ICON_NEAR;
  CString m_caption;
  BOOL m_captionByDrawText = TRUE;
  UINT m_drawTextFormat = 0x8025;
  HICON m_icon = nullptr;
  bool m_iconOwned = false;
  CSize m_iconSize;
  CBitmap* m_pattern = nullptr;
  bool m_patternOwned = false;
  int m_marginX = 5;
  int m_marginY = 3;
  BOOL m_edge = FALSE;
  LOGFONT m_font;
  COLORREF m_color1 = RGB(255, 255, 255);
  COLORREF m_color2 = 0xC08080;
  COLORREF m_edgeColor = RGB(0, 0, 0);
  COLORREF m_captionColor = RGB(0, 0, 0);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
};

// The gradient of two colours over a rectangle, horizontal or vertical.
void FillGradient(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, bool vertical);
