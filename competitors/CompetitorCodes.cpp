#include "competitors/CompetitorCodes.h"

#include <cstdint>
#include <memory>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/cp1252.h"
#include "points/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

CString Int(long long n) {
  CString text;
  text.Format("%lld", n);
  return text;
}

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

// Whether the event has a Resultat row of the code; false also when the
// question could not be asked (`asked` tells).
bool CodeInEvent(CSqlEngine* engine, int event, const CString& code, bool& asked) {
  std::unique_ptr<CSqlTable> found(engine->SelectTable("Select Count(*) Nb From Resultat Where Code_evenement = " +
                                                       Int(event) + " And Code_coureur = " + Quoted(code)));
  asked = found && found->GetNbRows() == 1;
  return asked && found->GetLongAt(0, 0) > 0;
}

}  // namespace

const std::vector<const char*>& CompetitorResultTables() {
  static const std::vector<const char*> tables = {"Resultat",          "Resultat_Manche", "Resultat_Inter",
                                                  "Resultat_Saut",     "Resultat_Notation", "Resultat_Equipe",
                                                  "Resultat_Adresse",  "Resultat_Qualif"};
  return tables;
}

CString NewProvisionalCode(CBase& base, const char* prefix) {
  const int counter = base.NewCompteur();
  if (counter <= 0) return CString();
  const long long number = static_cast<long long>(counter) + static_cast<long long>(GetVolumeIdNumber());
  return CString(prefix) + Int(number);
}

CString CodeRename::Message(const CString& newCode) const {
  if (outcome == Taken)
    return "Code Coureur "_w + newCode + " déjà présent ! \nModification Impossible ..."_w;
  if (outcome == Renamed) return CString();
  if (written.empty()) return "Changement de code impossible : rien n'a été modifié ! "_w;
  CString tables;
  for (const CString& t : written) tables += (tables.IsEmpty() ? "" : ", ") + t;
  return "Changement de code interrompu : seules les tables "_w + tables + " ont été modifiées ! "_w;
}

CodeRename RenameCompetitorCode(CSqlEngine* engine, int event, const CString& oldCode, const CString& newCode,
                                const CString& resultatUpdate) {
  CodeRename result;
  if (!engine || newCode.IsEmpty()) return result;
  if (newCode == oldCode) {
    result.outcome = CodeRename::Renamed;
    return result;
  }
  bool asked = false;
  if (CodeInEvent(engine, event, newCode, asked)) {
    result.outcome = CodeRename::Taken;
    return result;
  }
  if (!asked) return result;

  const CString where = " Where Code_evenement = " + Int(event) + " And Code_coureur = " + Quoted(oldCode);
  std::vector<CString> statements;
  std::vector<CString> tables;
  for (const char* table : CompetitorResultTables()) {
    const bool resultat = CString(table) == "Resultat";
    statements.push_back(resultat && !resultatUpdate.IsEmpty()
                             ? resultatUpdate
                             : CString("Update ") + table + " Set Code_coureur = " + Quoted(newCode) + where);
    tables.push_back(table);
  }
  // The duels name their two competitors in columns of their own.
  for (const char* column : {"Code_coureur", "Code_coureur1", "Code_coureur2"}) {
    statements.push_back(CString("Update Resultat_Parallele Set ") + column + " = " + Quoted(newCode) +
                         " Where Code_evenement = " + Int(event) + " And " + column + " = " + Quoted(oldCode));
    tables.push_back(CString("Resultat_Parallele.") + column);
  }

  if (engine->GetKind() != SqlEngineCloud) {
    if (ExecuteAllOrNothing(engine, statements)) result.outcome = CodeRename::Renamed;
    return result;
  }
  for (size_t i = 0; i < statements.size(); ++i) {
    if (!engine->Execute(statements[i])) return result;
    result.written.push_back(tables[i]);
  }
  result.outcome = CodeRename::Renamed;
  return result;
}
