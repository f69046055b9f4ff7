/*
 * Gives the tables of a CSqlBase their rows, labels, widths and formats, and answers questions
 * about the event and race they hold. LoadReferenceTables first has CheckReferenceSchema look for
 * tables and columns, then sets them up relying on that answer. Queries go through the driver's
 * current engine: LoadRows fills the rows of a table and gives its record back unchanged, while
 * LoadRecord fills the record. The getters depend on that split, as event values come from the
 * record of Evenement and race texts from the first row of Epreuve when there is one. Parameters
 * are changed in memory and stored by InsertParametresEvenement.
 */
#include "frame/Base.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"

using loader::Int;
using loader::Text;

namespace {

// The base's own season: a setting, so that a new season needs no new build.
CString ConfiguredSeason() {
  int season = GetProfileInt(CBase::kSeasonSection, CBase::kSeasonKey, CBase::kDefaultSeason);
  CString text;
  text.Format("%d", season);
  return text;
}

// GetProfileInt gives the default season when nothing is set, so its answer cannot tell whether a
// season was configured. Reading the same key as a text with an empty default can.
bool SeasonConfigured() { return !GetProfileString(CBase::kSeasonSection, CBase::kSeasonKey, "").IsEmpty(); }

// The column must exist, since the result of FindColumn is used untested. A column given a width
// in LoadReferenceTables therefore has to be listed in CheckReferenceSchema too.
void SetWidth(CSqlTable* table, const char* column, int width) {
  table->GetColumn(table->FindColumn(column))->SetWidth(width);
}

}  // namespace

// The season is read from the settings when the base is built, together with whether it was set
// there or is just the default.
CBase::CBase() : m_driver(&theSqlDriver), m_saison(ConfiguredSeason()), m_saisonFixed(SeasonConfigured()) {}

// The copy shares m_owned1 and m_owned2 with its source but never owns them: m_owns is false
// whatever the source has, so the two objects are not deleted twice. When the source owns them,
// the copy must not use them after the source is gone. A new member that copies should carry over
// has to be added to this list by hand.
CBase::CBase(const CBase& source)
    : CSqlBase(source),
      m_driver(source.m_driver),
      m_searchMode(source.m_searchMode),
      m_owned1(source.m_owned1),
      m_owned2(source.m_owned2),
      m_owns(false),
      m_nbManches(source.m_nbManches),
      m_manche(source.m_manche),
      m_interSelection(source.m_interSelection),
      m_nbTempsInter(source.m_nbTempsInter),
      m_reserved2(source.m_reserved2),
      m_restrictCodes(source.m_restrictCodes),
      m_management(source.m_management),
      m_reservedFlag1(source.m_reservedFlag1),
      m_reservedFlag2(source.m_reservedFlag2),
      m_ecartsPoursuite(source.m_ecartsPoursuite),
      m_nom(source.m_nom),
      m_saison(source.m_saison),
      m_saisonFixed(source.m_saisonFixed),
      m_codeOrigine(source.m_codeOrigine),
      m_codeCalendrier(source.m_codeCalendrier),
      m_waitingBoxMaker(source.m_waitingBoxMaker),
      m_progressLogMaker(source.m_progressLogMaker),
      m_membership(source.m_membership) {}

CBase::~CBase() {
  // Only an owning base deletes the two objects; a copy leaves them to its source.
  if (m_owns) {
    delete m_owned1;
    m_owned1 = nullptr;
    delete m_owned2;
    m_owned2 = nullptr;
  }
}

// Null without a driver, and possibly also with one, so the loaders test the answer before they
// use it.
CSqlEngine* CBase::GetEngine() const { return m_driver ? m_driver->GetCurrentEngine() : nullptr; }

CString CBase::GetSaisonSuivante() const {
  CString text;
  // The season is kept as text and goes through a number: 2024 gives 2025. An empty season reads
  // as 0 and gives 1.
  text.Format("%d", std::atoi(m_saison) + 1);
  return text;
}

// ---- loader kinds

int CBase::LoadRows(const char* table, const CString& sql) {
  // A missing table or engine gives 0, which the caller cannot tell from a query without rows.
  CSqlTable* target = GetTable(table);
  CSqlEngine* engine = GetEngine();
  if (!target || !engine) return 0;
  // The engine reads each row through the record, which stays the caller's
  // current row: it is given back as it was.
  CSqlRecord saved(target->GetRecord());
  int count = engine->SelectInto(target, sql, true, -1, kSqlDefaultOption);
  // Must come after SelectInto, which overwrites the record while it reads.
  target->GetRecord().CopyValues(saved);
  return count;
}

// Loads the rows and also makes the first one current. With no rows the record keeps what it held
// before the call, because LoadRows has put it back.
int CBase::LoadRowsCurrent(const char* table, const CString& sql) {
  int count = LoadRows(table, sql);
  CSqlTable* target = GetTable(table);
  if (target && target->GetNbRows() > 0) target->GetRow(0)->CopyTo(target->GetRecord());
  return count;
}

bool CBase::LoadRecord(const char* table, const CString& sql) {
  CSqlTable* target = GetTable(table);
  CSqlEngine* engine = GetEngine();
  if (!target || !engine) return false;
  // Cleared before the query, so that values of an earlier load cannot be taken for those of the
  // new row.
  target->GetRecord().SetNullAll();
  return engine->Select(sql, &target->GetRecord(), nullptr);
}

int CBase::Count(const CString& sql) {
  CSqlEngine* engine = GetEngine();
  if (!engine) return 0;
  // The number is read into a record of its own, so counting disturbs no table's current row. The
  // query should therefore return a single number; the field is then read by position.
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Nb"));
  engine->Select(sql, &record, nullptr);
  return record.GetValueAt(0)->GetLong();
}

// ---- the current event and race

CString CBase::GetEvenementText(const char* column) const {
  // Read from the record, not from the rows: the current event is whichever one the record of
  // Evenement holds.
  CSqlTable* table = GetTable("Evenement");
  return table ? RecordText(table->GetRecord(), column) : CString();
}

CString CBase::GetEpreuveText(const char* column) const {
  CSqlTable* table = GetTable("Epreuve");
  if (!table) return CString();
  // Once races are loaded, the first row counts and not the record, because LoadRows leaves the
  // record as it was before the load. The record serves while the table has no rows, for instance
  // when a race is held there alone.
  if (table->GetNbRows() > 0) return table->GetString(column, 0);
  return RecordText(table->GetRecord(), column);
}

CString CBase::GetCodeActivite() const { return GetEvenementText("Code_activite"); }
CString CBase::GetCodeEntite() const { return GetEvenementText("Code_entite"); }
CString CBase::GetCodeSaison() const { return GetEvenementText("Code_saison"); }

int CBase::GetCodeEvenement() const {
  CSqlTable* table = GetTable("Evenement");
  CSqlData* value = table ? table->GetRecord().GetValue("Code") : nullptr;
  // -1 stands for no event: no table, no such value or a null one.
  return value && !value->IsNull() ? value->GetLong() : -1;
}

int CBase::GetCodeEpreuve() const {
  CSqlTable* table = GetTable("Epreuve");
  // The column is looked up before its value is asked for. Unlike the race texts, the code comes
  // from the record even when Epreuve has rows.
  const int column = table ? table->GetRecord().Find("Code_epreuve") : -1;
  CSqlData* value = column >= 0 ? table->GetRecord().GetValue("Code_epreuve") : nullptr;
  // A missing, null, zero or negative code counts as race 1, so a caller always gets a positive
  // number.
  return value && !value->IsNull() && value->GetLong() > 0 ? value->GetLong() : 1;
}

int CBase::GetCodeListe() const {
  CSqlTable* table = GetTable("Evenement");
  // The column may be absent from the table, which gives the same -1 as a null value.
  if (!table || table->GetRecord().Find("Code_liste") < 0) return -1;
  CSqlData* value = table->GetRecord().GetValue("Code_liste");
  return value->IsNull() ? -1 : value->GetLong();
}

CString CBase::GetSexe() const { return GetEpreuveText("Sexe"); }
CString CBase::GetCodeDiscipline() const { return GetEpreuveText("Code_discipline"); }
CString CBase::GetCodeNiveau() const { return GetEpreuveText("Code_niveau"); }
CString CBase::GetCodeRegroupement() const { return GetEpreuveText("Code_regroupement"); }
CString CBase::GetCodeGrilleCategorie() const { return GetEpreuveText("Code_grille_categorie"); }

// Returns nothing: it refreshes m_nbManches from the current race and may change m_manche too. The
// count starts at 1 and stays there when the table, the column or the value is missing. As for the
// race texts, the first row is preferred to the record.
void CBase::GetNombreManches() {
  m_nbManches = 1;
  CSqlTable* table = GetTable("Epreuve");
  if (table && table->FindColumn("Nombre_de_manche") >= 0) {
    if (table->GetNbRows() > 0) {
      if (!table->IsNull("Nombre_de_manche", 0)) m_nbManches = table->GetLong("Nombre_de_manche", 0);
    } else {
      CSqlData* value = table->GetRecord().GetValue("Nombre_de_manche");
      if (!value->IsNull()) m_nbManches = value->GetLong();
    }
  }
  // Keeps the current run within the race: with m_manche at 3 and a race of 2 runs, it goes back
  // to 1.
  if (m_manche > m_nbManches) m_manche = 1;
}

// Touches only the races of the event whose number of runs is null, so a number already entered is
// kept. The change is made in the database; rows already in memory are not reloaded.
void CBase::SetNombreManchesDefaut(int code) {
  if (CSqlEngine* engine = GetEngine())
    engine->Execute("Update Epreuve Set Nombre_de_manche = 1 Where Code_evenement = " + Int(code) +
                        " And Nombre_de_manche Is Null ",
                    nullptr);
}

// ---- reference set-up

int CBase::LoadActivites() {
  // With m_restrictCodes the fixed list decides alone, and Affichage is not looked at; otherwise
  // the rows with a null Affichage are taken. LoadEntites makes the same choice with its own list.
  CString sql = "Select * From Activite ";
  sql += m_restrictCodes ? "Where Code In ('ALP', 'BIATH', 'FOND', 'SAUT', 'FS', 'KLE', 'INS', "
                           "'ROL', 'CHA-CMB', 'TM', 'SB', 'CN', 'SS') "
                         : "Where Affichage Is null ";
  sql += " Order By Code ";
  return LoadRows("Activite", sql);
}

int CBase::LoadEntites() {
  CString sql = "Select * From Entite ";
  sql += m_restrictCodes ? "Where Code In ('VSN','FIS','KLE') " : "Where Affichage Is null ";
  return LoadRows("Entite", sql);
}

int CBase::LoadSaisons() {
  return LoadRows("Saison", "Select * From Saison Where Affichage Is null Or Affichage = 'A' ");
}

int CBase::LoadOrigines() {
  CString sql = "Select * From Origine ";
  // Here the restricted mode has no list of codes, so it loads the whole table, hidden rows
  // included.
  if (!m_restrictCodes) sql += "Where Affichage Is null ";
  return LoadRows("Origine", sql);
}

int CBase::LoadSexes() { return LoadRows("Sexe", "Select * From Sexe Where Code In ('M','F','T') "); }

// Compares the tables of the base with what the set-up relies on and keeps what is lacking in
// m_schemaError; true means that nothing is. An empty column list asks for the table alone.
// Columns that LoadReferenceTables starts to use without a test of their own belong in this list.
bool CBase::CheckReferenceSchema() {
  using Need = std::pair<const char*, std::vector<const char*>>;
  std::vector<Need> needs = {
      {"Activite", {"Libelle"}},
      {"Entite", {"Libelle"}},
      {"Saison", {"Libelle"}},
      {"Origine", {"Libelle"}},
      {"Type_Calendrier", {"Libelle"}},
      {"Sexe", {}},
      {"Nation", {"Libelle"}},
      {"Comite", {"Numero"}},
      {"Club", {"Matric", "Code_comite", "Numero_comite", "Code_club", "Nom_reduit", "Nom_complet",
                "Code_postal"}},
      {"Kle", {}},
      {"Categorie_Coureur", {"Libelle"}},
      {"Niveau", {}},
      {"Coureur", {"Naissance", "Date_validite", "Prenom", "Sexe", "Code_coureur", "Code_nation",
                   "Code_comite", "Code_club"}},
      {"PointMetre", {"Lg_mini", "Lg_maxi", "Valeur"}},
      {"Pistara", {"Naissance", "Point_bravane", "Point_korval", "Point_talpin"}},
      {"Epreuve_Alpine_Manche_Ouvreur", {}},
      {"Resultat_Manche", {}},
      {"Resultat", {"Dossard", "Code_coureur", "Modif_manuel", "Categ", "Code_mon", "Nom",
                    "Prenom", "Sexe", "An", "Point"}},
      {"Resultat_Adresse", {"Adresse1", "Adresse2", "Adresse3", "Code_postal"}},
      {"Evenement", {}},
      {"Epreuve", {"Web_flag", "Info", "Distance"}},
      {"Epreuve_Nordique", {"Style"}},
      {"Evenement_Challenge", {}},
      {"Moniteur", {}},
      {"Epreuve_Transfert", {}},
      {"Resultat_Chrono", {"Reserve"}},
  };
  CSqlEngine* engine = GetEngine();
  // These are needed for SQLite only, where LoadReferenceTables sets their sizes by hand. A table
  // may appear a second time in the list, since each entry is checked separately.
  if (engine && engine->GetKind() == SqlEngineSqlite) {
    needs.push_back({"Epreuve", {"Tir", "Penalite_tir"}});
    needs.push_back({"Epreuve_Nordique", {"Meteo"}});
    needs.push_back({"Resultat", {"Equipe", "Critere"}});
    needs.push_back({"Coureur", {"Info"}});
    needs.push_back({"Evenement_Challenge", {"List_discipline1", "List_discipline2",
                                             "List_discipline3", "List_discipline4",
                                             "List_discipline5"}});
    needs.push_back({"Evenement", {"Key_hdd"}});
    needs.push_back({"Moniteur", {"Prenom", "Diplome", "Diplome_nordique", "Ecole"}});
    needs.push_back({"Epreuve_Transfert", {"Commentaire", "Commentaire2", "Commentaire3"}});
  }
  CSqlTable* resultat = GetTable("Resultat");
  // The best-result columns are optional as a group: without Tps_best none is asked for, but with
  // it the other three must be there, as their labels are set under the same test.
  if (resultat && resultat->FindColumn("Tps_best") >= 0)
    needs.push_back({"Resultat", {"Clt_best", "Cltc_best", "Pts_best"}});

  // Emptied on each call, so a second check does not repeat what the first one found. The text
  // names a missing table alone and a missing column with its table, such as "Sexe, Club.Matric".
  m_schemaError.Empty();
  std::vector<std::string> missing;
  for (const Need& need : needs) {
    CSqlTable* table = GetTable(need.first);
    if (!table) {
      // A table needed twice is named once.
      if (std::find(missing.begin(), missing.end(), need.first) != missing.end()) continue;
      missing.push_back(need.first);
      m_schemaError += CString(m_schemaError.IsEmpty() ? "" : ", ") + need.first;
      continue;
    }
    for (const char* column : need.second)
      if (table->FindColumn(column) < 0)
        m_schemaError += CString(m_schemaError.IsEmpty() ? "" : ", ") + need.first + "." + column;
  }
  return m_schemaError.IsEmpty();
}

bool CBase::LoadReferenceTables() {
  // Stops before anything is changed, because the code below uses the tables and their columns
  // without testing most of them. m_schemaError then tells what was missing.
  if (!CheckReferenceSchema()) return false;
  CSqlEngine* engine = GetEngine();
  if (!engine) return false;

  // Groups the loads below. There must be no return before EndBatch, or the batch would stay open.
  engine->BeginBatch();
  SetWidth(GetTable("Activite"), "Libelle", 20);
  LoadActivites();
  SetWidth(GetTable("Entite"), "Libelle", 20);
  LoadEntites();
  SetWidth(GetTable("Saison"), "Libelle", 20);
  LoadSaisons();
  SetWidth(GetTable("Origine"), "Libelle", 20);
  LoadOrigines();
  SetWidth(GetTable("Type_Calendrier"), "Libelle", 20);
  m_driver->LoadTable(GetTable("Type_Calendrier"));
  LoadSexes();
  CSqlTable* nation = GetTable("Nation");
  nation->SetLabel("Libelle", "Nom");
  m_driver->LoadTable(nation);
  CSqlTable* comite = GetTable("Comite");
  comite->SetLabel("Numero", "Numéro"_w);
  comite->SetFormat("Numero", "%#02d");
  m_driver->LoadTable(comite);
  // Club gets labels here but no rows; neither do the tables set up after the batch.
  CSqlTable* club = GetTable("Club");
  club->SetLabel("Matric", "Matric.");
  club->SetLabel("Code_comite", "Cr.");
  club->SetLabel("Numero_comite", "n°Cr."_w);
  club->SetLabel("Code_club", "n°Club"_w);
  club->SetLabel("Nom_reduit", "Nom Réduit"_w);
  club->SetLabel("Nom_complet", "Nom Complet");
  club->SetLabel("Code_postal", "C.P.");
  m_driver->LoadTable(GetTable("Kle"));
  CSqlTable* categorieCoureur = GetTable("Categorie_Coureur");
  // Has a query of its own, for the order by Code. It bypasses LoadRows, so the record of this
  // table is not saved and put back around the load.
  engine->SelectInto(categorieCoureur, "Select * From Categorie_Coureur Order by Code", true, -1,
                     kSqlDefaultOption);
  categorieCoureur->SetLabel("Libelle", "Libellé"_w);
  m_driver->LoadTable(GetTable("Niveau"));
  engine->EndBatch();

  // From here on only the display of the columns is set, and no query is run.
  CSqlTable* coureur = GetTable("Coureur");
  SetWidth(coureur, "Naissance", 10);
  SetWidth(coureur, "Date_validite", 8);
  coureur->SetLabel("Prenom", "Prénom"_w);
  coureur->SetLabel("Sexe", "S");
  coureur->SetLabel("Date_validite", "Validite");
  coureur->SetLabel("Code_coureur", "Code");
  coureur->SetLabel("Code_nation", "Nat");
  coureur->SetLabel("Code_comite", "Cr");
  coureur->SetLabel("Code_club", "N.Club");

  CSqlTable* pointMetre = GetTable("PointMetre");
  pointMetre->SetLabel("Lg_mini", "Lg Min");
  pointMetre->SetLabel("Lg_maxi", "Lg Max");
  pointMetre->SetLabel("Valeur", "Valeur");
  for (const char* column : {"Lg_mini", "Lg_maxi", "Valeur"}) SetWidth(pointMetre, column, 8);
  pointMetre->SetFormat("Valeur", "%-5.1lf");

  CSqlTable* pistara = GetTable("Pistara");
  for (const char* column : {"Point", "Point_bravane", "Point_korval", "Point_talpin"})
    pistara->SetFormat(column, "%-.2lf");
  pistara->SetFormat("Naissance", "%2D/%2M/%4Y");
  pistara->SetLabel("Naissance", "D.Naissance");
  pistara->SetLabel("Point_bravane", "P.Bravane");
  pistara->SetLabel("Point_korval", "P.Korval");
  pistara->SetLabel("Point_talpin", "P.Talpin");

  CSqlTable* ouvreur = GetTable("Epreuve_Alpine_Manche_Ouvreur");
  ouvreur->SetFormat("Tps", "[P10]%-1m%2s.%2f");
  ouvreur->SetFormat("Handicap", "%-.2lf");
  int base = ouvreur->FindColumn("Base");
  if (base >= 0) {
    // The base time is stored as an integer and shown as a race time.
    ouvreur->RemoveColumns(base);
    // Inserted at the index just freed, so the columns after it keep their places.
    ouvreur->InsertColumn(base, new CSqlField(new CSqlChrono, "Base", "[P10]%-1m%2s.%2f"));
  }

  GetTable("Resultat_Manche")->SetFormat("PtsClt", "%-.0lf");

  CSqlTable* resultat = GetTable("Resultat");
  resultat->SetLabel("Dossard", "Dos.");
  resultat->SetLabel("Code_coureur", "Code");
  resultat->SetLabel("Modif_manuel", "Pb");
  resultat->SetLabel("Categ", "Cat.");
  resultat->SetLabel("Code_mon", "Code Moniteur");
  const std::pair<const char*, int> widths[] = {{"Dossard", 4}, {"Code_coureur", 10}, {"Nom", 18},
                                                {"Prenom", 8},  {"Sexe", 4},          {"An", 4},
                                                {"Categ", 6},   {"Point", 6},         {"Modif_manuel", 6}};
  // The nine columns are all named for Resultat in CheckReferenceSchema, as SetWidth needs.
  for (const auto& [column, width] : widths) SetWidth(resultat, column, width);
  resultat->SetFormat("PtsClt", "%-.0lf");
  resultat->SetFormat("Point", "%-.2lf");
  resultat->SetFormat("Date_naissance", "%2D/%2M/%4Y");
  // The same test as in CheckReferenceSchema, which has made sure of the other three columns when
  // this one exists.
  if (resultat->FindColumn("Tps_best") >= 0) {
    resultat->SetLabel("Tps_best", "Tps Meill.");
    resultat->SetLabel("Clt_best", "Clt Meill.");
    resultat->SetLabel("Cltc_best", "Clt Cat Meill.");
    resultat->SetLabel("Pts_best", "Pts Meill.");
  }

  CSqlTable* adresse = GetTable("Resultat_Adresse");
  adresse->SetLabel("Adresse1", "Adresse 1");
  adresse->SetLabel("Adresse2", "Adresse 2");
  adresse->SetLabel("Adresse3", "Adresse 3");
  adresse->SetLabel("Code_postal", "Code Postal");

  CSqlTable* evenement = GetTable("Evenement");
  // Not part of the schema check, hence the test here.
  if (evenement->FindColumn("Id_internet") >= 0) evenement->SetLabel("Id_internet", "N°Internet"_w);

  CSqlTable* epreuve = GetTable("Epreuve");
  epreuve->SetFormat("Penalite_calculee", "%-.2lf");
  epreuve->SetFormat("Penalite_appliquee", "%-.2lf");
  epreuve->SetFormat("Date_epreuve", "%2D/%2M/%4Y");
  epreuve->SetFormat("Date_calendrier", "%2D/%2M/%4Y");
  epreuve->SetLabel("Web_flag", "Web");
  epreuve->SetLabel("Info", "Circuit");
  SetWidth(epreuve, "Distance", 20);

  CSqlTable* nordique = GetTable("Epreuve_Nordique");
  SetWidth(nordique, "Style", 10);

  // CheckReferenceSchema asks for Tir, Meteo, Key_hdd and others under the same condition, so a
  // size added here for a new column needs an entry there as well.
  if (engine->GetKind() == SqlEngineSqlite) {
    // SQLite does not keep the declared lengths of these texts.
    epreuve->SetColumnSize("Distance", 20);
    epreuve->SetColumnSize("Tir", 20);
    epreuve->SetColumnSize("Penalite_tir", 20);
    nordique->SetColumnSize("Style", 10);
    resultat->SetColumnSize("Equipe", 50);
    resultat->SetColumnSize("Distance", 12);
    resultat->SetColumnSize("Critere", 15);
    coureur->SetColumnSize("Info", 80);
    nordique->SetColumnSize("Meteo", 80);
    CSqlTable* challenge = GetTable("Evenement_Challenge");
    for (const char* column : {"List_discipline1", "List_discipline2", "List_discipline3",
                               "List_discipline4", "List_discipline5"})
      challenge->SetColumnSize(column, 80);
    evenement->SetColumnSize("Key_hdd", 60);
    CSqlTable* moniteur = GetTable("Moniteur");
    moniteur->SetColumnSize("Prenom", 30);
    moniteur->SetColumnSize("Diplome", 3);
    moniteur->SetColumnSize("Diplome_nordique", 3);
    moniteur->SetColumnSize("Ecole", 40);
    CSqlTable* transfert = GetTable("Epreuve_Transfert");
    for (const char* column : {"Commentaire", "Commentaire2", "Commentaire3"})
      transfert->SetColumnSize(column, 1024);
  }

  GetTable("Resultat_Chrono")->SetLabel("Reserve", "Id");
  return true;
}

// ---- event parameters and race helpers

bool CBase::IsActiviteNordiqueCourante() const { return IsActiviteNordique(GetCodeActivite()); }

// Searches the parameters in memory and takes the first row with the name. The default is for a
// missing parameter only: one that is present with an empty value gives that empty text. A null
// default gives an empty text.
CString CBase::GetParametre(const char* name, const char* defaultValue) const {
  CSqlTable* table = GetTable("Evenement_Parametre");
  if (table) {
    for (int r = 0; r < table->GetNbRows(); ++r)
      if (table->GetString("Code_param", r) == name) return table->GetString("Valeur", r);
  }
  return defaultValue ? defaultValue : "";
}

// As above, the default serves only when no row has the name. A value that is present goes through
// atoi, so "12 m" gives 12 and a text without a leading number gives 0, not the default.
int CBase::GetParametreInt(const char* name, int defaultValue) const {
  CSqlTable* table = GetTable("Evenement_Parametre");
  if (table) {
    for (int r = 0; r < table->GetNbRows(); ++r)
      if (table->GetString("Code_param", r) == name)
        return std::atoi(table->GetString("Valeur", r));
  }
  return defaultValue;
}

// Changes the rows in memory and not the database; InsertParametresEvenement saves them. An
// existing name gets the new value in its first row, so setting it twice adds no second row.
bool CBase::SetParametre(const char* name, const char* value) {
  CSqlTable* table = GetTable("Evenement_Parametre");
  if (!table) return false;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (table->GetString("Code_param", r) == name) {
      if (table->FindColumn("Valeur") < 0) return false;
      table->SetString("Valeur", r, value);
      return true;
    }
  }
  // A new parameter is prepared in the table's record and added after the last row. The record is
  // left changed, and fields other than these two keep what they held; the event, race and order
  // numbers are set when the rows are saved.
  CSqlRecord& record = table->GetRecord();
  if (record.Find("Code_param") >= 0) record.SetString("Code_param", name);
  if (record.Find("Valeur") >= 0) record.SetString("Valeur", value);
  table->AddRow(nullptr, table->GetNbRows());
  return true;
}

bool CBase::InsertParametresEvenement(int code) {
  CSqlTable* table = GetTable("Evenement_Parametre");
  CSqlEngine* engine = GetEngine();
  // Without a table or an engine nothing is saved, and this is not reported as a failure; an empty
  // table gives true as well.
  if (!table || !engine) return true;
  bool saved = true;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // The rows are renumbered in memory before they are saved, so after the call they belong to
    // the event given, whatever event they were loaded for. The order follows the row index from
    // 1: the third row gets 3.
    if (table->FindColumn("Code_evenement") >= 0) table->SetLong("Code_evenement", r, code);
    if (table->FindColumn("Code_epreuve") >= 0) table->SetLong("Code_epreuve", r, -1);
    if (table->FindColumn("Ordre") >= 0) table->SetLong("Ordre", r, r + 1);
    // Every row is tried; one that could not be saved makes the answer false.
    if (!engine->Save(table, r)) saved = false;
  }
  return saved;
}

bool CBase::LoadEpreuveEvenementChallenge(int code, int epreuve) {
  return LoadRecord("EpreuveEvenement_Challenge",
                    "Select * From EpreuveEvenement_Challenge Where Code_evenement = " + Int(code) +
                        " And Code_epreuve = " + Int(epreuve));
}

// Reads the position of one bout, counted from 0, in the Tir text of the race, which has one
// character per bout. The answer is 1 or 3. With Tir "13" and 4 bouts the text becomes "13" and
// two blanks, and the bouts give 1, 3, 3, 3.
int CBase::GetPositionTir(int bout, int nbBouts, int epreuve) const {
  CString tir;
  if (CSqlTable* table = GetTable("Epreuve")) {
    for (int r = 0; r < table->GetNbRows(); ++r) {
      if (table->GetLong("Code_epreuve", r) == epreuve) {
        tir = table->GetString("Tir", r);
        break;
      }
    }
  }
  // A negative count becomes 0, which keeps Left from getting a negative length; every bout is
  // then out of range and gives 1.
  if (nbBouts < 0) nbBouts = 0;
  if (tir.GetLength() > nbBouts) tir = tir.Left(nbBouts);
  while (tir.GetLength() < nbBouts) tir += ' ';
  // Must precede the indexing below. After the padding the text has exactly nbBouts characters, so
  // a bout that passes this test has one.
  if (bout < 0 || bout >= nbBouts) return 1;
  char c = tir[bout];
  if (c == '3') return 3;
  // A blank means not specified: 1 for the first bout, 3 for the later ones. A race that was not
  // found has only blanks and gets the same answers. Any other character than 3 and blank counts
  // as 1.
  if (c == ' ') return bout == 0 ? 1 : 3;
  return 1;
}

CString CBase::GetLibelleEpreuve() const {
  CSqlTable* table = GetTable("Epreuve");
  if (!table) return CString();
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // The label describes race 1 of the event, wherever its row stands. The name comes from the
    // event record, the category and sex from the row, as in "Coupe (Cat=SEN, Sexe=M)". Without a
    // race 1 the label is empty.
    if (table->GetLong("Code_epreuve", r) == 1)
      return GetEvenementText("Nom") + " (Cat=" + table->GetString("Code_categorie", r) +
             ", Sexe=" + table->GetString("Sexe", r) + ")";
  }
  return CString();
}

bool CBase::LoadPerformancePistara(const char* coureur) {
  return LoadRecord("Performance_Pistara",
                    "Select * From Performance_Pistara Where Code_coureur = '" + Text(coureur) + "' ");
}

CString CBase::GetCodeClubPerformancePistara(const char* coureur) {
  // The result is not tested: LoadRecord nulls the record before its query, so an event code left
  // by another coureur is not used. The call replaces the current record of Performance_Pistara.
  LoadPerformancePistara(coureur);
  CSqlTable* table = GetTable("Performance_Pistara");
  CSqlEngine* engine = GetEngine();
  if (!table || !engine || table->GetRecord().Find("Code_evenement1") < 0) return CString();
  int code = std::atoi(RecordText(table->GetRecord(), "Code_evenement1"));
  // A missing or unreadable event code reads as 0 and ends the search with an empty text.
  if (code <= 0) return CString();
  // Read into a local record, not that of Evenement, so the current event stays as it is.
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlChar(100), "Code"));
  engine->Select("Select Code_club From Evenement Where Code = " + Int(code), &record, nullptr);
  return record.GetField(0)->GetText();
}
