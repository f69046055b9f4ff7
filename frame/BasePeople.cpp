// The loaders of competitors, officials and schools, and the list points of
// the entries.
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/LoaderText.h"
#include "frame/SharedHelpers.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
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

  const int evenementCode = ev.Find("Code") >= 0 ? ev.GetLong("Code") : -1;
  LoadTableEvenement("Resultat", evenementCode);
  CSqlTable* resultat = GetTable("Resultat");
  if (!resultat || resultat->GetNbRows() == 0) return true;
  const int point = resultat->FindColumn("Point");
  static const char* const kCombined[] = {"FFU", "FPU", "FBU", "FOU"};
  const bool combined = type == "FFU" || type == "FPU" || type == "FBU" || type == "FOU";

  // The rankings of the event's competitors in the list, read in one
  // statement (the types a competitor may take: the combined four, or the
  // discipline's and the one of the FAE licences), through the table's own
  // fields so that their texts read as a record of the table reads them.
  CString types;
  if (combined)
    for (const char* t : kCombined) types += CString(types.IsEmpty() ? "'" : ",'") + t + "'";
  else
    types = "'" + Text(type) + "'" + (type == "FAU" ? CString(",'AAU'") : CString());
  CSqlTable rankings(*classement, false);
  if (CSqlEngine* engine = GetEngine())
    engine->SelectInto(&rankings,
                       "Select * From Classement_Coureur Where Code_liste = " + Int(std::atoi(liste)) +
                           " And Type_Classement In (" + types +
                           ") And Code_coureur In (Select Code_coureur From Resultat Where Code_evenement = " +
                           Int(evenementCode) + ")");
  std::map<std::pair<std::string, std::string>, CString> pts;
  const int rankingCode = rankings.FindColumn("Code_coureur"), rankingType = rankings.FindColumn("Type_Classement"),
            rankingPts = rankings.FindColumn("Pts");
  for (int r = 0; r < rankings.GetNbRows(); ++r)
    pts.emplace(std::make_pair(rankings.GetStringAt(rankingCode, r).str(), rankings.GetStringAt(rankingType, r).str()),
                rankings.IsNullAt(rankingPts, r) ? CString() : rankings.GetStringAt(rankingPts, r));
  auto pointsOf = [&](const CString& coureur, const char* t, bool& found) {
    const auto it = pts.find(std::make_pair(coureur.str(), std::string(t)));
    found = it != pts.end();
    return found ? it->second : CString();
  };

  // Each competitor's points written by one prepared update.
  CSqlTable written("Points");
  written.AddColumn(new CSqlField(new CSqlText(0), "Point"));
  written.AddColumn(new CSqlField(new CSqlLong, "Code_evenement"));
  written.AddColumn(new CSqlField(new CSqlText(0), "Code_coureur"));
  const int coureurColumn = resultat->FindColumn("Code_coureur");
  for (int r = 0; r < resultat->GetNbRows(); ++r) {
    CString coureur = resultat->GetStringAt(coureurColumn, r);
    if (point >= 0) resultat->SetStringAt(point, r, "");
    CString points;
    bool found = false;
    if (combined) {
      bool any = false;
      for (const char* t : kCombined) points = MinNumericText(pointsOf(coureur, t, any), points);
      found = true;
    } else {
      CString used = type;
      if (type == "FAU" && coureur.Left(3) == "FAE") used = "AAU";
      points = pointsOf(coureur, used, found);
      found = found && !coureur.IsEmpty();
    }
    if (point >= 0) {
      if (found && !points.IsEmpty())
        resultat->SetStringAt(point, r, points);
      else
        resultat->SetNullAt(point, r);
      // The value as the statement's literal would have written it.
      CSqlRecord& row = written.GetRecord();
      row.SetNullAll(true);
      const CSqlData* value = resultat->ViewAt(point, r);
      if (value && !value->IsNull()) {
        CString text;
        row.GetValueAt(0)->Set(value->IsText() ? value->ToString(text) : value->FormatSql(text));
      }
      row.GetValueAt(1)->Set(static_cast<int32_t>(evenementCode));
      row.GetValueAt(2)->Set(coureur);
      row.GetValueAt(2)->SetNull(false);
      written.AddRow(&row);
    }
  }
  // The table's record (and, for the combined lists, its four rows) left
  // with the last competitor's rankings, as reading them one by one did.
  const CString last = resultat->GetStringAt(coureurColumn, resultat->GetNbRows() - 1);
  auto loadRanking = [&](const char* t) {
    CSqlRecord& record = classement->GetRecord();
    record.SetNullAll();
    for (int r = 0; r < rankings.GetNbRows(); ++r) {
      if (rankings.GetStringAt(rankingCode, r) != last || rankings.GetStringAt(rankingType, r) != t) continue;
      rankings.LoadRow(r);
      for (int c = 0; c < record.GetSize() && c < rankings.GetRecord().GetSize(); ++c)
        rankings.GetRecord().GetValueAt(c)->CopyTo(*record.GetValueAt(c));
      break;
    }
  };
  if (combined) {
    classement->RemoveAllRows();
    for (const char* t : kCombined) {
      loadRanking(t);
      classement->AddRow(&classement->GetRecord());
    }
  } else {
    loadRanking(type == "FAU" && last.Left(3) == "FAE" ? "AAU" : type.GetString());
  }
  if (point >= 0 && m_driver && m_driver->GetCurrentEngine())
    m_driver->GetCurrentEngine()->ExecuteRows(
        "Update Resultat Set Point = ? Where Code_evenement = ? And Code_coureur = ?", &written);
  return true;
}
