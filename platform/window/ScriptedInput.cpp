/*
 * Turns the steps of a scripted user into input on one window. Actions on a control look it up by
 * id, report a missing one and then do nothing; the others convert client points to screen points
 * and pass them to Input. Select is the exception: it drives the list by messages and sends the
 * parent the notifications itself.
 */
#include "platform/window/ScriptedInput.h"

#include <algorithm>

#include "platform/window/Controls.h"
#include "platform/window/WindowInternal.h"

namespace {

// The report reaches a handler only when the current user is a ScriptedUser with onUnexpected set;
// otherwise it is dropped.
void Complain(const CString& what) {
  UserInterface& user = CurrentUser();
  if (auto* scripted = dynamic_cast<ScriptedUser*>(&user); scripted && scripted->onUnexpected) scripted->onUnexpected(what);
}

}  // namespace

HWND DialogDriver::Control(int id) const { return GetDlgItem(m_window, id); }

// Control with a report on failure. It still returns null, so callers test the result before they
// act.
HWND DialogDriver::Need(int id) const {
  HWND control = Control(id);
  if (!control) {
    CString what;
    what.Format("no control %d in [%s]", id, GetWindowTextString(m_window).GetString());
    Complain(what);
  }
  return control;
}

void DialogDriver::Click(int id, unsigned modifiers) {
  if (HWND c = Need(id)) Input::LeftClick(Input::CenterOf(c), modifiers);
}

void DialogDriver::DoubleClick(int id) {
  if (HWND c = Need(id)) Input::LeftDoubleClick(Input::CenterOf(c));
}

void DialogDriver::RightClick(int id) {
  if (HWND c = Need(id)) Input::RightClick(Input::CenterOf(c));
}

void DialogDriver::MoveOver(int id) {
  if (HWND c = Need(id)) Input::MouseMove(Input::CenterOf(c));
}

void DialogDriver::MoveAt(POINT clientPoint) {
  POINT p = clientPoint;
  ClientToScreen(m_window, &p);
  Input::MouseMove(p);
}

void DialogDriver::Drag(POINT fromClient, POINT toClient, int steps) {
  POINT a = fromClient, b = toClient;
  ClientToScreen(m_window, &a);
  ClientToScreen(m_window, &b);
  // At least one step, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  Input::MouseMove(a);
  Input::LeftDown(a);
  // The points are computed from the start, so rounding does not add up and the last one is
  // exactly b. From x 10 to 50 in 4 steps the pointer passes 20, 30, 40 and 50.
  for (int i = 1; i <= steps; ++i)
    Input::MouseMove(POINT{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  Input::LeftUp(b);
}

void DialogDriver::ClickAt(POINT clientPoint, unsigned modifiers) {
  POINT p = clientPoint;
  ClientToScreen(m_window, &p);
  Input::LeftClick(p, modifiers);
}

void DialogDriver::Focus(int id) {
  if (HWND c = Need(id)) SetFocus(c);
}

void DialogDriver::Press(int vk, unsigned modifiers) { Input::PressKey(vk, modifiers); }

void DialogDriver::Type(const CString& text) { Input::TypeText(text); }

void DialogDriver::TypeInto(int id, const CString& text) {
  HWND c = Need(id);
  if (!c) return;
  SetFocus(c);
  // The range 0 to -1 selects the whole text, so that the delete below removes it in one key
  // press.
  SendMessage(c, EM_SETSEL, 0, -1);
  // A combo box's edit text is replaced by clearing it first.
  if (GetClassNameText(c).CompareNoCase("ComboBox") == 0)
    for (int n = GetWindowTextLength(c); n > 0; --n) Input::TypeText(CString('\b'));
  else if (GetWindowTextLength(c) > 0)
    Input::PressKey(VK_DELETE);
  Input::TypeText(text);
}

void DialogDriver::Select(int id, const CString& text) {
  HWND c = Need(id);
  if (!c) return;
  SetFocus(c);
  const bool combo = GetClassNameText(c).CompareNoCase("ComboBox") == 0;
  // A start index of -1 searches from the first entry, and the match is on the whole text, not on
  // a prefix.
  int index = static_cast<int>(SendMessage(c, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.GetString())));
  if (index < 0) {
    Complain("no entry [" + text + "] in the list");
    return;
  }
  HWND parent = GetParent(c);
  const UINT id16 = static_cast<UINT>(GetDlgCtrlID(c));
  if (combo) {
    SendMessage(c, CB_SHOWDROPDOWN, TRUE);
    SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(index));
    // The selection is set by message, so the parent is told here, with the control's id in the
    // low word and the notification code in the high word.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id16, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
    SendMessage(c, CB_SHOWDROPDOWN, FALSE);
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id16, CBN_SELENDOK), reinterpret_cast<LPARAM>(c));
  } else {
    SendMessage(c, LB_SETCURSEL, static_cast<WPARAM>(index));
    // A list box without LBS_NOTIFY does not report to its parent, so the driver stays silent too.
    if (GetWindowLong(c, GWL_STYLE) & LBS_NOTIFY)
      SendMessage(parent, WM_COMMAND, MAKEWPARAM(id16, LBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
  }
  // Lets messages posted by the parent's handlers run before the call returns.
  PumpWaitingMessages();
}

void DialogDriver::Wheel(int delta) { Input::Wheel(Input::CenterOf(m_window), delta); }

CString DialogDriver::Text(int id) const { return GetWindowTextString(Control(id)); }
bool DialogDriver::IsChecked(int id) const { return IsDlgButtonChecked(m_window, id) == BST_CHECKED; }
bool DialogDriver::IsEnabled(int id) const { return IsWindowEnabled(Control(id)); }
bool DialogDriver::IsVisible(int id) const { return IsWindowVisible(Control(id)); }
// A dialog whose modal loop has been ended counts as closed even while its window record still
// exists.
bool DialogDriver::IsOpen() const {
  HWND__* r = windowlayer::Record(m_window);
  return r && !r->modalEnded;
}
