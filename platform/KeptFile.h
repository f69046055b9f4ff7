// A file a person keeps (a document, an export, a transfer or save file, a
// profile, a copy), written whole or not at all.
//
// The bytes go to a temporary file in the same folder; Commit() flushes it
// to the disk and renames it over the final name. Until then the old file
// stays as it was; a failed write, a commit that fails or an object
// destroyed without Commit() leaves it so and no temporary behind. The
// temporary has no name until the commit where the file system allows it,
// so a process killed while writing leaves nothing; a named one that a
// killed process left is removed by the next write of the same file.
//
// A final name that is a device, a pipe or anything but a regular file is
// written in place, as it is. A symbolic link keeps pointing where it did:
// its target is replaced. The new file keeps the old one's permissions.
//
//   KeptFile out(path);
//   if (!out.IsOpen()) ... out.Error()
//   out.File().WriteString(...);     // or fwrite(..., out.Stream())
//   if (!out.Commit()) ... out.Error()
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/Files.h"

class KeptFile {
 public:
  // `path` is a system path (see Paths.h); `flags` CFile::typeText writes
  // line ends as CR LF, as CStdioFile does; binary otherwise.
  explicit KeptFile(const CString& path, unsigned flags = CFile::typeBinary);
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  bool IsOpen() const;
  // The temporary, to write as any file; its writes throw CFileException.
  CStdioFile& File();
  std::FILE* Stream();
  // The Linux path of the final name.
  const std::string& Target() const { return m_target; }

  // True once the whole file stands under its final name.
  bool Commit();
  // Drops what was written; the old file stays.
  void Discard();
  // Why the file could not be written, in French; empty when it was.
  const CString& Error() const { return m_error; }

 private:
  class Temporary;
  void Fail(const char* what, int err);

  std::string m_target;   // the final name, a symbolic link followed
  std::string m_named;    // the temporary's name, when it has one
  std::unique_ptr<Temporary> m_file;
  bool m_inPlace = false;  // not a regular file: written as it is
  bool m_anonymous = false;
  CString m_error;
};

namespace Files {

// The file written whole by `write` (false from it, or a CFileException
// thrown, leaves the old file); `error` receives the reason in French.
bool WriteKept(const CString& path, const std::function<bool(CStdioFile&)>& write, unsigned flags = CFile::typeBinary,
               CString* error = nullptr);

}  // namespace Files
