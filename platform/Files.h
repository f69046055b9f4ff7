// Files and folders named by the system's paths (see Paths.h for where they
// land). Contents are bytes: texts stay Windows-1252 on disk.
//
// Text mode (CStdioFile unless typeBinary is given) writes each line end as
// CR LF, as the system's files are Windows text files, and reads CR LF or a
// bare LF as one line end. A "\n" already preceded by "\r" is written as is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/CString.h"
#include "platform/Exceptions.h"

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : unsigned { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws CFileException.
  CFile(const char* path, unsigned flags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Without modeCreate a file opened for writing must exist; with it, it is
  // emptied unless modeNoTruncate is given. Sharing flags are accepted and
  // have no effect.
  virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
  virtual void Close();
  // Closes without reporting anything.
  void Abort();
  bool IsOpen() const { return m_file != nullptr; }

  virtual unsigned Read(void* buffer, unsigned count);
  // Throws CFileException when the bytes cannot be written.
  virtual void Write(const void* buffer, unsigned count);
  void Flush();

  uint64_t Seek(int64_t offset, unsigned from);
  void SeekToBegin() { Seek(0, begin); }
  uint64_t SeekToEnd() { return Seek(0, end); }
  uint64_t GetPosition() const;
  uint64_t GetLength() const;
  void SetLength(uint64_t length);

  // The path as the system gave it, its file name and the name without extension.
  CString GetFilePath() const { return m_path; }
  CString GetFileName() const;
  CString GetFileTitle() const;

 protected:
  FILE* m_file = nullptr;
  CString m_path;
  bool m_text = false;
};

class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  // Opens or throws CFileException; text mode unless typeBinary is given.
  CStdioFile(const char* path, unsigned flags);

  bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;

  // The next line without its line end; false at the end of the file.
  bool ReadString(CString& line);
  // At most max - 1 bytes up to and including the "\n"; null at the end.
  char* ReadString(char* buffer, unsigned max);
  void WriteString(const char* text);

  unsigned Read(void* buffer, unsigned count) override;
  void Write(const void* buffer, unsigned count) override;
};

namespace Files {

bool Exists(const CString& path);        // a file or a folder
bool FileExists(const CString& path);    // a file, not a folder
bool FolderExists(const CString& path);
int64_t FileSize(const CString& path);   // -1 when there is no such file
time_t ModifiedTime(const CString& path);  // 0 when there is no such file

// One level, as the platform does; true when the folder was made.
bool CreateFolder(const CString& path);
// Every missing level; true when the folder exists afterwards.
bool CreateFolders(const CString& path);
bool RemoveFile(const CString& path);
// Only an empty folder.
bool RemoveFolder(const CString& path);
// Fails when the target exists, as the platform's move does.
bool Rename(const CString& from, const CString& to);
bool Copy(const CString& from, const CString& to, bool failIfExists);

// The whole file, bytes as they are; false when it cannot be read.
bool ReadAll(const CString& path, std::string& bytes);
bool WriteAll(const CString& path, const std::string& bytes);

struct FolderEntry {
  CString name;  // the name alone
  CString path;  // the system path of the entry
  bool isFolder = false;
  int64_t size = 0;
};

// The entries matching a pattern: a folder followed by a name in which "*"
// and "?" are wildcards, compared regardless of case ("Etat\*.lyt"); a
// folder alone lists everything in it. "." and ".." are left out. Names
// come sorted (regardless of case, then byte by byte) so every run sees the
// same order.
std::vector<FolderEntry> List(const CString& pattern);

// Wildcard match of a name ("*" any run, "?" one character), regardless of case.
bool MatchesPattern(const CString& name, const CString& pattern);

}  // namespace Files
