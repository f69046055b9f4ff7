// The loaders of competitors, officials and schools, and the list points of
// the entries.
#include <cstdlib>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"

using loader::Int;
using loader::Text;

namespace {

bool IsBlank(const char* text) { return !text || !*text; }

}  // namespace

bool CBase::LoadFonction(const char* code) {
  return LoadRecord("Fonction", "Select * from Fonction Where Code = '" + Text(code) + "' ");
}

bool CBase::LoadIntervenant(const char* code) {
  return LoadRecord("Intervenant", "Select * From Intervenant Where Code = '" + Text(code) + "' ");
}

bool CBase::LoadIntervenantFonction(const char* fonction, int code) {
  return LoadRecord("Intervenant",
                    "Select a.* From Intervenant a, Epreuve_Intervenant_Fonction b "
                    "Where a.Code = b.Code_intervenant "
                    "And b.Code_fonction = '" +
                        Text(fonction) + "' And b.Code_evenement = " + Int(code));
}

bool CBase::LoadIntervenantAdresse(const char* code) {
  return LoadRecord("Intervenant_Adresse",
                    "Select * From Intervenant_Adresse Where Code_intervenant = '" + Text(code) + "' ");
}

int CBase::LoadIntervenantAdressesEvenement(int code) {
  return LoadRows("Intervenant_Adresse",
                  "Select a.* From Intervenant_Adresse a, Epreuve_Intervenant_Fonction b "
                  "Where a.Code_intervenant = b.Code_intervenant "
                  "And b.Code_evenement = " +
                      Int(code));
}

int CBase::LoadPistaraEvenement(int code) {
  // The circuit keys its rows by the ski-school code without its "KLE".
  return LoadRows("Pistara",
                  "Select a.* From Pistara a, Resultat b "
                  "Where a.Code = Substring(b.Code_coureur,4,15) "
                  "And b.Code_evenement = " +
                      Int(code) + " And b.Code_coureur Like 'KLE%' ");
}

bool CBase::LoadCoureur(const char* code) {
  return LoadRecord("Coureur", "Select * From Coureur Where Code_coureur = '" + Text(code) + "' ");
}

bool CBase::LoadClubKle(int id) { return LoadRecord("ClubKle", "Select * From ClubKle Where Id = " + Int(id)); }

bool CBase::LoadCoureurEquipe(const char* matric) {
  CSqlTable* table = GetTable("Coureur_Equipe");
  if (table) table->GetRecord().SetNullAll();
  if (IsBlank(matric)) return false;
  return LoadRecord("Coureur_Equipe", "Select * From Coureur_Equipe Where matric = " +
                                          Int(std::atoi(matric)) + " And Code_saison = '" +
                                          Text(GetCodeSaisonBase()) + "' ");
}

bool CBase::LoadCoureurAdresse(const char* code) {
  return LoadRecord("Coureur_Adresse",
                    "Select * From Coureur_Adresse Where Code_coureur = '" + Text(code) + "' ");
}

bool CBase::LoadCoureurNordicChallenge(const char* matric) {
  CSqlTable* table = GetTable("Coureur_NordicChallenge");
  if (!table) return false;
  table->GetRecord().SetNullAll();
  if (IsBlank(matric)) return false;
  return LoadRecord("Coureur_NordicChallenge",
                    "Select * From Coureur_NordicChallenge Where matric = " + Int(std::atoi(matric)));
}

bool CBase::LoadClassementCoureur(const char* code, const char* type, const char* liste) {
  return LoadRecord("Classement_Coureur",
                    "Select * From Classement_Coureur Where Code_coureur = '" + Text(code) +
                        "' And Type_Classement = '" + Text(type) +
                        "' And Code_liste = " + Int(std::atoi(liste ? liste : "-1")));
}

bool CBase::LoadPointsCoureursListe() {
  CSqlTable* evenement = GetTable("Evenement");
  CSqlTable* epreuve = GetTable("Epreuve");
  CSqlTable* classement = GetTable("Classement_Coureur");
  if (!evenement || !epreuve || !classement) return true;
  const CSqlRecord& ev = evenement->GetRecord();
  CString activite = RecordText(ev, "Code_activite"), entite = RecordText(ev, "Code_entite");
  CString liste = RecordText(ev, "Code_liste");
  if (liste.IsEmpty()) liste = "-1";
  const CSqlRecord& ep = epreuve->GetRecord();
  CString type = GetCodePointsDiscipline(entite, RecordText(ep, "Code_grille_categorie"),
                                         RecordText(ep, "Code_discipline"), activite);

  LoadTableEvenement("Resultat", ev.Find("Code") >= 0 ? ev.GetLong("Code") : -1);
  CSqlTable* resultat = GetTable("Resultat");
  if (!resultat || resultat->GetNbRows() == 0) return true;
  const int point = resultat->FindColumn("Point");
  static const char* const kCombined[] = {"FFU", "FPU", "FBU", "FOU"};
  const bool combined = type == "FFU" || type == "FPU" || type == "FBU" || type == "FOU";

  for (int r = 0; r < resultat->GetNbRows(); ++r) {
    CString coureur = resultat->GetString("Code_coureur", r);
    if (point >= 0) resultat->SetStringAt(point, r, "");
    CString points;
    bool found = false;
    if (combined) {
      classement->RemoveAllRows();
      for (int k = 0; k < 4; ++k) classement->AddRow(nullptr, k);
      for (int k = 0; k < 4; ++k) {
        LoadClassementCoureur(coureur, kCombined[k], liste);
        classement->GetRow(k)->CopyFrom(classement->GetRecord());
      }
      points = classement->GetString("Pts", 0);
      for (int k = 1; k < 4; ++k) points = MinNumericText(classement->GetString("Pts", k), points);
      found = true;
    } else {
      CString used = type;
      if (type == "FAU" && coureur.Left(3) == "FAE") used = "AAU";
      LoadClassementCoureur(coureur, used, liste);
      const CSqlRecord& rc = classement->GetRecord();
      found = RecordText(rc, "Code_coureur") == coureur && !coureur.IsEmpty();
      if (found) points = RecordText(rc, "Pts");
    }
    if (point >= 0) {
      if (found && !points.IsEmpty())
        resultat->SetStringAt(point, r, points);
      else
        resultat->SetNullAt(point, r);
      m_driver->UpdateColumn(resultat, point, r);
    }
  }
  return true;
}
