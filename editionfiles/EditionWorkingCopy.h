// The working copy of a menu file, "<TYPE>.INI.BAK": the configuration of
// one of the file's editions reads and writes the copy, and what is
// validated becomes the menu file; what is cancelled never reaches it.
#pragma once

#include "platform/CString.h"

// The profile's "EDITION"/"BACKUP" (default 1) is not 0.
bool IsWorkingCopyOn();
// The file's name followed by ".BAK".
CString WorkingCopyName(const CString& file);
// The file copied over its working copy: the copy's name, or the file's own
// when the copy could not be made.
CString MakeWorkingCopy(const CString& file);
// The working copy written over the file; false when there is no copy or
// the file could not be written.
bool CommitWorkingCopy(const CString& file);
