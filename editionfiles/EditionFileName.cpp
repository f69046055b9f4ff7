/*
 * Cuts a leading ".\" or "./" before putting the program folder in front; rooted names and drive
 * names like "C:x.ini" pass through.
 */
#include "editionfiles/EditionFileName.h"

#include "frame/SharedHelpers.h"

CString ResolveEditionFileName(const CString& name) {
  if (name.IsEmpty()) return name;
  if (name.Left(2) == ".\\" || name.Left(2) == "./") return GetAppFolder() + name.Mid(2);
  const bool absolute = name[0] == '\\' || name[0] == '/' || (name.GetLength() > 1 && name[1] == ':');
  return absolute ? name : GetAppFolder() + name;
}
