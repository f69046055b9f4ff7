// The federation's calendar: a ZIP archive of one event save file per
// event, stored under negative event codes (-1, -2, ... in the archive's
// order) in place of the previous calendar. The archive is read whole and
// its names checked before anything changes; then the old calendar goes
// and the new one comes in one transaction, so that a broken archive or a
// failed write leaves the old calendar in place.
#include <memory>

#include "exchange/Archive.h"
#include "exchange/DataFileLoad.h"
#include "exchange/Purge.h"
#include "frame/Base.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

// The save reader empties and fills the base's cached tables; a calendar
// read in the middle of a transfer file gives them back as they were, with
// the event that file is building.
class KeptCache {
 public:
  explicit KeptCache(CBase* base) {
    for (CSqlTable* table : SavCachedTables(base))
      m_kept.push_back({table, std::make_unique<CSqlTable>(*table, true), table->GetRecord()});
  }
  ~KeptCache() {
    for (Kept& k : m_kept) {
      k.table->RemoveAllRows();
      k.rows->CopyRowsTo(*k.table, 0);
      k.table->GetRecord() = k.record;
    }
  }
  KeptCache(const KeptCache&) = delete;
  KeptCache& operator=(const KeptCache&) = delete;

 private:
  struct Kept {
    CSqlTable* table;
    std::unique_ptr<CSqlTable> rows;
    CSqlRecord record;
  };
  std::vector<Kept> m_kept;
};

}  // namespace

bool CImportation::ImportSectionCalendrier() {
  if (m_fields.size() < 2) {
    LogSectionError("Section Import Calendrier Incorrecte !");
    return false;
  }
  // Only the calendar of the base's season is taken.
  if (m_fields.size() == 2 || m_fields[2] != m_base->GetCodeSaisonBase()) return true;
  CString path;
  if (!DataFilePath(m_fields[1], path)) return false;
  return ImportCalendrier(path);
}

bool CImportation::ImportSavMultiple(const std::string& text, const char* stage, int code) {
  if (m_progress && !m_progress->GetLines().empty()) {
    m_progress->SetLastLine(stage);
  } else {
    if (OpenProgress("Importation Multiple (Format Sav) ...")) LogMessage("Traitement en cours ...");
    LogMessage(stage);
  }
  // The entry is read from memory; the job's own text and source come back after.
  const bool direct = m_directToFile;
  CString own;
  std::swap(own, m_memoryText);
  m_memoryText = CString(text);
  m_directToFile = false;
  m_lineCounter = 0;
  const bool ok = ReadSav(false, true, code, false);
  m_directToFile = direct;
  std::swap(own, m_memoryText);
  return ok;
}

bool CImportation::ImportCalendrier(const char* path) {
  if (!m_base || !m_base->GetEngine()) return false;
  // The archive's name is the job's file name while it is read; the file
  // that named it (a transfer file, a list document) is the job's again after.
  const CString caller = m_fileName;
  SetFileName(path);
  OpenProgress("Importation du Calendrier ...");
  LogMessage("");
  LogMessage("Importation du Calendrier ...");
  LogMessage("");
  // Read by a transfer file, the calendar is refused with it: that file's
  // import says the closing line.
  const bool alone = m_base->GetEngine()->GetTransactionCount() == 0;
  auto fail = [&](const CString& why, bool read = true) {
    LogError("Importation du Calendrier "_w + m_fileName + " : " + why + " !");
    if (alone && read) LogRefused();
    ++m_errorCount;
    SetFileName(caller);
    return false;
  };

  if (!path || !Files::FileExists(path)) return fail("le fichier est introuvable", false);
  std::vector<ArchiveEntry> entries;
  if (!ReadArchive(path, entries)) return fail("le fichier n'est pas une archive lisible");
  for (const ArchiveEntry& entry : entries) {
    if (!entry.plain)
      return fail("entrée d'archive refusée (un nom de fichier sans dossier est attendu) : "_w + entry.name);
    if (entry.tooLarge) return fail(TooLargeEntry(entry));
    if (!entry.read) return fail("entrée d'archive illisible : "_w + entry.name);
  }

  LogMessage("Suppression éventuelle de l'ancien calendrier ..."_w);
  LogMessage("");
  {
    KeptCache cache(m_base);
    ImportTransaction transaction(m_base->GetEngine());
    if (!PurgeNegativeEvents(this)) return fail("l'ancien calendrier ne peut pas être supprimé"_w);
    // An event of another season is passed over and still uses up its code.
    for (size_t i = 0; i < entries.size(); ++i) {
      CString stage;
      stage.Format("Evénement Importés = %-d", static_cast<int>(i + 1));
      if (!ImportSavMultiple(entries[i].bytes, cp1252::FromUtf8(stage.str()).c_str(), -static_cast<int>(i + 1)))
        return fail("l'événement "_w + entries[i].name + " ne peut pas être importé"_w);
    }
    if (!transaction.Commit()) return fail("l'enregistrement dans la base a échoué"_w);
  }
  SetFileName(caller);
  LogMessage("");
  LogSuccess("Importation Effectuée ..."_w);
  LogMessage("");
  return true;
}
