// The points computations of the results table: members of
// CSqlTableChrono defined in this folder, reached from the classification
// through CSqlTableChrono::ComputePts.
#pragma once

#include "platform/CString.h"

class CSqlTable;

// The smallest and largest "An" (year of birth) of a table's rows: row 0
// sets both (0 without the column), the others widen them; an empty table
// leaves them as they were.
void GetAnMinMax(const CSqlTable& table, int& anMin, int& anMax);

// The points column of a grid of points per place: "Point", else "Valeur"
// (-1 when it has neither).
int GridPointColumn(const CSqlTable& grid);

// The text before and after the first "/", both trimmed (the whole text and
// nothing without one); true when a "/" stands after the first character.
bool SplitAtSlash(const CString& text, CString& first, CString& second);

// Marks the first row of the run code as used ("O" in "check"); false when
// no row has it.
bool MarkCodeMancheChecked(int code, CSqlTable& table);
