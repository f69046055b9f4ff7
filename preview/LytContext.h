// The drawing context of layout reports and of the print document: font,
// pen, hatch, colours, background, alignment, borders, spacings, picture
// fitting, cursor mode, position codes, object type and section, written
// and read as a style string of blank-separated tokens.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/draw/Geometry.h"

class CLytContext : public CObject {
  DECLARE_DYNAMIC(CLytContext)
 public:
  CLytContext();
  // A copy made with CopyTo: the picture fitting becomes 3.
  CLytContext(const CLytContext& other);
  // The defaults, then the tokens of the style text.
  explicit CLytContext(const char* style);
  CLytContext& operator=(const CLytContext&) = delete;
  ~CLytContext() override = default;

  // Every field to its default except the section name.
  void Reset();
  // Every field into the target, whose picture fitting becomes 3.
  void CopyTo(CLytContext& target) const;
  void ParseStyle(const char* style);
  CString FormatStyle() const;

  static bool StyleHasBorder(const char* style);
  // Whether the style holds the "N" token.
  static bool StyleRestores(const char* style);
  // Names are compared without regard to case; any other name is white.
  static COLORREF ColourFromName(const char* name);
  // The empty text for a colour without a name.
  static CString ColourToName(COLORREF colour);

  // Margins of a new page, in document units; right and bottom are
  // distances from the right and bottom edges.
  int m_marginLeft = 150, m_marginRight = 150, m_marginTop = 150, m_marginBottom = 150;
  CString m_fontName;
  BYTE m_fontFit = 0;
  int m_fontSize = 9;
  BYTE m_bold = 0, m_italic = 0, m_underline = 0;
  int m_rotation = 0;
  int m_penSize = 1;
  int m_penStyle = 0;
  COLORREF m_penColor = 0;
  int m_hatchStyle = -1;
  COLORREF m_hatchColor = 0;
  COLORREF m_bkColor = RGB(255, 255, 255);
  char m_bkMode = 'T';
  COLORREF m_gradientStart = RGB(255, 255, 255);
  COLORREF m_gradientEnd = RGB(255, 255, 255);
  COLORREF m_textColor = 0;
  char m_hAlign = 'L';
  char m_vAlign = 'C';
  // 0 none, 255 all sides, otherwise 1 left, 2 right, 4 top, 8 bottom.
  BYTE m_border = 0;
  // The box insets, used when all four borders are drawn.
  int m_borderSpacingX = 8, m_borderSpacingY = 8;
  int m_spacingX = 10, m_spacingY = 0;
  BYTE m_pictureFit = 3;
  BYTE m_cursorMode = 2;
  CString m_xCode, m_yCode, m_wCode, m_hCode;
  BYTE m_objectType = 1;
  CString m_section;
};
