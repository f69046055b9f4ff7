// Draws the module's icons and bitmaps, the pictures the dialogs name by
// number, as small PNG files, and writes a source file that holds their
// bytes, so that the window layer registers them without reading any file.
//
//   nivalo_draw_resources <folder for the pictures> <source file to write>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/DC.h"
#include "platform/draw/Image.h"

namespace {

// Main reads this in four places: an icon starts on the key colour, is drawn a second time and
// becomes partly transparent, while a bitmap is drawn once on white. It also picks the file prefix
// and the true or false written in the table.
enum class Kind { Icon, Bitmap };

// One picture to produce. Main calls draw twice for an icon, on two different backgrounds, and
// compares the results pixel by pixel, so a draw function has to paint the same thing at each
// call.
struct Resource {
  // Names the PNG file, the byte array and the table row, so it must be unique: a second 115 would
  // overwrite icon-115.png and define k115 twice in the written source.
  unsigned id;
  Kind kind;
  // The icon functions scale from the width and ignore the height, so an icon needs cx equal to
  // cy.
  int cx, cy;
  const char* name;  // what it shows, for a person reading the sheet
  // Receives the surface, then cx and cy.
  std::function<void(CDC&, int, int)> draw;
};

// The background that becomes transparent.
constexpr COLORREF kKey = RGB(255, 0, 255);

// The previous pen and brush go back into the surface before the local ones are destroyed at the
// end of the function; otherwise the surface would keep pointing at dead objects. The other
// helpers below follow the same order.
void Box(CDC& dc, int l, int t, int r, int b, COLORREF fill, COLORREF line) {
  CPen pen(PS_SOLID, 1, line);
  CBrush brush(fill);
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Rectangle(l, t, r, b);
  dc.SelectObject(op);
  dc.SelectObject(ob);
}

// Polygon joins the last point to the first, so callers do not repeat the starting point. Passing
// the same colour twice gives a flat shape with no visible outline.
void Poly(CDC& dc, std::vector<POINT> p, COLORREF fill, COLORREF line) {
  CPen pen(PS_SOLID, 1, line);
  CBrush brush(fill);
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Polygon(p.data(), static_cast<int>(p.size()));
  dc.SelectObject(op);
  dc.SelectObject(ob);
}

// Draws an open line through the points: nothing is closed or filled, so no brush is needed. A
// closed outline would have to repeat its first point.
void Stroke(CDC& dc, std::vector<POINT> p, COLORREF color, int width) {
  CPen pen(PS_SOLID, width, color);
  CPen* op = dc.SelectObject(&pen);
  dc.Polyline(p.data(), static_cast<int>(p.size()));
  dc.SelectObject(op);
}

// The ellipse is given by its bounding box, not by centre and radius; a square box gives a circle.
void Disc(CDC& dc, int l, int t, int r, int b, COLORREF fill, COLORREF line) {
  CPen pen(PS_SOLID, 1, line);
  CBrush brush(fill);
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Ellipse(l, t, r, b);
  dc.SelectObject(op);
  dc.SelectObject(ob);
}

// Centres one line of text in the rectangle. Unlike the font, the background mode and text colour
// are not put back, so they stay set on the surface afterwards.
void Letter(CDC& dc, const char* text, int l, int t, int r, int b, COLORREF color, int height) {
  LOGFONT lf;
  // A negative height asks for the size of the characters themselves; a positive one would include
  // the internal leading and give smaller letters.
  lf.lfHeight = -height;
  lf.lfWeight = FW_BOLD;
  lf.SetFaceName("Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  // Without this the text would be drawn on a filled rectangle and hide the page or lens behind
  // it.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  CRect rect(l, t, r, b);
  // The length -1 means the text ends at its null character. DT_VCENTER works only together with
  // DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand from being taken as an underline mark.
  dc.DrawText(text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
}

// A sheet of paper with a folded corner, scaled to the size.
void Page(CDC& dc, int s, COLORREF edge = RGB(90, 90, 90)) {
  // Integer division fits the shape to the pixel grid. For s = 16 this gives l = 2, t = 1, r = 14,
  // b = 15 and fold = 4; for s = 32 each value doubles.
  const int l = s / 8, t = s / 16, r = s - s / 8, b = s - s / 16, fold = s / 4;
  Poly(dc, {{l, t}, {r - fold, t}, {r, t + fold}, {r, b}, {l, b}}, RGB(255, 255, 255), edge);
  // The flap shares the slanted edge of the sheet, so it comes second and its outline covers that
  // edge. For s = 16 its corners are (10, 1), (10, 5) and (14, 5).
  Poly(dc, {{r - fold, t}, {r - fold, t + fold}, {r, t + fold}}, RGB(220, 220, 220), edge);
}

// Rules a page with lines of text, starting at row from. For s = 16 and from = 5 the rows are 5,
// 7, 9, 11 and 13. The minimum step of 2 leaves a blank row between lines and keeps the loop
// moving when s / 8 is zero.
void Lines(CDC& dc, int s, int from, COLORREF color) {
  for (int y = from; y < s - s / 6; y += std::max(2, s / 8)) Stroke(dc, {{s / 4, y}, {s - s / 4, y}}, color, 1);
}

// The four combinations of right and bar give the first, previous, next and last page buttons.
void Arrow(CDC& dc, int s, bool right, bool bar) {
  const COLORREF c = RGB(30, 90, 180);
  const int m = s / 2;
  if (right) Poly(dc, {{s / 4 + 1, s / 4}, {s * 3 / 4, m}, {s / 4 + 1, s - s / 4}}, c, c);
  else Poly(dc, {{s * 3 / 4 - 1, s / 4}, {s / 4, m}, {s * 3 / 4 - 1, s - s / 4}}, c, c);
  if (bar) {
    // Puts the two-pixel bar just beyond the tip. For s = 16 the right arrow ends at 12 and its
    // bar spans 13 to 15; the left arrow ends at 4 and its bar spans 2 to 4.
    const int x = right ? s * 3 / 4 + 1 : s / 4 - 2;
    Box(dc, x, s / 4, x + 2, s - s / 4, c, c);
  }
}

// A null sign leaves the lens empty. The lens is filled, so it hides what lies under it: icons
// that combine it with a page or a person draw it last.
void Magnifier(CDC& dc, int s, const char* sign) {
  Disc(dc, s / 8, s / 8, s * 5 / 8, s * 5 / 8, RGB(220, 240, 255), RGB(40, 40, 40));
  Stroke(dc, {{s * 9 / 16, s * 9 / 16}, {s - s / 8, s - s / 8}}, RGB(120, 70, 20), std::max(2, s / 6));
  if (sign) Letter(dc, sign, s / 8, s / 8, s * 5 / 8, s * 5 / 8, RGB(20, 20, 20), s / 2);
}

// For s = 16 the stroke runs from (2, 8) down to (6, 12) and up to (13, 3), two pixels wide.
void Check(CDC& dc, int s, COLORREF color) {
  Stroke(dc, {{s / 6, s / 2}, {s * 5 / 12, s * 3 / 4}, {s * 5 / 6, s / 5}}, color, std::max(2, s / 6));
}

void Cross(CDC& dc, int s, COLORREF color) {
  const int w = std::max(2, s / 6);
  Stroke(dc, {{s / 5, s / 5}, {s * 4 / 5, s * 4 / 5}}, color, w);
  Stroke(dc, {{s * 4 / 5, s / 5}, {s / 5, s * 4 / 5}}, color, w);
}

// Painted from back to front: sky, mountains, then the white cap, which reuses the left summit as
// its top. For s = 16 that summit is (6, 4).
void Mountain(CDC& dc, int s) {
  Box(dc, 0, 0, s, s, RGB(60, 110, 190), RGB(30, 60, 120));
  Poly(dc, {{1, s - 2}, {s * 3 / 8, s / 4}, {s * 9 / 16, s / 2}, {s * 11 / 16, s * 3 / 8}, {s - 2, s - 2}},
       RGB(235, 240, 250), RGB(40, 60, 90));
  Poly(dc, {{s * 3 / 8, s / 4}, {s / 4, s / 2 - 1}, {s / 2, s / 2 - 1}}, RGB(255, 255, 255), RGB(255, 255, 255));
}

void Flag(CDC& dc, int s) {
  // The minimum of 1 keeps the pole from having zero width when s is below 12.
  Box(dc, s / 4, s / 8, s / 4 + std::max(1, s / 12), s - s / 16, RGB(80, 80, 80), RGB(80, 80, 80));
  Poly(dc, {{s / 4 + 1, s / 8}, {s - s / 8, s / 4}, {s / 4 + 1, s / 2}}, RGB(220, 30, 30), RGB(150, 0, 0));
}

// Only the coat colour varies. The head goes first and the shoulders start a little below it: for
// s = 32 the head box ends at 11 and the coat starts at 12.
void Person(CDC& dc, int s, COLORREF coat) {
  Disc(dc, s * 3 / 8, s / 16, s * 5 / 8 + 1, s * 5 / 16 + 1, RGB(240, 200, 160), RGB(120, 80, 40));
  Poly(dc, {{s / 6, s - 1}, {s / 4, s * 3 / 8}, {s * 3 / 4, s * 3 / 8}, {s * 5 / 6, s - 1}}, coat, RGB(40, 40, 40));
}

void Gear(CDC& dc, int s) {
  const double c = s / 2.0, outer = s * 0.45, inner = s * 0.32;
  std::vector<POINT> p;
  // Sixteen points, 22.5 degrees apart, alternate between the two radii, which makes eight teeth.
  // For s = 32 the first point is (30, 16) on the outer radius and the second (25, 20) on the
  // inner one.
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8, r = (i % 2) ? inner : outer;
    // Rounding to the nearest pixel keeps the teeth even; plain truncation would pull the points
    // towards the upper left.
    p.push_back(POINT{static_cast<int>(std::lround(c + r * std::cos(a))), static_cast<int>(std::lround(c + r * std::sin(a)))});
  }
  Poly(dc, p, RGB(150, 150, 160), RGB(60, 60, 70));
  // The hub is painted white, not in the key colour, so it stays opaque in the finished icon.
  Disc(dc, s * 3 / 8, s * 3 / 8, s * 5 / 8 + 1, s * 5 / 8 + 1, RGB(255, 255, 255), RGB(60, 60, 70));
}

void Watch(CDC& dc, int s) {
  Box(dc, s * 7 / 16, 0, s * 9 / 16 + 1, s / 6, RGB(90, 90, 90), RGB(90, 90, 90));
  Disc(dc, s / 8, s / 8, s - s / 8, s - 1, RGB(255, 255, 240), RGB(40, 40, 40));
  // Both hands start from the same point, one pixel below the middle, because the button on top
  // pushes the dial downwards.
  Stroke(dc, {{s / 2, s / 2 + 1}, {s / 2, s / 4}}, RGB(200, 0, 0), 1);
  Stroke(dc, {{s / 2, s / 2 + 1}, {s * 3 / 4, s / 2 + 1}}, RGB(20, 20, 20), 1);
}

void Grid(CDC& dc, int s) {
  Box(dc, s / 16, s / 8, s - s / 16, s - s / 8, RGB(255, 255, 255), RGB(70, 70, 70));
  Box(dc, s / 16, s / 8, s - s / 16, s / 8 + s / 5, RGB(180, 200, 230), RGB(70, 70, 70));
  // For s = 16 the column lines fall at x = 6 and 11, and the row lines below at y = 7, 9, 11 and
  // 13. The row step is s / 6, so s must be at least 6 for that loop to advance.
  for (int x = s / 16 + s / 3; x < s - s / 8; x += s / 3) Stroke(dc, {{x, s / 8}, {x, s - s / 8 - 1}}, RGB(120, 120, 120), 1);
  for (int y = s / 8 + s / 5 + s / 6; y < s - s / 8; y += s / 6) Stroke(dc, {{s / 16, y}, {s - s / 16 - 1, y}}, RGB(170, 170, 170), 1);
}

void Disk(CDC& dc, int s) {
  Box(dc, s / 8, s / 8, s - s / 8, s - s / 8, RGB(50, 80, 160), RGB(20, 40, 90));
  Box(dc, s / 4, s / 8, s - s / 4, s / 2 - 1, RGB(240, 240, 240), RGB(20, 40, 90));
  Box(dc, s / 4 + 1, s * 5 / 8, s - s / 4 - 1, s - s / 8, RGB(170, 170, 180), RGB(20, 40, 90));
}

// The order gives the depth: the body covers the lower part of the paper at the back, and the
// printed sheet then covers the front of the body.
void Printer(CDC& dc, int s) {
  Box(dc, s / 4, s / 8, s - s / 4, s / 2, RGB(255, 255, 255), RGB(70, 70, 70));
  Box(dc, s / 16, s * 3 / 8, s - s / 16, s * 13 / 16, RGB(180, 180, 190), RGB(60, 60, 70));
  Box(dc, s / 4, s * 5 / 8, s - s / 4, s - s / 16, RGB(255, 255, 255), RGB(70, 70, 70));
  Box(dc, s - s / 4, s / 2, s - s / 8, s / 2 + 2, RGB(40, 200, 40), RGB(40, 200, 40));
}

// Sides 0 to 3 mean left, right, top and bottom: a red bar on that side with two blocks of
// different length against it. Any other value draws two equal blocks meeting at a corner, without
// a bar.
void Align(CDC& dc, int s, int side) {
  const COLORREF bar = RGB(200, 30, 30), block = RGB(120, 160, 220), line = RGB(40, 60, 110);
  if (side == 0) Box(dc, s / 8, s / 16, s / 8 + 2, s - s / 16, bar, bar);
  if (side == 1) Box(dc, s - s / 8 - 2, s / 16, s - s / 8, s - s / 16, bar, bar);
  if (side == 2) Box(dc, s / 16, s / 8, s - s / 16, s / 8 + 2, bar, bar);
  if (side == 3) Box(dc, s / 16, s - s / 8 - 2, s - s / 16, s - s / 8, bar, bar);
  if (side < 2) {
    // For s = 16 both sides give l = 4 and r = 12. The left bar ends at 4 and the right one starts
    // at 12, so the blocks touch the bar without covering it.
    const int l = side == 0 ? s / 8 + 2 : s / 4, r = side == 0 ? s * 3 / 4 : s - s / 8 - 2;
    Box(dc, l, s / 4, r, s / 2 - 1, block, line);
    // The second block is s / 4 shorter and gives up that length at the end away from the bar: for
    // s = 16 it spans 4 to 8 on the left side and 8 to 12 on the right.
    Box(dc, side == 0 ? l : l + s / 4, s / 2 + 1, side == 0 ? r - s / 4 : r, s * 3 / 4, block, line);
  } else if (side < 4) {
    // The same layout turned by a quarter: the blocks stand side by side and differ in height.
    const int t = side == 2 ? s / 8 + 2 : s / 4, b = side == 2 ? s * 3 / 4 : s - s / 8 - 2;
    Box(dc, s / 4, t, s / 2 - 1, b, block, line);
    Box(dc, s / 2 + 1, side == 2 ? t : t + s / 4, s * 3 / 4, side == 2 ? b - s / 4 : b, block, line);
  } else {
    Box(dc, s / 8, s / 8, s / 2, s / 2, block, line);
    Box(dc, s / 2, s / 2, s - s / 8, s - s / 8, block, line);
  }
}

void Cursor(CDC& dc, int s) {
  Poly(dc, {{s / 4, s / 8}, {s / 4, s * 13 / 16}, {s * 7 / 16, s * 5 / 8}, {s * 9 / 16, s - s / 8}, {s * 5 / 8, s * 7 / 8 - 1},
            {s / 2, s * 9 / 16}, {s * 3 / 4, s * 9 / 16}},
       RGB(255, 255, 255), RGB(0, 0, 0));
}

void Info(CDC& dc, int s) {
  Disc(dc, 0, 0, s, s, RGB(40, 100, 200), RGB(20, 50, 120));
  Letter(dc, "i", 0, 0, s, s, RGB(255, 255, 255), s * 3 / 4);
}

void Plus(CDC& dc, int s, COLORREF fill, COLORREF line) {
  // The four coordinates shared by both axes: outer edge, arm start, arm end, outer edge. For s =
  // 16 they are 2, 6, 10 and 14, and the twelve corners run clockwise from the upper arm.
  const int a = s / 8, b = s * 3 / 8, c = s * 5 / 8, e = s - s / 8;
  Poly(dc, {{b, a}, {c, a}, {c, b}, {e, b}, {e, c}, {c, c}, {c, e}, {b, e}, {b, c}, {a, c}, {a, b}, {b, b}}, fill, line);
}

void Bin(CDC& dc, int s) {
  const COLORREF line = RGB(110, 30, 30), fill = RGB(220, 90, 80);
  Box(dc, s / 4, s / 4 + 1, s - s / 4, s - s / 16, fill, line);
  Box(dc, s / 8, s / 8 + 1, s - s / 8, s / 4 + 1, fill, line);
  Box(dc, s * 3 / 8, s / 16, s * 5 / 8, s / 8 + 2, fill, line);
  // For s = 16 the ribs stand at x = 6, 8 and 10. The step is s / 8, so the loop needs s to be at
  // least 8.
  for (int x = s * 3 / 8; x < s - s / 4 - 1; x += s / 8) Stroke(dc, {{x, s * 3 / 8 + 1}, {x, s - s / 8}}, line, 1);
}

// An arrow turning back on itself: starting again from nothing.
void Turn(CDC& dc, int s) {
  const COLORREF c = RGB(30, 130, 60);
  const double m = s / 2.0, r = s * 0.34;
  std::vector<POINT> arc;
  for (int i = 0; i <= 12; ++i) {
    // Thirteen points from 40 to 316 degrees, 23 apart, leave a gap of 84 degrees on the right for
    // the arrow head.
    const double a = (40 + i * 23) * M_PI / 180;
    // The sine is subtracted because y grows downwards on the surface, so growing angles run
    // counterclockwise as seen.
    arc.push_back(POINT{static_cast<int>(std::lround(m + r * std::cos(a))), static_cast<int>(std::lround(m - r * std::sin(a)))});
  }
  Stroke(dc, arc, c, std::max(2, s / 8));
  // The head sits on the first point of the arc, at 40 degrees. For s = 16 that is (12, 5), and
  // the triangle around it is (9, 3), (14, 1), (13, 7).
  const POINT tip = arc.front();
  Poly(dc, {{tip.x - s / 5, tip.y - s / 8}, {tip.x + s / 8, tip.y - s / 4}, {tip.x + s / 16, tip.y + s / 8}}, c, c);
}

void Folder(CDC& dc, int s) {
  const COLORREF line = RGB(140, 100, 20);
  Poly(dc, {{s / 16, s / 4}, {s * 3 / 8, s / 4}, {s / 2, s * 3 / 8}, {s - s / 16, s * 3 / 8}, {s - s / 16, s - s / 8},
            {s / 16, s - s / 8}},
       RGB(250, 210, 90), line);
  Box(dc, s / 16, s / 2 - 1, s - s / 16, s - s / 8, RGB(255, 228, 130), line);
}

// A folder opened: its front flap tilted down, a sheet showing inside.
void OpenFolder(CDC& dc, int s) {
  const COLORREF line = RGB(140, 100, 20);
  Poly(dc, {{s / 16, s / 4}, {s * 3 / 8, s / 4}, {s / 2, s * 3 / 8}, {s - s / 8, s * 3 / 8}, {s - s / 8, s - s / 8},
            {s / 16, s - s / 8}},
       RGB(250, 210, 90), line);
  Box(dc, s / 4, s / 4 + 1, s - s / 4, s / 2 + 1, RGB(255, 255, 255), RGB(120, 120, 120));
  // Drawn last, so that the flap hides the foot of the sheet and the paper seems to stand inside
  // the folder.
  Poly(dc, {{s / 16, s - s / 8}, {s / 4, s / 2}, {s - s / 16 - 1, s / 2}, {s - s / 4, s - s / 8}}, RGB(255, 228, 130),
       line);
}

// A pencil across the lower right corner: an edition of one's own.
void Pencil(CDC& dc, int s) {
  // Meant to lie over a finished page: drawn before it, the page's white fill would cover most of
  // the pencil.
  Poly(dc, {{s - s / 8, s / 2 - 1}, {s - 1, s / 2 + s / 8}, {s / 2 + s / 8, s - 1}, {s / 2, s - 1}, {s / 2, s - s / 8 - 1}},
       RGB(240, 170, 40), RGB(120, 70, 10));
  Poly(dc, {{s / 2, s - s / 8 - 1}, {s / 2 + s / 8, s - 1}, {s / 2, s - 1}}, RGB(60, 60, 60), RGB(60, 60, 60));
}

// The mark of the selected item of a tree: a small arrow on the left.
void Pointer(CDC& dc, int s) {
  const COLORREF c = RGB(200, 40, 40);
  // Reaches from the left border to s / 4, across the left edge of the page, which starts at s /
  // 8; it therefore has to be drawn after the page.
  Poly(dc, {{0, s / 4}, {s / 4, s / 2}, {0, s - s / 4}}, c, c);
}

// An arrow coming down into a tray: data taken in.
void Import(CDC& dc, int s) {
  const COLORREF c = RGB(30, 90, 180);
  Poly(dc, {{s * 3 / 8, s / 16}, {s * 5 / 8, s / 16}, {s * 5 / 8, s * 3 / 8}, {s * 13 / 16, s * 3 / 8}, {s / 2, s * 11 / 16},
            {s * 3 / 16, s * 3 / 8}, {s * 3 / 8, s * 3 / 8}},
       c, c);
  Stroke(dc, {{s / 16, s * 5 / 8}, {s / 16, s - s / 8}, {s - s / 16 - 1, s - s / 8}, {s - s / 16 - 1, s * 5 / 8}},
         RGB(70, 70, 70), 2);
}

// A racer's bib: a white square with a number, tied at its corners.
void Bib(CDC& dc, int s) {
  Box(dc, s / 8, s / 8, s - s / 8, s - s / 16, RGB(255, 255, 255), RGB(200, 30, 30));
  Box(dc, s / 8, s / 8, s - s / 8, s / 4 + 1, RGB(200, 30, 30), RGB(200, 30, 30));
  Letter(dc, "7", s / 8, s / 4, s - s / 8, s - s / 16, RGB(20, 20, 20), s * 5 / 8);
}

// A funnel: the filter of a grid's column.
void Funnel(CDC& dc, int s) {
  Poly(dc, {{s / 16, s / 8}, {s - s / 16 - 1, s / 8}, {s * 9 / 16, s / 2}, {s * 9 / 16, s - s / 8}, {s * 7 / 16, s - s / 16 - 1},
            {s * 7 / 16, s / 2}},
       RGB(250, 200, 40), RGB(120, 80, 0));
}

// A coloured sheet with a letter: the pages of the configuration dialogs.
void LetterPage(CDC& dc, int s, const char* letter, COLORREF color) {
  Page(dc, s);
  Letter(dc, letter, s / 8, s / 8, s - s / 8, s - s / 8, color, s / 2);
}

// Works in fixed pixels, not in fractions of a size: x is the left edge of a cell 18 pixels wide,
// and the box inside keeps a margin of two pixels.
void CheckBox(CDC& dc, int x, int checked) {
  Box(dc, x + 2, 2, x + 16, 16, RGB(255, 255, 255), RGB(100, 100, 100));
  if (checked) Stroke(dc, {{x + 5, 9}, {x + 8, 12}, {x + 13, 5}}, RGB(0, 0, 0), 2);
}

// Builds the whole list in memory. Nothing is drawn here; the stored functions run later from
// main, after this function has returned, so they must not refer to its local variables.
std::vector<Resource> Resources() {
  using D = CDC&;
  std::vector<Resource> r = {
      {1095, Kind::Icon, 32, 32, "titre des grands dialogues", [](D dc, int s, int) { Mountain(dc, s); }},
      {5663, Kind::Icon, 16, 16, "bandeau de titre", [](D dc, int s, int) { Flag(dc, s); }},
      {115, Kind::Icon, 32, 32, "configuration", [](D dc, int s, int) { Gear(dc, s); }},
      {134, Kind::Icon, 32, 32, "chronométrage", [](D dc, int s, int) { Watch(dc, s); }},
      {174, Kind::Icon, 32, 32, "concurrents", [](D dc, int s, int) { Person(dc, s, RGB(40, 90, 200)); }},
      {178, Kind::Icon, 16, 16, "tableau", [](D dc, int s, int) { Grid(dc, s); }},
      {179, Kind::Icon, 16, 16, "annuler", [](D dc, int s, int) { Cross(dc, s, RGB(210, 30, 30)); }},
      {181, Kind::Icon, 16, 16, "valider", [](D dc, int s, int) { Check(dc, s, RGB(20, 150, 40)); }},
      {187, Kind::Icon, 32, 32, "outils", [](D dc, int s, int) { Gear(dc, s); }},
      {230, Kind::Icon, 32, 32, "liste", [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 3, RGB(60, 60, 60)); }},
      {232, Kind::Icon, 32, 32, "document", [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 3, RGB(40, 90, 200)); }},
      {6021, Kind::Icon, 16, 16, "aperçu", [](D dc, int s, int) { Page(dc, s); Magnifier(dc, s, nullptr); }},
      // The edition menu's tree: an edition of the menu file, a folder, an
      // edition of one's own, each as it is and selected.
      {140, Kind::Icon, 16, 16, "édition", [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 3, RGB(40, 90, 200)); }},
      {138, Kind::Icon, 16, 16, "édition choisie",
       [](D dc, int s, int) { Page(dc, s, RGB(200, 40, 40)); Lines(dc, s, s / 3, RGB(40, 90, 200)); Pointer(dc, s); }},
      {136, Kind::Icon, 16, 16, "dossier", [](D dc, int s, int) { Folder(dc, s); }},
      {141, Kind::Icon, 16, 16, "dossier ouvert", [](D dc, int s, int) { OpenFolder(dc, s); }},
      {171, Kind::Icon, 16, 16, "édition personnelle",
       [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 3, RGB(40, 140, 60)); Pencil(dc, s); }},
      {172, Kind::Icon, 16, 16, "édition personnelle choisie",
       [](D dc, int s, int) {
         // The red edge and the pointer mark the selected state; the lines and the pencil are the
         // same as in the unselected icon 171, so a change to one belongs in both.
         Page(dc, s, RGB(200, 40, 40));
         Lines(dc, s, s / 3, RGB(40, 140, 60));
         Pencil(dc, s);
         Pointer(dc, s);
       }},
      // The dialogs' buttons, 16 by 16.
      {176, Kind::Icon, 16, 16, "recherche dans la liste",
       [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 3, RGB(60, 60, 60)); Magnifier(dc, s, nullptr); }},
      {177, Kind::Icon, 16, 16, "édition", [](D dc, int s, int) { Printer(dc, s); }},
      {180, Kind::Icon, 16, 16, "fichier", [](D dc, int s, int) { Folder(dc, s); }},
      {182, Kind::Icon, 16, 16, "importation", [](D dc, int s, int) { Import(dc, s); }},
      {183, Kind::Icon, 16, 16, "remise à zéro", [](D dc, int s, int) { Turn(dc, s); }},
      {185, Kind::Icon, 16, 16, "supprimer", [](D dc, int s, int) { Bin(dc, s); }},
      {186, Kind::Icon, 16, 16, "ajouter", [](D dc, int s, int) { Plus(dc, s, RGB(40, 170, 60), RGB(20, 100, 30)); }},
      {192, Kind::Icon, 16, 16, "liste", [](D dc, int s, int) { Page(dc, s); Lines(dc, s, s / 4, RGB(40, 90, 200)); }},
      {193, Kind::Icon, 16, 16, "dossard", [](D dc, int s, int) { Bib(dc, s); }},
      // The filter grid's two pictures (its filter and information icons).
      {60001, Kind::Icon, 16, 16, "filtre", [](D dc, int s, int) { Funnel(dc, s); }},
      {60002, Kind::Icon, 16, 16, "information", [](D dc, int s, int) { Info(dc, s); }},
      {194, Kind::Icon, 16, 16, "recherche des inscrits",
       [](D dc, int s, int) { Person(dc, s, RGB(40, 90, 200)); Magnifier(dc, s, nullptr); }},
  };
  // The pages of the edition configuration, 32 by 32.
  const struct {
    unsigned id;
    const char* letter;
    COLORREF color;
  } pages[] = {{116, "R", RGB(200, 40, 40)}, {162, "T", RGB(40, 130, 40)}, {118, "O", RGB(40, 80, 200)},
               {163, "E", RGB(160, 90, 0)},  {119, "P", RGB(120, 40, 160)}, {117, "F", RGB(0, 120, 130)},
               {120, "L", RGB(180, 0, 120)}, {166, "C", RGB(90, 90, 90)},  {200, "S", RGB(0, 60, 120)}};
  for (const auto& p : pages) {
    // Copied so that the function stored below holds its own values: the pages array is gone once
    // Resources returns. The letter is a pointer to a string literal, which lives as long as the
    // program.
    const char* letter = p.letter;
    const COLORREF color = p.color;
    r.push_back({p.id, Kind::Icon, 32, 32, "page de configuration", [letter, color](D dc, int s, int) { LetterPage(dc, s, letter, color); }});
  }
  // The preview's toolbars, 16 by 16, in the order of its buttons.
  const std::vector<std::pair<const char*, std::function<void(D, int)>>> tools = {
      {"enregistrer", [](D dc, int s) { Disk(dc, s); }},
      {"imprimer", [](D dc, int s) { Printer(dc, s); }},
      {"première page", [](D dc, int s) { Arrow(dc, s, false, true); }},
      {"page précédente", [](D dc, int s) { Arrow(dc, s, false, false); }},
      {"page suivante", [](D dc, int s) { Arrow(dc, s, true, false); }},
      {"dernière page", [](D dc, int s) { Arrow(dc, s, true, true); }},
      {"agrandir", [](D dc, int s) { Magnifier(dc, s, "+"); }},
      {"réduire", [](D dc, int s) { Magnifier(dc, s, "-"); }},
      {"pleine page", [](D dc, int s) { Page(dc, s); }},
      {"largeur de page", [](D dc, int s) { Page(dc, s); Stroke(dc, {{1, s / 2}, {s - 2, s / 2}}, RGB(30, 90, 180), 2); }},
      {"recherche suivante", [](D dc, int s) { Magnifier(dc, s, ">"); }},
      {"recherche précédente", [](D dc, int s) { Magnifier(dc, s, "<"); }},
      {"options", [](D dc, int s) { Gear(dc, s); }},
      {"fermer", [](D dc, int s) { Cross(dc, s, RGB(60, 60, 60)); }},
      {"zoom", [](D dc, int s) { Magnifier(dc, s, nullptr); }},
      {"page", [](D dc, int s) { Page(dc, s); Lines(dc, s, s / 3, RGB(90, 90, 90)); }},
      {"curseur", [](D dc, int s) { Cursor(dc, s); }},
      {"état", [](D dc, int s) { Info(dc, s); }},
      {"aligner à gauche", [](D dc, int s) { Align(dc, s, 0); }},
      {"aligner à droite", [](D dc, int s) { Align(dc, s, 1); }},
      {"aligner en haut", [](D dc, int s) { Align(dc, s, 2); }},
      {"aligner en bas", [](D dc, int s) { Align(dc, s, 3); }},
      {"taille identique", [](D dc, int s) { Align(dc, s, 4); }},
      {"ajouter une image", [](D dc, int s) { Mountain(dc, s); }},
      {"grouper",
       [](D dc, int s) {
         Box(dc, 0, 0, s, s, RGB(255, 255, 255), RGB(30, 60, 120));
         Box(dc, s / 8 + 1, s / 8 + 1, s / 2, s / 2, RGB(120, 160, 220), RGB(40, 60, 110));
         Box(dc, s / 2, s / 2, s - s / 8 - 1, s - s / 8 - 1, RGB(120, 160, 220), RGB(40, 60, 110));
       }},
      {"dégrouper",
       [](D dc, int s) {
         Box(dc, 0, 0, s / 2 - 1, s / 2 - 1, RGB(120, 160, 220), RGB(40, 60, 110));
         Box(dc, s / 2 + 1, s / 2 + 1, s, s, RGB(120, 160, 220), RGB(40, 60, 110));
       }},
  };
  for (size_t i = 0; i < tools.size(); ++i) {
    // A copy again, since the tools list is destroyed on return. The wrapper below also adapts
    // these two-argument functions to the three arguments of Resource.
    auto draw = tools[i].second;
    // The number comes from the position in the list: the first entry is 6569 and the last of the
    // 26 is 6594. Inserting or moving an entry renumbers those after it, so a new one belongs at
    // the end unless the buttons change too.
    r.push_back({static_cast<unsigned>(6569 + i), Kind::Icon, 16, 16, tools[i].first, [draw](D dc, int s, int) { draw(dc, s); }});
  }
  // The check boxes of the checked lists: unchecked, checked, 18 pixels each.
  r.push_back({3002, Kind::Bitmap, 36, 18, "cases à cocher", [](D dc, int, int) {
                 CheckBox(dc, 0, 0);
                 CheckBox(dc, 18, 1);
               }});
  return r;
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when a picture or the source file fails, and 0
// otherwise. A failure in the loop stops at once and leaves behind what was already written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <picture folder> <source file>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // Opening empties an existing file before the first picture is drawn. If the opening fails, the
  // writes below do nothing and the test on the last line gives the exit code 1.
  std::ofstream source(argv[2]);
  source << "// Written by nivalo_draw_resources: the module's pictures as PNG bytes.\n"
            "#include \"platform/window/ModuleResources.h\"\n\n"
            "namespace {\n";
  // Table rows are collected while the arrays are written, because each row names an array and
  // takes its sizeof, so the table must come after all of them.
  std::vector<std::string> entries;
  for (const Resource& res : Resources()) {
    // Icons are drawn on a key colour that becomes transparent; bitmaps keep
    // their white.
    CImageDC dc(res.cx, res.cy, res.kind == Kind::Icon ? kKey : RGB(255, 255, 255));
    res.draw(dc, res.cx, res.cy);
    const std::string file = folder + "/" + (res.kind == Kind::Icon ? "icon-" : "bitmap-") + std::to_string(res.id) + ".png";
    Image picture;
    if (!picture.CopyFrom(dc.GetBitmap())) return 1;
    if (res.kind == Kind::Icon) {
      // The smoothed edges of the strokes mix with the key colour: drawn a
      // second time on white, those pixels are taken from there (a thin light
      // edge on the light faces they stand on, never a purple one).
      CImageDC light(res.cx, res.cy, RGB(255, 255, 255));
      res.draw(light, res.cx, res.cy);
      Image onWhite;
      onWhite.CopyFrom(light.GetBitmap());
      for (int y = 0; y < res.cy; ++y)
        for (int x = 0; x < res.cx; ++x) {
          // Three cases: a pixel still in the key colour is background and stays for the
          // transparency step; one equal in both drawings is fully covered and is kept; one that
          // differs let the background through. Black at half strength is about (128, 0, 128) on
          // the key and (128, 128, 128) on white, so the grey replaces the purple.
          const COLORREF keyed = picture.GetPixel(x, y), white = onWhite.GetPixel(x, y);
          if (keyed != kKey && keyed != white) picture.Paste(onWhite.Part(CRect(x, y, x + 1, y + 1)), x, y);
        }
      // Has to follow the loop, which recognises the background by its key colour. A drawing that
      // used exactly this colour would get holes.
      picture.MakeTransparent(kKey);
    }
    if (!picture.SavePng(file.c_str())) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
    // Reads the saved file back, so the embedded bytes are those of the PNG on disk. Binary mode
    // prevents line-end translation, which would damage them on Windows.
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep the compiler from reading this line as
    // a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string array = "k" + std::to_string(res.id);
    source << "const unsigned char " << array << "[] = {";
    // Starts a new line before every twentieth byte, the first included. The cast through unsigned
    // char matters where char is signed: the first PNG byte, 0x89, would otherwise be written as
    // -119 instead of 137 and not fit the array's type.
    for (size_t i = 0; i < bytes.size(); ++i) source << (i % 20 ? "" : "\n    ") << static_cast<int>(static_cast<unsigned char>(bytes[i])) << ",";
    source << "\n};\n";
    // For the icon 115 this gives the row {115, true, k115, sizeof k115}.
    entries.push_back("    {" + std::to_string(res.id) + ", " + (res.kind == Kind::Icon ? "true" : "false") + ", " + array +
                      ", sizeof " + array + "},\n");
  }
  source << "}  // namespace\n\nconst ModuleResource kModuleResources[] = {\n";
  for (const std::string& e : entries) source << e;
  source << "};\nconst int kModuleResourceCount = " << entries.size() << ";\n";
  // A stream stays in its failed state after a failed opening or write, so one test at the end
  // replaces a check after each output.
  return source ? 0 : 1;
}
