// The host's duplication and merge command: the choice dialog, then the
// chosen duplication or merge, the export's event current again after it.
#pragma once

class CBase;
class CWnd;

// The event and its races are loaded; -1 when the dialog is cancelled or
// the job refused, cancelled or undone, 1 once it went through.
int RunDupliFusion(CBase* base, CWnd* parent, int code);
