// A small HTTP client for the system's web exchanges: one object per
// request. Connect names the host and the user agent; form fields are added
// in order; Request sends them (a multipart form post, a urlencoded post or
// a GET); the raw headers and the body are then read from the object.
//
// The host is "name", "name:port", or either with a scheme: "https://"
// selects https, with the server's certificate and name checked (against
// the system's authorities, or the installation's own in [HTTP] CA_FILE
// when it is set); without a scheme, or with "http://", plain HTTP. The whole exchange happens inside
// Request, within the connect and transfer time-outs; the reads serve the
// reply kept in memory. A reply (headers and body) larger than the limit is
// refused: the installation's setting [HTTP] MAX_REPLY_KB (kilobytes,
// default kDefaultMaxReplyKb) unless the object is given its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CHttpClient {
 public:
  CHttpClient() = default;
  ~CHttpClient() = default;
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // Records the host and the user agent; false when the host is empty or
  // its scheme is neither http nor https. Nothing is sent yet.
  bool Connect(const char* host, const char* userAgent);
  // Milliseconds; 0 leaves the default (15 s to connect, 120 s in all).
  void SetTimeouts(long connectMs, long transferMs);

  static constexpr int kDefaultMaxReplyKb = 32 * 1024;
  // The limit of the installation's setting, in bytes.
  static size_t ConfiguredMaxReply();
  // Bytes; 0 goes back to the installation's setting.
  void SetMaxReply(size_t bytes) { m_maxReply = bytes; }

  // A text field; values are bytes, sent as they are.
  void AddPostArgument(const char* name, const char* value);
  void AddPostArgument(const char* name, const std::string& value);
  // A file field: its bytes under the file name (which may be empty).
  void AddPostFile(const char* name, const char* fileName, const std::string& bytes);

  // Sends the request to the path on the connected host: a multipart form
  // post of the fields, or a GET when there is none. True when an HTTP
  // reply came back, whatever its status; false when the host could not be
  // reached, the transfer failed or timed out, the certificate was refused,
  // or the reply was larger than the limit (GetError says why).
  bool Request(const char* path);

  // The status line and headers of the reply, lines ending in CR LF; false
  // before a reply.
  bool QueryRawHeaders(CString& headers) const;
  int GetStatusCode() const { return m_status; }
  // Copies up to `size` bytes of the body that were not read yet; 0 at the
  // end of the body (and before a reply).
  int Read(char* buffer, int size);

  // Forgets the request, its fields and its reply; the object may be used
  // again after another Connect.
  void Close();

  const CString& GetError() const { return m_error; }
  bool IsHttps() const { return m_https; }
  const std::string& GetHostPart() const { return m_host; }

 private:
  struct Field {
    std::string name;
    std::string value;
    bool file = false;
    std::string fileName;
  };

  std::string m_host;  // name[:port], without scheme
  bool m_https = false;
  std::string m_userAgent;
  long m_connectMs = 15000;
  long m_transferMs = 120000;
  std::vector<Field> m_fields;
  size_t m_maxReply = 0;

  bool m_replied = false;
  int m_status = 0;
  std::string m_headers;
  std::string m_body;
  size_t m_readPos = 0;
  CString m_error;
};

// Appends the whole body of a reply already received through the client to
// the text. The raw headers are asked for first: when they cannot be had a
// message box says "Socket Internet Error ..." and the reading goes on. A
// reply that cannot be read leaves the text as it was.
void ReadHttpResponse(CHttpClient& client, CString& text);
