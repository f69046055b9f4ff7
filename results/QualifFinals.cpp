// Qualification and finals: the qualification of Resultat_Qualif beside
// the finals of the race, the final standing numbered by stage letter
// (Critere) and qualification time, its ranks, labels and points.
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

void SetTime(CSqlTable& table, int column, int row, int32_t t) {
  if (t == 0)
    table.SetNullAt(column, row);
  else
    table.SetLongAt(column, row, t);
}

// One cell into another: the value itself when both are of one class,
// else through the storage text (never the display format).
void CopyCell(const CSqlTable& from, int fromColumn, int fromRow, CSqlTable& to, int toColumn,
              int toRow) {
  const CSqlData* source = from.GetValueAt(fromColumn, fromRow);
  CSqlData* target = to.GetValueAt(toColumn, toRow);
  if (!source || !target) return;
  if (source->GetRuntimeClass() == target->GetRuntimeClass()) {
    source->CopyTo(*target);
    return;
  }
  CString text;
  source->ToString(text);
  target->FromString(text);
}

CString Trimmed(const CString& text) {
  CString t(text);
  t.Trim();
  return t;
}

// "FINAL" on the reference stage, "1/n FINAL" n stages further, "QUALIF"
// without a stage.
CString StageLabel(const CString& stage, char reference) {
  if (stage.IsEmpty()) return "QUALIF";
  const char c = stage[0];
  if (c == reference) return "FINAL";
  // The distance is held to 30 so that the number stays an integer.
  int distance = static_cast<unsigned char>(c) - static_cast<unsigned char>(reference);
  if (distance < 0 || reference == 0) distance = 0;
  if (distance > 30) distance = 30;
  return FormatInt("1/%-d FINAL", 1 << distance);
}

// The reference stage: the letter of the first row that has one. Rows
// without a stage may come first in the order by Critere, and a blank
// reference would make every stage a far one.
char ReferenceStage(const CSqlTable& table, int critere) {
  for (int row = 0; critere >= 0 && row < table.GetNbRows(); ++row) {
    const CString stage = Trimmed(table.GetStringAt(critere, row));
    if (!stage.IsEmpty()) return stage[0];
  }
  return 0;
}

}  // namespace

CString CSqlTableChrono::GetStageLabel(const char* stage) const {
  const int critere = FindColumn("Critere");
  return StageLabel(Trimmed(stage), ReferenceStage(*this, critere));
}

void CSqlTableChrono::SetFinalFromImport() {
  AddTimeColumnFamily("@FINAL_TPS", "@FINAL_CLT", "@FINAL_CLTC", "@FINAL_PTS", "@FINAL_PTSCLT",
                      "@FINAL_MEDAILLE");
  const std::pair<const char*, const char*> copies[] = {
      {"Ordre_niveau", "@FINAL_CLT"}, {"Niveau", "@FINAL_PTS"}, {"Critere", "@FINAL_MEDAILLE"}};
  for (const auto& copy : copies) {
    const int from = FindColumn(copy.first);
    const int to = FindColumn(copy.second);
    if (from < 0 || to < 0) continue;
    for (int row = 0; row < GetNbRows(); ++row) {
      if (IsNullAt(from, row))
        SetNullAt(to, row);
      else
        SetStringAt(to, row, GetStringAt(from, row));
    }
  }
}

void CSqlTableChrono::RemoveUnnamedUnqualified() {
  const int identite = FindColumn("Identite");
  const int qualif = FindColumn("@QUALIF_TPS");
  for (int row = GetNbRows() - 1; row >= 0; --row) {
    if (Trimmed(GetStringAt(identite, row)).GetLength() <= 1 && TimeAt(*this, qualif, row) == 0)
      RemoveRows(row);
  }
}

bool CSqlTableChrono::ComputeQualifFinal(bool cleanRows) {
  if (!AddTimeColumnFamily("@QUALIF_TPS", "@QUALIF_CLT", "@QUALIF_CLTC", "@QUALIF_PTS",
                           "@QUALIF_PTSCLT", "@QUALIF_MEDAILLE"))
    return false;
  AddColumn(new CSqlField(new CSqlChrono, "@QUALIF_TPS_CHRONO", GetFormat("Tps")));
  AddColumn(new CSqlField(new CSqlChar(30), "@QUALIF_PENALITE"));

  const CString activite = GetActivite();
  const CString discipline = GetDiscipline();
  const CString entite = m_base ? m_base->GetCodeEntite() : CString();
  const CString info = m_base ? m_base->GetEpreuveText("Info") : CString();
  if (info == "XML") {
    SetFinalFromImport();
    return true;
  }

  const int qualifTps = FindColumn("@QUALIF_TPS");
  const int qualifChrono = FindColumn("@QUALIF_TPS_CHRONO");
  const int qualifPenalite = FindColumn("@QUALIF_PENALITE");
  const int coureur = FindColumn("Code_coureur");

  // The qualifiers, and a row for each of them missing from the finals.
  CSqlTable* qualif = m_base ? m_base->GetTable("Resultat_Qualif") : nullptr;
  if (qualif) m_base->LoadTableEvenement("Resultat_Qualif", m_base->GetCodeEvenement());
  if (qualif && qualif->GetNbRows() > 0) {
    std::unordered_map<std::string, int> rowOf;
    for (int row = 0; row < GetNbRows(); ++row) rowOf.emplace(GetStringAt(coureur, row).str(), row);
    // The qualification's columns found here once; those that must arrive
    // empty in an added row are left out.
    static const char* const kLeftEmpty[] = {"Tps",        "Clt",         "Cltc",   "Tps_chrono",
                                             "Clt_chrono", "Cltc_chrono", "Critere"};
    std::vector<std::pair<int, int>> copied;
    for (int c = 0; c < qualif->GetNbColumns(); ++c) {
      const CString name = qualif->GetColumnNameAt(c);
      bool empty = false;
      for (const char* e : kLeftEmpty) empty |= name == e;
      const int here = FindColumn(name);
      if (!empty && here >= 0) copied.emplace_back(c, here);
    }
    const int qCoureur = qualif->FindColumn("Code_coureur");
    const int qTps = qualif->FindColumn("Tps");
    const int qChrono = qualif->FindColumn("Tps_chrono");
    const int qPenalite = qualif->FindColumn("Penalite");
    const int tps1 = FindColumn("Tps1"), chrono1 = FindColumn("Tps_chrono1");
    const int nom = FindColumn("Nom"), prenom = FindColumn("Prenom"), identite = FindColumn("Identite");
    const int origine = FindColumn("CodeOrigine"), reduit = FindColumn("CodeReduit");
    for (int q = 0; q < qualif->GetNbRows(); ++q) {
      const CString code = qualif->GetStringAt(qCoureur, q);
      auto found = rowOf.find(code.str());
      int row;
      if (found != rowOf.end()) {
        row = found->second;
      } else {
        AddRow();
        row = GetNbRows() - 1;
        for (int c = 0; c < GetNbColumns(); ++c) SetNullAt(c, row);
        SetLongAt(tps1, row, ChronoVide);
        SetLongAt(chrono1, row, ChronoVide);
        for (const auto& [from, to] : copied) CopyCell(*qualif, from, q, *this, to, row);
        SetIdentiteAt(row, nom, prenom, identite);
        SetCodeOrigineReduitAt(row, coureur, origine, reduit);
        rowOf.emplace(code.str(), row);
      }
      SetTime(*this, qualifTps, row, TimeAt(*qualif, qTps, q));
      SetTime(*this, qualifChrono, row, TimeAt(*qualif, qChrono, q));
      if (qPenalite < 0 || qualif->IsNullAt(qPenalite, q))
        SetNullAt(qualifPenalite, row);
      else
        SetStringAt(qualifPenalite, row, qualif->GetStringAt(qPenalite, q));
    }
  }

  m_distance.Empty();
  ApplyCategFilter();
  const int nomColumn = FindColumn("Nom");
  for (int row = GetNbRows() - 1; row >= 0; --row)
    if (Trimmed(GetStringAt(nomColumn, row)).IsEmpty()) RemoveRows(row);

  AddTimeColumnFamily("@FINAL_TPS", "@FINAL_CLT", "@FINAL_CLTC", "@FINAL_PTS", "@FINAL_PTSCLT",
                      "@FINAL_MEDAILLE");
  Sort("Critere, @QUALIF_TPS ASC, Niveau, Dossard DESC");

  // The final standing: rows of one stage and one qualification time share
  // their number, except in freestyle where every row has its own.
  const int critere = FindColumn("Critere");
  const int tps = FindColumn("Tps");
  const int finalTps = FindColumn("@FINAL_TPS");
  const int finalClt = FindColumn("@FINAL_CLT");
  const int finalMedaille = FindColumn("@FINAL_MEDAILLE");
  const char reference = ReferenceStage(*this, critere);
  int counter = 0;
  CString previousStage = "???";
  int32_t previousTime = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString stage = Trimmed(GetStringAt(critere, row));
    const int32_t q = TimeAt(*this, qualifTps, row);
    SetStringAt(finalMedaille, row, StageLabel(stage, reference));
    if (activite == "FS") {
      ++counter;
    } else if (stage != previousStage || q != previousTime) {
      ++counter;
      previousStage = stage;
      previousTime = q;
    }
    const int32_t value = q >= 1 || !stage.IsEmpty() ? counter : q;
    SetTime(*this, tps, row, value);
    SetTime(*this, finalTps, row, value);
  }

  if (cleanRows) RemoveUnnamedUnqualified();

  const bool skiCross = activite == "FS" && discipline == "SX";
  if (skiCross) {
    std::vector<int> runs;
    for (int n = 1;; ++n) {
      const int c = FindColumn(Run("Tps_chrono", n));
      if (c < 0) break;
      runs.push_back(c);
    }
    // A disqualification in any run: out of the final, disqualified in the
    // qualification; then the same for the other status.
    const std::pair<int32_t, int32_t> statuses[] = {{ChronoDsq, -900}, {-901, -901}};
    for (const auto& [status, final] : statuses) {
      for (int row = 0; row < GetNbRows(); ++row) {
        for (int c : runs) {
          if (TimeAt(*this, c, row) != status) continue;
          SetLongAt(tps, row, final);
          SetLongAt(finalTps, row, final);
          SetLongAt(qualifTps, row, status);
          break;
        }
      }
    }
  }

  RankColumn(finalClt, finalTps, "", "", false);
  RankColumn(FindColumn("@QUALIF_CLT"), qualifTps, "", "", false);
  RankColumn(FindColumn("Clt"), tps, "", "", false);
  RankWithinCategories("@FINAL_CLTC", "@FINAL_TPS", false);
  RankWithinCategories("@QUALIF_CLTC", "@QUALIF_TPS", false);

  if (entite != "KLE")
    ComputePts("@FINAL_TPS", "@FINAL_PTS", "@FINAL_CLT", "@FINAL_PTSCLT", "@FINAL_MEDAILLE", -1);

  CString format = GetFormatTempsActivite("", "SPR", activite);
  if (activite == "FS" && entite == "FIS") format += "%en";
  ApplyTimeFormat(format);

  if (IsDisciplineSlalomParallele(discipline, activite)) ComputeParallelFinals();
  ComputePtsByPlace(FindColumn("Tps"), FindColumn("Pts"), FindColumn("Clt"));

  if (skiCross) {
    for (int row = 0; row < GetNbRows(); ++row)
      if (TimeAt(*this, qualifTps, row) <= 1) SetNullAt(finalClt, row);
  }
  return true;
}
