/*
 * Moves and stretches a dialog's controls as its window is resized, and keeps the window's
 * placement in the profile. OnCreate takes the creation size as the minimum, OnInitDialog restores
 * the saved placement and fills the bound controls, and OnSize then shifts the anchored controls
 * by the change since m_lastClientSize. OnDestroy saves the placement before it clears that size
 * state. Key presses pass through PreTranslateMessage to the key bindings before the usual dialog
 * handling sees them.
 */
#include "ui/dialogs/ResizingDialog.h"

#include <algorithm>

#include "platform/Profile.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "sql/SqlField.h"
#include "ui/dialogs/Themes.h"

IMPLEMENT_DYNAMIC(CResizingDialog, CDialog)

BEGIN_MESSAGE_MAP(CResizingDialog, CDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CResizingDialog::CResizingDialog() : CResizingDialog(0, nullptr) {}

// The id is kept because GetPlacementSection builds the profile section from it.
CResizingDialog::CResizingDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_templateId(templateId) {}

CResizingDialog::~CResizingDialog() {
  m_keyBindings.RemoveAll();
  m_boundFields.RemoveAll();
}

// Template id 500 gives "1f4_v2", or "1f4" when the placement name is "v1"; another name is used
// as it stands. OnInitDialog and SavePlacement both ask here, so an override changes reading and
// writing together.
void CResizingDialog::GetPlacementSection(CString& section) {
  if (m_placementName.IsEmpty()) section.Format("%x_v2", m_templateId);
  else if (m_placementName == "v1") section.Format("%x", m_templateId);
  else section = m_placementName;
}

// TRUE carries the controls' text into the columns, FALSE the columns' text into the controls. The
// answer is that of UpdateData alone.
BOOL CResizingDialog::ExchangeData(BOOL save) {
  BOOL result = UpdateData(save);
  // The bound columns are exchanged even when the validation failed.
  for (int i = 0; i < m_boundFields.GetSize(); ++i) {
    CControlField* field = m_boundFields[i];
    CWnd* control = GetDlgItem(field->m_id);
    if (!control || !field->m_column) continue;
    if (save) {
      CString text;
      control->GetWindowText(text);
      field->m_column->Set(text.GetString());
    } else {
      control->SetWindowText(field->m_column->GetText());
    }
  }
  return result;
}

// The area a proportional group shares. Leaving out a scroll bar's width on the right keeps the
// group clear of the size grip.
void CResizingDialog::GetLayoutRect(RECT* rect) {
  CRect r;
  GetClientRect(&r);
  r.left += m_layoutLeftInset;
  if (m_sizeGripShown) r.right -= GetSystemMetrics(SM_CXHSCROLL);
  *rect = r;
}

int CResizingDialog::OnCreate(LPCREATESTRUCT cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
  // The creation size is that of the whole window, frame included, which is also what the minimum
  // track size is measured in.
  m_minTrackSize = CSize(cs->cx, cs->cy);
  return 0;
}

// A control that continues a group takes its width from the nearest earlier proportional control,
// which OnSize has already moved. The anchors of a group must therefore stand in left-to-right
// order.
void CResizingDialog::PlaceProportional(int index, int& left, int& right) {
  const int count = m_anchors.GetSize();
  auto flags = [&](int i) { return m_anchors[i] >> 16; };
  auto exists = [&](int i) { return GetDlgItem(static_cast<int>(m_anchors[i] & 0xFFFF)) != nullptr; };
  if (!(flags(index) & ANCHOR_GROUP_START)) {
    for (int i = index - 1; i >= 0; --i) {
      if (!(flags(i) & ANCHOR_PROPORTIONAL) || !exists(i)) continue;
      CRect p;
      GetDlgItem(static_cast<int>(m_anchors[i] & 0xFFFF))->GetWindowRect(&p);
      ScreenToClient(&p);
      // An earlier control from 0 to 99 gives 100 to 198 here.
      left = p.right + 1;
      right = 2 * p.right - p.left;
      return;
    }
  }
  // Reached by the start of a group, or when no earlier proportional control exists as a window.
  // Members are counted by their anchors, whether or not their controls exist.
  int n = 1;
  if (!(flags(index) & ANCHOR_GROUP_START)) {
    for (int i = index - 1; i >= 0; --i) {
      if (flags(i) & ANCHOR_PROPORTIONAL) ++n;
      if (flags(i) & ANCHOR_GROUP_START) break;
    }
  }
  for (int i = index + 1; i < count && !(flags(i) & ANCHOR_GROUP_START); ++i)
    if (flags(i) & ANCHOR_PROPORTIONAL) ++n;
  CRect layout;
  GetLayoutRect(&layout);
  // A layout 300 wide shared by three gives the span 0 to 99.
  int w = n >= 1 ? layout.Width() / n : layout.Width();
  left = layout.left;
  right = left + w - 1;
}

void CResizingDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Leaving before m_lastClientSize changes means that the restored size is later compared with
  // the last real one, not with a minimized one.
  if (type == SIZE_MINIMIZED) return;
  const int dx = cx - m_lastClientSize.cx;
  const int dy = cy - m_lastClientSize.cy;
  // With no earlier size, dx would be the whole client width and would throw the controls far out
  // of place.
  if (m_lastClientSize.cx != 0) {
    m_sized = true;
    for (int i = 0; i < m_anchors.GetSize(); ++i) {
      const DWORD f = m_anchors[i] >> 16;
      CWnd* control = GetDlgItem(static_cast<int>(m_anchors[i] & 0xFFFF));
      if (!control) continue;
      CRect r;
      control->GetWindowRect(&r);
      ScreenToClient(&r);
      int L = r.left, T = r.top, R = r.right, B = r.bottom;
      if ((f & ANCHOR_LEFT) && (f & ANCHOR_HSTRETCH)) R += dx;
      // When the client grows from 400 to 450, a control from 300 to 380 moves to 350 to 430; with
      // ANCHOR_HSTRETCH its left edge is put back and it spans 300 to 430.
      if (f & ANCHOR_RIGHT) {
        L += dx;
        R += dx;
        if (f & ANCHOR_HSTRETCH) L -= dx;
      }
      if (f & ANCHOR_HCENTER) {
        int w = R - L + ((f & ANCHOR_HSTRETCH) ? dx : 0);
        L = (cx - w) / 2;
        R = L + w;
      }
      // Replaces the span worked out by the horizontal flags above.
      if (f & ANCHOR_PROPORTIONAL) PlaceProportional(i, L, R);
      if ((f & ANCHOR_TOP) && (f & ANCHOR_VSTRETCH)) B += dy;
      if (f & ANCHOR_BOTTOM) {
        T += dy;
        B += dy;
        if (f & ANCHOR_VSTRETCH) T -= dy;
      }
      if (f & ANCHOR_VCENTER) {
        int h = B - T + ((f & ANCHOR_VSTRETCH) ? dy : 0);
        T = (cy - h) / 2;
        B = T + h;
      }
      control->MoveWindow(L, T, R - L, B - T);
      control->Invalidate();
    }
  }
  m_lastClientSize = CSize(cx, cy);
  // m_gripRect is still where the grip was last drawn, so this wipes the old one; OnPaint draws it
  // in the new corner.
  if (m_sizeGripShown) InvalidateRect(&m_gripRect, TRUE);
}

void CResizingDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The minimum is zero before OnCreate has run and after OnDestroy; the default limits hold then.
  if (m_minTrackSize.cx != 0) info->ptMinTrackSize = POINT{m_minTrackSize.cx, m_minTrackSize.cy};
  else CDialog::OnGetMinMaxInfo(info);
}

LRESULT CResizingDialog::OnNcHitTest(CPoint point) {
  LRESULT hit = CDialog::OnNcHitTest(point);
  if (hit == HTCLIENT && m_sizeGripShown) {
    CRect w;
    GetWindowRect(&w);
    // Built from the window rectangle because the point comes in screen coordinates. Answering
    // HTBOTTOMRIGHT lets the system do the resizing as if the frame's corner were dragged.
    CRect grip(w.right - GetSystemMetrics(SM_CXHSCROLL), w.bottom - GetSystemMetrics(SM_CYVSCROLL), w.right, w.bottom);
    if (grip.PtInRect(point)) return HTBOTTOMRIGHT;
  }
  return hit;
}

void CResizingDialog::OnPaint() {
  // The base finishes its painting first, so the grip lies on top.
  CDialog::OnPaint();
  DrawSizeGrip();
}

void CResizingDialog::DrawSizeGrip() {
  if (!m_sizeGripShown) return;
  CRect c;
  GetClientRect(&c);
  m_gripRect = CRect(c.right - GetSystemMetrics(SM_CXHSCROLL), c.bottom - GetSystemMetrics(SM_CYVSCROLL), c.right, c.bottom);
  CClientDC dc(this);
  if (AreThemesActive()) DrawThemedSizeGrip(&dc, this, &m_gripRect);
  else DrawFrameControl(&dc, &m_gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

UINT CResizingDialog::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

BOOL CResizingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_richToolTip.SetOwnerDialog(this);
  CRect w;
  GetWindowRect(&w);
  // Taken before the saved placement is applied, so it stays the size the dialog was created with.
  m_initialSize = w.Size();
  if (m_placementOn) {
    // On a virtual screen 1920 wide the limit is 2560: x 1500 with width 1000 is accepted, with
    // width 1100 it is not.
    const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    CString section;
    GetPlacementSection(section);
    // A missing entry reads as 0, and a zero width or height leaves the dialog as created.
    const int x = GetProfileInt(section, "X", 0), y = GetProfileInt(section, "Y", 0);
    const int cx = GetProfileInt(section, "CX", 0), cy = GetProfileInt(section, "CY", 0);
    // Four thirds of the virtual screen: a window may lie partly outside.
    // Summed wide: values from a damaged profile must not wrap round into range.
    if (cx != 0 && cy != 0 && static_cast<long long>(x) + cx <= (4LL * vw) / 3 &&
        static_cast<long long>(y) + cy <= (4LL * vh) / 3)
      SetWindowPos(&wndTop, x, y, cx, cy, SWP_SHOWWINDOW);
  }
  ExchangeData(FALSE);
  m_initialised = true;
  // FALSE tells the dialog manager not to set the default focus itself.
  return FALSE;
}

void CResizingDialog::WidenBy(int pixels) {
  if (pixels <= 0 || !m_hWnd) return;
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width() + pixels, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
  // The minimum only grows: a window 400 wide widened by 20 cannot be dragged below 420, and a
  // larger minimum stays.
  m_minTrackSize.cx = std::max<LONG>(m_minTrackSize.cx, window.Width() + pixels);
}

void CResizingDialog::SavePlacement() {
  // Without a size change after the first one, nothing is written, so a dialog that was only moved
  // keeps its earlier entry.
  if (!m_placementOn || !m_sized || m_lastClientSize.cx == 0 || m_lastClientSize.cy == 0) return;
  CRect w;
  GetWindowRect(&w);
  CString section;
  GetPlacementSection(section);
  WriteProfileInt(section, "X", w.left);
  WriteProfileInt(section, "Y", w.top);
  WriteProfileInt(section, "CX", w.Width());
  WriteProfileInt(section, "CY", w.Height());
}

void CResizingDialog::OnDestroy() {
  // Must come first: it needs the live window and the size state cleared below.
  SavePlacement();
  m_minTrackSize = CSize();
  // Back to zero, so that a window created again from this object starts with a fresh reference
  // size.
  m_lastClientSize = CSize();
  m_sized = false;
  CDialog::OnDestroy();
}

BOOL CResizingDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    // A key typed in a nested dialog belongs to that dialog.
    CDialog* owner = nullptr;
    // Climbs from the focused control to the nearest window whose permanent object is a dialog.
    for (HWND h = msg->hwnd; h && !owner; h = ::GetParent(h)) {
      CWnd* w = CWnd::FromHandlePermanent(h);
      if (w && w->IsKindOf(RUNTIME_CLASS(CDialog))) owner = static_cast<CDialog*>(w);
    }
    if (owner == this && ProcessKeyBinding(static_cast<UINT>(msg->wParam))) return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CResizingDialog::ProcessKeyBinding(UINT vk) {
  // Reduced to 0 or 1, so a binding must store exactly these values. All three states must agree:
  // Ctrl+F2 does not run a binding made for plain F2. The first match wins.
  const int ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (int i = 0; i < m_keyBindings.GetSize(); ++i) {
    CKeyDialog* k = m_keyBindings[i];
    if (k->m_key != static_cast<int>(vk) || k->m_ctrl != ctrl || k->m_shift != shift || k->m_alt != alt) continue;
    // Called through a copy: g++ 12 with address and undefined-behaviour
    // checks together miscompiles a call through the member of k.
    const CKeyDialog::Handler handler = k->m_handler;
    if (handler) (this->*handler)();
    return TRUE;
  }
  return FALSE;
}
