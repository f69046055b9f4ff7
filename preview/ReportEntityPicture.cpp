/*
 * Loads an image file when it is first needed, fits it to the object's rectangle and keeps the
 * object in a layout line. SetFileName drops the loaded image, and LoadImage reads the new file
 * when Draw or FitHeightToImage asks for it. Depending on the fitting mode, Draw changes the
 * object's own rectangle or only the target of the current paint. GetString also writes the
 * offsets of ComputePictureOffsets, which FromString leaves unread.
 */
#include "preview/ReportEntityPicture.h"

#include "platform/Paths.h"
#include "platform/draw/DC.h"
#include "frame/SharedHelpers.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityPicture, CDiagramEntity)

namespace {

double PixelsPerCm() { return GetScreenPpi() / 2.54; }

// In 64 bits: an edge near the int range is some 57 million centimetres.
long long WholeCmTimes100(int pixels) { return static_cast<long long>(pixels / PixelsPerCm()) * 100; }

// A leading ".\" names the program folder.
std::string PictureFile(const CString& name) { return Paths::ForReading(ResolveAppRelativePath(name)); }

}  // namespace

// The anchors run clockwise from 1 at the top left to 8 at the middle left, with 9 in the centre;
// other values count as 1. With edges at 200 and 700 the width is 500: anchor 2 gives x = 200 -
// (2100 - 500) / 2 = -600, and anchor 3 gives 2100 - 500 - 200 = 1400.
PictureOffsets ComputePictureOffsets(const CRect& r, int anchor) {
  const long long L = WholeCmTimes100(r.left), R = WholeCmTimes100(r.right);
  const long long T = WholeCmTimes100(r.top), B = WholeCmTimes100(r.bottom);
  const long long W = R - L, H = B - T;
  const long long pageW = 2100, pageH = 2970;
  long long x = L, y = T;
  switch (anchor) {
    case 2: x = L - (pageW - W) / 2; break;
    case 3: x = pageW - W - L; break;
    case 4: x = pageW - W - L; y = T - (pageH - H) / 2; break;
    case 5: x = pageW - W - L; y = pageH - H - T; break;
    case 6: x = L - (pageW - W) / 2; y = pageH - H - T; break;
    case 7: y = pageH - H - T; break;
    case 8: y = T - (pageH - H) / 2; break;
    case 9: x = L - (pageW - W) / 2; y = T - (pageH - H) / 2; break;
    default: break;
  }
  return PictureOffsets{HoldToInt(x), HoldToInt(y), HoldToInt(W), HoldToInt(H)};
}

CReportEntityPicture::CReportEntityPicture() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("picture");
  SetConstraints(0, 0, -1, -1);
  m_border = s.borderShown;
  m_borderThickness = s.borderThickness;
  m_borderStyle = s.borderStyle;
  m_borderColor = s.borderColor;
  m_propertyDialogId = 6006;
}

CDiagramEntity* CReportEntityPicture::Clone() {
  auto* obj = new CReportEntityPicture;
  obj->Copy(this);
  return obj;
}

void CReportEntityPicture::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  auto* p = dynamic_cast<CReportEntityPicture*>(source);
  if (!p) return;
  m_border = p->m_border;
  m_borderThickness = p->m_borderThickness;
  m_borderStyle = p->m_borderStyle;
  m_borderColor = p->m_borderColor;
  // Goes through the setter so that an image loaded for the old name is dropped; the copy reads
  // the file itself.
  SetFileName(p->m_fileName);
  m_anchor = p->m_anchor;
  // The fitting mode travels too, so that an undo or a paste keeps the look.
  m_adjust = p->m_adjust;
}

void CReportEntityPicture::SetFileName(const CString& name) {
  m_fileName = name;
  m_image.Clear();
}

BOOL CReportEntityPicture::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  const CRect head = GetRect();
  CStringArray f;
  Tokenize(data, ",", f);
  f.SetSize(std::max(f.GetSize(), 6));
  m_border = LeadingInt(f[0]);
  // Centimetres here, unlike the inches of a line's thickness; GetString divides by the same
  // factor.
  m_borderThickness = LayoutLengthPixels(f[1], PixelsPerCm());
  m_borderStyle = LeadingInt(f[2]);
  m_borderColor = static_cast<COLORREF>(LeadingInt(f[3]));
  SetFileName(UnescapeLayoutText(f[4]));
  m_anchor = LeadingInt(f[5]);
  SetRectNormalized(head.left, head.top, head.right, head.bottom);
  return TRUE;
}

CString CReportEntityPicture::GetString() {
  const PictureOffsets o = ComputePictureOffsets(GetRect(), m_anchor);
  CString payload;
  payload.Format(",%i,%f,%i,%i,%s,%-d,%-d,%-d,%-d,%-d", m_border, m_borderThickness / PixelsPerCm(), m_borderStyle,
                 static_cast<int>(m_borderColor), EscapeLayoutText(m_fileName).GetString(), m_anchor, o.x, o.y,
                 o.width, o.height);
  return GetDefaultGetString() + payload;
}

bool CReportEntityPicture::LoadImage() {
  // Only a valid image counts as loaded, so as long as there is none each call tries the file
  // again.
  if (m_image.IsValid()) return true;
  if (m_fileName.IsEmpty()) return false;
  return m_image.Load(PictureFile(m_fileName).c_str());
}

void CReportEntityPicture::FitHeightToImage() {
  if (!LoadImage()) return;
  // Keeps the width and derives the height: a 200 by 100 image in a rectangle 300 wide becomes 150
  // high. The 0LL makes the subtraction 64-bit, so that far apart edges do not overflow.
  SetBottom(HoldToInt(m_top + static_cast<long long>(static_cast<double>(m_image.GetHeight()) /
                                                     m_image.GetWidth() * (0LL + m_right - m_left))));
}

void CReportEntityPicture::Draw(CDC* dc, const CRect& rect) {
  DrawBackground(dc, rect);
  if (m_fileName.IsEmpty()) return;
  LoadImage();
  CRect target = rect;
  if (m_image.IsValid()) {
    const double iw = m_image.GetWidth(), ih = m_image.GetHeight();
    // The fitted rectangle is kept in canvas units, so that it does not
    // depend on the zoom of the paint that computed it.
    switch (m_adjust) {
      case ADJUST_PICTURE_NIL:
        // Changes the object's rectangle but not target, so this paint still fills the rectangle
        // it was given.
        SetRect(m_left, m_top, HoldToInt(0LL + m_left + m_image.GetWidth()),
                HoldToInt(0LL + m_top + m_image.GetHeight()));
        break;
      case ADJUST_PICTURE_WIDTH: {
        const long long w = static_cast<long long>(iw / ih * (0LL + m_bottom - m_top));
        // Only narrows, around the middle: a 200 by 100 image in a box 300 wide and 100 high gets
        // w = 200 and moves in by 50 on each side. The next draw finds the width already right and
        // changes nothing.
        if (w < 0LL + m_right - m_left) {
          const long long left = m_left + (0LL + m_right - m_left - w) / 2;
          SetRect(HoldToInt(left), m_top, HoldToInt(left + w), m_bottom);
        }
        break;
      }
      case ADJUST_PICTURE_HEIGHT: {
        const long long h = static_cast<long long>(ih / iw * (0LL + rect.right - rect.left));
        // Only this paint's target shrinks; the object keeps its rectangle. A 200 by 100 image in
        // 100 by 80 gets h = 50, with 15 free above and below.
        if (h < 0LL + rect.bottom - rect.top) {
          target.top = HoldToInt(rect.top + (0LL + rect.bottom - rect.top - h) / 2);
          target.bottom = HoldToInt(0LL + target.top + h);
        }
        break;
      }
      default: break;
    }
  }
  CPen pen;
  if (m_border) {
    pen.CreatePen(m_borderStyle, ZoomRound(m_zoom * m_borderThickness), m_borderColor);
    dc->SelectObject(&pen);
  } else {
    dc->SelectStockObject(NULL_PEN);
  }
  if (m_image.IsValid()) m_image.Draw(dc, target);
  // Takes the local pen out of the context before its destructor runs.
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
}
