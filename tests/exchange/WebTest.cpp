// The downloads, the exchange-server requests and the FTP upload against the
// loopback stand-ins that the test command starts (scripts/standins.py).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "exchange/Echange.h"
#include "exchange/WebDownloader.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "tests/exchange/FisFixture.h"
#include "tests/exchange/Standins.h"

namespace {

// The path has to start with a slash, because nothing is put between the host and it:
// "/files/all.bin" follows straight after NIVALO_WEB_HOST.
std::string Url(const std::string& path) { return "http://" + Env("NIVALO_WEB_HOST") + path; }

// A file named by its Linux path, bytes as they are.
std::string ReadNative(const std::string& path) {
  // A file that cannot be opened gives an empty text rather than an error, so a comparison with
  // AllBytes() then fails by itself.
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// The 256 byte values in order, so a transfer that stops at a zero byte or rewrites CR or LF does
// not compare equal.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

class Web : public ::testing::Test {
 protected:
  // The profile lives in the temporary folder, so the settings that the cases write stay out of
  // other profiles. TearDown lets go of the name before m_dir is destroyed.
  void SetUp() override {
    NIVALO_REQUIRE_STANDINS();
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
  }
  void TearDown() override { SetProfileName(""); }
  TempDir m_dir;
};

TEST_F(Web, OnlyA2xxAnswerIsADownload) {
  WebDownloader web("", "", "AgentVostraquel", "");
  // The text starts filled to show that GetText appends to it: "avant:" is still in front of the
  // answer.
  CString text("avant:");
  ASSERT_TRUE(web.GetText(Url("/resultat/echange/ping.php").c_str(), text)) << web.GetError();
  EXPECT_EQ(text, CString("avant:{\"pong\": 1}"));
  // An error page is not the content: the text stays as it was.
  EXPECT_FALSE(web.GetText(Url("/vsn-ftp/course/telecharge/fichiers/DMAJCOUREUR.txt").c_str(), text));
  EXPECT_EQ(web.GetStatus(), 404);
  EXPECT_NE(web.GetError().Find("404"), -1);
  EXPECT_EQ(text, CString("avant:{\"pong\": 1}"));

  // A file comes byte for byte.
  ASSERT_TRUE(Files::WriteAll((Env("NIVALO_WEB_FOLDER") + "/www/all.bin").c_str(), AllBytes()));
  const std::string local = m_dir.file("all.bin");
  {
    // The inner scope destroys the CFile before the same file is read back below.
    CFile file;
    ASSERT_TRUE(file.Open(local.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    ASSERT_TRUE(web.GetFile(Url("/files/all.bin").c_str(), file)) << web.GetError();
  }
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(local.c_str(), bytes));
  EXPECT_EQ(bytes, AllBytes());

  // An unreachable host says so.
  TestUser user;
  // Two expected messages, one for each of the two failing calls that follow.
  user.Expect(IDOK, "Socket Internet Error").Expect(IDOK, "Socket Internet Error");
  EXPECT_FALSE(web.GetText("http://127.0.0.1:1/x", text));
  EXPECT_FALSE(web.GetText("ftp://127.0.0.1/x", text));  // no scheme but http and https
}

using ExchangeServer = FisTest;

TEST_P(ExchangeServer, CircuitNumbersComeFromTheServerOrTheLocalCounter) {
  NIVALO_REQUIRE_STANDINS();
  TempDir dir;
  SetProfileName(CString(dir.file("nivalo_dll.ini")));
  WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
  CSqlTable* expediteur = base().GetTable("Expediteur");
  ASSERT_NE(expediteur, nullptr);
  struct Case {
    const char* comite;
    // 0 is only a marker of this table. For such a case the test wants fromServer cleared and some
    // number above 0, since the counter's value is not fixed here.
    uint32_t number;  // 0: a number of the local counter
  } cases[] = {{"74", 512}, {"1", 0}, {"2", 512}, {"3", 0}, {"AB", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comite);
    expediteur->GetRecord().SetString("Comite", c.comite);
    CImportation job(nullptr, &base());
    job.OpenProgress("test");
    // Starts as true, so the cases of the local counter pass only if the call itself clears it.
    bool fromServer = true;
    const uint32_t number = CEchange::GetNumeroPistara(&job, fromServer);
    EXPECT_EQ(fromServer, c.number != 0);
    if (c.number) EXPECT_EQ(number, c.number);
    else EXPECT_GT(number, 0u);
    // Expected for the local numbers too: the state tells that the server answered, not that it
    // supplied the number.
    EXPECT_EQ(base().GetExchangeServerState(), 'O');
  }
  // After a failed ping the server is not asked again, even when it is back.
  base().SetExchangeServerState(0);
  WriteProfileString("WEB", "HOST_ECHANGE", "127.0.0.1:1");
  {
    CImportation job(nullptr, &base());
    job.OpenProgress("test");
    bool fromServer = true;
    EXPECT_GT(CEchange::GetNumeroPistara(&job, fromServer), 0u);
    EXPECT_FALSE(fromServer);
    EXPECT_EQ(job.GetProgress()->GetLines().front().text, CString("Connexion Internet Impossible !"));
  }
  // The working host is back, with committee "74", which got 512 from the server above. A local
  // number here can therefore come only from the remembered state 'K'.
  WriteProfileString("WEB", "HOST_ECHANGE", Env("NIVALO_WEB_HOST").c_str());
  expediteur->GetRecord().SetString("Comite", "74");
  CImportation job(nullptr, &base());
  bool fromServer = true;
  CEchange::GetNumeroPistara(&job, fromServer);
  EXPECT_FALSE(fromServer);
  EXPECT_EQ(base().GetExchangeServerState(), 'K');
  // A direct ping does not heed the remembered 'K'. Its success also proves that the server was
  // reachable while GetNumeroPistara left it alone.
  EXPECT_TRUE(CEchange::PingExchangeServer(&job));
  SetProfileName("");
}

NIVALO_BOTH_ENGINES(ExchangeServer);

class Ftp : public Web {
 protected:
  void SetUp() override {
    Web::SetUp();
    // A skip in Web::SetUp returns from that function only, so without this test the settings
    // below would still be written.
    if (IsSkipped()) return;
    WriteProfileString("FTP", "HOST", Env("NIVALO_FTP_HOST").c_str());
    WriteProfileString("FTP", "USER", Env("NIVALO_FTP_USER").c_str());
    WriteProfileString("FTP", "PASSWORD_FILE", Env("NIVALO_FTP_PASSWORD_FILE").c_str());
    WriteProfileString("FTP", "CA_FILE", Env("NIVALO_FTP_CA_FILE").c_str());
    WriteProfileString("FTP", "FOLDER", "incoming");
  }
  std::string Password() {
    std::string p;
    Files::ReadAll(Env("NIVALO_FTP_PASSWORD_FILE").c_str(), p);
    return p;
  }
  // Runs one upload and copies its progress lines out, because the job that holds them ends with
  // this function. The uploads of the Ftp cases go through here, so each of them also checks that
  // no progress line shows the password.
  bool Upload(const std::string& path, std::vector<JobLine>& lines) {
    CImportation job(nullptr, nullptr);
    bool ok = job.UploadFtp(path.c_str());
    lines = job.GetProgress()->GetLines();
    for (const JobLine& line : lines) EXPECT_EQ(line.text.Find(CString(Password())), -1) << line.text;
    return ok;
  }
};

TEST_F(Ftp, AFileArrivesByteForByteOverTls) {
  // Names of this run: the account takes no second file of one name, and the
  // case may run again (the whole program after the cases) against it.
  const std::string run = std::to_string(getpid());
  // The local name holds é as the single Windows-1252 byte E9. The server's folder is searched
  // further down for the UTF-8 form C3 A9, so the name has to be converted on its way.
  const std::string path = m_dir.file("r\xE9sultat" + run + ".bin");
  ASSERT_TRUE(Files::WriteAll(path.c_str(), AllBytes()));
  std::vector<JobLine> lines;
  ASSERT_TRUE(Upload(path, lines)) << lines.back().text;
  EXPECT_EQ(lines.back().text, CString("TRANSFERT FTP OK ..."));
  // The message names the file without its ".bin" and stands two lines before the final one.
  EXPECT_EQ(lines[lines.size() - 3].text, CString(("-> Fichier r\xE9sultat" + run + " transf\xE9r\xE9 avec succes ...").c_str()));
  EXPECT_EQ(ReadNative(Env("NIVALO_FTP_INCOMING") + "/r\xC3\xA9sultat" + run + ".bin"), AllBytes());
}

TEST_F(Ftp, FailuresSayWhatFailed) {
  struct Case {
    const char* what;
    // Run after the fixture's settings are in place, so a case changes one setting, or none, and
    // the rest stays valid.
    std::function<void()> setUp;
    const char* file;
    const char* line;
  } cases[] = {
      {"missing file", [] {}, "absent.xml", "PROBLEME FTP, TRANSFERT NON OK ..."},
      // Before, an empty file was sent and said "TRANSFERT FTP OK".
      {"empty file", [] {}, "vide.xml", "PROBLEME FTP, TRANSFERT NON OK ..."},
      {"no host", [] { WriteProfileString("FTP", "HOST", nullptr); }, "f.xml",
       "PROBLEME FTP, TRANSFERT INITIALISATION ..."},
      {"host with a path", [] { WriteProfileString("FTP", "HOST", "127.0.0.1/x"); }, "f.xml",
       "PROBLEME FTP, TRANSFERT INITIALISATION ..."},
      // The stand-in's certificate is not from a public authority.
      {"certificate refused", [] { WriteProfileString("FTP", "CA_FILE", nullptr); }, "f.xml",
       "PROBLEME FTP, TRANSFERT NON OK ..."},
      {"nothing listening", [] { WriteProfileString("FTP", "HOST", "127.0.0.1:1"); }, "f.xml",
       "PROBLEME FTP, TRANSFERT NON OK ..."},
  };
  ASSERT_TRUE(Files::WriteAll(m_dir.file("f.xml").c_str(), "<x/>"));
  ASSERT_TRUE(Files::WriteAll(m_dir.file("vide.xml").c_str(), ""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the full settings again before each case. Without it the HOST removed by "no host"
    // would still be gone in "certificate refused", which would then fail for another reason.
    // m_dir stays the same, so f.xml and vide.xml remain.
    SetUp();
    c.setUp();
    std::vector<JobLine> lines;
    EXPECT_FALSE(Upload(m_dir.file(c.file), lines));
    // Guards the index 3 used below, where the line that tells the kind of failure is expected.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines.back().IsError());
    EXPECT_EQ(lines[3].text, CString(c.line));
  }
  // A password file that others can read is refused before anything is sent.
  SetUp();
  // The copy holds the right password, so the file mode 0644, readable by group and others, is
  // what makes this upload fail.
  const std::string open = m_dir.file("password");
  ASSERT_TRUE(Files::WriteAll(open.c_str(), Password()));
  ::chmod(open.c_str(), 0644);
  WriteProfileString("FTP", "PASSWORD_FILE", open.c_str());
  std::vector<JobLine> lines;
  EXPECT_FALSE(Upload(m_dir.file("f.xml"), lines));
  EXPECT_EQ(lines[3].text, CString("PROBLEME FTP, TRANSFERT INITIALISATION V2 ..."));
}

// An FTP server of one connection that offers no TLS: it refuses AUTH as a
// server without TLS does and would take a plain login; it keeps every
// command it was sent.
class PlainFtpServer {
 public:
  // Binds to port 0 of the loopback address, which lets the system choose a free port, and reads
  // the choice back with getsockname for host(). The socket already listens before the thread
  // starts, so a client may connect as soon as the constructor returns.
  PlainFtpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 1);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] {
      const int fd = ::accept(m_listen, nullptr, nullptr);
      if (fd < 0) return;
      // After ten silent seconds recv fails and the loop ends, so the join in Finish() does not
      // wait forever on a client that stays connected.
      timeval wait{10, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      // MSG_NOSIGNAL keeps a client that has already hung up from ending the test program with
      // SIGPIPE.
      auto say = [fd](const std::string& line) { ::send(fd, line.data(), line.size(), MSG_NOSIGNAL); };
      say("220 FTP sans TLS\r\n");
      std::string pending;
      char buffer[512];
      for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        // TCP keeps no command boundaries, so only complete lines are taken and the rest waits for
        // the next recv. With "AUTH TLS\r\nUS" pending, "AUTH TLS" is recorded and "US" stays.
        for (size_t end; (end = pending.find("\r\n")) != std::string::npos; pending.erase(0, end + 2)) {
          const std::string command = pending.substr(0, end);
          m_commands += command + "\n";
          if (command.rfind("AUTH", 0) == 0) say("530 Please login with USER and PASS.\r\n");
          else if (command.rfind("USER", 0) == 0) say("331 Please specify the password.\r\n");
          else if (command.rfind("PASS", 0) == 0) say("230 Login successful.\r\n");
          else say("502 Command not implemented.\r\n");
        }
      }
      ::close(fd);
    });
  }
  ~PlainFtpServer() { Finish(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
  // Once the client has hung up: every command it sent.
  std::string Finish() {
    // Safe to call twice, from the test and again from the destructor: after the join the thread
    // is no longer joinable. The shutdown wakes an accept that no client reached. m_commands has
    // no lock, so it may be read only after the join.
    if (m_thread.joinable()) {
      ::shutdown(m_listen, SHUT_RDWR);
      m_thread.join();
      ::close(m_listen);
    }
    return m_commands;
  }

 private:
  int m_listen = -1;
  int m_port = 0;
  std::string m_commands;
  std::thread m_thread;
};

TEST_F(Ftp, AServerThatOffersNoTlsIsRefusedBeforeTheLogin) {
  ASSERT_TRUE(Files::WriteAll(m_dir.file("f.xml").c_str(), "<x/>"));
  PlainFtpServer server;
  WriteProfileString("FTP", "HOST", server.host().c_str());
  std::vector<JobLine> lines;
  EXPECT_FALSE(Upload(m_dir.file("f.xml"), lines));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3].text, CString("PROBLEME FTP, TRANSFERT NON OK ..."));
  const std::string commands = server.Finish();
  // Shows that the client did connect and ask for TLS; without it the three checks below would
  // also hold for an upload that never reached the server.
  EXPECT_NE(commands.find("AUTH"), std::string::npos) << commands;
  // Neither the account nor the file went out in the clear.
  EXPECT_EQ(commands.find("USER"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("PASS"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("STOR"), std::string::npos) << commands;
}

}  // namespace
