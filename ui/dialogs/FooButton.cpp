#include "ui/dialogs/FooButton.h"

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CFooButton, CButton)

BEGIN_MESSAGE_MAP(CFooButton, CButton)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CFooButton::CFooButton() = default;

void CFooButton::SetHot(bool hot) {
  if (hot == m_hot) return;
  m_hot = hot;
  if (m_hWnd) Invalidate(FALSE);
}

bool CFooButton::IsPressed() const { return m_hWnd && (GetState() & BST_PUSHED) != 0; }

void CFooButton::OnMouseMove(UINT flags, CPoint point) {
  if (m_kind == KindPushHot && !m_hot) {
    // Lit while the pointer is on the button: the system says when it leaves.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
    SetHot(true);
  }
  CButton::OnMouseMove(flags, point);
}

void CFooButton::OnMouseLeave() {
  SetHot(false);
  CButton::OnMouseLeave();
}

UINT CFooButton::TextFormat() const {
  if (m_multiLine) return DT_WORDBREAK | DT_VCENTER | 0x40000 /* DT_WORD_ELLIPSIS */ | (m_centered ? DT_CENTER : 0);
  return DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (m_centered ? DT_CENTER : 0);
}

void CFooButton::DrawKitText(CDC* dc, const CRect& client, bool pressed, bool enabled) {
  CString text;
  GetWindowText(text);
  CRect r = client;
  if (pressed) r.OffsetRect(1, 1);
  dc->SetBkMode(TRANSPARENT);
  if (!enabled) {
    CRect shadow = r;
    shadow.OffsetRect(1, 1);
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(text, &shadow, TextFormat());
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  }
  dc->DrawText(text, &r, TextFormat());
}

void CFooButton::DrawButtonText(CDC* dc, const CRect& client, int, bool pressed, bool enabled) {
  DrawKitText(dc, client, pressed, enabled);
}

void CFooButton::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const bool pressed = IsPressed();
  const bool enabled = IsWindowEnabled();
  CRect frame = client;
  DrawFrameControl(&dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  if (m_face == FaceGradient) {
    CRect face = client;
    face.DeflateRect(1, 1);
    const COLORREF bottom = m_hot ? m_faceBottomHot : m_faceBottom;
    TRIVERTEX v[2] = {
        {face.left, face.top, static_cast<WORD>(GetRValue(m_faceTop) << 8), static_cast<WORD>(GetGValue(m_faceTop) << 8),
         static_cast<WORD>(GetBValue(m_faceTop) << 8), 0},
        {face.right, face.bottom, static_cast<WORD>(GetRValue(bottom) << 8), static_cast<WORD>(GetGValue(bottom) << 8),
         static_cast<WORD>(GetBValue(bottom) << 8), 0}};
    GRADIENT_RECT mesh{0, 1};
    dc.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  }
  CFont* font = GetFont();
  if (font) dc.SelectObject(font);
  DrawButtonText(&dc, client, 0, pressed, enabled);
}
