// The rdi library: the report windows a script opens (print documents with
// their preview window), their objects, pages, timers and menus, drawing
// with the cursor and the drawing context, and small utilities. A window
// handle is a window that the calling script opened and that is still
// open: any other value, a window of another script or of another part of
// the system included, is refused with "invalid argument".
#include <cmath>
#include <cstring>
#include <memory>

#include "editor/TextProperties.h"
#include "frame/SharedHelpers.h"
#include "frame/SqlIniFile.h"
#include "lua/LuaHandles.h"
#include "lua/LuaLibraries.h"
#include "lua/LuaReport.h"
#include "platform/Clock.h"
#include "platform/DataFormat.h"
#include "platform/Shell.h"
#include "platform/WinApp.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/Dialog.h"
#include "platform/window/Menu.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Window.h"
#include "preview/LytContext.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ScreenResolution.h"
#include "print/EditorChromeDialogs.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlChrono.h"
#include "sql/SqlDate.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

using Doc = CReportPreviewDialog;

// The count is the current top of the Lua stack, so it equals the argument count only until a
// result is pushed; after that the result is counted too. The functions here therefore read their
// arguments before they build a result, and new ones must keep that order.
int Args(lua_State* L) { return lua_gettop(L); }
// Extra arguments pass this test and are ignored unless the function looks at them. An explicit
// nil counts: SetTitle(w) has one argument and fails the test for two, SetTitle(w, nil) has two
// and passes it.
void AtLeast(lua_State* L, int n) { CheckArgs(L, Args(L) >= n); }
void Exactly(lua_State* L, int n) { CheckArgs(L, Args(L) == n); }

// Null when the Lua state has no machine or the machine has no report. Window refuses handles in
// both cases, so a function that has got past Window can rely on a report being there.
CLuaReport* Report(lua_State* L) {
  CLuaVirtualMachine* vm = GetMachine(L);
  return vm ? vm->m_report : nullptr;
}

// The window of argument 1: open, and opened by this script.
Doc* Window(lua_State* L) {
  // Handles travel as light userdata, a bare address without type or lifetime, so nothing about
  // the value can be taken on trust yet. Menu handles are full userdata and fail here. Open pushes
  // a Doc pointer and this reads it back as a CWnd pointer, which holds only while the CWnd base
  // lies at the start of the Doc object.
  if (!lua_islightuserdata(L, 1)) RaiseLibraryError("invalid argument", L);
  auto* pointer = static_cast<CWnd*>(lua_touserdata(L, 1));
  CArrayReportPreviewDialog& open = OpenPreviews();
  // The list of open windows must be asked before the dynamic_cast below: the cast reads the
  // object's run-time type and so needs a living object, while a script may still hold the address
  // of a window that has been closed.
  if (!open.Contains(pointer)) RaiseLibraryError("invalid argument", L);
  auto* doc = dynamic_cast<Doc*>(pointer);
  // Ownership is compared by report, so two scripts with different reports cannot reach each
  // other's windows. The return below relies on RaiseLibraryError leaving the function; callers
  // use the result without a null test.
  if (!doc || !Report(L) || doc->GetScriptOwner() != Report(L)) RaiseLibraryError("invalid argument", L);
  return doc;
}

CReportEditor& Editor(Doc* doc) { return doc->GetEditor(); }

// A flag argument: a boolean its value, a number true when not 0, any
// other value true; absent the default.
bool Flag(lua_State* L, int i, bool ifAbsent) {
  // An argument left out and an explicit nil differ here: SetVisible(w, 3) takes the default, and
  // SetVisible(w, 3, nil) falls through to the last line and gives true. The text "0" also gives
  // true, since lua_type reports a string and not a number.
  if (Args(L) < i || lua_isnone(L, i)) return ifAbsent;
  if (lua_isboolean(L, i)) return lua_toboolean(L, i) != 0;
  if (lua_type(L, i) == LUA_TNUMBER) return lua_tonumber(L, i) != 0;
  return true;
}

// The value goes through a signed 64-bit integer because converting a negative double straight to
// an unsigned type is undefined in C++. The low 32 bits are kept, so -1 becomes 0xFFFFFFFF. An
// argument that is not convertible to a number reads as 0, which is black.
COLORREF Colour(lua_State* L, int i) {
  return static_cast<COLORREF>(static_cast<uint32_t>(static_cast<int64_t>(lua_tonumber(L, i))));
}

// Leaves one new table on top of the stack, so the caller returns 1. Each lua_setfield pops the
// value it stores, which brings the table back to the top and keeps index -2 right for the next
// field.
void PushPair(lua_State* L, const char* a, double va, const char* b, double vb) {
  lua_createtable(L, 0, 2);
  lua_pushnumber(L, va);
  lua_setfield(L, -2, a);
  lua_pushnumber(L, vb);
  lua_setfield(L, -2, b);
}

void PushRect(lua_State* L, int left, int top, int right, int bottom) {
  lua_createtable(L, 0, 4);
  const std::pair<const char*, int> edges[] = {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
  for (const auto& [name, value] : edges) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
  }
}

// The default of -1 keeps a missing number from naming object 0, since object numbers start at 0.
// The result may be null, and callers of this form treat an unknown object mildly: they do
// nothing, or give nil, 0, false or -1. Use ExistingObject where an unknown number should stop the
// script.
CDiagramEntity* Object(Doc* doc, lua_State* L, int i) { return Editor(doc).GetObject(ArgInt(L, i, -1)); }
CDiagramEntity* ExistingObject(Doc* doc, lua_State* L, int i) {
  CDiagramEntity* obj = Object(doc, L, i);
  if (!obj) RaiseLibraryError("invalid object", L);
  return obj;
}

// ------------------------------------------------------------- windows

int Open(lua_State* L) {
  // Two forms share this function. With fewer than four arguments the window is centred and shown
  // only if PREVIEW_VISIBLE is set; with four or more it gets a pixel size and is shown whatever
  // the flags say. So Open("a", 0) stays hidden and Open("a", 0, 800, 600) appears.
  CLuaVirtualMachine* vm = GetMachine(L);
  const int count = Args(L);
  const CString title = ArgText(L, 1);
  // Left out, the flags have all low 16 bits set, which covers each PREVIEW_ value in kConstants,
  // so a plain Open(title) gives a visible window.
  const int flags = ArgInt(L, 2, 0xFFFF);
  auto* doc = new Doc(vm->m_parent, flags);
  // On failure the object is deleted here, before it has been entered in the list of open windows,
  // so no dangling entry stays behind. The script sees nil, not an error, and has to test for it.
  if (!doc->Create(IDD_REPORT_PREVIEW, vm->m_parent)) {
    delete doc;
    lua_pushnil(L);
    return 1;
  }
  doc->SetWindowText(title);
  // The owner and the list entry are the two things Window checks. Without either of them the
  // handle returned below would be refused by every function that takes a window.
  doc->SetScriptOwner(vm->m_report);
  OpenPreviews().Add(doc);
  if (flags & PREVIEW_VISIBLE) doc->ShowWindow(SW_SHOW);
  if (count < 4) {
    doc->CenterOnScreen();
  } else {
    const int width = ArgInt(L, 3), height = ArgInt(L, 4);
    doc->SetUnit(UNIT_PIXEL);
    CLytContext& context = doc->Context();
    // A window opened with a size starts with this spacing instead of the context's own. A script
    // can change it afterwards with SetSpacing and SetBorderSpacing.
    context.m_spacingX = 2;
    context.m_spacingY = 0;
    context.m_borderSpacingX = 2;
    context.m_borderSpacingY = 2;
    // A position counts only when both coordinates are given and neither is nil or negative.
    // Open("a", 1, 800, 600, -1, 0) and a call with just five arguments both end up centred over
    // the parent.
    const bool placed = count >= 6 && !lua_isnil(L, 5) && !lua_isnil(L, 6) && ArgInt(L, 5) >= 0 && ArgInt(L, 6) >= 0;
    if (placed) {
      doc->SetWindowPos(nullptr, ArgInt(L, 5), ArgInt(L, 6), width, height, SWP_NOZORDER);
    } else {
      // The size is set before centring because the centred position depends on it. SWP_NOMOVE
      // makes the two zeros before the width meaningless.
      doc->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
      doc->CenterWindow(vm->m_parent);
    }
    doc->ShowWindow(SW_SHOW);
  }
  lua_pushlightuserdata(L, doc);
  return 1;
}

// Empties the document and lets the script's own "load" function fill it again, with the window as
// its argument. That function runs nested inside the call the script is making now, so a load that
// calls Reload without a condition would go on entering itself.
int Reload(lua_State* L) {
  Exactly(L, 1);
  Doc* doc = Window(L);
  CLuaReport* report = Report(L);
  CLuaScriptReport* script = report ? report->GetScript() : nullptr;
  if (!script) RaiseLibraryError("invalid argument", L);
  doc->ClearDocument();
  CLuaVirtualMachine* vm = report->GetMachine();
  // The document has already been cleared at this point: if the machine has recorded errors or
  // there is no "load" function, it stays empty. The error count is tested first, so no function
  // is selected when nothing will be called.
  if (vm->GetErrorCount() > 0 || !script->SelectFunction("load")) return 0;
  script->PushPointer(doc);
  // The argument count is asked for after the pointer has been pushed, so that the window is
  // included. EndCall closes what SelectFunction began, which is why the early return above must
  // come before a function is selected.
  vm->Call(script->GetArgumentCount(), 0);
  vm->EndCall();
  return 0;
}

// widthAt is the stack index of the width; height, x and y follow it. For MoveWindow it is 2, so
// MoveWindow(w, 800, 600, 10, 20) has its five arguments and is placed at 10, 20. With x or y
// missing or negative, the window takes the new size and is centred over the parent. It is shown
// in either case.
void PlaceWindow(lua_State* L, Doc* doc, int widthAt) {
  const int width = ArgInt(L, widthAt), height = ArgInt(L, widthAt + 1);
  if (Args(L) >= widthAt + 3 && ArgInt(L, widthAt + 2) >= 0 && ArgInt(L, widthAt + 3) >= 0) {
    doc->SetWindowPos(nullptr, ArgInt(L, widthAt + 2), ArgInt(L, widthAt + 3), width, height, SWP_NOZORDER);
  } else {
    doc->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    doc->CenterWindow(GetMachine(L)->m_parent);
  }
  doc->ShowWindow(SW_SHOW);
}

int MoveWindow(lua_State* L) {
  AtLeast(L, 3);
  PlaceWindow(L, Window(L), 2);
  return 0;
}

int GetClientSize(lua_State* L) {
  Exactly(L, 1);
  CRect client(0, 0, 0, 0);
  Window(L)->GetClientRect(&client);
  PushPair(L, "width", client.Width(), "height", client.Height());
  return 1;
}

int ShowCaption(lua_State* L) {
  AtLeast(L, 1);
  Window(L)->ShowCaption(Flag(L, 2, true));
  return 0;
}

int ShowMaximized(lua_State* L) {
  AtLeast(L, 1);
  Window(L)->ShowWindow(SW_SHOWMAXIMIZED);
  return 0;
}

int SetTitle(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->SetWindowText(ArgText(L, 2));
  return 0;
}

int SetZoom(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  Editor(doc).SetZoom(ArgDouble(L, 2));
  return 0;
}

// Stores the step alone; the zoom in force is not changed here, as SetZoom does that.
int SetZoomFactor(lua_State* L) {
  Exactly(L, 2);
  Editor(Window(L)).m_zoomStep = ArgDouble(L, 2);
  return 0;
}

int DoModal(lua_State* L) {
  Exactly(L, 1);
  Doc* doc = Window(L);
  // The script waits on this line until the modal loop ends, and other script functions, timers
  // for instance, may run meanwhile. The result is true for IDOK alone: IDCANCEL and any other
  // code passed to EndDialog give false, so the script cannot tell those codes apart.
  const bool ok = doc->DoModal() == IDOK;
  if (ok)
    if (CGridCtrlMessage* w = GetMessageWindow(L, false)) w->SetFocus();
  lua_pushboolean(L, ok);
  return 1;
}

int EndDialog(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  EndModalLoop(doc->m_hWnd, ArgInt(L, 2));
  return 0;
}

int SetReportBkColor(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  CReportEditor& e = Editor(doc);
  e.m_paperColor = Colour(L, 2);
  // With one colour the paper and the area around it get the same value, so the page edge no
  // longer stands out by colour. A third argument separates them.
  e.m_backgroundColor = Args(L) >= 3 ? Colour(L, 3) : e.m_paperColor;
  doc->RefreshObject(nullptr);
  return 0;
}

int SetSimulation(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  Editor(doc).m_simulation = lua_toboolean(L, 2) ? 1 : 0;
  return 0;
}

int Refresh(lua_State* L) {
  AtLeast(L, 1);
  Doc* doc = Window(L);
  // An unknown object number yields nullptr, the same call as Refresh(w) without a number. A wrong
  // number thus refreshes as if none had been given instead of raising an error.
  doc->RefreshObject(Args(L) >= 2 ? Object(doc, L, 2) : nullptr);
  return 0;
}

// Takes no window argument: the target is the parent the machine was given. The message number is
// obtained by name, so the receiver has to register the same text to recognise it. SendMessage
// returns after the parent has handled the message, so the parent is up to date when the script
// goes on.
int RefreshParent(lua_State* L) {
  CLuaVirtualMachine* vm = GetMachine(L);
  if (vm && vm->m_parent && vm->m_parent->m_hWnd)
    vm->m_parent->SendMessage(RegisterWindowMessage("RDI_REFRESH"), 0, 0);
  return 0;
}

// ------------------------------------------------------------ monitors

// The layer has one screen, the primary one.
int GetMonitorCount(lua_State* L) {
  lua_pushnumber(L, 1);
  return 1;
}

int GetMonitorInfo(lua_State* L) {
  Exactly(L, 1);
  if (ArgInt(L, 1, -1) != 0) {
    lua_pushnil(L);
    return 1;
  }
  CString text;
  // The escape \xE9 is a single byte, é in the Windows-1252 code page, and it ends before the s
  // because s is not a hexadecimal digit. A following letter from a to f would be swallowed into
  // the escape. The depth of 32 is a constant, while the resolution is asked for at each call.
  text.Format("Ecran Principal (R\xE9solution:%d x %d Bits/Pixel:%d Nom:DISPLAY1)", GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN), 32);
  PushText(L, text);
  return 1;
}

int GetMonitorSize(lua_State* L) {
  Exactly(L, 1);
  if (ArgInt(L, 1, -1) != 0) {
    lua_pushnil(L);
    return 1;
  }
  PushPair(L, "width", GetSystemMetrics(SM_CXSCREEN), "height", GetSystemMetrics(SM_CYSCREEN));
  return 1;
}

int ShowMonitorMax(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  if (ArgInt(L, 2, -1) != 0) return 0;
  // Taking the caption off changes the frame, and SWP_FRAMECHANGED has it worked out again at
  // once. The next line then covers the whole screen from its corner. Nothing here puts the
  // caption back; a script can use ShowCaption.
  doc->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  doc->SetWindowPos(nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER);
  doc->ShowWindow(SW_SHOW);
  return 0;
}

// ------------------------------------------------------------- objects

int GetNbObjects(lua_State* L) {
  Exactly(L, 1);
  lua_pushnumber(L, Editor(Window(L)).m_master.GetSize());
  return 1;
}

// An existence test: the number comes back if the object is there, otherwise -1. With three
// objects, GetObject(w, 2) gives 2 and GetObject(w, 3) gives -1. Compare the result with -1, since
// in Lua every number, 0 included, counts as true.
int GetObject(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  lua_pushnumber(L, Object(doc, L, 2) ? ArgInt(L, 2) : -1);
  return 1;
}

int GetType(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  PushText(L, ExistingObject(doc, L, 2)->GetType());
  return 1;
}

int GetPage(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = ExistingObject(doc, L, 2);
  int page = -1;
  CReportEditor& e = Editor(doc);
  // Pages count from 1, unlike objects. The test on page in the loop condition ends the search at
  // the first page that holds the object. An object that exists but is on no page gives -1, while
  // an unknown number has already raised an error.
  for (int p = 1; p <= e.GetPageCount() && page < 0; ++p) {
    if (e.GetPage(p)->IndexOf(obj) >= 0) page = p;
  }
  lua_pushnumber(L, page);
  return 1;
}

int GetRect(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = Object(doc, L, 2);
  if (!obj) lua_pushnil(L);
  else PushRect(L, obj->m_left, obj->m_top, obj->m_right, obj->m_bottom);
  return 1;
}

// Like GetRect, but in the unit chosen with SetUnit. SetRect does no such conversion, so under
// UNIT_10MM numbers to be passed to SetRect should come from GetRect and not from here.
int GetRectUnit(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = Object(doc, L, 2);
  if (!obj) {
    lua_pushnil(L);
    return 1;
  }
  // One inch is 254 tenths of a millimetre. The multiplication comes first because integer
  // division drops the fraction: at 96 pixels per inch, 96 gives 254 and 10 gives 2540 / 96 = 26.
  // Dividing first would turn every length under an inch into 0.
  auto unit = [doc](int v) { return Editor(doc).m_unit == UNIT_10MM ? v * 254 / GetScreenPpi() : v; };
  PushRect(L, unit(obj->m_left), unit(obj->m_top), unit(obj->m_right), unit(obj->m_bottom));
  return 1;
}

int SetRect(lua_State* L) {
  Exactly(L, 6);
  Doc* doc = Window(L);
  CDiagramEntity* obj = Object(doc, L, 2);
  if (obj) {
    obj->SetLeft(ArgInt(L, 3));
    obj->SetTop(ArgInt(L, 4));
    obj->SetRight(ArgInt(L, 5));
    obj->SetBottom(ArgInt(L, 6));
  }
  // The answer is the number 1 or 0, not a boolean. Lua takes 0 as true, so a script has to
  // compare with 1. SetText answers in the same way.
  lua_pushnumber(L, obj ? 1 : 0);
  return 1;
}

int GetText(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  PushText(L, Editor(doc).GetObjectText(ArgInt(L, 2, -1)));
  return 1;
}

int SetText(lua_State* L) {
  AtLeast(L, 3);
  Doc* doc = Window(L);
  lua_pushnumber(L, Editor(doc).SetObjectText(ArgInt(L, 2, -1), ArgText(L, 3)) ? 1 : 0);
  return 1;
}

// The setter is a template argument, so each instance is a plain function with the signature Lua
// expects and can stand directly in kFunctions. Leaving out the flag means true, and an unknown
// object is ignored without an error.
template <void (CDiagramEntity::*Set)(BOOL)>
int SetFlag(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  if (CDiagramEntity* obj = Object(doc, L, 2)) (obj->*Set)(Flag(L, 3, true) ? TRUE : FALSE);
  return 0;
}

// The counterpart of SetFlag. An unknown object also gives false, so false does not prove that the
// object exists.
template <BOOL (CDiagramEntity::*Is)() const>
int IsFlag(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = Object(doc, L, 2);
  lua_pushboolean(L, obj && (obj->*Is)());
  return 1;
}

int ShowProperties(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  ExistingObject(doc, L, 2)->ShowProperties(doc);
  return 0;
}

// ------------------------------------------------------ object dialogs

// The label form: {label, width, zrt} after OK, nil on Annuler.
int PropertiesLabel(lua_State* L) {
  Exactly(L, 5);
  CReportLabelProperties form(nullptr, Window(L));
  form.m_name = ArgText(L, 2);
  form.m_label = ArgText(L, 3);
  form.m_width = ArgText(L, 4);
  form.m_format = ArgText(L, 5);
  if (form.DoModal() != IDOK) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, 0, 3);
  // The pointers lead to the form's own fields and are read after DoModal, so they give what the
  // user entered. All three values go back as text, the width included.
  const std::pair<const char*, const CString*> fields[] = {
      {"label", &form.m_label}, {"width", &form.m_width}, {"zrt", &form.m_format}};
  for (const auto& [key, value] : fields) {
    PushText(L, *value);
    lua_setfield(L, -2, key);
  }
  return 1;
}

// The one-line text: the text after OK, nil on Annuler.
int PropertiesZrt(lua_State* L) {
  Exactly(L, 3);
  CZrtProperties dialog(Window(L));
  dialog.m_title = ArgText(L, 2);
  dialog.m_text = ArgText(L, 3);
  if (dialog.DoModal() == IDOK) PushText(L, dialog.m_text);
  else lua_pushnil(L);
  return 1;
}

// The margins as distances from the page's edges, in the canvas unit. As
// in the preview's own margins dialog, an emptied field keeps its margin.
int PropertiesMargin(lua_State* L) {
  Exactly(L, 1);
  Doc* doc = Window(L);
  CReportEditor& e = Editor(doc);
  // The page size is read once and used on both sides of the dialog, so that a right or bottom
  // margin left unchanged converts back to the position it came from.
  const int width = e.GetPageWidth(), height = e.GetPageHeight();
  CEditorSettingsDialog dialog(doc);
  dialog.m_left.Format("%-d", e.GetPosition(LEFTMARGIN));
  // The editor keeps the right and bottom margins as positions, the user sees distances. On a page
  // 2100 wide, a right margin at position 2000 is shown as 100, and entering 150 stores 2100 - 150
  // = 1950.
  dialog.m_right.Format("%-d", width - e.GetPosition(RIGHTMARGIN));
  dialog.m_top.Format("%-d", e.GetPosition(TOPMARGIN));
  dialog.m_bottom.Format("%-d", height - e.GetPosition(BOTTOMMARGIN));
  const bool ok = dialog.DoModal() == IDOK;
  if (ok) {
    if (!dialog.m_left.IsEmpty()) e.SetPosition(LEFTMARGIN, LeadingInt(dialog.m_left));
    if (!dialog.m_right.IsEmpty()) e.SetPosition(RIGHTMARGIN, width - LeadingInt(dialog.m_right));
    if (!dialog.m_top.IsEmpty()) e.SetPosition(TOPMARGIN, LeadingInt(dialog.m_top));
    if (!dialog.m_bottom.IsEmpty()) e.SetPosition(BOTTOMMARGIN, height - LeadingInt(dialog.m_bottom));
    doc->RefreshObject(nullptr);
  }
  lua_pushboolean(L, ok);
  return 1;
}

int SetInputEdit(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = ExistingObject(doc, L, 2);
  Editor(doc).StartInputEdit(obj, ArgInt(L, 3, -1), ArgInt(L, 4, -1));
  return 0;
}

// The entries come from a table in the arguments, collected by ReadStringTable. The fourth
// argument defaults to 2, the value scripts know as CBS_DROPDOWN.
int SetInputCombo(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  CDiagramEntity* obj = ExistingObject(doc, L, 2);
  CStringArray items;
  ReadStringTable(L, items);
  Editor(doc).StartInputCombo(items, obj, ArgInt(L, 4, 2));
  return 0;
}

int ChangeInput(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  Editor(doc).ChangeInput(ArgText(L, 2));
  return 0;
}

// The static_cast checks nothing at run time and rests on the type text alone. A class that
// answers "picture" without being a CReportEntityPicture would have its memory read and written as
// one by the anchor functions.
CReportEntityPicture* PictureObject(Doc* doc, lua_State* L) {
  CDiagramEntity* obj = ExistingObject(doc, L, 2);
  if (obj->GetType() != "picture") RaiseLibraryError("not a picture", L);
  return static_cast<CReportEntityPicture*>(obj);
}

int SetPictureAnchor(lua_State* L) {
  Exactly(L, 3);
  Doc* doc = Window(L);
  PictureObject(doc, L)->m_anchor = ArgInt(L, 3);
  return 0;
}

int GetPictureAnchor(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  lua_pushnumber(L, PictureObject(doc, L)->m_anchor);
  return 1;
}

int GetPictureFilename(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  PushText(L, PictureObject(doc, L)->GetFileName());
  return 1;
}

int GetPictureSize(lua_State* L) {
  Exactly(L, 1);
  // Needs no window. A path counts as absolute if it starts with a slash or backslash or has a
  // colon as its second character, so "logo.png" is looked up in the application folder and
  // "C:\logo.png" is left alone. The folder is joined without a separator and therefore has to end
  // with one.
  CString file = ArgText(L, 1);
  // A relative path is taken from the application folder.
  if (!file.IsEmpty() && file[0] != '/' && file[0] != '\\' && (file.GetLength() < 2 || file[1] != ':'))
    file = GetAppFolder() + file;
  // Both start at 0, which is what the script receives if GetImageSize leaves them untouched.
  int width = 0, height = 0;
  GetImageSize(file, width, height);
  PushPair(L, "width", width, "height", height);
  return 1;
}

// --------------------------------------------------------------- pages

int GetPageCount(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Window(L)->GetPageCount());
  return 1;
}

// A window has two page positions: the insert page, which this function and GotoPage handle, and
// the page on view, which GetPagePreview and SetPagePreview handle. The library keeps them apart,
// so a script that moves one should not expect the other as its answer.
int GetPageCurrent(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Window(L)->GetInsertPage());
  return 1;
}

int GotoPage(lua_State* L) {
  AtLeast(L, 2);
  Window(L)->SetInsertPage(ArgInt(L, 2));
  return 0;
}

int GetPagePreview(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Window(L)->GetShownPage());
  return 1;
}

int SetPagePreview(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  const int page = ArgInt(L, 2);
  // Pages run from 1 to the page count, and a number outside that range is ignored. With three
  // pages, 0 and 4 both leave the view where it is.
  if (page >= 1 && page <= doc->GetPageCount()) doc->GotoPage(page);
  return 0;
}

int PageBreak(lua_State* L) {
  AtLeast(L, 1);
  Window(L)->PageBreak();
  return 0;
}

int RemoveAllPages(lua_State* L) {
  Exactly(L, 1);
  Doc* doc = Window(L);
  Editor(doc).RemoveAllPages();
  doc->RefreshObject(nullptr);
  return 0;
}

int OpenProgressBar(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->OpenProgressBar(ArgText(L, 2));
  return 0;
}

int SetProgressBar(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->SetProgress(ArgInt(L, 2));
  return 0;
}

int CloseProgressBar(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->CloseProgressBar(ArgText(L, 2));
  return 0;
}

// -------------------------------------------------------------- timers

int SetTimer(lua_State* L) {
  AtLeast(L, 4);
  Doc* doc = Window(L);
  // Anything but a function as fourth argument ends the call without an error and without starting
  // a timer.
  if (!lua_isfunction(L, 4)) return 0;
  const int id = ArgInt(L, 2);
  CString name;
  // The name is built from the timer number, so timer 7 uses global_timer7 and setting number 7
  // again goes to the same name. Scripts should not use such names for their own globals.
  name.Format("global_timer%d", id);
  // The function is put in place before the timer starts, so that the first tick finds it. A
  // negative interval is raised to 0 below, since the cast to unsigned would otherwise make it a
  // huge one.
  SetGlobalFromArgument(L, name);
  if (doc->GetScriptOwner()) doc->SetTimer(static_cast<UINT>(id), static_cast<UINT>(std::max(0, ArgInt(L, 3))));
  return 0;
}

int KillTimer(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  if (CLuaEngine* owner = doc->GetScriptOwner()) {
    owner->RemoveTimer(ArgInt(L, 2));
    if (doc->m_hWnd) doc->KillTimer(static_cast<UINT_PTR>(ArgInt(L, 2)));
  }
  return 0;
}

// --------------------------------------------------------------- menus

// A popup menu of the script; a menu appended to another as its submenu
// gives its menu away and keeps only the object.
struct ScriptMenu : LuaOwned {
  CMenu menu;
};

// A handle can outlast its menu: after CloseMenu the Lua value still exists but must not lead to
// the deleted object. That is why the object pointer is tested as well as the handle. The error
// text is the caller's, so the message fits the function used.
ScriptMenu* MenuArg(lua_State* L, int i, const char* error) {
  LuaHandle* h = ToHandle(L, i, LuaHandleKind::Menu);
  if (!h || !h->object) RaiseLibraryError(error, L);
  return static_cast<ScriptMenu*>(h->object);
}

int CreateMenu(lua_State* L) {
  auto menu = std::make_unique<ScriptMenu>();
  if (!menu->menu.CreatePopupMenu()) RaiseLibraryError("error menu creation", L);
  ScriptMenu* raw = menu.get();
  // The machine becomes the owner, and the Lua handle merely points to the object. The raw pointer
  // has to be taken before the move, because menu is empty afterwards.
  GetMachine(L)->m_owned.push_back(std::move(menu));
  PushHandle(L, LuaHandleKind::Menu, raw, raw);
  return 1;
}

int AppendMenu(lua_State* L) {
  AtLeast(L, 2);
  ScriptMenu* menu = MenuArg(L, 1, "wrong handle menu");
  const UINT flags = static_cast<UINT>(ArgInt(L, 2));
  // The item is a command number, a submenu or, for anything else, 0. AppendMenu(m,
  // rdi.MF_SEPARATOR) thus goes through with item 0 and no text.
  UINT_PTR item = 0;
  if (lua_type(L, 3) == LUA_TNUMBER) {
    item = static_cast<UINT_PTR>(ArgInt(L, 3));
  } else if (LuaHandle* h = ToHandle(L, 3, LuaHandleKind::Menu); h && h->object) {
    // Detach takes the native menu away from the submenu's object. Destroying a parent menu
    // destroys its submenus too, so without this step both objects would destroy the same native
    // menu. Entries have to be added to a submenu before it is attached, since its object no
    // longer holds a menu afterwards.
    item = reinterpret_cast<UINT_PTR>(static_cast<ScriptMenu*>(h->object)->menu.Detach());
  }
  if (Args(L) >= 4) {
    const CString text = ArgText(L, 4);
    menu->menu.AppendMenu(flags, item, text);
  } else {
    menu->menu.AppendMenu(flags, item, nullptr);
  }
  return 0;
}

int ShowMenu(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  ScriptMenu* menu = MenuArg(L, 2, "invalid handle menu");
  CPoint p;
  GetCursorPos(&p);
  // TPM_RETURNCMD makes the call wait and return the number of the chosen entry, and TPM_NONOTIFY
  // keeps the window from being sent notifications about it. The result is 0 if the user picks
  // nothing, so 0 is no use as an entry's own number. The position is the mouse pointer's, in
  // screen coordinates as the call expects.
  lua_pushnumber(L, menu->menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, doc));
  return 1;
}

int CloseMenu(lua_State* L) {
  Exactly(L, 1);
  LuaHandle* h = ToHandle(L, 1, LuaHandleKind::Menu);
  // Closing a menu twice, or passing something that is not a menu, does nothing. The other menu
  // functions raise an error through MenuArg instead.
  if (!h || !h->object) return 0;
  auto* menu = static_cast<ScriptMenu*>(h->object);
  // The handles have to be cut off first, while the object still exists; the next line destroys
  // it. There the pointer serves just to find the owning entry by address.
  InvalidateHandles(L, menu);
  std::erase_if(GetMachine(L)->m_owned, [menu](const std::unique_ptr<LuaOwned>& o) { return o.get() == menu; });
  return 0;
}

// ------------------------------------------------------------ sections

int SetSection(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  // The argument count selects the meaning: SetSection(w, "a") sets the section of the window,
  // SetSection(w, 5, "a") that of object 5. With three arguments the second is read as a number,
  // and an unknown object is ignored.
  if (Args(L) >= 3) {
    if (CDiagramEntity* obj = Object(doc, L, 2)) obj->SetSection(ArgText(L, 3));
  } else {
    doc->SetSection(ArgText(L, 2));
  }
  return 0;
}

int GetSection(lua_State* L) {
  AtLeast(L, 1);
  Doc* doc = Window(L);
  if (Args(L) >= 2) {
    CDiagramEntity* obj = Object(doc, L, 2);
    PushText(L, obj ? obj->GetSection() : CString("???"));
  } else {
    PushText(L, doc->GetSection());
  }
  return 1;
}

// ------------------------------------------------------ files and shell

int GetPathApp(lua_State* L) {
  PushText(L, GetAppFolder());
  return 1;
}

int GetIniApp(lua_State* L) {
  CWinApp* app = AfxGetApp();
  PushText(L, app && !app->GetProfileName().IsEmpty() ? app->GetProfileName() : GetAppFolder() + "nivalo_dll.ini");
  return 1;
}

int GetLuaFilename(lua_State* L) {
  CLuaReport* report = Report(L);
  if (!report || !report->GetScript()) RaiseLibraryError("invalid argument", L);
  PushText(L, GetScriptFileName(report->GetScript()));
  return 1;
}

// Gives text for comparing or printing values, with zeros for kinds that have no address here,
// such as numbers, strings and nil.
int GetAddress(lua_State* L) {
  Exactly(L, 1);
  const void* address = nullptr;
  if (lua_islightuserdata(L, 1)) address = lua_touserdata(L, 1);
  else if (lua_type(L, 1) == LUA_TUSERDATA) {
    // A handle's address is its object's, so that two handles compare.
    const auto* h = static_cast<const LuaHandle*>(lua_touserdata(L, 1));
    // The pointer is read as a handle only if the metatable test succeeds; for userdata of another
    // library, h->object would be a read of foreign memory.
    address = h && luaL_testudata(L, 1, "nivalo.handle") ? h->object : lua_touserdata(L, 1);
  } else if (lua_type(L, 1) == LUA_TTABLE || lua_type(L, 1) == LUA_TFUNCTION || lua_type(L, 1) == LUA_TTHREAD) {
    address = lua_topointer(L, 1);
  }
  char text[32];
  // Two hexadecimal digits per byte give a fixed width, 16 digits where pointers have 64 bits and
  // 8 where they have 32, so equal addresses give equal texts. With the final zero byte this fits
  // well into the 32 characters.
  std::snprintf(text, sizeof text, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  lua_pushstring(L, text);
  return 1;
}

// Both open the target with the desktop's opener, without a shell: the
// file or address is one argument, whatever characters it holds.
int OpenUrl(lua_State* L) {
  Exactly(L, 1);
  Shell::Open(ArgText(L, 1));
  return 0;
}

int ShellExecute(lua_State* L) {
  Exactly(L, 1);
  Shell::Open(ArgText(L, 1));
  return 0;
}

// (flags, file name, filter, title, initial folder): every argument is
// optional; the dialog always opens a file.
int FileDialog(lua_State* L) {
  CheckArgs(L, Args(L) <= 6);
  const CString name = ArgText(L, 2, "*.*");
  const CString filter = ArgText(L, 3, "Tous les Fichiers (*.*)|*.*||");
  const CString title = ArgText(L, 4), folder = ArgText(L, 5);
  CFileDialog dialog(TRUE, nullptr, name, OFN_OVERWRITEPROMPT, filter, CWnd::GetActiveWindow());
  // The structure keeps a pointer to the characters and copies nothing. The title and folder
  // strings must therefore live, unchanged, until DoModal has returned, which is why they are
  // local variables of this function. Cancelling gives an empty text, not nil.
  if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  PushText(L, dialog.DoModal() == IDOK ? dialog.GetPathName() : CString());
  return 1;
}

// ----------------------------------------------------- page set-up

int SetUnit(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  // UNIT_10MM is the one value recognised; any other number selects pixels, so a wrong value
  // raises no error.
  doc->SetUnit(ArgInt(L, 2) == UNIT_10MM ? UNIT_10MM : UNIT_PIXEL);
  return 0;
}

int SetPageFormat(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->SetPaper(ArgInt(L, 2));
  return 0;
}

int SetPageOrientation(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  doc->SetPageOrientation(ArgInt(L, 2));
  return 0;
}

int GetPageWidth(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Window(L)->GetPageWidth());
  return 1;
}

int GetPageHeight(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Window(L)->GetPageHeight());
  return 1;
}

// ------------------------------------------------------------- drawing

int Coordinate(lua_State* L, int i) { return Args(L) >= i && !lua_isnil(L, i) ? ArgInt(L, i) : FREE; }
// A given mode is cut to one byte, so 255 and -1 both arrive as 255, the same value as leaving the
// argument out.
int CursorMode(lua_State* L, int i) { return Args(L) >= i ? (ArgInt(L, i) & 0xFF) : 255; }

int Text(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  CReportEditor& e = Editor(doc);
  // New objects are appended to m_master, so its size before the call is the number of the first
  // one and the growth is how many there are. This holds only if Text adds at the end and removes
  // nothing.
  const int before = e.m_master.GetSize();
  const CString text = ArgText(L, 2);
  const int segments =
      e.Text(text, Coordinate(L, 3), Coordinate(L, 4), Coordinate(L, 5), Coordinate(L, 6), CursorMode(L, 7));
  const int added = e.m_master.GetSize() - before;
  // The result has two shapes: a number if one segment made one object, otherwise a table. With 5
  // objects before and 3 added, the script gets {5, 6, 7}, stored from Lua index 1. During a
  // simulation it is a table in every case, possibly an empty one, so a script that simulates must
  // not expect a number.
  if (!e.m_simulation && segments == 1 && added == 1) {
    lua_pushnumber(L, before);
    return 1;
  }
  lua_createtable(L, added, 0);
  for (int i = 0; i < added; ++i) {
    lua_pushnumber(L, before + i);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

int RenderText(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  const CSize size = Editor(doc).RenderText(ArgText(L, 2));
  PushPair(L, "width", size.cx, "height", size.cy);
  return 1;
}

int Picture(lua_State* L) {
  AtLeast(L, 2);
  Doc* doc = Window(L);
  const CString file = ArgText(L, 2);
  lua_pushnumber(L, Editor(doc).Picture(file, Coordinate(L, 3), Coordinate(L, 4), Coordinate(L, 5), Coordinate(L, 6),
                                        CursorMode(L, 7)));
  return 1;
}

int Line(lua_State* L) {
  AtLeast(L, 3);
  Doc* doc = Window(L);
  // The first two numbers are taken as they are, and the last two may be left out and then arrive
  // as FREE.
  lua_pushnumber(L, Editor(doc).Line(ArgInt(L, 2), ArgInt(L, 3), Coordinate(L, 4), Coordinate(L, 5)));
  return 1;
}

// ------------------------------------------------------------ cursor

int SetCursorMode(lua_State* L) {
  Exactly(L, 2);
  Doc* doc = Window(L);
  doc->Context().m_cursorMode = static_cast<BYTE>(ArgInt(L, 2) & 0xFF);
  return 0;
}

int SetXY(lua_State* L) {
  Exactly(L, 3);
  CReportEditor& e = Editor(Window(L));
  e.m_cursorX = ArgInt(L, 2);
  e.m_cursorY = ArgInt(L, 3);
  return 0;
}

int SetX(lua_State* L) {
  Exactly(L, 2);
  Editor(Window(L)).m_cursorX = ArgInt(L, 2);
  return 0;
}

int SetY(lua_State* L) {
  Exactly(L, 2);
  Editor(Window(L)).m_cursorY = ArgInt(L, 2);
  return 0;
}

int SkipXY(lua_State* L) {
  Exactly(L, 3);
  CReportEditor& e = Editor(Window(L));
  // Starts from GetCursorX and GetCursorY and not from the raw fields, because a field may hold a
  // marker in place of a position, such as the -1 that NewLine stores. From 100, 50 the call
  // SkipXY(w, 20, -10) leads to 120, 40. SkipX and SkipY follow the same rule.
  e.m_cursorX = e.GetCursorX() + ArgInt(L, 2);
  e.m_cursorY = e.GetCursorY() + ArgInt(L, 3);
  return 0;
}

int SkipX(lua_State* L) {
  Exactly(L, 2);
  CReportEditor& e = Editor(Window(L));
  e.m_cursorX = e.GetCursorX() + ArgInt(L, 2);
  return 0;
}

int SkipY(lua_State* L) {
  Exactly(L, 2);
  CReportEditor& e = Editor(Window(L));
  e.m_cursorY = e.GetCursorY() + ArgInt(L, 2);
  return 0;
}

int NewLine(lua_State* L) {
  Exactly(L, 1);
  CReportEditor& e = Editor(Window(L));
  e.m_cursorX = e.GetPosition(LEFTMARGIN);
  const int bottom = e.GetPosition(BOTTOM);
  // FREE means that there is no bottom position to continue from. It is replaced by -1 because
  // FREE itself is not meant as a coordinate of the cursor. The X position goes to the left margin
  // in both cases.
  e.m_cursorY = bottom == FREE ? -1 : bottom;
  return 0;
}

int GetXY(lua_State* L) {
  AtLeast(L, 1);
  CReportEditor& e = Editor(Window(L));
  PushPair(L, "X", e.GetCursorX(), "Y", e.GetCursorY());
  return 1;
}

int GetX(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Editor(Window(L)).GetCursorX());
  return 1;
}

int GetY(lua_State* L) {
  AtLeast(L, 1);
  lua_pushnumber(L, Editor(Window(L)).GetCursorY());
  return 1;
}

int GetPos(lua_State* L) {
  Exactly(L, 2);
  CReportEditor& e = Editor(Window(L));
  // The number is one of the position constants in kConstants, such as rdi.LEFTMARGIN or
  // rdi.BOTTOM. SetPos takes the same kind of number.
  lua_pushnumber(L, e.GetPosition(ArgInt(L, 2)));
  return 1;
}

int SetPos(lua_State* L) {
  Exactly(L, 3);
  CReportEditor& e = Editor(Window(L));
  e.SetPosition(ArgInt(L, 2), ArgInt(L, 3));
  return 0;
}

// ------------------------------------------------------------ context

int SaveContext(lua_State* L) {
  Exactly(L, 1);
  lua_pushnumber(L, Editor(Window(L)).SaveContext());
  return 1;
}

int RestoreContext(lua_State* L) {
  Exactly(L, 2);
  CReportEditor& e = Editor(Window(L));
  const int index = ArgInt(L, 2, -1);
  // The number is an index into the saved contexts, and a wrong one gives false and changes
  // nothing. The entry is copied and stays in the stack, so one saved context can be restored
  // again and again.
  const bool found = index >= 0 && index < e.m_contextStack.GetSize();
  if (found) e.m_contextStack[index]->CopyTo(e.m_context);
  lua_pushboolean(L, found);
  return 1;
}

int SetBorderSpacing(lua_State* L) {
  Exactly(L, 3);
  CLytContext& c = Window(L)->Context();
  c.m_borderSpacingX = ArgInt(L, 2);
  c.m_borderSpacingY = ArgInt(L, 3);
  return 0;
}

int SetSpacing(lua_State* L) {
  Exactly(L, 3);
  CLytContext& c = Window(L)->Context();
  c.m_spacingX = ArgInt(L, 2);
  c.m_spacingY = ArgInt(L, 3);
  return 0;
}

int GetBorderSpacing(lua_State* L) {
  Exactly(L, 1);
  CLytContext& c = Window(L)->Context();
  PushPair(L, "width", c.m_borderSpacingX, "height", c.m_borderSpacingY);
  return 1;
}

int GetSpacing(lua_State* L) {
  Exactly(L, 1);
  CLytContext& c = Window(L)->Context();
  PushPair(L, "width", c.m_spacingX, "height", c.m_spacingY);
  return 1;
}

// Attribute setters: (window, value) for the current context, (window,
// number, value) for one object.
template <class OnContext, class OnObject>
int Setter(lua_State* L, OnContext context, OnObject object) {
  // The callbacks receive the stack index of the value, 2 or 3, because the optional object number
  // shifts it. SetPenSize(w, 4) sets the context, SetPenSize(w, 12, 4) sets object 12. The count
  // alone decides, so SetPenSize(w, 4, nil) is taken as object 4 with nil as its value.
  AtLeast(L, 2);
  Doc* doc = Window(L);
  if (Args(L) >= 3) object(Editor(doc), ArgInt(L, 2, -1), 3);
  else context(doc->Context(), 2);
  return 0;
}

// Getters: (window) for the context, (window, number) for one object.
template <class OnContext, class OnObject>
int Getter(lua_State* L, OnContext context, OnObject object) {
  // The same choice by count as in Setter. Results go through double, which holds every 32-bit
  // colour exactly.
  AtLeast(L, 1);
  Doc* doc = Window(L);
  if (Args(L) >= 2) lua_pushnumber(L, object(Editor(doc), ArgInt(L, 2, -1)));
  else lua_pushnumber(L, context(doc->Context()));
  return 1;
}

// A number, not 0, is set; a boolean reads as 0.
int Number(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? ArgInt(L, i) : 0; }

int SetFontName(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_fontName = ArgText(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontName(n, ArgText(L, i)); });
}
int SetFontSize(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_fontSize = ArgInt(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontSize(n, ArgInt(L, i)); });
}
// Uses Number, so 1 switches bold on and 0 switches it off, while true is not a number and reads
// as 0. SetFontItalic works alike.
int SetFontBold(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_bold = Number(L, i) != 0; },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontBold(n, Number(L, i) != 0); });
}
int SetFontItalic(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_italic = Number(L, i) != 0; },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontItalic(n, Number(L, i) != 0); });
}
int SetFontOrientation(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_rotation = ArgInt(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontOrientation(n, ArgInt(L, i)); });
}
// Uses Lua's own truth here, unlike bold and italic: nil and false switch it off and everything
// else switches it on, the number 0 included.
int SetFontAdjustSize(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_fontFit = lua_toboolean(L, i) ? 1 : 0; },
      [L](CReportEditor& e, int n, int i) { e.SetObjectFontAdjustSize(n, lua_toboolean(L, i) ? 1 : 0); });
}
int SetTextColor(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_textColor = Colour(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectTextColor(n, Colour(L, i)); });
}
int GetTextColor(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_textColor); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectTextColor(n)); });
}

// The background mode from a text's first character or a character code;
// 0 (nothing changes) for an empty text.
char BkMode(lua_State* L, int i) {
  // The text "T" and the code 84 give the same mode. A digit in quotes is still text: "1" gives
  // the character 1, the number 1 gives the character with code 1.
  if (lua_type(L, i) == LUA_TNUMBER) return static_cast<char>(ArgInt(L, i) & 0xFF);
  const CString text = ArgText(L, i);
  return text.IsEmpty() ? '\0' : text[0];
}
int SetBkMode(lua_State* L) {
  return Setter(
      L,
      [L](CLytContext& c, int i) {
        if (const char m = BkMode(L, i)) c.m_bkMode = m;
      },
      [L](CReportEditor& e, int n, int i) {
        if (const char m = BkMode(L, i)) e.SetObjectBkMode(n, m);
      });
}
int GetBkMode(lua_State* L) {
  AtLeast(L, 1);
  Doc* doc = Window(L);
  char mode = Args(L) >= 2 ? Editor(doc).GetObjectBkMode(ArgInt(L, 2, -1)) : doc->Context().m_bkMode;
  // A mode of 0 is shown to the script as a blank, so the result is a printable text of one
  // character in every case. The length is passed explicitly because a single char has no closing
  // zero byte.
  if (!mode) mode = ' ';
  lua_pushlstring(L, &mode, 1);
  return 1;
}
int SetBkColor(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_bkColor = Colour(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectBkColor(n, Colour(L, i)); });
}
int GetBkColor(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_bkColor); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectBkColor(n)); });
}
int SetBkColorStart(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_gradientStart = Colour(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectBkColorStart(n, Colour(L, i)); });
}
int GetBkColorStart(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_gradientStart); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectBkColorStart(n)); });
}
int SetBkColorEnd(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_gradientEnd = Colour(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectBkColorEnd(n, Colour(L, i)); });
}
int GetBkColorEnd(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_gradientEnd); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectBkColorEnd(n)); });
}
int SetPenSize(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_penSize = ArgInt(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectPenSize(n, ArgInt(L, i)); });
}
int GetPenSize(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_penSize); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectPenSize(n)); });
}
int SetPenStyle(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_penStyle = ArgInt(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectPenStyle(n, ArgInt(L, i)); });
}
int GetPenStyle(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_penStyle); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectPenStyle(n)); });
}
int SetPenColor(lua_State* L) {
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_penColor = Colour(L, i); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectPenColor(n, Colour(L, i)); });
}
int GetPenColor(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_penColor); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectPenColor(n)); });
}
int SetPictureAdjust(lua_State* L) {
  // The context keeps this value in one byte, which the ADJUST_PICTURE_ constants, 0 to 3, fit
  // into. An object receives the full integer.
  return Setter(
      L, [L](CLytContext& c, int i) { c.m_pictureFit = static_cast<BYTE>(ArgInt(L, i)); },
      [L](CReportEditor& e, int n, int i) { e.SetObjectPictureAdjust(n, ArgInt(L, i)); });
}
int GetPictureAdjust(lua_State* L) {
  return Getter(
      L, [](CLytContext& c) { return static_cast<double>(c.m_pictureFit); },
      [](CReportEditor& e, int n) { return static_cast<double>(e.GetObjectPictureAdjust(n)); });
}

// ----------------------------------------------------------- utilities

int Rgb(lua_State* L) {
  if (Args(L) == 3) {
    // Each part is cut to its low byte before it is combined, so 256 counts as 0 and -1 as 255,
    // and no part can spill into the next. Red is the lowest byte: RGB(255, 128, 0) gives 255 +
    // 256 * 128 = 33023, the value of COLOR_ORANGE.
    auto part = [L](int i) { return static_cast<uint32_t>(static_cast<int64_t>(ArgInt(L, i)) & 0xFF); };
    lua_pushnumber(L, part(1) + 256 * part(2) + 65536 * part(3));
    return 1;
  }
  // With one argument the colour is looked up by name, and it must be a real string: a number is
  // refused although Lua could convert it.
  CheckArgs(L, Args(L) == 1 && lua_type(L, 1) == LUA_TSTRING);
  lua_pushnumber(L, CLytContext::ColourFromName(ArgText(L, 1)));
  return 1;
}

int SysColor(lua_State* L) {
  Exactly(L, 1);
  lua_pushnumber(L, GetSysColor(ArgInt(L, 1)));
  return 1;
}

int SetLength(lua_State* L) {
  AtLeast(L, 2);
  CString text = ArgText(L, 1);
  // These switches follow Lua's truth and not Flag: an explicit nil counts as false, and 0 counts
  // as true. Left out, both are true.
  const bool cut = Args(L) >= 3 ? lua_toboolean(L, 3) != 0 : true;
  const CString fill = ArgText(L, 4, " ");
  const bool atEnd = Args(L) >= 5 ? lua_toboolean(L, 5) != 0 : true;
  // A negative length is raised to 0. Only the first character of the filler is used, and an empty
  // filler falls back to a blank because it has no first character.
  FitTextWidth(text, std::max(0, ArgInt(L, 2)), fill.IsEmpty() ? ' ' : fill[0], cut, atEnd);
  PushText(L, text);
  return 1;
}

// One value through the checked formatter: a format that does not suit
// the value's kind gives the empty text, never a guess.
int Format(lua_State* L) {
  Exactly(L, 2);
  const CString format = ArgText(L, 2);
  CString out;
  if (lua_type(L, 1) == LUA_TNUMBER) {
    const double value = lua_tonumber(L, 1);
    // A number without a fraction is formatted as an integer if it fits: 3.0 does, 3.5 does not.
    // The range test makes the cast to 32 bits defined. Because it works on the absolute value,
    // -2147483648 falls outside and is formatted as a double.
    const bool whole = std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= 2147483647.0;
    if (!(whole ? TryFormatInt(out, format, static_cast<int32_t>(value)) : TryFormatDouble(out, format, value)))
      out.Empty();
  } else if (lua_type(L, 1) == LUA_TSTRING) {
    const CString text = ArgText(L, 1);
    const long parsed = std::strtol(text, nullptr, 10);
    CString back;
    back.Format("%ld", parsed);
    // A text counts as an integer only if printing the parsed number gives the same text back.
    // "42" passes; "042", "+5" and "4.5" stay text, so leading zeros are not lost. The range test
    // matters where long has 64 bits. The lowest value is written as a subtraction because
    // 2147483648 does not fit a 32-bit long.
    const bool integer = back == text && parsed >= -2147483647L - 1 && parsed <= 2147483647L;
    if (!(integer ? TryFormatInt(out, format, static_cast<int32_t>(parsed)) : TryFormatText(out, format, text)))
      out.Empty();
  }
  PushText(L, out);
  return 1;
}

CString Trimmed(lua_State* L, bool left, bool right) {
  CString text = ArgText(L, 1);
  const char* blanks = " \t\n\r\v\f";
  if (left) text.TrimLeft(blanks);
  if (right) text.TrimRight(blanks);
  return text;
}
int Trim(lua_State* L) {
  Exactly(L, 1);
  PushText(L, Trimmed(L, true, true));
  return 1;
}
int TrimLeft(lua_State* L) {
  Exactly(L, 1);
  PushText(L, Trimmed(L, true, false));
  return 1;
}
int TrimRight(lua_State* L) {
  Exactly(L, 1);
  PushText(L, Trimmed(L, false, true));
  return 1;
}

int GetVersion(lua_State* L) {
  lua_pushstring(L, "21.1f");
  return 1;
}

int GetTickCount(lua_State* L) {
  // Cut to 32 bits like the Windows function of the same name, so after 4294967295 the count
  // begins again at 0. The difference of two readings taken across that point is negative.
  lua_pushnumber(L, static_cast<double>(Clock::TickCount() & 0xFFFFFFFFu));
  return 1;
}

int GetCurrentTime(lua_State* L) {
  const Clock::LocalTime now = Clock::Now();
  CSqlDatetime time(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
  const CString format = ArgText(L, 1);
  CString out;
  // A missing or empty format selects the default given here. The argument count is not checked,
  // so GetCurrentTime() works without arguments.
  time.Format(out, format.IsEmpty() ? "%2D/%2M/%4Y %2h:%2m:%2s.%-f" : static_cast<const char*>(format));
  PushText(L, out);
  return 1;
}

int ChronoTime(lua_State* L) {
  AtLeast(L, 1);
  const int ms = ArgInt(L, 1);
  CString out;
  // No time: the empty text, whatever the type writes for its null.
  if (ms != 0) {
    const CString format = ArgText(L, 2);
    // An empty format is passed on as a null pointer, which leaves the choice of format to the
    // type, whereas GetCurrentTime names its own default.
    CSqlChrono(ms).Format(out, format.IsEmpty() ? nullptr : static_cast<const char*>(format));
  }
  PushText(L, out);
  return 1;
}

// The signed 64-bit step lets negative numbers through with their bit pattern: -1 becomes
// 0xFFFFFFFF, and LoWord and HiWord both give 65535 for it.
uint32_t Bits(lua_State* L, int i) { return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(lua_tonumber(L, i)))); }

int LoWord(lua_State* L) {
  Exactly(L, 1);
  lua_pushnumber(L, Bits(L, 1) & 0xFFFF);
  return 1;
}

int HiWord(lua_State* L) {
  Exactly(L, 1);
  lua_pushnumber(L, (Bits(L, 1) >> 16) & 0xFFFF);
  return 1;
}

int MakeLong(lua_State* L) {
  Exactly(L, 2);
  // The first argument is the low word and the second the high word: MakeLong(1, 2) gives 2 *
  // 65536 + 1 = 131073. Bits above the low 16 of either part are lost, by the mask or by the
  // shift.
  const uint32_t value = (Bits(L, 2) << 16) | (Bits(L, 1) & 0xFFFF);
  // The result is signed: MakeLong(0, 32768) gives -2147483648. LoWord and HiWord undo this, since
  // Bits restores the pattern, and return 0 and 32768.
  lua_pushnumber(L, static_cast<int32_t>(value));
  return 1;
}

// The texts are the names scripts use, and two differ from the C++ names: RGB is Rgb and
// GetSysColor is SysColor. Inside the namespace, names such as SetTimer or AppendMenu are found
// before platform functions of the same name, so a call to the platform's one from here needs a
// leading "::". The pair of null pointers ends the list for Lua and has to stay last.
const luaL_Reg kFunctions[] = {
    {"Open", Open},
    {"Reload", Reload},
    {"MoveWindow", MoveWindow},
    {"GetClientSize", GetClientSize},
    {"ShowCaption", ShowCaption},
    {"ShowMaximized", ShowMaximized},
    {"SetTitle", SetTitle},
    {"SetZoom", SetZoom},
    {"SetZoomFactor", SetZoomFactor},
    {"DoModal", DoModal},
    {"EndDialog", EndDialog},
    {"SetReportBkColor", SetReportBkColor},
    {"SetSimulation", SetSimulation},
    {"Refresh", Refresh},
    {"RefreshParent", RefreshParent},
    {"GetMonitorCount", GetMonitorCount},
    {"GetMonitorInfo", GetMonitorInfo},
    {"GetMonitorSize", GetMonitorSize},
    {"ShowMonitorMax", ShowMonitorMax},
    {"GetNbObjects", GetNbObjects},
    {"GetObject", GetObject},
    {"GetType", GetType},
    {"GetPage", GetPage},
    {"GetRect", GetRect},
    {"GetRectUnit", GetRectUnit},
    {"SetRect", SetRect},
    {"GetText", GetText},
    {"SetText", SetText},
    {"SetVisible", SetFlag<&CDiagramEntity::SetVisible>},
    {"SetPrintable", SetFlag<&CDiagramEntity::SetPrintable>},
    {"SetClickable", SetFlag<&CDiagramEntity::SetClickable>},
    {"SetEditable", SetFlag<&CDiagramEntity::SetEditable>},
    {"SetDockable", SetFlag<&CDiagramEntity::SetDockable>},
    {"IsVisible", IsFlag<&CDiagramEntity::IsVisible>},
    {"IsPrintable", IsFlag<&CDiagramEntity::IsPrintable>},
    {"IsClickable", IsFlag<&CDiagramEntity::IsClickable>},
    {"IsEditable", IsFlag<&CDiagramEntity::IsEditable>},
    {"IsDockable", IsFlag<&CDiagramEntity::IsDockable>},
    {"ShowProperties", ShowProperties},
    {"SetInputEdit", SetInputEdit},
    {"SetInputCombo", SetInputCombo},
    {"ChangeInput", ChangeInput},
    {"PropertiesLabel", PropertiesLabel},
    {"PropertiesZrt", PropertiesZrt},
    {"PropertiesMargin", PropertiesMargin},
    {"SetPictureAnchor", SetPictureAnchor},
    {"GetPictureAnchor", GetPictureAnchor},
    {"GetPictureFilename", GetPictureFilename},
    {"GetPictureSize", GetPictureSize},
    {"GetPageCount", GetPageCount},
    {"GetPageCurrent", GetPageCurrent},
    {"GotoPage", GotoPage},
    {"GetPagePreview", GetPagePreview},
    {"SetPagePreview", SetPagePreview},
    {"PageBreak", PageBreak},
    {"RemoveAllPages", RemoveAllPages},
    {"OpenProgressBar", OpenProgressBar},
    {"SetProgressBar", SetProgressBar},
    {"CloseProgressBar", CloseProgressBar},
    {"SetTimer", SetTimer},
    {"KillTimer", KillTimer},
    {"CreateMenu", CreateMenu},
    {"AppendMenu", AppendMenu},
    {"ShowMenu", ShowMenu},
    {"CloseMenu", CloseMenu},
    {"SetSection", SetSection},
    {"GetSection", GetSection},
    {"GetPathApp", GetPathApp},
    {"GetIniApp", GetIniApp},
    {"GetLuaFilename", GetLuaFilename},
    {"GetAddress", GetAddress},
    {"OpenUrl", OpenUrl},
    {"ShellExecute", ShellExecute},
    {"FileDialog", FileDialog},
    {"SetUnit", SetUnit},
    {"SetPageFormat", SetPageFormat},
    {"SetPageOrientation", SetPageOrientation},
    {"GetPageWidth", GetPageWidth},
    {"GetPageHeight", GetPageHeight},
    {"Text", Text},
    {"RenderText", RenderText},
    {"Picture", Picture},
    {"Line", Line},
    {"SetCursorMode", SetCursorMode},
    {"SetXY", SetXY},
    {"SetX", SetX},
    {"SetY", SetY},
    {"SkipXY", SkipXY},
    {"SkipX", SkipX},
    {"SkipY", SkipY},
    {"NewLine", NewLine},
    {"GetXY", GetXY},
    {"GetX", GetX},
    {"GetY", GetY},
    {"GetPos", GetPos},
    {"SetPos", SetPos},
    {"SaveContext", SaveContext},
    {"RestoreContext", RestoreContext},
    {"SetBorderSpacing", SetBorderSpacing},
    {"SetSpacing", SetSpacing},
    {"GetBorderSpacing", GetBorderSpacing},
    {"GetSpacing", GetSpacing},
    {"SetFontName", SetFontName},
    {"SetFontSize", SetFontSize},
    {"SetFontBold", SetFontBold},
    {"SetFontItalic", SetFontItalic},
    {"SetFontOrientation", SetFontOrientation},
    {"SetFontAdjustSize", SetFontAdjustSize},
    {"SetTextColor", SetTextColor},
    {"GetTextColor", GetTextColor},
    {"SetBkMode", SetBkMode},
    {"GetBkMode", GetBkMode},
    {"SetBkColor", SetBkColor},
    {"GetBkColor", GetBkColor},
    {"SetBkColorStart", SetBkColorStart},
    {"GetBkColorStart", GetBkColorStart},
    {"SetBkColorEnd", SetBkColorEnd},
    {"GetBkColorEnd", GetBkColorEnd},
    {"SetPenSize", SetPenSize},
    {"GetPenSize", GetPenSize},
    {"SetPenStyle", SetPenStyle},
    {"GetPenStyle", GetPenStyle},
    {"SetPenColor", SetPenColor},
    {"GetPenColor", GetPenColor},
    {"SetPictureAdjust", SetPictureAdjust},
    {"GetPictureAdjust", GetPictureAdjust},
    {"RGB", Rgb},
    {"GetSysColor", SysColor},
    {"SetLength", SetLength},
    {"Format", Format},
    {"Trim", Trim},
    {"TrimLeft", TrimLeft},
    {"TrimRight", TrimRight},
    {"GetVersion", GetVersion},
    {"GetTickCount", GetTickCount},
    {"GetCurrentTime", GetCurrentTime},
    {"ChronoTime", ChronoTime},
    {"LoWord", LoWord},
    {"HiWord", HiWord},
    {"MakeLong", MakeLong},
    {nullptr, nullptr},
};

// The value is a double because Lua receives it through lua_pushnumber; the 32-bit integers used
// here fit exactly.
struct Constant {
  const char* name;
  double value;
};

// Entries written as plain numbers have to agree with the C++ constants the functions test, for
// example PREVIEW_VISIBLE in Open and UNIT_10MM in SetUnit; FREE and the margins take their values
// from C++ directly. Colours have red in the lowest byte: COLOR_DKORANGE is 16639 = 64 * 256 +
// 255, so red 255 and green 64.
const Constant kConstants[] = {
    {"PREVIEW_VISIBLE", 1}, {"PREVIEW_CAPTION", 2}, {"PREVIEW_MENU", 4}, {"PREVIEW_TOOLBAR", 8},
    {"PREVIEW_STATUS", 16}, {"PREVIEW_RULER", 32}, {"PREVIEW_SYSMENU", 64},
    {"IDOK", 1}, {"IDCANCEL", 2},
    {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_UPPERCASE", 8}, {"ES_LOWERCASE", 16},
    {"ES_PASSWORD", 32}, {"ES_NUMBER", 8192},
    {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_LOWERCASE", 16384},
    {"CBS_UPPERCASE", 8192}, {"CBS_SORT", 256},
    {"UNIT_10MM", 1}, {"UNIT_PIXEL", 0},
    {"DMPAPER_A3", 8}, {"DMPAPER_A4", 9}, {"DMPAPER_A5", 11},
    {"DMORIENT_LANDSCAPE", 2}, {"DMORIENT_PORTRAIT", 1},
    {"MF_STRING", 0}, {"MF_SEPARATOR", 2048}, {"MF_POPUP", 16}, {"MF_GRAYED", 1}, {"MF_UNCHECKED", 0},
    {"MF_CHECKED", 8},
    {"FREE", FREE}, {"LEFTMARGIN", LEFTMARGIN}, {"RIGHTMARGIN", RIGHTMARGIN}, {"TOPMARGIN", TOPMARGIN},
    {"BOTTOMMARGIN", BOTTOMMARGIN}, {"LEFT", LEFT}, {"RIGHT", RIGHT}, {"TOP", TOP}, {"BOTTOM", BOTTOM},
    {"WIDTH", -100}, {"HEIGHT", -101}, {"RENDERWIDTH", -102}, {"RENDERHEIGHT", -103}, {"XCURSOR", -104},
    {"YCURSOR", -105}, {"MAX", -106},
    {"CURSOR_NULL", 0}, {"CURSOR_LEFTTOP", 1}, {"CURSOR_RIGHTTOP", 2}, {"CURSOR_LEFTBOTTOM", 3},
    {"CURSOR_RIGHTBOTTOM", 4}, {"CURSOR_NEWLN", 5},
    {"ADJUST_PICTURE_NIL", 0}, {"ADJUST_PICTURE_WIDTH", 1}, {"ADJUST_PICTURE_HEIGHT", 2},
    {"ADJUST_PICTURE_ALL", 3},
    {"COLOR_BLACK", 0}, {"COLOR_DKGRAY", 8421504}, {"COLOR_GRAY", 12632256}, {"COLOR_LTGRAY", 15132390},
    {"COLOR_WHITE", 16777215}, {"COLOR_DKRED", 128}, {"COLOR_RED", 192}, {"COLOR_LTRED", 255},
    {"COLOR_DKORANGE", 16639}, {"COLOR_ORANGE", 33023}, {"COLOR_LTORANGE", 49407}, {"COLOR_DKYELLOW", 57568},
    {"COLOR_YELLOW", 62194}, {"COLOR_LTYELLOW", 65535}, {"COLOR_DKGREEN", 32768}, {"COLOR_LTGREEN", 65280},
    {"COLOR_HIGREEN", 8453888}, {"COLOR_BLUEGREEN", 8421376}, {"COLOR_OLIVE", 32896}, {"COLOR_BROWN", 20608},
    {"COLOR_DKBLUE", 8388608}, {"COLOR_BLUE", 16711680}, {"COLOR_LTBLUE", 16744448},
    {"COLOR_LTLTBLUE", 16752640}, {"COLOR_HIBLUE", 16760832}, {"COLOR_CYAN", 16776960},
    {"COLOR_DKPURPLE", 8388736}, {"COLOR_PURPLE", 12583104}, {"COLOR_MAGENTA", 16711935},
    {"COLOR_GREEN", 49152},
};

}  // namespace

// Functions and constants share one table. The constants are set second, so one named like a
// function would replace it; new names have to differ from both lists. Storing the global pops the
// table, which leaves the stack as it was on entry.
void OpenRdiLibrary(lua_State* L) {
  luaL_newlib(L, kFunctions);
  for (const Constant& c : kConstants) {
    lua_pushnumber(L, c.value);
    lua_setfield(L, -2, c.name);
  }
  lua_setglobal(L, "rdi");
}
