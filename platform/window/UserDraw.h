// The drawing helpers that belong to the window layer: system colours,
// frame controls and edges in the classic look, focus rectangles, icons.
#pragma once

#include "platform/draw/DC.h"
#include "platform/draw/Image.h"
#include "platform/window/Window.h"

inline constexpr int COLOR_SCROLLBAR = 0; inline constexpr int COLOR_BACKGROUND = 1; inline constexpr int COLOR_ACTIVECAPTION = 2; inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4; inline constexpr int COLOR_WINDOW = 5; inline constexpr int COLOR_WINDOWFRAME = 6; inline constexpr int COLOR_MENUTEXT = 7; inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9; inline constexpr int COLOR_ACTIVEBORDER = 10; inline constexpr int COLOR_INACTIVEBORDER = 11; inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13; inline constexpr int COLOR_HIGHLIGHTTEXT = 14; inline constexpr int COLOR_BTNFACE = 15; inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17; inline constexpr int COLOR_BTNTEXT = 18; inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19; inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21; inline constexpr int COLOR_3DLIGHT = 22; inline constexpr int COLOR_INFOTEXT = 23; inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26; inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27; inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE; inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW; inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
// The colour scheme: the classic one until SetSysColors changes it.
COLORREF GetSysColor(int index);
// The brush of a system colour follows the scheme (same object, new colour).
CBrush* GetSysColorBrush(int index);
// Changes system colours, then sends WM_SYSCOLORCHANGE to every window (the
// top-level windows and their descendants, so that no window has to pass it on).
BOOL SetSysColors(int count, const int* indices, const COLORREF* colours);
// The classic scheme back, without a message (a clean start of the layer).
void ResetSysColors();

// DrawFrameControl kinds and states.
inline constexpr UINT DFC_CAPTION = 1; inline constexpr UINT DFC_MENU = 2; inline constexpr UINT DFC_SCROLL = 3; inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0; inline constexpr UINT DFCS_CAPTIONMIN = 0x1; inline constexpr UINT DFCS_CAPTIONMAX = 0x2;
inline constexpr UINT DFCS_CAPTIONRESTORE = 0x3;
inline constexpr UINT DFCS_SCROLLUP = 0x0; inline constexpr UINT DFCS_SCROLLDOWN = 0x1; inline constexpr UINT DFCS_SCROLLLEFT = 0x2; inline constexpr UINT DFCS_SCROLLRIGHT = 0x3;
inline constexpr UINT DFCS_SCROLLCOMBOBOX = 0x5; inline constexpr UINT DFCS_SCROLLSIZEGRIP = 0x8;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0; inline constexpr UINT DFCS_BUTTONRADIO = 0x4; inline constexpr UINT DFCS_BUTTON3STATE = 0x8; inline constexpr UINT DFCS_BUTTONPUSH = 0x10;
inline constexpr UINT DFCS_INACTIVE = 0x100; inline constexpr UINT DFCS_PUSHED = 0x200; inline constexpr UINT DFCS_CHECKED = 0x400; inline constexpr UINT DFCS_FLAT = 0x4000;
inline constexpr UINT DFCS_MONO = 0x8000;
BOOL DrawFrameControl(CDC* dc, RECT* rect, UINT kind, UINT state);

inline constexpr UINT BDR_RAISEDOUTER = 0x1; inline constexpr UINT BDR_SUNKENOUTER = 0x2; inline constexpr UINT BDR_RAISEDINNER = 0x4; inline constexpr UINT BDR_SUNKENINNER = 0x8;
inline constexpr UINT EDGE_RAISED = 0x5; inline constexpr UINT EDGE_SUNKEN = 0xA; inline constexpr UINT EDGE_ETCHED = 0x6; inline constexpr UINT EDGE_BUMP = 0x9;
inline constexpr UINT BF_LEFT = 0x1; inline constexpr UINT BF_TOP = 0x2; inline constexpr UINT BF_RIGHT = 0x4; inline constexpr UINT BF_BOTTOM = 0x8; inline constexpr UINT BF_RECT = 0xF; inline constexpr UINT BF_ADJUST = 0x2000;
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
inline constexpr UINT DST_ICON = 0x3; inline constexpr UINT DSS_NORMAL = 0x0; inline constexpr UINT DSS_DISABLED = 0x20;
// The platform's DrawState, for icons.
BOOL DrawState(CDC* dc, int x, int y, int cx, int cy, HICON icon, UINT flags);
