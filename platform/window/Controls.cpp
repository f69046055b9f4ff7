/*
 * Implements the window procedures of the standard controls and the C++ wrappers that create and
 * query them. EnsureStandardClasses registers a procedure under each class name, so it has to run
 * before a window of one of these classes is created. A procedure fetches its window's state with
 * Data, changes it in answer to a message, invalidates the window and tells the parent; painting
 * is a separate step that reads the state again and asks the parent for colours. List boxes, combo
 * boxes and the dropped list work on the same ListData. The wrappers at the end hold no state and
 * go through messages.
 */
#include "platform/window/Controls.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/draw/TextMeasurer.h"
#include "platform/window/Dialog.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

using windowlayer::Data;
using windowlayer::NotifyParent;
using windowlayer::Record;

namespace {

// Row height in pixels for a list until an owner-draw parent or a set-height message gives another
// one.
constexpr int kItemHeight = 16;
// Fixed outer height of a combo box in pixels. Whatever height a template or a resize asks for
// beyond it goes to the dropped list, see WM_CREATE and WM_WINDOWPOSCHANGING in ComboProc.
constexpr int kComboHeight = 21;

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
CRect Client(HWND h) {
  CRect c;
  GetClientRect(h, &c);
  return c;
}
// The two halves are read as signed values. While a control holds the capture the pointer can be
// left of or above it, and such a point must stay negative for PtInRect to reject it.
POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The parent chooses the colours of a control (WM_CTLCOLOR...): it sets
// them on the context and answers the brush of the background.
CBrush* ControlColors(HWND h, CDC& dc, UINT message) {
  // A control without a parent is asked itself, so the request still reaches a window. The message
  // carries pointers to the CDC and CBrush objects, not raw handles, and the answer may be null:
  // callers test the brush before they fill with it.
  HWND parent = GetParent(h);
  LRESULT r = SendMessage(parent ? parent : h, message, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(h));
  return reinterpret_cast<CBrush*>(r);
}

// A label in the context's text colour, engraved when disabled.
void DrawLabel(CDC& dc, HWND h, CRect r, UINT format, bool enabled) {
  dc.SetBkMode(TRANSPARENT);
  CString text = GetWindowTextString(h);
  // The highlight copy goes one pixel down and right and is drawn first, so that the grey text
  // lands on top of it. The caller's text colour is replaced here, which is why a disabled control
  // ignores the colour its parent chose.
  if (!enabled) {
    CRect shadow = r;
    shadow.OffsetRect(1, 1);
    dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.DrawText(text, &shadow, format);
    dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  }
  dc.DrawText(text, &r, format);
}

// Asks the parent to draw an owner-drawn item of a control.
void OwnerDraw(HWND h, CDC& dc, UINT type, int item, UINT state, const CRect& rect, DWORD_PTR data) {
  DRAWITEMSTRUCT di{};
  di.CtlType = type;
  di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  // A combo box with nothing selected passes -1, which arrives at the parent as the largest
  // unsigned value. A drawing handler has to test for it before it uses itemID as an index.
  di.itemID = static_cast<UINT>(item);
  di.itemAction = ODA_DRAWENTIRE;
  // The disabled bit is added here from the window itself, so callers pass just the selection,
  // focus and edit-field bits.
  di.itemState = state | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
  di.hwndItem = h;
  di.hDC = &dc;
  di.rcItem = rect;
  di.itemData = data;
  HWND parent = GetParent(h);
  SendMessage(parent ? parent : h, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

// Asks the parent for the height of an owner-drawn item; `fallback` when it
// does not answer.
int OwnerMeasure(HWND h, UINT type, int item, DWORD_PTR data, int fallback) {
  MEASUREITEMSTRUCT mi{};
  mi.CtlType = type;
  mi.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  mi.itemID = static_cast<UINT>(item);
  // The fallback is put in the structure before the request, so a parent that leaves the message
  // alone hands the same value back.
  mi.itemHeight = static_cast<UINT>(fallback);
  mi.itemData = data;
  HWND parent = GetParent(h);
  SendMessage(parent ? parent : h, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  // At least one pixel, because ItemAt finds a row by adding up heights and a row of no height
  // could not be hit; 255 is the same upper bound that the set-height messages use.
  return std::clamp(static_cast<int>(mi.itemHeight), 1, 255);
}

// Buttons: push buttons, check boxes, radio buttons, group boxes.

struct ButtonData : ClassData {
  // State of one button. check holds a BST_ value and is changed by clicks of the auto types or by
  // BM_SETCHECK. pushed is the pressed look between press and release, and a release counts as a
  // click just when it is set.
  UINT check = BST_UNCHECKED;
  bool pushed = false;
};

// The type is read from the style at each use, since BM_SETSTYLE can change it during the life of
// the button, for example when the default button of a dialog moves.
DWORD ButtonType(HWND h) { return Style(h) & BS_TYPEMASK; }

// Common end of a mouse click, a space key and BM_CLICK. The check changes before the parent hears
// BN_CLICKED, so a handler that asks for the state gets the new one. Types without "auto" keep
// their check, and the parent has to set it.
void ButtonClicked(HWND h) {
  ButtonData* d = Data<ButtonData>(h);
  switch (ButtonType(h)) {
    case BS_AUTOCHECKBOX: d->check = d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Steps through unchecked, checked and indeterminate, 0 to 1 to 2, and then back to 0.
    case BS_AUTO3STATE: d->check = (d->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: {
      HWND parent = GetParent(h);
      // The other buttons of the group lose their check.
      for (HWND c = h; c;) {
        c = GetNextDlgGroupItem(parent, c, FALSE);
        // The group is walked as a ring, so coming back to this button ends the loop, as does a
        // null answer. Other kinds of control in the group are passed over, and this button's own
        // check is set after the walk.
        if (!c || c == h) break;
        if ((Style(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessage(c, BM_SETCHECK, BST_UNCHECKED);
      }
      d->check = BST_CHECKED;
      break;
    }
    default: break;
  }
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, BN_CLICKED);
}

// Paints by type, with an early return for each family: owner-drawn, group box, check and radio,
// then push buttons. The order matters, because the fill in the second step is shared by the group
// box and check families but is skipped for the group box.
void PaintButton(HWND h) {
  CPaintDC dc(CWnd::FromHandle(h));
  ButtonData* d = Data<ButtonData>(h);
  CRect r = Client(h);
  const bool enabled = IsWindowEnabled(h);
  const DWORD type = ButtonType(h);
  if (type == BS_OWNERDRAW) {
    ControlColors(h, dc, WM_CTLCOLORBTN);
    OwnerDraw(h, dc, ODT_BUTTON, 0, (d->pushed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0), r, 0);
    return;
  }
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
    // Check boxes, radio buttons and group boxes are coloured as statics; a
    // group box leaves its inside alone, where its controls are.
    CBrush* brush = ControlColors(h, dc, WM_CTLCOLORSTATIC);
    if (brush && type != BS_GROUPBOX) dc.FillRect(&r, brush);
  }
  if (type == BS_GROUPBOX) {
    CRect frame = r;
    // The frame starts 6 pixels down so that its top line runs behind the title rather than above
    // it. The title then covers a piece of that line with the background colour, which the parent
    // set on the context during ControlColors.
    frame.top += 6;
    DrawEdge(&dc, &frame, EDGE_ETCHED, BF_RECT);
    CString text = GetWindowTextString(h);
    if (!text.IsEmpty()) {
      CSize size = dc.GetTextExtent(text);
      CRect t(8, 0, 8 + size.cx + 4, size.cy);
      dc.FillSolidRect(&t, dc.GetBkColor());
      t.left += 2;
      DrawLabel(dc, h, t, DT_LEFT | DT_SINGLELINE, enabled);
    }
    return;
  }
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
      type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    // The mark is a 13 by 13 box centred in the height. A button 20 high gives (20 - 13) / 2 = 3,
    // so the box spans 3 to 16; the label starts at 17, four pixels to the right of it.
    CRect box(0, (r.Height() - 13) / 2, 13, (r.Height() - 13) / 2 + 13);
    UINT state = (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (d->check ? DFCS_CHECKED : 0) |
                 (d->pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(&dc, &box, DFC_BUTTON, state);
    CRect text(17, 0, r.right, r.bottom);
    DrawLabel(dc, h, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    return;
  }
  // Push buttons ask, but keep the system's colours, as the platform's do.
  ControlColors(h, dc, WM_CTLCOLORBTN);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  UINT state = DFCS_BUTTONPUSH | (d->pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(&dc, &r, DFC_BUTTON, state);
  if (type == BS_DEFPUSHBUTTON) {
    CBrush black(GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&r, &black);
  }
  CRect text = r;
  // The label moves by one pixel with the pressed face. The focus rectangle further down does not
  // move.
  if (d->pushed) text.OffsetRect(1, 1);
  DrawLabel(dc, h, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  if (GetFocus() == h) {
    CRect f = r;
    f.DeflateRect(4, 4);
    DrawFocusRect(&dc, &f);
  }
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonData* d = Data<ButtonData>(h);
  const DWORD type = ButtonType(h);
  switch (message) {
    case WM_GETDLGCODE:
      // These answers tell the dialog's keyboard handling what the control is: arrows move between
      // radio buttons, and the default-button look moves between push buttons. An owner-drawn
      // button answers as a plain push button. A group box answers as a static, so it is not
      // treated as a button.
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // The pointer passes through a group box to what lies under it, so the box does not take
      // clicks meant for the controls inside its frame.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(h, message, wParam, lParam);
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK:
      // Setting the value already held repaints nothing. Unlike a click, this message does not
      // tell the parent, so a parent may send it from its own click handler without being called
      // again.
      if (d->check != static_cast<UINT>(wParam)) {
        d->check = static_cast<UINT>(wParam);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case BM_GETSTATE: return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      d->pushed = wParam != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE:
      // The low 16 bits hold the button's own style and are replaced; the high 16 bits, with
      // WS_CHILD, WS_VISIBLE and the like, are kept. lParam says whether to repaint at once.
      SetWindowLong(h, GWL_STYLE, static_cast<LONG>((Style(h) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF)));
      if (lParam) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(h)) ButtonClicked(h);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click is taken as a second press, so two fast clicks both count. The capture
      // makes the release arrive here even when the pointer has left the button.
      SetFocus(h);
      SetCapture(h);
      d->pushed = true;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      // The pressed state is saved, then cleared before ButtonClicked, because the parent's
      // handler may run code that looks at the button or destroys it; nothing here reads the state
      // after that call. Releasing outside the client area cancels the click.
      const bool wasPushed = d->pushed;
      d->pushed = false;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, TRUE);
      if (wasPushed && Client(h).PtInRect(PointOf(lParam))) ButtonClicked(h);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        d->pushed = true;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      // Space clicks on release, like the mouse. A key-up whose key-down went to another window
      // finds pushed false and does nothing.
      if (wParam == VK_SPACE && d->pushed) {
        d->pushed = false;
        ButtonClicked(h);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      PaintButton(h);
      return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// Edit boxes.

// The room between an edit's border and its text, on each side.
constexpr int kEditMargin = 3;

// State of one edit box; the text itself lives in the window record. start and end are character
// positions and end may lie before start, after Shift+Left for instance, so code that needs a
// range takes the smaller and the larger. Code that uses them as indexes clamps them to the text,
// which can have become shorter.
struct EditData : ClassData {
  int leftMargin = kEditMargin;
  int rightMargin = kEditMargin;
  int start = 0;  // the anchor of the selection
  int end = 0;    // the caret
  int limit = 30000;
  bool modified = false;
  int scroll = 0;  // pixels of a single-line text scrolled out on the left
  bool caretShown = false;
  bool selecting = false;  // the left button is held since a press in the edit
};

// The caret blinks at the platform's rate while the edit has the focus.
constexpr UINT_PTR kCaretTimer = 0xCA7E;
// Milliseconds between two changes of the caret. Edit boxes and the edit part of combo boxes use
// the same timer id and period, each on its own window.
constexpr UINT kCaretBlink = 530;

// A password is measured and drawn as the same number of stars. As the length is unchanged, a
// position in the shown text is also a position in the real text.
CString EditShownText(HWND h) {
  const CString& text = Record(h)->text;
  return (Style(h) & ES_PASSWORD) ? CString('*', text.GetLength()) : text;
}

int EditTextWidth(HWND h, const CString& text) { return DefaultTextMeasurer().TextWidth(WindowFont(h), text); }

bool SingleLine(HWND h) { return !(Style(h) & ES_MULTILINE); }

CRect EditTextArea(HWND h, const EditData* d) {
  CRect t = Client(h);
  // The margins apply left and right, and one pixel goes at the top and bottom. Hit testing,
  // scrolling and painting all start from this rectangle, so they agree about where text can be.
  t.DeflateRect(d->leftMargin, 1, d->rightMargin, 1);
  return t;
}

// Where the first character of a single-line text is drawn: aligned as the
// style says while the text fits, else scrolled so that the caret shows.
int EditOriginX(HWND h, const EditData* d, const CString& shown) {
  const CRect area = EditTextArea(h, d);
  const int width = EditTextWidth(h, shown);
  // With an area from 3 to 97 and a text 40 wide, right alignment gives 97 - 40 = 57 and centring
  // gives 3 + (94 - 40) / 2 = 30. PaintEdit tests the same condition to choose its aligned
  // drawing; the two must stay alike or the caret would be drawn away from the letters.
  if (width < area.Width() && d->scroll == 0) {
    if (Style(h) & ES_RIGHT) return area.right - width;
    if (Style(h) & ES_CENTER) return area.left + (area.Width() - width) / 2;
  }
  return area.left - d->scroll;
}

// Scrolls a single-line text sideways just enough for the caret to show.
void EditKeepCaretInView(HWND h, EditData* d) {
  if (!SingleLine(h)) return;
  const CString shown = EditShownText(h);
  // One pixel is held back for the caret, which is drawn just after the last character. The result
  // is at least 1 so that a very narrow edit still gives usable arithmetic.
  const int room = std::max(1, EditTextArea(h, d).Width() - 1);
  const int total = EditTextWidth(h, shown);
  const int caret = EditTextWidth(h, shown.Left(std::clamp(d->end, 0, shown.GetLength())));
  // With room 100 and a text of 300, a caret at 150 moves scroll from 0 to 50, which puts it at
  // the right edge. If it then goes to 40, scroll becomes 40 - 33 = 7, leaving a third of the room
  // visible before the caret. The last clamp keeps scroll within 0 to 200, so deleting text does
  // not leave a gap at the right.
  if (total <= room) d->scroll = 0;
  else if (caret - d->scroll > room) d->scroll = caret - room;
  else if (caret < d->scroll) d->scroll = std::max(0, caret - room / 3);
  d->scroll = std::clamp(d->scroll, 0, std::max(0, total - room));
}

// The caret shows at once after anything that moves it, then blinks.
void EditCaretMoved(HWND h, EditData* d) {
  // The scroll is settled first, since the repaint requested below reads it. Setting the timer
  // under the same id restarts its period, so the caret stays lit while keys keep coming.
  EditKeepCaretInView(h, d);
  if (GetFocus() == h) {
    d->caretShown = true;
    SetTimer(h, kCaretTimer, kCaretBlink, nullptr);
  }
  InvalidateRect(h, nullptr, FALSE);
}

// The character boundary nearest to a client x of a single-line edit.
int EditIndexAt(HWND h, const EditData* d, int x) {
  const CString shown = EditShownText(h);
  const int origin = EditOriginX(h, d, shown);
  // Compares x with the left edge of the text and with the end of each prefix. With letters 8 wide
  // and an origin of 3 the boundaries are 3, 11 and 19, so x = 14 gives position 1. On a tie the
  // earlier boundary stays, because a later one must be strictly nearer.
  int best = 0, bestDistance = std::abs(x - origin);
  for (int i = 1; i <= shown.GetLength(); ++i) {
    const int distance = std::abs(x - (origin + EditTextWidth(h, shown.Left(i))));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool WordCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as letters, so accented characters do not split a word. The unsigned
  // copy is also needed for isalnum, which is not defined for negative values.
  return u >= 0x80 || std::isalnum(u) || c == '_';
}

// The start of the word before `from`, or the end of the one after it.
int WordBoundary(const CString& text, int from, bool forward) {
  const int n = text.GetLength();
  int i = from;
  // Skips separators first and then the word. In "ab  cd" going forward from 2 gives 6, and going
  // back from 6 gives 4. At either end of the text the position stays where it is.
  if (forward) {
    while (i < n && !WordCharacter(text[i])) ++i;
    while (i < n && WordCharacter(text[i])) ++i;
  } else {
    while (i > 0 && !WordCharacter(text[i - 1])) --i;
    while (i > 0 && WordCharacter(text[i - 1])) --i;
  }
  return i;
}

// The one place where typing, pasting and deleting change the text: the selection, empty or not,
// is replaced and the caret is left after what was inserted. An empty insert deletes the
// selection, so callers widen the selection by one character for Backspace and Delete. notify is
// false for EM_REPLACESEL, which changes the text without telling the parent.
void EditReplace(HWND h, const CString& insert, bool notify) {
  EditData* d = Data<EditData>(h);
  HWND__* r = Record(h);
  CString text = r->text;
  int a = std::clamp(std::min(d->start, d->end), 0, text.GetLength());
  int b = std::clamp(std::max(d->start, d->end), 0, text.GetLength());
  CString add = insert;
  const DWORD style = Style(h);
  if (style & ES_UPPERCASE) add.MakeUpper();
  if (style & ES_LOWERCASE) add.MakeLower();
  // The room counts the selected part as already gone. With "hello", 2 characters selected and a
  // limit of 5, room is 5 - (5 - 2) = 2. Longer input is cut to fit rather than refused, and the
  // parent hears EN_MAXTEXT before the change notices.
  int room = d->limit - (text.GetLength() - (b - a));
  if (room < add.GetLength()) {
    add = add.Left(std::max(0, room));
    if (notify) NotifyParent(h, EN_MAXTEXT);
  }
  r->text = text.Left(a) + add + text.Mid(b);
  d->start = d->end = a + add.GetLength();
  d->modified = true;
  InvalidateRect(h, nullptr, TRUE);
  // Runs after the text and the caret are both in place, because it measures the new text to find
  // the scroll.
  EditCaretMoved(h, d);
  if (notify) {
    // EN_UPDATE comes before EN_CHANGE, and both come after the state is complete, so a handler
    // that reads the text or the selection sees the result.
    NotifyParent(h, EN_UPDATE);
    NotifyParent(h, EN_CHANGE);
  }
}

void PaintEdit(HWND h) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect r = Client(h);
  const bool enabled = IsWindowEnabled(h);
  const DWORD style = Style(h);
  // Read-only and disabled edits are coloured as statics.
  CBrush* brush = ControlColors(h, dc, enabled && !(style & ES_READONLY) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  if (brush) dc.FillRect(&r, brush);
  const CString text = EditShownText(h);
  EditData* d = Data<EditData>(h);
  CRect t = EditTextArea(h, d);
  dc.SetBkMode(TRANSPARENT);
  // Set after the parent's answer, so that the grey of a disabled edit wins over the colour the
  // parent chose.
  if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  if (!SingleLine(h)) {
    UINT align = (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
    dc.DrawText(text, &t, align | DT_WORDBREAK | DT_NOPREFIX);
    return;
  }
  // One line: drawn from its origin (scrolled), clipped to the text area,
  // with the selection and the caret while the edit has the focus.
  dc.IntersectClipRect(t.left, r.top, t.right + 1, r.bottom);
  const int origin = EditOriginX(h, d, text);
  const int width = EditTextWidth(h, text);
  if (d->scroll == 0 && width < t.Width()) {
    const UINT align = (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
    dc.DrawText(text, &t, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else {
    // A scrolled or overlong text is drawn from its origin, which may lie left of the area; the
    // clip set above cuts off what sticks out. The rectangle is widened to the full text so that
    // DrawText has room for the whole line.
    CRect line(origin, t.top, std::max(t.right, origin + width + 2), t.bottom);
    dc.DrawText(text, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  const bool focused = GetFocus() == h;
  const int a = std::clamp(std::min(d->start, d->end), 0, text.GetLength());
  const int b = std::clamp(std::max(d->start, d->end), 0, text.GetLength());
  const int lineHeight = dc.GetTextExtent("Ag").cy;
  const int top = t.top + (t.Height() - lineHeight) / 2;
  // The selected part is drawn a second time over the plain text, on a filled bar. With
  // ES_NOHIDESEL the bar stays when the focus is elsewhere, in the face colour instead of the
  // highlight.
  if ((focused || (style & ES_NOHIDESEL)) && a < b) {
    const int x0 = origin + EditTextWidth(h, text.Left(a)), x1 = origin + EditTextWidth(h, text.Left(b));
    CRect selected(x0, top, x1, top + lineHeight);
    dc.FillSolidRect(&selected, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect part(x0, t.top, x1 + 2, t.bottom);
    dc.DrawText(text.Mid(a, b - a), &part, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (focused && d->caretShown) {
    // The caret stands at end, the moving side of the selection, which may be its left side.
    const int x = origin + EditTextWidth(h, text.Left(std::clamp(d->end, 0, text.GetLength())));
    dc.FillSolidRect(x, top, 1, lineHeight, GetSysColor(COLOR_WINDOWTEXT));
  }
}

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  EditData* d = Data<EditData>(h);
  const DWORD style = Style(h);
  const int length = Record(h)->text.GetLength();
  switch (message) {
    case WM_GETDLGCODE:
      // A multi-line edit that wants Return asks for all keys, which keeps the dialog from using
      // Return for its default button. Other edits ask for arrows and characters and leave Return
      // and Tab to the dialog.
      if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) return DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS;
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
      // The default procedure stores the text first; then selection, scroll and the modified mark
      // go back to their start. The parent is told even though a program set the text, so a
      // handler that sets the text of the same edit from EN_CHANGE has to guard itself against
      // being called again.
      DefWindowProc(h, message, wParam, lParam);
      d->start = d->end = 0;
      d->scroll = 0;
      d->modified = false;
      EditCaretMoved(h, d);
      NotifyParent(h, EN_UPDATE);
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    }
    case EM_GETSEL:
      // The pointers receive the whole positions, smaller first, and may be null. The return value
      // packs the same pair into 16 bits each, and CEdit::GetSel with two references unpacks that
      // form.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(std::min(d->start, d->end));
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(std::max(d->start, d->end));
      return MAKELONG(static_cast<unsigned>(std::min(d->start, d->end)), static_cast<unsigned>(std::max(d->start, d->end)));
    case EM_SETSEL: {
      int a = static_cast<int>(static_cast<std::intptr_t>(wParam)), b = static_cast<int>(lParam);
      // A negative start drops the selection and leaves the caret where it is. Otherwise a
      // negative or too large end means the end of the text, so 0 and -1 select everything. An end
      // smaller than the start is kept as given, with the caret on the left.
      if (a < 0) {
        d->start = d->end = std::clamp(d->end, 0, length);
        return 0;
      }
      if (b < 0 || b > length) b = length;
      d->start = std::min(a, length);
      d->end = b;
      EditCaretMoved(h, d);
      return 0;
    }
    case EM_POSFROMCHAR: {
      // Client coordinates of a character of a single-line edit.
      const CString shown = EditShownText(h);
      const int i = std::clamp(static_cast<int>(wParam), 0, shown.GetLength());
      const int x = EditOriginX(h, d, shown) + EditTextWidth(h, shown.Left(i));
      return MAKELONG(static_cast<unsigned>(x & 0xFFFF), static_cast<unsigned>(EditTextArea(h, d).top));
    }
    case EM_REPLACESEL:
      EditReplace(h, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    // Zero means practically no limit. The stored value stays just under the largest int, so that
    // the room computed in EditReplace does not overflow.
    case EM_LIMITTEXT: d->limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return d->limit;
    case EM_SETREADONLY:
      SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case EM_SETMARGINS:
      // Each side is changed only if its flag is set, so one margin can be set without knowing the
      // other. EC_USEFONTINFO brings back the standard margin.
      if (wParam & EC_LEFTMARGIN) d->leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? kEditMargin : LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) d->rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? kEditMargin : HIWORD(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS: return MAKELONG(static_cast<unsigned>(d->leftMargin), static_cast<unsigned>(d->rightMargin));
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY: d->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: {
      CString text = Record(h)->text;
      // Counts line feeds plus one, so an empty text has one line and "a\r\nb" has two. Lines made
      // by word wrapping are not counted.
      int lines = 1;
      for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\n') ++lines;
      return lines;
    }
    case WM_CHAR: {
      // A read-only edit answers nothing but Ctrl+C, which arrives as character 3. In an editable
      // one the characters 1, 3, 22 and 24 are Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X; they must be
      // handled before the test that drops characters below 32.
      if (style & ES_READONLY) {
        if (wParam == 3) SendMessage(h, WM_COPY);
        return 0;
      }
      unsigned ch = static_cast<unsigned>(wParam) & 0xFF;
      if (ch == 3) return SendMessage(h, WM_COPY);
      if (ch == 22) return SendMessage(h, WM_PASTE);
      if (ch == 24) return SendMessage(h, WM_CUT);
      if (ch == 1) {
        d->start = 0;
        d->end = length;
        EditCaretMoved(h, d);
        return 0;
      }
      if (ch == 8) {
        // Backspace without a selection moves the anchor one character back, and EditReplace then
        // deletes that one-character selection.
        if (d->start == d->end && d->start > 0) --d->start;
        EditReplace(h, "", true);
        return 0;
      }
      if (ch == '\r') {
        // Return becomes a carriage return and a line feed, but just in a multi-line edit with
        // ES_WANTRETURN; elsewhere it is swallowed.
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) EditReplace(h, "\r\n", true);
        return 0;
      }
      if (ch < 32 && ch != '\t') return 0;
      // This filter acts on typed characters. Text that is pasted or set by a program does not
      // pass through it.
      if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return 0;
      }
      EditReplace(h, CString(static_cast<char>(ch)), true);
      return 0;
    }
    case WM_KEYDOWN: {
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      const bool ctrl = GetKeyState(VK_CONTROL) < 0;
      int caret = d->end;
      const int a = std::min(d->start, d->end), b = std::max(d->start, d->end);
      switch (wParam) {
        case VK_DELETE:
          if (style & ES_READONLY) return 0;
          // Delete without a selection extends the caret side by one character to the right, so
          // the same replacement by nothing removes it.
          if (d->start == d->end && d->end < length) ++d->end;
          EditReplace(h, "", true);
          return 0;
        case VK_LEFT:
          // Without Shift a selection collapses to its start.
          caret = ctrl ? WordBoundary(Record(h)->text, caret, false) : (!shift && a < b) ? a : std::max(0, caret - 1);
          break;
        case VK_RIGHT:
          // With Ctrl the caret goes to the end of the word. Otherwise, without Shift, an existing
          // selection collapses to its right side and the caret does not move further.
          caret = ctrl ? WordBoundary(Record(h)->text, caret, true) : (!shift && a < b) ? b : std::min(length, caret + 1);
          break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = length; break;
        default: return 0;
      }
      // end takes the new caret; with Shift the anchor in start stays, which grows or shrinks the
      // selection.
      d->end = caret;
      if (!shift) d->start = caret;
      EditCaretMoved(h, d);
      return 0;
    }
    case WM_COPY:
    case WM_CUT: {
      int a = std::min(d->start, d->end), b = std::max(d->start, d->end);
      // A password is neither copied nor cut. From a read-only edit WM_CUT still copies, but the
      // text stays.
      if (a == b || (style & ES_PASSWORD)) return 0;
      if (OpenClipboard(h)) {
        EmptyClipboard();
        SetClipboardText(Record(h)->text.Mid(a, b - a));
        CloseClipboard();
      }
      if (message == WM_CUT && !(style & ES_READONLY)) EditReplace(h, "", true);
      return 0;
    }
    case WM_PASTE:
      if (!(style & ES_READONLY) && OpenClipboard(h)) {
        CString text = GetClipboardText();
        CloseClipboard();
        // A single-line edit takes the pasted text up to its first line break; "one\r\ntwo"
        // inserts "one". The clipboard is closed before EditReplace because that calls into the
        // parent, which may want to open it.
        if (!(style & ES_MULTILINE)) {
          int cut = text.FindOneOf("\r\n");
          if (cut >= 0) text = text.Left(cut);
        }
        EditReplace(h, text, true);
      }
      return 0;
    case WM_CLEAR:
      if (!(style & ES_READONLY)) EditReplace(h, "", true);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      // Setting the focus runs handlers, and one of them may move it elsewhere. Then the click
      // does not start a selection. In a multi-line edit a click puts the caret at the end of the
      // text.
      if (GetFocus() != h) return 0;
      // The caret goes where the click fell; with Shift the selection grows to it.
      const int at = SingleLine(h) ? EditIndexAt(h, d, GET_X_LPARAM(lParam)) : length;
      d->end = at;
      if (!(wParam & MK_SHIFT)) d->start = at;
      d->selecting = true;
      SetCapture(h);
      EditCaretMoved(h, d);
      return 0;
    }
    case WM_MOUSEMOVE:
      // A drag moves the caret side alone, so the selection runs from the pressed position to the
      // pointer. Nothing is repainted while the pointer stays within the same character boundary.
      if (d->selecting && (wParam & MK_LBUTTON) && SingleLine(h)) {
        const int at = EditIndexAt(h, d, GET_X_LPARAM(lParam));
        if (at != d->end) {
          d->end = at;
          EditCaretMoved(h, d);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->selecting) {
        d->selecting = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The word under the pointer.
      SetFocus(h);
      const CString& text = Record(h)->text;
      const int at = SingleLine(h) ? EditIndexAt(h, d, GET_X_LPARAM(lParam)) : d->end;
      // Both ends move outward from the click as long as they meet word characters. Between two
      // separators neither end moves, and the result is an empty selection with the caret there.
      int from = at, to = at;
      while (from > 0 && WordCharacter(text[from - 1])) --from;
      while (to < length && WordCharacter(text[to])) ++to;
      d->start = from;
      d->end = to;
      EditCaretMoved(h, d);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kCaretTimer) return DefWindowProc(h, message, wParam, lParam);
      // If the focus has gone without the usual notice, the timer stops itself here and the caret
      // is put out. Otherwise each tick turns the caret on or off.
      if (GetFocus() != h) {
        KillTimer(h, kCaretTimer);
        d->caretShown = false;
      } else {
        d->caretShown = !d->caretShown;
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SIZE:
      // A new width changes the room for the text, so the scroll is worked out again before the
      // next paint.
      EditKeepCaretInView(h, d);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_SETFOCUS:
      EditCaretMoved(h, d);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // The blink timer runs just while the edit has the focus. The drag mark is dropped too, or a
      // later mouse move with the button held would go on selecting.
      KillTimer(h, kCaretTimer);
      d->caretShown = false;
      d->selecting = false;
      InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      PaintEdit(h);
      return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// Statics.

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = Style(h);
  switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY a static lets the pointer through to the window beneath, so a label over
      // another control does not block it. With it, clicks arrive here and are passed to the
      // parent.
      if (!(style & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      if (style & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (style & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
      return 0;
    case WM_PAINT: {
      CPaintDC dc(CWnd::FromHandle(h));
      CRect r = Client(h);
      if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
        OwnerDraw(h, dc, ODT_STATIC, 0, 0, r, 0);
        return 0;
      }
      // The parent is asked before the type is looked at, but the frames and filled rectangles
      // below use system colours and ignore the answer. Text statics fill with the brush if one
      // came back.
      CBrush* brush = ControlColors(h, dc, WM_CTLCOLORSTATIC);
      switch (style & SS_TYPEMASK) {
        case SS_BLACKRECT: dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOWFRAME)); return 0;
        case SS_GRAYRECT: dc.FillSolidRect(&r, GetSysColor(COLOR_BTNSHADOW)); return 0;
        case SS_WHITERECT: dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW)); return 0;
        case SS_BLACKFRAME: {
          CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
          dc.FrameRect(&r, &frame);
          return 0;
        }
        case SS_ETCHEDHORZ: {
          CRect e(r.left, r.top, r.right, r.top + 2);
          DrawEdge(&dc, &e, EDGE_ETCHED, BF_TOP);
          return 0;
        }
        case SS_ICON: return 0;
        default: break;
      }
      UINT align = (style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER : (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
      // Text wraps at words unless SS_CENTERIMAGE asks for one line centred in the height. An
      // ellipsis style also forces a single line, since a shortened text has to fit one line.
      UINT v = (style & SS_CENTERIMAGE) ? (DT_SINGLELINE | DT_VCENTER) : DT_WORDBREAK;
      if (brush) dc.FillRect(&r, brush);
      DrawLabel(dc, h, r, align | v | (style & SS_ELLIPSISMASK ? DT_SINGLELINE : 0) |
                              ((style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS ? DT_END_ELLIPSIS : 0) |
                              ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS ? DT_PATH_ELLIPSIS : 0) |
                              ((style & SS_ELLIPSISMASK) == SS_WORDELLIPSIS ? DT_WORD_ELLIPSIS : 0) |
                              ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0),
                IsWindowEnabled(h));
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// Lists shared by list boxes and combo boxes.

struct ListItem {
  // One row of a list. An owner-drawn list without strings leaves text empty and keeps the
  // caller's value in data. selected counts in multiple-selection lists; single-selection lists
  // use ListData::current instead.
  CString text;
  DWORD_PTR data = 0;
  bool selected = false;
  int height = kItemHeight;  // owner-drawn lists of variable height
};

// State of a list box or of a combo box with its dropped list. The dropped list has no items of
// its own: it reads those of the combo through the window it belongs to, so the two cannot differ.
struct ListData : ClassData {
  std::vector<ListItem> items;
  // Index of the chosen row, or -1 for none. Inserting or deleting above it must shift it, which
  // Insert and the delete messages do, or it would point at another item.
  int current = -1;
  int top = 0;
  // Most characters the edit part of a combo box accepts; 0 means no limit.
  int limit = 0;
  bool dropped = false;
  // Height given to the combo box by its template or last resize, with the box included.
  // DropListHeight subtracts the box to find the most that the list may take.
  int droppedHeight = 0;
  int itemHeight = kItemHeight;
  HWND dropList = nullptr;  // the dropped list of a combo box, made on first use
  int hot = -1;  // the dropped list's row under the pointer, lit in place of the selection
  // The selection of a combo box's edit part; -1 for a caret that follows
  // the end of the text (what every new text gets).
  int selStart = -1, selEnd = -1;
  bool caretShown = false;  // the edit part's caret, blinking while focused
  std::vector<int> tabStops;  // dialog units
  int horizontalExtent = 0;
};

int Insert(ListData* d, int index, const char* text, bool sorted);

// List and combo boxes share the owner-draw style bits.
bool OwnerDrawn(HWND h) { return (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool VariableHeight(HWND h) { return (Style(h) & LBS_OWNERDRAWVARIABLE) != 0; }
// Combo boxes name the has-strings bit differently from list boxes.
bool KeepsStrings(HWND h) {
  // The question matters for an owner-drawn list: it decides whether the lParam of an added item
  // is a text to read or a plain value. A list that is not owner-drawn holds strings whatever its
  // style says.
  const DWORD hasStrings = GetClassNameText(h).CompareNoCase("ComboBox") == 0 ? CBS_HASSTRINGS : LBS_HASSTRINGS;
  return !OwnerDrawn(h) || (Style(h) & hasStrings);
}

int ItemHeight(HWND h, const ListData* d, int i) {
  // An index outside the list gets the common height, so callers may ask for the height of a row
  // in an empty list.
  if (VariableHeight(h) && i >= 0 && i < static_cast<int>(d->items.size())) return d->items[i].height;
  return d->itemHeight;
}

// The item under a point of the list, from its top item; -1 below the last.
int ItemAt(HWND h, const ListData* d, int y) {
  if (y < 0) return -1;
  // With rows 16 high and top at 2, the lower edges are 16, 32 and 48, so y = 40 is item 4.
  // Heights are added row by row because they may differ.
  for (int i = d->top, top = 0; i < static_cast<int>(d->items.size()); ++i) {
    top += ItemHeight(h, d, i);
    if (y < top) return i;
  }
  return -1;
}

// Adds an item as the style asks: without strings an owner-drawn list keeps
// the value as the item's data; variable heights are measured by the parent.
int AddItem(HWND h, ListData* d, int index, LPARAM value, bool sorted, UINT type) {
  const bool strings = KeepsStrings(h);
  // Without strings the value is not a pointer and must not be read as text, so an empty string is
  // stored and sorting is off. The value is set before OwnerMeasure, because the parent is given
  // the item's data to measure by.
  int i = Insert(d, index, strings ? reinterpret_cast<const char*>(value) : "", strings && sorted);
  if (!strings) d->items[i].data = static_cast<DWORD_PTR>(value);
  if (VariableHeight(h)) d->items[i].height = OwnerMeasure(h, type, i, d->items[i].data, d->itemHeight);
  InvalidateRect(h, nullptr, TRUE);
  return i;
}

int Insert(ListData* d, int index, const char* text, bool sorted) {
  ListItem item;
  item.text = text ? text : "";
  if (sorted) {
    // A sorted insert goes after the items that compare equal, ignoring case, so equal texts keep
    // the order in which they were added. An unsorted one takes the given place, and a negative or
    // too large index appends.
    index = 0;
    while (index < static_cast<int>(d->items.size()) && d->items[index].text.CompareNoCase(item.text) <= 0) ++index;
  } else if (index < 0 || index > static_cast<int>(d->items.size())) {
    index = static_cast<int>(d->items.size());
  }
  d->items.insert(d->items.begin() + index, item);
  // The selection follows its item. With item 2 selected, inserting at 0 makes it 3; inserting at
  // 3 leaves it. With no selection the index stays -1.
  if (d->current >= index) ++d->current;
  return index;
}

int Find(const ListData* d, int start, const char* text, bool exact) {
  const int n = static_cast<int>(d->items.size());
  if (n == 0 || !text) return -1;
  CString wanted(text);
  for (int k = 1; k <= n; ++k) {
    // The search begins after start, wraps round and looks at start itself last. With 3 items and
    // start 2 the order is 0, 1, 2; with start -1 it is also 0, 1, 2. Repeating a prefix search
    // from the last hit therefore steps through the matches.
    int i = ((start < 0 ? -1 : start) + k) % n;
    const CString& t = d->items[i].text;
    if (exact ? t.CompareNoCase(wanted) == 0 : t.Left(wanted.GetLength()).CompareNoCase(wanted) == 0) return i;
  }
  return -1;
}

LRESULT CopyText(const ListData* d, WPARAM index, LPARAM buffer) {
  int i = static_cast<int>(index);
  if (i < 0 || i >= static_cast<int>(d->items.size())) return -1;
  // The caller's buffer has to hold the text and its closing zero, so it asks for the length
  // first, as GetLBText and GetText do. A null buffer just returns the length.
  if (buffer) std::strcpy(reinterpret_cast<char*>(buffer), d->items[i].text.GetString());
  return d->items[i].text.GetLength();
}

// Combo boxes.

bool HasEdit(HWND h) { return (Style(h) & 0x3) != CBS_DROPDOWNLIST; }

// The edit part's selection as two positions in the text: where it was
// anchored and where the caret is (before it after Shift+Home).
void EditSelection(HWND h, const ListData* d, int* start, int* end) {
  const int length = Record(h)->text.GetLength();
  *start = d->selStart < 0 ? length : std::min(d->selStart, length);
  *end = d->selEnd < 0 ? length : std::min(d->selEnd, length);
}

// The selected part of the text, first position first.
void EditSelectedRange(HWND h, const ListData* d, int* from, int* to) {
  EditSelection(h, d, from, to);
  if (*to < *from) std::swap(*from, *to);
}

void ComboCaretMoved(HWND h, ListData* d);

// The edit part's text between a and b becomes what is given, within the
// limit; the caret after it, the matching item current, the parent told.
void ComboReplace(HWND h, ListData* d, int a, int b, CString what) {
  CString& text = Record(h)->text;
  if (a == b && what.IsEmpty()) return;
  if (d->limit > 0) {
    // With "abcd", a limit of 5 and the caret at the end, room is 5 - 4 = 1, so pasting "xyz" adds
    // "x". Characters about to be replaced do not count against the limit.
    const int room = std::max(0, d->limit - (text.GetLength() - (b - a)));
    // Nothing that would pass the limit goes in, and the selection stays.
    if (!what.IsEmpty() && room == 0) return;
    if (what.GetLength() > room) what = what.Left(room);
  }
  text = text.Left(a) + what + text.Mid(b);
  if (Style(h) & CBS_UPPERCASE) text.MakeUpper();
  d->selStart = d->selEnd = a + what.GetLength();
  // The typed text may be the text of an item, ignoring case; that item becomes current, or none
  // does. So CB_GETCURSEL agrees with what the box shows, and the arrow keys go on from there.
  d->current = Find(d, -1, text, true);
  InvalidateRect(h, nullptr, TRUE);
  ComboCaretMoved(h, d);
  NotifyParent(h, CBN_EDITUPDATE);
  NotifyParent(h, CBN_EDITCHANGE);
}

void ComboSelect(HWND h, int index, bool notify) {
  ListData* d = Data<ListData>(h);
  // -1 is allowed and clears both selection and text. Other indexes outside the list are ignored,
  // which lets callers pass a computed neighbour without checking it.
  if (index < -1 || index >= static_cast<int>(d->items.size())) return;
  d->current = index;
  Record(h)->text = index >= 0 ? d->items[index].text : CString();
  // The caret goes back to following the end of the text, because old positions mean nothing in
  // the new one.
  d->selStart = d->selEnd = -1;
  InvalidateRect(h, nullptr, TRUE);
  // notify is true for a choice made by the user with a key or the mouse, and false for messages
  // sent by the program, so a program that sets the selection does not hear its own change.
  if (notify) NotifyParent(h, CBN_SELCHANGE);
}

void PaintCombo(HWND h) {
  CPaintDC dc(CWnd::FromHandle(h));
  ListData* d = Data<ListData>(h);
  CRect r = Client(h);
  const bool enabled = IsWindowEnabled(h);
  CBrush frame(GetSysColor(COLOR_BTNSHADOW));
  CBrush* brush = ControlColors(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  if (brush) dc.FillRect(&r, brush);
  dc.FrameRect(&r, &frame);
  // The arrow button is as wide as a scroll bar but not wider than the inner height of the box.
  // WM_LBUTTONDOWN in ComboProc repeats this sum to tell the button from the text, so both must
  // change together.
  int side = std::min(GetSystemMetrics(SM_CXVSCROLL), r.Height() - 2);
  CRect button(r.right - side - 1, r.top + 1, r.right - 1, r.bottom - 1);
  DrawFrameControl(&dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE));
  CRect text(r.left + 3, r.top, button.left - 1, r.bottom);
  if (OwnerDrawn(h)) {
    const int i = d->current;
    // With nothing selected the parent is still asked to draw the field, with index -1 and data 0.
    const DWORD_PTR data = i >= 0 && i < static_cast<int>(d->items.size()) ? d->items[i].data : 0;
    CRect field(r.left + 1, r.top + 1, button.left, r.bottom - 1);
    OwnerDraw(h, dc, ODT_COMBOBOX, i, ODS_COMBOBOXEDIT | (GetFocus() == h ? ODS_SELECTED | ODS_FOCUS : 0), field, data);
    return;
  }
  dc.SetBkMode(TRANSPARENT);
  if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  const CString shown = GetWindowTextString(h);
  // A list-only combo, or one without the focus, shows plain text shortened with an ellipsis. The
  // edit view below must draw without one, since positions are measured on the full text.
  if (!HasEdit(h) || GetFocus() != h) {
    dc.DrawText(shown, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  // The edit part while typed into: its selection and its caret.
  dc.DrawText(shown, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  int a = 0, b = 0;
  EditSelection(h, d, &a, &b);
  const int lineHeight = dc.GetTextExtent("Ag").cy;
  const int top = text.top + (text.Height() - lineHeight) / 2;
  auto xAt = [&](int i) { return text.left + DefaultTextMeasurer().TextWidth(WindowFont(h), shown.Left(i)); };
  if (a != b) {
    const int from = std::min(a, b), to = std::max(a, b);
    // The bar and the caret are held inside the text field, so a text longer than the box does not
    // draw them over the arrow button.
    CRect lit(xAt(from), top, std::min(static_cast<int>(text.right), xAt(to)), top + lineHeight);
    dc.FillSolidRect(&lit, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    CRect part(lit.left, text.top, text.right, text.bottom);
    dc.DrawText(shown.Mid(from, to - from), &part, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (d->caretShown) {
    const int x = std::min(xAt(b), static_cast<int>(text.right) - 1);
    CRect caret(x, top, x + 1, top + lineHeight);
    dc.FillSolidRect(&caret, GetSysColor(COLOR_WINDOWTEXT));
  }
}

// The edit part's caret shows at once after it moved, then blinks.
void ComboCaretMoved(HWND h, ListData* d) {
  if (HasEdit(h) && GetFocus() == h) {
    d->caretShown = true;
    SetTimer(h, kCaretTimer, kCaretBlink, nullptr);
  }
  InvalidateRect(h, nullptr, FALSE);
}

// The character boundary of the edit part nearest to a client x.
int ComboIndexAt(HWND h, int x) {
  const CString shown = GetWindowTextString(h);
  // The 3 pixels are the same left margin at which PaintCombo draws the text; a different value
  // would put clicks beside the letters.
  const int left = Client(h).left + 3;
  int best = 0, bestDistance = std::abs(x - left);
  for (int i = 1; i <= shown.GetLength(); ++i) {
    const int distance = std::abs(x - (left + DefaultTextMeasurer().TextWidth(WindowFont(h), shown.Left(i))));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The dropped list of a combo box: a pop-up of its own that shows the
// combo's items, asks the combo for its colours (WM_CTLCOLORLISTBOX) and has
// its owner-drawn items drawn through the combo's parent.
LRESULT ComboListProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(GetWindowUserData(h));
  // While the window is being created its user data is not set yet, so its first messages find no
  // combo box here and go to the default procedure. This test must come before the state is
  // fetched.
  if (!Record(combo)) return DefWindowProc(h, message, wParam, lParam);
  ListData* d = Data<ListData>(combo);
  const int count = static_cast<int>(d->items.size());
  const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    // The list must not take the activation. The combo box would lose the focus, and its
    // WM_KILLFOCUS closes the list before the click could choose an item.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case LB_GETCOUNT: return count;
    case LB_GETTOPINDEX: return d->top;
    case LB_GETCURSEL: return d->current;
    case LB_GETITEMHEIGHT: return ItemHeight(combo, d, i);
    case LB_GETITEMRECT: {
      // The rows are measured with the combo box, which owns the items and the styles, while the
      // width comes from the list window.
      if (i < 0 || i >= count || !lParam) return LB_ERR;
      int y = 0;
      for (int k = d->top; k < i; ++k) y += ItemHeight(combo, d, k);
      *reinterpret_cast<RECT*>(lParam) = CRect(0, y, Client(h).right, y + ItemHeight(combo, d, i));
      return 0;
    }
    case WM_PAINT: {
      CPaintDC dc(CWnd::FromHandle(h));
      CRect r = Client(h);
      // The request goes to the combo box, which passes it to its parent under its own handle. A
      // handler may add items at this moment, and RefitDropList then resizes the open list.
      auto* brush = reinterpret_cast<CBrush*>(SendMessage(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(&dc),
                                                          reinterpret_cast<LPARAM>(h)));
      if (brush) dc.FillRect(&r, brush);
      else dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
      dc.SetBkMode(TRANSPARENT);
      for (int k = d->top, y = 0; k < count && y < r.bottom; ++k) {
        const int height = ItemHeight(combo, d, k);
        CRect line(0, y, r.right, y + height);
        y += height;
        // One row is lit: the one under the pointer once the pointer has moved over the list, and
        // the current one before that.
        const bool selected = k == (d->hot >= 0 ? d->hot : d->current);
        if (OwnerDrawn(combo)) {
          OwnerDraw(combo, dc, ODT_COMBOBOX, k, selected ? ODS_SELECTED : 0, line, d->items[k].data);
          continue;
        }
        if (selected) dc.FillSolidRect(&line, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        line.left += 2;
        dc.DrawText(d->items[k].text, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int item = ItemAt(combo, d, GET_Y_LPARAM(lParam));
      // Below the last item the lit row stays as it was. The selection itself changes on a click,
      // not on a move.
      if (item >= 0 && item != d->hot) {
        d->hot = item;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int item = ItemAt(combo, d, GET_Y_LPARAM(lParam));
      // The choice is made before the list closes, so the parent hears CBN_SELCHANGE first and
      // CBN_CLOSEUP after it. A click below the last item just closes the list.
      if (item >= 0) ComboSelect(combo, item, true);
      SendMessage(combo, CB_SHOWDROPDOWN, FALSE);
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// The dropped list's height: its items, within the template's height.
int DropListHeight(HWND h, const ListData* d) {
  int items = 0;
  for (int k = 0; k < static_cast<int>(d->items.size()); ++k) items += ItemHeight(h, d, k);
  const CRect insets = windowlayer::NonClientInsets(WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW);
  // An empty list still gets the height of one row. With a template height of 100 the list may
  // take 100 - 21 = 79 pixels: ten rows of 16 are cut to 79, while three rows get 48 plus the
  // border. A height not above the box sets no bound.
  const int wanted = std::max(items, d->itemHeight) + insets.top + insets.bottom;
  return d->droppedHeight > kComboHeight ? std::min(d->droppedHeight - kComboHeight, wanted) : wanted;
}

void ShowDropList(HWND h, ListData* d, bool show) {
  d->hot = -1;
  if (!show) {
    if (d->dropList) ShowWindow(d->dropList, SW_HIDE);
    return;
  }
  if (!d->dropList) {
    // Made on the first drop and then kept hidden for reuse until the combo box is destroyed. The
    // user data that ComboListProc needs can be set just after the window exists.
    d->dropList = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, h, nullptr,
                                 nullptr, nullptr);
    if (!d->dropList) return;
    SetWindowUserData(d->dropList, reinterpret_cast<std::intptr_t>(h));
  }
  CRect r;
  GetWindowRect(h, &r);
  // Placed directly under the box in screen coordinates and above other windows, without
  // activation, so that the keyboard stays with the combo box.
  SetWindowPos(d->dropList, HWND_TOP, r.left, r.bottom, r.Width(), DropListHeight(h, d),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(d->dropList, nullptr, TRUE);
}

// Items added or removed while the list is dropped (a list filled on its
// first colour request, as it paints) resize it to hold them.
void RefitDropList(HWND h, const ListData* d) {
  // While CBN_DROPDOWN is being handled the list is not visible yet, so filling it there does
  // nothing here; ShowDropList measures afterwards.
  if (!d->dropped || !d->dropList || !IsWindowVisible(d->dropList)) return;
  CRect r;
  GetWindowRect(d->dropList, &r);
  const int height = DropListHeight(h, d);
  if (height == r.Height()) return;
  SetWindowPos(d->dropList, nullptr, 0, 0, r.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(d->dropList, nullptr, TRUE);
}

LRESULT ComboProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ListData* d = Data<ListData>(h);
  const bool sorted = (Style(h) & CBS_SORT) != 0;
  const int count = static_cast<int>(d->items.size());
  switch (message) {
    case WM_CREATE: {
      // The template's height is the dropped list's; the box keeps one line.
      HWND__* r = Record(h);
      // Scroll-bar styles are the dropped list's: the box itself has none,
      // which would take the room of its text.
      r->style &= ~(WS_VSCROLL | WS_HSCROLL);
      // The full height is saved before the rectangle is cut to one line; the other way round it
      // would be lost.
      d->droppedHeight = r->rect.Height();
      r->rect.bottom = r->rect.top + kComboHeight;
      // Fixed-height lists are measured once, at creation. Lists of variable height are measured
      // item by item in AddItem.
      if (OwnerDrawn(h) && !VariableHeight(h)) d->itemHeight = OwnerMeasure(h, ODT_COMBOBOX, 0, 0, kItemHeight);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // cy means something just when a size is being set. A resize to 120 leaves the box 21 high
      // and lets the list take up to 99.
      if (!(pos->flags & SWP_NOSIZE)) {
        d->droppedHeight = pos->cy;
        pos->cy = kComboHeight;
      }
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (HasEdit(h) ? DLGC_HASSETSEL : 0);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const int i = message == CB_ADDSTRING
                        ? AddItem(h, d, -1, lParam, sorted, ODT_COMBOBOX)
                        : AddItem(h, d, static_cast<int>(static_cast<std::intptr_t>(wParam)), lParam, false,
                                  ODT_COMBOBOX);
      RefitDropList(h, d);
      return i;
    }
    case CB_SETITEMHEIGHT: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      const int height = std::clamp(static_cast<int>(lParam), 1, 255);
      if (i == -1) return CB_OKAY;  // the selection field keeps the box's height
      // An index counts just for variable heights; otherwise the height applies to all rows.
      if (VariableHeight(h) && i >= 0 && i < count) d->items[i].height = height;
      else d->itemHeight = height;
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      return i == -1 ? kComboHeight - 6 : ItemHeight(h, d, i);
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return CB_ERR;
      d->items.erase(d->items.begin() + i);
      // Deleting the selected item clears the text too, since the text came from it. Deleting an
      // earlier item moves the index down by one and keeps the text.
      if (d->current == i) ComboSelect(h, -1, false);
      else if (d->current > i) --d->current;
      RefitDropList(h, d);
      return count - 1;
    }
    case CB_RESETCONTENT:
      d->items.clear();
      d->current = -1;
      // What was typed in an editable combo survives the removal of the items; a list-only combo
      // shows an item's text, so it is cleared.
      if (!HasEdit(h)) Record(h)->text.Empty();
      InvalidateRect(h, nullptr, TRUE);
      RefitDropList(h, d);
      return CB_OKAY;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return d->current;
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      // An index outside the list, -1 among them, clears the selection and answers CB_ERR, so a
      // caller that clears on purpose has to expect that answer.
      if (i < 0 || i >= count) {
        ComboSelect(h, -1, false);
        return CB_ERR;
      }
      ComboSelect(h, i, false);
      return i;
    }
    case CB_GETLBTEXT: return CopyText(d, wParam, lParam);
    case CB_GETLBTEXTLEN: {
      int i = static_cast<int>(wParam);
      return i >= 0 && i < count ? d->items[i].text.GetLength() : CB_ERR;
    }
    case CB_FINDSTRING: return Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), false);
    case CB_FINDSTRINGEXACT: return Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), true);
    case CB_SELECTSTRING: {
      int i = Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), false);
      if (i >= 0) ComboSelect(h, i, false);
      return i;
    }
    case CB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      return i >= 0 && i < count ? static_cast<LRESULT>(d->items[i].data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return CB_ERR;
      d->items[i].data = static_cast<DWORD_PTR>(lParam);
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
      // Nothing happens if the state is already the wanted one, so closing twice sends one
      // CBN_CLOSEUP. CBN_DROPDOWN goes out before the list is measured and shown, which gives the
      // parent the chance to fill it.
      if ((wParam != 0) != d->dropped) {
        d->dropped = wParam != 0;
        if (d->dropped) NotifyParent(h, CBN_DROPDOWN);
        ShowDropList(h, d, d->dropped);
        if (!d->dropped) NotifyParent(h, CBN_CLOSEUP);
      }
      return TRUE;
    case WM_CTLCOLORLISTBOX: {
      HWND parent = GetParent(h);
      // The combo box's handle replaces that of the list, so the parent recognises the control it
      // knows. Without a parent the answer is 0, and the list paints on the system's window
      // colour.
      return parent ? SendMessage(parent, message, wParam, reinterpret_cast<LPARAM>(h)) : 0;
    }
    case WM_DESTROY:
      if (d->dropList) DestroyWindow(d->dropList);
      d->dropList = nullptr;
      return DefWindowProc(h, message, wParam, lParam);
    case CB_GETDROPPEDSTATE: return d->dropped;
    case CB_LIMITTEXT: d->limit = static_cast<int>(wParam); return TRUE;
    case CB_GETEDITSEL: {
      int start = 0, end = 0;
      EditSelectedRange(h, d, &start, &end);
      return MAKELONG(static_cast<unsigned>(start), static_cast<unsigned>(end));
    }
    case CB_SETEDITSEL: {
      if (!HasEdit(h)) return CB_ERR;
      const int length = Record(h)->text.GetLength();
      // The halves are read as signed 16-bit values, so 0xFFFF becomes -1. A start of -1 drops the
      // selection, an end of -1 means the end of the text, and a reversed pair is put in order.
      const int start = static_cast<short>(LOWORD(lParam)), end = static_cast<short>(HIWORD(lParam));
      if (start < 0) {
        // No selection: the caret stays where the selection ended.
        int a = 0, b = 0;
        EditSelection(h, d, &a, &b);
        d->selStart = d->selEnd = b;
        return TRUE;
      }
      int a = std::min(start, length), b = end < 0 ? length : std::min(end, length);
      if (b < a) std::swap(a, b);
      d->selStart = a;
      d->selEnd = b;
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      // A click in the text of an editable combo places the caret there;
      // the button, or a list-only combo, drops the list.
      const int x = GET_X_LPARAM(lParam);
      const CRect r = Client(h);
      const int side = std::min(GetSystemMetrics(SM_CXVSCROLL), r.Height() - 2);
      if (HasEdit(h) && !OwnerDrawn(h) && x < r.right - side - 1) {
        // An open list is closed before the caret is placed. With Shift the old anchor is kept and
        // the caret side moves to the click.
        if (d->dropped) SendMessage(h, CB_SHOWDROPDOWN, FALSE);
        const int i = ComboIndexAt(h, x);
        if (wParam & MK_SHIFT) {
          int a = 0, b = 0;
          EditSelection(h, d, &a, &b);
          d->selStart = a;
        } else {
          d->selStart = i;
        }
        d->selEnd = i;
        ComboCaretMoved(h, d);
        return 0;
      }
      SendMessage(h, CB_SHOWDROPDOWN, !d->dropped);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kCaretTimer) return DefWindowProc(h, message, wParam, lParam);
      if (GetFocus() != h) {
        KillTimer(h, kCaretTimer);
        d->caretShown = false;
      } else {
        d->caretShown = !d->caretShown;
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN: {
      // These keys edit the text; Up, Down and F4 fall through to the list below. In a list-only
      // combo Left, Right, Home and End do nothing.
      if (HasEdit(h) && (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_HOME || wParam == VK_END)) {
        const int length = Record(h)->text.GetLength();
        int a = 0, b = 0;
        EditSelection(h, d, &a, &b);
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Without Shift an arrow first drops the selection at its side.
        int caret = b;
        if (wParam == VK_HOME) caret = 0;
        else if (wParam == VK_END) caret = length;
        else if (!shift && a != b) caret = wParam == VK_LEFT ? std::min(a, b) : std::max(a, b);
        else caret = std::clamp(b + (wParam == VK_LEFT ? -1 : 1), 0, length);
        d->selStart = shift ? a : caret;
        d->selEnd = caret;
        ComboCaretMoved(h, d);
        return 0;
      }
      if (HasEdit(h) && wParam == VK_DELETE) {
        int a = 0, b = 0;
        EditSelectedRange(h, d, &a, &b);
        // Delete without a selection takes the character after the caret. At the end of the text
        // the range stays empty, and ComboReplace returns without a notice.
        if (a == b && b < Record(h)->text.GetLength()) ++b;
        ComboReplace(h, d, a, b, "");
        return 0;
      }
      // From no selection, Down gives item 0. In an empty list Down leaves -1, and Up gives 0,
      // which ComboSelect refuses because there is no such item.
      int next = d->current;
      if (wParam == VK_DOWN) next = std::min(count - 1, d->current + 1);
      else if (wParam == VK_UP) next = std::max(0, d->current - 1);
      else if (wParam == VK_F4) {
        SendMessage(h, CB_SHOWDROPDOWN, !d->dropped);
        return 0;
      } else return 0;
      if (next != d->current && next >= 0) ComboSelect(h, next, true);
      return 0;
    }
    case WM_CHAR: {
      unsigned ch = static_cast<unsigned>(wParam) & 0xFF;
      if (!HasEdit(h)) {
        if (ch < 32) return 0;
        // In a list-only combo a letter jumps to the next item that begins with it, after the
        // current one and round the end. If the current item is the one match, the parent is not
        // told.
        int i = Find(d, d->current, CString(static_cast<char>(ch)), false);
        if (i >= 0 && i != d->current) ComboSelect(h, i, true);
        return 0;
      }
      // Ctrl+A selects the whole text, as in an edit.
      if (ch == 1) {
        d->selStart = 0;
        d->selEnd = Record(h)->text.GetLength();
        ComboCaretMoved(h, d);
        return 0;
      }
      if (ch == 3) return SendMessage(h, WM_COPY);
      if (ch == 22) return SendMessage(h, WM_PASTE);
      if (ch == 24) return SendMessage(h, WM_CUT);
      // Typing replaces the selection, or goes in at the caret.
      int a = 0, b = 0;
      EditSelectedRange(h, d, &a, &b);
      if (ch == 8) {
        if (a == b && a > 0) --a;
        ComboReplace(h, d, a, b, "");
      } else if (ch >= 32) {
        ComboReplace(h, d, a, b, CString(static_cast<char>(ch)));
      }
      return 0;
    }
    case WM_COPY:
    case WM_CUT: {
      int a = 0, b = 0;
      EditSelectedRange(h, d, &a, &b);
      if (!HasEdit(h) || a == b) return 0;
      if (OpenClipboard(h)) {
        EmptyClipboard();
        SetClipboardText(Record(h)->text.Mid(a, b - a));
        CloseClipboard();
      }
      // The cut goes through ComboReplace, so the matching item is looked up again and the parent
      // hears of the change as it does for typing.
      if (message == WM_CUT) ComboReplace(h, d, a, b, "");
      return 0;
    }
    case WM_PASTE:
      if (HasEdit(h) && OpenClipboard(h)) {
        CString text = GetClipboardText();
        CloseClipboard();
        const int cut = text.FindOneOf("\r\n");
        if (cut >= 0) text = text.Left(cut);
        int a = 0, b = 0;
        EditSelectedRange(h, d, &a, &b);
        ComboReplace(h, d, a, b, text);
      }
      return 0;
    case WM_CLEAR:
      if (HasEdit(h)) {
        int a = 0, b = 0;
        EditSelectedRange(h, d, &a, &b);
        ComboReplace(h, d, a, b, "");
      }
      return 0;
    case WM_SETTEXT:
      if (!HasEdit(h)) {
        // A list-only combo can show nothing but the text of an item, so a text that matches none,
        // ignoring case, is refused and the old selection stays.
        int i = Find(d, -1, reinterpret_cast<const char*>(lParam), true);
        if (i < 0) return CB_ERR;
        ComboSelect(h, i, false);
        return TRUE;
      }
      d->selStart = d->selEnd = -1;
      return DefWindowProc(h, message, wParam, lParam);
    case WM_SETFOCUS:
      // As the edit of a combo does: the whole text selected, so that what
      // is typed replaces it rather than follows it.
      if (HasEdit(h)) {
        d->selStart = 0;
        d->selEnd = Record(h)->text.GetLength();
      }
      ComboCaretMoved(h, d);
      NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      KillTimer(h, kCaretTimer);
      d->caretShown = false;
      InvalidateRect(h, nullptr, FALSE);
      // The list closes with the focus, and before CBN_KILLFOCUS, so a handler of that notice
      // finds it already shut.
      if (d->dropped) SendMessage(h, CB_SHOWDROPDOWN, FALSE);
      NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_PAINT: PaintCombo(h); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// List boxes.

bool MultiSelect(HWND h) { return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void ListNotify(HWND h, UINT code) {
  // A list box without LBS_NOTIFY stays silent, whatever the user does in it.
  if (Style(h) & LBS_NOTIFY) NotifyParent(h, code);
}

void PaintList(HWND h) {
  CPaintDC dc(CWnd::FromHandle(h));
  ListData* d = Data<ListData>(h);
  CRect r = Client(h);
  CBrush* brush = ControlColors(h, dc, WM_CTLCOLORLISTBOX);
  if (brush) dc.FillRect(&r, brush);
  if (!IsWindowEnabled(h)) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  // The colour is read after the parent has answered and after the grey for a disabled list, then
  // kept, because each selected row changes the context's colour.
  const COLORREF text = dc.GetTextColor();
  dc.SetBkMode(TRANSPARENT);
  for (int i = d->top, y = 0; i < static_cast<int>(d->items.size()) && y < r.bottom; ++i) {
    const int height = ItemHeight(h, d, i);
    CRect line(0, y, r.right, y + height);
    y += height;
    const bool selected = MultiSelect(h) ? d->items[i].selected : i == d->current;
    if (OwnerDrawn(h)) {
      // The focus bit marks the current row, which in a multiple-selection list need not be
      // selected.
      const UINT state = (selected ? ODS_SELECTED : 0) | (i == d->current && GetFocus() == h ? ODS_FOCUS : 0);
      OwnerDraw(h, dc, ODT_LISTBOX, i, state, line, d->items[i].data);
      continue;
    }
    if (selected) dc.FillSolidRect(&line, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    line.left += 2;
    if (!(Style(h) & LBS_USETABSTOPS) || d->items[i].text.Find('\t') < 0) {
      dc.DrawText(d->items[i].text, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      continue;
    }
    // Each piece after a tab starts at the next stop: the given ones, then
    // every 32 dialog units (8 average characters).
    std::vector<CString> pieces;
    // Splits at tabs and keeps empty pieces: "a\t\tb" gives "a", "" and "b", so two tabs in a row
    // move on by two stops.
    for (int start = 0;;) {
      const int tab = d->items[i].text.Find('\t', start);
      pieces.push_back(tab < 0 ? d->items[i].text.Mid(start) : d->items[i].text.Mid(start, tab - start));
      if (tab < 0) break;
      start = tab + 1;
    }
    const int given = static_cast<int>(d->tabStops.size());
    auto stop = [&](int k) {
      // With one given stop at 40, the first is 40, the next 40 + 32 = 72, then 104. With none
      // given they are 32, 64, 96. MapDialogRect turns these units into pixels for this window.
      const int units = k < given ? d->tabStops[static_cast<size_t>(k)]
                                  : (given ? d->tabStops.back() : 0) + 32 * (k - given + 1);
      CRect r(0, 0, units, 0);
      MapDialogRect(h, &r);
      return r.right;
    };
    int x = line.left;
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0) {
        // Takes the first stop strictly to the right of the text drawn so far, so a long piece
        // pushes the next one to a later column rather than under it. The bound of 1000 ends the
        // search if the stops do not advance.
        int k = 0;
        while (k < 1000 && stop(k) <= x - line.left) ++k;
        x = line.left + stop(k);
      }
      CRect piece(x, line.top, line.right, line.bottom);
      dc.DrawText(pieces[p], &piece, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      x += dc.GetTextExtent(pieces[p]).cx;
    }
  }
}

LRESULT ListProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ListData* d = Data<ListData>(h);
  const int count = static_cast<int>(d->items.size());
  switch (message) {
    case WM_CREATE:
      if (OwnerDrawn(h) && !VariableHeight(h)) d->itemHeight = OwnerMeasure(h, ODT_LISTBOX, 0, 0, kItemHeight);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: return AddItem(h, d, -1, lParam, (Style(h) & LBS_SORT) != 0, ODT_LISTBOX);
    case LB_INSERTSTRING: return AddItem(h, d, static_cast<int>(static_cast<std::intptr_t>(wParam)), lParam, false, ODT_LISTBOX);
    case LB_SETITEMHEIGHT: {
      const int i = static_cast<int>(wParam);
      const int height = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255);
      if (VariableHeight(h)) {
        // In a list of variable height the index has to name an item; otherwise the index is
        // ignored and the height is common to all rows.
        if (i < 0 || i >= count) return LB_ERR;
        d->items[i].height = height;
      } else {
        d->itemHeight = height;
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(h, d, static_cast<int>(wParam));
    case LB_GETITEMRECT: {
      const int i = static_cast<int>(wParam);
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (i < 0 || i >= count || !out) return LB_ERR;
      // Rows above the top item get negative positions. With rows of 16, top at 3 and item 1 asked
      // for, y is -32 and the rectangle runs from -32 to -16.
      int y = 0;
      if (i >= d->top)
        for (int k = d->top; k < i; ++k) y += ItemHeight(h, d, k);
      else
        for (int k = i; k < d->top; ++k) y -= ItemHeight(h, d, k);
      *out = CRect(0, y, Client(h).right, y + ItemHeight(h, d, i));
      return 0;
    }
    case LB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return LB_ERR;
      d->items.erase(d->items.begin() + i);
      // If the selected item goes, nothing is selected afterwards; if an earlier one goes, the
      // index moves down with its item. The parent is not told.
      if (d->current == i) d->current = -1;
      else if (d->current > i) --d->current;
      InvalidateRect(h, nullptr, TRUE);
      return count - 1;
    }
    case LB_RESETCONTENT:
      d->items.clear();
      d->current = -1;
      d->top = 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT: return count;
    case LB_GETCURSEL: return d->current;
    case LB_SETCURSEL: {
      int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      d->current = i >= 0 && i < count ? i : -1;
      InvalidateRect(h, nullptr, TRUE);
      return i >= 0 && i < count ? i : LB_ERR;
    }
    case LB_SETSEL: {
      int i = static_cast<int>(lParam);
      // Index -1 applies the state to all items and leaves the current row alone; a single index
      // also becomes the current row.
      if (i == -1) {
        for (ListItem& item : d->items) item.selected = wParam != 0;
      } else if (i >= 0 && i < count) {
        d->items[i].selected = wParam != 0;
        d->current = i;
      } else {
        return LB_ERR;
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return LB_ERR;
      return MultiSelect(h) ? d->items[i].selected : i == d->current;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSelect(h)) return LB_ERR;
      return std::count_if(d->items.begin(), d->items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!MultiSelect(h)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Writes the indexes in rising order and stops at wParam, the number of entries the caller
      // has room for, so the answer may be smaller than LB_GETSELCOUNT.
      for (int i = 0; i < count && n < static_cast<int>(wParam); ++i)
        if (d->items[i].selected) out[n++] = i;
      return n;
    }
    case LB_GETTEXT: return CopyText(d, wParam, lParam);
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wParam);
      return i >= 0 && i < count ? d->items[i].text.GetLength() : LB_ERR;
    }
    case LB_FINDSTRING: return Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
      int i = Find(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const char*>(lParam), false);
      if (i >= 0) d->current = i;
      InvalidateRect(h, nullptr, TRUE);
      return i;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      return i >= 0 && i < count ? static_cast<LRESULT>(d->items[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return LB_ERR;
      d->items[i].data = static_cast<DWORD_PTR>(lParam);
      return 0;
    }
    case LB_GETTOPINDEX: return d->top;
    // Held between 0 and the last item; an empty list gives 0.
    case LB_SETTOPINDEX: d->top = std::clamp(static_cast<int>(wParam), 0, std::max(0, count - 1)); return 0;
    case LB_SETTABSTOPS: {
      const int n = static_cast<int>(wParam);
      const int* stops = reinterpret_cast<const int*>(lParam);
      d->tabStops.clear();
      if (n == 1 && stops) d->tabStops.assign(1, stops[0]);
      for (int k = 0; n > 1 && stops && k < n; ++k) d->tabStops.push_back(stops[k]);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LB_GETHORIZONTALEXTENT: return d->horizontalExtent;
    case LB_SETHORIZONTALEXTENT: d->horizontalExtent = std::max(0, static_cast<int>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      int i = ItemAt(h, d, GET_Y_LPARAM(lParam));
      if (i < 0 || i >= count) return 0;
      if (MultiSelect(h)) {
        // With LBS_MULTIPLESEL each click toggles its row. An extended list does so with Ctrl
        // held, while a plain click clears the others and selects that one.
        const bool additive = (Style(h) & LBS_MULTIPLESEL) || (wParam & MK_CONTROL);
        if (!additive)
          for (ListItem& item : d->items) item.selected = false;
        d->items[i].selected = additive ? !d->items[i].selected : true;
      }
      // A single-selection list reports a click just when it moves the selection; a
      // multiple-selection list reports each one, since a click there can change a row's state
      // without moving. A double click sends LBN_DBLCLK instead.
      const bool changed = d->current != i || MultiSelect(h);
      d->current = i;
      InvalidateRect(h, nullptr, TRUE);
      if (message == WM_LBUTTONDBLCLK) ListNotify(h, LBN_DBLCLK);
      else if (changed) ListNotify(h, LBN_SELCHANGE);
      return 0;
    }
    case WM_KEYDOWN: {
      int next = d->current;
      if (wParam == VK_DOWN) next = std::min(count - 1, d->current + 1);
      else if (wParam == VK_UP) next = std::max(0, d->current - 1);
      else if (wParam == VK_HOME) next = 0;
      else if (wParam == VK_END) next = count - 1;
      else return 0;
      if (next != d->current && next >= 0) {
        d->current = next;
        // In an extended list the selection follows the arrows. With LBS_MULTIPLESEL the keys move
        // the current row alone, and the selected rows stay as they are.
        if (MultiSelect(h) && !(Style(h) & LBS_MULTIPLESEL)) {
          for (ListItem& item : d->items) item.selected = false;
          d->items[next].selected = true;
        }
        InvalidateRect(h, nullptr, TRUE);
        ListNotify(h, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SETFOCUS: ListNotify(h, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: ListNotify(h, LBN_KILLFOCUS); return 0;
    case WM_PAINT: PaintList(h); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// Scroll bars.

LRESULT ScrollBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool vertical = (Style(h) & SBS_VERT) != 0;
  switch (message) {
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE: return SetScrollRange(h, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
    case SBM_GETRANGE: return GetScrollRange(h, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The arrows scroll by a line, the track by a page, and the thumb is
      // dragged until the button is let go.
      windowlayer::ScrollBarGeometry g;
      if (!windowlayer::GetScrollBarGeometry(h, SB_CTL, &g)) return 0;
      const POINT p = PointOf(lParam);
      const int along = vertical ? p.y : p.x;
      const UINT code = windowlayer::ScrollCodeAt(g, along);
      if (code == SB_THUMBTRACK) {
        // The drag is given the distance from the start of the thumb to the pointer, so the thumb
        // does not jump when it is grabbed away from its edge. The parent is not sent a line or
        // page message for this press.
        windowlayer::StartThumbDrag(h, SB_CTL, along - g.thumbStart);
        return 0;
      }
      HWND parent = GetParent(h);
      const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
      // The bar does not move its own thumb: the parent gets the request and has to set the new
      // position. SB_ENDSCROLL follows the request, so a parent may wait for it before doing slow
      // work.
      if (code != SB_ENDSCROLL) SendMessage(parent, msg, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(h));
      SendMessage(parent, msg, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
      return 0;
    }
    case WM_PAINT: {
      CPaintDC dc(CWnd::FromHandle(h));
      windowlayer::ScrollBarGeometry g;
      if (windowlayer::GetScrollBarGeometry(h, SB_CTL, &g)) windowlayer::DrawScrollBar(dc, g);
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// Tooltips.

struct Tool {
  // One place that has a tip, identified by hwnd and id together. With TTF_IDISHWND the id is
  // itself a window handle and that whole window is the tool; otherwise rect is the area within
  // hwnd. callback means that the text is asked for each time the tip is shown.
  HWND hwnd;
  UINT_PTR id;
  UINT flags;
  CRect rect;
  CString text;
  bool callback;
};

constexpr UINT_PTR kShowTimer = 1;
// The room around a tip's text.
constexpr int kTipMarginX = 4;
// Added above and below the text when the tip is sized, taken off again when it is painted, and
// applied by TTM_ADJUSTRECT, so the three agree.
constexpr int kTipMarginY = 2;

// State of one tooltip window. hovered is the tool under the pointer and shown the one whose tip
// is visible; both are indexes into tools, or -1. They differ while the delay runs and after a
// click has hidden the tip.
struct TipData : ClassData {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  COLORREF background = GetSysColor(COLOR_INFOBK);
  COLORREF textColor = GetSysColor(COLOR_INFOTEXT);
  UINT delay = 500;
  int hovered = -1;
  int shown = -1;
  CString shownText;
};

int FindTool(TipData* d, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < d->tools.size(); ++i)
    if (d->tools[i].hwnd == hwnd && d->tools[i].id == id) return static_cast<int>(i);
  return -1;
}

void TipPop(HWND h) {
  TipData* d = Data<TipData>(h);
  if (d->shown < 0) return;
  // The tool is copied and shown is cleared before any message goes out. A handler that changes
  // the tools or hides the tip again then does no harm: the second call finds nothing shown and
  // returns.
  Tool tool = d->tools[d->shown];
  d->shown = -1;
  ShowWindow(h, SW_HIDE);
  NMHDR header{h, tool.id, TTN_POP};
  SendMessage(GetParent(h), WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void TipShow(HWND h, int index) {
  TipData* d = Data<TipData>(h);
  if (index < 0 || index >= static_cast<int>(d->tools.size()) || !d->active) return;
  // Hides the old tip first, so its TTN_POP comes before the TTN_SHOW of the new one. That happens
  // even if the new text turns out to be empty and nothing follows.
  TipPop(h);
  Tool& tool = d->tools[index];
  CString text = tool.text;
  if (tool.callback) {
    NMTTDISPINFO info{};
    info.hdr = NMHDR{h, tool.id, TTN_GETDISPINFO};
    info.lParam = 0;
    // The text is asked of the tool's own window, whereas the show and pop notices go to the tip's
    // parent. The handler may set lpszText or fill szText, which is used when lpszText is null or
    // still the callback mark.
    SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK ? CString(info.lpszText) : CString(info.szText);
  }
  if (text.IsEmpty()) return;
  d->shown = index;
  d->shownText = text;
  Record(h)->text = text;
  CClientDC measure(h);
  CSize size = measure.GetTextExtent(text);
  POINT cursor;
  GetCursorPos(&cursor);
  // Sixteen pixels below the pointer position, so the tip is not under it. A text of 50 by 13
  // makes a window of 58 by 17. The window is placed and still hidden here, and appears after
  // TTN_SHOW has been answered.
  SetWindowPos(h, HWND_TOPMOST, cursor.x, cursor.y + 16, size.cx + 2 * kTipMarginX, size.cy + 2 * kTipMarginY,
               SWP_NOACTIVATE);
  NMHDR header{h, tool.id, TTN_SHOW};
  // The owner (or the reflecting tooltip object) may place the tip itself.
  SendMessage(GetParent(h), WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
  // The notice may have led its handler to destroy the tip, hence the test.
  if (IsWindow(h)) ShowWindow(h, SW_SHOWNA);
}

LRESULT TipProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TipData* d = Data<TipData>(h);
  switch (message) {
    case TTM_ACTIVATE:
      d->active = wParam != 0;
      if (!d->active) TipPop(h);
      return 0;
    case TTM_SETDELAYTIME: d->delay = static_cast<UINT>(LOWORD(lParam)); return 0;
    case TTM_ADDTOOL:
    case TTM_UPDATETIPTEXT: {
      auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (!info) return FALSE;
      UINT_PTR id = info->uId;
      int i = FindTool(d, info->hwnd, id);
      if (message == TTM_UPDATETIPTEXT) {
        // An update needs a known tool, while an add replaces a tool with the same window and id,
        // so a pair is held once. A replaced tool goes to the end of the list, which matters for
        // overlapping areas in TTM_RELAYEVENT.
        if (i < 0) return FALSE;
      } else {
        if (i >= 0) d->tools.erase(d->tools.begin() + i);
        d->tools.push_back(Tool{info->hwnd, id, info->uFlags, info->rect, CString(), false});
        i = static_cast<int>(d->tools.size()) - 1;
      }
      Tool& tool = d->tools[i];
      tool.callback = info->lpszText == LPSTR_TEXTCALLBACK;
      // The text is copied, so the caller's string need not outlive the message. A null text gives
      // an empty one, and TipShow shows no tip for it.
      tool.text = tool.callback || !info->lpszText ? CString() : CString(info->lpszText);
      if (d->shown == i) d->shownText = tool.text;
      return TRUE;
    }
    case TTM_DELTOOL: {
      auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      int i = info ? FindTool(d, info->hwnd, info->uId) : -1;
      if (i >= 0) {
        // The tip is taken down before the erase because TipPop reads the tool through its index.
        // If another, later tool is the one shown, its index moves down by one.
        if (d->shown == i) TipPop(h);
        d->tools.erase(d->tools.begin() + i);
        if (d->shown > i) --d->shown;
      }
      return 0;
    }
    case TTM_GETTEXT: {
      auto* info = reinterpret_cast<TOOLINFO*>(lParam);
      int i = info ? FindTool(d, info->hwnd, info->uId) : -1;
      if (i >= 0 && info->lpszText) std::strcpy(info->lpszText, d->tools[i].text.GetString());
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(d->tools.size());
    case TTM_SETMAXTIPWIDTH: {
      int previous = d->maxWidth;
      d->maxWidth = static_cast<int>(lParam);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH: return d->maxWidth;
    case TTM_SETTIPBKCOLOR: d->background = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPBKCOLOR: return d->background;
    case TTM_SETTIPTEXTCOLOR: d->textColor = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPTEXTCOLOR: return d->textColor;
    case TTM_POP:
      // Hidden until the pointer rests on a tool again.
      TipPop(h);
      KillTimer(h, kShowTimer);
      d->hovered = -1;
      return 0;
    // Shows at once, without the delay: the tool under the pointer, or the first tool if there is
    // none. Without tools the index is -1 and TipShow does nothing.
    case TTM_POPUP: TipShow(h, d->hovered >= 0 ? d->hovered : (d->tools.empty() ? -1 : 0)); return 0;
    case TTM_ADJUSTRECT: {
      // Between the window and the text: the margins the tip paints with.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) {
        // With wParam set, a text rectangle grows to its window: 0, 0, 50, 13 becomes -4, -2, 54,
        // 15. Without it the signs turn round and a window rectangle shrinks to its text.
        const int mx = wParam ? kTipMarginX : -kTipMarginX, my = wParam ? kTipMarginY : -kTipMarginY;
        r->left -= mx;
        r->top -= my;
        r->right += mx;
        r->bottom += my;
      }
      return TRUE;
    }
    case TTM_RELAYEVENT: {
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (!msg) return 0;
      // A button press or wheel message hides the tip. hovered is kept, so moving on within the
      // same tool does not start the delay again; the pointer has to leave and come back.
      if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MOUSELAST) {
        TipPop(h);
        return 0;
      }
      if (msg->message != WM_MOUSEMOVE) return 0;
      POINT p = PointOf(msg->lParam);
      int hit = -1;
      // The loop does not stop at the first hit, so where areas overlap the tool added last wins.
      // The point is in the client coordinates of the message's window, as the tool's rectangle
      // is.
      for (size_t i = 0; i < d->tools.size(); ++i) {
        const Tool& t = d->tools[i];
        if (t.flags & TTF_IDISHWND) {
          if (reinterpret_cast<HWND>(t.id) == msg->hwnd) hit = static_cast<int>(i);
        } else if (t.hwnd == msg->hwnd && t.rect.PtInRect(p)) {
          hit = static_cast<int>(i);
        }
      }
      // The delay starts on entering a tool, not on each move within it. Leaving for an empty
      // place stops the timer and hides the tip.
      if (hit != d->hovered) {
        d->hovered = hit;
        TipPop(h);
        KillTimer(h, kShowTimer);
        if (hit >= 0) SetTimer(h, kShowTimer, d->delay, nullptr);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Windows timers repeat, so this one is stopped at its first tick to act once.
        KillTimer(h, kShowTimer);
        TipShow(h, d->hovered);
      }
      return 0;
    case WM_PAINT: {
      CPaintDC dc(CWnd::FromHandle(h));
      CRect r = Client(h);
      // The owner may draw the tip itself (custom draw), before or after us.
      const UINT_PTR id = d->shown >= 0 ? d->tools[d->shown].id : 0;
      NMTTCUSTOMDRAW cd{};
      cd.nmcd.hdr = NMHDR{h, id, NM_CUSTOMDRAW};
      cd.nmcd.dwDrawStage = CDDS_PREPAINT;
      cd.nmcd.hdc = &dc;
      cd.nmcd.rc = r;
      cd.uDrawFlags = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
      const LRESULT answer = SendMessage(GetParent(h), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&cd));
      // The handler may have destroyed the tip while answering, and its state must not be read
      // after that.
      if (!IsWindow(h)) return 0;
      // The two answer bits are looked at separately: an owner can replace the drawing, be called
      // again after it, or both. It can also change uDrawFlags, which the default drawing uses.
      if (!(answer & CDRF_SKIPDEFAULT)) {
        dc.FillSolidRect(&r, d->background);
        CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(&r, &frame);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(d->textColor);
        CRect text = r;
        text.DeflateRect(kTipMarginX, kTipMarginY);
        dc.DrawText(d->shownText, &text, cd.uDrawFlags);
      }
      if (answer & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        cd.nmcd.rc = r;
        SendMessage(GetParent(h), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&cd));
      }
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

void Register(const char* name, WNDPROC proc, UINT style, LPCTSTR cursor) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void RegisterStandardControls() { windowlayer::EnsureStandardClasses(); }

namespace windowlayer {
void EnsureStandardClasses() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call that comes back here while they run returns at once.
  done = true;
  Register("#32770", DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
  Register("AfxWnd", DefWindowProc, CS_DBLCLKS, IDC_ARROW);
  Register("Button", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
  Register("Edit", EditProc, CS_DBLCLKS, IDC_IBEAM);
  Register("Static", StaticProc, CS_DBLCLKS, IDC_ARROW);
  // The names are those that dialog templates and CreateWindowEx use, so they have to match the
  // platform's. "ComboLBox" is the one that ShowDropList creates. A class has to carry CS_DBLCLKS
  // for its procedure to receive double-click messages.
  Register("ComboBox", ComboProc, CS_DBLCLKS, IDC_ARROW);
  Register("ListBox", ListProc, CS_DBLCLKS, IDC_ARROW);
  Register("ComboLBox", ComboListProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
  Register("ScrollBar", ScrollBarProc, CS_DBLCLKS, IDC_ARROW);
  Register("tooltips_class32", TipProc, CS_SAVEBITS, IDC_ARROW);
  EnsureCommonControlClasses();
  RegisterModuleResources();
}
}  // namespace windowlayer

// Wrappers.

namespace {
// The owner-draw requests about a control go to its own object.
template <class T>
BOOL OwnerDrawRequest(T* control, UINT message, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
  }
  // Decided at compile time: for CButton the measuring branch is left out, so that class needs no
  // MeasureItem. A measuring request to a button goes on to the base class.
  if constexpr (!std::is_same_v<T, CButton>) {
    if (message == WM_MEASUREITEM) {
      control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
    }
  }
  return FALSE;
}
}  // namespace

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The control's own drawing comes first; what it does not take goes to CWnd. The answer is TRUE
  // if either handled the message.
  return OwnerDrawRequest(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return OwnerDrawRequest(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return OwnerDrawRequest(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is added for the caller here and in the other child controls below, so a style
  // without it still makes a child window.
  return CreateEx(0, "Button", caption, style | WS_CHILD, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(WS_EX_CLIENTEDGE, "Edit", "", style | WS_CHILD, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const {
  // The other overload returns both positions packed in one value, smaller first; the low half is
  // the start.
  DWORD sel = GetSel();
  start = LOWORD(sel);
  end = HIWORD(sel);
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "Static", text, style | WS_CHILD, rect, parent, id);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "ComboBox", "", style | WS_CHILD, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
  int n = GetLBTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  // One byte more than the length, for the closing zero that the copy writes. A bad index gives a
  // negative length and an empty text, and the message that copies is not sent.
  std::string buffer(n + 1, '\0');
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  text = CString(buffer.data(), n);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(WS_EX_CLIENTEDGE, "ListBox", "", style | WS_CHILD, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
  int n = GetTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  std::string buffer(n + 1, '\0');
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  text = CString(buffer.data(), n);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "ScrollBar", "", style | WS_CHILD, rect, parent, id);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // Created as a pop-up without size; TipShow gives it size and place when there is a text to
  // show. The parent passed here is the window that gets the tip's notices.
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP | style, 0, 0, 0, 0,
                  parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, const RECT* toolRect, UINT_PTR toolId) {
  if (!wnd) return FALSE;
  TOOLINFO info{};
  info.cbSize = sizeof(info);
  // Without a rectangle and an id, the whole window is the tool: its handle serves as the id and
  // its parent, if it has one, as the owner. Otherwise the window itself owns a tool with the
  // given id. DelTool, UpdateTipText and GetText build the same pair for a whole window or a
  // nonzero id, and have to, since tools are found by it.
  info.hwnd = toolRect || toolId ? wnd->m_hWnd : wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd;
  if (!toolRect && !toolId) {
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  } else {
    info.uId = toolId;
    if (toolRect) info.rect = *toolRect;
  }
  // The cast is there because the field is not const; the tip reads the text and does not write to
  // it.
  info.lpszText = const_cast<LPTSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  TOOLINFO info{};
  info.hwnd = toolId ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  info.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  TOOLINFO info{};
  info.hwnd = toolId ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  info.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  // LPSTR_TEXTCALLBACK may be passed in place of a text, which turns the tool into one that asks
  // for its text when shown. An unknown tool is left unadded.
  info.lpszText = const_cast<LPTSTR>(text);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) const {
  text.Empty();
  if (!wnd) return;
  char buffer[1024] = {};
  TOOLINFO info{};
  info.hwnd = toolId ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  info.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  // For this message the field is an output: the tip copies the text into the buffer. An unknown
  // tool leaves the buffer zeroed and the result empty, and so does a callback tool, whose text is
  // not stored.
  info.lpszText = buffer;
  SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}
