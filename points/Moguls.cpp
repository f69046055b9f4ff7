// Moguls: the judges' turn and air marks and the run time, stored run by
// run in the run-results table, become display columns with the points of
// each run; the race is classified from the run ranks, the last run first.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "points/Points.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Stored runs are unpacked into text columns named after the run (Bosse0_..., Bosse1_...), and
// points are computed from those cells. ComputeBosse drives everything: it prepares one MogulRun
// per run with its pace time and column indexes, restricts the rows to the race's category, then
// fills the cells and calls RunTotal, which adds turn, air and time points. Empty text means "no
// points" at each step. Run ranks are taken from the stored table rather than computed here; the
// final classification sorts by them and numbers the competitors.
const char kTimeFormat[] = "[P10]%-1h%-1m%2s.%2f";

// Truncated toward zero to two decimals; a value a hair below its
// hundredth through binary representation (7.3 read as 7.2999...) keeps it.
double Trunc2(double v) {
  const double scaled = v * 100.0;
  // 0.29 * 100 is 28.999999999999996 in binary, so without the nudge it would be cut to 0.28. A
  // true extra digit is still dropped: 0.295 gives 0.29. The nudge follows the sign, so negative
  // values behave alike.
  return std::trunc(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

// The pieces of a text separated by "|", trimmed.
std::vector<CString> Pieces(const CString& text) {
  // Empty pieces are kept, so positions still identify the judge: "4.1||4.3" gives three pieces,
  // the middle one empty. An empty text gives no piece at all.
  std::vector<CString> pieces;
  if (text.IsEmpty()) return pieces;
  int start = 0;
  for (int bar; (bar = text.Find('|', start)) >= 0; start = bar + 1) {
    CString piece = text.Mid(start, bar - start);
    pieces.push_back(piece.Trim());
  }
  CString last = text.Mid(start);
  pieces.push_back(last.Trim());
  return pieces;
}

// Text that does not start with a number, including an empty one, counts as 0.
double Number(const CString& text) { return std::atof(text); }

// Settings and column indexes of one run, filled by ComputeBosse before any row is computed. The
// indexes hold only while the table's columns are not removed or moved. A paceTime of 0 means that
// the course length is unknown.
struct MogulRun {
  int turnJudges = 1;
  int airJudges = 1;
  int32_t paceTime = 0;
  bool adult = false;
  // Columns of the run in the results table.
  std::vector<int> turn, air;
  int ptsTurn = -1, jump = -1, dd = -1, ptsAir = -1, time = -1, ptsTime = -1, pts = -1, clt = -1;
};

// Splits a panel into turn and air judges, 5 giving 3 and 2. A size other than 3, 5 or 7 falls
// back to one of each, so both lists have at least one judge.
void JudgeSplit(int judges, int& turn, int& air) {
  switch (judges) {
    case 3: turn = 2, air = 1; break;
    case 5: turn = 3, air = 2; break;
    case 7: turn = 5, air = 2; break;
    default: turn = 1, air = 1; break;
  }
}

}  // namespace

// Without a slash the whole text goes to first and second is emptied. The result is true only when
// something stands before the slash, so "/7" returns false although second is filled. The text
// must not be the same object as first, which is overwritten before second is read.
bool SplitAtSlash(const CString& text, CString& first, CString& second) {
  const int slash = text.Find('/');
  if (slash < 0) {
    first = text;
    second.Empty();
  } else {
    first = text.Left(slash);
    second = text.Mid(slash + 1);
  }
  first.Trim();
  second.Trim();
  return slash > 0;
}

namespace {

CString TimePointsText(int32_t time, const MogulRun& run) {
  if (time < 1) return CString();
  if (run.paceTime <= 0) return "???";
  const double ratio = static_cast<double>(time) / run.paceTime;
  // At pace time both scales give 6 points. With a pace time of 25000 and a time of 26000 the
  // ratio is 1.04, giving 5.52 for adults and 5.68 otherwise. The result is then held between 0
  // and 7.5.
  double x = Trunc2(run.adult ? 18 - 12 * ratio : 14 - 8 * ratio);
  if (x > 7.5) x = 7.5;
  if (x <= 0) x = 0;
  return FormatDouble("%-.2lf", x);
}

// One empty mark leaves the run without turn points, though the other marks are still rewritten
// with one decimal. The sum uses the marks as read, not the rewritten text.
void TurnPoints(CSqlTable& t, int row, const MogulRun& run) {
  bool complete = true;
  double sum = 0, high = 0, low = 0;
  for (size_t i = 0; i < run.turn.size(); ++i) {
    CString mark = t.GetStringAt(run.turn[i], row);
    if (mark.Trim().IsEmpty()) {
      complete = false;
      continue;
    }
    const double m = Number(mark);
    t.SetStringAt(run.turn[i], row, FormatDouble("%-.1lf", m));
    sum += m;
    if (i == 0 || m > high) high = m;
    if (i == 0 || m < low) low = m;
  }
  if (!complete || run.turn.empty()) {
    t.SetStringAt(run.ptsTurn, row, "");
    return;
  }
  // Two marks are raised to the level of three by adding their mean: 4.0 and 4.4 give 8.4 + 4.2 =
  // 12.6. Five marks lose the highest and lowest: 4.0, 4.1, 4.2, 4.3 and 4.5 give 21.1 - 8.5 =
  // 12.6.
  if (run.turnJudges == 2) sum += (high + low) * 0.5;
  if (run.turnJudges == 5) sum -= high + low;
  t.SetStringAt(run.ptsTurn, row, FormatDouble("%-.2lf", sum));
}

// Needs the degree of difficulty and a mark from each air judge; if one is empty, the air points
// are emptied. A text without a slash counts as a first jump only, the second being 0.
void AirPoints(CSqlTable& t, int row, const MogulRun& run) {
  CString dd = t.GetStringAt(run.dd, row);
  if (dd.Trim().IsEmpty()) {
    t.SetStringAt(run.ptsAir, row, "");
    return;
  }
  CString x, y;
  SplitAtSlash(dd, x, y);
  const double ddFirst = Number(x), ddSecond = Number(y);
  double total = 0;
  for (int column : run.air) {
    CString marks = t.GetStringAt(column, row);
    if (marks.Trim().IsEmpty()) {
      t.SetStringAt(run.ptsAir, row, "");
      return;
    }
    CString a, b;
    SplitAtSlash(marks, a, b);
    const double m1 = Number(a), m2 = Number(b);
    t.SetStringAt(column, row, FormatDouble("%-.1lf", m1) + "/" + FormatDouble("%-.1lf", m2));
    // Each product is truncated before it is added. Marks 8.0/7.5 with difficulties 0.78/0.65 give
    // 6.24 and 4.87 (from 4.875), so 11.11.
    total += Trunc2(m2 * ddSecond) + Trunc2(m1 * ddFirst);
  }
  // Two judges are averaged and truncated again: 11.11 and 10.01 give 10.56.
  if (run.air.size() == 2) total = Trunc2(total * 0.5);
  t.SetStringAt(run.ptsAir, row, FormatDouble("%-.2lf", total));
}

void RunTotal(CSqlTable& t, int row, const MogulRun& run) {
  TurnPoints(t, row, run);
  AirPoints(t, row, run);
  const CString parts[3] = {t.GetStringAt(run.ptsTurn, row), t.GetStringAt(run.ptsAir, row),
                            t.GetStringAt(run.ptsTime, row)};
  bool any = false;
  double sum = 0;
  for (const CString& p : parts) {
    CString text(p);
    if (!text.Trim().IsEmpty()) any = true;
    sum += Number(text);  // "???" counts 0
  }
  t.SetStringAt(run.pts, row, any ? FormatDouble("%-.2lf", sum) : CString());
}

}  // namespace

void CSqlTableChrono::ComputeBosse() {
  if (!m_base) return;
  CSqlTable* races = m_base->GetTable("Epreuve");
  if (!races) return;
  const CSqlRecord race = races->GetRecord();
  const int code = race.GetLong("Code_evenement");
  const int epreuve = race.GetLong("Code_epreuve");
  const int n = race.GetLong("Nombre_de_manche");
  int judges = std::atoi(race.GetString("Penalite_tir"));
  if (judges < 3) judges = 3;
  const bool women = race.GetString("Sexe") == "F";
  const bool adult = race.GetString("Code_regroupement") == "CJ-BO";
  const double speed = adult ? (women ? 8.8 : 10.3) : (women ? 6.7 : 8.7);

  // The run descriptions, completed in memory up to the run count.
  m_base->LoadEpreuveAlpineManches(code, epreuve);
  CSqlTable* descriptions = m_base->GetTable("Epreuve_Alpine_Manche");
  std::vector<MogulRun> runs(n > 0 ? n : 0);
  if (descriptions) {
    const int length = descriptions->FindColumn("Nb_temps_inter");
    while (descriptions->GetNbRows() < n) {
      const int before = descriptions->GetNbRows();
      // An added run takes the length of the row before it, or 0 when there is none, so that its
      // pace time can still be computed.
      const int32_t last = before > 0 && length >= 0 ? descriptions->GetLongAt(length, before - 1) : 0;
      descriptions->AddRow();
      descriptions->SetLong("Code_evenement", before, code);
      descriptions->SetLong("Code_epreuve", before, epreuve);
      descriptions->SetLong("Code_manche", before, before);
      descriptions->SetString("Nom_traceur", before, FormatInt("Run %-d", before + 1));
      descriptions->SetLong("Changement_de_directions", before, 999);
      descriptions->SetLong("Nb_temps_inter", before, last);
    }
    for (int k = 0; k < n; ++k) {
      const int32_t metres =
          length >= 0 && !descriptions->IsNullAt(length, k) ? descriptions->GetLongAt(length, k) : 0;
      // Row k is taken as run k. A length of 235 at speed 10.3 gives 22815. It is compared with
      // the run time as a ratio, so both must be in the same unit.
      runs[k].paceTime = static_cast<int32_t>(metres * 1000 / speed);
    }
  }

  // The columns, run by run, each only when missing.
  auto column = [this](const CString& name, bool rank) {
    int at = FindColumn(name);
    if (at < 0)
      at = AddColumn(new CSqlField(rank ? static_cast<CSqlData*>(new CSqlClt)
                                        : static_cast<CSqlData*>(new CSqlString),
                                   name));
    return at;
  };
  for (int k = 0; k < n; ++k) {
    MogulRun& run = runs[k];
    run.adult = adult;
    JudgeSplit(judges, run.turnJudges, run.airJudges);
    const CString b = FormatInt("Bosse%-d", k);
    for (int i = 1; i <= run.turnJudges; ++i)
      run.turn.push_back(column(b + FormatInt("_Turn_J%-d", i), false));
    run.ptsTurn = column(b + "_PtsTurn", false);
    for (int i = 1; i <= run.airJudges; ++i)
      run.air.push_back(column(b + FormatInt("_Air_J%-d", i), false));
    run.jump = column(b + "_Jump", false);
    run.dd = column(b + "_DD", false);
    run.ptsAir = column(b + "_PtsAir", false);
    run.time = column(b + "_Time", false);
    run.ptsTime = column(b + "_PtsTime", false);
    run.pts = column(b + "_Pts", false);
    run.clt = column(b + "_Clt", true);
  }
  const int classement = column("Bosse_Clt", true);

  // The stored runs, read once for the event.
  m_base->LoadTableEvenement("Resultat", code);
  m_base->LoadTableEvenement("Resultat_Manche", code);
  CSqlTable* stored = m_base->GetTable("Resultat_Manche");
  // FindRowSorted and the walk over a competitor's neighbouring rows below both depend on this
  // order.
  if (stored) stored->Sort("Code_coureur, Code_manche");

  // Only the competitors of the race's category.
  const CString filtre = m_base->BuildFiltreCategorie(code, epreuve);
  if (!filtre.IsEmpty()) {
    // The selected rows are a separate table owned here, so they survive the emptying of this one
    // and are copied back. If the selection fails, all rows stay.
    std::unique_ptr<CSqlTable> selected(Select(filtre));
    if (selected) {
      RemoveAllRows();
      selected->CopyRowsTo(*this, 0);
    }
  }

  const int coureur = FindColumn("Code_coureur");
  if (stored && coureur >= 0) {
    const int sCoureur = stored->FindColumn("Code_coureur");
    const int sManche = stored->FindColumn("Code_manche");
    const int sPenalite = stored->FindColumn("Penalite");
    const int sMedaille = stored->FindColumn("Medaille");
    const int sDsq = stored->FindColumn("Dsq");
    const int sInfo = stored->FindColumn("Info");
    const int sTime = stored->FindColumn("Tps_chrono");
    const int sClt = stored->FindColumn("Clt");
    auto text = [&](int col, int r) { return col >= 0 ? stored->GetStringAt(col, r) : CString(); };
    for (int row = 0; row < GetNbRows() && sCoureur >= 0 && sManche >= 0; ++row) {
      // The search may land on any of the competitor's rows, so the code steps back to his first
      // one and then walks forward through all of them.
      int r = stored->FindRowSorted(sCoureur, GetValueAt(coureur, row));
      if (r < 0) continue;
      const CString who = GetStringAt(coureur, row);
      while (r > 0 && stored->GetStringAt(sCoureur, r - 1) == who) --r;
      for (; r < stored->GetNbRows() && stored->GetStringAt(sCoureur, r) == who; ++r) {
        // Run numbers are stored from 0; a null number or one beyond the run count is skipped.
        const int k = stored->IsNullAt(sManche, r) ? -1 : stored->GetLongAt(sManche, r);
        if (k < 0 || k >= n) continue;
        const MogulRun& run = runs[k];
        // The stored fields are reused for marks: Penalite holds the turn marks separated by bars,
        // Medaille the jump and its difficulty, Dsq the first air judge's marks and Info the
        // second's.
        const std::vector<CString> turns = Pieces(text(sPenalite, r));
        for (size_t i = 0; i < run.turn.size() && i < turns.size(); ++i)
          SetStringAt(run.turn[i], row, turns[i]);
        const std::vector<CString> jumps = Pieces(text(sMedaille, r));
        if (jumps.size() >= 1) SetStringAt(run.jump, row, jumps[0]);
        if (jumps.size() >= 2) SetStringAt(run.dd, row, jumps[1]);
        SetStringAt(run.air[0], row, text(sDsq, r));
        if (run.air.size() == 2) SetStringAt(run.air[1], row, text(sInfo, r));
        const int32_t time = sTime >= 0 ? TimeAt(*stored, sTime, r) : 0;
        CSqlChrono chrono(time);
        CString timeText;
        if (time != 0) chrono.Format(timeText, kTimeFormat);
        SetStringAt(run.time, row, timeText);
        // Written before RunTotal, which reads this cell.
        SetStringAt(run.ptsTime, row, TimePointsText(time, run));
        RunTotal(*this, row, run);
        if (sClt >= 0 && !stored->IsNullAt(sClt, r))
          SetLongAt(run.clt, row, stored->GetLongAt(sClt, r));
      }
    }
  }

  // A run without a rank sorts after every ranked competitor.
  for (const MogulRun& run : runs)
    for (int row = 0; row < GetNbRows(); ++row)
      if (IsNullAt(run.clt, row) || GetLongAt(run.clt, row) < 1) SetLongAt(run.clt, row, -1);

  // With two runs the order is "Bosse1_Clt,Bosse0_Clt, Dossard", so the bib number only separates
  // equal run ranks.
  CString order;
  for (int k = n - 1; k >= 0; --k) order += FormatInt("Bosse%-d_Clt,", k);
  Sort(order + " Dossard");

  const int clt = FindColumn("Clt");
  const int tps = FindColumn("Tps");
  // Old results are cleared first, because the rows skipped below must not keep an earlier
  // classification.
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(classement, row);
    if (clt >= 0) SetNullAt(clt, row);
    if (tps >= 0) SetLongAt(tps, row, 0);
  }

  // The classification: the later runs first, then the first run. A row
  // without first-run points is left unclassified and the others go on.
  if (n > 0) {
    // "?" cannot equal a rank text, so the first classified row always takes its own position.
    CString previousFirst = "?", previousLater;
    int previousRank = 0, position = 0;
    for (int row = 0; row < GetNbRows(); ++row) {
      CString points = GetStringAt(runs[0].pts, row);
      if (points.Trim().IsEmpty()) continue;
      ++position;
      auto rankText = [&](int k) {
        const int32_t r = GetLongAt(runs[k].clt, row);
        return r >= 1 ? FormatInt("%-d", r) : CString();
      };
      const CString first = rankText(0);
      CString later;
      for (int k = 1; k < n; ++k) {
        if (!later.IsEmpty()) later += "/";
        later += rankText(k);
      }
      // Neighbours with the same ranks in every run share a place while position keeps counting,
      // as in 1, 2, 2, 4.
      const int rank = later != previousLater || first != previousFirst ? position : previousRank;
      previousFirst = first;
      previousLater = later;
      previousRank = rank;
      SetLongAt(classement, row, rank);
      if (clt >= 0) SetLongAt(clt, row, rank);
      if (tps >= 0) SetLongAt(tps, row, rank * 1000);
    }
  }

  const int pts = FindColumn("Pts");
  // Runs last because it is given both the finished Tps values and the places in Clt.
  if (tps >= 0 && pts >= 0 && clt >= 0) ComputePtsByPlace(tps, pts, clt);
}
