// The Nordic and jumping race penalty: the three lowest list points among
// the first five eligible finishers, divided by 3.75 and bounded.
#include <cmath>
#include <cstdlib>

#include "frame/Base.h"
#include "points/Penalty.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"

// Settles the race and its bounds first, since the flat value is needed while the results are
// walked, then collects the finishers, marks the three that count and bounds the quotient. The
// current Epreuve record is shared state: selecting the race moves it, and the level, the sex and
// the later write-back all read it from there. The finishers table is sorted by "3Best" to choose
// and sum, then back to rank order. Too few finishers end the calculation before the sum, with the
// penalties at zero.
NordicPenalty::NordicPenalty() = default;
NordicPenalty::NordicPenalty(NordicPenalty&&) noexcept = default;
NordicPenalty& NordicPenalty::operator=(NordicPenalty&&) noexcept = default;
NordicPenalty::~NordicPenalty() = default;

namespace {

// A missing column reads as empty text, so the comparisons made on it simply fail.
CString RecordText(const CSqlRecord& record, const char* name) {
  return record.Find(name) >= 0 ? record.GetString(name) : CString();
}

// A level column read as an integer; a null or missing cell keeps the value.
void LevelValue(const CSqlRecord& level, const char* name, double& value) {
  const int i = level.Find(name);
  if (i >= 0 && !level.IsNullAt(i)) value = level.GetLong(name);
}

// The race of the table's category, sex and distance into the Epreuve record.
void SelectRace(CBase& base, const CSqlTableChrono& results) {
  CSqlTable* epreuve = base.GetTable("Epreuve");
  if (!epreuve) return;
  const int code = epreuve->GetRecord().GetLong("Code_evenement");
  base.LoadEpreuves(code);
  const int categ = epreuve->FindColumn("Code_categorie"), sexe = epreuve->FindColumn("Sexe"),
            distance = epreuve->FindColumn("Distance");
  for (int row = 0; row < epreuve->GetNbRows(); ++row) {
    // All three texts must be equal and the first match wins; without a match no row is loaded
    // here.
    if (epreuve->GetStringAt(categ, row) == results.m_categ && epreuve->GetStringAt(sexe, row) == results.m_sexe &&
        epreuve->GetStringAt(distance, row) == results.m_distance) {
      epreuve->LoadRow(row);
      return;
    }
  }
}

}  // namespace

bool ReadTypedPenalty(const char* text, double& value) {
  CString typed(text ? text : "");
  typed.Trim();
  // A decimal comma, as typed on a French keyboard.
  typed.Replace(',', '.');
  if (typed.IsEmpty()) return false;
  char* end = nullptr;
  const double read = std::strtod(typed.GetString(), &end);
  // The whole text must be consumed: "35x" stops at the x, and "1,234.5" has become "1.234.5" and
  // stops at the second point. Infinity and "nan" parse but are refused here. The caller's value
  // is written on success alone.
  if (!end || *end != '\0' || !std::isfinite(read)) return false;
  value = read;
  return true;
}

NordicPenalty ComputeNordicPenalty(CSqlTableChrono& results, const CString& appliedText) {
  NordicPenalty penalty;
  CBase* base = results.GetBase();
  CSqlTable* epreuve = base ? base->GetTable("Epreuve") : nullptr;
  CString entite, activite;
  if (epreuve) {
    // Entity and activity are read before the race is selected, because that step can change the
    // current record.
    entite = RecordText(epreuve->GetRecord(), "Code_entite");
    activite = RecordText(epreuve->GetRecord(), "Code_activite");
    if (!results.m_categ.IsEmpty()) {
      SelectRace(*base, results);
      penalty.writes = true;
    }
  }
  penalty.activite = activite;

  penalty.maxFlat = 300;
  penalty.minimum = 0;
  if (activite == "SAUT" || activite == "CN") penalty.minimum = 20;
  // Tested after the jumping activities, so a "SAUT" race of "VSN" starts from 5 and not 20. The
  // level's own figures, read below, then replace these defaults where they are filled in.
  if (entite == "VSN") penalty.minimum = 5;
  penalty.maximum = 900;
  if (epreuve && base->GetCodeEntite() == "VSN" && base->LoadNiveauEpreuve(epreuve->GetRecord())) {
    const CSqlRecord& level = base->GetTable("Niveau")->GetRecord();
    LevelValue(level, "Pen_min", penalty.minimum);
    LevelValue(level, "Pen_max", penalty.maximum);
    LevelValue(level, "Note_forfaitaire", penalty.maxFlat);
  }

  results.Sort("Clt ASC, Point");
  penalty.finishers = std::make_unique<CSqlTableChrono>(results, false);
  CSqlTableChrono& finishers = *penalty.finishers;
  finishers.AddColumn(new CSqlField(new CSqlDouble, "3Best"));
  const int code = results.FindColumn("Code_coureur"), point = results.FindColumn("Point"),
            tps = results.FindColumn("Tps");
  // Rows skipped for their origin still use up the ten places: with six of them among the first
  // ten, at most four finishers are left and a men's race ends as kNotFive.
  for (int row = 0; row < results.GetNbRows() && row < 10 && finishers.GetNbRows() < 5; ++row) {
    const CString origine = code >= 0 ? results.GetStringAt(code, row).Left(3) : CString();
    if (origine != entite && !(origine == "IFO" && entite == "FIS")) continue;
    // The cap comes before LoadRow, so the record copied into the finishers already holds the
    // capped points.
    if (point >= 0 && (results.IsNullAt(point, row) || results.GetDoubleAt(point, row) > penalty.maxFlat))
      results.SetDoubleAt(point, row, penalty.maxFlat);
    if (CSqlTableChrono::TimeAt(results, tps, row) < 1) break;
    results.LoadRow(row);
    finishers.AddRow(&results.GetRecord());
  }

  const bool women = epreuve && RecordText(epreuve->GetRecord(), "Sexe") == "F";
  if (!women && finishers.GetNbRows() < 5) penalty.outcome = NordicPenalty::kNotFive;
  if (women && finishers.GetNbRows() < 3) penalty.outcome = NordicPenalty::kNotThree;
  if (penalty.outcome != NordicPenalty::kComputed) return penalty;

  const int best = finishers.FindColumn("3Best"), bestPoint = finishers.FindColumn("Point");
  for (int row = 0; row < finishers.GetNbRows(); ++row) {
    if (bestPoint >= 0 && !finishers.IsNullAt(bestPoint, row))
      finishers.SetDoubleAt(best, row, finishers.GetDoubleAt(bestPoint, row));
  }
  finishers.Sort("3Best");
  // The sum below has to be taken while this order holds, the three lowest being the first rows.
  // Points 30, 12, 45, 20 and 25 keep 12, 20 and 25, a sum of 57, and 57 / 3.75 = 15.2.
  for (int row = 3; row < finishers.GetNbRows(); ++row) finishers.SetNullAt(best, row);
  for (int row = 0; row < 3 && row < finishers.GetNbRows(); ++row)
    if (!finishers.IsNullAt(best, row)) penalty.sum += finishers.GetDoubleAt(best, row);
  finishers.Sort("Clt ASC");

  double calculated = penalty.sum / 3.75;
  // Unlike the alpine penalty, the calculated value itself is bounded: 15.2 becomes 20 under a
  // minimum of 20.
  if (calculated < penalty.minimum) calculated = penalty.minimum;
  if (calculated > penalty.maximum) calculated = penalty.maximum;
  penalty.calculated = calculated;
  double typed = 0;
  // A typed value is taken as it stands, without the bounds; empty or unreadable text falls back
  // to the calculated penalty.
  penalty.applied = ReadTypedPenalty(appliedText, typed) ? typed : calculated;
  return penalty;
}
