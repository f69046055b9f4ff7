// The race's category grid: the category table of the rankings, categories
// from the birth year, the narrowing to one category, sex or distance, and
// the category order columns.
#include <memory>

#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The first category of the table holding the year whose sex fits: a
// category for one sex takes only that sex.
int FindCategoryByYear(const CSqlTable& categories, int32_t an, const CString& sexe) {
  for (int c = 0; c < categories.GetNbRows(); ++c) {
    const CString categorieSexe = categories.GetString("Sexe", c);
    if (categorieSexe == "M" && sexe != "M") continue;
    if (categorieSexe == "F" && sexe != "F") continue;
    if (categories.GetLong("An_min", c) <= an && an <= categories.GetLong("An_max", c)) return c;
  }
  return -1;
}

}  // namespace

CSqlTable* CSqlTableChrono::GetCategorieBase() {
  if (!m_base) return nullptr;
  CSqlTable* categories = m_base->GetTableCategorieBase();
  if (GetActivite() != "CHA-CMB") {
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      m_base->LoadCategoriesTypeCEpreuve(epreuve->GetRecord());
    return categories;
  }
  // A challenge over several races takes the grid of its first race.
  CSqlTable* epreuves = m_base->GetTable("EpreuveEvenement_Challenge");
  CSqlEngine* engine = m_base->GetEngine();
  int found = 0;
  if (epreuves && engine)
    found = engine->SelectInto(epreuves,
                               "Select * From EpreuveEvenement_Challenge Where Code_evenement = " +
                                   loader::Int(m_base->GetCodeEvenement()) + " Order By Code_epreuve",
                               true, -1, kSqlDefaultOption);
  if (found > 0) {
    m_base->LoadCategoriesTypeC(epreuves->GetString("Code_activite", 0),
                                epreuves->GetString("Code_entite", 0),
                                epreuves->GetString("Code_saison", 0),
                                epreuves->GetString("Code_grille_categorie", 0));
  } else if (categories) {
    categories->RemoveAllRows();
  }
  return categories;
}

void CSqlTableChrono::SetCategFromAn() {
  if (!m_base) return;
  CSqlTable* categories = m_base->GetTableCategorieBase();
  if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
    m_base->LoadCategoriesTypeCEpreuve(epreuve->GetRecord());
  const int an = FindColumn("An");
  const int sexe = FindColumn("Sexe");
  for (int row = 0; row < GetNbRows(); ++row) {
    CString categ = "???";
    if (categories && !IsNullAt(an, row)) {
      int c = FindCategoryByYear(*categories, GetLongAt(an, row), GetStringAt(sexe, row));
      if (c >= 0) categ = categories->GetString("Code", c);
    }
    SetString("Categ", row, categ);
  }
}

void CSqlTableChrono::ApplyCategFilter() {
  CString filter = m_filtre;
  if (filter.IsEmpty() && !m_categ.IsEmpty() && m_base) {
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      m_base->LoadCategoriesEpreuve(epreuve->GetRecord());
    CSqlTable* categories = m_base->GetTable("Categorie");
    int found = -1;
    for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
      if (categories->GetString("Code", c) == m_categ) {
        found = c;
        break;
      }
    }
    if (found >= 0) {
      auto add = [&filter](const CString& part) {
        if (!filter.IsEmpty()) filter += " And ";
        filter += part;
      };
      if (categories->GetString("Type", found) == "C")
        add(" Categ = '" + SqlEscapeQuotes(m_categ) + "' ");
      else if (m_categ != "*")
        add(" An >= " + categories->GetString("An_min", found) +
            " And An <= " + categories->GetString("An_max", found));
      if (m_sexe == "M") add(" Sexe = 'M' ");
      if (m_sexe == "F") add(" Sexe = 'F' ");
      if (!m_distance.IsEmpty()) add(" Distance = '" + SqlEscapeQuotes(m_distance) + "' ");
    }
  }
  if (filter.IsEmpty()) return;
  std::unique_ptr<CSqlTable> selected(Select(filter));
  if (selected) {
    RemoveAllRows();
    selected->CopyRowsTo(*this, 0);
  }
  ComputeClassement();
}

void CSqlTableChrono::AddOrderCateg() {
  if (FindColumn("OrderCateg") >= 0) return;
  const int column = AddColumn(new CSqlField(new CSqlChar(12), "OrderCateg"));
  CSqlTable* categories = GetCategorieBase();
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(column, row);
    const CString categ = GetString("Categ", row);
    const CString sexe = GetString("Sexe", row);
    for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
      const CString categorieSexe = categories->GetString("Sexe", c);
      if (categories->GetString("Code", c) != categ) continue;
      if (categorieSexe != "T" && categorieSexe != sexe) continue;
      SetStringAt(column, row,
                  FormatInt("%#02d", categories->GetLong("Ordre", c)) + "-" + categ);
      break;
    }
  }
}

void CSqlTableChrono::AddOrderCategSexe() {
  if (FindColumn("OrderCategSexe") >= 0) return;
  const int column = AddColumn(new CSqlField(new CSqlChar(14), "OrderCategSexe"));
  CSqlTable* categories = GetCategorieBase();
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(column, row);
    const CString categ = GetString("Categ", row);
    for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
      if (categories->GetString("Code", c) != categ) continue;
      SetStringAt(column, row,
                  FormatInt("%#02d", categories->GetLong("Ordre", c)) + "-" + categ + "/" +
                      GetString("Sexe", row));
      break;
    }
  }
}
