// The registered messages with which the canvas reports to its owner.
#pragma once

#include "platform/window/WinDefs.h"

extern const UINT RDI_HSCROLL;
extern const UINT RDI_VSCROLL;
extern const UINT RDI_ZOOM;
extern const UINT RDI_MOUSE;
extern const UINT RDI_SELECTED_OBJECT_MOVING;
extern const UINT RDI_SELECTED_OBJECT_MOVED;
extern const UINT RDI_CLICK_OBJECT;
extern const UINT RDI_MOUSE_OVER_OBJECT;
extern const UINT RDI_MOUSE_LEAVE_OBJECT;
extern const UINT RDI_INPUT_OBJECT;
extern const UINT RDI_INPUT_CHANGE;
extern const UINT RDI_INPUT_SAVE;
extern const UINT RDI_NAVIGATION;
