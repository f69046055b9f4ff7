// The instructor tests: each runner's coefficient from his run times
// against reference runners of the same course, Euroger by their points,
// Eurotest by their level. The per-run reference values are published in a
// one-record parameter table for the editions.
#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// A missing key reads as "0.0", and a text that does not start with a number also gives 0, so an
// unset offset changes nothing.
double ProfileNumber(const char* section, const CString& key) {
  return std::atof(GetProfileString(section, key, "0.0"));
}

CString R(int run) { return FormatInt("%-d", run); }

// A new parameter table of the name, in place of any earlier one.
CSqlTable* NewParamTable(CBase* base, const char* name) {
  // The table is created even without a base, so the callers can fill it in either case.
  auto* table = new CSqlTable(name);
  if (base) {
    base->RemoveTable(name);
    base->AddTable(table);
  }
  return table;
}

int AddDouble(CSqlTableChrono& table, const CString& name, const char* format = "%-.4lf") {
  return table.AddColumn(new CSqlField(new CSqlDouble, name, format));
}

}  // namespace

// Averages the reference runners of each run, derives from them a time for 150 points, and divides
// it by each runner's time. The final coefficient combines two runs. An existing @EUROGER_COEFF
// column means the work is already done.
void CSqlTableChrono::ComputeEurogerCoeff() {
  if (FindColumn("@EUROGER_COEFF") >= 0) return;
  const int n = GetNbManches();
  const int coeff = AddDouble(*this, "@EUROGER_COEFF");
  const int coeffG = AddDouble(*this, "@EUROGER_COEFFG");
  // Indexed by run from 1; element 0 is unused and -1 means no column.
  std::vector<int> runCoeff(n + 1, -1), runCoeffG(n + 1, -1), times(n + 1, -1);
  for (int r = 1; r <= n; ++r) {
    runCoeff[r] = AddDouble(*this, "@EUROGER_COEFF" + R(r));
    runCoeffG[r] = AddDouble(*this, "@EUROGER_COEFFG" + R(r));
    times[r] = FindColumn("Tps_chrono" + R(r));
  }
  CSqlTable* param = NewParamTable(m_base, "@EUROGER_PARAM");
  const CString timeFormat = GetFormat("Tps1");
  const int point = FindColumn("Point");

  // Reference runners: points strictly between 30 and 70.
  std::vector<int> references;
  if (point >= 0)
    for (int row = 0; row < GetNbRows(); ++row) {
      CString text = GetStringAt(point, row);
      const double p = GetDoubleAt(point, row);
      // A blank text is refused as well as a null, so an empty entry does not count as a number of
      // points.
      if (!text.Trim().IsEmpty() && !IsNullAt(point, row) && p > 30 && p < 70)
        references.push_back(row);
    }

  for (int r = 1; r <= n; ++r) {
    double sumPoints = 0;
    // The sum of many 32-bit times may exceed 32 bits; the mean fits again.
    int64_t sumTimes = 0;
    int count = 0;
    if (times[r] >= 0)
      for (int row : references) {
        const int32_t t = TimeAt(*this, times[r], row);
        if (t < 1) continue;
        sumPoints += GetDoubleAt(point, row);
        sumTimes += t;
        ++count;
      }
    const double p = count ? sumPoints / count : 0.0;
    const int32_t t = count ? static_cast<int32_t>(sumTimes / count) : 0;
    // With mean points of 50 and a mean time of 60000, the factor is 100 / 870 + 1, about 1.1149,
    // and the result 66896 after the decimals are cut. With no reference runner the mean time is 0
    // and so is this one.
    const int32_t t150 = static_cast<int32_t>(((150 - p) / 870 + 1) * t);
    param->AddColumn(new CSqlField(new CSqlDouble, "RP_" + R(r), "%-.5lf"));
    param->AddColumn(new CSqlField(new CSqlChrono, "RT_" + R(r), timeFormat));
    param->AddColumn(new CSqlField(new CSqlChrono, "T150_" + R(r), timeFormat));
    // The columns are added before the values because the record is filled by column name.
    CSqlRecord& record = param->GetRecord();
    record.SetDouble("RP_" + R(r), p);
    record.SetLong("RT_" + R(r), t);
    record.SetLong("T150_" + R(r), t150);

    // Without a timed reference runner there is no 150-point time: no
    // coefficient rather than a coefficient of 0.
    if (times[r] < 0 || t150 <= 0) continue;
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t time = TimeAt(*this, times[r], row);
      if (time <= 1) continue;
      const double g = static_cast<double>(t150) / time;
      SetDoubleAt(runCoeffG[r], row, g);
      // 870 / 1020 is the inverse of the factor above at 0 points, 150 / 870 + 1. For 66896 and a
      // time of 70000, the two coefficients are about 0.9557 and 0.8151.
      SetDoubleAt(runCoeff[r], row, g * 870 / 1020);
    }
  }

  const double offset = ProfileNumber("EUROGER", "OFFSET_FINAL");
  for (int row = 0; row < GetNbRows(); ++row) {
    // The mean of the two best (smallest) runs.
    double first = 99, second = 99;
    int count = 0;
    for (int r = 1; r <= n; ++r) {
      if (IsNullAt(runCoeffG[r], row)) continue;
      const double g = GetDoubleAt(runCoeffG[r], row);
      ++count;
      if (g < first) {
        // The old smallest value moves down before it is replaced. Runs of 1.10, 0.95 and 1.02
        // leave 0.95 and 1.02, a mean of 0.985.
        second = first;
        first = g;
      } else if (g < second) {
        second = g;
      }
    }
    // With fewer than two runs a starting value of 99 would enter the mean, so both final cells
    // stay null.
    if (count < 2) continue;
    const double g = (first + second) * 0.5;
    SetDoubleAt(coeffG, row, g);
    // The offset goes into this coefficient only, not into @EUROGER_COEFFG.
    SetDoubleAt(coeff, row, g * 870 / 1020 + offset);
  }
}

// For each run finds the constant T0 for which T0 / time comes closest to the levels of the
// reference runners, then applies it to everyone. The final coefficient is the mean of two runs
// plus an offset.
void CSqlTableChrono::ComputeEurotestCoeff() {
  if (FindColumn("@EUROTEST_COEFF") >= 0) return;
  const int n = GetNbManches();
  const int coeff = AddDouble(*this, "@EUROTEST_COEFF");
  std::vector<int> runCoeff(n + 1, -1), times(n + 1, -1);
  for (int r = 1; r <= n; ++r) {
    runCoeff[r] = AddDouble(*this, "@EUROTEST_COEFF" + R(r));
    times[r] = FindColumn("Tps_chrono" + R(r));
  }
  const int niveau = FindColumn("Niveau");
  std::vector<int> references;
  if (niveau >= 0)
    for (int row = 0; row < GetNbRows(); ++row) {
      CString text = GetStringAt(niveau, row);
      // Any runner with a level is a reference; a text that is not a number counts as level 0.
      if (!text.Trim().IsEmpty()) references.push_back(row);
    }
  CSqlTable* param = NewParamTable(m_base, "@EUROTEST_PARAM");

  for (int r = 1; r <= n; ++r) {
    // The sums of a least-squares fit of level = T0 / t, whose solution is a / b. One reference of
    // level 1.2 at 60 s gives a = 0.02, b = 1 / 3600 and T0 = 72; a runner at 64 s then gets 72 /
    // 64 = 1.125 plus the run's offset.
    double a = 0, b = 0;
    if (times[r] >= 0)
      for (int row : references) {
        const int32_t time = TimeAt(*this, times[r], row);
        if (time < 1) continue;
        const double t = time / 1000.0;
        a += std::atof(GetStringAt(niveau, row)) / t;
        b += 1 / (t * t);
      }
    // Without a timed reference runner the run has no constant and gives
    // no coefficient.
    const bool defined = b > 0;
    const double t0 = defined ? a / b : 0.0;
    const double offset = ProfileNumber("EUROTEST", "OFFSET_" + R(r));
    // Names and values are paired by position, so both arrays must keep the same order.
    const char* names[4] = {"_T0", "_A0", "_B0", "_Offset"};
    const double values[4] = {t0, a, b, offset};
    for (int k = 0; k < 4; ++k) {
      const CString name = "M" + R(r) + names[k];
      param->AddColumn(new CSqlField(new CSqlDouble, name, "%-.5lf"));
      // The T0 column exists for every run, but its value is left unset when there is nothing to
      // fit.
      if (k == 0 && !defined) continue;
      param->GetRecord().SetDouble(name, values[k]);
    }
    if (!defined || times[r] < 0) continue;
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t time = TimeAt(*this, times[r], row);
      if (time < 1) continue;
      SetDoubleAt(runCoeff[r], row, t0 / (time / 1000.0) + offset);
    }
  }

  // The final offset is published whether or not any run gave a coefficient.
  const double offsetFinal = ProfileNumber("EUROTEST", "OFFSET_FINAL");
  param->AddColumn(new CSqlField(new CSqlDouble, "Offset_Final", "%-.4lf"));
  param->GetRecord().SetDouble("Offset_Final", offsetFinal);
  for (int row = 0; row < GetNbRows(); ++row) {
    // The mean of the two best (largest) runs.
    double first = 0, second = 0;
    int count = 0;
    for (int r = 1; r <= n; ++r) {
      if (IsNullAt(runCoeff[r], row)) continue;
      const double c = GetDoubleAt(runCoeff[r], row);
      ++count;
      // Runs of 1.10, 1.25 and 1.18 leave 1.25 and 1.18, a mean of 1.215 before the offset.
      if (c > first) {
        second = first;
        first = c;
      } else if (c > second) {
        second = c;
      }
    }
    // One run alone would be averaged with the starting 0, so at least two are required and the
    // cell otherwise stays null.
    if (count >= 2) SetDoubleAt(coeff, row, (first + second) * 0.5 + offsetFinal);
  }
}
