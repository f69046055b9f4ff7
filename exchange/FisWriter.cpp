// The FIS XML results file of an event: the race header, the race block of
// the activity with its officials, runs and race information, and the
// classified and not classified competitors of the race's results table.

#include <algorithm>
#include <memory>
#include <vector>

#include "exchange/Echange.h"
#include "exchange/FisCodes.h"
#include "exchange/FisXml.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

const char* const kVersion = "21.1f";

// A code that may stand in a file name: letters and digits only.
bool IsPlainCode(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// The number of decimals a time format shows.
int TimeDecimals(const CString& format) {
  if (format.Find("%3f") >= 0) return 3;
  if (format.Find("%2f") >= 0) return 2;
  if (format.Find("%1f") >= 0) return 1;
  return 0;
}

}  // namespace


void AddUtf8Content(XmlElement* element, const char* text) {
  element->AddContent(AnsiToUtf8Text(text ? text : ""));
}

XmlElement* AddTextElement(XmlElement* parent, const char* name, const char* text) {
  auto* element = new XmlElement(parent, name);
  AddUtf8Content(element, text);
  parent->AddElement(element);
  return element;
}

XmlElement* AddElement(XmlElement* parent, const char* name) {
  auto* element = new XmlElement(parent, name);
  parent->AddElement(element);
  return element;
}

// The writer's steps, over the job and its base.
class FisWriter {
 public:
  explicit FisWriter(CEchange& job) : m_job(job), m_base(*job.m_base) {}

  bool Write();

 private:
  // One race's document at the path.
  bool WriteDocument(const CString& path);
  // The race's codex as the header carries it.
  CString Codex() const;
  // The file of the race: named from the nation and the codex when both are
  // known, otherwise the job's file (with the race number after the first).
  CString DocumentPath(int index) const;
  // Only the competitors of the current race, ranked among themselves.
  void KeepRaceCompetitors(CSqlTableChrono& results);
  // A time cell as FIS files write it; a status keeps its word.
  CString Time(const char* column, int row);
  // A points cell without the blanks of its display ("0.00").
  CString Points(const char* column, int row) {
    CString text = Results().GetString(column, row);
    text.Trim();
    return text;
  }
  CString Prefix() const { return m_job.m_prefix; }
  CString Evenement(const char* c) const { return m_base.GetEvenementText(c); }
  CString Epreuve(const char* c) const { return m_base.GetEpreuveText(c); }
  // A number as the file's decimals are written: the column's padding off.
  static CString Trimmed(CString text) {
    text.Trim();
    return text;
  }
  CString Cell(const char* table, const char* column) const {
    const CSqlTable* t = m_base.GetTable(table);
    return t ? RecordText(t->GetRecord(), column) : CString();
  }
  CString DateCell(const char* table, const char* column) const {
    const CSqlTable* t = m_base.GetTable(table);
    const CSqlData* v = t ? t->GetRecord().GetValue(column) : nullptr;
    return v && !v->IsNull() ? v->Text("%2D/%2M/%4Y") : CString();
  }
  CString Activite() const { return m_base.GetCodeActivite(); }
  bool NordicFamily() const { return IsActiviteNordique(Activite()) || Activite() == "FS"; }

  void WriteRaceheader(XmlElement* root);
  void WriteTechnicalDelegates(XmlElement* header);
  void WriteOfficiels(XmlElement* block);
  void WriteOfficielsAlpine(XmlElement* block);
  void WriteOfficielsNordique(XmlElement* block);
  void WriteOfficiel(XmlElement* block, const char* table, const char* function, const char* name,
                     const char* code, const char* nation);
  void WriteCourse(XmlElement* block, int run);
  void WriteRaceAlpine(XmlElement* root);
  void WriteRaceCC(XmlElement* root);
  void WriteRaceBH(XmlElement* root);
  void WriteRaceSB(XmlElement* root);
  void WriteRaceFS(XmlElement* root);
  bool WriteEventCopy(XmlElement* root);
  void WriteRaceinfoNordic(XmlElement* block, const char* name, bool biathlon);
  // The results table of the event, owned by the job until the end.
  CSqlTableChrono& Results();
  void WriteCompetitors(XmlElement* classified, XmlElement* notClassified, const char* rankColumn,
                        void (FisWriter::*ranked)(XmlElement*, int));
  void WriteRanked(XmlElement* container, int row);
  void WriteRankedSB(XmlElement* container, int row);
  void WriteRankedFS(XmlElement* container, int row);
  void WriteRankedMoguls(XmlElement* container, int row);
  void WriteNotRanked(XmlElement* container, int row);
  void WriteNotRankedMoguls(XmlElement* container, int row);
  void WriteCompetitor(XmlElement* entry, int row);
  void WriteResult(XmlElement* entry, int row);

  CEchange& m_job;
  CBase& m_base;
  int m_runs = 1;
  int m_race = 1;
  int m_races = 1;
  std::vector<CString> m_paths;  // the files written by this export
};

CString FisWriter::Codex() const {
  CString codex = Epreuve("Fichier_transfert");
  if (Epreuve("Code_entite") == "FIS") {
    if (codex.IsEmpty()) codex = Epreuve("Fichier_transfert_int");
    codex = GetCodexDigits(codex);
  }
  return codex;
}

CString FisWriter::DocumentPath(int index) const {
  CString given = m_job.GetFileName();
  const CString nation = Evenement("Code_nation"), codex = Codex();
  if (IsPlainCode(nation) && IsPlainCode(codex)) {
    const CString named = GetDriveAndDir(given) + nation + codex + ".xml";
    // Two races of one codex (a codex typed twice) must not share a file:
    // the later one would overwrite the earlier.
    if (std::find(m_paths.begin(), m_paths.end(), named) == m_paths.end()) return named;
    given = named;
  } else if (index == 0) {
    return given;
  }
  const CString folder = GetDriveAndDir(given);
  const CString name = given.Mid(folder.GetLength());
  const int dot = name.ReverseFind('.');
  const CString race = FormatInt("_%-d", m_race);
  return folder + (dot > 0 ? name.Left(dot) + race + name.Mid(dot) : name + race);
}

void FisWriter::KeepRaceCompetitors(CSqlTableChrono& results) {
  if (m_races < 2) return;
  CString filter = m_base.BuildFiltreCategorie(m_base.GetCodeEvenement(), m_race);
  const CString sexe = Epreuve("Sexe");
  if (filter.IsEmpty() && (sexe == "M" || sexe == "F")) filter = " Sexe = '" + sexe + "' ";
  if (filter.IsEmpty()) return;
  results.m_filtre = filter;
  results.ApplyCategFilter();
}

CString FisWriter::Time(const char* column, int row) {
  CSqlTableChrono& results = Results();
  const int c = results.FindColumn(column);
  if (c < 0) return CString();
  const int32_t value = results.GetLong(column, row);
  if (value <= 0) return results.GetString(column, row);
  return FormatFisTime(value, TimeDecimals(results.GetFormatAt(c)));
}

void FisWriter::WriteRaceheader(XmlElement* root) {
  const CString activite = Activite();
  m_job.m_prefix = GetFisSector(activite, Epreuve("Code_grille_categorie"));
  XmlElement* header = AddElement(root, "Raceheader");
  header->AddVariable("Sector", m_job.m_prefix);
  header->AddVariable("Sex", GetFisSex(Epreuve("Sexe")));
  header->AddVariable("VSN_Homologation",
                      Epreuve("Codex_obligatoire") == "O" && Epreuve("Code_gestion") == "12" ? "OUI" : "NON");
  header->AddVariable("VSN_Entite", Epreuve("Code_entite"));

  AddTextElement(header, "Season", Epreuve("Code_saison"));
  const CString codex = Codex();
  if (codex.IsEmpty()) AfxMessageBox("Attention Codex Vide !", MB_OK);
  AddTextElement(header, "Codex", codex);
  AddTextElement(header, "Nation", Evenement("Code_nation"));
  AddTextElement(header, "VSN_Comite", Evenement("Code_comite"));
  AddTextElement(header, "VSN_Club", Evenement("Club"));
  const CSqlTable* epreuves = m_base.GetTable("Epreuve");
  if (epreuves) {
    m_base.LoadDisciplineEpreuve(epreuves->GetRecord());
    m_base.LoadRegroupementEpreuve(epreuves->GetRecord());
  }
  const CString discipline =
      activite == "ALP" ? Cell("Discipline", "Code_international") : Epreuve("Code_discipline");
  AddTextElement(header, "Discipline", GetFisDiscipline(discipline, activite));
  AddTextElement(header, "Category", Cell("Regroupement", "Code_international"));
  AddTextElement(header, "Type", "Official");
  XmlElement* date = AddElement(header, "Racedate");
  const CSqlData* day = epreuves ? epreuves->GetRecord().GetValue("Date_epreuve") : nullptr;
  const bool dated = day && !day->IsNull();
  AddTextElement(date, "Day", dated ? day->Text("%2D") : CString());
  AddTextElement(date, "Month", dated ? day->Text("%2M") : CString());
  AddTextElement(date, "Year", dated ? day->Text("%4Y") : CString());
  AddTextElement(header, "Eventname", Evenement("Nom"));
  AddTextElement(header, "Place", Evenement("Station"));
  AddTextElement(header, "VSN_GrilleCategorie", Epreuve("Code_grille_categorie"));
  AddTextElement(header, "VSN_Categorie", Epreuve("Code_categorie"));
  AddTextElement(header, "VSN_Niveau", Epreuve("Code_niveau"));
  AddTextElement(header, "VSN_Regroupement", Epreuve("Code_regroupement"));
  AddTextElement(header, "VSN_Liste_Support", Evenement("Code_liste"));
  AddTextElement(header, "VSN_Homologation_Date", DateCell("Epreuve", "Date_calendrier"));
  AddTextElement(header, "VSN_Homologation_Commentaire", Cell("Epreuve_Transfert", "Commentaire"));
  AddTextElement(header, "VSN_Homologation_Date_transmission",
                 DateCell("Evenement_Transfert", "Date_transmission"));
  AddTextElement(header, "VSN_Homologation_Heure_transmission",
                 Cell("Evenement_Transfert", "Heure_transmission"));
  AddTextElement(header, "VSN_Homologation_Qualite_transmetteur",
                 Cell("Evenement_Transfert", "Qualite_transmetteur"));
  AddTextElement(header, "VSN_Logiciel", CString("NIVALO ") + kVersion);
  AddTextElement(header, "VSN_Organisateur", Evenement("Organisateur"));
  AddTextElement(header, "VSN_Commentaire", Evenement("Commentaire"));
  WriteTechnicalDelegates(header);
}

void FisWriter::WriteTechnicalDelegates(XmlElement* header) {
  const int code = m_base.GetCodeEvenement();
  const bool nordic = NordicFamily();
  if (nordic)
    m_base.LoadEpreuveNordique(code, m_race);
  else
    m_base.LoadEpreuveAlpine(code, m_race);
  const char* table = nordic ? "Epreuve_Nordique" : "Epreuve_Alpine";
  auto td = [&](const char* function, const char* code, const char* name, const char* nation) {
    XmlElement* entry = AddElement(header, "TD");
    entry->AddVariable("Function", function);
    AddTextElement(entry, "Tdnumber", Cell(table, code));
    AddTextElement(entry, "Tdlastname", Cell(table, name));
    AddTextElement(entry, "Tdfirstname", "");
    AddTextElement(entry, "Tdnation", Cell(table, nation));
  };
  td("Delegate", "Code_dt", "Nom_dt", "Code_Nation_dt");
  if (nordic)
    td("Assistant", "Code_assistant", "Nom_assistant", "Code_nation_assistant");
  else
    td("Assistant", "Code_arbitre_assistant", "Nom_arbitre_assistant", "Code_nation_arbitre_ass");
}

void FisWriter::WriteOfficiel(XmlElement* block, const char* table, const char* function,
                              const char* name, const char* code, const char* nation) {
  XmlElement* entry = AddElement(block, "VSN_Officiel");
  entry->AddVariable("VSN_Fonction", function);
  AddTextElement(entry, "VSN_Identite", Cell(table, name));
  AddTextElement(entry, "VSN_Code", Cell(table, code));
  AddTextElement(entry, "VSN_Nation", Cell(table, nation));
}

void FisWriter::WriteOfficielsAlpine(XmlElement* block) {
  const char* t = "Epreuve_Alpine";
  WriteOfficiel(block, t, "VSN_DT", "Nom_dt", "Code_dt", "Code_Nation_dt");
  WriteOfficiel(block, t, "VSN_ARBITRE", "Nom_arbitre", "Code_arbitre", "Code_nation_arbitre");
  WriteOfficiel(block, t, "VSN_ARBITRE_ASSISTANT", "Nom_arbitre_assistant", "Code_arbitre_assistant",
                "Code_nation_arbitre_ass");
  WriteOfficiel(block, t, "VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_directeur_epreuve",
                "Code_nation_directeur_epreuve");
  WriteOfficiel(block, t, "VSN_CHRONOMETREUR", "Nom_chronometreur", "Code_chronometreur",
                "Code_Nation_chronometreur");
  WriteOfficiel(block, t, "VSN_JUGE_DEPART", "Nom_juge_depart", "Code_juge_depart", "Code_Nation_juge_depart");
  WriteOfficiel(block, t, "VSN_JUGE_ARRIVEE", "Nom_juge_arrivee", "Code_juge_arrivee", "Code_Nation_juge_arrivee");
  WriteOfficiels(block);
}

void FisWriter::WriteOfficielsNordique(XmlElement* block) {
  const char* t = "Epreuve_Nordique";
  WriteOfficiel(block, t, "VSN_DT", "Nom_dt", "Code_dt", "Code_Nation_dt");
  WriteOfficiel(block, t, "VSN_DT_ADJOINT", "Nom_assistant", "Code_assistant", "Code_nation_assistant");
  WriteOfficiel(block, t, "VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_directeur_epreuve",
                "Code_nation_directeur_epreuve");
  WriteOfficiel(block, t, "VSN_CHEF_PISTE", "Nom_chef_piste", "Code_chef_piste", "Code_nation_chef_piste");
  WriteOfficiel(block, t, "VSN_CHEF_TIR", "JugeA", "Code_jugeA", "Code_nation_jugeA");
  WriteOfficiel(block, t, "VSN_JURY", "JugeB", "Code_jugeB", "Code_nation_jugeB");
  WriteOfficiel(block, t, "VSN_JUGE_ARRIVEE", "JugeC", "Code_jugeC", "Code_nation_jugeC");
  WriteOfficiel(block, t, "VSN_CHRONOMETREUR", "JugeD", "Code_jugeD", "Code_nation_jugeD");
  WriteOfficiel(block, t, "VSN_RESP_MEDICAL", "Nom_medecin", "Code_medecin", "Code_nation_medecin");
  WriteOfficiels(block);
}

void FisWriter::WriteOfficiels(XmlElement* block) {
  m_base.LoadTableEpreuve("Evenement_Officiel", m_base.GetCodeEvenement(), -1);
  const CSqlTable* officiels = m_base.GetTable("Evenement_Officiel");
  if (!officiels) return;
  for (int r = 0; r < officiels->GetNbRows(); ++r) {
    XmlElement* entry = AddElement(block, "VSN_Officiel");
    entry->AddVariable("VSN_Fonction", officiels->GetString("Fonction", r));
    AddTextElement(entry, "VSN_Identite", officiels->GetString("Identite", r));
    AddTextElement(entry, "VSN_Code", officiels->GetString("Code_coureur", r));
    AddTextElement(entry, "VSN_Nation", officiels->GetString("Nation", r));
  }
}

void FisWriter::WriteCourse(XmlElement* block, int run) {
  const int code = m_base.GetCodeEvenement();
  m_base.LoadEpreuveAlpineManche(code, run, m_race);
  const char* t = "Epreuve_Alpine_Manche";
  XmlElement* course = AddElement(block, "Course");
  course->AddVariable("Run", FormatInt("%-d", run));
  const CSqlTable* manche = m_base.GetTable(t);
  const CSqlData* piste = manche ? manche->GetRecord().GetValue("Code_piste") : nullptr;
  CString homologation;
  if (piste && !piste->IsNull() && m_base.LoadPiste("ALP", piste->GetLong()))
    homologation = Cell("Pistes", Evenement("Code_entite") == "FIS" ? "Homologation_fis" : "Homologation_vsn");
  AddTextElement(course, "Homologation", homologation);

  const CString traceur = Cell(t, "Nom_traceur");
  const int blank = traceur.Find(' ');
  XmlElement* setter = AddElement(course, "Coursesetter");
  AddTextElement(setter, "Lastname", blank > 0 ? traceur.Mid(blank + 1) : CString());
  AddTextElement(setter, "Firstname", blank > 0 ? traceur.Left(blank) : traceur);
  AddTextElement(setter, "Nation", Cell(t, "Code_nation_traceur"));
  const CSqlData* start = manche ? manche->GetRecord().GetValue("Heure_depart") : nullptr;
  AddTextElement(course, "Starttime", start && !start->IsNull() ? FormatFisStartTime(start->GetLong()) : CString());
  AddTextElement(course, "Gates", Cell(t, "Nombre_de_portes"));
  AddTextElement(course, "Turninggates", Cell(t, "Changement_de_directions"));
  AddTextElement(course, "Startelev", Cell(t, "Altitude_Depart"));
  AddTextElement(course, "Finishelev", Cell(t, "Altitude_Arrivee"));
  AddTextElement(course, "Length", Cell(t, "Longueur"));
  XmlElement* vsnTraceur = AddElement(course, "VSN_Traceur");
  AddTextElement(vsnTraceur, "VSN_Traceur_Matric", Cell(t, "Matricule_traceur"));
  AddTextElement(vsnTraceur, "VSN_Traceur_Identite", traceur);
  AddTextElement(vsnTraceur, "VSN_Traceur_Nation", Cell(t, "Code_nation_traceur"));

  m_base.LoadOuvreursManche(code, m_race, run);
  if (const CSqlTable* ouvreurs = m_base.GetTable("Epreuve_Alpine_Manche_Ouvreur")) {
    for (int r = 0; r < ouvreurs->GetNbRows(); ++r) {
      XmlElement* ouvreur = AddElement(course, "VSN_Ouvreur");
      AddTextElement(ouvreur, "VSN_Ouvreur_Matric", ouvreurs->GetString("Matric", r));
      AddTextElement(ouvreur, "VSN_Ouvreur_Identite", ouvreurs->GetString("Nom", r));
      AddTextElement(ouvreur, "VSN_Ouvreur_Nation", ouvreurs->GetString("Nation", r));
    }
  }
}

CSqlTableChrono& FisWriter::Results() {
  if (!m_job.m_results) {
    m_job.m_results = new CSqlTableChrono(&m_base, true);
    KeepRaceCompetitors(*m_job.m_results);
  }
  return *m_job.m_results;
}

void FisWriter::WriteRaceAlpine(XmlElement* root) {
  const CString& p = m_job.m_prefix;
  m_base.LoadEpreuveAlpine(m_base.GetCodeEvenement(), m_race);
  XmlElement* block = AddElement(root, p + "_race");
  auto jury = [&](const char* function, const char* name, const char* nation) {
    XmlElement* entry = AddElement(block, "Jury");
    entry->AddVariable("Function", function);
    AddTextElement(entry, "Jurylastname", Cell("Epreuve_Alpine", name));
    AddTextElement(entry, "Juryfirstname", "");
    AddTextElement(entry, "Jurynation", Cell("Epreuve_Alpine", nation));
  };
  jury("Referee", "Nom_arbitre", "Code_nation_arbitre");
  jury("Chiefrace", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve");
  jury("AssistantReferee", "Nom_arbitre_assistant", "Code_nation_arbitre_ass");
  WriteOfficielsAlpine(block);
  for (int run = 1; run <= m_runs; ++run) WriteCourse(block, run);
  if (m_runs < 1) m_base.LoadEpreuveAlpineManche(m_base.GetCodeEvenement(), 1, m_race);

  XmlElement* info = AddElement(block, p + "_raceinfo");
  AddTextElement(info, "Snow", Cell("Epreuve_Alpine", "Neige_course"));
  AddTextElement(info, "Weather", Cell("Epreuve_Alpine", "Meteo_course"));
  AddTextElement(info, "Temperatureatstart", Cell("Epreuve_Alpine", "Temperature_neige_depart"));
  AddTextElement(info, "Temperatureatfinish", Cell("Epreuve_Alpine", "Temperature_neige_arrivee"));
  AddTextElement(info, "Timingby", Cell("Epreuve_Alpine", "Homologation_chrono"));
  AddTextElement(info, "Dataprocessingby", CString("NIVALO version ") + kVersion);
  AddTextElement(info, "Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  AddTextElement(info, "Appliedpenalty", Trimmed(Epreuve("Penalite_appliquee")));
  AddTextElement(info, "Calculatedpenalty", Trimmed(Epreuve("Penalite_calculee")));
  AddTextElement(info, "Fvalue", Cell("Discipline", "Facteur_f"));
  AddTextElement(info, "VSN_Alt_depart", Cell("Epreuve_Alpine_Manche", "Altitude_Depart"));
  AddTextElement(info, "VSN_Alt_arrivee", Cell("Epreuve_Alpine_Manche", "Altitude_Arrivee"));
  if (Epreuve("Code_discipline") == "CS")
    AddTextElement(info, "VSN_Combisaut_Discipline", Cell("Epreuve_Alpine", "Info"));

  XmlElement* classified = AddElement(block, p + "_classified");
  XmlElement* notClassified = AddElement(block, p + "_notclassified");
  Results();
  WriteCompetitors(classified, notClassified, "Tps", &FisWriter::WriteRanked);
}

void FisWriter::WriteRaceinfoNordic(XmlElement* block, const char* name, bool biathlon) {
  XmlElement* info = AddElement(block, name);
  AddTextElement(info, "Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  AddTextElement(info, "Appliedpenalty", Trimmed(Epreuve("Penalite_appliquee")));
  AddTextElement(info, "Calculatedpenalty", Trimmed(Epreuve("Penalite_calculee")));
  AddTextElement(info, "VSN_Distance", Epreuve("Distance"));
  AddTextElement(info, "VSN_Point_haut", Epreuve("Point_haut"));
  AddTextElement(info, "VSN_Point_bas", Epreuve("Point_bas"));
  AddTextElement(info, "VSN_Montee_tot", Epreuve("Montee_tot"));
  AddTextElement(info, "VSN_Montee_maxi", Epreuve("Montee_maxi"));
  if (biathlon) {
    AddTextElement(info, "VSN_Tir", Epreuve("Tir"));
    AddTextElement(info, "VSN_Penalite_tir", Epreuve("Penalite_tir"));
  }
  AddTextElement(info, "Fvalue", Cell("Discipline", "Facteur_f"));
}

void FisWriter::WriteRaceCC(XmlElement* root) {
  m_base.LoadEpreuveNordique(m_base.GetCodeEvenement(), m_race);
  XmlElement* block = AddElement(root, "CC_race");
  WriteOfficielsNordique(block);
  auto jury = [&](const char* function, const char* name, const char* nation) {
    XmlElement* entry = AddElement(block, "Jury");
    entry->AddVariable("Function", function);
    AddTextElement(entry, "Jurylastname", Cell("Epreuve_Nordique", name));
    AddTextElement(entry, "Juryfirstname", "");
    AddTextElement(entry, "Jurynation", Cell("Epreuve_Nordique", nation));
  };
  jury("RaceDirector", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve");
  jury("RaceDirectorAssistant", "Nom_assistant", "Code_nation_assistant");
  WriteRaceinfoNordic(block, "CC_raceinfo", false);
  XmlElement* classified = AddElement(block, "CC_classified");
  XmlElement* notClassified = AddElement(block, "CC_notclassified");
  // A sprint is ranked by its heats.
  if (IsDisciplineParallele("FOND", Epreuve("Code_discipline"), false)) Results().ComputeQualifFinal(false);
  WriteCompetitors(classified, notClassified, "Tps", &FisWriter::WriteRanked);
}

void FisWriter::WriteRaceBH(XmlElement* root) {
  m_base.LoadEpreuveNordique(m_base.GetCodeEvenement(), m_race);
  XmlElement* block = AddElement(root, "BH_race");
  WriteOfficielsNordique(block);
  WriteRaceinfoNordic(block, "BH_raceinfo", true);
  XmlElement* classified = AddElement(block, "BH_classified");
  XmlElement* notClassified = AddElement(block, "BH_notclassified");
  Results();
  WriteCompetitors(classified, notClassified, "Tps", &FisWriter::WriteRanked);
}

void FisWriter::WriteRaceSB(XmlElement* root) {
  m_base.LoadEpreuveAlpine(m_base.GetCodeEvenement(), m_race);
  XmlElement* block = AddElement(root, "SB_race");
  WriteOfficielsAlpine(block);
  XmlElement* info = AddElement(block, "SB_raceinfo");
  AddTextElement(info, "Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  AddTextElement(info, "Appliedscale", Epreuve("Penalite_appliquee"));
  AddTextElement(info, "DisciplineforFispoints", Epreuve("Code_discipline"));
  XmlElement* classified = AddElement(block, "SB_classified");
  XmlElement* notClassified = AddElement(block, "SB_notclassified");
  CSqlTableChrono& results = Results();
  const CString discipline = Epreuve("Code_discipline");
  // The parallel disciplines are ranked by their heats, the judged ones by
  // their marks, before the points.
  if (IsDisciplineParallele(Activite(), discipline, false)) results.ComputeQualifFinal(false);
  if (IsDisciplineSlalomParallele(discipline, Activite())) results.ComputeQualifFinal(false);
  if (IsDisciplineHalfPipe(discipline, Activite())) results.ComputeNotation();
  results.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  WriteCompetitors(classified, notClassified, "Clt", &FisWriter::WriteRankedSB);
}

void FisWriter::WriteRaceFS(XmlElement* root) {
  XmlElement* block = AddElement(root, "FS_race");
  AddElement(block, "FS_raceinfo");
  XmlElement* classified = AddElement(block, "FS_classified");
  XmlElement* notClassified = AddElement(block, "FS_notclassified");
  CSqlTableChrono& results = Results();
  const bool moguls = Epreuve("Code_discipline").Left(2) == "BO";
  if (moguls) {
    results.ComputeBosse();
    WriteCompetitors(classified, notClassified, "Bosse_Clt", &FisWriter::WriteRankedMoguls);
    return;
  }
  const CString discipline = Epreuve("Code_discipline");
  if (IsDisciplineParallele(Activite(), discipline, false)) {
    results.ComputeQualifFinal(false);
    for (int r = 0; r < results.GetNbRows(); ++r)
      if (results.GetLong("Tps", r) < 0) results.SetLong("Clt", r, -1);
  }
  if (IsDisciplineSlalomParallele(discipline, Activite())) results.ComputeQualifFinal(false);
  if (IsDisciplineHalfPipe(discipline, Activite())) results.ComputeNotation();
  results.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  WriteCompetitors(classified, notClassified, "Clt", &FisWriter::WriteRankedFS);
}

void FisWriter::WriteCompetitors(XmlElement* classified, XmlElement* notClassified, const char* rankColumn,
                                 void (FisWriter::*ranked)(XmlElement*, int)) {
  CSqlTableChrono& results = Results();
  const bool moguls = ranked == &FisWriter::WriteRankedMoguls;
  for (int r = 0; r < results.GetNbRows(); ++r) {
    if (results.GetLong(rankColumn, r) > 0)
      (this->*ranked)(classified, r);
    else if (moguls)
      WriteNotRankedMoguls(notClassified, r);
    else
      WriteNotRanked(notClassified, r);
  }
}

void FisWriter::WriteCompetitor(XmlElement* entry, int row) {
  CSqlTableChrono& results = Results();
  XmlElement* competitor = AddElement(entry, "Competitor");
  const CString code = results.GetString("Code_coureur", row);
  XmlElement* fiscode = AddTextElement(competitor, "Fiscode", code.GetLength() > 3 ? code.Mid(3) : CString());
  fiscode->AddVariable("VSN_Origine", code.Left(3));
  AddTextElement(competitor, "Lastname", results.GetString("Nom", row));
  AddTextElement(competitor, "Firstname", results.GetString("Prenom", row));
  AddElement(competitor, "Sex")->AddVariable("Sex", GetFisSex(results.GetString("Sexe", row)));
  AddTextElement(competitor, "Nation", results.GetString("Nation", row));
  AddTextElement(competitor, "Yearofbirth", results.GetString("An", row));
  AddTextElement(competitor, "VSN_Comite", results.GetString("Comite", row));
  AddTextElement(competitor, "VSN_Club", results.GetString("Club", row));
  AddTextElement(competitor, "VSN_Groupe", results.GetString("Groupe", row));
  AddTextElement(competitor, "VSN_Equipe", results.GetString("Equipe", row));
  AddTextElement(competitor, "VSN_Critere", results.GetString("Critere", row));
}

void FisWriter::WriteResult(XmlElement* entry, int row) {
  CSqlTableChrono& results = Results();
  const CString& p = m_job.m_prefix;
  const bool biathlon = p == "BH";
  XmlElement* result = AddElement(entry, p + "_result");
  AddTextElement(result, "Timerun1", Time("Tps1", row));
  if (biathlon) {
    AddTextElement(result, "VSN_Chrono1", Time("Tps_chrono1", row));
    AddTextElement(result, "VSN_Penalite1", results.GetString("Penalite1", row));
  }
  if (m_runs > 1) {
    AddTextElement(result, "Timerun2", Time("Tps2", row));
    if (biathlon) {
      AddTextElement(result, "VSN_Chrono2", Time("Tps_chrono2", row));
      AddTextElement(result, "VSN_Penalite2", results.GetString("Penalite2", row));
    }
  }
  for (int n = 1; n <= m_runs; ++n)
    AddTextElement(result, FormatInt("VSN_Timerun%-d", n), Time(FormatInt("Tps%-d", n), row));
  AddTextElement(result, "Totaltime", Time("Tps", row));
  AddTextElement(result, "Racepoints", Points("Pts", row));
}

void FisWriter::WriteRanked(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  const CString& p = m_job.m_prefix;
  // The cross-country containers are fixed; their entries are named after the prefix.
  const CString name = (p == "AL" || p == "MA" || p == "TM" || p == "SS") ? p + "_ranked"
                       : p == "BH"                                       ? CString("BH_ranked")
                                                                         : CString("CC_ranked");
  XmlElement* entry = AddElement(container, name);
  entry->AddVariable("Status", "QLF");
  AddTextElement(entry, "Rank", results.GetString("Clt", row));
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
  WriteResult(entry, row);
}

void FisWriter::WriteRankedSB(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  XmlElement* entry = AddElement(container, "SB_ranked");
  entry->AddVariable("Status", "QLF");
  AddTextElement(entry, "Rank", results.GetString("Clt", row));
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
  XmlElement* result = AddElement(entry, "SB_result");
  AddTextElement(result, "Totaltime", Time("Tps", row));
  AddTextElement(result, "Racepoints", Points("Pts", row));
  AddTextElement(result, "Level", results.GetString("Critere", row));
}

void FisWriter::WriteRankedFS(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  XmlElement* entry = AddElement(container, "FS_ranked");
  entry->AddVariable("Status", "QLF");
  AddTextElement(entry, "Rank", results.GetString("Clt", row));
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
  XmlElement* result = AddElement(entry, "FS_result");
  AddTextElement(result, "TotalScore", Points("Pts", row));
}

void FisWriter::WriteRankedMoguls(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  XmlElement* entry = AddElement(container, "FS_ranked");
  entry->AddVariable("Status", "QLF");
  AddTextElement(entry, "Rank", results.GetString("Bosse_Clt", row));
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
  XmlElement* result = AddElement(entry, "FS_result");
  if (results.GetLong("Bosse1_Clt", row) > 0) {
    AddTextElement(result, "Pointsdescend", Points("Bosse1_Pts", row));
    AddTextElement(result, "Level", "Final");
  } else {
    AddTextElement(result, "Level", "Qualification");
  }
}

void FisWriter::WriteNotRanked(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  const CString& p = m_job.m_prefix;
  XmlElement* entry = AddElement(container, p + "_notranked");
  entry->AddVariable("Status", GetFisStatus(results.GetLong("Tps", row)));
  CString run;
  for (int n = 1; n <= m_runs && run.IsEmpty(); ++n)
    if (results.GetLong(FormatInt("Tps%-d", n), row) < 1) run = FormatInt("%-d", n);
  AddTextElement(entry, "Run", run);
  for (int n = 1; n <= m_runs; ++n) {
    const CString column = FormatInt("Tps%-d", n);
    if (results.GetLong(column, row) > 0) AddTextElement(entry, FormatInt("VSN_Timerun%-d", n), Time(column, row));
  }
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
  AddTextElement(entry, p == "AL" ? "Gate" : "Reason", results.GetString("Dsq" + run, row));
}

void FisWriter::WriteNotRankedMoguls(XmlElement* container, int row) {
  CSqlTableChrono& results = Results();
  XmlElement* entry = AddElement(container, "FS_notranked");
  CString time = results.GetString("Bosse0_Time", row);
  time.MakeUpper();
  entry->AddVariable("Status", time == "ABS" ? "DNS" : time == "ABD" ? "DNF" : time == "DSQ" ? "DSQ" : "DNQ");
  AddTextElement(entry, "Bib", results.GetString("Dossard", row));
  WriteCompetitor(entry, row);
}

bool FisWriter::Write() {
  const int code = m_base.GetCodeEvenement();
  m_base.LoadEvenementTransfert(code);
  m_job.OpenProgress("Exportation Course XML ...");
  // One document per race; with several, each race in turn is the only
  // row of the cached races, so that everything reads it as the race.
  std::vector<int> races;
  if (CSqlTable* epreuves = m_base.GetTable("Epreuve")) {
    for (int r = 0; r < epreuves->GetNbRows(); ++r)
      races.push_back(epreuves->IsNull("Code_epreuve", r) ? r + 1 : epreuves->GetLong("Code_epreuve", r));
  }
  m_races = std::max<int>(1, static_cast<int>(races.size()));
  // Every competitor of the race, whatever run the last start list or
  // edition made the active one (a later run keeps only its starters).
  const int activeRun = m_base.GetManche();
  m_base.SetManche(1);
  bool ok = true;
  for (int i = 0; i < m_races; ++i) {
    m_race = races.empty() ? 1 : races[i];
    if (races.size() > 1) {
      m_base.LoadTableEpreuve("Epreuve", code, m_race);
      if (CSqlTable* epreuves = m_base.GetTable("Epreuve"); epreuves && epreuves->GetNbRows() > 0)
        epreuves->LoadRow(0);
    }
    m_base.LoadEpreuveTransfert(code, m_race);
    m_base.LoadEpreuveAlpineManche(code, 1, m_race);
    m_base.GetNombreManches();
    m_runs = m_base.GetNbManches();
    m_paths.push_back(DocumentPath(i));
    ok = WriteDocument(m_paths.back()) && ok;
  }
  if (races.size() > 1) m_base.LoadEpreuves(code);
  m_base.SetManche(activeRun);
  return ok;
}

bool FisWriter::WriteDocument(const CString& path) {
  if (Files::FileExists(path)) Files::RemoveFile(path);
  XmlDocument document;
  document.SetHeader(new XmlHeader(""));
  document.GetHeader()->SetEncoding("UTF-8");
  auto* root = new XmlElement(nullptr, "Fisresults");
  document.SetRootElement(root);
  m_job.LogMessage("Export Entête ..."_w);
  WriteRaceheader(root);
  m_job.LogMessage("Export Concurrents ...");
  const CString activite = Activite();
  if (activite == "ALP" || activite == "TM" || activite == "SS")
    WriteRaceAlpine(root);
  else if (activite == "FOND" || activite == "ROL")
    WriteRaceCC(root);
  else if (activite == "BIATH")
    WriteRaceBH(root);
  else if (activite == "SB")
    WriteRaceSB(root);
  else if (activite == "FS")
    WriteRaceFS(root);

  bool ok = true;
  if (GetProfileInt("XML", "CDATA", 0) != 0) ok = WriteEventCopy(root);
  m_job.LogMessage("Verification Intégrité des données ..."_w);
  if (!root->IntegrityTest() || !document.Save(path)) {
    m_job.LogError("Exportation XML impossible : le fichier "_w + path + " n'a pas pu être écrit !"_w);
    ok = false;
  }
  delete m_job.m_results;
  m_job.m_results = nullptr;
  if (ok) {
    m_job.LogMessage("Fichier " + path);
    m_job.LogMessage("");
    m_job.LogSuccess("Exportation XML OK ...");
  }
  return ok;
}

// The event save file of the event in the element "nivalo". The copy is
// held in UTF-8 like the rest of the file (its 8-bit text would make the
// document unreadable); the event's Reserve names the race it was made from.
bool FisWriter::WriteEventCopy(XmlElement* root) {
  XmlElement* copy = AddElement(root, "nivalo");
  CSqlTable* evenement = m_base.GetTable("Evenement");
  CSqlEngine* engine = m_base.GetEngine();
  if (!evenement || !engine) return false;
  evenement->GetRecord().SetString("Reserve", Epreuve("Code_epreuve"));
  const bool one = evenement->GetNbRows() > 0;
  if (one) evenement->GetRow(0)->CopyFrom(evenement->GetRecord());
  if (!one || !engine->Update(evenement, 0)) {
    m_job.LogError("Exportation XML impossible : la course n'a pas pu être mise à jour ..."_w);
    return false;
  }
  m_job.m_memoryText.Empty();
  m_job.m_directToFile = false;
  const bool written = m_job.WriteSav();
  m_job.m_directToFile = true;
  if (!written) return false;
  copy->AddCData(AnsiToUtf8Text(m_job.m_memoryText), 0);
  m_job.m_memoryText.Empty();
  return true;
}

bool CEchange::WriteFisresults() {
  if (!m_base) return false;
  FisWriter writer(*this);
  return writer.Write();
}
