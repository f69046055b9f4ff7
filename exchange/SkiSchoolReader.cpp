// The ski-school competition reader: a kle_competition document becomes a
// new event (never matched with an existing one) with its race, its
// discipline when missing, the forerunners and the competitors with their
// addresses and runs.
//
// The whole event is written in one transaction: the forerunners and the
// competitors' rows are gathered while the document is read and inserted
// together, so a refused row leaves nothing half-written behind.

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "exchange/DataFileLoad.h"
#include "exchange/Echange.h"
#include "exchange/SkiSchool.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

// A column the record does not have is skipped without a message, so callers can write the same
// keys to tables whose layouts differ.
void PutLong(CSqlRecord& r, const char* column, int value) {
  if (r.Find(column) >= 0) r.SetLong(column, value);
}

// False means the element is absent, and text then keeps its old content, so callers use it only
// after a true result. An element that is present but empty still counts as found, and its empty
// text is passed on.
bool Child(XmlElement* e, const char* name, CString& text) {
  XmlElement* c = e->FindElementZ(name);
  if (!c) return false;
  text = CEchange::GetXmlContentText(c);
  return true;
}

// Works on two kinds of storage. The event, race and discipline each sit in row 0 of the base's
// own tables, reached by name through T, Get and Set. The participants' rows go into private
// tables held by this object until the final inserts. One object serves one import, since its
// counters, seen codes and first refusal are not reset.
class KleReader {
 public:
  explicit KleReader(CImportation& job) : m_job(job), m_base(*job.GetBase()), m_engine(m_base.GetEngine()) {}

  bool Import(XmlElement* root);

 private:
  CSqlTable* T(const char* name) const { return m_base.GetTable(name); }
  // Gives an empty string when the table, the column or the first row is missing, so an empty
  // result does not prove that the stored value is empty.
  CString Get(const char* table, const char* column) const {
    CSqlTable* t = T(table);
    return t && t->FindColumn(column) >= 0 && t->GetNbRows() > 0 ? t->GetString(column, 0) : CString();
  }
  // A column of the table's first row, or of a record, from the file's
  // text when it has one, checked against its type: a refused text
  // refuses the document.
  void Set(const char* table, const char* column, const char* text) {
    CSqlTable* t = T(table);
    // The row count is tested first because row 0 is written next. A missing table, row or column
    // gives -1 and is passed over; only a text the column rejects counts as a refusal.
    const int c = t && t->GetNbRows() > 0 ? t->FindColumn(column) : -1;
    if (c >= 0 && !t->SetStringCheckedAt(c, 0, text)) Refuse(*t->GetColumn(c), text);
  }
  void Put(CSqlRecord& r, const char* column, const char* text) {
    const CString refused = CImportation::PutRecordText(r, column, text);
    if (m_refused.IsEmpty()) m_refused = refused;
  }
  // Keeps the first refusal only and does not stop the reading. Import looks at m_refused twice:
  // after the header, before anything is inserted, and again once all participants are read.
  void Refuse(const CSqlField& column, const char* text, const CString& row = CString()) {
    if (m_refused.IsEmpty()) m_refused = CImportation::RefusedValue(column, text, row);
  }
  // The refusal said, then the closing line: false.
  bool Refused() {
    m_job.LogError(m_refused);
    m_job.LogRefused();
    return false;
  }
  void SetLong(const char* table, const char* column, int value) {
    CSqlTable* t = T(table);
    if (t && t->FindColumn(column) >= 0 && t->GetNbRows() > 0) t->SetLong(column, 0, value);
  }
  // A missing table, column or row counts as null. A caller that then sets a default is still
  // harmless, because Set and SetLong skip the same cases.
  bool IsNull(const char* table, const char* column) const {
    CSqlTable* t = T(table);
    return !t || t->FindColumn(column) < 0 || t->GetNbRows() == 0 || t->IsNull(column, 0);
  }
  void SetFromChild(XmlElement* e, const char* name, const char* table, const char* column) {
    CString text;
    if (Child(e, name, text)) Set(table, column, text);
  }
  // The false result lets the header reader stop with a single return. ReadConcurrent ignores it:
  // there the message costs one competitor or one run, not the document.
  bool Missing(const char* message) {
    m_job.LogError(CString(message) + " Erreur Importation XML ...");
    return false;
  }

  bool ReadEntete(XmlElement* root);
  void ReadDate(XmlElement* date);
  void ReadOuvreur(XmlElement* e, int code);
  void ReadConcurrent(XmlElement* e);

  CImportation& m_job;
  CBase& m_base;
  CSqlEngine* m_engine;
  // Stays 0 until the event row is inserted; the participants' rows need it, so they can only be
  // built after that.
  int m_code = 0;
  int m_ouvreurs = 0;
  // Copies of the columns of the participants' tables, with the rows read.
  std::unique_ptr<CSqlTable> m_ouvreur, m_resultat, m_adresse, m_manche;
  std::set<std::string> m_coureurs;
  CString m_refused;  // the first text a column refused
};

// The circuit, total_manche, discipline, code_kle and date_course entries are mandatory, and the
// first one missing ends the import. The organiser, race name, comment and logiciel elements are
// optional and leave their columns alone when absent. Values already set stay in the in-memory
// rows on failure, but no row has been inserted yet.
bool KleReader::ReadEntete(XmlElement* root) {
  if (!T("Evenement") || !T("Epreuve") || T("Evenement")->GetNbRows() == 0 || T("Epreuve")->GetNbRows() == 0)
    return false;
  XmlElement* entete = root->FindElementZ("competition_entete");
  if (!entete) return Missing("Balise <competition_entete> non présente !"_w);
  XmlVariable* circuit = entete->FindVariableZ("circuit");
  if (!circuit) return Missing("Balise <competition_entete> Variable 'circuit' non présente !"_w);
  const CString text = CEchange::GetXmlText(circuit);
  // The replaced text feeds both columns: for "HORS_CIRCUIT", Info gets "-" and GetRegroupementKle
  // is also called with "-", not with the original word.
  const CString info = text == "HORS_CIRCUIT" ? CString("-") : text;
  Set("Epreuve", "Info", info);
  Set("Epreuve", "Code_regroupement", GetRegroupementKle(info));
  XmlVariable* manches = entete->FindVariableZ("total_manche");
  if (!manches) return Missing("Balise <competition_entete> Variable 'total_manche' non présente !"_w);
  Set("Epreuve", "Nombre_de_manche", CEchange::GetXmlText(manches));
  XmlElement* discipline = entete->FindElementZ("discipline");
  if (!discipline) return Missing("Balise <discipline> non présente !"_w);
  Set("Epreuve", "Code_discipline", CEchange::GetXmlContentText(discipline));
  XmlElement* kle = entete->FindElementZ("code_kle");
  if (!kle) return Missing("Balise <code_kle> non présente !"_w);
  const CString club = CEchange::GetXmlContentText(kle);
  Set("Evenement", "Code_club", club);
  CSqlTable* kles = T("Kle");
  // LoadKle must run before the name is read, since the name comes from the record of the Kle
  // table. An unknown club does not stop the import: its code is kept and the name is set to empty
  // text.
  const bool found = kles && m_base.LoadKle(club);
  Set("Evenement", "Club", found ? RecordText(kles->GetRecord(), "Nom") : CString());
  SetFromChild(entete, "organisateur", "Evenement", "Organisateur");
  SetFromChild(entete, "nom_course", "Evenement", "Nom");
  XmlElement* date = entete->FindElementZ("date_course");
  if (!date) return Missing("Balise <date_course> non présente !"_w);
  ReadDate(date);
  SetFromChild(entete, "commentaire", "Evenement", "Commentaire");
  SetFromChild(entete, "logiciel", "Epreuve", "Distance");
  return true;
}

// Month, day, hour and minute are padded to two digits, while the year is taken as written. For
// example 2024, 3 and 7 give "2024/03/07", and 9 and 5 give "09:05".
void KleReader::ReadDate(XmlElement* date) {
  CString text, part;
  if (Child(date, "annee", part)) text += part + "/";
  if (Child(date, "mois", part)) text += FormatInt("%02d", LeadingInt(part)) + "/";
  if (Child(date, "jour", part)) text += FormatInt("%02d", LeadingInt(part));
  // The date text is year first, whatever the column's display format.
  CSqlTable* epreuve = T("Epreuve");
  const int column = epreuve->FindColumn("Date_epreuve");
  if (column >= 0) {
    CSqlData* value = epreuve->GetValueAt(column, 0);
    // With no year, month or day element at all, the date is made null instead of parsing an empty
    // text.
    if (text.IsEmpty()) value->SetNull(true);
    else value->FromString(text);
  }
  CString tir;
  if (Child(date, "heure", part)) tir += FormatInt("%02d", LeadingInt(part)) + ":";
  if (Child(date, "minute", part)) tir += FormatInt("%02d", LeadingInt(part));
  Set("Epreuve", "Tir", tir);
}

void KleReader::ReadOuvreur(XmlElement* e, int code) {
  // Fields whose element is missing keep what the forerunner before had.
  CSqlRecord& r = m_ouvreur->GetRecord();
  // The run number goes back to 1 for each forerunner before the attribute is looked at, so unlike
  // the text fields it does not carry over from the one before.
  PutLong(r, "Code_manche", 1);
  if (XmlVariable* manche = e->FindVariableZ("manche")) Put(r, "Code_manche", CEchange::GetXmlText(manche));
  CString text;
  const std::pair<const char*, const char*> fields[] = {
      {"cs_ouvreur", "Matric"}, {"nom_ouvreur", "Nom"}, {"prenom_ouvreur", "Prenom"}, {"handicap", "Handicap"}};
  for (const auto& [element, column] : fields)
    if (Child(e, element, text)) Put(r, column, text);
  // Both times are written for every forerunner, whether or not the element exists, so an earlier
  // forerunner's time is not inherited.
  PutLong(r, "Tps", CEchange::GetXmlChrono(e->FindElementZ("temps_realise")));
  PutLong(r, "Base", CEchange::GetXmlChrono(e->FindElementZ("temps_base")));
  PutLong(r, "Code_evenement", code);
  PutLong(r, "Code_epreuve", 1);
  // Incremented before use: forerunners are numbered 1, 2, 3 in document order.
  PutLong(r, "Code", ++m_ouvreurs);
  m_ouvreur->AddRow(&r);
}

// An accepted competitor gives one result row, one address row even when no address element is
// present, and one row per valid run. A competitor without a usable code is logged and skipped,
// and the reading goes on with the next one.
void KleReader::ReadConcurrent(XmlElement* e) {
  CSqlRecord& resultat = m_resultat->GetRecord();
  CSqlRecord& adresse = m_adresse->GetRecord();
  // The records are reused from one competitor to the next, so they are cleared first; otherwise a
  // missing element would show the previous competitor's value.
  resultat.SetNullAll(true);
  adresse.SetNullAll(true);
  XmlElement* code = e->FindElementZ("code_coureur");
  if (!code) {
    Missing("Balise <code_coureur> non présente !"_w);
    return;
  }
  XmlVariable* type = code->FindVariableZ("type");
  if (!type) {
    Missing("Balise <competition_concurrent> Variable 'type' non présente !"_w);
    return;
  }
  // The type attribute comes first, then the element's content: type "ABC" with content "123"
  // gives "ABC123". This joined text is the key in all three tables and in the duplicate check.
  const CString coureur = CEchange::GetXmlText(type) + CEchange::GetXmlContentText(code);
  // A code read twice would be refused by the database with the whole event.
  if (!m_coureurs.insert(coureur.str()).second) {
    // The whole second element is dropped, its runs included; they are not merged into the first
    // reading.
    m_job.LogError("Concurrent " + coureur + " en double : seule sa première lecture est gardée ..."_w);
    return;
  }
  Put(resultat, "Code_coureur", coureur);
  Put(adresse, "Code_coureur", coureur);
  CString text;
  const std::pair<const char*, const char*> fields[] = {
      {"dossard", "Dossard"}, {"nom", "Nom"},       {"prenom", "Prenom"},
      {"groupe", "Groupe"},   {"equipe", "Equipe"}, {"critere", "Critere"}};
  for (const auto& [element, column] : fields)
    if (Child(e, element, text)) Put(resultat, column, text);
  // The value is taken from an attribute that bears the same name as its element, not from the
  // element's content.
  if (XmlElement* sexe = e->FindElementZ("sexe"))
    if (XmlVariable* v = sexe->FindVariableZ("sexe")) Put(resultat, "Sexe", CEchange::GetXmlText(v));
  if (XmlElement* naissance = e->FindElementZ("naissance"))
    if (Child(naissance, "annee", text)) Put(resultat, "An", text);
  const std::pair<const char*, const char*> address[] = {
      {"email", "Email"}, {"adresse", "Adresse1"}, {"code_postal", "Code_postal"}, {"ville", "Ville"},
      {"pays", "Pays"},   {"tel", "Tel"},          {"fax", "Fax"}};
  for (const auto& [element, column] : address)
    if (Child(e, element, text)) Put(adresse, column, text);
  PutLong(resultat, "Code_evenement", m_code);
  PutLong(adresse, "Code_evenement", m_code);
  // Both rows are added before the runs are read, so a competitor whose runs are all rejected is
  // still imported.
  m_resultat->AddRow(&resultat);
  m_adresse->AddRow(&adresse);

  // Local to one competitor: run 1 may occur for everyone, but only once for each.
  std::set<int> runs;
  CSqlRecord& manche = m_manche->GetRecord();
  for (int i = 0; i < e->GetElementCount(); ++i) {
    XmlElement* child = e->GetElement(i);
    // Runs are direct children mixed in with the name and address elements, so they are picked out
    // by tag name.
    if (CEchange::GetXmlTextRaw(child) != "manche_concurrent") continue;
    manche.SetNullAll(true);
    XmlVariable* number = child->FindVariableZ("manche");
    if (!number) {
      Missing("Balise <manche_concurrent> Variable 'manche' non présente !"_w);
      continue;
    }
    int32_t run = 0;
    // The insertion comes last in the test, so only a valid number is remembered. Runs "2", "2"
    // and "0" give one row for run 2 and two messages.
    if (!ReadLongNumber(CEchange::GetXmlText(number), run) || run < 1 || !runs.insert(run).second) {
      Missing("Balise <manche_concurrent> Variable 'manche' incorrecte ou en double pour "_w + coureur + " !");
      continue;
    }
    PutLong(manche, "Code_evenement", m_code);
    Put(manche, "Code_coureur", coureur);
    PutLong(manche, "Code_manche", run);
    PutLong(manche, "Tps_chrono", CEchange::GetXmlChrono(child->FindElementZ("temps")));
    const std::pair<const char*, const char*> values[] = {
        {"pourcentage", "Pts"}, {"medaille", "Medaille"}, {"point", "PtsClt"}};
    for (const auto& [element, column] : values)
      if (Child(child, element, text)) Put(manche, column, text);
    m_manche->AddRow(&manche);
  }
}

// The order matters: fill the header rows, insert the event to learn its number, insert the
// discipline and the race, then read and insert the participants, and commit last.
bool KleReader::Import(XmlElement* root) {
  for (const char* name : {"Evenement", "Epreuve", "Discipline"}) {
    CSqlTable* t = T(name);
    if (!t) return false;
    // Each table is cut down to one all-null row, because Set, Get and ReadEntete work on row 0
    // and would otherwise meet values left by earlier use.
    t->RemoveAllRows();
    t->GetRecord().SetNullAll(true);
    t->AddRow(&t->GetRecord());
  }
  SetLong("Epreuve", "Nombre_de_manche", 1);
  if (!ReadEntete(root)) return false;
  // A text refused in the header ends the import here, before the transaction is opened.
  if (!m_refused.IsEmpty()) return Refused();

  Set("Evenement", "Code_activite", "KLE");
  Set("Evenement", "Code_entite", "KLE");
  Set("Evenement", "Code_saison", m_base.GetCodeSaisonBase());
  Set("Evenement", "Code_origine", "KLE");
  Set("Evenement", "Code_calendrier", "LOCAL");
  SetLong("Evenement", "Code_gestion", -1);
  SetLong("Evenement", "Id_internet", -1);

  CQuietEngine quiet(m_engine);
  // Opened before the first insert. Each failing return below leaves before Commit is reached, so
  // the event, discipline and race rows are not kept alone.
  ImportTransaction transaction(m_engine);
  CSqlTable* evenement = T("Evenement");
  CSqlTable* epreuve = T("Epreuve");
  // Never the number of an existing event: the database gives a new one.
  evenement->SetNull("Code", 0);
  if (!m_engine->InsertRow(evenement, 0)) {
    m_job.LogSectionError("Probleme Insertion Course !");
    return false;
  }
  // Must be read straight after the event insert, before the discipline or race insert can change
  // the engine's last generated number.
  m_code = m_engine->GetAutoincrement();
  SetLong("Evenement", "Code", m_code);
  evenement->LoadRow(0);

  SetLong("Epreuve", "Code_evenement", m_code);
  // The race takes these codes from the event row, so the event's values have to be set before
  // this loop.
  for (const char* column : {"Code_activite", "Code_entite", "Code_saison", "Code_origine"})
    Set("Epreuve", column, Get("Evenement", column));
  Set("Epreuve", "Code_niveau", "KLE");
  if (Get("Epreuve", "Code_calendrier").IsEmpty()) Set("Epreuve", "Code_calendrier", "LOCAL");
  SetLong("Epreuve", "Code_gestion", 11);
  if (IsNull("Epreuve", "Code_regroupement")) Set("Epreuve", "Code_regroupement", "-");
  Set("Epreuve", "Sexe", "T");
  // The grid and the category are set as a pair, and only when no grid is present.
  if (IsNull("Epreuve", "Code_grille_categorie")) {
    Set("Epreuve", "Code_grille_categorie", "PISTARA");
    Set("Epreuve", "Code_categorie", "*");
  }
  // Puts the run count back to 1 if the header's total_manche left the column null, despite the
  // default set before reading.
  if (IsNull("Epreuve", "Nombre_de_manche")) SetLong("Epreuve", "Nombre_de_manche", 1);
  SetLong("Epreuve", "Code_epreuve", 1);

  for (const char* column : {"Code_activite", "Code_entite", "Code_saison"})
    Set("Discipline", column, Get("Epreuve", column));
  Set("Discipline", "Code_origine", "KLE");
  // The one discipline text of the document serves as code, international code and label: "SL"
  // would fill all three columns.
  for (const char* column : {"Code", "Code_international", "Libelle"})
    Set("Discipline", column, Get("Epreuve", "Code_discipline"));
  Set("Discipline", "Officiel", "N");
  SetLong("Discipline", "Ordre", 999);
  Set("Discipline", "Sexe", "T");
  Set("Discipline", "Format_temps", "-");
  // The discipline comes first, and the race is not inserted if that step fails. A text refused by
  // Set since the header check does not stop anything here; it is caught by the check after the
  // participants.
  if (!m_base.FindOrCreateDiscipline(T("Discipline")) || !m_engine->InsertRow(epreuve, 0)) {
    m_job.LogSectionError("Probleme Insertion Course !");
    return false;
  }
  epreuve->LoadRow(0);

  m_ouvreur.reset(NewRowsOf(&m_base, "Epreuve_Alpine_Manche_Ouvreur"));
  m_resultat.reset(NewRowsOf(&m_base, "Resultat"));
  m_adresse.reset(NewRowsOf(&m_base, "Resultat_Adresse"));
  m_manche.reset(NewRowsOf(&m_base, "Resultat_Manche"));
  if (!m_ouvreur || !m_resultat || !m_adresse || !m_manche) {
    m_job.LogSectionError("Probleme Insertion des Concurrents !");
    return false;
  }
  // Cleared once, before the loop, because ReadOuvreur relies on the record keeping the previous
  // forerunner's fields.
  m_ouvreur->GetRecord().SetNullAll(true);
  for (int i = 0; i < root->GetElementCount(); ++i) {
    XmlElement* child = root->GetElement(i);
    const CString name = CEchange::GetXmlTextRaw(child);
    if (name == "competition_ouverture")
      ReadOuvreur(child, m_code);
    else if (name == "competition_concurrent")
      ReadConcurrent(child);
  }
  // One refused text from any participant rejects the whole document, and this is known before any
  // participant row is sent to the database.
  if (!m_refused.IsEmpty()) return Refused();
  for (CSqlTable* rows : {m_ouvreur.get(), m_resultat.get(), m_adresse.get(), m_manche.get()}) {
    // A table without rows is skipped, so a document with no forerunners or no runs does not fail
    // here.
    if (rows->GetNbRows() > 0 && !m_engine->InsertAll(rows)) {
      m_job.LogSectionError("Probleme Insertion des Concurrents !");
      if (!m_engine->GetErrorText().IsEmpty()) m_job.LogError(m_engine->GetErrorText());
      m_job.LogRefused();
      return false;
    }
  }
  // Success is reported only after the commit has gone through; a failed commit is logged as a
  // failed race insertion.
  if (!transaction.Commit()) {
    m_job.LogSectionError("Probleme Insertion Course !");
    return false;
  }
  return true;
}

}  // namespace

bool CImportation::ImportKleCompetition(XmlElement* root) {
  // The KleReader constructor dereferences the base and asks it for its engine, so both must be
  // checked before the reader is built.
  if (!root || !GetBase() || !GetBase()->GetEngine()) return false;
  KleReader reader(*this);
  return reader.Import(root);
}
