// The fixed tables of the knock-out formats: rounds per field size, the
// seeding of round 1, how qualifying slots carry over to the next round,
// the fixed routing of the 30-rider format, and the order of the
// parallel-duel bracket.
//
// A seeding table lists, slot by slot, the seed that starts in it; with
// heats of k riders slot j (0-based) is lane j % k + 1 of heat j / k + 1.
#pragma once

#include <vector>

// The round count of a field size; -1 for a size without a format.
int GetKoRoundCount(int riders);
// Heats of 6 for a field that is a multiple of 6, of 4 otherwise.
int GetKoHeatSize(int riders);
// The seeding table of a field size (a permutation of 1..riders), the MEMO
// variant when asked; empty for a size without a format.
std::vector<int> BuildKoSeedingTable(int riders, bool memo);
// The next round's slots: heat by heat, the first half of every heat.
std::vector<int> AdvanceKoSlots(int riders, const std::vector<int>& slots);

// Where a rider of the 30-rider format goes next.
struct KoRoute {
  int heat = 0;  // -1 for the small final
  int lane = 0;
  int position = 0;
};
// Round 2 from the top seed of the rider's round-1 heat, his place in it
// and his Dsq1 text (the mark that lets a third go on); false when he does
// not go on.
bool RouteKo30Round2(int topSeed, int place, const char* dsqMark, KoRoute& route);
// Round 3 (final or small final) from the round-2 heat and place.
bool RouteKo30Round3(int heat, int place, KoRoute& route);

// The 0-based seed at an entry of the parallel-duel bracket of 2, 4, 8, 16
// or 32 places; 0 for another size or an entry out of range.
int GetKoSeedPosition(int entry, int size);
