/*
 * Paints a coloured band with a caption and an optional icon, along whichever side m_position
 * names. OnPaint composes the band in a memory bitmap: DrawBackground fills it and adds the
 * border, then DrawCaption places the icon and writes the text in the space left. In left and
 * right bands the caption is turned to run along the band, and gradient and icon follow its
 * direction. The public fields are read at each painting, so a change to them shows only after the
 * window is invalidated.
 */
#include "ui/dialogs/WndBanner.h"

#include "platform/window/PaintDC.h"

IMPLEMENT_DYNAMIC(CWndBanner, CWnd)

BEGIN_MESSAGE_MAP(CWndBanner, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CWndUtil::RegisterWndClass() {
  WNDCLASS wc{};
  // A class already registered under this name is taken as it is, so many banners can share one.
  if (GetClassInfo(AfxGetInstanceHandle(), m_className, &wc)) return TRUE;
  // The redraw styles repaint the whole band on a size change; a gradient or a centred icon would
  // otherwise keep parts of its old layout.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = m_className;
  if (!RegisterClass(&wc)) AfxThrowResourceException();
  return TRUE;
}

void FillGradient(CDC* dc, const CRect& r, COLORREF from, COLORREF to, bool vertical) {
  // Vertex channels have 16 bits, so each 8-bit value moves to the high byte: 255 becomes 0xFF00.
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<WORD>(GetRValue(from) << 8), static_cast<WORD>(GetGValue(from) << 8),
                     static_cast<WORD>(GetBValue(from) << 8), 0},
                    {r.right, r.bottom, static_cast<WORD>(GetRValue(to) << 8), static_cast<WORD>(GetGValue(to) << 8),
                     static_cast<WORD>(GetBValue(to) << 8), 0}};
  // The mesh names the two vertices, upper left and lower right, that span the rectangle.
  GRADIENT_RECT mesh{0, 1};
  dc->GradientFill(v, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

CWndBanner::CWndBanner() : CWndUtil("WndBanner") {
  RegisterWndClass();
  CFont font;
  // The size is in tenths of a point, so 110 is 11 points. Only the description is kept, because
  // DrawCaption builds its font from it with the angle the band needs.
  font.CreatePointFont(110, "Tahoma Bold");
  font.GetLogFont(&m_font);
}

CWndBanner::~CWndBanner() {
  // Icon and pattern are freed only when flagged as owned; otherwise they remain the caller's.
  if (m_iconOwned && m_icon) DestroyIcon(m_icon);
  if (m_patternOwned) delete m_pattern;
  if (m_hWnd) DestroyWindow();
}

BOOL CWndBanner::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("WndBanner", "CWndBanner", style, rect, parent, id);
}

// Each call also resets the icon's position, so a caller who wants another sets m_iconPosition
// afterwards. False means that the icon's size could not be found; the icon is held all the same.
bool CWndBanner::SetIcon(HICON icon) {
  if (m_iconOwned && m_icon) DestroyIcon(m_icon);
  m_icon = icon;
  m_iconOwned = icon != nullptr;
  m_iconPosition = BANNER_ICON_FAR | BANNER_ICON_CENTER;
  if (!icon) {
    m_iconSize = CSize();
    return true;
  }
  m_iconSize = GetIconSize(icon);
  if (m_iconSize.cx <= 0 || m_iconSize.cy <= 0) return false;
  if (m_hWnd) Invalidate(TRUE);
  return true;
}

// Reports the background as erased without painting, since a separate erase before OnPaint would
// flicker.
BOOL CWndBanner::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndBanner::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Drawn off screen and copied once, so that the band never flickers.
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  // At least one pixel each way, so that an empty client area still gets a bitmap.
  bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
  memory.SelectObject(&bitmap);
  DrawBackground(&memory, client);
  DrawCaption(&memory, client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CWndBanner::DrawBorder(CDC* dc, int left, int top, int right, int bottom) {
  if (!m_edge) return;
  CPen pen(PS_SOLID, 1, m_edgeColor);
  CPen* old = dc->SelectObject(&pen);
  // Right and bottom lie just outside the band, hence the - 1. LineTo leaves out its last pixel,
  // and the bottom line supplies the lower right corner.
  dc->MoveTo(right - 1, top);
  dc->LineTo(right - 1, bottom);
  dc->MoveTo(left, top);
  dc->LineTo(left, bottom);
  dc->MoveTo(left, bottom - 1);
  dc->LineTo(right, bottom - 1);
  dc->MoveTo(left, top);
  dc->LineTo(right, top);
  // The pen must be out of the context before it is destroyed at the end of the function.
  dc->SelectObject(old);
}

void CWndBanner::DrawBackground(CDC* dc, CRect rect) {
  if (m_style == BANNER_SOLID || (m_style == BANNER_GRADIENT && m_color1 == m_color2)) {
    dc->FillSolidRect(&rect, m_color1);
  } else if (m_style == BANNER_GRADIENT) {
    // A left caption reads upwards, so the colours are swapped to keep m_color1 at its start, as
    // in the other bands.
    if (m_position & BANNER_LEFT) FillGradient(dc, rect, m_color2, m_color1, true);
    else if (m_position & BANNER_RIGHT) FillGradient(dc, rect, m_color1, m_color2, true);
    else FillGradient(dc, rect, m_color1, m_color2, false);
  } else if (m_style == BANNER_PATTERN) {
    if (m_pattern) {
      CDC source;
      source.CreateCompatibleDC(dc);
      source.SelectObject(m_pattern);
      CSize tile = m_pattern->GetSize();
      // Starts one pixel outside the band. The tests for a positive tile size keep an empty bitmap
      // from looping for ever.
      for (int y = rect.top - 1; tile.cy > 0 && y < rect.bottom + 1; y += tile.cy)
        for (int x = rect.left - 1; tile.cx > 0 && x < rect.right + 1; x += tile.cx)
          dc->BitBlt(x, y, tile.cx, tile.cy, &source, 0, 0, SRCCOPY);
    }
  } else {
    return;
  }
  DrawBorder(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Takes the icon's space out of the caller's rectangle, so that the caption starts clear of it.
// The first choice in each branch sets the place along the caption, FAR being where the text
// begins; the second sets the place across it. When several bits are set, the one tested first
// wins.
void CWndBanner::DrawBandIcon(CDC* dc, CRect& rect) {
  const int W = m_iconSize.cx, H = m_iconSize.cy, mx = m_marginX, my = m_marginY;
  int x = 0, y = 0;
  int& L = rect.left;
  int& T = rect.top;
  int& R = rect.right;
  int& B = rect.bottom;
  if (m_position & BANNER_LEFT) {
    if (m_iconPosition & BANNER_ICON_FAR) {
      y = B - my - H;
      B = y;
    } else if (m_iconPosition & BANNER_ICON_NEAR) {
      y = T + my;
      T = y;
      x = L;
    }
    if (m_iconPosition & BANNER_ICON_START) x = L;
    else if (m_iconPosition & BANNER_ICON_CENTER) x = (R + L) / 2 - W / 2;
    else if (m_iconPosition & BANNER_ICON_END) x = R - W - 1;
  } else if (m_position & BANNER_RIGHT) {
    if (m_iconPosition & BANNER_ICON_FAR) {
      y = T + my;
      T = y + H;
    } else if (m_iconPosition & BANNER_ICON_NEAR) {
      x = L;
      y = B - my - H;
      B = y;
    }
    if (m_iconPosition & BANNER_ICON_START) x = R - W;
    else if (m_iconPosition & BANNER_ICON_CENTER) x = (R + L) / 2 - W / 2;
    else if (m_iconPosition & BANNER_ICON_END) x = L + 1;
  } else {
    if (m_iconPosition & BANNER_ICON_FAR) {
      // With the band at 0, a margin of 5 and an icon 16 wide, the icon stands at 5 and the
      // caption's space begins at 21.
      x = L + mx;
      L = x + W;
      y = T;
    } else if (m_iconPosition & BANNER_ICON_NEAR) {
      x = R - mx - W;
      R = x;
      y = T;
    }
    if (m_iconPosition & BANNER_ICON_START) y = T + 1;
    else if (m_iconPosition & BANNER_ICON_CENTER) y = (B + T) / 2 - H / 2;
    else if (m_iconPosition & BANNER_ICON_END) y = B - H - 1;
  }
  DrawState(dc, x, y, W, H, m_icon, DST_ICON);
}

// The rectangle is a copy, so what the icon takes from it does not reach OnPaint.
void CWndBanner::DrawCaption(CDC* dc, CRect rect) {
  if (m_icon) DrawBandIcon(dc, rect);
  if ((m_position & BANNER_TOP) && m_captionByDrawText) {
    // Without a transparent mode the letters would stand on blocks of the background colour
    // instead of the gradient or pattern.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF color = dc->SetTextColor(m_captionColor);
    rect.DeflateRect(m_marginX, m_marginY);
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* old = dc->SelectObject(&font);
    dc->DrawText(m_caption, &rect, m_drawTextFormat);
    dc->SelectObject(old);
    dc->SetBkMode(mode);
    dc->SetTextColor(color);
    return;
  }
  // Turned in a copy, so that m_font stays level for the next painting.
  LOGFONT lf = m_font;
  int x, y;
  if (m_position & BANNER_LEFT) {
    // Angles are in tenths of a degree: 900 turns the text to run upwards, so it starts at the
    // bottom. In a band 50 by 200 with margins 5 and 3 that is the point 5, 197.
    lf.lfEscapement = lf.lfOrientation = 900;
    x = rect.left + m_marginX;
    y = rect.bottom - m_marginY;
  } else if (m_position & BANNER_RIGHT) {
    // Runs downwards from the top right; the same band gives 45, 3.
    lf.lfEscapement = lf.lfOrientation = -900;
    x = rect.right - m_marginX;
    y = rect.top + m_marginY;
  } else {
    // Top and bottom bands, and bands without a position, start at the top left.
    lf.lfEscapement = lf.lfOrientation = 0;
    x = rect.left + m_marginX;
    y = rect.top + m_marginY;
  }
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF color = dc->SetTextColor(m_captionColor);
  dc->TextOut(x, y, m_caption);
  dc->SetBkMode(mode);
  dc->SetTextColor(color);
  dc->SelectObject(old);
}
