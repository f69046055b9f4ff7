// The race penalties written into the race records: the cached records take
// the values, then their update statements run in one transaction.
#include <vector>

#include "frame/Base.h"
#include "platform/cp1252.h"
#include "points/Penalty.h"
#include "results/WriteBack.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"

namespace {

constexpr const char* kWriteFailed = "Enregistrement de la pénalité de l'épreuve impossible : "_w;

void SetDoubleOrNull(CSqlRecord& record, const char* name, bool known, double value) {
  if (record.Find(name) < 0) return;
  if (known)
    record.SetDouble(name, value);
  else
    record.SetNull(name);
}

// The update of the table's record by its key; false, with the reason, when
// the table has no key (an update without one would touch every row).
bool UpdateOfRecord(CSqlTable& table, std::vector<CString>& statements, CString* error) {
  if (table.KeyColumnNames().IsEmpty()) {
    if (error) *error = kWriteFailed + CString("la table ") + table.GetName() + " n'a pas de clé."_w;
    return false;
  }
  statements.push_back(BuildUpdateSql(table.GetRecord(), table.GetName(), -1, false) + " " +
                       table.BuildWhereKey(-1));
  return true;
}

bool Run(CBase& base, const std::vector<CString>& statements, CString* error) {
  CString reason;
  if (ExecuteAllOrNothing(base.GetEngine(), statements, &reason)) return true;
  if (error) *error = kWriteFailed + (reason.IsEmpty() ? CString("la base n'a pas répondu."_w) : reason);
  return false;
}

// Both penalties (null when not known) and, when given, the F value into
// the race record, whose update is appended.
bool SetRace(CBase& base, bool known, double calculated, double applied, const int32_t* facteurF,
             std::vector<CString>& statements, CString* error) {
  CSqlTable* epreuve = base.GetTable("Epreuve");
  if (!epreuve) {
    if (error) *error = kWriteFailed + CString("la table Epreuve est absente.");
    return false;
  }
  CSqlRecord& record = epreuve->GetRecord();
  SetDoubleOrNull(record, "Penalite_calculee", known, calculated);
  SetDoubleOrNull(record, "Penalite_appliquee", known, applied);
  if (facteurF && record.Find("Facteur_f") >= 0) record.SetDouble("Facteur_f", *facteurF);
  return UpdateOfRecord(*epreuve, statements, error);
}

}  // namespace

bool WriteAlpinePenalty(CBase& base, const AlpinePenalty& penalty,
                        const AlpinePenaltyParameters& parameters, CString* error) {
  const bool computed = penalty.outcome == AlpinePenalty::kComputed;
  std::vector<CString> statements;
  if (!SetRace(base, computed, penalty.calculated, penalty.applied,
               computed ? &parameters.facteurF : nullptr, statements, error))
    return false;
  if (computed) {
    CSqlTable* alpine = base.GetTable("Epreuve_Alpine");
    if (!alpine) {
      if (error) *error = kWriteFailed + CString("la table Epreuve_Alpine est absente.");
      return false;
    }
    const int code = base.GetCodeEvenement();
    // The alpine row of the race penalised, not of the event's first race.
    const CSqlRecord& race = base.GetTable("Epreuve")->GetRecord();
    const int epreuve = race.Find("Code_epreuve") >= 0 && !race.GetValue("Code_epreuve")->IsNull()
                            ? race.GetLong("Code_epreuve")
                            : 1;
    const bool found = base.LoadEpreuveAlpine(code, epreuve);
    CSqlRecord& record = alpine->GetRecord();
    record.SetDouble("Additif_pena", parameters.adder);
    record.SetDouble("Correction_pena", parameters.correction);
    if (found) {
      if (!UpdateOfRecord(*alpine, statements, error)) return false;
    } else {
      // A race without its alpine row gets one, so the adder is not lost.
      record.SetLong("Code_evenement", code);
      record.SetLong("Code_epreuve", epreuve);
      statements.push_back(BuildInsertHead("Epreuve_Alpine", record, false) +
                           BuildInsertValues(record, false));
    }
  }
  return Run(base, statements, error);
}

bool WriteNordicPenalty(CBase& base, const NordicPenalty& penalty, int32_t facteurF, CString* error) {
  if (!penalty.writes) return true;
  const bool computed = penalty.outcome == NordicPenalty::kComputed;
  std::vector<CString> statements;
  if (!SetRace(base, computed, penalty.calculated, penalty.applied, computed ? &facteurF : nullptr,
               statements, error))
    return false;
  return Run(base, statements, error);
}

bool WriteSnowboardPenalty(CBase& base, bool computed, double calculated, double applied,
                           CString* error) {
  std::vector<CString> statements;
  if (!SetRace(base, computed, calculated, applied, nullptr, statements, error)) return false;
  return Run(base, statements, error);
}
