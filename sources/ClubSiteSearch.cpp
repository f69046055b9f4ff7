/*
 * Posts the search criteria to the exchange server and turns the JSON answer into a table of
 * pupils. SearchClubSitePupils builds a Search, whose constructor opens the progress window, and
 * calls Run once. Every way out of Run goes through End, directly or by Fail, which decides
 * whether the window closes and hands the table to the caller. Each line shown is also kept in the
 * log when one is given.
 */
#include "sources/ClubSiteSearch.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "exchange/Echange.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/Utf8Text.h"
#include "platform/net/HttpClient.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlDate.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlValues.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

const char* const kUserAgent = "Mozilla/4.0 (compatible; )";
const COLORREF kErrorBack = RGB(192, 0, 0);
const COLORREF kErrorText = RGB(242, 242, 0);

// The host name of a setting written "https://name:port" or "name".
CString HostName(CString host) {
  const int scheme = host.Find("://");
  if (scheme >= 0) host = host.Mid(scheme + 3);
  const int colon = host.Find(':');
  return colon >= 0 ? host.Left(colon) : host;
}

// The values of one column joined with ",".
CString Joined(const CSqlTable& table, int column) {
  // Three rows A, B and C give "A,B,C"; no row gives an empty text, which Run still posts as the
  // field's value.
  CString text;
  for (int r = 0; r < table.GetNbRows(); ++r) text += (r ? "," : "") + table.GetStringAt(column, r);
  return text;
}

// A string member's text converted from UTF-8; false when missing or not a string.
bool MemberText(const cJSON* object, const char* name, CString& text) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
  if (!cJSON_IsString(item) || !item->valuestring) return false;
  RepairUtf8Text(item->valuestring, text);
  return true;
}

class Search {
 public:
  Search(CWnd* parent, CBase* base, ClubSiteSearchLog* log) : m_base(base), m_log(log) {
    // This setting only names the host in the window's title, with the exchange host as fallback;
    // Run connects to HOST_ECHANGE whatever stands here.
    CString site = GetProfileString("WEB", "HOST_CLUB_KLE", "");
    site.Trim();
    if (site.IsEmpty()) site = GetExchangeHost("HOST_ECHANGE");
    m_window = new CGridCtrlMessage(parent, "Recherche internet " + HostName(site));
    if (m_log) m_log->window = m_window->m_hWnd;
  }

  void Line(const CString& text, bool error = false) {
    if (m_log) m_log->lines.push_back(text);
    if (error)
      m_window->AddLine(text, kErrorBack, kErrorText);
    else
      m_window->AddLine(text);
    // Run keeps the thread busy, so waiting messages are handled after each line to let the window
    // show it.
    m_window->PumpMessages();
  }

  // The end of the search: the window stays open with its lines after a failure.
  CVirtualPistara* End(std::unique_ptr<CVirtualPistara> result) {
    // A null result is what marks a failure, so an empty table counts as a success and closes the
    // window. The closing line is added first, while the window still belongs to the search.
    if (!result) Line("Traitement Annulé ..."_w, true);
    m_window->ReleaseOwner();
    m_window->SetFinished(true);
    if (result)
      m_window->CloseNow();
    else if (m_log)
      m_log->leftOpen = true;
    // From here the caller owns the table.
    return result.release();
  }

  // The first layout found wins: key_open, then code, then key with value. Any other set of
  // columns stops before a request is sent.
  CVirtualPistara* Run(const CSqlTable& criteria) {
    CHttpClient client;
    const CString server = GetExchangeHost("HOST_ECHANGE");
    if (server.IsEmpty() || !client.Connect(server, kUserAgent)) return Fail("Connexion Internet Impossible !");
    const int keys = criteria.FindColumn("key_open");
    const int codes = criteria.FindColumn("code");
    const int key = criteria.FindColumn("key");
    const int value = criteria.FindColumn("value");
    if (keys >= 0) {
      client.AddPostArgument("key_open", Joined(criteria, keys).GetString());
    } else if (codes >= 0) {
      client.AddPostArgument("code", Joined(criteria, codes).GetString());
    } else if (key >= 0 && value >= 0) {
      for (int r = 0; r < criteria.GetNbRows(); ++r)
        client.AddPostArgument(criteria.GetStringAt(key, r).GetString(), criteria.GetStringAt(value, r).GetString());
    } else {
      return Fail("Paramètres Internet Incorrects !"_w);
    }
    m_window->PumpMessages();
    if (!client.Request("/resultat/echange/pistara.php")) return Fail("Connexion Internet Impossible !");
    CString body;
    // An error page is no answer, whatever it holds.
    if (client.GetStatusCode() >= 200 && client.GetStatusCode() <= 299) ReadHttpResponse(client, body);
    client.Close();
    // Frees the whole tree on every return; the items read below point into it and must not
    // outlive it. An empty body, also left by a status outside 200 to 299, is not parsed and ends
    // as a failed search.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> answer(body.IsEmpty() ? nullptr : cJSON_Parse(body),
                                                           &cJSON_Delete);
    if (!answer || !cJSON_IsObject(answer.get())) return Fail("Recherche Club KLE Impossible !");
    const cJSON* errors = cJSON_GetObjectItemCaseSensitive(answer.get(), "erreur");
    if (!errors) return Fail("Echange Connexion Internet Impossible !");
    // The count may come as a number or as text, so 2 and "2" both report two errors; a member of
    // another type counts as 0. A missing member was already refused above.
    const int count = cJSON_IsNumber(errors) ? errors->valueint
                      : cJSON_IsString(errors) && errors->valuestring ? std::atoi(errors->valuestring) : 0;
    if (count > 0) {
      Line("*** Nombre d'erreurs = " + FormatInt("%-d", count) + " ***", true);
      const cJSON* messages = cJSON_GetObjectItemCaseSensitive(answer.get(), "msg_erreur");
      const cJSON* message = nullptr;
      cJSON_ArrayForEach(message, messages) {
        CString text;
        // A message that is not a string still takes a line, left empty.
        if (cJSON_IsString(message) && message->valuestring) RepairUtf8Text(message->valuestring, text);
        Line(text, true);
      }
      return End(nullptr);
    }
    // Without a pistara member the loop in Pupils finds nothing and the result is an empty table,
    // not a failure.
    return End(Pupils(cJSON_GetObjectItemCaseSensitive(answer.get(), "pistara")));
  }

 private:
  CVirtualPistara* Fail(const CString& text) {
    Line(text, true);
    return End(nullptr);
  }

  std::unique_ptr<CVirtualPistara> Pupils(const cJSON* pupils) {
    auto table = std::make_unique<CVirtualPistara>(m_base);
    table->AddColumn(new CSqlField(new CSqlString, "Key_Open"));
    table->AddColumn(new CSqlField(new CSqlString, "Code_coureur"));
    table->AddColumn(new CSqlField(new CSqlLong, "An"));
    CSqlRecord& record = table->GetRecord();
    // Member of the answer, then column of the table; the names differ for Pts and Adresse.
    const std::pair<const char*, const char*> members[] = {
        {"Code_coureur", "Code_coureur"}, {"Key_Open", "Key_Open"}, {"Nom", "Nom"},       {"Prenom", "Prenom"},
        {"Sexe", "Sexe"},                 {"Pts", "Point"},         {"Email", "Email"},   {"Adresse", "Adresse1"},
        {"Code_postal", "Code_postal"},   {"Ville", "Ville"},       {"Pays", "Pays"},     {"Tel", "Tel"},
        {"Fax", "Fax"}};
    const cJSON* pupil = nullptr;
    cJSON_ArrayForEach(pupil, pupils) {
      // One record serves all the pupils, so it is emptied first: a member missing from this pupil
      // would otherwise keep the previous one's value.
      record.SetNullAll(true);
      for (const auto& [member, column] : members) {
        CString text;
        if (MemberText(pupil, member, text)) SetFieldText(record, column, text);
      }
      CString year;
      // Only a text holding a whole number is accepted; otherwise An and Naissance stay null.
      if (MemberText(pupil, "An", year) && IsWholeNumber(year)) {
        SetFieldText(record, "An", year);
        if (HasField(record, "Naissance")) {
          // Only the year is known, so the birth date is set to its first day: "2012" gives 1
          // January 2012.
          CSqlDate date(std::atoi(year), 1, 1);
          record.GetValue("Naissance")->FromString(date.StorageText());
        }
      }
      const CString competitor = FieldText(record, "Code_coureur");
      // Code is derived from the competitor code: KLE123 gives 123, VSN0456 gives L0456, and any
      // other code is taken whole, each then passed to NormalizeMemberCode.
      CString code = competitor;
      if (competitor.Left(3) == "KLE")
        code = competitor.Mid(3);
      else if (competitor.Left(3) == "VSN")
        code = "L" + competitor.Mid(3);
      NormalizeMemberCode(m_base, code);
      SetFieldText(record, "Code", code);
      table->AddRow(&record);
    }
    return table;
  }

  CBase* m_base;
  ClubSiteSearchLog* m_log;
  CGridCtrlMessage* m_window;
};

}  // namespace

CVirtualPistara* SearchClubSitePupils(CWnd* parent, CBase* base, const CSqlTable& criteria, ClubSiteSearchLog* log) {
  Search search(parent, base, log);
  return search.Run(criteria);
}
