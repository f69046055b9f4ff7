// The entry dialog's searches: the support list (F3, and silently before a
// new pupil is created), the form filled from the person found, and the
// ski-school pupils created and kept in step with their entry.
#include <cstdlib>
#include <memory>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurFind.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sources/ClubSiteSearch.h"
#include "sources/VirtualPistara.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/registry/SqlDriver.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"

namespace {
const char kNoMatch[] = "Aucun Coureur ne correspond aux critères ! ";
}  // namespace

void CConcur::OnSearchSupportList() {
  if (!ButtonEnabled(IDC_CONCUR_RECH_LISTE)) return;
  delete SearchSupportList(true);
}

CVirtualTableCoureur* CConcur::SearchSupportList(bool interactive) {
  ExchangeData(TRUE);
  CString number, nom, prenom, sexe;
  GetDlgItemText(IDC_CONCUR_NUMERO, number);
  GetDlgItemText(IDC_CONCUR_NOM, nom);
  GetDlgItemText(IDC_CONCUR_PRENOM, prenom);
  GetDlgItemText(IDC_CONCUR_SEXE, sexe);
  number.Trim();
  nom.Trim();
  prenom.Trim();
  if (number.IsEmpty() && nom.IsEmpty() && prenom.IsEmpty()) {
    ShowMessageBox("Toutes les zones de Recherche (Code, Nom, Prénom) sont vides ! "_w, "Erreur Recherche");
    return nullptr;
  }
  CString prefix = m_comboPrefix.GetEditText();
  if (prefix.IsEmpty()) prefix = m_prefix;
  auto present = [&](CVirtualTableCoureur* found) -> CVirtualTableCoureur* {
    if (!interactive) return found;
    if (found->GetNbRows() == 0) {
      ShowMessageBox(cp1252::FromUtf8(kNoMatch).c_str(), "Information Recherche");
      delete found;
      return nullptr;
    }
    if (found->GetNbRows() == 1) {
      found->LoadRow(0);
      FillFromSupportRow(found);
    } else {
      CConcurFind dialog(this, found);
      dialog.DoModal();
    }
    return found;
  };
  if (m_base->GetSearchMode() == 'O' && prefix == "KLE") {
    CSqlTable criteria;
    criteria.AddColumn(new CSqlField(new CSqlChar(20), "key"));
    criteria.AddColumn(new CSqlField(new CSqlChar(100), "value"));
    auto add = [&](const char* key, const CString& value) {
      if (value.IsEmpty()) return;
      criteria.GetRecord().SetString("key", key);
      criteria.GetRecord().SetString("value", value);
      criteria.AddRow();
    };
    if (!number.IsEmpty()) add("code", prefix + number);
    add("nom", nom);
    add("prenom", prenom);
    add("sexe", sexe);
    if (CVirtualTableCoureur* found = SearchClubSitePupils(this, m_base, criteria)) return present(found);
  }
  if ((m_entite == "KLE" && m_liste.IsEmpty()) || !IsLocalEngine()) m_liste = "999";
  std::unique_ptr<CVirtualTableCoureur> source(
      CreateVirtualCoureurTable(m_base, m_liste, prefix, m_activite, m_discipline, false));
  if (!source) return nullptr;
  if (m_liste.IsEmpty() && source->NeedsSupportList()) {
    ShowMessageBox("Attention aucune Liste Support Choisie pour la Recherche !\nRecherche impossible !",
                   "Information Recherche");
    return nullptr;
  }
  if (!number.IsEmpty()) source->AddCriterion("Code", "=", number, true);
  if (!nom.IsEmpty()) source->AddCriterion("Nom", "Like", nom + "%", true);
  if (!prenom.IsEmpty()) source->AddCriterion("Prenom", "Like", prenom + "%", true);
  if (m_sexeEpreuves != "T" && !m_sexeEpreuves.IsEmpty()) source->AddCriterion("Sexe", "=", m_sexeEpreuves, true);
  source->Load();
  return present(source.release());
}

void CConcur::FillFromSupportRow(CVirtualTableCoureur* source) {
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  if (!source || !table || !adresse) return;
  CSqlRecord& record = table->GetRecord();
  source->CopyToResultat(record, adresse->GetRecord());
  const CString code = record.GetString("Code_coureur");
  if (m_regroupement == "NOR.CHA" && code.Left(3) == "VSN") {
    const CString matric = code.Mid(3);
    if (m_base->LoadCoureurNordicChallenge(matric))
      if (CSqlTable* challenge = m_base->GetTable("Coureur_NordicChallenge"))
        if (RecordText(challenge->GetRecord(), "Matric") == matric)
          record.SetString("Groupe", RecordText(challenge->GetRecord(), "Kle"));
  }
  if (m_regroupement == "FFH") {
    record.SetString("Club", RecordText(source->GetRecord(), "Club"));
    ApplyHandisportInfo(RecordText(source->GetRecord(), "Info"));
  }
  ExchangeData(FALSE);
  ComputeCategory();
}

void CConcur::ApplyHandisportInfo(const CString& info) {
  CStringArray p;
  SplitString(info, p, '|', true);
  const int n = p.GetSize();
  CSqlRecord& record = Resultat()->GetRecord();
  if (n >= 2) {
    record.SetString("Equipe", p[0]);
    record.SetString("Groupe", p[1]);
  }
  if (n >= 3) record.SetString("Point", p[2]);
  CString classe = n > 7 ? p[6] : CString();
  if (m_discipline == "GS" && n >= 8) classe = p[7];
  if (m_discipline == "SG" && n >= 9) classe = p[8];
  if (m_discipline == "DH" && n >= 10) classe = p[9];
  if (m_discipline == "SC" && n > 9) classe = p[9] + "/" + p[6];
  if (classe.IsEmpty())
    record.SetNull("Critere");
  else
    record.SetString("Critere", classe);
}

void CConcur::CopyBirthDate(const CSqlRecord& competitor, CSqlRecord& person) {
  const int date = competitor.Find("Date_naissance");
  const int naissance = person.Find("Naissance");
  if (naissance < 0) return;
  if (m_fullBirthDate && date >= 0 && !competitor.IsNullAt(date)) {
    CString iso;
    competitor.GetValueAt(date)->Format(iso, "%4Y-%2M-%2D");
    person.GetValueAt(naissance)->Set(iso);
    return;
  }
  const CString an = RecordText(competitor, "An");
  if (an.GetLength() == 4)
    person.GetValueAt(naissance)->Set(an + "-01-01");
  else
    person.SetNullAt(naissance);
}

int CConcur::CheckPupilFields() {
  const CSqlRecord& record = Resultat()->GetRecord();
  struct Need {
    const char* column;
    const char* message;
    UINT control;
  } needs[] = {{"Nom", "Le Nom est vide ! ", IDC_CONCUR_NOM},
               {"Prenom", "Le Prénom est vide ! ", IDC_CONCUR_PRENOM},
               {"Sexe", "La zone Sexe n'est pas renseignée ! ", IDC_CONCUR_SEXE},
               {"An", "La zone Année de Naissance est vide ! ", IDC_CONCUR_AN}};
  for (const Need& n : needs)
    if (RecordText(record, n.column).IsEmpty()) {
      ShowMessageBox(cp1252::FromUtf8(n.message).c_str(), "Création Coureur"_w);
      GotoDlgCtrl(GetDlgItem(n.control));
      return 0;
    }
  return 1;
}

int CConcur::CreatePistaraPupil() {
  if (!CheckPupilFields()) return 0;
  CSqlRecord& record = Resultat()->GetRecord();
  const CSqlRecord* address = Adresse() ? &Adresse()->GetRecord() : nullptr;
  // The country is the address's country, not its phone number.
  CString pays = RecordText(record, "Nation");
  if (pays.IsEmpty() && address) pays = RecordText(*address, "Pays");
  if (pays.IsEmpty()) pays = "FRA";
  CString code = RecordText(record, "Code_coureur");
  CString number;
  if (code.GetLength() == 13) {
    number = code.Mid(3);
  } else {
    m_base->LoadExpediteurKle();
    CSqlTable* expediteur = m_base->GetTable("Expediteur");
    if (!expediteur || std::atoi(RecordText(expediteur->GetRecord(), "Comite")) < 1) {
      ShowMessageBox(
          "Le Code de l'K.L.E. n'a pas été renseigné (Menu Configuration K.L.E. / Discipline et Medaille ...) \n"
          "Attribution du Numéro de Pistara Impossible !"_w,
          "Information Concurrent");
      return 0;
    }
    std::unique_ptr<CVirtualTableCoureur> homonyms(SearchSupportList(false));
    if (homonyms && homonyms->GetNbRows() > 0 &&
        ShowMessageBox("Des Homonymes existent, Voulez vous vraiment créer un nouvel adhérent !"_w, "Information Pistara",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return 0;
    CImportation job(m_hWnd, m_base);
    bool fromServer = false;
    number = FormatUnsigned(CEchange::GetNumeroPistara(&job, fromServer));
    code = CString("KLE") + (fromServer ? "" : "***") + number;
    record.SetString("Code_coureur", code);
  }
  CSqlTable* pistara = m_base->GetTable("Pistara");
  if (!pistara) return 0;
  CSqlRecord& pupil = pistara->GetRecord();
  pupil.SetNullAll();
  SetFieldText(pupil, "Code", number);
  for (const char* column : {"Nom", "Prenom", "Sexe"}) SetFieldText(pupil, column, RecordText(record, column));
  SetFieldText(pupil, "Titre", RecordText(record, "Sexe") == "M" ? "1" : "2");
  CopyBirthDate(record, pupil);
  SetFieldText(pupil, "Point", RecordText(record, "Point"));
  if (address)
    for (const char* column : {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville"})
      SetFieldText(pupil, column, RecordText(*address, column));
  SetFieldText(pupil, "Pays", pays);
  if (!SavePupilAsMember(m_base, *pistara)) {
    ShowMessageBox("Création de l'élève impossible : rien n'a été écrit ! "_w, "Information Concurrent",
                   MB_ICONEXCLAMATION);
    return 0;
  }
  return 1;
}

void CConcur::UpdatePistaraPupil() {
  const int row = CurrentRow();
  CSqlTable* table = Resultat();
  if (m_activite != "KLE" || row < 0 || !table) return;
  const CString code = table->GetString("Code_coureur", row);
  if (code.Left(3) != "KLE") return;
  CSqlTable* pistara = m_base->GetTable("Pistara");
  if (!pistara) return;
  const CString number = code.Mid(3);
  CSqlRecord& pupil = pistara->GetRecord();
  LoadPupilByCode(m_base, pupil, number);
  const CSqlRecord& record = table->GetRecord();
  const CSqlRecord* address = Adresse() ? &Adresse()->GetRecord() : nullptr;
  SetFieldText(pupil, "Code", number);
  for (const char* column : {"Nom", "Prenom", "Sexe", "Point"}) SetFieldText(pupil, column, RecordText(record, column));
  const CString an = RecordText(record, "An");
  // The year-first text read as it is written, not through the day-first display format.
  const int naissance = pupil.Find("Naissance");
  if (naissance >= 0 && an.GetLength() == 4)
    pupil.GetValueAt(naissance)->Set(an + "-01-01");
  else if (naissance >= 0)
    pupil.SetNullAt(naissance);
  const CString discipline = m_discipline;
  const std::pair<const char*, const char*> tests[] = {{"B", "Point_bravane"}, {"K", "Point_korval"}, {"T", "Point_talpin"}};
  for (const auto& [letter, column] : tests)
    if (discipline == letter) SetFieldText(pupil, column, RecordText(record, "Point"));
  CString pays = RecordText(record, "Nation");
  if (pays.IsEmpty() && address) pays = RecordText(*address, "Pays");
  SetFieldText(pupil, "Pays", pays);
  if (address)
    for (const char* column : {"Adresse1", "Adresse2", "Adresse3", "Code_postal", "Ville"})
      SetFieldText(pupil, column, RecordText(*address, column));
  SavePupilPoints(m_base, *pistara);
}
