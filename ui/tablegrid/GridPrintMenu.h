// Printing a table grid from its context menu. The grid preview that does
// the printing stands above the toolkit (print/): it registers its menu and
// its opener here once, so that the table screens, below print/, offer the
// printing entries without reaching up.
#pragma once

#include "platform/CString.h"

class CGridCtrl;
class CGridCtrlTable;
class CMenu;
class CWnd;

struct GridPreviewHooks {
  // Appends the page-fit entries, commands 1000 to 1007.
  void (*appendMenu)(CMenu* menu) = nullptr;
  // Opens the preview of the grid for a choice from 0 to 7.
  bool (*open)(CWnd* parent, CGridCtrl* grid, const CString& title, int choice) = nullptr;
};
// Answers the one it replaces; an empty one removes it.
GridPreviewHooks SetGridPreviewHooks(const GridPreviewHooks& preview);

// The commands of the printing entries: the choice is the command - 1000.
enum : unsigned { ID_GRID_PREVIEW_FIRST = 1000, ID_GRID_PREVIEW_LAST = 1007 };

// Appends the printing entries to a context menu; nothing when no preview
// is registered.
void AppendGridPrintMenu(CMenu* menu);
// Runs a command of a context menu that holds the printing entries: a
// printing command opens the preview of the grid under `parent` and answers
// true; a preview that could not open and other commands answer false.
bool RunGridPrintCommand(unsigned command, CWnd* parent, CGridCtrl* grid, const CString& title);

// The context menu of a list screen's table grid, at the mouse:
// "Réorganisation Colonnes" (command 1, the grid's columns dialog) then the
// printing entries. Runs the choice and answers its command (0 when the
// menu is dismissed).
unsigned TrackTableGridMenu(CWnd* owner, CGridCtrlTable* grid, const CString& title);
