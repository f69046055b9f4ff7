// The official categories and the points of the event's competitors (the
// cached Resultat table), set from the category grid (the cached
// CategorieBase table) and from the event's points list; used by the
// competitor tools and by the duplication and merge jobs.
//
// Each comes in two forms: one that works out the values into the cached
// rows and answers the writes of the base's engine (for a caller that runs
// them inside its own transaction), and one that also writes them in one
// transaction of the current engine.
#pragma once

#include "platform/CString.h"
#include "results/WriteBack.h"

class CBase;
class CSqlTable;
class CWnd;

// Categ of every cached entry: the Code of the first CategorieBase row whose
// years hold its An and whose sex fits ("M" and "F" rows take their sex
// only, any other row both), "" when none; an An of two digits is expanded
// (ExpandYear) in the cached cell, a null one stays null. Nothing without a
// cached Resultat table.
SqlWrites ComputeCategFromCategorieBase(CBase* base, CWnd* window);
// Point (and, on a ski-school event, Niveau and Ordre_niveau) of every
// cached entry from the event's list (or the pupils' circuit points).
SqlWrites ComputePointsFromList(CBase* base, CWnd* window);

// The same, written in one transaction; false (nothing written) when the
// database refused, the engine's text in `error` when given.
bool UpdateCategFromCategorieBase(CBase* base, CWnd* window, CString* error = nullptr);
bool UpdatePointsFromList(CBase* base, CWnd* window, CString* error = nullptr);

// The label of the first medal row (ordered by Borne_sup) whose Borne_sup
// is at least the points, with 100 - its index as order; "" (order 0) for
// empty points or when none qualifies.
CString GetLevelFromPoints(const CString& points, const CSqlTable& medailles, int& ordre);
