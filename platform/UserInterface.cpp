/*
 * Routes message boxes, dialogs, menus and drags to one current user object, which is the terminal
 * unless another is set. The free functions build a request and pass it to CurrentUser.
 * TerminalUser prints to stderr and asks on stdin where it can. ScriptedUser installs itself for
 * its lifetime and answers from a queue of steps, taken strictly in order through m_next.
 */
#include "UserInterface.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Paths.h"
#include "cp1252.h"

namespace {

TerminalUser& Terminal() {
  static TerminalUser user;
  return user;
}

// Null stands for the terminal user. Being a static inside a function, the pointer is ready even
// for calls made while globals are still being constructed.
UserInterface*& Current() {
  static UserInterface* user = nullptr;
  return user;
}

CString& AppName() {
  static CString name("nivalo");
  return name;
}

}  // namespace

// The order matters: the default-button index and the number typed at the terminal both count
// along this list.
std::vector<int> MessageBoxButtons(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

const char* MessageBoxButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Annuler";
    case IDABORT: return "Abandonner";
    case IDRETRY: return "Réessayer"_w;
    case IDIGNORE: return "Ignorer";
    case IDYES: return "Oui";
    case IDNO: return "Non";
    default: return "?";
  }
}

int MessageBoxDefault(unsigned type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  // The default button is stored in bits 8 to 11. MB_YESNO with MB_DEFBUTTON2 (0x100) gives index
  // 1, so IDNO; an index past the last button falls back to the first.
  size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

UserInterface& CurrentUser() { return Current() ? *Current() : Terminal(); }

// Returns the user replaced, so that the caller can put it back later; null brings the terminal
// back.
UserInterface* SetCurrentUser(UserInterface* user) {
  UserInterface* previous = Current();
  Current() = user;
  return previous;
}

const CString& AfxGetAppName() { return AppName(); }
void AfxSetAppName(const CString& name) { AppName() = name; }

int AfxMessageBox(const char* text, unsigned type) { return ShowMessageBox(text, AfxGetAppName(), type); }

int ShowMessageBox(const char* text, const char* caption, unsigned type) {
  MessageBoxRequest request{CString(text), CString(caption), type};
  return CurrentUser().MessageBox(request);
}

void ShowWrittenFile(const CString& path, const char* caption) {
  // The message with the file's Linux path appears only when the current user does not open the
  // file.
  if (CurrentUser().OpenFile(path)) return;
  const CString text = CString("Fichier enregistré : "_w) + cp1252::FromUtf8(Paths::ForReading(path)).c_str();
  ShowMessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
}

void JournalLine(const char* text) { std::fprintf(stderr, "%s\n", cp1252::ToUtf8(text ? text : "").c_str()); }

// Drops the lines that begin with an SQL verb, in either case, or are longer than 200 characters.
// "Erreur\nupdate t" becomes "Erreur\n". Each kept line gets a line end, even if the last one had
// none.
CString WithoutStatements(const CString& error) {
  CString kept;
  int start = 0;
  while (start < error.GetLength()) {
    int end = error.Find('\n', start);
    if (end < 0) end = error.GetLength();
    const CString line = error.Mid(start, end - start);
    // Seven characters hold a six-letter verb and its blank, so "Updated" is not taken for a
    // statement; "REPLACE" fills all seven and is matched without a blank.
    CString verb = line.Left(7);
    verb.MakeUpper();
    const bool statement = verb.Left(7) == "UPDATE " || verb.Left(7) == "INSERT " || verb.Left(7) == "DELETE " ||
                           verb.Left(7) == "SELECT " || verb.Left(7) == "REPLACE" || line.GetLength() > 200;
    if (!statement) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

int TerminalUser::MessageBox(const MessageBoxRequest& request) {
  std::vector<int> buttons = MessageBoxButtons(request.type);
  int answer = MessageBoxDefault(request.type);
  std::string line = "[" + cp1252::ToUtf8(request.caption.str()) + "] " + cp1252::ToUtf8(request.text.str());
  std::fprintf(stderr, "%s\n", line.c_str());
  // The question is put only when there is a choice and stdin is a terminal; otherwise the default
  // is returned without waiting.
  if (buttons.size() > 1 && isatty(STDIN_FILENO)) {
    for (size_t i = 0; i < buttons.size(); ++i)
      std::fprintf(stderr, "  %zu) %s\n", i + 1, cp1252::ToUtf8(MessageBoxButtonName(buttons[i])).c_str());
    std::string reply;
    if (std::getline(std::cin, reply)) {
      // Text that is not a number reads as 0, which is outside 1 to the number of buttons, so the
      // default stands.
      size_t choice = std::strtoul(reply.c_str(), nullptr, 10);
      if (choice >= 1 && choice <= buttons.size()) answer = buttons[choice - 1];
    }
  }
  return answer;
}

// The previous user is kept and restored by the destructor, so nested scripted users must end in
// reverse order of their making.
ScriptedUser::ScriptedUser() : m_previous(SetCurrentUser(this)) {}

ScriptedUser::~ScriptedUser() { SetCurrentUser(m_previous); }

ScriptedUser& ScriptedUser::Expect(int answer, const CString& textPart) {
  m_script.push_back({answer, textPart});
  return *this;
}

ScriptedUser& ScriptedUser::ExpectDialog(const CString& captionPart, std::function<void(HWND__*)> act) {
  m_script.push_back({0, captionPart, Kind::Dialog, std::move(act)});
  return *this;
}

ScriptedUser& ScriptedUser::ExpectMenu(unsigned command) {
  // The command travels in the answer field and is cast back in ChooseMenuCommand.
  m_script.push_back({static_cast<int>(command), CString(), Kind::Menu, nullptr});
  return *this;
}

ScriptedUser& ScriptedUser::ExpectDrop(int x, int y, unsigned keys) {
  Step step{0, CString(), Kind::Drop, nullptr};
  step.drop = DropAnswer{true, x, y, keys};
  m_script.push_back(step);
  return *this;
}

DropAnswer ScriptedUser::ChooseDrop(const DropRequest& request) {
  // Only a step of the right kind at the head of the queue is used up; otherwise it stays for a
  // later request and an empty answer is returned.
  if (m_next < m_script.size() && m_script[m_next].kind == Kind::Drop) return m_script[m_next++].drop;
  if (onUnexpected) onUnexpected("drag of [" + request.text + "]");
  return {};
}

ScriptedUser& ScriptedUser::AllowAny(bool allow) {
  m_allowAny = allow;
  return *this;
}

// Empties the script and the records, but leaves m_allowAny and onUnexpected as they are.
void ScriptedUser::Clear() {
  m_script.clear();
  m_next = 0;
  m_shown.clear();
  m_beeps.clear();
}

int ScriptedUser::MessageBox(const MessageBoxRequest& request) {
  // Recorded before matching, so unexpected boxes are in the list as well.
  m_shown.push_back(request);
  if (m_next < m_script.size()) {
    const Step& step = m_script[m_next];
    // An empty text part accepts every box. A step that does not match is not skipped, and the box
    // gets its default button.
    if (step.kind == Kind::Box && (step.textPart.IsEmpty() || request.text.Find(step.textPart) >= 0)) {
      ++m_next;
      return step.answer;
    }
  }
  if (!m_allowAny && onUnexpected) onUnexpected("message box [" + request.caption + "] " + request.text);
  return MessageBoxDefault(request.type);
}

bool ScriptedUser::ActOnModal(const ModalRequest& request) {
  if (m_next < m_script.size()) {
    Step& step = m_script[m_next];
    if (step.kind == Kind::Dialog && (step.textPart.IsEmpty() || request.caption.Find(step.textPart) >= 0)) {
      // The advance must come before the action, or a nested dialog would meet this same step
      // again. The action is copied because adding steps or clearing the script inside it would
      // leave the reference to the step dangling.
      ++m_next;
      // The step may open nested dialogs and boxes, which take the next steps.
      std::function<void(HWND__*)> act = step.act;
      if (act) act(request.window);
      return true;
    }
  }
  if (onUnexpected) onUnexpected("dialog [" + request.caption + "]");
  return false;
}

unsigned ScriptedUser::ChooseMenuCommand(const MenuRequest& request) {
  if (m_next < m_script.size() && m_script[m_next].kind == Kind::Menu) {
    unsigned command = static_cast<unsigned>(m_script[m_next].answer);
    ++m_next;
    // The step is already used up here. A command that is missing or disabled is reported and
    // gives 0, as if nothing had been chosen.
    for (const MenuItemChoice& item : request.items)
      if (item.command == command && item.enabled) return command;
    if (onUnexpected) {
      CString what;
      what.Format("menu without the enabled command %u", command);
      onUnexpected(what);
    }
    return 0;
  }
  if (onUnexpected) {
    CString what = "menu";
    for (const MenuItemChoice& item : request.items) what += " [" + item.text + "]";
    onUnexpected(what);
  }
  return 0;
}

bool TerminalUser::ActOnModal(const ModalRequest& request) {
  std::fprintf(stderr, "[%s] (fenêtre annulée)\n", cp1252::ToUtf8(request.caption.str()).c_str());
  return false;
}

// Nothing is asked at the terminal; 0 means that no command was chosen.
unsigned TerminalUser::ChooseMenuCommand(const MenuRequest& request) { return 0; }
