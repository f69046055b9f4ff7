#include "editions/menu/EditionEntry.h"

#include "platform/WinApp.h"
#include "platform/window/ModelessSlot.h"

namespace {

CModelessSlot& OwnSlot(int which) {
  static CModelessSlot slots[2];
  return slots[which];
}

}  // namespace

CModelessSlot& EditionMenuSlot() {
  CWinApp* app = AfxGetApp();
  CModelessSlot* slot = app ? app->GetEditionMenuSlot() : nullptr;
  return slot ? *slot : OwnSlot(0);
}

CModelessSlot& EditionConfigSlot() {
  CWinApp* app = AfxGetApp();
  CModelessSlot* slot = app ? app->GetEditionConfigSlot() : nullptr;
  return slot ? *slot : OwnSlot(1);
}

// The menu comes next; until then printing opens nothing.
void ShowEditionMenu(const CString&, CBase*, CWnd*) {}
