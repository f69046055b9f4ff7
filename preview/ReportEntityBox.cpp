/*
 * Draws boxes and ellipses and turns their outline and fill to and from layout lines. A new object
 * copies its look from the shared settings; FromString or Copy then replaces it. Both shapes share
 * the fields, the line format and the choice of pen and brush, so the ellipse differs in its type,
 * its dialog, its clone and the final drawing call.
 */
#include "preview/ReportEntityBox.h"

#include "platform/draw/DC.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityBox, CDiagramEntity)
IMPLEMENT_DYNAMIC(CReportEntityEllipse, CReportEntityBox)

CString PixelsAsInches(int pixels) {
  CString s;
  // Six decimals are kept: at 96 pixels per inch, 10 pixels become "0.104167".
  s.Format("%f", static_cast<double>(pixels) / GetScreenPpi());
  return s;
}

CReportEntityBox::CReportEntityBox() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("report_box");
  SetConstraints(0, 0, -1, -1);
  m_border = s.borderShown;
  m_borderThickness = s.borderThickness;
  m_borderStyle = s.borderStyle;
  m_borderColor = s.borderColor;
  m_fill = s.fill;
  m_fillColor = s.fillColor;
  m_propertyDialogId = 6003;
}

CDiagramEntity* CReportEntityBox::Clone() {
  auto* obj = new CReportEntityBox;
  obj->Copy(this);
  return obj;
}

void CReportEntityBox::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  auto* box = dynamic_cast<CReportEntityBox*>(source);
  // A source that is no box leaves the fields below as they were; an ellipse passes, being derived
  // from the box.
  if (!box) return;
  m_border = box->m_border;
  m_borderThickness = box->m_borderThickness;
  m_borderStyle = box->m_borderStyle;
  m_borderColor = box->m_borderColor;
  m_fill = box->m_fill;
  m_fillColor = box->m_fillColor;
}

BOOL CReportEntityBox::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  const CRect head = GetRect();
  CStringArray f;
  Tokenize(data, ",", f);
  // Grows a short line to six fields so that the indexes below exist; surplus fields are kept but
  // not read.
  f.SetSize(std::max(f.GetSize(), 6));
  m_border = LeadingInt(f[0]);
  m_borderThickness = LayoutLengthPixels(f[1], GetScreenPpi());
  m_borderStyle = LeadingInt(f[2]);
  m_borderColor = static_cast<COLORREF>(LeadingInt(f[3]));
  m_fill = LeadingInt(f[4]);
  m_fillColor = static_cast<COLORREF>(LeadingInt(f[5]));
  SetRectNormalized(head.left, head.top, head.right, head.bottom);
  return TRUE;
}

// Writes the fields in the order FromString reads them. The thickness goes out in inches, so it
// keeps its physical size when read at another screen resolution.
CString CReportEntityBox::GetString() {
  CString payload;
  payload.Format(",%i,%s,%i,%i,%i,%i;", m_border, PixelsAsInches(m_borderThickness).GetString(), m_borderStyle,
                 static_cast<int>(m_borderColor), m_fill, static_cast<int>(m_fillColor));
  return GetDefaultGetString() + payload;
}

// The caller owns pen and brush because they must outlive this call: they stay selected in dc
// until the shape is drawn.
void CReportEntityBox::SelectPenAndBrush(CDC* dc, CPen& pen, CBrush& brush) const {
  if (m_border) {
    pen.CreatePen(m_borderStyle, ZoomRound(m_zoom * m_borderThickness), m_borderColor);
    dc->SelectObject(&pen);
  } else {
    dc->SelectStockObject(NULL_PEN);
  }
  if (m_fill) {
    brush.CreateSolidBrush(m_fillColor);
    dc->SelectObject(&brush);
  } else {
    dc->SelectStockObject(NULL_BRUSH);
  }
}

void CReportEntityBox::Draw(CDC* dc, const CRect& rect) {
  CPen pen;
  CBrush brush;
  SelectPenAndBrush(dc, pen, brush);
  dc->Rectangle(&rect);
  // Stock objects replace the local pen and brush before these are destroyed, since GDI objects
  // must not be deleted while selected.
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
}

CReportEntityEllipse::CReportEntityEllipse() {
  SetType("report_ellipse");
  m_propertyDialogId = 6010;
}

// Needs its own override, as the inherited one would make a box. Copy is enough as inherited,
// because the ellipse adds no fields.
CDiagramEntity* CReportEntityEllipse::Clone() {
  auto* obj = new CReportEntityEllipse;
  obj->Copy(this);
  return obj;
}

void CReportEntityEllipse::Draw(CDC* dc, const CRect& rect) {
  CPen pen;
  CBrush brush;
  SelectPenAndBrush(dc, pen, brush);
  dc->Ellipse(&rect);
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
}
