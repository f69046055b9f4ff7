/*
 * Lets the user place the logos of one context section on a preview page and writes them back as
 * numbered lines. BuildLogos resolves each line to a rectangle, adds a picture for it and keeps
 * the line's original text in m_lines under the picture's pointer. SaveLogos converts the
 * rectangles back to anchored offsets, preferring the kept text where nothing changed, then saves
 * the store and notifies the parent. The page's modified flag links the steps: it is cleared after
 * loading and after a successful save, and Close asks its question only when it is set.
 */
#include "editions/config/ReportPreviewLogoDialog.h"

#include <cstdlib>

#include "editionfiles/EditionFileName.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "preview/ReportEntityPicture.h"
#include "preview/ScreenResolution.h"
#include "print/LytReport.h"

IMPLEMENT_DYNAMIC(CReportPreviewLogoDialog, CReportPreviewDialog)

CReportPreviewLogoDialog::CReportPreviewLogoDialog(const char* contextFile, CWnd* parent, const char* section)
    : CReportPreviewDialog(parent, PREVIEW_ALL), m_section(section ? section : "") {
  // Either pointer may be null; an empty string then stands in for it.
  m_context.Load(ResolveEditionFileName(contextFile ? contextFile : ""));
}

CReportPreviewLogoDialog::~CReportPreviewLogoDialog() = default;

BOOL CReportPreviewLogoDialog::OnInitDialog() {
  CReportPreviewDialog::OnInitDialog();
  GetEditor().m_marginsVisible = 1;
  BuildLogos();
  SetMode(1);
  CenterOnScreen();
  return TRUE;
}

void CReportPreviewLogoDialog::BuildLogos() {
  // Paper, orientation and margins go in before the geometry is computed, because GetLogoGeometry
  // is given the page's width and height.
  GetEditor().m_paper = m_context.GetFormat();
  SetPageOrientation(m_context.GetPaperOrientation());
  SetPageMargins(m_context.GetLeft(), m_context.GetTop(), m_context.GetRight(), m_context.GetBottom());
  m_context.GetLogo(m_section);
  m_context.GetLogoGeometry(GetPageWidth(), GetPageHeight());
  const CSqlTable& logos = m_context.GetLogoTable();
  CDiagramEntityContainer* page = GetEditor().GetPage(GetEditor().m_insertPage);
  for (int r = 0; r < logos.GetNbRows(); ++r) {
    // Column names that differ by case are different data here: "x" and "y" are read as numbers to
    // place the picture, while "X" and "Y" below are kept as text for writing back.
    const int x = logos.GetLong("x", r), x2 = logos.GetLong("x2", r), y = logos.GetLong("y", r);
    int y2 = logos.GetLong("y2", r);
    const CString file = logos.GetString("Ref", r);
    // An automatic height follows the image's proportions. With x = 100, x2 = 500, y = 50 and an
    // image of 800 by 400, the height is 400 / 800 * 400 = 200 and y2 becomes 250. If no width is
    // found, y2 keeps the LYT_AUTO mark, which is passed on below without conversion to pixels.
    if (y2 == LYT_AUTO) {
      int w = 0, h = 0;
      GetImageSize(file, w, h);
      if (w > 0) y2 = y + static_cast<int>(static_cast<double>(x2 - x) / w * h);
    }
    auto* picture = new CReportEntityPicture;
    picture->SetLeft(GetEditor().ToPixels(x));
    picture->SetRight(GetEditor().ToPixels(x2));
    picture->SetTop(GetEditor().ToPixels(y));
    picture->SetBottom(y2 == LYT_AUTO ? y2 : GetEditor().ToPixels(y2));
    picture->m_anchor = atoi(logos.GetString("Anchor", r));
    picture->SetFileName(file);
    picture->m_border = 0;
    picture->SetSection("LOGO");
    picture->SetDockable(TRUE);
    page->Add(picture);
    LogoLine& line = m_lines[picture];
    line.style = logos.GetString("Context", r);
    line.x = logos.GetString("X", r);
    line.y = logos.GetString("Y", r);
    line.width = logos.GetString("Width", r);
    line.height = logos.GetString("Height", r);
    // Taken in pixels from the picture itself, so SaveLogos can compare rectangles exactly, with
    // no rounding from a change of units.
    line.placed = picture->GetRect();
    line.anchor = picture->m_anchor;
    line.anchorText = logos.GetString("Anchor", r);
  }
  // Adding the pictures is not an edit by the user; with the flag left set, Close would ask to
  // save an untouched page.
  page->SetModified(FALSE);
}

void CReportPreviewLogoDialog::AnchorOffsets(int anchor, int left, int top, int right, int bottom, int W, int H,
                                             int& x, int& y) {
  // Offsets run inwards from the anchored edge, and from the centred position for the middle
  // anchors. On a page 2100 wide, a logo from 850 to 1250 has width 400 and across = 850 - 850 =
  // 0, so it is centred; with anchor 3 the same logo gives x = 2100 - 1250 = 850.
  const int width = right - left, height = bottom - top;
  const int across = left - (W - width) / 2, down = top - (H - height) / 2;
  switch (anchor) {
    case 2: x = across; y = top; break;
    case 3: x = W - right; y = top; break;
    case 4: x = W - right; y = down; break;
    case 5: x = W - right; y = H - bottom; break;
    case 6: x = across; y = H - bottom; break;
    case 7: x = left; y = H - bottom; break;
    case 8: x = left; y = down; break;
    case 9: x = across; y = down; break;
    default: x = left; y = top; break;
  }
}

bool CReportPreviewLogoDialog::SaveLogos() {
  const int W = GetPageWidth(), H = GetPageHeight();
  CSqlIniFile& store = m_context.GetStore();
  CDiagramEntityContainer* page = GetEditor().GetPage(GetEditor().m_shownPage);
  int n = 0;
  for (int i = 0; page && i < page->GetSize(); ++i) {
    auto* picture = dynamic_cast<CReportEntityPicture*>(page->GetAt(i));
    // Other entities are passed over before n is raised, so the pictures are numbered from 1
    // without gaps.
    if (!picture || picture->GetType() != "picture") continue;
    ++n;
    const CRect r = picture->GetRect();
    const int left = GetEditor().FromPixels(r.left), top = GetEditor().FromPixels(r.top);
    const int right = GetEditor().FromPixels(r.right), bottom = GetEditor().FromPixels(r.bottom);
    int x = 0, y = 0;
    AnchorOffsets(picture->m_anchor, left, top, right, bottom, W, H, x, y);
    CString xs, ys, widths, heights, anchor;
    xs.Format("%d", x);
    anchor.Format("%d", picture->m_anchor);
    ys.Format("%d", y);
    widths.Format("%d", right - left);
    heights.Format("%d", bottom - top);
    CString style;
    auto read = m_lines.find(picture);
    // A picture with no kept line is written with its measured values and an empty style.
    if (read != m_lines.end()) {
      const LogoLine& line = read->second;
      style = line.style;
      if (picture->m_anchor == line.anchor) anchor = line.anchorText;
      // Size and place are kept separately. A logo that was only moved keeps a width such as "12%"
      // but gets a new numeric x and y. The place text also needs an unchanged size and anchor,
      // since the offsets are worked out from both.
      const bool sameSize = r.Width() == line.placed.Width() && r.Height() == line.placed.Height();
      if (sameSize) {
        widths = line.width;
        heights = line.height;
      }
      if (sameSize && r.TopLeft() == line.placed.TopLeft() && picture->m_anchor == line.anchor) {
        xs = line.x;
        ys = line.y;
      }
    }
    CString value, key;
    value.Format("%s|%s|%s|%s|%s|%s|%s|", MakeAppRelativePath(picture->GetFileName()).GetString(), xs.GetString(),
                 ys.GetString(), widths.GetString(), heights.GetString(), anchor.GetString(), style.GetString());
    key.Format("LOGO%-d", n);
    store.SetValue(m_section, key, value);
  }
  // Removes the lines left over when there are now fewer logos: with three pictures and five old
  // lines, LOGO4 and LOGO5 go and the loop ends at the missing LOGO6.
  for (int k = n + 1;; ++k) {
    CString key;
    key.Format("LOGO%-d", k);
    if (!store.HasKey(m_section, key)) break;
    store.DeleteKey(m_section, key);
  }
  if (store.IsDirty() && !store.Save()) {
    ShowMessageBox("Enregistrement des logos impossible : le fichier " + m_context.GetFileName() +
                       " ne peut pas être écrit !\nLes positions ne sont pas enregistrées."_w,
                   "Positionnement des Logos", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (page) page->SetModified(FALSE);
  if (m_pParentWnd && m_pParentWnd->m_hWnd) {
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = 0;
    header.code = kLogoSavedNotification;
    // SendMessage returns after the parent has handled the notification, so a header on the stack
    // lives long enough.
    m_pParentWnd->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  }
  return true;
}

// The result can be dropped: after a failed save the page is still marked modified, so Close will
// ask again.
void CReportPreviewLogoDialog::Save() { SaveLogos(); }

void CReportPreviewLogoDialog::Close() {
  CDiagramEntityContainer* page = GetEditor().GetPage(GetEditor().m_shownPage);
  if (page && page->IsModified()) {
    // The second button is the default, so pressing Enter answers No and closes without saving.
    const int answer = ShowMessageBox("Voulez vous enregister les modifications avant de fermer ?",
                                      "Information Modification ?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    // A file that cannot be written keeps the window and its places.
    if (answer == IDYES && !SaveLogos()) return;
  }
  CReportPreviewDialog::Close();
}
