#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/Profile.h"
#include "platform/UserInterface.h"

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the reply goes while it arrives, headers and body counted together
// against the limit: a server that never stops sending is cut off before
// memory runs out.
struct ReplySink {
  std::string* headers;
  std::string* body;
  size_t limit;
  bool exceeded = false;

  size_t Append(std::string& target, const char* data, size_t n) {
    if (headers->size() + body->size() + n > limit) {
      exceeded = true;
      return 0;  // libcurl stops the transfer
    }
    target.append(data, n);
    return n;
  }
};

size_t AppendBody(char* data, size_t size, size_t count, void* sink) {
  auto* s = static_cast<ReplySink*>(sink);
  return s->Append(*s->body, data, size * count);
}

size_t AppendHeader(char* data, size_t size, size_t count, void* sink) {
  auto* s = static_cast<ReplySink*>(sink);
  return s->Append(*s->headers, data, size * count);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool CHttpClient::Connect(const char* host, const char* userAgent) {
  Close();
  std::string h = host ? host : "";
  while (!h.empty() && (h.back() == '/' || h.back() == ' ')) h.pop_back();
  m_https = false;
  if (StartsWithNoCase(h, "https://")) {
    m_https = true;
    h = h.substr(8);
  } else if (StartsWithNoCase(h, "http://")) {
    h = h.substr(7);
  } else if (h.find("://") != std::string::npos) {
    m_error = "unsupported scheme";
    return false;
  }
  // Only a host and a port: a path or credentials have no place here.
  if (h.empty() || h.find_first_of("/?#@ \t\r\n") != std::string::npos) {
    m_error = "invalid host";
    return false;
  }
  m_host = h;
  m_userAgent = userAgent ? userAgent : "";
  return true;
}

void CHttpClient::SetTimeouts(long connectMs, long transferMs) {
  if (connectMs > 0) m_connectMs = connectMs;
  if (transferMs > 0) m_transferMs = transferMs;
}

size_t CHttpClient::ConfiguredMaxReply() {
  int kb = GetProfileInt("HTTP", "MAX_REPLY_KB", kDefaultMaxReplyKb);
  if (kb <= 0) kb = kDefaultMaxReplyKb;
  return static_cast<size_t>(kb) * 1024;
}

void CHttpClient::AddPostArgument(const char* name, const char* value) {
  m_fields.push_back({name ? name : "", value ? value : "", false, ""});
}

void CHttpClient::AddPostArgument(const char* name, const std::string& value) {
  m_fields.push_back({name ? name : "", value, false, ""});
}

void CHttpClient::AddPostFile(const char* name, const char* fileName, const std::string& bytes) {
  m_fields.push_back({name ? name : "", bytes, true, fileName ? fileName : ""});
}

bool CHttpClient::Request(const char* path) {
  m_replied = false;
  m_status = 0;
  m_headers.clear();
  m_body.clear();
  m_readPos = 0;
  m_error.Empty();
  if (m_host.empty()) {
    m_error = "not connected";
    return false;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    m_error = "curl_easy_init failed";
    return false;
  }
  std::string p = path ? path : "/";
  if (p.empty() || p[0] != '/') p.insert(0, "/");
  std::string url = std::string(m_https ? "https://" : "http://") + m_host + p;

  char errorBuffer[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_transferMs);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // A private certificate authority of the installation, when it has one.
  const CString caFile = GetProfileString("HTTP", "CA_FILE", "");
  if (!caFile.IsEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.GetString());
  // A loopback service is never reached through a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  if (!m_userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, m_userAgent.c_str());
  ReplySink sink{&m_headers, &m_body, m_maxReply ? m_maxReply : ConfiguredMaxReply()};
  // A declared length beyond the limit is refused before the body comes.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AppendHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);

  // The body goes at once: no wait for a "100 Continue" that some servers
  // never send.
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  // Without form fields the request is a GET (the downloads).
  curl_mime* mime = nullptr;
  if (m_fields.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    mime = curl_mime_init(curl);
    for (const Field& f : m_fields) {
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, f.name.c_str());
      curl_mime_data(part, f.value.data(), f.value.size());
      if (f.file) {
        curl_mime_filename(part, f.fileName.c_str());
        curl_mime_type(part, "application/octet-stream");
      }
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  }

  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_status = static_cast<int>(status);
    m_replied = true;
  } else {
    if (sink.exceeded || rc == CURLE_FILESIZE_EXCEEDED)
      m_error.Format("Réponse du serveur refusée : plus de %d Ko (réglage [HTTP] MAX_REPLY_KB)"_w,
                     static_cast<int>(sink.limit / 1024));
    else
      m_error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    m_headers.clear();
    m_body.clear();
    m_body.shrink_to_fit();
  }
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return m_replied;
}

bool CHttpClient::QueryRawHeaders(CString& headers) const {
  if (!m_replied) return false;
  // Only the final reply's headers: an interim "100 Continue" block goes.
  std::string h = m_headers;
  for (;;) {
    size_t end = h.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 >= h.size()) break;
    h.erase(0, end + 4);
  }
  headers = CString(h);
  return true;
}

int CHttpClient::Read(char* buffer, int size) {
  if (!m_replied || size <= 0 || m_readPos >= m_body.size()) return 0;
  size_t n = std::min(static_cast<size_t>(size), m_body.size() - m_readPos);
  std::memcpy(buffer, m_body.data() + m_readPos, n);
  m_readPos += n;
  return static_cast<int>(n);
}

void CHttpClient::Close() {
  m_fields.clear();
  m_replied = false;
  m_status = 0;
  m_headers.clear();
  m_body.clear();
  m_readPos = 0;
}

void ReadHttpResponse(CHttpClient& client, CString& text) {
  CString headers;
  if (!client.QueryRawHeaders(headers)) AfxMessageBox("Socket Internet Error ...");
  char buffer[1024];
  for (;;) {
    int n = client.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    text.Append(buffer, n);
  }
}
