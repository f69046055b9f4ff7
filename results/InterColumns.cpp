// Intermediate-time columns of a run: the time and rank at every timing
// point, and every section's time and rank, from the run's Resultat_Inter
// rows read once per column set.
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

// Takes the number of timing points from the run's Epreuve_Alpine_Manche record, a negative run
// meaning the current one, and falls back to 2 when the value is missing or not positive.
void CSqlTableChrono::InitInter(int run) {
  if (run < 0) run = GetManche();
  int points = 0;
  if (m_base) {
    m_base->LoadEpreuveAlpineManche(m_base->GetCodeEvenement(), run, m_base->GetCodeEpreuve());
    if (CSqlTable* manche = m_base->GetTable("Epreuve_Alpine_Manche")) {
      const CSqlRecord& record = manche->GetRecord();
      const int c = record.Find("Nb_temps_inter");
      if (c >= 0 && !record.IsNullAt(c)) points = record.GetLong("Nb_temps_inter");
    }
  }
  if (points <= 0) points = 2;
  InitInterColumns(run, points, "");
  // The same data under names ending in _M1, _M2 and so on: loading another run reuses the plain
  // columns but leaves this run's suffixed ones alone.
  InitInterColumns(run, points, "_M" + FormatInt("%-d", run));
}

void CSqlTableChrono::InitInterColumns(int run, int n, const char* suffixText) {
  const CString s(suffixText ? suffixText : "");
  CSqlTable* inters = m_base ? m_base->GetTable("Resultat_Inter") : nullptr;
  // Without an engine the rows already in Resultat_Inter are used.
  if (inters && m_base->GetEngine())
    m_base->GetEngine()->SelectInto(inters,
                                    "Select * from Resultat_Inter Where Code_evenement = " +
                                        FormatInt("%-d", m_base->GetCodeEvenement()) +
                                        " And Code_manche = " + FormatInt("%-d", run),
                                    true, -1, kSqlDefaultOption);

  auto add = [&](const CString& name, CSqlData* value, const CString& format) {
    const int c = FindColumn(name);
    if (c >= 0) {
      delete value;
      return c;
    }
    return AddColumn(new CSqlField(value, name, format.IsEmpty() ? nullptr : format.GetString()));
  };
  const CString interFormat = GetFormat("Tps1");
  const CString timeFormat = GetFormatTemps();
  std::vector<int> inter(n + 1), rank(n + 1), section(n + 1), sectionRank(n + 1);
  // With two points this makes Inter1 and Inter2, then CltI1, I2-I1, CltI2-I1, CltI2, Fin-I2 and
  // CltFin-I2, each followed by the suffix.
  for (int k = 1; k <= n; ++k) inter[k] = add(FormatInt("Inter%-ld", k) + s, new CSqlChrono, interFormat);
  for (int k = 1; k <= n; ++k) {
    rank[k] = add(FormatInt("CltI%-ld", k) + s, new CSqlClt, CString());
    if (k < n) {
      const CString pair = FormatInt("%-ld", k + 1) + FormatInt("-I%-ld", k);
      section[k] = add("I" + pair + s, new CSqlChrono, timeFormat);
      sectionRank[k] = add("CltI" + pair + s, new CSqlClt, CString());
    } else {
      section[k] = add(FormatInt("Fin-I%-ld", k) + s, new CSqlChrono, timeFormat);
      sectionRank[k] = add(FormatInt("CltFin-I%-ld", k) + s, new CSqlClt, CString());
    }
  }

  // The first time of each competitor at each point.
  std::unordered_map<std::string, int> firstTime;
  const int code = inters ? inters->FindColumn("Code_coureur") : -1;
  const int point = inters ? inters->FindColumn("Code_inter") : -1;
  const int raw = inters ? inters->FindColumn("Tps_chrono") : -1;
  // The tab keeps code and point apart, so code 1 at point 23 differs from code 12 at point 3;
  // emplace ignores a repeated key.
  for (int i = 0; code >= 0 && point >= 0 && i < inters->GetNbRows(); ++i)
    firstTime.emplace((inters->GetStringAt(code, i) + "\t" + inters->GetStringAt(point, i)).str(), i);
  const int coureur = FindColumn("Code_coureur");
  const int finish = FindColumn("Tps" + FormatInt("%-d", run));
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString key = GetStringAt(coureur, row) + "\t";
    // firstTime is filled only when inters exists, so the test for empty also guards the use of
    // *inters.
    for (int k = 1; k <= n && !firstTime.empty(); ++k) {
      auto found = firstTime.find((key + FormatInt("%-d", k)).str());
      if (found == firstTime.end()) continue;
      const int32_t t = TimeAt(*inters, raw, found->second);
      if (t == 0) SetNullAt(inter[k], row);
      else SetLongAt(inter[k], row, t);
    }
    // A second loop, because section k needs the time at point k + 1. Ranks are cleared first,
    // since the ranking below stops at the first empty value. Times of 31200 and 58900 give a
    // section of 27700; a missing time, or an end not later than the start, gives null.
    for (int k = 1; k <= n; ++k) {
      SetNullAt(rank[k], row);
      SetNullAt(sectionRank[k], row);
      const int32_t a = TimeAt(*this, inter[k], row);
      const int32_t b = TimeAt(*this, k < n ? inter[k + 1] : finish, row);
      if (0 < a && a < b) SetLongAt(section[k], row, b - a);
      else SetNullAt(section[k], row);
    }
  }

  // Positions in time order, no shared ranks, up to the first row without time.
  auto positions = [&](int value, int target) {
    SortAt(value, 0);
    for (int row = 0; row < GetNbRows(); ++row) {
      if (IsNullAt(value, row)) break;
      SetLongAt(target, row, row + 1);
    }
  };
  // Each call sorts the whole table again, so the rows end in the order of the last section, from
  // point n to the finish.
  for (int k = 1; k <= n; ++k) {
    positions(inter[k], rank[k]);
    positions(section[k], sectionRank[k]);
  }
}
