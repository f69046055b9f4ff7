// The federation's and FIS's ranking lists: the list records of the
// transfer file (sections 80 and 81), the list parameter and discipline
// files, and the files of competitors with their rankings and the FIS /
// federation code joins. Competitors and rankings are written a batch at a
// time; the clubs are read once per file.
#include <cstdlib>
#include <map>
#include <memory>

#include "exchange/DataFileLoad.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "transfer/TransferFile.h"

namespace {

// Reduces the list to a plain integer, because the text is joined unquoted into the delete
// statements below. "0125" becomes "125"; null or text without a leading number becomes "0".
CString ListNumber(const char* liste) {
  CString n;
  n.Format("%d", std::atoi(liste ? liste : ""));
  return n;
}

}  // namespace

// The columns that the list files write, found once per file.
struct ListFileColumns {
  // The first table must be Coureur and the second Classement_Coureur, since the positions are
  // looked up by name in one or the other. They are then used on every line in place of a search
  // by name, and hold only for tables with the same column layout.
  ListFileColumns(const CSqlTable& c, const CSqlTable& k)
      : code(FindColumnNoCase(c, "Code_coureur")),
        nom(FindColumnNoCase(c, "Nom")),
        prenom(FindColumnNoCase(c, "Prenom")),
        sexe(FindColumnNoCase(c, "Sexe")),
        naissance(FindColumnNoCase(c, "Naissance")),
        comite(FindColumnNoCase(c, "Code_comite")),
        codeClub(FindColumnNoCase(c, "Code_club")),
        club(FindColumnNoCase(c, "Club")),
        validite(FindColumnNoCase(c, "Date_validite")),
        nation(FindColumnNoCase(c, "Code_nation")),
        synchro(FindColumnNoCase(c, "Date_synchronisation")),
        saison(FindColumnNoCase(c, "Code_saison")),
        dirLic(FindColumnNoCase(c, "Dir_lic")),
        rankingCode(FindColumnNoCase(k, "Code_coureur")),
        liste(FindColumnNoCase(k, "Code_liste")),
        type(FindColumnNoCase(k, "Type_classement")),
        pts(FindColumnNoCase(k, "Pts")),
        clt(FindColumnNoCase(k, "Clt")),
        pen(FindColumnNoCase(k, "Pen")) {}
  // Coureur.
  int code, nom, prenom, sexe, naissance, comite, codeClub, club, validite, nation, synchro, saison, dirLic;
  // Classement_Coureur.
  int rankingCode, liste, type, pts, clt, pen;
};

namespace {

using ListColumns = ListFileColumns;

// One ranking row of the record's competitor, from three fields.
void Ranking(CSqlTable& k, const ListColumns& col, const char* type, const std::vector<CString>& f, size_t first) {
  // The competitor's code and the list number must already be in the record: only the type and the
  // three values change from one call to the next. With first = 8, the points come from f[8], the
  // rank from f[9] and the penalty from f[10]. A row is added even when these are blank.
  PutTextAt(k, col.type, type);
  PutTextAt(k, col.pts, FieldAt(f, first));
  PutTextAt(k, col.clt, FieldAt(f, first + 1));
  PutTextAt(k, col.pen, FieldAt(f, first + 2));
  k.AddRow(&k.GetRecord());
}

// The competitor columns of a federation list line (f2 to f9), and the
// competitor's code on the rankings to come.
void FederationCoureur(CSqlTable& c, CSqlTable& k, const ListColumns& col, const std::vector<CString>& f,
                       const std::map<int, ClubData>& clubs, const char* dateSynchro) {
  // The same prefixed code goes into both tables, which ties the rankings to their competitor, so
  // this must run before the first call of Ranking.
  const CString code = "VSN" + f[2];
  PutTextAt(c, col.code, code);
  PutTextAt(k, col.rankingCode, code);
  PutTextAt(c, col.nom, f[3]);
  PutTextAt(c, col.prenom, f[4]);
  PutTextAt(c, col.sexe, f[5]);
  PutTextAt(c, col.naissance, f[6]);
  // The club's key is made of two fields: 12 and 45 give 12045. It has to agree with the keys of
  // the map that ReadClubs returns.
  const int matric = std::atoi(f[7]) * 1000 + std::atoi(f[8]);
  const auto club = clubs.find(matric);
  // A club not in the map leaves the three club columns null, as the record was cleared before the
  // line.
  if (club != clubs.end()) {
    PutTextAt(c, col.comite, club->second.comite);
    PutTextAt(c, col.codeClub, club->second.matric);
    PutTextAt(c, col.club, club->second.club);
  }
  PutTextAt(c, col.validite, f[9]);
  PutTextAt(c, col.nation, "FRA");
  PutTextAt(c, col.synchro, dateSynchro);
}

}  // namespace

// ---- the list files of competitors and their rankings

bool CImportation::LoadListFile(const char* path, const char* liste, DataFileLoad& load, const ListFill& fill) {
  // Common path of the ranking files: the caller sets the title, the delete statement and the
  // minimum of fields, and its callback turns one line into one competitor and his rankings. This
  // method adds the batch handling and passes the whole to LoadDataFile.
  std::unique_ptr<CSqlTable> coureurs(NewRowsOf(m_base, "Coureur")),
      classements(NewRowsOf(m_base, "Classement_Coureur"));
  if (!coureurs || !classements) return WriteFailed(path);
  CSqlEngine& engine = *m_base->GetEngine();
  const ListColumns columns(*coureurs, *classements);
  const CString number = ListNumber(liste);
  load.separator = '|';
  // Competitors saved by their code, rankings inserted after the list's
  // rows of the file's types went.
  load.fill = [&](const std::vector<CString>& f) {
    // One record serves for every line, so it is cleared first; otherwise a competitor without a
    // known club would inherit the club of the line before.
    coureurs->GetRecord().SetNullAll(true);
    classements->GetRecord().SetNullAll(true);
    // Set before the callback runs, since Ranking adds its rows from inside it and each needs the
    // list number.
    PutTextAt(*classements, columns.liste, number);
    fill(*coureurs, *classements, columns, f);
    // The competitor is added once per line, after the callback, which fills his columns but adds
    // only ranking rows.
    coureurs->AddRow(&coureurs->GetRecord());
  };
  load.write = [&] {
    // Competitors are written before their rankings, and a failure there skips the rankings. An
    // empty table counts as written.
    const bool ok = (coureurs->GetNbRows() == 0 || engine.SaveAll(coureurs.get())) &&
                    (classements->GetNbRows() == 0 || engine.InsertAll(classements.get()));
    // Emptied whether or not the write succeeded, so that no row is sent again with the next
    // batch.
    coureurs->RemoveAllRows();
    classements->RemoveAllRows();
    return ok;
  };
  // Both callbacks refer to tables local to this method, while load belongs to the caller: they
  // must not be called once it has returned.
  if (!LoadDataFile(path, load)) return false;
  FlushLoadedTable(&engine, "Coureur");
  FlushLoadedTable(&engine, "Classement_Coureur");
  return true;
}

// Alpine FIS list: each line gives one competitor and four rankings, one per discipline.
bool CImportation::ImportListeFis(const char* path, const char* liste, const char* dateSynchro) {
  const CString number = ListNumber(liste);
  DataFileLoad load;
  load.title = "Importation Liste Alpine FIS ...";
  load.deleteLine = "Suppression Eventuelle de la liste n°"_w + number + " précédemment chargée ..."_w;
  // Limited to the four types that this file brings back, so rankings of other types under the
  // same list number stay.
  load.deleteSql = "Delete from Classement_Coureur Where Type_classement In ('IADH', 'IASL', 'IAGS', 'IASG' ) "
                   "And Code_liste = " + number;
  load.label = "Lecture Fichier Fis ";
  // The last ranking starts at f[17] and ends at f[19], hence 20 fields. Adding a type means
  // raising this and extending the delete statement.
  load.minFields = 20;
  return LoadListFile(path, liste, load,
                      [&](CSqlTable& c, CSqlTable& k, const ListColumns& col, const std::vector<CString>& f) {
                        const CString code = "FIS" + f[2];
                        PutTextAt(c, col.code, code);
                        PutTextAt(c, col.nom, f[3]);
                        PutTextAt(c, col.prenom, f[4]);
                        PutTextAt(c, col.sexe, f[5]);
                        int32_t year = 0;
                        // Only a year is given, so the birth date is stored as the first of
                        // January: 1995 becomes 1995/01/01. A value that is not a number, or is
                        // above 9999, is noted and the date left null, but the competitor is still
                        // loaded. A blank is passed over without a note.
                        if (IsAllDigits(f[6]) && ReadLongNumber(f[6], year) && year <= 9999) {
                          CString born;
                          born.Format("%04d/01/01", ExpandYear(year));
                          PutTextAt(c, col.naissance, born);
                        } else if (!f[6].IsEmpty()) {
                          NoteRefusedNumber("Naissance", f[6]);
                        }
                        PutTextAt(c, col.nation, f[7]);
                        PutTextAt(c, col.synchro, dateSynchro);
                        PutTextAt(k, col.rankingCode, code);
                        Ranking(k, col, "IADH", f, 8);
                        Ranking(k, col, "IASL", f, 11);
                        Ranking(k, col, "IAGS", f, 14);
                        Ranking(k, col, "IASG", f, 17);
                      });
}

// Alpine federation list: one ranking per line, type FAU, with the club looked up and the base's
// season written on the competitor.
bool CImportation::ImportListeVsnAlpine(const char* path, const char* liste, const char* dateSynchro) {
  const CString number = ListNumber(liste);
  DataFileLoad load;
  load.title = "Importation Liste Alpine VSN ...";
  load.deleteLine = "Suppression Eventuelle de la liste n°"_w + number + " précédemment chargée ..."_w;
  load.deleteSql = "Delete from Classement_Coureur Where Type_classement = 'FAU' And Code_liste = " + number;
  load.label = "Lecture Fichier Vsn ";
  // The highest field read is f[12], hence 13.
  load.minFields = 13;
  // The clubs are read only when there is a file to load; a missing one gets an empty map and is
  // left to LoadDataFile.
  const std::map<int, ClubData> clubs = Files::FileExists(path) ? ReadClubs(m_base) : std::map<int, ClubData>();
  const CString saison = m_base->GetCodeSaisonBase();
  return LoadListFile(path, liste, load,
                      [&](CSqlTable& c, CSqlTable& k, const ListColumns& col, const std::vector<CString>& f) {
                        FederationCoureur(c, k, col, f, clubs, dateSynchro);
                        PutTextAt(c, col.saison, saison);
                        // Any value other than "2", a blank included, is stored as "1".
                        PutTextAt(c, col.dirLic, f[12] == "2" ? "2" : "1");
                        Ranking(k, col, "FAU", f, 10);
                      });
}

// Nordic federation list: three rankings per line. Unlike the alpine one, it sets neither the
// season nor Dir_lic.
bool CImportation::ImportListeVsnNordique(const char* path, const char* liste, const char* dateSynchro) {
  const CString number = ListNumber(liste);
  DataFileLoad load;
  load.title = "Importation Liste Nordique VSN ...";
  load.deleteLine = "Suppression Eventuelle de la liste n°"_w + number + " nordique précédemment chargée ..."_w;
  load.deleteSql = "Delete from Classement_Coureur Where Type_classement In ('FFU', 'FBU', 'FTU') And Code_liste = " +
                   number;
  load.label = "Lecture Fichier Vsn ";
  // The third ranking takes f[16] to f[18], hence 19 fields.
  load.minFields = 19;
  const std::map<int, ClubData> clubs = Files::FileExists(path) ? ReadClubs(m_base) : std::map<int, ClubData>();
  return LoadListFile(path, liste, load,
                      [&](CSqlTable& c, CSqlTable& k, const ListColumns& col, const std::vector<CString>& f) {
                        FederationCoureur(c, k, col, f, clubs, dateSynchro);
                        Ranking(k, col, "FFU", f, 10);
                        Ranking(k, col, "FBU", f, 13);
                        Ranking(k, col, "FTU", f, 16);
                      });
}

// Replaces the joins between FIS and federation codes. Each line makes a single row, so it builds
// its own callbacks instead of going through LoadListFile.
bool CImportation::ImportCorrespondance(const char* path) {
  std::unique_ptr<CSqlTable> rows(NewRowsOf(m_base, "Correspondance"));
  if (!rows) return WriteFailed(path);
  CSqlEngine& engine = *m_base->GetEngine();
  DataFileLoad load;
  load.title = "Maj Jointures Code VSN / Code FIS ...";
  // Both prefixes are tested, so that joins between other kinds of codes are kept.
  load.deleteSql = "Delete From Correspondance Where Code1 Like 'FIS%' And Code2 Like 'VSN%' ";
  load.label = "Lecture Fichier FIS / VSN ";
  load.minFields = 2;
  load.fill = [&](const std::vector<CString>& f) {
    rows->GetRecord().SetNullAll(true);
    // The file gives bare numbers; the prefixes make them equal to the competitor codes built by
    // the list imports above.
    PutText(*rows, "Code1", "FIS" + f[0]);
    PutText(*rows, "Code2", "VSN" + f[1]);
    rows->AddRow(&rows->GetRecord());
  };
  load.write = [&] {
    const bool ok = rows->GetNbRows() == 0 || engine.InsertAll(rows.get());
    rows->RemoveAllRows();
    return ok;
  };
  load.finish = [&] {
    LogMessage("Prise en compte des correspondances");
    // The result of the update on the base becomes the result of this closing step.
    return m_base->UpdateCoureursFisDepuisVsn();
  };
  return LoadDataFile(path, load);
}

// ---- the list itself: its rows of Liste, Liste_Penalite and Liste_Discipline

namespace {

// Writes the list's header row from its parameter line. The caller must have checked the number of
// fields, as f is read here without a test.
bool SaveListe(CBase& base, const CString& liste, const char* type, const CString& comment,
               const std::vector<CString>& f) {
  // Has to come before the columns are set, since the table filled below is the base's own Liste
  // table that this call loads.
  base.LoadListe(type, std::atoi(liste));
  CSqlTable* table = base.GetTable("Liste");
  if (!table) return false;
  PutText(*table, "Code_liste", liste);
  PutText(*table, "Type_classement", type);
  PutText(*table, "Commentaire", comment);
  PutText(*table, "Seasoncode", base.GetCodeSaisonBase());
  PutText(*table, "Printdeadline", f[4]);
  PutText(*table, "Startracedate", f[2]);
  PutText(*table, "Endracedate", f[3]);
  return base.GetEngine()->Save(table, -1);
}

bool SaveListePenalite(CBase& base, const CString& liste, const char* type, const std::vector<CString>& f) {
  base.LoadListePenalite(type, std::atoi(liste));
  CSqlTable* table = base.GetTable("Liste_Penalite");
  if (!table) return false;
  PutText(*table, "Code_liste", liste);
  PutText(*table, "Type_classement", type);
  static const char* const kBounds[] = {"Minpenalty1", "Maxpenalty1", "Minpenalty2", "Maxpenalty2",
                                        "Minpenalty3", "Maxpenalty3", "Minpenalty4", "Maxpenalty4"};
  // The bounds lie in pairs, four fields apart: i = 0 and 1 read f[15] and f[16], 2 and 3 read
  // f[19] and f[20], up to f[28] for i = 7. The two fields between pairs are not used.
  for (int i = 0; i < 8; ++i) PutText(*table, kBounds[i], f[15 + (i / 2) * 4 + i % 2]);
  return base.GetEngine()->Save(table, -1);
}

// The discipline rows of the list; an unreadable file is passed over.
bool ImportListeDiscipline(CBase& base, const CString& liste, const char* type, const CString& path) {
  CStdioFile file;
  // No file counts as success, so that a list without discipline data can still be saved.
  if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeText)) return true;
  std::unique_ptr<CSqlTable> rows(NewRowsOf(&base, "Liste_Discipline"));
  if (!rows) return false;
  static const char* const kColumns[] = {"Minpenalty", "Maxpenalty", "Fvalue", "Maxpoints", "Injuryminpen",
                                         "Injurymaxpen", "Injurypercentage", "Version", "Adder0", "Adder1",
                                         "Adder2", "Adder3", "Adder4", "Adder5", "Adder6"};
  CString line;
  std::vector<CString> f;
  for (int number = 1; file.ReadString(line); ++number) {
    // The first line is skipped unread, as the heading.
    if (number == 1) continue;
    SplitFields(line, f, '\t');
    // The loop below reads up to f[22], so a shorter line is dropped without an error.
    if (f.size() < 23) continue;
    CSqlTable& t = *rows;
    t.GetRecord().SetNullAll(true);
    PutText(t, "Code_liste", liste);
    // For the FIS list the discipline in the line completes the type: "SL" gives "IASL", as in the
    // rankings. Other lists keep their type as it is.
    PutText(t, "Type_classement", CString(type) == "IAU" ? "IA" + f[3] : CString(type));
    PutText(t, "Sexe", f[4] == "M" ? "M" : "F");
    PutText(t, "Xvalue", f[5]);
    PutText(t, "Yvalue", f[6]);
    const int x = FindColumnNoCase(t, "Xvalue"), y = FindColumnNoCase(t, "Yvalue"), z = FindColumnNoCase(t, "Zvalue");
    // Zvalue is not taken from the file but is the sum of the two values just stored, read back as
    // numbers. It is left null if the table lacks one of the three columns.
    if (x >= 0 && y >= 0 && z >= 0)
      t.GetRecord().GetField(z)->Set(t.GetRecord().GetValueAt(x)->GetDouble() +
                                     t.GetRecord().GetValueAt(y)->GetDouble());
    for (int i = 0; i < 15; ++i) PutText(t, kColumns[i], f[8 + i]);
    t.AddRow(&t.GetRecord());
  }
  // All rows are saved in one call at the end; a file with no usable line is still a success.
  return rows->GetNbRows() == 0 || base.GetEngine()->SaveAll(rows.get());
}

}  // namespace

bool CImportation::ImportListeParametres(const char* liste, const char* activite, const char* parametres,
                                         const char* disciplinesFis, const char* disciplinesVsn) {
  // Kept as text and compared exactly with the first field of each line, so "0125" does not find
  // list 125, though ListNumber would make them equal.
  const CString number(liste ? liste : "");
  CStdioFile file;
  if (!parametres || !file.Open(parametres, CFile::modeRead | CFile::typeText)) {
    LogSectionError("Liste n°"_w + number + " : le fichier des paramètres "_w + (parametres ? parametres : "") +
                    " ne peut pas être ouvert !"_w);
    return false;
  }
  std::vector<CString> f;
  bool found = false;
  CString line;
  while (file.ReadString(line)) {
    SplitFields(line, f, '|');
    // The first matching line wins, and f still holds its fields after the loop. Without a match
    // it holds the last line read, which is why found is tested as well.
    if (!f.empty() && f[0] == number) {
      found = true;
      break;
    }
  }
  file.Close();
  // Checked here once for SaveListe and SaveListePenalite, which index into f directly.
  if (!found || f.size() < 57) {
    LogSectionError("Liste n°"_w + number + (found ? " : ligne des paramètres incomplète dans "_w
                                                    : " : absente du fichier des paramètres "_w) +
                    parametres + " !");
    return false;
  }
  CSqlEngine* engine = m_base->GetEngine();
  engine->ClearErrorText();
  // Opened only after the parameter line is known to be good. The header, the penalties and the
  // disciplines of both lists fall under this one transaction.
  ImportTransaction transaction(engine);
  const CString fis(disciplinesFis ? disciplinesFis : ""), vsn(disciplinesVsn ? disciplinesVsn : "");
  bool ok = true;
  // With only the FIS file named, only IAU is written; with only the federation's, only FAU; with
  // no file, both are, from the same parameter line and without discipline rows.
  if (CString(activite) == "ALP") {
    // The discipline file named tells which list the record defines; neither names both.
    if (vsn.IsEmpty())
      ok = SaveListe(*m_base, number, "IAU", "Liste F.I.S. n°"_w + number, f) &&
           SaveListePenalite(*m_base, number, "IAU", f) && ImportListeDiscipline(*m_base, number, "IAU", fis);
    if (ok && fis.IsEmpty())
      ok = SaveListe(*m_base, number, "FAU", "Liste V.S.N. n°"_w + number, f) &&
           SaveListePenalite(*m_base, number, "FAU", f) && ImportListeDiscipline(*m_base, number, "FAU", vsn);
  } else {
    // Outside alpine there is a single type and no discipline file, so the two names are not used.
    ok = SaveListe(*m_base, number, "FDZ", "Liste V.S.N. n°"_w + number, f) &&
         SaveListePenalite(*m_base, number, "FDZ", f);
  }
  // Commit is tried only if every save succeeded.
  if (!ok || !transaction.Commit()) return WriteFailed("Liste n°"_w + number);
  return true;
}

// ---- the list records of the transfer file

bool CImportation::ImportSectionListeAlpine() {
  // Fields 1 to 7 are needed: the parameter file, the list number and the three data files sit
  // among them. Fields 9, 10 and 11 are optional and tested or read separately.
  if (m_fields.size() < 9) {
    LogSectionError("Section Import Liste VSN/FIS Alpine Incorrecte !");
    return false;
  }
  CString parametres, fis, vsn, correspondance, disciplinesFis, disciplinesVsn;
  // Every path is resolved before anything is written, so one bad name stops the section with the
  // base unchanged.
  if (!DataFilePath(m_fields[1], parametres) || !DataFilePath(m_fields[3], fis) ||
      !DataFilePath(m_fields[5], vsn) || !DataFilePath(m_fields[7], correspondance) ||
      (!FieldAt(m_fields, 9).IsEmpty() && !DataFilePath(m_fields[9], disciplinesFis)) ||
      (!FieldAt(m_fields, 10).IsEmpty() && !DataFilePath(m_fields[10], disciplinesVsn)))
    return false;
  const CString liste = m_fields[2], date = FieldAt(m_fields, 11);
  // The list's own rows come first, and without them none of the competitor files is read.
  if (!ImportListeParametres(liste, "ALP", parametres, disciplinesFis, disciplinesVsn)) return false;
  // Each file reports its own failure, which fails the import.
  ImportListeFis(fis, liste, date);
  ImportListeVsnAlpine(vsn, liste, date);
  ImportCorrespondance(correspondance);
  return true;
}

// Nordic counterpart of the section above, with one data file and no joins. Here the result of the
// competitor file is the result of the section.
bool CImportation::ImportSectionListeNordique() {
  if (m_fields.size() < 5) {
    LogSectionError("Section Import Liste Nordique VSN Incorrecte !");
    return false;
  }
  CString parametres, nordique;
  if (!DataFilePath(m_fields[1], parametres) || !DataFilePath(m_fields[3], nordique)) return false;
  const CString liste = m_fields[2];
  if (!ImportListeParametres(liste, "NOR", parametres, "", "")) return false;
  // The synchronisation date is field 5, one past the five that are required, so it may be
  // missing.
  return ImportListeVsnNordique(nordique, liste, FieldAt(m_fields, 5));
}
