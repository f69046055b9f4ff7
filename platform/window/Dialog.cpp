/*
 * Builds dialogs from templates registered by id, runs them, and moves data between their controls
 * and variables. CDialog::DoModal and CDialog::Create find a template and pass it to
 * CreateDialogFromTemplate, which makes the window and its controls and then sends WM_INITDIALOG.
 * A modal dialog stays in RunModalLoop until EndDialog marks the window's record; that mark is how
 * handlers and loop communicate. IsDialogMessage turns Tab, arrows, Enter and Escape into focus
 * moves and WM_COMMAND messages, which come back to CDialog::OnCmdMsg. The DDX_ and DDV_ functions
 * take their direction from m_bSaveAndValidate and leave by an exception when a value is refused.
 */
#include "platform/window/Dialog.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/window/Controls.h"
#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// Four horizontal or eight vertical dialog units make one base unit, here 6 by 13 pixels. The
// values are fixed and do not follow the font of a dialog.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// A static inside the function exists from the first call on, so registrations made by static
// initialisers work in whatever order they run. Map nodes do not move, so pointers to templates
// survive later insertions.
std::map<UINT, DialogTemplate>& Templates() {
  static std::map<UINT, DialogTemplate> templates;
  return templates;
}

// Modal loops nest, the innermost being last; RunModalLoop pushes and pops in pairs.
std::vector<HWND>& ModalStack() {
  static std::vector<HWND> stack;
  return stack;
}

struct DialogState : ClassData {
  // 0 means that no default was set, and DM_GETDEFID then looks for a button with the default
  // style.
  UINT defId = 0;
  HWND savedFocus = nullptr;
};

// Tests the control's own WS_VISIBLE bit and not IsWindowVisible, which also looks at the parents.
// The first tab stop is sought while the dialog is still hidden, and with IsWindowVisible no
// control would qualify then.
bool CanTakeFocus(HWND h) {
  return IsWindow(h) && (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h);
}

// Check boxes, radio buttons and group boxes are of class "Button" too, so the type bits decide.
// Enter on a check box thus goes to the default button.
bool IsPushButton(HWND h) {
  if (GetClassNameText(h).CompareNoCase("Button") != 0) return false;
  DWORD type = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

void SelectAllIfEdit(HWND h) {
  if (SendMessage(h, WM_GETDLGCODE) & DLGC_HASSETSEL) SendMessage(h, EM_SETSEL, 0, -1);
}

// The dialog a control belongs to: its nearest parent running the dialog
// manager.
HWND DialogOf(HWND control) {
  // The walk starts at the window itself, so a dialog is its own answer, and a control on a nested
  // dialog gets the inner one.
  for (HWND h = control; h; h = ::GetParent(h))
    if (GetClassNameText(h) == "#32770") return h;
  return nullptr;
}

// A disabled button beeps and sends nothing. A missing one still sends the command, with a null
// lParam, so Escape works in a dialog that has no Cancel button.
void ClickCommand(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

}  // namespace

// Stores a copy; a second registration under the same id replaces the first.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) { Templates()[dialogTemplate.id] = dialogTemplate; }

std::vector<const DialogTemplate*> RegisteredDialogTemplates() {
  std::vector<const DialogTemplate*> all;
  for (const auto& [id, t] : Templates()) all.push_back(&t);
  return all;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

BOOL MapDialogRect(HWND, RECT* rect) {
  if (!rect) return FALSE;
  rect->left = MulDiv(rect->left, kBaseUnitX, 4);
  rect->right = MulDiv(rect->right, kBaseUnitX, 4);
  rect->top = MulDiv(rect->top, kBaseUnitY, 8);
  rect->bottom = MulDiv(rect->bottom, kBaseUnitY, 8);
  return TRUE;
}

// Returns null when the window or one of its controls cannot be made, or when the dialog was
// destroyed while handling WM_INITDIALOG.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, WNDPROC proc, CWnd* object) {
  windowlayer::EnsureStandardClasses();
  // Created hidden whatever the template says; the window is shown at the end, once its controls
  // exist and are initialised.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle | WS_EX_CONTROLPARENT | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  CRect client(0, 0, t.cx, t.cy);
  MapDialogRect(nullptr, &client);
  // The template gives the client size. AdjustWindowRectEx adds border and caption around it,
  // moving left and top below 0, so from here on just the width and height of frame are used.
  CRect frame = client;
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  CRect origin(t.x, t.y, t.x, t.y);
  MapDialogRect(nullptr, &origin);
  int x = origin.left, y = origin.top;
  if (!(style & WS_CHILD)) {
    // A top-level dialog is centred on request, or when its template position is 0,0: over the
    // visible owner's top-level window, else on the screen. With an area starting at 100 and 1000
    // wide, a frame 300 wide goes to 100 + 350 = 450.
    if ((style & DS_CENTER) || (t.x == 0 && t.y == 0)) {
      CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
      if (parent && IsWindowVisible(parent)) GetWindowRect(GetAncestorTopLevel(parent), &area);
      x = area.left + (area.Width() - frame.Width()) / 2;
      y = area.top + (area.Height() - frame.Height()) / 2;
    } else if (parent) {
      // Other top-level positions are relative to the owner's client area and must become screen
      // coordinates. A child dialog skips this, since its position already refers to its parent.
      POINT o{0, 0};
      ClientToScreen(parent, &o);
      x += o.x;
      y += o.y;
    }
  }
  if (object) windowlayer::SetPendingObject(object);
  HWND dialog = CreateWindowEx(exStyle, "#32770", t.caption, style, x, y, frame.Width(), frame.Height(), parent,
                               nullptr, AfxGetInstanceHandle(), nullptr);
  // Cleared before the controls are created below, and also after a failure, so the object is not
  // left pending for some other window.
  windowlayer::SetPendingObject(nullptr);
  if (!dialog) return nullptr;
  if (proc && !object) SetWindowProc(dialog, proc);
  for (const DialogControl& c : t.controls) {
    // Edges are converted, not sizes, so neighbours still touch after rounding: a control from 0
    // to 7 units ends at pixel 11, and one starting at 7 begins at pixel 11.
    CRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
    MapDialogRect(dialog, &r);
    DWORD controlStyle = c.style | WS_CHILD | (c.visible ? WS_VISIBLE : 0);
    // The mask keeps 16 bits of the id, so a template id of -1 becomes 0xFFFF.
    HWND control = CreateWindowEx(c.exStyle, c.className, c.caption, controlStyle, r.left, r.top, r.Width(),
                                  r.Height(), dialog, ControlId(static_cast<UINT>(c.id) & 0xFFFF),
                                  AfxGetInstanceHandle(), nullptr);
    // A template naming a class that does not exist makes no dialog.
    if (!control) {
      DestroyWindow(dialog);
      return nullptr;
    }
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer asks for the default focus; zero means the handler placed the focus itself.
  // The handler may also have destroyed windows, hence the IsWindow tests here and below.
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && first && IsWindow(first)) {
    SetFocus(first);
    SelectAllIfEdit(first);
  }
  if (IsWindow(dialog) && (t.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
  auto isStop = [](HWND c) { return CanTakeFocus(c) && (GetWindowLong(c, GWL_STYLE) & WS_TABSTOP); };
  // Also covers a dialog without children, so n is not 0 in the remainders below.
  if (std::none_of(all.begin(), all.end(), isStop)) return nullptr;
  // The control of the dialog that holds the focus (a combo's edit, a
  // grid's in-place editor), and from there the next stop in the order of
  // the controls, whether or not the control itself is a stop: a radio
  // button reached by the arrows is followed by the stop after its group.
  HWND from = control;
  while (from && ::GetParent(from) && ::GetParent(from) != dialog) from = ::GetParent(from);
  auto it = std::find(all.begin(), all.end(), from);
  const size_t n = all.size();
  // Without a known starting control, the start is chosen so that one step lands on the proper
  // end: from n - 1 forward to 0, or from 0 back to n - 1.
  size_t i = it == all.end() ? (previous ? 0 : n - 1) : static_cast<size_t>(it - all.begin());
  for (size_t step = 1; step <= n; ++step) {
    // Adding n * 2 keeps the unsigned value from dropping below 0: with i = 0, n = 5 and step = 1,
    // 9 % 5 gives 4, the last control.
    const size_t at = previous ? (i + n * 2 - step) % n : (i + step) % n;
    if (it != all.end() && all[at] == from) break;
    if (isStop(all[at])) return all[at];
  }
  // Reached after a full circle: a control that is the sole stop is its own successor.
  return it != all.end() && isStop(from) ? from : nullptr;
}

namespace {

// The first control of the group a control of the dialog belongs to.
HWND GroupLeader(HWND dialog, HWND control) {
  // The first child leads a group even without WS_GROUP. For children A, B, C, D with the flag on
  // C, B belongs to A and D to C. A window that is not a direct child gives null.
  HWND leader = nullptr;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!leader || (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) leader = c;
    if (c == control) return leader;
  }
  return nullptr;
}

// The next stop of Tab or Shift+Tab: a group of radio buttons is one stop,
// left as a whole.
HWND NextTabStop(HWND dialog, HWND focus, bool previous) {
  // Climbs from an inner window, such as the edit of a combo, to the direct child of the dialog,
  // since groups are made of direct children.
  HWND from = focus;
  while (from && ::GetParent(from) && ::GetParent(from) != dialog) from = ::GetParent(from);
  const bool inRadioGroup = from && (SendMessage(from, WM_GETDLGCODE) & DLGC_RADIOBUTTON);
  const HWND group = inRadioGroup ? GroupLeader(dialog, from) : nullptr;
  HWND next = GetNextDlgTabItem(dialog, focus, previous);
  // Skips the remaining stops of the radio group being left: with three radio stops followed by
  // OK, Tab on the first goes to OK. The test on first ends the loop when no stop lies outside the
  // group.
  for (HWND first = next; next && group && next != from && GroupLeader(dialog, next) == group;) {
    next = GetNextDlgTabItem(dialog, next, previous);
    if (next == first) break;
  }
  return next;
}

// Tab into a group of radio buttons lands on its checked button.
HWND CheckedRadioOfGroup(HWND dialog, HWND stop) {
  if (!(SendMessage(stop, WM_GETDLGCODE) & DLGC_RADIOBUTTON)) return stop;
  if (SendMessage(stop, BM_GETCHECK) == BST_CHECKED) return stop;
  // Goes round the group once and ends on returning to stop, which is kept when no radio button is
  // checked.
  for (HWND c = GetNextDlgGroupItem(dialog, stop, FALSE); c && c != stop; c = GetNextDlgGroupItem(dialog, c, FALSE))
    if ((SendMessage(c, WM_GETDLGCODE) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK) == BST_CHECKED) return c;
  return stop;
}

}  // namespace

// A group runs from the nearest control at or before this one with WS_GROUP up to the next control
// with it. The step wraps at both ends; a window that is not a direct child gives null.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
  auto it = std::find(all.begin(), all.end(), control);
  if (it == all.end()) return nullptr;
  size_t start = static_cast<size_t>(it - all.begin());
  while (start > 0 && !(GetWindowLong(all[start], GWL_STYLE) & WS_GROUP)) --start;
  size_t end = start + 1;
  while (end < all.size() && !(GetWindowLong(all[end], GWL_STYLE) & WS_GROUP)) ++end;
  std::vector<HWND> group;
  // The control itself is kept even if disabled or hidden, so its position is found and the group
  // is not empty.
  for (size_t i = start; i < end; ++i)
    if (CanTakeFocus(all[i]) || all[i] == control) group.push_back(all[i]);
  auto pos = std::find(group.begin(), group.end(), control);
  size_t i = static_cast<size_t>(pos - group.begin()), n = group.size();
  return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

// Only leaves a mark and the result. The loop stops when it next tests the mark, and the window
// still exists until its owner destroys it, as DoModal does.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  HWND__* r = windowlayer::Record(dialog);
  if (!r) return FALSE;
  r->modalEnded = true;
  r->modalResult = result;
  return TRUE;
}

void EndModalLoop(HWND window, INT_PTR result) { EndDialog(window, result); }

// Gives the innermost dialog being run, or null when none is.
HWND GetRunningModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

INT_PTR RunModalLoop(HWND window) { return RunModalLoop(window, {}, false); }

// Returns the result given to EndDialog, or -1 when the window has no record. With untilHidden
// set, hiding the window ends the run as well.
INT_PTR RunModalLoop(HWND window, const std::function<bool(MSG&)>& filter, bool untilHidden) {
  HWND__* r = windowlayer::Record(window);
  if (!r) return -1;
  // A window of its own loop outlives a run: an end of an earlier run is not this one's.
  if (untilHidden) r->modalEnded = false;
  ModalStack().push_back(window);
  // The filter of an enclosing loop is kept in outer and put back after the run, so nested loops
  // do not lose it.
  auto outer = SetRunningFilter(filter);
  while (IsWindow(window) && !r->modalEnded && (!untilHidden || IsWindowVisible(window))) {
    // The request below is made only when PumpMessage returns false; otherwise the loop conditions
    // are tested again first.
    if (PumpMessage()) continue;
    ModalRequest request;
    request.window = window;
    request.caption = GetWindowTextString(window);
    request.className = GetClassNameText(window);
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window))) request.templateId = dialog->GetTemplateId();
    // When the request is not acted on, the dialog is cancelled so the loop cannot go on for ever.
    // The window is tested again because ActOnModal may already have ended or destroyed it.
    if (!CurrentUser().ActOnModal(request) && IsWindow(window) && !r->modalEnded) EndDialog(window, IDCANCEL);
  }
  SetRunningFilter(std::move(outer));
  ModalStack().pop_back();
  // A window destroyed without EndDialog gives -1; one that was ended first keeps its result even
  // if it is gone by now.
  return r->alive || r->modalEnded ? r->modalResult : -1;
}

// TRUE means the message has been dealt with, either as a dialog key or by dispatching it here, so
// the caller must not dispatch it again. FALSE leaves a message that is not for this dialog
// untouched.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const int vk = static_cast<int>(msg->wParam);
    // The control says which keys it wants for itself. Those leave the switch by break and are
    // dispatched below like ordinary input, which lets an edit use the arrows for its caret.
    const UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if (!(code & DLGC_WANTALLKEYS)) {
      switch (vk) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // A negative key state means that Shift is down, which reverses the direction.
          if (HWND next = NextTabStop(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0)) {
            next = CheckedRadioOfGroup(dialog, next);
            SetFocus(next);
            SelectAllIfEdit(next);
          }
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND focus = GetFocus();
          HWND next = focus ? GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP) : nullptr;
          if (next && next != focus) {
            SetFocus(next);
            // Moving onto a radio button also clicks it, so arrows change the choice and its
            // notifications are sent.
            if (SendMessage(next, WM_GETDLGCODE) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK);
          }
          return TRUE;
        }
        case VK_RETURN: {
          HWND focus = GetFocus();
          int id;
          // A focused push button takes Enter before the default button does.
          if (focus && IsChild(dialog, focus) && IsPushButton(focus)) id = GetDlgCtrlID(focus);
          else {
            // The high word tells a real default id from the plain 0 that means none; without one,
            // IDOK is sent.
            LRESULT def = SendMessage(dialog, DM_GETDEFID);
            id = HIWORD(def) == DC_HASDEFID ? static_cast<int>(LOWORD(def)) : static_cast<int>(IDOK);
          }
          ClickCommand(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE:
          ClickCommand(dialog, IDCANCEL);
          return TRUE;
        default: break;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// Default handling for a dialog; messages not treated here go on to DefWindowProc.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case DM_GETDEFID: {
      DialogState* state = windowlayer::Data<DialogState>(dialog);
      // An id set with DM_SETDEFID wins over the button styles. Otherwise the first button styled
      // as default is used.
      if (state && state->defId) return MAKELONG(state->defId, DC_HASDEFID);
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetClassNameText(c).CompareNoCase("Button") == 0 &&
            (static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
          return MAKELONG(static_cast<unsigned>(GetDlgCtrlID(c)), DC_HASDEFID);
      return 0;
    }
    case DM_SETDEFID: {
      DialogState* state = windowlayer::Data<DialogState>(dialog);
      if (!state) return FALSE;
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetClassNameText(c).CompareNoCase("Button") != 0) continue;
        DWORD type = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)) & BS_TYPEMASK;
        // Only plain and default push buttons change style. An owner-drawn button can still be the
        // default through defId, without losing its type.
        if (type == BS_DEFPUSHBUTTON && GetDlgCtrlID(c) != static_cast<int>(wParam)) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (type == BS_PUSHBUTTON && GetDlgCtrlID(c) == static_cast<int>(wParam)) SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      state->defId = static_cast<UINT>(wParam);
      return TRUE;
    }
    case WM_CLOSE:
      // Closing the window counts as pressing Cancel, so a disabled Cancel button also blocks the
      // close box.
      ClickCommand(dialog, IDCANCEL);
      return 0;
    // The dialog passes the focus on to a control that can take it; if there is none, it keeps the
    // focus.
    case WM_SETFOCUS: {
      DialogState* state = windowlayer::Data<DialogState>(dialog);
      HWND target = state && IsWindow(state->savedFocus) && IsChild(dialog, state->savedFocus) ? state->savedFocus
                                                                                              : GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target && CanTakeFocus(target)) SetFocus(target);
      return 0;
    }
    case WM_KILLFOCUS: return 0;
    case WM_ERASEBKGND:
      // In this layer wParam carries a CDC pointer, not a bare device context handle.
      if (CDC* dc = reinterpret_cast<CDC*>(wParam)) {
        // The dialog's own colour request chooses the brush.
        CRect c;
        GetClientRect(dialog, &c);
        auto* brush = reinterpret_cast<CBrush*>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (brush) dc->FillRect(&c, brush);
        else dc->FillSolidRect(&c, GetSysColor(COLOR_BTNFACE));
      }
      // Tells the caller that the background is done, even when there was no context to paint on.
      return TRUE;
    case WM_COMMAND: return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  CString text;
  // The same 32 bits are read in two ways: 4294967295 is written as -1 when signed and in full
  // when not.
  if (isSigned) text.Format("%d", static_cast<int>(value));
  else text.Format("%u", value);
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  CString text = GetWindowTextString(GetDlgItem(dialog, id));
  text.Trim();
  char* end = nullptr;
  long long v = std::strtoll(text.GetString(), &end, 10);
  // The whole trimmed text must be a number: " 42 " gives 42, while "12a", an empty text, or "-5"
  // in an unsigned field fail. Failure returns 0, so translated is needed to tell it from a real
  // 0.
  bool ok = !text.IsEmpty() && end && *end == '\0' && (isSigned || v >= 0);
  if (translated) *translated = ok;
  return ok ? static_cast<UINT>(v) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND b = GetDlgItem(dialog, id);
  if (!b) return FALSE;
  SendMessage(b, BM_SETCHECK, check);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) { return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK)); }

// The ids from first to last must be consecutive. A check outside that range clears the whole set.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id) SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Data exchange.

HWND CDataExchange::PrepareCtrl(int id) {
  // Remembered so that Fail can return the user to this control. A DDV_ check must therefore
  // directly follow the DDX_ call for the same field.
  m_lastControl = GetDlgItem(m_pDlgWnd->m_hWnd, id);
  return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) { return PrepareCtrl(id); }

// Does not return: the DDX_Text functions rely on the exception to leave the variable unchanged
// after a refusal.
void CDataExchange::Fail() {
  if (m_lastControl && IsWindow(m_lastControl)) {
    SetFocus(m_lastControl);
    SelectAllIfEdit(m_lastControl);
  }
  throw DataExchangeFailure{};
}

// Finds the caption that precedes a control among its siblings. For a static "&Nom :" followed by
// an edit the result is "Nom"; a second edit after it gets an empty string, because the first edit
// ends the label's reach.
CString FieldLabel(HWND control) {
  if (!control) return CString();
  HWND parent = GetParent(control);
  HWND label = nullptr;
  for (HWND c = parent ? GetWindow(parent, GW_CHILD) : nullptr; c && c != control; c = GetWindow(c, GW_HWNDNEXT)) {
    const CString cls = GetClassNameText(c);
    const bool group = cls.CompareNoCase("Button") == 0 && (GetWindowLong(c, GWL_STYLE) & 0xF) == BS_GROUPBOX;
    // The latest static or group box with a text wins. An empty static leaves the earlier label in
    // force; other controls drop it.
    if ((cls.CompareNoCase("Static") == 0 || group) && !GetWindowTextString(c).IsEmpty()) label = c;
    else if (cls.CompareNoCase("Static") != 0) label = nullptr;
  }
  if (!label) return CString();
  CString text;
  const CString raw = GetWindowTextString(label);
  for (int i = 0; i < raw.GetLength(); ++i) {
    // Drops the mark of a shortcut letter and keeps the character after it, so "A && B" becomes "A
    // & B". A single & at the very end stays.
    if (raw[i] == '&' && i + 1 < raw.GetLength()) ++i;
    text += raw[i];
  }
  text.Trim();
  text.TrimRight(':');
  text.Trim();
  return text;
}

// Only shows the message; the caller then calls Fail, so the focus is moved after the box has
// closed.
void RefuseFieldValue(HWND control, const char* what) {
  HWND dialog = control ? GetParent(control) : nullptr;
  while (dialog && (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) && GetParent(dialog)) {
    // A page of a tabbed or scrolled dialog: the window that bears a caption.
    if (!GetWindowTextString(dialog).IsEmpty()) break;
    dialog = GetParent(dialog);
  }
  const CString label = FieldLabel(control);
  // With a label "Nom" the message starts "La zone Nom : "; without one it is just what.
  const CString text = label.IsEmpty() ? CString(what) : "La zone " + label + " : " + what;
  const CString caption = dialog ? GetWindowTextString(dialog) : CString();
  ShowMessageBox(text, caption.IsEmpty() ? AfxGetAppName().GetString() : caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An object that already has its window is left alone, so repeated exchanges, in either
  // direction, attach it once.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  // A missing control is skipped quietly and the variable keeps its value, as in the other DDX_
  // functions here.
  if (!h) return;
  if (dx->m_bSaveAndValidate) value = GetWindowTextString(h);
  else SetWindowText(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    CString text = GetWindowTextString(h);
    text.Trim();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a valid number.
    errno = 0;
    // Read in a type wider than int, so 3000000000 can be seen to exceed INT_MAX. Base 10 makes
    // "010" ten, not eight.
    long long v = std::strtoll(text.GetString(), &end, 10);
    // A number the int cannot hold is refused, not wrapped round.
    if (text.IsEmpty() || !end || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
      RefuseFieldValue(h, "Entrez un nombre entier.");
      dx->Fail();
    }
    value = static_cast<int>(v);
  } else {
    CString text;
    text.Format("%d", value);
    SetWindowText(h, text);
  }
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    CString text = GetWindowTextString(h);
    text.Trim();
    char* end = nullptr;
    double v = std::strtod(text.GetString(), &end);
    if (text.IsEmpty() || !end || *end != '\0') {
      RefuseFieldValue(h, "Entrez un nombre.");
      dx->Fail();
    }
    value = v;
  } else {
    CString text;
    // Fifteen digits show 0.1 as "0.1"; seventeen would show 0.10000000000000001.
    text.Format("%.15g", value);
    SetWindowText(h, text);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // The variable holds the button state itself, so a three-state box can also give 2,
  // BST_INDETERMINATE.
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(h, BM_GETCHECK));
  else SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value));
}

// id must name the first button of the group; the walk runs from it to the next control with
// WS_GROUP. With the second of three adjacent radio buttons checked, value becomes 1.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // Stays -1 when no button is checked; writing -1 back clears the group, as no index equals it.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND c = h; c; c = GetWindow(c, GW_HWNDNEXT), ++index) {
    if (c != h && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
    if (!(SendMessage(c, WM_GETDLGCODE) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessage(c, BM_GETCHECK) == BST_CHECKED) value = index;
    } else {
      SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // An index of -1, which is also what reading gives without a selection, clears the selection.
  if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(h, CB_GETCURSEL));
  else SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // Reading takes the text of the control, so a typed entry that is not in the list is kept.
  // Writing first tries to select a list item, searching from the start, and sets the text only
  // when none is found.
  if (dx->m_bSaveAndValidate) {
    value = GetWindowTextString(h);
  } else if (SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    SetWindowText(h, value);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(h, LB_GETCURSEL));
  else SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index));
}

// Acts only when saving; a text of exactly count characters passes.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
  if (dx->m_bSaveAndValidate && value.GetLength() > count) {
    CString text;
    text.Format("Entrez au plus %d caractères."_w, count);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  // Both limits are allowed: with 1 and 10, the values 1 and 10 pass while 0 and 11 are refused.
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
    CString text;
    text.Format("Entrez un entier compris entre %d et %d.", minValue, maxValue);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
  }
}

// CDialog

CDialog::CDialog() = default;

// m_nIDHelp doubles as the template id that DoModal and Create look up.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // By now the derived part of the object is gone, so overrides in a derived class do not see
  // messages sent by this destruction.
  if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* t = FindDialogTemplate(m_nIDHelp);
  // Fails with -1 for an unknown template or while the object already has a window.
  if (!t || m_hWnd) return -1;
  HWND owner = m_pParentWnd ? GetAncestorTopLevel(m_pParentWnd->m_hWnd) : ::GetActiveWindow();
  // The owner takes no input while the dialog runs.
  const bool disableOwner = owner && ::IsWindowEnabled(owner);
  // An owner that was already disabled is left so, and is not enabled at the end either; a nested
  // dialog must not free what an outer one has blocked.
  if (disableOwner) ::EnableWindow(owner, FALSE);
  m_modal = true;
  m_ended = false;
  m_result = -1;
  // Works on a copy, so the registered template keeps its style when a child or hidden template is
  // run modally.
  DialogTemplate modal = *t;
  modal.style |= WS_VISIBLE;
  modal.style &= ~WS_CHILD;
  HWND dialog = CreateDialogFromTemplate(modal, owner, nullptr, this);
  INT_PTR result = -1;
  if (dialog) {
    HWND__* r = windowlayer::Record(dialog);
    // OnInitDialog may already have called EndDialog; the loop is then skipped and the result
    // kept.
    if (!m_ended && !r->modalEnded) RunModalLoop(dialog);
    result = windowlayer::Record(dialog) ? r->modalResult : m_result;
    if (m_ended) result = m_result;
  }
  // The owner is enabled before the dialog disappears. A disabled owner could not be activated,
  // and another window would come to the front.
  if (disableOwner) ::EnableWindow(owner, TRUE);
  if (dialog && IsWindow(dialog)) {
    ::ShowWindow(dialog, SW_HIDE);
    if (owner) ::SetActiveWindow(owner);
    ::DestroyWindow(dialog);
  }
  m_modal = false;
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  // An id of 0 or a null parent keeps what the constructor was given.
  if (templateId) m_nIDHelp = templateId;
  if (parent) m_pParentWnd = parent;
  const DialogTemplate* t = FindDialogTemplate(m_nIDHelp);
  if (!t || m_hWnd) return FALSE;
  m_modal = false;
  return CreateDialogFromTemplate(*t, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr, this) != nullptr;
}

// A modal dialog has its loop ended and is destroyed by DoModal. A modeless one is merely hidden:
// its window remains, and Create refuses while m_hWnd is set.
void CDialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
  if (m_modal) ::EndDialog(m_hWnd, result);
  else ::ShowWindow(m_hWnd, SW_HIDE);
}

// Fills the controls from the variables. An override that does not call this must do so itself;
// returning TRUE lets the first tab stop take the focus.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A refused field keeps the dialog open, with nothing ended.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Does not read the controls, so the variables keep what they last held.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  const bool input = (msg->message >= WM_KEYDOWN && msg->message <= 0x0109) ||
                     (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
  if (!input || !m_hWnd) return FALSE;
  // Only this dialog's own messages: those of a nested dialog belong to it.
  if (DialogOf(msg->hwnd) != m_hWnd) return FALSE;
  return IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Handlers of the derived class come first, so one that handles IDOK replaces the call to OnOK.
  // Enter, Escape and the close box arrive here too, through ClickCommand.
  if (CWnd::OnCmdMsg(id, code, wParam, lParam, result)) return TRUE;
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    // A mapped handler for WM_INITDIALOG takes precedence, and OnInitDialog is then not called
    // from here. The result decides in CreateDialogFromTemplate who sets the focus.
    if (CWnd::OnWndMsg(message, wParam, lParam, result)) return TRUE;
    *result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

// Just moves the focus. Unlike the Tab key it neither selects an edit's text nor treats a radio
// group as one stop.
void CDialog::NextDlgCtrl() const {
  if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) ::SetFocus(next);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control && control->m_hWnd) {
    ::SetFocus(control->m_hWnd);
    // Selects the text of an edit, as arriving with Tab does, so typing replaces it.
    SelectAllIfEdit(control->m_hWnd);
  }
}
