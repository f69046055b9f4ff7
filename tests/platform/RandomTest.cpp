#include <gtest/gtest.h>

#include <vector>

#include "platform/MachineId.h"
#include "platform/Random.h"

TEST(Random, SameSeedSameSequenceWithinFifteenBits) {
  auto draw = [](unsigned seed) {
    Random::Seed(seed);
    std::vector<int> v;
    for (int i = 0; i < 1000; ++i) v.push_back(Random::Next());
    return v;
  };
  std::vector<int> a = draw(42), b = draw(42), c = draw(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int lo = Random::kMax, hi = 0;
  for (int x : a) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, Random::kMax);
  EXPECT_GT(hi, 30000);  // the whole 15-bit range is used
  EXPECT_LT(lo, 2000);
  // The original platform's first values for seed 1, which stored draws rely on.
  Random::Seed(1);
  EXPECT_EQ(41, Random::Next());
  EXPECT_EQ(18467, Random::Next());
  EXPECT_EQ(6334, Random::Next());
}

TEST(MachineId, FixedIdentifierGivesItsSerial) {
  MachineId::Set("8f3b2c1d00aa4e5f9b7c6d5e4f3a2b1c");
  EXPECT_EQ(CString("8f3b2c1d00aa4e5f9b7c6d5e4f3a2b1c"), MachineId::Text());
  EXPECT_EQ(0x8f3b2c1du, MachineId::Serial());
  MachineId::Set("");
  // The machine's own identifier is stable between calls.
  EXPECT_EQ(MachineId::Text(), MachineId::Text());
  EXPECT_EQ(MachineId::Serial(), MachineId::Serial());
}
