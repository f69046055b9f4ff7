// The downloads of the exchanges: a page or a small file into a text, or a
// file streamed into an open file object. Only an answer whose status is
// 2xx is a success: an error page is never taken for the content.
#pragma once

#include "platform/CString.h"

class CFile;

class WebDownloader {
 public:
  WebDownloader(const char* user, const char* password, const char* userAgent, const char* referrer);

  // One GET of the URL ("http[s]://host[:port]/path"); the body is appended
  // to the text. False, with the text unchanged and the reason in
  // GetError(), when the host cannot be reached or the status is not 2xx.
  bool GetText(const char* url, CString& text);
  // The same, the body written to the file at its position.
  bool GetFile(const char* url, CFile& file);
  // The body written beside the file and renamed over it once whole: a
  // failed download leaves the old file as it was. With `archive`, a body
  // that is no ZIP archive (a login or error page served in its place) is
  // refused too.
  bool GetKeptFile(const char* url, const CString& path, bool archive = false);

  const CString& GetError() const { return m_error; }
  int GetStatus() const { return m_status; }

 private:
  bool Get(const char* url, CString& body);

  CString m_user;
  CString m_password;
  CString m_userAgent;
  CString m_referrer;
  CString m_error;
  int m_status = 0;
};

// The host part ("http[s]://host[:port]") and the path of a URL; false when
// the URL has no http or https scheme.
bool SplitUrl(const char* url, CString& host, CString& path);
