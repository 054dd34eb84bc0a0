// The mergeable statistic: exact percentiles where bins are exact, bounded error beyond, and a
// merge of any split equal to the whole.
#include "simulate/Histogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using sim::Histogram;

// The nearest rank is the percentage of the count rounded up. With ten values, 11 percent is rank
// 1.1, so the 2nd value, 20; 91 percent is rank 9.1, so the 10th, 100.
TEST(Histogram, PercentilesOfSmallValuesAreExactNearestRanks) {
  Histogram h;
  for (int v = 1; v <= 10; ++v) h.Add(v * 10);  // 10, 20, ..., 100
  struct Case {
    double percent;
    std::int64_t expected;
  } cases[] = {{10, 10}, {11, 20}, {50, 50}, {90, 90}, {91, 100}, {100, 100}};
  for (const Case& c : cases) EXPECT_EQ(h.Percentile(c.percent), c.expected) << c.percent;
  EXPECT_EQ(h.Count(), 10u);
  EXPECT_EQ(h.Sum(), 550);
  EXPECT_DOUBLE_EQ(h.Mean(), 55.0);
  EXPECT_EQ(h.Min(), 10);
  EXPECT_EQ(h.Max(), 100);
}

// Sends values through their bin and back. Strictly between -1024 and 1024 the value must return
// unchanged; from there on a bin covers a range and gives back one value for it.
TEST(Histogram, LargeAndNegativeValuesLandInABinWithinAFifthOfAPercent) {
  const std::int64_t values[] = {-1023, -1024,     -5000,           -1, 0, 1023, 1024, 1025,
                                 4097,  123456789, INT64_C(1) << 50};
  for (std::int64_t v : values) {
    const std::int64_t back = Histogram::ValueOf(Histogram::BinOf(v));
    if (v > -1024 && v < 1024) {
      EXPECT_EQ(back, v);
    } else {
      // The value of a bin may lie nearer to zero than the original, never further out.
      EXPECT_LE(std::llabs(back), std::llabs(v)) << v;
      // The allowed error is a 500th of the size plus 1 for the integer division: 9 for 4097, 11
      // for -5000.
      EXPECT_LE(std::llabs(v - back), std::llabs(v) / 500 + 1) << v;
    }
  }
  // Bins must follow the order of the values, the negative ones included.
  EXPECT_LT(Histogram::BinOf(-5000), Histogram::BinOf(-1024));
  EXPECT_LT(Histogram::BinOf(1024), Histogram::BinOf(4097));
}

TEST(Histogram, AMergeOfAnySplitIsTheWhole) {
  // A fixed seed gives the same values in every run. They reach from -1000 to 198999, so both
  // exact and wide bins are filled.
  std::mt19937_64 random(5);
  std::vector<std::int64_t> values;
  for (int i = 0; i < 3000; ++i)
    values.push_back(static_cast<std::int64_t>(random() % 200000) - 1000);
  Histogram whole;
  for (std::int64_t v : values) whole.Add(v);
  Histogram a, b, c;
  for (std::size_t i = 0; i < values.size(); ++i)
    (i % 3 == 0 ? a : i % 3 == 1 ? b : c).Add(values[i]);
  Histogram merged;
  // The parts go in out of order and with an empty histogram between them, which must change
  // nothing, the minimum and maximum included.
  merged.Merge(c);
  merged.Merge(Histogram{});
  merged.Merge(a);
  merged.Merge(b);
  EXPECT_EQ(merged, whole);
  EXPECT_EQ(merged.Percentile(50), whole.Percentile(50));
}

// The first call claims 3 values where the bins hold 2; the second has a minimum of 5 above its
// maximum of 3. The accepted one agrees with itself: 2 values, sum 3, from 1 to 2.
TEST(Histogram, RestoreRefusesBinsThatDoNotAddUp) {
  Histogram h;
  EXPECT_FALSE(h.Restore(3, 6, 1, 3, {{1, 1}, {2, 1}}));
  EXPECT_FALSE(h.Restore(1, 6, 5, 3, {{5, 1}}));
  ASSERT_TRUE(h.Restore(2, 3, 1, 2, {{1, 1}, {2, 1}}));
  EXPECT_EQ(h.Percentile(100), 2);
}
