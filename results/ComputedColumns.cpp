// The families of computed columns, their ranking step, and the dispatch of
// field names to the computations.
#include "results/ComputedColumns.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

using Op = ComputedOperation;

// The prefix must stand at the very start, and case counts as far as the CString comparison makes
// it count. The rule order in PlanComputedField builds on this test.
bool StartsWith(const CString& text, const char* prefix) {
  const CString p(prefix);
  return text.Left(p.GetLength()) == p;
}

// The part may stand anywhere in the text, so a companion such as "@BEST_TIME_CLT" is matched by
// "@BEST_TIME" and leads to the operation of its whole family.
bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }

// Arguments left out stay empty strings. The meaning and order of those given differ by operation,
// as noted beside each value of ComputedOperation.
ComputedStep Step(Op operation, const CString& a = CString(), const CString& b = CString(),
                  const CString& c = CString()) {
  return ComputedStep{operation, a, b, c};
}

// The family of a best column, by the suffix after "@ECART_" or "@ECART_CATEG_".
bool BestFamily(const CString& rest, Op& operation, CString& column) {
  // The suffix must match in full: "BEST_TIME_CLT" is refused. On false, operation and column are
  // left unset, so a caller may read them only after true.
  if (rest == "BEST_TIME") operation = Op::ComputeBestTime;
  else if (rest == "BEST_2TIME") operation = Op::ComputeBest2Time;
  else if (rest == "BEST_3TIME") operation = Op::ComputeBest3Time;
  else return false;
  // The suffix with "@" in front is the name of the time column: "BEST_2TIME" gives "@BEST_2TIME",
  // which the gap step then reads.
  column = "@" + rest;
  return true;
}

// The names that rule by containment, in the order they are tested.
struct Contained {
  // Text looked for anywhere in a field name or in an order text.
  const char* part;
  Op operation;
};
// The leading "@" keeps the parts apart: "@DIFF_BESTWORST_TIME" does not contain "@WORST_TIME".
// Keep it on new entries, since the first match ends the search. Several names may share one
// operation, as "@LABELCLUB" and "@NUMCLUB" do.
const Contained kContained[] = {
    {"@LABELCATEG", Op::AddLabelCateg},
    {"@LABELCOMITE", Op::AddLabelComite},
    {"@NUMCOMITE", Op::AddLabelComite},
    {"@LABELCLUB", Op::AddLabelClub},
    {"@NUMCLUB", Op::AddLabelClub},
    {"@NOMREDUITCLUB", Op::AddLabelClub},
    {"@VITESSE", Op::ComputeVitesse},
    {"@POINT_OPEN_VSN", Op::ComputePointOpen},
    {"@BEST_TIME", Op::ComputeBestTime},
    {"@WORST_TIME", Op::ComputeWorstTime},
    {"@DIFF_BESTWORST_TIME", Op::ComputeDiffBestWorstTime},
    {"@BEST_2TIME", Op::ComputeBest2Time},
    {"@BEST_3TIME", Op::ComputeBest3Time},
    {"@TIME_SKI_BIATHLON", Op::ComputeTimeSkiBiathlon},
    {"@BEST_PTS", Op::ComputeBestPts},
    {"@BEST_2PTS", Op::ComputeBest2Pts},
    {"@BEST_3PTS", Op::ComputeBest3Pts},
    {"@NOTE", Op::ComputeNote},
    {"@PERF", Op::ComputePerf},
    {"@AGE", Op::ComputeAge},
};

// Pairs a name prefix with the column whose values form the groups. What follows the prefix in the
// field name is the column to rank by.
struct GroupRank {
  const char* prefix;
  const char* group;
};
// A new kind of group needs only a row here, provided its prefix is not caught by an earlier rule
// of PlanComputedField.
const GroupRank kGroupRanks[] = {
    {"@GROUPE_CLT_", "Groupe"},
    {"@EQUIPE_CLT_", "Equipe"},
    {"@CRITERE_CLT_", "Critere"},
};

// The columns that an order text may name, computed before the sort.
const Contained kOrderColumns[] = {
    {"@BEST_TIME", Op::ComputeBestTime},
    {"@WORST_TIME", Op::ComputeWorstTime},
    {"@DIFF_BESTWORST_TIME", Op::ComputeDiffBestWorstTime},
    {"@BEST_2TIME", Op::ComputeBest2Time},
    {"@BEST_3TIME", Op::ComputeBest3Time},
    {"@TIME_SKI_BIATHLON", Op::ComputeTimeSkiBiathlon},
    {"@BEST_PTS", Op::ComputeBestPts},
    {"@BEST_2PTS", Op::ComputeBest2Pts},
    {"@BEST_3PTS", Op::ComputeBest3Pts},
    {"@NOTE", Op::ComputeNote},
    {"@PERF", Op::ComputePerf},
    {"OrderCateg", Op::AddOrderCateg},
    {"OrderCategSexe", Op::AddOrderCategSexe},
    {"@LABELCATEG", Op::AddLabelCateg},
    {"@LABELCOMITE", Op::AddLabelComite},
    {"@NUMCOMITE", Op::AddLabelComite},
    {"@LABELCLUB", Op::AddLabelClub},
    {"@NUMCLUB", Op::AddLabelClub},
    {"@ECART_ABS", Op::ComputeEcartAbs},
    {"@AGE", Op::ComputeAge},
};

// Names that mean the current run without carrying its number. They get an empty plan, and
// PrepareComputedField must not report them as unknown.
const char* const kRunAliases[] = {"@TPS_MANCHE", "@DSQ_MANCHE", "@TPSC_MANCHE",
                                   "@CLT_MANCHE", "@CLTC_MANCHE", "@RANG_MANCHE",
                                   "@PTS_MANCHE", "@PTSCLT_MANCHE", "@MEDAILLE_MANCHE"};

// Compares whole names, so "@TPS_MANCHE2" is not an alias and goes on through the other rules.
bool IsRunAlias(const CString& field) {
  for (const char* alias : kRunAliases)
    if (field == alias) return true;
  return false;
}

// A line of the load messages, added once however often it is asked for.
void ReportOnce(CSqlTableChrono& table, const CString& line) {
  // The newlines on both sides make the search match whole lines only. Without them a message
  // about "@ABC" would count as present once "@ABCD" had been reported.
  if (("\n" + table.GetLoadMessages()).Find("\n" + line + "\n") < 0) table.AddLoadMessage(line);
}

}  // namespace

// ---- families

bool CSqlTableChrono::AddTimeColumnFamily(const char* time, const char* rank,
                                          const char* rankCateg, const char* points,
                                          const char* rankPoints, const char* medal) {
  // The time column stands for the whole family: when it is there, none of the six is added and
  // false tells the caller so. A table holding a column of that name from elsewhere therefore gets
  // no companions.
  if (FindColumn(time) >= 0) return false;
  // Each new column borrows the format of the matching base column, so a computed time prints like
  // "Tps" and a computed rank like "Clt".
  AddColumn(new CSqlField(new CSqlChrono, time, GetFormat("Tps")));
  AddColumn(new CSqlField(new CSqlClt, rank, GetFormat("Clt")));
  AddColumn(new CSqlField(new CSqlClt, rankCateg, GetFormat("Cltc")));
  AddColumn(new CSqlField(new CSqlDouble, points, GetFormat("Pts")));
  AddColumn(new CSqlField(new CSqlDouble, rankPoints, GetFormat("PtsClt")));
  AddColumn(new CSqlField(new CSqlString, medal));
  return true;
}

bool CSqlTableChrono::AddPtsColumnFamily(const char* points, const char* rank,
                                         const char* rankCateg) {
  // Same rule as for times, with the points column as the sign that the family exists. This family
  // has no points-for-rank and no medal column.
  if (FindColumn(points) >= 0) return false;
  AddColumn(new CSqlField(new CSqlDouble, points, GetFormat("Pts")));
  AddColumn(new CSqlField(new CSqlClt, rank, GetFormat("Clt")));
  AddColumn(new CSqlField(new CSqlClt, rankCateg, GetFormat("Cltc")));
  return true;
}

// Fills the rank inside each category. It needs both columns and the category table; when one is
// lacking it returns without touching the ranks or telling the caller.
void CSqlTableChrono::RankWithinCategories(const char* rankColumn, const char* valueColumn,
                                           bool byPoints) {
  const int rank = FindColumn(rankColumn);
  const int value = FindColumn(valueColumn);
  if (rank < 0 || value < 0) return;
  CSqlTable* categories = GetCategorieBase();
  if (!categories) return;
  // The groups are built from the category table once, and the same list serves both kinds of
  // ranking.
  const std::vector<RankGroup> groups = CategoryGroups(*categories);
  if (byPoints)
    RankPointsInGroups(rank, value, groups, false, true, 0.001);
  else
    RankColumnInGroups(rank, value, groups, false);
}

// Ranks a family twice, over the whole table and then inside the categories. The value column must
// be filled before the call, as both rankings read it.
void CSqlTableChrono::RankFamily(const char* value, const char* rank, const char* rankCateg,
                                 bool byPoints) {
  const int valueColumn = FindColumn(value);
  const int rankColumn = FindColumn(rank);
  // A missing column skips only the overall ranking. The category ranking below makes its own
  // checks, so a family without an overall rank column can still be ranked by category.
  if (valueColumn >= 0 && rankColumn >= 0) {
    if (byPoints)
      RankPoints(rankColumn, valueColumn, "", "", false, true, 0.001);
    else
      RankColumn(rankColumn, valueColumn, "", "", false);
  }
  RankWithinCategories(rankCateg, value, byPoints);
}

// ---- the dispatch

ComputedFieldPlan PlanComputedField(const char* fieldText, int run) {
  // Works on the name and the run number alone and never touches the table, so the same input
  // gives the same plan. The rules go from the most specific to the loosest, and nearly all return
  // at once; moving one can change which operation a name gets.
  const CString field(fieldText);
  const CString r = FormatInt("%-d", run);
  ComputedFieldPlan plan;
  // The field reads under its own name unless a rule below changes it, which happens for the short
  // forms that leave out the run number.
  plan.readAs = field;
  // A name without "@" is an ordinary column: no steps, read as it stands.
  if (!StartsWith(field, "@")) return plan;

  // Must come before the prefix rules at the end, where "@PTS_MANCHE" and "@CLT_MANCHE" would be
  // taken for the "@PTS_" and "@CLT_" columns.
  if (IsRunAlias(field)) return plan;

  // Tested before "@ECART", which is also a prefix of these names and would treat "_CATEG" as part
  // of a time column's name.
  if (StartsWith(field, "@ECART_CATEG")) {
    // 12 is the length of "@ECART_CATEG", so "@ECART_CATEG2" leaves "2".
    const CString x = field.Mid(12);
    Op best;
    CString bestColumn;
    if (field == "@ECART_CATEG") {
      // With run 2 the bare name becomes "@ECART_CATEG2", computed from "Tps2". The number in the
      // name keeps the gaps of different runs in separate columns.
      plan.readAs = "@ECART_CATEG" + r;
      plan.steps.push_back(Step(Op::AddEcartCategColumn, "Tps" + r, plan.readAs));
    } else if (field == "@ECART_CATEG_TOTAL") {
      // The total is in "Tps" without a number. The last rule would look for "Tps_TOTAL" instead.
      plan.steps.push_back(Step(Op::AddEcartCategColumn, "Tps", field));
    } else if (StartsWith(x, "_") && BestFamily(x.Mid(1), best, bestColumn)) {
      // The best column has to be computed first, because the gap step reads it.
      // "@ECART_CATEG_BEST_TIME" gives ComputeBestTime, then the gap on "@BEST_TIME".
      plan.steps.push_back(Step(best));
      plan.steps.push_back(Step(Op::AddEcartCategColumn, bestColumn, field));
    } else {
      plan.steps.push_back(Step(Op::AddEcartCategColumn, "Tps" + x, field));
    }
    return plan;
  }

  if (StartsWith(field, "@ECART")) {
    const CString x = field.Mid(6);
    Op best;
    CString bestColumn;
    if (field == "@ECART") {
      plan.readAs = "@ECART" + r;
      plan.steps.push_back(Step(Op::AddEcartColumn, "Tps" + r, plan.readAs));
    } else if (field == "@ECART_TOTAL") {
      plan.steps.push_back(Step(Op::AddEcartColumn, "Tps", field));
    } else if (field == "@ECART_TOTAL_POURCENTAGE") {
      // The arguments go the other way round here: the gap column first, then the time column.
      plan.steps.push_back(Step(Op::AddEcartPourcentageColumn, field, "Tps"));
    } else if (field == "@ECART_CHRONO_TOTAL_POURCENTAGE") {
      plan.steps.push_back(Step(Op::AddEcartPourcentageColumn, field, "Tps_chrono"));
    } else if (StartsWith(x, "_") && BestFamily(x.Mid(1), best, bestColumn)) {
      plan.steps.push_back(Step(best));
      plan.steps.push_back(Step(Op::AddEcartColumn, bestColumn, field));
    } else if (StartsWith(field, "@ECART_SKI_BIATHLON")) {
      plan.steps.push_back(Step(Op::ComputeTimeSkiBiathlon));
    } else if (field == "@ECART_CN_FOND_TIME") {
      plan.steps.push_back(Step(Op::ComputeCnFondTime));
    } else if (field == "@ECART_CN_SAUT_TIME") {
      plan.steps.push_back(Step(Op::ComputeCnSautTime));
    } else if (StartsWith(field, "@ECART_ABS")) {
      plan.steps.push_back(Step(Op::ComputeEcartAbs));
    } else {
      // What is left is taken as the suffix of a time column: "@ECART3" reads "Tps3". The named
      // cases above must stay ahead of this one, since it accepts any suffix.
      plan.steps.push_back(Step(Op::AddEcartColumn, "Tps" + x, field));
    }
    return plan;
  }

  if (StartsWith(field, "@HEUREDEPART_ECART")) {
    // 18 is the length of "@HEUREDEPART_ECART". On run 3 the bare name reads "@HEUREDEPART_ECART3"
    // from "Heure_depart3", while "@HEUREDEPART_ECART1" keeps its own number.
    const CString x = field == "@HEUREDEPART_ECART" ? r : field.Mid(18);
    plan.readAs = "@HEUREDEPART_ECART" + x;
    plan.steps.push_back(Step(Op::AddHeureDepartEcartColumn, plan.readAs, "Heure_depart" + x));
    return plan;
  }

  // The star-test columns are named like marks ("@NOTE_ZENDRA"): they are
  // told apart before the containment rules, which would take them for the
  // "@NOTE" family.
  if (Contains(field, "_ZENDRA")) {
    plan.steps.push_back(Step(Op::ComputeCritereZendra));
    return plan;
  }
  if (Contains(field, "_ZDOR")) {
    plan.steps.push_back(Step(Op::ComputeCritereZdor));
    return plan;
  }

  for (const Contained& c : kContained) {
    if (Contains(field, c.part)) {
      plan.steps.push_back(Step(c.operation));
      return plan;
    }
  }
  for (const GroupRank& g : kGroupRanks) {
    const int at = field.Find(g.prefix);
    if (at >= 0) {
      // For "@EQUIPE_CLT_Tps2" the rank goes into the column of that full name, grouped by
      // "Equipe" and ranked on "Tps2".
      plan.steps.push_back(Step(Op::ComputeGroupClt, field, g.group,
                                field.Mid(at + CString(g.prefix).GetLength())));
      return plan;
    }
  }
  if (Contains(field, "@CN_FOND_TIME")) {
    plan.steps.push_back(Step(Op::ComputeCnFondTime));
    return plan;
  }
  if (Contains(field, "@CN_SAUT_TIME")) {
    plan.steps.push_back(Step(Op::ComputeCnSautTime));
    return plan;
  }

  // The whole field name is passed on, because it is also the name of the column that
  // RunComputedStep looks for before computing.
  if (StartsWith(field, "@PTS_")) plan.steps.push_back(Step(Op::AddClassementPts, field));
  else if (StartsWith(field, "@CLT_")) plan.steps.push_back(Step(Op::AddClassementClt, field));
  else if (StartsWith(field, "@PEN_")) plan.steps.push_back(Step(Op::AddClassementPen, field));
  else if (StartsWith(field, "@EUROTEST_")) plan.steps.push_back(Step(Op::ComputeEurotestCoeff));
  else if (StartsWith(field, "@EUROGER_")) plan.steps.push_back(Step(Op::ComputeEurogerCoeff));
  else if (StartsWith(field, "@PASSAGE")) plan.steps.push_back(Step(Op::ComputePassageTimes));
  else if (StartsWith(field, "@CASCADE")) plan.steps.push_back(Step(Op::ComputeCascadeTime));
  else if (StartsWith(field, "@POINT_CLT_") || StartsWith(field, "@POINT_CLTC_"))
    plan.steps.push_back(Step(Op::ComputePointClt, field));
  else if (StartsWith(field, "@POINT_SAUT_MASS_START_CN"))
    plan.steps.push_back(Step(Op::ComputePointSautMassStartCn));
  // A name that no rule matched leaves with no steps, and that is how PrepareComputedField
  // recognises it.
  return plan;
}

bool RunComputedStep(CSqlTableChrono& table, const ComputedStep& step) {
  // These pointers lead into the step's own strings, so the step must outlive the call.
  const char* a = step.arg1;
  const char* b = step.arg2;
  const char* c = step.arg3;
  switch (step.operation) {
    case Op::AddEcartCategColumn: return table.AddEcartCategColumn(a, b);
    case Op::AddEcartColumn: return table.AddEcartColumn(a, b);
    case Op::AddEcartPourcentageColumn: return table.AddEcartPourcentageColumn(a, b);
    case Op::AddHeureDepartEcartColumn: return table.AddHeureDepartEcartColumn(a, b);
    case Op::ComputeTimeSkiBiathlon: {
      // The operation returns nothing, so its column is looked up beforehand. True means the
      // column was absent before the call, not that the call created it.
      const bool absent = table.FindColumn("@TIME_SKI_BIATHLON1") < 0;
      table.ComputeTimeSkiBiathlon();
      return absent;
    }
    case Op::ComputeCnFondTime: {
      const bool absent = table.FindColumn("@CN_FOND_TIME") < 0;
      table.ComputeCnFondTime();
      return absent;
    }
    case Op::ComputeCnSautTime: {
      const bool absent = table.FindColumn("@CN_SAUT_TIME") < 0;
      table.ComputeCnSautTime();
      return absent;
    }
    case Op::ComputeEcartAbs: return table.ComputeEcartAbs();
    case Op::AddLabelCateg: return table.AddLabelCateg();
    case Op::AddLabelComite: return table.AddLabelComite();
    case Op::AddLabelClub: return table.AddLabelClub();
    case Op::ComputeVitesse: return table.ComputeVitesse();
    case Op::ComputePointOpen: return table.ComputePointOpen();
    case Op::ComputeBestTime: return table.ComputeBestTime(false);
    case Op::ComputeWorstTime: return table.ComputeWorstTime();
    case Op::ComputeDiffBestWorstTime: return table.ComputeDiffBestWorstTime();
    case Op::ComputeBest2Time: return table.ComputeBest2Time();
    case Op::ComputeBest3Time: return table.ComputeBest3Time();
    case Op::ComputeBestPts: return table.ComputeBestPts();
    case Op::ComputeBest2Pts: return table.ComputeBest2Pts();
    case Op::ComputeBest3Pts: return table.ComputeBest3Pts();
    case Op::ComputeNote: return table.ComputeNote();
    case Op::ComputePerf: return table.ComputePerf();
    case Op::ComputeAge: return table.ComputeAge(false);
    case Op::ComputeGroupClt: return table.ComputeGroupClt(a, b, c);
    case Op::AddClassementPts:
    case Op::AddClassementClt:
    case Op::AddClassementPen: {
      // The column carries the field's own name, so each distinct name is computed once. The three
      // operations share this check and part only below it.
      if (table.FindColumn(a) >= 0) return false;
      if (step.operation == Op::AddClassementPts) table.AddClassementPts(a);
      else if (step.operation == Op::AddClassementClt) table.AddClassementClt(a);
      else table.AddClassementPen(a);
      return true;
    }
    case Op::ComputePassageTimes: return table.ComputePassageTimes();
    case Op::ComputeCascadeTime: return table.ComputeCascadeTime(1, table.GetNbManches());
    case Op::ComputePointSautMassStartCn: return table.ComputePointSautMassStartCn();
    case Op::ComputePointClt: {
      // The grid code is the rest of the name.
      const CString field(a);
      // The prefixes are 12 and 11 characters long: "@POINT_CLTC_X" gives grid "X" by category,
      // "@POINT_CLT_X" the same grid without categories.
      const bool byCateg = StartsWith(field, "@POINT_CLTC_");
      return table.ComputePointClt(field.Mid(byCateg ? 12 : 11), byCateg);
    }
    case Op::AddOrderCateg:
      if (table.FindColumn("OrderCateg") >= 0) return false;
      table.AddOrderCateg();
      return true;
    case Op::AddOrderCategSexe:
      if (table.FindColumn("OrderCategSexe") >= 0) return false;
      table.AddOrderCategSexe();
      return true;
    case Op::ComputeCritereZendra:
      // One column stands for the whole set, so asking for another "_ZENDRA" name later does not
      // compute it again. The three cases after this one work the same way.
      if (table.FindColumn("@CRITERE1_ZENDRA") >= 0) return false;
      table.ComputeCritereZendra();
      return true;
    case Op::ComputeCritereZdor:
      if (table.FindColumn("@CRITERE1_ZDOR") >= 0) return false;
      table.ComputeCritereZdor();
      return true;
    case Op::ComputeEurotestCoeff:
      if (table.FindColumn("@EUROTEST_COEFF") >= 0) return false;
      table.ComputeEurotestCoeff();
      return true;
    case Op::ComputeEurogerCoeff:
      if (table.FindColumn("@EUROGER_COEFF") >= 0) return false;
      table.ComputeEurogerCoeff();
      return true;
    // An operation added to the enum without a case of its own ends here: nothing is computed and
    // no message appears.
    default:
      return false;
  }
}

CString PrepareComputedField(CSqlTableChrono& table, const char* fieldText) {
  const CString field(fieldText);
  ComputedFieldPlan plan = PlanComputedField(field, table.GetManche());
  // An empty plan alone does not make a name unknown: ordinary columns and run aliases have one
  // too, and a column may already be in the table under that name.
  if (plan.steps.empty() && StartsWith(field, "@") && !IsRunAlias(field) &&
      table.FindColumn(plan.readAs) < 0)
    ReportOnce(table, "Colonne calculée inconnue : "_w + field);
  // The steps run in plan order, since a later one may read the column of an earlier one. Their
  // results are ignored because false is also the normal answer for a column already there.
  for (const ComputedStep& step : plan.steps) RunComputedStep(table, step);
  // Callers must read this name and not the one they passed: on run 2, "@ECART" comes back as
  // "@ECART2". It is returned even when a step failed, so the column may still be missing.
  return plan.readAs;
}

void PrepareOrderBy(CSqlTableChrono& table, const char* orderByText) {
  const CString orderBy(orderByText);
  // The two keywords count only as the whole text. Within a longer order text they get no special
  // treatment.
  if (orderBy == "@MANCHE") {
    table.SortByTps(table.GetManche());
    return;
  }
  if (orderBy == "@COURSE") {
    table.SortByTps(0);
    return;
  }
  // Every match runs, not just the first, as an order text may name several columns.
  // "OrderCategSexe" also contains "OrderCateg", so it computes both.
  for (const Contained& c : kOrderColumns)
    if (Contains(orderBy, c.part)) RunComputedStep(table, Step(c.operation));
  // Comes last, because the columns named in the text must exist before the table is sorted by
  // them.
  table.Sort(orderBy);
}
