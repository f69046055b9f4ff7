// What a test's scripted user does inside a window: clicks controls or
// points, presses keys with modifiers, types text. Every action goes through
// the message queue, the pre-translation of the windows and the dialog
// manager, as real input would, and is handled before the call returns.
//
//   user.ExpectDialog("Concurrent", [](HWND dialog) {
//     DialogDriver d(dialog);
//     d.TypeInto(1008, "DUPONT");
//     d.Press(VK_F2);
//   });
#pragma once

#include "platform/window/Window.h"

class DialogDriver {
 public:
  explicit DialogDriver(HWND window) : m_window(window) {}
  HWND Window() const { return m_window; }
  // The control of that id (null when there is none: the action then fails
  // the running test through the scripted user's unexpected handler).
  HWND Control(int id) const;

  void Click(int id, unsigned modifiers = Input::None);
  void DoubleClick(int id);
  void RightClick(int id);
  // A point in the client coordinates of the window.
  void ClickAt(POINT clientPoint, unsigned modifiers = Input::None);
  // The pointer moves onto the centre of a control, or to a point in the
  // client coordinates of the window, without a button.
  void MoveOver(int id);
  void MoveAt(POINT clientPoint);
  // Left button down at one client point, moved in steps to the other, up.
  void Drag(POINT fromClient, POINT toClient, int steps = 4);
  // A turn of the wheel over the window (120 a notch, negative towards the user).
  void Wheel(int delta);
  void Focus(int id);
  void Press(int vk, unsigned modifiers = Input::None);
  void Type(const CString& text);
  // Focuses the control, selects its whole text and types over it.
  void TypeInto(int id, const CString& text);
  // Picks an entry of a combo or list box by its text (as a click would).
  void Select(int id, const CString& text);

  CString Text(int id) const;
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;
  bool IsVisible(int id) const;
  bool IsOpen() const;

 private:
  HWND Need(int id) const;
  HWND m_window;
};
