// The federation's licensee file and the licensees' addresses. A download
// that fails, or a file that cannot be read whole, changes nothing: the
// rows are read and checked first, then written in one transaction.

#include <cctype>
#include <string>
#include <vector>

#include "exchange/Archive.h"
#include "exchange/Echange.h"
#include "exchange/WebDownloader.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/cp1252.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "transfer/TransferFile.h"

namespace {

const char* const kAgent = "AgentVostraquel";

CString HostUrl(const char* key, const char* path, const char* scheme) {
  CString host = GetExchangeHost(key);
  if (host.IsEmpty()) return CString();
  if (host.Find("://") < 0) host = scheme + host;
  return host + path;
}

// A licensee's code: letters and digits (a prefix and the licence number).
bool IsLicenseeCode(const CString& field) {
  if (field.IsEmpty() || field.GetLength() > 20) return false;
  for (int i = 0; i < field.GetLength(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(field[i]))) return false;
  return true;
}

// The line (from 1) where the text stops being an address file, 0 when it
// is one: every line that is not blank holds the licensee's code and his
// fields parted by "|", no more fields than the table has columns. A web
// page answered in the file's place is none.
int FirstLineNotAnAddress(const std::string& bytes, int columns) {
  int number = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty()) continue;
    std::vector<CString> fields;
    SplitFields(line.c_str(), fields, '|');
    if (line.find('|') == std::string::npos || fields.empty() || !IsLicenseeCode(fields[0]) ||
        static_cast<int>(fields.size()) > columns)
      return number;
  }
  return 0;
}

}  // namespace

bool CImportation::ImportLicencies() {
  if (!m_base || !m_base->GetEngine()) return false;
  OpenProgress("Importation des licenciés V.S.N."_w);
  WebDownloader web("", "", kAgent, "");
  CString published;
  const CString dateUrl = HostUrl("HOST_FEDERATION", "/vsn-ftp/course/telecharge/fichiers/DMAJCOUREUR.txt", "https://");
  if (dateUrl.IsEmpty() || !web.GetText(dateUrl, published)) {
    LogError("Connexion sur le site Impossible ...");
    if (!web.GetError().IsEmpty()) LogError(web.GetError());
    return false;
  }
  published.Trim();
  CSqlDate lastUpdate, date;
  const bool hasLast = GetDateMajLicences(lastUpdate);
  date.Set(published);
  const CString lastText = hasLast ? lastUpdate.Text("%4Y/%2M/%2D") : CString();
  const CString dateText = date.IsNull() ? CString() : date.Text("%4Y/%2M/%2D");
  if (hasLast && lastText.Compare(dateText) >= 0) {
    LogSuccess("Fichier Licence VSN à jour ..."_w);
    return true;
  }
  const CString archive = GetAppFolder() + "IMPORT\\MAJ-COUREUR.zip";
  if (!Download(HostUrl("HOST_FEDERATION", "/vsn-ftp/course/telecharge/fichiers/MAJ-COUREUR.zip", "https://"), archive,
                true))
    return false;

  // The last entry of the archive is the licensee file, loaded from a
  // folder of its own under its full path.
  const CString folder = NewExtractionFolder();
  std::vector<ArchiveEntry> entries;
  CString refused;
  if (!ExtractArchive(archive, folder, entries)) refused = "Le fichier " + archive + " n'est pas une archive lisible !";
  const ArchiveEntry* last = nullptr;
  for (const ArchiveEntry& entry : entries) {
    if (!entry.plain) {
      LogError("Entrée d'archive refusée : "_w + entry.name + " !");
      continue;
    }
    // An entry not read whole refuses the archive: another one would be
    // taken in its place.
    if (entry.tooLarge && refused.IsEmpty()) refused = TooLargeEntry(entry) + " !";
    if (!entry.read && refused.IsEmpty()) refused = "Entrée d'archive illisible : "_w + entry.name + " !";
    if (entry.read) last = &entry;
  }
  // Only the last entry is loaded: the others go at once.
  for (const ArchiveEntry& entry : entries)
    if (&entry != last && !entry.path.IsEmpty()) Files::RemoveFile(entry.path);
  const CString path = last && refused.IsEmpty() ? last->path : CString();
  if (!refused.IsEmpty()) {
    if (last) Files::RemoveFile(last->path);
    Files::RemoveFolder(folder);
    LogError(refused);
    LogError("Importation annulée ..., Erreur !!!"_w);
    return false;
  }
  const CString caller = m_fileName;
  m_fileName.Empty();
  const bool ok = ImportTableFile("Coureur", path, ';', 0, false, "", "", "");
  m_fileName = caller;
  if (!path.IsEmpty()) Files::RemoveFile(path);
  Files::RemoveFolder(folder);
  LogMessage("");
  if (!ok) {
    LogError("Importation annulée ..., Erreur !!!"_w);
    return false;
  }
  KeepLaterDate(date, lastUpdate);
  ImportLicenceAdresses();
  LogSuccess("Importation éffectuée avec success !"_w);
  return true;
}

bool CImportation::ImportLicenceAdresses() {
  if (!m_base || !m_base->GetEngine()) return false;
  if (!OpenProgress("Importation des adresses des licenciés V.S.N."_w))
    LogMessage("Importation des adresses des licenciés V.S.N. ..."_w);
  const CString local = GetAppFolder() + "TMP\\LicenceAdresse.txt";
  if (!Download(HostUrl("HOST_EDITEUR", "/download/LicenceAdr.txt", "https://"), local, false)) return false;
  // The table is emptied inside the load, together with the new rows
  // coming in; an empty answer is no list of addresses.
  std::string bytes;
  if (!Files::ReadAll(local, bytes) || CString(bytes).Trim().IsEmpty()) {
    LogError("Erreur Importation du fichier des Adresses Licences " + local + " ! ");
    return false;
  }
  // Checked whole before the table is emptied.
  const CSqlTable* addresses = m_base->GetTable("Coureur_Adresse");
  if (const int wrong = FirstLineNotAnAddress(bytes, addresses ? addresses->GetNbColumns() : 0)) {
    LogError(FormatInt("Ligne %-d : ce n'est pas une ligne d'adresse (code|adresse|...) : rien n'a été changé."_w, wrong));
    LogError("Erreur Importation du fichier des Adresses Licences " + local + " ! ");
    return false;
  }
  const CString caller = m_fileName;
  m_fileName.Empty();
  const bool ok = ImportTableFile("Coureur_Adresse", local, '|', 0, true, "", "", "");
  m_fileName = caller;
  if (!ok) {
    LogError("Erreur Importation du fichier des Adresses Licences " + local + " ! ");
    return false;
  }
  LogSuccess("Importation du fichier des Adresses Licences Ok ");
  return true;
}
