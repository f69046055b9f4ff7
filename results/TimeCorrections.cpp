// Corrections of the run times: the women's time bonus, the handisport
// handicap time with its ranks, points and gaps, and the age and sex
// compensated time.
#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Builds a run's column name: Run("Tps", 2) gives "Tps2".
CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// The raw run time as loaded, kept beside the run when a bonus is taken off.
CString RawColumn(int n) { return Run("Tps_chrono_sans_bonus", n); }

// Reads the number a text starts with and ignores the rest: "0.5/0.75" gives 0.5. A null, empty or
// non-numeric text gives 0.
double LeadingReal(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

// Cuts toward zero and clamps to the 32-bit range, since converting a double beyond that range is
// undefined.
int32_t Truncate(double v) {
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// A four-digit year in a text (a season "2027", a date "14/01/2027").
int YearIn(const CString& text) {
  // The window slides one character at a time and takes the first value from 1900 up: "01012027"
  // passes over 0101, 1012, 0120 and 1202 before 2027.
  for (int i = 0; i + 4 <= text.GetLength(); ++i) {
    bool digits = true;
    for (int j = 0; j < 4 && digits; ++j) digits = text[i + j] >= '0' && text[i + j] <= '9';
    if (!digits) continue;
    const int year = std::atoi(text.Mid(i, 4));
    if (year >= 1900 && year <= 9999) return year;
  }
  return 0;
}

}  // namespace

// The event's season comes first, then its start date, then the base's season. 0 means no year was
// found, and ComputeTempsCompense then leaves the times uncompensated.
int CSqlTableChrono::GetReferenceYear() const {
  if (!m_base) return 0;
  if (CSqlTable* evenement = m_base->GetTable("Evenement")) {
    const CSqlRecord& record = evenement->GetRecord();
    if (int year = YearIn(RecordText(record, "Code_saison"))) return year;
    if (int year = YearIn(RecordText(record, "Date_debut"))) return year;
  }
  return YearIn(m_base->GetCodeSaisonBase());
}

// Rewrites each run's Tps_chrono, and its Tps where there is one, for the rows whose Sexe is
// exactly "F". A table without a Sexe column is left alone.
void CSqlTableChrono::ApplyWomenBonus() {
  // In milliseconds: by default a run of 65000 becomes 57000.
  const int32_t bonus = GetProfileInt("TREVO", "Bonus", 8000);
  const int sexe = FindColumn("Sexe");
  if (sexe < 0) return;
  const int nbManches = GetNbManches();
  for (int n = 1; n <= nbManches; ++n) {
    const int raw = FindColumn(Run("Tps_chrono", n));
    if (raw < 0) continue;
    // The bonus is taken off the raw time as loaded, whatever an earlier
    // classification of this table has done to the run.
    int kept = FindColumn(RawColumn(n));
    if (kept < 0) {
      // Filled for every row, before the first subtraction. Later calls find the column and start
      // from it again, so the bonus is not taken off twice.
      kept = AddColumn(new CSqlField(new CSqlChrono, RawColumn(n), GetFormatAt(raw)));
      for (int row = 0; row < GetNbRows(); ++row)
        if (!IsNullAt(raw, row)) SetLongAt(kept, row, GetLongAt(raw, row));
    }
    const int time = FindColumn(Run("Tps", n));
    for (int row = 0; row < GetNbRows(); ++row) {
      if (GetStringAt(sexe, row) != "F") continue;
      const int32_t t = TimeAt(*this, kept, row);
      if (t <= 0) continue;
      const int32_t corrected = t - bonus;
      SetLongAt(raw, row, corrected);
      // A Tps that holds no positive time keeps its value, even though the raw time is corrected.
      if (time >= 0 && TimeAt(*this, time, row) > 0) SetLongAt(time, row, corrected);
    }
  }
}

// The calculation of ComputeHandiTime for one row and one run, without adding columns or redoing
// ranks, points and gaps. Both handicap times are cleared first, so a run without a time also
// leaves the row without a total. A change to the formula must be made in both methods.
void CSqlTableChrono::ComputeHandiTimeRow(int row, int run) {
  const int handi = FindColumn(Run("@HANDI_TIME", run));
  const int total = FindColumn("@HANDI_TIME");
  if (handi >= 0) SetNullAt(handi, row);
  if (total >= 0) SetNullAt(total, row);
  const int32_t c = TimeAt(*this, FindColumn(Run("Tps_chrono", run)), row);
  if (c <= 1) return;
  CString critere = GetString("Critere", row);
  const int slash = critere.Find('/');
  // A criterion may hold two coefficients: with "0.5/0.75" run 1 takes 0.5 and every other run
  // 0.75. Without a slash, the whole text serves all runs.
  if (slash >= 1) critere = run == 1 ? critere.Left(slash) : critere.Mid(slash + 1);
  int32_t h = Truncate(LeadingReal(critere) * c);
  // Added as doubles, so that a sum too large is clamped by Truncate instead of overflowing.
  if (GetActivite() == "BIATH") h = Truncate(static_cast<double>(h) + GetPenalite(row, 1));
  if (handi >= 0) SetLongAt(handi, row, h);
  if (total >= 0 && TimeAt(*this, FindColumn("Tps_chrono"), row) > 0) {
    int64_t sum = 0;
    for (int n = 1; n <= GetNbManches(); ++n) sum += TimeAt(*this, FindColumn(Run("@HANDI_TIME", n)), row);
    SetLongAt(total, row, Truncate(static_cast<double>(sum)));
  }
}

// The order matters: columns are added before their indexes are looked up, times are filled before
// they are ranked, and the points are computed after the ranks they are given.
void CSqlTableChrono::ComputeHandiTime() {
  const int nbManches = GetNbManches();
  // The run families carry the run number after each name ("@HANDI_TIME_CLT2").
  auto family = [&](const CString& run) {
    AddTimeColumnFamily("@HANDI_TIME" + run, "@HANDI_TIME_CLT" + run, "@HANDI_TIME_CLTC" + run,
                        "@HANDI_TIME_PTS" + run, "@HANDI_TIME_PTSCLT" + run,
                        "@HANDI_TIME_MEDAILLE" + run);
  };
  // The empty suffix makes the overall family, "@HANDI_TIME" and its companions.
  family("");
  for (int n = 1; n <= nbManches; ++n) family(FormatInt("%-d", n));

  // Columns looked up once; the rows are done run by run, so a row whose
  // last run has no time ends without a total.
  const int total = FindColumn("@HANDI_TIME");
  const int rowRaw = FindColumn("Tps_chrono");
  const int critereColumn = FindColumn("Critere");
  const bool biathlon = GetActivite() == "BIATH";
  // Indexed by run number from 1; entry 0 stays unused.
  std::vector<int> handi(nbManches + 1, -1), raw(nbManches + 1, -1);
  for (int n = 1; n <= nbManches; ++n) {
    handi[n] = FindColumn(Run("@HANDI_TIME", n));
    raw[n] = FindColumn(Run("Tps_chrono", n));
  }
  for (int n = 1; n <= nbManches; ++n) {
    for (int row = 0; row < GetNbRows(); ++row) {
      SetNullAt(handi[n], row);
      // The total is cleared and rebuilt at each run, so the last pass decides, once all the runs'
      // handicap times are in place. Runs of 60000 and 62000 with "0.5/0.75" give 30000 and 46500,
      // a total of 76500.
      SetNullAt(total, row);
      const int32_t c = TimeAt(*this, raw[n], row);
      if (c <= 1) continue;
      CString critere = critereColumn >= 0 ? GetStringAt(critereColumn, row) : CString();
      const int slash = critere.Find('/');
      if (slash >= 1) critere = n == 1 ? critere.Left(slash) : critere.Mid(slash + 1);
      int32_t h = Truncate(LeadingReal(critere) * c);
      if (biathlon) h = Truncate(static_cast<double>(h) + GetPenalite(row, 1));
      SetLongAt(handi[n], row, h);
      // No total without a positive overall raw time, even when the runs have theirs.
      if (TimeAt(*this, rowRaw, row) > 0) {
        int64_t sum = 0;
        for (int m = 1; m <= nbManches; ++m) sum += TimeAt(*this, handi[m], row);
        SetLongAt(total, row, Truncate(static_cast<double>(sum)));
      }
    }
  }

  RankColumnByName("@HANDI_TIME_CLT", "@HANDI_TIME", "", "", false);
  for (int n = 1; n <= nbManches; ++n)
    RankColumnByName(Run("@HANDI_TIME_CLT", n), Run("@HANDI_TIME", n), "", "", false);
  ComputePts("@HANDI_TIME", "@HANDI_TIME_PTS", "@HANDI_TIME_CLT", "@HANDI_TIME_PTSCLT",
             "@HANDI_TIME_MEDAILLE", -1);
  for (int n = 1; n <= nbManches; ++n) AddEcartColumn(Run("@HANDI_TIME", n), Run("@HANDI_TIME_ECART", n));
  AddEcartColumn("@HANDI_TIME", "@HANDI_TIME_ECART");
}

// Reads the first run's time and writes the compensated one into the second run's columns,
// Tps_chrono2 and Tps2, replacing what they held.
void CSqlTableChrono::ComputeTempsCompense() {
  const CString discipline = GetDiscipline();
  const int year = GetReferenceYear();
  double a, b;
  int32_t ageMin;
  bool additive = true;
  if (discipline == "CATM") {
    // With these defaults the correction is (40 - 0.66 x age) seconds: at 70, 6.2 seconds come
    // off. It is already negative at 61, the first age it applies to. The age limit stays fixed
    // when the profile changes the coefficients.
    a = LeadingReal(GetProfileString("TEMPS_COMPENSE", "TormandeA", "0.66"));
    b = LeadingReal(GetProfileString("TEMPS_COMPENSE", "TormandeB", "40.0"));
    ageMin = 60;
  } else if (discipline == "CATF") {
    a = LeadingReal(GetProfileString("TEMPS_COMPENSE", "TormandeAF", "0.6"));
    b = LeadingReal(GetProfileString("TEMPS_COMPENSE", "TormandeBF", "33.0"));
    ageMin = 55;
  } else {
    // Here the time is multiplied by (1.18 - 0.006 x age): a factor of 1 at the default reference
    // age of 30, about 0.88 at 50.
    a = LeadingReal(GetProfileString("TEMPS_COMPENSE", "CoeffA", "1.18"));
    b = LeadingReal(GetProfileString("TEMPS_COMPENSE", "CoeffB", "0.006"));
    ageMin = GetProfileInt("TEMPS_COMPENSE", "AgeRef", 30);
    additive = false;
  }
  const int tps1 = FindColumn("Tps1");
  const int an = FindColumn("An");
  const int raw2 = FindColumn("Tps_chrono2");
  const int tps2 = FindColumn("Tps2");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, tps1, row);
    int32_t result = t;
    // Without a positive time, a birth year or a reference year, the time goes through unchanged,
    // as it does up to and including the age limit.
    if (t >= 1 && an >= 0 && !IsNullAt(an, row) && year > 0) {
      const int32_t age = year - GetLongAt(an, row);
      if (age > ageMin)
        result = additive ? Truncate((b - age * a) * 1000 + t) : Truncate((a - age * b) * t);
    }
    for (int column : {raw2, tps2}) {
      if (column < 0) continue;
      // A zero is written as null, so that no time stays no time; a negative value is copied as it
      // is.
      if (result == 0) SetNullAt(column, row);
      else SetLongAt(column, row, result);
    }
  }
}
