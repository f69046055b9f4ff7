/*
 * Exchanges text, font and justification between report objects and their dialogs, and registers
 * the dialog templates. The field dialog works like the shape dialogs: members are loaded by
 * SetValues, edited, then written to the field and the shared settings by OnOK. The label dialog
 * has two lives, as a modeless property window or as a modal form, and IsModal picks the way OK
 * and Cancel end it. The one-line editor is always a plain CDialog whose caller supplies title and
 * text.
 */
#include "editor/TextProperties.h"

#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "preview/ReportEntityField.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntitySettings.h"

namespace {

DialogTemplate FieldTemplate() {
  DialogTemplate t;
  t.id = IDD_FIELD_PROPERTIES;
  t.caption = "Field properties";
  t.cx = 186;
  t.cy = 92;
  // The radio buttons must stay in the order Left, Centered, Right: DDX_Radio stores the position
  // within the group, so Centered gives m_justify 1. WS_GROUP on the font button ends that group.
  t.controls = {
      row::Edit(IDC_PROP_NAME, 7, 7, 172),
      row::Group("Justification", 7, 25, 110, 58),
      row::FirstRadio(IDC_PROP_LEFT, "Left", 13, 37, 90),
      row::Radio(IDC_PROP_CENTER, "Centered", 13, 51, 90),
      row::Radio(IDC_PROP_RIGHT, "Right", 13, 65, 90),
      {IDC_PROP_FONT, "Button", "Font...", WS_TABSTOP | WS_GROUP, 123, 29, 56, 14},
      row::Ok("OK", 123, 51, 56),
      row::Cancel("Cancel", 123, 69, 56),
  };
  return t;
}

DialogTemplate LabelTemplate() {
  DialogTemplate t;
  t.id = IDD_LABEL_PROPERTIES;
  t.caption = "Propriétes Label"_w;
  t.cx = 250;
  t.cy = 92;
  // "Nom" is read-only because it shows a generated summary, which OnOK does not write back to the
  // label.
  t.controls = {
      row::Label("Nom", 7, 9, 40),
      row::Edit(IDC_LABEL_NAME, 50, 7, 193, ES_AUTOHSCROLL | ES_READONLY),
      row::Label("Libellé"_w, 7, 26, 40),
      row::Edit(IDC_LABEL_TEXT, 50, 24, 193),
      row::Label("largeur", 7, 43, 40),
      row::Edit(IDC_LABEL_WIDTH, 50, 41, 40, ES_NUMBER | ES_RIGHT),
      row::Label("Format", 7, 60, 40),
      row::Edit(IDC_LABEL_FORMAT, 50, 58, 193),
      row::Ok("OK", 137, 74),
      row::Cancel("Annuler", 193, 74),
  };
  return t;
}

// Has no caption of its own; OnInitDialog sets it from m_title.
DialogTemplate ZrtTemplate() {
  DialogTemplate t;
  t.id = IDD_ZRT_PROPERTIES;
  t.cx = 250;
  t.cy = 44;
  t.controls = {
      row::Edit(IDC_ZRT_TEXT, 7, 7, 236),
      row::Ok("OK", 137, 25),
      row::Cancel("Annuler", 193, 25),
  };
  return t;
}

const DialogTemplateRegistration kFieldReg(FieldTemplate());
const DialogTemplateRegistration kLabelReg(LabelTemplate());
const DialogTemplateRegistration kZrtReg(ZrtTemplate());

}  // namespace

// ------------------------------------------------------------------ field

BEGIN_MESSAGE_MAP(CReportFieldProperties, CDialog)
  ON_BN_CLICKED(IDC_PROP_FONT, &CReportFieldProperties::OnFont)
END_MESSAGE_MAP()

CReportFieldProperties::CReportFieldProperties(CDiagramEntity* object)
    : CReportPropertyDialog(IDD_FIELD_PROPERTIES, object) {}

void CReportFieldProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PROP_NAME, m_name);
  DDX_Radio(dx, IDC_PROP_LEFT, m_justify);
}

void CReportFieldProperties::SetValues() {
  auto* field = dynamic_cast<CReportEntityField*>(m_object);
  if (!field) return;
  m_name = field->GetTitle();
  m_font = TextObjectFont(field->m_fontName, field->m_fontSize, field->m_bold, field->m_italic, field->m_underline,
                          field->m_strikeOut, field->m_charset);
  m_color = field->m_textColor;
  // A value outside 0 to 2 has no radio button, so the previous choice stays: a new dialog on a
  // field holding 5 shows Left.
  if (field->m_justify >= 0 && field->m_justify <= 2) m_justify = field->m_justify;
  ShowValues();
}

// Changes only m_font and m_color; the field gets them on OK. No control is rewritten, so a name
// being typed stays.
void CReportFieldProperties::OnFont() { ChooseFontInTenths(this, m_font, m_color); }

void CReportFieldProperties::OnOK() {
  auto* field = dynamic_cast<CReportEntityField*>(m_object);
  UpdateData(TRUE);
  if (!field) return HideAndRedraw();
  field->m_fontName = m_font.lfFaceName;
  // Copied without conversion, as both sides count tenths of a point: 12 points is 120.
  field->m_fontSize = m_font.lfHeight;
  field->m_textColor = m_color;
  // Only weight 700 counts as bold; a semi-bold 600 is stored as not bold.
  field->m_bold = m_font.lfWeight == FW_BOLD;
  field->m_italic = m_font.lfItalic;
  field->m_underline = m_font.lfUnderline;
  field->m_strikeOut = m_font.lfStrikeOut;
  field->m_charset = m_font.lfCharSet;
  field->SetTitle(m_name);
  // DDX_Radio yields -1 when no button is checked; the field then keeps its justification, and the
  // settings below record that kept value.
  if (m_justify >= 0 && m_justify <= 2) field->m_justify = m_justify;
  CReportEntitySettings& s = ReportEntitySettings();
  s.font = m_font;
  s.textColor = m_color;
  s.justification = field->m_justify;
  HideAndRedraw();
}

// ------------------------------------------------------------------ label

CString LabelSummaryLine(const CDiagramEntity& label) {
  // The pointer form of the cast gives null instead of throwing, so an object that is no label is
  // still described, with FontSize=0.
  const auto* l = dynamic_cast<const CReportEntityLabel*>(&label);
  CString line;
  line.Format("Name=%s,Id=%-d,FontSize=%-d,left=%-d,right=%-d,top=%-d,bottom=%-d", label.GetTitle().GetString(),
              label.m_masterIndex, l ? l->m_fontSize : 0, label.m_left, label.m_right, label.m_top, label.m_bottom);
  return line;
}

CReportLabelProperties::CReportLabelProperties(CDiagramEntity* object, CWnd* parent)
    : CReportPropertyDialog(IDD_LABEL_PROPERTIES, object, parent) {}

void CReportLabelProperties::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_LABEL_NAME, m_name);
  DDX_Text(dx, IDC_LABEL_TEXT, m_label);
  DDX_Text(dx, IDC_LABEL_WIDTH, m_width);
  DDX_Text(dx, IDC_LABEL_FORMAT, m_format);
}

// Without an object, as in the modal form, the members keep what the caller put in them.
void CReportLabelProperties::SetValues() {
  if (!m_object) return;
  m_label = m_object->GetText();
  m_name = LabelSummaryLine(*m_object);
  ShowValues();
}

// In the modal form CDialog::OnOK reads the controls and ends the loop; the caller then finds the
// input in the members, and m_object is not touched.
void CReportLabelProperties::OnOK() {
  if (IsModal()) return CDialog::OnOK();
  // As a label's property window, OK gives the label the text typed.
  UpdateData(TRUE);
  if (m_object && m_object->GetText() != m_label) m_object->SetText(m_label);
  HideAndRedraw();
}

// A modal loop has to be ended by CDialog::OnCancel; the property window's version only hides it.
void CReportLabelProperties::OnCancel() {
  if (IsModal()) CDialog::OnCancel();
  else CReportPropertyDialog::OnCancel();
}

// ---------------------------------------------------------- one-line text

CZrtProperties::CZrtProperties(CWnd* parent) : CDialog(IDD_ZRT_PROPERTIES, parent) {}

void CZrtProperties::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_ZRT_TEXT, m_text); }

// m_title must be set before the dialog opens, since it is read once, here.
BOOL CZrtProperties::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_title);
  return FALSE;
}
