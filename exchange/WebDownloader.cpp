/*
 * Fetches a URL with one HTTP GET and hands the body to a text, an open file or a file replaced as
 * a whole. The three public downloads share one private step that clears the last error and
 * status, splits the URL, connects, sends the request and checks the status. The body is complete
 * in memory before the caller's text or file is touched, so a refused request changes neither.
 */
#include "exchange/WebDownloader.h"

#include "platform/Files.h"
#include "platform/KeptFile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/net/HttpClient.h"

bool SplitUrl(const char* url, CString& host, CString& path) {
  CString u(url ? url : "");
  CString lower(u);
  lower.MakeLower();
  int start;
  if (lower.Left(8) == "https://")
    start = 8;
  else if (lower.Left(7) == "http://")
    start = 7;
  else
    return false;
  int slash = u.Find('/', start);
  host = slash < 0 ? u : u.Left(slash);
  path = slash < 0 ? CString("/") : u.Mid(slash);
  return host.GetLength() > start;
}

WebDownloader::WebDownloader(const char* user, const char* password, const char* userAgent,
                             const char* referrer)
    : m_user(user ? user : ""),
      m_password(password ? password : ""),
      m_userAgent(userAgent ? userAgent : ""),
      m_referrer(referrer ? referrer : "") {}

bool WebDownloader::Get(const char* url, CString& body) {
  m_error.Empty();
  m_status = 0;
  CString host, path;
  CHttpClient client;
  if (!SplitUrl(url, host, path) || !client.Connect(host, m_userAgent)) {
    m_error = CString("Adresse invalide : ") + (url ? url : "");
    AfxMessageBox("Socket Internet Error ...");
    return false;
  }
  if (!client.Request(path)) {
    m_error = client.GetError();
    AfxMessageBox("Socket Internet Error ...");
    return false;
  }
  m_status = client.GetStatusCode();
  ReadHttpResponse(client, body);
  if (m_status < 200 || m_status > 299) {
    // Here url cannot be null, since SplitUrl has already refused that case, so it can be
    // formatted directly.
    m_error.Format("Le serveur a répondu %d pour %s"_w, m_status, url);
    body.Empty();
    return false;
  }
  return true;
}

bool WebDownloader::GetText(const char* url, CString& text) {
  CString body;
  if (!Get(url, body)) return false;
  text += body;
  return true;
}

bool WebDownloader::GetFile(const char* url, CFile& file) {
  CString body;
  if (!Get(url, body)) return false;
  try {
    file.Write(body.GetString(), static_cast<unsigned>(body.GetLength()));
  } catch (const CFileException&) {
    m_error = "Ecriture du fichier impossible";
    return false;
  }
  return true;
}

namespace {

// A ZIP archive starts with a local entry header, or with the end record
// when it holds no entry.
bool StartsAsArchive(const CString& body) {
  const char* bytes = body.GetString();
  return body.GetLength() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
         ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

}  // namespace

bool WebDownloader::GetKeptFile(const char* url, const CString& path, bool archive) {
  CString body;
  if (!Get(url, body)) return false;
  // Tested before the write, so a refused body never reaches the disk. The first non-blank
  // character only selects the message: "<" is reported as a web page.
  if (archive && !StartsAsArchive(body)) {
    const bool page = CString(body).TrimLeft().Left(1) == "<";
    m_error = CString("Ce que le serveur a envoyé pour "_w) + (url ? url : "") +
              (page ? " est une page web, pas une archive ZIP"_w : " n'est pas une archive ZIP") + " !";
    return false;
  }
  CString error;
  // Binary mode matters for an archive: text mode would expand line feeds and damage it.
  if (!Files::WriteKept(
          path,
          [&](CStdioFile& file) {
            file.Write(body.GetString(), static_cast<unsigned>(body.GetLength()));
            return true;
          },
          CFile::typeBinary, &error)) {
    m_error = error;
    return false;
  }
  return true;
}
