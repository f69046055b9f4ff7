/*
 * Each duplication finds the event whose races are cached, copies it under a new code inside one
 * JobTransaction, and then rewrites or fills the copy before committing. Where the copy needs
 * computed standings, the source event is loaded again after the copy, ranked in a
 * CSqlTableChrono, and its rows are gathered in work tables that go to the database as grouped
 * inserts. A failure before the commit goes through the transaction's Fail and the job answers -1.
 * The functions ending in Step open no transaction of their own: they write through the base's
 * engine and leave the outcome to their caller.
 */
#include "start/DuplicationJobs.h"

#include <algorithm>
#include <memory>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/window/Window.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "start/JobTransaction.h"
#include "start/ValueDialogs.h"

namespace {

const char* const kCaption = "Information Duplication";

// Shows the hourglass for the life of the object, so every early return of a job puts the former
// cursor back.
class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

CString Int(int value) { return FormatInt("%-d", value); }

// The first cached race stands for its event. Without a base, a table or a race the answer is -1,
// which callers pass on unchecked because Copy turns it into a failure.
int SourceEvent(CBase* base) {
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  if (!epreuves || epreuves->GetNbRows() == 0) return -1;
  return epreuves->GetLong("Code_evenement", 0);
}

// The copy under a new code inside the job's transaction; -1, said and
// undone, when it failed.
int Copy(CBase* base, JobTransaction& transaction, int source, bool withResults, bool intoBaseSeason) {
  const int code = source > 0 ? base->CopyEvenement(source, 0, withResults, intoBaseSeason) : -1;
  // The failure is declared here, so callers only return -1 and must not call Fail a second time.
  if (code < 0) transaction.Fail("Copie de l'événement n°"_w + Int(source) + " impossible.");
  return code;
}

// A cell of the results table into the record by its text; null stays null.
void CopyCell(CSqlRecord& record, const char* column, const CSqlTable& from, int row, const char* fromColumn = nullptr) {
  // The source column may have another name than the target, as when "@FINAL_CLT" fills "Clt".
  const int c = from.FindColumn(fromColumn ? fromColumn : column);
  // A target table without this column is left alone, so one column list can serve whatever the
  // table holds.
  if (record.Find(column) < 0) return;
  // A missing source column, a null cell and an empty text all end as null; an empty string is
  // never stored.
  if (c < 0 || from.IsNullAt(c, row) || from.GetStringAt(c, row).IsEmpty())
    record.SetNull(column);
  else
    record.SetString(column, from.GetStringAt(c, row));
}

// An empty work table of a cached table's columns, for one grouped insert.
std::unique_ptr<CSqlTable> WorkTable(CBase* base, const char* name) {
  CSqlTable* cached = base->GetTable(name);
  if (!cached) return nullptr;
  // The rows go into a separate table, so gathering them does not disturb the cached one.
  auto table = std::make_unique<CSqlTable>(*cached, false);
  table->RemoveAllRows();
  return table;
}

// Every field null before a row is filled: no value of the row before.
CSqlRecord& NewRecord(CSqlTable& table) {
  // The record belongs to the table and is reused: fill it and call AddRow before asking for the
  // next one, or its values are lost.
  CSqlRecord& record = table.GetRecord();
  record.SetNullAll(true);
  return record;
}

// Nothing to insert counts as success, and the engine is not called.
bool InsertAll(CSqlEngine* engine, CSqlTable& table) { return table.GetNbRows() == 0 || engine->InsertAll(&table); }

}  // namespace

bool AskSeasonForDuplication(CBase* base, CWnd* parent) {
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  if (!epreuves || epreuves->GetNbRows() == 0) return false;
  const CString saison = epreuves->GetString("Code_saison", 0);
  const CString saisonBase = base->GetCodeSaisonBase();
  // No question when the seasons agree. The season compared is that of the first race.
  if (saison == saisonBase) return false;
  return JobMessage(parent,
                    "Cette compétition est marquée en Saison "_w + saison + "!, Voulez vous passer en saison " +
                        saisonBase + " lors de cette Duplication ? ",
                    kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int DuplicateEvenement(CBase* base, CWnd* parent, bool withResults, const std::function<bool(int)>& then) {
  const int source = SourceEvent(base);
  // Asked before Begin, so no transaction stays open while the user makes up their mind.
  const bool intoBaseSeason = AskSeasonForDuplication(base, parent);
  JobTransaction transaction(base, parent, "Duplication", kCaption);
  if (!transaction.Begin()) return -1;
  WaitCursor wait;
  const int code = Copy(base, transaction, source, withResults, intoBaseSeason);
  if (code < 0) return -1;
  // The caller's extra step sees the copy before it is committed; when it answers false, the copy
  // is undone with it.
  if (then && !then(code)) return transaction.Fail(), -1;
  return transaction.Commit() ? code : -1;
}

int DuplicateKoListe(CBase* base, CWnd* parent) {
  const int source = SourceEvent(base);
  const bool intoBaseSeason = AskSeasonForDuplication(base, parent);
  JobTransaction transaction(base, parent, "Duplication", kCaption);
  if (!transaction.Begin()) return -1;
  WaitCursor wait;
  // Copied without results, because the entries and runs are built below from the final standing.
  const int code = Copy(base, transaction, source, false, intoBaseSeason);
  if (code < 0) return -1;
  // The ranking works on the base's current event, so the source is made current again after the
  // copy.
  base->LoadEvenement(source);
  base->LoadEpreuves(source);
  // Each competitor gets a single run row below, numbered 1, and the copy's run count has to
  // match.
  if (!transaction.Execute("Update Epreuve Set Nombre_de_manche = 1 Where Code_evenement = " + Int(code)))
    return transaction.Fail(), -1;

  CSqlTable* epreuves = base->GetTable("Epreuve");
  auto entries = WorkTable(base, "Resultat");
  auto runs = WorkTable(base, "Resultat_Manche");
  if (!epreuves || !entries || !runs) return transaction.Fail(), -1;
  static const char* const kEntryColumns[] = {"Code_coureur", "Dossard", "Nom",   "Prenom", "Sexe",
                                              "An",           "Categ",   "Comite", "Club",   "Nation",
                                              "Point",        "Groupe",  "Equipe", "Critere", "Penalite"};
  for (int race = 0; race < epreuves->GetNbRows(); ++race) {
    epreuves->LoadRow(race);
    // A fresh ranking for each race, limited to that race's sex and category before the final is
    // computed.
    CSqlTableChrono chrono(base, true);
    chrono.m_sexe = epreuves->GetString("Sexe", race);
    chrono.m_categ = epreuves->GetString("Code_categorie", race);
    chrono.ComputeQualifFinal(false);
    const int finalTps = chrono.FindColumn("@FINAL_TPS");
    for (int row = 0; row < chrono.GetNbRows(); ++row) {
      CSqlRecord& entry = NewRecord(*entries);
      entry.SetLong("Code_evenement", code);
      for (const char* column : kEntryColumns) CopyCell(entry, column, chrono, row);
      CopyCell(entry, "Clt", chrono, row, "@FINAL_CLT");
      CopyCell(entry, "Medaille", chrono, row, "@FINAL_MEDAILLE");
      CopyCell(entry, "Pts", chrono, row, "@FINAL_PTS");
      // Without a final value both Tps and Tps_chrono stay null; the 0 used as a fallback is never
      // written.
      const bool hasTime = finalTps >= 0 && !chrono.IsNullAt(finalTps, row);
      // The entry gets a spread value and the run the raw one: 3 is stored as (3 + 600) * 100 =
      // 60300 and 12 as 61200, which keeps their order. Zero and negative values are copied to the
      // entry unchanged.
      const int32_t tps = hasTime ? chrono.GetLongAt(finalTps, row) : 0;
      // A final place counts as a time: the place's minutes after ten.
      if (hasTime) entry.SetLong("Tps", tps > 0 ? (tps + 600) * 100 : tps);
      entries->AddRow();

      CSqlRecord& run = NewRecord(*runs);
      run.SetLong("Code_evenement", code);
      CopyCell(run, "Code_coureur", chrono, row);
      run.SetLong("Code_manche", 1);
      if (hasTime) run.SetLong("Tps_chrono", tps);
      // The rank is held as text and converted to a number for the run; a blank rank leaves
      // Clt_chrono null instead of 0.
      const int clt = chrono.FindColumn("@FINAL_CLT");
      if (clt >= 0 && !chrono.IsNullAt(clt, row) && !chrono.GetStringAt(clt, row).IsEmpty())
        run.SetLong("Clt_chrono", std::atoi(chrono.GetStringAt(clt, row)));
      runs->AddRow();
    }
  }
  // The rows of all races are written together, entries first, and one refused insert undoes the
  // whole copy.
  CSqlEngine* engine = transaction.Engine();
  if (!InsertAll(engine, *entries) || !InsertAll(engine, *runs)) return transaction.Fail(), -1;
  return transaction.Commit() ? code : -1;
}

// The result is a piece of SQL to paste as it stands: "ABCD1234" gives 'ABCD1235' with its quotes,
// and the bare word null clears the field.
CString NextTransferCode(const CString& fichierTransfert, int nbEpreuves) {
  if (nbEpreuves != 1 || fichierTransfert.GetLength() != 8) return "null";
  const char last = fichierTransfert[7];
  // Past 8 the next character is no digit: no code rather than a wrong one.
  if (last < '0' || last > '8') return "null";
  CString code(fichierTransfert);
  code.SetAt(7, static_cast<char>(last + 1));
  return "'" + SqlEscapeQuotes(code) + "'";
}

int DuplicateMancheSprint(CBase* base, CWnd* parent) {
  // The dialog comes first, so cancelling it leaves the database untouched.
  QualifMancheSprint dialog(parent, false);
  if (dialog.DoModal() != IDOK) return -1;
  const int source = SourceEvent(base);
  const bool intoBaseSeason = AskSeasonForDuplication(base, parent);
  JobTransaction transaction(base, parent, "Duplication", kCaption);
  if (!transaction.Begin()) return -1;
  WaitCursor wait;
  const int code = Copy(base, transaction, source, false, intoBaseSeason);
  if (code < 0) return -1;
  base->LoadEvenement(source);
  base->LoadEpreuves(source);

  CSqlTable* epreuves = base->GetTable("Epreuve");
  auto entries = WorkTable(base, "Resultat");
  auto runs = WorkTable(base, "Resultat_Manche");
  if (!epreuves || !entries || !runs) return transaction.Fail(), -1;
  {
    CSqlTableChrono chrono(base, true);
    chrono.ComputeMancheSprint(dialog.m_manche1, dialog.m_manche2, dialog.m_total, dialog.m_priorite != 0, false);
    // The descending order sets the start order: with three qualified ranked 1 to 3 and no blank
    // row before them, the third gets Rang 1 and the first gets Rang 3.
    chrono.Sort("@MANCHE_SPRINT_CLT DESC, Clt DESC");
    static const char* const kEntryColumns[] = {"Code_coureur", "Dossard", "Nom",   "Prenom", "Sexe",
                                                "An",           "Categ",   "Comite", "Club",   "Nation",
                                                "Point",        "Groupe",  "Equipe", "Critere"};
    const int sprint = chrono.FindColumn("@MANCHE_SPRINT_CLT");
    // The column is tested in the loop condition, so without it no row is gathered.
    for (int row = 0; sprint >= 0 && row < chrono.GetNbRows(); ++row) {
      // A blank rank means not qualified, and the competitor is left out of the copy.
      if (chrono.GetStringAt(sprint, row).IsEmpty()) continue;
      CSqlRecord& entry = NewRecord(*entries);
      entry.SetLong("Code_evenement", code);
      for (const char* column : kEntryColumns) CopyCell(entry, column, chrono, row);
      entries->AddRow();
      CSqlRecord& run = NewRecord(*runs);
      run.SetLong("Code_evenement", code);
      CopyCell(run, "Code_coureur", chrono, row);
      run.SetLong("Code_manche", 1);
      // Rang is the position in the sorted table, counting any skipped rows that come before.
      run.SetLong("Rang", row + 1);
      runs->AddRow();
    }
  }
  CSqlEngine* engine = transaction.Engine();
  if (!InsertAll(engine, *entries) || !InsertAll(engine, *runs)) return transaction.Fail(), -1;

  // The cached races are still those of the source, so the next code is derived from the source's
  // first race.
  const CString transfer = NextTransferCode(
      epreuves->GetNbRows() > 0 ? epreuves->GetString("Fichier_transfert", 0) : CString(), epreuves->GetNbRows());
  const CString where = " Where Code = " + Int(code);
  CString nom;
  // Joining text differs by engine: || in SQLite, Concat in MySQL, where || is a logical or by
  // default, and + for the others.
  switch (engine->GetKind()) {
    case SqlEngineSqlite: nom = "Update Evenement Set Nom = 'Manche-Sprint : ' || Nom, Codex = Null "; break;
    case SqlEngineMysql:
    case SqlEngineCloud: nom = "Update Evenement Set Nom = Concat('Manche-Sprint : ', Nom), Codex = Null "; break;
    default: nom = "Update Evenement Set Nom = 'Manche-Sprint : '+Nom, Codex = Null "; break;
  }
  if (!transaction.Execute("Update Epreuve Set Nombre_de_manche = 1, Codex_obligatoire = 'N', Codex = null, "
                           "Fichier_transfert = " + transfer + ", Fichier_transfert_int = null Where Code_evenement = " +
                           Int(code)) ||
      !transaction.Execute(nom + where))
    return transaction.Fail(), -1;
  return transaction.Commit() ? code : -1;
}

bool SetFichiersTransfertEvenementStep(CBase* base, int code) {
  CSqlEngine* engine = base->GetEngine();
  auto races = WorkTable(base, "Epreuve");
  if (!engine || !races || code < 1) return false;
  // Read into a work table, so the cached races stay those of the current event.
  engine->SelectInto(races.get(), "Select * From Epreuve Where Code_evenement = " + Int(code) + " Order By Code_epreuve");
  // An event without races has nothing to number, which is no failure.
  if (races->GetNbRows() == 0) return true;
  // This changes the rows in memory; the loop below writes them back one by one.
  SetFichiersTransfert(*races, races->GetString("Codex", 0));
  for (int r = 0; r < races->GetNbRows(); ++r)
    if (!engine->Update(races.get(), r)) return false;
  return true;
}

bool ConvertToFondCombineStep(CBase* base, int code) {
  CSqlEngine* engine = base->GetEngine();
  CSqlTable* epreuves = base->GetTable("Epreuve");
  if (!engine || !epreuves || code < 1) return false;
  // Unlike the numbering step, this one fills the cached table itself, so the copy's races are the
  // cached ones afterwards.
  engine->SelectInto(epreuves, "Select * From Epreuve Where Code_evenement = " + Int(code) + " Order By Code_epreuve");
  for (int r = 0; r < epreuves->GetNbRows(); ++r) {
    epreuves->SetString("Code_discipline", r, "POURS");
    epreuves->SetLong("Nombre_de_manche", r, 1);
    if (!engine->Update(epreuves, r)) return false;
  }
  // Runs 1 and 2 become -1 and -2. A second call on the same event would turn them positive again.
  return engine->Execute("Update Resultat_Manche Set Code_manche = - Code_manche Where Code_evenement = " + Int(code));
}

bool ConvertToSautCombineStep(CBase* base, int code) {
  CSqlEngine* engine = base->GetEngine();
  CSqlTable* epreuves = base->GetTable("Epreuve");
  CSqlTable* nordique = base->GetTable("Epreuve_Nordique");
  auto notes = WorkTable(base, "Resultat_Saut");
  if (!engine || !epreuves || !notes || code < 1) return false;
  // The event must be current before the ranking is built, since its times come from there.
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  // Old notes go first, so the new rows do not meet existing ones for the same competitors.
  if (!engine->Execute("Delete From Resultat_Saut Where Code_evenement = " + Int(code))) return false;
  {
    CSqlTableChrono chrono(base, true);
    chrono.AddEcartColumn("Tps1", "@ECART1");
    base->LoadEpreuveNordique(code);
    // Without the nordic table the rate is 0, and a gap then costs no points.
    const double perMinute = nordique ? std::atof(RecordText(nordique->GetRecord(), "Point_suppl")) : 0;
    // Looked up only now, because "@ECART1" exists once AddEcartColumn has added it.
    const int tps1 = chrono.FindColumn("Tps1"), ecart = chrono.FindColumn("@ECART1");
    for (int row = 0; row < chrono.GetNbRows(); ++row) {
      CSqlRecord& note = NewRecord(*notes);
      note.SetLong("Code_evenement", code);
      note.SetLong("Code_manche", 1);
      CopyCell(note, "Code_coureur", chrono, row);
      // A competitor without a positive first-run time keeps this 0, with Info and Clt null.
      note.SetDouble("Note", 0);
      if (tps1 >= 0 && chrono.GetLongAt(tps1, row, 0) > 0 && ecart >= 0) {
        const double gap = chrono.GetLongAt(ecart, row, 0);
        CopyCell(note, "Info", chrono, row, "@ECART1");
        // The gap is in milliseconds: at 4 points a minute, 90000 behind gives 120 - 90000 * 4 /
        // 60000 = 114. A large gap stops at 0 and never goes negative.
        note.SetDouble("Note", std::max(0.0, 120 - gap * perMinute / 60000));
        CopyCell(note, "Clt", chrono, row, "Clt1");
      }
      notes->AddRow();
    }
  }
  if (!InsertAll(engine, *notes)) return false;
  // The races change discipline and run count only after the first run has been read and the notes
  // stored.
  for (int r = 0; r < epreuves->GetNbRows(); ++r) {
    epreuves->SetString("Code_discipline", r, "S");
    epreuves->SetLong("Nombre_de_manche", r, 2);
    if (!engine->Update(epreuves, r)) return false;
  }
  return true;
}

int PassQualificationToFinale(CBase* base, CWnd* parent, int source, bool automatic,
                              const std::function<bool(int)>& then) {
  JobTransaction transaction(base, parent, "Duplication", kCaption);
  CSqlTable* resultat = base ? base->GetTable("Resultat") : nullptr;
  CSqlTable* qualif = base ? base->GetTable("Resultat_Qualif") : nullptr;
  // The tables are checked before Begin, so a missing one opens no transaction.
  if (!resultat || !qualif || !transaction.Begin()) return -1;
  WaitCursor wait;
  // The results are copied this time, because the qualification rows are drawn from the copy's own
  // entries. The season is kept without asking.
  const int code = Copy(base, transaction, source, true, false);
  if (code < 0) return -1;
  // The target columns named: Code_qualif is a column of Resultat too, and
  // not the last of Resultat_Qualif.
  CString columns;
  for (int c = 0; c < qualif->GetNbColumns(); ++c) {
    const CString name = qualif->GetColumnNameAt(c);
    // Only columns present in both tables can be carried over; Code_qualif is held back for the
    // constant below.
    if (name == "Code_qualif" || resultat->FindColumn(name) < 0) continue;
    columns += name + ", ";
  }
  const CString event = Int(code);
  CSqlTable* epreuves = base->GetTable("Epreuve");
  const CString discipline = epreuves && epreuves->GetNbRows() > 0 ? epreuves->GetString("Code_discipline", 0) : CString();
  const CString activite = epreuves && epreuves->GetNbRows() > 0 ? epreuves->GetString("Code_activite", 0) : CString();
  // The statements run in this order: the copy's qualification rows must be deleted before the
  // insert. Each name in the list ends with a comma, so "Dossard, " gives (Dossard, Code_qualif)
  // Select Dossard, '1'.
  std::vector<CString> statements = {
      "Delete From Resultat_Qualif Where Code_evenement = " + event,
      "Insert Into Resultat_Qualif (" + columns + "Code_qualif) Select " + columns + "'1' From Resultat " +
          "Where Code_evenement = " + event,
  };
  // Any discipline starting with PGS has its copied runs shifted, run 1 becoming 101, which frees
  // the low numbers.
  if (discipline.Left(3) == "PGS")
    statements.push_back("Update Resultat_Manche Set Code_manche = Code_manche + 100 Where Code_evenement = " + event);
  statements.push_back("Update Epreuve Set Fichier_transfert = Null, Codex_obligatoire = 'N' Where Code_evenement = " +
                       event);
  if (automatic) {
    // An empty answer means no final discipline is known for this pair, and the copy keeps its
    // own.
    const CString finale = GetDisciplineFinale(activite, discipline);
    if (!finale.IsEmpty())
      statements.push_back("Update Epreuve Set Code_discipline = '" + SqlEscapeQuotes(finale) +
                           "' Where Code_evenement = " + event);
  }
  for (const CString& sql : statements)
    if (!transaction.Execute(sql)) return transaction.Fail(), -1;

  CSqlEngine* engine = transaction.Engine();
  auto count = [&](const char* table) {
    std::unique_ptr<CSqlTable> t(engine->SelectTable(CString("Select count(*) From ") + table +
                                                     " Where Code_evenement = " + event));
    return t && t->GetNbRows() > 0 ? t->GetLongAt(0, 0) : -1;
  };
  // Every entry must have given one qualification row. The counts are taken before the commit, so
  // a mismatch still undoes the copy.
  if (count("Resultat_Qualif") != count("Resultat")) {
    transaction.Fail("Erreur de copie !!!\nVeuillez refaire la duplication !");
    return -1;
  }
  if (then && !then(code)) return transaction.Fail(), -1;
  return transaction.Commit() ? code : -1;
}
