// The forerunners' season challenge lists over the events whose first race
// is of the regrouping "CHALLENGE": participants, absences, fines and the
// challenge ranking of the graduated instructors.
#include <cstdlib>
#include <memory>
#include <set>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "points/Ouvreurs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

// Fills the results table with season lists gathered from several events. Three of the methods
// empty the table, select events, then for one event after another make it current in the base,
// load its stored results, put event columns in front and append the rows by column name; the
// absences method instead filters the rows already loaded and queries the other events. The base
// is shared state: texts and run counts read from it belong to whichever event was loaded last, so
// they are read after the load and before the next one.
CString N(int value) { return FormatInt("%-d", value); }

// A column at the front: a copy of a cached table's column, or the given
// value when that table or column is missing.
void InsertFront(CSqlTable& table, const char* name, CSqlData* value, CBase* base = nullptr,
                 const char* from = nullptr) {
  CSqlTable* source = base && from ? base->GetTable(from) : nullptr;
  const int at = source ? source->FindColumn(name) : -1;
  // The value passed in is owned here either way: deleted when the cached column is copied, handed
  // to the new field otherwise. Callers must not keep the pointer.
  if (at >= 0) {
    delete value;
    auto* field = new CSqlField(*source->GetColumn(at));
    field->GetValue()->SetNull(true);
    table.InsertColumn(0, field);
  } else {
    table.InsertColumn(0, new CSqlField(value, name));
  }
}

// The events of a statement, with the cached Evenement table's columns.
std::unique_ptr<CSqlTable> SelectEvents(CBase* base, const CString& sql) {
  CSqlTable* evenement = base->GetTable("Evenement");
  auto events = std::make_unique<CSqlTable>(evenement ? *evenement : CSqlTable(), false);
  // Without an engine the caller still receives a table and not a null pointer, so it can loop
  // over the rows untested.
  if (CSqlEngine* engine = base->GetEngine()) engine->SelectInto(events.get(), sql, true, -1);
  return events;
}

// Makes the event current and loads its stored results as they are.
std::unique_ptr<CSqlTableChrono> LoadStoredEvent(CBase* base, int code) {
  // Both loads come before the table is built on the base, and callers rely on them afterwards
  // when they ask the base for this event's texts and number of runs.
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  return std::make_unique<CSqlTableChrono>(base, false);
}

// Absent: every run's time (of the column family) is the absent status.
// Without a run nobody is absent.
bool IsAbsent(const CSqlTable& table, int row, const char* family, int runs) {
  // With no run the loop below would be skipped and everybody would come out absent.
  if (runs < 1) return false;
  for (int r = 1; r <= runs; ++r) {
    const int column = table.FindColumn(CString(family) + N(r));
    // One missing column or one run with another value settles it: absent in run 1 but timed in
    // run 2 is not absent.
    if (column < 0 || CSqlTableChrono::TimeAt(table, column, row) != ChronoAbs) return false;
  }
  return true;
}

// A new last row of the table from the event row, values taken by name.
void AppendByName(CSqlTable& table, CSqlTable& event, int row) {
  CSqlRecord& record = table.GetRecord();
  // The record is reused from row to row, so it is cleared first; a column the event lacks would
  // otherwise keep the previous row's value.
  record.SetNullAll();
  event.LoadRow(row);
  record.CopyValuesByName(event.GetRecord());
  table.AddRow(&record);
}

// The text before the first line feed, when it comes after the first
// character.
CString FirstLine(const CString& text) {
  const int lf = text.Find('\n');
  return lf > 0 ? text.Left(lf) : text;
}

// Escaped for use between single quotes; the statements supply the quotes themselves.
CString Season(const CBase* base) { return SqlEscapeQuotes(base->GetCodeSaisonBase()); }

}  // namespace

// Lists one row per result of the selected events; with mergeDuplicates, one row per competitor,
// his Commentaire_live texts joined by commas.
void CSqlTableChrono::ChallengeParticipants(bool mergeDuplicates) {
  if (!m_base) return;
  RemoveAllRows();
  InsertFront(*this, "Date_epreuve", new CSqlDate, m_base, "Epreuve");
  InsertFront(*this, "Commentaire", new CSqlChar(255), m_base, "Evenement");
  InsertFront(*this, "Commentaire_live", new CSqlChar(255), m_base, "Evenement");
  {
    // The block ends the keeper's life with the walk, during which the base's current event
    // changes at every turn.
    CurrentEventKeeper keeper(m_base);
    std::unique_ptr<CSqlTable> events = SelectEvents(
        m_base, "Select a.* From Evenement a, Epreuve b Where a.Code = b.Code_evenement And b.Code_epreuve = 1 "
                "And b.Code_regroupement = 'CHALLENGE' And a.Code_saison = '" + Season(m_base) +
                    "' And a.Commentaire_live Is Not null Order By a.Commentaire_live ");
    for (int k = 0; k < events->GetNbRows(); ++k) {
      std::unique_ptr<CSqlTableChrono> event = LoadStoredEvent(m_base, events->GetLong("Code", k));
      InsertFront(*event, "Date_epreuve", new CSqlDate, m_base, "Epreuve");
      InsertFront(*event, "Commentaire", new CSqlChar(255), m_base, "Evenement");
      InsertFront(*event, "Commentaire_live", new CSqlChar(255), m_base, "Evenement");
      const CString date = m_base->GetEpreuveText("Date_epreuve");
      const CString commentaire = m_base->GetEvenementText("Commentaire");
      const CString live = m_base->GetEvenementText("Commentaire_live");
      // Taken by column name: an event table whose columns differ from this
      // table's still fills the right cells.
      for (int r = 0; r < event->GetNbRows(); ++r) {
        event->SetString("Date_epreuve", r, date);
        event->SetString("Commentaire", r, commentaire);
        event->SetString("Commentaire_live", r, live);
        AppendByName(*this, *event, r);
      }
    }
  }
  if (!mergeDuplicates || GetNbRows() == 0) return;
  // The merge compares neighbouring rows only, so the rows of one competitor must first stand
  // together.
  Sort("Code_coureur");
  const int coureur = FindColumn("Code_coureur");
  const int live = FindColumn("Commentaire_live");
  // r stays put after a removal, because the next row slides into its place. Codes A, A, A, B with
  // texts 1, 2, 3, 4 give "1,2", then "1,2,3" at the same r, and B is left as the second row.
  for (int r = 1; r < GetNbRows();) {
    if (GetStringAt(coureur, r) != GetStringAt(coureur, r - 1)) {
      ++r;
      continue;
    }
    SetStringAt(live, r - 1, GetStringAt(live, r - 1) + "," + GetStringAt(live, r));
    RemoveRows(r);
  }
  AfxMessageBox(FormatInt("Le Nombre total de participants est de %-d ! ", GetNbRows()), MB_OK);
}

// Works on the rows already loaded for the current event: keeps those absent in every run, then
// notes beside each competitor his results in the season's other challenge events.
void CSqlTableChrono::ChallengeAbsences() {
  if (!m_base) return;
  InsertColumn(0, new CSqlField(new CSqlChar(2048), "Absent_Commentaire"));
  const int runs = m_base->GetNbManches();
  const CString evenement = N(m_base->GetCodeEvenement());
  // Runs backwards so that a removal does not shift the rows still to be tested.
  for (int r = GetNbRows() - 1; r >= 0; --r)
    if (!IsAbsent(*this, r, "Tps", runs)) RemoveRows(r);
  const int coureur = FindColumn("Code_coureur");
  const int comment = FindColumn("Absent_Commentaire");
  std::vector<CString> codes;
  for (int r = 0; r < GetNbRows(); ++r) codes.push_back(GetStringAt(coureur, r));
  CSqlEngine* engine = m_base->GetEngine();
  if (!engine || codes.empty()) return;
  // The row numbers found through this are used directly on the table, so it is built once the
  // removals are over.
  OuvreurClassification rows(*this);
  const CString format = "[P10]%-1h%-1m%2s.%2f";
  for (const CString& in : InLists(codes)) {
    std::unique_ptr<CSqlTable> others(engine->SelectTable(
        "Select a.Code_coureur, a.Code_evenement, a.Tps From Resultat a, Epreuve b "
        "Where a.Code_evenement = b.Code_evenement And a.Code_evenement != " + evenement +
        " And b.Code_saison = '" + Season(m_base) + "' And b.Code_regroupement = 'CHALLENGE' "
        " And a.Code_coureur In (" + in + ") Order by a.Code_coureur, a.Code_evenement"));
    for (int k = 0; others && k < others->GetNbRows(); ++k) {
      const int row = rows.Find(others->GetStringAt(0, k));
      if (row < 0) continue;
      // Entries accumulate over the query's rows, giving "Ev.n°12 Tps = ..., Ev.n°15 Tps = ..."; a
      // null time is formatted as 0.
      CString text = GetStringAt(comment, row);
      if (!text.IsEmpty()) text += ", ";
      text += "Ev.n°"_w + others->GetStringAt(1, k) + " Tps = " +
              FormatChronoTime(others->IsNullAt(2, k) ? 0 : others->GetLongAt(2, k), format);
      SetStringAt(comment, row, text);
    }
  }
}

// Keeps the competitors who were absent at every selected event where they have a row, one row
// each with the comments of those events, then takes out the excused ones.
void CSqlTableChrono::ChallengeAmendes() {
  if (!m_base) return;
  RemoveAllRows();
  // Has its own width of 2048 because the merge below joins the comments of several events in it.
  InsertColumn(0, new CSqlField(new CSqlChar(2048), "Commentaire"));
  InsertColumn(0, new CSqlField(new CSqlLong, "Status_abs"));
  const CString season = Season(m_base);
  {
    CurrentEventKeeper keeper(m_base);
    std::unique_ptr<CSqlTable> events = SelectEvents(
        m_base, "Select a.* From Evenement a, Epreuve b Where a.Code = b.Code_evenement And b.Code_epreuve = 1 "
                " And b.Code_saison = '" + season + "' And b.Code_regroupement = 'CHALLENGE' "
                "And b.Code_niveau In ('ALPIN1', 'ALPIN2', 'ALPIN3', 'FOND1', 'SNOW1', 'SNOW2', 'SNOW3', "
                "'SNOW4', 'SX1', 'SX2','AMENDE') Order By a.Code ");
    for (int k = 0; k < events->GetNbRows(); ++k) {
      std::unique_ptr<CSqlTableChrono> event = LoadStoredEvent(m_base, events->GetLong("Code", k));
      InsertFront(*event, "Commentaire", new CSqlChar(2048), m_base, "Evenement");
      InsertFront(*event, "Status_abs", new CSqlLong);
      const CString comment = FirstLine(m_base->GetEvenementText("Commentaire"));
      const int runs = m_base->GetNbManches();
      for (int r = 0; r < event->GetNbRows(); ++r) {
        event->SetLong("Status_abs", r, IsAbsent(*event, r, "Tps_chrono", runs) ? ChronoAbs : 1);
        event->SetString("Commentaire", r, comment);
        AppendByName(*this, *event, r);
      }
    }
  }
  // The event code settles the order of one competitor's rows, so that his
  // comments follow the events.
  Sort("Code_coureur, Status_abs, Code_evenement");
  if (GetNbRows() == 0) return;
  const int coureur = FindColumn("Code_coureur");
  const int status = FindColumn("Status_abs");
  const int comment = FindColumn("Commentaire");
  // kept is the first row of the current competitor and r the row just after it; merged rows are
  // removed, so the two stay adjacent.
  for (int kept = 0, r = 1; r < GetNbRows();) {
    if (GetStringAt(coureur, r) != GetStringAt(coureur, kept)) {
      kept = r++;
      continue;
    }
    // A single attendance replaces the absent status and is never overwritten, so after the merge
    // only those absent throughout still carry ChronoAbs. Absent at events 3 and 5 stays absent
    // with both comments; a row with status 1 from event 7 makes the result 1, and the row is
    // dropped below.
    if (GetLongAt(status, kept) == ChronoAbs) SetLongAt(status, kept, GetLongAt(status, r));
    if (GetLongAt(status, r) == ChronoAbs)
      SetStringAt(comment, kept, GetStringAt(comment, kept) + ", " + GetStringAt(comment, r));
    RemoveRows(r);
  }
  for (int r = GetNbRows() - 1; r >= 0; --r)
    if (GetLongAt(status, r) != ChronoAbs) RemoveRows(r);
  if (CSqlEngine* engine = m_base->GetEngine()) {
    // The level EXCUSE is not among those selected above, hence a separate query. One result row
    // in such an event is enough to excuse, whatever its time.
    std::unique_ptr<CSqlTable> excused(engine->SelectTable(
        "Select c.Code_coureur From Evenement a, Epreuve b, Resultat c Where a.Code = b.Code_evenement "
        "And c.Code_evenement = a.Code And b.Code_epreuve = 1  And b.Code_saison = '" + season +
        "' And b.Code_regroupement = 'CHALLENGE' And b.Code_niveau = 'EXCUSE' "));
    std::set<CString> codes;
    for (int k = 0; excused && k < excused->GetNbRows(); ++k) codes.insert(excused->GetStringAt(0, k));
    for (int r = GetNbRows() - 1; r >= 0; --r)
      if (codes.count(GetStringAt(coureur, r))) RemoveRows(r);
  }
  for (int r = 0; r < GetNbRows(); ++r) {
    // Line breaks become spaces before runs of spaces are reduced. The reduction is repeated
    // because one pass can leave pairs: four spaces become two, then one.
    CString text = GetStringAt(comment, r);
    text.Replace("\n", " ");
    text.Replace("\r", " ");
    while (text.Find("  ") >= 0) text.Replace("  ", " ");
    SetStringAt(comment, r, text);
  }
}

// Lists the ranked results of the graduated instructors, one row per event and competitor, without
// merging.
void CSqlTableChrono::ChallengeClassement() {
  if (!m_base) return;
  RemoveAllRows();
  std::set<int32_t> graduated;
  if (CSqlEngine* engine = m_base->GetEngine()) {
    std::unique_ptr<CSqlTable> rows(engine->SelectTable("Select Code From Moniteurs_diplomes"));
    for (int k = 0; rows && k < rows->GetNbRows(); ++k)
      if (!rows->IsNullAt(0, k)) graduated.insert(rows->GetLongAt(0, k));
  }
  InsertColumn(0, new CSqlField(new CSqlChar(2048), "Commentaire"));
  InsertColumn(0, new CSqlField(new CSqlChar(30), "Status_compet"));
  InsertColumn(0, new CSqlField(new CSqlChar(8), "Saison"));
  CurrentEventKeeper keeper(m_base);
  // Events with a null Commentaire_live are left out too, since in SQL a comparison with null is
  // not true.
  std::unique_ptr<CSqlTable> events = SelectEvents(
      m_base, "Select a.* From Evenement a, Epreuve b Where a.Code = b.Code_evenement And b.Code_epreuve = 1 "
              "And a.Commentaire_live != 'OUT' Order By a.Code ");
  for (int k = 0; k < events->GetNbRows(); ++k) {
    std::unique_ptr<CSqlTableChrono> event = LoadStoredEvent(m_base, events->GetLong("Code", k));
    // This index is good only until the InsertFront calls below shift the columns; from there on
    // cells are reached by name.
    const int coureur = event->FindColumn("Code_coureur");
    for (int r = event->GetNbRows() - 1; r >= 0; --r) {
      const CString code = coureur < 0 ? CString() : event->GetStringAt(coureur, r);
      // The number after the first three characters of the competitor code is matched with the
      // diploma list: "ABC00123" gives 123. Without an engine the list is empty and every row
      // goes.
      if (!graduated.count(std::atoi(code.Mid(3)))) event->RemoveRows(r);
    }
    InsertFront(*event, "Commentaire", new CSqlChar(2048), m_base, "Evenement");
    InsertFront(*event, "Status_compet", new CSqlChar(30));
    InsertFront(*event, "Saison", new CSqlChar(8));
    // The last line of the name, carriage returns splitting it.
    CString label = m_base->GetEvenementText("Nom");
    // Trimming comes last because a line feed after the carriage return turns into a leading
    // space: "Challenge\r\nFinal" gives "\nFinal", " Final", then "Final".
    const int cr = label.ReverseFind('\r');
    if (cr >= 0) label = label.Mid(cr + 1);
    label.Replace("\n", " ");
    label.Trim();
    const CString season = m_base->GetEvenementText("Code_saison");
    const int runs = m_base->GetNbManches();
    for (int r = event->GetNbRows() - 1; r >= 0; --r) {
      const int32_t clt = OuvreurRank(*event, "Clt", r);
      // Ranks below 1 are folded into 9999 so that one test drops all the unranked: 3 gives
      // "Classé 3", while 0 and 9999 both remove the row.
      const int32_t rank = clt >= 1 ? clt : 9999;
      event->SetString("Commentaire", r, label);
      event->SetString("Saison", r, season);
      if (IsAbsent(*event, r, "Tps_chrono", runs) || rank >= 9999)
        event->RemoveRows(r);
      else
        event->SetString("Status_compet", r, "Classé "_w + N(rank));
    }
    // A separate forward pass, as appending inside the backward loop above would reverse the
    // event's row order.
    for (int r = 0; r < event->GetNbRows(); ++r) AppendByName(*this, *event, r);
  }
}
