/*
 * Turns the installation's host settings into addresses for requests or bare names for menus, and
 * reads the licence signature from its file. Secure builds the addresses of the licence and
 * technical hosts, and NameOf strips a host down to the name that is displayed. An unset request
 * host stays empty, which callers test before they connect.
 */
#include "competitors/entry/ConcurWeb.h"

#include <sys/stat.h>

#include "exchange/Echange.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace concur_web {

namespace {

// The host without its scheme, behind "https://": these services are
// reached over TLS only.
CString Secure(CString host) {
  host.Trim();
  const int scheme = host.Find("://");
  if (scheme >= 0) host = host.Mid(scheme + 3);
  host.TrimRight("/");
  return host.IsEmpty() ? host : "https://" + host;
}

CString NameOf(CString host, const char* fallback) {
  const int scheme = host.Find("://");
  if (scheme >= 0) host = host.Mid(scheme + 3);
  const int end = host.FindOneOf(":/");
  if (end >= 0) host = host.Left(end);
  return host.IsEmpty() ? CString(fallback) : host;
}

}  // namespace

CString LicenceHost() {
  CString host = GetExchangeHost("HOST_LICENCE");
  if (host.IsEmpty()) host = GetExchangeHost("HOST_FEDERATION");
  return Secure(host);
}

CString TechnicalHost() { return Secure(GetExchangeHost("HOST_TECHNIQUE")); }

CString ExchangeServer() { return GetExchangeHost("HOST_ECHANGE"); }

CString ClubSiteName() {
  CString site = GetExchangeHost("HOST_CLUB_KLE");
  if (site.IsEmpty()) site = ExchangeServer();
  return NameOf(site, "club.kle.example");
}

CString FederationSiteName() { return NameOf(LicenceHost(), "licences.vsn.example"); }

bool ReadLicenceSignature(std::string& signature, CString& why) {
  const CString file = GetProfileString("WEB", "LICENCE_SIGNATURE_FILE", "");
  signature.clear();
  if (file.IsEmpty()) {
    why = "Réglage [WEB] LICENCE_SIGNATURE_FILE absent !"_w;
    return false;
  }
  struct stat st{};
  if (::stat(Paths::ForReading(file).c_str(), &st) != 0 || !Files::ReadAll(file, signature)) {
    why = "Fichier de la signature illisible !";
    return false;
  }
  // Any right for the group or others is refused: mode 0600 passes, 0640 does not.
  if (st.st_mode & (S_IRWXG | S_IRWXO)) {
    signature.clear();
    why = "Le fichier de la signature est lisible par d'autres que son propriétaire !"_w;
    return false;
  }
  // A line end left in the file would make the length 41 and fail the test below.
  while (!signature.empty() && (signature.back() == '\n' || signature.back() == '\r' || signature.back() == ' '))
    signature.pop_back();
  bool hex = signature.size() == 40;
  for (char c : signature) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!hex) {
    signature.clear();
    why = "Signature du service des licences non valide !";
    return false;
  }
  return true;
}

void ErrorLine(CGridCtrlMessage* window, const CString& text) {
  if (window) window->AddLine(text, kErrorBack, kErrorText);
}

}  // namespace concur_web
