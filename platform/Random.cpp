/*
 * Runs two independent generators, each with its own global state: a 15-bit one that starts at 1,
 * and a 32-bit one that seeds itself on its first draw unless it was seeded before.
 */
#include "platform/Random.h"

#include <sys/random.h>

#include <cstdint>
#include <random>

namespace Random {
namespace {

// The linear congruential step of the original platform's run-time library.
uint32_t g_state = 1;

// The draws' generator: PCG-XSH-RR over a 64-bit congruential state.
constexpr uint64_t kDrawMultiplier = 6364136223846793005ull;
constexpr uint64_t kDrawIncrement = 1442695040888963407ull;
uint64_t g_drawState = 0;
bool g_drawSeeded = false;

uint32_t StepDraw() {
  const uint64_t old = g_drawState;
  g_drawState = old * kDrawMultiplier + kDrawIncrement;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  // A rotation of 0 would shift left by 32, which is undefined; the mask turns that into a shift
  // by 0.
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

int Next() {
  g_state = g_state * 214013u + 2531011u;
  // From state 1 the step gives 2745024, whose upper half is 41, the first value.
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void Seed(unsigned seed) { g_state = seed; }

uint32_t NextDraw() {
  if (!g_drawSeeded) SeedDrawsFromEntropy();
  return StepDraw();
}

void SeedDraws(uint64_t seed) {
  g_drawState = 0;
  StepDraw();
  g_drawState += seed;
  StepDraw();
  g_drawSeeded = true;
}

void SeedDrawsFromEntropy() {
  uint64_t seed = 0;
  // A failed or short read falls back to two 32-bit values joined into one seed.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
    std::random_device device;
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  SeedDraws(seed);
}

}  // namespace Random
