/*
 * Draws a straight line from the left top to the right bottom point of its rectangle, and keeps
 * its pen's thickness, style and colour in the layout line.
 */
#include "preview/ReportEntityLine.h"

#include "platform/draw/DC.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityLine, CDiagramLine)

CReportEntityLine::CReportEntityLine() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("report_line");
  m_thickness = s.lineThickness;
  m_style = s.lineStyle;
  m_color = s.lineColor;
  m_propertyDialogId = 6002;
}

CDiagramEntity* CReportEntityLine::Clone() {
  auto* obj = new CReportEntityLine;
  obj->Copy(this);
  return obj;
}

void CReportEntityLine::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  auto* line = dynamic_cast<CReportEntityLine*>(source);
  if (!line) return;
  m_thickness = line->m_thickness;
  m_style = line->m_style;
  m_color = line->m_color;
}

BOOL CReportEntityLine::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  CStringArray f;
  Tokenize(data, ",", f);
  f.SetSize(std::max(f.GetSize(), 3));
  // Pixels in memory, inches in the line: GetString converts back at the same resolution, so both
  // must change together.
  m_thickness = LayoutLengthPixels(f[0], GetScreenPpi());
  m_style = LeadingInt(f[1]);
  m_color = static_cast<COLORREF>(LeadingInt(f[2]));
  // The rectangle is left as read, not put in order as a label's is: its corners are the two ends,
  // and sorting them could turn a rising line into a falling one.
  return TRUE;
}

CString CReportEntityLine::GetString() {
  CString payload;
  payload.Format(",%s,%i,%i;", PixelsAsInches(m_thickness).GetString(), m_style, static_cast<int>(m_color));
  return GetDefaultGetString() + payload;
}

void CReportEntityLine::Draw(CDC* dc, const CRect& rect) {
  CPen pen(m_style, ZoomRound(m_zoom * m_thickness), m_color);
  dc->SelectObject(&pen);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.right, rect.bottom);
  // The local pen must be out of the context before it is destroyed at the end of the method.
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
}
