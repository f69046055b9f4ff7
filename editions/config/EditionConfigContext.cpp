/*
 * Shows and stores the page context of an edition on two dialog pages, one for margins,
 * orientation and paper, one for the band fonts. Both pages reach their values through GetContext,
 * which looks the context up again from the file name, the key prefix and the edition's definition
 * on each call. OnInitDialog copies the context into members, the data exchange moves them to and
 * from the controls, and Apply writes them back, saves the context and then the context's own file
 * if it has one. Fixed tables of control ids tie the templates, the exchange and the value arrays
 * together by index, so their orders must agree.
 */
#include "editions/config/EditionConfigContext.h"

#include "editions/EditionInterface.h"
#include "platform/cp1252.h"
#include "preview/FontStyleEdit.h"

IMPLEMENT_DYNAMIC(CEditionConfigMargin, CEditionConfigChild)
IMPLEMENT_DYNAMIC(CEditionConfigFont, CEditionConfigChild)

const CEditionConfigMargin::Margin CEditionConfigMargin::kMargins[8] = {
    {1939, 1946}, {1940, 1947}, {1941, 1950}, {1942, 1953},
    {1944, 1948}, {1945, 1949}, {1943, 1952}, {1954, 1955},
};

// The row index is shared: row r here is also title r in FontTemplate, m_texts[r], m_borders[r]
// and the r-th font read in OnInitDialog and written in Apply. Moving a row means moving it in all
// of them.
const CEditionConfigFont::Band CEditionConfigFont::kBands[5] = {
    {2051, 2046, 2019}, {1380, 2047, 2020}, {1376, 2048, 2022}, {1382, 2049, 2025}, {1384, 2050, 2026},
};

namespace {

// A key "abc" gives "abc::"; a null or empty key gives an empty prefix, so the values are then not
// tied to one edition.
CString PrefixOf(const char* key) { return key && *key ? CString(key) + "::" : CString(); }

// The pointer leads to the store held by the edition's main part, so it must not outlive the
// edition. Without an edition it is null.
CSqlIniFile* DefinitionOf(CEditionInterface* edition) { return edition ? &edition->m_main.GetStore() : nullptr; }
bool KeepsOwnValues(CEditionInterface* edition) { return edition && edition->KeepsOwnContextValues(); }

DialogTemplate MarginTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_MARGIN;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  const DWORD number = WS_TABSTOP | WS_BORDER | ES_NUMBER;
  // UDS_AUTOBUDDY takes the control created just before as the spin's buddy, so each spin must
  // directly follow its edit below. UDS_SETBUDDYINT then lets the spin write its position into
  // that edit.
  const DWORD spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  const char* groups[] = {"Première Page (1/10 mm)", "Pages Suivantes (1/10 mm)"};
  const char* labels[] = {"Haut", "Bas", "Gauche", "Droite"};
  for (int g = 0; g < 2; ++g) {
    const int x = 4 + 130 * g;
    t.controls.push_back({IDC_STATIC, "Button", cp1252::FromUtf8(groups[g]).c_str(), BS_GROUPBOX, x, 2, 124, 76});
    for (int i = 0; i < 4; ++i) {
      // Group 0 takes margins 0 to 3 and group 1 margins 4 to 7: "Gauche" of the following pages
      // is g = 1, i = 2, entry 6.
      const CEditionConfigMargin::Margin& m = CEditionConfigMargin::kMargins[4 * g + i];
      t.controls.push_back({IDC_STATIC, "Static", labels[i], SS_LEFT, x + 8, 18 + 14 * i, 40, 9});
      t.controls.push_back({static_cast<int>(m.edit), "Edit", "", number, x + 50, 16 + 14 * i, 50, 12});
      t.controls.push_back({static_cast<int>(m.spin), "msctls_updown32", "", spin, 0, 0, 10, 12});
    }
  }
  t.controls.push_back({IDC_STATIC, "Button", "Orientation", BS_GROUPBOX, 4, 84, 124, 44});
  // WS_GROUP starts a set of radio buttons. DDX_Radio needs it on the first button of each set,
  // and the second one, on "A3", keeps the paper choice from clearing the orientation.
  t.controls.push_back({static_cast<int>(IDC_MARGIN_PORTRAIT), "Button", "Portrait",
                        WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 12, 98, 100, 10});
  t.controls.push_back({static_cast<int>(IDC_MARGIN_LANDSCAPE), "Button", "Paysage", BS_AUTORADIOBUTTON, 12, 112, 100, 10});
  t.controls.push_back({IDC_STATIC, "Button", "Format", BS_GROUPBOX, 134, 84, 124, 58});
  t.controls.push_back({static_cast<int>(IDC_MARGIN_A3), "Button", "A3", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                        142, 98, 100, 10});
  t.controls.push_back({static_cast<int>(IDC_MARGIN_A4), "Button", "A4", BS_AUTORADIOBUTTON, 142, 112, 100, 10});
  t.controls.push_back({static_cast<int>(IDC_MARGIN_A5), "Button", "A5", BS_AUTORADIOBUTTON, 142, 126, 100, 10});
  return t;
}
const DialogTemplateRegistration kMarginReg(MarginTemplate());

DialogTemplate FontTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_FONT;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  const char* titles[] = {"Titre", "En-tête", "Rupture", "Ligne ", "Pied de Page"};
  for (int r = 0; r < 5; ++r) {
    const CEditionConfigFont::Band& b = CEditionConfigFont::kBands[r];
    const int y = 8 + 24 * r;
    t.controls.push_back({IDC_STATIC, "Static", cp1252::FromUtf8(titles[r]).c_str(), SS_LEFT, 4, y + 2, 48, 9});
    t.controls.push_back({static_cast<int>(b.edit), "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 54, y, 128, 12});
    t.controls.push_back({static_cast<int>(b.button), "Button", "...", WS_TABSTOP, 184, y, 16, 12});
    t.controls.push_back({static_cast<int>(b.check), "Button", "Quadrillage", WS_TABSTOP | BS_AUTOCHECKBOX, 204, y + 1, 56, 10});
  }
  return t;
}
const DialogTemplateRegistration kFontReg(FontTemplate());

}  // namespace

// ---- "Mise en page "

EditionContext& CEditionConfigMargin::GetContext() {
  return Context(m_fileName, m_prefix, DefinitionOf(m_edition), KeepsOwnValues(m_edition));
}

// A null file name becomes an empty string. The edition pointer is kept as given and used again by
// each GetContext call.
CEditionConfigMargin::CEditionConfigMargin(CWnd* parent, const char* contextFile, const char* key,
                                           CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_MARGIN, parent), m_fileName(contextFile ? contextFile : ""),
      m_prefix(PrefixOf(key)), m_edition(edition) {
  // Read when the page is built, as the pages' stores are.
  GetContext();
}

void CEditionConfigMargin::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 8; ++i) {
    DDX_Control(dx, static_cast<int>(kMargins[i].spin), m_spins[i]);
    DDX_Text(dx, static_cast<int>(kMargins[i].edit), m_margins[i]);
  }
  DDX_Radio(dx, IDC_MARGIN_PORTRAIT, m_orientation);
  DDX_Radio(dx, IDC_MARGIN_A3, m_format);
}

BOOL CEditionConfigMargin::OnInitDialog() {
  EditionContext& c = GetContext();
  // The order is that of kMargins: top, bottom, left, right of the first page, then the same four
  // for the following pages.
  const int values[8] = {c.GetTopFirst(), c.GetBottomFirst(), c.GetLeftFirst(), c.GetRightFirst(),
                         c.GetTop(),      c.GetBottom(),      c.GetLeft(),      c.GetRight()};
  for (int i = 0; i < 8; ++i) m_margins[i] = values[i];
  // The context holds 1 for portrait; any other value selects the second button, "Paysage".
  m_orientation = c.GetPaperOrientation() == 1 ? 0 : 1;
  const int format = c.GetFormat();
  // 8, 9 and 11 are the Windows paper codes of A3, A4 and A5. Any other code shows as A4, and
  // Apply then stores 9 for it.
  m_format = format == 8 ? 0 : format == 11 ? 2 : 1;
  CEditionConfigChild::OnInitDialog();
  // The ranges come after the base call because a spin member has a window only once the data
  // exchange has attached it.
  for (auto& spin : m_spins) spin.SetRange32(0, 9999);
  UpdateData(FALSE);
  return TRUE;
}

void CEditionConfigMargin::Apply() {
  // An edit whose text is no valid integer makes the exchange fail, and then nothing at all is
  // stored.
  if (!UpdateData(TRUE)) return;
  EditionContext& c = GetContext();
  // top, bottom, left, right in the controls' order; written left, right,
  // top, bottom, first page before following pages.
  c.SetLeftFirst(m_margins[2]);
  c.SetLeft(m_margins[6]);
  c.SetRightFirst(m_margins[3]);
  c.SetRight(m_margins[7]);
  c.SetTopFirst(m_margins[0]);
  c.SetTop(m_margins[4]);
  c.SetBottomFirst(m_margins[1]);
  c.SetBottom(m_margins[5]);
  c.SetPaperOrientation(m_orientation == 0 ? 1 : 2);
  const int formats[] = {8, 9, 11};
  // The radio index is -1 when no button of the set is checked; the range test turns that into
  // index 1, A4.
  c.SetFormat(formats[m_format >= 0 && m_format <= 2 ? m_format : 1]);
  SaveContext(c);
  if (CSqlIniFile* own = c.GetOwnFile()) SaveDefinition(*own);
}

// ---- "Police"

EditionContext& CEditionConfigFont::GetContext() {
  return Context(m_fileName, m_prefix, DefinitionOf(m_edition), KeepsOwnValues(m_edition));
}

CEditionConfigFont::CEditionConfigFont(CWnd* parent, const char* contextFile, const char* key,
                                       CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_FONT, parent), m_fileName(contextFile ? contextFile : ""),
      m_prefix(PrefixOf(key)), m_edition(edition) {
  GetContext();
  for (const Band& b : kBands) {
    // When the page is resized, the edit takes up the width while its button and check box keep to
    // the right edge.
    m_anchors.Add(MakeAnchor(b.edit, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
    m_anchors.Add(MakeAnchor(b.button, ANCHOR_RIGHT | ANCHOR_TOP));
    m_anchors.Add(MakeAnchor(b.check, ANCHOR_RIGHT | ANCHOR_TOP));
  }
}

void CEditionConfigFont::DoDataExchange(CDataExchange* dx) {
  for (int r = 0; r < 5; ++r) {
    DDX_Text(dx, static_cast<int>(kBands[r].edit), m_texts[r]);
    DDX_Check(dx, static_cast<int>(kBands[r].check), m_borders[r]);
  }
}

BOOL CEditionConfigFont::OnInitDialog() {
  EditionContext& c = GetContext();
  // "Titre" shows GetHeaderFont and "En-tête" shows GetFirstHeaderFont; Apply writes them back in
  // this same order.
  const CString texts[5] = {c.GetHeaderFont(), c.GetFirstHeaderFont(), c.GetRuptureFont(), c.GetEveryRowFont(),
                            c.GetTrailerFont()};
  for (int r = 0; r < 5; ++r) {
    m_texts[r] = texts[r];
    // A text that begins with the word has no blank before it: no grid.
    m_borders[r] = m_texts[r].Find(" BORDER", 1) >= 1 ? 1 : 0;
  }
  // The members are filled before the base call, so the first exchange already shows the stored
  // texts and grids.
  return CEditionConfigChild::OnInitDialog();
}

BOOL CEditionConfigFont::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED)
    for (int r = 0; r < 5; ++r) {
      if (LOWORD(wParam) == kBands[r].button) {
        OnChooseFont(r);
        return TRUE;
      }
      if (LOWORD(wParam) == kBands[r].check) {
        OnBorderCheck(r);
        return TRUE;
      }
    }
  return CEditionConfigChild::OnCommand(wParam, lParam);
}

void CEditionConfigFont::OnChooseFont(int row) {
  // All rows are read first, since the final UpdateData(FALSE) rewrites every control and would
  // otherwise drop text just typed in another row.
  UpdateData(TRUE);
  // The chooser may take the font tokens away before a cancel: a copy.
  CString text = m_texts[row];
  if (!EditFontSpec(text, false)) return;
  m_texts[row] = text;
  UpdateData(FALSE);
}

void CEditionConfigFont::OnBorderCheck(int row) {
  UpdateData(TRUE);
  CString text = m_texts[row];
  // Each " BORDER" is taken out before one is added, so the word never doubles: "Arial 10 BORDER"
  // becomes "Arial 10" when unchecked and gets the word back at its end when checked.
  text.Replace(" BORDER", "");
  if (m_borders[row]) text += " BORDER";
  m_texts[row] = text;
  UpdateData(FALSE);
}

void CEditionConfigFont::Apply() {
  UpdateData(TRUE);
  EditionContext& c = GetContext();
  // The check boxes have no setting of their own; the grid is stored as the word BORDER inside the
  // font text.
  c.SetHeaderFont(m_texts[0]);
  c.SetFirstHeaderFont(m_texts[1]);
  c.SetRuptureFont(m_texts[2]);
  c.SetEveryRowFont(m_texts[3]);
  c.SetTrailerFont(m_texts[4]);
  SaveContext(c);
  if (CSqlIniFile* own = c.GetOwnFile()) SaveDefinition(*own);
}
