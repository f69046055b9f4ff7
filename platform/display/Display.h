// The desktop behind the window layer: with an X display open, every
// visible top-level window of the layer is a window of the desktop, painted
// from the same drawing calls as the layer's pictures, and the desktop's
// keyboard, mouse, focus, window manager, cursor and clipboard reach the
// layer as its own input and messages. Without it (the default) the layer
// stays headless and nothing here runs.
//
// The layer is the truth: after each batch of events the desktop is brought
// in line with it (Sync). The window manager's moves and sizes go the other
// way, through SetWindowPos, so the windows hear WM_MOVE and WM_SIZE.
#pragma once

#include <string>

#include "platform/UserInterface.h"
#include "platform/window/Window.h"

namespace display {

// Opens the X display of that name (null: $DISPLAY); false when there is
// none or it cannot be reached. The layer's screen takes the display's size.
bool Open(const char* name = nullptr);
bool IsOpen();
// Destroys the desktop's windows and closes the display; the layer's
// windows stay, headless.
void Close();
// What a program of the system calls at its start: opens $DISPLAY unless
// NIVALO_HEADLESS is set (the tests set it), and makes the person at the
// desktop the user of message boxes, dialogs and menus. False: headless.
bool StartFromEnvironment();

// Brings the desktop in line with the layer: windows made, shown, hidden,
// moved, sized, titled, raised and focused, the cursor shape set, and every
// window whose contents changed painted again.
void Sync();
// Handles the desktop's waiting events; when none waits, sleeps until one
// comes, the layer's next timer is due or `timeoutMs` passes (-1: no limit).
// The layer's queue is pumped and the desktop synced afterwards. False when
// the display is not open.
bool ProcessEvents(int timeoutMs);
// Waits until the X server has carried out every request sent so far, so
// that another connection reading the screen sees the painting done.
void WaitForServer();
// Runs the desktop's loop until no top-level window of the layer is visible
// (modeless windows, a program's main window).
void RunUntilNoWindowShown();

// The desktop's window that shows a top-level window (0: none yet).
unsigned long DesktopWindowOf(HWND hwnd);
// How many times the desktop's window of a top-level window was painted.
int DesktopPaintCount(HWND hwnd);

// The person at the desktop: modal loops wait for the desktop's events,
// message boxes and popup menus are windows of their own, and dragged text
// follows the pointer until the button is let go.
class DesktopUser : public UserInterface {
 public:
  int MessageBox(const MessageBoxRequest& request) override;
  bool ActOnModal(const ModalRequest& request) override;
  unsigned ChooseMenuCommand(const MenuRequest& request) override;
  DropAnswer ChooseDrop(const DropRequest& request) override;
  void Beep(unsigned type) override;
  bool OpenFile(const CString& path) override;
};

// Rings the desktop's bell (nothing when the display is not open).
void Bell();

// The desktop's key of an X key symbol: the layer's virtual key (0 for a key
// that only types), from the symbols of the key without and with Shift.
int VirtualKeyOf(unsigned long plainSym, unsigned long shiftedSym);
// The Windows-1252 text of a key symbol that X gave no text for (keypad,
// symbols beyond Latin-1 such as the euro sign); empty when it has none.
CString TextOfKeySym(unsigned long sym);

}  // namespace display
