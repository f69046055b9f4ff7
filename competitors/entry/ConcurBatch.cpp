// The competitor list's batch tools: one value into a column of the
// selection, start ranks, criteria by rule, copies between columns, run
// times from typed points or times, special sorts, counters and letters.
// Every tool that writes checks its values first and writes all or nothing.
#include "competitors/entry/ConcurBatch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "editions/EditionChrono.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "print/LytReport.h"
#include "results/SqlTableChrono.h"
#include "sources/FindCourseDlg.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

using concur_sql::Int;
using concur_sql::IsCloudVsn;
using concur_sql::Quoted;

// Source literals are UTF-8 while the message boxes work with code page 1252 text, so accented
// wording goes through here before it is shown or joined to other text.
CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

// No is the preselected button, so a reflex Enter declines, and anything but a Yes counts as a
// refusal.
bool Ask(const CString& text, const char* caption = nullptr) {
  return (caption ? ShowMessageBox(text, caption, MB_YESNO | MB_DEFBUTTON2)
                  : AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2)) == IDYES;
}

// The wording must hold exactly one integer conversion, such as the callers' "%-d", because count
// is the sole argument given to Format.
CString Counted(const char* utf8, int count) {
  CString text;
  text.Format(U(utf8).GetString(), count);
  return text;
}

// "12.345" as hundredths, the further digits cut off as written: no binary
// rounding can take one hundredth away. False for another text.
bool Hundredths(const CString& text, long long& value) {
  // Traced on "-12.345": the sign is consumed, whole becomes 12, fraction 3 * 10 + 4 = 34, the 5
  // is skipped and the value is -1234. A decimal comma is not read, so the caller turns it into a
  // point first.
  const char* p = text.GetString();
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long whole = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    // Testing before the multiplication keeps whole at 10000000009 or less, so the later
    // multiplication by 100 stays well inside a long long.
    if (whole > 1000000000LL) return false;
    whole = whole * 10 + (*p - '0');
  }
  long long fraction = 0;
  if (*p == '.') {
    ++p;
    // ".5" gives 50 and ".05" gives 5. Digits after the second add nothing but are still consumed,
    // so the test below can tell them from stray characters.
    for (int n = 0; *p >= '0' && *p <= '9'; ++p, ++digits, ++n)
      if (n < 2) fraction += (*p - '0') * (n == 0 ? 10 : 1);
  }
  // The text must be used up and hold at least one digit: "12 a", "-" and "." are refused, while
  // "5." and ".5" are read.
  if (*p || digits == 0) return false;
  value = (whole * 100 + fraction) * (negative ? -1 : 1);
  return true;
}

// A value as SQL: a null time is no time (its own form writes 0).
CString SqlLiteral(const CSqlData& value) {
  CString sql("null");
  if (!value.IsNull()) value.FormatSql(sql);
  return sql;
}

// A "Resultat_Manche" row of run 1 as an insert's values.
CString RunValues(const CSqlRecord& record) {
  // The values follow the record's own column order, so the insert's column list must be built in
  // that order too. Null fields are written out as null, which gives the rows of one insert the
  // same length.
  CString values = "(";
  for (int c = 0; c < record.GetSize(); ++c) {
    values += (c ? ", " : "") + SqlLiteral(*record.GetValueAt(c));
  }
  return values + ")";
}

}  // namespace

// ---------------------------------------------------------------- shared

ConcurCellChanges::~ConcurCellChanges() = default;

bool ColumnReadsText(const CSqlData& kind, const CString& raw) {
  CString text(raw);
  text.Trim();
  // Blank text passes even for a number column, because SetText turns it into a null.
  if (text.IsEmpty() || !kind.IsNumeric()) return true;
  text.Replace(",", ".");
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // strtod stops at the first character it cannot use, so "12 a" leaves end on the rest and is
  // refused. It does accept "inf" and "nan", hence the finite test.
  if (!end || *end || !std::isfinite(value)) return false;
  const CString type = [&] {
    CString name;
    kind.GetTypeName(name);
    return name;
  }();
  // A whole number column takes "3" and "3.0" but not "3.5".
  if (type == "long" || type == "short") return value == std::floor(value) && std::fabs(value) < 2147483647.0;
  return true;
}

bool ConcurCellChanges::SetText(int row, const char* column, const CString& raw) {
  const int col = m_table->FindColumn(column);
  if (col < 0) return true;
  CSqlField* field = m_table->GetColumn(col);
  CString text(raw);
  text.Trim();
  if (!ColumnReadsText(*field->GetValue(), text)) return false;
  // A fresh value of the column's own type takes the text, so the table's cell stays as it is
  // until Apply.
  std::unique_ptr<CSqlData> value(field->GetValue()->New());
  if (text.IsEmpty()) {
    value->SetNull(true);
  } else {
    if (value->IsNumeric()) text.Replace(",", ".");
    value->Set(text, field->GetFormat().IsEmpty() ? nullptr : field->GetFormat().GetString());
    // ColumnReadsText lets any text through for a column that is not numeric. One that the type or
    // its format cannot read shows up as a null after Set and is refused here, instead of clearing
    // the cell unnoticed.
    if (value->IsNull()) return false;
  }
  // A change remembers its row by index, so the table must not be sorted or lose rows between this
  // and Apply. When two changes name the same cell, Apply leaves the later one.
  m_changes.push_back({row, col, std::move(value)});
  return true;
}

void ConcurCellChanges::SetNull(int row, const char* column) {
  const int col = m_table->FindColumn(column);
  if (col < 0) return;
  std::unique_ptr<CSqlData> value(m_table->GetColumn(col)->GetValue()->New());
  value->SetNull(true);
  m_changes.push_back({row, col, std::move(value)});
}

void ConcurCellChanges::SetValue(int row, const char* column, const CSqlData& source) {
  const int col = m_table->FindColumn(column);
  if (col < 0) return;
  std::unique_ptr<CSqlData> value(m_table->GetColumn(col)->GetValue()->New());
  source.CopyTo(*value);
  m_changes.push_back({row, col, std::move(value)});
}

SqlWrites ConcurCellChanges::Writes(int event, const CSqlEngine* engine) const {
  // The database rows are found by Code_coureur, read from the table at this moment, so the row
  // indexes must still point at the same competitors.
  const int code = m_table->FindColumn("Code_coureur");
  std::map<int, std::unique_ptr<CompetitorUpdate>> byColumn;
  for (const Change& c : m_changes) {
    auto& update = byColumn[c.col];
    if (!update) {
      // Each changed column gets its own update. Ranking 30 marked rows changes Rang and Clt_best,
      // which makes two updates of 30 codes; the 60 reserved is an upper limit for either.
      update = std::make_unique<CompetitorUpdate>("Resultat", std::vector<CString>{m_table->GetColumnNameAt(c.col)},
                                                  "Code_evenement = " + Int(event));
      update->Reserve(m_changes.size());
    }
    CString sql = SqlLiteral(*c.value);
    update->Add(m_table->GetStringAt(code, c.row), {sql});
  }
  SqlWrites writes;
  for (const auto& [col, update] : byColumn) writes.Add(update->Writes(engine));
  return writes;
}

void ConcurCellChanges::Apply() {
  // Call this after the database has accepted the writes. SetValueAt takes the column before the
  // row, the reverse of the order in Change.
  for (const Change& c : m_changes) m_table->SetValueAt(c.col, c.row, *c.value);
}

bool WriteConcurStatements(CSqlEngine* engine, const SqlWrites& writes, CString* error, size_t* failed) {
  // The largest size_t stands for "no particular write". It is what the caller still finds after a
  // missing engine or a refused cloud batch.
  if (failed) *failed = static_cast<size_t>(-1);
  if (!engine) return false;
  if (writes.IsEmpty()) return true;
  if (!dynamic_cast<CSqlCloud*>(engine)) return ExecuteAllOrNothing(engine, writes, error, failed);
  // This comes before BeginBatch, so a refused run leaves no batch open behind it.
  if (engine->RefuseWritesOfFailedRun()) {
    if (error) *error = engine->GetErrorText();
    return false;
  }
  // The cloud services take a batch in one request, run as one.
  engine->BeginBatch();
  writes.Run(engine);
  // Run's outcome is not looked at: EndBatch answers for the batch as a whole.
  const bool ok = engine->EndBatch();
  if (!ok && error) *error = engine->GetErrorText();
  return ok;
}

CString CompetitorLabel(const CSqlTable& table, int row) {
  return table.GetString("Code_coureur", row) + " " + table.GetString("Nom", row) + " " +
         table.GetString("Prenom", row);
}

namespace {

// Writes the changes (after the statements given first) and puts them into
// the table; a failure says so and leaves table and database as they were.
bool Commit(CConcur& dialog, ConcurCellChanges& changes, const std::vector<CString>& before = {}) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // The statements given by the caller go ahead of the cell updates in the same list, so both
  // succeed or fail together. ResetTimes relies on this for its deletions.
  SqlWrites writes(before);
  writes.Add(changes.Writes(std::atoi(dialog.GetEventCode()), engine));
  CString error;
  if (!WriteConcurStatements(engine, writes, &error)) {
    ShowMessageBox(U("Ecriture impossible, rien n'a été modifié !\n") + error, "Erreur", MB_ICONEXCLAMATION);
    return false;
  }
  // The table follows the database, not the other way round: after a failed write the grid still
  // shows the former values.
  changes.Apply();
  dialog.m_grid.Refresh();
  return true;
}

// A value its column cannot read, with the competitor it was for.
void Refuse(const CSqlTable& table, int row, const char* column, const CString& text) {
  ShowMessageBox(U("Valeur \"") + text + U("\" non valide pour la zone ") + column + U(" du concurrent ") +
                     CompetitorLabel(table, row) + U(" : rien n'a été modifié !"),
                 "Erreur", MB_ICONEXCLAMATION);
}

}  // namespace

// ---------------------------------------------------------------- columns

void CConcur::ModifyColumnOfSelection(const char* title, const char* label, const char* column) {
  CSqlTable* table = Resultat();
  if (!table) return;
  CFindCourseDlg ask(this, label, title);
  if (ask.DoModal() != IDOK) return;
  // The selection is read after the value dialog has closed, and its entries are row indexes of
  // the table.
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne d'inscription sélectionnée !"), "Information Inscription");
    return;
  }
  if (!Ask(Counted("Confirmation de la modification des %-d concurrents sélectionnés ? ", rows.GetSize()))) return;
  ConcurCellChanges changes(table);
  // A blank answer clears the column for the selected rows, since SetText reads it as null. The
  // first refused value ends the tool, and the changes gathered so far are dropped without
  // reaching the database.
  for (unsigned row : rows)
    if (!changes.SetText(static_cast<int>(row), column, ask.m_strTexte)) {
      Refuse(*table, static_cast<int>(row), column, ask.m_strTexte);
      return;
    }
  Commit(*this, changes);
}

void CConcur::CopyColumn(const char* source, const char* target) {
  CSqlTable* table = Resultat();
  if (!table || ShowMessageBox(U("Confirmation de la Copie !"), "Information", MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  const int from = table->FindColumn(source);
  ConcurCellChanges changes(table);
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // The value travels as text and is read again by the target column, which is how a time can
    // land in Critere. An empty text clears the target cell; a missing source column changes
    // nothing.
    const CString text = from >= 0 ? table->GetStringAt(from, r) : CString();
    if (from >= 0 && !changes.SetText(r, target, text)) {
      Refuse(*table, r, target, text);
      return;
    }
  }
  Commit(*this, changes);
}

// ---------------------------------------------------------------- ranks and times

void CConcur::RanksFromGridOrder() {
  CSqlTable* table = Resultat();
  if (!table || !Ask(U("Confirmation de la réaffectation des rangs de départ en fonction de l'ordre actuel de la "
                       "grille ? ")))
    return;
  ConcurCellChanges changes(table);
  int rank = 0;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // Rows that are not marked keep their rank and use up no number: with the first and third of
    // three rows marked, those two get 1 and 2.
    if (!table->GetRow(r)->IsMarked()) continue;
    const CString text = Int(++rank);
    changes.SetText(r, "Rang", text);
    changes.SetText(r, "Clt_best", text);
  }
  Commit(*this, changes);
}

void CConcur::ResetRanks() {
  CSqlTable* table = Resultat();
  if (!table || !Ask(U("Confirmation de la Remise à Zéro des Rangs de départ ? "))) return;
  ConcurCellChanges changes(table);
  for (int r = 0; r < table->GetNbRows(); ++r) changes.SetNull(r, "Rang");
  Commit(*this, changes);
}

void CConcur::ResetTimes() {
  CSqlTable* table = Resultat();
  if (!table || !Ask(U("Confirmation de la Remise à Zéro des Temps ? "))) return;
  const CString event = Int(std::atol(m_codeEvenement));
  ConcurCellChanges changes(table);
  for (int r = 0; r < table->GetNbRows(); ++r) changes.SetNull(r, "Tps");
  // The runs go in the same transaction as the times they made. On the
  // federation's cloud the list holds what the user may see: only those
  // competitors' runs go, and the duels between them alone.
  CString runs = " Where Code_evenement = " + event, duels = runs;
  // On other engines the deletions cover the whole event, whatever the list holds.
  if (IsCloudVsn()) {
    CString codes;
    for (int r = 0; r < table->GetNbRows(); ++r) codes += (r ? ", " : "") + Quoted(table->GetString("Code_coureur", r));
    if (codes.IsEmpty()) codes = "Null";  // no code equals it, not even an empty one
    runs += " And Code_coureur In (" + codes + ")";
    // The three conditions are joined by And, so a duel between a listed and an unlisted
    // competitor fails on the latter's column and is kept. A null column does not hold back the
    // deletion.
    for (const char* column : {"Code_coureur1", "Code_coureur2", "Code_coureur"})
      duels += CString(" And (") + column + " Is Null Or " + column + " In (" + codes + "))";
  }
  if (!Commit(*this, changes, {"Delete From Resultat_Manche" + runs, "Delete From Resultat_Parallele" + duels}))
    return;
  ShowMessageBox(U("Remise à Zéro des Temps effectuée !"), "Information");
}

// ---------------------------------------------------------------- criteria

void CConcur::CritereFromBibParity() {
  CSqlTable* table = Resultat();
  if (!table) return;
  ConcurCellChanges changes(table);
  // Bib 12 gives BLEU and bib 7 gives ROUGE. A competitor without a bib keeps the Critere already
  // there.
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (!table->IsNull("Dossard", r))
      changes.SetText(r, "Critere", table->GetLong("Dossard", r) % 2 == 0 ? "BLEU" : "ROUGE");
  Commit(*this, changes);
}

namespace {
// Letters follow the table's current order, so a sort done beforehand decides who gets which. With
// six letters row 0 gets A, row 5 gets F, and row 7 gets B because 7 % 6 is 1. The letter count
// must not be zero.
void AlternateCritere(CConcur& dialog, int letters) {
  CSqlTable* table = dialog.Resultat();
  if (!table ||
      ShowMessageBox(U("Confirmation de la Répartition Critère !"), "Information", MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  ConcurCellChanges changes(table);
  for (int r = 0; r < table->GetNbRows(); ++r) changes.SetText(r, "Critere", CString(static_cast<char>('A' + r % letters)));
  Commit(dialog, changes);
}
}  // namespace

void CConcur::CritereAlternateAB() { AlternateCritere(*this, 2); }
void CConcur::CritereAlternateAF() { AlternateCritere(*this, 6); }

// ---------------------------------------------------------------- run times

namespace {

// Run 1 of every competitor from its Critere: each run row written anew,
// the competitors' run-1 rows replaced in one transaction.
void CritereToRunTimes(CConcur& dialog, bool points) {
  CSqlTable* table = dialog.Resultat();
  CBase* base = dialog.GetBase();
  CSqlTable* manches = base ? base->GetTable("Resultat_Manche") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // Leaving on an empty table also guarantees that the In lists built below hold at least one
  // code.
  if (!table || !manches || !engine || table->GetNbRows() == 0) return;
  const CString event = Int(std::atol(dialog.GetEventCode()));
  CSqlRecord& record = manches->GetRecord();
  std::vector<CString> values;
  CString codes;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    CString text = table->GetString("Critere", r);
    text.Trim();
    text.Replace(",", ".");
    // The record is the table's own working record, reused for each competitor. Without this
    // reset, a PtsClt or Medaille set for one competitor would be written for the next.
    record.SetNullAll();
    record.SetString("Code_evenement", event);
    record.SetString("Code_coureur", table->GetString("Code_coureur", r));
    record.SetLong("Code_manche", 1);
    record.SetLong("Rang", r + 1);
    auto status = [&](int32_t value) {
      record.SetLong("Tps_chrono", value);
      record.SetLong("Tps", value);
    };
    if (text.CompareNoCase("ABD") == 0 || (!points && text.CompareNoCase("ABANDON") == 0)) {
      status(ChronoAbd);
    } else if (text.CompareNoCase("DSQ") == 0) {
      status(ChronoDsq);
    } else if (points) {
      long long hundredths = 0;
      const bool read = Hundredths(text, hundredths);
      // 10000 points are 1000000 hundredths, which would leave a time of zero or less after the
      // subtraction below. Such a value stops the tool before any statement has run.
      if (read && hundredths >= 1000000) {
        ShowMessageBox(U("Points ") + text + U(" trop élevés (10000 et plus) pour le concurrent ") +
                           CompetitorLabel(*table, r) + U(" : rien n'a été modifié !"),
                       "Erreur", MB_ICONEXCLAMATION);
        return;
      }
      if (!read || hundredths < 1) {
        status(ChronoAbs);
      } else {
        // Points become a time turned upside down, so that more points rank as a faster run: 45.30
        // points are 4530 hundredths and give 995470, while 9999.99 points give 1.
        const int32_t ms = static_cast<int32_t>(1000000 - hundredths);
        status(ms);
        record.SetString("PtsClt", text);
        record.SetString("Medaille", text);
      }
    } else {
      // A leading zero hour is dropped and colons become points before the field reads the text:
      // "00:01:23.45" becomes "01:23.45", then "01.23.45".
      if (text.Left(3) == "00:") text = text.Mid(3);
      text.Replace(":", ".");
      record.SetString("Tps_chrono", text);
      record.SetString("Tps", text);
      record.SetString("Medaille", text);
      // A time the field cannot read shows as a null after SetString. A blank Critere is let
      // through, and the message quotes the text as typed, not the reworked one.
      if (!text.IsEmpty() && record.GetValue("Tps_chrono")->IsNull()) {
        ShowMessageBox(U("Temps \"") + table->GetString("Critere", r) + U("\" non valide pour le concurrent ") +
                           CompetitorLabel(*table, r) + U(" : rien n'a été modifié !"),
                       "Erreur", MB_ICONEXCLAMATION);
        return;
      }
    }
    // The row is turned into text now because the next pass clears the record.
    values.push_back(RunValues(record));
    codes += (r ? "," : "") + concur_sql::Quoted(table->GetString("Code_coureur", r));
  }
  // Times of run 1 already there are not replaced without a word.
  std::unique_ptr<CSqlTable> timed(engine->SelectTable(
      "Select Count(*) From Resultat_Manche Where Code_evenement = " + event +
      " And Code_manche = 1 And Tps_chrono Is Not Null And Code_coureur In (" + codes + ")"));
  if (timed && timed->GetNbRows() && timed->GetLongAt(0, 0) > 0 &&
      !Ask(Counted("Confirmation du remplacement des temps de la manche 1 déjà saisis pour %-d concurrents ? ",
                   timed->GetLongAt(0, 0))))
    return;
  CString columns;
  for (int c = 0; c < record.GetSize(); ++c) columns += (c ? ", " : "") + manches->GetColumnNameAt(c);
  // The deletion heads the list so that the new rows do not meet the old ones. It is limited to
  // run 1 and to the listed competitors; other runs stay.
  std::vector<CString> statements{"Delete From Resultat_Manche Where Code_evenement = " + event +
                                  " And Code_manche = 1 And Code_coureur In (" + codes + ")"};
  // Rows are grouped to keep each statement to a bounded size: 450 competitors make three inserts
  // of 200, 200 and 50 rows.
  constexpr size_t kPerInsert = 200;
  for (size_t first = 0; first < values.size(); first += kPerInsert) {
    CString sql = "Insert Into Resultat_Manche (" + columns + ") Values ";
    for (size_t i = first; i < values.size() && i < first + kPerInsert; ++i) sql += (i > first ? ", " : "") + values[i];
    statements.push_back(sql);
  }
  CString error;
  if (!WriteConcurStatements(engine, statements, &error))
    ShowMessageBox(U("Ecriture impossible, rien n'a été modifié !\n") + error, "Erreur", MB_ICONEXCLAMATION);
}

}  // namespace

void CConcur::PointsToRunTimes() { CritereToRunTimes(*this, true); }
void CConcur::TimesToRunTimes() { CritereToRunTimes(*this, false); }

// ---------------------------------------------------------------- sorts

void CConcur::SortGrid(const char* sortText) {
  CSqlTable* table = Resultat();
  if (!table) return;
  // This reorders the rows in memory. RanksFromGridOrder and the A/B letters go by the order it
  // leaves.
  table->Sort(sortText);
  m_grid.Refresh();
}

void CConcur::GroupByRaceCategories() {
  CSqlTable* table = Resultat();
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!table || !epreuves) return;
  // The categories have to be loaded before the Categorie table is searched for the age limits.
  m_base->LoadCategoriesEpreuve(epreuves->GetRecord());
  CSqlTable* categories = m_base->GetTable("Categorie");
  const int reserve = table->FindColumn("Reserve");
  if (reserve < 0) return;
  // Old numbers are cleared first, so a competitor who fits no race ends up with a null Reserve
  // and not with the number of an earlier grouping.
  for (int r = 0; r < table->GetNbRows(); ++r) table->SetNullAt(reserve, r);
  for (int k = 0; k < epreuves->GetNbRows(); ++k) {
    const CString categ = epreuves->GetString("Code_categorie", k);
    const CString sexe = epreuves->GetString("Sexe", k);
    // These limits match no year at all, since none is both 999 or more and 0 or less. A race
    // whose category is not found therefore takes nobody.
    long from = 999, to = 0;
    const int c = categories ? categories->FindRow(categories->FindColumn("Code"), categ) : -1;
    if (c >= 0) {
      from = categories->GetLong("An_min", c);
      to = categories->GetLong("An_max", c);
    }
    for (int r = 0; r < table->GetNbRows(); ++r) {
      const long an = table->GetLong("An", r);
      if (table->IsNull("An", r) || an < from || an > to) continue;
      if (sexe != "T" && table->GetString("Sexe", r) != sexe) continue;
      // The race's row number serves as the sort key. When a competitor fits several races the
      // last one wins. It is set straight in the table, with no statement sent to Resultat.
      table->SetLongAt(reserve, r, k);
    }
  }
  table->Sort("Reserve, Clt");
  m_grid.Refresh();
}

// ---------------------------------------------------------------- counters

namespace {
void ShowCounter(CConcur& dialog, const CString& select, const CString& where, const CString& group,
                 const CString& title, bool section = false) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return;
  // The pieces are joined as they come: select must end with a space, where must be empty or begin
  // with " And", and group serves for both grouping and order.
  std::unique_ptr<CSqlTable> table(engine->SelectTable(select + "From Resultat Where Code_evenement = " +
                                                       Int(std::atol(dialog.GetEventCode())) + where + " Group By " +
                                                       group + "  Order By " + group + " "));
  if (!table) return;
  if (section && table->FindColumn("Distance") >= 0) table->SetLabel("Distance", "Section");
  table->SetName(title);
  CShowTableDlg show(table.get(), &dialog, "");
}
}  // namespace

void CConcur::CountBySexCategory() {
  ShowCounter(*this, "Select Count(*) Nb, Sexe, Categ ", "", "Sexe, Categ", U("Compteurs Sexe / Catégorie"));
}
void CConcur::CountByCritereSexCategory() {
  ShowCounter(*this, "Select Count(*) Nb, Critere, Sexe, Categ ", "", "Critere, Sexe, Categ",
              U("Compteurs Critère / Sexe / Catégorie"));
}
void CConcur::CountByDistanceSexCategory() {
  const bool ss = m_activite == "SS";
  ShowCounter(*this, "Select Count(*) Nb, Distance, Sexe, Categ ", "", "Distance, Sexe, Categ",
              ss ? U("Compteurs Section / Sexe / Catégorie") : U("Compteurs Distance / Sexe / Catégorie"), ss);
}
void CConcur::CountConfirmedByCritere() {
  ShowCounter(*this, "Select Count(*) Nb, Critere, Sexe, Categ ", " And Groupe Is Not Null And Groupe Like 'CONFIRM%' ",
              "Critere, Sexe, Categ", U("Compteurs Critère / Sexe / Catégorie"));
}

// ---------------------------------------------------------------- letters

void CConcur::PrintLetters(const char* layoutFile) {
  CSqlTable* table = Resultat();
  if (!table || !m_base) return;
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne sélectionnée !"), "Information Concurrent");
    return;
  }
  // A single letter is printed without a question.
  if (rows.GetSize() > 1 &&
      !Ask(Counted("Confirmation de l'impression du courrier pour les %-d concurrents sélectionnés ? ", rows.GetSize())))
    return;
  CSqlTableChrono chrono(*table);
  for (unsigned row : rows) {
    // Each selected row is loaded into the record of the chrono table and added there, so the
    // edition receives the selected competitors alone, in the order of the selection.
    table->LoadRow(static_cast<int>(row), &chrono.GetRecord());
    chrono.AddRow();
  }
  const CString file = GetEditionPersoFolder() + "KLE\\Orvalis Gestion\\" + layoutFile;
  CEditionChrono edition("EDITION", m_base, file, 3, &chrono);
  CLytReportEnv env;
  env.m_parent = this;
  edition.Print(env);
}
