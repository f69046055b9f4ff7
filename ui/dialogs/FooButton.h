// The owner-drawn push button of the dialogs: a standard frame with a
// gradient face and hot tracking; derived buttons draw their own text.
#pragma once

#include "platform/draw/DC.h"
#include "platform/window/Controls.h"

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

  COLORREF m_faceTop = RGB(255, 255, 255);
  COLORREF m_faceBottom = RGB(0xC8, 0xC8, 0xD8);
  COLORREF m_faceBottomHot = RGB(0xDC, 0xDC, 0xDC);

 protected:
  // Draws the caption inside `client`; `imageRight` is where the text area
  // starts (after an image or icon, none here).
  virtual void DrawButtonText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled);
  void DrawKitText(CDC* dc, const CRect& client, bool pressed, bool enabled);
  UINT TextFormat() const;
  bool m_centered = true;
  bool m_multiLine = false;

  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  Kind m_kind = KindPush;
  Face m_face = FaceFlat;
  bool m_hot = false;
};
