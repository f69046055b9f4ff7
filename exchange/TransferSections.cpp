// The record handlers of the sectioned transfer file: the event and its
// race (sections 1 and 2), management, officials and transfer data (51, 54,
// 64, 98), runs, jury, course setters and forerunners (3, 4, 5), and the
// competitors with their results (6, 7, 66, 70).
//
// The handlers fill the current records of the base's cached tables. The
// event, race, run and people rows are written as their records are read;
// the results are collected as rows of the cached Resultat and
// Resultat_Manche tables and written together at the end of the file.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "exchange/DataFileLoad.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "sql/SqlChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

// The pointer leads to the table's current record, which is shared: the Load calls of the base and
// the next handler that uses the table change what it shows. A null base or an unknown table gives
// null, which the helpers below accept, since Column answers -1 for it.
CSqlRecord* Rec(CBase* base, const char* table) {
  CSqlTable* t = base ? base->GetTable(table) : nullptr;
  return t ? &t->GetRecord() : nullptr;
}
// The position of a column in a record, remembered: a transfer file sets
// some twenty columns by name on records of a hundred, on every line. A
// remembered position counts only while the record has as many fields and
// the field there still bears the name; an absent column is looked up again.
int Column(const CSqlRecord* r, const char* name) {
  if (!r || !name) return -1;
  struct Remembered {
    const CSqlRecord* record = nullptr;
    const char* name = nullptr;
    int size = 0;
    int index = -1;
  };
  // Each thread has its own slots, so no lock is needed. Two record and name pairs that fall on
  // one slot just replace one another: the comparison below rejects the other's entry, and the
  // cost is one more Find.
  thread_local Remembered positions[512];
  const auto key = reinterpret_cast<uintptr_t>(r) / alignof(CSqlRecord) * 31 + reinterpret_cast<uintptr_t>(name);
  Remembered& p = positions[key % 512];
  const int size = r->GetSize();
  // Equal addresses alone prove nothing, as another record may have taken the place of a freed
  // one. The size and the field's real name are therefore compared too, and the bounds test has to
  // come before GetField(p.index). The remembered name is compared as a pointer and never read
  // through.
  if (p.record == r && p.name == name && p.size == size && p.index >= 0 && p.index < size &&
      std::strcmp(r->GetField(p.index)->GetName().GetString(), name) == 0)
    return p.index;
  const int index = r->Find(name);
  p = {r, name, size, index};
  return index;
}
// An absent record or column reads as empty text, so a caller can chain Get(Rec(...), ...) without
// testing either step.
CString Get(const CSqlRecord* r, const char* column) {
  const int c = Column(r, column);
  return c >= 0 ? r->GetField(c)->GetText() : CString();
}
// An absent column counts as null. A caller that tests this and then calls Put does no harm in
// that case, because Put passes over the same column.
bool IsNull(const CSqlRecord* r, const char* column) {
  const int c = Column(r, column);
  return c < 0 || r->GetValueAt(c)->IsNull();
}

// The column takes the text, checked against its type; a column the table
// lacks is passed over.
void Put(CSqlRecord* r, const char* column, const char* text) {
  // A refused text is noted, not returned, so the handler runs on to its end. ImportSections then
  // asks TakeRefusedValue after the handler and fails the record, even when the handler itself
  // returned true.
  const int c = Column(r, column);
  if (c >= 0 && !r->GetField(c)->SetChecked(text)) NoteRefusedValue(*r->GetField(c), text);
}
void PutLong(CSqlRecord* r, const char* column, int value) {
  const int c = Column(r, column);
  if (c >= 0) r->GetField(c)->Set(static_cast<int32_t>(value));
}
void PutIfNull(CSqlRecord* r, const char* column, const char* text) {
  // The text is checked only when the column is null: with a value already there, the condition
  // ends early and a bad text is neither stored nor noted.
  const int c = Column(r, column);
  if (c >= 0 && r->GetValueAt(c)->IsNull() && !r->GetField(c)->SetChecked(text))
    NoteRefusedValue(*r->GetField(c), text);
}
// Null, absent and a stored 0 all come back as 0. Where the difference matters, the caller tests
// IsNull first, as ImportSectionManches does for the number of runs.
int LongOf(const CSqlRecord* r, const char* column) {
  const int c = Column(r, column);
  return c < 0 || r->GetValueAt(c)->IsNull() ? 0 : r->GetValueAt(c)->GetLong();
}

// The comparison is exact, and whatever else the activity holds, an empty one included, takes the
// alpine path in the handlers that branch on this.
bool IsNordique(const CString& activite) { return activite == "FOND" || activite == "BIATH"; }

// A race time of the race's format; an empty text is null, a status word its status.
int32_t ReadTime(const char* text, bool nordique) {
  // The result 0 means "no time" to the callers: PutTimeAt leaves the cell null for it, and
  // ImportSectionNonClasses puts the competitor's status in its place. Times and statuses travel
  // in the same 32-bit value.
  if (!text || !*text) return 0;
  CSqlChrono chrono;
  chrono.Set(text, nordique ? "[P100]%-1h%2m:%2s.%1f" : "[P10]%-1h%-1m%2s.%2f");
  return chrono.IsNull() ? 0 : chrono.GetLong();
}

// A number field holds a whole number or a decimal that fits its column
// (32 bits, or a finite double). An empty field is no value, not a wrong one.
bool IsNumberField(const CString& text, bool decimal) {
  // The number read is dropped and only the verdict is kept. The check matters most for the birth
  // year, which AddResultat later converts with atoi: that would turn a word into 0 without any
  // complaint.
  if (text.IsEmpty()) return true;
  int32_t whole;
  double real;
  return decimal ? ReadDecimalNumber(text, real) : ReadLongNumber(text, whole);
}

}  // namespace

// A competitor record (6.1, 7.1) is broken when it holds more fields than
// its last one, f20 (a ";" inside a value shifts every field after it), or
// a number field that is not a number: the import stops there.
static bool IsBrokenResultRecord(CImportation& job, const std::vector<CString>& fields, const CString& what,
                                 bool classified) {
  // Fields f0 to f20 make 21. With a club written "A;B", f18 becomes "A", f19 "B", f20 the
  // committee and f21 the category: 22 fields, so the record is refused before the committee can
  // be stored as a category.
  const size_t most = 21;
  if (fields.size() > most) {
    job.LogSectionError(what + FormatInt(" : %-d champs"_w, static_cast<int>(fields.size())) +
                        FormatInt(" pour %-d au plus (un ; dans une valeur ?) !"_w, static_cast<int>(most)));
    return true;
  }
  // The rank (classified only), the bib and the birth year are whole
  // numbers; the points are decimal.
  const struct {
    size_t field;
    bool decimal;
  } numbers[] = {{3, false}, {4, false}, {9, false}, {11, true}, {13, true}};
  for (const auto& n : numbers) {
    // In a record of a competitor not classified, f3 holds the reason that ImportSectionNonClasses
    // stores in Dsq, which is free text, so it must not be tested as a number.
    if (n.field == 3 && !classified) continue;
    if (n.field < fields.size() && !IsNumberField(fields[n.field], n.decimal)) {
      job.LogSectionError(what + " : \"" + fields[n.field] + "\" n'est pas un nombre !");
      return true;
    }
  }
  return false;
}

// Field k of the current record; empty beyond its end.
#define F(k) (static_cast<size_t>(k) < m_fields.size() ? m_fields[k] : CString())

// ---------------------------------------------------------------- event and race

bool CImportation::ImportSectionSport() {
  // This record has to come before those of section 2: the activity and the season put here are
  // the keys with which SetNiveau and the discipline lookups search.
  if (m_fields.size() < 4) {
    LogSectionError("Section 1 Invalide (Sport et Activité ...) !"_w);
    return false;
  }
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  const CString sport = F(1), activite = F(2);
  // Another sport, or below another activity, is not an error here: the record is passed over and
  // the race's activity and season stay as they were.
  if (sport != "SKI") return true;
  // Any activity that begins with ALP is stored as plain "ALP". It goes to the race record alone,
  // and InsertEvenement copies it to the event later.
  if (activite.Left(3) == "ALP") {
    Put(epreuve, "Code_activite", "ALP");
  } else if (activite == "FOND" || activite == "BIATH") {
    Put(evenement, "Code_activite", activite);
    Put(epreuve, "Code_activite", activite);
  } else {
    return true;
  }
  Put(epreuve, "Code_saison", m_base->GetCodeSaisonBase());
  return true;
}

// The level of the race from the record's level, or the first of its
// entity with a warning; false when there is none.
static bool SetNiveau(CImportation& job, CBase* base, CSqlRecord* epreuve, CString niveau, bool fisNames) {
  if (niveau.IsEmpty()) niveau = "VSN";
  // "FIS" anywhere in the level selects the FIS entity. The four short names do so only when
  // fisNames is set: "NC" gives FIS for an alpine race but VSN for a Nordic one, whose handler
  // passes false.
  bool fis = niveau.Find("FIS") >= 0;
  if (fisNames) fis = fis || niveau == "NC" || niveau == "ENL" || niveau == "EC" || niveau == "WC";
  const CString entite = fis ? "FIS" : "VSN";
  const CString activite = Get(epreuve, "Code_activite"), saison = Get(epreuve, "Code_saison");
  CSqlRecord* level = Rec(base, "Niveau");
  // The level loaded also fixes the race's entity, and much follows from that: which codex is
  // taken, the prefix of the competitors' codes and the name of the default category grid.
  if (!base->LoadNiveau(niveau, saison, activite, entite)) {
    if (base->LoadNiveaux(activite, entite, saison) <= 0) {
      job.LogSectionError("Niveau incorrect !");
      return false;
    }
    CSqlTable* niveaux = base->GetTable("Niveau");
    // The variable level points at the table's current record, not at its rows, so the first row
    // must be copied there before the three Put calls below read it.
    niveaux->GetRow(0)->CopyTo(niveaux->GetRecord());
    job.LogMessage("Attention Mise du niveau de la course par une valeur par défaut !"_w);
  }
  Put(epreuve, "Code_niveau", Get(level, "Code"));
  Put(epreuve, "Code_entite", Get(level, "Code_entite"));
  Put(epreuve, "Code_origine", Get(level, "Code_entite"));
  return true;
}

// Any text other than "F" or "M", an empty one included, becomes "T".
static CString SexeOf(const CString& sexe) { return sexe == "F" || sexe == "M" ? sexe : CString("T"); }

bool CImportation::ImportSectionEpreuve() {
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  // The same record, 2.1, is laid out differently for the two families: f2 is the discipline of an
  // alpine race but the distance of a Nordic one. The activity from section 1 decides which
  // reading applies.
  if (IsNordique(Get(epreuve, "Code_activite"))) return ImportSectionEpreuveNordique();
  if (m_fields.size() < 4) {
    LogSectionError("Sexe et Discipline incorrects !");
    return false;
  }
  // The level comes first because the discipline is searched within the entity that SetNiveau puts
  // in the race.
  if (!SetNiveau(*this, m_base, epreuve, F(3), true)) return false;
  Put(epreuve, "Sexe", SexeOf(F(1)));
  if (!m_base->LoadDisciplineInternationale(Get(epreuve, "Code_activite"), Get(epreuve, "Code_entite"),
                                            Get(epreuve, "Code_saison"), F(2))) {
    LogSectionError("Discipline incorrecte !");
    return false;
  }
  Put(epreuve, "Code_discipline", Get(Rec(m_base, "Discipline"), "Code"));
  return true;
}

bool CImportation::ImportSectionEpreuveNordique() {
  if (m_fields.size() < 4) {
    LogSectionError("Sexe et Discipline incorrects !");
    return false;
  }
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  const CString activite = Get(epreuve, "Code_activite");
  CString discipline = activite == "FOND" ? "F" : "B";
  // A ninth field replaces the default letter even when it is empty. An unknown discipline then
  // falls back on the first one of the entity and season, with a message, whereas the alpine
  // handler stops the import.
  if (m_fields.size() > 8) discipline = F(8);
  if (!SetNiveau(*this, m_base, epreuve, F(3), false)) return false;
  Put(epreuve, "Sexe", SexeOf(F(1)));
  const CString entite = Get(epreuve, "Code_entite"), saison = Get(epreuve, "Code_saison");
  if (!m_base->LoadDisciplineInternationale(activite, entite, saison, discipline)) {
    if (m_base->LoadDisciplines(activite, entite, saison) <= 0) {
      LogSectionError("Discipline incorrecte !");
      return false;
    }
    CSqlTable* disciplines = m_base->GetTable("Discipline");
    disciplines->GetRow(0)->CopyTo(disciplines->GetRecord());
    LogMessage("Attention Mise de la discipline de la course par une valeur par défaut !"_w);
  }
  Put(epreuve, "Code_discipline", Get(Rec(m_base, "Discipline"), "Code"));
  Put(epreuve, "Distance", F(2));
  // ImportSectionClasses and ImportSectionNonClasses take the number of run rows to collect from
  // this count. A classified competitor with a second run time raises it to 2.
  PutLong(epreuve, "Nombre_de_manche", 1);
  return true;
}

bool CImportation::ImportSectionCodex() {
  if (m_fields.size() < 3) {
    LogSectionError("Codex et Date incorrect !");
    return false;
  }
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  // With f1 = 100, f3 = 7 and f4 = 200, a FIS race takes codex 200 and any other takes 7. If the
  // record ends at f3, the FIS race falls back on 100. The choice reads the entity, so record 2.1
  // has to be read before this one.
  const CString fis = m_fields.size() >= 5 ? F(4) : F(1);
  const CString codex = Get(epreuve, "Code_entite") == "FIS" ? fis : F(3);
  Put(evenement, "Codex", codex);
  Put(epreuve, "Codex", codex);
  Put(epreuve, "Fichier_transfert", F(5));
  Put(epreuve, "Fichier_transfert_int", fis);
  if (codex.IsEmpty())
    Put(epreuve, "Codex_obligatoire", nullptr);
  else
    Put(epreuve, "Codex_obligatoire", "O");
  // Only the length is tested here; Put then checks the text against the column's type, and a
  // refusal there fails the record as well.
  if (F(2).GetLength() != 10) {
    LogSectionError("Date Incorrecte ! ");
    return false;
  }
  Put(epreuve, "Date_epreuve", F(2));
  return true;
}

bool CImportation::ImportSectionLieu() {
  if (m_fields.size() < 3) {
    LogSectionError("Lieu et Nation incorrect !");
    return false;
  }
  CString station = F(1);
  if (station.IsEmpty()) {
    // Returning true after this message lets the reading go on to the next records. ImportSections
    // still compares the job's error count with its value at the start before it commits.
    LogSectionError("Attention la zone Station est vide !");
    station = "???";
  }
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  Put(evenement, "Station", station);
  Put(evenement, "Code_nation", F(2));
  return true;
}

bool CImportation::ImportSectionOrganisateur() {
  CString organisateur = F(1);
  if (m_fields.size() < 2) {
    LogSectionError("Attention Organisateur et Club vide !");
    organisateur = ".";
  } else if (organisateur.IsEmpty()) {
    LogSectionError("Zone Organisateur est vide !");
  }
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  Put(evenement, "Organisateur", organisateur);
  Put(evenement, "Code_comite", F(2));
  Put(evenement, "Club", F(3));
  return true;
}

bool CImportation::ImportSectionNom() {
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  // The "." stands in for a missing field only; a name that is present but empty is passed on as
  // it is.
  Put(evenement, "Nom", m_fields.size() < 2 ? CString(".") : F(1));
  Put(evenement, "Commentaire", F(2));
  return true;
}

bool CImportation::ImportSectionHomologationChrono() {
  // The text is cut to its first 15 characters and waits in the current record until InsertEpreuve
  // writes the alpine row.
  Put(Rec(m_base, "Epreuve_Alpine"), "Homologation_chrono", F(2).Left(15));
  return true;
}

bool CImportation::ImportSectionPenalite() {
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  // An empty penalty leaves the column as it stands, and so does an empty factor in the handler
  // below.
  if (!F(1).IsEmpty()) Put(epreuve, "Penalite_calculee", F(1));
  if (!F(2).IsEmpty()) Put(epreuve, "Penalite_appliquee", F(2));
  return true;
}

bool CImportation::ImportSectionFacteurF() {
  if (!F(1).IsEmpty()) Put(Rec(m_base, "Epreuve"), "Facteur_f", F(1));
  return true;
}

bool CImportation::ImportSectionCodeListe() {
  CString liste = F(1);
  // A one-digit list is numbered within the base's season (5 in 2021 is 521).
  if (liste.GetLength() == 1) liste += m_base->GetCodeSaisonBase().Mid(2);
  Put(Rec(m_base, "Evenement"), "Code_liste", liste);
  return true;
}

// The event row from the race, with its defaults; its code given to the race.
static bool InsertEvenement(CImportation& job, CBase* base) {
  // The race record must be complete by now, since the event takes its activity, entity, season,
  // origin and default dates from it. That is why the handlers call this from the last race
  // records (2.11 or 2.13) and not from the first.
  CSqlRecord* epreuve = Rec(base, "Epreuve");
  CSqlRecord* evenement = Rec(base, "Evenement");
  for (const char* column : {"Code_activite", "Code_entite", "Code_saison", "Code_origine"})
    Put(evenement, column, Get(epreuve, column));
  // These defaults fill only what the earlier records left null, so a value given by the file
  // wins.
  PutIfNull(evenement, "Code_calendrier", "LOCAL");
  PutIfNull(evenement, "Code_nation", "FRA");
  PutIfNull(evenement, "Date_debut", Get(epreuve, "Date_epreuve"));
  PutIfNull(evenement, "Date_fin", Get(epreuve, "Date_epreuve"));
  PutIfNull(evenement, "Club", "...");
  PutIfNull(evenement, "Code_gestion", "11");
  PutIfNull(evenement, "Nom", "...");
  CSqlEngine* engine = base->GetEngine();
  // The database gives the code: never that of an event already there.
  evenement->SetNull("Code");
  if (!engine->InsertRow(base->GetTable("Evenement"), -1)) {
    job.LogSectionError("Probleme Insertion Course !");
    return false;
  }
  // The code is read at once, before InsertEpreuve inserts another row. It goes to both records,
  // because the runs, jury, results and officials read later take their event code from one or the
  // other.
  const int code = engine->GetAutoincrement();
  evenement->SetLong("Code", code);
  PutLong(epreuve, "Code_evenement", code);
  return true;
}

// The race row (race 1) and its activity's row.
static bool InsertEpreuve(CImportation& job, CBase* base, const char* family, const char* failure) {
  CSqlEngine* engine = base->GetEngine();
  CSqlTable* epreuves = base->GetTable("Epreuve");
  CSqlRecord* epreuve = &epreuves->GetRecord();
  // The event made by this import has a single race, numbered 1; the runs, forerunners and
  // transfer rows written later use the same number to refer to it.
  PutLong(epreuve, "Code_epreuve", 1);
  if (!engine->InsertRow(epreuves, -1)) {
    job.LogSectionError("Probleme Insertion Course !");
    return false;
  }
  // The row joins the cache only once the database has accepted it. UpdateEpreuve refreshes this
  // first row later, and InsertCollectedResults loads the race's categories from it.
  epreuves->AddRow(epreuve);
  CSqlTable* course = base->GetTable(family);
  if (!course) return true;
  PutLong(&course->GetRecord(), "Code_evenement", LongOf(epreuve, "Code_evenement"));
  PutLong(&course->GetRecord(), "Code_epreuve", 1);
  if (!engine->InsertRow(course, -1)) {
    job.LogSectionError(failure);
    return false;
  }
  return true;
}

bool CImportation::ImportSectionCourse() {
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  // A Nordic race is created by record 2.13 instead, whose handler makes the opposite test.
  // Without the pair of tests, a file holding both records would create two events.
  if (IsNordique(Get(epreuve, "Code_activite"))) return true;
  CSqlRecord* alpine = Rec(m_base, "Epreuve_Alpine");
  Put(alpine, "Meteo_course", F(1));
  Put(alpine, "Neige_course", F(2));
  Put(alpine, "Temperature_neige_depart", F(3));
  Put(alpine, "Temperature_neige_arrivee", F(4));
  if (!InsertEvenement(*this, m_base)) return false;
  PutIfNull(epreuve, "Code_calendrier", "LOCAL");
  // PutIfNull would not be enough: a stored 0 or a negative code has to give way to 11 too.
  if (IsNull(epreuve, "Code_gestion") || LongOf(epreuve, "Code_gestion") < 1) PutLong(epreuve, "Code_gestion", 11);
  PutIfNull(epreuve, "Code_regroupement", "-");
  // The default grid is built from the entity, for example "FIS-ALP" for FIS. The category is set
  // together with it and left alone when a grid was already given.
  if (IsNull(epreuve, "Code_grille_categorie")) {
    Put(epreuve, "Code_grille_categorie", Get(epreuve, "Code_entite") + "-ALP");
    Put(epreuve, "Code_categorie", "*");
  }
  return InsertEpreuve(*this, m_base, "Epreuve_Alpine", "Probleme Insertion Course Alpine !");
}

bool CImportation::ImportSectionCourseNordique() {
  if (!IsNordique(Get(Rec(m_base, "Epreuve"), "Code_activite"))) return true;
  return CreateCourseNordique();
}

bool CImportation::CreateCourseNordique() {
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  // The cached rows go, while the current record filled by the earlier records stays and is what
  // gets inserted. The new race thus becomes row 0, the one UpdateEpreuve refreshes.
  epreuves->RemoveAllRows();
  CSqlRecord* epreuve = &epreuves->GetRecord();
  if (!InsertEvenement(*this, m_base)) return false;
  PutIfNull(epreuve, "Code_calendrier", "LOCAL");
  PutIfNull(epreuve, "Code_gestion", "11");
  PutIfNull(epreuve, "Code_regroupement", " -");
  if (IsNull(epreuve, "Code_grille_categorie")) {
    const bool fond = Get(epreuve, "Code_activite") == "FOND";
    Put(epreuve, "Code_grille_categorie", fond ? "VSN-FSP" : "VSN-BIAT");
    Put(epreuve, "Code_categorie", fond ? "JE/SEN" : "JEU/SEN");
  }
  const CString fichier = Get(epreuve, "Fichier_transfert");
  // The fourth character of the transfer file name overrides the sex given by record 2.1: "123F01"
  // gives F. A name of three characters or fewer, or another letter in that place, leaves the
  // earlier value.
  if (fichier.GetLength() > 3 && (fichier[3] == 'M' || fichier[3] == 'F')) Put(epreuve, "Sexe", fichier.Mid(3, 1));
  return InsertEpreuve(*this, m_base, "Epreuve_Nordique", "Probleme Insertion Epreuve Nordique !");
}

// ---------------------------------------------------------------- management, officials, transfer

static void Save(CBase* base, const char* table) {
  if (CSqlTable* t = base->GetTable(table)) base->GetEngine()->Save(t, -1);
}

// The race row from its record, in the database and in the cache (the
// base reads the race from its first row).
static void UpdateEpreuve(CBase* base) {
  CSqlTable* epreuves = base->GetTable("Epreuve");
  base->GetEngine()->Update(epreuves, -1);
  if (epreuves->GetNbRows() > 0) epreuves->GetRow(0)->CopyFrom(epreuves->GetRecord());
}

bool CImportation::ImportSectionEntite() {
  // A short record counts as handled, so incomplete extra data does not fail the import. With
  // exactly ten fields, f10 lies beyond the end and reads as empty.
  if (m_fields.size() < 10) return true;
  CSqlRecord* evenement = Rec(m_base, "Evenement");
  PutIfNull(evenement, "Club", F(6));
  PutIfNull(evenement, "Code_comite", F(7));
  Put(evenement, "Commentaire", F(9));
  Put(evenement, "Key_hdd", F(10));
  Save(m_base, "Evenement");
  return true;
}

bool CImportation::ImportSectionPenaliteAlpine() {
  if (m_fields.size() < 3) return true;
  CSqlRecord* alpine = Rec(m_base, "Epreuve_Alpine");
  Put(alpine, "Additif_pena", F(1));
  Put(alpine, "Correction_pena", F(2));
  Save(m_base, "Epreuve_Alpine");
  return true;
}

bool CImportation::ImportSectionGestion() {
  if (m_fields.size() < 4) return true;
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  // Any answer other than "OUI" leaves the management code and the codex flag as the race creation
  // set them. The race row is updated in both cases, because the calendar date may have changed.
  if (F(1) == "OUI") {
    PutLong(epreuve, "Code_gestion", 12);
    Put(epreuve, "Codex_obligatoire", "O");
  }
  Put(epreuve, "Date_calendrier", F(2));
  UpdateEpreuve(m_base);
  return true;
}

bool CImportation::ImportSectionEpreuveTransfert() {
  if (m_fields.size() < 3) return true;
  CSqlTable* table = m_base->GetTable("Epreuve_Transfert");
  if (!table) return true;
  CSqlRecord* transfert = &table->GetRecord();
  const int code = LongOf(Rec(m_base, "Epreuve"), "Code_evenement");
  // A comment arrives one line per record, so each call reloads the stored row and adds to it.
  // Whether the load succeeded also decides between an update and an insert at the end.
  const bool found = m_base->LoadEpreuveTransfert(code, 1);
  if (!found) {
    PutLong(transfert, "Code_evenement", code);
    PutLong(transfert, "Code_epreuve", 1);
    Put(transfert, "Commentaire", nullptr);
  }
  // f1 = "1" starts the text afresh and any other number appends: records (1, "A") and (2, "B")
  // leave "A\r\nB\r\n". Appending relies on the Commentaire just loaded, or nulled above when
  // there was no row.
  CString commentaire = F(1) == "1" ? CString() : Get(transfert, "Commentaire");
  commentaire += F(2) + "\r\n";
  Put(transfert, "Commentaire", commentaire);
  if (found)
    m_base->GetEngine()->Update(table, -1);
  else
    m_base->GetEngine()->InsertRow(table, -1);
  return true;
}

bool CImportation::ImportSectionIntervenants() {
  if (m_fields.size() < 4 || F(1).IsEmpty() || F(3).IsEmpty()) return true;
  const int code = LongOf(Rec(m_base, "Evenement"), "Code");
  CSqlRecord* intervenant = Rec(m_base, "Intervenant");
  if (!intervenant) return true;
  // When the lookup succeeds, the Intervenant record it leaves is taken as the official, and only
  // the row linking it to the function is written. Otherwise an official is created first from f3
  // to f5.
  if (!m_base->LoadIntervenantFonction(F(1), code)) {
    // A number never given before: a code made from the clock could be
    // given twice within one tick.
    intervenant->SetNullAll(true);
    const int counter = m_base->NewCompteur();
    // Without a number there can be no code, so this official is left out, and its function row
    // too, but the reading continues.
    if (counter < 0) {
      LogSectionError("Code d'officiel impossible à attribuer !"_w);
      return true;
    }
    CString id;
    id.Format("%-d", counter);
    Put(intervenant, "Code", id + GetVolumeIdText());
    Put(intervenant, "Identite", F(3));
    Put(intervenant, "Numero_club", F(4));
    Put(intervenant, "Nation", F(5));
    Save(m_base, "Intervenant");
  }
  CSqlRecord* fonction = Rec(m_base, "Epreuve_Intervenant_Fonction");
  if (!fonction) return true;
  fonction->SetNullAll(true);
  PutLong(fonction, "Code_evenement", code);
  PutLong(fonction, "Code_epreuve", 0);
  Put(fonction, "Code_intervenant", Get(intervenant, "Code"));
  Put(fonction, "Code_fonction", F(1));
  Save(m_base, "Epreuve_Intervenant_Fonction");
  return true;
}

bool CImportation::ImportSectionEvenementTransfert() {
  // Eleven fields guarantee f10, the date; the time in f11 needs a twelfth and is empty without
  // it.
  if (m_fields.size() < 11) return true;
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  CSqlTable* table = m_base->GetTable("Evenement_Transfert");
  if (IsNull(epreuve, "Code_evenement") || !table) return true;
  CSqlRecord* transfert = &table->GetRecord();
  const int code = LongOf(epreuve, "Code_evenement");
  const bool found = m_base->LoadEvenementTransfert(code);
  if (!found) PutLong(transfert, "Code_evenement", code);
  Put(transfert, "Date_transmission", F(10));
  const CString type = F(7);
  // The three known means are kept as written, and any other text, an empty one included, is
  // stored as "AUTRE".
  Put(transfert, "Type_transmission", type == "EMAIL" || type == "NET" || type == "F.T.P." ? type : CString("AUTRE"));
  Put(transfert, "Heure_transmission", F(11));
  Put(transfert, "Nom_transmetteur", F(8));
  Put(transfert, "Qualite_transmetteur", F(9));
  if (found)
    m_base->GetEngine()->Update(table, -1);
  else
    m_base->GetEngine()->InsertRow(table, -1);
  return true;
}

// ---------------------------------------------------------------- runs, jury, setters, forerunners

bool CImportation::ImportSectionManches() {
  if (m_fields.size() < 2) {
    LogSectionError("Information Nombre de Manches incorrect !");
    return false;
  }
  CSqlTable* manches = m_base->GetTable("Epreuve_Alpine_Manche");
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  if (!manches) return true;
  CSqlRecord* manche = &manches->GetRecord();
  // The record still holds the run read before, so it is emptied first; otherwise that run's
  // course setter or start time could pass into this one.
  manche->SetNullAll(true);
  PutLong(manche, "Code_evenement", LongOf(epreuve, "Code_evenement"));
  PutLong(manche, "Code_epreuve", 1);
  Put(manche, "Code_manche", F(1));
  PutLong(manche, "Code_piste", -1);
  const CString fis = F(2), vsn = F(3);
  const CString activite = Get(epreuve, "Code_activite"), saison = Get(epreuve, "Code_saison");
  CSqlRecord* piste = Rec(m_base, "Pistes");
  // The FIS number is tried first, and the VSN number only while no track is held. ImportSections
  // empties the track record at the start, so a first run without any number keeps the -1 put
  // above.
  if (!fis.IsEmpty()) m_base->LoadPistesHomologationFis(fis, activite, saison);
  if (IsNull(piste, "Matricule") && !vsn.IsEmpty()) m_base->LoadPistesHomologationVsn(vsn, activite, saison);
  // Without a number to look up, the track found for the run before stays.
  if (!IsNull(piste, "Matricule")) PutLong(manche, "Code_piste", LongOf(piste, "Matricule"));
  Put(manche, "Altitude_Depart", F(5));
  Put(manche, "Altitude_Arrivee", F(6));
  Put(manche, "Longueur", F(7));
  Put(manche, "Nombre_de_portes", F(8));
  Put(manche, "Heure_depart", F(9));
  Put(manche, "Changement_de_directions", F(10));
  Save(m_base, "Epreuve_Alpine");
  Save(m_base, "Epreuve_Alpine_Manche");
  const int numero = std::atoi(F(1));
  // The count only grows, so the order of the runs does not matter: run 2 followed by run 1 leaves
  // 2. The null test comes first because LongOf gives 0 for a null count as well.
  if (IsNull(epreuve, "Nombre_de_manche") || LongOf(epreuve, "Nombre_de_manche") < numero) {
    PutLong(epreuve, "Nombre_de_manche", numero);
    UpdateEpreuve(m_base);
  }
  return true;
}

namespace {
// One role of the jury: the columns of the race's activity row that take the person's name, nation
// and code.
struct JuryColumns {
  const char* name;
  const char* nation;
  const char* code;
};
// The position in the table is the role number of the file minus one, so the lines must keep their
// order. Role 3 is the assistant referee here but the chief of course in the Nordic table below.
const JuryColumns kJuryAlpine[] = {
    {"Nom_dt", "Code_Nation_dt", "Code_dt"},
    {"Nom_arbitre", "Code_nation_arbitre", "Code_arbitre"},
    {"Nom_arbitre_assistant", "Code_nation_arbitre_ass", "Code_arbitre_assistant"},
    {"Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"},
};
const JuryColumns kJuryNordique[] = {
    {"Nom_dt", "Code_Nation_dt", "Code_dt"},
    {"Nom_directeur_epreuve", "Code_nation_directeur_epreuve", "Code_directeur_epreuve"},
    {"Nom_chef_piste", "Code_nation_chef_piste", "Code_chef_piste"},
    {"Nom_assistant", "Code_nation_assistant", "Code_assistant"},
};
}  // namespace

// The parameter is a reference to an array of exactly four entries, so a table of another size
// does not compile and the role test below always fits its bounds.
static void SetJury(CBase* base, const char* table, const JuryColumns (&columns)[4],
                    const std::vector<CString>& fields) {
  const CString role = fields.size() > 1 ? fields[1] : CString();
  // The role must be a single character from 1 to 4. An empty role, or one such as "10", is passed
  // over without a message, and the index below cannot leave the array.
  if (role.GetLength() != 1 || role[0] < '1' || role[0] > '4') return;
  const JuryColumns& c = columns[role[0] - '1'];
  CSqlTable* t = base->GetTable(table);
  if (!t) return;
  auto field = [&](size_t k) { return k < fields.size() ? fields[k] : CString(); };
  Put(&t->GetRecord(), c.name, field(2));
  Put(&t->GetRecord(), c.nation, field(3));
  Put(&t->GetRecord(), c.code, field(4));
  base->GetEngine()->Update(t, -1);
}

bool CImportation::ImportSectionJury() {
  if (IsNordique(Get(Rec(m_base, "Epreuve"), "Code_activite"))) return ImportJuryNordique();
  // The message does not end the handler: the fields that are missing read as empty, and the rest
  // of the jury entry is stored.
  if (m_fields.size() < 5) LogSectionError("Attention Information Jury Imcomplète ! "_w);
  SetJury(m_base, "Epreuve_Alpine", kJuryAlpine, m_fields);
  return true;
}

bool CImportation::ImportJuryNordique() {
  SetJury(m_base, "Epreuve_Nordique", kJuryNordique, m_fields);
  return true;
}

bool CImportation::ImportSectionTraceurs() {
  if (m_fields.size() < 6) LogSectionError("Attention Information Traceur Imcomplète !"_w);
  CSqlTable* manches = m_base->GetTable("Epreuve_Alpine_Manche");
  if (!manches) return true;
  CSqlRecord* manche = &manches->GetRecord();
  const int code = LongOf(Rec(m_base, "Epreuve"), "Code_evenement");
  // When the run already has a row, it is loaded first, so saving the setter keeps the altitudes
  // and times that section 3 gave. Otherwise the key columns are filled here to create the run.
  if (!m_base->LoadEpreuveAlpineManche(code, std::atoi(F(1)))) {
    PutLong(manche, "Code_evenement", code);
    PutLong(manche, "Code_epreuve", 1);
    Put(manche, "Code_manche", F(1));
  }
  Put(manche, "Nom_traceur", F(3));
  Put(manche, "Code_nation_traceur", F(4));
  Put(manche, "Matricule_traceur", F(5));
  Save(m_base, "Epreuve_Alpine_Manche");
  return true;
}

bool CImportation::ImportSectionOuvreurs() {
  if (m_fields.size() < 6) LogSectionError("Attention Information Ouvreur Imcomplète !"_w);
  if (F(2).IsEmpty()) return true;
  CSqlRecord* ouvreur = Rec(m_base, "Epreuve_Alpine_Manche_Ouvreur");
  if (!ouvreur) return true;
  ouvreur->SetNullAll(true);
  PutLong(ouvreur, "Code_evenement", LongOf(Rec(m_base, "Epreuve"), "Code_evenement"));
  PutLong(ouvreur, "Code_epreuve", 1);
  Put(ouvreur, "Code_manche", F(1));
  Put(ouvreur, "Code", F(2));
  Put(ouvreur, "Matric", F(5));
  Put(ouvreur, "Nom", F(3));
  Put(ouvreur, "Nation", F(4));
  Save(m_base, "Epreuve_Alpine_Manche_Ouvreur");
  return true;
}

// ---------------------------------------------------------------- competitors and results

namespace {

// The f2 status word of a competitor not classified.
int32_t StatusOf(const CString& word) {
  // The run number at the end of a word is not kept: "DNF", "DNF1" and "DNF2" give the same
  // status. A word found in none of the three lists gives 0, which PutTimeAt leaves as a null
  // cell.
  for (const char* w : {"DNF", "DNF1", "DNF2"})
    if (word == w) return ChronoAbd;
  for (const char* w : {"DNS", "DNS1", "DNS2"})
    if (word == w) return ChronoAbs;
  for (const char* w : {"DSQ", "DSQ1", "DSQ2", "DNQ1", "DNQ2"})
    if (word == w) return ChronoDsq;
  return 0;
}

}  // namespace

namespace {

// The columns of a collected result row that a competitor record sets.
enum ResultColumn {
  // Each entry must stand at the same place as its name in kResultNames, because Collected stores
  // the position of name k in columns[k]. An entry added to one list only would shift the values
  // after it into the wrong columns. The run columns below follow the same rule.
  kEvenement, kCoureur, kMedaille, kNom, kPrenom, kSexe, kDistance, kAn, kNation, kClub, kComite, kCateg,
  kPoint, kPts, kDossard, kTpsChrono, kTps, kClt, kResultColumns
};
const char* const kResultNames[kResultColumns] = {
    "Code_evenement", "Code_coureur", "Medaille", "Nom", "Prenom", "Sexe", "Distance", "An", "Nation",
    "Club", "Comite", "Categ", "Point", "Pts", "Dossard", "Tps_chrono", "Tps", "Clt"};
// And of a run row.
enum RunColumn { kRunEvenement, kRunCoureur, kRunManche, kRunTpsChrono, kRunTps, kRunRang, kRunDsq, kRunColumns };
const char* const kRunNames[kRunColumns] = {"Code_evenement", "Code_coureur", "Code_manche", "Tps_chrono",
                                            "Tps", "Rang", "Dsq"};

// A cell of a row being filled, parsed with its column's type; a column
// the table lacks (-1) is passed over.
void PutAt(CSqlTable* t, int column, int row, const char* text) {
  if (column >= 0 && !t->SetStringCheckedAt(column, row, text)) NoteRefusedValue(*t->GetColumn(column), text);
}
void PutLongAt(CSqlTable* t, int column, int row, int32_t value) {
  if (column >= 0) t->SetLongAt(column, row, value);
}
// A time of 0 is no time: the new row's cell stays null.
void PutTimeAt(CSqlTable* t, int column, int row, int32_t value) {
  // This suits only a row just added, whose cells are null: on a filled cell, a 0 would leave the
  // old time in place.
  if (column >= 0 && value != 0) t->SetLongAt(column, row, value);
}

}  // namespace

// The result tables, their columns and what every competitor takes from
// the race, found once for the section rather than by name on each line:
// nothing else changes them while its records are read.
const CImportation::CollectedResults& CImportation::Collected() {
  CollectedResults& c = m_collected;
  // ImportSections clears the flag at the start of each section, so an entity or activity changed
  // in between is picked up. Within a section the stored values are used as they are.
  if (c.found) return c;
  c.resultats = m_base->GetTable("Resultat");
  c.manches = m_base->GetTable("Resultat_Manche");
  // Every position starts at -1, so when a table or a column is absent the Put functions pass over
  // it and need no test of their own.
  c.columns.assign(kResultColumns, -1);
  c.runColumns.assign(kRunColumns, -1);
  if (c.resultats)
    for (int k = 0; k < kResultColumns; ++k) c.columns[k] = c.resultats->GetRecord().Find(kResultNames[k]);
  if (c.manches)
    for (int k = 0; k < kRunColumns; ++k) c.runColumns[k] = c.manches->GetRecord().Find(kRunNames[k]);
  const CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  c.evenement = LongOf(epreuve, "Code_evenement");
  c.prefix = Get(epreuve, "Code_entite") == "FIS" ? "FIS" : "VSN";
  c.distance = Get(epreuve, "Distance");
  c.nordique = IsNordique(Get(epreuve, "Code_activite"));
  c.found = true;
  return c;
}

// The fields that classified and non-classified records share, in a new
// collected row, written straight into its cells; -1 when the licence
// number is refused.
static int AddResultat(CImportation& job, const CImportation::CollectedResults& c,
                       const std::vector<CString>& fields) {
  auto f = [&](size_t k) -> const char* { return k < fields.size() ? fields[k].GetString() : ""; };
  // This test stands before AddNullRow, so a refused licence leaves no empty row behind. Both
  // callers return true on -1: the competitor is skipped and the next record is read.
  if (std::strcmp(f(6), "999999") == 0) {
    job.LogSectionError("Matricule 999999 ! ");
    return -1;
  }
  CSqlTable* t = c.resultats;
  const std::vector<int>& at = c.columns;
  const int row = t->AddNullRow();
  PutLongAt(t, at[kEvenement], row, c.evenement);
  // Licence 123456 becomes "FIS123456" or "VSN123456". ImportSectionDonneesCoureurs gets the
  // licence back by dropping three characters, so the prefix must keep that length.
  PutAt(t, at[kCoureur], row, c.prefix + f(6));
  PutAt(t, at[kMedaille], row, f(5));
  PutAt(t, at[kNom], row, f(7));
  PutAt(t, at[kPrenom], row, f(8));
  PutAt(t, at[kSexe], row, f(1));
  PutAt(t, at[kDistance], row, c.distance);
  // Two-digit years follow the system's one rule; an empty year is unknown.
  if (*f(9)) PutLongAt(t, at[kAn], row, ExpandYear(std::atoi(f(9))));
  PutAt(t, at[kNation], row, f(10));
  PutAt(t, at[kClub], row, f(18));
  PutAt(t, at[kComite], row, f(19));
  PutAt(t, at[kCateg], row, f(20));
  PutAt(t, at[kPoint], row, f(11));
  PutAt(t, at[kPts], row, f(13));
  PutAt(t, at[kDossard], row, f(4));
  return row;
}

// A run row of the competitor's row, appended to the collected runs.
static void AddRun(const CImportation::CollectedResults& c, int resultat, int n, int32_t time,
                   const CString& rang, const CString* dsq) {
  CSqlTable* t = c.manches;
  const std::vector<int>& at = c.runColumns;
  const int row = t->AddNullRow();
  const int evenement = c.columns[kEvenement], coureur = c.columns[kCoureur];
  // The event and the competitor are copied from the result row rather than from the file, so a
  // run bears the same key as the result it belongs to.
  PutLongAt(t, at[kRunEvenement], row,
            evenement < 0 || c.resultats->IsNullAt(evenement, resultat) ? 0 : c.resultats->GetLongAt(evenement, resultat));
  if (at[kRunCoureur] >= 0)
    PutAt(t, at[kRunCoureur], row, coureur < 0 ? CString() : c.resultats->GetStringAt(coureur, resultat));
  PutLongAt(t, at[kRunManche], row, n);
  PutTimeAt(t, at[kRunTpsChrono], row, time);
  PutTimeAt(t, at[kRunTps], row, time);
  PutAt(t, at[kRunRang], row, rang);
  // A null pointer leaves the reason cell untouched, and so null, which differs from passing an
  // empty text.
  if (dsq) PutAt(t, at[kRunDsq], row, *dsq);
}

bool CImportation::ImportSectionClasses() {
  if (m_fields.size() < 16) {
    LogSectionError("Information coureurs qualifiés incorrecte !"_w);
    return false;
  }
  // The record is judged before AddResultat, so a broken one adds no row to the collected results.
  if (IsBrokenResultRecord(*this, m_fields, "Information coureurs qualifiés incorrecte"_w, true)) return false;
  const CollectedResults& c = Collected();
  if (!c.resultats) return true;
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  const int row = AddResultat(*this, c, m_fields);
  if (row < 0) return true;
  // The bib is read back from the new row, already converted by its column, which is why the check
  // follows AddResultat. Unlike a refused licence, a bib given twice stops the import.
  if (!CheckDossard(c, row)) return false;
  const int32_t total = ReadTime(F(12), c.nordique);
  PutTimeAt(c.resultats, c.columns[kTpsChrono], row, total);
  PutTimeAt(c.resultats, c.columns[kTps], row, total);
  PutAt(c.resultats, c.columns[kClt], row, F(3));

  int runs = LongOf(epreuve, "Nombre_de_manche");
  CString run2 = F(15);
  run2.Trim();
  // A file may announce one run and still give second run times. With a count of 1 and a time in
  // f15, the race is raised to 2 here, before the loop, so that this competitor's second run is
  // collected too.
  if (!run2.IsEmpty() && runs < 2) {
    PutLong(epreuve, "Nombre_de_manche", 2);
    UpdateEpreuve(m_base);
    runs = 2;
  }
  if (!c.manches) return true;
  // The record has room for two run times, f14 and f15, so a race of three runs still gives two
  // rows. A count of 0 gives none.
  for (int n = 1; n <= 2 && n <= runs; ++n) {
    CString text = F(13 + n);
    text.Trim();
    AddRun(c, row, n, ReadTime(text, c.nordique), F(4), nullptr);
  }
  return true;
}

bool CImportation::ImportSectionNonClasses() {
  if (m_fields.size() < 12) {
    LogSectionError("Information Coureurs non qualifiés incorrecte !"_w);
    return false;
  }
  if (IsBrokenResultRecord(*this, m_fields, "Information Coureurs non qualifiés incorrecte"_w, false)) return false;
  const CollectedResults& c = Collected();
  if (!c.resultats) return true;
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  const int row = AddResultat(*this, c, m_fields);
  if (row < 0) return true;
  if (!CheckDossard(c, row)) return false;
  const int32_t status = StatusOf(F(2));
  PutTimeAt(c.resultats, c.columns[kTpsChrono], row, status);
  PutTimeAt(c.resultats, c.columns[kTps], row, status);
  if (!c.manches) return true;
  // At least one run row is made even when the race has no run count yet, so that the status
  // always has a run to stand on.
  const int runs = LongOf(epreuve, "Nombre_de_manche") >= 2 ? 2 : 1;
  for (int n = 1; n <= runs; ++n) {
    // A run with its own time keeps it, and the status fills the others. With f2 = "DNF2", f14 a
    // valid time and f15 empty, run 1 keeps its time while run 2 and the total become ChronoAbd.
    // Fields beyond the record's end count as empty, which is why twelve fields are enough.
    int32_t t = ReadTime(F(13 + n), c.nordique);
    if (t == 0) t = status;
    const CString reason = F(3);
    // The reason goes with the second run, or with a first run whose value is ChronoDsq; a first
    // run that has a time or another status carries none.
    AddRun(c, row, n, t, F(4), n == 2 || t == ChronoDsq ? &reason : nullptr);
  }
  return true;
}

bool CImportation::ImportSectionDonneesCoureurs() {
  if (m_fields.size() < 6) {
    LogSectionError("Information Données Coureurs Incorrectes !"_w);
    return false;
  }
  // Its last field is f23: more is a ";" inside a value (an address).
  if (m_fields.size() > 24) {
    LogSectionError("Information Données Coureurs Incorrectes"_w + FormatInt(" : %-d champs"_w, static_cast<int>(m_fields.size())) +
                    " pour 24 au plus (un ; dans une valeur ?) !");
    return false;
  }
  CSqlTable* resultats = m_base->GetTable("Resultat");
  const int code = resultats->FindColumn("Code_coureur");
  // One index of the rows for the whole section, not a scan per line; a
  // row found is checked, and the index made again if the rows moved.
  auto licenceAt = [&](int r) { return std::string(resultats->GetStringAt(code, r).Mid(3).GetString()); };
  // emplace keeps the first row found for a licence, so a duplicate later in the table is ignored.
  // ImportSections sets the remembered row count to -1, which forces the index to be built at the
  // first record of this kind.
  auto index = [&] {
    m_resultatByLicence.clear();
    for (int r = 0; r < resultats->GetNbRows(); ++r) m_resultatByLicence.emplace(licenceAt(r), r);
    m_resultatIndexedRows = resultats->GetNbRows();
  };
  if (m_resultatIndexedRows != resultats->GetNbRows()) index();
  const std::string licence(F(2).GetString());
  auto lookup = [&] {
    const auto it = m_resultatByLicence.find(licence);
    return it == m_resultatByLicence.end() ? -1 : it->second;
  };
  int found = lookup();
  // The row count can be unchanged while the rows have moved, so the row found is compared with
  // the licence before use. One rebuild and a second search settle it.
  if (found >= 0 && (found >= resultats->GetNbRows() || licenceAt(found) != licence)) {
    index();
    found = lookup();
  }
  // The rows searched are those collected by sections 6 and 7, so they have to be read first. A
  // competitor who is not found is no error, and an address is still stored for him below.
  if (found >= 0) {
    // Committee, club and category may already come from f18 to f20 of the competitor's own
    // record, and that value wins. The four columns set further down are replaced whatever they
    // hold.
    auto setIfEmpty = [&](const char* column, const CString& value) {
      if (resultats->FindColumn(column) >= 0 && resultats->GetString(column, found).IsEmpty())
        PutAt(resultats, resultats->FindColumn(column), found, value);
    };
    auto set = [&](const char* column, const CString& value) {
      PutAt(resultats, resultats->FindColumn(column), found, value);
    };
    setIfEmpty("Comite", F(5));
    setIfEmpty("Club", F(4));
    setIfEmpty("Categ", F(23));
    set("Groupe", F(21));
    set("Critere", F(22));
    set("Equipe", F(6));
    set("Info", F(14));
  }
  bool address = false;
  // One filled field among f15 to f20 is enough to write an address row; with all six empty,
  // nothing is inserted.
  for (int k = 15; k <= 20; ++k) address = address || !F(k).IsEmpty();
  CSqlTable* adresses = m_base->GetTable("Resultat_Adresse");
  if (!address || !adresses) return true;
  CSqlRecord* adresse = &adresses->GetRecord();
  CSqlRecord* epreuve = Rec(m_base, "Epreuve");
  adresse->SetNullAll(true);
  PutLong(adresse, "Code_evenement", LongOf(epreuve, "Code_evenement"));
  // The competitor's own code when it was read, else the race's prefix
  // with the licence number, as its result row would have it.
  const CString prefix = Get(epreuve, "Code_entite") == "FIS" ? "FIS" : "VSN";
  Put(adresse, "Code_coureur", found >= 0 ? resultats->GetStringAt(code, found) : prefix + F(2));
  Put(adresse, "Adresse1", F(15));
  Put(adresse, "Adresse2", F(16));
  Put(adresse, "Adresse3", F(17));
  Put(adresse, "Code_postal", F(18));
  Put(adresse, "Ville", F(19));
  Put(adresse, "Tel", F(20));
  m_base->GetEngine()->InsertRow(adresses, -1);
  return true;
}

bool CImportation::ImportSectionBiathlon() {
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  CSqlRecord* epreuve = &epreuves->GetRecord();
  if (Get(epreuve, "Code_activite") != "BIATH") return true;
  if (m_fields.size() < 13) {
    LogSectionError("Information de la Section [70] Incorrectes !");
    return true;
  }
  // The first record that gives a value settles Tir for the race; later records find it filled and
  // leave the race row alone.
  if (Get(epreuve, "Tir").IsEmpty()) {
    Put(epreuve, "Tir", F(12));
    UpdateEpreuve(m_base);
  }
  CSqlTable* resultats = m_base->GetTable("Resultat");
  CSqlTable* manches = m_base->GetTable("Resultat_Manche");
  if (!manches) return true;
  const int medaille = resultats->FindColumn("Medaille"), code = resultats->FindColumn("Code_coureur");
  const int mcode = manches->FindColumn("Code_coureur"), penalite = manches->FindColumn("Penalite");
  for (int r = 0; r < resultats->GetNbRows(); ++r) {
    // The competitor is recognised by f1 against Medaille, the column AddResultat filled from f5.
    // Sections 6 and 7 must therefore have been read before this one.
    if (resultats->GetStringAt(medaille, r) != F(1)) continue;
    const int m = manches->FindRow(mcode, resultats->GetStringAt(code, r));
    // A result without a run row does not end the search: the loop goes on to another row with the
    // same Medaille, and stops after the first penalty it could store.
    if (m < 0) continue;
    PutAt(manches, penalite, m, F(10));
    break;
  }
  return true;
}

// A bib given to two competitors of the file: said at the second one's record.
bool CImportation::CheckDossard(const CollectedResults& c, int row) {
  const int column = c.columns[kDossard];
  // Several competitors may lack a bib, so a null one is not compared.
  if (column < 0 || c.resultats->IsNullAt(column, row)) return true;
  const CString coureur = c.columns[kCoureur] < 0 ? CString() : c.resultats->GetStringAt(c.columns[kCoureur], row);
  // emplace leaves the first holder in place and returns him. With bib 12 held by FIS100, a second
  // record of FIS100 passes, while FIS200 is refused with both codes in the message. The map is
  // emptied once per import, not per section, so classified and non-classified competitors are
  // checked against one another.
  const auto [it, added] = m_dossards.emplace(c.resultats->GetLongAt(column, row), coureur);
  if (added || it->second == coureur) return true;
  LogSectionError("Le dossard " + c.resultats->GetStringAt(column, row) + " est donné à deux concurrents : "_w +
                  it->second + " et " + coureur + " !");
  return false;
}

#undef F
