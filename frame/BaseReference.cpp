// The loaders of the reference grids, category assignment and the stations.
#include <map>
#include <string>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "frame/LoaderText.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"

using loader::Int;
using loader::Text;

namespace {

// "Where Code_activite = '" a "' And Code_entite = '" e "' And Code_saison = '" s
CString KeyConditions(const char* a, const char* e, const char* s) {
  return "Where Code_activite = '" + Text(a) + "' And Code_entite = '" + Text(e) +
         "' And Code_saison = '" + Text(s);
}

}  // namespace

int CBase::LoadClubsComite(const char* comite) {
  return LoadRows("Club", "Select * From Club Where Code_comite = '" + Text(comite) + "' " +
                              " Order By Nom_reduit");
}

int CBase::LoadRegroupements(const char* a, const char* e, const char* s) {
  return LoadRows("Regroupement", "Select * From Regroupement " + KeyConditions(a, e, s) + "' " +
                                      "Order By Ordre ");
}

bool CBase::LoadRegroupement(const char* a, const char* e, const char* s, const char* code) {
  return LoadRecord("Regroupement", "Select * From Regroupement " + KeyConditions(a, e, s) +
                                        "' And Code = '" + Text(code) + "' ");
}

int CBase::LoadGrillesCategorie(const char* a, const char* e, const char* s) {
  return LoadRows("Grille_Categorie", "Select * From Grille_Categorie " + KeyConditions(a, e, s) +
                                          "' " + "Order By Ordre ");
}

bool CBase::LoadGrilleCategorie(const char* a, const char* e, const char* s, const char* code) {
  return LoadRecord("Grille_Categorie", "Select * From Grille_Categorie " + KeyConditions(a, e, s) +
                                            "' And Code = '" + Text(code) + "' ");
}

int CBase::LoadCategories(const char* a, const char* e, const char* s, const char* grille) {
  return LoadRows("Categorie", "Select * From Categorie " + KeyConditions(a, e, s) +
                                   "' And Code_grille = '" + Text(grille) + "' Order By Ordre ");
}

int CBase::LoadCategoriesTypeC(const char* a, const char* e, const char* s, const char* grille) {
  GetTableCategorieBase();
  return LoadRows("CategorieBase", "Select * From Categorie " + KeyConditions(a, e, s) +
                                       "' And Code_grille = '" + Text(grille) +
                                       "' And Type = 'C' " + "Order By Ordre ");
}

bool CBase::LoadCategorie(const char* a, const char* e, const char* s, const char* grille,
                          const char* code) {
  return LoadRecord("Categorie", "Select * From Categorie " + KeyConditions(a, e, s) +
                                     "' And Code_grille = '" + Text(grille) + "' And Code = '" +
                                     Text(code) + "' ");
}

int CBase::LoadDisciplines(const char* a, const char* e, const char* s) {
  return LoadRows("Discipline", "Select * From Discipline " + KeyConditions(a, e, s) + "' " +
                                    "Order By Ordre ");
}

bool CBase::LoadDiscipline(const char* a, const char* e, const char* s, const char* code) {
  return LoadRecord("Discipline", "Select * From Discipline " + KeyConditions(a, e, s) +
                                      "' And Code = '" + Text(code) + "' ");
}

bool CBase::LoadDisciplineInternationale(const char* a, const char* e, const char* s,
                                         const char* code) {
  return LoadRecord("Discipline", "Select * From Discipline " + KeyConditions(a, e, s) +
                                      "' And Code_international = '" + Text(code) + "' ");
}

int CBase::LoadNiveaux(const char* a, const char* e, const char* s) {
  return LoadRows("Niveau", "Select * From Niveau " + KeyConditions(a, e, s) + "' " + "Order By Ordre ");
}

CSqlTable* CBase::LoadPistesStation(const char* activite, const char* station) {
  CString condition = CString(activite ? activite : "") == "ALP"
                          ? CString(" And Code_activite = 'ALP' ")
                          : " And Code_activite In ('NOR', '" + Text(activite) + "') ";
  LoadRows("Pistes", "Select * from Pistes Where Nom_station Like '" + Text(station) + "%' " +
                         condition + " Union Select * from Pistes Where Matricule = -1 ");
  return GetTable("Pistes");
}

// ---- the same on a race record

int CBase::LoadRegroupementsEpreuve(const CSqlRecord& r) {
  return LoadRegroupements(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                           RecordText(r, "Code_saison"));
}

bool CBase::LoadRegroupementEpreuve(const CSqlRecord& r) {
  return LoadRegroupement(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                          RecordText(r, "Code_saison"), RecordText(r, "Code_regroupement"));
}

bool CBase::LoadGrilleCategorieEpreuve(const CSqlRecord& r) {
  return LoadGrilleCategorie(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                             RecordText(r, "Code_saison"), RecordText(r, "Code_grille_categorie"));
}

int CBase::LoadCategoriesEpreuve(const CSqlRecord& r) {
  return LoadCategories(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                        RecordText(r, "Code_saison"), RecordText(r, "Code_grille_categorie"));
}

int CBase::LoadCategoriesTypeCEpreuve(const CSqlRecord& r) {
  return LoadCategoriesTypeC(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                             RecordText(r, "Code_saison"), RecordText(r, "Code_grille_categorie"));
}

int CBase::LoadDisciplinesEpreuve(const CSqlRecord& r) {
  return LoadDisciplines(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                         RecordText(r, "Code_saison"));
}

bool CBase::LoadDisciplineEpreuve(const CSqlRecord& r) {
  return LoadDiscipline(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                        RecordText(r, "Code_saison"), RecordText(r, "Code_discipline"));
}

int CBase::LoadNiveauxEpreuve(const CSqlRecord& r) {
  return LoadNiveaux(RecordText(r, "Code_activite"), RecordText(r, "Code_entite"),
                     RecordText(r, "Code_saison"));
}

// ---- categories

CSqlTable* CBase::GetOrCreateCategorieCopy(const char* name) {
  if (CSqlTable* table = GetTable(name)) return table;
  CSqlTable* categorie = GetTable("Categorie");
  if (!categorie) return nullptr;
  CSqlTable* copy = categorie->CloneStructure();
  copy->SetName(name);
  AddTable(copy);
  return copy;
}

CSqlTable* CBase::GetTableCategorieBase() { return GetOrCreateCategorieCopy("CategorieBase"); }

CSqlTable* CBase::GetTableCategorieEpreuve() { return GetOrCreateCategorieCopy("CategorieEpreuve"); }

int CBase::LoadTableCategorieEpreuve(CSqlTable& epreuves) {
  CSqlTable* target = GetTableCategorieEpreuve();
  CSqlEngine* engine = GetEngine();
  if (!target) return 0;
  target->RemoveAllRows();
  if (epreuves.GetNbRows() == 0 || !engine) return 0;
  CSqlRecord& record = target->GetRecord();
  for (int r = 0; r < epreuves.GetNbRows(); ++r) {
    CString categorie = epreuves.GetString("Code_categorie", r);
    CString sql = "Select * From Categorie Where Code_activite = '" +
                  Text(epreuves.GetString("Code_activite", r)) + "' And Code_entite = '" +
                  Text(epreuves.GetString("Code_entite", r)) + "' And Code_saison = '" +
                  Text(epreuves.GetString("Code_saison", r)) + "' And Code_grille = '" +
                  Text(epreuves.GetString("Code_grille_categorie", r)) + "' And Code = '" +
                  Text(categorie) + "' ";
    record.SetNullAll();
    engine->Select(sql, &record, nullptr);
    CSqlData* code = record.GetValue("Code");
    if (code->IsNull() || RecordText(record, "Code") != categorie) continue;
    record.SetString("Sexe", epreuves.GetString("Sexe", r));
    target->AddRow(nullptr, target->GetNbRows());
  }
  return target->GetNbRows();
}

bool CBase::UpdateCategoriesResultat(int code, const char* a, const char* e, const char* s,
                                     const char* grille) {
  CSqlEngine* engine = GetEngine();
  if (!engine) return false;
  LoadTableEvenement("Resultat", code);
  LoadCategoriesTypeC(a, e, s, grille);
  CSqlTable* resultat = GetTable("Resultat");
  CSqlTable* categories = GetTable("CategorieBase");
  if (!resultat || !categories) return false;

  // The competitors of each category, written a few hundred a statement:
  // a statement per competitor is a round trip each on a server.
  std::map<std::string, std::vector<CString>> byCategory;
  bool ok = true;
  for (int r = 0; r < resultat->GetNbRows(); ++r) {
    CString categorie = "???";
    if (!resultat->IsNull("An", r)) {
      int an = resultat->GetLong("An", r);
      CString sexe = resultat->GetString("Sexe", r);
      for (int c = 0; c < categories->GetNbRows(); ++c) {
        if (categories->IsNull("An_min", c) || categories->IsNull("An_max", c)) continue;
        if (an < categories->GetLong("An_min", c) || an > categories->GetLong("An_max", c)) continue;
        CString sexeCategorie = categories->GetString("Sexe", c);
        if (sexeCategorie == "M" && sexe != "M") continue;
        if (sexeCategorie == "F" && sexe != "F") continue;
        categorie = categories->GetString("Code", c);
        break;
      }
    }
    if (categorie == "???") ok = false;
    byCategory[categorie.str()].push_back(resultat->GetString("Code_coureur", r));
  }
  constexpr size_t kPerStatement = 500;
  const bool own = engine->GetTransactionCount() == 0;
  if (own) engine->Begin();
  for (const auto& [categorie, codes] : byCategory)
    for (size_t first = 0; first < codes.size(); first += kPerStatement) {
      CString sql = "Update Resultat Set Categ = '" + Text(categorie.c_str()) +
                    "' Where Code_evenement = " + Int(code) + " And Code_coureur In (";
      for (size_t i = first; i < codes.size() && i < first + kPerStatement; ++i)
        sql += (i > first ? ",'" : "'") + Text(codes[i]) + "'";
      engine->Execute(sql + ")", nullptr);
    }
  if (own) engine->Commit();
  return ok;
}

bool CBase::UpdateCategoriesEvenement(const CSqlRecord& r) {
  CSqlData* code = r.Find("Code_evenement") >= 0 ? r.GetValue("Code_evenement") : nullptr;
  return UpdateCategoriesResultat(code ? code->GetLong() : -1, RecordText(r, "Code_activite"),
                                  RecordText(r, "Code_entite"), RecordText(r, "Code_saison"),
                                  RecordText(r, "Code_grille_categorie"));
}

bool CBase::UpdateDistanceResultat(const char* distance, int code) {
  CSqlEngine* engine = GetEngine();
  return engine && engine->Execute("Update Resultat Set Distance = '" + Text(distance) +
                                       "' Where Code_evenement = " + Int(code),
                                   nullptr);
}

bool CBase::UpdateDistanceEvenement(const CSqlRecord& r) {
  CSqlData* code = r.Find("Code_evenement") >= 0 ? r.GetValue("Code_evenement") : nullptr;
  return UpdateDistanceResultat(RecordText(r, "Distance"), code ? code->GetLong() : -1);
}

CString CBase::GetFormatTempsDiscipline(const CSqlRecord& r) {
  LoadDisciplineEpreuve(r);
  CString format;
  if (CSqlTable* discipline = GetTable("Discipline")) format = RecordText(discipline->GetRecord(), "Format_temps");
  return GetFormatTempsActivite(format, RecordText(r, "Code_discipline"), RecordText(r, "Code_activite"));
}

CString CBase::GetCodeComite(int numero) const {
  CSqlTable* comite = GetTable("Comite");
  if (!comite) return CString();
  for (int r = 0; r < comite->GetNbRows(); ++r)
    if (comite->GetLong("Numero", r) == numero) return comite->GetString("Code", r);
  return CString();
}

CSqlTable* CBase::LoadStations() {
  if (CSqlTable* stations = GetTable("Nom_Station")) return stations;
  CSqlTable* station = GetTable("Station");
  if (!station) return nullptr;
  const int columns[] = {station->FindColumn("Nom"), -1};
  if (columns[0] < 0) return nullptr;
  std::unique_ptr<CWaitingBox> box = m_waitingBoxMaker ? m_waitingBoxMaker() : nullptr;
  if (box && !box->Open("Chargement des Stations ...", 500)) box.reset();
  CSqlTable* stations = station->SelectColumns(columns);
  stations->RemoveAllRows();
  stations->SetName("Nom_Station");
  AddTable(stations);
  LoadRows("Nom_Station", "Select Distinct(Nom) From Station Where Nation = 'FRA' Order By Nom");
  if (box) box->Close();
  return stations;
}
