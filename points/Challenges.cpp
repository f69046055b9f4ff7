// Challenges: a race's results copied into a challenge event as one of its
// runs, with the points of the challenge's grid, and the ranking of a
// challenge over its races by groups of disciplines.
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "points/Points.h"
#include "results/ComputedColumns.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

CString N(int value) { return FormatInt("%-d", value); }

// The column name of a run: the name with the run number, or the plain name
// for the total.
CString RunForm(const char* name, int run) { return run > 0 ? CString(name) + N(run) : CString(name); }

// A work table of the named columns of a database table (their types and
// formats), keyed on the given columns, for a write-back.
std::unique_ptr<CSqlTable> WorkTable(const CSqlTable& schema, const char* name,
                                     const std::vector<CString>& columns,
                                     const std::vector<CString>& keys) {
  // Columns are matched by name and a name the schema lacks is skipped, so the work table can be
  // narrower than asked. Later lookups of such a column give -1, which CopyText ignores as a
  // target.
  auto work = std::make_unique<CSqlTable>(name);
  for (const CString& c : columns) {
    const int at = schema.FindColumn(c);
    if (at >= 0) work->AddColumn(new CSqlField(*schema.GetColumn(at)));
  }
  std::vector<int> keyColumns;
  for (const CString& k : keys) keyColumns.push_back(work->FindColumn(k));
  // SetKeyColumns gets only a pointer, so -1 marks the end of the list.
  keyColumns.push_back(-1);
  work->SetKeyColumns(keyColumns.data());
  return work;
}

// The competitor codes already in a table of the challenge, read once.
std::set<CString> ExistingCodes(CSqlEngine* engine, const CString& sql) {
  // Column 0 of the select must be the competitor code. With no table returned the set stays
  // empty, and WriteRows then puts every row among the inserts.
  std::set<CString> codes;
  std::unique_ptr<CSqlTable> rows(engine->SelectTable(sql));
  if (rows)
    for (int r = 0; r < rows->GetNbRows(); ++r) codes.insert(rows->GetStringAt(0, r));
  return codes;
}

// Updates the rows that exist, in grouped updates rather than one statement
// each, and inserts the others. `condition` names the rows' event (and run).
bool WriteRows(CSqlEngine* engine, CSqlTable& work, const std::set<CString>& existing,
               const CString& condition) {
  const int coureur = work.FindColumn("Code_coureur");
  // `written` and `names` run in parallel: the values of an update are gathered in the order of
  // the names given to CompetitorUpdate.
  std::vector<int> written;
  std::vector<CString> names;
  for (int c = 0; c < work.GetNbColumns(); ++c) {
    const CString name = work.GetColumnNameAt(c);
    // The key columns are not updated: the condition and the competitor code already name the row.
    // Inserted rows keep them.
    if (name == "Code_coureur" || name == "Code_evenement" || name == "Code_manche") continue;
    written.push_back(c);
    names.push_back(name);
  }
  CompetitorUpdate update(work.GetName(), names, condition);
  // Same columns as `work`, under the same table name, to hold just the rows that have to be
  // inserted.
  std::unique_ptr<CSqlTable> fresh(work.CloneStructure());
  fresh->SetName(work.GetName());
  for (int r = 0; r < work.GetNbRows(); ++r) {
    if (existing.count(work.GetStringAt(coureur, r))) {
      std::vector<CString> values;
      values.reserve(written.size());
      for (int c : written) values.push_back(work.ViewAt(c, r)->SqlText());
      update.Add(work.GetStringAt(coureur, r), std::move(values));
    } else {
      // LoadRow makes r the current record of `work`, and GetRecord hands that record on, so the
      // two calls belong together.
      work.LoadRow(r);
      fresh->AddRow(&work.GetRecord());
    }
  }
  // Updates run first and the insert is tried only if they succeed. An empty side counts as
  // success, so a table without rows returns true without touching the database.
  return (update.IsEmpty() || update.Writes(engine).Run(engine)) &&
         (fresh->GetNbRows() == 0 || engine->InsertAll(fresh.get()));
}

// A cell between two tables of other column classes; the column numbers
// found once, before the rows (a missing source gives a null cell).
struct CellCopy {
  // Column numbers, negative when the table has no such column. Without a target nothing is
  // copied.
  int target;
  int source;
};

CellCopy Columns(const CSqlTable& to, const char* toName, const CSqlTable& from, const CString& fromName) {
  return {to.FindColumn(toName), from.FindColumn(fromName)};
}

// Copies one cell by value where both sides are numeric and the source is not a double, otherwise
// through its text. A null or absent source clears the target, so no earlier value remains there.
void CopyText(CSqlTable& to, int toRow, const CellCopy& copy, const CSqlTable& from, int fromRow) {
  const int target = copy.target, source = copy.source;
  if (target < 0) return;
  if (source < 0 || from.IsNullAt(source, fromRow)) {
    to.SetNullAt(target, toRow);
    return;
  }
  CString text = from.GetStringAt(source, fromRow);
  // Times and ranks go as their values, not their display texts.
  const CSqlData* value = from.ViewAt(source, fromRow);
  // Doubles are kept off this path because a long would drop their decimals; they go as text.
  if (value && value->IsNumeric() && value->GetType() != SqlTypeDouble &&
      to.ViewAt(target, toRow) && to.ViewAt(target, toRow)->IsNumeric())
    to.SetLongAt(target, toRow, value->GetLong());
  else
    to.SetStringAt(target, toRow, text);
}

}  // namespace

// Marks the first row of the run as used, by "O" in `check`, and returns false if a column or the
// run is not found. GroupRows selects on check = 'N', so a marked result is left out of the later
// listed groups. One row per run is enough here, as ComputeChallengeCombine adds at most one per
// work table.
bool MarkCodeMancheChecked(int code, CSqlTable& table) {
  const int manche = table.FindColumn("codeManche");
  const int check = table.FindColumn("check");
  if (manche < 0 || check < 0) return false;
  for (int r = 0; r < table.GetNbRows(); ++r)
    if (!table.IsNullAt(manche, r) && table.GetLongAt(manche, r) == code) {
      table.SetStringAt(check, r, "O");
      return true;
    }
  return false;
}

// Counts starters and finishers, picks the matrix column for that number of starters and refills
// Place_Valeur from it. The return value is the number of finishers, which the caller uses as a
// row number in the grid. Without a base, matrix or grid table the count is still returned and the
// grid stays as it was.
int CSqlTableChrono::BuildTeenAgGrid(const char* categSetting, const char* categ, const char* timeName) {
  // With the setting "C" the counts cover just the rows of the given category, so the grid depends
  // on the competitor's category.
  const bool byCateg = CString(categSetting) == "C";
  const int time = FindColumn(timeName);
  const int categColumn = FindColumn("Categ");
  int starters = 0, finishers = 0;
  for (int row = 0; row < GetNbRows() && time >= 0; ++row) {
    if (byCateg && (categColumn < 0 || GetStringAt(categColumn, row) != categ)) continue;
    const int32_t t = TimeAt(*this, time, row);
    // Every nonzero time except ChronoAbs makes a starter, but a finisher needs a positive time.
    if (t != 0 && t != ChronoAbs) ++starters;
    if (t >= 1) ++finishers;
  }
  if (!m_base) return finishers;
  CSqlTable* matrix = m_base->LoadMatrixTeenAg();
  CSqlTable* grid = m_base->GetTable("Place_Valeur");
  if (!matrix || matrix->GetNbColumns() == 0 || !grid) return finishers;
  // One matrix column per ten starters: 10 starters give column 0, 11 give column 1, 25 give
  // column 2.
  int c = 0;
  while (starters > 10 * (c + 1)) ++c;
  // Larger fields use the last column.
  if (c > matrix->GetNbColumns() - 1) c = matrix->GetNbColumns() - 1;
  grid->RemoveAllRows();
  const int place = grid->FindColumn("Place");
  const int point = GridPointColumn(*grid);
  for (int k = 0; k < matrix->GetNbRows(); ++k) {
    grid->AddRow();
    // Row k holds place k + 1. BuildChallengeResults relies on this when it reads the row numbered
    // `finishers` as the place after the last finisher.
    if (place >= 0) grid->SetLongAt(place, k, k + 1);
    if (point >= 0) grid->SetDoubleAt(point, k, matrix->IsNullAt(c, k) ? 0 : matrix->GetDoubleAt(c, k));
  }
  return finishers;
}

// Copies each row of this table into two work tables, one for Resultat and one for
// Resultat_Manche, then updates or inserts them under the challenge event. A positive `run` reads
// the numbered columns, such as Tps2, and any other value the plain total columns. This table
// changes too: style "A" overwrites its PtsClt column, and activity "CN" its Pts, Tps and Clt.
// False means that a needed table or connection is absent or that the write failed.
bool CSqlTableChrono::BuildChallengeResults(int run, int challengeRace, int challengeEvent) {
  if (!m_base) return false;
  CSqlEngine* engine = m_base->GetEngine();
  if (!engine) return false;
  m_base->LoadEvenementChallenge(challengeEvent);
  CSqlTable* settings = m_base->GetTable("Evenement_Challenge");
  const CString style = settings ? RecordText(settings->GetRecord(), "Style") : CString();
  const CString categSetting = settings ? RecordText(settings->GetRecord(), "Categ") : CString();
  CString gridCode;
  CSqlTable* grid = nullptr;
  // Only style "A" loads a grid. For other styles gridCode stays empty and `grid` null, and the
  // PtsClt already in this table is copied unchanged.
  if (style == "A") {
    if (m_base->LoadGrillePointPlaceChallenge(challengeEvent)) {
      CSqlTable* grids = m_base->GetTable("Grille_Point_Place");
      gridCode = grids ? RecordText(grids->GetRecord(), "Code") : CString();
    }
    grid = m_base->LoadPlaceValeurChallenge(challengeEvent);
  }
  // The setting "C" takes points from the rank within the category instead of the overall rank.
  const CString rankName = RunForm(categSetting == "C" ? "Cltc" : "Clt", run);

  if (m_base->GetCodeActivite() == "CN") {
    // The cross-country part is what the challenge counts.
    PrepareComputedField(*this, "@CN_FOND_TIME");
    // The computed values replace the plain columns before anything is read from them. Numbered
    // runs have their own columns and are not affected.
    const int pts = FindColumn("Pts"), tps = FindColumn("Tps"), clt = FindColumn("Clt");
    const int fPts = FindColumn("@CN_FOND_TIME_PTS"), fTps = FindColumn("@CN_FOND_TIME");
    const int fClt = FindColumn("@CN_FOND_TIME_CLT");
    if (pts >= 0 && fPts >= 0) CopyColumn(pts, fPts);
    if (tps >= 0 && fTps >= 0) CopyColumn(tps, fTps);
    if (clt >= 0 && fClt >= 0) CopyColumn(clt, fClt);
  }

  // These two tables serve only as models for the column types and formats; their rows are not
  // read here.
  CSqlTable* resultats = m_base->GetTable("Resultat");
  CSqlTable* manches = m_base->GetTable("Resultat_Manche");
  if (!resultats || !manches) return false;
  static const char* const kResultat[] = {"Code_coureur", "Nom", "Prenom", "Sexe", "Nation",
                                          "Comite", "Club", "An", "Groupe", "Equipe", "Point",
                                          "Critere", "Centre", "Code_mon", "Categ", "Distance",
                                          "Medaille", "Dossard"};
  std::vector<CString> rColumns = {"Code_evenement"};
  for (const char* c : kResultat) rColumns.push_back(c);
  auto rWork = WorkTable(*resultats, "Resultat", rColumns, {"Code_evenement", "Code_coureur"});
  static const char* const kRunForms[] = {"Tps_chrono", "Clt_chrono", "Cltc_chrono", "Tps",
                                          "Status", "Modif_manuel", "Penalite", "Clt", "Cltc",
                                          "Pts", "PtsClt", "Info", "Reserve"};
  std::vector<CString> mColumns = {"Code_evenement", "Code_manche", "Code_coureur", "Rang", "Medaille"};
  for (const char* c : kRunForms) mColumns.push_back(c);
  auto mWork = WorkTable(*manches, "Resultat_Manche", mColumns,
                         {"Code_evenement", "Code_coureur", "Code_manche"});

  const int ptsClt = FindColumn(RunForm("PtsClt", run));
  const int tps = FindColumn(RunForm("Tps", run));
  const int tpsChrono = FindColumn(RunForm("Tps_chrono", run));
  const int rank = FindColumn(rankName);
  const int categ = FindColumn("Categ");
  const int note = FindColumn("Note");
  const int gPlace = grid ? grid->FindColumn("Place") : -1;
  const int gPoint = grid ? GridPointColumn(*grid) : -1;
  // Finds the points of a place in the grid. When the place is absent or there is no grid it
  // returns false and leaves `value` alone, so the caller keeps the points it already had.
  auto gridPoint = [&](int place, double& value) {
    if (!grid || gPlace < 0 || gPoint < 0) return false;
    for (int g = 0; g < grid->GetNbRows(); ++g)
      if (!grid->IsNullAt(gPlace, g) && grid->GetLongAt(gPlace, g) == place) {
        value = grid->GetDoubleAt(gPoint, g);
        return true;
      }
    return false;
  };
  // The jumping scores come from Note, and only for the total, not for a single run.
  const bool saut = m_base->GetCodeActivite() == "SAUT" && run <= 0;
  std::vector<CellCopy> resultatCopies, runCopies;
  for (const char* c : kResultat) resultatCopies.push_back(Columns(*rWork, c, *this, c));
  runCopies.push_back(Columns(*mWork, "Code_coureur", *this, "Code_coureur"));
  // The run's Medaille is filled from the Critere column, not from the column of the same name.
  runCopies.push_back(Columns(*mWork, "Medaille", *this, "Critere"));
  for (const char* c : kRunForms) runCopies.push_back(Columns(*mWork, c, *this, RunForm(c, run)));
  const CellCopy ptsCltNote = Columns(*mWork, "PtsClt", *this, "Note");
  const CellCopy ptsNote = Columns(*mWork, "Pts", *this, "Note");
  const int rEvenement = rWork->FindColumn("Code_evenement");
  const int mEvenement = mWork->FindColumn("Code_evenement");
  const int mManche = mWork->FindColumn("Code_manche");
  const int mRang = mWork->FindColumn("Rang");
  const CString tpsName = RunForm("Tps", run);

  for (int row = 0; row < GetNbRows(); ++row) {
    // The row count before AddRow is the number of the row about to be added; the same pattern is
    // used for `m` below.
    const int r = rWork->GetNbRows();
    rWork->AddRow();
    rWork->SetLongAt(rEvenement, r, challengeEvent);
    for (const CellCopy& copy : resultatCopies) CopyText(*rWork, r, copy, *this, row);

    // Points are settled before the run's cells are copied, because PtsClt is one of the columns
    // that runCopies takes from this table.
    if (style == "A" && ptsClt >= 0) {
      int finishers = 0;
      // Rebuilt for each competitor since the category can change from row to row. It replaces the
      // grid's rows and not its columns, so the column numbers found before the loop still hold.
      if (gridCode == "@TEENAG")
        finishers = BuildTeenAgGrid(categSetting, categ >= 0 ? GetStringAt(categ, row) : CString(),
                                    tpsName);
      double points = 0, value = 0;
      const int32_t t = tps >= 0 ? TimeAt(*this, tps, row) : 0;
      // Grid place 9999 gives the points of anyone whose time is neither 0 nor ChronoAbs. The next
      // line replaces them when the grid has the competitor's own rank: with places 1 to 30 and
      // 9999, rank 4 gets the points of place 4 and rank 45 keeps those of 9999.
      if (t != 0 && t != ChronoAbs && gridPoint(9999, value)) points = value;
      if (rank >= 0 && !IsNullAt(rank, row) && gridPoint(GetLongAt(rank, row), value)) points = value;
      // An abandoned or disqualified competitor gets the points of the place after the last
      // finisher: with 12 finishers that is row 12, place 13. If the grid ends before that row he
      // gets 0.
      if (gridCode == "@TEENAG" && (t == ChronoAbd || t == ChronoDsq))
        points = grid && finishers < grid->GetNbRows() && gPoint >= 0
                     ? grid->GetDoubleAt(gPoint, finishers) : 0;
      // This grid looks at the raw time in Tps_chrono: 50 points are added for any value other
      // than 0 and ChronoAbs. The value 999999999 sets the points to 100 outright, so its test
      // must come after the addition.
      if (gridCode == "ORNIX" && tpsChrono >= 0) {
        const int32_t raw = GetLongAt(tpsChrono, row, 0);
        if (raw != ChronoAbs && raw != 0) points += 50;
        if (raw == 999999999) points = 100;
      }
      SetDoubleAt(ptsClt, row, points);
    }

    const int m = mWork->GetNbRows();
    mWork->AddRow();
    mWork->SetLongAt(mEvenement, m, challengeEvent);
    mWork->SetLongAt(mManche, m, challengeRace);
    // Rang records the present row order of this table, counted from 1, so the order must be
    // settled before the call.
    mWork->SetLongAt(mRang, m, row + 1);
    for (const CellCopy& copy : runCopies) CopyText(*mWork, m, copy, *this, row);
    if (saut) {
      const bool noNote = note < 0 || IsNullAt(note, row);
      // Without a grid code PtsClt takes the note, and a missing note is stored as 0 where
      // CopyText would store null. Pts takes the note in both cases.
      if (gridCode.IsEmpty()) {
        if (noNote)
          mWork->SetDoubleAt(ptsCltNote.target, m, 0);
        else
          CopyText(*mWork, m, ptsCltNote, *this, row);
      }
      CopyText(*mWork, m, ptsNote, *this, row);
    }
  }

  const CString event = N(challengeEvent);
  // The codes decide between update and insert for each row. The two tables need separate sets
  // because a competitor may be in the event without having this run yet.
  const std::set<CString> haveResultat =
      ExistingCodes(engine, "Select Code_coureur From Resultat Where Code_evenement = " + event);
  const std::set<CString> haveManche = ExistingCodes(
      engine, "Select Code_coureur From Resultat_Manche Where Code_evenement = " + event +
                  " And Code_manche = " + N(challengeRace));
  // Inside a caller's transaction (a race added with its row) the caller
  // commits or undoes everything.
  const bool own = engine->GetTransactionCount() == 0;
  if (own && !engine->Begin()) return false;
  const CString inEvent = "Code_evenement = " + event;
  // The tests stop at the first failure, so the commit is reached only after both tables are
  // written.
  if (!WriteRows(engine, *rWork, haveResultat, inEvent) ||
      !WriteRows(engine, *mWork, haveManche, inEvent + " And Code_manche = " + N(challengeRace)) ||
      (own && !engine->Commit())) {
    // A caller's transaction is left open here; the false result tells the caller to undo it.
    if (own) engine->Rollback();
    AddLoadMessage("Résultats du challenge non enregistrés : rien n'a été écrit."_w);
    return false;
  }
  return true;
}

// ---- the multi-race ranking

namespace {

// One group of disciplines from the challenge settings, with the number of results that count in
// it.
struct Group {
  CString list;  // "*" for every discipline
  int max;       // INT_MAX: every result counts
};

// The work table of one kind of result of a competitor.
std::unique_ptr<CSqlTable> ResultsTable(CSqlData* value, const char* name, const CString& format) {
  // The column order matters: 0 the value, 1 the discipline, 2 the run, 3 the used mark. The code
  // below addresses these columns by number.
  auto t = std::make_unique<CSqlTable>();
  t->AddColumn(new CSqlField(value, name, format));
  t->AddColumn(new CSqlField(new CSqlString, "codeDiscipline"));
  t->AddColumn(new CSqlField(new CSqlLong, "codeManche"));
  t->AddColumn(new CSqlField(new CSqlChar(1), "check"));
  return t;
}

// The rows of the group: a list selects the unused results of its
// disciplines; null when the list does not parse.
std::unique_ptr<CSqlTable> GroupRows(const CSqlTable& work, const Group& group, const char* order) {
  std::unique_ptr<CSqlTable> rows;
  // The "*" group takes a copy of all rows whatever their mark. The result is a separate table in
  // both cases, so sorting leaves `work` in its order and used marks must be set in `work`, not
  // here.
  if (group.list == "*")
    rows.reset(new CSqlTable(work, true));
  else
    rows.reset(work.Select("codeDiscipline In (" + group.list + ") And check = 'N'"));
  if (rows) rows->Sort(order);
  return rows;
}

}  // namespace

// Ranks the competitors over the n races by three totals: the best rank-points, the lowest race
// points and the lowest times. Each row's results go into three small work tables, from which the
// groups pick what counts. The totals are then ranked overall and by category, and stored in
// Resultat.
void CSqlTableChrono::ComputeChallengeCombine() {
  // The first column added below also serves as the sign that the ranking is done, so a second
  // call does nothing.
  if (FindColumn("@CHALLENGE_TIME") >= 0 || !m_base) return;
  const int n = GetNbManches();
  const int code = m_base->GetCodeEvenement();
  m_base->LoadEvenementChallenge(code);
  CSqlTable* settingsTable = m_base->GetTable("Evenement_Challenge");
  if (!settingsTable) return;
  const CSqlRecord& settings = settingsTable->GetRecord();
  const bool elimination = RecordText(settings, "Elimination_inf_quota") == "O";
  // A missing or null maximum gives the fallback. For the first group that is n, the number of
  // races, and for the others INT_MAX.
  auto maxOf = [&](int g, int fallback) {
    const CString name = "Max_epreuve" + N(g);
    if (settings.Find(name) < 0 || settings.GetValue(name)->IsNull()) return fallback;
    return static_cast<int>(settings.GetLong(name));
  };
  std::vector<Group> groups;
  CString first = RecordText(settings, "List_discipline1");
  first.Trim();
  groups.push_back({first.IsEmpty() ? CString("*") : first, maxOf(1, n)});
  for (int g = 2; g <= 5; ++g) {
    CString list = RecordText(settings, "List_discipline" + N(g));
    // The first empty list ends the search: with lists 2 and 4 filled but 3 empty, list 4 is not
    // read.
    if (list.Trim().IsEmpty()) break;
    // Without a maximum every result of the group counts.
    groups.push_back({list, maxOf(g, INT_MAX)});
  }
  m_base->LoadEpreuvesEvenementChallenge(code);
  CSqlTable* races = m_base->GetTable("EpreuveEvenement_Challenge");
  // Indexed by run from 1, while the races table counts rows from 0. Runs without a race row keep
  // an empty discipline.
  std::vector<CString> disciplines(n + 1);
  if (races)
    for (int i = 1; i <= n && i - 1 < races->GetNbRows(); ++i)
      disciplines[i] = races->GetString("Code_discipline", i - 1);

  AddTimeColumnFamily("@CHALLENGE_TIME", "@CHALLENGE_TIME_CLT", "@CHALLENGE_TIME_CLTC",
                      "@CHALLENGE_TIME_PTS", "@CHALLENGE_TIME_PTSCLT", "@CHALLENGE_TIME_MEDAILLE");
  AddPtsColumnFamily("@CHALLENGE_PTS", "@CHALLENGE_PTS_CLT", "@CHALLENGE_PTS_CLTC");
  AddColumn(new CSqlField(new CSqlDouble, "@CHALLENGE_PTS_OFFSET", GetFormat("Pts")));
  AddTimeColumnFamily("@CHALLENGE_TPS", "@CHALLENGE_TPS_CLT", "@CHALLENGE_TPS_CLTC",
                      "@CHALLENGE_TPS_PTS", "@CHALLENGE_TPS_PTSCLT", "@CHALLENGE_TPS_MEDAILLE");
  const CString timeFormat = GetFormatTemps() + "%-nt";
  for (int i = 1; i <= n; ++i) SetFormat("Tps" + N(i), timeFormat);

  std::vector<int> runPtsClt(n + 1), runPts(n + 1), runTps(n + 1), runInfo(n + 1);
  for (int i = 1; i <= n; ++i) {
    runPtsClt[i] = FindColumn("PtsClt" + N(i));
    runPts[i] = FindColumn("Pts" + N(i));
    runTps[i] = FindColumn("Tps" + N(i));
    runInfo[i] = FindColumn("Info" + N(i));
  }
  const int cTime = FindColumn("@CHALLENGE_TIME"), cTimePtsClt = FindColumn("@CHALLENGE_TIME_PTSCLT");
  const int cPts = FindColumn("@CHALLENGE_PTS"), cTps = FindColumn("@CHALLENGE_TPS");
  const int cOffset = FindColumn("@CHALLENGE_PTS_OFFSET");
  const int ptsClt = FindColumn("PtsClt"), distance = FindColumn("Distance");

  auto w1 = ResultsTable(new CSqlDouble, "PtsClt", GetFormat("PtsClt"));
  auto w2 = ResultsTable(new CSqlDouble, "Pts", GetFormat("Pts"));
  auto w3 = ResultsTable(new CSqlChrono, "Tps", GetFormat("Tps"));
  // Adds an unused result and returns its row number, so the calls below can fill column 0 of the
  // new row in the same statement.
  auto add = [](CSqlTable& w, const CString& discipline, int run) {
    const int r = w.GetNbRows();
    w.AddRow();
    w.SetStringAt(1, r, discipline);
    w.SetLongAt(2, r, run);
    w.SetStringAt(3, r, "N");
    return r;
  };

  for (int row = 0; row < GetNbRows(); ++row) {
    w1->RemoveAllRows();
    w2->RemoveAllRows();
    w3->RemoveAllRows();
    for (int i = 1; i <= n; ++i) {
      // Points under 0.01 are not entered, so a result worth nothing does not help to fill a
      // group's quota. Race points of 0 are kept, and times must be positive.
      if (runPtsClt[i] >= 0 && !IsNullAt(runPtsClt[i], row) && GetDoubleAt(runPtsClt[i], row) >= 0.01)
        w1->SetDoubleAt(0, add(*w1, disciplines[i], i), GetDoubleAt(runPtsClt[i], row));
      if (runPts[i] >= 0 && !IsNullAt(runPts[i], row))
        w2->SetDoubleAt(0, add(*w2, disciplines[i], i), GetDoubleAt(runPts[i], row));
      if (runTps[i] >= 0 && TimeAt(*this, runTps[i], row) >= 1)
        w3->SetLongAt(0, add(*w3, disciplines[i], i), TimeAt(*this, runTps[i], row));
    }

    // Challenge points: the best rank-points of each group.
    double s = 0;
    for (const Group& group : groups) {
      const bool all = group.list == "*";
      std::unique_ptr<CSqlTable> rows = GroupRows(*w1, group, "PtsClt DESC");
      // A group whose list does not parse is passed over and adds nothing.
      if (!rows) continue;
      const int used = rows->GetNbRows() < group.max ? rows->GetNbRows() : group.max;
      for (int k = 0; k < used; ++k) {
        s += rows->GetDoubleAt(0, k);
        // Info shows which results counted and in what order: "S2" is the second best of a listed
        // group, and a small "s" stands for the "*" group. A later group that uses the same run
        // overwrites the mark.
        const int manche = rows->GetLongAt(2, k);
        if (manche >= 1 && manche <= n && runInfo[manche] >= 0)
          SetStringAt(runInfo[manche], row, (all ? "s" : "S") + N(k + 1));
        // A discipline named in two lists is thus counted once. Results taken by the "*" group are
        // not marked and stay open to the listed groups.
        if (!all) MarkCodeMancheChecked(manche, *w1);
      }
      if (all) {
        // Distance becomes "Z" when there are fewer results than the maximum and "A" otherwise, so
        // sorting on Distance puts complete competitors first.
        if (distance >= 0) SetStringAt(distance, row, w1->GetNbRows() < group.max ? "Z" : "A");
        if (elimination && w1->GetNbRows() < group.max) s = 0;
      } else if (elimination && rows->GetNbRows() < group.max) {
        s = 0;
        break;
      }
    }
    if (ptsClt >= 0) SetDoubleAt(ptsClt, row, s);
    if (cTimePtsClt >= 0) SetDoubleAt(cTimePtsClt, row, s);
    // The points are turned into a falling number so that a ranking by time, lowest first, puts
    // the most points first: 245.50 points give 900000000 - 24550 = 899975450. The small addition
    // guards against binary rounding: 0.29 * 100 comes out just under 29 and would be cut to 28.
    const double hundredths = s * 100;
    SetLongAt(cTime, row, 900000000 - static_cast<int32_t>(std::trunc(hundredths + 1e-7)));

    // Race points and times: the lowest of each group, every group filled.
    auto total = [&](CSqlTable& w, const char* order, bool integer, int target) {
      // The target starts as null and an early return leaves it so; an incomplete competitor then
      // has no total, not a low one that would rank well.
      SetNullAt(target, row);
      double sum = 0;
      for (const Group& group : groups) {
        std::unique_ptr<CSqlTable> rows = GroupRows(w, group, order);
        if (!rows) continue;
        const int count = rows->GetNbRows();
        // A group with a maximum must reach it, and one without needs at least one result. With a
        // maximum of 2, points of 12, 30 and 45 total 42, while a single result gives no total.
        if (count < 1 || (group.max != INT_MAX && count < group.max)) return;
        const int used = group.max == INT_MAX ? count : group.max;
        for (int k = 0; k < used; ++k) {
          sum += integer ? rows->GetLongAt(0, k) : rows->GetDoubleAt(0, k);
          if (group.list != "*") MarkCodeMancheChecked(rows->GetLongAt(2, k), w);
        }
      }
      if (integer)
        SetLongAt(target, row, static_cast<int32_t>(sum));
      else
        SetDoubleAt(target, row, sum);
    };
    total(*w2, "Pts ASC", false, cPts);
    total(*w3, "Tps ASC", true, cTps);
  }

  RankColumnByName("@CHALLENGE_TIME_CLT", "@CHALLENGE_TIME", "", "", false);
  const int ptsRank = FindColumn("@CHALLENGE_PTS_CLT");
  if (ptsRank >= 0) RankPoints(ptsRank, cPts, "", "", false, true, 0.001);
  RankColumnByName("@CHALLENGE_TPS_CLT", "@CHALLENGE_TPS", "", "", false);
  const bool completeFirst = GetProfileString("KLE_MELTAIR", "Distance", "0") == "1";
  const int timeRank = FindColumn("@CHALLENGE_TIME_CLT");
  // Writes the rank column a second time with Distance as first key, so it must follow the plain
  // ranking above.
  if (completeFirst) Rank(timeRank, "Distance, @CHALLENGE_TIME");
  RankWithinCategories("@CHALLENGE_TIME_CLTC", "@CHALLENGE_TIME", false);
  RankWithinCategories("@CHALLENGE_PTS_CLTC", "@CHALLENGE_PTS", true);
  RankWithinCategories("@CHALLENGE_TPS_CLTC", "@CHALLENGE_TPS", false);
  // The category ranks get the same treatment, one category and sex at a time.
  if (completeFirst) {
    const int categRank = FindColumn("@CHALLENGE_TIME_CLTC");
    CSqlTable* categories = GetCategorieBase();
    for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
      // Texts of the filter language are quoted, their quotes doubled.
      const CString filtre = "Categ = '" + SqlEscapeQuotes(categories->GetString("Code", c)) + "'";
      const CString sexe = categories->GetString("Sexe", c);
      for (const char* s : {"F", "M"}) {
        // A category with Sexe "T" is ranked once for women and once for men; the others only for
        // their own sex.
        if (sexe != "T" && sexe != s) continue;
        Rank(categRank, "Distance, @CHALLENGE_TIME", false, filtre + " And Sexe = '" + s + "'");
      }
    }
  }

  // Stored in the challenge's entries, with the gap to the leader.
  const int clt = FindColumn("@CHALLENGE_TIME_CLT"), tpsClt = FindColumn("@CHALLENGE_TPS_CLT");
  const int coureur = FindColumn("Code_coureur");
  // Starts above the 999 tested below, so if nobody has points under 999 no gap is written. The
  // leader is the lowest total: against 42.10, a total of 45.60 has a gap of 3.50.
  double leader = 999.99;
  std::vector<CString> statements;
  statements.reserve(GetNbRows());
  for (int row = 0; row < GetNbRows(); ++row) {
    auto value = [&](int column) { return N(column >= 0 ? GetLongAt(column, row) : 0); };
    // The stored columns change meaning here: Tps takes the number derived from the points and
    // Tps_chrono the summed times.
    statements.push_back(
        "Update Resultat Set Tps = " + value(cTime) + ", Clt = " + value(clt) +
        ", Clt_best = " + value(clt) + ", Distance = '" +
        SqlEscapeQuotes(distance >= 0 ? GetStringAt(distance, row) : CString()) + "' " +
        ", Tps_chrono = " + value(cTps) + ", Clt_chrono = " + value(tpsClt) +
        ", PtsClt = " + SqlValueOrNull(GetStringAt(cTimePtsClt, row)) +
        ", Pts = " + SqlValueOrNull(GetStringAt(cPts, row)) + " Where Code_evenement = " + N(code) +
        " And Code_coureur = '" + SqlEscapeQuotes(coureur >= 0 ? GetStringAt(coureur, row) : CString()) +
        "' ");
    if (!IsNullAt(cPts, row) && GetDoubleAt(cPts, row) < leader) leader = GetDoubleAt(cPts, row);
  }
  if (leader < 999)
    for (int row = 0; row < GetNbRows(); ++row)
      if (!IsNullAt(cPts, row)) SetDoubleAt(cOffset, row, GetDoubleAt(cPts, row) - leader);
  // The columns of this table keep the computed ranking even when storing it fails.
  if (!ExecuteAllOrNothing(m_base->GetEngine(), statements))
    AddLoadMessage("Classement du challenge non enregistré : rien n'a été écrit."_w);
}
