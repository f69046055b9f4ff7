// The upload of a file to the federation's file-transfer account: FTP with
// TLS required for the login and the data, the server's certificate and
// name checked, the credentials handed to the transfer as options (never in
// a URL that could be logged), and the file's bytes sent as they are.
//
// The account is a setting of the installation:
//   [FTP] HOST=name[:port]        the account's host
//         USER=...                 its user name
//         PASSWORD_FILE=...        a file holding the password, readable by
//                                  its owner only (never in the profile)
//         FOLDER=...               the remote folder, empty for the root
//         CA_FILE=...              a private certificate authority, when the
//                                  host's certificate is not from a public one

#include <curl/curl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"

namespace {

const char* const kBanner = " ******************** ERREUR ********************";

struct Upload {
  const std::string* bytes;
  size_t at = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* data) {
  auto* u = static_cast<Upload*>(data);
  size_t n = std::min(size * count, u->bytes->size() - u->at);
  std::memcpy(buffer, u->bytes->data() + u->at, n);
  u->at += n;
  return n;
}

// The password of the account, from a file that only its owner can read.
bool ReadPassword(const CString& file, std::string& password, CString& why) {
  if (file.IsEmpty()) {
    why = "réglage [FTP] PASSWORD_FILE absent"_w;
    return false;
  }
  const std::string native = Paths::ForReading(file);
  struct stat st{};
  if (::stat(native.c_str(), &st) != 0) {
    why = "fichier du mot de passe FTP introuvable";
    return false;
  }
  if (st.st_mode & (S_IRWXG | S_IRWXO)) {
    why = "le fichier du mot de passe FTP est lisible par d'autres que son propriétaire"_w;
    return false;
  }
  if (!Files::ReadAll(file, password)) {
    why = "fichier du mot de passe FTP illisible";
    return false;
  }
  while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
  return true;
}

}  // namespace

bool CEchange::UploadFtp(const char* path) {
  OpenProgress("Transfert FTP VSN ...");
  LogMessage("Debut du Tansfert F.T.P. ...");
  LogMessage("Connexion à Internet ...."_w);
  auto fail = [&](const char* line, const CString& why) {
    LogError(kBanner);
    LogError(line);
    if (!why.IsEmpty()) LogError(why);
    LogError(kBanner);
    return false;
  };

  CString host = GetProfileString("FTP", "HOST", "");
  const CString user = GetProfileString("FTP", "USER", "");
  CString folder = GetProfileString("FTP", "FOLDER", "");
  const CString caFile = GetProfileString("FTP", "CA_FILE", "");
  host.Trim();
  folder.Trim("/\\ ");
  std::string password;
  CString why;
  if (host.IsEmpty() || user.IsEmpty())
    return fail("PROBLEME FTP, TRANSFERT INITIALISATION ...", "réglages [FTP] HOST et USER nécessaires"_w);
  if (host.Find("://") >= 0 || host.FindOneOf("/@ ") >= 0)
    return fail("PROBLEME FTP, TRANSFERT INITIALISATION ...", "réglage [FTP] HOST : un nom et un port seulement"_w);
  if (!ReadPassword(GetProfileString("FTP", "PASSWORD_FILE", ""), password, why))
    return fail("PROBLEME FTP, TRANSFERT INITIALISATION V2 ...", why);

  std::string bytes;
  if (!path || !Files::ReadAll(path, bytes))
    return fail("PROBLEME FTP, TRANSFERT NON OK ...", CString("Le fichier ") + (path ? path : "") +
                                                          " ne peut pas être lu !"_w);
  // An empty file sent would be taken for the results by the federation.
  if (bytes.empty())
    return fail("PROBLEME FTP, TRANSFERT NON OK ...", CString("Le fichier ") + path + " est vide : rien n'a été envoyé !"_w);
  const CString name = GetFileTitle(path, true);

  CURL* curl = curl_easy_init();
  if (!curl) return fail("PROBLEME FTP, TRANSFERT INITIALISATION ...", CString());
  const std::string utf8Name = cp1252::ToUtf8(name.str());
  char* escaped = curl_easy_escape(curl, utf8Name.c_str(), static_cast<int>(utf8Name.size()));
  std::string url = "ftp://" + host.str() + "/";
  if (!folder.IsEmpty()) url += folder.str() + "/";
  url += escaped ? escaped : "";
  curl_free(escaped);

  char errorBuffer[CURL_ERROR_SIZE] = {0};
  Upload upload{&bytes};
  const std::string userName = user.str();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.IsEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, Paths::ForReading(caFile).c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, userName.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  password.assign(password.size(), '\0');

  if (rc != CURLE_OK)
    return fail("PROBLEME FTP, TRANSFERT NON OK ...", errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
  LogSuccess(" ");
  LogSuccess("-> Fichier " + GetFileTitle(path, false) + " transféré avec succes ..."_w);
  LogSuccess(" ");
  LogSuccess("TRANSFERT FTP OK ...");
  return true;
}
