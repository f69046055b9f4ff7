/*
 * Keeps, stores and paints a text label. Draw narrows the box with TextRect, lets FitSize choose a
 * size when fitting is on, then selects a font through SelectFont and MakeLogFont, which bring in
 * zoom and rotation. Measuring and painting share MakeLogFont and LineFormat, so a fitted size
 * holds for a level text as it is painted. FromString and GetString must keep the same field
 * order, and Copy and SameLook have to follow when a member is added.
 */
#include "preview/ReportEntityLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/DC.h"
#include "preview/DiagramEntityContainer.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityLabel, CDiagramEntity)

namespace {
// The classic highlighted-text colour.
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

// DT_NOPREFIX prints "&" as itself. DrawText honours vertical centre and bottom only with
// DT_SINGLELINE, so a text with a line break starts at the top.
UINT LineFormat(const CString& text) { return DT_NOPREFIX | (text.Find('\n') >= 0 ? DT_WORDBREAK : DT_SINGLELINE); }
}  // namespace

// The defaults are read once, here; later changes to the settings leave this label alone. The font
// size stays at the header's 10, since the settings' height is in tenths of a point, another unit.
CReportEntityLabel::CReportEntityLabel() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("report_label");
  SetConstraints(0, 0, -1, -1);
  m_fontName = s.font.lfFaceName;
  m_bold = s.font.lfWeight != FW_NORMAL;
  m_italic = s.font.lfItalic;
  m_underline = s.font.lfUnderline;
  m_strikeOut = s.font.lfStrikeOut;
  m_align = s.justification;
  m_charset = s.font.lfCharSet;
  m_textColor = s.textColor;
  m_propertyDialogId = 6004;
}

CDiagramEntity* CReportEntityLabel::Clone() {
  auto* obj = new CReportEntityLabel;
  obj->Copy(this);
  return obj;
}

void CReportEntityLabel::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  // A source of another type passes on only the common part copied above.
  auto* l = dynamic_cast<CReportEntityLabel*>(source);
  if (!l) return;
  m_text = l->m_text;
  m_fontName = l->m_fontName;
  m_fontSize = l->m_fontSize;
  m_bold = l->m_bold;
  m_italic = l->m_italic;
  m_underline = l->m_underline;
  m_strikeOut = l->m_strikeOut;
  m_align = l->m_align;
  m_charset = l->m_charset;
  m_textColor = l->m_textColor;
  m_borders = l->m_borders;
  m_padding = l->m_padding;
  m_penSize = l->m_penSize;
  m_penStyle = l->m_penStyle;
  m_penColor = l->m_penColor;
  m_spacingX = l->m_spacingX;
  m_spacingY = l->m_spacingY;
  // Every member, so that an undo or a paste keeps the label as it was.
  m_fitText = l->m_fitText;
  m_allowX = l->m_allowX;
  m_allowY = l->m_allowY;
  m_rotation = l->m_rotation;
}

// A member left out here would make labels that differ in it count as alike.
bool CReportEntityLabel::SameLook(const CReportEntityLabel& o) const {
  return m_markerSize == o.m_markerSize && m_minimumSize == o.m_minimumSize && m_maximumSize == o.m_maximumSize &&
         m_selected == o.m_selected && m_visible == o.m_visible && m_clickable == o.m_clickable &&
         m_editable == o.m_editable && m_printable == o.m_printable && m_dockable == o.m_dockable &&
         m_type == o.m_type && m_title == o.m_title && m_section == o.m_section && m_bkMode == o.m_bkMode &&
         m_bkColor == o.m_bkColor && m_bkColorStart == o.m_bkColorStart && m_bkColorEnd == o.m_bkColorEnd &&
         m_group == o.m_group && m_propertyDialogId == o.m_propertyDialogId && m_fontName == o.m_fontName &&
         m_fitText == o.m_fitText && m_allowX == o.m_allowX && m_allowY == o.m_allowY &&
         m_fontSize == o.m_fontSize && m_bold == o.m_bold && m_italic == o.m_italic &&
         m_underline == o.m_underline && m_strikeOut == o.m_strikeOut && m_rotation == o.m_rotation &&
         m_align == o.m_align && m_charset == o.m_charset && m_textColor == o.m_textColor &&
         m_borders == o.m_borders && m_padding == o.m_padding && m_penSize == o.m_penSize &&
         m_penStyle == o.m_penStyle && m_penColor == o.m_penColor && m_spacingX == o.m_spacingX &&
         m_spacingY == o.m_spacingY;
}

BOOL CReportEntityLabel::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  const CRect head = GetRect();
  CStringArray f;
  Tokenize(data, ",", f);
  // A line without the text field is padded with empty strings, so that every index up to 9
  // exists.
  f.SetSize(std::max(f.GetSize(), 10));
  m_fontName = UnescapeLayoutText(f[0]);
  m_fontSize = LeadingInt(f[1]);
  m_bold = LeadingInt(f[2]);
  m_italic = LeadingInt(f[3]);
  m_underline = LeadingInt(f[4]);
  m_strikeOut = LeadingInt(f[5]);
  m_textColor = static_cast<COLORREF>(LeadingInt(f[6]));
  m_align = LeadingInt(f[7]);
  m_charset = LeadingInt(f[8]);
  m_text = UnescapeLayoutText(f[9]);
  SetRectNormalized(head.left, head.top, head.right, head.bottom);
  return TRUE;
}

CString CReportEntityLabel::GetString() {
  // The text travels as a tenth field; it and the font name are escaped, so
  // that a saved layout keeps them (old lines hold no escapes).
  CString payload;
  // Fitting, rotation, frame and spacing are not in the line; only Copy carries them.
  payload.Format(",%s,%i,%i,%i,%i,%i,%i,%i,%i,%s;", EscapeLayoutText(m_fontName).GetString(), m_fontSize, m_bold,
                 m_italic, m_underline, m_strikeOut, static_cast<int>(m_textColor), m_align, m_charset,
                 EscapeLayoutText(m_text).GetString());
  return GetDefaultGetString() + payload;
}

LOGFONT CReportEntityLabel::MakeLogFont(int size) const {
  // Negative, so that the height means the em and not the whole cell. On a metric canvas 10 points
  // at 96 pixels per inch give -13 before the zoom.
  const int h = (m_parent && m_parent->CanvasInMetricUnit()) ? -MulDiv(size, GetScreenPpi(), 72) : -size;
  // Held to the int range: a damaged size times the zoom may lie beyond it.
  LOGFONT lf = TextObjectFont(m_fontName, static_cast<int>(std::clamp(h * m_zoom + 0.5, -2147483647.0, 2147483647.0)),
                              m_bold, m_italic, m_underline, m_strikeOut, m_charset);
  if (m_rotation != 0) lf.lfEscapement = lf.lfOrientation = m_rotation;
  return lf;
}

// The caller owns the font and must keep it alive while text is measured or drawn with it.
void CReportEntityLabel::SelectFont(CDC* dc, int size, CFont& font) const {
  LOGFONT lf = MakeLogFont(size == -1 ? m_fontSize : size);
  font.CreateFontIndirect(&lf);
  dc->SelectObject(&font);
}

// Halves the range between a size that fits and one that does not, relying on heights that never
// shrink as sizes grow. If 13 is the largest that fits below 20, the tries are 11, 15, 13 and 14,
// and 13 is returned.
int CReportEntityLabel::LargestSizeWithin(int size, int room) const {
  auto height = [this](int s) { return std::abs(static_cast<long long>(MakeLogFont(s).lfHeight)); };
  if (size <= 2 || height(size) <= room) return size;
  int low = 2, high = size;  // height(high) > room
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (height(mid) <= room ? low : high) = mid;
  }
  return low;
}

int CReportEntityLabel::FitSize(CDC* dc, const CRect& rect, const CString& text) const {
  // Each round that does not fit goes down by at least one size. The 1 added at the end cancels
  // the loop's own step: when LargestSizeWithin gives 13, s becomes 14 and the next round measures
  // 13.
  for (int s = m_fontSize;; --s) {
    CFont font;
    SelectFont(dc, s, font);
    // DT_CALCRECT overwrites the rectangle with the measured extent, so each try needs a fresh
    // copy; for a text with line breaks its width is also where words wrap.
    CRect r = rect;
    const int height = dc->DrawText(text, &r, DT_CALCRECT | LineFormat(text));
    if (height == 0 || r.Width() < 1 || r.Height() < 1) return s;
    // The allowances are room that must stay free: with a width of 100 and m_allowX 10, the text
    // may take 90.
    if (rect.Width() - m_allowX >= r.Width() && rect.Height() - m_allowY >= r.Height()) return s;
    // Size 2 is the floor, returned even when the text still overflows.
    if (s < 3) return s;
    // A line is at least as high as its font's em: sizes whose em alone
    // overflows the room cannot fit and are not measured one by one.
    s = LargestSizeWithin(s - 1, rect.Height() - m_allowY) + 1;
  }
}

int CReportEntityLabel::GetFittedFontSize(CDC* dc, const CRect& rect, const CString& text) const {
  if (!dc) return m_fontSize;
  // Measured on a memory context, so that the caller's context keeps the font it has selected.
  CDC memory;
  memory.CreateCompatibleDC(dc);
  return FitSize(&memory, rect, text);
}

// A visible frame takes precedence over the spacing. The padding grows with the zoom, the spacing
// is taken off as it stands.
CRect CReportEntityLabel::TextRect(const CRect& rect) const {
  CRect inner = rect;
  if (m_borders != 0 && m_penSize > 0) {
    const int pad = ZoomRound(m_zoom * m_padding);
    inner.DeflateRect(pad, pad);
  } else if (m_spacingX != 0 || m_spacingY != 0) {
    inner.DeflateRect(m_spacingX, m_spacingY);
  }
  return inner;
}

void CReportEntityLabel::Draw(CDC* dc, const CRect& rect) {
  const int saved = dc->SaveDC();
  DrawBackground(dc, rect);
  CRect inner = TextRect(rect);
  CPen pen;
  if (m_borders != 0 && m_penSize > 0) {
    pen.CreatePen(m_penStyle, ZoomRound(m_zoom * m_penSize), m_penColor);
    dc->SelectObject(&pen);
    // Without the empty brush, Rectangle would fill the box and cover the background.
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
  }
  if (!m_text.IsEmpty()) {
    dc->SetTextColor(m_selected && !InDesignMode() ? kHighlightText : m_textColor);
    dc->SetBkMode(TRANSPARENT);
    CFont font;
    int size = m_fontSize;
    // Fitted to the inner rectangle, the one the text is drawn in, not to the whole box.
    if (m_fitText) size = FitSize(dc, inner, m_text);
    SelectFont(dc, size, font);
    // Brings any angle into 0 to 3599; % keeps the sign in C++, so -900 needs the added turn to
    // become 2700.
    const int angle = ((m_rotation % 3600) + 3600) % 3600;
    if (angle == 0) {
      // m_align holds DrawText's own flag values, so 5 centres the text both ways. The turned text
      // below does not use it.
      dc->DrawText(m_text, &inner, static_cast<UINT>(m_align) | LineFormat(m_text));
    } else {
      // A turned text starts from the corner that keeps it inside the box
      // (bottom left for a quarter turn), unclipped: cut to the box as a
      // level text would be, it would lie outside and show nothing.
      const CPoint start = angle <= 900    ? CPoint(inner.left, inner.bottom)
                           : angle <= 1800 ? CPoint(inner.right, inner.bottom)
                           : angle <= 2700 ? CPoint(inner.right, inner.top)
                                           : CPoint(inner.left, inner.top);
      dc->TextOut(start.x, start.y, m_text);
    }
  }
  dc->RestoreDC(saved);
}
