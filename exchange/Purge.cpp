// Events are deleted by a fixed list of the tables that hold their rows:
// every table keyed by the event's code, so that an event read back after
// its purge finds none of its old rows in the way.
#include "exchange/Purge.h"

#include "exchange/Echange.h"
#include "frame/Base.h"
#include "platform/cp1252.h"
#include "sql/SqlEngine.h"

namespace {

const char* const kTables[] = {
    "Resultat_Adresse",
    "Resultat_Saut",
    "Resultat_Inter",
    "Resultat_Chrono",
    "Depart_Chrono",
    "Resultat_Parallele",
    "Resultat_Equipe",
    "Resultat_Manche",
    "Resultat_Notation",
    "Resultat_Qualif",
    "Resultat_Passage",
    "Resultat_Time",
    "Resultat",
    "Epreuve_Alpine_Manche_Ouvreur",
    "Epreuve_Alpine_Manche",
    "Epreuve_Alpine",
    "Epreuve_Nordique",
    "Epreuve_Intervenant_Fonction",
    "Evenement_Transfert",
    "Epreuve_Transfert",
    "Evenement_Inscription",
    "Evenement_TicketCourse",
    "Evenement_Officiel",
    "Evenement_Contact",
    "Evenement_Parametre",
    "Evenement_Challenge",
    "EpreuveEvenement_Challenge",
    "Epreuve",
    "Evenement",
};

// condition: the text after "Where <column> "; the event row is keyed by Code.
bool Purge(CEchange* job, const CString& condition, const CString& label) {
  CBase* base = job ? job->GetBase() : nullptr;
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return false;
  CQuietEngine quiet(engine);
  const bool own = engine->GetTransactionCount() == 0;
  if (own && !engine->Begin()) {
    job->LogError(label + " impossible : " + engine->GetErrorText());
    return false;
  }
  for (const char* table : kTables) {
    // A table this database does not have holds no rows of the event.
    if (!base->GetTable(table)) continue;
    const CString column = CString(table) == "Evenement" ? "Code" : "Code_evenement";
    engine->ClearErrorText();
    if (!engine->Execute(CString("Delete From ") + table + " Where " + column + condition)) {
      const CString error = engine->GetErrorText();
      if (own) engine->Rollback();
      job->LogError(label + " impossible (" + table + ") : " + error);
      return false;
    }
  }
  if (own && !engine->Commit()) {
    job->LogError(label + " impossible : " + engine->GetErrorText());
    return false;
  }
  return true;
}

}  // namespace

const char* const* PurgeTables(int& count) {
  count = static_cast<int>(sizeof(kTables) / sizeof(kTables[0]));
  return kTables;
}

bool PurgeEvenement(int code, CEchange* job) {
  CString condition, label;
  condition.Format(" = %-d", code);
  label.Format("Suppression de la course n° %-d", code);
  return Purge(job, condition, cp1252::FromUtf8(label.str()).c_str());
}

bool PurgeNegativeEvents(CEchange* job) {
  return Purge(job, " < 0 ", "Suppression du calendrier");
}
