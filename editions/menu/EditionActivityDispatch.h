// The edition menu's branches of one activity: the codes of a sport that
// prepare a dialog or a document of their own before the kind branches.
#pragma once

#include "platform/CString.h"

class CEditionMenu;

// The selected edition as the dispatch reads it.
struct MenuEdition {
  CString code;
  int type = 0;
  CString file;
  int kind = 0;
  CString label;
};

// The branch of the competition's activity; true when it handled the
// edition (a cancelled preparation counts as handled).
bool PrintActivityEdition(CEditionMenu& menu, const MenuEdition& edition);
// A Nordic relay race: the race's discipline of sex "R" or "P".
bool IsRelayRace(CEditionMenu& menu);
