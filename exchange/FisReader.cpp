// The FIS XML results reader: a FIS results document becomes a new event
// (never matched with an existing one) with its race, the race block of its
// activity, the officials, the runs and the competitors with their results.
//
// The event and race rows are written as the header is read. The
// competitors and their runs are gathered in memory while their lists are
// read and written together at the end of each list. The whole document is
// one transaction: a statement that fails, a number that does not fit its
// column or a competitor or bib given twice refuses the file, and nothing
// of it stays.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DataFileLoad.h"
#include "exchange/Echange.h"
#include "exchange/FisCodes.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

// Tables of the base's cache that belong to one event. Read empties them before it starts, and
// Import empties them again when it refuses the document, so a table that the reader begins to
// fill belongs in this list too.
const char* const kEmptied[] = {"Evenement",          "Epreuve",           "Epreuve_Alpine",
                                "Epreuve_Nordique",   "Epreuve_Alpine_Manche",
                                "Epreuve_Alpine_Manche_Ouvreur",           "Evenement_Officiel",
                                "Evenement_Transfert", "Epreuve_Transfert", "Resultat",
                                "Resultat_Manche"};
// Tables that start with one empty row. Set, Get and SetLong work on row 0, so without this row
// the header would have nothing to write into. The first run's row is among them because the race
// information may give its altitudes even when there is no Course element.
const char* const kOneRow[] = {"Evenement",        "Epreuve",           "Epreuve_Alpine", "Epreuve_Alpine_Manche",
                               "Epreuve_Nordique", "Evenement_Transfert", "Epreuve_Transfert"};

struct Officiel {
  const char* function;
  const char* name;
  const char* nation;
  const char* code;
};
const Officiel kOfficielsAlpine[] = {
    {"VSN_DT", "Nom_dt", "Code_Nation_dt", "Code_dt"},
    {"VSN_ARBITRE", "Nom_arbitre", "Code_nation_arbitre", "Code_arbitre"},
    {"VSN_ARBITRE_ASSISTANT", "Nom_arbitre_assistant", "Code_nation_arbitre_ass", "Code_arbitre_assistant"},
    {"VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"},
    {"VSN_JUGE_ARRIVEE", "Nom_juge_arrivee", "Code_Nation_juge_arrivee", "Code_juge_arrivee"},
    {"VSN_CHRONOMETREUR", "Nom_chronometreur", "Code_Nation_chronometreur", "Code_chronometreur"},
    {"VSN_JUGE_DEPART", "Nom_juge_depart", "Code_Nation_juge_depart", "Code_juge_depart"},
};
const Officiel kOfficielsNordique[] = {
    {"VSN_DT", "Nom_dt", "Code_Nation_dt", "Code_dt"},
    {"VSN_DT_ADJOINT", "Nom_assistant", "Code_nation_assistant", "Code_assistant"},
    {"VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"},
    {"VSN_CHEF_PISTE", "Nom_chef_piste", "Code_nation_chef_piste", "Code_chef_piste"},
    {"VSN_CHEF_TIR", "JugeA", "Code_nation_jugeA", "Code_jugeA"},
    {"VSN_JURY", "JugeB", "Code_nation_jugeB", "Code_jugeB"},
    {"VSN_JUGE_ARRIVEE", "JugeC", "Code_nation_jugeC", "Code_jugeC"},
    {"VSN_CHRONOMETREUR", "JugeD", "Code_nation_jugeD", "Code_jugeD"},
    {"VSN_RESP_MEDICAL", "Nom_medecin", "Code_nation_medecin", "Code_medecin"},
};

template <size_t N>
const Officiel* FindOfficiel(const Officiel (&table)[N], const CString& function) {
  // The comparison is exact, letter case included. Null means that the function has no place in
  // the race block; SetOfficiels then leaves the person in the officials' table alone.
  for (const Officiel& o : table)
    if (function == o.function) return &o;
  return nullptr;
}

}  // namespace

// Holds the state of one import and is made anew for each document. There are two ways to refuse:
// m_refused keeps the first bad value while the reading goes on, and m_failed records a statement
// that failed. Many of the reading methods return nothing, so Import looks at both marks before it
// commits. m_coureurs and m_dossards run on through the ranked and not ranked lists, so a second
// document needs a second reader.
class FisReader {
 public:
  // The job's base is dereferenced here, so ImportFisresults tests the base and its engine first.
  FisReader(CImportation& job) : m_job(job), m_base(*job.GetBase()), m_engine(m_base.GetEngine()) {}

  bool Import(XmlElement* root);

 private:
  bool Read(XmlElement* root);
  CSqlTable* T(const char* name) const { return m_base.GetTable(name); }
  CString Get(const char* table, const char* column) const {
    CSqlTable* t = T(table);
    return t ? t->GetString(column, 0) : CString();
  }
  // A cell of the table's row from the file's text, checked against its
  // column's type; a refused text refuses the file.
  void Set(const char* table, const char* column, const char* text) { Put(T(table), column, 0, text); }
  void Put(CSqlTable* t, const char* column, int row, const char* text) {
    // A table or column that this base does not have is passed over without refusing the file.
    const int c = t ? t->FindColumn(column) : -1;
    if (c >= 0 && !t->SetStringCheckedAt(c, row, text)) Refuse(*t->GetColumn(c), text);
  }
  // The same for a competitor's record.
  void Put(CSqlRecord& r, const char* column, const char* text) {
    const CString refused = CImportation::PutRecordText(r, column, text);
    if (m_refused.IsEmpty()) m_refused = refused;
  }
  void Refuse(const CSqlField& column, const char* text, const CString& row = CString()) {
    if (m_refused.IsEmpty()) m_refused = CImportation::RefusedValue(column, text, row);
  }
  void RefuseWith(const CString& reason) {
    if (m_refused.IsEmpty()) m_refused = reason;
  }
  // A whole number of the file for the column, `absent` when the text is
  // none; one that is no whole number refuses the file.
  int WholeNumber(bool given, const CString& text, const char* column, int absent) {
    // The flag is needed because Child and Attribute leave the text as it was when nothing is
    // found, so it may still hold the value of an earlier element. The text comes in by reference,
    // so a call may fill it in its first argument.
    if (!given || IsBlankText(text)) return absent;
    int32_t value = absent;
    if (!ReadLongNumber(text, value)) RefuseWith(CImportation::RefusedNumber(column, text));
    return value;
  }
  // A statement of the import: a failure is said once with the engine's
  // text, and refuses the file.
  bool Written(bool ok, const char* what) {
    // After the first failure the later ones add no lines. Callers may drop the result, since
    // m_failed stays set and Import then refuses the file.
    if (ok || m_failed) return ok;
    m_failed = true;
    m_job.LogSectionError(what);
    if (!m_engine->GetErrorText().IsEmpty()) m_job.LogError(m_engine->GetErrorText());
    return false;
  }
  // Every competitor and every bib once in the file.
  void CheckUnique(const CSqlRecord& r);
  void SetLong(const char* table, const char* column, int value) {
    if (CSqlTable* t = T(table)) t->SetLong(column, 0, value);
  }
  // An hour of the day written "18:00" (older files wrote it as a run time,
  // "1800:00.000", which the time's own entry reads); empty is none.
  void SetHour(const char* table, const char* column, const CString& text) {
    CSqlTable* t = T(table);
    const int c = t ? t->FindColumn(column) : -1;
    if (c < 0 || t->GetNbRows() == 0) return;
    // "18:00" gives 64800000. Midnight gives 0, which is not above 0, so it goes to SetString like
    // the older form.
    const int32_t hour = ParseFisStartTime(text);
    if (text.IsEmpty())
      t->SetNullAt(c, 0);
    else if (hour > 0)
      t->SetLong(column, 0, hour);
    else
      t->SetString(column, 0, text);
  }
  bool IsNull(const char* table, const char* column) const {
    CSqlTable* t = T(table);
    return !t || t->IsNull(column, 0);
  }
  // The text of a child element; false when there is none.
  static bool Child(XmlElement* e, const char* name, CString& text) {
    XmlElement* c = e->FindElementZ(name);
    if (!c) return false;
    text = CEchange::GetXmlContentText(c);
    return true;
  }
  static bool Attribute(XmlElement* e, const char* name, CString& text) {
    XmlVariable* v = e->FindVariableZ(name);
    if (!v) return false;
    text = CEchange::GetXmlText(v);
    return true;
  }
  // A node of a competitor list, kept flat by the document.
  struct Node {
    const XmlFlatNodes* nodes;
    int index;
    explicit operator bool() const { return index >= 0; }
    // An index of -1 stands for no node, and a search from it gives -1 again, so a missing element
    // can be searched further without a test. Attribute and Name have no such test and need a real
    // node.
    Node Find(const char* name) const { return {nodes, index < 0 ? -1 : nodes->FindChild(index, name)}; }
    const char* Name() const { return nodes->Name(index); }
  };
  static bool Child(Node e, const char* name, CString& text) {
    const Node c = e.Find(name);
    if (!c) return false;
    text = CEchange::GetXmlText(c.nodes->Text(c.index));
    return true;
  }
  static bool Attribute(Node e, const char* name, CString& text) {
    const char* value = e.nodes->Attribute(e.index, name);
    if (!value) return false;
    text = CEchange::GetXmlText(value);
    return true;
  }
  void SetFromChild(XmlElement* e, const char* name, const char* table, const char* column) {
    CString text;
    if (Child(e, name, text)) Set(table, column, text);
  }
  // The result is false in every case, so that the caller can log and give up in one return
  // statement.
  bool Missing(const char* tag) {
    m_job.LogError(CString("Balise ") + tag + " non présente ! Erreur Importation XML ..."_w);
    return false;
  }
  // Read from the cached row, which has the code once Read has stored the number given by the
  // database. The rows for officials, forerunners, runs and results take their event key from
  // here.
  int EventCode() const { return LeadingInt(Get("Evenement", "Code")); }
  int Runs() const {
    CSqlTable* t = T("Epreuve");
    return t && t->GetNbRows() > 0 ? t->GetLong("Nombre_de_manche", 0) : 1;
  }
  bool Update(const char* table) {
    CSqlTable* t = T(table);
    if (!t || t->GetNbRows() == 0) return true;
    return Written(m_engine->Update(t, 0), "Probleme Insertion Course !");
  }

  bool ReadRaceheader(XmlElement* root);
  void ReadTechnicalDelegate(XmlElement* td);
  bool ReadRaceAL(XmlElement* root, const char* prefix);
  bool ReadRaceNordic(XmlElement* root, const char* prefix);
  bool ReadRaceSB(XmlElement* root);
  bool ReadRaceFS(XmlElement* root);
  void ReadOfficiels(XmlElement* block);
  void SetOfficiels(bool nordic);
  void ReadJury(XmlElement* jury);
  void ReadCourse(XmlElement* course, int& forerunner);
  void ReadRaceinfo(XmlElement* info, bool alpine, bool biathlon);
  void Closing();

  // The competitors of a list, gathered then written.
  void ReadRanked(XmlElement* list, const char* prefix);
  void ReadNotRanked(XmlElement* list, const char* prefix);
  bool ReadCompetitor(Node competitor, CSqlRecord& resultat);
  void ReadResult(Node result, CSqlRecord& resultat, bool ignoreNational, bool telemark);
  void ReadResultSB(Node result, CSqlRecord& resultat);
  void ReadResultFS(Node result, CSqlRecord& resultat);
  void ReadResultDetailTM(Node detail, const CSqlRecord& resultat);
  // A run of the competitor in the pending runs: replaced when it is there.
  // The pending run of the competitor in the runs' record: the one read
  // before, else a new one with its keys; StoreRun then keeps the record.
  CSqlRecord& Run(const CString& coureur, int run);
  void StoreRun(const CString& coureur, int run);
  // The elements of a run's times, made once for every competitor.
  struct RunNames {
    CString national, chrono, penalty;
  };
  const RunNames& Names(int run) {
    // Entry 0 is made as well, so that the run number is the index: Names(2) on an empty vector
    // makes three entries. The reference returned holds until a later call has to add entries,
    // which may move the vector's contents, so use it at once.
    while (static_cast<int>(m_runNames.size()) <= run) {
      const int n = static_cast<int>(m_runNames.size());
      m_runNames.push_back({FormatInt("VSN_Timerun%-d", n), FormatInt("VSN_Chrono%-d", n), FormatInt("VSN_Penalite%-d", n)});
    }
    return m_runNames[run];
  }
  void RaiseRuns(int runs);
  void Flush();

  CImportation& m_job;
  CBase& m_base;
  CSqlEngine* m_engine;
  // Copies of the columns of Resultat and Resultat_Manche, with the rows of a list.
  std::unique_ptr<CSqlTable> m_resultats;
  std::unique_ptr<CSqlTable> m_runs;
  // From competitor code and run number to the row in m_runs. Rows are appended or replaced in
  // place, so the index stays right until both are cleared together.
  std::map<std::pair<std::string, int>, int> m_manches;
  std::vector<RunNames> m_runNames;
  std::set<std::string> m_coureurs;
  std::map<int32_t, CString> m_dossards;
  CString m_refused;  // the first reason the file is refused for
  bool m_failed = false;
};

// True for an element exactly two levels below the root, as in Fisresults, AL_race, AL_classified.
// The name must be longer than the ending, so a bare "_classified" is no list. Both endings are
// needed, because "AL_notclassified" does not end in "_classified" with its underscore.
bool CImportation::IsFisResultsList(const XmlElement& element) {
  const XmlElement* block = element.GetParent();
  const XmlElement* root = block ? block->GetParent() : nullptr;
  if (!root || root->GetParent() || root->GetElementName().CompareNoCase("Fisresults") != 0) return false;
  const CString name = element.GetElementName();
  for (const char* list : {"_classified", "_notclassified"}) {
    const int length = static_cast<int>(std::strlen(list));
    if (name.GetLength() > length && name.Right(length).CompareNoCase(list) == 0) return true;
  }
  return false;
}

bool CImportation::ImportFisresults(XmlElement* root) {
  if (!GetBase() || !GetBase()->GetEngine()) return false;
  FisReader reader(*this);
  return reader.Import(root);
}

bool FisReader::Import(XmlElement* root) {
  // The engine's own boxes held back: its text goes in the job's lines.
  CQuietEngine quiet(m_engine);
  // An error text left by earlier work would otherwise be logged by Written as if it came from
  // this import.
  m_engine->ClearErrorText();
  ImportTransaction transaction(m_engine);
  // A failed statement has already been logged by Written, while a refused value was only noted,
  // so its reason is logged below.
  bool ok = Read(root) && !m_failed;
  if (ok && !m_refused.IsEmpty()) {
    m_job.LogError(m_refused);
    ok = false;
  }
  // The commit comes last and goes through Written too, so a commit that fails is logged and takes
  // the same way as the other refusals.
  if (ok) ok = Written(transaction.Commit(), "Probleme Insertion Course !");
  if (ok) return true;
  // Inside the caller's transaction the caller undoes it.
  if (!transaction.Owns()) return false;
  // The cache names no event that the database no longer holds.
  for (const char* name : kEmptied)
    if (CSqlTable* t = T(name)) {
      t->RemoveAllRows();
      t->GetRecord().SetNullAll(true);
    }
  m_job.LogRefused();
  return false;
}

bool FisReader::Read(XmlElement* root) {
  for (const char* name : kEmptied)
    if (CSqlTable* t = T(name)) t->RemoveAllRows();
  for (const char* name : kOneRow) {
    CSqlTable* t = T(name);
    if (!t) continue;
    // The table's own record is the source of the new row, so it is cleared first and carries
    // nothing over from the event loaded before.
    t->GetRecord().SetNullAll(true);
    t->AddRow(&t->GetRecord());
  }
  SetLong("Epreuve", "Nombre_de_manche", 1);
  // The header comes before the defaults, which then fill just the columns that the file left
  // empty.
  if (!ReadRaceheader(root)) return false;

  struct Default {
    const char* column;
    const char* value;
  } defaults[] = {{"Code_origine", "VSN"}, {"Code_calendrier", "LOCAL"}, {"Code_nation", "FRA"},
                  {"Club", "..."},         {"Code_gestion", "11"},       {"Nom", "..."}};
  for (const Default& d : defaults)
    if (Get("Evenement", d.column).IsEmpty()) Set("Evenement", d.column, d.value);
  CSqlTable* epreuve = T("Epreuve");
  CSqlTable* evenement = T("Evenement");
  // The document gives one race date, so it serves as both the first and the last day of the event
  // when these are empty.
  for (const char* column : {"Date_debut", "Date_fin"})
    if (Get("Evenement", column).IsEmpty() && !epreuve->IsNull("Date_epreuve", 0))
      epreuve->GetValueAt(epreuve->FindColumn("Date_epreuve"), 0)
          ->CopyTo(*evenement->GetValueAt(evenement->FindColumn(column), 0));

  // Never the number of an existing event: the database gives a new one.
  evenement->SetNull("Code", 0);
  if (!Written(m_engine->InsertRow(evenement, 0), "Probleme Insertion Course !")) return false;
  const CString activite = Get("Evenement", "Code_activite");
  // Asked for straight after the insert of the event, before another insert can change it. The
  // number then goes into the cached row, from which EventCode reads it.
  const int code = m_engine->GetAutoincrement();
  SetLong("Evenement", "Code", code);
  evenement->LoadRow(0);

  SetLong("Epreuve", "Code_evenement", code);
  Set("Epreuve", "Code_activite", activite);
  for (const char* column : {"Code_entite", "Code_saison", "Code_origine"})
    Set("Epreuve", column, Get("Evenement", column));
  if (Get("Epreuve", "Code_calendrier").IsEmpty()) Set("Epreuve", "Code_calendrier", "LOCAL");
  if (Get("Epreuve", "Code_gestion").IsEmpty() || LeadingInt(Get("Epreuve", "Code_gestion")) <= 0)
    SetLong("Epreuve", "Code_gestion", 11);
  if (IsNull("Epreuve", "Code_regroupement")) Set("Epreuve", "Code_regroupement", "-");
  if (IsNull("Epreuve", "Code_grille_categorie")) {
    // The entity FIS and the activity ALP give the grid "FIS-ALP". The category goes with the
    // grid: when the grid is made here, the category becomes "*" as well.
    Set("Epreuve", "Code_grille_categorie", Get("Epreuve", "Code_entite") + "-" + activite);
    Set("Epreuve", "Code_categorie", "*");
  }
  if (activite == "SB") {
    Set("Epreuve", "Info", "XML");
    Set("Epreuve", "Code_niveau", "VSN_SP");
  } else if (activite == "TM") {
    SetLong("Epreuve", "Point_haut", 0);
    SetLong("Epreuve", "Point_bas", 2);
  }
  SetLong("Epreuve", "Code_epreuve", 1);
  if (!Written(m_engine->InsertRow(epreuve, 0), "Probleme Insertion Course !")) return false;
  epreuve->LoadRow(0);
  const char* family = IsActiviteNordique(activite) ? "Epreuve_Nordique" : "Epreuve_Alpine";
  SetLong(family, "Code_evenement", code);
  SetLong(family, "Code_epreuve", 1);
  SetLong("Evenement_Transfert", "Code_evenement", code);
  SetLong("Epreuve_Transfert", "Code_evenement", code);
  SetLong("Epreuve_Transfert", "Code_epreuve", 1);
  // Rows go in from the event to the race and then to its blocks, since the later ones carry the
  // keys of the first.
  for (const char* name : {family, "Evenement_Transfert", "Epreuve_Transfert"})
    if (!Written(m_engine->InsertRow(T(name), 0), "Probleme Insertion Course !")) return false;

  if (activite == "ALP") return ReadRaceAL(root, "AL");
  if (activite == "TM") return ReadRaceAL(root, "TM");
  if (activite == "FOND") return ReadRaceNordic(root, "CC");
  if (activite == "BIATH") return ReadRaceNordic(root, "BH");
  if (activite == "SB") return ReadRaceSB(root);
  if (activite == "FS") return ReadRaceFS(root);
  // An activity without a block of its own: the event and race stay, and say so.
  m_job.LogError("Importation XML : pas de lecture des résultats pour l'activité "_w + activite + " ...");
  return false;
}

bool FisReader::ReadRaceheader(XmlElement* root) {
  // The setters pass over a missing table without a word, but the date below is reached through
  // Epreuve directly, so the rows must be there before anything is read.
  for (const char* name : {"Evenement", "Epreuve", "Epreuve_Transfert", "Evenement_Transfert"})
    if (!T(name) || T(name)->GetNbRows() == 0) return false;
  XmlElement* header = root->FindElementZ("Raceheader");
  if (!header) return Missing("<Raceheader>");
  CString text;
  if (!Attribute(header, "Sector", text)) return Missing("<Raceheader> Variable 'Sector'");
  Set("Evenement", "Code_activite", GetActiviteFromFisSector(text));
  if (!Attribute(header, "Sex", text)) return Missing("<Raceheader> Variable 'Sex'");
  Set("Epreuve", "Sexe", GetSexeFromFisSex(text));
  Set("Evenement", "Code_entite", Attribute(header, "VSN_Entite", text) ? text : CString("FIS"));
  SetLong("Epreuve", "Code_gestion", 11);
  Set("Epreuve", "Codex_obligatoire", "N");
  if (Attribute(header, "VSN_Homologation", text) && text == "OUI") {
    SetLong("Epreuve", "Code_gestion", 12);
    Set("Epreuve", "Codex_obligatoire", "O");
  }
  const CString activite = Get("Evenement", "Code_activite");

  if (!Child(header, "Season", text)) return Missing("<Season>");
  Set("Evenement", "Code_saison", text);
  SetFromChild(header, "Nation", "Evenement", "Code_nation");
  CString codex;
  // Kept aside until the nation has been stored, since the codex of a FIS event starts with it.
  const bool hasCodex = Child(header, "Codex", codex);
  SetFromChild(header, "VSN_Comite", "Evenement", "Code_comite");
  SetFromChild(header, "VSN_Club", "Evenement", "Club");
  if (!Child(header, "Discipline", text)) return Missing("<Discipline>");
  Set("Epreuve", "Code_discipline", text);
  if (!Child(header, "Category", text)) return Missing("<Category>");
  // For FOND the Category must be present but is not used for the level. VSN_Niveau comes after
  // and replaces either value when the file has it, so the order of the two lines matters.
  Set("Epreuve", "Code_niveau", activite == "FOND" ? CString("VSN") : text);
  SetFromChild(header, "VSN_Niveau", "Epreuve", "Code_niveau");
  XmlElement* date = header->FindElementZ("Racedate");
  if (!date) return Missing("<RaceDate>");
  CString day, month, year;
  if (!Child(date, "Day", day)) return Missing("<RaceDate><Day>");
  if (!Child(date, "Month", month)) return Missing("<RaceDate><Month>");
  if (!Child(date, "Year", year)) return Missing("<RaceDate><Year>");
  if (!Child(header, "Eventname", text)) return Missing("<Eventname>");
  Set("Evenement", "Nom", text);
  if (!Child(header, "Place", text)) return Missing("<Place>");
  Set("Evenement", "Station", text);
  SetFromChild(header, "VSN_GrilleCategorie", "Epreuve", "Code_grille_categorie");
  SetFromChild(header, "VSN_Categorie", "Epreuve", "Code_categorie");
  SetFromChild(header, "VSN_Regroupement", "Epreuve", "Code_regroupement");
  SetFromChild(header, "VSN_Liste_Support", "Evenement", "Code_liste");
  SetFromChild(header, "VSN_Homologation_Date", "Epreuve", "Date_calendrier");
  SetFromChild(header, "VSN_Homologation_Commentaire", "Epreuve_Transfert", "Commentaire");
  SetFromChild(header, "VSN_Homologation_Date_transmission", "Evenement_Transfert", "Date_transmission");
  if (Child(header, "VSN_Homologation_Heure_transmission", text))
    SetHour("Evenement_Transfert", "Heure_transmission", text);
  SetFromChild(header, "VSN_Homologation_Qualite_transmetteur", "Evenement_Transfert", "Qualite_transmetteur");
  SetFromChild(header, "VSN_Organisateur", "Evenement", "Organisateur");
  SetFromChild(header, "VSN_Commentaire", "Evenement", "Commentaire");

  if (hasCodex) {
    if (Get("Evenement", "Code_entite") == "FIS") {
      // For the nation FRA and the codex "0123.1" this gives "FRA0123"; another entity keeps the
      // codex as the file has it.
      codex = Get("Evenement", "Code_nation") + GetCodexDigits(codex);
      Set("Epreuve", "Fichier_transfert_int", codex);
      Set("Evenement", "Codex", codex);
    }
    Set("Epreuve", "Fichier_transfert", codex);
    Set("Epreuve", "Codex", codex);
  }
  CSqlTable* epreuve = T("Epreuve");
  int32_t y = 0, m = 0, d = 0;
  // Each part must be a whole number within its range before the date is set. A month of 13 stops
  // the import here, with a message that shows the three texts as they stood in the file.
  if (!ReadLongNumber(year, y) || !ReadLongNumber(month, m) || !ReadLongNumber(day, d) || y < 1000 || y > 9999 ||
      m < 1 || m > 12 || d < 1 || d > 31) {
    m_job.LogError("Date de course incorrecte : " + day + "/" + month + "/" + year + " ! Erreur Importation XML ...");
    return false;
  }
  // Written through the column's own date value rather than as text, so no date format comes into
  // play.
  if (auto* raceDate = dynamic_cast<CSqlGenericDate*>(epreuve->GetValueAt(epreuve->FindColumn("Date_epreuve"), 0)))
    raceDate->SetDate(y, m, d);
  for (int i = 0; i < header->GetElementCount(); ++i)
    if (header->GetElement(i)->GetElementName() == "TD") ReadTechnicalDelegate(header->GetElement(i));
  return true;
}

void FisReader::ReadTechnicalDelegate(XmlElement* td) {
  CString function, number, lastname, firstname, nation;
  if (!Attribute(td, "Function", function) || !Child(td, "Tdnumber", number) ||
      !Child(td, "Tdlastname", lastname))
    return;
  Child(td, "Tdfirstname", firstname);
  Child(td, "Tdnation", nation);
  const bool nordic = IsActiviteNordique(Get("Evenement", "Code_activite"));
  const char* table = nordic ? "Epreuve_Nordique" : "Epreuve_Alpine";
  const CString name = lastname + " " + firstname;
  if (function == "Delegate") {
    Set(table, "Code_dt", number);
    Set(table, "Nom_dt", name);
    Set(table, "Code_Nation_dt", nation);
  } else if (function == "Assistant") {
    Set(table, nordic ? "Code_assistant" : "Code_arbitre_assistant", number);
    Set(table, nordic ? "Nom_assistant" : "Nom_arbitre_assistant", name);
    Set(table, nordic ? "Code_nation_assistant" : "Code_nation_arbitre_ass", nation);
  }
}

void FisReader::ReadOfficiels(XmlElement* block) {
  CSqlTable* officiels = T("Evenement_Officiel");
  if (!officiels) return;
  CSqlRecord& r = officiels->GetRecord();
  for (int i = 0; i < block->GetElementCount(); ++i) {
    XmlElement* e = block->GetElement(i);
    if (e->GetElementName().CompareNoCase("VSN_Officiel") != 0) continue;
    r.SetNullAll(true);
    r.SetLong("Code_evenement", EventCode());
    r.SetLong("Code_epreuve", 0);
    r.SetLong("Ordre", officiels->GetNbRows() + 1);
    CString text;
    if (Attribute(e, "VSN_Fonction", text)) Put(r, "Fonction", text);
    if (Child(e, "VSN_Identite", text)) Put(r, "Identite", text);
    if (Child(e, "VSN_Code", text)) Put(r, "Code_coureur", text);
    if (Child(e, "VSN_Nation", text)) Put(r, "Nation", text);
    officiels->AddRow(&r);
  }
  if (officiels->GetNbRows() > 0) Written(m_engine->InsertAll(officiels), "Probleme Insertion des Officiels !");
}

void FisReader::SetOfficiels(bool nordic) {
  CSqlTable* officiels = T("Evenement_Officiel");
  if (!officiels) return;
  const char* table = nordic ? "Epreuve_Nordique" : "Epreuve_Alpine";
  // Uses the rows that ReadOfficiels has just gathered, so it must come after it. It fills only
  // the cached row of the race block, which a later Update writes. A VSN_DT official replaces the
  // delegate taken from the header, and of two officials with the same function the later one
  // stays.
  for (int r = 0; r < officiels->GetNbRows(); ++r) {
    const CString function = officiels->GetString("Fonction", r);
    const Officiel* o = nordic ? FindOfficiel(kOfficielsNordique, function) : FindOfficiel(kOfficielsAlpine, function);
    if (!o) continue;
    Set(table, o->name, officiels->GetString("Identite", r));
    Set(table, o->nation, officiels->GetString("Nation", r));
    Set(table, o->code, officiels->GetString("Code_coureur", r));
  }
}

void FisReader::ReadJury(XmlElement* jury) {
  CString function, lastname, firstname, nation;
  Attribute(jury, "Function", function);
  Child(jury, "Jurylastname", lastname);
  Child(jury, "Juryfirstname", firstname);
  Child(jury, "Jurynation", nation);
  // Read after SetOfficiels, so a Chiefrace or Referee given here replaces the name and nation set
  // from the VSN officials. The code column is left as it was.
  if (function == "Chiefrace") {
    Set("Epreuve_Alpine", "Nom_directeur_epreuve", lastname + " " + firstname);
    Set("Epreuve_Alpine", "Code_nation_directeur_epreuve", nation);
  } else if (function == "Referee") {
    Set("Epreuve_Alpine", "Nom_arbitre", lastname + " " + firstname);
    Set("Epreuve_Alpine", "Code_nation_arbitre", nation);
  }
}

// Fills the cached row of one run and saves its forerunners. The row itself is inserted later by
// ReadRaceAL, which also sets its keys. The counter for the forerunners comes from the caller,
// because their numbers go on from course to course: three in the first course get 1 to 3, and the
// next course begins at 4.
void FisReader::ReadCourse(XmlElement* course, int& forerunner) {
  CString text;
  const int run = WholeNumber(Attribute(course, "Run", text), text, "Code_manche", 1);
  if (run < 1 || run > 99) return;  // a damaged run number makes no rows
  // The race's number of runs must cover this run, as the national times in the lists are read up
  // to that number.
  RaiseRuns(run);
  CSqlTable* manches = T("Epreuve_Alpine_Manche");
  // The row index is the run number less 1, so the rows before it must exist. A file that gives
  // run 3 first has three rows from then on, and runs 1 and 2 are filled when their Course
  // elements come.
  while (manches->GetNbRows() < run) {
    manches->GetRecord().SetNullAll(true);
    manches->AddRow(&manches->GetRecord());
  }
  const int row = run - 1;
  if (Child(course, "Homologation", text)) {
    const CString saison = m_base.GetCodeSaisonBase();
    if (Get("Epreuve", "Code_entite") == "FIS")
      m_base.LoadPistesHomologationFis(text, "ALP", saison);
    else
      m_base.LoadPistesHomologationVsn(text, "ALP", saison);
    if (CSqlTable* pistes = T("Pistes")) {
      const CSqlData* matricule = pistes->GetRecord().GetValue("Matricule");
      if (matricule && !matricule->IsNull()) manches->SetLong("Code_piste", row, matricule->GetLong());
    }
  }
  struct Field {
    const char* element;
    const char* column;
  } fields[] = {{"Starttime", "Heure_depart"}, {"Gates", "Nombre_de_portes"}, {"Turninggates", "Changement_de_directions"}};
  for (const Field& f : fields) {
    if (!Child(course, f.element, text)) continue;
    // A start time as FIS files give it ("09:00"); any other text is typed in.
    const int32_t start = f.column == CString("Heure_depart") ? ParseFisStartTime(text) : -1;
    // "09:00" gives 32400000 and is stored as a number. Gates and turning gates have -1 here and
    // so take the text path.
    if (start > 0)
      manches->SetLong(f.column, row, start);
    else
      Put(manches, f.column, row, text);
  }
  if (XmlElement* traceur = course->FindElementZ("VSN_Traceur")) {
    if (Child(traceur, "VSN_Traceur_Matric", text)) Put(manches, "Matricule_traceur", row, text);
    if (Child(traceur, "VSN_Traceur_Identite", text)) Put(manches, "Nom_traceur", row, text);
    if (Child(traceur, "VSN_Traceur_Nation", text)) Put(manches, "Code_nation_traceur", row, text);
  }
  CSqlTable* ouvreurs = T("Epreuve_Alpine_Manche_Ouvreur");
  if (!ouvreurs) return;
  for (int i = 0; i < course->GetElementCount(); ++i) {
    XmlElement* o = course->GetElement(i);
    if (o->GetElementName().CompareNoCase("VSN_Ouvreur") != 0) continue;
    CSqlRecord& r = ouvreurs->GetRecord();
    r.SetNullAll(true);
    if (Child(o, "VSN_Ouvreur_Matric", text)) Put(r, "Matric", text);
    if (Child(o, "VSN_Ouvreur_Identite", text)) Put(r, "Nom", text);
    if (Child(o, "VSN_Ouvreur_Nation", text)) Put(r, "Nation", text);
    r.SetLong("Code_evenement", EventCode());
    r.SetLong("Code_epreuve", 1);
    r.SetLong("Code_manche", run);
    r.SetLong("Code", ++forerunner);
    Written(m_engine->Save(ouvreurs, -1), "Probleme Insertion des Ouvreurs !");
  }
}

void FisReader::RaiseRuns(int runs) {
  // The number only goes up: after run 3 a later run 2 changes nothing. The race is already
  // inserted by then, so the new number is written at once.
  if (Runs() >= runs) return;
  SetLong("Epreuve", "Nombre_de_manche", runs);
  Update("Epreuve");
}

void FisReader::ReadRaceinfo(XmlElement* info, bool alpine, bool biathlon) {
  struct Field {
    const char* element;
    const char* table;
    const char* column;
    int families;  // 1 alpine, 2 cross-country, 4 biathlon
  } fields[] = {
      {"Snow", "Epreuve_Alpine", "Neige_course", 1},
      {"Weather", "Epreuve_Alpine", "Meteo_course", 1},
      {"Temperatureatstart", "Epreuve_Alpine", "Temperature_neige_depart", 1},
      {"Temperatureatfinish", "Epreuve_Alpine", "Temperature_neige_arrivee", 1},
      {"Timingby", "Epreuve_Alpine", "Homologation_chrono", 1},
      {"Appliedpenalty", "Epreuve", "Penalite_appliquee", 7},
      {"Calculatedpenalty", "Epreuve", "Penalite_calculee", 7},
      {"VSN_Alt_depart", "Epreuve_Alpine_Manche", "Altitude_Depart", 1},
      {"VSN_Alt_arrivee", "Epreuve_Alpine_Manche", "Altitude_Arrivee", 1},
      {"VSN_Combisaut_Discipline", "Epreuve_Alpine", "Info", 1},
      {"VSN_Distance", "Epreuve", "Distance", 6},
      {"VSN_Point_haut", "Epreuve", "Point_haut", 6},
      {"VSN_Point_bas", "Epreuve", "Point_bas", 6},
      {"VSN_Montee_tot", "Epreuve", "Montee_tot", 6},
      {"VSN_Montee_maxi", "Epreuve", "Montee_maxi", 6},
      {"VSN_Tir", "Epreuve", "Tir", 4},
      {"VSN_Penalite_tir", "Epreuve", "Penalite_tir", 4},
  };
  // Tested against the bits of families: 7 applies to all three, 6 to cross-country and biathlon,
  // and 4 to biathlon alone.
  const int family = alpine ? 1 : biathlon ? 4 : 2;
  CString text;
  for (const Field& f : fields)
    if ((f.families & family) && Child(info, f.element, text)) Set(f.table, f.column, text);
  Update("Evenement");
  Update("Epreuve");
  if (alpine) Update("Epreuve_Alpine");
  // Run 1's row is written with the other runs, after the block's children.
}

void FisReader::Closing() {
  CSqlTable* epreuve = T("Epreuve");
  // LoadCategoriesEpreuve works on the record and not on the row, so the row with the changes made
  // while reading is copied into it first. The four race readers call Closing last, after both
  // lists have gone through Flush.
  epreuve->LoadRow(0);
  m_base.LoadCategoriesEpreuve(epreuve->GetRecord());
  T("Evenement")->LoadRow(0);
  m_base.LoadPointsCoureursListe();
}

// The order of the steps matters: officials before the jury, courses and race information before
// the runs are inserted, and runs before the lists of competitors. A missing block stops the
// import, while missing race information or a missing list is accepted.
bool FisReader::ReadRaceAL(XmlElement* root, const char* prefix) {
  XmlElement* block = root->FindElementZ(CString(prefix) + "_race");
  if (!block) {
    m_job.LogError(CString("Balise <") + prefix + "_race> non présente ! Erreur Importation XML ..."_w);
    return false;
  }
  ReadOfficiels(block);
  SetOfficiels(false);
  int forerunner = 0;
  for (int i = 0; i < block->GetElementCount(); ++i) {
    XmlElement* child = block->GetElement(i);
    const CString name = child->GetElementName();
    if (name.CompareNoCase("Jury") == 0)
      ReadJury(child);
    else if (name.CompareNoCase("Course") == 0)
      ReadCourse(child, forerunner);
  }
  // The race information sets run 1's altitudes before the run rows are written.
  if (XmlElement* info = block->FindElementZ(CString(prefix) + "_raceinfo")) ReadRaceinfo(info, true, false);
  CSqlTable* manches = T("Epreuve_Alpine_Manche");
  // The rows were made without keys. Each gets its run number from its position, row 0 being run
  // 1, which agrees with the index used in ReadCourse.
  for (int j = 0; j < manches->GetNbRows(); ++j) {
    manches->SetLong("Code_evenement", j, EventCode());
    manches->SetLong("Code_epreuve", j, 1);
    manches->SetLong("Code_manche", j, j + 1);
  }
  Written(m_engine->InsertAll(manches), "Probleme Insertion des Manches !");
  // Needed even though ReadRaceinfo updates the same block, as a file without race information
  // would otherwise lose the officials and the jury.
  Update("Epreuve_Alpine");
  if (XmlElement* list = block->FindElementZ(CString(prefix) + "_classified")) ReadRanked(list, prefix);
  if (XmlElement* list = block->FindElementZ(CString(prefix) + "_notclassified")) ReadNotRanked(list, prefix);
  Closing();
  return true;
}

// No Course or Jury elements are read here, so the number of runs grows only when a ranked
// competitor has a Timerun2.
bool FisReader::ReadRaceNordic(XmlElement* root, const char* prefix) {
  XmlElement* block = root->FindElementZ(CString(prefix) + "_race");
  if (!block) {
    m_job.LogError(CString("Balise <") + prefix + "_race> non présente ! Erreur Importation XML ..."_w);
    return false;
  }
  const bool biathlon = CString(prefix) == "BH";
  ReadOfficiels(block);
  SetOfficiels(true);
  if (XmlElement* info = block->FindElementZ(CString(prefix) + "_raceinfo")) ReadRaceinfo(info, false, biathlon);
  if (XmlElement* list = block->FindElementZ(CString(prefix) + "_classified")) ReadRanked(list, prefix);
  if (XmlElement* list = block->FindElementZ(CString(prefix) + "_notclassified")) ReadNotRanked(list, prefix);
  // Of the two race blocks ReadRaceinfo writes only the alpine one, so the officials set in the
  // nordic block are written here.
  Update("Epreuve_Nordique");
  Closing();
  return true;
}

bool FisReader::ReadRaceSB(XmlElement* root) {
  XmlElement* block = root->FindElementZ("SB_race");
  if (!block) {
    m_job.LogError("Balise <SB_race> non présente ! Erreur Importation XML ..."_w);
    return false;
  }
  ReadOfficiels(block);
  SetOfficiels(false);
  Update("Epreuve_Alpine");
  if (XmlElement* list = block->FindElementZ("SB_classified")) ReadRanked(list, "SB");
  // The not classified snowboarders are read as the alpine ones are.
  if (XmlElement* list = block->FindElementZ("SB_notclassified")) ReadNotRanked(list, "SB");
  Closing();
  return true;
}

bool FisReader::ReadRaceFS(XmlElement* root) {
  XmlElement* block = root->FindElementZ("FS_race");
  if (!block) {
    m_job.LogError("Balise <FS_race> non présente ! Erreur Importation XML ..."_w);
    return false;
  }
  ReadOfficiels(block);
  SetOfficiels(false);
  Update("Epreuve_Alpine");
  if (XmlElement* list = block->FindElementZ("FS_classified")) ReadRanked(list, "FS");
  if (XmlElement* list = block->FindElementZ("FS_notclassified")) ReadNotRanked(list, "FS");
  Closing();
  return true;
}

bool FisReader::ReadCompetitor(Node competitor, CSqlRecord& r) {
  const Node fiscode = competitor.Find("Fiscode");
  if (!fiscode) return false;
  CString origine("FIS"), text;
  // The origin stays FIS unless the attribute is there. It becomes the front of the competitor's
  // code, so the number 123456 gives "FIS123456".
  Attribute(fiscode, "VSN_Origine", origine);
  Put(r, "Code_coureur", origine + CEchange::GetXmlText(fiscode.nodes->Text(fiscode.index)));
  struct Field {
    const char* element;
    const char* column;
  } fields[] = {{"Lastname", "Nom"},       {"Firstname", "Prenom"},   {"Nation", "Nation"},
                {"Yearofbirth", "An"},     {"VSN_Comite", "Comite"},  {"VSN_Club", "Club"},
                {"VSN_Groupe", "Groupe"},  {"VSN_Equipe", "Equipe"},  {"VSN_Critere", "Critere"}};
  for (const Field& f : fields)
    if (Child(competitor, f.element, text)) Put(r, f.column, text);
  if (const Node sex = competitor.Find("Sex"))
    if (Attribute(sex, "Sex", text)) r.SetString("Sexe", GetSexeFromFisSex(text));
  r.SetString("Categ", "???");
  return true;
}

CSqlRecord& FisReader::Run(const CString& coureur, int run) {
  // There is one record for the whole table, so the reference returned shows another run after the
  // next call. StoreRun has to come before Run is called again, or the changes are lost.
  CSqlRecord& r = m_runs->GetRecord();
  const auto it = m_manches.find(std::make_pair(coureur.str(), run));
  if (it != m_manches.end()) {
    m_runs->LoadRow(it->second);
    return r;
  }
  r.SetNullAll(true);
  r.SetLong("Code_evenement", EventCode());
  r.SetString("Code_coureur", coureur);
  r.SetLong("Code_manche", run);
  return r;
}

void FisReader::StoreRun(const CString& coureur, int run) {
  CSqlRecord& r = m_runs->GetRecord();
  // An existing entry is kept as it is by emplace. For a new key the stored number is the count
  // before AddRow, which is the index the new row is about to get.
  const auto [it, added] = m_manches.emplace(std::make_pair(coureur.str(), run), m_runs->GetNbRows());
  // The run read again replaces the one gathered before.
  if (added)
    m_runs->AddRow(&r);
  else
    m_runs->GetRow(it->second)->CopyFrom(r);
}

// For a run's time the order of preference is VSN_Timerun, then VSN_Chrono, then Timerun.
// VSN_Chrono is looked for only when the run has its Timerun element. Biathlon does not read
// VSN_Timerun at all, and its pursuits skip VSN_Chrono too through ignoreNational. Telemark reads
// no VSN_Chrono and gets its penalties from ReadResultDetailTM.
void FisReader::ReadResult(Node result, CSqlRecord& resultat, bool ignoreNational, bool telemark) {
  const CString coureur = resultat.GetString("Code_coureur");
  // A second run raises the race's runs before the national times are read up to them.
  if (result.Find("Timerun2")) RaiseRuns(2);
  const int runs = Runs();
  const bool national = telemark || Get("Evenement", "Code_activite") != "BIATH";
  CString text, time;
  // Timerun1 and Timerun2 are looked for whatever the race's number of runs, while the national
  // times go up to that number. With three runs, run 3 can come only from VSN_Timerun3.
  for (int run = 1; run <= std::max(2, runs); ++run) {
    // Each run's row is written once, with the last of its times: the
    // national ones replace the FIS one.
    const bool timed = run <= 2 && Child(result, run == 1 ? "Timerun1" : "Timerun2", time);
    const bool nationalTime =
        national && run <= runs && Child(result, Names(run).national, text);
    if (!timed && !nationalTime) continue;
    CSqlRecord& r = Run(coureur, run);
    if (timed) {
      // A run with a FIS time starts from a cleared record, so its keys have to be set again. A
      // run with a national time alone keeps what Run has loaded or prepared.
      r.SetNullAll(true);
      r.SetLong("Code_evenement", EventCode());
      r.SetString("Code_coureur", coureur);
      r.SetLong("Code_manche", run);
      if (!telemark) {
        CString chrono;
        if (!ignoreNational && Child(result, Names(run).chrono, chrono)) time = chrono;
        CString penalty;
        if (Child(result, Names(run).penalty, penalty)) Put(r, "Penalite", penalty);
        if (run == 1 && Child(result, "Bonustime", penalty)) Put(r, "Info", penalty);
      }
    }
    Put(r, "Tps_chrono", nationalTime ? text : time);
    StoreRun(coureur, run);
  }
  if (Child(result, "Totaltime", text)) {
    Put(resultat, "Tps_chrono", text);
    Put(resultat, "Tps", text);
  }
  if (Child(result, "Racepoints", text)) Put(resultat, "Pts", text);
}

void FisReader::ReadResultSB(Node result, CSqlRecord& resultat) {
  CString level, points;
  Child(result, "Level", level);
  Child(result, "Racepoints", points);
  Put(resultat, "Critere", level);
  Put(resultat, "Pts", points);
  Put(resultat, "Niveau", points);
}

void FisReader::ReadResultFS(Node result, CSqlRecord& resultat) {
  CString text;
  // The second element is looked for only when there is no TotalScore.
  if (Child(result, "TotalScore", text) || Child(result, "Pointsdescend", text)) Put(resultat, "Pts", text);
}

void FisReader::ReadResultDetailTM(Node detail, const CSqlRecord& resultat) {
  CString text;
  const int run = WholeNumber(Attribute(detail, "Run", text), text, "Code_manche", 1);
  const bool gateGiven = Child(detail, "gatepenaltytime", text);
  // A gate penalty of 1 and a jump penalty of 3 give "01 03"; a missing one counts as 0 and gives
  // "00".
  const CString gate = FormatInt("%02d", WholeNumber(gateGiven, text, "Penalite", 0));
  const bool jumpGiven = Child(detail, "jumppenaltytime", text);
  const CString jump = FormatInt("%02d", WholeNumber(jumpGiven, text, "Penalite", 0));
  const CString coureur = resultat.GetString("Code_coureur");
  // ReadResult has already stored the run's time, so Run loads that row and only the penalty
  // changes. When the run has no time yet, a row with its keys and the penalty is made.
  Put(Run(coureur, run), "Penalite", gate + " " + jump);
  StoreRun(coureur, run);
}

void FisReader::ReadRanked(XmlElement* list, const char* prefix) {
  const CString entry = CString(prefix) + "_ranked";
  const CString resultName = CString(prefix) + "_result";
  CSqlTable* resultats = T("Resultat");
  CSqlTable* manches = T("Resultat_Manche");
  if (!resultats || !manches) return;
  // New tables for each list, apart from the cached Resultat and Resultat_Manche. m_manches holds
  // row numbers of m_runs and so has to be cleared with it.
  m_resultats = std::make_unique<CSqlTable>(*resultats, false);
  m_runs = std::make_unique<CSqlTable>(*manches, false);
  m_manches.clear();
  // A pursuit is recognised by the first four letters of its discipline. ReadResult then leaves
  // VSN_Chrono aside and keeps the Timerun value.
  const bool biathlonPursuit = CString(prefix) == "BH" && Get("Epreuve", "Code_discipline").Left(4) == "POUR";
  CSqlRecord& r = m_resultats->GetRecord();
  const XmlFlatNodes* nodes = list->GetFlatNodes();
  // Starts from the children of node 0, the list itself. Without flat nodes the start is -1 and
  // the loop does not run.
  for (int i = nodes ? nodes->FirstChild(0) : -1; i >= 0; i = nodes->Next(i)) {
    const Node e{nodes, i};
    const Node competitor = e.Find("Competitor");
    if (entry.CompareNoCase(e.Name()) != 0 || !competitor) continue;
    r.SetNullAll(true);
    r.SetLong("Code_evenement", EventCode());
    ReadCompetitor(competitor, r);
    CString text;
    if (Child(e, "Rank", text)) {
      Put(r, "Clt", text);
      if (CString(prefix) == "SB") Put(r, "Ordre_niveau", text);
    }
    if (Child(e, "Bib", text)) Put(r, "Dossard", text);
    if (const Node result = e.Find(resultName)) {
      if (CString(prefix) == "SB")
        ReadResultSB(result, r);
      else if (CString(prefix) == "FS")
        ReadResultFS(result, r);
      else
        ReadResult(result, r, biathlonPursuit, CString(prefix) == "TM");
    }
    // The details are children of the entry itself, not of its result element, and are read after
    // the result so that the runs they complete are already pending.
    if (CString(prefix) == "TM")
      for (int k = nodes->FirstChild(i); k >= 0; k = nodes->Next(k))
        if (CString("TM_resultdetail").CompareNoCase(nodes->Name(k)) == 0) ReadResultDetailTM({nodes, k}, r);
    CheckUnique(r);
    m_resultats->AddRow(&r);
    // No need to read on: Flush writes nothing once a reason is set, and still empties the pending
    // tables.
    if (!m_refused.IsEmpty()) break;
  }
  Flush();
}

void FisReader::ReadNotRanked(XmlElement* list, const char* prefix) {
  const CString entry = CString(prefix) + "_notranked";
  CSqlTable* resultats = T("Resultat");
  CSqlTable* manches = T("Resultat_Manche");
  if (!resultats || !manches) return;
  m_resultats = std::make_unique<CSqlTable>(*resultats, false);
  m_runs = std::make_unique<CSqlTable>(*manches, false);
  m_manches.clear();
  const bool timed = CString(prefix) == "AL" || CString(prefix) == "TM";
  CSqlRecord& r = m_resultats->GetRecord();
  const XmlFlatNodes* nodes = list->GetFlatNodes();
  for (int i = nodes ? nodes->FirstChild(0) : -1; i >= 0; i = nodes->Next(i)) {
    const Node e{nodes, i};
    const Node competitor = e.Find("Competitor");
    if (entry.CompareNoCase(e.Name()) != 0 || !competitor) continue;
    r.SetNullAll(true);
    r.SetLong("Code_evenement", EventCode());
    ReadCompetitor(competitor, r);
    CString text;
    if (Child(e, "Bib", text)) Put(r, "Dossard", text);
    // "DNF" gives -500 and "DSQ" gives -800; no Status at all counts as DNS, -600.
    const int status = Attribute(e, "Status", text) ? GetChronoFromFisStatus(text) : -600;
    CheckUnique(r);
    if (!m_refused.IsEmpty()) break;
    m_resultats->AddRow(&r);
    const CString coureur = r.GetString("Code_coureur");
    const int run = WholeNumber(Child(e, "Run", text), text, "Code_manche", 1);
    CString gate;
    Child(e, "Gate", gate);
    {
      CSqlRecord& m = Run(coureur, run);
      // A run's time column also holds its status, as a negative number. For a DSQ in run 2 at
      // gate 14, run 2 gets -800 and the gate "14", and run 1 gets a row only if the entry has a
      // VSN_Timerun1.
      m.SetLong("Tps_chrono", status);
      Put(m, "Dsq", gate);
      StoreRun(coureur, run);
    }
    if (!timed) continue;
    // National times come after the status, so a VSN_Timerun for the same run takes the place of
    // the status, while the gate stays because Run loads the pending row.
    for (int k = 1; k <= Runs(); ++k) {
      if (!Child(e, Names(k).national, text)) continue;
      Put(Run(coureur, k), "Tps_chrono", text);
      StoreRun(coureur, k);
    }
  }
  Flush();
}

void FisReader::CheckUnique(const CSqlRecord& r) {
  const CString coureur = r.GetString("Code_coureur");
  // The set is not cleared between the lists, so a competitor who is both ranked and not ranked is
  // caught as well.
  if (!m_coureurs.insert(coureur.str()).second)
    RefuseWith("Le concurrent " + coureur + " est deux fois dans le fichier !");
  const CSqlData* dossard = r.GetValue("Dossard");
  if (dossard->IsNull()) return;
  // Bibs are compared as numbers. The first holder stays in the map when the bib comes again, so
  // the message can name both competitors.
  const auto [it, added] = m_dossards.emplace(dossard->GetLong(), coureur);
  if (!added && it->second != coureur)
    RefuseWith("Le dossard " + dossard->Text() + " est donné à deux concurrents : "_w + it->second + " et " + coureur +
               " !");
}

// Inside the import's transaction: a failure refuses the file, and a file
// already refused writes nothing more.
void FisReader::Flush() {
  // Results go in before their runs, and the runs are tried only when the results went in.
  if (m_refused.IsEmpty() &&
      Written(m_engine->InsertAll(m_resultats.get()), "Probleme Insertion des Concurrents !"))
    Written(m_engine->InsertAll(m_runs.get()), "Probleme Insertion des Concurrents !");
  // Emptied in every case, a refusal included, so that no pending row is left behind when the list
  // ends.
  m_resultats->RemoveAllRows();
  m_runs->RemoveAllRows();
  m_manches.clear();
}
