// The points computations of the results table. Their entry is
// CSqlTableChrono::ComputePts (results/PointsDispatch.h), which reaches them
// once they are installed; loading this library installs them, and
// InstallPointsComputations does it again explicitly (programs linking the
// static library call it, since nothing else draws this code in).
#pragma once

class CSqlTable;

void InstallPointsComputations();

// The smallest and largest "An" (year of birth) of a table's rows: row 0
// sets both (0 without the column), the others widen them; an empty table
// leaves them as they were.
void GetAnMinMax(const CSqlTable& table, int& anMin, int& anMax);
