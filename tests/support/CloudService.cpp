/*
 * Answers HTTP posts on a loopback socket by running their commands as SQL and printing the
 * results as JSON. One thread takes the connections in turn: Serve accepts one, HandleConnection
 * reads and records the request, Answer walks its commands and RunCommand executes them on a
 * connection held in m_sessions. The test's thread steers and observes it through the recorded
 * requests, canned bodies, login settings and drop flag, which both threads touch under m_mutex.
 * m_sessions has no lock: the serving thread owns it while it runs, and Stop touches it after
 * joining that thread.
 */
#include "tests/support/CloudService.h"

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <mysql.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The escape table of the protocol: the byte and its token.
const std::pair<char, const char*> kEscapes[] = {
    {'"', "|DQ|"}, {'#', "|DI|"}, {'&', "|AND|"}, {'\'', "|SQ|"}, {'+', "|PL|"},
    {'-', "|MI|"}, {'=', "|EQ|"}, {'?', "|QU|"}, {'|', "|OR|"}};

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which bytes above 127 become where char is
  // signed; hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value of a header (case-insensitive name), empty when absent.
std::string HeaderValue(const std::string& headers, const std::string& name) {
  std::string lower = Lower(headers);
  // The leading line feed ties the name to the start of a line, so "Type" does not match inside
  // "Content-Type:".
  std::string key = "\n" + Lower(name) + ":";
  size_t at = ("\n" + lower).find(key);
  if (at == std::string::npos) return "";
  // The searched text has one extra character in front, hence the - 1: for "Host: x" the key
  // "\nhost:" has 6 characters and is found at 0, so start is 5, just past the colon.
  size_t start = at + key.size() - 1;
  size_t end = headers.find("\r\n", start);
  std::string v = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t b = v.find_first_not_of(" \t");
  size_t e = v.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : v.substr(b, e - b + 1);
}

// A parameter of a header value: name=value or name="value".
std::string HeaderParameter(const std::string& value, const std::string& name) {
  std::string lower = Lower(value);
  size_t at = 0;
  // A match counts only at the start or after a semicolon or a space: a search for name in
  // "form-data; filename=..." steps over the one inside filename.
  while ((at = lower.find(Lower(name) + "=", at)) != std::string::npos) {
    if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ') break;
    ++at;
  }
  if (at == std::string::npos) return "";
  size_t start = at + name.size() + 1;
  if (start < value.size() && value[start] == '"') {
    size_t end = value.find('"', start + 1);
    return value.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  size_t end = value.find(';', start);
  std::string v = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// send may take only part of the data, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a client that has hung up into a false return, where a SIGPIPE could end the test process.
bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The caller owns the object. The message is copied into it, so a text from mysql_error may be
// passed and its handle closed afterwards.
cJSON* Failure(int code, const std::string& message) {
  cJSON* o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "return", code);
  cJSON_AddStringToObject(o, "msg", message.c_str());
  return o;
}

// The rows of a result as arrays of strings; a null cell is "".
cJSON* Rows(MYSQL_RES* result, bool firstOnly) {
  cJSON* rows = cJSON_CreateArray();
  unsigned int n = mysql_num_fields(result);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    // The lengths describe the row just fetched, so they are asked for again after each fetch.
    unsigned long* lengths = mysql_fetch_lengths(result);
    cJSON* r = cJSON_CreateArray();
    for (unsigned int i = 0; i < n; ++i)
      cJSON_AddItemToArray(r, cJSON_CreateString(row[i] ? std::string(row[i], lengths[i]).c_str() : ""));
    cJSON_AddItemToArray(rows, r);
    if (firstOnly) break;
  }
  return rows;
}

// Doubles quotes and backslashes to keep the text within its literal: O'Neil becomes 'O''Neil'.
// The wildcards % and _ pass unchanged and keep their meaning for LIKE.
std::string QuoteLike(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'' || c == '\\') out += c;
    out += c;
  }
  return out + "'";
}

}  // namespace

// With a repeated name the first field wins; a missing field and an empty one both give "".
std::string CloudRequest::Field(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return f.second;
  return "";
}

std::vector<std::string> CloudRequest::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  return names;
}

LoopbackCloudService::LoopbackCloudService(const MariaDbSettings& settings, const std::string& database)
    : m_settings(settings), m_database(database) {}

LoopbackCloudService::~LoopbackCloudService() { Stop(); }

std::string LoopbackCloudService::host() const { return "127.0.0.1:" + std::to_string(m_port); }

bool LoopbackCloudService::Start(std::string& error) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // a free port, chosen by the system
  socklen_t len = sizeof addr;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_listen, 16) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    error = std::string("bind/listen: ") + std::strerror(errno);
    ::close(m_listen);
    m_listen = -1;
    return false;
  }
  m_port = ntohs(addr.sin_port);
  // Set before the thread starts, which reads it at once; clearing it also lets a stopped service
  // start again.
  m_stop = false;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

// The thread is joined first because it still uses the listening socket and the sessions. An idle
// thread sees m_stop after a poll of at most 20 ms, a busy one after its current connection. A
// second call finds nothing left to do, so the destructor may follow an explicit Stop.
void LoopbackCloudService::Stop() {
  if (m_thread.joinable()) {
    m_stop = true;
    m_thread.join();
  }
  if (m_listen >= 0) {
    ::close(m_listen);
    m_listen = -1;
  }
  for (auto& s : m_sessions) mysql_close(s.second);
  m_sessions.clear();
}

// Returns a copy, which stays valid while the serving thread records more requests.
std::vector<CloudRequest> LoopbackCloudService::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

size_t LoopbackCloudService::RequestCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

void LoopbackCloudService::ClearRequests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requests.clear();
}

void LoopbackCloudService::QueueCannedReply(const std::string& body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_canned.push_back(body);
}

void LoopbackCloudService::SetLoginRefusal(int returnCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loginRefusal = returnCode;
}

void LoopbackCloudService::SetNextSession(int session) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nextSession = session;
}

// Only leaves a note: the serving thread owns the connections and closes them at the start of its
// next Answer. A request met by a canned body or an HTTP error does not get that far and leaves
// the note pending.
void LoopbackCloudService::DropSessions() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dropSessions = true;
}

// Makes one pass and does not read its output again: "|OR|DQ|" yields "|" for its first token,
// then copies "DQ|", giving "|DQ|" and not a double quote. A bar that begins no known token is
// copied as it is.
std::string LoopbackCloudService::Unescape(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '|') {
      for (const auto& e : kEscapes) {
        size_t n = std::strlen(e.second);
        if (text.compare(i, n, e.second) == 0) {
          out += e.first;
          i += n;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Fields are appended as they are read, so a false return can leave the earlier parts in the list.
// Success needs the closing delimiter.
bool LoopbackCloudService::ParseMultipart(const std::string& contentType, const std::string& body,
                                          std::vector<std::pair<std::string, std::string>>& fields) {
  if (Lower(contentType).rfind("multipart/form-data", 0) != 0) return false;
  std::string boundary = HeaderParameter(contentType, "boundary");
  if (boundary.empty()) return false;
  std::string delimiter = "--" + boundary;
  size_t at = body.find(delimiter);
  if (at == std::string::npos) return false;
  for (;;) {
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) return true;  // the closing delimiter
    if (body.compare(at, 2, "\r\n") != 0) return false;
    at += 2;
    size_t headerEnd = body.find("\r\n\r\n", at);
    if (headerEnd == std::string::npos) return false;
    std::string partHeaders = "\r\n" + body.substr(at, headerEnd - at + 2);
    size_t dataStart = headerEnd + 4;
    // The line break before a delimiter belongs to the delimiter: "abc\r\n--B" holds the data
    // "abc". The + 2 below skips that break, so the next round starts on the dashes.
    size_t next = body.find("\r\n" + delimiter, dataStart);
    if (next == std::string::npos) return false;
    std::string disposition = HeaderValue(partHeaders, "Content-Disposition");
    fields.emplace_back(HeaderParameter(disposition, "name"), body.substr(dataStart, next - dataStart));
    at = next + 2;
  }
}

void LoopbackCloudService::Serve() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    // The time limit brings the loop back to m_stop when no client comes; a blocking accept here
    // would keep Stop waiting in its join.
    int r = ::poll(&p, 1, 20);
    if (r <= 0) continue;
    int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    HandleConnection(fd);
    ::close(fd);
  }
}

// Gives up with neither a record nor a reply when the client closes early or sends nothing for 10
// seconds.
void LoopbackCloudService::HandleConnection(int fd) {
  std::string data;
  char buffer[8192];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  bool continued = false;
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::string headers = data.substr(0, headerEnd + 2);
        // Without a Content-Length the empty text converts to 0, and the request ends with its
        // headers.
        contentLength = std::strtoul(HeaderValue(headers, "Content-Length").c_str(), nullptr, 10);
        // A client that sends this header may hold back its body until the interim answer comes,
        // while the loop below waits for that body.
        if (!continued && Lower(HeaderValue(headers, "Expect")) == "100-continue") {
          SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
          continued = true;
        }
      }
    }
    // Tested before the next read, since the body may have come with the headers. With headerEnd
    // at 200 and a length of 50, 254 bytes are needed, 4 of them for the blank line's "\r\n\r\n".
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return;  // a client that stopped sending
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<size_t>(n));
  }

  CloudRequest request;
  std::string head = data.substr(0, headerEnd + 2);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  request.headers = head.substr(lineEnd + 2);
  size_t sp1 = requestLine.find(' ');
  size_t sp2 = requestLine.find(' ', sp1 + 1);
  request.method = requestLine.substr(0, sp1);
  // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from 5.
  request.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  request.userAgent = HeaderValue("\r\n" + request.headers, "User-Agent");
  request.body = data.substr(headerEnd + 4, contentLength);
  bool parsed = ParseMultipart(HeaderValue("\r\n" + request.headers, "Content-Type"), request.body,
                               request.fields);

  std::string status = "200 OK";
  std::string reply;
  std::string canned;
  bool haveCanned = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the reply goes out, so a test that has its answer finds the request in
    // Requests(). A canned body is also taken here, before the path is looked at, so a 404 uses
    // one up.
    m_requests.push_back(request);
    if (!m_canned.empty()) {
      canned = m_canned.front();
      m_canned.pop_front();
      haveCanned = true;
    }
  }
  const std::string service = "cloudMain.php";
  if (request.path.size() < service.size() ||
      request.path.compare(request.path.size() - service.size(), service.size(), service) != 0) {
    status = "404 Not Found";
    reply = "not found";
  } else if (haveCanned) {
    // This branch comes ahead of the form check, so a canned body also answers a request that did
    // not parse.
    reply = canned;
  } else if (request.method != "POST" || !parsed) {
    status = "400 Bad Request";
    reply = "a multipart form post is expected";
  } else {
    reply = Answer(request);
  }
  SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=utf-8\r\n" +
                  "Content-Length: " + std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" +
                  reply);
}

// Commands are read as cmd1, cmd2 and so on up to the first missing number: with cmd1 and cmd3,
// only cmd1 runs. A failed command does not stop the next ones; its error object takes its place
// in the array.
std::string LoopbackCloudService::Answer(const CloudRequest& request) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_dropSessions) {
      for (auto& s : m_sessions) mysql_close(s.second);
      m_sessions.clear();
      m_dropSessions = false;
    }
  }
  // An absent session field reads as 0, the session that needs no login.
  int session = std::atoi(request.Field("session").c_str());
  cJSON* replies = cJSON_CreateArray();
  for (int i = 1;; ++i) {
    std::string name = "cmd" + std::to_string(i);
    bool found = false;
    for (const auto& f : request.fields)
      if (f.first == name) found = true;
    if (!found) break;
    // The session goes by reference: after a login in cmd1, cmd2 already runs on the new session.
    cJSON_AddItemToArray(replies, RunCommand(session, request.Field(name)));
  }
  char* printed = cJSON_PrintUnformatted(replies);
  std::string out = printed ? printed : "[]";
  cJSON_free(printed);
  cJSON_Delete(replies);
  return out;
}

// Session 0 connects on demand, while other numbers must come from a login. After a drop, 0
// therefore connects again but an earlier 3 gets the error. The map keeps the handle; callers must
// not close it.
MYSQL* LoopbackCloudService::Connection(int session, std::string& error) {
  auto it = m_sessions.find(session);
  if (it != m_sessions.end()) return it->second;
  if (session != 0) {
    error = "Session inconnue";
    return nullptr;
  }
  MYSQL* h = mysql_init(nullptr);
  // The statements come in UTF-8; the server converts them for its tables.
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, nullptr, m_settings.user.c_str(), m_settings.password.c_str(),
                          m_database.c_str(), 0, m_settings.socket.c_str(), 0)) {
    error = mysql_error(h);
    mysql_close(h);
    return nullptr;
  }
  m_sessions[session] = h;
  return h;
}

// The number before the first bar picks the work: 1 runs a statement and gives the insert id, 2
// gives the first row, 3 all rows, 4 all rows with field descriptions, 5 the tables and their
// columns, 6 logs in. The text after it is unescaped once split off, so bars inside it do no harm.
cJSON* LoopbackCloudService::RunCommand(int& session, const std::string& command) {
  size_t bar = command.find('|');
  if (bar == std::string::npos) return Failure(9, "Commande invalide");
  int type = std::atoi(command.substr(0, bar).c_str());
  std::string text = Unescape(command.substr(bar + 1));

  if (type == 6) {
    int refusal;
    int given;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      refusal = m_loginRefusal;
      given = m_nextSession++;
    }
    if (refusal != 0) return Failure(refusal, "Connexion refusée");
    if (text.empty()) return Failure(4, "Produit inconnu");
    // A session of its own: the service's own connection opened at login.
    auto old = m_sessions.find(given);
    // SetNextSession can give a number already in use; overwriting its entry would lose the old
    // handle unclosed.
    if (old != m_sessions.end()) {
      mysql_close(old->second);
      m_sessions.erase(old);
    }
    MYSQL* h = mysql_init(nullptr);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(h, nullptr, m_settings.user.c_str(), m_settings.password.c_str(),
                            m_database.c_str(), 0, m_settings.socket.c_str(), 0)) {
      // The error text lives in the handle, so it is copied into the reply before the close.
      cJSON* f = Failure(5, mysql_error(h));
      mysql_close(h);
      return f;
    }
    m_sessions[given] = h;
    session = given;
    cJSON* o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "return", 0);
    cJSON_AddNumberToObject(o, "session", given);
    return o;
  }
  if (session < 0) return Failure(2, "Session invalide");
  std::string error;
  MYSQL* h = Connection(session, error);
  if (!h) return Failure(2, error);

  if (type == 5) {
    std::string sql = "SHOW TABLES";
    if (!text.empty()) sql += " LIKE " + QuoteLike(text);
    if (mysql_real_query(h, sql.data(), sql.size()) != 0) return Failure(1, mysql_error(h));
    std::vector<std::string> tables;
    if (MYSQL_RES* r = mysql_store_result(h)) {
      while (MYSQL_ROW row = mysql_fetch_row(r)) tables.emplace_back(row[0]);
      mysql_free_result(r);
    }
    cJSON* base = cJSON_CreateArray();
    for (const std::string& t : tables) {
      std::string q = "SHOW COLUMNS FROM `" + t + "`";
      if (mysql_real_query(h, q.data(), q.size()) != 0) {
        // The partial list has no other owner yet, so it is deleted before the error is returned.
        cJSON_Delete(base);
        return Failure(1, mysql_error(h));
      }
      cJSON* columns = cJSON_CreateArray();
      if (MYSQL_RES* r = mysql_store_result(h)) {
        while (MYSQL_ROW row = mysql_fetch_row(r)) {
          cJSON* c = cJSON_CreateArray();
          // The six columns of SHOW COLUMNS; a null default is spelled "NULL" here, whereas Rows
          // gives "".
          for (int k = 0; k < 6; ++k) cJSON_AddItemToArray(c, cJSON_CreateString(row[k] ? row[k] : "NULL"));
          cJSON_AddItemToArray(columns, c);
        }
        mysql_free_result(r);
      }
      cJSON* table = cJSON_CreateObject();
      cJSON_AddStringToObject(table, "table", t.c_str());
      cJSON_AddItemToObject(table, "columns", columns);
      cJSON_AddItemToArray(base, table);
    }
    cJSON* o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "return", 0);
    cJSON_AddItemToObject(o, "base", base);
    return o;
  }
  if (type < 1 || type > 4) return Failure(9, "Commande inconnue");

  if (mysql_real_query(h, text.data(), text.size()) != 0) return Failure(1, mysql_error(h));
  MYSQL_RES* result = mysql_store_result(h);
  // A null result is normal for a statement that returns no rows; it is an error only when the
  // statement had fields to give.
  if (!result && mysql_field_count(h) != 0) return Failure(1, mysql_error(h));
  cJSON* o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "return", 0);
  if (type == 1) {
    cJSON_AddNumberToObject(o, "autoincrement", static_cast<double>(mysql_insert_id(h)));
  } else if (result) {
    if (type == 2) {
      cJSON* rows = Rows(result, true);
      // Detached so that deleting the temporary array leaves the row alive in the reply. With no
      // row, the reply has no "record".
      if (cJSON_GetArraySize(rows) > 0) cJSON_AddItemToObject(o, "record", cJSON_DetachItemFromArray(rows, 0));
      cJSON_Delete(rows);
    } else {
      if (type == 4) {
        MY_CHARSET_INFO cs{};
        mysql_get_character_set_info(h, &cs);
        cJSON* fields = cJSON_CreateArray();
        unsigned int n = mysql_num_fields(result);
        MYSQL_FIELD* f = mysql_fetch_fields(result);
        for (unsigned int i = 0; i < n; ++i) {
          // Under utf8mb4 mbmaxlen is 4, so a VARCHAR(20) is reported as 80 and 80 / 4 gives back
          // 20.
          unsigned long length = f[i].length;
          // In characters, as the column was declared, not in bytes.
          if (f[i].charsetnr != 63 && cs.mbmaxlen > 1) length /= cs.mbmaxlen;
          cJSON* d = cJSON_CreateObject();
          cJSON_AddStringToObject(d, "name", f[i].name);
          cJSON_AddNumberToObject(d, "type", f[i].type);
          cJSON_AddNumberToObject(d, "length", static_cast<double>(length));
          cJSON_AddItemToArray(fields, d);
        }
        cJSON_AddItemToObject(o, "fields", fields);
      }
      cJSON_AddItemToObject(o, "table", Rows(result, false));
    }
  }
  if (result) mysql_free_result(result);
  return o;
}

void CloudServiceTest::SetUp() {
  MariaDbTest::SetUp();
  // A skipped or failed base leaves m_service null, which the reset in TearDown accepts.
  if (IsSkipped() || HasFatalFailure()) return;
  m_service = std::make_unique<LoopbackCloudService>(m_settings, db().name());
  std::string error;
  ASSERT_TRUE(m_service->Start(error)) << error;
}

void CloudServiceTest::TearDown() {
  // Ends the thread and its database connections before the base class tears down its own part.
  m_service.reset();
  MariaDbTest::TearDown();
}
