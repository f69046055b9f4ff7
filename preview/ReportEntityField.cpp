/*
 * Shows an object's title as wrapped text in its own font and colour, and keeps these attributes
 * in a layout line. The constructor takes them from the shared settings, and FromString, Copy and
 * GetString carry the same nine values. The title is not among them. Draw works out the font size
 * anew each time from the screen resolution and the zoom.
 */
#include "preview/ReportEntityField.h"

#include "platform/draw/DC.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityField, CDiagramEntity)

CReportEntityField::CReportEntityField() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("report_field");
  SetConstraints(0, 0, -1, -1);
  SetTitle("Fieldname");
  m_fontName = s.font.lfFaceName;
  // The settings' height is taken as tenths of a point, the measure Draw expects, not as a logical
  // font height.
  m_fontSize = s.font.lfHeight;
  // Only a flag is kept, so a weight such as 600 is not remembered.
  m_bold = s.font.lfWeight != FW_NORMAL;
  m_italic = s.font.lfItalic;
  m_underline = s.font.lfUnderline;
  m_strikeOut = s.font.lfStrikeOut;
  m_textColor = s.textColor;
  m_justify = s.justification;
  m_charset = s.font.lfCharSet;
  m_propertyDialogId = 6011;
}

CDiagramEntity* CReportEntityField::Clone() {
  auto* obj = new CReportEntityField;
  obj->Copy(this);
  return obj;
}

void CReportEntityField::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  auto* f = dynamic_cast<CReportEntityField*>(source);
  if (!f) return;
  m_fontName = f->m_fontName;
  m_fontSize = f->m_fontSize;
  m_bold = f->m_bold;
  m_italic = f->m_italic;
  m_underline = f->m_underline;
  m_strikeOut = f->m_strikeOut;
  m_textColor = f->m_textColor;
  m_justify = f->m_justify;
  m_charset = f->m_charset;
}

BOOL CReportEntityField::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  const CRect head = GetRect();
  CStringArray f;
  Tokenize(data, ",", f);
  f.SetSize(std::max(f.GetSize(), 9));
  // Unescaped after the split, so that a separator inside the name cannot shift the fields behind
  // it.
  m_fontName = UnescapeLayoutText(f[0]);
  m_fontSize = LeadingInt(f[1]);
  m_bold = LeadingInt(f[2]);
  m_italic = LeadingInt(f[3]);
  m_underline = LeadingInt(f[4]);
  m_strikeOut = LeadingInt(f[5]);
  m_textColor = static_cast<COLORREF>(LeadingInt(f[6]));
  m_justify = LeadingInt(f[7]);
  m_charset = LeadingInt(f[8]);
  SetRectNormalized(head.left, head.top, head.right, head.bottom);
  return TRUE;
}

CString CReportEntityField::GetString() {
  CString payload;
  // The font name is escaped (old lines hold no escapes and read the same).
  payload.Format(",%s,%i,%i,%i,%i,%i,%i,%i,%i;", EscapeLayoutText(m_fontName).GetString(), m_fontSize, m_bold,
                 m_italic, m_underline, m_strikeOut, static_cast<int>(m_textColor), m_justify, m_charset);
  return GetDefaultGetString() + payload;
}

void CReportEntityField::Draw(CDC* dc, const CRect& rect) {
  // Tenths of a point become whole pixels before the zoom is applied: at 96 pixels per inch, size
  // 100 gives 13.33, so 13, and at zoom 2 the font gets 26 rather than 27.
  const int cell = static_cast<int>(GetScreenPpi() / 72.0 * m_fontSize / 10.0 + 0.5);
  LOGFONT lf = TextObjectFont(m_fontName, static_cast<int>(m_zoom * cell + 0.5), m_bold, m_italic, m_underline,
                              m_strikeOut, m_charset);
  CFont font;
  font.CreateFontIndirect(&lf);
  dc->SelectObject(&font);
  const COLORREF oldColor = dc->SetTextColor(m_textColor);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // DrawText takes a rectangle it may change, so it gets a copy.
  CRect r = rect;
  const UINT justify = m_justify == 1 ? DT_CENTER : (m_justify == 2 ? DT_RIGHT : DT_LEFT);
  // Without DT_NOPREFIX an "&" in the name would vanish and underline the next letter.
  dc->DrawText(GetTitle(), &r, justify | DT_WORDBREAK | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
  // Releases the font from dc before the local CFont is destroyed.
  dc->SelectStockObject(ANSI_VAR_FONT);
}
