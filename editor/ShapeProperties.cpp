/*
 * Moves values between a shape and its modeless dialog, and registers the dialog templates.
 * SetValues copies the shape into member variables, which reach the controls once a window exists;
 * OnOK reads the controls back, writes the shape and records the same choices in the shared
 * ReportEntitySettings. The colour buttons change only the members, so the shape stays as it was
 * until OK. Line styles travel outside DoDataExchange, through SelectLineStyle and
 * SelectedLineStyle, because a list entry stands for a code.
 */
#include "editor/ShapeProperties.h"

#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntitySettings.h"

namespace {

// Boxes and ellipses share this layout and differ only in id and caption, so a control added here
// appears in both. The right margin is 7 units: the name field starts at 40, is 179 wide and ends
// at 219 of 226.
DialogTemplate BoxTemplate(UINT id, const char* caption) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 226;
  t.cy = 124;
  t.controls = {
      row::Label("Name", 7, 9, 30),
      row::Edit(IDC_PROP_NAME, 40, 7, 179),
      row::Group("Fill", 7, 26, 96, 70),
      row::Check(IDC_PROP_FILL, "Fill object", 13, 38, 80),
      row::Label("Color:", 13, 58, 24),
      {IDC_PROP_FILL_SWATCH, "Static", "", SS_LEFT, 40, 56, 20, 12},
      row::Button(IDC_PROP_FILL_COLOR, "Color...", 64, 55, 34),
      row::Group("Border", 109, 26, 110, 70),
      row::Check(IDC_PROP_BORDER, "Show border", 115, 38, 90),
      row::Label("Thickness:", 115, 52, 40),
      row::Edit(IDC_PROP_THICKNESS, 160, 50, 30),
      row::Label("Style", 115, 66, 40),
      row::ComboBox(IDC_PROP_STYLE, 160, 64, 53, 60),
      row::Label("Color:", 115, 81, 24),
      {IDC_PROP_SWATCH, "Static", "", SS_LEFT, 142, 79, 20, 12},
      row::Button(IDC_PROP_COLOR, "Color...", 166, 78, 34),
      row::Ok("OK", 113, 103),
      row::Cancel("Cancel", 169, 103),
  };
  return t;
}

DialogTemplate LineTemplate() {
  DialogTemplate t;
  t.id = IDD_LINE_PROPERTIES;
  t.caption = "Line properties";
  t.cx = 170;
  t.cy = 100;
  t.controls = {
      row::Label("Name", 7, 9, 40),
      row::Edit(IDC_PROP_NAME, 50, 7, 113),
      row::Label("Thickness:", 7, 26, 40),
      row::Edit(IDC_PROP_THICKNESS, 50, 24, 30),
      row::Label("Style", 7, 43, 40),
      row::ComboBox(IDC_PROP_STYLE, 50, 41, 60, 60),
      row::Label("Color:", 7, 61, 40),
      {IDC_PROP_SWATCH, "Static", "", SS_LEFT, 50, 59, 20, 12},
      row::Button(IDC_PROP_COLOR, "Color...", 74, 58, 36),
      row::Ok("OK", 57, 80),
      row::Cancel("Cancel", 113, 80),
  };
  return t;
}

const DialogTemplateRegistration kBoxReg(BoxTemplate(IDD_BOX_PROPERTIES, "Box properties"));
const DialogTemplateRegistration kEllipseReg(BoxTemplate(IDD_ELLIPSE_PROPERTIES, "Ellipse properties"));
const DialogTemplateRegistration kLineReg(LineTemplate());

}  // namespace

// ------------------------------------------------------------ box, ellipse

BEGIN_MESSAGE_MAP(CReportBoxProperties, CDialog)
  ON_BN_CLICKED(IDC_PROP_FILL_COLOR, &CReportBoxProperties::OnFillColor)
  ON_BN_CLICKED(IDC_PROP_COLOR, &CReportBoxProperties::OnBorderColor)
END_MESSAGE_MAP()

CReportBoxProperties::CReportBoxProperties(CDiagramEntity* object, UINT templateId)
    : CReportPropertyDialog(templateId, object) {}

// Runs in both directions: controls to members on UpdateData(TRUE), members to controls on
// UpdateData(FALSE). The thickness comes last because a refused number ends the exchange there;
// the name and both check boxes have been read by then.
void CReportBoxProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PROP_FILL_SWATCH, m_fillSwatch);
  DDX_Control(dx, IDC_PROP_SWATCH, m_borderSwatch);
  DDX_Control(dx, IDC_PROP_STYLE, m_styleList);
  DDX_Text(dx, IDC_PROP_NAME, m_name);
  DDX_Check(dx, IDC_PROP_FILL, m_fill);
  DDX_Check(dx, IDC_PROP_BORDER, m_border);
  DDX_Text(dx, IDC_PROP_THICKNESS, m_borderThickness);
}

// The base call runs the first exchange, which attaches the swatches and the list, so it must come
// first. SetValues may have run before the window existed; colours and style are therefore handed
// to the controls again here.
BOOL CReportBoxProperties::OnInitDialog() {
  CDialog::OnInitDialog();
  m_fillSwatch.SetColor(m_fillColor);
  m_borderSwatch.SetColor(m_borderColor);
  if (m_styleList.GetCount() == 0) FillLineStyleList(m_styleList);
  SelectLineStyle(m_styleList, m_borderStyle);
  return TRUE;
}

// Works with or without a window: the members are filled either way. The ellipse dialog uses the
// same cast, so a null object or one not derived from CReportEntityBox leaves everything
// unchanged.
void CReportBoxProperties::SetValues() {
  auto* box = dynamic_cast<CReportEntityBox*>(m_object);
  if (!box) return;
  m_borderColor = box->m_borderColor;
  m_fillColor = box->m_fillColor;
  m_fillSwatch.SetColor(m_fillColor);
  m_borderSwatch.SetColor(m_borderColor);
  m_name = box->GetTitle();
  m_border = box->m_border;
  m_fill = box->m_fill;
  m_borderThickness = box->m_borderThickness;
  m_borderStyle = box->m_borderStyle;
  if (m_hWnd) SelectLineStyle(m_styleList, m_borderStyle);
  ShowValues();
}

// CDialog::OnOK is not called: it would end the dialog as a modal one, while this window is only
// hidden and can be shown again.
void CReportBoxProperties::OnOK() {
  auto* box = dynamic_cast<CReportEntityBox*>(m_object);
  // A thickness that is no whole number was refused with the platform's
  // message; what was read before it is applied.
  UpdateData(TRUE);
  if (!box) return HideAndRedraw();
  box->m_border = m_border;
  box->m_borderColor = m_borderColor;
  box->m_borderThickness = m_borderThickness;
  box->m_fill = m_fill;
  box->m_fillColor = m_fillColor;
  int style;
  // Without a selection the box keeps its code. A box with style 3, which the list lacks, shows no
  // selection and still has 3 after OK; the shared settings then take that 3 from the box.
  if (SelectedLineStyle(m_styleList, style)) box->m_borderStyle = m_borderStyle = style;
  box->SetTitle(m_name);
  CReportEntitySettings& s = ReportEntitySettings();
  s.fill = m_fill;
  s.fillColor = m_fillColor;
  s.borderShown = m_border;
  s.borderColor = m_borderColor;
  s.borderThickness = m_borderThickness;
  s.borderStyle = box->m_borderStyle;
  HideAndRedraw();
}

// What was typed stays: the controls are read before they show the values.
void CReportBoxProperties::OnFillColor() {
  UpdateData(TRUE);
  if (!ChooseColor(this, m_fillColor)) return;
  m_fillSwatch.SetColor(m_fillColor);
  // A chosen colour also ticks "Fill object". This has to follow UpdateData(TRUE), which would
  // overwrite it with the control's old state.
  m_fill = 1;
  ShowValues();
}

void CReportBoxProperties::OnBorderColor() {
  UpdateData(TRUE);
  if (!ChooseColor(this, m_borderColor)) return;
  m_borderSwatch.SetColor(m_borderColor);
  m_border = 1;
  ShowValues();
}

// ------------------------------------------------------------------- line

BEGIN_MESSAGE_MAP(CReportLineProperties, CDialog)
  ON_BN_CLICKED(IDC_PROP_COLOR, &CReportLineProperties::OnColor)
END_MESSAGE_MAP()

CReportLineProperties::CReportLineProperties(CDiagramEntity* object)
    : CReportPropertyDialog(IDD_LINE_PROPERTIES, object) {}

void CReportLineProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PROP_SWATCH, m_swatch);
  DDX_Control(dx, IDC_PROP_STYLE, m_styleList);
  DDX_Text(dx, IDC_PROP_NAME, m_name);
  DDX_Text(dx, IDC_PROP_THICKNESS, m_thickness);
}

BOOL CReportLineProperties::OnInitDialog() {
  CDialog::OnInitDialog();
  m_swatch.SetColor(m_color);
  if (m_styleList.GetCount() == 0) FillLineStyleList(m_styleList);
  SelectLineStyle(m_styleList, m_style);
  return TRUE;
}

void CReportLineProperties::SetValues() {
  auto* line = dynamic_cast<CReportEntityLine*>(m_object);
  if (!line) return;
  m_color = line->m_color;
  m_swatch.SetColor(m_color);
  m_name = line->GetTitle();
  m_thickness = line->m_thickness;
  m_style = line->m_style;
  if (m_hWnd) SelectLineStyle(m_styleList, m_style);
  ShowValues();
}

// A null object or one that is no line only hides the window; neither a shape nor the shared
// settings change.
void CReportLineProperties::OnOK() {
  auto* line = dynamic_cast<CReportEntityLine*>(m_object);
  UpdateData(TRUE);
  if (!line) return HideAndRedraw();
  line->m_color = m_color;
  line->m_thickness = m_thickness;
  line->SetTitle(m_name);
  int style;
  if (SelectedLineStyle(m_styleList, style)) line->m_style = m_style = style;
  CReportEntitySettings& s = ReportEntitySettings();
  s.lineColor = m_color;
  s.lineThickness = m_thickness;
  s.lineStyle = line->m_style;
  HideAndRedraw();
}

// The controls are read first because ShowValues writes every exchanged member back; a name typed
// but not yet applied would otherwise be lost.
void CReportLineProperties::OnColor() {
  UpdateData(TRUE);
  if (!ChooseColor(this, m_color)) return;
  m_swatch.SetColor(m_color);
  ShowValues();
}
