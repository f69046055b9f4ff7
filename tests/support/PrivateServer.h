// A MariaDB server of a test's own (scripts/mariadb.sh on a private folder),
// for the tests that stop, kill, restart or freeze their server: the test
// command's server is shared by every test running at once. Every signal
// goes to this server's own process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateServer {
 public:
  PrivateServer() = default;
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  ~PrivateServer();

  // Starts the server with the database (latin1); false, with the reason.
  bool Start(const std::string& database, std::string& why);
  // Stops the server that runs now, by its id, and waits for its end.
  void Stop();
  // Ends the server at once (SIGKILL), as a crash or a power cut would.
  void Kill();
  // Stops the server if it runs and starts it again on the same files and port.
  bool Restart();
  // Halts every thread of the server, and lets them go again.
  void Freeze();
  void Thaw();

  std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
  int Port() const { return m_port; }
  // A statement as the server's administrator, through its socket.
  bool Root(const std::string& sql, std::string& why);

 private:
  bool Stopped() const;
  bool Alive();
  void WaitForEnd();

  std::string m_folder;
  std::vector<std::string> m_argv;
  pid_t m_pid = 0;
  bool m_child = false;
  int m_port = 0;
};
