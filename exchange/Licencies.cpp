// The federation's licensee file and the licensees' addresses. A download
// that fails, or a file that cannot be read whole, changes nothing: the
// rows are read and checked first, then written in one transaction.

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

namespace {

const char* const kAgent = "AgentVostraquel";

CString HostUrl(const char* key, const char* path, const char* scheme) {
  CString host = GetExchangeHost(key);
  if (host.IsEmpty()) return CString();
  if (host.Find("://") < 0) host = scheme + host;
  return host + path;
}

bool Download(CEchange& job, const CString& url, const CString& local) {
  CFile file;
  if (url.IsEmpty() || !Files::CreateFolders(GetDriveAndDir(local)) ||
      !file.Open(local, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    job.LogError(url.IsEmpty() ? CString("Réglage [WEB] de l'hôte absent : téléchargement impossible !"_w)
                               : "Le fichier " + local + " ne peut pas être créé !"_w);
    return false;
  }
  WebDownloader web("", "", kAgent, "");
  if (!web.GetFile(url, file)) {
    job.LogError("Erreur Transfert Fichier localFile");
    job.LogError(web.GetError());
    return false;
  }
  job.LogMessage("Transfert du Fichier " + local + " ok ...");
  return true;
}

// The lines of a data file as rows of the table's columns, by position.
// False when the file cannot be read.
bool ReadDataFile(const std::string& bytes, char separator, CSqlTable& rows) {
  CSqlRecord& r = rows.GetRecord();
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    CString line(bytes.substr(start, end - start));
    start = end + 1;
    line.TrimRight();
    if (line.IsEmpty()) continue;
    r.SetNullAll(true);
    int from = 0, column = 0;
    for (;;) {
      int at = line.Find(separator, from);
      CString field = at < 0 ? line.Mid(from) : line.Mid(from, at - from);
      field.Trim();
      if (column < r.GetFieldCount() && !(at < 0 && field.IsEmpty())) r.GetField(column)->Set(field);
      ++column;
      if (at < 0) break;
      from = at + 1;
    }
    rows.AddRow(&r);
  }
  return true;
}

// Replaces the rows of the same keys (all rows when `all`) by the new ones,
// in one transaction; false, with nothing changed, when a statement fails.
bool ReplaceRows(CSqlEngine& engine, const char* table, CSqlTable& rows, bool all) {
  const bool own = engine.GetTransactionCount() == 0;
  if (own) engine.Begin();
  bool ok = true;
  if (all) {
    ok = engine.Execute(CString("Delete From ") + table);
  } else {
    const int code = rows.FindColumn("Code_coureur");
    for (int r = 0; ok && r < rows.GetNbRows(); r += 500) {
      CString in;
      for (int k = r; k < rows.GetNbRows() && k < r + 500; ++k)
        in += (k > r ? ",'" : "'") + SqlEscapeQuotes(rows.GetStringAt(code, k)) + "'";
      ok = engine.Execute(CString("Delete From ") + table + " Where Code_coureur In (" + in + ")");
    }
  }
  ok = ok && engine.InsertAll(&rows);
  if (own) {
    if (ok)
      ok = engine.Commit();
    else
      engine.Rollback();
  }
  return ok;
}

}  // namespace

bool CEchange::ImportLicencies() {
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
  CSqlDate last, date;
  const bool hasLast = GetDateMajLicences(last);
  date.Set(published);
  const CString lastText = hasLast ? last.Text("%4Y/%2M/%2D") : CString();
  const CString dateText = date.IsNull() ? CString() : date.Text("%4Y/%2M/%2D");
  if (hasLast && lastText.Compare(dateText) >= 0) {
    LogSuccess("Fichier Licence VSN à jour ..."_w);
    return true;
  }
  const CString archive = GetAppFolder() + "IMPORT\\MAJ-COUREUR.zip";
  if (!Download(*this, HostUrl("HOST_FEDERATION", "/vsn-ftp/course/telecharge/fichiers/MAJ-COUREUR.zip", "https://"),
                archive))
    return false;

  // The last entry of the archive is the licensee file.
  std::string bytes;
  bool found = false;
  std::vector<ArchiveEntry> entries;
  ReadArchive(archive, entries);
  for (ArchiveEntry& entry : entries) {
    if (!entry.plain) {
      LogError("Entrée d'archive refusée : "_w + entry.name + " !");
      continue;
    }
    if (!entry.read) continue;
    bytes.swap(entry.bytes);
    found = true;
  }
  CSqlTable* coureur = m_base->GetTable("Coureur");
  std::unique_ptr<CSqlTable> rows(coureur ? new CSqlTable(*coureur, false) : nullptr);
  bool ok = found && rows && ReadDataFile(bytes, ';', *rows) && rows->GetNbRows() > 0;
  LogMessage("Maj Table Coureur ...");
  ok = ok && ReplaceRows(*m_base->GetEngine(), "Coureur", *rows, false);
  if (ok)
    m_base->GetEngine()->Execute(
        "Update Coureur Set Club = (Select Nom_reduit From Club Where Coureur.Code_club = Club.Matric) "
        "Where Code_club Is Not Null ");
  LogMessage("");
  if (!ok) {
    LogError("Importation annulée ..., Erreur !!!"_w);
    return false;
  }
  KeepLaterDate(date, last);
  ImportLicenceAdresses();
  LogSuccess("Importation éffectuée avec success !"_w);
  return true;
}

bool CEchange::ImportLicenceAdresses() {
  if (!m_base || !m_base->GetEngine()) return false;
  if (!OpenProgress("Importation des adresses des licenciés V.S.N."_w))
    LogMessage("Importation des adresses des licenciés V.S.N. ..."_w);
  const CString local = GetAppFolder() + "TMP\\LicenceAdresse.txt";
  if (!Download(*this, HostUrl("HOST_EDITEUR", "/download/LicenceAdr.txt", "http://"), local)) return false;
  std::string bytes;
  CSqlTable* adresses = m_base->GetTable("Coureur_Adresse");
  std::unique_ptr<CSqlTable> rows(adresses ? new CSqlTable(*adresses, false) : nullptr);
  // The table is emptied only once the new rows are there to replace it.
  const bool ok = rows && Files::ReadAll(local, bytes) && ReadDataFile(bytes, '|', *rows) &&
                  rows->GetNbRows() > 0 && ReplaceRows(*m_base->GetEngine(), "Coureur_Adresse", *rows, true);
  if (!ok) {
    LogError("Erreur Importation du fichier des Adresses Licences " + local + " ! ");
    return false;
  }
  LogSuccess("Importation du fichier des Adresses Licences Ok ");
  return true;
}
