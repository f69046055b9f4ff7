/*
 * Draws control parts through a theme library when one is set, and with DrawFrameControl
 * otherwise. The public functions turn DFCS flags into a theme class, part and state and hand them
 * to DrawPart, which makes the choice. The library pointer and the active flag are shared by the
 * whole program and change only through SetThemeLibrary.
 */
#include "ui/dialogs/Themes.h"

#include <memory>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

namespace {

struct ThemesState {
  ThemeLibrary* library = nullptr;
  bool active = false;
};

// A local static is built on first use, so it is ready even for code that runs during start-up.
ThemesState& State() {
  static ThemesState state;
  return state;
}

// Draws one part with the theme of its class, or the classic way.
void DrawPart(CDC* dc, CWnd* wnd, const RECT* rect, const char* themeClass, int part, int state, UINT kind,
              UINT classicFlags) {
  // Holds the context made here until the function ends; a context passed by the caller is left
  // alone. When dc is null, the window supplies the drawing surface.
  std::unique_ptr<CClientDC> own;
  if (!dc) {
    own = std::make_unique<CClientDC>(wnd);
    dc = own.get();
  }
  ThemeLibrary* library = State().library;
  // A null class is how callers ask for the classic look. A library without data for the window's
  // class also ends there.
  void* theme = library && themeClass ? library->OpenThemeData(wnd ? wnd->m_hWnd : nullptr, themeClass) : nullptr;
  if (theme) {
    library->DrawThemeBackground(theme, dc, part, state, rect);
    library->CloseThemeData(theme);
    return;
  }
  CRect r(*rect);
  DrawFrameControl(dc, &r, kind, classicFlags);
}

// Inactive wins over pushed when both flags are set.
int ButtonState(UINT flags, int inactive, int pushed, int normal) {
  if (flags & DFCS_INACTIVE) return inactive;
  if (flags & DFCS_PUSHED) return pushed;
  return normal;
}

}  // namespace

// The active flag is read only here, so a theme switched on later shows after the next call. The
// library is not owned; the previous one is answered so that a caller can put it back.
ThemeLibrary* SetThemeLibrary(ThemeLibrary* library) {
  ThemesState& s = State();
  ThemeLibrary* previous = s.library;
  s.library = library;
  s.active = library && library->IsThemeActive();
  return previous;
}

bool AreThemesActive() { return State().active; }

void DrawThemedScrollArrow(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  if (AreThemesActive()) {
    DrawThemedScrollArrowPart(dc, wnd, rect, flags);
    return;
  }
  DrawPart(dc, wnd, rect, nullptr, 0, 0, DFC_SCROLL, flags);
}

void DrawThemedScrollArrowPart(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  const UINT direction = flags & 0xFF;
  // Other directions (the combo-box arrow) have no theme part.
  if (direction > 3) {
    DrawPart(dc, wnd, rect, nullptr, 0, 0, DFC_SCROLL, flags);
    return;
  }
  // Each direction has a block of four states: direction 2 gives 9 for normal, 11 for pushed and
  // 12 for inactive.
  const int base = static_cast<int>(direction) * 4;
  DrawPart(dc, wnd, rect, "SCROLLBAR", 1, ButtonState(flags, base + 4, base + 3, base + 1), DFC_SCROLL, flags);
}

void DrawThemedComboButton(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  DrawPart(dc, wnd, rect, "COMBOBOX", 1, ButtonState(flags, 4, 3, 1), DFC_SCROLL, flags);
}

void DrawThemedSizeGrip(CDC* dc, CWnd* wnd, const RECT* rect) {
  DrawPart(dc, wnd, rect, "SCROLLBAR", 10, 9, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void DrawThemedFrame(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  if (AreThemesActive()) {
    DrawThemedCheckBox(dc, wnd, rect, flags);
    return;
  }
  DrawPart(dc, wnd, rect, nullptr, 0, 0, DFC_BUTTON, flags);
}

void DrawThemedCheckBox(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  const bool checked = (flags & DFCS_CHECKED) != 0;
  int state;
  // Unchecked states lie in 1 to 4 and checked ones in 5 to 8: checked and pushed gives 1 + 2 + 4
  // = 7, checked and inactive 8. Pushed is ignored when inactive.
  if (flags & DFCS_INACTIVE) state = checked ? 8 : 4;
  else state = 1 + ((flags & DFCS_PUSHED) ? 2 : 0) + (checked ? 4 : 0);
  DrawPart(dc, wnd, rect, "BUTTON", 3, state, DFC_BUTTON, flags);
}

void DrawThemedPushButton(CDC* dc, CWnd* wnd, const RECT* rect, UINT flags) {
  DrawPart(dc, wnd, rect, "BUTTON", 1, ButtonState(flags, 4, 3, 1), DFC_BUTTON, flags);
}

HCURSOR LoadCursorByName(const char* name) { return LoadCursor(AfxGetResourceHandle(), name); }

CString PrefixSpace(const CString& text) { return " " + text; }
