// The FIS XML results file of an event: the race header, the race block of
// the activity with its officials, runs and race information, and the
// classified and not classified competitors of the race's results table.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/Echange.h"
#include "exchange/FisCodes.h"
#include "exchange/FisXml.h"
#include "exchange/xml/XmlWriter.h"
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

// Goes out in VSN_Logiciel of the header and, for the races written by WriteRaceAlpine, in
// Dataprocessingby, so both elements agree as long as they share this constant.
const char* const kVersion = "21.1f";

// A code that may stand in a file name: letters and digits only.
bool IsPlainCode(const CString& text) {
  // An empty code is refused too, so DocumentPath builds a name from nation and codex only when
  // both are filled in. Blanks, dots, slashes and accented letters also fail; a codex such as
  // "12/4" can therefore never turn into a folder in the path.
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// The number of decimals a time format shows.
int TimeDecimals(const CString& format) {
  // The first match wins, from the finest precision down; a format with none of the three markers
  // counts as 0 decimals. Column keeps the number and Time passes it on to FormatFisTime.
  if (format.Find("%3f") >= 0) return 3;
  if (format.Find("%2f") >= 0) return 2;
  if (format.Find("%1f") >= 0) return 1;
  return 0;
}

}  // namespace


// Converts the 8-bit text to UTF-8 and takes a null pointer as empty text, so callers may pass on
// a missing value unchecked.
void AddUtf8Content(XmlElement* element, const char* text) {
  element->AddContent(AnsiToUtf8Text(text ? text : ""));
}

// The element is filled first and then handed to its parent; nothing here deletes it. The returned
// pointer lets the caller go on working with it.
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
  // Binds a reference to the job's base, so the job must have one: CEchange::WriteFisresults tests
  // for null before it builds a writer.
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
    // Racepoints, TotalScore and Pointsdescend go through here. The trim works on a copy, and the
    // table's own cell keeps its padding.
    CString text = Text(column, row);
    text.Trim();
    return text;
  }
  // The cells of the competitors by column name, each name looked up once
  // per document rather than along the table's columns for every cell.
  struct ResultColumn {
    // Position of the column in the current results table, or -1 when the table has no such
    // column.
    int index;
    int decimals;  // of a time column's format
  };
  // The reference stays valid while other columns are added, since an unordered_map does not move
  // its elements when it grows. It ends when WriteDocument clears the map.
  const ResultColumn& Column(const char* name);
  CString Text(const char* column, int row) { return Results().GetStringAt(Column(column).index, row); }
  int32_t Long(const char* column, int row) { return Results().GetLongAt(Column(column).index, row); }
  CString Prefix() const { return m_job.m_prefix; }
  CString Evenement(const char* c) const { return m_base.GetEvenementText(c); }
  CString Epreuve(const char* c) const { return m_base.GetEpreuveText(c); }
  // A number as the file's decimals are written: the column's padding off.
  static CString Trimmed(CString text) {
    text.Trim();
    return text;
  }
  // Reads the current record of the table, not a given row, so the matching Load call must come
  // first. A table that is absent gives empty text, and the element is then written empty rather
  // than left out.
  CString Cell(const char* table, const char* column) const {
    const CSqlTable* t = m_base.GetTable(table);
    return t ? RecordText(t->GetRecord(), column) : CString();
  }
  // Day, month and year separated by slashes. A missing table, a missing column and a null date
  // all end as empty text.
  CString DateCell(const char* table, const char* column) const {
    const CSqlTable* t = m_base.GetTable(table);
    const CSqlData* v = t ? t->GetRecord().GetValue(column) : nullptr;
    return v && !v->IsNull() ? v->Text("%2D/%2M/%4Y") : CString();
  }
  // An hour of the day as an hour ("18:00"); nothing when there is none.
  CString HourCell(const char* table, const char* column) const {
    const CSqlTable* t = m_base.GetTable(table);
    const CSqlData* v = t ? t->GetRecord().GetValue(column) : nullptr;
    return v && !v->IsNull() ? FormatFisStartTime(v->GetLong()) : CString();
  }
  CString Activite() const { return m_base.GetCodeActivite(); }
  // FS counts with the Nordic activities here, which makes WriteTechnicalDelegates read its
  // delegates from Epreuve_Nordique instead of Epreuve_Alpine.
  bool NordicFamily() const { return IsActiviteNordique(Activite()) || Activite() == "FS"; }

  void Leaf(const char* name, const char* text) { m_xml->Leaf(name, text); }
  void WriteRaceheader();
  void WriteTechnicalDelegates();
  void WriteOfficiels();
  void WriteOfficielsAlpine();
  void WriteOfficielsNordique();
  void WriteOfficiel(const char* table, const char* function, const char* name, const char* code,
                     const char* nation);
  void WriteCourse(int run);
  void WriteRaceAlpine();
  void WriteRaceCC();
  void WriteRaceBH();
  void WriteRaceSB();
  void WriteRaceFS();
  bool WriteEventCopy();
  void WriteRaceinfoNordic(const char* name, bool biathlon);
  // The results table of the event, owned by the job until the end.
  CSqlTableChrono& Results();
  // The ranked competitors in the first list, the others in the second,
  // each in the order of the results table.
  void WriteCompetitors(const char* classified, const char* notClassified, const char* rankColumn,
                        void (FisWriter::*ranked)(int));
  void WriteRanked(int row);
  void WriteRankedSB(int row);
  void WriteRankedFS(int row);
  void WriteRankedMoguls(int row);
  void WriteNotRanked(int row);
  void WriteNotRankedMoguls(int row);
  void WriteCompetitor(int row);
  void WriteResult(int row);

  CEchange& m_job;
  CBase& m_base;
  // Number of runs of the current race, set again by Write for each race. It bounds the loops over
  // m_runNames, so the two must change together.
  int m_runs = 1;
  // The race's code (Code_epreuve), not its row in the table; KeepRaceCompetitors has to search
  // for the row.
  int m_race = 1;
  int m_races = 1;
  std::vector<CString> m_paths;  // the files written by this export
  // Points to a local of WriteDocument and is set only while that method runs. The writing methods
  // use it without a test, so they may be called only from there.
  XmlWriter* m_xml = nullptr;    // the document being written
  // Holds positions in one particular results table. Each document builds its own table, so
  // WriteDocument empties the map before the first cell is read.
  std::unordered_map<std::string, ResultColumn> m_columns;
  // By run from 1: its number, its time column and its national time element.
  struct RunNames {
    // The names are built once per race in Write, which spares WriteResult and WriteNotRanked from
    // formatting them again for each competitor.
    CString number, time, national;
  };
  std::vector<RunNames> m_runNames;
};

// Used for both the header and the file name, so the two carry the same value. For a race whose
// Code_entite is "FIS", an empty Fichier_transfert is replaced by Fichier_transfert_int and the
// result is passed through GetCodexDigits; for other entities the field is returned as it stands,
// possibly empty.
CString FisWriter::Codex() const {
  CString codex = Epreuve("Fichier_transfert");
  if (Epreuve("Code_entite") == "FIS") {
    if (codex.IsEmpty()) codex = Epreuve("Fichier_transfert_int");
    codex = GetCodexDigits(codex);
  }
  return codex;
}

// With nation "FRA" and codex "1234" the file is FRA1234.xml in the folder of the job's file. If
// this export has already taken that path and the race code is 2, the name becomes FRA1234_2.xml.
// Without two plain codes, the first race gets the job's file unchanged and later ones get it with
// their race code added.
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
  // The race code goes before the last dot: "result.xml" becomes "result_3.xml". A name without a
  // dot, or whose only dot is its first character, gets the code at its end. The folder is cut off
  // beforehand so that a dot in a folder name is not mistaken for the extension.
  const int dot = name.ReverseFind('.');
  const CString race = FormatInt("_%-d", m_race);
  return folder + (dot > 0 ? name.Left(dot) + race + name.Mid(dot) : name + race);
}

// With a single race there is nothing to separate, and the results table stays as it was built.
// Otherwise the filter needs the race's row among all the event's races: with codes 1, 2 and 5,
// race 5 is found at row 2, and that 2 goes into results.m_race. If no row has the code, no filter
// is applied.
void FisWriter::KeepRaceCompetitors(CSqlTableChrono& results) {
  if (m_races < 2) return;
  // The race is the only cached one: the race a competitor belongs to is
  // read among all of the event's, then the race alone again.
  const int event = m_base.GetCodeEvenement();
  m_base.LoadEpreuves(event);
  CSqlTable* epreuves = m_base.GetTable("Epreuve");
  const int column = epreuves ? epreuves->FindColumn("Code_epreuve") : -1;
  for (int r = 0; column >= 0 && r < epreuves->GetNbRows(); ++r) {
    if (epreuves->IsNullAt(column, r) || epreuves->GetLongAt(column, r) != m_race) continue;
    epreuves->LoadRow(r);
    results.m_race = r;
    results.ApplyCategFilter();
    break;
  }
  // Puts back the state that Write set up, with the current race alone in the table and its row as
  // the current record. Without it, later reads through Epreuve() would no longer be tied to this
  // race.
  m_base.LoadTableEpreuve("Epreuve", event, m_race);
  if (epreuves && epreuves->GetNbRows() > 0) epreuves->LoadRow(0);
}

// The first lookup also builds the results table if it does not exist yet, through Results(). A
// column that is not found is remembered as well, with index -1 and 0 decimals, so the search is
// not repeated for every row.
const FisWriter::ResultColumn& FisWriter::Column(const char* name) {
  auto it = m_columns.find(name);
  if (it == m_columns.end()) {
    CSqlTableChrono& results = Results();
    const int c = results.FindColumn(name);
    it = m_columns.emplace(name, ResultColumn{c, c < 0 ? 0 : TimeDecimals(results.GetFormatAt(c))}).first;
  }
  return it->second;
}

// Only a value above zero is a time and is formatted with the column's decimals. Zero and negative
// values return the text the table itself shows for them, which is how a status word reaches the
// file. An absent column gives empty text, so WriteResult can ask for a run's time without
// checking.
CString FisWriter::Time(const char* column, int row) {
  const ResultColumn& c = Column(column);
  if (c.index < 0) return CString();
  CSqlTableChrono& results = Results();
  const int32_t value = results.GetLongAt(c.index, row);
  if (value <= 0) return results.GetStringAt(c.index, row);
  return FormatFisTime(value, c.decimals);
}

// Must run before the race block: it sets m_job.m_prefix, from which WriteRaceAlpine, WriteResult,
// WriteRanked and WriteNotRanked build their element names or choose between them.
void FisWriter::WriteRaceheader() {
  const CString activite = Activite();
  m_job.m_prefix = GetFisSector(activite, Epreuve("Code_grille_categorie"));
  m_xml->Open("Raceheader");
  m_xml->Attribute("Sector", m_job.m_prefix);
  m_xml->Attribute("Sex", GetFisSex(Epreuve("Sexe")));
  // "OUI" needs both conditions, Codex_obligatoire equal to "O" and Code_gestion equal to "12";
  // everything else, empty fields included, gives "NON".
  m_xml->Attribute("VSN_Homologation",
                   Epreuve("Codex_obligatoire") == "O" && Epreuve("Code_gestion") == "12" ? "OUI" : "NON");
  m_xml->Attribute("VSN_Entite", Epreuve("Code_entite"));

  Leaf("Season", Epreuve("Code_saison"));
  const CString codex = Codex();
  // An empty codex is only reported: once the message is closed the export goes on and writes an
  // empty Codex element. DocumentPath then falls back to the job's file name.
  if (codex.IsEmpty()) AfxMessageBox("Attention Codex Vide !", MB_OK);
  Leaf("Codex", codex);
  Leaf("Nation", Evenement("Code_nation"));
  Leaf("VSN_Comite", Evenement("Code_comite"));
  Leaf("VSN_Club", Evenement("Club"));
  const CSqlTable* epreuves = m_base.GetTable("Epreuve");
  if (epreuves) {
    // Loads the Discipline and Regroupement records that belong to this race. The Cell calls for
    // Discipline and Category below read them, and so does Fvalue in the race information later
    // on.
    m_base.LoadDisciplineEpreuve(epreuves->GetRecord());
    m_base.LoadRegroupementEpreuve(epreuves->GetRecord());
  }
  // Alpine races take the international code from the Discipline table, the other activities the
  // race's own code. GetFisDiscipline gets the activity along with it.
  const CString discipline =
      activite == "ALP" ? Cell("Discipline", "Code_international") : Epreuve("Code_discipline");
  Leaf("Discipline", GetFisDiscipline(discipline, activite));
  Leaf("Category", Cell("Regroupement", "Code_international"));
  Leaf("Type", "Official");
  m_xml->Open("Racedate");
  const CSqlData* day = epreuves ? epreuves->GetRecord().GetValue("Date_epreuve") : nullptr;
  // A race without a date still gets Day, Month and Year, all three empty, so the shape of
  // Racedate does not change.
  const bool dated = day && !day->IsNull();
  Leaf("Day", dated ? day->Text("%2D") : CString());
  Leaf("Month", dated ? day->Text("%2M") : CString());
  Leaf("Year", dated ? day->Text("%4Y") : CString());
  m_xml->Close();
  Leaf("Eventname", Evenement("Nom"));
  Leaf("Place", Evenement("Station"));
  Leaf("VSN_GrilleCategorie", Epreuve("Code_grille_categorie"));
  Leaf("VSN_Categorie", Epreuve("Code_categorie"));
  Leaf("VSN_Niveau", Epreuve("Code_niveau"));
  Leaf("VSN_Regroupement", Epreuve("Code_regroupement"));
  Leaf("VSN_Liste_Support", Evenement("Code_liste"));
  Leaf("VSN_Homologation_Date", DateCell("Epreuve", "Date_calendrier"));
  Leaf("VSN_Homologation_Commentaire", Cell("Epreuve_Transfert", "Commentaire"));
  Leaf("VSN_Homologation_Date_transmission", DateCell("Evenement_Transfert", "Date_transmission"));
  Leaf("VSN_Homologation_Heure_transmission", HourCell("Evenement_Transfert", "Heure_transmission"));
  Leaf("VSN_Homologation_Qualite_transmetteur", Cell("Evenement_Transfert", "Qualite_transmetteur"));
  Leaf("VSN_Logiciel", CString("NIVALO ") + kVersion);
  Leaf("VSN_Organisateur", Evenement("Organisateur"));
  Leaf("VSN_Commentaire", Evenement("Commentaire"));
  WriteTechnicalDelegates();
  m_xml->Close();
}

// Loads the official's table itself, because the header is written before the race block makes its
// own load. The Nordic and alpine tables share the delegate's column names but name the
// assistant's differently, hence the two calls at the end.
void FisWriter::WriteTechnicalDelegates() {
  const int code = m_base.GetCodeEvenement();
  const bool nordic = NordicFamily();
  if (nordic)
    m_base.LoadEpreuveNordique(code, m_race);
  else
    m_base.LoadEpreuveAlpine(code, m_race);
  const char* table = nordic ? "Epreuve_Nordique" : "Epreuve_Alpine";
  auto td = [&](const char* function, const char* code, const char* name, const char* nation) {
    m_xml->Open("TD");
    m_xml->Attribute("Function", function);
    Leaf("Tdnumber", Cell(table, code));
    Leaf("Tdlastname", Cell(table, name));
    Leaf("Tdfirstname", "");
    Leaf("Tdnation", Cell(table, nation));
    m_xml->Close();
  };
  td("Delegate", "Code_dt", "Nom_dt", "Code_Nation_dt");
  if (nordic)
    td("Assistant", "Code_assistant", "Nom_assistant", "Code_nation_assistant");
  else
    td("Assistant", "Code_arbitre_assistant", "Nom_arbitre_assistant", "Code_nation_arbitre_ass");
}

// Writes the element even when the post is not filled, with empty leaves, so the list of functions
// is the same for each race of a kind. The table must already be loaded for the current race.
void FisWriter::WriteOfficiel(const char* table, const char* function, const char* name, const char* code,
                              const char* nation) {
  m_xml->Open("VSN_Officiel");
  m_xml->Attribute("VSN_Fonction", function);
  Leaf("VSN_Identite", Cell(table, name));
  Leaf("VSN_Code", Cell(table, code));
  Leaf("VSN_Nation", Cell(table, nation));
  m_xml->Close();
}

// The named posts come from columns of the race's record, which WriteRaceAlpine or WriteRaceSB has
// loaded; WriteOfficiels then adds the officials entered as rows of the event.
void FisWriter::WriteOfficielsAlpine() {
  const char* t = "Epreuve_Alpine";
  WriteOfficiel(t, "VSN_DT", "Nom_dt", "Code_dt", "Code_Nation_dt");
  WriteOfficiel(t, "VSN_ARBITRE", "Nom_arbitre", "Code_arbitre", "Code_nation_arbitre");
  WriteOfficiel(t, "VSN_ARBITRE_ASSISTANT", "Nom_arbitre_assistant", "Code_arbitre_assistant",
                "Code_nation_arbitre_ass");
  WriteOfficiel(t, "VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_directeur_epreuve",
                "Code_nation_directeur_epreuve");
  WriteOfficiel(t, "VSN_CHRONOMETREUR", "Nom_chronometreur", "Code_chronometreur", "Code_Nation_chronometreur");
  WriteOfficiel(t, "VSN_JUGE_DEPART", "Nom_juge_depart", "Code_juge_depart", "Code_Nation_juge_depart");
  WriteOfficiel(t, "VSN_JUGE_ARRIVEE", "Nom_juge_arrivee", "Code_juge_arrivee", "Code_Nation_juge_arrivee");
  WriteOfficiels();
}

void FisWriter::WriteOfficielsNordique() {
  const char* t = "Epreuve_Nordique";
  WriteOfficiel(t, "VSN_DT", "Nom_dt", "Code_dt", "Code_Nation_dt");
  WriteOfficiel(t, "VSN_DT_ADJOINT", "Nom_assistant", "Code_assistant", "Code_nation_assistant");
  WriteOfficiel(t, "VSN_DIRECTEUR_EPREUVE", "Nom_directeur_epreuve", "Code_directeur_epreuve",
                "Code_nation_directeur_epreuve");
  WriteOfficiel(t, "VSN_CHEF_PISTE", "Nom_chef_piste", "Code_chef_piste", "Code_nation_chef_piste");
  // From here the four judge columns hold other posts: JugeA goes out as VSN_CHEF_TIR, JugeB as
  // VSN_JURY, JugeC as VSN_JUGE_ARRIVEE and JugeD as VSN_CHRONOMETREUR.
  WriteOfficiel(t, "VSN_CHEF_TIR", "JugeA", "Code_jugeA", "Code_nation_jugeA");
  WriteOfficiel(t, "VSN_JURY", "JugeB", "Code_jugeB", "Code_nation_jugeB");
  WriteOfficiel(t, "VSN_JUGE_ARRIVEE", "JugeC", "Code_jugeC", "Code_nation_jugeC");
  WriteOfficiel(t, "VSN_CHRONOMETREUR", "JugeD", "Code_jugeD", "Code_nation_jugeD");
  WriteOfficiel(t, "VSN_RESP_MEDICAL", "Nom_medecin", "Code_medecin", "Code_nation_medecin");
  WriteOfficiels();
}

void FisWriter::WriteOfficiels() {
  // The load gets -1 in place of a race code, and the loop does the choosing. For race 2, rows
  // whose Code_epreuve is null, 0 or 2 are written and a row with 3 is skipped. If the table has
  // no such column, every row is written.
  m_base.LoadTableEpreuve("Evenement_Officiel", m_base.GetCodeEvenement(), -1);
  const CSqlTable* officiels = m_base.GetTable("Evenement_Officiel");
  if (!officiels) return;
  const int race = officiels->FindColumn("Code_epreuve");
  for (int r = 0; r < officiels->GetNbRows(); ++r) {
    // The event's officials (no race) and this race's; not another race's.
    if (race >= 0 && !officiels->IsNullAt(race, r) && officiels->GetLongAt(race, r) > 0 &&
        officiels->GetLongAt(race, r) != m_race)
      continue;
    m_xml->Open("VSN_Officiel");
    m_xml->Attribute("VSN_Fonction", officiels->GetString("Fonction", r));
    Leaf("VSN_Identite", officiels->GetString("Identite", r));
    Leaf("VSN_Code", officiels->GetString("Code_coureur", r));
    Leaf("VSN_Nation", officiels->GetString("Nation", r));
    m_xml->Close();
  }
}

void FisWriter::WriteCourse(int run) {
  const int code = m_base.GetCodeEvenement();
  // Makes this run the current record of Epreuve_Alpine_Manche, which all the Cell(t, ...) calls
  // below rely on. Mind the order of arguments: here the run comes before the race, while
  // LoadOuvreursManche further down takes the race first.
  m_base.LoadEpreuveAlpineManche(code, run, m_race);
  const char* t = "Epreuve_Alpine_Manche";
  m_xml->Open("Course");
  m_xml->Attribute("Run", FormatInt("%-d", run));
  const CSqlTable* manche = m_base.GetTable(t);
  const CSqlData* piste = manche ? manche->GetRecord().GetValue("Code_piste") : nullptr;
  CString homologation;
  // The homologation number stays empty when the run names no piste or the piste cannot be loaded.
  // Otherwise the event's entity, not the race's, decides between the FIS and the national number.
  if (piste && !piste->IsNull() && m_base.LoadPiste("ALP", piste->GetLong()))
    homologation = Cell("Pistes", Evenement("Code_entite") == "FIS" ? "Homologation_fis" : "Homologation_vsn");
  Leaf("Homologation", homologation);

  const CString traceur = Cell(t, "Nom_traceur");
  // The name is cut at its first blank: "A B C" gives Firstname "A" and Lastname "B C". A name
  // without a blank goes whole into Firstname. VSN_Traceur_Identite below carries the uncut name.
  const int blank = traceur.Find(' ');
  m_xml->Open("Coursesetter");
  Leaf("Lastname", blank > 0 ? traceur.Mid(blank + 1) : CString());
  Leaf("Firstname", blank > 0 ? traceur.Left(blank) : traceur);
  Leaf("Nation", Cell(t, "Code_nation_traceur"));
  m_xml->Close();
  const CSqlData* start = manche ? manche->GetRecord().GetValue("Heure_depart") : nullptr;
  Leaf("Starttime", start && !start->IsNull() ? FormatFisStartTime(start->GetLong()) : CString());
  Leaf("Gates", Cell(t, "Nombre_de_portes"));
  Leaf("Turninggates", Cell(t, "Changement_de_directions"));
  Leaf("Startelev", Cell(t, "Altitude_Depart"));
  Leaf("Finishelev", Cell(t, "Altitude_Arrivee"));
  Leaf("Length", Cell(t, "Longueur"));
  m_xml->Open("VSN_Traceur");
  Leaf("VSN_Traceur_Matric", Cell(t, "Matricule_traceur"));
  Leaf("VSN_Traceur_Identite", traceur);
  Leaf("VSN_Traceur_Nation", Cell(t, "Code_nation_traceur"));
  m_xml->Close();

  m_base.LoadOuvreursManche(code, m_race, run);
  if (const CSqlTable* ouvreurs = m_base.GetTable("Epreuve_Alpine_Manche_Ouvreur")) {
    for (int r = 0; r < ouvreurs->GetNbRows(); ++r) {
      m_xml->Open("VSN_Ouvreur");
      Leaf("VSN_Ouvreur_Matric", ouvreurs->GetString("Matric", r));
      Leaf("VSN_Ouvreur_Identite", ouvreurs->GetString("Nom", r));
      Leaf("VSN_Ouvreur_Nation", ouvreurs->GetString("Nation", r));
      m_xml->Close();
    }
  }
  m_xml->Close();
}

// Builds the table on first use and gives the same one back until WriteDocument deletes it. The
// job's pointer is set before the competitors are filtered. Values computed on the table, such as
// ranks by heats, therefore stay visible to every later reader of the same document.
CSqlTableChrono& FisWriter::Results() {
  if (!m_job.m_results) {
    m_job.m_results = new CSqlTableChrono(&m_base, true);
    KeepRaceCompetitors(*m_job.m_results);
  }
  return *m_job.m_results;
}

// The record loaded here serves the jury, the officials and the race information. Referee, race
// director and assistant appear twice in the document, as Jury elements and again among the
// VSN_Officiel elements, both read from the same columns.
void FisWriter::WriteRaceAlpine() {
  const CString& p = m_job.m_prefix;
  m_base.LoadEpreuveAlpine(m_base.GetCodeEvenement(), m_race);
  m_xml->Open(p + "_race");
  auto jury = [&](const char* function, const char* name, const char* nation) {
    m_xml->Open("Jury");
    m_xml->Attribute("Function", function);
    Leaf("Jurylastname", Cell("Epreuve_Alpine", name));
    Leaf("Juryfirstname", "");
    Leaf("Jurynation", Cell("Epreuve_Alpine", nation));
    m_xml->Close();
  };
  jury("Referee", "Nom_arbitre", "Code_nation_arbitre");
  jury("Chiefrace", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve");
  jury("AssistantReferee", "Nom_arbitre_assistant", "Code_nation_arbitre_ass");
  WriteOfficielsAlpine();
  for (int run = 1; run <= m_runs; ++run) WriteCourse(run);
  // The altitudes in the race information below come from whichever run is current. After the loop
  // that is the last one, so a two-run race shows run 2's; with no run at all, run 1 is loaded
  // here to give them a source.
  if (m_runs < 1) m_base.LoadEpreuveAlpineManche(m_base.GetCodeEvenement(), 1, m_race);

  m_xml->Open(p + "_raceinfo");
  Leaf("Snow", Cell("Epreuve_Alpine", "Neige_course"));
  Leaf("Weather", Cell("Epreuve_Alpine", "Meteo_course"));
  Leaf("Temperatureatstart", Cell("Epreuve_Alpine", "Temperature_neige_depart"));
  Leaf("Temperatureatfinish", Cell("Epreuve_Alpine", "Temperature_neige_arrivee"));
  Leaf("Timingby", Cell("Epreuve_Alpine", "Homologation_chrono"));
  Leaf("Dataprocessingby", CString("NIVALO version ") + kVersion);
  Leaf("Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  Leaf("Appliedpenalty", Trimmed(Epreuve("Penalite_appliquee")));
  Leaf("Calculatedpenalty", Trimmed(Epreuve("Penalite_calculee")));
  Leaf("Fvalue", Cell("Discipline", "Facteur_f"));
  Leaf("VSN_Alt_depart", Cell("Epreuve_Alpine_Manche", "Altitude_Depart"));
  Leaf("VSN_Alt_arrivee", Cell("Epreuve_Alpine_Manche", "Altitude_Arrivee"));
  if (Epreuve("Code_discipline") == "CS") Leaf("VSN_Combisaut_Discipline", Cell("Epreuve_Alpine", "Info"));
  m_xml->Close();

  Results();
  // Passing "Tps" means that a competitor is classified when the total time is above zero. The
  // rank itself is read from Clt by WriteRanked.
  WriteCompetitors(p + "_classified", p + "_notclassified", "Tps", &FisWriter::WriteRanked);
  m_xml->Close();
}

// Shared by the cross-country and biathlon blocks; the flag adds the two shooting elements. The
// figures come from the race record, except Fvalue, which depends on the Discipline record loaded
// by WriteRaceheader.
void FisWriter::WriteRaceinfoNordic(const char* name, bool biathlon) {
  m_xml->Open(name);
  Leaf("Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  Leaf("Appliedpenalty", Trimmed(Epreuve("Penalite_appliquee")));
  Leaf("Calculatedpenalty", Trimmed(Epreuve("Penalite_calculee")));
  Leaf("VSN_Distance", Epreuve("Distance"));
  Leaf("VSN_Point_haut", Epreuve("Point_haut"));
  Leaf("VSN_Point_bas", Epreuve("Point_bas"));
  Leaf("VSN_Montee_tot", Epreuve("Montee_tot"));
  Leaf("VSN_Montee_maxi", Epreuve("Montee_maxi"));
  if (biathlon) {
    Leaf("VSN_Tir", Epreuve("Tir"));
    Leaf("VSN_Penalite_tir", Epreuve("Penalite_tir"));
  }
  Leaf("Fvalue", Cell("Discipline", "Facteur_f"));
  m_xml->Close();
}

// The heats must be computed before WriteCompetitors reads the table. The activity passed to the
// test is the literal "FOND", so a "ROL" race is also judged by the disciplines of "FOND".
void FisWriter::WriteRaceCC() {
  m_base.LoadEpreuveNordique(m_base.GetCodeEvenement(), m_race);
  m_xml->Open("CC_race");
  WriteOfficielsNordique();
  auto jury = [&](const char* function, const char* name, const char* nation) {
    m_xml->Open("Jury");
    m_xml->Attribute("Function", function);
    Leaf("Jurylastname", Cell("Epreuve_Nordique", name));
    Leaf("Juryfirstname", "");
    Leaf("Jurynation", Cell("Epreuve_Nordique", nation));
    m_xml->Close();
  };
  jury("RaceDirector", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve");
  jury("RaceDirectorAssistant", "Nom_assistant", "Code_nation_assistant");
  WriteRaceinfoNordic("CC_raceinfo", false);
  // A sprint is ranked by its heats.
  if (IsDisciplineParallele("FOND", Epreuve("Code_discipline"), false)) Results().ComputeQualifFinal(false);
  WriteCompetitors("CC_classified", "CC_notclassified", "Tps", &FisWriter::WriteRanked);
  m_xml->Close();
}

// Same frame as the cross-country block but without Jury elements. The shooting penalties and
// times of each competitor are added by WriteResult, which recognises biathlon by the prefix "BH".
void FisWriter::WriteRaceBH() {
  m_base.LoadEpreuveNordique(m_base.GetCodeEvenement(), m_race);
  m_xml->Open("BH_race");
  WriteOfficielsNordique();
  WriteRaceinfoNordic("BH_raceinfo", true);
  Results();
  WriteCompetitors("BH_classified", "BH_notclassified", "Tps", &FisWriter::WriteRanked);
  m_xml->Close();
}

void FisWriter::WriteRaceSB() {
  m_base.LoadEpreuveAlpine(m_base.GetCodeEvenement(), m_race);
  m_xml->Open("SB_race");
  WriteOfficielsAlpine();
  m_xml->Open("SB_raceinfo");
  Leaf("Usedfislist", GetFisListNumber(Evenement("Code_liste")));
  Leaf("Appliedscale", Epreuve("Penalite_appliquee"));
  Leaf("DisciplineforFispoints", Epreuve("Code_discipline"));
  m_xml->Close();
  CSqlTableChrono& results = Results();
  const CString discipline = Epreuve("Code_discipline");
  // The parallel disciplines are ranked by their heats, the judged ones by
  // their marks, before the points.
  if (IsDisciplineParallele(Activite(), discipline, false)) results.ComputeQualifFinal(false);
  if (IsDisciplineSlalomParallele(discipline, Activite())) results.ComputeQualifFinal(false);
  if (IsDisciplineHalfPipe(discipline, Activite())) results.ComputeNotation();
  // Comes after the heats or marks and before the lists: WriteCompetitors divides the rows by Clt
  // and WriteRankedSB prints Clt and Pts, the columns named here.
  results.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  WriteCompetitors("SB_classified", "SB_notclassified", "Clt", &FisWriter::WriteRankedSB);
  m_xml->Close();
}

void FisWriter::WriteRaceFS() {
  m_xml->Open("FS_race");
  m_xml->Open("FS_raceinfo");
  m_xml->Close();
  CSqlTableChrono& results = Results();
  // Disciplines whose code starts with "BO" follow a path of their own: they are computed by
  // ComputeBosse, ranked by Bosse_Clt and return early, so FS_race is closed in this branch as
  // well. The points step further down does not run for them.
  const bool moguls = Epreuve("Code_discipline").Left(2) == "BO";
  if (moguls) {
    results.ComputeBosse();
    WriteCompetitors("FS_classified", "FS_notclassified", "Bosse_Clt", &FisWriter::WriteRankedMoguls);
    m_xml->Close();
    return;
  }
  const CString discipline = Epreuve("Code_discipline");
  if (IsDisciplineParallele(Activite(), discipline, false)) {
    results.ComputeQualifFinal(false);
    // A row with a negative Tps gets rank -1 before the points are computed. WriteCompetitors
    // accepts only a rank above zero, so -1 stands for not classified.
    for (int r = 0; r < results.GetNbRows(); ++r)
      if (results.GetLong("Tps", r) < 0) results.SetLong("Clt", r, -1);
  }
  if (IsDisciplineSlalomParallele(discipline, Activite())) results.ComputeQualifFinal(false);
  if (IsDisciplineHalfPipe(discipline, Activite())) results.ComputeNotation();
  results.ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
  WriteCompetitors("FS_classified", "FS_notclassified", "Clt", &FisWriter::WriteRankedFS);
  m_xml->Close();
}

// Two passes over the same rows keep the table's order inside each list. A row is classified when
// rankColumn is above zero; with rank column values 1, 0 and 2, rows 0 and 2 go to the first list
// and row 1 to the second. If the column does not exist, everyone is not classified. Both
// containers are written even when empty.
void FisWriter::WriteCompetitors(const char* classified, const char* notClassified, const char* rankColumn,
                                 void (FisWriter::*ranked)(int)) {
  CSqlTableChrono& results = Results();
  // The kind of the second list is derived from the method given for the first, since moguls keep
  // their status in another column. A new ranked method gets WriteNotRanked unless this test is
  // extended.
  const bool moguls = ranked == &FisWriter::WriteRankedMoguls;
  const int rank = results.FindColumn(rankColumn);
  auto isRanked = [&](int r) { return rank >= 0 && results.GetLongAt(rank, r) > 0; };
  m_xml->Open(classified);
  for (int r = 0; r < results.GetNbRows(); ++r)
    if (isRanked(r)) (this->*ranked)(r);
  m_xml->Close();
  m_xml->Open(notClassified);
  for (int r = 0; r < results.GetNbRows(); ++r) {
    if (isRanked(r)) continue;
    if (moguls)
      WriteNotRankedMoguls(r);
    else
      WriteNotRanked(r);
  }
  m_xml->Close();
}

void FisWriter::WriteCompetitor(int row) {
  m_xml->Open("Competitor");
  // The first three characters become the attribute and the rest the content: "FRA12345" gives
  // VSN_Origine "FRA" and the text "12345". A code of three characters or fewer leaves the content
  // empty.
  const CString code = Text("Code_coureur", row);
  m_xml->Open("Fiscode");
  m_xml->Attribute("VSN_Origine", code.Left(3));
  m_xml->Text(code.GetLength() > 3 ? code.Mid(3) : CString());
  m_xml->Close();
  Leaf("Lastname", Text("Nom", row));
  Leaf("Firstname", Text("Prenom", row));
  m_xml->Open("Sex");
  m_xml->Attribute("Sex", GetFisSex(Text("Sexe", row)));
  m_xml->Close();
  Leaf("Nation", Text("Nation", row));
  Leaf("Yearofbirth", Text("An", row));
  Leaf("VSN_Comite", Text("Comite", row));
  Leaf("VSN_Club", Text("Club", row));
  Leaf("VSN_Groupe", Text("Groupe", row));
  Leaf("VSN_Equipe", Text("Equipe", row));
  Leaf("VSN_Critere", Text("Critere", row));
  m_xml->Close();
}

// Timerun1 is written for any number of runs, Timerun2 only from two runs on; later runs appear
// only in the national elements. A three-run race has Timerun1 and Timerun2, then VSN_Timerun1 to
// VSN_Timerun3.
void FisWriter::WriteResult(int row) {
  const CString& p = m_job.m_prefix;
  const bool biathlon = p == "BH";
  m_xml->Open(p + "_result");
  Leaf("Timerun1", Time("Tps1", row));
  if (biathlon) {
    Leaf("VSN_Chrono1", Time("Tps_chrono1", row));
    Leaf("VSN_Penalite1", Text("Penalite1", row));
  }
  if (m_runs > 1) {
    Leaf("Timerun2", Time("Tps2", row));
    if (biathlon) {
      Leaf("VSN_Chrono2", Time("Tps_chrono2", row));
      Leaf("VSN_Penalite2", Text("Penalite2", row));
    }
  }
  for (int n = 1; n <= m_runs; ++n) Leaf(m_runNames[n].national, Time(m_runNames[n].time, row));
  Leaf("Totaltime", Time("Tps", row));
  Leaf("Racepoints", Points("Pts", row));
  m_xml->Close();
}

// Called for rows with a positive Tps, while the rank printed is Clt. The entry's name depends on
// the prefix: "MA" gives MA_ranked, and a prefix outside the listed ones gives CC_ranked. The
// result element inside is still named after the prefix.
void FisWriter::WriteRanked(int row) {
  const CString& p = m_job.m_prefix;
  // The cross-country containers are fixed; their entries are named after the prefix.
  const CString name = (p == "AL" || p == "MA" || p == "TM" || p == "SS") ? p + "_ranked"
                       : p == "BH"                                       ? CString("BH_ranked")
                                                                         : CString("CC_ranked");
  m_xml->Open(name);
  m_xml->Attribute("Status", "QLF");
  Leaf("Rank", Text("Clt", row));
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  WriteResult(row);
  m_xml->Close();
}

// Differs from WriteRanked in its short result: total time, points and the competitor's Critere as
// Level, without run times.
void FisWriter::WriteRankedSB(int row) {
  m_xml->Open("SB_ranked");
  m_xml->Attribute("Status", "QLF");
  Leaf("Rank", Text("Clt", row));
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  m_xml->Open("SB_result");
  Leaf("Totaltime", Time("Tps", row));
  Leaf("Racepoints", Points("Pts", row));
  Leaf("Level", Text("Critere", row));
  m_xml->Close();
  m_xml->Close();
}

void FisWriter::WriteRankedFS(int row) {
  m_xml->Open("FS_ranked");
  m_xml->Attribute("Status", "QLF");
  Leaf("Rank", Text("Clt", row));
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  m_xml->Open("FS_result");
  Leaf("TotalScore", Points("Pts", row));
  m_xml->Close();
  m_xml->Close();
}

void FisWriter::WriteRankedMoguls(int row) {
  m_xml->Open("FS_ranked");
  m_xml->Attribute("Status", "QLF");
  Leaf("Rank", Text("Bosse_Clt", row));
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  m_xml->Open("FS_result");
  // A rank above zero in Bosse1_Clt marks a competitor of the final, whose points are written. The
  // others are shown at the level "Qualification", without points.
  if (Long("Bosse1_Clt", row) > 0) {
    Leaf("Pointsdescend", Points("Bosse1_Pts", row));
    Leaf("Level", "Final");
  } else {
    Leaf("Level", "Qualification");
  }
  m_xml->Close();
  m_xml->Close();
}

// The status comes from the total time, the reason from the run that ended the race. With two
// runs, Tps1 = 61230 and Tps2 = 0, Run is "2", only the first run's time is written and the reason
// is read from column Dsq2. If every run has a time, Run is empty and the column is Dsq.
void FisWriter::WriteNotRanked(int row) {
  const CString& p = m_job.m_prefix;
  m_xml->Open(p + "_notranked");
  m_xml->Attribute("Status", GetFisStatus(Long("Tps", row)));
  CString run;
  // Stops at the first run without a positive time, so a later run that is missing as well does
  // not replace it.
  for (int n = 1; n <= m_runs && run.IsEmpty(); ++n)
    if (Long(m_runNames[n].time, row) < 1) run = m_runNames[n].number;
  Leaf("Run", run);
  for (int n = 1; n <= m_runs; ++n) {
    const CString& column = m_runNames[n].time;
    if (Long(column, row) > 0) Leaf(m_runNames[n].national, Time(column, row));
  }
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  Leaf(p == "AL" ? "Gate" : "Reason", Text("Dsq" + run, row));
  m_xml->Close();
}

void FisWriter::WriteNotRankedMoguls(int row) {
  m_xml->Open("FS_notranked");
  CString time = Text("Bosse0_Time", row);
  // Upper case first, so that "abs" and "ABS" count alike. ABS becomes DNS, ABD becomes DNF, DSQ
  // stays, and any other content, an empty cell included, is written as DNQ.
  time.MakeUpper();
  m_xml->Attribute("Status", time == "ABS" ? "DNS" : time == "ABD" ? "DNF" : time == "DSQ" ? "DSQ" : "DNQ");
  Leaf("Bib", Text("Dossard", row));
  WriteCompetitor(row);
  m_xml->Close();
}

// Works through the races one by one and borrows state of the base for it, the active run and the
// cached races. Both are put back at the end, so a new early return in between would leave the
// base changed.
bool FisWriter::Write() {
  const int code = m_base.GetCodeEvenement();
  m_base.LoadEvenementTransfert(code);
  m_job.OpenProgress("Exportation Course XML ...");
  // One document per race; with several, each race in turn is the only
  // row of the cached races, so that everything reads it as the race.
  std::vector<int> races;
  if (CSqlTable* epreuves = m_base.GetTable("Epreuve")) {
    // The codes are copied out first because the loop below reloads the Epreuve table with a
    // single row. A row without a code is given its position from 1: the third row becomes race 3.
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
    // Entry 0 is a filler so that run n sits at index n. Run 2 gets "2", "Tps2" and
    // "VSN_Timerun2". The list is started afresh for each race, as the number of runs may differ.
    m_runNames.assign(1, RunNames{});
    for (int n = 1; n <= m_runs; ++n)
      m_runNames.push_back({FormatInt("%-d", n), FormatInt("Tps%-d", n), FormatInt("VSN_Timerun%-d", n)});
    // DocumentPath compares with the paths already in the list, so the new one is added only after
    // the call. It stays reserved even if the document then fails.
    m_paths.push_back(DocumentPath(i));
    // WriteDocument stands on the left of && so that it runs even after an earlier race has
    // failed. One failure still makes the whole export return false.
    ok = WriteDocument(m_paths.back()) && ok;
  }
  if (races.size() > 1) m_base.LoadEpreuves(code);
  m_base.SetManche(activeRun);
  return ok;
}

// The header comes first because it sets the prefix, then the block chosen by activity. An
// activity that matches no branch gives a document with the header alone. The text is declared
// before the XML writer that fills it, so it outlives that writer.
bool FisWriter::WriteDocument(const CString& path) {
  m_columns.clear();
  // The document is written as it is read from the tables, then saved whole.
  std::string text;
  XmlWriter xml(text);
  m_xml = &xml;
  xml.Declaration();
  xml.Open("Fisresults");
  m_job.LogMessage("Export Entête ..."_w);
  WriteRaceheader();
  m_job.LogMessage("Export Concurrents ...");
  const CString activite = Activite();
  if (activite == "ALP" || activite == "TM" || activite == "SS")
    WriteRaceAlpine();
  else if (activite == "FOND" || activite == "ROL")
    WriteRaceCC();
  else if (activite == "BIATH")
    WriteRaceBH();
  else if (activite == "SB")
    WriteRaceSB();
  else if (activite == "FS")
    WriteRaceFS();

  bool ok = true;
  // The copy of the event is added only when the profile entry XML/CDATA is not zero. If it fails,
  // the document is still closed and saved, but the result is false and the success message is
  // left out.
  if (GetProfileInt("XML", "CDATA", 0) != 0) ok = WriteEventCopy();
  xml.Close();
  m_xml = nullptr;
  m_job.LogMessage("Verification Intégrité des données ..."_w);
  if (!Files::WriteAll(path, text)) {
    m_job.LogError("Exportation XML impossible : le fichier "_w + path + " n'a pas pu être écrit !"_w);
    ok = false;
  }
  // The table belongs to this race only. Setting the pointer to null makes Results() build and
  // filter a new one for the next race; otherwise that race would list these competitors, and a
  // deleted table would be used.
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
bool FisWriter::WriteEventCopy() {
  // Every way out of this method closes the element, so WriteDocument's own Close still ends the
  // root. When the copy fails the element is left without content.
  m_xml->Open("nivalo");
  CSqlTable* evenement = m_base.GetTable("Evenement");
  CSqlEngine* engine = m_base.GetEngine();
  if (!evenement || !engine) {
    m_xml->Close();
    return false;
  }
  // The race code is put into the current record, copied into row 0 and saved through the engine
  // before WriteSav runs, so this export also changes the stored event. Without a row, or if the
  // update fails, no copy is made.
  evenement->GetRecord().SetString("Reserve", Epreuve("Code_epreuve"));
  const bool one = evenement->GetNbRows() > 0;
  if (one) evenement->GetRow(0)->CopyFrom(evenement->GetRecord());
  if (!one || !engine->Update(evenement, 0)) {
    m_job.LogError("Exportation XML impossible : la course n'a pas pu être mise à jour ..."_w);
    m_xml->Close();
    return false;
  }
  // With m_directToFile off, the save text is collected in m_memoryText instead of going to a
  // file. The text is emptied before the call so that nothing older gets into the copy, and again
  // afterwards. The flag is set to true again before the outcome is looked at, so a failed save
  // does not leave it off.
  m_job.m_memoryText.Empty();
  m_job.m_directToFile = false;
  const bool written = m_job.WriteSav();
  m_job.m_directToFile = true;
  if (written) m_xml->CData(AnsiToUtf8Text(m_job.m_memoryText));
  m_xml->Close();
  m_job.m_memoryText.Empty();
  return written;
}

bool CEchange::WriteFisresults() {
  // Returns false without a message when there is no base; the FisWriter constructor dereferences
  // the pointer, so this test has to come first.
  if (!m_base) return false;
  FisWriter writer(*this);
  return writer.Write();
}
