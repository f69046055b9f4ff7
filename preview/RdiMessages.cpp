/*
 * Obtains the message numbers at start-up by registering each name with Windows, which gives the
 * same number to whoever registers the same text.
 */
#include "preview/RdiMessages.h"

#include "platform/window/Window.h"

// The numbers are known only at run time, so they cannot serve as case labels. Changing a text
// cuts off receivers that register the old one.
const UINT RDI_HSCROLL = RegisterWindowMessage("RDI_HSCROLL");
const UINT RDI_VSCROLL = RegisterWindowMessage("RDI_VSCROLL");
const UINT RDI_ZOOM = RegisterWindowMessage("RDI_ZOOM");
const UINT RDI_MOUSE = RegisterWindowMessage("RDI_MOUSE");
const UINT RDI_SELECTED_OBJECT_MOVING = RegisterWindowMessage("RDI_SELECTED_OBJECT_MOVING");
const UINT RDI_SELECTED_OBJECT_MOVED = RegisterWindowMessage("RDI_SELECTED_OBJECT_MOVED");
const UINT RDI_CLICK_OBJECT = RegisterWindowMessage("RDI_CLICK_OBJECT");
const UINT RDI_MOUSE_OVER_OBJECT = RegisterWindowMessage("RDI_MOUSE_OVER_OBJECT");
const UINT RDI_MOUSE_LEAVE_OBJECT = RegisterWindowMessage("RDI_MOUSE_LEAVE_OBJECT");
const UINT RDI_INPUT_OBJECT = RegisterWindowMessage("RDI_INPUT_OBJECT");
const UINT RDI_INPUT_CHANGE = RegisterWindowMessage("RDI_INPUT_CHANGE");
const UINT RDI_INPUT_SAVE = RegisterWindowMessage("RDI_INPUT_SAVE");
const UINT RDI_NAVIGATION = RegisterWindowMessage("RDI_NAVIGATION");
