#include <gtest/gtest.h>

#include "platform/rtl/Random.h"
#include "platform/rtl/Run.h"

using namespace rtl;

namespace {
// Each test draws in a run of its own, as each start of a program does.
class DrawGenerator : public ::testing::Test {
  rtl::Run run_;
};
}  // namespace

TEST_F(DrawGenerator, StartsAtZeroAndFollowsTheLinearCongruentialSequence) {
  EXPECT_EQ(RandSeed(), 0u);  // nothing in this run has drawn yet
  // With P = 10: the states are 1, 134775814, ...; draws 0, 8, 2, 3 for the pairs as
  // the drill sees them when every other draw is random(2).
  std::vector<std::uint32_t> got;
  got.push_back(Random(10));
  got.push_back(Random(2));
  got.push_back(Random(10));
  got.push_back(Random(2));
  got.push_back(Random(10));
  got.push_back(Random(2));
  got.push_back(Random(10));
  got.push_back(Random(2));
  EXPECT_EQ(got, (std::vector<std::uint32_t>{0, 0, 8, 0, 2, 1, 3, 0}));
}

TEST_F(DrawGenerator, StateAndRange) {
  SetRandSeed(0);
  Random(5);
  EXPECT_EQ(RandSeed(), 1u);
  Random(5);
  EXPECT_EQ(RandSeed(), 134775814u);
  EXPECT_EQ(Random(0), 0u);
  SetRandSeed(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Random(7), 7u);
}
