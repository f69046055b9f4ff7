// The reference tables that transfer files refresh (sections 82 to 93):
// clubs, tracks, competitor teams, competitors, list headers and rankings.
// Each record names a data file beside the transfer file; the tables that
// are replaced lose their old rows only together with the new ones coming.
#include <cstdlib>
#include <map>
#include <memory>

#include "exchange/DataFileLoad.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

bool CImportation::LoadTableFile(const char* path, const char* table, bool save, bool flush, DataFileLoad& load,
                                 const RowFill& fill) {
  // The caller describes the file in load; this adds the two callbacks that LoadDataFile needs.
  // One turns a line into a row of the table, the other writes the gathered rows. Both capture
  // locals by reference, so load must not be run again once this method has returned.
  std::unique_ptr<CSqlTable> rows(NewRowsOf(m_base, table));
  if (!rows) return WriteFailed(path);
  CSqlEngine& engine = *m_base->GetEngine();
  load.fill = [&](const std::vector<CString>& f) {
    // The one record serves every line: without this, a column the fill leaves alone would keep
    // the value of the line before.
    rows->GetRecord().SetNullAll(true);
    fill(*rows, f);
    rows->AddRow(&rows->GetRecord());
  };
  load.write = [&] {
    // No rows counts as success and sends no SQL. InsertAll serves the callers that set deleteSql,
    // whose old rows go first; SaveAll serves competitors and rankings, which set none and so must
    // cope with rows already there.
    const bool ok = rows->GetNbRows() == 0 || (save ? engine.SaveAll(rows.get()) : engine.InsertAll(rows.get()));
    // Emptied whether or not the write succeeded, so that no row is sent twice.
    rows->RemoveAllRows();
    return ok;
  };
  if (!LoadDataFile(path, load)) return false;
  if (flush) FlushLoadedTable(&engine, table);
  return true;
}

bool CImportation::ImportClubs(const char* path) {
  // The committees as the database holds them, in one reading: the code
  // by number, the first row of a number.
  std::map<int, CString> comites;
  if (Files::FileExists(path))
    if (std::unique_ptr<CSqlTable> table{NewRowsOf(m_base, "Comite")}) {
      m_base->GetEngine()->SelectInto(table.get(), "Select * From Comite");
      const int code = FindColumnNoCase(*table, "Code"), numero = FindColumnNoCase(*table, "Numero");
      // Going from the last row to the first lets the first one win: if rows 2 and 9 both hold
      // number 12, row 9 is stored and row 2 then replaces it. A missing column leaves the map
      // empty.
      for (int r = table->GetNbRows() - 1; code >= 0 && numero >= 0 && r >= 0; --r)
        comites[table->GetLongAt(numero, r)] = table->GetStringAt(code, r);
    }
  DataFileLoad load;
  load.title = "Maj Table Club ...";
  load.deleteLine = "Suppression des anciens clubs ...";
  load.deleteSql = "Delete from Club ";
  load.label = "Lecture Fichier Club : ";
  load.separator = '|';
  // The fill reads f[2] to f[6], hence seven fields; f[0] and f[1] are not stored.
  load.minFields = 7;
  return LoadTableFile(path, "Club", false, false, load, [&](CSqlTable& t, const std::vector<CString>& f) {
    PutText(t, "Matric", f[2]);
    PutText(t, "Numero_comite", f[3]);
    PutText(t, "Code_club", f[4]);
    PutText(t, "Nom_reduit", f[5]);
    PutText(t, "Nom_complet", f[6]);
    // Compared as numbers, so "07" and "7" find the same committee. A number that is not in the
    // map gives an empty Code_comite, and the club is still stored.
    const auto comite = comites.find(std::atoi(f[3]));
    PutText(t, "Code_comite", comite != comites.end() ? comite->second : CString());
  });
}

bool CImportation::ImportPistesAlpines(const char* path) {
  // In the order of the file's columns: entry i takes field i. The 14 names, the loop bound and
  // minFields must change together.
  static const char* const kColumns[] = {"Matricule", "Code_comite", "Nom_station", "Nom_piste", "Discipline",
                                         "Sexe", "Categorie", "Altitude_arrivee", "Montee_denivele",
                                         "Homologation_vsn", "Valid_vsn", "Homologation_fis", "Valid_fis",
                                         "Inspecteur"};
  DataFileLoad load;
  load.title = "Maj Table Piste Alpine ...";
  load.deleteLine = "Suppression des anciennes pistes Alpines ...";
  // Only the ALP rows go, and the fill gives each new row that same activity, so the tracks of
  // other activities stay.
  load.deleteSql = "Delete from Pistes Where Code_activite = 'ALP' ";
  load.label = "Lecture Fichier des Pistes Alpines : ";
  load.separator = ';';
  load.skipLines = 1;
  load.minFields = 14;
  return LoadTableFile(path, "Pistes", false, false, load, [&](CSqlTable& t, const std::vector<CString>& f) {
    PutText(t, "Code_activite", "ALP");
    PutText(t, "Code_entite", "VSN");
    PutText(t, "Code_saison", m_base->GetCodeSaisonBase());
    for (size_t i = 0; i < 14; ++i) PutText(t, kColumns[i], f[i]);
  });
}

bool CImportation::ImportPistes(const char* path, const char* activite) {
  const CString code(activite ? activite : "");
  DataFileLoad load;
  load.title = "Maj Table Piste (" + code + ") ...";
  load.deleteLine = "Suppression des anciennes pistes ...";
  // The code comes from the transfer record, so it is escaped before it goes between quotes.
  load.deleteSql = "Delete from Pistes Where Code_activite = '" + SqlEscapeQuotes(code) + "' ";
  load.label = "Lecture Fichier des Pistes : ";
  load.separator = ';';
  // The rows keep the activity of their own columns.
  return LoadTableFile(path, "Pistes", false, false, load,
                       [&](CSqlTable& t, const std::vector<CString>& f) { PutFields(t, f, 0); });
}

bool CImportation::ImportCoureurEquipe(const char* path) {
  DataFileLoad load;
  load.title = "Maj Table Coureur Equipe ...";
  load.deleteLine = "Suppression des anciennes valeurs ...";
  load.deleteSql = "Delete from Coureur_Equipe ";
  load.label = "Lecture Fichier Coureur Equipe : ";
  load.separator = ';';
  load.minFields = 5;
  // The season is put after the file's fields, so the base's season is the one that stays.
  return LoadTableFile(path, "Coureur_Equipe", false, true, load, [&](CSqlTable& t, const std::vector<CString>& f) {
    PutFields(t, f, 0);
    PutText(t, "Code_saison", m_base->GetCodeSaisonBase());
  });
}

bool CImportation::ImportCoureurs(const char* path) {
  // Read once, before the load, and keyed by the number built below from committee and club.
  // Without a file there is nothing to match, so the query is spared.
  const std::map<int, ClubData> clubs = Files::FileExists(path) ? ReadClubs(m_base) : std::map<int, ClubData>();
  DataFileLoad load;
  load.title = "Maj Table Coureur ...";
  load.label = "Lecture Fichier Coureur : ";
  load.separator = '|';
  load.minFields = 16;
  // -2 means not looked up yet. The fill holds both by reference, so the search is made at the
  // first line and its result serves the rest; the tests for >= 0 below cover a column that was
  // not found.
  int comite = -2, club = -2;  // found at the first line
  return LoadTableFile(path, "Coureur", true, true, load, [&](CSqlTable& t, const std::vector<CString>& f) {
    PutFields(t, f, 1);
    if (comite == -2) {
      comite = FindColumnNoCase(t, "Code_comite");
      club = FindColumnNoCase(t, "Code_club");
    }
    const CString c = comite >= 0 ? t.GetRecord().GetStringAt(comite) : CString();
    // A committee that is empty or holds anything but digits leaves the row as the file gave it.
    if (c.IsEmpty() || !IsAllDigits(c)) return;
    // A committee given by its number: the club data come from the club table.
    const int matric = std::atoi(c) * 1000 + (club >= 0 ? std::atoi(t.GetRecord().GetStringAt(club)) : 0);
    // Committee 12 and club 34 give 12 * 1000 + 34 = 12034, the key looked for in the map.
    const auto found = clubs.find(matric);
    CString number;
    // Without a match the number stays empty, and committee, club code and club name are all
    // blanked together rather than left half converted.
    if (found != clubs.end()) number.Format("%d", matric);
    PutText(t, "Code_comite", found != clubs.end() ? found->second.comite : CString());
    PutText(t, "Code_club", number);
    PutText(t, "Club", found != clubs.end() ? found->second.club : CString());
  });
}

bool CImportation::ImportClassementCoureur(const char* path) {
  DataFileLoad load;
  load.title = "Maj Table Classement_Coureur ...";
  load.label = "Lecture Fichier Classement_Coureur : ";
  load.separator = '|';
  load.minFields = 4;
  return LoadTableFile(path, "Classement_Coureur", true, true, load,
                       [&](CSqlTable& t, const std::vector<CString>& f) { PutFields(t, f, 1); });
}

// ---- the records

bool CImportation::ImportFileRecord(size_t minimum, const char* message, bool (CImportation::*loader)(const char*)) {
  // The count includes field 0, so a minimum of 2 guarantees that m_fields[1], the file name,
  // exists.
  if (m_fields.size() < minimum) {
    LogSectionError(message);
    return false;
  }
  CString path;
  // The loader runs only when DataFilePath has accepted the name and filled path.
  return DataFilePath(m_fields[1], path) && (this->*loader)(path);
}

bool CImportation::ImportSectionClub() {
  return ImportFileRecord(2, "Section Import Club Incorrecte !", &CImportation::ImportClubs);
}

bool CImportation::ImportSectionPistesAlpines() {
  return ImportFileRecord(2, "Section Import Piste Alpine Incorrecte !", &CImportation::ImportPistesAlpines);
}

bool CImportation::ImportSectionPistes() {
  // ImportPistes takes the activity as a second argument, which the loader pointer of
  // ImportFileRecord cannot pass, so the same checks are made here with three fields.
  if (m_fields.size() < 3) {
    LogSectionError("Section Import Piste Incorrecte !");
    return false;
  }
  CString path;
  return DataFilePath(m_fields[1], path) && ImportPistes(path, m_fields[2]);
}

bool CImportation::ImportSectionCoureurEquipe() {
  return ImportFileRecord(2, "Section Import Table PCoureur Equipe Incorrecte !", &CImportation::ImportCoureurEquipe);
}

bool CImportation::ImportSectionCoureur() {
  return ImportFileRecord(2, "Section Import Table Coureur Incorrecte !", &CImportation::ImportCoureurs);
}

bool CImportation::ImportSectionClassement() {
  return ImportFileRecord(2, "Section Import Table Classement_Coureur Incorrecte !",
                          &CImportation::ImportClassementCoureur);
}

bool CImportation::ImportSectionListe() {
  CSqlTable* liste = m_base ? m_base->GetTable("Liste") : nullptr;
  // Seven columns are read from fields 1 to 7, hence eight fields.
  if (m_fields.size() < 8 || !liste) {
    LogSectionError("Section Import Table Liste (Classmement_Coureur) Incorrecte !");
    return false;
  }
  static const char* const kColumns[] = {"Code_liste", "Type_classement", "Commentaire", "Seasoncode",
                                         "Printdeadline", "Startracedate", "Endracedate"};
  for (size_t i = 0; i < 7; ++i) PutText(*liste, kColumns[i], m_fields[i + 1]);
  CSqlEngine* engine = m_base->GetEngine();
  engine->ClearErrorText();
  // -1 stands for the table's current record, the one PutText has just filled, rather than one of
  // its rows.
  if (!engine->Save(liste, -1)) return WriteFailed("Liste " + m_fields[1]);
  return true;
}
