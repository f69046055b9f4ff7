// The competitor text file of the tools: the export of the event's
// competitors with their addresses and runs, and its import (or that of an
// event save file). "|" separates the fields, each line ends with one.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "competitors/CompetitorCodes.h"
#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/CommonDialogs.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlField.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "transfer/TransferFile.h"

namespace {

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

const char* const kFilter = "Tous les Fichiers (*.*)|*.*||";

// The fields of a line: the competitor, its address, its race data.
const char* const kLabels[] = {"# Code Coureur", "Sexe",  "Nom",    "Prenom",  "An",        "Adresse 1",
                               "Adresse 2",      "Code Postal", "Ville", "Adresse 3", "Tel", "Email",
                               "Dossard",        "Nation", "Comite", "Club",    "Groupe",    "Equipe",
                               "Point",          "Critere", "Categorie", "Distance"};
const char* const kColumns[] = {"Code_coureur", "Sexe",   "Nom",    "Prenom", "An",     "Adresse1", "Adresse2",
                                "Code_postal",  "Ville",  "Adresse3", "Tel",  "Email",  "Dossard",  "Nation",
                                "Comite",       "Club",   "Groupe", "Equipe", "Point",  "Critere",  "Categ",
                                "Distance"};
constexpr int kAddressFirst = 5, kAddressLast = 11, kRunsFirst = 22;

CString InitialFolder(CBase* base) { return base->GetCodeSaisonBase() + "\\VSN\\EXPORT"; }

}  // namespace

// ---------------------------------------------------------------- export

void COutilsConcur::OnExport() {
  CBase* base = Base();
  if (!base) return;
  const CString folder = InitialFolder(base);
  CFileDialog dialog(FALSE, nullptr, "inscription.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  dialog.m_ofn.lpstrTitle = "Exportation des Concurrents";
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  CStdioFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    ShowMessageBox("Le fichier d'Exportation ne peut pas être créé ! "_w, "Attention");
    return;
  }
  ToolWaitCursor wait;
  base->GetNombreManches();
  const int runs = base->GetNbManches();
  CString header;
  for (const char* label : kLabels) header += CString(label) + "|";
  for (int m = 1; m <= runs; ++m)
    for (const char* label : {"Tps Chrono M", "Pénalite M"_w, "Tps M", "Clt M"})
      header += CString(label) + FormatInt("%-d", m) + "|";
  header += "Tps Total|Clt Total|Point Course|\r\n";
  file.WriteString(header);

  std::unique_ptr<CSqlTableChrono> results = std::make_unique<CSqlTableChrono>(base, true);
  results->Sort("Dossard");
  base->LoadTableEvenement("Resultat_Adresse", EventCode());
  // The addresses found by code, not searched for each competitor.
  std::map<std::string, int> addressRow;
  CSqlTable* adresses = base->GetTable("Resultat_Adresse");
  for (int r = 0; adresses && r < adresses->GetNbRows(); ++r)
    addressRow.emplace(adresses->GetString("Code_coureur", r).str(), r);
  int replaced = 0;
  // A separator or a line end inside a value would shift the fields after it.
  auto field = [&](CString value) {
    for (int i = 0; i < value.GetLength(); ++i)
      if (value[i] == '|' || value[i] == '\r' || value[i] == '\n') {
        value.SetAt(i, ' ');
        ++replaced;
      }
    return value + "|";
  };
  for (int r = 0; r < results->GetNbRows(); ++r) {
    const CString code = results->GetString("Code_coureur", r);
    auto a = addressRow.find(code.str());
    CString line;
    for (int f = 0; f < kRunsFirst; ++f) {
      const bool address = f >= kAddressFirst && f <= kAddressLast;
      if (address)
        line += field(adresses && a != addressRow.end() ? adresses->GetString(kColumns[f], a->second) : CString());
      else
        line += field(results->GetString(kColumns[f], r));
    }
    for (int m = 1; m <= runs; ++m) {
      const CString n = FormatInt("%-d", m);
      for (const char* c : {"Tps_chrono", "Penalite", "Tps", "Clt"}) line += field(results->GetString(CString(c) + n, r));
    }
    for (const char* c : {"Tps", "Clt", "Pts"}) line += field(results->GetString(c, r));
    file.WriteString(line + "\r\n");
  }
  file.Close();
  CString done = "Exportation Terminée ..."_w;
  if (replaced > 0) done += FormatInt(" (%-d caractère(s) remplacé(s) par un blanc)"_w, replaced);
  Info(done);
}

// ---------------------------------------------------------------- import

namespace {

using ColumnValues = std::vector<std::pair<const char*, CString>>;

// A competitor read from a line: the fields it gives, by column. A large
// file holds tens of thousands: the values are kept end to end in one text
// and the columns they go to told by their counts.
struct ImportLine {
  int number = 0;
  CString code, digits;  // digits: a code of digits only, the entity to put in front
  // Each value ended by a zero byte: the competitor's (Sexe, Nom, Prenom,
  // An when given, then from Dossard on), the address's when it gives one,
  // then each run's Tps_chrono and Penalite.
  std::string values;
  int competitorCount = 0, addressCount = 0, runCount = 0;
  bool withYear = false;
  size_t fieldCount = 0;  // the line's fields: a run gives a penalty when there is one after its time

  void Add(const CString& value) {
    values.append(value.GetString(), value.GetLength());
    values.push_back('\0');
  }
  std::vector<CString> All() const {
    std::vector<CString> all;
    for (size_t start = 0; start < values.size();) {
      const size_t end = values.find('\0', start);
      all.emplace_back(values.c_str() + start, static_cast<int>(end - start));
      start = end + 1;
    }
    return all;
  }
  ColumnValues Competitor() const {
    const std::vector<CString> all = All();
    ColumnValues competitor;
    for (int i = 0; i < competitorCount; ++i) {
      const int fixed = withYear ? 4 : 3;
      const char* column = i < fixed ? kColumns[i + 1] : kColumns[12 + i - fixed];
      competitor.push_back({column, all[i]});
    }
    return competitor;
  }
  ColumnValues Address() const {
    const std::vector<CString> all = All();
    ColumnValues address;
    for (int i = 0; i < addressCount; ++i) address.push_back({kColumns[kAddressFirst + i], all[competitorCount + i]});
    return address;
  }
  // Tps_chrono and Penalite of run m (from 0); the penalty null when absent.
  std::pair<CString, CString> Run(int m) const {
    const std::vector<CString> all = All();
    const size_t at = static_cast<size_t>(competitorCount + addressCount + 2 * m);
    return {all[at], all[at + 1]};
  }
  bool HasPenalty(int m) const { return static_cast<size_t>(kRunsFirst + 4 * m + 1) < fieldCount; }
};

CString Field(const std::vector<CString>& fields, size_t i) {
  CString f = i < fields.size() ? fields[i] : CString();
  f.Trim();
  return f;
}

}  // namespace

void COutilsConcur::OnImport() {
  CBase* base = Base();
  if (!base) return;
  const CString folder = InitialFolder(base);
  CFileDialog dialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY, kFilter, this);
  dialog.m_ofn.lpstrTitle = "Importation Concurrents";
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  ImportFile(dialog.GetPathName());
}

void COutilsConcur::ImportFile(const CString& path) {
  CBase* base = Base();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return;
  if (IsSavFile(path)) return ImportSaveFile(path);
  const char* caption = "Information Importation des concurrents";
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
    ShowMessageBox("Ouverture impossible du fichier " + path, caption);
    return;
  }
  ToolWaitCursor wait;
  base->GetNombreManches();
  const int runs = base->GetNbManches();
  const int event = EventCode();

  // First every line is read and checked; then the codes are settled and the
  // database asked once for what exists already.
  CSqlTable* resultat = base->GetTable("Resultat");
  CSqlTable* adresses = base->GetTable("Resultat_Adresse");
  int refused = 0;
  // The field's label, as the header names it.
  auto label = [](size_t f) { return CString(f == 0 ? "Code Coureur" : kLabels[f]); };
  // A value its column would keep as another (a number misread or cut, a
  // text cut) refuses the line; true when it fits.
  auto fits = [&](int number, size_t f, const CString& text) {
    CSqlTable* table = f >= kAddressFirst && f <= kAddressLast ? adresses : resultat;
    const int c = table ? table->FindColumn(kColumns[f]) : -1;
    if (c < 0) return true;
    const CSqlField& column = *table->GetColumn(c);
    const ColumnTextFit fit = FitOfColumnText(column, text);
    if (fit == ColumnTextFit::Fits) return true;
    CString message;
    message.Format("Ligne %-d du fichier %s : ", number, path.GetString());
    if (fit == ColumnTextFit::NotANumber)
      message += label(f) + " non valide !";
    else
      message += label(f) + FormatInt(" trop long (%-d caractères au plus) !"_w, TextColumnCapacity(column));
    ShowMessageBox(message, caption);
    ++refused;
    return false;
  };
  bool notAFile = false;
  std::vector<ImportLine> lines;
  std::vector<size_t> uncoded;  // lines given no code
  char separator = 0;
  CString text;
  int n = 0;
  while (file.ReadString(text)) {
    ++n;
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\r') text = text.Left(text.GetLength() - 1);
    if (text.IsEmpty() || text[0] == '#') continue;
    std::vector<CString> fields;
    if (!separator) {
      for (char s : {'|', '\t', ';'}) {
        SplitFields(text, fields, s);
        if (fields.size() >= 5) {
          separator = s;
          break;
        }
      }
      if (!separator) {
        ShowMessageBox("Le fichier " + path + " n'est pas un fichier d'Inscription des concurrents valide !", caption);
        notAFile = true;
        break;
      }
    } else {
      SplitFields(text, fields, separator);
    }
    Info(FormatInt("Traitement Ligne %-d", n));
    auto refuse = [&](const char* why) {
      CString message;
      message.Format(why, n, path.GetString());
      ShowMessageBox(message, caption);
      ++refused;
    };
    if (fields.size() < 5) {
      refuse("Ligne %-d du fichier %s n'est pas valide !");
      continue;
    }
    CString sexe = Field(fields, 1);
    sexe.Remove(' ');
    sexe.MakeUpper();
    if (sexe == "1") sexe = "M";
    if (sexe == "2" || sexe == "3") sexe = "F";
    if (sexe != "M" && sexe != "F") {
      refuse("Ligne %-d du fichier %s : Sexe non valide !");
      continue;
    }
    if (Field(fields, 2).IsEmpty() && Field(fields, 3).IsEmpty()) {
      refuse("Ligne %-d du fichier %s : Nom - Prénom vide !"_w);
      continue;
    }
    bool taken = true;
    for (size_t f = 0; f < static_cast<size_t>(kRunsFirst) && f < fields.size() && taken; ++f)
      if (f != 1) taken = fits(n, f, Field(fields, f));
    if (!taken) continue;
    ImportLine line;
    line.number = n;
    line.fieldCount = fields.size();
    // A two-digit year is expanded as everywhere; an empty one stays empty.
    CString an = Field(fields, 4);
    if (!an.IsEmpty() && std::atoi(an) <= 99 && IsAllDigits(an)) an = FormatInt("%-d", ExpandYear(std::atoi(an)));
    for (const CString& value : {sexe, Field(fields, 2), Field(fields, 3)}) line.Add(value);
    line.withYear = !an.IsEmpty();
    if (line.withYear) line.Add(an);
    line.competitorCount = line.withYear ? 4 : 3;
    for (size_t f = 12; f < kRunsFirst && f < fields.size(); ++f, ++line.competitorCount) line.Add(Field(fields, f));
    bool anyAddress = false;
    for (size_t f = kAddressFirst; f <= kAddressLast && f < fields.size(); ++f)
      anyAddress |= !Field(fields, f).IsEmpty();
    for (size_t f = kAddressFirst; anyAddress && f <= kAddressLast && f < fields.size(); ++f, ++line.addressCount)
      line.Add(Field(fields, f));
    // The runs of the event: after them come the totals of an exported line.
    for (int m = 1; m <= runs && kRunsFirst + 4 * (m - 1) < static_cast<int>(fields.size()); ++m) {
      const size_t f = kRunsFirst + 4 * (m - 1);
      line.Add(Field(fields, f));
      line.Add(Field(fields, f + 1));
      ++line.runCount;
    }
    CString code = Field(fields, 0);
    if (code.IsEmpty()) {
      uncoded.push_back(lines.size());
    } else if (code.GetLength() >= 2 && std::atoi(code.Mid(1)) > 0 && CString("EFILT").Find(code[0]) >= 0) {
      static const char* const kPrefixes[] = {"ETR", "VSN", "FIS", "LCN", "TIC"};
      code = CString(kPrefixes[CString("EFILT").Find(code[0])]) + FormatInt("%-d", std::atoi(code.Mid(1)));
    }
    if (std::atoi(code) > 0) line.digits = code;
    line.code = code;
    lines.push_back(std::move(line));
  }
  file.Close();
  // The lines without a code take outside codes drawn as one block.
  const std::vector<CString> drawn = NewProvisionalCodes(*base, "EXT", static_cast<int>(uncoded.size()));
  for (size_t i = 0; i < uncoded.size() && i < drawn.size(); ++i) lines[uncoded[i]].code = drawn[i];

  // Codes of digits only: the event's entity in front; on a federation
  // event, a licensee's code or else a ticket or outside code.
  const CString entite = base->GetCodeEntite();
  std::vector<CString> candidates;
  for (ImportLine& l : lines)
    if (!l.digits.IsEmpty()) {
      l.code = entite + l.digits;
      if (entite == "VSN") candidates.push_back(Quoted(l.code));
    }
  std::set<std::string> licensees;
  SelectByKeys(engine, "Select Code_coureur From Coureur Where Code_coureur", candidates,
               [&](const CSqlTable& t, int r) { licensees.insert(t.GetStringAt(0, r).str()); });
  for (ImportLine& l : lines)
    if (!l.digits.IsEmpty() && entite == "VSN" && !licensees.count(l.code.str()))
      l.code = CString(l.code.GetLength() > 10 ? "LCN" : "TIC") + l.code.Mid(3);
  // A code that its prefix made longer than the column is refused too.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const ImportLine& l) { return !fits(l.number, 0, l.code); }),
              lines.end());
  if (notAFile) {
    Info("");
    return;
  }

  // What the event holds: a competitor, an address or a run given again is
  // updated with what the line gives, and keeps the rest.
  std::set<std::string> competitors, addresses, runRows, pupils;
  auto all = [&](const char* sql, std::set<std::string>& into, bool withRun) {
    std::unique_ptr<CSqlTable> t(engine->SelectTable(sql));
    for (int r = 0; t && r < t->GetNbRows(); ++r)
      into.insert((t->GetStringAt(0, r) + (withRun ? "|" + t->GetStringAt(1, r) : CString())).str());
  };
  const CString where = FormatInt(" Where Code_evenement = %-d", event);
  all("Select Code_coureur From Resultat" + where, competitors, false);
  all("Select Code_coureur From Resultat_Adresse" + where, addresses, false);
  all("Select Code_coureur, Code_manche From Resultat_Manche" + where, runRows, true);
  std::vector<CString> pupilCodes;
  for (const ImportLine& l : lines)
    if (l.code.Left(3) == "KLE") pupilCodes.push_back(Quoted(l.code.Mid(3)));
  SelectByKeys(engine, "Select Code From Pistara Where Code", pupilCodes,
               [&](const CSqlTable& t, int r) { pupils.insert(t.GetStringAt(0, r).str()); });

  // The values as the target columns read them.
  CSqlTable* manche = base->GetTable("Resultat_Manche");
  auto value = [](CSqlTable* table, const char* column, const CString& text) {
    if (text.IsEmpty() || !table) return CString("null");
    CSqlRecord& record = table->GetRecord();
    const int f = record.Find(column);
    if (f < 0) return Quoted(text);
    record.SetString(column, text);
    return record.IsNullAt(f) ? CString("null") : record.GetSqlValueAt(f);
  };
  // New rows go in by one prepared insert a table and column list, bound
  // for each row; a row given again is updated in place after them, in the
  // order of the file. Rows already in the event are updated the same way:
  // one statement with marks per table and column list, bound for each of
  // them. The lines' own statements are written out only when they are
  // needed (a second pass over the lines): to find the line the database
  // refuses, or for a row given twice.
  struct Bound {
    CString sql, head;  // head: the insert's without its values
    std::shared_ptr<CSqlTable> rows;
  };
  std::vector<Bound> inserts, updates;
  std::map<std::string, size_t> insertOf, updateOf;
  // A row updated twice keeps the file's order: the plain updates then.
  std::vector<CString> plainUpdates;
  std::set<std::string> updated;
  bool updatedTwice = false;
  // On a server each statement is a round trip: there the new rows go in
  // many to a statement and the rows given again in grouped updates.
  const bool server = engine->GetKind() != SqlEngineSqlite;
  std::vector<std::unique_ptr<CompetitorUpdate>> grouped;
  std::map<std::string, size_t> groupOf;
  auto bindRow = [](std::vector<Bound>& bound, std::map<std::string, size_t>& of, const CString& sql,
                    const std::vector<CString>& literals, const CString& head = CString()) {
    auto [it, added] = of.emplace(sql.str(), bound.size());
    // The texts of fixed capacity sit in the table's arrays, where each text
    // of a growing class is an object of its own: a column is widened to
    // its longest text as the rows come.
    if (added) {
      auto rows = std::make_shared<CSqlTable>("Valeurs");
      for (size_t i = 0; i < literals.size(); ++i)
        rows->AddColumn(new CSqlField(new CSqlVarChar(8), FormatInt("V%-d", static_cast<int>(i))));
      bound.push_back({sql, head, rows});
    }
    CSqlTable& rows = *bound[it->second].rows;
    CSqlRecord& record = rows.GetRecord();
    for (size_t i = 0; i < literals.size(); ++i) {
      const int column = static_cast<int>(i);
      const CString& literal = literals[i];
      if (literal == "null") {
        record.GetValueAt(column)->SetNull(true);
        continue;
      }
      CString text = literal;
      if (literal.GetLength() >= 2 && literal[0] == '\'') {
        text = literal.Mid(1, literal.GetLength() - 2);
        text.Replace("''", "'");
      }
      const int capacity = static_cast<CSqlChar*>(record.GetValueAt(column))->GetCapacity();
      if (text.GetLength() > capacity)
        rows.ChangeColumnType(column, new CSqlVarChar(std::max(text.GetLength(), 2 * capacity)));
      CSqlData* cell = record.GetValueAt(column);
      cell->Set(text);
      cell->SetNull(false);
    }
    rows.AddRow(&record);
  };
  bool textPass = false;
  // The keys the first pass added to the sets of known rows, taken out
  // again before the second.
  std::vector<std::pair<std::set<std::string>*, std::string>> addedKeys;
  // The row is told apart by `code` in its column `keyColumn` among those
  // that `condition` (SQL, empty for none) picks. The line's statement is
  // returned on the second pass.
  auto upsert = [&](const char* table, CSqlTable* cached, const CString& key, std::set<std::string>& known,
                    const CString& keyWhere, const CString& keyColumns, const std::vector<CString>& keyValues,
                    const std::vector<std::pair<const char*, CString>>& values, const CString& condition,
                    const char* keyColumn, const CString& code) {
    CString sql;
    if (known.count(key.str())) {
      std::vector<CString> literals;
      for (size_t i = 0; i < values.size(); ++i) literals.push_back(value(cached, values[i].first, values[i].second));
      if (textPass) {
        sql = CString("Update ") + table + " Set ";
        for (size_t i = 0; i < values.size(); ++i)
          sql += (i ? ", " : "") + CString(values[i].first) + " = " + literals[i];
        sql += keyWhere;
        plainUpdates.push_back(sql);
        return sql;
      }
      CString marked = CString("Update ") + table + " Set ";
      for (size_t i = 0; i < values.size(); ++i) marked += (i ? ", " : "") + CString(values[i].first) + " = ?";
      if (server) {
        std::vector<CString> columns;
        CString group = CString(table) + "|" + condition;
        for (const auto& v : values) {
          columns.push_back(v.first);
          group += CString("|") + v.first;
        }
        auto [it, added] = groupOf.emplace(group.str(), grouped.size());
        if (added) grouped.push_back(std::make_unique<CompetitorUpdate>(table, std::move(columns), condition, keyColumn));
        grouped[it->second]->Add(code, literals);
      }
      updatedTwice = !updated.insert(std::string(table) + "|" + key.str()).second || updatedTwice;
      CString where;
      int k = 0;
      for (CString rest = keyColumns; !rest.IsEmpty(); ++k) {
        const int comma = rest.Find(',');
        CString column = comma >= 0 ? rest.Left(comma) : rest;
        rest = comma >= 0 ? rest.Mid(comma + 1) : CString();
        column.Trim();
        where += (k ? " And " : " Where ") + column + " = ?";
      }
      literals.insert(literals.end(), keyValues.begin(), keyValues.end());
      if (!server) bindRow(updates, updateOf, marked + where, literals);
    } else {
      CString head = CString("Insert Into ") + table + " (" + keyColumns;
      std::vector<CString> literals = keyValues;
      CString marks;
      for (size_t i = 0; i < keyValues.size(); ++i) marks += i ? ", ?" : "?";
      for (const auto& [column, text] : values) {
        head += CString(", ") + column;
        literals.push_back(value(cached, column, text));
        marks += ", ?";
      }
      head += ")";
      known.insert(key.str());
      if (textPass) {
        CString v;
        for (const CString& literal : literals) v += (v.IsEmpty() ? "" : ", ") + literal;
        return head + " Values (" + v + ")";
      }
      addedKeys.push_back({&known, key.str()});
      bindRow(inserts, insertOf, head + " Values (" + marks + ")", literals, head);
    }
    return sql;
  };
  std::vector<CString> statements;
  std::vector<int> lineOf;
  auto add = [&](const CString& sql, int number) {
    if (!textPass) return;
    statements.push_back(sql);
    lineOf.push_back(number);
  };
  const CString e = FormatInt("%-d", event);
  auto build = [&] {
    for (const ImportLine& l : lines) {
      const CString q = Quoted(l.code);
      const CString keyWhere = " Where Code_evenement = " + e + " And Code_coureur = " + q;
      const CString ofEvent = "Code_evenement = " + e;
      const ColumnValues competitor = l.Competitor(), address = l.Address();
      add(upsert("Resultat", resultat, l.code, competitors, keyWhere, "Code_evenement, Code_coureur", {e, q},
                 competitor, ofEvent, "Code_coureur", l.code),
          l.number);
      if (!address.empty())
        add(upsert("Resultat_Adresse", base->GetTable("Resultat_Adresse"), l.code, addresses, keyWhere,
                   "Code_evenement, Code_coureur", {e, q}, address, ofEvent, "Code_coureur", l.code),
            l.number);
      for (int m = 0; m < l.runCount; ++m) {
        const CString run = FormatInt("%-d", static_cast<int>(m + 1));
        const std::pair<CString, CString> times = l.Run(m);
        std::vector<std::pair<const char*, CString>> values = {{"Tps_chrono", times.first}};
        if (l.HasPenalty(m)) values.push_back({"Penalite", times.second});
        add(upsert("Resultat_Manche", manche, l.code + "|" + run, runRows, keyWhere + " And Code_manche = " + run,
                   "Code_evenement, Code_coureur, Code_manche", {e, q, run}, values,
                   ofEvent + " And Code_manche = " + run, "Code_coureur", l.code),
            l.number);
      }
      if (l.code.Left(3) == "KLE") {
        // The pupil of the circuit follows the line.
        auto given = [&](const char* column) {
          for (const auto& [c, text] : competitor)
            if (CString(c) == column) return text;
          return CString();
        };
        // 1 January of the year, in the form the column reads its text.
        CString naissance;
        const CString an = given("An");
        CSqlTable* pistara = base->GetTable("Pistara");
        const int born = pistara ? pistara->GetRecord().Find("Naissance") : -1;
        if (!an.IsEmpty()) {
          CSqlDate date(std::atoi(an));
          date.Format(naissance, born >= 0 ? pistara->GetRecord().GetFormatAt(born).GetString() : nullptr);
        }
        const bool known = pupils.count(l.code.Mid(3).str()) > 0;
        std::vector<std::pair<const char*, CString>> values;
        for (const auto& [column, text] : std::vector<std::pair<const char*, CString>>{
                 {"Nom", given("Nom")}, {"Prenom", given("Prenom")}, {"Sexe", given("Sexe")},
                 {"Naissance", naissance}, {"Point", given("Point")}})
          // A value the line lacks leaves a known pupil's stored one.
          if (!known || !text.IsEmpty()) values.push_back({column, text});
        auto addressed = [&](const char* column) {
          for (const auto& [c, text] : address)
            if (CString(c) == column) return text;
          return CString();
        };
        if (!address.empty() || !known)
          for (const auto& [to, from] : std::vector<std::pair<const char*, const char*>>{
                   {"Adresse1", "Adresse1"}, {"Adresse2", "Adresse2"}, {"Code_postal", "Code_postal"},
                   {"Ville", "Ville"}, {"Pays", "Adresse3"}})
            values.push_back({to, addressed(from)});
        const CString p = Quoted(l.code.Mid(3));
        add(upsert("Pistara", base->GetTable("Pistara"), l.code.Mid(3), pupils, " Where Code = " + p, "Code", {p}, values,
                   CString(), "Code", l.code.Mid(3)),
            l.number);
      }
    }
  };
  // The records lent to the parsing of the values are the form's: left blank.
  auto blankRecords = [&] {
    for (const char* name : {"Resultat", "Resultat_Adresse", "Resultat_Manche", "Pistara"})
      if (CSqlTable* t = base->GetTable(name)) t->GetRecord().SetNullAll();
  };
  build();
  auto writeOut = [&] {
    for (auto& [set, key] : addedKeys) set->erase(key);
    textPass = true;
    build();
    blankRecords();
  };
  if (updatedTwice) writeOut();
  blankRecords();
  SqlWrites writes;
  for (const Bound& insert : inserts)
    if (server)
      writes.AddInsertRows(insert.head, insert.rows);
    else
      writes.AddRows(insert.sql, insert.rows);
  if (updatedTwice)
    for (const CString& update : plainUpdates) writes.Add(update);
  else if (server)
    for (const auto& update : grouped) writes.Add(update->Writes(engine));
  else
    for (const Bound& update : updates) writes.AddRows(update.sql, update.rows);
  CString error;
  if (!WriteConcurStatements(engine, writes, &error)) {
    // Nothing was written; the line the database refuses is found again
    // statement by statement, and that attempt is rolled back too.
    if (!textPass) writeOut();
    size_t failed = statements.size();
    if (engine->Begin()) {
      const bool show = engine->GetShowErrors();
      engine->SetShowErrors(false);
      for (size_t i = 0; i < statements.size() && failed == statements.size(); ++i)
        if (!engine->Execute(statements[i])) failed = i;
      engine->Rollback();
      engine->SetShowErrors(show);
    }
    CString message = "Importation interrompue : rien n'a été écrit ! "_w;
    if (failed < lineOf.size()) message = FormatInt("Importation interrompue à la ligne %-d du fichier "_w, lineOf[failed]) +
                                          path + " : rien n'a été écrit ! "_w;
    ShowMessageBox(message + "\n" + error, caption);
    if (m_concur) m_concur->ReloadGrid();
    Info("");
    return;
  }
  FlushQuietly(engine);
  if (m_concur) m_concur->ReloadGrid();
  CString done = "Importation Terminée ..."_w;
  if (refused > 0) done += FormatInt(" (%-d ligne(s) refusée(s))"_w, refused);
  Info(done);
}

void COutilsConcur::ImportSaveFile(const CString& path) {
  CBase* base = Base();
  CSqlEngine* engine = base->GetEngine();
  const int event = EventCode();
  CImportation job(m_hWnd, base);
  if (!job.ImportSavFile(path)) return;
  // The teams take numbers after the event's highest, their legs with them.
  long long highest = 0;
  std::unique_ptr<CSqlTable> teams(engine->SelectTable(
      FormatInt("Select Code_coureur From Resultat Where Code_evenement = %-d And Code_coureur Like 'EQU%%'", event)));
  for (int r = 0; teams && r < teams->GetNbRows(); ++r) highest = std::max(highest, std::atoll(teams->GetStringAt(0, r).Mid(3)));
  std::map<std::string, CString> renumbered;
  bool ok = engine->Begin();
  for (const char* name : {"Resultat", "Resultat_Equipe"}) {
    CSqlTable* table = base->GetTable(name);
    if (!table) continue;
    for (int r = 0; r < table->GetNbRows(); ++r) {
      table->SetLong("Code_evenement", r, event);
      const CString code = table->GetString("Code_coureur", r);
      if (code.Left(3) == "EQU") {
        auto it = renumbered.find(code.str());
        if (it == renumbered.end()) {
          CString next;
          next.Format("EQU%lld", ++highest);
          it = renumbered.emplace(code.str(), next).first;
        }
        table->SetString("Code_coureur", r, it->second);
      }
    }
    // The rows saved in one batch, in the transaction.
    if (ok && table->GetNbRows() > 0) ok = engine->SaveAll(table);
  }
  if (ok) ok = engine->Commit();
  else engine->Rollback();
  if (!ok) ShowMessageBox("Importation interrompue : rien n'a été écrit ! "_w, "Information Importation des concurrents");
  FlushQuietly(engine);
  if (m_concur) m_concur->ReloadGrid();
  base->LoadEvenement(event);
  if (ok) Info("Importation Terminée ..."_w);
}
