// Basic geometry and colour types shared by the window and drawing layers:
// points, sizes and rectangles in integer device or logical units, and the
// platform's colour references (red in the low byte, then green, then blue).
#pragma once

#include <algorithm>
#include <cstdint>

// Defines the platform's integer and colour types and the point, size and rectangle classes built
// on them. The plain structs hold the data, and the classes derive from them adding methods but no
// fields, so either form can be passed where the other is expected. Arithmetic is plain int
// without overflow checks. Rectangles are not kept normalized: methods accept swapped edges and
// treat such a rectangle as empty until NormalizeRect is called.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
// Based on int, not long, which has 64 bits on 64-bit Linux and would widen COLORREF too.
typedef unsigned int DWORD;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Each component is cut to its low 8 bits, not clamped, so 300 becomes 44. RGB(255, 128, 0) is
// 0x000080FF, and the top byte is always 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Has no constructors, so it can be written as POINT{x, y} and, like any plain local struct,
// starts uninitialized; CPoint starts at the origin.
struct POINT {
  int x;
  int y;
};

struct SIZE {
  int cx;
  int cy;
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int w, int h) : SIZE{w, h} {}
  // Deliberately usable as an implicit conversion, so a SIZE works wherever a CSize is taken.
  constexpr CSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const CSize& o) const { return !(*this == o); }
  CSize operator+(const CSize& o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(const CSize& o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int px, int py) : POINT{px, py} {}
  constexpr CPoint(const POINT& p) : POINT(p) {}
  void SetPoint(int px, int py) { x = px; y = py; }
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(const CSize& s) { Offset(s.cx, s.cy); }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(const CSize& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const CSize& s) const { return CPoint(x - s.cx, y - s.cy); }
  // The distance between two points is a size, while a point moved by a size is a point: (10,10) -
  // (4,7) gives the size (6,3).
  CSize operator-(const CPoint& p) const { return CSize(x - p.x, y - p.y); }
  CPoint& operator+=(const CSize& s) { Offset(s); return *this; }
  CPoint& operator-=(const CSize& s) { Offset(-s.cx, -s.cy); return *this; }
};

// Rectangles keep right and bottom exclusive, as the platform does: a point
// on the right or bottom edge is outside.
class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}
  // The size is added to the corner, which gives the exclusive edges directly: a width of 10 from
  // x = 5 covers pixels 5 to 14.
  CRect(const CPoint& topLeft, const CSize& size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(const CPoint& topLeft, const CPoint& bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the edges are swapped.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Swapped edges count as empty as well as zero width or height.
  bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
  // Stricter than IsRectEmpty: (5,5,5,5) is empty but not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // No point is inside a rectangle with swapped edges; normalize it first.
  bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool EqualRect(const RECT& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT& r) { *static_cast<RECT*>(this) = r; }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(const CSize& s) { OffsetRect(s.cx, s.cy); }
  void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
  // Both distances are worked out before OffsetRect changes any edge, so the size is kept.
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  // Each side moves, so the width grows by twice dx. Nothing stops a deflation from crossing the
  // edges: a width of 4 deflated by 3 becomes -2.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

  // Both return false and leave an empty rectangle when the result is empty.
  bool IntersectRect(const RECT& a, const RECT& b) {
    // All four edges are computed before SetRect stores them, so a or b may be this rectangle.
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    // Rectangles that merely touch end here: x ranges 0 to 10 and 10 to 20 share no pixel.
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  bool UnionRect(const RECT& a, const RECT& b) {
    // Copied because the result may overwrite a or b, as when a box is grown in place. An empty
    // operand is ignored wherever it lies, so it never stretches the result.
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) *this = rb;
    else if (rb.IsRectEmpty()) *this = ra;
    else SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
    return !IsRectEmpty();
  }

  // Compares edges, not areas, so two empty rectangles at different places are unequal.
  bool operator==(const RECT& r) const { return EqualRect(r); }
  bool operator!=(const RECT& r) const { return !EqualRect(r); }
  // An exact match for two CRects, so C++20's reversed candidate of the
  // RECT form is not an equal choice.
  bool operator==(const CRect& r) const { return EqualRect(r); }
  bool operator!=(const CRect& r) const { return !EqualRect(r); }
  // Lets a CRect be passed directly as a RECT* argument. The callee then writes into this very
  // object, so the pointer must not outlive it.
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }
};
