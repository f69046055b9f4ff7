// The ski-school send: the event's temporary circuit numbers made
// definitive by the exchange server, the competition document and a
// save-file copy written, both sent to the server's import page, and the
// server's verdict listed in the job's lines.
//
// The server is a setting of the installation ([WEB] HOST_ECHANGE); written
// with https:// the exchange is over TLS with the certificate checked. The
// sender's identification goes in the form only, never in a line.

#include <cjson/cJSON.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/Utf8Text.h"
#include "platform/net/HttpClient.h"
#include "results/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

const char* const kUserAgent = "Mozilla/4.0 (compatible; )";
const char* const kImportPath = "/resultat/echange/import.php";

// The tables that carry a competitor code of the event, in their order of update.
const char* const kRenumbered[] = {"Resultat",          "Resultat_Manche", "Resultat_Saut", "Resultat_Adresse",
                                   "Resultat_Notation", "Resultat_Qualif", "Resultat_Inter"};

// A member of the answer, its name in any case.
const cJSON* Member(const cJSON* answer, const char* name) { return cJSON_GetObjectItem(answer, name); }

// A count of the verdict: a number, or a text of digits; -1 otherwise.
int VerdictCount(const cJSON* item) {
  if (cJSON_IsNumber(item)) return item->valueint;
  if (cJSON_IsString(item) && item->valuestring && IsAllDigits(item->valuestring) && *item->valuestring)
    return std::atoi(item->valuestring);
  return -1;
}

// The text of a message of the verdict: a text as it is, anything else as JSON.
CString MessageText(const cJSON* item) {
  if (cJSON_IsString(item) && item->valuestring) return item->valuestring;
  char* printed = cJSON_PrintUnformatted(item);
  CString text(printed ? printed : "");
  cJSON_free(printed);
  return text;
}

}  // namespace

bool CEchange::FixNumerosPistara(int code) {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* resultat = m_base ? m_base->GetTable("Resultat") : nullptr;
  if (!engine || !resultat) return false;
  // Only "%" is a wildcard here: the codes that begin with "KLE***".
  engine->SelectInto(resultat,
                     "Select * From Resultat Where Code_evenement = " + FormatInt("%-d", code) +
                         " And Code_coureur Like 'KLE***%' ",
                     true, -1);
  const int count = resultat->GetNbRows();
  if (count == 0) return true;
  // The server is tried again on every send, whatever an earlier request found.
  m_base->SetExchangeServerState('K');
  if (PingExchangeServer(this)) m_base->SetExchangeServerState('O');
  auto impossible = [this] {
    LogError("Connexion avec le serveur " + GetExchangeHost("HOST_ECHANGE") + " impossible !!!");
    LogError("Fixation des numéros PISTARA temporaires impossible !!!"_w);
    return false;
  };
  if (m_base->GetExchangeServerState() != 'O') return impossible();

  LogMessage("Fixation des Numéros PISTARA temporaires : 0/"_w + FormatInt("%-d", count));
  const int column = resultat->FindColumn("Code_coureur");
  const CString condition = "Code_evenement = " + FormatInt("%-d", code);
  std::vector<CompetitorUpdate> updates;
  for (const char* table : kRenumbered)
    if (m_base->GetTable(table)) updates.emplace_back(table, std::vector<CString>{"Code_coureur"}, condition);
  bool complete = true;
  for (int i = 0; i < count; ++i) {
    bool fromServer = false;
    const uint32_t number = GetNumeroPistara(this, fromServer);
    if (!fromServer) {
      complete = false;
      break;
    }
    if (m_progress)
      m_progress->SetLastLine("Fixation des Numéros PISTARA temporaires : "_w + FormatInt("%-d", i + 1) + "/" +
                              FormatInt("%-d", count));
    const CString renumbered = "'" + SqlEscapeQuotes("KLE" + FormatUInt("%-lu", number)) + "'";
    for (CompetitorUpdate& update : updates) update.Add(resultat->GetStringAt(column, i), {renumbered});
  }
  // The numbers the server gave are the competitors' for good, even when a
  // later one could not be had: every table of the event at once.
  std::vector<CString> statements;
  for (const CompetitorUpdate& update : updates)
    for (const CString& sql : update.Statements()) statements.push_back(sql);
  CString error;
  CQuietEngine quiet(engine);
  if (!statements.empty() && !ExecuteAllOrNothing(engine, statements, &error)) {
    LogError("Fixation des numéros PISTARA temporaires annulée, rien n'a été écrit : "_w + error);
    return false;
  }
  return complete ? true : impossible();
}

bool CEchange::SendClubKle() {
  if (!m_base) return false;
  m_base->LoadExpediteurKle();
  CSqlTable* expediteur = m_base->GetTable("Expediteur");
  const CString comite = expediteur ? RecordText(expediteur->GetRecord(), "Comite") : CString();
  const CString responsable = expediteur ? RecordText(expediteur->GetRecord(), "Responsable") : CString();
  OpenProgress("Exportation Course XML n°"_w + m_base->GetEvenementText("Code") + " ...");
  if (!FixNumerosPistara(m_base->GetCodeEvenement())) return false;

  // Nothing goes to the server without its document.
  if (!WriteKleCompetition() || Files::FileSize(m_fileName) <= 0) {
    LogError("Exportation XML impossible : le fichier "_w + m_fileName + " n'a pas pu être écrit !"_w);
    LogError("Exportation XML annulée !!!"_w);
    return false;
  }
  CString copy;
  if (m_fileName.Right(4) == ".xml") {
    copy = m_fileName;
    copy.Replace(".xml", ".sav");
  }
  if (!copy.IsEmpty()) {
    LogMessage("Exportation Sauvegarde Course ...");
    m_memoryText.Empty();
    m_directToFile = false;
    const bool written = WriteSav();
    m_directToFile = true;
    if (!written || !Files::WriteAll(copy, m_memoryText.str())) {
      LogError("Copie de sauvegarde " + copy + " non écrite : elle n'est pas envoyée ..."_w);
      copy.Empty();
    }
    m_memoryText.Empty();
  }

  LogMessage("Début du Transfert ..."_w);
  CHttpClient client;
  if (!client.Connect(GetExchangeHost("HOST_ECHANGE"), kUserAgent)) {
    LogError("Connexion Internet Impossible !");
    LogError("Traitement Annulé (0) ..."_w);
    return false;
  }
  std::string xml, sav;
  Files::ReadAll(m_fileName, xml);
  if (!copy.IsEmpty()) Files::ReadAll(copy, sav);
  client.AddPostArgument("type", "xml");
  client.AddPostArgument("kle", comite);
  client.AddPostArgument("signature", responsable);
  client.AddPostArgument("codex", "");
  client.AddPostArgument("logiciel", m_base->GetNomProduit());
  client.AddPostArgument("version", "21.1f");
  // The files go under their own names, not their paths on this machine.
  client.AddPostFile("xmlfile", GetFileTitle(m_fileName, true), xml);
  client.AddPostFile("savfile", copy.IsEmpty() ? CString() : GetFileTitle(copy, true), sav);
  if (!client.Request(kImportPath)) {
    LogError("Connexion Internet Impossible !");
    LogError("Traitement Annulé (0) ..."_w);
    if (!client.GetError().IsEmpty()) LogError(client.GetError());
    return false;
  }
  CString raw, text;
  ReadHttpResponse(client, raw);
  RepairUtf8Text(raw, text);
  // An error page is no verdict, whatever it holds.
  const bool ok2xx = client.GetStatusCode() >= 200 && client.GetStatusCode() <= 299;
  client.Close();
  cJSON* answer = ok2xx && !text.IsEmpty() ? cJSON_Parse(text) : nullptr;
  if (!answer) {
    LogError("Echange Connexion Internet Impossible !");
    LogError("Traitement Annulé (1) ... "_w);
    LogError(text);
    return false;
  }
  // A verdict without a readable error count is none: never taken for a success.
  const int errors = cJSON_IsObject(answer) ? VerdictCount(Member(answer, "erreur")) : -1;
  if (errors < 0) {
    cJSON_Delete(answer);
    LogError("Echange Connexion Internet Impossible !");
    LogError("Traitement Annulé (2) ..."_w);
    LogError(text);
    return false;
  }
  const int warningCount = VerdictCount(Member(answer, "avertissement"));
  const int warnings = warningCount < 0 ? 0 : warningCount;
  auto messages = [&](const char* name, const std::function<void(const CString&)>& log) {
    const cJSON* list = Member(answer, name);
    if (!cJSON_IsArray(list)) return;
    for (const cJSON* item = list->child; item; item = item->next)
      log(MessageText(item));
  };
  if (errors < 1) {
    LogSuccess("Aucune Erreur ...");
  } else {
    LogError("*** Nombre d'erreurs = " + FormatInt("%-d", errors) + " ***");
    messages("msg_erreur", [this](const CString& m) { LogError(m); });
  }
  if (warnings >= 1) {
    LogMessage("*** Attention : Nombre d'avertissements = " + FormatInt("%-d", warnings) + " ***", 0x80FF, 0xFFFFFF);
    messages("msg_avertissement", [this](const CString& m) { LogMessage(m, 0x80FF, 0xFFFFFF); });
  }
  if (errors < 1)
    LogSuccess("Exportation XML OK ...");
  else
    LogError("Exportation XML annulée !!!"_w);
  cJSON_Delete(answer);
  return errors < 1;
}
