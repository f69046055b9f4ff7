// The one seedable generator of the system: 15-bit values (0..32767) in the
// rand/srand shape of the original platform, so that shuffles and bib draws
// repeat exactly for the same seed.
#pragma once

namespace Random {

inline constexpr int kMax = 32767;

// The next value, 0..kMax.
int Next();
// Restarts the sequence; the sequence before any seed is that of seed 1.
void Seed(unsigned seed);
// True once Seed was called: a caller that seeds from the clock does it
// only then, so that a sequence seeded before it goes on.
bool IsSeeded();

}  // namespace Random
