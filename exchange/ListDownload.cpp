// The federation's list catalogue, and the download of one list archive
// whose list file is then imported. Names that come from the server (the
// archive's, its entries') are taken as base names only.

#include <cstdlib>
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
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

namespace {

const char* const kListsPath = "/vsn-ftp/course/telecharge/listes/";
const char* const kAgent = "AgentVostraquel";

// The host setting may carry its own scheme, and https is put in front only when it has none. A
// missing setting gives an empty string rather than a bare path, and both callers test for that
// before any transfer starts.
CString FederationUrl(const char* path) {
  CString host = GetExchangeHost("HOST_FEDERATION");
  if (host.IsEmpty()) return CString();
  if (host.Find("://") < 0) host = "https://" + host;
  return host + path;
}

}  // namespace

// The name goes into both the URL and a local path, so separators, a drive colon and any ".." are
// refused. The ".." test works anywhere in the name: "a..b.zip" is refused too. Null counts as
// empty and is refused.
bool IsBaseFileName(const char* name) {
  CString n(name ? name : "");
  return !n.IsEmpty() && n.FindOneOf("/\\:") < 0 && n != "." && n != ".." && n.Find("..") < 0;
}

// True when the key stands in the name without being part of a longer number. With key "125",
// "IMP125.TXT" matches because a letter precedes it, while "IMP1125.TXT" does not because a digit
// does. The search starts at index 1, so a key at the very start of the name is not found, and an
// empty key never matches.
bool ContainsWholeKey(const char* name, const char* key) {
  const std::string n(name ? name : ""), k(key ? key : "");
  if (k.empty()) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t at = n.find(k, 1); at != std::string::npos; at = n.find(k, at + 1)) {
    const bool before = at > 0 && digit(n[at - 1]) && digit(k.front());
    const size_t end = at + k.size();
    const bool after = end < n.size() && digit(n[end]) && digit(k.back());
    if (!before && !after) return true;
  }
  return false;
}

// Rows go first, so a failed fetch leaves the table empty, but the columns are added only on the
// first call and the same table can be loaded again.
bool CEchange::LoadListCatalogue(CSqlTable& catalogue) {
  catalogue.RemoveAllRows();
  if (catalogue.GetNbColumns() == 0) {
    catalogue.AddColumn(new CSqlField(new CSqlString, "Saison"));
    catalogue.AddColumn(new CSqlField(new CSqlLong, "Numero_liste", nullptr, "Numéro"_w));
    catalogue.AddColumn(new CSqlField(new CSqlLong, "Liste"));
    catalogue.AddColumn(new CSqlField(new CSqlString, "Fichier"));
    catalogue.AddColumn(new CSqlField(new CSqlString, "Entite", nullptr, "Entité"_w));
    catalogue.AddColumn(new CSqlField(new CSqlString, "Activite", nullptr, "Activité"_w));
    catalogue.AddColumn(new CSqlField(new CSqlDate, "Date_debut", nullptr, "D.Début"_w));
    catalogue.AddColumn(new CSqlField(new CSqlDate, "Date_fin", nullptr, "D.Fin"));
    catalogue.AddColumn(new CSqlField(new CSqlDate, "Date_depos", nullptr, "D.Dépôt"_w));
  }
  const CString url = FederationUrl("/vsn-ftp/course/telecharge/listes/listes.php");
  WebDownloader web("", "", kAgent, "");
  CString page;
  if (url.IsEmpty() || !web.GetText(url, page)) {
    LogError(url.IsEmpty() ? CString("Réglage [WEB] HOST_FEDERATION absent : catalogue des listes impossible !"_w)
                           : "Catalogue des listes : " + web.GetError());
    return false;
  }
  // Records end in an HTML break, turned into one character so that the loop below can cut on it.
  page.Replace("<br />", "|");
  CSqlRecord& r = catalogue.GetRecord();
  int start = 0;
  for (;;) {
    if (start > page.GetLength()) break;
    int bar = page.Find('|', start);
    CString record = bar < 0 ? page.Mid(start) : page.Mid(start, bar - start);
    // After the last record, start moves one past the length, which ends the loop on its next
    // turn. A trailing separator yields one empty record, dropped below for having too few fields.
    start = bar < 0 ? page.GetLength() + 1 : bar + 1;
    record.Trim();
    std::vector<CString> fields;
    int from = 0;
    for (;;) {
      int semi = record.Find(';', from);
      CString f = semi < 0 ? record.Mid(from) : record.Mid(from, semi - from);
      f.Trim();
      // Empty fields are kept, so that "a;;b" gives three and the positions read below stay true.
      fields.push_back(f);
      if (semi < 0) break;
      from = semi + 1;
    }
    if (fields.size() < 8) continue;
    r.SetNullAll(true);
    r.SetString("Saison", fields[0]);
    r.SetString("Numero_liste", fields[1]);
    const int numero = std::atoi(fields[1]);
    const int saison = std::atoi(fields[0].Right(2));
    // The list number and the season's last two digits in one number: list 12 of season 2024 gives
    // 1224. ListKey uses the same formula, and the two must stay alike.
    r.SetString("Liste", FormatInt("%-d", numero * 100 + saison));
    r.SetString("Fichier", fields[2]);
    r.SetString("Entite", fields[3]);
    r.SetString("Activite", fields[4]);
    r.SetString("Date_debut", fields[5]);
    r.SetString("Date_fin", fields[6]);
    r.SetString("Date_depos", fields[7]);
    catalogue.AddRow(&r);
  }
  return true;
}

// Season "2009" and list 12 give "1209", the last two digits being read as the number 9. A null
// season counts as 0.
CString ListKey(const char* saison, int numero) {
  return FormatInt("%-d", numero * 100 + std::atoi(CString(saison ? saison : "").Right(2)));
}

bool CEchange::Download(const CString& url, const CString& local, bool archive) {
  // URL builders answer an empty string when the host setting is missing, so this is reported as a
  // setting error before any folder is created.
  if (url.IsEmpty()) {
    LogError("Réglage [WEB] de l'hôte absent : téléchargement impossible !"_w);
    return false;
  }
  if (!Files::CreateFolders(GetDriveAndDir(local))) {
    LogError("Le fichier " + local + " ne peut pas être créé !"_w);
    return false;
  }
  WebDownloader web("", "", kAgent, "");
  if (!web.GetKeptFile(url, local, archive)) {
    LogError("Erreur Transfert Fichier " + local + " : " + web.GetError());
    LogError("Le fichier " + local + " est resté comme avant le transfert."_w);
    return false;
  }
  LogMessage("Transfert du Fichier " + local + " ok ...");
  return true;
}

// Fetches one archive, extracts it to a folder of its own, picks a single entry and hands it to
// ImportFile. The answer is that import's alone: the licensee update at the end does not change
// it.
bool CImportation::DownloadListe(const char* fichier, const char* key) {
  OpenProgress("Importation Liste en cours ...");
  LogMessage("Début du transfert ..."_w);
  if (!IsBaseFileName(fichier)) {
    LogError(CString("Nom de fichier refusé : "_w) + (fichier ? fichier : "") + " !");
    return false;
  }
  const CString url = FederationUrl(CString(kListsPath) + fichier);
  if (url.IsEmpty()) {
    LogError("Réglage [WEB] HOST_FEDERATION absent : téléchargement impossible !"_w);
    return false;
  }
  CString folder = GetAppFolder() + "IMPORT\\";
  if (m_base) {
    // The season's own folder is used only if it already exists; otherwise the archive stays in
    // IMPORT.
    const CString own = "\\VSN" + m_base->GetCodeSaisonBase();
    if (Files::FolderExists(own)) folder = own + "\\";
  }
  const CString local = folder + fichier;
  if (!Download(url, local, true)) return false;

  // The archive's entries, extracted under their base names only.
  const CString extract = NewExtractionFolder();
  std::vector<CString> extracted;
  CString selected, firstXml, refused;
  std::vector<ArchiveEntry> entries;
  if (!ExtractArchive(local, extract, entries)) refused = "Le fichier " + local + " n'est pas une archive lisible !";
  for (const ArchiveEntry& entry : entries) {
    // Noted before any check, so that refused entries with a path are deleted at the end as well.
    if (!entry.path.IsEmpty()) extracted.push_back(entry.path);
    if (!entry.plain) {
      LogError("Entrée d'archive refusée : "_w + entry.name + " !");
      ++m_errorCount;
      continue;
    }
    // An entry not read whole refuses the archive: another one would be
    // taken in its place.
    if (entry.tooLarge && refused.IsEmpty()) refused = TooLargeEntry(entry) + " !";
    if (!entry.read && refused.IsEmpty()) refused = "Entrée d'archive illisible : "_w + entry.name + " !";
    if (!entry.read) continue;
    CString upper(entry.name);
    upper.MakeUpper();
    // The upper-case copy makes the match independent of case, while the path keeps its own
    // spelling. If several entries match, the last one wins.
    if (upper.Left(3) == "IMP" && ContainsWholeKey(upper, key) &&
        (upper.Find(".TXT", 1) > 0 || upper.Find(".XML", 1) > 0))
      selected = entry.path;
    // The fallback works the other way round: the first XML entry is kept, whatever its name.
    if (firstXml.IsEmpty() && upper.Find(".XML", 1) > 0) firstXml = entry.path;
  }
  const CString import = selected.IsEmpty() ? firstXml : selected;
  bool ok = false;
  if (!refused.IsEmpty()) {
    LogError(refused);
  } else if (import.IsEmpty()) {
    LogError("Aucun fichier de liste dans l'archive " + local + " !"_w);
  } else {
    // A list document or a sectioned transfer file, told apart by its content.
    ok = ImportFile(import);
  }
  // Files go before their folder. The downloaded archive is not among them and remains on disk.
  for (const CString& path : extracted) Files::RemoveFile(path);
  Files::RemoveFolder(extract);
  LogMessage("");
  if (ok && CString(fichier).Left(3) == "FIS") {
    // A FIS list brings the federation's licensees up to date; its outcome
    // has its own lines.
    m_fileName.Empty();
    ImportLicencies();
  }
  if (ok)
    LogSuccess("Importation éffectuée avec success !"_w);
  else
    LogError("Importation annulée ..., Erreur !!!"_w);
  return ok;
}
