// The window layer: handles, a window tree (children, popups, owners),
// window classes registered by name, one message queue, focus and capture,
// timers on the platform clock, menus, cursors and the clipboard.
//
// It is headless: windows exist as records with rectangles, texts and
// states; nothing is shown. Sent messages run at once; posted messages wait
// in the queue and arrive, in order, when a loop pumps it. Coordinates of
// top-level windows are screen pixels; those of children are relative to
// their parent's client area. A test plays the user through the input
// functions at the end of this file (or through ScriptedInput.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/UserInterface.h"
#include "platform/window/WinDefs.h"

// (number x numerator) / denominator rounded half away from zero, as the
// platform's MulDiv: -1 when the denominator is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);

// Windows.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU idOrMenu, HINSTANCE instance, void* param);
// An id for CreateWindowEx, as the platform passes it in the menu argument.
inline HMENU ControlId(UINT id) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)); }
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a popup
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetAncestorTopLevel(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
std::intptr_t GetWindowUserData(HWND hwnd);
void SetWindowUserData(HWND hwnd, std::intptr_t data);
int GetClassName(HWND hwnd, LPTSTR buffer, int size);
CString GetClassNameText(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCTSTR text);
int GetWindowText(HWND hwnd, LPTSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
CString GetWindowTextString(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // visible itself and all its parents
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint = TRUE);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// The window's shape, in coordinates of its window rectangle: the layer
// keeps a copy; null gives back the whole rectangle. Points outside the
// shape do not reach the window and it is drawn only inside it.
class CRgn;
int SetWindowRgn(HWND hwnd, const CRgn* region, BOOL redraw);
// Copies the shape into `region`; ERROR (0) when the window has none.
int GetWindowRgn(HWND hwnd, CRgn* region);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Painting state: windows keep an update rectangle; painting itself is done
// by the drawing layer's device contexts (platform/window/PaintDC.h).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);
// How many times the window was painted (WM_PAINT handled), for tests.
int GetPaintCount(HWND hwnd);

// Scroll bars of a window (SB_HORZ, SB_VERT) or of a scroll-bar control (SB_CTL).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Messages.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
// Numbers from 0xC000 up, the same for the same name (case-insensitive).
UINT RegisterWindowMessage(LPCTSTR name);
// The message being handled and the time and cursor of the last one taken
// from the queue.
const MSG* GetCurrentMessage();
DWORD GetMessagePos();
// Takes one queued message (posted ones first, in order, then due timers),
// lets the windows from its target up to the top level pre-translate it
// (PreTranslateMessage, which runs the dialog manager), and dispatches it.
// False when nothing was waiting.
BOOL PumpMessage();
// The filter of the modal loop that runs now (RunModalLoop): every message
// pumped is shown to it first, and it answers true when it took the message
// (dropped it or handled it itself). Answers the filter it replaces.
std::function<bool(MSG&)> SetRunningFilter(std::function<bool(MSG&)> filter);
// Pumps until nothing is waiting; answers how many messages were handled.
int PumpWaitingMessages();

// Window classes.
BOOL RegisterClass(const WNDCLASS* wndClass);
BOOL GetClassInfo(HINSTANCE instance, LPCTSTR className, WNDCLASS* wndClass);
BOOL UnregisterClass(LPCTSTR className, HINSTANCE instance);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Focus, activation and capture.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Timers: due times follow Clock::TickCount, so a test moves virtual time
// forward and pumps to see them fire.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds until the queue has something: 0 when a message waits or a
// timer is due, -1 when neither a timer nor a hover is pending. An event
// loop sleeps that long when the desktop is quiet.
int MillisecondsToNextMessage();

// Keyboard and mouse state, as the scripted user left them.
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
void MessageBeep(UINT type);
// Asks for WM_MOUSELEAVE when the pointer leaves the window's client area
// (TME_LEAVE) and WM_MOUSEHOVER when it rests there (TME_HOVER); each is
// sent once per request.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
inline BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track) { return TrackMouseEvent(track); }

// The screen: a fixed size unless a test or a front end sets it.
int GetSystemMetrics(int index);
void SetScreenSize(int cx, int cy);
void SetVirtualScreen(int x, int y, int cx, int cy);

// Dialog helpers over any window.
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels, with the base units of the layer's dialog font
// (6 by 13 pixels at 96 pixels per inch).
BOOL MapDialogRect(HWND dialog, RECT* rect);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The dialog manager's own answer for a dialog window (focus, default
// button) when its class procedure is the standard dialog one.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Menus: popup menus answer the command the user picks.
HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
// Asks the user to pick: with TPM_RETURNCMD answers the command (0 for
// none); otherwise posts WM_COMMAND to the owner and answers TRUE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Cursors are named states: loading one gives its handle; SetCursor makes it
// the current one.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// The platform's numbered cursors (IDC_ARROW ...), passed as names.
extern LPCTSTR const IDC_ARROW;
extern LPCTSTR const IDC_IBEAM;
extern LPCTSTR const IDC_WAIT;
extern LPCTSTR const IDC_CROSS;
extern LPCTSTR const IDC_SIZEALL;
extern LPCTSTR const IDC_SIZENWSE;
extern LPCTSTR const IDC_SIZENESW;
extern LPCTSTR const IDC_SIZEWE;
extern LPCTSTR const IDC_SIZENS;
extern LPCTSTR const IDC_NO;
extern LPCTSTR const IDC_HAND;
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
CString GetCursorName(HCURSOR cursor);

// The clipboard holds UTF-8 as the desktop does; the system's texts are
// converted from and to Windows-1252 when they cross.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
BOOL SetClipboardText(const CString& text);
CString GetClipboardText();
// The raw UTF-8 held, as another program would see it.
std::string GetClipboardUtf8();
void SetClipboardUtf8(const std::string& text);
// A clipboard shared with other programs (the display's): told of every
// text the layer puts there, and asked for the text before each read, which
// it answers when another program holds the clipboard now.
class ClipboardBridge {
 public:
  virtual ~ClipboardBridge() = default;
  virtual void Published(const std::string& utf8) = 0;
  virtual bool Fetch(std::string& utf8) = 0;
};
ClipboardBridge* SetClipboardBridge(ClipboardBridge* bridge);

// The user's hand: input as the hardware would give it. Keys go to the
// focus window, mouse messages to the capture window or the window under
// the point; every message passes through the queue and the running filter.
namespace Input {
enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
void KeyDown(int vk, unsigned modifiers = None);
void KeyUp(int vk, unsigned modifiers = None);
// Down, the character it makes (if any), up.
void PressKey(int vk, unsigned modifiers = None);
void TypeText(const CString& text);
void MouseMove(POINT screenPoint);
void LeftClick(POINT screenPoint, unsigned modifiers = None);
void LeftDoubleClick(POINT screenPoint);
void RightClick(POINT screenPoint);
void LeftDown(POINT screenPoint);
void LeftUp(POINT screenPoint);
// A turn of the wheel (120 a notch, negative towards the user), heard by
// the window under the point, else by the focus window.
void Wheel(POINT screenPoint, int delta);
// The centre of a window, in screen coordinates.
POINT CenterOf(HWND hwnd);

// Input from a real keyboard and mouse (a display back end), one event at a
// time. The modifier keys stay as the hardware reports them, not as a call
// sets them. `text` is what the desktop's keyboard layout makes of the key
// (Windows-1252); it takes the place of the layer's own characters of the
// key. A key without a key code (vk 0) only types its text.
enum Button { LeftButton, RightButton, MiddleButton };
void SetHeldModifiers(unsigned modifiers);
void HardwareKey(int vk, bool down, const CString& text);
// `doubleClick`: the second press close in time and place to the first.
void HardwareButton(Button button, bool down, POINT screenPoint, bool doubleClick = false);
// The pointer went to a window of another program or to the desktop: the
// windows that track it hear that it left.
void PointerLeft();
// Forgets held keys and buttons (a test's clean start).
void Reset();
}  // namespace Input

// Whether the desktop's keyboard focus is in one of the process's windows
// (always, headless); a display back end says when another program takes it.
// The active window's caption is drawn inactive meanwhile.
bool HasDesktopFocus();
void SetDesktopFocus(bool focused);

// The state of the whole layer back to empty: every window destroyed,
// queue, timers, focus, capture, cursor, clipboard and input cleared.
void ResetWindowLayer();
// The top-level windows that exist, in creation order.
std::vector<HWND> GetTopLevelWindows();
