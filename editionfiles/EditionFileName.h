// File names written in the edition files (band files, logos): relative to
// the program folder, whether they begin with ".\" or not, since nothing
// makes the program folder the process's current one. A file the system
// wrote there is read from the data folder that lies over it (Paths.h).
#pragma once

#include "platform/CString.h"

// The name made absolute on the program folder when it is relative; an
// absolute or empty name as it is.
CString ResolveEditionFileName(const CString& name);
