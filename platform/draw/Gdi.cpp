/*
 * Implements the drawing objects that a device context selects. Pens, brushes and fonts only store
 * a description, and their various create methods end in one that fills it and sets m_created, the
 * flag the Get methods test before copying anything out. A bitmap owns a cairo image surface, made
 * in CreateBitmap and destroyed in Release, which DeleteObject, the destructor and each new
 * creation go through. Regions need no cairo: they are lists of rectangles that may overlap,
 * computed with CRect.
 */
#include "platform/draw/Gdi.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/draw/Image.h"

#include <cairo.h>

#include <algorithm>

#include "platform/draw/DC.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

bool LOGFONT::operator==(const LOGFONT& o) const {
  // Precision, quality and pitch are left out, so fonts that differ only in those compare equal.
  // The face name is compared with regard to case.
  return lfHeight == o.lfHeight && lfWidth == o.lfWidth && lfEscapement == o.lfEscapement &&
         lfOrientation == o.lfOrientation && lfWeight == o.lfWeight && lfItalic == o.lfItalic &&
         lfUnderline == o.lfUnderline && lfStrikeOut == o.lfStrikeOut && lfCharSet == o.lfCharSet &&
         std::strncmp(lfFaceName, o.lfFaceName, LF_FACESIZE) == 0;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_created) return FALSE;
  // Only a bitmap holds something outside the object. The other kinds keep their old description
  // and merely stop counting as created.
  if (auto* b = dynamic_cast<CBitmap*>(this)) b->Release();
  m_created = false;
  return TRUE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  m_pen.lopnStyle = style;
  // A negative width becomes 0, the one-device-pixel pen.
  m_pen.lopnWidth = width < 0 ? 0 : width;
  m_pen.lopnColor = color;
  m_created = true;
  return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN& lp) { return CreatePen(lp.lopnStyle, lp.lopnWidth, lp.lopnColor); }

// Returns the number of bytes written, or 0 with lp untouched when the pen was never created or lp
// is null.
int CPen::GetLogPen(LOGPEN* lp) const {
  if (!m_created || !lp) return 0;
  *lp = m_pen;
  return sizeof(LOGPEN);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) { return CreateBrushIndirect(LOGBRUSH{BS_SOLID, color, 0}); }

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  return CreateBrushIndirect(LOGBRUSH{BS_HATCHED, color, hatch});
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH& lb) {
  m_brush = lb;
  m_created = true;
  return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* lb) const {
  if (!m_created || !lb) return 0;
  *lb = m_brush;
  return sizeof(LOGBRUSH);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return FALSE;
  m_font = *lf;
  // The caller's array may be filled to its last byte; ending it here keeps later string reads
  // inside the array.
  m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
  m_created = true;
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, const char* face) {
  // 720 is 72 points per inch times ten tenths, and adding 360 rounds to the nearest pixel. A
  // pointSize of 100 gives (9600 + 360) / 720 = 13, stored as -13.
  LOGFONT lf;
  // Tenths of a point to pixels at the screen's resolution, as a character height.
  lf.lfHeight = -((pointSize * kScreenPixelsPerInch + 360) / 720);
  lf.SetFaceName(face);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.SetFaceName(face);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) const {
  if (!m_created || !lf) return 0;
  *lf = m_font;
  return sizeof(LOGFONT);
}

CBitmap::~CBitmap() { Release(); }

// Can be called repeatedly: the null surface and zero size it leaves make GetPixel and SavePng
// fail instead of touching freed memory.
void CBitmap::Release() {
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  m_width = m_height = 0;
  m_created = false;
}

BOOL CBitmap::CreateBitmap(int width, int height) {
  // The old surface goes first, so a failed call leaves an empty bitmap, not the previous picture.
  Release();
  if (width <= 0 || height <= 0) return FALSE;
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // cairo reports failure through an error surface, never a null pointer, so the status has to be
  // asked.
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    Release();
    return FALSE;
  }
  m_width = width;
  m_height = height;
  m_created = true;
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) { return CreateBitmap(width, height); }

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  const Image* image = FindBitmapResource(resourceId);
  return image ? CreateFromImage(*image) : FALSE;
}

BOOL CBitmap::CreateFromImage(const Image& image) {
  // An invalid image is refused before CreateBitmap runs, so the present picture survives that
  // case.
  if (!image.IsValid() || !CreateBitmap(image.GetWidth(), image.GetHeight())) return FALSE;
  cairo_t* cr = cairo_create(m_surface);
  // The new surface starts black; the white laid down here is what shows through the transparent
  // parts of the picture painted over it.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // cairo demands its own row stride, so the rows are copied one at a time into a buffer laid out
  // that way.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.GetWidth());
  std::vector<unsigned char> data(static_cast<size_t>(stride) * image.GetHeight());
  for (int row = 0; row < image.GetHeight(); ++row)
    std::memcpy(data.data() + static_cast<size_t>(row) * stride,
                image.Pixels().data() + static_cast<size_t>(row) * image.GetWidth(), static_cast<size_t>(image.GetWidth()) * 4);
  // This surface borrows the buffer without copying it, so data must outlive it. Both cr, which
  // holds it as its source, and s are released before the vector goes out of scope.
  cairo_surface_t* s = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, image.GetWidth(),
                                                           image.GetHeight(), stride);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return TRUE;
}

COLORREF CBitmap::GetPixel(int x, int y) const {
  // The value for a missing surface or a point outside cannot be mistaken for a colour, since RGB
  // leaves the top byte zero.
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
  // Drawing that cairo still holds back must reach memory before the pixels are read directly.
  cairo_surface_flush(m_surface);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  // cairo keeps red in the high colour byte and COLORREF keeps it in the low one: a pixel
  // 0x00FF8000 comes back as 0x000080FF.
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

bool CBitmap::SavePng(const char* path) const {
  if (!m_surface || !path) return false;
  cairo_surface_flush(m_surface);
  return cairo_surface_write_to_png(m_surface, path) == CAIRO_STATUS_SUCCESS;
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
  CRect rc(l, t, r, b);
  // Corners may come in any order: (10,10,0,0) becomes (0,0,10,10). A rectangle without area still
  // succeeds, giving a created region with no rectangles.
  rc.NormalizeRect();
  m_rects.clear();
  if (!rc.IsRectEmpty()) m_rects.push_back(rc);
  m_created = true;
  return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  m_rects.clear();
  m_created = true;
  // Too few points return FALSE, yet the region is by then created and empty.
  if (!points || count < 3) return FALSE;
  int top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, static_cast<int>(points[i].y));
    bottom = std::max(bottom, static_cast<int>(points[i].y));
  }
  for (int y = top; y < bottom; ++y) {
    // Vertices have whole coordinates, so a row's centre never passes through one, and each edge
    // is clearly crossed or not.
    const double centre = y + 0.5;
    std::vector<double> crossings;
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      // True only when the ends lie on opposite sides of the centre line. Horizontal edges drop
      // out here, so the division below never has a zero divisor.
      if ((p.y <= centre) != (q.y <= centre))
        crossings.push_back(p.x + (centre - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings alternate between entering and leaving the polygon, so each pair bounds one
    // inside span.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Rounds to the first pixel whose centre is at or past the crossing. For the triangle (0,0),
      // (4,0), (0,4), row 0 is crossed at 0 and 3.5, giving left 0 and right 3: pixels 0, 1 and 2.
      const int left = static_cast<int>(std::ceil(crossings[k] - 0.5));
      const int right = static_cast<int>(std::ceil(crossings[k + 1] - 0.5));
      if (right > left) m_rects.emplace_back(left, y, right, y + 1);
    }
  }
  return TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (!a) return RGN_ERROR;
  // Built apart from m_rects, so this region may itself be a or b, and an error leaves it
  // unchanged.
  std::vector<CRect> result;
  if (mode == RGN_COPY) {
    result = a->m_rects;
  } else if (mode == RGN_OR) {
    if (!b) return RGN_ERROR;
    result = a->m_rects;
    // The lists are joined without merging, so overlapping rectangles stay separate.
    result.insert(result.end(), b->m_rects.begin(), b->m_rects.end());
  } else if (mode == RGN_AND) {
    if (!b) return RGN_ERROR;
    for (const CRect& ra : a->m_rects)
      for (const CRect& rb : b->m_rects) {
        CRect cut;
        if (cut.IntersectRect(ra, rb)) result.push_back(cut);
      }
  } else {
    return RGN_ERROR;
  }
  m_rects = std::move(result);
  m_created = true;
  // The kind follows the number of rectangles kept, not the outline: two that together form one
  // rectangle still count as complex.
  return m_rects.empty() ? NULLREGION : (m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL CRgn::PtInRegion(int x, int y) const {
  return std::any_of(m_rects.begin(), m_rects.end(), [&](const CRect& r) { return r.PtInRect(POINT{x, y}); });
}

int CRgn::GetRgnBox(RECT* box) const {
  // Starts empty, and UnionRect ignores an empty operand, so the origin is not drawn into the box.
  // A region without rectangles yields (0,0,0,0).
  CRect all;
  for (const CRect& r : m_rects) all.UnionRect(all, r);
  if (box) *box = all;
  return m_rects.empty() ? NULLREGION : (m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CRgn::OffsetRgn(int dx, int dy) {
  for (CRect& r : m_rects) r.OffsetRect(dx, dy);
  return m_rects.empty() ? NULLREGION : SIMPLEREGION;
}
