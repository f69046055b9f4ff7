/*
 * Drives CHttpClient over real loopback sockets and checks what was sent, what comes back and how
 * failures are told. Tests of well-formed exchanges share a fixture whose service records requests
 * and plays queued replies. Those that need odd bytes use RawServer, which answers one connection
 * from its own thread, and others talk to a closed port, a silent listener or a spawned openssl
 * server. In each exchange the order is Connect, then arguments or limits, then Request, and last
 * ReadHttpResponse for the body.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Profile.h"
#include "tests/support/CloudService.h"
#include "tests/support/TestSupport.h"

// Handed to posix_spawn below. It is declared at global scope because inside the unnamed namespace
// it would be another variable, not the C library's.
extern char** environ;

namespace {

// The loopback service answering canned bodies: no database is needed.
class HttpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // service that did not start.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_service.Start(error)) << error;
  }
  // The framework builds a new fixture for each test, so queued replies and recorded requests do
  // not pass from one test to the next.
  LoopbackCloudService m_service{MariaDbSettings{}, ""};
};

// A port on which nothing listens (bound, then released).
int UnusedPort() {
  // The address leaves the port at zero, which asks the kernel to choose a free one; getsockname
  // then tells which. Nothing reserves the number after the close, so callers use it at once.
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// A server of one connection that reads the request and answers the raw
// bytes given, then closes: a reply whose end is the end of the connection.
class RawServer {
 public:
  // Binding and listening happen here, not in the thread: once the constructor returns, the port
  // is known and a client can connect, queued by the kernel even if accept has not been reached.
  explicit RawServer(std::string reply) : m_reply(std::move(reply)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 1);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // The thread uses the members through this, so it starts once they are all set, and the
    // destructor must join it before they go.
    m_thread = std::thread([this] {
      int fd = ::accept(m_listen, nullptr, nullptr);
      if (fd < 0) return;
      std::string request;
      char buffer[4096];
      // The blank line that ends the headers may be split between two reads, so the search covers
      // everything received so far and not just the last piece.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // The client may hang up part way: that is what is tested.
      size_t sent = 0;
      while (sent < m_reply.size()) {
        // Without MSG_NOSIGNAL, sending to a client that has hung up would raise SIGPIPE and end
        // the test program. A send may also take only part of the bytes, hence the running offset.
        ssize_t n = ::send(fd, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // Closing with the request's body still unread would reset the
      // connection, and the client could lose the reply before reading it:
      // end the reply, then read what the client still sends until it hangs up.
      ::shutdown(fd, SHUT_WR);
      // Each wait for more input is limited to five seconds, so a client that keeps its connection
      // open in silence cannot hold up the join in the destructor.
      timeval wait{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(fd);
    });
  }
  // The shutdown wakes a thread still blocked in accept when no client ever came; without it the
  // join would not return. The descriptor is closed only after the join, so its number cannot be
  // reused while the thread still holds it.
  ~RawServer() {
    ::shutdown(m_listen, SHUT_RDWR);
    m_thread.join();
    ::close(m_listen);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

 private:
  std::string m_reply;
  int m_listen = -1;
  int m_port = 0;
  std::thread m_thread;
};

}  // namespace

TEST_F(HttpClientTest, MultipartPostSendsTheFieldsInOrderAndReadsTheWholeBody) {
  // Longer than one read piece, with bytes that a text reader could mangle.
  std::string body(3000, 'x');
  // A zero byte would cut the body short if it were handled as a C string, 0xE9 followed by x is
  // not valid UTF-8, and the bracket after the line end shows that the tail arrived: 3003 bytes in
  // all.
  body[0] = '[';
  body[1500] = '\0';
  body[2000] = '\xE9';
  body += "\r\n]";
  m_service.QueueCannedReply(body);

  CHttpClient client;
  ASSERT_TRUE(client.Connect(m_service.host().c_str(), "Mozilla/4.0 (compatible; )"));
  client.AddPostArgument("session", "12");
  client.AddPostArgument("cmd1", std::string("1|a\r\nb\x80\xC3\xA9|OR|", 12));
  client.AddPostArgument("cmd2", "");
  ASSERT_TRUE(client.Request("/adv/cloudKLE/cloudMain.php")) << client.GetError();
  EXPECT_EQ(client.GetStatusCode(), 200);

  // The text starts non-empty to show that the reply is appended to it and does not replace it.
  CString text("kept:");
  ReadHttpResponse(client, text);
  EXPECT_EQ(text.str(), "kept:" + body);

  auto requests = m_service.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const CloudRequest& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/adv/cloudKLE/cloudMain.php");
  EXPECT_EQ(r.userAgent, "Mozilla/4.0 (compatible; )");
  // The list proves both the order and that cmd2, whose value is empty, is still sent as a field.
  EXPECT_EQ(r.FieldNames(), (std::vector<std::string>{"session", "cmd1", "cmd2"}));
  EXPECT_EQ(r.Field("session"), "12");
  EXPECT_EQ(r.Field("cmd1"), std::string("1|a\r\nb\x80\xC3\xA9|OR|", 12));
  EXPECT_EQ(r.Field("cmd2"), "");
}

TEST_F(HttpClientTest, RawHeadersHoldTheStatusLineAndAnErrorStatusStillGivesItsBody) {
  CHttpClient client;
  ASSERT_TRUE(client.Connect(("http://" + m_service.host() + "/").c_str(), "agent"));
  // Request succeeds as soon as a reply has been read, whatever its status; callers must look at
  // GetStatusCode to tell a 404 from a 200.
  ASSERT_TRUE(client.Request("/nowhere"));
  EXPECT_EQ(client.GetStatusCode(), 404);
  CString headers;
  ASSERT_TRUE(client.QueryRawHeaders(headers));
  EXPECT_EQ(headers.Find("HTTP/1.1 404"), 0);
  EXPECT_NE(headers.Find("Content-Length: 9\r\n"), -1);
  CString text;
  ReadHttpResponse(client, text);
  EXPECT_EQ(text, "not found");
}

TEST(HttpClient, HostsThatAreNotAHostAreRefused) {
  CHttpClient client;
  for (const char* host : {"", "ftp://example.org", "a/b", "user@host", "two words"})
    EXPECT_FALSE(client.Connect(host, "agent")) << host;
  // After nothing but refused hosts the client has no server to talk to, so the request itself
  // must fail too.
  EXPECT_FALSE(client.Request("/x"));
}

TEST(HttpClient, AHostThatDoesNotAnswerFailsAndLeavesTheTextAsItWas) {
  CHttpClient client;
  // Connect succeeds though nobody listens on the port: an absent server shows only at Request.
  ASSERT_TRUE(client.Connect(("127.0.0.1:" + std::to_string(UnusedPort())).c_str(), "agent"));
  client.AddPostArgument("session", "0");
  EXPECT_FALSE(client.Request("/cloudMain.php"));
  EXPECT_FALSE(client.GetError().IsEmpty());

  TestUser user;
  user.Expect(IDOK, "Socket Internet Error ...");
  CString text("before");
  ReadHttpResponse(client, text);
  EXPECT_EQ(text, "before");
}

TEST(HttpClient, ATransferThatStallsEndsAtTheTimeOut) {
  // Listening without ever accepting: the connection opens, no reply comes.
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(s, 4), 0);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);

  CHttpClient client;
  ASSERT_TRUE(client.Connect(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), "agent"));
  // Set before Request, which would otherwise wait under the client's default limits.
  client.SetTimeouts(1000, 300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Request("/cloudMain.php"));
  // The bound is deliberately loose, so a busy machine does not fail the test; it only proves that
  // the wait ends. The steady clock is not disturbed by changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  ::close(s);
}

TEST(HttpClient, HttpsRefusesACertificateThatIsNotTrusted) {
  if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "no openssl program";
  TempDir dir;
  std::string key = dir.file("key.pem"), cert = dir.file("cert.pem");
  // The certificate is signed by its own key, so no known authority vouches for it. The -nodes
  // option leaves the key unencrypted, so the server starts without asking for a pass phrase.
  std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                     key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  std::string port = std::to_string(UnusedPort());
  std::string accept = "127.0.0.1:" + port;
  // The list must end with a null pointer, and the strings behind the c_str calls must live until
  // the spawn has returned.
  const char* argv[] = {"openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                        "-cert", cert.c_str(), "-key", key.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/usr/bin/openssl", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Wait until the server accepts connections.
  bool up = false;
  // Up to 100 tries 50 ms apart, about five seconds of waiting. Each try takes a new socket, since
  // one whose connect failed cannot be relied on for another.
  for (int i = 0; i < 100 && !up; ++i) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
    up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // EXPECT and not ASSERT, so the test goes on to the kill and waitpid below even if the server
  // never came up.
  EXPECT_TRUE(up);

  CHttpClient client;
  ASSERT_TRUE(client.Connect(("https://" + accept).c_str(), "agent"));
  EXPECT_TRUE(client.IsHttps());
  EXPECT_FALSE(client.Request("/"));
  EXPECT_NE(client.GetError().Find("certificate"), -1) << client.GetError().GetString();

  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

TEST(HttpClient, AReplyLargerThanTheLimitIsRefusedWhetherOrNotItsLengthIsDeclared) {
  // Against the limit of 4096 set below, the 10000 bytes are too many with or without a declared
  // length. The three long headers come to about 6000 bytes with no body at all, so headers are
  // limited as well; 3000 bytes of body with 38 of headers pass.
  const std::string body(10000, 'b');
  struct Case {
    const char* what;
    std::string reply;
    bool accepted;
  } cases[] = {
      {"declared", "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + body, false},
      {"until the end of the connection", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body, false},
      {"endless headers", "HTTP/1.1 200 OK\r\n" + std::string(2000, 'X') + ": y\r\n" +
                              std::string(2000, 'Y') + ": y\r\n" + std::string(2000, 'Z') + ": y\r\n\r\n",
       false},
      {"within the limit", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body.substr(0, 3000), true},
  };
  for (Case& c : cases) {
    // A RawServer serves a single connection, so each case needs its own.
    RawServer server(c.reply);
    CHttpClient client;
    ASSERT_TRUE(client.Connect(server.host().c_str(), "agent"));
    client.SetMaxReply(4096);
    EXPECT_EQ(client.Request("/"), c.accepted) << c.what;
    CString text;
    if (c.accepted) {
      ReadHttpResponse(client, text);
      EXPECT_EQ(text.GetLength(), 3000) << c.what;
    } else {
      EXPECT_EQ(client.GetError(), "Réponse du serveur refusée : plus de 4 Ko (réglage [HTTP] MAX_REPLY_KB)"_w)
          << c.what << ": " << client.GetError().GetString();
      EXPECT_EQ(client.Read(nullptr, 0), 0);
    }
  }
}

TEST(HttpClient, TheReplyLimitIsASettingOfTheInstallation) {
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  // The new directory holds no settings file yet, so this is the default, 32 MB; unusable values
  // must fall back to it too.
  EXPECT_EQ(CHttpClient::ConfiguredMaxReply(), size_t{32} * 1024 * 1024);
  for (const char* unusable : {"abc", "0", "-5"}) {
    WriteProfileString("HTTP", "MAX_REPLY_KB", unusable);
    EXPECT_EQ(CHttpClient::ConfiguredMaxReply(), size_t{32} * 1024 * 1024) << unusable;
  }
  WriteProfileString("HTTP", "MAX_REPLY_KB", "3");
  EXPECT_EQ(CHttpClient::ConfiguredMaxReply(), size_t{3072});

  // The 4000 bytes are over the 3072 just configured but far below the default. SetMaxReply is not
  // called, so the refusal shows that a new client takes its limit from the setting.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + std::string(4000, 'c'));
  CHttpClient client;
  ASSERT_TRUE(client.Connect(server.host().c_str(), "agent"));
  EXPECT_FALSE(client.Request("/"));
  EXPECT_NE(client.GetError().Find("plus de 3 Ko"), -1) << client.GetError().GetString();
  // The profile name outlives this test, so it must not go on pointing into the temporary
  // directory.
  SetProfileName("");
}
