#include "platform/window/Menu.h"

#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CMenu, CObject)

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup = nullptr;
  CString text;
};

struct HMENU__ {
  std::vector<MenuItem> items;
  bool alive = true;
};

namespace {

std::map<HMENU, std::unique_ptr<HMENU__>>& Menus() {
  static std::map<HMENU, std::unique_ptr<HMENU__>> menus;
  return menus;
}

std::map<HMENU, std::unique_ptr<CMenu>>& Wrappers() {
  static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
  return wrappers;
}

HMENU__* Live(HMENU menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
  auto menu = std::make_unique<HMENU__>();
  HMENU h = menu.get();
  Menus()[h] = std::move(menu);
  return h;
}

// The item by position, or by command searched through the sub-menus.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr) {
  HMENU__* m = Live(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.popup) {
      if (MenuItem* found = Locate(it.popup, item, flags, owner, index)) return found;
    } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
      if (owner) *owner = menu;
      if (index) *index = i;
      return &it;
    }
  }
  return nullptr;
}

MenuItem Make(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  MenuItem item;
  item.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else item.id = static_cast<UINT>(idOrPopup);
  item.text = text ? text : "";
  return item;
}

void Collect(HMENU menu, const CString& prefix, MenuRequest& request, std::vector<MenuEntry>& entries, int depth) {
  HMENU__* m = Live(menu);
  // A menu that holds itself, through a sub-menu, is shown once.
  if (!m || depth > 16) return;
  for (const MenuItem& item : m->items) {
    MenuEntry entry;
    entry.text = item.text;
    entry.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    entry.checked = (item.flags & MF_CHECKED) != 0;
    if (item.flags & MF_SEPARATOR) {
      entry.kind = MenuEntry::Separator;
      entries.push_back(entry);
      continue;
    }
    if (item.popup) {
      entry.kind = MenuEntry::Submenu;
      Collect(item.popup, prefix + item.text + " > ", request, entry.entries, depth + 1);
      entries.push_back(entry);
      continue;
    }
    entry.command = item.id;
    entries.push_back(entry);
    MenuItemChoice choice;
    choice.command = item.id;
    choice.text = prefix + item.text;
    choice.enabled = entry.enabled;
    choice.checked = entry.checked;
    request.items.push_back(choice);
  }
}

}  // namespace

HMENU CreatePopupMenu() { return NewMenu(); }
HMENU CreateMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  std::vector<HMENU> popups;
  for (const MenuItem& item : m->items)
    if (item.popup) popups.push_back(item.popup);
  Menus().erase(menu);
  Wrappers().erase(menu);
  for (HMENU p : popups) DestroyMenu(p);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  m->items.push_back(Make(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  HMENU owner = menu;
  size_t index = 0;
  HMENU__* m = Live(menu);
  if (!m) return FALSE;
  if (flags & MF_BYPOSITION) {
    index = position > m->items.size() ? m->items.size() : position;
  } else if (!Locate(menu, position, flags, &owner, &index)) {
    index = m->items.size();
    owner = menu;
  }
  HMENU__* target = Live(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), Make(flags, idOrPopup, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  MenuItem* item = Locate(menu, position, flags);
  if (!item) return FALSE;
  *item = Make(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  size_t index = 0;
  if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
  HMENU__* m = Live(owner);
  m->items.erase(m->items.begin() + static_cast<long>(index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  size_t index = 0;
  MenuItem* item = Locate(menu, position, flags, &owner, &index);
  if (!item) return FALSE;
  HMENU popup = item->popup;
  RemoveMenu(owner, static_cast<UINT>(index), MF_BYPOSITION);
  if (popup) DestroyMenu(popup);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  HMENU__* m = Live(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  HMENU__* m = Live(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  const MenuItem& item = m->items[position];
  return item.popup ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  HMENU__* m = Live(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[position].popup;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  return it ? it->flags : static_cast<UINT>(-1);
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return 0;
  if (buffer && size > 0) {
    int n = std::min(it->text.GetLength(), size - 1);
    std::copy(it->text.GetString(), it->text.GetString() + n, buffer);
    buffer[n] = '\0';
  }
  return it->text.GetLength();
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = Locate(menu, item, enable);
  if (!it) return static_cast<UINT>(-1);
  UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* it = Locate(menu, item, check);
  if (!it) return static_cast<UINT>(-1);
  UINT previous = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!Live(menu)) return FALSE;
  if (owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  MenuRequest request;
  Collect(menu, CString(), request, request.entries, 0);
  request.placed = true;
  request.x = x;
  request.y = y;
  request.align = flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_BOTTOMALIGN);
  unsigned command = CurrentUser().ChooseMenuCommand(request);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}

CMenu::~CMenu() {
  // A menu attached to an object is destroyed with it, as on the platform.
  if (m_hMenu && Wrappers().count(m_hMenu) == 0) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!Live(menu)) return nullptr;
  auto& w = Wrappers()[menu];
  if (!w) {
    w = std::make_unique<CMenu>();
    w->m_hMenu = menu;
  }
  return w.get();
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::DestroyMenu() {
  HMENU h = Detach();
  return h ? ::DestroyMenu(h) : FALSE;
}
BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) { return ::AppendMenu(m_hMenu, flags, idOrPopup, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  char buffer[1024];
  int n = ::GetMenuString(m_hMenu, item, buffer, sizeof buffer, flags);
  text = n ? CString(buffer) : CString();
  return n;
}
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
