// The loopback cloud SQL service of the tests: it stands in for the three
// remote services that the cloud engines reach. It listens on 127.0.0.1 at
// a free port, takes the multipart form posts of the cloud protocol, reverses
// the escape table and runs each command on a database of the tests' MariaDB
// server, with one database connection per session (so that temporary
// tables live from one request to the next), and answers the JSON array of
// one object per command. Every request is recorded for the tests to check.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ServerSupport.h"

struct cJSON;

// One request as the service received it.
struct CloudRequest {
  std::string method;       // "POST"
  std::string path;         // "/adv/cloudKLE/cloudMain.php"
  std::string headers;      // the header lines, as sent
  std::string userAgent;
  std::string body;         // the raw body
  // The form fields in the order of the body: name and raw (escaped) value.
  std::vector<std::pair<std::string, std::string>> fields;
  // The value of a field, empty when absent.
  std::string Field(const std::string& name) const;
  // Names of the fields, in order.
  std::vector<std::string> FieldNames() const;
};

class LoopbackCloudService {
 public:
  // The commands run on the database of that name of the server.
  LoopbackCloudService(const MariaDbSettings& settings, const std::string& database);
  ~LoopbackCloudService();
  LoopbackCloudService(const LoopbackCloudService&) = delete;
  LoopbackCloudService& operator=(const LoopbackCloudService&) = delete;

  // Listens and serves in a thread of its own; false, with the reason.
  bool Start(std::string& error);
  // Stops serving and closes every session's connection.
  void Stop();

  int port() const { return m_port; }
  // "127.0.0.1:port": the host setting that reaches the service.
  std::string host() const;

  std::vector<CloudRequest> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();

  // The next request is answered with this body, as it is, instead of
  // running its commands (one canned body per queued request).
  void QueueCannedReply(const std::string& body);
  // Logins are answered with this "return" (0 accepts them).
  void SetLoginRefusal(int returnCode);
  // The number that the next accepted login gives.
  void SetNextSession(int session);
  // Closes every session's connection, as a restarted service would.
  void DropSessions();

  // The escape table of the protocol, reversed token by token.
  static std::string Unescape(const std::string& text);
  // The fields of a multipart/form-data body; false when it does not parse.
  static bool ParseMultipart(const std::string& contentType, const std::string& body,
                             std::vector<std::pair<std::string, std::string>>& fields);

 private:
  void Serve();
  void HandleConnection(int fd);
  std::string Answer(const CloudRequest& request);
  // The reply object of one command (a login changes the session).
  struct cJSON* RunCommand(int& session, const std::string& command);
  // The connection of the session, opened on first use; null when the
  // session is not one the service gave (or 0).
  MYSQL* Connection(int session, std::string& error);

  MariaDbSettings m_settings;
  std::string m_database;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;

  mutable std::mutex m_mutex;
  std::vector<CloudRequest> m_requests;
  std::deque<std::string> m_canned;
  int m_loginRefusal = 0;
  int m_nextSession = 1;
  bool m_dropSessions = false;
  // Used by the serving thread only.
  std::map<int, MYSQL*> m_sessions;
};

// A test on its own fresh database with the loopback service running on it.
class CloudServiceTest : public MariaDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  LoopbackCloudService& service() { return *m_service; }

  std::unique_ptr<LoopbackCloudService> m_service;
};
