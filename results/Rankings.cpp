// Ranks of time, integer and points columns, overall or within a category
// and a sex, and the list orders of a run and of the total.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/ActivityCodes.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "results/TextColumn.h"
#include "sql/SqlValues.h"

namespace {

constexpr const char* kIdOrder = "IdOrder";

// A numeric cell as a double; 0 for a missing or non-numeric cell.
double NumberOf(const CSqlData* value) {
  if (!value || !value->IsNumeric()) return 0.0;
  return value->GetType() == SqlTypeDouble ? value->GetDouble() : value->GetLong();
}

// A sex filter of "T" or "A" (or none) takes both sexes.
bool FiltersSex(const char* sexe) {
  return sexe && *sexe && CString(sexe) != "T" && CString(sexe) != "A";
}

// Whether the rows are in the order of the column already (nulls last).
bool IsSortedBy(const CSqlTable& table, int column, int direction) {
  for (int row = 1; row < table.GetNbRows(); ++row) {
    const bool aNull = table.IsNullAt(column, row - 1), bNull = table.IsNullAt(column, row);
    if (aNull) {
      if (!bNull) return false;
      continue;
    }
    if (bNull) continue;
    const int c = table.CompareAt(column, row - 1, row);
    if (direction == 0 ? c > 0 : c < 0) return false;
  }
  return true;
}

// The rows in the order of the column. Rows of equal values come in no
// defined order, so rows already in that order stay as they are: the
// classification ranks many categories on the same few columns.
void SortByColumn(CSqlTable& table, int column, int direction) {
  if (IsSortedBy(table, column, direction)) return;
  const int columns[] = {column, -1};
  const int directions[] = {direction, -1};
  table.HeapSortRows(columns, directions);
}

// As SortByColumn; the order applied (old row numbers), empty when the rows
// stayed as they were.
std::vector<int> SortRowsByColumn(CSqlTable& table, int column, int direction) {
  if (IsSortedBy(table, column, direction)) return {};
  const int columns[] = {column, -1};
  const int directions[] = {direction, -1};
  std::vector<int> order = table.SortedOrder(columns, directions);
  table.ReorderRows(order);
  return order;
}

// The rank groups each row belongs to, in group order, found once for each
// distinct category, sex and bib parity of the rows.
class GroupMembership {
 public:
  GroupMembership(const CSqlTable& table, const std::vector<CSqlTableChrono::RankGroup>& groups,
                  bool byPoints) {
    const TextColumn categ(table, "Categ");
    const TextColumn sexe(table, "Sexe");
    // "PAIR" and "IMPAIR" of the points rankings take the bib's parity.
    bool parity = false;
    for (const auto& g : groups) parity |= byPoints && (g.categ == "PAIR" || g.categ == "IMPAIR");
    const int dossard = table.FindColumn("Dossard");
    std::unordered_map<std::string, int> lists;
    m_listOf.resize(table.GetNbRows());
    for (int row = 0; row < table.GetNbRows(); ++row) {
      const CString c = categ.Text(row), s = sexe.Text(row);
      bool odd = false;
      if (parity) {
        // A null bib counts as 0, an even bib.
        const int32_t bib = table.GetLongAt(dossard, row, 0);
        odd = bib % 2 != 0;
      }
      std::string key = c.str();
      key += '\x1f';
      key += s.str();
      key += '\x1f';
      key += odd ? '1' : '0';
      auto found = lists.find(key);
      if (found == lists.end()) {
        std::vector<int> list;
        for (size_t g = 0; g < groups.size(); ++g)
          if (Holds(groups[g], c, s, odd, byPoints)) list.push_back(static_cast<int>(g));
        found = lists.emplace(key, static_cast<int>(m_lists.size())).first;
        m_lists.push_back(std::move(list));
      }
      m_listOf[row] = found->second;
    }
  }

  const std::vector<int>& Of(int row) const { return m_lists[m_listOf[row]]; }

  // Follows the rows into a new order (old row numbers in their new order).
  void Reorder(const std::vector<int>& order) {
    if (order.empty()) return;
    std::vector<int> listOf(order.size());
    for (size_t i = 0; i < order.size(); ++i) listOf[i] = m_listOf[order[i]];
    m_listOf = std::move(listOf);
  }

 private:
  static bool Holds(const CSqlTableChrono::RankGroup& g, const CString& categ, const CString& sexe,
                    bool odd, bool byPoints) {
    if (byPoints && (g.categ == "PAIR" || g.categ == "IMPAIR")) {
      if (odd == (g.categ == "PAIR")) return false;
    } else if (!g.categ.IsEmpty() && categ != g.categ) {
      return false;
    }
    return !FiltersSex(g.sexe) || sexe == g.sexe;
  }

  std::vector<int> m_listOf;
  std::vector<std::vector<int>> m_lists;
};

// Numbers each row in its present order, so that the order can come back.
int BeginKeepOrder(CSqlTable& table) {
  int column = table.AddColumn(new CSqlField(new CSqlLong, kIdOrder));
  for (int row = 0; row < table.GetNbRows(); ++row) table.SetLongAt(column, row, row);
  return column;
}

void EndKeepOrder(CSqlTable& table) {
  int column = table.FindColumn(kIdOrder);
  if (column < 0) return;
  SortByColumn(table, column, 0);
  table.RemoveColumns(column);
}

}  // namespace

double CSqlTableChrono::NumberAt(const CSqlTable& table, int column, int row) {
  return NumberOf(table.ViewAt(column, row));
}

int32_t CSqlTableChrono::TimeAt(const CSqlTable& table, int column, int row) {
  return table.GetLongAt(column, row, 0);
}

void CSqlTableChrono::RankColumn(int rankColumn, int valueColumn, const char* categ,
                                 const char* sexe, bool keepOrder) {
  if (!GetColumn(rankColumn) || !GetColumn(valueColumn)) return;
  const CString categText = categ ? categ : "";
  const bool bySex = FiltersSex(sexe);

  if (GetActivite() == "FS") {
    // Freestyle breaks ties by bib, so no two riders share a rank.
    CString filter;
    // The codes are data: their quotes are doubled, as the filter reads them.
    if (!categText.IsEmpty()) filter = "Categ = '" + SqlEscapeQuotes(categText) + "' ";
    if (bySex) {
      if (!filter.IsEmpty()) filter += "And ";
      filter += "Sexe = '" + SqlEscapeQuotes(sexe) + "' ";
    }
    Rank(rankColumn, GetColumnNameAt(valueColumn) + ", Dossard DESC", keepOrder,
         filter.IsEmpty() ? nullptr : filter.GetString());
    return;
  }

  if (keepOrder) BeginKeepOrder(*this);
  SortByColumn(*this, valueColumn, 0);
  const TextColumn categColumn(*this, "Categ");
  const TextColumn sexeColumn(*this, "Sexe");
  int n = 0;
  int32_t rank = 0;
  int32_t previous = -1;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (!categText.IsEmpty() && !categColumn.Is(row, categText)) continue;
    if (bySex && !sexeColumn.Is(row, sexe)) continue;
    ++n;
    const int32_t value = GetLongAt(valueColumn, row, 0);
    if (value < 1) {
      rank = -1;
    } else if (value != previous) {
      rank = n;
      previous = value;
    }
    SetLongAt(rankColumn, row, rank);
  }
  if (keepOrder) EndKeepOrder(*this);
}

std::vector<CSqlTableChrono::RankGroup> CSqlTableChrono::CategoryGroups(const CSqlTable& categories) {
  std::vector<RankGroup> groups;
  const int code = categories.FindColumn("Code");
  const int sexe = categories.FindColumn("Sexe");
  for (int c = 0; c < categories.GetNbRows(); ++c) {
    const CString categ = categories.GetStringAt(code, c);
    const CString s = categories.GetStringAt(sexe, c);
    if (s == "T") {
      groups.push_back({categ, "F"});
      groups.push_back({categ, "M"});
    } else {
      groups.push_back({categ, s});
    }
  }
  return groups;
}

void CSqlTableChrono::RankColumnInGroups(int rankColumn, int valueColumn,
                                         const std::vector<RankGroup>& groups, bool keepOrder) {
  RankColumnsInGroups({{rankColumn, valueColumn, keepOrder}}, groups);
}

void CSqlTableChrono::RankColumnsInGroups(const std::vector<RankStep>& steps,
                                          const std::vector<RankGroup>& groups) {
  if (groups.empty()) return;
  // The rows' groups are found once for every step; the steps that sort the
  // rows carry them along.
  std::unique_ptr<GroupMembership> membership;
  const bool freestyle = GetActivite() == "FS";
  for (const RankStep& step : steps) {
    const int rankColumn = step.rankColumn, valueColumn = step.valueColumn;
    if (!GetColumn(rankColumn) || !GetColumn(valueColumn)) continue;
    // Freestyle ranks through the table's own Rank with a filter; a rank
    // written into its own value column changes what the next group reads.
    if (freestyle || rankColumn == valueColumn) {
      for (const RankGroup& g : groups)
        RankColumn(rankColumn, valueColumn, g.categ, g.sexe, step.keepOrder);
      membership.reset();
      continue;
    }
    std::vector<int> order;
    if (step.keepOrder) {
      const int columns[] = {valueColumn, -1};
      const int directions[] = {0, -1};
      order = SortedOrder(columns, directions);
    } else {
      const std::vector<int> moved = SortRowsByColumn(*this, valueColumn, 0);
      if (membership) membership->Reorder(moved);
      order.resize(GetNbRows());
      for (int row = 0; row < GetNbRows(); ++row) order[row] = row;
    }
    if (!membership) membership = std::make_unique<GroupMembership>(*this, groups, false);
    std::vector<int> n(groups.size(), 0);
    std::vector<int32_t> rank(groups.size(), 0), previous(groups.size(), -1);
    for (int row : order) {
      const std::vector<int>& in = membership->Of(row);
      if (in.empty()) continue;
      const int32_t value = GetLongAt(valueColumn, row, 0);
      for (int g : in) {
        ++n[g];
        if (value < 1) {
          rank[g] = -1;
        } else if (value != previous[g]) {
          rank[g] = n[g];
          previous[g] = value;
        }
      }
      SetLongAt(rankColumn, row, rank[in.back()]);
    }
  }
}

void CSqlTableChrono::RankPointsInGroups(int rankColumn, int valueColumn,
                                         const std::vector<RankGroup>& groups, bool keepOrder,
                                         bool ascending, double tolerance) {
  if (!GetColumn(rankColumn) || !GetColumn(valueColumn) || groups.empty()) return;
  if (rankColumn == valueColumn) {
    for (const RankGroup& g : groups)
      RankPoints(rankColumn, valueColumn, g.categ, g.sexe, keepOrder, ascending, tolerance);
    return;
  }
  const int direction = ascending ? 0 : 1;
  const int columns[] = {valueColumn, -1};
  const int directions[] = {direction, -1};
  std::vector<int> order;
  if (keepOrder) {
    order = SortedOrder(columns, directions);
  } else {
    SortByColumn(*this, valueColumn, direction);
    order.resize(GetNbRows());
    for (int row = 0; row < GetNbRows(); ++row) order[row] = row;
  }
  const GroupMembership membership(*this, groups, true);
  std::vector<int> n(groups.size(), 0);
  std::vector<int32_t> rank(groups.size(), 0);
  std::vector<double> previous(groups.size(), -999999.99);
  for (int row : order) {
    const std::vector<int>& in = membership.Of(row);
    if (in.empty()) continue;
    const CSqlData* cell = ViewAt(valueColumn, row);
    const bool null = cell == nullptr || cell->IsNull();
    const double value = null ? 0.0 : NumberOf(cell);
    for (int g : in) {
      ++n[g];
      if (null) {
        rank[g] = -1;
      } else if (std::fabs(value - previous[g]) > tolerance) {
        previous[g] = value;
        rank[g] = n[g];
      }
    }
    SetLongAt(rankColumn, row, rank[in.back()]);
  }
}

void CSqlTableChrono::RankColumnByName(const char* rankColumn, const char* valueColumn,
                                       const char* categ, const char* sexe, bool keepOrder) {
  const int rank = FindColumn(rankColumn);
  const int value = FindColumn(valueColumn);
  if (rank < 0 || value < 0) return;
  RankColumn(rank, value, categ, sexe, keepOrder);
}

void CSqlTableChrono::RankPoints(int rankColumn, int valueColumn, const char* categ,
                                 const char* sexe, bool keepOrder, bool ascending,
                                 double tolerance) {
  if (!GetColumn(rankColumn) || !GetColumn(valueColumn)) return;
  const CString categText = categ ? categ : "";
  const bool bySex = FiltersSex(sexe);
  if (keepOrder) BeginKeepOrder(*this);
  SortByColumn(*this, valueColumn, ascending ? 0 : 1);
  const TextColumn categColumn(*this, "Categ");
  const TextColumn sexeColumn(*this, "Sexe");
  const int dossardColumn = FindColumn("Dossard");
  int n = 0;
  int32_t rank = 0;
  double previous = -999999.99;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (categText == "PAIR" || categText == "IMPAIR") {
      // A null bib counts as 0, an even bib.
      const int32_t bib = GetLongAt(dossardColumn, row, 0);
      const bool odd = bib % 2 != 0;
      if (odd == (categText == "PAIR")) continue;
    } else if (!categText.IsEmpty() && !categColumn.Is(row, categText)) {
      continue;
    }
    if (bySex && !sexeColumn.Is(row, sexe)) continue;
    ++n;
    const CSqlData* cell = ViewAt(valueColumn, row);
    if (cell == nullptr || cell->IsNull()) {
      rank = -1;
    } else {
      const double value = NumberOf(cell);
      if (std::fabs(value - previous) > tolerance) {
        previous = value;
        rank = n;
      }
    }
    SetLongAt(rankColumn, row, rank);
  }
  if (keepOrder) EndKeepOrder(*this);
}

void CSqlTableChrono::SortByTps(int run) {
  const CString activite = GetActivite();
  const bool nordique = IsActiviteNordique(activite);
  if (run < 1) {
    Sort(nordique ? "Tps, Dossard ASC" : "Tps, Dossard DESC");
    return;
  }
  const CString n = FormatInt("%-d", run);
  if (activite == "SAUT")
    Sort("Tps" + n + ", Dossard ASC");
  else if (nordique)
    Sort("Tps" + n + ", Rang" + n + " ASC, Dossard ASC");
  else
    Sort("Tps" + n + ", Rang" + n + " DESC, Dossard DESC");
}

void CSqlTableChrono::CountByStatus(int& total, int& dnf, int& dsq, int& finished) const {
  const int column = FindColumn("Tps");
  if (column < 0) return;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (IsNullAt(column, row)) continue;
    const int32_t tps = GetLongAt(column, row);
    if (tps > 0) {
      ++finished;
      ++total;
    } else if (tps >= -599 && tps <= -500) {
      ++dnf;
      ++total;
    } else if (tps <= -800) {
      ++dsq;
      ++total;
    }
  }
}
