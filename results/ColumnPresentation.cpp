// Display formats and labels of the results columns, and the intermediate
// times of the current run.
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The type name alone decides, so a column counts as a time whatever it is called.
// ApplyTimeFormatTo and SetChronoFormats both select their columns through this test.
bool IsTimeColumn(const CSqlTable& table, int column) {
  return table.GetTypeNameAt(column) == "chrono";
}

// Every time column of the table takes the format, and compares larger
// first when the format says "%inv".
void ApplyTimeFormatTo(CSqlTable& table, const char* format) {
  // The marker is searched once, anywhere in the format, and the answer holds for the whole table.
  // Each time column then gets a CSqlChronoInv object of its own rather than sharing one.
  const bool inverse = CString(format).Find("%inv") >= 0;
  for (int c = 0; c < table.GetNbColumns(); ++c) {
    if (!IsTimeColumn(table, c)) continue;
    table.SetFormatAt(c, format);
    if (inverse) table.ChangeColumnType(c, new CSqlChronoInv);
  }
}

// A column the table lacks is skipped, so SetColumnLabels can list every label it knows without
// checking which columns are there.
void Label(CSqlTable& table, const char* column, const char* label) {
  if (table.FindColumn(column) >= 0) table.SetLabel(column, label);
}

// The first row of each competitor code of a table.
std::unordered_map<std::string, int> FirstRows(const CSqlTable& table) {
  // emplace keeps the first row of a repeated code and ignores later ones. LoadInterTimes relies
  // on this to find where a competitor's block of rows starts. Without a Code_coureur column the
  // map is empty and no lookup succeeds.
  std::unordered_map<std::string, int> rows;
  const int column = table.FindColumn("Code_coureur");
  if (column < 0) return rows;
  for (int r = 0; r < table.GetNbRows(); ++r) rows.emplace(table.GetStringAt(column, r).str(), r);
  return rows;
}

}  // namespace

// A discipline record or a field that is missing leaves an empty string, and
// GetFormatTempsActivite then chooses with the activity and whatever is known.
CString CSqlTableChrono::GetFormatTemps() {
  CSqlRecord* discipline = GetDisciplineRecord();
  CString format, code;
  if (discipline) {
    if (discipline->Find("Format_temps") >= 0) format = discipline->GetString("Format_temps");
    if (discipline->Find("Code") >= 0) code = discipline->GetString("Code");
  }
  return GetFormatTempsActivite(format, code, GetActivite());
}

// The base's Epreuve_Alpine_Manche_Ouvreur table, when there is one, takes the same format, so its
// times display and compare like those of the results.
void CSqlTableChrono::ApplyTimeFormat(const char* format) {
  ApplyTimeFormatTo(*this, format);
  if (m_base) {
    if (CSqlTable* ouvreurs = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur"))
      ApplyTimeFormatTo(*ouvreurs, format);
  }
}

void CSqlTableChrono::ApplyDisciplineTimeFormat() { ApplyTimeFormat(GetFormatTemps()); }

// Inserts "%-nt" into the format of each time column, after a leading bracketed part if there is
// one: "[P1000]%2hh" becomes "[P1000]%-nt%2hh". The text is inserted on each call, so call this
// once after a format has been set.
void CSqlTableChrono::SetChronoFormats() {
  for (int c = 0; c < GetNbColumns(); ++c) {
    if (!IsTimeColumn(*this, c)) continue;
    const CString format = GetFormatAt(c);
    const int bracket = format.Find(']');
    if (bracket >= 0)
      SetFormatAt(c, format.Left(bracket + 1) + "%-nt" + format.Mid(bracket + 1));
    else
      SetFormatAt(c, "%-nt" + format);
  }
}

// Both conditions must hold: the column is a double and its name starts with "Pts" or "Point".
// "Pts2" therefore qualifies, while a rank or time column keeps its format.
void CSqlTableChrono::SetPointsFormats() {
  for (int c = 0; c < GetNbColumns(); ++c) {
    const CString name = GetColumnNameAt(c);
    if (GetTypeNameAt(c) == "double" && (name.Left(3) == "Pts" || name.Left(5) == "Point"))
      SetFormatAt(c, "%6.2lf");
  }
}

// Labels the fixed columns first, then those of each run, whose names end in the run number: for
// run 2, "Tps2" is labelled "Tps M2".
void CSqlTableChrono::SetColumnLabels() {
  static const char* const kLabels[][2] = {
      {"Nom", "Nom"},
      {"Prenom", "Prénom"_w},
      {"Identite", "Nom - Prénom"_w},
      {"Sexe", "Sexe"},
      {"An", "An"},
      {"Dossard", "Dossard"},
      {"CodeReduit", "Matric"},
      {"Code_coureur", "Code Coureur"},
      {"Equipe", "Equipe"},
      {"Groupe", "Groupe"},
      {"Critere", "Critère"_w},
      {"Nation", "Nation"},
      {"Comite", "Comité"_w},
      {"Club", "Club"},
      {"Tps", "Tps Total"},
      {"Tps_chrono", "Chrono Total"},
      {"Clt", "Clt Total"},
      {"Cltc", "Clt/Cat Total"},
      {"Pts", "Point Course"},
      {"Point", "Point Inscription"},
  };
  for (const auto& label : kLabels) Label(*this, label[0], label[1]);
  const int identite = FindColumn("Identite");
  if (identite >= 0) GetColumn(identite)->SetWidth(20);

  for (int n = 1; n <= GetNbManches(); ++n) {
    const CString r = FormatInt("%-d", n);
    Label(*this, "Tps_chrono" + r, "Chrono M" + r);
    Label(*this, "Tps" + r, "Tps M" + r);
    Label(*this, "Clt" + r, "Clt M" + r);
    Label(*this, "Cltc" + r, "Clt/Cat M" + r);
    Label(*this, "Pts" + r, "Point M" + r);
    Label(*this, "Modif_manuel" + r, "M" + r);
    // This column gets a format as well as a label, so its presence is tested here instead of in
    // Label.
    if (FindColumn("Heure_depart" + r) >= 0) {
      SetLabel("Heure_depart" + r, "H.Départ M"_w + r);
      SetFormat("Heure_depart" + r, "[P1000]%ok0%2hh%2m:%2s");
    }
    Label(*this, "Rang" + r, "Rang M" + r);
  }
}

// Loads the times of one intermediate point and ranks them. Point 1 or below uses the columns
// "Tps_inter" and "Clt_inter", while point 3 uses "Tps_inter3" and "Clt_inter3". The table is left
// sorted by the intermediate time, so row numbers kept from before the call no longer hold.
void CSqlTableChrono::LoadInterTime(int point, int evenement, int manche) {
  if (!m_base) return;
  CSqlTable* inter = m_base->GetTable("Resultat_Inter");
  CSqlEngine* engine = m_base->GetEngine();
  if (!inter || !engine) return;
  const CString s = point <= 1 ? CString() : FormatInt("%-d", point);
  // The rows go into the base's own Resultat_Inter table, which LoadInterTimes also fills; its
  // content must not be relied on across these calls.
  engine->SelectInto(inter,
                     "Select * From Resultat_Inter Where Code_evenement = " +
                         FormatInt("%-d", evenement) + " And Code_manche = " +
                         FormatInt("%-d", manche) + " And Code_inter = " + FormatInt("%-d", point),
                     true, -1, kSqlDefaultOption);
  const CString tpsName = "Tps_inter" + s;
  const CString cltName = "Clt_inter" + s;
  // The time and rank columns are added as a pair, so testing the time column is enough. A later
  // call for the same point reuses both.
  if (FindColumn(tpsName) < 0) {
    AddColumn(new CSqlField(new CSqlChrono, tpsName, GetFormat("Tps1"), "Tps Inter" + s));
    AddColumn(new CSqlField(new CSqlClt, cltName, GetFormat("Clt1"), "Clt Inter" + s));
  }
  const int tps = FindColumn(tpsName);
  const int clt = FindColumn(cltName);
  const int coureur = FindColumn("Code_coureur");
  const int interTps = inter->FindColumn("Tps_chrono");
  const auto firstRows = FirstRows(*inter);
  for (int row = 0; row < GetNbRows(); ++row) {
    // Cleared first, so a competitor without a row for this point does not keep a time from an
    // earlier call.
    SetNullAt(tps, row);
    const auto found = firstRows.find(GetStringAt(coureur, row).str());
    if (found != firstRows.end()) SetLongAt(tps, row, inter->GetLongAt(interTps, found->second));
  }
  // The ranking below compares each row with the one before it, so it needs this order.
  Sort(tpsName);
  int32_t previous = -1;
  int32_t rank = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t value = GetLongAt(tps, row, 0);
    if (value > 1) {
      // Equal times share a rank and the next time counts the rows before it: 5000, 5100, 5100,
      // 5200 in the first four rows get 1, 2, 2, 4. Starting previous at -1 makes the first ranked
      // time take its own row number.
      if (value > previous) rank = row + 1;
      previous = value;
      SetLongAt(clt, row, rank);
    } else {
      SetNullAt(clt, row);
    }
  }
}

// Loads all the intermediate points of the current run with one query, for individual Nordic races
// only. Unlike LoadInterTime, it neither sorts the table nor computes ranks.
void CSqlTableChrono::LoadInterTimes() {
  if (!m_base || !IsActiviteNordique(GetActivite()) || IsTeamRace()) return;
  CSqlTable* inter = m_base->GetTable("Resultat_Inter");
  CSqlEngine* engine = m_base->GetEngine();
  if (!inter || !engine) return;
  const int m = m_base->GetNbTempsInter();
  // The order by competitor is required: the loop below reads a competitor's times as one unbroken
  // block of rows.
  engine->SelectInto(inter,
                     "Select * From Resultat_Inter Where Code_evenement = " +
                         FormatInt("%-d", m_base->GetCodeEvenement()) + " And Code_manche = " +
                         FormatInt("%-d", m_base->GetManche()) +
                         " Order By Code_coureur, Code_inter ",
                     true, -1, kSqlDefaultOption);
  const CString format = GetFormat("Tps1");
  for (int i = 1; i <= m; ++i) {
    const CString name = "Tps_inter" + FormatInt("%-d", i);
    if (FindColumn(name) < 0) AddColumn(new CSqlField(new CSqlChrono, name, format, name));
  }
  const int interCoureur = inter->FindColumn("Code_coureur");
  const int interCode = inter->FindColumn("Code_inter");
  const int interTps = inter->FindColumn("Tps_chrono");
  const int coureur = FindColumn("Code_coureur");
  // This is the column LoadInterTime adds for point 1. It is emptied below, while point 1 goes
  // into "Tps_inter1" here.
  const int single = FindColumn("Tps_inter");
  std::vector<int> interColumns;
  for (int i = 1; i <= m; ++i) interColumns.push_back(FindColumn("Tps_inter" + FormatInt("%-d", i)));
  // The column of each intermediate code, found once per code.
  std::unordered_map<std::string, int> columnOfCode;
  const auto firstRows = FirstRows(*inter);
  for (int row = 0; row < GetNbRows(); ++row) {
    if (single >= 0) SetNullAt(single, row);
    for (int column : interColumns) SetNullAt(column, row);
    const CString code = GetStringAt(coureur, row);
    const auto first = firstRows.find(code.str());
    if (first == firstRows.end()) continue;
    // Starts at the competitor's first row and stops at the first row with another code.
    for (int r = first->second;
         r < inter->GetNbRows() && inter->GetStringAt(interCoureur, r) == code; ++r) {
      const CString point = inter->GetStringAt(interCode, r);
      auto found = columnOfCode.find(point.str());
      // A code without a column is remembered as -1, so its times are skipped without searching
      // the columns again.
      if (found == columnOfCode.end())
        found = columnOfCode.emplace(point.str(), FindColumn("Tps_inter" + point)).first;
      if (found->second >= 0) SetLongAt(found->second, row, inter->GetLongAt(interTps, r));
    }
  }
}
