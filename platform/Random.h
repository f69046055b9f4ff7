// The system's generators: the shuffles' 15-bit values (0..32767) in the
// rand/srand shape of the original platform, which repeat exactly for the
// same seed, and the bib draws' own below.
#pragma once

#include <cstdint>

namespace Random {

inline constexpr int kMax = 32767;

// The next value, 0..kMax.
int Next();
// Restarts the sequence; the sequence before any seed is that of seed 1.
void Seed(unsigned seed);

// The bib draws' generator: a permuted congruential generator of period
// 2^64 giving 32-bit values, seeded at its first use from the system's
// entropy source, so that draws started a moment apart are unrelated.
inline constexpr uint32_t kDrawMax = 0xFFFFFFFFu;
uint32_t NextDraw();
// A fixed start, for a draw to be replayed.
void SeedDraws(uint64_t seed);
// A new start from the system's entropy source.
void SeedDrawsFromEntropy();

}  // namespace Random
