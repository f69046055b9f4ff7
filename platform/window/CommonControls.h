// The common controls: progress bar, up-down (spin), tab control, tree view,
// status bar and toolbar. Like the standard controls, their behaviour lives
// in the procedures of their window classes ("msctls_progress32",
// "msctls_updown32", "SysTabControl32", "SysTreeView32",
// "msctls_statusbar32", "ToolbarWindow32"), so that controls of a dialog
// template work before any object is attached; the classes below are the
// usual thin wrappers. Notifications reach the parent through WM_NOTIFY
// with the codes and records of the platform.
#pragma once

#include <vector>

#include "platform/window/Controls.h"
#include "platform/window/ImageList.h"

// Registers the common control classes (done on first use of the layer).
void InitCommonControls();

inline constexpr UINT CCM_FIRST = 0x2000; inline constexpr UINT CCM_SETBKCOLOR = CCM_FIRST + 1;
inline constexpr DWORD CCS_TOP = 0x1; inline constexpr DWORD CCS_NOMOVEY = 0x2; inline constexpr DWORD CCS_BOTTOM = 0x3;
inline constexpr DWORD CCS_NORESIZE = 0x4; inline constexpr DWORD CCS_NOPARENTALIGN = 0x8; inline constexpr DWORD CCS_NODIVIDER = 0x40;

// A mouse notification of a control with parts (status bar, toolbar).
struct NMMOUSE {
  NMHDR hdr;
  DWORD_PTR dwItemSpec;
  DWORD_PTR dwItemData;
  POINT pt;
  LPARAM dwHitInfo;
};

// ------------------------------------------------------------ progress bar

inline constexpr UINT PBM_SETRANGE = WM_USER + 1; inline constexpr UINT PBM_SETPOS = WM_USER + 2; inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4; inline constexpr UINT PBM_STEPIT = WM_USER + 5; inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7; inline constexpr UINT PBM_GETPOS = WM_USER + 8; inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
inline constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;
inline constexpr DWORD PBS_SMOOTH = 0x1; inline constexpr DWORD PBS_VERTICAL = 0x4;
struct PBRANGE {
  int iLow;
  int iHigh;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper))); }
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
  COLORREF SetBarColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, c)); }
  COLORREF SetBkColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, c)); }
};

// ----------------------------------------------------------------- up-down

inline constexpr UINT UDM_SETRANGE = WM_USER + 101; inline constexpr UINT UDM_GETRANGE = WM_USER + 102; inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104; inline constexpr UINT UDM_SETBUDDY = WM_USER + 105; inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETACCEL = WM_USER + 107; inline constexpr UINT UDM_GETACCEL = WM_USER + 108; inline constexpr UINT UDM_SETBASE = WM_USER + 109;
inline constexpr UINT UDM_GETBASE = WM_USER + 110; inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111; inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113; inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr DWORD UDS_WRAP = 0x1; inline constexpr DWORD UDS_SETBUDDYINT = 0x2; inline constexpr DWORD UDS_ALIGNRIGHT = 0x4; inline constexpr DWORD UDS_ALIGNLEFT = 0x8;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10; inline constexpr DWORD UDS_ARROWKEYS = 0x20; inline constexpr DWORD UDS_HORZ = 0x40; inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;
inline constexpr UINT UDN_FIRST = 0U - 721U; inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower))); }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  // The position; from the buddy's text with UDS_SETBUDDYINT.
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
  CWnd* SetBuddy(CWnd* buddy) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
  int SetBase(int base) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base))); }
};

// ------------------------------------------------------------- tab control

inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2; inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3; inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5; inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6; inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8; inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9; inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11; inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12; inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40; inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47; inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCIF_TEXT = 0x1; inline constexpr UINT TCIF_IMAGE = 0x2; inline constexpr UINT TCIF_PARAM = 0x8; inline constexpr UINT TCIF_STATE = 0x10;
inline constexpr UINT TCHT_NOWHERE = 0x1; inline constexpr UINT TCHT_ONITEMICON = 0x2; inline constexpr UINT TCHT_ONITEMLABEL = 0x4; inline constexpr UINT TCHT_ONITEM = 0x6;
inline constexpr UINT TCN_FIRST = 0U - 550U; inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0; inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
struct TCITEM {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CImageList* SetImageList(CImageList* list);
  HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  BOOL GetItem(int item, TCITEM* tc) const { return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tc))); }
  BOOL SetItem(int item, TCITEM* tc) { return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tc))); }
  LONG InsertItem(int item, TCITEM* tc) { return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tc))); }
  LONG InsertItem(int item, LPCTSTR text, int image = -1);
  LONG InsertItem(UINT mask, int item, LPCTSTR text, int image, LPARAM param);
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(item))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  BOOL GetItemRect(int item, RECT* rect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  int SetCurSel(int item) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item))); }
  int HitTest(TCHITTESTINFO* info) const { return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
  // Window rectangle to display area (FALSE) or back (TRUE).
  void AdjustRect(BOOL larger, RECT* rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
  CString GetItemText(int item) const;
  LPARAM GetItemData(int item) const;
};

// --------------------------------------------------------------- tree view

struct TREEITEM;
typedef TREEITEM* HTREEITEM;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

inline constexpr UINT TV_FIRST = 0x1100;
inline constexpr UINT TVM_INSERTITEM = TV_FIRST + 0; inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1; inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4; inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5; inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7; inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8; inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10; inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11; inline constexpr UINT TVM_GETITEM = TV_FIRST + 12;
inline constexpr UINT TVM_SETITEM = TV_FIRST + 13; inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16; inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
inline constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19; inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27; inline constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
inline constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29; inline constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
inline constexpr UINT TVSIL_NORMAL = 0; inline constexpr UINT TVSIL_STATE = 2;
inline constexpr UINT TVGN_ROOT = 0x0; inline constexpr UINT TVGN_NEXT = 0x1; inline constexpr UINT TVGN_PREVIOUS = 0x2; inline constexpr UINT TVGN_PARENT = 0x3;
inline constexpr UINT TVGN_CHILD = 0x4; inline constexpr UINT TVGN_FIRSTVISIBLE = 0x5; inline constexpr UINT TVGN_NEXTVISIBLE = 0x6;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7; inline constexpr UINT TVGN_DROPHILITE = 0x8; inline constexpr UINT TVGN_CARET = 0x9; inline constexpr UINT TVGN_LASTVISIBLE = 0xA;
inline constexpr UINT TVE_COLLAPSE = 0x1; inline constexpr UINT TVE_EXPAND = 0x2; inline constexpr UINT TVE_TOGGLE = 0x3;
inline constexpr UINT TVIF_TEXT = 0x1; inline constexpr UINT TVIF_IMAGE = 0x2; inline constexpr UINT TVIF_PARAM = 0x4; inline constexpr UINT TVIF_STATE = 0x8;
inline constexpr UINT TVIF_HANDLE = 0x10; inline constexpr UINT TVIF_SELECTEDIMAGE = 0x20; inline constexpr UINT TVIF_CHILDREN = 0x40;
inline constexpr UINT TVIS_SELECTED = 0x2; inline constexpr UINT TVIS_CUT = 0x4; inline constexpr UINT TVIS_DROPHILITED = 0x8; inline constexpr UINT TVIS_BOLD = 0x10;
inline constexpr UINT TVIS_EXPANDED = 0x20;
inline constexpr DWORD TVS_HASBUTTONS = 0x1; inline constexpr DWORD TVS_HASLINES = 0x2; inline constexpr DWORD TVS_LINESATROOT = 0x4; inline constexpr DWORD TVS_EDITLABELS = 0x8;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x10; inline constexpr DWORD TVS_SHOWSELALWAYS = 0x20; inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;
inline constexpr UINT TVHT_NOWHERE = 0x1; inline constexpr UINT TVHT_ONITEMICON = 0x2; inline constexpr UINT TVHT_ONITEMLABEL = 0x4; inline constexpr UINT TVHT_ONITEMINDENT = 0x8;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x10; inline constexpr UINT TVHT_ONITEMRIGHT = 0x20; inline constexpr UINT TVHT_ONITEM = 0x46;
inline constexpr UINT TVC_UNKNOWN = 0x0; inline constexpr UINT TVC_BYMOUSE = 0x1; inline constexpr UINT TVC_BYKEYBOARD = 0x2;
inline constexpr UINT TVN_FIRST = 0U - 400U; inline constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1; inline constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
inline constexpr UINT TVN_GETDISPINFO = TVN_FIRST - 3; inline constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5; inline constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
inline constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7; inline constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9; inline constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEM item;
};
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
typedef NMTREEVIEW* LPNMTREEVIEW;
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
};

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  HTREEITEM InsertItem(const TVINSERTSTRUCT* insert) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
  }
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
  BOOL GetItem(TVITEM* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(TVITEM* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  CImageList* SetImageList(CImageList* list, int kind);
  HIMAGELIST GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }
  BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
  // The item's rectangle; with `textOnly` its label only.
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
  BOOL SortChildren(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
};

// -------------------------------------------------------------- status bar

inline constexpr UINT SB_SETTEXT = WM_USER + 1; inline constexpr UINT SB_GETTEXT = WM_USER + 2; inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
inline constexpr UINT SB_SETPARTS = WM_USER + 4; inline constexpr UINT SB_GETPARTS = WM_USER + 6; inline constexpr UINT SB_GETBORDERS = WM_USER + 7;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8; inline constexpr UINT SB_SIMPLE = WM_USER + 9; inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14; inline constexpr UINT SB_SETICON = WM_USER + 15;
inline constexpr UINT SBT_NOBORDERS = 0x100; inline constexpr UINT SBT_POPOUT = 0x200; inline constexpr UINT SBT_OWNERDRAW = 0x1000;
inline constexpr UINT SB_SIMPLEID = 0xFF;
inline constexpr DWORD SBARS_SIZEGRIP = 0x100;

class CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The right edges of the parts, in client pixels; -1 runs to the edge.
  BOOL SetParts(int count, const int* rights) {
    return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rights)));
  }
  int GetParts(int count, int* rights) const {
    return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rights)));
  }
  BOOL SetText(LPCTSTR text, int part, int type = 0) {
    return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(part | type), reinterpret_cast<LPARAM>(text)));
  }
  CString GetText(int part) const;
  BOOL GetRect(int part, RECT* rect) const {
    return static_cast<BOOL>(SendMessage(SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(rect)));
  }
  void SetSimple(BOOL simple = TRUE) { SendMessage(SB_SIMPLE, simple); }
  void SetMinHeight(int height) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(height)); }
  BOOL SetIcon(int part, HICON icon) { return static_cast<BOOL>(SendMessage(SB_SETICON, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(icon))); }
};

// ----------------------------------------------------------------- toolbar

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1; inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2; inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4; inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9; inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11; inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12; inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18; inline constexpr UINT TB_ADDBUTTONS = WM_USER + 20; inline constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22; inline constexpr UINT TB_GETBUTTON = WM_USER + 23; inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25; inline constexpr UINT TB_GETITEMRECT = WM_USER + 29; inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31; inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32; inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35; inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36; inline constexpr UINT TB_SETPARENT = WM_USER + 37;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48; inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49; inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 65; inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 66; inline constexpr UINT TB_HITTEST = WM_USER + 69;
inline constexpr BYTE TBSTATE_CHECKED = 0x1; inline constexpr BYTE TBSTATE_PRESSED = 0x2; inline constexpr BYTE TBSTATE_ENABLED = 0x4; inline constexpr BYTE TBSTATE_HIDDEN = 0x8;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10; inline constexpr BYTE TBSTATE_WRAP = 0x20;
inline constexpr BYTE TBSTYLE_BUTTON = 0x0; inline constexpr BYTE TBSTYLE_SEP = 0x1; inline constexpr BYTE TBSTYLE_CHECK = 0x2; inline constexpr BYTE TBSTYLE_GROUP = 0x4;
inline constexpr BYTE TBSTYLE_CHECKGROUP = 0x6; inline constexpr BYTE TBSTYLE_DROPDOWN = 0x8; inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x100; inline constexpr DWORD TBSTYLE_WRAPABLE = 0x200; inline constexpr DWORD TBSTYLE_FLAT = 0x800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000; inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr DWORD TBIF_IMAGE = 0x1; inline constexpr DWORD TBIF_TEXT = 0x2; inline constexpr DWORD TBIF_STATE = 0x4; inline constexpr DWORD TBIF_STYLE = 0x8;
inline constexpr DWORD TBIF_LPARAM = 0x10; inline constexpr DWORD TBIF_COMMAND = 0x20; inline constexpr DWORD TBIF_SIZE = 0x40; inline constexpr DWORD TBIF_BYINDEX = 0x80000000;
inline constexpr UINT TBN_FIRST = 0U - 700U; inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10; inline constexpr UINT TBN_HOTITEMCHANGE = TBN_FIRST - 13;

struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
};
struct TBBUTTONINFO {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPTSTR pszText;
  int cchText;
};

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL AddButtons(int count, const TBBUTTON* buttons) {
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
  }
  BOOL InsertButton(int index, const TBBUTTON* button) {
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  BOOL DeleteButton(int index) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index))); }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int index, TBBUTTON* button) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  int CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }
  BOOL EnableButton(int id, BOOL enable = TRUE) { return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), enable)); }
  BOOL CheckButton(int id, BOOL check = TRUE) { return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), check)); }
  BOOL HideButton(int id, BOOL hide = TRUE) { return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), hide)); }
  BOOL IsButtonEnabled(int id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(id))); }
  BOOL IsButtonChecked(int id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id))); }
  BOOL GetItemRect(int index, RECT* rect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  BOOL SetButtonInfo(int id, TBBUTTONINFO* info) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(info)));
  }
  int GetButtonInfo(int id, TBBUTTONINFO* info) const {
    return static_cast<int>(SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(info)));
  }
  CImageList* SetImageList(CImageList* list);
  CToolTipCtrl* GetToolTips() const { return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)))); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  int HitTest(POINT* point) const { return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(point))); }
};

// A toolbar resource: the commands of its buttons in order (0 for a
// separator) and the size of their images; registered by number.
struct ToolBarResource {
  UINT id = 0;
  int cx = 16;
  int cy = 16;
  std::vector<UINT> commands;
};
void RegisterToolBarResource(const ToolBarResource& resource);
const ToolBarResource* FindToolBarResource(UINT id);

// The frame's toolbar over the control, loaded from a toolbar resource: the
// button of a command shows image i for its i-th non-separator place.
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON; inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP; inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_DISABLED = 0x10000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000; inline constexpr DWORD CBRS_TOOLTIPS = 0x10; inline constexpr DWORD CBRS_FLYBY = 0x20;
class CToolBar : public CToolBarCtrl {
  DECLARE_DYNAMIC(CToolBar)
 public:
  using CToolBarCtrl::CreateEx;
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                UINT id = 0xE800);
  BOOL LoadToolBar(UINT resourceId);
  BOOL SetButtons(const UINT* commands, int count);
  // The separator form (TBBS_SEPARATOR) takes `image` as its width.
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, RECT* rect) const { CToolBarCtrl::GetItemRect(index, rect); }
  CToolBarCtrl& GetToolBarCtrl() { return *this; }
};
