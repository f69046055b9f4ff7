// The person at the desktop: message boxes are dialogs of the layer, popup
// menus a window of their own, and modal loops wait on the desktop.
#include <algorithm>
#include <memory>
#include <cctype>

#include "platform/display/Display.h"

#include "platform/Shell.h"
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
  // A button's first letter answers with that button, alone or with Alt:
  // O for "Oui" or "OK", N for "Non", A for "Annuler".
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
      const int vk = static_cast<int>(msg->wParam);
      if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) >= 0)
        for (int id : m_buttons)
          if (std::toupper(static_cast<unsigned char>(MessageBoxButtonName(id)[0])) == vk) {
            EndDialog(id);
            return TRUE;
          }
    }
    return CDialog::PreTranslateMessage(msg);
  }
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
  // The title, in the caption's bold font, between the caption's margin of
  // 4 pixels and the close button (a caption high less 3, and 2 on each side).
  LOGFONT bold = CDC().CurrentFont();
  bold.lfWeight = FW_BOLD;
  const int titlePx = measurer.TextWidth(bold, t.caption) + 4 + 2 + GetSystemMetrics(SM_CYCAPTION) - 3 + 2;
  t.cx = std::max({textCx + 14, row + 14, (titlePx * 4 + 5) / 6});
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

// The popup menu: one row per command, a thin row per separator, and a row
// per sub-menu that opens a menu of its own beside it; the pointed or
// selected row is lit. Each open level is a window of its own.
constexpr int kRow = 20;
constexpr int kSeparatorRow = 8;
const char kMenuClass[] = "NivaloDesktopMenu";

struct MenuLevel {
  const std::vector<MenuEntry>* entries = nullptr;
  HWND hwnd = nullptr;
  int hot = -1;
};

struct MenuState {
  std::vector<MenuLevel> levels;
  HWND top = nullptr;
};
MenuState g_menu;

int RowHeight(const MenuEntry& e) { return e.kind == MenuEntry::Separator ? kSeparatorRow : kRow; }

int LevelOf(HWND hwnd) {
  for (size_t i = 0; i < g_menu.levels.size(); ++i)
    if (g_menu.levels[i].hwnd == hwnd) return static_cast<int>(i);
  return -1;
}

int RowAt(const std::vector<MenuEntry>& entries, int y) {
  int top = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int h = RowHeight(entries[i]);
    if (y >= top && y < top + h) return static_cast<int>(i);
    top += h;
  }
  return -1;
}

int RowTop(const std::vector<MenuEntry>& entries, int index) {
  int top = 1;
  for (int i = 0; i < index; ++i) top += RowHeight(entries[static_cast<size_t>(i)]);
  return top;
}

bool Choosable(const MenuEntry& e) { return e.kind != MenuEntry::Separator && e.enabled; }

int NextChoosable(const std::vector<MenuEntry>& entries, int from, int step) {
  const int n = static_cast<int>(entries.size());
  for (int i = 1; i <= n; ++i) {
    const int at = ((from + step * i) % n + n) % n;
    if (Choosable(entries[static_cast<size_t>(at)])) return at;
  }
  return -1;
}

CSize LevelSize(const std::vector<MenuEntry>& entries) {
  const LOGFONT font = DialogLogFont();
  int width = 80, height = 2;
  for (const MenuEntry& e : entries) {
    if (e.kind != MenuEntry::Separator) width = std::max(width, DefaultTextMeasurer().TextWidth(font, e.text) + 48);
    height += RowHeight(e);
  }
  return CSize(width + 2, height);
}

// Kept on the screen, as the platform's menus are.
POINT OnScreen(POINT at, CSize size) {
  at.x = std::max(0, std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  at.y = std::max(0, std::min<int>(at.y, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  return at;
}

// The open menus take their keys before any window below them (the key
// bindings of the dialog under the menu never see the Esc that closes it).
class MenuWindow : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_CHAR && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    return TRUE;
  }
};
std::vector<std::unique_ptr<MenuWindow>> g_menuWindows;

// The objects of menu windows that are gone (never while one of them runs).
void ForgetClosedMenuWindows() {
  g_menuWindows.erase(std::remove_if(g_menuWindows.begin(), g_menuWindows.end(),
                                     [](const std::unique_ptr<MenuWindow>& w) { return !w->m_hWnd || !IsWindow(w->m_hWnd); }),
                      g_menuWindows.end());
}

void CloseLevelsAbove(int level) {
  while (static_cast<int>(g_menu.levels.size()) > level + 1) {
    HWND h = g_menu.levels.back().hwnd;
    g_menu.levels.pop_back();
    if (IsWindow(h)) DestroyWindow(h);
  }
  if (level >= 0 && level < static_cast<int>(g_menu.levels.size())) SetFocus(g_menu.levels[static_cast<size_t>(level)].hwnd);
}

HWND OpenLevel(const std::vector<MenuEntry>* entries, POINT at, HWND owner) {
  const CSize size = LevelSize(*entries);
  at = OnScreen(at, size);
  HWND h = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, at.x, at.y, size.cx, size.cy, owner,
                          nullptr, AfxGetInstanceHandle(), nullptr);
  if (!h) return nullptr;
  auto wrapper = std::make_unique<MenuWindow>();
  wrapper->SubclassWindow(h);
  g_menuWindows.push_back(std::move(wrapper));
  g_menu.levels.push_back(MenuLevel{entries, h, -1});
  ShowWindow(h, SW_SHOWNA);
  SetFocus(h);
  return h;
}

// Opens the sub-menu of a row beside it.
void OpenSubmenu(int level, int row) {
  MenuLevel& l = g_menu.levels[static_cast<size_t>(level)];
  const MenuEntry& e = (*l.entries)[static_cast<size_t>(row)];
  if (e.kind != MenuEntry::Submenu || !e.enabled || e.entries.empty()) return;
  CloseLevelsAbove(level);
  CRect r;
  GetWindowRect(l.hwnd, &r);
  OpenLevel(&e.entries, POINT{r.right - 2, r.top + RowTop(*l.entries, row) - 1}, l.hwnd);
  MenuLevel& sub = g_menu.levels.back();
  sub.hot = NextChoosable(*sub.entries, -1, 1);
}

void Pick(int level, int row) {
  MenuLevel& l = g_menu.levels[static_cast<size_t>(level)];
  if (row < 0 || row >= static_cast<int>(l.entries->size())) return;
  const MenuEntry& e = (*l.entries)[static_cast<size_t>(row)];
  if (!Choosable(e)) return;
  if (e.kind == MenuEntry::Submenu) {
    OpenSubmenu(level, row);
    return;
  }
  EndModalLoop(g_menu.top, e.command);
}

void SetHot(int level, int index) {
  MenuLevel& l = g_menu.levels[static_cast<size_t>(level)];
  if (index == l.hot) return;
  l.hot = index;
  InvalidateRect(l.hwnd, nullptr, TRUE);
}

void PaintLevel(HWND hwnd, const MenuLevel& level) {
  PAINTSTRUCT ps;
  CDC* dc = BeginPaint(hwnd, &ps);
  CRect client;
  GetClientRect(hwnd, &client);
  dc->FillSolidRect(&client, GetSysColor(COLOR_MENU));
  dc->SetBkMode(TRANSPARENT);
  const auto& entries = *level.entries;
  int y = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    CRect row(1, y, client.right - 1, y + RowHeight(e));
    y = row.bottom;
    if (e.kind == MenuEntry::Separator) {
      CRect line(row.left + 2, row.top + kSeparatorRow / 2 - 1, row.right - 2, row.top + kSeparatorRow / 2 + 1);
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool hot = static_cast<int>(i) == level.hot && e.enabled;
    if (hot) dc->FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF ink = GetSysColor(!e.enabled ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    dc->SetTextColor(ink);
    if (e.checked) {
      CRect mark(row.left, row.top, row.left + 18, row.bottom);
      dc->DrawText("v", &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    CRect text = row;
    text.left += 20;
    text.right -= 16;
    dc->DrawText(e.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
    if (e.kind == MenuEntry::Submenu) {
      // The arrow of a sub-menu at the row's right end.
      CPen pen(PS_SOLID, 1, ink);
      CBrush brush(ink);
      CPen* op = dc->SelectObject(&pen);
      CBrush* ob = dc->SelectObject(&brush);
      const int cx = row.right - 9, cy = (row.top + row.bottom) / 2;
      POINT arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
      dc->Polygon(arrow, 3);
      dc->SelectObject(op);
      dc->SelectObject(ob);
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const int level = LevelOf(hwnd);
  if (level < 0) return DefWindowProc(hwnd, message, wParam, lParam);
  const MenuLevel current = g_menu.levels[static_cast<size_t>(level)];
  const auto& entries = *current.entries;
  switch (message) {
    case WM_PAINT: PaintLevel(hwnd, current); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      const int at = RowAt(entries, GET_Y_LPARAM(lParam));
      const int hot = at >= 0 && Choosable(entries[static_cast<size_t>(at)]) ? at : -1;
      if (hot == current.hot) return 0;
      SetHot(level, hot);
      // Resting on a sub-menu's row opens it; another row closes those beyond.
      if (hot >= 0 && entries[static_cast<size_t>(hot)].kind == MenuEntry::Submenu) OpenSubmenu(level, hot);
      else CloseLevelsAbove(level);
      return 0;
    }
    case WM_LBUTTONUP: Pick(level, RowAt(entries, GET_Y_LPARAM(lParam))); return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_ESCAPE:
        case VK_LEFT:
          // The innermost menu closes; Esc on the first one closes it all.
          if (level > 0) CloseLevelsAbove(level - 1);
          else if (wParam == VK_ESCAPE) EndModalLoop(g_menu.top, 0);
          return 0;
        case VK_DOWN: SetHot(level, NextChoosable(entries, current.hot < 0 ? -1 : current.hot, 1)); return 0;
        case VK_UP: SetHot(level, NextChoosable(entries, current.hot < 0 ? 0 : current.hot, -1)); return 0;
        case VK_RIGHT:
          if (current.hot >= 0) OpenSubmenu(level, current.hot);
          return 0;
        case VK_RETURN: Pick(level, current.hot); return 0;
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

// A request made without its layout (by a user of the layer's own): its
// commands, one after the other.
std::vector<MenuEntry> EntriesOf(const MenuRequest& request) {
  if (!request.entries.empty()) return request.entries;
  std::vector<MenuEntry> entries;
  for (const MenuItemChoice& item : request.items) {
    MenuEntry e;
    e.command = item.command;
    e.text = item.text;
    e.enabled = item.enabled;
    e.checked = item.checked;
    entries.push_back(e);
  }
  return entries;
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

void DesktopUser::Beep(unsigned) { Bell(); }

bool DesktopUser::OpenFile(const CString& path) { return IsOpen() && Shell::Open(path) > 32; }

DropAnswer DesktopUser::ChooseDrop(const DropRequest&) {
  if (!IsOpen()) return {};
  return FollowDrag();
}

unsigned DesktopUser::ChooseMenuCommand(const MenuRequest& request) {
  if (!IsOpen() || request.items.empty() || g_menu.top) return 0;
  RegisterMenuClass();
  const std::vector<MenuEntry> entries = EntriesOf(request);
  const CSize size = LevelSize(entries);
  POINT at;
  if (request.placed) {
    at = POINT{request.x, request.y};
    if (request.align & TPM_RIGHTALIGN) at.x -= size.cx;
    else if (request.align & TPM_CENTERALIGN) at.x -= size.cx / 2;
    if (request.align & TPM_BOTTOMALIGN) at.y -= size.cy;
    else if (request.align & TPM_VCENTERALIGN) at.y -= size.cy / 2;
  } else {
    GetCursorPos(&at);
  }
  HWND owner = GetActiveWindow(), focus = GetFocus();
  g_menu = MenuState{};
  unsigned command = 0;
  if (HWND menu = OpenLevel(&entries, at, owner)) {
    g_menu.top = menu;
    SetRunningMenu(menu);
    command = static_cast<unsigned>(RunModalLoop(menu));
    SetRunningMenu(nullptr);
    CloseLevelsAbove(0);
    DestroyWindow(menu);
  }
  ForgetClosedMenuWindows();
  g_menu = MenuState{};
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (focus && IsWindow(focus)) SetFocus(focus);
  Sync();
  return command;
}

}  // namespace display
