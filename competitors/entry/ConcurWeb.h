// What the competitor list's web commands share: the hosts they reach (the
// installation's settings, always over TLS), the licence service's signature
// read from a file that only its owner can read, and the progress lines.
#pragma once

#include <string>

#include "platform/CString.h"
#include "platform/window/WinDefs.h"

class CGridCtrlMessage;

namespace concur_web {

inline const char* const kUserAgent = "Mozilla/4.0 (compatible; )";
inline const COLORREF kErrorBack = RGB(192, 0, 0);
inline const COLORREF kErrorText = RGB(242, 242, 0);
inline const COLORREF kSuccessBack = RGB(0, 192, 0);
inline const COLORREF kSuccessText = RGB(255, 255, 255);

// The federation's licence service: [WEB] HOST_LICENCE, else HOST_FEDERATION;
// "https://" + the host, empty when unset.
CString LicenceHost();
// The ski-school organisation's technical host: [WEB] HOST_TECHNIQUE.
CString TechnicalHost();
// The exchange server of the pupil search and the palmarès pages ([WEB]
// HOST_ECHANGE), as it is set.
CString ExchangeServer();
// Host names shown in the menu's texts.
CString ClubSiteName();
CString FederationSiteName();

// The signature of [WEB] LICENCE_SIGNATURE_FILE: 40 lowercase hexadecimal
// characters in a file of its owner only; false with the reason otherwise.
bool ReadLicenceSignature(std::string& signature, CString& why);

// A progress line in the error style.
void ErrorLine(CGridCtrlMessage* window, const CString& text);

}  // namespace concur_web
