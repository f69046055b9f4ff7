// The way from the results computation to the points computations, which
// stand one folder above (points/): the classification and the computed
// families call CSqlTableChrono::ComputePts, which resolves its column names
// here and hands the positions to the points computations installed by
// points/ (InstallPointsComputations runs when that library is loaded, and
// may be called again at will).
//
// Without installed computations, no points are computed: the points
// columns keep their values.
#pragma once

class CSqlTableChrono;

struct PointsComputations {
  // The dispatch by activity, on the positions of the time, points, rank,
  // rank-points and medal columns of a run (-1 for the race).
  void (*byActivity)(CSqlTableChrono& table, int time, int points, int rank, int rankPoints,
                     int medal, int run) = nullptr;
  // Points from a time column into a points column.
  void (*fromTime)(CSqlTableChrono& table, int time, int points) = nullptr;
  // The best run points of one row.
  void (*best)(CSqlTableChrono& table, int row) = nullptr;
};

void SetPointsComputations(const PointsComputations& computations);
const PointsComputations& GetPointsComputations();
