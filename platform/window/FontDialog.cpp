/*
 * Lets the user edit a private copy of a font: the constructor copies the caller's LOGFONT,
 * OnInitDialog turns it into control states, and OnOK reads the controls back once the input
 * passes its check. The template is registered while static objects are built, so the dialog can
 * later be found by its id. Table positions double as combo box positions, which ties the weight
 * table to both methods.
 */
#include "platform/window/FontDialog.h"

#include <cmath>
#include <cstdlib>

#include "platform/draw/DC.h"
#include "platform/window/Controls.h"
#include "platform/window/DialogRows.h"

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

namespace {

const char* const kFaces[] = {"Arial", "Arial Narrow", "Courier New", "Tahoma", "Times New Roman", "Verdana"};

struct Weight {
  const char* name;
  int weight;
};
// OnInitDialog adds these in order and OnOK indexes the table with the selected position, so the
// list must stay unsorted. Normal must stay second, because the fallback selection is 1.
const Weight kWeights[] = {{"Maigre", 300}, {"Normal", 400}, {"Demi-gras", 600}, {"Gras", 700}, {"Extra-gras", 800}};

struct NamedColor {
  const char* name;
  COLORREF color;
};
// The sixteen colours the platform's dialog offers.
const NamedColor kColors[] = {
    {"Noir", RGB(0, 0, 0)},         {"Marron", RGB(128, 0, 0)},     {"Vert", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},    {"Bleu marine", RGB(0, 0, 128)}, {"Violet", RGB(128, 0, 128)},
    {"Sarcelle", RGB(0, 128, 128)}, {"Gris", RGB(128, 128, 128)},   {"Argent", RGB(192, 192, 192)},
    {"Rouge", RGB(255, 0, 0)},      {"Citron vert", RGB(0, 255, 0)}, {"Jaune", RGB(255, 255, 0)},
    {"Bleu", RGB(0, 0, 255)},       {"Fuchsia", RGB(255, 0, 255)},  {"Aqua", RGB(0, 255, 255)},
    {"Blanc", RGB(255, 255, 255)},
};

DialogTemplate FontTemplate() {
  DialogTemplate t;
  t.id = IDD_FONT_DIALOG;
  t.caption = "Police";
  t.cx = 250;
  t.cy = 150;
  // Each label stands just before its field, where FieldLabel looks for it.
  t.controls = {
      row::Label("&Police :", 7, 7, 100),
      row::ComboBox(IDC_FONT_FACE, 7, 17, 100, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL),
      row::Label("St&yle :", 114, 7, 70),
      row::ComboBox(IDC_FONT_WEIGHT, 114, 17, 70, 80),
      row::Check(IDC_FONT_ITALIC, "&Italique", 114, 34, 70),
      row::Label("&Taille :", 191, 7, 50),
      row::Edit(IDC_FONT_SIZE, 191, 17, 50),
      row::Group("Effets", 7, 52, 130, 70),
      row::Check(IDC_FONT_STRIKEOUT, "&Barré"_w, 13, 64, 60),
      row::Check(IDC_FONT_UNDERLINE, "&Souligné"_w, 13, 78, 60),
      row::Label("&Couleur :", 13, 94, 60),
      row::ComboBox(IDC_FONT_COLOR, 13, 104, 118, 80),
      row::Ok("OK", 144, 129),
      row::Cancel("Annuler", 197, 129),
  };
  return t;
}

const DialogTemplateRegistration kRegistration(FontTemplate());

// The cast is unchecked: pass only ids that the template gives to a combo box.
CComboBox* Combo(CWnd* dialog, int id) { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); }

}  // namespace

// The sign of the height is dropped before conversion: at 96 pixels per inch, -13 is 9.75 points,
// which rounds to 10 and is kept as 100 tenths.
CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd* parent)
    : CDialog(IDD_FONT_DIALOG, parent) {
  m_cf.Flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
  if (initial) m_lf = *initial;
  // Points at the object's own copy, so the caller's LOGFONT is never written through it.
  m_cf.lpLogFont = &m_lf;
  // Shown in whole points, as the platform rounds a character height.
  m_cf.iPointSize = static_cast<int>(std::lround(std::abs(m_lf.lfHeight) * 72.0 / kScreenPixelsPerInch)) * 10;
}

BOOL CFontDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* face = Combo(this, IDC_FONT_FACE);
  for (const char* f : kFaces) face->AddString(f);
  // Set as text rather than selected, so a face outside the list still shows.
  face->SetWindowText(m_lf.lfFaceName);
  CComboBox* weight = Combo(this, IDC_FONT_WEIGHT);
  // A weight that the table lacks, such as 500, leaves Normal selected; 0 also counts as Normal.
  int chosen = 1;
  for (int i = 0; i < static_cast<int>(std::size(kWeights)); ++i) {
    weight->AddString(kWeights[i].name);
    if (kWeights[i].weight == m_lf.lfWeight || (m_lf.lfWeight == 0 && kWeights[i].weight == FW_NORMAL)) chosen = i;
  }
  weight->SetCurSel(chosen);
  CheckDlgButton(IDC_FONT_ITALIC, m_lf.lfItalic ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(IDC_FONT_SIZE, static_cast<UINT>(m_cf.iPointSize / 10));
  CheckDlgButton(IDC_FONT_STRIKEOUT, m_lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_FONT_UNDERLINE, m_lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
  CComboBox* color = Combo(this, IDC_FONT_COLOR);
  int colorIndex = -1;
  for (const NamedColor& c : kColors) {
    const int i = color->AddString(c.name);
    color->SetItemData(i, c.color);
    if (c.color == m_cf.rgbColors) colorIndex = i;
  }
  // A colour outside the table gets an entry of its own, so OK without a new choice gives the same
  // colour back.
  if (colorIndex < 0) {
    colorIndex = color->AddString("Personnalisée"_w);
    color->SetItemData(colorIndex, m_cf.rgbColors);
  }
  color->SetCurSel(colorIndex);
  if (!(m_cf.Flags & CF_EFFECTS))
    for (int id : {IDC_FONT_STRIKEOUT, IDC_FONT_UNDERLINE, IDC_FONT_COLOR}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  return TRUE;
}

void CFontDialog::OnOK() {
  CString face, size;
  GetDlgItemText(IDC_FONT_FACE, face);
  face.Trim();
  GetDlgItemText(IDC_FONT_SIZE, size);
  // Text that is no number reads as 0 and is refused by the range check below.
  const double points = std::atof(size.GetString());
  if (face.IsEmpty() || points < 1 || points > 1638) {
    MessageBox("La taille doit être un nombre compris entre 1 et 1638."_w, "Police",
               MB_OK | MB_ICONEXCLAMATION);
    // Returns before any field is written and without EndDialog: the dialog stays open and the
    // font is unchanged.
    return;
  }
  m_lf.SetFaceName(face);
  const int weight = Combo(this, IDC_FONT_WEIGHT)->GetCurSel();
  m_lf.lfWeight = weight >= 0 ? kWeights[weight].weight : FW_NORMAL;
  m_lf.lfItalic = IsDlgButtonChecked(IDC_FONT_ITALIC) ? 1 : 0;
  m_cf.iPointSize = static_cast<int>(std::lround(points * 10));
  // Tenths of a point to pixels, where 720 is 72 points times 10 and 360 rounds to nearest. At 96
  // pixels per inch, 10 points give (9600 + 360) / 720 = 13, stored as -13 because a negative
  // height means character height.
  m_lf.lfHeight = -((m_cf.iPointSize * kScreenPixelsPerInch + 360) / 720);
  // Without CF_EFFECTS these controls are hidden, and the initial effects and colour are kept.
  if (m_cf.Flags & CF_EFFECTS) {
    m_lf.lfStrikeOut = IsDlgButtonChecked(IDC_FONT_STRIKEOUT) ? 1 : 0;
    m_lf.lfUnderline = IsDlgButtonChecked(IDC_FONT_UNDERLINE) ? 1 : 0;
    CComboBox* color = Combo(this, IDC_FONT_COLOR);
    if (color->GetCurSel() >= 0) m_cf.rgbColors = static_cast<COLORREF>(color->GetItemData(color->GetCurSel()));
  }
  EndDialog(IDOK);
}
