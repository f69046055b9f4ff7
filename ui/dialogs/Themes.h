// Drawing of control parts in the look of the system's visual styles when
// they are active, and in the classic look otherwise. Linux has no visual
// styles: the theme library is looked up once and is absent, so every part
// is drawn the classic way unless a theme library is put in place (tests).
#pragma once

#include "platform/draw/DC.h"
#include "platform/window/Wnd.h"

// What the toolkit takes from the visual-styles library.
class ThemeLibrary {
 public:
  virtual ~ThemeLibrary() = default;
  virtual bool IsThemeActive() = 0;
  // Null when the window's class has no theme data.
  virtual void* OpenThemeData(HWND hwnd, const char* themeClass) = 0;
  virtual void CloseThemeData(void* theme) = 0;
  virtual void DrawThemeBackground(void* theme, CDC* dc, int part, int state, const RECT* rect) = 0;
};

// Sets the theme library (null: none) and recomputes the themes-active flag;
// answers the previous library.
ThemeLibrary* SetThemeLibrary(ThemeLibrary* library);
bool AreThemesActive();

// Each draws on `dc`, or on a client context of `wnd` when dc is null.
// `flags` are DrawFrameControl states (DFCS_...), the direction of an arrow
// in the low byte.
void DrawThemedScrollArrow(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);
void DrawThemedScrollArrowPart(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);
void DrawThemedComboButton(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);
void DrawThemedSizeGrip(CDC* dc, CWnd* wnd, const RECT* rect);
void DrawThemedFrame(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);
void DrawThemedCheckBox(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);
void DrawThemedPushButton(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags);

// A cursor of the library's own resources by name ("IDC_SPLITH" ...).
HCURSOR LoadCursorByName(const char* name);
// One space followed by the text.
CString PrefixSpace(const CString& text);
