// The race penalties: the alpine penalty from the list points of the best
// finishers and starters, the Nordic and jumping penalty from the three best
// of the first five finishers (the snowboard scale is a member of the
// results table), and their write-back into the race records. Computation
// and write-back need no display; the sheets print what they answer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CString.h"

class CBase;
class CSqlTableChrono;

// The first race of the event with the results table's category and sex
// into the Epreuve record; nothing when either is empty or none matches.
void SelectEpreuveOfCategory(CBase& base, const CSqlTableChrono& results);

// The alpine calculation's settings, as the penalty dialog shows them.
struct AlpinePenaltyParameters {
  int32_t facteurF = 0;
  double adder = 0;       // circuit adder, added to the quotient
  double maxFlat = 0;     // value of missing list points, ceiling of list and race points
  double minimum = 0;
  double maximum = 0;
  double correction = 0;  // taken off the quotient
};

struct AlpinePenalty {
  enum Outcome { kComputed, kFewerThanFiveFinishers, kFewerThanThreeWithPoints };
  Outcome outcome = kComputed;
  // The committee cells are printed (not in a "FIS" race of grouping "NCM/J").
  bool committee = true;
  // The ranked finishers of the first ten places with their "5Best", in the
  // order of "Tps"; the five best starters by list points, capped.
  std::unique_ptr<CSqlTableChrono> finishers;
  std::unique_ptr<CSqlTableChrono> starters;
  double a = 0, b = 0, c = 0;
  double calculated = 0;
  double applied = 0;

  AlpinePenalty();
  AlpinePenalty(AlpinePenalty&&) noexcept;
  AlpinePenalty& operator=(AlpinePenalty&&) noexcept;
  ~AlpinePenalty();
};

// Works on a copy of the results sorted by rank: the caller's table keeps
// its rows, order and values, so the same table computes the same penalty
// again. A handisport race ("FFH") is ranked on its handicap times.
AlpinePenalty ComputeAlpinePenalty(const CSqlTableChrono& results, const AlpinePenaltyParameters& parameters);

// The penalty into the race's Epreuve record (both penalties and the F
// value) and, when computed, the adder and correction into its
// Epreuve_Alpine record, in one transaction. A failed calculation clears the
// two penalties and leaves Epreuve_Alpine alone. False, nothing written and
// the reason in French in `error`, when the database refused.
bool WriteAlpinePenalty(CBase& base, const AlpinePenalty& penalty,
                        const AlpinePenaltyParameters& parameters, CString* error);

struct NordicPenalty {
  enum Outcome { kComputed, kNotFive, kNotThree };
  Outcome outcome = kComputed;
  // The finishers taken, in rank order, with their "3Best" (the three
  // lowest list points; null for the others).
  std::unique_ptr<CSqlTableChrono> finishers;
  double sum = 0;
  double minimum = 0, maximum = 0, maxFlat = 0;
  double calculated = 0;
  double applied = 0;
  // The activity ("SAUT" and "CN" name the jumping assistant on the sheet).
  CString activite;
  // The table had a category: only then is the race written.
  bool writes = false;

  NordicPenalty();
  NordicPenalty(NordicPenalty&&) noexcept;
  NordicPenalty& operator=(NordicPenalty&&) noexcept;
  ~NordicPenalty();
};

// A penalty typed by a person: "35,5" or "35.5", blanks around allowed;
// false for anything else.
bool ReadTypedPenalty(const char* text, double& value);

// Selects the race of the table's category, sex and distance, sorts the
// table by rank and list points and caps the examined list points at the
// flat value (both stay in the caller's table), then takes the finishers.
// An applied text that is not empty replaces the calculated penalty.
NordicPenalty ComputeNordicPenalty(CSqlTableChrono& results, const CString& appliedText);

// Both penalties and the F value (cleared penalties after a failure) into
// the race's Epreuve record, in one transaction; nothing when the table had
// no category. False with the reason in French when the database refused.
bool WriteNordicPenalty(CBase& base, const NordicPenalty& penalty, int32_t facteurF, CString* error);

// The snowboard scale into the race's Epreuve record (cleared when not
// computed), in one transaction; false with the reason in French.
bool WriteSnowboardPenalty(CBase& base, bool computed, double calculated, double applied,
                           CString* error);
