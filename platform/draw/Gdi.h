// The drawing objects of the platform: pens, brushes, fonts, bitmaps and
// regions, with the constants and descriptions the system's code uses.
// A device context copies the description of what is selected into it, so
// drawing never reads an object after it is gone.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/draw/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

// Pen styles.
inline constexpr int PS_SOLID = 0; inline constexpr int PS_DASH = 1; inline constexpr int PS_DOT = 2; inline constexpr int PS_DASHDOT = 3; inline constexpr int PS_DASHDOTDOT = 4; inline constexpr int PS_NULL = 5;
// Brush styles and hatches.
inline constexpr int BS_SOLID = 0; inline constexpr int BS_NULL = 1; inline constexpr int BS_HOLLOW = 1; inline constexpr int BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0; inline constexpr int HS_VERTICAL = 1; inline constexpr int HS_FDIAGONAL = 2; inline constexpr int HS_BDIAGONAL = 3; inline constexpr int HS_CROSS = 4; inline constexpr int HS_DIAGCROSS = 5;
// Background modes.
inline constexpr int TRANSPARENT = 1; inline constexpr int OPAQUE = 2;
// Mapping modes (only the text mode is supported: one logical unit is one pixel).
inline constexpr int MM_TEXT = 1;
// Font weights and character sets.
inline constexpr int FW_DONTCARE = 0; inline constexpr int FW_NORMAL = 400; inline constexpr int FW_BOLD = 700;
inline constexpr int ANSI_CHARSET = 0; inline constexpr int DEFAULT_CHARSET = 1;
// Device capabilities.
inline constexpr int HORZRES = 8; inline constexpr int VERTRES = 10; inline constexpr int LOGPIXELSX = 88; inline constexpr int LOGPIXELSY = 90;
// Raster operation of the block copies.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Region combination.
inline constexpr int RGN_AND = 1; inline constexpr int RGN_OR = 2; inline constexpr int RGN_COPY = 5;
inline constexpr int ALTERNATE = 1; inline constexpr int WINDING = 2;
inline constexpr int NULLREGION = 1; inline constexpr int SIMPLEREGION = 2; inline constexpr int COMPLEXREGION = 3; inline constexpr int RGN_ERROR = 0;

// Text drawing flags.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_MODIFYSTRING = 0x10000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Gradient fills.
inline constexpr DWORD GRADIENT_FILL_RECT_H = 0; inline constexpr DWORD GRADIENT_FILL_RECT_V = 1; inline constexpr DWORD GRADIENT_FILL_TRIANGLE = 2;
struct TRIVERTEX {
  int x;
  int y;
  WORD Red;
  WORD Green;
  WORD Blue;
  WORD Alpha;
};
struct GRADIENT_RECT {
  UINT UpperLeft;
  UINT LowerRight;
};

constexpr int LF_FACESIZE = 32;

// A font description. A negative height is the character height (the em)
// in pixels, a positive one the cell height, 0 the default size.
struct LOGFONT {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;   // tenths of a degree, counter-clockwise
  int lfOrientation = 0;
  int lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};

  void SetFaceName(const char* face) {
    std::strncpy(lfFaceName, face ? face : "", LF_FACESIZE - 1);
    lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  bool operator==(const LOGFONT& o) const;
};

struct LOGPEN {
  int lopnStyle = PS_SOLID;
  int lopnWidth = 1;  // 0 draws one device pixel whatever the scale
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  int lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
};

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  // True once the object was created (or for stock objects).
  bool IsCreated() const { return m_created; }
  BOOL DeleteObject();

 protected:
  bool m_created = false;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN& lp);
  int GetLogPen(LOGPEN* lp) const;
  const LOGPEN& Description() const { return m_pen; }

 private:
  LOGPEN m_pen;
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH& lb);
  int GetLogBrush(LOGBRUSH* lb) const;
  const LOGBRUSH& Description() const { return m_brush; }

 private:
  LOGBRUSH m_brush;
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  BOOL CreateFontIndirect(const LOGFONT* lf);
  // A font of `pointSize` tenths of a point for a 96 ppi screen.
  BOOL CreatePointFont(int pointSize, const char* face);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* face);
  int GetLogFont(LOGFONT* lf) const;
  const LOGFONT& Description() const { return m_font; }

 private:
  LOGFONT m_font;
};

// A bitmap is an image surface in memory (32 bits per pixel).
class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  CBitmap() = default;
  ~CBitmap() override;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  BOOL CreateBitmap(int width, int height);
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  // A bitmap of the module's resources (platform/draw/Image.h).
  BOOL LoadBitmap(UINT resourceId);
  // The picture on white where it is transparent.
  BOOL CreateFromImage(const class Image& image);
  CSize GetSize() const { return CSize(m_width, m_height); }
  COLORREF GetPixel(int x, int y) const;
  // Writes the bitmap as a PNG file.
  bool SavePng(const char* path) const;
  cairo_surface_t* Surface() const { return m_surface; }
  void Release();

 private:
  cairo_surface_t* m_surface = nullptr;
  int m_width = 0;
  int m_height = 0;
};

// A region is a union of rectangles.
class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b);
  BOOL CreateRectRgnIndirect(const RECT* r) { return CreateRectRgn(r->left, r->top, r->right, r->bottom); }
  // The pixels whose centre lies inside the closed polygon (alternate rule),
  // as one-pixel rows.
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  // With RGN_AND each rectangle of a is cut by each of b.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(const POINT& p) const { return PtInRegion(p.x, p.y); }
  int GetRgnBox(RECT* box) const;
  int OffsetRgn(int dx, int dy);
  const std::vector<CRect>& Rects() const { return m_rects; }

 private:
  std::vector<CRect> m_rects;
};
