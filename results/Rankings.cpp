// Ranks of time, integer and points columns, overall or within a category
// and a sex, and the list orders of a run and of the total.
#include <cmath>
#include <cstring>

#include "frame/ActivityCodes.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

constexpr const char* kIdOrder = "IdOrder";

// A sex filter of "T" or "A" (or none) takes both sexes.
bool FiltersSex(const char* sexe) {
  return sexe && *sexe && CString(sexe) != "T" && CString(sexe) != "A";
}

// Whether the rows are in the order of the column already (nulls last).
bool IsSortedBy(const CSqlTable& table, int column, int direction) {
  for (int row = 1; row < table.GetNbRows(); ++row) {
    const CSqlData* a = table.GetValueAt(column, row - 1);
    const CSqlData* b = table.GetValueAt(column, row);
    if (a->IsNull()) {
      if (!b->IsNull()) return false;
      continue;
    }
    if (b->IsNull()) continue;
    const int c = a->Compare(*b);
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

// Compares a cell's display text with a text; plain text cells are read
// in place instead of being formatted.
class TextColumn {
 public:
  TextColumn(const CSqlTable& table, const char* name)
      : m_table(table), m_column(table.FindColumn(name)) {
    const CSqlField* field = table.GetColumn(m_column);
    m_plain = field && field->GetValue()->IsKindOf(RUNTIME_CLASS(CSqlChar)) &&
              field->GetFormat().IsEmpty();
  }
  bool Is(int row, const char* text) const {
    if (m_plain) {
      const CSqlChar* value = static_cast<const CSqlChar*>(m_table.GetValueAt(m_column, row));
      return strcmp(value->IsNull() ? "" : value->GetText(), text) == 0;
    }
    return m_table.GetStringAt(m_column, row) == text;
  }

 private:
  const CSqlTable& m_table;
  int m_column;
  bool m_plain = false;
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
  const CSqlData* value = table.GetValueAt(column, row);
  if (!value || !value->IsNumeric()) return 0.0;
  return value->GetType() == SqlTypeDouble ? value->GetDouble() : value->GetLong();
}

int32_t CSqlTableChrono::TimeAt(const CSqlTable& table, int column, int row) {
  return table.IsNullAt(column, row) ? 0 : table.GetLongAt(column, row);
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
    const int32_t value = IsNullAt(valueColumn, row) ? 0 : GetLongAt(valueColumn, row);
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
      const int32_t bib = IsNullAt(dossardColumn, row) ? 0 : GetLongAt(dossardColumn, row);
      const bool odd = bib % 2 != 0;
      if (odd == (categText == "PAIR")) continue;
    } else if (!categText.IsEmpty() && !categColumn.Is(row, categText)) {
      continue;
    }
    if (bySex && !sexeColumn.Is(row, sexe)) continue;
    ++n;
    if (IsNullAt(valueColumn, row)) {
      rank = -1;
    } else {
      const double value = NumberAt(*this, valueColumn, row);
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
