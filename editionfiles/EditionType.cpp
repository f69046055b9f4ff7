/*
 * Turns the activity, discipline and regroupement codes of a competition into a menu file name,
 * and sorts edition codes into kinds by the words they contain. Both rest on the order of the
 * tests: the name comes from the first test that matches, and the two kind functions walk one
 * table but keep different matches.
 */
#include "editionfiles/EditionType.h"

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "sql/SqlTable.h"

namespace {

// The first race is a relay when its discipline is one of teams.
bool IsRelayRace(CBase& base) {
  CSqlTable* epreuve = base.GetTable("Epreuve");
  if (!epreuve) return false;
  // The first row goes into a separate record, so that the table's own current record is left as
  // it was; with no rows, that record's values are used.
  CSqlRecord record(epreuve->GetRecord());
  if (epreuve->GetNbRows() > 0) epreuve->GetRow(0)->CopyTo(record);
  if (!base.LoadDisciplineEpreuve(record)) return false;
  CSqlTable* discipline = base.GetTable("Discipline");
  if (!discipline) return false;
  CString sexe = discipline->GetRecord().GetString("Sexe");
  return sexe == "R" || sexe == "P";
}

}  // namespace

CString GetEditionType(CBase* base, bool withEventTypes) {
  if (!base) return CString();
  const CString activite = base->GetCodeActivite();
  const CString discipline = base->GetCodeDiscipline();
  const CString regroupement = base->GetCodeRegroupement();
  // Tested before the activity, since a parallel race would otherwise get its activity's name,
  // such as ALPIN for ALP.
  if (withEventTypes) {
    if (base->GetEvenementText("Code_calendrier") == "INS") return "INSCRIPTION";
    if (IsDisciplineParallele(activite, discipline, false)) return "SKIERCROSS";
    if (discipline == "KO-2") return "DUEL";
  }
  if (activite == "KLE") return base->IsEpreuveTestKle() ? "KLE_ZENDRA" : "KLE";
  if (activite == "ALP") return "ALPIN";
  if (activite == "TM") return "TELEMARK";
  if (activite == "FOND") {
    if (regroupement == "NOR.CHA") return "FOND_NC";
    if (regroupement == "POP") return "FOND_POP";
    return IsRelayRace(*base) ? "RELAIS" : "FOND";
  }
  if (activite == "BIATH") return "BIATHLON";
  if (activite == "SAUT") return "SAUT";
  if (activite == "CN") return discipline == "S" ? "SAUT" : "FOND";
  if (activite == "SB") return "SNOWBOARD";
  if (activite == "FS") return "FS";
  if (activite == "ROL") return IsRelayRace(*base) ? "RELAIS" : "ROLLERSKI";
  if (activite == "CHA-CMB") return "CHALLENGE";
  if (activite == "SS") return "VITESSE";
  return CString();
}

namespace {

struct KindWord {
  int kind;
  const char* word;
  bool atStart;
};
// The order decides when a code holds several words: for "EQUIPE_RESULTAT" the menu function stops
// at RESULTAT (4), while the dispatch one goes on to EQUIPE (6).
constexpr KindWord kKindWords[] = {
    {kEditionEtiquette, "ETIQUETTE", false}, {kEditionParticipant, "PARTICIPANT", false},
    {kEditionDepart, "DEPART", false},       {kEditionResultat, "RESULTAT", false},
    {kEditionHomologation, "HOMOLOGATION", false}, {kEditionEquipe, "EQUIPE", true},
    {kEditionGroupe, "GROUPE", true},        {kEditionChrono, "CHRONO", true},
};

bool HasWord(const CString& code, const KindWord& w) {
  // A word marked atStart must open the code, so "RESULTAT_EQUIPE" does not count as an EQUIPE.
  return w.atStart ? code.Find(w.word) == 0 : code.Find(w.word) >= 0;
}

}  // namespace

int GetEditionKindMenu(const char* code) {
  CString c(code ? code : "");
  for (const KindWord& w : kKindWords)
    if (HasWord(c, w)) return w.kind;
  return kEditionOther;
}

int GetEditionKindDispatch(const char* code) {
  CString c(code ? code : "");
  int kind = kEditionOther;
  for (const KindWord& w : kKindWords)
    if (HasWord(c, w)) kind = w.kind;
  return kind;
}
