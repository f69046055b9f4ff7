// The named competitor filters in the application profile: section
// "FILTER" lists their ids ("lstId") and the one in use ("Id"); each filter
// has its section "Filter_" + id. Opened afresh for each use, through the
// one store of the profile file that the profile functions share.
#pragma once

#include <vector>

#include "frame/SqlIniFile.h"

class NamedFilterStore {
 public:
  // The filter menu loads id n through command 1000 + n, and its other
  // commands start at 2000.
  static constexpr int kMaxId = 999;

  NamedFilterStore();
  static CString Section(int id);

  std::vector<int> Ids() const;
  CString Title(int id) const;
  // The id of a new filter: the last one's + 1 (1 for the first), or the
  // smallest free one once that passes kMaxId; 0 when every id is taken.
  int NextId() const;
  void SetInUse(int id);
  // Appends the id to the list and writes the filter's title.
  void Add(int id, const char* title);
  // Drops the filter's section and every entry of the id in the list.
  void Remove(int id);
  // Writes the file when something changed.
  void Save();

  CString Get(int id, const char* key) const { return m_ini.GetValue(Section(id), key, ""); }
  void Set(int id, const char* key, const char* value) { m_ini.SetValue(Section(id), key, value); }

 private:
  void WriteIds(const std::vector<int>& ids);
  CSqlIniFile m_ini;
};
