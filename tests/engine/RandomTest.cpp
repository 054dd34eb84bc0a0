// The seedable random integer of a session and the dotted type names.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "engine/Context.h"
#include "engine/TypeName.h"

namespace Mgr {
// Checks that random numbers stay in range, repeat with their seed and, on libstdc++, equal what
// the library's own distributions draw. Random is used through static calls, so each test makes a
// Context first and draws afterwards; a new Context or a Seed call starts a new sequence. The
// empty type here serves the type name test, which needs a namespace to show as a dotted prefix.
struct UIMgr {};
}  // namespace Mgr

TEST(Random, RangeIsHalfOpenAndCoversEveryValue) {
  engine::Context engine(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(1, 7);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // The range [1, 7) holds the six values 1 to 6; with 2000 draws the chance of missing one is
  // negligible.
  EXPECT_EQ(seen.size(), 6u);
  // An empty or reversed range gives its low bound instead of failing.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(0, 1000));
    return v;
  };
  engine::Context engine;
  engine::Random::Seed(42);
  auto a = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(a, draw());
}

TEST(Random, ANewSessionDoesNotFollowTheSeedOfTheOneBefore) {
  auto draw = [] {
    std::vector<int> v;
    // With a million values, 20 draws that match by chance are practically impossible, so the
    // inequality below is a sound check.
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(0, 1'000'000));
    return v;
  };
  std::vector<int> seeded;
  {
    engine::Context first(42);
    seeded = draw();
  }
  engine::Context unseeded;
  EXPECT_NE(draw(), seeded) << "a session without a seed starts from the system's entropy";
  // The unseeded context is still alive here, so draws must follow the newest one.
  engine::Context again(42);
  EXPECT_EQ(draw(), seeded) << "a seeded session repeats the run";
}

TEST(TypeName, DottedAndShort) {
  EXPECT_EQ(engine::DottedTypeName<Mgr::UIMgr>(), "Mgr.UIMgr");
  EXPECT_EQ(engine::ShortTypeName<Mgr::UIMgr>(), "UIMgr");
}

#ifdef __GLIBCXX__
// The desktop's standard library is where the recorded traces come from: our own mapping must draw
// exactly what its distributions draw, so that every seed keeps its trace on every platform.
TEST(Random, DrawsWhatTheDesktopLibraryDraws) {
  engine::Context engine;
  struct Case {
    int low, highExclusive;
  };
  // The edges matter here: {1, 2} can only give 1, and the last case spans 4294967295 values, a
  // width that does not fit in an int.
  const Case cases[] = {{1, 7},        {0, 100},        {1, 2},
                        {-5, 5},       {0, 1000},       {1, 1 << 20},
                        {-1000000, 3}, {0, 2147483647}, {-2147483647 - 1, 2147483647}};
  for (std::uint64_t seed : {0ull, 1ull, 7ull, 0x9e3779b97f4a7c15ull}) {
    for (const Case& c : cases) {
      std::mt19937_64 theirs(seed);
      engine::Random::Seed(seed);
      // The library's range includes its upper end, so [1, 7) becomes 1 to 6.
      std::uniform_int_distribution<int> dist(c.low, c.highExclusive - 1);
      for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(engine::Random::Range(c.low, c.highExclusive), dist(theirs))
            << "seed " << seed << ", [" << c.low << ", " << c.highExclusive << "), draw " << i;
    }
    std::mt19937_64 theirs(seed);
    engine::Random::Seed(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 20000; ++i)
      ASSERT_EQ(engine::Random::Value(), unit(theirs)) << "seed " << seed << ", draw " << i;
  }
}
#endif
