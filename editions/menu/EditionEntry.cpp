/*
 * Chooses between the modeless menu and the modal chooser by the base's edition type, and finds
 * the slots that hold the modeless windows, the application's own first.
 */
#include "editions/menu/EditionEntry.h"

#include "editionfiles/EditionType.h"
#include "editions/menu/EditionMenu.h"
#include "platform/WinApp.h"
#include "platform/window/ModelessSlot.h"

namespace {

// which must be 0 (menu) or 1 (configuration); it is not checked.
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

void ShowEditionMenu(const CString& filter, CBase* base, CWnd* parent) {
  const CString type = GetEditionType(base, true);
  if (type.IsEmpty()) {
    RunEditionChooser(filter, base, parent);
    return;
  }
  // The menu stands over the host's window whoever asked for it, and
  // replaces the one opened before, open or closed.
  auto* menu = new CEditionMenu(base, type, filter);
  // The slot is given the new menu before its window is created, so the earlier menu has already
  // been replaced when the new one appears.
  EditionMenuSlot().Reset(menu);
  CWinApp* app = AfxGetApp();
  CWnd* host = app ? app->GetHostWnd() : nullptr;
  if (menu->Create(IDD_EDITION_MENU, host)) menu->ShowWindow(SW_SHOW);
}
