// Sprint qualification: a quota of riders from run 1, one from run 2 and
// one from the total of both runs. Each rider gets a sprint rank in the
// order he qualified and the label of his quota.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// A rank cell; no rank (null or a missing column) reads -1.
int32_t RankAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? -1 : table.GetLongAt(column, row);
}

// Whether a best-rank group holds riders ranked in the run. The riders
// without a rank come last in their list and all together: such a list has
// not reached them, so the other list may still qualify them.
bool IsRankedGroup(const CSqlTable& group, int run) {
  return group.GetNbRows() > 0 && RankAt(group, group.FindColumn(Run("Clt", run)), 0) >= 0;
}

}  // namespace

void CSqlTableChrono::TakeBestRankGroup(int run, CSqlTable& group) {
  group.RemoveAllRows();
  if (GetNbRows() == 0) return;
  const int clt = FindColumn(Run("Clt", run));
  const int32_t best = RankAt(*this, clt, 0);
  int taken = 0;
  while (taken < GetNbRows() && (taken == 0 || RankAt(*this, clt, taken) <= best)) ++taken;
  for (int row = 0; row < taken; ++row) {
    LoadRow(row, &group.GetRecord());
    group.AddRow();
  }
  RemoveRows(0, taken);
}

void CSqlTableChrono::RemoveCompetitorsOf(const CSqlTable& other) {
  const int mine = FindColumn("Code_coureur");
  const int theirs = other.FindColumn("Code_coureur");
  if (mine < 0 || theirs < 0) return;
  for (int r = 0; r < other.GetNbRows(); ++r) {
    const int found = FindRow(mine, other.GetStringAt(theirs, r));
    if (found >= 0) RemoveRows(found);
  }
}


void CSqlTableChrono::QualifySprintGroup(const CSqlTable& group, int& counter, int run,
                                         SprintQuota& quota, const RowsByCode& rowOf) {
  const int sprint = FindColumn("@MANCHE_SPRINT_CLT");
  const int label = FindColumn("@MANCHE_SPRINT_QUOTA");
  const int clt = group.FindColumn(Run("Clt", run));
  const int coureur = group.FindColumn("Code_coureur");
  for (int g = 0; g < group.GetNbRows(); ++g) {
    const int32_t r = RankAt(group, clt, g);
    if (r < 0) continue;
    auto found = rowOf.find(group.GetStringAt(coureur, g).str());
    if (found == rowOf.end()) continue;
    const int row = found->second;
    if (RankAt(*this, sprint, row) >= 0) continue;
    if (quota.count < quota.quota) {
      SetLongAt(sprint, row, counter++);
      ++quota.count;
      if (quota.count == quota.quota) quota.fillRank = r;
    } else if (r <= quota.fillRank) {
      // A tie with the last rider of the quota goes with him.
      SetLongAt(sprint, row, counter++);
    } else {
      continue;
    }
    SetStringAt(label, row, "Q" + FormatInt("%-d", quota.count) + " M" + FormatInt("%-d", run));
  }
}

void CSqlTableChrono::QualifySprintTotal(SprintQuota& quota, int& counter) {
  Sort("Clt Asc");
  const int clt = FindColumn("Clt");
  const int sprint = FindColumn("@MANCHE_SPRINT_CLT");
  const int label = FindColumn("@MANCHE_SPRINT_QUOTA");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t r = RankAt(*this, clt, row);
    if (r < 0) return;
    if (RankAt(*this, sprint, row) > 0) continue;
    if (quota.count < quota.quota) {
      SetLongAt(sprint, row, counter++);
      ++quota.count;
      SetStringAt(label, row, "Q" + FormatInt("%-d", quota.count) + " TOT");
      if (quota.count == quota.quota) quota.fillRank = r;
      continue;
    }
    if (r > quota.fillRank) return;
    // Tied with the last rider of the quota: a sprint rank, no label.
    SetLongAt(sprint, row, counter++);
  }
}

bool CSqlTableChrono::ComputeMancheSprint(int quotaRun1, int quotaRun2, int quotaTotal,
                                          bool runsFirst, bool fixCritere) {
  if (FindColumn("@MANCHE_SPRINT_CLT") < 0) {
    const int clt = FindColumn("Clt");
    AddColumn(new CSqlField(new CSqlClt, "@MANCHE_SPRINT_CLT", clt >= 0 ? GetFormatAt(clt) : CString()));
    AddColumn(new CSqlField(new CSqlString, "@MANCHE_SPRINT_QUOTA"));
  }
  const int sprint = FindColumn("@MANCHE_SPRINT_CLT");
  const int label = FindColumn("@MANCHE_SPRINT_QUOTA");
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(sprint, row);
    SetNullAt(label, row);
  }

  int counter = 1;
  SprintQuota run1{quotaRun1}, run2{quotaRun2}, total{quotaTotal};
  if (!runsFirst) QualifySprintTotal(total, counter);
  {
    // The rows of the table by competitor; the passes do not reorder it.
    RowsByCode rowOf;
    const int coureur = FindColumn("Code_coureur");
    for (int row = 0; coureur >= 0 && row < GetNbRows(); ++row)
      rowOf.emplace(GetStringAt(coureur, row).str(), row);
    CSqlTableChrono a(*this, true), b(*this, true);
    a.Sort("Clt1 Asc, Dossard Desc");
    b.Sort("Clt2 Asc, Dossard Desc");
    CSqlTableChrono group(*this, false);
    // Each rider is decided by the first of the two lists to reach him.
    for (int pass = 0; pass <= GetNbRows() && (a.GetNbRows() > 0 || b.GetNbRows() > 0); ++pass) {
      a.TakeBestRankGroup(1, group);
      QualifySprintGroup(group, counter, 1, run1, rowOf);
      if (IsRankedGroup(group, 1)) b.RemoveCompetitorsOf(group);
      b.TakeBestRankGroup(2, group);
      QualifySprintGroup(group, counter, 2, run2, rowOf);
      if (IsRankedGroup(group, 2)) a.RemoveCompetitorsOf(group);
    }
  }
  if (runsFirst) QualifySprintTotal(total, counter);

  if (!fixCritere || !m_base || !m_base->GetEngine()) return true;
  // Every rider's Critere in one transaction, empty without a sprint rank.
  const int coureur = FindColumn("Code_coureur");
  const int evenement = FindColumn("Code_evenement");
  std::vector<CString> statements;
  std::vector<CString> events;
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString e = GetStringAt(evenement, row);
    if (std::find(events.begin(), events.end(), e) == events.end()) events.push_back(e);
  }
  for (const CString& e : events) {
    CompetitorUpdate update("Resultat", {"Critere"}, "Code_evenement = " + e);
    for (int row = 0; row < GetNbRows(); ++row) {
      if (GetStringAt(evenement, row) != e) continue;
      const int32_t r = RankAt(*this, sprint, row);
      update.Add(GetStringAt(coureur, row), {"'" + (r >= 0 ? FormatInt("%#04d", r) : CString()) + "'"});
    }
    for (CString& sql : update.Statements()) statements.push_back(sql);
  }
  CString error;
  if (!ExecuteAllOrNothing(m_base->GetEngine(), statements, &error)) {
    AddLoadMessage("Fixation du classement manche sprint annulée, rien n'a été écrit : "_w + error);
    return false;
  }
  return true;
}
