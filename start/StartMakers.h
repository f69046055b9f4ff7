// What the start dialogs open of layers not built yet, through makers that
// those layers register: the edition menu (the editions). A maker not
// registered does nothing.
#pragma once

#include <functional>

class CBase;
class CWnd;

struct StartMakers {
  // The edition menu of an edition type ("_DEPART" for the start lists).
  std::function<void(const char* editionType, CBase* base, CWnd* parent)> showEditionMenu;
};

StartMakers& GetStartMakers();
