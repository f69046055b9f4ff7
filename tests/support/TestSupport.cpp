#include "TestSupport.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  for (char& c : stem)
    if (c == '/') c = '_';
  fs::path p = base / (stem + "-" + std::to_string(rd()));
  fs::create_directories(p);
  m_path = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string FixturePath(const std::string& name) { return std::string(NIVALO_FIXTURES) + "/" + name; }

SmallDisk::SmallDisk(size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
}

bool KillDuring(const std::function<void()>& round, int delayMs) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    if (write(ready[1], "x", 1) != 1) _exit(2);
    for (;;) round();
  }
  close(ready[1]);
  char byte = 0;
  const bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (started) usleep(static_cast<useconds_t>(delayMs) * 1000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
