// Types, message numbers, styles and key codes of the window layer, with the
// numbers the system's code was written against, so that its message maps,
// notification codes and control styles keep their meaning.
#pragma once

#include <cstdint>

#include "platform/draw/Geometry.h"

// Handles are pointers to distinct structs, so the compiler refuses to mix, say, a window with a
// menu. Code that includes just this header can pass them around but cannot look inside; the
// cursor's struct is defined in Resources.cpp.
struct HWND__;
typedef HWND__* HWND;
struct HMENU__;
typedef HMENU__* HMENU;
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;

// Device contexts and brushes are the drawing layer's objects.
class CDC;
class CBrush;
// A device context handle is the drawing object itself, so a handler can draw through the pointer
// it receives without a lookup.
typedef CDC* HDC;
// Being plain pointers, these handles carry no ownership of their own.
typedef CBrush* HBRUSH;

// Wide enough for a pointer, because messages carry addresses in them. WPARAM is unsigned and
// LPARAM is signed, so -1 passed as a WPARAM needs a cast and arrives as the largest value.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t DWORD_PTR;
// The width of long depends on the compiler: 32 bits on Windows, 64 bits on common 64-bit Unix
// systems. Do not count on a fixed size for structs that hold one.
typedef long LONG;
// Text is made of narrow characters here, whatever the T in the name suggests on the platform.
typedef const char* LPCTSTR;
typedef char* LPTSTR;

// A plain function pointer: a lambda fits only when it captures nothing, so per-window state has
// to be reached through the window handle.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Takes the window, the message number, the timer's id and the time, in that order. Like WNDPROC
// it carries no context pointer.
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Bits above the low 16 are dropped: for 0x00030002 this gives 2 and HIWORD gives 3.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Bits above the low 32 are masked away, so a value with a wider upper part still gives bits 16 to
// 31.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Both halves are masked first, so a negative or oversized low part cannot spill into the high
// one. MAKELONG(1008, 1) is 0x000103F0.
constexpr DWORD MAKELONG(unsigned lo, unsigned hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }
// Packs a WM_COMMAND parameter with the control's id low and the notification code high, which is
// the order DialogDriver::Select uses. An id of -1 comes back from LOWORD as 65535.
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return MAKELONG(lo, hi); }
// Suits a pair of coordinates, each cut to 16 bits: -5 is stored as 0xFFFB, and the two macros
// below turn it back into -5.
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(lp & 0xFFFF); }
// The cast to short restores the sign; HIWORD would return 65531 for -5. The usable range is
// -32768 to 32767, and larger coordinates wrap.
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>((lp >> 16) & 0xFFFF); }

// A message as it travels through the queue. On the platform pt is the pointer's position in
// screen coordinates, unlike the client coordinates packed in lParam by most mouse messages.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Mind the member order: height comes before width and y before x, the reverse of the usual
// argument order. A positional initializer written as x, y, cx, cy would compile and give a wrong
// window.
struct CREATESTRUCT {
  // The creator's own pointer, untyped: the receiver must cast it back to exactly the type that
  // was passed in.
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCTSTR lpszName;
  LPCTSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Travels with WM_GETMINMAXINFO as a pointer, and the window answers by changing members in place.
// Members it does not touch keep the values they came with.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// The flags decide which members count: with SWP_NOMOVE x and y are to be ignored, with SWP_NOSIZE
// cx and cy, and with SWP_NOZORDER hwndInsertAfter.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

// The common head of WM_NOTIFY data. A handler reads the LPARAM as a pointer to this first, looks
// at code, and then casts to the larger struct that the code implies.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Owner-drawn controls: what the parent is asked to measure and draw.
struct MEASUREITEMSTRUCT {
  // One of the ODT_ values, which tells what kind of control is asking.
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  // The width and height are the answer: the parent writes them into the struct it was handed.
  UINT itemWidth;
  UINT itemHeight;
  DWORD_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// Describes one item to paint. itemAction says why, in ODA_ bits, and itemState how it should
// look, in ODS_ bits. Both may hold several bits at once, so test them with & and not with ==.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  // A pointer to the drawing layer's object, lent for this one call. Objects selected into it
  // should be put back before returning.
  HDC hDC;
  RECT rcItem;
  // The value the program attached to the item, wide enough for a pointer.
  DWORD_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Custom draw: the stages a control announces while it paints.
struct NMCUSTOMDRAW {
  // Must stay the first member, since the struct is reached by a cast from a pointer to NMHDR.
  NMHDR hdr;
  // One of the CDDS_ values. The handler's CDRF_ answer at one stage decides which later stages it
  // is told about.
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// dwFlags takes TME_ bits, and dwHoverTime matters for TME_HOVER. On the platform a request ends
// once its message has been delivered, so a window that wants the next leave message must ask
// again.
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  // HICON is not declared in this header, so the icon is untyped here and needs a cast on the way
  // back. The background is untyped as well, while the cursor keeps its own type.
  void* hIcon;
  HCURSOR hCursor;
  void* hbrBackground;
  LPCTSTR lpszMenuName;
  LPCTSTR lpszClassName;
};

// fMask names the members that count in a call, so the others may stay unset when setting. By the
// platform's convention the last position a user can reach is nMax - nPage + 1: a range of 0 to 99
// with a page of 10 stops at 90.
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  // Unsigned while the range is signed, so cast it before subtracting; otherwise a negative result
  // turns into a huge number.
  UINT nPage;
  int nPos;
  int nTrackPos;
};

// Window messages.
inline constexpr UINT WM_NULL = 0x0000; inline constexpr UINT WM_CREATE = 0x0001; inline constexpr UINT WM_DESTROY = 0x0002; inline constexpr UINT WM_MOVE = 0x0003; inline constexpr UINT WM_SIZE = 0x0005;
// SetSysColors sends WM_SYSCOLORCHANGE to the top-level windows and their descendants itself, so a
// handler must not pass it on to its children.
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015; inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATE = 0x0006; inline constexpr UINT WM_SETFOCUS = 0x0007; inline constexpr UINT WM_KILLFOCUS = 0x0008; inline constexpr UINT WM_ENABLE = 0x000A;
// WM_GETTEXT and WM_SETTEXT carry a text pointer in the LPARAM. It points to narrow characters, in
// line with LPCTSTR above.
inline constexpr UINT WM_SETREDRAW = 0x000B; inline constexpr UINT WM_SETTEXT = 0x000C; inline constexpr UINT WM_GETTEXT = 0x000D; inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F; inline constexpr UINT WM_CLOSE = 0x0010; inline constexpr UINT WM_QUIT = 0x0012; inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018; inline constexpr UINT WM_SETCURSOR = 0x0020; inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// Answers to WM_MOUSEACTIVATE.
inline constexpr LRESULT MA_ACTIVATE = 1; inline constexpr LRESULT MA_ACTIVATEANDEAT = 2; inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
// These carry a pointer in the LPARAM to the struct of the same purpose above, and they go to the
// parent of the owner-drawn control, not to the control.
inline constexpr UINT WM_GETMINMAXINFO = 0x0024; inline constexpr UINT WM_DRAWITEM = 0x002B; inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D; inline constexpr UINT WM_COMPAREITEM = 0x0039;
inline constexpr UINT WM_GETICON = 0x007F; inline constexpr UINT WM_SETICON = 0x0080; inline constexpr UINT WM_NCCALCSIZE = 0x0083; inline constexpr UINT WM_NCACTIVATE = 0x0086;
// The non-client mouse messages in this block lie 0x160 below their client counterparts:
// WM_NCLBUTTONDOWN 0x00A1 matches WM_LBUTTONDOWN 0x0201. WM_NCMOUSELEAVE does not follow this
// pattern.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0; inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1; inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3; inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4; inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7; inline constexpr UINT WM_NCMBUTTONUP = 0x00A8; inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210; inline constexpr UINT WM_SIZING = 0x0214; inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231; inline constexpr UINT WM_EXITSIZEMOVE = 0x0232; inline constexpr UINT WM_NCMOUSELEAVE = 0x02A2; inline constexpr UINT WM_SETFONT = 0x0030; inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046; inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047; inline constexpr UINT WM_NOTIFY = 0x004E;
// WM_NCCREATE and WM_NCDESTROY bracket a window's life on the platform: the first comes before
// WM_CREATE, the second after WM_DESTROY. Data tied to the window is therefore best released in
// the second.
inline constexpr UINT WM_CONTEXTMENU = 0x007B; inline constexpr UINT WM_NCCREATE = 0x0081; inline constexpr UINT WM_NCDESTROY = 0x0082; inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085; inline constexpr UINT WM_GETDLGCODE = 0x0087; inline constexpr UINT WM_KEYDOWN = 0x0100; inline constexpr UINT WM_KEYUP = 0x0101;
// The system variants, sent when Alt is held, differ from the plain key messages by 4: WM_KEYDOWN
// 0x0100 becomes WM_SYSKEYDOWN 0x0104, and WM_CHAR 0x0102 becomes WM_SYSCHAR 0x0106.
inline constexpr UINT WM_CHAR = 0x0102; inline constexpr UINT WM_SYSKEYDOWN = 0x0104; inline constexpr UINT WM_SYSKEYUP = 0x0105; inline constexpr UINT WM_SYSCHAR = 0x0106;
// WM_COMMAND holds the id in the low word of the WPARAM, the notification code in the high word
// and the control's handle in the LPARAM.
inline constexpr UINT WM_INITDIALOG = 0x0110; inline constexpr UINT WM_COMMAND = 0x0111; inline constexpr UINT WM_SYSCOMMAND = 0x0112; inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114; inline constexpr UINT WM_VSCROLL = 0x0115; inline constexpr UINT WM_INITMENUPOPUP = 0x0117; inline constexpr UINT WM_MENUSELECT = 0x011F;
// The seven colour messages must stay consecutive from 0x0132 to 0x0138, because the CTLCOLOR_
// kinds below are offsets from the first one.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132; inline constexpr UINT WM_CTLCOLOREDIT = 0x0133; inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134; inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136; inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137; inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The kinds of WM_CTLCOLOR..., in message order from WM_CTLCOLORMSGBOX.
inline constexpr UINT CTLCOLOR_MSGBOX = 0; inline constexpr UINT CTLCOLOR_EDIT = 1; inline constexpr UINT CTLCOLOR_LISTBOX = 2; inline constexpr UINT CTLCOLOR_BTN = 3;
// A kind is the message minus WM_CTLCOLORMSGBOX: WM_CTLCOLORSTATIC gives 0x0138 - 0x0132 = 6,
// which is CTLCOLOR_STATIC.
inline constexpr UINT CTLCOLOR_DLG = 4; inline constexpr UINT CTLCOLOR_SCROLLBAR = 5; inline constexpr UINT CTLCOLOR_STATIC = 6;
// WM_MOUSEFIRST is the same number as WM_MOUSEMOVE, so the two cannot both be case labels in one
// switch. It serves as the lower bound of a range test.
inline constexpr UINT WM_MOUSEFIRST = 0x0200; inline constexpr UINT WM_MOUSEMOVE = 0x0200; inline constexpr UINT WM_LBUTTONDOWN = 0x0201; inline constexpr UINT WM_LBUTTONUP = 0x0202;
// Down, up and double click follow one another for each button, so the buttons are 3 apart: 0x0201
// left, 0x0204 right, 0x0207 middle.
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203; inline constexpr UINT WM_RBUTTONDOWN = 0x0204; inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206; inline constexpr UINT WM_MBUTTONDOWN = 0x0207; inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// WM_MOUSELAST closes the range at the wheel. WM_CAPTURECHANGED, WM_MOUSEHOVER and WM_MOUSELEAVE
// lie outside it, so a test from first to last misses them.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A; inline constexpr UINT WM_MOUSELAST = 0x020A; inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1; inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300; inline constexpr UINT WM_COPY = 0x0301; inline constexpr UINT WM_PASTE = 0x0302; inline constexpr UINT WM_CLEAR = 0x0303; inline constexpr UINT WM_UNDO = 0x0304;
// Numbers from WM_USER up belong to the window class, so the same number means different things to
// different windows. DM_GETDEFID and DM_SETDEFID below already take the first two for dialogs, and
// a dialog's own messages must start higher.
inline constexpr UINT WM_USER = 0x0400; inline constexpr UINT WM_APP = 0x8000;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0; inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// On the platform this stands in the high word of the DM_GETDEFID answer when the low word holds a
// default button's id. Without it, an answer of 0 means that there is none.
constexpr WORD DC_HASDEFID = 0x534B;

// WM_SIZE types.
inline constexpr UINT SIZE_RESTORED = 0; inline constexpr UINT SIZE_MINIMIZED = 1; inline constexpr UINT SIZE_MAXIMIZED = 2;

// WM_NCHITTEST answers.
inline constexpr int HTERROR = -2; inline constexpr int HTTRANSPARENT = -1; inline constexpr int HTNOWHERE = 0; inline constexpr int HTCLIENT = 1; inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3; inline constexpr int HTSIZE = 4; inline constexpr int HTMENU = 5; inline constexpr int HTHSCROLL = 6;
// HTREDUCE and HTZOOM are second names for the minimize and maximize buttons; a switch may list
// one name of each pair.
inline constexpr int HTMINBUTTON = 8; inline constexpr int HTMAXBUTTON = 9; inline constexpr int HTREDUCE = 8; inline constexpr int HTZOOM = 9; inline constexpr int HTCLOSE = 20;
// The sizing edges and corners run without a gap from HTLEFT 10 to HTBOTTOMRIGHT 17, so one range
// test finds them. HTBORDER 18 lies just outside: it is a border that cannot be dragged.
inline constexpr int HTVSCROLL = 7; inline constexpr int HTLEFT = 10; inline constexpr int HTRIGHT = 11; inline constexpr int HTTOP = 12; inline constexpr int HTTOPLEFT = 13; inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15; inline constexpr int HTBOTTOMLEFT = 16; inline constexpr int HTBOTTOMRIGHT = 17; inline constexpr int HTBORDER = 18;

// WM_GETDLGCODE answers.
inline constexpr UINT DLGC_WANTARROWS = 0x0001; inline constexpr UINT DLGC_WANTTAB = 0x0002; inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// DLGC_WANTMESSAGE is the same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
// The answers are bits and may be combined.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004; inline constexpr UINT DLGC_HASSETSEL = 0x0008; inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020; inline constexpr UINT DLGC_RADIOBUTTON = 0x0040; inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100; inline constexpr UINT DLGC_BUTTON = 0x2000;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000; inline constexpr DWORD WS_POPUP = 0x80000000; inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000; inline constexpr DWORD WS_VISIBLE = 0x10000000; inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000; inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000; inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// WS_CAPTION is WS_BORDER and WS_DLGFRAME together. A window with just a border has one of the two
// bits, so test with (style & WS_CAPTION) == WS_CAPTION.
inline constexpr DWORD WS_CAPTION = 0x00C00000; inline constexpr DWORD WS_BORDER = 0x00800000; inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000; inline constexpr DWORD WS_HSCROLL = 0x00100000; inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000; inline constexpr DWORD WS_GROUP = 0x00020000; inline constexpr DWORD WS_TABSTOP = 0x00010000;
// These share their bits with WS_GROUP and WS_TABSTOP. The bits mean boxes in the caption on a
// top-level window and keyboard grouping on a control, so check which kind of window it is first.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000; inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// The sum of caption, system menu, thick frame and both boxes: 0xC00000 + 0x80000 + 0x40000 +
// 0x20000 + 0x10000.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001; inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004; inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020; inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080; inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
// Extended styles live in their own word, read with GWL_EXSTYLE. WS_EX_CONTROLPARENT has the same
// number as WS_TABSTOP, and WS_EX_STATICEDGE the same as WS_GROUP, so a flag tested against the
// wrong word gives a false match.
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200; inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000; inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
// System commands (WM_SYSCOMMAND, low four bits masked).
inline constexpr UINT SC_SIZE = 0xF000; inline constexpr UINT SC_MOVE = 0xF010; inline constexpr UINT SC_MINIMIZE = 0xF020; inline constexpr UINT SC_MAXIMIZE = 0xF030;
// Compare after masking with 0xFFF0: a command that arrives as 0xF012 is SC_MOVE.
inline constexpr UINT SC_CLOSE = 0xF060; inline constexpr UINT SC_KEYMENU = 0xF100; inline constexpr UINT SC_RESTORE = 0xF120;
// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x40; inline constexpr DWORD DS_MODALFRAME = 0x80; inline constexpr DWORD DS_CONTROL = 0x400; inline constexpr DWORD DS_CENTER = 0x800;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001; inline constexpr UINT CS_HREDRAW = 0x0002; inline constexpr UINT CS_DBLCLKS = 0x0008; inline constexpr UINT CS_SAVEBITS = 0x0800;

// Button styles, messages and notifications.
inline constexpr DWORD BS_PUSHBUTTON = 0x0; inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1; inline constexpr DWORD BS_CHECKBOX = 0x2; inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4; inline constexpr DWORD BS_3STATE = 0x5; inline constexpr DWORD BS_AUTO3STATE = 0x6; inline constexpr DWORD BS_GROUPBOX = 0x7;
// The button types are numbers, not bits: mask with BS_TYPEMASK and compare. BS_GROUPBOX is 7 and
// would pass a test for the bit of BS_RADIOBUTTON, which is 4.
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9; inline constexpr DWORD BS_OWNERDRAW = 0xB; inline constexpr DWORD BS_TYPEMASK = 0xF; inline constexpr DWORD BS_LEFTTEXT = 0x20;
// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER below is BS_TOP and BS_BOTTOM. Mask
// the pair and compare, or centred text is taken for left or top aligned.
inline constexpr DWORD BS_LEFT = 0x100; inline constexpr DWORD BS_RIGHT = 0x200; inline constexpr DWORD BS_CENTER = 0x300; inline constexpr DWORD BS_TOP = 0x400; inline constexpr DWORD BS_BOTTOM = 0x800;
inline constexpr DWORD BS_VCENTER = 0xC00; inline constexpr DWORD BS_MULTILINE = 0x2000; inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr UINT BM_GETCHECK = 0x00F0; inline constexpr UINT BM_SETCHECK = 0x00F1; inline constexpr UINT BM_GETSTATE = 0x00F2; inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4; inline constexpr UINT BM_CLICK = 0x00F5;
// The check state is a number from 0 to 2 in the low two bits, and pushed and focus are flags
// above it. A checked button held down gives 1 + 4 = 5, so mask with 3 before comparing a full
// state with BST_CHECKED.
inline constexpr UINT BST_UNCHECKED = 0; inline constexpr UINT BST_CHECKED = 1; inline constexpr UINT BST_INDETERMINATE = 2; inline constexpr UINT BST_PUSHED = 4; inline constexpr UINT BST_FOCUS = 8;
// BN_CLICKED is 0, the same high word a menu command has in WM_COMMAND. A null LPARAM marks the
// menu.
inline constexpr UINT BN_CLICKED = 0; inline constexpr UINT BN_DOUBLECLICKED = 5; inline constexpr UINT BN_SETFOCUS = 6; inline constexpr UINT BN_KILLFOCUS = 7;

// Edit styles, messages and notifications.
inline constexpr DWORD ES_LEFT = 0x0; inline constexpr DWORD ES_CENTER = 0x1; inline constexpr DWORD ES_RIGHT = 0x2; inline constexpr DWORD ES_MULTILINE = 0x4; inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_LOWERCASE = 0x10; inline constexpr DWORD ES_PASSWORD = 0x20; inline constexpr DWORD ES_AUTOVSCROLL = 0x40; inline constexpr DWORD ES_AUTOHSCROLL = 0x80; inline constexpr DWORD ES_NOHIDESEL = 0x100;
inline constexpr DWORD ES_READONLY = 0x800; inline constexpr DWORD ES_WANTRETURN = 0x1000; inline constexpr DWORD ES_NUMBER = 0x2000;
// EM_SETSEL with 0 and -1 selects the whole text, as DialogDriver::TypeInto does before it deletes
// the old entry.
inline constexpr UINT EM_POSFROMCHAR = 0x00D6; inline constexpr UINT EM_GETSEL = 0x00B0; inline constexpr UINT EM_SETSEL = 0x00B1; inline constexpr UINT EM_GETMODIFY = 0x00B8; inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA; inline constexpr UINT EM_REPLACESEL = 0x00C2; inline constexpr UINT EM_LIMITTEXT = 0x00C5; inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_SETREADONLY = 0x00CF; inline constexpr UINT EM_SETMARGINS = 0x00D3; inline constexpr UINT EM_GETMARGINS = 0x00D4;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EC_LEFTMARGIN = 0x1; inline constexpr UINT EC_RIGHTMARGIN = 0x2; inline constexpr UINT EC_USEFONTINFO = 0xFFFF;
// Edit notifications start at 0x0100, clear of the small codes that buttons, combo boxes and list
// boxes use.
inline constexpr UINT EN_SETFOCUS = 0x0100; inline constexpr UINT EN_KILLFOCUS = 0x0200; inline constexpr UINT EN_CHANGE = 0x0300; inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0; inline constexpr DWORD SS_CENTER = 0x1; inline constexpr DWORD SS_RIGHT = 0x2; inline constexpr DWORD SS_ICON = 0x3; inline constexpr DWORD SS_BLACKRECT = 0x4;
inline constexpr DWORD SS_GRAYRECT = 0x5; inline constexpr DWORD SS_WHITERECT = 0x6; inline constexpr DWORD SS_BLACKFRAME = 0x7; inline constexpr DWORD SS_ETCHEDHORZ = 0x10;
// The type mask is five bits wide here, not four as for buttons, because SS_ETCHEDHORZ is 0x10.
// With a four-bit mask that style would read as SS_LEFT.
inline constexpr DWORD SS_OWNERDRAW = 0xD; inline constexpr DWORD SS_TYPEMASK = 0x1F; inline constexpr DWORD SS_NOPREFIX = 0x80; inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_ENDELLIPSIS = 0x4000; inline constexpr DWORD SS_PATHELLIPSIS = 0x8000; inline constexpr DWORD SS_WORDELLIPSIS = 0xC000;
// The ellipsis styles are a two-bit number: SS_WORDELLIPSIS has both bits, so mask with
// SS_ELLIPSISMASK and compare instead of testing single bits.
inline constexpr DWORD SS_ELLIPSISMASK = 0xC000; inline constexpr DWORD SS_CENTERIMAGE = 0x200; inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr UINT STN_CLICKED = 0; inline constexpr UINT STN_DBLCLK = 1;

// Owner drawing.
inline constexpr UINT ODT_MENU = 1; inline constexpr UINT ODT_LISTBOX = 2; inline constexpr UINT ODT_COMBOBOX = 3; inline constexpr UINT ODT_BUTTON = 4; inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x1; inline constexpr UINT ODA_SELECT = 0x2; inline constexpr UINT ODA_FOCUS = 0x4;
inline constexpr UINT ODS_SELECTED = 0x1; inline constexpr UINT ODS_GRAYED = 0x2; inline constexpr UINT ODS_DISABLED = 0x4; inline constexpr UINT ODS_CHECKED = 0x8;
inline constexpr UINT ODS_FOCUS = 0x10; inline constexpr UINT ODS_DEFAULT = 0x20; inline constexpr UINT ODS_HOTLIGHT = 0x40; inline constexpr UINT ODS_NOFOCUSRECT = 0x200;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Combo box styles, messages, answers and notifications.
inline constexpr DWORD CBS_SIMPLE = 0x1; inline constexpr DWORD CBS_DROPDOWN = 0x2; inline constexpr DWORD CBS_DROPDOWNLIST = 0x3; inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
// CBS_DROPDOWNLIST is 3, which has the bits of both CBS_SIMPLE and CBS_DROPDOWN. Mask the low two
// bits and compare to tell the three kinds apart.
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40; inline constexpr DWORD CBS_SORT = 0x100; inline constexpr DWORD CBS_HASSTRINGS = 0x200; inline constexpr DWORD CBS_UPPERCASE = 0x2000;
inline constexpr UINT CB_GETEDITSEL = 0x0140; inline constexpr UINT CB_LIMITTEXT = 0x0141; inline constexpr UINT CB_SETEDITSEL = 0x0142; inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144; inline constexpr UINT CB_GETCOUNT = 0x0146; inline constexpr UINT CB_GETCURSEL = 0x0147; inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149; inline constexpr UINT CB_INSERTSTRING = 0x014A; inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C; inline constexpr UINT CB_SELECTSTRING = 0x014D; inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F; inline constexpr UINT CB_GETITEMDATA = 0x0150; inline constexpr UINT CB_SETITEMDATA = 0x0151;
// CB_FINDSTRINGEXACT compares the whole entry, where CB_FINDSTRING is content with a matching
// beginning. Both take the index before the first one to search, so -1 starts at the top.
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153; inline constexpr UINT CB_GETITEMHEIGHT = 0x0154; inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157; inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// Failures are negative, so keep an answer in a signed type: in an unsigned one CB_ERR looks like
// a very large index.
inline constexpr int CB_OKAY = 0; inline constexpr int CB_ERR = -1; inline constexpr int CB_ERRSPACE = -2;
inline constexpr UINT CBN_SELCHANGE = 1; inline constexpr UINT CBN_DBLCLK = 2; inline constexpr UINT CBN_SETFOCUS = 3; inline constexpr UINT CBN_KILLFOCUS = 4; inline constexpr UINT CBN_EDITCHANGE = 5;
// Codes repeat between control families: 6 is CBN_EDITUPDATE here but BN_SETFOCUS for a button. A
// handler needs to know the control before the code means something.
inline constexpr UINT CBN_EDITUPDATE = 6; inline constexpr UINT CBN_DROPDOWN = 7; inline constexpr UINT CBN_CLOSEUP = 8; inline constexpr UINT CBN_SELENDOK = 9; inline constexpr UINT CBN_SELENDCANCEL = 10;

// List box styles, messages, answers and notifications.
inline constexpr DWORD LBS_NOTIFY = 0x1; inline constexpr DWORD LBS_SORT = 0x2; inline constexpr DWORD LBS_MULTIPLESEL = 0x8; inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x20; inline constexpr DWORD LBS_HASSTRINGS = 0x40;
// LBS_STANDARD also carries window styles: LBS_NOTIFY 0x1, LBS_SORT 0x2, WS_VSCROLL 0x200000 and
// WS_BORDER 0x800000 make 0xA00003.
inline constexpr DWORD LBS_USETABSTOPS = 0x80; inline constexpr DWORD LBS_EXTENDEDSEL = 0x800; inline constexpr DWORD LBS_STANDARD = 0xA00003;
inline constexpr UINT LB_ADDSTRING = 0x0180; inline constexpr UINT LB_INSERTSTRING = 0x0181; inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184; inline constexpr UINT LB_SETSEL = 0x0185; inline constexpr UINT LB_SETCURSEL = 0x0186; inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188; inline constexpr UINT LB_GETTEXT = 0x0189; inline constexpr UINT LB_GETTEXTLEN = 0x018A; inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C; inline constexpr UINT LB_GETTOPINDEX = 0x018E; inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190; inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_SETTABSTOPS = 0x0192; inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193; inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194; inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198; inline constexpr UINT LB_GETITEMDATA = 0x0199; inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0; inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1; inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// The same numbers as the combo box answers, so one signed test for a negative value covers both,
// as in DialogDriver::Select.
inline constexpr int LB_OKAY = 0; inline constexpr int LB_ERR = -1; inline constexpr int LB_ERRSPACE = -2;
// A list box sends these when it has LBS_NOTIFY. LBN_SETFOCUS is 4 while CBN_SETFOCUS is 3, so the
// two sets are not interchangeable.
inline constexpr UINT LBN_SELCHANGE = 1; inline constexpr UINT LBN_DBLCLK = 2; inline constexpr UINT LBN_SELCANCEL = 3; inline constexpr UINT LBN_SETFOCUS = 4; inline constexpr UINT LBN_KILLFOCUS = 5;

// Scroll bars.
inline constexpr int SB_HORZ = 0; inline constexpr int SB_VERT = 1; inline constexpr int SB_CTL = 2; inline constexpr int SB_BOTH = 3;
inline constexpr DWORD SBS_HORZ = 0x0; inline constexpr DWORD SBS_VERT = 0x1;
// The horizontal and vertical names share their numbers, so one handler can serve WM_HSCROLL and
// WM_VSCROLL.
inline constexpr UINT SB_LINEUP = 0; inline constexpr UINT SB_LINELEFT = 0; inline constexpr UINT SB_LINEDOWN = 1; inline constexpr UINT SB_LINERIGHT = 1; inline constexpr UINT SB_PAGEUP = 2;
// SB_THUMBTRACK repeats while the thumb is dragged and SB_THUMBPOSITION comes when it is released;
// a handler for the second alone moves the content just once, at the end.
inline constexpr UINT SB_PAGELEFT = 2; inline constexpr UINT SB_PAGEDOWN = 3; inline constexpr UINT SB_PAGERIGHT = 3; inline constexpr UINT SB_THUMBPOSITION = 4; inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6; inline constexpr UINT SB_LEFT = 6; inline constexpr UINT SB_BOTTOM = 7; inline constexpr UINT SB_RIGHT = 7; inline constexpr UINT SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x1; inline constexpr UINT SIF_PAGE = 0x2; inline constexpr UINT SIF_POS = 0x4; inline constexpr UINT SIF_DISABLENOSCROLL = 0x8; inline constexpr UINT SIF_TRACKPOS = 0x10;
// Range, page, position and track position: 0x1 + 0x2 + 0x4 + 0x10. SIF_DISABLENOSCROLL is left
// out, since it is an instruction and not a member to copy.
inline constexpr UINT SIF_ALL = 0x17;
inline constexpr UINT SBM_SETPOS = 0x00E0; inline constexpr UINT SBM_GETPOS = 0x00E1; inline constexpr UINT SBM_SETRANGE = 0x00E2; inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9; inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// Common control notifications.
inline constexpr UINT NM_FIRST = 0U; inline constexpr UINT NM_CLICK = NM_FIRST - 2; inline constexpr UINT NM_DBLCLK = NM_FIRST - 3; inline constexpr UINT NM_RETURN = NM_FIRST - 4;
// The subtraction from an unsigned zero wraps, as the language defines: with a 32-bit UINT,
// NM_RCLICK is 4294967291. Compare it with NMHDR::code as unsigned, not with -5 in a wider signed
// type.
inline constexpr UINT NM_RCLICK = NM_FIRST - 5; inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6; inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8; inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12; inline constexpr UINT NM_HOVER = NM_FIRST - 13;
// Custom draw stages, answers and item states.
inline constexpr DWORD CDDS_PREPAINT = 0x1; inline constexpr DWORD CDDS_POSTPAINT = 0x2; inline constexpr DWORD CDDS_PREERASE = 0x3; inline constexpr DWORD CDDS_POSTERASE = 0x4;
// The item stages are the plain stage plus CDDS_ITEM. The low part is a number, not a set of bits,
// since CDDS_PREERASE 0x3 would match both painting stages; compare the whole value.
inline constexpr DWORD CDDS_ITEM = 0x10000; inline constexpr DWORD CDDS_ITEMPREPAINT = 0x10001; inline constexpr DWORD CDDS_ITEMPOSTPAINT = 0x10002;
// Added to an item stage for one column: CDDS_ITEMPREPAINT with it is 0x30001.
inline constexpr DWORD CDDS_SUBITEM = 0x20000;
inline constexpr LRESULT CDRF_DODEFAULT = 0x0; inline constexpr LRESULT CDRF_NEWFONT = 0x2; inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x4;
// The item and subitem requests are the same number; the stage at which the handler returns it
// decides which of the two is meant.
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10; inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20; inline constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
inline constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x40;
// From CDIS_SELECTED to CDIS_HOT the values equal the ODS_ bits of the same meaning, up to 0x40.
// Beyond that ODS_ has bits with no match here.
inline constexpr UINT CDIS_SELECTED = 0x1; inline constexpr UINT CDIS_GRAYED = 0x2; inline constexpr UINT CDIS_DISABLED = 0x4; inline constexpr UINT CDIS_CHECKED = 0x8;
inline constexpr UINT CDIS_FOCUS = 0x10; inline constexpr UINT CDIS_DEFAULT = 0x20; inline constexpr UINT CDIS_HOT = 0x40;
// Mouse tracking.
inline constexpr DWORD TME_HOVER = 0x1; inline constexpr DWORD TME_LEAVE = 0x2; inline constexpr DWORD TME_NONCLIENT = 0x10;
// TME_CANCEL is combined with the kind to stop, for example with TME_LEAVE, and does not stand on
// its own.
inline constexpr DWORD TME_QUERY = 0x40000000; inline constexpr DWORD TME_CANCEL = 0x80000000; inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0; inline constexpr int SW_SHOWNORMAL = 1; inline constexpr int SW_NORMAL = 1; inline constexpr int SW_SHOWMINIMIZED = 2; inline constexpr int SW_SHOWMAXIMIZED = 3;
// Several names share one number, such as SW_MAXIMIZE and SW_SHOWMAXIMIZED, so a switch may list
// one of them.
inline constexpr int SW_MAXIMIZE = 3; inline constexpr int SW_SHOWNOACTIVATE = 4; inline constexpr int SW_SHOW = 5; inline constexpr int SW_MINIMIZE = 6; inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags and insertion places.
inline constexpr UINT SWP_NOSIZE = 0x0001; inline constexpr UINT SWP_NOMOVE = 0x0002; inline constexpr UINT SWP_NOZORDER = 0x0004; inline constexpr UINT SWP_NOREDRAW = 0x0008;
// Most of these flags switch something off, so 0 means move, resize, reorder and activate.
// ScrollWindow passes a size of 0 by 0, which is harmless because SWP_NOSIZE is set with it.
inline constexpr UINT SWP_NOACTIVATE = 0x0010; inline constexpr UINT SWP_FRAMECHANGED = 0x0020; inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080; inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// HWND_TOP is null, so a null insertion place raises the window unless SWP_NOZORDER is given.
inline HWND const HWND_TOP = nullptr;
// These three are marks, not windows: compare them, but do not dereference them. The cast from a
// number is not a constant expression, hence const instead of constexpr.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0; inline constexpr UINT GW_HWNDLAST = 1; inline constexpr UINT GW_HWNDNEXT = 2; inline constexpr UINT GW_HWNDPREV = 3; inline constexpr UINT GW_OWNER = 4; inline constexpr UINT GW_CHILD = 5;
// GetWindowLong indexes.
inline constexpr int GWL_WNDPROC = -4; inline constexpr int GWL_ID = -12; inline constexpr int GWL_STYLE = -16; inline constexpr int GWL_EXSTYLE = -20; inline constexpr int GWL_USERDATA = -21;

// InvalidateRect / RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x1; inline constexpr UINT RDW_INTERNALPAINT = 0x2; inline constexpr UINT RDW_ERASE = 0x4; inline constexpr UINT RDW_VALIDATE = 0x8;
// RDW_UPDATENOW paints before the call returns, while RDW_INVALIDATE alone leaves the painting to
// a later WM_PAINT.
inline constexpr UINT RDW_ALLCHILDREN = 0x80; inline constexpr UINT RDW_UPDATENOW = 0x100; inline constexpr UINT RDW_ERASENOW = 0x200; inline constexpr UINT RDW_FRAME = 0x400;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0; inline constexpr UINT PM_REMOVE = 1;

// Modifier flags of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x1; inline constexpr UINT MK_RBUTTON = 0x2; inline constexpr UINT MK_SHIFT = 0x4; inline constexpr UINT MK_CONTROL = 0x8; inline constexpr UINT MK_MBUTTON = 0x10;

// Virtual keys.
inline constexpr int VK_LBUTTON = 0x01; inline constexpr int VK_RBUTTON = 0x02; inline constexpr int VK_CANCEL = 0x03; inline constexpr int VK_MBUTTON = 0x04; inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09; inline constexpr int VK_CLEAR = 0x0C; inline constexpr int VK_RETURN = 0x0D; inline constexpr int VK_SHIFT = 0x10; inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12; inline constexpr int VK_PAUSE = 0x13; inline constexpr int VK_CAPITAL = 0x14; inline constexpr int VK_ESCAPE = 0x1B; inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21; inline constexpr int VK_NEXT = 0x22; inline constexpr int VK_END = 0x23; inline constexpr int VK_HOME = 0x24; inline constexpr int VK_LEFT = 0x25; inline constexpr int VK_UP = 0x26;
// Key codes are not characters: VK_DELETE 0x2E is the code of a full stop and VK_LEFT 0x25 that of
// a percent sign. Compare them with WM_KEYDOWN values, not with those of WM_CHAR.
inline constexpr int VK_RIGHT = 0x27; inline constexpr int VK_DOWN = 0x28; inline constexpr int VK_INSERT = 0x2D; inline constexpr int VK_DELETE = 0x2E; inline constexpr int VK_ADD = 0x6B; inline constexpr int VK_SUBTRACT = 0x6D; inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71; inline constexpr int VK_F3 = 0x72; inline constexpr int VK_F4 = 0x73; inline constexpr int VK_F5 = 0x74; inline constexpr int VK_F6 = 0x75; inline constexpr int VK_F7 = 0x76;
// The function keys are consecutive, so key n is VK_F1 + n - 1: F12 is 0x70 + 11 = 0x7B.
inline constexpr int VK_F8 = 0x77; inline constexpr int VK_F9 = 0x78; inline constexpr int VK_F10 = 0x79; inline constexpr int VK_F11 = 0x7A; inline constexpr int VK_F12 = 0x7B;
// Key messages on the platform report the general VK_SHIFT and VK_CONTROL; the sided codes serve
// to ask for the state of one particular key.
inline constexpr int VK_LSHIFT = 0xA0; inline constexpr int VK_RSHIFT = 0xA1; inline constexpr int VK_LCONTROL = 0xA2; inline constexpr int VK_RCONTROL = 0xA3;

// System metrics.
inline constexpr int SM_CXSCREEN = 0; inline constexpr int SM_CYSCREEN = 1; inline constexpr int SM_CXVSCROLL = 2; inline constexpr int SM_CYHSCROLL = 3; inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5; inline constexpr int SM_CYBORDER = 6; inline constexpr int SM_CXDLGFRAME = 7; inline constexpr int SM_CYDLGFRAME = 8; inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10; inline constexpr int SM_CXICON = 11; inline constexpr int SM_CYICON = 12; inline constexpr int SM_CXCURSOR = 13; inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15; inline constexpr int SM_CXFULLSCREEN = 16; inline constexpr int SM_CYFULLSCREEN = 17; inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21; inline constexpr int SM_CXMIN = 28; inline constexpr int SM_CYMIN = 29; inline constexpr int SM_CXSIZE = 30; inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32; inline constexpr int SM_CYFRAME = 33; inline constexpr int SM_CXMINTRACK = 34; inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36; inline constexpr int SM_CYDOUBLECLK = 37; inline constexpr int SM_CXEDGE = 45; inline constexpr int SM_CYEDGE = 46;
// The origin of the virtual screen may be negative, when a monitor stands left of or above the
// main one, so do not take a negative coordinate for an error.
inline constexpr int SM_CXSMICON = 49; inline constexpr int SM_CYSMICON = 50; inline constexpr int SM_XVIRTUALSCREEN = 76; inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78; inline constexpr int SM_CYVIRTUALSCREEN = 79; inline constexpr int SM_CMONITORS = 80;

// Menus.
inline constexpr UINT MF_STRING = 0x0000; inline constexpr UINT MF_BYCOMMAND = 0x0000; inline constexpr UINT MF_ENABLED = 0x0000; inline constexpr UINT MF_UNCHECKED = 0x0000;
// MF_ENABLED and MF_UNCHECKED are 0 and cannot be tested with &. An item is enabled when neither
// MF_GRAYED nor MF_DISABLED is set.
inline constexpr UINT MF_GRAYED = 0x0001; inline constexpr UINT MF_DISABLED = 0x0002; inline constexpr UINT MF_CHECKED = 0x0008; inline constexpr UINT MF_POPUP = 0x0010;
// Without MF_BYPOSITION an item number is read as a command id, because MF_BYCOMMAND is 0.
// Forgetting the flag thus addresses another item or none.
inline constexpr UINT MF_BYPOSITION = 0x0400; inline constexpr UINT MF_SEPARATOR = 0x0800; inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT TPM_LEFTALIGN = 0x0; inline constexpr UINT TPM_LEFTBUTTON = 0x0; inline constexpr UINT TPM_RIGHTBUTTON = 0x2; inline constexpr UINT TPM_CENTERALIGN = 0x4;
inline constexpr UINT TPM_RIGHTALIGN = 0x8; inline constexpr UINT TPM_TOPALIGN = 0x0; inline constexpr UINT TPM_VCENTERALIGN = 0x10; inline constexpr UINT TPM_BOTTOMALIGN = 0x20;
// With TPM_RETURNCMD the platform hands the chosen id back as the result of the call, where 0
// means that nothing was chosen.
inline constexpr UINT TPM_NONOTIFY = 0x80; inline constexpr UINT TPM_RETURNCMD = 0x100;

// Clipboard formats.
inline constexpr UINT CF_TEXT = 1; inline constexpr UINT CF_UNICODETEXT = 13;

// Standard command ids.
inline constexpr int IDC_STATIC = -1;

// Printer settings: orientations and paper codes (any other paper code
// carries the width in its low and the height in its high 16 bits, in
// tenths of a millimetre).
inline constexpr int DMORIENT_PORTRAIT = 1; inline constexpr int DMORIENT_LANDSCAPE = 2;
// A sheet of 2100 by 2970 tenths has the code 2970 * 65536 + 2100 = 194644020. Heights up to 32767
// keep the int positive.
inline constexpr int DMPAPER_LETTER = 1; inline constexpr int DMPAPER_LEGAL = 5; inline constexpr int DMPAPER_A3 = 8;
// Match the named codes before unpacking: DMPAPER_A4 is 9 and would otherwise read as a sheet 9
// tenths wide and 0 high.
inline constexpr int DMPAPER_A4 = 9; inline constexpr int DMPAPER_A5 = 11; inline constexpr int DMPAPER_A2 = 66;
