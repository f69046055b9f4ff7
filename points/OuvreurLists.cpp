// Forerunner lists read straight from the database for printing: the
// register with the instructors, one season list, and the recap of the
// four lists of a season. Nothing is written.
#include <cstdlib>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "points/Ouvreurs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"

namespace {

struct Source {
  const char* table;
  const char* prefix;
};

// The table emptied whole and given the prefixed columns of the cached
// tables (a table the database lacks gives none), then the statement's rows.
void LoadPrefixed(CSqlTableChrono& table, std::initializer_list<Source> sources, const CString& sql) {
  table.RemoveAllRows();
  table.RemoveColumns(0, table.GetNbColumns());
  CBase* base = table.GetBase();
  for (const Source& source : sources)
    if (CSqlTable* cached = base ? base->GetTable(source.table) : nullptr)
      table.InsertColumns(table.GetNbColumns(), cached->GetRecord(), source.prefix);
  if (CSqlEngine* engine = base ? base->GetEngine() : nullptr) engine->SelectInto(&table, sql, true, -1);
}

// The list code as a number (it is a season).
CString ListeNumber(const char* liste) { return FormatInt("%-d", std::atoi(liste ? liste : "")); }

CString InstructorJoin(const char* alias) {
  return CString("a.Matric = cast(substring(") + alias + ".Code_coureur,4,15) as integer)";
}

}  // namespace

void CSqlTableChrono::LoadOuvreurMoniteur() {
  LoadPrefixed(*this, {{"Ouvreur", "Ouvreur:"}, {"Moniteur", "Moniteur:"}},
               "Select a.*, b.* from Ouvreur a, Moniteur b Where a.Code = b.Matric ");
}

void CSqlTableChrono::LoadOuvreurClassement(const char* type, const char* liste) {
  LoadPrefixed(*this, {{"Moniteur", "Moniteur:"}, {"Classement_Coureur", "Classement_Coureur:"}},
               "Select a.*, b.* from Moniteur a, Classement_Coureur b Where b.Type_classement = '" +
                   SqlEscapeQuotes(type) + "' And b.Code_liste = " + ListeNumber(liste) + " And " +
                   InstructorJoin("b") + " ");
}

void CSqlTableChrono::LoadOuvreurRecap(const char* liste) {
  // An instructor without a diploma shows his Nordic one: taken in the
  // select, the register is left as it is.
  CString moniteur;
  if (CSqlTable* cached = m_base ? m_base->GetTable("Moniteur") : nullptr) {
    for (int c = 0; c < cached->GetNbColumns(); ++c) {
      const CString name = cached->GetColumnNameAt(c);
      if (c) moniteur += ", ";
      moniteur += name == "Diplome" ? CString("coalesce(a.Diplome, a.Diplome_nordique)") : "a." + name;
    }
  }
  if (moniteur.IsEmpty()) moniteur = "a.*";
  const CString l = ListeNumber(liste);
  CString sql = "Select " + moniteur + ", b.*, c.*, d.*, e.* From Moniteur a ";
  const char* const kTypes[][2] = {{"b", kListeAlpin}, {"c", kListeFond}, {"d", kListeSurf}, {"e", kListeSkiercross}};
  for (const auto& t : kTypes)
    sql += CString("Left Outer Join Classement_Coureur ") + t[0] + " On (" + t[0] + ".Type_classement = '" + t[1] +
           "' And " + t[0] + ".Code_liste = " + l + " And " + InstructorJoin(t[0]) + ") ";
  sql += "Where (b.Pts Is Not Null Or c.Pts Is Not Null Or d.Pts Is Not Null Or e.Pts Is Not Null) "
         "And ((a.Diplome Is Not Null And a.Diplome Not In ('SA', 'SN', 'SE')) Or "
         "(a.Diplome_nordique Is Not Null And a.Diplome_nordique Not In ('SA', 'SN', 'SE'))) ";
  LoadPrefixed(*this,
               {{"Moniteur", "Moniteur:"},
                {"Classement_Coureur", "KLE_ALP:"},
                {"Classement_Coureur", "KLE_FON:"},
                {"Classement_Coureur", "KLE_SUR:"},
                {"Classement_Coureur", "KLE_SX:"}},
               sql);
}
