/*
 * Hosts one homologation page inside a resizable dialog. OnInitDialog picks the page class from
 * the activity and discipline codes, and the page creates its own child window while it is
 * constructed. From then on the container only keeps that window over the black frame, which
 * follows the dialog's size through the anchors, and passes the save on to it.
 */
#include "setup/HomologationContainer.h"

#include "editions/menu/EditionEntry.h"
#include "frame/Base.h"
#include "platform/cp1252.h"
#include "setup/HomoloAlp.h"
#include "setup/HomoloFond.h"
#include "setup/HomoloSaut.h"
#include "setup/HomologationPage.h"

IMPLEMENT_DYNAMIC(CHomologationContainer, CMyDialog)

BEGIN_MESSAGE_MAP(CHomologationContainer, CMyDialog)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_HOMOLOGATION_IMPRESSION, &CHomologationContainer::OnPrint)
END_MESSAGE_MAP()

namespace {

DialogTemplate HomologationTemplate() {
  DialogTemplate t;
  t.id = IDD_HOMOLOGATION;
  t.caption = "Homologation Fond / Biathlon / Saut / Combiné Nordique / Roller ski"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  // The frame holds a page's 400 units and its vertical scroll bar.
  t.cx = 430 + kScrollBarUnits;
  t.cy = 330;
  auto add = [&](int id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  add(IDC_HOMOLOGATION_CADRE, "Static", "", SS_BLACKFRAME, 24, 4, 402 + kScrollBarUnits, 300);
  add(IDOK, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 24, 310, 90, 16);
  add(IDC_HOMOLOGATION_IMPRESSION, "Button", "Impression (@F8@)", WS_TABSTOP, 120, 310, 90, 16);
  // The button ends at 336 + 90 = 426 plus the scroll bar, the same right edge as the frame, 24 +
  // 402. The two have to change together.
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 336 + kScrollBarUnits, 310, 90, 16);
  return t;
}
const DialogTemplateRegistration kHomologationReg(HomologationTemplate());

}  // namespace

CHomologationContainer::CHomologationContainer(CWnd* host, CBase* base)
    : CMyDialog(IDD_HOMOLOGATION, host), m_host(host), m_base(base) {
  // The frame stretches both ways while the buttons keep to the bottom; PlacePage copies the
  // frame's rectangle to the page.
  m_anchors.Add(MakeAnchor(IDC_HOMOLOGATION_CADRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_HOMOLOGATION_IMPRESSION, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CHomologationContainer::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CHomologationContainer::OnPrint));
}

CHomologationContainer::~CHomologationContainer() {
  // The page's window is a child of this one: it goes first.
  m_page.reset();
}

void CHomologationContainer::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnEnregistrer);
  DDX_Control(dx, IDC_HOMOLOGATION_IMPRESSION, m_btnImpression);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
}

BOOL CHomologationContainer::OnInitDialog() {
  CMyDialog::OnInitDialog();
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  // Without a base both codes are empty, which leads to the last branch and the alpine page.
  const CString a = m_base ? m_base->GetCodeActivite() : CString();
  const CString d = m_base ? m_base->GetCodeDiscipline() : CString();
  // Has to be tested first, since the next branch takes any "CN": "CN" with discipline "S" gets
  // the jumping page, "CN" with another discipline the cross-country one.
  if (a == "SAUT" || (a == "CN" && d == "S")) {
    SetWindowText("Homologation Saut");
    m_page = std::make_unique<CHomoloSaut>(this, m_base);
  } else if (a == "FOND" || a == "BIATH" || a == "ROL" || a == "SS" || a == "CN") {
    SetWindowText("Homologation Fond / Biathlon / Roller ...");
    m_page = std::make_unique<CHomoloFond>(this, m_base);
  } else {
    const struct {
      const char* activite;
      const char* caption;
    } captions[] = {{"ALP", "Homologation Alpine ..."},
                    {"TM", "Homologation Télémark ..."},
                    {"FS", "Homologation Freestyle ..."},
                    {"SB", "Homologation Snowboard ..."}};
    // An activity missing from this list still gets the alpine page, but the dialog keeps the
    // caption of its template.
    for (const auto& c : captions)
      if (a == c.activite) SetWindowText(cp1252::FromUtf8(c.caption).c_str());
    m_page = std::make_unique<CHomoloAlp>(this, m_base);
  }
  // The handle is null if the page's window could not be created; the page object then stays
  // without being shown.
  if (m_page->m_hWnd) {
    m_page->m_minTrackSize = CSize(0, 0);
    m_page->ShowWindow(SW_SHOW);
  }
  PlacePage();
  return TRUE;
}

// Can be called at any time: it does nothing until the dialog, the page and its window all exist.
void CHomologationContainer::PlacePage() {
  if (!m_initialised || !m_page || !m_page->m_hWnd) return;
  CWnd* frame = GetDlgItem(IDC_HOMOLOGATION_CADRE);
  if (!frame) return;
  CRect r;
  frame->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while a child window is moved in its parent's client
  // coordinates.
  ScreenToClient(&r);
  m_page->MoveWindow(&r, TRUE);
}

void CHomologationContainer::OnSize(UINT type, int cx, int cy) {
  // The base class goes first so that the frame has its new rectangle before PlacePage reads it.
  CMyDialog::OnSize(type, cx, cy);
  if (!m_initialised || type == SIZE_MINIMIZED) return;
  Invalidate(TRUE);
  PlacePage();
  Invalidate(TRUE);
}

void CHomologationContainer::OnOK() {
  if (m_page) m_page->Save();
}

// Does not save first, so entries not yet saved are not written by printing.
void CHomologationContainer::OnPrint() { ShowEditionMenu("_HOMOLOGATION", m_base, this); }
