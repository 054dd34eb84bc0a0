// The weighted pick of a roll's point: the cumulative walk with its truncations, the r = T edge,
// no match, and the distribution over many seeded picks (chi-square).
#include "Utils/WeightedRandomSelector.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Context.h"
#include "engine/Random.h"

namespace {

// Draws many points from a selector, counts them per point and compares the counts with the share
// each point should have. The picks follow the seed of engine::Random, so a result can be
// repeated. The expected shares rest on weights losing their fraction: with 0.5 for point 1 and 1
// for the others, point 1 gets nothing and the other five get a fifth each.
constexpr int kPicks = 60000;
// Chi-square bound for 5 degrees of freedom at p = 0.001.
constexpr double kChiSquare5 = 20.515;

// Points run from 1 to 6, so a point is its own index and slot 0 is left over for picks without a
// match.
std::array<int, 7> Histogram(const std::vector<float>& weights, int picks) {
  std::array<int, 7> seen{};  // [0] counts kNoMatch
  WeightedRandomSelector selector(weights);
  for (int i = 0; i < picks; ++i) {
    int point = selector.GetRandom();
    ++seen[point == WeightedRandomSelector::kNoMatch ? 0 : point];
  }
  return seen;
}

// Both lists hold point p at index p - 1, and the chances of a row add up to 1.
struct Case {
  const char* name;
  std::vector<float> weights;
  std::array<double, 6> chance;  // of points 1 to 6
};

class WeightedPick : public ::testing::TestWithParam<Case> {
 protected:
  engine::Context engine_{7};
};

TEST_P(WeightedPick, EachPointComesWithItsShareOfTheTruncatedTotal) {
  const Case& c = GetParam();
  auto seen = Histogram(c.weights, kPicks);
  EXPECT_EQ(seen[0], 0) << "some weight always matches";
  double chi = 0;
  int cells = 0;
  for (int p = 1; p <= 6; ++p) {
    double expected = c.chance[p - 1] * kPicks;
    // A point without a chance must have a count of exactly 0, and it stays out of the sum, where
    // its expected count would be a zero divisor.
    if (expected == 0) {
      EXPECT_EQ(seen[p], 0) << "point " << p << " has no chance, got it " << seen[p] << " times";
      continue;
    }
    // In the Even row each point is expected 10000 times, so a count of 10100 adds 100 * 100 /
    // 10000 = 1.
    chi += (seen[p] - expected) * (seen[p] - expected) / expected;
    ++cells;
  }
  // With one possible point the zero checks already settle the result. Six cells leave the 5
  // degrees of freedom of the bound.
  if (cells > 1) {
    EXPECT_LT(chi, kChiSquare5) << "chi-square over " << cells << " points";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Weights, WeightedPick,
    ::testing::Values(
        Case{"OnlyPointOne", {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
        Case{"OnlyPointSix", {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 1}},
        Case{"Even", {1, 1, 1, 1, 1, 1}, {1. / 6, 1. / 6, 1. / 6, 1. / 6, 1. / 6, 1. / 6}},
        Case{"Ends", {2, 0, 0, 0, 0, 2}, {0.5, 0, 0, 0, 0, 0.5}},
        Case{"HalfAWeightIsNeverPicked", {0.5f, 1, 1, 1, 1, 1}, {0, 0.2, 0.2, 0.2, 0.2, 0.2}},
        Case{"ShippedMapOne",
             {10, 10, 10, 10, 8, 10},
             {10. / 58, 10. / 58, 10. / 58, 10. / 58, 8. / 58, 10. / 58}}),
    [](const auto& info) { return info.param.name; });

TEST(WeightedRandomSelector, ValuesAreOneToSixWhateverTheWeights) {
  WeightedRandomSelector selector(std::vector<float>{3.5f, 0, 2, 0, 0, 1});
  EXPECT_EQ(selector.Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  // The total keeps its fraction, 3.5 + 2 + 1 = 6.5; the truncation concerns the picks.
  EXPECT_FLOAT_EQ(selector.TotalWeight(), 6.5f);
}

TEST(WeightedRandomSelector, AllWeightsBelowOneMatchNothing) {
  engine::Context engine(3);
  // The weights add up to 1.6, and the first two alone to 1.4, yet nothing matches: fractions are
  // not carried from one weight to the next.
  auto seen = Histogram({0.5f, 0.9f, 0, 0, 0.2f, 0}, 200);
  EXPECT_EQ(seen[0], 200) << "every pick gives kNoMatch";
}

TEST(WeightedRandomSelector, AnAbsentListLeavesTheSelectorEmpty) {
  engine::Context engine;
  WeightedRandomSelector selector(nullptr);
  EXPECT_TRUE(selector.Values().empty());
  EXPECT_TRUE(selector.Weights().empty());
  EXPECT_EQ(selector.GetRandom(), WeightedRandomSelector::kNoMatch);
}

TEST(WeightedRandomSelector, TheSameSeedGivesTheSamePicks) {
  std::vector<float> weights{10, 10, 10, 10, 8, 10};
  engine::Context engine;
  engine::Random::Seed(11);
  std::vector<int> first;
  // A new selector for each pick shows that the sequence lives in engine::Random and not in the
  // selector.
  for (int i = 0; i < 50; ++i) first.push_back(WeightedRandomSelector(weights).GetRandom());
  engine::Random::Seed(11);
  std::vector<int> again;
  for (int i = 0; i < 50; ++i) again.push_back(WeightedRandomSelector(weights).GetRandom());
  EXPECT_EQ(first, again);
}

}  // namespace
