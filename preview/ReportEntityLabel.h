// Labels, the text objects of every printed document: a text in a font,
// aligned in the rectangle, optionally rotated, framed and shrunk to fit.
#pragma once

#include "platform/draw/Gdi.h"
#include "platform/window/Window.h"
#include "preview/DiagramEntity.h"

class CReportEntityLabel : public CDiagramEntity {
  DECLARE_DYNAMIC(CReportEntityLabel)
 public:
  CReportEntityLabel();
  CDiagramEntity* Clone() override;
  void Copy(CDiagramEntity* source) override;
  // Every member alike but the rectangle, the text and the object's place
  // (page, number, zoom, dialog): the labels of one look share them.
  bool SameLook(const CReportEntityLabel& other) const;
  BOOL FromString(const CString& text) override;
  CString GetString() override;
  void Draw(CDC* dc, const CRect& rect) override;
  void SetText(const CString& text) override { m_text = text; }
  CString GetText() const override { return m_text; }

  CString GetFontName() const { return m_fontName; }
  void SetFontName(const CString& name) { m_fontName = name; }
  // The font of size `size` (points on a report canvas in tenths of a
  // millimetre, pixels otherwise) at the zoom of the last draw.
  LOGFONT MakeLogFont(int size) const;
  // -1 selects the label's own size.
  void SelectFont(CDC* dc, int size, CFont& font) const;
  int GetFittedFontSize(CDC* dc, const CRect& rect, const CString& text) const;
  // The part of a drawn box that holds the text: the frame's padding, or
  // the spacing, taken off.
  CRect TextRect(const CRect& rect) const;

  CString m_text;
  CString m_fontName;
  BYTE m_fitText = 0;
  int m_allowX = 0, m_allowY = 0;
  int m_fontSize = 10;
  int m_bold;
  int m_italic, m_underline, m_strikeOut;
  int m_rotation = 0;  // tenths of a degree, counter-clockwise
  int m_align;         // 0 left, 1 centre, 2 right; + 4 vertical centre or + 8 bottom
  int m_charset;
  COLORREF m_textColor;
  BYTE m_borders = 0;  // 1 left, 2 right, 4 top, 8 bottom; any draws a full frame
  int m_padding = 2;
  int m_penSize = 0;
  int m_penStyle = 0;
  COLORREF m_penColor = 0;
  int m_spacingX = 0, m_spacingY = 0;

 private:
  // The fit rule: the size at which the text fits the rectangle.
  int FitSize(CDC* dc, const CRect& rect, const CString& text) const;
  // The largest size from 2 to size whose font height is within room (2 when none is).
  int LargestSizeWithin(int size, int room) const;
};

