// Where every printed edition of a competition starts: the modeless edition
// menu of the competition's edition type, or the modal chooser when it has
// none. The filter ("_PARTICIPANT", "_DEPART", "_HOMOLOGATION" or empty)
// preselects the first edition whose code contains it.
#pragma once

#include "platform/CString.h"

class CBase;
class CModelessSlot;
class CWnd;

void ShowEditionMenu(const CString& filter, CBase* base, CWnd* parent);

// The modal edition chooser of a competition without an edition type; the
// filter, when not empty, is its preselection.
void RunEditionChooser(const CString& filter, CBase* base, CWnd* parent);

// The application's one edition menu and one configuration window (a slot of
// this library's own when no application object holds them).
CModelessSlot& EditionMenuSlot();
CModelessSlot& EditionConfigSlot();
