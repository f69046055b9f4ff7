// The drawing helpers that belong to the window layer: system colours,
// frame controls and edges in the classic look, focus rectangles, icons.
#pragma once

#include "platform/draw/DC.h"
#include "platform/draw/Image.h"
#include "platform/window/Window.h"

enum : int {
  COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
  COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
  COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW, COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
};
// The classic colour scheme.
COLORREF GetSysColor(int index);
CBrush* GetSysColorBrush(int index);

// DrawFrameControl kinds and states.
enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
  DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3,
  DFCS_SCROLLCOMBOBOX = 0x5, DFCS_SCROLLSIZEGRIP = 0x8,
  DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIO = 0x4, DFCS_BUTTON3STATE = 0x8, DFCS_BUTTONPUSH = 0x10,
  DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_FLAT = 0x4000,
  DFCS_MONO = 0x8000,
};
BOOL DrawFrameControl(CDC* dc, RECT* rect, UINT kind, UINT state);

enum : UINT {
  BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
  EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9,
};
enum : UINT { BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF, BF_ADJUST = 0x2000 };
BOOL DrawEdge(CDC* dc, RECT* rect, UINT edge, UINT flags);
void DrawFocusRect(CDC* dc, const RECT* rect);

// Icons are pictures with a name; resources are registered by number.
struct HICON__ {
  Image image;
  CString name;
};
typedef HICON__* HICON;
// An icon of the module's resources, or null when none is registered.
HICON LoadIcon(HINSTANCE instance, UINT resourceId);
void RegisterIconResource(UINT resourceId, const Image& image);
HICON CreateIconFromImage(const Image& image);
// Icons made by CreateIconFromImage are freed here; resource icons stay.
BOOL DestroyIcon(HICON icon);
CSize GetIconSize(HICON icon);
BOOL DrawIconEx(CDC* dc, int x, int y, HICON icon, int cx, int cy);
enum : UINT { DST_ICON = 0x3, DSS_NORMAL = 0x0, DSS_DISABLED = 0x20 };
// The platform's DrawState, for icons.
BOOL DrawState(CDC* dc, int x, int y, int cx, int cy, HICON icon, UINT flags);
