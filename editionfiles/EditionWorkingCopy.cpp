#include "editionfiles/EditionWorkingCopy.h"

#include "platform/Files.h"
#include "platform/Profile.h"

bool IsWorkingCopyOn() { return GetProfileInt("EDITION", "BACKUP", 1) != 0; }

CString WorkingCopyName(const CString& file) { return file + ".BAK"; }

CString MakeWorkingCopy(const CString& file) {
  const CString copy = WorkingCopyName(file);
  return Files::Copy(file, copy, false) ? copy : file;
}

bool CommitWorkingCopy(const CString& file) {
  std::shared_ptr<IniDocument> copy = IniDocument::Open(WorkingCopyName(file));
  if (!copy->FileExists()) return false;
  // Through the file's one store, so that every reader of the menu file
  // sees the new text at once; written beside the file and renamed over it.
  return IniDocument::Open(file)->SetLines(copy->GetLines());
}
