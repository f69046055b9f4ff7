/*
 * Shared test helpers: a scripted user, temporary folders, a PDF check, a small file system and a
 * way to kill code midway. The classes tie their clean-up or final check to their destructors, so
 * they belong in the scope of the test that uses them. SmallDisk mounts on the folder of its own
 * TempDir and must unmount before that folder is removed. The PDF check joins qpdf's verdict with
 * a scan of the raw bytes.
 */
#include "TestSupport.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

TestUser::TestUser() {
  onUnexpected = [](const CString& what) { ADD_FAILURE() << "unexpected " << cp1252::ToUtf8(what.str()); };
}

TestUser::~TestUser() {
  if (Pending() > 0) ADD_FAILURE() << Pending() << " expected message box(es) never shown";
}

TempDir::TempDir() {
  namespace fs = std::filesystem;
  const char* root = std::getenv("NIVALO_TEST_TMP");
  fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path() / "nivalo-tests";
  fs::create_directories(base);
  std::random_device rd;
  // Null when no test is running, for example during suite-wide set-up; the folder is then named
  // "test".
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  // Names of parameterized tests contain slashes, which would make nested folders:
  // "Inst/Suite.Case/0" becomes "Inst_Suite.Case_0".
  for (char& c : stem)
    if (c == '/') c = '_';
  fs::path p = base / (stem + "-" + std::to_string(rd()));
  fs::create_directories(p);
  m_path = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(m_path, ec);
}

std::string FixturePath(const std::string& name) { return std::string(NIVALO_FIXTURES) + "/" + name; }

namespace {

// Each stream whose /Length does not end its data where the end of line
// before "endstream" begins: qpdf reads a length one too long, which takes
// that end of line into the data, without a word.
std::string StreamLengthFaults(const std::string& bytes) {
  std::string faults;
  size_t at = 0;
  while ((at = bytes.find("stream", at)) != std::string::npos) {
    size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(bytes[before - 1]))) --before;
    // The word opens a stream only when a dictionary's ">>" stands before it, white space aside.
    // This also passes over the "stream" inside "endstream".
    if (before < 2 || bytes.compare(before - 2, 2, ">>") != 0) {
      at += 6;
      continue;
    }
    size_t start = at + 6;
    if (bytes.compare(start, 2, "\r\n") == 0)
      start += 2;
    else if (start < bytes.size() && bytes[start] == '\n')
      ++start;
    else {
      faults += "no end of line after \"stream\" at " + std::to_string(at) + "\n";
      at = start;
      continue;
    }
    const size_t object = bytes.rfind(" obj", at);
    const size_t key = bytes.rfind("/Length ", at);
    // A /Length found before the nearest " obj" belongs to an earlier object, not to this stream.
    if (key == std::string::npos || (object != std::string::npos && key < object)) {
      faults += "no /Length for the stream at " + std::to_string(at) + "\n";
      at = start;
      continue;
    }
    char* end = nullptr;
    const unsigned long long length = std::strtoull(bytes.c_str() + key + 8, &end, 10);
    // In "/Length 12 0 R" the 12 is an object number, not a length, so such a stream is not
    // measured.
    if (std::strncmp(end, " 0 R", 4) == 0) {
      at = start;
      continue;
    }
    // With data starting at 100 and a length of 5, the end of line must stand at 105. A length of
    // 6 lands on the "e" of "endstream" and is reported. The size test comes first because compare
    // throws when its position is past the end.
    const size_t data = start + length;
    const bool ends = data <= bytes.size() && (bytes.compare(data, 10, "\nendstream") == 0 ||
                                                bytes.compare(data, 11, "\r\nendstream") == 0 ||
                                                bytes.compare(data, 10, "\rendstream") == 0);
    if (!ends) faults += "/Length " + std::to_string(length) + " of the stream at " + std::to_string(at) +
                         " does not end at its end of line before \"endstream\"\n";
    // The search resumes after "endstream", so bytes in the data that spell "stream" are not taken
    // for a new one.
    const size_t close = bytes.find("endstream", start);
    at = close == std::string::npos ? bytes.size() : close + 9;
  }
  return faults;
}

}  // namespace

std::string PdfStructureFaults(const std::string& pdf) {
  std::string out;
  FILE* p = popen(("qpdf --check '" + pdf + "' 2>&1").c_str(), "r");
  if (!p) return "qpdf did not start";
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  // All output has been read by now, so qpdf cannot be stuck writing to a full pipe while pclose
  // waits for it.
  const int rc = pclose(p);
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string faults = StreamLengthFaults(bytes);
  // A warning is a fault too: qpdf answers 3 where it had to mend the file.
  if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) faults += out.empty() ? "qpdf failed on " + pdf : out;
  return faults;
}

SmallDisk::SmallDisk(size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH lets the unmount succeed with files still open. It runs before m_dir is destroyed,
  // as members go after the destructor's body.
  if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
}

bool KillDuring(const std::function<void()>& round, int delayMs) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    // The byte tells the parent that the child is running, so the delay does not include the fork.
    // _exit leaves without running the exit handlers inherited from the parent.
    if (write(ready[1], "x", 1) != 1) _exit(2);
    for (;;) round();
  }
  // With the parent's write end closed, read returns 0 if the child dies before writing, instead
  // of waiting forever.
  close(ready[1]);
  char byte = 0;
  const bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (started) usleep(static_cast<useconds_t>(delayMs) * 1000);
  // A child that has already ended stays a zombie until waitpid, so its process id cannot belong
  // to another process yet.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // An exit or another signal, such as a crash in `round`, gives false.
  return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
