// Judged events: the judges' marks of each run become run scores, the runs
// course scores and the courses an overall score; every level is ranked,
// and the overall rank, the stage and the points of the race follow.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Scores and ranks live in columns whose names encode the level (Notation, Notation_C1,
// Notation_C1_M2, Notation_C1_M2_J3), and those names are how the methods pass data to each other.
// ComputeNotation drives the work: it gathers the race parameters into a small table with one row
// per course, has LoadNotation add the columns and read the stored marks, then fills the scores of
// each row from runs up to the total. Once all rows are scored, RankNotation writes the rank
// columns, which ComputeNotationStages turns into Stade, Tps, Clt and Pts. A null score means "no
// score" and can void the level above it.
CString N(int value) { return FormatInt("%-d", value); }
CString RunName(int c, int r) { return "Notation_C" + N(c) + "_M" + N(r); }
CString CourseName(int c) { return "Notation_C" + N(c); }
CString JudgeName(int c, int r, int j) { return RunName(c, r) + "_J" + N(j); }

// Bounds the number of columns made per course: a count of 0 or less still gives one run or judge,
// and 35 gives 20.
int Limited(int count) { return count <= 1 ? 1 : count >= 20 ? 20 : count; }

// A score cell, false when its column is missing or it is null.
bool ScoreAt(const CSqlTable& t, int column, int row, double& value) {
  if (column < 0 || t.IsNullAt(column, row)) return false;
  value = t.GetDoubleAt(column, row);
  return true;
}

// The split flag of each entry of a course's cut text.
std::vector<bool> CutFlags(const CString& cut, int entries) {
  // Entries the text does not reach keep false, so a short cut text means no split for the rest.
  // With 3 entries, "a;b;4;0|c" gives true, false, false: the first entry has four fields and a
  // positive third one, the second has a single field.
  std::vector<bool> flags(entries, false);
  int start = 0, k = 0;
  for (; k < entries && start <= cut.GetLength(); ++k) {
    int bar = cut.Find('|', start);
    CString entry = bar >= 0 ? cut.Mid(start, bar - start) : cut.Mid(start);
    std::vector<CString> fields;
    int from = 0;
    for (int semi; (semi = entry.Find(';', from)) >= 0; from = semi + 1) {
      CString f = entry.Mid(from, semi - from);
      fields.push_back(f.Trim());
    }
    CString last = entry.Mid(from);
    fields.push_back(last.Trim());
    if (fields.size() >= 4 && (std::atoi(fields[2]) > 0 || std::atoi(fields[3]) > 0))
      flags[k] = true;
    if (bar < 0) break;
    start = bar + 1;
  }
  return flags;
}

}  // namespace

void CSqlTableChrono::LoadNotation(CSqlTable& courses, const char* format, CBase* base) {
  // The identity and code columns are filled only when they are created here, so a second call
  // leaves the existing values as they are.
  if (FindColumn("Identite") < 0) {
    const int at = AddColumn(new CSqlField(new CSqlChar(30), "Identite", "%s"));
    SetLabelAt(at, "Identité"_w);
    GetColumn(at)->SetWidth(20);
    for (int row = 0; row < GetNbRows(); ++row) SetIdentite(row);
  }
  if (FindColumn("CodeReduit") < 0) {
    const int at = AddColumn(new CSqlField(new CSqlLong, "CodeReduit", "%-d"));
    SetLabelAt(at, "Code");
    GetColumn(at)->SetWidth(6);
    AddColumn(new CSqlField(new CSqlChar(3), "CodeOrigine"));
    for (int row = 0; row < GetNbRows(); ++row) SetCodeOrigineReduit(row);
  }

  // Adds a score column with its two rank columns. Format, label and width are set only when
  // AddPtsColumnFamily returns true; otherwise the columns are left untouched.
  auto family = [&](const CString& name, const CString& label, int width) {
    if (!AddPtsColumnFamily(name, name + "_Clt", name + "_Cltc")) return;
    const int score = FindColumn(name);
    SetFormatAt(score, format);
    SetLabelAt(score, label);
    GetColumn(score)->SetWidth(width);
    const int rank = FindColumn(name + "_Clt");
    SetLabelAt(rank, "Clt");
    GetColumn(rank)->SetWidth(3);
  };
  const int nbManche = courses.FindColumn("Nb_manche");
  const int nbJuge = courses.FindColumn("Nb_juge");
  // Row i of courses describes course i + 1. Columns are requested in reading order: the judges of
  // a run, the run score, then the course score after its last run, and the overall score after
  // all courses.
  for (int i = 0; i < courses.GetNbRows(); ++i) {
    const int c = i + 1;
    const int runs = Limited(courses.GetLongAt(nbManche, i));
    const int judges = Limited(courses.GetLongAt(nbJuge, i));
    for (int r = 1; r <= runs; ++r) {
      for (int j = 1; j <= judges; ++j) {
        const CString name = JudgeName(c, r, j);
        if (FindColumn(name) >= 0) continue;
        const int at = AddColumn(new CSqlField(new CSqlDouble, name, format));
        SetLabelAt(at, "J" + N(j));
        GetColumn(at)->SetWidth(3);
      }
      family(RunName(c, r), "R" + N(r), 3);
    }
    family(CourseName(c), "C" + N(c), 3);
  }
  family("Notation", "Score", 5);

  if (!base) return;
  base->LoadTableEvenement("Resultat_Notation", base->GetCodeEvenement());
  CSqlTable* marks = base->GetTable("Resultat_Notation");
  if (!marks) return;
  // Sorting by competitor keeps his marks together, so the row search in the loop below can be
  // reused from one mark to the next.
  marks->Sort("Code_coureur, Code_course, Code_manche, Code_juge");
  const int mCoureur = marks->FindColumn("Code_coureur");
  const int mCourse = marks->FindColumn("Code_course");
  const int mManche = marks->FindColumn("Code_manche");
  const int mJuge = marks->FindColumn("Code_juge");
  const int mNote = marks->FindColumn("Note");
  const int mClt = marks->FindColumn("Clt");
  const int mCltc = marks->FindColumn("Cltc");
  const int coureur = FindColumn("Code_coureur");
  if (mCoureur < 0 || mCourse < 0 || mManche < 0 || mJuge < 0 || coureur < 0) return;
  // Copied as texts in the source's display format; an empty text is null.
  auto copy = [&](int source, int r, const CString& target, int row) {
    const int to = FindColumn(target);
    if (source < 0 || to < 0) return;
    CString text = marks->IsNullAt(source, r) ? CString() : marks->GetStringAt(source, r);
    // A decimal comma becomes a point before the text is handed to SetStringAt.
    text.Replace(',', '.');
    if (text.Trim().IsEmpty())
      SetNullAt(to, row);
    else
      SetStringAt(to, row, text);
  };
  CString previous;
  bool looked = false;
  int row = -1;
  for (int r = 0; r < marks->GetNbRows(); ++r) {
    const CString who = marks->GetStringAt(mCoureur, r);
    // The search is repeated when the competitor changes. One who is not in this table leaves row
    // at -1, so he is searched again for each of his marks, and each is skipped.
    if (!looked || who != previous || row < 0) {
      row = FindRow(coureur, who);
      previous = who;
      looked = true;
    }
    if (row < 0) continue;
    const int course = marks->GetLongAt(mCourse, r);
    const int manche = marks->GetLongAt(mManche, r);
    const int juge = marks->GetLongAt(mJuge, r);
    CString target;
    // A negative code marks a higher level, tested from the top down. Course 2, run 1, judge 3
    // goes to Notation_C2_M1_J3; with judge -1 the same record is the run score Notation_C2_M1,
    // with run -1 the course score Notation_C2, and with course -1 the overall one.
    if (course < 0)
      target = "Notation";
    else if (manche < 0)
      target = CourseName(course);
    else if (juge < 0)
      target = RunName(course, manche);
    else
      target = JudgeName(course, manche, juge);
    // Marks for a course, run or judge outside the configured columns are ignored.
    if (FindColumn(target) < 0) continue;
    copy(mNote, r, target, row);
    // A judge's mark has no rank columns; the three score levels go on to copy theirs.
    if (juge >= 0 && course >= 0 && manche >= 0) continue;
    copy(mClt, r, target + "_Clt", row);
    copy(mCltc, r, target + "_Cltc", row);
  }
}

// ---- scores

bool CSqlTableChrono::ComputeNotationRun(int row, int course, int run, int judges,
                                         const char* totalType) {
  // False means only that the run column is missing; a run without a score is stored as null and
  // still returns true. A single missing mark voids the run. Marks 7, 8 and 6 give 21, or 7 when
  // the total type is "A".
  const int target = FindColumn(RunName(course, run));
  if (target < 0) return false;
  double sum = 0;
  for (int j = 1; j <= judges; ++j) {
    double mark;
    if (!ScoreAt(*this, FindColumn(JudgeName(course, run, j)), row, mark)) {
      SetNullAt(target, row);
      return true;
    }
    sum += mark;
  }
  // An average over no judge has no value.
  if (CString(totalType) == "A") {
    if (judges <= 0) {
      SetNullAt(target, row);
      return true;
    }
    sum /= judges;
  }
  SetDoubleAt(target, row, sum);
  return true;
}

// Keeps n marks from the middle of the sorted list. Missing marks are tolerated as long as n
// remain; with fewer, or with n at 0 or below, the run score is null.
bool CSqlTableChrono::ComputeNotationRunTrimmed(int row, int course, int run, int judges, int n,
                                                const char* totalType) {
  const int target = FindColumn(RunName(course, run));
  if (target < 0) return false;
  std::vector<double> marks;
  for (int j = 1; j <= judges; ++j) {
    double mark;
    if (ScoreAt(*this, FindColumn(JudgeName(course, run, j)), row, mark)) marks.push_back(mark);
  }
  const int m = static_cast<int>(marks.size());
  if (m < n || n <= 0) {
    SetNullAt(target, row);
    return true;
  }
  std::sort(marks.begin(), marks.end(), std::greater<double>());
  // Integer division decides which side loses a mark when the surplus is odd. With marks 9, 8, 7,
  // 6, 5 and n = 3, skip is 1 and 8 + 7 + 6 = 21 is kept; with n = 4, skip is 0 and only the
  // lowest mark falls away.
  const int skip = (m - n) / 2;
  double sum = 0;
  for (int i = skip; i < skip + n; ++i) sum += marks[i];
  if (CString(totalType) == "A") sum /= n;
  SetDoubleAt(target, row, sum);
  return true;
}

// Sums all runs of the course, so one run without a score makes the course null. It reads the run
// columns, which must already be computed for this row.
bool CSqlTableChrono::ComputeNotationCourse(int row, int course, int runs) {
  const int target = FindColumn(CourseName(course));
  if (target < 0) return false;
  double sum = 0;
  for (int r = 1; r <= runs; ++r) {
    double score;
    if (!ScoreAt(*this, FindColumn(RunName(course, r)), row, score)) {
      SetNullAt(target, row);
      return true;
    }
    sum += score;
  }
  SetDoubleAt(target, row, sum);
  return true;
}

// Sums the n highest run scores. With n = 2, runs of 20.5, null and 18 give 38.5; with only one
// scored run the course is null.
bool CSqlTableChrono::ComputeNotationCourseBest(int row, int course, int runs, int n) {
  const int target = FindColumn(CourseName(course));
  if (target < 0) return false;
  std::vector<double> scores;
  for (int r = 1; r <= runs; ++r) {
    double score;
    if (ScoreAt(*this, FindColumn(RunName(course, r)), row, score)) scores.push_back(score);
  }
  if (static_cast<int>(scores.size()) < n) {
    SetNullAt(target, row);
    return true;
  }
  std::sort(scores.begin(), scores.end(), std::greater<double>());
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += scores[i];
  SetDoubleAt(target, row, sum);
  return true;
}

// Courses flagged "Q" are left out of the total, and each other course must have a score or the
// total is null. With course 1 flagged, 40 and 35.5 in courses 2 and 3 give 75.5.
bool CSqlTableChrono::ComputeNotationTotal(int row, const CSqlTable& courses) {
  const int target = FindColumn("Notation");
  if (target < 0) return false;
  const int qualification = courses.FindColumn("Qualification");
  double sum = 0;
  for (int i = 0; i < courses.GetNbRows(); ++i) {
    if (courses.GetStringAt(qualification, i) == "Q") continue;
    double score;
    if (!ScoreAt(*this, FindColumn(CourseName(i + 1)), row, score)) {
      SetNullAt(target, row);
      return true;
    }
    sum += score;
  }
  SetDoubleAt(target, row, sum);
  return true;
}

// Takes the n best courses outside the "Q" ones; a missing course score matters only when fewer
// than n are left, which makes the total null.
bool CSqlTableChrono::ComputeNotationTotalBest(int row, const CSqlTable& courses, int n) {
  const int target = FindColumn("Notation");
  if (target < 0) return false;
  const int qualification = courses.FindColumn("Qualification");
  std::vector<double> scores;
  for (int i = 0; i < courses.GetNbRows(); ++i) {
    if (courses.GetStringAt(qualification, i) == "Q") continue;
    double score;
    if (ScoreAt(*this, FindColumn(CourseName(i + 1)), row, score)) scores.push_back(score);
  }
  if (static_cast<int>(scores.size()) < n) {
    SetNullAt(target, row);
    return true;
  }
  std::sort(scores.begin(), scores.end(), std::greater<double>());
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += scores[i];
  SetDoubleAt(target, row, sum);
  return true;
}

// ---- rankings

bool CSqlTableChrono::RankNotation(bool split, int run, int course) {
  // The arguments choose the level: a course of 0 or less means the overall score, a run of 0 or
  // less the course score. ComputeNotation passes -1 for both cases.
  const CString name = course <= 0 ? CString("Notation") : run <= 0 ? CourseName(course)
                                                                     : RunName(course, run);
  const int score = FindColumn(name);
  const int rank = FindColumn(name + "_Clt");
  if (score < 0 || rank < 0 || FindColumn(name + "_Cltc") < 0) return false;
  if (split && course > 0) {
    // The two groups are ranked by separate calls that write to the same rank column. The overall
    // ranking is not split, whatever the flag says.
    RankPoints(rank, score, "PAIR", "", true, false, 0.001);
    RankPoints(rank, score, "IMPAIR", "", true, false, 0.001);
  } else {
    RankPoints(rank, score, "", "", true, false, 0.001);
  }
  return true;
}

bool CSqlTableChrono::ComputeNotationStages(const CSqlTable& courses) {
  int stade = FindColumn("Stade");
  if (stade < 0) stade = AddColumn(new CSqlField(new CSqlString, "Stade"));
  const int c1 = FindColumn("Notation_C1");
  const int c1Clt = FindColumn("Notation_C1_Clt");
  // The first course is ranked again with the same call as the unsplit case of RankNotation,
  // whatever its cut flag was. This must come before the loop below, which reads these ranks.
  if (c1 >= 0 && c1Clt >= 0) RankPoints(c1Clt, c1, "", "", true, false, 0.001);
  const int overall = FindColumn("Notation_Clt");
  const int tps = FindColumn("Tps");
  const int clt = FindColumn("Clt");
  const int pts = FindColumn("Pts");
  if (tps < 0) return false;
  std::vector<int> courseRanks;
  for (int c = 1; c <= courses.GetNbRows(); ++c) courseRanks.push_back(FindColumn(CourseName(c) + "_Clt"));
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t r = overall >= 0 && !IsNullAt(overall, row) ? GetLongAt(overall, row) : -1;
    if (r > 0) {
      // Tps serves here as an ordering key, not as a time. A competitor with an overall rank gets
      // that rank itself, such as 5, far below the keys built from course ranks further down.
      SetLongAt(tps, row, r);
      SetStringAt(stade, row, "Finale");
      continue;
    }
    // A competitor with no rank in any course keeps this 0.
    SetLongAt(tps, row, 0);
    SetStringAt(stade, row, "Qualification");
    // The last course in which the competitor was ranked, a later one first.
    for (int c = courses.GetNbRows(); c >= 1; --c) {
      const int column = courseRanks[c - 1];
      if (column < 0 || IsNullAt(column, row)) continue;
      const int32_t m = GetLongAt(column, row);
      if (m > 0) {
        // Later courses get smaller keys: rank 3 in course 2 gives 18003, rank 3 in course 1 gives
        // 19003. The bands stay apart as long as course ranks are below 1000.
        SetLongAt(tps, row, (20 - c) * 1000 + m);
        break;
      }
    }
  }
  // Clt is derived from the finished Tps keys, and the points are then computed from both, so this
  // order must be kept.
  if (clt >= 0) RankColumn(clt, tps, "", "", false);
  if (clt >= 0 && pts >= 0) ComputePtsByPlace(tps, pts, clt);
  return true;
}

// ---- the whole computation

void CSqlTableChrono::ComputeNotation() {
  if (!m_base) return;
  CSqlTable* races = m_base->GetTable("Epreuve");
  if (!races) return;
  const int epreuve = races->GetRecord().GetLong("Code_epreuve");
  m_base->LoadTableEpreuve("Evenement_Parametre", m_base->GetCodeEvenement(), epreuve);
  const int nbCourse = m_base->GetParametreInt("NB_COURSE", 1);
  // For this rule and the two per-course rules below, 0 means "sum everything" and another value
  // is the number of best or middle scores to keep.
  const int typeTotal = m_base->GetParametreInt("TYPE_CLT_TOTAL", 2);

  CSqlTable courses;
  // ComputeNotation reads these columns by position, 0 to 6, so their order must match the
  // SetLongAt and GetLongAt calls below. LoadNotation and the total methods find them by name.
  courses.AddColumn(new CSqlField(new CSqlLong, "Nb_manche"));
  courses.AddColumn(new CSqlField(new CSqlLong, "Nb_juge"));
  courses.AddColumn(new CSqlField(new CSqlLong, "Type_clt_manche"));
  courses.AddColumn(new CSqlField(new CSqlChar(1), "Type_total_manche"));
  courses.AddColumn(new CSqlField(new CSqlLong, "Type_clt_course"));
  courses.AddColumn(new CSqlField(new CSqlChar(1), "Qualification"));
  courses.AddColumn(new CSqlField(new CSqlString, "Cut"));
  for (int c = 1; c <= nbCourse; ++c) {
    const CString p = "C" + N(c);
    const int i = courses.GetNbRows();
    courses.AddRow();
    courses.SetLongAt(0, i, m_base->GetParametreInt(p + "_NB_MANCHE", 2));
    courses.SetLongAt(1, i, m_base->GetParametreInt(p + "_NB_JUGE", 5));
    courses.SetLongAt(2, i, m_base->GetParametreInt(p + "_TYPE_CLT_RUN", 0));
    courses.SetStringAt(3, i, m_base->GetParametre(p + "_TYPE_TOTAL_RUN", ""));
    courses.SetLongAt(4, i, m_base->GetParametreInt(p + "_TYPE_CLT_COURSE", 2));
    courses.SetStringAt(5, i, m_base->GetParametre(p + "_QUALIFICATION", "F"));
    courses.SetStringAt(6, i, m_base->GetParametre(p + "_CUT", ""));
  }
  LoadNotation(courses, "%-.1lf", m_base);

  // Each level reads the columns the level below has just written for the same row, so runs come
  // before courses and courses before the total.
  for (int row = 0; row < GetNbRows(); ++row) {
    for (int i = 0; i < courses.GetNbRows(); ++i) {
      const int c = i + 1;
      const int runs = courses.GetLongAt(0, i);
      const int judges = courses.GetLongAt(1, i);
      const int runRule = courses.GetLongAt(2, i);
      const CString totalType = courses.GetStringAt(3, i);
      const int courseRule = courses.GetLongAt(4, i);
      for (int r = 1; r <= runs; ++r) {
        if (runRule == 0)
          ComputeNotationRun(row, c, r, judges, totalType);
        else
          ComputeNotationRunTrimmed(row, c, r, judges, runRule, totalType);
      }
      if (courseRule == 0)
        ComputeNotationCourse(row, c, runs);
      else
        ComputeNotationCourseBest(row, c, runs, courseRule);
    }
    if (typeTotal == 0)
      ComputeNotationTotal(row, courses);
    else
      ComputeNotationTotalBest(row, courses, typeTotal);
  }

  for (int i = 0; i < courses.GetNbRows(); ++i) {
    const int runs = courses.GetLongAt(0, i);
    // The cut text holds one entry per run followed by one for the course itself. With 2 runs,
    // flags 0 and 1 belong to the runs and flag 2 to the course.
    const std::vector<bool> flags = CutFlags(courses.GetStringAt(6, i), runs > 0 ? runs + 1 : 1);
    for (int r = 1; r <= runs; ++r) RankNotation(flags[r - 1], r, i + 1);
    RankNotation(flags[runs > 0 ? runs : 0], -1, i + 1);
  }
  // The overall rank must be written before the stages are computed, because it decides who is in
  // "Finale".
  RankNotation(false, -1, -1);
  ComputeNotationStages(courses);
}
