// CWnd and its message maps, in the shape the system's window classes are
// written in: handlers named after their messages (OnSize, OnPaint ...),
// listed between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; a message without an
// entry goes to the window class's own procedure (DefWindowProc).
//
//   class CMyWnd : public CWnd {
//     void OnSize(UINT type, int cx, int cy);
//     void OnOk();
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_SIZE()
//     ON_BN_CLICKED(IDOK, &CMyWnd::OnOk)
//   END_MESSAGE_MAP()
//
// Handlers are plain members (not virtual), resolved in the class that lists
// them; the base handlers of CWnd pass the message on with Default().
#pragma once

#include "platform/CObject.h"
#include "platform/Exceptions.h"
#include "platform/CString.h"
#include "platform/window/Window.h"

// Declares the object that wraps an HWND, the tables that tie messages to its member functions,
// and the macros that write those tables. A class with a map has a static GetThisMessageMap that
// holds its entries and a function answering its base's map; the virtual GetMessageMap gives the
// map of the object's own class, so a lookup can start there and climb. An entry pairs a kind,
// code and id range with a captureless lambda that casts the target back to the listing class,
// unpacks wParam and lParam and calls the handler. The lambda's BOOL says whether the message was
// taken, while the message's own answer travels through a separate result pointer.
// DECLARE_MESSAGE_MAP belongs in the class body, and the matching BEGIN/END pair in one source
// file, since it defines a non-inline member function.
class CWnd;
class CDC;
// Declared but left opaque: SetIcon and GetIcon only pass pointers to it and never look inside.
struct HICON__;

// A window class or resource that could not be made.
class CResourceException : public CException {
 public:
  // The text is fixed, so it does not tell which resource was missing; code that needs to know
  // must keep track of that itself.
  CString GetErrorMessage() const override { return "Ressource introuvable"; }
};
// Throws by value, so catch it by reference (CException& or CResourceException&); a handler
// written for a CException pointer does not match. Because of noreturn, callers need no return
// statement after the call.
[[noreturn]] inline void AfxThrowResourceException() { throw CResourceException(); }

class CFont;
class CScrollBar;
class CCmdTarget;

// A plain aggregate that the entry macros fill by position: kind, code, first, last, registered,
// call. Adding, removing or reordering a field means changing the macros that write the braces,
// END_MESSAGE_MAP included.
struct MessageMapEntry {
  enum Kind : unsigned char {
    // Closes an entry array. MessageMap stores no count, so a walk over the entries has to stop at
    // this kind.
    End,
    Message,           // a window message by number
    Registered,        // a message registered by name: *registered
    Command,           // WM_COMMAND with notification code `code` from ids first..last
    Notify,            // WM_NOTIFY with code `code` from ids first..last
    ReflectCommand,    // WM_COMMAND reflected to the control that sent it
    ReflectNotify,     // WM_NOTIFY reflected to the control that sent it
    ReflectMessage,    // WM_CTLCOLOR... (code WM_CTLCOLOR), WM_DRAWITEM, WM_MEASUREITEM reflected to the control
  };
  Kind kind;
  // Notification codes are cast to UINT by the macros, so the system's negative ones are stored
  // wrapped: NM_CLICK, which is 0 - 2, becomes 0xFFFFFFFE. Registered entries leave this field 0,
  // because their number is found through the pointer below.
  UINT code;  // message number or notification code
  // Both ends belong to the range: an entry for a single id stores it as first and last. Message
  // entries hold 0 in both, and the reflected ones use 0..0xFFFFFFFF to accept whatever id the
  // control has.
  UINT first;
  UINT last;
  // The address of the variable, not its value: a registered message gets its number at run time,
  // possibly after the table has been built. The variable must live as long as the table, which is
  // static. Null for the other kinds.
  const UINT* registered;
  // Answers FALSE when the handler declined (the _EX entries).
  BOOL (*call)(CCmdTarget* self, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// One link of the chain: the entries of one class and the way to the map of its base.
struct MessageMap {
  // A function rather than a pointer to the map, so the base's static table is built when first
  // asked for and the order in which source files are initialised does not matter.
  const MessageMap* (*base)();
  const MessageMapEntry* entries;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Commands (menu items, buttons) and notifications looked up in the maps.
  virtual BOOL OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Static, so that a derived map can name its base's table directly. Going through the virtual
  // GetMessageMap for that link would answer the most derived map again, and the climb would never
  // leave it.
  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
  // Looks up an entry in the map chain, most derived first.
  const MessageMapEntry* FindEntry(MessageMapEntry::Kind kind, UINT code, UINT id) const;
};

// One object stands for one window. The message handlers below are protected, but map entries can
// call them because the lambdas are written inside a member function of the listing class.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  // A copy would hold the same m_hWnd as the original and leave two objects claiming one window,
  // so copying and assignment are both barred.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Null as long as no window is attached to the object.
  HWND m_hWnd = nullptr;
  // Reads the member directly: it answers null for an object without a window, but the object
  // itself must exist, so do not call it through a null pointer.
  HWND GetSafeHwnd() const { return m_hWnd; }
  // Lets a CWnd be passed where the system functions want an HWND. It converts objects, not
  // pointers: given a CWnd* wnd, write *wnd or wnd->GetSafeHwnd().
  operator HWND() const { return GetSafeHwnd(); }

  // The object attached to a handle; a temporary wrapper for handles that
  // have none (kept until the window is destroyed).
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // The object takes over the messages of an existing window (a control of
  // a dialog template, DDX_Control).
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  // The idOrMenu argument has the double meaning it has in the system's CreateWindowEx: a menu for
  // a top-level window, the control id cast to HMENU for a child.
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                int cx, int cy, HWND parent, HMENU idOrMenu, void* param = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  // Called after the last message of the window; objects that delete
  // themselves do it here.
  virtual void PostNcDestroy();

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The return value and *result are separate because 0 is a valid answer to many messages; the
  // BOOL alone tells a handled message from an unhandled one.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A control sees its own notifications first (reflection): commands,
  // notifications, colour requests and owner-draw requests.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Hands a colour or owner-draw request to the control it is about; FALSE
  // when that control's object does not take it.
  BOOL ReflectChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Exchanges nothing by default, so a window without fields to transfer need not override it. The
  // class named in the parameter is thereby declared at namespace scope, not nested in CWnd.
  virtual void DoDataExchange(class CDataExchange* dx) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Lets each window from the target up to `stop` pre-translate a message.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  // The current message, to its class procedure.
  LRESULT Default();

  // The window tree.
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
  BOOL IsChild(const CWnd* wnd) const;
  CWnd* ChildWindowFromPoint(POINT point) const;
  CString GetClassNameText() const;

  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;

  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void MapWindowPoints(CWnd* to, RECT* rect) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  // Tests the style bit as it is at the moment of the call; the comparison with 0 turns the masked
  // bit (0x20000000) into a plain TRUE or FALSE.
  BOOL IsIconic() const { return (GetStyle() & WS_MINIMIZE) != 0; }
  BOOL IsZoomed() const { return (GetStyle() & WS_MAXIMIZE) != 0; }
  void BringWindowToTop();

  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void ValidateRect(const RECT* rect);
  void UpdateWindow();
  // With the default flags the window is invalidated, erased and painted before the call returns,
  // while Invalidate merely marks it for a later WM_PAINT. When rect and region are both null, the
  // whole client area is meant.
  BOOL RedrawWindow(const RECT* rect = nullptr, void* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void SetRedraw(BOOL redraw = TRUE);

  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  static CWnd* GetDesktopWindow();

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

  // A message box owned by this window, through the user of the process.
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

  // The caption's icons: big (TRUE) or small; answers the one replaced.
  HICON__* SetIcon(HICON__* icon, BOOL big) {
    // TRUE and FALSE have the values of ICON_BIG (1) and ICON_SMALL (0), so the flag can be sent
    // as wParam unchanged. The message does not destroy the icon it replaces; the caller still has
    // to look after the one answered.
    return reinterpret_cast<HICON__*>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
  }
  HICON__* GetIcon(BOOL big) const { return reinterpret_cast<HICON__*>(SendMessage(WM_GETICON, big)); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;

  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  void ShowScrollBar(UINT bar, BOOL show = TRUE);

  // Stand-ins for the insertion places of SetWindowPos.
  static const CWnd wndTop;
  // SetWindowPos takes its insertion place as a const CWnd*, so the special places have to be
  // objects as well and are passed by address, as in &CWnd::wndTopMost.
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // Used by the window layer to enter the object's procedure.
  static LRESULT ObjectWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Turns the wParam of WM_ERASEBKGND, WM_CTLCOLOR... into a device context.
  static CDC* DcFromWParam(WPARAM wParam);

 protected:
  // Message handlers: each passes its message on unless a class overrides it.
  int OnCreate(LPCREATESTRUCT cs);
  // As these handlers are not virtual, a member of the same name in a derived class only hides
  // this one. It is reached through the maps only when that class also lists the matching ON_WM_
  // entry in its own map.
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT OnNcHitTest(CPoint point);
  UINT OnGetDlgCode();
  void OnTimer(UINT_PTR id);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnMouseLeave();
  void OnMouseHover(UINT flags, CPoint point);
  // The colours of a child control (and of the dialog itself): the child's
  // own reflected CtlColor first, then the default ones.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem);
  void OnCaptureChanged(CWnd* wnd);
  void OnSysColorChange();
  void OnSettingChange(UINT flags, LPCTSTR section);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  void OnShowWindow(BOOL show, UINT status);
  void OnEnable(BOOL enable);
  void OnWindowPosChanged(WINDOWPOS* pos);

  static const MessageMap* GetThisMessageMap();
  // Only this half of the pair is virtual. A class that brings its own GetThisMessageMap must
  // override this one too, or lookups on its objects start at the base's map; DECLARE_MESSAGE_MAP
  // writes both.
  const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

 private:
  friend struct WindowLayerAccess;
  WNDPROC m_superProc = nullptr;  // the class procedure under the object
  bool m_temporary = false;       // made by FromHandle
};

// Message-map macros.
#define DECLARE_MESSAGE_MAP()                                                   \
 protected:                                                                    \
  static const MessageMap* GetThisMessageMap();                                \
  const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); } \
                                                                               \
 private:

// Opens a member function and an array that stay open until END_MESSAGE_MAP, so nothing but entry
// macros may stand between the two. Each entry brings its own trailing comma. The entries cast to
// ThisClass; it is marked maybe_unused because a map may have none.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                  \
  const MessageMap* theClass::GetThisMessageMap() {             \
    using ThisClass [[maybe_unused]] = theClass;                \
    using TheBaseClass = baseClass;                             \
    static const MessageMapEntry entries[] = {

// Adds the End entry, which also keeps the array from being empty when the map lists nothing. The
// base lambda uses only the type alias TheBaseClass and captures nothing, which is what lets it
// convert to the plain function pointer in MessageMap.
#define END_MESSAGE_MAP()                                                              \
  {MessageMapEntry::End, 0, 0, 0, nullptr, nullptr}};                                  \
  static const MessageMap map = {[]() { return TheBaseClass::GetThisMessageMap(); }, entries}; \
  return &map;                                                                         \
  }

// The common shape of the window-message entries. body is pasted in front of return TRUE, so the
// message counts as taken; a body that does not assign *result_ leaves the value the caller put
// there. A comma in body must stand inside parentheses, or the preprocessor takes it for another
// argument. The cast to ThisClass is static, so the entry must only be run on an object of that
// class.
#define NIVALO_MSG_ENTRY(msg, body)                                                              \
  {MessageMapEntry::Message, (msg), 0, 0, nullptr,                                             \
   [](CCmdTarget* self_, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result_) -> BOOL {         \
     ThisClass* self = static_cast<ThisClass*>(self_);                                          \
     (void)self; (void)wParam; (void)lParam;                                                     \
     body;                                                                                       \
     return TRUE;                                                                                \
   }},

// The handler's answer decides the fate of the window: -1 makes the creation fail, 0 lets it go
// on.
#define ON_WM_CREATE() NIVALO_MSG_ENTRY(WM_CREATE, *result_ = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() NIVALO_MSG_ENTRY(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() NIVALO_MSG_ENTRY(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() NIVALO_MSG_ENTRY(WM_CLOSE, self->OnClose())
// The new client size is packed in lParam: 0x00C80140 gives cx = 0x0140 = 320 and cy = 0x00C8 =
// 200.
#define ON_WM_SIZE() NIVALO_MSG_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
// The halves are read as signed 16-bit values, because a window can lie left of or above the
// origin: a low word of 0xFFF6 is x = -10, not 65526.
#define ON_WM_MOVE() NIVALO_MSG_ENTRY(WM_MOVE, self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
// A handler has to validate the window, by painting through BeginPaint or by passing the message
// on with Default(). Otherwise the region stays invalid and WM_PAINT keeps coming.
#define ON_WM_PAINT() NIVALO_MSG_ENTRY(WM_PAINT, self->OnPaint())
// A nonzero answer tells the system that the background has been erased; 0 leaves it marked for
// erasing at the next paint.
#define ON_WM_ERASEBKGND() NIVALO_MSG_ENTRY(WM_ERASEBKGND, *result_ = self->OnEraseBkgnd(CWnd::DcFromWParam(wParam)))
#define ON_WM_GETMINMAXINFO() NIVALO_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
// Unlike the mouse-move and button messages, this one carries screen coordinates; convert with
// ScreenToClient before comparing with client rectangles.
#define ON_WM_NCHITTEST() NIVALO_MSG_ENTRY(WM_NCHITTEST, *result_ = self->OnNcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
#define ON_WM_GETDLGCODE() NIVALO_MSG_ENTRY(WM_GETDLGCODE, *result_ = self->OnGetDlgCode())
#define ON_WM_TIMER() NIVALO_MSG_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_SETFOCUS() NIVALO_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() NIVALO_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// Splits lParam into repeat count and flags: 0xC01E0001 gives repeat 1 and flags 0xC01E, whose low
// byte 0x1E is the scan code. The mask after the shift drops what lies above bit 31 in a 64-bit
// LPARAM, including copies of the sign bit.
#define NIVALO_KEY_ARGS static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF)
#define ON_WM_KEYDOWN() NIVALO_MSG_ENTRY(WM_KEYDOWN, self->OnKeyDown(NIVALO_KEY_ARGS))
#define ON_WM_KEYUP() NIVALO_MSG_ENTRY(WM_KEYUP, self->OnKeyUp(NIVALO_KEY_ARGS))
#define ON_WM_SYSKEYDOWN() NIVALO_MSG_ENTRY(WM_SYSKEYDOWN, self->OnSysKeyDown(NIVALO_KEY_ARGS))
// Uses the same unpacking as the key entries, but here wParam is a character code, not a
// virtual-key code.
#define ON_WM_CHAR() NIVALO_MSG_ENTRY(WM_CHAR, self->OnChar(NIVALO_KEY_ARGS))
// Client coordinates, read as signed: while the mouse is captured, a point left of the window
// arrives as, say, 0xFFFB and must become -5. WM_MOUSEWHEEL does not use this macro, since its
// wParam holds two values.
#define NIVALO_MOUSE_ARGS static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))
#define ON_WM_MOUSEMOVE() NIVALO_MSG_ENTRY(WM_MOUSEMOVE, self->OnMouseMove(NIVALO_MOUSE_ARGS))
#define ON_WM_LBUTTONDOWN() NIVALO_MSG_ENTRY(WM_LBUTTONDOWN, self->OnLButtonDown(NIVALO_MOUSE_ARGS))
#define ON_WM_LBUTTONUP() NIVALO_MSG_ENTRY(WM_LBUTTONUP, self->OnLButtonUp(NIVALO_MOUSE_ARGS))
// Arrives only at windows whose class has the CS_DBLCLKS style, in place of the second button-down
// message.
#define ON_WM_LBUTTONDBLCLK() NIVALO_MSG_ENTRY(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(NIVALO_MOUSE_ARGS))
#define ON_WM_RBUTTONDOWN() NIVALO_MSG_ENTRY(WM_RBUTTONDOWN, self->OnRButtonDown(NIVALO_MOUSE_ARGS))
#define ON_WM_RBUTTONUP() NIVALO_MSG_ENTRY(WM_RBUTTONUP, self->OnRButtonUp(NIVALO_MOUSE_ARGS))
// The high word of wParam is the rotation and must be cast to short: 0xFF88 is -120, one notch
// towards the user, where the unsigned value would be 65416. The point is in screen coordinates.
#define ON_WM_MOUSEWHEEL() NIVALO_MSG_ENTRY(WM_MOUSEWHEEL, *result_ = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
// Sent only after a request through TrackMouseEvent, and the request is used up when the message
// comes, so it must be renewed to hear of the next leave.
#define ON_WM_MOUSELEAVE() NIVALO_MSG_ENTRY(WM_MOUSELEAVE, self->OnMouseLeave())
#define ON_WM_MOUSEHOVER() NIVALO_MSG_ENTRY(WM_MOUSEHOVER, self->OnMouseHover(NIVALO_MOUSE_ARGS))
// HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctlColor) for every WM_CTLCOLOR... message.
#define NIVALO_CTLCOLOR_ENTRY(msg)                                                                     \
  NIVALO_MSG_ENTRY(msg, *result_ = reinterpret_cast<LRESULT>(self->OnCtlColor(                          \
                            CWnd::DcFromWParam(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                            (msg)-WM_CTLCOLORMSGBOX)))
// Makes one entry for each of the seven colour messages, all leading to the same handler. The
// message number minus WM_CTLCOLORMSGBOX gives ctlColor: for WM_CTLCOLORSTATIC, 0x0138 - 0x0132 =
// 6, the value of CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                            \
  NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX) NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)                   \
  NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX) NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)                   \
  NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORDLG) NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)                 \
  NIVALO_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
// The body is two statements: the handler returns nothing, so the entry itself answers TRUE, which
// tells the system the message was processed.
#define ON_WM_DRAWITEM() NIVALO_MSG_ENTRY(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *result_ = TRUE)
#define ON_WM_MEASUREITEM() NIVALO_MSG_ENTRY(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *result_ = TRUE)
// The control's own colours: HBRUSH CtlColor(CDC*, UINT ctlColor); a null
// brush leaves the request to the parent's default.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
// Here the lambda's id argument is not a control id but the kind of colour request, handed to
// CtlColor as its ctlColor; hence the range open to all values. *result_ is written even for a
// null brush, but FALSE then marks the request as declined.
#define ON_WM_CTLCOLOR_REFLECT()                                                              \
  {MessageMapEntry::ReflectMessage, WM_CTLCOLOR, 0, 0xFFFFFFFFu, nullptr,                     \
   [](CCmdTarget* self_, UINT kind, WPARAM wParam, LPARAM, LRESULT* result_) -> BOOL {       \
     HBRUSH brush = static_cast<ThisClass*>(self_)->CtlColor(CWnd::DcFromWParam(wParam), kind); \
     *result_ = reinterpret_cast<LRESULT>(brush);                                             \
     return brush != nullptr;                                                                 \
   }},
#define ON_WM_SYSCOLORCHANGE() NIVALO_MSG_ENTRY(WM_SYSCOLORCHANGE, self->OnSysColorChange())
// The section pointer may be null, when the change concerns no named section; check it before
// comparing strings.
#define ON_WM_SETTINGCHANGE() NIVALO_MSG_ENTRY(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam)))
// lParam names the window that gains the capture, not the one that loses it.
#define ON_WM_CAPTURECHANGED() NIVALO_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
// lParam holds the hit-test code in its low word and the mouse message that caused the request in
// its high word. Answering TRUE stops further processing, so a handler that sets no cursor should
// pass the message on.
#define ON_WM_SETCURSOR() NIVALO_MSG_ENTRY(WM_SETCURSOR, *result_ = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)))
// Screen coordinates, except when the menu was asked for from the keyboard: lParam is then -1,
// both halves read as -1, and the handler has to choose a place itself.
#define ON_WM_CONTEXTMENU() NIVALO_MSG_ENTRY(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
// pos has only 16 bits and carries a position just for the thumb codes (SB_THUMBPOSITION,
// SB_THUMBTRACK). For longer ranges, read the position with GetScrollInfo. lParam is null when the
// bar belongs to the window itself rather than being a control.
#define ON_WM_HSCROLL() NIVALO_MSG_ENTRY(WM_HSCROLL, self->OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_VSCROLL() NIVALO_MSG_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_SHOWWINDOW() NIVALO_MSG_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_ENABLE() NIVALO_MSG_ENTRY(WM_ENABLE, self->OnEnable(static_cast<BOOL>(wParam)))
// The default procedure sends WM_SIZE and WM_MOVE while processing this message. A handler that
// does not pass it on with Default() therefore also silences OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED() NIVALO_MSG_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)))

// LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) NIVALO_MSG_ENTRY(msg, *result_ = (self->*(fn))(wParam, lParam))
// Stores the address of var, so var must be a variable that can be addressed, not a constant
// number. The handler has the same form as for ON_MESSAGE, and its return value becomes the
// message's answer.
#define ON_REGISTERED_MESSAGE(var, fn)                                                        \
  {MessageMapEntry::Registered, 0, 0, 0, &(var),                                            \
   [](CCmdTarget* self_, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result_) -> BOOL {      \
     *result_ = (static_cast<ThisClass*>(self_)->*(fn))(wParam, lParam);                       \
     return TRUE;                                                                               \
   }},

// void handler() for a command or a control notification from one id.
#define ON_CONTROL(code, id, fn)                                                            \
  {MessageMapEntry::Command, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                           \
     (static_cast<ThisClass*>(self_)->*(fn))();                                               \
     return TRUE;                                                                             \
   }},
// void handler(UINT id) for a range of ids.
#define ON_CONTROL_RANGE(code, first, last, fn)                                             \
  {MessageMapEntry::Command, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), nullptr, \
   [](CCmdTarget* self_, UINT id, WPARAM, LPARAM, LRESULT*) -> BOOL {                        \
     (static_cast<ThisClass*>(self_)->*(fn))(id);                                             \
     return TRUE;                                                                             \
   }},
// Code 0 is what a menu item sends, and BN_CLICKED is 0 as well, so this writes the same entry as
// ON_BN_CLICKED. One entry thus serves a button and a menu item that share an id.
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
// One handler for neighbouring ids, told apart by its argument: with ON_COMMAND_RANGE(100, 104,
// fn), the command 102 calls fn(102).
#define ON_COMMAND_RANGE(first, last, fn) ON_CONTROL_RANGE(0, first, last, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
// Setting the text of a single-line edit from code raises this notification too, so a handler that
// writes back into its own control needs a guard against re-entry.
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
// At this moment the edit part of the combo box may still show the old text; ask for the current
// selection and its item text instead of the window text.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
// The list box sends its notifications only with the LBS_NOTIFY style. The code is the same number
// as CBN_SELCHANGE (1), so only the control id in the entry tells a list box from a combo box.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// Static controls report clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

// void handler(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn)                                                             \
  {MessageMapEntry::Notify, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM lParam, LRESULT* result_) -> BOOL {            \
     (static_cast<ThisClass*>(self_)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result_);      \
     return TRUE;                                                                             \
   }},
// void handler(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, first, last, fn)                                              \
  {MessageMapEntry::Notify, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), nullptr, \
   [](CCmdTarget* self_, UINT id, WPARAM, LPARAM lParam, LRESULT* result_) -> BOOL {         \
     (static_cast<ThisClass*>(self_)->*(fn))(id, reinterpret_cast<NMHDR*>(lParam), result_);  \
     return TRUE;                                                                             \
   }},
// BOOL handler(UINT id, NMHDR*, LRESULT*): FALSE lets others see it.
#define ON_NOTIFY_EX(code, id, fn)                                                          \
  {MessageMapEntry::Notify, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
   [](CCmdTarget* self_, UINT id_, WPARAM, LPARAM lParam, LRESULT* result_) -> BOOL {        \
     return (static_cast<ThisClass*>(self_)->*(fn))(id_, reinterpret_cast<NMHDR*>(lParam), result_); \
   }},
// Reflected to the control: void handler(NMHDR*, LRESULT*), BOOL for _EX.
#define ON_NOTIFY_REFLECT(code, fn)                                                         \
  {MessageMapEntry::ReflectNotify, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,         \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM lParam, LRESULT* result_) -> BOOL {            \
     (static_cast<ThisClass*>(self_)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result_);      \
     return TRUE;                                                                             \
   }},
// The handler's own BOOL is passed back, so it can look at a notification and still decline it by
// answering FALSE; ON_NOTIFY_REFLECT counts it as taken in every case.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                      \
  {MessageMapEntry::ReflectNotify, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,         \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM lParam, LRESULT* result_) -> BOOL {            \
     return (static_cast<ThisClass*>(self_)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result_); \
   }},
// void handler() / BOOL handler() for a reflected control notification.
#define ON_CONTROL_REFLECT(code, fn)                                                        \
  {MessageMapEntry::ReflectCommand, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,        \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                           \
     (static_cast<ThisClass*>(self_)->*(fn))();                                               \
     return TRUE;                                                                             \
   }},
// The counterpart for WM_COMMAND notifications. The handler gets no arguments and no result
// pointer, so its BOOL is all it can say: TRUE for taken, FALSE for declined.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                     \
  {MessageMapEntry::ReflectCommand, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,        \
   [](CCmdTarget* self_, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                           \
     return (static_cast<ThisClass*>(self_)->*(fn))();                                        \
   }},
