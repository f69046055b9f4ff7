/*
 * Scrolls by moving the child windows and asking for a repaint; no pixels are copied.
 */
#include "platform/window/ScrollWindow.h"

#include <vector>

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  if (!IsWindow(hwnd)) return FALSE;
  // Listed before the first move, so handlers that run during a move cannot disturb the sibling
  // walk.
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  for (HWND c : children) {
    RECT r;
    GetWindowRect(c, &r);
    POINT p{r.left, r.top};
    ScreenToClient(hwnd, &p);
    // A child belongs to the rectangle by its top-left corner.
    if (scrollRect && !(p.x >= scrollRect->left && p.x < scrollRect->right && p.y >= scrollRect->top &&
                        p.y < scrollRect->bottom))
      continue;
    SetWindowPos(c, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd, clipRect, TRUE);
  return TRUE;
}
