// The race classification: run times after penalties, totals, ranks overall
// and within category and sex, points; and the start orders of the runs.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// Two positive times added; a sum past the largest time stays the largest
// time, never wrapping into a negative number, which would read as a status.
int32_t AddTimes(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a) + b, INT32_MAX));
}

// The start places of the first run while explicit places are moved in:
// moving a row from place e to place b shifts every other place between
// them by one toward e (b == e shifts the places equal to b up). Each move
// maps the other places monotonically, so rows keep their relative order
// and rows of equal places stay equal: a treap of the rows by place, with
// a pending shift per subtree, does each move in O(log n).
class StartPlaces {
 public:
  explicit StartPlaces(const std::vector<int64_t>& places) : m_nodes(places.size()), m_nodeOf(places.size()) {
    std::vector<int> order(places.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[a] < places[b]; });
    uint32_t seed = 2463534242u;
    for (int row : order) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      Node& node = m_nodes[row];
      node.row = row;
      node.value = places[row];
      node.priority = seed;
      m_nodeOf[row] = row;
      m_root = Merge(m_root, row);
    }
  }

  // Row `row` takes place b; the others shift as described above.
  void Move(int row, int64_t b) {
    const int64_t e = ValueOf(m_nodeOf[row]);
    int less, rest, equal, more;
    Split(m_root, e, less, rest);
    Split(rest, e + 1, equal, more);
    // Every row of the middle holds place e: the top node stands for the
    // row, whose own node takes the top node's row instead.
    const int top = equal;
    const int mine = m_nodeOf[row];
    if (mine != top) {
      std::swap(m_nodes[mine].row, m_nodes[top].row);
      m_nodeOf[m_nodes[mine].row] = mine;
      m_nodeOf[m_nodes[top].row] = top;
    }
    Push(top);
    equal = Merge(m_nodes[top].left, m_nodes[top].right);
    m_root = Merge(Merge(less, equal), more);
    if (m_root >= 0) m_nodes[m_root].parent = -1;

    const int64_t lo = std::min(b, e), hi = std::max(b, e);
    const int64_t shift = b <= e ? 1 : -1;
    Split(m_root, lo, less, rest);
    Split(rest, hi + 1, equal, more);
    if (equal >= 0) Shift(equal, shift);
    m_root = Merge(Merge(less, equal), more);

    Node& node = m_nodes[top];
    node.value = b;
    node.pending = 0;
    node.left = node.right = node.parent = -1;
    Split(m_root, b, less, more);
    m_root = Merge(Merge(less, top), more);
    if (m_root >= 0) m_nodes[m_root].parent = -1;
  }

  // Every row's place.
  std::vector<int64_t> Places() {
    std::vector<int64_t> out(m_nodes.size());
    Collect(m_root, out);
    return out;
  }

 private:
  struct Node {
    int row = -1;
    int left = -1, right = -1, parent = -1;
    uint32_t priority = 0;
    int64_t value = 0;
    int64_t pending = 0;  // still to add to both subtrees
  };

  void Shift(int x, int64_t d) {
    m_nodes[x].value += d;
    m_nodes[x].pending += d;
  }

  void Push(int x) {
    Node& node = m_nodes[x];
    if (node.pending == 0) return;
    if (node.left >= 0) Shift(node.left, node.pending);
    if (node.right >= 0) Shift(node.right, node.pending);
    node.pending = 0;
  }

  void SetLeft(int x, int child) {
    m_nodes[x].left = child;
    if (child >= 0) m_nodes[child].parent = x;
  }

  void SetRight(int x, int child) {
    m_nodes[x].right = child;
    if (child >= 0) m_nodes[child].parent = x;
  }

  int64_t ValueOf(int x) const {
    int64_t v = m_nodes[x].value;
    for (int p = m_nodes[x].parent; p >= 0; p = m_nodes[p].parent) v += m_nodes[p].pending;
    return v;
  }

  // Places below v to the left, the others to the right.
  void Split(int t, int64_t v, int& left, int& right) {
    if (t < 0) {
      left = right = -1;
      return;
    }
    Push(t);
    if (m_nodes[t].value < v) {
      int l, r;
      Split(m_nodes[t].right, v, l, r);
      SetRight(t, l);
      left = t;
      right = r;
    } else {
      int l, r;
      Split(m_nodes[t].left, v, l, r);
      SetLeft(t, r);
      left = l;
      right = t;
    }
    if (left >= 0) m_nodes[left].parent = -1;
    if (right >= 0) m_nodes[right].parent = -1;
  }

  int Merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (m_nodes[a].priority > m_nodes[b].priority) {
      Push(a);
      SetRight(a, Merge(m_nodes[a].right, b));
      m_nodes[a].parent = -1;
      return a;
    }
    Push(b);
    SetLeft(b, Merge(a, m_nodes[b].left));
    m_nodes[b].parent = -1;
    return b;
  }

  void Collect(int t, std::vector<int64_t>& out) {
    // Iterative: a degenerate treap must not exhaust the stack.
    std::vector<int> stack;
    if (t >= 0) stack.push_back(t);
    while (!stack.empty()) {
      const int x = stack.back();
      stack.pop_back();
      Push(x);
      out[m_nodes[x].row] = m_nodes[x].value;
      if (m_nodes[x].left >= 0) stack.push_back(m_nodes[x].left);
      if (m_nodes[x].right >= 0) stack.push_back(m_nodes[x].right);
    }
  }

  std::vector<Node> m_nodes;
  std::vector<int> m_nodeOf;
  int m_root = -1;
};

}  // namespace

int32_t CSqlTableChrono::ApplyRunPenalty(int32_t rawTime, int32_t penalty) {
  if (rawTime < 1) return rawTime;
  // Only a status voids a time: a credit (a biathlon time credit) is taken
  // off, and never turns the time into a status number.
  const int64_t time = static_cast<int64_t>(rawTime) + penalty;
  return static_cast<int32_t>(std::clamp<int64_t>(time, 1, INT32_MAX));
}

CSqlTableChrono::RunColumns CSqlTableChrono::FindRunColumns(int nbManches) const {
  RunColumns c;
  c.nbManches = nbManches;
  const int size = std::max(nbManches, 0) + 1;
  c.tpsChrono.assign(size, -1);
  c.tps.assign(size, -1);
  c.rang.assign(size, -1);
  for (int n = 1; n <= nbManches; ++n) {
    c.tpsChrono[n] = FindColumn(Run("Tps_chrono", n));
    c.tps[n] = FindColumn(Run("Tps", n));
    c.rang[n] = FindColumn(Run("Rang", n));
  }
  c.totalChrono = FindColumn("Tps_chrono");
  c.total = FindColumn("Tps");
  c.sautChrono1 = FindColumn("Tps_chrono1");
  c.sautChrono2 = FindColumn("Tps_chrono2");
  c.sautTps1 = FindColumn("Tps1");
  c.sautTps2 = FindColumn("Tps2");
  return c;
}

int32_t CSqlTableChrono::ComputeTotalChrono(int row, int nbManches) {
  return ComputeTotalChrono(row, FindRunColumns(nbManches));
}

bool CSqlTableChrono::HasRunTime(int row, const RunColumns& columns) const {
  for (int n = 1; n <= columns.nbManches; ++n)
    if (TimeAt(*this, columns.tpsChrono[n], row) != 0) return true;
  return false;
}

int32_t CSqlTableChrono::ComputeTotalChrono(int row, const RunColumns& columns) {
  if (m_keepTotals && !HasRunTime(row, columns)) return TimeAt(*this, columns.totalChrono, row);
  int32_t total = 0;
  for (int n = 1; n <= columns.nbManches; ++n) {
    const int column = columns.tpsChrono[n];
    int32_t t = TimeAt(*this, column, row);
    if (t >= 1) {
      total = AddTimes(total, t);
      continue;
    }
    if (t == 0 && n > 1) {
      // Not in the start list of that run: not qualified for it.
      const int rang = columns.rang[n];
      if (GetLongAt(rang, row, 0) < 1) {
        t = ChronoNq;
        SetLongAt(column, row, t);
      }
    }
    total = t;
    break;
  }
  SetLongAt(columns.totalChrono, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeChallenge(int row, int nbManches) {
  return ComputeCumulTimeChallenge(row, FindRunColumns(nbManches));
}

int32_t CSqlTableChrono::ComputeCumulTimeChallenge(int row, const RunColumns& columns) {
  int32_t total = 0;
  for (int n = 1; n <= columns.nbManches; ++n) {
    const int32_t t = TimeAt(*this, columns.tps[n], row);
    if (t >= 1) {
      total = AddTimes(total, t);
    } else {
      total = t;
      break;
    }
  }
  SetLongAt(columns.total, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeSaut(int row, int nbManches) {
  return ComputeCumulTimeSaut(row, FindRunColumns(nbManches));
}

int32_t CSqlTableChrono::ComputeCumulTimeSaut(int row, const RunColumns& columns) {
  const int32_t r = TimeAt(*this, columns.sautChrono1, row);
  SetLongAt(columns.sautTps1, row, r);
  if (columns.nbManches == 1) {
    SetLongAt(columns.total, row, r);
    return r;
  }
  const int32_t c = TimeAt(*this, columns.sautChrono2, row);
  SetLongAt(columns.sautTps2, row, c);
  int32_t total;
  if (r >= 1 && c >= 1)
    total = AddTimes(r, c);
  else if (r >= 1)
    total = AddTimes(r, 100000);
  else if (c >= 1)
    total = AddTimes(c, 100000);
  else
    total = r;
  SetLongAt(columns.total, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeRow(int row, int nbManches, const CString& activite) {
  return ComputeCumulTimeRow(row, FindRunColumns(nbManches), activite);
}

int32_t CSqlTableChrono::ComputeCumulTimeRow(int row, const RunColumns& columns,
                                             const CString& activite) {
  if (m_keepTotals && !HasRunTime(row, columns)) return TimeAt(*this, columns.total, row);
  if (activite == "CHA-CMB") return ComputeCumulTimeChallenge(row, columns);
  if (activite == "SAUT") return ComputeCumulTimeSaut(row, columns);
  int32_t total = 0;
  bool summing = true;
  for (int n = 1; n <= columns.nbManches; ++n) {
    int32_t d = TimeAt(*this, columns.tpsChrono[n], row);
    d = ApplyRunPenalty(d, GetPenalite(row, n));
    SetLongAt(columns.tps[n], row, d);
    if (!summing) continue;
    if (d >= 1) {
      total = AddTimes(total, d);
    } else {
      total = d;
      summing = false;
    }
  }
  SetLongAt(columns.total, row, total);
  return total;
}

void CSqlTableChrono::ComputeCumulTimes() {
  // The penalty settings are read afresh for each pass, once per run.
  m_penaltyPlan.reset();
  m_penaltyPlans.clear();
  const CString activite = GetActivite();
  const RunColumns columns = FindRunColumns(GetNbManches());
  for (int row = 0; row < GetNbRows(); ++row) ComputeCumulTimeRow(row, columns, activite);
}

// A race's ranks and points never come from another race's times.
void CSqlTableChrono::ComputeClassement() {
  ForEachRace([this] { ClassifyRace(); });
}

void CSqlTableChrono::ClassifyRace() {
  const CString activite = GetActivite();
  const int nbManches = GetNbManches();
  CSqlTable* categories = nullptr;
  if (m_base) {
    if (activite == "BIATH") m_base->LoadEpreuveNordique(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      m_base->LoadCategoriesEpreuve(epreuve->GetRecord());
    categories = GetCategorieBase();
  }
  if (GetRegroupement() == "TREVO") ApplyWomenBonus();

  const RunColumns runColumns = FindRunColumns(nbManches);
  for (int row = 0; row < GetNbRows(); ++row) ComputeTotalChrono(row, runColumns);
  ComputeCumulTimes();

  for (int n = 1; n <= nbManches; ++n) {
    RankColumnByName(Run("Clt_chrono", n), Run("Tps_chrono", n), "", "", false);
    RankColumnByName(Run("Clt", n), Run("Tps", n), "", "", false);
  }
  RankColumnByName("Clt_chrono", "Tps_chrono", "", "", false);
  RankColumnByName("Clt", "Tps", "", "", false);

  // Ranks within category and sex: one pass per value column over every
  // category. The runs keep the row order unless a category open to both
  // sexes sorts it, as ranking that category by itself would.
  if (categories) {
    std::vector<RankGroup> groups = CategoryGroups(*categories);
    // A category that the grid does not hold (a race without a grid) is
    // ranked among its own rows, as the grid's are.
    const int categColumn = FindColumn("Categ"), sexeRows = FindColumn("Sexe");
    std::set<std::pair<std::string, std::string>> known;
    for (const RankGroup& g : groups) known.insert({g.categ.str(), g.sexe.str()});
    for (int row = 0; categColumn >= 0 && sexeRows >= 0 && row < GetNbRows(); ++row) {
      const CString categ = GetStringAt(categColumn, row), sexe = GetStringAt(sexeRows, row);
      if (categ.IsEmpty() || categ == "???" || sexe.IsEmpty()) continue;
      if (known.insert({categ.str(), sexe.str()}).second) groups.push_back({categ, sexe});
    }
    bool bothSexes = false;
    const int sexeColumn = categories->FindColumn("Sexe");
    for (int c = 0; c < categories->GetNbRows(); ++c)
      bothSexes |= categories->GetStringAt(sexeColumn, c) == "T";
    std::vector<RankStep> steps;
    auto rank = [&](const CString& rankName, const CString& valueName, bool keepOrder) {
      const int rankColumn = FindColumn(rankName);
      const int valueColumn = FindColumn(valueName);
      if (rankColumn >= 0 && valueColumn >= 0) steps.push_back({rankColumn, valueColumn, keepOrder});
    };
    for (int n = 1; n <= nbManches; ++n) {
      rank(Run("Cltc_chrono", n), Run("Tps_chrono", n), !bothSexes);
      rank(Run("Cltc", n), Run("Tps", n), !bothSexes);
    }
    rank("Cltc_chrono", "Tps_chrono", false);
    rank("Cltc", "Tps", false);
    RankColumnsInGroups(steps, groups);
  }

  for (int n = 1; n <= nbManches; ++n)
    ComputePts(Run("Tps", n), Run("Pts", n), Run("Clt", n), Run("PtsClt", n), Run("Medaille", n), n);
  ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
}

// ---- start orders

void CSqlTableChrono::SetRunOrder() {
  const CString activite = GetActivite();
  const CString discipline = GetDiscipline();
  if (IsDisciplineParallele(activite, discipline, false)) {
    ComputeDuels();
    return;
  }
  const int n = GetManche();
  if (n <= 1) {
    SetStartOrderRun1();
    return;
  }
  const int rang = FindColumn(Run("Rang", n));
  if (activite == "ALP" && discipline == "CS") {
    Sort("Dossard");
    for (int row = 0; row < GetNbRows(); ++row)
      if (rang >= 0 && IsNullAt(rang, row)) SetLongAt(rang, row, row + 10000);
  }
  const int tps = FindColumn(Run("Tps_chrono", n));
  const int clt1 = FindColumn("Clt1");
  for (int row = GetNbRows() - 1; row >= 0; --row) {
    if (activite != "SAUT") {
      const bool noRank = GetLongAt(rang, row, 0) < 1;
      const int32_t t = TimeAt(*this, tps, row);
      if (noRank && (t == 0 || t == ChronoNq)) RemoveRows(row);
    } else if (rang >= 0) {
      const int32_t c = GetLongAt(clt1, row, -1);
      SetLongAt(rang, row, c >= 1 ? c : 9999);
    }
  }
}

void CSqlTableChrono::SetStartOrderRun1() {
  const int rang1 = FindColumn("Rang1");
  if (rang1 < 0) return;
  Sort("Dossard");
  for (int row = 0; row < GetNbRows(); ++row)
    if (IsNullAt(rang1, row)) SetLongAt(rang1, row, row + 1);
  const int rang = FindColumn("Rang");
  if (rang < 0) return;
  // Each row with an explicit place moves to it, in row order.
  const int n = GetNbRows();
  std::vector<int64_t> places(n);
  for (int row = 0; row < n; ++row) places[row] = GetLongAt(rang1, row);
  StartPlaces start(places);
  bool moved = false;
  for (int row = 0; row < n; ++row) {
    const int32_t b = GetLongAt(rang, row, 0);
    if (b <= 0) continue;
    start.Move(row, b);
    moved = true;
  }
  if (!moved) return;
  const std::vector<int64_t> result = start.Places();
  for (int row = 0; row < n; ++row)
    if (result[row] != places[row]) SetLongAt(rang1, row, static_cast<int32_t>(result[row]));
}
