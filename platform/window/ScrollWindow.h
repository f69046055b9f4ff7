// Scrolling a window's content: the children move by (dx, dy) and the
// client area is repainted, as the platform's ScrollWindow does when no
// rectangles are given.
#pragma once

#include "platform/window/Window.h"

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect = nullptr, const RECT* clipRect = nullptr);
