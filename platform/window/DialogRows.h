// The rows of dialog templates in the styles the system's dialogs share, in
// dialog units: a template's control list reads as the dialog looks, and a
// row that fits none of these stays a plain control record beside them.
#pragma once

#include "platform/window/Dialog.h"

namespace row {

// A left-aligned text.
inline DialogControl Label(const char* text, int x, int y, int cx, int cy = 9) {
  return {IDC_STATIC, "Static", text, SS_LEFT, x, y, cx, cy};
}
// A bordered edit in the tab order; `style` comes on top (a one-line edit
// scrolls by default).
inline DialogControl Edit(int id, int x, int y, int cx, DWORD style = ES_AUTOHSCROLL, int cy = 12) {
  return {id, "Edit", "", WS_TABSTOP | WS_BORDER | style, x, y, cx, cy};
}
// A push button in the tab order.
inline DialogControl Button(int id, const char* text, int x, int y, int cx, int cy = 14) {
  return {id, "Button", text, WS_TABSTOP, x, y, cx, cy};
}
// The default button and the cancel button.
inline DialogControl Ok(const char* text, int x, int y, int cx = 50) {
  return {IDOK, "Button", text, WS_TABSTOP | BS_DEFPUSHBUTTON, x, y, cx, 14};
}
inline DialogControl Cancel(const char* text, int x, int y, int cx = 50) { return Button(IDCANCEL, text, x, y, cx); }
inline DialogControl Check(int id, const char* text, int x, int y, int cx) {
  return {id, "Button", text, WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, 10};
}
// Radio buttons: the first of a group starts it and holds its tab stop.
inline DialogControl FirstRadio(int id, const char* text, int x, int y, int cx) {
  return {id, "Button", text, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, x, y, cx, 10};
}
inline DialogControl Radio(int id, const char* text, int x, int y, int cx) {
  return {id, "Button", text, BS_AUTORADIOBUTTON, x, y, cx, 10};
}
inline DialogControl Group(const char* text, int x, int y, int cx, int cy) {
  return {IDC_STATIC, "Button", text, BS_GROUPBOX, x, y, cx, cy};
}
// A combo box in the tab order; `cy` includes its dropped list.
inline DialogControl ComboBox(int id, int x, int y, int cx, int cy, DWORD style = CBS_DROPDOWNLIST) {
  return {id, "ComboBox", "", WS_TABSTOP | style, x, y, cx, cy};
}

// A bordered list box with a vertical scroll bar, in the tab order, that
// tells its parent of clicks; `style` comes on top.
inline DialogControl ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, "ListBox", "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | style, x, y, cx, cy};
}

}  // namespace row
