/*
 * Builds a table grid's context menu at the mouse and runs the choice, reaching the preview
 * through two callbacks held in one file-wide variable.
 */
#include "ui/tablegrid/GridPrintMenu.h"

#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "platform/window/Window.h"
#include "ui/tablegrid/GridCtrlTable.h"

namespace {
GridPreviewHooks g_preview;
constexpr unsigned kArrangeColumns = 1;
}  // namespace

GridPreviewHooks SetGridPreviewHooks(const GridPreviewHooks& preview) {
  const GridPreviewHooks previous = g_preview;
  g_preview = preview;
  return previous;
}

void AppendGridPrintMenu(CMenu* menu) {
  if (menu && g_preview.appendMenu) g_preview.appendMenu(menu);
}

bool RunGridPrintCommand(unsigned command, CWnd* parent, CGridCtrl* grid, const CString& title) {
  // The range test comes before the unsigned subtraction, so it cannot wrap: 1003 becomes choice
  // 3, while 0 or 1 answers false.
  if (command < ID_GRID_PREVIEW_FIRST || command > ID_GRID_PREVIEW_LAST || !g_preview.open) return false;
  return g_preview.open(parent, grid, title, static_cast<int>(command - ID_GRID_PREVIEW_FIRST));
}

unsigned TrackTableGridMenu(CWnd* owner, CGridCtrlTable* grid, const CString& title) {
  if (!grid) return 0;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kArrangeColumns, "Réorganisation Colonnes"_w);
  AppendGridPrintMenu(&menu);
  POINT at;
  GetCursorPos(&at);
  // TPM_RETURNCMD makes the call return the chosen identifier instead of sending WM_COMMAND; the
  // grid serves as the menu's window when `owner` is null.
  const auto command =
      static_cast<unsigned>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, owner ? owner : grid));
  menu.DestroyMenu();
  if (command == kArrangeColumns) CGridCtrlTable::ShowColumnsDialog(owner, grid);
  else RunGridPrintCommand(command, owner, grid, title);
  return command;
}
