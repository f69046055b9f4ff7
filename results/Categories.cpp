// The race's category grid: the category table of the rankings, categories
// from the birth year, the narrowing to one category, sex or distance, and
// the category order columns.
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The category rows as the row loops read them, read once.
struct CategoryRow {
  CString code, sexe;
  int32_t anMin, anMax, ordre;
};

std::vector<CategoryRow> ReadCategories(const CSqlTable* categories) {
  std::vector<CategoryRow> rows;
  if (!categories) return rows;
  const int code = categories->FindColumn("Code"), sexe = categories->FindColumn("Sexe"),
            anMin = categories->FindColumn("An_min"), anMax = categories->FindColumn("An_max"),
            ordre = categories->FindColumn("Ordre");
  rows.reserve(categories->GetNbRows());
  for (int c = 0; c < categories->GetNbRows(); ++c)
    rows.push_back({categories->GetStringAt(code, c), categories->GetStringAt(sexe, c),
                    categories->GetLongAt(anMin, c), categories->GetLongAt(anMax, c),
                    categories->GetLongAt(ordre, c)});
  return rows;
}

// The first category of the table holding the year whose sex fits: a
// category for one sex takes only that sex.
int FindCategoryByYear(const std::vector<CategoryRow>& categories, int32_t an, const CString& sexe) {
  for (size_t c = 0; c < categories.size(); ++c) {
    const CString& categorieSexe = categories[c].sexe;
    if (categorieSexe == "M" && sexe != "M") continue;
    if (categorieSexe == "F" && sexe != "F") continue;
    if (categories[c].anMin <= an && an <= categories[c].anMax) return static_cast<int>(c);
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
  const int categColumn = FindColumn("Categ");
  const std::vector<CategoryRow> grid = ReadCategories(categories);
  for (int row = 0; row < GetNbRows(); ++row) {
    CString categ = "???";
    if (categories && !IsNullAt(an, row)) {
      int c = FindCategoryByYear(grid, GetLongAt(an, row), GetStringAt(sexe, row));
      if (c >= 0) categ = grid[c].code;
    }
    SetStringAt(categColumn, row, categ);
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
  const std::vector<CategoryRow> grid = ReadCategories(GetCategorieBase());
  const int categColumn = FindColumn("Categ");
  const int sexeColumn = FindColumn("Sexe");
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(column, row);
    const CString categ = GetStringAt(categColumn, row);
    const CString sexe = GetStringAt(sexeColumn, row);
    for (const CategoryRow& c : grid) {
      if (c.code != categ) continue;
      if (c.sexe != "T" && c.sexe != sexe) continue;
      SetStringAt(column, row, FormatInt("%#02d", c.ordre) + "-" + categ);
      break;
    }
  }
}

void CSqlTableChrono::AddOrderCategSexe() {
  if (FindColumn("OrderCategSexe") >= 0) return;
  const int column = AddColumn(new CSqlField(new CSqlChar(14), "OrderCategSexe"));
  const std::vector<CategoryRow> grid = ReadCategories(GetCategorieBase());
  const int categColumn = FindColumn("Categ");
  const int sexeColumn = FindColumn("Sexe");
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(column, row);
    const CString categ = GetStringAt(categColumn, row);
    for (const CategoryRow& c : grid) {
      if (c.code != categ) continue;
      SetStringAt(column, row,
                  FormatInt("%#02d", c.ordre) + "-" + categ + "/" + GetStringAt(sexeColumn, row));
      break;
    }
  }
}
