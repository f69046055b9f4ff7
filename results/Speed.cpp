// Speed over the timed sections of a run: the time-of-day impulses of
// Resultat_Chrono (start, two cells, finish) and the speed of each of the
// three sections from their lengths.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

const char* const kPulses[] = {"Pulse0", "Pulse1", "Pulse2", "Pulse3"};
const char* const kSpeeds[] = {"Speed01", "Speed12", "Speed23"};
constexpr double kDefaultLength = 10.0;

// The impulse column of an origin ("D" start, "1", "2", "A" finish), -1
// for any other.
int PulseOf(const CString& origine) {
  if (origine.IsEmpty()) return -1;
  switch (origine[0]) {
    case 'D': return 0;
    case '1': return 1;
    case '2': return 2;
    case 'A': return 3;
    default: return -1;
  }
}

// A decimal number written whole (blanks around it allowed, a decimal
// comma read as a point).
bool ParseLength(CString text, double& value) {
  text.Trim();
  text.Replace(",", ".");
  if (text.IsEmpty()) return false;
  const char* begin = text.GetString();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || errno != 0) return false;
  value = v;
  return true;
}

// The speed of one section of a row in km/h (metres over milliseconds),
// emptied first; a negative length is a section without length.
void SectionSpeed(CSqlTable& table, int row, int speed, int from, int to, double length) {
  if (speed < 0) return;
  table.SetNullAt(speed, row);
  if (length < 0 || from < 0 || to < 0) return;
  // Both impulses are needed: a missing one is no time of day at all.
  if (table.IsNullAt(from, row) || table.IsNullAt(to, row)) return;
  const int64_t t0 = table.GetLongAt(from, row);
  const int64_t t1 = table.GetLongAt(to, row);
  if (t0 < 0 || t1 <= t0) return;
  table.SetDoubleAt(speed, row, length * 3600.0 / static_cast<double>(t1 - t0));
}

}  // namespace

void CSqlTableChrono::ComputeVitesses() {
  if (FindColumn("Pulse0") < 0) {
    for (const char* pulse : kPulses) AddColumn(new CSqlField(new CSqlLong, pulse));
    for (int k = 0; k < 3; ++k) {
      const int at = AddColumn(new CSqlField(new CSqlDouble, kSpeeds[k], "%-.3lf"));
      SetLabelAt(at, "Vitesse" + FormatInt("%-d", k + 1));
    }
  }
  int pulse[4];
  for (int i = 0; i < 4; ++i) {
    pulse[i] = FindColumn(kPulses[i]);
    // A competitor without an impulse of some kind in this run has none:
    // nothing is kept from another run or an earlier computation.
    if (pulse[i] >= 0) SetColumnNull(pulse[i]);
  }

  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* impulses = m_base ? m_base->GetTable("Resultat_Chrono") : nullptr;
  const int dossard = FindColumn("Dossard");
  if (engine && impulses && dossard >= 0) {
    engine->SelectInto(impulses,
                       "Select * from Resultat_Chrono Where Code_evenement = " +
                           FormatInt("%-d", m_base->GetCodeEvenement()) +
                           " And Code_manche = " + FormatInt("%-d", GetManche()) + " Order By Seq ",
                       true, -1, kSqlDefaultOption);
    std::unordered_map<std::string, std::vector<int>> rowsOfBib;
    for (int row = 0; row < GetNbRows(); ++row)
      rowsOfBib[GetStringAt(dossard, row).str()].push_back(row);
    const int iDossard = impulses->FindColumn("Dossard");
    const int iOrigine = impulses->FindColumn("Origine");
    const int iHeure = impulses->FindColumn("Heure");
    if (iDossard >= 0 && iOrigine >= 0 && iHeure >= 0) {
      for (int r = 0; r < impulses->GetNbRows(); ++r) {
        const int kind = PulseOf(impulses->GetStringAt(iOrigine, r));
        // An impulse without its time of day is no impulse.
        if (kind < 0 || pulse[kind] < 0 || impulses->IsNullAt(iHeure, r)) continue;
        auto rows = rowsOfBib.find(impulses->GetStringAt(iDossard, r).str());
        if (rows == rowsOfBib.end()) continue;
        const int32_t heure = impulses->GetLongAt(iHeure, r);
        for (int row : rows->second) SetLongAt(pulse[kind], row, heure);
      }
    }
  }
  ComputeSpeeds();
}

void CSqlTableChrono::ComputeSpeeds() {
  if (m_sectionLengths.FindColumn("Distance") < 0) {
    m_sectionLengths.AddColumn(new CSqlField(new CSqlDouble, "Distance"));
    for (int k = 0; k < 3; ++k) {
      m_sectionLengths.AddRow();
      m_sectionLengths.SetDoubleAt(0, k, kDefaultLength);
    }
  }
  if (m_base) {
    m_base->LoadTableEvenement("Evenement_Parametre", m_base->GetCodeEvenement());
    const int distance = m_sectionLengths.FindColumn("Distance");
    for (int k = 1; k <= 3 && k <= m_sectionLengths.GetNbRows(); ++k) {
      const CString key = "DISTANCE" + FormatInt("%-d", k);
      const CString text = m_base->GetParametre(key, "");
      if (text.IsEmpty()) continue;
      double length = 0;
      if (ParseLength(text, length))
        m_sectionLengths.SetDoubleAt(distance, k - 1, length);
      else
        AddLoadMessage("Longueur de section illisible : "_w + key + " = \"" + text +
                       "\", la section garde " +
                       FormatDouble("%-.1lf", m_sectionLengths.GetDoubleAt(distance, k - 1)) + " m.");
    }
  }
  int speed[3], pulse[4];
  double length[3];
  for (int i = 0; i < 4; ++i) pulse[i] = FindColumn(kPulses[i]);
  for (int k = 0; k < 3; ++k) {
    speed[k] = FindColumn(kSpeeds[k]);
    length[k] = m_sectionLengths.GetNbRows() > k ? m_sectionLengths.GetDouble("Distance", k) : -1;
  }
  for (int row = 0; row < GetNbRows(); ++row)
    for (int k = 0; k < 3; ++k) SectionSpeed(*this, row, speed[k], pulse[k], pulse[k + 1], length[k]);
}

void CSqlTableChrono::ComputeSectionSpeed(int row, int k) {
  if (k < 1 || k > 3) return;
  const double length =
      m_sectionLengths.GetNbRows() >= k ? m_sectionLengths.GetDouble("Distance", k - 1) : -1;
  SectionSpeed(*this, row, FindColumn(kSpeeds[k - 1]), FindColumn(kPulses[k - 1]),
               FindColumn(kPulses[k]), length);
}
