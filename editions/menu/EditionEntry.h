// Where every printed edition of a competition starts: the modeless edition
// menu of the competition's edition type, or the modal chooser when it has
// none. The filter ("_PARTICIPANT", "_DEPART", "_HOMOLOGATION" or empty)
// preselects the first edition whose code contains it.
#pragma once

#include "platform/CString.h"

class CBase;
class CWnd;

void ShowEditionMenu(const CString& filter, CBase* base, CWnd* parent);
