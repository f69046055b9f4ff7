/*
 * Draws a button caption in pieces so that the key name stands out from the rest. SplitCaption
 * turns the window text into plain and key segments, and DrawButtonText measures them all before
 * drawing, since centring needs the total width. A caption without a key goes to the base class's
 * DrawKitText instead.
 */
#include "ui/dialogs/KeyButton.h"

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CKeyButton, CFooButton)

CKeyButton::CKeyButton() {
  SetKind(KindPushHot);
  SetFace(FaceGradient);
}

void CKeyButton::EnableButton(BOOL enable) {
  // The repaint is needed because DrawButtonText draws a disabled caption in another way.
  EnableWindow(enable);
  RedrawWindow();
}

// Each "@" ends the current segment and flips the key state: "Annuler @Esc@" gives "Annuler " as
// plain and "Esc" as key. A mark left unclosed makes the rest of the caption a key.
std::vector<CKeyButton::Segment> CKeyButton::SplitCaption(const CString& caption) {
  std::vector<Segment> segments;
  CString current;
  bool key = false;
  for (int i = 0; i < caption.GetLength(); ++i) {
    if (caption[i] != '@') {
      current += caption[i];
      continue;
    }
    if (!current.IsEmpty()) segments.push_back({current, key});
    current.Empty();
    key = !key;
  }
  if (!current.IsEmpty()) segments.push_back({current, key});
  return segments;
}

void CKeyButton::DrawButtonText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled) {
  CString caption;
  GetWindowText(caption);
  std::vector<Segment> segments = SplitCaption(caption);
  if (segments.empty() || (segments.size() == 1 && !segments[0].key)) {
    DrawKitText(dc, client, imageRight, pressed, enabled);
    return;
  }
  LOGFONT lf = WindowFont(m_hWnd);
  lf.lfWeight = FW_BOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  LOGFONT normalLf = WindowFont(m_hWnd);
  CFont normal;
  normal.CreateFontIndirect(&normalLf);

  const int left = imageRight + (m_centered ? 0 : 5);
  const int available = client.Width() - left;
  if (available <= 0) return;
  const UINT measureFormat = m_multiLine ? (DT_WORDBREAK | DT_VCENTER | 0x40000) : (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  std::vector<int> widths;
  int total = 0, height = 0;
  for (const Segment& s : segments) {
    CFont* old = dc->SelectObject(s.key ? &bold : &normal);
    CRect r(0, 0, available, client.Height());
    // DT_CALCRECT only measures: it adjusts r to the text and draws nothing. Each segment is
    // measured against the full available width, so the total may exceed it.
    dc->DrawText(s.text, &r, measureFormat | DT_CALCRECT | (m_centered ? DT_CENTER : 0));
    // The old font goes back each time, since a GDI font must not be destroyed while a device
    // context still holds it.
    dc->SelectObject(old);
    widths.push_back(r.Width());
    total += r.Width();
    height = std::max(height, r.Height());
  }
  int x = left;
  // With 100 available and segments of 45 and 20, the text starts 17 past left. A caption that is
  // too wide starts at left itself.
  if (m_centered && total < available) x += (available - total) / 2;
  int y = (client.Height() - height) / 2;
  if (pressed) {
    ++x;
    ++y;
  }
  dc->SetBkMode(TRANSPARENT);
  if (!enabled) {
    // Engraved: the caption without its marks, twice, no bold part.
    CString plain;
    for (const Segment& s : segments) plain += s.text;
    CFont* old = dc->SelectObject(&normal);
    // The light copy, one pixel right and down, is drawn first so that the grey text lies over it.
    CRect shadow(x + 1, y + 1, x + 1 + total, y + 1 + height);
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(plain, &shadow, measureFormat);
    CRect place(x, y, x + total, y + height);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc->DrawText(plain, &place, measureFormat);
    dc->SelectObject(old);
    return;
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    CFont* old = dc->SelectObject(segments[i].key ? &bold : &normal);
    dc->SetTextColor(segments[i].key ? GetSysColor(COLOR_ACTIVECAPTION) : GetSysColor(COLOR_BTNTEXT));
    CRect r(x, y, x + widths[i], y + height);
    dc->DrawText(segments[i].text, &r, measureFormat);
    dc->SelectObject(old);
    x += widths[i];
  }
}
