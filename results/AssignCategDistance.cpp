// Competitors copied into another event by birth year, sex and distance,
// with placeholders for the places left.
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "frame/Counters.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

// Walks this table in row order and copies each row that fits into a batch for the event, numbered
// from 1 up to the number of places. Placeholders then take the remaining places, and both kinds
// are saved together. A sexe of "T" admits every row whatever its sex, and an empty distance
// admits every distance. Without a base, table or engine there is nothing to do and the result is
// true.
bool CSqlTableChrono::AssignCategDistance(int anMin, int anMax, const char* sexe,
                                          const char* distance, int places, int evenement,
                                          int firstBib) {
  if (!m_base) return true;
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlEngine* engine = m_base->GetEngine();
  if (!resultat || !engine) return true;
  // The copies and placeholders gathered, then saved in one batch.
  CSqlTable rows(*resultat, false);
  rows.RemoveAllRows();
  // An empty batch counts as saved, so finding nobody is not a failure.
  const auto save = [&] { return rows.GetNbRows() == 0 || engine->SaveAll(&rows); };
  // This is the batch's own current record, which each AddRow appends: values set once before a
  // loop carry over to every row added in it.
  CSqlRecord& record = rows.GetRecord();
  const CString sexeText = sexe ? sexe : "";
  const CString distanceText = distance ? distance : "";
  const int an = FindColumn("An");
  const int sexeColumn = FindColumn("Sexe");
  const int distanceColumn = FindColumn("Distance");

  int k = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t year = GetLongAt(an, row);
    if (year < anMin || year > anMax) continue;
    if (sexeText != "T" && GetStringAt(sexeColumn, row) != sexeText) continue;
    if (!distanceText.IsEmpty() && GetStringAt(distanceColumn, row) != distanceText) continue;
    LoadRow(row);
    // The copy brings the source row's event code along, so the new event has to be set after it.
    record.CopyValuesByName(GetRecord());
    record.SetLong("Code_evenement", evenement);
    // With 2 places, the third match makes k 3 and ends here with two rows in the batch; its
    // values are loaded but never added.
    if (++k > places) return save();
    record.SetLong("Rang", k);
    // A first bib of 101 gives 101, 102, 103; with 0 the copied bib stays.
    if (firstBib > 0) record.SetLong("Dossard", firstBib + k - 1);
    rows.AddRow();
  }
  if (k >= places) return save();

  // The places left are held by placeholders.
  record.SetNullAll(true);
  record.SetLong("Code_evenement", evenement);
  // Integer division: 2008 and 2011 give 2009.
  const int32_t year = (anMin + anMax) / 2;
  record.SetLong("An", year);
  record.SetString("Sexe", sexeText.Left(1) == "F" ? "F" : "M");
  if (record.Find("Distance") >= 0) record.SetString("Distance", distanceText);
  CSqlTable* categories = m_base->GetTableCategorieBase();
  if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
    m_base->LoadCategoriesTypeCEpreuve(epreuve->GetRecord());
  for (int c = 0; categories && c < categories->GetNbRows(); ++c) {
    const CString categorieSexe = categories->GetString("Sexe", c);
    if (categorieSexe == "M" && sexeText != "M") continue;
    if (categorieSexe == "F" && sexeText != "F") continue;
    if (categories->GetLong("An_min", c) <= year && year <= categories->GetLong("An_max", c)) {
      record.SetString("Categ", categories->GetString("Code", c));
      break;
    }
  }
  // Without a new counter value the code could be another entry's, which
  // the save would overwrite: no placeholder then.
  const std::vector<int> counters = NewCompteurs(*m_base, places - k);
  for (size_t i = 0; i < counters.size(); ++i) {
    const int place = k + 1 + static_cast<int>(i);
    record.SetLong("Rang", place);
    // Bibs carry on from the copied rows: with a first bib of 101, place 4 gets 104. Without one
    // it gets 1004.
    record.SetLong("Dossard", firstBib < 1 ? place + 1000 : firstBib + place - 1);
    record.SetString("Code_coureur", FormatInt("EXT%-d", counters[i] + GetVolumeIdNumber()));
    record.SetString("Nom", "...");
    rows.AddRow();
  }
  return save();
}

