// The person at the desktop: message boxes are dialogs of the layer, popup
// menus a window of their own, and modal loops wait on the desktop.
#include <algorithm>

#include "platform/display/Display.h"
#include "platform/draw/DC.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

namespace display {

void SetRunningMenu(HWND menu);
DropAnswer FollowDrag();

namespace {

// Private ids: the message box's template and its text.
constexpr UINT kMessageBoxTemplate = 0xFF70;
constexpr int kMessageText = 0xFF71;

LOGFONT DialogLogFont() {
  LOGFONT lf;
  lf.lfHeight = -11;
  lf.SetFaceName("MS Shell Dlg");
  return lf;
}

class DesktopMessageBox : public CDialog {
 public:
  DesktopMessageBox(const MessageBoxRequest& request) : CDialog(kMessageBoxTemplate), m_request(request) {
    m_buttons = MessageBoxButtons(request.type);
  }
  BOOL OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (code == BN_CLICKED && std::count(m_buttons.begin(), m_buttons.end(), static_cast<int>(id))) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, wParam, lParam, result);
  }
  // Esc answers Annuler where there is one, OK for a box with OK alone, and
  // does nothing otherwise (a Yes/No question must be answered).
  void OnCancel() override {
    if (std::count(m_buttons.begin(), m_buttons.end(), IDCANCEL)) EndDialog(IDCANCEL);
    else if (m_buttons.size() == 1) EndDialog(m_buttons[0]);
  }
  void OnOK() override { EndDialog(MessageBoxDefault(m_request.type)); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (CWnd* button = GetDlgItem(MessageBoxDefault(m_request.type))) {
      GotoDlgCtrl(button);
      return FALSE;
    }
    return TRUE;
  }

 private:
  MessageBoxRequest m_request;
  std::vector<int> m_buttons;
};

DialogTemplate MessageBoxTemplate(const MessageBoxRequest& request) {
  TextMeasurer& measurer = DefaultTextMeasurer();
  const LOGFONT font = DialogLogFont();
  const int lineHeight = measurer.Metrics(font).tmHeight;
  int widest = 0, lines = 0;
  for (const CString& line : LayoutTextLines(measurer, font, request.text, 480, DT_WORDBREAK)) {
    widest = std::max(widest, measurer.TextWidth(font, line));
    ++lines;
  }
  // Pixels to dialog units (6 by 13 pixels the four and eight units).
  const int textCx = std::min(widest, 480) * 4 / 6 + 2, textCy = std::max(lines, 1) * lineHeight * 8 / 13 + 2;
  const std::vector<int> buttons = MessageBoxButtons(request.type);
  const int buttonCx = 50, buttonCy = 14, gap = 4;
  const int row = static_cast<int>(buttons.size()) * (buttonCx + gap) - gap;
  DialogTemplate t;
  t.id = kMessageBoxTemplate;
  t.caption = request.caption.IsEmpty() ? AfxGetAppName() : request.caption;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = std::max(textCx, row) + 14;
  t.cy = 7 + textCy + 7 + buttonCy + 7;
  t.controls.push_back({kMessageText, "Static", request.text, SS_LEFT, 7, 7, textCx, textCy});
  int x = (t.cx - row) / 2;
  const int defaultId = MessageBoxDefault(request.type);
  for (int id : buttons) {
    t.controls.push_back({id, "Button", MessageBoxButtonName(id),
                          static_cast<DWORD>((id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP), x,
                          7 + textCy + 7, buttonCx, buttonCy});
    x += buttonCx + gap;
  }
  return t;
}

// The popup menu: one row per command, the pointed or selected one lit.
constexpr int kRow = 20;
const char kMenuClass[] = "NivaloDesktopMenu";

struct MenuState {
  const MenuRequest* request = nullptr;
  int hot = -1;
};
MenuState g_menu;

int NextEnabled(int from, int step) {
  const int n = static_cast<int>(g_menu.request->items.size());
  for (int i = 1; i <= n; ++i) {
    const int at = ((from + step * i) % n + n) % n;
    if (g_menu.request->items[static_cast<size_t>(at)].enabled) return at;
  }
  return -1;
}

void Pick(HWND hwnd, int index) {
  const auto& items = g_menu.request->items;
  if (index >= 0 && index < static_cast<int>(items.size()) && items[static_cast<size_t>(index)].enabled)
    EndModalLoop(hwnd, items[static_cast<size_t>(index)].command);
}

void SetHot(HWND hwnd, int index) {
  if (index == g_menu.hot) return;
  g_menu.hot = index;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_menu.request) return DefWindowProc(hwnd, message, wParam, lParam);
  const auto& items = g_menu.request->items;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      CDC* dc = BeginPaint(hwnd, &ps);
      CRect client;
      GetClientRect(hwnd, &client);
      dc->FillSolidRect(&client, GetSysColor(COLOR_MENU));
      dc->SetBkMode(TRANSPARENT);
      for (size_t i = 0; i < items.size(); ++i) {
        CRect row(0, static_cast<int>(i) * kRow, client.right, static_cast<int>(i + 1) * kRow);
        const bool hot = static_cast<int>(i) == g_menu.hot && items[i].enabled;
        if (hot) dc->FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(!items[i].enabled ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        if (items[i].checked) {
          CRect mark(row.left, row.top, row.left + 18, row.bottom);
          dc->DrawText("v", &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        CRect text = row;
        text.left += 20;
        text.right -= 8;
        dc->DrawText(items[i].text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int at = GET_Y_LPARAM(lParam) / kRow;
      SetHot(hwnd, at >= 0 && at < static_cast<int>(items.size()) ? at : -1);
      return 0;
    }
    case WM_LBUTTONUP: Pick(hwnd, GET_Y_LPARAM(lParam) / kRow); return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_ESCAPE: EndModalLoop(hwnd, 0); return 0;
        case VK_DOWN: SetHot(hwnd, NextEnabled(g_menu.hot < 0 ? -1 : g_menu.hot, 1)); return 0;
        case VK_UP: SetHot(hwnd, NextEnabled(g_menu.hot < 0 ? 0 : g_menu.hot, -1)); return 0;
        case VK_RETURN: Pick(hwnd, g_menu.hot); return 0;
        default: return 0;
      }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterMenuClass() {
  WNDCLASS c{};
  c.lpfnWndProc = MenuProc;
  c.lpszClassName = kMenuClass;
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClass(&c);
}

}  // namespace

int DesktopUser::MessageBox(const MessageBoxRequest& request) {
  if (!IsOpen()) return TerminalUser().MessageBox(request);
  RegisterDialogTemplate(MessageBoxTemplate(request));
  DesktopMessageBox box(request);
  const INT_PTR answer = box.DoModal();
  // The box leaves the desktop at once, not at the next event.
  Sync();
  return answer > 0 ? static_cast<int>(answer) : MessageBoxDefault(request.type);
}

bool DesktopUser::ActOnModal(const ModalRequest&) {
  if (!IsOpen()) return false;
  ProcessEvents(1000);
  return IsOpen();
}

DropAnswer DesktopUser::ChooseDrop(const DropRequest&) {
  if (!IsOpen()) return {};
  return FollowDrag();
}

unsigned DesktopUser::ChooseMenuCommand(const MenuRequest& request) {
  if (!IsOpen() || request.items.empty() || g_menu.request) return 0;
  RegisterMenuClass();
  const LOGFONT font = DialogLogFont();
  int width = 80;
  for (const MenuItemChoice& item : request.items)
    width = std::max(width, DefaultTextMeasurer().TextWidth(font, item.text) + 40);
  const int height = static_cast<int>(request.items.size()) * kRow + 2;
  POINT at;
  if (request.placed) {
    at = POINT{request.x, request.y};
    if (request.align & TPM_RIGHTALIGN) at.x -= width + 2;
    else if (request.align & TPM_CENTERALIGN) at.x -= (width + 2) / 2;
    if (request.align & TPM_BOTTOMALIGN) at.y -= height;
    else if (request.align & TPM_VCENTERALIGN) at.y -= height / 2;
  } else {
    GetCursorPos(&at);
  }
  // Kept on the screen, as the platform's menus are.
  at.x = std::max(0, std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - width - 2));
  at.y = std::max(0, std::min<int>(at.y, GetSystemMetrics(SM_CYSCREEN) - height - 2));
  HWND owner = GetActiveWindow(), focus = GetFocus();
  g_menu = MenuState{&request, -1};
  HWND menu = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, at.x, at.y, width + 2, height,
                             owner, nullptr, AfxGetInstanceHandle(), nullptr);
  unsigned command = 0;
  if (menu) {
    ShowWindow(menu, SW_SHOW);
    SetFocus(menu);
    SetRunningMenu(menu);
    command = static_cast<unsigned>(RunModalLoop(menu));
    SetRunningMenu(nullptr);
    DestroyWindow(menu);
  }
  g_menu = MenuState{};
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (focus && IsWindow(focus)) SetFocus(focus);
  Sync();
  return command;
}

}  // namespace display
