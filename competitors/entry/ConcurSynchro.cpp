// The selected competitors sent one by one to the ski-school organisation's
// technical host, which registers them as participants and answers their
// state, federation number and e-mail address, written back here. The first
// refusal ends the run; those before it stay synchronised, their answers
// written in one transaction at the end.
#include <cjson/cJSON.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "competitors/entry/ConcurSql.h"
#include "competitors/entry/ConcurWeb.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "platform/net/HttpClient.h"
#include "results/WriteBack.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/registry/SqlDriver.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

using concur_sql::Int;
using concur_sql::Quoted;

CString U(const char* utf8) { return CString(cp1252::FromUtf8(utf8).c_str()); }

CString RaceCode(const CString& regroupement) {
  if (regroupement.Left(3) == "ORV") return "ORV";
  if (regroupement == "NCROS") return "NSC";
  if (regroupement == "FORMATION") return "FRM";
  if (regroupement == "FRM_NOR") return "FRMN";
  return "???";
}

CString Progress(int done, int count) {
  CString text;
  text.Format("Synchronisation Participant %-d / %-d", done, count);
  return text;
}

// Starts as a refusal with a general message, so a body that can't be read needs no case of its
// own: Fail shows this msg.
struct SyncReply {
  bool success = false;
  CString msg = "Erreur Echange Connexion ...";
  CString email, etat, matricVsn;
};

SyncReply ReadReply(const CString& body) {
  SyncReply reply;
  // An empty body is not handed to the parser, and cJSON_Delete frees the document on every way
  // out.
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> doc(body.IsEmpty() ? nullptr : cJSON_Parse(body), &cJSON_Delete);
  if (!doc || !cJSON_IsObject(doc.get())) return reply;
  auto text = [&](const char* name, CString& out) {
    const cJSON* item = cJSON_GetObjectItem(doc.get(), name);
    // A member that is missing or not a text leaves the field as it was, which keeps the general
    // message when the host gives none.
    if (cJSON_IsString(item) && item->valuestring) RepairUtf8Text(item->valuestring, out);
  };
  text("msg", reply.msg);
  text("email", reply.email);
  text("etat", reply.etat);
  text("matric_vsn", reply.matricVsn);
  // Only a number 0 says the site took the participant.
  const cJSON* erreur = cJSON_GetObjectItem(doc.get(), "erreur");
  reply.success = cJSON_IsNumber(erreur) && erreur->valuedouble == 0;
  return reply;
}

// The result is false in all cases so that SyncParticipant can end with "return Fail(...)", which
// stops the caller's loop.
bool Fail(CGridCtrlMessage* window, const CString& line) {
  concur_web::ErrorLine(window, line);
  concur_web::ErrorLine(window, U("Traitement Annulé ..."));
  window->SetFinished(true);
  return false;
}

}  // namespace

// What the answers bring, written back once the run ends: the states and
// numbers, and the addresses that had none, in one transaction for them all
// rather than a write per answer.
struct SyncWrites {
  explicit SyncWrites(CSqlTable* table) : changes(table) {}
  // Holds the new cell values until the database has accepted them; Apply comes after the write.
  ConcurCellChanges changes;
  std::map<std::string, CString> stored;  // the event's e-mail addresses, by code
  // Tells a row with an empty address, which needs an Update, from no row at all, which needs an
  // Insert. The stored map can't tell them apart, since it gains codes during the run.
  std::set<std::string> withAddress;      // the codes that have an address row
  std::vector<std::pair<CString, CString>> emails;
};

// One competitor's exchange; false ends the run.
static bool SyncParticipant(int row, CConcur& dialog, CGridCtrlMessage* window, SyncWrites& writes) {
  CSqlTable* table = dialog.Resultat();
  if (!table) return false;
  // The fields below are read from the table's current record, so the row has to be loaded first.
  table->LoadRow(row);
  CHttpClient client;
  const CString host = concur_web::TechnicalHost();
  if (host.IsEmpty() || !client.Connect(host, concur_web::kUserAgent)) return Fail(window, "Connexion Internet Impossible !");
  const CSqlRecord& record = table->GetRecord();
  const CString code = RecordText(record, "Code_coureur");
  // Looked up with find because [] would add an empty entry for an unknown code.
  const auto known = writes.stored.find(code.str());
  const CString stored = known == writes.stored.end() ? CString() : known->second;
  client.AddPostArgument("Code_epreuve", RaceCode(dialog.m_regroupement).GetString());
  // Name sent, then column read; they differ for Ecole, read from Equipe, and Kle, read from
  // Centre.
  const std::pair<const char*, const char*> fields[] = {
      {"Code_coureur", "Code_coureur"}, {"Nom", "Nom"},       {"Prenom", "Prenom"}, {"Sexe", "Sexe"},
      {"An", "An"},                     {"Categ", "Categ"},   {"Nation", "Nation"}, {"Comite", "Comite"},
      {"Club", "Club"},                 {"Ecole", "Equipe"},  {"Kle", "Centre"},    {"Point", "Point"},
      {"Critere", "Critere"}};
  for (const auto& [name, column] : fields) client.AddPostArgument(name, RecordText(record, column).GetString());
  client.AddPostArgument("Email", stored.GetString());
  client.AddPostArgument("Moniteur", RecordText(record, "Moniteur").GetString());
  CString body;
  // A failed request or a status outside 200 to 299 leaves the body empty, and ReadReply turns
  // that into a refusal.
  if (client.Request("/resultat/echange/orpaxi/synchro_participant.php") && client.GetStatusCode() >= 200 &&
      client.GetStatusCode() <= 299)
    ReadHttpResponse(client, body);
  client.Close();
  const SyncReply reply = ReadReply(body);
  if (!reply.success) return Fail(window, reply.msg);

  // The state goes into the Distance column and the federation number into Ordre_niveau. Nothing
  // reaches the database here; WriteSyncAnswers does that after the loop.
  if (!writes.changes.SetText(row, "Distance", reply.etat) ||
      !writes.changes.SetText(row, "Ordre_niveau", reply.matricVsn))
    return Fail(window, U("Réponse du site non valide pour ") + CompetitorLabel(*table, row));
  CString email = reply.email;
  email.Trim();
  // The address is taken if something stands before the '@' ("@b" gives position 0 and is dropped)
  // and none is known yet, so an address on record is not replaced.
  if (email.Find('@') > 0 && stored.Find('@') < 0) {
    writes.emails.emplace_back(code, email);
    // Remembered at once: a second selected row with the same code then sends this address and
    // queues no second write.
    writes.stored[code.str()] = email;
  }
  return true;
}

// The answers' writes; false, told in the window, when the database refused.
static bool WriteSyncAnswers(CConcur& dialog, CGridCtrlMessage* window, SyncWrites& writes) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // Nothing collected counts as success, for example when the first competitor was refused.
  if (!engine || (writes.changes.IsEmpty() && writes.emails.empty())) return true;
  const int event = std::atoi(dialog.GetEventCode());
  SqlWrites all = writes.changes.Writes(event, engine);
  CompetitorUpdate updates("Resultat_Adresse", {"Email"}, "Code_evenement = " + Int(event));
  // Codes that have an address row are updated here; the loop further down inserts a row for the
  // others.
  for (const auto& [code, email] : writes.emails)
    if (writes.withAddress.count(code.str())) updates.Add(code, {Quoted(email)});
  all.Add(updates.Writes(engine));
  for (const auto& [code, email] : writes.emails)
    if (!writes.withAddress.count(code.str()))
      all.Add("Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Email) Values (" + Int(event) + ", " +
              Quoted(code) + ", " + Quoted(email) + ")");
  CString error;
  if (!WriteConcurStatements(engine, all, &error)) {
    concur_web::ErrorLine(window, U("Ecriture impossible : ") + error);
    return false;
  }
  writes.changes.Apply();
  return true;
}

void CConcur::SyncParticipantsToClubSite() {
  CDWordArray rows;
  m_grid.GetSelectedVisibleRows(rows);
  if (rows.GetSize() == 0) {
    ShowMessageBox(U("Aucune ligne sélectionnée !"), "Information Concurrent");
    return;
  }
  CString question;
  question.Format(U("Confirmation de la synchronisation pour les %-d concurrents sélectionnés ? ").GetString(),
                  rows.GetSize());
  if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!Resultat() || !engine) return;
  SyncWrites writes(Resultat());
  // The event's addresses, read once.
  std::unique_ptr<CSqlTable> addresses(engine->SelectTable(
      "Select Code_coureur, Email From Resultat_Adresse Where Code_evenement = " + Int(std::atol(m_codeEvenement))));
  for (int r = 0; addresses && r < addresses->GetNbRows(); ++r) {
    writes.withAddress.insert(addresses->GetStringAt(0, r).str());
    // If a code has several address rows, the last one read stays.
    writes.stored[addresses->GetStringAt(0, r).str()] = addresses->GetStringAt(1, r);
  }
  auto* window = new CGridCtrlMessage(this, "Synchronisation des Participants ORPAXI => WEB ...");
  const int count = rows.GetSize();
  window->AddLine(Progress(0, count));
  // After a refusal the answers already collected are still written; the flag keeps the cancelled
  // line, which Fail has shown by then, from appearing twice.
  bool stopped = false;
  for (int i = 0; i < count; ++i) {
    stopped = !SyncParticipant(static_cast<int>(rows[i]), *this, window, writes);
    if (stopped) break;
    // The counter moves after a competitor is accepted: a refusal of the third of five leaves "2 /
    // 5".
    window->ModifyLine(Progress(i + 1, count));
    window->PumpMessages();
  }
  // Those answered before a refusal stay synchronised.
  if (!WriteSyncAnswers(*this, window, writes) && !stopped)
    concur_web::ErrorLine(window, U("Traitement Annulé ..."));
  window->ReleaseOwner();
  window->SetFinished(true);
  m_grid.Refresh();
  SetFocus();
}
