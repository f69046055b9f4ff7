// The platform's standard command ids, shared by every window that answers
// the edit commands of a menu or a key.
#pragma once

#include "platform/window/WinDefs.h"

enum : UINT { ID_EDIT_COPY = 0xE122, ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125, ID_EDIT_SELECT_ALL = 0xE12A };
