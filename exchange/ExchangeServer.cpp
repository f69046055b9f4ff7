// The small services of the ski-school organisation's exchange server: its
// ping, and new competitor numbers of its circuit. Without the server the
// numbers come from the local counter, so work goes on offline.

#include <cjson/cJSON.h>

#include <cstdlib>

#include "exchange/Echange.h"
#include "exchange/WebDownloader.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/Utf8Text.h"
#include "platform/net/HttpClient.h"
#include "sql/SqlTable.h"

namespace {
const char* const kExchangeUserAgent = "Mozilla/4.0 (compatible; )";
}

CString GetExchangeHost(const char* key) {
  CString host = GetProfileString("WEB", key, "");
  // Trimmed so that a setting of blanks alone counts as no host, which RequestExchange refuses
  // before it connects.
  host.Trim();
  return host;
}

// Returns a parsed JSON object that the caller must free with cJSON_Delete, or null on failure.
// The job is optional and serves for the error lines.
cJSON* CEchange::RequestExchange(const char* server, const char* path, CEchange* job) {
  CHttpClient client;
  CString body;
  if (!server || !*server || !client.Connect(server, kExchangeUserAgent) || !client.Request(path)) {
    if (job) {
      job->LogError("Connexion Internet Impossible !");
      job->LogError("Traitement Annulé ..."_w);
    }
    return nullptr;
  }
  // An error page is no answer, whatever it holds.
  if (client.GetStatusCode() >= 200 && client.GetStatusCode() <= 299) {
    CString raw;
    ReadHttpResponse(client, raw);
    RepairUtf8Text(raw, body);
  }
  // An error status leaves the body empty, so it ends in the same refusal as text that does not
  // parse or an array at the top level.
  cJSON* answer = body.IsEmpty() ? nullptr : cJSON_Parse(body);
  if (!answer || !cJSON_IsObject(answer)) {
    cJSON_Delete(answer);
    if (job) {
      job->LogError("Echange Connexion Internet Impossible !");
      job->LogError("Traitement Annulé ..."_w);
    }
    return nullptr;
  }
  return answer;
}

namespace {
// A member of the top level, regardless of case.
const cJSON* Member(const cJSON* answer, const char* name) {
  return answer ? cJSON_GetObjectItem(answer, name) : nullptr;
}
}  // namespace

CString GetStartTxt(const cJSON* answer) {
  const cJSON* item = Member(answer, "start_txt");
  if (cJSON_IsString(item) && item->valuestring) return item->valuestring;
  if (cJSON_IsNumber(item)) return FormatInt("%-d", item->valueint);
  return CString();
}

// Text is read by its leading digits, so "12x" gives 12 and "x" gives 0; -1 stands for a missing
// member or another type.
int GetJsonMemberInt(const cJSON* answer, const char* name) {
  const cJSON* item = Member(answer, name);
  if (cJSON_IsNumber(item)) return item->valueint;
  if (cJSON_IsString(item) && item->valuestring) return std::atoi(item->valuestring);
  if (cJSON_IsBool(item)) return cJSON_IsTrue(item) ? 1 : 0;
  return -1;
}

bool CEchange::PingExchangeServer(CEchange* job) {
  cJSON* answer = RequestExchange(GetExchangeHost("HOST_ECHANGE"), "/resultat/echange/ping.php", job);
  bool ok = answer && GetJsonMemberInt(answer, "pong") > 0;
  cJSON_Delete(answer);
  return ok;
}

uint32_t CEchange::GetNumeroPistara(CEchange* job, bool& fromServer) {
  fromServer = false;
  CBase* base = job ? job->GetBase() : nullptr;
  if (!base) return 0;
  if (base->GetExchangeServerState() == 0) {
    // Marked before the ping, so that a failed ping leaves K and later calls take the local
    // counter without a new request while that state lasts.
    base->SetExchangeServerState('K');
    if (PingExchangeServer(job)) base->SetExchangeServerState('O');
  }
  if (base->GetExchangeServerState() == 'O') {
    CSqlTable* expediteur = base->GetTable("Expediteur");
    const CString comite = expediteur ? RecordText(expediteur->GetRecord(), "Comite") : CString();
    const CString path = "/resultat/echange/numero_pistara.php?kle=" + FormatInt("%03d", std::atoi(comite));
    cJSON* answer = RequestExchange(GetExchangeHost("HOST_ECHANGE"), path, job);
    // Only a success member that reads as 0 or false stops here; without the member
    // GetJsonMemberInt gives -1 and the number is still looked for.
    if (answer && GetJsonMemberInt(answer, "success") != 0) {
      const CString text = GetStartTxt(answer);
      uint32_t number = 0;
      // Reads the leading digits: "1204A" gives 1204. The 64-bit step sees the overflow before the
      // cast, so "4294967296" falls back to 0 and with it to the local counter.
      for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        uint64_t next = uint64_t(number) * 10 + uint32_t(*p - '0');
        if (next > 0xFFFFFFFFu) { number = 0; break; }
        number = static_cast<uint32_t>(next);
      }
      if (number != 0) {
        cJSON_Delete(answer);
        fromServer = true;
        return number;
      }
    }
    cJSON_Delete(answer);
  }
  const int local = base->NewCompteur();
  // 0 tells the caller that neither source gave a number.
  return local > 0 ? static_cast<uint32_t>(local) : 0;
}
