// The race's category grid: the category table of the rankings, categories
// from the birth year, the narrowing to one category, sex or distance, the
// races of an event, and the category order columns.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlFilter.h"
#include "sql/SqlValues.h"

namespace {

// The category rows as the row loops read them, read once.
struct CategoryRow {
  CString code, sexe;
  // Both birth years belong to the category.
  int32_t anMin, anMax, ordre;
};

// Keeps the table's row order, on which the first-match searches depend. A null table gives an
// empty list, so callers can loop without a test.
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
    // Where categories overlap, the order of the grid decides: for a girl born in 2010, a boys'
    // 2009-2010 row is skipped and the first girls' or open row containing 2010 is taken.
    if (categories[c].anMin <= an && an <= categories[c].anMax) return static_cast<int>(c);
  }
  return -1;
}

// The condition of a category of the grid, a sex and a distance. The
// category "*" (every category) needs no row of the grid to narrow by sex
// and distance: a race of every category is often run in a grid without
// one. False for any other code that the grid does not hold.
bool CategoryCondition(const CSqlTable* categories, const CString& categ, const CString& sexe,
                       const CString& distance, CString& filter) {
  // Emptied before any return, so a false result always leaves an empty condition.
  filter.Empty();
  int found = -1;
  for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
    if (categories->GetString("Code", c) == categ) {
      found = c;
      break;
    }
  }
  if (found < 0 && categ != "*") return false;
  auto add = [&filter](const CString& part) {
    if (!filter.IsEmpty()) filter += " And ";
    filter += part;
  };
  // A category of type "C" is matched on the code stored in the row, the others on birth year. A
  // 2013-2014 category with sex F and distance 5 gives both year bounds, the sex and the distance,
  // joined by And.
  if (found >= 0) {
    if (categories->GetString("Type", found) == "C")
      add(" Categ = '" + SqlEscapeQuotes(categ) + "' ");
    else if (categ != "*")
      add(" An >= " + categories->GetString("An_min", found) + " And An <= " + categories->GetString("An_max", found));
  }
  // Any sex other than M or F adds no condition.
  if (sexe == "M") add(" Sexe = 'M' ");
  if (sexe == "F") add(" Sexe = 'F' ");
  if (!distance.IsEmpty()) add(" Distance = '" + SqlEscapeQuotes(distance) + "' ");
  // True with an empty condition is a valid answer: "*" without sex or distance takes every row.
  return true;
}

// Only leading spaces go, so "  5" compares equal to "5", and a distance made of spaces becomes
// empty, which means no distance.
CString TrimmedDistance(const CString& distance) {
  CString trimmed = distance;
  trimmed.TrimLeft(" ");
  return trimmed;
}

}  // namespace

// Returns the base's own category table, reloaded on the way, not a copy: callers must not delete
// it, and rows read from it hold only until the next load.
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
  // Stays 0 when the table or the engine is missing, which then counts as finding no race.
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
    // Without a first race the grid is emptied, so that categories loaded earlier for something
    // else are not used.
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
  // Must follow the load above, since this is a snapshot of the grid.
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

// Narrows the table in one of three ways, then ranks what is left. An explicit m_filtre wins;
// without one, a valid m_race keeps that race's rows; failing that, the condition comes from
// m_categ, m_sexe and m_distance.
void CSqlTableChrono::ApplyCategFilter() {
  CSqlTable* races = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (m_filtre.IsEmpty() && races && m_race >= 0 && m_race < races->GetNbRows()) {
    // A race of the event: its own competitors, none that another race takes.
    CSqlRecord race = races->GetRecord();
    // Loads into a separate record, so the race table's current record stays as it was.
    races->LoadRow(m_race, &race);
    CString ignored;
    // Only the result matters here: whether the grid holds the race's category. If it does not,
    // the general path below is tried.
    const bool known = RaceFilter(*m_base, race, ignored);
    // RaceFilter has loaded the grid of the race it was given, so the current race's grid is put
    // back.
    m_base->LoadCategoriesEpreuve(races->GetRecord());
    if (known) {
      const std::vector<int> raceOf = RacesOfRows(*m_base, *this);
      std::vector<bool> keep(raceOf.size());
      for (size_t r = 0; r < raceOf.size(); ++r) keep[r] = raceOf[r] == m_race;
      GetRows().Keep(keep);
      ComputeClassement();
      return;
    }
  }
  CString filter = m_filtre;
  if (filter.IsEmpty() && !m_categ.IsEmpty() && m_base) {
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      m_base->LoadCategoriesEpreuve(epreuve->GetRecord());
    // The result can be ignored, because an unknown category leaves the filter empty and the next
    // test then returns with rows and ranks untouched.
    CategoryCondition(m_base->GetTable("Categorie"), m_categ, m_sexe, m_distance, filter);
  }
  if (filter.IsEmpty()) return;
  // The selection is a separate table owned here, so this one can be emptied before the rows are
  // copied back. If Select gives nothing, the rows stay.
  std::unique_ptr<CSqlTable> selected(Select(filter));
  if (selected) {
    RemoveAllRows();
    selected->CopyRowsTo(*this, 0);
  }
  ComputeClassement();
}

// Loads the race's grid before building the condition, as the category code is looked up in it.
// That grid stays loaded, so a caller has to restore the one it needs.
bool CSqlTableChrono::RaceFilter(CBase& base, const CSqlRecord& race, CString& filter) {
  base.LoadCategoriesEpreuve(race);
  return CategoryCondition(base.GetTable("Categorie"), RecordText(race, "Code_categorie"),
                           RecordText(race, "Sexe"), TrimmedDistance(RecordText(race, "Distance")), filter);
}

// Gives each row the index of its race in the Epreuve table, or -1 when no race takes it. A row
// belongs to one race at most, even if it meets the conditions of several.
std::vector<int> CSqlTableChrono::RacesOfRows(CBase& base, const CSqlTable& table) {
  std::vector<int> raceOf(static_cast<size_t>(table.GetNbRows()), -1);
  CSqlTable* races = base.GetTable("Epreuve");
  if (!races || races->GetNbRows() == 0) return raceOf;
  // Copied so that the grid of the current race can be loaded again once the loop has gone through
  // the others.
  const CSqlRecord current = races->GetRecord();
  // A race naming a distance, then a category, then a sex, takes its
  // competitors before a wider one: a U12 child of a "*" ladies' race and
  // of a U12 race runs the U12 race. Among races as narrow, the first.
  struct Candidate {
    int race;
    int narrowness;
    // Null when the race has no condition and so takes every row that reaches it.
    std::unique_ptr<CSqlFilterArray> filters;
  };
  std::vector<Candidate> candidates;
  for (int e = 0; e < races->GetNbRows(); ++e) {
    CSqlRecord race = races->GetRecord();
    races->LoadRow(e, &race);
    CString filter;
    auto filters = std::make_unique<CSqlFilterArray>();
    // A race whose category is unknown, or whose condition cannot be parsed, is left out and takes
    // nobody. An empty condition is not parsed and the race stays in.
    if (!RaceFilter(base, race, filter) || (!filter.IsEmpty() && !table.ParseFilter(filter, *filters))) continue;
    const CString sexe = RecordText(race, "Sexe");
    // With weights 4, 2 and 1, each criterion outweighs all those after it: a distance alone
    // scores 4, a category with a sex 3.
    const int narrowness = (TrimmedDistance(RecordText(race, "Distance")).IsEmpty() ? 0 : 4) +
                           (RecordText(race, "Code_categorie") == "*" ? 0 : 2) + (sexe == "M" || sexe == "F" ? 1 : 0);
    candidates.push_back({e, narrowness, filter.IsEmpty() ? nullptr : std::move(filters)});
  }
  base.LoadCategoriesEpreuve(current);
  // The sort must be stable, since races of equal narrowness keep their table order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.narrowness > b.narrowness; });
  for (int r = 0; r < table.GetNbRows(); ++r)
    for (const Candidate& c : candidates)
      if (!c.filters || table.EvaluateFilter(r, *c.filters)) {
        raceOf[static_cast<size_t>(r)] = c.race;
        break;
      }
  return raceOf;
}

// Unlike RacesOfRows, rows of no race get the race count instead of -1, so the result can index
// count + 1 groups: with 3 races an unmatched row gets 3. With fewer than two races every row gets
// 0.
std::vector<int> CSqlTableChrono::RaceOfRows(int* raceCount) {
  CSqlTable* races = m_base ? m_base->GetTable("Epreuve") : nullptr;
  const int count = races ? races->GetNbRows() : 0;
  if (raceCount) *raceCount = count;
  std::vector<int> raceOf(static_cast<size_t>(GetNbRows()), count < 2 ? 0 : count);
  if (count < 2 || raceOf.empty()) return raceOf;
  const std::vector<int> found = RacesOfRows(*m_base, *this);
  for (size_t r = 0; r < raceOf.size(); ++r)
    if (found[r] >= 0) raceOf[r] = found[r];
  return raceOf;
}

// Runs the work once per race, with this table holding only that race's rows and the race settings
// switched to it, then gathers the results back here. Afterwards the settings are restored, but
// the rows stay grouped by race.
void CSqlTableChrono::ForEachRace(const std::function<void()>& work) {
  CSqlTable* races = m_base ? m_base->GetTable("Epreuve") : nullptr;
  const int count = races ? races->GetNbRows() : 0;
  const int rows = GetNbRows();
  if (count < 2 || rows == 0) {
    work();
    return;
  }
  const CSqlRecord current = races->GetRecord();
  // The rows of each race, then those of none.
  std::vector<std::vector<int>> rowsOf(static_cast<size_t>(count) + 1);
  const std::vector<int> raceOf = RacesOfRows(*m_base, *this);
  // Group number count collects the rows of no race.
  for (int r = 0; r < rows; ++r) rowsOf[raceOf[r] < 0 ? count : raceOf[r]].push_back(r);
  int groups = 0;
  for (const std::vector<int>& g : rowsOf) groups += g.empty() ? 0 : 1;
  // When all rows fall in one group, the work runs in place, with the settings as they are.
  if (groups < 2) {
    work();
    return;
  }

  std::vector<int> order;
  order.reserve(static_cast<size_t>(rows));
  // Each race's rows become one block and keep their order inside it: with two races, rows of
  // races 1, 0, 1 and none are taken as 1, 0, 2, 3.
  for (const std::vector<int>& g : rowsOf) order.insert(order.end(), g.begin(), g.end());
  ReorderRows(order);
  // Holds every row while this table is emptied and refilled for each race; first marks where the
  // next block starts.
  CSqlTable all(*this, true);
  const CString categ = m_categ, sexe = m_sexe, distance = m_distance;
  const int ownRace = m_race;
  std::unique_ptr<CSqlTable> done;
  int first = 0;
  for (int e = 0; e <= count; ++e) {
    const int n = static_cast<int>(rowsOf[e].size());
    if (n == 0) continue;
    RemoveAllRows();
    for (int i = first; i < first + n; ++i) {
      all.LoadRow(i);
      AddRow(&all.GetRecord());
    }
    first += n;
    if (e < count) {
      // Makes the race the table's current record, which the work may read: ClassifyRace takes the
      // grid's race from there.
      races->LoadRow(e);
      m_categ = races->GetString("Code_categorie", e);
      m_sexe = races->GetString("Sexe", e);
      m_distance = TrimmedDistance(races->GetString("Distance", e));
      m_race = e;
    } else {
      // Rows of no race are worked on with the settings in force before the loop.
      races->GetRecord() = current;
      m_categ = categ;
      m_sexe = sexe;
      m_distance = distance;
      m_race = ownRace;
    }
    work();
    if (!done) {
      // Created after the first run of the work, so it already has the columns that run added.
      done = std::make_unique<CSqlTable>(*this, true);
      continue;
    }
    // A column the work added for this race only.
    for (int c = done->GetNbColumns(); c < GetNbColumns(); ++c) done->AddColumn(new CSqlField(*GetColumn(c)));
    // Starting at the current row count, the copy goes after the races already done.
    CopyRowsTo(*done, done->GetNbRows());
  }
  RemoveAllRows();
  done->CopyRowsTo(*this, 0);
  races->GetRecord() = current;
  m_categ = categ;
  m_sexe = sexe;
  m_distance = distance;
  m_race = ownRace;
  m_base->LoadCategoriesEpreuve(current);
}

// Gives each row a text that starts with its category's ordre: 12 and U12 give "12-U12". An
// existing column is left as it is, not refreshed.
void CSqlTableChrono::AddOrderCateg() {
  if (FindColumn("OrderCateg") >= 0) return;
  const int column = AddColumn(new CSqlField(new CSqlChar(12), "OrderCateg"));
  const std::vector<CategoryRow> grid = ReadCategories(GetCategorieBase());
  const int categColumn = FindColumn("Categ");
  const int sexeColumn = FindColumn("Sexe");
  for (int row = 0; row < GetNbRows(); ++row) {
    // Stays null when no grid row has the code with a fitting sex.
    SetNullAt(column, row);
    const CString categ = GetStringAt(categColumn, row);
    const CString sexe = GetStringAt(sexeColumn, row);
    for (const CategoryRow& c : grid) {
      if (c.code != categ) continue;
      // The same code can stand in the grid once per sex with a different ordre, so the sex has to
      // agree unless the category is open to both.
      if (c.sexe != "T" && c.sexe != sexe) continue;
      SetStringAt(column, row, FormatInt("%#02d", c.ordre) + "-" + categ);
      break;
    }
  }
}

// As AddOrderCateg, with the competitor's own sex at the end, for example "12-U12/F". The ordre
// comes from the first grid row with the code, whatever sex that row has.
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
