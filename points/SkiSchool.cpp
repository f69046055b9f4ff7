// Ski-school tests: each pupil's percentage behind the forerunners' base
// time gives his points and his medal; two disciplines are scored from the
// rank instead (the Pralon scale). The star tests decode the criteria marks
// that the run time carries.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "frame/SqlIniFile.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The medal of a percentage: the first row, in ascending bound, whose bound
// reaches it and whose condition ("categ" or "categ,sex") fits the pupil.
CString MedalOf(const CSqlTable* medals, double percentage, const CString& categ,
                const CString& sexe, bool checkInfo) {
  if (!medals) return CString();
  const int bound = medals->FindColumn("Borne_sup");
  const int label = medals->FindColumn("Libelle");
  const int info = medals->FindColumn("Info");
  if (bound < 0 || label < 0) return CString();
  for (int r = 0; r < medals->GetNbRows(); ++r) {
    if (medals->IsNullAt(bound, r) || medals->GetDoubleAt(bound, r) < percentage) continue;
    if (checkInfo && info >= 0) {
      CString condition = medals->GetStringAt(info, r);
      condition.Trim();
      if (!condition.IsEmpty()) {
        const int comma = condition.Find(',');
        const CString c = comma >= 0 ? condition.Left(comma) : condition;
        const CString s = comma >= 0 ? condition.Mid(comma + 1) : CString("T");
        if (c != categ || (s != "T" && s != sexe)) continue;
      }
    }
    return medals->GetStringAt(label, r);
  }
  return CString();
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void CSqlTableChrono::ComputePtsKle(int time, int points, int rankPoints, int medal, int run) {
  if (!m_base) return;
  const CString discipline = GetDiscipline();
  const bool total = GetColumnNameAt(time) == "Tps";
  if (discipline == "KLE_ET" || discipline == "KLE_SK") {
    if (GetProfileInt("PTS", "RECALCUL", 1) != 0 && total) CalculPtsPralon(false, false, 0.0);
    return;
  }

  // A total is scored from the best run, as the base time is one run's.
  ComputeBestTime(false);
  const int code = m_base->GetCodeEvenement();
  m_base->LoadOuvreursManche(code, -1, run > 0 ? run : -1);
  CSqlTable* forerunners = m_base->GetTable("Epreuve_Alpine_Manche_Ouvreur");
  int bestRow = -1;
  const int base =
      forerunners ? m_base->ComputeHandicaps(*forerunners, m_base->IsDistanceNonEuro(), bestRow) : 0;
  if (base < 1 && discipline != "VITESSE") return;
  m_base->LoadMedailles(discipline, m_base->GetCodeSaison());
  const CSqlTable* medals = m_base->GetTable("Medaille");
  if (total) ComputeBestTime(true);

  // The column each pupil is scored on: the gold-star test only on the total
  // call and then from its first run; a total otherwise from the best run
  // when that column is there.
  int scored = time;
  if (discipline == "ZDOR") {
    if (!total) return;
    scored = FindColumn("Tps1");
    if (scored < 0) return;
  } else if (total && FindColumn("@BEST_TIME") >= 0) {
    scored = FindColumn("@BEST_TIME");
  }
  const int categ = FindColumn("Categ");
  const int sexe = FindColumn("Sexe");
  const int info = FindColumn("Info");

  if (discipline == "VITESSE") {
    // The event's entry-fee field holds the length of the timed section.
    const double length = std::atof(m_base->GetEvenementText("Cout_engagement"));
    const CString tps1Format = GetFormat("Tps1");
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t t = TimeAt(*this, scored, row);
      if (length <= 0.01 || t < 1) {
        SetNullAt(medal, row);
        continue;
      }
      const CString speed = FormatDouble("%-.3lf", length * 3600.0 / t);
      SetStringAt(medal, row, speed);
      if (info >= 0) {
        // Faster first when the list is ordered by this time.
        CSqlChrono order(static_cast<int32_t>(200000 - std::atof(speed) * 1000));
        CString text;
        order.Format(text, tps1Format);
        SetStringAt(info, row, text);
      }
    }
  } else {
    const bool jump = discipline == "SAUT";
    // Percentages and their scaled forms are floored in whole hundredths,
    // from integers, so that 48 s against 40 s gives 20.00 and not 19.99.
    const int64_t scale = discipline == "C" ? 80 : discipline == "FUS" ? 115 : 100;
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t t = TimeAt(*this, scored, row);
      if (t < 1) {
        SetNullAt(points, row);
        SetNullAt(medal, row);
        if (!jump) SetNullAt(rankPoints, row);
        continue;
      }
      // The jump test measures a length: the percentage short of the base.
      const int64_t gap = jump ? int64_t{base} - t : int64_t{t} - base;
      const int64_t hundredths = FloorDiv(gap * 10000, base);
      const double pct = hundredths / 100.0;
      SetDoubleAt(points, row, pct);
      if (!jump) SetDoubleAt(rankPoints, row, FloorDiv(hundredths * scale, 100) / 100.0);
      const CString label =
          MedalOf(medals, pct, categ >= 0 ? GetStringAt(categ, row) : CString(),
                  sexe >= 0 ? GetStringAt(sexe, row) : CString(), !jump);
      if (label.IsEmpty())
        SetNullAt(medal, row);
      else
        SetStringAt(medal, row, label);
    }
  }

  if (total) {
    const int pts = FindColumn("Pts");
    const int ptsClt = FindColumn("PtsClt");
    const int coureur = FindColumn("Code_coureur");
    if (pts < 0 || ptsClt < 0 || coureur < 0) return;
    // One update for all the pupils, not one statement each.
    CompetitorUpdate update("Resultat", {"Pts", "PtsClt"},
                            "Code_evenement = " + FormatInt("%-d", code));
    for (int row = 0; row < GetNbRows(); ++row)
      update.Add(GetStringAt(coureur, row),
                 {SqlValueOrNull(GetStringAt(pts, row)), SqlValueOrNull(GetStringAt(ptsClt, row))});
    if (!update.IsEmpty() && !ExecuteAllOrNothing(m_base->GetEngine(), update.Writes(m_base->GetEngine())))
      AddLoadMessage("Points du test non enregistrés : rien n'a été écrit."_w);
  }
}

void CSqlTableChrono::CalculPtsPralon(bool allSexes, bool allCategs, double addend) {
  RankWithinCategories("Cltc_chrono", "Tps_chrono", false);
  RankWithinCategories("Cltc", "Tps", false);
  const int pts = FindColumn("Pts");
  const int tps = FindColumn("Tps");
  const int clt = FindColumn("Clt");
  const int cltc = FindColumn("Cltc");
  const int categ = FindColumn("Categ");
  const int sexe = FindColumn("Sexe");
  if (pts < 0 || tps < 0) return;
  SetColumnNull(pts);
  auto key = [&](int row) {
    return (allCategs || categ < 0 ? CString() : GetStringAt(categ, row)) + "-" +
           (allSexes || sexe < 0 ? CString() : GetStringAt(sexe, row));
  };
  // Starters: timed or any status but those of who did not start.
  std::map<CString, int> starters;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = GetLongAt(tps, row, 0);
    if (t >= -599 || t <= -800) ++starters[key(row)];
  }
  const int rankColumn = allSexes || allCategs ? clt : cltc;
  if (rankColumn < 0) return;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (TimeAt(*this, tps, row) < 1) continue;
    const int n = starters[key(row)];
    if (n <= 0) continue;
    const double r = GetLongAt(rankColumn, row);
    SetDoubleAt(pts, row, RoundTo2Decimals(addend + 100 - 100 * r / n));
  }
}

// ---- star tests

namespace {

// The three mark labels of the discipline, from the installation's file.
void MarkLabels(const CString& discipline, CString labels[3]) {
  static const char* const kDefaults[3] = {"Acquis", "En cours", "Non Acquis"};
  CSqlIniFile ini;
  const bool open = ini.Open(GetAppFolder() + "Edition\\Zendra.ini");
  for (int k = 0; k < 3; ++k)
    labels[k] = open ? ini.GetValue(discipline, FormatInt("Note%-d", k + 1), kDefaults[k])
                     : CString(kDefaults[k]);
}

CString LabelOf(const CString labels[3], int mark) {
  return mark >= 1 && mark <= 3 ? labels[mark - 1] : CString();
}

}  // namespace

void CSqlTableChrono::ComputeCritereZendra() {
  if (FindColumn("@CRITERE1_ZENDRA") >= 0) return;
  static const char* const kNames[] = {"@CRITERE1_ZENDRA", "@NOTE1_ZENDRA", "@CRITERE2_ZENDRA",
                                       "@NOTE2_ZENDRA",    "@CRITERE3_ZENDRA", "@NOTE3_ZENDRA",
                                       "@CRITERE_ZENDRA",  "@NOTE_ZENDRA"};
  int col[8];
  for (int i = 0; i < 8; ++i)
    col[i] = AddColumn(new CSqlField(i % 2 == 0 ? static_cast<CSqlData*>(new CSqlString)
                                                : static_cast<CSqlData*>(new CSqlLong),
                                     kNames[i]));
  CString labels[3];
  MarkLabels(GetDiscipline(), labels);
  const int source = FindColumn("Tps_chrono1");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t c = (source >= 0 ? TimeAt(*this, source, row) : 0) - 90000;
    if (c < 0) {
      for (int i = 0; i < 8; i += 2) {
        SetStringAt(col[i], row, "");
        SetLongAt(col[i + 1], row, -1);
      }
      continue;
    }
    const int a = c / 1000, b = c % 1000 / 100, d = c % 100 / 10;
    const int total = a == 1 && b == 1 ? 1 : 0;
    const int marks[3] = {a, b, d};
    for (int k = 0; k < 3; ++k) {
      SetLongAt(col[2 * k + 1], row, marks[k]);
      SetStringAt(col[2 * k], row, LabelOf(labels, marks[k]));
    }
    SetLongAt(col[7], row, total);
    SetStringAt(col[6], row, total == 1 ? "OUI" : "NON");
  }
}

void CSqlTableChrono::ComputeCritereZdor() {
  if (FindColumn("@CRITERE1_ZDOR") >= 0) return;
  static const char* const kNames[] = {"@CRITERE1_ZDOR", "@NOTE1_ZDOR", "@CRITERE2_ZDOR",
                                       "@NOTE2_ZDOR",    "@CRITERE_ZDOR", "@NOTE_ZDOR"};
  int col[6];
  for (int i = 0; i < 6; ++i)
    col[i] = AddColumn(new CSqlField(i % 2 == 0 ? static_cast<CSqlData*>(new CSqlString)
                                                : static_cast<CSqlData*>(new CSqlLong),
                                     kNames[i]));
  if (GetNbManches() < 2) return;
  CString labels[3];
  MarkLabels(GetDiscipline(), labels);
  const int source = FindColumn("Tps_chrono2");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t c = (source >= 0 ? TimeAt(*this, source, row) : 0) - 90000;
    if (c < 0) {
      for (int i = 0; i < 6; i += 2) {
        SetStringAt(col[i], row, "");
        SetLongAt(col[i + 1], row, -1);
      }
      continue;
    }
    const int a = c / 1000, b = c % 1000 / 100;
    // The total is the last two digits together.
    const int total = c % 100;
    SetLongAt(col[1], row, a);
    SetStringAt(col[0], row, LabelOf(labels, a));
    SetLongAt(col[3], row, b);
    SetStringAt(col[2], row, LabelOf(labels, b));
    SetLongAt(col[5], row, total);
    SetStringAt(col[4], row, total == 1 ? "OUI" : "NON");
  }
}
