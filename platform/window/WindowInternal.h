// The window record behind a handle, shared by the files of the layer.
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "platform/window/Window.h"

class CDC;

class CDropTarget;

class CWnd;
struct HICON__;

// State that a window class keeps for each of its windows (a control's
// items, check state, selection ...).
struct ClassData {
  virtual ~ClassData() = default;
};

struct WindowClassInfo {
  CString name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  void* background = nullptr;
};

struct HWND__ {
  const WindowClassInfo* cls = nullptr;
  WNDPROC proc = nullptr;
  CWnd* object = nullptr;
  CString text;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // z-order, topmost first
  CRect rect;                  // in the parent's client area, or on the screen
  bool alive = true;
  bool destroying = false;
  std::intptr_t userData = 0;
  WPARAM font = 0;
  CRect update;  // to repaint, client coordinates
  bool erase = false;
  bool redraw = true;
  int paintCount = 0;
  SCROLLINFO scroll[3] = {};
  bool scrollShown[2] = {false, false};
  HMENU menu = nullptr;
  // Modal state.
  bool modalEnded = false;
  INT_PTR modalResult = 0;
  // Caption icons (WM_SETICON) and the place a maximized window goes back to.
  HICON__* smallIcon = nullptr;
  HICON__* bigIcon = nullptr;
  CRect restore;
  // The window's shape (SetWindowRgn), window coordinates; none when empty.
  bool hasRegion = false;
  std::vector<CRect> region;
  CDropTarget* dropTarget = nullptr;  // RegisterDragDrop
  std::unique_ptr<ClassData> data;
};

// Puts an object in front of a window's class procedure.
void AttachWindowObject(CWnd* object, HWND hwnd);
void ResetCursorsAndClipboard();

namespace windowlayer {

// The record of a live window, or null.
HWND__* Record(HWND hwnd);
// The thickness of the non-client parts of a window of this style.
CRect NonClientInsets(DWORD style, DWORD exStyle);
// The client rectangle of a window in its own window coordinates.
CRect ClientInWindow(HWND hwnd);
// The screen position of a window's client origin.
POINT ClientOrigin(HWND hwnd);
// The standard classes and the dialog class are registered once.
void EnsureStandardClasses();
// The parts of a caption: the rectangle of HTCLOSE, HTMAXBUTTON, HTMINBUTTON
// or HTSYSMENU in window coordinates, empty when the window has none.
CRect CaptionPart(HWND hwnd, int part);

// A scroll bar's parts: the bar (window coordinates for SB_HORZ and SB_VERT,
// client coordinates for a scroll-bar control), its arrow buttons' length
// and the thumb along the track (none when there is nothing to scroll).
struct ScrollBarGeometry {
  CRect bar;
  bool vertical = true;
  int arrow = 0;
  bool hasThumb = false;
  int thumbStart = 0, thumbLength = 0;  // from the bar's top or left edge
};
bool GetScrollBarGeometry(HWND hwnd, int bar, ScrollBarGeometry* geometry);
// The scroll code of a press at a distance along the bar (SB_LINEUP ...,
// SB_THUMBTRACK for the thumb).
UINT ScrollCodeAt(const ScrollBarGeometry& geometry, int along);
// The position the thumb stands for when its start is at `thumbStart`.
int ScrollPosForThumb(HWND hwnd, int bar, const ScrollBarGeometry& geometry, int thumbStart);
// The thumb of a bar held from now on, `grab` pixels into it.
void StartThumbDrag(HWND hwnd, int bar, int grab);
// Draws a scroll bar into a context whose origin is the geometry's.
void DrawScrollBar(CDC& dc, const ScrollBarGeometry& geometry);
// The caption button held down by the mouse (0: none), for its drawing.
int PressedCaptionButton(HWND hwnd);
// The common controls' classes, registered with the standard ones.
void EnsureCommonControlClasses();
// The object waiting to be attached to the next window created.
void SetPendingObject(CWnd* object);
// Sends WM_COMMAND with a notification code to a control's parent.
void NotifyParent(HWND control, UINT code);
template <class T>
T* Data(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r) return nullptr;
  if (!r->data) r->data = std::make_unique<T>();
  return static_cast<T*>(r->data.get());
}
// Called by CWnd when its window is gone.
void ForgetTemporaryObjects(HWND hwnd);
// Counts the messages handled by windows: a picture can have changed only
// when it moved (a display repaints what changed, whatever message changed it).
std::uint64_t MessageSerial();

}  // namespace windowlayer
