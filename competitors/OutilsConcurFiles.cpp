// The competitor text file of the tools: the export of the event's
// competitors with their addresses and runs, and its import (or that of an
// event save file). "|" separates the fields, each line ends with one.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "competitors/CompetitorCodes.h"
#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/KeptFile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/CommonDialogs.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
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
constexpr size_t kBibField = 12, kPointField = 18;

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
  KeptFile kept(path);
  if (!kept.IsOpen()) {
    ShowMessageBox("Le fichier d'Exportation ne peut pas être créé ! "_w, "Attention");
    return;
  }
  CStdioFile& file = kept.File();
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
  if (!kept.Commit()) {
    ShowMessageBox("Le fichier d'Exportation ne peut pas être écrit : "_w + kept.Error(), "Attention");
    return;
  }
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
  // The values in their order, split once for a line's statements.
  std::vector<CString> All() const {
    std::vector<CString> all;
    all.reserve(static_cast<size_t>(competitorCount + addressCount + 2 * runCount));
    for (size_t start = 0; start < values.size();) {
      const size_t end = values.find('\0', start);
      all.emplace_back(values.c_str() + start, static_cast<int>(end - start));
      start = end + 1;
    }
    return all;
  }
  ColumnValues Competitor(const std::vector<CString>& all) const {
    ColumnValues competitor;
    competitor.reserve(static_cast<size_t>(competitorCount));
    for (int i = 0; i < competitorCount; ++i) {
      const int fixed = withYear ? 4 : 3;
      const char* column = i < fixed ? kColumns[i + 1] : kColumns[12 + i - fixed];
      competitor.push_back({column, all[i]});
    }
    return competitor;
  }
  ColumnValues Address(const std::vector<CString>& all) const {
    ColumnValues address;
    for (int i = 0; i < addressCount; ++i) address.push_back({kColumns[kAddressFirst + i], all[competitorCount + i]});
    return address;
  }
  // Tps_chrono and Penalite of run m (from 0); the penalty null when absent.
  std::pair<CString, CString> Run(const std::vector<CString>& all, int m) const {
    const size_t at = static_cast<size_t>(competitorCount + addressCount + 2 * m);
    return {all[at], all[at + 1]};
  }
  bool HasPenalty(int m) const { return static_cast<size_t>(kRunsFirst + 4 * m + 1) < fieldCount; }
};

// SplitFields gives the fields trimmed.
const CString& Field(const std::vector<CString>& fields, size_t i) {
  static const CString kNone;
  return i < fields.size() ? fields[i] : kNone;
}

// Keys of rows (a code; a code, "|" and a run), their bytes end to end in
// one text and found by a hash of them: a string object for each key took
// several times its bytes.
class KeySet {
 public:
  bool Contains(const CString& key) const { return !m_slots.empty() && m_slots[Slot(View(key))] != 0; }
  // False when the key was in already.
  bool Insert(const CString& key) {
    if (4 * (m_starts.size() + 1) > 3 * m_slots.size()) Grow();
    uint32_t& slot = m_slots[Slot(View(key))];
    if (slot) return false;
    m_starts.push_back(static_cast<uint32_t>(m_bytes.size()));
    m_bytes.append(key.GetString(), key.GetLength());
    slot = static_cast<uint32_t>(m_starts.size());
    return true;
  }

 private:
  static std::string_view View(const CString& key) { return {key.GetString(), static_cast<size_t>(key.GetLength())}; }
  std::string_view Key(uint32_t i) const {
    const size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] : m_bytes.size();
    return std::string_view(m_bytes).substr(m_starts[i], end - m_starts[i]);
  }
  // The key's slot, or the free one where it would go.
  size_t Slot(std::string_view key) const {
    const size_t mask = m_slots.size() - 1;
    size_t s = std::hash<std::string_view>{}(key) & mask;
    while (m_slots[s] && Key(m_slots[s] - 1) != key) s = (s + 1) & mask;
    return s;
  }
  void Grow() {
    std::vector<uint32_t> slots(std::max<size_t>(64, 2 * m_slots.size()), 0);
    slots.swap(m_slots);
    for (const uint32_t i : slots)
      if (i) m_slots[Slot(Key(i - 1))] = i;
  }
  std::string m_bytes;
  std::vector<uint32_t> m_starts;  // where each key begins in m_bytes
  std::vector<uint32_t> m_slots;   // a key's number from 1; 0 free
};

// The rows of a batch's competitors that the event holds, written before
// the import or by its earlier lines: a line given for them updates them.
struct KnownRows {
  KeySet competitors, addresses, runs, pupils;
};

// The file is read, checked and written a few thousand lines at a time, in
// one transaction: a batch's lines, rows and keys are freed before the next
// is read, so that a large file is never held whole.
constexpr size_t kLinesPerBatch = 2000;

const char* const kImportCaption = "Information Importation des concurrents";

// The first separator that splits the line into 5 fields or more; 0 for none.
// Whether a line of the file holds data, its line end's carriage return
// taken off: an empty line or a comment ("#") holds none.
bool IsDataLine(CString& text) {
  if (!text.IsEmpty() && text[text.GetLength() - 1] == '\r') text = text.Left(text.GetLength() - 1);
  return !text.IsEmpty() && text[0] != '#';
}

// A code as a line gives it: a prefix of letters (none for a number alone)
// followed by a whole number.
bool IsImportCode(const CString& code) {
  int i = 0;
  while (i < code.GetLength() && std::isalpha(static_cast<unsigned char>(code[i]))) ++i;
  if (i == code.GetLength()) return false;
  for (; i < code.GetLength(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(code[i]))) return false;
  return true;
}

char SeparatorOf(const CString& text) {
  std::vector<CString> fields;
  for (char s : {'|', '\t', ';'}) {
    SplitFields(text, fields, s);
    if (fields.size() >= 5) return s;
  }
  return 0;
}

class TextImport {
 public:
  TextImport(COutilsConcur& tools, CBase& base, const CString& path)
      : m_tools(tools), m_base(base), m_engine(base.GetEngine()), m_path(path), m_event(tools.EventCode()) {
    base.GetNombreManches();
    m_runs = base.GetNbManches();
    m_resultat = base.GetTable("Resultat");
    m_adresses = base.GetTable("Resultat_Adresse");
    // Every value of every line is checked against its column: found once.
    for (int f = 0; f < kRunsFirst; ++f) {
      CSqlTable* table = f >= kAddressFirst && f <= kAddressLast ? m_adresses : m_resultat;
      m_fitColumns[f] = table ? table->FindColumn(kColumns[f]) : -1;
    }
  }
  bool Open() { return m_file.Open(m_path, CFile::modeRead | CFile::typeText); }
  // The outside codes for the lines without a code, drawn before anything
  // is written, so that the counter is not held in the import's
  // transaction: one for each data line whose first field is empty, the
  // few that are refused later included. False when the database drew
  // fewer: such a line would be written over by the next.
  bool DrawCodes();
  // From the first line again, the refusals told once already left untold.
  void Restart() {
    m_file.Close();
    m_quiet = true;
    m_separator = 0;
    m_number = 0;
    m_nextDrawn = 0;
    m_end = !Open();
  }
  // The next lines taken, at most `most`; false when none is left.
  bool Read(std::vector<ImportLine>& lines, size_t most);
  bool NotAFile() const { return m_notAFile; }
  int Refused() const { return m_refused; }
  // The codes of the batch: the codes drawn given to the lines without
  // one, the entity put in front of digits. A code its prefix made longer
  // than the column refuses its line.
  void SettleCodes(std::vector<ImportLine>& lines);
  // The rows of the batch's codes in the database.
  KnownRows Known(const std::vector<ImportLine>& lines) const;
  // The batch's writes; with `statements`, each line's own statements too
  // with the line's number, in the order of the file.
  SqlWrites Build(const std::vector<ImportLine>& lines, const KnownRows& known,
                  std::vector<std::pair<int, CString>>* statements = nullptr);

 private:
  void Refuse(const CString& message) {
    ++m_refused;
    if (!m_quiet) ShowMessageBox(message, kImportCaption);
  }
  // A value its column would keep as another (a number misread or cut, a
  // text cut) refuses the line; true when it fits.
  bool Fits(int number, size_t f, const CString& text);

  COutilsConcur& m_tools;
  CBase& m_base;
  CSqlEngine* m_engine;
  const CString m_path;
  const int m_event;
  int m_runs = 0;
  CSqlTable* m_resultat = nullptr;
  CSqlTable* m_adresses = nullptr;
  int m_fitColumns[kRunsFirst] = {};
  CStdioFile m_file;
  char m_separator = 0;
  int m_number = 0;  // of the last line read, comments and empty lines counted
  bool m_end = false, m_notAFile = false, m_quiet = false;
  int m_refused = 0;
  std::vector<CString> m_drawn;
  size_t m_nextDrawn = 0;
};

bool TextImport::DrawCodes() {
  CStdioFile file;
  if (!file.Open(m_path, CFile::modeRead | CFile::typeText)) return true;
  int uncoded = 0;
  char separator = 0;
  CString text;
  while (file.ReadString(text)) {
    if (!IsDataLine(text)) continue;
    if (!separator && !(separator = SeparatorOf(text))) break;
    const int end = text.Find(separator);
    CString code = end >= 0 ? text.Left(end) : text;
    code.Trim();
    uncoded += code.IsEmpty() ? 1 : 0;
  }
  m_drawn = NewProvisionalCodes(m_base, "EXT", uncoded);
  return static_cast<int>(m_drawn.size()) >= uncoded;
}

bool TextImport::Fits(int number, size_t f, const CString& text) {
  if (text.IsEmpty()) return true;
  CSqlTable* table = f >= kAddressFirst && f <= kAddressLast ? m_adresses : m_resultat;
  const int c = table ? m_fitColumns[f] : -1;
  if (c < 0) return true;
  const CSqlField& column = *table->GetColumn(c);
  const ColumnTextFit fit = FitOfColumnText(column, text);
  if (fit == ColumnTextFit::Fits) return true;
  // The field's label, as the header names it.
  const CString label = f == 0 ? "Code Coureur" : kLabels[f];
  CString message;
  message.Format("Ligne %-d du fichier %s : ", number, m_path.GetString());
  if (fit == ColumnTextFit::NotANumber)
    message += label + " non valide !";
  else
    message += label + FormatInt(" trop long (%-d caractères au plus) !"_w, TextColumnCapacity(column));
  Refuse(message);
  return false;
}

bool TextImport::Read(std::vector<ImportLine>& lines, size_t most) {
  lines.clear();
  CString text;
  std::vector<CString> fields;
  while (!m_end && lines.size() < most) {
    if (!m_file.ReadString(text)) {
      m_end = true;
      break;
    }
    const int n = ++m_number;
    if (!IsDataLine(text)) continue;
    if (!m_separator && !(m_separator = SeparatorOf(text))) {
      if (!m_quiet)
        ShowMessageBox("Le fichier " + m_path + " n'est pas un fichier d'Inscription des concurrents valide !",
                       kImportCaption);
      m_notAFile = m_end = true;
      break;
    }
    SplitFields(text, fields, m_separator);
    m_tools.Info(FormatInt("Traitement Ligne %-d", n));
    auto refuse = [&](const char* why) {
      CString message;
      message.Format(why, n, m_path.GetString());
      Refuse(message);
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
    // An empty code is drawn; any other is a prefix and a number.
    CString code = Field(fields, 0);
    if (!code.IsEmpty() && !IsImportCode(code)) {
      refuse("Ligne %-d du fichier %s : Code Coureur non valide !");
      continue;
    }
    // A bib from 1, a birth year and points as numbers, read as every
    // imported number is.
    const CString bib = Field(fields, kBibField), points = Field(fields, kPointField);
    int64_t whole = 0;
    double decimal = 0;
    if (!bib.IsEmpty() && !ReadWholeNumber(bib, 1, std::numeric_limits<int32_t>::max(), whole)) {
      refuse("Ligne %-d du fichier %s : Dossard non valide !");
      continue;
    }
    if (!points.IsEmpty() && !ReadDecimalNumber(points, decimal)) {
      refuse("Ligne %-d du fichier %s : Point non valide !");
      continue;
    }
    CString an = Field(fields, 4);
    if (!an.IsEmpty() && !(IsAllDigits(an) && ReadWholeNumber(an, 0, 9999, whole))) {
      refuse("Ligne %-d du fichier %s : An non valide !");
      continue;
    }
    bool taken = true;
    for (size_t f = 0; f < static_cast<size_t>(kRunsFirst) && f < fields.size() && taken; ++f)
      if (f != 1) taken = Fits(n, f, Field(fields, f));
    if (!taken) continue;
    ImportLine line;
    line.number = n;
    line.fieldCount = fields.size();
    // A two-digit year is expanded as everywhere; an empty one stays empty.
    if (!an.IsEmpty() && whole <= 99) an = FormatInt("%-d", ExpandYear(static_cast<int>(whole)));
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
    for (int m = 1; m <= m_runs && kRunsFirst + 4 * (m - 1) < static_cast<int>(fields.size()); ++m) {
      const size_t f = kRunsFirst + 4 * (m - 1);
      line.Add(Field(fields, f));
      line.Add(Field(fields, f + 1));
      ++line.runCount;
    }
    // An empty code stays empty until one is drawn for it.
    int32_t number = 0;
    if (code.GetLength() >= 2 && std::isdigit(static_cast<unsigned char>(code[1])) &&
        ReadLongNumber(code.Mid(1), number) && number > 0 && CString("EFILT").Find(code[0]) >= 0) {
      static const char* const kPrefixes[] = {"ETR", "VSN", "FIS", "LCN", "TIC"};
      code = CString(kPrefixes[CString("EFILT").Find(code[0])]) + FormatInt("%-d", number);
    }
    // A number alone, above 0, takes the entity in front.
    if (!code.IsEmpty() && std::isdigit(static_cast<unsigned char>(code[0])))
      for (int i = 0; i < code.GetLength(); ++i)
        if (code[i] != '0') {
          line.digits = code;
          break;
        }
    line.code = code;
    lines.push_back(std::move(line));
  }
  return !lines.empty();
}

void TextImport::SettleCodes(std::vector<ImportLine>& lines) {
  for (ImportLine& l : lines)
    if (l.code.IsEmpty() && m_nextDrawn < m_drawn.size()) l.code = m_drawn[m_nextDrawn++];
  // Codes of digits only: the event's entity in front; on a federation
  // event, a licensee's code or else a ticket or outside code.
  const CString entite = m_base.GetCodeEntite();
  std::vector<CString> candidates;
  for (ImportLine& l : lines)
    if (!l.digits.IsEmpty()) {
      l.code = entite + l.digits;
      if (entite == "VSN") candidates.push_back(Quoted(l.code));
    }
  KeySet licensees;
  SelectByKeys(m_engine, "Select Code_coureur From Coureur Where Code_coureur", candidates,
               [&](const CSqlTable& t, int r) { licensees.Insert(t.GetStringAt(0, r)); });
  for (ImportLine& l : lines)
    if (!l.digits.IsEmpty() && entite == "VSN" && !licensees.Contains(l.code))
      l.code = CString(l.code.GetLength() > 10 ? "LCN" : "TIC") + l.code.Mid(3);
  // A code that its prefix made longer than the column is refused too.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const ImportLine& l) { return !Fits(l.number, 0, l.code); }),
              lines.end());
}

KnownRows TextImport::Known(const std::vector<ImportLine>& lines) const {
  std::vector<CString> codes, addressed, timed, pupils;
  for (const ImportLine& l : lines) {
    const CString q = Quoted(l.code);
    codes.push_back(q);
    if (l.addressCount > 0) addressed.push_back(q);
    if (l.runCount > 0) timed.push_back(q);
    if (l.code.Left(3) == "KLE") pupils.push_back(Quoted(l.code.Mid(3)));
  }
  KnownRows known;
  const CString of = FormatInt(" Where Code_evenement = %-d And Code_coureur", m_event);
  auto into = [](KeySet& set) { return [&set](const CSqlTable& t, int r) { set.Insert(t.GetStringAt(0, r)); }; };
  SelectByKeys(m_engine, "Select Code_coureur From Resultat" + of, codes, into(known.competitors));
  SelectByKeys(m_engine, "Select Code_coureur From Resultat_Adresse" + of, addressed, into(known.addresses));
  SelectByKeys(m_engine, "Select Code_coureur, Code_manche From Resultat_Manche" + of, timed,
               [&](const CSqlTable& t, int r) { known.runs.Insert(t.GetStringAt(0, r) + "|" + t.GetStringAt(1, r)); });
  SelectByKeys(m_engine, "Select Code From Pistara Where Code", pupils, into(known.pupils));
  return known;
}

SqlWrites TextImport::Build(const std::vector<ImportLine>& lines, const KnownRows& known,
                            std::vector<std::pair<int, CString>>* statements) {
  // What the event holds: a competitor, an address or a run given again is
  // updated with what the line gives, and keeps the rest.
  KnownRows rows = known;
  // The values as the target columns read them (f: the column's field in
  // the table's record, -1 for none).
  CSqlTable* manche = m_base.GetTable("Resultat_Manche");
  auto value = [](CSqlTable* table, int f, const CString& text) {
    if (text.IsEmpty() || !table) return CString("null");
    if (f < 0) return Quoted(text);
    CSqlRecord& record = table->GetRecord();
    record.GetField(f)->Set(text);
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
  // A table and column list: its values' fields and its statements, made
  // once for all the lines that give those columns.
  struct Shape {
    std::vector<int> fields;
    size_t insert = SIZE_MAX, update = SIZE_MAX;  // in inserts, updates
  };
  std::unordered_map<std::string, Shape> shapes;
  std::string shapeKey;
  // A row updated twice keeps the file's order: the plain updates then.
  std::vector<CString> plainUpdates;
  KeySet updated;
  bool updatedTwice = false;
  // On a server each statement is a round trip: there the new rows go in
  // many to a statement and the rows given again in grouped updates.
  const bool server = m_engine->GetKind() != SqlEngineSqlite;
  std::vector<std::unique_ptr<CompetitorUpdate>> grouped;
  std::map<std::string, size_t> groupOf;
  auto bindRow = [](Bound& bound, const std::vector<CString>& literals) {
    // The texts of fixed capacity sit in the table's arrays, where each text
    // of a growing class is an object of its own: a column is widened to
    // its longest text as the rows come.
    if (!bound.rows) {
      bound.rows = std::make_shared<CSqlTable>("Valeurs");
      for (size_t i = 0; i < literals.size(); ++i)
        bound.rows->AddColumn(new CSqlField(new CSqlVarChar(8), FormatInt("V%-d", static_cast<int>(i))));
    }
    CSqlTable& rows = *bound.rows;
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
        if (text.Find('\'') >= 0) text.Replace("''", "'");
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
  // The row is told apart by `code` in its column `keyColumn` among those
  // that `condition` (SQL, empty for none) picks; `keyWhere` (SQL, needed
  // on the second pass only) picks it alone. The line's statement is
  // returned on the second pass.
  auto upsert = [&](const char* table, CSqlTable* cached, const CString& key, KeySet& set, const CString& keyWhere,
                    const char* keyColumns, const std::vector<CString>& keyValues, const ColumnValues& values,
                    const CString& condition, const char* keyColumn, const CString& code) {
    shapeKey.assign(table);
    for (const auto& v : values) shapeKey.append("|").append(v.first);
    auto [found, fresh] = shapes.try_emplace(shapeKey);
    Shape& shape = found->second;
    if (fresh)
      for (const auto& v : values) shape.fields.push_back(cached ? cached->GetRecord().Find(v.first) : -1);
    std::vector<CString> literals;
    literals.reserve(keyValues.size() + values.size());
    CString sql;
    if (set.Contains(key)) {
      for (size_t i = 0; i < values.size(); ++i) literals.push_back(value(cached, shape.fields[i], values[i].second));
      if (textPass) {
        sql = CString("Update ") + table + " Set ";
        for (size_t i = 0; i < values.size(); ++i)
          sql += (i ? ", " : "") + CString(values[i].first) + " = " + literals[i];
        sql += keyWhere;
        plainUpdates.push_back(sql);
        return sql;
      }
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
      updatedTwice = !updated.Insert(CString(table) + "|" + key) || updatedTwice;
      if (server) return sql;
      if (shape.update == SIZE_MAX) {
        CString marked = CString("Update ") + table + " Set ";
        for (size_t i = 0; i < values.size(); ++i) marked += (i ? ", " : "") + CString(values[i].first) + " = ?";
        int k = 0;
        for (CString rest = keyColumns; !rest.IsEmpty(); ++k) {
          const int comma = rest.Find(',');
          CString column = comma >= 0 ? rest.Left(comma) : rest;
          rest = comma >= 0 ? rest.Mid(comma + 1) : CString();
          column.Trim();
          marked += (k ? " And " : " Where ") + column + " = ?";
        }
        shape.update = updates.size();
        updates.push_back({marked, CString(), nullptr});
      }
      literals.insert(literals.end(), keyValues.begin(), keyValues.end());
      bindRow(updates[shape.update], literals);
    } else {
      literals = keyValues;
      for (size_t i = 0; i < values.size(); ++i) literals.push_back(value(cached, shape.fields[i], values[i].second));
      set.Insert(key);
      if (textPass || shape.insert == SIZE_MAX) {
        CString head = CString("Insert Into ") + table + " (" + keyColumns;
        for (const auto& v : values) head += CString(", ") + v.first;
        head += ")";
        if (textPass) {
          CString v;
          for (const CString& literal : literals) v += (v.IsEmpty() ? "" : ", ") + literal;
          return head + " Values (" + v + ")";
        }
        CString marks;
        for (size_t i = 0; i < literals.size(); ++i) marks += i ? ", ?" : "?";
        shape.insert = inserts.size();
        inserts.push_back({head + " Values (" + marks + ")", head, nullptr});
      }
      bindRow(inserts[shape.insert], literals);
    }
    return sql;
  };
  auto add = [&](const CString& sql, int number) {
    if (textPass && statements) statements->push_back({number, sql});
  };
  const CString e = FormatInt("%-d", m_event);
  const CString ofEvent = "Code_evenement = " + e;
  std::vector<CString> runNumbers, runConditions;
  for (int m = 0; m < m_runs; ++m) {
    runNumbers.push_back(FormatInt("%-d", m + 1));
    runConditions.push_back(ofEvent + " And Code_manche = " + runNumbers.back());
  }
  auto build = [&] {
    for (const ImportLine& l : lines) {
      const CString q = Quoted(l.code);
      const CString keyWhere = textPass ? " Where Code_evenement = " + e + " And Code_coureur = " + q : CString();
      const std::vector<CString> all = l.All();
      const ColumnValues competitor = l.Competitor(all), address = l.Address(all);
      add(upsert("Resultat", m_resultat, l.code, rows.competitors, keyWhere, "Code_evenement, Code_coureur", {e, q},
                 competitor, ofEvent, "Code_coureur", l.code),
          l.number);
      if (!address.empty())
        add(upsert("Resultat_Adresse", m_adresses, l.code, rows.addresses, keyWhere, "Code_evenement, Code_coureur",
                   {e, q}, address, ofEvent, "Code_coureur", l.code),
            l.number);
      for (int m = 0; m < l.runCount; ++m) {
        const CString& run = runNumbers[m];
        const std::pair<CString, CString> times = l.Run(all, m);
        ColumnValues values = {{"Tps_chrono", times.first}};
        if (l.HasPenalty(m)) values.push_back({"Penalite", times.second});
        add(upsert("Resultat_Manche", manche, l.code + "|" + run, rows.runs,
                   textPass ? keyWhere + " And Code_manche = " + run : CString(),
                   "Code_evenement, Code_coureur, Code_manche", {e, q, run}, values, runConditions[m], "Code_coureur",
                   l.code),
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
        CSqlTable* pistara = m_base.GetTable("Pistara");
        const int born = pistara ? pistara->GetRecord().Find("Naissance") : -1;
        if (!an.IsEmpty()) {
          CSqlDate date(std::atoi(an));
          date.Format(naissance, born >= 0 ? pistara->GetRecord().GetFormatAt(born).GetString() : nullptr);
        }
        const bool pupilKnown = rows.pupils.Contains(l.code.Mid(3));
        std::vector<std::pair<const char*, CString>> values;
        for (const auto& [column, text] : std::vector<std::pair<const char*, CString>>{
                 {"Nom", given("Nom")}, {"Prenom", given("Prenom")}, {"Sexe", given("Sexe")},
                 {"Naissance", naissance}, {"Point", given("Point")}})
          // A value the line lacks leaves a known pupil's stored one.
          if (!pupilKnown || !text.IsEmpty()) values.push_back({column, text});
        auto addressed = [&](const char* column) {
          for (const auto& [c, text] : address)
            if (CString(c) == column) return text;
          return CString();
        };
        if (!address.empty() || !pupilKnown)
          for (const auto& [to, from] : std::vector<std::pair<const char*, const char*>>{
                   {"Adresse1", "Adresse1"}, {"Adresse2", "Adresse2"}, {"Code_postal", "Code_postal"},
                   {"Ville", "Ville"}, {"Pays", "Adresse3"}})
            values.push_back({to, addressed(from)});
        const CString p = Quoted(l.code.Mid(3));
        add(upsert("Pistara", pistara, l.code.Mid(3), rows.pupils, " Where Code = " + p, "Code", {p}, values, CString(),
                   "Code", l.code.Mid(3)),
            l.number);
      }
    }
  };
  build();
  if (updatedTwice || statements) {
    rows = known;
    textPass = true;
    build();
  }
  // The records lent to the parsing of the values are the form's: left blank.
  for (const char* name : {"Resultat", "Resultat_Adresse", "Resultat_Manche", "Pistara"})
    if (CSqlTable* t = m_base.GetTable(name)) t->GetRecord().SetNullAll();
  SqlWrites writes;
  for (const Bound& insert : inserts)
    if (server)
      writes.AddInsertRows(insert.head, insert.rows);
    else
      writes.AddRows(insert.sql, insert.rows);
  if (updatedTwice)
    for (const CString& update : plainUpdates) writes.Add(update);
  else if (server)
    for (const auto& update : grouped) writes.Add(update->Writes(m_engine));
  else
    for (const Bound& update : updates) writes.AddRows(update.sql, update.rows);
  return writes;
}

}  // namespace

void COutilsConcur::OnImport() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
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
  SqlRun run(engine);
  TextImport import(*this, *base, path);
  if (!import.Open()) {
    ShowMessageBox("Ouverture impossible du fichier " + path, kImportCaption);
    return;
  }
  ToolWaitCursor wait;
  // A cloud engine opens no transaction: its writes go in one request, so
  // the file is one batch there.
  const bool cloud = engine->GetKind() == SqlEngineCloud;
  const size_t perBatch = cloud ? std::numeric_limits<size_t>::max() : kLinesPerBatch;
  std::vector<ImportLine> lines;
  CString error;
  bool ok = import.DrawCodes();
  if (!ok) error = engine->GetErrorText();
  // The batch the database refused; none when it refused to draw codes or
  // to open the transaction, which no line causes.
  std::optional<size_t> refusedBatch;
  if (ok) {
    std::optional<WriteTransaction> transaction;
    if (!cloud) transaction.emplace(engine, true);
    for (size_t batch = 0; ok && import.Read(lines, perBatch); ++batch) {
      if (transaction && !transaction->Open()) {
        ok = false;
        break;
      }
      import.SettleCodes(lines);
      if (lines.empty()) continue;
      const SqlWrites writes = import.Build(lines, import.Known(lines));
      ok = cloud ? WriteConcurStatements(engine, writes, &error) : transaction->Run(writes);
      if (!ok) refusedBatch = batch;
    }
    if (ok && transaction) ok = transaction->Commit();
    if (!ok && transaction) error = transaction->Error();
  }
  lines.clear();
  lines.shrink_to_fit();
  if (import.NotAFile()) {
    Info("");
    return;
  }
  if (!ok) {
    // Nothing was written; the line the database refuses is found again,
    // the batches before it written as they were and its own lines
    // statement by statement, and that attempt is rolled back too.
    int refusedLine = 0;
    CString refusedStatement;
    if (refusedBatch && !cloud) {
      import.Restart();
      WriteTransaction again(engine, true);
      for (size_t batch = 0; batch <= *refusedBatch && again.Open() && import.Read(lines, kLinesPerBatch); ++batch) {
        import.SettleCodes(lines);
        if (lines.empty()) continue;
        const KnownRows known = import.Known(lines);
        if (batch < *refusedBatch) {
          if (!again.Run(import.Build(lines, known))) break;
          continue;
        }
        std::vector<std::pair<int, CString>> statements;
        import.Build(lines, known, &statements);
        SqlWrites each;
        for (const auto& statement : statements) each.Add(statement.second);
        size_t failed = statements.size();
        if (!again.Run(each, &failed) && failed < statements.size()) {
          refusedLine = statements[failed].first;
          refusedStatement = statements[failed].second;
        }
      }
    }
    // The line is named only when its write is refused alone: a write that
    // failed for the volume before it (a full disk) names none.
    if (refusedLine > 0) {
      WriteTransaction alone(engine, true);
      if (!alone.Open() || alone.Run(SqlWrites({refusedStatement}))) refusedLine = 0;
    }
    CString message = "Importation interrompue : rien n'a été écrit ! "_w;
    if (refusedLine > 0)
      message = FormatInt("Importation interrompue à la ligne %-d du fichier "_w, refusedLine) + path +
                " : rien n'a été écrit ! "_w;
    SayRefusal(m_concur, message, error, Status(), kImportCaption);
    return;
  }
  FlushQuietly(engine);
  if (m_concur) m_concur->ReloadGrid();
  CString done = "Importation Terminée ..."_w;
  if (import.Refused() > 0) done += FormatInt(" (%-d ligne(s) refusée(s))"_w, import.Refused());
  Info(done);
}

void COutilsConcur::ImportSaveFile(const CString& path) {
  CBase* base = Base();
  CSqlEngine* engine = base->GetEngine();
  SqlRun run(engine);
  const int event = EventCode();
  CImportation job(m_hWnd, base);
  if (!job.ImportSavFile(path)) return;
  // The teams take numbers after the event's highest, their legs with them.
  long long highest = 0;
  std::unique_ptr<CSqlTable> teams(engine->SelectTable(
      FormatInt("Select Code_coureur From Resultat Where Code_evenement = %-d And Code_coureur Like 'EQU%%'", event)));
  for (int r = 0; teams && r < teams->GetNbRows(); ++r) highest = std::max(highest, std::atoll(teams->GetStringAt(0, r).Mid(3)));
  std::map<std::string, CString> renumbered;
  bool ok = !engine->RefuseWritesOfFailedRun() && engine->Begin();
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
  const CString error = ok ? CString() : engine->GetErrorText();
  if (!ok) engine->Rollback();
  FlushQuietly(engine);
  base->LoadEvenement(event);
  if (!ok) return SayRefusal(m_concur, "Importation interrompue : rien n'a été écrit ! "_w, error, Status(),
                             "Information Importation des concurrents");
  if (m_concur) m_concur->ReloadGrid();
  Info("Importation Terminée ..."_w);
}
