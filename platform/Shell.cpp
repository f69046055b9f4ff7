/*
 * Starts outside programs with posix_spawnp and remembers their process ids until they are
 * collected. A target is first sorted into address or file, which decides the argument passed and
 * whether the file must exist. Each new start first collects children that have ended, and
 * WaitForOpeners blocks for the rest.
 */
#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>

#include "platform/Files.h"
#include "platform/Paths.h"

extern char** environ;

namespace Shell {
namespace {

// Guards both the opener command and the list of running children.
std::mutex g_mutex;
std::vector<std::string> g_opener;
std::vector<pid_t> g_running;

bool IsAddress(const CString& target) {
  CString lower = target;
  lower.MakeLower();
  int scheme = target.Find("://");
  // A scheme begins with a letter: "--opt://x" is a name, made absolute, so
  // that it never reaches the opener as one of its options.
  const char first = target[0];
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  return (scheme > 0 && letter &&
          target.Left(scheme).SpanIncluding("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-").GetLength() == scheme) ||
         lower.Left(7) == "mailto:";
}

// Collects the openers that have ended, so that none stays a zombie.
void ReapLocked() {
  for (size_t i = 0; i < g_running.size();) {
    int status;
    pid_t r = waitpid(g_running[i], &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so its id is dropped too.
    if (r == g_running[i] || (r < 0 && errno == ECHILD)) g_running.erase(g_running.begin() + i);
    else ++i;
  }
}

}  // namespace

std::vector<std::string> OpenCommand(const CString& target) {
  std::vector<std::string> argv;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    argv = g_opener.empty() ? std::vector<std::string>{"xdg-open"} : g_opener;
  }
  argv.push_back(IsAddress(target) ? cp1252::ToUtf8(target.str()) : Paths::ForReading(target));
  return argv;
}

int Open(const CString& target) {
  if (target.IsEmpty()) return 2;
  if (!IsAddress(target) && !Files::Exists(target)) return 2;
  // Built before the lock is taken, since OpenCommand locks the same mutex.
  std::vector<std::string> args = OpenCommand(target);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn has
  // been made.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::lock_guard<std::mutex> lock(g_mutex);
  ReapLocked();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 31;
  g_running.push_back(pid);
  return 42;
}

int Run(const CString& program, const CString& file) {
  if (program.IsEmpty()) return 31;
  if (file.IsEmpty() || !Files::Exists(file)) return 2;
  // The program name goes through as given, so the PATH search applies to it; the file becomes its
  // Linux path.
  std::vector<std::string> args{cp1252::ToUtf8(program.str()), Paths::ForReading(file)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::lock_guard<std::mutex> lock(g_mutex);
  ReapLocked();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 31;
  g_running.push_back(pid);
  return 42;
}

void SetOpener(std::vector<std::string> command) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener = std::move(command);
}

void WaitForOpeners() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (pid_t pid : g_running) {
    int status;
    // A signal may interrupt the wait; it is then taken up again for the same child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  g_running.clear();
}

}  // namespace Shell
