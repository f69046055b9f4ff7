// The selected competitors sent one by one to the ski-school organisation's
// technical host, which registers them as participants and answers their
// state, federation number and e-mail address, written back here. The first
// refusal ends the run; those before it stay synchronised.
#include <cjson/cJSON.h>

#include <memory>

#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "competitors/entry/ConcurWeb.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/cp1252.h"
#include "platform/net/HttpClient.h"
#include "sql/SqlEngine.h"
#include "sql/SqlRecord.h"
#include "sql/registry/SqlDriver.h"
#include "ui/dialogs/GridCtrlMessage.h"

namespace {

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

struct SyncReply {
  bool success = false;
  CString msg = "Erreur Echange Connexion ...";
  CString email, etat, matricVsn;
};

SyncReply ReadReply(const CString& body) {
  SyncReply reply;
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> doc(body.IsEmpty() ? nullptr : cJSON_Parse(body), &cJSON_Delete);
  if (!doc || !cJSON_IsObject(doc.get())) return reply;
  auto text = [&](const char* name, CString& out) {
    const cJSON* item = cJSON_GetObjectItem(doc.get(), name);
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

bool Fail(CGridCtrlMessage* window, const CString& line) {
  concur_web::ErrorLine(window, line);
  concur_web::ErrorLine(window, U("Traitement Annulé ..."));
  window->SetFinished(true);
  return false;
}

}  // namespace

// One competitor's exchange; false ends the run.
static bool SyncParticipant(int row, CConcur& dialog, CGridCtrlMessage* window) {
  CSqlTable* table = dialog.Resultat();
  CSqlTable* adresse = dialog.Adresse();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!table || !adresse || !engine) return false;
  table->LoadRow(row);
  dialog.LoadResultatAdresse();
  CHttpClient client;
  const CString host = concur_web::TechnicalHost();
  if (host.IsEmpty() || !client.Connect(host, concur_web::kUserAgent)) return Fail(window, "Connexion Internet Impossible !");
  const CSqlRecord& record = table->GetRecord();
  client.AddPostArgument("Code_epreuve", RaceCode(dialog.m_regroupement).GetString());
  const std::pair<const char*, const char*> fields[] = {
      {"Code_coureur", "Code_coureur"}, {"Nom", "Nom"},       {"Prenom", "Prenom"}, {"Sexe", "Sexe"},
      {"An", "An"},                     {"Categ", "Categ"},   {"Nation", "Nation"}, {"Comite", "Comite"},
      {"Club", "Club"},                 {"Ecole", "Equipe"},  {"Kle", "Centre"},    {"Point", "Point"},
      {"Critere", "Critere"}};
  for (const auto& [name, column] : fields) client.AddPostArgument(name, RecordText(record, column).GetString());
  client.AddPostArgument("Email", RecordText(adresse->GetRecord(), "Email").GetString());
  client.AddPostArgument("Moniteur", RecordText(record, "Moniteur").GetString());
  CString body;
  if (client.Request("/resultat/echange/orpaxi/synchro_participant.php") && client.GetStatusCode() >= 200 &&
      client.GetStatusCode() <= 299)
    ReadHttpResponse(client, body);
  client.Close();
  const SyncReply reply = ReadReply(body);
  if (!reply.success) return Fail(window, reply.msg);

  ConcurCellChanges changes(table);
  if (!changes.SetText(row, "Distance", reply.etat) || !changes.SetText(row, "Ordre_niveau", reply.matricVsn))
    return Fail(window, U("Réponse du site non valide pour ") + CompetitorLabel(*table, row));
  CString error;
  if (!WriteConcurStatements(engine, changes.Writes(std::atoi(dialog.GetEventCode()), engine), &error))
    return Fail(window, U("Ecriture impossible : ") + error);
  changes.Apply();

  CString email = reply.email;
  email.Trim();
  const CString stored = RecordText(adresse->GetRecord(), "Email");
  if (email.Find('@') > 0 && stored.Find('@') < 0) {
    CSqlRecord& address = adresse->GetRecord();
    address.SetString("Code_evenement", dialog.GetEventCode());
    address.SetString("Code_coureur", table->GetString("Code_coureur", row));
    address.SetString("Email", email);
    if (!engine->Save(adresse, -1)) return Fail(window, U("Ecriture de l'adresse impossible pour ") + CompetitorLabel(*table, row));
  }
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
  auto* window = new CGridCtrlMessage(this, "Synchronisation des Participants ORPAXI => WEB ...");
  const int count = rows.GetSize();
  window->AddLine(Progress(0, count));
  for (int i = 0; i < count; ++i) {
    if (!SyncParticipant(static_cast<int>(rows[i]), *this, window)) break;
    window->ModifyLine(Progress(i + 1, count));
    window->PumpMessages();
  }
  window->ReleaseOwner();
  window->SetFinished(true);
  SetFocus();
}
