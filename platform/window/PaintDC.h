// Device contexts of windows. The layer has no screen: a window paints into
// the picture being rendered (RenderWindow) when there is one, and otherwise
// into nothing, its calls going to the paint recorder when a test set one.
#pragma once

#include "platform/draw/DC.h"
#include "platform/window/Wnd.h"

struct PAINTSTRUCT {
  CDC* hdc;
  BOOL fErase;
  RECT rcPaint;
};

// A context for the client area of a window, with its origin at the
// client's top-left corner and clipped to it.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  explicit CClientDC(HWND hwnd);
  HWND m_hWnd;
};

// The context of WM_PAINT: the update rectangle is validated.
class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;
};

// The whole window, non-client parts included.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  HWND m_hWnd;
};

CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// Calls of contexts made outside a rendering are recorded here (null: none).
DrawRecorder* SetPaintRecorder(DrawRecorder* recorder);
class ScopedPaintRecorder {
 public:
  explicit ScopedPaintRecorder(DrawRecorder* r) : m_previous(SetPaintRecorder(r)) {}
  ~ScopedPaintRecorder() { SetPaintRecorder(m_previous); }
  ScopedPaintRecorder(const ScopedPaintRecorder&) = delete;
  ScopedPaintRecorder& operator=(const ScopedPaintRecorder&) = delete;

 private:
  DrawRecorder* m_previous;
};

// Paints a window with its frame and visible children into `target`, the
// window's top-left corner at (0, 0). `recorder`, when given, gets every call.
void RenderWindow(HWND window, CDC& target, DrawRecorder* recorder = nullptr);
// Renders a window to a PNG file; false when it cannot be written.
bool SaveWindowPng(HWND window, const char* path, DrawRecorder* recorder = nullptr);
// The font a control draws with: its WM_SETFONT font or the dialog font.
LOGFONT WindowFont(HWND hwnd);
