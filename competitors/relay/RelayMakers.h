// What the relay and team entry opens of the layers that register it: the
// edition menu (F11) and the competitor entry dialog (F12), which do nothing
// unregistered. The bib assignment (F8) and the leg swap's two letters (F9)
// are dialogs of a lower layer, opened directly unless a maker stands in.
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
