// Where the system's Windows paths land on Linux: the one place that maps them.
//
// Inside the system a path is a Windows-1252 text written with backslashes,
// as the system builds it: GetAppFolder() + "Edition\" + name. The program
// folder in that form is the Linux folder with every "/" turned into "\" and
// a trailing "\" ("/opt/nivalo/" is "\opt\nivalo\"), so that the system's
// own path arithmetic (last backslash, ".\" relative paths) works unchanged.
//
// Mapping of a system path to a Linux path:
//   - "\" and "/" both separate; repeated separators count as one; a leading
//     drive ("C:") is dropped: there is one file tree. Names go to UTF-8.
//   - Program files (the program folder and below: Edition\, Etat\,
//     Scenario\, resEx\, the profile, TMP\) are read-only once installed.
//     What the system writes there goes to the same relative place in the
//     data folder, which lies over the program folder: a file is read from
//     the data folder when it is there, else from the program folder; a
//     folder lists the names of both (the data folder's file wins); a folder
//     of the program folder is made in the data folder when a file is
//     written into it. When the two folders are the same, nothing is moved.
//   - Every name is looked up regardless of case when the exact name is not
//     there (files copied from Windows keep whatever case they had); a new
//     file keeps the name the system gave it.
//
// The program folder is the folder of the library's own file by default, and
// is set by the host or a test. The data folder is, in order: the one set
// with SetDataFolder, $NIVALO_DATA_DIR, $XDG_DATA_HOME/nivalo,
// ~/.local/share/nivalo. It is created when first written to.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

namespace Paths {

// Linux folders, absolute, with a trailing "/".
std::string ProgramFolder();
std::string DataFolder();
// Accept a Linux or a system path; an empty text restores the default.
void SetProgramFolder(const CString& folder);
void SetDataFolder(const CString& folder);

// The person's documents folder, where what they save goes first:
// $XDG_DOCUMENTS_DIR, else ~/Documents when there is one, else the home
// folder (a Linux folder with a trailing "/").
std::string DocumentsFolder();

// The program folder in the system's form, with its trailing backslash.
CString AppFolder();
// The file title of the module that holds the library ("nivalo_dll").
CString ModuleName();

// Syntax only: system path to Linux path and back (no overlay, no lookup).
std::string ToNative(const CString& path);
CString FromNative(const std::string& path);

// The Linux file that reading `path` opens (it may not exist).
std::string ForReading(const CString& path);
// The Linux file that writing `path` creates or replaces. With
// keepContents, a program file that is only in the program folder is first
// copied to the data folder, so that appending or updating keeps it.
std::string ForWriting(const CString& path, bool keepContents = false);
// The Linux folders whose names make up the listing of `folder`: the data
// folder's first, then the program folder's; only those that exist.
std::vector<std::string> ForListing(const CString& folder);

}  // namespace Paths
