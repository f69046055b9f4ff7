// The aggregated group ranking: one row per group (club, committee,
// school, team: the columns the edition names), ranked on the sum of the
// values of a few members chosen by up to four parameter sets.
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "frame/SqlIniFile.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

constexpr int kSets = 4;
// This mode sums points; any other non-empty Agg_TypeCompute sums times.
constexpr const char* kPointsMode = "Somme_Pts_Saut";

CString N(int n) { return FormatInt("%-d", n); }

// Names the place of one member within one set: set 1, member 2 gives @AGG_1_2_, and that member's
// Tps column becomes @AGG_1_2_Tps.
CString MemberPrefix(int set, int member) { return "@AGG_" + N(set) + "_" + N(member) + "_"; }

// A whole decimal integer (blanks around it allowed).
bool ParseInteger(CString text, int32_t& value) {
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.GetString(), &end, 10);
  // The whole text must be consumed, so 12a fails. The range test is needed where long is wider
  // than 32 bits; value is untouched on failure.
  if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// What an edition says of one parameter set.
struct SetKeys {
  CString nb, column, sexe, anMin, anMax, bonus;
  bool Empty() const {
    return nb.IsEmpty() && column.IsEmpty() && sexe.IsEmpty() && anMin.IsEmpty() &&
           anMax.IsEmpty() && bonus.IsEmpty();
  }
};

// These columns may be missing when the edition is read, because AggregateGroups computes them on
// demand.
bool IsBestTimeColumn(const CString& name) {
  return name == "@BEST_TIME" || name == "@BEST_2TIME" || name == "@BEST_3TIME";
}

}  // namespace

struct CSqlTableChrono::AggContext {
  bool points = false;
  // The competitors still open to choice, while the main table shrinks to one row per group.
  std::unique_ptr<CSqlTableChrono> candidates;
  // The group-by columns, ended by -1: the same positions in both tables,
  // since the candidates are a copy made before any column was added.
  std::vector<int> groupColumns;
  // Group key to row of the group table; it holds only as long as that table's rows stay in place.
  std::unordered_map<std::string, int> groupRow;
  // For each member prefix, the group-table column of each candidate column.
  std::unordered_map<std::string, std::vector<int>> memberColumns;
  // The categories a group has used, "|" before each (curral flag).
  std::unordered_map<int, CString> usedCategories;
  int moniteur = -1;
};

// Joins the group's column values, each followed by a bar: A and B give A|B|, which keeps the pair
// AB, C apart from A, BC. The column list must end in a negative number; a null list gives an
// empty key.
CString CSqlTableChrono::GetGroupKey(const CSqlTable& table, const int* columns, int row) {
  CString key;
  for (const int* c = columns; c && *c >= 0; ++c) {
    key += table.GetStringAt(*c, row);
    key += "|";
  }
  return key;
}

namespace {

// A row of the year and sex within a set's bounds and sex.
bool Allowed(int32_t an, const CString& rowSexe, int32_t anMin, int32_t anMax, const CString& sexe) {
  // Both bounds are inclusive; an empty sex or T lets every row within them pass.
  if (an < anMin || an > anMax) return false;
  return sexe.IsEmpty() || sexe == "T" || rowSexe == sexe;
}

}  // namespace

bool CSqlTableChrono::AggMemberAllowed(int32_t anMin, int32_t anMax, int row, const CSqlTable& table,
                                       const char* sexe) {
  const int an = table.FindColumn("An");
  // Without an An column the year counts as 0, so a lower bound above 0 refuses the row.
  return Allowed(an >= 0 ? table.GetLongAt(an, row) : 0, table.GetString("Sexe", row), anMin, anMax,
                 sexe ? sexe : "");
}

// Reads the group settings of the section, rebuilds m_aggSets with one row per parameter set, then
// runs the aggregation. Problems found in the settings are reported as load messages and do not
// stop the work.
void CSqlTableChrono::ComputeAggGroupBy(const CSqlIniFile& edition, const char* section) {
  m_groupBy = edition.GetValue(section, "Agg_GroupBy", "");
  m_typeCalcul = edition.GetValue(section, "Agg_TypeCompute", "");
  m_unique = edition.GetInt(section, "Agg_Unique", 1);
  m_curral = edition.GetInt(section, "Agg_Curral", 0);

  if (m_aggSets.FindColumn("ColumnCompute") < 0) {
    m_aggSets.AddColumn(new CSqlField(new CSqlString, "ColumnCompute"));
    m_aggSets.AddColumn(new CSqlField(new CSqlLong, "Nb"));
    m_aggSets.AddColumn(new CSqlField(new CSqlLong, "AnMin"));
    m_aggSets.AddColumn(new CSqlField(new CSqlLong, "AnMax"));
    const int sexe = FindColumn("Sexe");
    m_aggSets.AddColumn(sexe >= 0 ? new CSqlField(*GetColumn(sexe))
                                  : new CSqlField(new CSqlChar(1), "Sexe"));
    m_aggSets.AddColumn(new CSqlField(new CSqlDouble, "Bonus"));
  }

  m_aggSets.RemoveAllRows();

  // A group-by name that is no column ends the group key before it.
  {
    std::vector<int> columns, directions;
    ParseSortList(m_groupBy, columns, directions);
    int item = 0;
    // Walks the names in step with the positions from ParseSortList, so that an unknown one,
    // marked by a negative position, can be named in the message.
    for (int start = 0; start <= m_groupBy.GetLength() && !m_groupBy.IsEmpty(); ++item) {
      const int comma = m_groupBy.Find(',', start);
      CString name = comma < 0 ? m_groupBy.Mid(start) : m_groupBy.Mid(start, comma - start);
      name.Trim();
      if (item < static_cast<int>(columns.size()) && columns[item] < 0)
        AddLoadMessage("Classement par groupe : la colonne de regroupement \"" + name +
                       "\" (Agg_GroupBy) n'existe pas.");
      if (comma < 0) break;
      start = comma + 1;
    }
  }

  CSqlRecord& record = m_aggSets.GetRecord();
  for (int i = 1; i <= kSets; ++i) {
    auto key = [&](const char* name) {
      CString value = edition.GetValue(section, CString(name) + N(i), "");
      value.Trim();
      return value;
    };
    SetKeys keys{key("Agg_NbMax"), key("Agg_ColumnCompute"), key("Agg_Sexe"),
                 key("Agg_AnMin"), key("Agg_AnMax"), key("Agg_Bonus")};
    // A set the edition does not mention is no set; a set it mentions is
    // kept at its place, so that its member columns keep their number.
    if (keys.Empty()) continue;
    // Stored sets are numbered without gaps: with only Agg_*1 and Agg_*3 given, the latter becomes
    // set 2 and its columns start with @AGG_2_. The messages show both numbers.
    const int set = m_aggSets.GetNbRows() + 1;
    std::vector<CString> problems;

    // The record is reused for each set, so values from the one before must go first.
    record.SetNullAll(true);
    record.SetString("ColumnCompute", keys.column);
    int32_t nb = 0, anMin = 0, anMax = 0;
    if (keys.nb.IsEmpty())
      problems.push_back("le nombre de membres (Agg_NbMax" + N(i) + ") est vide");
    else if (!ParseInteger(keys.nb, nb))
      problems.push_back("le nombre de membres \"" + keys.nb + "\" n'est pas un nombre entier"_w);
    else if (nb < 1)
      problems.push_back("le nombre de membres " + keys.nb + " est inférieur à 1"_w);
    // A count below 1 is stored too, but AggTakeMembers then takes nobody; a text that is no
    // number leaves Nb null, which counts as 0.
    if (!keys.nb.IsEmpty() && ParseInteger(keys.nb, nb)) record.SetLong("Nb", nb);
    const bool hasMin = !keys.anMin.IsEmpty() && ParseInteger(keys.anMin, anMin);
    const bool hasMax = !keys.anMax.IsEmpty() && ParseInteger(keys.anMax, anMax);
    if (!keys.anMin.IsEmpty() && !hasMin)
      problems.push_back("l'année minimale \""_w + keys.anMin + "\" n'est pas une année"_w);
    if (!keys.anMax.IsEmpty() && !hasMax)
      problems.push_back("l'année maximale \""_w + keys.anMax + "\" n'est pas une année"_w);
    if (hasMin) record.SetLong("AnMin", anMin);
    if (hasMax) record.SetLong("AnMax", anMax);
    if (hasMin && hasMax && anMin > anMax)
      problems.push_back("l'année minimale "_w + keys.anMin + " est après l'année maximale "_w +
                         keys.anMax);
    if (!keys.sexe.IsEmpty()) record.SetString("Sexe", keys.sexe);
    if (!keys.sexe.IsEmpty() && keys.sexe != "T" && keys.sexe != "M" && keys.sexe != "F")
      problems.push_back("le sexe \"" + keys.sexe + "\" n'est ni M, ni F, ni T");
    if (keys.column.IsEmpty())
      problems.push_back("aucune colonne à additionner (Agg_ColumnCompute"_w + N(i) + ")");
    else if (FindColumn(keys.column) < 0 && !IsBestTimeColumn(keys.column))
      problems.push_back("la colonne " + keys.column + " n'existe pas");
    if (!keys.bonus.IsEmpty()) record.SetString("Bonus", keys.bonus);
    // The row goes in even with problems, which keeps the numbers of the sets after it steady.
    m_aggSets.AddRow();

    for (const CString& problem : problems)
      AddLoadMessage("Classement par groupe : le jeu de paramètres "_w + N(set) + " (Agg_*" + N(i) +
                     ") ne peut retenir personne : " + problem + ".");
  }
  AggregateGroups();
}

// Lists the value column of each member place, set by set: a first set with Nb 2 on Tps gives
// @AGG_1_1_Tps and @AGG_1_2_Tps. A place that no group filled has no column and yields -1, which
// the sums treat as a missing member.
std::vector<int> CSqlTableChrono::AggValueColumns() const {
  std::vector<int> columns;
  const int nb = m_aggSets.FindColumn("Nb");
  const int compute = m_aggSets.FindColumn("ColumnCompute");
  for (int s = 0; s < m_aggSets.GetNbRows() && nb >= 0 && compute >= 0; ++s) {
    const int32_t count = m_aggSets.IsNullAt(nb, s) ? 0 : m_aggSets.GetLongAt(nb, s);
    const CString name = m_aggSets.GetStringAt(compute, s);
    for (int m = 1; m <= count; ++m) columns.push_back(FindColumn(MemberPrefix(s + 1, m) + name));
  }
  return columns;
}

namespace {

// The sum of a group row's member times: a missing member, one without a
// time or with a status ends it with that value.
int32_t SumTimes(const CSqlTable& table, const std::vector<int>& columns, int row) {
  // 64 bits, so that the sum can pass INT32_MAX and be caught instead of overflowing.
  int64_t total = 0;
  for (int column : columns) {
    const int32_t v = column >= 0 ? table.GetLongAt(column, row) : 0;
    // 61000 and 62500 give 123500, but 61000 and a missing member give 0, so an incomplete group
    // has no time total.
    if (v <= 0) return v;
    total += v;
    if (total > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(total);
}

// The sum of a group row's member points: a missing member counts 0, a
// negative value ends it.
double SumPoints(const CSqlTable& table, const std::vector<int>& columns, int row) {
  double total = 0;
  for (int column : columns) {
    // A missing column or a null cell adds nothing: 12.5, missing and 7 give 19.5.
    const double v = column >= 0 && !table.IsNullAt(column, row) ? table.GetDoubleAt(column, row) : 0;
    if (v < 0) return v;
    total += v;
  }
  return total;
}

}  // namespace

int32_t CSqlTableChrono::AggSumTime(int row) { return SumTimes(*this, AggValueColumns(), row); }

double CSqlTableChrono::AggSumPoints(int row) { return SumPoints(*this, AggValueColumns(), row); }

// Turns the table of competitors into a table of groups, in place. The order matters: derived
// columns and stored points come first, then the candidate copy, the cut to one row per group, the
// choice of members, and at last the totals and ranks. Without a group-by, a mode or a set the
// table is left as it is.
void CSqlTableChrono::AggregateGroups() {
  if (m_groupBy.IsEmpty() || m_typeCalcul.IsEmpty() || m_aggSets.GetNbRows() == 0) return;
  AggContext context;
  context.points = m_typeCalcul == kPointsMode;
  const int compute = m_aggSets.FindColumn("ColumnCompute");

  for (int s = 0; s < m_aggSets.GetNbRows(); ++s) {
    const CString name = m_aggSets.GetStringAt(compute, s);
    // Also skips a best-time column already computed for an earlier set. This loop must precede
    // the candidate copy, so that both tables have the column.
    if (FindColumn(name) >= 0) continue;
    if (name == "@BEST_TIME") ComputeBestTime(false);
    else if (name == "@BEST_2TIME") ComputeBest2Time();
    else if (name == "@BEST_3TIME") ComputeBest3Time();
  }

  if (context.points && m_base) {
    // The points as stored with the results.
    const int pts = FindColumn("Pts");
    const int coureur = FindColumn("Code_coureur");
    CSqlTable* stored = m_base->LoadTableEvenement("Resultat", m_base->GetCodeEvenement()) >= 0
                            ? m_base->GetTable("Resultat")
                            : nullptr;
    if (stored && pts >= 0 && coureur >= 0) {
      const int sCoureur = stored->FindColumn("Code_coureur");
      const int sPts = stored->FindColumn("Pts");
      // emplace keeps the first row of a repeated Code_coureur; a competitor not found here keeps
      // the points the table already has.
      std::unordered_map<std::string, CString> ptsOf;
      for (int r = 0; r < stored->GetNbRows() && sCoureur >= 0 && sPts >= 0; ++r)
        ptsOf.emplace(stored->GetStringAt(sCoureur, r).str(), stored->GetStringAt(sPts, r));
      for (int row = 0; row < GetNbRows(); ++row) {
        auto found = ptsOf.find(GetStringAt(coureur, row).str());
        if (found != ptsOf.end()) SetStringAt(pts, row, found->second);
      }
    }
  }

  context.candidates = std::make_unique<CSqlTableChrono>(*this, true);

  // One row per group: the first of its rows in the group order.
  std::vector<int> directions;
  ParseSortList(m_groupBy, context.groupColumns, directions);
  HeapSortRows(context.groupColumns.data(), directions.data());
  {
    std::vector<int> kept, dropped;
    CString previous;
    for (int row = 0; row < GetNbRows(); ++row) {
      const CString key = GetGroupKey(*this, context.groupColumns.data(), row);
      // The sort put equal keys side by side, so comparing with the previous key is enough.
      // kept.empty() lets the first row in even when its key is empty.
      if (key != previous || kept.empty()) {
        kept.push_back(row);
        previous = key;
      } else {
        dropped.push_back(row);
      }
    }
    RemoveRowsAtEnd(kept, dropped);
  }
  // Built only now, since removing rows changes the row numbers.
  for (int row = 0; row < GetNbRows(); ++row)
    context.groupRow.emplace(GetGroupKey(*this, context.groupColumns.data(), row).str(), row);

  AddColumn(new CSqlField(new CSqlChrono, "@AGG_TPS", GetFormat("Tps")));
  AddColumn(new CSqlField(new CSqlDouble, "@AGG_PTS", GetFormat("Pts")));
  AddColumn(new CSqlField(new CSqlLong, "@AGG_COUNT"));
  AddColumn(new CSqlField(new CSqlClt, "@AGG_CLT", GetFormat("Clt")));

  context.moniteur = FindColumn("Moniteur");
  // Each group's list starts from the Moniteur text of its row, so a category named there already
  // counts as used.
  if (m_curral)
    for (int row = 0; row < GetNbRows(); ++row)
      context.usedCategories[row] =
          context.moniteur >= 0 ? GetStringAt(context.moniteur, row) : CString();

  // Earlier sets choose first; when m_unique is set, later ones pick from those left.
  for (int s = 1; s <= m_aggSets.GetNbRows(); ++s) AggTakeMembers(context, s);

  // Looked up after the members are taken, because AggCopyMember creates these columns.
  const std::vector<int> values = AggValueColumns();
  std::vector<int> kept, dropped;
  if (!context.points) {
    const int tps = FindColumn("@AGG_TPS");
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t total = SumTimes(*this, values, row);
      // Groups whose sum is 0 or negative leave before the ranking and so take no rank.
      if (total >= 1) {
        SetLongAt(tps, row, total);
        kept.push_back(row);
      } else {
        dropped.push_back(row);
      }
    }
    RemoveRowsAtEnd(kept, dropped);
    RankColumn(FindColumn("@AGG_CLT"), tps, "", "", false);
  } else {
    const int pts = FindColumn("@AGG_PTS");
    for (int row = 0; row < GetNbRows(); ++row) {
      const double total = SumPoints(*this, values, row);
      // Unlike with times, a total of 0 stays in the ranking; only a negative one drops the group.
      if (total >= 0) {
        SetDoubleAt(pts, row, total);
        kept.push_back(row);
      } else {
        dropped.push_back(row);
      }
    }
    RemoveRowsAtEnd(kept, dropped);
    Rank(FindColumn("@AGG_CLT"), "@AGG_PTS Desc");
  }
}

// Fills the member places of one set for all groups in one pass over the candidates, best first
// within each group. Returns false when there is nothing to choose from or the set takes nobody.
bool CSqlTableChrono::AggTakeMembers(AggContext& context, int set) {
  CSqlTableChrono* candidates = context.candidates.get();
  if (!candidates || context.groupColumns.empty() || set < 1 || set > m_aggSets.GetNbRows())
    return false;
  const int s = set - 1;
  const int nbColumn = m_aggSets.FindColumn("Nb");
  const int32_t nb = m_aggSets.IsNullAt(nbColumn, s) ? 0 : m_aggSets.GetLongAt(nbColumn, s);
  if (nb < 1) return false;
  const CString column = m_aggSets.GetString("ColumnCompute", s);
  const int minColumn = m_aggSets.FindColumn("AnMin");
  const int maxColumn = m_aggSets.FindColumn("AnMax");
  // An empty bound is no bound.
  const int32_t anMin = m_aggSets.IsNullAt(minColumn, s) ? kAggNoMin : m_aggSets.GetLongAt(minColumn, s);
  const int32_t anMax = m_aggSets.IsNullAt(maxColumn, s) ? kAggNoMax : m_aggSets.GetLongAt(maxColumn, s);
  const CString sexe = m_aggSets.IsNull("Sexe", s) ? CString() : m_aggSets.GetString("Sexe", s);

  // Within a group the best value first.
  candidates->Sort(m_groupBy + "," + column + (context.points ? " Desc" : ""));
  const int categ = candidates->FindColumn("Categ");
  const int anColumn = candidates->FindColumn("An");
  const int sexeColumn = candidates->FindColumn("Sexe");
  std::vector<int> kept, taken;
  CString previous;
  // Zero-based place of the last member taken in the current group. With nb 2 the first row has n
  // 0 and becomes member 1, the second n 1 and member 2; the third reaches n 2 and is passed over.
  int n = 0;
  for (int row = 0; row < candidates->GetNbRows(); ++row) {
    const int32_t an = anColumn >= 0 ? candidates->GetLongAt(anColumn, row) : 0;
    // Candidates outside the bounds stay for later sets and use up no place.
    if (!Allowed(an, candidates->GetStringAt(sexeColumn, row), anMin, anMax, sexe)) {
      kept.push_back(row);
      continue;
    }
    const CString key = GetGroupKey(*candidates, context.groupColumns.data(), row);
    if (key != previous) {
      previous = key;
      n = 0;
    } else if (++n >= nb) {
      kept.push_back(row);
      continue;
    }
    if (m_curral) {
      const CString category = categ >= 0 ? candidates->GetStringAt(categ, row) : CString();
      auto group = context.groupRow.find(key.str());
      if (group != context.groupRow.end()) {
        CString& used = context.usedCategories[group->second];
        if (used.Find(category) >= 0) {
          // The category is used in this group: the candidate goes, and
          // the next one may take the place.
          taken.push_back(row);
          // Gives the place back. If the group's first candidate is refused, n becomes -1 and the
          // next row's ++n makes it 0 again, member 1. The refused one is removed even when
          // m_unique is off, so later sets do not see it either.
          --n;
          continue;
        }
        used += "|" + category;
        if (context.moniteur >= 0) SetStringAt(context.moniteur, group->second, used);
      }
    }
    AggCopyMember(context, set, n + 1, row);
    (m_unique ? taken : kept).push_back(row);
  }
  // Rows are removed after the loop, as the loop walks by row number; the next set sorts the
  // candidates anew.
  candidates->RemoveRowsAtEnd(kept, taken);
  return true;
}

// Copies a candidate's columns into one member place of its group's row, for instance Tps to
// @AGG_1_2_Tps. The columns of a place are created when the first group fills it; groups without
// such a member keep nulls there.
bool CSqlTableChrono::AggCopyMember(AggContext& context, int set, int member, int candidateRow) {
  const CSqlTableChrono& candidates = *context.candidates;
  const CString prefix = MemberPrefix(set, member);
  auto columns = context.memberColumns.find(prefix.str());
  if (columns == context.memberColumns.end()) {
    if (FindColumn(prefix + "Nom") < 0) {
      for (int c = 0; c < candidates.GetNbColumns(); ++c) {
        auto* field = new CSqlField(*candidates.GetColumn(c));
        field->SetName(prefix + field->GetName());
        field->SetLabel(prefix + candidates.GetColumnNameAt(c));
        field->GetValue()->SetNull(true);
        // Set null cell by cell: a copied empty mark would read as -900.
        SetColumnNull(AddColumn(field));
      }
    }
    // Target positions are found by name once per place and kept, so later copies need no name
    // search.
    std::vector<int> targets;
    for (int c = 0; c < candidates.GetNbColumns(); ++c)
      targets.push_back(FindColumn(prefix + candidates.GetColumnNameAt(c)));
    columns = context.memberColumns.emplace(prefix.str(), std::move(targets)).first;
  }
  const CString key = GetGroupKey(candidates, context.groupColumns.data(), candidateRow);
  auto group = context.groupRow.find(key.str());
  if (group == context.groupRow.end()) return false;
  for (int c = 0; c < candidates.GetNbColumns(); ++c) {
    const int target = columns->second[c];
    if (target < 0) continue;
    candidates.GetValueAt(c, candidateRow)->CopyTo(*GetValueAt(target, group->second));
  }
  return true;
}
