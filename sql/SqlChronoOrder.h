// The race-time comparisons of SqlChrono.h given each cell's place
// (ChronoStatusRank), for a sort that finds the place of every cell once
// instead of at every step; the classes' own comparisons are these with
// the places looked up.
#pragma once

#include <cstdint>

// The sub-code of a status is the last decimal digit of its magnitude; the
// class is the status rounded toward zero to a multiple of 10. Every
// positive number is in the class of times.
inline int ChronoSubCode(int64_t v) { return v > 0 ? 0 : static_cast<int>((-v) % 10); }
inline int64_t ChronoStatusClass(int64_t v) { return v > 0 ? 1 : v + ChronoSubCode(v); }
inline int CompareChronoPlaced(int32_t x, int32_t y, int placeX, int placeY) {
  const int64_t a = x, b = y;
  if (ChronoStatusClass(a) == ChronoStatusClass(b))
    return a > 0 ? (a > b) - (a < b) : ChronoSubCode(a) - ChronoSubCode(b);
  return placeX - placeY;
}
inline int CompareChronoInvPlaced(int32_t x, int32_t y, int placeX, int placeY) {
  const int64_t a = x, b = y;
  if (ChronoStatusClass(a) == ChronoStatusClass(b))
    return a > 0 ? (b > a) - (b < a) : ChronoSubCode(b) - ChronoSubCode(a);
  return placeX - placeY;
}
inline int CompareChronoOk0Placed(int32_t x, int32_t y, int placeX, int placeY) {
  const int64_t a = x, b = y;
  if (ChronoStatusClass(a) == ChronoStatusClass(b))
    return a > 0 ? (a > b) - (a < b) : ChronoSubCode(b) - ChronoSubCode(a);
  if (a == 0) return -1;
  if (b == 0) return 1;
  return placeX - placeY;
}
