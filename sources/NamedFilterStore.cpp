/*
 * Keeps the id list and the filters' sections in step through one profile object. Changes go to
 * m_ini, and callers end with Save.
 */
#include "sources/NamedFilterStore.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Profile.h"

NamedFilterStore::NamedFilterStore() : m_ini(GetProfileName()) {}

CString NamedFilterStore::Section(int id) {
  CString name;
  name.Format("Filter_%-d", id);
  return name;
}

// Blank entries are skipped, text that is no number reads as 0, and duplicates are kept.
std::vector<int> NamedFilterStore::Ids() const {
  CStringArray list;
  m_ini.GetValueList("FILTER", "lstId", list);
  std::vector<int> ids;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list[i].IsEmpty()) ids.push_back(std::atoi(list[i]));
  return ids;
}

CString NamedFilterStore::Title(int id) const { return Get(id, "Title"); }

int NamedFilterStore::NextId() const {
  const std::vector<int> ids = Ids();
  auto taken = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // The last id by position counts, not the largest: 1, 2, 5 gives 6, while 3, 999 gives 1000,
  // which is past the limit, so the search returns 1.
  const int next = ids.empty() ? 1 : ids.back() + 1;
  if (next >= 1 && next <= kMaxId && !taken(next)) return next;
  for (int id = 1; id <= kMaxId; ++id)
    if (!taken(id)) return id;
  return 0;
}

void NamedFilterStore::SetInUse(int id) { m_ini.SetInt("FILTER", "Id", id); }

void NamedFilterStore::WriteIds(const std::vector<int>& ids) {
  CStringArray list;
  for (int id : ids) {
    CString text;
    text.Format("%-d", id);
    list.Add(text);
  }
  m_ini.SetFilterList(list);
}

void NamedFilterStore::Add(int id, const char* title) {
  Set(id, "Title", title);
  std::vector<int> ids = Ids();
  ids.push_back(id);
  WriteIds(ids);
}

void NamedFilterStore::Remove(int id) {
  // An id of 0 or less has no section deleted but still leaves the list.
  if (id > 0) m_ini.DeleteSection(Section(id));
  std::vector<int> ids = Ids();
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  WriteIds(ids);
}

void NamedFilterStore::Save() {
  if (m_ini.IsDirty()) m_ini.Save();
}
