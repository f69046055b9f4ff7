/*
 * Writes a file through a temporary beside its final name and swaps it in at the end. The
 * constructor settles the final name and opens the temporary, callers write through File() or
 * Stream(), and Commit() flushes, syncs, gives a name if there is none, closes and renames, in
 * that order. m_named tells Discard() what to remove, so it is emptied once the rename has
 * succeeded. A target that is not a regular file has no temporary, and what reached it cannot be
 * taken back.
 */
#include "platform/KeptFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Paths.h"
#include "platform/cp1252.h"

// A CStdioFile on a descriptor the kept file opened itself.
class KeptFile::Temporary : public CStdioFile {
 public:
  Temporary(std::FILE* file, const CString& path, bool text) {
    m_file = file;
    m_path = path;
    m_text = text;
  }
  std::FILE* Raw() { return m_file; }
  // For use after fclose(), so that the base class does not touch the closed stream again.
  void Detach() { m_file = nullptr; }
};

namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries named "<name>.tmp<pid>" that a killed writer of the same file
// left behind; those of a living process are its own business.
void RemoveLeftTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = NameOf(target) + ".tmp";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    const char* digits = name + prefix.size();
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    // Only a whole positive number counts: "a.txt.tmp12b" is skipped, and kill() would take 0 or a
    // negative number as a process group.
    if (end == digits || *end || errno || pid <= 0 || pid > INT_MAX) continue;
    // Signal 0 only asks whether the process exists. EPERM means that it runs under another user,
    // so ESRCH alone lets the file go.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link with such a name is left alone.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  closedir(dir);
}

// Puts the renamed entry itself on the disk. Failures are ignored, as the new file already stands
// under its name.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

}  // namespace

KeptFile::KeptFile(const CString& path, unsigned flags) {
  if (path.IsEmpty()) {
    Fail("création impossible", ENOENT);
    return;
  }
  m_target = Paths::ForWriting(path);
  // A link is followed, so that the link stays and its target is replaced.
  if (char* real = realpath(m_target.c_str(), nullptr)) {
    m_target = real;
    std::free(real);
  }
  const bool text = (flags & CFile::typeText) != 0;
  struct stat old {};
  const bool exists = ::stat(m_target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    Fail("création impossible", EISDIR);
    return;
  }
  int fd = -1;
  if (exists && !S_ISREG(old.st_mode)) {
    // A pipe is opened without waiting for a reader: none means a failure.
    m_inPlace = true;
    fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | (S_ISFIFO(old.st_mode) ? O_NONBLOCK : 0));
    // Waiting is turned back on, or a write to a full pipe would fail with EAGAIN.
    if (fd >= 0 && S_ISFIFO(old.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else {
    RemoveLeftTemporaries(m_target);
    // An old mode of 0664 under a umask of 022 would be created as 0644; the fchmod below brings
    // back 0664.
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    fd = ::open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    m_anonymous = fd >= 0;
    // Without O_TMPFILE support a visible temporary is used, in the same folder because rename()
    // cannot cross file systems.
    if (fd < 0) {
      m_named = m_target + ".tmp" + std::to_string(::getpid());
      fd = ::open(m_named.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
      if (fd < 0) m_named.clear();
    }
    // The mode given at creation is cut by the umask; the old file's is kept whole.
    if (fd >= 0 && exists) fchmod(fd, mode);
  }
  if (fd < 0) {
    Fail("création impossible", errno);
    return;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    ::close(fd);
    Discard();
    Fail("création impossible", err);
    return;
  }
  m_file = std::make_unique<Temporary>(file, path, text);
}

KeptFile::~KeptFile() { Discard(); }

bool KeptFile::IsOpen() const { return m_file != nullptr; }

CStdioFile& KeptFile::File() {
  if (!m_file) throw CFileException(Paths::FromNative(m_target), EBADF);
  return *m_file;
}

// Null once committed or discarded. Bytes written here go around CStdioFile, so text mode does not
// change their line ends.
std::FILE* KeptFile::Stream() { return m_file ? m_file->Raw() : nullptr; }

void KeptFile::Fail(const char* what, int err) {
  // The first reason is kept: later failures are often only its consequences.
  if (!m_error.IsEmpty()) return;
  m_error = CString(cp1252::FromUtf8(what).c_str()) + " : " + std::strerror(err);
}

// Can be called repeatedly. An unnamed temporary vanishes when its stream is closed; a named one
// must be unlinked. The error text stays readable.
void KeptFile::Discard() {
  if (m_file) m_file->Abort();
  m_file.reset();
  if (!m_named.empty()) ::unlink(m_named.c_str());
  m_named.clear();
}

bool KeptFile::Commit() {
  if (!m_file) {
    if (m_error.IsEmpty()) Fail("écriture impossible", EBADF);
    return false;
  }
  std::FILE* file = m_file->Raw();
  const int fd = fileno(file);
  // ferror also catches an earlier fwrite on Stream() whose result nobody checked.
  bool ok = std::fflush(file) == 0 && !std::ferror(file);
  // Synced before the rename, or a crash could leave the final name on incomplete contents. Pipes
  // and many devices refuse fsync.
  if (ok && !m_inPlace) ok = fsync(fd) == 0;
  if (!ok) {
    Fail("écriture impossible", errno ? errno : EIO);
    Discard();
    return false;
  }
  if (m_inPlace) {
    const bool closed = std::fclose(file) == 0;
    const int err = errno;
    m_file->Detach();
    m_file.reset();
    if (!closed) Fail("écriture impossible", err);
    return closed;
  }
  if (m_anonymous) {
    // Linked under a name of its own first: a link never replaces a file.
    // A kill between the link and the rename leaves it: the next write of
    // the file removes it.
    m_named = m_target + ".tmp" + std::to_string(::getpid());
    // The descriptor must still be open here, as closing it would destroy the unnamed file.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int linkError = 0;
    auto link = [&] {
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_named.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
      // Kept from the first call, since the second may fail for lack of privilege and hide the
      // EEXIST tested below.
      linkError = errno;
      return linkat(fd, "", AT_FDCWD, m_named.c_str(), AT_EMPTY_PATH) == 0;
    };
    bool linked = link();
    // One of this process's own, left by a write that failed past its link.
    if (!linked && linkError == EEXIST && ::unlink(m_named.c_str()) == 0) linked = link();
    if (!linked) {
      const int err = linkError ? linkError : errno;
      m_named.clear();
      Fail("écriture impossible", err);
      Discard();
      return false;
    }
  }
  const bool closed = std::fclose(file) == 0;
  int err = errno;
  m_file->Detach();
  m_file.reset();
  if (closed && ::rename(m_named.c_str(), m_target.c_str()) == 0) {
    m_named.clear();
    SyncFolder(FolderOf(m_target));
    return true;
  }
  // A successful close means that the rename failed, so its errno replaces the one saved above.
  if (closed) err = errno;
  Fail("écriture impossible", err);
  Discard();
  return false;
}

namespace Files {

bool WriteKept(const CString& path, const std::function<bool(CStdioFile&)>& write, unsigned flags, CString* error) {
  KeptFile out(path, flags);
  bool ok = out.IsOpen();
  if (ok) {
    try {
      // Commit runs only when the callback returns true. Exceptions other than CFileException pass
      // through, and the destructor then discards the temporary.
      ok = write(out.File()) && out.Commit();
    } catch (const CFileException& e) {
      out.Discard();
      if (error) *error = CString("écriture impossible : "_w) + std::strerror(e.m_errno ? e.m_errno : EIO);
      return false;
    }
  }
  if (!ok) out.Discard();
  if (error) *error = ok ? CString() : out.Error().IsEmpty() ? CString("écriture impossible"_w) : out.Error();
  return ok;
}

}  // namespace Files
