// What the competitor entry dialog opens of the dialogs built elsewhere: the
// bib assignment or the pursuit start (F7) and the competitor tools (F12).
// The layer that builds each registers it; a key whose maker is not
// registered says so, but for the bib assignment, which is opened directly
// unless a maker stands in. The dialog also registers itself
// with the person sources and the relay dialog, which open it from below.
#pragma once

#include <functional>

class CBase;
class CWnd;

struct ConcurMakers {
  // Two runs of a Nordic event: the pursuit start; otherwise the bibs.
  std::function<void(CWnd* parent, CBase* base)> assignBibs;
  std::function<void(CWnd* parent, CBase* base)> pursuitStart;
  std::function<void(CWnd* parent, CBase* base)> showTools;
};

ConcurMakers& GetConcurMakers();

// Registers the entry dialog with the layers below that open it (the relay
// dialog's F12, the federation list search's "Inscription").
void RegisterConcurWithLowerLayers();
