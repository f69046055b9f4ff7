// The edition type of a competition (the name of its menu file
// "Edition\<TYPE>.INI") and the classes of edition codes.
#pragma once

#include "platform/CString.h"

class CBase;

// The type of the event and first race loaded in the base; empty when the
// competition has no edition menu. With withEventTypes the registration,
// head-to-head and duel types are tested first.
CString GetEditionType(CBase* base, bool withEventTypes = false);

// Edition kinds of a code.
enum EditionKind : int {
  kEditionOther = 0,
  kEditionEtiquette = 1,
  kEditionParticipant = 2,
  kEditionDepart = 3,
  kEditionResultat = 4,
  kEditionHomologation = 5,
  kEditionEquipe = 6,
  kEditionGroupe = 7,
  kEditionChrono = 10,
};
// The first kind found in the order of the menu.
int GetEditionKindMenu(const char* code);
// The last kind found testing all of them, as the chronometry dispatcher does.
int GetEditionKindDispatch(const char* code);
