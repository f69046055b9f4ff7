// A database table loaded from a delimited data file named by a transfer
// file (record 100.1) or a federation list document. The file names a table
// and may ask for rows to be deleted first: the table must be one of the
// federation's reference tables, and the condition is read as column =
// value pairs joined by And and written again with its values quoted, so
// that no text of a downloaded file becomes SQL of its own.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "exchange/DataFileLoad.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/cp1252.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "transfer/TransferFile.h"

namespace {

// The tables that the federation's data files fill.
const char* const kLoadableTables[] = {
    "Coureur", "Coureur_Adresse", "Classement_Coureur", "Correspondance", "Club", "Pistes",
    "Coureur_Equipe", "Liste", "Liste_Penalite", "Liste_Discipline", "Categorie_Coureur",
};

// Being a table of the base is not enough to be loaded: "Resultat", for one, exists for the events
// but is refused here.
bool IsLoadable(const CString& table) {
  return std::any_of(std::begin(kLoadableTables), std::end(kLoadableTables),
                     [&](const char* name) { return table == name; });
}

// The word must be given in capitals and the length must be its own. The character after it must
// not continue a name, so "And" is recognised in "and Nom" but not in "Andre".
bool IsWord(const std::string& text, size_t at, size_t length, const char* word) {
  if (at + length > text.size()) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return at + length == text.size() || !(std::isalnum(static_cast<unsigned char>(text[at + length])) ||
                                         text[at + length] == '_');
}

// "Delete From <table>" with the condition's pairs written again: the
// columns by the table's own names, texts quoted with their quotes
// doubled, numbers as numbers. False when the condition is anything else.
bool BuildDelete(const CSqlTable& table, const CString& condition, CString& sql) {
  const std::string text(condition.str());
  size_t at = 0;
  auto blanks = [&] {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  };
  sql = "Delete From " + table.GetName();
  blanks();
  // A blank condition is valid and leaves the statement without a Where: the whole table is
  // emptied.
  if (at == text.size()) return true;
  if (IsWord(text, at, 5, "WHERE")) {
    at += 5;
    blanks();
  }
  int pairs = 0;
  for (;;) {
    // column
    const size_t start = at;
    if (at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_'))
      while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
    // Reached also when the text ends after "Where" or after an "And", so a dangling condition is
    // refused.
    if (at == start) return false;
    // The name in the text only serves to find the column. The statement gets the table's own
    // spelling, and an unknown name ends the reading.
    const int column = FindColumnNoCase(table, text.substr(start, at - start).c_str());
    if (column < 0) return false;
    blanks();
    if (at == text.size() || text[at] != '=') return false;
    ++at;
    blanks();
    // value: a quoted text or a plain number
    CString literal;
    if (at < text.size() && text[at] == '\'') {
      std::string value;
      bool closed = false;
      for (++at; at < text.size(); ++at) {
        // Two quotes in a row stand for one inside the text, a single one closes it: 'L''Or' is
        // read as L'Or and gets its quotes doubled again below.
        if (text[at] != '\'') {
          value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\'') {
          value += '\'';
          ++at;
        } else {
          closed = true;
          ++at;
          break;
        }
      }
      if (!closed) return false;
      literal = "'" + SqlEscapeQuotes(value.c_str()) + "'";
    } else {
      const size_t number = at;
      // A sign may come first, and digits are required both before and after a point: "-12.5"
      // passes, ".5" and "12." do not.
      if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
      const size_t digits = at;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
      if (at == digits) return false;
      if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t decimals = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        if (at == decimals) return false;
      }
      // A number running into a letter or an underscore is refused whole, so "12abc" and "1e5" are
      // not cut down to 12 and 1.
      if (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) return false;
      literal = CString(text.substr(number, at - number).c_str());
    }
    sql += (pairs++ == 0 ? " Where " : " And ") + table.GetColumnNameAt(column) + " = " + literal;
    blanks();
    if (at == text.size()) return true;
    // After a pair only the end of the text or another And is accepted, so Or, brackets and a
    // semicolon all end in a refusal.
    if (!IsWord(text, at, 3, "AND")) return false;
    at += 3;
    blanks();
  }
}

// The day number of a date value, -1 when null.
int DayOf(const CSqlData* value) {
  // A value that is not a date, or a null pointer, gives -1 as well, so callers have a single case
  // for "no date".
  const auto* date = dynamic_cast<const CSqlGenericDate*>(value);
  return date && !date->IsNull() ? date->GetDayNumber() : -1;
}

}  // namespace

bool CImportation::ImportSectionTable() {
  // Only the table and the file are required. The fields from 3 on go through FieldAt, since the
  // record may stop before them.
  if (m_fields.size() < 3) {
    LogSectionError("Section Import Table BDD Incorrecte !");
    return false;
  }
  const CString separator = FieldAt(m_fields, 3);
  // The fields are not in the order of the arguments: 3 is the separator, ";" when empty, 4 asks
  // for the deletion with "O", 5 is its condition and 6 the number of lines to skip. The empty
  // last two arguments mean no Info text and no licence date.
  return ImportTableFile(m_fields[1], m_fields[2], separator.IsEmpty() ? ';' : separator[0],
                         static_cast<int>(LeadingNumber(FieldAt(m_fields, 6))), FieldAt(m_fields, 4) == "O",
                         FieldAt(m_fields, 5), "", "");
}

bool CImportation::ImportTableFile(const char* tableName, const char* dataFile, char separator, int skipLines,
                                   bool deleteFirst, const char* condition, const char* info,
                                   const char* dateMaj) {
  const CString name(tableName ? tableName : "");
  CSqlTable* table = m_base ? m_base->GetTable(name) : nullptr;
  if (!table) {
    // This name has its own file layout and fills Coureur. It is looked at only when GetTable
    // finds no table under it.
    if (name.CompareNoCase("COUREURFFH") == 0) return ImportCoureursFfh(dataFile, separator, skipLines);
    LogSectionError("Erreur Section Import Table BDD ! " + name + " n'est pas une table de la base NIVALO !");
    return false;
  }
  if (!IsLoadable(name)) {
    LogSectionError("Erreur Section Import Table BDD ! La table " + name +
                    " ne se charge pas depuis un fichier : rien n'a été chargé !"_w);
    return false;
  }
  CString deleteSql;
  // Decided before the data file is looked for, so a refused condition leaves the table as it was.
  if (deleteFirst && !BuildDelete(*table, CString(condition ? condition : ""), deleteSql)) {
    LogSectionError("Erreur Section Import Table BDD ! Condition de suppression refusée pour la table "_w + name +
                    " : \"" + (condition ? condition : "") +
                    "\" (seules des conditions colonne = valeur jointes par And sont admises) : rien n'a été "
                    "supprimé ni chargé !"_w);
    return false;
  }
  CString path;
  if (!DataFilePath(dataFile, path)) return false;

  const bool coureur = name == "Coureur";
  const CString infoText(info ? info : "");
  std::unique_ptr<CSqlTable> rows(NewRowsOf(m_base, name));
  CSqlEngine* engine = m_base->GetEngine();
  DataFileLoad load;
  load.title = "Maj Table " + name + " ...";
  load.deleteSql = deleteSql;
  load.label = "Lecture Fichier : ";
  load.separator = separator;
  load.skipLines = skipLines;
  load.batch = 25;
  load.absentIsDone = false;
  // The functions given to the load refer to this method's local variables, so they can be used
  // only while it is running.
  load.fill = [&](const std::vector<CString>& fields) {
    PutFields(*rows, fields, 0);
    rows->AddRow(&rows->GetRecord());
  };
  // Called per batch. An empty batch counts as written, and the rows are dropped even after a
  // failed save, so that the next batch does not carry them again. Competitors go through
  // SaveCoureurs, which may hold some back.
  load.write = [&] {
    const bool ok = rows->GetNbRows() == 0 || (coureur ? SaveCoureurs(*rows, infoText) : engine->SaveAll(rows.get()));
    rows->RemoveAllRows();
    return ok;
  };
  if (coureur)
    // The competitor's club short name follows its club number.
    load.finish = [&] {
      // A club number that matches no club gets a null short name, as the subquery then finds
      // nothing. Rows without a club number keep the name they have.
      return engine->Execute(
          "Update Coureur Set Club = (Select Nom_reduit From Club Where Coureur.Code_club = Club.Matric) "
          "Where Code_club Is Not Null ");
    };
  if (!LoadDataFile(path, load)) return false;
  FlushLoadedTable(engine, name);
  // Only competitor files that come with a date touch the licence date. An empty date is passed
  // when none was stored, and an unreadable one changes nothing.
  if (coureur && dateMaj && *dateMaj) {
    CSqlDate date, stored;
    date.Set(dateMaj);
    const bool has = GetDateMajLicences(stored);
    if (!date.IsNull()) KeepLaterDate(has ? stored : CSqlDate(), date);
  }
  return true;
}

// Saves the rows of a batch that are not older than their stored twins. It completes the validity
// date and the Info text on the way.
bool CImportation::SaveCoureurs(CSqlTable& batch, const CString& info) {
  if (batch.GetNbRows() == 0) return true;
  CSqlEngine* engine = m_base->GetEngine();
  const int code = FindColumnNoCase(batch, "Code_coureur");
  const int sync = FindColumnNoCase(batch, "Date_synchronisation");
  const int validite = FindColumnNoCase(batch, "Date_validite");
  const int infoColumn = FindColumnNoCase(batch, "Info");
  if (code < 0) return false;

  // The stored twins of the whole batch in one reading.
  CString in;
  for (int r = 0; r < batch.GetNbRows(); ++r)
    in += (r ? ",'" : "'") + SqlEscapeQuotes(batch.GetStringAt(code, r)) + "'";
  // Built from the batch, because the column numbers found there are used on this table too.
  std::unique_ptr<CSqlTable> stored(new CSqlTable(batch, false));
  engine->SelectInto(stored.get(), "Select * From Coureur Where Code_coureur In (" + in + ")");
  std::map<std::string, int> storedSync;  // code -> day of its synchronisation, -1 when none
  for (int r = 0; r < stored->GetNbRows(); ++r) {
    const std::string key = stored->GetStringAt(code, r).str();
    // Without a synchronisation column every twin is marked -1, and the test on the dates below
    // then lets every row through.
    if (!storedSync.count(key)) storedSync[key] = sync >= 0 ? DayOf(stored->ViewAt(sync, r)) : -1;
  }

  // Rows to keep are gathered apart, so that the skipped ones do not reach SaveAll.
  std::unique_ptr<CSqlTable> written(new CSqlTable(batch, false));
  CSqlRecord& record = batch.GetRecord();
  for (int r = 0; r < batch.GetNbRows(); ++r) {
    batch.LoadRow(r);
    const auto twin = storedSync.find(record.GetStringAt(code).str());
    if (twin != storedSync.end() && twin->second >= 0) {
      // A stored row synchronised later than this one stays as it is.
      const int day = sync >= 0 ? DayOf(record.GetValueAt(sync)) : -1;
      // With a twin of day 200, a row of day 199 or without a date is skipped, while one of day
      // 200 or 201 is written. A twin without a date does not hold a row back.
      if (day < 0 || day < twin->second) continue;
    }
    // Only a missing validity date is filled, from the synchronisation date. The one given by the
    // file is kept.
    if (validite >= 0 && sync >= 0 && record.IsNullAt(validite))
      record.GetValueAt(sync)->CopyTo(*record.GetValueAt(validite));
    if (infoColumn >= 0 && !info.IsEmpty()) record.GetField(infoColumn)->Set(info);
    written->AddRow(&record);
  }
  // A batch in which every row was skipped is a success, not a failed save.
  return written->GetNbRows() == 0 || engine->SaveAll(written.get());
}

// Fills Coureur from a file whose first ten fields follow kColumns and whose next ten are packed
// into Info. Club is taken directly from the file, so the club update of ImportTableFile is not
// needed here.
bool CImportation::ImportCoureursFfh(const char* dataFile, char separator, int skipLines) {
  CString path;
  if (!DataFilePath(dataFile, path)) return false;
  std::unique_ptr<CSqlTable> rows(NewRowsOf(m_base, "Coureur"));
  if (!rows) {
    LogSectionError("Erreur Section Import Table BDD ! Coureur n'est pas une table de la base NIVALO !");
    return false;
  }
  CSqlEngine* engine = m_base->GetEngine();
  static const char* const kColumns[] = {"Code_coureur", "Nom", "Prenom", "Naissance", "Sexe",
                                         "Code_nation", "Code_comite", "Club", "Dir_lic", "Code_coureur_bis"};
  DataFileLoad load;
  load.title = "Maj Table Coureur (FFH) ...";
  // Must match the prefix put before the codes below: it is what lets a new load replace the rows
  // of the last one.
  load.deleteSql = "Delete From Coureur Where Code_coureur Like 'FFH%'";
  load.label = "Lecture Fichier : ";
  load.separator = separator;
  load.skipLines = skipLines;
  // The first ten fields are read below by plain index, so this must not drop under ten. Those
  // from 10 to 19 may be missing, as FieldAt reads them.
  load.minFields = 12;
  load.batch = 100;
  load.absentIsDone = false;
  load.fill = [&](const std::vector<CString>& f) {
    CSqlRecord& record = rows->GetRecord();
    // The same record serves for every line, so without this a value left unset would keep that of
    // the line before.
    record.SetNullAll(true);
    for (int i = 0; i < 10; ++i) {
      const int column = FindColumnNoCase(*rows, kColumns[i]);
      if (column < 0) continue;
      // The birth date is two off because spreadsheets number 1 January 1900 as 1 and count a 29
      // February 1900 that did not exist: "36526", their 1 January 2000, is stored as day 36524. A
      // text that is not all digits leaves the date null.
      if (i == 0) {
        record.GetField(column)->Set("FFH" + f[0]);
      } else if (i == 3) {
        // A serial day number counted as the spreadsheets count it.
        if (auto* date = dynamic_cast<CSqlGenericDate*>(record.GetValueAt(column)); date && IsAllDigits(f[3]) &&
                                                                                      !f[3].IsEmpty())
          date->SetDayNumber(std::atoi(f[3]) - 2);
      } else {
        PutChecked(*record.GetField(column), f[i]);
      }
    }
    CString info;
    // Nine bars are written whatever the line holds, so each field keeps its place. With "12,5"
    // and "3" first, the text begins "12.5|3|" once the commas are replaced.
    for (size_t i = 10; i < 20; ++i) info += (i > 10 ? "|" : "") + FieldAt(f, i);
    info.Replace(',', '.');
    if (const int column = FindColumnNoCase(*rows, "Info"); column >= 0) record.GetField(column)->Set(info);
    rows->AddRow(&record);
  };
  load.write = [&] {
    const bool ok = rows->GetNbRows() == 0 || engine->SaveAll(rows.get());
    rows->RemoveAllRows();
    return ok;
  };
  if (!LoadDataFile(path, load)) return false;
  FlushLoadedTable(engine, "Coureur");
  // Reads the categories again into the base's own table, in the order of their codes, once the
  // competitors are loaded.
  if (CSqlTable* categories = m_base->GetTable("Categorie_Coureur"))
    engine->SelectInto(categories, "Select * From Categorie_Coureur Order by Code");
  return true;
}
