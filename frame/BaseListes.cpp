// The loaders of lists, correspondences, committees, clubs, schools, teams
// and tracks, and the counts of run results.
#include <cstdlib>
#include <memory>

#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"

using loader::Int;
using loader::Text;

namespace {

bool RecordNull(const CSqlRecord& record, const char* column) {
  int i = record.Find(column);
  return i < 0 || record.GetValueAt(i)->IsNull();
}

}  // namespace

bool CBase::LoadOuvreur(int code) { return LoadRecord("Ouvreur", "Select * From Ouvreur Where Code = " + Int(code)); }

bool CBase::LoadComite(const char* code) {
  return LoadRecord("Comite", "Select * from Comite Where Code = '" + Text(code) + "' ");
}

bool CBase::LoadNation(const char* code) {
  return LoadRecord("Nation", "Select * from Nation Where Code = '" + Text(code) + "' ");
}

bool CBase::LoadClub(int matric) { return LoadRecord("Club", "Select * from Club Where Matric = " + Int(matric)); }

bool CBase::LoadClubNomReduit(const char* nom) {
  return LoadRecord("Club", "Select * from Club Where Nom_reduit = '" + Text(nom) + "' ");
}

CString CBase::LoadEquipesClub(int matric, const char* type) {
  CSqlEngine* engine = GetEngine();
  if (!engine) return CString();
  std::unique_ptr<CSqlTable> rows(engine->SelectTable(
      "Select e.Nom From Equipe e, Equipe_club c Where c.Code_equipe = e.Id And c.Matric = " + Int(matric) +
      " And c.Type_equipe = '" + Text(type) + "' Order By e.Nom"));
  return rows && rows->GetNbRows() > 0 ? rows->GetStringAt(0, 0) : CString();
}

bool CBase::LoadKle(const char* code) {
  return LoadRecord("Kle", "Select * from Kle Where Code = '" + Text(code) + "' ");
}

bool CBase::LoadPiste(const char* activite, int matricule) {
  CString sql = "Select * from Pistes Where Matricule = " + Int(matricule);
  if (activite) sql += " And Code_activite = '" + Text(activite) + "' ";
  return LoadRecord("Pistes", sql);
}

bool CBase::LoadPistesHomologationFis(const char* pattern, const char* activite, const char* saison) {
  return LoadRecord("Pistes", "Select * from Pistes Where Code_activite = '" + Text(activite) +
                                  "' And Code_saison = '" + Text(saison) +
                                  "' And Homologation_fis like '%" + Text(pattern) + "%' ");
}

bool CBase::LoadPistesHomologationVsn(const char* pattern, const char* activite, const char* saison) {
  return LoadRecord("Pistes", "Select * from Pistes Where Code_activite = '" + Text(activite) +
                                  "' And Code_saison = '" + Text(saison) +
                                  "' And Homologation_vsn like '%" + Text(pattern) + "%' ");
}

bool CBase::LoadListe(const char* type, int liste) {
  if (liste < 0) liste = GetCodeListe();
  CString t = type ? CString(type)
                   : GetCodeActivite() != "ALP" ? CString("FDZ")
                                                : CString(GetCodeEntite() == "FIS" ? "IAU" : "FAU");
  return LoadRecord("Liste", "Select * from Liste Where Code_liste = " + Int(liste) +
                                 " And Type_classement = '" + Text(t) + "' ");
}

bool CBase::LoadListePenalite(const char* type, int liste) {
  if (liste < 0) liste = GetCodeListe();
  CString t = type ? CString(type) : CString(GetCodeEntite() == "FIS" ? "IAU" : "FAU");
  return LoadRecord("Liste_Penalite", "Select * from Liste_Penalite Where Code_liste = " + Int(liste) +
                                          " And Type_classement = '" + Text(t) + "' ");
}

bool CBase::LoadListeDiscipline(const char* sexe) {
  CString type = GetCodeEntite() == "FIS" ? "IA" + GetCodeDiscipline() : CString("FAU");
  CString s = sexe ? CString(sexe) : GetSexe();
  return LoadRecord("Liste_Discipline", "Select * from Liste_Discipline Where Code_liste = " +
                                            Int(GetCodeListe()) + " And Type_classement = '" +
                                            Text(type) + "' And Sexe = '" + Text(s) + "' ");
}

bool CBase::LoadNiveau(const char* code, const char* saison, const char* activite, const char* entite) {
  return LoadRecord("Niveau", "Select * From Niveau Where Code_activite = '" + Text(activite) +
                                  "' And Code_entite = '" + Text(entite) + "' And Code_saison = '" +
                                  Text(saison) + "' And Code = '" + Text(code) + "' ");
}

bool CBase::LoadNiveauEpreuve(const CSqlRecord& r) {
  return LoadNiveau(RecordText(r, "Code_niveau"), RecordText(r, "Code_saison"),
                    RecordText(r, "Code_activite"), RecordText(r, "Code_entite"));
}

int CBase::LoadTableEvenement(const char* table, int code) {
  if (!GetTable(table)) return -1;
  return LoadRows(table, CString("Select * From ") + table + " Where Code_evenement = " + Int(code));
}

bool CBase::LoadTableCoureur(const char* coureur, const char* table, int code, int manche) {
  CSqlTable* target = GetTable(table);
  if (!target) return false;
  CString sql = CString("Select * From ") + table + " Where Code_evenement = " + Int(code) +
                " And Code_coureur = '" + Text(coureur) + "' ";
  if (manche > 0 && target->FindColumn("Code_manche") >= 0) sql += "And Code_manche = " + Int(manche);
  return LoadRecord(table, sql);
}

int CBase::LoadDepartChrono(int code) {
  return LoadRows("Depart_Chrono", "Select * From Depart_Chrono  Where Code_evenement = " + Int(code));
}

int CBase::LoadResultatParallele(int code) {
  return LoadRows("Resultat_Parallele", "Select * From Resultat_Parallele Where Code_evenement = " +
                                            Int(code) + " Order By Code_tour, Code_niveau, Code_sequence ");
}

bool CBase::LoadResultatEquipe(int code, const char* coureur, const char* numero) {
  return LoadRecord("Resultat_Equipe", "Select * From Resultat_Equipe  Where Code_evenement = " +
                                           Int(code) + " And Code_coureur = '" + Text(coureur) +
                                           "' And Numero = '" + Text(numero) + "' ");
}

int CBase::LoadIntervenantsEvenement(int code) {
  return LoadRows("Intervenant",
                  "Select a.* From Intervenant a, Epreuve_Intervenant_Fonction b "
                  "Where a.Code = b.Code_intervenant "
                  "And b.Code_evenement = " +
                      Int(code));
}

int CBase::LoadFonctionsEvenement(int code) {
  return LoadRows("Fonction",
                  "Select a.* From Fonction a, Epreuve_Intervenant_Fonction b "
                  "Where a.Code = b.Code_fonction "
                  "And b.Code_evenement = " +
                      Int(code));
}

int CBase::LoadEpreuveIntervenantFonction(int code) {
  return LoadRows("Epreuve_Intervenant_Fonction",
                  "Select * From Epreuve_Intervenant_Fonction Where Code_evenement = " + Int(code));
}

CString CBase::GetCodeVsnCorrespondant(const char* code) {
  if (!LoadRecord("Correspondance", "Select * From Correspondance Where Code1 = '" + Text(code) +
                                        "' And Code2 Like 'VSN%' "))
    return CString();
  const CSqlRecord& r = GetTable("Correspondance")->GetRecord();
  return RecordNull(r, "Code2") ? CString() : RecordText(r, "Code2");
}

CString CBase::GetCodeCorrespondant(const char* prefix, int32_t matric) {
  CString vsn;
  vsn.Format("VSN%d", matric);
  if (!LoadRecord("Correspondance", "Select * from Correspondance Where Code2 = '" + Text(vsn) +
                                        "' And Code1 Like '" + Text(prefix) + "%' "))
    return CString();
  const CSqlRecord& r = GetTable("Correspondance")->GetRecord();
  return RecordNull(r, "Code1") ? CString() : RecordText(r, "Code1");
}

int CBase::GetCodeMoniteurCorrespondant(int32_t matric) {
  CString vsn;
  vsn.Format("VSN%d", matric);
  if (!LoadRecord("Correspondance", "Select * From Correspondance Where Code2 = '" + Text(vsn) +
                                        "' And Code1 Like 'MON%' "))
    return -1;
  const CSqlRecord& r = GetTable("Correspondance")->GetRecord();
  if (RecordNull(r, "Code1")) return -1;
  return std::atoi(RecordText(r, "Code1").Mid(3));
}

bool CBase::UpdateCoureursFisDepuisVsn() {
  CSqlEngine* engine = GetEngine();
  if (!engine) return false;
  // One statement per dialect: the multi-table UPDATE is MySQL's own.
  CString sql;
  switch (engine->GetKind()) {
    case SqlEngineSqlite:
      sql =
          "Update Coureur As a "
          "Set Code_comite = b.Code_comite, Code_club = b.Code_club, Club = b.Club, "
          "Code_coureur_bis = b.Code_coureur "
          "From Coureur b, Correspondance c "
          "Where a.Code_coureur = c.Code1 "
          "And b.Code_coureur = c.Code2 "
          "And a.Code_coureur Like 'FIS%' "
          "And a.Code_nation = 'FRA' "
          "And b.Code_coureur Like 'VSN%' ";
      break;
    case SqlEngineSqlServer:
      sql =
          "Update a "
          "Set a.Code_comite = b.Code_comite, a.Code_club = b.Code_club, a.Club = b.Club, "
          "a.Code_coureur_bis = b.Code_coureur "
          "From Coureur a, Coureur b, Correspondance c "
          "Where a.Code_coureur = c.Code1 "
          "And b.Code_coureur = c.Code2 "
          "And a.Code_coureur Like 'FIS%' "
          "And a.Code_nation = 'FRA' "
          "And b.Code_coureur Like 'VSN%' ";
      break;
    default:
      sql =
          "Update Coureur a , Coureur b, Correspondance c "
          "Set a.Code_comite = b.Code_comite, a.Code_club = b.Code_club, a.Club = b.Club, "
          "a.Code_coureur_bis = b.Code_coureur "
          "Where a.Code_coureur = c.Code1 "
          "And b.Code_coureur = c.Code2 "
          "And a.Code_coureur Like 'FIS%' "
          "And a.Code_nation = 'FRA' "
          "And b.Code_coureur Like 'VSN%' ";
      break;
  }
  return engine->Execute(sql, nullptr);
}

CString CBase::GetNomKle(const char* code) {
  CSqlTable* kle = GetTable("Kle");
  if (!kle) return CString();
  if (kle->GetNbRows() == 0) m_driver->LoadTable(kle);
  CString wanted = code ? code : "";
  int column = kle->FindColumn("Code");
  for (int r = 0; r < kle->GetNbRows(); ++r)
    if (kle->GetStringAt(column, r) == wanted) return kle->GetString("Nom", r);
  return CString();
}

CString CBase::GetNomEquipeClub(const char* type, int matric) {
  LoadRecord("Equipe",
             " Select a.*  From Equipe a, Equipe_club b  Where a.Id = b.Code_equipe  And "
             "a.Type_equipe = b.Type_equipe  And b.Matric = " +
                 Int(matric) + " And b.Type_equipe = '" + Text(type) + "'");
  CSqlTable* equipe = GetTable("Equipe");
  return equipe ? RecordText(equipe->GetRecord(), "Nom") : CString();
}

int CBase::CountResultatsManche(int code, int manche) {
  return Count("Select count(*) From Resultat_Manche  Where Code_evenement = " + Int(code) +
               " And Code_manche = " + Int(manche));
}

int CBase::CountTempsManche(int code) {
  return Count("Select count(*) From Resultat_Manche  Where Code_evenement = " + Int(code) +
               " And Code_manche = " + Int(1) + " And Tps_chrono is not null  And Tps_chrono > 0 ");
}

int CBase::CountSansTempsManche(int code, int manche) {
  return Count("Select count(*) From Resultat_Manche  Where Code_evenement = " + Int(code) +
               " And Code_manche = " + Int(manche) + " And ( Tps_chrono is null Or Tps_chrono = 0 )");
}

bool CBase::IsDistanceNonEuro() const {
  CSqlTable* epreuve = GetTable("Epreuve");
  return !epreuve || RecordText(epreuve->GetRecord(), "Distance") != "EURO";
}

CSqlTable* CBase::GetTableClubsMatric() {
  CSqlTable* clubs = m_driver->GetClubTable();
  if (clubs) {
    clubs->RemoveAllRows();
  } else {
    CSqlTable* club = GetTable("Club");
    clubs = club ? club->CloneStructure() : new CSqlTable;
    m_driver->SetClubTable(clubs);
  }
  CSqlCloud* cloud = m_driver->GetCloudVsn();
  if (!cloud) return clubs;
  CString group = cloud->GetGroup();
  if (group == "VSN" || group == "CR") return clubs;
  // The clubs of the user's access list, read from the local database.
  CStringArray pieces;
  SplitString(cloud->GetAccess(), pieces, ',', true);
  CSqlEngine* local = m_driver->GetLocalEngine();
  if (pieces.GetSize() == 0 || !local) return clubs;
  CString sql = "Select * from Club Where Matric In (";
  for (int i = 0; i < pieces.GetSize(); ++i) sql += (i ? "," : "") + Int(std::atoi(pieces[i]));
  sql += ")";
  local->SelectInto(clubs, sql, true, -1, kSqlDefaultOption);
  return clubs;
}
