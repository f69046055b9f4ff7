/*
 * Paints themed control parts with plain GDI calls behind the ThemeLibrary interface. A caller
 * opens a class by name and gets back a pointer to an int that identifies the class. It then
 * passes that pointer with a part and a state to the drawing method, which picks a look and calls
 * the small helpers. A part that is not handled draws nothing. No memory is allocated per handle,
 * so one shared object serves every caller.
 */
#include "ui/dialogs/BuiltInTheme.h"

#include <algorithm>
#include <cstring>

#include "platform/window/UserDraw.h"

namespace {

enum ThemeClass { kButton, kScrollBar, kComboBox };

// TRIVERTEX channels are 16 bits wide, so each 8-bit value moves to the high byte: 252 becomes
// 64512. The colour runs from a at the top edge to b at the bottom.
void Gradient(CDC* dc, const CRect& r, COLORREF a, COLORREF b) {
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<WORD>(GetRValue(a) << 8), static_cast<WORD>(GetGValue(a) << 8),
                     static_cast<WORD>(GetBValue(a) << 8), 0},
                    {r.right, r.bottom, static_cast<WORD>(GetRValue(b) << 8), static_cast<WORD>(GetGValue(b) << 8),
                     static_cast<WORD>(GetBValue(b) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  dc->GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void Frame(CDC* dc, const CRect& r, COLORREF c) {
  CBrush brush(c);
  dc->FrameRect(&r, &brush);
}

// A face in one of the three looks: 0 normal, 1 pressed, 2 inactive.
void Face(CDC* dc, const CRect& r, int look) {
  // The three tables are indexed by look and must keep the same order and length. Look 2 has equal
  // top and bottom colours, so it comes out flat.
  static const COLORREF top[] = {RGB(252, 252, 252), RGB(204, 228, 247), RGB(244, 244, 244)};
  static const COLORREF bottom[] = {RGB(221, 224, 232), RGB(160, 196, 232), RGB(244, 244, 244)};
  static const COLORREF border[] = {RGB(112, 112, 112), RGB(0, 84, 153), RGB(191, 191, 191)};
  Gradient(dc, r, top[look], bottom[look]);
  Frame(dc, r, border[look]);
}

// A filled triangle pointing up (0), down (1), left (2) or right (3).
void Arrow(CDC* dc, const CRect& r, int direction, COLORREF colour) {
  const CPoint c = r.CenterPoint();
  // Half the triangle's base: a quarter of the shorter side, but at least 2. In a 16 by 16 part s
  // is 4, so the down arrow's base lies 2 above the centre and its tip 3 below.
  const int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
  POINT p[3];
  switch (direction) {
    case 0: p[0] = {c.x - s, c.y + s / 2}; p[1] = {c.x + s, c.y + s / 2}; p[2] = {c.x, c.y - s / 2 - 1}; break;
    case 1: p[0] = {c.x - s, c.y - s / 2}; p[1] = {c.x + s, c.y - s / 2}; p[2] = {c.x, c.y + s / 2 + 1}; break;
    case 2: p[0] = {c.x + s / 2, c.y - s}; p[1] = {c.x + s / 2, c.y + s}; p[2] = {c.x - s / 2 - 1, c.y}; break;
    default: p[0] = {c.x - s / 2, c.y - s}; p[1] = {c.x - s / 2, c.y + s}; p[2] = {c.x + s / 2 + 1, c.y}; break;
  }
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Polygon(p, 3);
  // The local pen and brush are destroyed on return, so the previous ones must be back in the DC
  // first.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// States 1 to 4 are unchecked and 5 to 8 checked, in the same order, so 7 is checked and pushed.
// The box is the largest square that fits, centred in rect.
void CheckBox(CDC* dc, const CRect& rect, int state) {
  const bool inactive = state == 4 || state == 8;
  const bool checked = state >= 5;
  const bool pushed = state == 3 || state == 7;
  const int size = std::min(rect.Width(), rect.Height());
  CRect box(rect.left + (rect.Width() - size) / 2, rect.top + (rect.Height() - size) / 2, 0, 0);
  box.right = box.left + size;
  box.bottom = box.top + size;
  dc->FillSolidRect(&box, inactive ? RGB(230, 230, 230) : pushed ? RGB(204, 228, 247) : RGB(255, 255, 255));
  Frame(dc, box, inactive ? RGB(191, 191, 191) : RGB(51, 51, 51));
  if (!checked) return;
  CPen pen(PS_SOLID, 2, inactive ? RGB(160, 160, 160) : RGB(0, 95, 184));
  CPen* old = dc->SelectObject(&pen);
  POINT mark[3] = {{box.left + size / 5, box.top + size / 2},
                   {box.left + size * 2 / 5, box.bottom - size / 4},
                   {box.right - size / 5, box.top + size / 4}};
  dc->Polyline(mark, 3);
  dc->SelectObject(old);
}

void SizeGrip(CDC* dc, const CRect& r) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      // Row j sits 4 pixels above the previous one and has one dot fewer: three, two, then one,
      // filling the lower right corner.
      const int x = r.right - 4 - (i - j) * 4, y = r.bottom - 4 - j * 4;
      dc->FillSolidRect(x, y, 2, 2, RGB(160, 160, 160));
    }
}

class OwnTheme : public ThemeLibrary {
 public:
  bool IsThemeActive() override { return true; }
  // The match is case-sensitive. A handle points into m_classes, so it lives as long as this
  // object and closing it has nothing to free.
  void* OpenThemeData(HWND, const char* themeClass) override {
    if (!themeClass) return nullptr;
    if (std::strcmp(themeClass, "BUTTON") == 0) return &m_classes[kButton];
    if (std::strcmp(themeClass, "SCROLLBAR") == 0) return &m_classes[kScrollBar];
    if (std::strcmp(themeClass, "COMBOBOX") == 0) return &m_classes[kComboBox];
    return nullptr;
  }
  void CloseThemeData(void*) override {}
  void DrawThemeBackground(void* theme, CDC* dc, int part, int state, const RECT* rect) override {
    const int which = *static_cast<int*>(theme);
    CRect r(*rect);
    if (which == kButton && part == 1) {
      Face(dc, r, state == 3 ? 1 : state == 4 ? 2 : 0);
    } else if (which == kButton && part == 3) {
      CheckBox(dc, r, state);
    } else if (which == kScrollBar && part == 1) {
      // Arrow states run in blocks of four per direction, counted from 1: state 7 gives 6 / 4 = 1,
      // down, and 6 % 4 = 2, pressed.
      const int direction = (state - 1) / 4, look = (state - 1) % 4;
      Face(dc, r, look == 2 ? 1 : look == 3 ? 2 : 0);
      Arrow(dc, r, direction, look == 3 ? RGB(191, 191, 191) : RGB(96, 96, 96));
    } else if (which == kScrollBar && part == 10) {
      SizeGrip(dc, r);
    } else if (which == kComboBox && part == 1) {
      Face(dc, r, state == 3 ? 1 : state == 4 ? 2 : 0);
      Arrow(dc, r, 1, state == 4 ? RGB(191, 191, 191) : RGB(96, 96, 96));
    }
  }

 private:
  int m_classes[3] = {kButton, kScrollBar, kComboBox};
};

}  // namespace

ThemeLibrary& BuiltInTheme() {
  static OwnTheme theme;
  return theme;
}
