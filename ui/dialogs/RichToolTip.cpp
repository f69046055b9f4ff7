/*
 * Shows formatted texts in tips by laying them out on a report canvas that is a child of the tip
 * window. Both kinds of tip prepare the canvas with SetUpCanvas and measure each text with
 * RenderTipText before sizing their window. The free popup is created on its first ShowText and
 * hides itself under the mouse. The tooltip control takes its text in OnShow and puts the canvas
 * over the text area in OnCustomDraw; both handlers leave texts without a leading "[" to the
 * standard control.
 */
#include "ui/dialogs/RichToolTip.h"

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "preview/ReportEditor.h"

IMPLEMENT_DYNAMIC(advToolTip, CWnd)
IMPLEMENT_DYNAMIC(advToolTipCtrl, CToolTipCtrl)

namespace {

constexpr UINT kCanvasId = 1;

void SetUpCanvas(CReportEditor& canvas, CWnd* parent, COLORREF background) {
  // The context's margins are those of every page the tip opens; in pixels
  // once the unit is set.
  CLytContext& context = canvas.m_context;
  context.m_marginLeft = context.m_marginTop = context.m_marginRight = context.m_marginBottom = 4;
  // The size is provisional; each tip moves the canvas once its text has been measured.
  canvas.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, kCanvasId);
  canvas.SetUnit(UNIT_PIXEL);
  canvas.m_gridVisible = 0;
  canvas.m_marginsVisible = 0;
  // The page is the whole tip: it takes the tip's colour too.
  canvas.m_backgroundColor = background;
  canvas.m_paperColor = background;
}

}  // namespace

// Earlier pages are dropped first, so the extent is that of this text alone. Without a page the
// size is empty.
CSize RenderTipText(CReportEditor& canvas, const CString& text) {
  canvas.RemoveAllPages();
  canvas.NextPage();
  canvas.AddText(text);
  CDiagramEntityContainer* page = canvas.CDiagramEditor::GetPage();
  return page ? page->GetExtent() : CSize();
}

// advToolTip

BEGIN_MESSAGE_MAP(advToolTip, CWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

advToolTip::advToolTip() = default;
advToolTip::~advToolTip() {
  // The canvas window is a child of the tip and goes first, while both objects still exist.
  if (m_canvas && m_canvas->m_hWnd) m_canvas->DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL advToolTip::Create(CWnd* owner) {
  WNDCLASS wc{};
  // Registered by the first popup only; later ones find the class already there.
  if (!GetClassInfo(AfxGetInstanceHandle(), "advToolTip", &wc)) {
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "advToolTip";
    RegisterClass(&wc);
  }
  m_ownerDialog = owner;
  constexpr int kDefault = static_cast<int>(0x80000000u);
  // Position and size are left open because ShowText sets both before the popup is seen.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "advToolTip", "", WS_POPUP | WS_BORDER, kDefault, kDefault, kDefault,
                kDefault, nullptr, nullptr))
    return FALSE;
  // Made after the popup, which must exist to be its parent. When creation fails there is no
  // canvas, and ShowText stops before using it.
  m_canvas = std::make_unique<CReportEditor>();
  SetUpCanvas(*m_canvas, this, GetSysColor(COLOR_INFOBK));
  return TRUE;
}

void advToolTip::ShowText(const CString& text) {
  // No tip appears while no window of this thread has the focus.
  if (!::GetFocus()) return;
  if (!m_hWnd && !Create(m_ownerDialog)) return;
  // A tip already on screen keeps its text; a new one is taken only after it has been hidden.
  if (IsWindowVisible()) return;
  CSize size = RenderTipText(*m_canvas, text);
  POINT cursor;
  GetCursorPos(&cursor);
  SetWindowPos(&wndTopMost, cursor.x, cursor.y + 16, size.cx + 1, size.cy + 1, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Kept in screen coordinates, which is why OnMouseMove converts its point before the test.
  GetWindowRect(&m_shown);
  m_canvas->MoveWindow(0, 0, size.cx, size.cy);
}

void advToolTip::OnMouseMove(UINT flags, CPoint point) {
  // Out of the way once the mouse reaches the popup.
  ClientToScreen(&point);
  if (m_shown.PtInRect(point)) ShowWindow(SW_HIDE);
  CWnd::OnMouseMove(flags, point);
}

// advToolTipCtrl

BEGIN_MESSAGE_MAP(advToolTipCtrl, CToolTipCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT_EX(TTN_SHOW, &advToolTipCtrl::OnShow)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &advToolTipCtrl::OnCustomDraw)
END_MESSAGE_MAP()

advToolTipCtrl::advToolTipCtrl() = default;
advToolTipCtrl::~advToolTipCtrl() {
  if (m_canvas && m_canvas->m_hWnd) m_canvas->DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

int advToolTipCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (CToolTipCtrl::OnCreate(cs) == -1) return -1;
  // Setting a maximum width also lets the control break plain texts into several lines.
  SetMaxTipWidth(GetSystemMetrics(SM_CXSCREEN) / 2);
  m_canvas = std::make_unique<CReportEditor>();
  SetUpCanvas(*m_canvas, this, GetTipBkColor());
  return 0;
}

BOOL advToolTipCtrl::OnShow(NMHDR* header, LRESULT* result) {
  GetWindowText(m_text);
  if (m_text.IsEmpty() || m_text[0] != '[') {
    // A canvas left from an earlier formatted tip would cover the plain text.
    if (m_canvas) m_canvas->ShowWindow(SW_HIDE);
    *result = FALSE;
    return FALSE;
  }
  CSize size = RenderTipText(*m_canvas, m_text);
  // The window is large enough that its text rectangle holds the layout.
  CRect window(0, 0, size.cx, size.cy);
  // TRUE turns a text rectangle into the window rectangle around it; OnCustomDraw goes the other
  // way with FALSE.
  AdjustRect(&window, TRUE);
  POINT cursor;
  GetCursorPos(&cursor);
  SetWindowPos(nullptr, cursor.x, cursor.y + 16, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  *result = TRUE;
  // The TRUE in the result keeps the control from moving the window to its own position; the TRUE
  // returned keeps the notification from going on to the parent.
  return TRUE;
}

void advToolTipCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  if (m_text.IsEmpty() || m_text[0] != '[') return;
  auto* draw = reinterpret_cast<NMTTCUSTOMDRAW*>(header);
  // The control draws first, and asks again afterwards only because of this answer.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYPOSTPAINT;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_POSTPAINT) return;
  CRect r(draw->nmcd.rc);
  AdjustRect(&r, FALSE);
  // Paints over the raw text with its marks, which the control has just drawn.
  if (draw->nmcd.hdc) draw->nmcd.hdc->FillSolidRect(&r, GetTipBkColor());
  m_canvas->MoveWindow(&r);
  m_canvas->ShowWindow(SW_SHOW);
  *result = CDRF_SKIPDEFAULT;
}
