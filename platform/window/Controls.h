// The standard controls. Their behaviour lives in the procedures of the
// window classes "Button", "Edit", "Static", "ComboBox", "ListBox",
// "ScrollBar" and "tooltips_class32" (so that controls of a template work
// before any object is attached); these classes are the usual thin
// wrappers that send them messages.
#pragma once

#include "platform/window/Wnd.h"

// Registers the standard control classes (done on first use of the layer).
void RegisterStandardControls();

// The class adds no data members: the getters and setters here go to the window itself, so the
// window stays the one holder of the button's state, and a getter after a click sees the new
// state.
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  using CWnd::Create;
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  // The value is one of the BST_ states. This sets the mark without simulating a press; Click is
  // the call that acts like the user.
  void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
  // The low 16 bits of a window style belong to the control class and the WS_ flags lie above
  // them. A style of WS_CHILD | BS_DEFPUSHBUTTON, 0x40000001, therefore gives 1. Bits beyond the
  // button type also stay in the result, so mask with BS_TYPEMASK before comparing types.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  void Click() { SendMessage(BM_CLICK); }
  // An owner-drawn button (BS_OWNERDRAW) draws itself here.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Positions are character offsets counted from 0, and a selection runs from start up to but not
// including end.
class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // A start of 0 with an end of -1 selects the whole text; the dialog code sends the same pair
  // when the focus enters an edit.
  void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, start, end); }
  void GetSel(int& start, int& end) const;
  // Both ends come packed in one value, start in the low word and end in the high word: a
  // selection from 2 to 5 reads 0x00050002. A word holds at most 65535, so use the overload with
  // two references for longer texts.
  DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
  // With nothing selected the text is inserted at the caret. canUndo is FALSE by default, so pass
  // TRUE when the user should be able to take the change back.
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, max); }
  void SetLimitText(int max) { LimitText(max); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  // Both flags are passed, so both margins change in one message. MAKELONG puts left in the low
  // word and right in the high word: 4 and 6 travel as 0x00060004.
  void SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
  DWORD GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  using CWnd::Create;
  // The default id 0xFFFF is -1 cut to 16 bits, the customary id of labels that no code looks up.
  // Give a real id to a text that must be found with GetDlgItem.
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

// Indexes count from 0. The calls that return an index or a count report failure as a negative
// value, CB_ERR being -1, so test the result before using it as an index.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Returns the place the item took. In a combo made with CBS_SORT that need not be the end, so
  // use this result, not GetCount() - 1, for a following SetItemData.
  int AddString(LPCTSTR text) { return Int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // Unlike AddString this puts the item where it is told, even in a sorted combo; an index of -1
  // appends it.
  int InsertString(int index, LPCTSTR text) {
    return Int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  // Items after the deleted one move down by one, so delete several from the highest index to the
  // lowest.
  int DeleteString(UINT index) { return Int(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection. The message then answers CB_ERR as well, which is not a
  // failure in that case.
  int SetCurSel(int index) { return Int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetLBText(int index, CString& text) const;
  // The length leaves out the terminating null; a raw buffer for the text needs one character
  // more.
  int GetLBTextLen(int index) const { return Int(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  // Matches items that begin with the text, ignoring case. The search starts after item start and
  // wraps round, so -1 searches from the first item. FindStringExact takes the same start but
  // compares whole items.
  int FindString(int start, LPCTSTR text) const {
    return Int(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCTSTR text) const {
    return Int(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCTSTR text) {
    return Int(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  // A failed call gives CB_ERR, which cannot be told from an item whose stored data is -1.
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
  // The two ends share one LPARAM as 16-bit halves, unlike CEdit::SetSel, which sends them
  // separately.
  BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
  // An index of -1 means the selection field and not an item of the list.
  int SetItemHeight(int index, UINT height) { return Int(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
  int GetItemHeight(int index) const { return Int(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  // Owner-drawn combo boxes (CBS_OWNERDRAWFIXED or VARIABLE) draw and
  // measure their items here.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // Narrows the pointer-sized result to int. The negative error codes keep their value, so callers
  // can compare with CB_ERR.
  static int Int(LRESULT r) { return static_cast<int>(r); }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text) { return Int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCTSTR text) {
    return Int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return Int(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
  // Meant for single-selection lists. For a list with multiple selection use GetSel, GetSelCount
  // and GetSelItems.
  int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return Int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetSel(int index) const { return Int(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
  // LB_SETSEL takes the flag first and the index second, the reverse of the parameters here. An
  // index of -1 applies the flag to the whole list.
  int SetSel(int index, BOOL select = TRUE) { return Int(SendMessage(LB_SETSEL, select, index)); }
  int GetSelCount() const { return Int(SendMessage(LB_GETSELCOUNT)); }
  // The caller owns items, which must have room for max ints; the result is the number filled in,
  // or LB_ERR for a single-selection list.
  int GetSelItems(int max, int* items) const {
    return Int(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
  }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return Int(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  int FindString(int start, LPCTSTR text) const {
    return Int(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCTSTR text) const {
    return Int(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCTSTR text) {
    return Int(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  int GetTopIndex() const { return Int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return Int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  int SetItemHeight(int index, UINT height) { return Int(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
  int GetItemHeight(int index) const { return Int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  // Tab stops in dialog units, for a list made with LBS_USETABSTOPS.
  BOOL SetTabStops(int count, const int* stops) {
    return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
  }
  // The width in pixels that the list can be scrolled over.
  int GetHorizontalExtent() const { return Int(SendMessage(LB_GETHORIZONTALEXTENT)); }
  // The list does not derive this width from its strings, so the caller measures the widest one
  // and sets it when long items must be reachable by scrolling.
  void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
  int GetItemRect(int index, RECT* rect) const {
    return Int(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  // Owner-drawn list boxes (LBS_OWNERDRAWFIXED or VARIABLE) draw and measure
  // their items here.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static int Int(LRESULT r) { return static_cast<int>(r); }
};

// These methods hide the CWnd ones of the same name and fix the bar to SB_CTL, the control itself,
// as opposed to a scroll bar on a window's border.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The CWnd:: qualifier is needed: the plain name would find this method, which takes no bar
  // argument.
  int GetScrollPos() const { return CWnd::GetScrollPos(SB_CTL); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return CWnd::SetScrollPos(SB_CTL, pos, redraw); }
  void GetScrollRange(int* minPos, int* maxPos) const { CWnd::GetScrollRange(SB_CTL, minPos, maxPos); }
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) { CWnd::SetScrollRange(SB_CTL, minPos, maxPos, redraw); }
  BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) { return CWnd::SetScrollInfo(SB_CTL, info, redraw); }
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const { return CWnd::GetScrollInfo(SB_CTL, info, mask); }
};

// Tooltips: tools are windows or rectangles of a window with a text; the
// tooltip shows the text of the tool under the mouse after a hover delay.
inline constexpr UINT TTF_IDISHWND = 0x1; inline constexpr UINT TTF_CENTERTIP = 0x2; inline constexpr UINT TTF_SUBCLASS = 0x10; inline constexpr UINT TTF_TRACK = 0x20;
inline constexpr UINT TTF_ABSOLUTE = 0x80; inline constexpr UINT TTF_TRANSPARENT = 0x100;
inline constexpr DWORD TTS_ALWAYSTIP = 0x1; inline constexpr DWORD TTS_NOPREFIX = 0x2; inline constexpr DWORD TTS_BALLOON = 0x40;
// Numbers from WM_USER up are private to a window class, so these have their meaning only when
// sent to a tooltip window.
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1; inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3; inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5; inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7; inline constexpr UINT TTM_GETTEXT = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12; inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17; inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19; inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22; inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24; inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25; inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29; inline constexpr UINT TTM_ADJUSTRECT = WM_USER + 31; inline constexpr UINT TTM_POPUP = WM_USER + 34;
// The subtraction wraps in unsigned arithmetic: 0U - 520U is 4294966776, and TTN_SHOW is one below
// it. Keep the type unsigned, so that comparisons with a notification code of the same type hold.
inline constexpr UINT TTN_FIRST = 0U - 520U; inline constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0; inline constexpr UINT TTN_SHOW = TTN_FIRST - 1; inline constexpr UINT TTN_POP = TTN_FIRST - 2;
inline constexpr UINT TTDT_AUTOMATIC = 0; inline constexpr UINT TTDT_RESHOW = 1; inline constexpr UINT TTDT_AUTOPOP = 2; inline constexpr UINT TTDT_INITIAL = 3;

// A marker address that is compared and must not be read through: it says that the text is asked
// for with TTN_GETDISPINFO. It is const and not constexpr because a reinterpret_cast cannot stand
// in a constant expression.
inline LPTSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPTSTR>(-1);

// hwnd and uId together identify a tool, so several tools can share one window. With TTF_IDISHWND
// in uFlags, uId holds a window handle.
struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  // In client coordinates of hwnd; it has no role when TTF_IDISHWND makes the tool a whole window.
  RECT rect;
  HINSTANCE hinst;
  LPTSTR lpszText;
  LPARAM lParam;
};

struct NMTTCUSTOMDRAW {
  // Must stay the first member: a notification arrives as a pointer to its header, which is then
  // cast to this type.
  NMCUSTOMDRAW nmcd;
  UINT uDrawFlags;  // the DrawText flags of the tip's text
};

// The handler of TTN_GETDISPINFO supplies the text either by pointing lpszText at a string of its
// own or by filling szText, which holds 79 characters and the terminating null. A string behind
// lpszText must outlive the handler.
struct NMTTDISPINFO {
  NMHDR hdr;
  LPTSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

// A tool is named by its window and toolId together. The calls share the default toolId 0, so a
// tool added without an id is found again without one.
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* wnd, LPCTSTR text, const RECT* toolRect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
  void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0) const;
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
  // Mouse messages go to the tool's window and not to the tooltip. Pass them on before dispatching
  // them, so the tip can time the hover.
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay); }
  // A width also lets a longer text break into several lines. The previous width is returned,
  // which helps when restoring it.
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  COLORREF GetTipBkColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPBKCOLOR)); }
  void SetTipBkColor(COLORREF c) { SendMessage(TTM_SETTIPBKCOLOR, c); }
  void Pop() { SendMessage(TTM_POP); }
  void Popup() { SendMessage(TTM_POPUP); }
  // With larger TRUE a text rectangle is turned into that of the tip window around it; FALSE goes
  // the other way. The rectangle is changed in place.
  void AdjustRect(RECT* rect, BOOL larger = TRUE) { SendMessage(TTM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
};
