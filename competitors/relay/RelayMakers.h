// What the relay and team entry opens of the layers that register it: the
// bib assignment (F8), the leg swap's two letters (F9), the edition menu
// (F11) and the competitor entry dialog (F12). A key whose maker is not
// registered does nothing.
#pragma once

#include <functional>

#include "platform/CString.h"

class CBase;
class CWnd;

struct RelayMakers {
  std::function<void(CWnd* parent, CBase* base)> assignBibs;
  // False unless the person validated; the two letters otherwise.
  std::function<bool(CWnd* parent, CString& first, CString& second)> chooseLegs;
  std::function<void(CWnd* parent, CBase* base, const char* filter)> showEditions;
  std::function<void(CWnd* parent, CBase* base)> showCompetitors;
};

RelayMakers& GetRelayMakers();
