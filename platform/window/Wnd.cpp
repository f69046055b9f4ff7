/*
 * Joins C++ window objects to the layer's window records and routes each message a window receives
 * to the handlers in its object's message maps. AttachWindowObject puts ObjectWndProc in front of
 * a window's procedure; from there a message goes through WindowProc and OnWndMsg to a map entry,
 * and falls back to the saved procedure when no handler takes it. Commands, notifications and
 * owner-draw or colour messages are offered to the child control's own object as well. The
 * record's object pointer and the object's m_hWnd must agree, so creating, subclassing, detaching
 * and destroying update both. Much of the rest forwards to the layer's functions with m_hWnd.
 */
#include "platform/window/Wnd.h"

#include <map>
#include <memory>

#include "platform/window/CommonControls.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/WindowInternal.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// Wrappers made by FromHandle for windows that have no object of their own.
std::map<HWND, std::unique_ptr<CWnd>>& Temporaries() {
  // The map owns the wrappers, keyed by handle. Being local to the function, it is built at the
  // first call, whatever the order in which other statics are set up.
  static std::map<HWND, std::unique_ptr<CWnd>> objects;
  return objects;
}

// A wrapper of the control's own class, so that the usual cast of
// GetDlgItem's answer to CComboBox* (and the others) points at an object of
// that class.
std::unique_ptr<CWnd> WrapperFor(HWND hwnd) {
  // Names are compared without regard to case, as window class names are on the platform. A class
  // not listed here gets a plain CWnd. The wrapper has no handle yet; FromHandle fills it in.
  const CString name = GetClassNameText(hwnd);
  if (name.CompareNoCase("Button") == 0) return std::make_unique<CButton>();
  if (name.CompareNoCase("Edit") == 0) return std::make_unique<CEdit>();
  if (name.CompareNoCase("Static") == 0) return std::make_unique<CStatic>();
  if (name.CompareNoCase("ComboBox") == 0) return std::make_unique<CComboBox>();
  if (name.CompareNoCase("ListBox") == 0) return std::make_unique<CListBox>();
  if (name.CompareNoCase("ScrollBar") == 0) return std::make_unique<CScrollBar>();
  if (name.CompareNoCase("tooltips_class32") == 0) return std::make_unique<CToolTipCtrl>();
  if (name.CompareNoCase("msctls_progress32") == 0) return std::make_unique<CProgressCtrl>();
  if (name.CompareNoCase("msctls_updown32") == 0) return std::make_unique<CSpinButtonCtrl>();
  if (name.CompareNoCase("SysTabControl32") == 0) return std::make_unique<CTabCtrl>();
  if (name.CompareNoCase("SysTreeView32") == 0) return std::make_unique<CTreeCtrl>();
  if (name.CompareNoCase("msctls_statusbar32") == 0) return std::make_unique<CStatusBarCtrl>();
  if (name.CompareNoCase("ToolbarWindow32") == 0) return std::make_unique<CToolBarCtrl>();
  return std::make_unique<CWnd>();
}

}  // namespace

// Lets code that is not a member of CWnd, such as AttachWindowObject, reach m_superProc.
struct WindowLayerAccess {
  static void SetSuper(CWnd* w, WNDPROC p) { w->m_superProc = p; }
  static WNDPROC Super(const CWnd* w) { return w->m_superProc; }
};

// Does nothing for a dead handle or a null object. The window's procedure must not already be
// ObjectWndProc: it would be saved as the object's own super procedure, and DefWindowProc would
// then call back into the object without end.
void AttachWindowObject(CWnd* object, HWND hwnd) {
  HWND__* r = windowlayer::Record(hwnd);
  if (!r || !object) return;
  object->m_hWnd = hwnd;
  r->object = object;
  // The object's procedure runs first; the class procedure lies beneath it.
  WindowLayerAccess::SetSuper(object, r->proc);
  // This must follow the saving of the old procedure just above, or the object would keep
  // ObjectWndProc as the procedure beneath itself.
  r->proc = &CWnd::ObjectWndProc;
}

namespace windowlayer {
// Deletes the wrapper, so pointers that FromHandle gave out for this handle dangle from here on.
// The window itself stays, because the destructor leaves the windows of temporary wrappers alone.
// A handle without a wrapper is no error.
void ForgetTemporaryObjects(HWND hwnd) { Temporaries().erase(hwnd); }
}  // namespace windowlayer

// CCmdTarget

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // The root map: its one End entry stops the walk over entries, and its null base stops the walk
  // over maps. Both are static because callers keep pointers to them.
  static const MessageMapEntry entries[] = {{MessageMapEntry::End, 0, 0, 0, nullptr, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

// Searches from the most derived class's map towards the root and answers the first match, so a
// derived class's entry hides one of its base. Message entries ignore the id; command, notify and
// reflect entries need it inside first..last. OnChildNotify passes id 0, so a reflect entry is
// found just when its range starts at 0.
const MessageMapEntry* CCmdTarget::FindEntry(MessageMapEntry::Kind kind, UINT code, UINT id) const {
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::End; ++e) {
      if (e->kind != kind) continue;
      if (kind == MessageMapEntry::Registered) {
        // A registered message gets its number at run time, so the entry points to the variable
        // that holds it. The test against 0 keeps a variable not yet filled in from matching.
        if (e->registered && *e->registered == code && code != 0) return e;
        continue;
      }
      if (e->code != code) continue;
      if (kind == MessageMapEntry::Message || (id >= e->first && id <= e->last)) return e;
    }
  }
  return nullptr;
}

// Runs the handler for a command or, with code -1, for a notification. Unlike FindEntry it keeps
// looking when a handler declines by returning false, so a later entry or a base class's map can
// still take the message. OnCommand passes a 16-bit code (0 to 65535), which can never be mistaken
// for -1.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT ignored = 0;
  // OnCommand passes no result; the local gives handlers a valid place to write all the same.
  if (!result) result = &ignored;
  const bool notify = code == -1;  // WM_NOTIFY: its own code is in the header
  if (notify) {
    // With code -1 the caller must pass a valid NMHDR in lParam, since it is read without a check
    // here; OnNotify turns a null one away beforehand.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
      for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::End; ++e)
        if (e->kind == MessageMapEntry::Notify && e->code == header->code && id >= e->first && id <= e->last)
          if (e->call(this, id, wParam, lParam, result)) return TRUE;
    return FALSE;
  }
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
    for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::End; ++e)
      if (e->kind == MessageMapEntry::Command && e->code == static_cast<UINT>(code) && id >= e->first && id <= e->last)
        if (e->call(this, id, wParam, lParam, result)) return TRUE;
  return FALSE;
}

// CWnd

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

// Destroys the window when this object is the one its record names. A temporary wrapper, or an
// object attached to a window that already had another, leaves it alone. Derived parts are gone by
// now, so messages sent during the destruction reach CWnd's versions of the virtual functions; a
// class that needs its own must destroy the window earlier.
CWnd::~CWnd() {
  if (m_hWnd && IsWindow(m_hWnd) && !m_temporary) {
    HWND__* r = windowlayer::Record(m_hWnd);
    if (r && r->object == this) ::DestroyWindow(m_hWnd);
  }
}

const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{MessageMapEntry::End, 0, 0, 0, nullptr, nullptr}};
  static const MessageMap map = {&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}

// Never makes a wrapper: null means that the window is dead or has no object of its own. Message
// routing uses this one, as a fresh wrapper would have no handlers of the program's to run.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  HWND__* r = windowlayer::Record(hwnd);
  return r ? r->object : nullptr;
}

// Answers the window's own object if it has one, else a wrapper that is reused by later calls
// until ForgetTemporaryObjects drops it. Do not keep the pointer beyond the current work. Null for
// a dead or null handle.
CWnd* CWnd::FromHandle(HWND hwnd) {
  HWND__* r = windowlayer::Record(hwnd);
  if (!r) return nullptr;
  if (r->object) return r->object;
  auto& temporaries = Temporaries();
  auto it = temporaries.find(hwnd);
  if (it != temporaries.end()) return it->second.get();
  auto wrapper = WrapperFor(hwnd);
  // The handle is set directly and the record is not touched, so the window's messages do not pass
  // through the wrapper. The temporary mark keeps the wrapper's destructor from destroying the
  // window.
  wrapper->m_hWnd = hwnd;
  wrapper->m_temporary = true;
  CWnd* result = wrapper.get();
  temporaries[hwnd] = std::move(wrapper);
  return result;
}

// Links the object to the handle but leaves the window's procedure as it is, so attaching alone
// does not bring messages to this object's maps; SubclassWindow does that. If the window already
// has an object, that one stays in the record and this one merely holds the handle.
BOOL CWnd::Attach(HWND hwnd) {
  HWND__* r = windowlayer::Record(hwnd);
  if (!r || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  if (!r->object) r->object = this;
  return TRUE;
}

// Parts the object from its window without destroying it, and answers the handle (null when there
// was none).
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  HWND__* r = windowlayer::Record(h);
  if (r && r->object == this) {
    r->object = nullptr;
    // The procedure is put back only while ObjectWndProc is still in front; if another one was set
    // over it later, restoring would cut that one out. ObjectWndProc then finds no object and
    // passes messages to the class procedure.
    if (r->proc == &CWnd::ObjectWndProc) r->proc = m_superProc ? m_superProc : r->cls->proc;
  }
  m_hWnd = nullptr;
  return h;
}

// Fails when the handle is dead, when this object already has a window, or when another object
// owns the window. PreSubclassWindow runs last so that an override can already use m_hWnd and send
// messages.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  HWND__* r = windowlayer::Record(hwnd);
  if (!r || m_hWnd || (r->object && r->object != this)) return FALSE;
  // From now on FromHandle must answer this object, so the wrapper goes; pointers to it taken
  // earlier are no longer valid.
  windowlayer::ForgetTemporaryObjects(hwnd);
  AttachWindowObject(this, hwnd);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  // WS_CHILD is forced here, which makes the CreateEx below treat `id` as a control id.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

// Turns the rectangle's edges into position and size: (10, 20, 110, 50) becomes x 10, y 20, width
// 100, height 30. The id is passed on for child windows alone, because for other windows the same
// argument means a menu.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
  HWND parentHandle = parent ? parent->m_hWnd : nullptr;
  HMENU idOrMenu = (style & WS_CHILD) ? ControlId(id) : nullptr;
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parentHandle, idOrMenu, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU idOrMenu, void* param) {
  // Without a class, the layer's plain window class, as the platform does.
  if (!className || !*className) className = "AfxWnd";
  // The fields follow the platform's CREATESTRUCT order, in which height comes before width and y
  // before x.
  CREATESTRUCT cs{param, AfxGetInstanceHandle(), idOrMenu, parent, cy, cx, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  // An override may change any field of cs or refuse the window. For that reason the call below
  // reads everything from cs and not from the arguments.
  if (!PreCreateWindow(cs)) return FALSE;
  // Names this object as the one for the window about to be made, so that it can be attached
  // during creation and receive the messages sent before CreateWindowEx returns.
  windowlayer::SetPendingObject(this);
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                            cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // Cleared on success and failure alike; an object left waiting after a failed creation would be
  // attached to the next window made.
  windowlayer::SetPendingObject(nullptr);
  // The object may have been attached before creation failed, so its handle is reset and the
  // object can be used again.
  if (!h) {
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

// PostNcDestroy may delete this object during the call, so no member is touched after it.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
// The last call an object gets for its window. An override may delete the object here, since
// ObjectWndProc does not use it afterwards.
void CWnd::PostNcDestroy() {}

// The window procedure of every window with an attached object: finds the object by the handle and
// runs its WindowProc. After most messages the object is not touched again. After WM_NCDESTROY it
// is, so a handler of that message must not delete it; PostNcDestroy is the place for that.
LRESULT CWnd::ObjectWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND__* r = windowlayer::Record(hwnd);
  if (!r) return 0;
  CWnd* object = r->object;
  // Reached when Detach cleared the object while this procedure stayed in the chain.
  if (!object) return CallWindowProc(r->cls->proc, hwnd, message, wParam, lParam);
  LRESULT result = object->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The window is gone: the object lets go of it, then may delete itself.
    HWND__* still = windowlayer::Record(hwnd);
    // The record is looked up afresh because the handler may have changed or removed it. An object
    // attached in the meantime is left in place.
    if (still && still->object == object) {
      still->object = nullptr;
      still->proc = WindowLayerAccess::Super(object);
    }
    // Must come before PostNcDestroy: with the handle cleared, the destructor run by an override
    // that deletes the object does not try to destroy the window again.
    object->m_hWnd = nullptr;
    object->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Commands and notifications go through OnCommand and OnNotify and return at once, so a plain
// Message entry for WM_COMMAND or WM_NOTIFY is never consulted. FALSE tells WindowProc to run the
// default procedure.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *result = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (OnNotify(wParam, lParam, &r)) {
      *result = r;
      return TRUE;
    }
    return FALSE;
  }
  // Numbers from 0xC000 up come from RegisterWindowMessage and are matched through Registered
  // entries; all below are matched by their fixed number.
  const MessageMapEntry* e = message >= 0xC000 ? FindEntry(MessageMapEntry::Registered, message, 0)
                                               : FindEntry(MessageMapEntry::Message, message, 0);
  if (!e) {
    // Without a handler of the parent, the control's own object answers.
    const bool reflected = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
                           message == WM_DRAWITEM || message == WM_MEASUREITEM;
    return reflected && ReflectChildMessage(message, wParam, lParam, result);
  }
  LRESULT r = 0;
  // A handler that declines sends the message to the default procedure; no further entry is tried,
  // unlike in OnCmdMsg.
  if (!e->call(this, 0, wParam, lParam, &r)) return FALSE;
  *result = r;
  return TRUE;
}

// Passes the message to the procedure that was in front before the object was attached, or to the
// layer's default when none was saved. Answers 0 once the window is gone, so a handler that
// destroyed its window can still call it.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  return CallWindowProc(m_superProc ? m_superProc : ::DefWindowProc, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// The low word of wParam is the id and the high word the notification code: 0x000103E9 gives id
// 1001 and code 1. The control's object is asked first, and if it takes the message the parent's
// handlers do not run. Menu commands carry no control and go straight to the maps.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT r = 0;
    if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
  }
  return OnCmdMsg(id, code, wParam, lParam, nullptr);
}

// As with OnCommand, the sending control's object comes first. The -1 tells OnCmdMsg to read the
// real code from the header.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  CWnd* child = FromHandlePermanent(header->hwndFrom);
  if (child && child != this && child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
  return OnCmdMsg(static_cast<UINT>(header->idFrom), -1, 0, lParam, result);
}

// Finds the control that a colour, draw or measure message is about and offers it the message. The
// handle is in lParam for colours and in the structure for drawing; the measuring structure has
// just an id, so the child is looked up by it. FALSE when the control has no object or no handler.
BOOL CWnd::ReflectChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND control = nullptr;
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) control = reinterpret_cast<HWND>(lParam);
  else if (message == WM_DRAWITEM && lParam) control = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
  else if (message == WM_MEASUREITEM && lParam)
    control = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID));
  if (!control || control == m_hWnd) return FALSE;
  CWnd* child = FromHandlePermanent(control);
  return child && child->OnChildNotify(message, wParam, lParam, result);
}

// Runs in the control's object, for messages its parent received. Answering FALSE leaves the
// message to the parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // All the colour messages share one WM_CTLCOLOR entry. The kind of control goes in the id
    // argument, counted from WM_CTLCOLORMSGBOX: WM_CTLCOLORSTATIC, six above it, gives 6.
    const MessageMapEntry* e = FindEntry(MessageMapEntry::ReflectMessage, WM_CTLCOLOR, 0);
    return e && e->call(this, message - WM_CTLCOLORMSGBOX, wParam, lParam, result);
  }
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
    const MessageMapEntry* e = FindEntry(MessageMapEntry::ReflectMessage, message, 0);
    return e && e->call(this, 0, wParam, lParam, result);
  }
  if (message == WM_COMMAND) {
    const MessageMapEntry* e = FindEntry(MessageMapEntry::ReflectCommand, HIWORD(wParam), 0);
    return e && e->call(this, LOWORD(wParam), wParam, lParam, result);
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const MessageMapEntry* e = FindEntry(MessageMapEntry::ReflectNotify, header->code, 0);
    return e && e->call(this, static_cast<UINT>(header->idFrom), wParam, lParam, result);
  }
  return FALSE;
}

// Runs DoDataExchange in the direction given: TRUE reads the controls into the members, FALSE
// fills the controls. A failed exchange arrives as DataExchangeFailure and becomes FALSE; what was
// exchanged before it is not rolled back here. Other exceptions pass through.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

// Offers a queued message to the objects from its target window up to and including `stop`, until
// one takes it. Since GetParent answers the owner of a popup, the walk goes on from a popup to its
// owner. With a null `stop` it ends at a window with neither.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    CWnd* object = FromHandlePermanent(h);
    if (object && object->PreTranslateMessage(msg)) return TRUE;
    if (h == stop) break;
  }
  return FALSE;
}

// Passes on the message being handled with its original parameters, so changes a handler makes to
// its own arguments have no effect here. Call it only while a message is being handled.
LRESULT CWnd::Default() {
  const MSG* m = GetCurrentMessage();
  return DefWindowProc(m->message, m->wParam, m->lParam);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// An explicit owner wins; without one the parent is answered, so a child window reports its parent
// until SetOwner names another.
CWnd* CWnd::GetOwner() const {
  HWND__* r = windowlayer::Record(m_hWnd);
  if (!r) return nullptr;
  return FromHandle(r->owner ? r->owner : r->parent);
}
void CWnd::SetOwner(CWnd* owner) {
  if (HWND__* r = windowlayer::Record(m_hWnd)) r->owner = owner ? owner->m_hWnd : nullptr;
}
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(GetAncestorTopLevel(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return SetWindowLong(m_hWnd, GWL_ID, id); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CString CWnd::GetClassNameText() const { return ::GetClassNameText(m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
// Bits are removed before they are added, so a bit in both masks ends up set. FALSE also means
// that the style already was as asked. Nonzero flags call SetWindowPos with size, place, order and
// activation kept, for example to have the frame recalculated.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD style = GetStyle();
  DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD style = GetExStyle();
  DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(now));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
void CWnd::GetWindowText(CString& text) const { text = GetWindowTextString(m_hWnd); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
// A RECT is four numbers in the order left, top, right, bottom, so its two corners can be
// converted as two POINTs.
void CWnd::ClientToScreen(RECT* rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}
void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(RECT* rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}
void CWnd::MapWindowPoints(CWnd* to, RECT* rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The four special objects are recognised by their address, so pass a pointer to the CWnd
  // constant itself; a copy would be taken for an ordinary window.
  HWND after = nullptr;
  if (insertAfter == &wndTop) after = HWND_TOP;
  else if (insertAfter == &wndBottom) after = HWND_BOTTOM;
  else if (insertAfter == &wndTopMost) after = HWND_TOPMOST;
  else if (insertAfter == &wndNoTopMost) after = HWND_NOTOPMOST;
  else if (insertAfter) after = insertAfter->m_hWnd;
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
// Centres a child in its parent's client area, whatever alternateOwner says, and another window
// over its owner, or on the screen when the owner is missing or hidden.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  const bool child = (GetStyle() & WS_CHILD) != 0;
  if (child) ::GetClientRect(::GetParent(m_hWnd), &area);
  else if (owner && ::IsWindowVisible(owner)) ::GetWindowRect(owner, &area);
  CRect w;
  GetWindowRect(&w);
  // An area 800 by 600 at (100, 50) and a window 300 by 200 give x = 100 + 250 = 350 and y = 50 +
  // 200 = 250. A window larger than the area sticks out on both sides. For a child, w is in screen
  // coordinates while area is not, which does no harm because only w's size is used.
  int x = area.left + (area.Width() - w.Width()) / 2;
  int y = area.top + (area.Height() - w.Height()) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::BringWindowToTop() { ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(const RECT* rect, void* region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetDesktopWindow() { return nullptr; }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
// Each child gets the message before its own children do. With `deep` false, the direct children
// alone get it.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    ::SendMessage(c, message, wParam, lParam);
    // The message may have destroyed the child, and FromHandle would then answer null. For a child
    // without an object, the wrapper serves to carry the recursion.
    if (deep && IsWindow(c)) FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, deep);
  }
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return ShowMessageBox(text, caption ? caption : AfxGetAppName().GetString(), type);
}

// The wParam holds the address of the CFont object, not a platform font handle. GetFont casts it
// back, so whoever sends WM_SETFONT directly must also pass a CFont pointer.
void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
CFont* CWnd::GetFont() const { return reinterpret_cast<CFont*>(SendMessage(WM_GETFONT)); }

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
// Answers the lowest checked id in the range, both ends included, or 0 for none.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id)) return id;
  return 0;
}
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const {
  text = GetWindowTextString(::GetDlgItem(m_hWnd, id));
  return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) { return ::SetScrollInfo(m_hWnd, bar, info, redraw) >= 0; }
// Overwrites the caller's fMask with `mask`, so the argument alone decides which fields are asked
// for.
BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
  if (!info) return FALSE;
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

// The sender must have put the address of a CDC object into wParam, not a platform device context
// handle.
CDC* CWnd::DcFromWParam(WPARAM wParam) { return reinterpret_cast<CDC*>(wParam); }

// Base handlers: the message goes on to the class procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }

// Reached when a derived handler calls its base: OnWndMsg then found an entry and did not reflect
// the message, so the control gets its chance here. The raw parameters come from the current
// message, as the handler's arguments no longer hold them in that form.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  const MSG* m = GetCurrentMessage();
  LRESULT r = 0;
  if (ReflectChildMessage(m->message, m->wParam, m->lParam, &r)) return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
  const MSG* m = GetCurrentMessage();
  LRESULT r = 0;
  if (!ReflectChildMessage(m->message, m->wParam, m->lParam, &r)) Default();
}

// The control's handler writes its sizes into the structure behind lParam, so the result r is not
// needed.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
  const MSG* m = GetCurrentMessage();
  LRESULT r = 0;
  if (!ReflectChildMessage(m->message, m->wParam, m->lParam, &r)) Default();
}
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
