/*
 * Opens, reads and writes files over C streams and offers folder operations, with paths that Paths
 * turns into native ones. Open resolves the path, checks what the descriptor really is and wraps
 * it in a stream; the other methods work on that one stream, which is null while closed.
 * CStdioFile adds line reading and, in text mode, turns \r\n into \n on reading and back on
 * writing. CFile's reading, writing and seeking raise CFileException on failure, while the queries
 * of Files answer false, -1, 0 or an empty list.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/KeptFile.h"
#include "platform/Paths.h"

namespace {

// Both separators count, even mixed: in "a\b/c" they stand at 1 and 3, so the answer is 3. Without
// any it is -1, and the callers' + 1 then takes the whole text as the name.
int LastSeparator(const CString& path) {
  int a = path.ReverseFind('\\'), b = path.ReverseFind('/');
  return a > b ? a : b;
}

}  // namespace

// ---------------------------------------------------------------- CFile

CFile::CFile(const char* path, unsigned flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

// Abort and not Close, since Close can throw and a destructor must not. A writer that needs to
// hear of a failed last flush calls Close itself.
CFile::~CFile() { Abort(); }

bool CFile::Open(const char* path, unsigned flags, CFileException* error) {
  Abort();
  m_path = path ? path : "";
  m_text = (flags & typeText) != 0;
  unsigned access = flags & 3;
  bool create = (flags & modeCreate) != 0;
  // modeCreate alone empties an existing file; with modeNoTruncate its bytes stay, and ForWriting
  // then gets true as its second argument.
  bool truncate = create && !(flags & modeNoTruncate);
  std::string native = access == modeRead ? Paths::ForReading(m_path) : Paths::ForWriting(m_path, !truncate);
  int oflags = O_CLOEXEC;
  const char* mode = "rb";
  if (access == modeRead) {
    // Without waiting: a pipe named as a file would block the reading.
    oflags |= O_RDONLY | O_NONBLOCK;
  } else {
    oflags |= access == modeWrite ? O_WRONLY : O_RDWR;
    // fdopen does not truncate, even with "wb": emptying the file rests on O_TRUNC alone.
    mode = access == modeWrite ? "wb" : "r+b";
    if (create) oflags |= O_CREAT;
    if (truncate) oflags |= O_TRUNC;
  }
  int fd = m_path.IsEmpty() ? -1 : ::open(native.c_str(), oflags, 0666);
  // errno is kept at once, before fstat or close can change it. An empty path never reaches open
  // and reports ENOENT.
  int err = m_path.IsEmpty() ? ENOENT : errno;
  if (fd >= 0) {
    struct stat st {};
    // open accepts a folder for reading, so the descriptor itself is asked what it is; the path,
    // asked beforehand, could name something else by the time of opening.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      err = EISDIR;
    } else if (access == modeRead && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      // Only a regular file is read: a pipe, a device or a socket is refused.
      ::close(fd);
      fd = -1;
      err = EINVAL;
    } else if (access == modeRead) {
      // Not waiting served only the opening; the accepted file is then read in the normal blocking
      // way.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
  }
  if (fd >= 0) m_file = fdopen(fd, mode);
  if (!m_file) {
    // A failed fdopen leaves the descriptor to this method, which closes it after saving errno. On
    // success the stream owns it and fclose releases both.
    if (fd >= 0) {
      err = errno;
      ::close(fd);
    }
    if (error) *error = CFileException(m_path, err);
    return false;
  }
  return true;
}

void CFile::Close() {
  if (!m_file) return;
  bool ok = fflush(m_file) == 0;
  int err = errno;
  // fclose stands first in the && so that it runs even after a failed flush.
  ok = (fclose(m_file) == 0) && ok;
  // Cleared before the throw, so that the destructor does not close the stream a second time.
  m_file = nullptr;
  if (!ok) throw CFileException(m_path, err);
}

// fclose still writes out buffered bytes: what is dropped here is the error, not the data.
void CFile::Abort() {
  if (m_file) fclose(m_file);
  m_file = nullptr;
}

unsigned CFile::Read(void* buffer, unsigned count) {
  if (!m_file || count == 0) return 0;
  size_t n = fread(buffer, 1, count, m_file);
  // As on the platform, a read error raises; only the end of file is short.
  if (n < count && ferror(m_file)) throw CFileException(m_path, errno);
  return static_cast<unsigned>(n);
}

void CFile::Write(const void* buffer, unsigned count) {
  if (count == 0) return;
  if (!m_file || fwrite(buffer, 1, count, m_file) != count) throw CFileException(m_path, m_file ? errno : EBADF);
}

void CFile::Flush() {
  if (m_file && fflush(m_file) != 0) throw CFileException(m_path, errno);
}

uint64_t CFile::Seek(int64_t offset, unsigned from) {
  if (!m_file) throw CFileException(m_path, EBADF);
  // A value other than current or end counts from the beginning.
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (fseeko(m_file, offset, whence) != 0) throw CFileException(m_path, errno);
  return GetPosition();
}

uint64_t CFile::GetPosition() const {
  if (!m_file) return 0;
  off_t p = ftello(m_file);
  return p < 0 ? 0 : static_cast<uint64_t>(p);
}

uint64_t CFile::GetLength() const {
  if (!m_file) return 0;
  // Bytes still in the stream's buffer are not in the file's size: after 10 bytes written to a new
  // file, fstat could still say 0.
  fflush(m_file);
  struct stat st {};
  return fstat(fileno(m_file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void CFile::SetLength(uint64_t length) {
  if (!m_file) throw CFileException(m_path, EBADF);
  // Flushed before the cut, or buffered bytes written later could lengthen the file again. The
  // position is not moved.
  fflush(m_file);
  if (ftruncate(fileno(m_file), static_cast<off_t>(length)) != 0) throw CFileException(m_path, errno);
}

CString CFile::GetFileName() const { return m_path.Mid(LastSeparator(m_path) + 1); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  // Only the last extension goes: "a.b.txt" gives "a.b", and ".txt" an empty title.
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

// ---------------------------------------------------------------- CStdioFile

CStdioFile::CStdioFile(const char* path, unsigned flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

bool CStdioFile::Open(const char* path, unsigned flags, CFileException* error) {
  // Text is the default; only typeBinary keeps Read and Write from converting line ends.
  if (!(flags & typeBinary)) flags |= typeText;
  return CFile::Open(path, flags, error);
}

// False means that nothing was read: a blank line gives true with an empty text, and a last line
// without \n is still returned.
bool CStdioFile::ReadString(CString& line) {
  line.Empty();
  if (!m_file) return false;
  // A line in one call, not a byte at a time: the importers read every
  // file through here. The buffer is the call's own: a thread's buffer
  // with a destructor would keep the library loaded once its host unloads
  // it.
  char* data = nullptr;
  size_t capacity = 0;
  const ssize_t read = getline(&data, &capacity, m_file);
  if (read > 0) {
    size_t n = static_cast<size_t>(read);
    // "abc\r\n" is 5 bytes: n goes to 4, then to 3. This is done in binary mode too.
    if (data[n - 1] == '\n') --n;
    if (n > 0 && data[n - 1] == '\r') --n;
    line = CString(std::string(data, n));
  }
  // getline may allocate even when it reads nothing, so the buffer is freed in both cases.
  std::free(data);
  return read > 0;
}

// Unlike the other ReadString, this one keeps the \n and splits a long line: with max 4,
// "abcdef\n" comes as "abc", "def" and "\n".
char* CStdioFile::ReadString(char* buffer, unsigned max) {
  if (!m_file || !buffer || max == 0) return nullptr;
  unsigned n = 0;
  int c = EOF;
  while (n + 1 < max && (c = getc_unlocked(m_file)) != EOF) {
    if (m_text && c == '\r') {
      // One byte of look-ahead: anything but \n is pushed back, and a lone \r stays as data.
      int next = getc_unlocked(m_file);
      if (next == '\n') c = '\n';
      else if (next != EOF) ungetc(next, m_file);
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n == 0 ? nullptr : buffer;
}

void CStdioFile::WriteString(const char* text) {
  if (text) Write(text, static_cast<unsigned>(strlen(text)));
}

// In text mode count limits the converted bytes, not those taken from the file: "a\r\nb" takes 4
// and gives 3.
unsigned CStdioFile::Read(void* buffer, unsigned count) {
  if (!m_text) return CFile::Read(buffer, count);
  if (!m_file) return 0;
  char* out = static_cast<char*>(buffer);
  unsigned n = 0;
  while (n < count) {
    int c = getc_unlocked(m_file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = getc_unlocked(m_file);
      if (next == '\n') c = '\n';
      else if (next != EOF) ungetc(next, m_file);
    }
    out[n++] = static_cast<char>(c);
  }
  return n;
}

void CStdioFile::Write(const void* buffer, unsigned count) {
  if (!m_text) return CFile::Write(buffer, count);
  const char* in = static_cast<const char*>(buffer);
  std::string out;
  out.reserve(count + count / 16 + 2);
  for (unsigned i = 0; i < count; ++i) {
    // A \n already preceded by \r in the buffer is left as it is, so "a\r\nb" does not become
    // "a\r\r\nb".
    if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) out += '\r';
    out += in[i];
  }
  CFile::Write(out.data(), static_cast<unsigned>(out.size()));
}

// ---------------------------------------------------------------- Files

namespace Files {
namespace {

// stat follows links, so a link whose target is gone counts as missing.
bool StatOf(const CString& path, struct stat& st) {
  return !path.IsEmpty() && ::stat(Paths::ForReading(path).c_str(), &st) == 0;
}

}  // namespace

bool Exists(const CString& path) {
  struct stat st {};
  return StatOf(path, st);
}

bool FileExists(const CString& path) {
  struct stat st {};
  return StatOf(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const CString& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

int64_t FileSize(const CString& path) {
  struct stat st {};
  // -1 tells a missing file or a folder from an empty file, whose size is 0.
  return StatOf(path, st) && !S_ISDIR(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
}

time_t ModifiedTime(const CString& path) {
  struct stat st {};
  return StatOf(path, st) ? st.st_mtime : 0;
}

bool CreateFolder(const CString& path) {
  // mkdir makes one level only: the parent must exist, or the answer is false.
  if (path.IsEmpty() || Exists(path)) return false;
  return ::mkdir(Paths::ForWriting(path).c_str(), 0777) == 0;
}

bool CreateFolders(const CString& path) {
  if (path.IsEmpty()) return false;
  if (FolderExists(path)) return true;
  std::error_code ec;
  std::filesystem::create_directories(Paths::ForWriting(path), ec);
  // The final state decides, not ec: a folder made meanwhile by another process is a success.
  return FolderExists(path);
}

bool RemoveFile(const CString& path) {
  return FileExists(path) && ::unlink(Paths::ForReading(path).c_str()) == 0;
}

bool RemoveFolder(const CString& path) {
  // rmdir refuses a folder that still holds entries, so no content is lost here.
  return FolderExists(path) && ::rmdir(Paths::ForReading(path).c_str()) == 0;
}

bool Rename(const CString& from, const CString& to) {
  // The system's rename would silently replace an existing target file, hence the check first.
  if (!Exists(from) || Exists(to)) return false;
  std::string source = Paths::ForReading(from);
  std::string target = Paths::ForWriting(to);
  if (::rename(source.c_str(), target.c_str()) == 0) return true;
  // The data folder may lie on another file system than the program folder.
  if (errno != EXDEV || FolderExists(from)) return false;
  // The source goes only once the copy has succeeded. If its removal fails the answer is false,
  // and both files remain.
  return Copy(from, to, true) && RemoveFile(from);
}

bool Copy(const CString& from, const CString& to, bool failIfExists) {
  if (!FileExists(from) || (failIfExists && Exists(to))) return false;
  std::string bytes;
  return ReadAll(from, bytes) && WriteAll(to, bytes);
}

bool ReadAll(const CString& path, std::string& bytes) {
  bytes.clear();
  CFile f;
  if (!f.Open(path, CFile::modeRead | CFile::typeBinary)) return false;
  char buffer[65536];
  unsigned n;
  try {
    while ((n = f.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  } catch (const CFileException&) {
    // A failure halfway leaves no partial content in bytes.
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteAll(const CString& path, const std::string& bytes) {
  return WriteKept(path, [&](CStdioFile& f) {
    // A failed write leaves the lambda as an exception; its result is true in every other case.
    f.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    return true;
  });
}

bool MatchesPattern(const CString& name, const CString& pattern) {
  // Iterative wildcard match with one back-tracking point.
  const char* n = name.GetString();
  const char* p = pattern.GetString();
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      // The star first matches nothing; its place and the name's are kept for a retry.
      star = p++;
      resume = n;
    } else if (*p == '?' || (*p && ToLower1252(*p) == ToLower1252(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // The star takes one more character and matching restarts after it: "aab" against "*ab"
      // fails at the second a, then matches from there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

std::vector<FolderEntry> List(const CString& pattern) {
  std::vector<FolderEntry> out;
  if (pattern.IsEmpty()) return out;
  CString folder, namePattern;
  bool wild = pattern.FindOneOf("*?") >= 0;
  // A plain folder path lists its content; otherwise the last part is the filter: "data\*.txt"
  // gives "data\" and "*.txt".
  if (!wild && FolderExists(pattern)) {
    folder = pattern;
    namePattern = "*";
  } else {
    int sep = LastSeparator(pattern);
    folder = pattern.Left(sep + 1);
    namePattern = pattern.Mid(sep + 1);
    // Here "*.*" means every name, even one without a dot, which the matcher alone would refuse.
    if (namePattern == "*.*") namePattern = "*";
  }
  // A bare "*.txt" lists the current folder. It also keeps prefix from being empty, which the
  // last-character index below needs.
  if (folder.IsEmpty()) folder = ".";
  CString prefix = folder;
  char lastChar = prefix[prefix.GetLength() - 1];
  if (lastChar != '\\' && lastChar != '/') prefix += '\\';

  std::set<std::string> seen;  // folded names; the data folder's entry wins
  for (const std::string& dir : Paths::ForListing(folder)) {
    std::error_code ec;
    // With ec, a folder that cannot be opened gives no entries instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      CString name(cp1252::FromUtf8(e.path().filename().string()));
      // A backslash in a name would read as a separator in the listed path,
      // naming another file: such an entry cannot be named back.
      if (name.Find('\\') >= 0) continue;
      if (!MatchesPattern(name, namePattern)) continue;
      CString folded = name;
      folded.MakeLower();
      // Names differing only in case count as one, and the first met is kept, so the order of
      // ForListing's folders decides the winner.
      if (!seen.insert(folded.str()).second) continue;
      FolderEntry entry;
      entry.name = name;
      entry.path = prefix + name;
      std::error_code ec2;
      entry.isFolder = e.is_directory(ec2);
      entry.size = entry.isFolder ? 0 : static_cast<int64_t>(e.file_size(ec2));
      // On error file_size returns its largest value, -1 once cast; the entry stays listed with
      // size 0.
      if (ec2) entry.size = 0;
      out.push_back(std::move(entry));
    }
  }
  // Directory order is unspecified, so sorting makes the list repeatable; the exact comparison
  // settles names equal but for case.
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
    int c = a.name.CompareNoCase(b.name);
    return c != 0 ? c < 0 : a.name.Compare(b.name) < 0;
  });
  return out;
}

}  // namespace Files
