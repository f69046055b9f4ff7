#include "platform/Random.h"

#include <cstdint>

namespace Random {
namespace {

// The linear congruential step of the original platform's run-time library.
uint32_t g_state = 1;
bool g_seeded = false;

}  // namespace

int Next() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void Seed(unsigned seed) {
  g_state = seed;
  g_seeded = true;
}

bool IsSeeded() { return g_seeded; }

}  // namespace Random
