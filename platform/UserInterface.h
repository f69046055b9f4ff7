// Every message box and question of the system goes through one user.
// The host shows them on its terminal; tests put a ScriptedUser in place,
// which answers in order and keeps what was shown.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"

enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
  MB_APPLMODAL = 0x0000,
  MB_SYSTEMMODAL = 0x1000,
  MB_TASKMODAL = 0x2000,
  MB_TOPMOST = 0x40000,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct HWND__;

struct MessageBoxRequest {
  CString text;
  CString caption;
  unsigned type = MB_OK;
};

// The buttons of a message box type, in their order on screen.
std::vector<int> MessageBoxButtons(unsigned type);
// The caption of a message box's button ("Oui", "Annuler" ...).
const char* MessageBoxButtonName(int id);
// The answer of the default button of a message box type.
int MessageBoxDefault(unsigned type);

// A modal window waiting for the user (a dialog run by DoModal).
struct ModalRequest {
  HWND__* window = nullptr;
  CString caption;
  CString className;
  unsigned templateId = 0;
};

// A popup menu waiting for a choice; items of sub-menus are listed too.
struct MenuItemChoice {
  unsigned command = 0;
  CString text;
  bool enabled = true;
  bool checked = false;
};
// The menu as it is shown: commands, separators and sub-menus in order.
struct MenuEntry {
  enum Kind { Command, Separator, Submenu };
  Kind kind = Command;
  unsigned command = 0;
  CString text;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuEntry> entries;  // of a sub-menu
};
struct MenuRequest {
  std::vector<MenuItemChoice> items;  // every command, "Sub-menu > Item" for those of sub-menus
  std::vector<MenuEntry> entries;
  // Where the caller wants it, in screen coordinates: the corner that the
  // alignment names (the platform's TPM_ flags) is put at (x, y).
  bool placed = false;
  int x = 0, y = 0;
  unsigned align = 0;
};

// Text dragged with the mouse, waiting for the place where it is dropped.
struct DropRequest {
  CString text;
};
// Where the user lets the text go: a screen point and the keys held then
// (the window layer's MK_ bits); `drop` false cancels the drag.
struct DropAnswer {
  bool drop = false;
  int x = 0, y = 0;
  unsigned keys = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // A modal window has nothing left to do: the user acts on it (clicks,
  // keys, through the window layer's input) and answers true, or answers
  // false when it has nothing to do there (the window is then cancelled).
  virtual bool ActOnModal(const ModalRequest& request) { return false; }
  // The command picked in a popup menu, 0 for none.
  virtual unsigned ChooseMenuCommand(const MenuRequest& request) { return 0; }
  // Where dragged text is dropped; cancelled unless the user says.
  virtual DropAnswer ChooseDrop(const DropRequest& request) { return {}; }
  // The warning sound of a refused action (MessageBeep); silent by default.
  virtual void Beep(unsigned type) {}
  // A file the system wrote for the person (an export), opened with the
  // desktop's program for its type; false when there is no desktop to open
  // it on, and the caller says where the file is.
  virtual bool OpenFile(const CString& path) { return false; }
};

// The user of the process; the terminal user until one is set.
UserInterface& CurrentUser();
// Sets the user and returns the one it replaces (null restores the terminal).
UserInterface* SetCurrentUser(UserInterface* user);

// The application's name, the title of message boxes that name none.
const CString& AfxGetAppName();
void AfxSetAppName(const CString& name);

// A message box titled by the application.
int AfxMessageBox(const char* text, unsigned type = MB_OK);
// A message box with its own title, as a window shows it.
int ShowMessageBox(const char* text, const char* caption, unsigned type = MB_OK);
// A file the system wrote for the person in a place of its own choosing (an
// export into the data folder's Tmp): opened with the desktop's program for
// its type, or, with no desktop, its place said under `caption`.
void ShowWrittenFile(const CString& path, const char* caption);
// A line of the journal: the standard error, which the host keeps.
void JournalLine(const char* text);
// An error text of the engines without the statements it quotes (lines
// that begin with a statement's verb, or of more than 200 characters), for
// a message shown to a person.
CString WithoutStatements(const CString& error);

// Shows each box on standard error; answers from standard input when it is
// a terminal, otherwise with the default button.
class TerminalUser : public UserInterface {
 public:
  int MessageBox(const MessageBoxRequest& request) override;
  // Shows the window's caption; it is cancelled (no terminal form yet).
  bool ActOnModal(const ModalRequest& request) override;
  unsigned ChooseMenuCommand(const MenuRequest& request) override;
};

// A user that follows a script: each expected box, dialog and menu is
// handled in order. A box that the script did not expect is answered with
// its default button, an unexpected dialog is cancelled and an unexpected
// menu gets no choice; each is reported through the unexpected handler
// (tests make it a failure).
class ScriptedUser : public UserInterface {
 public:
  ScriptedUser();
  ~ScriptedUser() override;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // Expects a box whose text contains `textPart` (any text when empty).
  ScriptedUser& Expect(int answer, const CString& textPart = CString());
  // Expects a modal dialog whose caption contains `captionPart`; `act`
  // drives it (platform/window/ScriptedInput.h). A dialog still open after
  // its step needs a further step of its own.
  ScriptedUser& ExpectDialog(const CString& captionPart, std::function<void(HWND__*)> act);
  // Expects a popup menu and picks the command (it must be an enabled item).
  ScriptedUser& ExpectMenu(unsigned command);
  // Expects a drag of text and drops it at the screen point with the keys
  // held (MK_ bits).
  ScriptedUser& ExpectDrop(int x, int y, unsigned keys = 0);
  // Lets every further box through with its default button.
  ScriptedUser& AllowAny(bool allow = true);

  int MessageBox(const MessageBoxRequest& request) override;
  bool ActOnModal(const ModalRequest& request) override;
  unsigned ChooseMenuCommand(const MenuRequest& request) override;
  DropAnswer ChooseDrop(const DropRequest& request) override;
  // Kept, so that a test sees which refusals sounded.
  void Beep(unsigned type) override { m_beeps.push_back(type); }

  const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
  const std::vector<unsigned>& Beeps() const { return m_beeps; }
  int Pending() const { return static_cast<int>(m_script.size() - m_next); }
  void Clear();

  std::function<void(const CString& what)> onUnexpected;

 private:
  enum class Kind { Box, Dialog, Menu, Drop };
  struct Step {
    int answer;
    CString textPart;
    Kind kind = Kind::Box;
    std::function<void(HWND__*)> act{};
    DropAnswer drop{};
  };
  std::vector<Step> m_script;
  size_t m_next = 0;
  bool m_allowAny = false;
  std::vector<MessageBoxRequest> m_shown;
  std::vector<unsigned> m_beeps;
  UserInterface* m_previous;
};
