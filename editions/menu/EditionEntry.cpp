#include "editions/menu/EditionEntry.h"

// The menu and the chooser come next; until then printing opens nothing.
void ShowEditionMenu(const CString&, CBase*, CWnd*) {}
