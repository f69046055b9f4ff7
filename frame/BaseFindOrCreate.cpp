// Find-or-create of reference rows: the rows of a work table that the
// database lacks are completed and inserted.
#include <functional>

#include "frame/Base.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

// Work tables may lack some columns; an absent one reads as an empty string, so the lookups below
// can be called without testing each column first.
CString Cell(const CSqlTable& table, const char* column, int row) {
  return table.FindColumn(column) >= 0 ? table.GetString(column, row) : CString();
}

bool HasColumn(const CSqlTable& table, const char* column) { return table.FindColumn(column) >= 0; }

// The key column of a cached table's record is null after a lookup that
// found nothing.
bool RecordFound(const CBase& base, const char* table, const char* column) {
  // The answer concerns the table's current record, so this must be called right after the lookup,
  // before another load changes that record.
  CSqlTable* t = base.GetTable(table);
  if (!t) return false;
  int i = t->FindColumn(column);
  // An absent table or column counts as not found, and the caller then goes on to complete and
  // insert the row.
  return i >= 0 && !t->GetRecord().GetValueAt(i)->IsNull();
}

}  // namespace

// Works through the table's current record, which row number -1 designates for Exist and
// InsertRow. The record's Code and Libelle are therefore overwritten by the call.
bool CBase::InsertCodeLibelle(CSqlTable* table, const char* code, const char* libelle) {
  CSqlEngine* engine = GetEngine();
  if (!table || !engine) return false;
  CSqlRecord& record = table->GetRecord();
  record.SetString("Code", code);
  record.SetString("Libelle", libelle);
  // A code already present is a success, and its stored label is not updated.
  if (engine->Exist(table, -1)) return true;
  return engine->InsertRow(table, -1);
}

// A null table or a missing engine counts as nothing to save and answers true, whereas
// InsertCodeLibelle answers false in the same case.
bool CBase::SaveRows(CSqlTable* table) {
  CSqlEngine* engine = GetEngine();
  if (!table || !engine) return true;
  // Every row is tried; a row that could not be saved makes the answer false.
  bool saved = true;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (!engine->Save(table, r)) saved = false;
  return saved;
}

namespace {

// The common loop: every row that `missing` reports is completed by
// `complete` (which may decline it) and inserted. Counts what was tried and
// what failed.
struct FindOrCreateCounts {
  // Counts only rows that were both missing and accepted by `complete`.
  int attempted = 0;
  int failed = 0;
};

// For each row the lookup, the completion and the insert follow one another before the next row is
// looked at, so a later lookup that queries the database can meet a row inserted earlier in the
// loop. Without a table or engine both counts stay 0.
FindOrCreateCounts FindOrCreateRows(CSqlEngine* engine, CSqlTable* table,
                                    const std::function<bool(int)>& missing,
                                    const std::function<bool(int)>& complete) {
  FindOrCreateCounts counts;
  if (!table || !engine) return counts;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (!missing(r)) continue;
    // A declined row enters neither count, so it never turns the caller's answer to false.
    if (!complete(r)) continue;
    ++counts.attempted;
    if (!engine->InsertRow(table, r)) ++counts.failed;
  }
  return counts;
}

}  // namespace

bool CBase::FindOrCreateDiscipline(CSqlTable* table) {
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        LoadDiscipline(Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r),
                       Cell(*table, "Code_saison", r), Cell(*table, "Code", r));
        return !RecordFound(*this, "Discipline", "Code");
      },
      [&](int r) {
        // The international code falls back on the row's own code, but only when the column exists
        // and is empty; a value already given is kept.
        if (HasColumn(*table, "Code_international") && Cell(*table, "Code_international", r).IsEmpty())
          table->SetString("Code_international", r, Cell(*table, "Code", r));
        return true;
      });
  // True means that no insert failed, which includes the cases where every row already existed or
  // the table was null.
  return counts.failed == 0;
}

bool CBase::FindOrCreateRegroupement(CSqlTable* table) {
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        LoadRegroupement(Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r),
                         Cell(*table, "Code_saison", r), Cell(*table, "Code", r));
        return !RecordFound(*this, "Regroupement", "Code");
      },
      [](int) { return true; });
  return counts.failed == 0;
}

// Two results are combined: the inserts of the levels, counted by the loop, and those of their
// calendar types, noted in calendarsOk. A calendar that fails does not hold back its level, but
// makes the final answer false.
bool CBase::FindOrCreateNiveau(CSqlTable* table) {
  bool calendarsOk = true;
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        // LoadNiveau takes the code first, then season, activity and entity, unlike LoadDiscipline
        // and LoadRegroupement, which take the code last. The arguments are all strings, so the
        // compiler does not catch a wrong order.
        LoadNiveau(Cell(*table, "Code", r), Cell(*table, "Code_saison", r), Cell(*table, "Code_activite", r),
                   Cell(*table, "Code_entite", r));
        return !RecordFound(*this, "Niveau", "Code");
      },
      [&](int r) {
        if (HasColumn(*table, "Sexe") && Cell(*table, "Sexe", r).IsEmpty()) table->SetString("Sexe", r, "T");
        if (HasColumn(*table, "Niveau") && table->IsNull("Niveau", r)) table->SetLong("Niveau", r, -1);
        // A level without a calendar code needs no calendar row.
        CString calendrier = Cell(*table, "Code_calendrier", r);
        // The code serves as its own label: calendar "ABC" gives a row with Code "ABC" and Libelle
        // "ABC". This happens before the level itself is inserted.
        if (!calendrier.IsEmpty() && !InsertCodeLibelle(GetTable("Type_Calendrier"), calendrier, calendrier))
          calendarsOk = false;
        return true;
      });
  return counts.failed == 0 && calendarsOk;
}

bool CBase::FindOrCreateGrillesCategorie(CSqlTable* table) {
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        LoadGrilleCategorie(Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r),
                            Cell(*table, "Code_saison", r), Cell(*table, "Code", r));
        return !RecordFound(*this, "Grille_Categorie", "Code");
      },
      [&](int r) {
        // Officiel is overwritten whatever the work table says. A grid inserted here is thus not
        // official, and FindOrCreateCategories will accept new categories in it.
        if (HasColumn(*table, "Officiel")) table->SetString("Officiel", r, "N");
        return true;
      });
  return counts.failed == 0;
}

bool CBase::FindOrCreateCategories(CSqlTable* table) {
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        // A category code is looked up within its grid, so the same code in two grids means two
        // categories.
        LoadCategorie(Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r),
                      Cell(*table, "Code_saison", r), Cell(*table, "Code_grille", r), Cell(*table, "Code", r));
        return !RecordFound(*this, "Categorie", "Code");
      },
      [&](int r) {
        // Categories are made only in grids that are not official; a grid
        // that is not found counts as not official.
        LoadGrilleCategorie(Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r),
                            Cell(*table, "Code_saison", r), Cell(*table, "Code_grille", r));
        CSqlTable* grilles = GetTable("Grille_Categorie");
        // A missing category of an official grid is declined here and left out of the counts; the
        // method can therefore answer true without having created it.
        return !grilles || grilles->GetRecord().GetString("Officiel") != "O";
      });
  return counts.failed == 0;
}

bool CBase::FindOrCreateGrillesPointPlace(CSqlTable* table) {
  // An empty or null table answers false here, while the other find-or-create methods answer true.
  if (!table || table->GetNbRows() == 0) return false;
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        LoadGrillePointPlace(Cell(*table, "Code", r), Cell(*table, "Code_saison", r),
                             Cell(*table, "Code_activite", r), Cell(*table, "Code_entite", r));
        return !RecordFound(*this, "Grille_Point_Place", "Code");
      },
      [](int) { return true; });
  // True requires at least one insert tried and none failed. Three rows that all exist already
  // give attempted 0, hence false.
  return counts.attempted > 0 && counts.failed == 0;
}

bool CBase::FindOrCreatePiste(CSqlTable* table) {
  auto counts = FindOrCreateRows(
      GetEngine(), table,
      [&](int r) {
        LoadPiste(Cell(*table, "Code_activite", r), table->GetLong("Matricule", r));
        // The course is recognised by its number, so the test is made on Matricule rather than on
        // Code.
        return !RecordFound(*this, "Pistes", "Matricule");
      },
      [&](int r) {
        // Both texts replace whatever the work table held, which marks the row as entered by hand.
        if (HasColumn(*table, "Code_gestionnaire")) table->SetString("Code_gestionnaire", r, "NIVALO");
        if (HasColumn(*table, "Remarque")) table->SetString("Remarque", r, "INSERTION MANUELLE - NIVALO");
        return true;
      });
  return counts.failed == 0;
}

// Returns the code of the category a race falls back on. The categories that fit the race are
// loaded first, and the catch-all "*" is inserted only when there are none.
CString CBase::FindOrCreateCategorieDefaut(const CSqlRecord& epreuve) {
  LoadCategoriesEpreuve(epreuve);
  CSqlTable* categories = GetTable("Categorie");
  if (!categories) return CString();
  if (categories->GetNbRows() > 0) {
    categories->Sort("Ordre ASC");
    // After the ascending sort the last row has the highest Ordre: with orders 1, 2 and 5, the
    // category of order 5 is returned. The cached table stays sorted.
    return categories->GetString("Code", categories->GetNbRows() - 1);
  }
  // The catch-all category of the grid, in a record cleared first so that
  // nothing of an earlier row goes in with it. It covers every birth year.
  CSqlRecord& record = categories->GetRecord();
  // The race is read after this clearing, so `epreuve` must not be the record of the Categorie
  // table itself.
  record.SetNullAll(true);
  record.SetString("Code_activite", epreuve.GetString("Code_activite"));
  record.SetString("Code_entite", epreuve.GetString("Code_entite"));
  record.SetString("Code_saison", epreuve.GetString("Code_saison"));
  record.SetString("Code_grille", epreuve.GetString("Code_grille_categorie"));
  record.SetString("Code", "*");
  record.SetLong("Ordre", 99);
  record.SetString("Libelle", "Toutes les Catégories"_w);
  record.SetLong("An_min", 1900);
  record.SetLong("An_max", kAnMaxToutesCategories);
  record.SetString("Sexe", "T");
  record.SetString("Type", "R");
  // Row -1 inserts from the record just filled, since the table has no row to name.
  if (CSqlEngine* engine = GetEngine()) engine->InsertRow(categories, -1);
  return "*";
}
