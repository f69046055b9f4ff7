/*
 * Gives dialogs a title record and a full repaint after each resize. The constructor fills the
 * record's colours, margins and icon, and OnInitDialog adds the texts once the window has its
 * caption. CSideBanner frees its icon and pattern only when the matching owned flag is set.
 */
#include "ui/dialogs/MyDialog.h"

IMPLEMENT_DYNAMIC(CMyDialog, CResizingDialog)

const char* const kNivaloVersion = "21.1f";

namespace {
constexpr UINT kTitleIcon = 1095;

// The size is in tenths of a point, so 110 means 11 points. The font exists only long enough to
// read its description back.
LOGFONT PointFont(int tenths, const char* face) {
  CFont font;
  font.CreatePointFont(tenths, face);
  LOGFONT lf;
  font.GetLogFont(&lf);
  return lf;
}
}  // namespace

CSideBanner::CSideBanner() : m_titleFont(PointFont(110, "Tahoma Bold")), m_subtitleFont(PointFont(90, "Tahoma Bold")) {}

CSideBanner::~CSideBanner() {
  if (m_iconOwned && m_icon) DestroyIcon(m_icon);
  if (m_patternOwned) delete m_pattern;
}

void CSideBanner::SetIcon(HICON icon) {
  // An owned icon is destroyed when another replaces it; a null icon leaves nothing owned.
  if (m_iconOwned && m_icon) DestroyIcon(m_icon);
  m_icon = icon;
  m_iconOwned = icon != nullptr;
  m_iconPosition = BANNER_ICON_FAR | BANNER_ICON_CENTER;
  m_iconSize = GetIconSize(icon);
}

BEGIN_MESSAGE_MAP(CMyDialog, CResizingDialog)
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CMyDialog::CMyDialog(UINT templateId, CWnd* parent) : CResizingDialog(templateId, parent) {
  m_banner.m_style = BANNER_GRADIENT;
  m_banner.m_marginLeft = 5;
  m_banner.m_marginTop = 2;
  m_banner.m_marginRight = 5;
  m_banner.m_marginBottom = 2;
  // COLORREF values run blue, green, red from the high byte, so 0xFF8000 is a light blue and
  // 0x00FFFF below is yellow.
  m_banner.m_color1 = 0xFF8000;
  m_banner.m_color2 = 0x800000;
  m_banner.m_titleColor = 0x00FFFF;
  m_banner.m_subtitleColor = 0x00C0FF;
  m_banner.SetIcon(LoadIcon(AfxGetResourceHandle(), kTitleIcon));
  // Resource icons belong to the module, not to the record.
  m_banner.m_iconOwned = false;
}

BOOL CMyDialog::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Copied once, so a later change of the window's caption does not reach the record.
  GetWindowText(m_banner.m_title);
  m_banner.m_subtitle = CString("NIVALO Version ") + kNivaloVersion;
  return TRUE;
}

void CMyDialog::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  if (m_initialised && type != SIZE_MINIMIZED) Invalidate(TRUE);
}

void CMyDialog::OnPaint() { CResizingDialog::OnPaint(); }
