// Computed columns: report fields whose name begins with "@" are columns
// computed on the results table on demand, with their companions "_CLT",
// "_CLTC", "_PTS", "_PTSCLT" and "_MEDAILLE". This is the one dispatch
// through which the editions (and every other caller) ask for them by name.
//
// A field name is first turned into a plan (the operations to run, with
// their arguments, and the name under which the field then reads); the plan
// is then run on the table. Each operation computes its whole family once.
#pragma once

#include <vector>

#include "platform/CString.h"

class CSqlTableChrono;

enum class ComputedOperation {
  AddEcartCategColumn,        // (time column, gap column)
  AddEcartColumn,             // (time column, gap column)
  AddEcartPourcentageColumn,  // (gap column, time column)
  AddHeureDepartEcartColumn,  // (gap column, start-time column)
  ComputeTimeSkiBiathlon,
  ComputeCnFondTime,
  ComputeCnSautTime,
  ComputeEcartAbs,
  AddLabelCateg,
  AddLabelComite,
  AddLabelClub,
  ComputeVitesse,
  ComputePointOpen,
  ComputeBestTime,  // without recompute
  ComputeWorstTime,
  ComputeDiffBestWorstTime,
  ComputeBest2Time,
  ComputeBest3Time,
  ComputeBestPts,
  ComputeBest2Pts,
  ComputeBest3Pts,
  ComputeNote,
  ComputePerf,
  ComputeAge,      // without recompute
  ComputeGroupClt,  // (rank column, group column, value column)
  ComputeCritereZendra,
  ComputeCritereZdor,
  AddClassementPts,  // (field name)
  AddClassementClt,  // (field name)
  AddClassementPen,  // (field name)
  ComputeEurotestCoeff,
  ComputeEurogerCoeff,
  ComputePassageTimes,
  ComputeCascadeTime,  // from run 1 to the race's run count
  ComputePointClt,     // (field name)
  ComputePointSautMassStartCn,
  AddOrderCateg,
  AddOrderCategSexe,
};

struct ComputedStep {
  ComputedOperation operation;
  CString arg1{};
  CString arg2{};
  CString arg3{};
};

struct ComputedFieldPlan {
  std::vector<ComputedStep> steps;  // empty: nothing to compute
  CString readAs;                   // the column the field reads afterwards
};

// What a field of an edition's field list asks for, with r the current run.
ComputedFieldPlan PlanComputedField(const char* field, int run);

// Runs one operation; false when it did not compute (its column was there
// already or a precondition failed).
bool RunComputedStep(CSqlTableChrono& table, const ComputedStep& step);

// Computes what the field asks for on the table and returns the name under
// which the field then reads. A name that no rule knows and no column holds
// is reported once in the table's load messages.
CString PrepareComputedField(CSqlTableChrono& table, const char* field);

// An edition's "OrderBy" text: "@MANCHE" sorts by the current run, "@COURSE"
// by the total; any other text first computes the columns it names, then
// sorts the table by it.
void PrepareOrderBy(CSqlTableChrono& table, const char* orderBy);
