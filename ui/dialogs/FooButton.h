// The owner-drawn push button of the dialogs: a standard frame with a
// gradient face and hot tracking, an optional icon beside the caption and an
// optional drop-down presentation that opens a popup menu under the button;
// derived buttons draw their own text.
#pragma once

#include "platform/draw/DC.h"
#include "platform/window/Controls.h"
#include "platform/window/Menu.h"
#include "platform/window/UserDraw.h"

class CFooButton : public CButton {
  DECLARE_DYNAMIC(CFooButton)
 public:
  enum Kind { KindPush = 0, KindPushHot = 1 };
  enum Face { FaceFlat = 0, FaceGradient = 1 };
  CFooButton();
  void SetKind(Kind kind) { m_kind = kind; }
  void SetFace(Face face) { m_face = face; }
  void SetTextCentered(bool centered) { m_centered = centered; }
  void SetMultiLine(bool multiLine) { m_multiLine = multiLine; }
  bool IsHot() const { return m_hot; }
  void SetHot(bool hot);
  bool IsPressed() const;

  // The icon of the module's resources of that number, drawn `cx` by `cy`
  // left of the caption; a number without a picture leaves the button
  // without an icon (FALSE), its caption on the whole face.
  BOOL SetIcon(UINT resourceId, int cx = 16, int cy = 16);
  // An icon given by the caller (not owned); null removes the icon.
  BOOL SetIcon(HICON icon, int cx = 16, int cy = 16);
  HICON GetIcon() const { return m_icon; }
  CSize GetIconDrawSize() const { return m_iconSize; }

  // The drop-down presentation: an arrow part at the right edge of the face.
  void SetDropDown(bool dropDown);
  bool IsDropDown() const { return m_dropDown; }
  // The last click of the mouse fell on the arrow part (cleared by a click
  // elsewhere, by the keyboard's click and by ClearDropDownState).
  bool IsArrowClicked() const { return m_arrowClicked; }
  // Shows the popup menu under the button, drawn pressed meanwhile, and
  // answers the chosen command, 0 when the menu was dismissed.
  UINT TrackMenu(HMENU menu);
  UINT TrackMenu(CMenu* menu) { return TrackMenu(menu ? menu->GetSafeHmenu() : nullptr); }
  // Takes back the pressed drop-down state (after the menu) and repaints.
  void ClearDropDownState();
  // The arrow part, client coordinates (empty without the presentation).
  CRect GetArrowRect() const;
  static constexpr int kArrowWidth = 14;

  COLORREF m_faceTop = RGB(255, 255, 255);
  COLORREF m_faceBottom = RGB(0xC8, 0xC8, 0xD8);
  COLORREF m_faceBottomHot = RGB(0xDC, 0xDC, 0xDC);

 protected:
  // Draws the caption inside `client`; `imageRight` is where the text area
  // starts (after an image or icon, none here).
  virtual void DrawButtonText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled);
  void DrawKitText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled);
  UINT TextFormat() const;
  bool m_centered = true;
  bool m_multiLine = false;

  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawIconAndArrow(CDC* dc, const CRect& client, bool pressed, bool enabled, int* imageRight);
  Kind m_kind = KindPush;
  Face m_face = FaceFlat;
  bool m_hot = false;
  HICON m_icon = nullptr;
  CSize m_iconSize;
  bool m_dropDown = false;
  bool m_arrowClicked = false;
  bool m_menuOpen = false;
};
