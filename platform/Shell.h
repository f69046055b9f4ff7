// The shell's "open" of a file or an address: the desktop's opener
// (xdg-open) started without a shell, the target passed as one argument, so
// no character of a name (blanks, quotes, ";", "$") can change what runs.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

namespace Shell {

// The argument vector that opening `target` runs: the opener command, then
// the address as it is (a text with "://" or "mailto:") or the Linux path of
// the file (an absolute path, so a name beginning with "-" is no option).
std::vector<std::string> OpenCommand(const CString& target);

// Starts the opener without waiting for it. The result follows the
// platform: above 32 on success, 2 when the file does not exist, 31 when
// the opener cannot be started.
int Open(const CString& target);

// Starts a program named by the user (a browser or viewer of the profile)
// on a file, without a shell: the program is looked up in PATH and gets the
// file's Linux path as its one argument. The result is as Open's.
int Run(const CString& program, const CString& file);

// The opener command and its first arguments; empty restores "xdg-open".
void SetOpener(std::vector<std::string> command);

// Waits for every opener started so far (tests, and the host at exit).
void WaitForOpeners();

}  // namespace Shell
