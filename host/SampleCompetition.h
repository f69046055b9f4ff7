// The sample competition of the tests and of the main job: an alpine event
// (code kSampleEvent) with two slaloms of two runs, women on Saturday and
// men on Sunday, forty competitors born 2008 to 2014 from five clubs of
// four committees, the category grid "JEUNES" by birth year, and the
// federation's points list 27.
#pragma once

#include "platform/CString.h"

class CSqlEngine;

namespace sample {

constexpr int kSampleEvent = 1;
// The event's name, in UTF-8.
constexpr const char kSampleEventName[] = "Coupe des Écrins";
constexpr int kSampleList = 27;
constexpr int kSampleCompetitors = 40;

// Creates the reference schema on the engine's database (dropping the
// tables that exist) and fills it with the sample. False, with the engine's
// error text in `error`, when a statement fails.
bool CreateSampleCompetition(CSqlEngine& engine, CString* error = nullptr);

// The reference schema and the season's reference tables alone (activities,
// entities, committees, clubs, the "JEUNES" grid, the disciplines), without
// the event: the database of an installation before its first race.
bool CreateReferenceData(CSqlEngine& engine, CString* error = nullptr);

// What the race documents print besides: the jury and the officials, the
// forerunners, the track and the runs' gates and tracers, the intermediate
// times, the gates missed by the disqualified, the competitors' addresses,
// the race's codes and penalty, the level's penalty values and the
// transmission record.
bool AddDocumentDetails(CSqlEngine& engine, CString* error = nullptr);

// The ski-school event (kSchoolEvent): a giant slalom of two runs for
// twelve pupils of three centres, its forerunners and medal scale; the
// circuit "GPMB" of three events of the season 2027 (kCircuitEvents) and
// one of 2026, with its points per place. The documents' tests add them
// after AddDocumentDetails; the main job's sample stays one event.
constexpr int kSchoolEvent = 2;
constexpr int kCircuitEvents[] = {3, 4, 5};
constexpr int kCircuitEventOtherSeason = 7;
// A skiercross of 16 riders over three rounds of heats of four, every
// round's places given, the small final too.
constexpr int kSkiercrossEvent = 6;
bool AddSchoolAndCircuitEvents(CSqlEngine& engine, CString* error = nullptr);

// The Nordic events, each of one race with its Nordic details, at Les
// Saisies: a cross-country race of interval start (its skiers in teams of
// categories, for the mixed teams), a mass start, a pursuit of two runs, a
// biathlon, a relay of three legs, a national jumping event, one of level
// "INT" and the jump of a Nordic combined. The documents' tests add them.
constexpr int kNordicEvents[] = {8, 9, 10, 11, 12, 13, 14, 15};
bool AddNordicEvents(CSqlEngine& engine, CString* error = nullptr);

}  // namespace sample
