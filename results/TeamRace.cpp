// The school-sport team race: a relay copy of the event made from an
// aggregated group ranking, one team per group with its first four members
// as legs A to D, starting at its aggregated time in whole seconds.
#include <memory>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// Sizes the letters below, the leg columns and the loop that writes members, so a change here
// needs as many letters.
constexpr int kLegs = 4;
const char* const kLegLetters[kLegs] = {"A", "B", "C", "D"};

// An empty work table of a cached table's columns, for its inserts.
std::unique_ptr<CSqlTable> WorkTableOf(CBase& base, const char* name) {
  // Null when the base has no such table; CreateUnssTeamRace checks its three work tables before
  // filling any.
  CSqlTable* cached = base.GetTable(name);
  return cached ? std::make_unique<CSqlTable>(*cached, false) : nullptr;
}

// For columns that a base's table may lack: the text is then dropped without an error.
void SetIfColumn(CSqlRecord& record, const char* column, const char* text) {
  if (record.Find(column) >= 0) record.SetString(column, text);
}

}  // namespace

// Copies the event, turns the copy's races into relays, fills three work tables in memory from
// this table's rows, then inserts them. True only when every step succeeded; the base is left on
// the source event either way.
bool CSqlTableChrono::CreateUnssTeamRace() {
  if (!m_base) return false;
  CSqlEngine* engine = m_base->GetEngine();
  if (!engine) return false;
  const int source = m_base->GetCodeEvenement();
  auto report = [](const CString& reason) {
    AfxMessageBox("Création de l'épreuve par équipe annulée, rien n'a été écrit : "_w + reason, MB_OK);
    return false;
  };

  // One transaction for the copy and every team; inside a caller's own
  // transaction the caller decides.
  const bool own = engine->GetTransactionCount() == 0;
  if (own && !engine->Begin())
    return report("cette base ne peut pas annuler une création interrompue (pas de transaction)."_w);
  // For use once the transaction question is settled. The rollback comes before the reloads, so
  // that they read the base without the abandoned copy.
  auto fail = [&](const CString& reason) {
    if (own) engine->Rollback();
    m_base->LoadEvenement(source);
    m_base->LoadEpreuves(source);
    return report(reason);
  };

  // The source is loaded again before the code is tested, so that success and failure both go on
  // from it; a negative code means no copy.
  const int code = m_base->CopyEvenement(source, -1, false, false);
  m_base->LoadEvenement(source);
  m_base->LoadEpreuves(source);
  if (code < 0) return fail("la copie de l'événement a échoué."_w);
  if (!engine->Execute("Update Epreuve Set Code_discipline = 'RELAIS' Where Code_evenement = " +
                       FormatInt("%-d", code)))
    return fail("les épreuves de l'événement "_w + FormatInt("%-d", code) +
                " n'ont pas pu passer en relais.");

  // A missing table is found only after the copy, hence the exit through fail, which undoes the
  // copy when the transaction is ours.
  auto resultats = WorkTableOf(*m_base, "Resultat");
  auto manches = WorkTableOf(*m_base, "Resultat_Manche");
  auto equipes = WorkTableOf(*m_base, "Resultat_Equipe");
  if (!resultats || !manches || !equipes) return fail("une table des résultats manque."_w);

  const int equipe = FindColumn("Equipe");
  const int sexe = FindColumn("Sexe");
  const int categ = FindColumn("Categ");
  const int tps = FindColumn("@AGG_TPS");
  struct Leg {
    int nom, prenom, sexe, categ;
  };
  Leg legs[kLegs];
  for (int k = 0; k < kLegs; ++k) {
    // The columns count members from 1: leg A (k = 0) reads "@AGG_1_1_Nom", leg D "@AGG_1_4_Nom".
    const CString prefix = "@AGG_1_" + FormatInt("%-d", k + 1) + "_";
    legs[k] = {FindColumn(prefix + "Nom"), FindColumn(prefix + "Prenom"), FindColumn(prefix + "Sexe"),
               FindColumn(prefix + "Categ")};
  }

  CSqlRecord& resultat = resultats->GetRecord();
  CSqlRecord& manche = manches->GetRecord();
  CSqlRecord& membre = equipes->GetRecord();
  for (int row = 0; row < GetNbRows(); ++row) {
    // Team code and bib follow the row order: the first row becomes EQU1 with bib 1. The three
    // tables share this code, which ties their rows together.
    const int n = row + 1;
    const CString team = "EQU" + FormatInt("%-d", n);

    // The record serves every team, so it is cleared first; otherwise a column not set below would
    // keep the previous team's value.
    resultat.SetNullAll(true);
    resultat.SetLong("Code_evenement", code);
    resultat.SetString("Code_coureur", team);
    resultat.SetLong("Dossard", n);
    SetIfColumn(resultat, "Nom", GetStringAt(equipe, row));
    SetIfColumn(resultat, "Sexe", GetStringAt(sexe, row));
    SetIfColumn(resultat, "Categ", GetStringAt(categ, row));
    resultats->AddRow();

    manche.SetNullAll(true);
    manche.SetLong("Code_evenement", code);
    manche.SetString("Code_coureur", team);
    manche.SetLong("Code_manche", 1);
    const int32_t time = tps >= 0 ? GetLongAt(tps, row) : 0;
    // Milliseconds are cut, not rounded: 83456 becomes 83000. Zero and negative values pass
    // unchanged.
    if (manche.Find("Heure_depart") >= 0)
      manche.SetLong("Heure_depart", time >= 1 ? time / 1000 * 1000 : time);
    manches->AddRow();

    // Cleared once per team, not per leg: the event and team codes carry over, and each leg
    // overwrites the other columns.
    membre.SetNullAll(true);
    membre.SetLong("Code_evenement", code);
    membre.SetString("Code_coureur", team);
    for (int k = 0; k < kLegs; ++k) {
      // The member's Nom takes both names; the trim removes the space left when one is empty. A
      // leg with no names still gets its row and letter.
      CString nom = GetStringAt(legs[k].nom, row) + " " + GetStringAt(legs[k].prenom, row);
      nom.Trim();
      membre.SetString("Numero", kLegLetters[k]);
      SetIfColumn(membre, "Nom", nom);
      SetIfColumn(membre, "Prenom", GetStringAt(legs[k].prenom, row));
      SetIfColumn(membre, "Sexe", GetStringAt(legs[k].sexe, row));
      SetIfColumn(membre, "Categ", GetStringAt(legs[k].categ, row));
      equipes->AddRow();
    }
  }
  // The first database writes of the teams; a refusal at the second or third table also undoes the
  // earlier ones through fail.
  for (CSqlTable* table : {resultats.get(), manches.get(), equipes.get()})
    if (!engine->InsertAll(table))
      return fail("les équipes n'ont pas pu être écrites dans "_w + table->GetName() + ".");
  if (own && !engine->Commit()) return fail("l'enregistrement final a échoué."_w);

  AfxMessageBox(FormatInt("L'épreuve par Equipe n°%-d a été crée !"_w, code), MB_OK);
  return true;
}
