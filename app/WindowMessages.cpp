/*
 * Gives the window messages that the library's parts exchange their numbers, obtained at load time
 * from RegisterWindowMessage by name. The same name yields the same number each time, so the
 * constants, the table and the final pass over it agree without sharing a variable.
 */
#include "app/WindowMessages.h"

#include "platform/window/Window.h"

// Holds more names than there are constants below; those without one, such as "RDI_ZOOM", are only
// registered by the loop at the end.
const char* const kRegisteredMessageNames[] = {
    "TRACK_MOUSE", "MARKER_POSITION", "EDITION_UPDATE", "SOCKET_CONNECTION_COUNT", "SPLITTER_MOVED",
    "SPLITTER_MOVING", "GRIDCTRLMESSAGE_DESTROY", "RDI_UNIT", "{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0B}",
    "{C6B4CD5B-0DB9-4133-BD67-4AA3440C9011}", "{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0C}",
    "REPORT_EDITOR_MEASUREMENT", "RDI_HSCROLL", "RDI_VSCROLL", "RDI_ZOOM", "RDI_MOUSE",
    "RDI_SELECTED_OBJECT_MOVING", "RDI_SELECTED_OBJECT_MOVED", "RDI_INPUT_OBJECT", "RDI_INPUT_CHANGE",
    "RDI_INPUT_SAVE", "RDI_CLICK_OBJECT", "RDI_MOUSE_OVER_OBJECT", "RDI_MOUSE_LEAVE_OBJECT", "RDI_NAVIGATION",
    "RDI_REFRESH", "RDI_CLOSE_REPORT"};
// Computed from the array, so a name added to the table is counted and registered without another
// change.
const int kRegisteredMessageCount = sizeof(kRegisteredMessageNames) / sizeof(kRegisteredMessageNames[0]);

const UINT TRACK_MOUSE = RegisterWindowMessage("TRACK_MOUSE");
const UINT MARKER_POSITION = RegisterWindowMessage("MARKER_POSITION");
const UINT EDITION_UPDATE = RegisterWindowMessage("EDITION_UPDATE");
const UINT SOCKET_CONNECTION_COUNT = RegisterWindowMessage("SOCKET_CONNECTION_COUNT");
const UINT SPLITTER_MOVED = RegisterWindowMessage("SPLITTER_MOVED");
const UINT SPLITTER_MOVING = RegisterWindowMessage("SPLITTER_MOVING");
const UINT GRIDCTRLMESSAGE_DESTROY = RegisterWindowMessage("GRIDCTRLMESSAGE_DESTROY");
const UINT RDI_UNIT = RegisterWindowMessage("RDI_UNIT");
// The text in braces is the message's name and must match the table to the character: this one and
// that of EXLISTBOX_LBUTTONUP differ only in their last digit, B against C.
const UINT EXLISTBOX_MESSAGE = RegisterWindowMessage("{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0B}");
const UINT EXLISTBOX_MESSAGE2 = RegisterWindowMessage("{C6B4CD5B-0DB9-4133-BD67-4AA3440C9011}");
const UINT EXLISTBOX_LBUTTONUP = RegisterWindowMessage("{CF94DC6E-CE14-4d93-A06C-C67C7A5CBE0C}");
const UINT REPORT_EDITOR_MEASUREMENT = RegisterWindowMessage("REPORT_EDITOR_MEASUREMENT");
const UINT RDI_REFRESH = RegisterWindowMessage("RDI_REFRESH");
const UINT RDI_CLOSE_REPORT = RegisterWindowMessage("RDI_CLOSE_REPORT");

namespace {
// The canvas's messages are registered with its own globals; these names
// are registered here too so that every name has its number once the
// library is loaded, whichever part was initialised first.
struct RegisterAll {
  RegisterAll() {
    // Names already registered above just return their number again, so the repetition changes
    // nothing and the results can be dropped.
    for (int i = 0; i < kRegisteredMessageCount; ++i) RegisterWindowMessage(kRegisteredMessageNames[i]);
  }
} g_registerAll;
}  // namespace
