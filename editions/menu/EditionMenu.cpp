#include "editions/menu/EditionMenu.h"

#include <algorithm>
#include <vector>

#include "editionfiles/EditionType.h"
#include "editionfiles/EditionWorkingCopy.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CEditionMenu, CResizingDialog)

namespace {

enum MenuColumn { kIdKey, kIdSection, kKey, kSection, kLevel, kType, kLabel, kFile };

bool IsLeafType(int type) { return type >= kMenuEdition && type <= kMenuPersoFile; }

// Every run of backslashes made one, letters upper-cased: how two folder
// paths are compared.
CString NormalisedFolder(const CString& path) {
  CString out;
  bool lastSlash = false;
  for (int i = 0; i < path.GetLength(); ++i) {
    const char c = path[i] == '/' ? '\\' : path[i];
    if (c == '\\' && lastSlash) continue;
    lastSlash = c == '\\';
    out += c;
  }
  out.MakeUpper();
  return out;
}

CString UpperExtension(const CString& name) {
  CString ext = GetFileExtension(name);
  ext.MakeUpper();
  return ext;
}

}  // namespace

CEditionMenu::CEditionMenu(CBase* base, const CString& editionType, const CString& filter)
    : CResizingDialog(IDD_EDITION_MENU, nullptr), m_base(base), m_editionType(editionType), m_filter(filter) {
  for (const char* name : {"idKey", "idSection"}) m_table.AddColumn(new CSqlField(new CSqlLong, name));
  for (const char* name : {"Key", "Section"}) m_table.AddColumn(new CSqlField(new CSqlString, name));
  for (const char* name : {"Level", "Type"}) m_table.AddColumn(new CSqlField(new CSqlLong, name));
  for (const char* name : {"Label", "File"}) m_table.AddColumn(new CSqlField(new CSqlString, name));
  m_menuFile.Open(GetAppFolder() + "Edition\\" + editionType + ".INI");
  m_persoMenuFile.Open(GetAppFolder() + "Edition\\" + editionType + ".PERSO.INI");
  InitDialogPart();
}

// ---- the menu table

int CEditionMenu::AddRow(const CString& key, int parent, const CString& section, int depth, int type,
                         const CString& label, const CString& file) {
  CSqlRecord& r = m_table.GetRecord();
  r.SetNullAll();
  r.SetLong("idKey", ++m_nextKey);
  r.SetLong("idSection", parent);
  r.SetString("Key", key);
  r.SetString("Section", section);
  r.SetLong("Level", depth);
  r.SetLong("Type", type);
  r.SetString("Label", label);
  if (!file.IsEmpty()) r.SetString("File", file);
  m_table.AddRow();
  return m_nextKey;
}

void CEditionMenu::FillMenu() {
  m_nextKey = 0;
  AddMenuSection("MENU::", 0, 0, true, true);
  AddPersoFolder(GetPersoFolder(), 0, 0);
  // The rows are added in idKey order already; the tree follows them.
  BuildTree();
}

void CEditionMenu::AddMenuSection(const CString& section, int parent, int depth, bool fromMenuFile, bool withPerso) {
  CStringArray keys;
  if (fromMenuFile) {
    m_menuFile.GetSectionKeys(section, keys);
    for (int i = 0; i < keys.GetSize(); ++i) {
      const CString key = keys[i];
      const CString label = m_menuFile.GetValue(section, key, "");
      const CString sub = section + key;
      if (m_menuFile.FindSection(sub)) {
        const int id = AddRow(key, parent, sub, depth, kMenuSubMenu, label);
        AddMenuSection(sub, id, depth + 1, true, withPerso);
        AddPersoFolder(GetFolderOfSection(sub), id, depth + 1);
      } else {
        AddRow(key, parent, section, depth, kMenuEdition, label);
      }
    }
  }
  if (withPerso) {
    keys.RemoveAll();
    m_persoMenuFile.GetSectionKeys(section, keys);
    for (int i = 0; i < keys.GetSize(); ++i) {
      const CString key = keys[i];
      const CString label = m_persoMenuFile.GetValue(section, key, "");
      const CString sub = section + key;
      if (m_persoMenuFile.FindSection(sub)) {
        const int id = AddRow(key, parent, sub, depth, kMenuPersoSubMenu, label);
        AddMenuSection(sub, id, depth + 1, false, true);
        // Its folder holds the copies made from its editions.
        AddPersoFolder(GetFolderOfSection(sub), id, depth + 1);
      } else {
        AddRow(key, parent, section, depth, kMenuPersoEdition, label);
      }
    }
  }
}

bool CEditionMenu::HasSectionRow(const CString& section) const {
  for (int r = 0; r < m_table.GetNbRows(); ++r)
    if (m_table.GetStringAt(kSection, r) == section) return true;
  return false;
}

void CEditionMenu::AddPersoFolder(const CString& folder, int parent, int depth) {
  if (folder.IsEmpty()) return;
  const CString section = GetSectionOfFolder(folder);
  CString base = folder;
  if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\') base += '\\';
  for (const Files::FolderEntry& e : Files::List(base)) {
    if (e.name.IsEmpty() || e.name[0] == '.') continue;
    const CString path = base + e.name;
    if (e.isFolder) {
      if (HasSectionRow(GetSectionOfFolder(path))) continue;
      const int id = AddRow("EDITION", parent, section, depth, kMenuPersoFolder, e.name);
      AddPersoFolder(path + "\\", id, depth + 1);
      continue;
    }
    const CString ext = UpperExtension(e.name);
    if (ext == ".TXT") {
      CSqlIniFile file(path);
      AddRow("EDITION", parent, section, depth, kMenuPersoFile, file.GetValue("MENU", "Titre", e.name), path);
    } else if (ext == ".LUA") {
      AddRow("EDITION", parent, section, depth, kMenuPersoFile, ReadFileHeaderComment(path), path);
    }
  }
}

CString CEditionMenu::GetPersoFolder() const {
  return GetEditionPersoFolder() + GetFileTitle(m_menuFile.GetFileName(), false) + "\\";
}

CString CEditionMenu::GetFolderOfSection(const CString& section) const {
  CString rest = section;
  if (rest.Find("MENU::") == 0) rest = rest.Mid(6);
  // A menu file names sub-menus, not paths: a part that would climb out of
  // the personal folder, or a separator of its own, gives no folder.
  if (rest.Find('\\') >= 0 || rest.Find('/') >= 0) return CString();
  rest.Replace("::", "\\");
  for (int start = 0; start <= rest.GetLength();) {
    int end = rest.Find('\\', start);
    if (end < 0) end = rest.GetLength();
    const CString part = rest.Mid(start, end - start);
    if (part == "." || part == "..") return CString();
    start = end + 1;
  }
  return GetPersoFolder() + rest;
}

CString CEditionMenu::GetSectionOfFolder(const CString& folder) const {
  const CString path = NormalisedFolder(folder);
  const CString perso = NormalisedFolder(GetEditionPersoFolder());
  if (path.Find(perso) != 0) return CString();
  // The remainder starts with the type folder's name.
  CString rest = path.Mid(perso.GetLength());
  const int slash = rest.Find('\\');
  rest = slash < 0 ? CString() : rest.Mid(slash + 1);
  if (!rest.IsEmpty() && rest[rest.GetLength() - 1] == '\\') rest = rest.Left(rest.GetLength() - 1);
  rest.Replace("\\", "::");
  return "MENU::" + rest;
}

void CEditionMenu::BuildTree() {
  if (!m_tree.m_hWnd) return;
  std::vector<HTREEITEM> parents{TVI_ROOT};
  int depth = 0;
  for (int r = 0; r < m_table.GetNbRows(); ++r) {
    const int level = m_table.GetLongAt(kLevel, r, 0);
    while (level < depth && parents.size() > 1) {
      parents.pop_back();
      --depth;
    }
    const int type = m_table.GetLongAt(kType, r, 0);
    const CString label = m_table.GetStringAt(kLabel, r);
    if (IsLeafType(type)) {
      const int image = type == kMenuEdition ? 0 : 4;
      HTREEITEM item = m_tree.InsertItem(label, image, image + 1, parents.back());
      m_tree.SetItemData(item, static_cast<DWORD_PTR>(r));
      if (!m_itemToSelect && !m_filter.IsEmpty()) {
        const CString text = m_table.GetStringAt(type == kMenuPersoFile ? kFile : kKey, r);
        if (text.Find(m_filter) >= 0) m_itemToSelect = item;
      }
    } else {
      HTREEITEM item = m_tree.InsertItem(label, 2, 3, parents.back());
      m_tree.SetItemData(item, static_cast<DWORD_PTR>(r) + kEditionMenuNodeFlag);
      parents.push_back(item);
      ++depth;
    }
  }
}

void CEditionMenu::RefillMenu() {
  m_filling = true;
  m_itemToSelect = nullptr;
  m_table.RemoveAllRows();
  if (m_tree.m_hWnd) m_tree.DeleteAllItems();
  m_selectedRow = -1;
  FillMenu();
  if (m_itemToSelect) {
    m_tree.SelectItem(m_itemToSelect);
    m_tree.EnsureVisible(m_itemToSelect);
  }
  m_filling = false;
  UpdateButtons();
  if (m_tree.m_hWnd) m_tree.SetFocus();
}

CString CEditionMenu::GetEditionFile(int row, bool useWorkingCopy, bool makeWorkingCopy) {
  if (row < 0 || row >= m_table.GetNbRows()) return CString();
  switch (m_table.GetLongAt(kType, row, 0)) {
    case kMenuEdition: {
      const CString file = m_menuFile.GetFileName();
      if (!useWorkingCopy || !IsWorkingCopyOn()) return file;
      if (makeWorkingCopy) return MakeWorkingCopy(file);
      // The copy is read only while the configuration made one: a copy
      // that could not be made may have left a cut or stale file there.
      return m_configuringWorkingCopy ? WorkingCopyName(file) : file;
    }
    case kMenuPersoEdition:
      return m_persoMenuFile.GetFileName();
    default:
      return m_table.GetStringAt(kFile, row);
  }
}

int CEditionMenu::GetEditionKind(const CString& code, const CString& file, int type) {
  return GetEditionKindMenu(type == kMenuPersoFile ? file : code);
}

bool CEditionMenu::CanModifyEdition(int row) const {
  if (row < 0 || row >= m_table.GetNbRows()) return false;
  const CString key = m_table.GetStringAt(kKey, row);
  if (key.Find("_LYT_") >= 0) return false;
  if (key.Find("RESULTAT_PENA") > 0) return false;
  if (m_table.GetLongAt(kType, row, 0) == kMenuEdition && !m_menuFile.FindSection(key)) return false;
  return true;
}

CString CEditionMenu::GetNextEditionFile(const CString& folder) {
  int largest = 0;
  for (const Files::FolderEntry& e : Files::List(folder + "\\Edition*.txt")) {
    if (e.isFolder) continue;
    const CString title = GetFileTitle(e.name, false);
    largest = std::max(largest, title.GetLength() > 7 ? atoi(title.Mid(7)) : 0);
  }
  CString name;
  name.Format("%s\\Edition%-d.txt", static_cast<const char*>(folder), largest + 1);
  const bool network = folder.Find("\\\\") == 0;
  while (name.Replace("\\\\", "\\") > 0) {
  }
  if (network) name = "\\" + name;
  return name;
}

void CEditionMenu::CopySection(CSqlIniFile& source, CSqlIniFile& target, const CString& sourceSection,
                               const CString& targetSection) {
  CStringArray lines;
  source.GetSectionLines(sourceSection, lines);
  for (int i = 0; i < lines.GetSize(); ++i) {
    const CString line = lines[i];
    const int equal = line.Find('=');
    if (equal <= 0) continue;
    CString key = line.Left(equal);
    key.Trim();
    target.SetValue(targetSection, key, line.Mid(equal + 1));
  }
}

// ---- the selected entry

EditionMenuEntry CEditionMenu::GetEntry(int row) const {
  EditionMenuEntry e;
  if (row < 0 || row >= m_table.GetNbRows()) return e;
  e.idKey = m_table.GetLongAt(kIdKey, row, 0);
  e.idSection = m_table.GetLongAt(kIdSection, row, 0);
  e.key = m_table.GetStringAt(kKey, row);
  e.section = m_table.GetStringAt(kSection, row);
  e.level = m_table.GetLongAt(kLevel, row, 0);
  e.type = m_table.GetLongAt(kType, row, 0);
  e.label = m_table.GetStringAt(kLabel, row);
  e.file = m_table.GetStringAt(kFile, row);
  return e;
}

int CEditionMenu::GetSelectedRow() const {
  if (!m_tree.m_hWnd) return m_selectedIsNode ? -1 : m_selectedRow;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return -1;
  const DWORD_PTR data = m_tree.GetItemData(item);
  return data < kEditionMenuNodeFlag ? static_cast<int>(data) : -1;
}

bool CEditionMenu::SelectRow(int row) {
  if (row < 0 || row >= m_table.GetNbRows()) return false;
  const bool node = !IsLeafType(m_table.GetLongAt(kType, row, 0));
  if (!m_tree.m_hWnd) {
    m_selectedRow = row;
    m_selectedIsNode = node;
    return true;
  }
  const DWORD_PTR wanted = static_cast<DWORD_PTR>(row) + (node ? kEditionMenuNodeFlag : 0);
  // Depth-first over the tree, in the order it shows.
  std::vector<HTREEITEM> stack;
  for (HTREEITEM i = m_tree.GetRootItem(); i; i = m_tree.GetNextSiblingItem(i)) stack.push_back(i);
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    HTREEITEM item = stack.back();
    stack.pop_back();
    if (m_tree.GetItemData(item) == wanted) {
      m_tree.SelectItem(item);
      m_tree.EnsureVisible(item);
      return true;
    }
    std::vector<HTREEITEM> children;
    for (HTREEITEM c = m_tree.GetChildItem(item); c; c = m_tree.GetNextSiblingItem(c)) children.push_back(c);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return false;
}

CString CEditionMenu::GetSelectedKey() const { return GetEntry(GetSelectedRow()).key; }
int CEditionMenu::GetSelectedType() const { return GetEntry(GetSelectedRow()).type; }
CString CEditionMenu::GetSelectedSection() const { return GetEntry(GetSelectedRow()).section; }
CString CEditionMenu::GetSelectedFile() const { return GetEntry(GetSelectedRow()).file; }

CString CEditionMenu::GetSelectedLabel() const {
  const int row = GetSelectedRow();
  if (row < 0) return CString();
  if (m_tree.m_hWnd) return m_tree.GetItemText(m_tree.GetSelectedItem());
  return GetEntry(row).label;
}

int CEditionMenu::GetSelectedKind() {
  const int row = GetSelectedRow();
  if (row < 0) return kEditionOther;
  const EditionMenuEntry e = GetEntry(row);
  return GetEditionKind(e.key, GetEditionFile(row, false, false), e.type);
}

CString CEditionMenu::GetSelectedEditionFile(bool useWorkingCopy) {
  return GetEditionFile(GetSelectedRow(), useWorkingCopy, false);
}
