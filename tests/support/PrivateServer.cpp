/*
 * Runs a MariaDB server in a temporary folder and controls it through signals to m_pid. Start must
 * come first: it has the script launch the server, then learns the port, process id and command
 * line that the other methods rely on. Restart forks that same command line, which makes the
 * server a direct child, and m_child tells Alive to reap it.
 */
#include "tests/support/PrivateServer.h"

#include <dirent.h>
#include <mysql.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool PrivateServer::Start(const std::string& database, std::string& why) {
  char folder[] = "/tmp/nivalo-server-XXXXXX";
  if (!mkdtemp(folder)) {
    why = "no private folder";
    return false;
  }
  // Kept before the first step that can fail, so the destructor removes the folder even after a
  // failed start.
  m_folder = folder;
  const std::string script = std::string(NIVALO_FIXTURES) + "/../../scripts/mariadb.sh";
  const std::string command = "bash '" + script + "' start '" + m_folder + "/m' >'" + m_folder + "/start.log' 2>&1";
  if (std::system(command.c_str()) != 0) {
    why = "the private server did not start: " + Read(m_folder + "/start.log");
    return false;
  }
  std::istringstream env(Read(m_folder + "/m/env.sh"));
  for (std::string line; std::getline(env, line);) {
    const std::string port = "export NIVALO_MYSQL_PORT=";
    if (line.rfind(port, 0) == 0) m_port = std::atoi(line.c_str() + port.size());
  }
  m_pid = std::atoi(Read(m_folder + "/m/mariadbd.pid").c_str());
  // The command line of the server, to start it again as it was.
  std::string cmdline = Read("/proc/" + std::to_string(m_pid) + "/cmdline");
  // The arguments are separated by zero bytes: "a\0-b\0" gives "a" and "-b", and the final zero
  // adds no empty argument.
  for (size_t start = 0; start < cmdline.size();) {
    const size_t end = cmdline.find('\0', start);
    m_argv.push_back(cmdline.substr(start, end - start));
    start = end == std::string::npos ? cmdline.size() : end + 1;
  }
  // Read gives "" for a missing file, which atoi turns into 0, so absent settings are caught here.
  if (m_port <= 0 || m_pid <= 0 || m_argv.empty()) {
    why = "the private server's settings were not found";
    return false;
  }
  return Root("CREATE DATABASE " + database + " CHARACTER SET latin1", why);
}

void PrivateServer::WaitForEnd() {
  while (Alive()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Cleared so that a later Stop or Kill does not signal an id the system may have given to
  // another process.
  m_pid = 0;
}

void PrivateServer::Stop() {
  if (m_pid <= 0) return;
  // A frozen process would not act on SIGTERM until continued. It then has 600 waits of 50 ms,
  // about 30 seconds, before SIGKILL.
  kill(m_pid, SIGCONT);
  kill(m_pid, SIGTERM);
  for (int i = 0; i < 600 && Alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (Alive()) kill(m_pid, SIGKILL);
  WaitForEnd();
}

void PrivateServer::Kill() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  WaitForEnd();
}

bool PrivateServer::Restart() {
  Stop();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    std::vector<char*> argv;
    for (std::string& a : m_argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(argv[0], argv.data());
    // _exit leaves the forked copy without running the test process's exit handlers or flushing
    // its buffers.
    _exit(127);
  }
  m_pid = pid;
  m_child = true;
  for (int i = 0; i < 600; ++i) {
    std::string why;
    if (Root("Select 1", why)) return true;
    // Ends the wait early when the server has died, for example because execvp failed.
    if (!Alive()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// kill() only asks for the stop: a busy machine may let the server answer
// one more statement before its threads halt, so wait until each is seen
// stopped ("T" in its stat line).
void PrivateServer::Freeze() {
  kill(m_pid, SIGSTOP);
  for (int i = 0; i < 400 && !Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void PrivateServer::Thaw() {
  if (m_pid > 0) kill(m_pid, SIGCONT);
}

PrivateServer::~PrivateServer() {
  // The server must have ended before its files are removed.
  Stop();
  if (!m_folder.empty()) std::system(("rm -rf '" + m_folder + "'").c_str());
}

bool PrivateServer::Stopped() const {
  DIR* tasks = opendir(("/proc/" + std::to_string(m_pid) + "/task").c_str());
  if (!tasks) return false;
  bool all = true;
  int seen = 0;
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    ++seen;
    const std::string stat = Read("/proc/" + std::to_string(m_pid) + "/task/" + e->d_name + "/stat");
    // The name in parentheses may itself contain one, so the last is taken; the state letter
    // stands two characters after it.
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos || paren + 2 >= stat.size() || (stat[paren + 2] != 'T' && stat[paren + 2] != 't'))
      all = false;
  }
  closedir(tasks);
  return all && seen > 0;
}

bool PrivateServer::Alive() {
  if (m_child) {
    int status = 0;
    // An ended child stays as a zombie that kill(pid, 0) still finds, so it must be reaped to be
    // seen as gone.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_child = false;
      return false;
    }
  }
  return kill(m_pid, 0) == 0;
}

bool PrivateServer::Root(const std::string& sql, std::string& why) {
  MYSQL* h = mysql_init(nullptr);
  const unsigned timeout = 5;
  mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  bool ok = mysql_real_connect(h, nullptr, "root", nullptr, nullptr, 0, (m_folder + "/m/mariadbd.sock").c_str(), 0) &&
            mysql_query(h, sql.c_str()) == 0;
  if (!ok) why = mysql_error(h);
  // The result is taken and freed even though no caller needs its rows.
  if (MYSQL_RES* r = ok ? mysql_store_result(h) : nullptr) mysql_free_result(r);
  mysql_close(h);
  return ok;
}
