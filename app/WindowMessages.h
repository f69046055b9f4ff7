// The window messages that windows of different subsystems exchange,
// registered by name when the library is loaded; each number is the one the
// window layer gives the name (0xC000 and above). The report display's own
// messages of the layout canvas are in preview/RdiMessages.h.
#pragma once

#include "platform/window/WinDefs.h"

extern const UINT TRACK_MOUSE;
extern const UINT MARKER_POSITION;
extern const UINT EDITION_UPDATE;
extern const UINT SOCKET_CONNECTION_COUNT;
extern const UINT SPLITTER_MOVED;
extern const UINT SPLITTER_MOVING;
extern const UINT GRIDCTRLMESSAGE_DESTROY;
extern const UINT RDI_UNIT;
extern const UINT REPORT_EDITOR_MEASUREMENT;
extern const UINT RDI_REFRESH;
extern const UINT RDI_CLOSE_REPORT;
// The extended list box of the layout grid's properties: the two messages
// its dialog handles, and the one sent on a left-button release.
extern const UINT EXLISTBOX_MESSAGE;
extern const UINT EXLISTBOX_MESSAGE2;
extern const UINT EXLISTBOX_LBUTTONUP;

// Every name registered at load, in the order of registration.
extern const char* const kRegisteredMessageNames[];
extern const int kRegisteredMessageCount;
