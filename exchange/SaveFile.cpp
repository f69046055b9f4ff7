// The event save file: one whole event as text, a marker line and then
// blocks "\{Table}\n" followed by n row lines of "value|" per column in
// the schema's column order. The writer takes the event cached in the
// job's base; the reader reads every block into the base's cached tables
// before it writes anything, then stores the event under a code of this
// database in one transaction.
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "exchange/Echange.h"
#include "exchange/Purge.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"
#include "transfer/TransferFile.h"

namespace {

// Stands for a bar inside a value, since a real one would end the column. ReadSavRow turns it
// back.
constexpr char kEscapeBar = 0x08;

// The tables the reader fills, in the order it empties them.
const char* const kSavTables[] = {
    "Evenement", "Epreuve", "Epreuve_Alpine", "Epreuve_Alpine_Manche", "Epreuve_Alpine_Manche_Ouvreur",
    "Epreuve_Nordique", "Evenement_Officiel", "Evenement_Contact", "Evenement_Parametre", "Evenement_Inscription",
    "Evenement_TicketCourse", "Evenement_Challenge", "EpreuveEvenement_Challenge", "Resultat", "Resultat_Adresse",
    "Resultat_Equipe", "Resultat_Inter", "Resultat_Manche", "Resultat_Saut", "Resultat_Notation",
    "Resultat_Chrono", "Depart_Chrono", "Resultat_Parallele", "Resultat_Qualif", "Activite", "Entite", "Saison",
    "Origine", "Discipline", "Medaille", "Regroupement", "Niveau", "Grille_Categorie", "Categorie",
    "Grille_Point_Place", "Place_Valeur", "Evenement_Transfert", "Epreuve_Transfert", "Intervenant", "Fonction",
    "Epreuve_Intervenant_Fonction", "Intervenant_Adresse", "Pistara", "Pistes",
};

// The tables of the event's definition, inserted in this order under the new code.
const char* const kEventTables[] = {
    "Epreuve", "Epreuve_Alpine", "Epreuve_Alpine_Manche", "Epreuve_Alpine_Manche_Ouvreur", "Epreuve_Nordique",
    "Evenement_Officiel", "Evenement_Contact", "Evenement_Parametre", "Evenement_Inscription",
    "Evenement_TicketCourse", "Evenement_Transfert", "Epreuve_Transfert", "Evenement_Challenge",
    "EpreuveEvenement_Challenge",
};

// Stored last of the tables that carry the event's code, once the event, its races and its
// officials are in.
const char* const kResultTables[] = {
    "Resultat", "Resultat_Adresse", "Resultat_Equipe", "Resultat_Inter", "Resultat_Manche", "Resultat_Saut",
    "Resultat_Notation", "Resultat_Chrono", "Depart_Chrono", "Resultat_Parallele", "Resultat_Qualif",
};

// A record without fields counts as null too.
bool IsRecordNull(const CSqlRecord& record) {
  for (int i = 0; i < record.GetFieldCount(); ++i)
    if (!record.GetValueAt(i)->IsNull()) return false;
  return true;
}

void ReplaceChar(CString& text, char from, char to) {
  if (text.Find(from) < 0) return;  // the usual case: no copy
  std::string s = text.str();
  for (char& c : s)
    if (c == from) c = to;
  text = CString(std::move(s));
}

// High half first: the byte 0xA5 gives "a5", so n bytes make 2n characters.
CString Hex(const unsigned char* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return CString(std::move(s));
}

// The secret of this installation, made once and kept in its profile: it
// never leaves the machine, only what is derived from it does.
CString InstallationSecret() {
  CString secret = GetProfileString("Identification", "Secret_transfert", "");
  // A stored text shorter than 32 characters is taken as missing and replaced. A new secret has
  // 64: 32 bytes in hexadecimal.
  if (secret.GetLength() >= 32) return secret;
  std::random_device device;
  unsigned char bytes[32];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  secret = Hex(bytes, sizeof bytes);
  WriteProfileString("Identification", "Secret_transfert", secret);
  return secret;
}

// The transfer password of this workstation: a keyed digest of its volume
// text under the installation's secret.
CString TransferPassword() {
  const CString secret = InstallationSecret();
  const CString volume = GetVolumeIdText();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The secret is the key and the volume text the message, so the same profile on the same volume
  // gives the same password each time, and a new secret changes it.
  HMAC(EVP_sha256(), secret.GetString(), secret.GetLength(),
       reinterpret_cast<const unsigned char*>(volume.GetString()), volume.GetLength(), digest, &length);
  // At most the first 16 bytes are kept, which makes 32 hexadecimal digits.
  return Hex(digest, length > 16 ? 16 : length);
}

}  // namespace

// ---------------------------------------------------------------- writer

void CEchange::WriteSavLine(const char* text) {
  if (!text) return;
  if (m_directToFile)
    m_dataFile.WriteString(text);
  else
    m_memoryText += text;
  // Counts line feeds and not calls, so the counter stays right for a text of several lines or of
  // none.
  for (const char* p = text; *p; ++p)
    if (*p == '\n') ++m_lineCounter;
}

void CEchange::WriteSavRecord(const char* name, const CSqlRecord& record, bool withHeader, int rowCount) {
  // Leaves before the header as well, so no block is announced without its row.
  if (IsRecordNull(record)) return;
  if (withHeader) {
    CString header;
    // Three rows of Epreuve give the line \{Epreuve}\3, which ReadSav takes apart again.
    header.Format("\\{%s}\\%-ld\n", name, static_cast<long>(rowCount));
    WriteSavLine(header);
  }
  m_currentLine.Empty();
  for (int i = 0; i < record.GetFieldCount(); ++i) {
    const CSqlData* value = record.GetValueAt(i);
    // A null column writes nothing but its bar, which keeps the later columns in their places: 5,
    // null and 7 give "5||7|". An empty text looks the same in the file and comes back as null.
    if (!value->IsNull()) {
      CString text;
      value->ToString(text);
      // The three replacements keep a value within its column and a row on one line. They must
      // match those that ReadSavRow undoes.
      ReplaceChar(text, '|', kEscapeBar);
      ReplaceChar(text, '\n', kEscapeLineFeed);
      ReplaceChar(text, '\r', kEscapeCarriageReturn);
      m_currentLine += text;
    }
    // Also written after the last column: the reader takes a row without a final bar as cut, and
    // uses the bar to tell rows from headers.
    m_currentLine += "|";
  }
  m_currentLine += "\n";
  WriteSavLine(m_currentLine);
}

void CEchange::WriteSavTable(CSqlTable* table, const char* name) {
  if (!table) return;
  // A wholly null row is not written: the header counts the rows that are,
  // so that it never announces more than follow, nor goes with a null row.
  CSqlRecord row(table->GetRecord());
  // The count has to be known before the first row goes out. With five rows, one of them null, the
  // header says 4 and four lines follow.
  int count = 0;
  for (int r = 0; r < table->GetNbRows(); ++r) count += table->IsRowNull(r) ? 0 : 1;
  bool first = true;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (table->IsRowNull(r)) continue;
    table->GetRow(r)->CopyTo(row);
    WriteSavRecord(name, row, first, count);
    // Cleared only after a row has been written, so a null row at the top does not swallow the
    // header.
    first = false;
  }
}

bool CEchange::WriteSav() {
  CBase* base = m_base;
  const int code = base ? base->GetCodeEvenement() : -1;
  CSqlTable* evenements = base ? base->GetTable("Evenement") : nullptr;
  if (code < 0 || !evenements) {
    LogError("Sauvegarde impossible : aucune course n'est chargée."_w);
    return false;
  }
  // Tested before the first line is written, because the event's row gets its Key_hdd below.
  if (evenements->FindColumn("Key_hdd") < 0) {
    LogError("Sauvegarde impossible : la table Evenement n'a pas de colonne Key_hdd."_w);
    return false;
  }
  auto table = [&](const char* name) { return base->GetTable(name); };
  auto all = [&](const char* name) { WriteSavTable(table(name), name); };
  // Writes the table's current record as a block of one row, where all writes every row held. It
  // suits the loaders that are asked for a single record.
  auto one = [&](const char* name) {
    if (CSqlTable* t = table(name)) WriteSavRecord(name, t->GetRecord(), true, 1);
  };
  try {
    // The marker must come first: ReadSav passes over every line until it has met it.
    WriteSavLine(CString(kSavMarker) + "\n");
    // A copy, so the key goes into the file and the cached event keeps its own value.
    CSqlRecord evenement(evenements->GetRecord());
    CString key = "21.1f/" + base->GetVersionBase() + "/" + GetVolumeIdText() + "/";
    if (base->GetDriver()) key += base->GetDriver()->GetCloudVsnName();
    evenement.SetString("Key_hdd", key);
    WriteSavRecord("Evenement", evenement, true, 1);

    base->LoadEpreuves(code);
    all("Epreuve");
    // Every race's row: each has its own jury, homologation and altitudes.
    base->LoadEpreuvesAlpine(code);
    all("Epreuve_Alpine");
    base->LoadEpreuveAlpineManches(code, 0);
    all("Epreuve_Alpine_Manche");
    base->LoadOuvreursManche(code, 0, 0);
    all("Epreuve_Alpine_Manche_Ouvreur");
    base->LoadEpreuvesNordique(code);
    all("Epreuve_Nordique");
    for (const char* name : {"Evenement_Officiel", "Evenement_Contact", "Evenement_Parametre"})
      if (table(name)) {
        base->LoadTableEpreuve(name, code, 0);
        all(name);
      }
    if (table("Evenement_Inscription") && base->LoadEvenementInscription(code)) one("Evenement_Inscription");
    if (table("Evenement_TicketCourse") && base->LoadEvenementTicketCourse(code)) one("Evenement_TicketCourse");
    if (table("Evenement_Challenge") && base->LoadEvenementChallenge(code)) {
      one("Evenement_Challenge");
      if (base->LoadGrillePointPlaceChallenge(code)) one("Grille_Point_Place");
      if (base->LoadPlaceValeurChallenge(code)) all("Place_Valeur");
    }
    if (table("EpreuveEvenement_Challenge")) {
      base->LoadEpreuvesEvenementChallenge(code);
      all("EpreuveEvenement_Challenge");
    }
    // A negative result passes over the table. Zero rows are no error: WriteSavTable then writes
    // nothing, not even a header.
    for (const char* name : {"Resultat", "Resultat_Saut", "Resultat_Notation", "Resultat_Adresse", "Resultat_Manche",
                             "Resultat_Inter", "Resultat_Equipe", "Resultat_Chrono"})
      if (base->LoadTableEvenement(name, code) >= 0) all(name);
    base->LoadDepartChrono(code);
    all("Depart_Chrono");
    base->LoadResultatParallele(code);
    all("Resultat_Parallele");
    for (const char* name : {"Resultat_Qualif", "Resultat_Passage", "Resultat_Time"})
      if (base->LoadTableEvenement(name, code) >= 0) all(name);

    CSqlTable* epreuves = table("Epreuve");
    if (epreuves && epreuves->GetNbRows() > 0) {
      // The first race stands for the event here: discipline, level, category grid, categories and
      // medals are loaded from its codes.
      epreuves->GetRow(0)->CopyTo(epreuves->GetRecord());
      const CSqlRecord& epreuve = epreuves->GetRecord();
      if (base->LoadDisciplineEpreuve(epreuve)) one("Discipline");
      if (base->LoadRegroupementEpreuve(epreuve)) one("Regroupement");
      if (base->LoadNiveauEpreuve(epreuve)) one("Niveau");
      if (base->LoadGrilleCategorieEpreuve(epreuve)) one("Grille_Categorie");
      base->LoadCategoriesEpreuve(epreuve);
      all("Categorie");
      base->LoadMedailles(RecordText(epreuve, "Code_discipline"), RecordText(epreuve, "Code_saison"));
      all("Medaille");
    }
    if (base->LoadEvenementTransfert(code)) one("Evenement_Transfert");
    base->LoadEpreuvesTransfert(code);
    CSqlTable* transferts = table("Epreuve_Transfert");
    // Only an installation whose profile gives this origin sends a password. It is set in the
    // cached rows, the same for every race, and so must come before the table is written.
    if (transferts && transferts->FindColumn("Mot_de_passe") >= 0 &&
        GetProfileString("Identification", "Origine", "") == "REH-VSN") {
      const CString password = TransferPassword();
      for (int r = 0; r < transferts->GetNbRows(); ++r) transferts->SetString("Mot_de_passe", r, password);
    }
    all("Epreuve_Transfert");
    base->LoadIntervenantsEvenement(code);
    all("Intervenant");
    base->LoadFonctionsEvenement(code);
    all("Fonction");
    base->LoadEpreuveIntervenantFonction(code);
    all("Epreuve_Intervenant_Fonction");
    base->LoadIntervenantAdressesEvenement(code);
    all("Intervenant_Adresse");
    base->LoadPistaraEvenement(code);
    all("Pistara");
    // Only the track of the first run is saved, and only for the ALP activity.
    CSqlTable* manches = table("Epreuve_Alpine_Manche");
    if (base->GetCodeActivite() == "ALP" && manches && manches->GetNbRows() > 0 &&
        base->LoadPiste("ALP", manches->GetLong("Code_piste", 0)))
      one("Pistes");
    // A full disk shows at the latest when the buffer goes out.
    if (m_directToFile) m_dataFile.Flush();
  } catch (CFileException&) {
    LogError("Écriture du fichier de sauvegarde impossible : "_w + m_fileName);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- reader

std::vector<CSqlTable*> SavCachedTables(CBase* base) {
  // Keeps the order of kSavTables and leaves out the tables this base does not have. A null base
  // gives an empty list.
  std::vector<CSqlTable*> tables;
  for (const char* name : kSavTables)
    if (CSqlTable* t = base ? base->GetTable(name) : nullptr) tables.push_back(t);
  return tables;
}

// Each bar closes a field, so "5||7|" gives "5", "" and "7", with nothing after the last bar. Text
// left without a bar still becomes a field: "a|b" gives two. A null line gives none.
void SplitSavRow(const char* line, std::vector<CString>& fields) {
  fields.clear();
  const char* start = line ? line : "";
  for (const char* p = start;; ++p) {
    if (*p == '|') {
      fields.emplace_back(start, static_cast<int>(p - start));
      start = p + 1;
    } else if (!*p) {
      if (p > start) fields.emplace_back(start, static_cast<int>(p - start));
      return;
    }
  }
}

// Leaves the next line that is not blank, trimmed, in m_currentLine and returns false at the end
// of the input. The input is the open file or, without m_directToFile, the text in memory.
bool CEchange::ReadSavLine(bool showProgress) {
  for (;;) {
    CString line;
    if (m_directToFile) {
      if (!m_dataFile.IsOpen() || !m_dataFile.ReadString(line)) return false;
    } else {
      if (m_memoryText.IsEmpty()) return false;
      const int at = m_memoryText.Find('\n');
      if (at < 0) {
        line = m_memoryText;
        m_memoryText.Empty();
      } else {
        line = m_memoryText.Left(at);
        // The text in memory is used up as it is read: what remains is what has not been read yet.
        m_memoryText = m_memoryText.Mid(at + 1);
      }
    }
    // Blank lines count too, so the number shown in a message is the line's place in the input.
    ++m_lineCounter;
    if (showProgress && m_progress && !m_progress->GetLines().empty() &&
        !m_progress->GetLines().back().text.IsEmpty()) {
      CString last = m_progress->GetLines().back().text;
      const int at = last.Find(" Ligne = ");
      // The old count is cut off before the new one is added, so " Ligne = 41" becomes " Ligne =
      // 42" instead of growing.
      if (at >= 0) last = last.Left(at);
      // Only the blank line kept for the count takes it: a message is about no line.
      if (CString(last).Trim().IsEmpty()) {
        last.AppendFormat(" Ligne = %-d", m_lineCounter);
        m_progress->SetLastLine(last);
      }
    }
    line.Trim();
    if (line.IsEmpty()) continue;
    m_currentLine = line;
    return true;
  }
}

// A block header, \{name}\count. Every row line ends with the bar
// written after its last column: a row whose text holds \{ (a club's
// note, a path) is never taken for one.
static bool IsSavHeader(const CString& line) {
  const int n = line.GetLength();
  return line.Find("\\{") >= 0 && (n == 0 || line[n - 1] != '|');
}

// A false result has three causes, told apart by the members: m_savPending for a header met too
// early, m_savRefused for a line that was refused, neither of them for the end of the input.
bool CImportation::ReadSavRow(CSqlRecord& record, std::vector<CString>& fields, int saisonColumn) {
  // While a header waits in m_currentLine no line may be read, as that would overwrite it.
  if (m_savPending) return false;
  if (!ReadSavLine(false)) return false;
  // A header where a row was due: the block was short; the line is the
  // next block's.
  if (IsSavHeader(m_currentLine)) {
    m_savPending = true;
    return false;
  }
  // The bar after the last column ends every row the writer writes: a row
  // without it was cut.
  const int length = m_currentLine.GetLength();
  if (length == 0 || m_currentLine[length - 1] != '|') {
    m_savRefused = "Ligne coupée (sans | final) : "_w + m_currentLine.Left(40);
    return false;
  }
  SplitSavRow(m_currentLine, fields);
  static constexpr char kEscapes[] = {kEscapeLineFeed, kEscapeCarriageReturn, kEscapeBar, '\0'};
  // Values go to columns by position, not by name. Fields beyond the last column are ignored.
  for (int i = 0; i < record.GetFieldCount(); ++i) {
    CSqlField* field = record.GetField(i);
    // A short row leaves its last columns null, never the previous row's values.
    if (i >= static_cast<int>(fields.size()) || fields[i].IsEmpty()) {
      field->GetValue()->SetNull(true);
      continue;
    }
    if (i == saisonColumn) {
      field->Set(fields[i]);
      continue;
    }
    bool read;
    // Most values hold no escape and are read as they stand; only the others pay for a copy. The
    // closing '\0' in kEscapes ends the set for strpbrk.
    if (!std::strpbrk(fields[i], kEscapes)) {
      read = field->GetValue()->FromStringChecked(fields[i]);
    } else {
      CString text = fields[i];
      ReplaceChar(text, kEscapeLineFeed, '\n');
      ReplaceChar(text, kEscapeCarriageReturn, '\r');
      ReplaceChar(text, kEscapeBar, '|');
      read = field->GetValue()->FromStringChecked(text);
    }
    if (!read) {
      // Said with its line here: the closing line adds none.
      m_savRefused = RefusedValue(*field, fields[i], FormatInt("%-d", m_lineCounter));
      // Tells fail in ReadSav that the reason already names its line, which would otherwise be
      // added a second time.
      m_savRefusedAtLine = true;
      return false;
    }
  }
  return true;
}

bool CImportation::ReadSavBlock(const CString& name, int rowCount) {
  CSqlTable* table = m_base->GetTable(name);
  // Its rows are not read here. Returning true lets ReadSav go on, and its loop passes over them
  // because they are not headers.
  if (!table) {
    LogMessage("*** Attention Table " + name + " ignorée ***"_w);
    LogMessage(" ");
    return true;
  }
  if (table->GetNbColumns() == 0) return false;
  // A table that has two blocks in the file keeps the rows of the last one only.
  table->RemoveAllRows();
  // Room for the rows the header announces, held to a bound: the count is
  // the file's word, and a false one must not take the memory.
  table->GetRows().Reserve(std::min(rowCount, 10000));
  CSqlRecord& record = table->GetRecord();
  // The season is set as text, not read as the column's value.
  int saisonColumn = -1;
  for (int i = 0; i < record.GetFieldCount() && saisonColumn < 0; ++i)
    if (record.GetField(i)->GetName() == "Code_saison") saisonColumn = i;
  std::vector<CString> fields;
  fields.reserve(record.GetFieldCount() + 1);
  // Rows beyond the announced count are not taken; ReadSav passes over them up to the next header.
  for (int n = 0; n < rowCount; ++n) {
    if (!ReadSavRow(record, fields, saisonColumn)) {
      // The officials' functions of a file may fall short: the others stay.
      if (m_savRefused.IsEmpty() && name == "Epreuve_Intervenant_Fonction") return true;
      return false;
    }
    table->AddRow(&record);
  }
  return true;
}

// Reads the whole file into the cached tables, then hands over to StoreSav. With loadOnly it stops
// once the tables are filled. With calendar the event is stored under target, and an event of
// another season than the base's is left out with a true result.
bool CImportation::ReadSav(bool showProgress, bool calendar, int target, bool loadOnly) {
  if (!m_base || !m_base->GetEngine()) return false;
  // StoreSav writes whatever these tables hold, so rows of an event loaded earlier must not remain
  // in a table for which the file has no block.
  for (CSqlTable* t : SavCachedTables(m_base)) t->RemoveAllRows();
  m_savPending = false;
  m_savRefused.Empty();
  m_savRefusedAtLine = false;
  bool marker = false;
  auto fail = [&](const CString& name) {
    LogMessage("*** Attention Problème Importation ***"_w);
    LogMessage("Traitement interrompu ! ");
    LogMessage(" ");
    CString reason = m_savRefused.IsEmpty() ? "Bloc " + name + " incomplet" : "Bloc " + name + " : " + m_savRefused;
    if (!m_savRefusedAtLine) reason.AppendFormat(" Ligne = %-d", m_lineCounter);
    LogError(reason);
    if (m_directToFile) m_dataFile.Abort();
    return false;
  };
  for (;;) {
    // ReadSavRow met this header while looking for a row. It is still in m_currentLine, so it is
    // handled without reading another line.
    if (m_savPending) {
      m_savPending = false;
    } else if (!ReadSavLine(showProgress)) {
      break;
    }
    if (!marker) {
      // The marker line only sets the flag. If it never comes, no block is read and the file is
      // refused after the loop.
      marker = m_currentLine.Find(kSavMarker) >= 0;
      continue;
    }
    if (!IsSavHeader(m_currentLine)) continue;
    // In \{Epreuve}\3 open is 0 and close is 9: the name is the 7 characters from 2, and the count
    // starts at 11.
    const int open = m_currentLine.Find("\\{");
    const int close = m_currentLine.Find("}\\", open + 2);
    if (close < 0) continue;
    const CString name = m_currentLine.Mid(open + 2, close - open - 2);
    // A count that is no number of rows refuses the file: its rows would be
    // passed over as lines of no block.
    int32_t count = 0;
    if (!ReadLongNumber(m_currentLine.Mid(close + 2), count) || count < 0) {
      m_savRefused = "Nombre de lignes incorrect : " + m_currentLine.Mid(close + 2);
      return fail(name);
    }
    // An announced count of zero needs no reading, as the table was emptied at the start.
    if (count == 0) continue;
    if (!ReadSavBlock(name, count)) return fail(name);
  }
  if (m_directToFile) m_dataFile.Abort();
  if (!marker) {
    LogError("Le fichier n'est pas un fichier de sauvegarde."_w);
    return false;
  }
  CSqlTable* evenements = m_base->GetTable("Evenement");
  if (calendar && evenements && evenements->GetNbRows() > 0 &&
      evenements->GetString("Code_saison", 0) != m_base->GetCodeSaisonBase())
    return true;
  if (showProgress) {
    LogMessage("");
    LogMessage("Enregistrement des paramètres de la course ..."_w);
  }
  // Comes before the test for an event, so a caller that only loads must look itself whether there
  // is one.
  if (loadOnly) return true;
  if (!evenements || evenements->GetNbRows() == 0) {
    // Nulled so that neither an event nor a race stays current after a file without any.
    if (evenements) evenements->GetRecord().SetNullAll(true);
    if (CSqlTable* t = m_base->GetTable("Epreuve")) t->GetRecord().SetNullAll(true);
    LogError("Le fichier de sauvegarde ne contient aucune course."_w);
    return false;
  }
  return StoreSav(showProgress, calendar, target);
}

// On a yes, writes the code of the event to replace into row 0 and returns true. False means
// either that no event matches or that the user declined; StoreSav then creates a new event in
// both cases.
bool CImportation::AskTargetEvent(CSqlTable* evenement) {
  if (!evenement || evenement->GetNbRows() == 0) return false;
  const CString gestion = evenement->GetString("Code_gestion", 0);
  if (evenement->IsNull("Code_local", 0) || gestion.GetLength() <= 2) return false;
  CString sql;
  // Both values come from the file: they enter the query as numbers only.
  sql.Format("Select Max(Code) From Evenement Where Code_activite = 'KLE' And Code_local = %-d And Code_gestion = %-d",
             evenement->GetLong("Code_local", 0), evenement->GetLong("Code_gestion", 0));
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Code"));
  // Max over no rows still returns one row, holding null, so a successful query is not enough to
  // say that an event was found.
  if (!m_base->GetEngine()->Select(sql, &record, nullptr) || record.GetValueAt(0)->IsNull()) return false;
  const int code = record.GetValueAt(0)->GetLong();
  CString question;
  question.Format("Voulez vous importer les données dans la course d'origine n° %-d? \n- OUI pour remplacer la course "
                  "n°%-d\n- NON pour la création d'une nouvelle course avec un nouveau numéro",
                  code, code);
  // The second button is the default, so pressing Enter creates a new event and replaces nothing.
  if (AfxMessageBox(cp1252::FromUtf8(question.str()).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  evenement->SetLong("Code", 0, code);
  return true;
}

namespace {

// The codes of a key column already in the database, read in one query
// per few hundred codes.
std::set<std::string> ExistingCodes(CSqlEngine* engine, const char* table, const char* column,
                                    const std::vector<CString>& codes) {
  std::set<std::string> found;
  // Keeps the In list short: 1200 codes make queries of 500, 500 and 200. No codes, no query.
  for (size_t i = 0; i < codes.size(); i += 500) {
    // Only the codes are escaped. Table and column go into the query as they are, so they must be
    // names fixed in the program, as in the call from StoreSav.
    CString sql = CString("Select ") + column + " From " + table + " Where " + column + " In (";
    for (size_t k = i; k < codes.size() && k < i + 500; ++k)
      sql += (k > i ? ",'" : "'") + SqlEscapeQuotes(codes[k]) + "'";
    sql += ")";
    std::unique_ptr<CSqlTable> rows(engine->SelectTable(sql));
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) found.insert(rows->GetStringAt(0, r).str());
  }
  return found;
}

void SetEventCode(CSqlTable* table, int code) {
  if (!table) return;
  const int c = table->FindColumn("Code_evenement");
  // A table without the column is left as it is.
  if (c < 0) return;
  for (int r = 0; r < table->GetNbRows(); ++r) table->SetLongAt(c, r, code);
}

}  // namespace

// The order matters: reference rows first, then the event, whose code is known only once it is
// inserted, then the tables that carry this code. From the start of the transaction ok guards the
// steps, so the first failure skips those that follow and leads to the end, where the transaction
// is closed.
bool CImportation::StoreSav(bool showProgress, bool calendar, int target) {
  CSqlEngine* engine = m_base->GetEngine();
  CSqlTable* evenements = m_base->GetTable("Evenement");
  auto table = [&](const char* name) { return m_base->GetTable(name); };

  // The user is asked before anything is written.
  int replaced = -1;
  if (!calendar && evenements->GetString("Code_activite", 0) == "KLE") {
    // The file's own code means nothing in this database. It is cleared first, so that row 0 has a
    // code only if the user agrees to replace an event.
    evenements->SetNull("Code", 0);
    if (AskTargetEvent(evenements)) replaced = evenements->GetLong("Code", 0);
  }

  CQuietEngine quiet(engine);
  // Inside a transaction the caller has opened, this method neither commits nor rolls back: a
  // false result leaves that decision to the caller.
  const bool own = engine->GetTransactionCount() == 0;
  if (own && !engine->Begin()) {
    LogError("Importation impossible : " + engine->GetErrorText());
    return false;
  }
  CString failure;
  auto check = [&](bool ok, const char* what) {
    // Keeps the first failure only, with the engine's text taken at once, before a later call or
    // the rollback can change it.
    if (!ok && failure.IsEmpty()) failure = CString(what) + " : " + engine->GetErrorText();
    return ok;
  };
  engine->ClearErrorText();
  bool ok = true;

  // Reference rows the event needs.
  CSqlRecord& evenement = evenements->GetRecord();
  evenements->GetRow(0)->CopyTo(evenement);
  struct CodeTable {
    const char* table;
    const char* column;
  } codes[] = {{"Activite", "Code_activite"}, {"Entite", "Code_entite"}, {"Saison", "Code_saison"},
               {"Origine", "Code_origine"}};
  for (const CodeTable& c : codes) {
    const CString value = RecordText(evenement, c.column);
    // The value serves as both code and label, since the event's row gives no other text. An empty
    // code asks for no row.
    if (!value.IsEmpty()) ok = ok && check(m_base->InsertCodeLibelle(table(c.table), value, value), c.table);
  }
  ok = ok && check(m_base->FindOrCreateDiscipline(table("Discipline")), "Discipline");
  ok = ok && check(m_base->FindOrCreateRegroupement(table("Regroupement")), "Regroupement");
  ok = ok && check(m_base->FindOrCreateNiveau(table("Niveau")), "Niveau");
  ok = ok && check(m_base->FindOrCreateGrillesCategorie(table("Grille_Categorie")), "Grille_Categorie");
  ok = ok && check(m_base->FindOrCreateCategories(table("Categorie")), "Categorie");
  CSqlTable* grille = table("Grille_Point_Place");
  CSqlTable* places = table("Place_Valeur");
  // A false result from FindOrCreateGrillesPointPlace does not fail the import; it only leaves the
  // Place_Valeur rows out.
  if (ok && grille && grille->GetNbRows() > 0 && m_base->FindOrCreateGrillesPointPlace(grille) && places &&
      places->GetNbRows() > 0)
    ok = check(engine->InsertAll(places), "Place_Valeur");

  CSqlTable* epreuves = table("Epreuve");
  if (ok && epreuves->GetNbRows() > 0) {
    const CString calendrier = epreuves->GetString("Code_calendrier", 0);
    if (!calendrier.IsEmpty())
      ok = check(m_base->InsertCodeLibelle(table("Type_Calendrier"), calendrier, calendrier), "Type_Calendrier");
    for (int r = 0; ok && r < epreuves->GetNbRows(); ++r) {
      // Null, 0 and negative values become 11; a value of 1 or more is kept.
      if (epreuves->IsNull("Code_gestion", r) || epreuves->GetLong("Code_gestion", r) < 1)
        epreuves->SetLong("Code_gestion", r, 11);
      // A separate record, filled after the correction above, so the search for the category sees
      // the race as it will be stored.
      CSqlRecord race(epreuves->GetRecord());
      epreuves->GetRow(r)->CopyTo(race);
      // A race whose category is not found under these five codes gets the code returned by
      // FindOrCreateCategorieDefaut.
      if (!m_base->LoadCategorie(RecordText(race, "Code_activite"), RecordText(race, "Code_entite"),
                                 RecordText(race, "Code_saison"), RecordText(race, "Code_grille_categorie"),
                                 RecordText(race, "Code_categorie")))
        epreuves->SetString("Code_categorie", r, m_base->FindOrCreateCategorieDefaut(race));
    }
  }

  // The event row under its code in this database.
  int code = -1;
  // The old event has to be gone before the insert below, as the new row takes the same code.
  if (ok && replaced >= 0) ok = PurgeEvenement(replaced, this);
  if (ok) {
    evenements->GetRow(0)->CopyTo(evenement);
    // Two cases bring their own code: the calendar's target, and the replaced event, whose code is
    // in row 0. Otherwise Code is null and the database gives the number.
    const bool identity = calendar || replaced >= 0;
    if (calendar)
      evenement.SetLong("Code", target);
    else if (replaced < 0)
      evenement.SetNull("Code");
    if (identity) engine->SetIdentityInsert(evenements, true);
    ok = check(engine->InsertRow(evenements, -1), "Evenement");
    // Switched off before ok is looked at, so a failed insert does not leave the table accepting
    // given codes.
    if (identity) engine->SetIdentityInsert(evenements, false);
    if (ok) {
      // A null Code means the database chose the number, so it is asked for. The code then goes
      // back into the record and row 0, and into the tables below through SetEventCode.
      code = evenement.GetValue("Code")->IsNull() ? engine->GetAutoincrement() : evenement.GetLong("Code");
      evenement.SetLong("Code", code);
      evenements->GetRow(0)->CopyFrom(evenement);
    }
  }

  if (ok) {
    for (const char* name : kEventTables) {
      CSqlTable* t = table(name);
      if (!t || t->GetNbRows() == 0) continue;
      SetEventCode(t, code);
      // The password of the writing installation means nothing here.
      if (CString(name) == "Epreuve_Transfert" && t->FindColumn("Mot_de_passe") >= 0)
        for (int r = 0; r < t->GetNbRows(); ++r) t->SetNull("Mot_de_passe", r);
      // Assigns and tests at once: the first table that fails ends the loop and leaves ok false
      // for the steps below.
      if (!(ok = check(engine->InsertAll(t), name))) break;
    }
  }

  // Officials: functions and people not yet known are inserted, people known are updated.
  if (ok) {
    CSqlTable* fonctions = table("Fonction");
    // A function already known keeps the database's own row.
    for (int r = 0; ok && fonctions && r < fonctions->GetNbRows(); ++r)
      if (!m_base->LoadFonction(fonctions->GetString("Code", r))) ok = check(engine->InsertRow(fonctions, r), "Fonction");
    CSqlTable* intervenants = table("Intervenant");
    std::set<std::string> seen;
    for (int r = 0; ok && intervenants && r < intervenants->GetNbRows(); ++r) {
      const CString c = intervenants->GetString("Code", r);
      // A person listed twice is written once, from the first row.
      if (!seen.insert(c.str()).second) continue;
      ok = check(m_base->LoadIntervenant(c) ? engine->Update(intervenants, r) : engine->InsertRow(intervenants, r),
                 "Intervenant");
    }
    CSqlTable* fonctionsEpreuve = table("Epreuve_Intervenant_Fonction");
    if (ok && fonctionsEpreuve && fonctionsEpreuve->GetNbRows() > 0) {
      SetEventCode(fonctionsEpreuve, code);
      ok = check(engine->InsertAll(fonctionsEpreuve), "Epreuve_Intervenant_Fonction");
    }
    CSqlTable* adresses = table("Intervenant_Adresse");
    // Found by the person's code: a known address is updated, a new one inserted.
    for (int r = 0; ok && adresses && r < adresses->GetNbRows(); ++r)
      ok = check(m_base->LoadIntervenantAdresse(adresses->GetString("Code_intervenant", r))
                     ? engine->Update(adresses, r)
                     : engine->InsertRow(adresses, r),
                 "Intervenant_Adresse");
  }

  if (ok && showProgress) LogMessage("Enregistrement des concurrents et des temps ...");
  for (const char* name : kResultTables) {
    CSqlTable* t = table(name);
    if (!ok || !t || t->GetNbRows() == 0) continue;
    SetEventCode(t, code);
    ok = check(engine->InsertAll(t), name);
  }

  // Medals of the base's season that this database lacks.
  CSqlTable* medailles = table("Medaille");
  // Medals of another season are not brought in, and those already present are not changed.
  if (ok && medailles && RecordText(evenement, "Code_saison") == m_base->GetCodeSaisonBase())
    for (int r = 0; ok && r < medailles->GetNbRows(); ++r)
      if (!engine->Exist(medailles, r)) ok = check(engine->InsertRow(medailles, r), "Medaille");

  // Circuit pupils: the known ones take the file's points, the others are new.
  CSqlTable* pistara = table("Pistara");
  if (ok && pistara && pistara->GetNbRows() > 0) {
    std::vector<CString> all;
    for (int r = 0; r < pistara->GetNbRows(); ++r) all.push_back(pistara->GetString("Code", r));
    // One look for all codes, then each row goes one of two ways: into fresh for the insert, or
    // into the In list for the update.
    const std::set<std::string> known = ExistingCodes(engine, "Pistara", "Code", all);
    std::unique_ptr<CSqlTable> fresh(new CSqlTable(*pistara, false));
    const char* points[] = {"Point", "Point_bravane", "Point_korval", "Point_talpin"};
    CString update = "Update Pistara Set ";
    bool anyKnown = false;
    CString in;
    for (int r = 0; r < pistara->GetNbRows(); ++r) {
      if (!known.count(all[r].str())) {
        pistara->GetRow(r)->CopyTo(fresh->GetRecord());
        fresh->AddRow(&fresh->GetRecord());
      } else {
        in += (anyKnown ? ",'" : "'") + SqlEscapeQuotes(all[r]) + "'";
        anyKnown = true;
      }
    }
    if (fresh->GetNbRows() > 0) ok = check(engine->InsertAll(fresh.get()), "Pistara");
    if (ok && anyKnown) {
      bool firstColumn = true;
      // One statement updates all known pupils. With A at 10 points and B at 7 it reads: Update
      // Pistara Set Point = Case Code When 'A' Then 10 When 'B' Then 7 End Where Code In
      // ('A','B'). A column the table lacks is passed over.
      for (const char* column : points) {
        const int c = pistara->FindColumn(column);
        if (c < 0) continue;
        update += (firstColumn ? "" : ", ") + CString(column) + " = Case Code";
        firstColumn = false;
        for (int r = 0; r < pistara->GetNbRows(); ++r)
          if (known.count(all[r].str()))
            update += " When '" + SqlEscapeQuotes(all[r]) + "' Then " + pistara->GetValueAt(c, r)->SqlText();
        update += " End";
      }
      // The Where is essential: a Case without Else gives null, so without it the points of every
      // pupil not in the file would be cleared. If none of the columns exists there is nothing to
      // set, and no statement is sent.
      if (!firstColumn) ok = check(engine->Execute(update + " Where Code In (" + in + ")"), "Pistara");
    }
  }

  CSqlTable* pistes = table("Pistes");
  if (ok && pistes && pistes->GetNbRows() > 0) ok = check(m_base->FindOrCreatePiste(pistes), "Pistes");

  if (own) {
    if (ok && !engine->Commit()) {
      ok = false;
      // Only records the reason for the message; the rollback follows, as after any other failure.
      check(false, "Enregistrement");
    }
    if (!ok) engine->Rollback();
  }
  if (!ok) {
    LogError("L'écriture dans la base a échoué : "_w + failure);
    // The event was not stored, so it must not stay as the current record.
    evenement.SetNullAll(true);
    return false;
  }
  // Leaves the first race as the current record, beside the event set above.
  if (epreuves->GetNbRows() > 0) epreuves->GetRow(0)->CopyTo(epreuves->GetRecord());
  return true;
}

// ---------------------------------------------------------------- entries

bool CImportation::ImportSavFile(const char* path) {
  // Loads a save file into the cached tables only: loadOnly is true, so StoreSav is not reached
  // and nothing is written to the database. No progress is shown, and a file that does not open
  // gives a plain false without a message.
  SetFileName(path);
  m_dataFile.Abort();
  if (!path || !m_dataFile.Open(path, CFile::modeRead | CFile::typeText)) return false;
  m_lineCounter = 0;
  m_directToFile = true;
  return ReadSav(false, false, 0, true);
}

bool CImportation::ImportSav(const char* path) {
  SetFileName(path);
  OpenProgress("Importation en cours ...");
  m_dataFile.Abort();
  if (!path || !m_dataFile.Open(path, CFile::modeRead | CFile::typeText)) {
    LogError("Le fichier d'Importation ne peut pas être ouvert ! "_w);
    return false;
  }
  // Starts at zero so that the line numbers in messages belong to this file.
  m_lineCounter = 0;
  m_directToFile = true;
  LogMessage("Importation en cours ...");
  LogMessage(" ");
  // The target of 0 is not used, as it counts only for a calendar import.
  bool ok = ReadSav(true, false, 0, false);
  if (!ok) {
    LogRefused();
    return false;
  }
  // Runs only after ReadSav has stored the event, and its result decides whether the closing
  // success message appears.
  ok = FixImportedResults();
  if (ok) {
    LogMessage("");
    LogSuccess("Traitement Importation Achevée ..."_w);
  }
  return ok;
}
