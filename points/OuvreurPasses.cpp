// The passes of the forerunner classifications that more than one of them
// runs: reading an event, the table's rows by competitor, the season race
// pass and the snowboard memorial pass.
#include <algorithm>
#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "points/Ouvreurs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

// Merges the qualification results of many events into one classification table. Each pass lists
// the events of a level, reads each run through ReadOuvreurEvent into a temporary table, then
// looks up each forerunner by code and appends or replaces his row. The code-to-row index is built
// from the rows already present and extended by Append; it holds row positions, so a sort or
// removal makes it stale until Reindex runs. Reading an event also makes it the current event of
// the shared database object, so a caller that needs the former one must keep it.
OuvreurClassification::OuvreurClassification(CSqlTableChrono& table)
    : m_table(table), m_coureur(table.FindColumn("Code_coureur")) {
  Reindex();
}

int OuvreurClassification::Find(const CString& code) const {
  auto it = m_rows.find(code.str());
  return it == m_rows.end() ? -1 : it->second;
}

// The table's single shared record serves as the buffer. It is cleared first because
// CopyValuesByName fills only the columns the event has; without that, values of the previously
// added row would stay in the others. On a repeated code the index keeps the earlier row.
int OuvreurClassification::Append(CSqlTable& event, int eventRow) {
  CSqlRecord& record = m_table.GetRecord();
  record.SetNullAll();
  event.LoadRow(eventRow);
  record.CopyValuesByName(event.GetRecord());
  m_table.AddRow(&record);
  const int row = m_table.GetNbRows() - 1;
  if (m_coureur >= 0) m_rows.emplace(m_table.GetStringAt(m_coureur, row).str(), row);
  return row;
}

// The index is not touched, so the event row must carry the same Code_coureur as the row it
// overwrites; AddOuvreursCourses ensures this by finding the row through that code.
void OuvreurClassification::Replace(int row, CSqlTable& event, int eventRow) {
  CSqlRecord& record = m_table.GetRecord();
  record.SetNullAll();
  event.LoadRow(eventRow);
  record.CopyValuesByName(event.GetRecord());
  m_table.GetRow(row)->CopyFrom(record);
}

void OuvreurClassification::Reindex() {
  m_rows.clear();
  // Without a Code_coureur column the index stays empty and Find answers -1 for every code.
  for (int r = 0; m_coureur >= 0 && r < m_table.GetNbRows(); ++r)
    m_rows.emplace(m_table.GetStringAt(m_coureur, r).str(), r);
}

std::unique_ptr<CSqlTableChrono> ReadOuvreurEvent(CBase* base, int code, int run) {
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  auto event = std::make_unique<CSqlTableChrono>(base, true);
  event->ComputeOuvreurQualif(run);
  // Inserting in front shifts the other columns by one, so column numbers must be looked up after
  // this call, as both passes do.
  event->InsertColumn(0, new CSqlField(new CSqlChar(255), "Info_Ouverture"));
  return event;
}

CString OuvreurEventName(const CBase* base) {
  CString name = base ? base->GetEvenementText("Nom") : CString();
  int cut = -1;
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] == '\r' || name[i] == '\n') {
      cut = i;
      break;
    }
  if (cut > 0) name = name.Left(cut);
  name.Trim();
  return name;
}

int32_t OuvreurRank(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  if (c < 0) return 0;
  return table.IsNullAt(c, row) ? -1 : table.GetLongAt(c, row);
}

// Unlike OuvreurRank, a missing column and a null cell give the same answer here.
double OuvreurNumber(const CSqlTable& table, const char* column, int row, double ifNull) {
  const int c = table.FindColumn(column);
  if (c < 0 || table.IsNullAt(c, row)) return ifNull;
  return CSqlTableChrono::NumberAt(table, c, row);
}

namespace {
// The number of runs of the event just read, at least one.
int RunsOf(const CBase* base) { return std::max(1, base->GetNbManches()); }

int EventCode(const CSqlTable& events, int k) { return events.GetLong("Code", k); }
}  // namespace

void AddOuvreursCourses(OuvreurClassification& target, const char* level, OuvreurProgress& progress,
                        const CString& head) {
  CSqlTableChrono& table = target.Table();
  CBase* base = table.GetBase();
  if (!base) return;
  std::unique_ptr<CSqlTable> events = table.LoadEvenementsNiveau(level);
  const int n = events->GetNbRows();
  const int groupTarget = table.FindColumn("Groupe_ouvreur");
  const int pctTarget = table.FindColumn("Pourcentage");
  for (int k = 0; k < n; ++k) {
    progress.ModifyLine(head + FormatInt("%-d", k + 1) + "/" + FormatInt("%-d", n));
    // The number of runs is known only once the event is loaded, so the loop starts with a bound
    // of 1 and corrects it inside. An event of 2 runs is thus read twice, once for each run.
    for (int run = 1, runs = 1; run <= runs; ++run) {
      std::unique_ptr<CSqlTableChrono> event = ReadOuvreurEvent(base, EventCode(*events, k), run);
      runs = RunsOf(base);
      const CString label = OuvreurEventName(base) + " : Manche " + FormatInt("%-d", run);
      const int info = event->FindColumn("Info_Ouverture");
      const int pct = event->FindColumn("Pourcentage");
      const int group = event->FindColumn("Groupe_ouvreur");
      const int coureur = event->FindColumn("Code_coureur");
      for (int j = 0; j < event->GetNbRows(); ++j) {
        event->SetStringAt(info, j, label);
        if (event->IsNullAt(pct, j)) continue;
        const double p = event->GetDoubleAt(pct, j);
        CString g = event->GetStringAt(group, j);
        // The mark is written into the event row too, so that Append or Replace carries it into
        // the table. As "_" sorts after "E" and "G", a forerunner without a group ranks behind
        // those with one.
        if (g.IsEmpty()) {
          g = "_";
          event->SetStringAt(group, j, g);
        }
        const int i = target.Find(event->GetStringAt(coureur, j));
        if (i < 0) {
          target.Append(*event, j);
          continue;
        }
        // Labels compare as bytes: "Elite" < "Gr.1" < ... < "Gr.8" < "_".
        if (strcmp(table.GetStringAt(groupTarget, i), g) < 0) continue;
        // A null percentage in the kept row counts as a huge one, so any real percentage is below
        // it.
        const double kept = table.IsNullAt(pctTarget, i) ? 1e300 : table.GetDoubleAt(pctTarget, i);
        if (p <= kept) target.Replace(i, *event, j);
      }
    }
  }
}

void AddOuvreursMemoriaux(OuvreurClassification& target, OuvreurProgress& progress) {
  CSqlTableChrono& table = target.Table();
  CBase* base = table.GetBase();
  if (!base) return;
  const CString head = "Traitement des Mémoriaux Snowboard (SNOW4) : "_w;
  progress.AddLine(head);
  std::unique_ptr<CSqlTable> events = table.LoadEvenementsNiveau("SNOW4");
  const int n = events->GetNbRows();
  const int handicap = table.FindColumn("Handicap");
  const int info = table.FindColumn("Info_Ouverture");
  const int group = table.FindColumn("Groupe_ouvreur");
  for (int k = 0; k < n; ++k) {
    progress.ModifyLine(head + FormatInt("%-d", k + 1) + "/" + FormatInt("%-d", n));
    for (int run = 1, runs = 1; run <= runs; ++run) {
      std::unique_ptr<CSqlTableChrono> event = ReadOuvreurEvent(base, EventCode(*events, k), run);
      runs = RunsOf(base);
      const int perf = event->FindColumn("Performance");
      const int coureur = event->FindColumn("Code_coureur");
      for (int j = 0; j < event->GetNbRows(); ++j) {
        // Performance is the gap to the winner of the run, not the gap to the base time that
        // Pourcentage holds.
        if (perf < 0 || event->IsNullAt(perf, j) || !PercentAtMost(event->GetDoubleAt(perf, j), 10)) continue;
        // A forerunner already there, from the table's earlier content or an earlier run of this
        // pass, keeps his row, so the first run that qualifies him decides.
        if (target.Find(event->GetStringAt(coureur, j)) >= 0) continue;
        const int row = target.Append(*event, j);
        // These cells are set after Append because it has just copied the event's own values into
        // the columns of the same name.
        table.SetDoubleAt(handicap, row, 6);
        table.SetStringAt(info, row, "Mémorial Snowboard (Perf <= 10%)"_w);
        table.SetStringAt(group, row, "Gr.2");
      }
    }
  }
}
